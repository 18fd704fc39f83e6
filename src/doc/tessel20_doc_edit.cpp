// Picture editing commands of the project document: each asks its host for
// the dialog values, computes a new picture and hands it to ApplyPictureEdit.

#include "doc/tessel20_doc.h"

namespace pigmenta {

bool CTessel20Doc::runEditCommand(int /*id*/)
{
    return false;
}

} // namespace pigmenta
