/*
 * Shows a modal list of the mortgage accounts tied to one account, with each balance and their
 * sum. The constructor binds the list dataset to the grid. ShowModal then queries the database
 * with the account held in konto_, copies the rows into the client dataset, adds up the balances
 * and runs the dialog. The account must be set through setIdKW first, because konto_ starts as -1,
 * -1.
 */
#include "obgui/EDYCJA/VIEW/T_ListHip4KWFRM.h"

#include "core/Convert.h"
#include "components/NumEdit.h"
#include "core/Currency.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_ListHip4KWFRM);

T_ListHip4KWFRM::T_ListHip4KWFRM(ui::Component* owner) : ui::Form(owner) {
    m_ListaDS.SetDataSet(&m_ListaCD);
    ui::FormBinder b;
    b.member(bbWrite, "bbWrite").member(m_ListaGR, "m_ListaGR").member(m_SumaNE, "m_SumaNE").source("m_ListaDS", &m_ListaDS);
    ui::LoadForm(*this, velmora_forms::T_ListHip4KWFRM, b);
    m_ListaGR->AddColumn("ID_KONTA_W", "Numer konta", 90);
    m_ListaGR->AddColumn("NAZWA", "Nazwa", 250);
    m_ListaGR->AddColumn("SALDO", "Saldo końcowe", 130);
}

T_ListHip4KWFRM::~T_ListHip4KWFRM() { m_ListaDS.SetDataSet(nullptr); }

int T_ListHip4KWFRM::ShowModal() {
    try {
        mng::QueryDB q;
        // The inner join drops a link whose mortgage account is not in VK_KONTA_W, while the left
        // join keeps one whose owner is not in NM_MAIN, with a null name.
        q.setSQL("SELECT  HKW.ID_KONTA_W_H, BM.NAZWA, ( SELECT SALDO_K FROM  OB_DATA4IDENTINPUTER(HKW.ID_SYSTEMU_H,"
                 "HKW.ID_KONTA_W_H) ) AS SALDO  FROM PG_KONTA_W HKW INNER JOIN VK_KONTA_W IKW ON(IKW.ID_SYSTEMU = "
                 "HKW.ID_SYSTEMU_H AND IKW.ID_KONTA_W = HKW.ID_KONTA_W_H )  LEFT OUTER JOIN NM_MAIN BM ON( BM.ID_OSOBY = "
                 "IKW.ID_OSOBY ) WHERE HKW.ID_SYSTEMU = :ID_SYSTEMU AND HKW.ID_KONTA_W = :ID_KONTA_W");
        q.paramByName("ID_SYSTEMU").SetAsInteger(konto_.getId1());
        q.paramByName("ID_KONTA_W").SetAsInteger(konto_.getId2());
        q.open();
        if (q.isEmpty()) {
            q.close();
            return 0;
        }
        // Closing and recreating the dataset clears the rows of an earlier call, so the form can
        // be shown again for another account.
        m_ListaCD.Close();
        m_ListaCD.FieldDefs() = {{"ID_KONTA_W", data::FieldType::ftInteger},
                                 {"NAZWA", data::FieldType::ftString, 160},
                                 {"SALDO", data::FieldType::ftCurrency}};
        m_ListaCD.CreateDataSet();
        m_ListaCD.FieldByName("ID_KONTA_W").SetDisplayLabel("Numer konta");
        m_ListaCD.FieldByName("NAZWA").SetDisplayLabel("Nazwa");
        m_ListaCD.FieldByName("SALDO").SetDisplayLabel("Saldo końcowe");
        core::Currency suma;
        for (; !q.isEof(); q.dataSet().Next()) {
            const core::Currency saldo = q.fieldByName("SALDO").AsCurrency();
            // The list's ID_KONTA_W takes ID_KONTA_W_H, the number of the linked account, not of
            // the account asked about.
            m_ListaCD.AppendRecord({core::Variant(q.fieldByName("ID_KONTA_W_H").AsInteger()),
                                    core::Variant(q.fieldByName("NAZWA").AsString()), core::Variant(saldo)});
            // Balances of 100.00 and 250.50 give a total of 350.50.
            suma += saldo;
        }
        q.close();
        m_SumaNE->SetCurValue(suma);
        // Appending leaves the cursor on the last row, so the grid is moved back to the first.
        m_ListaCD.First();
        return ui::Form::ShowModal();
    } catch (const core::Exception& e) {
        // The try block also covers the modal run, so a core::Exception raised while the dialog is
        // open is reported under this same message.
        const std::string t = "Błąd podczas otwierania listy hipotek";
        const std::string d = e.message() + "int __fastcall T_ListHip4KWFRM::ShowModal(" + core::IntToStr(konto_.getId1()) +
                              "," + core::IntToStr(konto_.getId2()) + ") );";
        throw mng::VKEDefault(t, d, "konta\\KSIEG\\HIP\\VIEW\\ListHip4KWFRM", "T_ListHip4KWFRM::ShowModal", __LINE__);
    }
}
