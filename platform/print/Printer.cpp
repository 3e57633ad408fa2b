/*
 * Runs one print job at a time, on a printer or into a PDF file, and draws page lists through it.
 * BeginDoc chooses the device, opens the painter on it and wraps the painter in a canvas; NewPage
 * advances, and EndDoc or Abort closes the painter before its device is destroyed. BeginDoc reads
 * the settings, so changing them during a job does not affect that job. PrintPages goes through
 * the whole sequence for a range of pages.
 */
#include "print/Printer.h"

#include "core/Exception.h"
#include "ui/PrintPage.h"
#include "ui/detail/CanvasImpl.h"
#include "ui/detail/QtBridge.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace prn {

using ui::detail::qs;
using ui::detail::ss;

struct Printer::Impl {
    std::string printerName;
    std::string outputFile;
    bool landscape = false;
    int copies = 1;
    Duplex duplex = Duplex::Simplex;
    // Millimetres, in portrait; the landscape flag turns the sheet, so these two are not swapped
    // for it.
    double paperW = 210, paperH = 297;

    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPdfWriter> pdf;
    // Not owned: points at printer or pdf during a job and is null otherwise, which PageWidth and
    // PageHeight rely on.
    QPaintDevice* device = nullptr;
    QPainter painter;
    std::unique_ptr<ui::Canvas> canvas;
    bool printing = false, aborted = false;
    int page = 0;
    int dpi = 600;
    QRect printable;

