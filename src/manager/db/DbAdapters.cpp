/*
 * Turns a date-time column value into text through the core formatter.
 */
#include "manager/db/DbAdapters.h"

#include "core/DateTimeFormat.h"

namespace mng {

std::string DbDateTime::text() const { return core::DateTimeToStr(value_); }

}  // namespace mng
