#pragma once
// Editable, cached view of one SELECT: rows are fetched into a client dataset, edited,
// appended and deleted in memory, and written back to the table in one transaction by
// applyUpdates. Every failure of an operation becomes VKEStreamDB with the stream's SQL.
#include <memory>
#include <string>

#include "core/Variant.h"
#include "data/DataSetState.h"

namespace core {
class EDatabaseError;
class Exception;
}  // namespace core

namespace data {
class ClientDataSet;
class DataSet;
class DataSetProvider;
class DataSource;
class EUpdateError;
class RowStore;
class Field;
class Param;
enum class ReconcileAction;
enum class ResolverResponse;
}  // namespace data

namespace mng {

class Query;
class QueryDB;
class TransactionDB;

class StreamDB {
public:
    // Receives every event of the client dataset and of the provider.
    class Events {
    public:
        virtual ~Events() = default;
        virtual bool wantsFilterRecord(StreamDB&) = 0;
        virtual bool wantsCalcFields(StreamDB&) = 0;
        virtual void beforeOpen(StreamDB&) = 0;
        virtual void afterOpen(StreamDB&) = 0;
        virtual void beforeClose(StreamDB&) = 0;
        virtual void afterClose(StreamDB&) = 0;
        virtual void beforeScroll(StreamDB&) = 0;
        virtual void afterRefresh(StreamDB&) = 0;
        virtual void beforeRefresh(StreamDB&) = 0;
        virtual void afterScroll(StreamDB&) = 0;
        virtual void beforeInsert(StreamDB&) = 0;
        virtual void afterInsert(StreamDB&) = 0;
        virtual void beforeEdit(StreamDB&) = 0;
        virtual void afterEdit(StreamDB&) = 0;
        virtual void beforeDelete(StreamDB&) = 0;
        virtual void afterDelete(StreamDB&) = 0;
        virtual void beforePost(StreamDB&) = 0;
        virtual void afterPost(StreamDB&) = 0;
        virtual void beforeCancel(StreamDB&) = 0;
        virtual void afterCancel(StreamDB&) = 0;
        virtual void calcFields(StreamDB&) = 0;
        virtual void editError(StreamDB&, core::EDatabaseError& error, data::DataAction& action) = 0;
        virtual void deleteError(StreamDB&, core::EDatabaseError& error, data::DataAction& action) = 0;
        virtual void postError(StreamDB&, core::EDatabaseError& error, data::DataAction& action) = 0;
        virtual void filterRecord(StreamDB&, bool& accept) = 0;
        virtual void newRecord(StreamDB&) = 0;
        virtual void reconcileError(StreamDB&, data::ClientDataSet& dataSet, data::EUpdateError& error,
                                    data::UpdateKind kind, data::ReconcileAction& action) = 0;
        virtual void beforeUpdateRecord(StreamDB&, data::DataSet* source, data::DataSet& delta,
                                        data::UpdateKind kind, bool& applied) = 0;
        virtual void afterUpdateRecord(StreamDB&, data::DataSet* source, data::DataSet& delta,
                                       data::UpdateKind kind) = 0;
        virtual void getTableName(StreamDB&, data::DataSet* dataSet, std::string& tableName) = 0;
        virtual void updateData(StreamDB&, data::DataSet& delta) = 0;
        // True when the handler took care of the error.
        virtual bool updateError(StreamDB&, data::DataSet& delta, data::EUpdateError& error,
                                 data::UpdateKind kind, data::ResolverResponse& response) = 0;
    };

