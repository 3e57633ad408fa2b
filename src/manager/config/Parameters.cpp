#include "manager/config/Parameters.h"

#include "core/Text.h"
#include "manager/config/ConnectionDicts.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeStr.h"

namespace mng {

Parameter::Parameter(std::string key, std::string value, std::string name, bool force,
                     const std::string& library)
    : key_(std::move(key)), value_(std::move(value)), name_(std::move(name)), force_(force),
      libType_(LibTypeDict::getInstance().codeOf(library))
{
}

std::unique_ptr<xmlLib::XMLSequence> Parameter::toXML() const
{
    try {
        auto e = std::make_unique<xmlLib::XMLSequence>("parameter", 0, -1, nullptr);
        e->addAttribute(new xmlLib::AttributeStr("key", key_));
        e->addAttribute(new xmlLib::AttributeStr("value", isPasswordKey(key_) && !value_.empty() ? maskText() : value_));
        e->addAttribute(new xmlLib::AttributeStr("force", force_ ? "true" : "false"));
        e->addAttribute(new xmlLib::AttributeStr("libType", LibTypeDict::getInstance().textOf(libType_)));
        return e;
    } catch (...) {
        return nullptr;
    }
}

bool Parameter::isPasswordKey(std::string_view key)
{
    const std::string k = core::AnsiLowerCase(std::string(key));
    for (const char* word : {"password", "passwd", "pwd", "haslo", "hasło"})
        if (k.find(word) != std::string::npos)
            return true;
    return false;
}

std::string Parameters::valueOf(const std::string& key) const
{
    for (const Parameter& p : items_)
        if (p.getKey() == key)
            return p.getValue();
    return {};
}

std::unique_ptr<xmlLib::XMLSequence> Parameters::toXML() const
{
    if (items_.empty())
        return nullptr;
    try {
        auto e = std::make_unique<xmlLib::XMLSequence>("parameters", 0, -1, nullptr);
        for (const Parameter& p : items_)
            if (auto child = p.toXML())
                e->addElement(child.release());
        return e;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace mng
