// Postings, counters, register reads and the joint-liability question on a real database.
#include "LedgerDb.h"

#include "KontaFixtures.h"
#include "data/Field.h"
#include "data/ClientDataSet.h"
#include "data/Params.h"
#include "konta/DBCounter.h"
#include "konta/KK2KWDAO.h"
#include "konta/ObKernel.h"
#include "konta/TObConfig.h"
#include "konta/Obmm.h"
#include "konta/TKontaK.h"
#include "konta/TKonto.h"
#include "manager/db/QueryDB.h"

#include <algorithm>

using namespace konta;
using kt::d;
using kt::zl;

namespace {

// Binds every parameter of the insert text from a posting, as the writers do.
void bind(mng::QueryDB& q, const TKsiegowanie& k) {
    auto set = [&](const char* n, const core::Variant& v) { q.paramByName(n).SetValue(v); };
    auto date = [](core::TDateTime t) { return t == 0 ? core::Variant() : core::Variant::fromDateTime(t); };
    set("ID_KSG", k.getIdKsg());
    set("OLD_ID_KSG", k.getOldIdKsg());
    set("ID_KONTA_K", k.getIdKK().getId2());
    set("ID_KONTA_W", k.getIdKW().getId2());
    set("ID_ZOBOW", k.getIdKK().getId1());
    set("ROK", k.GetRok());
    set("TYP", std::string(1, k.getTyp()));
    set("FORMA", k.getForma());
    set("RATA", k.GetRata());
    set("ID_RATY", k.GetIdRaty());
    set("RODZAJ_PO", k.GetRodzajPO());
    set("KWOTA", k.GetKwota());
    set("STAWKA_VAT", std::string(1, k.getStawkaVat()));
    set("PROC_VAT", k.GetProcVat());
    set("KWOTA_VAT", k.GetKwotaVat());
    set("DATA_KSG", date(k.GetDataKsg()));
    set("DATA_WYK", date(k.GetDataWyk()));
    set("DATA_RLZ", date(k.getDataRlz()));
    set("BIEZACE", std::string(k.getBiezace() ? "T" : "N"));
    set("STATUS", k.getStatus());
    set("KASA", std::string("N"));
    set("BUDZET", std::string("N"));
    set("OPERATOR", k.GetOperator());
    set("NOTES", k.GetUwagi());
    set("NUMER_WPL", k.getNumerWpl());
    set("POTWODB", date(k.getPotwOdb()));
    set("KONTRKSG", k.getKontrKsg());
    set("ID_SYSTEMU", k.getIdKW().getId1());
    set("OB_WYM", k.getObWym());
    set("RAZEM", k.getRazem());
    set("ID_DOK", k.getIdDok());
    set("ID_ZOBOW_W", k.getIdZobowW());
    set("ROK_OBR", k.GetRokObr());
    set("ID_SKL", k.getIdSkl());
}

}  // namespace

TEST_F(LedgerDb, InsertTextStoresAPostingThatReadsBackEqual) {
    TKsiegowanie k = kt::ksg(41, 'W', 1234.56, 3, d(2024, 5, 20), false, 7, 100003, 40);
    k.setForma("G");
    k.SetRodzajPO(4);
    k.SetProcVat(23);
    k.SetKwotaVat(zl(230.85));
    k.setStawkaVAT(TKsg::svA);
    k.setDataRlz(d(2024, 5, 21));
    k.setPotwOdb(d(2024, 5, 22));
    k.setStatus("O");
    k.setRazem("L");
    k.setObWym("A");
    k.setNumerWpl(12);
    k.SetUwagi("Wpłata zaległości – ąęłńóśźż");
    k.setIdZobowW(9);
    k.setIdDok(5);
    k.SetRokObr(2023);
    k.setIdSkl(3);
    k.setOldIdKsg(39);
    k.SetOperator(2);
    k.SetIdRaty(77);
    mng::QueryDB q;
    q.setSQL(SQL_INSERT_OB_KSIEG);
    bind(q, k);
    q.startTransaction();
    q.execute();
    q.commit();
    mng::QueryDB r;
    r.openSQL("select * from OB_KSIEG");
    const TKsiegowanie back(r.dataSet());
    EXPECT_TRUE(back == k);
    EXPECT_EQ(back.GetKwota(), zl(1234.56));
    EXPECT_EQ(back.GetUwagi(), k.GetUwagi());
    EXPECT_EQ(back.getStawkaVat(), 'A');
    EXPECT_EQ(scalar("select KASA || BUDZET from OB_KSIEG").toString(), "NN");
}

