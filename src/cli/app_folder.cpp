/*
 * Picks the data folder: the executable's folder when it holds brands, otherwise the build-time
 * PIGMENTA_INSTALL_DATADIR; brandFolder adds "/brands".
 */
#include "cli/app_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace pigmenta::cli {

QString applicationFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (QDir(exeDir).exists(QStringLiteral("brands"))) return exeDir;
    return QStringLiteral(PIGMENTA_INSTALL_DATADIR);
}

QString brandFolder() { return applicationFolder() + QStringLiteral("/brands"); }

} // namespace pigmenta::cli
