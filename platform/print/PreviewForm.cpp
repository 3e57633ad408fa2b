/*
 * Shows a list of laid-out pages in a scrolling, zoomable window and sends them to a printer or a
 * file. Buttons, keys and the page box change the page through SetPageNumber and the zoom through
 * SetZoom; both update the page widget and call its refresh, and the next paint renders the page
 * into an image that is reused until the following refresh. The widget holds the current page as
 * an index from 0, while the form's methods count from 1. The form owns a copy of the page list,
 * and the widget only points at that copy.
 */
#include "print/PreviewForm.h"

#include "core/Exception.h"
#include "core/Files.h"
#include "core/Text.h"
#include "print/Printer.h"
#include "print/PrinterSetupDialog.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/MessageBox.h"
#include "ui/StatusBar.h"
#include "ui/ToolBar.h"
#include "ui/detail/CanvasImpl.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

VELMORA_FORM(PreviewForm);

namespace prn {

namespace {

// The page at the current zoom, painted from an image rendered at the screen's
// resolution times the zoom, so that fonts scale with the page.
class PageWidget : public QWidget {
public:
    const PageList* pages = nullptr;
    int page = 0;
    int zoom = 100;

    // The horizontal screen resolution serves both axes, so the page keeps its proportions. At 96
    // dots per inch and a zoom of 150 this gives 144.
    double dpi() const { return logicalDpiX() * zoom / 100.0; }
    // Page sizes are in millimetres, hence the division by 25.4. A page of 210 by 297 mm at 96 dpi
    // and zoom 100 becomes 794 by 1123 pixels after rounding. Without pages a small square stands
    // in; otherwise the page index must already be within the list, as it is not checked here.
    QSize pageSize() const
    {
        if (!pages || pages->Count() == 0)
            return QSize(100, 100);
        const Page& p = pages->Pages[std::size_t(page)];
        return QSize(int(p.width / 25.4 * dpi() + 0.5), int(p.height / 25.4 * dpi() + 0.5));
    }
    // Must follow every change to pages, page or zoom: painting renders again only when the cached
    // image is null. The new fixed size also lets the scroll area adjust its bars.
    void refresh()
    {
        cache_ = QImage();
        const QSize s = pageSize();
        setFixedSize(s.width() + 2 * kMargin, s.height() + 2 * kMargin);
        update();
    }

protected:
    static constexpr int kMargin = 12;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!pages || pages->Count() == 0)
            return;
        // Rendering waits for the first paint after a refresh, so scrolling and uncovering the
        // window only copy the finished image.
        if (cache_.isNull())
        {
            const QSize s = pageSize();
            cache_ = QImage(s, QImage::Format_RGB32);
            // The image must carry the zoomed resolution before the painter opens on it, since Qt
            // turns point sizes of fonts into pixels by the device's resolution. For 96 dpi this
            // is 3780 dots per metre.
            const int dpm = int(std::lround(dpi() / 0.0254));
            cache_.setDotsPerMeterX(dpm);
            cache_.setDotsPerMeterY(dpm);
            cache_.fill(Qt::white);
            QPainter ip(&cache_);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.setRenderHint(QPainter::TextAntialiasing);
            auto canvas = ui::detail::makeCanvas(&ip, QRect(QPoint(0, 0), s));
            DrawPage(*canvas, pages->Pages[std::size_t(page)], dpi());
        }
        // The shadow goes first, shifted by 4 pixels, so the page covers it except for a strip on
        // the right and at the bottom. It fits inside the margin of 12.
        p.fillRect(QRect(kMargin + 4, kMargin + 4, cache_.width(), cache_.height()), QColor(64, 64, 64));
        p.drawImage(kMargin, kMargin, cache_);
    }

private:
    // A null image means that the page has to be rendered at the next paint.
    QImage cache_;
};

}  // namespace

