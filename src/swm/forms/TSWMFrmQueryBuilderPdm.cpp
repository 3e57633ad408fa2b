#include "swm/forms/TSWMFrmQueryBuilderPdm.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/Convert.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"

VELMORA_FORM(TSWMFrmQueryBuilderPdm);

namespace swm {

namespace {

struct PdmTable {
    const char* name;
    const char* alias;
    const char* key;
};

const PdmTable kPdmTables[] = {{"NM_ADRES", "nma", "id_adresu"},
                               {"NM_MAIN", "nmm", "id_osoby"},
                               {"NM_FIZ", "fiz", "id_osoby"},
                               {"NM_PRAWNE", "prw", "id_osoby"},
                               {"NM_MALZ", "mlz", "id_osoby"}};

const PdmTable* pdmTable(int selector)
{
    return selector >= 0 && selector < 5 ? &kPdmTables[selector] : nullptr;
}

}  // namespace

TSWMFrmQueryBuilderPdm::TSWMFrmQueryBuilderPdm(ui::Component* owner) : TSWMFrmQueryBuilder(owner)
{
    ui::FormBinder b;
    b.member(rgRodzajOsb, "rgRodzajOsb")
        .member(laNazwa, "laNazwa")
        .member(laImie, "laImie")
        .member(laPesel, "laPesel")
        .member(laRegon, "laRegon")
        .member(edNazwa, "edNazwa")
        .member(edImie, "edImie")
        .member(edPesel, "edPesel")
        .member(edRegon, "edRegon")
        .member(edNip, "edNip")
        .member(edPKD, "edPKD")
        .member(edMiejsc, "edMiejsc")
        .member(edUlica, "edUlica")
        .member(edDom, "edDom")
        .member(edLokal, "edLokal")
        .member(edKodP, "edKodP")
        .member(edPoczta, "edPoczta")
        .handler("rgRodzajOsbClick", this, &TSWMFrmQueryBuilderPdm::rgRodzajOsbClick)
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderPdm, b);
    // Starts as a natural person, then shows the layout of all persons.
    setRodzajOsoby('F');
    setRodzajOsoby('N');
}

void TSWMFrmQueryBuilderPdm::focusFirst() { edNazwa->SetFocus(); }

void TSWMFrmQueryBuilderPdm::setSearchText(const std::string& text) { edNazwa->SetText(text); }

void TSWMFrmQueryBuilderPdm::showNotFound()
{
    mng::showInfo("Nie zostało znalezione żadne konto, które dotyczyłoby osób o danych podobnych do wprowadzonych",
                  "Wyszukiwanie po danych osobowych");
}

char TSWMFrmQueryBuilderPdm::rodzajOsoby() const
{
    switch (rgRodzajOsb->ItemIndex())
    {
    case 0: return 'F';
    case 1: return 'P';
    case 2: return 'M';
    default: return 'N';
    }
}

void TSWMFrmQueryBuilderPdm::setRodzajOsoby(char kind)
{
    rgRodzajOsb->SetItemIndex(kind == 'F' ? 0 : kind == 'P' ? 1 : kind == 'M' ? 2 : 3);
}

void TSWMFrmQueryBuilderPdm::rgRodzajOsbClick(ui::Component*)
{
    const char kind = rodzajOsoby();
    if (kind != rodzaj_)
    {
        arrangeFields(kind);
        rodzaj_ = kind;
    }
}

