#ifndef VELMORA_REDUCED

#include "konta/EDYCJA/MODEL/TDM_Base.h"

#include <cmath>
#include <cstdio>

#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "data/Params.h"
#include "data/Query.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/SLOWOPEROPDC/SlowOperOPDC.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TObConfig.h"
#include "konta/TYPYOBDC/TypyOBDC.h"
#include "utils/kyutils/TMyIni.h"
#include "manager/db/DbErrors.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/Podmiot.h"
#include "manager/user/PodmiotID.h"

namespace {

constexpr int kStopIcon = 16;

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            if (i > start) out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

std::string tekst(const data::DataSet& ds, const char* name) { return ds.FieldByName(name).AsString(); }

void ustaw(data::DataSet& ds, const char* name, const std::string& value) {
    ds.FieldByName(name).SetAsString(value);
}

// Posting status text, from the first letter as stored.
void calcStat(data::DataSet& ds) {
    const std::string s = tekst(ds, "STATUS");
    if (s.empty()) return;
    const char* text = nullptr;
    switch (s[0]) {
    case 'N': text = "Normalne"; break;
    case 'O': text = "Oczekujące"; break;
    case 'P': text = "Przeksięgowanie"; break;
    case 'S': text = "Storno"; break;
    default: return;
    }
    ustaw(ds, "STAT", text);
}

// Runs the handler after what the dataset already does before opening.
void chain(data::DataSet& ds, data::DataSetNotifyEvent handler) {
    data::DataSetNotifyEvent before = ds.BeforeOpen;
    ds.BeforeOpen = [before, handler](data::DataSet& d) {
        if (before) before(d);
        handler(d);
    };
}

}  // namespace

TDM_Base::TDM_Base(Server server, std::string name) : TDM_INTF(std::move(name)), server_(server) {
    transaction_ = mng::ManagerDB::instance().createTransaction();
    build();
    ini_ = std::make_unique<kyutils::TMyIni>();
}

TDM_Base::~TDM_Base() {
    for (data::DataSet* ds : DataSets()) {
        try {
            ds->Close();
        } catch (...) {
        }
    }
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* p = Find<data::DataSetProvider>(ComponentName(i))) p->SetDataSet(nullptr);
    if (auto* ds = Find<data::DataSource>("dsUpom")) ds->SetDataSet(nullptr);
    // The nested detail before the reminders master it hangs on.
    queries_.erase("quZalUp");
    queries_.clear();
    ini_.reset();
    transaction_.reset();
}

data::ClientDataSet* TDM_Base::client(const char* name) { return &Get<data::ClientDataSet>(name); }

mng::QueryDB* TDM_Base::query(const char* name) {
    auto it = queries_.find(name);
    return it == queries_.end() ? nullptr : it->second.get();
}

data::ClientDataSet& TDM_Base::unfed(const std::string& name, const std::string& provider) {
    auto& p = Add<data::DataSetProvider>(provider, provider);
    auto& c = Add<data::ClientDataSet>(name, name);
    c.SetProvider(&p);
    c.SetPacketRecords(-1);
    return c;
}

data::ClientDataSet& TDM_Base::feed(const std::string& name, const std::string& provider, const std::string& sql) {
    auto q = transaction_->newQuery(sql, nullptr);
    auto* source = dynamic_cast<data::Query*>(&q->dataSet());
    if (!source) throw core::EDatabaseError(Name() + ": zapytanie " + name + " nie jest zapytaniem biblioteki");
    source->SetName(name + "Query");
    mng::QueryDB* query = q.get();
    queries_[name] = std::move(q);
    data::ClientDataSet& c = unfed(name, provider);
    Get<data::DataSetProvider>(provider).SetDataSet(source);
    // The provider opens the library query: it is bound to the transaction first.
    c.BeforeOpen = [query](data::DataSet&) { query->prepare(); };
    return c;
}

// Field list: "NAME:type=Label|...", types i int, h smallint, sN text, d date, a amount,
// c Currency; a leading '+' makes the field calculated.
void TDM_Base::fields(data::DataSet& ds, const char* spec) {
    for (const std::string& item : split(spec, '|')) {
        std::string def = item;
        data::FieldKind kind = data::FieldKind::fkData;
        if (!def.empty() && def[0] == '+') {
            kind = data::FieldKind::fkCalculated;
            def.erase(0, 1);
        }
        std::string label;
        if (auto eq = def.find('='); eq != std::string::npos) {
            label = def.substr(eq + 1);
            def.resize(eq);
        }
        const auto colon = def.find(':');
        const std::string name = def.substr(0, colon);
        const std::string type = def.substr(colon + 1);
        const bool ora = server_ == Server::ORA;
        data::FieldType ft = data::FieldType::ftString;
        int size = 0;
        bool currency = false;
        switch (type[0]) {
        case 'i': ft = ora ? data::FieldType::ftBCD : data::FieldType::ftInteger; break;
        case 'h': ft = ora ? data::FieldType::ftBCD : data::FieldType::ftSmallint; break;
        case 's':
            ft = server_ == Server::IBX ? data::FieldType::ftWideString : data::FieldType::ftString;
            size = std::stoi(type.substr(1));
            break;
        case 'd': ft = server_ == Server::IBX ? data::FieldType::ftDateTime : data::FieldType::ftTimeStamp; break;
        case 'a':
            ft = server_ == Server::IBX ? data::FieldType::ftFloat : data::FieldType::ftBCD;
            currency = true;
            break;
        case 'c': ft = data::FieldType::ftCurrency; break;
        default: throw core::EDatabaseError(Name() + ": nieznany typ pola " + name);
        }
        data::Field& f = ds.AddField(name, ft, size, kind);
        if (currency && ft == data::FieldType::ftFloat) f.SetCurrency(true);
        // Amounts are shown as the ledger shows them everywhere (lists, grids, combos).
        if (currency) f.SetDisplayFormat("###,###,##0.00");
        if (!label.empty()) f.SetDisplayLabel(label);
    }
}

data::Field& TDM_Base::lookup(data::DataSet& ds, const char* name, int size, const char* key, data::DataSet* source,
                              const char* sourceKey, const char* result, const char* label) {
    const data::FieldType ft = size > 0
                                   ? (server_ == Server::IBX ? data::FieldType::ftWideString : data::FieldType::ftString)
                                   : (server_ == Server::ORA ? data::FieldType::ftBCD : data::FieldType::ftInteger);
    data::Field& f = ds.AddField(name, ft, size, data::FieldKind::fkLookup);
    f.KeyFields = key;
    f.LookupDataSet = source;
    f.LookupKeyFields = sourceKey;
    f.LookupResultField = result;
    if (*label) f.SetDisplayLabel(label);
    return f;
}

