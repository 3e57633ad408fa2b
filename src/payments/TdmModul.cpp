#include "payments/TdmModul.h"

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "data/Query.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/User.h"
#include "payments/Params.h"
#include "payments/PrzekazEl.h"
#include "payments/Przelew.h"
#include "payments/PrzelewyMng.h"
#include "payments/TfmOsWybor.h"
#include "ui/MessageBox.h"

namespace przelewy {

namespace {

TdmModul* gDmModul = nullptr;
const char* const kZrodloDm = "source\\dm_modul";
const char* const kFormatKwoty = "###,###,###,##0.00";

// RODZAJ of the register.
const char* rodzajPrzelewu(int kind) {
    switch (kind) {
        case WPLATA: return "W";
        case PRZELEW_ZUS: return "Z";
        case PRZELEW_US: return "S";
        default: return "P";
    }
}

void commitGdyTrwa(mng::QueryDB& q) {
    if (q.inTransaction()) q.commit();
}

int uzytkownik(mng::ConnectionMan* c) {
    return c && c->isUserLogged() ? c->getUser().getID() : -1;
}

// Cancels what a failed write left in the dataset.
void wycofaj(data::ClientDataSet& ds) {
    try {
        if (ds.Active()) {
            ds.Cancel();
            ds.CancelUpdates();
        }
    } catch (...) {
    }
}

// The refused rows of the last apply as one database error.
[[noreturn]] void bladZapisu(data::ClientDataSet& ds) {
    std::string opis;
    for (const std::string& e : ds.LastApplyErrors()) opis += (opis.empty() ? "" : "\n") + e;
    ds.CancelUpdates();
    throw core::EDatabaseError(opis.empty() ? std::string("Zmiany nie zostały zapisane") : opis);
}

}  // namespace

TdmModul* dmModul() { return gDmModul; }
void setDmModul(TdmModul* module) { gDmModul = module; }

struct TdmModul::Zbior {
    std::unique_ptr<mng::QueryDB>& kwerenda;
    data::DataSetProvider& dostawca;
    data::ClientDataSet& zbior;
};

TdmModul::TdmModul()
    : cdsOsoby_(std::make_unique<data::ClientDataSet>("cdsOsoby")),
      cdstaOsoby_(std::make_unique<data::ClientDataSet>("cdstaOsoby")),
      cdsRejestr_(std::make_unique<data::ClientDataSet>("cdsRejestr")),
      cdsRejPrzel_(std::make_unique<data::ClientDataSet>("cdsRejPrzel")),
      dspOsoby_(std::make_unique<data::DataSetProvider>("dspOsoby")),
      dsptaOsoby_(std::make_unique<data::DataSetProvider>("dsptaOsoby")),
      dspRejestr_(std::make_unique<data::DataSetProvider>("dspRejestr")),
      dspRejPrzel_(std::make_unique<data::DataSetProvider>("dspRejPrzel")),
      dsOsoby_(std::make_unique<data::DataSource>("dsOsoby")),
      dsRejPrzel_(std::make_unique<data::DataSource>("dsRejPrzel")) {
    dsOsoby_->SetDataSet(cdsOsoby_.get());
    dsRejPrzel_->SetDataSet(cdsRejPrzel_.get());
    const params& u = ustawienia;
    fdgSelectFont_.Name = u.fNazwa;
    fdgSelectFont_.Size = u.fRozmiar;
}

TdmModul::~TdmModul() {
    try {
        zamknij();
    } catch (...) {
    }
    dsOsoby_->SetDataSet(nullptr);
    dsRejPrzel_->SetDataSet(nullptr);
    if (gDmModul == this) gDmModul = nullptr;
}

void TdmModul::przygotuj(Zbior& z, const std::string& sql) {
    z.kwerenda = nowaKwerenda();
    z.kwerenda->setSQL(sql);
    z.kwerenda->prepare();
    z.dostawca.SetDataSet(dynamic_cast<data::Query*>(&z.kwerenda->dataSet()));
    z.zbior.SetProvider(&z.dostawca);
    mng::QueryDB* q = z.kwerenda.get();
    z.zbior.AfterOpen = [q](data::DataSet&) { commitGdyTrwa(*q); };
    z.zbior.AfterApplyUpdates = [q](data::DataSet&) { commitGdyTrwa(*q); };
}

void TdmModul::inicjuj(mng::ConnectionMan* connection, bool ownsConnection) {
    zamknij();
    ownsConnection_ = ownsConnection;
    connection_ = connection ? connection : PrzelewyMng::polaczenieProgramu();
    Zbior osoby{quOsoby_, *dspOsoby_, *cdsOsoby_};
    Zbior wszystkie{qutaOsoby_, *dsptaOsoby_, *cdstaOsoby_};
    Zbior rejestr{quRejestr_, *dspRejestr_, *cdsRejestr_};
    Zbior rejPrzel{quRejPrzel_, *dspRejPrzel_, *cdsRejPrzel_};
    przygotuj(osoby, "select * from prz_przelewy         where kod = :kod and  upper(nazwa) like :name         order by nazwa");
    // One party and one order are read, not the whole tables: the register grows by
    // hundreds of thousands of rows.
    przygotuj(wszystkie, "select * from prz_PRZELEWY where NUMER_DW = :NUMER_DW and KOD = :KOD");
    przygotuj(rejestr, "select * from prz_NREJPRZEL where ID_PRZEL = :ID_PRZEL");
    przygotuj(rejPrzel, "select * from prz_nrejprzel");
    auto formatKwoty = [](data::DataSet& ds) {
        data::Field* f = ds.FindField("P_KWOTA");
        if (f && (f->DataType() == data::FieldType::ftFloat || f->DataType() == data::FieldType::ftCurrency ||
                  f->DataType() == data::FieldType::ftBCD || f->DataType() == data::FieldType::ftFMTBcd))
            f->SetDisplayFormat(kFormatKwoty);
    };
    for (auto* pair : {&rejestr, &rejPrzel}) {
        mng::QueryDB* q = pair->kwerenda.get();
        pair->zbior.AfterOpen = [q, formatKwoty](data::DataSet& ds) {
            commitGdyTrwa(*q);
            formatKwoty(ds);
        };
    }
}

void TdmModul::zwolnijKwerendy() {
    for (data::DataSetProvider* p : {dspOsoby_.get(), dsptaOsoby_.get(), dspRejestr_.get(), dspRejPrzel_.get()})
        p->SetDataSet(nullptr);
    quOsoby_.reset();
    qutaOsoby_.reset();
    quRejestr_.reset();
    quRejPrzel_.reset();
}

void TdmModul::zamknij() {
    for (data::ClientDataSet* ds : {cdsOsoby_.get(), cdsRejPrzel_.get(), cdstaOsoby_.get(), cdsRejestr_.get()})
        if (ds->Active()) ds->Close();
    zwolnijKwerendy();
    if (ownsConnection_) delete connection_;
    connection_ = nullptr;
    ownsConnection_ = false;
}

std::unique_ptr<mng::QueryDB> TdmModul::nowaKwerenda() {
    if (!connection_)
        throw mng::VKEDefault("Moduł przelewów nie jest połączony z bazą danych", "", kZrodloDm,
                              "TdmModul::nowaKwerenda", __LINE__);
    return connection_->createQuery();
}

std::unique_ptr<mng::StoredProcDB> TdmModul::nowaProcedura() {
    if (!connection_)
        throw mng::VKEDefault("Moduł przelewów nie jest połączony z bazą danych", "", kZrodloDm,
                              "TdmModul::nowaProcedura", __LINE__);
    return connection_->createStoredProc();
}

namespace {
int uruchom(TdmModul& dm, const char* procedura) {
    std::unique_ptr<mng::StoredProcDB> p = dm.nowaProcedura();
    mng::StoredProcDB::run(*p, procedura);
    const int id = p->paramByName("ID").AsInteger();
    if (p->inTransaction()) p->commit();
    return id;
}
}  // namespace

int TdmModul::nowyIdPrzelewu() { return uruchom(*this, "PRZ_GET_PRZELEWY"); }
int TdmModul::nowyIdOsoby() { return uruchom(*this, "PRZ_GET_PRZELEWY_KH"); }

bool TdmModul::filtrujOsoby(int kind, bool orderByNumber, const std::string& nameFilter) {
    data::ClientDataSet& ds = *cdsOsoby_;
    ds.DisableControls();
    bool ok = false;
    try {
        if (ds.Active()) ds.Close();
        quOsoby_->paramByName("kod").SetAsString(kodOsoby(kind));
        quOsoby_->paramByName("name").SetAsString(nameFilter.empty() ? "%" : "%" + core::UpperCase(nameFilter) + "%");
        ds.SetIndexFieldNames(orderByNumber ? "numer_dw" : "nazwa");
        ds.Open();
        ok = true;
    } catch (...) {
        ok = false;
    }
    ds.EnableControls();
    return ok;
}

int TdmModul::wybierzOsobe(int kind, const std::string& proposedName) {
    TfmOsWybor okno(nullptr);
    return okno.wybierz(kind, proposedName);
}

int TdmModul::szukajOsoby(const std::string& name, int kind) {
    std::unique_ptr<mng::QueryDB> q = nowaKwerenda();
    q->setSQL("select NUMER_DW from prz_przelewy where KOD = :KOD and upper(NAZWA) like :NAZWA");
    q->paramByName("KOD").SetAsString(kodOsoby(kind));
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "%" + text + "%".
    std::string wzorzec = "%";
    wzorzec += core::UpperCase(core::Trim(name));
    wzorzec += '%';
    q->paramByName("NAZWA").SetAsString(wzorzec);
    q->open();
    const int numer = q->isEmpty() ? -1 : q->fieldByName("NUMER_DW").AsInteger();
    q->close();
    commitGdyTrwa(*q);
    return numer;
}

bool TdmModul::znajdzOsobe(int number, int kind) {
    data::ClientDataSet& ds = *cdstaOsoby_;
    if (ds.Active()) ds.Close();
    qutaOsoby_->paramByName("NUMER_DW").SetAsInteger(number);
    qutaOsoby_->paramByName("KOD").SetAsString(kodOsoby(kind));
    ds.Open();
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName("NUMER_DW").AsInteger() == number && ds.FieldByName("KOD").AsString() == kodOsoby(kind))
            return true;
    return false;
}

