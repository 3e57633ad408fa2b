// Title items from ticked arrears rows and from a posting group (interest from the day
// after the due date, the tens-of-groszy rounding), and debtors from the account's owners.
#include <gtest/gtest.h>

#include <algorithm>

#include "NOMARIS/PlatformNM.h"
#include "Obligon/TYTULY/Tytul.h"
#include "Obligon/TYTULY/Wl2Tyt.h"
#include "Obligon/TYTULY/Zal2Itms.h"
#include "TytulyDb.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/TGrupyKsg.h"
#include "konta/TIdK.h"
#include "manager/config/VKException.h"
#include "swm/WlascReader.h"
#include "swm/Wlasciciel.h"

using data::FieldType;

namespace {

core::TDateTime dz(int y, int m, int dd) { return core::EncodeDate(y, m, dd); }

class Zal2ItmsDb : public TytulyDb {
protected:
    Zal2ItmsDb()
    {
        // Liability 16: 36.5 % a year over a year of 365 days, so 1000.00 earns 1.00 a day.
        exec("INSERT INTO VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) VALUES (5, 'T5', 'R', 'T', 365)");
        exec("INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (5, '2000-01-01', 36.5, 'R')");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI, ODSETKI_OD) "
             "VALUES (16, 'OP', 'Opłata', 2, 5, 0)");
    }

    // The arrears grid's columns; optional ones only when asked for.
    void kolumny(bool opcjonalne)
    {
        rows.AddField("WYBOR", FieldType::ftString, 20);
        rows.AddField("DATA_WYK", FieldType::ftDate);
        rows.AddField("KWOTA", FieldType::ftCurrency);
        rows.AddField("ODSETKI", FieldType::ftCurrency);
        for (const char* n : {"ID_ZOBOW", "ID_KSG", "ROK", "RATA", "IDDOK"}) rows.AddField(n, FieldType::ftInteger);
        rows.AddField("LACZNE", FieldType::ftString, 1);
        if (opcjonalne) {
            rows.AddField("OLD_ID_KSG", FieldType::ftInteger);
            rows.AddField("ROK_OBR", FieldType::ftInteger);
            rows.AddField("TYP", FieldType::ftString, 1);
        }
        rows.CreateDataSet();
    }
    void wiersz(const char* wybor, long long kwota, long long odsetki, int idKsg, const char* typ = "P")
    {
        rows.Append();
        rows.FieldByName("WYBOR").SetValue(std::string(wybor));
        rows.FieldByName("DATA_WYK").SetValue(dz(2011, 3, 15));
        rows.FieldByName("KWOTA").SetValue(gr(kwota));
        rows.FieldByName("ODSETKI").SetValue(gr(odsetki));
        rows.FieldByName("ID_ZOBOW").SetValue(16);
        rows.FieldByName("ID_KSG").SetValue(idKsg);
        rows.FieldByName("ROK").SetValue(2011);
        rows.FieldByName("RATA").SetValue(2);
        rows.FieldByName("IDDOK").SetValue(77);
        rows.FieldByName("LACZNE").SetValue(std::string("0"));
        if (rows.FindField("TYP")) {
            rows.FieldByName("OLD_ID_KSG").SetValue(idKsg + 100);
            rows.FieldByName("ROK_OBR").SetValue(2010);
            rows.FieldByName("TYP").SetValue(std::string(typ));
        }
        rows.Post();
    }
    static konta::TKsiegowanie ksg(int idKsg, core::TDateTime wyk, long long kwota, int idZobow = 16)
    {
        konta::TKsiegowanie k;
        k.setIdKsg(idKsg);
        k.setOldIdKsg(idKsg + 100);
        k.SetRok(2011);
        k.SetRokObr(2010);
        k.SetRata(1);
        k.SetDataWyk(wyk);
        k.SetDataKsg(wyk);
        k.SetKwota(gr(kwota));
        k.setTyp('P');
        k.setStatus("N");
        k.setRazem("0");
        k.setIdDok(42);
        k.setIdKK(konta::TIdKK(idZobow, 1));
        return k;
    }

    data::ClientDataSet rows;
};

