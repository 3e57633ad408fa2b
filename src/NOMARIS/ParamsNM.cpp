/*
 * Copies the settings as whole values and gives out the default address in the form meant for use.
 * Reads pass through def, and fillDefAddress writes seven of its results into an Adres.
 */
#include "NOMARIS/ParamsNM.h"

#include "NOMARIS/Adres.h"
#include "core/Text.h"

namespace nms {

ParamsNM::ParamsNM() : impl_(std::make_unique<ParamsImpl>()) {}
ParamsNM::ParamsNM(const ParamsNM& o) : impl_(std::make_unique<ParamsImpl>(*o.impl_)) {}
// Copies into the existing ParamsImpl, so references got from impl() stay valid and
// self-assignment is harmless.
ParamsNM& ParamsNM::operator=(const ParamsNM& o) {
    *impl_ = *o.impl_;
    return *this;
}
ParamsNM::~ParamsNM() = default;

std::string ParamsNM::def(const std::string& text, bool enabledOnly) const {
    if (enabledOnly && !impl_->useDefAddress) return {};
    return impl_->useUpperCase ? core::AnsiUpperCase(text) : text;
}

void ParamsNM::fillDefAddress(Adres& a) const {
    if (!impl_->useDefAddress) return;
    a.setKraj(getDefKraj(false));
    a.setWojewodztwo(getDefWojewodztwo(false));
    a.setPowiat(getDefPowiat(false));
    a.setGmina(getDefGmina(false));
    a.setMiasto(getDefMiejscowosc(false));
    a.setPoczta(getDefPoczta(false));
    a.setKod(getDefKodPocztowy(false));
}

}  // namespace nms
