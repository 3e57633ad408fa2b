#include "ImportZKasyModel.h"

#include <cmath>
#include <cstdio>

#include "NOMARIS/PlatformNM.h"
#include "NowaVmModel.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Text.h"
#include "manager/db/TransactionMan.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "dbf/DbfFile.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"

namespace {

std::string dateLiteral(core::TDateTime date)
{
    int y = 0, m = 0, d = 0;
    core::DecodeDate(date, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
    return buf;
}

std::string text(data::DataSet& ds, const char* name)
{
    data::Field* f = ds.FindField(name);
    return f && !f->IsNull() ? core::TrimRight(f->AsString()) : std::string();
}

void setText(data::Param& p, const std::string& v) { p.SetAsString(v); }

// A text the register's column would cut is refused whole.
void setFeeText(data::Field& f, const std::string& v)
{
    if (f.Size() > 0 && core::charLength(v) > std::size_t(f.Size()))
        throw core::Exception("Tekst pola " + f.FieldName() + " ma " + std::to_string(core::charLength(v)) +
                              " znaków, rejestr mieści " + std::to_string(f.Size()) + ": " + v);
    f.SetAsString(v);
}

void setNull(data::Param& p, data::FieldType type)
{
    p.SetDataType(type);
    p.Clear();
}

}  // namespace

ImportZKasyModel::ImportZKasyModel(std::string folder)
    : folder_(std::move(folder)), fees_(std::make_unique<NowaVmModel>()), fee_(std::make_unique<data::ClientDataSet>())
{
    if (!folder_.empty() && folder_.back() != '/' && folder_.back() != '\\') folder_ += '/';
    NowaVmModel::defineFee(*fee_);
}

bool ImportZKasyModel::folderExists() const
{
    return core::DirectoryExists(core::ExcludeTrailingPathDelimiter(folder_.empty() ? std::string(".") : folder_));
}

void ImportZKasyModel::createQueue()
{
    dbf::DbfFile::create(queuePath(), {{"DATA", 'D', 8},
                                       {"NAZWA", 'C', 80},
                                       {"ADRES", 'C', 80},
                                       {"KWOTA", 'N', 12, 2},
                                       {"ODSETKI", 'N', 12, 2},
                                       {"OPIS", 'C', 80},
                                       {"NUMERDOK", 'C', 20},
                                       {"ID_OPLATY", 'N', 6, 0},
                                       {"OPERATOR", 'C', 10},
                                       {"NIP", 'C', 13},
                                       {"DOKUMENT", 'C', 80}});
}

ImportZKasyModel::~ImportZKasyModel() = default;

std::string ImportZKasyModel::descriptionPattern(const std::string& description)
{
    std::string pattern(1, '%');
    pattern += core::AnsiUpperCase(core::Trim(description));
    pattern += '%';
    return pattern;
}

std::string ImportZKasyModel::buildFilter(core::TDateTime date, bool byDescription, const std::string& description,
                                          Origin origin)
{
    std::vector<std::string> conditions;
    if (date != 0) {
        std::string c = "DATA = '";
        c += dateLiteral(date);
        c += '\'';
        conditions.push_back(c);
    }
    if (byDescription && !description.empty()) conditions.push_back("UPPER(OPIS) LIKE :OPIS");
    switch (origin) {
    case kWyciag: conditions.push_back("OPERATOR = 'WB-AUTO'"); break;
    case kInkaso: conditions.push_back("OPERATOR = 'INK-AUTO'"); break;
    case kKasa: conditions.push_back("NOT OPERATOR LIKE '%AUTO'"); break;
    case kRazem: break;
    }
    std::string where;
    for (const std::string& c : conditions) where += (where.empty() ? " WHERE " : " AND ") + c;
    return where;
}

ImportZKasyModel::Renewal ImportZKasyModel::renewQueue()
{
    if (!core::FileExists(templatePath())) return Renewal::kNoTemplate;
    dbf::DbfFile queue(queuePath(), dbf::DbfFile::ReadWrite);
    return queue.replaceWhenEmpty(templatePath()) ? Renewal::kRenewed : Renewal::kNotEmpty;
}

ImportZKasyModel::Row ImportZKasyModel::Row::read(data::DataSet& q)
{
    Row r;
    if (data::Field* f = q.FindField("DATA"); f && !f->IsNull()) {
        r.hasData = true;
        r.data = std::floor(f->AsDateTime());
    }
    auto amount = [&](const char* name, bool& has, core::Currency& v) {
        data::Field* f = q.FindField(name);
        has = f && !f->IsNull();
        if (has) v = f->AsCurrency();
    };
    amount("KWOTA", r.hasKwota, r.kwota);
    amount("ODSETKI", r.hasOdsetki, r.odsetki);
    if (data::Field* f = q.FindField("ID_OPLATY"); f && !f->IsNull()) {
        r.hasIdOplaty = true;
        r.idOplaty = f->AsInteger();
    }
    r.nazwa = text(q, "NAZWA");
    r.adres = text(q, "ADRES");
    r.opis = text(q, "OPIS");
    r.numerDok = text(q, "NUMERDOK");
    r.operatorText = text(q, "OPERATOR");
    r.nip = text(q, "NIP");
    r.dokument = text(q, "DOKUMENT");
    return r;
}

std::string ImportZKasyModel::Row::key() const
{
    std::string k;
    k += hasData ? std::to_string(static_cast<long long>(data)) : "-";
    k += '\x1f';
    k += hasKwota ? std::to_string(kwota.raw()) : "-";
    k += '\x1f';
    k += hasOdsetki ? std::to_string(odsetki.raw()) : "-";
    k += '\x1f';
    k += hasIdOplaty ? std::to_string(idOplaty) : "-";
    for (const std::string* s : {&nazwa, &adres, &opis, &numerDok, &operatorText, &nip, &dokument}) {
        k += '\x1f';
        k += *s;
    }
    return k;
}

ImportZKasyModel::Payer ImportZKasyModel::findPayer(const Row& row, bool byNip)
{
    Payer p;
    p.nazwa = row.nazwa;
    p.adres = row.adres;
    if (!byNip || row.nip.empty()) return p;
    mng::QueryDB q;
    q.setSQL(
        "SELECT BM.ID_OSOBY, BA.ID_ADRESU FROM NM_MAIN BM LEFT OUTER JOIN NM_ADRES BA ON (BM.ID_OSOBY = BA.ID_OSOBY) "
        "WHERE BM.NIP LIKE :NIP");
    q.prepare();
    q.paramByName("NIP").SetAsString(row.nip);
    q.open();
    if (!q.isEof()) {
        data::Field& adr = q.fieldByName("ID_ADRESU");
        p.id.set(q.fieldByName("ID_OSOBY").AsInteger(), adr.IsNull() ? -1 : adr.AsInteger());
    }
    q.close();
    if (p.id.isDefined()) {
        const nms::Podmiot entity = nms::load(p.id, false);
        p.nazwa = entity.getNazwa();
        p.adres = entity.getAdresText(false);
    }
    return p;
}

struct ImportZKasyModel::BatchQueries {
    std::unique_ptr<mng::QueryDB> lp, fee, rememberId, remember, savepoint, release, undo;
};

namespace {

const char* const kRememberId = "SELECT GEN_ID(GEN_VM_KOL_ZAREJ, 1) AS ID FROM RDB$DATABASE";
const char* const kRememberInsert =
    "INSERT INTO VM_KOL_ZAREJ (ID, LP, ZAPISANO, DATA, NAZWA, ADRES, KWOTA, ODSETKI, OPIS, NUMERDOK, ID_OPLATY, "
    "OPERATOR, NIP, DOKUMENT) VALUES (:ID, :LP, :ZAPISANO, :DATA, :NAZWA, :ADRES, :KWOTA, :ODSETKI, :OPIS, "
    ":NUMERDOK, :ID_OPLATY, :OPERATOR, :NIP, :DOKUMENT)";

std::unique_ptr<mng::QueryDB> prepared(mng::TransactionDB& t, const char* text)
{
    std::unique_ptr<mng::QueryDB> q = t.newQuery(text, nullptr);
    q->prepare();
    return q;
}

}  // namespace

int ImportZKasyModel::newLp()
{
    if (!batch_) return fees_->newLp();
    mng::QueryDB& q = *batchQ_->lp;
    q.open();
    const int n = q.fieldByName("NOWYNUMER").AsInteger();
    q.close();
    return n;
}

void ImportZKasyModel::beginBatch()
{
    if (batch_) return;
    batch_ = std::make_unique<mng::TransactionDB>();
    batch_->startTransaction();
    batchFees_ = 0;
    try {
        batchQ_ = std::make_unique<BatchQueries>();
        batchQ_->lp = prepared(*batch_, "SELECT NOWYNUMER FROM VM_NEWOS");
        batchQ_->fee = NowaVmModel::prepareInsert(*batch_);
        batchQ_->rememberId = prepared(*batch_, kRememberId);
        batchQ_->remember = prepared(*batch_, kRememberInsert);
        batchQ_->savepoint = prepared(*batch_, "SAVEPOINT VM_KOL_WIERSZ");
        batchQ_->release = prepared(*batch_, "RELEASE SAVEPOINT VM_KOL_WIERSZ");
        batchQ_->undo = prepared(*batch_, "ROLLBACK TO SAVEPOINT VM_KOL_WIERSZ");
    } catch (...) {
        rollbackBatch();
        throw;
    }
}

void ImportZKasyModel::commitBatch()
{
    if (!batch_) return;
    const int fees = batchFees_;
    batchQ_.reset();
    try {
        batch_->commit();
    } catch (...) {
        rollbackBatch();
        throw;
    }
    batch_.reset();
    batchFees_ = 0;
    if (feeStored)
        for (int i = 0; i < fees; ++i) feeStored();
}

void ImportZKasyModel::rollbackBatch()
{
    batchQ_.reset();
    if (batch_) {
        try {
            if (batch_->isActive()) batch_->rollback();
        } catch (...) {
        }
    }
    batch_.reset();
    batchFees_ = 0;
}

int ImportZKasyModel::registerFee(const Row& row, const Payer& payer, int lp, int session, const Options& o)
{
    data::ClientDataSet& f = *fee_;
    f.EmptyDataSet();
    f.Append();
    try {
        fillFee(f, row, payer, lp, session, o);
        f.Post();
    } catch (...) {
        f.Cancel();
        throw;
    }
    if (batch_) {
        BatchQueries& b = *batchQ_;
        b.savepoint->execute();
        try {
            NowaVmModel::insertWith(*b.fee, f);
            const int id = remember(row, lp, *b.rememberId, *b.remember);
            b.release->execute();
            ++batchFees_;
            return id;
        } catch (...) {
            b.undo->execute();
            throw;
        }
    }
    mng::TransactionDB transaction;
    mng::TransactionMan<mng::TransactionDB> guard(transaction, 'D');
    fees_->insert(f, &transaction);
    const int id = remember(row, lp, transaction);
    guard.commit();
    if (feeStored) feeStored();
    return id;
}

void ImportZKasyModel::fillFee(data::DataSet& f, const Row& row, const Payer& payer, int lp, int session,
                               const Options& o)
{
    auto set = [&](const char* name) -> data::Field& { return f.FieldByName(name); };
    set("LP").SetAsInteger(lp);
    if (o.ownDate)
        set("DATA").SetAsDateTime(o.nowaData);
    else if (row.hasData)
        set("DATA").SetAsDateTime(row.data);
    set("DATA_DOK").SetAsDateTime(o.dataDok);
    setFeeText(set("NAZWA"), payer.nazwa);
    setFeeText(set("ADRES"), payer.adres);
    set("KWOTA").SetAsCurrency(row.kwota);
    set("ODSETKI").SetAsCurrency(row.odsetki);
    set("ID_OSOBY").SetAsInteger(payer.id.isDefined() ? payer.id.getIdOsoby() : 0);
    set("ID_ADRESU").SetAsInteger(payer.id.isDefined() && payer.id.hasAddress() ? payer.id.getIdAdresu() : 0);
    const bool statement = row.operatorText == "WB-AUTO";
    setFeeText(set("DOKUMENT"), statement ? "U" : "A");
    setFeeText(set("NUMERDOK"), row.numerDok);
    if (o.ownKind)
        set("ID_OPLATY").SetAsInteger(o.kind);
    else if (row.hasIdOplaty)
        set("ID_OPLATY").SetAsInteger(row.idOplaty);
    set("ZWROT").SetAsInteger(row.kwota < core::Currency() ? 1 : 0);
    setFeeText(set("OPIS"), row.opis);
    setFeeText(set("OPERATOR"), row.operatorText);
    set("SESJA").SetAsInteger(session);
    setFeeText(set("WYCIAG"), statement ? row.numerDok : row.operatorText == "INK-AUTO" ? "INKASO" : "TORV");
}

void ImportZKasyModel::loadRemembered()
{
    remembered_.clear();
    mng::QueryDB q;
    q.openSQL(
        "SELECT ID, DATA, NAZWA, ADRES, KWOTA, ODSETKI, OPIS, NUMERDOK, ID_OPLATY, OPERATOR, NIP, DOKUMENT "
        "FROM VM_KOL_ZAREJ ORDER BY ID");
    for (; !q.isEof(); q.next()) {
        Row r;
        auto field = [&](const char* n) -> data::Field& { return q.fieldByName(n); };
        if ((r.hasData = !field("DATA").IsNull())) r.data = std::floor(field("DATA").AsDateTime());
        if ((r.hasKwota = !field("KWOTA").IsNull())) r.kwota = field("KWOTA").AsCurrency();
        if ((r.hasOdsetki = !field("ODSETKI").IsNull())) r.odsetki = field("ODSETKI").AsCurrency();
        if ((r.hasIdOplaty = !field("ID_OPLATY").IsNull())) r.idOplaty = field("ID_OPLATY").AsInteger();
        r.nazwa = field("NAZWA").AsString();
        r.adres = field("ADRES").AsString();
        r.opis = field("OPIS").AsString();
        r.numerDok = field("NUMERDOK").AsString();
        r.operatorText = field("OPERATOR").AsString();
        r.nip = field("NIP").AsString();
        r.dokument = field("DOKUMENT").AsString();
        remembered_.push_back({field("ID").AsInteger(), r.key(), false});
    }
    q.close();
}

int ImportZKasyModel::findRemembered(const Row& row)
{
    const std::string k = row.key();
    for (Remembered& r : remembered_)
        if (!r.used && r.key == k) {
            r.used = true;
            return r.id;
        }
    return 0;
}

int ImportZKasyModel::remember(const Row& row, int lp, mng::TransactionDB& transaction)
{
    std::unique_ptr<mng::QueryDB> id = prepared(transaction, kRememberId);
    std::unique_ptr<mng::QueryDB> insert = prepared(transaction, kRememberInsert);
    return remember(row, lp, *id, *insert);
}

int ImportZKasyModel::remember(const Row& row, int lp, mng::QueryDB& id, mng::QueryDB& q)
{
    id.open();
    const int newId = id.fieldByName("ID").AsInteger();
    id.close();
    q.paramByName("ID").SetAsInteger(newId);
    q.paramByName("LP").SetAsInteger(lp);
    q.paramByName("ZAPISANO").SetAsDateTime(core::Now());
    if (row.hasData)
        q.paramByName("DATA").SetAsDateTime(row.data);
    else
        setNull(q.paramByName("DATA"), data::FieldType::ftDate);
    auto amount = [&](const char* n, bool has, core::Currency v) {
        if (has)
            q.paramByName(n).SetAsCurrency(v);
        else
            setNull(q.paramByName(n), data::FieldType::ftCurrency);
    };
    amount("KWOTA", row.hasKwota, row.kwota);
    amount("ODSETKI", row.hasOdsetki, row.odsetki);
    if (row.hasIdOplaty)
        q.paramByName("ID_OPLATY").SetAsInteger(row.idOplaty);
    else
        setNull(q.paramByName("ID_OPLATY"), data::FieldType::ftInteger);
    setText(q.paramByName("NAZWA"), row.nazwa);
    setText(q.paramByName("ADRES"), row.adres);
    setText(q.paramByName("OPIS"), row.opis);
    setText(q.paramByName("NUMERDOK"), row.numerDok);
    setText(q.paramByName("OPERATOR"), row.operatorText);
    setText(q.paramByName("NIP"), row.nip);
    setText(q.paramByName("DOKUMENT"), row.dokument);
    q.execute();
    return newId;
}

void ImportZKasyModel::forget(int id)
{
    mng::QueryDB q;
    q.setSQL("DELETE FROM VM_KOL_ZAREJ WHERE ID = :ID");
    q.prepare();
    q.paramByName("ID").SetAsInteger(id);
    q.execute();
}

void ImportZKasyModel::forget(const std::vector<int>& ids)
{
    if (ids.empty()) return;
    mng::TransactionDB t;
    mng::TransactionMan<mng::TransactionDB> guard(t, 'D');
    std::unique_ptr<mng::QueryDB> q = t.newQuery("DELETE FROM VM_KOL_ZAREJ WHERE ID = :ID", nullptr);
    q->prepare();
    for (int id : ids) {
        q->paramByName("ID").SetAsInteger(id);
        q->execute();
    }
    q.reset();
    guard.commit();
}

std::string ImportZKasyModel::incompleteQueueNote(int lockTimeoutMs) const
{
    dbf::DbfFile::Counts c;
    try {
        dbf::DbfFile f(queuePath());
        f.setLockTimeout(lockTimeoutMs);
        c = f.recordCounts();
    } catch (const std::exception&) {
        return {};  // the queue's own reading reports it
    }
    if (!c.cut()) return {};
    return "Plik kolejki " + queuePath() + " jest niepełny (przerwany w trakcie zapisu): zapisów według nagłówka: " +
           std::to_string(c.counted) + ", odczytanych całych zapisów: " + std::to_string(c.whole) +
           ". Pozostałe zapisy zostają w pliku do następnego rejestrowania.";
}

void ImportZKasyModel::forgetUpTo(core::TDateTime when)
{
    mng::QueryDB q;
    q.setSQL("DELETE FROM VM_KOL_ZAREJ WHERE ZAPISANO <= :KIEDY");
    q.prepare();
    q.paramByName("KIEDY").SetAsDateTime(when);
    q.execute();
}
