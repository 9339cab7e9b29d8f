// The merge window (769) as a player meets it: its children in both layout
// forms, the scroll list a sword enables, materials and cost, the client's
// chance, the put-in orders and their messages, busy refusals, agree with
// its bar and the byte-exact 48/0, the answer's reset (origin 0, 1, 2), and
// the answer handler for the main player and others.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "ItemOperationTestSupport.h"
#include "ItemWorld.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "RecordingRenderInterface.h"
#include "TestPaths.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "ui/KCheckBox.h"
#include "items/ItemMergeManager.h"
#include "crafting/ItemMergeMessages.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanItemMergeDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"

namespace {

// One automatic placement box. The stone box test reads its picture and its check box as
// m_pItemPic and m_pCheckBox. The copies in a layout are identical, position included, so only
// their order tells one box from another.
std::string MergeBox() {
    return R"(<Child Kind="KOrvanAutoPutItem" X="0" Y="300" Width="200" Height="60">)"
           R"(<Child Kind="KWindowBase" X="0" Y="0" Width="40" Height="12"/>)"
           R"(<Child Kind="KWindowBase" X="100" Y="20" Width="36" Height="36"/>)"
           R"(<Child Kind="KItemPicture" X="4" Y="20" Width="32" Height="32"/>)"
           R"(<Child Kind="KCheckBox" X="40" Y="30" Width="16" Height="16"/>)"
           R"(<Child Kind="KWindowBase" X="4" Y="20" Width="32" Height="32"/>)"
           R"(</Child>)";
}

// The children in the window's order; boxes: the BASETABLEREGION 4 form.
std::string MergeLayout(bool boxes, const char* timeMax = R"( TimeMax="3")") {
    // The window binds its children by position, so the order of these appends is the contract:
    // inserting or removing one child shifts the ones after it.
    std::string t = R"(<Layout><Dialog Class="KOrvanItemMergeDlg" X="100" Y="40" Width="420" Height="480">)";
    for (int k = 0; k < 3; ++k) t += R"(<Child Kind="KButton" X="300" Y="10" Width="40" Height="20"/>)";
    t += R"(<Child Kind="KButton" X="10" Y="440" Width="40" Height="24"/>)";
    t += R"(<Child Kind="KOKButton" X="60" Y="440" Width="85" Height="24"/>)";
    t += R"(<Child Kind="KCancelButton" X="390" Y="6" Width="20" Height="20"/>)";
    for (int k = 0; k < 10; ++k)
        t += R"(<Child Kind="KTextButton" X="220" Y=")" + std::to_string(60 + 22 * k) + R"(" Width="160" Height="20"/>)";
    t += R"(<Child Kind="KScrollBar" X="384" Y="60" Width="16" Height="220"/>)";
    // The pictures stand at X 20, 60, 100, 140 and 180 with Y 320. The slot frame test expects a
    // stamp two pixels up and left of each, from (18, 318) to (178, 318), so moving them means
    // changing that test too.
    for (int k = 0; k < 5; ++k)
        t += R"(<Child Kind="KItemPicture" X=")" + std::to_string(20 + 40 * k) + R"(" Y="320" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KItemPicture" X="90" Y="80" Width="32" Height="32"/>)";   // equipment
    t += R"(<Child Kind="KItemPicture" X="30" Y="180" Width="32" Height="32"/>)";  // lucky
    t += R"(<Child Kind="KWindowBase" X="30" Y="180" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KItemPicture" X="90" Y="180" Width="32" Height="32"/>)";  // anti-destroy
    t += R"(<Child Kind="KWindowBase" X="90" Y="180" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KItemPicture" X="150" Y="180" Width="32" Height="32"/>)";  // assurance
    t += R"(<Child Kind="KWindowBase" X="150" Y="180" Width="32" Height="32"/>)";
    // The attribute goes in as it stands, leading space included, so an empty string leaves
    // "TimeMax" out and the bar falls back to its own default.
    t += std::string(R"(<Child Kind="KTimeBar" X="40" Y="430" Width="220" Height="8")") + timeMax + "/>";
    // The slot frame. TheSlotFrameIsStampedUnderEverySlot searches the layout for exactly this
    // text and swaps it for one with a picture, so both places must keep the same wording.
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="36" Height="36"/>)";
    for (int k = 0; k < 4; ++k) t += R"(<Child Kind="KWindowBase" X="200" Y="455" Width="14" Height="14"/>)";
    if (boxes)
        for (int k = 0; k < 3; ++k) t += MergeBox();
    // The labels come last. 35 children stand before them in the plain form and 38 with the three
    // boxes, so the last label has index 42 or 45, and that is the child m_pTitleLabel is checked
    // against.
    for (int k = 0; k < 8; ++k) t += R"(<Child Kind="KWindowBase" X="20" Y="300" Width="60" Height="16"/>)";
    return t + "</Dialog></Layout>";
}

// The text ids handed to the base fixture; the tests name expected chat lines by these ids through
// S(). 51817 is listed here as well, and MergeTexts gives it the wording the chance checks look
// for.
std::vector<int> MergeTextIds() {
    std::vector<int> ids = {18956, 50045, 19380, 2100,  15863, 15902, 15903, 15906, 15908, 15909, 15910, 15911,
                            15912, 15913, 15914, 15916, 15923, 15924, 20223, 20226, 20227};
    for (int id = 51801; id <= 51817; ++id) ids.push_back(id);
    return ids;
}

// Thirteen scroll names for ten visible buttons, so the list has something to show after it is
// scrolled: with the first line at 1, the last button stands for scroll 10, whose text is 15810.
std::vector<std::pair<int, std::string>> MergeTexts() {
    std::vector<std::pair<int, std::string>> texts;
    for (int k = 0; k < 13; ++k) texts.emplace_back(15800 + k, "Scroll " + std::to_string(k));
    texts.emplace_back(51817, "Chance ");
    return texts;
}

