// The application's dialogs: interface choice, general options, colour
// correction.
#include "app/dialogs/general_options_dialog.h"
#include "app/dialogs/interface_dialog.h"
#include "app/dialogs/spin_value_dialog.h"
#include "test_dialogs_driver.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace pigmenta::dialogs {
namespace {

using test::child;
using test::clickButton;
using test::onModal;

TEST(DialogsInterface, ReturnsTheChosenModeOrNothingOnCancel)
{
    struct Case {
        const char* click; // radio button to click first, or nullptr
        QDialogButtonBox::StandardButton close;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {nullptr, QDialogButtonBox::Ok, kGraphicalInterface}, // the default
        {"standard", QDialogButtonBox::Ok, kStandardInterface},
        {"graphical", QDialogButtonBox::Ok, kGraphicalInterface},
        {"standard", QDialogButtonBox::Cancel, std::nullopt},
    };
    for (const Case& c : cases) {
        onModal<InterfaceDialog>([&c](InterfaceDialog* d) {
            if (c.click) {
                test::clickBox(child<QRadioButton>(d, c.click));
            }
            clickButton(d, c.close);
        });
        EXPECT_EQ(chooseInterface(nullptr), c.expected) << (c.click ? c.click : "default");
    }
}

// Records what the application would have stored.
struct AppliedLog {
    std::vector<GeneralOptions> calls;
    ApplyOptions callback()
    {
        return [this](const GeneralOptions& o) { calls.push_back(o); };
    }
};

class DialogsGeneralOptions : public ::testing::Test {
protected:
    void open(const GeneralOptions& start)
    {
        dialog = std::make_unique<GeneralOptionsDialog>(start, log.callback());
        dialog->show();
    }
    void click(const char* name) { test::clickBox(child<QCheckBox>(dialog.get(), name)); }
    QPushButton* applyButton() { return dialog->findChild<QPushButton*>(QStringLiteral("apply")); }

    AppliedLog log;
    std::unique_ptr<GeneralOptionsDialog> dialog;
};

TEST_F(DialogsGeneralOptions, ApplyStoresTheBoxesAndDisablesItself)
{
    open({true, true, true, false});
    ASSERT_NE(applyButton(), nullptr);
    EXPECT_FALSE(applyButton()->isEnabled());

    click("animation");
    click("autosave");
    EXPECT_TRUE(applyButton()->isEnabled());
    EXPECT_TRUE(log.calls.empty()); // nothing reaches the application before Apply

    QTest::mouseClick(applyButton(), Qt::LeftButton);
    const GeneralOptions expected{false, true, true, true};
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0], expected);
    EXPECT_FALSE(applyButton()->isEnabled());

    // A box switched back and forth is still a change to apply.
    click("menu");
    click("menu");
    EXPECT_TRUE(applyButton()->isEnabled());
}

TEST_F(DialogsGeneralOptions, ClearingTheLastBarSwitchesTheOtherOnAtOnce)
{
    struct Case {
        GeneralOptions start;
        std::vector<const char*> clicks;
        GeneralOptions shown;                // the boxes afterwards
        std::vector<GeneralOptions> applied; // what the application got
    };
    const Case cases[] = {
        // Menu cleared with the toolbars off: toolbars on, in the application
        // too; the menu itself waits for Apply.
        {{true, true, false, false},
         {"menu"},
         {true, false, true, false},
         {{true, true, true, false}}},
        {{false, false, true, true},
         {"graph"},
         {false, true, false, true},
         {{false, true, true, true}}},
        // The application still shows the toolbars (their clearing was not
        // applied): the dialog switches the box back, the application needs
        // nothing.
        {{true, true, true, false}, {"graph", "menu"}, {true, false, true, false}, {}},
        // Either bar may go while the other stays.
        {{true, true, true, false}, {"menu"}, {true, false, true, false}, {}},
    };
    for (const Case& c : cases) {
        log.calls.clear();
        open(c.start);
        for (const char* name : c.clicks)
            click(name);
        EXPECT_EQ(dialog->values(), c.shown);
        EXPECT_EQ(log.calls, c.applied);
        EXPECT_TRUE(dialog->applyEnabled());
        dialog->reject(); // Cancel keeps what was forced, adds nothing
        EXPECT_EQ(log.calls, c.applied);
    }
}

