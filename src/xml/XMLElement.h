#pragma once
// One element of the XML document model: a name, a content kept in written (escaped) form,
// typed attributes and an owner. XMLSequence adds the children. Text is UTF-8; the file
// writer converts to Windows-1250, the encoding the declaration names.
#include "xml/AttributeList.h"

#include <string>
#include <string_view>

namespace xmlLib {

class AttributeBase;

class XMLElement {
public:
    // The element is not entered into the owner's children.
    explicit XMLElement(std::string name, XMLElement* owner = nullptr);
    // Copies name, content and (cloned) attributes; the copy keeps the same owner pointer
    // without being entered into that owner's children.
    XMLElement(const XMLElement& other);
    XMLElement& operator=(const XMLElement&) = delete;
    virtual ~XMLElement();

    // An element may not become its own owner (XMLException).
    void SetOwner(XMLElement* owner);
    XMLElement* getOwner() const { return owner_; }
    bool hasOwner() const { return owner_ != nullptr; }
    const std::string& getName() const { return name_; }
    // Names from the root down joined by ':'.
    std::string getPath() const;

    // Content with the five entities decoded.
    std::string getContent() const;
    // Content as kept and written (escaped).
    const std::string& getRawContent() const { return content_; }
    void setContent(std::string_view text);
    void appendContent(std::string_view text, bool withSpace);
    void clearContent();

    // Ownership passes, also when the list refuses the attribute.
    void addAttribute(AttributeBase* attribute);
    void addAttributeCopy(const AttributeBase& attribute);
    // "name" reads this element's attribute; "a:b:name" the attribute of the element that
    // find("a:b") returns. Null when the element or the attribute does not exist.
    AttributeBase* getAttribute(std::string_view path) const;
    const AttributeList& getAttributes() const { return attributes_; }
    AttributeList& getAttributes() { return attributes_; }

    // The element and everything below it, in the current line-break mode.
    std::string ToXML() const;

    // Process-wide text written after every element and after the declaration:
    // 0 CR LF (default), 1 CR, anything else nothing. Set it back when done.
    static void setLineBreakMode(int mode);
    static int getLineBreakMode();
    static std::string lineBreak(int mode);

    // The transfer tool's writer: no blank after a name without attributes, and an empty
    // element written by the building element method. Off in Velmora.
    static void setTransferToolWriter(bool on);
    static bool isTransferToolWriter();
    // 0 (default) "/>"; any other value "></name>". Read only by the transfer tool's writer.
    static void setBuildingElementMethod(int method);
    static int getBuildingElementMethod();

    // Sets the building element method for a scope and puts the previous one back.
    class BuildingElementMethodMan {
    public:
        explicit BuildingElementMethodMan(int method);
        ~BuildingElementMethodMan();
        BuildingElementMethodMan(const BuildingElementMethodMan&) = delete;
        BuildingElementMethodMan& operator=(const BuildingElementMethodMan&) = delete;
        void restore();

    private:
        int saved_;
        bool restored_ = false;
    };

    // Exact, case-sensitive name match.
    virtual bool isNamed(std::string_view path) const;
    // This element when its name equals the path, else null.
    virtual XMLElement* find(std::string_view path);
    // Every attribute back to "no value"; content and attributes stay.
    virtual void clear();
    virtual XMLElement* clone() const;
    virtual std::string childrenToXML() const;

private:
    XMLElement* owner_ = nullptr;
    std::string name_;
    std::string content_;
    AttributeList attributes_;
};

} // namespace xmlLib
