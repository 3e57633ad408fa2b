/*
 * Fills a check list from a query or from fixed text lines and turns the checked items into a
 * quoted key list. keys runs parallel to clbData: item i has its key at index i, so both are
 * cleared together and grow together.
 */
#include "sqr/forms/TfrmSQRGetCheckList.h"

#include "core/StringList.h"
#include "core/Text.h"
#include "data/Field.h"
#include "manager/db/QueryDB.h"
#include "ui/ComboBox.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TfrmSQRGetCheckList);

namespace sqr {

TfrmSQRGetCheckList::TfrmSQRGetCheckList(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.member(clbData, "clbData");
    ui::LoadForm(*this, velmora_forms::TfrmSQRGetCheckList, b);
    clbData->SetCheckable(true);
}

void TfrmSQRGetCheckList::fill(const std::string& keyField, const std::string& listFields, const std::string& sqlText)
{
    clbData->ClearItems();
    keys.clear();
    std::vector<std::string> fields;
    std::string cur;
    // Either separator ends a name, so "A,B;C" gives three fields.
    for (char c : listFields)
    {
        if (c == ',' || c == ';')
        {
            fields.push_back(cur);
            cur.clear();
        }
        else
            cur += c;
    }
    fields.push_back(cur);
    const std::string u = core::AnsiUpperCase(sqlText);
    // Both words may stand anywhere in the text, in any case. With fixedLists off even a text
    // without them is run as a query.
    if ((u.find("SELECT") != std::string::npos && u.find("FROM") != std::string::npos) || !fixedLists)
    {
        mng::QueryDB q;
        q.setSQL(sqlText);
        q.open();
        for (; !q.isEof(); q.next())
        {
            std::string item;
            // Fields the query does not return are skipped. Each one found adds a space and its
            // trimmed text, so "12" and "Red" show as " 12 Red".
            for (const std::string& f : fields)
                if (data::Field* field = q.findField(f))
                {
                    item += ' ';
                    item += core::Trim(field->AsString());
                }
            clbData->AddItem(item);
            keys.push_back(q.fieldByName(keyField).AsString());
        }
        q.close();
        return;
    }
    core::StringList lines;
    lines.setText(sqlText);
    for (const std::string& line : lines)
    {
        // Only the first semicolon splits: "5;Red" shows Red and keeps key 5. A line without one
        // is both key and text.
        const std::size_t semi = line.find(';');
        clbData->AddItem(semi == std::string::npos ? line : line.substr(semi + 1));
        keys.push_back(semi == std::string::npos ? line : line.substr(0, semi));
    }
}

std::string TfrmSQRGetCheckList::selectedKeys() const
{
    std::string s;
    // Checked keys 3 and 7 give '3','7' in list order, not in the order of ticking.
    for (int i = 0; i < clbData->Count(); ++i)
        if (clbData->Checked(i))
            s += (s.empty() ? "'" : ",'") + keys[std::size_t(i)] + "'";
    return s;
}

void TfrmSQRGetCheckList::checkAll() { clbData->CheckAll(true); }
void TfrmSQRGetCheckList::uncheckAll() { clbData->CheckAll(false); }
void TfrmSQRGetCheckList::invertChecks() { clbData->InvertChecks(); }

}  // namespace sqr
