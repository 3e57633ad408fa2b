#pragma once
// The program's report preview: the print layer's preview window with the saved page files,
// the column chooser of the report's columns, the progress of the report's rows, the
// calculator and zoom and scroll by mouse; it keeps its position, size, zoom and duplex
// choice in the program INI file (section "frmNetPrev").
#include "print/PreviewForm.h"
#include "ui/Types.h"

#include <memory>

namespace prn {
class Report;
}
namespace ui {
class ProgressBar;
}

namespace kyutils {

class Kolumny;

class TfrmNetPrev : public prn::PreviewForm {
public:
    // The report is the one whose pages are shown (none for pages of any other kind).
    explicit TfrmNetPrev(const prn::PageList& pages, prn::Report* report = nullptr, ui::Component* owner = nullptr);
    ~TfrmNetPrev() override;

    void loadSettings();
    void saveSettings();
    // By the extension: ".QRP" the page file, else the print layer's exports; false when
    // the extension is none of them (nothing written).
    bool exportToFile(const std::string& path);
    // Prints the range with the duplex chosen, also asked of the report.
    void PrintPages(int from, int to) override;
    // The share of the report's rows done (0..100) for a progress value of the report
    // components; shown in status panel 0 and on the bar while below 100.
    int progressPercent(int value);
    void QRPreview1ProgressUpdate(int value);

    bool showsReportPreview = false;
    ui::SpeedButton* btnOpen = nullptr;
    ui::SpeedButton* btnPageSetup = nullptr;
    ui::SpeedButton* btnCalc = nullptr;
    ui::ProgressBar* ProgressBar = nullptr;

    void btnSaveClick(ui::Component*);
    void btnOpenClick(ui::Component*);
    void btnPageSetupClick(ui::Component*);
    void btnCalcClick(ui::Component*);
    void cbDuplexChange(ui::Component*);
    void QRPreview1MouseDown(ui::Component*, ui::MouseButton button, ui::ShiftState, int x, int y);
    void QRPreview1MouseUp(ui::Component*, ui::MouseButton button, ui::ShiftState, int x, int y);
    void FormKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void FormActivate(ui::Component*);

    // With "Cienie" of "DRUK" off, the report's bands and their texts lose their shading
    // (painted white); true when the report changed.
    static bool applyShading(prn::Report& report);

private:
    // The rows taken so far (-1: none to count) and whether the data is at its end.
    int readPosition(bool& end) const;

    prn::Report* report_;
    std::unique_ptr<Kolumny> columns_;
    int expected_ = 0;
    bool dragging_ = false;
    int dragX_ = 0, dragY_ = 0;
    std::function<void(ui::Component*, int&, ui::ShiftState)> baseKeys_;
};

}  // namespace kyutils

namespace prn {

// Chooses, once at start-up, the preview every report gets: "VIEW" of "frmNetPrev" in the
// program INI file says PDF, RTF or STD (this window); while it is empty the older key
// "PDF" decides ("TAK": PDF) and "VIEW" is written; any other value leaves the print
// layer's own window. The PDF and RTF previews write the pages to the folder TEMP beside
// the INI file ("prnpdf"/"prnrtf" + time + extension), open the file with its program and
// stop the report from printing afterwards; their files of earlier runs are removed here.
void registerReportPreview();

// The report asks the printer for duplex as "Duplex" of "frmNetPrev" says (default off),
// with no particular duplex kind.
void applyDuplexSetting(Report& report);

}  // namespace prn