// The world shared by the window tests: item definitions, two merge rows, a filled backpack and
// money. The window itself is not made here, because its layout form and the switches differ
// between tests; each test sets its switches and then calls Load. The slot numbers given to Put
// below are the ones the tests pass to Drop, so renumbering a slot means changing the tests that
// use it.
class ItemMergeWindowTest : public ItemOperationFixture {
protected:
    // kSword is written directly into the expected uint8_t payloads. That compiles only because it
    // is a constant that fits in a byte; an id above 255 would have to be split into bytes there,
    // as the stones' ids are.
    enum : uint32_t {
        kSword = 10, kPlainSword = 11, kBoots = 12, kLucky = 500, kLuckyForPunch = 501, kAntiDestroy = 506,
        kWeakAntiDestroy = 507, kAntiForPunch = 508, kAssurance = 518, kDust = 2001, kShard = 2002, kPotion = 3000
    };
    ItemMergeWindowTest() : ItemOperationFixture("mergewindow", MergeTextIds(), MergeTexts()) {
        Switches().Set(FO_ENABLEMERGEEQUIPTYPE_WEAPON, 1);
        Switches().Set(FO_MAXMERGELEV, 12);
        Switches().Set(FO_ENABLEITEMMERGESHOWCLIENTPROB, 1);
        m_pMerges = Singletons().Fresh<CItemMergeManager>();
        Item(kSword, 0);
        Item(kPlainSword, 0);
        Item(kBoots, 112);  // armour kinds stay off: not mergeable here
        // The parameters decide what a stone does. The first 50 of kLucky adds 5 points to the
        // chance. A 1 in the second place marks the stones that are refused with 15912 and 15913.
        // The third value of an anti-destroy stone is the highest level it covers: 12 accepts the
        // sword going to level 5, 2 refuses it with 15910.
        Item(kLucky, 500, {50, 0});
        Item(kLuckyForPunch, 500, {50, 1});
        Item(kAntiDestroy, 506, {0, 0, 12});
        Item(kWeakAntiDestroy, 506, {0, 0, 2});
        Item(kAntiForPunch, 506, {0, 1, 12});
        Item(kAssurance, 518, {5});
        Item(kDust, 300);
        Item(kShard, 300);
        Item(kPotion, 200);
        // Merge type 0 on weapons (scroll 0), levels 1 and 5.
        m_pMerges->AddMergeData(Row(1, 500, {{kDust, 1}}));
        // The row the sword reaches with scroll 0, from merge id 4 to 5. It needs three dust and
        // one shard. The plain sword, at merge id 0, would lead to row 1 instead.
        m_pMerges->AddMergeData(Row(5, 1234, {{kDust, 3}, {kShard, 1}}));
        Put(0, kSword, 1, 4);  // merged to level 4 of type 0
        Put(1, kPlainSword);
        Put(2, kLucky, 2);
        Put(3, kAntiDestroy, 1);
        Put(4, kWeakAntiDestroy, 1);
        // One dust against the three that row 5 needs, so agree stays off by default. Tests that
        // want to agree put three into slot 5 first.
        Put(5, kDust, 1);
        Put(6, kShard, 2);
        Put(7, kAssurance, 1);
        Put(8, kLuckyForPunch, 1);
        Put(9, kAntiForPunch, 1);
        Put(10, kBoots);
        // Enough for both rows, 500 and 1234, so it is the missing dust and not the money that
        // holds agree back.
        m_Main.m_nGold = 5000;
    }
    // Builds a merge row for equipment type 0 and merge type 0. The order of the materials is the
    // order of the icons, so for row 5 dust is icon 0 and shard is icon 1. The list must not be
    // longer than the two fixed arrays it is copied into.
    static SItemMergeData Row(uint16_t id, int32_t gold, std::vector<std::pair<uint32_t, uint16_t>> materials) {
        SItemMergeData row;
        row.wMergeID = id;
        row.wEquipType = 0;
        row.nPayGold = gold;
        row.nOptionCount = int32_t(materials.size());
        for (size_t k = 0; k < materials.size(); ++k) {
            row.unzMaterialItemID[k] = materials[k].first;
            row.zwMaterialCount[k] = materials[k].second;
        }
        row.eMergeType = 0;
        return row;
    }
    // Replaces the current window with a fresh one, so pointers to children taken before a second
    // Load must not be used after it. m_pDlg is cleared before loading, and a layout that yields
    // another number of dialogs or another class leaves it null, which the callers catch with
    // ASSERT_NE.
    KOrvanItemMergeDlg* Load(bool boxes, const char* timeMax = R"( TimeMax="3")") {
        if (m_pDlg) UI().Manager()->DestroyKDialog(m_pDlg);
        m_pDlg = nullptr;
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), MergeLayout(boxes, timeMax));
        m_pDlg = made.size() == 1 ? dynamic_cast<KOrvanItemMergeDlg*>(made[0]) : nullptr;
        if (m_pDlg) m_pDlg->ShowWindow(eShow_Show, 0);
        return m_pDlg;
    }
    // Returns what OnDrop answers, which does not tell whether the item was accepted: refused
    // stones and an ignored potion still give 1, while a busy window gives 0. Check the slots or
    // the chat lines to learn what became of the item.
    int Drop(uint32_t id, int slot, uint16_t source = 1) {
        SDragData drag;
        drag.m_wSourceKind = source;
        drag.m_dwItemId = id;
        drag.m_wSlotIndex = uint16_t(slot);
        return m_pDlg->OnDrop(&drag);
    }
    void Choose(int line) { m_pDlg->OnCommand(20, line); }
    // The window's state in a few numbers.
    std::vector<int64_t> State() const {
        // The drag counts belong to the snapshot because an action could mark an item as taken in
        // the backpack while every slot of the window still looks the same.
        return {m_pDlg->m_oOriginEquip.unItemID, m_pDlg->m_oLuckyStone.unItemID, m_pDlg->m_oAntiDestroyStone.unItemID,
                m_pDlg->m_oAssuranceStone.unItemID, m_pDlg->eNewScrollType, m_pDlg->m_wNewMergeID,
                m_pBackpack->GetDragCount(kSword, 0), m_pBackpack->GetDragCount(kLucky, 2),
                m_pDlg->m_pAgreeButton->m_nButtonState};
    }
    // Builds the 24 bytes of an answer with the message's own Write. The defaults describe the
    // sword at backpack index 0, not worn. The object id is the main player's in every case, even
    // when the test hands the bytes to another player.
    std::vector<uint8_t> Answer(uint8_t result, uint8_t origin = 0, uint16_t index = 0, uint32_t itemId = kSword,
                                uint16_t mergeId = 0, uint8_t position = 0, uint8_t notWorn = 1) {
        CMessageWriter w;
        SItemMergeResult answer;
        answer.qwObjectID = m_Main.m_qwObjectId;
        answer.byResult = result;
        answer.wNewMergeID = mergeId;
        answer.byPosition = position;
        answer.byOriginPositionType = origin;
        answer.wIndex = index;
        answer.byNotWorn = notWorn;
        answer.unItemID = itemId;
        answer.Write(w);
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }
    // Calls the handler on the given player, so that object decides whether the main player's path
    // or the other players' path runs. The result is 0 for an answer that was handled and -1 for
    // one that was dropped.
    int Handle(KPlayerBase& player, const std::vector<uint8_t>& bytes) {
        CMessageReader reader(bytes.data(), bytes.size());
        return player.S2CItemMerge(reader);
    }

    CItemMergeManager* m_pMerges = nullptr;
    KOrvanItemMergeDlg* m_pDlg = nullptr;
};

TEST_F(ItemMergeWindowTest, TheChildrenAreBoundByOrderInBothLayoutForms) {
    ASSERT_NE(Load(false), nullptr);
    EXPECT_NE(m_pDlg->m_pAgreeButton, nullptr);
    EXPECT_NE(m_pDlg->m_apLine[9], nullptr);
    EXPECT_NE(m_pDlg->m_pTimeBar, nullptr);
    EXPECT_NE(m_pDlg->m_pTitleLabel, nullptr);
    EXPECT_EQ(m_pDlg->m_apBox[0], nullptr);
    // The 3 seconds come from the "TimeMax" that MergeLayout writes by default. Later tests count
    // on them when they tick the bar.
    EXPECT_EQ(m_pDlg->m_pTimeBar->m_fTimeMax, 3.0f);
    // The plain form read in a BASETABLEREGION 4 configuration keeps its
    // labels and works without boxes.
    Switches().Set(FO_BASETABLEREGION, 4);
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    ASSERT_NE(Load(false), nullptr);
    EXPECT_EQ(m_pDlg->m_apBox[0], nullptr);
    EXPECT_EQ(m_pDlg->m_pTitleLabel, m_pDlg->m_vecChild[42]);
    EXPECT_FALSE(m_pDlg->AutoPutOn());
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 0);
    // The box form binds its boxes only with BASETABLEREGION 4; its labels
    // follow the boxes.
    Switches().Set(FO_BASETABLEREGION, 4);
    ASSERT_NE(Load(true, ""), nullptr);
    EXPECT_NE(m_pDlg->m_apBox[2], nullptr);
    EXPECT_EQ(m_pDlg->m_pTitleLabel, m_pDlg->m_vecChild[45]);
    EXPECT_EQ(m_pDlg->m_pTimeBar->m_fTimeMax, 10.0f);  // no "TimeMax": 10 s
    EXPECT_FALSE(m_pDlg->AutoPutOn());                   // the switch is off
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    ASSERT_NE(Load(true), nullptr);
    EXPECT_TRUE(m_pDlg->AutoPutOn());
    // Box 1 belongs to the assurance stone. The stone box test registers that stone under the same
    // guide type 3, between the lucky stone with 2 and the anti-destroy stone with 4.
    EXPECT_EQ(m_pDlg->m_apBox[1]->GuideType(), 3);
    for (KButtonBase* guide : m_pDlg->m_apGuideButton) EXPECT_TRUE(guide->IsHidden());
}

