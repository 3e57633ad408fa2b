#pragma once
// Selectors of the calculator and the rate-table editor: the unit of a rate ("Roczna",
// "Miesięczna", "Dzienna"; 'U' when none is chosen) and the rounding of interest ("1 gr",
// "10 gr", "1 zł" as 2, 1, 0 digits).
#include "kalk/StopyProc.h"
#include "manager/formatki/Dictionary.h"

namespace kalk {

namespace SlwSkalaOds {
const mng::Dictionary<StopyProc::Skala>& slownik();
class Combo : public mng::DictionaryCombo<StopyProc::Skala> {
public:
    explicit Combo(ui::ComboBox* combo) : mng::DictionaryCombo<StopyProc::Skala>(combo, slownik()) {}
};
}  // namespace SlwSkalaOds

namespace SlwZaokraglen {
const mng::Dictionary<int>& slownik();
class Combo : public mng::DictionaryCombo<int> {
public:
    explicit Combo(ui::ComboBox* combo) : mng::DictionaryCombo<int>(combo, slownik()) {}
};
}  // namespace SlwZaokraglen

}  // namespace kalk