TEST_F(LedgerDb, CountersOfBothClassesShareOneTable) {
    hvtools::DBCounter c;
    c.setRethrow(1);
    c.addCode(1, mng::SysID(8), "OBIZ5", "Konto k dla 5", 100000);
    EXPECT_EQ(c.getValue(), 100000);
    c.cancel(100000);
    EXPECT_EQ(c.getValue(), 100000);  // given back, handed out again
    EXPECT_EQ(c.getValue(), 100001);
    c.apply(100001);
    // A second registration keeps the counter as it stands.
    hvtools::DBCounter d2;
    d2.addCode(1, mng::SysID(8), "OBIZ5", "inna nazwa", 100000);
    EXPECT_EQ(d2.getValue(), 100002);
    EXPECT_EQ(scalar("select NAZWA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ5'").toString(), "Konto k dla 5");
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ5'").toInt(), 100001);
    // The framework's counter reads the same row through its own parameter.
    EXPECT_EQ(scalar("select WARTOSC from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ5'").toInt(), 100002);
    // An unknown counter is reported in a box and the selection stays.
    hook.AnswerResult(1);
    EXPECT_FALSE(d2.setCode(1, mng::SysID(8), "NIEMA"));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "BŁĄD");
    EXPECT_EQ(hook.Shown()[0].text,
              "Nie znaleziono licznika o następujących parametrach:\nKod: NIEMA\nIdentyfikator systemu: 8\nRok: 1\n");
    EXPECT_EQ(d2.getCode(), "OBIZ5");
    EXPECT_FALSE(d2.setCode(1, mng::SysID(8), "OBIZ5"));
}

TEST_F(LedgerDb, NewSubAccountNumberSkipsNumbersInUse) {
    exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS) values (5, 100000, 'A')");
    exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS) values (5, 100001, 'A')");
    TKontaK s;
    EXPECT_EQ(s.NowyIdKonta(5), TIdKK(5, 100002));
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ5'").toInt(), 100001);
    s.CancelCounter();
    EXPECT_TRUE(s.GetNoweKK().empty());
    EXPECT_EQ(count("LK_ODDANE", "WARTOSC = 100002"), 1);
}

TEST_F(LedgerDb, RegisterReads) {
    EXPECT_EQ(workingYear(), rok());
    EXPECT_EQ(periodClosingDate(512), 0.0);  // never closed
    exec("update VK_REJESTR set DATA_OKR = '2024-03-31' where ID_SYSTEMU = 512");
    EXPECT_EQ(periodClosingDate(512), d(2024, 3, 31));
    EXPECT_THROW(periodClosingDate(77), EBrakSystemu);
    EXPECT_THROW(workingYear(77), EBrakSystemu);
}

TEST_F(LedgerDb, JointLiabilityIsAskedForPropertyTaxOnly) {
    exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K, DATA_OD) values "
         "(4096, 12, 0, 100000, '2024-01-01')");
    exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 12, 0, 100000)");
    EXPECT_TRUE(TIdKW(4096, 12).czyLaczne(d(2024, 6, 1)));
    EXPECT_FALSE(TIdKW(4096, 12).czyLaczne(d(2023, 6, 1)));
    EXPECT_TRUE(TIdKW(4096, 12).czyLaczne(0));  // today
    EXPECT_FALSE(TIdKW(4096, 13).czyLaczne(0));
    EXPECT_FALSE(TIdKW(8, 12).czyLaczne(0));
    // A failed query is the caller's error, not "not joint".
    exec("drop procedure TX_JEST_LACZNE");
    EXPECT_FALSE(TIdKW(8, 12).czyLaczne(0));  // system 8 runs no query
    EXPECT_THROW(TIdKW(4096, 12).czyLaczne(0), core::Exception);
}