void TDM_Base::build() {
    buildPostings();
    buildOwnersAndReminders();
    buildListsAndDictionaries();
    buildArrears();

    // Update errors of the account and posting providers, named after their datasets.
    for (auto [name, dataset] : {std::pair{"prKonta", "quKonta"}, std::pair{"prKonta1", "quKonta1"},
                                 std::pair{"prCaleKsieg", "quCaleKsieg"}, std::pair{"prOper", "quOper"},
                                 std::pair{"prRozKsieg", "quRozKsieg"}, std::pair{"prKsieg", "quKsieg"}}) {
        auto* p = Find<data::DataSetProvider>(name);
        if (!p) continue;
        p->OnUpdateError = [dataset = std::string(dataset)](data::DataSet&, data::EUpdateError& e,
                                                            data::UpdateKind kind, data::ResolverResponse&) {
            std::string text;
            switch (kind) {
            case data::UpdateKind::ukModify: text = "Błąd modyfikacji " + dataset + "\n"; break;
            case data::UpdateKind::ukInsert: text = "Błąd wstawiania " + dataset + "\n"; break;
            case data::UpdateKind::ukDelete: text = "Błąd usuwania " + dataset + "\n"; break;
            }
            mng::messageBox(text + e.message(), "Błąd podczas zapisywania zmian danych", kStopIcon);
        };
    }
    Get<data::DataSetProvider>("prOsoby").OnUpdateError = [](data::DataSet&, data::EUpdateError& e, data::UpdateKind,
                                                             data::ResolverResponse&) {
        throw core::EDatabaseError(e.message());
    };
}

