// pigmenta-cli export PROJECT.mop [--pattern P.png] [--converted C.png]
// [--picture I.png]: the stages of a project as picture files.

#include "acquire/data_folders.h"
#include "acquire/image_file.h"
#include "acquire/system_path.h"
#include "cli/cli_host.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "doc/tessel20_doc.h"
#include "palette/archive.h"
#include "palette/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace pigmenta::cli {

namespace {

const char* const kUsage = "usage: pigmenta-cli export PROJECT.mop [--pattern P.png] "
                           "[--converted C.png] [--picture I.png]\n"
                           "  writes stages of a project as picture files; the format follows\n"
                           "  each name's extension. Either every file is written or none is.\n";

// The three stages a project can give, by option.
struct StageOption {
    const char* option;
    const char* what;
    // Pointer to the document's accessor for this stage, called on the opened document through .*
    // in runExport.
    const WA& (CTessel20Doc::*image)() const;
};
const StageOption kStages[] = {
    {"--pattern", "painting pattern", &CTessel20Doc::paintingPattern},
    {"--converted", "converted picture", &CTessel20Doc::convertedPicture},
    {"--picture", "picture", &CTessel20Doc::initialPicture}};

struct Target {
    const StageOption* stage;
    // Null until the project is open. format is filled from the file name's extension during the
    // check loop.
    const WA* image;
    QString path;
    QByteArray format;
};

// Every target goes to its temporary file first; only when all are written
// are they put in place, so a full disk halfway leaves no file changed.
int writeAll(const std::vector<Target>& targets)
{
    // If a write fails, the loop returns before any commit, so none of the files written so far is
    // put in place.
    std::vector<std::unique_ptr<AtomicFile>> files;
    for (const Target& t : targets) {
        files.push_back(std::make_unique<AtomicFile>(systemPath(t.path)));
        QString error;
        if (!writePicture(*t.image, *files.back(), t.format, &error)) return reportError(error);
    }
    for (const std::unique_ptr<AtomicFile>& file : files)
        file->commit();
    return 0;
}

} // namespace

int runExport(const QStringList& args)
{
    if (wantsHelp(args)) return printHelp(kUsage);
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<Target> targets;
    // After the project, the arguments come in option/name pairs, so i steps by two. For example,
    // "p.mop --pattern a.png --picture b.png" gives two targets. A repeated option adds another
    // target.
    for (int i = 1; i < args.size(); i += 2) {
        const QString& option = args[i];
        const auto known =
            std::find_if(std::begin(kStages), std::end(kStages),
                         [&](const StageOption& o) { return option == QLatin1String(o.option); });
        if (known == std::end(kStages))
            return reportUsage(QStringLiteral("unknown option %1").arg(option), kUsage);
        // A trailing option with no name is caught here, before args[i + 1] would be read.
        if (i + 1 >= args.size())
            return reportUsage(QStringLiteral("%1 needs a file name").arg(option), kUsage);
        targets.push_back({known, nullptr, args[i + 1], {}});
    }
    if (targets.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    MemorySettings settings;
    // No progress line is shown for export.
    CliHost host(false);
    try {
        CTessel20Doc doc(host, settings, DocPaths{shippedBrandFolder().toStdString()});
        std::string error;
        if (!doc.OnOpenDocument(systemPath(args[0]), &error)) {
            return reportError(openError(systemPath(args[0]), error));
        }
        // Check everything before writing anything.
        for (Target& t : targets) {
            // Calls the stage's accessor through the member pointer. The pointer it returns into
            // doc stays in use until writeAll is done, which happens inside doc's lifetime.
            t.image = &(doc.*(t.stage->image))();
            if (t.image->isNull())
                return reportError(
                    QStringLiteral("%1 has no %2").arg(args[0], QLatin1String(t.stage->what)));
            const std::optional<QByteArray> format = pictureFormatFor(t.path);
            // The format is checked for every target before writeAll, so an unknown extension on
            // the last name stops the command before any file is written.
            if (!format)
                return reportError(QStringLiteral("unknown picture format for %1").arg(t.path));
            t.format = *format;
        }
        return writeAll(targets);
    } catch (const std::exception& e) {
        return reportError(pathFromSystem(e.what()));
    }
}

} // namespace pigmenta::cli
