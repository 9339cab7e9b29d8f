// The new merge windows as the sample lays them out (815 and its
// English-region form 819): children bound by order, the scroll rows'
// forced states, the material icons' counts and states, the chance text,
// the result labels, the guide button's events, the Extend positions, the
// backpack's double click and, with automatic placement, the sword and
// scroll kept for another agree.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ItemOperationTestSupport.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "TestPaths.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "crafting/ItemMergeMessages.h"
#include "items/KOrvanItemMergeDlg.h"
#include "items/ItemMergeManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/PlayerItemState.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

namespace {

std::vector<int> DisplayTextIds() {
    std::vector<int> ids = {1253, 18956, 50045, 2100, 15863, 15902, 15903, 15907, 15908, 15909, 15919, 15921, 15923, 19380, 20223,
                            20224, 20225, 20226, 20227};
    for (int id = 51801; id <= 51816; ++id) ids.push_back(id);
    return ids;
}

// The sample's layout of a window kind, as a layout the loader reads.
std::string SampleLayout(const std::string& kind, const std::string& extraChild = std::string()) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"" + kind + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    if (end == std::string::npos) return std::string();
    std::string window = all.substr(start, end - start);
    window.replace(0, head.size(), "<Dialog Class=\"" + kind + "\"");
    if (!extraChild.empty()) {
        // After the fourth gold icon (the box's place in the region-4 form).
        size_t at = 0;
        for (int k = 0; k < 4; ++k) at = window.find("CutPicWidth=\"24\" CutPicHeight=\"24\"/>", at + 1);
        at = window.find('\n', at);
        window.insert(at + 1, extraChild + "\n");
    }
    return "<Layout>" + window + "</Dialog></Layout>";
}

std::string StoneBox() {
    return R"(<Child Kind="KOrvanAutoPutItem" X="140" Y="176" Width="200" Height="60">)"
           R"(<Child Kind="KWindowBase" X="0" Y="0" Width="40" Height="12"/>)"
           R"(<Child Kind="KWindowBase" X="100" Y="20" Width="36" Height="36"/>)"
           R"(<Child Kind="KItemPicture" X="4" Y="20" Width="32" Height="32"/>)"
           R"(<Child Kind="KCheckBox" X="40" Y="30" Width="16" Height="16"/>)"
           R"(<Child Kind="KWindowBase" X="4" Y="20" Width="32" Height="32"/>)"
           R"(</Child>)";
}

class NewItemMergeDisplayTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kSword = 10, kStone = 528, kDust = 2001 };
    NewItemMergeDisplayTest()
        : ItemOperationFixture("newmergedisplay", DisplayTextIds(), {{51817, "Chance "}, {15918, "<%s>"}, {15920, "%d>%d"}}) {
        Switches().Set(FO_ENABLENEWMERGESYSTEM, 1);
        Switches().Set(FO_ENABLEMERGEEQUIPTYPE_WEAPON, 1);
        Switches().Set(FO_MAXMERGELEV, 12);
        m_pMerges = Singletons().Fresh<CItemMergeManager>();
        Item(kSword, 0);
        m_pItems->m_arrpEquipmentAttr[kSword]->byEquipRank = 1;
        Item(kStone, 528);
        Item(kDust, 300);
        SItemMergeData row;
        row.wMergeID = 1;
        row.nPayGold = 500;
        row.nOptionCount = 1;
        row.unzMaterialItemID[0] = kDust;
        row.zwMaterialCount[0] = 5;
        m_pMerges->AddMergeData(row);
        Put(0, kSword);
        Put(3, kStone);
        m_pDust = Put(5, kDust, 3);
        m_Main.m_nGold = 5000;
    }
    template <class T>
    T* LoadSample(const std::string& extra = std::string()) {
        const std::string kind = T::kKind == KOrvanItemMergeDlgNew::kKind ? "KOrvanItemMergeDlgNew" : "KOrvanItemMergeExtendDlgNew";
        const std::string layout = SampleLayout(kind, extra);
        EXPECT_FALSE(layout.empty());
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout, "WindowState.xml");
        T* dlg = made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
        if (dlg) dlg->ShowWindow(eShow_Show, 0);
        return dlg;
    }
    static int Drop(KOrvanItemMergeDlgNew& dlg, uint32_t id, int slot) {
        SDragData drag;
        drag.m_wSourceKind = 1;
        drag.m_dwItemId = id;
        drag.m_wSlotIndex = uint16_t(slot);
        return dlg.OnDrop(&drag);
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
    static std::u16string Rate(const KOrvanItemMergeDlgNew& dlg) { return std::u16string(dlg.m_strRate.View()); }
    CItemMergeManager* m_pMerges = nullptr;
    CCompItemData* m_pDust = nullptr;

    // The stone-box window with automatic placement on (region 4) and nine
    // dust held; null when it does not load so.
    KOrvanItemMergeDlgNew* LoadAutoPutStoneWindow() {
        Switches().Set(FO_BASETABLEREGION, 4);
        Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
        m_pDust->SetCount(9);
        auto* dlg = LoadSample<KOrvanItemMergeDlgNew>(StoneBox());
        return dlg && dlg->m_pAutoPutBox && dlg->AutoPutOn() ? dlg : nullptr;
    }
};

