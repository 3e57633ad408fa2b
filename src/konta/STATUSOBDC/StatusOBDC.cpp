/*
 * Offers a fixed three-row list of statuses as a dataset, without a database. One process-wide
 * object owns the dataset; it has no fields or rows until open fills it, and close closes it
 * again. Building, opening and closing run inside detail::chron, which gets the titles and names
 * to report with.
 */
#include "konta/STATUSOBDC/StatusOBDC.h"

#include "data/ClientDataSet.h"
#include "konta/FkDict.h"

namespace fkdict {

namespace {
const char* const kStatusZrodlo = "STATUSOBDC\\StatusOBDC";
const char* const kStatusTytulOtwarcia = "BŁĄD OTWARCIA SŁOWNIKA STATUS";
const char* const kStatusTytul = "BŁĄD SŁOWNIKA STATUS";
}  // namespace

StatusOBDC::StatusOBDC() : ds_(std::make_unique<data::ClientDataSet>()) {}

StatusOBDC::~StatusOBDC() = default;

StatusOBDC& StatusOBDC::instance() {
    StatusOBDC* p = nullptr;
    // The object is handed out through a pointer, since a reference could not be bound after the
    // lambda has run.
    detail::chron(kStatusTytulOtwarcia, kStatusZrodlo, "StatusOBDC::instance", "StatusOBDC& StatusOBDC::instance(void)", __LINE__,
                  [&] { p = &detail::Jedynak<StatusOBDC>::instance([] { return std::unique_ptr<StatusOBDC>(new StatusOBDC()); }); });
    return *p;
}

void StatusOBDC::zwolnij() { detail::Jedynak<StatusOBDC>::zwolnij(); }

void StatusOBDC::open() {
    detail::chron(kStatusTytulOtwarcia, kStatusZrodlo, "StatusOBDC::open", "void StatusOBDC::open(void)", __LINE__, [&] {
        // Fields and rows go in together; the values of each row follow the order of the field
        // definitions, the one-letter code before its name.
        detail::wypelnij(*ds_, {
        data::FieldDef("STATUS", data::FieldType::ftString, 1),
        data::FieldDef("NAZWA", data::FieldType::ftString, 20)}, {
        {core::Variant("N"), core::Variant("Normalne")},
        {core::Variant("O"), core::Variant("Oczekujące")},
        {core::Variant("S"), core::Variant("Storno")}});
    });
}

void StatusOBDC::close() {
    detail::chron(kStatusTytul, kStatusZrodlo, "StatusOBDC::close", "void StatusOBDC::close(void)", __LINE__, [&] { ds_->Close(); });
}

data::DataSet& StatusOBDC::dataSet() { return *ds_; }

}  // namespace fkdict
