#include "ImportWycModel.h"

#include "ImportManager/Wyciag.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/Field.h"

namespace {
constexpr long kWidth = 80;
}

bool ImportWycModel::takeLine(const vxl::Przelew& line, const std::string& konto)
{
    if (line.getZnacObc() != "C" || line.getKwota() <= core::Currency())
        return false;
    if (konto.empty())
        return true;
    const std::string account = core::Trim(konto);
    return !account.empty() && line.getNwk().find(account) != std::string::npos;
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
                                                       const std::string& path)
{
    Result r;
    const std::string numer = statementNumber(path);
    for (const vxl::Przelew& line : wyciag) {
        if (!takeLine(line, konto)) continue;
        const auto [nazwa, adres] = splitNameAddress(line.getNazwaAdresKontr());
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
    }
    return r;
}
