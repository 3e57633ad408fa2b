#pragma once
// The one implementation of the ledger's data module; the server kind chooses the points
// where the InterBase Express, dbExpress and Oracle modules differ.
#include <map>
#include <memory>
#include <string>

#include "konta/EDYCJA/MODEL/TDM_INTF.h"

namespace kyutils {
class TMyIni;
}
namespace data {
class DataSetProvider;
class Field;
}  // namespace data

class TDM_Base : public TDM_INTF {
public:
    enum class Server { IBX, DBX, ORA };
    TDM_Base(Server server, std::string name);
    ~TDM_Base() override;

    Server server() const { return server_; }

    void selectSystem(mng::SysID system) override;
    void openKontrKsg(char32_t& typ, bool byKontoW, bool biezace, data::DataSet* konto) override;
    core::TDateTime readDefaultDate() override;
    void writeDefaultDate(core::TDateTime data) override;
    std::string kontoSQL(bool byKontoW) override;
    std::string ksiegSQL(bool byKontoW) override;
    void setKosztyAdm(core::Currency koszty) override { kosztyAdm_ = koszty; }
#define TDM_DEFINE_DS(getter, name) \
    data::ClientDataSet* getter() override { return client(#name); }
    TDM_DATASETS_A(TDM_DEFINE_DS)
    TDM_DATASETS(TDM_DEFINE_DS)
#undef TDM_DEFINE_DS
    data::DataSet* getQuOper() override;
    mng::TransactionDB* getTransaction() override { return transaction_.get(); }
#define TDM_DEFINE_Q(getter, name) \
    mng::QueryDB* getter() override { return query(#name); }
    TDM_QUERIES(TDM_DEFINE_Q)
#undef TDM_DEFINE_Q

    // Handlers of the datasets (published names).
    void quKontaCalcFields(data::DataSet& ds);
    void quCaleKsiegCalcFields(data::DataSet& ds);
    void quRozKsiegCalcFields(data::DataSet& ds);
    void quListaOsobCalcFields(data::DataSet& ds);
    void quWykazKontCalcFields(data::DataSet& ds);
    void cdUpomCalcFields(data::DataSet& ds);
    void cZalSUMAGetText(data::Field& sender, std::string& text, bool displayText);

private:
    data::ClientDataSet* client(const char* name);
    mng::QueryDB* query(const char* name);
    // A client dataset fed by a provider over a new query of the module's transaction.
    data::ClientDataSet& feed(const std::string& name, const std::string& provider, const std::string& sql);
    // A client dataset whose provider has no query.
    data::ClientDataSet& unfed(const std::string& name, const std::string& provider);
    void fields(data::DataSet& ds, const char* spec);
    data::Field& lookup(data::DataSet& ds, const char* name, int size, const char* key, data::DataSet* source,
                        const char* sourceKey, const char* result, const char* label = "");
    void build();
    void buildPostings();
    void buildOwnersAndReminders();
    void buildListsAndDictionaries();
    void buildArrears();

    Server server_;
    std::unique_ptr<kyutils::TMyIni> ini_;
    core::Currency kosztyAdm_;
    std::unique_ptr<mng::TransactionDB> transaction_;
    std::map<std::string, std::unique_ptr<mng::QueryDB>> queries_;
};
