// The confirmation-box callback's codes that send requests of their own:
// each code under each answer (what is sent, which NPC function view
// closes), the flag every listed code clears first, the friend answer's
// name bounded by the box data, and the debug line of unused codes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "guild/GuildManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "mail/MarriageManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBoxAnswers.h"
#include "pawn/PlayerPawnState.h"

namespace {

constexpr int32_t kYes = 8, kNo = 16, kOK = 2, kCancel = 32;

class PlayerConfirmBoxTest : public GameTestFixture {
public:
    ~PlayerConfirmBoxTest() noexcept override {}

protected:
    PlayerConfirmBoxTest() : m_Main(&m_Player) {
        Bridge();
        m_Player.CreateUnfixDBData();
        m_Player.InitItem();
        // The NPC menu window (0x402), which the NPC function views need.
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1);
    }
    KPlayerBase m_Player;
    MainPlayerScope m_Main;
};

std::vector<uint8_t> Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

TEST_F(PlayerConfirmBoxTest, EachCodeActsOnItsAnswers) {
    Singletons().Fresh<CGuildManager>()->m_qwStorageDropRequest = 0x1122334455667788ull;
    Singletons().Fresh<CMarriageManager>()->m_qwMarriageRequestID = 0x99;
    const std::vector<uint8_t> words = {1, 0, 0, 0, 2, 0, 0, 0};
    const std::vector<uint8_t> marriageId = {0x99, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        uint16_t code;
        int32_t answer;
        std::vector<uint8_t> data;
        std::vector<SSentGameMessage> sent;
        std::vector<int32_t> closed;  // NPC function views closed
    } const cases[] = {
        {17, kYes, {}, {{3, 29, 43, {0, 0, 0, 0}}}, {}},
        {17, kNo, {}, {}, {21}},
        {30, kYes, {}, {}, {}},  // the callback's table has no code 30
        {30, kNo, {}, {}, {}},
        {29, kYes, words, {{3, 48, 2, {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}}}, {}},
        {29, kNo, words, {}, {}},
        {41, kYes, {}, {{3, 44, 17, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}}}, {}},
        {44, kOK, {}, {}, {32}},
        {44, kYes, {}, {}, {}},
        {55, kYes, {9, 1, 0, 0, 0x39, 0x30, 0, 0}, {{3, 32, 10, {0x39, 0x30, 0, 0}}}, {}},
        {55, kYes, {}, {}, {}},  // without data
        {56, kYes, {}, {{3, 32, 11, {0, 0, 0, 0}}}, {}},
        {56, kCancel, {}, {}, {}},
        {64, kYes, {}, {{3, 86, 4, [&] {
                             std::vector<uint8_t> p = {1, 0, 0, 0};
                             p.insert(p.end(), marriageId.begin(), marriageId.end());
                             return p;
                         }()}},
         {74}},
        {64, kNo, {}, {}, {74}},
        {65, kYes, {}, {{3, 86, 4, [&] {
                             std::vector<uint8_t> p = {0, 0, 0, 0};
                             p.insert(p.end(), marriageId.begin(), marriageId.end());
                             return p;
                         }()}},
         {75}},
        {66, kNo, {}, {}, {76}},
        {67, kNo, {}, {{3, 86, 4, [&] {
                            std::vector<uint8_t> p = {4, 0, 0, 0};
                            p.insert(p.end(), marriageId.begin(), marriageId.end());
                            return p;
                        }()}},
         {}},
        {68, kYes, {}, {{3, 86, 4, [&] {
                             std::vector<uint8_t> p = {5, 1, 0, 0};
                             p.insert(p.end(), marriageId.begin(), marriageId.end());
                             return p;
                         }()}},
         {}},
        {69, kNo, {}, {}, {73}},
        // The quest log's give-up: a mission id, never mission 0.
        {16, kYes, {5, 0}, {{3, 56, 2, {0, 2, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}, {}},
        {16, kYes, {0, 0}, {}, {}},
        {16, kNo, {5, 0}, {}, {}},
        // The revive offer's box answers whatever the answer, with no offer
        // pending a decline (the dead state's end calls with answer 0).
        {46, kYes, {}, {{3, 42, 9, {0, 0, 0, 0}}}, {}},
        {46, 0, {}, {{3, 42, 9, {0, 0, 0, 0}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " answer " << c.answer);
        Sent().Clear();
        m_Player.m_vecNpcFuncViewRequest.Resize(0);
        std::vector<uint8_t> data = c.data;
        KPlayerBase::MessageDlgCallBack(&m_Player, c.answer, c.code, data.empty() ? nullptr : data.data(),
                                        int32_t(data.size()));
        EXPECT_EQ(Sent().Sent(), c.sent);
        std::vector<int32_t> closed;
        for (const auto& r : m_Player.m_vecNpcFuncViewRequest) {
            EXPECT_EQ(r.nMode, 2);
            closed.push_back(r.nKind);
        }
        EXPECT_EQ(closed, c.closed);
    }
}

// A pending revive offer: Yes accepts it, any other answer declines it;
// either way the offer is no longer pending.
TEST_F(PlayerConfirmBoxTest, TheReviveAnswerAcceptsOnlyAYesToAPendingOffer) {
    const struct {
        int32_t answer;
        uint8_t accepted;
    } cases[] = {{kYes, 1}, {kNo, 0}, {kCancel, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        m_Player.PawnState().m_bReviveAsked = 1;
        m_Player.m_bConfirmBoxOpen = 1;
        Sent().Clear();
        KPlayerBase::MessageDlgCallBack(&m_Player, c.answer, KPlayerBase::kReviveOfferBox, nullptr, 0);
        EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 42, 9, {c.accepted, 0, 0, 0}}}));
        EXPECT_EQ(m_Player.PawnState().m_bReviveAsked, 0);
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
    }
}

