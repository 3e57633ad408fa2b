#pragma once
// Trandor's window: the start-up that connects the source (link 0) and the target (link 1)
// of application 512 in "test.xml", registers the system in the target and runs its update
// script; the three steps that move the persons, the change log and the fee tables.
#include <memory>
#include <string>

#include "data/DataSource.h"
#include "manager/user/PodmiotID.h"
#include "ui/Form.h"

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

private:
    bool startUp();
    // Refuses a step before a complete start-up or while another step runs.
    bool canRunStep();

    int processed_ = 0;
    int total_ = 0;
    std::unique_ptr<mng::ConnectionMan> source_;
    mng::ConnectionMan* target_ = nullptr;
    std::unique_ptr<mng::StreamDB> stream_;
    std::unique_ptr<mng::QueryDB> mapInsert_;
    std::unique_ptr<mng::QueryDB> mapLookup_;
    std::unique_ptr<nms::SimilarPdm> similar_;
    bool started_ = false;
    bool busy_ = false;
};
