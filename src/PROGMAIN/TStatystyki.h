#pragma once
// "Informacje o bazie danych": the database path, the program and database versions, the
// installation's user and the counts of fees, unsettled fees, settlements and the
// register's natural and legal persons, read again at every activation.
// Controls: TStatystyki.form.
#include "T_VK_DBInfo.h"

class TStatystyki : public T_VK_DBInfo {
public:
    explicit TStatystyki(ui::Component* owner = nullptr);

    ui::Label* lbDBWersja;
    ui::Label* lbOplaty;
    ui::Label* lbNierozliczone;
    ui::Label* lbRozliczenia;
    ui::Label* lbFizyczne;
    ui::Label* lbPrawne;

protected:
    void FormActivate(ui::Component* sender) override;
};
