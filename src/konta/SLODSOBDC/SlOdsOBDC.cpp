/*
 * Gives access to the interest-rate tables through one shared object that owns a database stream.
 * Call open() before reading or moving; getCurCode() and setCurCode() then work on the stream's
 * current row, which dataSet() exposes as well, so a move made by one user is seen by the others.
 */
#include "konta/SLODSOBDC/SlOdsOBDC.h"

#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/FkDict.h"
#include "manager/db/StreamDB.h"

namespace fkdict {

namespace {
const char* const kSlOdsZrodlo = "SLODSOBDC\\SlOdsOBDC";
const char* const kSlOdsTytulOtwarcia = "BŁĄD OTWARCIA SŁOWNIKA ODSETEK";
const char* const kSlOdsTytul = "BŁĄD SŁOWNIKA ODSETEK";
}  // namespace

SlOdsOBDC::SlOdsOBDC() : stream_(std::make_unique<mng::StreamDB>()) {}

// Defined here because unique_ptr needs the complete StreamDB, which the header just declares.
SlOdsOBDC::~SlOdsOBDC() = default;

SlOdsOBDC& SlOdsOBDC::instance() {
    // A pointer carries the result out of the lambda, as a reference could not be assigned later.
    // The constructor is private, hence plain new in place of make_unique.
    SlOdsOBDC* p = nullptr;
    detail::chron(kSlOdsTytul, kSlOdsZrodlo, "SlOdsOBDC::instance", "SlOdsOBDC& SlOdsOBDC::instance(void)", __LINE__,
                  [&] { p = &detail::Jedynak<SlOdsOBDC>::instance([] { return std::unique_ptr<SlOdsOBDC>(new SlOdsOBDC()); }); });
    return *p;
}

// References obtained earlier from instance() must not be used after this.
void SlOdsOBDC::zwolnij() { detail::Jedynak<SlOdsOBDC>::zwolnij(); }

void SlOdsOBDC::open() {
    detail::chron(kSlOdsTytulOtwarcia, kSlOdsZrodlo, "SlOdsOBDC::open", "void SlOdsOBDC::open(void)", __LINE__, [&] {
        // Closing first lets open() be called repeatedly to read the table afresh.
        stream_->close();
        stream_->setSQL("SELECT * FROM VK_SLW_ODSETEK", true);
        stream_->open(-1);
    });
}

void SlOdsOBDC::close() {
    detail::chron(kSlOdsTytul, kSlOdsZrodlo, "SlOdsOBDC::close", "void SlOdsOBDC::close(void)", __LINE__, [&] { stream_->close(); });
}

data::DataSet& SlOdsOBDC::dataSet() { return stream_->dataSet(); }

// Reads KOD from the row the stream stands on, so it follows the last setCurCode() or other move.
int SlOdsOBDC::getCurCode() {
    int kod = 0;
    detail::chron(kSlOdsTytul, kSlOdsZrodlo, "SlOdsOBDC::getCurCode", "int SlOdsOBDC::getCurCode(void)", __LINE__,
                  [&] { kod = stream_->fieldByName("KOD").AsInteger(); });
    return kod;
}

void SlOdsOBDC::setCurCode(int code) {
    detail::chronTytul(kSlOdsZrodlo, "SlOdsOBDC::setCurCode", "void SlOdsOBDC::setCurCode(int)", __LINE__, [&] {
        // A failed search becomes an exception that names the code, so a caller cannot go on with
        // the wrong row unnoticed.
        if (!stream_->locate("KOD", core::Variant(code)))
            throw core::Exception("W słowniku odsetek nie znaleziono pozycji o kodzie: " + std::to_string(code));
    });
}

}  // namespace fkdict
