#pragma once
// The title's debtors one at a time: the combo chooses the debtor shown, with its data from
// the entity register, the kind of debtor (the one value the operator edits) and which of
// its addresses, registered or correspondence, goes on the title. Controls: TDANEIDEN.form.
#include <string>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Frame.h"

class Tytul;
class TytulPodmiot;

namespace ui {
class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;
class RadioButton;
}  // namespace ui

class TDANEIDEN : public ui::Frame {
public:
    explicit TDANEIDEN(ui::Component* owner);
    ~TDANEIDEN() override;

    // One row per debtor, the main debtor shown.
    void readTytul(const Tytul& tytul);
    // The shown debtor with the chosen address becomes the title's main debtor; the kind text.
    void writeTytul(Tytul& tytul);
    // "rosMalzenstwo", "rosFizyczna", "rosNone", "rosPrawna" or empty.
    std::string rodzajZob() const;

    void cdsDaneCalcFields(data::DataSet& ds);

    data::ClientDataSet cdsDane;
    data::DataSource dsDane;
    ui::DBLookupComboBox* cbWspolnicy = nullptr;
    ui::DBEdit* m_StatusED = nullptr;
    ui::DBEdit* edNip = nullptr;
    ui::DBEdit* edPesel = nullptr;
    ui::DBEdit* edTel = nullptr;
    ui::DBEdit* edPrzedsie = nullptr;
    ui::DBRadioGroup* dbrRodzajPod = nullptr;
    ui::RadioButton* m_AdrMelRB = nullptr;
    ui::RadioButton* m_AdresKorRB = nullptr;

private:
    void dodajWiersz(const TytulPodmiot& p);
    // The correspondence address can be chosen only for a debtor that has one.
    void pokazAdresy();
};
