/*
 * Lays a banded report out over the rows of a dataset and leaves the result as pages of lines,
 * rectangles and text pieces for PDF, printing and preview. Prepare() sorts the bands into a Run
 * on its stack, binds fields and expressions to the controls, then walks the rows, printing group
 * headers, details and footers in turn. printBand() asks the controls for their text, starts a new
 * page where the band does not fit and hands the lines to emitBand(), which adds the page items.
 * While run_ points at the Run, Text() reads page and row numbers from it.
 */
#include "print/Report.h"

#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "data/DataSet.h"
#include "data/Expression.h"
#include "data/Field.h"
#include "print/PreviewForm.h"
#include "print/Printer.h"

#include <algorithm>

namespace prn {

namespace {
// Stands for the page count until the last page is known.
const std::string kPageCountMark = "\x01#PAGES#\x01";

// Starts with one empty line, so an empty text still counts as a line and "a\r\nb\n" gives "a",
// "b" and "". Carriage returns are dropped wherever they stand.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> out(1);
    for (char ch : text)
    {
        if (ch == '\r')
            continue;
        if (ch == '\n')
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

// Breaks a line at blanks so that each piece fits the width; a word longer than the
// width is cut where it no longer fits.
void wrapLine(const std::string& line, const ui::Font& font, double width, std::vector<std::string>& out)
{
    // A line that fits goes out untouched, with runs of blanks kept; the word loop below drops
    // leading blanks and the last trailing one.
    if (TextWidthMm(font, line) <= width)
    {
        out.push_back(line);
        return;
    }
    std::string cur;
    std::size_t i = 0;
    while (i < line.size())
    {
        std::size_t j = line.find(' ', i);
        if (j == std::string::npos)
            j = line.size();
        std::string word = line.substr(i, j - i);
        std::string trial = cur.empty() ? word : cur + " " + word;
        // The second test takes an empty word at the start of a piece even when the width is zero
        // or negative, so a leading blank does not reach the cutting branch.
        if (TextWidthMm(font, trial) <= width || (cur.empty() && word.empty()))
            cur = std::move(trial);
        else if (!cur.empty() && TextWidthMm(font, word) <= width)
        {
            out.push_back(cur);
            cur = std::move(word);
        }
        else
        {
            // The piece so far is closed before an over-long word is cut, so the word starts on a
            // line of its own. Its last part stays in cur, and the next word may follow it on the
            // same line.
            if (!cur.empty())
            {
                out.push_back(cur);
                cur.clear();
            }
            // Cut an over-long word at a character (UTF-8 aware) boundary.
            std::size_t k = 0;
            while (k < word.size())
            {
                std::size_t end = k + 1;
                // UTF-8 continuation bytes have the form 10xxxxxx. For the two bytes C4 85 of "ą",
                // end moves from k + 1 to k + 2, so the letter stays whole.
                while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80)
                    ++end;
                std::string piece = cur + word.substr(k, end - k);
                // A piece is closed only when it already holds something. A character wider than
                // the width therefore gets a line to itself and the loop still moves on.
                if (!cur.empty() && TextWidthMm(font, piece) > width)
                {
                    out.push_back(cur);
                    cur = word.substr(k, end - k);
                }
                else
                    cur = std::move(piece);
                k = end;
            }
        }
        i = j + 1;
    }
    out.push_back(cur);
}
}  // namespace

// What Prepare() binds to a control. acc is set for aggregates only, field for data fields only.
// It outlives the run and is replaced by the next Prepare(), and the dataset and field pointers
// are not owned, so the dataset has to live as long as Text() may be asked.
struct ReportControl::Eval {
    data::Expression expr;
    std::unique_ptr<data::Expression::Accumulator> acc;
    data::Field* field = nullptr;
    data::DataSet* ds = nullptr;
};

// The state of one Prepare() call, in millimetres. y is the top of the next band, bodyTop the y
// just under the page's headers, and bottomLimit the lowest edge a body band may reach. The band
// and control pointers belong to the report.
struct Report::Run {
    Report* report;
    double pageW = 0, pageH = 0, bottomLimit = 0, bodyTop = 0;
    double y = 0;
    int pageNo = 0;
    int recNo = 0;
    core::TDateTime started = 0;
    bool inFrame = false;   // printing page header, title or column header
    ReportBand *title = nullptr, *pageHeader = nullptr, *colHeader = nullptr, *summary = nullptr, *pageFooter = nullptr;
    std::vector<ReportBand*> details, groups;
    std::vector<ReportControl*> aggregates;

