/*
 * Defines the field layouts for owner rows and sub-account rows in client datasets, and a helper
 * that puts a dataset into edit mode.
 */
#include "obgui/EDYCJA/VIEW/WlascRow.h"

#include "data/DataSet.h"

namespace obgui {

// AppendRecord fills fields by position, so code that adds rows that way depends on this order.
std::vector<data::FieldDef> polaWlasciciela() {
    using data::FieldType;
    const FieldType t = FieldType::ftString, i = FieldType::ftInteger, d = FieldType::ftDate;
    return {{"ID_OSOBY", i},      {"ID_ADRESU", i},    {"STATUS", t, 2},     {"UDZIAL_L", i},
            {"UDZIAL_M", i},      {"DATA_OD", d},      {"DATA_DO", d},       {"NAZWA", t, 100},
            {"ULICA", t, 100},    {"DOM", t, 20},      {"LOKAL", t, 20},     {"KOD", t, 20},
            {"MIEJSCOWOSC", t, 100}, {"ID_OSOBY_P", i}, {"ID_ADRESU_P", i},  {"NAZWA_P", t, 100},
            {"ULICA_P", t, 100},  {"DOM_P", t, 100},   {"LOKAL_P", t, 20},   {"KOD_P", t, 20},
            {"MIEJSCOWOSC_P", t, 100}, {"OLD_ID_OSOBY", i}, {"OLD_ID_ADRESU", i}, {"STAN", t, 2}};
}

// Here DATA_DO comes before DATA_OD, the reverse of the owner layout, which matters when values
// are given by position.
std::vector<data::FieldDef> polaKontK() {
    using data::FieldType;
    const FieldType t = FieldType::ftString, i = FieldType::ftInteger, d = FieldType::ftDate;
    return {{"ID_KONTA_K", i}, {"NAZ_ZOBOW", t, 100}, {"UDZ", t, 10},  {"OPIS", t, 100}, {"ID_KONTA_W", i},
            {"ID_ZOBOW", i},   {"ID_SYSTEMU", i},     {"UDZ_L", i},    {"UDZ_M", i},     {"OPERATOR", i},
            {"STATUS", t, 2},  {"DATA_DO", d},        {"DATA_OD", d},  {"STAN", t, 2}};
}

// Edit is called only from browse state, so a row already being edited or inserted keeps its
// pending values, and a closed dataset is left alone.
void doEdycji(data::DataSet& ds) {
    if (ds.State() == data::DataSetState::dsBrowse) ds.Edit();
}

}  // namespace obgui
