/*
 * Reads the fee kinds and writes a fee back with one prepared statement whose text is set once in
 * the constructor. The update copies every column from the dataset's current row into the
 * parameter of the same name, and LP only selects the row. The groups of columns differ in how
 * they treat empty values.
 */
#include "EdycjaVmModel.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"

using data::FieldType;

namespace {

const char* const kUpdate =
    "UPDATE VM_REJESTR SET DATA = :DATA, DATA_DOK = :DATA_DOK, NAZWA = :NAZWA, ADRES = :ADRES, "
    "KWOTA = :KWOTA, ODSETKI = :ODSETKI, ID_OSOBY = :ID_OSOBY, ID_ADRESU = :ID_ADRESU, "
    "DOKUMENT = :DOKUMENT, NUMERDOK = :NUMERDOK, ID_OPLATY = :ID_OPLATY, ZWROT = :ZWROT, OPIS = :OPIS, "
    "ID_ROZL = :ID_ROZL, OPERATOR = :OPERATOR, ID_OPERATOR = :ID_OPERATOR, PODSTAWA = :PODSTAWA, "
    "STAWKA = :STAWKA, NAL_STAWKA = :NAL_STAWKA, NUMER_GEN = :NUMER_GEN, SESJA = :SESJA, "
    "WYCIAG = :WYCIAG WHERE LP = :LP";

// The type is set before the clear, so the null is still an integer parameter.
void nullInt(data::Param& p) {
    p.SetDataType(FieldType::ftInteger);
    p.Clear();
}

}  // namespace

EdycjaVmModel::EdycjaVmModel() : kinds_(std::make_unique<mng::StreamDB>()), update_(std::make_unique<mng::QueryDB>())
{
    update_->setSQL(kUpdate);
}

EdycjaVmModel::~EdycjaVmModel() = default;

data::ClientDataSet& EdycjaVmModel::getKinds()
{
    // Each call reads the kinds anew. The returned dataset belongs to this object and must not be
    // used after it.
    kinds_->close();
    kinds_->openSQL("SELECT * FROM VM_SLOW", -1);
    return kinds_->dataSet();
}

void EdycjaVmModel::update(data::DataSet& fee)
{
    mng::QueryDB& q = *update_;
    q.prepare();
    for (const char* n : {"LP", "ID_OPLATY", "ZWROT", "ID_OPERATOR", "NUMER_GEN", "SESJA"})
        q.paramByName(n).SetAsInteger(fee.FieldByName(n).AsInteger());
    // An empty date is stored as null instead of being turned into a date value.
    for (const char* n : {"DATA", "DATA_DOK"}) {
        data::Field& f = fee.FieldByName(n);
        if (f.IsNull())
            q.paramByName(n).Clear();
        else
            q.paramByName(n).SetAsDateTime(f.AsDateTime());
    }
    for (const char* n : {"KWOTA", "ODSETKI", "PODSTAWA", "STAWKA", "NAL_STAWKA"})
        q.paramByName(n).SetAsCurrency(fee.FieldByName(n).AsCurrency());
    for (const char* n : {"NAZWA", "ADRES", "DOKUMENT", "NUMERDOK", "OPIS", "OPERATOR", "WYCIAG"})
        q.paramByName(n).SetAsString(fee.FieldByName(n).AsString());
    // Both null and 0 mean no person or address here, and both are stored as null. ID_ROZL below
    // differs: its 0 is written as 0 and only null stays null.
    for (const char* n : {"ID_OSOBY", "ID_ADRESU"}) {
        data::Field& f = fee.FieldByName(n);
        if (f.IsNull() || f.AsInteger() == 0)
            nullInt(q.paramByName(n));
        else
            q.paramByName(n).SetAsInteger(f.AsInteger());
    }
    data::Field& rozl = fee.FieldByName("ID_ROZL");
    if (rozl.IsNull())
        nullInt(q.paramByName("ID_ROZL"));
    else
        q.paramByName("ID_ROZL").SetAsInteger(rozl.AsInteger());
    q.execute();
}

bool EdycjaVmModel::isSettled(data::DataSet& fee)
{
    data::Field& f = fee.FieldByName("ID_ROZL");
    if (f.IsNull()) return false;
    // Null, 0 and 1 give false, while a value such as 25 gives true, so 1 is a mark and not a
    // settlement number.
    const int v = f.AsInteger();
    return v != 0 && v != 1;
}
