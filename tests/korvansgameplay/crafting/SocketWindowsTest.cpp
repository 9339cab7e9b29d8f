// The socket windows as a player meets them, read from the sample layouts
// (800, 801, 803, 817): the children bound by order, items dropped in with
// their icons and socket pictures, agree with the work bar, the exact
// request at the full bar, the answer's message and reset, the dismount
// choice changed while busy, rates and costs as the window shows them, the
// automatic placement boxes' refusals, the socket tips and bad answers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "ItemOperationTestSupport.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"
#include "character/ItemFunctionManager.h"
#include "items/ItemMergeManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "base/ItemRecords.h"
#include "items/KOrvanAutoPutItem.h"
#include "ui/IconPictureDrawing.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

namespace {

// One window of the sample layout file, as a layout of its own.
std::string SampleWindow(const std::string& cls) {
    std::ifstream file(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t at = all.find("<Window Kind=\"" + cls + "\"");
    if (at == std::string::npos) return {};
    const size_t end = all.find("</Window>", at);
    std::string window = all.substr(at, end - at);
    window.replace(0, std::string("<Window Kind=").size(), "<Dialog Class=");
    return "<Layout>" + window + "</Dialog></Layout>";
}

std::vector<int> SocketWindowTextIds() {
    return {1253, 15902, 15908, 18956, 19301, 19302, 19303, 19304, 19305, 19308, 19309, 19310, 19330, 19333, 19341,
            19347, 19348, 19349, 19350, 19373, 19374, 19375, 19377, 19379, 19380, 51812};
}
std::vector<std::pair<int, std::string>> SocketWindowTexts() {
    return {{19345, "punched %s %s %d/%d"}, {19351, "mounted %s %s"}, {19376, "removed %s"}, {51817, "Chance "}};
}

class SocketWindowsTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kWeapon = 30, kLowWeapon = 31, kLucky = 500, kLucky155 = 501, kAnti = 506, kTool = 513,
                      kToolGrade5 = 514, kToolGrade8 = 515, kStone = 2301, kPliers = KOrvanItemDismountDlg::kPliersItemID };
    SocketWindowsTest() : ItemOperationFixture("socketwindows", SocketWindowTextIds(), SocketWindowTexts()) {
        m_pItems->m_arrpMountStoneData.resize(kItemIdSlots);
        Singletons().Fresh<CItemMountManager>();
        Singletons().Fresh<CItemMergeManager>();
        Item(kWeapon, 0, {}, 21).strItemName = KBasicString(u"Blade");
        Item(kLowWeapon, 0, {}, 1).strItemName = KBasicString(u"Dagger");
        for (uint32_t id : {kWeapon, kLowWeapon}) {
            m_pItems->m_arrpEquipmentAttr[id]->nMaxHole = id == kWeapon ? 3 : 6;
            m_pItems->m_arrpEquipmentAttr[id]->byEquipRank = 1;
        }
        Item(kLucky, 500, {150, 1});
        Item(kLucky155, 500, {155, 1});
        Item(kAnti, 506, {0, 1, 1, 0});  // level 1: protects up to MinLev 10
        Item(kTool, 513, {1}).strItemName = KBasicString(u"Drill");
        Item(kToolGrade5, 513, {5});
        Item(kToolGrade8, 513, {8});
        Item(kStone, 508, {1}).strItemName = KBasicString(u"Ruby");
        Item(kPliers, 600).strItemName = KBasicString(u"Pliers");
        auto row = std::make_unique<SMOUNTSTONEDATA>();
        row->unItemID = kStone;
        row->nEquipKind = CItemManager::GetMountStoneEquipKind(0);
        row->vecAddOn = AddOnList{{16, 5}};
        m_pItems->m_arrpMountStoneData[kStone] = std::move(row);
        m_Main.m_nGold = 100000;
    }
    template <class T>
    T* Load(const char* cls) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), SampleWindow(cls));
        T* dlg = made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
        if (dlg) dlg->ShowWindow(eShow_Show, 0);
        return dlg;
    }
    static void Sockets(CCompItemData* item, std::initializer_list<uint16_t> entries) {
        if (!item->pvecwMountStone) item->pvecwMountStone = new KVector<uint16_t>;
        item->pvecwMountStone->Resize(0);
        for (uint16_t e : entries) item->pvecwMountStone->PushBack(e);
    }
    static int Drop(KDialogBase* dlg, uint32_t id, int slot) {
        SDragData drag;
        drag.m_wSourceKind = 1;
        drag.m_dwItemId = id;
        drag.m_wSlotIndex = uint16_t(slot);
        return dlg->OnDrop(&drag);
    }
    // The mount window shown, with the weapon from slot 2 (one socket, still
    // empty) and a stone from slot 5 (three there) dropped on it; null when
    // the window is not made. The weapon's record goes to `weapon`.
    KOrvanItemMountDlg* LoadMountWithStone(CCompItemData** weapon = nullptr) {
        CCompItemData* item = Put(2, kWeapon);
        Sockets(item, {0xFFFE});
        Put(5, kStone, 3);
        if (weapon) *weapon = item;
        auto* dlg = Load<KOrvanItemMountDlg>("KOrvanItemMountDlg");
        if (!dlg) return nullptr;
        Drop(dlg, kWeapon, 2);
        Drop(dlg, kStone, 5);
        return dlg;
    }
    // Puts the lucky stone (when there is one) in slot 4 and drops it on the
    // window, then checks the rate and the cost the window shows, and that
    // it shows no money; the stone leaves slot 4 again after.
    template <class Dlg>
    void ExpectRateWithLucky(Dlg* dlg, uint32_t lucky, const char16_t* rate, const char16_t* cost) {
        if (lucky) {
            Put(4, lucky);
            Drop(dlg, lucky, 4);
        }
        EXPECT_EQ(dlg->m_strRate, KBasicString(rate));
        EXPECT_EQ(dlg->m_strCost, KBasicString(cost));
        EXPECT_TRUE(dlg->m_strMoney.IsEmpty());
        m_Main.GetItemAreaMain()->RemoveItem(4);
    }
    static std::vector<uint8_t> Answer(uint8_t result, uint8_t index, uint32_t id) {
        CMessageWriter w;
        SItemMountResult{0x0102030405060708ull, 0, result, index, id}.Write(w);
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }
    // The string tables read again, with these texts in place of the
    // fixture's (a table read since the windows were built).
    void ReadTexts(const std::vector<std::pair<int, std::string>>& changed) {
        std::map<int32_t, std::string> texts;
        for (int id : SocketWindowTextIds()) texts[id] = "s" + std::to_string(id);
        for (const auto& [id, text] : SocketWindowTexts()) texts[id] = text;
        for (const auto& [id, text] : changed) texts[id] = text;
        m_Tables.SetStrings(texts);
        m_Tables.Write(m_Tree);
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    }
    static std::u16string LabelText(KWindowBase* label) {
        return label ? std::u16string(label->GetStaticText(0).View()) : std::u16string(u"(none)");
    }
    // The socket pictures as (kind letter, picture name): '-' hidden.
    static std::vector<std::string> Pictures(const KOrvanItemSocketDlgBase* dlg) {
        std::vector<std::string> out;
        for (KItemPicture* picture : dlg->m_apSocketPic) {
            if (!picture || picture->IsHidden()) {
                out.push_back("-");
                continue;
            }
            const SCutPicData* cut = picture->m_pSpellTile ? picture->m_pSpellTile->AccessCutPic() : nullptr;
            std::string name;
            if (cut)
                for (char16_t c : cut->m_strPicName.View()) name += char(c);
            out.push_back(name + (picture->m_nWidth == 24 ? "/24" : "/32"));
        }
        return out;
    }
};

