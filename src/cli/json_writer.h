#pragma once
// A small streaming JSON writer for the command line's reports. Texts from
// project and brand files are single-byte (Latin-1) and are written as UTF-8.

#include <string>

namespace pigmenta::cli {

class JsonWriter {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The key of the next value inside an object.
    void key(const std::string& k);
    void value(const std::string& s);
    void value(const char* s) { value(std::string(s)); }
    void value(long long n);
    void value(int n) { value(static_cast<long long>(n)); }
    void value(bool b);
    // Written with `decimals` places after the point (locale independent).
    void value(double d, int decimals);
    void null();

    const std::string& text() const { return mOut; }

private:
    void open(char c);
    void close(char c);
    void separate();
    void quoted(const std::string& s);

    std::string mOut;
    bool mFirst = true;      // no element yet in the current container
    bool mAfterKey = false;  // a key was written; its value follows
    int mDepth = 0;
};

} // namespace pigmenta::cli
