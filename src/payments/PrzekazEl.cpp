#include "payments/PrzekazEl.h"

#include "core/Exception.h"
#include "core/Files.h"
#include "core/Locale.h"
#include "core/NumberFormat.h"
#include "core/PlConv.h"
#include "core/Text.h"
#include "core/Tokens.h"
#include "payments/Params.h"
#include "ui/MessageBox.h"

#include <cerrno>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace przelewy {

FormatyPrzekEl::FormatyPrzekEl()
{
    add(PEL_BRAK, "");
    add(PEL_NETBANK, "NetBank");
    add(PEL_PBK, "PBK");
    add(PEL_ZORBA, "Zorba");
    add(PEL_PKO, "PKO");
    add(PEL_HOMECASH, "HomeCash");
    add(PEL_VIDEOTEL, "VideoTel");
    add(PEL_TRANSDYSK, "TransDysk");
    add(PEL_ELIXIR, "Elixir");
    add(PEL_VIDEOTEL2, "VideoTel - II wersja");
    add(PEL_ZORBA2, "Zorba - II wersja");
    add(PEL_MULTICASH, "MultiCash");
    add(PEL_PROFFICE, "PROFFICE");
    add(PEL_DEFCOM, "defCOM 2000");
    add(PEL_CITYDIRECT, "CityDirect");
}

const FormatyPrzekEl& formatyPrzekEl()
{
    static const FormatyPrzekEl formaty;
    return formaty;
}

