/*
 * Ties macro names to the functions that produce their text and declares both the table and the
 * functions. makraTytulu() hands out the rows, from which a parser working with ptr::MacroFunction
 * can be filled, and the functions can also be called directly. They share one signature, text in
 * and text out, even where the argument is ignored.
 */
#pragma once
// The 71 macros of the title document: plain functions named after their macros without
// the "@", reading the title-document editor at the moment of the call.
#include <string>
#include <vector>

#include "utils/ptr/StandardParser.h"

namespace tyt {

// One row of the table. It holds bare pointers and owns no text, so name and description must
// outlive the row; the table uses string literals, which do.
struct Makro {
    const char* nazwa;  // with its "@"
    // Must accept a plain function that takes and returns std::string by value, as those declared
    // below do.
    ptr::MacroFunction funkcja;
    // Empty for some rows, never null in the table, so a list shown to the user has to cope with a
    // blank description.
    const char* opis;
};
// The reference is to one static table that lasts until the program ends; its order is that of the
// rows as written.
const std::vector<Makro>& makraTytulu();

std::string tNumer(std::string);
std::string tRok(std::string);
std::string tSygnatura(std::string);
std::string tData(std::string);
std::string tPdstPrawna(std::string);
std::string tKartki(std::string);
std::string tOrgan(std::string);
std::string tNipWierz(std::string);
std::string tBank(std::string);
std::string tKonto(std::string);
std::string tAktNot1(std::string);
std::string tAktNot2(std::string);
std::string tNRB(std::string);
std::string tCechaSpec(std::string);
std::string tNumerSpr(std::string);
std::string tSygnaturaDok(std::string);
std::string t1X(std::string);
std::string t2X(std::string);
std::string t3X(std::string);
std::string tNazwa(std::string);
std::string tNazwaSkr(std::string);
std::string tNip(std::string);
std::string tPeselRegon(std::string);
std::string tDataUr(std::string);
std::string tTelefon(std::string);
std::string tKraj(std::string);
std::string tWoj(std::string);
std::string tPowiat(std::string);
std::string tGmina(std::string);
std::string tMiasto(std::string);
std::string tUlica(std::string);
std::string tDom(std::string);
std::string tLokal(std::string);
std::string tKod(std::string);
std::string tPoczta(std::string);
// In the functions with Wsp in their names the argument is the co-debtor's position as text, "1"
// for the first.
std::string tNazwaWsp(std::string);
std::string tNipWsp(std::string);
std::string tKrajWsp(std::string);
std::string tWojWsp(std::string);
std::string tPowiatWsp(std::string);
std::string tGminaWsp(std::string);
std::string tMiastoWsp(std::string);
std::string tUlicaWsp(std::string);
std::string tDomWsp(std::string);
std::string tLokalWsp(std::string);
std::string tKodWsp(std::string);
std::string tPocztaWsp(std::string);
std::string tNazZob(std::string);
std::string tKwota(std::string);
std::string tKwotaPoz(std::string);
std::string tOds(std::string);
std::string tOdsPoz(std::string);
std::string tDataOds(std::string);
std::string tDataOdsPoz(std::string);
std::string tRokOkres(std::string);
std::string tProcent(std::string);
std::string tKoszty(std::string);
std::string tKoszty1(std::string);
std::string tDataPotw(std::string);
std::string tDataUpom(std::string);
std::string tKrajN(std::string);
std::string tWojN(std::string);
std::string tPowiatN(std::string);
std::string tGminaN(std::string);
std::string tMiejscowoscN(std::string);
std::string tUlicaN(std::string);
std::string tDomN(std::string);
std::string tLokalN(std::string);
std::string tKodN(std::string);
std::string tPocztaN(std::string);
std::string tUDLN(std::string);

}  // namespace tyt
