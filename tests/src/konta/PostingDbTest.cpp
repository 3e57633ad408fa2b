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
    // Values go in by parameter name, so their order is free. Because a call sets every parameter
    // again, one query can be bound and executed for row after row without keeping values of the
    // previous posting.
    auto set = [&](const char* n, const core::Variant& v) { q.paramByName(n).SetValue(v); };
    // A time of 0 means no date in a posting and is written as NULL rather than as day zero.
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

// Gives the optional fields distinct values, so that two columns swapped in the insert text or in
// the reading would show up as a difference.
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
    // Polish letters and a long dash check that the text survives the trip through the database
    // unchanged.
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
    // The insert is committed before the second query opens the table.
    q.startTransaction();
    q.execute();
    q.commit();
    mng::QueryDB r;
    r.openSQL("select * from OB_KSIEG");
    // The constructor takes the posting from the row the freshly opened dataset stands on; the
    // database is new, so it is the only one.
    const TKsiegowanie back(r.dataSet());
    EXPECT_TRUE(back == k);
    // The comparison above only says that something differs; these checks name the value.
    EXPECT_EQ(back.GetKwota(), zl(1234.56));
    EXPECT_EQ(back.GetUwagi(), k.GetUwagi());
    EXPECT_EQ(back.getStawkaVat(), 'A');
    // Both flags are constants in `bind`, not part of the posting. The joined text also shows that
    // neither is NULL, since a NULL would make the whole concatenation NULL.
    EXPECT_EQ(scalar("select KASA || BUDZET from OB_KSIEG").toString(), "NN");
}

TEST_F(LedgerDb, CountersOfBothClassesShareOneTable) {
    hvtools::DBCounter c;
    c.setRethrow(1);
    // Registers the counter with 100000 as its first value, which the next call hands out.
    c.addCode(1, mng::SysID(8), "OBIZ5", "Konto k dla 5", 100000);
    EXPECT_EQ(c.getValue(), 100000);
    c.cancel(100000);
    EXPECT_EQ(c.getValue(), 100000);  // given back, handed out again
    // The returned 100000 was used up by the previous call, so the counter moves on by one.
    EXPECT_EQ(c.getValue(), 100001);
    // Approval is a separate step from handing out: it is recorded in ZATWIERDZONA, while WARTOSC
    // follows the last number given.
    c.apply(100001);
    // A second registration keeps the counter as it stands.
    hvtools::DBCounter d2;
    d2.addCode(1, mng::SysID(8), "OBIZ5", "inna nazwa", 100000);
    // Continues after 100001 instead of starting again at the 100000 passed in; the name given the
    // second time is ignored as well.
    EXPECT_EQ(d2.getValue(), 100002);
    EXPECT_EQ(scalar("select NAZWA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ5'").toString(), "Konto k dla 5");
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ5'").toInt(), 100001);
    // The framework's counter reads the same row through its own parameter.
    EXPECT_EQ(scalar("select WARTOSC from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ5'").toInt(), 100002);
    // An unknown counter is reported in a box and the selection stays.
    hook.AnswerResult(1);
    EXPECT_FALSE(d2.setCode(1, mng::SysID(8), "NIEMA"));
    // Stops the test here if no box was shown, because the next checks index into the list.
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "BŁĄD");
    EXPECT_EQ(hook.Shown()[0].text,
              "Nie znaleziono licznika o następujących parametrach:\nKod: NIEMA\nIdentyfikator systemu: 8\nRok: 1\n");
    // A failed selection does not disturb the earlier one, so the object goes on working with the
    // counter it had.
    EXPECT_EQ(d2.getCode(), "OBIZ5");
    // The result is false for the counter already selected too, so false alone does not mean that
    // the counter is unknown.
    EXPECT_FALSE(d2.setCode(1, mng::SysID(8), "OBIZ5"));
}

