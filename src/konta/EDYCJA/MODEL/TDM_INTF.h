#pragma once
// The ledger's data module: client datasets fed by providers over queries of the module's own
// transaction. Screens ask it for a dataset or the query under it, re-target the query's SQL
// and parameters and open the dataset.
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/DataModule.h"
#include "manager/config/SysID.h"

namespace data {
class ClientDataSet;
class DataSet;
}  // namespace data
namespace mng {
class QueryDB;
class TransactionDB;
}  // namespace mng

// The datasets with a getter, in the order of their getters (quOper's between the two lists).
#define TDM_DATASETS_A(X) X(getQuKonta, quKonta) X(getQuKonta1, quKonta1) X(getQuCaleKsieg, quCaleKsieg)
#define TDM_DATASETS(X)                                                                                          \
    X(getQuRozKsieg, quRozKsieg) X(getQuKsieg, quKsieg) X(getQuKontaW, quKontaW) X(getQuOsoby, quOsoby) X(getQuKK2KW, quKK2KW)                 \
    X(getQuListaOsob, quListaOsob) X(getCdUpom, cdUpom) X(getCdZalUp, cdZalUp) X(getQuKsieg1, quKsieg1)           \
    X(getQuPrzeks1, quPrzeks1) X(getQuKsgSald, quKsgSald) X(getQuStatus, quStatus) X(getQuLogin, quLogin)         \
    X(getQuKsiegowania, quKsiegowania) X(getQuZobowiazania, quZobowiazania) X(getQuWork, quWork)                 \
    X(getQuWork1, quWork1) X(getQuKontaW1, quKontaW1) X(getQuWykazKont, quWykazKont) X(getQAllZobow, qAllZobow)   \
    X(getQuTypy, quTypy) X(getQuFormy, quFormy) X(getQuZobow, quZobow) X(getQuRodzPO, quRodzPO)                   \
    X(getQuSlwOds, quSlwOds) X(getQuStopyProc, quStopyProc) X(getQuKontaOsoby, quKontaOsoby)                     \
    X(getQuBilansKont, quBilansKont) X(getQuKorSalda, quKorSalda) X(getQuBilansSalda, quBilansSalda)             \
    X(getQuBiezace, quBiezace) X(getQuKsiegSalda, quKsiegSalda) X(getQuRejestr, quRejestr) X(getCZal, cZal)       \
    X(getQuKontrKsg, quKontrKsg)

// The queries with a getter (dataset or component they feed), in the order of their getters.
#define TDM_QUERIES(X)                                                                                           \
    X(getQuKontaQuery, quKonta) X(getQuKonta1Query, quKonta1) X(getQuCaleKsiegQuery, quCaleKsieg)                 \
    X(getQuOperQuery, quOper) X(getQuRozKsiegQuery, quRozKsieg) X(getQuKsiegQuery, quKsieg)                       \
    X(getQuKontaWQuery, quKontaW) X(getQuKontrKsgQuery, quKontrKsg) X(getQuOsobyQuery, quOsoby)                   \
    X(getQuKK2KWQuery, quKK2KW) X(getQuPrzeksQuery, quPrzeks) X(getQuListaOsobQuery, quListaOsob)                 \
    X(getUpomQuery, quUpom) X(getZalUpQuery, quZalUp) X(getQuKsieg1Query, quKsieg1)                               \
    X(getQuPrzeks1Query, quPrzeks1) X(getQuKsgSaldQuery, quKsgSald) X(getQuListaOsob1Query, quListaOsob1)         \
    X(getQuUpKontQuery, quUpKont) X(getQuStatusQuery, quStatus) X(getQuKsiegowaniaQuery, quKsiegowania)           \
    X(getQuZobowiazaniaQuery, quZobowiazania) X(getQuWorkQuery, quWork) X(getQuKontaW1Query, quKontaW1)           \
    X(getQuWykazKontQuery, quWykazKont) X(getQAllZobowQuery, qAllZobow) X(getQuTypyQuery, quTypy)                 \
    X(getQuFormyQuery, quFormy) X(getQuZobowQuery, quZobow) X(getQuRodzPOQuery, quRodzPO)                         \
    X(getQuSlwOdsQuery, quSlwOds) X(getQuStopyProcQuery, quStopyProc) X(getQuKontaOsobyQuery, quKontaOsoby)       \
    X(getQuBilansKontQuery, quBilansKont) X(getQuRejSysQuery, quRejSys) X(getQuKorSaldaQuery, quKorSalda)         \
    X(getQuBilansSaldaQuery, quBilansSalda) X(getQuBiezaceQuery, quBiezace) X(getQuKsiegSaldaQuery, quKsiegSalda) \
    X(getQuRejestrQuery, quRejestr)

class TDM_INTF : public data::DataModule {
public:
    explicit TDM_INTF(std::string name = "DM_INTF") : data::DataModule(std::move(name)) {}

    virtual void selectSystem(mng::SysID system) = 0;
    virtual void openKontrKsg(char32_t& typ, bool byKontoW, bool biezace, data::DataSet* konto) = 0;
    virtual core::TDateTime readDefaultDate() = 0;
    virtual void writeDefaultDate(core::TDateTime data) = 0;
    virtual std::string kontoSQL(bool byKontoW) = 0;
    virtual std::string ksiegSQL(bool byKontoW) = 0;
    virtual void setKosztyAdm(core::Currency koszty) = 0;
#define TDM_DECLARE_DS(getter, name) virtual data::ClientDataSet* getter() = 0;
    TDM_DATASETS_A(TDM_DECLARE_DS)
    // The operators: quOper, or the operators dictionary's dataset where the module has none.
    virtual data::DataSet* getQuOper() = 0;
    TDM_DATASETS(TDM_DECLARE_DS)
#undef TDM_DECLARE_DS
    virtual mng::TransactionDB* getTransaction() = 0;
#define TDM_DECLARE_Q(getter, name) virtual mng::QueryDB* getter() = 0;
    TDM_QUERIES(TDM_DECLARE_Q)
#undef TDM_DECLARE_Q
};

// A new module for the open connection (Oracle link, else the connection's library); the
// caller owns it.
TDM_INTF* createDataModule();
// Debug switches of the posting window; empty unless something fills them.
std::string& debugSwitches();
