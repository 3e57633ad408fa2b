/*
 * Builds the map from system id to reader once, on first use; several ids get their own GopherRdk,
 * all sharing the register connection.
 */
#include "rdk/GopherFac.h"

namespace rdk {

namespace {
bool gCreated = false;
}

GopherFac::GopherFac() {
    readers_[0] = std::make_unique<GopherUnknown>();
    readers_[2] = std::make_unique<GopherRdk>();
    readers_[8] = std::make_unique<GopherOblig>();
    readers_[25] = std::make_unique<GopherRdk>();
    readers_[128] = std::make_unique<GopherRdk>();
    readers_[0x20000] = std::make_unique<GopherRdk>();
    readers_[0x40000] = std::make_unique<GopherRdk>();
}

GopherFac::~GopherFac() {
    clear();
    // Once the factory is destroyed, created() answers false, so callers that check it do not
    // reach for the readers.
    gCreated = false;
}

GopherFac& GopherFac::instance() {
    static GopherFac factory;
    gCreated = true;
    return factory;
}

bool GopherFac::created() { return gCreated; }

void GopherFac::closeAll() {
    for (auto& [id, reader] : readers_) reader->close();
}

void GopherFac::clear() { readers_.clear(); }

}  // namespace rdk
