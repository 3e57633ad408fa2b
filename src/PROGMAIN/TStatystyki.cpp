/*
 * Fills the database information window with fresh figures at each activation. The inherited
 * handler runs first, then one query object is reused for the parameters text and for the counts,
 * being closed between statements. The connection alias and the owner come from the manager's
 * system information instead of the database.
 */
#include "TStatystyki.h"

#include "core/Text.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/QueryDB.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"

VELMORA_FORM(TStatystyki);

TStatystyki::TStatystyki(ui::Component* owner) : T_VK_DBInfo(owner)
{
    ui::FormBinder b;
    b.member(lbDBWersja, "lbDBWersja")
        .member(lbOplaty, "lbOplaty")
        .member(lbNierozliczone, "lbNierozliczone")
        .member(lbRozliczenia, "lbRozliczenia")
        .member(lbFizyczne, "lbFizyczne")
        .member(lbPrawne, "lbPrawne");
    ui::LoadForm(*this, velmora_forms::TStatystyki, b);
}

void TStatystyki::FormActivate(ui::Component* sender)
{
    // Runs first, so the captions set below are the ones that remain.
    T_VK_DBInfo::FormActivate(sender);
    mng::Manager& m = mng::Manager::getInstance();
    mng::QueryDB q;
    q.openSQL("SELECT PARAMS FROM VK_REJESTR WHERE ID_SYSTEMU = 512");
    const std::string params = core::Trim(q.fieldByName("PARAMS").AsString());
    q.close();
    // A new database has no parameters text: nothing follows the version then.
    lbDBWersja->SetCaption("Velmora " + m.getProgramVersion() + (params.empty() ? "" : ", " + params));
    mng::SystemInfo* info = m.getSystemInfo();
    lbBaza->SetCaption(info->getConnectionInfo().getAlias());
    const std::string owner = core::Trim(info->getOwner());
    // A missing or blank owner shows as a note instead of an empty label.
    lbUser->SetCaption(owner.empty() ? "(nie podano w pliku konfiguracji)" : owner);

    // Pairs each label with its query. A new count needs a row here, and its query must name the
    // result LICZBA, which the loop reads.
    const struct {
        ui::Label* label;
        const char* sql;
    } counts[] = {
        {lbOplaty, "SELECT COUNT(*) AS LICZBA FROM VM_REJESTR"},
        {lbNierozliczone, "SELECT COUNT(*) AS LICZBA FROM VM_REJESTR WHERE ID_ROZL IS NULL"},
        {lbRozliczenia, "SELECT COUNT(*) AS LICZBA FROM VM_ROZL WHERE ID_ROZL <> 1"},
        {lbFizyczne, "SELECT COUNT(*) AS LICZBA FROM NM_FIZ"},
        {lbPrawne, "SELECT COUNT(*) AS LICZBA FROM NM_PRAWNE"},
    };
    for (const auto& c : counts) {
        q.openSQL(c.sql);
        c.label->SetCaption(std::to_string(q.fieldByName("LICZBA").AsInteger()));
        q.close();
    }
}
