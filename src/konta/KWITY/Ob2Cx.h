#pragma once
// The link to the cash-desk program: one small interface, picked by [KOLEJKA] "Do kolejki".
#include <functional>
#include <memory>

#include "Kwity.h"

namespace kwity {

class IOb2Cx {
public:
    // True when receipts can be written now.
    virtual bool init() = 0;
    virtual void insKwit2Kol(const TKwit& kwit) = 0;
    // The payer of the run once, then every receipt in key order.
    virtual void insKwity2Kol(const TKwity& kwity) = 0;
    virtual ~IOb2Cx() = default;
};

// Writes nothing; init answers false.
class Ob2CxNone : public IOb2Cx {
public:
    bool init() override { return false; }
    void insKwit2Kol(const TKwit&) override {}
    void insKwity2Kol(const TKwity&) override {}
};

// Kinds of "Do kolejki": 1 basic queue file, 2 the table CX_OPERACJE, 3 queue "nr 3",
// 4 the Marvex queue; any other value writes nothing.
enum Ob2CxKind { kCxDBF = 1, kCxIBX = 2, kCxDBF1 = 3, kCxDBF2 = 4 };

// The program-wide link of the configured kind, read from the program INI file at each call.
IOb2Cx& getOb2Cx();
// The program-wide link of the kind. Only the kind asked for is built, at its first use; a
// link whose construction raised is tried again at the next call.
IOb2Cx& getOb2Cx(int kind);

// How the link of a kind is built, for tests; an empty maker puts the module's own back.
// A kind without a maker gets the link that writes nothing.
using Ob2CxMaker = std::function<std::unique_ptr<IOb2Cx>()>;
void setOb2CxMaker(int kind, Ob2CxMaker maker);

} // namespace kwity
