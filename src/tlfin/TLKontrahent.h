#pragma once
// A budget-ledger contractor (a row of B_KONTRA) as the contractor forms pass it, and the
// texts of the statements that search contractors by the list's fields.
#include <string>

namespace data {
class DataSet;
}
namespace mng {
class ConnectionMan;
}

namespace tlfin {

struct TLKontrahent {
    // Above 0 a contractor, 0 none, -1 the choice was cancelled.
    int nrKontrah = 0;
    std::string nazwa;
    std::string nazwaKrotka;
    std::string kod;
    std::string poczta;
    std::string miejscowosc;
    std::string ulica;
    std::string nrDomu;
    std::string nrLokalu;
    std::string telefon;
    std::string fax;
    std::string nip;
    std::string typid;
    std::string id;
    std::string bank;
    std::string kontoBank;

    // The current row of a B_KONTRA dataset, texts trimmed, an empty number 0.
    void fromDataSet(const data::DataSet& rows);
};

// The text as an SQL string literal, inner single quotes doubled.
std::string quoteText(const std::string& text);

// The condition on `column` that finds a tax number typed with or without dashes (its
// digits, and the 3-3-2-2 and 3-2-2-3 forms); empty for a blank text. The connection is
// not used.
std::string nipCondition(mng::ConnectionMan* connection, const std::string& text, const std::string& column);

// A column name fit for ORDER BY (letters, digits, underscores); else NR_KONTRAH.
std::string safeOrderColumn(const std::string& column);

// The search of the contractor list: texts as typed (trimmed here), the number already
// parsed (`hasNumber` false: no number condition).
struct KontrahSearch {
    std::string presetValue;
    std::string presetColumn;  // empty: no preset condition
    bool hasNumber = false;
    int number = 0;
    std::string nazwa;
    std::string nazwaKrotka;
    std::string nip;
    std::string miejscowosc;
    std::string ulica;
    std::string groupCode;  // empty: every group
    std::string orderColumn = "NR_KONTRAH";
};

// SELECT A.* FROM B_KONTRA A with the search's conditions and its order.
std::string contractorSearchSQL(const KontrahSearch& search);

// The memberships of one contractor with the groups' descriptions.
std::string groupMembershipSQL(int nrKontrah);

}  // namespace tlfin
