#pragma once
// The closed reporting period of a system: DATA_OKR of its register row; a date on or
// before it is closed. The closing dialog lets the operator pick a system of the ledger and
// a new closing date, which the UPDATE of OkresMng stores. Controls: TOkresMngFr.form.
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "manager/config/SysID.h"
#include "ui/Form.h"

namespace kyutils {
class TMyIni;
}
namespace ui {
class Button;
class ComboBox;
class DateTimePicker;
class Label;
class Panel;
}  // namespace ui

namespace obmng {

class TOkresMngFr : public ui::Form {
public:
    explicit TOkresMngFr(ui::Component* owner = nullptr);
    ~TOkresMngFr() override;

    // One line per system that has ledger accounts, with its closing date and id.
    void wypelnij();
    // The chosen system's id; -1 when no line was chosen.
    int getIdSystemu() const { return idSystemu_; }

    ui::Panel *paMain, *paBottom;
    ui::Label *laData, *laSystem, *laStan;
    ui::DateTimePicker* dtpData;
    ui::ComboBox* cbSystem;
    ui::Button *bbZatwierdz, *bbAnuluj;

private:
    void FormKeyPress(ui::Component*, char32_t& key);
    void FormShow(ui::Component*);
    void dtpDataChange(ui::Component*);
    void cbSystemChange(ui::Component*);
    void cbSystemKeyDown(ui::Component*, int& key, ui::ShiftState);
    void bbZatwierdzClick(ui::Component*);
    void bbAnulujClick(ui::Component*);
    void ustawDate(core::TDateTime data);
    void zapiszIni();

    std::unique_ptr<kyutils::TMyIni> ini_;
    std::vector<core::TDateTime> daty_;
    std::vector<int> systemy_;
    int idSystemu_ = -1;
};

class OkresMng {
public:
    static OkresMng& instance();

    // DATA_OKR of the system (0 when never closed), as the ledger kernel reads it.
    core::TDateTime getDataOkr(const mng::SysID& system) const;
    // True when the date lies after the closing date.
    bool czyOtwarty(const mng::SysID& system, core::TDateTime data) const;
    // The prepared UPDATE of VK_REJESTR.
    void zapiszDataOkr(const mng::SysID& system, core::TDateTime data);
    // The closing dialog filled and shown; "Zapisz" stores the picked date for the chosen
    // system. True when a date was stored.
    bool zamknijOkres();

private:
    OkresMng() = default;
};

}  // namespace obmng
