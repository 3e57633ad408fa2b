#pragma once
// MT940 of banks that give the information in plain lines (name first, then the title)
// and write balance dates with four-digit years; the ":61" line carries the value date only.
#include "ImportSTA.h"

namespace vxl {

class ImportSTAGetIn : public ImportSTA {
public:
    using ImportSTA::ImportSTA;

protected:
    void closeLine() override;
    void onAccount() override;
    void onOpeningBalance() override;
    void onEntry() override;
    void onClosingBalance() override;
    void onInfo() override;
    std::string title() const override;
    std::string counterpartyName() const override;
    bool isTagLine() const override;
    void collectText() override;

    core::TDateTime makeDate4(int year, int month, int day) const;

private:
    mutable std::string rest_;
};

}  // namespace vxl
