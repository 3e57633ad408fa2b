#pragma once
// Client side of one family of server-kept counters (LK_ or LN_ procedures) for a
// system id and a year: check the code, take the next value, apply a used value.
#include <memory>
#include <string>

#include "manager/config/SysID.h"
#include "manager/config/VKException.h"

namespace mng {

class StoredProcDB;

class CounterPair {
public:
    CounterPair(std::string code, int value = -1) : code_(std::move(code)), value_(value) {}
    const std::string& getCode() const { return code_; }
    int getValue() const { return value_; }
    void setValue(int v) { value_ = v; }

private:
    std::string code_;
    int value_;
};

class CounterDB;

class VKECounterDB : public VKException {
public:
    VKECounterDB(std::string message, std::string sourceFile, std::string function, int line,
                 const CounterDB& counter, const CounterPair& pair);
    // The caught error's message becomes the exception message; `message` the description.
    VKECounterDB(std::string message, std::string sourceFile, std::string function, int line,
                 const CounterDB& counter, const CounterPair& pair, const std::exception& cause);
    std::string className() const override { return "VKECounterDB"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;

    SysID getSystem() const { return system_; }
    int getYear() const { return year_; }
    const std::string& getCode() const { return code_; }
    int getValue() const { return value_; }

private:
    SysID system_;
    int year_;
    std::string code_;
    int value_;
    std::string description_;
};

class CounterDB {
public:
    // lkFamily: procedures "LK_..."; otherwise "LN_...".
    CounterDB(SysID system, bool lkFamily);
    ~CounterDB();

    int getValue(CounterPair& pair);
    void applyValue(const CounterPair& pair);
    void applyValue(const std::string& code, int value);

    SysID getSystem() const { return system_; }
    int getYear() const { return year_; }

private:
    bool checkCode(const CounterPair& pair);
    void prepareCall(const char* operation, const CounterPair& pair);
    std::string procedure(const char* operation) const;

    SysID system_;
    int year_ = 0;
    std::unique_ptr<StoredProcDB> proc_;
    bool lk_;
};

}  // namespace mng
