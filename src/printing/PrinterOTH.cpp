/*
 * Opens files with their associated program, either directly or as a copy made first.
 */
#include "printing/PrinterOTH.h"

#include "core/Files.h"

namespace prn {

bool PrinterOTH::previewFile(const std::string& path) { return shellOpen(path); }

std::string PrinterOTH::previewFileCopy(const std::string& source, const std::string& target)
{
    // Target "out/" with source "a.pdf" gives a generated name in "out/" ending in ".pdf", so the
    // copy opens with the same program as the source.
    const std::string made = copyFileTo(source, resolveTarget(target) + core::ExtractFileExt(source));
    if (!made.empty())
        shellOpen(made);
    return made;
}

}  // namespace prn