TEST_F(SocketWindowsTest, TheSampleLayoutsBindEveryChildByOrder) {
    auto* punch = Load<KOrvanItemPunchHoleDlg>("KOrvanItemPunchHoleDlg");
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->m_vecChild.Count(), KOrvanItemPunchHoleVirClass::kChildren);
    EXPECT_NE(punch->m_apGuideTrigger[1], nullptr);
    EXPECT_EQ(punch->m_apGuideTrigger[1]->m_nCommandValue, 11);
    EXPECT_NE(punch->m_pToolIcon, nullptr);
    EXPECT_EQ(punch->m_pEquipIcon->m_nIndex, 5);
    EXPECT_EQ(punch->m_apSocketPic[5]->m_nIndex, 13);
    EXPECT_NE(punch->m_apAutoPut[2], nullptr);
    EXPECT_TRUE(punch->m_apAutoPut[2]->IsHidden());  // no automatic placement in this configuration
    // The four labels at their places; the third is the title.
    EXPECT_EQ(punch->m_apLabel[0]->m_nX, 31);
    EXPECT_EQ(punch->m_apLabel[0]->m_nY, 300);
    EXPECT_EQ(punch->m_apLabel[2]->m_nWidth, 500);
    EXPECT_EQ(punch->m_pTitleLabel, punch->m_apLabel[2]);
    auto* extend = Load<KOrvanItemPunchHoleExtendDlg>("KOrvanItemPunchHoleExtendDlg");
    ASSERT_NE(extend, nullptr);
    EXPECT_EQ(extend->m_apLabel[1]->m_nX, 50);
    EXPECT_EQ(extend->m_apLabel[2]->m_nWidth, 400);
    // 817's effects sit over the equipment icon's centre.
    EXPECT_EQ(extend->m_nEffectX, extend->m_pEquipIcon->m_nX + 16);

    auto* mount = Load<KOrvanItemMountDlg>("KOrvanItemMountDlg");
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->m_vecChild.Count(), KOrvanItemMountDlg::kChildren);
    EXPECT_EQ(mount->m_pStoneIcon->m_nIndex, 0);
    EXPECT_EQ(mount->m_pGuideTrigger->m_nCommandValue, 12);
    EXPECT_NE(mount->m_pGoldCaption, nullptr);
    EXPECT_EQ(mount->m_apSocketPic[0]->m_nIndex, 8);
    EXPECT_NE(mount->m_pAutoPut, nullptr);

    auto* dismount = Load<KOrvanItemDismountDlg>("KOrvanItemDismountDlg");
    ASSERT_NE(dismount, nullptr);
    EXPECT_EQ(dismount->m_vecChild.Count(), KOrvanItemDismountDlg::kChildren);
    EXPECT_EQ(dismount->m_pPliersIcon->m_nIndex, 1);
    EXPECT_EQ(dismount->m_apSocketPic[0]->m_nIndex, 2);
    EXPECT_EQ(dismount->m_pGuideTrigger->m_nCommandValue, 13);
}