void TDM_Base::buildPostings() {
    fkdict::SlZob& zob = fkdict::SlZob::instance();
    data::DataSet* typy = &fkdict::TypyOBDC::instance().dataSet();
    data::DataSet* formy = &fkdict::FormyOBDC::instance().dataSet();
    data::DataSet* slowPO = &fkdict::SlowPO::instance().dataSet();
    const bool ora = server_ == Server::ORA;

    // Operators (not in the Oracle module, which looks them up in the operators dictionary).
    data::DataSet* operators = nullptr;
    if (!ora) {
        data::ClientDataSet& oper =
            feed("quOper", "prOper", "SELECT KOD_OPER, NAZWA, OPIS, NAZWA_ZEWN, STATUS FROM  OP_ALLOPER");
        fields(oper, "KOD_OPER:i|NAZWA:s20|OPIS:s100|NAZWA_ZEWN:s50|STATUS:s1");
        operators = &oper;
    } else {
        operators = &fkdict::SlowOperOPDC::instance().dataSet();
    }

    auto konto = [&](const char* name, const char* provider, const char* sql, bool full) {
        data::ClientDataSet& ds = feed(name, provider, sql);
        fields(ds, full ? "ID_KONTA_K:i|STATUS:s1|ID_ZOBOW:h|OPIS:s100|OPERATOR:h|UWAGI_KSG:s100"
                        : "ID_KONTA_K:i|STATUS:s1|ID_ZOBOW:h|OPIS:s100|OPERATOR:h");
        lookup(ds, "NAZZOB", 20, "ID_ZOBOW", &zob.dataSet(), "ID_ZOBOW", "PELNANAZWA");
        lookup(ds, "NAZWA", 20, "ID_ZOBOW", &zob.dataSet(), "ID_ZOBOW", "NAZWA");
        lookup(ds, "PROK", 0, "ID_ZOBOW", &zob.dataSet(), "ID_ZOBOW", "ROK");
        return &ds;
    };
    data::ClientDataSet* quKonta =
        konto("quKonta", "prKonta", "SELECT * FROM OB_KONTA_K WHERE ID_KONTA_K  = :ID_KONTA_K AND ID_ZOBOW =:ID_ZOBOW", true);
    fields(*quKonta, "+NAZ_STATUS:s15");
    quKonta->OnCalcFields = [this](data::DataSet& ds) { quKontaCalcFields(ds); };
    konto("quKonta1", "prKonta1", "SELECT * FROM OB_KONTA_K WHERE ID_KONTA_K = :ID_KONTA_K AND ID_ZOBOW=:ID_ZOBOW", false);

    const char* kontaW =
        "select VK_KONTA_W.ID_SYSTEMU, VK_REJESTR.NAZWA, VK_KONTA_W.ID_KONTA_W, CAST( VK_KONTA_W.ID_SYSTEMU AS "
        "VARCHAR(6)) ||'-'|| CAST( VK_KONTA_W.ID_KONTA_W AS VARCHAR(8) ) KONTO_W, VK_KONTA_W.UWAGI OPIS, "
        "OB_KONTA_W.ID_KONTA_K, OB_KONTA_W.ID_ZOBOW, OB_KONTA_W.OPERATOR from VK_REJESTR INNER JOIN VK_KONTA_W  ON "
        "(VK_REJESTR.ID_SYSTEMU = VK_KONTA_W.ID_SYSTEMU) INNER JOIN OB_KONTA_W  ON (VK_KONTA_W.ID_SYSTEMU "
        "=OB_KONTA_W.ID_SYSTEMU AND VK_KONTA_W.ID_KONTA_W =OB_KONTA_W.ID_KONTA_W) WHERE OB_KONTA_W .ID_ZOBOW=:ID_ZOBOW "
        "AND OB_KONTA_W.ID_KONTA_K =:ID_KONTA_K";
    for (auto [name, provider] : {std::pair{"quKontaW", "prKontaW"}, std::pair{"quKontaW1", "prKontaW1"}}) {
        data::ClientDataSet& ds = feed(name, provider, kontaW);
        fields(ds, "ID_KONTA_W:i|ID_KONTA_K:i|ID_ZOBOW:h|OPERATOR:h|KONTO_W:s40|ID_SYSTEMU:h|OPIS:s100|NAZWA:s12");
    }
    query("quKontaW")->paramByName("ID_ZOBOW").SetAsInteger(0);
    query("quKontaW")->paramByName("ID_KONTA_K").SetAsInteger(0);

    feed("quKK2KW", "prKK2KW", "SELECT * FROM OB_KK2KW(:ID_SYSTEMU, :ID_KONTA_W)");

    // All postings of a sub-account and year.
    data::ClientDataSet& cale = feed("quCaleKsieg", "prCaleKsieg",
                                     ora ? " select *  from  OB_KSIEG "
                                         : "select *  from  OB_KSGKON(:ID_ZOBOW,:ID_KONTA_K,:PROK,'')ORDER BY "
                                           "BIEZACE,TYP,RATA,DATA_KSG");
    fields(cale,
           "DATA_KSG:d=Data księgowania|RATA:i=Rata|KWOTA:a=Kwota|DATA_WYK:d=Data wykonania|DATA_RLZ:d=Data "
           "realizacji|ID_KONTA_W:i|STATUS:s1=Status|TYP:s1=Typ|PROC_VAT:h|KONTRKSG:i|KWOTA_VAT:a|RODZAJ_PO:h|"
           "ID_KSG:i|FORMA:s1=Forma|BIEZACE:s1|KASA:s1|BUDZET:s1|NUMER_WPL:i|POTWODB:d|ID_KONTA_K:i|ID_ZOBOW:i|"
           "ROK:i|OPERATOR:i|ID_SYSTEMU:i|OB_WYM:s1|NOTES:s100|RAZEM:s1|ID_DOK:i|ID_RATY:i|ID_ZOBOW_W:i|"
           "STAWKA_VAT:s1|ROK_OBR:i");
    lookup(cale, "NAZTYP", 20, "TYP", typy, "TYP", "NAZWA", "Typ");
    lookup(cale, "NAZFORMY", 20, "FORMA", formy, "FORMA", "NAZWA", "Forma");
    lookup(cale, "NAZPO", 60, "RODZAJ_PO", slowPO, "RODZAJ_PO", "NAZWA");
    lookup(cale, "NAZ_OPER", 20, "OPERATOR", operators, "KOD_OPER", "NAZWA", "Operator");
    lookup(cale, "WINIEN_MA", 1, "TYP", typy, "TYP", "WINIEN_MA");
    fields(cale, "+WYMIAR:s20=Konto wymiarowe|+STAT:s20=Status");
    if (!ora)
        fields(cale, "+KONTRNAZWA:s15|+KONTRRATA:h|+KONTRDATA_W:d|+KONTRKWOTA:a|+KONTROPIS:s60");
    fields(cale, "+BIEZNAZ:s20=Dotyczy|+FORMA_PO:s60=Forma/Rodzaj");
    cale.OnCalcFields = [this](data::DataSet& ds) { quCaleKsiegCalcFields(ds); };
    auto caleBeforeOpen = [ora, this](data::DataSet&) {
        fkdict::TypyOBDC::instance().open();
        fkdict::FormyOBDC::instance().open();
        if (ora)
            fkdict::SlowOperOPDC::instance().open();
        else if (!client("quOper")->Active())
            client("quOper")->Open();
    };
    chain(cale, caleBeforeOpen);
    data::DataSetProvider& prCale = Get<data::DataSetProvider>("prCaleKsieg");
    if (ora) {
        prCale.OnGetTableName = [](data::DataSet*, std::string& table) { table = "OB_KSIEG "; };
    } else {
        for (data::Field* f : cale.FieldList()) {
            if (f->Kind() != data::FieldKind::fkData) continue;
            const std::string n = f->FieldName();
            const bool key = n == "ID_KSG" || n == "ROK" || n == "ID_SYSTEMU";
            f->SetProviderFlags(key ? data::pfInUpdate | data::pfInWhere : data::pfInUpdate);
        }
        prCale.BeforeUpdateRecord = [this](data::DataSet*, data::DataSet& delta, data::UpdateKind, bool&) {
            data::ClientDataSet* cale = client("quCaleKsieg");
            for (data::Field* f : delta.FieldList()) {
                data::Field* own = cale->FindField(f->FieldName());
                f->SetProviderFlags(own ? own->GetProviderFlags() : 0);
            }
        };
    }

    data::ClientDataSet& roz = feed("quRozKsieg", "prRozKsieg", "select *  from  OB_KSIEG WHERE ID_KSG =:ID_KSG");
    fields(roz,
           "DATA_KSG:d=Data księgowania|RATA:i=Rata|KWOTA:a=Kwota|DATA_WYK:d=Data wykonania|DATA_RLZ:d=Data "
           "realizacji|ID_KONTA_W:i|STATUS:s1=Status|TYP:s1=Typ|PROC_VAT:h|KONTRKSG:i|KWOTA_VAT:a|NOTES:s100=Notes|"
           "RODZAJ_PO:h|ID_KSG:i|FORMA:s1=Forma|BIEZACE:s1|KASA:s1|BUDZET:s1|NUMER_WPL:i|POTWODB:d|ID_KONTA_K:i|"
           "ID_ZOBOW:i|ROK:i|OPERATOR:i|ID_SYSTEMU:h|OB_WYM:s1|RAZEM:s1|ID_DOK:i|ID_RATY:i|ID_ZOBOW_W:i|"
           "STAWKA_VAT:s1|ROK_OBR:i");
    lookup(roz, "NAZTYP", 20, "TYP", typy, "TYP", "NAZWA", "Typ");
    lookup(roz, "NAZFORMY", 20, "FORMA", formy, "FORMA", "NAZWA", "Forma");
    fields(roz, "+WYMIAR:s20=Konto wymiarowe|+STAT:s20=Status");
    roz.OnCalcFields = [this](data::DataSet& ds) { quRozKsiegCalcFields(ds); };
    chain(roz, caleBeforeOpen);

    auto openTypy = [](data::DataSet&) { fkdict::TypyOBDC::instance().open(); };
    const char* ksiegFields =
        "ID_KSG:i|TYP:s1|FORMA:s1|RATA:i|RODZAJ_PO:h|KWOTA:a|PROC_VAT:h|KWOTA_VAT:a|BIEZACE:s1|STATUS:s1|KASA:s1|"
        "BUDZET:s1|NOTES:s100|NUMER_WPL:i|POTWODB:d|KONTRKSG:i|ID_KONTA_W:i|ROK:i|ID_KONTA_K:i|ID_ZOBOW:i|"
        "OPERATOR:i|ID_SYSTEMU:i|DATA_KSG:d=Data księgowania|DATA_WYK:d=Data wykonania|DATA_RLZ:d=Data realizacji|"
        "OB_WYM:s1";
    const char* ksiegTail = "ID_DOK:i|ID_RATY:i|ID_ZOBOW_W:i|STAWKA_VAT:s1|ROK_OBR:i";
    const char* ksiegCalc = "+NAZOPER:s15|+KONTRNAZWA:s15|+KONTRRATA:h|+KONTRDATA_W:d|+KONTRKWOTA:a";
    const char* ksiegSql =
        "select * from OB_KSIEG where id_zobow=:ID_ZOBOW and id_konta_k=:ID_KONTA_K and rok=:PROK and status = 'N'";
    data::ClientDataSet& ksieg = feed("quKsieg", "prKsieg", ksiegSql);
    fields(ksieg, ksiegFields);
    fields(ksieg, "RAZEM:s1");
    fields(ksieg, ksiegTail);
    for (const char* d : {"DATA_KSG", "DATA_WYK", "DATA_RLZ"}) ksieg.FieldByName(d).SetEditMask("!9999/99/00;1;_");
    ksieg.FieldByName("RAZEM").SetDefaultExpression("' '");
    lookup(ksieg, "NAZWA", 20, "TYP", typy, "TYP", "NAZWA");
    lookup(ksieg, "NAZ_ZOBOW", 20, "ID_ZOBOW", &zob.dataSet(), "ID_ZOBOW", "NAZWA");
    fields(ksieg, ksiegCalc);
    chain(ksieg, openTypy);
    data::ClientDataSet& ksieg1 = feed("quKsieg1", "prKsieg1", ksiegSql);
    fields(ksieg1, ksiegFields);
    fields(ksieg1, "RAZEM:s20");
    fields(ksieg1, ksiegTail);
    lookup(ksieg1, "NAZWA", 20, "TYP", typy, "TYP", "NAZWA");
    fields(ksieg1, ksiegCalc);
    chain(ksieg1, openTypy);

    const char* przeksHead =
        "ID_KSG:i|TYP:s1|FORMA:s1|RATA:i|RODZAJ_PO:h|KWOTA:a|PROC_VAT:h|KWOTA_VAT:a|DATA_KSG:d|DATA_WYK:d|"
        "DATA_RLZ:d|BIEZACE:s1|STATUS:s1|KASA:s1|BUDZET:s1|POTWODB:d|KONTRKSG:i|ID_KONTA_W:i|ROK:i|ID_KONTA_K:i|"
        "ID_ZOBOW:i|NAZOPER:s15|OPERATOR:i|ID_SYSTEMU:i|KONTRNAZWA:s15|KONTRRATA:h|KONTRDATA_W:d|KONTRKWOTA:a|"
        "OB_WYM:s1|NUMER_WPL:i|NOTES:s100|RAZEM:s1";
    const char* przeksSql = "select * from OB_KSGKON(:ID_ZOBOW,:ID_KONTA_K,:PROK,'N')";
    data::ClientDataSet& przeks = feed("quPrzeks", "prPrzeks", przeksSql);
    fields(przeks, przeksHead);
    fields(przeks, "ID_DOK:i|ROK_OBR:i|STAWKA_VAT:s1|ID_ZOBOW_W:i|ID_RATY:i");
    lookup(przeks, "NAZWA", 20, "TYP", typy, "TYP", "NAZWA");
    chain(przeks, openTypy);
    data::ClientDataSet& przeks1 = feed("quPrzeks1", "prPrzeks1", przeksSql);
    fields(przeks1, przeksHead);
    fields(przeks1, ksiegTail);
    lookup(przeks1, "NAZWA", 20, "TYP", typy, "TYP", "NAZWA");
    chain(przeks1, openTypy);

    feed("quKsgSald", "prKsgSald", "SELECT * FROM OB_KSIEG WHERE TYP ='S' AND OB_WYM ='R' AND ROK=:ROK");
    data::ClientDataSet& salda = feed("quKsiegSalda", "prKsiegSalda",
                                      "select *  from  OB_KSIEG  WHERE ( TYP='P' OR TYP ='O')  AND STATUS = 'O'");
    fields(salda,
           "DATA_KSG:d|RATA:i|KWOTA:a|DATA_WYK:d|DATA_RLZ:d|ID_KONTA_W:i|STATUS:s1|TYP:s1|PROC_VAT:h|KONTRKSG:i|"
           "KWOTA_VAT:a|RODZAJ_PO:h|ID_KSG:i|FORMA:s1|BIEZACE:s1|KASA:s1|BUDZET:s1|NUMER_WPL:i|POTWODB:d|"
           "ID_KONTA_K:i|ID_ZOBOW:i|ROK:i|OPERATOR:i|ID_SYSTEMU:i|OB_WYM:s1|NOTES:s100|RAZEM:s1|ID_DOK:i|ID_RATY:i|"
           "ID_ZOBOW_W:i|STAWKA_VAT:s1|ROK_OBR:i|+KONTRNAZWA:s15|+KONTRRATA:h|+KONTRDATA_W:d|+KONTRKWOTA:a");
    feed("quKsiegowania", "prKsiegowania", "SELECT * FROM OB_KSGKONFRM(:ID_KONTA,0)");

    data::ClientDataSet& kontr =
        feed("quKontrKsg", "prKontrKsg",
             "SELECT * FROM OB_LISTAKONTRKSG (:TYP, :RATA,:ID_KONTA_K,:ID_KONTA_W,:ID_ZOBOW,:ID_SYSTEMU)");
    fields(kontr,
           "ID_KSG:i|TYP:s1|DATA_WYK:d|KWOTA:a|RATA:i|ID_ZOBOW:i|ID_KONTA_K:i|NAZWA:s15|STATUS:s1|ID_SYSTEMU:i|"
           "ID_KONTA_W:i|RAZEM:s1|ID_DOK:i|ID_ZOBOW_W:i|STAWKA_VAT:s1|KWOTA_VAT:a|NOTES:s100|ID_RATY:i|PROC_VAT:h|"
           "+NAZ_TYPU:s10|+WTYP:s1|+BILANS:a|+ODSETKI:a");
}

