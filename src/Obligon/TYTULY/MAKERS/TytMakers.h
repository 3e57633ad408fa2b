#pragma once
// Title makers: each fills a new enforcement title for one account and, depending on the
// maker, lets the operator check it in a dialog, prints it and stores it. The factory hands
// them out by name; an unknown name gives the maker that does nothing.
#include <map>
#include <memory>
#include <string>

class Tytul;
class TTytWyk;
class TTytWykSzcz;
class Zal2Itms;
class Wl2Tyt;
namespace konta {
class TKonto;
}
namespace mng {
class QueryDB;
}

class ITytulMaker {
public:
    // The title's id holds the system, the account, the title year and the date of issue;
    // the title's own date of issue gives the years of its number and signature.
    virtual void make(Tytul& tytul) = 0;
    virtual ~ITytulMaker() = default;
};

class TytMakerNone : public ITytulMaker {
public:
    void make(Tytul&) override {}
};

// Fills the title from the account, its reminders, the interest tables and the program INI
// file, with a reserved number and signature; no window. Errors pass on, with what was
// filled kept and the values still reserved.
class TytMakerSilent : public ITytulMaker {
public:
    TytMakerSilent();
    ~TytMakerSilent() override;
    void make(Tytul& tytul) override;

private:
    void openQueries(const Tytul& tytul);
    void loadKonto();
    void closeQueries();

    std::unique_ptr<mng::QueryDB> ksiegowania_;
    std::unique_ptr<mng::QueryDB> upomnienia_;
    std::unique_ptr<mng::QueryDB> kodOdsetek_;
    std::unique_ptr<mng::QueryDB> stopa_;
    std::unique_ptr<konta::TKonto> konto_;
    std::unique_ptr<Zal2Itms> zal2Itms_;
    std::unique_ptr<Wl2Tyt> wl2Tyt_;
};

// The silent fill, then the simple dialog; "Zapisz" marks the title printed ("D") and hands it
// to the storage, anything else leaves the values reserved for the next title.
class TytMaker : public ITytulMaker {
public:
    TytMaker();
    ~TytMaker() override;
    void make(Tytul& tytul) override;
    // "Drukuj": the dialog's current state opened in the title document; nothing stored.
    void onPrint();
    TTytWyk& dialog() { return *dialog_; }

private:
    std::unique_ptr<TTytWyk> dialog_;
};

// The silent fill, then the detailed dialog; "Zapisz" hands the title to the storage,
// anything else gives the reserved number and signature back.
class TytMakerDetail : public ITytulMaker {
public:
    TytMakerDetail();
    ~TytMakerDetail() override;
    void make(Tytul& tytul) override;
    void onPrint();
    TTytWykSzcz& dialog() { return *dialog_; }

private:
    std::unique_ptr<TTytWykSzcz> dialog_;
};

class TytulMakerFactory {
public:
    static TytulMakerFactory& instance();
    ~TytulMakerFactory();

    // "TytMakerNone", "TytMakerSilent", "TytMaker", "TytMakerDetail", once.
    void registerAll();
    // The maker of that name (compared exactly), else the one that does nothing. Registers
    // the makers first when nobody has.
    ITytulMaker* get(const std::string& nazwa);
    // Deletes every maker (and with them their dialogs and queries); the next get registers
    // them again.
    void clear();

private:
    TytulMakerFactory() = default;
    std::map<std::string, std::unique_ptr<ITytulMaker>> makers_;
    bool zarejestrowane_ = false;
};
