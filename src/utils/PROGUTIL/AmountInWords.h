#pragma once
// Polish words of an amount as printed on fee confirmations: whole złoty in words by
// groups of three digits with the scale words, " zł ", then grosze as a fraction of 100.
#include "core/Currency.h"

#include <array>
#include <map>
#include <string>

class TMoney {
public:
    explicit TMoney(core::Currency amount);
    // Computes the groups and words and returns the joined text.
    std::string getText();

private:
    void split();
    // Words of one group of three digits into the slots starting at `first`.
    void groupWords(int value, int first);
    std::string word(int n) const;
    std::string scaleWord(int group, int value) const;

    core::Currency amount_;
    // billions, millions, thousands, units, grosze
    std::array<int, 5> groups_{};
    std::array<std::string, 19> slots_;
    std::string currency_;
    std::map<int, std::string> words_;
};

// The words of the amount (its sign is not written); empty for 0,00.
std::string AmountInWords(core::Currency amount);
