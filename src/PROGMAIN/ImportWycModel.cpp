#include "ImportWycModel.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "ImportManager/Wyciag.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"

namespace {

constexpr long kWidth = 80;

// A statement row as the queue and the register keep it: the day, the amount in grosze
// and the texts cut to their 80 characters without the blanks after them.
std::string importWycRowKey(core::TDateTime data, core::Currency kwota, const std::string& nazwa,
                            const std::string& adres, const std::string& opis)
{
    std::string k = std::to_string(static_cast<long long>(std::floor(data))) + '\x1f' + std::to_string(kwota.raw());
    for (const std::string* t : {&nazwa, &adres, &opis}) k += '\x1f' + core::TrimRight(core::charLeft(*t, kWidth));
    return k;
}

std::string importWycText(data::DataSet& ds, const char* name)
{
    data::Field* f = ds.FindField(name);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// A statement row's day and amount in grosze.
using ImportWycDayAmount = std::pair<long long, long long>;

ImportWycDayAmount importWycDayAmount(core::TDateTime data, core::Currency kwota)
{
    return {static_cast<long long>(std::floor(data)), kwota.raw()};
}

// What the queue and the register hold of statements: how many rows of each statement row
// and of each day and amount (the queue's "WB-AUTO" rows and the register's fees of that
// origin booked within the statement's days), and the bank references queued before.
struct ImportWycKnown {
    std::map<std::string, int> rows;
    std::map<ImportWycDayAmount, int> dayAmount;
    std::set<std::pair<std::string, std::string>> refs;
};

ImportWycKnown importWycReadBefore(const vxl::Wyciag& wyciag, data::DataSet& queue)
{
    ImportWycKnown known;
    for (queue.First(); !queue.Eof(); queue.Next()) {
        data::Field* data = queue.FindField("DATA");
        data::Field* kwota = queue.FindField("KWOTA");
        if (importWycText(queue, "OPERATOR") != "WB-AUTO" || !data || data->IsNull() || !kwota || kwota->IsNull())
            continue;
        ++known.rows[importWycRowKey(data->AsDateTime(), kwota->AsCurrency(), importWycText(queue, "NAZWA"),
                                     importWycText(queue, "ADRES"), importWycText(queue, "OPIS"))];
        ++known.dayAmount[importWycDayAmount(data->AsDateTime(), kwota->AsCurrency())];
    }
    core::TDateTime from = 0, to = 0;
    for (const vxl::Przelew& line : wyciag) {
        const core::TDateTime day = std::floor(line.getDataKsieg());
        if (from == 0 || day < from) from = day;
        if (day > to) to = day;
    }
    if (from == 0) return known;
    mng::QueryDB q;
    q.setSQL("SELECT DATA, KWOTA, NAZWA, ADRES, OPIS FROM VM_REJESTR WHERE OPERATOR = 'WB-AUTO' AND DATA BETWEEN :OD "
             "AND :DO");
    q.prepare();
    q.paramByName("OD").SetAsDateTime(from);
    q.paramByName("DO").SetAsDateTime(to);
    q.open();
    for (; !q.isEof(); q.next()) {
        if (q.fieldByName("KWOTA").IsNull()) continue;
        auto text = [&](const char* n) { return q.fieldByName(n).IsNull() ? std::string() : q.fieldByName(n).AsString(); };
        ++known.rows[importWycRowKey(q.fieldByName("DATA").AsDateTime(), q.fieldByName("KWOTA").AsCurrency(),
                                     text("NAZWA"), text("ADRES"), text("OPIS"))];
        ++known.dayAmount[importWycDayAmount(q.fieldByName("DATA").AsDateTime(), q.fieldByName("KWOTA").AsCurrency())];
    }
    q.close();
    q.setSQL("SELECT NWK, REFB FROM VM_WYCIAG_REF WHERE DATA BETWEEN :OD AND :DO");
    q.prepare();
    q.paramByName("OD").SetAsDateTime(from);
    q.paramByName("DO").SetAsDateTime(to);
    q.open();
    for (; !q.isEof(); q.next())
        known.refs.emplace(q.fieldByName("NWK").AsString(), q.fieldByName("REFB").AsString());
    q.close();
    return known;
}

}  // namespace

const char* const ImportWycModel::kReadBefore = "wczytana już wcześniej (jest w kolejce lub w rejestrze)";

std::string ImportWycModel::skipReason(const vxl::Przelew& line, const std::string& konto)
{
    const std::string& mark = line.getZnacObc();
    if (mark == "D") return "obciążenie rachunku";
    if (mark == "RC") return "storno uznania";
    if (mark == "RD") return "storno obciążenia";
    if (mark != "C") return "nieznany rodzaj operacji '" + mark + "'";
    if (line.getKwota() <= core::Currency()) return "kwota 0,00";
    if (konto.empty()) return {};
    const std::string account = core::Trim(konto);
    if (account.empty() || line.getNwk().find(account) == std::string::npos)
        return "rachunek " + line.getNwk() + " nie jest rachunkiem urzędu";
    return {};
}

std::string ImportWycModel::ledgerReason(const vxl::Przelew& line)
{
    for (const vxl::PrzelewDet& d : line) {
        if (d.getStatus() != "Przydzielony") continue;
        if (d.getIdSystemu() == vxl::kSysOblig)
            return "wpłata do księgi zobowiązań - księgowana przyciskiem \"Księgowanie...\"";
        if (d.getIdSystemu() == vxl::kSysBudget)
            return "wpłata do księgi budżetowej - księgowana przyciskiem \"Księgowanie...\"";
    }
    return {};
}

std::string ImportWycModel::bankRef(const vxl::Przelew& line)
{
    const std::string ref = core::Trim(line.getRefB());
    return ref == "-1" || ref == "NONREF" ? std::string() : core::charLeft(ref, 16);
}

void ImportWycModel::rememberRefs(const std::vector<BankRef>& refs)
{
    if (refs.empty()) return;
    mng::TransactionDB transaction;
    mng::TransactionMan<mng::TransactionDB> guard(transaction, 'D');
    std::unique_ptr<mng::QueryDB> q = transaction.newQuery();
    q->setSQL("UPDATE OR INSERT INTO VM_WYCIAG_REF (NWK, REFB, DATA, KWOTA, ZAPISANO) VALUES (:NWK, :REFB, :DATA, "
              ":KWOTA, :ZAPISANO) MATCHING (NWK, REFB)");
    q->prepare();
    for (const BankRef& r : refs) {
        q->paramByName("NWK").SetAsString(r.nwk);
        q->paramByName("REFB").SetAsString(r.refb);
        q->paramByName("DATA").SetAsDateTime(std::floor(r.data));
        q->paramByName("KWOTA").SetAsCurrency(r.kwota);
        q->paramByName("ZAPISANO").SetAsDateTime(core::Now());
        q->execute();
    }
    guard.commit();
}

std::pair<std::string, std::string> ImportWycModel::splitNameAddress(const std::string& text)
{
    if (long(core::charLength(text)) <= kWidth)
        return {text, {}};
    const std::string head = core::charLeft(text, kWidth);
    long blank = 0;
    for (long at = core::charPos(" ", head); at > 0; at = core::charPos(" ", head, at + 1)) blank = at;
    return {core::charLeft(text, blank), core::charCopy(text, blank + 1, kWidth)};
}

std::string ImportWycModel::statementNumber(const std::string& path) { return core::charRight(path, 12); }

ImportWycModel::Result ImportWycModel::appendTransfers(const vxl::Wyciag& wyciag, data::DataSet& queue,
                                                       const std::string& konto, int kodWyciagu,
                                                       const std::string& path, bool ledgerBooks)
{
    Result r;
    const std::string numer = statementNumber(path);
    ImportWycKnown known = importWycReadBefore(wyciag, queue);
    int position = 0;
    for (const vxl::Przelew& line : wyciag) {
        ++position;
        std::string reason = skipReason(line, konto);
        if (reason.empty() && ledgerBooks && !(reason = ledgerReason(line)).empty()) ++r.ledger;
        const auto [nazwa, adres] = splitNameAddress(line.getNazwaAdresKontr());
        const std::string nwk = core::charLeft(core::Trim(line.getNwk()), 40);
        const std::string ref = bankRef(line);
        if (reason.empty()) {
            // Its row as queued, or its bank reference queued before with a row of its day
            // and amount still there (a title changed or cut since does not hide it).
            int& sameDay = known.dayAmount[importWycDayAmount(line.getDataKsieg(), line.getKwota())];
            auto row = known.rows.find(importWycRowKey(line.getDataKsieg(), line.getKwota(), nazwa, adres,
                                                       line.getTytulem()));
            if (row != known.rows.end() && row->second > 0) {
                --row->second;
                if (sameDay > 0) --sameDay;
                reason = kReadBefore;
            } else if (!ref.empty() && known.refs.count({nwk, ref}) && sameDay > 0) {
                --sameDay;
                reason = kReadBefore;
            }
        }
        if (!reason.empty()) {
            r.skipped.push_back({position, line.getDataKsieg(), line.getKwota(), line.getZnacObc(),
                                 core::Trim(line.getNazwaAdresKontr()), std::move(reason)});
            continue;
        }
        queue.Append();
        try {
            queue.FieldByName("DATA").SetValue(core::Variant::fromDateTime(line.getDataKsieg()));
            queue.FieldByName("NAZWA").SetAsString(nazwa);
            queue.FieldByName("ADRES").SetAsString(adres);
            queue.FieldByName("KWOTA").SetAsCurrency(line.getKwota());
            queue.FieldByName("OPIS").SetAsString(line.getTytulem());
            queue.FieldByName("DOKUMENT").SetAsString(line.getOpisKsieg());
            queue.FieldByName("OPERATOR").SetAsString("WB-AUTO");
            queue.FieldByName("ID_OPLATY").SetAsInteger(kodWyciagu);
            queue.FieldByName("NUMERDOK").SetAsString(numer);
            queue.Post();
        } catch (...) {
            queue.Cancel();
            throw;
        }
        ++r.count;
        r.total += line.getKwota();
        if (!ref.empty()) r.refs.push_back({nwk, ref, line.getDataKsieg(), line.getKwota()});
    }
    return r;
}

std::string ImportWycModel::skippedSummary(const std::vector<Skipped>& skipped)
{
    // The reasons in the order they first occur, each with its count.
    std::vector<std::pair<std::string, int>> reasons;
    std::size_t others = 0;
    for (const Skipped& s : skipped) {
        if (s.powod == kReadBefore) continue;
        ++others;
        auto it = reasons.begin();
        while (it != reasons.end() && it->first != s.powod) ++it;
        if (it == reasons.end())
            reasons.emplace_back(s.powod, 1);
        else
            ++it->second;
    }
    std::string text;
    if (const std::size_t before = skipped.size() - others; before > 0)
        text = "Pominięto " + std::to_string(before) + " " + countForm(before, "operację", "operacje", "operacji") +
               " wyciągu " + countForm(before, "wczytaną", "wczytane", "wczytanych") +
               " już wcześniej (są w kolejce lub w rejestrze opłat).";
    if (others == 0) return text;
    if (!text.empty()) text += "\n";
    text += "Pominięto " + std::to_string(others) + " " + countForm(others, "operację", "operacje", "operacji") +
            (others == 1 ? " wyciągu, która nie jest wpłatą opłaty:" : " wyciągu, które nie są wpłatami opłat:");
    for (std::size_t i = 0; i < reasons.size(); ++i)
        text += (i ? ", " : " ") + reasons[i].first + " - " + std::to_string(reasons[i].second);
    return text + ".";
}

std::string ImportWycModel::skippedLine(const Skipped& s)
{
    std::string text = "poz. " + std::to_string(s.position) + ": ";
    if (s.data != 0) text += core::FormatDateTime("yyyy-mm-dd", s.data) + ", ";
    text += core::FormatCurr("###,###,##0.00", s.kwota) + " zł";
    if (!s.znacObc.empty()) text += " (" + s.znacObc + ")";
    if (!s.kontrahent.empty()) text += ", " + s.kontrahent;
    return text + " - " + s.powod;
}

bool ImportWycModel::kindExists(int idOplaty)
{
    mng::QueryDB q;
    q.setSQL("SELECT COUNT(*) AS ILE FROM VM_SLOW WHERE ID_OPLATY = :ID");
    q.prepare();
    q.paramByName("ID").SetAsInteger(idOplaty);
    q.open();
    const bool found = q.fieldByName("ILE").AsInteger() > 0;
    q.close();
    return found;
}

const char* ImportWycModel::countForm(std::size_t n, const char* one, const char* few, const char* many)
{
    if (n == 1) return one;
    const std::size_t tens = n % 100, units = n % 10;
    return units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few : many;
}
