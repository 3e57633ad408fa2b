/*
 * Builds printed transfer forms in the database and reads back what a booking wrote. Tests set up
 * a header and its rows with the insert helpers, may add a trigger that makes one payment fail,
 * and then compare ledger rows as plain text. The waits of a failing posting go to a counter in
 * the fixture, through a callback set for the fixture's lifetime.
 */
#include "KsiegPrzDb.h"

#include "KsiegManager/KsiegPrzOBLIGCommit.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

// The callback holds this, so the destructor has to take it away again before the object is gone.
KsiegPrzDb::KsiegPrzDb() {
    vxl::KsiegPrzOBLIGCommit::setCzekanie([this](int) { ++czekania; });
}

KsiegPrzDb::~KsiegPrzDb() { vxl::KsiegPrzOBLIGCommit::setCzekanie(nullptr); }

void KsiegPrzDb::blankiet(int id, const std::string& razem, const std::string& koszty, const std::string& odsetki) {
    exec("insert into OB_PRZELEWY (ID_PRZELEWY, RAZEM, KOSZTY, ODSETKI, NALEZNOSC, TYTULEM, DATAPRZ) values (" +
         std::to_string(id) + ", " + razem + ", " + koszty + ", " + odsetki + ", " + razem + ", 'NR" +
         std::to_string(id) + "VK podatek', '2024-03-01')");
}

// Values go into the SQL as they are: text needs its own quotes, such as "'A'", and the default
// "NULL" becomes a real null.
void KsiegPrzDb::pozycja(int idDet, int idPrzelewy, int idKsg, const std::string& kwotaOcz, const std::string& kwotaVat,
                         const std::string& stawkaVat) {
    exec("insert into OB_PRZELEWYDET (ID_PRZELEWYDET, ID_PRZELEWY, ID_SYSTEMU, ID_KSG, ROK, KWOTAOCZ, KWOTA_VAT, "
         "STAWKA_VAT) values (" +
         std::to_string(idDet) + ", " + std::to_string(idPrzelewy) + ", 8, " + std::to_string(idKsg) + ", 2024, " +
         kwotaOcz + ", " + kwotaVat + ", " + stawkaVat + ")");
}

// SET TERM lets the trigger's body contain semicolons. The trigger stays until it's dropped.
void KsiegPrzDb::odrzucWplate(int kontrKsg) {
    db_->runSql("SET TERM ^ ;\n"
                "CREATE EXCEPTION E_ODRZUC 'Zapis odrzucony'^\n"
                "CREATE TRIGGER OB_KSIEG_ODRZUC FOR OB_KSIEG BEFORE INSERT AS\n"
                "BEGIN IF (NEW.KONTRKSG = " +
                std::to_string(kontrKsg) +
                ") THEN EXCEPTION E_ODRZUC; END^\n"
                "SET TERM ; ^\n");
}

// Reads in a transaction of its own, so it sees what the booking has committed.
std::vector<std::string> KsiegPrzDb::wiersze(const std::string& kolumny, const std::string& warunek) {
    std::vector<std::string> out;
    sql::Transaction t(db_->db());
    t.start();
    sql::Statement s(db_->db(), t);
    s.prepare("select " + kolumny + " from OB_KSIEG where " + warunek + " order by ID_KSG");
    s.open();
    while (s.fetch()) {
        std::string w;
        for (std::size_t i = 0; i < s.columnCount(); ++i) {
            if (i) w += '|';
            const core::Variant v = s.value(i);
            w += v.isNull() ? "NULL" : v.toString();
        }
        out.push_back(w);
    }
    s.close();
    t.commit();
    return out;
}