void TDM_Base::buildOwnersAndReminders() {
    const bool ibx = server_ == Server::IBX;
    data::ClientDataSet& osoby = feed("quOsoby", "prOsoby",
                                      "select * from OB_OSOBY WHERE ID_KONTA_K=:ID_KONTA_K AND ID_ZOBOW=:ID_ZOBOW");
    fields(osoby, "ID_OSOBY:i|ID_KONTA_K:i|ID_ZOBOW:h|ID_ADRESU:i|STATUS:s1|POWIAD:s1|+UpdateStatus:s20");

    data::ClientDataSet& lista =
        feed("quListaOsob", "prListaOsob", "select * from OB_OSKONTA(:ID,:ID_KONTA,:WYB) ORDER BY STATUS");
    fields(lista,
           "ID:i=ID_ZOBOW|ID_KONTA:i|ID_OSOBY:i|NAZWA:s100|ID_ADRESU:i|ADRES:s100|OSOBA:s200|STATUS:s1|GLOWNY:s20|"
           "POWIAD:s1|+POW:s20|UDZIAL:s20");
    lista.OnCalcFields = [this](data::DataSet& ds) { quListaOsobCalcFields(ds); };
    data::ClientDataSet& lista1 = feed("quListaOsob1", "prListaOsob1",
                                       "select * from ob_oskonta(:ID_KONTA_K,:ID_ZOBOW) order by status");
    fields(lista1,
           "NAZWA:s100|ADRES:s100|ID_OSOBY:i|ID_ADRESU:i|STATUS:s1|GLOWNY:s20|POWIAD:s1|+POW:s20|AID_ZOBOW:i|"
           "AID_KONTA_K:i|OSOBA:s200");
    lista1.OnCalcFields = [this](data::DataSet& ds) { quListaOsobCalcFields(ds); };
    feed("quKontaOsoby", "prKontaOsoby", "select * from ob_kontaosoby(:ID_ZOBOW,:ID_OSOBY,:ID_ADRESU,:STATUS)");

    // Reminders: the master query feeds the provider and the detail's data source.
    data::ClientDataSet& upom = feed("quUpom", "prUpom",
                                     "select * from ob_rejup where KCZYW ='W' AND ID=:ID AND ID_KONTA =:ID_KONTA ORDER "
                                     "BY DATA_WYST, NUMER DESC");
    // The master keeps its component name for the client; the dataset is cdUpom.
    (void)upom;
    data::ClientDataSet* cdUpomPtr = nullptr;
    {
        // feed() named the client after the query; reminders use their own names.
        auto& p = Get<data::DataSetProvider>("prUpom");
        p.SetOptions(data::poCascadeDeletes | data::poCascadeUpdates | data::poPropogateChanges);
        cdUpomPtr = &Add<data::ClientDataSet>("cdUpom", "cdUpom");
        cdUpomPtr->SetProvider(&p);
        cdUpomPtr->SetPacketRecords(-1);
        Get<data::ClientDataSet>("quUpom").SetProvider(nullptr);
    }
    auto* master = dynamic_cast<data::Query*>(&query("quUpom")->dataSet());
    auto& dsUpom = Add<data::DataSource>("dsUpom", "dsUpom", master);
    auto detail = transaction_->newQuery(
        "SELECT * FROM OB_ZALUP WHERE ROK =:ROK AND ID_SYSTEMU=:ID AND RODZAJ =:RODZAJ AND NUMER=:NUMER", &dsUpom);
    detail->dataSet().SetName("quZalUp");
    if (server_ == Server::IBX) {
        detail->paramByName("RODZAJ").SetAsString("U");
    } else if (server_ == Server::DBX) {
        detail->paramByName("RODZAJ").SetDataType(data::FieldType::ftString);
        for (const char* p : {"ID", "ROK", "NUMER"}) detail->paramByName(p).SetDataType(data::FieldType::ftInteger);
    }
    queries_["quZalUp"] = std::move(detail);

    data::ClientDataSet& cd = *cdUpomPtr;
    fields(cd,
           "RODZAJ:s1=Rodzaj|ROK:h|NUMER:i|OPERATOR:h|STATUS:s1=Status|DATA_WYST:d=Data wyst.|DATAPOTW:d=Data potw.|"
           "ID_KONTA:i|KCZYW:s1|KOSZTY_NAL:a=Koszty|KOSZTY_WPL:a=Wpłacone koszty|TYT_NUMER:s20|ID:i|KOSZTY:a|"
           "DATA:d=Data wyst.|ID_OSOBY:i|ID_ADRESU:i");
    for (const char* r : {"RODZAJ", "ROK", "NUMER", "OPERATOR", "DATA_WYST", "ID_KONTA", "KCZYW", "KOSZTY_NAL",
                          "KOSZTY_WPL", "ID"})
        cd.FieldByName(r).SetRequired(true);
    cd.FieldByName("RODZAJ").SetFixedChar(true);
    cd.FieldByName("DATAPOTW").SetEditMask("!9999/99/99");
    cd.AddField(ibx ? "quZalup" : "quZalUp", data::FieldType::ftDataSet);
    fields(cd,
           "+CALY_NUMER:s20=Nr upomnienia|+CALY_NR_TYT:s25=Nr tytułu|+OSOBA:s500=Osoba|+NAZ_STATUS:s30=Status|"
           "+ODSETKI:a=Odsetki|+NAZ_RODZAJ:s30=Rodzaj");
    cd.AddField("KWOTA", ibx ? data::FieldType::ftFloat : data::FieldType::ftBCD, 0, data::FieldKind::fkInternalCalc)
        .SetDisplayLabel("Kwota");
    if (ibx)
        fields(cd, "+NUMER_DOS:i");
    else
        fields(cd, "NUMER_DOS:i");
    for (data::Field* f : cd.FieldList()) {
        const std::string n = f->FieldName();
        const bool shown = n == "CALY_NUMER" || n == "CALY_NR_TYT" || n == "OSOBA" || n == "NAZ_STATUS" ||
                           n == "DATA_WYST" || n == "DATAPOTW" || n == "KOSZTY_NAL" ||
                           (server_ == Server::ORA && (n == "ID_OSOBY" || n == "ID_ADRESU"));
        f->SetVisible(shown);
    }
    cd.AddIndex("cdUpomIndex1", "DATA_WYST;ROK;NUMER", data::ixDescending);
    cd.SetIndexName("cdUpomIndex1");
    cd.SetAggregatesActive(true);
    cd.BeforeOpen = [this](data::DataSet& ds) {
        static_cast<data::ClientDataSet&>(ds).Params().Clear();
        query("quUpom")->prepare();
        query("quZalUp")->prepare();
    };
    cd.OnCalcFields = [this](data::DataSet& ds) { cdUpomCalcFields(ds); };

    data::ClientDataSet& zal = Add<data::ClientDataSet>("cdZalUp", "cdZalUp");
    fields(zal,
           "RODZAJ:s1|ROK:h|NUMER:i|ID_KSG:i|DATA_ODS:d=Data zaległości|RATA:i=Rata|KWOTA:a=Kwota|ODSETKI:a=Odsetki|"
           "ID_ZALUP:i|ID_SYSTEMU:i|ROK_KSG:i|ID_ZOBOW_W:i");
    for (const char* r : {"RODZAJ", "NUMER", "ID_KSG", "DATA_ODS", "RATA", "KWOTA", "ODSETKI", "ID_ZALUP", "ROK_KSG"})
        zal.FieldByName(r).SetRequired(true);
    for (data::Field* f : zal.FieldList()) {
        const std::string n = f->FieldName();
        f->SetVisible(n == "DATA_ODS" || n == "RATA" || n == "KWOTA" || n == "ODSETKI" || n == "ID_ZOBOW_W");
    }
    for (auto [name, expr] : {std::pair{"SUMA_KWOT_AG", "SUM(KWOTA)"}, std::pair{"SUMA_ODS_AG", "SUM(ODSETKI)"}}) {
        data::Field& a = zal.AddField(name, data::FieldType::ftUnknown, 0, data::FieldKind::fkAggregate);
        a.SetExpression(expr);
        a.SetActive(true);
        a.SetVisible(false);
    }
    zal.SetAggregatesActive(true);
    zal.SetDataSetField(&cd.FieldByName(ibx ? "quZalup" : "quZalUp"));
    zal.BeforeOpen = [](data::DataSet& ds) { static_cast<data::ClientDataSet&>(ds).Params().Clear(); };

    data::ClientDataSet& upKont =
        feed("quUpKont", "prUpKont", "SELECT * FROM OB_REJUP WHERE ID_ZOBOW=:ID_ZOBOW AND ID_KONTA_K=:ID_KONTA_K");
    fields(upKont,
           "UP_NUMER:i|ROK:h|RODZAJ:s1|UP_STATUS:s1|UP_DATA:d|UP_RATY:s20|UP_KWOTA:a|UP_ODSETKI:a|UP_DATAPOTW:d|"
           "TYT_DATA:d|OPERATOR:h|ID_KONTA_K:i|ID_ZOBOW:h|DATA_WYK:d|TYT_NUMER:s20|UP_KOSZTY:a");
}

