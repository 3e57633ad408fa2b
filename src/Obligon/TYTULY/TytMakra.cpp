/*
 * Turns the placeholders of a title document into text. A static table pairs names that begin with
 * "@" with functions, and a function asks the one TytEditor for its value when it is called, so
 * nothing but the table is kept here. The text argument matters to some of them: for co-debtors
 * and items it is a position counted from 1, which the helpers at the top parse and turn into the
 * editor's index from 0. Other helpers fix the look of amounts, dates and addresses.
 */
#include "Obligon/TYTULY/TytMakra.h"

#include "Obligon/TYTULY/TytEditor.h"
#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "core/Text.h"

namespace tyt {

namespace {

// Expands to a fresh instance() call at each use, so no reference to the editor outlives a macro
// call. It also lets the lambdas below reach the editor without a capture.
#define E TytEditor::instance()

// A whole number, optionally signed and between blanks; anything else gives the default.
int liczbaTyt(const std::string& a, int domyslna)
{
    int n = 0;
    // Trimmed first, so " 3 " gives 3, while "3a" or an empty text gives the default. The default
    // is the caller's mark for "no number" and has to be a value that its range test treats that
    // way.
    return core::TryStrToInt(core::Trim(a), n) ? n : domyslna;
}

// The zeros in the pattern keep one whole digit and two decimals, so a zero amount still prints
// digits. A macro that wants a blank for zero must test for it before calling this.
std::string kwotaTyt(core::Currency v) { return core::FormatCurr("###,###,###,###,###,##0.00", v); }

std::string dataTyt(core::TDateTime d)
{
    // The cast cuts the time of day off, so the test is on whole days: an unset date of 0, or a
    // bare time such as 0.5, gives empty text and not the calendar's base day.
    return static_cast<long long>(d) > 0 ? core::FormatDateTime("dd-mm-yyyy", d) : std::string();
}

// Co-debtor n (from 1) of the chosen ones; empty outside the debtor list.
std::string wspolnikTyt(const std::string& a, std::string (TytEditor::*getter)(int))
{
    const int n = liczbaTyt(a, -2);
    // The default -2 fails the lower test, so a text that is no number never reaches the getter.
    // With three co-debtors "2" calls getter(1) and "4" gives empty. The brackets round E.*getter
    // are required, because a call binds tighter than the member pointer operator.
    if (n > -2 && n <= E.getLiczbaWspolnikow()) return (E.*getter)(n - 1);
    return {};
}

// Item n (from 1); empty for no number.
template <class F>
std::string pozycjaTyt(const std::string& a, F wartosc)
{
    // The same -2 mark as for co-debtors, but no upper limit is tested: the function passed in
    // gets n - 1 and must cope itself with an index past the last item.
    const int n = liczbaTyt(a, -2);
    return n > -2 ? wartosc(n - 1) : std::string();
}

std::string pocztaTyt(const swm::Adres& adr)
{
    // Falls back to the town when the address names no post office.
    return core::Trim(adr.getPoczta().empty() ? adr.getMiasto() : adr.getPoczta());
}

std::string udlTyt(const swm::Adres& adr)
{
    // The town stands in for the street where an address has none, as in a village without street
    // names.
    std::string s = adr.getUlica().empty() ? adr.getMiasto() : adr.getUlica();
    // Number and flat are added independently: "Polna", "5" and "3" give "Polna 5 m.3", and
    // without the number the result is "Polna m.3".
    if (!adr.getNumer().empty()) s += " " + adr.getNumer();
    if (!adr.getLokal().empty()) s += " m." + adr.getLokal();
    return s;
}

}  // namespace

std::string tNumer(std::string a)
{
    (void)a;
    // Number and year are joined by a slash, so number 12 of 2024 reads "12/2024".
    return E.getNumer() + "/" + core::IntToStr(E.getRok());
}

std::string tRok(std::string a)
{
    (void)a;
    return core::IntToStr(E.getRok());
}

std::string tSygnatura(std::string a)
{
    (void)a;
    return E.getSygnatura();
}

std::string tData(std::string a)
{
    (void)a;
    return E.getData();
}

std::string tPdstPrawna(std::string a)
{
    (void)a;
    return core::IntToStr(E.getIdKontaW());
}

std::string tKartki(std::string a)
{
    (void)a;
    return core::IntToStr(E.getKartki());
}

std::string tOrgan(std::string a)
{
    (void)a;
    return E.getOrgan();
}

std::string tNipWierz(std::string a)
{
    (void)a;
    return E.getNipWierz();
}

std::string tBank(std::string a)
{
    (void)a;
    return E.getBank();
}

std::string tKonto(std::string a)
{
    (void)a;
    return E.getKonto();
}

std::string tAktNot1(std::string a)
{
    (void)a;
    return E.getAktNot1();
}

std::string tAktNot2(std::string a)
{
    (void)a;
    return E.getAktNot2();
}

std::string tNRB(std::string a)
{
    (void)a;
    return E.getNRB();
}

std::string tCechaSpec(std::string a)
{
    (void)a;
    return E.getCechaSpec();
}

std::string tNumerSpr(std::string a)
{
    (void)a;
    return E.getNumerSpr();
}

std::string tSygnaturaDok(std::string a)
{
    (void)a;
    // The argument goes to the editor as typed, neither trimmed nor parsed, so its meaning is
    // settled there.
    return E.getSygnaturaDok(a);
}

std::string t1X(std::string a)
{
    (void)a;
    // Here the number is passed on without the shift by one, and a text that is no number counts
    // as 0. The next two macros treat their argument the same way.
    return E.getX1(liczbaTyt(a, 0));
}

std::string t2X(std::string a)
{
    (void)a;
    return E.getX2(liczbaTyt(a, 0));
}

std::string t3X(std::string a)
{
    (void)a;
    return E.getX3(liczbaTyt(a, 0));
}

std::string tNazwa(std::string a)
{
    (void)a;
    return E.getNazwa();
}

std::string tNazwaSkr(std::string a)
{
    (void)a;
    return E.getNazwaSkr();
}

std::string tNip(std::string a)
{
    (void)a;
    return E.getNip();
}

std::string tPeselRegon(std::string a)
{
    (void)a;
    return E.getPeselRegon();
}

std::string tDataUr(std::string a)
{
    (void)a;
    return E.getDataUr();
}

std::string tTelefon(std::string a)
{
    (void)a;
    return E.getTelefon();
}

std::string tKraj(std::string a)
{
    (void)a;
    return E.getKraj();
}

std::string tWoj(std::string a)
{
    (void)a;
    return E.getWoj();
}

std::string tPowiat(std::string a)
{
    (void)a;
    return E.getPowiat();
}

std::string tGmina(std::string a)
{
    (void)a;
    return E.getGmina();
}

std::string tMiasto(std::string a)
{
    (void)a;
    return E.getMiasto();
}

std::string tUlica(std::string a)
{
    (void)a;
    return E.getUlica();
}

std::string tDom(std::string a)
{
    (void)a;
    return E.getDom();
}

std::string tLokal(std::string a)
{
    (void)a;
    return E.getLokal();
}

std::string tKod(std::string a)
{
    (void)a;
    return E.getKod();
}

std::string tPoczta(std::string a)
{
    (void)a;
    return E.getPoczta();
}

std::string tNazwaWsp(std::string a)
{
    (void)a;
    // This and the other co-debtor macros differ only in the getter they hand over. Parsing, range
    // test and index shift stay in wspolnikTyt, so the same argument picks the same person in all
    // of them.
    return wspolnikTyt(a, &TytEditor::getNazwaWsp);
}

std::string tNipWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getNipWsp);
}

