#pragma once
// Right codes of the stamp-duty system (512) that guard the main window's functions.
#include <string_view>

namespace rights {

inline constexpr int kSystem = 512;
inline constexpr std::string_view VMREJ = "VMREJ";  // new fee, the cash-desk queue
inline constexpr std::string_view VMSLW = "VMSLW";  // the dictionary of fee kinds
inline constexpr std::string_view VMZST = "VMZST";  // lists, settlements, payers, database information
inline constexpr std::string_view VMKOP = "VMKOP";  // backup of the database, text copy and restore

// The logged-in operator holds the code in system 512.
bool has(std::string_view code);

}  // namespace rights