// The pet choice window's item box (57) ends the box's modal state on any
// answer, as the select modes' boxes do (48).
TEST_F(PlayerConfirmBoxTest, ThePetChoiceAndRepairBoxesEndTheModalState) {
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    ASSERT_NE(UI().Manager()->GetMessageBox(), nullptr);
    const KBasicString text(u"?");
    for (uint16_t code : {uint16_t(48), uint16_t(57)}) {
        for (int32_t answer : {kYes, kNo}) {
            SCOPED_TRACE(::testing::Message() << "code " << code << " answer " << answer);
            UI().Manager()->MessageBox(&text, 24, &m_Player, &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0, code, 0,
                                       nullptr, 0, 0.0f, 0, 0, 0);
            ASSERT_EQ(UI().Manager()->m_bModal, 1);
            KPlayerBase::MessageDlgCallBack(&m_Player, answer, code, nullptr, 0);
            EXPECT_EQ(UI().Manager()->m_bModal, 0);
        }
    }
}

TEST_F(PlayerConfirmBoxTest, TheCrystallizeAskSendsNothingForAnEmptySlotOrShortData) {
    std::vector<uint8_t> slot4 = Le32(4);
    KPlayerBase::MessageDlgCallBack(&m_Player, kYes, 27, slot4.data(), 4);
    KPlayerBase::MessageDlgCallBack(&m_Player, kYes, 27, nullptr, 0);
    KPlayerBase::MessageDlgCallBack(&m_Player, kNo, 27, slot4.data(), 4);
    EXPECT_TRUE(Sent().Sent().empty());
}