namespace {

constexpr const char* pelZnacznikKth = "@KTH#";
constexpr const char* pelKoniecLinii = "\r\n";
constexpr const char* pelPytajniki = "???";

// A record's text in the code page of the settings.
std::string pelStronaKodowa(const std::string& utf8)
{
    std::string bytes = core::PlConv::fromUtf8(utf8, core::PlConv::PL_WIN);
    core::PlConv(core::PlConv::PL_WIN, ustawienia.stronaKodowaPel).convert(bytes.data(), bytes.size());
    return bytes;
}

// Amount texts: base ("123,45"), grosze ("12345"), point ("123.45").
struct PelKwota {
    std::string baza;
    std::string grosze;
    std::string kropka;
};

PelKwota pelKwota(double kwota)
{
    PelKwota k;
    k.baza = core::FormatFloat("############.00", kwota);
    const char sep = core::Locale::current().decimalSeparator;
    for (char c : k.baza) {
        if (c == sep) {
            k.kropka += '.';
        } else {
            k.grosze += c;
            k.kropka += c;
        }
    }
    return k;
}

// A quoted field; a quote inside would end the field early, so it becomes an apostrophe.
std::string pelQ(std::string_view s)
{
    std::string out = "\"";
    for (char c : s)
        out += c == '"' ? '\'' : c;
    out += '"';
    return out;
}

std::string pelPadR(std::string_view s, long n)
{
    return core::padRight(s, n);
}

std::string pelPadL(std::string_view s, long n, char32_t fill)
{
    return core::padLeft(s, n, fill);
}

std::string pelReplace(std::string s, char from, char to)
{
    for (char& c : s)
        if (c == from)
            c = to;
    return s;
}

// The creditor's account rest in '-' pieces, an empty first piece skipped.
std::vector<std::string> pelKawalki(const TOsoba& o)
{
    std::vector<std::string> out;
    core::Tokens t(o.reszta, '-');
    for (std::size_t i = 0; i < t.items().size(); ++i) {
        if (i == 0 && !o.reszta.empty() && o.reszta[0] == '-')
            continue;
        out.push_back(t.items()[i].text);
    }
    return out;
}

std::string pelKawalek(const std::vector<std::string>& p, std::size_t i, long n)
{
    return i < p.size() ? core::charLeft(p[i], n) : std::string();
}

// Field widths of the account rest's three pieces.
bool pelSzerokosci(int format, long (&w)[3])
{
    if (format == PEL_ZORBA) {
        w[0] = 12, w[1] = 5, w[2] = 12;
        return true;
    }
    if (format == PEL_PKO) {
        w[0] = 10, w[1] = 8, w[2] = 12;
        return true;
    }
    return false;
}

std::string pelNazwaJ(const TOsoba& o, std::string_view sep)
{
    return polaczLinie(35, o.getNazwaLinia(1), o.getNazwaLinia(2), o.getNazwaLinia(3), o.getNazwaLinia(4), sep);
}

// The order with every control character of its texts made a blank: a line break in a name
// or a title would split the record.
TPrzelew pelBezSterujacych(const TPrzelew& order)
{
    TPrzelew p = order;
    for (TOsoba* o : {&p.wierzyciel, &p.dluznik})
        for (std::string* t : {&o->nazwa, &o->bank, &o->nrBanku, &o->reszta, &o->lk, &o->identyfikator, &o->uwagi})
            *t = bezZnakowSterujacych(*t);
    p.tytul = bezZnakowSterujacych(p.tytul);
    return p;
}

// The two lines of defCOM: the order and the contractor.
std::pair<std::string, std::string> pelDefCom(const TPrzelew& p)
{
    const std::string acr = p.wierzyciel.getRachunek(true);
    return {p.dataText("mm'/'dd'/'yy") + "|" + pelKwota(p.kwota).baza + "|" + p.dluznik.getRachunek(true) + "|" + acr +
                "|" + polaczLinie(35, tytulPodatkowy(p), "", "", "", "|"),
            pelNazwaJ(p.wierzyciel, "|") + "|" + acr + "|||||"};
}

// CityDirect's value lines: none may read as the closing line "-1" (a leading '-' becomes
// '_', as name lines have it).
std::string pelBezZamkniecia(const std::string& blok)
{
    std::string out;
    std::size_t b = 0;
    while (b < blok.size()) {
        std::size_t e = blok.find('\n', b);
        if (e == std::string::npos)
            e = blok.size();
        const std::string linia = blok.substr(b, e - b);
        out += linia == "-1" ? "_1" : linia;
        if (e < blok.size())
            out += '\n';
        b = e + 1;
    }
    return out;
}

std::string pelRekord(const TPrzelew& p, int format)
{
    const TOsoba& cr = p.wierzyciel;
    const TOsoba& dr = p.dluznik;
    const std::string acr = cr.getRachunek(true);
    const std::string adr = dr.getRachunek(true);
    const std::string t = tytulPodatkowy(p);
    const std::string d8 = p.dataText(true);
    const PelKwota k = pelKwota(p.kwota);
    const std::string kod = p.rodzaj == PRZELEW_ZUS ? "120" : "110";
    const std::string klasa = p.rodzaj == PRZELEW_US ? "71" : "51";
    auto L = [](const TOsoba& o, int n) { return o.getNazwaLinia(n); };

    switch (format) {
    case PEL_NETBANK:
        return std::string(64, ' ') + pelPadR(adr, 64) + pelPadR(acr, 64) + pelPadR(k.kropka, 14) + "111   " + d8 +
               " 1" + std::string(14, ' ') + pelPadR(t, 70) + std::string(450, ' ') + std::string(176, ' ') +
               pelPadR(L(cr, 1) + " " + L(cr, 2), 170) + std::string(108, ' ') + std::string(176, ' ') +
               pelPadR(L(dr, 1) + " " + L(dr, 2), 170) + std::string(108, ' ');
    case PEL_PBK:
        return L(cr, 1) + " " + L(cr, 2) + " " + " " + acr + " " + k.baza;
    case PEL_ZORBA: {
        const auto pc = pelKawalki(cr);
        return cr.nrBanku + " " + pelPadL(pelKawalek(pc, 0, 12), 12, U'0') + " " +
               pelPadL(pelKawalek(pc, 1, 5), 5, U'0') + " " + pelPadL(pelKawalek(pc, 2, 12), 12, U'0') + " " +
               pelReplace(pelPadL(k.baza, 15, U'0'), ',', ' ');
    }
    case PEL_PKO: {
        const auto pc = pelKawalki(cr);
        return cr.nrBanku + pelPadR(pelKawalek(pc, 0, 10), 10) + pelPadR(pelKawalek(pc, 1, 8), 8) +
               pelPadR(pelKawalek(pc, 2, 12), 12) + k.baza + "  " + L(cr, 1) + L(cr, 2) + " " + t + "  0";
    }
    case PEL_HOMECASH:
        return kod + "," + d8 + "," + k.grosze + "," + dr.nrBanku + ",0," + pelQ(adr) + "," + pelQ(acr) + "," +
               pelQ(L(dr, 1)) + ", " + pelQ(L(cr, 1) + "," + L(cr, 2)) + ",0, " + cr.nrBanku + "," + pelQ(t) + "," +
               pelQ("") + "," + pelQ("") + "," + pelQ(klasa);
    case PEL_VIDEOTEL:
        return pelQ("") + " " + pelQ(L(cr, 1) + pelPytajniki + L(cr, 2)) + " " + pelQ(acr) + " 75 " +
               pelPadL(k.kropka, 12, U' ') + " " + pelQ("") + " " + pelQ("") + " " + pelQ(adr) + " " + pelQ(t) + " " +
               pelQ("PLN") + " " + pelQ(L(cr, 1)) + " " + pelQ(L(cr, 1) + pelPytajniki + L(cr, 2)) + " " + pelQ("N") +
               " " + pelQ("");
    case PEL_TRANSDYSK: {
        std::string r = cr.nrBanku + "|" + acr + "|" + k.baza + "|" + "|";
        if (L(cr, 2).empty())
            r += zawijaj(cr.getNazwa(), 4, 35, "|");
        else
            r += L(cr, 1) + "|" + zawijaj(L(cr, 2), 3, 35, "|");
        return r + zawijaj(t, 4, 35, "|");
    }
    case PEL_ELIXIR:
        return kod + "," + d8 + "," + k.grosze + "," + dr.nrBanku + "," + cr.nrBanku + "," + pelQ(adr) + "," +
               pelQ(acr) + "," + pelQ(pelNazwaJ(dr, "|")) + "," + pelQ(pelNazwaJ(cr, "|")) + "," + dr.nrBanku + "," +
               cr.nrBanku + "," + pelQ(polaczLinie(35, t, "", "", "", "|")) + "," + pelQ("") + "," + pelQ("") + "," +
               pelQ(klasa) + "," + pelQ("");
    case PEL_VIDEOTEL2: {
        const std::string ncr = L(cr, 1) + pelPytajniki + L(cr, 2) + pelPytajniki + L(cr, 3);
        const std::string ndr = L(dr, 1) + pelPytajniki + L(dr, 2) + pelPytajniki + L(dr, 3);
        return pelQ(core::charLeft(cr.bank, 35)) + " " + pelQ(ncr) + " " + pelQ(acr) + " 75 " + k.kropka + " " +
               pelQ(core::charLeft(dr.bank, 35)) + " " + pelQ(ndr) + " " + pelQ(adr) + " " +
               pelQ(polaczLinie(35, t, "", "", "", pelPytajniki)) + " " + pelQ("PLN") + " " + pelQ(L(cr, 1)) + " " +
               pelQ(ncr) + " " + pelQ("N") + " " + pelQ("");
    }
    case PEL_ZORBA2: {
        const std::string konto = core::Trim(cr.lk).empty() ? "AA" + cr.getRachunekZKreska() : acr;
        return pelPadR(konto, 45) + pelPadL(k.grosze, 12, U' ') + pelPadR(L(cr, 1), 32) +
               pelPadR(L(cr, 2) + L(cr, 3) + L(cr, 4), 70) + pelPadR(t, 20);
    }
    case PEL_MULTICASH:
    case PEL_PROFFICE:
        return kod + "," + d8 + "," + k.grosze + "," + dr.nrBanku + ",0," + pelQ(adr) + "," + pelQ(acr) + "," +
               pelQ(pelNazwaJ(dr, "|")) + "," + pelQ(pelNazwaJ(cr, "|")) + ",0," + cr.nrBanku + "," +
               pelQ(polaczLinie(35, t, "", "", "", "|")) + "," + pelQ("") + "," + pelQ("") + "," + pelQ(klasa);
    case PEL_DEFCOM: {
        const auto [zlecenie, kontrahent] = pelDefCom(p);
        return zlecenie + pelZnacznikKth + kontrahent;
    }
    case PEL_CITYDIRECT: {
        std::string r = "0\n11\n1\n" + std::to_string(p.id) + "\n2\n" + core::charRight(dr.reszta, 10) + "\n3\n" +
                        cr.nrBanku + "\n4\n" + acr + "\n6\n" +
                        polaczLinie(35, core::Trim(L(cr, 1)), core::Trim(L(cr, 2)), core::Trim(L(cr, 3)), "", "\n") +
                        "7\n" + pelReplace(k.baza, ',', '.') + "\n8\n" + p.dataText("dd'/'mm'/'yy") + "\n9\n";
        const std::string tytul = polaczLinie(35, core::Trim(t), "", "", "", "\n");
        r += tytul;
        // A fourth title line must not run into the closing line.
        if (!tytul.empty() && tytul.back() != '\n')
            r += "\n";
        return pelBezZamkniecia(r) + "-1";
    }
    default:
        return "**??**";
    }
}

} // namespace