TEST_F(Zal2ItmsDb, TickedRowsOnlyWithTheirColumnsAndOptionalRounding)
{
    struct Przypadek {
        const char* zaokr;
        long long kwota, odsetki;  // in the item, grosze
    };
    for (const Przypadek& p : {Przypadek{"0", 10004, 1235}, Przypadek{"1", 10000, 1240}}) {
        SCOPED_TRACE(p.zaokr);
        ini("TYT EDITOR", "Zaokrąglenie", p.zaokr);
        rows.Close();
        rows.FieldDefs().clear();
        for (data::Field* f : rows.FieldList()) rows.RemoveField(*f);
        kolumny(true);
        wiersz("N", 5000, 100, 1);
        wiersz("T", 10004, 1235, 2, "S");
        wiersz("", 5000, 100, 3);
        wiersz("T", -1235, 0, 4, "");  // an empty kind: '~', not the kind of the row before
        Tytul t;
        t.addItem(pozycja(12, dz(2010, 1, 1), 1, 100, 0));  // items already held stay
        Zal2Itms().fromDataSet(&rows, dz(1999, 1, 1), t);
        EXPECT_TRUE(rows.Eof());
        ASSERT_EQ(t.getLiczbaPozycji(), 3);
        const TytulItem& i = t.getItems()[1];
        EXPECT_EQ(i.getKwota(), gr(p.kwota));
        EXPECT_EQ(i.getOdsetki(), gr(p.odsetki));
        EXPECT_EQ(i.getIdKsg(), 2);
        EXPECT_EQ(i.getOldIdKsg(), 102);
        EXPECT_EQ(i.getRok(), 2011);
        EXPECT_EQ(i.getRokObr(), 2010);
        EXPECT_EQ(i.getRata(), 2);
        EXPECT_EQ(i.getIdZobow(), 16);
        EXPECT_EQ(i.getIdDok(), 77);
        EXPECT_EQ(i.getDataOds(), dz(2011, 3, 15));
        EXPECT_EQ(i.getStatus(), "N");
        EXPECT_EQ(i.getLaczne(), "0");
        EXPECT_EQ(i.getTyp(), 'S');
        const TytulItem& j = t.getItems()[2];
        EXPECT_EQ(j.getIdKsg(), 4);
        EXPECT_EQ(j.getKwota(), gr(p.zaokr[0] == '1' ? -1240 : -1235));
        EXPECT_EQ(j.getTyp(), '~');
        // The map sums both new items under one key (date, instalment, liability).
        EXPECT_EQ(t.getSumaKwot(), gr(100 + p.kwota + (p.zaokr[0] == '1' ? -1240 : -1235)));
    }
}

TEST_F(Zal2ItmsDb, RowsWithoutTheOptionalColumnsAndWithoutAMandatoryOne)
{
    kolumny(false);
    wiersz("T", 700, 10, 9);
    Tytul t;
    Zal2Itms z;
    z.fromDataSet(&rows, 0, t);
    ASSERT_EQ(t.getLiczbaPozycji(), 1);
    EXPECT_EQ(t.getItems()[0].getOldIdKsg(), 0);
    EXPECT_EQ(t.getItems()[0].getTyp(), '~');

    data::ClientDataSet bez;
    bez.AddField("WYBOR", FieldType::ftString, 20);
    bez.CreateDataSet();
    EXPECT_THROW(z.fromDataSet(&bez, 0, t), core::Exception);
    EXPECT_EQ(t.getLiczbaPozycji(), 1);
}

