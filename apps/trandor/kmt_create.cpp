// kmt_create: makes an empty target database for Trandor from the project's update scripts
// ("SPT" beside the program), as Velmora makes its own: kmt_create <path of the new file>.
// The password of its administrator (operator ADMIN) comes from KMT_ADMIN_PASSWORD, or is
// asked for on the terminal. The fee tables are left empty (the scripts put Velmora's own
// automatic settlement into VM_ROZL): Trandor's fee step fills them from the source and
// refuses a target that already holds fees.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "KmtTarget.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "manager/config/VKException.h"

namespace {

std::string askPassword()
{
    if (const char* p = std::getenv("KMT_ADMIN_PASSWORD"))
        return p;
    std::cerr << "Hasło administratora (ADMIN) nowej bazy: " << std::flush;
    termios old{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (terminal) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::cerr << "\n";
    }
    return password;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Użycie: kmt_create <plik nowej bazy docelowej, np. kmt.fdb>\n";
        return 2;
    }
    const std::string path = core::ExpandFileName(argv[1]);
    try {
        const std::string scripts = core::programFolder() + "SPT";
        const std::string version = trandor::createEmptyTarget(path, scripts, askPassword());
        std::cout << "Utworzono bazę " << path << " (skrypty do " << version << ")\n";
        return 0;
    } catch (const mng::VKEDefault& e) {
        std::cerr << e.what() << ": " << e.getDetails() << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
    }
    return 1;
}