std::string bladPrzekazuEl(const TPrzelew& order, int formatIndex)
{
    // CityDirect names the order by its register id: one not stored yet has none.
    if (formatIndex == PEL_CITYDIRECT && order.id < 1)
        return "Przelew nie ma jeszcze numeru w rejestrze przelewów, a format CityDirect go wymaga."
               "\nPrzelew nie został zapisany w pliku.";
    // defCOM's record is split at its marker: the marker in a text would split it there.
    if (formatIndex == PEL_DEFCOM) {
        const auto [zlecenie, kontrahent] = pelDefCom(pelBezSterujacych(order));
        if (zlecenie.find(pelZnacznikKth) != std::string::npos || kontrahent.find(pelZnacznikKth) != std::string::npos)
            return std::string(zlecenie.find(pelZnacznikKth) != std::string::npos ? "Tytuł przelewu" : "Nazwa odbiorcy") +
                   " zawiera znacznik \"" + pelZnacznikKth +
                   "\", którym format defCOM 2000 rozdziela zlecenie i kontrahenta.\nPrzelew nie został zapisany w pliku.";
    }
    long w[3];
    if (!pelSzerokosci(formatIndex, w))
        return {};
    const auto pc = pelKawalki(order.wierzyciel);
    bool miesci = true;
    for (std::size_t i = 0; i < pc.size(); ++i)
        if (i >= 3 ? !pc[i].empty() : static_cast<long>(core::charLength(pc[i])) > w[i])
            miesci = false;
    if (miesci)
        return {};
    const std::string& nazwa = formatyPrzekEl()[formatyPrzekEl().indexOf(formatIndex)].text;
    return "Numer rachunku odbiorcy '" + order.wierzyciel.getRachunekZKreska() + "' nie mieści się w polach formatu " +
           nazwa + " (do " + std::to_string(w[0]) + ", " + std::to_string(w[1]) + " i " + std::to_string(w[2]) +
           " cyfr oddzielonych znakiem '-').\nPrzelew nie został zapisany w pliku.";
}