    // Zero margins put the origin at the paper's corner. The fuzzy match lets a size that is
    // slightly off still count as the standard one.
    QPageLayout layout() const
    {
        return QPageLayout(QPageSize(QSizeF(paperW, paperH), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    }
};

Printer::Printer() : d_(std::make_unique<Impl>()) {}
// A job still open here is dropped, not finished.
Printer::~Printer()
{
    if (d_->printing)
        Abort();
}

std::vector<std::string> Printer::Printers()
{
    std::vector<std::string> out;
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        out.push_back(ss(n));
    return out;
}

std::vector<std::string> Printer::Fonts()
{
    std::vector<std::string> out;
    for (const QString& f : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(f))
            out.push_back(ss(f));
    std::sort(out.begin(), out.end());
    return out;
}

std::string Printer::DefaultPrinter() { return ss(QPrinterInfo::defaultPrinterName()); }

void Printer::SetPrinterName(const std::string& name) { d_->printerName = name; }
std::string Printer::PrinterName() const { return d_->printerName.empty() ? DefaultPrinter() : d_->printerName; }
void Printer::SetOutputFile(const std::string& p) { d_->outputFile = p; }
void Printer::SetLandscape(bool on) { d_->landscape = on; }
bool Printer::Landscape() const { return d_->landscape; }
// Zero and negative counts become 1.
void Printer::SetCopies(int n) { d_->copies = std::max(1, n); }
int Printer::Copies() const { return d_->copies; }
void Printer::SetDuplex(Duplex d) { d_->duplex = d; }
Duplex Printer::GetDuplex() const { return d_->duplex; }
void Printer::SetPaperSizeMm(double w, double h)
{
    d_->paperW = w;
    d_->paperH = h;
}

// Returns false when a job is already running, when there is no printer name to use, or when the
// painter cannot open the device.
bool Printer::BeginDoc(const std::string& title)
{
    if (d_->printing)
        return false;
    Impl& d = *d_;
    d.aborted = false;
    d.page = 0;
    // A file set on this object takes precedence over the one set for the whole UI layer.
    const std::string file = !d.outputFile.empty() ? d.outputFile : ui::PrintToFile();
    if (!file.empty())
    {
        d.pdf = std::make_unique<QPdfWriter>(qs(file));
        d.pdf->setResolution(600);
        d.pdf->setTitle(qs(title));
        d.pdf->setCreator(QStringLiteral("Velmora"));
        d.pdf->setPageLayout(d.layout());
        d.device = d.pdf.get();
        d.dpi = 600;
        d.printable = QRect(0, 0, d.pdf->width(), d.pdf->height());
    }
    else
    {
        const QString name = qs(PrinterName());
        if (name.isEmpty())
            return false;
        d.printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        d.printer->setDocName(qs(title));
        // Full page mode moves the origin from the printable area to the paper's corner, as with
        // the PDF. The printable rectangle kept below then supplies OffsetX and OffsetY.
        d.printer->setFullPage(true);
        d.printer->setPageLayout(d.layout());
        d.printer->setCopyCount(d.copies);
        d.printer->setDuplex(d.duplex == Duplex::Simplex     ? QPrinter::DuplexNone
                             : d.duplex == Duplex::Vertical ? QPrinter::DuplexLongSide
                                                            : QPrinter::DuplexShortSide);
        d.device = d.printer.get();
        d.dpi = d.printer->resolution();
        d.printable = d.printer->pageLayout().paintRectPixels(d.dpi);
    }
    // Undoes the set-up, so that the object is again without a job and BeginDoc can be retried.
    if (!d.painter.begin(d.device))
    {
        d.printer.reset();
        d.pdf.reset();
        d.device = nullptr;
        return false;
    }
    // Replaces a measuring canvas that Canvas() may have made, so a reference taken before the job
    // must not be used after this.
    d.canvas = ui::detail::makeCanvas(&d.painter, QRect(0, 0, d.device->width(), d.device->height()));
    d.canvas->Brush.Style = ui::BrushStyle::Clear;
    d.canvas->Font.Color = ui::clBlack;
    d.printing = true;
    d.page = 1;
    return true;
}

void Printer::NewPage()
{
    if (!d_->printing)
        return;
    if (d_->pdf)
        d_->pdf->newPage();
    else
        d_->printer->newPage();
    ++d_->page;
}

// The flag is cleared first and the error raised last, so even a failed end leaves no open job.
// The painter has to end while its device still exists.
void Printer::EndDoc()
{
    if (!d_->printing)
        return;
    d_->printing = false;
    const bool ok = d_->painter.end();
    d_->canvas.reset();
    d_->printer.reset();
    d_->pdf.reset();
    d_->device = nullptr;
    if (!ok)
        throw core::EInOutError("Nie udało się zakończyć wydruku", 0);
}

void Printer::Abort()
{
    if (!d_->printing)
        return;
    // The printer is told to abort before the painter ends, since ending would otherwise complete
    // the job. A PDF has no such step and is simply closed.
    if (d_->printer)
        d_->printer->abort();
    d_->painter.end();
    d_->printing = false;
    d_->aborted = true;
    d_->canvas.reset();
    d_->printer.reset();
    d_->pdf.reset();
    d_->device = nullptr;
}

bool Printer::Printing() const { return d_->printing; }
bool Printer::Aborted() const { return d_->aborted; }
int Printer::PageNumber() const { return d_->page; }

ui::Canvas& Printer::Canvas()
{
    if (!d_->canvas)
    {
        // Before a job: a canvas that only measures.
        d_->canvas = std::make_unique<ui::Canvas>();
    }
    // During a job this is the page's canvas. EndDoc and Abort destroy it, so the next call
    // outside a job creates a new measuring one.
    return *d_->canvas;
}

int Printer::Resolution() const { return d_->dpi; }
// Outside a job the width is worked out from the paper: 210 mm at 600 dpi gives 4961 pixels, and
// in landscape the 297 mm side gives 7016.
int Printer::PageWidth() const
{
    return d_->device ? d_->device->width()
                      : int((d_->landscape ? d_->paperH : d_->paperW) / 25.4 * d_->dpi + 0.5);
}
int Printer::PageHeight() const
{
    return d_->device ? d_->device->height()
                      : int((d_->landscape ? d_->paperW : d_->paperH) / 25.4 * d_->dpi + 0.5);
}
int Printer::OffsetX() const { return d_->printable.left(); }
int Printer::OffsetY() const { return d_->printable.top(); }

void Printer::PrintPages(const PageList& pages, int from, int to)
{
    if (pages.Count() == 0)
        return;
    // The end is cut to the last page and the start raised to 1. A range that is then empty, such
    // as 9 to 3, prints nothing and raises no error.
    to = to <= 0 ? pages.Count() : std::min(to, pages.Count());
    from = std::max(1, from);
    if (from > to)
        return;
    // The first printed page sets the paper for the whole job, replacing earlier settings. A page
    // of 297 by 210 mm becomes landscape on 210 by 297 paper.
    const Page& first = pages.Pages[std::size_t(from - 1)];
    d_->landscape = first.width > first.height;
    SetPaperSizeMm(std::min(first.width, first.height), std::max(first.width, first.height));
    if (!BeginDoc(pages.Title))
        throw core::EInOutError(PrinterName().empty() ? "Brak drukarki: nie zainstalowano żadnej drukarki"
                                                      : "Nie można rozpocząć wydruku na drukarce " + PrinterName(),
                                0);
    try
    {
        for (int i = from; i <= to; ++i)
        {
            // BeginDoc has already opened the first page, so a break is needed only before the
            // later ones.
            if (i > from)
                NewPage();
            DrawPage(Canvas(), pages.Pages[std::size_t(i - 1)], Resolution());
        }
    }
    catch (...)
    {
        // Drops the half-drawn job before the error goes on to the caller.
        Abort();
        throw;
    }
    EndDoc();
}

}  // namespace prn
