#pragma once
// An account of system 8 with sub-accounts of liabilities 14, 20 and 21 (rounding to 2
// digits, no interest table unless asked), its charges, the counters of the settlement
// writers, and recording doubles of the receipts and the reminder check.
#include <memory>
#include <string>
#include <vector>

#include "../../konta/LedgerDb.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/TKsiegowanie.h"
#include "data/ClientDataSet.h"

namespace ksiegowy {
class ListaNalCtrl;
}

struct Zapisane {
    std::vector<std::string> zdarzenia;  // "kontrola 8/120", "kwity 1,1"
    int wynikKwitow = 1;
    core::Currency winien;
    int rataOd = 0, rataDo = 0;
    bool naCzas = false;
    int liczbaKwitow = 0;
};

class KsiegowyDb : public LedgerDb {
protected:
    KsiegowyDb();
    ~KsiegowyDb() override;

    // A charge of the account: id, amount, due date, instalment, liability, status, VAT.
    void przypis(int id, const std::string& kwota, const std::string& dataWyk, int rata, int zobow,
                 const std::string& status = "N", const std::string& vat = "NULL");
    // Each insert into OB_KSIEG fails (the next `ile` ones; -1 every one).
    void psujInsert(int ile);
    static core::Currency zl(const char* t) { return core::Currency::parse(t); }
    // The list of dues of the account, filled for the payment.
    void lista(ksiegowy::ListaNalCtrl& listaNal, data::ClientDataSet& ds);
    // The next value a counter would give (given back at once).
    static int nastepny(const char* kod, int rok);

    konta::TKsiegowanie ksg;
    std::shared_ptr<Zapisane> zapis = std::make_shared<Zapisane>();
    std::vector<std::string> bledy;
};
