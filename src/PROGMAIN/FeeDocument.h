#pragma once
// The fee's confirmation or refund request: offered after a save, filled from its
// template with the fee's macros and shown in the print preview.
#include <functional>
#include <string>
#include <vector>

namespace data {
class DataSet;
}
namespace prn {
class RtfDocument;
}

namespace FeeDocument {

// The template file ("OPLATA.RTF", "ZWROT.RTF") filled with the macros of the fee bound
// last (OplMK); the names of macros the template uses and the fee lacks go to `unknown`.
prn::RtfDocument fill(const std::string& path, std::vector<std::string>* unknown = nullptr);

// Missing template: false without a word; a question not answered Yes: false; otherwise
// the fee's values are bound, the template filled and previewed, and true.
bool offer(const std::string& templateName, const std::string& question, data::DataSet& fee);

// Shows a filled template (the print preview); tests replace it.
extern std::function<void(const std::string& path)> process;

}  // namespace FeeDocument
