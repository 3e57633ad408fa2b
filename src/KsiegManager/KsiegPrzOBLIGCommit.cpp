/*
 * Books the dues of one account as a single payment, in one transaction. commit marks the
 * statement split, then writes rows for the dues, the interest and the costs through one shared
 * prepared insert, and send2DB repeats a failed write after a pause. Drawn counter values are
 * remembered and confirmed after the commit or cancelled after a rollback. Each written row is
 * also queued for the register, which is notified last. Errors before the commit undo everything
 * and are thrown; errors after it are only shown.
 */
#include "KsiegManager/KsiegPrzOBLIGCommit.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>

#include "KsiegManager/ListaPrzCtrl.h"
#include "Obligon/DATA4KSG/StawkaVAT.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DBCounter.h"
#include "rdk/KSGRDK/KsgRDK.h"
#include "konta/PodzialKwoty.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKsiegowanie.h"
#include "konta/TLstKsg.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/DbErrors.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "utils/kyutils/TMyIni.h"

namespace vxl {

namespace {

const char* const ksiegPrzZrodlo = "KsiegManager\\KsiegPrzOBLIGCommit";
// Counts attempts, not repeats: 11 attempts have 10 pauses of 1000 ms between them, so a write
// that keeps failing holds the transaction open for at least 10 seconds before it gives up.
constexpr int ksiegPrzProby = 11;
constexpr int ksiegPrzPauza = 1000;

// Takes the payment form off a row already inserted; it runs when the posting has a blank form.
const char* const ksiegPrzSqlForma =
    "UPDATE OB_KSIEG SET FORMA = NULL WHERE ID_SYSTEMU = :ID_SYSTEMU AND ROK =:ROK AND ID_KSG = :ID_KSG";

// One wait function for the whole program, not one per object. While it is empty, send2DB sleeps
// on the thread.
KsiegPrzOBLIGCommit::Czekanie& ksiegPrzCzekanie() {
    static KsiegPrzOBLIGCommit::Czekanie c;
    return c;
}

// Runs one step; its error comes out as a VKEDefault naming the step under the cause.
template <class F>
void ksiegPrzKrok(const char* deklaracja, int linia, F&& krok) {
    try {
        krok();
    } catch (...) {
        mng::rethrowAsDefault(ksiegPrzZrodlo, deklaracja, linia);
    }
}

}  // namespace

void KsiegPrzOBLIGCommit::setCzekanie(Czekanie czekanie) { ksiegPrzCzekanie() = std::move(czekanie); }

std::string KsiegPrzOBLIGCommit::sciezkaSladu() {
    return core::OptInTracePath("VELMORA_KSIEG_TRACE", "ksieg_przelew.sql");
}

KsiegPrzOBLIGCommit::KsiegPrzOBLIGCommit()
    : ini_(std::make_unique<kyutils::TMyIni>()),
      rdk_(std::make_unique<konta::KsgRDK>()),
      transakcja_(std::make_unique<mng::TransactionDB>()),
      licznikId_(std::make_unique<hvtools::DBCounter>()),
      licznikNr_(std::make_unique<hvtools::DBCounter>()) {
    // Both queries come from the transaction, so what they write stands or falls with it.
    insert_ = transakcja_->newQuery();
    forma_ = transakcja_->newQuery();
    licznikId_->setRethrow(1);
    licznikNr_->setRethrow(1);
}

KsiegPrzOBLIGCommit::~KsiegPrzOBLIGCommit() {
    // The queries are let go before the transaction they came from is rolled back. An error of the
    // rollback is swallowed, as it must not leave a destructor.
    insert_.reset();
    forma_.reset();
    try {
        if (transakcja_->isActive()) transakcja_->rollback();
    } catch (...) {
    }
}

// Needs ksg_ set, since the system is part of the counter's key.
void KsiegPrzOBLIGCommit::wybierzLicznik(hvtools::DBCounter& licznik, int rok, const std::string& kod) {
    licznik.selectCode(rok, mng::SysID(ksg_->getIdKW().getId1()), kod);
}

// Returns true once committed, and false when the split is already booked or held by another
// booking. Other failures before the commit are thrown after a rollback. ksg and ds are used in
// place: ksg gets the booking date and form, and ds gets its cursor back.
bool KsiegPrzOBLIGCommit::commit(konta::TKsiegowanie& ksg, data::DataSet& ds, core::TDateTime dataKsg) {
    const char* const deklaracja =
        "bool __fastcall KsiegPrzOBLIGCommit::commit(const TKsiegowanie& _Ksg, TDataSet* _DS, TDateTime _DataKsg)";
    bool wylaczone = false;
    std::exception_ptr rejestr;
    data::Bookmark zakladka;
    // Does its work once: the flag makes a call before DisableControls, or a second call, do
    // nothing. A failed jump to the bookmark is ignored so that the controls still come back on.
    auto przywroc = [&] {
        if (!wylaczone) return;
        try {
            if (ds.BookmarkValid(zakladka)) ds.GotoBookmark(zakladka);
        } catch (...) {
        }
        ds.FreeBookmark(zakladka);
        ds.EnableControls();
        wylaczone = false;
    };
    try {
        ksg_ = &ksg;
        // An empty list is refused before the transaction starts; the interest and costs steps
        // rely on a first row being there.
        ds.First();
        if (ds.Eof()) throw core::Exception("Brak należności do zaksięgowania");
        ksg.SetDataKsg(dataKsg);
        ksg.setForma(ini_->readString("OBLIG", "FORMA", "B"));
        wybierzLicznik(*licznikId_, 1, "OBIDKS");
        // Payment numbers are drawn from the counter of the booking year, the year that follows
        // the number in the message: number 12 on a 2024 date reads 12/2024.
        wybierzLicznik(*licznikNr_, core::YearOf(dataKsg), "OBNRWP");
        transakcja_->startTransaction();
        // Comes before a counter value is drawn, so a refused line uses up no numbers.
        if (!oznaczRozbicie()) {
            transakcja_->rollback();
            mng::showWarning("Ta linia wyciągu została już zaksięgowana albo jest właśnie księgowana na innym "
                             "stanowisku. Nic nie zaksięgowano.",
                             "Ksiegowanie Przelewu");
            return false;
        }
        prepareSP();
        clearCounters();
        ds.DisableControls();
        wylaczone = true;
        zakladka = ds.GetBookmark();
        ds.First();
        // The dues go first, because the interest is shared out by the sums they leave in
        // nal4Zobow_. The cursor returns to the top before each step, as interest and costs are
        // read from the first row alone, where the account's amounts stand.
        ksiegujRate(ds);
        ds.First();
        ksiegujOds(ds);
        ds.First();
        ksiegujKoszty(ds);
        // The register hand-off noted with the postings; its failure is shown once they stand.
        try {
            rdk_->przekaz(*transakcja_);
        } catch (const core::Exception&) {
            // The error is kept and the commit goes on, so trouble with the register does not undo
            // the payment. An exception of another type reaches the outer handler and rolls
            // everything back.
            rejestr = std::current_exception();
        }
        transakcja_->commit();
    } catch (...) {
        // Undone in order: the queued register entries, the rows, then the counter values those
        // rows carried. Each part has its own guard, so a failing rollback does not keep the
        // values from being cancelled or the controls from coming back.
        rdk_->clear();
        try {
            if (transakcja_->isActive()) transakcja_->rollback();
        } catch (...) {
        }
        try {
            cancelCounters();
        } catch (...) {
            idKsg_.clear();
            numeryWpl_.clear();
        }
        przywroc();
        mng::rethrowAsDefault(ksiegPrzZrodlo, deklaracja, 210);
    }

    // Committed: the postings stand, and so do the values they carry.
    numerWpl_ = numeryWpl_.empty() ? 0 : numeryWpl_.back();
    const std::string tekst =
        "Wpłata otrzymała nr: " + core::IntToStr(numerWpl_) + "/" + core::IntToStr(core::YearOf(dataKsg));
    try {
        // Rethrown only to be caught at once: handleExceptionMsg gets just the text, and the
        // stored error is the current one again while it runs.
        if (rejestr) std::rethrow_exception(rejestr);
    } catch (...) {
        mng::Manager::getInstance().handleExceptionMsg(tekst);
    }
    // No failure from here on may leave the method. The caller would take a committed payment for
    // a failed one, and KsiegEPrzOBLIGCtrl would book the same account again at the next click.
    try {
        rdk_->send();
    } catch (...) {
        rdk_->clear();
        mng::Manager::getInstance().handleExceptionMsg(tekst);
    }
    try {
        applyCounters();
    } catch (...) {
        idKsg_.clear();
        numeryWpl_.clear();
        mng::Manager::getInstance().handleExceptionMsg(tekst);
    }
    przywroc();
    mng::showInfo(tekst, "Ksiegowanie Przelewu");
    // koszty_ still holds the costs of this booking. The check comes after the commit, so its
    // failure is shown and changes nothing that was booked.
    if (!koszty_.isZero()) {
        try {
            checkUp();
        } catch (...) {
            mng::Manager::getInstance().handleExceptionMsg(tekst);
        }
    }
    return true;
}

bool KsiegPrzOBLIGCommit::oznaczRozbicie() {
    // Without a split id there is nothing to guard, and the booking goes ahead.
    if (rozbicie_ <= 0) return true;
    // Locked in the booking's transaction: a second booking of the line waits here and then
    // finds it booked, or is refused by the server when the first one commits.
    std::unique_ptr<mng::QueryDB> q = transakcja_->newQuery();
    q->setSQL("SELECT KWOTAZAKS FROM VXL_PRZELEWDET WHERE ID_PRZELEWDET = :ID_PRZELEWDET WITH LOCK");
    q->prepare();
    q->paramByName("ID_PRZELEWDET").SetAsInteger(rozbicie_);
    try {
        q->open();
    } catch (const core::Exception& e) {
        // Being refused the lock counts as a line taken by someone else, not as an error; other
        // database errors go on to the caller.
        if (mng::concurrentUpdate(e)) return false;
        throw;
    }
    const bool jest = !q->isEmpty();
    // An amount other than zero in KWOTAZAKS is the mark of a booked split.
    const bool zaksiegowane = jest && !q->fieldByName("KWOTAZAKS").AsCurrency().isZero();
    q->close();
    if (!jest) return true;  // a statement not stored: nothing to mark
    if (zaksiegowane) return false;
    // Written in the booking's own transaction, so a rollback also takes the mark away and the
    // line can be booked again.
    q->setSQL("UPDATE VXL_PRZELEWDET SET KWOTAZAKS = KWOTA WHERE ID_PRZELEWDET = :ID_PRZELEWDET");
    q->prepare();
    q->paramByName("ID_PRZELEWDET").SetAsInteger(rozbicie_);
    q->execute();
    return true;
}

// Sets the values common to the rows of this payment; the later steps change just what differs. A
// parameter that a step leaves alone keeps the value of the row before, which is why fields that
// may be empty are cleared explicitly.
void KsiegPrzOBLIGCommit::prepareSP() {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::prepareSP(void)", 262, [&] {
        insert_->setSQL(konta::SQL_INSERT_OB_KSIEG);
        insert_->prepare();
        auto par = [this](const char* n) -> data::Param& { return insert_->paramByName(n); };
        // Leaves the parameter null, not 0.
        auto intNull = [&](const char* n) {
            par(n).SetAsInteger(0);
            par(n).Clear();
        };
        auto tekstNull = [&](const char* n) {
            par(n).SetAsString("");
            par(n).Clear();
        };
        const konta::TKsiegowanie& k = *ksg_;
        par("ID_KONTA_W").SetAsInteger(k.getIdKW().getId2());
        par("ROK").SetAsInteger(k.GetRok());
        par("TYP").SetAsString("W");
        par("FORMA").SetAsString(k.getForma());
        intNull("ID_RATY");
        intNull("RODZAJ_PO");
        tekstNull("STAWKA_VAT");
        intNull("PROC_VAT");
        par("KWOTA_VAT").SetAsCurrency(core::Currency());
        par("KWOTA_VAT").Clear();
        par("DATA_KSG").SetAsDateTime(k.GetDataKsg());
        par("DATA_WYK").SetAsDateTime(k.GetDataWyk());
        par("DATA_RLZ").SetAsDateTime(0);
        par("DATA_RLZ").Clear();
        par("BIEZACE").SetAsString(k.getBiezace() ? "T" : "N");
        par("STATUS").SetAsString(k.getStatus());
        par("KASA").SetAsString("N");
        par("BUDZET").SetAsString("N");
        par("OPERATOR").SetAsInteger(mng::Manager::getInstance().getUserID());
        // A longer note is cut: of a title with 140 characters the first 99 are stored.
        par("NOTES").SetAsString(core::charLeft(k.GetUwagi(), 99));
        par("POTWODB").SetAsDateTime(k.GetDataWyk());
        par("ID_SYSTEMU").SetAsInteger(k.getIdKW().getId1());
        par("OB_WYM").SetAsString(k.getObWym());
        par("RAZEM").SetAsString(k.getRazem());
        intNull("ID_DOK");
        intNull("ID_ZOBOW_W");
        intNull("ROK_OBR");
        intNull("ID_SKL");
        const std::string& forma = k.getForma();
        // An empty form and a single blank both count as no form; send2DB then runs the forma_
        // update after the insert.
        czyscForme_ = forma.empty() || forma == " ";
        forma_->setSQL(ksiegPrzSqlForma);
        forma_->prepare();
        // Year and system are the same for the whole payment and are set here; ID_KSG follows with
        // the dues.
        forma_->paramByName("ID_SYSTEMU").SetAsInteger(par("ID_SYSTEMU").AsInteger());
        forma_->paramByName("ROK").SetAsInteger(par("ROK").AsInteger());
    });
}

