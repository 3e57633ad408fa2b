#include "swm/forms/cf/TSWMFrmIdentInputerCF.h"

#include "core/Convert.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "swm/forms/cf/TSWMFrmListaKontCF.h"
#include "swm/forms/cf/TSWMFrmQueryBuilderPdmCF.h"
#include "ui/Action.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmIdentInputerCF);

namespace swm {

TSWMFrmIdentInputerCF::TSWMFrmIdentInputerCF(ui::Component* owner) : TSWMFrmIdentInputer(owner)
{
    ui::FormBinder b;
    b.member(aciOpisSkl, "aciOpisSkl")
        .handler("aciOpisSklExecute", this, &TSWMFrmIdentInputerCF::aciOpisSklExecute)
        .handler("aciPodmiotExecute", this, &TSWMFrmIdentInputerCF::aciPodmiotExecute);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputerCF, b);
    query_ = std::make_unique<mng::QueryDB>();
    setListaKont(new TSWMFrmListaKontCF(nullptr));
    zakresy_ = konfig("Zakr") == "1";
    limit_ = zakresy_ ? core::StrToIntDef(konfig("ZakrKnt"), 0) * 1000 : 10000;
}

TSWMFrmIdentInputerCF::~TSWMFrmIdentInputerCF() = default;

std::string TSWMFrmIdentInputerCF::konfig(const char* par)
{
    query_->setSQL("SELECT WART FROM CF_KONFIG WHERE PAR = :PAR");
    query_->paramByName("PAR").SetAsString(par);
    query_->open();
    const std::string wart = query_->isEmpty() ? std::string() : query_->fieldByName("WART").AsString();
    query_->close();
    return wart;
}

KontoID TSWMFrmIdentInputerCF::jedno(const std::string& sql, int param)
{
    query_->setSQL(sql);
    if (sql.find(":ID") != std::string::npos)
        query_->paramByName("ID").SetAsInteger(param);
    query_->open();
    const data::Field* f = query_->isEmpty() ? nullptr : &query_->fieldByName("ID_KONTA");
    const int id = f && !f->IsNull() ? f->AsInteger() : -1;
    query_->close();
    return KontoID(getSysID(), id);
}

KontoID TSWMFrmIdentInputerCF::skrajne(const char* agregat)
{
    // A typed number below the limit is a range: only its accounts count.
    const KontoID biezace = getKontoID();
    const bool zakres = zakresy_ && biezace.isDefined() && biezace.getElementID() < limit_;
    return jedno(std::string("SELECT ") + agregat + "(ID_KONTA) AS ID_KONTA FROM CF_KONTA" +
                     (zakres ? " WHERE ID_ZAKR = :ID" : ""),
                 biezace.getElementID());
}

KontoID TSWMFrmIdentInputerCF::firstKontoID() { return skrajne("MIN"); }
KontoID TSWMFrmIdentInputerCF::lastKontoID() { return skrajne("MAX"); }

KontoID TSWMFrmIdentInputerCF::priorKontoID(const KontoID& current)
{
    return jedno("SELECT MAX(ID_KONTA) AS ID_KONTA FROM CF_KONTA WHERE ID_KONTA < :ID", current.getElementID());
}

KontoID TSWMFrmIdentInputerCF::nextKontoID(const KontoID& current)
{
    return jedno("SELECT MIN(ID_KONTA) AS ID_KONTA FROM CF_KONTA WHERE ID_KONTA > :ID", current.getElementID());
}

KontoID TSWMFrmIdentInputerCF::findKontoID()
{
    const KontoID typed = getKontoID();
    if (typed.isDefined())
    {
        const KontoID found =
            jedno("SELECT ID_KONTA FROM CF_KONTA WHERE ID_KONTA = :ID", typed.getElementID());
        if (!found.isDefined())
            showNotFound();
        return found;
    }
    return searchWith(new TSWMFrmQueryBuilderPdmCF(nullptr), core::Trim(edIdent->Caption()));
}

void TSWMFrmIdentInputerCF::aciOpisSklExecute(ui::Component*)
{
    query_->setSQL("SELECT ID_KONTA FROM CF_SKLADNIKI WHERE OPIS = :OPIS");
    query_->paramByName("OPIS").SetAsString(core::Trim(edIdent->Caption()));
    query_->open();
    const int id = query_->isEmpty() ? -1 : query_->fieldByName("ID_KONTA").AsInteger();
    query_->close();
    if (id <= 0)
    {
        showMessage("Nie znaleziono konta spełniającego podane kryteria");
        focusInput();
        return;
    }
    setKontoID(KontoID(getSysID(), id));
}

void TSWMFrmIdentInputerCF::aciPodmiotExecute(ui::Component*)
{
    searchAndApply(new TSWMFrmQueryBuilderPdmCF(nullptr), "");
}

}  // namespace swm
