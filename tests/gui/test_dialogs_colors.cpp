// The colour dialogs driven through their controls: "Colors", "Select
// color", the palette name dialog and "Set borders color". Brand files and
// palettes are real files in a temporary folder.
#include "acquire/image_file.h"
#include "app/dialogs/border_color_dialog.h"
#include "app/dialogs/color_selector.h"
#include "app/dialogs/colors_dialog.h"
#include "app/dialogs/palette_file_dialog.h"
#include "app/dialogs/select_color_dialog.h"
#include "doc/settings.h"
#include "palette/paint_brand.h"
#include "palette/palette_file.h"
#include "temp_dir.h"
#include "test_dialogs_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>

namespace pigmenta::dialogs {
namespace {

using test::child;
using test::clickButton;
using test::Leaves;
using test::onModal;
using test::TempDir;

// A brand of `count` paints with distinct colours and catalogue numbers
// 100, 101, ... (CR LF lines, the format's own).
std::string writeBrand(const TempDir& dir, const std::string& file, const std::string& name,
                       int count)
{
    // The first line names the brand. Each paint line then holds name, catalogue number, red,
    // green and blue, each followed by a comma.
    std::string text = "PAINT=" + name + "\r\n";
    for (int i = 0; i < count; ++i)
        text += "Paint " + std::to_string(i) + "," + std::to_string(100 + i) + "," +
                std::to_string((i * 53) % 256) + "," + std::to_string(255 - (i * 7) % 256) + "," +
                std::to_string((i * 97) % 256) + ",\r\n";
    // The full path is returned so the fixture can keep it as the brand and later compare it with
    // a paint's brandSource.
    return dir.write("brands/" + file, text);
}

// Red grows along x, green along y, and blue alternates 40/220 in a checkerboard. The palette
// builder therefore has many distinct colours to choose from.
WA gradientPicture()
{
    QImage img(96, 64, QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, QColor(x * 255 / 96, y * 255 / 64, (x + y) % 2 ? 40 : 220));
    return fromQImage(img);
}

struct ColorsFixture {
    // Twenty.dat holds brandSize paints (20 by default) and Other.dat holds 5. The settings name
    // Twenty as the brand before the params read them.
    ColorsFixture(int brandSize = 20)
    {
        std::filesystem::create_directories(dir.file("brands"));
        brand = writeBrand(dir, "Twenty.dat", "Twenty", brandSize);
        writeBrand(dir, "Other.dat", "Other", 5);
        settings.setString("SETTINGS", "BRAND", brand);
        params = std::make_unique<CTesselParams>(settings, dir.file("brands"));
        params->setBrandFile(brand);
    }
    // A fixed palette of the brand's first `n` paints.
    void fixPalette(int n)
    {
        const CPaintBrand b = CPaintBrand::Load(brand);
        params->clearColors();
        for (int i = 0; i < n; ++i) {
            CFlossColor c = *b.paints[size_t(i)];
            c.paletteIndex = i;
            params->appendColor(c);
        }
        params->setPaletteFixed(true);
    }
    // The temporary folder is the base folder, so saved and loaded palettes live under its
    // Palettes subfolder.
    ColorsDialogSetup setup() const { return {dir.path(), 100, true}; }

