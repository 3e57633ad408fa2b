#pragma once
// The VAT code of a posting: one letter standing for a rate, the VAT part of an amount,
// and the rate combo of the posting forms.
#include <string>

#include "core/Currency.h"

namespace data {
class DataSet;
class Field;
}  // namespace data
namespace ui {
class ComboBox;
}

namespace Data4Ksg {

// For an empty text the default; otherwise the first character when it is one of
// A B C D E F N Z, else the default.
char stawkaZTekstu(const std::string& tekst, char domyslna);
// Empty for the blank code.
std::string tekstStawki(char stawka);

class StawkaVAT {
public:
    StawkaVAT() = default;
    explicit StawkaVAT(const std::string& tekst);
    explicit StawkaVAT(const data::Field* pole);
    StawkaVAT(data::DataSet* dane, const std::string& nazwa);

    int getStawka() const { return static_cast<unsigned char>(stawka_); }
    std::string getTekst() const { return tekstStawki(stawka_); }
    double getProcent() const;
    // The VAT part of the amount (net: the amount excludes VAT), rounded to the digits.
    core::Currency getKwotaVat(core::Currency kwota, bool netto, int cyfry) const;
    static double kwotaVat(const std::string& stawka, core::Currency kwota, bool netto, int cyfry);

    // The rate lines "23%" ... "zw." of a combo box (not owned).
    class ComboMan {
    public:
        explicit ComboMan(ui::ComboBox* combo);
        // The blank code when no line is chosen.
        char getStawka() const;
        // False (and no line chosen) for a letter without a line.
        bool setStawka(char stawka);

    private:
        ui::ComboBox* combo_;
    };

private:
    char stawka_ = ' ';
};

}  // namespace Data4Ksg
