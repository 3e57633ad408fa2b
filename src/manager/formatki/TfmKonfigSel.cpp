/*
 * Finds the database link for the running system and loads it into the caller's SystemInfo.
 * ConfigurationGUI::selectLink first loads the system info without a link, then Select collects
 * the candidates through buildLinks and shows the dialog when there are two or more. The list box
 * is filled from links_ in the same order, so a row number is also an index into links_.
 */
#include "manager/formatki/TfmKonfigSel.h"

#include "manager/config/SystemDict.h"
#include "manager/config/SystemInfo.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/ComboBox.h"
#include "ui/Image.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmKonfigSel);

namespace mng {

TfmKonfigSel::TfmKonfigSel(ui::Component* owner, const Configuration& configuration)
    : TfmBaseDlg(owner), configuration_(configuration) {
    ui::FormBinder b;
    b.member(imgDB, "imgDB")
        .member(lbLinks, "lbLinks")
        .member(bbSelect, "bbSelect")
        .member(bbCancel, "bbCancel")
        .handler("FormShow", this, &TfmKonfigSel::FormShow)
        .handler("bbSelectClick", this, &TfmKonfigSel::bbSelectClick)
        .handler("bbCancelClick", this, &TfmKonfigSel::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::TfmKonfigSel, b);
}

// An application entry for the system settles the list, even when it holds no links. Otherwise the
// global links come first, then application links whose id is not there yet: global A and B with
// application links B and C give A, B, C.
bool TfmKonfigSel::buildLinks(SysID system) {
    links_.clear();
    const auto& apps = configuration_.getApplications();
    auto own = apps.find(system);
    if (own != apps.end()) {
        for (const auto& link : own->getLinks()) links_.append(link->clone());
    } else {
        if (SystemDict::getInstance().requiresApplication(system.toInt())) return false;
        for (const auto& link : configuration_.getLinks()) links_.append(link->clone());
        for (const auto& app : apps)
            for (const auto& link : app.getLinks())
                if (!links_.find(link->getId())) links_.append(link->clone());
    }
    lbLinks->ClearItems();
    for (const auto& link : links_) lbLinks->AddItem(link->getCaption());
    return true;
}

bool TfmKonfigSel::Select(SystemInfo& systemInfo) {
    const SysID system = systemInfo.getSysID();
    if (!buildLinks(system))
        throw VKEConfigurationGUI("Wskazany system nie występuje w danych konfiguracyjnych (id systemu: " +
                                      std::to_string(system.toInt()) + ")",
                                  "source\\formatki\\fm_konfig", "TfmKonfigSel::Select", 115);
    if (links_.isEmpty())
        throw VKEConfigurationGUI("Lista łącz do bazy danych jest pusta (id systemu: " +
                                      std::to_string(system.toInt()) + ")",
                                  "source\\formatki\\fm_konfig", "TfmKonfigSel::Select", 120);
    setHeader(systemInfo.getName(), systemInfo.getVersion());
    const Configuration::LinkBase* chosen = nullptr;
    if (links_.count() == 1) {
        chosen = &links_.at(0);
    } else if (ShowModal() == ui::mrOk) {
        const int i = lbLinks->ItemIndex();
        // Guards the index, since -1 means no row is selected; chosen then stays null and Select
        // returns false without loading a link.
        if (i >= 0 && i < links_.count()) chosen = &links_.at(i);
    }
    if (!chosen) return false;
    systemInfo.load(chosen->getId(), configuration_);
    return true;
}

void TfmKonfigSel::FormShow(ui::Component*) {
    // Preselecting the first row on each show lets bbSelectClick succeed without a click in the
    // list.
    lbLinks->SetItemIndex(lbLinks->Count() > 0 ? 0 : -1);
    lbLinks->SetFocus();
}

void TfmKonfigSel::bbSelectClick(ui::Component*) {
    // Without a selected row the dialog stays open, because the modal result is left unset.
    if (lbLinks->ItemIndex() < 0) {
        showWarning("Nie zostało wybrane żadne łącze do bazy danych", Caption());
        return;
    }
    SetModalResult(ui::mrOk);
}

void TfmKonfigSel::bbCancelClick(ui::Component*) {
    lbLinks->SetItemIndex(-1);
    SetModalResult(ui::mrCancel);
}

bool ConfigurationGUI::selectLink(SystemInfo& systemInfo) {
    systemInfo.load("", configuration_);
    TfmKonfigSel dialog(nullptr, configuration_);
    return dialog.Select(systemInfo);
}

}  // namespace mng