TEST_F(DialogsGeneralOptions, OkAppliesPendingChangesOnlyAndCancelNothing)
{
    struct Case {
        std::vector<const char*> clicks;
        QDialogButtonBox::StandardButton close;
        size_t calls;
    };
    const Case cases[] = {
        {{}, QDialogButtonBox::Ok, 0},
        {{"autosave"}, QDialogButtonBox::Ok, 1},
        {{"autosave"}, QDialogButtonBox::Cancel, 0},
    };
    for (const Case& c : cases) {
        log.calls.clear();
        onModal<GeneralOptionsDialog>([&c](GeneralOptionsDialog* d) {
            for (const char* name : c.clicks)
                test::clickBox(child<QCheckBox>(d, name));
            clickButton(d, c.close);
        });
        generalOptions(nullptr, {true, true, true, false}, log.callback());
        ASSERT_EQ(log.calls.size(), c.calls);
        if (c.calls) {
            EXPECT_TRUE(log.calls[0].autosave);
        }
    }
    // Apply, then OK with nothing new: stored once.
    log.calls.clear();
    onModal<GeneralOptionsDialog>([](GeneralOptionsDialog* d) {
        test::clickBox(child<QCheckBox>(d, "animation"));
        if (auto* apply = d->findChild<QPushButton*>(QStringLiteral("apply")))
            QTest::mouseClick(apply, Qt::LeftButton);
        clickButton(d, QDialogButtonBox::Ok);
    });
    generalOptions(nullptr, {true, true, true, false}, log.callback());
    EXPECT_EQ(log.calls.size(), 1u);
}

TEST(DialogsSpinValue, ColorCorrectionAndReduceColorsKeepTheirRanges)
{
    using Dialog = std::optional<int> (*)(QWidget*, int);
    struct Case {
        Dialog open;
        int start;
        const char* typed; // nullptr: leave the field as it opened
        QDialogButtonBox::StandardButton close;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {colorCorrection, 100, "250", QDialogButtonBox::Ok, 250},
        {colorCorrection, 100, "0", QDialogButtonBox::Ok, 0},
        {colorCorrection, 100, "10000", QDialogButtonBox::Ok, 10000},
        {colorCorrection, 100, "250", QDialogButtonBox::Cancel, std::nullopt},
        {colorCorrection, 20000, nullptr, QDialogButtonBox::Ok, kBrightnessMax},
        {reduceColors, 32, nullptr, QDialogButtonBox::Ok, 32},
        {reduceColors, 32, "12", QDialogButtonBox::Ok, 12},
        // A third digit that would leave the range is refused as typed.
        {reduceColors, 32, "300", QDialogButtonBox::Ok, 30},
        {reduceColors, 1, nullptr, QDialogButtonBox::Ok, 2},
        {reduceColors, 999, nullptr, QDialogButtonBox::Ok, 256},
    };
    for (const Case& c : cases) {
        onModal<SpinValueDialog>([&c](SpinValueDialog* d) {
            if (c.typed) test::typeInto(d->spinBox(), QString::fromLatin1(c.typed));
            clickButton(d, c.close);
        });
        EXPECT_EQ(c.open(nullptr, c.start), c.expected)
            << c.start << " " << (c.typed ? c.typed : "-");
    }
}

// A value below the range, or an empty field, is refused on OK with the
// range named, and the dialog stays open for a correction.
TEST(DialogsSpinValue, OkRefusesAValueBelowTheRange)
{
    for (const char* typed : {"1", ""}) {
        SCOPED_TRACE(typed);
        QString refusal;
        onModal<SpinValueDialog>([&](SpinValueDialog* d) {
            test::typeInto(d->spinBox(), QString::fromLatin1(typed));
            if (!*typed) QTest::keyClick(d->spinBox(), Qt::Key_Delete); // clear the field
            onModal<QMessageBox>([&](QMessageBox* box) {
                refusal = box->text();
                box->accept();
            });
            clickButton(d, QDialogButtonBox::Ok);
            EXPECT_TRUE(d->isVisible());
            QWidget* focus = d->focusWidget();
            EXPECT_TRUE(focus == d->spinBox() || d->spinBox()->isAncestorOf(focus));
            test::typeInto(d->spinBox(), QStringLiteral("5"));
            clickButton(d, QDialogButtonBox::Ok);
        });
        EXPECT_EQ(reduceColors(nullptr, 32), 5);
        EXPECT_EQ(refusal, QStringLiteral("Please enter an integer between 2 and 256."));
    }
}

} // namespace
} // namespace pigmenta::dialogs
