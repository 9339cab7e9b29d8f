// The equipment windows: the role page's shown slots, stat texts, drops,
// drags, double clicks, doll turning, empty-slot tips and riding camera;
// the ring bar's open slots, drops, tips and cached frames; the
// turn-equipment bar's choice (46/29), drops, dragged groups and tips; the
// observed player's role page filled from 87/1; the equipment picker's
// positions, tip and Escape.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CharStateTestSupport.h"
#include "ExceptionHistoryCases.h"
#include "GameMessageTestSupport.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "NumberedStringTable.h"
#include "RecordingSoundInterface.h"
#include "ResourceTestSupport.h"
#include "ValueScope.h"
#include "BackPictureTestSupport.h"
#include "WindowTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KSkeletalAnimation.h"
#include "resources/KMaterial.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "particles/KEmitterActor.h"
#include "base/PetAttrInfo.h"
#include "character/KRolePage.h"
#include "hud/KOrvanEquipBars.h"
#include "hud/KOrvanEquipDlg.h"
#include "hud/KOrvanTargetRolePageDlg.h"
#include "input/InputManager.h"
#include "items/EquipMessages.h"
#include "items/ItemAreaMain.h"
#include "character/PlayerAttrManager.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "items/WeaponManager.h"
#include "GameFolderTestSupport.h"
#include "GameTreeWriter.h"
#include "base/EquipWindowHooks.h"
#include "base/PlayerWindowHooks.h"
#include "base/TurnTryOnHooks.h"
#include "items/PlayerItemState.h"
#include "pawn/KPet.h"
#include "pawn/KOrvansController.h"
#include "SkillTableFill.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerStateIds.h"
#include "mail/MarriageManager.h"
#include "options/KOrvansInputMapper.h"
#include "pets/PlayerPetState.h"
#include "character/CharacterMotionManager.h"
#include "skills/SkillManager.h"
#include "base/PetBotHooks.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

constexpr uint32_t kSword = 1001;
constexpr uint32_t kRing = 1201;
constexpr uint32_t kHelm = 1501;
constexpr uint32_t kPotion = 1601;

// The texts of a tip, joined by "|".
std::u16string TipText(const KFormattedTextData& tip) {
    std::u16string out;
    for (int32_t i = 0; i < tip.m_vecItems.Count(); ++i) {
        const SFormattedTextItem* item = tip.m_vecItems[i];
        if (!item || item->m_strText.IsEmpty()) continue;
        if (!out.empty()) out += u"|";
        out += item->m_strText.c_str();
    }
    return out;
}

class EquipWindowsTest : public CharStateWindowTest {
protected:
    EquipWindowsTest() : m_Cursor(CInputManager::Instance()->m_ptCursor, KPoint{-1, -1}) {
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(2000);
        m_pItems->m_arrpEquipmentAttr.resize(2000);
        Add(kSword, 0);
        Add(kRing, 108);
        Add(kHelm, 100);
        Add(kPotion, 200);
        Player().GetItemAreaMain()->SetMaxArea(140);
        Switches().Set(FO_ENABLENEWRINGUI, 1);
        Switches().Set(FO_ENABLESHOWOTHERINFO, 1);
    }
    ~EquipWindowsTest() noexcept override { Bridge().UnBindAllKActor(); }
    void Add(uint32_t id, uint16_t cls) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = cls;
        attr->pbCareer[0] = 1;
        attr->byMaxStack = 1;
        attr->strIconName = u"ICON.X";
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        m_pItems->m_arrpEquipmentAttr[id] = std::make_unique<SEQUIPMENTATTR>();
    }
    void Wear(KPlayerBase& who, int32_t position, uint32_t id) {
        CCompItemData record;
        record.SetItemID(id);
        record.SetCount(1);
        ASSERT_EQ(who.SetDollEquip(position, &record, 0), 0);
    }
    KRolePage* Page() {
        SCharStateLayout layout;
        layout.pageInner = {RolePageChildren()};
        if (!Open(layout)) return nullptr;
        auto* page = static_cast<KRolePage*>(m_pDlg->GetPage(KOrvanCharStateDlg::ePage_Role));
        return page && page->IsKindOf(KRUNTIME_CLASS(KRolePage)) ? page : nullptr;
    }
    // The ring bar (window 279): six frames and four slot pictures.
    KOrvanRingBarDlg* RingBar() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        std::string layout = R"(<Layout><Dialog Class="KOrvanRingBarDlg" Width="192" Height="48">)";
        for (int i = 0; i < 6; ++i) layout += R"(<Child Kind="KWindowBase" Width="48" Height="48"/>)";
        for (int i = 0; i < 4; ++i)
            layout += "<Child Kind=\"KItemPicture\" X=\"" + std::to_string(48 * i) + "\" Width=\"48\" Height=\"48\"/>";
        layout += "</Dialog></Layout>";
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        return dialogs.size() == 1 ? static_cast<KOrvanRingBarDlg*>(dialogs[0]) : nullptr;
    }
    void CursorOver(KWindowBase* window) {
        const KPoint at = window->GetWindowPos();
        CInputManager::Instance()->m_ptCursor = SClientPoint{at.x + 4, at.y + 4};
    }
    static SDragData BackpackDrag(uint16_t slot) {
        SDragData drag;
        drag.m_wSourceKind = 1;
        drag.m_wSlotIndex = slot;
        return drag;
    }
    static SSentGameMessage PutOn(uint8_t slot, uint8_t position, uint32_t id) {
        return {3, eMainFuncType_Backpack, 8, {1, slot, 0, position, uint8_t(id), uint8_t(id >> 8), 0, 0}};
    }

    // Window 282 with the role page's children, at (x, y).
    KOrvanTargetRolePageDlg* ObservedPage(int32_t x = 0, int32_t y = 0) {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(
            UI().Manager(), "<Layout><Dialog Class=\"KOrvanTargetRolePageDlg\" X=\"" + std::to_string(x) + "\" Y=\"" +
                                std::to_string(y) + "\" Width=\"400\" Height=\"460\">" + RolePageChildren() +
                                "</Dialog></Layout>");
        return dialogs.size() == 1 ? static_cast<KOrvanTargetRolePageDlg*>(dialogs[0]) : nullptr;
    }
    // The observed player (object id 0x0000000900000042), known to the bridge.
    static constexpr uint64_t kObservedId = 0x0000000900000042ull;
    KPlayerBase* ObservedPlayer() {
        KPlayerBase* other = m_Pawns.Player(u"Other", 30, kObservedId);
        Bridge().BindKActor(uint32_t(kObservedId), uint32_t(kObservedId >> 32), other);
        return other;
    }

    CItemManager* m_pItems = nullptr;
    ValueScope<SClientPoint> m_Cursor;
};

TEST_F(EquipWindowsTest, ShownSlotsMapToTheirPositions) {
    const int expected[] = {3, 11, 9, 4, 7, 10, 0, 1, 2, 6, 8, 5, 12, 13, 14, 15, 16, 255, 255};
    for (int shown = 0; shown <= 18; ++shown)
        EXPECT_EQ(KRolePage::TransRegionView2Real(shown), expected[shown]) << shown;
    EXPECT_EQ(KRolePage::TransRegionView2Real(-1), 255);
    const int oldY[] = {-1, 68, 107, 146, 185, 224, -1, -1, -1, -1, -1, -1, 263, -1};
    for (int shown = 0; shown < KRolePage::kSlots; ++shown) EXPECT_EQ(KRolePage::OldRingLayoutY(shown), oldY[shown]);
}

TEST_F(EquipWindowsTest, StatTextsCompareTheTotalWithTheBase) {
    struct Case {
        int32_t total, base;
        const char16_t* text;
        KColor colour;
    } cases[] = {
        {150, 150, u"15", KColor{255, 255, 255, 0}}, {200, 150, u"20", KColor{255, 0, 255, 0}},
        {-15, 0, u"-1", KColor{255, 255, 0, 0}},     {9, 10, u"0", KColor{255, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        const SRoleStatText stat = KRolePage::MakeStatText(c.total, c.base);
        EXPECT_EQ(std::u16string(stat.strText.View()), c.text) << c.total;
        EXPECT_EQ(stat.color, c.colour) << c.total;
    }
    const int order[] = {61, 62, 65, 66, 67, 68, 63, 64, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82};
    for (int r = 0; r < KRolePage::kStatRanges; ++r) EXPECT_EQ(KRolePage::StatRecordType(r), order[r]) << r;
}

TEST_F(EquipWindowsTest, DropsOnTheRolePageAskThePositionOnlyForHandWeaponsOnHandSlots) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    Add(1002, 6);
    // Career 4 keeps the position the page asks (the item manager chooses
    // only for 17).
    Player().SetCareer(4);
    Player().GetItemAreaMain()->PutItem(3, kSword, 1);
    Player().GetItemAreaMain()->PutItem(4, 1002, 1);
    Player().GetItemAreaMain()->PutItem(5, kHelm, 1);
    Player().GetItemAreaMain()->PutItem(6, kPotion, 1);
    struct Case {
        const char* name;
        uint16_t slot;
        int32_t over;  // shown slot under the cursor, -1 none
        int result;
        std::vector<SSentGameMessage> sent;
    } cases[] = {
        {"class 0 on position 6", 3, 9, 1, {PutOn(3, 6, kSword)}},
        {"class 6 on position 8", 4, 10, 1, {PutOn(4, 8, 1002)}},
        {"class 0 on position 8", 3, 10, 1, {PutOn(3, 8, kSword)}},
        {"class 100 on position 6", 5, 9, 1, {PutOn(5, 17, kHelm)}},
        {"class 6 on a body slot: the item manager's hand", 4, 0, 1, {PutOn(4, 6, 1002)}},
        {"not equipment", 6, 9, 1, {}},
        {"an empty slot", 7, 9, 0, {}},
        {"past the backpack", 200, 9, 0, {}},
    };
    auto* tips = Singletons().Fresh<CTipManager>();
    for (const Case& c : cases) {
        if (c.over >= 0)
            CursorOver(page->GetSlotPicture(c.over));
        else
            CInputManager::Instance()->m_ptCursor = SClientPoint{1000, 700};
        Sent().Clear();
        tips->ClearReshowTip();
        SDragData drag = BackpackDrag(c.slot);
        KLogCapture log;
        EXPECT_EQ(page->OnDrop(&drag), c.result) << c.name;
        EXPECT_EQ(Sent().Sent(), c.sent) << c.name;
        if (c.slot == 200) EXPECT_TRUE(log.Contains(u"past the backpack: refused")) << log.Dump();
        // A piece put on over a slot asks that slot's tip again: at the
        // picture, from the page, with the slot and the picture's size.
        const CTipManager::SReshowTip* reshow = tips->GetReshowTip();
        if (c.sent.empty()) {
            EXPECT_EQ(reshow, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(reshow, nullptr) << c.name;
        const KItemPicture* picture = page->GetSlotPicture(c.over);
        EXPECT_EQ(reshow->m_pWindow, page) << c.name;
        EXPECT_EQ(reshow->m_nParam, c.over) << c.name;
        EXPECT_EQ(reshow->m_Point.x, picture->GetWindowPos().x) << c.name;
        EXPECT_EQ(reshow->m_Point.y, picture->GetWindowPos().y) << c.name;
        EXPECT_EQ(reshow->m_nAnchorWidth, picture->m_nWidth) << c.name;
        EXPECT_EQ(reshow->m_nAnchorHeight, picture->m_nHeight) << c.name;
    }
    // Dropped outside every slot: the item manager picks the position and
    // no slot's tip is asked for.
    CInputManager::Instance()->m_ptCursor = SClientPoint{1000, 700};
    tips->ClearReshowTip();
    SDragData outside = BackpackDrag(5);
    EXPECT_EQ(page->OnDrop(&outside), 1);
    EXPECT_EQ(tips->GetReshowTip(), nullptr);
}

// Init after the layout was bound leaves the role page without its slot
// pictures, stat tip ranges and own-tip children.
TEST_F(EquipWindowsTest, InitLeavesTheRolePageWithoutItsSlotsRangesAndOwnTips) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_apSlot[13], nullptr);
    ASSERT_EQ(page->m_apStatRange[0], page->m_vecChild[KRolePage::kSlots + 2]);
    ASSERT_EQ(page->m_apStatRange[21], page->m_vecChild[KRolePage::kSlots + 2 + 21]);
    ASSERT_NE(page->m_apOwnTip[10], nullptr);
    page->Init();
    for (KItemPicture* slot : page->m_apSlot) EXPECT_EQ(slot, nullptr);
    for (KWindowBase* range : page->m_apStatRange) EXPECT_EQ(range, nullptr);
    for (KWindowBase* tip : page->m_apOwnTip) EXPECT_EQ(tip, nullptr);
}

TEST_F(EquipWindowsTest, WornItemsShowDragAndComeOffByDoubleClick) {
    Wear(Player(), 5, kHelm);   // shown slot 11
    Wear(Player(), 12, kHelm);  // shown slot 12
    Wear(Player(), 6, kSword);  // shown slot 9
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->GetSlotPicture(9)->IsHidden());
    EXPECT_EQ(page->GetSlotPicture(9)->m_dwItemId, kSword);
    EXPECT_TRUE(page->GetSlotPicture(0)->IsHidden());
    SDragData drag;
    EXPECT_EQ(page->AskDragData(11, &drag), 0) << "shown slot 11 is not draggable";
    EXPECT_EQ(page->AskDragData(12, &drag), 1);
    EXPECT_EQ(drag.m_wSlotIndex, 12);
    EXPECT_EQ(drag.m_wSourceKind, 2);
    Sent().Clear();
    page->OnCommand(7u << 16 | 3u, 9);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_Backpack, 8, {0, 6, 0, 17, 0xE9, 0x03, 0, 0}}}));
    page->OnUsingEquip4Show(17);
    page->OnUsingEquip4Show(200);
    EXPECT_EQ(Sent().Sent().size(), 1u) << "slots past the doll are ignored";
}

TEST_F(EquipWindowsTest, HeldTurnButtonsTurnTheDollAStepATickAndWrap) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    page->m_nDollYaw = 64512;
    page->TickDollTurning(true, false);
    EXPECT_EQ(page->m_nDollYaw, 0);
    page->TickDollTurning(false, false);
    EXPECT_EQ(page->m_nDollYaw, 1024) << "turning goes on until the button is released";
    page->OnDollTurnButtonUp();
    page->TickDollTurning(false, true);
    page->TickDollTurning(false, true);
    EXPECT_EQ(page->m_nDollYaw, 64512);
    page->m_nDollYaw = 64512;
    page->IncreaseDollYaw();
    EXPECT_EQ(page->m_nDollYaw, 0);
    page->DecreaseDollYaw();
    EXPECT_EQ(page->m_nDollYaw, 64512);
}

// The role page's turn buttons lie over its doll: drawn into the window's
// cache with the other children, they are drawn again in each live pass,
// after the doll.
TEST_F(EquipWindowsTest, TheRolePagesTurnButtonsAreDrawnLiveOverTheDoll) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_apTurnButton[0], nullptr);
    ASSERT_NE(page->m_apTurnButton[1], nullptr);
    page->ShowWindow(eShow_Show, 0);
    HudTestRenderer renderer;
    page->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_EQ(page->m_apTurnButton[0]->m_bCached, 1) << "drawn into the cache";
    page->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(page->m_apTurnButton[0]->m_bCached, 0) << "drawn live over the doll";
    EXPECT_EQ(page->m_apTurnButton[1]->m_bCached, 0);
}

// A turn button held down as a player holds it (the cursor on it, the left
// button pressed there) turns the doll 1024 a tick, the first button up and
// the second down, wrapping within 0-65535; the click that releases it
// stops the turn, also a release with the cursor slid off the button. The main player's page and the observed player's alike.
TEST_F(EquipWindowsTest, APressedTurnButtonTurnsTheDollEachTickUntilItsRelease) {
    struct SWindow {
        const char* name;
        KWindowBase* window;
        KWindowBase* const* buttons;
        int32_t* yaw;
    };
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->IsHidden());
    KOrvanTargetRolePageDlg* observed = ObservedPage(40, 30);
    ASSERT_NE(observed, nullptr);
    observed->m_bHidden = 0;
    const SWindow windows[] = {{"role page", page, page->m_apTurnButton, &page->m_nDollYaw},
                               {"observed player's page", observed, observed->m_apTurnButton, &observed->m_nDollYaw}};
    struct SCase {
        int32_t button;
        int32_t from;
        std::vector<int32_t> yaws;  // after each tick while held
        bool releaseOutside;        // the cursor slid off the button before the release
    };
    const SCase cases[] = {{0, 62464, {63488, 64512, 0, 1024}, false},
                           {1, 1024, {0, 64512, 63488}, false},
                           {0, 62464, {63488, 64512, 0, 1024}, true},
                           {1, 1024, {0, 64512, 63488}, true}};
    for (const SWindow& w : windows) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(w.name) + (c.button ? ", second button" : ", first button") +
                         (c.releaseOutside ? ", released outside" : ""));
            auto* button = dynamic_cast<KButtonBase*>(w.buttons[c.button]);
            ASSERT_NE(button, nullptr);
            *w.yaw = c.from;
            w.window->TickWindow(nullptr, 0.05);
            EXPECT_EQ(*w.yaw, c.from) << "nothing held, nothing turns";
            const KPoint at = HoldButton(button);
            EXPECT_EQ(button->m_nButtonState, 0) << "a press leaves the lasting state";
            for (int32_t yaw : c.yaws) {
                w.window->TickWindow(nullptr, 0.05);
                EXPECT_EQ(*w.yaw, yaw);
            }
            // Outside: just below the button.
            ReleaseButton(button, c.releaseOutside ? KPoint{at.x, at.y + button->m_nHeight} : at);
            w.window->TickWindow(nullptr, 0.05);
            EXPECT_EQ(*w.yaw, c.yaws.back()) << "the release stopped the turn";
        }
    }
}

// A ring-slot item (function 80) opens the second ring slot (argument 0)
// or the third (argument 1): the ring size must reach that slot and the bar
// must stand just before it; without the bar nothing is used.
TEST_F(EquipWindowsTest, ARingSlotItemIsUsableOnlyForTheNextSlotTheRingSizeAllows) {
    constexpr uint32_t kRingKey = 1701;
    Add(kRingKey, 200);
    SITEMATTR& key = *m_pItems->m_arrpItemAttr[kRingKey];
    key.byFunction = 80;
    key.nArgumentCount = 1;
    key.pnArgument = {0};
    EXPECT_EQ(Player().ProcUseItem_CheckFunction(kRingKey), -1) << "no ring bar";
    KOrvanRingBarDlg* bar = RingBar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int32_t argument, ringSize, open, result;
    } const cases[] = {
        {0, 1, 1, -1}, {0, 2, 1, 0}, {0, 2, 2, -1},                  // the second slot
        {1, 2, 2, -1}, {1, 3, 2, 0}, {1, 3, 1, -1}, {1, 4, 3, -1},  // the third
        {2, 1, 1, 0},                                                // another argument
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument * 100 + c.ringSize * 10 + c.open);
        key.pnArgument = {c.argument};
        Switches().Set(FO_FUNCOPTRINGSIZE, c.ringSize);
        bar->SetOpenRingSize(c.open);
        EXPECT_EQ(Player().ProcUseItem_CheckFunction(kRingKey), c.result);
    }
}

// A skill item (function 1) that turns the player into an equipment group
// is refused while the turn-equipment bar's forbid flag is set; other skill
// items, and turn items while the flag is clear or without the bar, pass.
TEST_F(EquipWindowsTest, ATurnEquipmentItemIsRefusedWhileTheTurnBarForbidsIt) {
    Singletons().Fresh<CSkillManager>();
    Singletons().Fresh<CStateManager>();
    CTurnManager* turns = Singletons().Fresh<CTurnManager>();
    SkillTableFill::AddSkill(70, 1, 0, {700});
    SkillTableFill::AddSkill(71, 1, 0, {});
    SkillTableFill::AddState(700);
    CStateManager::Instance()->GetStateData(700)->wTurnID = 90;
    auto* turn = new STurnData;
    turn->wTurnID = 90;
    turn->byItemGroup = 1;
    ASSERT_TRUE(turns->m_mapTurn.InsertUniqueResize(90u, turn).inserted);
    constexpr uint32_t kTurnItem = 1710, kOtherSkillItem = 1711;
    for (auto [id, skill] : {std::pair{kTurnItem, 70}, std::pair{kOtherSkillItem, 71}}) {
        Add(id, 209);
        SITEMATTR& attr = *m_pItems->m_arrpItemAttr[id];
        attr.byFunction = 1;
        attr.nArgumentCount = 2;
        attr.pnArgument = {skill, 1};
    }
    ASSERT_EQ(m_pItems->IsTurnEquipItem(kTurnItem), 1);
    EXPECT_EQ(Player().ProcUseItem_CheckFunction(kTurnItem), 0) << "no turn-equipment bar";
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    std::string layout = R"(<Layout><Dialog Class="KOrvanTurnEquipBarDlg" Width="160" Height="40">)";
    for (int i = 0; i < 3; ++i) layout += R"(<Child Kind="KWindowBase" Width="32" Height="32"/>)";
    for (int i = 0; i < 4; ++i) layout += R"(<Child Kind="KItemPicture" Width="32" Height="32"/>)";
    layout += R"(</Dialog></Layout>)";
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(dialogs.size(), 1u);
    auto* bar = static_cast<KOrvanTurnEquipBarDlg*>(dialogs[0]);
    struct Case {
        int32_t forbid;
        uint32_t item;
        int result;
    } const cases[] = {{0, kTurnItem, 0}, {1, kTurnItem, -1}, {1, kOtherSkillItem, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forbid * 10000 + int(c.item));
        bar->m_bForbid = c.forbid;
        EXPECT_EQ(Player().ProcUseItem_CheckFunction(c.item), c.result);
    }
}

