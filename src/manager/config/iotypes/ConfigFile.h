#pragma once
// Whole-file reads and writes of the configuration forms.
#include <string>

namespace mng::configfile {

// The file's bytes; false when it cannot be opened or read.
bool readBytes(const std::string& fileName, std::string& bytes);
// Replaces the file's content through a temporary file renamed over it, so a failed write
// never leaves the old file half overwritten; the file is
// owner-only (0600) after it, new or rewritten. Throws core::EInOutError on failure.
void writeBytes(const std::string& fileName, const std::string& bytes);

}  // namespace mng::configfile
