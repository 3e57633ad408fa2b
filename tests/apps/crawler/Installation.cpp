#include "Installation.h"

#include "core/Files.h"
#include "sql/ConnectParams.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace crawler {

namespace {

// The cash-desk queue's dBase III table with one fee waiting.
void writeQueueTable(const fs::path& file)
{
    struct F {
        const char* name;
        char type;
        int len, dec;
        const char* value;
    };
    const F fields[] = {{"DATA", 'D', 8, 0, "20260301"},         {"NAZWA", 'C', 80, 0, "Kowalski Jan"},
                        {"ADRES", 'C', 80, 0, "Ełk, Wojska Polskiego 7"}, {"KWOTA", 'N', 12, 2, "17.00"},
                        {"ODSETKI", 'N', 12, 2, "0.00"},        {"OPIS", 'C', 80, 0, "Pełnomocnictwo"},
                        {"NUMERDOK", 'C', 20, 0, "K/1/2026"},   {"ID_OPLATY", 'N', 6, 0, "1"},
                        {"OPERATOR", 'C', 10, 0, "ADMIN"},      {"NIP", 'C', 13, 0, ""},
                        {"DOKUMENT", 'C', 80, 0, "Pełnomocnictwo"}};
    std::string header(32, '\0');
    int record = 1;
    for (const F& f : fields)
        record += f.len;
    const int headerSize = 32 + 32 * int(std::size(fields)) + 1;
    header[0] = 3;
    header[1] = 126;
    header[2] = 3;
    header[3] = 1;
    header[4] = 1;  // one record
    header[8] = char(headerSize & 0xFF);
    header[9] = char(headerSize >> 8);
    header[10] = char(record & 0xFF);
    header[11] = char(record >> 8);
    header[29] = char(0xC8);  // code page 1250
    std::string row = " ";
    for (const F& f : fields) {
        std::string d(32, '\0');
        d.replace(0, std::strlen(f.name), f.name);
        d[11] = f.type;
        d[16] = char(f.len);
        d[17] = char(f.dec);
        header += d;
        // Windows-1250 for the letters used here
        std::string v;
        for (const char* p = f.value; *p; ++p) {
            const unsigned char c = *p;
            if (c == 0xC5 && (unsigned char)p[1] == 0x82) { v += char(0xB3); ++p; }       // ł
            else if (c == 0xC5 && (unsigned char)p[1] == 0x81) { v += char(0xA3); ++p; } // Ł
            else if (c == 0xC5 && (unsigned char)p[1] == 0x84) { v += char(0xF1); ++p; } // ń
            else v += char(c);
        }
        if (f.type == 'N')
            row += std::string(std::size_t(f.len) - std::min<std::size_t>(v.size(), f.len), ' ') + v;
        else
            row += v.substr(0, f.len) + std::string(std::size_t(f.len) - std::min<std::size_t>(v.size(), f.len), ' ');
    }
    std::ofstream(file, std::ios::binary) << header << '\r' << row << '\x1a';
}

void writeStatement(const fs::path& file)
{
    std::ofstream out(file, std::ios::binary);
    out << ":20:1\r\n:25:/PL61109010140000071219812874\r\n:28C:1/1\r\n:60F:C260301PLN100,00\r\n";
    out << ":61:2603010301C17,00NTRFNONREF//X0\r\n:86:^00PRZELEW^20OPLATA SKARBOWA^32KOWALSKI JAN"
           "^6319-300 EŁK\r\n";
    out << ":62F:C260301PLN117,00\r\n-\r\n";
}

}  // namespace

Installation::Installation(const std::string& program)
{
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    folder = (fs::path(tmp && *tmp ? tmp : "/tmp") / ("crawl_" + program + "_" + std::to_string(::getpid()))).string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    database = (fs::path(folder) / "velmora.fdb").string();
    queue = (fs::path(folder) / "kolejka").string();
    printout = (fs::path(folder) / "wydruk.txt").string();
    fs::create_directories(queue);
    writeQueueTable(fs::path(queue) / "VM_KOL.DBF");
    writeStatement(fs::path(queue) / "WYCIAG.STA");
}