// A skill item (function 2) is refused while the player's event state
// forbids command 18, when the more-messages switch is on and the player
// does not ride.
TEST_F(EquipWindowsTest, ASkillItemIsRefusedWhileTheEventStateForbidsItsCommand) {
    constexpr uint32_t kScroll = 1702;
    Add(kScroll, 200);
    m_pItems->m_arrpItemAttr[kScroll]->byFunction = 2;
    struct Case {
        bool switchOn, forbidden, riding;
        int result;
    } const cases[] = {
        {true, true, false, -1},
        {false, true, false, 0},
        {true, false, false, 0},
        {true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.switchOn) * 100 + int(c.forbidden) * 10 + int(c.riding));
        Switches().Set(FO_ENABLESHOWMOREGAMEMESSAGE, c.switchOn ? 1 : 0);
        Player().m_qwForbiddenCommands = c.forbidden ? uint64_t(1) << 18 : 0;
        Player().m_nRideItemID = c.riding ? 7 : 0;
        EXPECT_EQ(Player().ProcUseItem_CheckFunction(kScroll), c.result);
    }
    Player().m_nRideItemID = 0;
}

// A state for the commanded pet (function 85) needs the pet's pawn in the
// world and a known state.
TEST_F(EquipWindowsTest, APetStateItemNeedsTheCommandedPetsPawn) {
    constexpr uint32_t kStateForPet = 1704;
    constexpr uint64_t kPawnId = 0x0000000700000031ull;
    Add(kStateForPet, 200);
    SITEMATTR& statePotion = *m_pItems->m_arrpItemAttr[kStateForPet];
    statePotion.byFunction = 85;
    statePotion.nArgumentCount = 1;
    statePotion.pnArgument = {41};
    ValueScope<uint64_t> onDuty(Player().PetState().m_qwOnDutyPetActorID, kPawnId);
    EXPECT_EQ(Player().ProcUseItem_CheckFunction(kStateForPet), -1) << "the pet's pawn is not in the world";
    ValueScope<GameClientBridge*> bridge(KOrvansController::s_pBridge, &Bridge());
    KPet* pawn = new KPet;
    pawn->m_bDestroyed = 0;
    pawn->m_nObjectID = int64_t(kPawnId);
    Bridge().BindKActor(uint32_t(kPawnId), uint32_t(kPawnId >> 32), pawn);
    EXPECT_EQ(Player().ProcUseItem_CheckFunction(kStateForPet), -1) << "an unknown state";
    auto* state = new SStateData;
    state->wStateID = 41;
    Singletons().Fresh<CStateManager>()->m_mapState.InsertUniqueResize(41, state);
    EXPECT_EQ(Player().ProcUseItem_CheckFunction(kStateForPet), 0);
    Bridge().UnBindAllKActor();
    pawn->m_bDestroyed = 1;
    delete pawn;
}

// A pet skill item (functions 60, 61 and 82) tests its skill's state on
// the commanded pet's pawn; without the pawn in the world, a skill the pet
// bot still cools is refused and nothing is sent.
TEST_F(EquipWindowsTest, APetSkillItemWaitsForThePetBotsCoolDownWithoutThePetsPawn) {
    constexpr uint32_t kPetSkillItem = 1706;
    constexpr uint64_t kPetId = 0x0000000500000001ull, kPawnId = 0x0000000700000031ull;
    Add(kPetSkillItem, 200);
    SITEMATTR& item = *m_pItems->m_arrpItemAttr[kPetSkillItem];
    item.byFunction = 60;
    item.nArgumentCount = 2;
    item.pnArgument = {800, 1};
    auto* skills = Singletons().Fresh<CSkillManager>();
    auto* skill = new SSkillAttr;
    skill->wSkillID = 800;
    skill->byLev = 1;
    skill->wCoolDownID = 77;
    skill->vecGiveState.PushBack(41);
    skills->m_mapSkill.InsertUnique((uint32_t(800) << 4) | 1, skill);
    auto* state = new SStateData;
    state->wStateID = 41;
    Singletons().Fresh<CStateManager>()->m_mapState.InsertUniqueResize(41, state);
    SPetAttrInfo pet;
    pet.qwPetID = kPetId;
    pet.byLevel = 9;
    Player().PetState().m_PetList.vecPet.push_back(pet);
    ValueScope<uint64_t> summoned(Player().PetState().m_qwSummonPetID, kPetId);
    ValueScope<uint64_t> onDuty(Player().PetState().m_qwOnDutyPetActorID, kPawnId);
    ValueScope<bool (*)(int32_t)> cooling(SPetBotHooks::s_pfnCoolDownRunning, [](int32_t id) { return id == 77; });
    CItemAreaMain* pack = Player().GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    pack->SetMaxArea(140);
    ASSERT_EQ(pack->PutItem(3, kPetSkillItem, 1), 0);
    auto useRequests = [this] {
        int n = 0;
        for (const SSentGameMessage& m : Sent().Sent()) n += m.mainType == eMainFuncType_Backpack && m.byCmdType == 8;
        return n;
    };
    Sent().Clear();
    EXPECT_EQ(Player().SetUseItemPackage(3), -1) << "no pawn: the cooling skill waits";
    EXPECT_EQ(useRequests(), 0);
    // With the pawn in the world its states are asked instead: the use goes.
    ValueScope<GameClientBridge*> bridge(KOrvansController::s_pBridge, &Bridge());
    KPet* pawn = new KPet;
    pawn->m_bDestroyed = 0;
    pawn->m_nObjectID = int64_t(kPawnId);
    Bridge().BindKActor(uint32_t(kPawnId), uint32_t(kPawnId >> 32), pawn);
    EXPECT_EQ(Player().SetUseItemPackage(3), 0);
    EXPECT_EQ(useRequests(), 1);
    Bridge().UnBindAllKActor();
    pawn->m_bDestroyed = 1;
    delete pawn;
    Player().PetState().m_PetList.vecPet.clear();
}

// A pet skill item whose skill has no record shows no cool-down to wait
// for: while the pet bot's window exists it is refused as the pet's own
// supply check refuses it; without that window the use goes.
TEST_F(EquipWindowsTest, APetSkillItemWithoutItsSkillRecordWaitsWhileThePetBotExists) {
    constexpr uint32_t kPetSkillItem = 1708;
    constexpr uint64_t kPetId = 0x0000000500000001ull;
    Add(kPetSkillItem, 200);
    SITEMATTR& item = *m_pItems->m_arrpItemAttr[kPetSkillItem];
    item.byFunction = 61;
    item.nArgumentCount = 2;
    item.pnArgument = {801, 1};
    Singletons().Fresh<CSkillManager>();
    SPetAttrInfo pet;
    pet.qwPetID = kPetId;
    pet.byLevel = 9;
    Player().PetState().m_PetList.vecPet.push_back(pet);
    ValueScope<uint64_t> summoned(Player().PetState().m_qwSummonPetID, kPetId);
    ValueScope<bool (*)(int32_t)> cooling(SPetBotHooks::s_pfnCoolDownRunning, [](int32_t) { return false; });
    CItemAreaMain* pack = Player().GetItemAreaMain();
    ASSERT_NE(pack, nullptr);
    pack->SetMaxArea(140);
    ASSERT_EQ(pack->PutItem(3, kPetSkillItem, 1), 0);
    auto useRequests = [this] {
        int n = 0;
        for (const SSentGameMessage& m : Sent().Sent()) n += m.mainType == eMainFuncType_Backpack && m.byCmdType == 8;
        return n;
    };
    {
        ValueScope<bool (*)()> petBot(SPetBotHooks::s_pfnHasPetBot, [] { return true; });
        Sent().Clear();
        EXPECT_EQ(Player().SetUseItemPackage(3), -1) << "the pet bot is there: no cool-down to read";
        EXPECT_EQ(useRequests(), 0);
    }
    ValueScope<bool (*)()> noPetBot(SPetBotHooks::s_pfnHasPetBot, [] { return false; });
    Sent().Clear();
    EXPECT_EQ(Player().SetUseItemPackage(3), 0);
    EXPECT_EQ(useRequests(), 1);
    Player().PetState().m_PetList.vecPet.clear();
}

// A pet potion (functions 60, 61 and 82) needs a pet on duty at the
// item's minimum level: without one, or below that level, it is refused.
TEST_F(EquipWindowsTest, APetPotionNeedsAPetOnDutyAtItsMinimumLevel) {
    constexpr uint32_t kPetPotion = 1705;
    constexpr uint64_t kPetId = 0x0000000500000001ull;
    Add(kPetPotion, 200);
    SITEMATTR& potion = *m_pItems->m_arrpItemAttr[kPetPotion];
    potion.byMinLev = 5;
    SPetAttrInfo pet;
    pet.qwPetID = kPetId;
    Player().PetState().m_PetList.vecPet.push_back(pet);
    struct Case {
        uint64_t onDuty;
        uint8_t level;
        int result;
    } const cases[] = {
        {0, 9, -1},       // no pet on duty
        {kPetId + 1, 9, -1},  // a pet on duty the player does not hold
        {kPetId, 4, -1},  // below the item's minimum level
        {kPetId, 5, 0},
        {kPetId, 9, 0},
    };
    for (uint8_t function : {uint8_t(60), uint8_t(61), uint8_t(82)}) {
        potion.byFunction = function;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(function) + " level " + std::to_string(c.level));
            Player().PetState().m_qwSummonPetID = c.onDuty;
            Player().PetState().m_PetList.vecPet[0].byLevel = c.level;
            EXPECT_EQ(Player().ProcUseItem_CheckFunction(kPetPotion), c.result);
        }
    }
    Player().PetState().m_qwSummonPetID = 0;
    Player().PetState().m_PetList.vecPet.clear();
}

TEST_F(EquipWindowsTest, RingBarOpensOneToFourSlotsAndDropsOnThem) {
    KOrvanRingBarDlg* bar = RingBar();
    ASSERT_NE(bar, nullptr);
    bar->ShowWindow(eShow_Show, 0);
    struct Case {
        int32_t asked, open;
    } sizes[] = {{0, 1}, {1, 1}, {3, 3}, {4, 4}, {9, 4}, {-2, 1}};
    for (const Case& c : sizes) {
        bar->SetOpenRingSize(c.asked);
        EXPECT_EQ(bar->GetOpenRingSize(), c.open) << c.asked;
    }
    const int parameters[][2] = {{1, 11}, {2, 14}, {3, 15}, {14, 16}, {4, 17}, {0, 17}};
    for (const auto& p : parameters) EXPECT_EQ(KOrvanRingBarDlg::DollSlotOfParameter(p[0]), p[1]) << p[0];
    Switches().Set(FO_FUNCOPTRINGSIZE, 9);
    EXPECT_EQ(KOrvanRingBarDlg::RingSize(), 4);
    Switches().Set(FO_FUNCOPTRINGSIZE, 0);
    EXPECT_EQ(KOrvanRingBarDlg::RingSize(), 1);
    // The bar takes the width of the offered slots at each refresh.
    const int32_t widths[][2] = {{2, 96}, {4, 192}, {9, 192}, {0, 48}, {1, 48}};
    for (const auto& w : widths) {
        Switches().Set(FO_FUNCOPTRINGSIZE, w[0]);
        bar->m_nWidth = 300;
        bar->RefreshUI();
        EXPECT_EQ(bar->m_nWidth, w[1]) << "ring size " << w[0];
    }

    Player().GetItemAreaMain()->PutItem(8, kRing, 1);
    bar->SetOpenRingSize(2);
    SDragData drag = BackpackDrag(8);
    Sent().Clear();
    auto* tips = Singletons().Fresh<CTipManager>();
    CursorOver(bar->m_apRingPic[1]);
    EXPECT_EQ(bar->OnDrop(&drag), 1);
    // The tip is placed again at the slot's picture, with its tip id.
    const CTipManager::SReshowTip* reshow = tips->GetReshowTip();
    ASSERT_NE(reshow, nullptr);
    EXPECT_EQ(reshow->m_pWindow, bar->m_apRingPic[1]);
    EXPECT_EQ(reshow->m_nParam, 2);
    EXPECT_EQ(reshow->m_Point.x, bar->m_apRingPic[1]->GetWindowPos().x);
    EXPECT_EQ(reshow->m_Point.y, bar->m_apRingPic[1]->GetWindowPos().y);
    tips->ClearReshowTip();
    CursorOver(bar->m_apRingPic[3]);  // a closed slot
    EXPECT_EQ(bar->OnDrop(&drag), 1);
    EXPECT_EQ(tips->GetReshowTip(), nullptr) << "no slot: the tip stays";
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{PutOn(8, 14, kRing), PutOn(8, 17, kRing)}));
    SDragData far = BackpackDrag(250);
    KLogCapture log;
    EXPECT_EQ(bar->OnDrop(&far), 0);
    EXPECT_TRUE(log.Contains(u"past the backpack: refused")) << log.Dump();
    // A layout short of a ring picture ends the drop at the open slot that
    // lacks it: the ring is put on nowhere, not where the server would place it.
    KItemPicture* first = bar->m_apRingPic[0];
    bar->m_apRingPic[0] = nullptr;
    Sent().Clear();
    CursorOver(bar->m_apRingPic[1]);
    EXPECT_EQ(bar->OnDrop(&drag), 1);
    EXPECT_TRUE(Sent().Sent().empty()) << "slot 0 has no picture: no put-on";
    bar->m_apRingPic[0] = first;
}

// A worn piece dragged out of the ring bar or the role page and let go
// where no window takes it comes off; a drag that lost the mouse (its window
// hidden, another window took the mouse) was never let go and changes nothing.
TEST_F(EquipWindowsTest, APieceDraggedOutComesOffOnlyWhenLetGo) {
    KOrvanRingBarDlg* bar = RingBar();
    ASSERT_NE(bar, nullptr);
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    Wear(Player(), 11, kRing);
    Wear(Player(), 6, kSword);
    struct Source {
        const char* name;
        KWindowBase* window;
        uint16_t slotIndex;  // the ring bar's slot 0 (position 11); the page's position 6
    } const sources[] = {{"ring bar", bar, 0}, {"role page", page, 6}};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        SDragData drag;
        drag.m_wSourceKind = 2;
        drag.m_wSlotIndex = source.slotIndex;
        Sent().Clear();
        source.window->OnDropped(&drag, KPoint{5000, 5000}, 0, 1);
        EXPECT_TRUE(Sent().Sent().empty()) << "the drag lost the mouse";
        source.window->OnDropped(&drag, KPoint{5000, 5000}, 0, 0);
        EXPECT_EQ(Sent().Sent().size(), 1u) << "let go where no window takes it: taken off";
    }
}

TEST_F(EquipWindowsTest, TurnBarChoiceIsSentEvenWithoutTheGroupAndTheObservedBarHasNoGroupAlone) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    std::string layout = R"(<Layout><Dialog Class="KOrvanTurnEquipBarDlg" Width="160" Height="40">)";
    for (int i = 0; i < 3; ++i) layout += R"(<Child Kind="KWindowBase" Width="32" Height="32"/>)";
    for (int i = 0; i < 4; ++i) layout += R"(<Child Kind="KItemPicture" Width="32" Height="32"/>)";
    layout += R"(</Dialog><Dialog Class="KOrvanTargetTurnEquipBarDlg" Width="160" Height="40"/></Layout>)";
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(dialogs.size(), 2u);
    auto* bar = static_cast<KOrvanTurnEquipBarDlg*>(dialogs[0]);
    auto* observed = static_cast<KOrvanTargetTurnEquipBarDlg*>(dialogs[1]);
    ASSERT_NE(bar->m_pNoTurnButton, nullptr);
    bar->ShowWindow(eShow_Show, 0);
    Sent().Clear();
    bar->OnCommand(7u << 16 | 1u, 3);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_Backpack, 29, {3, 1, 0, 0}}}));
    EXPECT_TRUE(bar->IsHidden());
    EXPECT_EQ(bar->m_nMarkedGroup, 2);
    EXPECT_EQ(Player().EquipState().m_byAssignTurnModelIndex, 3);
    EXPECT_EQ(bar->DetectNowTurnGroupIndex(), -1) << "no turn state";
    EXPECT_EQ(observed->DetectNowTurnGroupIndex(), -1) << "no observed page";
}

// Init after the layout was bound leaves neither bar holding a button or an
// empty-group picture of the layout.
TEST_F(EquipWindowsTest, InitLeavesBothTurnBarsWithoutTheirBoundChildren) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    std::string children;
    for (int i = 0; i < 3; ++i) children += R"(<Child Kind="KWindowBase" Width="32" Height="32"/>)";
    for (int i = 0; i < 4; ++i) children += R"(<Child Kind="KItemPicture" Width="32" Height="32"/>)";
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(
        UI().Manager(), "<Layout><Dialog Class=\"KOrvanTurnEquipBarDlg\" Width=\"160\" Height=\"40\">" + children +
                            "</Dialog><Dialog Class=\"KOrvanTargetTurnEquipBarDlg\" Width=\"160\" Height=\"40\">" +
                            children + "</Dialog></Layout>");
    ASSERT_EQ(dialogs.size(), 2u);
    auto* own = static_cast<KOrvanTurnEquipBarDlg*>(dialogs[0]);
    auto* observed = static_cast<KOrvanTargetTurnEquipBarDlg*>(dialogs[1]);
    struct SCase {
        const char* name;
        KDialogBase* bar;
        KItemPicture** none;
        std::array<KItemPicture*, 3>* groups;
        std::array<KWindowBase*, 3>* empty;
    } cases[] = {
        {"own", own, &own->m_pNoTurnButton, &own->m_apGroupButton, &own->m_apEmptyPic},
        {"observed", observed, &observed->m_pNoTurnButton, &observed->m_apGroupButton, &observed->m_apEmptyPic},
    };
    for (const SCase& c : cases) {
        ASSERT_NE(*c.none, nullptr) << c.name;
        ASSERT_NE((*c.groups)[2], nullptr) << c.name;
        ASSERT_NE((*c.empty)[0], nullptr) << c.name;
        c.bar->Init();
        EXPECT_EQ(*c.none, nullptr) << c.name;
        for (KItemPicture* button : *c.groups) EXPECT_EQ(button, nullptr) << c.name;
        for (KWindowBase* picture : *c.empty) EXPECT_EQ(picture, nullptr) << c.name;
    }
}

TEST_F(EquipWindowsTest, ObservedPlayerFillsWindow282AndEscapeClearsIt) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetDoll(), nullptr);
    ObservedPlayer()->SetNickName(KBasicString(u"Other"));
    auto payload = [](uint64_t id) {
        std::vector<uint8_t> bytes(size_t(SObserveRoleLayout::kPayloadBytes), 0);
        for (int i = 0; i < 8; ++i) bytes[size_t(i)] = uint8_t(id >> (8 * i));
        // Position 6: a sword, its 16-byte head only.
        uint8_t* entry = bytes.data() + 8 + 244 * 6;
        entry[0] = 17;
        entry[4] = uint8_t(kSword);
        entry[5] = uint8_t(kSword >> 8);
        entry[7] = 1;
        auto stat = [&bytes](int type, int16_t value) {
            bytes[size_t(4156 + 2 * (type - 61))] = uint8_t(value);
            bytes[size_t(4157 + 2 * (type - 61))] = uint8_t(uint16_t(value) >> 8);
        };
        stat(61, 120);
        stat(62, 0);
        stat(65, -30);
        return bytes;
    };
    EXPECT_EQ(page->UpdateDataFromServer(payload(Player().GetObjectID()).data(), SObserveRoleLayout::kPayloadBytes), -1)
        << "the own id";
    EXPECT_TRUE(page->IsHidden());
    EXPECT_EQ(page->UpdateDataFromServer(payload(0x0000000900000042ull).data(), SObserveRoleLayout::kPayloadBytes), 0);
    EXPECT_FALSE(page->IsHidden());
    EXPECT_EQ(std::u16string(page->GetDoll()->m_strNickName.View()), u"Other") << "the doll's pawn name";
    CCompItemData* worn = nullptr;
    EXPECT_EQ(page->GetDoll()->GetDollEquip(6, worn), 100);
    EXPECT_EQ(page->m_apSlot[9]->m_dwItemId, kSword);
    EXPECT_EQ(page->GetStatText(0).color, (KColor{255, 0, 255, 0}));
    EXPECT_EQ(page->GetStatText(1).color, (KColor{255, 255, 255, 0}));
    EXPECT_EQ(page->GetStatText(2).color, (KColor{255, 255, 0, 0}));
    EXPECT_EQ(std::u16string(page->GetStatText(2).strText.View()), u"-3");
    // Slot 9 shows position 6. Its tip is the observed sword's; the second
    // tip compares it with the main player's own piece there, and without
    // one there is no second tip. An empty slot has neither.
    KFormattedTextData* tip = nullptr;
    EXPECT_EQ(page->QueryTipData(page->m_apSlot[9], &tip, nullptr, nullptr, 9), 0);
    EXPECT_NE(tip, nullptr);
    auto* tips = Singletons().Fresh<CTipManager>();
    tips->m_bQueryingTip2 = 1;
    tip = nullptr;
    EXPECT_EQ(page->QueryTipData(page->m_apSlot[9], &tip, nullptr, nullptr, 9), 1) << "the main player wears nothing";
    EXPECT_EQ(tip, nullptr);
    Wear(Player(), 6, kSword);
    EXPECT_EQ(page->QueryTipData(page->m_apSlot[9], &tip, nullptr, nullptr, 9), 0);
    EXPECT_NE(tip, nullptr);
    tip = nullptr;
    EXPECT_EQ(page->QueryTipData(page->m_apSlot[0], &tip, nullptr, nullptr, 0), 1)
        << "nothing observed at 3: no comparison";
    EXPECT_EQ(page->QueryTipData(page->m_apSlot[9], &tip, nullptr, nullptr, 17), 1) << "past the slots";
    tips->m_bQueryingTip2 = 0;
    page->GetDoll()->m_nRideItemID = 1801;
    page->GetDoll()->m_fRideSpeed = 3.0f;
    page->OnCancel();
    EXPECT_TRUE(page->IsHidden());
    EXPECT_EQ(page->GetDoll()->GetDollEquip(6, worn), 101);
    EXPECT_EQ(page->GetDoll()->m_nRideItemID, 0) << "hiding takes the mount off the doll";
    EXPECT_EQ(page->GetDoll()->m_fRideSpeed, 0.0f);
    m_pItems->m_arrstrRegionName[6] = KBasicString(u"Main hand");
    int32_t mode = 0;
    EXPECT_EQ(page->QueryTipData(page->m_apSlot[9], &tip, &mode, nullptr, 9), 0) << "cleared";
    EXPECT_EQ(TipText(page->m_TipData), u"Main hand") << "an empty slot names its position";
    EXPECT_EQ(mode, 2);
}

