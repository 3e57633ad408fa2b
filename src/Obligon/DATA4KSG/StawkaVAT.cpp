/*
 * Turns a posting's one-letter VAT code into a percent, a VAT amount and a line of a combo box.
 * One table serves both the percent lookup and the combo, so a line's index in the combo is also
 * its index in the table. The constructors here pass their text through stawkaZTekstu, so an
 * object holds a listed letter or a blank.
 */
#include "Obligon/DATA4KSG/StawkaVAT.h"

#include <cstring>

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/ComboBox.h"
#include "utils/Varia.h"

namespace Data4Ksg {

namespace {
// Letters of the combo's lines, in line order, with their percent and text.
struct LiniaVat {
    char litera;
    int procent;
    const char* tekst;
};
// C, N and Z all count as 0 percent, so the letter cannot be told from the percent.
constexpr LiniaVat kLinieVat[] = {{'D', 23, "23%"}, {'A', 22, "22%"}, {'E', 8, "8%"},  {'B', 7, "7%"},
                                  {'F', 5, "5%"},   {'C', 0, "0%"},   {'N', 0, "n.p."}, {'Z', 0, "zw."}};
}  // namespace

char stawkaZTekstu(const std::string& tekst, char domyslna)
{
    if (tekst.empty()) return domyslna;
    // strchr also finds the terminating zero of its list, so a leading NUL character needs its own
    // test.
    return std::strchr("ABCDEFNZ", tekst[0]) && tekst[0] != '\0' ? tekst[0] : domyslna;
}

std::string tekstStawki(char stawka) { return stawka == ' ' ? std::string() : std::string(1, stawka); }

StawkaVAT::StawkaVAT(const std::string& tekst) : stawka_(stawkaZTekstu(tekst, ' ')) {}
StawkaVAT::StawkaVAT(const data::Field* pole) : stawka_(stawkaZTekstu(pole->AsString(), ' ')) {}
StawkaVAT::StawkaVAT(data::DataSet* dane, const std::string& nazwa)
    : stawka_(stawkaZTekstu(dane->FieldByName(nazwa).AsString(), ' '))
{
}

double StawkaVAT::getProcent() const
{
    for (const LiniaVat& l : kLinieVat)
        if (l.litera == stawka_) return l.procent;
    // Reached by the blank code, which thus carries no VAT.
    return 0;
}

core::Currency StawkaVAT::getKwotaVat(core::Currency kwota, bool netto, int cyfry) const
{
    return core::Currency::fromDouble(varia::percentPart(kwota.toDouble(), getProcent(), netto, cyfry));
}

double StawkaVAT::kwotaVat(const std::string& stawka, core::Currency kwota, bool netto, int cyfry)
{
    return StawkaVAT(stawka).getKwotaVat(kwota, netto, cyfry).toDouble();
}

StawkaVAT::ComboMan::ComboMan(ui::ComboBox* combo) : combo_(combo)
{
    combo_->ClearItems();
    for (const LiniaVat& l : kLinieVat) combo_->AddItem(l.tekst);
}

char StawkaVAT::ComboMan::getStawka() const
{
    const int i = combo_->ItemIndex();
    return i >= 0 && i < int(std::size(kLinieVat)) ? kLinieVat[i].litera : ' ';
}

bool StawkaVAT::ComboMan::setStawka(char stawka)
{
    for (int i = 0; i < int(std::size(kLinieVat)); ++i)
        if (kLinieVat[i].litera == stawka) {
            combo_->SetItemIndex(i);
            return true;
        }
    combo_->SetItemIndex(-1);
    return false;
}

}  // namespace Data4Ksg
