#pragma once
// The address frame: one address record of the entity being edited, with town, street and
// post-office completion from the addresses already stored, the postcode written as
// 00-000 and the address of another entity copied in on request.
#include <memory>
#include <string>

#include "NOMARIS/screens/SlwNM.h"
#include "NOMARIS/screens/TNMFrameBase.h"

namespace ui {
class ComboBox;
class DBComboBox;
class DBEdit;
}  // namespace ui

namespace nms {

class Adres;
class KodyPocztoweSlw;
class MiastaSlw;
class UliceSlw;

class TNMFrameAdres : public TNMFrameBase {
public:
    explicit TNMFrameAdres(ui::Component* owner);
    ~TNMFrameAdres() override;

    void SetFocus() override;
    void bindData() override;
    void setConnection(ConnectionNM* connection) override;
    std::string getCaption(bool edit) override { return edit ? getEditCaption() : "Podgląd danych adresowych"; }
    void setMode(bool edit, bool upperCase) override;
    bool validate() override;
    void storeControls() override;
    virtual std::string getEditCaption() { return "Edycja danych adresowych"; }

    void copyAddress(const Adres& adres);
    void copyAddress(const Podmiot& podmiot);

    ui::DBComboBox* dcbMiejsc = nullptr;
    ui::DBComboBox* dcbTypUl = nullptr;
    ui::DBComboBox* dcbUlica = nullptr;
    ui::DBEdit* dedDom = nullptr;
    ui::DBEdit* dedLokal = nullptr;
    ui::DBEdit* dedKodP = nullptr;
    ui::DBEdit* dedPoczta = nullptr;
    ui::ComboBox* cbTypAdresu = nullptr;
    ui::DBEdit* dedKraj = nullptr;
    ui::DBComboBox* dcbWojew = nullptr;
    ui::DBEdit* dedPowiat = nullptr;
    ui::DBEdit* dedGmina = nullptr;
    ui::DBEdit* dedDzielnica = nullptr;

    const std::string& rememberedPostcode() const { return kodPoczt_; }

private:
    void dcbUlicaEnter(ui::Component*);
    void dedKodPEnter(ui::Component*);
    void dedKodPExit(ui::Component*);
    void dedPocztaEnter(ui::Component*);
    void loadStreets();
    void rememberPostcode();
    void selectType();

    std::unique_ptr<SlwTypyAdresow::Combo> typAdresu_;
    std::unique_ptr<UliceSlw> ulice_;
    std::unique_ptr<MiastaSlw> miasta_;
    std::unique_ptr<KodyPocztoweSlw> kody_;
    std::string kodPoczt_;
};

// Replaces a combo box's items and keeps the text typed into it.
void replaceItems(ui::ComboBox* box, const std::vector<std::string>& items);

}  // namespace nms
