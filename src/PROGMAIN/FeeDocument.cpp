#include "FeeDocument.h"

#include "OplMK.h"
#include "core/Files.h"
#include "manager/formatki/TMessageDlg.h"
#include "utils/ptr/Pattern.h"

namespace FeeDocument {

void buildMacros(ptr::Pattern& pattern, data::DataSet& fee)
{
    OplMK::bind(fee);
    for (const OplMK::Macro& m : OplMK::macros()) pattern.addMacro(m.name, m.value, m.description);
}

bool offer(ptr::Pattern& pattern, const std::string& templateName, const std::string& question, data::DataSet& fee)
{
    if (!core::FileExists(templateName)) return false;
    if (!question.empty() && mng::showInfo(question, "Uwaga", 4) != 6) return false;
    buildMacros(pattern, fee);
    pattern.fileName = templateName;
    // The preview of the template's format: nothing is printed without the operator.
    pattern.processEx();
    return true;
}

}  // namespace FeeDocument
