#pragma once
// An empty target database for Trandor: made from the update scripts as Velmora makes its
// own, with the fee tables emptied (the scripts put Velmora's automatic settlement into
// VM_ROZL; Trandor's fee step refuses a target that already holds fees).
#include <string>

namespace trandor {

// Creates the file with ADMIN's password; the version of the last script run. Raises what
// the creation or the deletes raise.
std::string createEmptyTarget(const std::string& path, const std::string& scripts, const std::string& password);

}  // namespace trandor
