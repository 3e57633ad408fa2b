#pragma once
// What the ledger's dictionaries share: the error wrapping of their operations and the
// building of an in-memory dictionary dataset.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Variant.h"
#include "data/Field.h"

namespace data {
class ClientDataSet;
}

namespace fkdict::detail {

// Runs body; a VKEDefault becomes a VKEDefault titled `title` with the caught
// description, a carriage return and `signature` as details; any other error of the
// class library a VKEDefault titled with its message and detailed with `signature`.
void chron(const std::string& title, const std::string& source, const std::string& function,
           const std::string& signature, int line, const std::function<void()>& body);
// Only the second rule (the caught message becomes the title).
void chronTytul(const std::string& source, const std::string& function, const std::string& signature, int line,
                const std::function<void()>& body);

// Closes the dataset, defines the fields anew, creates it empty and appends the rows.
void wypelnij(data::ClientDataSet& ds, const std::vector<data::FieldDef>& pola,
              const std::vector<std::vector<core::Variant>>& wiersze);

// A process-wide dictionary: built on the first call, dropped by zwolnij (program end or a
// switch to another database), after which the next call builds it anew.
template <class T>
class Jedynak {
public:
    template <class F>
    static T& instance(F&& buduj) {
        std::unique_ptr<T>& p = ptr();
        if (!p) p = buduj();
        return *p;
    }
    static void zwolnij() { ptr().reset(); }

private:
    // The holder itself is never destroyed, so zwolnij() is safe at any time, also from the
    // destructor of another static that was built before the instance was first asked for.
    static std::unique_ptr<T>& ptr() {
        static auto* p = new std::unique_ptr<T>();
        return *p;
    }
};

}  // namespace fkdict::detail
