/*
 * Holds a report script as plain state: string lists, a map of parameter definitions and single
 * settings that all start from defined values. The lists are handed out by reference and edited in
 * place, while the single settings go through setters that store what they are given, apart from
 * the chart label angle. The lookups by field name read the lists on each call, so an edit shows
 * in the next lookup. No setting is checked against another.
 */
#pragma once
// One report script in memory: the SQL lines, parameter definitions and values, the texts
// around the table and the settings that tell the outputs how to show the columns.
#include <map>
#include <string>

#include "core/StringList.h"
#include "sqr/SQRScriptParam.h"

namespace sqr {

// Report types ([REPORT] type); any other value is the HTML table.
enum SQRReportType { srtHtml = 0, srtText = 1, srtChart = 2, srtXml = 3, srtTemplate = 4 };

class SQRScript {
public:
    using ParamMap = std::map<std::string, SQRScriptParam>;

    SQRScript() = default;
    // Copies memberwise, so a field added to the class is carried over without a change here.
    void assign(const SQRScript& other) { *this = other; }

    // --- name=value lists and line lists -----------------------------------------------
    core::StringList& displayNames() { return displayNames_; }
    const core::StringList& displayNames() const { return displayNames_; }
    // The entries stay text; widthSetting() converts them on each call.
    core::StringList& fieldSizes() { return fieldSizes_; }
    const core::StringList& fieldSizes() const { return fieldSizes_; }
    core::StringList& displayFormats() { return displayFormats_; }
    const core::StringList& displayFormats() const { return displayFormats_; }
    // The order of the entries matters here and in groupFields(): sumIndex() and groupIndex()
    // return positions, so inserting or sorting entries shifts numbers handed out earlier.
    core::StringList& sumFields() { return sumFields_; }
    const core::StringList& sumFields() const { return sumFields_; }
    core::StringList& groupFields() { return groupFields_; }
    const core::StringList& groupFields() const { return groupFields_; }
    // Values are kept apart from the definitions in params_; clearParams() leaves this list as it
    // is.
    core::StringList& paramValues() { return paramValues_; }
    const core::StringList& paramValues() const { return paramValues_; }
    core::StringList& sqlLines() { return sqlLines_; }
    const core::StringList& sqlLines() const { return sqlLines_; }
    core::StringList& columnAlign() { return columnAlign_; }
    const core::StringList& columnAlign() const { return columnAlign_; }
    core::StringList& chartSeries() { return chartSeries_; }
    const core::StringList& chartSeries() const { return chartSeries_; }

    // Replaces the SQL lines by the lines of one text / appends one line.
    void setSqlText(const std::string& text);
    // Adds to the lines already there, whereas setSqlText() replaces them. After "A" and "B",
    // sqlText() returns the two with one CR LF between them and none at the end.
    void addSqlLine(const std::string& line) { sqlLines_.add(line); }
    // The SQL lines joined by line breaks.
    std::string sqlText() const;
    // Replaces the whole list, so names missing from the new one lose their values; change single
    // entries through paramValues().
    void setParamValues(const core::StringList& values) { paramValues_ = values; }

    // --- texts and numbers -------------------------------------------------------------
    const std::string& columnSeparator() const { return columnSeparator_; }
    void setColumnSeparator(const std::string& s) { columnSeparator_ = s; }
    const std::string& rowSeparator() const { return rowSeparator_; }
    void setRowSeparator(const std::string& s) { rowSeparator_ = s; }
    bool ordinalColumn() const { return ordinalColumn_; }
    int ordinalWidth() const { return ordinalWidth_; }
    // The width is stored even when the column is switched off, so setOrdinal(false, 0) also
    // overwrites the initial 5.
    void setOrdinal(bool on, int width) { ordinalColumn_ = on; ordinalWidth_ = width; }
    const std::string& headerExt() const { return headerExt_; }
    void setHeaderExt(const std::string& s) { headerExt_ = s; }
    const std::string& header() const { return header_; }
    void setHeader(const std::string& s) { header_ = s; }
    const std::string& footer() const { return footer_; }
    void setFooter(const std::string& s) { footer_ = s; }
    const std::string& comment() const { return comment_; }
    void setComment(const std::string& s) { comment_ = s; }
    const std::string& fontName() const { return fontName_; }
    int fontSize() const { return fontSize_; }
    // Name and size are replaced together; to change one, pass the current value of the other.
    void setFont(const std::string& name, int size) { fontName_ = name; fontSize_ = size; }
    bool wrapLines() const { return wrapLines_; }
    void setWrapLines(bool on) { wrapLines_ = on; }
    const std::string& indexFields() const { return indexFields_; }
    void setIndexFields(const std::string& s) { indexFields_ = s; }
    const std::string& reportGroup() const { return reportGroup_; }
    void setReportGroup(const std::string& s) { reportGroup_ = s; }
    // An int rather than SQRReportType, so a value outside the enum, such as 7, is kept as stored
    // and the caller has to apply the HTML fallback.
    int reportType() const { return reportType_; }
    void setReportType(int t) { reportType_ = t; }
    const std::string& accessCode() const { return accessCode_; }
    void setAccessCode(const std::string& s) { accessCode_ = s; }
    bool noTableHeader() const { return noTableHeader_; }
    void setNoTableHeader(bool on) { noTableHeader_ = on; }
    // Starts at -1, and the setter takes any int, so code that counts rows must be ready for a
    // negative number. The same goes for nextPageRows().
    int firstPageRows() const { return firstPageRows_; }
    void setFirstPageRows(int n) { firstPageRows_ = n; }
    int nextPageRows() const { return nextPageRows_; }
    void setNextPageRows(int n) { nextPageRows_ = n; }
    bool fixedTable() const { return fixedTable_; }
    void setFixedTable(bool on) { fixedTable_ = on; }
    const std::string& templateFile() const { return templateFile_; }
    void setTemplateFile(const std::string& s) { templateFile_ = s; }
    const std::string& eventsBefore() const { return eventsBefore_; }
    void setEventsBefore(const std::string& s) { eventsBefore_ = s; }
    const std::string& eventsAfter() const { return eventsAfter_; }
    void setEventsAfter(const std::string& s) { eventsAfter_ = s; }

