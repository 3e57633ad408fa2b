#pragma once
// Home-banking export: the fourteen import formats of banks' programs, the record of one
// order in each, converted to the code page of the settings, and the writer that appends
// it to the export file (format 13 to two files).
#include <string>
#include <vector>

#include "payments/Przelew.h"

namespace przelewy {

// A small dictionary of keys and display texts in insertion order; a key added twice
// is kept once.
template <class Key, class Text>
class DictBase {
public:
    struct Entry {
        Key key;
        Text text;
        bool flag = false;
    };

    virtual ~DictBase() = default;

    void add(const Key& key, const Text& text)
    {
        if (indexOf(key) >= 0)
            return;
        entries_.push_back({key, text, false});
        zmieniony();
    }
    // -1 when absent.
    int indexOf(const Key& key) const
    {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key == key)
                return static_cast<int>(i);
        return -1;
    }
    int count() const { return static_cast<int>(entries_.size()); }
    const Entry& operator[](int i) const { return entries_.at(static_cast<std::size_t>(i)); }

protected:
    virtual void zmieniony() {}

private:
    std::vector<Entry> entries_;
};

using FormatPrzekEl = int;

// Format indices.
enum : FormatPrzekEl {
    PEL_BRAK = 0,
    PEL_NETBANK = 1,
    PEL_PBK = 2,
    PEL_ZORBA = 3,
    PEL_PKO = 4,
    PEL_HOMECASH = 5,
    PEL_VIDEOTEL = 6,
    PEL_TRANSDYSK = 7,
    PEL_ELIXIR = 8,
    PEL_VIDEOTEL2 = 9,
    PEL_ZORBA2 = 10,
    PEL_MULTICASH = 11,
    PEL_PROFFICE = 12,
    PEL_DEFCOM = 13,
    PEL_CITYDIRECT = 14,
};

// The formats, index 0 ("" = no export) to 14, as the settings dialog lists them.
class FormatyPrzekEl : public DictBase<FormatPrzekEl, std::string> {
public:
    FormatyPrzekEl();
};

// The process-wide dictionary.
const FormatyPrzekEl& formatyPrzekEl();

// Why the order cannot be written in the format without losing data ("" = it can): Zorba
// and PKO take the creditor's account rest in three fixed fields; CityDirect needs the
// order's register id; defCOM refuses its record marker "@KTH#" in the title or the
// creditor's name.
std::string bladPrzekazuEl(const TPrzelew& order, int formatIndex);

// The record of one order, in the code page STRONA_KODOWA_PEL ("**??**" for an index
// outside 1..14); control characters of the order's texts become blanks. Raises
// core::Exception where bladPrzekazuEl refuses the order.
std::string rekordPrzekazuEl(const TPrzelew& order, int formatIndex);

// Appends the order to the export file of the settings (FORMAT_PEL, PLIK_PEL); format 13
// also to "kontrahenci_" + the file's name beside it, both or neither. A new file is made
// readable by its owner alone; a link in a file's place is not followed. Every failure (no
// format, an account that is not a valid NRB, one the format would cut, a file that cannot
// be opened or written) is shown in a box captioned "Przelewy", writes nothing and gives
// false.
bool zapiszPrzekazEl(const TPrzelew& order);

} // namespace przelewy
