#pragma once
// What the lease and the perpetual-usufruct searches share: the contract with its current
// main owner, and the searches by invoice, by parcel and by person, over each system's own
// tables.
#include <memory>
#include <string>

#include "swm/Konto.h"
#include "swm/forms/TSWMFrmQueryBuilder.h"
#include "swm/forms/TSWMFrmQueryBuilderPdm.h"

namespace ui {
class ComboBox;
class Edit;
struct FormSource;
}  // namespace ui

namespace swm {

// A contract system's tables and columns.
struct UmowySQL {
    const char* konta;         // the contracts, as ktw
    const char* podmioty;      // their owners, as pdm
    const char* faktury;       // the invoices, as fkt
    const char* fakturaDok;    // the invoice's document id in fkt
    const char* fakturaNumer;  // the invoice number searched and ordered by
    const char* um2dzk;        // the contracts' parcels, as udz
    const char* kontoColumns;  // the contract's columns listed
};

// The contract with its current main owner and the owner's name and address, then the
// search's own joins, then the category.
std::string umowyFromMainOwner(const UmowySQL& sql, const std::string& joins);
// The owner's columns umowyFromMainOwner joins, after a comma.
extern const char* const kUmowyOwnerColumns;
// The category of the contract, as vkt.
extern const char* const kUmowyKategoria;
void showUmowyNotFound();

class TSWMFrmQueryBuilderFktUm : public TSWMFrmQueryBuilder {
public:
    ~TSWMFrmQueryBuilderFktUm() override;
    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

protected:
    TSWMFrmQueryBuilderFktUm(ui::Component* owner, const UmowySQL& sql, const ui::FormSource& form);

private:
    const UmowySQL& sql_;
    ui::Edit* edNumerFkt = nullptr;
    ui::ComboBox* cbStatus = nullptr;
    std::unique_ptr<StatusKonta::Combo> status_;
};

class TSWMFrmQueryBuilderDzkUm : public TSWMFrmQueryBuilder {
public:
    ~TSWMFrmQueryBuilderDzkUm() override;
    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

protected:
    TSWMFrmQueryBuilderDzkUm(ui::Component* owner, const UmowySQL& sql, const ui::FormSource& form);

private:
    const UmowySQL& sql_;
    ui::Edit* edObrebNr = nullptr;
    ui::Edit* edDzialkaNr = nullptr;
    ui::Edit* edUlica = nullptr;
    ui::Edit* edNumerPorz = nullptr;
    ui::Edit* edNumerKW = nullptr;
    ui::ComboBox* cbStatus = nullptr;
    std::unique_ptr<StatusKonta::Combo> status_;
};

// A contract system's search by person: what personQuery takes, the category joined after
// `from`, and the contract's archive flag for the status.
struct UmowyPdmSQL {
    const char* from;      // the contracts and their current owners, as ktw and pdm
    const char* osoba;     // the owner's person id
    const char* adres;     // the owner's address id
    const char* kolumny;   // the contract's columns listed
    const char* porzadek;  // the order after the name
    const char* archiwum;  // the contract's archive flag
};

class TSWMFrmQueryBuilderPdmUm : public TSWMFrmQueryBuilderPdm {
public:
    ~TSWMFrmQueryBuilderPdmUm() override;
    mng::Query buildQuery() override;

protected:
    TSWMFrmQueryBuilderPdmUm(ui::Component* owner, const UmowyPdmSQL& sql, const ui::FormSource& form);

private:
    const UmowyPdmSQL& sql_;
    ui::ComboBox* cbStatus = nullptr;
    std::unique_ptr<StatusKonta::Combo> status_;
};

}  // namespace swm
