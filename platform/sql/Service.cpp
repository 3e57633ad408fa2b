/*
 * Drives the Firebird service manager through one handle: attach opens it, a start call launches a
 * task, and nextLine polls the output until it answers false. Each start call fills a parameter
 * block and passes it to a shared helper, which sends it and marks the service as running. That
 * flag and the text left over from a cut answer are the state that polling depends on.
 */
#include "sql/Service.h"

#include "core/CodePage.h"
#include "sql/EIBInterBaseError.h"
#include "sql/FbInternal.h"

#include <ibase.h>

#include <vector>

namespace sql {

using namespace Firebird;

struct ServiceImpl {
    IService* svc = nullptr;
    bool running = false;
    std::string pending;  // text of a line the server split over two answers
};

namespace {

std::string hostPart(const std::string& database)
{
    if (!isRemotePath(database))
        return {};
    // "srv/3050:/data/a.fdb" gives "srv/3050:". If no colon is found, npos + 1 wraps to 0 and the
    // host part is empty.
    const auto colon = database.find(':');
    return database.substr(0, colon + 1);
}

void startAction(ServiceImpl& impl, IXpbBuilder* spb, FbStatus& st)
{
    if (!impl.svc)
        throw EIBClientError("Usługa serwera bazy danych nie jest przyłączona.");
    if (st.failed()) {
        spb->dispose();
        st.check(nullptr);
    }
    impl.svc->start(&st, spb->getBufferLength(&st), spb->getBuffer(&st));
    // The block is disposed before the status check, because check leaves by an exception when the
    // start failed.
    spb->dispose();
    st.check(nullptr);
    // Set only once the server has accepted the task. Text left from an earlier task is dropped so
    // that it cannot be joined to the first line of this one.
    impl.running = true;
    impl.pending.clear();
}

}  // namespace

Service::Service() : impl_(std::make_unique<ServiceImpl>()) {}

Service::~Service()
{
    try {
        detach();
    } catch (...) {
        // Destruction must not throw.
    }
}

std::string Service::serverPath(const std::string& database)
{
    return database.substr(hostPart(database).size());
}

std::string Service::managerName(const std::string& database)
{
    return hostPart(database) + "service_mgr";
}

void Service::attach(const ConnectParams& params)
{
    // The old handle goes first, so an attach that fails leaves the object detached.
    detach();
    FbStatus st;
    IXpbBuilder* spb = fbUtil()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    st.check(nullptr);
    // An empty user or password is left out of the block instead of being sent as an empty string.
    if (!params.user.empty())
        spb->insertString(&st, isc_spb_user_name, params.user.c_str());
    if (!params.password.empty())
        spb->insertString(&st, isc_spb_password, params.password.c_str());
    if (st.failed()) {
        spb->dispose();
        st.check(nullptr);
    }
    const std::string name = managerName(params.database);
    IService* svc = fbProvider()->attachServiceManager(&st, name.c_str(), spb->getBufferLength(&st),
                                                       spb->getBuffer(&st));
    spb->dispose();
    st.check(nullptr);
    impl_->svc = svc;
}

void Service::detach()
{
    if (!impl_->svc)
        return;
    FbStatus st;
    impl_->svc->detach(&st);
    // A successful detach also gives up the interface; after a failed one the reference is still
    // held here and has to be released.
    if (st.failed())
        impl_->svc->release();
    impl_->svc = nullptr;
    impl_->running = false;
}

bool Service::isAttached() const
{
    return impl_->svc != nullptr;
}

void Service::startBackup(const std::string& database, const std::string& backupFile, bool verbose)
{
    FbStatus st;
    IXpbBuilder* spb = fbUtil()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    st.check(nullptr);
    spb->insertTag(&st, isc_action_svc_backup);
    spb->insertString(&st, isc_spb_dbname, core::toCp1250(database).c_str());
    spb->insertString(&st, isc_spb_bkp_file, core::toCp1250(backupFile).c_str());
    if (verbose)
        spb->insertTag(&st, isc_spb_verbose);
    startAction(*impl_, spb, st);
}

void Service::startValidation(const std::string& database)
{
    FbStatus st;
    IXpbBuilder* spb = fbUtil()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    st.check(nullptr);
    spb->insertTag(&st, isc_action_svc_repair);
    spb->insertString(&st, isc_spb_dbname, core::toCp1250(database).c_str());
    // Validation is the repair action with only the validate option set.
    spb->insertInt(&st, isc_spb_options, isc_spb_rpr_validate_db);
    startAction(*impl_, spb, st);
}

bool Service::nextLine(std::string& line)
{
    line.clear();
    if (!impl_->svc || !impl_->running)
        return false;
    const unsigned char item = isc_info_svc_line;
    std::vector<unsigned char> buffer(16384);
    FbStatus st;
    impl_->svc->query(&st, 0, nullptr, 1, &item, static_cast<unsigned>(buffer.size()), buffer.data());
    if (st.failed()) {
        // Cleared before the error is raised, so a further call answers false without querying
        // again.
        impl_->running = false;
        st.check(nullptr);
    }
    const unsigned char* p = buffer.data();
    const unsigned char* end = p + buffer.size();
    std::string text;
    bool truncated = false;
    while (p < end && *p != isc_info_end) {
        const unsigned char tag = *p++;
        if (tag == isc_info_svc_line) {
            if (end - p < 2)
                break;
            // The length is two bytes, low byte first: 05 00 means that 5 bytes of text follow.
            const auto len = static_cast<unsigned>(isc_portable_integer(p, 2));
            p += 2;
            if (len > static_cast<unsigned>(end - p))
                break;
            text.assign(reinterpret_cast<const char*>(p), len);
            p += len;
            // An empty answer means the end only when no piece is waiting; after a cut line it
            // just completes that line.
            if (len == 0 && impl_->pending.empty()) {
                impl_->running = false;  // an empty line: the service has ended
                return false;
            }
        } else if (tag == isc_info_truncated) {
            truncated = true;
            break;
        } else {
            break;
        }
    }
    if (truncated) {
        // The piece is kept and the next answer is read at once: "abc" cut short and then "def"
        // reach the caller as one line "abcdef". Conversion waits for the joined text.
        impl_->pending += text;
        return nextLine(line);
    }
    line = core::fromCp1250(impl_->pending + text);
    impl_->pending.clear();
    return true;
}

}  // namespace sql
