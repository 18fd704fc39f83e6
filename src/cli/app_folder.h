#pragma once
// Where the shipped data lies: the folder of the executable when it holds a
// brands/ folder (a build folder or a portable install), otherwise the
// installed data folder.

#include <QString>

namespace pigmenta::cli {

QString applicationFolder();
QString brandFolder();

} // namespace pigmenta::cli
