#include "FeeDocument.h"

#include "OplMK.h"
#include "core/Files.h"
#include "manager/formatki/TMessageDlg.h"
#include "print/PreviewForm.h"
#include "print/RtfDocument.h"
#include "print/RtfRenderer.h"

#include <optional>

namespace FeeDocument {

prn::RtfDocument fill(const std::string& path, std::vector<std::string>* unknown)
{
    prn::RtfDocument doc = prn::RtfDocument::load(path);
    const std::vector<OplMK::Macro> macros = OplMK::macros();
    const std::vector<std::string> left =
        doc.fillMacros([&](const std::string& name, const std::string& arg) -> std::optional<std::string> {
            for (const auto& m : macros)
                if (m.name == name) return m.value(arg);
            return std::nullopt;
        });
    if (unknown) *unknown = left;
    return doc;
}

namespace {

void previewTemplate(const std::string& path)
{
    std::vector<std::string> unknown;
    prn::RtfDocument doc = fill(path, &unknown);
    if (!unknown.empty()) {
        std::string names;
        for (const auto& n : unknown) names += (names.empty() ? "@" : ", @") + n;
        mng::showError("Nieznane makro: " + names, "Błąd wzorca: Błąd nieznanego makra");
    }
    prn::PreviewForm::Preview(prn::RenderRtf(doc, core::ExtractFileName(path)), true);
}

}  // namespace

std::function<void(const std::string& path)> process = previewTemplate;

bool offer(const std::string& templateName, const std::string& question, data::DataSet& fee)
{
    if (!core::FileExists(templateName)) return false;
    if (!question.empty() && mng::showInfo(question, "Uwaga", 4) != 6) return false;
    OplMK::bind(fee);
    process(templateName);
    return true;
}

}  // namespace FeeDocument
