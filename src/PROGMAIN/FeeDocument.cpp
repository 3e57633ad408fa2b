/*
 * Prepares a fee's document in a fixed order: find the template, ask the operator, register the
 * macros, then fill and preview. The early exits come before the pattern is changed, so a missing
 * file or a refusal leaves it as it was.
 */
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

std::string findTemplate(const std::string& templateName)
{
    // The current folder comes first, so a template there takes precedence over one of the same
    // name beside the program.
    if (core::FileExists(templateName)) return templateName;
    const std::string beside = core::programFolder() + templateName;
    return core::FileExists(beside) ? beside : std::string();
}

bool offer(ptr::Pattern& pattern, const std::string& templateName, const std::string& question, data::DataSet& fee)
{
    const std::string file = findTemplate(templateName);
    if (file.empty()) {
        mng::showWarning("Nie znaleziono wzorca wydruku \"" + templateName + "\" ani w bieżącym folderze (" +
                             core::GetCurrentDir() + "), ani w folderze programu (" +
                             core::ExcludeTrailingPathDelimiter(core::programFolder()) +
                             ").\nDokument nie zostanie wydrukowany.",
                         "Uwaga");
        return false;
    }
    // The answer 6 is Yes. An empty question skips the dialog and goes straight to the preview.
    if (!question.empty() && mng::showInfo(question, "Uwaga", 4) != 6) return false;
    buildMacros(pattern, fee);
    pattern.fileName = file;
    // The preview of the template's format: nothing is printed without the operator.
    pattern.processEx();
    return true;
}

}  // namespace FeeDocument
