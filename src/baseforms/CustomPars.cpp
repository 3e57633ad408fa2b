#include "CustomPars.h"

#include "core/Exception.h"
#include "manager/config/VKException.h"
#include "utils/kyutils/TMyIni.h"

namespace obgui {

namespace {

const char* const kSekcja = "WARTOŚCI DOMYŚLNE";
const char* const kStale = "STAŁE PARAMETRY";

std::unique_ptr<CustomPars>& customParsHolder()
{
    static std::unique_ptr<CustomPars> holder;
    return holder;
}

char firstLetter(const std::string& text, char def) { return text.empty() ? def : text[0]; }

}  // namespace

CustomPars& CustomPars::instance()
{
    std::unique_ptr<CustomPars>& holder = customParsHolder();
    if (!holder)
        holder.reset(new CustomPars());
    return *holder;
}

void CustomPars::release() { customParsHolder().reset(); }

CustomPars::CustomPars()
{
    std::string klucz;
    std::string wartosc;
    try {
        const core::TDateTime dzis = core::Date();
        dataKsg_ = dzis;
        dataWyk_ = dzis;
        ini_ = std::make_unique<kyutils::TMyIni>();
        const core::TDateTime pobranie = ini_->readDateTime(kSekcja, "Pobranie", dzis - 1);
        ini_->writeDateTime(kSekcja, "Pobranie", dzis);
        dataKsg_ = core::DateOf(pobranie) < dzis ? dzis : ini_->readDateTime(kSekcja, "Data ksg.", dzis);
        dataWyk_ = ini_->readDateTime(kSekcja, "Data wyk.", dzis);
        auto litera = [&](const char* key, char def) {
            klucz = key;
            wartosc = ini_->readString(kSekcja, key, std::string(1, def));
            return firstLetter(wartosc, def);
        };
        typ_ = litera("Typ", 'W');
        korekta_ = litera("Korekta", 'W');
        rata_ = ini_->readInteger(kSekcja, "Rata", 1);
        przOdp_ = ini_->readInteger(kSekcja, "PrzOdp", 1);
        forma_ = litera("Forma", 'K');
        kosztyAdm_ = core::Currency::fromDouble(ini_->readFloat(kStale, "Kwota kosztów administracyjnych", 8.8));
    } catch (const std::exception& e) {
        const auto* range = dynamic_cast<const core::ERangeError*>(&e);
        const auto* core = dynamic_cast<const core::Exception*>(&e);
        std::string details = range ? "Błąd zakresu łańcucha znaków" : core ? core->message() : e.what();
        details += "\r\n\tSekcja:\t";
        details += kSekcja;
        details += ",\t\r\n\tNazwa zmiennej:\t" + klucz + ",\t\r\n\tWartość zmiennej:\t" + wartosc + ",";
        throw mng::VKEDefault("Błąd podczas wczytywania wartości domyślnych! CustomPars::CustomPars(void) ", details,
                              "PROGMAIN\\CustomPars", "CustomPars::CustomPars", __LINE__);
    }
}

CustomPars::~CustomPars()
{
    try {
        write();
    } catch (...) {
        // At program end there is no one to tell.
    }
}

void CustomPars::write()
{
    ini_->writeDateTime(kSekcja, "Data ksg.", core::DateOf(dataKsg_));
    ini_->writeDateTime(kSekcja, "Data wyk.", core::DateOf(dataWyk_));
    ini_->writeString(kSekcja, "Typ", std::string(1, typ_));
    ini_->writeString(kSekcja, "Korekta", std::string(1, korekta_));
    ini_->writeString(kSekcja, "Forma", std::string(1, forma_));
    ini_->writeInteger(kSekcja, "Rata", rata_);
    ini_->writeInteger(kSekcja, "PrzOdp", przOdp_);
}

}  // namespace obgui