// Writes one row of type W per due, from the current row to the end, and adds its amount to the
// sum of its liability and account. Two dues of 100.00 and 50.00 with the same ID_ZOBOW and
// ID_KONTA_K leave one entry of 150.00, which later weighs the interest.
void KsiegPrzOBLIGCommit::ksiegujRate(data::DataSet& ds) {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::ksiegujRate(TDataSet* _DS)", 318, [&] {
        auto par = [this](const char* n) -> data::Param& { return insert_->paramByName(n); };
        while (!ds.Eof()) {
            const int id = getIdKsg();
            par("ID_KSG").SetAsInteger(id);
            par("OLD_ID_KSG").SetAsInteger(id);
            const int idKontaK = ds.FieldByName("ID_KONTA_K").AsInteger();
            const int idZobow = ds.FieldByName("ID_ZOBOW").AsInteger();
            par("ID_KONTA_K").SetAsInteger(idKontaK);
            par("ID_ZOBOW").SetAsInteger(idZobow);
            par("RATA").SetAsInteger(ds.FieldByName("RATA").AsInteger());
            const core::Currency kwota = kwotaNaleznosci(ds);
            par("KWOTA").SetAsCurrency(kwota);
            par("NUMER_WPL").SetAsInteger(getNumerWpl());
            data::Field& kwotaVat = ds.FieldByName("KWOTA_VAT");
            par("KWOTA_VAT").SetAsCurrency(kwotaVat.AsCurrency());
            // A null field reads as zero, so null has to be put back; otherwise the row would
            // state a VAT amount of 0.
            if (kwotaVat.IsNull()) par("KWOTA_VAT").Clear();
            const std::string stawka = ds.FieldByName("STAWKA_VAT").AsString();
            par("STAWKA_VAT").SetAsString(stawka);
            if (ds.FieldByName("STAWKA_VAT").IsNull()) par("STAWKA_VAT").Clear();
            data::Field& idZobowW = ds.FieldByName("ID_ZOBOW_W");
            par("ID_ZOBOW_W").SetAsInteger(idZobowW.AsInteger());
            if (idZobowW.IsNull()) par("ID_ZOBOW_W").Clear();
            par("PROC_VAT").SetAsInteger(static_cast<int>(Data4Ksg::StawkaVAT(stawka).getProcent()));
            // Ties the payment row to the posting of the due it pays.
            par("KONTRKSG").SetAsInteger(ds.FieldByName("ID_KSG").AsInteger());
            forma_->paramByName("ID_KSG").SetAsInteger(id);
            send2DB();
            nal4Zobow_[konta::TIdKK(idZobow, idKontaK)] += kwota;
            ds.Next();
        }
    });
}

