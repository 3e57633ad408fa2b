#pragma once
// The fee-kind dictionary window: the kinds in an in-memory table marked "IN" (added) or
// "ED" (changed) until "Zapi&sz" writes them; any other close writes nothing.
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

namespace mng {
class QueryDB;
}
namespace ui {
class Button;
class DBGrid;
}  // namespace ui

class T_SlownikVmFRM : public ui::Form {
public:
    explicit T_SlownikVmFRM(ui::Component* owner = nullptr);
    ~T_SlownikVmFRM() override;

    // m_Client made empty and filled from the open query, all rows unmarked.
    void fill(mng::QueryDB& query);
    static void defineKinds(data::ClientDataSet& kinds);

    data::ClientDataSet m_Client;
    data::DataSource m_DS;

    ui::DBGrid* dgrData;
    ui::Button* m_DodajBB;
    ui::Button* m_ZmienBB;
    ui::Button* m_ZapiszBB;

private:
    void m_DSDataChange(data::DataSource&, data::Field*);
    void dgrDataDblClick(ui::Component* sender);
    void FormKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
};
