#pragma once
// Report type 4 of the reduced edition: the report as an SQR_XML document in the layout of
// type 3, written to the generator's output file ("SQR__hhmmDss.xml"). The script's
// template file is kept with the script but not applied here.
#include "sqr/T_MNG_SQR_XML.h"

namespace sqr {

class T_MNG_SQR_Template : public T_MNG_SQR_XML {
public:
    // The text, or the text and one blank when it is blank.
    std::string cellValue(const std::string& text) const override;
};

} // namespace sqr
