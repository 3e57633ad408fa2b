#pragma once
// "Ustawienia drukarki": edits the text-printer settings of a PrinterSetup; "Zapisz" stores
// them and writes the settings file, "Anuluj" changes nothing.
#include "ui/Form.h"

#include <string>
#include <vector>

namespace ui {
class ComboBox;
class Edit;
class FileDialog;
class GroupBox;
class RadioGroup;
}  // namespace ui

namespace prn {

class PrinterSetup;

class TSetupTXT : public ui::Form {
public:
    explicit TSetupTXT(ui::Component* owner = nullptr);

    // The long form (482 high) shows the system printer and the temporary folder above
    // the LPT group; the short one (366 high) only the LPT group, at the top.
    int execute(PrinterSetup* setup, bool showWindowsPrinter);
    // Lays the dialog out without showing it.
    void arrange(bool showWindowsPrinter);
    void setSetup(PrinterSetup* setup) { setup_ = setup; }

    void loadFromSetup();
    void storeToSetup();
    void fillLptPrinters(const std::string& fileName, const std::string& printerName);
    void selectWindowsPrinter(const std::string& name);

    // The system printer chosen in this program (the default printer until one is chosen).
    static std::string currentWindowsPrinter();

    ui::GroupBox* gbLptPrinter = nullptr;
    ui::GroupBox* gbWinPrinter = nullptr;
    ui::Edit* edSetupFile = nullptr;
    ui::ComboBox* cbLptPrns = nullptr;
    ui::ComboBox* cbPortNo = nullptr;
    ui::Edit* edPrnFile = nullptr;
    ui::ComboBox* cbPrnCodePg = nullptr;
    ui::RadioGroup* rgPage = nullptr;
    ui::RadioGroup* rgLPI = nullptr;
    ui::RadioGroup* rgCPI = nullptr;
    ui::ComboBox* cbWinPrinters = nullptr;
    ui::Edit* edTempDir = nullptr;
    ui::FileDialog* odgSetupFile = nullptr;

private:
    void FormShow(ui::Component*);
    void edSetupFileChange(ui::Component*);
    void cbWinPrintersChange(ui::Component*);
    void sbSetupFileClick(ui::Component*);
    void sbPrnSetupClick(ui::Component*);
    void sbTempDirClick(ui::Component*);
    void bbCloseClick(ui::Component*);
    void on_key_press(ui::Component* sender, char32_t& key);

    bool loading_ = false;
    PrinterSetup* setup_ = nullptr;
    std::vector<std::string> winPrinters_;
};

}  // namespace prn
