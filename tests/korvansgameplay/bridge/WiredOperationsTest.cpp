// Operations the handlers used to pass over as "not built yet" although
// they exist: the state window's redraw after a pending skill value or a
// cool-down (42/13, 42/14) and the branch list of a branch warp (34/45).
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "bridge/GameClientBridge.h"
#include "hud/KOrvanStateDlg.h"
#include "pawn/KPlayerBase.h"
#include "world/WarpRecordManager.h"

namespace {

// The two 32-bit halves differ, 0x05060708 low and 0x01020304 high, so a bridge that swapped them
// would not find the player.
constexpr uint64_t kWiredMainId = 0x0102030405060708ull;

class WiredPlayer : public KPlayerBase {
public:
    WiredPlayer() { m_bDestroyed = 0; }
    ~WiredPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// m_Main is declared before m_MainScope, so the player exists when the scope takes its address and
// outlives the scope on the way out.
class WiredOperationsTest : public GameTestFixture {
protected:
    WiredOperationsTest() : m_MainScope(&m_Main) {
        m_Main.m_bMainPlayer = 1;
        Bridge().BindKActor(uint32_t(kWiredMainId), uint32_t(kWiredMainId >> 32), &m_Main);
    }
    // Unbinding runs in the destructor body, before the members go, so the bridge never keeps a
    // pointer to a dead player. The explicit noexcept is needed because m_Main's destructor may
    // throw, which would otherwise loosen this one beyond what the test base class allows.
    ~WiredOperationsTest() noexcept override { Bridge().UnBindAllKActor(); }

    // The main player's id, then the bytes, zero-padded to 24 bytes.
    int DispatchSkill(uint8_t sub, std::vector<uint8_t> bytes) {
        CMessageWriter out;
        out.WriteU64(kWiredMainId);
        // Longer input is cut to 16 bytes as well, so with the 8-byte id the message is 24 bytes
        // for any argument.
        bytes.resize(16, 0);
        out.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(eMainFuncType_Skill, sub, out);
    }

    WiredPlayer m_Main;
    MainPlayerScope m_MainScope;
};

TEST_F(WiredOperationsTest, APendingSkillValueAndACoolDownRedrawTheStateWindow) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* state = dynamic_cast<KOrvanStateDlg*>(UI().Manager()->CreateKDialog(u"KOrvanStateDlg", 0, 0, 300, 120, 2, 0, 1));
    ASSERT_NE(state, nullptr);
    for (uint8_t sub : {13, 14}) {
        // Set again on each pass, because the pass before has cleared it.
        state->m_bCacheValid = 1;
        KLogCapture log;
        EXPECT_EQ(DispatchSkill(sub, {}), 0) << int(sub);
        EXPECT_EQ(state->m_bCacheValid, 0) << int(sub);
        EXPECT_FALSE(log.Contains(u"not built yet")) << int(sub) << "\n" << log.Dump();
    }
}

TEST_F(WiredOperationsTest, WithoutTheStateWindowTheSkillStateIsKeptSilently) {
    // The old value 5 differs from the 0x2A (42) sent, so the check below proves that the message
    // replaced it.
    m_Main.m_bPendingSkillValue = 1;
    m_Main.m_nPendingSkillValue = 5;
    KLogCapture log;
    EXPECT_EQ(DispatchSkill(13, {0x2A, 0, 0, 0}), 0);
    EXPECT_EQ(m_Main.m_nPendingSkillValue, 42);
    EXPECT_EQ(log.Size(), 0u) << log.Dump();
}

TEST_F(WiredOperationsTest, ABranchWarpHandsItsBranchListToTheWarpRecords) {
    // [4..5] carrier point, [6] count, [7] branch code, [8..11] map id, then
    // one 12-byte entry per branch.
    std::vector<uint8_t> bytes = {0x21, 0x00, 2, 44, 0x10, 0x27, 0, 0};
    // Bytes 8-11 of an entry end up in dwValue2: branch 2 sends 20 * 2 = 40. The map id bytes 0x10
    // 0x27 before them read low byte first as 0x2710 = 10000.
    for (uint8_t branch : {1, 2}) {
        const std::vector<uint8_t> entry = {3, branch, 0, 0, uint8_t(10 * branch), 0, 0, 0, uint8_t(20 * branch), 0, 0, 0};
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    KLogCapture log;
    // The -1 reports only the absent window; the records must be filled all the same.
    EXPECT_EQ(m_Main.S2CBranchWarp(MessageOver(bytes.data(), int64_t(bytes.size()))), -1);  // no branch window
    CWarpRecordManager* records = CWarpRecordManager::Instance();
    EXPECT_EQ(records->m_dwBranchMapID, 10000u);
    ASSERT_EQ(records->m_vecBranchInstance.Count(), 2);
    EXPECT_EQ(records->m_vecBranchInstance[1].byBranch, 2);
    EXPECT_EQ(records->m_vecBranchInstance[1].dwValue2, 40u);
    EXPECT_FALSE(log.Contains(u"CWarpRecordManager::SetBranchInstanceInfo not built yet")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CBranchWarp() no branch window")) << log.Dump();
}

}  // namespace
