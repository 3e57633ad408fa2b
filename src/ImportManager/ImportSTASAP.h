#pragma once
// MT940 of banks that write the counterparty and the title behind slash keywords
// (/OB/, /OB1/ ... /BO/, /REF/) in the ":86" information.
#include "ImportSTA.h"

namespace vxl {

class ImportSTASAP : public ImportSTA {
public:
    using ImportSTA::ImportSTA;

protected:
    void closeLine() override;
    void onAccount() override;
    std::string title() const override;
    std::string counterpartyName() const override;
    std::string counterpartyAccount() const override;
    virtual std::string keyValue(const std::string& keyword) const;
};

}  // namespace vxl
