#pragma once
// Report type 2: the HTML page with a chart of the rows above the table; the chart is a
// bitmap file beside the page. Everything is centred.
#include "sqr/T_MNG_SQR_HTMLTAB.h"
#include "sqr/TSQRChart.h"

namespace sqr {

class T_MNG_SQR_HTMLTABCHART : public T_MNG_SQR_HTMLTAB {
public:
    std::string makeReport(data::DataSet* dataSet) override;
    void writeChart(data::DataSet& dataSet, const std::string& pagePath, const std::string& alignment);
    // A series of the kind for [CHART] style: 1 pie, 2 area, 3 points, 4 line,
    // 5 horizontal bars, 7 fast line, any other vertical bars.
    static ChartSeries newSeries(int style);
    // Palette of the points (white from 18 on; the full edition's own palette).
    ui::Color seriesColor(int index) const;
    // A CHARTCODE column whose value is not 0 keeps the row out of the chart.
    static bool excludedFromChart(data::DataSet& dataSet);
};

} // namespace sqr
