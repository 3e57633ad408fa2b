#pragma once
// MT940 of a bank that writes the counterparty's name in subfields 27 to 29 and the title
// and name in ISO 8859-2.
#include "ImportSTA.h"

namespace vxl {

class ImportSTAPKO : public ImportSTA {
public:
    using ImportSTA::ImportSTA;

protected:
    std::string title() const override;
    std::string counterpartyName() const override;
};

}  // namespace vxl