// Opening loads the fixed texts again before the other refreshes, and
// opening and closing end with the cost caption in its label: texts read
// since the window was built show at the next opening.
TEST_F(SocketWindowsTest, PunchWindowOpeningAndClosingShowTheTextsAsTheTablesReadThem) {
    auto* punch = Load<KOrvanItemPunchHoleDlg>("KOrvanItemPunchHoleDlg");
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(LabelText(punch->m_apLabel[1]), S(19303));
    punch->ShowWindow(eShow_Hide, 0);
    ReadTexts({{19303, "Price"}, {15902, "Gear"}, {19302, "Drill"}});
    punch->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(LabelText(punch->m_apLabel[1]), u"Price");
    EXPECT_EQ(std::u16string(punch->m_strEquipCaption.View()), u"Gear");
    EXPECT_EQ(std::u16string(punch->m_strToolCaption.View()), u"Drill");
    ReadTexts({{19303, "Fee"}});
    punch->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(LabelText(punch->m_apLabel[1]), u"Fee");
}

// 817 draws its cost behind the cost caption: the caption's x (50), a gap
// of 5 and the caption's text as it is cut to 300 pixels with "...".
TEST_F(SocketWindowsTest, TheExtendPunchWindowsCostStartsBehindItsCutCaption) {
    const std::string caption(60, 'W');  // 420 pixels at 7 a character
    ReadTexts({{19303, caption}});
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    auto* extend = Load<KOrvanItemPunchHoleExtendDlg>("KOrvanItemPunchHoleExtendDlg");
    ASSERT_NE(extend, nullptr);
    const int32_t behind =
        KWindowManager::CalculationEndWord(KBasicString(std::u16string(caption.begin(), caption.end()).c_str()), 50, 5, 300, 0, 14);
    EXPECT_LT(behind, 50 + 5 + 300) << "the cut text with its \"...\" fits in 300 pixels";
    extend->m_strCost = KBasicString(u"1500");
    extend->OnDirtyNotify();
    renderer.ClearCalls();
    extend->RenderWindow(KPoint{}, 0);
    int drawn = 0;
    for (const auto& call : renderer.Calls("DrawText")) {
        if (call.text != u"1500") continue;
        ++drawn;
        EXPECT_EQ(call.args[0], double(behind));
        EXPECT_EQ(call.args[1], 357.0);
        EXPECT_EQ(call.args[5], 14.0);
    }
    EXPECT_EQ(drawn, 1);
}

TEST_F(SocketWindowsTest, PunchWindowTakesItemsShowsSocketsAndSendsOneExactRequestAtTheFullBar) {
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {0xFFFE});
    Put(3, kTool, 4);
    Put(7, kTool, 2);
    auto* dlg = Load<KOrvanItemPunchHoleDlg>("KOrvanItemPunchHoleDlg");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    EXPECT_EQ(Drop(dlg, kWeapon, 2), 1);
    EXPECT_FALSE(dlg->m_pEquipIcon->IsHidden());
    // One opened socket, two that can still be opened (limit 3).
    EXPECT_EQ(Pictures(dlg), (std::vector<std::string>{"INLAY.INLAY005/24", "INLAY.INLAY003/24", "INLAY.INLAY003/24", "-",
                                                       "-", "-"}));
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);  // no tool yet
    EXPECT_EQ(Drop(dlg, kTool, 3), 1);
    EXPECT_EQ(dlg->m_pToolIcon->m_wCount, 6);  // both stacks, and none marked
    EXPECT_EQ(m_pBackpack->GetDragCount(kTool, 3), 0);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    EXPECT_EQ(dlg->m_strCost, KBasicString(u"2000"));  // 1000 + 500 x band 2
    EXPECT_EQ(dlg->m_strMoney, KBasicString(u"100000"));

    Sent().Clear();
    dlg->OnOK();
    EXPECT_TRUE(dlg->m_Cycle.IsBusy());
    EXPECT_TRUE(Sent().Sent().empty());               // nothing before the bar is full
    EXPECT_EQ(Drop(dlg, kTool, 7), 0);                // busy: refused
    EXPECT_EQ(dlg->m_oPunchHoleTool.byIndex, 3);
    dlg->OnCommand(KTimeBar::kTimeUpEvent, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 4);
    const uint8_t t0 = kTool & 0xFF, t1 = kTool >> 8;
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0, 2, 0, 0, 3, 0, 0, 0, kWeapon, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                              0, 0, t0, t1, 0, 0}));

    // The world opened a socket and used the first tool stack up: the
    // answer names the tool and the weapon with the new count, then the
    // tool slot points at the stack that is left.
    Sockets(weapon, {0xFFFE, 0xFFFE});
    m_Main.GetItemAreaMain()->RemoveItem(3);
    const size_t before = ChatLines().size();
    std::vector<uint8_t> bytes = Answer(0, 2, kWeapon);
    CMessageReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(CItemMountManager::Instance()->S2CItemPunchHole(reader), 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{u"punched Drill Blade 2/3"});
    EXPECT_FALSE(dlg->m_Cycle.IsBusy());
    EXPECT_EQ(dlg->m_oOriginEquip.unItemID, kWeapon);
    EXPECT_EQ(dlg->m_oPunchHoleTool.byIndex, 7);
    EXPECT_EQ(dlg->m_pToolIcon->m_wCount, 2);
    EXPECT_EQ(Pictures(dlg)[1], "INLAY.INLAY005/24");
    EXPECT_EQ(dlg->m_nSuccessEffects, 1);
}

