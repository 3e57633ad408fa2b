/*
 * Writes the report as one SQR_XML document. makeReport puts out the opening, header and footer
 * elements, then writeFieldDefs describes the columns and itself calls writeData for the rows.
 * writeData adds up group sums and grand totals as it goes, and calls groupRows whenever a group
 * ends. These methods share the open file out_, so they work just between its create and close.
 * Texts from the script and the data are escaped as they are put into elements.
 */
#include "sqr/T_MNG_SQR_XML.h"

#include <map>

#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "sqr/SQRParamRefs.h"
#include "xml/XMLEscape.h"

namespace sqr {

namespace {

std::string esc(const std::string& s) { return xmlLib::escapeXML(s); }

const char* typeName(const data::Field& f) {
    if (f.IsNumeric()) return "numeric";
    if (data::isDateTimeType(f.DataType())) return "datetime";
    return "string";
}

// Any alignment other than right or centre is reported as left.
const char* alignName(const data::Field& f) {
    switch (f.GetAlignment()) {
    case data::Alignment::taRightJustify: return "right";
    case data::Alignment::taCenter: return "center";
    default: return "left";
    }
}

} // namespace

// Keeps a DATA element from being empty, as a null or blank field would otherwise make it.
std::string T_MNG_SQR_XML::cellValue(const std::string& text) const { return core::Trim(text).empty() ? " " : text; }

// step is added to the script's font size: with size 10, the header (step 2) gets 12, and the
// extended header and the footer (step 1) get 11.
std::string T_MNG_SQR_XML::fontAttributes(int step) const {
    return "  FONT_SIZE=\"" + std::to_string(script_.fontSize() + step) + "\"  FONT_NAME=\"" +
           esc(script_.fontName()) + ", Arial, Helvetica, sans-serif\"";
}

std::string T_MNG_SQR_XML::documentStart() const {
    // The declared encoding has to match what SQROutputFile::write produces, which is
    // Windows-1250; changing one without the other would garble national letters.
    return "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\n<SQR_XML>";
}

std::string T_MNG_SQR_XML::headerElements() const {
    const core::StringList& v = script_.paramValues();
    // Parameters are substituted before escaping, so a value such as "A&B" is escaped together
    // with the text around it.
    return "<HEADER" + fontAttributes(2) + "  align=\"left\">" + esc(substituteParamsInText(v, script_.header())) +
           "</HEADER><HEADER_EXT" + fontAttributes(1) + "  align=\"left\">" +
           esc(substituteParamsInText(v, script_.headerExt())) + "</HEADER_EXT>";
}

std::string T_MNG_SQR_XML::footerElement() const {
    return "<FOOTER" + fontAttributes(1) + "  ALIGN=\"left\">" +
           esc(substituteParamsInText(script_.paramValues(), script_.footer())) + "</FOOTER>";
}

std::string T_MNG_SQR_XML::documentEnd() { return "</SQR_XML>"; }

void T_MNG_SQR_XML::applyDisplayFormats(data::DataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
        data::Field& f = ds.Fields(i);
        std::string fmt = script_.displayFormat(f.FieldName());
        // cellText returns the formatted text of a numeric field just when a display format is
        // set, so this has to run before writeData. A blank script format changes nothing.
        if (f.IsNumeric() && !core::Trim(fmt).empty()) f.SetDisplayFormat(fmt);
    }
}

std::string T_MNG_SQR_XML::makeReport(data::DataSet* ds) {
    const std::string crlf = lineBreak();
    out_.create(outputFileName(".xml"));
    out_.write(documentStart() + crlf);
    out_.write(headerElements() + crlf);
    // The footer element comes before the field and row sections, not at the end of the document.
    out_.write(footerElement() + crlf);
    if (ds) {
        if (!ds->Active()) ds->Open();
        applyDisplayFormats(*ds);
        writeFieldDefs(*ds);
    }
    out_.write(documentEnd() + crlf);
    std::string path = out_.path();
    out_.close();
    return path;
}

void T_MNG_SQR_XML::writeFieldDefs(data::DataSet& ds) {
    const std::string crlf = lineBreak();
    std::string s = "<FIELDS_DEF>" + crlf;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const data::Field& f = ds.Fields(i);
        const std::string caption = script_.caption(f.FieldName());
        int w = script_.widthSetting(f.FieldName());
        // A negative setting is passed on unchanged as the mark of a hidden column. Any other is
        // replaced by the larger of display width and caption length: display width 10 and a
        // 12-character caption give 12.
        if (w >= 0) w = std::max(f.DisplayWidth(), static_cast<int>(core::charLength(caption)));
        s += "<FIELD>" + crlf;
        s += "<NAME>" + esc(f.FieldName()) + "</NAME>" + crlf;
        s += std::string("<TYPE>") + typeName(f) + "</TYPE>" + crlf;
        s += "<DATA_TYPE>" + std::to_string(data::ordinal(f.DataType())) + "</DATA_TYPE>" + crlf;
        // Numbers report the script's format, dates the field's own, and other types an empty one.
        std::string fmt = f.IsNumeric() ? script_.displayFormat(f.FieldName())
                          : data::isDateTimeType(f.DataType()) ? f.DisplayFormat() : std::string();
        s += "<DISPLAY_FORMAT>" + esc(fmt) + "</DISPLAY_FORMAT>" + crlf;
        s += "<DISPLAY_NAME>" + esc(caption) + "</DISPLAY_NAME>" + crlf;
        s += "<DISPLAY_SIZE>" + std::to_string(w) + "</DISPLAY_SIZE>" + crlf;
        s += std::string("<ALIGN>") + alignName(f) + "</ALIGN>" + crlf;
        s += "</FIELD>" + crlf;
    }
    s += "</FIELDS_DEF>" + crlf;
    out_.write(s);
    writeData(ds);
}

