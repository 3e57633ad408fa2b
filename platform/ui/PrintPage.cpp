/*
 * Prints one page by running the caller's drawing function over a Qt painter, on the default
 * printer or into a PDF file. PrintPage picks the target from the path in g_printToFile, sets it
 * up and begins the painter; paint then takes the page size from the device, makes the canvas,
 * draws and ends the document. The path is shared program-wide and read at each call, so
 * SetPrintToFile must come before PrintPage.
 */
#include "ui/PrintPage.h"

#include "ui/detail/CanvasImpl.h"
#include "ui/detail/QtBridge.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace ui {

namespace {
std::string g_printToFile;

bool paint(QPaintDevice& device, QPainter& painter, int dpi,
           const std::function<void(Canvas&, const PageInfo&)>& draw)
{
    PageInfo page;
    page.width = device.width();
    page.height = device.height();
    page.dpi = dpi;
    std::unique_ptr<Canvas> canvas = detail::makeCanvas(&painter, QRect(0, 0, page.width, page.height));
    canvas->Brush.Style = BrushStyle::Clear;
    canvas->Font.Color = clBlack;
    try
    {
        draw(*canvas, page);
    }
    catch (...)
    {
        // Closes the document before the exception leaves, while the device still exists.
        painter.end();
        throw;
    }
    return painter.end();
}
}  // namespace

void SetPrintToFile(const std::string& pdfPath) { g_printToFile = pdfPath; }
const std::string& PrintToFile() { return g_printToFile; }

bool PrintPage(const std::string& documentName, const std::function<void(Canvas&, const PageInfo&)>& draw)
{
    if (!g_printToFile.empty())
    {
        QPdfWriter writer(detail::qs(g_printToFile));
        // Set before begin, so the size and dpi that paint reads already match the page.
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(detail::qs(documentName));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        return paint(writer, painter, writer.resolution(), draw);
    }
    if (QPrinterInfo::defaultPrinter().isNull())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(detail::qs(documentName));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    return paint(printer, painter, printer.resolution(), draw);
}

}  // namespace ui