TEST_F(NewItemMergeDisplayTest, TheSampleLayoutsBindTheirChildrenByOrder) {
    auto* plain = LoadSample<KOrvanItemMergeDlgNew>();
    ASSERT_NE(plain, nullptr);
    // 4 + 10 rows + bar + 5 + 5 (equipment, frame, stone, kept, slot frame)
    // + 4 gold + 5 material labels + 3 + 6 result labels, then the cost's
    // caption.
    EXPECT_EQ(plain->m_nBound, 43);
    EXPECT_EQ(plain->m_vecChild.Count(), 44);
    // The fixed label names the equipment over its icon, clear of the
    // cost's row (a cost caption there said so over the socket windows'
    // equipment too).
    const auto namesTheEquipmentOverItsIcon = [](const KOrvanItemMergeDlgNew& dlg) {
        ASSERT_NE(dlg.m_pFixedLabel, nullptr);
        ASSERT_NE(dlg.m_pEquipIcon, nullptr);
        const KWindowBase& label = *dlg.m_pFixedLabel;
        const KWindowBase& icon = *dlg.m_pEquipIcon;
        EXPECT_LE(label.m_nY + label.m_nHeight, icon.m_nY);
        EXPECT_GE(label.m_nY + label.m_nHeight, icon.m_nY - 8);
        const int centre = label.m_nX + label.m_nWidth / 2;
        EXPECT_TRUE(centre >= icon.m_nX && centre <= icon.m_nX + icon.m_nWidth) << centre;
    };
    namesTheEquipmentOverItsIcon(*plain);
    ASSERT_NE(plain->m_pAgreeButton, nullptr);
    EXPECT_EQ(plain->m_pAgreeButton->m_nButtonState, 2);
    for (KTextButton* line : plain->m_apLine) EXPECT_NE(line, nullptr);
    EXPECT_NE(plain->m_pScrollBar, nullptr);
    EXPECT_EQ(plain->m_pAutoPutBox, nullptr);  // the sample's region has no box
    for (KWindowBase* label : plain->m_apResultLabel) {
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->IsHidden());  // no merge chosen
    }
    EXPECT_EQ(std::u16string(plain->m_apResultLabel[2]->GetStaticText(0).View()), S(15919));
    EXPECT_EQ(std::u16string(plain->m_apResultLabel[4]->GetStaticText(0).View()), S(15921));
    EXPECT_EQ(std::u16string(plain->m_pFixedLabel->GetStaticText(0).View()), S(15902));
    EXPECT_EQ(std::u16string(plain->m_apMaterialLabel[2]->GetStaticText(0).View()), S(15903) + u"3");
    EXPECT_FALSE(plain->m_apMaterialLabel[0]->IsHidden());
    // The guide button shows while no stone lies in the window.
    ASSERT_NE(plain->m_pGuideButton, nullptr);
    EXPECT_FALSE(plain->m_pGuideButton->IsHidden());

    auto* extend = LoadSample<KOrvanItemMergeExtendDlgNew>();
    ASSERT_NE(extend, nullptr);
    EXPECT_EQ(extend->m_nBound, 38);
    namesTheEquipmentOverItsIcon(*extend);
    for (int k = 0; k < 5; ++k) EXPECT_NE(extend->m_apLine[k], nullptr);
    for (int k = 5; k < 10; ++k) EXPECT_EQ(extend->m_apLine[k], nullptr);
    // The material captions are hidden (their texts still set).
    for (KWindowBase* label : extend->m_apMaterialLabel) {
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->IsHidden());
    }
    EXPECT_EQ(std::u16string(extend->m_apMaterialLabel[0]->GetStaticText(0).View()), S(15903) + u"1");
    ASSERT_NE(extend->m_apResultLabel[5], nullptr);
}

