/*
 * Builds filled in-memory datasets for the demonstration form and the control tests. Both
 * functions define the fields, create the dataset, append rows and return it on the first record,
 * owned by the caller. The fees refer to the kinds through ID_OPLATY.
 */
#pragma once
// Datasets of the demonstration form: a million fees and a small dictionary of kinds.
#include "data/ClientDataSet.h"

#include "core/Currency.h"

#include <memory>

inline std::unique_ptr<data::ClientDataSet> makeFees(int rows)
{
    auto ds = std::make_unique<data::ClientDataSet>("cdsOplaty");
    ds->FieldDefs() = {
        {"LP", data::FieldType::ftInteger},
        {"NAZWA", data::FieldType::ftString, 80},
        {"KWOTA", data::FieldType::ftCurrency},
        {"DOKUMENT", data::FieldType::ftString, 1},
        {"ID_OPLATY", data::FieldType::ftInteger},
    };
    ds->CreateDataSet();
    ds->SetLogChanges(false);
    // Attached controls are kept from following each append; the matching EnableControls must come
    // after the loop.
    ds->DisableControls();
    static const char* const names[] = {"Zażółć Gęślą", "Łukasz Śliwa", "Ćma Żółta", "Anna Nowak"};
    static const char* const docs[] = {"P", "W", "K", "B"};
    // Rows count from 1, so row 1 gets names[1], "W" and kind 2, and row 2 gets "K". Tests rely on
    // this pattern. Kinds cycle through 1 to 3, the keys in makeKinds.
    for (int i = 1; i <= rows; ++i)
        ds->AppendRecord({core::Variant(i), core::Variant(std::string(names[i % 4]) + " " + std::to_string(i)),
                          core::Variant(core::Currency::fromRaw(int64_t((i * 7919) % 1000003) * 100)),
                          core::Variant(std::string(docs[i % 4])), core::Variant(1 + i % 3)});
    ds->EnableControls();
    ds->First();
    return ds;
}

inline std::unique_ptr<data::ClientDataSet> makeKinds()
{
    auto ds = std::make_unique<data::ClientDataSet>("cdsRodzaje");
    ds->FieldDefs() = {{"ID_OPLATY", data::FieldType::ftInteger}, {"NAZ_OPLATY", data::FieldType::ftString, 80}};
    ds->CreateDataSet();
    ds->AppendRecord({core::Variant(1), core::Variant(std::string("Opłata skarbowa od pełnomocnictwa"))});
    ds->AppendRecord({core::Variant(2), core::Variant(std::string("Zaświadczenie"))});
    ds->AppendRecord({core::Variant(3), core::Variant(std::string("Zezwolenie"))});
    ds->First();
    return ds;
}
