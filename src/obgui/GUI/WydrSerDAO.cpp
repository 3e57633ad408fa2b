/*
 * Fills an account card's header with what the database holds for the account whose identifier the
 * header already carries. Four reads run in turn, each writing its results into the same header,
 * and the owner's read uses the person and address numbers that the account's read put there. The
 * two queries on liabilities share one FROM and WHERE text, and all queries take the account key
 * through the same binding helper.
 */
#include "obgui/GUI/WydrSerHD.h"

#include "core/DateTime.h"
#include "NOMARIS/PlatformNM.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "manager/db/QueryDB.h"
#include "manager/user/PodmiotID.h"

namespace obgui {

WydrSerHD::WydrSerHD() : rok_(static_cast<std::uint16_t>(core::YearOf(core::Date()))) {}

void WydrSerDAO::fill(WydrSerHD& header)
{
    // Must come first: readWlasc looks the owner up by the person and address numbers set here.
    readKonto(header);
    readWlasc(header);
    readZobow(header);
    readKontaK(header);
}

namespace {

void bindAccount(mng::QueryDB& q, const WydrSerHD& header)
{
    q.paramByName("ID_SYSTEMU").SetAsInteger(header.getIdKW().getId1());
    q.paramByName("ID_KONTA_W").SetAsInteger(header.getIdKW().getId2());
}

const char* const kKontaZobowFrom =
    " FROM OB_KONTA_W KW INNER JOIN VK_ZOBOW IZ ON KW.ID_ZOBOW = IZ.ID_ZOBOW "
    " WHERE KW.ID_SYSTEMU = :ID_SYSTEMU  AND KW.ID_KONTA_W = :ID_KONTA_W ";

}  // namespace

void WydrSerDAO::readKonto(WydrSerHD& header)
{
    mng::QueryDB q("SELECT * FROM VK_KONTA_W KW WHERE KW.ID_SYSTEMU = :ID_SYSTEMU  AND KW.ID_KONTA_W = :ID_KONTA_W ",
                   nullptr);
    bindAccount(q, header);
    q.open();
    // When no row is found these four fields keep what the header held before.
    if (!q.isEof()) {
        header.setOpis(q.fieldByName("UWAGI").AsString());
        header.setIdOsoby(q.fieldByName("ID_OSOBY").AsInteger());
        header.setIdAdresu(q.fieldByName("ID_ADRESU").AsInteger());
        header.setUwagiKsg(q.fieldByName("UWAGI_KSG").AsString());
    }
    q.close();
    // Stands outside the row check, so the system's description is set even for an account the
    // view does not return.
    header.setOpisSystemu(fkdict::SlRejestr::instance().getOpis(mng::SysID(header.getIdKW().getId1())));
}

void WydrSerDAO::readWlasc(WydrSerHD& header)
{
    // An account without a main owner loads nothing (the register gives no entity for it).
    const mng::PodmiotID id(header.getIdOsoby(), header.getIdAdresu());
    if (id.getIdOsoby() <= 0 || id.getIdAdresu() <= 0) {
        header.setWlasciciel({});
        return;
    }
    nms::Podmiot p = nms::load(id, true);
    header.setWlasciciel(p.getNazwa() + " " + p.getAdresText(false));
}

void WydrSerDAO::readZobow(WydrSerHD& header)
{
    // A joint account of system 4096, judged at the header's date, gets one fixed title and its
    // liabilities are not queried.
    if (header.getIdKW().getId1() == 4096 && header.getIdKW().czyLaczne(header.getData())) {
        header.setZobowiazania("Łączne zobowiązanie pieniężne");
        return;
    }
    mng::QueryDB q(std::string("SELECT IZ.PELNANAZWA") + kKontaZobowFrom, nullptr);
    bindAccount(q, header);
    std::string text;
    for (q.open(); !q.isEof(); q.next())
        text += q.fieldByName("PELNANAZWA").AsString() + ", ";
    q.close();
    header.setZobowiazania(text);
}

void WydrSerDAO::readKontaK(WydrSerHD& header)
{
    mng::QueryDB q(std::string("SELECT KW.ID_ZOBOW, KW.ID_KONTA_K, IZ.NAZWA ") + kKontaZobowFrom, nullptr);
    bindAccount(q, header);
    std::string text;
    for (q.open(); !q.isEof(); q.next())
        text += std::to_string(q.fieldByName("ID_ZOBOW").AsInteger()) + "-" +
                std::to_string(q.fieldByName("ID_KONTA_K").AsInteger()) + " " + q.fieldByName("NAZWA").AsString() +
                "\n ";
    q.close();
    header.setKontaK(text);
}

}  // namespace obgui
