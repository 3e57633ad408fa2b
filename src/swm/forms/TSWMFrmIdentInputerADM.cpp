/*
 * Steps and searches through the accounts of all systems in VK_KONTA_W, ordered by system and then
 * by id. Since an id alone does not name an account here, current_ holds the system that belongs
 * to the number in the edit. The step and find methods pass their result through current(), which
 * updates that system and the hint before the base class writes the number. The queries share one
 * query object through value().
 */
#include "swm/forms/TSWMFrmIdentInputerADM.h"

#include <string>

#include "NOMARIS/Messenger.h"
#include "NOMARIS/PlatformNM.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "swm/forms/KontaOsbKSG.h"
#include "swm/forms/TSWMFrmListaKontADM.h"
#include "swm/forms/TSWMFrmQueryBuilderADM.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmIdentInputerADM);

namespace swm {

TSWMFrmIdentInputerADM::TSWMFrmIdentInputerADM(ui::Component* owner)
    : TSWMFrmIdentInputer(owner), query_(std::make_unique<mng::QueryDB>()), kontaOsb_(std::make_unique<KontaOsbADM>())
{
    ui::FormBinder b;
    b.handler("aciPodmiotExecute", this, &TSWMFrmIdentInputerADM::aciPodmiotExecute);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputerADM, b);
    // No system is set yet, so there is nothing for the hint to name.
    edIdent->SetShowHint(false);
}

TSWMFrmIdentInputerADM::~TSWMFrmIdentInputerADM() = default;

void TSWMFrmIdentInputerADM::setCurrentSystem(mng::SysID system)
{
    if (system == current_)
        return;
    current_ = system;
    // Shows the code in lower case with a capital first letter, so "ABC" becomes "Abc". The first
    // letter is decoded as a whole UTF-8 character, and pos then stands behind it even when it
    // takes several bytes.
    std::string hint = core::AnsiLowerCase(system.getCode());
    if (!hint.empty())
    {
        std::size_t pos = 0;
        const char32_t c = core::utf8Next(hint, pos);
        std::string first;
        core::utf8Append(first, core::upperChar(c));
        hint = first + hint.substr(pos);
    }
    edIdent->SetHint(hint);
    edIdent->SetShowHint(system.isDefined() && system.getID() != 0);
}

// Uses the system of the account shown, not getSysID(), which is the view's own system 1.
KontoID TSWMFrmIdentInputerADM::getKontoID() { return KontoID(current_, identNumber(edIdent->Caption())); }

void TSWMFrmIdentInputerADM::displayKontoID(const KontoID& konto)
{
    setCurrentSystem(konto.getSysID());
    TSWMFrmIdentInputer::displayKontoID(konto);
}

// Binds a parameter only if the text names it, so callers pass 0 for one they do not use. The
// statement must name its result V, and callers take 0 as nothing found.
int TSWMFrmIdentInputerADM::value(const std::string& sql, int system, int id)
{
    query_->setSQL(sql);
    if (sql.find(":ID_SYSTEMU") != std::string::npos)
        query_->paramByName("ID_SYSTEMU").SetAsInteger(system);
    if (sql.find(":ID_KONTA_W") != std::string::npos)
        query_->paramByName("ID_KONTA_W").SetAsInteger(id);
    query_->open();
    const int v = query_->isEmpty() ? 0 : query_->fieldByName("V").AsInteger();
    query_->close();
    return v;
}

// System 0 is what value() gives when no system was found, so it becomes an undefined id without
// another query.
KontoID TSWMFrmIdentInputerADM::end(int system, bool lowest)
{
    if (system == 0)
        return KontoID(mng::SysID(0), -1);
    const int id = value(std::string("select ") + (lowest ? "min" : "max") +
                             "(id_konta_w) as V from VK_KONTA_W where id_systemu = :ID_SYSTEMU and id_konta_w > 0",
                         system, 0);
    return KontoID(mng::SysID(system), id > 0 ? id : -1);
}

