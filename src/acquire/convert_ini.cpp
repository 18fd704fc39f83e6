/*
 * Reads and rewrites one key of the "Settings" section in an INI file of the application folder
 * while leaving every other line as it was. Both entry points find the file through iniPath, cut
 * it with splitLines into lines without their line ends, and look for the section with
 * findSection. writeConvertIni edits those lines with setValue and joins them again with the line
 * end the file already used. readConvertIni scans only as far as the next section header. Section
 * names and keys compare without regard to case.
 */
#include "acquire/convert_ini.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSaveFile>

namespace pigmenta {

namespace {

const QString kFileName = QStringLiteral("CONVERT.INI");
const QByteArray kSection = QByteArrayLiteral("Settings");

// The file as it is spelled on disk: the name is matched without regard to
// case, as on the file systems the hand-over comes from. Sorted, so the
// choice is the same everywhere.
QString iniPath(const QString& appDir)
{
    const QDir dir(appDir);
    const QStringList found =
        dir.entryList({kFileName}, QDir::Files | QDir::Hidden, QDir::Name);
    // With no match the plain name is used, so the first write creates CONVERT.INI in that folder.
    return dir.filePath(found.isEmpty() ? kFileName : found.first());
}

bool isSectionHeader(const QByteArray& trimmedLine) { return trimmedLine.startsWith('['); }

bool isSection(const QByteArray& trimmedLine, const QByteArray& name)
{
    if (!trimmedLine.startsWith('[')) return false;
    const qsizetype close = trimmedLine.indexOf(']');
    // The line starts with '[', so a found ']' is at index 1 or later; the text between the
    // brackets is trimmed, so "[ settings ]" matches too.
    return close > 0 && trimmedLine.mid(1, close - 1).trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line (trimmed), or empty when the line has none.
QByteArray keyOf(const QByteArray& trimmedLine)
{
    const qsizetype eq = trimmedLine.indexOf('=');
    // eq <= 0 also rejects a line that starts with '=', whose key would be empty.
    return eq <= 0 ? QByteArray() : trimmedLine.left(eq).trimmed();
}

bool sameKey(const QByteArray& a, const QByteArray& b)
{
    // An empty key never matches, so blank lines, comments and lines without '=' are never taken
    // for the wanted key.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

struct IniText {
    QList<QByteArray> lines; // without their line ends
    QByteArray eol = "\n";
    bool endsWithEol = true;
};

IniText splitLines(const QByteArray& content)
{
    IniText text;
    // A single CRLF anywhere makes the rewritten file use CRLF on every line; an empty file keeps
    // "\n" and endsWithEol true.
    if (content.contains("\r\n")) text.eol = "\r\n";
    if (content.isEmpty()) return text;
    text.endsWithEol = content.endsWith('\n');
    text.lines = content.split('\n');
    // Splitting "a\nb\n" gives "a", "b", "": the last empty piece only stands for the final line
    // end, which endsWithEol restores on write.
    if (text.endsWithEol) text.lines.removeLast();
    for (QByteArray& line : text.lines)
        if (line.endsWith('\r')) line.chop(1);
    return text;
}

// Index of the "[Settings]" line, or -1.
qsizetype findSection(const QList<QByteArray>& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isSection(lines[i].trimmed(), kSection)) return i;
    return -1;
}

void setValue(IniText& text, const QByteArray& key, const QByteArray& value)
{
    const QByteArray entry = key + '=' + value;
    const qsizetype section = findSection(text.lines);
    if (section < 0) {
        // A blank line separates the new section from non-blank content before it; an empty file
        // gets the section as its first line.
        if (!text.lines.isEmpty() && !text.lines.last().trimmed().isEmpty()) text.lines.append(QByteArray());
        text.lines.append('[' + kSection + ']');
        text.lines.append(entry);
        return;
    }
    // Trailing blank lines stay below the new entry: for [Settings], OpenDir=a, a blank line,
    // [Other], insertAt ends at 2, between OpenDir and the blank.
    qsizetype insertAt = section + 1; // after the section's last non-blank line
    for (qsizetype i = section + 1; i < text.lines.size(); ++i) {
        const QByteArray line = text.lines[i].trimmed();
        if (isSectionHeader(line)) break;
        if (sameKey(keyOf(line), key)) {
            // Only the first matching key is replaced; later duplicates in the section are left as
            // they were.
            text.lines[i] = entry;
            return;
        }
        if (!line.isEmpty()) insertAt = i + 1;
    }
    text.lines.insert(insertAt, entry);
}

} // namespace

bool writeConvertIni(const QString& appDir, const QString& key, const QString& folder)
{
    if (appDir.isEmpty() || key.isEmpty()) return false;
    if (folder.contains(QLatin1Char('\n')) || folder.contains(QLatin1Char('\r'))) return false;
    const QString path = iniPath(appDir);

    QByteArray content;
    QFile existing(path);
    if (existing.exists()) {
        // Rewriting a file we could not read would lose its other content.
        if (!existing.open(QIODevice::ReadOnly)) return false;
        content = existing.readAll();
        existing.close();
    }
    IniText text = splitLines(content);
    setValue(text, key.toUtf8(), folder.toUtf8());

    QByteArray out;
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        out += text.lines[i];
        // The last line gets a line end only when the file had one, so a file without a final
        // newline keeps that form.
        if (i + 1 < text.lines.size() || text.endsWithEol) out += text.eol;
    }
    QSaveFile file(path);
    // QSaveFile writes beside the file and replaces it only on commit; a short write is cancelled,
    // leaving the old file in place.
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString readConvertIni(const QString& appDir, const QString& key)
{
    if (appDir.isEmpty() || key.isEmpty()) return {};
    QFile file(iniPath(appDir));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const IniText text = splitLines(file.readAll());
    const QByteArray wanted = key.toUtf8();
    const qsizetype section = findSection(text.lines);
    if (section < 0) return {};
    for (qsizetype i = section + 1; i < text.lines.size(); ++i) {
        const QByteArray line = text.lines[i].trimmed();
        if (isSectionHeader(line)) break;
        if (!sameKey(keyOf(line), wanted)) continue;
        // The value is everything after the first '=', trimmed: OpenDir = "C:/x" gives C:/x once
        // the one pair of quotes is removed.
        QByteArray value = line.mid(line.indexOf('=') + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return {};
}

} // namespace pigmenta
