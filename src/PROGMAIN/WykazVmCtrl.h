#pragma once
// The fee list: opens on the latest day, re-reads the list for the chosen period, order,
// statement and further conditions, edits and deletes the current fee, settles all
// listed fees together and opens the listings. Its dialogs live as long as it does.
#include <memory>
#include <string>

#include "FeeConditions.h"

class T_WybDodOpcFRM;
class T_WykazVmFRM;
class TOpisRozliczenia;
class WykazVmModel;
namespace FeeReports {
class Listings;
}

class WykazVmCtrl {
public:
    explicit WykazVmCtrl(bool reducedEdition = false);
    ~WykazVmCtrl();
    WykazVmCtrl(const WykazVmCtrl&) = delete;
    WykazVmCtrl& operator=(const WykazVmCtrl&) = delete;

    // prepare(), then the window modally.
    void run();
    // The latest day's fees in the window, the pickers on its date.
    void prepare();
    // The statement combo filled from the distinct statement numbers (once, at its first
    // drop-down).
    void fillStatements();

    // "Zastosuj": the list re-read with the current choices and its summary shown.
    void apply();
    // The ORDER BY of the chosen order (the listings follow it).
    std::string orderBy();
    // The WHERE conditions of the current choices (the settle button follows them).
    FeeConditions conditions();
    const std::string& selectionDescription() const { return description_; }

    void edit();
    void remove();
    void settle();
    void filter();
    void listings();

    T_WykazVmFRM& form() { return *form_; }
    T_WybDodOpcFRM& filterDialog() { return *filter_; }
    TOpisRozliczenia& descriptionDialog() { return *opis_; }
    WykazVmModel& model() { return *model_; }

private:
    void showSummary();

    bool reduced_;
    std::string description_;
    std::unique_ptr<T_WykazVmFRM> form_;
    std::unique_ptr<TOpisRozliczenia> opis_;
    std::unique_ptr<WykazVmModel> model_;
    std::unique_ptr<T_WybDodOpcFRM> filter_;
    std::unique_ptr<FeeReports::Listings> listings_;
    bool statementsRead_ = false;
    bool byKinds_ = false;
    bool byDate_ = false;
};
