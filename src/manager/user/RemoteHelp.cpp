/*
 * Asks a support endpoint over HTTP for a web address and opens the answer through the shell.
 * showRemoteHelp() takes the endpoint in force, adds the operator's name as a query value, checks
 * the reply status and filters the body before it opens anything. Failures derived from
 * core::Exception end in an error box.
 */
#include "manager/user/RemoteHelp.h"

#include <optional>

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/PlConv.h"
#include "core/Process.h"
#include "core/Text.h"
#include "manager/db/ManagerDB.h"
#include "manager/formatki/CursorMan.h"
#include "manager/formatki/TMessageDlg.h"
#include "net/HttpClient.h"
#include "net/Url.h"
#include "ui/Screen.h"
#include "user_settings.h"

namespace mng {

namespace {

const char* const kRemoteHelpCaption = "Zdalna pomoc";

// An empty string set here still counts as an override: it hides the build's default, and
// showRemoteHelp() then reports a missing address.
std::optional<std::string>& endpointOverride() {
    static std::optional<std::string> url;
    return url;
}

// The body goes to ShellOpen, which could also start files or programs, so only a single http or
// https token passes; the scheme must be in lower case.
bool isWebAddress(const std::string& text) {
    const bool scheme = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
    return scheme && text.find_first_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::string remoteHelpEndpoint() { return endpointOverride().value_or(VELMORA_REMOTE_HELP_URL_DEFAULT); }

void setRemoteHelpEndpoint(const std::string& url) { endpointOverride() = url; }

std::string remoteHelpAddress(const std::string& endpoint, const User& user) {
    std::string text = user.getExternalName();
    if (text.empty()) {
        text = user.getDescription().empty() ? user.getName() : user.getDescription();
        text = core::PlConv::fromUtf8(text, core::PlConv::PL_NRM);
    }
    // The service reads Windows-1250, as the error report's service does.
    return endpoint + "&user=" + net::percentEncode(core::toCp1250(text));
}

void showRemoteHelp() {
    const std::string endpoint = remoteHelpEndpoint();
    try {
        if (endpoint.empty()) throw core::Exception("Adres usługi zdalnej pomocy nie został ustawiony");
        CursorMan cursor(ui::crHourGlass);
        net::HttpClient http;
        ManagerDB& db = ManagerDB::instance();
        // Without a connection manager there is no operator to ask for, so the request goes out
        // with an empty User.
        const User user = db.getConnectionMan() ? db.getUser() : User();
        net::HttpResponse reply = http.get(remoteHelpAddress(endpoint, user));
        net::HttpClient::checkStatus(reply, endpoint);
        const std::string address = core::Trim(reply.body);
        if (isWebAddress(address)) core::ShellOpen(address, core::ShowMode::Normal);
    } catch (const core::Exception& e) {
        showError(std::string("Błąd podczas próby wywołania zdalnej pomocy.\n\n") + e.what(), kRemoteHelpCaption);
    }
}

}  // namespace mng
