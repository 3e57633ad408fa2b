#include "swm/forms/cf/TSWMFrmQueryBuilderPdmCF.h"

namespace swm {

mng::Query TSWMFrmQueryBuilderPdmCF::buildQuery()
{
    // The categories are kept per system: only the local fees' own.
    return personQuery("CF_KONTA ktw inner join CF_PLATNICY pdm on (pdm.ID_KONTA = ktw.ID_KONTA) "
                       "left outer join CF_PRZEDMIOTY zbw on (zbw.ID_ZOBOW = ktw.ID_ZOBOW) "
                       "left outer join CF_ZAKRESY zkr on (zkr.ID_ZAKR = ktw.ID_ZAKR) "
                       "left outer join VK_KATEGORIE vkt on (vkt.ID_SYSTEMU = 22 and vkt.ID_KATEG = ktw.ID_KATEG)",
                       "pdm.ID_OSOBY", "pdm.ID_ADRESU", "ktw.ID_KONTA as ID_KONTA_W, zbw.OPIS, zkr.NZW_ZAKR, vkt.NAZWA_KTG",
                       "ktw.ID_KONTA");
}

}  // namespace swm
