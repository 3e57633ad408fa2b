#pragma once
// The query dataset of one data-access library: the driver's query with the library it
// belongs to, so that a connection binds only its own library's datasets.
#include <string>

#include "data/Query.h"

namespace mng {

class LibQuery : public data::Query {
public:
    LibQuery(int libType, std::string name) : data::Query(std::move(name)), libType_(libType) {}
    int libType() const { return libType_; }
    void setDatabase(sql::Database& db) { SetDatabase(&db); }

private:
    int libType_;
};

}  // namespace mng