TEST_F(LedgerDb, NewSubAccountNumberSkipsNumbersInUse) {
    // Occupies the first two numbers the counter would give for liability 5, without the counter
    // knowing about them.
    exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS) values (5, 100000, 'A')");
    exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS) values (5, 100001, 'A')");
    TKontaK s;
    // 100000 and 100001 are drawn and found in the table, so the first free number is 100002. The
    // counter's code is made of OBIZ and the liability's id.
    EXPECT_EQ(s.NowyIdKonta(5), TIdKK(5, 100002));
    // The skipped numbers count as approved because they are in use; the new one is not approved
    // yet.
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ5'").toInt(), 100001);
    // Gives up the number still waiting: it leaves the list of new sub-accounts and goes to
    // LK_ODDANE, the table of returned numbers.
    s.CancelCounter();
    EXPECT_TRUE(s.GetNoweKK().empty());
    EXPECT_EQ(count("LK_ODDANE", "WARTOSC = 100002"), 1);
}

TEST_F(LedgerDb, RegisterReads) {
    EXPECT_EQ(workingYear(), rok());
    // No closing date is an ordinary state and gives 0, unlike a system missing from the register,
    // which throws below.
    EXPECT_EQ(periodClosingDate(512), 0.0);  // never closed
    exec("update VK_REJESTR set DATA_OKR = '2024-03-31' where ID_SYSTEMU = 512");
    EXPECT_EQ(periodClosingDate(512), d(2024, 3, 31));
    EXPECT_THROW(periodClosingDate(77), EBrakSystemu);
    // With a system given, the year is looked up for that system, and an absent one is an error
    // rather than some default year.
    EXPECT_THROW(workingYear(77), EBrakSystemu);
}

TEST_F(LedgerDb, JointLiabilityIsAskedForPropertyTaxOnly) {
    // Account 12 exists in both systems with the same sub-account, so only the system number can
    // explain the different answers below.
    exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K, DATA_OD) values "
         "(4096, 12, 0, 100000, '2024-01-01')");
    exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 12, 0, 100000)");
    EXPECT_TRUE(TIdKW(4096, 12).czyLaczne(d(2024, 6, 1)));
    // The link starts on 2024-01-01, so in June 2023 the account was not yet joint. It has no end
    // date, which is why it still holds today.
    EXPECT_FALSE(TIdKW(4096, 12).czyLaczne(d(2023, 6, 1)));
    EXPECT_TRUE(TIdKW(4096, 12).czyLaczne(0));  // today
    EXPECT_FALSE(TIdKW(4096, 13).czyLaczne(0));
    EXPECT_FALSE(TIdKW(8, 12).czyLaczne(0));
    // A failed query is the caller's error, not "not joint".
    exec("drop procedure TX_JEST_LACZNE");
    // With the procedure gone, a false here shows that the answer for system 8 is given without
    // asking the database.
    EXPECT_FALSE(TIdKW(8, 12).czyLaczne(0));  // system 8 runs no query
    // The exception has to reach the caller, since a false would be taken for a real answer.
    EXPECT_THROW(TIdKW(4096, 12).czyLaczne(0), core::Exception);
}

TEST_F(LedgerDb, SubAccountsOfAnAccountForTheChoice) {
    exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA) values (3, 'Podatek')");
    exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 5, 3, 100007)");
    KK2KWDAO dao;
    // Account 6 has no sub-accounts. With `true` the list still offers one row, "Brak", standing
    // for no choice.
    dao.Otworz(TIdKW(8, 6), true);
    ASSERT_EQ(dao.DataSet().RecordCount(), 1);
    dao.DataSet().First();
    EXPECT_EQ(dao.DataSet().FieldByName("NAZWA").AsString(), "Brak");
    EXPECT_EQ(dao.DataSet().FieldByName("CALEKONTO").AsString(), "Brak");
    // The same object is opened again without closing it first, and the rows of the previous
    // account must not remain. With `false` the "Brak" row is left out.
    dao.Otworz(TIdKW(8, 5), false);
    ASSERT_EQ(dao.DataSet().RecordCount(), 1);
    // The full account number is the liability's id and the sub-account's id joined by a hyphen: 3
    // and 100007.
    EXPECT_EQ(dao.DataSet().FieldByName("CALEKONTO").AsString(), "3-100007");
    EXPECT_EQ(dao.DataSet().FieldByName("NAZWA").AsString(), "Podatek");
    dao.Zamknij();
    TLstIdKK lista;
    // An entry put in beforehand shows that `KK4KW` replaces the list's contents instead of adding
    // to them.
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
    // The configuration is asked for with 8 but reports 512 as its system.
    EXPECT_EQ(c.getSystemID(), mng::SysID(512));
    EXPECT_EQ(c.Rejestr.ROK, 0);
}

