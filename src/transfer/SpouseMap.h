#pragma once
// Before a couple of the source is searched for or saved in the target, its spouse ids
// become ids of the target: a mapped spouse through the id map, an unmapped one by
// carrying it over first. No source id reaches the target.
#include <functional>

#include "NOMARIS/Osoba.h"

namespace nms {

class Podmiot;

// The target id of a source person id; undefined when the person is not mapped yet.
using SpouseLookup = std::function<OsobaID(const OsobaID& sourceId)>;
// Carries an unmapped spouse (a natural person with one address, source ids) over and
// returns its target id.
using SpouseTransfer = std::function<OsobaID(const OsobaMlz::Malzonek& spouse)>;

// Rewrites both spouse ids of the couple; raises when a defined spouse id ends without a
// target id. Entities of other kinds are left alone.
void mapSpouses(OsobaMlz& couple, const SpouseLookup& lookup, const SpouseTransfer& transfer);
void mapSpouses(Podmiot& podmiot, const SpouseLookup& lookup, const SpouseTransfer& transfer);

}  // namespace nms
