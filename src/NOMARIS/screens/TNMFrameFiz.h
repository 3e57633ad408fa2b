#pragma once
// The natural-person frames: the short one (names, numbers, sex) and the full one (adds
// birth data, contact, identity document, tax office and bank account).
#include <memory>

#include "NOMARIS/screens/SlwNM.h"
#include "NOMARIS/screens/TNMFrameBase.h"

namespace ui {
class ComboBox;
class DBEdit;
class Edit;
class FormBinder;
}  // namespace ui

namespace nms {

class TNMFrameFizSimple : public TNMFrameBase {
public:
    explicit TNMFrameFizSimple(ui::Component* owner);
    ~TNMFrameFizSimple() override;

    void SetFocus() override;
    void bindData() override;
    std::string getCaption(bool edit) override;
    void setMode(bool edit, bool upperCase) override;
    bool validate() override;
    void storeControls() override;

    data::DataSource dsMain{"dsMain"};
    ui::DBEdit* dedNazwisko = nullptr;
    ui::DBEdit* dedImie = nullptr;
    ui::DBEdit* dedImie2 = nullptr;
    ui::DBEdit* dedImOjca = nullptr;
    ui::DBEdit* dedPesel = nullptr;
    ui::DBEdit* dedNip = nullptr;
    ui::DBEdit* dedKodKraju = nullptr;
    ui::DBEdit* dedRegon = nullptr;
    ui::DBEdit* dedPKD = nullptr;
    ui::ComboBox* cbPlec = nullptr;

protected:
    std::vector<data::DataSource*> sources() override { return {&dsData, &dsMain}; }
    // For the full frame, which loads a description of its own.
    struct Bare {};
    TNMFrameFizSimple(ui::Component* owner, Bare);
    void bindSimple(ui::FormBinder& b);
    void fillLists();
    void dedPeselExit(ui::Component*);

    std::unique_ptr<SlwRodzajePlci::Combo> plec_;
};

class TNMFrameFizExtend : public TNMFrameFizSimple {
public:
    explicit TNMFrameFizExtend(ui::Component* owner);
    ~TNMFrameFizExtend() override;

    void setMode(bool edit, bool upperCase) override;
    bool validate() override;
    void storeControls() override;
    bool checkBirthDate();

    ui::DBEdit* dedImMatki = nullptr;
    ui::DBEdit* dedDataUr = nullptr;
    ui::DBEdit* dedMiejsceUr = nullptr;
    ui::DBEdit* dedTelefon = nullptr;
    ui::DBEdit* dedAdresEl = nullptr;
    ui::ComboBox* cbTypDok = nullptr;
    ui::DBEdit* dedNumerDok = nullptr;
    ui::DBEdit* dedNazwRodowe = nullptr;
    ui::DBEdit* dedUS = nullptr;
    ui::Edit* edRachunekBank = nullptr;

private:
    void dedDataUrExit(ui::Component*) { checkBirthDate(); }
    std::unique_ptr<SlwTypyDokum::Combo> typDok_;
};

// The bank account box of the full frames: loaded from and stored into RB_NUMER and RB_LK
// of the main dataset (when it has RB_NUMER), checked on validation.
void loadAccount(ui::Edit* edit, data::DataSource& main);
void storeAccount(ui::Edit* edit, data::DataSource& main);
// 0, or the check's error code for a filled box.
int checkAccount(ui::Edit* edit);

}  // namespace nms
