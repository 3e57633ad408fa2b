#pragma once
// Liabilities-ledger markers in a payment title: a transfer form "NR<number>VK" or an
// e-transfer "N<8 digits>S". A line whose title carries one goes to system 8.
#include <string>

namespace konta {
class TKsiegowanie;
}

namespace vxl {

class Przelew;
class PrzelewDet;

// Marks the working line and split for a system: the split is assigned, the line decreed.
void markLine(Przelew& line, PrzelewDet& det, int idSystemu);

class Ob2Vxl {
public:
    void check(Przelew& line, PrzelewDet& det);
    // The number found (0 for none); a found number is kept.
    int findNrVk(const std::string& title);
    int findNS(const std::string& title);
    int getId() const { return id_; }

    // The line booked against the transfer form of that number in "Ksiegowanie Przelewu",
    // with the posting the booking manager prepared (full edition: KsiegManager); true
    // when a payment was written.
    bool bookTransferForm(int nrPrzelewu, const Przelew& line, konta::TKsiegowanie& ksg);
    // The line booked against the e-transfer of that number in "Księgowanie E-Płatności",
    // account by account (full edition: KsiegManager); true when an account was booked.
    bool bookETransfer(int nrPrzelewu, const Przelew& line, konta::TKsiegowanie& ksg);

private:
    int id_ = 0;
};

}  // namespace vxl