// Window 282's slot pictures show the observed pieces as the role page shows
// the main player's: the piece's merge id goes with its picture (its
// try-on in the dress-up window takes it), its icon state marks broken or
// worn-down equipment, and an empty position gives its picture "NONE" and
// no merge id.
TEST_F(EquipWindowsTest, TheObservedPagesSlotsTakeThePiecesMergeIdAndIconState) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(ObservedPlayer(), nullptr);
    m_pItems->m_arrpEquipmentAttr[kSword]->nMaxDamage = 100;  // worn down at 5 or less
    struct Case {
        const char* name;
        bool worn;
        uint16_t endurance;
        uint16_t merge;
        int32_t state;
    };
    const Case cases[] = {
        {"broken", true, 0, 305, KItemPicture::eIcon_Destroy},
        {"worn down", true, 3, 12, KItemPicture::eIcon_HeavyDamage},
        {"sound", true, 80, 0, KItemPicture::eIcon_None},
        {"nothing at the position", false, 0, 0, KItemPicture::eIcon_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(size_t(SObserveRoleLayout::kPayloadBytes), 0);
        for (int i = 0; i < 8; ++i) bytes[size_t(i)] = uint8_t(kObservedId >> (8 * i));
        if (c.worn) {
            uint8_t* item = bytes.data() + 8 + 244 * 6 + 4;  // position 6: the sword's head
            bytes[8 + 244 * 6] = 17;
            item[0] = uint8_t(kSword);
            item[1] = uint8_t(kSword >> 8);
            item[3] = 1;
            item[4] = uint8_t(c.endurance);
            item[5] = uint8_t(c.endurance >> 8);
            item[6] = uint8_t(c.merge);
            item[7] = uint8_t(c.merge >> 8);
        }
        page->ShowWindow(eShow_Hide, 0);
        ASSERT_EQ(page->UpdateDataFromServer(bytes.data(), SObserveRoleLayout::kPayloadBytes), 0);
        KItemPicture* slot = page->m_apSlot[9];  // shown slot 9: position 6
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->m_dwItemId, c.worn ? kSword : 0u);
        EXPECT_EQ(slot->m_wSourceIndex, c.merge);
        EXPECT_EQ(slot->m_nIconState, c.state);
        EXPECT_EQ(slot->IsHidden() != 0, !c.worn);
        if (!c.worn) EXPECT_EQ(slot->m_wCount, 0) << "the picture NONE, no count";
    }
}

// The observed piece's tip counts its set by the observed player: his race
// picks the set and his worn pieces mark the stages, not the main
// player's (who here is of a race without that set).
TEST_F(EquipWindowsTest, AnObservedPiecesSetIsTheObservedPlayers) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    KPlayerBase* other = ObservedPlayer();
    other->m_byCharType = 4;  // race 2
    Player().m_byCharType = 0;  // race 0
    SEQUIPMENTATTR& sword = *m_pItems->m_arrpEquipmentAttr[kSword];
    sword.byEquipRank = 1;
    sword.arrnSetIDByRace = {0, 0, 9, 0, 0};
    auto& sets = m_pItems->m_arrpEquipmentSetAttr;
    if (sets.size() <= 9) sets.resize(10);
    sets[9] = std::make_unique<SEQUIPMENTSETATTR>();
    sets[9]->nEquipmentSetID = 9;
    sets[9]->strSetName = u"Duel Pair";
    sets[9]->arrnItemID = {int32_t(kSword), int32_t(kHelm), 0, 0, 0, 0};
    std::vector<uint8_t> bytes(size_t(SObserveRoleLayout::kPayloadBytes), 0);
    for (int i = 0; i < 8; ++i) bytes[size_t(i)] = uint8_t(kObservedId >> (8 * i));
    uint8_t* entry = bytes.data() + 8 + 244 * 6;  // position 6: the sword's head
    entry[0] = 17;
    entry[4] = uint8_t(kSword);
    entry[5] = uint8_t(kSword >> 8);
    entry[7] = 1;
    ASSERT_EQ(page->UpdateDataFromServer(bytes.data(), SObserveRoleLayout::kPayloadBytes), 0);
    KFormattedTextData* tip = nullptr;
    ASSERT_EQ(page->QueryTipData(page->m_apSlot[9], &tip, nullptr, nullptr, 9), 0);
    EXPECT_NE(TipText(page->m_TipData).find(u"Duel Pair"), std::u16string::npos) << "the set of the observed race";
}

// A fault while window 282 refreshes its slots is recorded under the slot
// refresh and under each operation that ran it (the refresh of all its
// data, the showing).
TEST_F(EquipWindowsTest, AnObservedPageThatFailsToRefreshIsRecordedInTheExceptionHistory) {
    struct SThrowingPicture : KItemPicture {
        int OnShowWindow(int32_t shown) override {
            if (!shown) throw u"picture failed";
            return 0;
        }
    };
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetDoll(), nullptr);
    SThrowingPicture picture;
    KItemPicture* kept = page->m_apSlot[0];
    page->m_apSlot[0] = &picture;
    auto shownAgain = [&picture] { picture.m_bHidden = 0; };  // shown: nothing observed at its position hides it
    ExpectEachOperationRecorded({
        {u"KOrvanTargetRolePageDlg::UpdateActiveEquipment", [&] { shownAgain(); page->UpdateActiveEquipment(); }},
        {u"KOrvanTargetRolePageDlg::UpdataData", [&] { shownAgain(); page->UpdataData(); },
         {u"KOrvanTargetRolePageDlg::UpdateActiveEquipment"}},
        {u"KOrvanTargetRolePageDlg::OnShowWindow", [&] { shownAgain(); page->OnShowWindow(1); },
         {u"KOrvanTargetRolePageDlg::UpdataData"}},
    });
    page->m_apSlot[0] = kept;
}

// Window 282's tick fades its loaded doll in, as the role page's tick does
// its own: loading leaves the doll at alpha 0, and nothing else ticks it.
// The observed player's doll ends the emitters of its motion frames each
// tick, as the role page's does, but keeps its armour glows.
TEST_F(EquipWindowsTest, TheObservedPagesTickKeepsItsDollsArmourGlow) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    KSkeletalMeshActor* doll = page->m_pDollModel;
    ASSERT_NE(doll, nullptr);
    ValueScope<KMeshActor::SpawnEmitterFn> spawn(
        KMeshActor::s_pfnSpawnEmitter, [](const KVector3&, const KBasicString&, KActor*, bool) -> KEmitterActor* {
            return static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        });
    KEmitterActor* glow = doll->SpawnEffectAttachment(KBasicString(u"GLOW"), KBasicString(u"NONE"), KVector3{}, 0);
    ASSERT_NE(doll->SpawnEffectAttachment(KBasicString(u"FRAME"), KBasicString(u"NONE"), KVector3{}, 0), nullptr);
    ASSERT_NE(glow, nullptr);
    page->m_apDollGlow[4] = glow;
    page->m_bHidden = 0;
    page->m_bDollLoaded = 1;
    page->TickWindow(nullptr, 0.1);
    ASSERT_EQ(doll->m_vecpAttachEmitter.Count(), 1) << "the frame's emitter ends, the glow stays";
    EXPECT_EQ(doll->m_vecpAttachEmitter[0]->m_pEmitter, glow);
    page->m_apDollGlow[4] = nullptr;
    doll->EraseAllEmitter(1);
    page->m_bDollLoaded = 0;
    page->m_bHidden = 1;
}

TEST_F(EquipWindowsTest, TheObservedPagesTickFadesItsDollIn) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    KSkeletalMeshActor* doll = page->m_pDollModel;
    ASSERT_NE(doll, nullptr);
    doll->m_pResourceState = CSkelMeshActorStateFadeInWork::Instance();
    doll->m_byAlphaLevel = 0;
    doll->m_byFullAlphaLevel = 255;
    page->m_bHidden = 0;
    page->m_bDollLoaded = 0;
    page->TickWindow(nullptr, 1.0);
    EXPECT_EQ(doll->m_byAlphaLevel, 0) << "no doll loaded: nothing to fade";
    page->m_bDollLoaded = 1;
    page->TickWindow(nullptr, 1.0);
    EXPECT_EQ(doll->m_byAlphaLevel, 255) << "a loaded doll fades in with the window's ticks";
    EXPECT_EQ(doll->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    page->m_bDollLoaded = 0;
    page->m_bHidden = 1;
}

// Window 282 copies the observed player's look into its doll once that
// player holds its resources: also while it fades out of view (it holds
// them until they are released), not while they are still loading or once
// released.
TEST_F(EquipWindowsTest, TheObservedDollIsCopiedWhileTheObservedPlayerHoldsItsResources) {
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    KPlayerBase* other = ObservedPlayer();
    ValueScope<CMeshActorState*> keptState(other->m_pResourceState, nullptr);
    std::vector<uint8_t> payload(size_t(SObserveRoleLayout::kPayloadBytes), 0);
    for (int i = 0; i < 8; ++i) payload[size_t(i)] = uint8_t(kObservedId >> (8 * i));
    struct Case {
        const char* name;
        CMeshActorState* state;
        uint8_t holds;
        int32_t loaded;
    } const cases[] = {
        {"still loading", CSkelMeshActorStateQueryResource::Instance(), 0, 0},
        {"in view", CSkelMeshActorStateRoutineWork::Instance(), 1, 1},
        {"fading out of view", CSkelMeshActorStateFadeOutWork::Instance(), 1, 1},
        {"released", CSkelMeshActorStateLoseResource::Instance(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->ShowWindow(eShow_Hide, 0);
        ASSERT_EQ(page->m_bDollLoaded, 0);
        other->m_pResourceState = c.state;
        other->SetPossessResource(c.holds);
        ASSERT_EQ(page->UpdateDataFromServer(payload.data(), SObserveRoleLayout::kPayloadBytes), 0);
        EXPECT_EQ(page->m_bDollLoaded, c.loaded);
    }
    page->ShowWindow(eShow_Hide, 0);
    other->SetPossessResource(0);
}

// Window 282 draws the observed player's header lines (level and race, job
// level and career) centred at x 208 from y 73, and the stat rows at their
// tip ranges, into its cached picture; the turn buttons over the doll are
// drawn live, the other children from the cache.
TEST_F(EquipWindowsTest, TheObservedPageDrawsItsHeaderAndStatRowsIntoItsCache) {
    KOrvanTargetRolePageDlg* page = ObservedPage(40, 30);
    ASSERT_NE(page, nullptr);
    KPlayerBase* other = ObservedPlayer();
    other->SetPlayerJobLev(12);
    std::vector<uint8_t> payload(size_t(SObserveRoleLayout::kPayloadBytes), 0);
    for (int i = 0; i < 8; ++i) payload[size_t(i)] = uint8_t(kObservedId >> (8 * i));
    payload[size_t(4156 + 2 * (65 - 61))] = uint8_t(int16_t(-30));
    payload[size_t(4157 + 2 * (65 - 61))] = uint8_t(uint16_t(int16_t(-30)) >> 8);
    ASSERT_EQ(page->UpdateDataFromServer(payload.data(), SObserveRoleLayout::kPayloadBytes), 0);
    EXPECT_EQ(page->GetDoll()->GetJobLev(), 12) << "the doll takes the job level";
    ASSERT_NE(page->GetHeader(1).View().find(u"12"), std::u16string_view::npos);
    HudTestRenderer renderer;
    page->OnDirtyNotify();
    page->RenderWindow(KPoint{0, 0}, 0);
    auto drawn = [&renderer](const KBasicString& text) {
        std::vector<std::pair<double, double>> at;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == std::u16string(text.View())) at.emplace_back(call.args[0], call.args[1]);
        return at;
    };
    for (int32_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        const KBasicString& header = page->GetHeader(line);
        ASSERT_FALSE(header.IsEmpty());
        const double w = double(int32_t(renderer.CalcTextWidth(header.c_str(), 14, 0)));
        EXPECT_EQ(drawn(header), (std::vector<std::pair<double, double>>{{208 - int32_t(w) / 2, 73 + 20 * line}}))
            << "in the dialog's own coordinates, into the cache";
    }
    // Stat record 2 (type 65, -3) is the left value of row 1.
    const SRoleStatText& stat = page->GetStatText(2);
    ASSERT_EQ(std::u16string(stat.strText.View()), u"-3");
    KWindowBase* range = page->m_apStatRange[1];
    ASSERT_NE(range, nullptr);
    const double w = double(int32_t(renderer.CalcTextWidth(stat.strText.c_str(), 14, 0)));
    const std::vector<std::pair<double, double>> at = drawn(stat.strText);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.front(), (std::pair<double, double>{range->m_nX + range->m_nWidth - w, double(range->m_nY)}));
    ASSERT_NE(page->m_apTurnButton[0], nullptr);
    EXPECT_EQ(page->m_apTurnButton[0]->m_bCached, 0) << "drawn live over the doll";
    EXPECT_EQ(page->m_apTurnButton[1]->m_bCached, 0);
    EXPECT_EQ(page->m_apStatRange[0]->m_bCached, 1) << "from the cache";
    renderer.ClearCalls();
    page->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(drawn(page->GetHeader(0)).empty()) << "the cache is drawn";
}

// With the old ring layout (ENABLENEWRINGUI off) the role page and the
// observed player's window take that layout's own picture, and the window
// draws it into its cached picture at its corner.
TEST_F(EquipWindowsTest, TheOldRingLayoutGivesBothRolePagesItsOwnPicture) {
    Switches().Set(FO_ENABLENEWRINGUI, 0);
    auto pictureOf = [](KWindowBase* window) -> std::u16string {
        const SCutPicData* pic = window && window->m_pSpellTile ? window->m_pSpellTile->AccessCutPic(0) : nullptr;
        return pic ? std::u16string(pic->m_strPicName.View()) : std::u16string();
    };
    KRolePage* role = Page();
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(pictureOf(role), u"UIUPDATE.CREA01CN") << "the role page";
    KOrvanTargetRolePageDlg* page = ObservedPage(40, 30);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(pictureOf(page), u"UIUPDATE.CREA01CN") << "the observed player's window";
    ASSERT_NE(page->m_pRingBarButton, nullptr);
    EXPECT_TRUE(page->m_pRingBarButton->IsHidden());
    ObservedPlayer();
    std::vector<uint8_t> payload(size_t(SObserveRoleLayout::kPayloadBytes), 0);
    for (int i = 0; i < 8; ++i) payload[size_t(i)] = uint8_t(kObservedId >> (8 * i));
    ASSERT_EQ(page->UpdateDataFromServer(payload.data(), SObserveRoleLayout::kPayloadBytes), 0);
    HudTestRenderer renderer;
    page->OnDirtyNotify();
    page->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(DrewTileAt(renderer, u"UIUPDATE.CREA01CN", 0, 0)) << "into the cache, at the window's corner";
}

// The role page's cache pass: the two header lines centred on x 177 of the
// page at y -12 and 8, and each stat row's left value right-aligned at its
// range's right edge with a white "/" there and the right value at the
// right edge of its partner range, in the records' colours.
TEST_F(EquipWindowsTest, TheRolePageDrawsItsHeaderAndStatRowsInItsCachePass) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    page->UpdateRenderString();
    HudTestRenderer renderer;
    const KPoint origin{20, 30};
    page->RenderWindow(origin, 1);
    const int32_t x0 = origin.x + page->m_nX, y0 = origin.y + page->m_nY;
    auto drawn = [&renderer](std::u16string_view text) {
        std::vector<std::pair<int32_t, int32_t>> at;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text) at.emplace_back(int32_t(call.args[0]), int32_t(call.args[1]));
        return at;
    };
    auto width = [&renderer](std::u16string_view text) {
        return int32_t(renderer.CalcTextWidth(std::u16string(text).c_str(), 14, 0));
    };
    for (int32_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        const std::u16string header(page->GetHeader(line).View());
        ASSERT_FALSE(header.empty());
        const auto at = drawn(header);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0], (std::pair<int32_t, int32_t>{x0 + 177 - width(header) / 2, y0 + 20 * line - 12}));
    }
    // Row 3: records 6 and 7, ranges 3 and 14.
    KWindowBase* left = page->m_apStatRange[3];
    KWindowBase* right = page->m_apStatRange[14];
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const int32_t leftEdge = x0 + left->m_nX + left->m_nWidth, rightEdge = x0 + right->m_nX + right->m_nWidth;
    const std::u16string value(page->GetStatText(6).strText.View());
    const std::u16string partner(page->GetStatText(7).strText.View());
    bool leftFound = false, slashFound = false, rightFound = false;
    for (const auto& call : renderer.Calls("DrawText")) {
        const int32_t x = int32_t(call.args[0]), y = int32_t(call.args[1]);
        if (call.text == value && y == y0 + left->m_nY && x == leftEdge - width(value)) leftFound = true;
        if (call.text == u"/" && y == y0 + left->m_nY && x == leftEdge) {
            slashFound = true;
            EXPECT_EQ(uint32_t(call.args[2]), 0xFFFFFFFFu);
        }
        if (call.text == partner && y == y0 + right->m_nY && x == rightEdge - width(partner)) rightFound = true;
    }
    EXPECT_TRUE(leftFound);
    EXPECT_TRUE(slashFound);
    EXPECT_TRUE(rightFound);
}

// The observed doll rides what the observed player rides: the ride item's
// id, its argument 0 as the speed and the weapon restriction from argument
// 5, when the item's riding skill gives two states; while it rides its
// weapons (attachments 6 and 7) are put away, except on ride item 5121, and
// the mount takes the player's horse colour. The doll is drawn over the
// cached picture and under the children drawn live.
TEST_F(EquipWindowsTest, TheObservedDollRidesTheObservedMountAndDrawsUnderTheChildren) {
    constexpr uint32_t kMount = 1801, kShowsWeapons = 5121, kNoSkill = 1803;
    if (m_pItems->m_arrpItemAttr.size() <= kShowsWeapons) m_pItems->m_arrpItemAttr.resize(kShowsWeapons + 1);
    for (uint32_t id : {kMount, kShowsWeapons, kNoSkill}) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = KRolePage::kMountClass;
        attr->byFunction = 2;  // the ride function
        attr->pnArgument = {30, id == kNoSkill ? 701 : 700, 0, 0, 0, 0, 99, 0};
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    auto* skills = Singletons().Fresh<CSkillManager>();
    auto* riding = new SSkillAttr;
    riding->vecGiveState.PushBack(1);
    riding->vecGiveState.PushBack(2);
    skills->m_mapSkill.InsertUnique((uint32_t(700) << 4) | 1, riding);
    auto* oneState = new SSkillAttr;
    oneState->vecGiveState.PushBack(1);
    skills->m_mapSkill.InsertUnique((uint32_t(701) << 4) | 1, oneState);
    // The riding state (the skill's second) names motion table 3, whose
    // idle (entry 5 of set 0, key 30105) the riding doll and its mount stand
    // in; table 0 is the observed player's own.
    auto* ridingState = new SStateData;
    ridingState->wStateID = 2;
    ridingState->wTurnID = 3;
    Singletons().Fresh<CStateManager>()->m_mapState.InsertUniqueResize(2, ridingState);
    ScratchGameTree tree("ridingidle");
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(
        tree.Path("RiriData/ClientSide1/CharacterMotion.KDat"),
        GameTreeWriter::Utf16TextFromUtf8("0\tstand\tW0ID01\tW0ID01\t0\t0\t-\n105\tidle\tC0ID05\tC0ID05\t0\t0\t-\n"
                                          "30105\tride\tRIDE05\tRIDE05\t0\t0\t-\n",
                                          true)));
    ASSERT_EQ(Singletons().Fresh<CCharacterMotionManager>()->Init(), 0);
    const std::u16string ridingIdle(u"RIDE05");
    // The animations the rider and the mount are copied with: one holds the
    // riding idle, the other only the plain idle.
    ResourceTestEnvironment resources(false);
    auto animation = [&resources](const char16_t* object, std::initializer_list<const char16_t*> motions) {
        auto* anim = static_cast<KSkeletalAnimation*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalAnimation)));
        for (const char16_t* name : motions) {
            auto* motion = static_cast<KMotionFrames*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionFrames)));
            motion->m_strName = name;
            anim->m_vecpMotionFrames.PushBack(motion);
        }
        KBasicString package(u"RIDEANIM"), name(object);
        uint32_t id = 0;
        EXPECT_EQ(resources.Manager()->AddResourceObject(package, name, eResKind_SkeletalAnim, anim, id), 0);
    };
    animation(u"RIDER", {u"W0ID01", u"C0ID05", u"RIDE05"});
    animation(u"PLAIN", {u"W0ID01", u"C0ID05"});
    KOrvanTargetRolePageDlg* page = ObservedPage(40, 30);
    ASSERT_NE(page, nullptr);
    KPlayerBase* other = ObservedPlayer();
    other->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    other->SetPossessResource(1);
    auto* ridden = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    ASSERT_NE(ridden, nullptr);
    ValueScope<KSkeletalMeshActor*> mountActor(other->m_pMountActor, ridden);
    for (KSkeletalMeshActor* actor : {static_cast<KSkeletalMeshActor*>(other), ridden})
        if (!actor->m_pAnimResName)
            actor->m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    other->SetHorseColor(0x11223344u);
    uint32_t horse = 0;
    ASSERT_EQ(other->GetHorseColor(horse), 0);
    std::vector<uint8_t> payload(size_t(SObserveRoleLayout::kPayloadBytes), 0);
    for (int i = 0; i < 8; ++i) payload[size_t(i)] = uint8_t(kObservedId >> (8 * i));
    struct Case {
        const char* name;
        uint32_t ride;  // the observed player's ride item, 0: on foot
        int32_t dollRide;
        float speed;
        uint8_t weaponsHidden;
        bool tinted;
        const char16_t* animation;  // of the rider and of the mount
        const char16_t* idle;       // the default motion of both while the doll rides
    };
    const Case cases[] = {
        {"on foot", 0, 0, 0.0f, 0, false, u"RIDEANIM.RIDER", nullptr},
        {"on a mount", kMount, int32_t(kMount), 30.0f, 1, true, u"RIDEANIM.RIDER", u"RIDE05"},
        {"on ride item 5121", kShowsWeapons, int32_t(kShowsWeapons), 30.0f, 0, true, u"RIDEANIM.RIDER", u"RIDE05"},
        {"a mount whose skill gives one state", kNoSkill, 0, 0.0f, 0, false, u"RIDEANIM.RIDER", nullptr},
        // A riding idle the animations do not hold: the plain idle.
        {"a riding idle the animations lack", kMount, int32_t(kMount), 30.0f, 1, true, u"RIDEANIM.PLAIN", u"W0ID01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->ShowWindow(eShow_Hide, 0);
        other->m_pAnimResName->SetFullPkgName(c.animation);
        ridden->m_pAnimResName->SetFullPkgName(c.animation);
        other->m_nRideItemID = int32_t(c.ride);
        ASSERT_EQ(page->UpdateDataFromServer(payload.data(), SObserveRoleLayout::kPayloadBytes), 0);
        ASSERT_EQ(page->m_bDollLoaded, 1);
        EXPECT_EQ(page->GetDoll()->m_nRideItemID, c.dollRide);
        EXPECT_EQ(page->GetDoll()->m_fRideSpeed, c.speed);
        KSkeletalMeshActor* model = page->m_pDollModel;
        ASSERT_NE(model, nullptr);
        if (c.dollRide != 0) {
            EXPECT_EQ(std::u16string(model->m_strDefaultMotion.View()), std::u16string(c.idle)) << "the rider's riding idle";
            EXPECT_EQ(std::u16string(page->m_pMountDoll->m_strDefaultMotion.View()), std::u16string(c.idle));
        } else {
            EXPECT_NE(std::u16string(model->m_strDefaultMotion.View()), ridingIdle);
        }
        for (int32_t slot : {6, 7}) {
            if (!model->m_apAttachment[slot])
                model->m_apAttachment[slot] = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
            ASSERT_NE(model->m_apAttachment[slot], nullptr);
            model->m_apAttachment[slot]->m_bHide = 1 - c.weaponsHidden;
        }
        page->m_pMountDoll->m_bEnableBlendColor = 0;
        // A riding doll's mount takes the doll's scale, also from a scale of 0.
        model->m_vScaleSize = KVector3{1.5f, 1.5f, 1.5f};
        page->m_pMountDoll->m_vScaleSize = KVector3{0.0f, 0.0f, 0.0f};
        ASSERT_NE(page->m_apTurnButton[0], nullptr);
        ASSERT_TRUE(GiveBackPicture(page->m_apTurnButton[0], u"TURN.LEFT"));
        HudTestRenderer renderer;
        page->OnDirtyNotify();
        page->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(page->m_pMountDoll->m_vScaleSize.x, c.dollRide != 0 ? 1.5f : 0.0f);
        EXPECT_EQ(page->m_pMountDoll->m_vScaleSize.z, c.dollRide != 0 ? 1.5f : 0.0f);
        EXPECT_EQ(model->m_apAttachment[6]->m_bHide, c.weaponsHidden);
        EXPECT_EQ(model->m_apAttachment[7]->m_bHide, c.weaponsHidden);
        EXPECT_EQ(page->m_pMountDoll->m_bEnableBlendColor, c.tinted ? 1 : 0);
        if (c.tinted) EXPECT_EQ(page->m_pMountDoll->m_BlendColor, horse);
        // The doll's texture comes after the cached picture and before the
        // turn buttons drawn live.
        std::vector<const void*> textures;
        for (const auto& call : renderer.Calls("DrawTileTexture")) textures.push_back(call.object);
        ASSERT_GE(textures.size(), 2u);
        EXPECT_EQ(textures[1], static_cast<const void*>(page->m_pRenderTexture)) << "the doll after the cache";
        const int64_t doll = CallIndex(renderer, "DrawTileTexture") + 1;  // the second texture drawn
        ASSERT_EQ(renderer.m_vecCalls[size_t(doll)].object, static_cast<const void*>(page->m_pRenderTexture));
        // The texture's region (369, 276), 293 x 262, unscaled at (72, 112)
        // of the window, white with the window's alpha.
        const std::vector<double> tile = renderer.Calls("DrawTileTexture")[1].args;
        ASSERT_GE(tile.size(), 10u);
        EXPECT_EQ((std::vector<double>(tile.begin(), tile.begin() + 8)),
                  (std::vector<double>{369.0, 276.0, double(page->m_nX + 72), double(page->m_nY + 112), 293.0, 262.0,
                                       1.0, 1.0}));
        EXPECT_EQ(uint32_t(tile[9]), KColor(page->GetAlphaLevel(0), 255, 255, 255).ToARGB());
        int64_t button = -1;  // the button's last draw: the live one
        for (size_t i = 0; i < renderer.m_vecCalls.size(); ++i)
            if (renderer.m_vecCalls[i].name == "DrawTileName" && renderer.m_vecCalls[i].text == u"TURN.LEFT")
                button = int64_t(i);
        EXPECT_GT(button, doll) << "the turn button is drawn live, over the doll";
    }
    other->m_nRideItemID = 0;
    ridden->Destroy();
}