// Shares the account's interest over the sums left by ksiegujRate and writes a row of type D for
// each share that is not zero. It must run after the dues are written, and does nothing when there
// is no interest.
void KsiegPrzOBLIGCommit::ksiegujOds(data::DataSet& ds) {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::ksiegujOds(TDataSet* _DS)", 357, [&] {
        const core::Currency odsetki = ds.FieldByName("ODSETKI").AsCurrency();
        if (odsetki.isZero()) return;
        auto par = [this](const char* n) -> data::Param& { return insert_->paramByName(n); };
        core::Currency suma;
        for (const auto& [konto, kwota] : nal4Zobow_) suma += kwota;
        // Interest with no due amount to weigh it by cannot be shared; the error rolls back the
        // dues already written.
        if (suma.isZero()) throw core::EDivByZero("Dzielenie przez zero");
        std::vector<konta::WagaOdsetek> wagi;
        for (const auto& [konto, kwota] : nal4Zobow_)
            wagi.push_back({kwota, fkdict::SlZob::instance().getZaokr(konto.getId1())});
        const std::vector<core::Currency> udzialy = konta::podzielOdsetki(odsetki, wagi);
        par("TYP").SetAsString("D");
        std::size_t n = 0;
        for (const auto& [konto, kwota] : nal4Zobow_) {
            // The map is unchanged since the weights were built, so the shares come in the same
            // order. The index moves on before the zero test: with shares 30.00, 0.00 and 10.00
            // the second entry gets no row and the third still gets its 10.00.
            const core::Currency udzial = udzialy[n++];
            if (udzial.isZero()) continue;
            par("ID_KSG").SetAsInteger(getIdKsg());
            par("ID_ZOBOW").SetAsInteger(konto.getId1());
            par("ID_KONTA_K").SetAsInteger(konto.getId2());
            par("KWOTA").SetAsCurrency(udzial.abs());
            par("NUMER_WPL").SetAsInteger(getNumerWpl());
            par("KONTRKSG").SetAsInteger(0);
            // Cleared because the parameter still holds the VAT of the last due.
            par("KWOTA_VAT").Clear();
            par("STAWKA_VAT").Clear();
            send2DB();
        }
    });
}

