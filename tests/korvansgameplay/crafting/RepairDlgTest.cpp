// The repair window (770, and 818 in English regions) as a player meets it:
// the server's answer 7 opens it with the repair-all cost, a damaged armour
// dropped into the slot asks its cost (49/5), repair-one confirms a repair
// that lowers the maximum in the wide box and sends 49/1, the repair-all
// list, the button rules with gold and silver, the endurance terms and the
// refusals of bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "ItemOperationTestSupport.h"
#include "MessageReader.h"
#include "items/KOrvanRepairDlg.h"
#include "ui/KButtonBase.h"
#include "ui/IconPictureDrawing.h"
#include "ui/KItemPicture.h"
#include "ui/KMessageBox.h"

namespace {

std::vector<int> RepairTextIds() {
    return {19263, 19264, 2100, 19260, 2501, 2502, 2503, 19027, 19026, 19021, 19022, 19023, 19024, 19025, 16016, 18936};
}

class RepairDlgTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kArmour = 20, kHelm = 21, kRing = 22 };
    RepairDlgTest() : ItemOperationFixture("repair", RepairTextIds()) {
        Item(kArmour, 30);
        Item(kHelm, 31);
        Item(kRing, 40);
        for (uint32_t id : {kArmour, kHelm, kRing}) m_pItems->m_arrpEquipmentAttr[id]->nMaxDamage = 100;
        // The helm never wears (its repair keeps the maximum).
        m_pItems->m_arrpEquipmentAttr[kHelm]->bNoConsume1 = 1;
        m_Main.CreateUnfixDBData_NonLogin();
        m_Main.m_nGold = 5000;
    }
    KOrvanRepairVirClass* Load(const char* cls = "KOrvanRepairDlg") {
        std::string t = std::string(R"(<Layout><Dialog Class=")") + cls + R"(" X="100" Y="40" Width="250" Height="400">)";
        for (int k = 0; k < 14; ++k) {
            const char* kind = (k == 1 || k == 2) ? "KButton" : (k >= 4 && k <= 11) ? "KItemPicture" : k >= 12 ? "KLabel" : "KWindowBase";
            t += std::string(R"(<Child Kind=")") + kind + R"(" X="30" Y="300" Width="32" Height="32"/>)";
        }
        t += "</Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        return made.size() == 1 ? dynamic_cast<KOrvanRepairVirClass*>(made[0]) : nullptr;
    }
    CCompItemData* Backpacked(int slot, uint32_t id, uint16_t endurance, uint16_t ownMax) {
        CCompItemData* item = Put(slot, id);
        item->SetEndurance(endurance);
        item->wMaxEndurance = ownMax;
        return item;
    }
    void Wear(int slot, uint32_t id, uint16_t endurance, uint16_t ownMax) {
        CCompItemData record;
        record.SetItemID(id);
        record.SetEndurance(endurance);
        record.wMaxEndurance = ownMax;
        ASSERT_EQ(m_Main.SetDollEquip(slot, &record, 0), 0);
    }
    int Answer(uint8_t result, int32_t amount, size_t size = 8) {
        std::vector<uint8_t> a(8, 0);
        a[0] = result;
        for (int k = 0; k < 4; ++k) a[size_t(4 + k)] = uint8_t(uint32_t(amount) >> (8 * k));
        a.resize(size);
        CMessageReader reader(a.data(), a.size());
        return m_Main.S2CRepairEquip(reader);
    }
    SDragData BackpackDrag(uint32_t id, uint16_t index) {
        SDragData d;
        d.m_wSourceKind = 1;
        d.m_dwItemId = id;
        d.m_wSlotIndex = index;
        d.m_strPicName = KBasicString(u"ICON.R0");
        return d;
    }
    std::vector<SSentGameMessage> Repairs() {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& s : Sent().Sent())
            if (s.mainType == 49) out.push_back(s);
        return out;
    }
    static SSentGameMessage Request(uint8_t sub, uint8_t index) { return {3, 49, sub, {0, index, 0, 0}}; }
};