TEST_F(NewItemMergeDisplayTest, RowsMaterialsResultsAndTheChanceFollowTheChoice) {
    auto* dlg = LoadSample<KOrvanItemMergeDlgNew>();
    ASSERT_NE(dlg, nullptr);
    // No equipment: every row disabled.
    for (KTextButton* line : dlg->m_apLine) EXPECT_EQ(line->m_nButtonState, 2);
    Drop(*dlg, kSword, 0);
    ASSERT_EQ(dlg->m_oOriginEquip.unItemID, kSword);
    EXPECT_FALSE(dlg->m_pEquipIcon->IsHidden());
    // The rows a weapon may take are enabled, the others forced off.
    for (int t = 0; t < 10; ++t) {
        bool allowed = false;
        for (int j = 0; j <= 25; ++j)
            allowed = allowed || (CItemMergeManager::CheckEquipAdditivePair(0, j) && CItemMergeManager::TransMergeType2Scroll(j) == t);
        EXPECT_EQ(dlg->m_apLine[t]->m_nButtonState, allowed ? 0 : 2) << t;
    }
    EXPECT_EQ(dlg->m_apLine[0]->m_nButtonState, 0);
    dlg->OnCommand(20, 0);
    ASSERT_EQ(dlg->m_wNewMergeID, 1);
    EXPECT_EQ(dlg->m_apLine[0]->m_nButtonState, 1);  // the chosen row pressed
    // 3 of the 5 needed: count 3 of 5, forbidden state; the agree stays off.
    KItemPicture* material = dlg->m_apMaterialIcon[0];
    EXPECT_FALSE(material->IsHidden());
    EXPECT_EQ(material->m_wCount, 3);
    EXPECT_EQ(material->m_wMax, 5);
    EXPECT_EQ(material->m_nIconState, KItemPicture::eIcon_Forbid);
    EXPECT_TRUE(dlg->m_apMaterialIcon[1]->IsHidden());
    for (KWindowBase* label : dlg->m_apResultLabel) EXPECT_FALSE(label->IsHidden());
    EXPECT_EQ(std::u16string(dlg->m_apResultLabel[3]->GetStaticText(0).View()), u"0>1");
    // 7 owned: 5 of 5, plain state; with the stone in, agree is on.
    m_pDust->SetCount(7);
    dlg->UpdateMaterialIcon();
    EXPECT_EQ(material->m_wCount, 5);
    EXPECT_EQ(material->m_nIconState, KItemPicture::eIcon_None);
    dlg->UpdateBtnState();
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);  // no stone yet
    Drop(*dlg, kStone, 3);
    EXPECT_FALSE(dlg->m_pStoneIcon->IsHidden());
    EXPECT_TRUE(dlg->m_pGuideButton->IsHidden());
    dlg->UpdateBtnState();
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    // The stone taken out turns agree off; the backpack's double click puts
    // it back and turns agree on again by itself.
    dlg->OnCommand(3 | (7 << 16), KOrvanItemMergeDlgNew::kStoneSubId);
    ASSERT_TRUE(dlg->m_oMergeStickyStone.IsEmpty());
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    CCompItemData* stone = nullptr;
    m_Main.GetItemAreaMain()->GetItemByIdx(3, stone);
    ASSERT_NE(stone, nullptr);
    dlg->OnItemMergeByItemDlg(stone->Head(), 3);
    ASSERT_EQ(dlg->m_oMergeStickyStone.unItemID, kStone);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    // The chance: probability / 10 + MERGERPROB / 10, capped at 100.
    Switches().Set(FO_ENABLESHOWSUCCESSRATE, 1);
    Switches().Set(FO_ENABLEITEMMERGESHOWCLIENTPROB, 1);
    SMergeProbRow prob;
    prob.nMergeLev = 1;
    prob.arrClass[0].nClass = 1;
    prob.arrClass[0].nProb = 980;
    ASSERT_TRUE(m_pMerges->AddMergeProbRow(prob));
    EXPECT_FALSE(m_pMerges->AddMergeProbRow(prob));  // not the next level
    Switches().Set(FO_MERGERPROB, 50);
    dlg->UpdateRenderString();
    EXPECT_EQ(Rate(*dlg), u"Chance 100%");
    EXPECT_EQ(std::u16string(dlg->m_pCaptionLabel->GetStaticText(0).View()), u"Chance 100%");
    Singletons().Fresh<CItemMergeManager>();
    m_pMerges = CItemMergeManager::Instance();
    SItemMergeData row;
    row.wMergeID = 1;
    row.nPayGold = 500;
    m_pMerges->AddMergeData(row);
    prob.arrClass[0].nProb = 455;
    ASSERT_TRUE(m_pMerges->AddMergeProbRow(prob));
    Switches().Set(FO_MERGERPROB, 0);
    dlg->UpdateRenderString();
    EXPECT_EQ(Rate(*dlg), u"Chance 46%");
    // The choice cleared: 51817 alone, no cost, the results hidden.
    dlg->ClearChoice();
    dlg->UpdateRenderString();
    EXPECT_EQ(Rate(*dlg), u"Chance ");
    EXPECT_TRUE(dlg->m_strCost.IsEmpty());
    for (KWindowBase* label : dlg->m_apResultLabel) EXPECT_TRUE(label->IsHidden());
}

