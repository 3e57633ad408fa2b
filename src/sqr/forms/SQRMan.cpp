/*
 * Keeps the macros for the report window and lends them to it as raw pointers. run gives a fresh
 * TFSQLraps its folder, macros and rights flag first and then blocks in ShowModal, so macros_
 * outlives the window that borrows from it.
 */
#include "sqr/forms/SQRMan.h"

#include "core/Files.h"
#include "core/Text.h"
#include "manager/config/VKException.h"
#include "sqr/T_SQRraps.h"
#include "sqr/forms/TFSQLraps.h"

namespace sqr {

namespace {

[[noreturn]] void cannotCreate(const std::string& folder)
{
    throw mng::VKEDefault("Błąd 1: Nie mogę utowrzyć katalogu \n" + folder, "", "sqr\\SQRMan",
                          "SQRMan::workFolderFor", __LINE__);
}

}  // namespace

SQRMan::SQRMan(bool reducedEdition) : reduced_(reducedEdition) { registerStandardMacros(); }

SQRMan::~SQRMan() = default;

void SQRMan::registerStandardMacros()
{
    for (auto& m : standardMacros())
        macros_.push_back(std::move(m));
}

void SQRMan::run(ui::Component* owner, const std::string& folder, bool checkRights)
{
    auto w = std::make_unique<TFSQLraps>(owner, nullptr, reduced_);
    w->setWorkFolder(folder);
    for (const auto& m : macros_)
        w->addMacro(m.get());
    w->setCheckRights(checkRights);
    w->ShowModal();
}

// The pointer must come from new and be given once; a second unique_ptr on it would delete it
// twice.
void SQRMan::addMacro(SQRMakro* macro) { macros_.emplace_back(macro); }

std::vector<SQRMakro*> SQRMan::macros() const
{
    std::vector<SQRMakro*> v;
    for (const auto& m : macros_)
        v.push_back(m.get());
    return v;
}

std::string SQRMan::workFolderFor(const std::string& folder)
{
    // A folder of blanks alone counts as none given.
    if (core::Trim(folder).empty())
        return defaultWorkFolder();
    const std::string f = core::IncludeTrailingPathDelimiter(folder);
    if (!core::DirectoryExists(f) && !core::CreateDir(core::ExcludeTrailingPathDelimiter(f)))
        cannotCreate(f);
    return f;
}

}  // namespace sqr
