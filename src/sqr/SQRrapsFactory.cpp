/*
 * Chooses the report generator for a report type; types not caught in the switch end at the HTML
 * table, with a charting variant for the chart type.
 */
#include "sqr/T_MNG_SQR_HTMLTAB.h"
#include "sqr/T_MNG_SQR_HTMLTABCHART.h"
#include "sqr/T_MNG_SQR_TXT.h"
#include "sqr/T_MNG_SQR_Template.h"
#include "sqr/T_MNG_SQR_XML.h"
#include "sqr/T_SQRraps.h"

namespace sqr {

std::unique_ptr<T_SQRraps> createSQRraps(int reportType, bool fullEdition) {
    switch (reportType) {
    case srtText: return std::make_unique<T_MNG_SQR_TXT>();
    case srtXml: return std::make_unique<T_MNG_SQR_XML>();
    case srtTemplate:
        // In the full edition a template report breaks out to the HTML table below.
        if (!fullEdition) return std::make_unique<T_MNG_SQR_Template>();
        break;
    default: break;
    }
    std::unique_ptr<T_MNG_SQR_HTMLTAB> html;
    if (reportType == srtChart) html = std::make_unique<T_MNG_SQR_HTMLTABCHART>();
    else html = std::make_unique<T_MNG_SQR_HTMLTAB>();
    html->setFullEdition(fullEdition);
    return html;
}

} // namespace sqr