TEST_F(NewItemMergeDisplayTest, TheGuideButtonOpensItsGuideAndTheStoneComesOutAgain) {
    auto* dlg = LoadSample<KOrvanItemMergeDlgNew>();
    ASSERT_NE(dlg, nullptr);
    // The guide events: 35 (the button's own type) and 4 while no stone lies
    // in the window; other parameters and a stone in the window do nothing.
    // (With the guides on and the mall shut, a guide says 1253.)
    Singletons().Fresh<CItemFunctionManager>();
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Switches().Set(FO_ENABLEIBSHOP, 0);
    for (int32_t guide : {35, 4, 2}) {
        const size_t before = ChatLines().size();
        dlg->OnCommand(58, guide);
        EXPECT_EQ(NewLines(before).size(), guide == 2 ? 0u : 1u) << guide;
    }
    Drop(*dlg, kStone, 3);
    EXPECT_EQ(m_pBackpack->GetDragCount(kStone, 3), 1);
    size_t before = ChatLines().size();
    dlg->OnCommand(58, 35);
    EXPECT_EQ(NewLines(before).size(), 0u);
    // A double click on the stone gives it back and shows the guide again.
    dlg->OnCommand(3 | (7 << 16), KOrvanItemMergeDlgNew::kStoneSubId);
    EXPECT_TRUE(dlg->m_oMergeStickyStone.IsEmpty());
    EXPECT_EQ(m_pBackpack->GetDragCount(kStone, 3), 0);
    EXPECT_FALSE(dlg->m_pGuideButton->IsHidden());
    // The backpack's double click takes the sword and the stone.
    CCompItemData* sword = nullptr;
    m_Main.GetItemAreaMain()->GetItemByIdx(0, sword);
    ASSERT_NE(sword, nullptr);
    dlg->OnItemMergeByItemDlg(sword->Head(), 0);
    EXPECT_EQ(dlg->m_oOriginEquip.unItemID, kSword);
    CCompItemData* stone = nullptr;
    m_Main.GetItemAreaMain()->GetItemByIdx(3, stone);
    ASSERT_NE(stone, nullptr);
    dlg->OnItemMergeByItemDlg(stone->Head(), 3);
    EXPECT_EQ(dlg->m_oMergeStickyStone.unItemID, kStone);
    // Escape closes it (never refused) and ends the NPC function.
    dlg->OnCancel();
    EXPECT_TRUE(dlg->IsHidden());
    EXPECT_TRUE(dlg->m_oOriginEquip.IsEmpty());
    ASSERT_GE(m_Main.m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(m_Main.m_vecNpcFuncViewRequest[0].nKind, 6);
}

TEST_F(NewItemMergeDisplayTest, TheExtendFormPlacesItsCostAndEffectsByItsOwnRules) {
    auto* extend = LoadSample<KOrvanItemMergeExtendDlgNew>();
    auto* plain = LoadSample<KOrvanItemMergeDlgNew>();
    ASSERT_NE(extend, nullptr);
    ASSERT_NE(plain, nullptr);
    // The cost: right edge 184 for 815; for 819 after the fitted caption.
    EXPECT_EQ(plain->CostX(), KOrvanItemMergeDlgNew::kCostRight);
    EXPECT_EQ(extend->CostX(), KWindowManager::CalculationEndWord(KBasicString(S(15907).c_str()), 65, 0, 250, 0, 14));
    // The effects: (134, 203), or the centre of the equipment icon.
    EXPECT_EQ(plain->EffectOffset().x, 134);
    EXPECT_EQ(plain->EffectOffset().y, 203);
    const KItemPicture* icon = extend->m_pEquipIcon;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(extend->EffectOffset().x, icon->m_nX + icon->m_nWidth / 2);
    EXPECT_EQ(extend->EffectOffset().y, icon->m_nY + icon->m_nHeight / 2);
    // 819's rows keep their caption's own place and move only by the
    // 100-pixel text offset (no vertical centring in the 22-pixel row).
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const KTextButton* row = extend->m_apLine[k];
        ASSERT_NE(row, nullptr);
        ASSERT_GT(row->m_nHeight, 0);
        EXPECT_EQ(row->m_Caption.m_nY, 0);
        EXPECT_EQ(row->m_Caption.m_nX, 0);
        EXPECT_EQ(row->m_nTextOffsetX, 100);
    }
    Drop(*extend, kSword, 0);
    extend->OnCommand(20, 0);
    extend->ShowSuccessEffect();
    EXPECT_EQ(std::u16string(extend->Cycle().LastEffectName().View()), u"UIEM01.006");
    // Five rows: a sixth row's event does nothing.
    extend->ClearChoice();
    extend->OnCommand(20, 5);
    EXPECT_EQ(extend->eNewScrollType, KOrvanItemMergeDlgNew::kNoScroll);
}