TEST_F(RepairDlgTest, EnduranceTermsAndTables) {
    struct Row {
        int32_t current, own, table;
        bool lowers;
        int32_t ceiling, usable;
        bool listed;
    } const rows[] = {
        {60, 0, 100, false, 100, 100, false},  // ceiling equals usable: not listed
        {60, 90, 100, true, 90, 80, true},
        {3, 5, 5, true, 5, 5, false},          // 5 x 0.1f truncates to 0: nothing lowered
        {10, 1023, 1023, true, 1023, 921, true},  // 102 off
        {0, 0, 100, true, 100, -10, false},    // would fall below 0
        {90, 90, 100, true, 90, 80, false},    // at the ceiling
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.own) + "/" + std::to_string(r.table));
        const KOrvanRepairVirClass::SEndurance e = KOrvanRepairVirClass::Endurance(r.current, r.own, r.table, r.lowers);
        EXPECT_EQ(e.nCeiling, r.ceiling);
        EXPECT_EQ(e.nUsable, r.usable);
        KBasicString line;
        EXPECT_EQ(KOrvanRepairVirClass::ListLine(e, KBasicString(u"Piece"), line), r.listed);
    }
    const int32_t slots[] = {9, 4, 7, 10, 6, 8, 5};
    for (int32_t k = 0; k < 7; ++k) {
        EXPECT_EQ(KOrvanRepairVirClass::TransRepairIdx2EquipIdx(k), slots[k]);
        EXPECT_EQ(KOrvanRepairVirClass::TransEquipIdx2RepairIdx(slots[k]), k);
    }
    for (int32_t bad : {-1, 7, 17, 1000}) EXPECT_EQ(KOrvanRepairVirClass::TransRepairIdx2EquipIdx(bad), 17);
    for (int32_t bad : {-1, 0, 11, 17}) EXPECT_EQ(KOrvanRepairVirClass::TransEquipIdx2RepairIdx(bad), 7);
    // The drop area's edges.
    EXPECT_TRUE(KOrvanRepairVirClass::InPutArea(27, 300));
    EXPECT_TRUE(KOrvanRepairVirClass::InPutArea(218, 349));
    EXPECT_FALSE(KOrvanRepairVirClass::InPutArea(219, 300));
    EXPECT_FALSE(KOrvanRepairVirClass::InPutArea(27, 350));
    EXPECT_FALSE(KOrvanRepairVirClass::InPutArea(26, 320));
    EXPECT_TRUE(KOrvanRepairVirClass::InReturnArea(27, 84));
    EXPECT_FALSE(KOrvanRepairVirClass::InReturnArea(27, 269));
}

TEST_F(RepairDlgTest, AnswerSevenOpensAndADroppedArmourIsRepairedAfterTheBox) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsHidden());
    Backpacked(3, kArmour, 40, 90);
    EXPECT_EQ(Answer(7, 500), 0);
    EXPECT_FALSE(dlg->IsHidden());
    EXPECT_FALSE(m_pBackpack->IsHidden()) << "the backpack opens beside it";
    EXPECT_EQ(dlg->m_nRepairAllCost, 500);
    // Nothing worn: repair all is still normal while gold covers the cost.
    EXPECT_EQ(dlg->m_pRepairAllBtn->m_nButtonState, 0);
    EXPECT_EQ(dlg->m_pRepairOneBtn->m_nButtonState, 2);
    Sent().Clear();
    // Outside the drop area nothing happens.
    EXPECT_EQ(dlg->DropAt(BackpackDrag(kArmour, 3), 219, 300), 0);
    EXPECT_EQ(dlg->DropAt(BackpackDrag(kArmour, 3), 27, 350), 0);
    EXPECT_TRUE(Repairs().empty());
    EXPECT_EQ(dlg->DropAt(BackpackDrag(kArmour, 3), 27, 300), 1);
    ASSERT_EQ(Repairs(), std::vector<SSentGameMessage>{Request(5, 3)});
    EXPECT_EQ(m_pBackpack->GetDragCount(kArmour, 3), 1);
    EXPECT_EQ(dlg->m_pRepairAllBtn->m_nButtonState, 2) << "disabled while the slot holds an item";
    EXPECT_FALSE(dlg->m_pSlotPic->IsHidden());
    EXPECT_EQ(Answer(5, 120), 0);
    EXPECT_EQ(dlg->m_nRepairOneCost, 120);
    EXPECT_EQ(dlg->m_pRepairOneBtn->m_nButtonState, 0);
    // Own maximum 90, table 100: the repair lowers the maximum to 80, so
    // the wide box asks first.
    Sent().Clear();
    ASSERT_TRUE(dlg->m_pRepairOneBtn->m_pfnClickHandler) << "the button's click reaches the window";
    dlg->m_pRepairOneBtn->m_pfnClickHandler(KPoint{}, KPoint{}, 1);
    EXPECT_TRUE(Repairs().empty());
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_bWideLayout, 0) << "the wide flag is set only for the call";
    dlg->OnRepairOne();  // a second click while the box is open: ignored
    KPlayerBase::MessageDlgCallBack(&m_Main, 8, KOrvanRepairVirClass::kRepairOneCode, nullptr, 0);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    ASSERT_EQ(Repairs(), std::vector<SSentGameMessage>{Request(1, 3)});
    EXPECT_EQ(dlg->m_oSlot.m_wSourceKind, 0) << "the slot is emptied";
    EXPECT_EQ(m_pBackpack->GetDragCount(kArmour, 3), 0);
    const size_t before = ChatLines().size();
    EXPECT_EQ(Answer(1, 300), 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19260)});
    EXPECT_EQ(dlg->m_nRepairAllCost, 300) << "the cost and refresh run without the sound table";
}

