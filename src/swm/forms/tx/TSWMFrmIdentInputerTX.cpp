#include "swm/forms/tx/TSWMFrmIdentInputerTX.h"

#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "swm/forms/tx/TxSearch.h"
#include "swm/tx/TxIntf.h"
#include "ui/Action.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmIdentInputerTX);

namespace swm {

TSWMFrmIdentInputerTX::TSWMFrmIdentInputerTX(ui::Component* owner, bool prawne)
    : TSWMFrmIdentInputer(owner), system_(txSysID(prawne)), kvl_(prawne ? "T" : "N"),
      query_(std::make_unique<mng::QueryDB>())
{
    ui::FormBinder b;
    b.member(aciPelnomocnik, "aciPelnomocnik")
        .handler("aciPodmiotExecute", this, &TSWMFrmIdentInputerTX::aciPodmiotExecute)
        .handler("aciAdresNierExecute", this, &TSWMFrmIdentInputerTX::aciAdresNierExecute)
        .handler("aciPelnomocnikExecute", this, &TSWMFrmIdentInputerTX::aciPelnomocnikExecute);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputerTX, b);
}

TSWMFrmIdentInputerTX::~TSWMFrmIdentInputerTX() = default;

// One aggregate over the current units of the input's kind; with Alt held a step keeps to
// the units of the current unit's taxpayer (none known: no step).
KontoID TSWMFrmIdentInputerTX::krok(const char* agregat, const char* warunek, const KontoID* current)
{
    int podmiot = 0;
    const bool alt = current && isAltStep();
    if (alt)
    {
        query_->setSQL("SELECT ID_PODMIOTU FROM VK_KONTA_W WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W");
        query_->paramByName("ID_SYSTEMU").SetAsInteger(system_.getID());
        query_->paramByName("ID_KONTA_W").SetAsInteger(current->getElementID());
        query_->open();
        if (!query_->isEmpty() && !query_->fieldByName("ID_PODMIOTU").IsNull())
            podmiot = query_->fieldByName("ID_PODMIOTU").AsInteger();
        query_->close();
        if (podmiot <= 0)
            return KontoID(system_);
    }
    std::string sql = std::string("SELECT ") + agregat +
                      "(ID_KONTA_W) AS ID_KONTA_W FROM TX_JED_OPOD WHERE KVL = :KVL AND ARCHIWUM = 'N'" + warunek;
    if (alt)
        sql += " AND ID_PODMIOTU = :ID_PODMIOTU";
    query_->setSQL(sql);
    query_->paramByName("KVL").SetAsString(kvl_);
    if (current)
        query_->paramByName("ID").SetAsInteger(current->getElementID());
    if (alt)
        query_->paramByName("ID_PODMIOTU").SetAsInteger(podmiot);
    query_->open();
    const int id = query_->isEmpty() || query_->fieldByName("ID_KONTA_W").IsNull()
                       ? -1
                       : query_->fieldByName("ID_KONTA_W").AsInteger();
    query_->close();
    return KontoID(system_, id);
}

KontoID TSWMFrmIdentInputerTX::firstKontoID() { return krok("MIN", "", nullptr); }
KontoID TSWMFrmIdentInputerTX::lastKontoID() { return krok("MAX", "", nullptr); }
KontoID TSWMFrmIdentInputerTX::priorKontoID(const KontoID& current)
{
    return krok("MAX", " AND ID_KONTA_W < :ID", &current);
}
KontoID TSWMFrmIdentInputerTX::nextKontoID(const KontoID& current)
{
    return krok("MIN", " AND ID_KONTA_W > :ID", &current);
}

KontoID TSWMFrmIdentInputerTX::findKontoID()
{
    const KontoID typed = getKontoID();
    if (!typed.isDefined())
        return searchWith(new TSWMFrmQueryBuilderPdmTX(nullptr, system_), new TSWMFrmListaKontTX(nullptr, system_),
                          core::Trim(edIdent->Caption()));
    query_->setSQL("SELECT ID_KONTA_W FROM TX_JED_OPOD WHERE KVL = :KVL AND ARCHIWUM = 'N' AND ID_KONTA_W = :ID");
    query_->paramByName("KVL").SetAsString(kvl_);
    query_->paramByName("ID").SetAsInteger(typed.getElementID());
    query_->open();
    const bool jest = !query_->isEmpty();
    query_->close();
    if (jest)
        return typed;
    showNotFound();
    return KontoID(system_);
}

void TSWMFrmIdentInputerTX::aciPodmiotExecute(ui::Component*)
{
    searchAndApply(new TSWMFrmQueryBuilderPdmTX(nullptr, system_), new TSWMFrmListaKontTX(nullptr, system_), "");
}

void TSWMFrmIdentInputerTX::aciAdresNierExecute(ui::Component*)
{
    searchAndApply(new TSWMFrmQueryBuilderAdrTX(nullptr, system_), new TSWMFrmListaKontAdrTX(nullptr, system_), "");
}

void TSWMFrmIdentInputerTX::aciPelnomocnikExecute(ui::Component*)
{
    searchAndApply(new TSWMFrmQueryBuilderPnmTX(nullptr, system_), new TSWMFrmListaKontPnmTX(nullptr, system_), "");
}

}  // namespace swm