void KsiegPrzOBLIGCommit::ksiegujKoszty(data::DataSet& ds) {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::ksiegujKoszty(TDataSet* _DS)", 392, [&] {
        // Kept in the member even when zero, as commit looks at it afterwards to decide on
        // checkUp.
        koszty_ = ds.FieldByName("KOSZTY").AsCurrency();
        if (koszty_.isZero()) return;
        auto par = [this](const char* n) -> data::Param& { return insert_->paramByName(n); };
        par("TYP").SetAsString("K");
        par("ID_KSG").SetAsInteger(getIdKsg());
        // The whole cost goes in one row of type K, on the liability and account of the first due;
        // it is not shared out as the interest is.
        par("ID_ZOBOW").SetAsInteger(ds.FieldByName("ID_ZOBOW").AsInteger());
        par("ID_KONTA_K").SetAsInteger(ds.FieldByName("ID_KONTA_K").AsInteger());
        par("KWOTA").SetAsCurrency(koszty_.abs());
        par("NUMER_WPL").SetAsInteger(getNumerWpl());
        par("KONTRKSG").SetAsInteger(0);
        par("KWOTA_VAT").Clear();
        par("STAWKA_VAT").Clear();
        send2DB();
    });
}

// Runs the ledger's check for the booked account; commit calls it when the payment had costs.
void KsiegPrzOBLIGCommit::checkUp() {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::checkUp(TDataSet* _DS)", 411,
                 [&] { ksiegowy::nowaKontrola()->execute(ksg_->getIdKW()); });
}

