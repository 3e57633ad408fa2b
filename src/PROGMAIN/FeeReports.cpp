#include "FeeReports.h"

namespace FeeReports {

std::function<std::unique_ptr<Listings>(bool)> makeListings = [](bool) { return std::unique_ptr<Listings>(); };
std::function<void(data::DataSet&, const std::string&, bool)> printFees = [](data::DataSet&, const std::string&, bool) {};
std::function<void(data::DataSet&, const std::string&, bool)> printSettlements = [](data::DataSet&, const std::string&,
                                                                                    bool) {};

}  // namespace FeeReports
