#pragma once
// The person search: person kind, name, PESEL, REGON, NIP, PKD and address fields turned
// into joins and conditions over the person register's tables. Each system's person search
// supplies buildQuery from these pieces.
// Controls: TSWMFrmQueryBuilderPdm.form.
#include "swm/forms/TSWMFrmQueryBuilder.h"

namespace ui {
class Edit;
class Label;
class RadioGroup;
}  // namespace ui

namespace swm {

class TSWMFrmQueryBuilderPdm : public TSWMFrmQueryBuilder {
public:
    // Table selectors of the person register's tables.
    enum { tAdres = 0, tMain = 1, tFiz = 2, tPrawne = 3, tMalz = 4 };

    explicit TSWMFrmQueryBuilderPdm(ui::Component* owner);

    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;

    // 'F', 'P', 'M' or 'N' as chosen in the radio group.
    char rodzajOsoby() const;
    void setRodzajOsoby(char kind);

    static std::string tableName(int selector);
    static std::string tableAlias(int selector, bool withDot);
    static std::string columnName(int selector, const std::string& column);
    static std::string joinClause(int selector, const std::string& expression);
    static std::string selectColumns();
    void addPredicates(mng::Query& query) const;
    // A system's person search: `from` joined with the register on the person and address
    // expressions (and the chosen kind's own table), `kolumny` with the persons' columns,
    // the conditions typed, ordered by the name and then `porzadek`.
    mng::Query personQuery(std::string from, const std::string& osoba, const std::string& adres,
                           const std::string& kolumny, const std::string& porzadek) const;

    void rgRodzajOsbClick(ui::Component* sender);

protected:
    void arrangeFields(char kind);
    void addNipPredicate(mng::Query& query) const;

    ui::RadioGroup* rgRodzajOsb = nullptr;
    ui::Label* laNazwa = nullptr;
    ui::Label* laImie = nullptr;
    ui::Label* laPesel = nullptr;
    ui::Label* laRegon = nullptr;
    ui::Edit* edNazwa = nullptr;
    ui::Edit* edImie = nullptr;
    ui::Edit* edPesel = nullptr;
    ui::Edit* edRegon = nullptr;
    ui::Edit* edNip = nullptr;
    ui::Edit* edPKD = nullptr;
    ui::Edit* edMiejsc = nullptr;
    ui::Edit* edUlica = nullptr;
    ui::Edit* edDom = nullptr;
    ui::Edit* edLokal = nullptr;
    ui::Edit* edKodP = nullptr;
    ui::Edit* edPoczta = nullptr;

private:
    char rodzaj_ = 'F';
};

}  // namespace swm
