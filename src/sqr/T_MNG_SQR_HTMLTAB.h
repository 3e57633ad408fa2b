#pragma once
// The HTML table output (every report type but text, chart and XML): an HTML 4.0 page with
// a style block, the header paragraphs, the table with group-sum and total rows, and the
// footer. Database values and parameter values in headers are escaped; script texts and
// the attribute columns (TRATRIB, THATRIB..., TDATRIB...) are the author's markup.
#include <map>
#include <memory>
#include <vector>

#include "sqr/T_SQRraps.h"

namespace ui {
class Canvas;
}

namespace sqr {

class T_MNG_SQR_HTMLTAB : public T_SQRraps {
public:
    // Row-span counters per dataset field.
    class RowSpanValues {
    public:
        void set(int column, int n);
        int get(int column) const;
        void decrement(int column);

    private:
        std::vector<int> v_;
    };

    T_MNG_SQR_HTMLTAB();
    ~T_MNG_SQR_HTMLTAB() override;

    // The full edition's page: support files and "sqrmain.css" in the program folder,
    // header cells aligned as their fields, no cell spans.
    void setFullEdition(bool full) { fullEdition_ = full; }
    bool fullEdition() const { return fullEdition_; }

    std::string makeReport(data::DataSet* dataSet) override;
    std::string groupRows(data::DataSet& dataSet, int level, GroupArray& sums, core::StringList& kept) override;
    virtual std::string cellValue(const std::string& text) const;
    virtual std::string styleRules() const;
    virtual std::string styleLinks();

    std::string documentStart();
    std::string headerParagraphs(const std::string& alignment) const;
    std::string footerParagraph(const std::string& alignment) const;
    static std::string documentEnd() { return "</body></html> "; }
    std::string fontStyle(int step) const;
    int zerosWidth(int n);
    int textWidth(const std::string& text);
    void writeSupportFiles(const std::string& folder);
    // & < > " as entities.
    static std::string escapeHtml(const std::string& text);

protected:
    std::string createOutputFile(const std::string& extension = ".html");
    void writeLine(const std::string& text, bool lineBreak);
    void closeOutputFile();
    void applyDisplayFormats(data::DataSet& dataSet);
    void writeTable(data::DataSet& dataSet, const std::string& alignment);

private:
    struct Column;
    void prepareColumns(data::DataSet& dataSet);
    std::string columnHeaderRow(data::DataSet& dataSet, int& width);
    std::string tableStart(int width) const;
    void writeRows(data::DataSet& dataSet);
    std::string totalRow(data::DataSet& dataSet, const std::map<std::string, core::Currency>& totals);
    bool pageBreak();
    std::string supportFolder() const;
    std::string dataCellAttributes(const Column& c, int& colSpan, int& rowSpan) const;

    SQROutputFile out_;
    int rowsOnPage_ = 0;
    bool onFirstPage_ = true;
    std::string borderColour_ = "#AAAAAA";
    bool fullEdition_ = false;
    std::unique_ptr<ui::Canvas> canvas_;
    std::vector<Column> columns_;
    data::Field* trAtrib_ = nullptr;
    data::Field* thAtrib_ = nullptr;
    data::Field* tdAtrib_ = nullptr;
};

} // namespace sqr
