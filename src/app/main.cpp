// pigmenta [PROJECT.mop]: the desktop program.
#include "app/pattern_app.h"
#include "palette/atomic_file.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    // A save interrupted by a signal leaves no temporary file behind.
    pigmenta::AtomicFile::removeTempFilesOnSignals();
    QApplication::setApplicationName(QStringLiteral("Pigmenta"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QApplication::setOrganizationName(QStringLiteral("Kestrun Imaging Pigmenta"));
    QApplication::setDesktopFileName(QStringLiteral("pigmenta"));

    pigmenta::CPatternApp app(pigmenta::defaultEnvironment());
    if (!app.start(QApplication::arguments())) return 1;
    const int rc = QApplication::exec();
    app.exit();
    return rc;
}
