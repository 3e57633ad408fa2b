/*
 * Serves a fixed dictionary of correction codes and names through one process-wide object. A
 * caller takes the object from instance, fills it with open and then reads the rows through
 * dataSet. The work of instance, open and close runs inside detail::chron, which is given an error
 * title and the method's name and signature.
 */
#include "konta/KORSALDAOBDC/KorsaldaOBDC.h"

#include "data/ClientDataSet.h"
#include "konta/FkDict.h"

namespace fkdict {

namespace {
const char* const kKorsaldaZrodlo = "KORSALDAOBDC\\KorsaldaOBDC";
const char* const kKorsaldaTytulOtwarcia = "BŁĄD OTWARCIA SŁOWNIKA KOREKT SALDA";
const char* const kKorsaldaTytul = "BŁĄD SŁOWNIKA KOREKT SALDA";
}  // namespace

KorsaldaOBDC::KorsaldaOBDC() : ds_(std::make_unique<data::ClientDataSet>()) {}

KorsaldaOBDC::~KorsaldaOBDC() = default;

KorsaldaOBDC& KorsaldaOBDC::instance() {
    // The lambda sets this pointer, so the return below relies on the lambda having run to its
    // end.
    KorsaldaOBDC* p = nullptr;
    detail::chron(kKorsaldaTytulOtwarcia, kKorsaldaZrodlo, "KorsaldaOBDC::instance", "KorsaldaOBDC& KorsaldaOBDC::instance(void)", __LINE__,
                  [&] { p = &detail::Jedynak<KorsaldaOBDC>::instance([] { return std::unique_ptr<KorsaldaOBDC>(new KorsaldaOBDC()); }); });
    return *p;
}

void KorsaldaOBDC::zwolnij() { detail::Jedynak<KorsaldaOBDC>::zwolnij(); }

void KorsaldaOBDC::open() {
    detail::chron(kKorsaldaTytulOtwarcia, kKorsaldaZrodlo, "KorsaldaOBDC::open", "void KorsaldaOBDC::open(void)", __LINE__, [&] {
        // A new entry has to fit the declared sizes, 1 for TYP and 30 for NAZWA.
        detail::wypelnij(*ds_, {
        data::FieldDef("TYP", data::FieldType::ftString, 1),
        data::FieldDef("NAZWA", data::FieldType::ftString, 30)}, {
        {core::Variant("P"), core::Variant("Przypis do salda")},
        {core::Variant("O"), core::Variant("Odpis zaległości")},
        {core::Variant("W"), core::Variant("Spłata zaległości")},
        {core::Variant("M"), core::Variant("Umorzenie zaległości")},
        {core::Variant("Z"), core::Variant("Zwrot nadpłaty")},
        {core::Variant("D"), core::Variant("Odsetki od zaległości")}});
    });
}

void KorsaldaOBDC::close() {
    detail::chron(kKorsaldaTytul, kKorsaldaZrodlo, "KorsaldaOBDC::close", "void KorsaldaOBDC::close(void)", __LINE__, [&] { ds_->Close(); });
}

// The dataset belongs to this object, so the reference must not be used after zwolnij.
data::DataSet& KorsaldaOBDC::dataSet() { return *ds_; }

}  // namespace fkdict
