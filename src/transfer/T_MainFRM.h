#pragma once
// Trandor's window: the start-up that connects the source (link 0) and the target (link 1)
// of application 512 in "test.xml", registers the system in the target and runs its update
// script; the three steps that move the persons, the change log and the fee tables.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/DataSource.h"
#include "manager/user/PodmiotID.h"
#include "ui/Form.h"

class OsobaID;
namespace core {
class Variant;
}  // namespace core
namespace data {
class DataSet;
class Params;
}  // namespace data
namespace mng {
class ConnectionMan;
class QueryDB;
class StreamDB;
class TransactionDB;
}  // namespace mng
namespace ui {
class Button;
class DBGrid;
class ProgressBar;
}  // namespace ui

namespace nms {
class LoaderNM;
class Podmiot;
class SaverNM;
class SimilarPdm;
}  // namespace nms

class T_MainFRM : public ui::Form {
public:
    explicit T_MainFRM(ui::Component* owner);
    ~T_MainFRM() override;

    static constexpr int kSystemId = 512;
    // The configuration and the script, looked up in the current folder.
    static constexpr const char* kConfigFile = "test.xml";
    static constexpr const char* kScriptFile = "100520.spt";
    // Parameter of application 512: the least percent at which a single candidate is taken
    // without asking.
    static constexpr const char* kThresholdParam = "progPodobienstwa";

    // The start-up done in full: the steps may run.
    bool isStarted() const { return started_; }
    bool isBusy() const { return busy_; }
    mng::ConnectionMan* sourceConnection() const { return source_.get(); }
    mng::ConnectionMan* targetConnection() const { return target_; }
    mng::StreamDB* sourceStream() const { return stream_.get(); }
    nms::SimilarPdm* similar() const { return similar_.get(); }

    void registerSystem();
    bool runUpdateScript();

    ui::DBGrid* DBGrid1 = nullptr;
    ui::Button* Button1 = nullptr;
    ui::Button* Button2 = nullptr;
    ui::Button* Button3 = nullptr;
    ui::Button* Button4 = nullptr;
    ui::ProgressBar* m_PG = nullptr;
    data::DataSource m_DS{"m_DS"};

    void FormShow(ui::Component*);
    void Button1Click(ui::Component*);
    void Button2Click(ui::Component*);
    void Button3Click(ui::Component*);
    void Button4Click(ui::Component*);

    // New entities with their map rows committed together by step 1.
    static constexpr int kBatch = 1000;
    void setCommitBatch(int rows) { batch_ = rows > 0 ? rows : 1; }

    mng::PodmiotID currentPair();
    bool isMapped(const mng::PodmiotID& old);
    void insertMapping(const mng::PodmiotID& old, const mng::PodmiotID& now);

private:
    bool startUp();
    // Refuses a step before a complete start-up or while another step runs.
    bool canRunStep();
    void showProgress(int maximum);
    void stepDone();
    static int maxKey(mng::TransactionDB& tx, const std::string& table, const std::string& key);
    void resetGenerator(const std::string& table, const std::string& key, const std::string& generator);
    void resetGenerators();
    // A source row being copied: its values by column and the insert's parameters, already
    // set by column name; a hook may change them.
    struct CopyRow {
        const std::vector<std::string>& names;
        std::vector<core::Variant>& values;
        data::Params& params;
        const core::Variant& value(const std::string& name) const;  // null when absent
    };
    // Copies the source rows into the target table by column name in the transaction; a
    // hook returning false leaves its row out. The number of rows written.
    int copyTable(mng::TransactionDB& tx, const std::string& sourceSql, const std::string& table,
                  const std::string& leftOut, bool progress, const std::function<bool(CopyRow&)>& hook = {});
    bool copyCategories();
    OsobaID mappedPerson(const OsobaID& old);
    nms::Podmiot loadReference(const mng::PodmiotID& old);
    void commitStep();
    // Reads the whole id map in the transaction.
    void loadMap(mng::TransactionDB& tx);
    // Moves one source pair (its spouses first); the selection code, the target pair in now.
    int transferPair(const mng::PodmiotID& old, mng::PodmiotID& now);
    // False when the operator gave up ("Rezygnacja").
    bool transferPersons();
    bool targetHolds(const std::string& table, const std::string& where);
    int copyFeeRegister(mng::TransactionDB& tx);

    int processed_ = 0;
    std::chrono::steady_clock::time_point shown_;
    int total_ = 0;
    std::unique_ptr<mng::ConnectionMan> source_;
    mng::ConnectionMan* target_ = nullptr;
    std::unique_ptr<mng::StreamDB> stream_;
    std::unique_ptr<mng::QueryDB> mapInsert_;
    // The id map, read when step 1 starts (kept with every row it adds) and for the fees.
    std::unordered_map<long long, mng::PodmiotID> mapped_;
    std::unordered_map<int, int> mappedPersons_;
    std::unique_ptr<nms::SimilarPdm> similar_;
    std::unique_ptr<nms::LoaderNM> loader_;
    // Step 1 writes and searches in this transaction: a new entity and its map row commit
    // together, in batches and before every selection dialog.
    std::unique_ptr<mng::TransactionDB> stepTx_;
    std::unique_ptr<nms::SaverNM> saver_;
    // Step 1 reads the source in one transaction.
    std::unique_ptr<mng::TransactionDB> sourceTx_;
    int batch_ = kBatch;
    int uncommitted_ = 0;
    int saved_ = 0;
    bool started_ = false;
    bool busy_ = false;
};