TEST_F(LedgerDb, SubAccountsOfAnAccountForTheChoice) {
    exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA) values (3, 'Podatek')");
    exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 5, 3, 100007)");
    KK2KWDAO dao;
    dao.Otworz(TIdKW(8, 6), true);
    ASSERT_EQ(dao.DataSet().RecordCount(), 1);
    dao.DataSet().First();
    EXPECT_EQ(dao.DataSet().FieldByName("NAZWA").AsString(), "Brak");
    EXPECT_EQ(dao.DataSet().FieldByName("CALEKONTO").AsString(), "Brak");
    dao.Otworz(TIdKW(8, 5), false);
    ASSERT_EQ(dao.DataSet().RecordCount(), 1);
    EXPECT_EQ(dao.DataSet().FieldByName("CALEKONTO").AsString(), "3-100007");
    EXPECT_EQ(dao.DataSet().FieldByName("NAZWA").AsString(), "Podatek");
    dao.Zamknij();
    TLstIdKK lista;
    lista.push_back(TIdKK(1, 1));
    KK4KW(TIdKW(8, 5), lista);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista.front(), TIdKK(3, 100007));
    // The liability's name comes from VK_ZOBOW; a liability without a row has none.
    wyczyscNazwyZobow();
    EXPECT_EQ(TIdKK(3, 1).Nazwa(), "Podatek");
    EXPECT_EQ(TIdKK(4, 1).Nazwa(), "");
    // The ledger's configuration runs on the Manager already started.
    TObConfig& c = TObConfig::instance(8);
    EXPECT_EQ(c.getSystemID(), mng::SysID(512));
    EXPECT_EQ(c.Rejestr.ROK, 0);
}

TEST_F(LedgerDb, SplitOverSharesAddsUpAndRefusesAZeroDenominator) {
    TKontaK s;
    TLstUdzKW u;
    for (int kk = 1; kk <= 3; ++kk) u.push_back(TUdzKW(TIdKW(8, 1), TIdKK(3, kk), 1, 3, "A", 0, 0, 2));
    TLstKsg l;
    l.push_back(kt::ksg(1, 'P', 100, 1, d(2024, 3, 15)));
    const TLstKsg parts = s.NaKK(l, u);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].GetKwota(), zl(33.33));
    EXPECT_EQ(parts[2].GetKwota(), zl(33.34));
    EXPECT_EQ(parts[2].getIdKK(), TIdKK(3, 3));
    EXPECT_EQ(s.NaKK(l, TLstUdzKW()).size(), 1u);
    u[1].UDZ_M = 0;
    EXPECT_THROW(s.NaKK(l, u), EZlyUdzial);
}