// Both dolls stand in their player's idle, motion 105 of the weapon set
// that player holds; without one, the plain idle: the observed doll the
// observed player's, the role page's the main player's.
TEST_F(EquipWindowsTest, TheDollsTakeTheirPlayersIdleMotion) {
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    KPlayerBase* other = ObservedPlayer();
    other->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    other->SetPossessResource(1);
    KRolePage* role = Page();
    ASSERT_NE(role, nullptr);
    ASSERT_NE(role->m_pDoll, nullptr);
    ValueScope<CMeshActorState*> loaded(Player().m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    ValueScope<uint8_t> holds(Player().m_bPossessResource, 1);
    auto motions = std::make_unique<SCHARACTERTYPE_MOTION_ATTR>();
    for (int32_t set = 0; set < 3; ++set) {
        auto* group = new SCHARACTER_MOTIONTYPE_ATTR;
        for (int32_t m = 0; m < 6; ++m) {
            auto* entry = new SCHARACTER_MOTION;
            entry->strAnimName.sprintf(u"W%dM%02d", set, m);
            group->vecMotion.PushBack(entry);
        }
        motions->vecWeaponGroup.PushBack(group);
    }
    struct Case {
        const char* name;
        bool table;
        int32_t set;
        const char16_t* motion;
    } const cases[] = {
        {"weapon set 2", true, 2, u"W2M05"},
        {"weapon set 0", true, 0, u"W0M05"},
        {"no motion table", false, 0, u"W0ID01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueScope<SCHARACTERTYPE_MOTION_ATTR*> table(other->m_pMotionAttr, c.table ? motions.get() : nullptr);
        ValueScope<int32_t> set(other->m_nWeaponMotionType, c.set);
        page->LoadingPlayerDoll(other);
        EXPECT_EQ(std::u16string(page->m_pDollModel->m_strDefaultMotion.View()), c.motion);
        EXPECT_EQ(std::u16string(page->m_pDollModel->m_strPlayMotion.View()), c.motion);
        ValueScope<SCHARACTERTYPE_MOTION_ATTR*> own(Player().m_pMotionAttr, c.table ? motions.get() : nullptr);
        ValueScope<int32_t> ownSet(Player().m_nWeaponMotionType, c.set);
        role->UpdatePlayerDoll(0);
        EXPECT_EQ(role->m_bDollNeedsLoading, 0) << "loaded";
        EXPECT_EQ(std::u16string(role->m_pDoll->m_strDefaultMotion.View()), c.motion) << "the role page's doll";
        EXPECT_EQ(std::u16string(role->m_pDoll->m_strPlayMotion.View()), c.motion);
    }
}

// A part of the player's look by name (no resources behind it: a doll
// keeps or drops it, and a part made again needs the resources it names).
KMeshActor* NamedPart(const char16_t* mesh) {
    auto* part = static_cast<KMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    if (part) part->m_strMeshResProp = mesh;
    return part;
}

// Motion tables of sets 0-2 whose idle (entry 5) is named after the table
// and the set ("<tag>W<set>M05").
std::unique_ptr<SCHARACTERTYPE_MOTION_ATTR> IdleTable(const char16_t* tag) {
    auto motions = std::make_unique<SCHARACTERTYPE_MOTION_ATTR>();
    for (int32_t set = 0; set < 3; ++set) {
        auto* group = new SCHARACTER_MOTIONTYPE_ATTR;
        for (int32_t m = 0; m < 6; ++m) {
            auto* entry = new SCHARACTER_MOTION;
            entry->strAnimName.sprintf(u"%sW%dM%02d", tag, set, m);
            group->vecMotion.PushBack(entry);
        }
        motions->vecWeaponGroup.PushBack(group);
    }
    return motions;
}

// The idle a doll stands in while its player is transformed: keeping the
// body, the player's motion 105; showing its own model, the unarmed idle of
// the character type (the doll's own motion 105); otherwise the idle of the
// player's set for the weapon worn at 6 (at 8 only for a weapon class),
// set 0 while disarmed, and the doll's motion stays without a weapon row.
TEST_F(EquipWindowsTest, ATransformedPlayersDollStandsInTheIdleOfItsTransformation) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pDoll, nullptr);
    constexpr uint32_t kBow = 1011, kShield = 1012, kLute = 1013;
    Add(kBow, 3);       // set 3 is not in the table
    Add(kShield, 12);   // set 2
    Add(kLute, 16);     // no weapon class
    auto* weapons = Singletons().Fresh<CWeaponManager>();
    weapons->m_arrpWeaponAttr.resize(2000);
    for (uint32_t id : {kSword, kBow, kShield, kLute}) {
        weapons->m_arrpWeaponAttr[id] = std::make_unique<SWEAPONATTR>();
        weapons->m_arrpWeaponAttr[id]->unItemID = id;
    }
    auto own = IdleTable(u"P");
    ValueScope<SCHARACTERTYPE_MOTION_ATTR*> table(Player().m_pMotionAttr, own.get());
    ValueScope<int32_t> set(Player().m_nWeaponMotionType, 1);
    struct Case {
        const char* name;
        bool model, body;
        uint32_t at6, at8;
        int32_t disarm;
        bool weaponRow;
        const char16_t* motion;  // null: the doll's motion stays
    } const cases[] = {
        {"keeps the body: the player's motion 105", false, true, kSword, 0, 0, true, u"PW1M05"},
        {"shows its model: the doll's own unarmed idle", true, false, kSword, 0, 0, true, u"C0ID05"},
        {"the sword's set", false, false, kSword, 0, 0, true, u"PW1M05"},
        {"disarmed: set 0", false, false, kSword, 0, 1, true, u"PW0M05"},
        {"the off hand's shield", false, false, 0, kShield, 0, true, u"PW2M05"},
        {"an off-hand item of no weapon class: set 0", false, false, 0, kLute, 0, true, u"PW0M05"},
        {"nothing worn: set 0", false, false, 0, 0, 0, true, u"PW0M05"},
        {"a set the table lacks", false, false, kBow, 0, 0, true, nullptr},
        {"no weapon row", false, false, kSword, 0, 0, false, nullptr},
    };
    // The character type's own table answers for the doll's own idle.
    ScratchGameTree tree("dollidle");
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(
        tree.Path("RiriData/ClientSide1/CharacterMotion.KDat"),
        GameTreeWriter::Utf16TextFromUtf8("0\tstand\tW0ID01\tW0ID01\t0\t0\t-\n105\tidle\tC0ID05\tC0ID05\t0\t0\t-\n",
                                          true)));
    ASSERT_EQ(Singletons().Fresh<CCharacterMotionManager>()->Init(), 0);
    ValueScope<uint8_t> type(Player().m_byCharType, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STurnData turn;
        turn.byTurnType = 1;
        turn.bCol19 = c.model;
        turn.bCol20 = c.body;
        ValueScope<STurnData*> now(Player().m_pNowTurnAttr, &turn);
        ValueScope<int32_t> disarm(Player().m_bDisarm, c.disarm);
        const CCompItemData none;
        ASSERT_EQ(Player().SetDollEquip(6, &none, 0), 0);
        ASSERT_EQ(Player().SetDollEquip(8, &none, 0), 0);
        if (c.at6) Wear(Player(), 6, c.at6);
        if (c.at8) Wear(Player(), 8, c.at8);
        if (!c.weaponRow) weapons->m_arrpWeaponAttr[kSword].reset();
        KBasicString name(u"KEPT");
        const int chosen = Player().DollIdleMotion(Player(), name);
        if (c.motion) {
            EXPECT_EQ(chosen, 1);
            EXPECT_EQ(std::u16string(name.View()), c.motion);
        } else {
            EXPECT_EQ(chosen, 0);
            EXPECT_EQ(std::u16string(name.View()), u"KEPT");
        }
        if (!c.weaponRow) {
            weapons->m_arrpWeaponAttr[kSword] = std::make_unique<SWEAPONATTR>();
            weapons->m_arrpWeaponAttr[kSword]->unItemID = kSword;
        }
    }
}

// While the player wears a transformation that does not keep his body, the
// doll takes the short copy at once, before his model is loaded: it keeps
// its own body, follows his parts (a part of the same mesh is kept, one he
// no longer has is dropped), stands in the idle of his weapon set and is
// copied no more until asked again. The hair keeps its tint: only the full
// copy tints it.
TEST_F(EquipWindowsTest, ATransformationWithoutTheBodyGivesTheDollTheShortCopy) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    KSkeletalMeshActor* doll = page->m_pDoll;
    ASSERT_NE(doll, nullptr);
    doll->AddSection(KBasicString(u"DOLL.BODY"), KBasicString(u"NONE"));
    KMeshActor* kept = NamedPart(u"PART.HELM");
    KMeshActor* dropped = NamedPart(u"PART.GLOVE");
    KMeshActor* worn = NamedPart(u"PART.HELM");
    ASSERT_TRUE(kept && dropped && worn);
    doll->m_apAttachment[1] = kept;
    doll->m_apAttachment[2] = dropped;
    ValueScope<KActor*> part(Player().m_apAttachment[1], worn);
    ValueScope<KActor*> none(Player().m_apAttachment[2], nullptr);
    ValueScope<CMeshActorState*> unloaded(Player().m_pResourceState, nullptr);
    auto own = IdleTable(u"P");
    ValueScope<SCHARACTERTYPE_MOTION_ATTR*> table(Player().m_pMotionAttr, own.get());
    STurnData turn;
    turn.byTurnType = 1;
    ValueScope<STurnData*> now(Player().m_pNowTurnAttr, &turn);
    page->m_bDollNeedsLoading = 1;
    const int32_t loads = page->m_nDollLoads;
    page->TickWindow(nullptr, 0.0);
    EXPECT_EQ(page->m_bDollNeedsLoading, 0) << "copied without the player's model";
    EXPECT_EQ(page->m_nDollLoads, loads) << "not a full copy";
    ASSERT_EQ(doll->m_vecpMeshSection.Count(), 1);
    EXPECT_EQ(std::u16string(doll->m_vecpMeshSection[0]->m_strSkelMeshResname.View()), u"DOLL.BODY") << "its own body";
    EXPECT_EQ(doll->m_apAttachment[1], kept) << "the same part is kept";
    EXPECT_EQ(doll->m_apAttachment[2], nullptr) << "a part the player no longer has is dropped";
    EXPECT_TRUE(dropped->IsDestroyed());
    EXPECT_EQ(std::u16string(doll->m_strDefaultMotion.View()), u"PW0M05");
    worn->Destroy();
}

// The full copy tints the doll's hair (attachment 9) with the player's
// hair colour in colour mode 8, and keeps a part of the same mesh.
TEST_F(EquipWindowsTest, TheFullCopyTintsTheDollsHairWithThePlayersHairColour) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    KSkeletalMeshActor* doll = page->m_pDoll;
    ASSERT_NE(doll, nullptr);
    KMeshActor* hair = NamedPart(u"PART.HAIR");
    KMeshActor* worn = NamedPart(u"PART.HAIR");
    ASSERT_TRUE(hair && worn);
    doll->m_apAttachment[KPlayerBase::kAttachHair] = hair;
    ValueScope<KActor*> part(Player().m_apAttachment[KPlayerBase::kAttachHair], worn);
    ValueScope<CMeshActorState*> loaded(Player().m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    ValueScope<uint8_t> holds(Player().m_bPossessResource, 1);
    const uint8_t colour[4] = {255, 10, 20, 30};
    for (int i = 0; i < 4; ++i) Player().m_abyHairColor[i] = colour[i];
    page->UpdatePlayerDoll(0);
    ASSERT_EQ(page->m_bDollNeedsLoading, 0);
    ASSERT_EQ(doll->m_apAttachment[KPlayerBase::kAttachHair], hair) << "kept";
    EXPECT_EQ(hair->m_bUseSectionColor, 1);
    EXPECT_EQ(hair->m_nSectionColorMode, 8);
    EXPECT_EQ(hair->m_SectionColor, (KColor{255, 10, 20, 30}));
    worn->Destroy();
}

// The full copy gives the doll the player's section colours (entries of
// its own, so that the player may change or drop his while the doll keeps
// its copy).
TEST_F(EquipWindowsTest, TheFullCopyGivesTheDollThePlayersSectionColours) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    KSkeletalMeshActor* doll = page->m_pDoll;
    ASSERT_NE(doll, nullptr);
    ValueScope<CMeshActorState*> loaded(Player().m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    ValueScope<uint8_t> holds(Player().m_bPossessResource, 1);
    auto* tint = static_cast<KSkelMeshSectionColor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshSectionColor)));
    ASSERT_NE(tint, nullptr);
    tint->m_bEnableMeshSectionColor = 1;
    tint->m_oMeshSectionColor = 0x0A141EFFu;
    Player().m_vecpMeshSectionColor.PushBack(tint);
    page->UpdatePlayerDoll(0);
    ASSERT_EQ(page->m_bDollNeedsLoading, 0);
    ASSERT_EQ(doll->m_vecpMeshSectionColor.Count(), 1);
    KSkelMeshSectionColor* copy = doll->m_vecpMeshSectionColor[0];
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tint);
    EXPECT_EQ(copy->m_bEnableMeshSectionColor, 1);
    EXPECT_EQ(copy->m_oMeshSectionColor, 0x0A141EFFu);
    Player().m_vecpMeshSectionColor.Resize(0);
    tint->Destroy();
    page->UpdatePlayerDoll(0);
    EXPECT_EQ(doll->m_vecpMeshSectionColor.Count(), 0) << "the player's colours gone, the doll's too";
}

// An enchanted weapon worn at 6 shows its merge row's effect on the doll's
// attachment 7, except while the player gathers: then both weapon
// attachments lose their emitters.
TEST_F(EquipWindowsTest, TheDollsWeaponShowsNoEffectWhileThePlayerGathers) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    KSkeletalMeshActor* doll = page->m_pDoll;
    ASSERT_NE(doll, nullptr);
    ValueScope<CMeshActorState*> loaded(Player().m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    ValueScope<uint8_t> holds(Player().m_bPossessResource, 1);
    auto* merges = Singletons().Fresh<CItemMergeManager>();
    SItemMergeData glow;
    glow.wMergeID = 104;
    glow.strEnchantEffect = u"GLOW";
    merges->AddMergeData(glow);
    auto* weapons = Singletons().Fresh<CWeaponManager>();
    weapons->m_arrpWeaponAttr.resize(2000);
    weapons->m_arrpWeaponAttr[kSword] = std::make_unique<SWEAPONATTR>();
    weapons->m_arrpWeaponAttr[kSword]->unItemID = kSword;
    CCompItemData sword;
    sword.SetItemID(kSword);
    sword.SetCount(1);
    sword.SetMergeID(104);
    ASSERT_EQ(Player().SetDollEquip(6, &sword, 0), 0);
    KMeshActor* hand = NamedPart(u"PART.SWORD");
    KMeshActor* worn = NamedPart(u"PART.SWORD");
    ASSERT_TRUE(hand && worn);
    doll->m_apAttachment[7] = hand;
    ValueScope<KActor*> part(Player().m_apAttachment[7], worn);
    ValueScope<KMeshActor::SpawnEmitterFn> spawn(
        KMeshActor::s_pfnSpawnEmitter, [](const KVector3&, const KBasicString&, KActor*, bool) -> KEmitterActor* {
            return static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        });
    KPlayerController controller;
    controller.SetPawn(&Player());
    ValueScope<KPlayerController*> own(Player().m_pController, &controller);
    struct Case {
        const char* name;
        int32_t state;
        int32_t effects;
    } const cases[] = {{"standing", EPS_Stand, 1}, {"gathering", EPS_Gather, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.m_eCurPlayerState = c.state;
        page->UpdatePlayerDoll(0);
        ASSERT_EQ(page->m_bDollNeedsLoading, 0);
        ASSERT_EQ(doll->m_apAttachment[7], hand) << "kept";
        EXPECT_EQ(page->m_nDollWeaponEffects, c.effects);
        EXPECT_EQ(hand->m_vecpAttachEmitter.Count(), c.effects);
    }
    hand->DestroyAllAttachEmitter();
    worn->Destroy();
}

// The doll stands in no level, so the page ticks and draws its effects. A
// tick ends the emitters the doll's motion frames spawned at once but keeps
// the armour glows (in the same list) until the next load; the draw after
// the doll shows the glows and draws a hidden weapon effect shown, hiding
// it again after.
TEST_F(EquipWindowsTest, TheRolePageKeepsTicksAndDrawsTheDollsArmourGlow) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->IsHidden());
    KSkeletalMeshActor* doll = page->m_pDoll;
    ASSERT_NE(doll, nullptr);
    ValueScope<KMeshActor::SpawnEmitterFn> spawn(
        KMeshActor::s_pfnSpawnEmitter, [](const KVector3&, const KBasicString&, KActor*, bool) -> KEmitterActor* {
            return static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        });
    KEmitterActor* glow = doll->SpawnEffectAttachment(KBasicString(u"GLOW"), KBasicString(u"NONE"), KVector3{}, 0);
    KEmitterActor* frame = doll->SpawnEffectAttachment(KBasicString(u"FRAME"), KBasicString(u"NONE"), KVector3{}, 0);
    ASSERT_TRUE(glow && frame);
    page->m_apDollGlow[1] = glow;
    // The test's emitters have no particle data: paused, a tick does not
    // end them as finished.
    glow->SetEmitterVisible(false);
    page->m_bDollNeedsLoading = 0;
    page->TickWindow(nullptr, 0.1);
    ASSERT_EQ(doll->m_vecpAttachEmitter.Count(), 1) << "the motion frame's emitter ends, the glow stays";
    EXPECT_EQ(doll->m_vecpAttachEmitter[0]->m_pEmitter, glow);
    EXPECT_FALSE(glow->IsDestroyed());

    KMeshActor* hand = NamedPart(u"PART.SWORD");
    ASSERT_NE(hand, nullptr);
    doll->m_apAttachment[7] = hand;
    ASSERT_TRUE(hand->SpawnAttachEmitter(KBasicString(u"ENCHANT"), KVector3{}, KVector3{1.0f, 1.0f, 1.0f}, 1, 0));
    ASSERT_EQ(hand->m_vecpAttachEmitter.Count(), 1);
    KEmitterActor* enchant = hand->m_vecpAttachEmitter[0]->m_pEmitter;
    ASSERT_NE(enchant, nullptr);
    enchant->SetEmitterVisible(false);
    enchant->SetHide(1);
    glow->SetHide(1);
    page->DrawDollEffects();
    EXPECT_EQ(glow->m_bHide, 0) << "the glow is shown for the doll";
    EXPECT_EQ(enchant->m_bHide, 1) << "a hidden weapon effect is hidden again after its draw";
    page->TickWindow(nullptr, 0.1);
    EXPECT_EQ(hand->m_vecpAttachEmitter.Count(), 1) << "the weapon's effect is the weapon's, not the motion's";

    // While a reload waits for the player's resources the doll is not
    // drawn, and its effects still run by the frame time (a start delay
    // shows the advance without particle data).
    {
        ValueScope<CMeshActorState*> waiting(Player().m_pResourceState, nullptr);
        page->m_bDollNeedsLoading = 1;
        glow->SetEmitterVisible(true);
        glow->m_fRemainDelay = 5.0f;
        page->TickWindow(nullptr, 0.5);
        ASSERT_EQ(page->m_bDollNeedsLoading, 1) << "the reload still waits";
        EXPECT_FLOAT_EQ(glow->m_fRemainDelay, 4.5f) << "the armour glow advances";
        glow->SetEmitterVisible(false);
        page->m_bDollNeedsLoading = 0;
    }

    page->m_apDollGlow[1] = nullptr;
    doll->m_apAttachment[7] = nullptr;
    hand->DestroyAllAttachEmitter();
    hand->Destroy();
    doll->EraseAllEmitter(1);
}