TEST_F(RepairDlgTest, RepairAllListsOnlyItemsWhoseMaximumChanges) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    Wear(9, kHelm, 60, 0);  // ceiling 100 = usable 100: not listed
    EXPECT_EQ(Answer(7, 200), 0);
    EXPECT_FALSE(dlg->m_apEquipPic[0]->IsHidden());
    EXPECT_TRUE(dlg->m_apEquipPic[1]->IsHidden());
    Sent().Clear();
    dlg->OnRepairAll();
    EXPECT_EQ(Repairs(), std::vector<SSentGameMessage>{Request(2, 0)}) << "no box: sent at once";
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    // A worn armour whose repair lowers the maximum: the box comes first.
    Wear(4, kArmour, 30, 90);
    dlg->SetRepairAllCost(200);
    Sent().Clear();
    dlg->OnRepairAll();
    EXPECT_TRUE(Repairs().empty());
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    KPlayerBase::MessageDlgCallBack(&m_Main, 16, KOrvanRepairVirClass::kRepairAllCode, nullptr, 0);
    EXPECT_TRUE(Repairs().empty()) << "No sends nothing";
    // Gold short but some silver: the button stays usable; the repair ends
    // with 2100.
    m_Main.m_nGold = 10;
    m_Main.m_nSilver = 5;
    dlg->SetRepairAllCost(200);
    EXPECT_EQ(dlg->m_pRepairAllBtn->m_nButtonState, 0);
    const size_t before = ChatLines().size();
    dlg->RepairAll_Callback();
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(2100)});
    EXPECT_TRUE(Repairs().empty());
    m_Main.m_nSilver = 0;
    dlg->SetRepairAllCost(200);
    EXPECT_EQ(dlg->m_pRepairAllBtn->m_nButtonState, 2);
    dlg->SetRepairAllCost(0);
    EXPECT_EQ(dlg->m_pRepairAllBtn->m_nButtonState, 2) << "a cost of 0 disables";
    // A worn item without its item row ends repair all before any request.
    m_Main.m_nGold = 5000;
    dlg->SetRepairAllCost(200);
    m_pItems->m_arrpItemAttr[kHelm].reset();
    m_Main.m_bConfirmBoxOpen = 0;
    Sent().Clear();
    dlg->OnRepairAll();
    EXPECT_TRUE(Repairs().empty());
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
}

// The pictures carry their items' merge ids, which a Shift-click link and
// a Ctrl try-on read: never the equipment slot or the backpack index.
TEST_F(RepairDlgTest, ThePicturesCarryTheItemsMergeIds) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    CCompItemData worn;
    worn.SetItemID(kArmour);
    worn.SetEndurance(40);
    worn.SetMergeID(0x1234);
    ASSERT_EQ(m_Main.SetDollEquip(9, &worn, 0), 0);
    Wear(4, kRing, 20, 0);  // no merge
    Backpacked(5, kArmour, 40, 0)->SetMergeID(0x0456);
    EXPECT_EQ(Answer(7, 50), 0);
    KItemPicture* armour = dlg->m_apEquipPic[0];
    KItemPicture* ring = dlg->m_apEquipPic[1];
    ASSERT_NE(armour, nullptr);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(std::u16string(SIconItemLink::MakeText(armour->m_dwItemId, armour->m_wSourceIndex).View()), u"\\I20C4660\\");
    EXPECT_EQ(std::u16string(SIconItemLink::MakeText(ring->m_dwItemId, ring->m_wSourceIndex).View()), u"\\I22\\");
    // The repair slot: a worn item, then a backpack item.
    EXPECT_EQ(dlg->OnCommand((7u << 16) | 1u, 1), 1);
    EXPECT_EQ(dlg->m_pSlotPic->m_wSourceIndex, 0);
    EXPECT_EQ(dlg->OnCommand((7u << 16) | 3u, 7), 1);
    EXPECT_EQ(dlg->DropAt(BackpackDrag(kArmour, 5), 30, 310), 1);
    EXPECT_EQ(dlg->m_pSlotPic->m_dwItemId, uint32_t(kArmour));
    EXPECT_EQ(dlg->m_pSlotPic->m_wSourceIndex, 0x0456);
}