std::string tKrajWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getKrajWsp);
}

std::string tWojWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getWojWsp);
}

std::string tPowiatWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getPowiatWsp);
}

std::string tGminaWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getGminaWsp);
}

std::string tMiastoWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getMiastoWsp);
}

std::string tUlicaWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getUlicaWsp);
}

std::string tDomWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getDomWsp);
}

std::string tLokalWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getLokalWsp);
}

std::string tKodWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getKodWsp);
}

std::string tPocztaWsp(std::string a)
{
    (void)a;
    return wspolnikTyt(a, &TytEditor::getPocztaWsp);
}

std::string tNazZob(std::string a)
{
    (void)a;
    // There is no test before the call, unlike in the item macros below: "1" asks for index 0, and
    // a text that is no number asks for -3, so the editor's getter must accept negative indexes.
    return E.getNazZob(liczbaTyt(a, -2) - 1);
}

std::string tKwota(std::string a)
{
    (void)a;
    return kwotaTyt(E.getKwota());
}

std::string tKwotaPoz(std::string a)
{
    (void)a;
    // A zero amount gives empty text here, which leaves the document's field blank, whereas tKwota
    // prints the zero.
    return pozycjaTyt(a, [](int i) { const core::Currency k = E.getKwotaPoz(i); return k.isZero() ? std::string() : kwotaTyt(k); });
}

std::string tOds(std::string a)
{
    (void)a;
    return kwotaTyt(E.getOdsetki());
}

std::string tOdsPoz(std::string a)
{
    (void)a;
    // Zero interest is printed as an amount, unlike the zero in tKwotaPoz, so an item without
    // interest still shows a figure.
    return pozycjaTyt(a, [](int i) { return kwotaTyt(E.getOdsetkiPoz(i)); });
}

