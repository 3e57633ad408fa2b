#pragma once
// The program's report preview: the print layer's preview window that keeps its position,
// size, zoom and duplex choice in the program INI file (section "frmNetPrev").
#include "print/PreviewForm.h"

namespace kyutils {

class TfrmNetPrev : public prn::PreviewForm {
public:
    explicit TfrmNetPrev(const prn::PageList& pages, ui::Component* owner = nullptr);
    ~TfrmNetPrev() override;

    void loadSettings();
    void saveSettings();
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

}  // namespace prn
