#include "Ob2Cx.h"

#include <array>

#include "utils/kyutils/TMyIni.h"

namespace kwity {

namespace {

struct Ob2CxLinks {
    std::array<Ob2CxMaker, 5> makers;
    std::array<std::unique_ptr<IOb2Cx>, 5> links;
    Ob2CxNone none;
};

Ob2CxLinks& ob2CxLinks() {
    static Ob2CxLinks links;
    return links;
}

} // namespace

void setOb2CxMaker(int kind, Ob2CxMaker maker) {
    auto& l = ob2CxLinks();
    if (kind < kCxDBF || kind > kCxDBF2) return;
    l.makers[kind] = std::move(maker);
    l.links[kind].reset();
}

IOb2Cx& getOb2Cx(int kind) {
    auto& l = ob2CxLinks();
    if (kind < kCxDBF || kind > kCxDBF2 || !l.makers[kind]) return l.none;
    if (!l.links[kind]) l.links[kind] = l.makers[kind]();
    return l.links[kind] ? *l.links[kind] : static_cast<IOb2Cx&>(l.none);
}

IOb2Cx& getOb2Cx() {
    kyutils::TMyIni ini;
    return getOb2Cx(ini.readInteger("KOLEJKA", "Do kolejki", 0));
}

} // namespace kwity
