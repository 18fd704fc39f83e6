/*
 * Drives the skinned message box through its style value: the button ids and icon a style yields,
 * where the text and buttons sit, what each click or key returns, and where the box opens. Modal
 * runs go through runAndAct, which starts a 10 ms poll timer before the blocking run call. The
 * timer finds the visible box among the top-level widgets and hands it to the test's action once.
 * After about 500 ticks it ends any box still open with -1.
 */
#include "ui/skinned_message_box.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace pigmenta;

namespace {

using Icon = CSkinMessageBox::Icon;

// Runs the box modally; `act` gets it once it is on screen. A box nobody
// answers is closed after a few seconds so a failing test cannot hang.
int runAndAct(const QString& text, unsigned style, std::function<void(CSkinMessageBox&)> act,
              QWidget* parent = nullptr)
{
    QTimer poll;
    int waited = 0;
    // The lambda captures poll and waited by reference; both outlive it because run blocks inside
    // this frame until the box is done.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<CSkinMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            // Stopping before act keeps the action from running a second time on a later tick
            // while the box is still on screen.
            poll.stop();
            act(*box);
            return;
        }
        // 500 ticks of 10 ms is about five seconds; -1 matches no expected answer, so a timeout
        // shows up as a failed comparison.
        if (++waited > 500) {
            poll.stop();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<CSkinMessageBox*>(w)) box->done(-1);
        }
    });
    // The timer has to start before run, which does not return until the box closes; its ticks are
    // served by the dialog's own event loop.
    poll.start(10);
    return CSkinMessageBox::run(parent, text, style);
}

} // namespace

TEST(SkinMessageBox, ButtonsAndIconFollowTheStyle)
{
    struct Case {
        unsigned style;
        std::vector<int> buttons;
        Icon icon;
    };
    const Case cases[] = {
        {0x00, {1}, Icon::Information},
        {0x10, {1}, Icon::Exclamation}, // the exclamation mark, not the stop sign
        {0x30, {1}, Icon::Stop},
        {0x40, {1}, Icon::None},
        {0x23, {6, 7, 2}, Icon::None},   // Yes/No/Cancel with a question: no icon
        {0x03, {6, 7, 2}, Icon::Information},
        {0x34, {6, 7}, Icon::Stop},
        {0x24, {6, 7}, Icon::None},
        {0x11, {1, 2}, Icon::Exclamation},
        {0x02, {1}, Icon::Information}, // groups without buttons of ours still get OK
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CSkinMessageBox box(nullptr, QStringLiteral("Save changes to the project?"), c.style);
        EXPECT_EQ(box.buttonIds(), c.buttons);
        EXPECT_EQ(box.icon(), c.icon);
        // The icon label exists only when an icon is shown, so Icon::None must mean no child named
        // "icon".
        EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("icon")) != nullptr, c.icon != Icon::None);
        // Each candidate id is checked both ways: wanted ids need a child named button<id> and the
        // others must have none, and button(id) must return the same pointer as that lookup, null
        // included.
        for (int id : {1, 2, 6, 7}) {
            const bool wanted = std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
            auto* b = box.findChild<CDlgButton*>(QStringLiteral("button%1").arg(id));
            EXPECT_EQ(b != nullptr, wanted) << id;
            EXPECT_EQ(box.button(id), b);
        }
    }
}

