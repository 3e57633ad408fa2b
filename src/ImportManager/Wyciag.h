#pragma once
// Statement records: a statement (header and lines), a line with its four per-system
// splits, and one split. Plain values; texts are UTF-8.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace vxl {

using core::Currency;
using core::TDateTime;

// System ids of the shared database a line can belong to.
enum : int { kSysNone = 0, kSysOblig = 8, kSysBudget = 128, kSysVelmora = 512 };

class PrzelewDet {
public:
    PrzelewDet() = default;
    PrzelewDet(int idSystemu, char checked) : idSystemu_(idSystemu), checked_(checked) {}

    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    Currency getKwota() const { return kwota_; }
    void setKwota(Currency k) { kwota_ = k; }
    Currency getKwotaZaks() const { return kwotaZaks_; }
    void setKwotaZaks(Currency k) { kwotaZaks_ = k; }
    const std::string& getStatus() const { return status_; }
    void setStatus(std::string s) { status_ = std::move(s); }
    int getIdSystemu() const { return idSystemu_; }
    void setIdSystemu(int id) { idSystemu_ = id; }
    char getChecked() const { return checked_; }
    void setChecked(char c) { checked_ = c; }

private:
    int id_ = -1;
    Currency kwota_;
    Currency kwotaZaks_;
    std::string status_;
    int idSystemu_ = kSysNone;
    char checked_ = 'T';
};

class Przelew {
public:
    // The four splits (systems 0, 128, 8, 512) are held in the line itself.
    using Dets = std::array<PrzelewDet, 4>;

    Przelew();

    int getId() const { return id_; }
    const std::string& getPoczKom() const { return poczKom_; }
    const std::string& getNwk() const { return nwk_; }
    const std::string& getNrWycMc() const { return nrWycMc_; }
    Currency getSaldoPocz() const { return saldoPocz_; }
    TDateTime getSaldoPoczData() const { return saldoPoczData_; }
    TDateTime getDataWal() const { return dataWal_; }
    TDateTime getDataKsieg() const { return dataKsieg_; }
    const std::string& getZnacObc() const { return znacObc_; }
    const std::string& getKodKsieg() const { return kodKsieg_; }
    const std::string& getRefK() const { return refK_; }
    const std::string& getRefB() const { return refB_; }
    const std::string& getOpisKsieg() const { return opisKsieg_; }
    const std::string& getTytulem() const { return tytulem_; }
    const std::string& getNrBKontr() const { return nrBKontr_; }
    const std::string& getNrKKontr() const { return nrKKontr_; }
    Currency getSaldoKonc() const { return saldoKonc_; }
    TDateTime getSaldoKoncData() const { return saldoKoncData_; }
    const std::string& getNazwaAdresKontr() const { return nazwaAdresKontr_; }
    char getDekret() const { return dekret_; }
    char getKsieg() const { return ksieg_; }
    const std::string& getOperator() const { return operator_; }
    int getIdWyciag() const { return idWyciag_; }
    // Sum of the splits' amounts.
    Currency getKwota() const;

    void setId(int id) { id_ = id; }
    void setPoczKom(std::string v) { poczKom_ = std::move(v); }
    void setNwk(std::string v) { nwk_ = std::move(v); }
    void setNrWycMc(std::string v) { nrWycMc_ = std::move(v); }
    void setSaldoPocz(Currency v) { saldoPocz_ = v; }
    void setSaldoPoczData(TDateTime v) { saldoPoczData_ = v; }
    void setDataWal(TDateTime v) { dataWal_ = v; }
    void setDataKsieg(TDateTime v) { dataKsieg_ = v; }
    void setZnacObc(std::string v) { znacObc_ = std::move(v); }
    void setKodKsieg(std::string v) { kodKsieg_ = std::move(v); }
    void setRefK(std::string v) { refK_ = std::move(v); }
    void setRefB(std::string v) { refB_ = std::move(v); }
    void setOpisKsieg(std::string v) { opisKsieg_ = std::move(v); }
    void setTytulem(std::string v) { tytulem_ = std::move(v); }
    void setNrBKontr(std::string v) { nrBKontr_ = std::move(v); }
    void setNrKKontr(std::string v) { nrKKontr_ = std::move(v); }
    void setSaldoKonc(Currency v) { saldoKonc_ = v; }
    void setSaldoKoncData(TDateTime v) { saldoKoncData_ = v; }
    void setNazwaAdresKontr(std::string v) { nazwaAdresKontr_ = std::move(v); }
    void setDekret(char v) { dekret_ = v; }
    void setOperator(std::string v) { operator_ = std::move(v); }
    void setIdWyciag(int v) { idWyciag_ = v; }

