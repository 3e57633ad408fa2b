#include "manager/formatki/TExcDetailsDef.h"

#include "manager/formatki/ErrorReport.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"

VELMORA_FORM(TExcDetailsDef);

namespace mng {

TExcDetailsDef::TExcDetailsDef(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.member(gbTrowPlace, "gbTrowPlace")
        .member(laModul, "laModul")
        .member(laFunc, "laFunc")
        .member(edModul, "edModul")
        .member(edFunc, "edFunc")
        .member(meDetails, "meDetails");
    ui::LoadForm(*this, velmora_forms::TExcDetailsDef, b);

    setters_.add<ControlSetterRO3D<ui::Edit>>(edModul);
    setters_.add<ControlSetterRO3D<ui::Edit>>(edFunc);
    setters_.add<ControlSetterRO3D<ui::Memo>>(meDetails);
    setters_.setMode('V');
}

void TExcDetailsDef::setPlace(const std::string& sourceFile, const std::string& function, int line)
{
    edModul->SetCaption(sourceFile);
    if (line > 0)
        edFunc->SetCaption(function + "(" + std::to_string(line) + ")");
    else
        edFunc->SetCaption("");
}

void TExcDetailsDef::setXML(const xmlLib::XMLElement* element)
{
    meDetails->SetLines({});
    std::vector<std::string> lines;
    try
    {
        lines = errorXMLLines(element);
    }
    catch (...)
    {
        // An element that cannot be written shows nothing, as one without an element.
    }
    meDetails->SetLines(lines);
}

void TExcDetailsDef::setAll(const xmlLib::XMLElement* element, const std::string& sourceFile, int line,
                            const std::string& function)
{
    setPlace(sourceFile, function, line);
    setXML(element);
}

}  // namespace mng
