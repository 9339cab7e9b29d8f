// The new merge window (815) and its English-region form (819): agree
// sends one exact request at once, the answer resets the attempt and keeps
// the stone, a send with nothing to send refreshes the button with a log
// line, bad answers never crash, and 819 ignores the merge menu's kind.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ItemOperationTestSupport.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "base/KPlayerFace.h"
#include "base/SysFunctionManager.h"
#include "crafting/ItemMergeMessages.h"
#include "items/KOrvanItemMergeDlg.h"
#include "items/ItemMergeManager.h"

namespace {

std::vector<int> NewMergeTextIds() {
    std::vector<int> ids = {18956, 50045, 2100, 15863, 15923, 20223, 20224, 20225, 20226, 20227};
    for (int id = 51801; id <= 51817; ++id) ids.push_back(id);
    return ids;
}

class NewItemMergeWindowTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kSword = 10, kStone = 528, kDust = 2001 };
    NewItemMergeWindowTest() : ItemOperationFixture("newmergewindow", NewMergeTextIds(), {}) {
        Switches().Set(FO_ENABLENEWMERGESYSTEM, 1);
        Switches().Set(FO_ENABLEMERGEEQUIPTYPE_WEAPON, 1);
        Switches().Set(FO_MAXMERGELEV, 12);
        m_pMerges = Singletons().Fresh<CItemMergeManager>();
        Item(kSword, 0);
        Item(kStone, 528);
        Item(kDust, 300);
        SItemMergeData row;
        row.wMergeID = 1;
        row.nPayGold = 500;
        row.nOptionCount = 1;
        row.unzMaterialItemID[0] = kDust;
        row.zwMaterialCount[0] = 1;
        m_pMerges->AddMergeData(row);
        Put(0, kSword);
        Put(3, kStone, 2);
        Put(5, kDust, 3);
        m_Main.m_nGold = 5000;
    }
    template <class T>
    T* Load() {
        const std::string cls = T::kKind == KOrvanItemMergeDlgNew::kKind ? "KOrvanItemMergeDlgNew" : "KOrvanItemMergeExtendDlgNew";
        const std::vector<KDialogBase*> made = LoadLayoutText(
            UI().Manager(), R"(<Layout><Dialog Class=")" + cls + R"(" X="100" Y="40" Width="420" Height="480"></Dialog></Layout>)");
        T* dlg = made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
        if (dlg) dlg->ShowWindow(eShow_Show, 0);
        return dlg;
    }
    // The sword in, scroll 0 chosen, the stone from slot 3.
    void Ready(KOrvanItemMergeDlgNew& dlg) {
        dlg.m_oOriginEquip.bySource = eItemOpSource_Backpack;
        dlg.m_oOriginEquip.unItemID = kSword;
        dlg.m_oOriginEquip.byIndex = 0;
        dlg.m_oMergeStickyStone.unItemID = kStone;
        dlg.m_oMergeStickyStone.byIndex = 3;
        uint16_t id = 0;
        ASSERT_EQ(dlg.CheckSelectScroll(id, 0), 0);
        dlg.eNewScrollType = 0;
        dlg.m_wNewMergeID = id;
    }
    std::vector<uint8_t> Answer(uint8_t result, uint8_t origin = 0) {
        CMessageWriter w;
        SItemMergeResult answer;
        answer.qwObjectID = m_Main.m_qwObjectId;
        answer.byResult = result;
        answer.byOriginPositionType = origin;
        answer.unItemID = kSword;
        answer.Write(w);
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }
    int Handle(const std::vector<uint8_t>& bytes) {
        CMessageReader reader(bytes.data(), bytes.size());
        return m_Main.S2CItemMerge(reader);
    }
    CItemMergeManager* m_pMerges = nullptr;
};

TEST_F(NewItemMergeWindowTest, AgreeSendsOneExactRequestAtOnceAndTheAnswerKeepsTheStone) {
    auto* dlg = Load<KOrvanItemMergeDlgNew>();
    ASSERT_NE(dlg, nullptr);
    Ready(*dlg);
    dlg->OnAgree();
    const auto& sent = Sent().Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mainType, 48);
    EXPECT_EQ(sent[0].byCmdType, 0);
    const std::vector<uint8_t> want = {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, kSword, 0, 0, 0,
                                       uint8_t(kStone & 0xFF), uint8_t(kStone >> 8), 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 54, 0, 0, 0, 0};
    EXPECT_EQ(sent[0].payload, want);
    // Answer 0: 51801; the equipment and the choice are gone, the stone is
    // found again in the backpack.
    const size_t before = ChatLines().size();
    EXPECT_EQ(Handle(Answer(0)), 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(51801)});
    EXPECT_TRUE(dlg->m_oOriginEquip.IsEmpty());
    EXPECT_EQ(dlg->eNewScrollType, KOrvanItemMergeDlgNew::kNoScroll);
    EXPECT_EQ(dlg->m_oMergeStickyStone.unItemID, kStone);
    EXPECT_EQ(dlg->m_oMergeStickyStone.byIndex, 3);
    // The stone gone from the backpack empties its slot at the next answer.
    m_Main.GetItemAreaMain()->RemoveItem(3);
    EXPECT_EQ(Handle(Answer(10)), 0);
    EXPECT_TRUE(dlg->m_oMergeStickyStone.IsEmpty());
}

