#pragma once
// The register parameters as the XML element "ParamsNM" (reduced edition's VK_PARAMS row):
// one child element per key with its value as content; "true"/"false" for the flags.
#include <string>

#include "NOMARIS/ParamsNM.h"

namespace nms::ParamsXML {

// Every absent key keeps its default. Raises XMLException for a text that is not XML and
// VKExceptionNM when the root is not "ParamsNM".
ParamsNM read(const std::string& documentText);
std::string write(const ParamsNM& params);

}  // namespace nms::ParamsXML