    class EventsDefault : public Events {
    public:
        bool wantsFilterRecord(StreamDB&) override { return false; }
        bool wantsCalcFields(StreamDB&) override { return false; }
        void beforeOpen(StreamDB&) override {}
        void afterOpen(StreamDB&) override {}
        void beforeClose(StreamDB&) override {}
        void afterClose(StreamDB&) override {}
        void beforeScroll(StreamDB&) override {}
        void afterRefresh(StreamDB&) override {}
        void beforeRefresh(StreamDB&) override {}
        void afterScroll(StreamDB&) override {}
        void beforeInsert(StreamDB&) override {}
        void afterInsert(StreamDB&) override {}
        void beforeEdit(StreamDB&) override {}
        void afterEdit(StreamDB&) override {}
        void beforeDelete(StreamDB&) override {}
        void afterDelete(StreamDB&) override {}
        void beforePost(StreamDB&) override {}
        void afterPost(StreamDB&) override {}
        void beforeCancel(StreamDB&) override {}
        void afterCancel(StreamDB&) override {}
        void calcFields(StreamDB&) override {}
        void editError(StreamDB&, core::EDatabaseError&, data::DataAction&) override {}
        void deleteError(StreamDB&, core::EDatabaseError&, data::DataAction&) override {}
        void postError(StreamDB&, core::EDatabaseError&, data::DataAction&) override {}
        void filterRecord(StreamDB&, bool&) override {}
        void newRecord(StreamDB&) override {}
        void reconcileError(StreamDB&, data::ClientDataSet&, data::EUpdateError&, data::UpdateKind,
                            data::ReconcileAction&) override {}
        void beforeUpdateRecord(StreamDB&, data::DataSet*, data::DataSet&, data::UpdateKind, bool&) override {}
        void afterUpdateRecord(StreamDB&, data::DataSet*, data::DataSet&, data::UpdateKind) override {}
        void getTableName(StreamDB&, data::DataSet*, std::string&) override {}
        void updateData(StreamDB&, data::DataSet&) override {}
        bool updateError(StreamDB&, data::DataSet&, data::EUpdateError&, data::UpdateKind,
                         data::ResolverResponse&) override {
            return false;
        }
    };

    // A new query of the application connection.
    StreamDB();
    // A query in the caller's transaction.
    explicit StreamDB(TransactionDB& transaction);
    // Takes over a query implementation (null: a new query of the application connection).
    explicit StreamDB(std::unique_ptr<QueryDB> query);
    ~StreamDB();
    StreamDB(const StreamDB&) = delete;
    StreamDB& operator=(const StreamDB&) = delete;

    bool isActive() const;
    bool isEmpty() const;
    bool isBof() const;
    bool isEof() const;
    bool isEditing() const;
    bool isModified() const;

    void setEventsHandler(Events* events, bool owns);
    void setSQL(const std::string& sqlText, bool prepare = false);
    void setQuery(const Query& query, bool prepare = false);
    void open(int packetSize = -1);
    void openSQL(const std::string& sqlText, int packetSize = -1);
    // Opens on rows read before (a copy made by the caller) in place of running the query.
    void openRows(std::shared_ptr<data::RowStore> rows);
    void openQuery(const Query& query, int packetSize = -1, bool countCheck = false);
    void close();
    void edit();
    void append();
    void insert();
    void erase();
    void post();
    void cancel();
    void applyUpdates();
    // Writes the cached changes in the query's transaction, which the caller has started
    // and ends, and keeps them cached: mergeChanges after the caller's commit; after its
    // rollback they are still there to be written again.
    void applyUpdatesKept();
    void mergeChanges();
    void cancelUpdates();
    void refresh();
    data::Field& fieldByName(const std::string& name);
    data::Field* findField(const std::string& name);
    data::Param& paramByName(const std::string& name);
    bool locate(const std::string& keyFields, const core::Variant& values, unsigned options = 0);
    void first();
    void last();
    void prior();
    void next();
    std::string filterText() const;
    void setFiltered(bool filtered);
    void setFilter(const std::string& filter, bool activate);
    void setIndexFieldNames(const std::string& names);
    void attachDataSource(data::DataSource& source);
    data::ClientDataSet& dataSet();
    QueryDB& query() { return *query_; }

    // Key fields (";"-separated) marked for the provider when the query opens.
    void setKeyFields(const std::string& keyFields) { keyFields_ = keyFields; }
    const std::string& getKeyFields() const { return keyFields_; }
    // The latest update error of the last applyUpdates that no handler took.
    const core::Exception* recordedError() const { return recordedError_.get(); }

private:
    void construct();
    void hookEvents();
    void hookOptional();
    void unhookEvents();
    void markKeyFields();
    void apply(bool merge);
    [[noreturn]] void fail(const std::string& title, const char* function, int line);
    [[noreturn]] void failWith(const std::string& title, const char* function, int line, const std::exception& cause);

    std::unique_ptr<data::DataSetProvider> provider_;
    std::unique_ptr<data::ClientDataSet> client_;
    std::unique_ptr<QueryDB> query_;
    Events* events_ = nullptr;
    bool ownsEvents_ = false;
    bool alwaysCommitOnClose_ = false;
    bool commitOnClose_ = false;
    std::unique_ptr<core::Exception> recordedError_;
    bool changed_ = false;
    std::string keyFields_;
};

}  // namespace mng