// The silver confirmation's callback (the box itself is not offered):
// every answer clears the player's confirmation flag, Yes agrees in the
// callback's own window, and 819's callback answers only 819.
TEST_F(NewItemMergeWindowTest, TheSilverConfirmationAgreesOnYesInItsOwnWindow) {
    auto* dlg = Load<KOrvanItemMergeDlgNew>();
    ASSERT_NE(dlg, nullptr);
    Ready(*dlg);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    ASSERT_TRUE(main);
    main.SetMessageBoxPending(1);
    KOrvanItemMergeDlgNew::OnConfirmAgree(dlg, 16, 0, nullptr, 0);
    EXPECT_FALSE(main.IsMessageBoxEngaged());
    EXPECT_EQ(Sent().Sent().size(), 0u);
    main.SetMessageBoxPending(1);
    KOrvanItemMergeExtendDlgNew::OnConfirmAgree(dlg, 8, 0, nullptr, 0);
    EXPECT_FALSE(main.IsMessageBoxEngaged());
    EXPECT_EQ(Sent().Sent().size(), 0u);
    main.SetMessageBoxPending(1);
    KOrvanItemMergeDlgNew::OnConfirmAgree(dlg, 8, 0, nullptr, 0);
    EXPECT_FALSE(main.IsMessageBoxEngaged());
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 48);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 0);
}

TEST_F(NewItemMergeWindowTest, NothingToSendLeavesALogLineAndNoRequest) {
    auto* dlg = Load<KOrvanItemMergeDlgNew>();
    ASSERT_NE(dlg, nullptr);
    Ready(*dlg);
    m_Main.GetItemAreaMain()->RemoveItem(0);  // the sword went away
    KLogCapture log;
    dlg->Agree();
    EXPECT_EQ(Sent().Sent().size(), 0u);
    EXPECT_EQ(dlg->m_nSendFailures, 1);
    EXPECT_NE(log.Dump().find("KOrvanItemMergeDlgNew::SendMergeBDL() nothing sent"), std::string::npos) << log.Dump();
    // Not enough gold: 2100 and nothing sent.
    Put(0, kSword);
    m_Main.m_nGold = 10;
    const size_t before = ChatLines().size();
    dlg->OnAgree();
    EXPECT_EQ(Sent().Sent().size(), 0u);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(2100)});
}

TEST_F(NewItemMergeWindowTest, ShortAnswersAndUnknownResultsNeverCrash) {
    auto* dlg = Load<KOrvanItemMergeDlgNew>();
    ASSERT_NE(dlg, nullptr);
    Ready(*dlg);
    const std::vector<uint8_t> full = Answer(0, 2);
    for (size_t n : {size_t(0), size_t(9), size_t(14), size_t(23)}) {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + n);
        Handle(cut);
    }
    dlg->ClearData4Response(1, nullptr, 0);
    dlg->ClearData4Response(1, full.data(), 3);
    KLogCapture log;
    dlg->ShowResponseMessage(99);
    EXPECT_NE(log.Dump().find("unknown result 99"), std::string::npos);
}

TEST_F(NewItemMergeWindowTest, RefreshWithoutAScrollChecksNothing) {
    auto* dlg = Load<KOrvanItemMergeDlgNew>();
    ASSERT_NE(dlg, nullptr);
    const size_t before = ChatLines().size();
    dlg->RefreshUI();
    EXPECT_EQ(dlg->m_nRefreshCount, 1);
    EXPECT_EQ(NewLines(before).size(), 0u);
}

TEST_F(NewItemMergeWindowTest, TheExtendFormIgnoresTheMenusKindAndNamesItselfInItsLogLines) {
    auto* plain = Load<KOrvanItemMergeDlgNew>();
    auto* extend = Load<KOrvanItemMergeExtendDlgNew>();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(extend, nullptr);
    plain->SetMergeKind(2);
    extend->SetMergeKind(2);
    EXPECT_EQ(plain->m_nMergeKind, 2);
    EXPECT_EQ(extend->m_nMergeKind, 0);
    EXPECT_EQ(std::u16string(extend->LogName()), u"KOrvanItemMergeExtendDlgNew");
    EXPECT_EQ(extend->GetDialogKind(), 819);
    EXPECT_EQ(plain->GetDialogKind(), 815);
}