void TSWMFrmQueryBuilderPdm::arrangeFields(char kind)
{
    const std::string imie = core::Trim(edImie->Text());
    switch (kind)
    {
    case 'F':
        laNazwa->SetCaption("Nazwisko");
        edNazwa->Clear();
        edNazwa->SetWidth(265);
        laImie->SetCaption("Imię");
        edImie->SetWidth(141);
        laImie->SetVisible(true);
        edImie->SetVisible(true);
        laPesel->SetVisible(true);
        edPesel->SetVisible(true);
        laRegon->SetVisible(true);
        edRegon->SetVisible(true);
        break;
    case 'P':
        laNazwa->SetCaption("Pełna nazwa");
        edNazwa->Clear();
        edNazwa->SetWidth(265);
        laImie->SetCaption("Nazwa skrócona");
        edImie->SetWidth(241);
        laImie->SetVisible(true);
        edImie->SetVisible(true);
        laPesel->SetVisible(false);
        edPesel->SetVisible(false);
        laRegon->SetVisible(true);
        edRegon->SetVisible(true);
        break;
    case 'M':
        laNazwa->SetCaption("Nazwa");
        edNazwa->Clear();
        edNazwa->SetWidth(509);
        laImie->SetVisible(false);
        edImie->SetVisible(false);
        laPesel->SetVisible(false);
        edPesel->SetVisible(false);
        laRegon->SetVisible(false);
        edRegon->SetVisible(false);
        edRegon->Clear();
        break;
    default:
        laNazwa->SetCaption("Nazwa");
        if (rodzaj_ == 'F' && !imie.empty())
            edNazwa->SetText(core::Trim(edNazwa->Text()) + " " + imie);
        edNazwa->SetWidth(509);
        laImie->SetVisible(false);
        edImie->SetVisible(false);
        laPesel->SetVisible(false);
        edPesel->SetVisible(false);
        laRegon->SetVisible(true);
        edRegon->SetVisible(true);
        break;
    }
    edImie->Clear();
    edPesel->Clear();
}

std::string TSWMFrmQueryBuilderPdm::tableName(int selector)
{
    const PdmTable* t = pdmTable(selector);
    return t ? t->name : "";
}

std::string TSWMFrmQueryBuilderPdm::tableAlias(int selector, bool withDot)
{
    const PdmTable* t = pdmTable(selector);
    if (!t)
        return "";
    return withDot ? std::string(t->alias) + "." : std::string(t->alias);
}

std::string TSWMFrmQueryBuilderPdm::columnName(int selector, const std::string& column)
{
    return tableAlias(selector, false) + "." + column;
}

std::string TSWMFrmQueryBuilderPdm::joinClause(int selector, const std::string& expression)
{
    const PdmTable* t = pdmTable(selector);
    const std::string alias = tableAlias(selector, false);
    return "inner join " + tableName(selector) + " " + alias + " on (" + alias + "." + (t ? t->key : "") + "=" +
           expression + ")";
}

mng::Query TSWMFrmQueryBuilderPdm::personQuery(std::string from, const std::string& osoba, const std::string& adres,
                                               const std::string& kolumny, const std::string& porzadek) const
{
    from.append(" ").append(joinClause(tMain, osoba)).append(" ").append(joinClause(tAdres, adres));
    const char kind = rodzajOsoby();
    if (kind == 'F' || kind == 'P')
        from.append(" ").append(joinClause(kind == 'F' ? tFiz : tPrawne, columnName(tMain, "id_osoby")));
    mng::Query q(from, kolumny + ", " + selectColumns());
    addPredicates(q);
    q.setOrderBy(columnName(tMain, "nazwa") + ", " + porzadek);
    return q;
}

std::string TSWMFrmQueryBuilderPdm::selectColumns()
{
    return columnName(tMain, "nip") + ", " + columnName(tMain, "nazwa") + ", " + columnName(tAdres, "miasto") + ", " +
           columnName(tAdres, "ulica") + ", " + columnName(tAdres, "dom") + ", " + columnName(tAdres, "lokal") + ", " +
           columnName(tAdres, "kod") + ", " + columnName(tAdres, "poczta");
}

