#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/OdpUmNalCommit.h"

#include "Obligon/KALK/KalkKK.h"
#include "core/Exception.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DBCounter.h"
#include "manager/config/VKException.h"

namespace ksiegowy {

namespace {
const char* const odpUmNalZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ODPUMNAL\\OdpUmNalCommit";
}

OdpUmNalCommit::OdpUmNalCommit() = default;
OdpUmNalCommit::~OdpUmNalCommit() = default;

bool OdpUmNalCommit::commit(const konta::TKsiegowanie& ksg, data::DataSet& lista, kalk::KalkKK& kalkKK) {
    naglowek_ = ksg;
    kalkKK_ = &kalkKK;
    const data::Bookmark poz = lista.GetBookmark();
    lista.DisableControls();
    try {
        // Posting ids only: a write-off carries no payment number.
        licznikId_->setCode(1, mng::SysID(naglowek_.getIdKW().getId1()), "OBIDKS");
        rozpocznij();
        prepareSP();
        for (lista.First(); !lista.Eof(); lista.Next()) ksiegujRate(lista);
        sprawdzNaleznosci(naglowek_);
        zatwierdz();
    } catch (const NaleznosciZmienione& e) {
        wycofaj(lista, poz);
        zglosZmienione(e);
        return false;
    } catch (const core::Exception&) {
        wycofaj(lista, poz);
        mng::rethrowAsDefault(odpUmNalZrodlo,
                              "bool  OdpUmNalCommit::commit(const konta::TKsiegowanie& _Ksg,                   "
                              "                      TDataSet * _WplCD , const kalk::KalkKK& _KalkKK )",
                              115);
    }
    if (poz.valid()) lista.GotoBookmark(poz);
    lista.EnableControls();
    return true;
}

void OdpUmNalCommit::prepareSP() {
    mng::guardAsDefault(odpUmNalZrodlo, "OdpUmNalCommit::prepareSP", "void  OdpUmNalCommit::prepareSP(void)", 209, [&] {
        szablon(naglowek_, true);
        par("TYP").SetAsString(std::string(1, naglowek_.getTyp()));
        par("RATA").SetAsInteger(0);
        parNull("RATA");
        if (naglowek_.GetRodzajPO() >= 1)
            par("RODZAJ_PO").SetAsInteger(naglowek_.GetRodzajPO());
        par("NUMER_WPL").SetAsInteger(0);
        parNull("NUMER_WPL");
    });
}

void OdpUmNalCommit::ksiegujRate(data::DataSet& w) {
    mng::guardAsDefault(odpUmNalZrodlo, "OdpUmNalCommit::ksiegujRate", "void  OdpUmNalCommit::ksiegujRate(TDataSet * _WplCD)",
                        291, [&] {
                            if (w.FieldByName("WYBOR").AsString() != "T") return;
                            ksiegujCzesciRaty(w, *kalkKK_, naglowek_.GetDataWyk() == 0);
                        });
}

}  // namespace ksiegowy
