#include "acquire/data_folders.h"

#include <QCoreApplication>
#include <QDir>

namespace pigmenta {

bool isPortableFolder(const QString& folder)
{
    const QDir d(folder);
    if (d.exists(QStringLiteral("brands"))) return true;
    return !d.entryList({QStringLiteral("*.dat"), QStringLiteral("*.DAT")}, QDir::Files).isEmpty();
}

QString shippedDataFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (isPortableFolder(exeDir)) return exeDir;
    // An installed tree: share/pigmenta beside the bin folder, wherever the
    // tree was put; the configured folder when the programs were moved alone.
    const QString relative =
        QDir::cleanPath(exeDir + QStringLiteral("/" PIGMENTA_DATADIR_FROM_BINDIR));
    if (QDir(relative).exists()) return relative;
    return QStringLiteral(PIGMENTA_INSTALL_DATADIR);
}

QString shippedBrandFolder()
{
    const QString folder = shippedDataFolder();
    const QString brands = folder + QStringLiteral("/brands");
    return QDir(brands).exists() ? brands : folder;
}

} // namespace pigmenta
