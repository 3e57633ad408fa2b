#pragma once
// The register's GUI object: checks the operator's right for each request and then opens
// the entity edit dialog (view, add, edit), the change information or the owner change.
#include <memory>

#include "NOMARIS/Podmiot.h"
#include "manager/user/PodmiotID.h"
#include "ui/Types.h"

namespace ui {
class Control;
}

namespace nms {

class ConnectionNM;
class TfmOsobaEdit;

class PodmiotGUI {
public:
    explicit PodmiotGUI(ConnectionNM* connection);
    ~PodmiotGUI();
    PodmiotGUI(const PodmiotGUI&) = delete;
    PodmiotGUI& operator=(const PodmiotGUI&) = delete;

    void preview(const mng::PodmiotID& id, bool simple);
    // The new entity's id pair; undefined without the right or when cancelled.
    mng::PodmiotID add(const Podmiot& podmiot, bool simple);
    bool edit(const mng::PodmiotID& id, bool simple);
    void changesInfo(const mng::PodmiotID& id);
    bool changeOwner(const mng::PodmiotID& id);
    TfmOsobaEdit* dialog() const { return dialog_.get(); }

private:
    // Own-data-only operators edit only entities they own, or whose owner is not set.
    bool ownerAllows(const mng::PodmiotID& id);
    bool upperCase() const;

    ConnectionNM* connection_;
    std::unique_ptr<TfmOsobaEdit> dialog_;
};

// The screen point of a control's client point.
ui::Point screenPoint(const ui::Control* control, int x, int y);

// The kind of a new entity asked of the operator (N when cancelled).
char chooseNewKind(char allowedKind);

}  // namespace nms