// The scrolling page view (QRPreview1; kind "PrintPreview" of form descriptions).
class PreviewControl : public ui::Control {
public:
    // The scroll area takes ownership of the page widget. The pointer stored in the property is
    // converted to ui::Control* before void*, because a void* may only be cast back to the type it
    // was made from.
    PreviewControl(ui::Component* owner, ui::Control* parent) : ui::Control(owner)
    {
        area_ = new QScrollArea;
        area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        area_->setBackgroundRole(QPalette::Dark);
        page_ = new PageWidget;
        area_->setWidget(page_);
        ui::detail::ControlAccess::setWidget(*this, area_);
        // presses on the page are the control's
        page_->setProperty("uiControl", QVariant::fromValue(static_cast<void*>(static_cast<ui::Control*>(this))));
        if (parent)
            SetParent(parent);
        page_->refresh();
    }
    // Has to run before a form description that uses this kind is loaded, because the loader
    // creates the control through this factory.
    static void RegisterKind()
    {
        ui::FormKind kind;
        kind.create = [](ui::Component* owner, ui::Control* parent) -> ui::Component* {
            return new PreviewControl(owner, parent);
        };
        ui::RegisterFormKind("PrintPreview", std::move(kind));
    }
    // Keeps the pointer, not a copy, so the list has to stay at the same address while the widget
    // uses it.
    void SetPages(const PageList* pages)
    {
        page_->pages = pages;
        page_->page = 0;
        page_->refresh();
    }
    // Removes the raw pointer to this control from the page widget, so that nobody can read it
    // there once the control is gone.
    ~PreviewControl() override { page_->setProperty("uiControl", QVariant()); }
    PageWidget* page() const { return page_; }
    QScrollArea* area() const { return area_; }

private:
    QScrollArea* area_;
    PageWidget* page_;
};

PreviewForm::PreviewForm(const PageList& pages, ui::Component* owner) : ui::Form(owner), pages_(pages)
{
    // The static initialiser registers the kind once per process, on the first window, and in any
    // case before LoadForm below needs it.
    static const bool registered = (PreviewControl::RegisterKind(), true);
    (void)registered;
    ui::FormBinder b;
    b.member(ToolBar1, "ToolBar1")
        .member(ToolBar2, "ToolBar2")
        .member(btnSave, "btnSave")
        .member(btnPrint, "btnPrint")
        .member(btnPrintPage, "btnPrintPage")
        .member(btnPrinterSetup, "btnPrinterSetup")
        .member(btnPrintPack, "btnPrintPack")
        .member(cbDuplex, "cbDuplex")
        .member(edNoPage, "edNoPage")
        .member(btnFirstPage, "btnFirstPage")
        .member(btnPrevPage, "btnPrevPage")
        .member(btnNextPage, "btnNextPage")
        .member(btnLastPage, "btnLastPage")
        .member(btnZoomIn, "btnZoomIn")
        .member(btnZoomOut, "btnZoomOut")
        .member(btnZoomToWidth, "btnZoomToWidth")
        .member(btnZoomToFit, "btnZoomToFit")
        .member(btnClose, "btnClose")
        .member(StatusBar1, "StatusBar1")
        .member(preview_, "QRPreview1")
        .handler("FormKeyDown", this, &PreviewForm::FormKeyDown)
        .handler("btnSaveClick", this, &PreviewForm::btnSaveClick)
        .handler("btnPrintClick", this, &PreviewForm::btnPrintClick)
        .handler("btnPrintPageClick", this, &PreviewForm::btnPrintPageClick)
        .handler("btnPrintPackClick", this, &PreviewForm::btnPrintPackClick)
        .handler("btnPrinterSetupClick", this, &PreviewForm::btnPrinterSetupClick)
        .handler("edNoPageKeyPress", this, &PreviewForm::edNoPageKeyPress)
        .handler("btnFirstPageClick", this, &PreviewForm::btnFirstPageClick)
        .handler("btnPrevPageClick", this, &PreviewForm::btnPrevPageClick)
        .handler("btnNextPageClick", this, &PreviewForm::btnNextPageClick)
        .handler("btnLastPageClick", this, &PreviewForm::btnLastPageClick)
        .handler("btnZoomInClick", this, &PreviewForm::btnZoomInClick)
        .handler("btnZoomOutClick", this, &PreviewForm::btnZoomOutClick)
        .handler("btnZoomToWidthClick", this, &PreviewForm::btnZoomToWidthClick)
        .handler("btnZoomToFitClick", this, &PreviewForm::btnZoomToFitClick)
        .handler("btnCloseClick", this, &PreviewForm::btnCloseClick);
    // The bound fields, preview_ among them, are null until this call has filled them, so the
    // pages can only be handed over afterwards.
    ui::LoadForm(*this, velmora_forms::PreviewForm, b);
    preview_->SetPages(&pages_);
    updatePage();
}

