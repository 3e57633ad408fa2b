#pragma once
// The storage of enforcement titles: one title with its chosen co-debtors and items in one
// transaction, marking the account's received reminders that held its postings as taken
// over; the reserved number and signature confirmed after the commit, given back after a
// failure. Also whether an account has an active title (W, D, O or Z).
#include <memory>
#include <string>

namespace konta {
class TIdKW;
}
namespace mng {
class QueryDB;
class TransactionDB;
}  // namespace mng

class Tytul;
class TytulID;
class TytulItem;

class TytulMan {
public:
    static TytulMan& instance();
    // Drops the statements (a switch to another database); the next instance prepares anew.
    static void zwolnij();
    ~TytulMan();

    // Asks "Czy zatwierdzić wystawiony tytuł?"; on Yes stores a copy of the title (a title
    // without a number gets one from the title counter). A failure before the commit stores
    // nothing and gives the reserved values back; a failed confirmation after it keeps them
    // used and names the stored title.
    void save(const Tytul& tytul);
    bool countActive(const konta::TIdKW& konto);

    void saveTyt(const Tytul& tytul);
    void saveWl(const Tytul& tytul);
    void saveZal(const Tytul& tytul);
    void setItm2Upom(const TytulID& id, const TytulItem& item, bool wczesniejszy);

private:
    TytulMan();
    void przygotuj();

    bool przygotowany_ = false;
    std::unique_ptr<mng::TransactionDB> transakcja_;
    std::unique_ptr<mng::QueryDB> insTyt_;
    std::unique_ptr<mng::QueryDB> insOs_;
    std::unique_ptr<mng::QueryDB> insKsg_;
    std::unique_ptr<mng::QueryDB> upomnienia_;
    std::unique_ptr<mng::QueryDB> oznacz_;
    std::unique_ptr<mng::QueryDB> aktywne_;
};
