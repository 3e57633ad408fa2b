#pragma once
// Events of the account service's link stream: its changes are written into OB_KONTA_W
// whatever the stream's query reads.
#include "manager/db/StreamDB.h"

namespace konta {

class OB_W2KBiz : public mng::StreamDB::EventsDefault {
public:
    // Installs itself on the stream, which owns it from then on.
    explicit OB_W2KBiz(mng::StreamDB* stream);
    void beforeUpdateRecord(mng::StreamDB&, data::DataSet*, data::DataSet&, data::UpdateKind, bool&) override {}
    void getTableName(mng::StreamDB&, data::DataSet*, std::string& tableName) override { tableName = "OB_KONTA_W "; }
};

}  // namespace konta
