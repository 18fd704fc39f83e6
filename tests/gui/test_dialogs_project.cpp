// The document's settings and file dialogs: type of pattern, colour values,
// the information dialogs and the project file chooser.
#include "app/dialogs/color_dialogs.h"
#include "app/dialogs/info_dialogs.h"
#include "app/dialogs/pattern_type_dialog.h"
#include "app/dialogs/project_path_dialog.h"
#include "temp_dir.h"
#include "test_dialogs_driver.h"

#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <fstream>

namespace pigmenta::dialogs {
namespace {

using test::child;
using test::clickButton;
using test::onModal;

// Types a name into the chooser's name field and presses Enter.
void saveAs(QFileDialog* dialog, const QString& name)
{
    // The name field is found by its object name. The ASSERT only returns from this helper, so a
    // missing field fails the test but the caller still runs.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting first makes the typed name replace the suggested one rather than join it.
    edit->selectAll();
    QTest::keyClicks(edit, name);
    // Return accepts the name as the Save button does. The chooser can still stay open afterwards,
    // as the overwrite test below shows.
    QTest::keyClick(edit, Qt::Key_Return);
}

// The dialog shows three entries and maps methods to positions as 5 to 0, 2 to 1 and 0 to 2.
// Choosing an entry gives back the method at that position.
TEST(DialogsPatternType, MapsListPositionsToMethodsBothWays)
{
    struct Case {
        int method;   // the parameters' method when the dialog opens
        int position; // the entry selected then
        const char* text;
    };
    // Every method outside 5, 2 and 0 falls back to position 0, the same entry method 5 selects.
    const Case cases[] = {
        {5, 0, "Areas with numbers"},
        {2, 1, "Areas with patterns"},
        {0, 2, "Areas with borders only"},
        // Methods the list does not offer open on the first entry.
        {1, 0, "Areas with numbers"},
        {3, 0, "Areas with numbers"},
        {4, 0, "Areas with numbers"},
        {6, 0, "Areas with numbers"},
    };
    for (const Case& c : cases) {
        PatternTypeDialog dialog(c.method);
        auto* list = child<QComboBox>(&dialog, "type");
        ASSERT_NE(list, nullptr);
        // The list length does not depend on the method the dialog opens with.
        EXPECT_EQ(list->count(), 3);
        // Streaming the method names the failing case, because all cases share one loop.
        EXPECT_EQ(list->currentIndex(), c.position) << c.method;
        EXPECT_EQ(list->currentText(), QString::fromLatin1(c.text));
    }

    // This is the inverse of the first table. For example, choosing position 1 must give method 2.
    const int methodAt[] = {5, 2, 0};
    for (int position = 0; position < 3; ++position) {
        // The handler acts on the dialog that patternType shows, so it is set up before that call.
        onModal<PatternTypeDialog>([position](PatternTypeDialog* d) {
            child<QComboBox>(d, "type")->setCurrentIndex(position);
            clickButton(d, QDialogButtonBox::Ok);
        });
        // The starting method 0 would select position 2, so a result of methodAt[position] shows
        // the user's choice, not the starting value, decides the answer.
        EXPECT_EQ(patternType(nullptr, 0), methodAt[position]);
    }
    // Cancel follows a change of selection, so the changed entry must not be returned.
    onModal<PatternTypeDialog>([](PatternTypeDialog* d) {
        child<QComboBox>(d, "type")->setCurrentIndex(0);
        clickButton(d, QDialogButtonBox::Cancel);
    });
    // A cancelled dialog gives a false result whatever entry was selected.
    EXPECT_FALSE(patternType(nullptr, 2));
}

// In a colour reference red is the lowest byte, green the next and blue the third. For example,
// 0x00123456 is red 0x56, green 0x34 and blue 0x12.
TEST(DialogsColors, ColorReferencesKeepRedInTheLowByte)
{
    struct Case {
        uint32_t colorRef;
        int red, green, blue;
    };
    const Case cases[] = {
        {0x000000FF, 255, 0, 0},        {0x0000FF00, 0, 255, 0}, {0x00FF0000, 0, 0, 255},
        {8421504, 128, 128, 128}, // the default border colour, mid grey
        {0x00123456, 0x56, 0x34, 0x12},
    };
    for (const Case& c : cases) {
        const QColor color = colorFromColorRef(c.colorRef);
        // The value is printed in hex on failure, so the byte order can be read off.
        EXPECT_EQ(color, QColor(c.red, c.green, c.blue)) << std::hex << c.colorRef;
        // Converting back must give exactly the starting value, with the top byte still zero.
        EXPECT_EQ(colorRefFromColor(color), c.colorRef);
    }
    // Transparency and other colour models do not leak into the value.
    EXPECT_EQ(colorRefFromColor(QColor(255, 0, 0, 10)), 0x000000FFu);
    // Hue 240 at full saturation and value is pure blue, so only the third byte is set. This shows
    // the colour is taken in its RGB form.
    EXPECT_EQ(colorRefFromColor(QColor::fromHsv(240, 255, 255)), 0x00FF0000u);
}

TEST(DialogsInfo, ShowTheValuesInTheChosenUnit)
{
    PictureInfo info;
    info.width = 640;
    info.height = 480;
    // The origin is shown in a line edit and must match the whole path character for character.
    info.origin = "/home/user/Pictures/a very long folder name/beach.jpg";
    info.dpiX = 300;
    info.dpiY = 150;
    info.centimeters = false;
    // The sizes are in inches here: 640 / 300 = 2.133 and 480 / 150 = 3.2. The dialog shows them
    // with two decimals as "2.13 x 3.20".
    info.sizeX = 640.0 / 300;
    info.sizeY = 480.0 / 150;
    {
        // Each dialog lives in its own block, so it is destroyed before the next one is built from
        // the changed info.
        PictureInfoDialog dialog(info);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Picture info"));
        EXPECT_EQ(child<QLabel>(&dialog, "width")->text(), QStringLiteral("640 pixels"));
        EXPECT_EQ(child<QLabel>(&dialog, "height")->text(), QStringLiteral("480 pixels"));
        EXPECT_EQ(child<QLineEdit>(&dialog, "origin")->text(), QString::fromStdString(info.origin));
        EXPECT_EQ(child<QLabel>(&dialog, "resolution")->text(), QStringLiteral("300 x 150 dpi"));
        EXPECT_EQ(child<QLabel>(&dialog, "size")->text(), QStringLiteral("2.13 x 3.20 Inches"));
    }
    // Only the unit flag changes, so only the unit word at the end of the size label is checked.
    info.centimeters = true;
    {
        PictureInfoDialog dialog(info);
        EXPECT_TRUE(
            child<QLabel>(&dialog, "size")->text().endsWith(QStringLiteral(" Centimeters")));
    }

    PatternInfo pattern;
    pattern.usedColors = 17;
    pattern.brands = {"Basic Kit 24", "Oil Colors"};
    PatternInfoDialog dialog(pattern);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Painting pattern info"));
    EXPECT_EQ(child<QLabel>(&dialog, "usedColors")->text(), QStringLiteral("17"));
    auto* brands = child<QListWidget>(&dialog, "brands");
    // ASSERT keeps item(1) from being read on a shorter list.
    ASSERT_EQ(brands->count(), 2);
    EXPECT_EQ(brands->item(0)->text(), QStringLiteral("Basic Kit 24"));
    EXPECT_EQ(brands->item(1)->text(), QStringLiteral("Oil Colors"));

    // The Ok click ends the modal run, so patternInfo returns and the test can finish.
    onModal<PatternInfoDialog>([](PatternInfoDialog* d) { clickButton(d, QDialogButtonBox::Ok); });
    patternInfo(nullptr, pattern);
}

TEST(DialogsProjectPath, ProjectsAlwaysGetTheirExtension)
{
    struct Case {
        const char* typed; // nullptr: save under the suggested name
        const char* expected;
    };
    // The extension is added only when the name does not already end in it. "holiday.2024" shows
    // another dot does not count as an extension, and "Old.MOP" shows the ending is matched
    // without regard to case.
    const Case cases[] = {
        {nullptr, "Untitled.mop"}, {"holiday", "holiday.mop"}, {"holiday.2024", "holiday.2024.mop"},
        {"Old.MOP", "Old.MOP"},    {"kept.mop", "kept.mop"},
    };
    // Each run gets a fresh empty folder, which is passed to the chooser as its starting folder.
    test::TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    for (const Case& c : cases) {
        // Capturing c by reference is sound here because the handler runs during this iteration's
        // askProjectPath call.
        onModal<ProjectPathDialog>([&c](ProjectPathDialog* d) {
            if (c.typed)
                saveAs(d, QString::fromLatin1(c.typed));
            else
                d->accept(); // the Save button
        });
        // The result is the full path inside the folder, with the extension added. The streamed
        // name shows which case failed.
        EXPECT_EQ(askProjectPath(nullptr, "Untitled", folder), dir.file(c.expected))
            << (c.typed ? c.typed : "-");
    }

    // Rejecting the chooser gives a false result instead of a path.
    onModal<ProjectPathDialog>([](ProjectPathDialog* d) { d->reject(); });
    EXPECT_FALSE(askProjectPath(nullptr, "Untitled", folder));

    // Without the dialog, a bare name gains ".mop" and a name that already has it is left
    // unchanged.
    for (const char* name : {"holiday", "holiday.mop"})
        EXPECT_EQ(withProjectExtension(QString::fromLatin1(name)), QStringLiteral("holiday.mop"));
    // A differently cased extension counts as present, so nothing is added.
    EXPECT_EQ(withProjectExtension(QStringLiteral("a.Mop")), QStringLiteral("a.Mop"));
}

TEST(DialogsProjectPath, AsksBeforeOverwritingTheNameReallyWritten)
{
    test::TempDir dir;
    // The existing file carries the extension, while the user types the name without it. The
    // overwrite question must therefore be about the name with the extension added.
    std::ofstream(dir.file("holiday.2024.mop")) << "project";
    const QString folder = QString::fromStdString(dir.path());

    bool asked = false;
    onModal<ProjectPathDialog>([&asked](ProjectPathDialog* d) {
        // The question appears while the chooser handles Return, so its handler is registered
        // inside the chooser's handler, before the name is typed.
        onModal<QMessageBox>([&asked](QMessageBox* box) {
            asked = true;
            box->done(QMessageBox::No);
        });
        saveAs(d, QStringLiteral("holiday.2024"));
        // Answering No leaves the chooser open for another name instead of closing it with the old
        // one.
        EXPECT_TRUE(d->isVisible()); // "No": choose another name
        d->reject();
    });
    // The chooser was closed by rejecting it, so no path comes back even though a name was typed.
    EXPECT_FALSE(askProjectPath(nullptr, "Untitled", folder));
    EXPECT_TRUE(asked);
}

} // namespace
} // namespace pigmenta::dialogs