    TempDir dir;
    MemorySettings settings;
    std::string brand;
    std::unique_ptr<CTesselParams> params;
};

// Answers the next message box (standard interface) and keeps its text.
void answerMessage(QString* text, QMessageBox::StandardButton answer)
{
    // The handler is armed for the next message box, so callers invoke this before the action that
    // opens the box.
    onModal<QMessageBox>([text, answer](QMessageBox* box) {
        if (text) *text = box->text();
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
}

// A colour-column sort is checked against this channel sum, non-decreasing one way and
// non-increasing the other.
int colourSum(const CFlossColor& c)
{
    return c.red + c.green + c.blue;
}

TEST(DialogsColors, TheNumberOfColorsFollowsTheBrandAndTheBuilder)
{
    ColorsFixture f;
    const WA picture = gradientPicture();
    ColorsDialog d(*f.params, picture, f.setup());
    auto* wanted = child<QSpinBox>(&d, "wanted");
    // Not fixed: opening ran the brand step, clamping 32 to the 20 paints.
    EXPECT_EQ(wanted->minimum(), 2);
    EXPECT_EQ(wanted->maximum(), 20);
    EXPECT_EQ(child<QLabel>(&d, "wantedLabel")->text(),
              QStringLiteral("&Maximum number of colors (1-20):"));
    EXPECT_EQ(child<QLabel>(&d, "brandCount")->text(), QStringLiteral("20"));
    // Because the palette was not fixed, constructing the dialog built one for the picture and
    // fixed it. Its size lies between 2 and the brand's 20.
    EXPECT_TRUE(d.params().paletteFixed());
    EXPECT_GE(d.params().colorCount(), 2);
    EXPECT_LE(d.params().colorCount(), 20);

    struct Case {
        const char* typed;
        const char* button;
        int wanted;     // the number the dialog keeps
        int colorCount; // of the palette built
    };
    // "forPicture" clamps the wanted number to the brand (40 gives 20) and raises 1 to 2.
    // "forBrand" clamps only to 32 and then uses every paint, so 40 gives wanted 32 but 20
    // colours.
    const Case cases[] = {
        {"40", "forPicture", 20, -1}, // clamped to the brand
        {"1", "forPicture", 2, -1},
        {"40", "forBrand", 32, 20}, // clamped to 32 alone; the builder takes every paint
        {"3", "forBrand", 3, 3},
    };
    for (const Case& c : cases) {
        test::typeInto(wanted, QString::fromLatin1(c.typed));
        QTest::mouseClick(child<QPushButton>(&d, c.button), Qt::LeftButton);
        EXPECT_EQ(d.params().neededNumColors(), c.wanted) << c.typed << " " << c.button;
        EXPECT_EQ(wanted->text().toInt(), c.wanted) << c.typed << " " << c.button;
        if (c.colorCount >= 0) {
            EXPECT_EQ(d.params().colorCount(), c.colorCount) << c.typed;
        }
        // Typing 1 still leaves wanted at 2, so the bound is never below 2.
        EXPECT_LE(d.params().colorCount(), std::max(c.wanted, 2));
        EXPECT_EQ(child<QLabel>(&d, "count")->text().toInt(), d.params().colorCount());
    }

    // Another brand: its file becomes the brand, the palette is kept (fixed).
    auto* brands = child<QComboBox>(&d, "brand");
    ASSERT_EQ(brands->count(), 2);
    EXPECT_EQ(brands->currentText(), QStringLiteral("Twenty"));
    const int before = d.params().colorCount();
    // Selecting Other switches the brand file and lowers the spin maximum to its 5 paints. The
    // fixed palette of up to 20 colours is left untouched.
    brands->setCurrentIndex(brands->findText(QStringLiteral("Other")));
    EXPECT_EQ(d.params().brandFile(), f.dir.file("brands/Other.dat"));
    EXPECT_EQ(wanted->maximum(), 5);
    EXPECT_EQ(d.params().colorCount(), before);
}

// A second click on the same column reverses the order, while a click on a new column starts
// ascending. The sort order is written back into the params' colour list, not just the view.
TEST(DialogsColors, SortingByAHeaderRewritesThePaletteAndASecondClickReverses)
{
    ColorsFixture f;
    f.fixPalette(12);
    ColorsDialog d(*f.params, {}, f.setup());
    d.show();
    QTableView* table = d.selector()->detailsTable();
    QHeaderView* header = table->horizontalHeader();
    // The click lands 5 pixels into the column's section at half the header height.
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // The paint at position 3 is remembered so that after every sort the selection can be checked
    // to still be on it.
    d.selector()->selectPosition(3);
    const CFlossColor selected = d.params().colors()[3];

    struct Case {
        int column;
        std::function<bool(const CFlossColor&, const CFlossColor&)> inOrder;
    };
    const Case cases[] = {
        {FlossColorModel::ColColor, [](auto& a, auto& b) { return colourSum(a) <= colourSum(b); }},
        {FlossColorModel::ColColor, [](auto& a, auto& b) { return colourSum(a) >= colourSum(b); }},
        {FlossColorModel::ColNumber,
         [](auto& a, auto& b) { return a.catalogNumber <= b.catalogNumber; }},
        {FlossColorModel::ColNumber,
         [](auto& a, auto& b) { return a.catalogNumber >= b.catalogNumber; }},
        {FlossColorModel::ColName,
         [](auto& a, auto& b) {
             return QString::localeAwareCompare(QString::fromStdString(a.name),
                                                QString::fromStdString(b.name)) <= 0;
         }},
    };
    // After the first sort, sorting the indexes back must give 0..11 exactly once each. The sort
    // reorders paints but neither renumbers nor duplicates their indexes.
    std::vector<int> firstIndexes;
    for (const Case& c : cases) {
        clickHeader(c.column);
        const auto& colors = d.params().colors();
        ASSERT_EQ(colors.size(), 12u);
        for (size_t i = 1; i < colors.size(); ++i)
            EXPECT_TRUE(c.inOrder(colors[i - 1], colors[i]))
                << "column " << c.column << " row " << i;
        // The selection stays on its paint; stored palette indexes move with the paints.
        ASSERT_GE(d.selector()->selectedPosition(), 0);
        EXPECT_EQ(colors[size_t(d.selector()->selectedPosition())], selected);
        if (firstIndexes.empty())
            for (const CFlossColor& col : colors)
                firstIndexes.push_back(col.paletteIndex);
    }
    std::vector<int> sorted = firstIndexes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Reordering alone does not count as a palette change.
    EXPECT_FALSE(d.paletteChanged());
}

TEST(DialogsColors, DeleteMovesTheSelectionAndTheLabelNamesThePaint)
{
    ColorsFixture f;
    f.fixPalette(4);
    ColorsDialog d(*f.params, {}, f.setup());
    d.show();
    auto* del = child<QPushButton>(&d, "delete");
    // Delete stays disabled until a row is selected.
    EXPECT_FALSE(del->isEnabled());
    d.selector()->selectPosition(3);
    EXPECT_TRUE(del->isEnabled());
    EXPECT_EQ(child<QLabel>(&d, "label")->text(),
              QStringLiteral("Paint 3, Catalog No - 103, Brand - Twenty"));

    // With rows 0..3, deleting row 3 leaves the new last row, 2, selected.
    QTest::keyClick(d.selector()->detailsTable(),
                    Qt::Key_Delete); // the last row: the new last row is selected
    EXPECT_EQ(d.params().colorCount(), 3);
    EXPECT_EQ(d.selector()->selectedPosition(), 2);
    EXPECT_EQ(child<QLabel>(&d, "count")->text(), QStringLiteral("3"));
    d.selector()->selectPosition(0);
    QTest::mouseClick(del, Qt::LeftButton); // the row that moved up takes its place
    EXPECT_EQ(d.selector()->selectedPosition(), 0);
    EXPECT_EQ(d.params().colors()[0].name, "Paint 1");
    EXPECT_EQ(d.params().colors()[0].paletteIndex, 1); // indexes are not renumbered
    EXPECT_TRUE(d.paletteChanged());

    // The view switch keeps the selection.
    test::clickBox(child<QCheckBox>(&d, "details"));
    EXPECT_FALSE(d.selector()->isDetailsView());
    EXPECT_EQ(d.selector()->selectedPosition(), 0);
    EXPECT_FALSE(d.detailsView());
}

// Each dialog works on its own copy of the params. The first loop's deletion does not reach
// f.params, so both rounds end at 3 colours. Cancel leaves the dialog open, so the handler rejects
// it. No closes it as accepted without saving.
TEST(DialogsColors, OkWithUnsavedChangesAsksAndCancelKeepsTheDialogOpen)
{
    ColorsFixture f;
    f.fixPalette(4);
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
        ColorsDialog d(*f.params, {}, f.setup());
        d.selector()->selectPosition(0);
        QTest::mouseClick(child<QPushButton>(&d, "delete"), Qt::LeftButton);
        QString asked;
        bool stayedOpen = false;
        onModal<ColorsDialog>(
            [&](ColorsDialog* dialog) {
                answerMessage(&asked, answer);
                clickButton(dialog, QDialogButtonBox::Ok);
                stayedOpen = dialog->isVisible();
                if (stayedOpen) dialog->reject();
            },
            Leaves::Open);
        // exec runs the dialog modally, and the handler armed above acts inside that loop.
        const int result = d.exec();
        EXPECT_EQ(asked, QString::fromLatin1(kPaletteChangedText));
        EXPECT_EQ(stayedOpen, answer == QMessageBox::Cancel);
        EXPECT_EQ(result, answer == QMessageBox::Cancel ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(d.params().colorCount(), 3);
    }
}

TEST(DialogsColors, AddTakesAPaintFromABrandAndAFullPaletteRefusesIt)
{
    // A brand of 40 paints with 31 of them in the palette, so one addition reaches the limit of 32
    // and the next is refused.
    ColorsFixture f(40);
    f.fixPalette(31);
    ColorsDialog d(*f.params, {}, f.setup());
    // The handler picks a brand position in the select dialog, which lists all 40 paints, and
    // confirms with OK. If a refusal kept the dialog open, the handler rejects it.
    const auto addPaint = [&](int brandPosition, QString* message) {
        onModal<SelectColorDialog>(
            [brandPosition, message](SelectColorDialog* s) {
                EXPECT_EQ(s->selector()->count(), 40);
                s->selector()->selectPosition(brandPosition);
                if (message) answerMessage(message, QMessageBox::Ok);
                clickButton(s, QDialogButtonBox::Ok);
                if (message && s->isVisible()) s->reject(); // the full palette kept it open
            },
            Leaves::Open);
        QTest::mouseClick(child<QPushButton>(&d, "add"), Qt::LeftButton);
    };
    addPaint(35, nullptr);
    ASSERT_EQ(d.params().colorCount(), 32);
    EXPECT_EQ(d.params().colors()[31].name, "Paint 35");
    // The new paint's index continues after the highest existing one, 0..30, so it gets 31.
    EXPECT_EQ(d.params().colors()[31].paletteIndex, 31);
    EXPECT_EQ(d.selector()->selectedPosition(), 31);
    EXPECT_TRUE(d.paletteChanged());

    QString message;
    addPaint(36, &message);
    EXPECT_EQ(message, QString::fromLatin1(kFullPaletteText));
    EXPECT_EQ(d.params().colorCount(), 32);

    // A paint the palette holds is not added twice, even when full.
    addPaint(2, nullptr);
    EXPECT_EQ(d.params().colorCount(), 32);
    // A paint already held is not added again, and the selection moves to the palette position of
    // that paint.
    EXPECT_EQ(d.selector()->selectedPosition(), 2);
}

TEST(DialogsColors, SaveAndLoadRoundTripThroughTheNameDialog)
{
    ColorsFixture f;
    f.fixPalette(6);
    ColorsDialog d(*f.params, {}, f.setup());
    d.selector()->selectPosition(1);
    QTest::mouseClick(child<QPushButton>(&d, "delete"), Qt::LeftButton);
    // Deleting position 1 leaves indexes 0, 2, 3, 4, 5. The gap must survive the save and load
    // below.
    const std::vector<CFlossColor> saved = d.params().colors();

    onModal<NamedFileDialog>([](NamedFileDialog* n) {
        EXPECT_EQ(n->windowTitle(), QStringLiteral("Save palette"));
        // The typed name becomes Palettes/Warm.PAL, with the extension in upper case.
        QTest::keyClicks(child<QComboBox>(n, "name")->lineEdit(), QStringLiteral("Warm"));
        clickButton(n, QDialogButtonBox::Ok);
    });
    QTest::mouseClick(child<QPushButton>(&d, "save"), Qt::LeftButton);
    const std::string file = f.dir.file("Palettes/Warm.PAL");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(d.paletteChanged());
    EXPECT_EQ(d.paletteFile(), file);

    // Change it again, then load: the question comes first ("No" goes on
    // without saving), the name is typed in another case.
    d.selector()->selectPosition(0);
    QTest::mouseClick(child<QPushButton>(&d, "delete"), Qt::LeftButton);
    // The deletion marked the palette changed, so loading first asks about saving. No continues
    // without writing.
    answerMessage(nullptr, QMessageBox::No);
    onModal<NamedFileDialog>([](NamedFileDialog* n) {
        EXPECT_EQ(n->windowTitle(), QStringLiteral("Load palette"));
        EXPECT_EQ(n->listedNames(), QStringList{QStringLiteral("Warm")});
        // "wARM" finds the listed Warm because names are matched without regard to case.
        child<QComboBox>(n, "name")->setEditText(QStringLiteral("wARM"));
        clickButton(n, QDialogButtonBox::Ok);
    });
    QTest::mouseClick(child<QPushButton>(&d, "load"), Qt::LeftButton);
    ASSERT_EQ(d.params().colors().size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(d.params().colors()[i], saved[i]);
        // Indexes are compared one by one, so the gap left by the deletion is checked to come back
        // from the file.
        EXPECT_EQ(d.params().colors()[i].paletteIndex, saved[i].paletteIndex);
    }
    EXPECT_FALSE(d.paletteChanged());
    EXPECT_TRUE(d.params().paletteFixed());
}

TEST(DialogsColors, LoadingNamesTheDamagedFileAndCountsPaintsNotInTheBrands)
{
    ColorsFixture f;
    f.fixPalette(3);
    std::vector<CFlossColor> colors = f.params->colors();
    CFlossColor gone = colors[0];
    gone.name = "Discontinued";
    colors.push_back(gone);
    // A palette made elsewhere: the brand file's folder differs, its name does not.
    for (CFlossColor& c : colors)
        c.brandSource = "C:\\Paints\\Twenty.dat";
    std::filesystem::create_directories(f.dir.file("Palettes"));
    ASSERT_TRUE(savePaletteFile(f.dir.file("Palettes/Mixed.pal"), colors));
    // A five-byte file that cannot be read as a palette. Loading it must report the file by name
    // and leave the palette as it was.
    f.dir.write("Palettes/Broken.PAL", std::string("\x09\x00\x00\x00\x05", 5));

    ColorsDialog d(*f.params, {}, f.setup());
    const std::vector<CFlossColor> before = d.params().colors();
    struct Case {
        const char* name;
        const char* message; // part of the message shown
        size_t count;        // colours afterwards
    };
    const Case cases[] = {
        {"Broken", "Broken.PAL\" cannot be read", before.size()},
        {"Mixed", "1 of the 4 colors of the palette", 3},
    };
    for (const Case& c : cases) {
        QString message;
        onModal<NamedFileDialog>([&](NamedFileDialog* n) {
            child<QComboBox>(n, "name")->setEditText(QString::fromLatin1(c.name));
            answerMessage(&message, QMessageBox::Ok);
            clickButton(n, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(child<QPushButton>(&d, "load"), Qt::LeftButton);
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.message))) << message.toStdString();
        EXPECT_EQ(d.params().colors().size(), c.count) << c.name;
    }
    // The paints found were matched to this machine's brand file.
    for (const CFlossColor& c : d.params().colors())
        EXPECT_EQ(c.brandSource, f.brand);
}

TEST(DialogsColors, AnUnreadableBrandFileIsNamedAndTheOthersAreListed)
{
    ColorsFixture f;
    f.fixPalette(3);
    // A file that stat calls regular but that fails every read.
    std::filesystem::create_symlink("/proc/self/mem", f.dir.file("brands/Broken.dat"));
    QString message;
    // The handler is armed before the dialog is constructed, because the brand folder is scanned
    // and the error is shown while the dialog is being built.
    answerMessage(&message, QMessageBox::Ok);
    ColorsDialog d(*f.params, {}, f.setup());
    EXPECT_TRUE(message.contains(QString::fromStdString(f.dir.file("brands/Broken.dat"))))
        << message.toStdString();
    auto* brands = child<QComboBox>(&d, "brand");
    // The unreadable file is left out, so only Twenty and Other are listed and Twenty stays
    // current.
    EXPECT_EQ(brands->count(), 2);
    EXPECT_EQ(brands->currentText(), QStringLiteral("Twenty"));
}

TEST(DialogsColors, TheNameDialogDeletesAfterAskingAndAsksBeforeOverwriting)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("Palettes"));
    dir.write("Palettes/lower.pal", "");
    dir.write("Palettes/Upper.PAL", "");
    dir.write("Palettes/notes.txt", "");
    NamedFileDialog save(QStringLiteral("Save palette"),
                         NamedFileFolder(dir.path(), "Palettes", "PAL"), false,
                         dir.file("Palettes/Upper.PAL"));
    auto* name = child<QComboBox>(&save, "name");
    // Both .pal and .PAL files are listed, without their extension, and notes.txt is left out. The
    // initial name comes from the path passed in.
    EXPECT_EQ(save.listedNames(), (QStringList{QStringLiteral("Upper"), QStringLiteral("lower")}));
    EXPECT_EQ(name->currentText(), QStringLiteral("Upper"));

    // Delete: asked first; No keeps the file, Yes removes it and its name.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        // "LOWER" refers to lower.pal because names are matched regardless of case.
        name->setEditText(QStringLiteral("LOWER"));
        QString asked;
        answerMessage(&asked, answer);
        QTest::mouseClick(child<QPushButton>(&save, "delete"), Qt::LeftButton);
        EXPECT_EQ(asked, QString::fromLatin1(kDeleteEntryText));
        EXPECT_EQ(std::filesystem::exists(dir.file("Palettes/lower.pal")),
                  answer == QMessageBox::No);
    }
    EXPECT_EQ(save.listedNames(), QStringList{QStringLiteral("Upper")});

