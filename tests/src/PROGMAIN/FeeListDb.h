#pragma once
// The fee list's test database: two kinds whose amounts differ from every fee's, and
// fees inserted column by column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VmDb.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/ModalHook.h"
#include "TestHelpers.h"

struct FeeListDb : ::testing::Test {
    VmDb vm;
    ui::ModalHook hook{FAIL_UNLESS_TEMPLATE_WARNING(hook)};

    FeeListDb()
    {
        vm.exec("insert into VM_SLOW values (1, 'Pełnomocnictwo', 17, 0, 0, 'PE')");
        vm.exec("insert into VM_SLOW values (2, 'Zaświadczenie', 21, 0, 0, 'ZA')");
        vm.exec("insert into VM_ROZL (ID_ROZL, OPERATOR, KWOTA, CNT, UWAGI, DATA) values (7, 'VELMORA', 13, 2, "
                "'siódme', '2026-02-27')");
    }

    struct Fee {
        int lp;
        const char* date;
        const char* amount;
        int kind = 1;
        int refund = 0;
        const char* settlement = "null";
        const char* channel = "K";
        const char* name = "Płatnik";
        const char* op = "ALA";
        const char* statement = "null";   // SQL text
        const char* address = "Ełk";
        const char* info = "";
    };
    void add(const Fee& f)
    {
        vm.exec(std::string("insert into VM_REJESTR (LP, DATA, DATA_DOK, KWOTA, ID_OPLATY, ZWROT, ID_ROZL, DOKUMENT, "
                            "NAZWA, OPERATOR, WYCIAG, ADRES, OPIS, NUMER_GEN) values (") +
                std::to_string(f.lp) + ", '" + f.date + "', '" + f.date + "', " + f.amount + ", " +
                std::to_string(f.kind) + ", " + std::to_string(f.refund) + ", " + f.settlement + ", '" + f.channel +
                "', '" + f.name + "', '" + f.op + "', " + f.statement + ", '" + f.address + "', '" + f.info + "', " +
                std::to_string(100 + f.lp) + ")");
    }

    static std::vector<int> column(data::DataSet& d, const char* field = "LP")
    {
        std::vector<int> out;
        for (d.First(); !d.Eof(); d.Next()) out.push_back(d.FieldByName(field).AsInteger());
        d.First();
        return out;
    }
};
