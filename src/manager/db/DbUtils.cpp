/*
 * Small helpers that callers use when preparing queries and datasets. The typed setters meet in
 * setValue, which picks the connection manager through connectionOrDefault and leaves the actual
 * assignment to it. The field helpers accept a null pointer and then do nothing or return false.
 */
#include "manager/db/DbUtils.h"

#include <vector>

#include "core/Text.h"
#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"

namespace mng {

std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The bound is inclusive, and the last name moves start to size + 1, which ends the loop. For
    // "A;;B" start runs 0, 2, 3, 5: "A" is kept, the empty piece is dropped, "B" is kept.
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string name = core::Trim(std::string_view(list).substr(start, end - start));
        if (!name.empty()) out.push_back(std::move(name));
        start = end + 1;
    }
    return out;
}

bool inNameList(const std::string& name, const std::vector<std::string>& list) {
    for (const std::string& n : list)
        if (core::SameText(n, name)) return true;
    return false;
}

ConnectionMan* connectionOrDefault(ConnectionMan* connection) {
    return connection ? connection : &ManagerDB::instance().man();
}

namespace {
void setValue(ConnectionMan* connection, int kind, data::Param* param, const core::Variant& value) {
    // Checked before the manager is looked up, so a missing parameter does not raise even when no
    // manager exists.
    if (!param) return;
    connectionOrDefault(connection)->setParamValue(kind, param, value);
}
}  // namespace

void setParamTypeInt(ConnectionMan* connection, data::Param* param) {
    if (!param) return;
    connectionOrDefault(connection)->setParamType(fkInteger, param);
}

void setParamInt(ConnectionMan* c, data::Param* p, int v) { setValue(c, fkInteger, p, core::Variant(v)); }
void setParamDouble(ConnectionMan* c, data::Param* p, double v) { setValue(c, fkNumeric, p, core::Variant(v)); }
void setParamCurrency(ConnectionMan* c, data::Param* p, core::Currency v) { setValue(c, fkNumeric, p, core::Variant(v)); }
void setParamDate(ConnectionMan* c, data::Param* p, core::TDateTime v) {
    setValue(c, fkTimeStamp, p, core::Variant::fromDateTime(v));
}
void setParamString(ConnectionMan* c, data::Param* p, const std::string& v) { setValue(c, fkString, p, core::Variant(v)); }

void copyParams(data::Params& target, const data::Params& source, bool replace) {
    if (replace) {
        target = source;
        return;
    }
    // A target parameter not yet filled: its name and its position in the target.
    struct ParamPair {
        std::string name;
        int index;
    };
    std::vector<ParamPair> pairs;
    for (int i = 0; i < target.Count(); ++i) pairs.push_back({target.Items(i).Name(), i});
    for (int i = 0; i < source.Count(); ++i) {
        const data::Param& s = source.Items(i);
        auto it = pairs.begin();
        while (it != pairs.end() && !core::SameText(it->name, s.Name())) ++it;
        data::Param* t = nullptr;
        if (it != pairs.end()) {
            t = &target.Items(it->index);
            // A used entry is taken out, so repeated names are filled in turn. With a target of A,
            // A and a source of A=1, a=2, A=3, the first gets 1, the second 2, and the third is
            // appended.
            pairs.erase(it);
        } else {
            // The new parameter is not entered in pairs, so a later source parameter of the same
            // name gets one of its own.
            t = &target.CreateParam(s.Name());
        }
        t->SetDataType(s.DataType());
        t->SetValue(s.Value());
        t->SetBound(s.Bound());
    }
}

void setKeyFields(data::DataSet* dataSet, const std::string& names) {
    if (!dataSet) return;
    for (const std::string& name : splitNames(names)) {
        data::Field* f = dataSet->FindField(name);
        // The flag is added to those already set; assigning it alone would drop the field's other
        // update flags.
        if (f) f->SetProviderFlags(f->GetProviderFlags() | data::pfInKey);
    }
}

bool isFieldChanged(const data::Field* field) {
    if (!field) return false;
    return !field->Value().equals(field->OldValue());
}

void setDateTimeFormat(data::Field* field, const std::string& displayFormat, const std::string& editMask) {
    if (!field) return;
    const data::FieldType t = field->DataType();
    // The type is tested first because the format and mask describe a date with time, and are not
    // meant for other field types.
    if (t != data::FieldType::ftDateTime && t != data::FieldType::ftTimeStamp) return;
    field->SetDisplayFormat(displayFormat);
    field->SetEditMask(editMask);
}

}  // namespace mng