void TDM_Base::buildListsAndDictionaries() {
    data::ClientDataSet& wykaz =
        feed("quWykazKont", "prWykazKont", "select * from ob_wykazkont(:NAZWA,:ID_ZOBOW,:ID_KONTAOD,:ID_KONTADO)");
    fields(wykaz,
           "+NRKONTA:s20|ZOBOW:s15|NAZWA:s100|ADRES:s100|ID_KONTA_K:i|STATUS:s1|ID_ZOBOW:h|OSOBA:s200=Nazwisko "
           "(nazwa) i adres");
    wykaz.OnCalcFields = [this](data::DataSet& ds) { quWykazKontCalcFields(ds); };
    data::ClientDataSet& bilans = feed("quBilansKont", "prBilansKont",
                                       "select * from ob_bilanskont2(:ID_ZOBOW,:ID_KONTAOD,:ID_KONTADO,:ROK,:DATAOD)");
    fields(bilans,
           "+NRKONTA:s20=Numer konta|OSOBA:s200=Główny właściciel konta|SALDO_P:a=Saldo początkowe|"
           "PRZYPISY_SALDA:a=Przypisy do salda|ODPISY_SALDA:a=Odpisy salda|UMORZENIA_SALDA:a=Umorzenia salda|"
           "WPLATY_SALDA:a=Wpłaty na saldo|ZWROTY_SALDA:a=Zwroty salda|BILANSSALDA:a=Bilans salda|"
           "PRZYPISY:a=Przypisy|ODPISY:a=Odpisy|UMORZENIA:a=Umorzenia|WPLATY:a=Wpłaty|ZWROTY:a=Zwroty|"
           "SALDO_K:a=Saldo końcowe|OPL_PROL:a=Opłata prolongacyjna|ODSETKI:a=Odsetki|KOSZTY:a=Koszty|"
           "SALDO_ODS:a=Odsetki zaległe|ZWROT_ODS:a=Zwrot odsetek|BILANS_ODS:a=Bilans odsetek|"
           "SALDO_D:a=Saldo na dzień|ID_ZOBOW:i|ID_KONTA_K:i|NAZWA:s100=Nazwa|ADRES:s100=Adres");
    bilans.OnCalcFields = [this](data::DataSet& ds) { quWykazKontCalcFields(ds); };
    data::ClientDataSet& bs =
        feed("quBilansSalda", "prBilansSalda", "select * from ob_bilanssalda(:ID_ZOBOW,:ID_KONTA_K)");
    fields(bs,
           "ID_ZOBOW:i|ID_KONTA_K:i|SALDA:a=Saldo początkowe|PRZYPISY:a=Przypisy do salda|ODPISY:a=Odpisy od salda|"
           "UMORZENIA:a=Umorzenia zaległości|WPLATY:a=Wpłaty|ZWROTY:a=Zwroty|BILANSSALDA:a=Bilans salda");
    feed("quWork", "prWork", "select * from ob_wykazkont");

    feed("quStatus", "prStatus", "select * from ob_status");
    data::ClientDataSet& zob =
        feed("quZobowiazania", "prZobowiazania", "select * from VK_ZOBOW WHERE ID_ZOBOW = :ID_ZOBOW");
    fields(zob,
           "ID_ZOBOW:h|PELNANAZWA:s100|NAZWA:s15|ODSETKI:h|DZIAL:h|ROZDZIAL:h|PARAGRAF:h|ROK:h|VAT:s1|ID_SYSTEMU:h");
    feed("qAllZobow", "prAllZobow", "select * from vk_allzobow");
    feed("quTypy", "prTypy", "select * from OB_TYPY");
    feed("quFormy", "prFormy", "select * from OB_FORMY");
    feed("quZobow", "prZobow", "select * from VK_ZOBOW");
    feed("quRodzPO", "prRodzPO", "select * from ob_slowpo");
    fields(feed("quSlwOds", "prSlwOds", "select * from VK_SLW_ODSETEK"), "KOD:i|NAZWA:s30|SKALA:s1");
    feed("quStopyProc", "prStopyProc", "SELECT * FROM VK_STOPY_PROC WHERE KOD =:KOD");
    feed("quRejSys", "prRejSys", "select * from vk_rejestr");
    feed("quKorSalda", "prKorSalda", "select * from ob_korsalda");
    feed("quBiezace", "prBiezace", "SELECT * FROM OB_BIEZACE");
    feed("quRejestr", "prRejestr",
         "SELECT * FROM VK_REJESTR VKR WHERE  EXISTS (SELECT NULL FROM VK_KONTA_W IKW WHERE IKW.ID_SYSTEMU = "
         "VKR.ID_SYSTEMU AND IKW.ID_KONTA_W<>0)");
    unfed("quLogin", "prLogin");
    unfed("quWork1", "prWork1");
}

