#pragma once
// The fee's confirmation or refund request: offered after a save, filled from its
// template by the template engine with the fee's macros and shown in the print preview.
#include <string>

namespace data {
class DataSet;
}
namespace ptr {
class Pattern;
}

namespace FeeDocument {

// Binds the fee's values (OplMK) and registers the confirmation's macros on the pattern;
// a macro registered on it already keeps its registration.
void buildMacros(ptr::Pattern& pattern, data::DataSet& fee);

// The template file: its bare name in the current folder, else beside the program; "" when
// neither has it.
std::string findTemplate(const std::string& templateName);

// Missing template: a warning naming the file and the two folders, and false; a question
// not answered Yes: false; otherwise the macros are built, the template filled and handed
// to its print preview, and true.
bool offer(ptr::Pattern& pattern, const std::string& templateName, const std::string& question,
           data::DataSet& fee);

}  // namespace FeeDocument
