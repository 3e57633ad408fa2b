/*
 * Tests program identity, starting other programs and finding the help document or calculator. The
 * first Process tests start real programs and look at the returned ProcessResult. Others install a
 * recording runner, which notes the calls and starts nothing. Working folder, environment and
 * signal mask outlive a call, so each test that changes one restores it or confines it to a
 * thread.
 */
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "TempFolder.h"
#include "core/Files.h"
#include "core/Process.h"
#include "core/SystemInfo.h"
#include "core/TerminationSignals.h"

#include <thread>

using namespace core;

TEST(SystemInfo, VersionAndIdentity)
{
    const VersionData v = programVersion();
    EXPECT_EQ(v.major(), VELMORA_VERSION_MAJOR);
    EXPECT_EQ(v.minor(), VELMORA_VERSION_MINOR);
    EXPECT_EQ(v.release(), VELMORA_VERSION_PATCH);
    EXPECT_EQ(v.fileVersion, v.fixedVersionText());
    ASSERT_TRUE(versionDataOf(programFile()).has_value());
    // A program without Velmora's version data yields no value rather than zeros.
    EXPECT_FALSE(versionDataOf("/bin/sh").has_value());
    EXPECT_GT(programFileDate(), EncodeDate(2020, 1, 1));
    EXPECT_FALSE(userName().empty());
    EXPECT_FALSE(computerName().empty());
    // This ties the test to its executable's name: renaming the binary breaks it.
    EXPECT_NE(commandLine().find("platform_core_test"), std::string::npos);
    EXPECT_GT(osVersion().majorVersion, 0);
}

TEST(Process, RunAndWaitWithTimeLimit)
{
    TempFolder tmp;
    // The fourth argument is the working folder, so the relative out.txt lands in tmp.
    const ProcessResult ok = RunAndWait("sh", {"-c", "echo -n x > out.txt; exit 3"}, 10000, tmp.path());
    EXPECT_TRUE(ok.started);
    EXPECT_FALSE(ok.timedOut);
    EXPECT_EQ(ok.exitCode, 3);
    EXPECT_EQ(readFileBytes(tmp.file("out.txt")), "x");

    // The limit is in milliseconds: 200 against a sleep of five seconds.
    const ProcessResult slow = RunAndWait("sleep", {"5"}, 200);
    EXPECT_TRUE(slow.started);
    EXPECT_TRUE(slow.timedOut);

    // started tells a program that could not be run from one that ran and returned an error code.
    EXPECT_FALSE(RunAndWait("/nonexistent/program", {}, 1000).started);
    // Arguments are passed as they stand, never through a shell.
    const ProcessResult literal = RunAndWait("test", {"a;b", "=", "a;b"}, 5000);
    EXPECT_EQ(literal.exitCode, 0);
}

// The program blocks SIGTERM in every thread; a program it starts must not inherit that.
TEST(Process, AStartedProgramCanBeEndedWithSigterm)
{
    ProcessResult r;
    // The signal mask belongs to a thread, so blocking in a short-lived one leaves the test's own
    // thread as it was; join() also makes r ready to read.
    std::thread([&r] {
        blockTerminationSignals();
        // The shell sends SIGTERM to itself. If it had inherited the block it would go on and exit
        // with 3; ended by the signal, it gives -1.
        r = RunAndWait("sh", {"-c", "kill -TERM $$; exit 3"}, 5000);
    }).join();
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, -1) << "the child ran on with SIGTERM blocked";
}

TEST(Process, ReplaceableRunner)
{
    RecordingProcessRunner rec;
    {
        // While o lives, all three ways of starting a program go to rec and report success, so no
        // browser or other program opens.
        ProcessRunnerOverride o(rec);
        EXPECT_TRUE(ShellOpen("https://example.invalid/ntr.php?user=x", ShowMode::Normal));
        EXPECT_TRUE(StartProcess("TESSARO.EXE", {"C:\\KASA\\"}, "", ShowMode::MinimizedNoActivate));
        EXPECT_EQ(RunAndWait("calc", {}, -1).exitCode, 0);
    }
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0].kind, "open");
    EXPECT_EQ(rec.calls[1].args, std::vector<std::string>{"C:\\KASA\\"});
    EXPECT_EQ(rec.calls[1].mode, ShowMode::MinimizedNoActivate);
    // Leaving the block puts the system runner back.
    EXPECT_EQ(&ProcessRunner::current(), &ProcessRunner::system());

    // Quotes group words and are removed, a doubled quote inside them stands for one, and
    // backslashes stay as they are.
    EXPECT_EQ(splitCommandLine("MARVQ.EXE \"C:\\Kasa dir\\q.dbf\" /x \"a\"\"b\""),
              (std::vector<std::string>{"MARVQ.EXE", "C:\\Kasa dir\\q.dbf", "/x", "a\"b"}));
}

TEST(Process, HelpDocumentAndCalculator)
{
    TempFolder tmp;
    // The working folder belongs to the whole process and tmp is deleted at the end, so it is put
    // back below.
    const std::string cwd = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(tmp.path()));
    EXPECT_EQ(findHelpDocument("HELP\\velmora.hlp"), "");
    ForceDirectories("HELP");
    writeFileBytes("HELP/Velmora.pdf", "%PDF");
    // The .hlp name leads to a PDF with the same base name, ignoring case, with the backslash path
    // taken from the current folder.
    EXPECT_EQ(ExtractFileName(findHelpDocument("HELP\\velmora.hlp")), "Velmora.pdf");
    SetCurrentDir(cwd);

    setenv("VELMORA_CALCULATOR", "my-calc", 1);
    EXPECT_EQ(calculatorCommand(), "my-calc");
    unsetenv("VELMORA_CALCULATOR");
}
