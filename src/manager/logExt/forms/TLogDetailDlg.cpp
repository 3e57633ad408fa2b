#include "manager/logExt/forms/TLogDetailDlg.h"

#include "data/DataSource.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/Label.h"

namespace mng::log {

TLogDetailDlg::TLogDetailDlg(ui::Component* owner)
    : ui::Form(owner), dsDane_(std::make_unique<data::DataSource>("dsDane")) {
    SetName("LogDetailDlg");
    SetCaption(" Podgląd szczegółów");
    SetPosition(ui::Position::OwnerFormCenter);
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetClientSize(480, 330);
    int y = 12;
    auto label = [this](const char* name, const char* text, int top) {
        auto* l = new ui::Label(this, this);
        l->SetName(name);
        l->SetCaption(text);
        l->SetBounds(12, top + 4, 120, 16);
    };
    auto edit = [&](const char* labelName, const char* text, const char* name, const char* field) {
        label(labelName, text, y);
        auto* e = new ui::DBEdit(this, this);
        e->SetName(name);
        e->SetBounds(136, y, 332, 24);
        e->SetReadOnly(true);
        e->SetDataSource(dsDane_.get());
        e->SetDataField(field);
        y += 32;
        return e;
    };
    edOperator = edit("laOperator", "Nazwa operatora", "edOperator", "OP_NAZWA");
    edOperacja = edit("laOperacja", "Rodzaj operacji", "edOperacja", "OPER_OPIS");
    label("laOpis", "Opis", y);
    meOpis = new ui::DBMemo(this, this);
    meOpis->SetName("meOpis");
    meOpis->SetBounds(136, y, 332, 90);
    meOpis->SetReadOnly(true);
    meOpis->SetDataSource(dsDane_.get());
    meOpis->SetDataField("OPIS");
    y += 98;
    edDane = edit("laDane", "Ident. danych", "edDane", "ID_DANYCH");
    edSystem = edit("laSystem", "Nazwa systemu", "edSystem", "SYS_NAZWA");
    edData = edit("laData", "Data operacji", "edData", "DATA");
    bbZamknij = new ui::Button(this, this);
    bbZamknij->SetName("bbZamknij");
    bbZamknij->SetCaption("Zamknij");
    bbZamknij->Cancel = true;
    bbZamknij->ModalResult = ui::mrOk;
    bbZamknij->SetBounds(376, y + 4, 92, 28);
    SetActiveControl(bbZamknij);
}

TLogDetailDlg::~TLogDetailDlg() { dsDane_->SetDataSet(nullptr); }

void TLogDetailDlg::showFor(data::DataSet& rows) {
    dsDane_->SetDataSet(&rows);
    try {
        ShowModal();
    } catch (...) {
        dsDane_->SetDataSet(nullptr);
        throw;
    }
    dsDane_->SetDataSet(nullptr);
}

}  // namespace mng::log