    // --- chart -------------------------------------------------------------------------
    bool chartLegend() const { return chartLegend_; }
    void setChartLegend(bool on) { chartLegend_ = on; }
    int chartLegendAlignment() const { return chartLegendAlignment_; }
    // Stored unchecked, like the sizes and styles below; only the label angle is tested on its way
    // in.
    void setChartLegendAlignment(int a) { chartLegendAlignment_ = a; }
    bool chartDescription() const { return chartDescription_; }
    void setChartDescription(bool on) { chartDescription_ = on; }
    bool chartDescriptionNewPage() const { return chartDescriptionNewPage_; }
    void setChartDescriptionNewPage(bool on) { chartDescriptionNewPage_ = on; }
    bool chartMark() const { return chartMark_; }
    void setChartMark(bool on) { chartMark_ = on; }
    int chartMarkStyle() const { return chartMarkStyle_; }
    void setChartMarkStyle(int s) { chartMarkStyle_ = s; }
    int chartWidth() const { return chartWidth_; }
    void setChartWidth(int w) { chartWidth_ = w; }
    int chartHeight() const { return chartHeight_; }
    void setChartHeight(int h) { chartHeight_ = h; }
    int chartStyle() const { return chartStyle_; }
    void setChartStyle(int s) { chartStyle_ = s; }
    int chartXStyle() const { return chartXStyle_; }
    void setChartXStyle(int s) { chartXStyle_ = s; }
    const std::string& chartXField() const { return chartXField_; }
    void setChartXField(const std::string& s) { chartXField_ = s; }
    // Stays within 0 to 360, both included, because the field starts at 0 and its setter tests the
    // range: 360 is kept, while 361 and -1 become 0.
    int chartLabelAngle() const { return chartLabelAngle_; }
    // 0 to 360; anything else stores 0.
    void setChartLabelAngle(int a) { chartLabelAngle_ = (a < 0 || a > 360) ? 0 : a; }

    // --- parameter definitions (names compared exactly) ---------------------------------
    const ParamMap& params() const { return params_; }
    // Overwrites a definition of the same name as a whole, without merging. "Data" and "DATA" are
    // two separate entries.
    void storeParam(const std::string& name, const SQRScriptParam& p) { params_[name] = p; }
    // The stored definition, a default one added when the name is absent.
    SQRScriptParam& findOrAddParam(const std::string& name) { return params_[name]; }
    // Ends the life of every reference got from findOrAddParam(). Adding names does not, since
    // std::map leaves its elements in place.
    void clearParams() { params_.clear(); }
    // Chosen for a non-const script, so merely asking for an unknown name adds a default
    // definition that params() then lists; go through a const reference to look without adding.
    // Either way the result is a copy, and edits to it do not reach the map.
    SQRScriptParam paramDefinition(const std::string& name) { return findOrAddParam(name); }
    // The stored definition or a default one, without adding.
    SQRScriptParam paramDefinition(const std::string& name) const;

    // --- column settings of a dataset field ----------------------------------------------
    // Caption: [DISPLAYNAMES] entry, or the field name when that is blank.
    std::string caption(const std::string& fieldName) const;
    // [FIELDSIZES] entry as an integer, 0 when missing or not a number.
    int widthSetting(const std::string& fieldName) const;
    // Returned as stored, without the test for blanks that caption() makes.
    std::string displayFormat(const std::string& fieldName) const { return displayFormats_.value(fieldName); }
    // Position of the name among the [SUMFIELDS] / [GROUPS] keys, -1 when absent.
    int sumIndex(const std::string& fieldName) const { return sumFields_.indexOfName(fieldName); }
    int groupIndex(const std::string& fieldName) const { return groupFields_.indexOfName(fieldName); }

private:
    core::StringList displayNames_, fieldSizes_, displayFormats_, sumFields_, groupFields_, paramValues_, sqlLines_,
        columnAlign_, chartSeries_;
    // Both separators are strings, so they may be empty or longer than one character.
    std::string columnSeparator_ = "|";
    std::string rowSeparator_ = "-";
    bool ordinalColumn_ = false;
    int ordinalWidth_ = 5;
    std::string headerExt_, header_, footer_, comment_;
    std::string fontName_ = "Arial";
    int fontSize_ = 10;
    bool wrapLines_ = false;
    std::string indexFields_, reportGroup_;
    // Sorted by name, so a walk over params() does not follow the order of storing: "B" stored
    // before "A" comes out second.
    ParamMap params_;
    // 0 is srtHtml, so a script that sets no type gives an HTML table.
    int reportType_ = 0;
    std::string accessCode_;
    bool noTableHeader_ = false;
    int firstPageRows_ = -1;
    int nextPageRows_ = -1;
    bool fixedTable_ = false;
    std::string templateFile_, eventsBefore_, eventsAfter_;
    bool chartLegend_ = true;
    int chartLegendAlignment_ = 1;
    bool chartDescription_ = true;
    bool chartDescriptionNewPage_ = false;
    bool chartMark_ = false;
    int chartMarkStyle_ = 0;
    int chartWidth_ = 800;
    int chartHeight_ = 600;
    int chartStyle_ = 0;
    int chartXStyle_ = 0;
    std::string chartXField_;
    int chartLabelAngle_ = 0;
};

} // namespace sqr
