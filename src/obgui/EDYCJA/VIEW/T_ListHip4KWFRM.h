#pragma once
// "Konta hipoteczne powiązane z tym kontem": the mortgage accounts linked to an account,
// each with its final balance (OB_DATA4IDENTINPUTER), and their total. Shown only when
// links exist.
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "konta/TIdK.h"
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
class DBGrid;
}  // namespace ui

class T_ListHip4KWFRM : public ui::Form {
public:
    explicit T_ListHip4KWFRM(ui::Component* owner = nullptr);
    ~T_ListHip4KWFRM() override;

    void setIdKW(const konta::TIdKW& konto) { konto_ = konto; }
    // 0 without showing anything when the account has no mortgage links.
    int ShowModal() override;

    data::ClientDataSet m_ListaCD;
    data::DataSource m_ListaDS;
    ui::Button* bbWrite;
    ui::DBGrid* m_ListaGR;
    TNumEdit* m_SumaNE;

private:
    konta::TIdKW konto_{-1, -1};
};
