// The account interfaces over 100 000 accounts of five systems: opening an account as a
// step or a typed id does (limit 50 ms), the ledger's sums of one account (one statement
// per account), and a person's 20 accounts with their sums (limit 200 ms); on the screens,
// the cross-system search with an empty id (first rows within 1 s, all within 3 s; the
// list loads every row at once, so both are the load and the first screen's cells) and
// the cross-system person pane of a person with 20 accounts (limit 200 ms); the identifier
// pane's keypad step and typed id with Enter (limit 50 ms).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <string>

#include "../SwmSysBenchCommon.h"
#include "DbSchema.h"
#include "ManagerLink.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "swm/InterfacesMan.h"
#include "swm/KsgIntf.h"
#include "swm/SumatorKSG.h"
#include "swm/Wymiar.h"
#include "manager/db/QueryDB.h"
#include "swm/Interfaces.h"
#include "swm/forms/IdentInputer.h"
#include "swm/forms/TSWMFrmIdentInputer.h"
#include "swm/forms/TSWMFrmIdentInputerFull.h"
#include "swm/forms/TSWMFrmKontaOsbADM.h"
#include "swm/forms/TSWMFrmListaKontADM.h"
#include "swm/forms/TSWMFrmQueryBuilderADM.h"
#include "data/DataSet.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"
#include "ui/UserInput.h"
#include "data/Params.h"
#include "data/Field.h"
#include "ui/Edit.h"
#include "ui/Application.h"

namespace {

constexpr int kAccounts = 100000;
constexpr int kSystems[] = {8, 33, 39, 18, 22};

struct Bench {
    TestDatabase db;

