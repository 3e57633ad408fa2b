#pragma once
// One assessment account loaded from its postings into posting groups, balanced, with
// its balances and its statement by instalment.
#include <memory>
#include <string>
#include <vector>

#include "konta/TGrupyKsg.h"

namespace data {
class DataSet;
class Query;
}

namespace konta {

// One statement row: its texts (nine in statement rows) and the lines it needs.
class TStringRow : public std::vector<std::string> {
public:
    unsigned LiczbaLinii = 0;
    std::string Tekst() const;
};
using TStringRows = std::vector<TStringRow>;

class TKonto {
public:
    TKonto();
    TKonto(const TKonto&) = delete;
    TKonto& operator=(const TKonto&) = delete;

    void Wyczysc();
    void UstawDate(const core::TDateTime& data);
    // The postings of `ds` (every row but those of STATUS "S"; with `razem` other than "_" only
    // the rows of that RAZEM). A dataset that is not open is opened, read and closed again (also
    // when reading fails); a query that is not open is read straight from its cursor.
    void WczytajKonto(data::DataSet* ds, const std::string& razem);
    void PodzKsg(const TKsiegowanie& ksg);
    bool NormujZnak(TKsiegowanie& ksg);
    void WczytajNaDzien(data::DataSet* ds, TKonto& wzorzec, const core::TDateTime& dataGraniczna);

    void Bilansuj(bool zastapSalda, bool ratyZal);
    void Rozlicz(TGrupyKsg& naleznosci, TGrupyKsg& wplaty);
    core::Currency SaldoKoncowe() const;
    core::Currency SaldoDnia() const;
    core::Currency WplatyBiezace() const;
    // The three above and the current year's group sums they take, each group walked once.
    struct TSumy {
        core::Currency przypisy, odpisy, umorzenia, zwroty, wplatyBiezace, saldoDnia, saldoKoncowe;
    };
    TSumy Sumy() const;
    void WykazWgRat();
    void BudujWykaz(bool biezace);
    std::string WykazGrupy(bool biezace, const TGrupyKsg& grupa, int pole, int szerokosc, int rata,
                           int& licznik) const;
    std::string WykazNadplatZal(int pole, int rata, int& licznik) const;

    TKsiegowanie m_Ksg;
    int m_MaxRata = 0;
    core::TDateTime m_Data = 0;

    TSalda m_SaldoZal{'S', false};
    TGrupyKsg m_SaldaZal{'S', false};
    TGrupyKsg m_SaldaUjZal{'S', false};
    TGrupyKsg m_SaldaOdsZal{'I', false};
    TGrupyKsg m_SaldaOdsUjZal{'I', false};
    TGrupyKsg m_PrzypisyZal{'P', false};
    TGrupyKsg m_PrzypisyWymZal{'P', false};
    TGrupyKsg m_PrzypisyInneZal{'P', false};
    TGrupyKsg m_OdpisyZal{'O', false};
    TGrupyKsg m_OdpisyWymZal{'O', false};
    TGrupyKsg m_OdpisyInneZal{'O', false};
    TGrupyKsg m_WplatyZal{'W', false};
    TGrupyKsg m_WplatyUjZal{'W', false};
    TGrupyKsg m_ZwrotyZal{'Z', false};
    TGrupyKsg m_UmorzeniaZal{'M', false};
    TGrupyKsg m_PrzypisyBiez{'P', true};
    TGrupyKsg m_PrzypisyWymBiez{'P', true};
    TGrupyKsg m_PrzypisyInneBiez{'P', true};
    TGrupyKsg m_OdpisyBiez{'O', true};
    TGrupyKsg m_OdpisyWymBiez{'O', true};
    TGrupyKsg m_OdpisyInneBiez{'O', true};
    TGrupyKsg m_WplatyBBiez{'B', true};
    TGrupyKsg m_WplatyBiez{'W', true};
    TGrupyKsg m_WplatyUjBiez{'W', true};
    TGrupyKsg m_UmorzeniaBiez{'M', true};
    TGrupyKsg m_Koszty{'K', true};
    TGrupyKsg m_ZwrotyBiez{'Z', true};
    TGrupyKsg m_Odsetki{'D', true};
    TGrupyKsg m_PrzypisyOdsWym{'F', true};
    TGrupyKsg m_PrzypisyOdsInne{'F', true};
    TGrupyKsg m_OdpisyOdsWym{'G', true};
    TGrupyKsg m_OdpisyOdsInne{'G', true};
    TGrupyKsg m_ZwrotyOds{'H', true};
    TGrupyKsg m_SaldaOds{'I', true};
    TGrupyKsg m_OplatyProl{'C', true};
    TGrupyKsg m_OplatyRestr{'E', true};
    TGrupyKsg m_PrzypisyOcz{'P', true};
    TGrupyKsg m_OdpisyOcz{'O', true};

    std::unique_ptr<TGrupyKsg> m_WplatyRazem;

    TGrupyKsg m_NadplataZal{'+', true};
    TGrupyKsg m_Naleznosci{'+', true};
    TGrupyKsg m_Wplaty{'+', true};
    TGrupyKsg m_Nadplata{'+', true};
    TGrupyKsg m_Zaleglosc{'+', true};

    TGrupyKsg m_RobZwroty{'Z', true};
    TGrupyKsg m_RobWplaty{'W', true};
    TGrupyKsg m_RobNaleznosci{'P', true};
    TGrupyKsg m_RobOdpisy{'O', true};
    TGrupyKsg m_RobNalZal{'+', true};
    TGrupyKsg m_RobWplZal{'+', true};
    TGrupyKsg m_RobUmorzeniaZal{'M', true};
    TGrupyKsg m_RobUmorzeniaBiez{'M', true};
    TGrupyKsg m_RobNalZalPrzed{'+', true};
    TGrupyKsg m_RobWplZalPrzed{'+', true};

    TStringRows m_WierszeBiez;
    TStringRows m_WierszeZal;

private:
    class TTeksty;
    class TWykazRat;
    struct TWykazy;
    void wykazy(TWykazy& biez, TWykazy& zal) const;
    void Rozlicz(TGrupyKsg& naleznosci, TGrupyKsg& wplaty, core::Currency sumaNal, core::Currency sumaWpl);
    void zbudujWykaz(bool biezace, const TWykazy& w);
    std::vector<TGrupyKsg*> grupyWczytane();
    // The rows of an open dataset, through its fields found once (or straight from its store).
    void WczytajZbior(data::DataSet& ds, const std::string& razem);
    bool WczytajSklad(data::DataSet& ds, const TPolaKsg& pola, const std::string& razem);
    bool WczytajKursorem(data::Query& q, const std::string& razem);
    // m_Ksg into its groups.
    void Dopisz();
};

}  // namespace konta
