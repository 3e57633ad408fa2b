#pragma once
// The payment-order module's data: its debtors and creditors (prz_PRZELEWY) and its
// register of orders (prz_NREJPRZEL) as cached datasets over the module connection, the
// two numbering procedures, and the reading and writing of parties and orders. One global
// instance, made and freed by the module's manager.
#include <memory>
#include <string>

#include "ui/Graphics.h"

namespace data {
class ClientDataSet;
class DataSetProvider;
class DataSource;
class Query;
}  // namespace data
namespace mng {
class ConnectionMan;
class QueryDB;
class StoredProcDB;
}  // namespace mng

namespace przelewy {

class TOsoba;
class TPrzelew;

class TdmModul {
public:
    TdmModul();
    ~TdmModul();
    TdmModul(const TdmModul&) = delete;
    TdmModul& operator=(const TdmModul&) = delete;

    // The module connection (null: the program's); the module frees it only when it owns it.
    void inicjuj(mng::ConnectionMan* connection, bool ownsConnection);
    void zamknij();

    std::unique_ptr<mng::QueryDB> nowaKwerenda();
    std::unique_ptr<mng::StoredProcDB> nowaProcedura();
    mng::ConnectionMan* getConnection() const { return connection_; }

    // The next order id and the next party number from the transfers system's procedures.
    int nowyIdPrzelewu();
    int nowyIdOsoby();

    // The parties of one kind whose upper-cased name holds the filter, by number or name.
    bool filtrujOsoby(int kind, bool orderByNumber, const std::string& nameFilter);
    // The party list window for choosing; the chosen number or -1.
    int wybierzOsobe(int kind, const std::string& proposedName);
    // The number of the first party of the kind whose name holds the text; -1 when none.
    int szukajOsoby(const std::string& name, int kind);
    // cdstaOsoby read afresh and positioned on the party; false when there is none.
    bool znajdzOsobe(int number, int kind);
    bool wczytajOsobe(int number, int kind, TOsoba& party);
    // A new party (number -1) is numbered and appended, another one written into the
    // current row of the party list.
    bool zapiszOsobe(TOsoba& party);
    // A new order (id -1) gets its id at once and a new row; another one is updated.
    // dataset: cdsRejestr when null.
    // zId: the order is new although it carries an id (one reserved with nowyIdPrzelewu).
    bool zapiszPrzelew(TPrzelew& order, data::ClientDataSet* dataset = nullptr, bool zId = false);
    // Appends the order to the home-banking file of the settings.
    bool zapiszPrzekazEl(const TPrzelew& order);

    // The slip font of the settings (F_NAZWA, F_ROZMIAR, F_CHARSET).
    const ui::Font& czcionka() const { return fdgSelectFont_; }

    data::ClientDataSet& cdsOsoby() { return *cdsOsoby_; }
    data::ClientDataSet& cdstaOsoby() { return *cdstaOsoby_; }
    data::ClientDataSet& cdsRejestr() { return *cdsRejestr_; }
    data::ClientDataSet& cdsRejPrzel() { return *cdsRejPrzel_; }
    data::DataSource& dsOsoby() { return *dsOsoby_; }
    data::DataSource& dsRejPrzel() { return *dsRejPrzel_; }

    // The field's text, empty for a null field (text request of the register's lists).
    static std::string ConvStr_GetText(const data::ClientDataSet& ds, const std::string& field);

private:
    struct Zbior;
    void przygotuj(Zbior& z, const std::string& sql);
    void zwolnijKwerendy();

    mng::ConnectionMan* connection_ = nullptr;
    bool ownsConnection_ = false;
    ui::Font fdgSelectFont_;
    std::unique_ptr<data::ClientDataSet> cdsOsoby_, cdstaOsoby_, cdsRejestr_, cdsRejPrzel_;
    std::unique_ptr<data::DataSetProvider> dspOsoby_, dsptaOsoby_, dspRejestr_, dspRejPrzel_;
    std::unique_ptr<data::DataSource> dsOsoby_, dsRejPrzel_;
    std::unique_ptr<mng::QueryDB> quOsoby_, qutaOsoby_, quRejestr_, quRejPrzel_;
};

// The module's data while a manager is connected; null otherwise.
TdmModul* dmModul();
void setDmModul(TdmModul* module);

}  // namespace przelewy
