#pragma once
// Whole-file reads and writes of the configuration forms.
#include <string>

namespace mng::configfile {

// The file's bytes; false when it cannot be opened or read.
bool readBytes(const std::string& fileName, std::string& bytes);
// Replaces the file's content: written to a temporary file beside it, then renamed over
// it, so a failed write never leaves the old file half overwritten. Throws
// core::EInOutError with the system's reason on failure.
void writeBytes(const std::string& fileName, const std::string& bytes);

}  // namespace mng::configfile