// The punch window's equipment and stone icons keep their slot record's
// link value (the item's merge id), so a Shift-click links the item as it
// is; emptied icons drop it.
TEST_F(SocketWindowsTest, PunchIconsLinkTheirItemsWithTheSlotsLinkValue) {
    Put(2, kWeapon)->SetMergeID(0x0456);
    Put(4, kLucky)->SetMergeID(0x0012);
    Put(5, kTool);
    auto* dlg = Load<KOrvanItemPunchHoleDlg>("KOrvanItemPunchHoleDlg");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Drop(dlg, kWeapon, 2), 1);
    EXPECT_EQ(Drop(dlg, kLucky, 4), 1);
    ASSERT_FALSE(dlg->m_pEquipIcon->IsHidden());
    ASSERT_FALSE(dlg->m_pLuckyIcon->IsHidden());
    auto link = [](const KItemPicture* icon) {
        return std::u16string(SIconItemLink::MakeText(icon->m_dwItemId, icon->m_wSourceIndex).View());
    };
    EXPECT_EQ(link(dlg->m_pEquipIcon), u"\\I30C1110\\");
    EXPECT_EQ(link(dlg->m_pLuckyIcon), u"\\I500C18\\");
    dlg->OnCommand(3u | (7u << 16), KOrvanItemPunchHoleVirClass::kEquipSubId);
    EXPECT_TRUE(dlg->m_pEquipIcon->IsHidden());
    EXPECT_EQ(dlg->m_pEquipIcon->m_wSourceIndex, 0);
}

TEST_F(SocketWindowsTest, MountWindowSendsOneExactRequestAndNamesTheAnswer) {
    CCompItemData* weapon = nullptr;
    auto* dlg = LoadMountWithStone(&weapon);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->m_pStoneIcon->IsHidden());
    EXPECT_EQ(m_pBackpack->GetDragCount(kStone, 5), 1);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    EXPECT_EQ(dlg->m_strCost, KBasicString(u"2000"));
    Sent().Clear();
    dlg->OnOK();
    dlg->OnCommand(KTimeBar::kTimeUpEvent, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 5);
    const uint8_t s0 = kStone & 0xFF, s1 = kStone >> 8;
    EXPECT_EQ(Sent().Sent()[0].payload,
              (std::vector<uint8_t>{0, 2, 0, 5, kWeapon, 0, 0, 0, 0, 0, 0, 0, s0, s1, 0, 0}));
    // The stone went into the only empty socket: the weapon leaves the window.
    Sockets(weapon, {kStone});
    const size_t before = ChatLines().size();
    std::vector<uint8_t> bytes = Answer(0, 2, kWeapon);
    CMessageReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(CItemMountManager::Instance()->S2CItemMountStone(reader), 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{u"mounted Ruby Blade"});
    EXPECT_TRUE(dlg->m_oOriginEquip.IsEmpty());
    EXPECT_TRUE(dlg->m_pEquipIcon->IsHidden());
    EXPECT_EQ(Pictures(dlg), (std::vector<std::string>(6, "-")));
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
}

// The mount window's row list is never filled; refreshing it marks the
// window for redrawing.
TEST_F(SocketWindowsTest, RefreshingTheMountWindowsListOnlyMarksItForRedrawing) {
    auto* dlg = Load<KOrvanItemMountDlg>("KOrvanItemMountDlg");
    ASSERT_NE(dlg, nullptr);
    dlg->m_bCacheValid = 1;
    dlg->UpdateScrollList();
    EXPECT_EQ(dlg->m_bCacheValid, 0);
}

// The mount window draws into its cached picture, in font size 14: the cost
// and the gold right-aligned so they end at x 208, on y 357 and 382, each in
// its digit count's money colour, and the captions 15902 and 19308 in white,
// centred 16 pixels right of their icon's left edge and 16 pixels above it.
// The icons stand away from their layout places, so a caption placed by the
// layout alone shows.
TEST_F(SocketWindowsTest, MountWindowDrawsItsAmountsAndCaptionsAtTheirPlaces) {
    auto* dlg = LoadMountWithStone();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->m_strCost, KBasicString(u"2000"));
    ASSERT_EQ(dlg->m_strMoney, KBasicString(u"100000"));
    dlg->m_pEquipIcon->MoveTo(40, 100, 0);
    dlg->m_pStoneIcon->MoveTo(120, 140, 0);
    dlg->OnDirtyNotify();
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;
    dlg->RenderWindow(KPoint{}, 0);
    struct SLine {
        std::u16string text;
        double x, y;
        uint32_t argb;
        bool operator==(const SLine&) const = default;
    };
    const std::u16string equip = S(15902), stone = S(19308);
    ASSERT_EQ(equip.size(), 6u);
    ASSERT_EQ(stone.size(), 6u);
    std::vector<SLine> lines;
    for (const auto& call : renderer.Calls("DrawText")) {
        if (call.text != u"2000" && call.text != u"100000" && call.text != equip && call.text != stone) continue;
        EXPECT_EQ(call.args[5], 14.0);
        lines.push_back({call.text, call.args[0], call.args[1], uint32_t(call.args[2])});
    }
    EXPECT_EQ(lines, (std::vector<SLine>{{u"2000", 208 - 28, 357, 0xFFFFFF00u},      // four digits
                                         {u"100000", 208 - 42, 382, 0xFF03FFD3u},    // six digits
                                         {equip, 40 + 16 - 21, 100 - 16, 0xFFFFFFFFu},
                                         {stone, 120 + 16 - 21, 140 - 16, 0xFFFFFFFFu}}));
    // A valid cache draws none of them again.
    renderer.ClearCalls();
    dlg->RenderWindow(KPoint{}, 0);
    for (const auto& call : renderer.Calls("DrawText")) EXPECT_NE(call.text, u"2000");
}