    Bench() {
        buildSchema(db);
        // 20 000 accounts per system; each with one charge and one payment.
        for (int s : kSystems)
            db.exec("execute block as declare i integer = 1; begin while (i <= " + std::to_string(kAccounts / 5) +
                    ") do begin insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (" +
                    std::to_string(s) +
                    ", :i, 'A', 'Konto ' || :i); insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, "
                    "ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) values (:i * 2, 1, :i, 17, 2026, 'P', 100, 'N', " +
                    std::to_string(s) +
                    "); insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, "
                    "ID_SYSTEMU) values (:i * 2 + 1, 1, :i, 17, 2026, 'W', 40, 'N', " +
                    std::to_string(s) + "); i = i + 1; end end");
        // Person 5 at address 6 owns accounts 1..7 of 8, 1..7 of 33 and 1..6 of 39.
        db.exec("execute block as declare i integer = 1; begin while (i <= 7) do begin "
                "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, :i, 5, 6, 'G'); "
                "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (33, :i, 5, 6, 'I'); "
                "if (i < 7) then insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) "
                "values (39, :i, 5, 6, 'G'); i = i + 1; end end");
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerLink(m, db);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_OpenAccountStep(benchmark::State& state) {
    bench();
    swm::Wymiar w;
    int id = 1;
    for (auto _ : state) {
        w.open(swm::KontoID(mng::SysID(33), id));
        benchmark::DoNotOptimize(w.intf()->readSpecialTrait());
        id = id % (kAccounts / 5) + 1;
    }
}
BENCHMARK(BM_OpenAccountStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_SumsOfOneAccount(benchmark::State& state) {
    bench();
    swm::SumatorKSG s;
    int id = 1;
    long accounts = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.sumuj(swm::KontoID(mng::SysID(8), id)).getSaldoK());
        ++accounts;
        id = id % (kAccounts / 5) + 1;
    }
    state.counters["statements_per_account"] = double(s.queries()) / double(accounts);
}
BENCHMARK(BM_SumsOfOneAccount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(500);

void BM_PersonWith20Accounts(benchmark::State& state) {
    bench();
    std::size_t found = 0;
    for (auto _ : state) {
        swm::SumatorKSG s;
        found = 0;
        for (const auto& f : swm::InterfacesMan::instance()) {
            auto loader = f->createKontaLoader();
            if (!loader) continue;
            // Systems without their tables here (the source systems) are left out.
            swm::Konta konta;
            try {
                konta = loader->load(mng::PodmiotID(5, 6));
            } catch (...) {
                continue;
            }
            for (const swm::Konto& k : konta) {
                benchmark::DoNotOptimize(s.sumuj(k.getKontoID()).getSaldoK());
                ++found;
            }
        }
    }
    state.counters["accounts"] = double(found);
}
BENCHMARK(BM_PersonWith20Accounts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_CrossSystemSearchAll(benchmark::State& state) {
    bench();
    ui::Form form;
    auto* search = new swm::TSWMFrmQueryBuilderADM(&form);
    auto* list = new swm::TSWMFrmListaKontADM(&form);
    long rows = 0;
    long statements = 0;
    for (auto _ : state) {
        const long before = list->sumsQueries();
        list->load(search->buildQuery());
        // The first screen: 25 rows with their computed cells, twice (a repaint).
        for (int pass = 0; pass < 2; ++pass) {
            data::DataSet& ds = list->dataSet();
            ds.First();
            for (int i = 0; i < 25 && !ds.Eof(); ++i, ds.Next())
                for (const char* c : {"ID_SYSTEMU", "SALDO_K", "PRZYPISY_OCZ", "NAZWA"}) {
                    std::string text;
                    list->getCalcText(c, text);
                    benchmark::DoNotOptimize(text);
                }
        }
        rows = list->dataSet().RecordCount();
        statements = list->sumsQueries() - before;
        list->close();
    }
    state.counters["rows"] = double(rows);
    state.counters["sums_statements_first_screen"] = double(statements);
}
BENCHMARK(BM_CrossSystemSearchAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CrossSystemPersonPane(benchmark::State& state) {
    bench();
    ui::Form form;
    auto* pane = new swm::TSWMFrmKontaOsbADM(&form);
    for (auto _ : state) pane->load(5, 6);
    state.counters["accounts"] = double(pane->dataSet().RecordCount());
}
BENCHMARK(BM_CrossSystemPersonPane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// System 8's identifier input where no system has registered one: each step and each typed
// id one statement over VK_KONTA_W, as a system's input runs them.
class PaneBenchInput : public swm::TSWMFrmIdentInputer {
public:
    swm::KontoID firstKontoID() override { return one("select min(ID_KONTA_W) from VK_KONTA_W where ID_SYSTEMU = 8 and ID_KONTA_W > 0", 0); }
    swm::KontoID lastKontoID() override { return one("select max(ID_KONTA_W) from VK_KONTA_W where ID_SYSTEMU = 8 and ID_KONTA_W > 0", 0); }
    swm::KontoID priorKontoID(const swm::KontoID& c) override
    {
        return one("select max(ID_KONTA_W) from VK_KONTA_W where ID_SYSTEMU = 8 and ID_KONTA_W > 0 and ID_KONTA_W < :ID",
                   c.getElementID());
    }
    swm::KontoID nextKontoID(const swm::KontoID& c) override
    {
        return one("select min(ID_KONTA_W) from VK_KONTA_W where ID_SYSTEMU = 8 and ID_KONTA_W > :ID", c.getElementID());
    }
    swm::KontoID findKontoID() override
    {
        return one("select ID_KONTA_W from VK_KONTA_W where ID_SYSTEMU = 8 and ID_KONTA_W = :ID", getKontoID().getElementID());
    }
    mng::SysID getSysID() const override { return mng::SysID(8); }

private:
    swm::KontoID one(const std::string& sql, int id)
    {
        q_.setSQL(sql);
        if (sql.find(":ID") != std::string::npos)
            q_.paramByName("ID").SetAsInteger(id);
        q_.open();
        const int v = q_.isEmpty() ? 0 : q_.dataSet().Fields(0).AsInteger();
        q_.close();
        return swm::KontoID(mng::SysID(8), v);
    }
    mng::QueryDB q_;
};

swm::TSWMFrmIdentInputer* makePaneBenchInput(mng::SysID) { return new PaneBenchInput(); }

struct PaneChosen : swm::IdentInputer::Observer {
    explicit PaneChosen(int* n) : n_(n) {}
    void kontoSelected(const swm::KontoID&) override { ++*n_; }
    void inputAttached(mng::SysID) override {}
    void inputDetached(mng::SysID) override {}
    bool translateKey(char32_t&, std::string&, mng::SysID&) override { return false; }
    bool canLeave() override { return true; }
    int* n_;
};

// The pane on system 8 with its input's edit focused; the system's own input when one is
// registered.
struct Pane {
    ui::Form form;
    std::unique_ptr<swm::IdentInputer> inputer;
    int chosen = 0;
    Pane()
    {
        bench();
        if (!swm::hasIdentInputerMaker(mng::SysID(8)))
            swm::setIdentInputerMaker(mng::SysID(8), &makePaneBenchInput);
        inputer = std::make_unique<swm::IdentInputer>(&form, 0, 0);
        inputer->addObserver(new PaneChosen(&chosen));
        form.SetClientSize(400, 140);
        form.Show();
        inputer->setSystem(mng::SysID(8), false);
        inputer->setFocus();
    }
    ui::Edit& edit() { return *inputer->frame()->input()->identEdit(); }
};

void BM_PaneKeypadStep(benchmark::State& state) {
    Pane pane;
    pane.edit().SetCaption("10000");
    for (auto _ : state) ui::SendKey(pane.edit(), ui::VK_ADD);
    state.counters["id_after"] = double(pane.inputer->getKontoID().getElementID());
}
BENCHMARK(BM_PaneKeypadStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_PaneTypedIdEnter(benchmark::State& state) {
    Pane pane;
    int id = 1;
    for (auto _ : state) {
        pane.edit().SetCaption(std::to_string(id));
        ui::SendKey(pane.edit(), ui::VK_RETURN);
        id = id % 19000 + 137;
    }
    state.counters["chosen"] = double(pane.chosen);
}
BENCHMARK(BM_PaneTypedIdEnter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
int main(int argc, char** argv) { return swmbench::main(argc, argv); }