// With automatic placement the answer finds the sword again for another
// attempt only while it may still be merged: locked (18956) or with an
// unbind entry (50045) it leaves the window; else it stays, shown as taken.
TEST_F(NewItemMergeDisplayTest, TheAnswerRegainsOnlyASwordThatMayStillBeMerged) {
    Switches().Set(FO_BASETABLEREGION, 4);
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    auto* dlg = LoadSample<KOrvanItemMergeDlgNew>(StoneBox());
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->AutoPutOn());
    CCompItemData* sword = nullptr;
    ASSERT_EQ(m_Main.GetItemAreaMain()->GetItemByIdx(0, sword), CItemAreaMain::kFound);
    ASSERT_NE(sword, nullptr);
    m_Main.ItemState().m_vecPaymentUnbind.PushBack(SPaymentUnbindData{0, 0, 10});
    const int32_t noEntry = sword->nPaymentUnbindIdx;
    // A sword that fails several checks shows the first one's message: the
    // lock comes before the merge kind (a kind-1 window needs the sword's
    // own merge, which this one lacks), and only the first is shown.
    struct Case {
        const char* what;
        bool locked, unbound;
        int32_t kind;
        std::u16string refusal;
    } const cases[] = {
        {"a plain sword stays", false, false, 0, u""},
        {"a locked sword leaves", true, false, 0, S(18956)},
        {"a sword with an unbind entry leaves", false, true, 0, S(50045)},
        {"a sword without the kind's base leaves", false, false, 1, S(20226)},
        {"a locked sword without the kind's base says it is locked", true, false, 1, S(18956)},
        {"the kind's base is checked before the unbind entry", false, true, 1, S(20226)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg->ClearData();
        dlg->m_nMergeKind = 0;
        Drop(*dlg, kSword, 0);
        ASSERT_EQ(dlg->m_oOriginEquip.unItemID, kSword);
        dlg->m_nMergeKind = c.kind;
        sword->Head().SetDynamicFlag(5, c.locked ? 1 : 0);
        sword->nPaymentUnbindIdx = c.unbound ? 0 : noEntry;
        m_pBackpack->ClearDragCount();
        const size_t before = ChatLines().size();
        EXPECT_EQ(Handle(Answer(10, 0)), 0);
        const std::vector<std::u16string> lines = NewLines(before);
        for (const std::u16string& refusal : {S(18956), S(50045), S(20226)})
            EXPECT_EQ(std::count(lines.begin(), lines.end(), refusal), refusal == c.refusal ? 1 : 0);
        EXPECT_EQ(dlg->m_oOriginEquip.unItemID, c.refusal.empty() ? uint32_t(kSword) : 0u);
        EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), c.refusal.empty() ? 1 : 0);
        sword->Head().SetDynamicFlag(5, 0);
        sword->nPaymentUnbindIdx = noEntry;
    }
    dlg->m_nMergeKind = 0;
    // A sword gone from its slot: the notice line, word for word, and the
    // window emptied.
    dlg->ClearData();
    Drop(*dlg, kSword, 0);
    ASSERT_EQ(dlg->m_oOriginEquip.unItemID, kSword);
    m_Main.GetItemAreaMain()->RemoveItem(0);
    KLogCapture log;
    EXPECT_EQ(Handle(Answer(10, 0)), 0);
    EXPECT_TRUE(dlg->m_oOriginEquip.IsEmpty());
    const std::string dump = log.Dump();
    EXPECT_NE(dump.find("RegetMergeItem()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=0"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("::RegetMergeItem()"), std::string::npos) << dump;
}