void TDM_Base::buildArrears() {
    const bool ibx = server_ == Server::IBX;
    data::ClientDataSet& z = Add<data::ClientDataSet>("cZal", "cZal");
    std::string spec =
        "ID_KSG:i|ID_KONTA_K:i|ID_KONTA_W:i|ID_ZOBOW:h|ID_SYSTEMU:h|ROK:h|TYP:s1|FORMA:s1|Rata:i|RODZAJ_PO:h|"
        "KWOTA:c=Kwota zaległości|PROC_VAT:h|KWOTA_VAT:c|DATA_KSG:d|DATA_WYK:d|DATA_RLZ:d|BIEZACE:s1|STATUS:s1|"
        "KASA:s1|BUDZET:s1|OPERATOR:h|NOTES:s100|NUMER_WPL:i|POTWODB:d|KONTRKSG:i|OB_WYM:s1|ODSETKI:c=Odsetki|"
        "KOSZTY:c=Koszty adm.|SUMA:c|NAZ_ZOBOW:s";
    spec += ibx ? "15" : "20";
    spec += "=Zobowiązanie|ID_DOK:i|RAZEM_NAL:c=Razem|UWAGI:s200=Uwagi";
    fields(z, spec.c_str());
    z.FieldByName("DATA_WYK").SetDisplayLabel(ibx ? "Data ods. od" : "Data nal. ods.");
    if (ibx) z.FieldByName("DATA_RLZ").SetDisplayLabel("do");
    for (data::Field* f : z.FieldList())
        if (f->Kind() == data::FieldKind::fkData)
            z.FieldDefs().push_back(data::FieldDef{f->FieldName(), f->DataType(), f->Size()});
    z.FieldByName("SUMA").OnGetText = [this](data::Field& f, std::string& text, bool display) {
        cZalSUMAGetText(f, text, display);
    };
    for (auto [name, expr] : {std::pair{"ODSETKI_RAZEM", "SUM(ODSETKI)"}, std::pair{"KWOTA_RAZEM", "SUM(KWOTA)"},
                              std::pair{"RAZEM_RAZEM", "SUM(RAZEM_NAL)"}}) {
        data::Field& a = z.AddField(name, data::FieldType::ftUnknown, 0, data::FieldKind::fkAggregate);
        a.SetExpression(expr);
        a.SetActive(true);
        a.SetCurrency(true);
    }
    z.SetAggregatesActive(true);
    z.SetFilter("1>0");
    z.SetFiltered(true);
}

