/*
 * Builds the full legal-person frame on top of the short one by inheritance. The derived class
 * reuses the base's controls, bindings and checks, and each of its overrides calls the base
 * version before or after its own work. The protected constructor lets it do so without loading
 * the short form first.
 */
#pragma once
// The legal-person frames: the short one (names, REGON, NIP, country code) and the full one
// (adds PKD, EKD, web address, legal form, KRS, court, contact, tax office, bank account).
#include "NOMARIS/screens/TNMFrameBase.h"

namespace ui {
class DBEdit;
class DBLookupComboBox;
class Edit;
class FormBinder;
}  // namespace ui

namespace nms {

class TNMFramePrwSimple : public TNMFrameBase {
public:
    explicit TNMFramePrwSimple(ui::Component* owner);
    ~TNMFramePrwSimple() override;

    void SetFocus() override;
    void bindData() override;
    std::string getCaption(bool edit) override;
    void setMode(bool edit, bool upperCase) override;
    bool validate() override;
    // Empty because the short frame has only data-aware edits; the full frame overrides it for the
    // bank account.
    void storeControls() override {}

    data::DataSource dsMain{"dsMain"};
    ui::DBEdit* dedNazwa = nullptr;
    ui::DBEdit* dedSkrot = nullptr;
    ui::DBEdit* dedRegon = nullptr;
    ui::DBEdit* dedNip = nullptr;
    ui::DBEdit* dedKodKraju = nullptr;

protected:
    // dsFormyPrw of the derived frame is not in this list, as it only feeds a lookup and holds no
    // data of the edited person.
    std::vector<data::DataSource*> sources() override { return {&dsData, &dsMain}; }
    // Tag type that selects the constructor which loads no form; a derived class using it must
    // bind, load and call fillLists itself.
    struct Bare {};
    TNMFramePrwSimple(ui::Component* owner, Bare);
    void bindSimple(ui::FormBinder& b);
    void fillLists();
};

class TNMFramePrwExtend : public TNMFramePrwSimple {
public:
    explicit TNMFramePrwExtend(ui::Component* owner);
    ~TNMFramePrwExtend() override;

    void bindData() override;
    void setMode(bool edit, bool upperCase) override;
    bool validate() override;
    void storeControls() override;

    data::DataSource dsFormyPrw{"dsFormyPrw"};
    ui::DBEdit* dedPKD = nullptr;
    ui::DBEdit* dedEKD = nullptr;
    ui::DBEdit* dedWWW = nullptr;
    ui::DBLookupComboBox* dlcbFormaPrw = nullptr;
    ui::DBEdit* dedNumerKRS = nullptr;
    ui::DBEdit* dedSad = nullptr;
    ui::DBEdit* dedTelefon = nullptr;
    ui::DBEdit* dedAdresEl = nullptr;
    ui::DBEdit* dedUS = nullptr;
    // Not bound to a field: setMode fills it and storeControls saves it.
    ui::Edit* edRachunekBank = nullptr;
};

}  // namespace nms
