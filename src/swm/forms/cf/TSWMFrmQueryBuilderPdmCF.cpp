#include "swm/forms/cf/TSWMFrmQueryBuilderPdmCF.h"

namespace swm {

mng::Query TSWMFrmQueryBuilderPdmCF::buildQuery()
{
    const char kind = rodzajOsoby();
    // The categories are kept per system: only the local fees' own.
    std::string from =
        "CF_KONTA ktw inner join CF_PLATNICY pdm on (pdm.ID_KONTA = ktw.ID_KONTA) "
        "left outer join CF_PRZEDMIOTY zbw on (zbw.ID_ZOBOW = ktw.ID_ZOBOW) "
        "left outer join CF_ZAKRESY zkr on (zkr.ID_ZAKR = ktw.ID_ZAKR) "
        "left outer join VK_KATEGORIE vkt on (vkt.ID_SYSTEMU = 22 and vkt.ID_KATEG = ktw.ID_KATEG) " +
        joinClause(tMain, "pdm.ID_OSOBY") + " " + joinClause(tAdres, "pdm.ID_ADRESU");
    if (kind == 'F' || kind == 'P')
    {
        from += ' ';
        from += joinClause(kind == 'F' ? tFiz : tPrawne, columnName(tMain, "id_osoby"));
    }
    mng::Query q(from, "ktw.ID_KONTA as ID_KONTA_W, zbw.OPIS, zkr.NZW_ZAKR, vkt.NAZWA_KTG, " + selectColumns());
    addPredicates(q);
    q.setOrderBy(columnName(tMain, "nazwa") + ", ktw.ID_KONTA");
    return q;
}

}  // namespace swm
