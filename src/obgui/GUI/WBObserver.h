#pragma once
// Observers of the account-number frame: the empty base, the window base's own (an account
// chosen, a scanned barcode handed over, leaving the frame), and the two of the account
// editor's search (a chosen or scanned account; a link to add).
#include <string>

#include "core/Convert.h"
#include "swm/BarCodes.h"
#include "swm/forms/IdentInputer.h"
#include "konta/TIdK.h"

namespace obgui {

class T_FWbKonta;

class WBObserver : public swm::IdentInputer::Observer {
public:
    void kontoSelected(const mng::EntityID&) override {}
    void inputAttached(mng::SysID) override {}
    void inputDetached(mng::SysID) override {}
    bool translateKey(char32_t&, std::string&, mng::SysID&) override { return false; }
    bool canLeave() override { return true; }
};

class WbKontaOBS : public WBObserver {
public:
    explicit WbKontaOBS(T_FWbKonta& owner) : owner_(owner) {}
    void kontoSelected(const mng::EntityID& id) override;
    // A complete scan becomes the pending text; the next key hands it over and is swallowed.
    bool translateKey(char32_t& key, std::string& ident, mng::SysID& system) override;
    bool canLeave() override;

    const std::string& pendingText() const { return pending_; }

private:
    T_FWbKonta& owner_;
    std::string pending_;
    // The system of the pending text, shared by every instance.
    static mng::SysID pendingSystem_;
};

// The account editor's search: Owner has onSelect(konta::TIdKW).
template <class Owner>
class SzuakjKWObs : public WBObserver {
public:
    explicit SzuakjKWObs(Owner& owner) : owner_(owner) {}
    void kontoSelected(const mng::EntityID& id) override
    {
        konta::TIdKW kw(-1, -1);
        if (id.isDefined())
            kw = konta::TIdKW(id.getSysID().getID(), id.getElementID());
        owner_.onSelect(kw);
    }
    // A scanned barcode opens the account of system 4096 whatever system the code names.
    bool translateKey(char32_t& key, std::string&, mng::SysID&) override
    {
        if (bcode::BarCodeDecoder* decoder = bcode::decodeKey(key)) {
            bcode::KsgZob record;
            decoder->fill(record);
            kontoSelected(mng::EntityID(mng::SysID(4096), record.getAccountId()));
            return true;
        }
        return bcode::isCapturing();
    }

private:
    Owner& owner_;
};

// The account editor's links: Owner has addLink(mng::EntityID).
template <class Owner>
class AddKWObs : public WBObserver {
public:
    explicit AddKWObs(Owner& owner) : owner_(owner) {}
    void kontoSelected(const mng::EntityID& id) override { owner_.addLink(id); }

private:
    Owner& owner_;
};

}  // namespace obgui
