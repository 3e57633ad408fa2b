#include "konta/BIEZACEOBDC/BiezaceOBDC.h"

#include "data/ClientDataSet.h"
#include "konta/FkDict.h"

namespace fkdict {

namespace {
const char* const kZrodlo = "BIEZACEOBDC\\BiezaceOBDC";
const char* const kTytulOtwarcia = "BŁĄD OTWARCIA SŁOWNIKA BIEZACE";
const char* const kTytul = "BŁĄD SŁOWNIKA BIEZACE";
using J = detail::Jedynak<BiezaceOBDC>;
}  // namespace

BiezaceOBDC::BiezaceOBDC() : ds_(std::make_unique<data::ClientDataSet>()) {}

BiezaceOBDC::~BiezaceOBDC() = default;

BiezaceOBDC& BiezaceOBDC::instance() {
    BiezaceOBDC* p = nullptr;
    detail::chron(kTytulOtwarcia, kZrodlo, "BiezaceOBDC::instance", "BiezaceOBDC& BiezaceOBDC::instance(void)", __LINE__,
                  [&] { p = &J::instance([] { return std::unique_ptr<BiezaceOBDC>(new BiezaceOBDC()); }); });
    return *p;
}

void BiezaceOBDC::zwolnij() { J::zwolnij(); }

void BiezaceOBDC::open() {
    detail::chron(kTytulOtwarcia, kZrodlo, "BiezaceOBDC::open", "void BiezaceOBDC::open(void)", __LINE__, [&] {
        detail::wypelnij(*ds_, {
        data::FieldDef("BIEZACE", data::FieldType::ftString, 1),
        data::FieldDef("NAZWA", data::FieldType::ftString, 30)}, {
        {core::Variant("T"), core::Variant("Księgowania bieżące")},
        {core::Variant("N"), core::Variant("Księgowania do salda")}});
    });
}

void BiezaceOBDC::close() {
    detail::chron(kTytul, kZrodlo, "BiezaceOBDC::close", "void BiezaceOBDC::close(void)", __LINE__, [&] { ds_->Close(); });
}

data::DataSet& BiezaceOBDC::dataSet() { return *ds_; }

}  // namespace fkdict