TEST_F(LedgerDb, SplitOverSharesAddsUpAndRefusesAZeroDenominator) {
    TKontaK s;
    TLstUdzKW u;
    // Three equal thirds of account 1, each on its own sub-account of liability 3.
    for (int kk = 1; kk <= 3; ++kk) u.push_back(TUdzKW(TIdKW(8, 1), TIdKK(3, kk), 1, 3, "A", 0, 0, 2));
    TLstKsg l;
    l.push_back(kt::ksg(1, 'P', 100, 1, d(2024, 3, 15)));
    const TLstKsg parts = s.NaKK(l, u);
    ASSERT_EQ(parts.size(), 3u);
    // A third of 100.00 is 33.33 to the grosz. Three of them make 99.99, so the missing grosz goes
    // to the last share, giving 33.34.
    EXPECT_EQ(parts[0].GetKwota(), zl(33.33));
    EXPECT_EQ(parts[2].GetKwota(), zl(33.34));
    EXPECT_EQ(parts[2].getIdKK(), TIdKK(3, 3));
    // Without any shares the posting is passed on as it is instead of being lost.
    EXPECT_EQ(s.NaKK(l, TLstUdzKW()).size(), 1u);
    // Only the middle share is spoiled, so one bad denominator is enough to refuse the whole
    // split.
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
    // The ids run from 1 to 5 in step with the positions, so the entry with id n is `wpisy[n -
    // 1]`; the check of the payments below depends on it.
    std::vector<TKsiegowanie> wpisy{opis,
                                    kt::ksg(2, 'W', 30, 1, d(2024, 3, 20), true, 1, 100, 1),
                                    kt::ksg(3, 'W', 20, 2, d(2024, 4, 20), true, 2, 100),
                                    kt::ksg(4, 'P', 999, 1, d(2023, 5, 1), false),
                                    kt::ksg(5, 'S', -40, 1, d(2023, 12, 31), false)};
    // Both arrays run parallel to the postings. Id 3 is the only K, and id 4 has status S, which
    // is skipped on reading.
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

    // Copies the postings out of a group in the order of its keys.
    auto postingi = [](const TGrupyKsg& g) {
        std::vector<TKsiegowanie> v;
        for (const auto& [klucz, k] : g) v.push_back(k);
        return v;
    };
    // "_" switches the RAZEM filter off, so only id 4 is missing because of its status; with "L"
    // id 3 drops out too.
    const struct {
        std::string razem;
        std::vector<int> ids;
    } cases[] = {{"_", {1, 2, 3, 5}}, {"L", {1, 2, 5}}};
    for (const auto& c : cases) {
        mng::QueryDB q;
        q.setSQL("select * from OB_KSIEG order by ID_KSG");
        // Prepared but deliberately not opened: this state is what makes the account read straight
        // from the cursor.
        q.prepare();
        TKonto zKursora, zZapytania;
        zKursora.WczytajKonto(&q.dataSet(), c.razem);
        // The reading leaves the query closed, so it can be opened in the ordinary way for the
        // comparison.
        EXPECT_FALSE(q.dataSet().Active()) << c.razem;
        q.open();
        zZapytania.WczytajKonto(&q.dataSet(), c.razem);
        q.close();

        std::vector<int> ids;
        for (TKonto* k : {&zKursora, &zZapytania}) {
            ids.clear();
            const TGrupyKsg* grupy[] = {&k->m_PrzypisyBiez, &k->m_PrzypisyZal, &k->m_WplatyBiez,
                                        &k->m_SaldaZal,     &k->m_SaldaUjZal,   &k->m_SaldoZal};
            // A posting may stand in more than one of these groups, so its id is taken once; the
            // ids are then sorted because they were collected group by group.
            for (const TGrupyKsg* g : grupy)
                for (const TKsiegowanie& p : postingi(*g))
                    if (std::find(ids.begin(), ids.end(), p.getIdKsg()) == ids.end()) ids.push_back(p.getIdKsg());
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids, c.ids) << c.razem;
        }
        const std::vector<TKsiegowanie> przypisy = postingi(zKursora.m_PrzypisyBiez);
        // Id 1 is the only current charge left, as the other one, 999 zł, has status S. The size
        // is asserted before the entry is used.
        ASSERT_EQ(przypisy.size(), 1u) << c.razem;
        EXPECT_TRUE(przypisy[0] == wpisy[0]) << c.razem;
        EXPECT_EQ(przypisy[0].GetUwagi(), "Opłata – ąęłńóśźż");
        EXPECT_EQ(przypisy[0].GetKwotaVat(), zl(18.75));
        const std::vector<TKsiegowanie> wplaty = postingi(zKursora.m_WplatyBiez);
        // Ids 2 and 3 are the payments; id 3 is marked K and is absent under "L".
        EXPECT_EQ(wplaty.size(), c.razem == "_" ? 2u : 1u);
        for (const TKsiegowanie& w : wplaty) EXPECT_TRUE(w == wpisy[std::size_t(w.getIdKsg() - 1)]) << w.getIdKsg();

        for (TKonto* k : {&zKursora, &zZapytania}) {
            // Both accounts go through the same steps in the same order: the date, the balancing,
            // then the statement whose rows are compared below.
            k->UstawDate(d(2024, 12, 31));
            k->Bilansuj(false, true);
            k->WykazWgRat();
        }
        EXPECT_EQ(zKursora.SaldoKoncowe(), zZapytania.SaldoKoncowe()) << c.razem;
        // Equal sizes are required first, since the loop uses one index for both statements.
        ASSERT_EQ(zKursora.m_WierszeBiez.size(), zZapytania.m_WierszeBiez.size());
        for (std::size_t r = 0; r < zKursora.m_WierszeBiez.size(); ++r)
            EXPECT_EQ(zKursora.m_WierszeBiez[r].Tekst(), zZapytania.m_WierszeBiez[r].Tekst()) << c.razem << r;
    }

    // Rows without an account id: refused by both roads.
    mng::QueryDB bez;
    // ID_KONTA_W is left out of the columns on purpose.
    bez.setSQL("select ID_KSG, STATUS, ID_ZOBOW, ID_KONTA_K, ID_SYSTEMU from OB_KSIEG");
    bez.prepare();
    TKonto k;
    EXPECT_ANY_THROW(k.WczytajKonto(&bez.dataSet(), "_"));
    // A failed reading must close the cursor too, just like a successful one.
    EXPECT_FALSE(bez.dataSet().Active());
    bez.open();
    EXPECT_ANY_THROW(k.WczytajKonto(&bez.dataSet(), "_"));
}

