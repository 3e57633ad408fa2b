/*
 * Appends cash receipts to a queue table through one prepared INSERT, in three layouts that differ
 * in columns, text handling and units. init reads the settings and prepares the statement, and has
 * to return true before rows are inserted. insKwity2Kol then sets the values common to the run and
 * calls insKwit2Kol for each receipt, which sets the rest and executes. Parameters keep their
 * values between rows, so insKwit2Kol called alone sends the payer set last. Only the first
 * position of a receipt reaches the table.
 */
#include "Kwit2KolDBF.h"

#include <exception>

#include "core/Convert.h"
#include "core/Clock.h"
#include "core/DateTimeFormat.h"
#include "dbf/Query.h"
#include "konta/KWITY/PLConv.h"
#include "manager/Manager.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Process.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "utils/kyutils/TMyIni.h"

namespace kwity {

namespace {

// init replaces the %s with the table path; the parameter names must match those used in
// ParamByName below.
const char* const kSqlDBF =
    "INSERT INTO '%s' (CZAS, RODZAJ, OPERATOR, KWOTA, NRWPLATY, IMIENAZW, ADRES, NUMER_EWID, KWOTAZAL, "
    "KWOTAODS, KWOTAKOS, DATA, NRRATY, NIP) VALUES (:CZAS, :RODZAJ, :OPERATOR, :KWOTA, :NRWPLATY, :IMIENAZW, "
    ":ADRES, :NUMER_EWID, :KWOTAZAL, :KWOTAODS, :KWOTAKOS, :DATA, :NRRATY, :NIP)";

// Without a column list the values go in by position, so their number and order must follow the
// table's columns; the NULLs and zeros hold the places of columns not filled here.
const char* const kSqlDBF2 =
    "INSERT INTO '%s' VALUES (:IDENT, :WLASC, :WADRES, :ZALEGLE, :BIEZACE, :ODSETKI, :KOSZTY, :RAZEM, :DATA, "
    "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, :WPL_WYP, :UWAGI, :NR_ID, NULL, "
    "0, 0, 0, :NIP, NULL)";

const char* const kSqlDBF1 =
    "INSERT INTO '%s' (KOD_PROGR, NUMER_NIER, DATA, NR_KWITU, WPLACAJACY, ADRES, BIEZACE, ZALEGLOSC, ODSETKI, "
    "UPOMNIENIE, PROLONGATA, OPERATOR) VALUES (:KOD_PROGR, :NUMER_NIER, :DATA, :NR_KWITU, :WPLACAJACY, :ADRES, "
    ":BIEZACE, :ZALEGLOSC, :ODSETKI, :UPOMNIENIE, :PROLONGATA, :OPERATOR)";

// The first 40 characters (not bytes), blanks at both ends removed.
std::string first40Trimmed(const std::string& s) {
    // Each step takes one lead byte and then its UTF-8 continuation bytes, so "Łódź" counts as 4
    // characters although it has 7 bytes, and no letter is cut in half. Leading blanks count
    // towards the 40, since trimming comes afterwards.
    std::size_t i = 0;
    for (int chars = 0; i < s.size() && chars < 40; ++chars) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    std::string t = s.substr(0, i);
    const auto b = t.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

} // namespace

TDM_Kwit2KolBase::TDM_Kwit2KolBase(std::string templ, std::string lineBreak)
    : m_qKolejka(std::make_unique<dbf::Query>("qKolejka")),
      templ_(std::move(templ)),
      lineBreak_(std::move(lineBreak)) {}

TDM_Kwit2KolBase::~TDM_Kwit2KolBase() = default;

bool TDM_Kwit2KolBase::init() {
    const kyutils::TMyIni ini;
    // A missing entry counts as 0, so the queue is off unless switched on, and no message is
    // given.
    if (ini.readInteger("KOLEJKA", "Do kolejki", 0) == 0) return false;
    const std::string path = ini.readString("KOLEJKA", "Path", "kolejka.dbf");
    try {
        // The settings are read at each call, but the statement text is rebuilt only for a new
        // path or an unprepared query.
        if (path != preparedPath_ || !m_qKolejka->Prepared()) {
            // The path goes into the statement as a quoted text: an apostrophe in it doubled.
            std::string doSql;
            for (char c : path) doSql += c == '\'' ? std::string("''") : std::string(1, c);
            std::string sql = templ_;
            sql.replace(sql.find("%s"), 2, doSql);
            m_qKolejka->SetSQL(sql);
        }
        // Cleared before Prepare and set again only after it succeeds, so a failed attempt is not
        // taken for a prepared path.
        preparedPath_.clear();
        m_qKolejka->Prepare();
        preparedPath_ = path;
        return true;
    } catch (const std::exception& e) {
        // handleException is given no exception object, so the fuller message is thrown and caught
        // on the spot to make it the current exception.
        try {
            throw core::Exception("Błąd inicjalizacji kolejki!" + lineBreak_ + "Ścieżka do kolejki: " + path +
                                  lineBreak_ + e.what());
        } catch (...) {
            mng::Manager::getInstance().handleException(true);
        }
        return false;
    }
}

TDM_Kwit2KolDBF::TDM_Kwit2KolDBF() : TDM_Kwit2KolBase(kSqlDBF, "\n") {}

void TDM_Kwit2KolDBF::insKwity2Kol(const TKwity& kwity) {
    auto& q = *m_qKolejka;
    // Set once for the run, so its receipts share one time.
    q.ParamByName("CZAS").SetAsString(core::TimeToStr(core::Clock::current().now()));
    q.ParamByName("OPERATOR").SetAsString(mng::Manager::getInstance().getUserName());
    q.ParamByName("IMIENAZW").SetAsString(kwity.NazwaPlatnika);
    q.ParamByName("ADRES").SetAsString(kwity.AdresPlatnika);
    q.ParamByName("NRRATY").SetAsString(kwity.OpisRaty);
    q.ParamByName("NIP").SetAsString(kwity.NipPlatnika);
    for (const auto& [key, kwit] : kwity) insKwit2Kol(kwit);
}

void TDM_Kwit2KolDBF::insKwit2Kol(const TKwit& kwit) {
    auto& q = *m_qKolejka;
    // A receipt without positions yields the default position, so a row with liability -1 and zero
    // amounts is still written.
    const TKwitPos& p = kwit.Pierwsza();
    // The column RODZAJ takes the liability id, not the position's Rodzaj letter.
    q.ParamByName("RODZAJ").SetAsString(core::IntToStr(p.IdZobow));
    q.ParamByName("KWOTA").SetAsCurrency(p.KwotaP);
    const bool bezNumeru = kyutils::TMyIni().readBool("KOLEJKA", "Bez numeru wpłaty", false);
    q.ParamByName("NRWPLATY").SetAsString(bezNumeru ? std::string() : core::IntToStr(kwit.Nr));
    q.ParamByName("NUMER_EWID").SetAsString(core::IntToStr(kwit.IdKontaW));
    q.ParamByName("KWOTAZAL").SetAsCurrency(p.KwotaZ);
    q.ParamByName("KWOTAODS").SetAsCurrency(p.Ods);
    q.ParamByName("KWOTAKOS").SetAsCurrency(p.Koszty);
    q.ParamByName("DATA").SetAsDateTime(p.Data);
    // This compares text, not numbers: "" and "0" fail, "3" and "12" pass. On failure the row
    // keeps the previous value, which is OpisRaty at the start of a run.
    if (p.NrRaty > "0") q.ParamByName("NRRATY").SetAsString(p.NrRaty);
    q.ExecSQL();
}

TDM_Kwit2KolDBF1::TDM_Kwit2KolDBF1() : TDM_Kwit2KolBase(kSqlDBF1, "\r") {}

void TDM_Kwit2KolDBF1::insKwity2Kol(const TKwity& kwity) {
    auto& q = *m_qKolejka;
    q.ParamByName("WPLACAJACY").SetAsString(first40Trimmed(kwity.NazwaPlatnika));
    q.ParamByName("ADRES").SetAsString(first40Trimmed(kwity.AdresPlatnika));
    // This layout stores the user's numeric id, where the basic one stores the user name.
    q.ParamByName("OPERATOR").SetAsFloat(mng::ManagerDB::instance().getUser().getID());
    for (const auto& [key, kwit] : kwity) insKwit2Kol(kwit);
}

void TDM_Kwit2KolDBF1::insKwit2Kol(const TKwit& kwit) {
    try {
        auto& q = *m_qKolejka;
        const TKwitPos& p = kwit.Pierwsza();
        q.ParamByName("KOD_PROGR").SetAsFloat(kwit.IdSystemu);
        q.ParamByName("NUMER_NIER").SetAsFloat(kwit.IdKontaW);
        q.ParamByName("DATA").SetAsDateTime(p.Data);
        q.ParamByName("NR_KWITU").SetAsFloat(kwit.Nr);
        // Amounts go out in plain units, so 12.34 stays 12.34, unlike the scaled values of
        // TDM_Kwit2KolDBF2.
        q.ParamByName("BIEZACE").SetAsFloat(p.KwotaP.toDouble());
        q.ParamByName("ZALEGLOSC").SetAsFloat(p.KwotaZ.toDouble());
        q.ParamByName("ODSETKI").SetAsFloat(p.Ods.toDouble());
        q.ParamByName("UPOMNIENIE").SetAsFloat(p.Koszty.toDouble());
        q.ParamByName("PROLONGATA").SetAsFloat(p.Prolongata.toDouble());
        q.ExecSQL();
    } catch (const std::exception& e) {
        // The exception leaves the loop in insKwity2Kol, so receipts after the failing one are not
        // sent.
        throw core::Exception(std::string("Błąd przy próbie zapisu do kolejki wg formatu nr 3!\r") + e.what());
    }
}

TDM_Kwit2KolDBF2::TDM_Kwit2KolDBF2() : TDM_Kwit2KolBase(kSqlDBF2, "\r"), conv_(std::make_unique<PLConv>()) {
    // The converted texts go to the file as they are, whatever code page the table is marked with.
    m_qKolejka->SetRawText(true);
}

// Defined here because unique_ptr needs the complete PLConv to delete it.
TDM_Kwit2KolDBF2::~TDM_Kwit2KolDBF2() = default;

void TDM_Kwit2KolDBF2::insKwity2Kol(const TKwity& kwity) {
    auto& q = *m_qKolejka;
    conv_->setParam(kwity.NazwaPlatnika, q.ParamByName("WLASC"));
    conv_->setParam(kwity.AdresPlatnika, q.ParamByName("WADRES"));
    q.ParamByName("NIP").SetAsString(kwity.NipPlatnika);
    for (const auto& [key, kwit] : kwity) insKwit2Kol(kwit);
}

void TDM_Kwit2KolDBF2::insKwit2Kol(const TKwit& kwit) {
    try {
        auto& q = *m_qKolejka;
        const TKwitPos& p = kwit.Pierwsza();
        const std::string konto = core::IntToStr(kwit.IdKontaW);
        // Liability 16 gets the prefix L and the others N: account 1234 becomes "L 1234" or "N
        // 1234".
        q.ParamByName("IDENT").SetAsString((p.IdZobow == 16 ? "L " : "N ") + konto);
        // Amounts times 10000 on the fixed-point value: 12.34 is written as 123400.
        const Currency zal = p.KwotaZ * std::int64_t(10000), bie = p.KwotaP * std::int64_t(10000),
                       ods = p.Ods * std::int64_t(10000), kos = p.Koszty * std::int64_t(10000);
        q.ParamByName("ZALEGLE").SetAsFloat(zal.toDouble());
        q.ParamByName("BIEZACE").SetAsFloat(bie.toDouble());
        q.ParamByName("ODSETKI").SetAsFloat(ods.toDouble());
        q.ParamByName("KOSZTY").SetAsFloat(kos.toDouble());
        // Added up in fixed point and converted once, so the total gathers no floating-point
        // error: 10.00 and 2.50 give 125000. Prolongata is not included.
        q.ParamByName("RAZEM").SetAsFloat((zal + bie + ods + kos).toDouble());
        q.ParamByName("DATA").SetAsDateTime(p.Data);
        q.ParamByName("WPL_WYP").SetAsString("+");
        conv_->setParam(konto + " Raty: " + p.NrRaty + "Uwagi: " + p.Uwagi + ", ", q.ParamByName("UWAGI"));
        q.ParamByName("NR_ID").SetAsString("");
        q.ExecSQL();
        uruchomCzytnik();
    } catch (const std::exception& e) {
        throw core::Exception(std::string("Błąd przy próbie zapisu do kolejki wg formatu Marvex!\r") + e.what());
    }
}

void TDM_Kwit2KolDBF2::uruchomCzytnik() {
    const kyutils::TMyIni ini;
    // Uses the same setting and default as init, so the reader is pointed at the folder of the
    // table being written.
    const std::string folder = core::ExtractFileDir(ini.readString("KOLEJKA", "Path", "kolejka.dbf"));
    const std::string program = ini.readString("KOLEJKA", "MARVQ", "MARVQ.EXE");
    if (core::ProcessRunner::current().start(program, {folder + "\\"}, "", core::ShowMode::Normal)) return;
    // The row is in the queue; the operator learns that the cash desk was not told.
    try {
        throw core::Exception("Nie udało się uruchomić czytnika kolejki: " + program + " " + folder + "\\");
    } catch (...) {
        // Handled here and not passed on, so the remaining receipts of the run are still written.
        mng::Manager::getInstance().handleException(true);
    }
}

} // namespace kwity
