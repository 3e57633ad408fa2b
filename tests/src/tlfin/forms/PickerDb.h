#pragma once
// The budget ledger's pickers over the two embedded databases of BudgetDb, shown modally
// and driven inside the test hook's answer.
#include "../BudgetDb.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "TestHook.h"
#include "data/DataSet.h"
#include "data/Field.h"

class PickerDb : public BudgetDb {
protected:
    // One column's display text of every row of the dataset, in its order; the current
    // row stays.
    static std::vector<std::string> column(data::DataSet& ds, const char* name) {
        std::vector<std::string> out;
        const int at = ds.RecNo();
        for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(name).DisplayText());
        ds.First();
        if (at > 1) ds.MoveBy(at - 1);
        return out;
    }
    // Where a screenshot goes when VELMORA_FORM_SHOTS names a folder; empty otherwise.
    static std::string shot(const std::string& name) {
        const char* dir = std::getenv("VELMORA_FORM_SHOTS");
        return dir && *dir ? std::string(dir) + "/" + name + ".png" : std::string();
    }

    TestHook hook;
};
