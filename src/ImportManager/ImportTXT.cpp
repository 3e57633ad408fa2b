#include "ImportTXT.h"

#include <vector>

#include "FileReader.h"
#include "ImportText.h"
#include "core/Exception.h"
#include "core/Files.h"

namespace vxl {

using namespace txt;

void ImportTXT::doRun(const std::string& path) {
    FileReader reader(0);
    wyciag_.clear();
    line_.clearDets();
    bool have = reader.open(path, 0);
    initStatement(path);
    if (!reader.isOpen()) throw core::EInOutError("Nie można otworzyć pliku '" + path + "'");
    std::vector<std::string> lines;
    for (; have; have = reader.next()) lines.push_back(reader.line());
    // The first and the last non-empty lines are the header and the trailer.
    std::size_t first = 0, last = lines.size();
    while (first < lines.size() && lines[first].empty()) ++first;
    while (last > first && lines[last - 1].empty()) --last;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ++lineNo_;
        if (i <= first || i + 1 >= last || lines[i].empty()) continue;
        parse(lines[i]);
        line_.setDekret('N');
        applyRules(false);
        appendLine();
    }
}

void ImportTXT::parse(const std::string& record) {
    setRecord(record);
    nextField('\t');
    nextField('\t');
    line_.setOpisKsieg(fromWin(nextField('\t')));
    nextField('\t');
    std::string date = nextField('\t');
    if (date.size() == 9) date = "0" + date;
    date = removeAll(date, "-");
    line_.setDataKsieg(makeDate(copy(date, 5, 4), copy(date, 1, 2), copy(date, 3, 2)));
    std::string amount = removeAll(removeAll(removeAll(nextField('\t'), " "), "z\xB3"), ".");
    line_.setZnacObc(signMark(amount));
    setAmount(toAmount(amount));
    nextField('\t');
    nextField('\t');
    const std::string n1 = nextField('\t');
    const std::string n2 = nextField('\t');
    line_.setNazwaAdresKontr(fromWin(trimRight(n1 + " " + n2)));
    line_.setTytulem(fromWin(trimRight(nextField('\t'))));
}

}  // namespace vxl
