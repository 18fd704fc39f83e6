// The colour commands as a user meets them in the running program: "Colors"
// after manual edits recolours the pattern in one undo step, the floating
// "Colors palette" window sets the current colour, "Select Color" and the
// border colour in the graphical interface. Settings and folders live in a
// temporary folder.
#include "acquire/image_file.h"
#include "app/app_commands.h"
#include "app/dialogs/border_color_dialog.h"
#include "app/dialogs/color_selector.h"
#include "app/dialogs/colors_dialog.h"
#include "app/dialogs/colors_palette_window.h"
#include "app/dialogs/palette_file_dialog.h"
#include "app/dialogs/select_color_dialog.h"
#include "app/main_frame.h"
#include "app/pattern_app.h"
#include "app/qt_doc_host.h"
#include "app_run.h"
#include "temp_dir.h"
#include "test_dialogs_driver.h"
#include "ui/color_swatch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace pigmenta;
using pigmenta::test::child;
using pigmenta::test::clickButton;
using pigmenta::test::onModal;
using pigmenta::test::TempDir;

namespace {

// The folder comes first, so that it exists before the program that uses it.
struct OwnDir {
    TempDir dir;
};

// The program over a temporary folder with a pattern made from a gradient.
struct ColorsRun : OwnDir, pigmenta::test::ProgramRun {
    explicit ColorsRun(int interfaceChoice) : ProgramRun(dir, interfaceChoice) { start(); }
    bool makePattern()
    {
        QImage img(160, 100, QImage::Format_RGB888);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixelColor(x, y, QColor(x * 255 / 160, y * 255 / 100, x < 80 ? 40 : 220));
        if (!doc().ReplacePicture(fromQImage(img), ORIGIN_FILE, dir.file("p.png"))) return false;
        // The graphical interface edits a new picture first; its pattern
        // stage leaves editing and prepares.
        frame().runCommand(doc().isEditing() ? int(cmd::StagePattern) : int(cmd::Prepare));
        return doc().hasConverted() && !doc().isEditing();
    }
};

} // namespace

