#pragma once
// One run of the desktop program over a temporary folder: its settings file,
// application folder and the shipped brands; messages are collected instead
// of shown. Settings written before start() are what the program reads.

#include "app/main_frame.h"
#include "app/pattern_app.h"
#include "temp_dir.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pigmenta::test {

inline QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Lets the event loop run until `done` holds (true) or a generous bound
// passes (false); the bound only keeps a broken build from hanging.
inline bool waitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 3000 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

class ProgramRun {
public:
    // `interfaceChoice`: the answer to the first-start question (none: the
    // question is declined).
    explicit ProgramRun(const TempDir& dir, std::optional<int> interfaceChoice = 0,
                        bool wizardOnStart = false, bool splash = false)
        : mDir(dir)
    {
        AppEnvironment env;
        env.settingsFile = QString::fromStdString(dir.file("settings.ini"));
        env.appDir = QString::fromStdString(dir.path());
        env.brandDir = QStringLiteral(PIGMENTA_BRANDS_DIR);
        env.splash = splash;
        env.wizardOnStart = wizardOnStart;
        env.clock = [this] { return now; };
        app = std::make_unique<CPatternApp>(env);
        app->interfaceChooser = [this, interfaceChoice] {
            ++interfaceAsked;
            return interfaceChoice;
        };
        app->messageHook = [this](const QString& text, unsigned) {
            messages.push_back(text);
            return answer;
        };
    }
    ~ProgramRun()
    {
        if (started) app->exit();
    }
    // A value in the settings file before the program starts.
    void preset(const QString& key, const QVariant& value)
    {
        QSettings ini(QString::fromStdString(mDir.file("settings.ini")), QSettings::IniFormat);
        ini.setValue(key, value);
    }
    bool start(QStringList extra = {})
    {
        started = app->start(QStringList{QStringLiteral("pigmenta")} + extra);
        return started;
    }
    CMainFrame& frame() { return *app->frame(); }
    CTessel20Doc& doc() { return *app->document(); }

    std::unique_ptr<CPatternApp> app;
    std::vector<QString> messages;
    int answer = 6;       // Yes
    qint64 now = 1000000; // the autosave clock, in milliseconds
    int interfaceAsked = 0;
    bool started = false;

private:
    const TempDir& mDir;
};

} // namespace pigmenta::test
