#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"

#include <chrono>
#include <exception>
#include <cmath>
#include <thread>

#include <set>

#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DBCounter.h"
#include "rdk/KSGRDK/KsgRDK.h"
#include "konta/PodzialKwoty.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKsiegowanie.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/DbErrors.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/formatki/TfmError.h"
#include "utils/Varia.h"

namespace ksiegowy {

namespace {

int ksgZapisPauza = 1000;
constexpr int ksgZapisProby = 11;
const char* const ksgZapisZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\KsgZapis";

// Logs the error being handled and shows it under the title with empty details.
void ksgZapisZglos(const std::string& tytul) {
    mng::VKException::Info info;
    mng::Manager::getInstance().logErrorInfo(info);
    mng::showErrorDialogMsg(info, tytul, "");
}

}  // namespace

KsgZapis::KsgZapis()
    : licznikId_(std::make_unique<hvtools::DBCounter>()),
      licznikNr_(std::make_unique<hvtools::DBCounter>()),
      rdk_(std::make_unique<konta::KsgRDK>()) {
    licznikId_->setRethrow(1);
    licznikNr_->setRethrow(1);
}

KsgZapis::~KsgZapis() {
    insert_.reset();
    if (transakcja_ && transakcja_->isActive()) {
        try {
            transakcja_->rollback();
        } catch (...) {
        }
    }
}

void KsgZapis::setPauza(int ms) { ksgZapisPauza = ms; }
int KsgZapis::pauza() { return ksgZapisPauza; }

void KsgZapis::wybierzLiczniki(const konta::TKsiegowanie& naglowek) {
    const mng::SysID system(naglowek.getIdKW().getId1());
    licznikId_->setCode(1, system, "OBIDKS");
    licznikNr_->setCode(core::YearOf(naglowek.GetDataKsg()), system, "OBNRWP");
}

void KsgZapis::rozpocznij() {
    ids_.clear();
    numery_.clear();
    naleznosci_.clear();
    zmienione_ = false;
    rdk_->clear();
    insert_.reset();
    transakcja_ = std::make_unique<mng::TransactionDB>();
    transakcja_->startTransaction();
    insert_ = transakcja_->newQuery();
    insert_->setSQL(konta::SQL_INSERT_OB_KSIEG);
    insert_->prepare();
}

mng::QueryDB& KsgZapis::insert() { return *insert_; }

std::vector<core::Currency> KsgZapis::udzialyOdsetek(core::Currency odsetki,
                                                     const std::map<int, core::Currency>& nal4Zobow) {
    std::vector<konta::WagaOdsetek> wagi;
    for (const auto& [zobow, nal] : nal4Zobow) wagi.push_back({nal, fkdict::SlZob::instance().getZaokr(zobow)});
    return konta::podzielOdsetki(odsetki, wagi);
}

data::Param& KsgZapis::par(const char* nazwa) { return insert_->paramByName(nazwa); }

LiniaKwitu KsgZapis::liniaKwitu(const konta::TIdKW& konto) {
    LiniaKwitu l;
    const std::string typ = par("TYP").AsString();
    l.typ = typ.empty() ? 'W' : typ[0];
    l.numerWpl = par("NUMER_WPL").AsInteger();
    l.idKW = konto;
    l.dataKsg = par("DATA_KSG").AsDateTime();
    l.idZobow = par("ID_ZOBOW").AsInteger();
    l.kwota = par("KWOTA").AsCurrency();
    l.rata = par("RATA").AsInteger();
    l.notes = par("NOTES").AsString();
    l.razem = par("RAZEM").AsString();
    return l;
}

void KsgZapis::parNull(const char* nazwa) { par(nazwa).Clear(); }

void KsgZapis::szablon(const konta::TKsiegowanie& h, bool bezFormy) {
    auto intNull = [this](const char* n) {
        par(n).SetAsInteger(0);
        par(n).Clear();
    };
    auto tekstNull = [this](const char* n) {
        par(n).SetAsString("");
        par(n).Clear();
    };
    intNull("OLD_ID_KSG");
    par("ID_SYSTEMU").SetAsInteger(h.getIdKW().getId1());
    par("ID_KONTA_W").SetAsInteger(h.getIdKW().getId2());
    par("ROK").SetAsInteger(h.GetRok());
    par("TYP").SetAsString("W");
    const std::string& forma = h.getForma();
    if (bezFormy || forma.empty() || forma == " ")
        tekstNull("FORMA");
    else
        par("FORMA").SetAsString(forma);
    intNull("ID_RATY");
    intNull("ID_ZOBOW_W");
    tekstNull("STAWKA_VAT");
    intNull("PROC_VAT");
    par("KWOTA_VAT").SetAsCurrency(core::Currency());
    parNull("KWOTA_VAT");
    intNull("RODZAJ_PO");
    par("DATA_RLZ").SetAsDateTime(0);
    parNull("DATA_RLZ");
    intNull("ID_DOK");
    intNull("ROK_OBR");
    intNull("ID_SKL");
    par("DATA_KSG").SetAsDateTime(h.GetDataKsg());
    par("DATA_WYK").SetAsDateTime(h.GetDataWyk());
    par("POTWODB").SetAsDateTime(h.GetDataWyk());
    par("BIEZACE").SetAsString(h.getBiezace() ? "T" : "N");
    par("STATUS").SetAsString(h.getStatus());
    par("KASA").SetAsString("N");
    par("BUDZET").SetAsString("N");
    par("OPERATOR").SetAsInteger(h.GetOperator());
    par("NOTES").SetAsString(h.GetUwagi());
    par("OB_WYM").SetAsString(h.getObWym());
    par("RAZEM").SetAsString(h.getRazem());
}

int KsgZapis::getIdKsg() {
    try {
        const int id = licznikId_->getValue();
        ids_.push_back(id);
        return id;
    } catch (...) {
        mng::rethrowAsDefault(ksgZapisZrodlo, "int __fastcall KsgZapis::getIdKsg()", 118);
    }
}

int KsgZapis::getNumerWpl() {
    try {
        if (numery_.empty()) numery_.push_back(licznikNr_->getValue());
        return numery_.back();
    } catch (...) {
        mng::rethrowAsDefault(ksgZapisZrodlo, "int __fastcall KsgZapis::getNumerWpl()", 128);
    }
}

void KsgZapis::send2DB(bool doRejestru) {
    try {
        for (int proba = 1;; ++proba) {
            try {
                insert_->execute();
                break;
            } catch (const core::Exception&) {
                if (proba >= ksgZapisProby) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(ksgZapisPauza));
            }
        }
        if (doRejestru) exportRDK();
    } catch (...) {
        mng::rethrowAsDefault(ksgZapisZrodlo, "void __fastcall KsgZapis::send2DB()", 146);
    }
}