// Code 61: the name is copied within the box data and the 17-unit field,
// at most 16 units, and the field ends with a zero.
TEST_F(PlayerConfirmBoxTest, TheFriendAnswerCarriesABoundedName) {
    auto box = [](uint8_t kind, uint8_t length, std::u16string name) {
        std::vector<uint8_t> d = {0, kind, length, 0};
        for (char16_t c : name) {
            d.push_back(uint8_t(c));
            d.push_back(uint8_t(c >> 8));
        }
        return d;
    };
    auto nameUnits = [](const SSentGameMessage& m) {
        std::u16string out;
        for (size_t i = 4; i + 1 < m.payload.size(); i += 2) out.push_back(char16_t(m.payload[i] | m.payload[i + 1] << 8));
        return out;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        int32_t answer;
        uint8_t length, yes;
        std::u16string field;  // all 17 units
    } const cases[] = {
        {"a short name, Yes", box(5, 3, u"Ann"), kYes, 3, 1, std::u16string(u"Ann") + std::u16string(14, 0)},
        {"No", box(5, 3, u"Ann"), kNo, 3, 0, std::u16string(u"Ann") + std::u16string(14, 0)},
        {"a length beyond the data", box(5, 40, u"Bo"), kYes, 2, 1, std::u16string(u"Bo") + std::u16string(15, 0)},
        {"a length beyond the field", box(5, 30, std::u16string(20, u'x')), kYes, 16, 1,
         std::u16string(16, u'x') + std::u16string(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        std::vector<uint8_t> data = c.data;
        KPlayerBase::MessageDlgCallBack(&m_Player, c.answer, 61, data.data(), int32_t(data.size()));
        ASSERT_EQ(Sent().Sent().size(), 1u);
        const SSentGameMessage& m = Sent().Sent()[0];
        EXPECT_EQ(m.route, 2);
        EXPECT_EQ(m.mainType, 25);
        EXPECT_EQ(m.byCmdType, 31);
        ASSERT_EQ(m.payload.size(), 38u) << "42 bytes with the header";
        EXPECT_EQ(m.payload[1], 5);
        EXPECT_EQ(m.payload[2], c.length);
        EXPECT_EQ(m.payload[3], c.yes);
        EXPECT_EQ(nameUnits(m), c.field);
    }
    Sent().Clear();
    KPlayerBase::MessageDlgCallBack(&m_Player, kYes, 61, nullptr, 0);
    EXPECT_TRUE(Sent().Sent().empty()) << "no data, no answer";
}

TEST_F(PlayerConfirmBoxTest, ListedCodesClearTheFlagFirstButTheMarriageBoxes) {
    for (uint16_t code = 0; code <= 72; ++code) {
        for (int32_t answer : {kYes, kNo, kCancel, 0}) {
            m_Player.m_bConfirmBoxOpen = 1;
            Sent().Clear();
            KPlayerBase::MessageDlgCallBack(&m_Player, answer, code, nullptr, 0);
            const bool listed = IsListedBoxCode(code);
            // The marriage boxes 64-66 keep it; the question's box (67)
            // clears the flag its request set.
            const bool keeps = !listed || (code >= 64 && code <= 66);
            EXPECT_EQ(m_Player.m_bConfirmBoxOpen, keeps ? 1 : 0) << "code " << code << " answer " << answer;
        }
    }
    for (uint16_t unlisted : {0, 4, 6, 7, 15, 23, 30, 62, 63, 70, 500}) EXPECT_FALSE(IsListedBoxCode(unlisted));
}

// The select modes' boxes (repair, mount repair, identify undo) act on the
// slot the mode picked: Yes sends the request when that slot holds an
// item, nothing for an empty one; No sends nothing.
TEST_F(PlayerConfirmBoxTest, TheSelectModeBoxesActOnThePickedSlot) {
    auto* backpack = static_cast<KOrvanBackpackMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1));
    ASSERT_NE(backpack, nullptr);
    SPLAYERITEM target;
    target.SetItemID(0x020304);
    ASSERT_GE(m_Player.GetItemAreaMain()->AutoSetItem(0, target, 3, 1), 0);
    const struct {
        uint16_t code;
        int32_t answer;
        uint8_t slot;
        std::vector<SSentGameMessage> sent;
    } cases[] = {
        {48, kYes, 3, {{3, 49, 7, {0, 3, 0, 0, 5, 0, 0, 0, 0x44, 0, 0, 0}}}},
        {48, kYes, 4, {}},
        {48, kNo, 3, {}},
        {50, kYes, 3, {{3, 49, 8, {0x44, 0, 0, 0, 4, 3, 2, 0, 5, 3, 0, 0}}}},
        {50, kYes, 4, {}},
        {51, kYes, 3, {{3, 49, 9, {0, 3, 0, 0, 5, 0, 0, 0, 0x44, 0, 0, 0}}}},
        {51, kCancel, 3, {}},
    };
    for (const auto& c : cases) {
        KOrvanBackpackMainDlg::SConfirmItemInfo pending;
        pending.byUseSlot = 5;
        pending.dwUseItemID = 0x44;
        pending.byTargetSlot = c.slot;
        backpack->SetConfirmItemInfo(pending);
        Sent().Clear();
        KPlayerBase::MessageDlgCallBack(&m_Player, c.answer, c.code, nullptr, 0);
        EXPECT_EQ(Sent().Sent(), c.sent) << c.code << " answer " << c.answer << " slot " << int(c.slot);
    }
}

}  // namespace