// The observed player's doll stands in no level either: its window advances
// the doll's effects each tick by the frame time (its glows and its weapons'
// emitters) and draws them after the doll, as the role page does.
TEST_F(EquipWindowsTest, TheObservedPageTicksAndDrawsItsDollsEffects) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    KSkeletalMeshActor* doll = page->m_pDollModel;
    ASSERT_NE(doll, nullptr);
    ValueScope<KMeshActor::SpawnEmitterFn> spawn(
        KMeshActor::s_pfnSpawnEmitter, [](const KVector3&, const KBasicString&, KActor*, bool) -> KEmitterActor* {
            return static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        });
    KEmitterActor* glow = doll->SpawnEffectAttachment(KBasicString(u"GLOW"), KBasicString(u"NONE"), KVector3{}, 0);
    ASSERT_NE(glow, nullptr);
    page->m_apDollGlow[0] = glow;
    KMeshActor* hand = NamedPart(u"PART.SWORD");
    ASSERT_NE(hand, nullptr);
    doll->m_apAttachment[7] = hand;
    ASSERT_TRUE(hand->SpawnAttachEmitter(KBasicString(u"ENCHANT"), KVector3{}, KVector3{1.0f, 1.0f, 1.0f}, 1, 0));
    KEmitterActor* enchant = hand->m_vecpAttachEmitter[0]->m_pEmitter;
    ASSERT_NE(enchant, nullptr);
    // A start delay makes an advance visible without particle data.
    glow->m_fRemainDelay = 5.0f;
    enchant->m_fRemainDelay = 5.0f;
    page->m_bHidden = 0;
    page->m_bDollLoaded = 1;
    page->TickWindow(nullptr, 0.5);
    EXPECT_FLOAT_EQ(glow->m_fRemainDelay, 4.5f) << "the armour glow advances";
    EXPECT_FLOAT_EQ(enchant->m_fRemainDelay, 4.5f) << "the weapon's effect advances";

    glow->SetHide(1);
    enchant->SetHide(1);
    page->DrawDollEffects();
    EXPECT_EQ(glow->m_bHide, 0) << "the glow is shown for the doll";
    EXPECT_EQ(enchant->m_bHide, 1) << "a hidden weapon effect is hidden again after its draw";

    page->m_apDollGlow[0] = nullptr;
    doll->m_apAttachment[7] = nullptr;
    hand->DestroyAllAttachEmitter();
    hand->Destroy();
    doll->EraseAllEmitter(1);
    page->m_bDollLoaded = 0;
    page->m_bHidden = 1;
}

// A doll's mount that notes, when drawn, how often the doll's weapon
// effect and its own effect had been drawn, and the frame and world matrix
// it was drawn at.
class RecordingMount : public KSkeletalMeshActor {
public:
    RecordingMount() { m_bDestroyed = 0; }
    ~RecordingMount() noexcept(false) override { m_bDestroyed = 1; }
    int Render(KViewport*, void*, int32_t) override {
        ++m_nDraws;
        m_nWeaponDrawsBefore = m_pWeaponEffect ? m_pWeaponEffect->m_nDraws : -1;
        m_nOwnDrawsBefore = m_pOwnEffect ? m_pOwnEffect->m_nDraws : -1;
        m_fFrameDrawn = m_fCurKeyFrame;
        m_matDrawn = m_matWorld;
        return 0;
    }
    struct Effect : KEmitterActor {
        Effect() { m_bDestroyed = 0; }
        ~Effect() noexcept(false) override { m_bDestroyed = 1; }
        int Render(KViewport*, void*, int32_t) override { return ++m_nDraws, 0; }
        int32_t m_nDraws = 0;
    };
    Effect* m_pWeaponEffect = nullptr;
    Effect* m_pOwnEffect = nullptr;
    int32_t m_nDraws = 0;
    int32_t m_nWeaponDrawsBefore = -1;
    int32_t m_nOwnDrawsBefore = -1;
    float m_fFrameDrawn = -1.0f;
    KMatrix m_matDrawn;
};

// Both role pages draw a rider's mount after the doll and the doll's
// effects, at the doll's transform and key frame (so it turns with the
// doll and moves with its motion), and its own effects after it; a doll on
// foot draws no mount.
TEST_F(EquipWindowsTest, TheMountIsDrawnAfterTheDollAtItsTransformAndKeyFrame) {
    for (const bool riding : {true, false}) {
        SCOPED_TRACE(riding ? "riding" : "on foot");
        auto* doll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        ASSERT_NE(doll, nullptr);
        auto* weapon = static_cast<KMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
        doll->m_apAttachment[7] = weapon;
        RecordingMount::Effect spark, dust;
        auto* record = new SAttachEmitterData;
        record->m_pEmitter = &spark;
        weapon->m_vecpAttachEmitter.PushBack(record);
        RecordingMount mount;
        mount.m_bHide = 0;
        auto* effect = static_cast<KEffectAttachment*>(KObject::CreateObject(KRUNTIME_CLASS(KEffectAttachment)));
        effect->m_pEmitter = &dust;
        mount.m_vecpAttachEmitter.PushBack(effect);
        mount.m_pWeaponEffect = &spark;
        mount.m_pOwnEffect = &dust;
        doll->m_Pos = KVector3{1.0f, 2.0f, 0.0f};
        doll->m_Rot = KRotation{0, 0, 0x2000};
        doll->ComputeCurrentWorldMatrix();
        doll->m_fCurKeyFrame = 7.5f;
        mount.m_fCurKeyFrame = 0.0f;
        mount.m_nCurMotionIndex = 0;  // a motion playing (no animation loaded)
        KEmitterActor* glows[5] = {};
        KVector<KLight*> lights;
        KRolePage::DrawDollEffects(*doll, &mount, glows, lights, riding, false);
        EXPECT_EQ(spark.m_nDraws, 1);
        EXPECT_EQ(mount.m_nDraws, riding ? 1 : 0);
        EXPECT_EQ(dust.m_nDraws, riding ? 1 : 0);
        if (riding) {
            EXPECT_EQ(mount.m_nWeaponDrawsBefore, 1) << "after the doll's effects";
            EXPECT_EQ(mount.m_nOwnDrawsBefore, 0) << "its own effects after it";
            EXPECT_EQ(mount.m_Pos.x, 1.0f);
            EXPECT_EQ(mount.m_Rot.yaw, 0x2000);
            EXPECT_EQ(mount.m_fFrameDrawn, 7.5f) << "the doll's key frame";
            EXPECT_EQ(std::memcmp(&mount.m_matDrawn, &doll->m_matWorld, sizeof(KMatrix)), 0) << "the doll's transform";
        }
        mount.m_fCurKeyFrame = 0.0f;
        record->m_pEmitter = nullptr;
        effect->m_pEmitter = nullptr;
        mount.m_vecpAttachEmitter.Resize(0);
        effect->Destroy();
        doll->m_apAttachment[7] = nullptr;
        weapon->Destroy();
        doll->Destroy();
    }
}

// A doll's own attached emitters (besides its armour glows) are hidden,
// not drawn, while its player has a turn record, turn equipment (type 3)
// as any other; both role pages. The observed doll's turn record is the
// observed player's current turn-equipment group's.
TEST_F(EquipWindowsTest, TheDollsOwnEmittersAreHiddenUnderEveryTurnRecord) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KRolePage* own = Page();
    KOrvanTargetRolePageDlg* observed = ObservedPage();
    ASSERT_TRUE(own && observed);
    ValueScope<KMeshActor::SpawnEmitterFn> spawn(
        KMeshActor::s_pfnSpawnEmitter, [](const KVector3&, const KBasicString&, KActor*, bool) -> KEmitterActor* {
            return static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        });
    struct Case {
        const char* name;
        bool record;
        uint8_t type;
    };
    for (const Case& c : {Case{"no turn record", false, 0}, Case{"turn equipment", true, 3},
                          Case{"a skeletal turn", true, 1}}) {
        SCOPED_TRACE(c.name);
        STurnData turn;
        turn.byTurnType = c.type;
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page == 0 ? "role page" : "window 282");
            KSkeletalMeshActor* doll = page == 0 ? own->m_pDoll : observed->m_pDollModel;
            ASSERT_NE(doll, nullptr);
            KEmitterActor* spark = doll->SpawnEffectAttachment(KBasicString(u"SPARK"), KBasicString(u"NONE"), KVector3{}, 0);
            ASSERT_NE(spark, nullptr);
            spark->SetEmitterVisible(false);
            spark->SetHide(0);
            if (page == 0) {
                ValueScope<STurnData*> now(Player().m_pNowTurnAttr, c.record ? &turn : nullptr);
                own->DrawDollEffects();
            } else {
                ValueScope<STurnData*> now(observed->GetDoll()->m_pNowTurnAttr, c.record ? &turn : nullptr);
                observed->DrawDollEffects();
            }
            EXPECT_EQ(spark->m_bHide, c.record ? 1 : 0);
            doll->EraseAllEmitter(1);
        }
    }
}

// One draw of the doll: each part takes the player's hide state and loses
// its blend switch for the draw, and gets both back after it; the weapons
// are put away on a mount (not on ride item 5121); a model of its own
// without the body hides the parts 0-2; a skeletal transformation keeping
// the body that the current turn state gives hides the face and the hair.
TEST_F(EquipWindowsTest, TheDollsPartsTakeThePlayersDrawStateForOneDraw) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    KSkeletalMeshActor* doll = page->m_pDoll;
    ASSERT_NE(doll, nullptr);
    std::vector<KMeshActor*> parts;
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) {
        KMeshActor* part = NamedPart(u"PART.ANY");
        ASSERT_NE(part, nullptr);
        part->m_bEnableBlendColor = 1;
        doll->m_apAttachment[slot] = part;
        parts.push_back(part);
    }
    KMeshActor* helm = NamedPart(u"PART.HELM");
    ASSERT_NE(helm, nullptr);
    helm->m_bHide = 1;
    ValueScope<KActor*> worn(Player().m_apAttachment[1], helm);
    ValueScope<CMeshActorState*> loaded(Player().m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    ValueScope<uint8_t> holds(Player().m_bPossessResource, 1);
    ValueScope<bool (*)(const SStateData*, int32_t, int32_t, uint32_t&)> stateTurn(
        STurnTryOnHooks::s_pfnStateTurnId, [](const SStateData*, int32_t, int32_t, uint32_t& id) {
            id = 77;
            return true;
        });
    SStateData state;
    ValueScope<SStateData*> assigned(Player().m_pAssignTurnState, &state);
    struct Case {
        const char* name;
        int32_t ride;
        bool turned, model, body;
        uint16_t turnId;
        std::vector<int32_t> hidden;
        bool cloakHidden = false;  // the player wears a cloak, hidden for the moment
        bool fadingOut = false;    // the player's model fades out, its resources still held
    } const cases[] = {
        {"standing", 0, false, false, false, 0, {1}},
        // Not transformed, the cloak's show rule shows it.
        {"standing, the player's cloak hidden", 0, false, false, false, 0, {1}, true},
        {"riding", 1801, false, false, false, 0, {1, 6, 7}},
        {"riding item 5121", KRolePage::kWeaponsShownRideItem, false, false, false, 0, {1}},
        {"riding while the player fades out", 1801, false, false, false, 0, {1, 6, 7}, false, true},
        // A model of its own shows no cloak the player does not have.
        {"a model without the body", 0, true, true, false, 0, {0, 1, 2, 3}},
        {"the turn state's own transformation, keeping the body", 0, true, true, true, 77, {0, 1, 3, 9}},
        {"another transformation, keeping the body", 0, true, true, true, 78, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STurnData turn;
        turn.byTurnType = 1;
        turn.bCol19 = c.model;
        turn.bCol20 = c.body;
        turn.wTurnID = c.turnId;
        ValueScope<STurnData*> now(Player().m_pNowTurnAttr, c.turned ? &turn : nullptr);
        ValueScope<int32_t> ride(Player().m_nRideItemID, c.ride);
        KMeshActor* cloak = c.cloakHidden ? NamedPart(u"PART.CLOAK") : nullptr;
        if (cloak) cloak->m_bHide = 1;
        ValueScope<KActor*> wornCloak(Player().m_apAttachment[3], cloak ? cloak : Player().m_apAttachment[3]);
        ValueScope<CMeshActorState*> fading(Player().m_pResourceState, c.fadingOut
                                                                           ? CSkelMeshActorStateFadeOutWork::Instance()
                                                                           : Player().m_pResourceState);
        ASSERT_TRUE(page->BeginDollDraw());
        std::vector<int32_t> hidden;
        for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) {
            EXPECT_EQ(parts[size_t(slot)]->m_bEnableBlendColor, 0) << slot;
            if (parts[size_t(slot)]->m_bHide) hidden.push_back(slot);
        }
        EXPECT_EQ(hidden, c.hidden);
        page->EndDollDraw();
        for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) {
            EXPECT_EQ(parts[size_t(slot)]->m_bEnableBlendColor, 1) << slot;
            EXPECT_EQ(parts[size_t(slot)]->m_bHide, slot == 1 || (slot == 3 && c.cloakHidden) ? 1 : 0) << slot;
        }
        if (cloak) cloak->Destroy();
    }
    helm->Destroy();
}

// The observed doll while the observed player wears a transformation that
// drops the body: it stands in the idle of the set of the weapon its own
// record wears (the answer's), and without a weapon row keeps its motion;
// it takes that player's hair colour in mode 8 and the blend switch of the
// helm's and the hair's parts.
TEST_F(EquipWindowsTest, TheObservedDollTakesTheTransformedIdleTheHairColourAndThePartsBlend) {
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pDollModel, nullptr);
    KPlayerBase* other = ObservedPlayer();
    other->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    other->SetPossessResource(1);
    constexpr uint32_t kShield = 1012;
    Add(kShield, 12);  // set 2
    auto* weapons = Singletons().Fresh<CWeaponManager>();
    weapons->m_arrpWeaponAttr.resize(2000);
    weapons->m_arrpWeaponAttr[kShield] = std::make_unique<SWEAPONATTR>();
    weapons->m_arrpWeaponAttr[kShield]->unItemID = kShield;
    auto motions = IdleTable(u"O");
    ValueScope<SCHARACTERTYPE_MOTION_ATTR*> table(other->m_pMotionAttr, motions.get());
    KMeshActor* hair = NamedPart(u"PART.HAIR");
    KMeshActor* helm = NamedPart(u"PART.HELM");
    KMeshActor* ownHair = NamedPart(u"PART.HAIR");
    KMeshActor* ownHelm = NamedPart(u"PART.HELM");
    ASSERT_TRUE(hair && helm && ownHair && ownHelm);
    hair->m_bEnableBlendColor = 1;
    helm->m_bEnableBlendColor = 1;
    page->m_pDollModel->m_apAttachment[KPlayerBase::kAttachHair] = ownHair;
    page->m_pDollModel->m_apAttachment[8] = ownHelm;
    ValueScope<KActor*> wornHair(other->m_apAttachment[KPlayerBase::kAttachHair], hair);
    ValueScope<KActor*> wornHelm(other->m_apAttachment[8], helm);
    for (int i = 0; i < 4; ++i) other->m_abyHairColor[i] = uint8_t(40 + i);
    STurnData turn;
    turn.byTurnType = 1;
    ValueScope<STurnData*> now(other->m_pNowTurnAttr, &turn);
    Wear(*page->GetDoll(), 8, kShield);  // on the doll's record, not on the observed player
    page->LoadingPlayerDoll(other);
    EXPECT_EQ(std::u16string(page->m_pDollModel->m_strDefaultMotion.View()), u"OW2M05");
    ASSERT_EQ(page->m_pDollModel->m_apAttachment[KPlayerBase::kAttachHair], ownHair) << "kept";
    EXPECT_EQ(ownHair->m_bUseSectionColor, 1);
    EXPECT_EQ(ownHair->m_nSectionColorMode, 8);
    EXPECT_EQ(ownHair->m_SectionColor, (KColor{40, 41, 42, 43}));
    EXPECT_EQ(ownHair->m_bEnableBlendColor, 1);
    ASSERT_EQ(page->m_pDollModel->m_apAttachment[8], ownHelm) << "kept";
    EXPECT_EQ(ownHelm->m_bEnableBlendColor, 1);
    // Without the weapon's row the doll keeps the motion it has.
    weapons->m_arrpWeaponAttr[kShield].reset();
    page->LoadingPlayerDoll(other);
    EXPECT_EQ(std::u16string(page->m_pDollModel->m_strDefaultMotion.View()), u"OW2M05");
    for (KMeshActor* part : {hair, helm}) part->Destroy();
}

// The armour glow's cases, for the observed doll and the player's own: the
// wearer carries its glow at the helm's position, the worn helm's merge id,
// and whether the doll asks for the glow.
struct ArmourGlowCase {
    const char* name;
    bool carries;
    uint16_t merge;
    bool asked;
};
constexpr ArmourGlowCase kArmourGlowCases[] = {
    {"the wearer glows, merge level 4", true, 104, true},
    {"the wearer has no glow", false, 104, false},
    {"merge level 3", true, 103, false},
};

// The observed doll's armour glow follows the observed player's own: asked
// for where that player carries its glow and the doll wears an item of
// merge level 4 or more there (the glow then needs the item's defence
// effect row, which this table lacks: the log line shows it was asked for).
TEST_F(EquipWindowsTest, TheObservedDollsArmourGlowFollowsTheObservedPlayersOwn) {
    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    KPlayerBase* other = ObservedPlayer();
    other->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    other->SetPossessResource(1);
    auto* marker = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    ASSERT_NE(marker, nullptr);
    for (const ArmourGlowCase& c : kArmourGlowCases) {
        SCOPED_TRACE(c.name);
        CCompItemData armour;
        armour.SetItemID(kHelm);
        armour.SetCount(1);
        armour.SetMergeID(c.merge);
        ASSERT_EQ(page->GetDoll()->SetDollEquip(4, &armour, 1), 0);
        ValueScope<KEmitterActor*> own(other->ItemState().m_apDefenseItemEmitter[2], c.carries ? marker : nullptr);
        KLogCapture log;
        page->LoadingPlayerDoll(other);
        EXPECT_EQ(log.Contains(u"SpawnDollDefenseEmitter no effect row of item"), c.asked) << log.Dump();
    }
    marker->Destroy();
}

