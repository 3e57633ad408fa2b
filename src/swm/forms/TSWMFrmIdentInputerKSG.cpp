#include "swm/forms/TSWMFrmIdentInputerKSG.h"

#include <string>

#include "NOMARIS/Messenger.h"
#include "NOMARIS/PlatformNM.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "swm/forms/KontaOsbKSG.h"
#include "swm/forms/TSWMFrmListaKontKSG.h"
#include "swm/forms/TSWMFrmQueryBuilderAdrKSG.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmIdentInputerKSG);

namespace swm {

TSWMFrmIdentInputerKSG::TSWMFrmIdentInputerKSG(ui::Component* owner, mng::SysID system)
    : TSWMFrmIdentInputer(owner),
      system_(system),
      query_(std::make_unique<mng::QueryDB>()),
      kontaOsb_(std::make_unique<KontaOsbKSG>(system))
{
    ui::FormBinder b;
    b.member(sbAdresNier, "sbAdresNier")
        .handler("aciPodmiotExecute", this, &TSWMFrmIdentInputerKSG::aciPodmiotExecute)
        .handler("aciAdresNierExecute", this, &TSWMFrmIdentInputerKSG::aciAdresNierExecute);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputerKSG, b);
}

TSWMFrmIdentInputerKSG::~TSWMFrmIdentInputerKSG() = default;

void TSWMFrmIdentInputerKSG::setSysID(mng::SysID system)
{
    system_ = system;
    kontaOsb_ = std::make_unique<KontaOsbKSG>(system);
}

KontoID TSWMFrmIdentInputerKSG::step(const char* aggregate, const char* alias, const char* condition, int id)
{
    query_->setSQL(std::string("SELECT ") + aggregate + "(ID_KONTA_W) AS " + alias +
                   " FROM VK_KONTA_W WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W > 0" + condition);
    query_->paramByName("ID_SYSTEMU").SetAsInteger(system_.getID());
    if (*condition)
        query_->paramByName("ID_KONTA_W").SetAsInteger(id);
    query_->open();
    const int found = query_->isEmpty() ? 0 : query_->fieldByName(alias).AsInteger();
    query_->close();
    return KontoID(system_, found > 0 ? found : -1);
}

KontoID TSWMFrmIdentInputerKSG::firstKontoID() { return step("MIN", "ID_MIN", "", 0); }

KontoID TSWMFrmIdentInputerKSG::priorKontoID(const KontoID& current)
{
    return step("MAX", "ID_MAX", " AND ID_KONTA_W < :ID_KONTA_W", current.getElementID());
}

KontoID TSWMFrmIdentInputerKSG::nextKontoID(const KontoID& current)
{
    return step("MIN", "ID_MIN", " AND ID_KONTA_W > :ID_KONTA_W", current.getElementID());
}

KontoID TSWMFrmIdentInputerKSG::lastKontoID() { return step("MAX", "ID_MAX", "", 0); }

KontoID TSWMFrmIdentInputerKSG::findKontoID()
{
    const std::string text = core::Trim(edIdent->Caption());
    const int number = identNumber(text);
    if (number == -1)
    {
        nms::Messenger criteria('N');
        criteria.setNazwa(text);
        const nms::Podmiot person = nms::selectDetails(criteria, kontaOsb_.get(), false, 'N', false);
        return person.isDefined() ? kontaOsb_->getKontoID() : KontoID(system_, -1);
    }
    query_->setSQL("SELECT ID_SYSTEMU, ID_KONTA_W FROM VK_KONTA_W WHERE ID_SYSTEMU = :ID_SYSTEMU "
                   "AND ID_KONTA_W = :ID_KONTA_W");
    query_->paramByName("ID_SYSTEMU").SetAsInteger(system_.getID());
    query_->paramByName("ID_KONTA_W").SetAsInteger(number);
    query_->open();
    const bool found = !query_->isEmpty();
    query_->close();
    if (found)
        return KontoID(system_, number);
    showNotFound();
    edIdent->SetFocus();
    return KontoID(system_, -1);
}

void TSWMFrmIdentInputerKSG::aciPodmiotExecute(ui::Component*)
{
    const nms::Podmiot person = nms::selectKindDetails(kontaOsb_.get(), false, 'N', false);
    const KontoID konto = kontaOsb_->getKontoID();
    if (person.isDefined() && konto.isDefined())
    {
        setKontoID(konto);
        notifyFull(konto);
    }
}

void TSWMFrmIdentInputerKSG::aciAdresNierExecute(ui::Component*)
{
    auto* search = new TSWMFrmQueryBuilderAdrKSG(nullptr, system_);
    search->setSearchText(edIdent->Caption());
    searchAndApply(search, new TSWMFrmListaKontKSG(nullptr), "");
}

}  // namespace swm
