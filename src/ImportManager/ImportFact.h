#pragma once
// Choice of reader by the text in the upper-cased path and section WYCIAGI of the program
// INI file. The readers are process-wide single instances (one set per edition), made on
// the first call and kept until the program ends.
#include <string>

#include "IImport.h"

namespace vxl {

class ImportFact {
public:
    explicit ImportFact(bool reducedEdition = false);
    // The reader for the path, or nullptr; the factory keeps it.
    IImport* create(const std::string& path);

private:
    bool reduced_;
    ImportIni ini_;
};

}  // namespace vxl
