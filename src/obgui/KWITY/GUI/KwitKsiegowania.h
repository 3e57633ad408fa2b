#pragma once
// The posting window's receipts: the posted row goes through one receipt window, made at the
// first receipt and kept for the posting window's life.
#include <memory>

class T_FPrintPokw;

namespace data {
class DataSet;
}
namespace obgui {
struct KwitDane;
}

namespace kwity {

class KwitKsiegowania {
public:
    KwitKsiegowania();
    ~KwitKsiegowania();
    KwitKsiegowania(const KwitKsiegowania&) = delete;
    KwitKsiegowania& operator=(const KwitKsiegowania&) = delete;

    // The receipt of the dataset's current row: 1 when the payment form gets none (CzyDrKw),
    // else the window's result (1 go on, 3 close the posting window, 2 nothing confirmed).
    int drukujKwit(const obgui::KwitDane& dane, data::DataSet& ksiegowania);
    // "Druk ostatnio wystawionego kwitu".
    void drukujOstatni();

private:
    T_FPrintPokw& okno();
    std::unique_ptr<T_FPrintPokw> okno_;
};

}  // namespace kwity
