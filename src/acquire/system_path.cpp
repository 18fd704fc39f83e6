/*
 * Converts file names between the system's byte strings and QString without loss, and makes text
 * printable on a terminal. decodeOne checks one UTF-8 sequence. pathFromSystem maps each byte it
 * rejects to U+DC00 + byte, and systemPath maps those code units back to the same byte while
 * encoding everything else as UTF-8. terminalText uses the same check to escape control characters
 * and stray bytes as \xNN.
 */
#include "acquire/system_path.h"

#include <cstdio>

namespace pigmenta {

namespace {

// Bytes below 0x80 always decode as ASCII, so only 0x80 ... 0xFF are ever escaped, as U+DC80 ...
// U+DCFF.
constexpr char32_t kEscapeBase = 0xDC00; // U+DC80 ... U+DCFF carry bytes 0x80 ... 0xFF

// Length of the valid UTF-8 sequence at s[i] (1 ... 4) and its code point, or
// 0 when the bytes there are not valid UTF-8 (overlong forms, surrogates and
// values above U+10FFFF included).
int decodeOne(const std::string& s, size_t i, char32_t& cp)
{
    const auto b = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t lead = b(i);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    int n;
    char32_t min;
    // The lead byte's high bits give the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. A
    // continuation byte or 0xF8 and above as a lead is invalid.
    if ((lead & 0xE0) == 0xC0) {
        n = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the string is invalid.
    if (i + size_t(n) > s.size()) return 0;
    for (int k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // `min` rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void appendEscaped(std::string& out, uint8_t byte)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
}

} // namespace

QString pathFromSystem(const std::string& bytes)
{
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const int n = decodeOne(bytes, i, cp);
        if (n == 0) {
            // In "caf\xE9", the byte 0xE9 is followed by the end of the string, so it becomes
            // U+DCE9, and decoding resumes at the next byte.
            out.append(QChar(char16_t(kEscapeBase + uint8_t(bytes[i]))));
            ++i;
            continue;
        }
        const char32_t one[1] = {cp};
        // fromUcs4 turns a code point above U+FFFF into a surrogate pair.
        out.append(QString::fromUcs4(one, 1));
        i += size_t(n);
    }
    return out;
}

std::string systemPath(const QString& path)
{
    std::string out;
    out.reserve(size_t(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        // A proper surrogate pair becomes one code point encoded in 4 bytes.
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(u, path[i + 1].unicode()));
            ++i;
        } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            out += char(u - kEscapeBase);
        } else if (QChar::isSurrogate(u)) {
            // Any other lone surrogate cannot be encoded, so it is written as U+FFFD.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QStringList argumentsFromSystem(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(pathFromSystem(argv[i]));
    return args;
}

std::string terminalText(const std::string& utf8, bool keepLineBreaks)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        const int n = decodeOne(utf8, i, cp);
        // C0 controls, DEL and the C1 range U+0080 ... U+009F count as controls.
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
        if (n == 0 || (control && !(keepLineBreaks && cp == '\n'))) {
            // A C1 control is escaped byte by byte, like a stray byte.
            for (int k = 0; k < (n == 0 ? 1 : n); ++k)
                appendEscaped(out, uint8_t(utf8[i + k]));
            i += size_t(n == 0 ? 1 : n);
            continue;
        }
        out.append(utf8, i, size_t(n));
        i += size_t(n);
    }
    return out;
}

std::string terminalText(const QString& text, bool keepLineBreaks)
{
    // Going through systemPath means that escaped stray bytes print as \xNN again.
    return terminalText(systemPath(text), keepLineBreaks);
}

} // namespace pigmenta