    // Saving under a listed name asks; No keeps the dialog open.
    name->setEditText(QStringLiteral("upper"));
    QString asked;
    answerMessage(&asked, QMessageBox::No);
    save.show();
    clickButton(&save, QDialogButtonBox::Ok);
    EXPECT_EQ(asked, QString::fromLatin1(kNameExistsText));
    EXPECT_TRUE(save.isVisible());
    answerMessage(nullptr, QMessageBox::Yes);
    clickButton(&save, QDialogButtonBox::Ok);
    EXPECT_FALSE(save.isVisible());
    // After Yes, the chosen path keeps the spelling of the existing file, Upper.PAL, rather than
    // the typed "upper".
    EXPECT_EQ(save.chosenPath(), dir.file("Palettes/Upper.PAL"));

    // Loading refuses a name that is not listed.
    NamedFileDialog load(QStringLiteral("Load palette"),
                         NamedFileFolder(dir.path(), "Palettes", "PAL"), true);
    child<QComboBox>(&load, "name")->setEditText(QStringLiteral("Nothing"));
    answerMessage(&asked, QMessageBox::Ok);
    load.show();
    clickButton(&load, QDialogButtonBox::Ok);
    EXPECT_EQ(asked, QString::fromLatin1(kNoSuchNameText));
    EXPECT_TRUE(load.isVisible());
    load.reject();
}

TEST(DialogsSelectColor, OkMakesThePaintCurrentAndAddsItOnlyWhileThereIsRoom)
{
    ColorsFixture f(40);
    struct Case {
        int paletteSize;
        bool showAll;
        int position;   // selected in the list shown
        int chosen;     // palette position afterwards, -1 refused
        int colorCount; // palette size afterwards
    };
    // The palette holds the brand's first paints in order, so a brand position below the palette
    // size is already in the palette. Position 20 with 10 colours appends a paint at 10. Position
    // 35 with a full palette of 32 is refused.
    const Case cases[] = {
        {10, false, 4, 4, 10},  // a palette colour
        {10, true, 4, 4, 10},   // a brand paint the palette holds
        {10, true, 20, 10, 11}, // a new paint is appended
        {32, true, 35, -1, 32}, // full: refused
        {32, true, 5, 5, 32},   // full, but the paint is there
    };
    for (const Case& c : cases) {
        f.fixPalette(c.paletteSize);
        // The dialog first lists the palette. The showAll radio button switches the list to all 40
        // brand paints.
        SelectColorDialog d(*f.params, SelectColorDialog::Mode::Palette, false);
        if (c.showAll) test::clickBox(child<QRadioButton>(&d, "showAll"));
        EXPECT_EQ(d.selector()->count(), c.showAll ? 40 : c.paletteSize);
        d.selector()->selectPosition(c.position);
        QString message;
        if (c.chosen < 0) answerMessage(&message, QMessageBox::Ok);
        d.show();
        clickButton(&d, QDialogButtonBox::Ok);
        EXPECT_EQ(d.isVisible(), c.chosen < 0) << c.position;
        if (c.chosen < 0) {
            EXPECT_EQ(message, QString::fromLatin1(kFullPaletteText));
            d.reject();
            continue;
        }
        EXPECT_EQ(d.params().curColor(), c.chosen);
        EXPECT_EQ(d.params().colorCount(), c.colorCount);
        EXPECT_EQ(d.params().colors()[size_t(c.chosen)].paletteIndex, c.chosen);
        // Because the palette is the brand's first paints in file order, the brand position equals
        // the list position.
        EXPECT_EQ(d.params().curBrandColor(), c.position); // the brand's first paints
    }
}

TEST(DialogsColorSelector, ArrowsMoveByCellAndRowAndStopAtTheEnds)
{
    ColorsFixture f;
    f.fixPalette(10);
    ColorSelector s;
    s.setColors(f.params->colors());
    s.setDetailsView(false);
    // The width fits five cells per row plus a little spare, so the ten colours fill exactly two
    // rows.
    s.resize(5 * SwatchGridView::kCell + 10, 4 * SwatchGridView::kCell); // five cells a row
    s.show();
    SwatchGridView* grid = s.swatchGrid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(5, 0)).center());
    EXPECT_EQ(s.selectedPosition(), 5);
    EXPECT_EQ(
        grid->visualRect(grid->model()->index(5, 0)).x(),
        grid->visualRect(grid->model()->index(0, 0)).x()); // the second row starts under the first
    struct Step {
        Qt::Key key;
        int selected;
    };
    // From cell 5 on the second row, Up goes to 0, and Up or Left at the edge stays put. Down
    // returns to 5 and cannot go further with only two rows. Right gives 6 and End gives 9, the
    // last cell. Right then stays, and Up goes one row back to 4.
    const Step steps[] = {
        {Qt::Key_Up, 0},   {Qt::Key_Up, 0},    {Qt::Key_Left, 0},
        {Qt::Key_Down, 5}, {Qt::Key_Down, 5},  {Qt::Key_Right, 6},
        {Qt::Key_End, 9},  {Qt::Key_Right, 9}, {Qt::Key_Up, 4},
    };
    for (const Step& st : steps) {
        QTest::keyClick(grid, st.key);
        EXPECT_EQ(s.selectedPosition(), st.selected) << st.key;
    }
    // The other view takes the selection over.
    s.setDetailsView(true);
    // Switching to the details view keeps the selection on 4 and marks that row in the table.
    EXPECT_EQ(s.selectedPosition(), 4);
    EXPECT_TRUE(s.detailsTable()->selectionModel()->isRowSelected(4, {}));
}

