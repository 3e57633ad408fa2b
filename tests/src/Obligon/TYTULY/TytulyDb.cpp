/*
 * Builds and clears the surroundings shared by the title tests. The constructor makes a settings
 * folder beside the test database and adds three liabilities with different rounding and minimum
 * interest; pozycja() then makes items for them from amounts in grosze. The destructor drops the
 * shared objects and resets the settings.
 */
#include "TytulyDb.h"

#include "Obligon/TYTULY/TytCounter.h"
#include "Obligon/TYTULY/TytulMan.h"
#include "core/Files.h"
#include "konta/SLZOBDC/SlZob.h"
#include "utils/kyutils/TMyIni.h"

namespace fs = std::filesystem;

TytulyDb::TytulyDb()
{
    folder = fs::path(db_->folder()) / "tytuly";
    fs::create_directories(folder);
    core::SetProgramSettings("VELMORA.INI", folder.string());
    exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD) "
         "VALUES (12, 'PN', 'Podatek od nieruchomości', 0, 6.60)");
    exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD) "
         "VALUES (14, 'ŁZP', 'Łączne zobowiązanie pieniężne', 2, 8.80)");
    exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD) "
         "VALUES (15, 'PR', 'Podatek rolny', 1, 1.00)");
}

TytulyDb::~TytulyDb()
{
    // These objects would otherwise carry state, such as reserved counter values, into the next
    // test. They go before the base class and its database are destroyed.
    TytulMan::zwolnij();
    TytCounter::zwolnij();
    fkdict::SlZob::zwolnij();
    core::SetProgramSettings({});
}

void TytulyDb::ini(const std::string& sekcja, const std::string& klucz, const std::string& wartosc)
{
    kyutils::TMyIni().writeString(sekcja, klucz, wartosc);
}

TytulItem TytulyDb::pozycja(int idZobow, core::TDateTime data, int rata, long long kwota, long long odsetki,
                            const char* laczne)
{
    TytulItem i;
    i.setIdZobow(idZobow);
    i.setDataOds(data);
    i.setRata(rata);
    i.setKwota(gr(kwota));
    i.setOdsetki(gr(odsetki));
    i.setLaczne(laczne);
    return i;
}
