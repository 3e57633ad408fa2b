#include "NOMARIS/ParamsXML.h"

#include "NOMARIS/VKExceptionNM.h"
#include "core/Text.h"
#include "xml/AttributeBase.h"
#include "xml/XMLBuilder.h"
#include "xml/XMLEscape.h"
#include "xml/XMLFactorySimple.h"
#include "xml/XMLSequence.h"

namespace nms::ParamsXML {

namespace {

struct TextKey {
    const char* key;
    std::string ParamsImpl::*member;
};
struct FlagKey {
    const char* key;
    bool ParamsImpl::*member;
};

const TextKey kTexts[] = {
    {"kraj", &ParamsImpl::kraj},           {"wojewodztwo", &ParamsImpl::wojewodztwo},
    {"powiat", &ParamsImpl::powiat},       {"gmina", &ParamsImpl::gmina},
    {"miejscowosc", &ParamsImpl::miejscowosc}, {"kodPocztowy", &ParamsImpl::kodPocztowy},
    {"poczta", &ParamsImpl::poczta},
};
const FlagKey kFlags[] = {
    {"useUpperCase", &ParamsImpl::useUpperCase},   {"useDefAddress", &ParamsImpl::useDefAddress},
    {"nipRequired", &ParamsImpl::nipRequired},     {"regonRequired", &ParamsImpl::regonRequired},
    {"peselRequired", &ParamsImpl::peselRequired}, {"nipValidate", &ParamsImpl::nipValidate},
    {"peselValidate", &ParamsImpl::peselValidate}, {"regonValidate", &ParamsImpl::regonValidate},
    {"forceWildcards", &ParamsImpl::forceWildcards}, {"security", &ParamsImpl::security},
    {"showDetails", &ParamsImpl::showDetails},
};

// The key's value: a child element's content, else an attribute of the root.
bool valueOf(xmlLib::XMLElement& root, const char* key, std::string& out) {
    if (xmlLib::XMLElement* e = root.find(root.getName() + ":" + key)) {
        out = core::Trim(e->getContent());
        return true;
    }
    if (xmlLib::AttributeBase* a = root.getAttribute(key)) {
        out = core::Trim(a->valueText());
        return true;
    }
    return false;
}

}  // namespace

ParamsNM read(const std::string& text) {
    xmlLib::XMLBuilder::XercesMan xerces;
    xmlLib::XMLBuilder builder(new xmlLib::XMLFactorySimple());
    xmlLib::XMLElement* root = builder.parseUtf8Text(text);
    if (!root || root->getName() != "ParamsNM")
        throw VKExceptionNM("Błąd odczytu parametrów Nomaris", "source\\nm_params_xml", "ParamsXML::read", __LINE__,
                            "Brak elementu ParamsNM");
    ParamsNM p;
    std::string v;
    for (const auto& t : kTexts)
        if (valueOf(*root, t.key, v)) p.impl().*t.member = v;
    for (const auto& f : kFlags)
        if (valueOf(*root, f.key, v) && !v.empty()) p.impl().*f.member = core::SameText(v, "true") || v == "1";
    return p;
}

std::string write(const ParamsNM& params) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ParamsNM>";
    for (const auto& t : kTexts)
        s += std::string("<") + t.key + ">" + xmlLib::escapeXML(params.impl().*t.member) + "</" + t.key + ">";
    for (const auto& f : kFlags)
        s += std::string("<") + f.key + ">" + (params.impl().*f.member ? "true" : "false") + "</" + f.key + ">";
    return s + "</ParamsNM>";
}

}  // namespace nms::ParamsXML
