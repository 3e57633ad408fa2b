/*
 * Fills a check list with the operators whose status reads as 'A', ordered by name, behind one
 * fixed entry for no particular operator.
 */
#include "manager/formatki/SlwOperatorzy.h"

#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/User.h"

namespace mng::log::SlwOperatorzy {

Dictionary<int> makeDictionary(ConnectionMan& connection)
{
    Dictionary<int> d(-1);
    // Added first so that skipFirst hides exactly this entry; a later row with code 0 would be
    // ignored as a duplicate key.
    d.add(0, "Bez określonego operatora");
    std::unique_ptr<QueryDB> q = connection.createQuery();
    q->openSQL("select KOD_OPER, NAZWA, STATUS from OP_OPER order by nazwa");
    while (!q->isEof())
    {
        if (User::statusOf(q->fieldByName("STATUS").AsString(), 'U') == 'A')
            d.add(q->fieldByName("KOD_OPER").AsInteger(), q->fieldByName("NAZWA").AsString());
        q->next();
    }
    q->close();
    return d;
}

CheckList::CheckList(ui::ListBox* checkList, ConnectionMan& connection, bool skipFirst)
    : DictionaryChecks<int>(checkList, makeDictionary(connection), skipFirst)
{
}

}  // namespace mng::log::SlwOperatorzy