TEST_F(ItemMergeWindowTest, ASwordEnablesExactlyTheLinesItsMergeTypesAllow) {
    ASSERT_NE(Load(false), nullptr);
    // Button states as the tests read them: 0 can be pressed, 1 is the chosen line, 2 is off.
    for (KTextButton* line : m_pDlg->m_apLine) EXPECT_EQ(line->m_nButtonState, 2);  // no equipment
    EXPECT_EQ(Drop(kSword, 0), 1);
    EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, kSword);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 1);
    // The expected lines come from the manager's own pair check for equipment type 0, not from a
    // fixed list, so the test follows a change of that table. Several merge types may lead to the
    // same scroll; the set keeps one entry for them.
    std::set<int> allowed;
    for (int t = 0; t <= 25; ++t)
        if (CItemMergeManager::CheckEquipAdditivePair(0, t)) allowed.insert(CItemMergeManager::TransMergeType2Scroll(t));
    // With an empty set the loop below would expect every line to be off and would pass without
    // having tested an enabled one.
    ASSERT_FALSE(allowed.empty());
    for (int line = 0; line < 10; ++line)
        EXPECT_EQ(m_pDlg->m_apLine[line]->m_nButtonState, allowed.count(line) ? 0 : 2) << line;
    EXPECT_EQ(m_pDlg->m_apLine[0]->m_Caption.m_strOriginal, KBasicString(u"Scroll 0"));
    // The wheel moves the list one line, then the lines follow it.
    EXPECT_EQ(m_pDlg->OnMouseWheel(-120), 1);
    EXPECT_EQ(m_pDlg->m_nFirstLine, 1);
    EXPECT_EQ(m_pDlg->m_apLine[0]->m_Caption.m_strOriginal, KBasicString(u"Scroll 1"));
    // After one step button 0 stands for scroll 1 and button 9 for scroll 10, hence line + 1.
    // Comparing with line alone would test the states from before the scroll.
    for (int line = 0; line < 10; ++line)
        EXPECT_EQ(m_pDlg->m_apLine[line]->m_nButtonState, allowed.count(line + 1) ? 0 : 2) << line;
    m_pDlg->OnMouseWheel(120);
    EXPECT_EQ(m_pDlg->m_nFirstLine, 0);
}

TEST_F(ItemMergeWindowTest, AScrollShowsItsMaterialsCostAndChance) {
    ASSERT_NE(Load(false), nullptr);
    Drop(kSword, 0);
    // NewLines gives the chat lines added since this count, so lines from loading or from the drop
    // do not enter the comparison.
    const size_t before = ChatLines().size();
    Choose(0);
    EXPECT_EQ(m_pDlg->eNewScrollType, 0);
    // The sword carries merge id 4, and scroll 0 stands for merge type 0, so the next id is 4 + 1
    // = 5. That selects the row with three dust, one shard and a cost of 1234.
    EXPECT_EQ(m_pDlg->m_wNewMergeID, 5);
    EXPECT_EQ(m_pDlg->m_apLine[0]->m_nButtonState, 1);
    // Dust: 1 of 3 owned (short, state 3); shard: 1 of 1.
    KItemPicture* dust = m_pDlg->m_apMaterialIcon[0];
    EXPECT_FALSE(dust->IsHidden());
    EXPECT_EQ(dust->m_dwItemId, kDust);
    EXPECT_EQ(dust->m_wCount, 1);
    EXPECT_EQ(dust->m_wMax, 3);
    EXPECT_EQ(dust->m_nIconState, 3);
    // Slot 6 holds two shards but the row needs one, and the icon shows 1: the held figure is cut
    // to the needed one.
    EXPECT_EQ(m_pDlg->m_apMaterialIcon[1]->m_wCount, 1);
    EXPECT_EQ(m_pDlg->m_apMaterialIcon[1]->m_nIconState, 0);
    EXPECT_TRUE(m_pDlg->m_apMaterialIcon[2]->IsHidden());
    EXPECT_EQ(m_pDlg->m_strCost, KBasicString(u"1234"));
    EXPECT_EQ(m_pDlg->m_strMoney, KBasicString(u"5000"));
    // Level 5 without a lucky stone: 20 %.
    EXPECT_EQ(m_pDlg->m_strLine[2], KBasicString(u"　Chance 20%"));
    // Materials short: agree stays off, and every text rebuild says so.
    EXPECT_EQ(m_pDlg->m_pAgreeButton->m_nButtonState, 2);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(51809)});
    // Each rebuild adds the message once more, so the number of rebuilds shows in the chat. The
    // single line before this call proves that choosing a scroll rebuilds the texts just once.
    m_pDlg->UpdateRenderString();
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(51809), S(51809)}));
}

TEST_F(ItemMergeWindowTest, TheClientChanceAddsTheLuckyStoneAndTheSwitchAndIsCapped) {
    ASSERT_NE(Load(false), nullptr);
    // The extra values count in tenths of a percent. At merge id 5 the base is 20: the lucky
    // stone's 50 makes it 25, a switch value of 35 gives 23.5 and shows 24, and 5 gives 20.5 and
    // shows 21. At merge id 1 the base is already 100, so the lucky stone changes nothing.
    struct Case {
        uint16_t mergeId;
        bool lucky;
        int32_t mergerProb;
        int32_t shown;  // -1: no chance text
    } const cases[] = {{5, false, 0, 20},  {5, true, 0, 25},  {5, false, 35, 24}, {5, false, 5, 21},  // 20.5 rounds up
                       {1, true, 0, 100},  {1, false, 0, 100}, {2, false, 0, 85},  {6, false, 0, 7},
                       {7, false, 0, 1},   {12, false, 0, 1},  {0, false, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "merge id " << c.mergeId << " lucky " << c.lucky);
        Switches().Set(FO_MERGERPROB, c.mergerProb);
        // The fields are written directly, which lets the formula run for ids 2, 6, 7 and 12
        // although the fixture has no merge row for them. Choosing a scroll could not reach these
        // cases.
        m_pDlg->m_wNewMergeID = c.mergeId;
        m_pDlg->m_oLuckyStone = c.lucky ? SItemOpSlot{2, kLucky} : SItemOpSlot{};
        const float chance = m_pDlg->ClientChance();
        // A negative chance means there is nothing to show, so it is sorted out before rounding.
        // Merge id 0 is the case that gives it.
        EXPECT_EQ(chance < 0.0f ? -1 : KOrvanItemMergeDlg::RoundChance(chance), c.shown);
    }
}