TEST_F(SocketWindowsTest, DismountWindowTakesPliersWholeChoosesSocketsAndChecksTheChoiceAtTheFullBar) {
    size_t before = ChatLines().size();
    auto* dlg = Load<KOrvanItemDismountDlg>("KOrvanItemDismountDlg");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19377)});
    EXPECT_FALSE(dlg->m_pGuideTrigger->IsHidden());  // the guide shows while there are no pliers
    dlg->ShowWindow(eShow_Hide, 0);

    Put(4, kPliers, 2);
    Put(12, kPliers, 7);
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {kStone, 0xFFFE});
    dlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(dlg->m_oPliers.byIndex, 12);
    EXPECT_EQ(m_pBackpack->GetDragCount(kPliers, 12), 7);  // the higher stack, whole
    EXPECT_EQ(dlg->m_pPliersIcon->m_wCount, 7);
    EXPECT_TRUE(dlg->m_pGuideTrigger->IsHidden());

    Drop(dlg, kWeapon, 2);
    EXPECT_EQ(Pictures(dlg), (std::vector<std::string>{"ICON.R0/32", "INLAY.INLAY005/24", "INLAY.INLAY003/24", "-", "-", "-"}));
    dlg->OnCommand(0x70001, 3);  // the empty socket
    EXPECT_EQ(dlg->m_wStoneID, 0xFFFE);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    dlg->OnCommand(0x70001, 2);  // the stone
    EXPECT_EQ(dlg->m_nSocketIndex, 0);
    EXPECT_EQ(dlg->m_wStoneID, kStone);
    EXPECT_EQ(dlg->m_apSocketPic[0]->m_bSelected, 1);  // drawn pressed
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    EXPECT_EQ(dlg->m_strCost, KBasicString(u"1000"));

    before = ChatLines().size();
    m_Main.m_nGold = 999;
    dlg->OnOK();
    EXPECT_FALSE(dlg->m_Cycle.IsBusy());
    m_Main.m_nGold = 100000;
    for (int32_t k = 0; k < 40; ++k)
        if (!m_Main.GetItemAreaMain()->GetItemCountByIndex(k)) Put(k, kLowWeapon);
    dlg->OnOK();
    EXPECT_FALSE(dlg->m_Cycle.IsBusy());
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(19349), S(19374)}));
    for (int32_t k = 0; k < 40; ++k)
        if (m_Main.GetItemAreaMain()->GetItemCountByIndex(k) && k != 2 && k != 4 && k != 12)
            m_Main.GetItemAreaMain()->RemoveItem(k);

    // The choice moved to the empty socket while the bar ran: nothing is
    // sent, message 19375, idle again.
    dlg->OnOK();
    ASSERT_TRUE(dlg->m_Cycle.IsBusy());
    dlg->OnCommand(0x70001, 3);
    Sent().Clear();
    before = ChatLines().size();
    dlg->OnCommand(KTimeBar::kTimeUpEvent, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19375)});
    EXPECT_FALSE(dlg->m_Cycle.IsBusy());

    dlg->OnCommand(0x70001, 2);
    dlg->OnOK();
    dlg->OnCommand(KTimeBar::kTimeUpEvent, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 6);
    const uint8_t p0 = kPliers & 0xFF, p1 = (kPliers >> 8) & 0xFF, p2 = kPliers >> 16;
    const uint8_t s0 = kStone & 0xFF, s1 = kStone >> 8;
    EXPECT_EQ(Sent().Sent()[0].payload,
              (std::vector<uint8_t>{0, 2, 12, 0, kWeapon, 0, 0, 0, p0, p1, p2, 0, s0, s1, 0, 0}));
}

TEST_F(SocketWindowsTest, DismountWindowKeepsTheChosenSocketPressedAfterARefusedRemoval) {
    Put(4, kPliers, 3);
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {kStone, kStone});
    auto* dlg = Load<KOrvanItemDismountDlg>("KOrvanItemDismountDlg");
    ASSERT_NE(dlg, nullptr);
    Drop(dlg, kWeapon, 2);
    dlg->OnCommand(0x70001, 3);  // the second socket's stone
    EXPECT_EQ(dlg->m_apSocketPic[1]->m_bSelected, 1);
    dlg->OnOK();
    dlg->OnCommand(KTimeBar::kTimeUpEvent, 0);
    ASSERT_TRUE(dlg->m_Cycle.IsBusy());

    // A silent refusal: the reset clears the stone choice but keeps the
    // socket index, and the socket still shows its stone, pressed; agree
    // waits for a new click.
    std::vector<uint8_t> bytes = Answer(1, 2, kWeapon);
    CMessageReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(CItemMountManager::Instance()->S2CItemDismountStone(reader), 0);
    EXPECT_FALSE(dlg->m_Cycle.IsBusy());
    EXPECT_EQ(dlg->m_wStoneID, 0);
    EXPECT_EQ(dlg->m_nSocketIndex, 1);
    EXPECT_EQ(dlg->m_apSocketPic[0]->m_bSelected, 0);
    EXPECT_EQ(dlg->m_apSocketPic[1]->m_bSelected, 1);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);

    dlg->OnCommand(0x70001, 2);  // the first socket
    EXPECT_EQ(dlg->m_apSocketPic[0]->m_bSelected, 1);
    EXPECT_EQ(dlg->m_apSocketPic[1]->m_bSelected, 0);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);

    // A click on the equipment icon (sub id 0) or the pliers (1) chooses no
    // socket: no socket picture stays pressed and agree waits.
    for (const intptr_t icon : {intptr_t(0), intptr_t(1)}) {
        dlg->OnCommand(0x70001, 2);
        ASSERT_EQ(dlg->m_apSocketPic[0]->m_bSelected, 1);
        dlg->OnCommand(0x70001, icon);
        EXPECT_EQ(dlg->m_wStoneID, 0) << icon;
        EXPECT_EQ(dlg->m_apSocketPic[0]->m_bSelected, 0) << icon;
        EXPECT_EQ(dlg->m_apSocketPic[1]->m_bSelected, 0) << icon;
        EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2) << icon;
    }
}

