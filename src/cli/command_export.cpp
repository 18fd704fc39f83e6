// pigmenta-cli export PROJECT.mop [--pattern P.png] [--converted C.png]
// [--picture I.png]: the stages of a project as picture files.

#include "acquire/image_file.h"
#include "acquire/data_folders.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "doc/tessel20_doc.h"

#include <QFileInfo>
#include <QImageWriter>

#include <cstdio>
#include <vector>

namespace pigmenta::cli {

namespace {

struct Target {
    const WA* image;
    QString path;
    const char* what;
};

int fail(const QString& message)
{
    std::fprintf(stderr, "pigmenta-cli: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int runExport(const QStringList& args)
{
    const char* usage = "usage: pigmenta-cli export PROJECT.mop [--pattern P.png] "
                        "[--converted C.png] [--picture I.png]\n";
    if (args.isEmpty() || args.size() % 2 == 0) {
        std::fputs(usage, stderr);
        return 2;
    }
    MemorySettings settings;
    CliHost host(false);
    try {
        CTessel20Doc doc(host, settings, DocPaths{shippedBrandFolder().toStdString()});
        std::string error;
        if (!doc.OnOpenDocument(args[0].toStdString(), &error)) {
            if (error.empty()) error = "not a project file (the extension must be .mop)";
            return fail(args[0] + QStringLiteral(": ") + QString::fromStdString(error));
        }
        std::vector<Target> targets;
        for (int i = 1; i + 1 < args.size(); i += 2) {
            const QString& option = args[i];
            if (option == QLatin1String("--pattern"))
                targets.push_back({&doc.paintingPattern(), args[i + 1], "painting pattern"});
            else if (option == QLatin1String("--converted"))
                targets.push_back({&doc.convertedPicture(), args[i + 1], "converted picture"});
            else if (option == QLatin1String("--picture"))
                targets.push_back({&doc.initialPicture(), args[i + 1], "picture"});
            else {
                std::fprintf(stderr, "pigmenta-cli: unknown option %s\n%s", qPrintable(option), usage);
                return 2;
            }
        }
        if (targets.empty()) {
            std::fputs(usage, stderr);
            return 2;
        }
        // Check everything before writing anything.
        for (const Target& t : targets) {
            if (t.image->isNull())
                return fail(QStringLiteral("%1 has no %2").arg(args[0], QLatin1String(t.what)));
            const QByteArray format = QFileInfo(t.path).suffix().toLower().toLatin1();
            if (!QImageWriter::supportedImageFormats().contains(format))
                return fail(QStringLiteral("unknown picture format for %1").arg(t.path));
        }
        for (const Target& t : targets) {
            QString saveError;
            if (!savePicture(*t.image, t.path, &saveError)) return fail(saveError);
        }
        return 0;
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace pigmenta::cli