TEST_F(ItemMergeWindowTest, PutInOrdersAndTheirMessages) {
    ASSERT_NE(Load(false), nullptr);
    // The same kind of sword is accepted from slot 1, so it is the dynamic flag 5 set here that
    // brings the refusal 18956.
    CCompItemData* flagged = Put(20, kPlainSword);
    flagged->Head().SetDynamicFlag(5, 1);
    // The three id columns hold the whole state after the step, not the change it makes. The steps
    // run on one window without a reset, so a row depends on those above it: the weak stone placed
    // in the sixth row is still there in the last.
    struct Step {
        const char* what;
        uint32_t id;
        int slot;
        std::vector<std::u16string> lines;
        uint32_t equip, lucky, anti;
    } const steps[] = {
        {"a lucky stone for punching", kLuckyForPunch, 8, {S(15912)}, 0, 0, 0},
        {"an anti-destroy stone for punching", kAntiForPunch, 9, {S(15913)}, 0, 0, 0},
        {"a flagged sword", kPlainSword, 20, {S(18956)}, 0, 0, 0},
        {"a potion is ignored", kPotion, 11, {}, 0, 0, 0},
        {"boots that cannot be merged", kBoots, 10, {}, 0, 0, 0},
        {"the weak anti-destroy stone first", kWeakAntiDestroy, 4, {}, 0, 0, kWeakAntiDestroy},
        // The sword's next level (5) is above what the stone protects.
        {"the sword then", kSword, 0, {S(15910)}, 0, 0, kWeakAntiDestroy},
        {"the plain sword passes", kPlainSword, 1, {}, kPlainSword, 0, kWeakAntiDestroy},
        {"the lucky stone", kLucky, 2, {}, kPlainSword, kLucky, kWeakAntiDestroy},
        {"a sword that left its slot", kSword, 7, {}, kPlainSword, kLucky, kWeakAntiDestroy},
    };
    // The weak stone covers levels up to 2. The sword would go from 4 to 5 and is refused with
    // 15910, while the plain sword goes from 0 to 1 and passes. The last row names slot 7, which
    // holds an assurance stone and not the sword, so the drop changes nothing and gives no
    // message.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const size_t before = ChatLines().size();
        EXPECT_EQ(Drop(s.id, s.slot), 1);
        EXPECT_EQ(NewLines(before), s.lines);
        EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, s.equip);
        EXPECT_EQ(m_pDlg->m_oLuckyStone.unItemID, s.lucky);
        EXPECT_EQ(m_pDlg->m_oAntiDestroyStone.unItemID, s.anti);
    }
    // A second lucky stone stack gives the first back before it is taken.
    Put(12, kLucky, 1);
    EXPECT_EQ(m_pBackpack->GetDragCount(kLucky, 2), 1);
    // Both stacks have the same item id, so the slot alone would look unchanged. The drag counts
    // show the exchange: slot 2 goes from 1 back to 0 and slot 12 becomes 1. Without the release
    // the first stack would stay marked as taken.
    Drop(kLucky, 12);
    EXPECT_EQ(m_pBackpack->GetDragCount(kLucky, 2), 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kLucky, 12), 1);
    // A double click in the backpack takes equipment the same way.
    SPLAYERITEM head;
    // A result of 0 means the item was found and copied into head. The same copy serves both
    // double clicks below, because the sword in slot 0 does not change in between.
    ASSERT_EQ(m_Main.GetItemAreaMain()->GetItemByIdx_ITEM(0, head), 0);
    m_pDlg->OnItemMergeByItemDlg(head, 0);
    EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, kPlainSword);  // the weak stone refuses it (15910)
    // This command takes the content out of the slot named by the sub id. With the weak stone gone
    // nothing limits the level any more, so the second double click puts the sword in and gives
    // the plain sword back.
    m_pDlg->OnCommand((7u << 16) | 3, KOrvanItemMergeDlg::kAntiDestroySubId);
    EXPECT_TRUE(m_pDlg->m_oAntiDestroyStone.IsEmpty());
    m_pDlg->OnItemMergeByItemDlg(head, 0);
    EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, kSword);
    EXPECT_EQ(m_pBackpack->GetDragCount(kPlainSword, 1), 0);
    // With automatic placement, dropped stones are ignored.
    Switches().Set(FO_BASETABLEREGION, 4);
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    ASSERT_NE(Load(true), nullptr);
    Drop(kSword, 0);
    Drop(kLucky, 2);
    EXPECT_TRUE(m_pDlg->m_oLuckyStone.IsEmpty());
}

// The icons carry each item's own merge id as their 16-bit value (what an
// item link or a try-on from the icon reads), stones as the equipment.
TEST_F(ItemMergeWindowTest, EveryIconCarriesItsItemsOwnMergeId) {
    ASSERT_NE(Load(false), nullptr);
    // The stack in slot 7 has no merge id, so the test adds one with 0x0123. With both bytes
    // filled and different, a value cut to eight bits or with swapped bytes would show.
    Put(13, kAssurance, 1, 0x0123);
    Drop(kSword, 0);
    Drop(kLucky, 2);
    Drop(kAntiDestroy, 3);
    Drop(kAssurance, 13);
    struct Row {
        const char* what;
        const KItemPicture* icon;
        uint32_t id;
        uint16_t value;
    } const rows[] = {
        {"equipment", m_pDlg->m_pEquipIcon, kSword, 4},
        {"lucky stone", m_pDlg->m_pLuckyIcon, kLucky, 0},
        {"anti-destroy stone", m_pDlg->m_pAntiDestroyIcon, kAntiDestroy, 0},
        {"assurance stone", m_pDlg->m_pAssuranceIcon, kAssurance, 0x0123},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.icon, nullptr);
        EXPECT_FALSE(r.icon->IsHidden());
        EXPECT_EQ(r.icon->m_dwItemId, r.id);
        // Despite its name m_wSourceIndex is expected to hold the merge id and not the slot: the
        // sword comes from slot 0 and must give 4, the lucky stone comes from slot 2 and must give
        // 0.
        EXPECT_EQ(r.icon->m_wSourceIndex, r.value);
    }
}