void PreviewForm::btnFirstPageClick(ui::Component*) { SetPageNumber(1); }
// No range check is needed in these handlers, since SetPageNumber clamps: on page 1 this asks for
// 0 and stays on 1.
void PreviewForm::btnPrevPageClick(ui::Component*) { SetPageNumber(PageNumber() - 1); }
void PreviewForm::btnNextPageClick(ui::Component*) { SetPageNumber(PageNumber() + 1); }
void PreviewForm::btnLastPageClick(ui::Component*) { SetPageNumber(pages_.Count()); }
void PreviewForm::btnZoomInClick(ui::Component*) { SetZoom(Zoom() + 10); }
void PreviewForm::btnZoomOutClick(ui::Component*) { SetZoom(Zoom() - 10); }
void PreviewForm::btnZoomToWidthClick(ui::Component*) { ZoomToWidth(); }
void PreviewForm::btnZoomToFitClick(ui::Component*) { ZoomToFit(); }
void PreviewForm::btnCloseClick(ui::Component*) { Close(); }

void PreviewForm::btnSaveClick(ui::Component*)
{
    ui::FileDialog dlg(this, ui::FileDialog::Kind::Save);
    dlg.Title = "Zapisz";
    dlg.DefaultExt = "PDF";
    dlg.Filter = "Acrobat Reader(*.PDF)|*.PDF|Raporty tekstowy(*.TXT)|*.TXT|Raporty html(*.HTM)|*.HTM|"
                 "Raporty html(*.HTML)|*.HTML|MS Excel(*.XLS)|*.XLS|RTF(*.RTF)|*.RTF|XML (*.XML)|*.XML";
    // Cancelling the dialog skips the export and the message. A false result means an unknown
    // extension only; failures while writing arrive as exceptions and are not handled here.
    if (dlg.Execute() && !ExportToFile(dlg.FileName))
        ui::MessageBox("Nie zapisano raportu: nieznany format pliku " + core::ExtractFileName(dlg.FileName) +
                           ".\nWybierz plik PDF, TXT, HTM, HTML, XLS, RTF lub XML.",
                       "Zapisz", ui::MB_OK | ui::MB_ICONWARNING);
}

