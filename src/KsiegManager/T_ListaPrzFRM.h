#pragma once
// The dues of a printed transfer form as a read-only pane: the list the controller fills and
// the form's totals. Controls: T_ListaPrzFRM.form.
#include <memory>
#include <string>

#include "core/Currency.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Frame.h"

namespace ui {
class DBGrid;
}

namespace vxl {

class ListaPrzCtrl;

class T_ListaPrzFRM : public ui::Frame {
public:
    explicit T_ListaPrzFRM(ui::Component* owner = nullptr, ui::Control* parent = nullptr);
    ~T_ListaPrzFRM() override;

    // The list made anew for the form.
    void fillDataSet(int idPrzelewy);

    core::Currency getOdsetki() const;
    core::Currency getKoszty() const;
    core::Currency getRazem() const;
    const std::string& getBiezace() const;
    data::DataSet& dataSet();
    void close();

    data::ClientDataSet m_ListaCD;
    data::DataSource m_ListaDS;
    ui::DBGrid* m_ListaGR;

private:
    std::unique_ptr<ListaPrzCtrl> ctrl_;
};

}  // namespace vxl
