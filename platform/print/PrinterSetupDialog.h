#pragma once
// The printer set-up dialog ("Ustawienia drukarki"): printer, orientation, copies, duplex
// and the page range. PrinterSetupForm is its window (form "PrinterSetupDialog":
// cbPrinter, rgOrientation, seCopies, cbDuplex, rgRange, seFrom, seTo, bbOk, bbCancel), so
// tests answer it like any modal form.
#include "print/Printer.h"
#include "ui/Component.h"
#include "ui/Form.h"

#include <string>

namespace ui {
class ComboBox;
class RadioGroup;
class SpinEdit;
}  // namespace ui

namespace prn {

class PrinterSetupForm : public ui::Form {
public:
    explicit PrinterSetupForm(ui::Component* owner = nullptr);
    ui::ComboBox* cbPrinter = nullptr;
    ui::RadioGroup* rgOrientation = nullptr;
    ui::SpinEdit* seCopies = nullptr;
    ui::ComboBox* cbDuplex = nullptr;
    ui::RadioGroup* rgRange = nullptr;
    ui::SpinEdit* seFrom = nullptr;
    ui::SpinEdit* seTo = nullptr;
};

class PrinterSetupDialog : public ui::Component {
public:
    explicit PrinterSetupDialog(ui::Component* owner = nullptr) : ui::Component(owner) {}

    std::string PrinterName;        // empty: the default printer
    bool Landscape = false;
    int Copies = 1;
    Duplex DuplexMode = Duplex::Simplex;
    bool AllPages = true;
    int FromPage = 1, ToPage = 1;
    int MaxPage = 0;                // 0: no page range offered

    // True with the fields changed when the user confirmed.
    bool Execute();
};

}  // namespace prn
