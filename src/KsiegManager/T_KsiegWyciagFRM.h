#pragma once
// "Księgowanie linii wyciągu": the lines of a read statement marked for a ledger, booked
// one by one through the booking managers (LinieWyciagu); a booked line says so and is
// not booked again. Controls: T_KsiegWyciagFRM.form.
#include <memory>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

namespace ui {
class Button;
class DBGrid;
class Label;
}  // namespace ui

namespace vxl {

class LinieWyciagu;
class Wyciag;

class T_KsiegWyciagFRM : public ui::Form {
public:
    explicit T_KsiegWyciagFRM(const Wyciag& wyciag, ui::Component* owner = nullptr);
    ~T_KsiegWyciagFRM() override;

    // Shows the window, or only says so when the statement has no line marked for a ledger.
    int ShowModal() override;

    LinieWyciagu& linie() { return *linie_; }

    data::ClientDataSet cdsLinie;
    data::DataSource dsLinie;
    ui::DBGrid* dgrLinie;
    ui::Label* lbOpis;
    ui::Button* bbKsieguj;
    ui::Button* bbZamknij;

private:
    void wypelnij();
    void bbKsiegujClick(ui::Component* sender);
    void bbZamknijClick(ui::Component* sender);

    std::unique_ptr<LinieWyciagu> linie_;
};

}  // namespace vxl
