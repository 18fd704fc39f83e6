#pragma once
// File names as the system's bytes. Linux names are byte strings, not text:
// "caf\xE9.png" is a valid name that is not UTF-8. QString would replace the
// stray byte and name a different file, so names from the command line are
// decoded losslessly here (each byte that is not part of valid UTF-8 becomes
// the lone surrogate U+DC80 + byte) and encoded back to the same bytes just
// before the system call. Valid UTF-8 names decode to their ordinary text.

#include <QString>
#include <QStringList>

#include <string>

namespace pigmenta {

QString pathFromSystem(const std::string& bytes);
std::string systemPath(const QString& path);

// argv without the program name, each decoded as above.
QStringList argumentsFromSystem(int argc, char** argv);

// Text that is safe to print on a terminal: control characters (an escape
// sequence in a brand name, a line feed in a file name) and bytes that are not
// UTF-8 appear as \xNN; line breaks of multi-line messages stay when
// `keepLineBreaks`.
std::string terminalText(const std::string& utf8, bool keepLineBreaks = true);
std::string terminalText(const QString& text, bool keepLineBreaks = true);

} // namespace pigmenta
