/*
 * Keeps one process-wide query over the OB_FORMY table and lets callers position it on a form and
 * read its fields. The stream has no SQL until open runs, so open comes before setCurCode and
 * fieldByName. Errors in the wrapped calls leave as VKEDefault with a title and the method's
 * signature.
 */
#include "konta/FORMYOBDC/FormyOBDC.h"

#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/FkDict.h"
#include "manager/db/StreamDB.h"

namespace fkdict {

namespace {
const char* const kFormyZrodlo = "FORMYOBDC\\FormyOBDC";
const char* const kFormyTytulOtwarcia = "BŁĄD OTWARCIA FORM KSIĘGOWYCH";
const char* const kFormyTytul = "BŁĄD FORM KSIĘGOWYCH";
}  // namespace

FormyOBDC::FormyOBDC() : stream_(std::make_unique<mng::StreamDB>()) {}

FormyOBDC::~FormyOBDC() = default;

FormyOBDC& FormyOBDC::instance() {
    FormyOBDC* p = nullptr;
    // The wrapper's body returns nothing, so the address comes out through p; on a failure the
    // exception skips the dereference.
    detail::chron(kFormyTytulOtwarcia, kFormyZrodlo, "FormyOBDC::instance", "FormyOBDC& FormyOBDC::instance(void)", __LINE__,
                  [&] { p = &detail::Jedynak<FormyOBDC>::instance([] { return std::unique_ptr<FormyOBDC>(new FormyOBDC()); }); });
    return *p;
}

void FormyOBDC::zwolnij() { detail::Jedynak<FormyOBDC>::zwolnij(); }

void FormyOBDC::open() {
    detail::chron(kFormyTytulOtwarcia, kFormyZrodlo, "FormyOBDC::open", "void FormyOBDC::open(void)", __LINE__, [&] {
        // An earlier result is closed before the SQL is set, so open can be called again to reread
        // the table.
        stream_->close();
        stream_->setSQL("SELECT * FROM OB_FORMY", true);
        stream_->open(-1);
    });
}

void FormyOBDC::close() {
    detail::chron(kFormyTytul, kFormyZrodlo, "FormyOBDC::close", "void FormyOBDC::close(void)", __LINE__, [&] { stream_->close(); });
}

data::DataSet& FormyOBDC::dataSet() { return stream_->dataSet(); }

// Goes through chronTytul so that the message naming the missing code, not a fixed title, heads
// the error.
void FormyOBDC::setCurCode(const std::string& code) {
    detail::chronTytul(kFormyZrodlo, "FormyOBDC::setCurCode", "void FormyOBDC::setCurCode(const AnsiString &)", __LINE__,
                       [&] {
                           if (!stream_->locate("FORMA", core::Variant(code)))
                               throw core::Exception("W słowniku formy nie znaleziono pozycji o kodzie: " + code);
                       });
}

data::Field& FormyOBDC::fieldByName(const std::string& name) {
    data::Field* f = nullptr;
    detail::chron(kFormyTytul, kFormyZrodlo, "FormyOBDC::fieldByName", "TField * FormyOBDC::fieldByName(const AnsiString &)",
                  __LINE__, [&] { f = &stream_->fieldByName(name); });
    return *f;
}

}  // namespace fkdict
