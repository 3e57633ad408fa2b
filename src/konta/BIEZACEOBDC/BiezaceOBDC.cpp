#include "konta/BIEZACEOBDC/BiezaceOBDC.h"

#include "data/ClientDataSet.h"
#include "konta/FkDict.h"

namespace fkdict {

namespace {
const char* const kBiezaceZrodlo = "BIEZACEOBDC\\BiezaceOBDC";
const char* const kBiezaceTytulOtwarcia = "BŁĄD OTWARCIA SŁOWNIKA BIEZACE";
const char* const kBiezaceTytul = "BŁĄD SŁOWNIKA BIEZACE";
}  // namespace

BiezaceOBDC::BiezaceOBDC() : ds_(std::make_unique<data::ClientDataSet>()) {}

BiezaceOBDC::~BiezaceOBDC() = default;

BiezaceOBDC& BiezaceOBDC::instance() {
    BiezaceOBDC* p = nullptr;
    detail::chron(kBiezaceTytulOtwarcia, kBiezaceZrodlo, "BiezaceOBDC::instance", "BiezaceOBDC& BiezaceOBDC::instance(void)", __LINE__,
                  [&] { p = &detail::Jedynak<BiezaceOBDC>::instance([] { return std::unique_ptr<BiezaceOBDC>(new BiezaceOBDC()); }); });
    return *p;
}

void BiezaceOBDC::zwolnij() { detail::Jedynak<BiezaceOBDC>::zwolnij(); }

void BiezaceOBDC::open() {
    detail::chron(kBiezaceTytulOtwarcia, kBiezaceZrodlo, "BiezaceOBDC::open", "void BiezaceOBDC::open(void)", __LINE__, [&] {
        detail::wypelnij(*ds_, {
        data::FieldDef("BIEZACE", data::FieldType::ftString, 1),
        data::FieldDef("NAZWA", data::FieldType::ftString, 30)}, {
        {core::Variant("T"), core::Variant("Księgowania bieżące")},
        {core::Variant("N"), core::Variant("Księgowania do salda")}});
    });
}

void BiezaceOBDC::close() {
    detail::chron(kBiezaceTytul, kBiezaceZrodlo, "BiezaceOBDC::close", "void BiezaceOBDC::close(void)", __LINE__, [&] { ds_->Close(); });
}

data::DataSet& BiezaceOBDC::dataSet() { return *ds_; }

}  // namespace fkdict