TEST(AppColors, ColorsAfterManualEditsRecoloursAndOneUndoRestoresEverything)
{
    ColorsRun run(1);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.makePattern());
    run.doc().setPatternEdited(true); // kind 2: recolour in place
    const std::vector<CFlossColor> colorsBefore = run.doc().params().colors();
    const WA indexBefore = run.doc().indexMap();
    const WA patternBefore = run.doc().paintingPattern();
    const int undoBefore = int(run.doc().projectHistory().undoStack().size());

    onModal<dialogs::ColorsDialog>([](dialogs::ColorsDialog* d) {
        d->selector()->selectPosition(0);
        QTest::mouseClick(child<QPushButton>(d, "delete"), Qt::LeftButton);
        test::clickBox(child<QCheckBox>(d, "details")); // the view mode is remembered
        onModal<QMessageBox>([](QMessageBox* box) {
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        clickButton(d, QDialogButtonBox::Ok);
    });
    run.frame().runCommand(cmd::Colors);

    const CTesselParams& p = run.doc().params();
    ASSERT_EQ(p.colorCount(), int(colorsBefore.size()) - 1);
    EXPECT_EQ(p.colors()[0], colorsBefore[1]);
    EXPECT_EQ(int(run.doc().projectHistory().undoStack().size()), undoBefore + 1);
    EXPECT_FALSE(run.doc().indexMap().samePixels(indexBefore));
    const WA& index = run.doc().indexMap();
    for (int y = 0; y < index.height(); ++y)
        for (int x = 0; x < index.width(); ++x)
            ASSERT_LT(index.row(y)[x], p.colorCount()) << x << "," << y;
    EXPECT_EQ(run.app->settings().listView, 0);

    run.frame().runCommand(cmd::Undo);
    ASSERT_EQ(run.doc().params().colors().size(), colorsBefore.size());
    for (size_t i = 0; i < colorsBefore.size(); ++i)
        EXPECT_EQ(run.doc().params().colors()[i], colorsBefore[i]);
    EXPECT_TRUE(run.doc().indexMap().samePixels(indexBefore));
    EXPECT_TRUE(run.doc().paintingPattern().samePixels(patternBefore));
    // The floating palette follows the undone palette.
    ASSERT_NE(run.app->host().colorsWindow(false), nullptr);
    EXPECT_EQ(run.app->host().colorsWindow(false)->selector()->count(), int(colorsBefore.size()));
}

TEST(AppColors, ThePaletteWindowSetsTheCurrentColorAndAddsPaints)
{
    ColorsRun run(1);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.makePattern());
    QtDocHost& host = run.app->host();
    // Prepare showed the window the settings ask for; the command hides it.
    dialogs::ColorsPaletteWindow* w = host.colorsWindow(false);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(run.frame().commandState(cmd::ColorPaletteWindow).checked);
    run.frame().runCommand(cmd::ColorPaletteWindow);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(run.app->settings().colorsWindow, 0);
    EXPECT_FALSE(run.frame().commandState(cmd::ColorPaletteWindow).checked);
    run.frame().runCommand(cmd::ColorPaletteWindow);
    ASSERT_TRUE(w->isVisible());

    // A click on the fourth swatch makes it the current colour.
    dialogs::SwatchGridView* grid = w->selector()->swatchGrid();
    const QModelIndex fourth = grid->model()->index(3, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(fourth).center());
    EXPECT_EQ(run.doc().params().curColor(), 3);
    EXPECT_EQ(child<QLabel>(w, "label")->text(),
              QString::fromStdString(run.doc().params().colors()[3].shortLabel()));

    // "&Add..." appends a paint of the brand and makes it current.
    const int before = run.doc().params().colorCount();
    onModal<dialogs::SelectColorDialog>([&](dialogs::SelectColorDialog* s) {
        const auto& paints = s->selector()->colors();
        for (size_t i = 0; i < paints.size(); ++i)
            if (!run.doc().params().containsColor(paints[i])) {
                s->selector()->selectPosition(int(i));
                break;
            }
        clickButton(s, QDialogButtonBox::Ok);
    });
    QTest::mouseClick(child<QPushButton>(w, "add"), Qt::LeftButton);
    EXPECT_EQ(run.doc().params().colorCount(), before + 1);
    EXPECT_EQ(run.doc().params().curColor(), before);
    EXPECT_EQ(w->selector()->count(), before + 1);

    // Hiding stores the place the window stood.
    w->move(120, 90);
    const QPoint place = w->pos();
    run.frame().runCommand(cmd::ColorPaletteWindow);
    EXPECT_EQ(run.app->store().getInt("COLORSPAL", "POSX", -1), place.x());
    EXPECT_EQ(run.app->store().getInt("COLORSPAL", "POSY", -1), place.y());

    // It opens where it stood; a place on no screen centres it over the frame.
    run.frame().runCommand(cmd::ColorPaletteWindow);
    EXPECT_EQ(w->pos(), place);
    run.frame().runCommand(cmd::ColorPaletteWindow);
    run.app->store().setInt("COLORSPAL", "POSX", -5000);
    run.app->store().setInt("COLORSPAL", "POSY", -5000);
    run.frame().runCommand(cmd::ColorPaletteWindow);
    EXPECT_TRUE(run.frame().frameGeometry().contains(w->geometry().center()))
        << w->pos().x() << "," << w->pos().y();
}