TEST_F(SocketWindowsTest, PunchRatesAndCostsAsTheWindowShowsThem) {
    Switches().Set(FO_ENABLESHOWSUCCESSRATE, 1);
    auto* dlg = Load<KOrvanItemPunchHoleDlg>("KOrvanItemPunchHoleDlg");
    ASSERT_NE(dlg, nullptr);
    struct Case {
        uint32_t weapon;
        uint8_t minLev;
        int sockets;
        uint32_t tool, lucky;
        const char16_t* rate;
        const char16_t* cost;
    } const cases[] = {
        {kLowWeapon, 1, 0, kTool, 0, u"Chance 100%", u"1000"},
        {kLowWeapon, 1, 4, kTool, 0, u"Chance 30%", u"1000"},
        {kLowWeapon, 1, 5, kTool, 0, u"Chance 1%", u"1000"},  // 0 raised to 1
        {kLowWeapon, 1, 0, kToolGrade5, 0, u"Chance 1%", u"1000"},
        {kLowWeapon, 1, 0, kToolGrade8, 0, u"Chance ", u""},   // no rate, no cost
        {kLowWeapon, 41, 4, kTool, kLucky, u"Chance 20%", u"3000"},   // 15 + 5
        {kLowWeapon, 41, 4, kTool, kLucky155, u"Chance 21%", u"3000"},  // 15.5 + 5 rounds up
        {kLowWeapon, 11, 0, kTool, 0, u"Chance 100%", u"1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minLev << " " << c.sockets << " " << c.tool);
        m_pItems->m_arrpItemAttr[kLowWeapon]->byMinLev = c.minLev;
        dlg->ClearData();
        m_pBackpack->ClearDragCount();
        CCompItemData* weapon = Put(2, c.weapon);
        std::vector<uint16_t> list(size_t(c.sockets), 0xFFFE);
        if (!weapon->pvecwMountStone) weapon->pvecwMountStone = new KVector<uint16_t>;
        weapon->pvecwMountStone->Resize(0);
        for (uint16_t e : list) weapon->pvecwMountStone->PushBack(e);
        Put(3, c.tool);
        Drop(dlg, c.weapon, 2);
        Drop(dlg, c.tool, 3);
        ExpectRateWithLucky(dlg, c.lucky, c.rate, c.cost);
    }
    // The tool's number is the whole backpack's count, at most 255.
    Switches().Set(FO_ENABLESHOWSUCCESSRATE, 0);
    for (int32_t k = 10; k < 24; ++k) Put(k, kTool, 20);
    dlg->UpdateMaterialIcon();
    EXPECT_EQ(dlg->m_pToolIcon->m_wCount, 255);
}

TEST_F(SocketWindowsTest, MountRatesAndCostsAsTheWindowShowsThem) {
    Switches().Set(FO_ENABLESHOWSUCCESSRATE, 1);
    constexpr uint32_t kStone5 = 2302;  // level 5: needs equipment of level 41
    Item(kStone5, 508, {5}).strItemName = KBasicString(u"Opal");
    auto row = std::make_unique<SMOUNTSTONEDATA>();
    row->unItemID = kStone5;
    row->nEquipKind = CItemManager::GetMountStoneEquipKind(0);
    row->vecAddOn = AddOnList{{17, 5}};
    m_pItems->m_arrpMountStoneData[kStone5] = std::move(row);
    auto* dlg = Load<KOrvanItemMountDlg>("KOrvanItemMountDlg");
    ASSERT_NE(dlg, nullptr);
    // The cost comes with the rate: without a rate (no stone, or a stone the
    // equipment is too low for) both stay empty.
    struct Case {
        uint32_t stone, lucky;
        const char16_t* rate;
        const char16_t* cost;
    } const cases[] = {
        {0, 0, u"Chance ", u""},
        {kStone, 0, u"Chance 60%", u"2000"},
        {kStone, kLucky, u"Chance 75%", u"2000"},  // 15 + 60
        {kStone5, 0, u"Chance ", u""},              // level 21 is below 41: code 13
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stone << " " << c.lucky);
        dlg->ClearData();
        m_pBackpack->ClearDragCount();
        Sockets(Put(2, kWeapon), {0xFFFE, 0xFFFE});
        Drop(dlg, kWeapon, 2);
        if (c.stone) {
            Put(5, c.stone);
            Drop(dlg, c.stone, 5);
        }
        ExpectRateWithLucky(dlg, c.lucky, c.rate, c.cost);
        m_Main.GetItemAreaMain()->RemoveItem(5);
    }
}

