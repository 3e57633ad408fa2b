#include "Ob2Cx.h"

#include <array>

#include "Kwit2KolDBF.h"
#include "Ob2CxIBX.h"
#include "utils/kyutils/TMyIni.h"

namespace kwity {

namespace {

Ob2CxMaker defaultMaker(int kind) {
    switch (kind) {
    case kCxDBF: return [] { return std::make_unique<Ob2CxDBF>(); };
    case kCxIBX: return [] { return std::make_unique<Ob2CxIBX>(); };
    case kCxDBF1: return [] { return std::make_unique<Ob2CxDBF1>(); };
    case kCxDBF2: return [] { return std::make_unique<Ob2CxDBF2>(); };
    default: return {};
    }
}

struct Ob2CxLinks {
    Ob2CxLinks() {
        for (int k = kCxDBF; k <= kCxDBF2; ++k) makers[k] = defaultMaker(k);
    }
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
    l.makers[kind] = maker ? std::move(maker) : defaultMaker(kind);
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
