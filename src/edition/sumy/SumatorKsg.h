#pragma once
// Sums of the liabilities ledger's postings (OB_KSIEG) under optional filters, and the fixed
// statements of preset sums and of instalment postings. Every value reaches the server as
// a parameter.
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace mng {
class ConnectionDB;
class QueryDB;
}  // namespace mng

namespace konta {

// The text value that switches a text filter off.
inline constexpr const char* kFiltrWylaczony = "~";

struct SumatorParams {
    int systemId = 0;                        // ID_SYSTEMU, always compared
    int accountId = 0;                       // ID_KONTA_W when above 0
    int liabilityId = 0;                     // ID_ZOBOW when above 0
    int year = 0;                            // ROK when above 0
    std::string assessmentMark = kFiltrWylaczony;  // OB_WYM unless "~"
    std::string status = kFiltrWylaczony;          // STATUS unless "~"
    std::string type = kFiltrWylaczony;            // TYP unless "~"
    core::TDateTime dateFrom = 0;            // DATA_KSG from this day when its day is not 0
    core::TDateTime dateTo = 0;              // DATA_KSG up to the end of this day, likewise
    std::string current = kFiltrWylaczony;         // BIEZACE unless "~"
    int documentId = 0;                      // ID_DOK when above 0
};

class ISumatorKsg {
public:
    // Opens the summation query as last prepared.
    virtual void open() = 0;
    // KWOTA summed over the matching postings (STATUS 'S' never counts); 0 when none match.
    virtual core::Currency sum(const SumatorParams& params) = 0;
    virtual void close() = 0;
    virtual ~ISumatorKsg() = default;
};

class SumatorKsg : public ISumatorKsg {
public:
    // A query of the application connection.
    SumatorKsg();
    explicit SumatorKsg(mng::ConnectionDB& connection);
    ~SumatorKsg() override;
    SumatorKsg(const SumatorKsg&) = delete;
    SumatorKsg& operator=(const SumatorKsg&) = delete;

    void open() override;
    core::Currency sum(const SumatorParams& params) override;
    void close() override;

    // The statement sum() prepares for these filters: parameter markers only.
    static std::string statement(const SumatorParams& params);

private:
    std::unique_ptr<mng::QueryDB> query_;
};

// Kinds a summator is made for.
enum class RodzajSumatora { Filtrowany = 1 };

// A summator of the kind on the given connection (the application's when none); an unknown
// kind raises VKEDefault "Próba wywołania nieznanego sumatora księgowań".
std::unique_ptr<ISumatorKsg> utworzSumator(int rodzaj, mng::ConnectionDB* connection = nullptr);

// Fixed statements; the caller binds the named parameters.
namespace sumy_sql {
// Account and year.
inline constexpr const char* SUMA_KONTO_ROK =
    "SELECT SUM(KWOTA) AS SUMA FROM OB_KSIEG WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W "
    "AND ROK = :ROK";
inline constexpr const char* SUMA_KONTO =
    "SELECT SUM(KWOTA) AS SUMA FROM OB_KSIEG WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W";
// Fragments appended to the two above.
inline constexpr const char* AND_DATA = "AND DATA_KSG BETWEEN :DATA_KSG_OD AND :DATA_KSG_DO";
inline constexpr const char* AND_TYP_P = "AND TYP = 'P'";
inline constexpr const char* AND_TYP_W = "AND TYP = 'W'";
inline constexpr const char* AND_TYP_O = "AND TYP = 'O'";
inline constexpr const char* AND_STATUS_N = "AND STATUS = 'N'";
// A liability id of 0 takes all liabilities.
inline constexpr const char* AND_ZOBOW = "AND (:ID_ZOBOW =0 OR ID_ZOBOW =:ID_ZOBOW)";
// The preset sum, read through the index made for it.
inline constexpr const char* SUMA_PRESET =
    "SELECT SUM(KWOTA) AS SUMA FROM OB_KSIEG WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W "
    "AND ROK = :ROK AND TYP = :TYP AND STATUS <> 'S' AND STATUS = :STATUS AND ID_ZOBOW = :ID_ZOBOW "
    "AND OB_WYM = :OB_WYM PLAN (OB_KSIEG INDEX (IDX_OB_KSIEG_P_O_SUM))";
inline constexpr const char* ROK_SYSTEMU = "SELECT ROK FROM VK_REJESTR WHERE ID_SYSTEMU = :ID_SYSTEMU";
// Instalment postings of an account's year.
inline constexpr const char* RATY =
    "SELECT * FROM OB_KSIEG WHERE ROK = :ROK AND ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W "
    "AND TYP IN ('P', 'O') AND OB_WYM = 'A' AND STATUS IN ('N', 'O')";
}  // namespace sumy_sql

}  // namespace konta