// The scroll check builds on the merge of the window's kind: kind 0 on the
// item's own merge, kinds 1 and 2 on the item's extended entry of that
// number. The sword's own merge is at level 5, its entry 1 at level 2 and
// its entry 2 at level 11, all of the scroll's merge type.
TEST_F(NewItemMergeWindowTest, TheScrollCheckBuildsOnTheMergeOfTheWindowsKind) {
    Switches().Set(FO_MAXITEMMERGEKIND, 3);
    auto* dlg = Load<KOrvanItemMergeDlgNew>();
    ASSERT_NE(dlg, nullptr);
    const int32_t equipType = CItemMergeManager::TransEquipClassify2MergeEquipType(0);
    const int32_t mergeType = CItemMergeManager::TransMergeScroll_Equip2Additive(equipType, 0);
    ASSERT_NE(mergeType, 26);
    auto idAt = [&](int32_t level) {
        uint16_t id = 0;
        EXPECT_EQ(CItemMergeManager::ComposeEquipMergeID(id, mergeType, equipType, level), 0);
        return id;
    };
    CCompItemData* sword = nullptr;
    ASSERT_EQ(m_Main.GetItemAreaMain()->GetItemByIdx(0, sword), 0);
    sword->SetMergeID(idAt(5));
    for (const auto& [entry, level] : {std::pair{1, 2}, std::pair{2, 11}}) {
        SEXTMERGEINFO* ext = nullptr;
        ASSERT_EQ(sword->GetExtMergeInfo(entry, &ext), 0);
        ASSERT_NE(ext, nullptr);
        ext->wMergeID = idAt(level);
    }
    dlg->m_oOriginEquip.bySource = eItemOpSource_Backpack;
    dlg->m_oOriginEquip.unItemID = kSword;
    dlg->m_oOriginEquip.byIndex = 0;
    struct SCase {
        int32_t kind;
        int32_t result;
        int32_t level;  // of the new merge id
    } cases[] = {{0, 0, 6}, {1, 0, 3}, {2, 0, 12}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        dlg->SetMergeKind(c.kind);
        uint16_t id = 0;
        ASSERT_EQ(dlg->CheckSelectScroll(id, 0), c.result);
        int32_t level = 0;
        ASSERT_EQ(CItemMergeManager::GetMargeLevByMergeID(id, level), 0);
        EXPECT_EQ(level, c.level);
    }
    // An entry at the top level refuses the scroll with 5 (51807).
    SEXTMERGEINFO* ext = nullptr;
    ASSERT_EQ(sword->GetExtMergeInfo(2, &ext), 0);
    ext->wMergeID = idAt(12);
    dlg->SetMergeKind(2);
    uint16_t id = 0;
    EXPECT_EQ(dlg->CheckSelectScroll(id, 0), 5);
}

TEST_F(NewItemMergeWindowTest, DropsAndTheScrollChoiceAsAPlayerMakesThem) {
    auto* dlg = Load<KOrvanItemMergeDlgNew>();
    ASSERT_NE(dlg, nullptr);
    auto drop = [&](uint32_t id, int slot) {
        SDragData drag;
        drag.m_wSourceKind = 1;
        drag.m_dwItemId = id;
        drag.m_wSlotIndex = uint16_t(slot);
        return dlg->OnDrop(&drag);
    };
    // Kind 1 needs a merge on the item: 20226, the slot unchanged.
    dlg->SetMergeKind(1);
    size_t before = ChatLines().size();
    drop(kSword, 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(20226)});
    EXPECT_TRUE(dlg->m_oOriginEquip.IsEmpty());
    dlg->SetMergeKind(0);
    drop(kSword, 0);
    EXPECT_EQ(dlg->m_oOriginEquip.unItemID, kSword);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 1);
    drop(kDust, 5);  // neither equipment nor the stone: nothing
    EXPECT_TRUE(dlg->m_oMergeStickyStone.IsEmpty());
    drop(kStone, 3);
    EXPECT_EQ(dlg->m_oMergeStickyStone.unItemID, kStone);
    // Rows past the last scroll do nothing; row 0 chooses scroll 0.
    dlg->OnCommand(20, 13);
    EXPECT_EQ(dlg->eNewScrollType, KOrvanItemMergeDlgNew::kNoScroll);
    dlg->OnCommand(20, 0);
    EXPECT_EQ(dlg->eNewScrollType, 0);
    EXPECT_NE(dlg->m_wNewMergeID, 0);
    dlg->OnOK();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload[27], 54);
    EXPECT_EQ(Sent().Sent()[0].payload[3], 3);
}

}  // namespace