bool TdmModul::wczytajOsobe(int number, int kind, TOsoba& party) {
    if (!znajdzOsobe(number, kind)) return false;
    data::ClientDataSet& ds = *cdstaOsoby_;
    party.numer = ds.FieldByName("NUMER_DW").AsInteger();
    party.rodzaj = kind;
    party.uwagi = core::Trim(ds.FieldByName("NOTES").AsString());
    party.bank = core::Trim(ds.FieldByName("BANK").AsString());
    party.setNazwa(ds.FieldByName("NAZWA").AsString(), "", "", "");
    party.setRachunek(ds.FieldByName("LK").AsString(), core::Trim(ds.FieldByName("RACHUNEK").AsString()));
    data::Field& id = ds.FieldByName("ID_OSOBY");
    party.idOsoby = id.IsNull() ? -1 : id.AsInteger();
    return true;
}

bool TdmModul::zapiszOsobe(TOsoba& party) {
    const bool nowa = party.numer == -1;
    int numer = party.numer;
    if (nowa) {
        try {
            numer = nowyIdOsoby();
        } catch (...) {
            ui::ShowMessage("Błąd przy próbie określenia identyfikatora osoby!");
            return false;
        }
    }
    data::ClientDataSet& ds = *cdsOsoby_;
    try {
        if (!ds.Active()) filtrujOsoby(party.rodzaj, false, "");
        if (nowa) {
            ds.Append();
            ds.FieldByName("OPER_IN").SetAsInteger(uzytkownik(connection_));
            ds.FieldByName("DATA_IN").SetAsDateTime(core::Now());
        } else {
            // The caller positions the list on the party; a list moved meanwhile is found again.
            if (ds.IsEmpty() || ds.FieldByName("NUMER_DW").AsInteger() != numer ||
                ds.FieldByName("KOD").AsString() != kodOsoby(party.rodzaj)) {
                if (!ds.Locate("NUMER_DW", core::Variant(numer)) ||
                    ds.FieldByName("KOD").AsString() != kodOsoby(party.rodzaj))
                    throw mng::VKEDefault("Osoba nie została znaleziona!", "", kZrodloDm, "TdmModul::zapiszOsobe",
                                          __LINE__);
            }
            ds.Edit();
            ds.FieldByName("OPER_CHNG").SetAsInteger(uzytkownik(connection_));
            ds.FieldByName("DATA_CHNG").SetAsDateTime(core::Now());
        }
        ds.FieldByName("NUMER_DW").SetAsInteger(numer);
        ds.FieldByName("KOD").SetAsString(kodOsoby(party.rodzaj));
        ds.FieldByName("RACHUNEK").SetAsString(party.getRachunek(false));
        ds.FieldByName("LK").SetAsString(party.lk);
        if (party.idOsoby > 0) ds.FieldByName("ID_OSOBY").SetAsInteger(party.idOsoby);
        ds.FieldByName("NAZWA").SetAsString(party.getNazwa());
        ds.FieldByName("BANK").SetAsString(party.bank);
        ds.FieldByName("NOTES").SetAsString(party.uwagi);
        ds.Post();
        if (ds.ApplyUpdates(0) > 0) bladZapisu(ds);
    } catch (...) {
        wycofaj(ds);
        showExc();
        return false;
    }
    // Numbered only once stored: a save tried again after a failure is still an insert.
    party.numer = numer;
    return true;
}

