#include "ImportManager/forms/T_Progress.h"

#include "data/DataSet.h"
#include "ui/Application.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/StatusBar.h"

VELMORA_FORM(T_Progress);

namespace vxl {

namespace {
constexpr auto kRepaintEvery = std::chrono::milliseconds(50);
}

T_Progress::T_Progress(ui::Component* owner) : ui::Form(owner) {
    ui::FormBinder b;
    b.member(m_LiniaTL, "m_LiniaTL").member(ProgressBar1, "ProgressBar1");
    ui::LoadForm(*this, velmora_forms::T_Progress, b);
}

void T_Progress::install() {
    setProgressMaker([] { return std::make_unique<T_Progress>(); });
}

void T_Progress::show() {
    lastMessages_ = {};
    Show();
}

void T_Progress::step(const std::string& prefix, int current, int total) {
    ProgressBar1->SetVisible(true);
    ProgressBar1->SetMax(total);
    ProgressBar1->SetPosition(current);
    m_LiniaTL->SetCaption(prefix + std::to_string(current) + "/" + std::to_string(total));
}

void T_Progress::close() { Hide(); }

// The texts change on every line; the window repaints only here, a few times a second.
// Once the program is ending (a termination signal taken, the main window closed) the run
// stops with data::EAbort rather than read the rest of the file.
void T_Progress::processMessages() {
    ui::Application& app = ui::Application::instance();
    const auto now = std::chrono::steady_clock::now();
    if (now - lastMessages_ >= kRepaintEvery) {
        lastMessages_ = now;
        app.ProcessMessages();
    }
    if (app.Terminated()) throw data::EAbort();
}

}  // namespace vxl
