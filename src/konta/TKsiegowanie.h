#pragma once
// One posting of the liabilities ledger, a row of OB_KSIEG: the base record TKsg (amount,
// VAT, dates, year, notes, operator) and TKsiegowanie (type, ids, status, links).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Variant.h"
#include "data/FieldType.h"
#include "konta/TIdK.h"

namespace data {
class DataSet;
class Field;
class Params;
class RowStore;
}  // namespace data

namespace konta {

using TTypKsg = char;

// A type letter the ledger does not know.
class EZlyTypKsg : public core::Exception {
public:
    EZlyTypKsg() : core::Exception("Próba przypisania złego typu księgowania") {}
    std::string className() const override { return "EZlyTypKsg"; }
};

struct TGridCol {
    int pole = 0;
    int szerokosc = 0;
};
using TGridCols = std::vector<TGridCol>;

class TKsg {
public:
    enum StawkaVAT { svBrak = 32, svA = 65, svB, svC, svD, svE, svF, svN = 78, svZ = 90 };

    TKsg() = default;
    TKsg(const TKsg&) = default;
    TKsg(TKsg&&) = default;
    explicit TKsg(const data::DataSet& ds);
    TKsg& operator=(const TKsg&) = default;
    TKsg& operator=(TKsg&&) = default;
    virtual ~TKsg() = default;

    virtual void ToDS(data::DataSet& ds) const;
    virtual void FromDS(const data::DataSet& ds);
    virtual void FromPars(data::Params& params);

    bool operator==(const TKsg& o) const;

    int GetRata() const { return RATA; }
    void SetRata(int v) { RATA = v; }
    int GetIdRaty() const { return ID_RATY; }
    void SetIdRaty(int v) { ID_RATY = v; }
    int GetRodzajPO() const { return RODZAJ_PO; }
    void SetRodzajPO(int v) { RODZAJ_PO = v; }
    core::Currency GetKwota() const { return KWOTA; }
    void SetKwota(core::Currency v) { KWOTA = v; }
    int GetProcVat() const { return PROC_VAT; }
    void SetProcVat(int v) { PROC_VAT = v; }
    core::Currency GetKwotaVat() const { return KWOTA_VAT; }
    void SetKwotaVat(core::Currency v) { KWOTA_VAT = v; }
    core::TDateTime GetDataKsg() const { return DATA_KSG; }
    void SetDataKsg(core::TDateTime v) { DATA_KSG = v; }
    core::TDateTime GetDataWyk() const { return DATA_WYK; }
    void SetDataWyk(core::TDateTime v) { DATA_WYK = v; }
    int GetRok() const { return ROK; }
    void SetRok(int v) { ROK = v; }
    int GetRokObr() const { return ROK_OBR; }
    void SetRokObr(int v) { ROK_OBR = v; }
    const std::string& GetUwagi() const { return NOTES; }
    void SetUwagi(const std::string& v) { NOTES = v; }
    int GetOperator() const { return OPERATOR; }
    void SetOperator(int v) { OPERATOR = v; }
    int getIdDok() const { return ID_DOK; }
    void setIdDok(int v) { ID_DOK = v; }
    char getStawkaVat() const { return STAWKA_VAT; }
    // The stored letter's value; a letter outside the nine reads as svN.
    StawkaVAT getStawkaVAT() const;
    void setStawkaVAT(int stawka);

protected:
    int RATA = 0;
    int ID_RATY = -1;
    int RODZAJ_PO = -1;
    core::Currency KWOTA;
    char STAWKA_VAT = 'N';
    int PROC_VAT = 0;
    core::Currency KWOTA_VAT;
    core::TDateTime DATA_KSG = 0;
    core::TDateTime DATA_WYK = 0;
    int ROK = -1;
    int ROK_OBR = -1;
    std::string NOTES;
    int OPERATOR = -1;
    int ID_DOK = 0;
};

// Where a posting's columns stand among the fields of a dataset or the columns of rows read
// as values: found once, then used for row after row.
class TPolaKsg {
public:
    static constexpr int kLiczba = 32;
    using Pola = std::array<data::Field*, kLiczba>;
    using Kolumny = std::array<int, kLiczba>;

    // The fields of an open dataset (they follow its current row).
    explicit TPolaKsg(const data::DataSet& ds);
    // Columns by name, in the order of the rows' values.
    explicit TPolaKsg(const std::vector<std::string>& nazwy);

    // Whether the named column of a posting is among them.
    bool maKolumne(const std::string& nazwa) const;
    // Whether the fields found are plain data fields, read from the dataset's store as they
    // stand: then rows of the store can be read without the fields (FromStore).
    bool zeSkladu() const { return zeSkladu_; }

private:
    friend class TKsiegowanie;
    Pola pola_{};
    Kolumny kolumny_{};
    // Of the fields found: their store columns and types.
    Kolumny sklad_{};
    std::array<data::FieldType, kLiczba> typy_{};
    bool zeSkladu_ = false;
};

class TKsiegowanie : public TKsg {
public:
    TKsiegowanie() = default;
    TKsiegowanie(const TKsiegowanie&) = default;
    TKsiegowanie(TKsiegowanie&&) = default;
    explicit TKsiegowanie(const data::DataSet& ds);
    TKsiegowanie& operator=(const TKsiegowanie&) = default;
    TKsiegowanie& operator=(TKsiegowanie&&) = default;

