#pragma once
// The write of a method-2 settlement: principal rows for what the window booked on each
// chosen due (NA_NAL), the overpayment on the liability the operator chose, the entered
// interest split over the liabilities by the principal written, the entered costs; one
// payment number. After the commit: the numbers message, the receipts and the decision.
#include <map>
#include <memory>

#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalSumy.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/TKsiegowanie.h"

namespace data {
class DataSet;
}
namespace kalk {
class KalkKK;
}

namespace ksiegowy {

class RozNal2Commit : public KsgZapis, public RozNalSumy {
public:
    RozNal2Commit();
    ~RozNal2Commit() override;

    // The header's KWOTA and sub-account are the overpayment and its liability. 0 when
    // there is nothing to write; else what the receipts answered (1 when none).
    int commit(const konta::TKsiegowanie& ksg, data::DataSet& lista, kalk::KalkKK& kalkKK);
    Pokwitowania& pokwitowania() { return *pokw_; }
    core::Currency sumNal4Zobow() const;

private:
    bool validate();
    int ksiegujRate(data::DataSet& lista);
    void zapiszCzesc(int kontrKsg, int idZobow, int idKontaK, core::Currency kwota, char litera, core::TDateTime limit);
    void ksiegujNadpl();
    void ksiegujOds();
    void ksiegujKoszty(int idZobow);
    void send2Printer(core::TDateTime limit);
    int print();
    void message();
    void printPOR();

    konta::TKsiegowanie naglowek_;
    kalk::KalkKK* kalkKK_ = nullptr;
    std::unique_ptr<Pokwitowania> pokw_;
    std::unique_ptr<KontrolaUpomnien> kontrola_;
    std::map<int, core::Currency> nal4Zobow_;
    core::TDateTime minDataWyk_ = 0;
    int rataOd_ = 9999999;
    int rataDo_ = 1;
};

}  // namespace ksiegowy
