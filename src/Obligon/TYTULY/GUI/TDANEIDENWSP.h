#pragma once
// The title's co-debtors, each with a tick: ticked ones go on the title. The main debtor's
// row is kept but never shown. Controls: TDANEIDENWSP.form.
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Frame.h"

class Tytul;
class TytulPodmiot;

namespace ui {
class DBGrid;
class SpeedButton;
}  // namespace ui

class TDANEIDENWSP : public ui::Frame {
public:
    explicit TDANEIDENWSP(ui::Component* owner);
    ~TDANEIDENWSP() override;

    // The main debtor and every debtor of the list, all ticked; list entries of the main
    // debtor's person are kept hidden with it.
    void readTytul(const Tytul& tytul);
    // The title's debtor list becomes the shown rows with their ticks.
    void writeTytul(Tytul& tytul);

    void sbCheckClick(ui::Component*);
    void sbUncheckClick(ui::Component*);

    data::ClientDataSet cdsDaneWsp;
    data::DataSource dsDaneWsp;
    ui::DBGrid* m_WspDG = nullptr;
    ui::SpeedButton* sbCheck = nullptr;
    ui::SpeedButton* sbUncheck = nullptr;

private:
    void dodajWiersz(const mng::PodmiotID& id, const std::string& status);
    void zaznacz(const char* wybor);
};
