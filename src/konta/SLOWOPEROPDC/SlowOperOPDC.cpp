/*
 * Builds an in-memory list of operators for choosing one, headed by an entry with code 0 that
 * stands for all of them. A shared object owns the data set; open() collects the rows from the
 * database connection and fills the set in one call, and dataSet() hands out that same set.
 */
#include "konta/SLOWOPEROPDC/SlowOperOPDC.h"

#include "data/ClientDataSet.h"
#include "konta/FkDict.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/UserReader.h"

namespace fkdict {

namespace {
const char* const kSlowOperZrodlo = "SLOWOPEROPDC\\SlowOperOPDC";
const char* const kSlowOperTytulOtwarcia = "BŁĄD OTWARCIA LISTY OPERATORÓW";
const char* const kSlowOperTytul = "BŁĄD SŁOWNIKA LISTY OPERATORÓW";
}  // namespace

// Creates an empty data set; its columns arrive with the rows in open().
SlowOperOPDC::SlowOperOPDC() : ds_(std::make_unique<data::ClientDataSet>()) {}

SlowOperOPDC::~SlowOperOPDC() = default;

SlowOperOPDC& SlowOperOPDC::instance() {
    // Assigned inside the lambda and dereferenced after it, since the lambda itself returns
    // nothing.
    SlowOperOPDC* p = nullptr;
    detail::chron(kSlowOperTytulOtwarcia, kSlowOperZrodlo, "SlowOperOPDC::instance", "SlowOperOPDC& SlowOperOPDC::instance(void)",
                  __LINE__, [&] { p = &detail::Jedynak<SlowOperOPDC>::instance([] { return std::unique_ptr<SlowOperOPDC>(new SlowOperOPDC()); }); });
    return *p;
}

// The rows go with the object, so a later instance() has to be opened again.
void SlowOperOPDC::zwolnij() { detail::Jedynak<SlowOperOPDC>::zwolnij(); }

void SlowOperOPDC::open() {
    detail::chron(kSlowOperTytulOtwarcia, kSlowOperZrodlo, "SlowOperOPDC::open", "void SlowOperOPDC::open(void)", __LINE__, [&] {
        using data::FieldType;
        // The operators' password texts are not copied: HASLO stays null. NAZWA_ZEWN is as wide
        // as in OP_OPER, so the first row's 51 characters and no external name are cut.
        std::vector<std::vector<core::Variant>> wiersze{
            {core::Variant(0), core::Variant("Wszyscy operatorzy"), core::Variant(), core::Variant(),
             core::Variant("Kod operatora 0 oznacza wybór wszystkich operatorów"), core::Variant("A")}};
        // Without a connection the list still opens, holding just the entry for code 0.
        mng::ConnectionDB* polaczenie = mng::ManagerDB::instance().getConnection();
        if (polaczenie)
            for (const mng::User& u : mng::readUsers(*polaczenie, false, false))
                wiersze.push_back({core::Variant(u.getID()), core::Variant(u.getName()), core::Variant(),
                                   core::Variant(u.getDescription()), core::Variant(u.getExternalName()),
                                   core::Variant("A")});
        // Values are matched to columns by position, so the order here must stay that of the rows
        // above: code, name, password, description, external name, status. A new column needs a
        // value in both the fixed row and the operator rows.
        detail::wypelnij(*ds_,
                         {data::FieldDef("KOD_OPER", FieldType::ftInteger), data::FieldDef("NAZWA", FieldType::ftString, 20),
                          data::FieldDef("HASLO", FieldType::ftString, 30), data::FieldDef("OPIS", FieldType::ftString, 100),
                          data::FieldDef("NAZWA_ZEWN", FieldType::ftString, 60),
                          data::FieldDef("STATUS", FieldType::ftString, 1)},
                         wiersze);
    });
}

// Closes the data set but keeps the object, so references from instance() and dataSet() stay
// valid.
void SlowOperOPDC::close() {
    detail::chron(kSlowOperTytul, kSlowOperZrodlo, "SlowOperOPDC::close", "void SlowOperOPDC::close(void)", __LINE__,
                  [&] { ds_->Close(); });
}

// The same object before and after open(), so a screen may hold on to the reference.
data::DataSet& SlowOperOPDC::dataSet() { return *ds_; }

}  // namespace fkdict
