#pragma once
// MT940 of ".STA2" files: title in subfields 20 to 26 and name in 27 to 29 (ISO 8859-2),
// the address in 62, the account the payment went to in 61; entries give dates, mark and
// amount only. A file without ":25" is no error.
#include "ImportSTA.h"

namespace vxl {

class ImportSTA2 : public ImportSTA {
public:
    using ImportSTA::ImportSTA;

protected:
    void onEntry() override;
    std::string title() const override;
    std::string counterpartyName() const override;
    std::string counterpartyAddress() override;
    bool isTagLine() const override;
    bool requiresAccount() const override { return false; }
};

}  // namespace vxl