// Agree with the stone box ticked but holding no stone stops with the
// window's own text 15923 alone, and nothing is sent.
TEST_F(NewItemMergeDisplayTest, ATickedEmptyStoneBoxStopsAgreeWithTheWindowsText) {
    auto* dlg = LoadAutoPutStoneWindow();
    ASSERT_NE(dlg, nullptr);
    Drop(*dlg, kSword, 0);
    dlg->OnCommand(20, 0);
    ASSERT_EQ(dlg->m_wNewMergeID, 1);
    KOrvanAutoPutItem* box = dlg->m_pAutoPutBox;
    ASSERT_NE(box->m_pItemPic, nullptr);
    ASSERT_NE(box->m_pCheckBox, nullptr);
    box->m_pItemPic->m_dwItemId = 0;
    box->EnableCheckBox(1);
    box->m_pCheckBox->SetCheck(1);
    // The stone left the box after the button was last refreshed.
    dlg->m_pAgreeButton->ForceButtonState(0);
    Sent().Clear();
    const size_t before = ChatLines().size();
    dlg->OnAgree();
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(15923)});
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(NewItemMergeDisplayTest, WithAutomaticPlacementTheSwordAndScrollStayForAnotherAgree) {
    auto* dlg = LoadAutoPutStoneWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_nBound, 44);
    EXPECT_EQ(dlg->m_pAutoPutBox->GuideType(), KOrvanItemMergeDlgNew::kGuideType);
    EXPECT_TRUE(dlg->m_pGuideButton->IsHidden());
    EXPECT_TRUE(dlg->m_pStoneFrame->IsHidden());
    // After a drop the empty box says 15923; a dropped stone is ignored.
    size_t before = ChatLines().size();
    Drop(*dlg, kSword, 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(15923)});
    before = ChatLines().size();
    Drop(*dlg, kStone, 3);
    EXPECT_TRUE(dlg->m_oMergeStickyStone.IsEmpty());
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(15923)});
    // So does a backpack item the window takes nowhere.
    before = ChatLines().size();
    Drop(*dlg, kDust, 5);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(15923)});
    EXPECT_EQ(dlg->m_oOriginEquip.unItemID, kSword);
    dlg->OnCommand(20, 0);
    ASSERT_EQ(dlg->m_wNewMergeID, 1);
    // The box ticked on the stone: agree is on.
    KOrvanAutoPutItem* box = dlg->m_pAutoPutBox;
    ASSERT_NE(box->m_pItemPic, nullptr);
    ASSERT_NE(box->m_pCheckBox, nullptr);
    auto tick = [&] {
        box->m_pItemPic->m_dwItemId = kStone;
        box->m_pItemPic->m_nIndex = 3;
        box->EnableCheckBox(1);
        box->m_pCheckBox->SetCheck(1);
        dlg->UpdateBtnState();
    };
    tick();
    ASSERT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Sent().Clear();
        dlg->OnAgree();
        ASSERT_EQ(Sent().Sent().size(), 1u);
        EXPECT_EQ(Sent().Sent()[0].payload[3], 3);
        EXPECT_EQ(Sent().Sent()[0].payload[27], 54);
        EXPECT_EQ(Handle(Answer(10, 0)), 0);
        // The sword found again where the answer says, the scroll kept.
        EXPECT_EQ(dlg->m_oOriginEquip.unItemID, kSword);
        EXPECT_EQ(dlg->eNewScrollType, 0);
        EXPECT_EQ(dlg->m_wNewMergeID, 1);
        tick();
        EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    }
    // A ticked box whose stone is all gone is unticked; agree stays off.
    m_Main.GetItemAreaMain()->RemoveItem(3);
    dlg->UpdateBtnState();
    EXPECT_EQ(box->m_pCheckBox->GetCheck(), 0);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    // Origin 2: the log line, the window emptied.
    KLogCapture log;
    EXPECT_EQ(Handle(Answer(0, 2)), 0);
    EXPECT_TRUE(dlg->m_oOriginEquip.IsEmpty());
    EXPECT_NE(log.Dump().find("KOrvanItemMergeDlgNew::ClearData4Response() ServerResponseData ERROR!! byOriginEquipPositionType=2"),
              std::string::npos)
        << log.Dump();
}

// With automatic placement and no scroll chosen an item change checks no
// scroll (no message) but still refreshes the texts: the money follows.
TEST_F(NewItemMergeDisplayTest, AnItemChangeWithoutAScrollStillRefreshesTheTexts) {
    auto* dlg = LoadAutoPutStoneWindow();
    ASSERT_NE(dlg, nullptr);
    Drop(*dlg, kSword, 0);
    ASSERT_EQ(dlg->eNewScrollType, KOrvanItemMergeDlgNew::kNoScroll);
    EXPECT_EQ(std::u16string(dlg->m_strMoney.View()), u"5000");
    m_Main.m_nGold = 7250;
    const size_t before = ChatLines().size();
    dlg->RefreshUI();
    EXPECT_EQ(NewLines(before).size(), 0u);
    EXPECT_EQ(dlg->eNewScrollType, KOrvanItemMergeDlgNew::kNoScroll);
    EXPECT_EQ(std::u16string(dlg->m_strMoney.View()), u"7250");
}

}  // namespace