// An account read from a query not yet open (straight from its cursor) holds what the same
// query read through its open dataset gives: the same postings field for field, the rows of
// status 'S' left out, the RAZEM filter, the same statement; the query is closed again.
TEST_F(LedgerDb, AnAccountReadFromItsCursorEqualsOneReadFromTheOpenQuery) {
    TKsiegowanie opis = kt::ksg(1, 'P', 100.25, 1, d(2024, 3, 15));
    opis.SetUwagi("Opłata – ąęłńóśźż");
    opis.setForma("G");
    opis.SetProcVat(23);
    opis.SetKwotaVat(zl(18.75));
    opis.setDataRlz(d(2024, 3, 16));
    opis.setIdZobowW(9);
    opis.SetRokObr(2023);
    std::vector<TKsiegowanie> wpisy{opis,
                                    kt::ksg(2, 'W', 30, 1, d(2024, 3, 20), true, 1, 100, 1),
                                    kt::ksg(3, 'W', 20, 2, d(2024, 4, 20), true, 2, 100),
                                    kt::ksg(4, 'P', 999, 1, d(2023, 5, 1), false),
                                    kt::ksg(5, 'S', -40, 1, d(2023, 12, 31), false)};
    const char* razem[] = {"L", "L", "K", "L", "L"};
    const char* status[] = {"N", "N", "N", "S", "N"};
    mng::QueryDB ins;
    ins.setSQL(SQL_INSERT_OB_KSIEG);
    ins.startTransaction();
    for (std::size_t i = 0; i < wpisy.size(); ++i) {
        wpisy[i].setRazem(razem[i]);
        wpisy[i].setStatus(status[i]);
        wpisy[i].setObWym("R");
        bind(ins, wpisy[i]);
        ins.execute();
    }
    ins.commit();

    auto postingi = [](const TGrupyKsg& g) {
        std::vector<TKsiegowanie> v;
        for (const auto& [klucz, k] : g) v.push_back(k);
        return v;
    };
    const struct {
        std::string razem;
        std::vector<int> ids;
    } cases[] = {{"_", {1, 2, 3, 5}}, {"L", {1, 2, 5}}};
    for (const auto& c : cases) {
        mng::QueryDB q;
        q.setSQL("select * from OB_KSIEG order by ID_KSG");
        q.prepare();
        TKonto zKursora, zZapytania;
        zKursora.WczytajKonto(&q.dataSet(), c.razem);
        EXPECT_FALSE(q.dataSet().Active()) << c.razem;
        q.open();
        zZapytania.WczytajKonto(&q.dataSet(), c.razem);
        q.close();

        std::vector<int> ids;
        for (TKonto* k : {&zKursora, &zZapytania}) {
            ids.clear();
            const TGrupyKsg* grupy[] = {&k->m_PrzypisyBiez, &k->m_PrzypisyZal, &k->m_WplatyBiez,
                                        &k->m_SaldaZal,     &k->m_SaldaUjZal,   &k->m_SaldoZal};
            for (const TGrupyKsg* g : grupy)
                for (const TKsiegowanie& p : postingi(*g))
                    if (std::find(ids.begin(), ids.end(), p.getIdKsg()) == ids.end()) ids.push_back(p.getIdKsg());
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids, c.ids) << c.razem;
        }
        const std::vector<TKsiegowanie> przypisy = postingi(zKursora.m_PrzypisyBiez);
        ASSERT_EQ(przypisy.size(), 1u) << c.razem;
        EXPECT_TRUE(przypisy[0] == wpisy[0]) << c.razem;
        EXPECT_EQ(przypisy[0].GetUwagi(), "Opłata – ąęłńóśźż");
        EXPECT_EQ(przypisy[0].GetKwotaVat(), zl(18.75));
        const std::vector<TKsiegowanie> wplaty = postingi(zKursora.m_WplatyBiez);
        EXPECT_EQ(wplaty.size(), c.razem == "_" ? 2u : 1u);
        for (const TKsiegowanie& w : wplaty) EXPECT_TRUE(w == wpisy[std::size_t(w.getIdKsg() - 1)]) << w.getIdKsg();

        for (TKonto* k : {&zKursora, &zZapytania}) {
            k->UstawDate(d(2024, 12, 31));
            k->Bilansuj(false, true);
            k->WykazWgRat();
        }
        EXPECT_EQ(zKursora.SaldoKoncowe(), zZapytania.SaldoKoncowe()) << c.razem;
        ASSERT_EQ(zKursora.m_WierszeBiez.size(), zZapytania.m_WierszeBiez.size());
        for (std::size_t r = 0; r < zKursora.m_WierszeBiez.size(); ++r)
            EXPECT_EQ(zKursora.m_WierszeBiez[r].Tekst(), zZapytania.m_WierszeBiez[r].Tekst()) << c.razem << r;
    }

    // Rows without an account id: refused by both roads.
    mng::QueryDB bez;
    bez.setSQL("select ID_KSG, STATUS, ID_ZOBOW, ID_KONTA_K, ID_SYSTEMU from OB_KSIEG");
    bez.prepare();
    TKonto k;
    EXPECT_ANY_THROW(k.WczytajKonto(&bez.dataSet(), "_"));
    EXPECT_FALSE(bez.dataSet().Active());
    bez.open();
    EXPECT_ANY_THROW(k.WczytajKonto(&bez.dataSet(), "_"));
}