bool TdmModul::zapiszPrzelew(TPrzelew& order, data::ClientDataSet* dataset, bool zId) {
    data::ClientDataSet& ds = dataset ? *dataset : *cdsRejestr_;
    const bool nowy = order.id == -1 || zId;
    if (order.id == -1) {
        try {
            order.id = nowyIdPrzelewu();
        } catch (...) {
            ui::ShowMessage("Błąd przy próbie określenia identyfikatora przelewu!");
            return false;
        }
    }
    try {
        if (&ds == cdsRejestr_.get()) {
            if (ds.Active()) ds.Close();
            quRejestr_->paramByName("ID_PRZEL").SetAsInteger(order.id);
        }
        if (!ds.Active()) ds.Open();
        if (nowy) {
            ds.Append();
            ds.FieldByName("OPER_IN").SetAsInteger(uzytkownik(connection_));
            ds.FieldByName("DATA_IN").SetAsDateTime(core::Now());
        } else {
            if (!ds.Locate("ID_PRZEL", core::Variant(order.id)))
                throw mng::VKEDefault("Przelew nie został znaleziony!", "", kZrodloDm, "TdmModul::zapiszPrzelew",
                                      __LINE__);
            ds.Edit();
            ds.FieldByName("OPER_CHNG").SetAsInteger(uzytkownik(connection_));
            ds.FieldByName("DATA_CHNG").SetAsDateTime(core::Now());
        }
        ds.FieldByName("ID_PRZEL").SetAsInteger(order.id);
        ds.FieldByName("RODZAJ").SetAsString(rodzajPrzelewu(order.rodzaj));
        ds.FieldByName("DATA").SetAsDateTime(core::DateOf(order.data));
        ds.FieldByName("WN").SetAsString(order.dluznik.getNazwa());
        ds.FieldByName("WN_BANK").SetAsString(order.dluznik.bank);
        ds.FieldByName("WN_KONTO").SetAsString(order.dluznik.getRachunek(false));
        ds.FieldByName("MA").SetAsString(order.wierzyciel.getNazwa());
        ds.FieldByName("MA_BANK").SetAsString(order.wierzyciel.bank);
        ds.FieldByName("MA_KONTO").SetAsString(order.wierzyciel.getRachunek(false));
        ds.FieldByName("P_KWOTA").SetAsFloat(order.kwota);
        ds.FieldByName("P_TYTUL").SetAsString(order.tytul);
        ds.FieldByName("ID_SYSTEM").SetAsString(order.system);
        ds.FieldByName("STATUS").SetAsString(order.status);
        if (data::Field* f = ds.FindField("WN_LK")) f->SetAsString(order.dluznik.lk);
        if (data::Field* f = ds.FindField("MA_LK")) f->SetAsString(order.wierzyciel.lk);
        ds.Post();
        if (ds.ApplyUpdates(0) > 0) bladZapisu(ds);
    } catch (...) {
        wycofaj(ds);
        // An id the register did not store goes back: nobody may record it.
        if (nowy) order.id = -1;
        showExc();
        return false;
    }
    return true;
}

bool TdmModul::zapiszPrzekazEl(const TPrzelew& order) { return przelewy::zapiszPrzekazEl(order); }

std::string TdmModul::ConvStr_GetText(const data::ClientDataSet& ds, const std::string& field) {
    data::Field& f = ds.FieldByName(field);
    return f.IsNull() ? std::string() : f.AsString();
}

}  // namespace przelewy
