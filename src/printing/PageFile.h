#pragma once
// The preview's page file (".QRP"): the rendered pages of a report saved as they are, to be
// opened in the preview again later. A text file of our own layout, one record a line.
#include "print/PageList.h"

#include <string>

namespace prn {

// Raises core::EInOutError when the file cannot be written.
void savePageFile(const PageList& pages, const std::string& path);
// Raises core::EInOutError when the file cannot be read and core::Exception (Polish
// message naming the file) when it is no page file.
PageList loadPageFile(const std::string& path);

}  // namespace prn
