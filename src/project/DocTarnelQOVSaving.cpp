// Saving the project file.

#include "project/DocTarnelQOV.h"

bool CDocTarnelQOV::SaveProject(const CExtString& path)
{
    // The project file writer is not part of this library yet: nothing is
    // written, and the caller hears so.
    (void)path;
    return false;
}
