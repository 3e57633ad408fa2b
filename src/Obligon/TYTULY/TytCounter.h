#pragma once
// The number and signature of the title being made: at most one reserved value of each of
// the counters "OBLTYT" (numbers, one sequence per system) and "OBLTST" (signature values,
// per system or shared, per year), kept until the title is stored (apply) or dropped
// (cancel); and the signature makers the setting "Własna sygnatura" chooses.
#include <map>
#include <memory>
#include <string>

#include "manager/config/SysID.h"

namespace hvtools {
class DBCounter;
}

class TytulID;

class TytCounter {
public:
    static TytCounter& instance();
    // Drops the counters' statements (a switch to another database); reserved values are
    // forgotten, neither applied nor cancelled.
    static void zwolnij();
    ~TytCounter();

    // The reserved value, reused only for the system (and, for a signature, the year) it was
    // drawn under; a value reserved under another is given back first. A value the counter
    // did not deliver raises and leaves nothing reserved.
    int getNumer(int rok, mng::SysID system);
    int getSygn(int rok, mng::SysID system);
    // Confirm or give back both reserved values; either way nothing stays reserved. The
    // first error is raised after both were tried.
    void apply();
    void cancel();

private:
    struct Rezerwacja {
        int wartosc = -1;
        int system = 0;
        int rok = 0;
    };
    TytCounter();
    int pobierz(hvtools::DBCounter& licznik, Rezerwacja& r, int rok, mng::SysID system, const char* kod,
                const char* nazwa);
    void zakoncz(bool zatwierdz);

    std::unique_ptr<hvtools::DBCounter> numery_;
    std::unique_ptr<hvtools::DBCounter> sygnatury_;
    Rezerwacja numer_;
    Rezerwacja sygn_;
};

class ISygnMaker {
public:
    virtual std::string make(int rok, const TytulID& id) = 0;
    virtual ~ISygnMaker() = default;
};

// system/account/title year/signature value, the value counted under the title's system
// and the year passed.
class MainSygnMaker : public ISygnMaker {
public:
    std::string make(int rok, const TytulID& id) override;
};

// Empty: the operator types the signature.
class EmptySygnMaker : public ISygnMaker {
public:
    std::string make(int rok, const TytulID& id) override;
};

// The bare signature value, counted under system 1 and the year passed.
class SimpleSygnMaker : public ISygnMaker {
public:
    std::string make(int rok, const TytulID& id) override;
};

class SygnMakerFctry {
public:
    // The maker of "Własna sygnatura" in [TYT EDITOR] (read at each call): 1 empty, 2 simple,
    // anything else the main maker.
    static ISygnMaker& get();

private:
    SygnMakerFctry();
    std::map<int, std::unique_ptr<ISygnMaker>> makers_;
};
