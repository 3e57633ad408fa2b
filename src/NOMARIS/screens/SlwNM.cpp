/*
 * Builds the register's closed lists as dictionaries that live in function-local statics. The
 * typed lists are filled once from their key order and text function and never change afterwards.
 * The voivodeship and street-type lists get letter keys from their position and are rebuilt when
 * the wanted letter case changes, so their array order fixes the keys.
 */
#include "NOMARIS/screens/SlwNM.h"

#include <memory>

#include "core/Text.h"

namespace nms {

namespace {

// Adds one entry for each element of the order array, so that array decides both the contents and
// the sequence of the list.
template <class Key, std::size_t N>
mng::Dictionary<Key> letterDictionary(Key empty, const char (&order)[N], std::string (*text)(char)) {
    mng::Dictionary<Key> d(empty);
    for (char c : order) d.add(Key(c), text(c));
    return d;
}

// A character list rebuilt whenever it is asked for with the other letter case.
struct CharList {
    const char* const* texts;
    int count;
    std::unique_ptr<mng::Dictionary<char>> dict;
    bool upper = false;

    // The returned reference holds only until a call with the other letter case, which replaces
    // the dictionary; callers should use it at once.
    const mng::Dictionary<char>& get(bool upperCase) {
        if (!dict || upper != upperCase) {
            dict = std::make_unique<mng::Dictionary<char>>('\0');
            // Keys follow the array index: with i = 2 the voivodeship łódzkie gets 'A' + 2 = 'C'.
            // Inserting a text in the middle would shift the keys of those after it.
            for (int i = 0; i < count; ++i)
                dict->add(char('A' + i), upperCase ? core::AnsiUpperCase(texts[i]) : std::string(texts[i]));
            upper = upperCase;
        }
        return *dict;
    }
};

const char* const kWojewodztwa[] = {"dolnośląskie",   "kujawsko-pomorskie", "łódzkie",        "lubelskie",
                                    "lubuskie",       "małopolskie",        "mazowieckie",    "opolskie",
                                    "podkarpackie",   "podlaskie",          "pomorskie",      "śląskie",
                                    "świętokrzyskie", "warmińsko-mazurskie", "wielkopolskie", "zachodniopomorskie"};
const char* const kTypyUlic[] = {"ul.", "al.", "plac", "skwer"};

}  // namespace

const mng::Dictionary<Defines::TypAdresu>& SlwTypyAdresow::dictionary() {
    static const auto d = letterDictionary(Defines::taBrak, Defines::kTypAdresuOrder, &Defines::typAdresuText);
    return d;
}

const mng::Dictionary<Defines::RodzajPlci>& SlwRodzajePlci::dictionary() {
    static const auto d = letterDictionary(Defines::rpBrak, Defines::kRodzajPlciOrder, &Defines::rodzajPlciText);
    return d;
}

const mng::Dictionary<Defines::TypDokum>& SlwTypyDokum::dictionary() {
    static const auto d = letterDictionary(Defines::tdBrak, Defines::kTypDokumOrder, &Defines::typDokumText);
    return d;
}

const mng::Dictionary<Defines::RodzajSort>& SlwRodzajeSort::dictionary() {
    static const auto d = [] {
        mng::Dictionary<Defines::RodzajSort> r(Defines::rsBrak);
        // Counts through the enumerators from rsBrak to rsNip inclusive, so a new sort order must
        // lie within that range to be listed.
        for (int k = Defines::rsBrak; k <= Defines::rsNip; ++k)
            r.add(Defines::RodzajSort(k), Defines::rodzajSortText(k));
        return r;
    }();
    return d;
}

const mng::Dictionary<char>& SlwWojewodztwa::dictionary(bool upperCase) {
    // The count must match the array: sixteen texts give the keys 'A' to 'P'.
    static CharList list{kWojewodztwa, 16, nullptr};
    return list.get(upperCase);
}

void SlwWojewodztwa::fill(std::vector<std::string>& l, bool skipFirst, bool upperCase) {
    dictionary(upperCase).fill(l, skipFirst);
}

const mng::Dictionary<char>& SlwTypyUlic::dictionary(bool upperCase) {
    static CharList list{kTypyUlic, 4, nullptr};
    return list.get(upperCase);
}

void SlwTypyUlic::fill(std::vector<std::string>& l, bool skipFirst, bool upperCase) {
    dictionary(upperCase).fill(l, skipFirst);
}

}  // namespace nms
