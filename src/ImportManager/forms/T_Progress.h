#pragma once
// The progress window of the statement readers. Window messages (and with them repaints)
// are handled a few times a second, so a long file is not slowed down by its window; a run
// stops (data::EAbort) once the program is ending.
#include <chrono>
#include <string>

#include "ImportManager/IImport.h"
#include "ui/Form.h"

namespace ui {
class Label;
class ProgressBar;
}  // namespace ui

namespace vxl {

class T_Progress : public ui::Form, public IProgress {
public:
    explicit T_Progress(ui::Component* owner = nullptr);

    // IProgress
    void show() override;
    // The bar at current of total, the label prefix + "current/total".
    void step(const std::string& prefix, int current, int total) override;
    void close() override;
    void processMessages() override;

    // The readers report through a new window of this kind in every run.
    static void install();

    ui::Label* m_LiniaTL;
    ui::ProgressBar* ProgressBar1;

private:
    std::chrono::steady_clock::time_point lastMessages_{};
};

}  // namespace vxl
