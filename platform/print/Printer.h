#pragma once
// The printer canvas: one print job on the default printer (or a named one), or on a PDF
// file when one is set (here or through ui::SetPrintToFile). Coordinates are device
// pixels from the paper's corner; Canvas() is the UI layer's canvas over the job's page.
#include "print/PageList.h"
#include "ui/Canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace prn {

enum class Orientation;

enum class Duplex { Simplex, Vertical, Horizontal };

class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // --- set-up (before BeginDoc) ---
    static std::vector<std::string> Printers();
    // The font families printing can use, sorted.
    static std::vector<std::string> Fonts();
    static std::string DefaultPrinter();
    void SetPrinterName(const std::string& name);   // empty: the default printer
    std::string PrinterName() const;
    void SetOutputFile(const std::string& pdfPath);  // empty: the printer
    void SetLandscape(bool on);
    bool Landscape() const;
    void SetCopies(int n);
    int Copies() const;
    void SetDuplex(Duplex d);
    Duplex GetDuplex() const;
    void SetPaperSizeMm(double width, double height);   // portrait sizes; A4 by default

    // --- the job ---
    // False when the printer or the file cannot be opened.
    bool BeginDoc(const std::string& title);
    void NewPage();
    void EndDoc();
    // Ends the job without finishing it (the printer drops what it has).
    void Abort();
    bool Printing() const;
    bool Aborted() const;
    int PageNumber() const;

    ui::Canvas& Canvas();
    int Resolution() const;   // pixels per inch
    int PageWidth() const;    // pixels, the whole paper
    int PageHeight() const;
    // The printable area's offset from the paper's corner, in pixels.
    int OffsetX() const;
    int OffsetY() const;

    // Prints pages from..to (1-based, to = 0: the last) of a page list as one job, each
    // page as laid out from the paper's corner. Raises core::EInOutError (Polish message)
    // when the job cannot be started.
    void PrintPages(const PageList& pages, int from = 1, int to = 0);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace prn