TEST(AppColors, SelectColorAndTheBorderCubeChangeTheProject)
{
    ColorsRun run(0); // graphical: skinned buttons, the border colour from the cube
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.makePattern());

    // The current-colour swatch of the stage bar opens "Select color".
    run.frame().runCommand(cmd::StagePattern);
    auto* swatch = run.frame().findChild<CColorSwatch*>(QStringLiteral("stageSwatch"));
    ASSERT_NE(swatch, nullptr);
    ASSERT_TRUE(swatch->isVisible());
    onModal<dialogs::SelectColorDialog>([](dialogs::SelectColorDialog* s) {
        s->selector()->selectPosition(2);
        QTest::mouseClick(child<QPushButton>(s, "ok"), Qt::LeftButton);
    });
    // Through the window, as the platform delivers clicks: the press decides
    // which widget receives the release.
    run.frame().show();
    QTest::mouseClick(run.frame().windowHandle(), Qt::LeftButton, {},
                      swatch->mapTo(&run.frame(), swatch->rect().center()));
    EXPECT_EQ(run.doc().params().curColor(), 2);
    const CFlossColor& current = run.doc().params().colors()[2];
    EXPECT_EQ(swatch->color(), QColor(current.red, current.green, current.blue));

    // A paint of the brand that the palette lacks joins it, and the project
    // has a change to save.
    run.doc().setModified(false);
    const int count = run.doc().params().colorCount();
    onModal<dialogs::SelectColorDialog>([&](dialogs::SelectColorDialog* s) {
        test::clickBox(child<QRadioButton>(s, "showAll"));
        const auto& paints = s->selector()->colors();
        for (size_t i = 0; i < paints.size(); ++i)
            if (!run.doc().params().containsColor(paints[i])) {
                s->selector()->selectPosition(int(i));
                break;
            }
        QTest::mouseClick(child<QPushButton>(s, "ok"), Qt::LeftButton);
    });
    run.frame().runCommand(cmd::SelectColor);
    EXPECT_EQ(run.doc().params().colorCount(), count + 1);
    EXPECT_EQ(run.doc().params().curColor(), count);
    EXPECT_TRUE(run.doc().isModified());

    onModal<dialogs::BorderColorDialog>([](dialogs::BorderColorDialog* b) {
        EXPECT_EQ(child<QLabel>(b, "label")->text(),
                  QStringLiteral("Red: 153, Green: 153, Blue: 153"));
        b->grid()->select(5); // 0, 0, 255
        QTest::mouseClick(child<QPushButton>(b, "ok"), Qt::LeftButton);
    });
    run.frame().runCommand(cmd::BordersColor);
    EXPECT_EQ(run.doc().params().borderColor(), 0xFF0000);
}

// Every colour dialog opens from its command in both interfaces, with the
// graphical interface's own OK button there. With PIGMENTA_SHOTS set to a
// folder, each leaves a screenshot for a person to look at.
TEST(AppColors, EveryColorDialogOpensInBothInterfaces)
{
    const QString shots = qEnvironmentVariable("PIGMENTA_SHOTS");
    for (const int standard : {0, 1}) {
        ColorsRun run(standard);
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(run.makePattern());
        const QString suffix =
            standard ? QStringLiteral("-standard.png") : QStringLiteral("-graphical.png");
        const auto shoot = [&](QWidget* w, const char* name) {
            if (!shots.isEmpty())
                w->grab().save(shots + QLatin1Char('/') + QLatin1String(name) + suffix);
        };
        const auto check = [&](QDialog* d, const char* title, const char* name) {
            EXPECT_EQ(d->windowTitle(), QString::fromLatin1(title));
            auto* ok = d->findChild<QPushButton*>(QStringLiteral("ok"));
            EXPECT_EQ(ok != nullptr, standard == 0) << title; // the skinned OK
            shoot(d, name);
            d->reject();
        };

        onModal<dialogs::ColorsDialog>([&](dialogs::ColorsDialog* d) {
            d->selector()->selectPosition(1);
            shoot(d, "colors-details");
            test::clickBox(child<QCheckBox>(d, "details"));
            onModal<dialogs::NamedFileDialog>(
                [&](dialogs::NamedFileDialog* n) { check(n, "Save palette", "palette-save"); });
            QTest::mouseClick(child<QPushButton>(d, "save"), Qt::LeftButton);
            onModal<dialogs::SelectColorDialog>([&](dialogs::SelectColorDialog* s) {
                // The largest shipped brand: more rows than fit.
                auto* brand = child<QComboBox>(s, "brand");
                brand->setCurrentIndex(brand->findText(QStringLiteral("RAL Classic")));
                EXPECT_EQ(s->selector()->count(), 213);
                s->selector()->selectPosition(200);
                check(s, "Select color", "select-color-brand");
            });
            QTest::mouseClick(child<QPushButton>(d, "add"), Qt::LeftButton);
            check(d, "Colors", "colors-swatches");
        });
        run.frame().runCommand(cmd::Colors);

        onModal<dialogs::SelectColorDialog>(
            [&](dialogs::SelectColorDialog* s) { check(s, "Select color", "select-color"); });
        run.frame().runCommand(cmd::SelectColor);

        if (standard == 0) {
            onModal<dialogs::BorderColorDialog>([&](dialogs::BorderColorDialog* b) {
                check(b, "Set borders color", "border-color");
            });
            run.frame().runCommand(cmd::BordersColor);
        }
        dialogs::ColorsPaletteWindow* w = run.app->host().colorsWindow(false);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        shoot(w, "colors-palette");
        if (!shots.isEmpty()) shoot(&run.frame(), "frame-with-palette");
    }
}