TEST_F(ItemMergeWindowTest, ABusyWindowRefusesEverythingAndChangesNothing) {
    ASSERT_NE(Load(false), nullptr);
    // Three dust complete row 5, so agree can be pressed and the window can become busy. With the
    // fixture's single dust the assertion on the button below would fail.
    Put(5, kDust, 3);
    Drop(kSword, 0);
    Drop(kLucky, 2);
    Choose(0);
    ASSERT_EQ(m_pDlg->m_pAgreeButton->m_nButtonState, 0);
    m_pDlg->OnAgree();
    ASSERT_TRUE(m_pDlg->IsBusy());
    // Taken after agree, since starting the work may itself change button states. From here on
    // nothing may move.
    const std::vector<int64_t> busy = State();
    const size_t before = ChatLines().size();
    // The actions run one after another on the same busy window and are compared with the same
    // snapshot, so a change that one of them causes also fails the rows after it. Two of the rows
    // check a return value of 0 as well.
    struct Refusal {
        const char* what;
        std::function<void()> act;
    } const refusals[] = {
        {"a drop", [&] { EXPECT_EQ(Drop(kPlainSword, 1), 0); }},
        {"a backpack double click",
         [&] {
             SPLAYERITEM head;
             m_Main.GetItemAreaMain()->GetItemByIdx_ITEM(1, head);
             m_pDlg->OnItemMergeByItemDlg(head, 1);
         }},
        {"taking the equipment out", [&] { m_pDlg->OnCommand((7u << 16) | 3, KOrvanItemMergeDlg::kEquipSubId); }},
        {"dragging it out", [&] {
             SDragData record;
             EXPECT_EQ(m_pDlg->AskDragData(KOrvanItemMergeDlg::kEquipSubId, &record), 0);
         }},
        {"another scroll", [&] { Choose(1); }},
        {"agree again", [&] { m_pDlg->OnAgree(); }},
        {"Escape", [&] { m_pDlg->OnCancel(); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        r.act();
        EXPECT_EQ(State(), busy);
        EXPECT_FALSE(m_pDlg->IsHidden());
    }
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{});
    // The bar is never ticked in this test, so the work cannot finish and no request may leave,
    // not even through the second agree.
    EXPECT_EQ(Sent().Sent().size(), 0u);
}

TEST_F(ItemMergeWindowTest, AgreeRunsTheBarSendsOneExactRequestAndTheAnswerResets) {
    ASSERT_NE(Load(false), nullptr);
    Put(5, kDust, 3);
    Drop(kSword, 0);
    Drop(kLucky, 2);
    Drop(kAntiDestroy, 3);
    Choose(0);
    m_pDlg->OnAgree();
    ASSERT_TRUE(m_pDlg->IsBusy());
    EXPECT_EQ(m_pDlg->m_pTimeBar->m_bRunning, 1);
    EXPECT_EQ(m_pDlg->m_pButton3->m_nButtonState, 2);
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 2.0);
    EXPECT_EQ(Sent().Sent().size(), 0u);
    // 2.0 and 1.5 seconds add up to 3.5 and pass the bar's 3 seconds. The check between the two
    // ticks proves that the request waits for the bar and does not leave at the click.
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 1.5);
    const auto& sent = Sent().Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mainType, 48);
    EXPECT_EQ(sent[0].byCmdType, 0);
    // Item ids take four bytes with the low byte first: 500 for the lucky stone becomes F4 01 00
    // 00 and 506 for the anti-destroy stone FA 01 00 00. The eight zeros at the end belong to the
    // list too, because the comparison covers the length as well as the values.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 0, 0, 2, 3, 0, 4, 0, 0, 0, 0, 0, kSword, 0, 0, 0,
                                                     uint8_t(kLucky & 0xFF), uint8_t(kLucky >> 8), 0, 0,
                                                     uint8_t(kAntiDestroy & 0xFF), uint8_t(kAntiDestroy >> 8), 0, 0,
                                                     0, 0, 0, 0, 0, 0, 0, 0}));
    // The items shown as taken are whole again once the request has left.
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 0);
    EXPECT_TRUE(m_pDlg->IsBusy());  // until the answer
    // Answer 0: 51801, the window empty again but for the anti-destroy stone.
    size_t before = ChatLines().size();
    EXPECT_EQ(Handle(m_Main, Answer(0)), 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(51801)});
    EXPECT_FALSE(m_pDlg->IsBusy());
    EXPECT_TRUE(m_pDlg->m_oOriginEquip.IsEmpty());
    EXPECT_TRUE(m_pDlg->m_oLuckyStone.IsEmpty());
    EXPECT_EQ(m_pDlg->m_oAntiDestroyStone.unItemID, kAntiDestroy);
    EXPECT_EQ(m_pDlg->m_oAntiDestroyStone.byIndex, 3);
    EXPECT_EQ(m_pDlg->m_pAgreeButton->m_nButtonState, 2);
    EXPECT_EQ(m_pDlg->m_pButton3->m_nButtonState, 0);
    // Answer 10: 51802 (51811 too in debug mode); 4 shows nothing outside it.
    struct Result {
        uint8_t code;
        bool debug;
        std::vector<std::u16string> lines;
    } const results[] = {{10, false, {S(51802)}}, {10, true, {S(51802), S(51811)}}, {12, false, {S(51814)}},
                         {4, false, {}},          {4, true, {S(51806)}},             {77, false, {}}};
    for (const Result& r : results) {
        DebugLevel().Show(r.debug);
        // Counted anew in each round, or the lines of the rounds before would be compared too.
        before = ChatLines().size();
        EXPECT_EQ(Handle(m_Main, Answer(r.code)), 0);
        EXPECT_EQ(NewLines(before), r.lines) << int(r.code);
    }
    // Escape closes the idle window and ends the NPC function.
    DebugLevel().Show(false);
    m_pDlg->OnCancel();
    EXPECT_TRUE(m_pDlg->IsHidden());
    ASSERT_EQ(m_Main.m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(m_Main.m_vecNpcFuncViewRequest[0].nKind, 6);
}

TEST_F(ItemMergeWindowTest, ASendWithNothingToSendLeavesTheWindowIdle) {
    ASSERT_NE(Load(false), nullptr);
    Put(5, kDust, 3);
    Drop(kSword, 0);
    Choose(0);
    m_pDlg->OnAgree();
    ASSERT_TRUE(m_pDlg->IsBusy());
    // Removed after agree and before the bar ends, because the request is put together only when
    // the bar runs out. This is the moment at which the sword can be missing.
    m_Main.GetItemAreaMain()->RemoveItem(0);  // the sword went away meanwhile
    KLogCapture log;
    // One tick of 5 seconds passes the whole bar of 3 seconds at once.
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 5.0);
    EXPECT_EQ(Sent().Sent().size(), 0u);
    // Nothing was sent, so no answer will come to end the work. A window that stayed busy here
    // would go on refusing drops, scrolls and Escape.
    EXPECT_FALSE(m_pDlg->IsBusy());
    EXPECT_NE(log.Dump().find("KOrvanItemMergeDlg: nothing sent"), std::string::npos) << log.Dump();
}