TEST_F(SocketWindowsTest, TheBoxesRefuseAMissingToolStoneOrAWeakAntiDestroyStone) {
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    auto* dlg = Load<KOrvanItemPunchHoleDlg>("KOrvanItemPunchHoleDlg");
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->m_Cycle.AutoPutOn());
    EXPECT_FALSE(dlg->m_apAutoPut[2]->IsHidden());
    EXPECT_EQ(dlg->m_apAutoPut[2]->GuideType(), 32);
    EXPECT_TRUE(dlg->m_apGuideTrigger[0]->IsHidden());
    Put(2, kWeapon);
    Put(3, kTool);
    Put(5, kAnti);
    Drop(dlg, kWeapon, 2);
    size_t before = ChatLines().size();
    auto choose = [](KOrvanAutoPutItem* box, uint32_t id, int32_t index) {
        box->m_pCheckBox->m_bCheck = 1;
        box->m_pItemPic->SetItemID(id);
        box->m_pItemPic->SetItemIndex(index);
    };
    // The tool box not ticked: the tool slot keeps what it holds.
    for (KOrvanAutoPutItem* box : dlg->m_apAutoPut) box->m_pCheckBox->m_bCheck = 0;
    dlg->m_oPunchHoleTool = SItemOpSlot{3, kTool};
    EXPECT_EQ(dlg->CheckAutoPutItem(), 0);
    EXPECT_EQ(dlg->m_oPunchHoleTool.unItemID, uint32_t(kTool));
    // The tool box ticked with nothing in it: 19379.
    choose(dlg->m_apAutoPut[2], 0, 3);
    EXPECT_EQ(dlg->CheckAutoPutItem(), -1);
    // The tool chosen, the lucky box ticked with nothing in it: 19380.
    choose(dlg->m_apAutoPut[2], kTool, 3);
    dlg->m_apAutoPut[0]->m_pCheckBox->m_bCheck = 1;
    dlg->m_apAutoPut[0]->m_pItemPic->SetItemID(0);
    EXPECT_EQ(dlg->CheckAutoPutItem(), -1);
    // The anti-destroy stone (level 1) cannot protect a level-21 weapon: 19333.
    dlg->m_apAutoPut[0]->m_pCheckBox->m_bCheck = 0;
    choose(dlg->m_apAutoPut[1], kAnti, 5);
    EXPECT_EQ(dlg->CheckAutoPutItem(), -1);
    EXPECT_TRUE(dlg->m_oAntiDestroyStone.IsEmpty());
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(19379), S(19380), S(19333)}));
}

// The window's own guide triggers (event 58 with guide type 10 or 11) open
// a guide only while their stone's slot is empty and only without
// automatic placement: with the boxes each box opens its own guide. (With
// the guides on and the mall shut, an opened guide says 1253.)
TEST_F(SocketWindowsTest, ThePunchGuideTriggersOpenAGuideOnlyWithoutTheBoxes) {
    Singletons().Fresh<CItemFunctionManager>();
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Switches().Set(FO_ENABLEIBSHOP, 0);
    struct SCase {
        bool autoPut;
        int32_t guide;
        bool luckyHeld;
        size_t lines;
    } cases[] = {{false, 10, false, 1}, {false, 11, false, 1}, {false, 10, true, 0}, {false, 32, false, 0},
                 {true, 10, false, 0},  {true, 11, false, 0}};
    auto* dlg = Load<KOrvanItemPunchHoleDlg>("KOrvanItemPunchHoleDlg");
    ASSERT_NE(dlg, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "autoPut " << c.autoPut << " guide " << c.guide << " lucky " << c.luckyHeld);
        Switches().Set(FO_ENABLEAUTOPUTIBITEM, c.autoPut ? 1 : 0);
        ASSERT_EQ(dlg->m_Cycle.AutoPutOn(), c.autoPut);
        dlg->m_oLuckyStone = c.luckyHeld ? SItemOpSlot{4, kLucky} : SItemOpSlot{};
        dlg->m_oAntiDestroyStone = SItemOpSlot{};
        const size_t before = ChatLines().size();
        EXPECT_EQ(dlg->OnCommand(58, c.guide), 1);
        EXPECT_EQ(NewLines(before).size(), c.lines);
    }
}

