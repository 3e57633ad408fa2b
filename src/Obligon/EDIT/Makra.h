#pragma once
// The decision's macros: plain functions named after their macros, reading the decision
// editor at the moment of the call. Each ignores its argument.
#include <string>
#include <vector>

#include "utils/ptr/StandardParser.h"

namespace edit {

struct MakroPOR {
    const char* nazwa;  // with its "@"
    ptr::MacroFunction funkcja;
};
// In the order of registration.
const std::vector<MakroPOR>& makraPOR();

namespace por {
std::string Wplata(std::string);
std::string Ods(std::string);
std::string Koszty(std::string);
std::string Razem(std::string);
std::string Osoba(std::string);
std::string DataWyk(std::string);
std::string DataKsg(std::string);
std::string Zobow(std::string);
std::string NrPost(std::string);
std::string RazemSL(std::string);
std::string Okres(std::string);
std::string NazwaZob(std::string);
std::string NrKol(std::string);
std::string IdSys(std::string);
std::string IdKW(std::string);
std::string Rok(std::string);
std::string Wlasciciele(std::string);
std::string GlownyWlasciciel(std::string);
std::string BiezData(std::string);
std::string GlownyWlascicielKor(std::string);
std::string NazwaGl(std::string);
std::string AdresGl(std::string);
std::string AdresKorGl(std::string);
}  // namespace por

}  // namespace edit
