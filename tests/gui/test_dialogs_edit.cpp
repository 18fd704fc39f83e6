// The picture editing dialogs: rotate, resize and the tone dialogs with their
// live preview.
#include "app/dialogs/posterize_dialog.h"
#include "app/dialogs/resize_dialog.h"
#include "app/dialogs/rotate_dialog.h"
#include "app/dialogs/smart_tune_dialog.h"
#include "test_dialogs_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pigmenta::dialogs {
namespace {

using test::child;
using test::clickButton;
using test::onModal;
using test::typeInto;

// Field-by-field equality for the choices the dialogs return, so a test can compare a whole result
// with EXPECT_TRUE(a == b).
bool operator==(const RotateChoice& a, const RotateChoice& b)
{
    return a.degrees == b.degrees && a.right == b.right;
}

bool operator==(const ResizeChoice& a, const ResizeChoice& b)
{
    return a.width == b.width && a.height == b.height;
}

// Each case queues its step with onModal before calling rotate, which blocks in the dialog's
// exec() until the step closes it. Untouched, the dialog yields 0 degrees to the right, and Cancel
// yields no choice even after typing.
TEST(DialogsRotate, ReturnsAngleAndDirection)
{
    struct Case {
        const char* typed;
        const char* direction; // radio to click, or nullptr for the default
        QDialogButtonBox::StandardButton close;
        std::optional<RotateChoice> expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, QDialogButtonBox::Ok, RotateChoice{0, true}},
        {"45", nullptr, QDialogButtonBox::Ok, RotateChoice{45, true}},
        {"90", "left", QDialogButtonBox::Ok, RotateChoice{90, false}},
        {"360", "right", QDialogButtonBox::Ok, RotateChoice{360, true}},
        {"90", "left", QDialogButtonBox::Cancel, std::nullopt},
    };
    for (const Case& c : cases) {
        onModal<RotateDialog>([&c](RotateDialog* d) {
            if (c.typed) typeInto(child<QSpinBox>(d, "angle"), QString::fromLatin1(c.typed));
            if (c.direction) test::clickBox(child<QRadioButton>(d, c.direction));
            clickButton(d, c.close);
        });
        const std::optional<RotateChoice> got = rotate(nullptr);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << (c.typed ? c.typed : "-");
        if (got && c.expected) {
            EXPECT_TRUE(*got == *c.expected) << got->degrees;
        }
    }
}

// Builds the dialog without exec() and shows it, so a test can type and read values back between
// keystrokes. Calling open again destroys the previous dialog and fetches fresh child pointers.
class DialogsResize : public ::testing::Test {
protected:
    void open(int width, int height)
    {
        dialog = std::make_unique<ResizeDialog>(width, height);
        dialog->show();
        widthSpin = child<QSpinBox>(dialog.get(), "width");
        heightSpin = child<QSpinBox>(dialog.get(), "height");
        keep = child<QCheckBox>(dialog.get(), "keepAspect");
    }
    // Both spin values as (width, height), so one EXPECT_EQ checks the side that was typed and the
    // side that followed.
    std::pair<int, int> shown() const { return {widthSpin->value(), heightSpin->value()}; }

    std::unique_ptr<ResizeDialog> dialog;
    QSpinBox* widthSpin = nullptr;
    QSpinBox* heightSpin = nullptr;
    QCheckBox* keep = nullptr;
};

TEST_F(DialogsResize, KeepsTheStartingProportionsWhileTheBoxIsOn)
{
    open(400, 300);
    ASSERT_TRUE(widthSpin && heightSpin && keep);
    EXPECT_TRUE(keep->isChecked());
    EXPECT_EQ(shown(), std::make_pair(400, 300));

    typeInto(widthSpin, QStringLiteral("200"));
    EXPECT_EQ(shown(), std::make_pair(200, 150));
    typeInto(heightSpin, QStringLiteral("600"));
    // Typing the height moves the width the other way: 600 * 400 / 300 = 800.
    EXPECT_EQ(shown(), std::make_pair(800, 600));
    // Proportions of the starting size, integer division: 333 * 300 / 400.
    typeInto(widthSpin, QStringLiteral("333"));
    EXPECT_EQ(shown(), std::make_pair(333, 249));

    test::clickBox(keep);
    typeInto(widthSpin, QStringLiteral("100"));
    EXPECT_EQ(shown(), std::make_pair(100, 249));
    EXPECT_TRUE(dialog->choice() == (ResizeChoice{100, 249}));

    test::clickBox(keep); // on again: the height follows the width
    // The ratio is the starting 400:300, not the 100:249 last shown: 100 * 300 / 400 = 75.
    EXPECT_EQ(shown(), std::make_pair(100, 75));
    EXPECT_TRUE(dialog->choice() == (ResizeChoice{100, 75}));
}

