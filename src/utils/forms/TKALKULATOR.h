#pragma once
// KALKULATOR: a desk calculator with a paper tape. One window per process, shown
// non-modally with the state it had (showCalculator). The display is a read-only number
// edit; a division by zero, the reciprocal of zero and the root of a negative number are
// reported in a box and leave the calculator cleared.
#include "ui/Form.h"

#include <string>

class TNumEdit;
namespace ui {
class Button;
class Memo;
}

namespace kyutils {

class TKALKULATOR : public ui::Form {
public:
    explicit TKALKULATOR(ui::Component* owner = nullptr);

    ui::Memo* mValue = nullptr;
    TNumEdit* edValue = nullptr;

    double Memory() const { return memory_; }
    double Accumulator() const { return accumulator_; }
    const std::string& PendingOperator() const { return operator_; }

    void sbDigitClick(int d);
    void sb0Click(ui::Component*) { sbDigitClick(0); }
    void sb1Click(ui::Component*) { sbDigitClick(1); }
    void sb2Click(ui::Component*) { sbDigitClick(2); }
    void sb3Click(ui::Component*) { sbDigitClick(3); }
    void sb4Click(ui::Component*) { sbDigitClick(4); }
    void sb5Click(ui::Component*) { sbDigitClick(5); }
    void sb6Click(ui::Component*) { sbDigitClick(6); }
    void sb7Click(ui::Component*) { sbDigitClick(7); }
    void sb8Click(ui::Component*) { sbDigitClick(8); }
    void sb9Click(ui::Component*) { sbDigitClick(9); }
    void sbDecClick(ui::Component*);
    void sbPMClick(ui::Component*);
    void sbPClick(ui::Component*) { operation("+"); }
    void sbMClick(ui::Component*) { operation("*"); }
    void sbRClick(ui::Component*) { operation("-"); }
    void sbDClick(ui::Component*) { operation("/"); }
    void sbWYNIKClick(ui::Component*);
    void sbODWRClick(ui::Component*);
    void sbPROCClick(ui::Component*);
    void sbSQRTClick(ui::Component*);
    void sbMCClick(ui::Component*) { memory_ = 0; }
    void sbMRClick(ui::Component*);
    void sbMSClick(ui::Component*);
    void sbMPClick(ui::Component*);
    void sbMMClick(ui::Component*);
    void sbBackClick(ui::Component*);
    void sbCTClick(ui::Component*);
    void sbCClick(ui::Component*);
    void sbCEClick(ui::Component*);
    void sbExportClick(ui::Component*);
    void FormKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);

private:
    double value() const;
    void setValue(double v);
    void tape(const std::string& line);
    void operation(const std::string& op);
    // False (after the box, the calculator cleared) when the arithmetic has no result.
    bool evaluate();
    void unary(const char* tapeBefore, const char* tapeAfter, int which);
    void failed(const std::string& message);

    double memory_ = 0;
    double accumulator_ = 0;
    std::string operator_;
    bool newNumber_ = true;
    bool accValid_ = false;
};

// at: the control that opens it; the window opens under it (else where it was).
void showCalculator(const ui::Control* at = nullptr);

}  // namespace kyutils
