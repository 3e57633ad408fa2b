#include "manager/formatki/TExcDetailsDef.h"

#include "manager/formatki/ErrorReport.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"

namespace mng {

TExcDetailsDef::TExcDetailsDef(ui::Component* owner) : ui::Frame(owner)
{
    SetName("ExcDetailsDef");
    SetBounds(0, 0, 510, kDesignedHeight);

    gbTrowPlace = new ui::GroupBox(this, this);
    gbTrowPlace->SetName("gbTrowPlace");
    gbTrowPlace->SetCaption(" Miejsce zgłoszenia wyjątku ");
    gbTrowPlace->SetHeight(74);
    gbTrowPlace->SetAlign(ui::Align::Top);

    laModul = new ui::Label(this, gbTrowPlace);
    laModul->SetName("laModul");
    laModul->SetCaption("Moduł");
    laModul->SetBounds(10, 22, 50, 13);

    edModul = new ui::Edit(this, gbTrowPlace);
    edModul->SetName("edModul");
    edModul->SetBounds(64, 18, 430, 21);

    laFunc = new ui::Label(this, gbTrowPlace);
    laFunc->SetName("laFunc");
    laFunc->SetCaption("Funkcja");
    laFunc->SetBounds(10, 48, 50, 13);

    edFunc = new ui::Edit(this, gbTrowPlace);
    edFunc->SetName("edFunc");
    edFunc->SetBounds(64, 44, 430, 21);

    meDetails = new ui::Memo(this, this);
    meDetails->SetName("meDetails");
    meDetails->SetScrollBars(ui::ScrollBars::Vertical);
    meDetails->SetWordWrap(false);
    meDetails->SetAlign(ui::Align::Client);

    gbTrowPlace->OnResize = [this](ui::Component*) {
        const int w = gbTrowPlace->Width() - edModul->Left() - 10;
        edModul->SetWidth(w);
        edFunc->SetWidth(w);
    };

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
