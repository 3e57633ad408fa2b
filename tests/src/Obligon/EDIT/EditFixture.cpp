#include "EditFixture.h"

#include "core/CodePage.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "utils/kyutils/TMyIni.h"
#include "utils/ptr/Pattern.h"

namespace fs = std::filesystem;

int ZlapaneWyjscie::zapisz(const char* operacja, const core::StringList& l, const ptr::Pattern& p)
{
    Dokument d{operacja, p.fileName, {}};
    for (const std::string& s : l)
        d.linie.push_back(s);
    dokumenty.push_back(std::move(d));
    return 1;
}

int ZlapaneWyjscie::printPatternLines(const core::StringList& l, const ptr::Pattern& p, prn::PrinterSetup*)
{
    return zapisz("druk", l, p);
}
int ZlapaneWyjscie::previewPatternLines(const core::StringList& l, const ptr::Pattern& p, prn::PrinterSetup*)
{
    return zapisz("podglad", l, p);
}
int ZlapaneWyjscie::editPatternLines(const core::StringList& l, const ptr::Pattern& p, int, prn::PrinterSetup*)
{
    return zapisz("edycja", l, p);
}

EditDb::EditDb()
{
    folder = fs::path(db_->folder()) / "edit";
    fs::create_directories(folder);
    core::SetProgramSettings("VELMORA.INI", folder.string());
    ptr::setPatternOutput(&wyjscie);
    mng::Manager::getInstance().setErrorDialog(
        [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
            bledy.push_back(info.getTitle() + "|" + info.getDescription() + "|" + info.getExceptionMessage());
        });
}

EditDb::~EditDb()
{
    mng::Manager::getInstance().setErrorDialog({});
    ptr::setPatternOutput(nullptr);
    core::SetProgramSettings({});
}

std::string EditDb::wzorzec(const std::string& nazwa, const std::string& tekst)
{
    const std::string sciezka = (folder / nazwa).string();
    core::writeFileBytes(sciezka, core::toCp1250(tekst));
    return sciezka;
}

void EditDb::ini(const std::string& sekcja, const std::string& klucz, const std::string& wartosc)
{
    kyutils::TMyIni().writeString(sekcja, klucz, wartosc);
}

std::vector<std::string> EditDb::jedyny()
{
    EXPECT_EQ(wyjscie.dokumenty.size(), 1u);
    return wyjscie.dokumenty.empty() ? std::vector<std::string>{} : wyjscie.dokumenty.back().linie;
}

bool EditDb::logBledow() const { return fs::exists(fs::path(db_->folder()) / "errors_log.xml"); }
