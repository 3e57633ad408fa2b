#pragma once
// "Opłaty dla płatnika": every fee of one person, whatever address it was recorded with;
// "Zmień dane opłaty" runs the fee edit on the current fee and reads the list again.
// Controls: TWykazDlaPlatnika.form.
#include "baseforms/T_FGRID.h"

#include "data/DataSource.h"

#include <memory>

namespace mng {
class StreamDB;
}
namespace ui {
class Label;
}

class TWykazDlaPlatnika : public T_FGRID {
public:
    explicit TWykazDlaPlatnika(ui::Component* owner = nullptr);
    ~TWykazDlaPlatnika() override;

    void setPayer(int idOsoby, const std::string& name, const std::string& address);
    bool edit() override;

    mng::StreamDB& fees() { return *fees_; }

    ui::Label* lbNazwa;
    ui::Label* lbAdres;

private:
    void FormActivate(ui::Component* sender);

    std::unique_ptr<mng::StreamDB> fees_;
    data::DataSource m_DS;
    int idOsoby_ = -1;
    std::string name_, address_;
};
