// A guild cloak dye between the client and the test server's answers: the
// world's opening shows the palette with the cloak's colour, Escape puts
// that colour back and closes it, and the decision the client sends is
// answered by the world with the colour the client then applies (or, on a
// refusal, the first colour again).
#include <gtest/gtest.h>

#include <vector>

#include "AppearanceWorld.h"
#include "ItemWorld.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "WalkFixture.h"
#include "WindowTestSupport.h"
#include "crafting/KOrvanPaletteDlg.h"
#include "base/StringInfoManager.h"
#include "items/ItemManager.h"

namespace {

class PaletteDyeWorldTest : public WalkFixture {
public:
    ~PaletteDyeWorldTest() noexcept override {}

protected:
    void SetUp() override {
        WalkFixture::SetUp();
        // Group 2 holds the palette (0x020C).
        UI().Layouts({{8, 16, 16, 16, 8, 0, 40, 8, 8, 0}});
        Singletons().Fresh<CItemManager>();
        m_pPalette = static_cast<KOrvanPaletteDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanPaletteDlg", 0, 0, 200, 200, 2, 1, 1));
        ASSERT_NE(m_pPalette, nullptr);
        m_pPalette->ShowWindow(1, 0);
        m_Backpack.Put(4, testserver::AppearanceWorld::kCloakDyeId, 1);
        m_World.SetMainId(kMainId);
    }
    // Hands the world's message to the client's dispatcher.
    int Deliver(const std::vector<uint8_t>& message) {
        CMessageWriter payload;
        payload.WriteBytes(message.data() + 4, message.size() - 4);
        return Dispatch(message[2], message[3], payload);
    }
    // What the client sent of 50/24, as the world receives it.
    std::vector<testserver::Message> SentDecisions() {
        std::vector<testserver::Message> out;
        for (const SSentGameMessage& m : Sent().Sent()) {
            if (m.mainType != 50 || m.byCmdType != 24) continue;
            testserver::Message message;
            message.bytes = {m.route, 0, m.mainType, m.byCmdType};
            message.bytes.insert(message.bytes.end(), m.payload.begin(), m.payload.end());
            out.push_back(message);
        }
        return out;
    }
    uint32_t Cloak() const { return m_pMain->GetCloakColor(); }
    static constexpr uint32_t kStart = 0x0C0B0AFFu;  // red 0x0A, green 0x0B, blue 0x0C
    // The world's answer to a use of the dye in slot 4.
    void Open() {
        std::vector<std::vector<uint8_t>> replies;
        testserver::Message use;
        use.bytes = {3, 0, 46, 8, 1, 4, 0, 17, 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) use.bytes[size_t(8 + i)] = uint8_t(testserver::AppearanceWorld::kCloakDyeId >> (8 * i));
        ASSERT_TRUE(m_World.React(use, replies));
        ASSERT_EQ(replies.size(), 1u);
        ASSERT_EQ(Deliver(replies[0]), 0);
    }
    KOrvanPaletteDlg* m_pPalette = nullptr;
    testserver::ItemWorld m_Backpack;
    testserver::AppearanceWorld m_World{m_Backpack};
};

TEST_F(PaletteDyeWorldTest, EscapePutsTheCloaksColourBackAndClosesThePalette) {
    m_pMain->SetCloakColor(kStart);
    Open();
    EXPECT_FALSE(m_pPalette->IsHidden());
    EXPECT_EQ(m_pPalette->GetOriginalColor(), kStart);
    m_pPalette->PreviewColor(0x302010FFu);
    EXPECT_EQ(Cloak(), 0x302010FFu);
    Sent().Clear();
    m_pPalette->OnCancel();
    EXPECT_TRUE(m_pPalette->IsHidden());
    EXPECT_EQ(Cloak(), kStart);
    EXPECT_TRUE(SentDecisions().empty());
}

TEST_F(PaletteDyeWorldTest, TheWorldsAnswerToTheDecisionColoursTheCloakOrRefusesIt) {
    struct Case {
        uint8_t result;
        uint32_t cloak;  // after the answer
    } const cases[] = {{0, 0x605040FFu}, {1, kStart}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.result));
        m_World.dyeResult = c.result;
        m_pMain->SetCloakColor(kStart);
        Open();
        Sent().Clear();
        m_pPalette->DecideColor(0x605040FFu);
        const std::vector<testserver::Message> sent = SentDecisions();
        ASSERT_EQ(sent.size(), 1u);
        // The decision as the world reads it: one, the colour, the dye's slot and id.
        EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{3, 0, 50, 24, 1, 0, 0x40, 0x50, 0x60, 4, 0, 0, 0x83, 0x0C, 0, 0}));
        std::vector<std::vector<uint8_t>> replies;
        ASSERT_TRUE(m_World.React(sent[0], replies));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(Deliver(replies[0]), 0);
        EXPECT_EQ(Cloak(), c.cloak);
    }
}

// A mount dye opened while the palette still shows for the cloak cancels
// the cloak's choice first (the cloak's colour comes back, the palette
// closes); a player on foot has no mount colour to start from, so the
// palette stays closed.
TEST_F(PaletteDyeWorldTest, AMountDyeCancelsTheChoiceStillShownFirst) {
    m_pMain->SetCloakColor(kStart);
    Open();
    m_pPalette->PreviewColor(0x302010FFu);
    ASSERT_EQ(Cloak(), 0x302010FFu);
    // 50/0 type 0 for the main player: result 0, the dye in slot 4.
    CMessageWriter payload;
    payload.WriteU64(kMainId);
    payload.WriteU8(0);
    payload.WriteU8(0);
    payload.WriteU8(4);
    payload.WriteU8(0);
    payload.WriteU32(testserver::AppearanceWorld::kCloakDyeId);
    if (!CStringInfoManager::Exists()) Singletons().Fresh<CStringInfoManager>();
    DebugLevel().Show(true);
    KLogCapture log;
    EXPECT_EQ(Dispatch(50, 0, payload), -1) << "no mount colour";
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug: Dying is failed!! Cann't read the starting color")) << log.Dump();
    EXPECT_EQ(Cloak(), kStart);
    EXPECT_TRUE(m_pPalette->IsHidden());
}

}  // namespace