void T_MNG_SQR_XML::writeData(data::DataSet& ds) {
    const std::string crlf = lineBreak();
    out_.write("<FIELDS_DATA>" + crlf);
    const int groups = script_.groupFields().count();
    const int sums = script_.sumFields().count();
    GroupArray levels(groups, sums);
    std::map<std::string, core::Currency> totals;
    core::StringList kept;
    ds.First();
    // kept holds the group values of the row last written, which are compared with the next row to
    // find where a group ends.
    keepGroupValues(ds, kept);
    while (!ds.Eof()) {
        GroupLine line(sums);
        std::string row = "<ROW>" + crlf;
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const data::Field& f = ds.Fields(i);
            int k = script_.sumIndex(f.FieldName());
            // A column listed for summing is added up just when it is numeric; a null counts as
            // zero.
            if (k >= 0 && f.IsNumeric()) {
                core::Currency a = f.IsNull() ? core::Currency() : f.AsCurrency();
                totals[f.FieldName()] += a;
                line.add(k, a);
            }
            row += "<FIELD>" + crlf + "<NAME>" + esc(f.FieldName()) + "</NAME><DATA>" +
                   esc(cellValue(core::Trim(cellText(f)))) + "</DATA>" + crlf + "</FIELD>" + crlf;
        }
        row += "</ROW>" + crlf;
        out_.write(row);
        // Taken before Next, because the group row must show the values of the group that is
        // closing, not those of the row that follows.
        keepGroupValues(ds, kept);
        ds.Next();
        // The row's amounts go in before the break test, so a closing group includes its own last
        // row.
        levels.addLine(0, line);
        int level = groupBreakLevel(ds, kept);
        // With two groups, a change in the inner one gives level 1 and one group row; a change in
        // the outer one, or the end of the data, gives level 0 and two. No change gives level 2,
        // and nothing is written.
        if (level < groups) out_.write(groupRows(ds, level, levels, kept) + crlf);
        keepGroupValues(ds, kept);
    }
    if (!totals.empty()) {
        // SUM holds the number of summed columns here, whereas in group rows it holds the group
        // level. With no rows read, totals is empty and this row is left out.
        std::string row = "<ROW SUM=\"" + std::to_string(totals.size()) + "\">" + crlf;
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const data::Field& f = ds.Fields(i);
            std::string v = " ";
            if (auto it = totals.find(f.FieldName()); it != totals.end())
                v = cellValue(core::FormatCurr(script_.displayFormat(f.FieldName()), it->second));
            row += "<FIELD >" + crlf + "<NAME>" + esc(f.FieldName()) + "</NAME><DATA>" + esc(v) + "</DATA>" + crlf +
                   "</FIELD>" + crlf;
        }
        out_.write(row + "</ROW>" + crlf);
    }
    out_.write("</FIELDS_DATA>" + crlf);
}

// Recursion goes to the deepest level first, so inner group rows come before outer ones: a call
// with level 0 of two groups returns the row of level 1, then that of level 0. Past the last level
// it returns an empty text, which ends the recursion.
std::string T_MNG_SQR_XML::groupRows(data::DataSet& ds, int level, GroupArray& sums, core::StringList& kept) {
    const int groups = script_.groupFields().count();
    if (level >= groups) return {};
    const std::string crlf = lineBreak();
    std::string s = groupRows(ds, level + 1, sums, kept);
    s += "<ROW SUM=\"" + std::to_string(level) + "\">";
    GroupLine line = sums.line(level);
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const data::Field& f = ds.Fields(i);
        std::string v;
        int k = script_.sumIndex(f.FieldName());
        int g = script_.groupIndex(f.FieldName());
        if (k >= 0)
            v = core::FormatCurr(f.IsNumeric() ? script_.displayFormat(f.FieldName()) : std::string(), line.value(k));
        else if (g >= 0 && g <= level && g < kept.count())
            v = kept[g];
        s += "<FIELD><NAME>" + esc(f.FieldName()) + "</NAME><DATA>" + esc(cellValue(v)) + "</DATA></FIELD>" + crlf;
    }
    s += "</ROW>" + crlf;
    // Clears this level after its sums were read, so the next group starts from nothing.
    sums.reset(level);
    return s;
}

} // namespace sqr
