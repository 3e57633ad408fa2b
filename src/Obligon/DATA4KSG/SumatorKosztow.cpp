/*
 * Works out one account's reminder costs from two database sums, the costs charged in OB_REJUP and
 * the cost postings in OB_KSIEG. oblicz runs both through suma and keeps the results in the shared
 * instance, so the getters give zeros or the previous account's figures until it has run.
 */
#include "Obligon/DATA4KSG/SumatorKosztow.h"

#include "data/Field.h"
#include "data/Params.h"
#include "konta/Obmm.h"
#include "konta/TIdK.h"
#include "manager/db/QueryDB.h"

namespace Data4Ksg {

namespace {
const char* const kKosztyWpl =
    "SELECT SUM(KWOTA) KOSZTY_WPL FROM OB_KSIEG WHERE ROK = :ROK AND ID_SYSTEMU = :ID_SYSTEMU AND "
    "ID_KONTA_W = :ID_KONTA_W AND TYP = 'K' AND STATUS = 'N'";
const char* const kKosztyNal =
    "SELECT SUM(KOSZTY_NAL) KOSZTY_NAL FROM OB_REJUP WHERE KCZYW = 'W' AND ID = :ID_SYSTEMU AND "
    "ID_KONTA = :ID_KONTA_W AND STATUS IN ('O', 'P')";
}  // namespace

SumatorKosztow& SumatorKosztow::instance()
{
    static SumatorKosztow s;
    return s;
}

SumatorKosztow::SumatorKosztow() = default;
SumatorKosztow::~SumatorKosztow() = default;

// Uses query_, which oblicz creates before its two calls and drops after them.
core::Currency SumatorKosztow::suma(const char* sql, const char* pole, const konta::TIdKW& konto, const int* rok)
{
    query_->close();
    query_->setSQL(sql);
    query_->paramByName("ID_SYSTEMU").SetAsInteger(konto.getId1());
    query_->paramByName("ID_KONTA_W").SetAsInteger(konto.getId2());
    if (rok) query_->paramByName("ROK").SetAsInteger(*rok);
    query_->open();
    const data::Field& f = query_->fieldByName(pole);
    // SUM over no rows gives NULL, taken here as zero.
    const core::Currency wynik = f.IsNull() ? core::Currency() : f.AsCurrency();
    query_->close();
    return wynik;
}

void SumatorKosztow::oblicz(int rok, const konta::TIdKW& konto)
{
    // One handle for both reads, on the connection open now.
    query_ = std::make_unique<mng::QueryDB>();
    naliczone_ = suma(kKosztyNal, "KOSZTY_NAL", konto, nullptr);
    wplacone_ = suma(kKosztyWpl, "KOSZTY_WPL", konto, &rok);
    query_.reset();
    koszty_ = naliczone_ - wplacone_;
    // With 20 charged and 30 paid the difference is -10 and 0 is kept; naliczone_ and wplacone_
    // stay as read.
    if (koszty_ < core::Currency()) koszty_ = core::Currency();
}

void SumatorKosztow::obliczBiezacy(const konta::TIdKW& konto)
{
    oblicz(konta::workingYear(mng::SysID(konto.getId1())), konto);
}

}  // namespace Data4Ksg
