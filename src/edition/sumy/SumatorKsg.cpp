#include "edition/sumy/SumatorKsg.h"

#include <cmath>

#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"

namespace konta {

namespace {

bool sumyTekstWlaczony(const std::string& v) { return v != kFiltrWylaczony; }
bool sumyDataWlaczona(core::TDateTime d) { return std::trunc(d) != 0; }

}  // namespace

SumatorKsg::SumatorKsg() : query_(mng::ManagerDB::instance().man().createQuery()) {}

SumatorKsg::SumatorKsg(mng::ConnectionDB& connection) : query_(connection.newQuery()) {}

SumatorKsg::~SumatorKsg() = default;

void SumatorKsg::open() { query_->open(); }

void SumatorKsg::close() { query_->close(); }

std::string SumatorKsg::statement(const SumatorParams& p) {
    std::string s = "SELECT SUM(KWOTA) AS SUMA FROM OB_KSIEG WHERE ID_SYSTEMU = :ID_SYSTEMU";
    if (p.accountId > 0) s += " AND ID_KONTA_W = :ID_KONTA_W";
    if (p.year > 0) s += " AND ROK = :ROK";
    if (sumyTekstWlaczony(p.type)) s += " AND TYP = :TYP";
    s += " AND STATUS <> 'S'";
    if (sumyTekstWlaczony(p.status)) s += " AND STATUS = :STATUS";
    if (p.liabilityId > 0) s += " AND ID_ZOBOW = :ID_ZOBOW";
    if (sumyTekstWlaczony(p.assessmentMark)) s += " AND OB_WYM = :OB_WYM";
    if (sumyDataWlaczona(p.dateFrom)) s += " AND DATA_KSG >= :DATA_KSG_OD";
    // Up to the end of the day: a stored time of day still counts.
    if (sumyDataWlaczona(p.dateTo)) s += " AND DATA_KSG < :DATA_KSG_DO";
    if (sumyTekstWlaczony(p.current)) s += " AND BIEZACE = :BIEZACE";
    if (p.documentId > 0) s += " AND ID_DOK = :ID_DOK";
    return s;
}

core::Currency SumatorKsg::sum(const SumatorParams& p) {
    query_->close();
    query_->setSQL(statement(p));
    query_->prepare();
    query_->paramByName("ID_SYSTEMU").SetAsInteger(p.systemId);
    if (p.accountId > 0) query_->paramByName("ID_KONTA_W").SetAsInteger(p.accountId);
    if (p.year > 0) query_->paramByName("ROK").SetAsInteger(p.year);
    if (sumyTekstWlaczony(p.type)) query_->paramByName("TYP").SetAsString(p.type);
    if (sumyTekstWlaczony(p.status)) query_->paramByName("STATUS").SetAsString(p.status);
    if (p.liabilityId > 0) query_->paramByName("ID_ZOBOW").SetAsInteger(p.liabilityId);
    if (sumyTekstWlaczony(p.assessmentMark)) query_->paramByName("OB_WYM").SetAsString(p.assessmentMark);
    if (sumyDataWlaczona(p.dateFrom))
        query_->paramByName("DATA_KSG_OD").SetAsDateTime(std::trunc(p.dateFrom));
    if (sumyDataWlaczona(p.dateTo))
        query_->paramByName("DATA_KSG_DO").SetAsDateTime(std::trunc(p.dateTo) + 1);
    if (sumyTekstWlaczony(p.current)) query_->paramByName("BIEZACE").SetAsString(p.current);
    if (p.documentId > 0) query_->paramByName("ID_DOK").SetAsInteger(p.documentId);
    query_->open();
    data::Field& suma = query_->fieldByName("SUMA");
    return suma.IsNull() ? core::Currency() : suma.AsCurrency();
}

std::unique_ptr<ISumatorKsg> utworzSumator(int rodzaj, mng::ConnectionDB* connection) {
    if (rodzaj == int(RodzajSumatora::Filtrowany))
        return connection ? std::make_unique<SumatorKsg>(*connection) : std::make_unique<SumatorKsg>();
    const std::string text = "Próba wywołania nieznanego sumatora księgowań";
    throw mng::VKEDefault(text, text, "edition\\sumy\\SumatorKsg", "konta::utworzSumator", __LINE__);
}

}  // namespace konta
