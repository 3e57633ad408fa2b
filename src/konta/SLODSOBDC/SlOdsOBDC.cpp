#include "konta/SLODSOBDC/SlOdsOBDC.h"

#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/FkDict.h"
#include "manager/db/StreamDB.h"

namespace fkdict {

namespace {
const char* const kZrodlo = "SLODSOBDC\\SlOdsOBDC";
const char* const kTytulOtwarcia = "BŁĄD OTWARCIA SŁOWNIKA ODSETEK";
const char* const kTytul = "BŁĄD SŁOWNIKA ODSETEK";
using J = detail::Jedynak<SlOdsOBDC>;
}  // namespace

SlOdsOBDC::SlOdsOBDC() : stream_(std::make_unique<mng::StreamDB>()) {}

SlOdsOBDC::~SlOdsOBDC() = default;

SlOdsOBDC& SlOdsOBDC::instance() {
    SlOdsOBDC* p = nullptr;
    detail::chron(kTytul, kZrodlo, "SlOdsOBDC::instance", "SlOdsOBDC& SlOdsOBDC::instance(void)", __LINE__,
                  [&] { p = &J::instance([] { return std::unique_ptr<SlOdsOBDC>(new SlOdsOBDC()); }); });
    return *p;
}

void SlOdsOBDC::zwolnij() { J::zwolnij(); }

void SlOdsOBDC::open() {
    detail::chron(kTytulOtwarcia, kZrodlo, "SlOdsOBDC::open", "void SlOdsOBDC::open(void)", __LINE__, [&] {
        stream_->close();
        stream_->setSQL("SELECT * FROM VK_SLW_ODSETEK", true);
        stream_->open(-1);
    });
}

void SlOdsOBDC::close() {
    detail::chron(kTytul, kZrodlo, "SlOdsOBDC::close", "void SlOdsOBDC::close(void)", __LINE__, [&] { stream_->close(); });
}

data::DataSet& SlOdsOBDC::dataSet() { return stream_->dataSet(); }

int SlOdsOBDC::getCurCode() {
    int kod = 0;
    detail::chron(kTytul, kZrodlo, "SlOdsOBDC::getCurCode", "int SlOdsOBDC::getCurCode(void)", __LINE__,
                  [&] { kod = stream_->fieldByName("KOD").AsInteger(); });
    return kod;
}

void SlOdsOBDC::setCurCode(int code) {
    detail::chronTytul(kZrodlo, "SlOdsOBDC::setCurCode", "void SlOdsOBDC::setCurCode(int)", __LINE__, [&] {
        if (!stream_->locate("KOD", core::Variant(code)))
            throw core::Exception("W słowniku odsetek nie znaleziono pozycji o kodzie: " + std::to_string(code));
    });
}

}  // namespace fkdict
