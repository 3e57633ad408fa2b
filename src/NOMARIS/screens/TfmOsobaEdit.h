#pragma once
// The entity edit dialog: the personal data of the entity's kind above (short or full
// frame), one address below; view, add and edit through the register's PodmiotDB.
#include <memory>

#include "NOMARIS/Adres.h"
#include "NOMARIS/Podmiot.h"
#include "NOMARIS/screens/TNMFrameBase.h"
#include "NOMARIS/screens/TfmNMEditBase.h"
#include "manager/user/PodmiotID.h"

namespace ui {
class MenuItem;
class PopupMenu;
}  // namespace ui

namespace nms {

class ConnectionNM;
class PodmiotDB;
class TfmOsobaEdit;
class TNMFrameAdres;

class OsobaEditObserver : public FrameObserver {
public:
    explicit OsobaEditObserver(TfmOsobaEdit* dialog) : dialog_(dialog) {}
    void entityChosen(TNMFrameBase* frame, const Podmiot& podmiot) override;

private:
    TfmOsobaEdit* dialog_;
};

// The address saved last by any edit dialog of the program.
class AdresMemo {
public:
    static AdresMemo& instance();
    bool holdsAddress() const { return held_; }
    const Adres& getAdres() const { return adres_; }
    void remember(const Adres& adres) {
        adres_ = adres;
        held_ = true;
    }
    void clear() {
        adres_ = Adres();
        held_ = false;
    }

private:
    Adres adres_;
    bool held_ = false;
};

class TfmOsobaEdit : public TfmNMEditBase {
public:
    TfmOsobaEdit(ui::Component* owner, ConnectionNM* connection);
    ~TfmOsobaEdit() override;

    void viewPodmiot(const mng::PodmiotID& id, bool simple, bool upperCase);
    mng::PodmiotID appendPodmiot(const Podmiot& podmiot, bool simple, bool upperCase);
    bool editPodmiot(const mng::PodmiotID& id, bool simple, bool upperCase);
    // Deletes the address, or the person with its last address; errors are shown, false.
    bool erasePodmiot(const mng::PodmiotID& id);

    bool isPersonEditable() const;
    bool isAddressEditable() const;
    void offerAddressCopy(const Podmiot& podmiot);

    void initFocus() override;
    bool canClose() override;
    bool validate() override;
    bool save() override;
    bool cancel() override;

    TNMFrameBase* getFrame() const { return frame_.get(); }
    PodmiotDB& getPodmiotDB() const { return *podmiotDB_; }
    bool isSimple() const { return simple_; }

    ui::Panel* paTitleOsb = nullptr;
    ui::Panel* paOsoba = nullptr;
    ui::Panel* paTitleAdr = nullptr;
    ui::Panel* paAdres = nullptr;
    ui::Button* btDetails = nullptr;
    ui::PopupMenu* pmMenu = nullptr;
    ui::MenuItem* miCopyAdres = nullptr;
    TNMFrameAdres* frmAdres = nullptr;

    void btDetailsClick(ui::Component*);
    void miCopyAdresClick(ui::Component*);

private:
    void createHelpers(ConnectionNM* connection);
    void execute(bool simple, bool upperCase);
    void switchFrame(bool simple);
    void centerOnDesktop();
    void bindFrames();
    void unbindFrames();
    void applyMode();
    void updateCaptions();
    void rememberAddress();

    std::unique_ptr<PodmiotDB> podmiotDB_;
    std::unique_ptr<TNMFrameBase> frame_;
    std::unique_ptr<OsobaEditObserver> observer_;
    char kind_ = 'N';
    bool simple_ = true;
    bool upperCase_ = false;
    bool addressCopied_ = false;
};

}  // namespace nms