// The doll draws what the worn records say: a guild cloak (system flag
// 0x400000) switches the doll cloak's emblem on, any worn cloak gives it
// its dye; the wearer's mount is copied by name while he rides and hidden
// after. A weapon without enchantment spawns no effect.
TEST_F(EquipWindowsTest, TheDollTakesTheWornCloaksEmblemAndDyeAndTheMount) {
    constexpr uint32_t kCloak = 1401;
    Add(kCloak, 114);
    auto* doll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    auto* mount = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    ASSERT_TRUE(doll && mount);
    auto* cloak = dynamic_cast<KCloakMeshActor*>(KObject::CreateObject(u"KCloakMeshActor"));
    ASSERT_NE(cloak, nullptr);
    doll->m_apAttachment[3] = cloak;
    for (const uint32_t flag : {0x400000u, 0u}) {
        m_pItems->m_arrpItemAttr[kCloak]->dwSystemFunctionFlag = flag;
        CCompItemData record;
        record.SetItemID(kCloak);
        record.SetCount(1);
        record.SetDyeColor(10, 20, 30);
        ASSERT_EQ(Player().SetDollEquip(12, &record, 0), 0);
        Wear(Player(), 6, kSword);
        EXPECT_EQ(Player().DressDollFromWorn(doll, &Player(), mount), 0) << "no enchantment, no effect";
        EXPECT_EQ(cloak->m_bReplaceMaterial, flag ? 1 : 0);
        EXPECT_EQ(cloak->m_bUseSectionColor, 1);
        EXPECT_EQ(cloak->m_SectionColor, (KColor{255, 10, 20, 30}));
        EXPECT_EQ(mount->m_bHide, 1) << "not riding";
    }
    {
        // A cloak the item table lacks has no emblem flag, and keeps its dye.
        constexpr uint32_t kUnlisted = 1499;
        ASSERT_TRUE(kUnlisted >= m_pItems->m_arrpItemAttr.size() || !m_pItems->m_arrpItemAttr[kUnlisted]);
        CCompItemData record;
        record.SetItemID(kUnlisted);
        record.SetCount(1);
        record.SetDyeColor(40, 50, 60);
        ASSERT_EQ(Player().SetDollEquip(12, &record, 0), 0);
        cloak->m_bReplaceMaterial = 1;
        Player().DressDollFromWorn(doll, &Player(), mount);
        EXPECT_EQ(cloak->m_bReplaceMaterial, 0) << "no flag";
        EXPECT_EQ(cloak->m_SectionColor, (KColor{255, 40, 50, 60})) << "the record's dye";
        record.SetItemID(kCloak);
        ASSERT_EQ(Player().SetDollEquip(12, &record, 0), 0);
    }
    // The wearer's emblem sheet goes onto a guild cloak's doll only while the
    // wearer belongs to a guild.
    m_pItems->m_arrpItemAttr[kCloak]->dwSystemFunctionFlag = 0x400000u;
    auto* worn = dynamic_cast<KCloakMeshActor*>(KObject::CreateObject(u"KCloakMeshActor"));
    ASSERT_NE(worn, nullptr);
    auto* sheet = static_cast<KMaterial*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterial)));
    ASSERT_NE(sheet, nullptr);
    worn->SetReplaceMaterial(sheet);
    {
        ValueScope<KActor*> wornCloak(Player().m_apAttachment[3], worn);
        for (const auto& [guild, given] : std::vector<std::pair<uint64_t, KMaterial*>>{{0, nullptr}, {5, sheet}}) {
            SCOPED_TRACE(guild);
            ValueScope<uint64_t> id(Player().m_qwGuildID, guild);
            Player().DressDollFromWorn(doll, &Player(), mount);
            EXPECT_EQ(cloak->m_bReplaceMaterial, 1);
            EXPECT_EQ(cloak->m_pReplaceMaterial, given);
        }
    }
    worn->Destroy();
    cloak->SetReplaceMaterial(nullptr);
    sheet->Destroy();
    auto* ridden = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    ASSERT_NE(ridden, nullptr);
    ridden->AddSection(KBasicString(u"HORSE.BODY"), KBasicString(u"NONE"));
    ValueScope<KSkeletalMeshActor*> mountActor(Player().m_pMountActor, ridden);
    ValueScope<int32_t> rideItem(Player().m_nRideItemID, 5001);
    Player().SetHorseColor(0x55667788u);
    Player().DressDollFromWorn(doll, &Player(), mount);
    EXPECT_EQ(mount->m_bHide, 0);
    ASSERT_EQ(mount->m_vecpMeshSection.Count(), 1);
    EXPECT_EQ(std::u16string(mount->m_vecpMeshSection[0]->m_strSkelMeshResname.View()), u"HORSE.BODY");
    // The mount doll stands in no level: it is loaded whole here, its
    // resources held (its emitters shown), at key frame 0, and it carries
    // the ridden mount's horse colour as its own section colour.
    EXPECT_EQ(mount->PossessResource(), 1);
    EXPECT_EQ(mount->m_fCurKeyFrame, 0.0f);
    ASSERT_EQ(mount->m_vecpMeshSectionColor.Count(), 1);
    ASSERT_NE(mount->m_vecpMeshSectionColor[0], nullptr);
    EXPECT_NE(mount->m_vecpMeshSectionColor[0], ridden->m_vecpMeshSectionColor[0]) << "a copy of its own";
    EXPECT_EQ(mount->m_vecpMeshSectionColor[0]->m_bEnableMeshSectionColor, 1);
    EXPECT_EQ(mount->m_vecpMeshSectionColor[0]->m_oMeshSectionColor, 0x55667788u);
    Player().DressDollFromWorn(doll, &Player(), mount);
    EXPECT_EQ(mount->m_vecpMeshSectionColor.Count(), 1) << "a reload does not pile the colours up";
    Player().m_nRideItemID = 0;
    Player().DressDollFromWorn(doll, &Player(), mount);
    EXPECT_EQ(mount->m_bHide, 1) << "off the mount";
    for (KSkeletalMeshActor* actor : {doll, mount, ridden}) actor->Destroy();
}

// Until the player's model is loaded the role page's doll copies only the
// ridden mount, and its reload stays pending.
TEST_F(EquipWindowsTest, AWaitingDollCopiesOnlyTheMountAndStaysPending) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_pMountDoll, nullptr);
    auto* ridden = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    ASSERT_NE(ridden, nullptr);
    ridden->AddSection(KBasicString(u"HORSE.BODY"), KBasicString(u"NONE"));
    ValueScope<KSkeletalMeshActor*> mountActor(Player().m_pMountActor, ridden);
    ValueScope<int32_t> rideItem(Player().m_nRideItemID, 5001);
    ValueScope<CMeshActorState*> waiting(Player().m_pResourceState, nullptr);
    page->m_pMountDoll->m_bHide = 1;
    page->UpdatePlayerDoll(0);  // asks for a reload and loads at once
    EXPECT_EQ(page->m_bDollNeedsLoading, 1) << "no complete copy yet";
    EXPECT_EQ(page->m_pMountDoll->m_bHide, 0);
    ASSERT_EQ(page->m_pMountDoll->m_vecpMeshSection.Count(), 1);
    EXPECT_EQ(std::u16string(page->m_pMountDoll->m_vecpMeshSection[0]->m_strSkelMeshResname.View()), u"HORSE.BODY");
    ridden->Destroy();
}

// The role page's doll is copied once the main player holds its resources
// (its PossessResource query): from the end of its build until they are
// released, so also while its model fades out of view.
TEST_F(EquipWindowsTest, TheRolePageDollIsCopiedWhileThePlayerHoldsItsResources) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    ValueScope<CMeshActorState*> keptState(Player().m_pResourceState, nullptr);
    ValueScope<uint8_t> keptHolds(Player().m_bPossessResource, 0);
    struct Case {
        const char* name;
        CMeshActorState* state;
        uint8_t holds;
        int32_t pending;
    } const cases[] = {
        {"still loading", CSkelMeshActorStateQueryResource::Instance(), 0, 1},
        {"in view", CSkelMeshActorStateRoutineWork::Instance(), 1, 0},
        {"fading out of view", CSkelMeshActorStateFadeOutWork::Instance(), 1, 0},
        {"released", CSkelMeshActorStateLoseResource::Instance(), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player().m_pResourceState = c.state;
        Player().m_bPossessResource = c.holds;
        const int32_t loads = page->m_nDollLoads;
        page->UpdatePlayerDoll(0);
        EXPECT_EQ(page->m_bDollNeedsLoading, c.pending);
        EXPECT_EQ(page->m_nDollLoads - loads, 1 - c.pending) << "complete copies";
    }
}

// The doll's armour glow: asked for at a position only while the wearer
// carries its own glow there and wears an item of merge level 4 or more
// (the glow itself then needs the item's defence effect row, which this
// table lacks: the log line shows it was asked for).
TEST_F(EquipWindowsTest, TheDollsArmourGlowFollowsTheWearersOwn) {
    auto* doll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    ASSERT_NE(doll, nullptr);
    CCompItemData armour;
    armour.SetItemID(kHelm);
    armour.SetCount(1);
    armour.SetMergeID(104);
    ASSERT_EQ(Player().SetDollEquip(4, &armour, 0), 0);
    KEmitterActor* glows[KPlayerBase::kDefenseEmitters] = {};
    auto* marker = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    ASSERT_NE(marker, nullptr);
    for (const ArmourGlowCase& c : kArmourGlowCases) {
        SCOPED_TRACE(c.name);
        CCompItemData* worn = nullptr;
        ASSERT_EQ(Player().GetDollEquip(4, worn), 100);
        worn->SetMergeID(c.merge);
        ValueScope<KEmitterActor*> own(Player().ItemState().m_apDefenseItemEmitter[2], c.carries ? marker : nullptr);
        KLogCapture log;
        Player().DressDollFromWorn(doll, &Player(), nullptr, glows);
        EXPECT_EQ(log.Contains(u"SpawnDollDefenseEmitter no effect row of item"), c.asked) << log.Dump();
    }
    marker->Destroy();
    doll->Destroy();
}

TEST_F(EquipWindowsTest, PickerShowsSixPositionsAndPassesEscapeToOneHost) {
    const int positions[] = {6, 4, 7, 8, 9, 10};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(KOrvanEquipDlg::TransRepairIdx2EquipIdx(i), positions[i]);
        EXPECT_EQ(KOrvanEquipDlg::TransEquipIdx2RepairIdx(positions[i]), i);
    }
    EXPECT_EQ(KOrvanEquipDlg::TransRepairIdx2EquipIdx(6), 17);
    EXPECT_EQ(KOrvanEquipDlg::TransEquipIdx2RepairIdx(3), 6);
    struct Case {
        const char* name;
        bool backpack, identify, merge;
        uint16_t target;
    } cases[] = {
        {"backpack and identify", true, true, false, 0x307},
        {"identify alone", false, true, false, 0x324},
        {"merge and identify", false, true, true, 0x301},
        {"backpack alone", true, false, false, 0},
    };
    KTestDialog* backpack = UI().Dialog(0x307, 0, 0, 10, 10, 2);
    KTestDialog* identify = UI().Dialog(0x324, 20, 0, 10, 10, 2);
    KTestDialog* merge = UI().Dialog(0x301, 40, 0, 10, 10, 2);
    ASSERT_NE(backpack, nullptr);
    ASSERT_NE(identify, nullptr);
    ASSERT_NE(merge, nullptr);
    for (const Case& c : cases) {
        backpack->ShowWindow(c.backpack ? eShow_Show : eShow_Hide, 0);
        identify->ShowWindow(c.identify ? eShow_Show : eShow_Hide, 0);
        merge->ShowWindow(c.merge ? eShow_Show : eShow_Hide, 0);
        EXPECT_EQ(KOrvanEquipDlg::CancelTarget(), c.target) << c.name;
    }
}

// ---- the turn-equipment and ring bars ----------------------------------------------------------

// The bars from the sample's child order; the main player owns the
// equipment turns of groups 0 (state 701, "TURN.A") and 2 (state 703,
// "TURN.C"). Turn item 1701 (class 209, skill 900: states 701 and 703)
// grants group 2.
class EquipBarsTest : public EquipWindowsTest {
protected:
    static constexpr uint32_t kTurnItem = 1701;
    EquipBarsTest() : m_Strings(Singletons(), {14171, 19093, 19094, 19095, 19096, 19097}) {
        m_pTurns = Singletons().Fresh<CTurnManager>();
        m_pStates = Singletons().Fresh<CStateManager>();
        m_pSkills = Singletons().Fresh<CSkillManager>();
        m_pStateA = TurnState(701, 0, u"TURN.A", u"Wolf,Runs fast");
        m_pStateC = TurnState(703, 2, u"TURN.C", u"Bear,Hits hard");
        Skill(900, {701, 703});
        Skill(901, {703});
        Skill(902, {701, 703, 9});
        TurnItem(kTurnItem, 209, 900);
        TurnItem(1702, 210, 901);
        TurnItem(1703, 209, 902);
        std::string layout = R"(<Layout><Dialog Class="KOrvanTurnEquipBarDlg" Width="136" Height="40">)";
        for (int i = 0; i < 3; ++i)
            layout += "<Child Kind=\"KWindowBase\" X=\"" + std::to_string(38 + 32 * i) + "\" Y=\"4\" Width=\"32\" Height=\"32\"/>";
        for (int i = 0; i < 4; ++i)
            layout += "<Child Kind=\"KItemPicture\" X=\"" + std::to_string(4 + 34 * i) +
                      "\" Y=\"4\" Width=\"32\" Height=\"32\" ItemIndex=\"" + std::to_string(i) + "\"/>";
        layout += R"(</Dialog><Dialog Class="KOrvanTargetTurnEquipBarDlg" Width="136" Height="40"/>)";
        layout += R"(<Dialog Class="KOrvanRingBarDlg" Width="192" Height="48">)";
        layout += R"(<Child Kind="KWindowBase" Width="48" Height="48" CutPicSet="RING.OPEN" Hidden="1"/>)";
        layout += R"(<Child Kind="KWindowBase" Width="48" Height="48" CutPicSet="RING.CLOSED" Hidden="1"/>)";
        for (int i = 0; i < 4; ++i) layout += R"(<Child Kind="KWindowBase" Width="48" Height="48"/>)";
        for (int i = 0; i < 4; ++i)
            layout += "<Child Kind=\"KItemPicture\" X=\"" + std::to_string(8 + 48 * i) + "\" Y=\"8\" Width=\"32\" Height=\"32\"/>";
        layout += R"(</Dialog><Dialog Class="KOrvanTargetRingBarDlg" Width="192" Height="48">)";
        layout += R"(<Child Kind="KWindowBase" Width="48" Height="48" CutPicSet="RING.SLOT" Hidden="1"/>)";
        layout += R"(<Child Kind="KWindowBase" Width="48" Height="48" Hidden="1"/>)";
        for (int i = 0; i < 4; ++i)
            layout += "<Child Kind=\"KItemPicture\" X=\"" + std::to_string(8 + 48 * i) + "\" Y=\"8\" Width=\"32\" Height=\"32\"/>";
        layout += "</Dialog></Layout>";
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        if (dialogs.size() == 4) {
            m_pBar = static_cast<KOrvanTurnEquipBarDlg*>(dialogs[0]);
            m_pObservedBar = static_cast<KOrvanTargetTurnEquipBarDlg*>(dialogs[1]);
            m_pRing = static_cast<KOrvanRingBarDlg*>(dialogs[2]);
            m_pObservedRing = static_cast<KOrvanTargetRingBarDlg*>(dialogs[3]);
        }
    }
    SStateData* TurnState(uint16_t id, uint8_t group, const char16_t* icon, const char16_t* memo) {
        auto* turn = new STurnData;
        turn->wTurnID = id;
        turn->wTurnKind = 15;
        turn->byItemGroup = group;
        m_pTurns->m_mapTurn.InsertUnique(id, turn);
        auto* state = new SStateData;
        state->wStateID = id;
        state->wTurnID = id;
        state->strIconName = KBasicString(icon);
        state->strSkillMemo = KBasicString(memo);
        m_pStates->m_mapState.InsertUniqueResize(id, state);
        return state;
    }
    void Skill(uint16_t id, std::initializer_list<uint16_t> states) {
        auto* skill = new SSkillAttr;
        skill->wSkillID = id;
        skill->byLev = 1;
        for (uint16_t state : states) skill->vecGiveState.PushBack(state);
        m_pSkills->m_mapSkill.InsertUnique((uint32_t(id) << 4) | 1, skill);
    }
    void TurnItem(uint32_t id, uint16_t cls, int32_t skill) {
        Add(id, cls);
        SITEMATTR& attr = *m_pItems->m_arrpItemAttr[id];
        attr.byFunction = 1;
        attr.pnArgument = {skill, 1, 0, 0, 0, 0, 0, 0};
    }
    void OwnTurns() {
        Player().m_vecTurnModel.PushBack(m_pStateA);
        Player().m_vecTurnModel.PushBack(m_pStateC);
    }

    NumberedStringTable m_Strings;
    CTurnManager* m_pTurns = nullptr;
    CStateManager* m_pStates = nullptr;
    CSkillManager* m_pSkills = nullptr;
    SStateData* m_pStateA = nullptr;
    SStateData* m_pStateC = nullptr;
    KOrvanTurnEquipBarDlg* m_pBar = nullptr;
    KOrvanTargetTurnEquipBarDlg* m_pObservedBar = nullptr;
    KOrvanRingBarDlg* m_pRing = nullptr;
    KOrvanTargetRingBarDlg* m_pObservedRing = nullptr;
};

// A click on the role page's turn-equipment button shows the bar docked
// beside the button; a second hides it. The ring bar button likewise.
TEST_F(EquipBarsTest, TheRolePagesBarButtonsOpenAndCloseTheirBars) {
    ASSERT_NE(m_pBar, nullptr);
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    const struct {
        const char* name;
        KWindowBase* button;
        KDialogBase* bar;
    } bars[] = {{"turn", page->m_pTurnBarButton, m_pBar}, {"ring", page->m_pRingBarButton, m_pRing}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(b.button, nullptr);
        b.bar->ShowWindow(eShow_Hide, 0);
        auto* button = dynamic_cast<KButtonBase*>(b.button);
        ASSERT_NE(button, nullptr);
        button->OnAction(KPoint{0, 0}, KPoint{0, 0});
        EXPECT_FALSE(b.bar->IsHidden());
        EXPECT_EQ(b.bar->m_nX, b.button->m_nX + b.button->m_nWidth + m_pDlg->m_nX + page->m_nX + 5);
        EXPECT_EQ(b.bar->m_nY, b.button->m_nY + m_pDlg->m_nY + page->m_nY - 8);
        // The dialog dragged away: its mouse move docks the shown bar again.
        m_pDlg->m_nX += 30;
        m_pDlg->m_nY += 20;
        m_pDlg->OnMouseMove(KPoint{0, 0}, KPoint{-1, -1}, 30, 20);
        EXPECT_EQ(b.bar->m_nX, b.button->m_nX + b.button->m_nWidth + m_pDlg->m_nX + page->m_nX + 5);
        EXPECT_EQ(b.bar->m_nY, b.button->m_nY + m_pDlg->m_nY + page->m_nY - 8);
        m_pDlg->m_nX -= 30;
        m_pDlg->m_nY -= 20;
        button->OnAction(KPoint{0, 0}, KPoint{0, 0});
        EXPECT_TRUE(b.bar->IsHidden());
    }
}

// Window 282's bar buttons reach the observed player's bars: a click shows
// 284 (283 for the ring button) docked beside the button from the window's
// place, a second click hides it; while 284 is shown a mouse move docks it
// again after the window moved. The observed player's turn groups come
// with the answer, the assigned one current, and the turn-equipment
// button shows its picture in all four states.
TEST_F(EquipBarsTest, TheObservedPagesBarButtonsOpenTheObservedBarsAndShowTheCurrentGroup) {
    ASSERT_NE(m_pObservedBar, nullptr);
    ASSERT_NE(m_pObservedRing, nullptr);
    KOrvanTargetRolePageDlg* page = ObservedPage(40, 30);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetDoll(), nullptr);
    KPlayerBase* other = ObservedPlayer();
    other->m_vecTurnModel.PushBack(m_pStateA);
    other->m_vecTurnModel.PushBack(m_pStateC);
    other->m_pAssignTurnState = m_pStateC;
    std::vector<uint8_t> payload(size_t(SObserveRoleLayout::kPayloadBytes), 0);
    payload[0] = 0x42;
    payload[4] = 9;
    ASSERT_EQ(page->UpdateDataFromServer(payload.data(), SObserveRoleLayout::kPayloadBytes), 0);
    ASSERT_FALSE(page->IsHidden());
    KPlayerBase* doll = page->GetDoll();
    EXPECT_EQ(doll->m_vecTurnModel.Count(), 2) << "both observed groups";
    ASSERT_NE(doll->m_pNowTurnAttr, nullptr) << "the assigned group is current";
    EXPECT_EQ(doll->m_pNowTurnAttr->wTurnID, 703);
    EXPECT_EQ(m_pObservedBar->DetectNowTurnGroupIndex(), 2);
    auto* turnButton = dynamic_cast<KButtonBase*>(page->m_pTurnBarButton);
    ASSERT_NE(turnButton, nullptr);
    page->UpdateTurnEquipBarBtn();
    ASSERT_NE(turnButton->m_pSpellTile, nullptr);
    ASSERT_GE(turnButton->m_pSpellTile->m_vecCutPic.Count(), 4);
    for (int32_t state = 0; state < 4; ++state)
        EXPECT_EQ(std::u16string(turnButton->m_pSpellTile->m_vecCutPic[state]->m_strPicName.View()), u"TURN.C")
            << "button state " << state;
    const struct {
        const char* name;
        KWindowBase* button;
        KDialogBase* bar;
    } bars[] = {{"turn", page->m_pTurnBarButton, m_pObservedBar}, {"ring", page->m_pRingBarButton, m_pObservedRing}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.name);
        auto* button = dynamic_cast<KButtonBase*>(b.button);
        ASSERT_NE(button, nullptr);
        b.bar->ShowWindow(eShow_Hide, 0);
        button->OnAction(KPoint{0, 0}, KPoint{0, 0});
        EXPECT_FALSE(b.bar->IsHidden());
        EXPECT_EQ(b.bar->m_nX, b.button->m_nX + b.button->m_nWidth + page->m_nX + 5);
        EXPECT_EQ(b.bar->m_nY, b.button->m_nY + page->m_nY - 8);
        button->OnAction(KPoint{0, 0}, KPoint{0, 0});
        EXPECT_TRUE(b.bar->IsHidden());
    }
    static_cast<KButtonBase*>(page->m_pTurnBarButton)->OnAction(KPoint{0, 0}, KPoint{0, 0});
    page->MoveTo(100, 80, 0);
    page->OnMouseMove(KPoint{0, 0}, KPoint{0, 0}, 0, 0);
    EXPECT_EQ(m_pObservedBar->m_nX, page->m_pTurnBarButton->m_nX + page->m_pTurnBarButton->m_nWidth + 100 + 5);
    EXPECT_EQ(m_pObservedBar->m_nY, page->m_pTurnBarButton->m_nY + 80 - 8);
    page->OnCancel();
    EXPECT_TRUE(m_pObservedBar->IsHidden()) << "hiding 282 hides its bars";
    // The turn records go with the fixture's tables.
    doll->ClearTurnState();
    other->m_vecTurnModel.Resize(0);
    other->m_pAssignTurnState = nullptr;
}

