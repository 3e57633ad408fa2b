#include "ImportFact.h"

#include <memory>
#include <vector>

#include "ImportCVS.h"
#include "ImportPLI.h"
#include "ImportPLIcitibank.h"
#include "ImportSTA.h"
#include "ImportSTA2.h"
#include "ImportSTAGetIn.h"
#include "ImportSTAMBR.h"
#include "ImportSTAPKO.h"
#include "ImportSTASAP.h"
#include "ImportTXT.h"
#include "ImportUNL.h"
#include "ImportWYC.h"
#include "core/Text.h"

namespace vxl {

namespace {

struct Readers {
    explicit Readers(bool reduced) {
        sta = add<ImportSTA>(reduced);
        sta2 = add<ImportSTA2>(reduced);
        sap = add<ImportSTASAP>(reduced);
        getIn = add<ImportSTAGetIn>(reduced);
        pko = add<ImportSTAPKO>(reduced);
        if (reduced) mbr = add<ImportSTAMBR>(reduced);
        pli = add<ImportPLI>(reduced);
        unl = add<ImportUNL>(reduced);
        pli0 = add<ImportPLI0>(reduced);
        citi = add<ImportPLIcitibank>(reduced);
        cvs = add<ImportCVS>(reduced);
        wyc = add<ImportWYC>(reduced);
        txt = add<ImportTXT>(reduced);
    }
    ~Readers() {
        while (!all.empty()) all.pop_back();  // in the reverse order of making
    }
    template <class R>
    IImport* add(bool reduced) {
        all.push_back(std::make_unique<R>(reduced));
        return all.back().get();
    }
    std::vector<std::unique_ptr<IImport>> all;
    IImport *sta = nullptr, *sta2 = nullptr, *sap = nullptr, *getIn = nullptr, *pko = nullptr, *mbr = nullptr,
            *pli = nullptr, *unl = nullptr, *pli0 = nullptr, *citi = nullptr, *cvs = nullptr, *wyc = nullptr,
            *txt = nullptr;
};

Readers& readers(bool reduced) {
    if (reduced) {
        static Readers r(true);
        return r;
    }
    static Readers r(false);
    return r;
}

}  // namespace

ImportFact::ImportFact(bool reducedEdition) : reduced_(reducedEdition) {}

IImport* ImportFact::create(const std::string& path) {
    Readers& r = readers(reduced_);
    const int sta = ini_.readInteger("WYCIAGI", "STA", 0);
    const int wyc = ini_.readInteger("WYCIAGI", "WYC", 0);
    const int cvs = ini_.readInteger("WYCIAGI", "CVS", 0);
    const int pli = ini_.readInteger("WYCIAGI", "PLI", 0);
    const int txt = ini_.readInteger("WYCIAGI", "TXT", 0);
    const int unl = ini_.readInteger("WYCIAGI", "UNL", 0);
    const std::string p = core::AnsiUpperCase(path);
    auto has = [&p](const char* t) { return p.find(t) != std::string::npos; };
    if (has(".STA2")) return r.sta2;
    if (has(".STA")) {
        switch (sta) {
        case 0: return r.sta;
        case 1: return r.sap;
        case 2: return r.getIn;
        case 3: return r.pko;
        case 4: return r.mbr;  // none in the full edition
        default: return nullptr;
        }
    }
    if (has(".PLI")) {
        switch (pli) {
        case 0: return r.pli;
        case 1: return r.citi;
        case 2: return r.pli0;
        default: return nullptr;
        }
    }
    if (has(".CSV")) return cvs == 0 ? r.cvs : nullptr;
    if (has(".WYC")) return wyc == 0 ? r.wyc : nullptr;
    if (has(".TXT")) return txt == 0 ? r.txt : nullptr;
    if (has(".UNL")) return unl == 0 ? r.unl : nullptr;
    return nullptr;
}

}  // namespace vxl