void KsiegPrzOBLIGCommit::sledz() {
    // Only a help: it never stops a booking and holds no values.
    try {
        const std::string sciezka = sciezkaSladu();
        // An empty path means that tracing is not turned on.
        if (sciezka.empty() || !core::ForceDirectories(core::ExtractFileDir(sciezka))) return;
        mng::QueryDB::dumpToFile(*insert_, sciezka, false);
    } catch (...) {
    }
}

// Writes the row now held in the parameters, queues it for the register and, for a blank form,
// clears FORMA. If the insert succeeds and the queueing fails, the second attempt starts at the
// queueing; inserting again would send the same ID_KSG twice.
void KsiegPrzOBLIGCommit::send2DB() {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::send2DB(void)", 430, [&] {
        // A step that went through is not repeated by a later attempt.
        bool wstawiony = false;
        bool wKolejce = false;
        for (int proba = 1;; ++proba) {
            try {
                sledz();
                if (!wstawiony) {
                    insert_->execute();
                    wstawiony = true;
                }
                if (!wKolejce) {
                    save2RDK();
                    wKolejce = true;
                }
                if (czyscForme_) forma_->execute();
                return;
            } catch (const core::Exception&) {
                // The last attempt lets the error out, and commit then rolls the payment back.
                if (proba >= ksiegPrzProby) throw;
                if (ksiegPrzCzekanie())
                    ksiegPrzCzekanie()(ksiegPrzPauza);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(ksiegPrzPauza));
            }
        }
    });
}