TEST_F(ItemMergeWindowTest, WithAutomaticPlacementTheAnswerKeepsTheEquipmentWhereItNowIs) {
    Switches().Set(FO_BASETABLEREGION, 4);
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    ASSERT_NE(Load(true), nullptr);
    Put(5, kDust, 3);
    Drop(kSword, 0);
    Choose(0);
    ASSERT_EQ(m_pDlg->m_wNewMergeID, 5);
    // RefreshUI with no scroll chosen checks nothing (no message).
    m_pDlg->ClearChoice();
    size_t before = ChatLines().size();
    m_pDlg->RefreshUI();
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{});
    Choose(0);
    // Position 0 with index 0 names the backpack slot where the sword still lies, so the window
    // keeps it. Position 1 points to another place, where this sword is not found, and position 2
    // is not known and leaves a log line. The source is compared only for the row that is kept.
    struct Origin {
        uint8_t position;
        uint8_t source;
        bool kept;
    } const origins[] = {{0, 1, true}, {1, 2, false}, {2, 0, false}};
    for (const Origin& o : origins) {
        SCOPED_TRACE(int(o.position));
        // Each round places the sword again, because the answers with positions 1 and 2 leave the
        // equipment slot empty.
        Drop(kSword, 0);
        Choose(0);
        m_pDlg->OnAgree();
        ASSERT_TRUE(m_pDlg->IsBusy());
        m_pDlg->m_pTimeBar->TickWindow(nullptr, 5.0);  // sent: the taken counts are given back
        KLogCapture log;
        EXPECT_EQ(Handle(m_Main, Answer(10, o.position, 0, kSword)), 0);
        EXPECT_FALSE(m_pDlg->IsBusy());
        EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, o.kept ? kSword : 0u);
        if (o.kept) {
            EXPECT_EQ(m_pDlg->m_oOriginEquip.bySource, o.source);
            EXPECT_EQ(m_pDlg->eNewScrollType, 0);  // the choice stays: agree again at once
            // The count was given back when the request left, so a 1 here means that the answer
            // put the sword into the window anew and marked it as taken once more.
            EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 1);
        }
        if (o.position == 2)
            EXPECT_NE(log.Dump().find("byOriginEquipPositionType=2"), std::string::npos) << log.Dump();
    }
    // An answer naming an index past the backpack: a line, the window idle
    // and empty; an unknown result code: a line.
    Drop(kSword, 0);
    Choose(0);
    m_pDlg->OnAgree();
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 5.0);
    KLogCapture log;
    // One answer with two faults: index 200 holds no item and result 77 is unknown. It must still
    // end the work and return 0, and each fault must leave its own log line.
    EXPECT_EQ(Handle(m_Main, Answer(77, 0, 200, kSword)), 0);
    EXPECT_FALSE(m_pDlg->IsBusy());
    EXPECT_TRUE(m_pDlg->m_oOriginEquip.IsEmpty());
    EXPECT_NE(log.Dump().find("no item at backpack index 200"), std::string::npos) << log.Dump();
    EXPECT_NE(log.Dump().find("unknown result 77"), std::string::npos) << log.Dump();
}

// A box that takes over the stone of its slot holds it until agree (the
// slot is emptied), except the lucky stone's, whose slot the chance reads;
// agree hands the boxes' stones back into their slots.
TEST_F(ItemMergeWindowTest, TheStoneBoxesHoldTheirSlotsStonesUntilAgree) {
    Switches().Set(FO_BASETABLEREGION, 4);
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    CItemFunctionManager* guides = Singletons().Fresh<CItemFunctionManager>();
    // Guide types 2, 3 and 4 belong to boxes 0, 1 and 2 in that order. The records are registered
    // before Load, so the window finds them when it is made.
    for (auto [type, id] : {std::pair<int32_t, uint32_t>{2, kLucky}, {3, kAssurance}, {4, kAntiDestroy}}) {
        auto* record = new SIBITEMGUIDEINFO;
        record->wFuncType = uint16_t(type);
        record->vecunItemID.PushBack(id);
        guides->SetIBItemGuideInfo(type, record);
    }
    ASSERT_NE(Load(true), nullptr);
    ASSERT_TRUE(m_pDlg->AutoPutOn());
    Put(5, kDust, 3);
    Drop(kSword, 0);
    Choose(0);
    ASSERT_EQ(m_pDlg->m_wNewMergeID, 5);
    // The slots are filled by hand because dropped stones are ignored while automatic placement is
    // on. The indexes 2, 7 and 3 are the backpack slots where the fixture put these stones.
    // UpdateAutoPutItem then lets the boxes take over.
    m_pDlg->m_oLuckyStone = SItemOpSlot{2, kLucky};
    m_pDlg->m_oAssuranceStone = SItemOpSlot{7, kAssurance};
    m_pDlg->m_oAntiDestroyStone = SItemOpSlot{3, kAntiDestroy};
    m_pDlg->UpdateAutoPutItem();
    struct Row {
        const char* what;
        const KOrvanAutoPutItem* box;
        uint32_t id;
        const SItemOpSlot* slot;
        bool slotKept;
    } const rows[] = {
        {"lucky stone", m_pDlg->m_apBox[0], kLucky, &m_pDlg->m_oLuckyStone, true},
        {"assurance stone", m_pDlg->m_apBox[1], kAssurance, &m_pDlg->m_oAssuranceStone, false},
        {"anti-destroy stone", m_pDlg->m_apBox[2], kAntiDestroy, &m_pDlg->m_oAntiDestroyStone, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.box, nullptr);
        ASSERT_NE(r.box->m_pItemPic, nullptr);
        EXPECT_EQ(r.box->m_pItemPic->m_dwItemId, r.id);
        ASSERT_NE(r.box->m_pCheckBox, nullptr);
        EXPECT_NE(r.box->m_pCheckBox->GetCheck(), 0);
        EXPECT_EQ(r.slot->unItemID, r.slotKept ? r.id : 0u);
    }
    EXPECT_EQ(m_pDlg->CheckAutoPutItem(), 0);
    EXPECT_EQ(m_pDlg->m_oAssuranceStone.unItemID, uint32_t(kAssurance));
    // The backpack index has to come back together with the id, or the slot would name a stone
    // without saying which stack it is.
    EXPECT_EQ(m_pDlg->m_oAssuranceStone.byIndex, 7);
    EXPECT_EQ(m_pDlg->m_oAntiDestroyStone.unItemID, uint32_t(kAntiDestroy));
    EXPECT_EQ(m_pDlg->m_oAntiDestroyStone.byIndex, 3);
    // While the work runs, agree (the button or Enter) takes nothing from
    // the boxes again: the stones stay in their slots, counted once.
    m_pDlg->Agree();
    ASSERT_TRUE(m_pDlg->IsBusy());
    // The ids alone would not show a stone taken twice, since the slot would read the same. The
    // drag counts would rise, so they are compared too.
    auto stones = [&] {
        return std::vector<int64_t>{m_pDlg->m_oLuckyStone.unItemID,         m_pDlg->m_oAssuranceStone.unItemID,
                                    m_pDlg->m_oAntiDestroyStone.unItemID,   m_pBackpack->GetDragCount(kLucky, 2),
                                    m_pBackpack->GetDragCount(kAssurance, 7), m_pBackpack->GetDragCount(kAntiDestroy, 3)};
    };
    const std::vector<int64_t> busy = stones();
    m_pDlg->OnAgree();
    m_pDlg->OnOK();
    EXPECT_EQ(stones(), busy);
    EXPECT_TRUE(m_pDlg->IsBusy());
}

TEST_F(ItemMergeWindowTest, TheAnswerHandlerDropsBadInputAndUpdatesOtherPlayersWornItems) {
    ASSERT_NE(Load(false), nullptr);
    KLogCapture log;
    // Short payloads are dropped with a log line.
    for (size_t size : {size_t(0), size_t(9), size_t(23)}) {
        std::vector<uint8_t> bytes = Answer(0);
        bytes.resize(size);
        EXPECT_EQ(Handle(m_Main, bytes), -1) << size;
    }
    // Without the window there is nothing to answer.
    UI().Manager()->DestroyKDialog(m_pDlg);
    m_pDlg = nullptr;
    EXPECT_EQ(Handle(m_Main, Answer(0)), -1);
    // Another player: its worn sword takes the new merge id; a position past
    // the worn slots is dropped with a line.
    ItemOperationPlayer other;
    other.m_bMainPlayer = 0;
    other.InitItem();
    other.CreateUnfixDBData_NonLogin();
    CCompItemData sword;
    sword.SetItemID(kSword);
    sword.SetCount(1);
    other.SetDollEquip(9, &sword, 0);
    // Result 0 with merge id 7 for worn position 9, and a not-worn flag of 0. The merge window is
    // already destroyed at this point, so updating another player's item must work without it.
    EXPECT_EQ(Handle(other, Answer(0, 0, 0, kSword, 7, 9, 0)), 0);
    CCompItemData* worn = nullptr;
    ASSERT_EQ(other.GetDollEquip(9, worn), 100);
    EXPECT_EQ(worn->GetMergeID(), 7);
    EXPECT_EQ(Handle(other, Answer(0, 0, 0, kSword, 8, 9, 1)), 0);  // not worn: unchanged
    EXPECT_EQ(worn->GetMergeID(), 7);
    // The handler still returns 0 for a position past the worn slots. Only the log line shows that
    // the answer had no effect.
    EXPECT_EQ(Handle(other, Answer(0, 0, 0, kSword, 8, 40, 0)), 0);
    EXPECT_NE(log.Dump().find("equipment position 40 dropped"), std::string::npos) << log.Dump();
}

}  // namespace

