#include "NowaVmModel.h"

#include "core/DateTimeFormat.h"
#include "core/Files.h"
#include "data/ClientDataSet.h"
#include "dbf/Table.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"

using data::FieldType;

namespace {

const char* const kNowaInsert =
    "INSERT INTO VM_REJESTR (LP, DATA, DATA_DOK, NAZWA, ADRES, KWOTA, ODSETKI, ID_OSOBY, ID_ADRESU, "
    "DOKUMENT, NUMERDOK, ID_OPLATY, ZWROT, OPIS, ID_ROZL, OPERATOR, ID_OPERATOR, PODSTAWA, STAWKA, "
    "NAL_STAWKA, NUMER_GEN, SESJA, WYCIAG) VALUES (:LP, :DATA, :DATA_DOK, :NAZWA, :ADRES, :KWOTA, "
    ":ODSETKI, :ID_OSOBY, :ID_ADRESU, :DOKUMENT, :NUMERDOK, :ID_OPLATY, :ZWROT, :OPIS, :ID_ROZL, "
    ":OPERATOR, :ID_OPERATOR, :PODSTAWA, :STAWKA, :NAL_STAWKA, :NUMER_GEN, :SESJA, :WYCIAG)";

void bindInt(mng::QueryDB& q, data::DataSet& ds, const char* name) {
    q.paramByName(name).SetAsInteger(ds.FieldByName(name).AsInteger());
}
void bindText(mng::QueryDB& q, data::DataSet& ds, const char* name) {
    q.paramByName(name).SetAsString(ds.FieldByName(name).AsString());
}
void bindAmount(mng::QueryDB& q, data::DataSet& ds, const char* name) {
    q.paramByName(name).SetAsCurrency(ds.FieldByName(name).AsCurrency());
}
void bindDate(mng::QueryDB& q, data::DataSet& ds, const char* name) {
    data::Field& f = ds.FieldByName(name);
    if (f.IsNull())
        q.paramByName(name).Clear();
    else
        q.paramByName(name).SetAsDateTime(f.AsDateTime());
}
// An id of the entity register: NULL for 0 or empty.
void bindId(mng::QueryDB& q, data::DataSet& ds, const char* name) {
    const int v = ds.FieldByName(name).AsInteger();
    data::Param& p = q.paramByName(name);
    if (v == 0) {
        p.SetDataType(FieldType::ftInteger);
        p.Clear();
    } else {
        p.SetAsInteger(v);
    }
}

}  // namespace

NowaVmModel::NowaVmModel() : kinds_(std::make_unique<mng::StreamDB>()), insert_(std::make_unique<mng::QueryDB>()) {}

NowaVmModel::~NowaVmModel() = default;

data::ClientDataSet& NowaVmModel::getKinds()
{
    kinds_->close();
    kinds_->openSQL("SELECT * FROM VM_SLOW", -1);
    return kinds_->dataSet();
}

int NowaVmModel::readNumber(const std::string& sqlText)
{
    mng::QueryDB q;
    q.openSQL(sqlText);
    const int n = q.fieldByName("NOWYNUMER").AsInteger();
    q.close();
    return n;
}

int NowaVmModel::newLp() { return readNumber("SELECT NOWYNUMER FROM VM_NEWOS"); }

int NowaVmModel::newNumber() { return readNumber("SELECT * FROM VM_NEWUNO"); }

void NowaVmModel::insert(data::DataSet& fee, mng::TransactionDB* transaction)
{
    std::unique_ptr<mng::QueryDB> own = transaction ? transaction->newQuery() : nullptr;
    mng::QueryDB& q = own ? *own : *insert_;
    q.setSQL(kNowaInsert);
    q.prepare();
    insertWith(q, fee);
}

std::unique_ptr<mng::QueryDB> NowaVmModel::prepareInsert(mng::TransactionDB& transaction)
{
    std::unique_ptr<mng::QueryDB> q = transaction.newQuery();
    q->setSQL(kNowaInsert);
    q->prepare();
    return q;
}

void NowaVmModel::insertWith(mng::QueryDB& q, data::DataSet& fee)
{
    for (const char* n : {"LP", "ID_OPLATY", "ZWROT", "SESJA"}) bindInt(q, fee, n);
    // Fees taken over from the cash desk have neither an operator id nor a running number.
    for (const char* n : {"ID_OPERATOR", "NUMER_GEN"}) {
        if (fee.FieldByName(n).IsNull()) {
            q.paramByName(n).SetDataType(FieldType::ftInteger);
            q.paramByName(n).Clear();
        } else {
            bindInt(q, fee, n);
        }
    }
    for (const char* n : {"DATA", "DATA_DOK"}) bindDate(q, fee, n);
    for (const char* n : {"KWOTA", "ODSETKI", "PODSTAWA", "STAWKA", "NAL_STAWKA"}) bindAmount(q, fee, n);
    for (const char* n : {"NAZWA", "ADRES", "DOKUMENT", "NUMERDOK", "OPIS", "OPERATOR", "WYCIAG"})
        bindText(q, fee, n);
    for (const char* n : {"ID_OSOBY", "ID_ADRESU"}) bindId(q, fee, n);
    data::Param& rozl = q.paramByName("ID_ROZL");
    if (fee.FieldByName("ID_ROZL").AsInteger() == 1) {
        rozl.SetAsInteger(1);
    } else {
        rozl.SetDataType(FieldType::ftInteger);
        rozl.Clear();
    }
    q.execute();
}