    void ToDS(data::DataSet& ds) const override;
    void FromDS(const data::DataSet& ds) override;
    // The current row of `ds` through its fields found once in `pola`.
    void FromDS(const data::DataSet& ds, const TPolaKsg& pola);
    // One row read as values, its columns named in `kolumny`; the four account ids must be
    // among them.
    void FromRow(const TPolaKsg& kolumny, const std::vector<core::Variant>& wiersz);
    // One row of the store of the dataset `pola` were found in (zeSkladu), read as FromDS
    // reads the row through the fields; the four account ids must be among them.
    void FromStore(const TPolaKsg& pola, const data::RowStore& sklad, const std::uint8_t* wiersz);
    void FromPars(data::Params& params) override;

    // Sets TYP and its name; an unknown letter raises EZlyTypKsg and changes nothing.
    void setTyp(TTypKsg typ);
    TTypKsg getTyp() const { return TYP; }
    const std::string& getNazwaTypu() const { return nazwaTypu_; }
    // Display name of a type letter; empty for a letter the ledger does not know.
    static const char* nazwaTypu(TTypKsg typ);

    int getIdKsg() const { return ID_KSG; }
    void setIdKsg(int v) { ID_KSG = v; }
    int getOldIdKsg() const { return OLD_ID_KSG; }
    void setOldIdKsg(int v) { OLD_ID_KSG = v; }
    const std::string& getForma() const { return FORMA; }
    void setForma(const std::string& v) { FORMA = v; }
    core::TDateTime getDataRlz() const { return DATA_RLZ; }
    void setDataRlz(core::TDateTime v) { DATA_RLZ = v; }
    bool getBiezace() const { return BIEZACE; }
    void setBiezace(bool v) { BIEZACE = v; }
    const std::string& getStatus() const { return STATUS; }
    void setStatus(const std::string& v) { STATUS = v; }
    int getNumerWpl() const { return NUMER_WPL; }
    void setNumerWpl(int v) { NUMER_WPL = v; }
    int getKontrKsg() const { return KONTRKSG; }
    void setKontrKsg(int v) { KONTRKSG = v; }
    const TIdKW& getIdKW() const { return idKW_; }
    void setIdKW(const TIdKW& v) { idKW_ = v; }
    const TIdKK& getIdKK() const { return idKK_; }
    void setIdKK(const TIdKK& v) { idKK_ = v; }
    int getIdZobowW() const { return ID_ZOBOW_W; }
    void setIdZobowW(int v) { ID_ZOBOW_W = v; }
    core::TDateTime getPotwOdb() const { return POTWODB; }
    void setPotwOdb(core::TDateTime v) { POTWODB = v; }
    const std::string& getRazem() const { return RAZEM; }
    void setRazem(const std::string& v) { RAZEM = v; }
    const std::string& getObWym() const { return OB_WYM; }
    void setObWym(const std::string& v) { OB_WYM = v; }
    int getIdSkl() const { return ID_SKL; }
    void setIdSkl(int v) { ID_SKL = v; }

    // One field by its code (0 ID_KSG ... 17 RAZEM).
    std::string TekstPola(int pole) const;
    core::Variant WartoscPola(int pole) const;
    bool PoleRowne(int pole, const std::string& tekst) const;
    std::string TekstKolumny(int pole, const std::string& sufiks) const;
    std::string Wiersz(const TGridCols& kolumny, const std::string& sufiks, std::string wzorzec) const;

    bool operator==(const TKsiegowanie& o) const;

private:
    template <class Zrodlo> void czytaj(const Zrodlo& zrodlo);

    TTypKsg TYP = 'P';
    int ID_KSG = -1;
    int OLD_ID_KSG = -1;
    std::string nazwaTypu_ = "przypis";
    std::string FORMA;
    core::TDateTime DATA_RLZ = 0;
    bool BIEZACE = true;
    std::string STATUS = "N";
    int NUMER_WPL = 0;
    int KONTRKSG = -1;
    TIdKW idKW_;
    TIdKK idKK_;
    int ID_ZOBOW_W = -1;
    core::TDateTime POTWODB = 0;
    std::string RAZEM = " ";
    std::string OB_WYM = "R";
    int ID_SKL = -1;
};

// The row insert every writer of postings binds from a posting (34 columns).
extern const std::string SQL_INSERT_OB_KSIEG;

// Text of an amount in lists: empty for 0, else "###,###,##0.00 zł".
std::string TekstKwoty(core::Currency kwota);

// Sets every NULL field of the current row to NULL once more, explicitly.
void clearNullFields(data::DataSet& ds);

}  // namespace konta