namespace {

// The texts the window draws, with their place and colour; every glyph is
// 7 pixels wide.
class MergeTextRenderer : public RecordingRenderInterface {
public:
    struct SText {
        int32_t x, y;
        std::u16string text;
        KColor colour;
    };
    // The two overloads differ only in whether the fifth parameter is signed. Both are overridden
    // and lead to Keep, so a text is recorded whichever one the window calls.
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* colour, uint32_t, int32_t, int32_t) override {
        return Keep(x, y, text, colour);
    }
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* colour, int32_t, int32_t, int32_t) override {
        return Keep(x, y, text, colour);
    }
    float CalcTextWidth(const char16_t* text, int32_t, uint32_t) override {
        // The fixed width makes right-aligned texts predictable: "1234" is 28 pixels wide, so a
        // text that has to end at 184 starts at 156.
        return text ? 7.0f * float(std::u16string(text).size()) : 0.0f;
    }
    // Returns the first text that matches exactly, full-width space included. The pointer leads
    // into m_vecText and holds only until another text is drawn.
    const SText* Find(const std::u16string& text) const {
        for (const SText& t : m_vecText)
            if (t.text == text) return &t;
        return nullptr;
    }
    std::vector<SText> m_vecText;

private:
    int Keep(int32_t x, int32_t y, const char16_t* text, const KColor* colour) {
        m_vecText.push_back(SText{x, y, text ? std::u16string(text) : std::u16string(), colour ? *colour : KColor{}});
        return 0;
    }
};

// The sample's own layout of the window (WindowState.xml), as a layout.
std::string SampleMergeLayout() {
    // A file that cannot be opened gives an empty text, so the search below fails and the function
    // returns an empty string. The test asserts on that before it loads anything.
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = all.find(R"(<Window Kind="KOrvanItemMergeDlg")");
    if (start == std::string::npos) return std::string();
    // Takes the first closing tag after the start, so the element must not contain another Window
    // element. The cut stops before that tag, which is why the return line adds a closing Dialog
    // tag of its own.
    const size_t end = all.find("</Window>", start);
    if (end == std::string::npos) return std::string();
    std::string window = all.substr(start, end - start);
    // Only the start of the opening tag is exchanged and the attributes after it stay. The search
    // works only while Kind is the first attribute of the element.
    window.replace(0, std::strlen(R"(<Window Kind="KOrvanItemMergeDlg")"), R"(<Dialog Class="KOrvanItemMergeDlg")");
    return "<Layout>" + window + "</Dialog></Layout>";
}

// The slot frame picture is stamped into the window's picture at the
// equipment icon, two pixels up and left of each material icon and, without
// automatic placement, at the three stone frame positions (window places,
// not the frame's own).
TEST_F(ItemMergeWindowTest, TheSlotFrameIsStampedUnderEverySlot) {
    struct Case {
        const char* what;
        bool autoPut;
        std::set<std::pair<int, int>> at;
    } const cases[] = {
        {"plain", false,
         {{90, 80}, {18, 318}, {58, 318}, {98, 318}, {138, 318}, {178, 318}, {30, 180}, {90, 180}, {150, 180}}},
        {"automatic placement", true, {{90, 80}, {18, 318}, {58, 318}, {98, 318}, {138, 318}, {178, 318}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches().Set(FO_BASETABLEREGION, c.autoPut ? 4 : 0);
        Switches().Set(FO_ENABLEAUTOPUTIBITEM, c.autoPut ? 1 : 0);
        std::string layout = MergeLayout(c.autoPut);
        const std::string frame = R"(<Child Kind="KWindowBase" X="0" Y="0" Width="36" Height="36"/>)";
        const size_t where = layout.find(frame);
        ASSERT_NE(where, std::string::npos);
        // The frame gets a place of its own, (7, 9), which matches no expected stamp. A stamp
        // shifted by the frame's place would therefore fail the comparison and not pass by chance.
        layout.replace(where, frame.size(),
                       R"(<Child Kind="KWindowBase" X="7" Y="9" Width="36" Height="36" CutPicSet="TEST.FRAME" )"
                       R"(CutPicX="0" CutPicY="0" CutPicWidth="36" CutPicHeight="36"/>)");
        if (m_pDlg) UI().Manager()->DestroyKDialog(m_pDlg);
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
        ASSERT_EQ(made.size(), 1u);
        m_pDlg = dynamic_cast<KOrvanItemMergeDlg*>(made[0]);
        ASSERT_NE(m_pDlg, nullptr);
        m_pDlg->ShowWindow(eShow_Show, 0);
        EngineTestRenderer renderer;
        m_pDlg->OnDirtyNotify();
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        // A set compares the places and not how often each was stamped. An unexpected place fails
        // the test, a second stamp on an expected place does not.
        std::set<std::pair<int, int>> stamped;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"TEST.FRAME") stamped.insert({int(call.args[2]), int(call.args[3])});
        EXPECT_EQ(stamped, c.at);
    }
}

TEST_F(ItemMergeWindowTest, TriedAsANewUserWould) {
    // The sample's layout, without ENABLENEWMERGESYSTEM.
    Switches().Set(FO_ENABLENEWMERGESYSTEM, 0);
    const std::string layout = SampleMergeLayout();
    ASSERT_FALSE(layout.empty());
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout, "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    m_pDlg = dynamic_cast<KOrvanItemMergeDlg*>(made[0]);
    ASSERT_NE(m_pDlg, nullptr);
    // m_pTitleLabel is bound from the end of the child list, so it stands for the children before
    // it.
    ASSERT_NE(m_pDlg->m_pTitleLabel, nullptr);  // every child bound
    m_pDlg->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(m_pBackpack->IsHidden());  // the backpack opens beside it

    // A sword: exactly the lines its merge types allow.
    Drop(kSword, 0);
    for (int line = 0; line < 10; ++line) {
        bool allowed = false;
        for (int t = 0; t <= 25; ++t)
            allowed |= CItemMergeManager::CheckEquipAdditivePair(0, t) && CItemMergeManager::TransMergeType2Scroll(t) == line;
        EXPECT_EQ(m_pDlg->m_apLine[line]->m_nButtonState, allowed ? 0 : 2) << line;
    }
    // Its scroll: materials held/needed (the short one in state 3), the
    // cost ending at x 184 in its colour, 20 % at level 5.
    Choose(0);
    EXPECT_EQ(m_pDlg->m_apMaterialIcon[0]->m_wCount, 1);
    EXPECT_EQ(m_pDlg->m_apMaterialIcon[0]->m_wMax, 3);
    EXPECT_EQ(m_pDlg->m_apMaterialIcon[0]->m_nIconState, 3);
    MergeTextRenderer renderer;
    m_pDlg->OnDirtyNotify();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    const MergeTextRenderer::SText* cost = renderer.Find(u"1234");
    ASSERT_NE(cost, nullptr);
    // Four digits of 7 pixels each, so the text starts 28 pixels to the left of its right edge. A
    // cost with more digits would start further left and still end at the same place.
    EXPECT_EQ(cost->x + 4 * 7, KOrvanItemMergeDlg::kCostRight);
    EXPECT_EQ(cost->y, 455);
    EXPECT_EQ(cost->colour.r, 255);  // four digits: yellow
    EXPECT_EQ(cost->colour.g, 255);
    EXPECT_EQ(cost->colour.b, 0);
    const MergeTextRenderer::SText* money = renderer.Find(u"5000");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->x + 4 * 7, KOrvanItemMergeDlg::kMoneyRight);
    const MergeTextRenderer::SText* chance = renderer.Find(u"　Chance 20%");
    ASSERT_NE(chance, nullptr);
    EXPECT_EQ(chance->x, 35);
    EXPECT_EQ(chance->y, 416);
    // The two detail lines above it, each after its full-width space.
    std::set<int32_t> lineRows;
    // The detail lines start at x 35 with a full-width space, which keeps other texts out of the
    // set. Their rows are 17 pixels apart: 382, 399 and 416, where the last one is the chance.
    for (const MergeTextRenderer::SText& t : renderer.m_vecText)
        if (t.x == 35 && !t.text.empty() && t.text[0] == u'　') lineRows.insert(t.y);
    EXPECT_EQ(lineRows, (std::set<int32_t>{382, 399, 416}));

    // Agree with the materials there: the bar runs its 3 s ("TimeMax"), then
    // one byte-exact 48/0.
    Put(5, kDust, 3);
    // Choosing the scroll again makes the window count the materials anew. Dust is now 3 of 3, so
    // agree goes from 2 to 0.
    Choose(0);
    ASSERT_EQ(m_pDlg->m_pAgreeButton->m_nButtonState, 0);
    m_pDlg->OnOK();
    EXPECT_FALSE(m_pDlg->m_pTimeBar->IsHidden());
    EXPECT_EQ(m_pDlg->m_pTimeBar->m_fTimeMax, 3.0f);
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 2.9);
    EXPECT_TRUE(Sent().Sent().empty());
    // 2.9 seconds are just short of the bar's 3 and 0.2 more make 3.1, so the request leaves on
    // this tick.
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 0.2);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    // The same request as in the agree test but without stones: the bytes that held the stones'
    // slots 2 and 3 and their ids are 0, and the 4 and the sword's id stay where they were.
    EXPECT_EQ(Sent().Sent()[0].payload,
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, kSword, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0}));
    // Answer 0: 51801, the success effect over the window at (134, 203).
    size_t before = ChatLines().size();
    EXPECT_EQ(Handle(m_Main, Answer(0, 0, 0, kSword, 5)), 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(51801)});
    EXPECT_EQ(m_pDlg->Cycle().LastEffectName(), KBasicString(u"UIEM01.006"));
    const KPoint at = m_pDlg->GetWindowPos();
    // The effect point is in screen coordinates, so the window's own position is added to the
    // offset (134, 203).
    EXPECT_EQ(m_pDlg->Cycle().LastEffectPoint().x, at.x + 134);
    EXPECT_EQ(m_pDlg->Cycle().LastEffectPoint().y, at.y + 203);
    EXPECT_EQ(CItemOperationCycle::CharacterEffectName(true, 0), KBasicString(u"SYSTEM.SUCCESS"));
    EXPECT_TRUE(m_pDlg->m_oOriginEquip.IsEmpty());
    // Answer 10: 51802 and the failure effect.
    before = ChatLines().size();
    // The answer before has already emptied the window. A failure is still reported and played
    // although no request is waiting.
    EXPECT_EQ(Handle(m_Main, Answer(10)), 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(51802)});
    EXPECT_EQ(m_pDlg->Cycle().LastEffectName(), KBasicString(u"UIEM01.007"));
}

}  // namespace