// The bars have buttons for groups 0-2 only: a turn state of the equipment
// kind whose record names another group (255, no group) is no group of the
// bar, on the own bar and on the observed one alike, so the bar answers -1
// (untransformed) and marks the no-transformation button.
TEST_F(EquipBarsTest, AGroupOutsideTheBarsThreeCountsAsNoGroup) {
    ASSERT_NE(m_pBar, nullptr);
    ASSERT_NE(m_pObservedBar, nullptr);
    SStateData* loose = TurnState(705, 255, u"TURN.E", u"Fox,Looks sly");
    Player().m_vecTurnModel.PushBack(loose);
    EXPECT_EQ(m_pBar->DetectNowTurnGroupIndex(), -1) << "own bar, the last turn state's group is 255";
    Player().m_vecTurnModel.PushBack(m_pStateC);
    EXPECT_EQ(m_pBar->DetectNowTurnGroupIndex(), 2) << "the last turn state decides";
    Player().m_vecTurnModel.Resize(0);

    KOrvanTargetRolePageDlg* page = ObservedPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetDoll(), nullptr);
    page->ShowWindow(eShow_Show, 0);
    KPlayerBase* doll = page->GetDoll();
    STurnData* looseTurn = nullptr;
    STurnData* bearTurn = nullptr;
    ASSERT_EQ(m_pTurns->GetTurnData(705, looseTurn, -1, -1), 0);
    ASSERT_EQ(m_pTurns->GetTurnData(703, bearTurn, -1, -1), 0);
    doll->m_pNowTurnAttr = looseTurn;
    EXPECT_EQ(m_pObservedBar->DetectNowTurnGroupIndex(), -1) << "observed bar, the current turn's group is 255";
    doll->m_pNowTurnAttr = bearTurn;
    EXPECT_EQ(m_pObservedBar->DetectNowTurnGroupIndex(), 2);
    // Nobody observed (282 hidden) is no group either, not group 1.
    page->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pObservedBar->DetectNowTurnGroupIndex(), -1) << "282 hidden";
    page->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pObservedBar->DetectNowTurnGroupIndex(), 2);
    doll->m_pNowTurnAttr = nullptr;
}

// Picking a group whose turn brings its own collision box: on foot the
// player takes the turn's box; while riding the box it had before is read
// and applied again after the local change.
TEST_F(EquipBarsTest, SwitchingWhileRidingKeepsTheCollisionSize) {
    ASSERT_NE(m_pBar, nullptr);
    STurnData* turn = nullptr;
    ASSERT_EQ(m_pTurns->GetTurnData(703, turn, Player().GetRace(), Player().GetGender()), 0);
    ASSERT_NE(turn, nullptr);
    turn->byTurnType = 2;  // a mesh model (none named): only the box changes
    turn->wCol11 = 400;
    turn->wCol12 = 300;
    turn->wCol13 = 300;
    OwnTurns();
    const struct {
        const char* name;
        uint32_t rideItem;
        float halfHeight, halfX;
    } cases[] = {{"on foot", 0, 20.0f, 15.0f}, {"riding", 5121, 2.0f, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player().AssignTurnModel(nullptr);
        Player().m_nRideItemID = c.rideItem;
        const uint16_t before[4] = {40, 30, 30, 0};
        Player().SetupCollectionData(before);
        m_pBar->OnSwitchTurnEquip4Show(3);
        EXPECT_EQ(Player().m_pNowTurnAttr, turn) << "the turn is taken locally";
        EXPECT_FLOAT_EQ(Player().m_OBB.m_vExtent.z, c.halfHeight);
        EXPECT_FLOAT_EQ(Player().m_OBB.m_vExtent.x, c.halfX);
    }
    // The turn records go with the fixture's tables.
    Player().AssignTurnModel(nullptr);
    Player().m_nRideItemID = 0;
    Player().ClearTurnState();
    turn->byTurnType = 0;
}

// A backpack item dropped on the turn bar: classes 209 and 210 are used,
// other classes ignored, an item locked for use (dynamic flag 6) refused;
// the answer is 1 whatever happens.
TEST_F(EquipBarsTest, TheTurnBarUsesDroppedTurnItemsOnlyAndAlwaysAnswers1) {
    ASSERT_NE(m_pBar, nullptr);
    Add(1790, 209);
    Add(1791, 210);
    m_pItems->m_arrpItemAttr[1790]->byFunction = 8;  // a usable kind
    m_pItems->m_arrpItemAttr[1791]->byFunction = 8;
    CItemAreaMain* pack = Player().GetItemAreaMain();
    pack->PutItem(3, 1790, 1);
    pack->PutItem(4, 1791, 1);
    pack->PutItem(5, kHelm, 1);
    pack->PutItem(6, 1790, 1);
    CCompItemData* locked = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(6, locked), 0);
    CItemManager::SetPlayerItem_DynamicFlag(locked, KOrvanTurnEquipBarDlg::kUseLockFlag, 1);
    struct Case {
        const char* name;
        uint16_t slot, source;
        std::vector<SSentGameMessage> sent;
    } const cases[] = {
        {"class 209", 3, 1, {PutOn(3, 17, 1790)}},
        {"class 210", 4, 1, {PutOn(4, 17, 1791)}},
        {"class 100", 5, 1, {}},
        {"locked for use", 6, 1, {}},
        {"an empty slot", 7, 1, {}},
        {"past the backpack", 200, 1, {}},
        {"not from the backpack", 3, 2, {}},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        SDragData drag = BackpackDrag(c.slot);
        drag.m_wSourceKind = c.source;
        EXPECT_EQ(m_pBar->OnDrop(&drag), 1) << c.name;
        EXPECT_EQ(Sent().Sent(), c.sent) << c.name;
    }
}

// A skill the server refuses or stops (42/1 with another result than 1)
// has the role page's turn-equipment button show the current group again.
TEST_F(EquipBarsTest, ARefusedSkillRefreshesTheRolePagesTurnButton) {
    ASSERT_NE(m_pBar, nullptr);
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    std::vector<uint8_t> answer(36, 0);
    const uint64_t id = Player().m_qwObjectId;
    for (int i = 0; i < 8; ++i) answer[size_t(i)] = uint8_t(id >> (8 * i));
    answer[9] = 10;  // the cool-down still runs
    answer[11] = 1;
    const int32_t before = page->m_nTurnBarRefreshes;
    EXPECT_EQ(Player().S2CUseSkill(MessageOver(answer.data(), int32_t(answer.size()))), 0);
    EXPECT_EQ(page->m_nTurnBarRefreshes, before) << "another player's answer";
    ValueScope<uint8_t> main(Player().m_bMainPlayer, 1);
    EXPECT_EQ(Player().S2CUseSkill(MessageOver(answer.data(), int32_t(answer.size()))), 0);
    EXPECT_EQ(page->m_nTurnBarRefreshes, before + 1);
}

// A change of the main player's assigned transformation asks the role
// page for its turn-equipment button, which follows half a second of ticks
// later; another pawn's change asks nothing.
TEST_F(EquipBarsTest, AnAssignedTurnOfTheMainPlayerAsksTheRolePageForItsTurnButton) {
    ASSERT_NE(m_pBar, nullptr);
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    page->ShowWindow(eShow_Show, 0);
    page->m_bTurnBarRefreshPending = 0;
    Player().AssignTurnModel(nullptr);
    EXPECT_EQ(page->m_bTurnBarRefreshPending, 0) << "not the main player";
    ValueScope<uint8_t> main(Player().m_bMainPlayer, 1);
    Player().AssignTurnModel(nullptr);
    EXPECT_EQ(page->m_bTurnBarRefreshPending, 1);
    const int32_t before = page->m_nTurnBarRefreshes;
    page->TickWindow(nullptr, 0.25);
    EXPECT_EQ(page->m_nTurnBarRefreshes, before) << "before half a second";
    page->TickWindow(nullptr, 0.25);
    EXPECT_EQ(page->m_nTurnBarRefreshes, before + 1);
    EXPECT_EQ(page->m_bTurnBarRefreshPending, 0);
}

// A group dragged out of the bar and let go where no window took it uses
// the backpack item that grants it: the first of class 209/210 whose skill
// gives exactly two states, the second the group's. The button picture of
// the role page is the current group's icon, the no-transformation
// button's picture without a group.
TEST_F(EquipBarsTest, AGroupDraggedOutUsesItsTurnItemAndTheCurrentGroupNamesThePicture) {
    ASSERT_NE(m_pBar, nullptr);
    CItemAreaMain* pack = Player().GetItemAreaMain();
    pack->PutItem(2, 1702, 1);  // one state only
    pack->PutItem(3, 1703, 1);  // three states
    pack->PutItem(6, kTurnItem, 1);
    m_pBar->m_pNoTurnButton->SetItemPic(KBasicString(u"TURN.NONE"), 1);
    KBasicString picture(u"KEPT");
    m_pBar->GetSelectButtonIcon(picture);
    EXPECT_EQ(picture, KBasicString(u"TURN.NONE")) << "no group";
    EXPECT_EQ(m_pBar->DetectNowTurnItemIndex(2), -1) << "the group is not owned";
    OwnTurns();
    m_pBar->ShowWindow(eShow_Show, 0);
    m_pBar->GetSelectButtonIcon(picture);
    EXPECT_EQ(picture, KBasicString(u"TURN.C")) << "the last state's group";
    EXPECT_EQ(m_pBar->DetectNowTurnItemIndex(2), 6);
    EXPECT_EQ(m_pBar->DetectNowTurnItemIndex(0), -1) << "no item gives 701 second";
    EXPECT_EQ(m_pBar->DetectNowTurnItemIndex(1), -1);
    SDragData drag;
    EXPECT_EQ(m_pBar->AskDragData(2, &drag), 0) << "group 1's button is hidden";
    EXPECT_EQ(m_pBar->AskDragData(0, &drag), 0);
    ASSERT_EQ(m_pBar->AskDragData(3, &drag), 1);
    EXPECT_EQ(drag.m_wSourceKind, KOrvanTurnEquipBarDlg::kGroupDragSource);
    EXPECT_EQ(drag.m_strPicName, KBasicString(u"TURN.C"));
    EXPECT_EQ(drag.m_dwItemId, 1u);
    EXPECT_EQ(drag.m_wSlotIndex, 2);
    EXPECT_EQ(drag.m_pSourceWindow, m_pBar);
    Sent().Clear();
    const KPoint at = m_pBar->GetWindowPos();
    m_pBar->OnDropped(&drag, KPoint{at.x + 5, at.y + 5}, 0, 0);
    m_pBar->OnDropped(&drag, KPoint{900, 700}, 1, 0);
    m_pBar->OnDropped(&drag, KPoint{900, 700}, 0, 1);
    EXPECT_TRUE(Sent().Sent().empty()) << "over the bar, taken, or the drag lost the mouse";
    m_pBar->OnDropped(&drag, KPoint{900, 700}, 0, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{PutOn(6, 17, kTurnItem)}));
    // An item unknown to the table ends the scan.
    pack->PutItem(1, 1999, 1);
    EXPECT_EQ(m_pBar->DetectNowTurnItemIndex(2), -1);
}

// The bars' tips: id 0 is string 19094 in white on all four bars (the turn
// bars add 19093 in green while no group is current); the turn bar's
// groups show their state's title and text, the current one "in use"; the
// empty-group pictures 19095-19097; the ring bar's slots their worn ring
// or the region.
TEST_F(EquipBarsTest, TipZeroIsString19094OnEveryBarAndTheGroupsShowTheirStates) {
    ASSERT_NE(m_pBar, nullptr);
    OwnTurns();
    struct Case {
        const char* name;
        KDialogBase* bar;
        int32_t index;
        int answer;
        std::u16string text;
    } const cases[] = {
        {"turn bar 0, group 2 current", m_pBar, 0, 0, u"T19094"},
        {"turn bar, group 0", m_pBar, 1, 0, u"Wolf|Runs fast"},
        {"turn bar, group 1 not owned", m_pBar, 2, 1, u""},
        {"turn bar, group 2 current", m_pBar, 3, 0, u"Bear|Hits hard|T19093"},
        {"turn bar, empty group 1", m_pBar, 5, 0, u"T19096"},
        {"turn bar past 6", m_pBar, 7, 1, u""},
        {"turn bar -1", m_pBar, -1, 1, u""},
        {"observed turn bar 0, no group", m_pObservedBar, 0, 0, u"T19094|T19093"},
        {"ring bar 0", m_pRing, 0, 0, u"T19094"},
        {"observed ring bar 0", m_pObservedRing, 0, 0, u"T19094"},
        {"ring bar, a parameter of no slot", m_pRing, 4, 1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KFormattedTextData* data = nullptr;
        int32_t mode = -7, direction = -7;
        EXPECT_EQ(c.bar->QueryTipData(c.bar, &data, &mode, &direction, c.index), c.answer);
        if (c.answer != 0) continue;
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(mode, 3);
        EXPECT_EQ(direction, 0);
        EXPECT_EQ(TipText(*data), c.text);
        const SFormattedTextItem* first = nullptr;
        for (int32_t i = 0; i < data->m_vecItems.Count() && !first; ++i)
            if (data->m_vecItems[i] && !data->m_vecItems[i]->m_strText.IsEmpty()) first = data->m_vecItems[i];
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->m_Color, (KColor{255, 255, 255, 255})) << "white";
    }
    // The comparison tip of the observed bar: 0 gives none, a group the
    // main player's own state without the "in use" line.
    auto* tips = Singletons().Fresh<CTipManager>();
    tips->m_bQueryingTip2 = 1;
    KFormattedTextData* data = nullptr;
    EXPECT_EQ(m_pObservedBar->QueryTipData(m_pObservedBar, &data, nullptr, nullptr, 0), 1);
    EXPECT_EQ(m_pObservedBar->QueryTipData(m_pObservedBar, &data, nullptr, nullptr, 3), 0);
    EXPECT_EQ(TipText(m_pObservedBar->m_TipData), u"Bear|Hits hard");
    tips->m_bQueryingTip2 = 0;
    // A ring bar slot: the region's name at placement 2, aligned by the
    // picture's half of the bar (slot 3 to the right, slot 0 to the left);
    // a worn ring its item tip.
    int32_t mode = 0, direction = 0;
    EXPECT_EQ(m_pRing->QueryTipData(m_pRing, &data, &mode, &direction, 14), 0);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(direction, 5);
    EXPECT_EQ(m_pRing->QueryTipData(m_pRing, &data, &mode, &direction, 1), 0);
    EXPECT_EQ(direction, 2);
    Wear(Player(), 11, kRing);
    EXPECT_EQ(m_pRing->QueryTipData(m_pRing, &data, &mode, &direction, 1), 0);
    EXPECT_EQ(mode, 3) << "the item tip";
}

// While the debug output is on, a worn ring's tip ends in the ring's id and
// position (string 14171); an empty slot's tip is its region's name alone.
TEST_F(EquipBarsTest, TheRingBarsDebugLineFollowsOnlyAWornRingsTip) {
    m_pItems->m_arrstrRegionName[11] = KBasicString(u"Ring");
    DebugLevel().Show(true);
    KFormattedTextData* data = nullptr;
    ASSERT_EQ(m_pRing->QueryTipData(m_pRing, &data, nullptr, nullptr, 1), 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(TipText(*data), u"Ring");
    Wear(Player(), 11, kRing);
    ASSERT_EQ(m_pRing->QueryTipData(m_pRing, &data, nullptr, nullptr, 1), 0);
    ASSERT_GE(data->m_vecItems.Count(), 2);
    EXPECT_EQ(std::u16string(data->m_vecItems[data->m_vecItems.Count() - 1]->m_strText.View()), u"T14171");
    EXPECT_EQ(data->m_vecItems[data->m_vecItems.Count() - 1]->m_Color, (KColor{255, 130, 130, 140}));
}

// The observed ring bar's second tip: an empty observed slot answers its
// region's name as the first tip does (whatever the main player wears
// there); a worn observed ring compares with the main player's own ring,
// none when he wears nothing there.
TEST_F(EquipBarsTest, TheObservedRingBarsSecondTipOfAnEmptySlotIsItsRegionsName) {
    ASSERT_NE(m_pObservedRing, nullptr);
    m_pItems->m_arrstrRegionName[14] = KBasicString(u"Ring");
    KOrvanTargetRolePageDlg* page = ObservedPage(40, 30);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(ObservedPlayer(), nullptr);
    std::vector<uint8_t> payload(size_t(SObserveRoleLayout::kPayloadBytes), 0);
    payload[0] = 0x42;
    payload[4] = 9;
    ASSERT_EQ(page->UpdateDataFromServer(payload.data(), SObserveRoleLayout::kPayloadBytes), 0);
    ASSERT_FALSE(page->IsHidden());
    ASSERT_NE(page->GetDoll(), nullptr);
    Wear(*page->GetDoll(), 11, kRing);
    Wear(Player(), 14, kRing);
    auto* tips = Singletons().Fresh<CTipManager>();
    tips->m_bQueryingTip2 = 1;
    KFormattedTextData* data = nullptr;
    int32_t mode = 0, direction = 0;
    EXPECT_EQ(m_pObservedRing->QueryTipData(m_pObservedRing, &data, &mode, &direction, 1), 1)
        << "a worn observed ring with nothing of the main player's to compare";
    ASSERT_EQ(m_pObservedRing->QueryTipData(m_pObservedRing, &data, &mode, &direction, 2), 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(TipText(*data), u"Ring");
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(direction, 2);
    tips->m_bQueryingTip2 = 0;
}

// With no observed player the observed turn bar hides its group buttons
// and drops its cached picture, which still holds the buttons it showed.
TEST_F(EquipBarsTest, TheObservedTurnBarDropsItsCacheWhenNoPlayerIsObserved) {
    ASSERT_NE(m_pObservedBar, nullptr);
    m_pObservedBar->m_bCacheValid = 1;
    m_pObservedBar->UpdateButtonIcon();
    for (KItemPicture* button : m_pObservedBar->m_apGroupButton)
        if (button) EXPECT_TRUE(button->IsHidden());
    EXPECT_EQ(m_pObservedBar->m_bCacheValid, 0);
}

// The ring bars draw their frames into the cache once: the closed frame in
// every slot, the open one over the open slots (with the sweetheart ring,
// slot 3 is open only while married); the observed bar its slot frame in
// every slot. The next frame draws the cache only.
TEST_F(EquipBarsTest, TheRingBarsDrawTheirSlotFramesIntoTheCacheOnce) {
    ASSERT_NE(m_pRing, nullptr);
    Switches().Set(FO_FUNCOPTRINGSIZE, 4);
    HudTestRenderer renderer;
    auto frames = [&renderer](KDialogBase* bar) {
        std::vector<std::pair<std::u16string, int>> drawn;
        renderer.ClearCalls();
        bar->RenderWindow(KPoint{0, 0}, 0);
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text.starts_with(u"RING.")) drawn.emplace_back(call.text, int(call.args[2]));
        return drawn;
    };
    using Drawn = std::vector<std::pair<std::u16string, int>>;
    m_pRing->ShowWindow(eShow_Show, 0);
    m_pRing->SetOpenRingSize(2);
    m_pRing->OnDirtyNotify();
    EXPECT_EQ(frames(m_pRing), (Drawn{{u"RING.CLOSED", 0}, {u"RING.OPEN", 0}, {u"RING.CLOSED", 48},
                                      {u"RING.OPEN", 48}, {u"RING.CLOSED", 96}, {u"RING.CLOSED", 144}}));
    EXPECT_TRUE(frames(m_pRing).empty()) << "the cache is drawn";
    Switches().Set(FO_ENABLESWEETHEART, 1);
    auto* marriage = Singletons().Fresh<CMarriageManager>();
    marriage->m_bSingle = 0;
    m_pRing->OnDirtyNotify();
    EXPECT_EQ(frames(m_pRing).back(), (std::pair<std::u16string, int>{u"RING.OPEN", 144})) << "married";
    // Single, the sweetheart slot gets the closed frame once more, over the
    // open one when the open count reaches it.
    auto atSlot3 = [&frames](KDialogBase* bar) {
        std::vector<std::u16string> names;
        for (const auto& [name, x] : frames(bar))
            if (x == 144) names.push_back(name);
        return names;
    };
    using Names = std::vector<std::u16string>;
    marriage->m_bSingle = 1;
    m_pRing->OnDirtyNotify();
    EXPECT_EQ(atSlot3(m_pRing), (Names{u"RING.CLOSED", u"RING.CLOSED"})) << "single, two slots open";
    m_pRing->SetOpenRingSize(4);
    m_pRing->OnDirtyNotify();
    EXPECT_EQ(atSlot3(m_pRing), (Names{u"RING.CLOSED", u"RING.OPEN", u"RING.CLOSED"})) << "single, four slots open";
    marriage->m_bSingle = 0;
    m_pRing->OnDirtyNotify();
    EXPECT_EQ(atSlot3(m_pRing), (Names{u"RING.CLOSED", u"RING.OPEN", u"RING.OPEN"})) << "married, four slots open";
    m_pObservedRing->ShowWindow(eShow_Show, 0);
    m_pObservedRing->OnDirtyNotify();
    EXPECT_EQ(frames(m_pObservedRing),
              (Drawn{{u"RING.SLOT", 0}, {u"RING.SLOT", 48}, {u"RING.SLOT", 96}, {u"RING.SLOT", 144}}));
}

// Each of the four bars plays its show sound when it is shown, not when it
// is hidden.
TEST_F(EquipBarsTest, EveryBarPlaysItsShowSoundWhenShown) {
    ASSERT_NE(m_pRing, nullptr);
    Singletons().Fresh<KOrvansWindowManager>();
    const struct {
        const char16_t* name;
        const char* sound;
        KDialogBase* bar;
    } bars[] = {{u"SND.TURNBAR", "SND.TURNBAR", m_pBar},
                {u"SND.OBSERVEDTURNBAR", "SND.OBSERVEDTURNBAR", m_pObservedBar},
                {u"SND.RINGBAR", "SND.RINGBAR", m_pRing},
                {u"SND.OBSERVEDRINGBAR", "SND.OBSERVEDRINGBAR", m_pObservedRing}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.sound);
        b.bar->m_strShowSound = b.name;
        b.bar->ShowWindow(eShow_Hide, 0);
        SoundRequestRecorder sounds;
        b.bar->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{b.sound}));
        b.bar->ShowWindow(eShow_Hide, 0);
        EXPECT_EQ(sounds.Requests().size(), 1u);
    }
}

