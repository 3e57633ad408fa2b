#pragma once
// Banded report over a dataset: title, page header, column header, group headers and
// footers on expressions, detail, child bands, summary and page footer. Controls are
// labels, data fields, expressions (with SUM, COUNT, ... over the rows), system data
// and shapes; numbers take FormatFloat pictures. Prepare() lays the report out into a
// page list, which previews, printers and PDF files draw.
#include "print/PageList.h"
#include "ui/Graphics.h"
#include "ui/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace data { class DataSet; }

namespace prn {

enum class BandType {
    rbTitle, rbPageHeader, rbColumnHeader, rbGroupHeader, rbDetail, rbGroupFooter, rbSummary,
    rbPageFooter, rbChild
};
enum class Orientation { poPortrait, poLandscape };
enum class SysDataKind { qrsPageNumber, qrsPageCount, qrsDate, qrsTime, qrsDateTime, qrsReportTitle, qrsDetailNo };
enum class ShapeKind { qrsRectangle, qrsHorLine, qrsVertLine };

struct Frame {
    bool DrawLeft = false, DrawTop = false, DrawRight = false, DrawBottom = false;
    double Width = 0.2;   // mm
    ui::Color Color = ui::clBlack;
    bool any() const { return DrawLeft || DrawTop || DrawRight || DrawBottom; }
};

class ReportBand;

class ReportControl {
public:
    enum class Kind { Label, DBText, Expr, SysData, Shape };
    explicit ReportControl(Kind k) : kind_(k) {}
    Kind kind() const { return kind_; }

    std::string Name;
    double Left = 0, Top = 0, Width = 20, Height = 4.5;   // mm within the band
    ui::Font Font;
    ui::Alignment Alignment = ui::Alignment::Left;
    bool WordWrap = false;      // long text wraps; the band grows with it
    bool Enabled = true;
    bool Transparent = true;
    ui::Color Color = ui::clWhite;
    prn::Frame Frame;
    std::string Caption;        // label text; system data: text printed before the value
    std::string DataField;      // data field
    std::string Expression;     // expression (may be an aggregate such as SUM(KWOTA))
    std::string Mask;           // FormatFloat picture for numeric values
    bool ResetAfterPrint = true;  // aggregates start again after their band printed
    SysDataKind Data = SysDataKind::qrsPageNumber;
    ShapeKind Shape = ShapeKind::qrsRectangle;
    double PenWidth = 0.2;      // mm

    // The text the control prints for the current row (labels: the caption).
    std::string Text() const;

private:
    friend class Report;
    friend class ReportBand;
    Kind kind_;
    ReportBand* band_ = nullptr;
    struct Eval;
    std::shared_ptr<Eval> eval_;
};

class ReportBand {
public:
    ReportBand(BandType type, std::string name, double height);
    ~ReportBand();
    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;

    BandType Type;
    std::string Name;
    double Height;              // mm
    bool Enabled = true;        // a group header that is not enabled still groups
    bool ForceNewPage = false;
    bool Transparent = true;
    ui::Color Color = ui::clWhite;
    prn::Frame Frame;
    std::string Expression;     // group header: the rows of a group share its value
    ReportBand* FooterBand = nullptr;  // group header: its footer
    ReportBand* ChildBand = nullptr;   // printed right after this band

    // Before each printing: clear PrintBand to leave the band out this time.
    std::function<void(ReportBand& sender, bool& PrintBand)> BeforePrint;
    std::function<void(ReportBand& sender, bool BandPrinted)> AfterPrint;

    ReportControl& AddLabel(std::string name, double left, double top, double width, std::string caption);
    ReportControl& AddDBText(std::string name, double left, double top, double width, std::string field);
    ReportControl& AddExpr(std::string name, double left, double top, double width, std::string expression);
    ReportControl& AddSysData(std::string name, double left, double top, double width, SysDataKind data);
    ReportControl& AddShape(std::string name, double left, double top, double width, double height, ShapeKind shape);
    ReportControl* FindControl(const std::string& name) const;
    const std::vector<std::unique_ptr<ReportControl>>& Controls() const { return controls_; }

private:
    friend class Report;
    friend class ReportControl;
    ReportControl& add(ReportControl::Kind k, std::string name, double left, double top, double width);
    std::vector<std::unique_ptr<ReportControl>> controls_;
    class Report* report_ = nullptr;
};

struct PageSetup {
    prn::Orientation Orientation = prn::Orientation::poPortrait;
    double PaperWidth = 210, PaperHeight = 297;   // mm, as for portrait
    double LeftMargin = 15, TopMargin = 15, RightMargin = 15, BottomMargin = 15;
    double pageWidth() const { return Orientation == prn::Orientation::poPortrait ? PaperWidth : PaperHeight; }
    double pageHeight() const { return Orientation == prn::Orientation::poPortrait ? PaperHeight : PaperWidth; }
};

// What a report asks of the printer: duplex, and its kind as the printer codes it
// (ExtendedDuplex 1 simplex, 2 vertical, 3 horizontal; 0 none in particular: vertical).
struct ReportPrinterSettings {
    bool Duplex = false;
    int ExtendedDuplex = 0;
};

class Report {
public:
    explicit Report(std::string name = {});
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    std::string Name;
    std::string ReportTitle;
    PageSetup Page;
    data::DataSet* DataSet = nullptr;
    bool PrintIfEmpty = true;       // with no rows: title, headers and summary still print
    bool FirstPageHeader = true;    // the page header on the first page too
    bool LastPageFooter = true;     // the page footer on the last page too
    ui::Font Font;                  // default font of new controls
    ReportPrinterSettings PrinterSettings;

    // Before each run: clear PrintReport to produce no pages.
    std::function<void(Report& sender, bool& PrintReport)> BeforePrint;

    ReportBand& AddBand(BandType type, std::string name, double height);
    // A group header on an expression with its footer (footer height 0: no footer).
    ReportBand& AddGroup(std::string name, std::string expression, double headerHeight,
                         std::string footerName = {}, double footerHeight = 0);
    ReportBand* FindBand(const std::string& name) const;
    const std::vector<std::unique_ptr<ReportBand>>& Bands() const { return bands_; }
    ReportControl* FindControl(const std::string& name) const;

    // Lays the report out; raises core::Exception (Polish message) on a bad expression
    // or an unknown field.
    const PageList& Prepare();
    const PageList& Pages() const { return pages_; }
    // While preparing: the page being filled (from 1) and the rows taken so far.
    int PageNumber() const;
    int RecordNumber() const;

    // Prepares when not yet prepared, then writes the PDF file.
    void ExportToPdf(const std::string& path);
    // Prepares, then prints every page on the default printer (or the print-to-file PDF);
    // raises core::EInOutError when printing cannot start.
    void Print();
    // Prepares, then shows the pages in the program's preview window (modal).
    void Preview();

private:
    struct Run;
    std::vector<std::unique_ptr<ReportBand>> bands_;
    PageList pages_;
    bool prepared_ = false;
    Run* run_ = nullptr;
    friend class ReportControl;
};

}  // namespace prn
