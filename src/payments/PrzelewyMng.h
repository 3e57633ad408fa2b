#pragma once
// Entry point of the payment-order module: its connection (the program's, or one of its own
// to a link of the transfers system), its settings, its data module, the operator's login
// and the order window for an order prepared by the caller.
#include <string>

namespace mng {
class ConnectionMan;
}

namespace przelewy {

class TPrzelew;
struct PrzelParams;

// The transfers system: its links and its rights.
constexpr int kSystemPrzelewy = 27;

class PrzelewyMng {
public:
    // settingsPath: the module's settings file; empty: the default one. Connects at once;
    // a failure leaves the constructor as an exception.
    explicit PrzelewyMng(const std::string& settingsPath = {});
    ~PrzelewyMng();
    PrzelewyMng(const PrzelewyMng&) = delete;
    PrzelewyMng& operator=(const PrzelewyMng&) = delete;

    bool connect();
    void disconnect();
    bool login();
    // The order window for the order (in and out); the id of the first order it stored,
    // -1 when none (or without the right PRZDO).
    int edytujPrzelew(TPrzelew& order, PrzelParams* windowParameters);

    mng::ConnectionMan* getConnection() const { return connection_; }
    bool ownsConnection() const { return ownsConnection_; }
    bool isConnected() const { return connected_; }

    // The connection manager of the program.
    static mng::ConnectionMan* polaczenieProgramu();
    // Whether the transfers system can be reached: the program is that system, or the
    // configuration names it; otherwise a warning says what is missing and where it is set.
    static bool dostepny();

private:
    mng::ConnectionMan* connection_ = nullptr;
    bool ownsConnection_ = false;
    bool connected_ = false;
    std::string settingsPath_;
};

// Inside a handler: shows the exception being handled ("Błąd wewnętrzny programu").
void showExc();
// The text showExc shows for the exception being handled.
std::string tekstWyjatku();

}  // namespace przelewy
