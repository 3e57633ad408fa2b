#pragma once
// The register's search SQL built from a search entity: the FROM clause joining the kind's
// table, the main table and the addresses, and one predicate per filled criterion. Values
// are upper-cased and compared with upper-case columns; "%" or "_" in a value makes a LIKE,
// and with forced wildcards a trailing "%" is added. Every value travels as a parameter of
// the Query, so no typed text (personal data included) is part of the SQL text.
#include <string>
#include <vector>

#include "core/Variant.h"

namespace mng {
class Predicate;
class Query;
}  // namespace mng

namespace nms {

class Adres;
class Osoba;
class Podmiot;

namespace QueriesMan {

extern const char* const kAliasGlw;
extern const char* const kAliasFiz;
extern const char* const kAliasPrw;
extern const char* const kAliasMlz;
extern const char* const kAliasAdr;

// Values of the parameters that predicates refer to, bound once the predicates are in the query.
struct Bindings {
    std::vector<std::pair<std::string, core::Variant>> values;
    std::string add(const std::string& base, const core::Variant& value);
    void bind(mng::Query& query) const;
};

// With sortKind 1 (by name) a natural person's surname drives the search: the persons whose
// main name starts with its letters come from a procedure in name order, and the query's
// source order is set, so that the caller's ORDER BY on the name is not sent to the server.
bool addPodmiotConditions(mng::Query& query, const Podmiot& podmiot, bool withAddressColumns, int sortKind = 0);
// Such a search whose count is at most kFewRows goes back to the plain joins and the server
// sorts its rows: they are few, while the procedure would walk every name with the surname's
// letters to find them (a surname with a PESEL or a NIP).
constexpr int kFewRows = 1000;
void fitToCount(mng::Query& query, int count);
bool addMainQuery(mng::Query& query, const Osoba& osoba, bool skipName, bool qualified);
bool addFizQuery(mng::Query& query, const Osoba& osoba, bool qualified);
bool addPrwQuery(mng::Query& query, const Osoba& osoba, bool qualified);
bool addMlzQuery(mng::Query& query, const Osoba& osoba, bool qualified);
// Reduced edition: all columns of one person (with the address join when asked).
void addIdQuery(mng::Query& query, int idOsoby, bool withAddressColumns);

void nipQuery(mng::Query& query, const std::string& nip, char rodzaj);
void peselQuery(mng::Query& query, const std::string& pesel);
void regonQuery(mng::Query& query, const std::string& regon, char rodzaj);

// One predicate comparing the (upper-cased) value with the column: LIKE when the value
// holds "%" or "_", "=" otherwise.
mng::Predicate* makeCondition(Bindings& b, const std::string& alias, const std::string& column,
                              const std::string& value, bool qualified, bool upperColumn);
// The value with a trailing "%" when wildcards are forced, the value is not empty, does not
// end in a wildcard and its length is not one of the exact lengths (-1 matches none).
std::string addWildcard(const std::string& value, int exactLength, int exactLength2 = -1);
// The NIP matched in its three forms, as one parenthesised OR group.
mng::Predicate* nipCondition(Bindings& b, const std::string& nip, bool qualified, const std::string& alias);
// The address conditions (one chain) or null.
mng::Predicate* adresConditions(Bindings& b, const Adres& adres, bool qualified);

}  // namespace QueriesMan
}  // namespace nms