void KsgZapis::exportRDK() {
    try {
        konta::TKsiegowanie k;
        k.setIdKW(konta::TIdKW(par("ID_SYSTEMU").AsInteger(), par("ID_KONTA_W").AsInteger()));
        k.SetRok(par("ROK").AsInteger());
        k.setIdKsg(par("ID_KSG").AsInteger());
        konta::TLstKsg lista;
        lista.push_back(k);
        rdk_->add(lista);
    } catch (const core::Exception&) {
        ksgZapisZglos("Bląd eksportu do RDK!");
    }
}

void KsgZapis::naleznosc(int idKsg, core::Currency otwarte) { naleznosci_.emplace(idKsg, otwarte); }

void KsgZapis::sprawdzNaleznosci(const konta::TKsiegowanie& naglowek) {
    if (naleznosci_.empty()) return;
    const std::string naglowekBledu = "Należności konta zmieniły się od odczytania listy: ";
    std::unique_ptr<mng::QueryDB> blokada = transakcja_->newQuery();
    blokada->setSQL("SELECT ID_KSG FROM OB_KSIEG WHERE ID_SYSTEMU = :ID_SYSTEMU AND ROK = :ROK AND ID_KSG = :ID_KSG "
                    "WITH LOCK");
    blokada->prepare();
    std::set<int> ids;
    for (const auto& [id, kwota] : naleznosci_) {
        blokada->paramByName("ID_SYSTEMU").SetAsInteger(naglowek.getIdKW().getId1());
        blokada->paramByName("ROK").SetAsInteger(naglowek.GetRok());
        blokada->paramByName("ID_KSG").SetAsInteger(id);
        bool jest = false;
        try {
            blokada->open();
            jest = !blokada->isEmpty();
            blokada->close();
        } catch (const core::Exception& e) {
            if (!mng::concurrentUpdate(e)) throw;
            throw NaleznosciZmienione(naglowekBledu + "należność (przypis " + std::to_string(id) +
                                      ") była w tej chwili rozliczana na innym stanowisku.");
        }
        if (!jest)
            throw NaleznosciZmienione(naglowekBledu + "należności (przypis " + std::to_string(id) + ") nie ma już na koncie.");
        ids.insert(id);
    }
    const std::map<int, core::Currency> teraz = Data4Ksg::otwarteNaleznosci(naglowek, ids);
    for (const auto& [id, kwota] : naleznosci_) {
        const auto it = teraz.find(id);
        const core::Currency otwarte = it == teraz.end() ? core::Currency() : it->second;
        if (otwarte != kwota)
            throw NaleznosciZmienione(naglowekBledu + "z należności (przypis " + std::to_string(id) +
                                      ") do zapłaty pozostaje teraz " + core::FormatCurr("#,##0.00", otwarte) +
                                      " zł zamiast " + core::FormatCurr("#,##0.00", kwota) + " zł.");
    }
}

void KsgZapis::zglosZmienione(const NaleznosciZmienione& e) {
    zmienione_ = true;
    mng::showWarning(e.message() + "\nNic nie zostało zaksięgowane. Lista należności zostanie odczytana ponownie: "
                                   "sprawdź ją i zaksięguj jeszcze raz.",
                     "OSTRZEŻENIE");
}