TEST(SkinMessageBox, ButtonsShareTheWidthInEqualColumnsUnderTheText)
{
    CSkinMessageBox box(nullptr, QStringLiteral("Do you want to reconvert the picture?"), 0x23);
    const auto* text = box.findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    const int n = 3;
    int top = -1;
    for (int i = 0; i < n; ++i) {
        const CDlgButton* b = box.button(box.buttonIds()[std::size_t(i)]);
        const int centre = b->geometry().center().x();
        const int margin = 22;
        // With a 22 px margin and three columns, button i must be centred in column i of the width
        // left after both margins. For example, a 400 px box gives 118 px columns and centres at
        // 81, 199 and 317, each within 1 px.
        const int column = (box.width() - 2 * margin) / n;
        EXPECT_NEAR(centre, margin + column * i + column / 2, 1) << i;
        EXPECT_GE(b->y(), text->geometry().bottom());
        // Every button after the first is compared with the one before it, so all three must share
        // one row.
        if (top >= 0) {
            EXPECT_EQ(b->y(), top);
        }
        top = b->y();
        EXPECT_LE(b->geometry().bottom(), box.height());
    }
    // The first line starts clear of the frame's corner dot (19 px in).
    CSkinMessageBox plain(nullptr, QStringLiteral("Pattern ready."), 0);
    const auto* first = plain.findChild<QLabel*>();
    EXPECT_GE(first->geometry().top(), 20);
    EXPECT_GE(first->geometry().left(), 20);
    // Sized to the text: a long text wraps into a taller, not endlessly wider, box.
    CSkinMessageBox longer(nullptr, QString(60, QLatin1Char('x')).append(QStringLiteral(" word")).repeated(8), 0);
    EXPECT_GT(longer.height(), box.height());
    EXPECT_LT(longer.width(), 900);
}

TEST(SkinMessageBox, ReturnsTheIdOfThePressedButton)
{
    // Each of the three buttons is clicked in turn, and its id must come back as run's return
    // value.
    for (int id : {6, 7, 2}) {
        const int answer = runAndAct(QStringLiteral("Save changes?"), 0x23, [id](CSkinMessageBox& box) {
            QTest::mouseClick(box.findChild<CDlgButton*>(QStringLiteral("button%1").arg(id)),
                              Qt::LeftButton);
        });
        EXPECT_EQ(answer, id);
    }
    // Style 0x40 has only button 1, which is reached through button() rather than by object name.
    EXPECT_EQ(runAndAct(QStringLiteral("Done."), 0x40,
                        [](CSkinMessageBox& box) { QTest::mouseClick(box.button(1), Qt::LeftButton); }),
              1);
}

TEST(SkinMessageBox, EscapeAnswersCancelOrTheOnlyButton)
{
    auto pressEscape = [](CSkinMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
    // With the three-button style, Escape returns 2; with the one-button style 0x30, it returns
    // that button's id, 1.
    EXPECT_EQ(runAndAct(QStringLiteral("Q"), 0x23, pressEscape), 2);
    EXPECT_EQ(runAndAct(QStringLiteral("Q"), 0x30, pressEscape), 1);
    // A Yes/No question must be answered: Escape leaves it open.
    bool stillOpen = false;
    // Visibility is read right after Escape; button 7 is then clicked so that run still ends with
    // a known answer.
    const int answer = runAndAct(QStringLiteral("Q"), 0x24, [&](CSkinMessageBox& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        stillOpen = box.isVisible();
        QTest::mouseClick(box.button(7), Qt::LeftButton);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer, 7);
}

TEST(SkinMessageBox, FirstButtonHasTheFocusAndTheBoxIsCentredOnItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 80, 900, 700);
    // The parent is shown and exposed first so that its frame geometry is settled before the box
    // centres on it.
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QPoint centre;
    QWidget* focused = nullptr;
    CDlgButton* first = nullptr;
    const int answer = runAndAct(
        QStringLiteral("Q"), 0x24,
        [&](CSkinMessageBox& box) {
            centre = box.geometry().center();
            focused = box.focusWidget();
            first = box.button(6);
            QTest::keyClick(&box, Qt::Key_Return);
            // If Return did not close the box, this ends it with -1 so that run returns and the
            // last check fails instead of waiting for the timeout.
            if (box.isVisible()) box.done(-1);
        },
        &parent);
    EXPECT_EQ(focused, first);
    EXPECT_NEAR(centre.x(), parent.frameGeometry().center().x(), 2);
    EXPECT_NEAR(centre.y(), parent.frameGeometry().center().y(), 2);
    EXPECT_EQ(answer, 6); // Return presses the focused first button
}
