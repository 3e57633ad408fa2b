/*
 * Holds the settings in one heap-allocated ParamsImpl that belongs to exactly one ParamsNM.
 * Setters store what they are given; upper-casing, and blanking while the default address is off,
 * happen only when a getDef method reads the text through def. Code that needs the stored text
 * itself goes through impl() instead.
 */
#pragma once
// The register's settings: default address, upper case, required and validated numbers,
// forced wildcards, the authorisation check and the detail panel. A value type.
#include <memory>
#include <string>

namespace nms {

class Adres;

// Plain storage with the defaults of a fresh ParamsNM. A new field also needs a row in the tables
// of ParamsXML, or it is lost when the settings are written and read back.
struct ParamsImpl {
    std::string kraj, wojewodztwo, powiat, gmina, miejscowosc, kodPocztowy, poczta;
    bool useUpperCase = false;
    bool useDefAddress = false;
    bool nipRequired = false;
    bool regonRequired = false;
    bool peselRequired = false;
    bool nipValidate = false;
    bool peselValidate = false;
    bool regonValidate = false;
    // The one flag that starts as true, so XML that leaves it out keeps wildcards forced.
    bool forceWildcards = true;
    bool security = false;
    bool showDetails = false;
};

// Declaring the copy operations suppresses the implicit moves, so std::move copies and impl_ is
// never left null. The accessors rely on this and dereference it unchecked.
class ParamsNM {
public:
    ParamsNM();
    ParamsNM(const ParamsNM& other);
    ParamsNM& operator=(const ParamsNM& other);
    ~ParamsNM();

    // The default address text: when enabledOnly is false or the default address is on,
    // the text (upper-cased when useUpperCase); otherwise empty.
    std::string getDefKraj(bool enabledOnly) const { return def(impl_->kraj, enabledOnly); }
    std::string getDefWojewodztwo(bool enabledOnly) const { return def(impl_->wojewodztwo, enabledOnly); }
    std::string getDefPowiat(bool enabledOnly) const { return def(impl_->powiat, enabledOnly); }
    std::string getDefGmina(bool enabledOnly) const { return def(impl_->gmina, enabledOnly); }
    std::string getDefMiejscowosc(bool enabledOnly) const { return def(impl_->miejscowosc, enabledOnly); }
    std::string getDefKodPocztowy(bool enabledOnly) const { return def(impl_->kodPocztowy, enabledOnly); }
    std::string getDefPoczta(bool enabledOnly) const { return def(impl_->poczta, enabledOnly); }
    void fillDefAddress(Adres& adres) const;

    bool useUpperCase() const { return impl_->useUpperCase; }
    bool useDefAddress() const { return impl_->useDefAddress; }
    bool nipRequired() const { return impl_->nipRequired; }
    bool regonRequired() const { return impl_->regonRequired; }
    bool peselRequired() const { return impl_->peselRequired; }
    bool nipValidate() const { return impl_->nipValidate; }
    bool peselValidate() const { return impl_->peselValidate; }
    bool regonValidate() const { return impl_->regonValidate; }
    bool forceWildcards() const { return impl_->forceWildcards; }
    bool security() const { return impl_->security; }
    bool showDetails() const { return impl_->showDetails; }

    // The text is kept as given: with useUpperCase on, "Polska" reads as "POLSKA", and turning the
    // flag off brings "Polska" back.
    void setDefKraj(const std::string& v) { impl_->kraj = v; }
    void setDefWojewodztwo(const std::string& v) { impl_->wojewodztwo = v; }
    void setDefPowiat(const std::string& v) { impl_->powiat = v; }
    void setDefGmina(const std::string& v) { impl_->gmina = v; }
    void setDefMiejscowosc(const std::string& v) { impl_->miejscowosc = v; }
    void setDefKodPocztowy(const std::string& v) { impl_->kodPocztowy = v; }
    void setDefPoczta(const std::string& v) { impl_->poczta = v; }
    void setUseUpperCase(bool v) { impl_->useUpperCase = v; }
    void setUseDefAddress(bool v) { impl_->useDefAddress = v; }
    void setNipRequired(bool v) { impl_->nipRequired = v; }
    void setRegonRequired(bool v) { impl_->regonRequired = v; }
    void setPeselRequired(bool v) { impl_->peselRequired = v; }
    void setNipValidate(bool v) { impl_->nipValidate = v; }
    void setPeselValidate(bool v) { impl_->peselValidate = v; }
    void setRegonValidate(bool v) { impl_->regonValidate = v; }
    void setForceWildcards(bool v) { impl_->forceWildcards = v; }
    void setSecurity(bool v) { impl_->security = v; }
    void setShowDetails(bool v) { impl_->showDetails = v; }

    // Direct access past def, used by ParamsXML to fill the fields. The reference is valid as long
    // as this object lives.
    ParamsImpl& impl() { return *impl_; }
    const ParamsImpl& impl() const { return *impl_; }

private:
    // With useDefAddress off and "Polska" stored, enabledOnly true gives an empty string and false
    // still gives the text.
    std::string def(const std::string& text, bool enabledOnly) const;
    std::unique_ptr<ParamsImpl> impl_;
};

}  // namespace nms