// The kept aspect can compute a side the spin box cannot show: 100 * 10 / 1000 = 1 and 60000 *
// 2000 / 1000 = 120000, displayed as 2 and 100000. OK then warns and stays open, while unchecking
// the box makes the displayed values the answer.
TEST_F(DialogsResize, RefusesOkWhileTheKeptAspectLeavesTheRange)
{
    struct Case {
        int width, height;
        const char* typedWidth;
        std::pair<int, int> shown; // the computed side clamped for display
    };
    const Case cases[] = {
        {1000, 10, "100", {100, 2}},            // height 1
        {1000, 2000, "60000", {60000, 100000}}, // height 120000
    };
    for (const Case& c : cases) {
        open(c.width, c.height);
        typeInto(widthSpin, QString::fromLatin1(c.typedWidth));
        EXPECT_EQ(shown(), c.shown);
        EXPECT_FALSE(dialog->sidesInRange());

        bool warned = false;
        // The warning runs its own exec() inside the OK click, so its step must be queued before
        // the click or clickButton would never return.
        onModal<QMessageBox>([&warned](QMessageBox* box) {
            warned = true;
            box->accept();
        });
        clickButton(dialog.get(), QDialogButtonBox::Ok);
        EXPECT_TRUE(warned);
        EXPECT_TRUE(dialog->isVisible());
        // Result 0 with the dialog still visible shows that OK did not accept.
        EXPECT_EQ(dialog->result(), 0);

        // Freed sides are taken as shown.
        test::clickBox(keep);
        EXPECT_TRUE(dialog->sidesInRange());
        clickButton(dialog.get(), QDialogButtonBox::Ok);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // The accepted choice is the clamped pair, not the out-of-range side the ratio gave.
        EXPECT_TRUE(dialog->choice() == (ResizeChoice{c.shown.first, c.shown.second}));
    }
}

// resize shows the dialog modally and returns the sides only when OK closes it; the height typed
// here drives the width through the kept aspect.
TEST(DialogsResizeFunction, ReturnsTheSidesOrNothing)
{
    onModal<ResizeDialog>([](ResizeDialog* d) {
        typeInto(child<QSpinBox>(d, "height"), QStringLiteral("50"));
        clickButton(d, QDialogButtonBox::Ok);
    });
    const std::optional<ResizeChoice> got = resize(nullptr, 640, 480);
    ASSERT_TRUE(got);
    EXPECT_TRUE(*got == (ResizeChoice{66, 50})); // 50 * 640 / 480

    onModal<ResizeDialog>([](ResizeDialog* d) { clickButton(d, QDialogButtonBox::Cancel); });
    EXPECT_FALSE(resize(nullptr, 640, 480));
}

// Every call of the preview, with a copy of the tables it pointed at then.
struct PreviewLog {
    // One entry per call, or nullopt when the dialog passed null to clear the preview; copying
    // keeps each entry as it was at its call, whatever later happens to the pointed-to tables.
    std::vector<std::optional<PreviewTable>> calls;
    ShowPreview callback()
    {
        // The callback captures this, so the log must outlive every dialog holding it; each test
        // declares its log before the dialog.
        return [this](const PreviewTable* t) {
            calls.push_back(t ? std::optional<PreviewTable>(*t) : std::nullopt);
        };
    }
};

