#pragma once
// The owners of a title's account as its debtors: every owner but proxies, the main owner
// ("G") as the main debtor with the authority taken from its tax office. Debtors are
// appended to what the title holds.
class Tytul;
class TytulID;

class IWl2Tyt {
public:
    virtual void addWl(const TytulID& _Id, Tytul& _Tyt) = 0;
    virtual ~IWl2Tyt() = default;
};

class Wl2Tyt : public IWl2Tyt {
public:
    // Errors come out as VKEDefault; what was appended before the error stays.
    void addWl(const TytulID& _Id, Tytul& _Tyt) override;
};
