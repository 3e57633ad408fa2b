#pragma once
// One right (a system and a function code) and the two ways of checking a set of required
// rights against an operator's rights: any of them, or all of them.
#include <memory>
#include <string>

#include "manager/config/SysID.h"
#include "manager/db/User.h"

namespace mng {

class SysRight {
public:
    SysRight(SysID system, std::string code) : system_(system), code_(std::move(code)) {}
    SysID getSystem() const { return system_; }
    const std::string& getCode() const { return code_; }
    // Codes compare exactly, byte by byte.
    friend bool operator==(const SysRight& a, const SysRight& b) {
        return a.system_ == b.system_ && a.code_ == b.code_;
    }

private:
    SysID system_;
    std::string code_;
};

// The rights of the codes separated by ";" (an empty code between two ";" is kept, a
// trailing ";" adds nothing), each for the given system, without repeats.
SysRights rightsFromCodes(SysID system, const std::string& codes);
void addRight(SysRights& rights, const SysRight& right);
// 0-based position of the right, or -1.
int indexOfRight(const SysRights& rights, const SysRight& right);
bool containsRight(const SysRights& rights, const SysRight& right);

// A strategy made for one check of the examined set (not owned).
class CheckAlgorythmBase {
public:
    explicit CheckAlgorythmBase(const SysRights& examined) : examined_(examined) {}
    virtual ~CheckAlgorythmBase() = default;
    virtual bool check(const SysRights& required) const = 0;

protected:
    const SysRights& examined_;
};

// True when at least one required right is held; false for an empty requirement.
class CheckAlgorythmAny : public CheckAlgorythmBase {
public:
    using CheckAlgorythmBase::CheckAlgorythmBase;
    bool check(const SysRights& required) const override;
};

// True when every required right is held; true for an empty requirement.
class CheckAlgorythmAll : public CheckAlgorythmBase {
public:
    using CheckAlgorythmBase::CheckAlgorythmBase;
    bool check(const SysRights& required) const override;
};

inline constexpr int kCheckAny = 0;
inline constexpr int kCheckAll = 1;

// kind 0: any, kind 1: all; any other kind has no strategy and answers false.
bool checkRights(const SysRights& examined, const SysRights& required, int kind);
bool hasRights(const User& user, const SysRights& required, int kind);

}  // namespace mng
