#pragma once
// The frame in which the operator enters the number of an assessment account: the
// identifier pane of the accounts of any system (swm::IdentInputer) on it; the frame turns
// the pane's choice into the ledger's account id. Its observers are the windows' own (not
// owned): the one observer the pane owns passes every event on to them.
// Controls: T_WyborKontaFR.form.
#include <memory>
#include <vector>

#include "konta/TIdK.h"
#include "swm/forms/IdentInputer.h"
#include "ui/Frame.h"

namespace kyutils {
class TMyIni;
}

namespace obgui {

class T_WyborKontaFR : public ui::Frame {
public:
    explicit T_WyborKontaFR(ui::Component* owner);
    ~T_WyborKontaFR() override;

    void show();
    // An observer already listed is not added twice; the caller keeps it.
    void addObserver(swm::IdentInputer::Observer* observer);
    void removeObserver(swm::IdentInputer::Observer* observer);
    // The account entered; {-1, -1} when none.
    konta::TIdKW getIdKW();
    void focusInput();
    void setSystem(mng::SysID system);
    // Puts the account in as the pane's chosen identifier.
    void setIdKW(const konta::TIdK& id);

    swm::IdentInputer& inputer() { return *inputer_; }

private:
    class Forward;
    void FrameEnter(ui::Component* sender);

    std::unique_ptr<kyutils::TMyIni> ini_;
    std::vector<swm::IdentInputer::Observer*> observers_;
    std::unique_ptr<swm::IdentInputer> inputer_;
};

}  // namespace obgui