std::string tDataOds(std::string a)
{
    (void)a;
    return dataTyt(E.getDataOds());
}

std::string tDataOdsPoz(std::string a)
{
    (void)a;
    // Two cases give a blank: an argument that is no number, caught by pozycjaTyt, and an item
    // without a date, caught by dataTyt.
    return pozycjaTyt(a, [](int i) { return dataTyt(E.getDataOdsPoz(i)); });
}

std::string tRokOkres(std::string a)
{
    (void)a;
    // The year comes from the item's interest date and the period from its instalment: a date in
    // March 2023 with instalment 1 gives "2023/1". The date passes the same whole-day test as in
    // dataTyt, since an unset date would otherwise yield a meaningless year.
    return pozycjaTyt(a, [](int i) { const core::TDateTime d = E.getDataOdsPoz(i); return static_cast<long long>(d) > 0 ? core::IntToStr(core::YearOf(d)) + "/" + core::IntToStr(E.getRataPoz(i)) : std::string(); });
}

std::string tProcent(std::string a)
{
    (void)a;
    // The rate is one for the whole title; the argument only decides whether it is printed. With
    // three items "3" prints it and "4" gives empty, which leaves unused rows blank. Without a
    // number the -2 is below the count, so the rate is printed.
    return liczbaTyt(a, -2) <= E.getLiczbaPozycji() ? core::FormatFloat("##0.00", E.getProcent()) + " %" : std::string();
}

std::string tKoszty(std::string a)
{
    (void)a;
    return kwotaTyt(E.getKoszty());
}

std::string tKoszty1(std::string a)
{
    (void)a;
    return kwotaTyt(E.getKoszty1());
}

std::string tDataPotw(std::string a)
{
    (void)a;
    return dataTyt(E.getDataPotw());
}

std::string tDataUpom(std::string a)
{
    (void)a;
    return dataTyt(E.getDataUpom());
}

std::string tKrajN(std::string a)
{
    (void)a;
    // From here to tUDLN the values come from the separate address object that the editor returns
    // by getAdres(), not from the editor's own address getters used by tKraj to tPoczta.
    return E.getAdres().getKraj();
}

std::string tWojN(std::string a)
{
    (void)a;
    return E.getAdres().getWojewodztwo();
}

std::string tPowiatN(std::string a)
{
    (void)a;
    return E.getAdres().getPowiat();
}

std::string tGminaN(std::string a)
{
    (void)a;
    return E.getAdres().getGmina();
}

std::string tMiejscowoscN(std::string a)
{
    (void)a;
    return E.getAdres().getMiasto();
}

std::string tUlicaN(std::string a)
{
    (void)a;
    return E.getAdres().getUlica();
}

std::string tDomN(std::string a)
{
    (void)a;
    return E.getAdres().getNumer();
}

std::string tLokalN(std::string a)
{
    (void)a;
    return E.getAdres().getLokal();
}

std::string tKodN(std::string a)
{
    (void)a;
    return E.getAdres().getKod();
}

std::string tPocztaN(std::string a)
{
    (void)a;
    // Goes through pocztaTyt, so an address without a post office shows its town; tPoczta has no
    // such step here and prints what the editor gives.
    return pocztaTyt(E.getAdres());
}

std::string tUDLN(std::string a)
{
    (void)a;
    // Packs street, number and flat into one text for a document with a single field for them;
    // tUlicaN, tDomN and tLokalN give the same parts singly.
    return udlTyt(E.getAdres());
}

#undef E