namespace {

// Every group of an account in key order, with the entries as they stand.
std::vector<const TGrupyKsg*> grupy(const TKonto& k) {
    // Pointers spare copying the groups but are valid only while the account lives. The position
    // in this list is the group number shown in a failure, and a group not listed here is not
    // compared.
    return {&k.m_SaldoZal,      &k.m_SaldaZal,        &k.m_SaldaUjZal,      &k.m_SaldaOdsZal,    &k.m_SaldaOdsUjZal,
            &k.m_PrzypisyZal,   &k.m_PrzypisyWymZal,  &k.m_PrzypisyInneZal, &k.m_OdpisyZal,      &k.m_OdpisyWymZal,
            &k.m_OdpisyInneZal, &k.m_WplatyZal,       &k.m_WplatyUjZal,     &k.m_ZwrotyZal,      &k.m_UmorzeniaZal,
            &k.m_PrzypisyBiez,  &k.m_PrzypisyWymBiez, &k.m_PrzypisyInneBiez, &k.m_OdpisyBiez,    &k.m_OdpisyWymBiez,
            &k.m_OdpisyInneBiez, &k.m_WplatyBBiez,    &k.m_WplatyBiez,      &k.m_WplatyUjBiez,   &k.m_UmorzeniaBiez,
            &k.m_Koszty,        &k.m_ZwrotyBiez,      &k.m_Odsetki,         &k.m_PrzypisyOdsWym, &k.m_PrzypisyOdsInne,
            &k.m_OdpisyOdsWym,  &k.m_OdpisyOdsInne,   &k.m_ZwrotyOds,       &k.m_SaldaOds,       &k.m_OplatyProl,
            &k.m_OplatyRestr,   &k.m_PrzypisyOcz,     &k.m_OdpisyOcz,       k.m_WplatyRazem.get()};
}

// A failed ASSERT leaves only this helper, not the test that called it, so the later comparisons
// still run; `gdzie` tells which one failed.
void takieSame(const TKonto& a, const TKonto& b, const std::string& gdzie) {
    const auto ga = grupy(a), gb = grupy(b);
    for (std::size_t g = 0; g < ga.size(); ++g) {
        // The loop below moves two iterators but checks the end of one, so the sizes have to be
        // equal beforehand.
        ASSERT_EQ(ga[g]->size(), gb[g]->size()) << gdzie << " group " << g;
        EXPECT_EQ(ga[g]->Suma(), gb[g]->Suma()) << gdzie << " group " << g;
        for (auto x = ga[g]->begin(), y = gb[g]->begin(); x != ga[g]->end(); ++x, ++y) {
            EXPECT_TRUE(x->first == y->first) << gdzie << " group " << g << " id " << x->first.ID_KSG;
            EXPECT_TRUE(x->second == y->second) << gdzie << " group " << g << " id " << x->first.ID_KSG;
        }
    }
    EXPECT_EQ(a.m_MaxRata, b.m_MaxRata) << gdzie;
    // `m_Ksg` holds the last posting read, so this also checks that both roads ended on the same
    // row.
    EXPECT_TRUE(a.m_Ksg == b.m_Ksg) << gdzie;
}

// The account as the dataset's rows filed one by one in the order its cursor walks them,
// each read through its fields into the one posting.
void wzorzec(data::DataSet& ds, const std::string& razem, TKonto& k) {
    // Starts from an empty account, because the rows are filed on top of whatever it holds.
    k.Wyczysc();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Skipped rows touch neither the posting nor the highest instalment number.
        if (ds.FieldByName("STATUS").AsString() == "S") continue;
        if (razem != "_" && ds.FieldByName("RAZEM").AsString() != razem) continue;
        // The one posting is reused for every row, so a NULL must overwrite what the previous row
        // left in the field.
        k.m_Ksg.FromDS(ds);
        k.m_MaxRata = std::max(k.m_MaxRata, k.m_Ksg.GetRata());
        k.PodzKsg(k.m_Ksg);
    }
    *k.m_WplatyRazem = k.m_WplatyBiez + k.m_WplatyBBiez;
}

}  // namespace

