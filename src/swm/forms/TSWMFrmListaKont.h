#pragma once
// The accounts found by a search: the lower pane of the account selection dialog. Runs the
// search frame's query, shows each account with the ledger's closing balance (green above
// 0, red below) and pending charges, and tells which account the operator picked.
// Controls: TSWMFrmListaKont.form.
#include <map>
#include <memory>
#include <utility>
#include <string>

#include "data/DataSource.h"
#include "swm/Konto.h"
#include "swm/SumatorKSG.h"
#include "ui/DBGrid.h"
#include "ui/Frame.h"

namespace mng {
class Query;
class StreamDB;
}  // namespace mng

namespace swm {

class FrameListaKontEvent {
public:
    virtual ~FrameListaKontEvent() = default;
    virtual void kontoChosen(const KontoID& konto) = 0;
};

class TSWMFrmListaKont : public ui::Frame {
public:
    explicit TSWMFrmListaKont(ui::Component* owner);
    ~TSWMFrmListaKont() override;

    // The text of a computed cell; false for a column that is not computed.
    virtual bool getCalcText(const std::string& column, std::string& text);
    virtual void afterOpen() {}
    // The account of the current row; undefined when there is none.
    virtual KontoID getKontoID();
    virtual mng::SysID getSysID() const = 0;

    // Runs a search; true when the list is open afterwards. Errors are reported here.
    bool load(const mng::Query& query);
    void close();
    bool isActive() const;
    bool isEmpty() const;
    bool hasSingleRow();
    data::DataSet& dataSet();
    data::DataSource& dataSource() { return dsKonta; }
    void setEventHandler(FrameListaKontEvent* handler, bool owns);
    void setFocus();
    void setMoneyFormat(const std::string& fields, const std::string& format);
    SumyKonta currentSums();
    std::string nazwaZAdresem();
    std::string adresText(const std::string& ulica, const std::string& dom, const std::string& lokal);
    std::string adresText(const std::string& miasto, const std::string& ulica, const std::string& dom,
                          const std::string& lokal, const std::string& kod, const std::string& poczta,
                          const std::string& typUlicy);
    void drawCellText(const ui::Rect& rect, const std::string& text, int dataCol, ui::GridDrawState state,
                      ui::Column& column);

    void dbgKontaDrawColumnCell(ui::Component* sender, const ui::Rect& rect, int dataCol, ui::Column& column,
                                ui::GridDrawState state);
    void dbgKontaDblClick(ui::Component* sender);
    void dbgKontaKeyPress(ui::Component* sender, char32_t& key);

    // The search trace: off unless VELMORA_SWM_QUERY_TRACE is set; the query's text and its
    // parameter names (never their values) go to the user's log folder.
    static std::string queryTracePath();
    // Sums reads so far (for the benchmark and tests).
    long sumsQueries() const { return sumator_.queries(); }
    // Lets the next sums failure of the process be reported again (tests).
    static void resetSumsErrorShown();

protected:
    ui::DBGrid* dbgKonta = nullptr;
    data::DataSource dsKonta;

private:
    void writeQueryTrace(const mng::Query& query) const;

    std::unique_ptr<mng::StreamDB> stream_;
    FrameListaKontEvent* handler_ = nullptr;
    bool ownsHandler_ = true;
    SumatorKSG sumator_;
    // The sums of every account read since the last load.
    std::map<std::pair<int, int>, SumyKonta> sums_;
};

}  // namespace swm
