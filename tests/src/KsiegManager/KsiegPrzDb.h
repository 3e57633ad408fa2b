#pragma once
// The ledger account 8/120 of the settlement tests with printed transfer forms over its
// charges, and the waits of a failing posting counted instead of slept.
#include <string>
#include <vector>

#include "../Obligon/KSIEGOWY/KsiegowyDb.h"

class KsiegPrzDb : public KsiegowyDb {
protected:
    KsiegPrzDb();
    ~KsiegPrzDb() override;

    // A form header (amounts as SQL literals).
    void blankiet(int id, const std::string& razem, const std::string& koszty = "0", const std::string& odsetki = "0");
    // A row of a form naming a charge of 2024, with the amount it asked for and its VAT.
    void pozycja(int idDet, int idPrzelewy, int idKsg, const std::string& kwotaOcz, const std::string& kwotaVat = "NULL",
                 const std::string& stawkaVat = "NULL");
    // A trigger refusing every insert of a posting that pays the charge.
    void odrzucWplate(int kontrKsg);
    // The statement's pieces of the OB_KSIEG rows of a type, in id order, one text per row
    // ("KWOTA", "ID_ZOBOW" ...), joined by '|'.
    std::vector<std::string> wiersze(const std::string& kolumny, const std::string& warunek);

    int czekania = 0;
};
