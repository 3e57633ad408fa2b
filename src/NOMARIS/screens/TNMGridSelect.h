#pragma once
// The register's selection dialog over the browse grid: a pre-search decides whether the
// host's criteria need the grid at all (nothing found: add; one found: confirm).
#include "NOMARIS/Messenger.h"
#include "NOMARIS/screens/TNMGridBase.h"

namespace nms {

class TNMGridSelect : public TNMGridBase {
public:
    TNMGridSelect(ui::Component* owner, ConnectionNM* connection);

    mng::PodmiotID select(const Messenger& criteria, char kind, int sortKind, bool allowAdd);
    mng::PodmiotID selectWithFrame(const Messenger& criteria, char kind, bool allowAdd);
    mng::PodmiotID selectKind(char kind, bool allowAdd);
    void prepare(char kind, bool allowAdd, bool showFrame);
    bool preSearch(bool confirmSingle);
    const mng::PodmiotID& getChosenId() const { return chosenId_; }

    ui::Button* bbSelect = nullptr;
    ui::Button* bbCancel = nullptr;
    ui::Button* bbAppend = nullptr;
    ui::Button* bbAddAdr = nullptr;

protected:
    void afterShow() override;
    void afterSearch() override;
    void afterAppend(const mng::PodmiotID& id, char kind) override;
    void chooseCurrent() override;
    void enterInGrid() override;

private:
    mng::PodmiotID run(const Messenger& criteria, char kind, int sortKind, bool allowAdd, bool showFrame);
    void bbSelectClick(ui::Component*) { chooseCurrent(); }
    void bbCancelClick(ui::Component*);
    void bbAppendClick(ui::Component*) { popupAppendMenu(bbAppend); }

    mng::PodmiotID chosenId_;
};

}  // namespace nms