    // Merges a working split into the split of its system.
    void addDet(const PrzelewDet& det);
    // Every split back to id -1, amounts 0, no status, checked; system ids stay.
    void clearDets();

    Dets::iterator begin() { return dets_.begin(); }
    Dets::iterator end() { return dets_.end(); }
    Dets::const_iterator begin() const { return dets_.begin(); }
    Dets::const_iterator end() const { return dets_.end(); }
    const Dets& dets() const { return dets_; }

private:
    int id_ = -1;
    std::string poczKom_;
    std::string nwk_ = "-1";
    std::string nrWycMc_;
    Currency saldoPocz_ = Currency::fromInt(-1);
    TDateTime saldoPoczData_ = 0;
    TDateTime dataWal_ = 0;
    TDateTime dataKsieg_ = 0;
    std::string znacObc_;
    std::string kodKsieg_;
    std::string refK_ = "-1";
    std::string refB_ = "-1";
    std::string opisKsieg_;
    std::string tytulem_;
    std::string nrBKontr_ = "-1";
    std::string nrKKontr_ = "-1";
    Currency saldoKonc_ = Currency::fromInt(-1);
    TDateTime saldoKoncData_ = 0;
    std::string nazwaAdresKontr_;
    char dekret_ = 'N';
    char ksieg_ = 'N';
    std::string operator_;
    int idWyciag_ = -1;
    Dets dets_;
};

// Storage of a statement's lines. A large block (a statement of many thousands of lines)
// is advised to the kernel for huge pages: filling it then takes a few page faults instead
// of one for every 4 KB, which is most of the time of reading a large file.
void* allocateLines(std::size_t bytes);
void freeLines(void* p, std::size_t bytes) noexcept;

template <class T>
struct LineAllocator {
    using value_type = T;
    LineAllocator() = default;
    template <class U>
    LineAllocator(const LineAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLines(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freeLines(p, n * sizeof(T)); }
    friend bool operator==(const LineAllocator&, const LineAllocator&) { return true; }
};

class Wyciag {
public:
    using Lines = std::vector<Przelew, LineAllocator<Przelew>>;

    int getId() const { return id_; }
    TDateTime getDataGodz() const { return dataGodz_; }
    char getArchived() const { return archived_; }
    const std::string& getPatch() const { return patch_; }
    const std::string& getBank() const { return bank_; }
    const std::string& getNazwaWyc() const { return nazwaWyc_; }
    int getIdDok() const { return idDok_; }
    const std::string& getTypDok() const { return typDok_; }
    TDateTime getData() const { return data_; }
    char getTyp() const { return typ_; }

    void setDataGodz(TDateTime v) { dataGodz_ = v; }
    void setArchived(char v) { archived_ = v; }
    void setPatch(std::string v) { patch_ = std::move(v); }
    void setBank(std::string v) { bank_ = std::move(v); }
    void setNazwaWyc(std::string v) { nazwaWyc_ = std::move(v); }
    void setIdDok(int v) { idDok_ = v; }
    void setData(TDateTime v) { data_ = v; }

    void add(const Przelew& line) { lines_.push_back(line); }
    void reserve(std::size_t lines) { lines_.reserve(lines); }
    // Removes the lines; the header stays.
    void clear() { lines_.clear(); }

    Lines::const_iterator begin() const { return lines_.begin(); }
    Lines::const_iterator end() const { return lines_.end(); }
    std::size_t size() const { return lines_.size(); }
    const Przelew& operator[](std::size_t i) const { return lines_[i]; }
    // The last lines, for the readers that complete them afterwards.
    Przelew& lineAt(std::size_t i) { return lines_[i]; }

private:
    int id_ = -1;
    TDateTime dataGodz_ = 0;
    char archived_ = 'N';
    std::string patch_;
    std::string bank_;
    std::string nazwaWyc_;
    int idDok_ = -1;
    std::string typDok_;
    TDateTime data_ = 0;
    char typ_ = 'W';
    Lines lines_;
};

// The parameterised inserts of the statement tables, one parameter per column.
extern const char* const kInsertWyciag;
extern const char* const kInsertPrzelew;
extern const char* const kInsertPrzelewDet;

}  // namespace vxl