Installation::~Installation()
{
    if (!std::getenv("VELMORA_CRAWL_KEEP")) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

void Installation::writeSettings() const
{
    const fs::path beside = core::programFolder();
    std::ofstream(beside / "VELMORA.INI", std::ios::binary)
        << "[PLIKI]\r\nSciezkaBazyDanych=" << queue << "/\r\nZapisDoKolejki=TAK\r\nSciezkaDoKolejki=" << queue
        << "/\r\n";
    std::ofstream(beside / "PrinterVK.INI", std::ios::binary)
        << "[Main]\r\nOutputFile=" << printout << "\r\nTempDir=" << folder << "/druk\r\n";
}

void Installation::seed(bool ledger) const
{
    std::vector<std::string> rows = {
        "insert into VM_SLOW (ID_OPLATY, NAZ_OPLATY, KWOTA, ROZLICZ, WEKSEL, KODKASY) values (1, 'Pełnomocnictwo', 17, 0, 0, 'PE')",
        "insert into VM_SLOW (ID_OPLATY, NAZ_OPLATY, KWOTA, ROZLICZ, WEKSEL, KODKASY) values (2, 'Zaświadczenie', 21, 1, 0, 'ZA')",
        "insert into VM_ROZL (ID_ROZL, OPERATOR, KWOTA, CNT, UWAGI, DATA) values (2, 'ADMIN', 17, 1, 'pierwsze', '2026-02-27')",
        "insert into VM_REJESTR (LP, DATA, DATA_DOK, KWOTA, ID_OPLATY, ZWROT, ID_ROZL, DOKUMENT, NAZWA, OPERATOR, ADRES, "
        "OPIS, NUMER_GEN) values (1, '2026-02-27', '2026-02-27', 17, 1, 0, 2, 'K', 'Kowalski Jan', 'ADMIN', 'Ełk', "
        "'Pełnomocnictwo', 101)",
        "insert into VM_REJESTR (LP, DATA, DATA_DOK, KWOTA, ID_OPLATY, ZWROT, DOKUMENT, NAZWA, OPERATOR, ADRES, OPIS, "
        "NUMER_GEN) values (2, '2026-03-02', '2026-03-02', 21, 2, 0, 'G', 'Nowak Anna', 'ADMIN', 'Łódź', "
        "'Zaświadczenie', 102)",
        // Rows inserted here are numbered past, as the program's own inserts would have.
        "set generator GEN_VM_LP to 2",
        "set generator GEN_VM_ROZL to 2",
        "set generator GEN_ID_OSOBY to 1",
        "set generator GEN_ID_ADRESU to 1",
        "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NAZWA_UP) values (1, 'F', 'T', 'Kowalski Jan', "
        "'KOWALSKI JAN')",
        "insert into NM_FIZ (ID_OSOBY, NAZWISKO, NAZWISKO_UP, IMIE, IMIE_UP) values (1, 'Kowalski', 'KOWALSKI', 'Jan', "
        "'JAN')",
        "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, TYP_ADRESU, MIASTO, MIASTO_UP, ULICA, DOM, KOD, POCZTA) values (1, 1, "
        "'M', 'Ełk', 'EŁK', 'Wojska Polskiego', '7', '19-300', 'Ełk')",
    };
    if (ledger) {
        const std::vector<std::string> ksiegowosc = {
            "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, VAT) values (12, 'PN', 'Podatek od nieruchomości', 'T')",
            "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (15, 'PR', 'Podatek rolny')",
            "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) values (12, 100001)",
            "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) values (15, 100002)",
            "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) values (8, 1002)",
            "insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 1002, 12, 100001)",
            "insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 1002, 15, 100002)",
        };
        rows.insert(rows.end(), ksiegowosc.begin(), ksiegowosc.end());
        // Charges, a payment settled on the first, and an overdue due on the second sub-account.
        struct Ksg {
            int id, konto, zobow;
            char typ;
            const char* kwota;
            const char* data;
            const char* termin;
        };
        for (const Ksg& k : {Ksg{1, 100001, 12, 'P', "100", "2026-01-15", "2026-03-15"},
                             Ksg{2, 100001, 12, 'W', "30", "2026-02-20", "2026-02-20"},
                             Ksg{3, 100002, 15, 'P', "250", "2025-03-01", "2025-03-15"},
                             Ksg{4, 100002, 15, 'W', "14.50", "2025-04-01", "2025-04-01"}})
            rows.push_back("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, FORMA, KWOTA, "
                           "DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, RAZEM) values (" +
                           std::to_string(k.id) + ", " + std::to_string(k.konto) + ", 1002, " + std::to_string(k.zobow) +
                           ", " + std::string(k.data).substr(0, 4) + ", '" + k.typ + "', 'G', " + k.kwota + ", '" +
                           k.data + "', '" + k.termin + "', 'T', 'N', 8, 'R', 'L')");
    }
    sql::ConnectParams p;
    p.database = database;
    p.user = "SYSDBA";
    p.charset = "WIN1250";
    sql::Database db;
    db.attach(p);
    sql::Transaction tx(db);
    tx.start();
    for (const std::string& text : rows) {
        sql::Statement st(db, tx);
        st.prepare(text);
        st.execute();
    }
    tx.commit();
    db.detach();
}

}  // namespace crawler
