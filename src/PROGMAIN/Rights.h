#pragma once
// Right codes of the stamp-duty system (512) that guard the main window's functions, and
// those of the ledger's functions (full edition), some of them of other systems.
#include <string_view>

namespace rights {

inline constexpr int kSystem = 512;
inline constexpr std::string_view VMREJ = "VMREJ";  // new fee, the cash-desk queue
inline constexpr std::string_view VMSLW = "VMSLW";  // the dictionary of fee kinds
inline constexpr std::string_view VMZST = "VMZST";  // lists, settlements, payers, database information
inline constexpr std::string_view VMKOP = "VMKOP";  // backup of the database, text copy and restore

// The logged-in operator holds the code in system 512.
bool has(std::string_view code);

// A right code of a system.
struct Prawo {
    int system;
    std::string_view kod;
};

inline constexpr Prawo OBKSG{8, "OBKSG"};        // postings, assessment accounts, the calculator
inline constexpr Prawo OBUPT{8, "OBUPT"};        // reminders and enforcement titles
inline constexpr Prawo OBADM{kSystem, "OBADM"};  // closing a period, liabilities, rate tables
inline constexpr Prawo PRZDO{27, "PRZDO"};       // payment orders (the transfers system)
inline constexpr Prawo TLTL{128, "TLTL"};        // budget entries and the chart of accounts
inline constexpr Prawo TLKHE{128, "TLKHE"};      // budget contractors
inline constexpr Prawo VXLOB{kSystem, "VXLOB"};  // statement lines booked into the ledger (8)
inline constexpr Prawo VXLTL{kSystem, "VXLTL"};  // ... into the budget ledger (128)
inline constexpr Prawo VXLVM{kSystem, "VXLVM"};  // ... into the stamp-duty register (512)

// Every ledger right above, as the first administrator of a new database gets them.
inline constexpr Prawo kPrawaKsiegowosci[] = {OBKSG, OBUPT, OBADM, PRZDO, TLTL, TLKHE, VXLOB, VXLTL, VXLVM};

// The logged-in operator holds the code in its system.
bool has(const Prawo& prawo);

}  // namespace rights
