/*
 * Converts the settings to and from one XML element, driven by two tables that pair an attribute
 * key with a ParamsImpl member. toXML and fromXML walk the same tables, so a row added there is
 * both written and read. read and write wrap them for whole document texts.
 */
#include "NOMARIS/ParamsXML.h"

#include <memory>

#include "xml/AttributeBase.h"
#include "xml/attrs/AttributeStr.h"
#include "xml/XMLBuilder.h"
#include "xml/XMLElement.h"
#include "xml/XMLFactorySimple.h"

namespace nms {

namespace {

// Reading fills member directly, while writing calls forUse, so the written text has the
// upper-case and default-address switches already applied.
struct TextKey {
    const char* key;
    std::string ParamsImpl::*member;
    std::string (ParamsNM::*forUse)(bool) const;
};
struct FlagKey {
    const char* key;
    bool ParamsImpl::*member;
};

// In the order written.
const FlagKey kFlags[] = {
    {"useDefAddress", &ParamsImpl::useDefAddress}, {"useUpperCase", &ParamsImpl::useUpperCase},
    {"nipRequired", &ParamsImpl::nipRequired},     {"nipValidate", &ParamsImpl::nipValidate},
    {"peselRequired", &ParamsImpl::peselRequired}, {"peselValidate", &ParamsImpl::peselValidate},
    {"regonRequired", &ParamsImpl::regonRequired}, {"regonValidate", &ParamsImpl::regonValidate},
    {"forceWildcards", &ParamsImpl::forceWildcards}, {"showDetails", &ParamsImpl::showDetails},
    {"security", &ParamsImpl::security},
};
const TextKey kTexts[] = {
    {"kraj", &ParamsImpl::kraj, &ParamsNM::getDefKraj},
    {"wojewodztwo", &ParamsImpl::wojewodztwo, &ParamsNM::getDefWojewodztwo},
    {"powiat", &ParamsImpl::powiat, &ParamsNM::getDefPowiat},
    {"gmina", &ParamsImpl::gmina, &ParamsNM::getDefGmina},
    {"miejscowosc", &ParamsImpl::miejscowosc, &ParamsNM::getDefMiejscowosc},
    {"kodPocztowy", &ParamsImpl::kodPocztowy, &ParamsNM::getDefKodPocztowy},
    {"poczta", &ParamsImpl::poczta, &ParamsNM::getDefPoczta},
};

}  // namespace

ParamsXML::ParamsXML() : XMLSerializer("ParamsNM", 2) {}
ParamsXML::ParamsXML(const ParamsNM& params) : XMLSerializer("ParamsNM", 2), params_(params) {}
ParamsXML::~ParamsXML() = default;

xmlLib::XMLElement* ParamsXML::toXML() const {
    // Owned here until release, so a throw while adding attributes frees the element; afterwards
    // the caller owns it.
    std::unique_ptr<xmlLib::XMLElement> e(newElement());
    for (const auto& f : kFlags) e->addAttribute(makeBoolAttribute(f.key, params_.impl().*f.member));
    // With useDefAddress off, the argument true makes all seven texts empty: a stored kraj of
    // "Polska" is written as an empty attribute.
    for (const auto& t : kTexts) e->addAttribute(makeStrAttribute(t.key, (params_.*t.forUse)(true)));
    return e.release();
}

void ParamsXML::fromXML(xmlLib::XMLElement* element) {
    checkName(element);
    // Filled apart and assigned last, so a throw part-way leaves params_ untouched. Its fresh
    // flags also serve as fallbacks, so a missing forceWildcards gives true.
    ParamsNM p;
    for (const auto& f : kFlags) p.impl().*f.member = attributeToBool(element, f.key, p.impl().*f.member);
    for (const auto& t : kTexts) p.impl().*t.member = attributeToString(element, t.key, std::string());
    params_ = p;
}

ParamsXML* ParamsXML::clone() const { return new ParamsXML(*this); }

ParamsNM ParamsXML::read(const std::string& text) {
    // Declared before builder so that it is destroyed after it, also when parsing or fromXML
    // throws.
    xmlLib::XMLBuilder::XercesMan xerces;
    xmlLib::XMLBuilder builder(new xmlLib::XMLFactorySimple());
    ParamsXML x;
    x.fromXML(builder.parseUtf8Text(text));
    return x.params_;
}

std::string ParamsXML::write(const ParamsNM& params) {
    std::unique_ptr<xmlLib::XMLElement> e(ParamsXML(params).toXML());
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + e->ToXML();
}

}  // namespace nms