namespace {

TEST_F(ItemMergeWindowTest, TheTestServerAnswersTheRequestWithItsScriptedResultOriginAndIndex) {
    testserver::ItemWorld world;  // the sword 1001 in slot 1
    world.SetMainId(m_Main.m_qwObjectId);
    // Passes a request through the client's own sending code and then to the test server, with a
    // header of four bytes in front of the payload. The result is false when the client did not
    // send exactly one message or when the server has no reply.
    auto react = [&](const SItemMergeRequest& request, std::vector<std::vector<uint8_t>>& replies) {
        // Cleared first, so that the count below covers this request alone and not the ones from
        // earlier scripts.
        Sent().Clear();
        m_Main.C2SItemMerge(request);
        if (Sent().Sent().size() != 1u) return false;
        const SSentGameMessage& s = Sent().Sent()[0];
        testserver::Message message;
        message.bytes = {s.route, 0, s.mainType, s.byCmdType};
        message.bytes.insert(message.bytes.end(), s.payload.begin(), s.payload.end());
        return world.React(message, replies);
    };
    SItemMergeRequest request;
    request.byEquipIndex = 1;
    request.unEquipID = 1001;
    request.wCurrentMergeID = 4;
    request.byWorn = 1;  // dropped without ENABLEMERGEIDENTIFYFROMEQUIPED
    // An index of -1 stands for no script, and the reply then repeats the request's index 1.
    // Result 0 raises the merge id from 4 to 5, while the other results report 0. Index 300 does
    // not fit in one byte and so proves that the answer carries 16 bits.
    struct Script {
        uint8_t result, origin;
        int32_t index;
        uint16_t wantIndex, wantMerge;
    } const scripts[] = {{0, 0, -1, 1, 5}, {10, 1, 7, 7, 0}, {12, 2, 300, 300, 0}};
    for (const Script& c : scripts) {
        SCOPED_TRACE(int(c.result));
        world.m_byMergeResult = c.result;
        world.m_byMergeOrigin = c.origin;
        world.m_nMergeIndex = c.index;
        std::vector<std::vector<uint8_t>> replies;
        ASSERT_TRUE(react(request, replies));
        ASSERT_EQ(replies.size(), 1u);
        const std::vector<uint8_t>& m = replies[0];
        // Four header bytes and the 24 bytes of the answer, the same length below which the
        // client's handler drops a payload.
        ASSERT_EQ(m.size(), 4u + 24u);
        EXPECT_EQ(m[2], 48);
        EXPECT_EQ(m[3], 0);
        CMessageReader reader(m.data() + 4, m.size() - 4);
        SItemMergeResult answer;
        ASSERT_TRUE(answer.Read(reader));
        EXPECT_EQ(answer.qwObjectID, m_Main.m_qwObjectId);
        EXPECT_EQ(answer.byResult, c.result);
        EXPECT_EQ(answer.byOriginPositionType, c.origin);
        EXPECT_EQ(answer.wIndex, c.wantIndex);
        EXPECT_EQ(answer.wNewMergeID, c.wantMerge);
        EXPECT_EQ(answer.unItemID, 1001u);
    }
    // A backpack item the server does not hold there is not answered.
    request.unEquipID = 1002;
    std::vector<std::vector<uint8_t>> replies;
    EXPECT_FALSE(react(request, replies));
    EXPECT_TRUE(replies.empty());
}

}  // namespace
