#pragma once
// Where the shipped data lies, for every program of the project: the folder
// of the executable when it holds a brands/ folder or *.dat brand files (a
// build folder or a portable install), otherwise the installed data folder:
// share/pigmenta relative to the executable's bin folder, so a moved install
// keeps working, then the folder configured at build time.

#include <QString>

namespace pigmenta {

// The executable's folder holds the shipped data (build or portable install).
bool isPortableFolder(const QString& folder);
// The folder holding the shipped data.
QString shippedDataFolder();
// Its brands/ subfolder when there is one, else the folder itself.
QString shippedBrandFolder();

} // namespace pigmenta
