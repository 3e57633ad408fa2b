#pragma once
// The register parameters as the XML element "ParamsNM" (reduced edition's VK_PARAMS row):
// every value an attribute of the one element; flags exactly "true" or "false".
#include <string>

#include "NOMARIS/ParamsNM.h"
#include "xml/XMLSerializer.h"

namespace nms {

class ParamsXML : public xmlLib::XMLSerializer {
public:
    ParamsXML();
    explicit ParamsXML(const ParamsNM& params);
    ~ParamsXML() override;

    // All eighteen attributes; the address parts as ParamsNM gives them for use.
    xmlLib::XMLElement* toXML() const override;
    // A wrong name or a flag other than "true"/"false" raises XMLException and leaves the
    // held parameters as they were; an absent attribute takes its default.
    void fromXML(xmlLib::XMLElement* element) override;
    ParamsXML* clone() const override;

    ParamsNM params() const { return params_; }

    // The parameters of a document text (parsed unchanged).
    static ParamsNM read(const std::string& documentText);
    static std::string write(const ParamsNM& params);

private:
    ParamsNM params_;
};

}  // namespace nms
