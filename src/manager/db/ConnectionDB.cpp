/*
 * Creates connections by library kind and queries on top of them. ConnectionDB::create asks the
 * single ConnectionFactories registry, which finds the factory for the kind and lets it build the
 * connection; the createQueryFor overloads then fill whatever query object that connection's
 * newQuery returns.
 */
#include "manager/db/ConnectionDB.h"

#include "manager/db/DbErrors.h"
#include "manager/db/ParamList.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"

namespace mng {

std::unique_ptr<ConnectionDB> ConnectionDB::create(int libType) {
    return ConnectionFactories::instance().createConnection(libType);
}

std::unique_ptr<QueryDB> ConnectionDB::createQueryFor(const std::string& sqlText,
                                                      data::DataSource* dataSource) {
    auto q = newQuery();
    q->setSQL(sqlText, dataSource);
    return q;
}

// Unlike the text overload, this one attaches no data source.
std::unique_ptr<QueryDB> ConnectionDB::createQueryFor(const Query& query) {
    auto q = newQuery();
    q->setQuery(query, nullptr);
    return q;
}

void ConnectionDB::setListParam(ParamList& list, const std::string& name, const std::string& value) {
    list.setValue(name, value);
}

ConnectionFactories::ConnectionFactories() = default;

ConnectionFactories& ConnectionFactories::instance() {
    // The registry is filled on first use, so the libraries need no static registrars
    // (which a static library would drop).
    static ConnectionFactories* registry = [] {
        // The registration functions must use the registry they are given. Calling instance() from
        // them would re-enter this initialization, which is undefined behaviour.
        static ConnectionFactories r;
        registerConnectionDBX(r);
        registerConnectionIBX(r);
        return &r;
    }();
    return *registry;
}

void ConnectionFactories::registerFactory(int libType, std::unique_ptr<ConnectionFactory> factory) {
    if (!factory) return;
    auto it = factories_.find(libType);
    if (it != factories_.end()) return;  // the first registration wins; `factory` dies here
    factories_.emplace(libType, std::move(factory));
}

// The registry keeps ownership; null means that the kind has no factory.
ConnectionFactory* ConnectionFactories::factory(int libType) {
    auto it = factories_.find(libType);
    return it == factories_.end() ? nullptr : it->second.get();
}

// Turns a missing factory into an exception, so callers need not test for an unknown kind
// themselves.
std::unique_ptr<ConnectionDB> ConnectionFactories::createConnection(int libType) {
    ConnectionFactory* f = factory(libType);
    if (!f)
        throw VKEConnectionType(libType, "source\\db\\connection_db_factory",
                                "ConnectionFactories::createConnection", 96);
    return f->create();
}

}  // namespace mng
