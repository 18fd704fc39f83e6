#pragma once
// Drives a modal dialog from inside its exec(): the step runs from the event
// loop once a visible modal window of the wanted type is up. A step that
// leaves its dialog open fails the test and rejects the dialog, so a broken
// dialog fails instead of hanging the suite.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace pigmenta::test {

enum class Leaves { Closed, Open };

template <class D>
void onModal(std::function<void(D*)> step, Leaves leaves = Leaves::Closed, int triesLeft = 500)
{
    QTimer::singleShot(triesLeft == 500 ? 0 : 5, [step = std::move(step), leaves, triesLeft] {
        D* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (triesLeft > 0)
                onModal<D>(std::move(step), leaves, triesLeft - 1);
            else
                ADD_FAILURE() << "no modal " << D::staticMetaObject.className() << " appeared";
            return;
        }
        QPointer<D> guard(dialog);
        step(dialog);
        if (leaves == Leaves::Open || !guard || !guard->isVisible()) return;
        ADD_FAILURE() << "the step left " << D::staticMetaObject.className() << " open";
        guard->reject();
    });
}

inline QPushButton* dialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    if (!box) return nullptr;
    if (QPushButton* standard = box->button(which)) return standard;
    // The graphical interface's skinned buttons join the box by their role.
    const QDialogButtonBox::ButtonRole role =
        which == QDialogButtonBox::Ok       ? QDialogButtonBox::AcceptRole
        : which == QDialogButtonBox::Cancel ? QDialogButtonBox::RejectRole
                                            : QDialogButtonBox::ApplyRole;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == role) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

inline void clickButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    QPushButton* button = dialogButton(dialog, which);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks a check box or radio button on its indicator: a box stretched
// across a form does not react to a click beyond its text.
inline void clickBox(QAbstractButton* box)
{
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

template <class W> W* child(QWidget* dialog, const char* name)
{
    W* w = dialog->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Replaces the spin box's text as a user would: select all, then type.
inline void typeInto(QSpinBox* spin, const QString& text)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
}

} // namespace pigmenta::test
