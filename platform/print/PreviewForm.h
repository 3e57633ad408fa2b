#pragma once
// The print preview window ("Podgląd wydruku"): the pages of a page list, paged and zoomed
// by buttons, keys and the page number box, printed whole, by page or in a chosen range,
// and saved as PDF, text or HTML. Status panel 1 shows "Strona N z M".
#include "print/PageList.h"
#include "ui/Form.h"

#include <functional>

namespace ui {
class ComboBox;
class Control;
class Edit;
class SpeedButton;
class StatusBar;
class ToolBar;
}  // namespace ui

namespace prn {

class PreviewControl;

class PreviewForm : public ui::Form {
public:
    explicit PreviewForm(const PageList& pages, ui::Component* owner = nullptr);
    ~PreviewForm() override;

    const PageList& Pages() const { return pages_; }
    int PageNumber() const;          // from 1
    void SetPageNumber(int page);    // clamped to 1..count
    int Zoom() const;                // per cent of the page's real size
    void SetZoom(int percent);       // clamped to 10..500
    void ZoomToWidth();
    void ZoomToFit();
    // Shows other pages (a saved page file opened in the window) from page 1.
    void SetPages(const PageList& pages);
    // The page view (QRPreview1): mouse presses on the page reach its mouse events; scroll
    // positions and steps in pixels.
    ui::Control* PageView() const;
    int ScrollPos(bool vertical) const;
    void SetScrollPos(bool vertical, int pos);
    int ScrollStep(bool vertical) const;

    // Writes the pages by the file's extension: .PDF, .TXT, .HTM/.HTML, .RTF, .XML, .XLS;
    // false (nothing written) for any other extension. Errors of writing reach the caller.
    bool ExportToFile(const std::string& path);
    // Prints pages from..to (0: the last) on the printer with the copies and duplex chosen,
    // as one job.
    virtual void PrintPages(int from, int to);
    // Every page in jobs of ten pages.
    void PrintInBatches();

    // The preview every report asks for: the program registers its choice once; without
    // one the pages show in this window. The report is the one previewed, when there is one.
    using PreviewHandler = std::function<void(const PageList& pages, class Report* report, bool modal)>;
    static void SetPreviewHandler(PreviewHandler handler);
    static void Preview(const PageList& pages, bool modal = true, class Report* report = nullptr);
    // The window itself, without the registered handler.
    static void ShowWindow(const PageList& pages, bool modal);

    ui::ToolBar* ToolBar1 = nullptr;
    ui::ToolBar* ToolBar2 = nullptr;
    ui::SpeedButton *btnSave = nullptr, *btnPrint = nullptr, *btnPrintPage = nullptr, *btnPrinterSetup = nullptr;
    ui::SpeedButton* btnPrintPack = nullptr;
    ui::ComboBox* cbDuplex = nullptr;
    ui::Edit* edNoPage = nullptr;
    ui::SpeedButton *btnFirstPage = nullptr, *btnPrevPage = nullptr, *btnNextPage = nullptr, *btnLastPage = nullptr;
    ui::SpeedButton *btnZoomIn = nullptr, *btnZoomOut = nullptr, *btnZoomToWidth = nullptr, *btnZoomToFit = nullptr;
    ui::SpeedButton* btnClose = nullptr;
    ui::StatusBar* StatusBar1 = nullptr;

private:
    void FormKeyDown(ui::Component*, int& key, ui::ShiftState);
    void btnSaveClick(ui::Component*);
    void btnPrintClick(ui::Component*);
    void btnPrintPageClick(ui::Component*);
    void btnPrintPackClick(ui::Component*);
    void btnPrinterSetupClick(ui::Component*);
    void edNoPageKeyPress(ui::Component*, char32_t& key);
    void btnFirstPageClick(ui::Component*);
    void btnPrevPageClick(ui::Component*);
    void btnNextPageClick(ui::Component*);
    void btnLastPageClick(ui::Component*);
    void btnZoomInClick(ui::Component*);
    void btnZoomOutClick(ui::Component*);
    void btnZoomToWidthClick(ui::Component*);
    void btnZoomToFitClick(ui::Component*);
    void btnCloseClick(ui::Component*);
    void updatePage();
    PageList pages_;
    PreviewControl* preview_ = nullptr;
    int copies_ = 1;
};

}  // namespace prn
