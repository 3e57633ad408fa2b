#include "konta/DAReader.h"

#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Params.h"
#include "konta/FkDict.h"
#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/ControlsMan.h"

namespace hvda {

namespace {
const int kOracle = 2;
}  // namespace

// --- FieldTypeMng -------------------------------------------------------------------

FieldTypeMng::FieldTypeMng() {
    mng::QueryDB q;
    q.openSQL("SELECT DATA ,  KWOTA, ROK, NAZWA, LICZBA   FROM VK_TYPY_DANYCH");
    const char* kolumny[5] = {"ROK", "LICZBA", "NAZWA", "KWOTA", "DATA"};
    for (int i = 0; i < 5; ++i) typy_[i] = q.fieldByName(kolumny[i]).DataType();
    q.close();
}

FieldTypeMng& FieldTypeMng::instance() {
    return fkdict::detail::Jedynak<FieldTypeMng>::instance([] { return std::unique_ptr<FieldTypeMng>(new FieldTypeMng()); });
}

void FieldTypeMng::zwolnij() { fkdict::detail::Jedynak<FieldTypeMng>::zwolnij(); }

data::FieldType FieldTypeMng::typeFor(data::FieldType t) const {
    switch (t) {
        case data::FieldType::ftInteger: return typy_[0];
        case data::FieldType::ftFloat: return typy_[1];
        case data::FieldType::ftString: return typy_[2];
        case data::FieldType::ftCurrency: return typy_[3];
        case data::FieldType::ftDate: return typy_[4];
        default: return data::FieldType::ftUnknown;
    }
}

// --- FieldFacade --------------------------------------------------------------------

data::Field& FieldFacade::field() const {
    if (!dataSet_) throw core::EDatabaseError("Pole '" + name_ + "' nie ma zbioru danych");
    return dataSet_->FieldByName(name_);
}

int FieldFacade::asInteger() const {
    int v = 0;
    return core::TryStrToInt(field().EditText(), v) ? v : 0;
}

std::string FieldFacade::asString() const {
    const data::Field& f = field();
    return f.IsNull() ? std::string() : f.EditText();
}

core::Currency FieldFacade::asCurrency() const {
    core::Currency c;
    return core::Currency::tryParse(field().EditText(), c) ? c : core::Currency();
}

void FieldFacade::clear() { field().Clear(); }

void FieldFacade::attach() const {
    if (!dataSet_) return;
    if (data::Field* f = dataSet_->FindField(name_)) f->OnGetText = handler_;
}

std::string FieldsFacade::columnsText() const {
    std::string t;
    for (auto it = begin(); it != end(); ++it) {
        t += "'" + it->first + "'" + " AS " + it->first;
        t += std::next(it) != end() ? ", " : "  ";
    }
    return t;
}

void FieldsFacade::attachAll() const {
    for (const auto& [n, f] : *this) f.attach();
}

// --- ParamFacade --------------------------------------------------------------------

data::Param& ParamFacade::param() const {
    if (!param_) throw core::Exception("NULLOWY m_Param w ParamFacade");
    return *param_;
}

int ParamFacade::asInteger() const { return core::StrToInt(param().AsString()); }

std::string ParamFacade::asString() const { return param().AsString(); }

namespace {
// The server's type for the value, unless the caller declared one (a text type counts as
// undeclared where asked).
void typuj(data::Param& p, data::FieldType rodzaj, bool tekstNieWiaze) {
    const data::FieldType t = p.DataType();
    if (t == data::FieldType::ftUnknown || (tekstNieWiaze && t == data::FieldType::ftString))
        p.SetDataType(FieldTypeMng::instance().typeFor(rodzaj));
}
}  // namespace

// The values keep their own type: the driver converts them for the declared type, which
// spares a round trip through locale text.
void ParamFacade::setInteger(int v) {
    data::Param& p = param();
    typuj(p, data::FieldType::ftInteger, true);
    p.SetValue(core::Variant(v));
}

void ParamFacade::setString(const std::string& v) {
    data::Param& p = param();
    typuj(p, data::FieldType::ftString, false);
    p.SetValue(core::Variant(v));
}

void ParamFacade::setCurrency(const core::Currency& v) {
    data::Param& p = param();
    typuj(p, data::FieldType::ftCurrency, true);
    p.SetValue(core::Variant(v));
}

void ParamFacade::setDate(core::TDateTime v) {
    data::Param& p = param();
    typuj(p, data::FieldType::ftDate, true);
    p.SetValue(core::Variant::fromDateTime(v));
}

// --- tools --------------------------------------------------------------------------

bool isOracle() {
    mng::SystemInfo* si = mng::Manager::getInstance().getSystemInfo();
    return si && si->getConnectionInfo().getKind() == kOracle;
}

void clearNullFieldsByFacade(data::DataSet& ds) {
    for (data::Field* f : ds.FieldList())
        if (f->IsNull()) FieldFacade(f->FieldName(), &ds).clear();
}

void QueryConv::adaptFrom(mng::Query& q, bool oracle) const {
    std::string from = q.getFrom();
    if (oracle && q.isProcedureSource()) {
        const std::size_t nawias = from.find('(');
        from = nawias == std::string::npos ? " TABLE( " + from + "  )"
                                           : " TABLE( CAST( " + from + " AS TYPE_" + from.substr(0, nawias) + " ) )";
    }
    q.setFrom(from);
}

void QueryConv::addColumns(mng::Query& q, const FieldsFacade& pola) const {
    std::string kolumny = q.getColumns();
    const std::string dodatkowe = pola.columnsText();
    if (!kolumny.empty() && !dodatkowe.empty()) kolumny += ", " + dodatkowe;
    q.setColumns(kolumny);
}

// --- streams ------------------------------------------------------------------------

StreamDBFcd::StreamDBFcd() : stream_(std::make_unique<mng::StreamDB>()), query_(std::make_unique<mng::Query>()) {}
StreamDBFcd::~StreamDBFcd() = default;
void StreamDBFcd::setQuery(const mng::Query& q) { *query_ = q; }
void StreamDBFcd::open() {
    mng::ControlsMan wylacz(stream_->dataSet());
    stream_->openQuery(*query_, -1, false);
}
void StreamDBFcd::setSQL() { stream_->setSQL(query_->getSQL(false), false); }
void StreamDBFcd::first() { stream_->first(); }
void StreamDBFcd::last() { stream_->last(); }
void StreamDBFcd::next() { stream_->next(); }
bool StreamDBFcd::eof() { return stream_->isEof(); }
void StreamDBFcd::close() { stream_->close(); }
data::DataSet& StreamDBFcd::dataSet() { return stream_->dataSet(); }
data::Params& StreamDBFcd::params() { return query_->params(); }
mng::Query StreamDBFcd::getQuery() { return *query_; }

QueryDBFcd::QueryDBFcd() : queryDB_(std::make_unique<mng::QueryDB>()), query_(std::make_unique<mng::Query>()) {}
QueryDBFcd::~QueryDBFcd() = default;
void QueryDBFcd::setQuery(const mng::Query& q) { *query_ = q; }
void QueryDBFcd::open() {
    queryDB_->setQuery(*query_, nullptr);
    queryDB_->open();
}
void QueryDBFcd::setSQL() { queryDB_->setQuery(*query_, nullptr); }
void QueryDBFcd::first() { queryDB_->first(); }
void QueryDBFcd::last() {
    while (!eof()) next();
}
void QueryDBFcd::next() { queryDB_->next(); }
bool QueryDBFcd::eof() { return queryDB_->isEof(); }
void QueryDBFcd::close() { queryDB_->close(); }
data::DataSet& QueryDBFcd::dataSet() { return queryDB_->dataSet(); }
data::Params& QueryDBFcd::params() { return query_->params(); }
mng::Query QueryDBFcd::getQuery() { return *query_; }

// --- reader -------------------------------------------------------------------------

DAReader::DAReader(const int& rodzaj) {
    if (rodzaj == 0)
        control_ = std::make_unique<QueryDBFcd>();
    else
        control_ = std::make_unique<StreamDBFcd>();
    pole_ = FieldFacade("", &control_->dataSet());
}

DAReader::~DAReader() = default;

void DAReader::setQuery(const mng::Query& query) {
    mng::Query kopia(query);
    conv_.adaptFrom(kopia);
    conv_.addColumns(kopia, pola_);
    control_->setQuery(kopia);
}

void DAReader::open() {
    control_->open();
    pola_.attachAll();
}

void DAReader::close() { control_->close(); }
bool DAReader::eof() { return control_->eof(); }
void DAReader::next() { control_->next(); }
data::DataSet& DAReader::dataSet() { return control_->dataSet(); }
data::Params& DAReader::params() { return control_->params(); }

ParamFacade& DAReader::param(const std::string& name) {
    param_.setParam(&control_->query().paramByName(name));
    return param_;
}

FieldFacade& DAReader::field(const std::string& name) {
    pole_.setName(name);
    return pole_;
}

void DAReader::addField(const std::string& name, data::FieldGetTextEvent handler) {
    pola_.set(FieldFacade(name, &control_->dataSet(), std::move(handler)));
}

}  // namespace hvda
