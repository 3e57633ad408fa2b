#pragma once
// The register's closed code lists, each built once per process on first use: address
// types, sexes, identity documents and sort orders (shown through dictionary combos), and
// the voivodeship and street-type lists that only fill combo items.
#include <string>
#include <vector>

#include "NOMARIS/NmDefs.h"
#include "manager/formatki/Dictionary.h"

namespace nms {

namespace SlwTypyAdresow {
const mng::Dictionary<Defines::TypAdresu>& dictionary();
class Combo : public mng::DictionaryCombo<Defines::TypAdresu> {
public:
    Combo(ui::ComboBox* box, bool skipFirst) : mng::DictionaryCombo<Defines::TypAdresu>(box, SlwTypyAdresow::dictionary(), skipFirst) {}
};
}  // namespace SlwTypyAdresow

namespace SlwRodzajePlci {
const mng::Dictionary<Defines::RodzajPlci>& dictionary();
class Combo : public mng::DictionaryCombo<Defines::RodzajPlci> {
public:
    Combo(ui::ComboBox* box, bool skipFirst) : mng::DictionaryCombo<Defines::RodzajPlci>(box, SlwRodzajePlci::dictionary(), skipFirst) {}
};
}  // namespace SlwRodzajePlci

namespace SlwTypyDokum {
const mng::Dictionary<Defines::TypDokum>& dictionary();
class Combo : public mng::DictionaryCombo<Defines::TypDokum> {
public:
    Combo(ui::ComboBox* box, bool skipFirst) : mng::DictionaryCombo<Defines::TypDokum>(box, SlwTypyDokum::dictionary(), skipFirst) {}
};
}  // namespace SlwTypyDokum

namespace SlwRodzajeSort {
const mng::Dictionary<Defines::RodzajSort>& dictionary();
class Combo : public mng::DictionaryCombo<Defines::RodzajSort> {
public:
    Combo(ui::ComboBox* box, bool skipFirst) : mng::DictionaryCombo<Defines::RodzajSort>(box, SlwRodzajeSort::dictionary(), skipFirst) {}
};
}  // namespace SlwRodzajeSort

// Keys 'A' onwards in list order; texts upper-cased (Polish letters too) with upperCase.
namespace SlwWojewodztwa {
const mng::Dictionary<char>& dictionary(bool upperCase);
void fill(std::vector<std::string>& list, bool skipFirst, bool upperCase);
}  // namespace SlwWojewodztwa

namespace SlwTypyUlic {
const mng::Dictionary<char>& dictionary(bool upperCase);
void fill(std::vector<std::string>& list, bool skipFirst, bool upperCase);
}  // namespace SlwTypyUlic

// The letter code of a record field's text shown in a combo: the first letter when it is
// one of the list's keys, the fallback otherwise.
template <class Key>
Key keyOfText(const mng::Dictionary<Key>& d, const std::string& text, Key fallback, Key emptyKey) {
    if (!text.empty()) {
        const Key k = Key(text[0]);
        if (k != emptyKey && d.indexOf(k) >= 0) return k;
    }
    return fallback;
}

}  // namespace nms