// Queues only the key of the row just sent: year, system, account and ID_KSG, read from the insert
// parameters so that it matches what was written. commit passes the queue on once the rows are in.
void KsiegPrzOBLIGCommit::save2RDK() {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::save2RDK(void)", 460, [&] {
        konta::TKsiegowanie k;
        k.SetRok(insert_->paramByName("ROK").AsInteger());
        k.setIdKW(konta::TIdKW(insert_->paramByName("ID_SYSTEMU").AsInteger(), ksg_->getIdKW().getId2()));
        k.setIdKsg(insert_->paramByName("ID_KSG").AsInteger());
        konta::TLstKsg lista;
        lista.push_back(k);
        rdk_->add(lista);
    });
}

// Draws a new id at each call and notes it, so that it can be confirmed or cancelled with the
// rest.
int KsiegPrzOBLIGCommit::getIdKsg() {
    int id = 0;
    ksiegPrzKrok("int __fastcall KsiegPrzOBLIGCommit::getIdKsg(void)", 474, [&] {
        id = licznikId_->getValue();
        idKsg_.push_back(id);
    });
    return id;
}

// One payment has one number: the first call draws it and later calls return the same. Two dues
// with one interest row and one cost row take four ids but a single number.
int KsiegPrzOBLIGCommit::getNumerWpl() {
    int nr = 0;
    ksiegPrzKrok("int __fastcall KsiegPrzOBLIGCommit::getNumerWpl(void)", 484, [&] {
        if (numeryWpl_.empty()) numeryWpl_.push_back(licznikNr_->getValue());
        nr = numeryWpl_.back();
    });
    return nr;
}

// Makes the object ready for another payment, as when KsiegEPrzOBLIGCtrl books several accounts
// with one commit object. Without it the interest of the second account would be shared over the
// dues of the first as well. Nothing is given back to the counters here.
void KsiegPrzOBLIGCommit::clearCounters() {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::clearCounters(void)", 493, [&] {
        nal4Zobow_.clear();
        idKsg_.clear();
        numeryWpl_.clear();
        koszty_ = core::Currency();
    });
}

// Called once the rows are committed. An error among the ids leaves the payment number
// unconfirmed, and commit then drops both lists.
void KsiegPrzOBLIGCommit::applyCounters() {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::applyCounters(void)", 502, [&] {
        acCounter(*licznikId_, idKsg_, true);
        acCounter(*licznikNr_, numeryWpl_, true);
    });
}

// Called after the rollback, when no row carries the values any more.
void KsiegPrzOBLIGCommit::cancelCounters() {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::cancelCounters(void)", 510, [&] {
        acCounter(*licznikId_, idKsg_, false);
        acCounter(*licznikNr_, numeryWpl_, false);
    });
}

// Confirms or cancels the noted values one by one and leaves the list empty, also on failure. With
// 101, 102 and 103 and an error at 102, 101 is done, 103 is not reached, and a second call finds
// nothing to do.
void KsiegPrzOBLIGCommit::acCounter(hvtools::DBCounter& licznik, std::vector<int>& wartosci, bool zatwierdz) {
    ksiegPrzKrok("void __fastcall KsiegPrzOBLIGCommit::acCounter(DBCounter* _Counter, TList* _List, bool _Apply)", 518,
                 [&] {
                     // Each value is handled once, even when a later one fails.
                     std::vector<int> lista;
                     lista.swap(wartosci);
                     for (int v : lista) {
                         if (zatwierdz)
                             licznik.apply(v);
                         else
                             licznik.cancel(v);
                     }
                 });
}

}  // namespace vxl
