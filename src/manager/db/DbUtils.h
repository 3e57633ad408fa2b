#pragma once
// Helpers around parameters and fields of the data-access layer: typed setters that give a
// parameter the column type the connection probed (unset parameters then write a typed
// null), the merging of one parameter list into another, key-field marks for dataset
// updates, the change test of a field and the display format of date fields.
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace data {
class DataSet;
class Field;
class Param;
class Params;
}  // namespace data

namespace mng {

class ConnectionMan;

// The names of a ";"-separated column list, trimmed, empty names left out.
std::vector<std::string> splitNames(const std::string& list);
// The name equals one of the list's names as a whole, without regard to case.
bool inNameList(const std::string& name, const std::vector<std::string>& list);

// The given manager, or the application connection's one; raises VKEDefault when neither
// exists.
ConnectionMan* connectionOrDefault(ConnectionMan* connection);

// Each setter does nothing for a missing parameter; a parameter that already holds a
// value keeps its data type. Without a manager given or created they raise VKEDefault.
void setParamTypeInt(ConnectionMan* connection, data::Param* param);
void setParamInt(ConnectionMan* connection, data::Param* param, int value);
void setParamDouble(ConnectionMan* connection, data::Param* param, double value);
void setParamCurrency(ConnectionMan* connection, data::Param* param, core::Currency value);
void setParamDate(ConnectionMan* connection, data::Param* param, core::TDateTime value);
void setParamString(ConnectionMan* connection, data::Param* param, const std::string& value);

// Merges the source into the target: with replace the target becomes a copy of the source;
// otherwise each source parameter fills the next unused target parameter of its name
// (without regard to case) or is appended. The source is left alone.
void copyParams(data::Params& target, const data::Params& source, bool replace);

// Marks the named fields (";"-separated) as key fields of the dataset's updates; names the
// dataset lacks are skipped.
void setKeyFields(data::DataSet* dataSet, const std::string& names);

// The field's value differs from the value before the pending change (null against a value
// counts as changed); false for a missing field.
bool isFieldChanged(const data::Field* field);

// Display format and edit mask of a date-time or time-stamp field; other fields are left alone.
void setDateTimeFormat(data::Field* field, const std::string& displayFormat, const std::string& editMask);

}  // namespace mng
