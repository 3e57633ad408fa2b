#pragma once
// The base of the systems' account previews: a modal dialog showing one account on tabbed
// pages. A system's dialog fills it in loadKonto; showKonto loads and shows it and reports a
// failed load itself. Controls: TSWMDisplayKonto.form.
#include <string>

#include "swm/Konto.h"
#include "ui/Form.h"

namespace data {
class DataSet;
}

namespace ui {
class Button;
class PageControl;
class Panel;
}  // namespace ui

namespace swm {

class TSWMDisplayKonto : public ui::Form {
public:
    explicit TSWMDisplayKonto(ui::Component* owner = nullptr);
    ~TSWMDisplayKonto() override;

    // Fills the dialog with the account and sets its caption.
    virtual void loadKonto(const KontoID& konto) = 0;

    // Loads and shows the account modally. A failure of either is reported as "Błąd podczas
    // wczytywania danych konta wymiarowego" (error log and error dialog) and not passed on.
    void showKonto(const KontoID& konto);

    // Display and edit format of each numeric field of the ";"-separated list; a missing
    // field raises the dataset's error.
    static void setMoneyFormat(data::DataSet& dataSet, const std::string& fields, const std::string& format);
    // Every ":ID_SYSTEMU", then every ":ID_KONTA_W" of the text replaced by the account's ids.
    static std::string bindParams(const std::string& sql, const KontoID& konto);
    // "Podgląd konta z systemu " + title + " (id: " + the account's id; the system adds the rest.
    static std::string captionStart(const std::string& sysTitle, const KontoID& konto);

    void FormKeyPress(ui::Component* sender, char32_t& key);
    void bbCloseClick(ui::Component* sender);

protected:
    ui::Panel* Panel1 = nullptr;
    ui::Panel* Panel2 = nullptr;
    ui::Panel* Panel3 = nullptr;
    ui::PageControl* pcPages = nullptr;
    ui::Button* bbClose = nullptr;
};

}  // namespace swm
