/*
 * Reads one system's operation kinds into a dictionary and shows them as a check list that can
 * move to another system.
 */
#include "manager/formatki/SlwOperacje.h"

#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"

namespace mng::log::SlwOperacje {

Dictionary<int> makeDictionary(ConnectionMan& connection, SysID system)
{
    // -1 is the key returned for a position outside the list.
    Dictionary<int> d(-1);
    if (!system.isDefined())
        return d;
    std::unique_ptr<QueryDB> q = connection.createQuery();
    // The id is an integer of our own, not outside text.
    q->openSQL("select kod_operacji, opis from LZ_OPERACJE where id_systemu=" + std::to_string(system.getID()) +
               " order by opis");
    while (!q->isEof())
    {
        d.add(q->fieldByName("KOD_OPERACJI").AsInteger(), q->fieldByName("OPIS").AsString());
        q->next();
    }
    q->close();
    return d;
}

CheckList::CheckList(ui::ListBox* checkList, ConnectionMan& connection, SysID system)
    : DictionaryChecks<int>(checkList, makeDictionary(connection, system), false), system_(system)
{
}

void CheckList::setSystem(ConnectionMan& connection, SysID system)
{
    if (system == system_)
        return;
    // The query runs before anything is replaced. If it throws, the old list and system_ stay, so
    // a repeated call tries again.
    rebind(makeDictionary(connection, system));
    system_ = system;
}

}  // namespace mng::log::SlwOperacje
