#pragma once
// The older SQN form: one line per database of the running system, "path|name".
#include <string>
#include <vector>

#include "manager/config/Configuration.h"
#include "manager/config/iotypes/ConfigurationIO.h"

namespace mng {

class ConfigurationIOSqn : public ConfigurationIO {
public:
    struct line {
        std::string path;  // before the first "|"
        std::string name;  // after it; empty when there is none
    };
    using lines = std::vector<line>;

    ConfigurationIOSqn(std::string fileName, Configuration& configuration)
        : configuration_(configuration), fileName_(std::move(fileName)) {}

    Configuration& getConfiguration() override { return configuration_; }
    void load() override;
    void save() override;

    // The lines of a file's text (Windows-1250 bytes), as load reads them.
    static lines splitLines(const std::string& bytes);

private:
    Configuration& configuration_;
    std::string fileName_;
};

class VKEConfigSqn : public VKException {
public:
    using VKException::VKException;
    std::string className() const override { return "VKEConfigSqn"; }
};

}  // namespace mng