std::string rekordPrzekazuEl(const TPrzelew& order, int formatIndex)
{
    const std::string blad = bladPrzekazuEl(order, formatIndex);
    if (!blad.empty())
        throw core::Exception(blad);
    return pelStronaKodowa(pelRekord(pelBezSterujacych(order), formatIndex));
}

namespace {

void pelKomunikat(const std::string& text)
{
    ui::MessageBox(text, "Przelewy", ui::MB_OK | ui::MB_ICONERROR);
}

std::string pelNazwaPliku(const std::string& name)
{
    return "\n.Nazwa pliku: '" + name + "'";
}

// One export file held open for appending; what was appended is taken back unless kept.
class PelPlik {
public:
    PelPlik(std::string name, std::string header) : name_(std::move(name)), header_(std::move(header)) {}
    PelPlik(const PelPlik&) = delete;
    PelPlik& operator=(const PelPlik&) = delete;
    ~PelPlik()
    {
        if (fd_ >= 0) {
            if (!kept_) {
                if (created_)
                    ::unlink(path_.c_str());
                else
                    (void)!::ftruncate(fd_, size_);
            }
            ::close(fd_);
        }
    }

    const std::string& name() const { return name_; }

    // Opens an existing file or creates it with its header line.
    bool open()
    {
        path_ = core::nativePath(name_);
        if (path_.empty())
            return false;
        // Orders hold accounts and amounts: a new file is the operator's alone, and a link
        // in the file's place is not followed.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0) {
            created_ = true;
        } else if (errno == EEXIST) {
            fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd_ < 0)
            return false;
        struct stat st{};
        if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode))
            return false;
        size_ = S_ISREG(st.st_mode) ? st.st_size : 0;
        return !created_ || header_.empty() || write(header_ + pelKoniecLinii);
    }

    bool write(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    bool flush() { return ::fsync(fd_) == 0 || errno == EINVAL || errno == EROFS; }

    void keep() { kept_ = true; }

private:
    std::string name_;
    std::string header_;
    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool kept_ = false;
    off_t size_ = 0;
};

} // namespace