TEST_F(Zal2ItmsDb, PostingsGiveItemsWithInterestFromTheDayAfterTheDueDate)
{
    for (const char* zaokr : {"0", "1"}) {
        SCOPED_TRACE(zaokr);
        ini("TYT EDITOR", "Zaokrąglenie", zaokr);
        konta::TGrupyKsg g('P', true);
        g.Dodaj(ksg(2, dz(2011, 3, 15), 100000));
        g.Dodaj(ksg(1, dz(2011, 3, 10), 4));   // 0.04: nothing once rounded to 0.10
        g.Dodaj(ksg(3, dz(2011, 3, 20), 0));   // never an item
        g.Dodaj(ksg(4, dz(2011, 3, 25), 1235));
        Tytul t;
        Zal2Itms().fromGrupyKsg(&g, dz(2011, 3, 31), t);
        const bool r = zaokr[0] == '1';
        ASSERT_EQ(t.getLiczbaPozycji(), r ? 2 : 3);
        const std::vector<TytulItem>& it = t.getItems();
        if (!r) {
            EXPECT_EQ(it[0].getIdKsg(), 1);
            EXPECT_EQ(it[0].getKwota(), gr(4));
            EXPECT_EQ(it[0].getDataOds(), dz(2011, 3, 11));
        }
        const TytulItem& a = it[r ? 0 : 1];
        // 16 March to 31 March, both days counted: 16 days of 1.00.
        EXPECT_EQ(a.getIdKsg(), 2);
        EXPECT_EQ(a.getDataOds(), dz(2011, 3, 16));
        EXPECT_EQ(a.getKwota(), gr(100000));
        EXPECT_EQ(a.getOdsetki(), gr(1600));
        EXPECT_EQ(a.getOldIdKsg(), 102);
        EXPECT_EQ(a.getRokObr(), 2010);
        EXPECT_EQ(a.getStatus(), "N");
        EXPECT_EQ(a.getLaczne(), "0");
        EXPECT_EQ(a.getIdDok(), 42);
        EXPECT_EQ(a.getTyp(), 'P');
        EXPECT_EQ(a.getIdZobow(), 16);
        // 12.35 (12.40 rounded) for 26 to 31 March: 6 days at 36.5 %: 0.0741 (0.0744).
        const TytulItem& b = it[r ? 1 : 2];
        EXPECT_EQ(b.getKwota(), gr(r ? 1240 : 1235));
        EXPECT_EQ(b.getOdsetki(), gr(r ? 10 : 7));
    }
}

// Owners of system 8's account 5: main owner 5 (tax office), co-owners 15 and 35, proxy
// 25; account 6: main owner 35 without a tax office.
class Wl2TytDb : public TytulyDb {
protected:
    Wl2TytDb()
    {
        const auto osoba = [this](int id, const char* nazwa, const char* us) {
            exec("INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, US) VALUES (" + std::to_string(id) +
                 ", 'P', 'N', '" + nazwa + "', " + us + ")");
            exec("INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (" + std::to_string(id) + ", '" + nazwa +
                 "', 'X')");
            exec("INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) VALUES (" +
                 std::to_string(id + 1) + ", " + std::to_string(id) + ", 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')");
        };
        osoba(5, "Firma Alfa", "'Urząd Skarbowy w Ełku'");
        osoba(15, "Firma Beta", "'Urząd Skarbowy w Olecku'");
        osoba(25, "Firma Gamma", "NULL");
        osoba(35, "Firma Delta", "NULL");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (8, 5, 'A')");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (8, 6, 'A')");
        for (const char* w : {"(8, 5, 15, 16, 'I')", "(8, 5, 5, 6, 'G')", "(8, 5, 25, 26, 'P')", "(8, 5, 35, 36, 'I')",
                              "(8, 6, 35, 36, 'G')"})
            exec(std::string("INSERT INTO OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) VALUES ") + w);
        nms::init(true);
    }
    ~Wl2TytDb() override { nms::close(); }

    static TytulID konto(int idKontaW) { return TytulID(mng::SysID(8), idKontaW, 2011, dz(2011, 6, 1)); }
    static std::string opis(const Tytul& t)
    {
        std::string s;
        for (const TytulPodmiot& p : t.getPodmioty())
            s += std::to_string(p.getPodmiotID().getIdOsoby()) + "/" + std::to_string(p.getPodmiotID().getIdAdresu()) +
                 p.getStatus() + p.getWybor() + std::to_string(p.getIdAdresuKor()) + " ";
        return s;
    }
};