TEST_F(SocketWindowsTest, ThePunchBoxesHandTheirToolAndLuckyStoneToTheRateAndAgree) {
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    Switches().Set(FO_ENABLESHOWSUCCESSRATE, 1);
    CItemFunctionManager* guides = Singletons().Fresh<CItemFunctionManager>();
    for (auto [type, id] : {std::pair<int32_t, uint32_t>{10, kLucky}, {11, kAnti}, {32, kTool}}) {
        auto* record = new SIBITEMGUIDEINFO;
        record->wFuncType = uint16_t(type);
        record->vecunItemID.PushBack(id);
        guides->SetIBItemGuideInfo(type, record);
    }
    auto* dlg = Load<KOrvanItemPunchHoleDlg>("KOrvanItemPunchHoleDlg");
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->m_Cycle.AutoPutOn());
    Sockets(Put(2, kWeapon), {0xFFFE});  // band 2, one socket: 70
    Put(3, kTool);
    Put(4, kLucky);  // +15
    Drop(dlg, kWeapon, 2);
    KOrvanAutoPutItem* lucky = dlg->m_apAutoPut[0];
    KOrvanAutoPutItem* tool = dlg->m_apAutoPut[2];
    ASSERT_EQ(tool->m_pItemPic->m_dwItemId, uint32_t(kTool));  // the first fitting tool, not ticked
    EXPECT_EQ(dlg->m_strRate, KBasicString(u"Chance "));
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    // Ticking a box reaches the window as event 7: the tool and the lucky
    // stone take the boxes' choices, and the rate and agree follow.
    tool->m_pCheckBox->m_bCheck = 1;
    dlg->OnCommand(7, 0);
    EXPECT_EQ(dlg->m_oPunchHoleTool.unItemID, uint32_t(kTool));
    EXPECT_EQ(dlg->m_oPunchHoleTool.byIndex, 3);
    EXPECT_EQ(dlg->m_strRate, KBasicString(u"Chance 70%"));
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    lucky->m_pCheckBox->m_bCheck = 1;
    dlg->OnCommand(7, 0);
    EXPECT_EQ(dlg->m_oLuckyStone.unItemID, uint32_t(kLucky));
    EXPECT_EQ(dlg->m_strRate, KBasicString(u"Chance 85%"));
    // A refresh while the slots hold their items reads the boxes' choices
    // back: the tool moved to slot 6 is found there; the anti-destroy slot
    // is left to its box.
    m_Main.GetItemAreaMain()->RemoveItem(3);
    Put(6, kTool);
    dlg->m_oAntiDestroyStone = SItemOpSlot{5, kAnti};
    dlg->UpdateAutoPutItem();
    EXPECT_EQ(dlg->m_oPunchHoleTool.byIndex, 6);
    EXPECT_EQ(dlg->m_oLuckyStone.byIndex, 4);
    EXPECT_TRUE(dlg->m_oAntiDestroyStone.IsEmpty());
    // Unticking the tool's box empties the tool slot; agree is off again.
    tool->m_pCheckBox->m_bCheck = 0;
    dlg->OnCommand(7, 0);
    EXPECT_TRUE(dlg->m_oPunchHoleTool.IsEmpty());
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
}

TEST_F(SocketWindowsTest, SocketTipsNameOpenedEmptyAndMountedSockets) {
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {0xFFFE, kStone});
    auto* dlg = Load<KOrvanItemMountDlg>("KOrvanItemMountDlg");
    ASSERT_NE(dlg, nullptr);
    Drop(dlg, kWeapon, 2);
    auto tip = [&](int32_t sub) -> std::u16string {
        KFormattedTextData* data = nullptr;
        int32_t mode = 0, direction = 0;
        if (dlg->QueryTipData(dlg->m_apSocketPic[0], &data, &mode, &direction, sub) != 0 || !data) return u"(none)";
        return std::u16string(dlg->m_strLastTip.View());
    };
    EXPECT_EQ(tip(8), S(19305));
    EXPECT_EQ(tip(9), u"Ruby");
    EXPECT_EQ(tip(10), S(19304));  // below the limit of 3
    EXPECT_EQ(tip(11), u"(none)");
}

TEST_F(SocketWindowsTest, BadAnswersAndListsLeaveALogLineAndNoCrash) {
    KLogCapture log;
    auto* dlg = Load<KOrvanItemPunchHoleDlg>("KOrvanItemPunchHoleDlg");
    ASSERT_NE(dlg, nullptr);
    std::vector<uint8_t> bytes = Answer(0, 2, kWeapon);
    bytes.resize(9);
    CMessageReader shortReader(bytes.data(), bytes.size());
    EXPECT_EQ(CItemMountManager::Instance()->S2CItemPunchHole(shortReader), -1);
    bytes = Answer(77, 2, kWeapon);
    CMessageReader unknown(bytes.data(), bytes.size());
    EXPECT_EQ(CItemMountManager::Instance()->S2CItemPunchHole(unknown), 0);
    EXPECT_EQ(log.Count(u"KOrvanItemPunchHoleDlg::ShowResponseMessage() result 77 has no message\n"), 1);
    // Eight sockets in an item's extension: six are kept, with a line.
    CCompItemData item;
    item.SetItemID(kWeapon);
    const uint8_t sockets[] = {0x01, 0x05, 0x08, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    EXPECT_EQ(item.Unpack_New3(0, sockets, int32_t(sizeof(sockets))), int32_t(sizeof(sockets)));
    EXPECT_EQ(item.GetMountStoneCount(), 6);
    EXPECT_EQ(log.Count(u"CCompItemData::Unpack_New3() a socket list of 8 entries; 6 are read\n"), 1);
    // A stone without a mount-stone row: the mount window ends its display
    // there, with a line.
    CCompItemData* weapon = Put(2, kWeapon);
    Sockets(weapon, {0xFFFE, 4444, 0xFFFE});
    auto* mount = Load<KOrvanItemMountDlg>("KOrvanItemMountDlg");
    ASSERT_NE(mount, nullptr);
    Drop(mount, kWeapon, 2);
    EXPECT_EQ(Pictures(mount), (std::vector<std::string>{"INLAY.INLAY005/24", "-", "-", "-", "-", "-"}));
    EXPECT_GE(log.Count(u"Socket windows: item 30 socket 1 holds stone 4444 without a record\n"), 1);
}

}  // namespace
