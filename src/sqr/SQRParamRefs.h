#pragma once
// Parameter references in script texts: a colon followed by the parameter's name
// (WHERE D = :DATA_OD). Positions are 1-based character positions of one line.
#include <string>

#include "core/StringList.h"

namespace sqr {

// Whether the colon at the position opens a reference.
bool isParamStart(const std::string& line, int pos);
// The name that the marker colon at pos opens; pos moves to the character that ended the
// name (or one past the end). Empty and pos unchanged when pos holds no marker.
std::string readParamName(const std::string& line, int& pos);
// Names referred to in the lines. withEquals: "NAME=" once each (first spelling, first
// appearance); otherwise every occurrence as a bare name.
void collectParamNames(core::StringList& result, const core::StringList& lines, bool withEquals);
// Every reference replaced by its trimmed value from the name=value list (missing: empty).
void substituteParams(const core::StringList& values, const core::StringList& lines, core::StringList& result);
// The same over a multi-line text; the result is trimmed.
std::string substituteParamsInText(const core::StringList& values, const std::string& text);

} // namespace sqr
