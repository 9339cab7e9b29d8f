// The player's item cool-downs: started for the item table's duration,
// restarted in place, stepped every tenth of a second and removed when used
// up or deleted.
#include <gtest/gtest.h>

#include <memory>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "items/PlayerItemState.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

namespace {

class ItemCoolDownTest : public GameTestFixture {
public:
    ~ItemCoolDownTest() noexcept override {}

protected:
    ItemCoolDownTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(200);
        for (const auto& [id, seconds] : {std::pair{101u, 3.0f}, std::pair{102u, 0.5f}, std::pair{103u, 0.0f}}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->fCoolDownTime = seconds;
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
    }
    CItemManager* m_pItems = nullptr;
    KPlayerBase m_Player;
};

TEST_F(ItemCoolDownTest, StartsRestartsStepsAndEnds) {
    KLogCapture log;
    EXPECT_EQ(m_Player.StartItemCoolDown(150), -1);  // not in the table
    EXPECT_TRUE(log.Contains(u"KPlayerBase::StartItemCoolDown ItemID = 150, pItemAttr = 0")) << log.Dump();
    EXPECT_EQ(m_Player.StartItemCoolDown(103), 0);  // no duration: nothing
    EXPECT_EQ(m_Player.ItemState().m_vecItemCoolDown.Count(), 0);

    EXPECT_EQ(m_Player.StartItemCoolDown(101), 0);
    EXPECT_EQ(m_Player.StartItemCoolDown(102), 0);
    EXPECT_EQ(m_Player.CheckItemCoolDown(101, 0), -1);
    EXPECT_EQ(m_Player.CheckItemCoolDown(103, 0), 0);
    EXPECT_FLOAT_EQ(m_Player.GetItemCoolDown(101), 3.0f);

    // A tenth of a second or less gathers; more steps every entry once.
    m_Player.Tick_ItemCoolDown(0.05);
    m_Player.Tick_ItemCoolDown(0.05);
    EXPECT_FLOAT_EQ(m_Player.GetItemCoolDown(101), 3.0f);
    m_Player.Tick_ItemCoolDown(0.15);
    EXPECT_NEAR(m_Player.GetItemCoolDown(101), 2.75f, 1e-5);
    EXPECT_NEAR(m_Player.GetItemCoolDown(102), 0.25f, 1e-5);
    // Restarted: its time is the whole duration again, in its own entry.
    EXPECT_EQ(m_Player.StartItemCoolDown(101), 0);
    EXPECT_FLOAT_EQ(m_Player.GetItemCoolDown(101), 3.0f);
    EXPECT_EQ(m_Player.ItemState().m_vecItemCoolDown.Count(), 2);
    // A step longer than what is left removes the entry.
    m_Player.Tick_ItemCoolDown(0.3);
    EXPECT_EQ(m_Player.CheckItemCoolDown(102, 0), 0);
    EXPECT_FLOAT_EQ(m_Player.GetItemCoolDown(102), 0.0f);
    EXPECT_EQ(m_Player.CheckItemCoolDown(101, 0), -1);
    // Deleted (46/20): gone; deleting an item that is not cooling is nothing.
    m_Player.DelItemCoolDown(101);
    m_Player.DelItemCoolDown(101);
    EXPECT_EQ(m_Player.ItemState().m_vecItemCoolDown.Count(), 0);
    // An empty list gathers nothing.
    m_Player.Tick_ItemCoolDown(5.0);
    EXPECT_EQ(m_Player.ItemState().m_dItemCoolDownTime, 0.0);
}

TEST_F(ItemCoolDownTest, PotentialsKeepTheirLevelsAndRefuseAnElementPastSix) {
    m_Player.SetPotentialLev(4);
    m_Player.SetHPPotentialLev(5);
    m_Player.SetMPPotentialLev(6);
    m_Player.SetEleAtkPotentialLev(0, 2);
    m_Player.SetEleDefPotentialLev(6, 3);
    m_Player.SetEleAtkPotentialLev(7, 9);  // ignored
    EXPECT_EQ(m_Player.m_byGeneralPotentialLev, 4);
    EXPECT_EQ(m_Player.m_byHPPotentialLev, 5);
    EXPECT_EQ(m_Player.m_byMPPotentialLev, 6);
    EXPECT_EQ(m_Player.GetElemAtkPotentialLev(0), 2);
    EXPECT_EQ(m_Player.GetElemDefPotentialLev(6), 3);
}

}  // namespace