void PreviewForm::btnPrintClick(ui::Component*)
{
    // The 0 stands for the last page.
    if (ui::MessageBox("Wydrukować cały dokument?", "Pytanie", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        PrintPages(1, 0);
}

void PreviewForm::btnPrintPackClick(ui::Component*)
{
    if (ui::MessageBox("Wydrukować cały dokument?", "Pytanie", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        PrintInBatches();
}

void PreviewForm::btnPrintPageClick(ui::Component*)
{
    if (ui::MessageBox("Wydrukować bieżącą stronę?", "Pytanie", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        PrintPages(PageNumber(), PageNumber());
}

// Pressing OK prints at once. Cancelling returns before copies_ and the duplex box are touched, so
// the earlier choices stay.
void PreviewForm::btnPrinterSetupClick(ui::Component*)
{
    PrinterSetupDialog dlg(this);
    dlg.MaxPage = pages_.Count();
    dlg.Copies = copies_;
    // The box index is cast straight to the enum, so its items must be in the order Simplex,
    // Vertical, Horizontal. A box with nothing selected gives a negative index, which becomes
    // Simplex.
    dlg.DuplexMode = Duplex(std::max(0, cbDuplex->ItemIndex()));
    if (!dlg.Execute())
        return;
    copies_ = dlg.Copies;
    cbDuplex->SetItemIndex(int(dlg.DuplexMode));
    PrintPages(dlg.AllPages ? 1 : dlg.FromPage, dlg.AllPages ? 0 : dlg.ToPage);
}

// Enter is consumed here and jumps to the typed page; other characters are dropped unless they are
// digits or backspace (8).
void PreviewForm::edNoPageKeyPress(ui::Component*, char32_t& key)
{
    if (key == U'\r')
    {
        int n = 0;
        try
        {
            n = std::stoi(core::Trim(edNoPage->Caption()));
        }
        catch (...)
        {
            // Catches both text without a number and a number too large for int.
            n = 0;
        }
        // In a document of 5 pages, 12 becomes 5. A result of 0, from empty text for example,
        // leaves the current page as it is.
        n = std::clamp(n, 0, pages_.Count());
        if (n > 0)
            SetPageNumber(n);
        edNoPage->SetCaption(std::to_string(n));
        key = 0;
    }
    else if (!(key >= U'0' && key <= U'9') && key != 8)
        key = 0;
}

// A handled key is set to 0 to mark it as used up. Other keys return early with their value
// intact, so digits still get to the page box.
void PreviewForm::FormKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    switch (key)
    {
    case 0x21: SetPageNumber(PageNumber() - 1); break;   // Page Up
    case 0x22: SetPageNumber(PageNumber() + 1); break;   // Page Down
    case 0x24: SetPageNumber(1); break;                  // Home
    case 0x23: SetPageNumber(pages_.Count()); break;     // End
    case 0x6B: SetZoom(Zoom() + 10); break;              // pad +
    case 0x6D: SetZoom(Zoom() - 10); break;              // pad -
    case 0x6A: ZoomToWidth(); break;                     // pad *
    case 0x6F: ZoomToFit(); break;                       // pad /
    default: return;
    }
    key = 0;
}

PreviewForm::~PreviewForm() = default;

int PreviewForm::PageNumber() const { return preview_->page()->page + 1; }

void PreviewForm::SetPageNumber(int page)
{
    // std::clamp needs an upper bound no smaller than the lower one, hence the inner max for an
    // empty list. The index then stays 0.
    page = std::clamp(page, 1, std::max(1, pages_.Count()));
    // Asking for the page already shown neither renders it again nor moves the scroll position.
    if (page - 1 != preview_->page()->page)
    {
        preview_->page()->page = page - 1;
        preview_->page()->refresh();
        preview_->area()->verticalScrollBar()->setValue(0);
    }
    // Runs even when the page is unchanged, which puts the right number back into the page box.
    updatePage();
}

int PreviewForm::Zoom() const { return preview_->page()->zoom; }

// The lower bound keeps the resolution above zero; the upper one limits the cached image, which
// for an A4 page at 96 dpi and zoom 500 is already 3969 by 5613 pixels.
void PreviewForm::SetZoom(int percent)
{
    preview_->page()->zoom = std::clamp(percent, 10, 500);
    preview_->page()->refresh();
}

// The 40 pixels leave room for the widget's margins, 12 on each side, and a little more. With a
// viewport 834 pixels wide, an A4 page at 96 dpi gives 794 * 100 / 793.7, cut to 100. The result
// still passes through the clamp in SetZoom.
void PreviewForm::ZoomToWidth()
{
    if (pages_.Count() == 0)
        return;
    const double w = pages_.Pages[std::size_t(PageNumber() - 1)].width / 25.4 * preview_->page()->logicalDpiX();
    const int avail = preview_->area()->viewport()->width() - 40;
    SetZoom(int(avail * 100 / w));
}

void PreviewForm::ZoomToFit()
{
    if (pages_.Count() == 0)
        return;
    const Page& p = pages_.Pages[std::size_t(PageNumber() - 1)];
    const double dpi = preview_->page()->logicalDpiX();
    const int aw = preview_->area()->viewport()->width() - 40, ah = preview_->area()->viewport()->height() - 40;
    // The smaller percentage wins so that both sides fit. For A4 at 96 dpi in a viewport of 834 by
    // 640 the width allows 100 and the height 53, so 53 is set.
    SetZoom(int(std::min(aw * 100 / (p.width / 25.4 * dpi), ah * 100 / (p.height / 25.4 * dpi))));
}

// Assigning into the member keeps its address, so the widget's pointer remains valid. The index
// goes back to 0 before the refresh because the old one may lie past the end of the new list. The
// zoom is kept.
void PreviewForm::SetPages(const PageList& pages)
{
    pages_ = pages;
    preview_->page()->page = 0;
    preview_->page()->refresh();
    updatePage();
}

ui::Control* PreviewForm::PageView() const { return preview_; }

namespace {
QScrollBar* scrollBar(QScrollArea* area, bool vertical)
{
    return vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
}
}  // namespace

int PreviewForm::ScrollPos(bool vertical) const { return scrollBar(preview_->area(), vertical)->value(); }

// Qt holds the value within the bar's range, so a position past the end stops at the end.
void PreviewForm::SetScrollPos(bool vertical, int pos) { scrollBar(preview_->area(), vertical)->setValue(pos); }

int PreviewForm::ScrollStep(bool vertical) const { return scrollBar(preview_->area(), vertical)->singleStep(); }

// PageNumber gives 1 even for an empty list, so the count is tested first and such a list shows
// "Strona 0 z 0".
void PreviewForm::updatePage()
{
    const std::string text = "Strona " + std::to_string(pages_.Count() ? PageNumber() : 0) + " z " +
                             std::to_string(pages_.Count());
    StatusBar1->SetPanelText(1, text);
    edNoPage->SetCaption(std::to_string(pages_.Count() ? PageNumber() : 0));
}

// The text from the last dot on, in upper case, picks the format: "report.v2.pdf" gives ".PDF". A
// path without a dot gives an empty extension and therefore false.
bool PreviewForm::ExportToFile(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const std::string ext = dot == std::string::npos ? std::string() : core::UpperCase(path.substr(dot));
    if (ext == ".PDF")
        SavePdf(pages_, path);
    else if (ext == ".TXT")
        core::writeFileBytes(path, PagesToText(pages_));
    else if (ext == ".RTF")
        core::writeFileBytes(path, PagesToRtf(pages_));
    else if (ext == ".XML")
        core::writeFileBytes(path, PagesToXml(pages_));
    else if (ext == ".XLS")
        core::writeFileBytes(path, PagesToSpreadsheet(pages_));
    else if (ext == ".HTM" || ext == ".HTML")
    {
        std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
        // Works character by character, so the ampersands it inserts are not escaped again. Other
        // bytes pass unchanged, which is why the text has to be in the UTF-8 that the header
        // declares.
        auto esc = [](const std::string& s) {
            std::string o;
            for (char c : s)
                o += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
            return o;
        };
        html += esc(pages_.Title) + "</title></head><body>\n";
        // The pre element keeps the spaces and line breaks of the page text; a rule follows each
        // page.
        for (int i = 0; i < pages_.Count(); ++i)
            html += "<pre>" + esc(pages_.PageText(i)) + "</pre>\n<hr>\n";
        html += "</body></html>\n";
        core::writeFileBytes(path, html);
    }
    else
        return false;
    return true;
}

// Each call uses a fresh Printer, so copies and duplex have to be set again every time. A job that
// cannot start raises an exception to the caller.
void PreviewForm::PrintPages(int from, int to)
{
    Printer printer;
    printer.SetCopies(copies_);
    printer.SetDuplex(Duplex(std::max(0, cbDuplex->ItemIndex())));
    printer.PrintPages(pages_, from, to);
}

// 23 pages go out as 1-10, 11-20 and 21-23. Each batch goes through the virtual PrintPages, so an
// override sees every one, and an exception stops the batches after it.
void PreviewForm::PrintInBatches()
{
    for (int start = 1; start <= pages_.Count(); start += 10)
        PrintPages(start, std::min(pages_.Count(), start + 9));
}

namespace {
// A function-local static is built on first use, so a handler can be registered even during the
// static initialisation of another file.
PreviewForm::PreviewHandler& previewHandler()
{
    static PreviewForm::PreviewHandler h;
    return h;
}
}  // namespace

void PreviewForm::SetPreviewHandler(PreviewHandler handler) { previewHandler() = std::move(handler); }

// An empty handler counts as none. The fallback window has no use for the report and gets only the
// pages.
void PreviewForm::Preview(const PageList& pages, bool modal, Report* report)
{
    if (previewHandler())
        previewHandler()(pages, report, modal);
    else
        ShowWindow(pages, modal);
}

// The form copies the pages, so the caller's list need not outlive a window that is not modal.
void PreviewForm::ShowWindow(const PageList& pages, bool modal)
{
    auto* f = new PreviewForm(pages);
    f->SetCaption("Podgląd wydruku " + pages.Title);
    if (modal)
    {
        f->ShowModal();
        delete f;
    }
    else
    {
        // Nobody holds a pointer to a window that is not modal, so it has to free itself on
        // closing.
        f->OnClose = [](ui::Component*, ui::CloseAction& a) { a = ui::CloseAction::Free; };
        f->ui::Form::Show();
    }
}

}  // namespace prn