// An account read straight from the rows of its dataset (a query's, or a client dataset's
// over rows kept, with its own order and filter) holds what the same rows read through the
// fields give, and what filing them one by one as the cursor walks them gives: every group's
// entries in order, their sums to the grosz, the NULLs, the rows of status 'S' left out, the
// RAZEM filter, of two equal keys the first row read, and a refund settling against the one
// read before it.
TEST_F(LedgerDb, AnAccountReadStraightFromItsRowsEqualsOneReadThroughItsFields) {
    using kt::ksg;
    struct Wiersz {
        TKsiegowanie k;
        const char* status;
        const char* razem;
        const char* wym;
    };
    TKsiegowanie opis = ksg(1, 'P', 100.25, 2, d(2024, 6, 15));
    opis.SetUwagi("Opłata – ąęłńóśźż, rata druga, wymiar z decyzji z dnia 12.03.2024");
    opis.setForma("G");
    opis.SetProcVat(23);
    opis.SetKwotaVat(zl(18.75));
    opis.setDataRlz(d(2024, 6, 16));
    opis.setPotwOdb(d(2024, 6, 2));
    opis.setIdZobowW(9);
    opis.SetRokObr(2023);
    opis.setStawkaVAT('A');
    // Differs from the other posting with id 2 in amount, 81 against 80, so the sums show which of
    // the two was kept.
    TKsiegowanie drugiRok = ksg(2, 'P', 81, 1, d(2024, 3, 15));  // the key of row 2 once more
    drugiRok.SetRok(2025);
    std::vector<Wiersz> wiersze{
        {opis, "N", "L", "A"},
        {ksg(2, 'P', 80, 1, d(2024, 3, 15)), "N", "L", "R"},
        {ksg(3, 'W', 30, 1, d(2024, 3, 20), true, 1, 100, 2), "N", "L", "R"},
        {ksg(4, 'W', 50.10, 2, d(2024, 6, 20), true, 2, 200, 1), "N", "K", "R"},
        {ksg(5, 'P', 999, 1, d(2023, 5, 1), false), "S", "L", "R"},
        {ksg(6, 'S', -40, 1, d(2023, 12, 31), false), "N", "L", "R"},
        {ksg(7, 'S', 60, 1, d(2023, 12, 30), false), "N", "L", "R"},
        {ksg(8, 'O', 12.5, 2, d(2024, 6, 15)), "N", "L", "A"},
        {ksg(9, 'P', 40, 3, d(2024, 9, 15)), "O", "L", "R"},
        {ksg(10, 'D', 5, 1, d(2024, 4, 1)), "N", "L", "R"},
        {ksg(11, 'P', -15, 3, d(2024, 9, 15)), "N", "L", "R"},
        {ksg(12, 'W', -7, 1, d(2024, 3, 25)), "N", "L", "R"},
        {drugiRok, "N", "L", "R"},
        {ksg(14, 'Z', 25, 2, d(2024, 7, 1)), "N", "K", "R"},
        {ksg(15, 'Z', -20, 2, d(2024, 6, 1)), "N", "K", "R"},
    };
    mng::QueryDB ins;
    ins.setSQL(SQL_INSERT_OB_KSIEG);
    ins.startTransaction();
    // Taken by reference, since status, RAZEM and OB_WYM are written into the posting itself
    // before it is bound.
    for (Wiersz& w : wiersze) {
        w.k.setStatus(w.status);
        w.k.setRazem(w.razem);
        w.k.setObWym(w.wym);
        bind(ins, w.k);
        ins.execute();
    }
    ins.commit();
    // Set afterwards in SQL because `bind` writes values for most of these columns. Ids 3 and 6
    // are a payment and an opening balance, so NULLs occur in different groups.
    exec("update OB_KSIEG set RODZAJ_PO = null, KWOTA_VAT = null, DATA_RLZ = null, NOTES = null, FORMA = null, "
         "ROK_OBR = null, ID_ZOBOW_W = null, STAWKA_VAT = null, PROC_VAT = null, NUMER_WPL = null, "
         "KONTRKSG = null where ID_KSG in (3, 6)");

    // The two refunds, ids 14 and 15, are marked K, so their settling is exercised only in the
    // round without a filter.
    for (const std::string razem : {"_", "L"}) {
        mng::QueryDB q;
        q.setSQL("select * from OB_KSIEG order by ID_KSG, ROK");
        q.prepare();
        TKonto zKursora, zeSkladu, przezPola, wzor;
        // Has to come before `q.open()`, since only the closed query is read from its cursor.
        zKursora.WczytajKonto(&q.dataSet(), razem);
        q.open();
        // The pattern is built first and leaves the cursor at the end, so the reading that follows
        // must not depend on where the cursor stands.
        wzorzec(q.dataSet(), razem, wzor);
        zeSkladu.WczytajKonto(&q.dataSet(), razem);
        // Reading straight from the rows still leaves the dataset at its end, as walking through
        // it would.
        EXPECT_TRUE(q.dataSet().Eof());
        q.dataSet().AfterScroll = [](data::DataSet&) {};  // the rows walked through the fields
        przezPola.WczytajKonto(&q.dataSet(), razem);
        // Taken off again so that the handler covers just the one reading meant to go through the
        // fields.
        q.dataSet().AfterScroll = nullptr;
        takieSame(zeSkladu, wzor, "query " + razem);
        takieSame(przezPola, wzor, "fields " + razem);
        takieSame(zKursora, wzor, "cursor " + razem);

        // Rows kept and opened again in another order, filtered.
        data::ClientDataSet kopia;
        // The rows are copied while the query is still open, which makes the client dataset
        // independent of the `q.close()` that follows.
        kopia.OpenRows(q.dataSet().store()->copyRows());
        q.close();
        // Another order changes which row is read first, and that matters for equal keys and for
        // refunds settled against an earlier one. The reading has to follow this order, not the
        // one the rows are stored in.
        kopia.SetIndexFieldNames("RAZEM;DATA_KSG");
        kopia.SetFilter("RATA <> 3");
        kopia.SetFiltered(true);
        TKonto zKopii, wzorKopii;
        wzorzec(kopia, razem, wzorKopii);
        zKopii.WczytajKonto(&kopia, razem);
        takieSame(zKopii, wzorKopii, "kept rows " + razem);
        // Id 9, the 40 zł charge that otherwise lands in this group, belongs to instalment 3 and
        // is removed by the filter. A reading that ignored the filter would leave it here.
        EXPECT_TRUE(zKopii.m_PrzypisyOcz.empty());
    }

    // Exact grosze of the rows of RAZEM "L": of the charges of id 2 the first read (80 zł).
    mng::QueryDB q;
    q.setSQL("select * from OB_KSIEG order by ID_KSG, ROK");
    q.open();
    TKonto k;
    k.WczytajKonto(&q.dataSet(), "L");
    // 100.25 from id 1 and 80.00 from id 2 make 180.25 zł, and a raw unit is a hundredth of a
    // grosz, hence 1802500. The 81 zł row with the repeated key adds nothing.
    EXPECT_EQ(k.m_PrzypisyBiez.Suma(), core::Currency::fromRaw(1802500));
    // 12.50 of id 8 plus the charge of -15.00 with id 11, which is filed as a write-off with its
    // sign turned: 27.50 zł.
    EXPECT_EQ(k.m_OdpisyBiez.Suma(), core::Currency::fromRaw(275000));
    // The opening balance of -40.00 with id 6 is kept as a positive amount in the group of
    // negative balances.
    EXPECT_EQ(k.m_SaldaUjZal.Suma(), core::Currency::fromRaw(400000));
    EXPECT_EQ(k.m_PrzypisyOcz.Suma(), core::Currency::fromRaw(400000));
    // Only id 3 remains: id 4 is marked K, and the negative payment with id 12 is not filed in
    // this group.
    ASSERT_EQ(k.m_WplatyBiez.size(), 1u);
    const TKsiegowanie& w = k.m_WplatyBiez.begin()->second;
    // The columns of id 3 were set to NULL above, and each comes back as its type's empty value:
    // zero, no date or an empty text.
    EXPECT_EQ(w.GetKwotaVat(), core::Currency());
    EXPECT_EQ(w.getDataRlz(), 0.0);
    EXPECT_EQ(w.GetUwagi(), "");
    EXPECT_EQ(w.GetRodzajPO(), 0);
    EXPECT_EQ(w.getKontrKsg(), 0);
    q.close();
}