// The gold and the two costs are drawn into the cached picture when it is
// rebuilt, at the window's own coordinates; a frame that reuses the
// picture draws no amount.
TEST_F(RepairDlgTest, TheAmountsAreDrawnIntoTheCachedPicture) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    EngineTestRenderer renderer;
    EXPECT_EQ(Answer(7, 500), 0);
    auto amounts = [&renderer] {
        std::vector<std::pair<std::u16string, double>> out;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"5000" || call.text == u"500") out.emplace_back(call.text, call.args[1]);
        return out;
    };
    renderer.ClearCalls();
    dlg->RenderWindow(KPoint{}, 0);
    EXPECT_EQ(amounts(), (std::vector<std::pair<std::u16string, double>>{{u"5000", 382.0}, {u"500", 277.0}}))
        << "at the window's own rows (it lies at 100, 40)";
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"5000")
            EXPECT_EQ(call.args[0], double(int32_t(208.0f - renderer.CalcTextWidth(u"5000", 14, 0))));
    renderer.ClearCalls();
    dlg->RenderWindow(KPoint{}, 0);
    EXPECT_TRUE(amounts().empty()) << "the cached picture already holds them";
    // A new cost rebuilds the picture with it.
    EXPECT_EQ(Answer(4, 700), 0);
    renderer.ClearCalls();
    dlg->RenderWindow(KPoint{}, 0);
    bool drawn = false;
    for (const auto& call : renderer.Calls("DrawText")) drawn = drawn || (call.text == u"700" && call.args[1] == 277.0);
    EXPECT_TRUE(drawn);
}

TEST_F(RepairDlgTest, ClicksOnWornPicturesAndBadInput) {
    auto* dlg = Load("KOrvanRepairExtendDlg");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetDialogKind(), 818);
    Wear(9, kArmour, 100, 0);  // at the table maximum
    Wear(4, kRing, 20, 0);
    Region().Set(3);
    EXPECT_EQ(FindRepairDlg(), dlg) << "English regions answer 818";
    EXPECT_EQ(Answer(7, 50), 0);
    EXPECT_FALSE(dlg->IsHidden());
    Sent().Clear();
    size_t before = ChatLines().size();
    EXPECT_EQ(dlg->OnCommand((7u << 16) | 1u, 0), 1);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19263)});
    EXPECT_TRUE(Repairs().empty());
    EXPECT_EQ(dlg->OnCommand((7u << 16) | 1u, 1), 1);
    EXPECT_EQ(Repairs(), std::vector<SSentGameMessage>{Request(4, 4)});
    EXPECT_EQ(dlg->m_apEquipPic[1]->m_bSelected, 1);
    // Indexes outside 0-6 and slots past the table are refused before any
    // look-up.
    Sent().Clear();
    for (intptr_t bad : {intptr_t(-1), intptr_t(8), intptr_t(17), intptr_t(300)}) dlg->OnCommand((7u << 16) | 1u, bad);
    SDragData worn;
    worn.m_wSourceKind = 2;
    worn.m_dwItemId = kRing;
    worn.m_wSlotIndex = 17;
    EXPECT_EQ(dlg->DropAt(worn, 30, 310), 0);
    EXPECT_TRUE(Repairs().empty());
    // Double click on the slot takes the ring out.
    EXPECT_EQ(dlg->OnCommand((7u << 16) | 3u, 7), 1);
    EXPECT_EQ(dlg->m_oSlot.m_wSourceKind, 0);
    EXPECT_EQ(dlg->m_apEquipPic[1]->m_bSelected, 0);
    // Short and odd answers never crash.
    EXPECT_EQ(Answer(5, 1, 3), -1);
    EXPECT_EQ(Answer(0, 0), -1);
    EXPECT_EQ(Answer(200, 0), -1);
    // The backpack's double click: an armour above the table maximum is
    // taken (the drop refuses it).
    Backpacked(5, kArmour, 120, 0);
    Sent().Clear();
    EXPECT_EQ(dlg->DropAt(BackpackDrag(kArmour, 5), 30, 310), 0);
    dlg->RepairEquipByItemDlg(5);
    EXPECT_EQ(Repairs(), std::vector<SSentGameMessage>{Request(5, 5)});
    dlg->RepairEquipByItemDlg(-3);
    dlg->RepairEquipByItemDlg(400);
    EXPECT_EQ(Repairs().size(), 1u);
    Region().Set(0);
}

}  // namespace
