/*
 * Settles which configuration the program runs on and sees that its local database exists before
 * the platform opens it. loadConfiguration runs first: it converts an old configuration, picks or
 * writes the XML file, loads it and makes the local database paths absolute in memory.
 * preparePlatform leaves a callback on the platform, which hands a link to ensureDatabase. When
 * the file is missing, that asks for a password, runs the scripts under a progress window and lets
 * prepareNewDatabase add the first rows. The paths must be resolved before the callback runs,
 * because it looks for the file by the link's alias.
 */
#include "Startup.h"

#include "TfmNowaBaza.h"
#include "TfmTworzenieBazy.h"
#include "PROGMAIN/Platform.h"
#include "PROGMAIN/Rights.h"
#include "PROGMAIN/TPARAMS.h"
#include "PROGMAIN/TBaseConfig.h"
#include "PROGMAIN/VKText.h"
#include "core/Files.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/ConfigSettings.h"
#include "manager/config/Configuration.h"
#include "manager/config/SystemInfo.h"
#include "manager/config/VKException.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SysID.h"
#include "manager/config/iotypes/ConfigurationIO.h"
#include "manager/config/iotypes/ConfigurationIOSqn.h"
#include "manager/db/DatabaseCreator.h"
#include "sql/ConnectParams.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace velmora {

namespace {

bool endsWithNoCase(const std::string& s, const std::string& tail)
{
    // The length test must come first: for a shorter string the subtraction would wrap round and
    // substr would throw.
    return s.size() >= tail.size() && core::SameText(s.substr(s.size() - tail.size()), tail);
}

// An empty path counts as not local, so such a link is neither resolved against a folder nor
// created.
bool isLocal(const std::string& path) { return !path.empty() && !sql::isRemotePath(path); }

// What a new database gets at once, in one transaction:
// - the first administrator may use every function of the fee register and may view, add
//   and edit persons of the entity register (payers are picked there);
// - the fee kind statement lines are registered under, the one the settings' "Kod dla
//   wyciągów" names (5 unless set), so that statement fees are in the register's lists
//   from the first import on; kinds added later are numbered after it;
// - what the edition adds (the ledger's rights and system in the full edition).
void prepareNewDatabase(const std::string& path, const std::string& user, const NowaBaza& dodatki)
{
    struct Right {
        int system;
        std::string_view code;
    };
    std::vector<Right> granted = {{512, rights::VMREJ}, {512, rights::VMSLW}, {512, rights::VMZST},
                                  {512, rights::VMKOP}, {9999, "$NMIF"},      {9999, "$NMAD"},
                                  {9999, "$NMOS"}};
    for (const rights::Prawo& p : dodatki.prawa)
        granted.push_back({p.system, p.kod});
    std::vector<std::string> statements;
    for (const Right& r : granted)
        statements.push_back("insert into OP_OPFUN (KOD_OPER, KOD_SYSTEMU, KOD_FUNSYS) values (1, " +
                             std::to_string(r.system) + ", '" + std::string(r.code) + "')");
    statements.insert(statements.end(), dodatki.polecenia.begin(), dodatki.polecenia.end());
    TPARAMS& settings = Parametry();
    settings.read();
    const int kind = settings.KodWyciagu;
    statements.push_back("insert into VM_SLOW (ID_OPLATY, NAZ_OPLATY, KWOTA, ROZLICZ, WEKSEL) values (" +
                         std::to_string(kind) + ", 'Wpłaty z wyciągów bankowych', 0, 0, 0)");
    // With the kind 5 the row gets ID 5 and the generator stands at 5, so the next number drawn in
    // steps of one is 6. For zero or a negative kind the generator is left alone.
    if (kind > 0)
        statements.push_back("set generator GEN_VM_SLOW to " + std::to_string(kind));

    sql::ConnectParams p;
    p.database = path;
    p.user = user;
    p.charset = "WIN1250";
    sql::Database db;
    db.attach(p);
    sql::Transaction tx(db);
    tx.start();
    for (const std::string& text : statements) {
        sql::Statement st(db, tx);
        st.prepare(text);
        st.execute();
    }
    tx.commit();
    db.detach();
}

}  // namespace

std::string configurationFile(const std::vector<std::string>& args)
{
    // The first match wins whatever its case: from {"-v", "A.XML", "b.xml"} comes "A.XML".
    for (const auto& a : args)
        if (endsWithNoCase(a, ".xml"))
            return a;
    return core::IncludeTrailingPathDelimiter(core::programFolder()) + "velmora.xml";
}

