#include "obgui/KSIEG/KsiegujUslugi.h"

namespace obgui {

namespace {

std::shared_ptr<KsiegujUslugi>& zainstalowane()
{
    static std::shared_ptr<KsiegujUslugi> u = std::make_shared<KsiegujUslugi>();
    return u;
}

}  // namespace

KsiegujUslugi& ksiegujUslugi() { return *zainstalowane(); }

void ustawKsiegujUslugi(std::shared_ptr<KsiegujUslugi> uslugi)
{
    zainstalowane() = uslugi ? std::move(uslugi) : std::make_shared<KsiegujUslugi>();
}

}  // namespace obgui