TEST(DialogsColorSelector, LongTextsAreShortenedWithDots)
{
    const QFontMetrics fm(QApplication::font());
    const QString name = QStringLiteral("Permanent Alizarin Crimson");
    const int full = fm.horizontalAdvance(name);
    struct Case {
        int width;
        QString expected; // empty: checked by rule below
    };
    // At the full width or wider the text is unchanged. At 1 pixel only the first character is
    // returned, with no dots.
    const Case cases[] = {
        {full, name}, {full + 10, name}, {1, QStringLiteral("P")}, // not even "P..." fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(elideWithDots(name, fm, c.width), c.expected) << c.width;
    const QString cut = elideWithDots(name, fm, full / 2);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << cut.toStdString();
    EXPECT_TRUE(name.startsWith(cut.chopped(3)));
    EXPECT_LE(fm.horizontalAdvance(cut), full / 2);
    // One more character would not have fitted.
    EXPECT_GT(fm.horizontalAdvance(name.left(cut.size() - 2) + QStringLiteral("...")), full / 2);
}

TEST(DialogsBorderColor, TheNearestCellIsSelectedAndOkReturnsIt)
{
    struct Case {
        uint32_t colorRef;
        uint32_t cell;
    };
    // Each channel of the colour reference rounds to the nearest multiple of 51. The midpoint
    // between 0 and 51 is 25.5, so 25 goes down to 0 and 26 goes up to 51. The low byte holds red.
    const Case cases[] = {
        {0x0000FA, 0x0000FF},                         // 250, 0, 0 -> 255, 0, 0
        {0x000000, 0x000000},   {0xCC9966, 0xCC9966}, // in the cube
        {0x191919, 0x000000},                         // 25 is nearer 0 than 51
        {0x1A1A1A, 0x333333},                         // 26 is nearer 51
        {0xFFFFFFFF, 0xFFFFFF},                       // bits above the colour are ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorCubeGrid::cellColorRef(ColorCubeGrid::nearestCell(c.colorRef & 0xFFFFFF)),
                  c.cell)
            << std::hex << c.colorRef;

    // The dialog opens on the cell nearest the given colour, here 255, 0, 0.
    BorderColorDialog d(int32_t(0x0000FA));
    auto* label = child<QLabel>(&d, "label");
    EXPECT_EQ(label->text(), QStringLiteral("Red: 255, Green: 0, Blue: 0"));
    ColorCubeGrid* grid = d.grid();
    // A cell index is red level·36 + green level·6 + blue level, with each level times 51 giving
    // the channel. Levels 2, 3 and 4 give 102, 153 and 204.
    const int target = 2 * 36 + 3 * 6 + 4; // 102, 153, 204
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellOrigin(target) + QPoint(6, 6));
    EXPECT_EQ(label->text(), QStringLiteral("Red: 102, Green: 153, Blue: 204"));
    QTest::keyClick(grid, Qt::Key_Down);
    // Down moves by one grid row, kColumns cells. The Up that follows returns to the target, so OK
    // reports its colour.
    EXPECT_EQ(grid->selected(), target + ColorCubeGrid::kColumns);
    QTest::keyClick(grid, Qt::Key_Up);
    onModal<BorderColorDialog>([](BorderColorDialog* b) { clickButton(b, QDialogButtonBox::Ok); });
    ASSERT_EQ(d.exec(), QDialog::Accepted);
    // Red 102 sits in the low byte, so the three channels read back in reverse as CC, 99, 66.
    EXPECT_EQ(d.colorRef(), 0xCC9966);
}

} // namespace
} // namespace pigmenta::dialogs
