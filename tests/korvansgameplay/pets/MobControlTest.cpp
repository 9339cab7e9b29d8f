// Mob control: the bar's shortcuts and their commands (65/0, 65/1, 65/3,
// 65/4, 65/5 bytes), the click rule on an injected clock, hot keys, the
// cool-down table, the client's skill check, and the server's answers
// (65/x) with their result tables and their length checks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "../pawn/WalkFixture.h"
#include "TipDumpTestSupport.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "bridge/GameClientBridge.h"
#include "input/InputManager.h"
#include "pawn/KNPCBase.h"
#include "world/NPCManager.h"
#include "base/MapRecords.h"
#include "options/InputCommandTargets.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "pawn/KPlayerBase.h"
#include "pets/KOrvanMobControlDlg.h"
#include "pets/PlayerPetState.h"
#include "ui/KSpellTileFun.h"
#include "pets/KOrvanPetBotDlg.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "pets/PetMessages.h"
#include "skills/SkillManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KDragDrop.h"
#include "ui/KPictureBase.h"
#include "ui/KWindowManager.h"

namespace {

// The main player's id fits in the low 32 bits, so it is bound with a high half of 0. The mob's id
// does not: kMobId splits into low 0x70 and high 0x30000000. A path that drops the high half would
// therefore miss the mob.
constexpr uint64_t kMainId = 0x64;
constexpr uint64_t kMobId = 0x3000000000000070ull;
constexpr uint8_t kMob = 65;
constexpr uint32_t kClick = 0x70001;

// Fixture for the tests that need a live bar. SetUp binds two pawns to the bridge, registers one
// skill record and opens the bar. The mob is merely in view at that point; it becomes the
// controlled one when a test dispatches a 65/2 hand-over or calls SetMobControlPawn itself.
class MobControlTest : public GameTestFixture {
protected:
    void SetUp() override {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KOrvansController::s_pBridge = &Bridge();
        m_pMain = new KPlayerBase;
        m_pMob = new KPlayerBase;
        m_pMain->m_bDestroyed = 0;
        m_pMain->m_bMainPlayer = 1;
        m_pMain->m_nObjectID = int64_t(kMainId);
        // The scope swaps the static main player for this pawn and puts the old value back when it
        // ends. It must end before m_pMain is deleted, or the static would point at freed memory
        // for a while.
        m_pMainScope = std::make_unique<ValueScope<KPlayerBase*>>(KPlayerBase::s_pMainPlayer, m_pMain);
        Bridge().BindKActor(uint32_t(kMainId), 0, m_pMain);
        m_pMob->m_bDestroyed = 0;
        m_pMob->m_nObjectID = int64_t(kMobId);
        Bridge().BindKActor(uint32_t(kMobId), uint32_t(kMobId >> 32), m_pMob);
        m_pSkills = Singletons().Fresh<CSkillManager>();
        // Skill 70 is the one known skill in these tests: cool-down group 12, 4.5 seconds, level
        // 1. The flag 0x40 is set after the insert, which works because the map holds this same
        // pointer; a slot icon later shows it as update type 0x40 | 7 = 0x47.
        Skill(70, 12, 4.5f)->wCostFlag = 0x40;
        m_pBar = static_cast<KOrvanMobControlDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanMobControlDlg", 0, 0, 466, 48, 2, 0, 1));
        ASSERT_NE(m_pBar, nullptr);
        // Some tests act on the bar through m_pBar, others through dispatched messages and static
        // functions. Both ways must meet the same dialog, so a second bar or a failed lookup stops
        // the test here.
        ASSERT_EQ(KOrvanMobControlDlg::Find(), m_pBar);
    }
    void TearDown() override {
        // Unbinding comes before the deletes, so the bridge keeps no pointer to a freed pawn. A
        // test may already have unbound the mob, as the hand-over test does, so this call can also
        // meet an id that is no longer bound.
        Bridge().UnBind(uint32_t(kMainId), 0);
        Bridge().UnBind(uint32_t(kMobId), uint32_t(kMobId >> 32));
        // The player lets go of the mob while both pawns still exist; m_pMob is deleted a few
        // lines below.
        m_pMain->SetMobControlPawn(nullptr);
        KOrvansController::s_pBridge = nullptr;
        m_pMainScope.reset();
        // Pawns that a test marked as live are marked destroyed again before their destructors
        // run. The tests that bind pawns on the stack follow the same rule by hand.
        m_pMain->m_bDestroyed = m_pMob->m_bDestroyed = 1;
        delete m_pMain;
        delete m_pMob;
    }
    // Registers a level 1 record under the key (id << 4) | level, so skill 70 is stored as 1120 |
    // 1 = 1121. The low four bits belong to the level. The returned pointer stays usable for
    // changing the record after the insert, but the caller must not delete it.
    SSkillAttr* Skill(uint16_t id, uint16_t coolDownId, float seconds) {
        auto* attr = new SSkillAttr;  // the manager owns its records
        attr->wSkillID = id;
        attr->byLev = 1;
        attr->wCoolDownID = coolDownId;
        attr->fCoolDown = seconds;
        m_pSkills->m_mapSkill.InsertUnique((uint32_t(id) << 4) | 1, attr);
        return attr;
    }
    // Takes a snapshot of the whole bar as one list, so a single comparison covers the order, the
    // filled slots and the empty ones. 0xFF stands for a slot without a shortcut.
    std::vector<uint32_t> Types() const {
        std::vector<uint32_t> out;
        for (int32_t k = 0; k < KOrvanMobControlDlg::kSlots; ++k) {
            MobControlShortcut* s = m_pBar->Shortcut(k);
            out.push_back(s ? s->GetShortcutType() : 0xFFu);
        }
        return out;
    }
    // Builds the 65/2 answer for the fixture's player and mob. Its move type 1 and attack type 3
    // arrive on the bar as m_bMoveMode 0 and m_nAtkMode 2, both different from the starting values
    // 1 and 0, so a test can see that they were applied.
    SMobControlUIInfo HandOver(std::vector<uint16_t> skills, uint8_t action = 0) const {
        SMobControlUIInfo info;
        info.qwPlayerID = kMainId;
        info.qwMobID = kMobId;
        info.byAction = action;
        info.byMoveType = 1;
        info.byAtkType = 3;
        // The count has to be read before the vector is moved away on the next line; afterwards
        // the size could no longer be relied on. It is one byte, so a list of more than 255 skills
        // would wrap.
        info.byCount = uint8_t(skills.size());
        info.vecSkillID = std::move(skills);
        return info;
    }
    // The fixture owns these two pawns and deletes them in TearDown. The bar and the skill manager
    // come from the UI and singleton helpers and are not deleted here.
    KPlayerBase* m_pMain = nullptr;
    KPlayerBase* m_pMob = nullptr;
    // Held by pointer so that the swap can begin in the middle of SetUp and end at a chosen point
    // of TearDown, rather than with the fixture object's own lifetime.
    std::unique_ptr<ValueScope<KPlayerBase*>> m_pMainScope;
    CSkillManager* m_pSkills = nullptr;
    KOrvanMobControlDlg* m_pBar = nullptr;
};

TEST_F(MobControlTest, TheBarsCommandsSendTheirMessages) {
    // A fresh bar has its seven commands in slots 0 to 6 and nothing in 7 to 9. Those last three
    // are the free slots that a hand-over fills with skills.
    EXPECT_EQ(Types(), (std::vector<uint32_t>{32, 0, 1, 64, 16, 17, 18, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(m_pBar->m_bMoveMode, 1);
    EXPECT_EQ(m_pBar->m_nAtkMode, 0);
    using B = std::vector<uint8_t>;
    // Eleven zeros, not twelve: padded() puts the type byte in front, which makes the twelve-byte
    // payload. padded(2) is a 2 followed by eleven zeros.
    const B twelve(11, 0);
    auto padded = [&](uint8_t first) {
        B b{first};
        b.insert(b.end(), twelve.begin(), twelve.end());
        return b;
    };
    // Shortcut types and wire values are separate numberings. Slots 4, 5 and 6 hold types 16, 17
    // and 18 but send attack types 0, 2 and 3; the bar has no command for attack type 1.
    const struct {
        int32_t slot;
        SSentGameMessage sent;
    } cases[] = {
        {0, {3, kMob, 3, {1, 0, 0, 0}}},
        {1, {3, kMob, 0, padded(0)}},
        {2, {3, kMob, 0, padded(1)}},
        {3, {3, kMob, 5, {0, 1, 0, 0}}},
        {4, {3, kMob, 1, padded(0)}},
        {5, {3, kMob, 1, padded(2)}},
        {6, {3, kMob, 1, padded(3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Emptying the record for each slot lets the comparison prove that one key press sends
        // exactly one message, and not just that the expected one is somewhere among them.
        Sent().Clear();
        EXPECT_TRUE(m_pBar->OnHotKeyCmd(c.slot));
        EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{c.sent});
    }
    // The input mapper's hot keys reach the bar; an empty slot does nothing
    // but still takes the key.
    Sent().Clear();
    EXPECT_TRUE(KInputCommandTargets::Get()->MobControlHotKey(0));
    EXPECT_TRUE(KInputCommandTargets::Get()->MobControlHotKey(8));
    // Index 10 lies past the last slot, so the key is not taken at all, unlike that of the empty
    // slot 8. Of the three presses just slot 0 has sent something, hence the single message.
    EXPECT_FALSE(m_pBar->OnHotKeyCmd(10));
    EXPECT_EQ(Sent().Sent().size(), 1u);
    // The first attack mode is not offered in region 2.
    Region().Set(2);
    Sent().Clear();
    // The refusal by region still counts as a handled key: the result is true although nothing is
    // sent.
    EXPECT_TRUE(m_pBar->OnHotKeyCmd(4));
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(MobControlTest, RegionTwosBarIsNarrowerWithItsOwnBackPicture) {
    Region().Set(2);
    // The fixture's bar was built before the region changed, so it is replaced. The new one is
    // asked for at 510 by 60 on purpose: the 466 by 48 checked below must then come from
    // InitWindow and cannot be an echo of the creation arguments.
    UI().Manager()->DestroyKDialog(m_pBar);
    m_pBar = static_cast<KOrvanMobControlDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanMobControlDlg", 0, 0, 510, 60, 2, 0, 1));
    ASSERT_NE(m_pBar, nullptr);
    m_pBar->InitWindow();
    EXPECT_EQ(m_pBar->m_nWidth, 466);
    EXPECT_EQ(m_pBar->m_nHeight, 48);
    ASSERT_NE(m_pBar->m_pSpellTile, nullptr);
    const SCutPicData* back = m_pBar->m_pSpellTile->AccessCutPic(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strPicName, KBasicString(u"MERCNARY.MERCNARY10"));
    EXPECT_FLOAT_EQ(back->m_fSrcX, 0.0f);
    EXPECT_FLOAT_EQ(back->m_fSrcY, 0.0f);
    EXPECT_FLOAT_EQ(back->m_fSrcWidth, 466.0f);
    EXPECT_FLOAT_EQ(back->m_fSrcHeight, 48.0f);
}

TEST_F(MobControlTest, ADragInsideTheBarSwapsTwoSlots) {
    SDragData drag;
    EXPECT_EQ(m_pBar->AskDragData(8, &drag), 0) << "an empty slot gives nothing";
    // For a command slot the drag carries the shortcut's type as its item id. Slot 2 holds type 1,
    // hence the id 1, and the source window is what lets OnDrop tell the bar's own drags from
    // others.
    ASSERT_EQ(m_pBar->AskDragData(2, &drag), 1);
    EXPECT_EQ(drag.m_byShortcut, 1);
    EXPECT_EQ(drag.m_pSourceWindow, m_pBar);
    EXPECT_EQ(drag.m_wSourceKind, MobControlShortcut::kCommandKind);
    EXPECT_EQ(drag.m_dwItemId, 1u);
    // A drop from another window (or none under the cursor) moves nothing.
    SDragData other = drag;
    other.m_pSourceWindow = nullptr;
    EXPECT_EQ(m_pBar->OnDrop(&other), 0);
    // Slot 2 onto slot 5: the hot key of slot 6 (index 5) runs the move mode
    // that sits there now, and slot 2 holds the second attack mode.
    m_pBar->SwapSlots(2, 5);
    EXPECT_EQ(Types(), (std::vector<uint32_t>{32, 0, 17, 64, 16, 1, 18, 0xFF, 0xFF, 0xFF}));
    Sent().Clear();
    // Commands travel with their shortcut and are not tied to a position. After the swap index 5
    // sends move type 1 as 65/0, and index 2 sends attack type 2 as 65/1, so the order of the two
    // presses fixes the order of the messages.
    EXPECT_TRUE(KInputCommandTargets::Get()->MobControlHotKey(5));
    EXPECT_TRUE(m_pBar->OnHotKeyCmd(2));
    ASSERT_EQ(Sent().Sent().size(), 2u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 0);
    EXPECT_EQ(Sent().Sent()[0].payload[0], 1);
    EXPECT_EQ(Sent().Sent()[1].byCmdType, 1);
    EXPECT_EQ(Sent().Sent()[1].payload[0], 2);
    m_pBar->SwapSlots(5, 5);
    // Indices outside the bar leave the table alone, even when just one of the pair is bad, and
    // swapping a slot with itself changes nothing either.
    m_pBar->SwapSlots(-1, 12);
    EXPECT_EQ(Types(), (std::vector<uint32_t>{32, 0, 17, 64, 16, 1, 18, 0xFF, 0xFF, 0xFF}));
}

TEST_F(MobControlTest, TipsComeFromTheSlotsShortcutOrTheInfoAreas) {
    // Skill 70 has a record and 99 has none, but both get a slot: 70 in slot 7 and 99 in slot 8.
    // Slot 9 stays empty. That gives the table below one slot of each sort.
    ASSERT_EQ(Dispatch(kMob, 2, HandOver({70, 99})), 0);
    // The result and the text are separate answers. An empty slot returns 0 and hands out a record
    // with no text, while a known slot whose text cannot be built returns 1 and hands out none.
    const struct {
        int32_t index;
        int result;
        bool tip;  // a tip record handed out
        bool empty;
    } cases[] = {
        {-1, 1, false, true},  // no tip
        {7, 0, true, false},   // the skill's name
        {8, 1, false, true},   // a skill without its record
        {9, 0, true, true},    // an empty slot: an empty tip
        {11, 0, true, true},   // an info area (its text is data)
        {0, 1, false, true},   // a command whose text the table lacks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The outputs start with values no answer would give, a pointer of 1 and flags of 7. The
        // checks then prove that the call writes them in the refusing cases too. The false pointer
        // is compared with null and never followed.
        KFormattedTextData* data = reinterpret_cast<KFormattedTextData*>(1);
        int32_t style = 0, flags = 7;
        EXPECT_EQ(m_pBar->QueryTipData(nullptr, &data, &style, &flags, c.index), c.result);
        EXPECT_EQ(style, 3);
        EXPECT_EQ(flags, 0);
        EXPECT_EQ(data != nullptr, c.tip);
        EXPECT_EQ(m_pBar->m_Tip.IsEmpty() != 0, c.empty);
    }
    // A skill slot's tip is the skill's own tip for its id and level, not
    // only its name.
    KFormattedTextData* data = nullptr;
    int32_t style = 0, flags = 0;
    ASSERT_EQ(m_pBar->QueryTipData(nullptr, &data, &style, &flags, 7), 0);
    ASSERT_NE(data, nullptr);
    // The expected tip is generated from the same record at level 1 and compared as a dump, so the
    // whole content must agree. A tip holding the bare name would already pass the table above.
    KOrvanTipReferenceData expected;
    expected.GenerateSkillTipData(m_pSkills->GetSkillData(70, 1), 0, 0);
    EXPECT_EQ(TipDump::Dump(*static_cast<KOrvanTipReferenceData*>(data)), TipDump::Dump(expected));
}

TEST_F(MobControlTest, ADragOutOfTheBarDocksOnTheIconUnderTheCursor) {
    auto* icon = static_cast<KAcceleratePicture*>(m_pBar->AddClientWindow(u"KAcceleratePicture", 300, 4, 40, 40, 0, 1));
    ASSERT_NE(icon, nullptr);
    // Slot 8 has an icon but no shortcut, so a successful dock shows that the place depends on the
    // icon under the cursor and not on the slot being filled.
    m_pBar->m_apIcon[8] = icon;
    // Moving the bar off the origin separates window and screen coordinates. The icon at (300, 4)
    // now starts at (320, 34) on the screen, and the cursor at (330, 40) lies within its 40 by 40
    // square.
    m_pBar->MoveTo(20, 30, 0);
    SDragData own;
    ASSERT_EQ(m_pBar->AskDragData(2, &own), 1);
    SDragData foreign = own;
    foreign.m_pSourceWindow = nullptr;
    const struct {
        const char* what;
        const SDragData* drag;
        KPoint cursor;
        int want;
    } cases[] = {
        {"the bar's own drag over a shown icon", &own, {20 + 310, 30 + 10}, 1},
        {"the bar's own drag over the background", &own, {20 + 100, 30 + 10}, 0},
        {"another window's drag over the icon", &foreign, {20 + 310, 30 + 10}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ValueScope<SClientPoint> cursor(CInputManager::Instance()->m_ptCursor, SClientPoint{c.cursor.x, c.cursor.y});
        SDragData drag = *c.drag;
        // The dock point starts at -7, -7, which no icon here has, so a refused dock can be seen
        // to leave the caller's point untouched.
        KPoint dock{-7, -7};
        EXPECT_EQ(m_pBar->AskDragDock(&drag, &dock), c.want);
        // Docked, the dragged picture sits where the icon is on the screen.
        const KPoint want = c.want ? KPoint{20 + 300, 30 + 4} : KPoint{-7, -7};
        EXPECT_EQ(dock.x, want.x);
        EXPECT_EQ(dock.y, want.y);
    }
}

TEST_F(MobControlTest, TheStructorMakesTheClassOfATypeAndSourceKind) {
    // With kind 24 the type selects the class, and types without one, such as 2 or 48, give null.
    // With kind 25 the type does not matter: 7 and 0 both give the skill shortcut, type 48. Kind
    // 26 gives nothing.
    const struct {
        uint32_t type;
        uint16_t kind;
        uint32_t want;  // 0xFF: none
    } cases[] = {
        {0, 24, 0},   {1, 24, 1},    {16, 24, 16}, {17, 24, 17}, {18, 24, 18},  {32, 24, 32},
        {64, 24, 64}, {2, 24, 0xFF}, {48, 24, 0xFF}, {7, 25, 48}, {0, 25, 48}, {0, 26, 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.kind);
        // The caller owns what the structor returns, so the result goes straight into a
        // unique_ptr. A null result is an ordinary answer for an unknown pair.
        std::unique_ptr<MobControlShortcut> made(MobControlShortcut::MobControlShortcutStructor(c.type, c.kind));
        if (c.want == 0xFF) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetShortcutType(), c.want);
        EXPECT_EQ(made->m_wSourceKind, 24);
        EXPECT_EQ(made->m_pIcon, nullptr);
    }
}

TEST_F(MobControlTest, ClicksRunAtMostOncePerHalfSecondAndHotKeysAtOnce) {
    m_pBar->ShowWindow(eShow_Show, 0);
    // Lists the sub-commands in the order they were sent. Slots 0, 1, 2 and 3 appear as 3, 0, 0
    // and 5, so the list shows which click ran and when.
    auto sub = [&]() {
        std::vector<uint8_t> subs;
        for (const SSentGameMessage& m : Sent().Sent()) subs.push_back(m.byCmdType);
        return subs;
    };
    // Slot 0 at 0 s runs at once; slot 1 0.2 s later waits for 0.5 s.
    EXPECT_EQ(m_pBar->OnCommand(kClick, 0), 1);
    EXPECT_EQ(sub(), (std::vector<uint8_t>{3}));
    m_pBar->TickWindow(nullptr, 0.2);
    // The result 1 says that the click was accepted, not that it ran: nothing new has been sent
    // yet. The ticks of 0.2, 0.2 and 0.1 seconds add up to the half second since slot 0 ran, and
    // the waiting click goes out on the last of them.
    EXPECT_EQ(m_pBar->OnCommand(kClick, 1), 1);
    EXPECT_EQ(sub(), (std::vector<uint8_t>{3}));
    m_pBar->TickWindow(nullptr, 0.2);
    EXPECT_EQ(sub(), (std::vector<uint8_t>{3}));
    m_pBar->TickWindow(nullptr, 0.1);
    EXPECT_EQ(sub(), (std::vector<uint8_t>{3, 0}));
    // A hot key right after runs at once; a burst keeps only its last click.
    EXPECT_TRUE(m_pBar->OnHotKeyCmd(2));
    EXPECT_EQ(sub(), (std::vector<uint8_t>{3, 0, 0}));
    Sent().Clear();
    // No time has passed since the waiting click ran, so both clicks have to wait. There is one
    // pending place: slot 3 replaces slot 0, and after half a second just 65/5 is sent.
    m_pBar->OnCommand(kClick, 0);
    m_pBar->OnCommand(kClick, 3);
    m_pBar->TickWindow(nullptr, 0.5);
    EXPECT_EQ(sub(), (std::vector<uint8_t>{5}));
    // A click on an empty slot, or of another event, queues nothing.
    Sent().Clear();
    EXPECT_EQ(m_pBar->OnCommand(kClick, 8), 0);
    m_pBar->TickWindow(nullptr, 1.0);
    EXPECT_TRUE(Sent().Sent().empty());
    // A deleted slot drops its pending click.
    m_pBar->TickWindow(nullptr, 0.6);
    // Enough time has gone by for slot 0 to run at once, which leaves slot 1 pending. Without the
    // deletion the tick of 0.6 seconds would send its 65/0 as well.
    m_pBar->OnCommand(kClick, 0);
    m_pBar->OnCommand(kClick, 1);
    m_pBar->DeleteMobControlShortcutByIndex(1);
    m_pBar->TickWindow(nullptr, 0.6);
    EXPECT_EQ(sub(), (std::vector<uint8_t>{3}));
}

TEST_F(MobControlTest, TheCoolDownTableHoldsTenAndFreesEntriesWhenTheirTimeIsOver) {
    // Fills the table, giving each id as many seconds as its number. The different lengths allow a
    // single step of time later to end exactly one entry.
    for (int32_t id = 1; id <= 10; ++id) EXPECT_EQ(m_pBar->SetAccelCountDown(id, float(id), 1), 0);
    EXPECT_EQ(m_pBar->SetAccelCountDown(11, 5.0f, 1), -1) << "an eleventh is refused";
    SMobControlCoolDown entry;
    EXPECT_EQ(m_pBar->GetCoolDownData(11, entry), KOrvanMobControlDlg::kTimerFree);
    // A full table refuses new ids but not one it already holds. Id 3 starts over in its own entry
    // with a total of 9 seconds and 0 elapsed, so restarting needs no free place.
    EXPECT_EQ(m_pBar->SetAccelCountDown(3, 9.0f, 1), 0) << "its own id restarts";
    ASSERT_EQ(m_pBar->GetCoolDownData(3, entry), KOrvanMobControlDlg::kTimerRunning);
    EXPECT_EQ(entry, (SMobControlCoolDown{3, 9.0f, 0.0f, 1}));
    // After 1.5 seconds the one-second entry is over and the two-second one still runs. The freed
    // place is what lets id 11 in below, after the refusal above.
    m_pBar->AdvanceCoolDowns(1.5);
    EXPECT_EQ(m_pBar->GetCoolDownData(1, entry), KOrvanMobControlDlg::kTimerFree);
    EXPECT_EQ(m_pBar->GetCoolDownData(2, entry), KOrvanMobControlDlg::kTimerRunning);
    EXPECT_EQ(m_pBar->SetAccelCountDown(11, 5.0f, 1), 0) << "the freed entry takes it";
}

// CheckSkillUse answers with a code: 1 allows the skill, 2 refuses the target, 6 the caster's
// condition, 7 is too far, 8 too near and 14 a failed state rule. Both range bounds are inclusive,
// so 100 and 10 pass while 100.5 and 9.5 do not.
TEST_F(MobControlTest, TheSkillCheckTestsConditionStatesTargetAndRangeBounds) {
    KPlayerBase caster, target;
    caster.m_nCampMask = target.m_nCampMask = 1;  // not hostile to each other
    caster.m_nFightMask = target.m_nFightMask = 1;
    SSkillAttr skill;
    skill.wTargetType = 8;
    skill.wMaxDistance = 100;
    skill.wMinDistance = 10;
    // The last row guards the squared distance: 60000 squared is 3,600,000,000, above the signed
    // 32-bit limit of 2,147,483,647. Wrapped to a negative number it would look nearer than 100
    // squared, and the skill would be allowed.
    const struct {
        const char* what;
        float distance;
        uint8_t targetType;
        uint16_t flags;
        uint8_t ban;
        bool hasTarget;
        int32_t want;
    } cases[] = {
        {"at the maximum", 100.0f, 8, 0, 0, true, 1},
        {"past the maximum", 100.5f, 8, 0, 0, true, 7},
        {"at the minimum", 10.0f, 8, 0, 0, true, 1},
        {"inside the minimum", 9.5f, 8, 0, 0, true, 8},
        {"no target", 50.0f, 8, 0, 0, false, 2},
        {"a player for an NPC skill", 50.0f, 9, 0, 0, true, 2},
        {"an untested type", 500.0f, 99, 0, 0, false, 1},
        {"hostile only, a friend", 50.0f, 8, 4, 0, true, 2},
        {"friendly only, a friend", 50.0f, 8, 2, 0, true, 1},
        {"banned by condition", 50.0f, 8, 0, 0x08, true, 6},
        {"a far range in 64 bits", 60000.0f, 8, 0, 0, true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        skill.wTargetType = c.targetType;
        skill.wTargetFlag = c.flags;
        // The skill's flag stays at 0x08 in all rows, so the caster's ban state alone decides. A
        // ban of 0 shares no bit with it and passes; a ban of 0x08 does and gives 6.
        skill.byUseFlag = 0x08;
        caster.m_byBanState = c.ban;
        // The height of 7 would change two rows if it counted. At 100 the distance would become
        // about 100.2 and be refused, and at 9.5 it would become about 11.8 and pass the minimum.
        target.m_Pos = KVector3{c.distance, 0.0f, 7.0f};  // the height is ignored
        EXPECT_EQ(KOrvanMobControlDlg::CheckSkillUse(skill, c.hasTarget ? &target : nullptr, &caster), c.want);
    }
    // Friendly only on a foe: refused, except for a target-type-0 skill on a
    // player while the caster fights with fight id 0.
    caster.m_nCampMask = 2;
    caster.m_nFightMask = 2;
    skill.wTargetFlag = 0x02;
    skill.byUseFlag = 0;
    target.m_Pos = KVector3{50.0f, 0.0f, 0.0f};
    skill.wTargetType = 8;
    caster.m_bFightMode = 1;
    caster.m_nFightID = 0;
    EXPECT_EQ(KOrvanMobControlDlg::CheckSkillUse(skill, &target, &caster), 2);
    skill.wTargetType = 0;
    EXPECT_EQ(KOrvanMobControlDlg::CheckSkillUse(skill, &target, &caster), 1);
    caster.m_nFightID = 3;
    EXPECT_EQ(KOrvanMobControlDlg::CheckSkillUse(skill, &target, &caster), 2);
    skill.wTargetFlag = 0;
    // Needed states: an empty list A passes whatever the rule; rule 2 with
    // an empty list B fails with 14.
    skill.wTargetType = 99;
    caster.m_byBanState = 0;
    skill.wStateCheckMode = 2;
    EXPECT_EQ(KOrvanMobControlDlg::CheckSkillUse(skill, nullptr, &caster), 1);
    // The rule stays at 2 and list B stays empty; adding a single state to list A turns the answer
    // from 1 into 14.
    skill.vecNeedStateA.PushBack(5);
    EXPECT_EQ(KOrvanMobControlDlg::CheckSkillUse(skill, nullptr, &caster), 14);
}

TEST_F(MobControlTest, ATypeThirteenSkillWantsALivingNPCWithARecordOfKindFourteen) {
    KPlayerBase caster;
    SSkillAttr skill;
    skill.wTargetType = 13;
    skill.wMaxDistance = 100;
    // The records are declared outside the loop because each target is made anew inside it and
    // refers to one of them; they have to live longer than the targets.
    SNPCData fourteen, monster;
    fourteen.m_byKind = 14;
    monster.m_byKind = 12;
    const struct {
        const char* what;
        SNPCData* record;
        int32_t dead;
        int32_t want;
    } cases[] = {
        {"a living NPC of kind 14", &fourteen, 0, 1},
        {"a monster of kind 12", &monster, 0, 2},
        {"an NPC without its record", nullptr, 0, 2},
        {"a dead NPC of kind 14", &fourteen, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KNPCBase target;
        target.SetNPCData(c.record);
        target.m_bDead = c.dead;
        // A distance of 50 with a reach of 100 and no minimum set by the test keeps range out of
        // it, so record, kind and life decide the four answers.
        target.m_Pos = KVector3{50.0f, 0.0f, 0.0f};
        EXPECT_EQ(KOrvanMobControlDlg::CheckSkillUse(skill, &target, &caster), c.want);
    }
}

// The walking tests' map (a wall at columns 98-101) for the path tests.
class MobControlPathTest : public WalkFixture {
protected:
    // The centre of a walkable cell (4 units) of the 512-unit map.
    static KVector3 Cell(int32_t column, int32_t row) {
        return KVector3{float(column * 4 + 2 - 256), float(row * 4 + 2 - 256), 0.0f};
    }
};

// A caster that walks at level 0: the wall's cells let it through.
class LevelZeroCaster : public KPlayerBase {
public:
    uint8_t GetWalkableLevel() override { return 0; }
};

TEST_F(MobControlPathTest, ATypeThirteenSkillsLineIsTheCastersAndItsTargetCellThePlayers) {
    LevelZeroCaster caster;
    caster.m_bDestroyed = 0;
    caster.m_pLevel = m_pLevel;
    caster.m_Pos = Cell(90, 60);
    SNPCData fourteen;
    fourteen.m_byKind = 14;
    KNPCBase target;
    target.SetNPCData(&fourteen);
    SSkillAttr skill;
    skill.wTargetType = 13;
    skill.wMaxDistance = 1000;
    // Across the wall: the main player's walk level would be stopped there,
    // the caster's is not, and the line is the caster's.
    target.m_Pos = Cell(110, 60);
    // Proves first that the wall really does stop this line at walk level 1. Without that, the
    // success below could just mean that nothing stood in the way, instead of showing that the
    // caster's level 0 was used.
    ASSERT_EQ(m_pLevel->m_pTerrain->CheckLineTouchForbidGrid(caster.m_Pos, target.m_Pos, 1, 16), 1);
    skill.bySkillKind = 3;
    EXPECT_EQ(KOrvanMobControlDlg::CheckSkillUse(skill, &target, &caster), 1);
    // A target standing in the wall: its cell is asked with the main
    // player's walk level, which the wall stops.
    target.m_Pos = Cell(99, 60);
    skill.bySkillKind = 26;
    EXPECT_EQ(KOrvanMobControlDlg::CheckSkillUse(skill, &target, &caster), 20);
    // The level belongs to the fixture, so the caster gives up its pointer before its destructor
    // runs at the end of the test.
    caster.m_pLevel = nullptr;
    caster.m_bDestroyed = 1;
}

TEST_F(MobControlTest, ASkillSlotKeepsItsLookWithoutAControlledMob) {
    m_pBar->m_apIcon[7] =
        static_cast<KAcceleratePicture*>(m_pBar->AddClientWindow(u"KAcceleratePicture", 300, 4, 40, 40, 0, 1));
    KAcceleratePicture* icon = m_pBar->m_apIcon[7];
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(Dispatch(kMob, 2, HandOver({70})), 0);
    // The mob gone, a refresh leaves the skill's look as it was; with the
    // mob back (no target: the check refuses), the look is worked out again.
    m_pMain->SetMobControlPawn(nullptr);
    // Use state 0 serves as a marker. If it survives a refresh the look was left alone; if it
    // turns into 3 the check ran and refused. The marker is set again before the page tests for
    // the same reason.
    icon->SetUseState(0);
    m_pBar->RefreshShortcutPic();
    m_pBar->UpdateShortcut(0);
    EXPECT_EQ(icon->m_nUseState, 0);
    m_pMain->SetMobControlPawn(m_pMob);
    SSkillAttr* skill = m_pSkills->GetSkillData(70, 1);
    ASSERT_NE(skill, nullptr);
    // The record is changed in place, so the slot sees the new type at its next refresh. Type 8
    // wants a target and the player has none, which is what makes the check refuse.
    skill->wTargetType = 8;
    m_pBar->UpdateShortcut(0);
    EXPECT_EQ(icon->m_nUseState, 3);
    // Pages: a negative page refreshes too, a page past the sixth nothing.
    icon->SetUseState(0);
    m_pBar->UpdateShortcut(6);
    EXPECT_EQ(icon->m_nUseState, 0);
    m_pBar->UpdateShortcut(-1);
    EXPECT_EQ(icon->m_nUseState, 3);
}

// The pet's check shares the codes 1, 2, 7 and 8 with the bar's check, but has rules of its own:
// type 3 passes with no target and at any distance, and skill kind 4 refuses a player who is
// alive.
TEST_F(MobControlTest, ThePetSkillTargetCheckTakesTypeLifeAndRangeBounds) {
    KPlayerBase caster, target;
    SSkillAttr skill;
    skill.wMaxDistance = 100;
    skill.wMinDistance = 10;
    const struct {
        const char* what;
        uint8_t type, kind;
        float distance;
        bool hasTarget;
        int32_t want;
    } cases[] = {
        {"a player at the reach", 8, 0, 100.0f, true, 1},
        {"a player past the reach", 8, 0, 100.5f, true, 7},
        {"a player at the least distance", 8, 0, 10.0f, true, 1},
        {"a player inside the least distance", 8, 0, 9.9f, true, 8},
        {"no target", 8, 0, 50.0f, false, 2},
        {"an NPC skill on a player", 9, 0, 50.0f, true, 2},
        {"a monster skill on a player", 7, 0, 50.0f, true, 2},
        {"type 3 at any distance", 3, 0, 9000.0f, true, 1},
        {"type 3 without a target", 3, 0, 0.0f, false, 1},
        {"a revive on a living player", 8, 4, 50.0f, true, 2},
        {"an untested type", 42, 0, 9000.0f, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        skill.wTargetType = c.type;
        skill.bySkillKind = c.kind;
        // The distance now lies along y and the height is 3. Counting the height would turn 9.9
        // into about 10.3 and let that row pass the minimum, so the row also proves that height is
        // ignored.
        target.m_Pos = KVector3{0.0f, c.distance, 3.0f};
        EXPECT_EQ(CPetManager::CheckSkillTarget(skill, c.hasTarget ? &target : nullptr, &caster), c.want);
    }
}

TEST_F(MobControlTest, AHandOverShowsTheBarAndFillsTheFreeSlotsWithSkills) {
    // The icon is put in place before the hand-over so that the count, colour and update flags
    // written while slot 7 is filled can be read back from it.
    m_pBar->m_apIcon[7] =
        static_cast<KAcceleratePicture*>(m_pBar->AddClientWindow(u"KAcceleratePicture", 300, 4, 40, 40, 0, 1));
    // Four skills are offered for three free slots. 70, 71 and 72 take slots 7, 8 and 9, and 73 is
    // dropped without the message failing.
    ASSERT_EQ(Dispatch(kMob, 2, HandOver({70, 71, 72, 73})), 0);
    EXPECT_TRUE(m_pBar->IsVisible());
    EXPECT_EQ(m_pMain->GetMobControlPawnID(), kMobId);
    EXPECT_EQ(m_pBar->m_bMoveMode, 0);
    EXPECT_EQ(m_pBar->m_nAtkMode, 2);
    EXPECT_EQ(Types(), (std::vector<uint32_t>{32, 0, 1, 64, 16, 17, 18, 48, 48, 48}));
    EXPECT_EQ(m_pBar->Shortcut(7)->SkillID(), 70);
    EXPECT_EQ(m_pBar->Shortcut(9)->SkillID(), 72);
    // A skill slot with its record shows the record's level as its count,
    // in white, and takes the record's update flags with the three low bits.
    KAcceleratePicture* icon = m_pBar->m_apIcon[7];
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_wShowCount, 1);
    EXPECT_EQ(icon->m_CountColor, (KColor{255, 255, 255, 255}));
    EXPECT_EQ(icon->GetUpdateType(), uint16_t(0x40 | 7));
    // A second hand-over replaces the skills: exactly its three.
    ASSERT_EQ(Dispatch(kMob, 2, HandOver({80})), 0);
    EXPECT_EQ(Types(), (std::vector<uint32_t>{32, 0, 1, 64, 16, 17, 18, 48, 0xFF, 0xFF}));
    EXPECT_EQ(m_pBar->Shortcut(7)->SkillID(), 80);
    // Action 1 hides the bar; action 2 does nothing.
    ASSERT_EQ(Dispatch(kMob, 2, HandOver({}, 2)), 0);
    EXPECT_TRUE(m_pBar->IsVisible());
    ASSERT_EQ(Dispatch(kMob, 2, HandOver({}, 1)), 0);
    EXPECT_FALSE(m_pBar->IsVisible());
    // The server destroying the mob leaves the player none: the destroy
    // order compares its id with the mob-control pawn's, whether or not the
    // actor is still found; another actor's destroy leaves the mob.
    ASSERT_EQ(Dispatch(kMob, 2, HandOver({})), 0);
    CMessageWriter other;
    other.WriteU64(kMobId + 1);
    EXPECT_EQ(Dispatch(8, 0, other), 0);
    EXPECT_EQ(m_pMain->GetMobControlPawnID(), kMobId);
    CMessageWriter gone;
    gone.WriteU64(kMobId);
    // With the binding gone, a lookup of the mob's id finds no actor. The destroy order must then
    // clear the controlled mob by comparing ids, or the player would keep a pointer to a pawn the
    // server has removed.
    Bridge().UnBind(uint32_t(kMobId), uint32_t(kMobId >> 32));
    EXPECT_EQ(Dispatch(8, 0, gone), 0);
    EXPECT_EQ(m_pMain->GetMobControlPawn(), nullptr);
    EXPECT_EQ(m_pMain->GetMobControlPawnID(), 0u);
}

TEST_F(MobControlTest, TheServersAnswersFollowTheirResultTables) {
    auto typeResult = [&](uint8_t sub, uint8_t type, uint8_t result) {
        return Dispatch(kMob, sub, SMobControlTypeResult{kMainId, type, result});
    };
    // In these rows result 2 is the one that applies a change. The values are then renumbered:
    // move types 1 and 0 become modes 0 and 1, and attack types 3 and 2 become 2 and 1.
    const struct {
        uint8_t sub, type, result;
        int32_t move, atk;
    } cases[] = {
        {0, 1, 2, 0, 0},  // applied
        {0, 5, 2, 0, 0},  // an unknown type changes nothing
        {0, 0, 0, 0, 0},  // refused
        {0, 0, 2, 1, 0},
        {1, 3, 2, 1, 2},
        {1, 1, 2, 1, 2},  // attack type 1 is none of the bar's
        {1, 2, 1, 1, 2},
        {1, 2, 2, 1, 1},
    };
    // The rows share one bar and build on each other, so their order matters. A refused or unknown
    // row expects the state left by the row before it; moving one changes what the next must find.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sub) << " type " << int(c.type) << " result " << int(c.result));
        EXPECT_EQ(typeResult(c.sub, c.type, c.result), 0);
        EXPECT_EQ(m_pBar->m_bMoveMode, c.move);
        EXPECT_EQ(m_pBar->m_nAtkMode, c.atk);
    }
    // 65/4 result 4 starts the skill's cool-down on the shown bar only.
    m_pBar->ShowWindow(eShow_Hide, 0);
    // The answer names the skill, not the cool-down group. The bar finds group 12 and its 4.5
    // seconds in the record of skill 70, which is why the checks below ask for id 12.
    const SMobControlSkillResult started{kMainId, 4, 70, 1, 0};
    ASSERT_EQ(Dispatch(kMob, 4, started), 0);
    SMobControlCoolDown entry;
    EXPECT_EQ(m_pBar->GetCoolDownData(12, entry), KOrvanMobControlDlg::kTimerFree);
    m_pBar->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(Dispatch(kMob, 4, started), 0);
    ASSERT_EQ(m_pBar->GetCoolDownData(12, entry), KOrvanMobControlDlg::kTimerRunning);
    EXPECT_FLOAT_EQ(entry.fTotal, 4.5f);
    // ... and the skill command then refuses with 10, sending nothing.
    Sent().Clear();
    KLogCapture log;
    // The running entry for group 12 stops the command on the client, so the server is never
    // asked. The caller sees just -1; the reason, code 10, is found in the log.
    EXPECT_EQ(m_pMain->C2SMobControlUseSkill(70, 1, 0, 0.0f, 0.0f, 0), -1);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::ResponseSkillError skill 70 level 1 code 10")) << log.Dump();
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(MobControlTest, TheSkillCommandCastsWithThePetOnDuty) {
    // The caster is the commanded pet's pawn: the pawn that 82/36 put on
    // duty (m_qwOnDutyPetActorID), only when it is a pet in view.
    constexpr uint64_t kPawnId = 0x99;
    // A plain player pawn is bound under the very id that is on duty. The lookup succeeds and the
    // cast is still refused, so the pawn's class is checked as well as its id.
    KPlayerBase other;  // not a pet: no caster
    other.m_bDestroyed = 0;
    other.m_nObjectID = int64_t(kPawnId);
    Bridge().BindKActor(uint32_t(kPawnId), 0, &other);
    m_pMain->PetState().m_qwOnDutyPetActorID = kPawnId;
    EXPECT_EQ(m_pMain->C2SMobControlUseSkill(70, 1, 0, 0.0f, 0.0f, -1), -1);
    EXPECT_TRUE(Sent().Sent().empty());
    // The same id is bound to a real pet next, so the first pawn leaves the bridge before that,
    // and before it goes out of scope.
    Bridge().UnBind(uint32_t(kPawnId), 0);
    other.m_bDestroyed = 1;

    KPet pet;
    pet.m_bDestroyed = 0;
    pet.m_nObjectID = int64_t(kPawnId);
    Bridge().BindKActor(uint32_t(kPawnId), 0, &pet);
    // A skill of a target type the bar's check lets through without a target.
    ValueScope<uint8_t> anyTarget(m_pSkills->GetSkillData(70, 1)->wTargetType, uint8_t(2));
    const struct {
        const char* what;
        uint64_t onDuty;
        bool sent;
    } cases[] = {
        {"no pet on duty: a pet in view casts nothing", 0, false},
        {"another pawn on duty", 0x98, false},
        {"the pet on duty casts", kPawnId, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pMain->PetState().m_qwOnDutyPetActorID = c.onDuty;
        Sent().Clear();
        // The target id has eight different bytes, so a swapped or cut field would show. In the
        // payload the closing -1 becomes 0xFF, the id runs from 0x88 down to 0x11, and 1.0 and 2.0
        // end in 0x80 0x3F and 0x00 0x40, all low byte first.
        m_pMain->C2SMobControlUseSkill(70, 1, 0x1122334455667788ull, 1.0f, 2.0f, -1);
        if (c.sent)
            EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                         {3, kMob, 4, {1, 0xFF, 70, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,
                                                       0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}}}));
        else
            EXPECT_TRUE(Sent().Sent().empty());
    }
    m_pMain->PetState().m_qwOnDutyPetActorID = 0;
    Bridge().UnBind(uint32_t(kPawnId), 0);
    pet.m_bDestroyed = 1;
}

TEST_F(MobControlTest, ShortAnswersAreDroppedWithALineAndNothingApplied) {
    // The bar has to be visible, because a 65/4 answer starts no cool-down on a hidden one.
    // Otherwise the cool-down check at the end would pass even if the short 65/4 were applied.
    m_pBar->ShowWindow(eShow_Show, 0);
    // Puts the main player's id, low byte first, in front of the given tail. The messages are thus
    // addressed correctly and fail by their length alone.
    auto bytes = [](std::vector<uint8_t> tail) {
        std::vector<uint8_t> out;
        for (int k = 0; k < 8; ++k) out.push_back(uint8_t(kMainId >> (8 * k)));
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    // 65/2 whose count runs past the payload: two ids of five.
    std::vector<uint8_t> handOver(28, 0);
    handOver[10] = 5;
    handOver.insert(handOver.end(), {70, 0, 71, 0});
    for (int k = 0; k < 8; ++k) handOver[size_t(k)] = uint8_t(kMobId >> (8 * k));
    const struct {
        uint8_t sub;
        std::vector<uint8_t> payload;
        const char16_t* line;
    } cases[] = {
        {0, bytes({1}), u"GameClientBridge::ProcessMobControlCommand byCmdType=0 payload of 9 bytes, 10 needed"},
        {1, bytes({}), u"GameClientBridge::ProcessMobControlCommand byCmdType=1 payload of 8 bytes, 10 needed"},
        {2, bytes({0, 0, 0, 0}), u"GameClientBridge::ProcessMobControlCommand byCmdType=2 payload of 12 bytes, 36 needed"},
        {2, bytes(handOver), u"GameClientBridge::ProcessMobControlCommand byCmdType=2"},
        {3, bytes({}), u"GameClientBridge::ProcessMobControlCommand byCmdType=3 payload of 8 bytes, 9 needed"},
        {4, bytes({4, 0, 0, 0, 70, 0, 1}), u"GameClientBridge::ProcessMobControlCommand byCmdType=4 payload of 15 bytes, 16 needed"},
        {5, bytes({}), u"GameClientBridge::ProcessMobControlCommand byCmdType=5 payload of 8 bytes, 9 needed"},
        {8, bytes({1}), u"GameClientBridge::ProcessMobControlCommand byCmdType=8 payload of 9 bytes, 17 needed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.sub));
        KLogCapture log;
        CMessageWriter w;
        // The payload is written byte by byte and not through the message structs, since those
        // would produce complete messages.
        for (uint8_t b : c.payload) w.WriteU8(b);
        EXPECT_EQ(Dispatch(kMob, c.sub, w), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        // The state is never reset between rows, so a part applied by any short answer would show
        // in that row and in the ones after it. The mob's id must stay 0 even though one of the
        // hand-over rows contains it in full.
        EXPECT_EQ(Types(), (std::vector<uint32_t>{32, 0, 1, 64, 16, 17, 18, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(m_pBar->m_bMoveMode, 1);
        EXPECT_EQ(m_pMain->GetMobControlPawnID(), 0u);
        SMobControlCoolDown entry;
        EXPECT_EQ(m_pBar->GetCoolDownData(12, entry), KOrvanMobControlDlg::kTimerFree);
    }
}

TEST_F(MobControlTest, ThePetFormsKeepTheirMapKindRulesAndCarryThePetsId) {
    // The bytes of this id are 1 to 8 in sending order, so a payload shows at a glance whether the
    // id is whole and low byte first.
    constexpr uint64_t kPetId = 0x0807060504030201ull;
    // Builds the twelve-byte payload shared by 65/9 and 65/10: the type, three zero bytes, then
    // the pet's id in eight bytes.
    auto head = [](uint8_t type, uint64_t pet) {
        std::vector<uint8_t> b{type, 0, 0, 0};
        for (int k = 0; k < 8; ++k) b.push_back(uint8_t(pet >> (8 * k)));
        return b;
    };
    SMapData map;
    // The map record lives on this test's stack while the player lives until TearDown. The pointer
    // is therefore taken back once the map rules have been tested.
    m_pMain->m_pNowMapData = &map;
    m_pMain->PetState().m_qwSummonPetID = kPetId;
    // The two forms have different rules. Staying is refused on kind 12 in regions 0 and 2 but
    // sent in region 3. Attack type 0 is refused in region 2 on kind 11 and sent there on kind 13;
    // type 2 goes out in the same region.
    const struct {
        const char* what;
        int32_t region, mapKind;
        bool move;  // 65/9 (else 65/10)
        uint8_t type;
        bool sent;
    } cases[] = {
        {"follow anywhere", 0, 1, true, 0, true},
        {"stay on kind 11", 0, 11, true, 1, true},
        {"stay on kind 13", 2, 13, true, 1, true},
        {"stay on kind 12 in region 0", 0, 12, true, 1, false},
        {"stay on kind 12 in region 2", 2, 12, true, 1, false},
        {"stay on kind 12 in region 3", 3, 12, true, 1, true},
        {"move type 2 anywhere", 1, 1, true, 2, true},
        {"attack type 0 in region 0", 0, 1, false, 0, true},
        {"attack type 0 on kind 11 in region 2", 2, 11, false, 0, false},
        {"attack type 0 on kind 13 in region 2", 2, 13, false, 0, true},
        {"attack type 2 in region 2", 2, 1, false, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Region().Set(c.region);
        map.m_eInstanceType = c.mapKind;
        Sent().Clear();
        const int result = c.move ? m_pMain->C2SMobControlSetMoveType(KPlayerBase::EPetMoveType(c.type))
                                  : m_pMain->C2SMobControlSetAtkType(KPlayerBase::EPetFightType(c.type));
        if (c.sent) {
            EXPECT_EQ(Sent().Sent(),
                      (std::vector<SSentGameMessage>{{3, kMob, uint8_t(c.move ? 9 : 10), head(c.type, kPetId)}}));
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(Sent().Sent().empty());
        }
    }
    // Without a commanded pet the id field is 0; the attack order is 65/11.
    Region().Set(0);
    m_pMain->PetState().m_qwSummonPetID = 0;
    Sent().Clear();
    m_pMain->C2SMobControlSetAtkType(KPlayerBase::EPetFightType(3));
    m_pMain->C2SMobControlAtkTarget(KPlayerBase::EPetAttackOrder{});
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{{3, kMob, 10, head(3, 0)}, {3, kMob, 11, {1, 0, 0, 0}}}));
    m_pMain->m_pNowMapData = nullptr;

    // 65/12 needs the skill, the pet-bot window and the commanded pet's
    // record: the record of the pet on duty in the player's list.
    SPetAttrInfo record;
    record.qwPetID = kPetId;
    m_pMain->PetState().m_PetList.vecPet.push_back(record);
    m_pMain->PetState().m_qwSummonPetID = kPetId;
    Sent().Clear();
    // Each of the three refusals lacks exactly one condition: first the window, then the skill
    // record, then the pet's record. What was missing is supplied before the next call, so no
    // refusal can hide behind another.
    EXPECT_EQ(m_pMain->C2SMobControlPetUseSkill(70, 1, 0x55, 0x66, 1.0f, 2.0f, -1), -1) << "no pet-bot window";
    auto* window = static_cast<KOrvanPetBotDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg", 0, 0, 200, 100, 2, 0, 1));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_pMain->C2SMobControlPetUseSkill(71, 1, 0x55, 0x66, 1.0f, 2.0f, -1), -1) << "no skill record";
    m_pMain->PetState().m_qwSummonPetID = 0x99;
    EXPECT_EQ(m_pMain->C2SMobControlPetUseSkill(70, 1, 0x55, 0x66, 1.0f, 2.0f, -1), -1) << "no pet record";
    EXPECT_TRUE(Sent().Sent().empty());
    m_pMain->PetState().m_qwSummonPetID = kPetId;
    // The two ids are sent as full eight-byte fields although 0x55 and 0x66 need one byte each.
    // With four bytes in front and two floats behind, the payload comes to 28 bytes.
    m_pMain->C2SMobControlPetUseSkill(70, 1, 0x55, 0x66, 1.0f, 2.0f, -1);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {3, kMob, 12, {1, 0xFF, 70, 0, 0x55, 0, 0, 0, 0, 0, 0, 0, 0x66, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}}}));

    // 65/8: a pet in view fills the window with its number; the commanded
    // pet stays the one on duty. Another actor or a hide leaves the number.
    m_pMain->PetState().m_PetList.Clear();
    m_pMain->PetState().m_qwSummonPetID = 0;
    KPet pet;
    pet.m_bDestroyed = 0;
    pet.m_nObjectID = int64_t(kPetId);
    // The window keeps the low 16 bits of this number: 0x12345 becomes 0x2345. A value above
    // 0xFFFF is used so that the cut is visible.
    pet.m_nNPCID = 0x12345;
    Bridge().BindKActor(uint32_t(kPetId), uint32_t(kPetId >> 32), &pet);
    window->ShowWindow(eShow_Hide, 0);
    ASSERT_EQ(Dispatch(kMob, 8, SMobControlPetUIInfo{kMainId, kMobId, 0}), 0);
    EXPECT_EQ(window->m_bFilled, 0) << "the mob is no pet";
    EXPECT_FALSE(window->IsVisible());
    ASSERT_EQ(Dispatch(kMob, 8, SMobControlPetUIInfo{kMainId, kPetId, 0}), 0);
    EXPECT_EQ(window->m_wPetNumber, 0x2345);
    EXPECT_EQ(window->m_bFilled, 1);
    EXPECT_EQ(m_pMain->PetState().m_qwSummonPetID, 0u);
    EXPECT_EQ(m_pMain->PetState().m_qwOnDutyPetActorID, 0u);
    EXPECT_TRUE(window->IsVisible());
    ASSERT_EQ(Dispatch(kMob, 8, SMobControlPetUIInfo{kMainId, kPetId, 1}), 0);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(window->m_wPetNumber, 0x2345);
    // The pet is a local object, so it leaves the bridge before the function ends and frees it.
    Bridge().UnBind(uint32_t(kPetId), uint32_t(kPetId >> 32));
    pet.m_bDestroyed = 1;
}

TEST_F(MobControlTest, TheSlotIconsSweepTheirCoolDownsFromTheBarsTable) {
    // The bar installs its static function as the icons' timer source. Icons can then ask for a
    // cool-down without holding a pointer to the bar.
    ASSERT_EQ(KAcceleratePicture::s_pfnMobControlTimer, &KOrvanMobControlDlg::IconTimer);
    SAccelCountDown out;
    EXPECT_EQ(KOrvanMobControlDlg::IconTimer(12, out), KOrvanMobControlDlg::kTimerFree);
    ASSERT_EQ(m_pBar->SetAccelCountDown(12, 4.5f, 1), 0);
    m_pBar->AdvanceCoolDowns(1.0);
    EXPECT_EQ(KOrvanMobControlDlg::IconTimer(12, out), KOrvanMobControlDlg::kTimerRunning);
    // The icon receives the entry with its total and elapsed time, here 1.0 of 4.5 seconds, which
    // is what it needs to begin a sweep partway through.
    EXPECT_EQ(out, (SAccelCountDown{12, 4.5f, 1.0f, 1}));
    EXPECT_EQ(KOrvanMobControlDlg::IconTimer(13, out), KOrvanMobControlDlg::kTimerFree);
    // A skill icon of the bar (skill 70 cools down in group 12) starts its
    // sweep from the table; a command icon asks a group that never runs.
    auto* skillIcon =
        static_cast<KAcceleratePicture*>(m_pBar->AddClientWindow(u"KAcceleratePicture", 0, 0, 40, 40, 0, 1));
    ASSERT_NE(skillIcon, nullptr);
    skillIcon->m_nDialogKind = KOrvanMobControlDlg::kKind;  // the bar's: its owner is the main player
    skillIcon->SetInitData(MobControlShortcut::kSkillKind, 70, 0, 1, KBasicString(u"J001.048"));
    // These ticks carry no time, so the cooling state must come from the entry already running in
    // the bar's table and not from anything the icon has counted itself.
    skillIcon->TickWindow(nullptr, 0.0);
    skillIcon->TickWindow(nullptr, 0.0);
    EXPECT_EQ(skillIcon->m_byCoolDownState, KAcceleratePicture::eCD_Cooling);
    // The bar's end takes its source away again.
    m_pBar->Destroy();
    EXPECT_EQ(KAcceleratePicture::s_pfnMobControlTimer, nullptr);
}

TEST_F(MobControlTest, ADropOutsideHidesAnEmptiedSlotAndTheBackgroundMovesTheBar) {
    auto* icon = static_cast<KAcceleratePicture*>(m_pBar->AddClientWindow(u"KAcceleratePicture", 300, 4, 40, 40, 0, 1));
    ASSERT_NE(icon, nullptr);
    m_pBar->m_apIcon[8] = icon;
    // Three conditions must hold together before an icon is hidden: a drag slot is known, no
    // window took the drop (result 0), and the point lies outside the bar. Each of the other rows
    // breaks one of them.
    const struct {
        const char* what;
        int32_t dragSlot, result;
        KPoint point;
        bool hidden;
    } cases[] = {
        {"an empty slot dropped outside", 8, 0, {600, 600}, true},
        {"taken by another window", 8, 1, {600, 600}, false},
        {"dropped on the bar itself", 8, 0, {10, 10}, false},
        {"no drag slot", -1, 0, {600, 600}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier row may have hidden the icon, so it is shown again before each case.
        icon->ShowWindow(eShow_Show, 0);
        m_pBar->m_nDragSlot = c.dragSlot;
        SDragData drag;
        m_pBar->OnDropped(&drag, c.point, c.result, 0);
        EXPECT_EQ(icon->IsHidden(), c.hidden);
    }
    // A filled slot keeps its icon.
    m_pBar->m_apIcon[8] = nullptr;
    m_pBar->m_apIcon[7] = icon;
    icon->ShowWindow(eShow_Show, 0);
    // The slot now holds skill 70 and the drop is the same as in the hiding row. The filled slot
    // is the one difference, so it alone keeps the icon visible.
    ASSERT_EQ(Dispatch(kMob, 2, HandOver({70})), 0);
    m_pBar->m_nDragSlot = 7;
    SDragData drag;
    m_pBar->OnDropped(&drag, KPoint{600, 600}, 0, 0);
    EXPECT_FALSE(icon->IsHidden());

    // Moving: a press on an icon does not move the bar, one on the
    // background does; the bottom stays above the "BorderBottom" limit.
    m_pBar->m_pBackground = static_cast<KPictureBase*>(m_pBar->AddClientWindow(u"KPictureBase", 0, 0, 466, 48, 0, 1));
    ASSERT_NE(m_pBar->m_pBackground, nullptr);
    m_pBar->m_wBorderBottom = 100;
    const KPoint origin{0, 0};
    m_pBar->OnLButtonDown(origin, KPoint{310, 10});
    EXPECT_EQ(m_pBar->m_bMoving, 0) << "pressed on an icon";
    m_pBar->OnLButtonUp(origin, KPoint{310, 10});
    m_pBar->OnLButtonDown(origin, KPoint{100, 20});
    ASSERT_EQ(m_pBar->m_bMoving, 1);
    const int32_t y0 = m_pBar->m_nY;
    m_pBar->OnMouseMove(origin, KPoint{105, 60}, 5, 40);
    EXPECT_EQ(m_pBar->m_nY, y0 + 40);
    // The last two arguments are the step since the previous move. A step of 700 would take the
    // bar far below the limit, and the further 10 checks that pulling on at the edge gains
    // nothing. For a height of 48 the limit is 768 - 100 - 48 = 620.
    m_pBar->OnMouseMove(origin, KPoint{105, 760}, 0, 700);
    m_pBar->OnMouseMove(origin, KPoint{105, 770}, 0, 10);
    EXPECT_EQ(m_pBar->m_nY, 768 - 100 - m_pBar->m_nHeight) << "kept above the bottom border";
    m_pBar->OnLButtonUp(origin, KPoint{105, 770});
    EXPECT_EQ(m_pBar->m_bMoving, 0);
}

TEST_F(MobControlTest, TheBarDrawsThroughItsOwnCacheOnlyWithAMainPlayerAndAlpha) {
    EngineTestRenderer renderer;
    m_pBar->SetRelativePos(200, 700);
    m_pBar->ShowWindow(eShow_Show, 0);
    // Setting the level is not enough: the flag on the last line asks for the effective alpha to
    // be worked out again at the next frame.
    auto setAlpha = [&](uint8_t alpha) {
        m_pBar->m_byAlphaMode = 2;  // the bar's own level
        m_pBar->m_byAlphaLevel = alpha;
        m_pBar->m_bNeedCalculateAlpha = 1;
    };
    // Filling the cache and drawing it are counted apart. Without a main player, or hidden,
    // neither happens and a valid cache stays valid. Zero alpha prevents the filling but not the
    // drawing of a cache that is already filled.
    const struct {
        const char* what;
        bool main, shown;
        uint8_t alpha;
        bool cacheBuilt;       // a first frame with everything on filled the cache
        size_t cacheFills;     // render targets set (the cache filled)
        size_t cacheDraws;     // the cache texture drawn at the bar's place
        int32_t validAfter;
    } cases[] = {
        {"no main player", false, true, 255, false, 0, 0, 0},
        {"no main player, a filled cache", false, true, 255, true, 0, 0, 1},
        {"hidden", true, false, 255, false, 0, 0, 0},
        {"hidden, a filled cache", true, false, 255, true, 0, 0, 1},
        {"zero alpha: nothing drawn, the cache left to fill", true, true, 0, false, 0, 0, 0},
        {"zero alpha, a filled cache: the cache drawn", true, true, 0, true, 0, 1, 1},
        {"an invalid cache is filled, then drawn", true, true, 255, false, 1, 1, 1},
        {"a filled cache is drawn as it is", true, true, 255, true, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pBar->OnDirtyNotify();
        ASSERT_EQ(m_pBar->m_bCacheValid, 0);
        m_pBar->ShowWindow(eShow_Show, 0);
        setAlpha(255);
        if (c.cacheBuilt) {
            // This frame is drawn with the main player, a shown bar and full alpha, the conditions
            // under which the cache is filled. The condition under test is applied afterwards.
            m_pBar->RenderWindow(KPoint{0, 0}, 0);
            ASSERT_EQ(m_pBar->m_bCacheValid, 1);
        }
        setAlpha(c.alpha);
        if (!c.shown) m_pBar->ShowWindow(eShow_Hide, 0);
        m_pBar->m_bCacheValid = c.cacheBuilt ? 1 : 0;  // hiding may have marked it
        // Drops the calls of the preparing frame, so the counts below belong to the one measured
        // frame.
        renderer.ClearCalls();
        {
            // The inner block gives the main player back before the next row, whose preparing
            // frame could not fill the cache without one.
            ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, c.main ? m_pMain : nullptr);
            m_pBar->RenderWindow(KPoint{0, 0}, 0);
        }
        EXPECT_EQ(renderer.Count("SetRenderTarget"), c.cacheFills);
        const auto draws = renderer.Calls("DrawTileTexture");
        // A failed assertion ends the test here, so the arguments below are read just when the
        // expected number of draws is present.
        ASSERT_EQ(draws.size(), c.cacheDraws);
        if (!draws.empty()) {
            EXPECT_EQ(draws[0].args[2], 200.0);
            EXPECT_EQ(draws[0].args[3], 700.0);
            EXPECT_EQ(draws[0].args[4], double(m_pBar->m_nWidth));
            EXPECT_EQ(draws[0].args[5], double(m_pBar->m_nHeight));
            EXPECT_EQ(uint32_t(draws[0].args[9]), 0xFFFFFFFFu);
        }
        // The rows without a fill or a draw demand complete silence: no renderer call of any sort,
        // not merely none of the two counted ones.
        if (c.cacheDraws == 0 && c.cacheFills == 0) EXPECT_TRUE(renderer.m_vecCalls.empty());
        EXPECT_EQ(m_pBar->m_bCacheValid, c.validAfter);
    }
    EXPECT_EQ(m_pBar->IsShortcutItemPageDataLoaded(0), 1);
    EXPECT_EQ(m_pBar->IsShortcutItemPageDataLoaded(1), 1);
}

TEST_F(MobControlTest, ADirtyNoticeInvalidatesOnlyTheBarsOwnCache) {
    KTestDialog* outer = UI().Dialog(0x0201, 0, 0, 600, 100, 2);
    ASSERT_NE(outer, nullptr);
    auto* plain = static_cast<KDialogBase*>(outer->AddClientWindow(u"KTestDialog", 0, 0, 50, 50, 0, 1));
    ASSERT_NE(plain, nullptr);
    // Just the bar's parent pointer is exchanged, so a notice sent upwards would reach the outer
    // dialog. The scope restores the pointer before the windows are taken down.
    ValueScope<KWindowBase*> parent(m_pBar->m_pParent, outer);
    const struct {
        const char* what;
        KDialogBase* notified;
        int32_t outerValidAfter, ownValidAfter;
    } cases[] = {
        {"the bar keeps the notice to itself", m_pBar, 1, 0},
        {"a plain dialog inside passes it up", plain, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both caches start out valid, so a 0 afterwards names the dialog whose cache the notice
        // reached. The bar clears its own and stops the notice; the plain dialog keeps its flag
        // and the outer one loses it.
        outer->m_bCacheValid = 1;
        c.notified->m_bCacheValid = 1;
        EXPECT_EQ(c.notified->OnDirtyNotify(), 1);
        EXPECT_EQ(outer->m_bCacheValid, c.outerValidAfter);
        EXPECT_EQ(c.notified->m_bCacheValid, c.ownValidAfter);
    }
    // The bar's own refreshes (a hand-over's slots) mark its cache only.
    outer->m_bCacheValid = 1;
    m_pBar->m_bCacheValid = 1;
    // The same rule is checked through real use: filling slot 7 changes the bar's picture, and the
    // outer dialog must not have to redraw because of it.
    ASSERT_EQ(Dispatch(kMob, 2, HandOver({70})), 0);
    EXPECT_EQ(m_pBar->m_bCacheValid, 0);
    EXPECT_EQ(outer->m_bCacheValid, 1);
}

}  // namespace
