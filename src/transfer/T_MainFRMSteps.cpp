// The three steps of Trandor: persons and entities (with the categories first), the change
// log, and the fee tables with their payers rewritten through the id map.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>
#include <unordered_map>

#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/Podmiot.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Params.h"
#include "data/Query.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TableMan.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"
#include "manager/formatki/TMessageDlg.h"
#include "transfer/SaverNM.h"
#include "transfer/SimilarPdm.h"
#include "transfer/SpouseMap.h"
#include "transfer/T_MainFRM.h"
#include "ui/Application.h"
#include "ui/StatusBar.h"

namespace {

const char* const kDone = "Operacja wykonana pomyślnie";
constexpr const char* kStepKey = "trandor.step";

// Marks the window busy for one step.
class StepGuard {
public:
    explicit StepGuard(bool& busy) : busy_(busy) { busy_ = true; }
    ~StepGuard() { busy_ = false; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

private:
    bool& busy_;
};

}  // namespace

// --- shared pieces -------------------------------------------------------------------------------

void T_MainFRM::showProgress(int maximum) {
    m_PG->SetVisible(true);
    m_PG->SetMax(maximum > 0 ? maximum : 1);
    m_PG->SetPosition(0);
}

void T_MainFRM::stepDone() {
    ++processed_;
    // The bar and the window follow a few dozen times a second, not at every row.
    const auto now = std::chrono::steady_clock::now();
    if (processed_ < total_ && now - shown_ < std::chrono::milliseconds(40)) return;
    shown_ = now;
    m_PG->SetPosition(processed_);
    ui::Application::instance().ProcessMessages();
}

const core::Variant& T_MainFRM::CopyRow::value(const std::string& name) const {
    static const core::Variant none;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (core::AnsiSameText(names[i], name)) return values[i];
    return none;
}

int T_MainFRM::maxKey(mng::TransactionDB& tx, const std::string& table, const std::string& key) {
    auto q = tx.newQuery();
    q->setSQL("SELECT MAX(" + key + ") FROM " + table);
    q->open();
    const int m = q->fieldByName("MAX").AsInteger();
    q->close();
    return m;
}

void T_MainFRM::resetGenerator(const std::string& table, const std::string& key, const std::string& generator) {
    auto tx = target_->createTransaction();
    tx->startTransaction();
    const int value = maxKey(*tx, table, key) + 1;
    // Only ever raised: a generator already past the copied keys stays where it is.
    auto q = tx->newQuery();
    q->setSQL("SELECT GEN_ID(" + generator + ", 0) AS CUR FROM RDB$DATABASE");
    q->open();
    const long long current = q->fieldByName("CUR").AsLargeInt();
    q->close();
    if (current < value) q->execSQL("SET GENERATOR " + generator + " TO " + std::to_string(value));
    tx->commit();
}

int T_MainFRM::copyTable(mng::TransactionDB& tx, const std::string& sourceSql, const std::string& table,
                         const std::string& leftOut, bool progress, const std::function<bool(CopyRow&)>& hook) {
    mng::TableMan man(target_->getConnection());
    man.setTable(table, "", leftOut);
    auto insert = man.newQuery(&tx, mng::TableMan::ukInsert, false, false);
    insert->prepare();
    if (progress) {
        auto count = source_->createQuery();
        count->openSQL("SELECT COUNT(*) AS SUMA FROM (" + sourceSql + ")");
        processed_ = 0;
        total_ = count->fieldByName("SUMA").AsInteger();
        count->close();
        showProgress(total_);
    }
    // The source is read through a cursor, row by row, and every column is bound to the
    // insert's parameter of its name once.
    auto rows = source_->createQuery();
    rows->setSQL(sourceSql);
    rows->prepare();
    auto* cursor = dynamic_cast<data::Query*>(&rows->dataSet());
    if (!cursor) throw std::logic_error("copyTable: the source query has no cursor");
    std::vector<std::string> names;
    for (const data::FieldDef& d : cursor->columnDefs()) names.push_back(d.name);
    std::vector<data::Param*> bound;
    for (const std::string& n : names) bound.push_back(insert->params().FindParam(n));
    data::Params& params = insert->params();
    std::vector<core::Variant> values;
    CopyRow row{names, values, params};
    int copied = 0;
    cursor->openCursor();
    try {
        while (cursor->fetchRow(values)) {
            for (std::size_t i = 0; i < bound.size(); ++i)
                if (bound[i]) bound[i]->SetValue(values[i]);
            if (!hook || hook(row)) {
                insert->execute();
                ++copied;
            }
            if (progress) stepDone();
        }
    } catch (...) {
        cursor->Close();
        throw;
    }
    cursor->Close();
    return copied;
}

// --- step 1: persons and entities -----------------------------------------------------------

bool T_MainFRM::copyCategories() {
    try {
        auto tx = target_->createTransaction();
        mng::TransactionMan<mng::TransactionDB> guard(*tx, 'D');
        // A category the target holds under the same id and name was copied before.
        auto held = tx->newQuery();
        held->setSQL("SELECT NAZWA FROM NM_SLKAT WHERE ID_KATEG = :ID_KATEG");
        auto notCopiedBefore = [&held](CopyRow& row) {
            const core::Variant& nazwa = row.value("NAZWA");
            held->paramByName("ID_KATEG").SetAsInteger(row.value("ID_KATEG").toInt());
            held->open();
            const bool same = !held->isEmpty() && held->fieldByName("NAZWA").AsString() == (nazwa.isNull() ? "" : nazwa.toString());
            held->close();
            return !same;
        };
        copyTable(*tx, "SELECT * FROM NM_SLKAT WHERE NAZWA IS NOT NULL", "NM_SLKAT", "", false, notCopiedBefore);
        guard.commit();
        resetGenerator("NM_SLKAT", "ID_KATEG", "GEN_ID_KATEG");
        return true;
    } catch (const std::exception& e) {
        mng::showWarning("Nie udało się przenieść kategorii osób prawnych (NM_SLKAT): " + std::string(e.what()) +
                             "\nPrzenoszenie osób i podmiotów trwa dalej.",
                         "Uwaga");
        return false;
    }
}

mng::PodmiotID T_MainFRM::currentPair() {
    return mng::PodmiotID(stream_->fieldByName("ID_OSOBY").AsInteger(), stream_->fieldByName("ID_ADRESU").AsInteger());
}

namespace {
long long pairKey(int osoba, int adres) { return (static_cast<long long>(osoba) << 32) ^ static_cast<unsigned>(adres); }
}  // namespace

void T_MainFRM::loadMap(mng::TransactionDB& tx) {
    mapped_.clear();
    mappedPersons_.clear();
    auto q = tx.newQuery();
    q->openSQL("SELECT OLD_ID_OSOBY, OLD_ID_ADRESU, NEW_ID_OSOBY, NEW_ID_ADRESU FROM NM_MAIN_PRZENIES");
    data::Field& oldOsoba = q->fieldByName("OLD_ID_OSOBY");
    data::Field& oldAdres = q->fieldByName("OLD_ID_ADRESU");
    data::Field& newOsoba = q->fieldByName("NEW_ID_OSOBY");
    data::Field& newAdres = q->fieldByName("NEW_ID_ADRESU");
    for (; !q->isEof(); q->next()) {
        mapped_.emplace(pairKey(oldOsoba.AsInteger(), oldAdres.AsInteger()),
                        mng::PodmiotID(newOsoba.AsInteger(), newAdres.AsInteger()));
        mappedPersons_.emplace(oldOsoba.AsInteger(), newOsoba.AsInteger());
    }
    q->close();
}

bool T_MainFRM::isMapped(const mng::PodmiotID& old) {
    return mapped_.count(pairKey(old.getIdOsoby(), old.getIdAdresu())) > 0;
}

OsobaID T_MainFRM::mappedPerson(const OsobaID& old) {
    if (!old.isDefined()) return OsobaID();
    const auto it = mappedPersons_.find(old.getValue());
    return OsobaID(it == mappedPersons_.end() ? -1 : it->second);
}

nms::Podmiot T_MainFRM::loadReference(const mng::PodmiotID& old) {
    const nms::Podmiot loaded = loader_->load(old, false);
    nms::Adres adres = loaded.getAdres();
    adres.setId(AdresID(-1));
    nms::Podmiot ref(loaded.getOsoba(), adres);
    ref.getOsoba().setId(OsobaID(-1));
    return ref;
}

void T_MainFRM::insertMapping(const mng::PodmiotID& old, const mng::PodmiotID& now) {
    mapInsert_->paramByName("OLD_ID_OSOBY").SetAsInteger(old.getIdOsoby());
    mapInsert_->paramByName("OLD_ID_ADRESU").SetAsInteger(old.getIdAdresu());
    mapInsert_->paramByName("NEW_ID_OSOBY").SetAsInteger(now.getIdOsoby());
    mapInsert_->paramByName("NEW_ID_ADRESU").SetAsInteger(now.getIdAdresu());
    if (!stepTx_->isActive()) stepTx_->startTransaction();
    mapInsert_->execute();
    mapped_.emplace(pairKey(old.getIdOsoby(), old.getIdAdresu()), now);
    mappedPersons_.emplace(old.getIdOsoby(), now.getIdOsoby());
    ++uncommitted_;
}

void T_MainFRM::commitStep() {
    if (stepTx_->isActive()) stepTx_->commit();
    uncommitted_ = 0;
}

int T_MainFRM::transferPair(const mng::PodmiotID& old, mng::PodmiotID& now) {
    now = mng::PodmiotID();
    nms::Podmiot ref = loadReference(old);
    if (ref.getRodzajObslugiwany() == 'M') {
        // The couple names its spouses by target ids: an unmapped spouse is moved first.
        int spouseCode = nms::SimilarPdm::srChosen;
        try {
            nms::mapSpouses(
                ref, [this](const OsobaID& id) { return mappedPerson(id); },
                [this, &spouseCode](const nms::OsobaMlz::Malzonek& spouse) {
                    const mng::PodmiotID pair(spouse.getId().getValue(), spouse.getAdres().getId().getValue());
                    mng::PodmiotID moved;
                    spouseCode = transferPair(pair, moved);
                    if (moved.isDefined()) insertMapping(pair, moved);
                    return OsobaID(moved.getIdOsoby());
                });
        } catch (...) {
            if (spouseCode == nms::SimilarPdm::srCancel) return spouseCode;
            throw;
        }
    }
    similar_->find(ref);
    if (similar_->needsDialog()) commitStep();
    const nms::SimilarPdm::SelectResult r = similar_->select();
    switch (r.code) {
        case nms::SimilarPdm::srChosen:
            now = r.podmiot.getPodmiotID();
            break;
        case nms::SimilarPdm::srNone:
        case nms::SimilarPdm::srNoCandidates:
            if (!core::Trim(ref.getNazwa()).empty()) {
                if (!stepTx_->isActive()) stepTx_->startTransaction();
                now = saver_->save(ref);
                ++saved_;
            }
            break;
        default:
            break;
    }
    return r.code;
}

bool T_MainFRM::transferPersons() {
    stream_->first();
    processed_ = 0;
    showProgress(total_);
    if (!stepTx_->isActive()) stepTx_->startTransaction();
    loadMap(*stepTx_);
    while (!stream_->isEof()) {
        const mng::PodmiotID old = currentPair();
        if (!isMapped(old)) {
            mng::PodmiotID now;
            if (transferPair(old, now) == nms::SimilarPdm::srCancel) {
                commitStep();
                return false;
            }
            if (now.isDefined()) insertMapping(currentPair(), now);
            if (uncommitted_ >= batch_) commitStep();
        }
        stream_->next();
        stepDone();
    }
    commitStep();
    return true;
}

void T_MainFRM::Button3Click(ui::Component*) {
    if (!canRunStep()) return;
    ui::BusyGuard busy(kStepKey);
    if (!busy.Acquired()) return;
    StepGuard guard(busy_);
    try {
        copyCategories();
        // One read of the source for the whole step.
        struct SourceRead {
            mng::TransactionDB& tx;
            ~SourceRead() {
                try {
                    if (tx.isActive()) tx.commit();
                } catch (...) {
                }
            }
        } read{*sourceTx_};
        if (!sourceTx_->isActive()) sourceTx_->startTransaction();
        auto count = source_->createQuery();
        count->openSQL("select count(ID_OSOBY) AS SUMA from nm_main m, nm_adres a where a.ID_OSOBY = m.ID_OSOBY");
        total_ = count->fieldByName("SUMA").AsInteger();
        count->close();
        if (transferPersons())
            mng::showInfo(kDone, "Informacja");
        else
            mng::showInfo("Przenoszenie osób i podmiotów przerwano po " + std::to_string(processed_) +
                              " wierszach (Rezygnacja). Ponowne uruchomienie kroku przeniesie pozostałe.",
                          "Informacja");
    } catch (...) {
        try {
            if (stepTx_->isActive()) stepTx_->rollback();
        } catch (...) {
        }
        mng::Manager::getInstance().handleException(true);
    }
}

// --- step 2: the change log -------------------------------------------------------------------

bool T_MainFRM::targetHolds(const std::string& table, const std::string& where) {
    auto q = target_->createQuery();
    q->openSQL("SELECT FIRST 1 1 AS JEST FROM " + table + (where.empty() ? "" : " WHERE " + where));
    const bool rows = !q->isEmpty();
    q->close();
    return rows;
}

void T_MainFRM::Button1Click(ui::Component*) {
    if (!canRunStep()) return;
    ui::BusyGuard busy(kStepKey);
    if (!busy.Acquired()) return;
    StepGuard guard(busy_);
    try {
        if (targetHolds("LZ_LOG", "ID_SYSTEMU = 512")) {
            mng::showWarning("Baza docelowa zawiera już dziennik zdarzeń systemu 512 (LZ_LOG). "
                             "Dziennik nie został przeniesiony ponownie.",
                             "Uwaga");
            return;
        }
        auto tx = target_->createTransaction();
        mng::TransactionMan<mng::TransactionDB> t(*tx, 'D');
        const int copied = copyTable(*tx, "SELECT * FROM LZ_LOG WHERE ID_SYSTEMU = 512", "LZ_LOG", "ID_LOG", true);
        m_PG->SetVisible(false);
        t.commit();
        // A copy of rows ends silently; one of none would look the same, so it says so.
        if (copied == 0)
            mng::showInfo("Baza źródłowa nie zawiera dziennika zdarzeń systemu 512 (LZ_LOG): nie przeniesiono "
                          "żadnego wpisu.",
                          "Informacja");
    } catch (...) {
        mng::Manager::getInstance().handleException(true);
    }
}

// --- step 3: fee kinds, settlements and the fee register --------------------------------------

int T_MainFRM::copyFeeRegister(mng::TransactionDB& tx) {
    loadMap(tx);
    int unmapped = 0;
    int osoba = -2, adres = -2;
    data::Param* osobaParam = nullptr;
    data::Param* adresParam = nullptr;
    copyTable(tx, "SELECT * FROM VM_REJESTR", "VM_REJESTR", "", true, [&](CopyRow& row) {
        if (osoba == -2) {
            for (std::size_t i = 0; i < row.names.size(); ++i) {
                if (core::AnsiSameText(row.names[i], "ID_OSOBY")) osoba = int(i);
                if (core::AnsiSameText(row.names[i], "ID_ADRESU")) adres = int(i);
            }
            osobaParam = row.params.FindParam("ID_OSOBY");
            adresParam = row.params.FindParam("ID_ADRESU");
        }
        const auto id = [&row](int i) {
            return i < 0 || row.values[std::size_t(i)].isNull() ? 0 : row.values[std::size_t(i)].toInt();
        };
        const mng::PodmiotID old(id(osoba), id(adres));
        const auto it = mapped_.find(pairKey(old.getIdOsoby(), old.getIdAdresu()));
        const mng::PodmiotID now = it == mapped_.end() ? mng::PodmiotID() : it->second;
        if (old.isDefined() && !now.isDefined()) ++unmapped;
        if (osobaParam) {
            if (now.isDefined()) osobaParam->SetValue(core::Variant(now.getIdOsoby())); else osobaParam->Clear();
        }
        if (adresParam) {
            if (now.hasAddress()) adresParam->SetValue(core::Variant(now.getIdAdresu())); else adresParam->Clear();
        }
        return true;
    });
    return unmapped;
}

void T_MainFRM::Button2Click(ui::Component*) {
    if (!canRunStep()) return;
    ui::BusyGuard busy(kStepKey);
    if (!busy.Acquired()) return;
    StepGuard guard(busy_);
    try {
        const char* tables[] = {"VM_SLOW", "VM_ROZL", "VM_REJESTR"};
        for (const char* t : tables) {
            if (targetHolds(t, "")) {
                // A run that ended between its commit and its generators leaves them right.
                resetGenerators();
                mng::showWarning(std::string("Tabela ") + t +
                                     " w bazie docelowej zawiera już dane. Opłaty nie zostały przeniesione ponownie.",
                                 "Uwaga");
                return;
            }
        }
        auto tx = target_->createTransaction();
        mng::TransactionMan<mng::TransactionDB> t(*tx, 'D');
        copyTable(*tx, "SELECT * FROM VM_SLOW", "VM_SLOW", "", true);
        m_PG->SetVisible(false);
        copyTable(*tx, "SELECT * FROM VM_ROZL", "VM_ROZL", "", true);
        const int unmapped = copyFeeRegister(*tx);
        t.commit();
        resetGenerators();
        std::string text = kDone;
        if (unmapped > 0)
            text += "\n\nOpłat, których płatnik nie został przeniesiony (zapisane bez osoby): " + std::to_string(unmapped);
        mng::showInfo(text, "Informacja");
    } catch (...) {
        mng::Manager::getInstance().handleException(true);
    }
}

void T_MainFRM::resetGenerators() {
    resetGenerator("VM_SLOW", "ID_OPLATY", "GEN_ID_SLVM");
    resetGenerator("VM_ROZL", "ID_ROZL", "GEN_ID_RZL");
    resetGenerator("VM_REJESTR", "LP", "GEN_ID_VM");
}
