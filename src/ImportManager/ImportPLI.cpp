#include "ImportPLI.h"

#include "ImportText.h"
#include "core/PlConv.h"

namespace vxl {

using namespace txt;

namespace {
core::TDateTime ymd(const std::string& s) { return makeDate(copy(s, 1, 4), copy(s, 5, 2), copy(s, 7, 2)); }
}  // namespace

bool ImportPLI::readRecord(const std::string& record) {
    setRecord(record);
    const std::string type = nextCsvField();
    if (type != "111" && type != "110") return false;
    parseRecord();
    return true;
}

void ImportPLI::readAmount() {
    std::string amount = nextCsvField();
    line_.setZnacObc(signMark(amount));
    setAmount(fromGrosze(amount));
}

void ImportPLI::readAccounts() {
    line_.setNrKKontr(fromWin(removeAll(nextCsvField(), "\"")));
    line_.setNwk(fromWin(removeAll(nextCsvField(), "\"")));
}

void ImportPLI::readName() {
    std::string name = replaceAll(replaceAll(removeAll(nextCsvField(), "\""), "|", " "), ",", " ");
    line_.setNazwaAdresKontr(fromPage(name, core::PlConv::PL_LAT));
}

void ImportPLI::readTitle() {
    std::string title = removeAll(removeAll(removeAll(nextCsvField(), "\""), "|"), ",");
    line_.setTytulem(fromPage(title, core::PlConv::PL_ISO));
}

void ImportPLI::parseRecord() {
    line_.setDataKsieg(ymd(nextCsvField()));
    readAmount();
    nextCsvField();
    nextCsvField();
    readAccounts();
    readName();
    nextCsvField();
    line_.setDataWal(ymd(nextCsvField()));
    nextCsvField();
    nextCsvField();
    readTitle();
}

void ImportPLI0::parseRecord() {
    const core::TDateTime date = ymd(nextCsvField());
    line_.setDataKsieg(date);
    line_.setDataWal(date);
    readAmount();
    nextCsvField();
    nextCsvField();
    readAccounts();
    readName();
    for (int i = 9; i <= 12; ++i) nextCsvField();
    readTitle();
}

}  // namespace vxl