void KsgZapis::zatwierdz() {
    // The register hand-off is noted with the rows (on the register's own database done
    // with them); what fails of it is reported once the rows stand.
    std::exception_ptr rejestr;
    try {
        rdk_->przekaz(*transakcja_);
    } catch (const core::Exception&) {
        rejestr = std::current_exception();
    }
    transakcja_->commit();
    // The rows stand from here on: a failure is reported alone and no value they carry
    // is given back.
    try {
        if (rejestr) std::rethrow_exception(rejestr);
    } catch (const core::Exception&) {
        ksgZapisZglos("Bląd eksportu do RDK!");
    }
    try {
        rdk_->send();
    } catch (const core::Exception&) {
        rdk_->clear();
        ksgZapisZglos("Bląd eksportu do RDK!");
    }
    try {
        applyCounters();
    } catch (const core::Exception&) {
        ids_.clear();
        numery_.clear();
        mng::Manager::getInstance().handleException(true);
    }
}

void KsgZapis::wycofaj() {
    rdk_->clear();
    try {
        if (transakcja_ && transakcja_->isActive()) transakcja_->rollback();
    } catch (...) {
    }
    try {
        cancelCounters();
    } catch (const core::Exception&) {
        ids_.clear();
        numery_.clear();
    }
}

void KsgZapis::wycofaj(data::DataSet& lista, const data::Bookmark& poz) {
    wycofaj();
    if (poz.valid()) lista.GotoBookmark(poz);
    lista.EnableControls();
}

void KsgZapis::acCounter(hvtools::DBCounter& licznik, std::vector<int>& bufor, bool zatwierdz) {
    std::vector<int> wartosci;
    wartosci.swap(bufor);
    for (int v : wartosci) {
        if (zatwierdz)
            licznik.apply(v);
        else
            licznik.cancel(v);
    }
}

void KsgZapis::applyCounters() {
    acCounter(*licznikId_, ids_, true);
    acCounter(*licznikNr_, numery_, true);
}

void KsgZapis::cancelCounters() {
    acCounter(*licznikId_, ids_, false);
    acCounter(*licznikNr_, numery_, false);
}

int procentVat(char litera) {
    switch (litera) {
        case 'A': return 22;
        case 'B': return 7;
        case 'D': return 23;
        case 'E': return 8;
        case 'F': return 5;
        default: return 0;
    }
}

core::Currency kwotaVat(char litera, core::Currency kwota, int cyfry) {
    const int p = procentVat(litera);
    if (p <= 0) return core::Currency();
    // The exact quotient in 1/10000, halves away from zero, then the digits.
    const std::int64_t licz = kwota.raw() * p;
    const std::int64_t mian = 100 + p;
    std::int64_t q = licz / mian;
    const std::int64_t r = licz % mian;
    if (2 * std::llabs(r) >= mian) q += (licz < 0 ? -1 : 1);
    return varia::roundTo(core::Currency::fromRaw(q), cyfry);
}

void KsgZapis::ksiegujCzesciRaty(data::DataSet& w, kalk::KalkKK& kalkKK, bool zDataWyk)
{
    const core::TDateTime dataNal = w.FieldByName("DATA_WYK").AsDateTime() - 1;
    auto it = kalkKK.itemWiersza(w);
    const char litera = parametryRaty(it->first);
    // The parts in ascending order of the charge they write off.
    for (const auto& [kontrKsg, czesc] : it->second.czesci) {
        naleznosc(kontrKsg, czesc.getKwota());
        const int id = getIdKsg();
        par("ID_KSG").SetAsInteger(id);
        par("OLD_ID_KSG").SetAsInteger(id);
        par("ID_KONTA_K").SetAsInteger(czesc.getId2());
        par("ID_ZOBOW").SetAsInteger(czesc.getId1());
        par("KWOTA").SetAsCurrency(czesc.getKwota());
        par("KWOTA_VAT").SetAsCurrency(kwotaVat(litera, czesc.getKwota(), 2));
        par("KONTRKSG").SetAsInteger(kontrKsg);
        if (zDataWyk)
            par("DATA_WYK").SetAsDateTime(dataNal);
        send2DB();
    }
}

char KsgZapis::parametryRaty(const kalk::KalkKK::M_Key& k)
{
    const char litera = k.getStawkaVat();
    par("RATA").SetAsInteger(k.getRata());
    par("ID_RATY").SetAsInteger(k.getIdRaty());
    par("ID_ZOBOW_W").SetAsInteger(k.getIdZobowW());
    par("STAWKA_VAT").SetAsString(std::string(1, litera));
    par("PROC_VAT").SetAsInteger(procentVat(litera));
    return litera;
}

void KsgZapis::bezVat()
{
    par("STAWKA_VAT").SetAsString("");
    parNull("STAWKA_VAT");
    par("KWOTA_VAT").SetAsCurrency(core::Currency());
    parNull("KWOTA_VAT");
}

}  // namespace ksiegowy
