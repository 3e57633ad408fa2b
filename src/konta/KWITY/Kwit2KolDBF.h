#pragma once
// The cash-desk queue files: rows appended to the cash-desk program's dBase table, in the
// basic layout and in layout "nr 3".
#include <memory>
#include <string>

#include "Kwity.h"
#include "Ob2Cx.h"

namespace dbf {
class Query;
}

namespace kwity {

class PLConv;

// What the three queue layouts share: the statement prepared for the configured path.
class TDM_Kwit2KolBase {
public:
    virtual ~TDM_Kwit2KolBase();

    // False when the queue is off or its table cannot be prepared (the error logged and shown).
    bool init();
    virtual void insKwit2Kol(const TKwit& kwit) = 0;
    virtual void insKwity2Kol(const TKwity& kwity) = 0;

    dbf::Query& query() { return *m_qKolejka; }

protected:
    TDM_Kwit2KolBase(std::string templ, std::string lineBreak);

    std::unique_ptr<dbf::Query> m_qKolejka;

private:
    std::string templ_;
    std::string lineBreak_;
    std::string preparedPath_;
};

// Columns CZAS ... NIP; NRRATY carries over from receipt to receipt.
class TDM_Kwit2KolDBF : public TDM_Kwit2KolBase {
public:
    TDM_Kwit2KolDBF();
    void insKwit2Kol(const TKwit& kwit) override;
    void insKwity2Kol(const TKwity& kwity) override;
};

// Layout "nr 3": KOD_PROGR ... OPERATOR, numbers as floating values.
class TDM_Kwit2KolDBF1 : public TDM_Kwit2KolBase {
public:
    TDM_Kwit2KolDBF1();
    void insKwit2Kol(const TKwit& kwit) override;
    void insKwity2Kol(const TKwity& kwity) override;
};

// The Marvex layout: 31 values by position, texts in the code page of "PAGE_CODE_WYS"; the
// cash desk's queue reader is started after every row.
class TDM_Kwit2KolDBF2 : public TDM_Kwit2KolBase {
public:
    TDM_Kwit2KolDBF2();
    ~TDM_Kwit2KolDBF2() override;
    void insKwit2Kol(const TKwit& kwit) override;
    void insKwity2Kol(const TKwity& kwity) override;

private:
    void uruchomCzytnik();

    std::unique_ptr<PLConv> conv_;  // the texts' code page, read when the module is made
};

// A link that hands its work to its data module.
template <class DM>
class Ob2CxDM : public IOb2Cx {
public:
    bool init() override { return dm_.init(); }
    void insKwit2Kol(const TKwit& kwit) override { dm_.insKwit2Kol(kwit); }
    void insKwity2Kol(const TKwity& kwity) override { dm_.insKwity2Kol(kwity); }
    DM& dataModule() { return dm_; }

private:
    DM dm_;
};

using Ob2CxDBF = Ob2CxDM<TDM_Kwit2KolDBF>;
using Ob2CxDBF1 = Ob2CxDM<TDM_Kwit2KolDBF1>;
using Ob2CxDBF2 = Ob2CxDM<TDM_Kwit2KolDBF2>;

} // namespace kwity
