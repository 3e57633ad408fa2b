#pragma once
// The default details frame of the error dialog: the place where the error was raised
// (module, function with its line) and the error's XML element, read-only.
#include <string>

#include "manager/formatki/ControlSetter.h"
#include "ui/Frame.h"

namespace ui {
class Edit;
class GroupBox;
class Label;
class Memo;
}  // namespace ui
namespace xmlLib {
class XMLElement;
}

namespace mng {

class TExcDetailsDef : public ui::Frame {
public:
    explicit TExcDetailsDef(ui::Component* owner);

    // The module; the function followed by "(line)" when the line is above 0, else empty.
    void setPlace(const std::string& sourceFile, const std::string& function, int line);
    // One memo line per line of the rendered element; no element leaves the memo empty.
    void setXML(const xmlLib::XMLElement* element);
    void setAll(const xmlLib::XMLElement* element, const std::string& sourceFile, int line,
                const std::string& function);

    ui::GroupBox* gbTrowPlace;
    ui::Label* laModul;
    ui::Label* laFunc;
    ui::Edit* edModul;
    ui::Edit* edFunc;
    ui::Memo* meDetails;

    static constexpr int kDesignedHeight = 240;

private:
    ControlSetterVec setters_;
};

}  // namespace mng
