#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzIns.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Convert.h"
#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DBCounter.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "payments/Przelew.h"

namespace ksiegowy {

namespace {

const char* const makePrzInsZrodlo = "Obligon\\KSIEGOWY\\MAKE_PRZ\\MakePrzIns";

const char* const makePrzInsSqlPrz =
    "insert into OB_PRZELEWY (ID_PRZELEWY, RAZEM, KOSZTY, ODSETKI, NALEZNOSC, TYTULEM, NAZWADL, NRKONTADL, "
    "BANKDL, NAZWAWI, NRKONTAWI, BANKWI, DATAPRZ) values (:ID_PRZELEWY, :RAZEM, :KOSZTY, :ODSETKI, :NALEZNOSC, "
    ":TYTULEM, :NAZWADL, :NRKONTADL, :BANKDL, :NAZWAWI, :NRKONTAWI, :BANKWI, :DATAPRZ)";

const char* const makePrzInsSqlDet =
    "insert into OB_PRZELEWYDET (ID_PRZELEWYDET, ID_PRZELEWY, ID_SYSTEMU, ID_KSG, ROK, KWOTAOCZ, KWOTA_VAT, "
    "STAWKA_VAT) values (:ID_PRZELEWYDET, :ID_PRZELEWY, :ID_SYSTEMU, :ID_KSG, :ROK, :KWOTAOCZ, :KWOTA_VAT, "
    ":STAWKA_VAT)";

constexpr int makePrzInsNazwa = 99;

}  // namespace

MakePrzIns::MakePrzIns() = default;

MakePrzIns::~MakePrzIns() {
    przQ_.reset();
    detQ_.reset();
    if (transakcja_ && transakcja_->isActive()) {
        try {
            transakcja_->rollback();
        } catch (...) {
        }
    }
}

std::vector<core::Currency> MakePrzIns::rozloz(core::Currency nalr, const std::vector<core::Currency>& wlasne) {
    const core::Currency krok = core::Currency::fromRaw(100);
    std::vector<core::Currency> u(wlasne.size());
    core::Currency reszta = nalr;
    while (reszta >= krok) {
        // Parts that can take more, and how many whole rounds of 0.01 all of them take.
        std::int64_t rundy = -1;
        std::int64_t ile = 0;
        for (std::size_t i = 0; i < u.size(); ++i) {
            const core::Currency wolne = wlasne[i] - u[i];
            if (wolne.raw() <= 0) continue;
            ++ile;
            const std::int64_t r = wolne.raw() / krok.raw();
            rundy = rundy < 0 ? r : std::min(rundy, r);
        }
        if (ile == 0) break;
        rundy = std::min(rundy, reszta.raw() / (krok.raw() * ile));
        if (rundy > 0) {
            for (std::size_t i = 0; i < u.size(); ++i)
                if ((wlasne[i] - u[i]).raw() > 0) u[i] = u[i] + core::Currency::fromRaw(rundy * krok.raw());
            reszta = reszta - core::Currency::fromRaw(rundy * krok.raw() * ile);
            continue;
        }
        // One round in order: each part that can take more gets 0.01, or what it still takes.
        for (std::size_t i = 0; i < u.size() && reszta >= krok; ++i) {
            const core::Currency wolne = wlasne[i] - u[i];
            if (wolne.raw() <= 0) continue;
            const core::Currency d = std::min(krok, wolne);
            u[i] = u[i] + d;
            reszta = reszta - d;
        }
    }
    return u;
}

std::vector<core::Currency> MakePrzIns::kwotyCzesci(data::DataSet&, const std::vector<core::Currency>& wlasne) {
    return wlasne;
}

std::vector<core::Currency> MakePrzRozIns::kwotyCzesci(data::DataSet& w, const std::vector<core::Currency>& wlasne) {
    const core::Currency nalr = w.FieldByName("NALR").AsCurrency();
    if (w.FieldByName("KWOTA").AsCurrency() == nalr) return wlasne;
    return rozloz(nalr, wlasne);
}

void MakePrzIns::insert(data::DataSet& tabela, const przelewy::TPrzelew& przelew, kalk::KalkKK& kalk,
                        const konta::TKsiegowanie& ksg) {
    ids_.clear();
    try {
        transakcja_ = std::make_unique<mng::TransactionDB>();
        transakcja_->startTransaction();
        licznik_ = std::make_unique<hvtools::DBCounter>();
        licznik_->setRethrow(1);
        licznik_->setCode(1, mng::SysID(8), "OBPRZD");
        insertPrz(przelew);
        insertPrzDet(tabela, kalk, ksg);
        transakcja_->commit();
    } catch (const std::exception& e) {
        const std::string przyczyna = e.what();
        przQ_.reset();
        detQ_.reset();
        try {
            if (transakcja_ && transakcja_->isActive()) transakcja_->rollback();
        } catch (...) {
        }
        for (int id : ids_) {
            try {
                licznik_->cancel(id);
            } catch (...) {
            }
        }
        ids_.clear();
        const std::string tekst = "Blankiet przelewu nr " + core::IntToStr(nrPrz_) +
                                  " został wydrukowany, ale nie został zapisany.\r" + przyczyna +
                                  "\rvoid MakePrzIns::insert(TDataSet *, TPrzelew *, KalkKK *, TKsiegowanie *)";
        throw mng::VKEDefault(tekst, tekst, makePrzInsZrodlo, "MakePrzIns::insert", __LINE__);
    }
    przQ_.reset();
    detQ_.reset();
    // The rows stand: their ids are confirmed and never given back.
    for (int id : ids_) {
        try {
            licznik_->apply(id);
        } catch (...) {
        }
    }
    ids_.clear();
}

void MakePrzIns::insertPrz(const przelewy::TPrzelew& p) {
    przQ_ = transakcja_->newQuery();
    przQ_->setSQL(makePrzInsSqlPrz);
    przQ_->prepare();
    auto par = [this](const char* n) -> data::Param& { return przQ_->paramByName(n); };
    par("ID_PRZELEWY").SetAsInteger(nrPrz_);
    par("RAZEM").SetAsCurrency(core::Currency::fromDouble(p.kwota));
    par("KOSZTY").SetAsCurrency(koszty_);
    par("ODSETKI").SetAsCurrency(ods_);
    par("NALEZNOSC").SetAsCurrency(nal_);
    par("TYTULEM").SetAsString(p.tytul);
    par("NAZWADL").SetAsString(core::charLeft(core::TrimRight(p.dluznik.getNazwa()), makePrzInsNazwa));
    par("NRKONTADL").SetAsString(p.dluznik.getRachunekBezSep(true));
    par("BANKDL").SetAsString(p.dluznik.bank);
    par("NAZWAWI").SetAsString(core::charLeft(core::TrimRight(p.wierzyciel.getNazwa()), makePrzInsNazwa));
    par("NRKONTAWI").SetAsString(p.wierzyciel.getRachunekBezSep(true));
    par("BANKWI").SetAsString(p.wierzyciel.bank);
    par("DATAPRZ").SetAsDateTime(core::DateOf(p.data));
    przQ_->execute();
}

void MakePrzIns::insertPrzDet(data::DataSet& tabela, kalk::KalkKK& kalk, const konta::TKsiegowanie& ksg) {
    detQ_ = transakcja_->newQuery();
    detQ_->setSQL(makePrzInsSqlDet);
    detQ_->prepare();
    for (tabela.First(); !tabela.Eof(); tabela.Next())
        if (tabela.FieldByName("WYBOR").AsString() == "T") getIdKsg(tabela, kalk, ksg);
}

void MakePrzIns::getIdKsg(data::DataSet& w, kalk::KalkKK& kalk, const konta::TKsiegowanie& ksg) {
    auto it = kalk.itemWiersza(w);
    const char litera = it->first.getStawkaVat();
    const std::string vat = w.FieldByName("STAWKA_VAT").AsString();

    // The parts in ascending order of liability.
    std::vector<std::pair<int, const kalk::KalkKK::M_Item::M_ZobItem*>> czesci;
    for (const auto& [idKsg, c] : it->second.czesci) czesci.emplace_back(idKsg, &c);
    std::stable_sort(czesci.begin(), czesci.end(),
                     [](const auto& a, const auto& b) { return a.second->getId1() < b.second->getId1(); });
    std::vector<core::Currency> wlasne;
    for (const auto& c : czesci) wlasne.push_back(c.second->getKwota());
    const std::vector<core::Currency> kwoty = kwotyCzesci(w, wlasne);

    auto par = [this](const char* n) -> data::Param& { return detQ_->paramByName(n); };
    for (std::size_t i = 0; i < czesci.size(); ++i) {
        const int id = licznik_->getValue();
        ids_.push_back(id);
        par("ID_PRZELEWYDET").SetAsInteger(id);
        par("ID_PRZELEWY").SetAsInteger(nrPrz_);
        par("ID_SYSTEMU").SetAsInteger(ksg.getIdKW().getId1());
        par("ID_KSG").SetAsInteger(czesci[i].first);
        par("ROK").SetAsInteger(ksg.GetRok());
        par("KWOTAOCZ").SetAsCurrency(kwoty[i]);
        par("KWOTA_VAT").SetAsCurrency(kwotaVat(litera, kwoty[i], 2));
        par("STAWKA_VAT").SetAsString(vat.empty() ? std::string() : std::string(1, vat[0]));
        detQ_->execute();
    }
}

}  // namespace ksiegowy
