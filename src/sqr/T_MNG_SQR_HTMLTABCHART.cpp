/*
 * Builds an HTML page that shows the rows as a bitmap chart and, if the script asks for it, as a
 * table under the chart. makeReport opens the page, writes the header, lets writeChart walk the
 * rows, then writes the table and footer and closes the page. writeChart appends its image
 * paragraph to that open page and derives the bitmap's name from the page's path. Chart and table
 * share one data set, and writeChart leaves it at its end.
 */
#include "sqr/T_MNG_SQR_HTMLTABCHART.h"

#include "core/Files.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"

namespace sqr {

namespace {

const ui::Color kPalette[] = {
    ui::RGB(255, 0, 0),     ui::RGB(0, 128, 0),     ui::RGB(255, 255, 0),   ui::RGB(0, 0, 255),
    ui::RGB(128, 128, 128), ui::RGB(255, 0, 255),   ui::RGB(0, 128, 128),   ui::RGB(0, 0, 128),
    ui::RGB(128, 0, 0),     ui::RGB(0, 255, 0),     ui::RGB(192, 192, 192), ui::RGB(128, 0, 128),
    ui::RGB(0, 255, 255),   ui::RGB(0, 0, 0),       ui::RGB(192, 220, 192), ui::RGB(166, 202, 240),
    ui::RGB(255, 251, 240), ui::RGB(128, 128, 0),
};

} // namespace

// A negative index is moved to 18, one past the last palette entry, so it gets the same colour as
// an index beyond the palette: white, or olive in the full edition.
ui::Color T_MNG_SQR_HTMLTABCHART::seriesColor(int index) const {
    const int n = static_cast<int>(std::size(kPalette));
    if (index < 0) index = n;
    if (fullEdition()) {
        // White at 4, the rest one place later, olive beyond.
        if (index == 4) return ui::RGB(255, 255, 255);
        // Index 5 takes kPalette[4] (grey) and 17 takes kPalette[16]; from 18 on the fixed olive
        // is returned, so the array is not read past its end.
        if (index > 4) return index - 1 < n - 1 ? kPalette[index - 1] : ui::RGB(128, 128, 0);
    }
    return index < n ? kPalette[index] : ui::RGB(255, 255, 255);
}

ChartSeries T_MNG_SQR_HTMLTABCHART::newSeries(int style) {
    ChartSeries s;
    switch (style) {
    case 1: s.kind = SeriesKind::Pie; break;
    case 2: s.kind = SeriesKind::Area; break;
    case 3: s.kind = SeriesKind::Point; break;
    case 4: s.kind = SeriesKind::Line; break;
    case 5: s.kind = SeriesKind::HorizBar; break;
    case 7: s.kind = SeriesKind::FastLine; break;
    default: s.kind = SeriesKind::Bar;
    }
    return s;
}

bool T_MNG_SQR_HTMLTABCHART::excludedFromChart(data::DataSet& ds) {
    // A missing CHARTCODE column or a null in it keeps the row in the chart.
    data::Field* f = ds.FindField("CHARTCODE");
    if (!f || f->IsNull()) return false;
    return f->AsInteger() != 0;
}

std::string T_MNG_SQR_HTMLTABCHART::makeReport(data::DataSet* ds) {
    std::string path = createOutputFile();
    writeLine(documentStart(), true);
    writeLine(headerParagraphs("center"), true);
    // Without a data set the page holds just the header and footer texts.
    if (ds) {
        if (!ds->Active()) ds->Open();
        applyDisplayFormats(*ds);
        writeChart(*ds, path, "center");
        if (script_.chartDescription()) {
            if (script_.chartDescriptionNewPage())
                writeLine(fullEdition() ? "<div class=\"zlam\"> <div>" : "<div class=\"zlam\"> </div>", true);
            if (!fullEdition()) writeLine("<p align=\"center\">", true);
            writeTable(*ds, "center");
            if (!fullEdition()) writeLine("</p>", true);
        }
    }
    writeLine(footerParagraph("center"), true);
    writeLine(documentEnd(), true);
    closeOutputFile();
    return path;
}

void T_MNG_SQR_HTMLTABCHART::writeChart(data::DataSet& ds, const std::string& pagePath, const std::string& align) {
    TSQRChart chart;
    chart.width = script_.chartWidth();
    chart.height = script_.chartHeight();
    chart.legendVisible = script_.chartLegend();
    const int la = script_.chartLegendAlignment();
    // An alignment outside 0 to 3 falls back to 1.
    chart.legendAlignment = la >= 0 && la <= 3 ? la : 1;
    chart.legendFont.Name = chart.axisFont.Name = script_.fontName();
    chart.legendFont.Size = chart.axisFont.Size = script_.fontSize();
    chart.legendFont.Color = chart.axisFont.Color = ui::RGB(0, 0, 0);
    chart.bottomLabelsText = script_.chartXStyle() != 0;
    chart.bottomLabelAngle = script_.chartLabelAngle();

    const int style = script_.chartStyle();
    std::vector<data::Field*> fields;
    // An entry without a name part is taken whole as the field name. fields[k] and chart.series[k]
    // must stay in step, because the row loop below pairs them by index.
    for (int i = 0; i < script_.chartSeries().count(); ++i) {
        const std::string name = script_.chartSeries().name(i).empty() ? script_.chartSeries()[i]
                                                                         : script_.chartSeries().name(i);
        data::Field& f = ds.FieldByName(name);
        ChartSeries s = newSeries(style);
        s.title = script_.caption(f.FieldName());
        s.active = true;
        s.marksVisible = script_.chartMark();
        s.markStyle = script_.chartMarkStyle() >= 0 && script_.chartMarkStyle() <= 7 ? script_.chartMarkStyle() : 0;
        chart.series.push_back(s);
        fields.push_back(&f);
    }
    // Points are labelled from the script's X field, or else from the first column; with no
    // columns at all the labels stay empty.
    data::Field* labelField = nullptr;
    if (!core::Trim(script_.chartXField()).empty()) labelField = &ds.FieldByName(core::Trim(script_.chartXField()));
    else if (ds.FieldCount() > 0) labelField = &ds.Fields(0);

    int n = 1;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Skipping here also skips ++n, so charted rows are numbered without gaps: if the second
        // row is excluded, the third one gets position 2.
        if (excludedFromChart(ds)) continue;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            ChartPoint p;
            // A pie colours each row's slice, starting at index 0; the other styles give all
            // points of a series one colour.
            p.color = seriesColor(style == 1 ? n - 1 : static_cast<int>(k));
            p.label = labelField ? cellText(*labelField) : std::string();
            const double v = fields[k]->IsNull() ? 0.0 : fields[k]->AsCurrency().toDouble();
            // These styles swap the axes: the third charted row with value 12.5 becomes x = 12.5,
            // y = 3, where a line chart has x = 3, y = 12.5.
            if (style == 5 || style == 6) {
                p.x = v;
                p.y = n;
            } else {
                p.x = n;
                p.y = v;
            }
            chart.series[k].points.push_back(p);
        }
        ++n;
    }

    // Page and bitmap differ in extension alone, so the two stay together in one folder.
    const std::string bmp = core::ChangeFileExt(pagePath, ".bmp");
    try {
        // Saved before the image tag is written, so a failed save raises the error without leaving
        // a tag that points to no picture.
        chart.saveBmp(bmp);
    } catch (const core::Exception& e) {
        throw ESQRException("Nie można zapisać wykresu \"" + bmp + "\": " + e.message());
    }
    writeLine("<br><p align=\"" + align + "\">", true);
    const std::string src = escapeHtml(bmp);
    writeLine("<img  src=\"file://" + src + "\" border=\"0\" alt=\"" + src + "\" >", true);
    writeLine("</p><br>", true);
}

} // namespace sqr
