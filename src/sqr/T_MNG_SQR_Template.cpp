/*
 * Makes XML report cells by adding one blank to blank text.
 */
#include "sqr/T_MNG_SQR_Template.h"

#include "core/Text.h"

namespace sqr {

std::string T_MNG_SQR_Template::cellValue(const std::string& text) const {
    return core::Trim(text).empty() ? text + " " : text;
}

} // namespace sqr