data::DataSet* TDM_Base::getQuOper() {
    if (server_ == Server::ORA) return &fkdict::SlowOperOPDC::instance().dataSet();
    return client("quOper");
}

void TDM_Base::selectSystem(mng::SysID system) {
    data::ClientDataSet& rej = *client("quRejestr");
    if (!rej.Active()) rej.Open();
    if (system.getID() != 0 && !rej.Locate("ID_SYSTEMU", core::Variant(system.getID()))) {
        mng::messageBox("Nie znaleziono  systemu o podanym identyfikatorze", "BŁĄD", kStopIcon);
        return;
    }
    konta::TObConfig& cfg = konta::TObConfig::instance(mng::SysID(8));
    cfg.Rejestr.ID_SYSTEMU = mng::SysID(rej.FieldByName("ID_SYSTEMU").AsInteger());
    cfg.Rejestr.ROK = rej.FieldByName("ROK").AsInteger();
    cfg.Rejestr.NAZWA = rej.FieldByName("NAZWA").AsString();
}

void TDM_Base::openKontrKsg(char32_t& typ, bool byKontoW, bool biezace, data::DataSet* konto) {
    const char* war = nullptr;
    switch (typ) {
    case U'+': war = biezace ? " TYP IS NOT NULL " : " BIEZACE ='N' "; break;
    case U'C': case U'D': case U'K': case U'M':
        war = biezace ? "TYP ='P' AND BIEZACE ='T' " : " (TYP = 'P' OR KWOTA <0)  AND BIEZACE = 'N' ";
        break;
    case U'O':
        war = biezace ? "TYP ='P' AND BIEZACE ='T' " : " (TYP = 'P' OR TYP='W' OR KWOTA <0)  AND BIEZACE = 'N' ";
        break;
    case U'P': war = biezace ? "TYP ='P' AND BIEZACE ='T' " : "(TYP ='P' OR TYP='S') AND BIEZACE ='N' "; break;
    case U'W':
        war = biezace ? " TYP  IN ('P','W','O')  AND BIEZACE ='T' " : " TYP IN ('P','O', 'W','S')  AND BIEZACE = 'N' ";
        break;
    case U'Z':
        war = biezace ? "(TYP ='W' OR TYP ='O') AND BIEZACE = 'T' "
                      : "(TYP = 'W' OR TYP= 'O' OR TYP='C' OR ( TYP='S'  AND KWOTA >0)  ) AND BIEZACE ='N' ";
        break;
    default: war = biezace ? " TYP IS NULL " : " BIEZACE ='N' "; break;
    }
    const std::string text = byKontoW
        ? "SELECT OB_KSIEG.ID_KSG, OB_KSIEG.DATA_WYK,  OB_KSIEG.RAZEM, OB_KSIEG.KWOTA, OB_KSIEG.TYP,OB_KSIEG.RATA, "
          "OB_KSIEG.STATUS, OB_KSIEG.ID_ZOBOW, OB_KSIEG.ID_KONTA_K, VK_ZOBOW.NAZWA,   OB_KSIEG.ID_SYSTEMU, "
          "OB_KSIEG.ID_KONTA_W, OB_KSIEG.ID_DOK, OB_KSIEG.STAWKA_VAT, OB_KSIEG.PROC_VAT, OB_KSIEG.KWOTA_VAT , "
          "OB_KSIEG.ID_ZOBOW_W, OB_KSIEG.NOTES, OB_KSIEG.ID_RATY    FROM OB_KSIEG INNER JOIN VK_ZOBOW ON "
          "OB_KSIEG.ID_ZOBOW =VK_ZOBOW.ID_ZOBOW WHERE OB_KSIEG.ID_KONTA_W =:ID_KONTA_W AND OB_KSIEG.ID_SYSTEMU   "
          "=:ID_SYSTEMU  AND OB_KSIEG.ROK =:ROK AND (OB_KSIEG.STATUS='N' OR OB_KSIEG.STATUS='O')  AND "
          "OB_KSIEG.KWOTA<>0 AND (" + std::string(war) +
          ")  ORDER BY OB_KSIEG.DATA_WYK, OB_KSIEG.RATA, OB_KSIEG.TYP"
        : "SELECT OB_KSIEG.ID_ZOBOW, OB_KSIEG.ID_KONTA_K,OB_KSIEG.ID_KSG, OB_KSIEG.DATA_WYK, OB_KSIEG.RAZEM,   "
          "OB_KSIEG.KWOTA, OB_KSIEG.TYP, OB_KSIEG.RATA, OB_KSIEG.STATUS, OB_KSIEG.ID_SYSTEMU, OB_KSIEG.ID_KONTA_W, "
          "VK_ZOBOW.NAZWA, OB_KSIEG.ID_DOK,  OB_KSIEG.STAWKA_VAT, OB_KSIEG.PROC_VAT, OB_KSIEG.KWOTA_VAT , "
          "OB_KSIEG.ID_ZOBOW_W, OB_KSIEG.NOTES, OB_KSIEG.ID_RATY   FROM OB_KSIEG INNER JOIN VK_ZOBOW ON "
          "OB_KSIEG.ID_ZOBOW =VK_ZOBOW.ID_ZOBOW   WHERE ID_KONTA_K =:ID_KONTA_K AND ID_ZOBOW   =:ID_ZOBOW  AND ROK "
          "=:ROK AND (STATUS='N' OR STATUS='O')   AND KWOTA<>0 AND (" + std::string(war) +
          ") ORDER BY DATA_WYK, RATA, TYP";
    mng::QueryDB& q = *query("quKontrKsg");
    q.setSQL(text);
    if (byKontoW) {
        q.paramByName("ID_SYSTEMU").SetAsInteger(konto->FieldByName("ID_SYSTEMU").AsInteger());
        q.paramByName("ID_KONTA_W").SetAsInteger(konto->FieldByName("ID_KONTA_W").AsInteger());
    } else {
        q.paramByName("ID_ZOBOW").SetAsInteger(konto->FieldByName("ID_ZOBOW").AsInteger());
        q.paramByName("ID_KONTA_K").SetAsInteger(konto->FieldByName("ID_KONTA_K").AsInteger());
    }
    q.paramByName("ROK").SetAsInteger(konto->FieldByName("ROK").AsInteger());
    data::ClientDataSet& kontr = *client("quKontrKsg");
    kontr.Close();
    q.open();
    kontr.Open();
    q.close();
    if (transaction_->inTransaction()) transaction_->commit();
}

