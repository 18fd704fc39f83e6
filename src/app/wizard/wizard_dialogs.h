#pragma once
// The wizard's windows: the start dialog, "Get Picture", the two picture
// steps ("Adjust Image", "Filter Image") and the "Painting pattern settings"
// sheet. They only show choices and report them; CWizard does the work. In
// the graphical interface their buttons are the skinned ones.

#include "doc/paintable_params.h"

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace pigmenta {

namespace dialogs {
class PaintableDialog;
class PatternSizeDialog;
class PatternTypeDialog;
struct PatternSizeSettings;
} // namespace dialogs

// The graphical interface's page background behind `window`.
void skinBackground(QWidget* window);
// A push button in the current interface's look, with an object name.
QPushButton* wizardButton(const QString& text, const QString& name, QWidget* parent);

class WizardStartDialog : public QDialog {
    Q_OBJECT
public:
    WizardStartDialog(bool hasLastProject, bool dontShowOnStart, QWidget* parent);
    QPushButton* lastProject;
    QPushButton* anotherProject;
    QPushButton* pictureFromDisk;
    QPushButton* acquirePicture;
    QCheckBox* dontShow;
    QPushButton* closeWizard;
};

class GetPictureDialog : public QDialog {
    Q_OBJECT
public:
    explicit GetPictureDialog(QWidget* parent);
    // The three device buttons are off while a device is busy.
    void setDevicesBusy(bool busy);
    QPushButton* scanner;
    QPushButton* camera;
    QPushButton* other;
    QPushButton* settings;
    QPushButton* cancel;
};

// A picture step: buttons that run commands on the picture, "&Next >" and
// "Close". `run` carries out a command; `enabled` answers whether it may run
// now (the buttons follow after each command).
class WizardStepDialog : public QDialog {
    Q_OBJECT
public:
    using Commands = std::vector<std::pair<QString, int>>; // button text, command id
    WizardStepDialog(const QString& title, const QString& intro, const Commands& commands,
                     std::function<void(int)> run, std::function<bool(int)> enabled,
                     QWidget* parent);
    void refresh();
    QPushButton* commandButton(int id) const;
    QPushButton* next;
    QPushButton* closeButton;

signals:
    void nextRequested();

private:
    std::vector<std::pair<QPushButton*, int>> mButtons;
    std::function<bool(int)> mEnabled;
};

// The pattern's colours, size, type and paintable options on four tabs. The pages take their
// values when left and on Finish.
class PatternSettingsSheet : public QDialog {
    Q_OBJECT
public:
    struct Values {
        int neededColors = 24;
        int method = 5; // 5 numbers, 2 patterns, 0 borders only
        bool hasPicture = true;
        PaintableParams paintable;
    };
    PatternSettingsSheet(const Values& values, const dialogs::PatternSizeSettings& size,
                         bool defaultPrinter, bool standardLayout, QWidget* parent);
    ~PatternSettingsSheet() override;
    // What the pages hold now (all pages taken).
    Values values() const;
    dialogs::PatternSizeSettings sizeSettings() const;
    QTabWidget* tabs() const { return mTabs; }
    QSpinBox* colorsSpin() const { return mColors; }
    dialogs::PatternTypeDialog* typePage() const { return mType; }
    dialogs::PaintableDialog* paintablePage() const { return mPaintable; }
    QPushButton* finish;
    QPushButton* closeButton;

private:
    void takePage(int index);

    QTabWidget* mTabs;
    QSpinBox* mColors;
    dialogs::PatternSizeDialog* mSize;
    dialogs::PatternTypeDialog* mType;
    dialogs::PaintableDialog* mPaintable;
    Values mValues;
    int mCurrent = 0;
};

} // namespace pigmenta
