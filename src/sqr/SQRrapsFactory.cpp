#include "sqr/T_MNG_SQR_HTMLTAB.h"
#include "sqr/T_MNG_SQR_HTMLTABCHART.h"
#include "sqr/T_MNG_SQR_TXT.h"
#include "sqr/T_MNG_SQR_XML.h"
#include "sqr/T_SQRraps.h"

namespace sqr {

std::unique_ptr<T_SQRraps> createSQRraps(int reportType) {
    switch (reportType) {
    case srtText: return std::make_unique<T_MNG_SQR_TXT>();
    case srtChart: return std::make_unique<T_MNG_SQR_HTMLTABCHART>();
    case srtXml: return std::make_unique<T_MNG_SQR_XML>();
    default: return std::make_unique<T_MNG_SQR_HTMLTAB>();
    }
}

} // namespace sqr
