#pragma once
// The scanner library's "test" backend as the only backend of the process,
// configured by the test; the process's temporary folder points into the
// test's own folder while it lives, so that leftover scan files show.

#include "temp_dir.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <fstream>
#include <string>

namespace pigmenta::test {

// `conf` is the backend's test.conf; without the backend no device exists.
class SaneTestBackend {
public:
    // The folder is the process's scanner configuration (set once by the
    // test main: the library reads its folder once per process). No library
    // user may be alive while a backend is set up or taken down.
    explicit SaneTestBackend(const std::string& conf, bool withBackend = true)
        : mConfig(qgetenv("SANE_CONFIG_DIR").toStdString())
    {
        std::ofstream(mConfig + "/dll.conf") << (withBackend ? "test\n" : "");
        // Every key the tests use, at its default first: the backend stays
        // loaded for the run and keeps values a file leaves out.
        std::ofstream(mConfig + "/test.conf")
            << "number_of_devices 1\nmode Color\ndepth 8\nresolution 75.0\nhand-scanner false\n"
               "three-pass false\nthree-pass-order RGB\ntest-picture \"Color pattern\"\n"
               "read-limit false\nread-limit-size 1\nread-delay false\nread-delay-duration 1000\n"
               "read-status-code Default\nppl-loss 0\n"
            << conf;
        mOldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(mTemp.path()));
    }
    ~SaneTestBackend()
    {
        std::ofstream(mConfig + "/dll.conf") << "";
        if (mOldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", mOldTmp);
    }
    // Files the scans left in the temporary folder.
    QStringList leftovers() const
    {
        return QDir(QString::fromStdString(mTemp.path())).entryList(QDir::Files);
    }
    // The picture the command-line scanner reads from `device` with the same
    // configuration.
    QImage reference(const QString& device, const QStringList& options = {}) const
    {
        QProcess p;
        p.start(QStringLiteral("scanimage"),
                QStringList{QStringLiteral("-d"), device, QStringLiteral("--format=pnm")} +
                    options);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return QImage();
        return QImage::fromData(p.readAllStandardOutput());
    }

private:
    std::string mConfig;
    TempDir mTemp;
    QByteArray mOldTmp;
};

} // namespace pigmenta::test
