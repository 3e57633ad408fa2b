#pragma once
// Remote help for the logged-in operator: the maker's support server is asked, over HTTP,
// for the address at which the help is given, and that address is opened.
#include <string>

#include "manager/db/User.h"

namespace mng {

// The endpoint in force: the build's setting unless one was set at run time.
std::string remoteHelpEndpoint();
void setRemoteHelpEndpoint(const std::string& url);

// The request address: the endpoint, "&user=" and the operator's external name (as
// stored), else the description, else the login name (those two with Polish letters made
// plain), in Windows-1250 and percent-encoded (a blank is "%20").
std::string remoteHelpAddress(const std::string& endpoint, const User& user);

// Asks for the help address for the logged-in operator and opens an http or https answer
// in the browser. Failures of the request are shown in an error box "Zdalna pomoc".
void showRemoteHelp();

}  // namespace mng
