#pragma once
// The ledger's register row (year 2011, period closed on 2010-12-31), two liabilities, one
// account with its sub-account and an operator whose rights each test chooses.
#include <initializer_list>
#include <string>
#include <vector>

#include "../LedgerDb.h"
#include "konta/BIEZACEOBDC/BiezaceOBDC.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/KORSALDAOBDC/KorsaldaOBDC.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "konta/STATUSOBDC/StatusOBDC.h"
#include "konta/TYPYOBDC/TypyOBDC.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"

struct KsiegDb : LedgerDb {
    KsiegDb()
    {
        exec("INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK, DATA_OKR) VALUES (8, 'OBLIGON', "
             "'Księgowość zobowiązań', '000001', 2011, '2010-12-31')");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, VAT) VALUES (12, 'PN', 'Podatek od nieruchomości', 'T')");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (15, 'PR', 'Podatek rolny')");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) VALUES (8, 77)");
        exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 77, 12, 100001)");
        exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (7, 'JAN', 'haslo', 'A')");
    }
    ~KsiegDb() override
    {
        fkdict::SlZob::zwolnij();
        fkdict::SlRejestr::zwolnij();
        fkdict::TypyOBDC::zwolnij();
        fkdict::FormyOBDC::zwolnij();
        fkdict::KorsaldaOBDC::zwolnij();
        fkdict::SlowPO::zwolnij();
        fkdict::StatusOBDC::zwolnij();
        fkdict::BiezaceOBDC::zwolnij();
    }
    // The operator logged in again holding exactly these rights of the program's system.
    void prawa(std::initializer_list<const char*> kody)
    {
        exec("delete from OP_OPFUN where KOD_OPER = 7");
        exec("insert into OP_OPFUN values (7, 9999, '$NMAM')");
        for (const char* k : kody) exec(std::string("insert into OP_OPFUN values (7, 512, '") + k + "')");
        ASSERT_TRUE(mng::ManagerDB::instance().man().login(mng::User("JAN", "haslo")));
    }
    // One posting of account 77 (liability 12).
    void ksg(int id, char typ, const char* kwota, const char* dataKsg, const char* extra = "", const char* extraVals = "")
    {
        exec(std::string("INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, FORMA, KWOTA, "
                         "DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, RAZEM") +
             extra + ") VALUES (" + std::to_string(id) + ", 100001, 77, 12, 2011, '" + typ + "', 'G', " + kwota + ", '" +
             dataKsg + "', '2011-03-15', 'T', 'N', 8, 'R', 'L'" + extraVals + ")");
    }
    std::vector<std::string> komunikaty() const
    {
        std::vector<std::string> v;
        for (const ui::ModalRecord& r : hook.Shown())
            if (!r.text.empty()) v.push_back(r.caption + "|" + r.text);
        return v;
    }
};