const std::vector<Makro>& makraTytulu()
{
    // Built once, on the first call, and shared by later callers. A new macro needs its function,
    // a declaration in the header and a row here; without the row it compiles but is missing from
    // the table. The text after the function is a Polish description and may be empty.
    static const std::vector<Makro> makra = {
        {"@tNumer", tNumer, "Numer tytułu wykonawczego"},
        {"@tRok", tRok, "Rok"},
        {"@tSygnatura", tSygnatura, "Zwróci sygnaturę dokumentu"},
        {"@tData", tData, "Data (dzień-miesiąc-rok)"},
        {"@tPdstPrawna", tPdstPrawna, "Podstawa prawna należności "},
        {"@tKartki", tKartki, "Liczba wypełnionych kartek 5/6"},
        {"@tOrgan", tOrgan, "Organ egzekucyjny, do którego kierowany jest tytuł wykonawczy"},
        {"@tNipWierz", tNipWierz, "Numer Identyfikacji Podatkowej wierzyciela"},
        {"@tBank", tBank, "Nazwa banku (oddziału)"},
        {"@tKonto", tKonto, "Pełny numer rachunku"},
        {"@tAktNot1", tAktNot1, "Akt normatywny "},
        {"@tAktNot2", tAktNot2, "Akt normatywny "},
        {"@tNRB", tNRB, ""},
        {"@tCechaSpec", tCechaSpec, "Cecha specjalna konta"},
        {"@tNumerSpr", tNumerSpr, "Zwraca numer sprawy z obiegu dokumentów"},
        {"@tSygnaturaDok", tSygnaturaDok, "Zwróci podstawy prawne należności"},
        {"@t1X", t1X, "Wstawianie X w pozycję 9"},
        {"@t2X", t2X, "Wstawianie X w pozycję 30"},
        {"@t3X", t3X, "Wstawianie X w pozycję 71"},
        {"@tNazwa", tNazwa, "Nazwa pełna / Nazwisko, pierwsze imię, drugie imię "},
        {"@tNazwaSkr", tNazwaSkr, "Nazwa skrócona / Imię ojca, imię matki"},
        {"@tNip", tNip, "Numer Identyfikacji Podatkowej"},
        {"@tPeselRegon", tPeselRegon, "REGON / PESEL"},
        {"@tDataUr", tDataUr, "Data urodzenia (dzień-miesiąc-rok) "},
        {"@tTelefon", tTelefon, "Numer telefonu"},
        {"@tKraj", tKraj, "Kraj"},
        {"@tWoj", tWoj, "Województwo"},
        {"@tPowiat", tPowiat, "Powiat"},
        {"@tGmina", tGmina, "Gmina"},
        {"@tMiasto", tMiasto, "Nazwa miasta"},
        {"@tUlica", tUlica, "Ulica"},
        {"@tDom", tDom, "Numer domu"},
        {"@tLokal", tLokal, "Numer lokalu"},
        {"@tKod", tKod, "Kod pocztowy"},
        {"@tPoczta", tPoczta, "Poczta"},
        {"@tNazwaWsp", tNazwaWsp, "Nazwisko i imię współwłaściciela"},
        {"@tNipWsp", tNipWsp, "Numer Identyfikacji Podatkowej współwłaściciela"},
        {"@tKrajWsp", tKrajWsp, "Kraj współwłaściciela"},
        {"@tWojWsp", tWojWsp, "Województwo współwłaściciela"},
        {"@tPowiatWsp", tPowiatWsp, "Powiat współwłaściciela"},
        {"@tGminaWsp", tGminaWsp, "Gmina współwłaściciela"},
        {"@tMiastoWsp", tMiastoWsp, "Nazwa miasta współwłaściciela"},
        {"@tUlicaWsp", tUlicaWsp, "Ulica współwłaściciela"},
        {"@tDomWsp", tDomWsp, "Numer domu współwłaściciela"},
        {"@tLokalWsp", tLokalWsp, "Numer lokalu współwłaściciela"},
        {"@tKodWsp", tKodWsp, "Kod pocztowy współwłaściciela"},
        {"@tPocztaWsp", tPocztaWsp, "Poczta współwłaściciela"},
        {"@tNazZob", tNazZob, "Nazwa zobowiązania"},
        {"@tKwota", tKwota, "Kwota zobowiązania"},
        {"@tKwotaPoz", tKwotaPoz, "Kwota z pozycji"},
        {"@tOds", tOds, "Kwota odsetek naliczona na dzień wystawienia tytułu"},
        {"@tOdsPoz", tOdsPoz, "Kwota odsetek naliczona na dzień wystawienia tytułu"},
        {"@tDataOds", tDataOds, "Data od której nalicza się odsetki"},
        {"@tDataOdsPoz", tDataOdsPoz, "Data od której nalicza się odsetki"},
        {"@tRokOkres", tRokOkres, "Rok/okres"},
        {"@tProcent", tProcent, "Stawka odsetek"},
        {"@tKoszty", tKoszty, "Kwota należnych kosztów upomnienia"},
        {"@tKoszty1", tKoszty1, "Kwota kosztów wynikająca z ostatniego upomnienia"},
        {"@tDataPotw", tDataPotw, "Upomnienie doręczono w dniu (dzień-miesiąc-rok)"},
        {"@tDataUpom", tDataUpom, "Upomnienie doręczono w dniu (dzień-miesiąc-rok)"},
        {"@tKrajN", tKrajN, ""},
        {"@tWojN", tWojN, ""},
        {"@tPowiatN", tPowiatN, ""},
        {"@tGminaN", tGminaN, ""},
        {"@tMiejscowoscN", tMiejscowoscN, ""},
        {"@tUlicaN", tUlicaN, ""},
        {"@tDomN", tDomN, ""},
        {"@tLokalN", tLokalN, ""},
        {"@tKodN", tKodN, ""},
        {"@tPocztaN", tPocztaN, ""},
        {"@tUDLN", tUDLN, ""},
    };
    return makra;
}

}  // namespace tyt
