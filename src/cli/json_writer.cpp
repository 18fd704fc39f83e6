/*
 * Builds JSON text in memory in mOut. Every key, value and container start first calls separate(),
 * which adds the comma, the line break and two spaces per nesting level. key() sets mAfterKey so
 * that its value stays on the same line. The caller must balance begin and end calls and follow
 * each key with exactly one value.
 */
#include "cli/json_writer.h"

#include <cmath>
#include <cstdio>

#include <cstdio>

namespace pigmenta::cli {

void JsonWriter::separate()
{
    // A value after a key goes right after ": " with no comma or line break.
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    if (!mFirst) mOut += ',';
    if (mDepth > 0) {
        mOut += '\n';
        // Depth 2 indents by 4 spaces.
        mOut.append(size_t(mDepth) * 2, ' ');
    }
    mFirst = false;
}

void JsonWriter::open(char c)
{
    separate();
    mOut += c;
    ++mDepth;
    mFirst = true;
}

void JsonWriter::close(char c)
{
    --mDepth;
    // An empty container closes right after its opener, giving "{}" on one line.
    if (!mFirst) {
        mOut += '\n';
        mOut.append(size_t(mDepth) * 2, ' ');
    }
    mOut += c;
    mFirst = false;
    // Closing the outermost container ends the text with a newline.
    if (mDepth == 0) mOut += '\n';
}

void JsonWriter::key(const std::string& k)
{
    separate();
    quoted(k);
    mOut += ": ";
    mAfterKey = true;
}

void JsonWriter::value(const std::string& s)
{
    separate();
    quoted(s);
}

void JsonWriter::value(long long n)
{
    separate();
    mOut += std::to_string(n);
}

void JsonWriter::value(double d, int decimals)
{
    separate();
    char text[64];
    // JSON has no NaN or infinity, so these are written as 0; value(1.5, 2) gives "1.50".
    std::snprintf(text, sizeof text, "%.*f", decimals, std::isfinite(d) ? d : 0.0);
    // The program runs in the user's locale; JSON wants a point.
    for (char* c = text; *c; ++c)
        if (*c == ',') *c = '.';
    mOut += text;
}

void JsonWriter::value(bool b)
{
    separate();
    mOut += b ? "true" : "false";
}

void JsonWriter::null()
{
    separate();
    mOut += "null";
}

void JsonWriter::quoted(const std::string& s)
{
    mOut += '"';
    // Unsigned bytes, so bytes of 0x80 and above compare correctly.
    for (const unsigned char ch : s) {
        switch (ch) {
        case '"': mOut += "\\\""; break;
        case '\\': mOut += "\\\\"; break;
        case '\n': mOut += "\\n"; break;
        case '\r': mOut += "\\r"; break;
        case '\t': mOut += "\\t"; break;
        default:
            if (ch < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                mOut += buf;
            } else if (ch < 0x80) {
                mOut += char(ch);
            } else { // Latin-1 to UTF-8
                // 0xE9 becomes the two bytes 0xC3 0xA9.
                mOut += char(0xc0 | (ch >> 6));
                mOut += char(0x80 | (ch & 0x3f));
            }
        }
    }
    mOut += '"';
}

} // namespace pigmenta::cli
