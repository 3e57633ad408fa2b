#pragma once
// "Edycja danych tytułu wykonawczego": one stored title with its main debtor, items and
// co-owners shown; the operator changes only its status and annotation. The data sources are
// bound by the title list. Controls: T_EdTytForm.form.
#include "baseforms/T_FEDITONE.h"
#include "data/DataSource.h"

namespace data {
class DataSet;
}
namespace ui {
class DBGrid;
class DBMemo;
class DBRadioGroup;
class Panel;
}  // namespace ui

class T_EdTytForm : public T_FEDITONE {
public:
    T_EdTytForm();
    ~T_EdTytForm() override;

    void setTytDataSet(data::DataSet* dataSet);

    ui::Panel* m_SygnPA;
    ui::DBRadioGroup* rgStatus;
    ui::DBGrid* m_NalGR;
    ui::DBGrid* m_WspGR;
    ui::DBMemo* m_UwagiED;

    data::DataSource m_TytDs;
    data::DataSource m_GlWlDS;
    data::DataSource m_NalDS;
    data::DataSource m_WspDS;

private:
    void FormShow(ui::Component* sender);
};
