// Several processes append to one queue table at once: no record may be lost or torn.
// The writers are this test binary started again with the helper test selected.
#include "dbf/DbfFile.h"

#include "../core/TempFolder.h"
#include "DbfFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using dbf::DbfFile;
using core::Variant;

namespace {

constexpr int kPerWriter = 3000;

void appendRecords(const std::string& path, const std::string& tag)
{
    DbfFile f(path, DbfFile::ReadWrite);
    for (int i = 0; i < kPerWriter; ++i)
        f.append(DbfFile::NamedValues{{"OPERATOR", Variant(tag)}, {"NRWPLATY", Variant(std::to_string(i))},
                                      {"IMIENAZW", Variant("Płatnik " + tag + " " + std::to_string(i))},
                                      {"NRRATY", Variant("memo-free text to make the record long")}});
}

pid_t startWriter(const std::string& path, const std::string& tag)
{
    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=ConcurrentAppendTest.Writer";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("VELMORA_DBF_WRITER_PATH=" + path);
    env.push_back("VELMORA_DBF_WRITER_TAG=" + tag);
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

} // namespace

// Runs only when started by the test below.
TEST(ConcurrentAppendTest, Writer)
{
    const char* path = std::getenv("VELMORA_DBF_WRITER_PATH");
    const char* tag = std::getenv("VELMORA_DBF_WRITER_TAG");
    if (!path || !tag)
        GTEST_SKIP() << "helper of TwoProcessesLoseNoRecord";
    appendRecords(path, tag);
}

TEST(ConcurrentAppendTest, TwoProcessesLoseNoRecord)
{
    TempFolder tmp;
    std::string path = tmp.file("KOLEJKA.DBF");
    DbfFile::create(path, dbftest::kolejkaFields());
    pid_t a = startWriter(path, "A");
    pid_t b = startWriter(path, "B");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    appendRecords(path, "C");   // and this process at the same time
    for (pid_t p : {a, b}) {
        int status = 0;
        ASSERT_EQ(::waitpid(p, &status, 0), p);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    DbfFile f(path);
    EXPECT_EQ(f.recordCount(), 3u * kPerWriter);
    std::set<std::string> seen;
    std::vector<Variant> v;
    f.scan([&](uint32_t, bool deleted, const uint8_t* rec) {
        EXPECT_FALSE(deleted);
        f.decode(rec, v);
        std::string key = v[2].toString() + "/" + v[4].toString();
        EXPECT_EQ(v[5].toString(), "Płatnik " + v[2].toString() + " " + v[4].toString());
        EXPECT_TRUE(seen.insert(key).second) << key;
        return true;
    });
    EXPECT_EQ(seen.size(), 3u * kPerWriter);
}
