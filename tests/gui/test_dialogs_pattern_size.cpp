// "Size of Painting Pattern": the printer choice decides which controls
// apply, and only changes that alter the pattern's size ask for a remake.
#include "app/dialogs/pattern_size_dialog.h"
#include "test_dialogs_driver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace pigmenta::dialogs {
namespace {

using test::child;
using test::clickButton;
using test::onModal;

// Under the custom printer every field counts toward the pattern's size, so any change asks for a
// remake; under the default printer paper, orientation and resolution are only kept for later, and
// just pages or a printer switch count.
TEST(DialogsPatternSize, OnlySizeChangesAskForARemake)
{
    // Fields in order, as the cases vary them: pages, useCurrentPrinter, paper, orientation,
    // resolution.
    const PatternSizeSettings custom{0, 0, 3, 0, 2};
    const PatternSizeSettings printer{0, 1, 3, 0, 2};
    struct Case {
        const char* name;
        PatternSizeSettings before, after;
        bool remake;
    };
    const Case cases[] = {
        {"nothing changed", custom, custom, false},
        {"pages", custom, {1, 0, 3, 0, 2}, true},
        {"paper on the custom printer", custom, {0, 0, 4, 0, 2}, true},
        {"orientation on the custom printer", custom, {0, 0, 3, 1, 2}, true},
        {"resolution on the custom printer", custom, {0, 0, 3, 0, 5}, true},
        {"custom printer to default printer", custom, printer, true},
        {"paper kept for later under the default printer", printer, {0, 1, 4, 1, 5}, false},
        {"pages under the default printer", printer, {2, 1, 3, 0, 2}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(patternRemakeNeeded(c.before, c.after), c.remake) << c.name;
}

// A size too large to hold is said in the dialog, and OK waits for a
// smaller choice.
TEST(DialogsPatternSize, ATooLargeChoiceIsSaidBeforeOk)
{
    // The check returns a message for a too-large choice and nothing otherwise; here any
    // resolution index above 3 fails.
    const PatternSizeCheck atMost1200Dpi =
        [](const PatternSizeSettings& s) -> std::optional<QString> {
        if (s.resolution <= 3) return std::nullopt;
        return QStringLiteral("The pattern would be too large.");
    };
    // Shown without exec(), so the label's visibility and OK's state can be read after each
    // change.
    PatternSizeDialog dialog({0, 0, 3, 0, 2}, false, nullptr, atMost1200Dpi);
    dialog.show();
    auto* warning = child<QLabel>(&dialog, "sizeWarning");
    // Looks the box up by type, taking the first one findChild returns.
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(warning->isVisible());
    EXPECT_TRUE(ok->isEnabled());
    // Index 5 is above 3: the check's message fills the label and OK is disabled until a passing
    // choice is made.
    child<QComboBox>(&dialog, "resolution")->setCurrentIndex(5);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->text(), QStringLiteral("The pattern would be too large."));
    EXPECT_FALSE(ok->isEnabled());
    child<QComboBox>(&dialog, "resolution")->setCurrentIndex(3);
    EXPECT_FALSE(warning->isVisible());
    EXPECT_TRUE(ok->isEnabled());
}

TEST(DialogsPatternSize, CustomPrinterControlsFollowTheChoice)
{
    // A default printer exists and is chosen: paper, orientation and
    // resolution wait until the custom printer is chosen.
    PatternSizeDialog withPrinter({1, 1, 0, 1, 4}, true);
    auto* paper = child<QComboBox>(&withPrinter, "paper");
    auto* custom = child<QRadioButton>(&withPrinter, "customPrinter");
    auto* standard = child<QRadioButton>(&withPrinter, "defaultPrinter");
    EXPECT_TRUE(standard->isChecked());
    EXPECT_FALSE(paper->isEnabled());
    EXPECT_FALSE(child<QComboBox>(&withPrinter, "resolution")->isEnabled());
    test::clickBox(custom);
    EXPECT_TRUE(custom->isChecked());
    EXPECT_TRUE(paper->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&withPrinter, "landscape")->isChecked());
    // Switching to the custom printer clears only useCurrentPrinter; pages, paper, landscape and
    // resolution stay as stored.
    EXPECT_EQ(withPrinter.settings(), (PatternSizeSettings{1, 0, 0, 1, 4}));

    // Without a default printer the custom one is the only choice.
    PatternSizeDialog noPrinter({0, 1, 3, 0, 2}, false);
    // Stored useCurrentPrinter is 1, yet settings() reports 0 because the false argument says no
    // default printer exists.
    EXPECT_TRUE(child<QRadioButton>(&noPrinter, "customPrinter")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&noPrinter, "defaultPrinter")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(&noPrinter, "paper")->isEnabled());
    EXPECT_EQ(noPrinter.settings().useCurrentPrinter, 0);

    // Pages: 1 to 3×3, or the long list when more was stored.
    auto* pages = child<QComboBox>(&noPrinter, "pages");
    // Stored index 0 fits the three short entries; stored index 5 does not, so the ten-entry list
    // opens with 5 selected.
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->itemText(0), QStringLiteral("1 page"));
    EXPECT_EQ(pages->itemText(2), QStringLiteral("3x3 (9 pages)"));
    PatternSizeDialog many({5, 0, 3, 0, 2}, false);
    auto* longList = child<QComboBox>(&many, "pages");
    EXPECT_EQ(longList->count(), 10);
    EXPECT_EQ(longList->currentIndex(), 5);
    EXPECT_EQ(longList->itemText(9), QStringLiteral("10x10 (100 pages)"));
}

TEST(DialogsPatternSize, OkReturnsTheChoiceAndCancelNothing)
{
    // Each pass queues its step before patternSize blocks in exec().
    for (const auto close : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        onModal<PatternSizeDialog>([close](PatternSizeDialog* d) {
            child<QComboBox>(d, "pages")->setCurrentIndex(1);
            child<QComboBox>(d, "paper")->setCurrentIndex(4);
            test::clickBox(child<QRadioButton>(d, "landscape"));
            clickButton(d, close);
        });
        // The stored settings ask for the default printer, which the false argument rules out, so
        // paper is enabled; OK gives pages 1, custom printer, paper 4, landscape and the unchanged
        // resolution 2.
        const std::optional<PatternSizeSettings> got = patternSize(nullptr, {0, 1, 3, 0, 2}, false);
        if (close == QDialogButtonBox::Cancel) {
            EXPECT_FALSE(got.has_value());
        } else {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, (PatternSizeSettings{1, 0, 4, 1, 2}));
        }
    }
}

} // namespace
} // namespace pigmenta::dialogs
