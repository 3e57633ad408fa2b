#include "manager/formatki/SlwSystemy.h"

#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"

namespace mng::log::SlwSystemy {

Dictionary<SysID> makeDictionary(ConnectionMan& connection)
{
    Dictionary<SysID> d(SysID(0));
    d.add(SysID(0), "Wszystkie systemy");
    std::unique_ptr<QueryDB> q = connection.createQuery();
    q->openSQL("select id_systemu, nazwa, opis from VK_REJESTR order by nazwa");
    while (!q->isEof())
    {
        const SysID id(q->fieldByName("ID_SYSTEMU").AsInteger());
        if (id.isDefined())
        {
            std::string text = q->fieldByName("OPIS").AsString();
            d.add(id, text.empty() ? id.getName() : text);
        }
        q->next();
    }
    q->close();
    return d;
}

ListBox::ListBox(ui::ListBox* listBox, ConnectionMan& connection)
    : DictionaryListBox<SysID>(listBox, makeDictionary(connection), false)
{
}

}  // namespace mng::log::SlwSystemy