core::TDateTime TDM_Base::readDefaultDate() {
    return ini_->readDateTime("WARTOŚCI DOMYŚLNE", "Bieżąca data", core::Now());
}

void TDM_Base::writeDefaultDate(core::TDateTime data) {
    ini_->writeDateTime("WARTOŚCI DOMYŚLNE", "Bieżąca data", data);
}

std::string TDM_Base::kontoSQL(bool byKontoW) {
    if (byKontoW)
        return "SELECT I.ID_SYSTEMU, I.ID_KONTA_W,I.STATUS, I.UWAGI OPIS,I.UWAGI_KSG, W.ID_ZOBOW, W.ID_KONTA_K, "
               "W.OPERATOR FROM VK_KONTA_W I INNER JOIN OB_KONTA_W W ON (I.ID_SYSTEMU=W.ID_SYSTEMU AND I.ID_KONTA_W "
               "= W.ID_KONTA_W)WHERE I.ID_KONTA_W  = :ID_KONTA AND I.ID_SYSTEMU =:ID";
    return "SELECT * FROM OB_KONTA_K  WHERE ID_KONTA_K  = :ID_KONTA AND ID_ZOBOW   =:ID";
}

std::string TDM_Base::ksiegSQL(bool byKontoW) {
    if (byKontoW)
        return "select * from OB_KSIEG where ID_SYSTEMU=:ID_SYSTEMU and ID_KONTA_W=:ID_KONTA_W and rok=:PROK and "
               "(status = 'N' OR status = 'O')";
    return "select * from OB_KSIEG where id_zobow=:ID_ZOBOW and id_konta_k=:ID_KONTA_K and rok=:PROK and (status = "
           "'N' OR status = 'O') ";
}

void TDM_Base::quKontaCalcFields(data::DataSet& ds) {
    const std::string s = tekst(ds, "STATUS");
    if (s.empty()) return;
    const char* text = "NIEOKREŚLONE";
    switch (s[0]) {
    case 'A': text = "AKTYWNE"; break;
    case 'E': text = "ZAWIESZONE"; break;
    case 'W': text = "WIERZYTELNOŚCI"; break;
    case 'Z': text = "ZAMKNIĘTE"; break;
    }
    ustaw(ds, "NAZ_STATUS", text);
}

void TDM_Base::quRozKsiegCalcFields(data::DataSet& ds) { calcStat(ds); }

void TDM_Base::quCaleKsiegCalcFields(data::DataSet& ds) {
    calcStat(ds);
    ustaw(ds, "WYMIAR", fkdict::SlZob::instance().getShortName(ds.FieldByName("ID_ZOBOW").AsInteger(), " "));
    if (data::Field* kn = ds.FindField("KONTROPIS"); kn && !tekst(ds, "KONTRNAZWA").empty()) {
        kn->SetAsString(tekst(ds, "KONTRNAZWA") + ", rata:" + tekst(ds, "KONTRRATA") + ", data wykonania:" +
                        tekst(ds, "KONTRDATA_W") + ", kwota:" + tekst(ds, "KONTRKWOTA"));
    }
    ustaw(ds, "BIEZNAZ", tekst(ds, "BIEZACE") == "T" ? "Bieżące" : "Saldo");
    bool rodzaj;
    if (tekst(ds, "TYP") == "S")
        rodzaj = ds.FieldByName("KWOTA").AsCurrency() < core::Currency();
    else
        rodzaj = tekst(ds, "WINIEN_MA") == "W";
    ustaw(ds, "FORMA_PO", tekst(ds, rodzaj ? "NAZPO" : "NAZFORMY"));
}

void TDM_Base::quListaOsobCalcFields(data::DataSet& ds) {
    ustaw(ds, "POW", "BLAD");
    const std::string p = tekst(ds, "POWIAD");
    if (p == "T") ustaw(ds, "POW", "Tak");
    if (p == "N") ustaw(ds, "POW", "Nie");
}

void TDM_Base::quWykazKontCalcFields(data::DataSet& ds) {
    ustaw(ds, "NRKONTA", tekst(ds, "ID_ZOBOW") + "-" + tekst(ds, "ID_KONTA_K"));
}

void TDM_Base::cdUpomCalcFields(data::DataSet& ds) {
    const int dos = ds.FieldByName("NUMER_DOS").AsInteger();
    const int numer = dos >= 1 ? dos : ds.FieldByName("NUMER").AsInteger();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d", numer);
    ustaw(ds, "CALY_NUMER", std::string(buf) + "/" + tekst(ds, "ROK"));
    if (const std::string tyt = tekst(ds, "TYT_NUMER"); !tyt.empty()) ustaw(ds, "CALY_NR_TYT", tyt);
    if (const std::string s = tekst(ds, "STATUS"); !s.empty()) {
        const char* text = "Nieokreślone";
        switch (s[0]) {
        case 'A': text = "Anulowane"; break;
        case 'D': text = "Wydrukowane"; break;
        case 'O': text = "Odebrane"; break;
        case 'P': text = "Opłacone"; break;
        case 'R': text = "Archiwum"; break;
        case 'T': text = "Tytuł wykonawczy"; break;
        case 'W': text = "Wysłane"; break;
        case 'Z': text = "Zwrócone"; break;
        case 'K': if (server_ == Server::IBX) text = "KRD wydrukowane"; break;
        case 'Q': if (server_ == Server::IBX) text = "KRD odebrane"; break;
        }
        ustaw(ds, "NAZ_STATUS", text);
    }
    const int osoba = ds.FieldByName("ID_OSOBY").AsInteger();
    const int adres = ds.FieldByName("ID_ADRESU").AsInteger();
    if (osoba >= 1 && adres >= 1) {
        nms::Podmiot p = nms::load(mng::PodmiotID(osoba, adres), false);
        ustaw(ds, "OSOBA", p.getNazwa() + " " + p.getAdresText(false));
    }
}

void TDM_Base::cZalSUMAGetText(data::Field&, std::string& text, bool) {
    data::ClientDataSet& z = *client("cZal");
    const std::string razem = z.FieldByName("RAZEM_RAZEM").AsString();
    core::Currency total;
    if (!razem.empty()) total = core::Currency::fromDouble(z.FieldByName("RAZEM_RAZEM").AsFloat());
    text = core::CurrToStrF(total + kosztyAdm_, core::FloatFormat::Currency, 2);
}

#endif
