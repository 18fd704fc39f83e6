/*
 * Two read-only information dialogs and the functions that show them modally. PictureInfoDialog
 * lays out a form of pixel size, origin path, resolution and physical size from a PictureInfo.
 * PatternInfoDialog shows the number of used colours and a list of brand names from a PatternInfo.
 * Both end with an OK-only button box from okButton. Values sit in named, mouse-selectable labels
 * so that the user can copy them.
 */
#include "app/dialogs/info_dialogs.h"

#include "app/dialogs/dialog_parts.h"
#include "doc/strings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace pigmenta::dialogs {

namespace {

// A value the user may select and copy.
QLabel* valueLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Selection by mouse only, so the label takes no keyboard focus.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString pixels(int count)
{
    // For example, 640 gives "640 pixels".
    return QStringLiteral("%1 pixels").arg(count);
}

} // namespace

PictureInfoDialog::PictureInfoDialog(const PictureInfo& info, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Picture info"));
    // Paths are long and rarely contain a place to wrap: a read-only line
    // scrolls instead of stretching the dialog off the screen.
    auto* origin = new QLineEdit(QString::fromStdString(info.origin), this);
    origin->setObjectName(QStringLiteral("origin"));
    origin->setReadOnly(true);
    // The cursor is moved to the start so that the beginning of a long path is visible.
    origin->setCursorPosition(0);
    // The tooltip shows the full path that the line may cut off.
    origin->setToolTip(origin->text());

    // The unit text comes from the string table, chosen by the centimeters flag.
    const QString unit = programText(info.centimeters ? str::Centimeters : str::Inches);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Width:"),
                 valueLabel(pixels(info.width), QStringLiteral("width"), this));
    form->addRow(QStringLiteral("Height:"),
                 valueLabel(pixels(info.height), QStringLiteral("height"), this));
    form->addRow(QStringLiteral("Origin:"), origin);
    form->addRow(QStringLiteral("Resolution:"),
                 valueLabel(QStringLiteral("%1 x %2 dpi").arg(info.dpiX).arg(info.dpiY),
                            QStringLiteral("resolution"), this));
    // Two decimals each; for example, 8.5 shows as "8.50".
    form->addRow(QStringLiteral("Size:"), valueLabel(QStringLiteral("%1 x %2 %3")
                                                         .arg(info.sizeX, 0, 'f', 2)
                                                         .arg(info.sizeY, 0, 'f', 2)
                                                         .arg(unit),
                                                     QStringLiteral("size"), this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okButton(this));
    setMinimumWidthInChars(this, 60);
}

PatternInfoDialog::PatternInfoDialog(const PatternInfo& info, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Painting pattern info"));
    auto* layout = new QVBoxLayout(this);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Number of used colors:"), this));
    count->addWidget(
        valueLabel(QString::number(info.usedColors), QStringLiteral("usedColors"), this));
    count->addStretch();
    layout->addLayout(count);

    auto* brandsLabel = new QLabel(QStringLiteral("Brands:"), this);
    auto* brands = new QListWidget(this);
    brands->setObjectName(QStringLiteral("brands"));
    // The list is for display only, so no row can be selected.
    brands->setSelectionMode(QAbstractItemView::NoSelection);
    for (const std::string& name : info.brands)
        brands->addItem(QString::fromStdString(name));
    brandsLabel->setBuddy(brands);
    layout->addWidget(brandsLabel);
    layout->addWidget(brands);
    layout->addWidget(okButton(this));
    setMinimumWidthInChars(this, 40);
}

void pictureInfo(QWidget* parent, const PictureInfo& info)
{
    PictureInfoDialog dialog(info, parent);
    // The result is ignored because the dialog only shows values.
    dialog.exec();
}

void patternInfo(QWidget* parent, const PatternInfo& info)
{
    PatternInfoDialog dialog(info, parent);
    dialog.exec();
}

} // namespace pigmenta::dialogs
