#pragma once
// "CONVERT.INI": the hand-over of start folders to the picture dialogs. Before
// each open or save dialog the program writes the folder it wants the dialog
// to start in (section "Settings", key "OpenDir" or "SaveDir"); the dialog
// layer reads it back.
//
// The file lives in the application folder, which may be read-only for an
// installed program: writing then fails quietly (false) and the caller goes
// on, since a missing hand-over only changes where a dialog starts.

#include <QString>

namespace pigmenta {

// Sets `key` in section "Settings" to `folder`, keeping every other line of
// the file as it was (the other key, other sections, comments, line ends).
// Written atomically. False when the file cannot be written or read back
// first, or when `folder` holds a line break (an INI value cannot).
bool writeConvertIni(const QString& appDir, const QString& key, const QString& folder);

// The value of `key` in section "Settings" (one pair of surrounding quotes
// removed), or an empty string when the file, section or key is missing.
QString readConvertIni(const QString& appDir, const QString& key);

} // namespace pigmenta
