#pragma once
// Data of the fee list: the listed fees (with their kinds), the statement numbers, the
// delete of one fee, and the settlement of the listed fees in one transaction.
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"

struct FeeConditions;
namespace data {
class DataSet;
}
namespace mng {
class QueryDB;
class StreamDB;
class TransactionDB;
}  // namespace mng

class WykazVmModel {
public:
    WykazVmModel();
    ~WykazVmModel();
    WykazVmModel(const WykazVmModel&) = delete;
    WykazVmModel& operator=(const WykazVmModel&) = delete;

    // The base text of every fee selection.
    static const std::string& baseSelect();

    // The fees of the latest DATA of the register.
    data::DataSet& lastDay();
    data::DataSet& select(const FeeConditions& where, const std::string& order);
    data::DataSet& statements();
    // Re-reads the listed fees with the selection they were opened on.
    void refresh();
    data::DataSet& fees();

    // Amount columns of the dataset shown as the register shows amounts ("###,###,##0.00").
    static void showAmounts(data::DataSet& d);

    static void erase(int lp);
    static int newSettlementId();

    // A new settlement of all rows of `fees` with their links, in one transaction. A fee
    // that is already settled, or any other error, rolls everything back and raises.
    // Returns the settlement's number.
    int settle(data::DataSet& fees, int count, core::Currency amount, const std::string& description,
               core::TDateTime date);

private:
    std::unique_ptr<mng::TransactionDB> transaction_;
    std::unique_ptr<mng::StreamDB> list_;
    std::unique_ptr<mng::StreamDB> statements_;
    std::unique_ptr<mng::QueryDB> insert_;
    std::unique_ptr<mng::QueryDB> link_;
};
