/*
 * Runs ManagerImpl against real files in a scratch folder: its use count, the upgrade of older
 * configurations to version 3.0, the XML error log and the last operator's name. An upgrade reads
 * the old file with its own cipher, saves a numbered backup and rewrites the file with the newer
 * cipher, so the tests compare the stored attributes as well as the loaded values. The log tests
 * append records and parse the whole file again, which checks its form and its entry count
 * together. The fixture calls init once, so a test begins with a use count of one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "../TestFiles.h"
#include "core/CodePage.h"
#include "core/Registry.h"
#include "manager/config/CipherBase.h"
#include "manager/config/Cp1250Text.h"
#include "manager/config/iotypes/ConfigurationIO.h"
#include "manager/implem/ManagerImpl.h"
#include "xml/AttributeBase.h"
#include "xml/XMLBuilder.h"
#include "xml/XMLFactorySimple.h"
#include "xml/XMLSequence.h"

using namespace mng;
using mngtest::readFile;
using mngtest::writeFile;
namespace fs = std::filesystem;

namespace {

class ManagerImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = mngtest::scratchDir("implem");
        impl = std::make_unique<ManagerImpl>();
        impl->init(512, 1, dir + "/errors_log.xml");
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    // A configuration of the given version whose user and password are enciphered with
    // that version's cipher.
    std::string oldConfiguration(const std::string& version)
    {
        // The cipher follows the version written into the file, because loading picks it the same
        // way; a mismatch would give a wrong user and password. The text is turned into
        // windows-1250 to agree with the encoding its header declares.
        const CipherBase& cipher = CipherBase::getCipher(Configuration::cipherKindOf(version));
        return textToCp1250("<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n<configuration version=\"" +
                              version + "\" owner=\"Gmina\"><glbLinks><link id=\"g\" alias=\"g.fdb\" user=\"" +
                              cipher.encode("SYSDBA") + "\" password=\"" + cipher.encode("Hasło1") +
                              "\"/></glbLinks><applications><application sysid=\"512\"><links>"
                              "<linkref idlink=\"g\"/></links></application></applications></configuration>");
    }
    // Reads the attribute as it stands in the file, without deciphering, so enciphered values can
    // be compared. The path runs from the root element with colons between names; a missing
    // attribute gives empty text.
    std::string attributeOf(const std::string& file, const std::string& path)
    {
        xmlLib::XMLBuilder b(new xmlLib::XMLFactorySimple());
        xmlLib::AttributeBase* a = b.parseFile(file)->getAttribute(path);
        return a ? a->asString() : std::string();
    }

    std::string dir;
    std::unique_ptr<ManagerImpl> impl;
};

// Counts names containing "_copy", adding each test result as 0 or 1. Backups with the ".xmk"
// ending are not counted.
int backupsIn(const std::string& dir)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().find("_copy") != std::string::npos;
    return n;
}

}  // namespace

TEST_F(ManagerImplTest, UseCount)
{
    // The fixture's init made the count 1 and this makes it 2, so the first done() leaves the
    // manager initialised and the second clears its system and name. The third finds 0 and must
    // not take the count below it.
    impl->init(8, 2, "/inny/log.xml");
    EXPECT_EQ(impl->getSystemID(), SysID(512));  // later calls only count
    EXPECT_EQ(impl->getErrorLogPath(), path("errors_log.xml"));
    impl->done();
    EXPECT_TRUE(impl->isInitialised());
    impl->done();
    EXPECT_FALSE(impl->isInitialised());
    EXPECT_EQ(impl->getSystemID(), SysID(0));
    EXPECT_EQ(impl->getSystemName(), "");
    EXPECT_THROW(impl->getSystemInfo(), VKEDefault);
    impl->done();
    EXPECT_EQ(impl->getUseCount(), 0);

    ManagerImpl defaults;
    defaults.init(512, 1, "");
    EXPECT_EQ(fs::path(defaults.getErrorLogPath()).filename(), "errors_log.xml");
}

TEST_F(ManagerImplTest, OldFileIsBackedUpAndRewrittenAsThree)
{
    std::string file = path("velmora.xml");
    std::string original = oldConfiguration("2.0");
    writeFile(file, original);
    // Loading rewrites velmora.xml, so an untouched copy is kept under another name for comparing
    // the backup's attributes.
    writeFile(path("orig.xml"), original);
    impl->loadConfiguration(file);

    // "_copy" and the run's backup number (11 for a run's first) before the last ".".
    std::string backup = impl->getLastBackupFileName();
    EXPECT_EQ(backup, path("velmora_copy11.xml"));
    EXPECT_EQ(attributeOf(backup, "configuration:version"), "2.0");
    // The backup keeps the cipher of the version it was read with.
    EXPECT_EQ(attributeOf(backup, "configuration:glbLinks:link:password"),
              attributeOf(path("orig.xml"), "configuration:glbLinks:link:password"));
    EXPECT_EQ(attributeOf(backup, "configuration:glbLinks:link:user"),
              attributeOf(path("orig.xml"), "configuration:glbLinks:link:user"));
    EXPECT_EQ(attributeOf(file, "configuration:version"), "3.0");
    // On disk the password is now in the cipher of kind 2, while the loaded configuration hands it
    // out in plain form.
    EXPECT_EQ(attributeOf(file, "configuration:glbLinks:link:password"),
              CipherBase::getCipher(2).encode("Hasło1"));
    EXPECT_EQ(impl->getConfiguration().getVersion(), "3.0");
    EXPECT_EQ(impl->getConfiguration().getLinks().at(0).getConnectionInfo().getPassword(), "Hasło1");
    EXPECT_EQ(impl->getOwnerText(), "Gmina");

    // A second load finds "3.0" and leaves the file alone.
    std::string rewritten = readFile(file);
    impl->loadConfiguration(file);
    EXPECT_EQ(impl->getLastBackupFileName(), "");
    EXPECT_EQ(readFile(file), rewritten);
    EXPECT_EQ(backupsIn(dir), 1);
}

TEST_F(ManagerImplTest, BackupsCountFromElevenAndNeverOverwrite)
{
    // Number 11 is taken by a file with other contents, so the backup moves on to 12 and the
    // earlier one keeps its bytes.
    std::string file = path("velmora.xml");
    writeFile(path("velmora_copy11.xml"), "earlier backup");
    writeFile(file, oldConfiguration("1.0"));
    impl->loadConfiguration(file);
    EXPECT_EQ(impl->getLastBackupFileName(), path("velmora_copy12.xml"));
    EXPECT_EQ(readFile(path("velmora_copy11.xml")), "earlier backup");
    // The next upgrade of the same run takes the next number.
    writeFile(file, oldConfiguration("2.5"));
    impl->loadConfiguration(file);
    EXPECT_EQ(impl->getLastBackupFileName(), path("velmora_copy13.xml"));
    EXPECT_EQ(attributeOf(path("velmora_copy13.xml"), "configuration:version"), "2.5");
    EXPECT_EQ(backupsIn(dir), 3);

    // A new run meets its numbers taken: the same bytes are that backup, others are kept.
    ManagerImpl next;
    writeFile(file, oldConfiguration("1.0"));
    // A new object counts from 11 again. 11 holds other bytes; 12 holds this same version 1.0
    // text, so it is taken as the backup and no fourth file appears. This works because
    // oldConfiguration returns the same bytes on both calls.
    next.loadConfiguration(file);
    EXPECT_EQ(next.getLastBackupFileName(), path("velmora_copy12.xml"));
    EXPECT_EQ(backupsIn(dir), 3);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("_tmp"), std::string::npos);
}

TEST_F(ManagerImplTest, BackupNameTakesTheDotOfTheFileNameOnly)
{
    // The number goes in before the extension. A name without a dot gets ".xmk" instead and the
    // number is not used; the dot in the folder "/a.b" must not count as one.
    EXPECT_EQ(ManagerImpl::backupFileName("C:\\p\\velmora.xml", 11), "C:\\p\\velmora_copy11.xml");
    EXPECT_EQ(ManagerImpl::backupFileName("C:\\p\\conf", 0), "C:\\p\\conf.xmk");
    EXPECT_EQ(ManagerImpl::backupFileName("/a.b/conf", 0), "/a.b/conf.xmk");

    // The same rule through a real load: the folder's name has a dot and the file's has none.
    fs::create_directories(path("kat.alog"));
    std::string file = path("kat.alog/conf");
    writeFile(file, oldConfiguration("1.0"));
    impl->loadConfiguration(file);
    EXPECT_EQ(impl->getLastBackupFileName(), file + ".xmk");
    EXPECT_EQ(attributeOf(file + ".xmk", "configuration:version"), "1.0");
    EXPECT_EQ(attributeOf(file, "configuration:version"), "3.0");
}

TEST_F(ManagerImplTest, IniAndSqnFilesAreUpgradedInTheirOwnForm)
{
    std::string ini = path("konf.ini");
    impl->loadConfiguration(ini);  // a missing INI file reads as empty
    // Although there was no file, a backup is written with Version=1.0 before the new file gets
    // Version=3.0.
    EXPECT_NE(readFile(impl->getLastBackupFileName()).find("Version=1.0"), std::string::npos);
    EXPECT_NE(readFile(ini).find("Version=3.0"), std::string::npos);

    std::string sqn = path("vk.sqn");
    // Two lines make two links, and the last one counts without a line end after it. The backup
    // must repeat these bytes exactly.
    writeFile(sqn, "a.fdb|A\r\nb.fdb|B");
    impl->loadConfiguration(sqn);
    EXPECT_EQ(fs::path(impl->getLastBackupFileName()).extension(), ".sqn");
    EXPECT_EQ(readFile(impl->getLastBackupFileName()), "a.fdb|A\r\nb.fdb|B");
    EXPECT_EQ(impl->getConfiguration().getApplications().at(0).getLinks().count(), 2);
}

TEST_F(ManagerImplTest, UnknownExtensionRaises)
{
    EXPECT_THROW(impl->loadConfiguration(path("konf.txt")), VKEConfigurationIO);
    // The failed load leaves no trace of the name it was given.
    EXPECT_EQ(impl->getConfigurationFileName(), "");
}

// --- the error log --------------------------------------------------------------------

namespace {

// Info() takes no argument and picks up the exception being handled, so it has to be built inside
// the catch block. The details hold markup and Polish letters, so each record also exercises
// escaping and encoding.
VKException::Info recordOf(const std::string& message)
{
    try {
        throw VKEDefault(message, "szczegóły <b>", "src\\test", "Test::run", 7);
    } catch (...) {
        return VKException::Info();
    }
}

// Parses the complete log, so a badly formed file fails here before the entries are counted. The
// result is the number of children under the root element.
int entriesOf(const std::string& file)
{
    xmlLib::XMLBuilder b(new xmlLib::XMLFactorySimple());
    auto* root = dynamic_cast<xmlLib::XMLSequence*>(b.parseFile(file));
    EXPECT_TRUE(root);
    EXPECT_EQ(root->getName(), "exceptions");
    EXPECT_TRUE(root->getAttribute("created"));
    return root->getCount();
}

}  // namespace

TEST_F(ManagerImplTest, ErrorLogIsCreatedAndEachErrorInsertedBeforeTheClosingTag)
{
    std::string log = impl->getErrorLogPath();
    impl->appendToErrorLog(recordOf("pierwszy"));
    std::string first = readFile(log);
    EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n<exceptions created=\"", 0), 0u);
    EXPECT_NE(first.find("\" ><exception date="), std::string::npos);
    // The ending is 15 bytes: the line break takes 2 and the closing tag 13.
    EXPECT_EQ(first.substr(first.size() - 15), "\r\n</exceptions>");
    EXPECT_EQ(entriesOf(log), 1);

    impl->appendToErrorLog(recordOf("drugi"));
    std::string second = readFile(log);
    // Without its 13-byte closing tag the first log must be the unchanged start of the second, so
    // a new entry goes in where that tag stood and the older ones are not rewritten differently.
    EXPECT_EQ(second.substr(0, first.size() - 13), first.substr(0, first.size() - 13));
    EXPECT_EQ(entriesOf(log), 2);
}

TEST_F(ManagerImplTest, ErrorLogStaysWellFormedWhateverTheMessageHolds)
{
    // Markup and a fake closing tag, control characters, broken UTF-8, Polish letters with the
    // euro sign, a long text, and a zero byte. The last needs its length of 7, as the string would
    // otherwise end after "ok".
    for (std::string m : {std::string("<&>\"' ]]> </exceptions>"), std::string("a\r\nb\x01\x1b\x7f"),
                          std::string("\xff\xfe niepoprawne UTF-8"), std::string("Zażółć gęślą jaźń €"),
                          std::string(20000, 'x'), std::string("ok\0null", 7)})
        impl->appendToErrorLog(recordOf(m));
    EXPECT_EQ(entriesOf(impl->getErrorLogPath()), 6);
    // The log is stored in windows-1250, so the text looked for has to be converted first.
    EXPECT_NE(readFile(impl->getErrorLogPath()).find(core::toCp1250("Zażółć gęślą jaźń")), std::string::npos);
}

TEST_F(ManagerImplTest, ErrorLogIsOwnersOnlyAndTakesEntriesOfSeveralProcessesAtOnce)
{
    // Four processes with 60 entries each must leave 240; an entry lost or overwritten by another
    // process would lower the count.
    constexpr int kProcesses = 4, kEach = 60;
    std::vector<pid_t> children;
    for (int c = 0; c < kProcesses; ++c) {
        // A child works on its own copy of impl but on the same log file. It leaves through _exit,
        // so it does not run on into the rest of the test or the parent's clean-up.
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int i = 0; i < kEach; ++i)
                impl->appendToErrorLog(recordOf("proces " + std::to_string(c) + " błąd " + std::to_string(i)));
            ::_exit(0);
        }
        children.push_back(pid);
    }
    // The children have to be finished before the entries are counted.
    for (pid_t pid : children)
        ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(entriesOf(impl->getErrorLogPath()), kProcesses * kEach);
    struct stat st {};
    ASSERT_EQ(::stat(impl->getErrorLogPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ManagerImplTest, DamagedLogIsKeptAndANewOneStarted)
{
    std::string log = impl->getErrorLogPath();
    // With no closing tag there is nowhere to insert an entry, so the damaged file is moved to
    // errors_log_1.xml unchanged and the new log starts with one record.
    writeFile(log, "<?xml version=\"1.0\"?><exceptions><exception/>");  // cut off
    impl->appendToErrorLog(recordOf("po awarii"));
    EXPECT_EQ(readFile(path("errors_log_1.xml")), "<?xml version=\"1.0\"?><exceptions><exception/>");
    EXPECT_EQ(entriesOf(log), 1);

    writeFile(log, "");  // an empty file is a new one
    impl->appendToErrorLog(recordOf("pusty"));
    EXPECT_EQ(entriesOf(log), 1);
    // An empty log is reused in place, so no second numbered copy may turn up.
    EXPECT_FALSE(fs::exists(path("errors_log_2.xml")));
}

TEST_F(ManagerImplTest, ErrorLogFailuresAreSwallowed)
{
    // Logging happens while another error is being handled, so a failure here must not throw over
    // it: neither with no path at all nor with a folder that does not exist.
    ManagerImpl none;  // never initialised: no path
    EXPECT_NO_THROW(none.appendToErrorLog(recordOf("x")));
    ManagerImpl bad;
    bad.init(512, 1, dir + "/brak/katalogu/errors_log.xml");
    EXPECT_NO_THROW(bad.appendToErrorLog(recordOf("x")));
    EXPECT_NO_THROW(impl->logErrorInfo(VKException::Info(core::Exception("obiekt"))));
}

TEST_F(ManagerImplTest, HandleExceptionLogsAndShowsTheDialog)
{
    std::string shown;
    // title is null when the caller gave none, and the dialog then falls back to the title of the
    // exception. The replaced dialog records this instead of opening a window.
    impl->setErrorDialog([&](const VKException::Info& info, const std::string* title, const std::string*) {
        shown = title ? *title : info.getTitle();
    });
    try {
        throw VKEDefault("Tytuł", "d", "s", "f", 1);
    } catch (...) {
        impl->handleException(true);
    }
    EXPECT_EQ(shown, "Tytuł");
    try {
        throw std::runtime_error("x");
    } catch (...) {
        // The title passed in wins over the exception's own. The false keeps this error out of the
        // log, which is why one entry is expected after two errors.
        impl->handleExceptionEx("Własny", "", false);
    }
    EXPECT_EQ(shown, "Własny");
    EXPECT_EQ(entriesOf(impl->getErrorLogPath()), 1);
}

TEST_F(ManagerImplTest, LogEntryCarriesTheSystemInfo)
{
    impl->appendToErrorLog(recordOf("z systemem"));
    xmlLib::XMLBuilder b(new xmlLib::XMLFactorySimple());
    auto* root = b.parseFile(impl->getErrorLogPath());
    ASSERT_TRUE(root->find("exceptions:exception:systemInfo"));
    // 512 is the system number the fixture passed to init.
    EXPECT_EQ(root->getAttribute("exceptions:exception:systemInfo:id")->asString(), "512");
}

// --- last operator --------------------------------------------------------------------

TEST_F(ManagerImplTest, LastLoggedUserOfSystem512InTheRegistryStore)
{
    // Points the registry store at the scratch folder before its first use, so the test starts
    // with no saved operator and leaves the settings of the person running it alone.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    EXPECT_EQ(impl->readLastLoggedUser(), "");
    impl->saveLastLoggedUser("KOWALSKI");
    EXPECT_EQ(impl->readLastLoggedUser(), "KOWALSKI");

    // Reading through a separate Registry object pins the key and value name, which a read through
    // impl alone would not show.
    core::Registry reg;
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Dravik\\Velmora\\Manager", false));
    EXPECT_EQ(reg.readString("LastLoggedUser"), "KOWALSKI");
    EXPECT_FALSE(ManagerImpl::windowsUserName().empty());
}
