#pragma once
// The frame in which the operator enters the number of an assessment account: a system and
// the account's identifier in it, through the identifier input of the accounts of any
// system; the frame turns that input's choice into the ledger's account id.
// Controls: T_WyborKontaFR.form.
#include <memory>

#include "konta/GUI/IdentInputer.h"
#include "konta/TIdK.h"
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
    void addObserver(swm::IdentInputer::Observer* observer);
    void removeObserver(swm::IdentInputer::Observer* observer);
    // The account entered; {-1, -1} when none.
    konta::TIdKW getIdKW() const;
    void focusInput();
    void setSystem(mng::SysID system);
    // Puts the account in as the input's chosen identifier.
    void setIdKW(const konta::TIdK& id);

    swm::IdentInputer& inputer() { return *inputer_; }

private:
    void FrameEnter(ui::Component* sender);

    std::unique_ptr<kyutils::TMyIni> ini_;
    std::unique_ptr<swm::IdentInputer> inputer_;
};

}  // namespace obgui
