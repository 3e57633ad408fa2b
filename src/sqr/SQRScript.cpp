/*
 * Converts the SQL lines to and from one text and looks up parameter definitions and column
 * settings, with a fallback for absent entries.
 */
#include "sqr/SQRScript.h"

#include "core/Text.h"

namespace sqr {

void SQRScript::setSqlText(const std::string& text) { sqlLines_ = core::StringList(core::splitLines(text)); }

std::string SQRScript::sqlText() const {
    std::string s;
    for (int i = 0; i < sqlLines_.count(); ++i) {
        if (i) s += "\r\n";
        s += sqlLines_[i];
    }
    return s;
}

SQRScriptParam SQRScript::paramDefinition(const std::string& name) const {
    // Uses find() because operator[] would add the name, which a const script must not do.
    auto it = params_.find(name);
    return it == params_.end() ? SQRScriptParam() : it->second;
}

std::string SQRScript::caption(const std::string& fieldName) const {
    std::string c = displayNames_.value(fieldName);
    return core::Trim(c).empty() ? fieldName : c;
}

int SQRScript::widthSetting(const std::string& fieldName) const { return sqrToInt(fieldSizes_.value(fieldName), 0); }

} // namespace sqr
