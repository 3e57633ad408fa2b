/*
 * Runs dictionary operations under a common error translation and fills in-memory datasets from
 * rows given by the caller. The wrappers put the caller's source, function and line into the error
 * they throw in place of the caught one.
 */
#include "konta/FkDict.h"

#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "manager/config/VKException.h"

namespace fkdict::detail {

void chron(const std::string& title, const std::string& source, const std::string& function,
           const std::string& signature, int line, const std::function<void()>& body) {
    try {
        body();
    } catch (const mng::VKEDefault& e) {
        // Handled ahead of the general case: the given title replaces the caught one and the
        // caught description moves into the details.
        throw mng::VKEDefault(title, e.getDescription() + "\r" + signature, source, function, line);
    } catch (const core::Exception& e) {
        throw mng::VKEDefault(e.message(), signature, source, function, line);
    }
}

void chronTytul(const std::string& source, const std::string& function, const std::string& signature, int line,
                const std::function<void()>& body) {
    try {
        body();
    } catch (const core::Exception& e) {
        throw mng::VKEDefault(e.message(), signature, source, function, line);
    }
}

void wypelnij(data::ClientDataSet& ds, const std::vector<data::FieldDef>& pola,
              const std::vector<std::vector<core::Variant>>& wiersze) {
    ds.Close();
    ds.FieldDefs().clear();
    for (const data::FieldDef& d : pola) ds.FieldDefs().push_back(d);
    ds.CreateDataSet();
    // The bound controls see the rows once, all of them, not again after each one.
    ds.DisableControls();
    // The destructor turns the controls back on even when a row throws halfway.
    struct Wlacz {
        data::ClientDataSet& ds;
        ~Wlacz() { ds.EnableControls(); }
    } wlacz{ds};
    for (const auto& w : wiersze) {
        ds.Append();
        // Values pair with fields by position: with three fields and a row of two, the third field
        // stays unset, as does one given a null.
        for (std::size_t i = 0; i < w.size() && i < pola.size(); ++i)
            if (!w[i].isNull()) ds.FieldByName(pola[i].name).SetValue(w[i]);
        ds.Post();
    }
}

}  // namespace fkdict::detail
