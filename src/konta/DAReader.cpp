#include "konta/DAReader.h"

#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"

namespace hvda {

std::string FieldFacade::asString() const { return field_->AsString(); }
int FieldFacade::asInteger() const { return field_->AsInteger(); }

void ParamFacade::setInteger(int v) {
    if (param_->DataType() == data::FieldType::ftUnknown) param_->SetDataType(data::FieldType::ftInteger);
    param_->SetValue(core::Variant(v));
}

void ParamFacade::setDate(core::TDateTime v) {
    if (param_->DataType() == data::FieldType::ftUnknown) param_->SetDataType(data::FieldType::ftDateTime);
    param_->SetValue(core::Variant::fromDateTime(v));
}

void ParamFacade::setString(const std::string& v) {
    if (param_->DataType() == data::FieldType::ftUnknown) param_->SetDataType(data::FieldType::ftString);
    param_->SetValue(core::Variant(v));
}

DAReader::DAReader() : query_(std::make_unique<mng::QueryDB>()) {}
DAReader::~DAReader() = default;

void DAReader::setQuery(const mng::Query& query) { query_->setQuery(query, nullptr); }
void DAReader::open() { query_->open(); }
FieldFacade DAReader::field(const std::string& name) { return FieldFacade(query_->fieldByName(name)); }
void DAReader::close() { query_->close(); }

}  // namespace hvda
