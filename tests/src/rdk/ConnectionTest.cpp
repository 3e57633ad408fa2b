// The register connection: shared by reference count, chosen from system 25's links.
#include "RdkDb.h"

#include <memory>

#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionDB.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TfmKonfigSel.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"
#include "ui/Form.h"
#include "ui/ComboBox.h"

namespace {

int registerRows(const char* table) {
    auto q = rdk::getConnection()->newQuery();
    q->openSQL(std::string("select count(*) from ") + table);
    return q->dataSet().Fields(0).AsInteger();
}

}  // namespace

TEST_F(RdkDb, NestedInterfacesShareOneConnectionAndTheNextReopensUnasked) {
    {
        rdk::Interface outer;
        EXPECT_TRUE(outer.isActive());
        EXPECT_EQ(rdk::connectionRefs(), 1);
        mng::ConnectionDB* first = rdk::getConnection();
        {
            rdk::Interface inner;
            EXPECT_EQ(rdk::connectionRefs(), 2);
            EXPECT_EQ(rdk::getConnection(), first);
        }
        EXPECT_EQ(rdk::connectionRefs(), 1);
        EXPECT_TRUE(first->isConnected());
    }
    EXPECT_EQ(rdk::connectionRefs(), 0);
    EXPECT_FALSE(rdk::isConnected());

    // The remembered link is used; the configuration is not consulted again.
    links(25, {main_.get(), ledger_.get()});
    rdk::Interface again;
    EXPECT_TRUE(again.isActive());
    EXPECT_EQ(registerRows("RD_LINK"), 0);
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(RdkDb, SeveralLinksOfferTheChoiceOneIsTakenNoneRaises) {
    links(25, {main_.get(), reg_.get()});
    hook.Answer([](ui::Form& f) {
        auto* list = f.Find<ui::ListBox>("lbLinks");
        ASSERT_EQ(list->Items().size(), 2u);
        list->SetItemIndex(1);
        list->OnDblClick(list);
    });
    {
        rdk::Interface chosen;
        EXPECT_TRUE(chosen.isActive());
        EXPECT_EQ(hook.Shown().size(), 1u);
    }
    rdk::resetConnection();

    links(25, {});
    try {
        rdk::Interface none;
        FAIL() << "an empty link list must raise";
    } catch (const mng::VKEConfigurationGUI& e) {
        EXPECT_EQ(e.getMessage(), "Lista łącz do bazy danych jest pusta (id systemu: 25)");
    }
    EXPECT_EQ(rdk::connectionRefs(), 0);

    dropApplication(25);
    rdk::Interface unconfigured;
    EXPECT_FALSE(unconfigured.isActive());
    EXPECT_EQ(rdk::connectionRefs(), 0);
}

TEST_F(RdkDb, DescriptionHandedOverReplacesTheRememberedOne) {
    dropApplication(25);
    mng::ConnectionInfo noId;
    EXPECT_FALSE(rdk::openConnection(&noId));  // ignored: system 25 is not configured

    mng::ConnectionInfo ci;
    ci.setId("R");
    ci.setKind(3);
    ci.setAlias(reg_->path());
    ci.setUser("SYSDBA");
    rdk::Interface given(ci);
    EXPECT_TRUE(given.isActive());
}

TEST_F(RdkDb, FailedProbeGivesTheReferenceBack) {
    // A register whose link table lacks the columns the register writes.
    TestDatabase old;
    old.exec("create table RD_LINK (ID_LINK integer, ROK integer)");
    links(25, {&old});
    EXPECT_THROW(rdk::Interface broken, std::exception);
    EXPECT_EQ(rdk::connectionRefs(), 0);
    EXPECT_FALSE(rdk::isConnected());
}

// A holder made while the register was not configured took no reference: at its end it
// gives none back, and the holder opened after it keeps the connection.
TEST_F(RdkDb, AHolderThatTookNoReferenceGivesNoneBack) {
    dropApplication(25);
    auto idleInterface = std::make_unique<rdk::Interface>();
    auto idleMaster = std::make_unique<rdk::Master>();
    EXPECT_FALSE(idleInterface->isActive());
    EXPECT_EQ(rdk::connectionRefs(), 0);

    mng::ConnectionInfo ci;
    ci.setId("R");
    ci.setKind(3);
    ci.setAlias(reg_->path());
    ci.setUser("SYSDBA");
    rdk::Interface holder(ci);
    ASSERT_EQ(rdk::connectionRefs(), 1);
    mng::ConnectionDB* held = rdk::getConnection();
    idleInterface.reset();
    idleMaster.reset();
    EXPECT_EQ(rdk::connectionRefs(), 1);
    ASSERT_TRUE(rdk::isConnected());
    EXPECT_EQ(rdk::getConnection(), held);
    EXPECT_EQ(registerRows("RD_LINK"), 0);
}