bool sameTables(const PreviewTable& a, const PreviewTable& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Curves that differ from each other in every entry.
SmartTuneCurves distinctCurves()
{
    // Curve m is filled with 10 + 20 * m throughout: curve 0 is all 10, curve 1 all 30, curve 2
    // all 50, so a preview shows which curve it came from.
    SmartTuneCurves curves{};
    for (size_t m = 0; m < curves.size(); ++m)
        curves[m].fill(uint8_t(10 + 20 * m));
    return curves;
}

// The dialog previews the Auto curve as it opens and each selection change previews the new curve;
// closing sends a null preview either way, and only OK returns the chosen index, here 2.
TEST(DialogsSmartTune, PreviewsTheChosenCurveAndClearsOnClose)
{
    const SmartTuneCurves curves = distinctCurves();
    for (const QDialogButtonBox::StandardButton close :
         {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        PreviewLog log;
        std::vector<QString> listed;
        onModal<SmartTuneDialog>([&](SmartTuneDialog* d) {
            auto* method = child<QComboBox>(d, "method");
            // An ASSERT here leaves only the step; the dialog stays open, so onModal records a
            // failure and rejects it, and smartTune still returns.
            ASSERT_NE(method, nullptr);
            for (int i = 0; i < method->count(); ++i)
                listed.push_back(method->itemText(i));
            ASSERT_EQ(log.calls.size(), 1u); // "Auto" as the dialog opens
            method->setFocus();
            QTest::keyClick(method, Qt::Key_Down); // "Light Shadow"
            QTest::keyClick(method, Qt::Key_Down); // "Inside Flash"
            clickButton(d, close);
        });
        const std::optional<int> got = smartTune(nullptr, curves, log.callback());

        const std::vector<QString> expectedList = {
            QStringLiteral("Auto"),         QStringLiteral("Light Shadow"),
            QStringLiteral("Inside Flash"), QStringLiteral("Inside Room"),
            QStringLiteral("Heavy Shadow"), QStringLiteral("Daylight Bright"),
            QStringLiteral("Faded"),        QStringLiteral("Daylight Cloudly")};
        EXPECT_EQ(listed, expectedList);
        // Four calls: the opening preview, one for each Down key, and the clearing on close.
        ASSERT_EQ(log.calls.size(), 4u);
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(log.calls[i]);
            EXPECT_TRUE(sameTables(*log.calls[i], PreviewTable::uniform(curves[i]))) << i;
        }
        EXPECT_FALSE(log.calls[3]); // cleared on close, whichever button
        EXPECT_EQ(got, close == QDialogButtonBox::Ok ? std::optional<int>(2) : std::nullopt);
    }
}

TEST(DialogsTonePreview, ClearedAsTheDialogClosesHoweverItCloses)
{
    // The host may keep the dialog object after exec() returns: the view must
    // already draw plainly by then.
    const std::function<void(QDialog*)> closers[] = {
        [](QDialog* d) { clickButton(d, QDialogButtonBox::Ok); },
        [](QDialog* d) { clickButton(d, QDialogButtonBox::Cancel); },
        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        PreviewLog log;
        // The log is declared first, so it is destroyed after the dialog and still exists if the
        // dialog's destructor calls the preview.
        SmartTuneDialog dialog(distinctCurves(), log.callback());
        dialog.show();
        close(&dialog);
        EXPECT_FALSE(dialog.isVisible());
        // Checked while the dialog still exists: only the opening preview and the clear made by
        // closing.
        ASSERT_EQ(log.calls.size(), 2u);
        EXPECT_FALSE(log.calls.back());
    }

    // Never shown: the view must not keep a pointer into a destroyed dialog.
    PreviewLog destroyed;
    {
        PosterizeDialog dialog(destroyed.callback());
        // Construction alone has sent the first preview; leaving the block destroys the dialog,
        // which must send the null one.
        ASSERT_EQ(destroyed.calls.size(), 1u);
    }
    ASSERT_EQ(destroyed.calls.size(), 2u);
    EXPECT_FALSE(destroyed.calls.back());
}

// Each spin box sets one channel's levels; the preview follows the values the fields take, and OK
// returns all three levels.
TEST(DialogsPosterize, PreviewsEachChannelsLevelsAndReturnsThem)
{
    PreviewLog log;
    onModal<PosterizeDialog>([&log](PosterizeDialog* d) {
        typeInto(child<QSpinBox>(d, "red"), QStringLiteral("2"));
        typeInto(child<QSpinBox>(d, "blue"), QStringLiteral("256"));
        const size_t before = log.calls.size();
        // Emptied, a field has no value to show: the preview stays as it was.
        typeInto(child<QSpinBox>(d, "green"), QString());
        // typeInto with an empty string only focuses and selects; this Backspace deletes the
        // selection, leaving the field with no value.
        QTest::keyClick(child<QSpinBox>(d, "green"), Qt::Key_Backspace);
        EXPECT_EQ(log.calls.size(), before);
        typeInto(child<QSpinBox>(d, "green"), QStringLiteral("4"));
        clickButton(d, QDialogButtonBox::Ok);
    });
    const std::optional<PosterizeLevels> got = posterize(nullptr, log.callback());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->red, 2);
    EXPECT_EQ(got->green, 4);
    EXPECT_EQ(got->blue, 256);

    // Only a lower bound, since typing may preview intermediate values; the test reads the first
    // and last two entries.
    ASSERT_GE(log.calls.size(), 3u);
    ASSERT_TRUE(log.calls.front());
    // Opening: 4 levels everywhere (0-62 -> 0, 63 -> 64, 255 -> 255).
    const PreviewTable& first = *log.calls.front();
    EXPECT_EQ(first.red[62], 0);
    EXPECT_EQ(first.green[63], 64);
    EXPECT_EQ(first.blue[254], 192);
    EXPECT_EQ(first.blue[255], 255);
    // The last preview before closing: red in 2 levels, blue in 256.
    const std::optional<PreviewTable>& last = log.calls[log.calls.size() - 2];
    ASSERT_TRUE(last);
    EXPECT_EQ(last->red[126], 0);
    EXPECT_EQ(last->red[127], 128);
    EXPECT_EQ(last->red[255], 255);
    EXPECT_EQ(last->green[63], 64);
    EXPECT_EQ(last->blue[0], 1);
    EXPECT_EQ(last->blue[254], 255);
    EXPECT_FALSE(log.calls.back());
}

} // namespace
} // namespace pigmenta::dialogs
