#pragma once
// "Upomnienia": after a payment of reminder costs, the account's received reminders (state
// 'O') with a tick each; "Zapisz" marks the ticked ones paid ('P') in one transaction, those
// another workstation changed meanwhile left alone and named. Controls: T_CheckUpForm.form.
#include <memory>

#include "baseforms/T_FEDITONE.h"
#include "data/DataSource.h"
#include "konta/TIdK.h"

namespace mng {
class StreamDB;
}
namespace ui {
class DBGrid;
}

class T_CheckUpForm : public T_FEDITONE {
public:
    explicit T_CheckUpForm(ui::Component* owner = nullptr);
    ~T_CheckUpForm() override;

    // 2 (Cancel) without showing anything when the account has no received reminder;
    // otherwise the modal result.
    virtual int checkUp(const konta::TIdKW& konto);
    // Opens the account's received reminders, none ticked.
    virtual void load(const konta::TIdKW& konto);

    bool save() override;
    bool canCancel() override { return true; }
    bool canClose() override;

    mng::StreamDB& stream() { return *upom_; }

    ui::DBGrid* m_UpomDG;

private:
    std::unique_ptr<mng::StreamDB> upom_;
    data::DataSource m_UpomDS;
};
