#pragma once
// The posting window preset with one posting, for a module that has a payment in hand: the
// posting defaults take the posting's values, the window opens on its account and the account
// is remembered afterwards as the last one typed in the account dialogs.
#include <functional>
#include <memory>

#include "ui/Types.h"

namespace konta {
class TKsiegowanie;
}
namespace ui {
class Control;
}

namespace obgui {
class T_FWbKonta;
}

namespace ksg {

class KsgFrm {
public:
    // The posting window and how to keep the operator on the account it is given.
    struct Window {
        std::unique_ptr<obgui::T_FWbKonta> window;
        std::function<void(bool enabled)> setAccountChange;
        // The postings the window wrote in its last showing.
        std::function<int()> written;
    };
    using Creator = std::function<Window()>;
    // The posting window's module installs its creator; null: the plain account window.
    static void setCreator(Creator creator);

    KsgFrm();
    ~KsgFrm();
    KsgFrm(const KsgFrm&) = delete;
    KsgFrm& operator=(const KsgFrm&) = delete;

    // The caller's panel shown inside the window's top panel.
    void embed(ui::Control* control);
    void setOnSelect(ui::NotifyEvent handler);
    // The payment form letter of the posting defaults.
    void setForma(char forma);
    // Presets the defaults and shows the window modally on the posting's account (or in
    // number entry when the posting names no system); returns when it is closed, with the
    // number of postings written there (0 for the plain account window).
    int show(const konta::TKsiegowanie& posting);

    obgui::T_FWbKonta& window() { return *window_.window; }

private:
    Window window_;
};

}  // namespace ksg