// Changes the state as well as returning its argument: an undefined id also sets its system, and
// system 0 hides the hint.
KontoID TSWMFrmIdentInputerADM::current(const KontoID& konto)
{
    setCurrentSystem(konto.getSysID());
    return konto;
}

KontoID TSWMFrmIdentInputerADM::firstKontoID()
{
    return current(end(value("select min(id_systemu) as V from VK_KONTA_W where id_konta_w > 0", 0, 0), true));
}

KontoID TSWMFrmIdentInputerADM::lastKontoID()
{
    return current(end(value("select max(id_systemu) as V from VK_KONTA_W where id_konta_w > 0", 0, 0), false));
}

// Looks for a lower id in the same system, then for the highest id of the nearest earlier system.
// With accounts 2/5, 2/9 and 3/4, the one before 3/4 is 2/9.
KontoID TSWMFrmIdentInputerADM::priorKontoID(const KontoID& konto)
{
    const int sys = konto.getSysID().getID();
    const int id = value("select max(id_konta_w) as V from VK_KONTA_W where id_systemu = :ID_SYSTEMU"
                         " and id_konta_w > 0 and id_konta_w < :ID_KONTA_W",
                         sys, konto.getElementID());
    if (id > 0)
        return current(KontoID(konto.getSysID(), id));
    const int earlier = value("select max(id_systemu) as V from VK_KONTA_W where id_konta_w > 0"
                              " and id_systemu < :ID_SYSTEMU",
                              sys, 0);
    // At the very first account the undefined answer keeps the same system. The base class then
    // leaves the number in the edit, and the pair still names the account shown.
    if (earlier == 0)
        return current(KontoID(konto.getSysID(), -1));
    return current(end(earlier, false));
}

// The mirror of the prior step: past the highest id it goes on to the lowest id of the next
// system, so 2/9 is followed by 3/4.
KontoID TSWMFrmIdentInputerADM::nextKontoID(const KontoID& konto)
{
    const int sys = konto.getSysID().getID();
    const int id = value("select min(id_konta_w) as V from VK_KONTA_W where id_systemu = :ID_SYSTEMU"
                         " and id_konta_w > :ID_KONTA_W",
                         sys, konto.getElementID());
    if (id > 0)
        return current(KontoID(konto.getSysID(), id));
    const int later = value("select min(id_systemu) as V from VK_KONTA_W where id_konta_w > 0"
                            " and id_systemu > :ID_SYSTEMU",
                            sys, 0);
    if (later == 0)
        return current(KontoID(konto.getSysID(), -1));
    return current(end(later, true));
}

KontoID TSWMFrmIdentInputerADM::findKontoID()
{
    const std::string text = core::Trim(edIdent->Caption());
    const int number = identNumber(text);
    KontoID found;
    // Text that identNumber() cannot read is searched as a person's name, and the account comes
    // from the list kontaOsb_ filled in that search.
    if (number == -1)
    {
        nms::Messenger criteria('N');
        criteria.setNazwa(text);
        const nms::Podmiot person = nms::selectDetails(criteria, kontaOsb_.get(), false, 'N', false);
        found = person.isDefined() ? kontaOsb_->getKontoID() : KontoID(mng::SysID(0), -1);
    }
    else
        found = searchWith(new TSWMFrmQueryBuilderADM(nullptr), new TSWMFrmListaKontADM(nullptr), text);
    return current(found);
}

void TSWMFrmIdentInputerADM::aciPodmiotExecute(ui::Component*)
{
    const nms::Podmiot person = nms::selectKindDetails(kontaOsb_.get(), false, 'N', false);
    const KontoID konto = kontaOsb_->getKontoID();
    // Both are checked because a person can be chosen without an account. The system is set before
    // the pane is told, so getKontoID() already matches the number.
    if (person.isDefined() && konto.isDefined())
    {
        setCurrentSystem(konto.getSysID());
        setKontoID(konto);
        notifyFull(konto);
    }
}

}  // namespace swm
