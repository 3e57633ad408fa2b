#pragma once
// The entry to the report generator: owns the macros every report may use, decides the
// folder that receives the report files and shows the report list and runner window.
#include <memory>
#include <string>
#include <vector>

#include "sqr/forms/SQRMakro.h"

namespace ui {
class Component;
}

namespace sqr {

class SQRMan {
public:
    // The reduced edition offers the report-template output and fixed dictionary lists.
    explicit SQRMan(bool reducedEdition = true);
    ~SQRMan();
    SQRMan(const SQRMan&) = delete;
    SQRMan& operator=(const SQRMan&) = delete;

    // The manager takes ownership.
    void addMacro(SQRMakro* macro);
    std::vector<SQRMakro*> macros() const;

    // Shows the report list and runner window modally; returns when it closes.
    void run(ui::Component* owner, const std::string& folder, bool checkRights);

    // The folder that receives the report files: the given one with a trailing delimiter
    // (created when missing), else the generator's own owner-only folder of this user
    // (defaultWorkFolder), in both editions. Raises mng::VKEDefault "Błąd 1: Nie mogę
    // utowrzyć katalogu " when the given folder cannot be made.
    static std::string workFolderFor(const std::string& folder);

private:
    void registerStandardMacros();

    std::vector<std::unique_ptr<SQRMakro>> macros_;
    bool reduced_;
};

}  // namespace sqr
