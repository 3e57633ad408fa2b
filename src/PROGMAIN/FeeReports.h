#pragma once
// The printouts the fee list and the settlements window open: the listings dialog over
// the listed fees, the list of one settlement's fees and the list of settlements. Each is
// a replaceable function so the windows can be driven without printing.
#include <functional>
#include <memory>
#include <string>

namespace data {
class DataSet;
}

namespace FeeReports {

// The listings dialog of a fee list; lives as long as the list.
class Listings {
public:
    virtual ~Listings() = default;
    virtual void setData(data::DataSet* fees) = 0;
    virtual void setDescription(const std::string& description) = 0;
    // The summary by kinds needs the list ordered by kind, the day book by date.
    virtual void enableOrdered(bool byKinds, bool byDate) = 0;
    virtual void show() = 0;
};
extern std::function<std::unique_ptr<Listings>(bool reducedEdition)> makeListings;

// The fees given, under the title ("\n\r" breaks its lines); printed or previewed.
extern std::function<void(data::DataSet& fees, const std::string& title, bool preview)> printFees;
// The settlements given, under the title; printed or previewed.
extern std::function<void(data::DataSet& settlements, const std::string& title, bool preview)> printSettlements;

}  // namespace FeeReports
