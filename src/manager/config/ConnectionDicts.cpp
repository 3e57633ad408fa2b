/*
 * Translates between numeric codes and display texts for connection settings, using fixed tables,
 * one shared instance for each. Code 0 doubles as the answer for an unknown text, so callers can't
 * tell the two apart.
 */
#include "manager/config/ConnectionDicts.h"

#include "core/Text.h"

namespace mng {

std::string CodeDict::textOf(int code) const
{
    auto it = rows_.find(code);
    return it == rows_.end() ? std::string() : it->second;
}

int CodeDict::codeOf(const std::string& text) const
{
    // The map iterates in ascending code order, which decides between equal texts.
    for (const auto& [code, t] : rows_)
        if (core::AnsiSameText(t, text))
            return code;
    return 0;
}

DbKindDict::DbKindDict()
    : CodeDict({{0, "Nieokreślony"}, {1, "Interbase"}, {2, "Oracle"}, {3, "Firebird"},
                {4, "InterbaseIB"}})
{
}

const DbKindDict& DbKindDict::getInstance()
{
    static const DbKindDict d;
    return d;
}

LibTypeDict::LibTypeDict()
    : CodeDict({{0, "Nieokreślony"}, {1, "dbExpress"}, {2, "IBExpress"}, {3, "ADO"}, {4, "BDE"}})
{
}

const LibTypeDict& LibTypeDict::getInstance()
{
    static const LibTypeDict d;
    return d;
}

ProtocolDict::ProtocolDict()
    : CodeDict({{0, "Nieokreślony"}, {1, "TCPIP"}, {2, "NetBUI"}, {3, "Lokalny"}})
{
}

const ProtocolDict& ProtocolDict::getInstance()
{
    static const ProtocolDict d;
    return d;
}

int ProtocolDict::codeOf(const std::string& text) const
{
    // One-way alias: "file" gives 3, but textOf(3) gives "Lokalny".
    if (core::AnsiSameText(text, "file"))
        return 3;
    return CodeDict::codeOf(text);
}

}  // namespace mng
