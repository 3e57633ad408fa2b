/*
 * Implements the value that describes a database link: trimming setters, reset, comparison, an XML
 * form and conversions between codes and names through the shared dictionaries. It also derives a
 * protocol from the shape of a database path.
 */
#include "manager/config/ConnectionInfo.h"

#include "core/Text.h"
#include "manager/config/ConnectionDicts.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeStr.h"

namespace mng {

void ConnectionInfo::setOwner(const std::string& v) { owner_ = core::Trim(v); }
void ConnectionInfo::setLibraryName(const std::string& v) { libraryName_ = core::Trim(v); }
void ConnectionInfo::setDriverFunc(const std::string& v) { driverFunc_ = core::Trim(v); }

void ConnectionInfo::clear()
{
    // The name is moved aside first because the assignment below resets every field.
    std::string name = std::move(name_);
    *this = ConnectionInfo();
    name_ = std::move(name);
}

bool ConnectionInfo::operator==(const ConnectionInfo& other) const
{
    // Aliases "Base" and "BASE" match, while users "a" and "A" do not.
    return core::AnsiSameText(alias_, other.alias_) && user_ == other.user_ &&
           password_ == other.password_;
}

std::unique_ptr<xmlLib::XMLSequence> ConnectionInfo::toXML() const
{
    // Any exception ends in a null result, so callers must check for null before using the
    // element.
    try {
        auto e = std::make_unique<xmlLib::XMLSequence>("connection", 0, -1, nullptr);
        auto add = [&](const char* n, const std::string& v) {
            e->addAttribute(new xmlLib::AttributeStr(n, v));
        };
        add("id", id_);
        add("alias", alias_);
        add("kind", kindName(kind_));
        add("protocol", protocolName(protocol_));
        add("charSet", serverCharSet_);
        add("dialect", dialect_);
        add("vendorLib", vendorLib_);
        add("libraryName", libraryName_);
        add("driverFunc", driverFunc_);
        // The parameters may yield no element, and then none is added.
        if (auto p = parameters_.toXML())
            e->addElement(p.release());
        return e;
    } catch (...) {
        return nullptr;
    }
}

std::string ConnectionInfo::kindName(DbKind code) { return DbKindDict::getInstance().textOf(code); }
std::string ConnectionInfo::protocolName(Protocol code) { return ProtocolDict::getInstance().textOf(code); }
std::string ConnectionInfo::libTypeName(LibType code) { return LibTypeDict::getInstance().textOf(code); }
ConnectionInfo::DbKind ConnectionInfo::kindFromName(const std::string& t) { return DbKindDict::getInstance().codeOf(t); }
ConnectionInfo::Protocol ConnectionInfo::protocolFromName(const std::string& t) { return ProtocolDict::getInstance().codeOf(t); }
ConnectionInfo::LibType ConnectionInfo::libTypeFromName(const std::string& t) { return LibTypeDict::getInstance().codeOf(t); }

// The order of the tests matters: "\\srv\c:\x" gives 2 although it holds a colon. "srv:C:\db" has
// its colon at position 4 and gives 1, "C:\db" has it at 2 and gives 3, and an empty path gives 0.
ConnectionInfo::Protocol ConnectionInfo::protocolFromPath(const std::string& path)
{
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\')
        return 2;
    if (core::charPos(":", path) > 2)  // a drive letter's colon stands at position 2
        return 1;
    return path.empty() ? 0 : 3;
}

}  // namespace mng