void TSWMFrmQueryBuilderPdm::addNipPredicate(mng::Query& query) const
{
    const std::string nip = core::Trim(edNip->Text());
    if (nip.empty())
        return;
    std::string digits;
    for (char c : nip)
        if (c != '-' && c != '%' && c != '_')
            digits += c;
    const std::string column = columnName(tMain, "NIP");
    mng::ConnectionMan& man = mng::ManagerDB::instance().man();
    auto* group = new mng::ComplexPredicate(mng::Predicate::And);
    int n = 0;
    auto alternative = [&](const std::string& value, std::size_t fullLength) {
        const std::string param = "NIP" + core::IntToStr(n++);
        std::string bound = value;
        if (core::charLength(value) == fullLength)
            group->add(new mng::ComparePredicate(column, ":" + param, mng::ComparePredicate::Eq, mng::Predicate::Or));
        else
        {
            bound += '%';
            group->add(new mng::LikePredicate(column, ":" + param, mng::Predicate::Or));
        }
        return std::make_pair(param, bound);
    };
    std::vector<std::pair<std::string, std::string>> values;
    values.push_back(alternative(digits, 10));
    const std::size_t len = core::charLength(digits);
    if (len > 3)
    {
        // Groups of digits joined with dashes.
        auto dashed = [&](std::initializer_list<std::pair<long, long>> groups) {
            std::string out;
            for (const auto& [from, count] : groups)
            {
                if (from > 1 && static_cast<long>(len) < from)
                    break;
                if (!out.empty())
                    out += '-';
                out += core::charCopy(digits, from, count);
            }
            return out;
        };
        const std::string a = dashed({{1, 3}, {4, 3}, {7, 2}, {9, 2}});
        const std::string b = dashed({{1, 3}, {4, 2}, {6, 2}, {8, 3}});
        values.push_back(alternative(a, 13));
        values.push_back(alternative(b, 13));
    }
    query.addWhere(group);
    for (const auto& [param, value] : values)
        man.setParamValue(mng::fkString, &query.paramByName(param), core::Variant(value));
}

void TSWMFrmQueryBuilderPdm::addPredicates(mng::Query& query) const
{
    const char kind = rodzajOsoby();
    if (kind != 'N')
        query.addWhere(
            new mng::ComparePredicate(columnName(tMain, "RODZAJ_OSB"), quoted(std::string(1, kind))));
    if (kind != 'M')
    {
        addNipPredicate(query);
        addTextPredicate(query, columnName(tMain, "REGON"), 15, false, edRegon->Text());
        addTextPredicate(query, columnName(tMain, "PKD"), 10, false, edPKD->Text());
    }
    auto upperValue = [](const ui::Edit* e) { return core::AnsiUpperCase(e->Text()); };
    switch (kind)
    {
    case 'F':
        addTextPredicate(query, columnName(tFiz, "NAZWISKO_UP"), 0, false, upperValue(edNazwa));
        addTextPredicate(query, columnName(tFiz, "IMIE_UP"), 0, false, upperValue(edImie));
        addTextPredicate(query, columnName(tFiz, "PESEL"), 11, false, edPesel->Text());
        break;
    case 'P':
        addTextPredicate(query, columnName(tPrawne, "NAZWA_PLN_UP"), 0, false, upperValue(edNazwa));
        addTextPredicate(query, columnName(tPrawne, "NAZWA_SKR_UP"), 0, false, upperValue(edImie));
        break;
    default:
        addTextPredicate(query, columnName(tMain, "NAZWA_UP"), 0, false, upperValue(edNazwa));
        break;
    }
    addTextPredicate(query, columnName(tAdres, "MIASTO_UP"), 0, false, upperValue(edMiejsc));
    addTextPredicate(query, columnName(tAdres, "ULICA_UP"), 0, false, upperValue(edUlica));
    addTextPredicate(query, columnName(tAdres, "DOM_UP"), 15, false, upperValue(edDom));
    addTextPredicate(query, columnName(tAdres, "LOKAL"), 10, true, edLokal->Text());
    addTextPredicate(query, columnName(tAdres, "KOD"), 6, true, edKodP->Text());
    addTextPredicate(query, columnName(tAdres, "POCZTA"), 0, true, edPoczta->Text());
}

}  // namespace swm