void NowaVmModel::defineFee(data::ClientDataSet& fee)
{
    fee.Close();
    fee.FieldDefs().clear();
    const data::FieldDef defs[] = {
        {"LP", FieldType::ftInteger},          {"DATA", FieldType::ftDateTime},
        {"DATA_DOK", FieldType::ftDateTime},   {"NAZWA", FieldType::ftString, 80},
        {"ADRES", FieldType::ftString, 80},    {"KWOTA", FieldType::ftCurrency},
        {"ODSETKI", FieldType::ftCurrency},    {"ID_OSOBY", FieldType::ftInteger},
        {"ID_ADRESU", FieldType::ftInteger},   {"DOKUMENT", FieldType::ftString, 1},
        {"NUMERDOK", FieldType::ftString, 20}, {"ID_OPLATY", FieldType::ftInteger},
        {"ZWROT", FieldType::ftSmallint},      {"OPIS", FieldType::ftString, 80},
        {"ID_ROZL", FieldType::ftInteger},     {"OPERATOR", FieldType::ftString, 10},
        {"PODSTAWA", FieldType::ftCurrency},   {"STAWKA", FieldType::ftCurrency},
        {"NAL_STAWKA", FieldType::ftCurrency}, {"NUMER_GEN", FieldType::ftInteger},
        {"SESJA", FieldType::ftInteger},       {"WYCIAG", FieldType::ftString, 20},
        {"ID_OPERATOR", FieldType::ftInteger}, {"NAZ_OPLATY", FieldType::ftString, 80},
    };
    for (const auto& d : defs) fee.FieldDefs().push_back(d);
    fee.CreateDataSet();
}

int NowaVmModel::checkFee(data::DataSet& fee)
{
    const bool refund = fee.FieldByName("ZWROT").AsInteger() == 1;
    const core::Currency amount = fee.FieldByName("KWOTA").AsCurrency();
    if (!refund && amount < core::Currency()) return kCheckNegativeFee;
    if (refund && amount > core::Currency()) return kCheckPositiveRefund;
    if (fee.FieldByName("ID_OPLATY").IsNull()) return kCheckNoKind;
    return 0;
}

std::string NowaVmModel::checkText(int check)
{
    switch (check) {
    case kCheckNegativeFee: return "Niepoprawna kwota Velmora";
    case kCheckPositiveRefund: return "Niepoprawna kwota Velmora\nZwroty należy podawać z kwotą ujemną";
    case kCheckNoKind: return "Nie wybrano rodzaju opłaty";
    default: return {};
    }
}

NowaVmModel::QueueRecord NowaVmModel::queueRecord(data::DataSet& fee, const std::string& kodKasy, double amount)
{
    QueueRecord r;
    r.czas = core::TimeToStr(core::Now());
    r.rodzaj = kodKasy;
    r.kwota = amount;
    r.nrWplaty = std::to_string(fee.FieldByName("LP").AsInteger());
    r.imieNazw = fee.FieldByName("NAZWA").AsString();
    r.adres = fee.FieldByName("ADRES").AsString();
    r.numerEwid = fee.FieldByName("NUMERDOK").AsString();
    r.data = fee.FieldByName("DATA").AsDateTime();
    r.nrRaty = fee.FieldByName("OPIS").AsString();
    return r;
}

void NowaVmModel::appendCashQueue(const std::string& path, const QueueRecord& r)
{
    dbf::Table t;
    t.SetDatabaseName(core::ExtractFilePath(path));
    t.SetTableName(core::ExtractFileName(path));
    t.Open();
    try {
        t.Append();
        auto set = [&](const char* name, const core::Variant& v) {
            if (data::Field* f = t.FindField(name)) f->SetValue(v);
        };
        set("CZAS", core::Variant(r.czas));
        set("RODZAJ", core::Variant(r.rodzaj));
        set("OPERATOR", core::Variant(std::string("VELMORA")));
        set("KWOTA", core::Variant(r.kwota));
        set("NRWPLATY", core::Variant(r.nrWplaty));
        set("IMIENAZW", core::Variant(r.imieNazw));
        set("ADRES", core::Variant(r.adres));
        set("NUMER_EWID", core::Variant(r.numerEwid));
        set("KWOTAZAL", core::Variant(0.0));
        set("KWOTAODS", core::Variant(0.0));
        set("KWOTAKOS", core::Variant(0.0));
        set("DATA", core::Variant::fromDateTime(r.data));
        set("NRRATY", core::Variant(r.nrRaty));
        set("NIP", core::Variant(std::string()));
        t.Post();
    } catch (...) {
        if (t.State() != data::DataSetState::dsBrowse) t.Cancel();
        t.Close();
        throw;
    }
    t.Close();
}