TEST_F(Wl2TytDb, OwnersButProxiesWithTheMainOwnersTaxOfficeAsAuthority)
{
    Tytul t;
    t.setOrgan("Z ustawień");
    Wl2Tyt w;
    w.addWl(konto(5), t);
    std::vector<std::string> role;
    for (const TytulPodmiot& p : t.getPodmioty()) role.push_back(p.getStatus());
    std::sort(role.begin(), role.end());
    EXPECT_EQ(role, (std::vector<std::string>{"G", "I", "I"})) << opis(t);
    EXPECT_EQ(t.getPodmiot(), mng::PodmiotID(5, 6));
    EXPECT_EQ(t.getOrgan(), "Urząd Skarbowy w Ełku");
    for (const TytulPodmiot& p : t.getPodmioty()) {
        EXPECT_EQ(p.getWybor(), "T");
        EXPECT_EQ(p.getIdAdresuKor(), -1);
        EXPECT_NE(p.getPodmiotID().getIdOsoby(), 25);
    }

    // A main owner without a tax office empties the authority; a second call appends again.
    w.addWl(konto(6), t);
    EXPECT_EQ(t.getOrgan(), "");
    EXPECT_EQ(t.getPodmiot(), mng::PodmiotID(35, 36));
    EXPECT_EQ(t.getLiczbaPodmiotow(), 4);
    EXPECT_EQ(t.getPodmiotAt(3).getStatus(), "G");
    // The former main owner is a co-debtor now.
    for (int i = 0; i < 3; ++i)
        if (t.getPodmiotAt(i).getPodmiotID().getIdOsoby() == 5) {
            EXPECT_EQ(t.getPodmiotAt(i).getStatus(), "I");
        }
}

TEST_F(Wl2TytDb, AnAccountWithoutOwnersChangesNothingAndAMissingOneRaises)
{
    exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (8, 7, 'A')");
    Tytul t;
    t.setOrgan("Z ustawień");
    Wl2Tyt().addWl(konto(7), t);
    EXPECT_EQ(t.getLiczbaPodmiotow(), 0);
    EXPECT_EQ(t.getOrgan(), "Z ustawień");
    EXPECT_EQ(t.getPodmiot(), mng::PodmiotID());

    try {
        Wl2Tyt().addWl(konto(404), t);
        FAIL() << "no error";
    } catch (const mng::VKEDefault& e) {
        const std::string konc = "\rvoid Wl2Tyt::addWl(const TytulID & _Id, Tytul & _Tyt)";
        EXPECT_NE(e.message().find("Błąd podczas próby wczytania właścicieli"), std::string::npos) << e.message();
        EXPECT_EQ(e.message().substr(e.message().size() - konc.size()), konc);
        EXPECT_EQ(e.getDetails(), e.message());
        EXPECT_EQ(e.getFunction(), "Wl2Tyt::addWl");
    }
    EXPECT_THROW(Wl2Tyt().addWl(TytulID(mng::SysID(999), 5, 2011, 0), t), mng::VKEDefault);
}

// Owners as a system's reader gives them: two main owners, correspondence addresses.
struct Wl2TytCzytnik : swm::CzytnikWlascicieli {
    swm::Wlasciciele read(const mng::EntityID&, int selektor) override
    {
        EXPECT_EQ(selektor, 1);
        const auto podmiot = [](int id) {
            nms::OsobaPrw o;
            o.setId(OsobaID(id));
            o.setNazwaPln("Firma");
            nms::Adres a;
            a.setId(AdresID(id + 1));
            return nms::Podmiot(o, a);
        };
        swm::Wlasciciele w;
        w.emplace_back(podmiot(5), 0);
        nms::Adres kor;
        kor.setId(AdresID(9));
        w.back().setAdresKor(kor);
        w.emplace_back(podmiot(7), 0);
        nms::Adres bezId;
        bezId.setMiasto("Gniezno");  // given as text only: no address id to store
        w.back().setAdresKor(bezId);
        return w;
    }
};

TEST_F(Wl2TytDb, TheLastMainOwnerReadIsTheMainDebtorAndCorrespondenceAddressesKeepTheirIds)
{
    swm::rejestrujCzytnikWlascicieli(8, [] { return std::make_unique<Wl2TytCzytnik>(); });
    Tytul t;
    t.setOrgan("Z ustawień");
    Wl2Tyt().addWl(konto(5), t);
    swm::rejestrujCzytnikWlascicieli(8, {});
    EXPECT_EQ(opis(t), "5/6IT9 7/8GT-1 ");
    EXPECT_EQ(t.getPodmiot(), mng::PodmiotID(7, 8));
    EXPECT_EQ(t.getOrgan(), "");  // the register holds no tax office for it
}

}  // namespace
