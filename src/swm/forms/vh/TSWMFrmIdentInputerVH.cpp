#include "swm/forms/vh/TSWMFrmIdentInputerVH.h"

#include "core/Convert.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "swm/forms/vh/VhSearch.h"
#include "ui/Action.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmIdentInputerVH);

namespace swm {

TSWMFrmIdentInputerVH::TSWMFrmIdentInputerVH(ui::Component* owner)
    : TSWMFrmIdentInputer(owner), query_(std::make_unique<mng::QueryDB>())
{
    ui::FormBinder b;
    b.member(aciNumerRej, "aciNumerRej")
        .handler("aciPodmiotExecute", this, &TSWMFrmIdentInputerVH::aciPodmiotExecute)
        .handler("aciNumerRejExecute", this, &TSWMFrmIdentInputerVH::aciNumerRejExecute);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputerVH, b);
    setListaKont(new TSWMFrmListaKontVH(nullptr));
}

TSWMFrmIdentInputerVH::~TSWMFrmIdentInputerVH() = default;

KontoID TSWMFrmIdentInputerVH::jedno(const std::string& sql, const KontoID* current)
{
    query_->setSQL(sql);
    if (current)
        query_->paramByName("ID").SetAsInteger(current->getElementID());
    query_->open();
    const int id = query_->isEmpty() || query_->fieldByName("ID_KONTA_W").IsNull()
                       ? -1
                       : query_->fieldByName("ID_KONTA_W").AsInteger();
    query_->close();
    return KontoID(getSysID(), id);
}

KontoID TSWMFrmIdentInputerVH::firstKontoID()
{
    return jedno("SELECT MIN(ID_KONTA_W) AS ID_KONTA_W FROM VK_KONTA_W WHERE ID_SYSTEMU = 24 AND ID_KONTA_W > 0",
                 nullptr);
}

KontoID TSWMFrmIdentInputerVH::lastKontoID()
{
    return jedno("SELECT MAX(ID_KONTA_W) AS ID_KONTA_W FROM VK_KONTA_W WHERE ID_SYSTEMU = 24 AND ID_KONTA_W > 0",
                 nullptr);
}

KontoID TSWMFrmIdentInputerVH::priorKontoID(const KontoID& current)
{
    return jedno("SELECT MAX(ID_KONTA_W) AS ID_KONTA_W FROM VK_KONTA_W WHERE ID_SYSTEMU = 24 AND ID_KONTA_W > 0 "
                 "AND ID_KONTA_W < :ID",
                 &current);
}

KontoID TSWMFrmIdentInputerVH::nextKontoID(const KontoID& current)
{
    return jedno("SELECT MIN(ID_KONTA_W) AS ID_KONTA_W FROM VK_KONTA_W WHERE ID_SYSTEMU = 24 AND ID_KONTA_W > 0 "
                 "AND ID_KONTA_W > :ID",
                 &current);
}

KontoID TSWMFrmIdentInputerVH::findKontoID()
{
    const std::string text = core::Trim(edIdent->Caption());
    const int numer = core::StrToIntDef(text, -1000);
    if (numer == -1000)
        return searchWith(new TSWMFrmQueryBuilderPdmVH(nullptr), text);
    const KontoID k(getSysID(), numer);
    const KontoID found = jedno("SELECT ID_KONTA_W FROM VK_KONTA_W WHERE ID_SYSTEMU = 24 AND ID_KONTA_W = :ID", &k);
    if (!found.isDefined() || numer <= 0)
    {
        showNotFound();
        focusInput();
        return KontoID(getSysID());
    }
    return found;
}

void TSWMFrmIdentInputerVH::aciPodmiotExecute(ui::Component*)
{
    searchAndApply(new TSWMFrmQueryBuilderPdmVH(nullptr), "");
}

void TSWMFrmIdentInputerVH::aciNumerRejExecute(ui::Component*)
{
    searchAndApply(new TSWMFrmQueryBuilderRejVH(nullptr), new TSWMFrmListaKontRejVH(nullptr),
                   core::Trim(edIdent->Caption()));
}

}  // namespace swm
