#pragma once
// Payment channels of the register's printouts: the code in DOKUMENT, the two-letter mark
// of the lists and the lines of their footers.
#include "core/Currency.h"

#include <string>

struct RegisterChannel {
    char code;
    const char* mark;
    const char* listLine;       // fee list
    const char* extendedLine;   // extended fee list
};

inline constexpr RegisterChannel kRegisterChannels[] = {
    {'K', "WK", "wpłacone w kasie (WK)", "wpłacone w kasie (WK)"},
    {'P', "PB", "przelewem bankowym (PB)", "przelewem bankowym (PB)"},
    {'W', "WP", "wpłat pocztowych (WP)", "wpłat pocztowych (WP)"},
    {'B', "WB", "wpłat w banku (WB)", "wpłat bankowych (WB)"},
    {'Z', "ZS", "znakami skarbowymi (ZS)", "znakami skarbowymi (ZS)"},
    {'N', "NO", "nota (NO)", "Nota"},
    {'I', "WI", "inkasent (WI)", "Inkasent"},
    {'A', "KK", "z programu TORV (autom.)", "z programu TORV (autom.)"},
    {'U', "UP", "wyciąg bankowy (autom.)", "wyciąg bankowy (autom.)"},
};
inline constexpr int kRegisterChannelCount = int(sizeof kRegisterChannels / sizeof kRegisterChannels[0]);

// Index in kRegisterChannels of the first letter of a DOKUMENT text; -1 for any other.
inline int registerChannelIndex(const std::string& dokument)
{
    if (dokument.empty())
        return -1;
    for (int i = 0; i < kRegisterChannelCount; ++i)
        if (kRegisterChannels[i].code == dokument[0])
            return i;
    return -1;
}

// Sums of the fee lists' footers: the total and interest of every row, refunds (shown
// positive) apart, and each channel's sum of the rows that are not refunds.
struct RegisterChannelSums {
    core::Currency total, odsetki, zwroty;
    core::Currency channel[kRegisterChannelCount];

    void add(core::Currency kwota, core::Currency ods, bool zwrot, const std::string& dokument)
    {
        if (zwrot)
            zwroty -= kwota;
        else if (const int i = registerChannelIndex(dokument); i >= 0)
            channel[i] += kwota;
        total += kwota;
        odsetki += ods;
    }
};
