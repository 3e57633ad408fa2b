#pragma once
// Writes what the method-1 window has distributed: a row per part of every chosen due that
// receives principal, the overpayment, the interest spread over the liabilities paid, the
// costs; one payment number; then the numbers message, receipts and the decision.
#include <map>
#include <memory>

#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalSumy.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "konta/TKsiegowanie.h"

namespace data {
class DataSet;
}

namespace ksiegowy {

class RozNalCommit : public KsgZapis, public RozNalSumy {
public:
    RozNalCommit();
    ~RozNalCommit() override;

    // 0 when validation stops it (nothing written, no counter touched); otherwise 1, or the
    // receipt window's result when that is not cancel. A failure before the commit rolls
    // back, gives the reserved values back and raises.
    int commit(const konta::TKsiegowanie& naglowek, data::DataSet& tabela, kalk::KalkKK& kalk);

    Pokwitowania& pokwitowania() { return *pokw_; }
    const std::map<int, core::Currency>& sumyZobow() const { return sumy_; }

private:
    int ksiegujRate(data::DataSet& tabela);
    void ksiegujNadpl();
    void ksiegujOds();
    void ksiegujKoszty(int idZobow);
    void checkUp();
    void send2Printer(core::TDateTime dataGraniczna);
    int print();
    void message();
    void printPOR();
    core::Currency sumNal4Zobow() const;

    konta::TKsiegowanie naglowek_;
    kalk::KalkKK* kalk_ = nullptr;
    std::map<int, core::Currency> sumy_;
    core::TDateTime minData_ = 0;
    int rataOd_ = 9999999, rataDo_ = 1;
    std::unique_ptr<Pokwitowania> pokw_;
};

}  // namespace ksiegowy
