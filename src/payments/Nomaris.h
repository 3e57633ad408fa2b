#pragma once
// The payment-order module's link to the person and entity register: the register's facade
// on the module connection, and the choice of an entity copied into a party.
#include <memory>

namespace nms {
class ManagerNM;
}

namespace przelewy {

class TOsoba;

class Nomaris {
public:
    // The one object, made on the first call over the data module's connection; an error
    // while making the facade reaches the caller and the next call tries again.
    static Nomaris& instance();
    // Destroys the object when it was made (at the end of the program, or between tests).
    static void zakoncz();

    ~Nomaris();
    Nomaris(const Nomaris&) = delete;
    Nomaris& operator=(const Nomaris&) = delete;

    void inicjuj();
    void zwolnij();
    bool gotowy() const { return gotowy_; }
    // The register's selection of any kind of entity; the party gets its person id and, as
    // its full name, the entity's name and one-line address. False when cancelled.
    bool wybierzOsobe(TOsoba& party);

private:
    Nomaris();
    bool gotowy_ = false;
    std::unique_ptr<nms::ManagerNM> managerNM_;
};

}  // namespace przelewy
