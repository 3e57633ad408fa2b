#pragma once
// The postings of an account of a year read once and kept with the versions the database
// gave their rows (RDB$RECORD_VERSION). Read again, they come from a copy of the last read
// when nothing of them was written since (their number and versions the same), and only
// the rows written since are read, by their keys, into a copy of the rest when some were
// (found by one walk of the scope in the engine, or else by the versions of all its rows);
// otherwise, or when anything is uncertain, they are read whole.
#include <functional>
#include <memory>
#include <string>

namespace data {
class RowStore;
}
namespace mng {
class QueryDB;
}

namespace Data4Ksg {

// Which postings: wybor 0 those of a sub-account (ID_ZOBOW, ID_KONTA_K = id1, id2), 1 those
// of an assessment account (ID_SYSTEMU, ID_KONTA_W), of the year rok; warunek, where given,
// narrows them further (a condition on the row as K, the same as the whole read's).
struct ZakresKsiegowan {
    int wybor = -1, id1 = 0, id2 = 0, rok = 0;
    std::string warunek;
    bool operator==(const ZakresKsiegowan&) const = default;
};

class OdczytKsiegowan {
public:
    // A new query of the connection and transaction the whole read runs in.
    using Zapytanie = std::function<std::unique_ptr<mng::QueryDB>()>;
    // kolumny: the select list of the whole read over OB_KSIEG K (its columns by name);
    // zapytanie: where its queries run (by default the program's own queries').
    explicit OdczytKsiegowan(std::string kolumny, Zapytanie zapytanie = {});
    ~OdczytKsiegowan();
    OdczytKsiegowan(const OdczytKsiegowan&) = delete;
    OdczytKsiegowan& operator=(const OdczytKsiegowan&) = delete;

    using Otworz = std::function<void(std::shared_ptr<data::RowStore>)>;
    enum class Skad { kopia, uzupelnione, calosc };
    // The scope's rows now. calosc reads them whole into the caller's dataset and gives the
    // rows as read (or null: nothing is kept); otherwise otworz gets rows of its own (a copy,
    // what its holder writes into them stays there).
    Skad czytaj(const ZakresKsiegowan& z, const std::function<std::shared_ptr<data::RowStore>()>& calosc,
                const Otworz& otworz);
    // The last read of the scope given to otworz without asking the database; false when
    // none is kept.
    bool kopia(const ZakresKsiegowan& z, const Otworz& otworz) const;
    bool zapamietany(const ZakresKsiegowan& z) const;
    void zapomnij();
    // The holder wrote into the scope since its last read: the next read asks no state (it
    // would differ) and looks for the rows written at once.
    void zapisano();

private:
    struct Odczyt;
    std::string kolumny_;
    Zapytanie zapytanie_;
    std::unique_ptr<Odczyt> ostatni_;
    bool zapisano_ = false;
};

}  // namespace Data4Ksg
