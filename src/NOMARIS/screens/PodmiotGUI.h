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
    // Deletes the address, or the person with its only address, after the checks and the
    // operator's confirmation; true when the data were deleted.
    bool erase(const mng::PodmiotID& id);
    // The edit right, and for own-data-only operators the ownership of the data.
    bool canEdit(const mng::PodmiotID& id);
    // Every operator without $NMAM deletes only own data; then the confirmation.
    bool canDelete(const mng::PodmiotID& id);
    void changesInfo(const mng::PodmiotID& id);
    bool changeOwner(const mng::PodmiotID& id);
    TfmOsobaEdit* dialog() const { return dialog_.get(); }

private:
    bool upperCase() const;

    ConnectionNM* connection_;
    std::unique_ptr<TfmOsobaEdit> dialog_;
};

// The screen point of a control's client point.
ui::Point screenPoint(const ui::Control* control, int x, int y);

// The kind of a new entity asked of the operator (N when cancelled).
char chooseNewKind(char allowedKind);

}  // namespace nms
