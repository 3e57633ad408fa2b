#include "SlownikVmCtrl.h"

#include "EdycjaSlowVmCtrl.h"
#include "SlownikVmModel.h"
#include "T_SlownikVmFRM.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "ui/Button.h"

#include <exception>
#include <string>

namespace {

[[noreturn]] void rethrow(const char* method, const char* signature, int line)
{
    std::string message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Nieznany błąd";
    }
    const std::string text = message + "\r" + signature;
    throw mng::VKEDefault(text, text, "PROGMAIN\\SLOWNIKI\\SlownikVmCtrl", method, line);
}

}  // namespace

SlownikVmCtrl::SlownikVmCtrl() : model_(std::make_unique<SlownikVmModel>()), form_(std::make_unique<T_SlownikVmFRM>())
{
    form_->m_DodajBB->OnClick = [this](ui::Component*) { dodaj(); };
    form_->m_ZmienBB->OnClick = [this](ui::Component*) { zmien(); };
    form_->m_ZapiszBB->OnClick = [this](ui::Component*) { zapisz(); };
}

SlownikVmCtrl::~SlownikVmCtrl() = default;

void SlownikVmCtrl::load()
{
    mng::QueryDB& q = model_->query();
    q.open();
    form_->fill(q);
    q.close();
}

void SlownikVmCtrl::run()
{
    load();
    form_->ShowModal();
}

void SlownikVmCtrl::dodaj()
{
    try {
        EdycjaSlowVmCtrl edit(form_->m_Client, form_.get());
        edit.add();
    } catch (...) {
        rethrow("SlownikVmCtrl::dodaj", "void SlownikVmCtrl::dodaj()", __LINE__);
    }
}

void SlownikVmCtrl::zmien()
{
    try {
        if (form_->m_Client.IsEmpty()) return;
        EdycjaSlowVmCtrl edit(form_->m_Client, form_.get());
        edit.change();
    } catch (...) {
        rethrow("SlownikVmCtrl::zmien", "void SlownikVmCtrl::zmien()", __LINE__);
    }
}

// All marks in one transaction: after an error nothing is written and the window stays
// open with its marks, so a second "Zapi&sz" writes each kind once.
void SlownikVmCtrl::zapisz()
{
    data::ClientDataSet& kinds = form_->m_Client;
    try {
        kinds.DisableControls();
        try {
            model_->zapisz(kinds);
        } catch (...) {
            kinds.EnableControls();
            throw;
        }
        kinds.EnableControls();
    } catch (...) {
        rethrow("SlownikVmCtrl::zapisz", "void SlownikVmCtrl::zapisz()", __LINE__);
    }
    form_->SetModalResult(ui::mrOk);
}
