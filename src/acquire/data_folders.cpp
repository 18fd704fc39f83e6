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
    return QStringLiteral(PIGMENTA_INSTALL_DATADIR);
}

QString shippedBrandFolder()
{
    const QString folder = shippedDataFolder();
    const QString brands = folder + QStringLiteral("/brands");
    return QDir(brands).exists() ? brands : folder;
}

} // namespace pigmenta