void ensureDefaultConfiguration(const std::string& fileName)
{
    if (core::FileExists(fileName))
        return;
    mng::Configuration config;
    config.setVersion("3.0");
    config.setTitle("Rejestr Velmora");
    mng::Configuration::Application app{mng::SysID(512)};
    auto link = std::make_unique<mng::Configuration::Link>();
    link->setId("velmora");  // first: a new id starts the description afresh
    mng::ConnectionInfo& ci = link->getConnectionInfo();
    ci.setName("Baza lokalna");
    ci.setKind(mng::ConnectionInfo::DbKind(3));
    ci.setProtocol(mng::ConnectionInfo::Protocol(3));
    // Kept relative in the file; resolveDatabasePaths puts the configuration's folder before it
    // after loading, so folder and database can be moved together.
    ci.setAlias("velmora.fdb");
    ci.setUser("SYSDBA");
    ci.setServerCharSet("WIN1250");
    ci.setDialect("1");
    app.getLinks().append(std::move(link));
    config.getApplications().add(app);
    mng::ConfigurationIO(fileName, config).save();
}

void resolveDatabasePaths(mng::Configuration& configuration, const std::string& configurationFile)
{
    // The file name is made absolute first, as one given on the command line may be relative to
    // the current folder.
    const std::string folder =
        core::IncludeTrailingPathDelimiter(core::ExtractFilePath(core::ExpandFileName(configurationFile)));
    auto resolve = [&](const mng::Configuration::Links& links) {
        for (const auto& l : links) {
            if (l->isReference())
                continue;
            mng::ConnectionInfo& ci = l->getConnectionInfo();
            if (!isLocal(ci.getAlias()))
                continue;
            const std::string native = core::nativePath(ci.getAlias());
            // With the configuration in /opt/v/, "velmora.fdb" becomes "/opt/v/velmora.fdb", while
            // "/data/a.fdb" stays as it is.
            if (!native.empty() && native[0] != '/')
                ci.setAlias(folder + native);
        }
    };
    resolve(configuration.getLinks());
    for (auto& app : configuration.getApplications())
        resolve(app.getLinks());
}

std::string scriptFolder()
{
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VELMORA_SCRIPTS"); env && *env)
        return env;
    return core::IncludeTrailingPathDelimiter(core::programFolder()) + "SPT";
}

bool ensureDatabase(const mng::ConnectionInfo& link, const NowaBaza& dodatki)
{
    const std::string& path = link.getAlias();
    if (!isLocal(path))
        return true;
    // What a creation cut short left behind never becomes the database.
    mng::DatabaseCreator::removeLeftover(path);
    if (core::FileExists(path))
        return true;
    TfmNowaBaza dialog;
    dialog.setDatabase(path);
    if (dialog.ShowModal() != ui::mrOk)
        return false;
    TfmTworzenieBazy progress;
    progress.start(path);
    // The second callback learns the number of scripts, the first counts those finished. With 3
    // scripts run goes 1, 2, 3, and the third call matches and shows the closing message; as run
    // is at least 1 when compared, the initial 0 never matches.
    int scripts = 0, run = 0;
    mng::DatabaseCreator::create(
        path, scriptFolder(), dialog.password(), link.getUser(), {}, 512,
        [&](const std::string&) {
            if (++run == scripts) progress.finishing();
        },
        [&](const std::string& script, int number, int count) {
            scripts = count;
            progress.script(script, number, count);
        });
    // Opens its own connection to the file, so it has to wait until the creation has returned.
    prepareNewDatabase(path, link.getUser(), dodatki);
    return true;
}

bool convertOldConfiguration(const std::string& folder)
{
    const std::string dir = core::IncludeTrailingPathDelimiter(folder);
    const std::string dbPath = dir + "dbpath.sqn";
    if (!core::FileExists(dbPath))
        return false;
    const std::string owner = core::Trim(Token(CzytajSpecInfo(dir + "vk.sqn"), "#", 3));
    mng::Configuration config;
    mng::ConfigurationIOSqn(dbPath, config).load();
    config.setTitle("Konfiguracja standardowa");
    config.setOwner(owner);
    mng::ConfigurationIO(dir + "velmora.xml", config).save();  // raises when not written
    // Reached only after a successful save, so a failed conversion keeps its source and is tried
    // again at the next start.
    core::DeleteFile(dbPath);
    return true;
}

void loadConfiguration(const std::vector<std::string>& args)
{
    mng::ConfigSettings::check();  // a wrong cipher key would spoil the configuration's passwords
    mng::Manager& manager = mng::Manager::getInstance();
    // Must precede ensureDefaultConfiguration, which would otherwise write the default file before
    // the old links were carried over.
    convertOldConfiguration(core::programFolder());
    baseConfig().INIFileName = core::ProgramSettingsFile();
    const std::string config = configurationFile(args);
    ensureDefaultConfiguration(config);
    manager.loadConfiguration(config);
    resolveDatabasePaths(manager.getConfiguration(), config);
}

void preparePlatform(Platform& platform, NowaBaza dodatki)
{
    // The callback owns its copy of the additions, since the platform calls it later, after this
    // function has returned.
    platform.prepareDatabase = [dodatki = std::move(dodatki)](const mng::ConnectionInfo& link) {
        return ensureDatabase(link, dodatki);
    };
    platform.scriptFolder = scriptFolder();
}

}  // namespace velmora
