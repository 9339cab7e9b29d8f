// The main player's guide messages (the busy answer, the refused guides,
// the guide list record), the mall opening requests, the lowered-level
// records of equipment (positions with holes, the full lists and their
// links), the dyes and the gender change's item arithmetic.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "KLogCapture.h"
#include "SampleLookTestSupport.h"
#include "MessageWriter.h"
#include "WalkFixture.h"
#include "WindowTestSupport.h"
#include "crafting/KOrvanPaletteDlg.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "mail/KOrvanGuideWindows.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KPlayerController.h"
#include "actors/KSkeletalMeshSection.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KViewport.h"

namespace {

// Its eight bytes all differ, so a swapped or cut id in an answer cannot compare equal: IdBytes
// turns it into 8, 7, 6 and so on down to 1.
constexpr uint64_t kInviter = 0x0102030405060708ull;

// The helpers pack one message body each and hand back what Dispatch returns, 0 for a message that
// was taken and -1 for one that was refused. The tests then read the outcome from the pawn, the
// dialogs, the sent messages or the log.
class PlayerGuideAndLowerLevTest : public WalkFixture {
public:
    ~PlayerGuideAndLowerLevTest() noexcept override {}

protected:
    void SetUp() override {
        // The base comes first, since the switches, the layouts and the singletons are used
        // straight after it. A failed ASSERT further down leaves SetUp early with m_pItems still
        // null, and gtest then skips the test's body.
        WalkFixture::SetUp();
        Switches().Set(FO_ENABLEGUIDE, 1);
        // Groups 1 (261, 271), 2 (the palette, 0x020C) and 6 (1557-1559).
        UI().Layouts({{8, 16, 16, 16, 8, 0, 40, 8, 8, 0}});
        ASSERT_NE(Make<KOrvanNpcMenuDlg>(u"KOrvanNpcMenuDlg"), nullptr);  // the function views go through it
        m_pItems = Singletons().Fresh<CItemManager>();
    }
    // Set at the end of SetUp and not deleted here. The body part test writes its sample items
    // straight into this manager's table.
    CItemManager* m_pItems = nullptr;
    template <class T>
    T* Make(const char16_t* name) {
        // The cast is unchecked: the dialog is made from its name alone, so T has to be the class
        // that name stands for. A null from CreateKDialog stays null through the cast, which is
        // why callers assert the result.
        return static_cast<T*>(UI().Manager()->CreateKDialog(name, 0, 0, 200, 200, 2, 1, 1));
    }
    // Body of 75/1: the other player's id, the kind, a zero byte, then the name in 16-bit units.
    // "Mentor" makes 8 + 1 + 1 + 12 + 2 = 24 bytes, or 22 with terminated false, where the name
    // runs to the message's last byte. The tests use kind 50 for an invitation received, 48 for
    // the player's own and 54 for a refused guide.
    int Guide(uint8_t kind, uint64_t other, const std::u16string& name, bool terminated = true) {
        CMessageWriter w;
        w.WriteU64(other);
        w.WriteU8(kind);
        w.WriteU8(0);
        for (char16_t c : name) w.WriteU16(c);
        if (terminated) w.WriteU16(0);
        return Dispatch(75, 1, w);
    }
    // Copies the matching messages in the order they were sent, so the result outlives a later
    // Sent().Clear(). The const_cast is there because Sent() is reached from a const method.
    std::vector<SSentGameMessage> SentOf(uint8_t mainType, uint8_t sub) const {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : const_cast<PlayerGuideAndLowerLevTest*>(this)->Sent().Sent())
            if (m.mainType == mainType && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    // 50/19 with [4] 1: the main player's gender change, hair colour 10, 20,
    // 30, the hair and face style digits and no hiding flags.
    int SexTransform(uint8_t hairDigit, uint8_t faceDigit) {
        CMessageWriter w;
        w.WriteU8(1);
        w.WriteU8(10);
        w.WriteU8(20);
        w.WriteU8(30);
        // Unlike the other bodies here, which begin with the id, this one has it after the leading
        // flag and the three colour bytes.
        w.WriteU64(kMainId);
        w.WriteU8(hairDigit);
        w.WriteU8(faceDigit);
        w.WriteU8(0);
        return Dispatch(50, 19, w);
    }
    // The id as it lies in a payload, low byte first: step i shifts by 8 * i bits and the cast
    // keeps the lowest byte of what is left.
    static std::vector<uint8_t> IdBytes(uint64_t id) {
        std::vector<uint8_t> out;
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(id >> (8 * i)));
        return out;
    }
    // Body of 46/39, 16 bytes with the trailing zeros. Type 0 adds, 1 deletes and 2 changes a
    // record. The meaning of where depends on it: a backpack slot for an add, a position in the
    // record list for a delete or a change.
    int LowerLev(uint8_t type, uint8_t kind, uint16_t where, uint8_t levels) {
        CMessageWriter w;
        w.WriteU64(kMainId);
        w.WriteU8(type);
        w.WriteU8(kind);
        w.WriteU16(where);
        w.WriteU8(levels);
        w.WriteZeros(3);
        return Dispatch(46, 39, w);
    }
    int GuideResult(uint8_t code) {
        CMessageWriter w;
        // The result is sent with a zero id, so what it does follows from the code and the
        // window's present state.
        w.WriteU64(0);
        w.WriteU8(code);
        return Dispatch(75, 0, w);
    }
    // The item at a backpack slot.
    CCompItemData* Pack(int32_t slot) {
        // Starts as null, so a lookup that fills nothing in gives null; the lookup's own return
        // value is not used.
        CCompItemData* item = nullptr;
        m_pMain->GetItemAreaMain()->GetItemByIdx(slot, item);
        return item;
    }
};

TEST_F(PlayerGuideAndLowerLevTest, AnInvitationWhileBusyOrWaitingIsAnsweredBusy) {
    auto* waiting = Make<KOrvanInviteGuideWaitingDlg>(u"KOrvanInviteGuideWaitingDlg");
    ASSERT_NE(waiting, nullptr);
    waiting->ShowWindow(1, 0);
    struct Case {
        int32_t state;
        bool busy;
    } const cases[] = {{EPS_Trade, true}, {EPS_Talk, true}, {EPS_Stall, true}, {EPS_Stand, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Sent().Clear();
        // Shown again for each case, because a busy answer hides it. That way IsHidden() after the
        // message tells what this message did and not what the case before it left.
        waiting->ShowWindow(1, 0);
        // Wipes the name an earlier invitation may have left, so "Mentor" in the last case can
        // only come from the new message.
        waiting->SetName(KBasicString(u""));
        Main()->SetCurrentState(c.state, 1, 0.0f);
        // Confirms that the pawn really took the state; otherwise the answer would be judged
        // against the wrong one.
        ASSERT_EQ(Main()->GetCurrentStateID(), c.state);
        EXPECT_EQ(Guide(50, kInviter, u"Mentor"), 0);
        if (c.busy) {
            // The busy answer's payload is the inviter's id and nothing more, eight bytes.
            EXPECT_EQ(SentOf(75, 11), (std::vector<SSentGameMessage>{{2, 75, 11, IdBytes(kInviter)}}));
            EXPECT_TRUE(waiting->IsHidden());
        } else {
            EXPECT_TRUE(SentOf(75, 11).empty());
            EXPECT_FALSE(waiting->IsHidden());
            EXPECT_EQ(waiting->GetMode(), KOrvanInviteGuideWaitingDlg::kModeInvited);
            EXPECT_EQ(waiting->GetPlayerID(), kInviter);
            EXPECT_EQ(std::u16string(waiting->GetName().View()), u"Mentor");
        }
    }
    // A second invitation while the first shows: busy, the shown one stays.
    Sent().Clear();
    EXPECT_EQ(Guide(50, kInviter + 1, u"Other"), 0);
    // The answer goes to the second inviter, so the payload begins with 9 where the first
    // inviter's would begin with 8.
    EXPECT_EQ(SentOf(75, 11), (std::vector<SSentGameMessage>{{2, 75, 11, IdBytes(kInviter + 1)}}));
    EXPECT_EQ(waiting->GetPlayerID(), kInviter);
    EXPECT_EQ(std::u16string(waiting->GetName().View()), u"Mentor");
    // Result 80 closes only the player's own invitation.
    EXPECT_EQ(GuideResult(80), 0);
    EXPECT_FALSE(waiting->IsHidden());
    // Kind 48 turns the shown window over to the player's own invitation. Its id becomes kMainId
    // although the message carries kInviter, and from then on result 80 applies to it.
    EXPECT_EQ(Guide(48, kInviter, u"Own"), 0);
    EXPECT_EQ(waiting->GetPlayerID(), kMainId);
    // Emptied first, so the count of 1 below shows that result 80 itself queued exactly one
    // request.
    m_pMain->m_vecNpcFuncViewRequest.Resize(0);
    EXPECT_EQ(GuideResult(80), 0);
    EXPECT_TRUE(waiting->IsHidden());
    ASSERT_EQ(m_pMain->m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(m_pMain->m_vecNpcFuncViewRequest[0].nKind, 59);
}

TEST_F(PlayerGuideAndLowerLevTest, TheRefusedGuidesKeepTheNewestTwentyOne) {
    // Twenty-two names, GuideA to GuideV ('A' + 21 is 'V'), one more than the list keeps. The last
    // one pushes GuideA out and leaves GuideB to GuideV.
    for (int i = 0; i < 22; ++i) ASSERT_EQ(Guide(54, kInviter, u"Guide" + std::u16string(1, char16_t(u'A' + i))), 0);
    ASSERT_EQ(m_pMain->m_vecRejectGuider.size(), 21u);
    EXPECT_EQ(m_pMain->IsRejectGuider(KBasicString(u"GuideA")), 0) << "the oldest went";
    EXPECT_EQ(m_pMain->IsRejectGuider(KBasicString(u"GuideB")), 1);
    EXPECT_EQ(m_pMain->IsRejectGuider(KBasicString(u"GuideV")), 1);
    EXPECT_EQ(m_pMain->IsRejectGuider(KBasicString(u"Guide")), 0) << "a prefix is no match";
    EXPECT_EQ(m_pMain->IsRejectGuider(KBasicString(u"GuideBB")), 0);
    // A name that runs to the message's end is taken up to it.
    ASSERT_EQ(Guide(54, kInviter, u"Endless", false), 0);
    EXPECT_EQ(m_pMain->IsRejectGuider(KBasicString(u"Endless")), 1);
    // Guides off: nothing is looked at.
    Switches().Set(FO_ENABLEGUIDE, 0);
    // The message still returns 0 with the switch off, so only the lookup after it can tell that
    // the name was not stored.
    ASSERT_EQ(Guide(54, kInviter, u"Late"), 0);
    EXPECT_EQ(m_pMain->IsRejectGuider(KBasicString(u"Late")), 0);
}

TEST_F(PlayerGuideAndLowerLevTest, TheGuideListTakesTwelveEntriesWithinTheMessage) {
    auto* list = Make<KOrvanInviteGuideListDlg>(u"KOrvanInviteGuideListDlg");
    ASSERT_NE(list, nullptr);
    struct Case {
        uint8_t announced;
        int32_t inMessage;
        // The smallest of the announced count, the entries present and 12: 40 announced with 13
        // present gives 12, 5 announced with 2 present gives 2, and 0 announced gives 0 although 4
        // are present.
        int32_t taken;
    } const cases[] = {{3, 3, 3}, {12, 12, 12}, {13, 13, 12}, {40, 13, 12}, {5, 2, 2}, {0, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.announced));
        CMessageWriter w;
        w.WriteU8(c.announced);
        w.WriteU8(7);
        w.WriteU8(9);
        w.WriteZeros(1);
        // An entry is 48 bytes: id 8, a value and a filler byte, 17 name units making 34, a second
        // value and 3 filler bytes. The values grow with i, so an entry read at a wrong offset
        // shows up in the checks of the last one taken.
        for (int32_t i = 0; i < c.inMessage; ++i) {
            w.WriteU64(1000 + i);
            w.WriteU8(uint8_t(60 + i));
            w.WriteZeros(1);
            for (int32_t u = 0; u < 17; ++u) w.WriteU16(u < 2 ? char16_t(u'a' + i) : u'x');  // no terminator
            w.WriteU8(uint8_t(i));
            w.WriteZeros(3);
        }
        KLogCapture log;
        EXPECT_EQ(Dispatch(75, 2, w), 0);
        const SGuideListRecord* record = list->GetGuideList();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->byCount, c.taken);
        EXPECT_EQ(record->byHeader0, 7);
        EXPECT_EQ(record->byHeader1, 9);
        // The log line is due whenever fewer entries are taken than announced, whether the limit
        // or the message's end cut them. With 13 announced and 12 taken it appears; with 0
        // announced nothing is short and it does not.
        EXPECT_EQ(log.Contains(u"guides announced"), c.taken < c.announced);
        // With nothing taken there is no last entry, and the index would be -1.
        if (c.taken > 0) {
            const SGuideListRecord::SEntry& last = record->aEntries[c.taken - 1];
            EXPECT_EQ(last.qwPlayerID, uint64_t(1000 + c.taken - 1));
            EXPECT_EQ(last.byValueA, 60 + c.taken - 1);
            EXPECT_EQ(last.byValueB, c.taken - 1);
            // The last of the 17 units, filled with a letter since the name has no terminator.
            // Code that reads szName cannot count on a closing zero.
            EXPECT_EQ(last.szName[16], u'x');
        }
    }
}

TEST_F(PlayerGuideAndLowerLevTest, TheMallRequestsListTheLuckyBarsThatAreOn) {
    struct Case {
        bool bars[3];
        std::vector<uint8_t> listed;
    } const cases[] = {{{false, false, false}, {}}, {{true, false, true}, {1, 3}}, {{true, true, true}, {1, 2, 3}}};
    for (const Case& c : cases) {
        Switches().Set(FO_ENABLEFRUITMACHINE1, c.bars[0]);
        Switches().Set(FO_ENABLEFRUITMACHINE2, c.bars[1]);
        Switches().Set(FO_ENABLEFRUITMACHINE3, c.bars[2]);
        Sent().Clear();
        m_pMain->C2SNewSessionGuideInfo(4);
        const auto sent = SentOf(28, 1);
        ASSERT_EQ(sent.size(), 1u);
        std::vector<uint8_t> want = {uint8_t(c.listed.size()), 5, 0, 0};
        // Each bar that is on adds eight bytes, its number and seven zeros. For bars 1 and 3 the
        // payload is 2, 5, 0, 0, then 1 and seven zeros, then 3 and seven zeros: 20 bytes.
        for (uint8_t bar : c.listed) want.insert(want.end(), {bar, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(sent[0].payload, want) << "length 8 + 8n";
    }
    Sent().Clear();
    // The loop's last case has left all three bars switched on for this request. In both requests
    // the second payload byte is one more than the argument: 4 gave 5 above, and -1 gives 0 here.
    m_pMain->C2SIBShopNewSession_NewIB(-1);
    const auto mall = SentOf(28, 101);
    ASSERT_EQ(mall.size(), 1u);
    ASSERT_EQ(mall[0].payload.size(), 44u);
    EXPECT_EQ(mall[0].payload[0], 3);
    EXPECT_EQ(mall[0].payload[1], 0) << "the keyboard's -1";
}

TEST_F(PlayerGuideAndLowerLevTest, LoweredLevelRecordsKeepTheirPositions) {
    CItemAreaMain* pack = m_pMain->GetItemAreaMain();
    // Items 502, 503 and 504, one of each. Slot 9 stays empty for the add that has to fail.
    for (int32_t slot : {2, 3, 4}) pack->PutItem(slot, 500 + slot, 1);
    ASSERT_NE(Pack(2), nullptr);
    // Adds link the items; a slot without an item or another kind fails.
    EXPECT_EQ(LowerLev(0, 0, 2, 5), 0);
    EXPECT_EQ(LowerLev(0, 0, 3, 6), 0);
    EXPECT_EQ(LowerLev(0, 0, 4, 7), 0);
    // A refused add must not take up a position either. After the two refusals the list still has
    // positions 0 to 2, which the delete at position 3 further down relies on to fail.
    EXPECT_EQ(LowerLev(0, 0, 9, 1), -1) << "no item";
    EXPECT_EQ(LowerLev(0, 7, 2, 1), -1) << "no such kind";
    // The link is the record's position, not the slot: slot 3 was added second, so its item points
    // at position 1.
    EXPECT_EQ(Pack(3)->nLowerLevIdx, 1);
    // A delete leaves a hole; the later records keep their positions.
    EXPECT_EQ(LowerLev(1, 0, 1, 0), 0);
    EXPECT_EQ(m_pMain->GetEquipLowerLevData(0, 1), nullptr);
    ASSERT_NE(m_pMain->GetEquipLowerLevData(0, 2), nullptr);
    EXPECT_EQ(m_pMain->GetEquipLowerLevData(0, 2)->m_byLowerLevel, 7);
    EXPECT_EQ(m_pMain->GetEquipLowerLevData(0, 2)->m_wSlot, 4);
    EXPECT_EQ(LowerLev(1, 0, 3, 0), -1) << "outside the list";
    EXPECT_EQ(LowerLev(1, 5, 0, 0), -1) << "no such kind";
    // A change on the hole is no failure and changes nothing; on a record it
    // sets the levels.
    EXPECT_EQ(LowerLev(2, 0, 1, 9), 0);
    EXPECT_EQ(m_pMain->GetEquipLowerLevData(0, 1), nullptr);
    EXPECT_EQ(LowerLev(2, 0, 0, 9), 0);
    EXPECT_EQ(m_pMain->GetEquipLowerLevData(0, 0)->m_byLowerLevel, 9);
    EXPECT_EQ(LowerLev(3, 0, 0, 9), -1) << "unknown update type";
    // Positions and kinds far outside give null.
    EXPECT_EQ(m_pMain->GetEquipLowerLevData(0, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(m_pMain->GetEquipLowerLevData(-1, 0), nullptr);
    EXPECT_EQ(m_pMain->GetEquipLowerLevData(3, 0), nullptr);
}

TEST_F(PlayerGuideAndLowerLevTest, AFullListRelinksItsAreaAndDropsStaleIndexes) {
    CItemAreaMain* pack = m_pMain->GetItemAreaMain();
    for (int32_t slot : {1, 2, 3}) pack->PutItem(slot, 600 + slot, 1);
    Pack(1)->nLowerLevIdx = 4;  // a link the new list no longer makes
    // Body of 46/40: id, count and three filler bytes, 12 in all, then four bytes per entry with
    // the kind first and the slot third. The count is passed apart from the entries so that the
    // two can disagree.
    auto full = [&](uint8_t announced, const std::vector<std::array<uint8_t, 4>>& entries) {
        CMessageWriter w;
        w.WriteU64(kMainId);
        w.WriteU8(announced);
        w.WriteZeros(3);
        for (const auto& e : entries) w.WriteBytes(e.data(), 4);
        return Dispatch(46, 40, w);
    };
    KLogCapture log;
    // Entry order gives the positions: slot 3 gets 0, and slot 2 gets 2 through the third entry.
    // The type 1 entry still takes position 1, so leaving it out of the list would shift the link
    // of slot 2.
    EXPECT_EQ(full(3, {{0, 5, 3, 0}, {1, 6, 2, 0}, {0, 7, 2, 0}}), 0);
    EXPECT_EQ(m_pMain->ItemState().m_vecEquipLowerLevData.Count(), 3);
    EXPECT_EQ(Pack(1)->nLowerLevIdx, -1) << "stale index reset";
    EXPECT_EQ(Pack(3)->nLowerLevIdx, 0);
    EXPECT_EQ(Pack(2)->nLowerLevIdx, 2) << "a type 1 entry links nothing";
    ASSERT_NE(m_pMain->GetEquipLowerLevData(0, 1), nullptr);
    EXPECT_EQ(m_pMain->GetEquipLowerLevData(0, 1)->m_byKind, 1);
    // A count past the message takes the entries it holds.
    EXPECT_EQ(full(50, {{0, 9, 1, 0}}), 0);
    // The new list replaces the old one; appending would give 4. The item in slot 3 therefore
    // loses its link, while slot 1 now gets position 0.
    EXPECT_EQ(m_pMain->ItemState().m_vecEquipLowerLevData.Count(), 1);
    EXPECT_EQ(Pack(1)->nLowerLevIdx, 0);
    EXPECT_EQ(Pack(3)->nLowerLevIdx, -1);
    EXPECT_TRUE(log.Contains(u"50 entries announced, 1 in the message")) << log.Dump();
}

TEST_F(PlayerGuideAndLowerLevTest, TheCloakDyePreviewsBlackAsBlueAndSendsIt) {
    auto* palette = Make<KOrvanPaletteDlg>(u"KOrvanPaletteDlg");
    ASSERT_NE(palette, nullptr);
    palette->ShowWindow(1, 0);
    const uint32_t start = 0x302010FFu;  // red 0x10, green 0x20, blue 0x30
    // Set before the opening message, because that is when the palette takes its original colour
    // from the pawn, the one a refusal later restores.
    m_pMain->SetCloakColor(start);
    CMessageWriter open;
    open.WriteU64(kMainId);
    open.WriteU8(0);
    open.WriteU8(0);
    open.WriteU8(4);
    open.WriteZeros(1);
    open.WriteU32(7001);
    ASSERT_EQ(Dispatch(50, 24, open), 0);
    EXPECT_FALSE(palette->IsHidden());
    EXPECT_EQ(palette->GetOriginalColor(), start);
    palette->PreviewColor(0x000000FFu);
    EXPECT_EQ(m_pMain->GetCloakColor(), 0x010000FFu) << "black previews as blue 1";
    Sent().Clear();
    palette->DecideColor(0x000000FFu);
    // 7001 is 0x1B59, so the payload ends in 59 1B 00 00, low byte first. The 4 and the 7001 both
    // come back from the opening message.
    EXPECT_EQ(SentOf(50, 24),
              (std::vector<SSentGameMessage>{{3, 50, 24, {1, 0, 0, 0, 0, 4, 0, 0, 0x59, 0x1B, 0, 0}}}));
    // Result 1 puts the starting colour back; result 0 applies the server's.
    auto result = [&](uint8_t code, uint8_t r, uint8_t g, uint8_t b) {
        CMessageWriter w;
        w.WriteU64(kMainId);
        w.WriteU8(2);
        w.WriteU8(code);
        w.WriteU8(r);
        w.WriteU8(g);
        w.WriteU8(b);
        w.WriteU8(4);
        w.WriteZeros(2);
        w.WriteU32(7001);
        return Dispatch(50, 24, w);
    };
    // The colour bytes are zero here, so the pawn's colour can only have come from the one
    // remembered at the opening.
    EXPECT_EQ(result(1, 0, 0, 0), 0);
    EXPECT_EQ(m_pMain->GetCloakColor(), start);
    EXPECT_EQ(result(0, 1, 2, 3), 0);
    // Red 1, green 2 and blue 3 pack with blue in the top byte and 0xFF in the lowest, which gives
    // 0x030201FF.
    EXPECT_EQ(m_pMain->GetCloakColor(), 0x030201FFu);
    EXPECT_EQ(result(9, 7, 7, 7), 0) << "an unknown result is logged";
    EXPECT_EQ(m_pMain->GetCloakColor(), 0x030201FFu);
    // A callback without its pawn changes nothing.
    KPlayerBase::OnPreviewGuildCloakColor_CallBack(nullptr, 0x0F0F0FFFu);
    EXPECT_EQ(m_pMain->GetCloakColor(), 0x030201FFu);
}

// The new id keeps the hundreds-and-tens part of the old one, moves it a row of 100 and puts the
// digit in the units. Old types 0 and 2 go up, 1 and 3 go down: 215 with digit 7 is 210 + 100 + 7
// = 317, and 109 with digit 9 is 100 - 100 + 9 = 9.
TEST_F(PlayerGuideAndLowerLevTest, TheGenderChangeTakesTheStyleDigitInTheOtherTypesRow) {
    struct Case {
        uint32_t oldHair;
        uint8_t oldType, digit;
        uint32_t hair;
    } const hair[] = {{215, 2, 7, 317}, {317, 3, 2, 212}, {100, 0, 0, 200}, {109, 1, 9, 9}};
    // The items the change asks for are named in the refusal's line: the
    // table holds none of them, so each change is refused and told.
    auto change = [this](uint8_t type, uint32_t oldHair, uint32_t oldFace, uint8_t hairDigit, uint8_t faceDigit) {
        // Type, hair and face are written anew for each call, so no case depends on the one before
        // it.
        m_pMain->SetCharacterType(type);
        m_pMain->m_unHairItemID = oldHair;
        m_pMain->m_unFaceItemID = oldFace;
        KLogCapture log;
        EXPECT_EQ(SexTransform(hairDigit, faceDigit), -1);
        return log.Dump();
    };
    for (const Case& c : hair) {
        const std::string line = change(c.oldType, c.oldHair, 215, c.digit, 0);
        // The bracket and the comma close the number in, so 9 is not found inside 109 or 90.
        const std::string named = "(hair " + std::to_string(c.hair) + ",";
        EXPECT_NE(line.find(named), std::string::npos) << c.oldHair << "\n" << line;
    }
    // The face goes by the new type: an even new type steps down a row.
    EXPECT_NE(change(3, 215, 315, 0, 4).find(", face 214)"), std::string::npos);
    EXPECT_NE(change(2, 215, 215, 0, 4).find(", face 314)"), std::string::npos);
    // An item the table does not hold changes nothing.
    const std::string refused = change(2, 215, 215, 7, 3);
    EXPECT_EQ(m_pMain->GetCharacterType(), 2);
    EXPECT_EQ(m_pMain->m_unHairItemID, 215u);
    EXPECT_NE(refused.find("KPlayerBase::S2CSetSexTransform no hair item for type 3"), std::string::npos) << refused;
}

// A gender change from type 0 to type 1: the two body parts take type 1's
// default pieces in place (no section added), the new hair, face and motion,
// and the main player's camera rises to three tenths of the new height.
TEST_F(PlayerGuideAndLowerLevTest, TheGenderChangeReplacesTheBodyPartsAndLiftsTheCamera) {
    CPlayerAttrManager* attrs = Singletons().Fresh<CPlayerAttrManager>();
    InstallSampleLook(*m_pItems, *attrs, 400);
    // The table is indexed by item id, so the index and the id given to the item have to agree.
    // 203 and 204 are the hair and face the change works out; 205 and 206 are reached through type
    // 1's default pieces below.
    m_pItems->m_arrpItemAttr[203] = SampleLookItem(203, 601, u"HEAD5000.HAIRF", u"NONE");
    m_pItems->m_arrpItemAttr[204] = SampleLookItem(204, 600, u"HEAD5000.FACEF", u"NONE");
    m_pItems->m_arrpItemAttr[205] = SampleLookItem(205, 109, u"NONE", u"B01.U01");
    m_pItems->m_arrpItemAttr[206] = SampleLookItem(206, 110, u"NONE", u"B01.L01");
    SPCAttrData other;
    other.m_strDefaultSkelAnim = KBasicString(u"B001.001");
    other.m_unHairItemID = 203;
    other.m_unFaceItemID = 204;
    other.m_unUpperBodyItemID = 205;
    other.m_unLowBodyItemID = 206;
    other.m_oBoxData = SBoundingBoxData{150, 20, 100, 0};
    attrs->SetSkelMeshData(1, other);
    m_pMain->SetCharacterType(0);
    m_pMain->BuildDefaultSkelMesh();
    ASSERT_EQ(m_pMain->m_vecpMeshSection.Count(), 2);
    // Cleared so that the 4.5 checked at the end can only come from the gender change.
    g_pActiveViewport->SetChasingOffset(KVector3{0.0f, 0.0f, 0.0f});
    // A pawn of the level: the level takes it out and back in.
    m_pLevel->AddKActor(m_pMain);
    m_pLevel->RegKActor(m_pMain, 1);
    ASSERT_EQ(SexTransform(3, 4), 0);  // hair 203, face 204
    EXPECT_EQ(m_pMain->GetCharacterType(), 1);
    EXPECT_EQ(m_pMain->m_unHairItemID, 203u);
    EXPECT_EQ(m_pMain->m_unFaceItemID, 204u);
    ASSERT_EQ(m_pMain->m_vecpMeshSection.Count(), 2) << "the parts are replaced, not added";
    for (int32_t part = 0; part < 2; ++part) {
        KBasicString mesh;
        const SITEMATTR* attr = m_pItems->m_arrpItemAttr[size_t(205 + part)].get();
        // The expected mesh name is worked out from the item's resource name, with part 0 standing
        // for item 205 and part 1 for 206, so swapped parts fail as well.
        CItemManager::GetItemResourceName_AutoRename(attr, 1, attr->strResourceName1, mesh);
        EXPECT_EQ(std::u16string(m_pMain->m_vecpMeshSection[part]->m_strSkelMeshResname.View()), std::u16string(mesh.View()))
            << part;
    }
    EXPECT_EQ(std::u16string(m_pMain->m_pAnimResName->GetFullName().View()), u"B001.001");
    // 4.5 is 0.03 times 150, the first value of the box given to type 1. The pawn's own offset and
    // the viewport's have to agree.
    EXPECT_FLOAT_EQ(m_pMain->PawnState().m_vCameraOffset.z, 4.5f);
    EXPECT_FLOAT_EQ(g_pActiveViewport->m_vChaseOffset.z, 4.5f);
    m_pLevel->UnRegKActor(m_pMain);
    KVector<KActor*>& listed = m_pLevel->m_vecpKActor[m_pLevel->m_nActiveActorList];
    // Takes the fixture's pawn back out of the level's list. Going from the end keeps the indexes
    // still to be visited valid after EraseAt closes a gap.
    for (int32_t i = listed.Count() - 1; i >= 0; --i)
        if (listed[i] == m_pMain) listed.EraseAt(i);
}

TEST_F(PlayerGuideAndLowerLevTest, ShortAndUnknownMessagesAreDropped) {
    struct Case {
        uint8_t main, sub;
        size_t bytes;
    } const cases[] = {{75, 0, 8}, {75, 1, 8}, {75, 2, 2}, {46, 39, 12}, {46, 40, 8}, {50, 24, 12},
                       {50, 1, 12}, {50, 3, 19}, {50, 2, 12}, {44, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.main) + "/" + std::to_string(c.sub));
        CMessageWriter w;
        // From 8 bytes up the body starts with the main player's id, so a message is refused for
        // its length and not for an unknown player. 46/39 with 12 bytes, for instance, is 4 short
        // of what LowerLev sends.
        if (c.bytes >= 8) w.WriteU64(kMainId);
        if (c.bytes > 8) w.WriteZeros(c.bytes - 8);
        else if (c.bytes < 8) w.WriteZeros(c.bytes);
        EXPECT_EQ(Dispatch(c.main, c.sub, w), -1);
    }
    // The storage rent's known answers and an unknown one.
    for (uint8_t code : {17, 18, 19}) {
        CMessageWriter w;
        w.WriteU8(code);
        w.WriteZeros(3);
        EXPECT_EQ(Dispatch(44, 10, w), 0) << int(code);
    }
    CMessageWriter unknown;
    unknown.WriteU8(99);
    unknown.WriteZeros(3);
    // The same four bytes as the known answers, so the -1 is owed to the code and not to the
    // length.
    EXPECT_EQ(Dispatch(44, 10, unknown), -1);
}

// The confirmation codes answered by their windows (43 the gift-code
// input's box, 59 the pet skill window's book box): every answer clears
// the box flag and none reaches an operation still to be built.
TEST_F(PlayerGuideAndLowerLevTest, WaitingConfirmationCodesClearTheFlagOnEveryAnswer) {
    for (uint16_t code : {uint16_t(43), uint16_t(59)}) {
        for (int32_t answer : {8, 16, 1}) {
            SCOPED_TRACE(::testing::Message() << "code " << code << " answer " << answer);
            // Raised again before each answer, so a 0 afterwards shows that this very call cleared
            // it.
            m_pMain->m_bConfirmBoxOpen = 1;
            KLogCapture log;
            KPlayerBase::MessageDlgCallBack(m_pMain, answer, code, nullptr, 0);
            EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
            EXPECT_FALSE(log.Contains(u"not built yet")) << log.Dump();
        }
    }
}

}  // namespace
