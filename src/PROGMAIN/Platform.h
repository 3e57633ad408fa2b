#pragma once
// The start-up of the stamp-duty program after the framework: the splash, the database
// link, the connection, the schema update, the operator's login and the entity register.
// One instance per process. (The entity register has its own nms::Platform.)
#include <functional>
#include <string>

namespace mng {
class ConnectionInfo;
}

class Platform {
public:
    static Platform& getInstance();

    // Runs the whole sequence; never raises. A failed step is logged and shown as
    // "Błąd uniemożliwiający pracę" and leaves the platform not initialised.
    void initialize(bool showSplash);
    bool isInitialised() const { return initialised_; }
    // Closes the entity register; the platform is not initialised afterwards.
    void shutdown();
    // The schema update step; raises when the database cannot be brought up to date.
    void updateDatabase();

    // Run between the link's choice and the connection (the program makes a missing
    // embedded database here); false stops the start-up.
    std::function<bool(const mng::ConnectionInfo&)> prepareDatabase;
    // The update scripts' folder ("" = "SPT" beside the program).
    std::string scriptFolder;
    // The entity register reads its parameters from VK_PARAMS (reduced edition).
    bool reducedRegister = false;

private:
    Platform() = default;
    void run(bool showSplash);
    bool initialised_ = false;
    bool registerStarted_ = false;
};
