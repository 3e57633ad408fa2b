#include "manager/config/SystemDict.h"

#include <algorithm>

namespace mng {

SystemDict::SysItem::SysItem(int id, std::string code, std::string name, bool requiresApplication)
    : id_(id), code_(std::move(code)), name_(std::move(name)),
      requiresApplication_(requiresApplication), index_(indexOfID(id))
{
}

int SystemDict::SysItem::indexOfID(int id)
{
    if (id == 1)
        return 1;
    if (id == 9999)
        return 2;
    if (id >= 2 && id <= 63)
        return id + 30;
    for (int k = 0; k <= 11; ++k)
        if (id == (64 << k))
            return 11 + k;
    return -1;
}

int SystemDict::SysItem::idOfIndex(int index)
{
    if (index > 99)
        return 0;
    if (index == 1)
        return 1;
    if (index == 2)
        return 9999;
    if (index >= 31)
        return index - 30;
    if (index >= 11)
        return 64 << (index - 11);
    return 0;  // 3..10 and below 1 name no system
}

namespace {

struct Row {
    int id;
    const char* code;
    const char* name;
    bool requiresApplication;
};

// The full edition's rows; order does not matter, the list is sorted by id.
const Row kRows[] = {
    {0, "NIEZNANY", "", false},
    {1, "ADMINISTRATOR", "ADMIN", false},
    {512, "VELMORA", "Velmora", true},
    {9999, "NOMARIS", "Zarządzanie Nomaris", false},
    {8, "OBLIGON", "Obligon", true},
    {128, "TALLARO", "Tallaro", true},
    {4096, "FISKORA_F", "Fiskora - osoby fizyczne", true},
    {32, "FISKORA_P", "Fiskora - osoby prawne", true},
    {18, "LENDARA", "Lendara", true},
    {19, "PERPETIA", "Perpetia", true},
    {20, "HYDREL", "Hydrel", true},
    {22, "CIVARA", "Civara", true},
    {23, "RENTANO", "Rentano", true},
    {24, "MOTIVA", "Motiva", true},
    {27, "REMITTA", "Remitta", true},
    {33, "TOLLVIN", "Tollvin", true},
    {37, "ZALOR", "Zalor", true},
    {39, "PLEDGAR", "Pledgar", true},
    {2, "ARKENA", "Arkena", true},
    {4, "BRASTO", "Brasto", true},
    {16, "CELVARA", "Celvara", true},
    {64, "DOMINTA", "Dominta", true},
    {256, "ESTRADO", "Estrado", true},
    {1024, "FARNEL", "Farnel", true},
    {2048, "GRAVIO", "Gravio", true},
    {8192, "HALDIS", "Haldis", true},
    {16384, "ILMARA", "Ilmara", true},
    {32768, "JORVIK", "Jorvik", true},
    {131072, "KAVERO", "Kavero", true},
    {262144, "LUMIRA", "Lumira", true},
    {17, "MERIDO", "Merido", true},
    {21, "NAVELO", "Navelo", true},
    {25, "ORSETA", "Orseta", true},
    {26, "PALMIRO", "Palmiro", true},
    {28, "QUANTA", "Quanta", true},
    {29, "RAVENO", "Raveno", true},
    {30, "SOLVARA", "Solvara", true},
    {31, "TERMIDA", "Termida", true},
    {34, "ULTRANO", "Ultrano", true},
    {35, "VESTARO", "Vestaro", true},
    {36, "WIRGALA", "Wirgala", true},
    {38, "XANTERA", "Xantera", true},
    {40, "YSOLDA", "Ysolda", true},
    {41, "ZENDRA", "Zendra", true},
    {42, "AMBRIX", "Ambrix", true},
    {43, "BELTRAN", "Beltran", true},
    {44, "CORVELA", "Corvela", true},
    {45, "DELMARO", "Delmaro", true},
};

}  // namespace

SystemDict::SystemDict()
{
    for (const Row& r : kRows)
        items_.emplace_back(r.id, r.code, r.name, r.requiresApplication);
    std::stable_sort(items_.begin(), items_.end(),
                     [](const SysItem& a, const SysItem& b) { return a.getID() < b.getID(); });
}

SystemDict& SystemDict::getInstance()
{
    static SystemDict instance;
    return instance;
}

SystemDict::SysItem SystemDict::find(int id) const
{
    for (const SysItem& item : items_)
        if (item.getID() == id)
            return item;
    return SysItem();
}

}  // namespace mng
