// The editor framework on an editor of its own: the template named in the INI file is read
// before every output, the macro table is taken once, macro names match in any case, and a
// template that does not exist is named with the key that sets it, without spoiling the next
// output.
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "Obligon/EDIT/Editor.h"
#include "utils/kyutils/TMyIni.h"

namespace {

std::string wartoscProby = "pierwsza";
std::string Wartosc(std::string) { return wartoscProby; }
std::string Argument(std::string a) { return "[" + a + "]"; }

struct ProbnyEditor : edit::Editor {
    ProbnyEditor()
    {
        ptr::MacroTable m;
        m["@Wartosc"] = ptr::TMethodItem{Wartosc, ""};
        m["@Argument"] = ptr::TMethodItem{Argument, ""};
        edit::EditorKonfig k;
        k.setMacros(m);
        k.setSection("PROBA EDITOR");
        setKonfig(k);
    }
};

using Edytor = EditDb;

TEST_F(Edytor, TemplateReadBeforeEachOutputMacrosInAnyCaseAndTheTableTakenOnce)
{
    ProbnyEditor e;
    EXPECT_FALSE(e.czyDruk());
    ini("PROBA EDITOR", "Czy druk", "1");
    EXPECT_TRUE(e.czyDruk());

    ini("PROBA EDITOR", "Pattern", wzorzec("a.dok", "A: @wartosc() @ARGUMENT(x y)\n# pominięta\nkoniec"));
    EXPECT_TRUE(e.print());
    ini("PROBA EDITOR", "Pattern", wzorzec("b.dok", "B: @WarTosc()"));
    wartoscProby = "druga";
    EXPECT_TRUE(e.preview());
    EXPECT_TRUE(e.edit());
    ASSERT_EQ(wyjscie.dokumenty.size(), 3u);
    EXPECT_EQ(wyjscie.dokumenty[0].operacja, "druk");
    EXPECT_EQ(wyjscie.dokumenty[0].linie, (std::vector<std::string>{"A: pierwsza [x y]", "koniec"}));
    EXPECT_EQ(wyjscie.dokumenty[1].operacja, "podglad");
    EXPECT_EQ(wyjscie.dokumenty[1].linie, (std::vector<std::string>{"B: druga"}));
    EXPECT_EQ(wyjscie.dokumenty[2].operacja, "edycja");
    EXPECT_EQ(e.getKonfig()->getPattern(), (folder / "b.dok").string());

    // Another macro table after the first output changes the section, not the macros.
    edit::EditorKonfig inna;
    ptr::MacroTable m;
    m["@Nowe"] = ptr::TMethodItem{Wartosc, ""};
    inna.setMacros(m);
    inna.setSection("INNY EDITOR");
    e.setKonfig(inna);
    ini("INNY EDITOR", "Pattern", wzorzec("c.dok", "@Nowe() @Wartosc()"));
    hook.AnswerResult(1);  // the engine's box on the unknown macro
    EXPECT_FALSE(e.print());
    EXPECT_EQ(wyjscie.dokumenty.back().linie, (std::vector<std::string>{"NIEZNANA FUNKCJA druga"}));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Błąd wzorca: Błąd nieznanego makra");
    EXPECT_TRUE(bledy.empty());
}

// Where the template is set, as a missing one's warning says it.
std::string gdzie(const std::string& sekcja)
{
    return "\nWzorzec wskazuje klucz „Pattern” w sekcji [" + sekcja + "] pliku ustawień programu " +
           kyutils::TMyIni().fileName() + ".";
}

TEST_F(Edytor, AMissingTemplateIsNamedWithItsKeyNothingIsOutputAndTheNextOutputWorks)
{
    ProbnyEditor e;
    const std::string brak = (folder / "brak.dok").string();
    ini("PROBA EDITOR", "Pattern", brak);
    hook.AnswerResult(1);
    EXPECT_FALSE(e.print());
    hook.AnswerResult(1);
    EXPECT_FALSE(e.edit());
    EXPECT_TRUE(wyjscie.dokumenty.empty());
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[0].caption, "Brak wzorca");
    EXPECT_EQ(hook.Shown()[0].text, "Nie znaleziono wzorca dokumentu:\n" + brak + gdzie("PROBA EDITOR"));
    EXPECT_TRUE(bledy.empty());
    EXPECT_FALSE(logBledow());

    ini("PROBA EDITOR", "Pattern", wzorzec("jest.dok", "@Wartosc()"));
    EXPECT_TRUE(e.print());
    EXPECT_EQ(jedyny().size(), 1u);
}

TEST_F(Edytor, NoTemplateNamedAndNoneInstalledOutputsNothing)
{
    ProbnyEditor e;
    hook.AnswerResult(1);
    EXPECT_FALSE(e.print());
    EXPECT_TRUE(wyjscie.dokumenty.empty());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Nie wskazano wzorca dokumentu." + gdzie("PROBA EDITOR"));
}

}  // namespace