    prn::Page& page() { return report->pages_.Pages.back(); }
    void newPage();
    void finishPage(bool last);
    void printBand(ReportBand& b);
    void emitBand(ReportBand& b, double height, const std::vector<std::pair<ReportControl*, std::vector<std::string>>>& texts);
};

// --- controls and bands -------------------------------------------------------------

std::string ReportControl::Text() const
{
    auto number = [this](const core::Variant& v) -> std::string {
        // A null result prints as zero through the Mask and as nothing without one. Data fields
        // differ: a null field gives empty text even with a Mask.
        if (v.isNull())
            return Mask.empty() ? std::string() : core::FormatFloat(Mask, 0.0);
        if (v.isNumeric() && !Mask.empty())
            return core::FormatFloat(Mask, v.toDouble());
        return v.toString();
    };
    switch (kind_)
    {
    case Kind::Label:
        return Caption;
    case Kind::DBText: {
        if (!eval_ || !eval_->field)
            return {};
        data::Field& f = *eval_->field;
        if (f.IsNull())
            return {};
        const core::Variant v = f.Value();
        if (v.isNumeric() && !Mask.empty())
            return core::FormatFloat(Mask, v.toDouble());
        return f.AsString();
    }
    case Kind::Expr: {
        if (!eval_)
            return {};
        // An aggregate gives what has been added up to this moment, so the result depends on when
        // the band prints. Prepare() adds the current row after the group headers and before the
        // details.
        if (eval_->acc)
            return number(eval_->acc->result());
        data::DataSet* ds = eval_->ds;
        return number(eval_->expr.evaluate([ds](int i) { return ds ? ds->Fields(i).Value() : core::Variant(); }));
    }
    case Kind::SysData: {
        Report* r = band_ ? band_->report_ : nullptr;
        const Report::Run* run = r ? r->run_ : nullptr;
        // The start time of the run serves the whole report, so date and time agree on all its
        // pages even when the layout passes midnight.
        const core::TDateTime at = run ? run->started : core::Now();
        switch (Data)
        {
        case SysDataKind::qrsPageNumber: return Caption + std::to_string(run ? run->pageNo : 0);
        // The count is not known while pages are being filled. The mark goes into the text and
        // Prepare() replaces it once the last page is finished.
        case SysDataKind::qrsPageCount: return Caption + kPageCountMark;
        case SysDataKind::qrsDate: return Caption + core::DateToStr(at);
        case SysDataKind::qrsTime: return Caption + core::TimeToStr(at);
        case SysDataKind::qrsDateTime: return Caption + core::DateToStr(at) + " " + core::TimeToStr(at);
        case SysDataKind::qrsReportTitle: return Caption + (r ? r->ReportTitle : std::string());
        case SysDataKind::qrsDetailNo: return Caption + std::to_string(run ? run->recNo : 0);
        }
        return Caption;
    }
    case Kind::Shape:
        return {};
    }
    return {};
}

ReportBand::ReportBand(BandType type, std::string name, double height)
    : Type(type), Name(std::move(name)), Height(height)
{
}
ReportBand::~ReportBand() = default;

ReportControl& ReportBand::add(ReportControl::Kind k, std::string name, double left, double top, double width)
{
    auto c = std::make_unique<ReportControl>(k);
    c->Name = std::move(name);
    c->Left = left;
    c->Top = top;
    c->Width = width;
    c->band_ = this;
    // The report's font is copied when the control is added; changing the report's Font later
    // leaves existing controls as they are.
    if (report_)
        c->Font = report_->Font;
    controls_.push_back(std::move(c));
    return *controls_.back();
}

ReportControl& ReportBand::AddLabel(std::string name, double left, double top, double width, std::string caption)
{
    ReportControl& c = add(ReportControl::Kind::Label, std::move(name), left, top, width);
    c.Caption = std::move(caption);
    return c;
}
ReportControl& ReportBand::AddDBText(std::string name, double left, double top, double width, std::string field)
{
    ReportControl& c = add(ReportControl::Kind::DBText, std::move(name), left, top, width);
    c.DataField = std::move(field);
    return c;
}
ReportControl& ReportBand::AddExpr(std::string name, double left, double top, double width, std::string expression)
{
    ReportControl& c = add(ReportControl::Kind::Expr, std::move(name), left, top, width);
    c.Expression = std::move(expression);
    return c;
}
ReportControl& ReportBand::AddSysData(std::string name, double left, double top, double width, SysDataKind d)
{
    ReportControl& c = add(ReportControl::Kind::SysData, std::move(name), left, top, width);
    c.Data = d;
    return c;
}
ReportControl& ReportBand::AddShape(std::string name, double left, double top, double width, double height, ShapeKind s)
{
    ReportControl& c = add(ReportControl::Kind::Shape, std::move(name), left, top, width);
    c.Height = height;
    c.Shape = s;
    return c;
}

ReportControl* ReportBand::FindControl(const std::string& name) const
{
    for (auto& c : controls_)
        if (c->Name == name)
            return c.get();
    return nullptr;
}

// --- report ---------------------------------------------------------------------------

Report::Report(std::string name) : Name(std::move(name))
{
    Font.Name = "Arial";
    Font.Size = 8;
    Font.Color = ui::clBlack;
}
Report::~Report() = default;

// The band sits behind a unique_ptr, so the returned reference stays valid while further bands are
// added. report_ is set before the caller can add controls, which need it for their font. Clearing
// prepared_ makes the next ExportToPdf() lay the report out again.
ReportBand& Report::AddBand(BandType type, std::string name, double height)
{
    bands_.push_back(std::make_unique<ReportBand>(type, std::move(name), height));
    bands_.back()->report_ = this;
    prepared_ = false;
    return *bands_.back();
}

ReportBand& Report::AddGroup(std::string name, std::string expression, double headerHeight,
                             std::string footerName, double footerHeight)
{
    ReportBand& h = AddBand(BandType::rbGroupHeader, std::move(name), headerHeight);
    h.Expression = std::move(expression);
    // The footer's name decides whether there is a footer, whatever its height. h stays valid
    // although this AddBand() grows the vector, because the bands are held by pointer.
    if (!footerName.empty())
        h.FooterBand = &AddBand(BandType::rbGroupFooter, std::move(footerName), footerHeight);
    return h;
}

ReportBand* Report::FindBand(const std::string& name) const
{
    for (auto& b : bands_)
        if (b->Name == name)
            return b.get();
    return nullptr;
}

ReportControl* Report::FindControl(const std::string& name) const
{
    for (auto& b : bands_)
        if (ReportControl* c = b->FindControl(name))
            return c;
    return nullptr;
}

int Report::PageNumber() const { return run_ ? run_->pageNo : 0; }
int Report::RecordNumber() const { return run_ ? run_->recNo : 0; }

// Order on the first page: page header, title, column header. inFrame keeps printBand() from
// starting a page while these bands print, which would call newPage() again from within itself.
void Report::Run::newPage()
{
    // The old page gets its footer before the new one is appended, since page() is the last page
    // in the list and pageNo still has to show the old number.
    if (pageNo > 0)
        finishPage(false);
    prn::Page p;
    p.width = pageW;
    p.height = pageH;
    report->pages_.Pages.push_back(std::move(p));
    ++pageNo;
    y = report->Page.TopMargin;
    inFrame = true;
    if (pageHeader && (pageNo > 1 || report->FirstPageHeader))
        printBand(*pageHeader);
    if (pageNo == 1 && title)
        printBand(*title);
    if (colHeader)
        printBand(*colHeader);
    inFrame = false;
    bodyTop = y;
}

void Report::Run::finishPage(bool last)
{
    if (!pageFooter || (last && !report->LastPageFooter))
        return;
    // The footer stands at a fixed place, however far the body got. With a page height of 297, a
    // bottom margin of 15 and a footer of 10 it starts at 272.
    y = pageH - report->Page.BottomMargin - pageFooter->Height;
    inFrame = true;
    printBand(*pageFooter);
    inFrame = false;
}

// Appends the items of one band at y from back to front: background, frame, then the controls in
// their order. It does not move y; printBand() does that afterwards.
void Report::Run::emitBand(ReportBand& b, double height,
                           const std::vector<std::pair<ReportControl*, std::vector<std::string>>>& texts)
{
    const double left = report->Page.LeftMargin;
    const double width = pageW - report->Page.LeftMargin - report->Page.RightMargin;
    prn::Page& pg = page();
    auto frame = [&pg](const Frame& f, double x, double top, double w, double h) {
        auto line = [&](double x0, double y0, double x1, double y1) {
            PageItem it;
            it.kind = PageItem::Kind::Line;
            it.x = x0;
            it.y = y0;
            it.w = x1 - x0;
            it.h = y1 - y0;
            it.penWidth = f.Width;
            it.penColor = f.Color;
            pg.items.push_back(std::move(it));
        };
        if (f.DrawTop) line(x, top, x + w, top);
        if (f.DrawBottom) line(x, top + h, x + w, top + h);
        if (f.DrawLeft) line(x, top, x, top + h);
        if (f.DrawRight) line(x + w, top, x + w, top + h);
    };
    if (!b.Transparent)
    {
        PageItem bg;
        bg.kind = PageItem::Kind::Rect;
        bg.x = left;
        bg.y = y;
        bg.w = width;
        bg.h = height;
        bg.filled = true;
        bg.fill = b.Color;
        pg.items.push_back(std::move(bg));
    }
    frame(b.Frame, left, y, width, height);
    for (const auto& [c, lines] : texts)
    {
        const double cx = left + c->Left, cy = y + c->Top;
        if (c->kind() == ReportControl::Kind::Shape)
        {
            PageItem it;
            it.penWidth = c->PenWidth;
            it.penColor = c->Frame.Color;
            it.x = cx;
            it.y = cy;
            if (c->Shape == ShapeKind::qrsRectangle)
            {
                it.kind = PageItem::Kind::Rect;
                it.w = c->Width;
                it.h = c->Height;
                it.framed = true;
                it.filled = !c->Transparent;
                it.fill = c->Color;
            }
            else if (c->Shape == ShapeKind::qrsHorLine)
            {
                it.kind = PageItem::Kind::Line;
                it.y = cy + c->Height / 2;
                it.w = c->Width;
            }
            else
            {
                it.kind = PageItem::Kind::Line;
                it.x = cx + c->Width / 2;
                it.h = c->Height;
            }
            pg.items.push_back(std::move(it));
            continue;
        }
        const double lh = LineHeightMm(c->Font);
        // The box of a wrapped control grows with its lines: at a line height of 4, three lines
        // make 12 where Height is 4.5. Without WordWrap the box keeps its Height.
        const double ch = std::max(c->Height, c->WordWrap ? lh * double(lines.size()) : c->Height);
        if (!c->Transparent)
        {
            PageItem bg;
            bg.kind = PageItem::Kind::Rect;
            bg.x = cx;
            bg.y = cy;
            bg.w = c->Width;
            bg.h = ch;
            bg.filled = true;
            bg.fill = c->Color;
            pg.items.push_back(std::move(bg));
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            // An empty line adds no item, but i still counts it, so the lines below keep their
            // distance.
            if (lines[i].empty())
                continue;
            PageItem it;
            it.kind = PageItem::Kind::Text;
            it.x = cx;
            it.y = cy + lh * double(i);
            it.w = c->Width;
            it.h = lh;
            it.text = lines[i];
            it.font = c->Font;
            it.align = c->Alignment;
            pg.items.push_back(std::move(it));
        }
        frame(c->Frame, cx, cy, c->Width, ch);
    }
}

// Order matters here: BeforePrint, texts, page break, drawing, AfterPrint, reset of aggregates,
// child band. BeforePrint comes before the texts are taken, so a handler can still change captions
// or leave the band out. A disabled band returns at once, with no handlers, reset or child.
void Report::Run::printBand(ReportBand& b)
{
    if (!b.Enabled)
        return;
    bool print = true;
    if (b.BeforePrint)
        b.BeforePrint(b, print);
    if (print)
    {
        std::vector<std::pair<ReportControl*, std::vector<std::string>>> texts;
        double height = b.Height;
        for (auto& c : b.controls_)
        {
            if (!c->Enabled)
                continue;
            std::vector<std::string> lines;
            if (c->kind() != ReportControl::Kind::Shape)
            {
                for (const std::string& l : splitLines(c->Text()))
                {
                    if (c->WordWrap)
                        wrapLine(l, c->Font, c->Width, lines);
                    else
                        lines.push_back(l);
                }
                if (c->WordWrap)
                    height = std::max(height, c->Top + LineHeightMm(c->Font) * double(lines.size()));
            }
            texts.emplace_back(c.get(), std::move(lines));
        }
        const bool breakable = !inFrame;
        // The test against bodyTop stops a band taller than the body from starting one page after
        // another; it prints on a fresh page and runs over. The 1e-6 absorbs rounding in y. With a
        // limit of 272, a band of 4.5 at y 268 would end at 272.5 and moves on; at 267.5 it just
        // fits.
        if (breakable && ((b.ForceNewPage && y > bodyTop + 1e-6) || (y + height > bottomLimit + 1e-6 && y > bodyTop + 1e-6)))
        {
            newPage();
            // Page numbers of the band follow the new page.
            for (auto& [c, lines] : texts)
                if (c->kind() == ReportControl::Kind::SysData && c->Data == SysDataKind::qrsPageNumber)
                    lines = splitLines(c->Text());
        }
        emitBand(b, height, texts);
        y += height;
    }
    if (b.AfterPrint)
        b.AfterPrint(b, print);
    // Aggregates of the band start again after its turn, printed or not.
    for (auto& c : b.controls_)
        if (c->ResetAfterPrint && c->eval_ && c->eval_->acc)
            c->eval_->acc = c->eval_->expr.accumulator();
    // The child prints only when its parent did. It is a band of its own for the page break, so it
    // may land on the next page.
    if (print && b.ChildBand)
        printBand(*b.ChildBand);
}

const PageList& Report::Prepare()
{
    pages_ = PageList();
    pages_.Title = ReportTitle.empty() ? Name : ReportTitle;
    prepared_ = true;
    Run run;
    run.report = this;
    run.started = core::Now();
    run_ = &run;
    // run points at a local, so run_ is cleared on each way out, by return or by exception.
    struct Clear {
        Report* r;
        ~Clear() { r->run_ = nullptr; }
    } clear{this};

    bool go = true;
    // The handler runs before the dataset is looked at and the expressions are parsed, so it can
    // still change both. The page list's title has been taken already.
    if (BeforePrint)
        BeforePrint(*this, go);
    if (!go)
        return pages_;

    data::DataSet* ds = DataSet;
    if (ds && !ds->Active())
        ds->Open();
    // Turns a field name into its index and type for the parser. An unknown name gives an empty
    // reference, and values are later read by index through valueOf.
    auto resolver = [ds](std::string_view n) {
        data::Field* f = ds ? ds->FindField(n) : nullptr;
        if (!f)
            return data::Expression::FieldRef{};
        return data::Expression::FieldRef{f->Index(), f->DataType()};
    };
    auto valueOf = [ds](int i) { return ds->Fields(i).Value(); };

    std::vector<data::Expression> groupExprs;
    for (auto& b : bands_)
    {
        // One band is kept for title, headers, summary and page footer, the last of its type.
        // Details and groups collect in the order they were added, which makes the first group the
        // outermost. Group footers and child bands print through FooterBand and ChildBand.
        switch (b->Type)
        {
        case BandType::rbTitle: run.title = b.get(); break;
        case BandType::rbPageHeader: run.pageHeader = b.get(); break;
        case BandType::rbColumnHeader: run.colHeader = b.get(); break;
        case BandType::rbSummary: run.summary = b.get(); break;
        case BandType::rbPageFooter: run.pageFooter = b.get(); break;
        case BandType::rbDetail: run.details.push_back(b.get()); break;
        case BandType::rbGroupHeader:
            run.groups.push_back(b.get());
            groupExprs.push_back(b->Expression.empty() ? data::Expression()
                                                       : data::Expression::parse(b->Expression, resolver));
            break;
        default: break;
        }
        for (auto& c : b->controls_)
        {
            c->eval_.reset();
            if (c->kind() == ReportControl::Kind::DBText)
            {
                auto e = std::make_shared<ReportControl::Eval>();
                e->ds = ds;
                e->field = ds ? ds->FindField(c->DataField) : nullptr;
                if (!e->field)
                    throw core::EDatabaseError("Raport " + Name + ": pole " + c->Name + " wskazuje nieznane pole zbioru danych \"" +
                                               c->DataField + "\"");
                c->eval_ = std::move(e);
            }
            else if (c->kind() == ReportControl::Kind::Expr && !c->Expression.empty())
            {
                auto e = std::make_shared<ReportControl::Eval>();
                e->ds = ds;
                e->expr = data::Expression::parse(c->Expression, resolver);
                if (e->expr.isAggregate())
                {
                    e->acc = e->expr.accumulator();
                    run.aggregates.push_back(c.get());
                }
                c->eval_ = std::move(e);
            }
        }
    }

    const bool hasRows = ds && !ds->IsEmpty();
    if (!hasRows && !PrintIfEmpty)
        return pages_;

    run.pageW = Page.pageWidth();
    run.pageH = Page.pageHeight();
    // The footer's room is kept free on every page, including the last one where LastPageFooter
    // may leave it out, because the last page is not known in advance.
    run.bottomLimit = run.pageH - Page.BottomMargin - (run.pageFooter && run.pageFooter->Enabled ? run.pageFooter->Height : 0);
    run.newPage();

    if (hasRows)
    {
        const std::size_t n = run.groups.size();
        auto keysNow = [&] {
            std::vector<std::string> k(n);
            for (std::size_t i = 0; i < n; ++i)
                if (!groupExprs[i].empty())
                    k[i] = groupExprs[i].evaluate(valueOf).toString();
            return k;
        };
        // Footers close from the innermost group outwards: with three groups and from = 1, the
        // third prints and then the second.
        auto footers = [&](std::size_t from) {
            for (std::size_t i = n; i-- > from;)
                if (run.groups[i]->FooterBand)
                    run.printBand(*run.groups[i]->FooterBand);
        };
        ds->DisableControls();
        struct Enable {
            data::DataSet* d;
            ~Enable() { d->EnableControls(); }
        } enable{ds};
        ds->First();
        std::vector<std::string> keys = keysNow();
        // Zero makes the first row open all the groups.
        std::size_t changed = 0;
        while (!ds->Eof())
        {
            for (std::size_t i = changed; i < n; ++i)
                run.printBand(*run.groups[i]);
            ++run.recNo;
            for (ReportControl* c : run.aggregates)
                c->eval_->acc->add(valueOf);
            for (ReportBand* d : run.details)
                run.printBand(*d);
            ds->Next();
            if (ds->Eof())
            {
                footers(0);
                break;
            }
            std::vector<std::string> next = keysNow();
            changed = n;
            // The outermost changed key decides, and the groups inside it close too. From keys
            // "A", "1" to "B", "1" changed is 0, so both groups end although the second value is
            // the same.
            for (std::size_t i = 0; i < n; ++i)
                if (next[i] != keys[i])
                {
                    changed = i;
                    break;
                }
            if (changed < n)
            {
                // Footers show the last row of their group.
                ds->Prior();
                footers(changed);
                ds->Next();
            }
            keys = std::move(next);
        }
    }
    if (run.summary)
        run.printBand(*run.summary);
    run.finishPage(true);

    // The replacement holds digits only and cannot contain the mark, so the search loop ends. The
    // mark may occur several times in one text.
    const std::string count = std::to_string(run.pageNo);
    for (auto& p : pages_.Pages)
        for (auto& it : p.items)
            for (std::size_t at; (at = it.text.find(kPageCountMark)) != std::string::npos;)
                it.text.replace(at, kPageCountMark.size(), count);
    return pages_;
}

void Report::ExportToPdf(const std::string& path)
{
    // Pages already laid out are reused here, while Print() and Preview() lay the report out each
    // time.
    if (!prepared_)
        Prepare();
    SavePdf(pages_, path);
}

void Report::Print()
{
    Printer printer;
    // Duplex switched off wins over ExtendedDuplex. When it is on, 3 gives Horizontal and other
    // values give Vertical.
    printer.SetDuplex(!PrinterSettings.Duplex             ? Duplex::Simplex
                      : PrinterSettings.ExtendedDuplex == 3 ? Duplex::Horizontal
                                                            : Duplex::Vertical);
    printer.PrintPages(Prepare());
}

void Report::Preview()
{
    PreviewForm::Preview(Prepare(), true, this);
}

}  // namespace prn
