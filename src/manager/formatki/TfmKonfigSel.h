#pragma once
// The choice of the database link before the application connection is opened: the
// running system's links are offered in a list; a single link is taken without asking.
#include <string>

#include "manager/config/Configuration.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TfmBaseDlg.h"

namespace ui {
class Button;
class Image;
class ListBox;
}  // namespace ui

namespace mng {

class SystemInfo;

class VKEConfigurationGUI : public VKException {
public:
    using VKException::VKException;
    std::string className() const override { return "VKEConfigurationGUI"; }
};

class TfmKonfigSel : public TfmBaseDlg {
public:
    TfmKonfigSel(ui::Component* owner, const Configuration& configuration);

    // True when a link was chosen; its description is then loaded into the system info.
    bool Select(SystemInfo& systemInfo);
    const Configuration::Links& offeredLinks() const { return links_; }

    ui::Image* imgDB;
    ui::ListBox* lbLinks;
    ui::Button* bbCancel;
    ui::Button* bbSelect;

private:
    // False when the system needs an application entry of its own and has none.
    bool buildLinks(SysID system);
    void FormShow(ui::Component* sender);
    void bbSelectClick(ui::Component* sender);
    void bbCancelClick(ui::Component* sender);

    const Configuration& configuration_;
    Configuration::Links links_;
};

// Runs the link choice over a configuration.
class ConfigurationGUI {
public:
    explicit ConfigurationGUI(const Configuration& configuration) : configuration_(configuration) {}
    // Resets the system info to the system's own data (no link), then lets the operator
    // choose; true when a link was chosen.
    bool selectLink(SystemInfo& systemInfo);

private:
    const Configuration& configuration_;
};

}  // namespace mng
