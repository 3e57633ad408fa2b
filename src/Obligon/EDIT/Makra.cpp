#include "Obligon/EDIT/Makra.h"

#include <exception>

#include "Obligon/EDIT/PostORoz.h"
#include "utils/PROGUTIL/AmountInWords.h"
#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "swm/WlascReader.h"

namespace edit {

namespace {

PostORoz& ed() { return PostORoz::instance(); }

std::string kwotaPOR(core::Currency v) { return core::FormatCurr("###,###,###,###,##0.00", v) + " zł."; }

// The owners of the decision's account; a reader's error raised again with the macro's name.
swm::Wlasciciele wlascicielePOR(int selektor, const char* makro)
{
    try {
        swm::WlascReader czytnik(mng::SysID(ed().getIdKW().getId1()));
        return czytnik.read(ed().getIdKW().toEntityId(), selektor);
    } catch (const std::exception& e) {
        const std::string tekst = std::string(e.what()) + "\r" + "AnsiString MAKRO " + makro + "(AnsiString _Args)";
        throw mng::VKEDefault(tekst, tekst, "EDIT\\lib\\source\\Makra", makro, __LINE__);
    }
}

std::string liniePOR(int selektor, const char* makro)
{
    std::string s;
    for (const swm::Wlasciciel& w : wlascicielePOR(selektor, makro))
        s += core::Trim(w.getNazwa()) + ", " + core::Trim(w.adresPodmiotu()) + "\n";
    return s;
}

}  // namespace

namespace por {

std::string Wplata(std::string) { return kwotaPOR(ed().getWplata()); }
std::string Ods(std::string) { return kwotaPOR(ed().getOds()); }
std::string Koszty(std::string) { return kwotaPOR(ed().getKoszty()); }
std::string Razem(std::string) { return kwotaPOR(ed().getRazem()); }
std::string Osoba(std::string) { return {}; }
std::string DataWyk(std::string) { return core::DateToStr(ed().getDataWyk()); }
std::string DataKsg(std::string) { return core::DateToStr(ed().getDataKsg()); }
std::string Zobow(std::string) { return core::IntToStr(ed().getZobow()); }

// The number's year: the booking date's, the year the number counts in.
std::string NrPost(std::string a)
{
    return IdSys(a) + "/" + IdKW(a) + "/" + NrKol(a) + "/" + core::FormatDateTime("yyyy", ed().getDataKsg());
}

std::string RazemSL(std::string) { return AmountInWords(ed().getRazem()); }
std::string Okres(std::string) { return ed().getOkres(); }

std::string NazwaZob(std::string)
{
    if (ed().getZobow() == 0)
        return "Łączne zobowiązanie pieniężne";
    mng::QueryDB q;
    q.setSQL("SELECT pelnanazwa FROM vk_zobow WHERE id_zobow = :idzobow");
    q.prepare();
    q.paramByName("idzobow").SetAsInteger(ed().getZobow());
    q.open();
    const std::string nazwa = q.dataSet().Eof() ? std::string() : q.dataSet().FieldByName("PELNANAZWA").AsString();
    q.close();
    return nazwa;
}

std::string NrKol(std::string) { return ed().numerPostanowienia(); }
std::string IdSys(std::string) { return ed().getIdSys(); }
std::string IdKW(std::string) { return core::IntToStr(ed().getIdKW().getId2()); }
std::string Rok(std::string) { return core::FormatDateTime("yyyy", core::Now()); }
std::string Wlasciciele(std::string) { return liniePOR(2, "Wlasciciele"); }
std::string GlownyWlasciciel(std::string) { return liniePOR(0, "GlownyWlasciciel"); }
std::string BiezData(std::string) { return core::DateToStr(core::Date()); }

std::string GlownyWlascicielKor(std::string a)
{
    std::string s;
    for (const swm::Wlasciciel& w : wlascicielePOR(0, "GlownyWlascicielKor")) {
        const std::string kor = w.adresKorText();
        s += core::Trim(w.getNazwa()) + ", " + (kor.empty() ? AdresGl(a) : kor) + "\n";
    }
    return s;
}

std::string NazwaGl(std::string)
{
    std::string s;
    for (const swm::Wlasciciel& w : wlascicielePOR(0, "NazwaGl"))
        s += core::Trim(w.getNazwa());
    return s;
}

std::string AdresGl(std::string)
{
    std::string s;
    for (const swm::Wlasciciel& w : wlascicielePOR(0, "AdresGl"))
        s += core::Trim(w.adresPodmiotu()) + "\n";
    return s;
}

std::string AdresKorGl(std::string a)
{
    std::string s;
    for (const swm::Wlasciciel& w : wlascicielePOR(0, "AdresKorGl"))
        s += w.adresKorText();
    if (s.empty())
        s = AdresGl(a);
    return s + "\n";
}

}  // namespace por

const std::vector<MakroPOR>& makraPOR()
{
    static const std::vector<MakroPOR> m = {
        {"@Wplata", por::Wplata},
        {"@Ods", por::Ods},
        {"@Koszty", por::Koszty},
        {"@Razem", por::Razem},
        {"@Osoba", por::Osoba},
        {"@DataWyk", por::DataWyk},
        {"@DataKsg", por::DataKsg},
        {"@Zobow", por::Zobow},
        {"@NrPost", por::NrPost},
        {"@RazemSL", por::RazemSL},
        {"@Okres", por::Okres},
        {"@NazwaZob", por::NazwaZob},
        {"@NrKol", por::NrKol},
        {"@IdSys", por::IdSys},
        {"@IdKW", por::IdKW},
        {"@Rok", por::Rok},
        {"@Wlasciciele", por::Wlasciciele},
        {"@GlownyWlasciciel", por::GlownyWlasciciel},
        {"@BiezData", por::BiezData},
        {"@GlownyWlascicielKor", por::GlownyWlascicielKor},
        {"@NazwaGl", por::NazwaGl},
        {"@AdresGl", por::AdresGl},
        {"@AdresKorGl", por::AdresKorGl},
    };
    return m;
}

}  // namespace edit