bool zapiszPrzekazEl(const TPrzelew& order)
{
    const int format = ustawienia.formatPel;
    if (format < PEL_NETBANK || format > PEL_CITYDIRECT) {
        pelKomunikat("Nie wybrano formatu przelewów elektronicznych (Ustawienia).\nPrzelew nie został zapisany w pliku.");
        return false;
    }
    const std::string bladKont = bladRachunkowZlecenia(order);
    if (!bladKont.empty()) {
        pelKomunikat(bladKont + "\nPrzelew nie został zapisany w pliku.");
        return false;
    }
    const std::string blad = bladPrzekazuEl(order, format);
    if (!blad.empty()) {
        pelKomunikat(blad);
        return false;
    }
    const bool dwaPliki = format == PEL_DEFCOM;
    std::string zlecenia, kontrahenci;
    if (dwaPliki) {
        const auto [z, k] = pelDefCom(pelBezSterujacych(order));
        zlecenia = pelStronaKodowa(z);
        kontrahenci = pelStronaKodowa(k);
    } else {
        zlecenia = rekordPrzekazuEl(order, format);
        if (zlecenia.empty())
            return true;
    }

    const std::string& nazwa = ustawienia.plikPel;
    PelPlik plik(nazwa, dwaPliki ? "Zlecenia" : "");
    if (!plik.open()) {
        pelKomunikat("Błąd przy próbie otwarcia pliku do zapisu przelewów" + pelNazwaPliku(nazwa));
        return false;
    }
    std::unique_ptr<PelPlik> plikK;
    if (dwaPliki) {
        plikK = std::make_unique<PelPlik>(core::ExtractFilePath(nazwa) + "kontrahenci_" + core::ExtractFileName(nazwa),
                                          "Kontrahenci");
        if (!plikK->open()) {
            pelKomunikat("Błąd przy próbie otwarcia pliku do zapisu przelewów" + pelNazwaPliku(plikK->name()));
            return false;
        }
    }
    const auto nieZapisany = [](const PelPlik& p) {
        pelKomunikat("Błąd przy zapisie przelewu do pliku; przelew nie został zapisany" + pelNazwaPliku(p.name()));
        return false;
    };
    if (!plik.write(zlecenia + pelKoniecLinii) || !plik.flush())
        return nieZapisany(plik);
    if (plikK && (!plikK->write(kontrahenci + pelKoniecLinii) || !plikK->flush()))
        return nieZapisany(*plikK);
    plik.keep();
    if (plikK)
        plikK->keep();
    return true;
}

} // namespace przelewy
