/*
 * Holds rate tables and their rates in two client data sets, the rates nested in the current
 * table's row, so that edits stay in memory until applyUpdates or cancelUpdates. The constructor
 * builds a transaction, a master query, a detail query linked to it and a provider that feeds the
 * cache. open loads the cache, and after_open then attaches and sets up the rates, so it has to
 * run before rates are used. Reading methods move the shared cursors and leave them on the first
 * row, which changes the current table or rate for whoever else uses the module.
 */
#include "kalk/TStopyProcDM.h"

#include "core/Exception.h"
#include "core/Locale.h"
#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/DataSource.h"
#include "data/Query.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/ControlsMan.h"
#include "manager/formatki/CursorMan.h"
#include "ui/Screen.h"

namespace kalk {

namespace {

const char* const kZrodlo = "source\\module\\dm_slownik_ods";

// The search resumes behind the inserted text, so a replacement that contains co is not replaced
// again. co must not be empty: it would match everywhere and the loop would not end.
std::string zamien(std::string s, const std::string& co, const std::string& na) {
    for (std::size_t p = 0; (p = s.find(co, p)) != std::string::npos; p += na.size()) s.replace(p, co.size(), na);
    return s;
}

}  // namespace

TStopyProcDM::TStopyProcDM()
    : dsLink_(std::make_unique<data::DataSource>("dsLink")),
      cdsSlowniki_(std::make_unique<data::ClientDataSet>("cdsSlowniki")),
      cdsStopy_(std::make_unique<data::ClientDataSet>("cdsStopy")),
      dspSlowniki_(std::make_unique<data::DataSetProvider>("dspSlowniki")) {
    // The destructor does not run when a constructor throws, so the ordered release is done here.
    try {
        initQueries();
    } catch (...) {
        freeQueries();
        throw;
    }
}

TStopyProcDM::~TStopyProcDM() { freeQueries(); }

void TStopyProcDM::initQueries() {
    // Comes first because both queries are created from it.
    transakcja_ = std::make_unique<mng::TransactionDB>();
    quSlowniki_ = transakcja_->newQuery("select * from VK_SLW_ODSETEK", nullptr);
    quSlowniki_->dataSet().SetName("quSlowniki");
    dsLink_->SetAutoEdit(false);
    // The link supplies :KOD of the rates query from the current row of the tables query.
    dsLink_->SetDataSet(&quSlowniki_->dataSet());
    quStopy_ = transakcja_->newQuery("select * from VK_STOPY_PROC where KOD = :KOD", dsLink_.get());
    quStopy_->dataSet().SetName("quStopy");
    // Preparing binds both queries to the module's transaction.
    quSlowniki_->prepare();
    quStopy_->prepare();
    dspSlowniki_->SetDataSet(dynamic_cast<data::Query*>(&quSlowniki_->dataSet()));
    dspSlowniki_->SetOptions(data::poCascadeDeletes | data::poCascadeUpdates | data::poAutoRefresh |
                             data::poPropogateChanges);
    cdsSlowniki_->SetProvider(dspSlowniki_.get());
    cdsSlowniki_->SetIndexFieldNames("KOD");
    // Once loaded, the rows live in the cache, so the transaction need not stay open while they
    // are edited.
    cdsSlowniki_->AfterOpen = [this](data::DataSet&) { transakcja_->commit(); };
    cdsSlowniki_->AfterApplyUpdates = [this](data::DataSet&) { transakcja_->commit(); };
    // A new table starts with lengths 365 and 30 filled in but flagged "N", so readStopyProc
    // reports -1 for both until a flag becomes "T".
    cdsSlowniki_->AfterInsert = [](data::DataSet& d) {
        d.FieldByName("SKALA").SetAsString("R");
        d.FieldByName("ROK_ST").SetAsString("N");
        d.FieldByName("ROK_DLG").SetAsInteger(365);
        d.FieldByName("MIES_ST").SetAsString("N");
        d.FieldByName("MIES_DLG").SetAsInteger(30);
        d.FieldByName("ZMST_ZAOKR").SetAsString("N");
    };
    // A new rate takes the unit of the current table, or "R" when that is blank, the same default
    // as in skalaZTekstu.
    cdsStopy_->AfterInsert = [this](data::DataSet& d) {
        const std::string skala = cdsSlowniki_->FieldByName("SKALA").AsString();
        d.FieldByName("SKALA").SetAsString(skala.empty() ? "R" : skala);
    };
}

// Also called from a half-finished constructor, hence the null checks. The cache is closed and the
// provider and link are detached before the queries they point to go; the transaction goes last
// because the queries depend on it.
void TStopyProcDM::freeQueries() {
    if (cdsSlowniki_ && cdsSlowniki_->Active()) cdsSlowniki_->Close();
    if (dspSlowniki_) dspSlowniki_->SetDataSet(nullptr);
    if (dsLink_) dsLink_->SetDataSet(nullptr);
    quStopy_.reset();
    quSlowniki_.reset();
    transakcja_.reset();
}

void TStopyProcDM::open() {
    mng::CursorMan kursor(ui::crSQLWait);
    // On an open cache nothing is reloaded, so pending edits survive a repeated call.
    if (!cdsSlowniki_->Active()) {
        cdsSlowniki_->Open();
        after_open();
    }
}

void TStopyProcDM::after_open() {
    // The nested field stays assigned after the first opening, so a later one skips this block.
    if (!cdsStopy_->DataSetField()) {
        // The nested rates appear as a field named after the detail query's data set, the name
        // given in initQueries.
        data::Field* f = cdsSlowniki_->FindField(quStopy_->dataSet().Name());
        if (!f || f->DataType() != data::FieldType::ftDataSet)
            throw mng::VKEDefault("Błąd podczas próby otwarcia słownika odsetek",
                                  "Nie zostało znalezione pole ze stopami procentowymi", kZrodlo,
                                  "TStopyProcDM::after_open", __LINE__);
        cdsStopy_->SetDataSetField(f);
        if (!cdsStopy_->Active()) cdsStopy_->Open();
    }
    // Added once and then reused. It shows the newest rate first; readStopyProc does not depend on
    // it, since StopyProc sorts by date itself.
    if (cdsStopy_->IndexDefs().empty()) cdsStopy_->AddIndex("cdsStopyIdxMain", "DATA", data::ixDescending);
    cdsStopy_->SetIndexName(cdsStopy_->IndexDefs().front().name);
    cdsStopy_->FieldByName("PROCENT").SetDisplayFormat("##0.0000");
    data::Field& data = cdsStopy_->FieldByName("DATA");
    if (data.DataType() == data::FieldType::ftDateTime || data.DataType() == data::FieldType::ftTimeStamp) {
        const core::Locale& l = core::Locale::current();
        // The mask follows the locale: "yyyy-mm-dd" with separator "-" becomes "9999-99-99", then
        // "9999/99/99", where "/" stands for the date separator. In the suffix, 1 keeps the
        // literals in the text and "_" marks blanks.
        std::string maska = zamien(zamien(zamien(l.shortDateFormat, "y", "9"), "m", "9"), "d", "9");
        maska = zamien(maska, std::string(1, l.dateSeparator), "/");
        data.SetEditMask(maska + ";1;_");
    }
}

void TStopyProcDM::close() {
    if (cdsSlowniki_->Active()) cdsSlowniki_->Close();
}

bool TStopyProcDM::isActive() const { return cdsSlowniki_->Active(); }

bool TStopyProcDM::isModified() const { return cdsSlowniki_->Active() && cdsSlowniki_->ChangeCount() > 0; }

// 1 selects the tables; every other value selects the rates.
data::ClientDataSet& TStopyProcDM::wybrany(int wybor) { return wybor == 1 ? *cdsSlowniki_ : *cdsStopy_; }

data::Field& TStopyProcDM::fieldByName(int wybor, const std::string& nazwa) { return wybrany(wybor).FieldByName(nazwa); }
void TStopyProcDM::insert(int wybor) { wybrany(wybor).Insert(); }
void TStopyProcDM::edit(int wybor) { wybrany(wybor).Edit(); }
void TStopyProcDM::remove(int wybor) { wybrany(wybor).Delete(); }
void TStopyProcDM::post(int wybor) { wybrany(wybor).Post(); }
void TStopyProcDM::cancel(int wybor) { wybrany(wybor).Cancel(); }

void TStopyProcDM::applyUpdates() {
    // Settles a rate still being edited, so that it is part of what is sent.
    if (cdsStopy_->Active()) cdsStopy_->CheckBrowseMode();
    if (cdsSlowniki_->ApplyUpdates(0) > 0) {
        if (transakcja_->isActive()) transakcja_->rollback();
        std::string opis;
        // Joins the error texts one per line as the description of the exception.
        for (const std::string& e : cdsSlowniki_->LastApplyErrors()) opis += (opis.empty() ? "" : "\n") + e;
        throw mng::VKEDefault("Nie zapisano zmian słownika stóp procentowych", opis, kZrodlo,
                              "TStopyProcDM::applyUpdates", __LINE__);
    }
}

void TStopyProcDM::cancelUpdates() { cdsSlowniki_->CancelUpdates(); }

// Reads the table on the current row of cdsSlowniki_, so the caller must position it first, for
// example with gotoSlownik.
bool TStopyProcDM::readStopyProc(StopyProc& stopy) {
    bool ok = true;
    try {
        mng::ControlsMan wylacz(*cdsStopy_);
        // Filled aside and assigned at the end, so the caller gets a complete table or, after a
        // core::Exception, an empty one and false.
        StopyProc t;
        StopyProc::Ustawienia u;
        data::ClientDataSet& s = *cdsSlowniki_;
        u.setRokDlg(s.FieldByName("ROK_ST").AsString() == "T" ? s.FieldByName("ROK_DLG").AsInteger() : -1);
        u.setMiesDlg(s.FieldByName("MIES_ST").AsString() == "T" ? s.FieldByName("MIES_DLG").AsInteger() : -1);
        u.setZmstZaokr(s.FieldByName("ZMST_ZAOKR").AsString() == "T");
        t.setKod(s.FieldByName("KOD").AsInteger());
        t.setNazwa(s.FieldByName("NAZWA").AsString());
        t.setSkala(skalaZTekstu(s.FieldByName("SKALA").AsString()));
        t.setUstawienia(u);
        for (cdsStopy_->First(); !cdsStopy_->Eof(); cdsStopy_->Next())
            t.dodajStope({cdsStopy_->FieldByName("PROCENT").AsFloat() * 0.01,
                          skalaZTekstu(cdsStopy_->FieldByName("SKALA").AsString()),
                          cdsStopy_->FieldByName("DATA").AsDateTime()});
        stopy = t;
    } catch (const core::Exception&) {
        stopy.clear();
        ok = false;
    }
    // Done after success and failure alike; an error here is swallowed because it does not affect
    // what was read.
    try {
        if (cdsStopy_->Active()) cdsStopy_->First();
    } catch (const core::Exception&) {
    }
    return ok;
}

// Names come in KOD order, the cache's index, so the name at position i belongs to gotoSlownik(i +
// 1).
bool TStopyProcDM::getNazwy(std::vector<std::string>& nazwy) {
    nazwy.clear();
    bool ok = true;
    try {
        mng::ControlsMan wylacz(*cdsSlowniki_);
        for (cdsSlowniki_->First(); !cdsSlowniki_->Eof(); cdsSlowniki_->Next())
            nazwy.push_back(cdsSlowniki_->FieldByName("NAZWA").AsString());
    } catch (const core::Exception&) {
        nazwy.clear();
        ok = false;
    }
    try {
        if (cdsSlowniki_->Active()) cdsSlowniki_->First();
    } catch (const core::Exception&) {
    }
    return ok;
}

// Counts from 1: n = 3 goes to the first row and moves on twice. A bad n, a closed cache or an
// empty one returns false before the cursor moves, while an n past the last row returns false
// after it has moved.
bool TStopyProcDM::gotoSlownik(int n) {
    mng::ControlsMan wylacz(*cdsSlowniki_);
    if (n < 1 || !cdsSlowniki_->Active() || cdsSlowniki_->IsEmpty()) return false;
    cdsSlowniki_->First();
    for (int i = 1; i < n; ++i) {
        cdsSlowniki_->Next();
        if (cdsSlowniki_->Eof()) return false;
    }
    return true;
}

}  // namespace kalk