// Moving over an empty slot of a role page opens that slot's tip (the
// position's name) once; a worn slot opens its own, so the page asks for
// nothing; off every slot the page's tip goes. The same on the observed
// player's page.
TEST_F(EquipWindowsTest, MovingOverAnEmptySlotShowsItsTipOnBothRolePages) {
    UI().Manager()->InitTip(WindowTestLayouts());
    ASSERT_NE(UI().Manager()->GetTip(), nullptr);
    auto* tips = Singletons().Fresh<CTipManager>();
    m_pItems->m_arrstrRegionName[3] = KBasicString(u"Head");
    Wear(Player(), 6, kSword);  // shown slot 9
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(
        UI().Manager(), "<Layout><Dialog Class=\"KOrvanTargetRolePageDlg\" Width=\"400\" Height=\"460\">" +
                            RolePageChildren() + "</Dialog></Layout>");
    ASSERT_EQ(dialogs.size(), 1u);
    auto* observed = static_cast<KOrvanTargetRolePageDlg*>(dialogs[0]);
    ASSERT_NE(observed->GetDoll(), nullptr);
    observed->UpdateActiveEquipment();  // the observed player wears nothing
    struct Page {
        const char* name;
        KWindowBase* window;
        std::array<KItemPicture*, KRolePage::kSlots> slots;
        uint8_t* tipSlot;
    } const pages[] = {
        {"own", page, page->m_apSlot, &page->m_byTipSlot},
        {"observed", observed, observed->m_apSlot, &observed->m_byTipSlot},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        const KPoint at = p.window->GetWindowPos();
        const KPoint origin{at.x - p.window->m_nX, at.y - p.window->m_nY};
        auto move = [&](KWindowBase* over, int dx) {
            const KPoint spot = over->GetWindowPos();
            p.window->OnMouseMove(origin, KPoint{spot.x + dx, spot.y + 4}, 0, 0);
        };
        tips->ClearReshowTip();
        tips->HideTip(nullptr);
        move(p.slots[0], 4);
        EXPECT_EQ(*p.tipSlot, 0);
        EXPECT_EQ(tips->GetLastShownTip().m_pWindow, p.window);
        EXPECT_EQ(tips->GetLastShownTip().m_nParam, 0);
        EXPECT_FALSE(UI().Manager()->GetTip()->IsHidden());
        KFormattedTextData* data = nullptr;
        int32_t mode = 0, direction = 0;
        ASSERT_EQ(p.window->QueryTipData(p.slots[0], &data, &mode, &direction, 0), 0);
        EXPECT_EQ(TipText(*data), u"Head");
        EXPECT_EQ(mode, 2);
        move(p.slots[0], 32);  // the right edge still holds it
        EXPECT_EQ(*p.tipSlot, 0);
        // Slot 9: worn on the own page (its picture opens its own tip),
        // empty on the observed one (the page opens it).
        move(p.slots[9], 4);
        EXPECT_EQ(*p.tipSlot, 9);
        EXPECT_EQ(tips->GetLastShownTip().m_pWindow, p.window == page ? static_cast<KWindowBase*>(p.slots[9]) : p.window);
        EXPECT_EQ(tips->GetLastShownTip().m_nParam, 9);
        p.window->OnMouseMove(origin, KPoint{at.x + 390, at.y + 450}, 0, 0);
        EXPECT_EQ(*p.tipSlot, KRolePage::kNoPosition);
        EXPECT_TRUE(UI().Manager()->GetTip()->IsHidden());
    }
}

// The stat ranges and the buttons give the same tips on both role pages:
// a stat's title in light blue with its value in the value's colour, then
// what the value means; each button its use. The debug output adds the
// worn piece's id and position to a slot's tip.
TEST_F(EquipWindowsTest, StatRangesAndButtonsGiveTheirTipsOnBothRolePages) {
    NumberedStringTable strings(Singletons(), {14043, 14044, 14171, 14445, 14446, 14447, 14448, 14449, 14459, 16856,
                                               16857, 16876, 16877, 19091, 19092});
    ASSERT_EQ(strings.InitResult(), 0);
    m_pItems->m_arrstrRegionName[11] = KBasicString(u"Ring");
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    KOrvanTargetRolePageDlg* observed = ObservedPage();
    ASSERT_NE(observed, nullptr);
    const SRoleStatText right = KRolePage::MakeStatText(-25, 0), left = KRolePage::MakeStatText(40, 40);
    page->m_aStat[1] = right;
    page->m_aStat[20] = left;
    observed->m_aStat[1] = right;
    observed->m_aStat[20] = left;
    const KColor blue{255, 150, 150, 255}, white{255, 255, 255, 255}, green{255, 0, 255, 0};
    struct Window {
        const char* name;
        KWindowBase* window;
        KWindowBase* turn0;
        KWindowBase* turn1;
        KWindowBase* turnBar;
        KWindowBase* ringBar;
        KWindowBase* range0;
    } const windows[] = {
        {"own", page, page->m_apTurnButton[0], page->m_apTurnButton[1], page->m_pTurnBarButton,
         page->m_pRingBarButton, page->m_apStatRange[0]},
        {"observed", observed, observed->m_apTurnButton[0], observed->m_apTurnButton[1],
         observed->m_pTurnBarButton, observed->m_pRingBarButton, observed->m_apStatRange[0]},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        struct Case {
            KWindowBase* hovered;
            int32_t index;
            int answer;
            std::u16string text;
            std::vector<KColor> colours;
            int32_t mode;
        } const cases[] = {
            // Stat line 0's right value (type 62), line 10's left (type 81).
            {w.range0, 28, 0, u"T16857|  -2|T14447|T14449|T14448", {blue, right.color, white, white, white}, 3},
            {w.range0, 27, 0, u"T16876|  4|T14445|T14459|T14446", {blue, left.color, white, white, white}, 3},
            {w.range0, 39, 1, u"", {}, 3},
            {w.turn0, -1, 0, u"T14043", {white}, 3},
            {w.turn1, -1, 0, u"T14044", {white}, 3},
            {w.turnBar, -1, 0, u"T19091|T19092", {white, green}, 2},
            {w.ringBar, -1, 0, u"Ring", {white}, 3},
            {w.range0, -1, 1, u"", {}, 3},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.index);
            KFormattedTextData* data = nullptr;
            int32_t mode = 0, direction = 0;
            ASSERT_EQ(w.window->QueryTipData(c.hovered, &data, &mode, &direction, c.index), c.answer);
            if (c.answer != 0) continue;
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(TipText(*data), c.text);
            EXPECT_EQ(mode, c.mode);
            std::vector<KColor> colours;
            for (int32_t i = 0; i < data->m_vecItems.Count(); ++i)
                if (!data->m_vecItems[i]->m_strText.IsEmpty()) colours.push_back(data->m_vecItems[i]->m_Color);
            EXPECT_EQ(colours, c.colours);
        }
    }
    // The debug output adds the slot's piece and position in grey.
    Wear(Player(), 6, kSword);  // shown slot 9
    KFormattedTextData* data = nullptr;
    ASSERT_EQ(page->QueryTipData(page->m_apSlot[0], &data, nullptr, nullptr, 0), 0);
    EXPECT_EQ(TipText(*data).find(u"T14171"), std::u16string::npos) << "no debug line while the debug output is off";
    DebugLevel().Show(true);
    ASSERT_EQ(page->QueryTipData(page->m_apSlot[0], &data, nullptr, nullptr, 0), 0);
    ASSERT_GE(data->m_vecItems.Count(), 2);
    EXPECT_EQ(std::u16string(data->m_vecItems[data->m_vecItems.Count() - 1]->m_strText.View()), u"T14171");
    EXPECT_EQ(data->m_vecItems[data->m_vecItems.Count() - 1]->m_Color, (KColor{255, 130, 130, 140}));
}

// The role page's slots show the main player's own pieces: a second-tip
// query (the comparison beside an item tip) gets no answer, worn or empty,
// so the same piece never stands twice side by side.
TEST_F(EquipWindowsTest, TheRolePageAnswersNoSecondTipQuery) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    Wear(Player(), 6, kSword);  // shown slot 9
    auto* tips = Singletons().Fresh<CTipManager>();
    for (const int32_t slot : {9, 0}) {
        SCOPED_TRACE(slot);
        KFormattedTextData* data = nullptr;
        EXPECT_EQ(page->QueryTipData(page->m_apSlot[size_t(slot)], &data, nullptr, nullptr, slot), 0);
        EXPECT_NE(data, nullptr);
        tips->m_bQueryingTip2 = 1;
        data = nullptr;
        EXPECT_EQ(page->QueryTipData(page->m_apSlot[size_t(slot)], &data, nullptr, nullptr, slot), 1);
        EXPECT_EQ(data, nullptr);
        tips->m_bQueryingTip2 = 0;
    }
}

// The equipment picker's tip: a worn piece at the picture's position gives
// its item tip; a picture index past 5, -1 or an empty position none.
TEST_F(EquipWindowsTest, ThePickersTipIsTheWornPiecesItemTip) {
    std::string layout = R"(<Layout><Dialog Class="KOrvanEquipDlg" Width="120" Height="84">)";
    for (int i = 0; i < KOrvanEquipDlg::kPictures; ++i)
        layout += "<Child Kind=\"KItemPicture\" X=\"" + std::to_string(4 + 38 * (i % 3)) + "\" Y=\"" +
                  std::to_string(4 + 40 * (i / 3)) + "\" Width=\"32\" Height=\"32\" ItemIndex=\"" + std::to_string(i) +
                  "\"/>";
    layout += "</Dialog></Layout>";
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(dialogs.size(), 1u);
    auto* picker = static_cast<KOrvanEquipDlg*>(dialogs[0]);
    Wear(Player(), 6, kSword);  // repair index 0
    struct Case {
        int32_t index;
        int answer;
    } const cases[] = {{0, 0}, {1, 1}, {6, 1}, {-1, 1}};
    for (const Case& c : cases) {
        KFormattedTextData* data = nullptr;
        int32_t mode = -7, direction = -7;
        EXPECT_EQ(picker->QueryTipData(picker->m_apPicture[0], &data, &mode, &direction, c.index), c.answer) << c.index;
        EXPECT_EQ(data != nullptr, c.answer == 0) << c.index;
        if (c.answer == 0) EXPECT_GT(data->m_vecItems.Count(), 0);
    }
}

// The shown picker follows the worn equipment's refresh only while worn
// pieces may go into the item operation windows; an operation window that
// refreshes it (a worn piece given back) does so whatever the switch.
TEST_F(EquipWindowsTest, TheEquipmentRefreshReachesTheShownPickerOnlyWithWornPiecesAllowed) {
    std::string layout = R"(<Layout><Dialog Class="KOrvanEquipDlg" Width="120" Height="84">)";
    for (int i = 0; i < KOrvanEquipDlg::kPictures; ++i)
        layout += R"(<Child Kind="KItemPicture" Width="32" Height="32"/>)";
    layout += "</Dialog></Layout>";
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(dialogs.size(), 1u);
    auto* picker = static_cast<KOrvanEquipDlg*>(dialogs[0]);
    ASSERT_NE(picker->m_apPicture[0], nullptr);
    struct Case {
        const char* name;
        int32_t switchOn;
        bool equipmentUpdate;
        bool refreshed;
    } const cases[] = {{"equipment refresh, switch on", 1, true, true},
                       {"equipment refresh, switch off", 0, true, false},
                       {"operation window, switch off", 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CCompItemData none;
        ASSERT_EQ(Player().SetDollEquip(6, &none, 0), 0);
        picker->ShowWindow(eShow_Show, 0);
        picker->RefreshEquipedPic();
        ASSERT_TRUE(picker->m_apPicture[0]->IsHidden()) << "nothing worn at position 6 yet";
        Wear(Player(), 6, kSword);
        Switches().Set(FO_ENABLEMERGEIDENTIFYFROMEQUIPED, c.switchOn);
        if (c.equipmentUpdate)
            SPlayerWindowHooks::UpdateEquipment(&Player());
        else
            SEquipWindowHooks::RefreshEquipWindows();
        EXPECT_EQ(!picker->m_apPicture[0]->IsHidden(), c.refreshed);
    }
}

// The picker draws through the dialog's cache: its back picture and its
// pictures into the cache at the dialog's own corner, then the cache at the
// dialog's place and size, unscaled and white; a second frame draws only
// the cache.
TEST_F(EquipWindowsTest, ThePickerDrawsItsBackAndPicturesIntoItsCacheAndTheCacheAtItsPlace) {
    std::string layout = R"(<Layout><Dialog Class="KOrvanEquipDlg" X="200" Y="150" Width="120" Height="84">)";
    for (int i = 0; i < KOrvanEquipDlg::kPictures; ++i)
        layout += "<Child Kind=\"KItemPicture\" X=\"" + std::to_string(4 + 38 * (i % 3)) + "\" Y=\"" +
                  std::to_string(4 + 40 * (i / 3)) + "\" Width=\"32\" Height=\"32\"/>";
    layout += "</Dialog></Layout>";
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(dialogs.size(), 1u);
    auto* picker = static_cast<KOrvanEquipDlg*>(dialogs[0]);
    ASSERT_NE(picker->m_pSpellTile, nullptr);
    if (picker->m_pSpellTile->Count() == 0) picker->m_pSpellTile->CreateCutPicDataSize(1);
    picker->m_pSpellTile->CutPicSetName(u"NITEM.PICKERBACK");
    Wear(Player(), 6, kSword);  // repair index 0
    picker->ShowWindow(eShow_Show, 0);
    ASSERT_NE(picker->m_apPicture[0], nullptr);
    ASSERT_FALSE(picker->m_apPicture[0]->IsHidden());
    const SCutPicData* icon = picker->m_apPicture[0]->m_pSpellTile
                                  ? picker->m_apPicture[0]->m_pSpellTile->AccessCutPic(0)
                                  : nullptr;
    ASSERT_NE(icon, nullptr);
    const std::u16string iconName(icon->m_strPicName.View());
    ASSERT_FALSE(iconName.empty());
    HudTestRenderer renderer;
    picker->OnDirtyNotify();
    picker->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(DrewTileAt(renderer, u"NITEM.PICKERBACK", 0, 0)) << "the back picture, into the cache at its corner";
    EXPECT_TRUE(DrewTileAt(renderer, iconName.c_str(), 4, 4)) << "the worn piece's picture, into the cache";
    int32_t caches = 0;
    for (const auto& call : renderer.Calls("DrawTileTexture")) {
        if (call.object != picker->m_pCacheTexture) continue;
        ++caches;
        EXPECT_EQ(call.args[2], 200.0);
        EXPECT_EQ(call.args[3], 150.0);
        EXPECT_EQ(call.args[4], 120.0);
        EXPECT_EQ(call.args[5], 84.0);
        EXPECT_EQ(call.args[6], 1.0);
        EXPECT_EQ(call.args[7], 1.0);
        EXPECT_EQ(uint32_t(call.args[9]), 0xFFFFFFFFu) << "white";
    }
    EXPECT_EQ(caches, 1) << "the cache at the dialog's place";
    renderer.ClearCalls();
    picker->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_FALSE(DrewTileAt(renderer, u"NITEM.PICKERBACK", 0, 0)) << "a clean cache is drawn as it is";
    picker->ShowWindow(eShow_Hide, 0);
    renderer.ClearCalls();
    picker->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(renderer.m_vecCalls.empty()) << "nothing while hidden";
}

// A fault while the picker refreshes on showing is recorded under the
// refresh and under the showing.
TEST_F(EquipWindowsTest, APickerThatFailsToShowIsRecordedInTheExceptionHistory) {
    struct SThrowingPicture : KItemPicture {
        int OnShowWindow(int32_t shown) override {
            if (!shown) throw u"picture failed";
            return 0;
        }
    };
    const std::vector<KDialogBase*> dialogs =
        LoadLayoutText(UI().Manager(), R"(<Layout><Dialog Class="KOrvanEquipDlg" Width="120" Height="84"/></Layout>)");
    ASSERT_EQ(dialogs.size(), 1u);
    auto* picker = static_cast<KOrvanEquipDlg*>(dialogs[0]);
    SThrowingPicture picture;
    picture.m_bHidden = 0;  // shown: nothing worn at its position hides it
    picker->m_apPicture[0] = &picture;
    ExpectEachOperationRecorded(
        {{u"KOrvanEquipDlg::OnShowWindow", [&] { picker->OnShowWindow(1); }, {u"KOrvanEquipDlg::RefreshEquipedPic"}}});
    picker->m_apPicture[0] = nullptr;
}

// The doll's camera: standing, from the player's height; riding a mount
// of class 501 whose argument 6 names no riding camera, the riding
// formula; with the character-state camera switch on, the adjustable
// riding camera, which UpdateCameraPosByGMCmd applies again; riding
// anything else keeps the camera.
TEST_F(EquipWindowsTest, TheDollsRidingCameraFollowsTheMountAndTheSwitch) {
    constexpr uint32_t kMount = 1801, kCart = 1802;
    Add(kMount, KRolePage::kMountClass);
    m_pItems->m_arrpItemAttr[kMount]->byFunction = 0;
    m_pItems->m_arrpItemAttr[kMount]->pnArgument = {0, 0, 0, 0, 0, 0, 99, 0, 0, 0};
    Add(kCart, 200);
    ValueScope<int32_t> mode(KOrvansInputMapper::s_bCSCameraMode, 0);
    ValueScope<float> pitch(KOrvansInputMapper::s_fDollCameraPitch, 15.0f);
    ValueScope<float> yaw(KOrvansInputMapper::s_fDollCameraYaw, -100.0f);
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    const uint16_t box[4] = {200, 20, 20, 0};  // 20 units high
    Player().SetupCollectionData(box);
    Player().m_byCharType = 0;
    const float aspect = 1024.0f / 768.0f;
    page->UpdatePlayerDoll(0);
    EXPECT_FLOAT_EQ(page->m_fCameraZ, 24.0f);
    EXPECT_FLOAT_EQ(page->m_fCameraX, -0.79672f * 20.0f * aspect * 8.0f);
    ValueScope<int32_t> ride(Player().m_nRideItemID, int32_t(kMount));
    page->UpdatePlayerDoll(0);
    EXPECT_FLOAT_EQ(page->m_fCameraZ, 24.0f);
    EXPECT_FLOAT_EQ(page->m_fCameraX, -0.866f * 20.0f * aspect * 8.0f) << "argument 6 past 12";
    page->UpdateCameraPosByGMCmd();
    EXPECT_FLOAT_EQ(page->m_fCameraX, -0.866f * 20.0f * aspect * 8.0f) << "switch off: kept";
    KOrvansInputMapper::s_bCSCameraMode = 1;
    page->UpdatePlayerDoll(0);
    EXPECT_FLOAT_EQ(page->m_fCameraX, -100.0f);
    EXPECT_FLOAT_EQ(page->m_fCameraZ, 15.0f);
    KOrvansInputMapper::s_fDollCameraPitch = 16.0f;
    KOrvansInputMapper::s_fDollCameraYaw = -101.0f;
    page->UpdateCameraPosByGMCmd();
    EXPECT_FLOAT_EQ(page->m_fCameraX, -101.0f);
    EXPECT_FLOAT_EQ(page->m_fCameraZ, 16.0f);
    Player().m_nRideItemID = int32_t(kCart);
    KOrvansInputMapper::s_fDollCameraYaw = -50.0f;
    page->UpdatePlayerDoll(0);
    page->UpdateCameraPosByGMCmd();
    EXPECT_FLOAT_EQ(page->m_fCameraX, -101.0f) << "not a mount: the camera stays";
    // Not transformed, every doll part shows.
    EXPECT_TRUE(page->ExtraShowRule(3));
}

// A doll part of a transformed player whose record shows its own model is
// shown only when the player has that part and shows all its parts or
// that part; a record without a model of its own shows every part.
TEST_F(EquipWindowsTest, ATransformedPlayersDollPartFollowsThePlayersPartFlags) {
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    auto* cloak = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    ASSERT_NE(cloak, nullptr);
    STurnData turn;
    turn.byTurnType = 1;
    struct Case {
        const char* name;
        bool model;  // the record shows its own model
        bool part;   // the player has the cloak
        uint8_t all, own, hidden;
        bool shown;
    } const cases[] = {
        {"all parts shown", true, true, 1, 0, 1, true},
        {"the part shown", true, true, 0, 1, 1, true},
        {"neither shown", true, true, 0, 0, 0, false},
        {"no such part", true, false, 1, 1, 0, false},
        {"a record without a model", false, true, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        turn.bCol19 = c.model;
        ValueScope<STurnData*> now(Player().m_pNowTurnAttr, &turn);
        ValueScope<KActor*> part(Player().m_apAttachment[3], c.part ? cloak : nullptr);
        ValueScope<uint8_t> all(Player().m_bOwnSkeleton, c.all);
        ValueScope<uint8_t> own(Player().m_abAttachmentShow[3], c.own);
        cloak->m_bHide = c.hidden;
        EXPECT_EQ(page->ExtraShowRule(3), c.shown);
    }
    cloak->Destroy();
}

// Riding a mount of class 501 whose argument 6 is 0-12 (switch off): the
// camera's x and z are that riding camera of the player's look record;
// past 12 or below 0 the riding formula.
TEST_F(EquipWindowsTest, TheDollsRidingCameraTakesTheLooksRidingCameraForArguments0To12) {
    constexpr uint32_t kMount = 1801;
    Add(kMount, KRolePage::kMountClass);
    m_pItems->m_arrpItemAttr[kMount]->byFunction = 2;  // the ride function: eight arguments
    ValueScope<int32_t> mode(KOrvansInputMapper::s_bCSCameraMode, 0);
    auto* attrs = Singletons().Fresh<CPlayerAttrManager>();
    SPCAttrData look;
    for (int32_t i = 0; i < 13; ++i) look.m_aRideCamera[i] = SRideCameraPos{-50.0f - float(i), 3.0f, 10.0f + float(i)};
    ASSERT_EQ(attrs->SetSkelMeshData(0, look), 0);
    KRolePage* page = Page();
    ASSERT_NE(page, nullptr);
    const uint16_t box[4] = {200, 20, 20, 0};  // 20 units high
    Player().SetupCollectionData(box);
    Player().m_byCharType = 0;
    ValueScope<int32_t> ride(Player().m_nRideItemID, int32_t(kMount));
    const float aspect = 1024.0f / 768.0f;
    const struct {
        int32_t argument;
        float x, z;
    } cases[] = {{0, -50.0f, 10.0f},
                 {7, -57.0f, 17.0f},
                 {12, -62.0f, 22.0f},
                 {13, -0.866f * 20.0f * aspect * 8.0f, 24.0f},
                 {-1, -0.866f * 20.0f * aspect * 8.0f, 24.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        m_pItems->m_arrpItemAttr[kMount]->pnArgument = {0, 0, 0, 0, 0, 0, c.argument, 0, 0, 0};
        page->UpdatePlayerDoll(0);
        EXPECT_FLOAT_EQ(page->m_fCameraX, c.x);
        EXPECT_FLOAT_EQ(page->m_fCameraZ, c.z);
    }
}

}  // namespace
