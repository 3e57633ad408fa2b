/*
 * Calls the server's counter procedures through a single StoredProcDB object. Since that object is
 * reused, each call starts with prepareCall(), which switches the procedure and sets the three
 * common parameters. getValue() checks the code first and then takes a value with retries, while
 * applyValue() reports a value back. Database errors from those two calls are rethrown as
 * VKECounterDB, which carries the counter's data for the error report.
 */
#include "manager/db/CounterDB.h"

#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/StoredProcDB.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"
#include "xml/XMLSequence.h"

namespace mng {

namespace {
const char* const kCounterDBSource = "source\\liczniki\\liczniki";
}

// Copies what it needs from the counter and the pair, so the exception stays valid after both are
// gone.
VKECounterDB::VKECounterDB(std::string message, std::string sourceFile, std::string function, int line,
                           const CounterDB& c, const CounterPair& p)
    : VKException(message, std::move(sourceFile), std::move(function), line),
      system_(c.getSystem()),
      year_(c.getYear()),
      code_(p.getCode()),
      value_(p.getValue()),
      description_(message) {}

VKECounterDB::VKECounterDB(std::string message, std::string sourceFile, std::string function, int line,
                           const CounterDB& c, const CounterPair& p, const std::exception& cause)
    : VKException(message, std::move(sourceFile), std::move(function), line, cause),
      system_(c.getSystem()),
      year_(c.getYear()),
      code_(p.getCode()),
      value_(p.getValue()),
      description_(message) {}

std::string VKECounterDB::getDescription() const {
    std::string s = "ID systemu: " + std::to_string(system_.getID()) + "\nRok podatkowy: " +
                    std::to_string(year_) + "\nKod licznika: " + code_;
    // -1 is the default of CounterPair and means that no value was taken yet, so the line is left
    // out. The XML attribute below is written even then.
    if (value_ != -1) s += "\nWartość: " + std::to_string(value_);
    return s;
}

void VKECounterDB::addXMLAttributes(xmlLib::XMLSequence& element) const {
    auto counter = std::make_unique<xmlLib::XMLSequence>("counter", 0, -1, nullptr);
    counter->addAttribute(new xmlLib::AttributeInt("sysID", system_.getID()));
    counter->addAttribute(new xmlLib::AttributeInt("year", year_));
    counter->addAttribute(new xmlLib::AttributeStr("code", code_));
    counter->addAttribute(new xmlLib::AttributeInt("value", value_));
    element.addElement(counter.release());
}

CounterDB::CounterDB(SysID system, bool lkFamily)
    : system_(system), proc_(std::make_unique<StoredProcDB>()), lk_(lkFamily) {}

CounterDB::~CounterDB() = default;

// "GET_VALUE" becomes "LK_GET_VALUE" for the LK family and "LN_GET_VALUE" otherwise.
std::string CounterDB::procedure(const char* operation) const { return std::string(lk_ ? "LK_" : "LN_") + operation; }

// Parameters are set after prepare(), on the procedure just named. APPLY_VALUE needs WARTOSC as
// well, which its caller adds afterwards.
void CounterDB::prepareCall(const char* operation, const CounterPair& pair) {
    proc_->setProcName(procedure(operation));
    proc_->prepare();
    proc_->paramByName("IDSYSTEMU").SetValue(core::Variant(system_.getID()));
    proc_->paramByName("ROK").SetValue(core::Variant(year_));
    proc_->paramByName("KODLICZNIKA").SetValue(core::Variant(pair.getCode()));
}

// Only a KODBLEDU of 1 means that the code exists. An exception counts as false too, so getValue()
// then reports an unknown code.
bool CounterDB::checkCode(const CounterPair& pair) {
    try {
        prepareCall("CHECK_CODE", pair);
        proc_->execute();
        return proc_->paramByName("KODBLEDU").AsInteger() == 1;
    } catch (...) {
        return false;
    }
}

int CounterDB::getValue(CounterPair& pair) {
    if (!checkCode(pair))
        throw VKECounterDB("Licznik o podanym kodzie nie istnieje!", kCounterDBSource, "CounterDB::getValue", 195, *this, pair);
    prepareCall("GET_VALUE", pair);
    // Up to 11 attempts, each in its own transaction and with the parameters set once above. There
    // is no pause between them. Only core::Exception is retried; other exceptions leave at once.
    for (int attempt = 1;; ++attempt) {
        try {
            proc_->startTransaction();
            proc_->execute();
            proc_->commit();
            // Set only after the commit, so a failed attempt leaves the pair's value unchanged.
            pair.setValue(proc_->paramByName("WARTOSC").AsInteger());
            break;
        } catch (const core::Exception& e) {
            // A failing rollback is ignored so that the error of the attempt itself decides what
            // happens next and, on the 11th failure, becomes the cause of the exception.
            try {
                proc_->rollback();
            } catch (...) {
            }
            if (attempt >= 11)
                throw VKECounterDB("Błąd przy próbie pobrania wartości z licznika", kCounterDBSource, "CounterDB::getValue",
                                   234, *this, pair, e);
        }
    }
    return pair.getValue();
}

// Makes one attempt, unlike getValue(), and starts no transaction of its own.
void CounterDB::applyValue(const CounterPair& pair) {
    try {
        prepareCall("APPLY_VALUE", pair);
        proc_->paramByName("WARTOSC").SetValue(core::Variant(pair.getValue()));
        proc_->execute();
    } catch (const core::Exception& e) {
        throw VKECounterDB("Błąd podczas próby zatwierdzenia wartości licznika", kCounterDBSource, "CounterDB::applyValue",
                           268, *this, pair, e);
    }
}

void CounterDB::applyValue(const std::string& code, int value) { applyValue(CounterPair(code, value)); }

}  // namespace mng
