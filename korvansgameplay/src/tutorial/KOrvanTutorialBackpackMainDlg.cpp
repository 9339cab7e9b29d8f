// KOrvanTutorialBackpackMainDlg: the lessons' backpack on the tutorial
// player's own item area. The operations build their lists of item-change
// records here; the drawing, the page buttons and the tips follow the game
// window with the tutorial player in place of the main player.
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"

#include <algorithm>
#include <cmath>

#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "tutorial/KOrvanTutorialFunctionDlg.h"
#include "tutorial/KOrvanTutorialShortcutDlg.h"
#include "tutorial/TutorialForms.h"
#include "base/StringInfoManager.h"
#include "tutorial/TutorialManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialBackpackMainDlg, KOrvanBackpackMainDlg, 0)

namespace TutorialBackpackDetail {

// OnCommand finds the event in the low 16 bits of its command and the sub-code in the high 16. A
// double click on a cell is thus 7 << 16 | 3, or 0x70003.
constexpr int32_t kPackEventLClick = 1, kPackEventDBClick = 3;
constexpr int32_t kPackSubItemCell = 7, kPackSubUseIndex = 8;
// The locked-page mark: drawn at (4, 29) from its 64-pixel sample picture,
// stretched to the window.
constexpr const char16_t* kForbidPicture = u"NPACK.PACK014";
constexpr int32_t kForbidPictureX = 4, kForbidPictureY = 29;
constexpr float kForbidPictureSide = 64.0f;
const KColor kPackDebugGrey{255, 130, 130, 140};
constexpr int32_t kPackTipWidth = 290;
// Classes up to 116 are worn and 200 to 528 are used up piece by piece; other classes belong to
// neither range.
constexpr int32_t kPackLastEquipClass = 116, kPackFirstOtherClass = 200, kPackLastOtherClass = 528;
constexpr uint32_t kPackFirstPotion = 11, kPackLastPotion = 19;
constexpr int32_t kPackEquipAttachPosition = 17;
constexpr int32_t kPackDollFound = 100;

bool PackDialogShown(uint16_t kind) {
    KDialogBase* dialog = TutorialForms::Dialog(kind);
    return dialog && !dialog->IsHidden();
}

// Without an input manager the result is (-1, -1), which callers pass on to their hit tests like
// any other point.
KPoint PackCursor() {
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return KPoint{int32_t(c.x), int32_t(c.y)};
}

bool PackBlockNonState() { return CItemManager::Exists() && CItemManager::Instance()->IsBlockNonStateItem(); }

// A missing button does not count as disabled, so a layout without it leaves the operation
// allowed.
bool PackDisabled(const KButtonBase* button) {
    return button && button->m_nButtonState == KOrvanBackpackMainDlg::kBtnDisabled;
}

// The main-player flag the cool-down start asks for, held for one call and
// given back however the call ends.
class PackMainPlayerFlagScope {
public:
    // The player must not be null and must outlive the scope, as constructor and destructor both
    // write through it. The old value is read before the flag is raised, so nested scopes give it
    // back correctly.
    explicit PackMainPlayerFlagScope(KPlayerBase* player) : m_pPlayer(player), m_byOld(player->m_bMainPlayer) {
        m_pPlayer->m_bMainPlayer = 1;
    }
    ~PackMainPlayerFlagScope() { m_pPlayer->m_bMainPlayer = m_byOld; }
    PackMainPlayerFlagScope(const PackMainPlayerFlagScope&) = delete;
    PackMainPlayerFlagScope& operator=(const PackMainPlayerFlagScope&) = delete;

private:
    KPlayerBase* m_pPlayer;
    uint8_t m_byOld;
};

KRolePage* PackRolePage() {
    auto* state = dynamic_cast<KOrvanCharStateDlg*>(TutorialForms::Dialog(TutorialForms::kStateWindowKind));
    return state ? state->GetRolePage() : nullptr;
}

}  // namespace TutorialBackpackDetail

using namespace TutorialBackpackDetail;

void KOrvanTutorialBackpackMainDlg::class_PropertiesSetup() {}

// ---- records ----

SItemTransCmd KOrvanTutorialBackpackMainDlg::MakeRecord(int32_t index, int32_t count, uint32_t itemId, int32_t v) {
    K_GUARD_BEGIN
    SItemTransCmd record;
    // The records built here carry 0xFF as page, and nIndex alone names the slot, counted across
    // the pages. A negative count takes pieces away and a positive one puts them in.
    record.byPage = 0xFF;
    record.nIndex = index;
    record.nCount = count;
    record.sItem = SPLAYERITEM{};
    record.sItem.SetItemID(itemId);
    // A negative v leaves the endurance as it is in a fresh item. Otherwise the low 10 bits are
    // kept: 100 stays 100, 1024 becomes 0.
    if (v >= 0) record.sItem.SetEndurance(uint16_t(v & 0x3FF));
    return record;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::MakeRecord")
}

// Returns -1 for an empty source, and 0 with an empty list when both slots are the same, which
// ApplyOperation takes as nothing to do. Otherwise the list is a plain move or a swap; two stacks
// of the same item are swapped too, not merged.
int32_t KOrvanTutorialBackpackMainDlg::MoveRecords(const CItemAreaMain& area, int32_t from, int32_t to,
                                                  std::vector<SItemTransCmd>& out) {
    K_GUARD_BEGIN
    out.clear();
    SPLAYERITEM moved;
    if (area.GetItemByIdx_ITEM(from, moved) != CItemAreaMain::kFound || moved.GetItemID() == 0) return -1;
    if (from == to) return 0;
    SPLAYERITEM held;
    const bool occupied = area.GetItemByIdx_ITEM(to, held) == CItemAreaMain::kFound && held.GetItemID() != 0;
    // Removals come before additions, so each slot is free when its new item arrives. Moving 3
    // pieces from slot 2 onto 1 piece in slot 5 gives slot 2 -3, slot 5 -1, slot 5 +3, slot 2 +1.
    out.push_back(SItemTransCmd{0xFF, from, -int32_t(moved.GetCount()), moved});
    if (occupied) out.push_back(SItemTransCmd{0xFF, to, -int32_t(held.GetCount()), held});
    out.push_back(SItemTransCmd{0xFF, to, int32_t(moved.GetCount()), moved});
    if (occupied) out.push_back(SItemTransCmd{0xFF, from, int32_t(held.GetCount()), held});
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::MoveRecords")
}

// Builds one removal of the whole stack that carries the item just as it lies in the slot. An
// empty slot gives -1 and an empty list.
int32_t KOrvanTutorialBackpackMainDlg::DropRecords(const CItemAreaMain& area, int32_t index,
                                                  std::vector<SItemTransCmd>& out) {
    K_GUARD_BEGIN
    out.clear();
    SPLAYERITEM item;
    if (area.GetItemByIdx_ITEM(index, item) != CItemAreaMain::kFound || item.GetItemID() == 0) return -1;
    out.push_back(SItemTransCmd{0xFF, index, -int32_t(item.GetCount()), item});
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::DropRecords")
}

// Like DropRecords, except that the record carries a fresh item with only the id set, not the
// endurance and other data from the slot.
int32_t KOrvanTutorialBackpackMainDlg::SellRecords(const CItemAreaMain& area, int32_t index,
                                                  std::vector<SItemTransCmd>& out) {
    K_GUARD_BEGIN
    out.clear();
    SPLAYERITEM item;
    if (area.GetItemByIdx_ITEM(index, item) != CItemAreaMain::kFound || item.GetItemID() == 0) return -1;
    out.push_back(MakeRecord(index, -int32_t(item.GetCount()), item.GetItemID()));
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::SellRecords")
}

// The cut toward zero comes after the multiplication by the count, so a fraction is lost once per
// stack and not once per piece: 7.9 pays 7.
int64_t KOrvanTutorialBackpackMainDlg::SellGold(int32_t price, int32_t count) {
    K_GUARD_BEGIN
    const float earned = float(price) * float(count) * kSellFactor;
    return int64_t(std::trunc(earned));
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::SellGold")
}

// Runs the whole list as a simulation before writing it. A list that cannot be carried out
// therefore changes nothing, and the simulation's nonzero code goes back to the caller.
int32_t KOrvanTutorialBackpackMainDlg::ApplyList(CItemAreaMain& area, std::vector<SItemTransCmd>& list) {
    K_GUARD_BEGIN
    const int32_t simulated = area.SimSetAllItem_FULL(list, ESST_SIM);
    if (simulated != 0) return simulated;
    return area.SimSetAllItem_FULL(list, ESST_SET);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::ApplyList")
}

// Two neighbouring types share a career: 0 and 1 give 0, 8 and 9 give 4. From 10 up the result is
// -1, which callers must test before they index a table with it.
int32_t KOrvanTutorialBackpackMainDlg::CareerOf(uint8_t characterType) {
    K_GUARD_BEGIN
    return characterType > 9 ? -1 : int32_t(characterType / 2);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::CareerOf")
}

// ---- refreshes ----

void KOrvanTutorialBackpackMainDlg::RefreshTutorialSortBtn() {
    K_GUARD_BEGIN
    // The inside page's rule, then every page window's own.
    ApplySortRefresh(PackBlockNonState() ? kBtnDisabled : kBtnNormal);
    for (int32_t p = 0; p < kTabCount; ++p)
        if (IBackpackPageWindow* page = GetItemSubPage(p)) page->RefreshSortBtn();
    MarkDirty();
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::RefreshTutorialSortBtn")
}

// Brings the display in line with the item area after a change. It also sets the sort button anew,
// so a lock on that button has to be applied after this call.
void KOrvanTutorialBackpackMainDlg::FullRefresh() {
    K_GUARD_BEGIN
    UpdateBackPackBtn();
    RefreshTutorialSortBtn();
    UpdateRenderString();
    RefreshSwitchPage(GetCurrentPage());
    RefreshDockPage();
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::FullRefresh")
}

// Only kBtnDisabled clears m_bCanMove; any other state sets it. With withSort at 0 the sort button
// keeps the state that the last refresh gave it.
void KOrvanTutorialBackpackMainDlg::SetLockButtons(int32_t state, int32_t withSort) {
    K_GUARD_BEGIN
    if (m_pCloseBtn) m_pCloseBtn->SetButtonDefaultState(state);
    if (m_pDropBtn) m_pDropBtn->SetButtonDefaultState(state);
    if (withSort && m_pSortBtn) m_pSortBtn->SetButtonDefaultState(state);
    m_bCanMove = state == kBtnDisabled ? 0 : 1;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::SetLockButtons")
}

// ---- the local item operations ----

bool KOrvanTutorialBackpackMainDlg::LessonLocksPack() {
    K_GUARD_BEGIN
    const int32_t lesson = TutorialForms::LessonID();
    // Moving, dropping and sorting return 0 when this holds, so a locked lesson looks like a
    // request with nothing to do and not like a failure. Using an item is stopped in
    // kLockedLessonB only.
    return lesson == kLockedLessonA || lesson == kLockedLessonB;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::LessonLocksPack")
}

// The common end of moving and dropping, where built is the record builder's result. A nonzero one
// is reported and gives -1, and an empty list succeeds without a refresh. A list that cannot be
// applied gives -1, also without a refresh.
int32_t KOrvanTutorialBackpackMainDlg::ApplyOperation(CItemAreaMain& area, int32_t built,
                                                      std::vector<SItemTransCmd>& list, const char16_t* badInput) {
    K_GUARD_BEGIN
    if (built != 0) {
        TutorialForms::BadInput(badInput);
        return -1;
    }
    if (list.empty()) return 0;
    if (ApplyList(area, list) != 0) return -1;
    FullRefresh();
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::ApplyOperation")
}

// The item id and count are ignored, as the whole stack is read from the source slot. Both indexes
// are narrowed to a byte and so must lie within 0 to 255; 256 would mean slot 0.
int32_t KOrvanTutorialBackpackMainDlg::MovePackItem4Tutorial(uint32_t, int32_t source, int32_t target, int32_t) {
    K_GUARD_BEGIN
    if (LessonLocksPack()) return 0;
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area) return -1;
    std::vector<SItemTransCmd> list;
    const int32_t built = MoveRecords(*area, uint8_t(source), uint8_t(target), list);
    return ApplyOperation(*area, built, list, u"KOrvanTutorialBackpackMainDlg::MovePackItem4Tutorial() source");
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::MovePackItem4Tutorial")
}

// The drop button's state doubles as the permission to destroy items, also when the request comes
// from a drag through DropOutside.
int32_t KOrvanTutorialBackpackMainDlg::DropPackItem4Tutorial(int32_t index) {
    K_GUARD_BEGIN
    if (LessonLocksPack() || PackDisabled(m_pDropBtn)) return 0;
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area) return -1;
    std::vector<SItemTransCmd> list;
    const int32_t built = DropRecords(*area, index, list);
    return ApplyOperation(*area, built, list, u"KOrvanTutorialBackpackMainDlg::DropPackItem4Tutorial() index");
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::DropPackItem4Tutorial")
}

// Sorting works on the area directly, without a record list or a simulation. When it reports a
// failure, -1 is returned before any refresh.
int32_t KOrvanTutorialBackpackMainDlg::SortPackItem4Tutorial(int32_t page) {
    K_GUARD_BEGIN
    if (LessonLocksPack() || PackDisabled(m_pSortBtn)) return 0;
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area || area->SortAreaByPage(page) != 0) return -1;
    FullRefresh();
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::SortPackItem4Tutorial")
}

// Equipment changes places with the piece worn, while other usable items lose one piece and start
// a cool-down. The returns of -1 lie before the first change to the player, so a failed use leaves
// the equipment and the cool-downs alone.
int32_t KOrvanTutorialBackpackMainDlg::UsePackItem4Tutorial(int32_t index) {
    K_GUARD_BEGIN
    if (TutorialForms::LessonID() == kLockedLessonB) return 0;
    KPlayerBase* player = TutorialForms::Player();
    CItemAreaMain* area = player ? player->GetItemAreaMain() : nullptr;
    if (!area) return -1;
    CCompItemData* slot = nullptr;
    if (area->GetItemByIdx(index, slot) != CItemAreaMain::kFound || !slot || slot->GetItemID() == 0) {
        TutorialForms::BadInput(u"KOrvanTutorialBackpackMainDlg::UsePackItem4Tutorial() index");
        return -1;
    }
    // Kept in a local, because the slot may be empty once the list is applied, while the id is
    // still needed for the sound, the cool-down and the report to the lesson.
    const uint32_t itemId = slot->GetItemID();
    const SITEMATTR* attr = TutorialForms::ItemAttr(itemId);
    if (!attr) {
        TutorialForms::BadInput(u"Debug: KOrvanTutorialBackpackMainDlg::UsePackItem4Tutorial() GetItemData");
        return -1;
    }
    const int32_t itemClass = attr->wClassify;
    const bool equip = itemClass <= kPackLastEquipClass;
    // A class in neither range, such as 150, takes nothing from the slot but still reaches the
    // refreshes and the report at the end.
    const bool other = itemClass >= kPackFirstOtherClass && itemClass <= kPackLastOtherClass;
    if (equip) {
        // The piece worn in that place goes back into the backpack in the
        // same list: into the slot the new piece leaves, or any free slot
        // when the used stack stays. No room: nothing changes.
        const int32_t position = CItemManager::TransEquipClassify2Index(itemClass);
        // A copy and not the pointer, since ApplyList changes the slot before SetDollEquip needs
        // the item.
        const CCompItemData used(*slot);
        std::vector<SItemTransCmd> list{SItemTransCmd{0xFF, index, -1, used.Head()}};
        CCompItemData* worn = nullptr;
        if (player->GetDollEquip(position, worn) == kPackDollFound && worn && worn->GetItemID() != 0)
            list.push_back(SItemTransCmd{0xFF, used.GetCount() == 1 ? index : -1, 1, worn->Head()});
        // The backpack goes first because this step can fail; the doll is touched only once the
        // old piece has found its slot. For a single item in slot 6 the records are slot 6 -1,
        // then slot 6 +1 with the worn piece.
        if (ApplyList(*area, list) != 0) return -1;
        player->SetDollEquip(position, &used, 1);
        player->AttachEquip(itemId, kPackEquipAttachPosition);
        player->PlayAttachEquipSound(itemId);
        player->SetWeaponToRemainImage();
        if (KRolePage* role = PackRolePage()) role->UpdateActiveEquipment();
    } else if (other) {
        std::vector<SItemTransCmd> list{SItemTransCmd{0xFF, index, -1, slot->Head()}};
        if (ApplyList(*area, list) != 0) return -1;
        // Ids 11 to 19 share the potion cool-down; the other items of this branch share the second
        // group.
        const uint16_t group = itemId >= kPackFirstPotion && itemId <= kPackLastPotion ? kCoolDownGroupPotion : kCoolDownGroupOther;
        PackMainPlayerFlagScope flag(player);
        player->StartCoolDown(group, 1.0f);
    }
    if (auto* bar = dynamic_cast<KOrvanTutorialShortcutDlg*>(TutorialForms::Dialog(TutorialForms::kShortcutBarKind)))
        bar->RefreshShortcutPic();
    FullRefresh();
    if (KRolePage* role = PackRolePage())
        if (!role->IsHidden()) role->OnShowWindow(1);
    // Reported last, so that whatever the lesson does in response finds the items and windows up
    // to date.
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->OnPlayerUseItem(itemId);
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UsePackItem4Tutorial")
}

// Slot and attributes are checked before anything changes, and the gold is added only after the
// stack is gone, so a failed removal pays nothing. The item is a local copy, so its id and count
// stay valid once the slot is empty.
int32_t KOrvanTutorialBackpackMainDlg::SellPackItem4Tutorial(int32_t index) {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialForms::Player();
    CItemAreaMain* area = player ? player->GetItemAreaMain() : nullptr;
    if (!area) return -1;
    SPLAYERITEM item;
    if (area->GetItemByIdx_ITEM(index, item) != CItemAreaMain::kFound || item.GetItemID() == 0) {
        TutorialForms::BadInput(u"KOrvanTutorialBackpackMainDlg::SellPackItem4Tutorial() index");
        return -1;
    }
    const SITEMATTR* attr = TutorialForms::ItemAttr(item.GetItemID());
    if (!attr) {
        TutorialForms::BadInput(u"Debug: KOrvanTutorialBackpackMainDlg::SellPackItem4Tutorial() GetItemData");
        return -1;
    }
    std::vector<SItemTransCmd> list;
    SellRecords(*area, index, list);
    if (ApplyList(*area, list) != 0) return -1;
    player->m_nGold = player->m_nGold + SellGold(attr->nPrice, item.GetCount());
    // The full refresh goes to the registered backpack dialog, which need not be the object this
    // runs on; this object's own texts are updated separately.
    if (auto* backpack = dynamic_cast<KOrvanTutorialBackpackMainDlg*>(TutorialForms::Dialog(kKind)))
        backpack->FullRefresh();
    UpdateRenderString();
    if (s_pfnRefreshTutorialShop) s_pfnRefreshTutorialShop();
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->OnPlayerSellItem2Npc(item.GetItemID());
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::SellPackItem4Tutorial")
}

// ---- the lessons' contents ----

void KOrvanTutorialBackpackMainDlg::ClearTutorialData() {
    K_GUARD_BEGIN
    if (KPlayerBase* player = TutorialForms::Player()) {
        player->m_nGold = 0;
        player->GetItemAreaMain()->EraseAll();
    }
    FullRefresh();
    // Lifts the lock that a practice may have left on the close and drop buttons. The sort button
    // is left out, because FullRefresh has just set it by its own rule.
    SetLockButtons(kBtnNormal, 0);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::ClearTutorialData")
}

// When the simulation refuses the list, nothing is placed, and the calling lesson stops with the
// backpack still cleared.
bool KOrvanTutorialBackpackMainDlg::ApplyLessonList(std::vector<SItemTransCmd>& list) {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area) return false;
    if (ApplyList(*area, list) != 0) {
        TutorialForms::BadInput(u"KOrvanTutorialBackpackMainDlg::UpdateTutorialData() SimSetAllItem_FULL");
        return false;
    }
    return true;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::ApplyLessonList")
}

// The career picks the row of kLesson5Items. Without a player, or with a career of -1, the method
// ends early and leaves the backpack cleared and the close and drop buttons normal.
void KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson5() {
    K_GUARD_BEGIN
    ClearTutorialData();
    KPlayerBase* player = TutorialForms::Player();
    const int32_t career = player ? CareerOf(player->GetCharacterType()) : -1;
    if (career < 0) return;
    const uint32_t* items = kLesson5Items[career];
    // The arguments are slot, count, item id and endurance: MakeRecord(3, 20, 11, 100) puts 20
    // pieces of item 11 into slot 3 with an endurance of 100.
    std::vector<SItemTransCmd> list{MakeRecord(10, 1, items[0], 100), MakeRecord(8, 1, items[1], 100),
                                    MakeRecord(kLesson5ThirdSlot, 1, items[2], 100), MakeRecord(3, 20, 11, 100),
                                    MakeRecord(17, 20, 21, 100)};
    if (!ApplyLessonList(list)) return;
    RefreshSwitchPage(0);
    FullRefresh();
    if (auto* bar = dynamic_cast<KOrvanTutorialFunctionDlg*>(TutorialForms::Dialog(TutorialForms::kFunctionBarKind)))
        bar->UpdateItemNum(8);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson5")
}

// Puts one piece each into slots 2, 12, 22 and 32. The two career items get an endurance of 10 and
// 20, while items 16 and 22 are given without one.
void KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson6() {
    K_GUARD_BEGIN
    ClearTutorialData();
    KPlayerBase* player = TutorialForms::Player();
    const int32_t career = player ? CareerOf(player->GetCharacterType()) : -1;
    if (career < 0) return;
    std::vector<SItemTransCmd> list{MakeRecord(2, 1, 16), MakeRecord(12, 1, kLesson6Items[career][0], 10),
                                    MakeRecord(22, 1, 22), MakeRecord(32, 1, kLesson6Items[career][1], 20)};
    if (!ApplyLessonList(list)) return;
    RefreshSwitchPage(0);
    FullRefresh();
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson6")
}

void KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson6_Practice() {
    K_GUARD_BEGIN
    ClearTutorialData();
    KPlayerBase* player = TutorialForms::Player();
    const int32_t career = player ? CareerOf(player->GetCharacterType()) : -1;
    if (career < 0) return;
    std::vector<SItemTransCmd> list{MakeRecord(20, 1, 16), MakeRecord(0, 1, kLesson6Items[career][0], 10)};
    const uint32_t ids[2] = {16, kLesson6Items[career][0]};
    if (!ApplyLessonList(list)) return;
    // Registered only once the list is applied, so the practice does not wait for an item that was
    // never placed. ids names the same two items as the list and must change along with it.
    if (CTutorialManager::Exists())
        for (uint32_t id : ids) CTutorialManager::Instance()->AddL6_UseItemPractice(id);
    RefreshSwitchPage(0);
    FullRefresh();
    RefreshSwitchPage(0);
    // Has to stay after the refreshes: ClearTutorialData sets the close and drop buttons to
    // normal, and FullRefresh sets the sort button again.
    SetLockButtons(kBtnDisabled, 1);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson6_Practice")
}

// The gold is set after ClearTutorialData, which zeroes it. The backpack stays empty, so no career
// is needed.
void KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson7() {
    K_GUARD_BEGIN
    ClearTutorialData();
    if (KPlayerBase* player = TutorialForms::Player()) player->m_nGold = kPracticeGold;
    RefreshSwitchPage(0);
    FullRefresh();
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson7")
}

void KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson7_Practice() {
    K_GUARD_BEGIN
    ClearTutorialData();
    if (KPlayerBase* player = TutorialForms::Player()) player->m_nGold = kPracticeGold;
    FullRefresh();
    RefreshSwitchPage(0);
    // Unlike the lesson 6 practice, the sort button is not locked here and keeps the state from
    // FullRefresh.
    SetLockButtons(kBtnDisabled, 0);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson7_Practice")
}

// Does not clear the backpack, because it builds on what slot 0 already holds. With that slot
// empty it returns at once: no sale is registered and the buttons keep their state.
void KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson7_PracticeB() {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area || area->IsEmpty(0)) return;
    // The practice waits for the sale of what slot 0 really holds (the
    // bought goods), whatever the shop sells.
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->AddL7_SellItem2NpcPractice(area->GetItemIDByIndex(0));
    UpdateBackPackBtn();
    RefreshTutorialSortBtn();
    UpdateRenderString();
    RefreshDockPage();
    RefreshSwitchPage(0);
    RefreshSwitchPage(0);
    SetLockButtons(kBtnDisabled, 0);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson7_PracticeB")
}

// Uses the lesson 5 items again, this time side by side in slots 0 to 2.
void KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson9() {
    K_GUARD_BEGIN
    ClearTutorialData();
    KPlayerBase* player = TutorialForms::Player();
    const int32_t career = player ? CareerOf(player->GetCharacterType()) : -1;
    if (career < 0) return;
    const uint32_t* items = kLesson5Items[career];
    std::vector<SItemTransCmd> list{MakeRecord(0, 1, items[0], 100), MakeRecord(1, 1, items[1], 100),
                                    MakeRecord(2, 1, items[2], 100)};
    if (!ApplyLessonList(list)) return;
    RefreshSwitchPage(0);
    FullRefresh();
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UpdateTutorialData_Lesson9")
}

// ---- commands, keys, showing ----

int KOrvanTutorialBackpackMainDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (!TutorialForms::Player()) return 0;
    const int32_t event = int32_t(command & 0xFFFF), sub = int32_t(command >> 16);
    const int32_t value = int32_t(param);
    if (event == kPackEventLClick && sub == kPackSubItemCell) {
        // The cell counts within the page shown, the index across the pages. If a page had 30
        // slots, cell 4 on page 2 would be slot 2 * 30 + 4 = 64.
        m_nSelectRealIndex = value + GetCurrentPage() * kSlotsPerPage;
        SetSelectRealIndex();
    } else if (event == kPackEventLClick && sub == kPackSubUseIndex) {
        // The value is taken as an index across the pages already, so no page offset is added.
        UsePackItem4Tutorial(value);
    } else if (event == kPackEventDBClick && sub == kPackSubItemCell) {
        const int32_t g = value + GetCurrentPage() * kSlotsPerPage;
        // While the tutorial shop is shown, a double click sells the item instead of using it.
        if (PackDialogShown(TutorialForms::kTutorialShopKind))
            SellPackItem4Tutorial(g);
        else
            UsePackItem4Tutorial(g);
    }
    return 1;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::OnCommand")
}

// While the close button is disabled Escape returns 0 unhandled, so a locked practice cannot be
// closed with that key.
int KOrvanTutorialBackpackMainDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != kEscapeKey || PackDisabled(m_pCloseBtn)) return 0;
    OnCancel();
    return 1;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::OnKey")
}

// Calls KDialogBase directly and so passes over the parent backpack class. Opening drops the old
// selection and disables the drop button until something is selected. Hiding takes the separate
// page windows along, which would otherwise be left on the screen.
int KOrvanTutorialBackpackMainDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        UpdateBackPackBtn();
        m_nSelectRealIndex = -1;
        SetSelectRealIndex();
        SetDropBtnState(kBtnDisabled);
        RefreshTutorialSortBtn();
        RefreshDockPage();
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(1, kKind);
        MarkDirty();
    } else {
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(0, kKind);
        HidePageWindows();
    }
    return result;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::OnShowWindow")
}

// ---- drag and drop ----

int KOrvanTutorialBackpackMainDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!data || !area || element < 0 || element >= kSlotsPerPage) return 0;
    KAcceleratePicture* icon = m_pItemIcon[element];
    // The element is a cell of the shown page, while the drag is given the index across the pages,
    // narrowed to a byte.
    return TutorialForms::FillPackItemDrag(icon, *area, uint8_t(element + GetCurrentPage() * kSlotsPerPage), this, data);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::AskDragData")
}

// Returns 1 when the drag may dock on the shown page. Backpack items may, unless they come from a
// shortcut or an attach dialog is open; storage items may too, and other types are refused.
int KOrvanTutorialBackpackMainDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!data || !area) return 0;
    const uint16_t type = data->m_wSourceKind;
    if (type == kDragPackItem) {
        if (data->m_byShortcut || IsAttachDialog()) return 0;
    } else if (type != kDragStorage) {
        return 0;
    }
    return DockOnPage(m_pItemIcon, *area, GetCurrentPage(), dock);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::AskDragDock")
}

// Looks for the cell under the cursor and hands back its window position. A cell past the end of
// the area is refused: if the area had 70 slots and a page 30, cell 10 of page 2 would be slot 70.
// A null dock is allowed and gives just the yes or no.
int KOrvanTutorialBackpackMainDlg::DockOnPage(KAcceleratePicture* const* icons, const CItemAreaMain& area,
                                              int32_t page, KPoint* dock) {
    K_GUARD_BEGIN
    const KPoint cursor = PackCursor();
    for (int32_t i = 0; i < kSlotsPerPage; ++i) {
        KAcceleratePicture* icon = icons[i];
        if (!icon) {
            TutorialForms::Debug(u"KOrvanBackpackMainDlg::AskDragDock() m_pItemIcon");
            return 0;
        }
        if (!icon->MouseCursorInWindow(cursor.x, cursor.y)) continue;
        if (i + page * kSlotsPerPage >= area.GetTotalSize()) return 0;
        if (dock) *dock = icon->GetWindowPos();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::DockOnPage")
}

// Touches only the cells that hold an item, so the caller must clear the page first or old
// pictures would stay in the empty ones.
void KOrvanTutorialBackpackMainDlg::FillPageIcons(KAcceleratePicture* const* icons, CItemAreaMain& area,
                                                  int32_t page, bool show, const char16_t* badRow) {
    K_GUARD_BEGIN
    const int32_t first = page * kSlotsPerPage;
    // Stops at the last occupied slot of the whole area. When that slot lies on an earlier page,
    // end is not above first and the loop does not run.
    const int32_t end = std::min(first + kSlotsPerPage, area.GetLastUnemptyIndex() + 1);
    for (int32_t g = first; g < end; ++g) {
        CCompItemData* item = nullptr;
        if (area.GetItemByIdx(g, item) != CItemAreaMain::kFound || !item || item->GetCount() == 0) continue;
        const SITEMATTR* attr = TutorialForms::ItemAttr(item->GetItemID());
        if (!attr) {
            // An item without attributes is reported and its cell skipped, and the rest of the
            // page is still filled.
            TutorialForms::BadInput(badRow);
            continue;
        }
        KAcceleratePicture* icon = icons[g - first];
        if (!icon) continue;
        const uint8_t* head = item->Head().m_abyHead;
        // The two bytes are joined with the low one first: 0x34 and 0x12 give 0x1234.
        const uint16_t flags = uint16_t(head[2] | head[3] << 8);
        icon->SetInitData(kDragPackItem, item->GetItemID(), flags, uint8_t(g), attr->strIconName);
        icon->SetShowCount(item->GetCount());
        if (show) icon->ShowWindow(kShowFocus, 0);
        icon->SetEquipPicShowType(CItemManager::Instance()->GetEquipPicShowType(item));
    }
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::FillPageIcons")
}

int KOrvanTutorialBackpackMainDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    return DropOnPage(this, *data, m_pItemIcon, GetCurrentPage());
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::OnDrop")
}

// Takes icons and page as arguments, so it is not tied to the main window's own page. A backpack
// item that misses the cells or may not be moved still returns 1. Keep that in mind when changing
// a return here, since DropOutside destroys an item only for a result of 0.
int KOrvanTutorialBackpackMainDlg::DropOnPage(KOrvanTutorialBackpackMainDlg* main, const SDragData& data,
                                              KAcceleratePicture* const* icons, int32_t page) {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area) return 0;
    const uint16_t type = data.m_wSourceKind;
    switch (type) {
        case kDragPackItem: {
            if (data.m_byShortcut || !main || main->IsAttachDialog()) return 1;
            const KPoint cursor = PackCursor();
            int32_t cell = -1;
            for (int32_t i = 0; i < kSlotsPerPage; ++i) {
                if (!icons[i]) {
                    TutorialForms::Debug(u"KOrvanBackpackMainDlg::OnDrop() m_pItemIcon");
                    return 1;
                }
                if (icons[i]->MouseCursorInWindow(cursor.x, cursor.y)) {
                    cell = i;
                    break;
                }
            }
            if (cell < 0) return 1;
            const int32_t target = cell + page * kSlotsPerPage;
            const int32_t source = data.m_wSlotIndex;
            // Past the end of the area, or on the item's own slot, the drop counts as handled but
            // moves nothing.
            if (target >= area->GetTotalSize() || target == source) return 1;
            SPLAYERITEM item;
            if (area->GetItemByIdx_ITEM(source, item) != CItemAreaMain::kFound || item.GetItemID() == 0) {
                TutorialForms::Debug(u"KOrvanBackpackMainDlg::OnDrop() GetItemByIdx");
                return 1;
            }
            main->MovePackItem4Tutorial(item.GetItemID(), source, target, item.GetCount());
            if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(main);
            return 1;
        }
        // Goods are bought one piece at a time through a function pointer that may be null, and
        // only while the shop dialog exists.
        case kDragShopGoods:
            if (TutorialForms::Dialog(TutorialForms::kTutorialShopKind) && s_pfnBuyNpcItem4Tutorial)
                s_pfnBuyNpcItem4Tutorial(data.m_wSlotIndex, 1);
            return 1;
        case 2: case 10: case 11: case 13: case 17: case 19: case 29:
            return 0;
        // A type of 0, 20, 22 to 28 or above 29 without a case of its own is logged; the remaining
        // ones end here silently.
        default:
            if (type == 0 || type == 20 || (type >= 22 && type <= 28) || type > 29)
                TutorialForms::Debug(u"KOrvanBackpackMainDlg::OnDrop() m_wType");
            return 1;
    }
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::DropOnPage")
}

void KOrvanTutorialBackpackMainDlg::OnDropped(SDragData* data, const KPoint& point, int32_t result,
                                              int32_t cancelled) {
    K_GUARD_BEGIN
    DropOutside(this, *this, data, point, result, cancelled);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::OnDropped")
}

// The item is destroyed only if the drag was not cancelled, its result is 0, the release point
// lies outside the given window and the slot still holds something. Letting go inside the window
// thus keeps the item. DropPackItem4Tutorial then adds its own lock checks.
void KOrvanTutorialBackpackMainDlg::DropOutside(KOrvanTutorialBackpackMainDlg* main, KWindowBase& window,
                                               const SDragData* data, const KPoint& point, int32_t result,
                                               int32_t cancelled) {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!data || !area || !main || cancelled || result != 0) return;
    if (window.MouseCursorInWindow(point.x, point.y)) return;
    if (area->IsEmpty(data->m_wSlotIndex)) return;
    // Outside every window that took it: destroyed without asking.
    main->DropPackItem4Tutorial(data->m_wSlotIndex);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::DropOutside")
}

void KOrvanTutorialBackpackMainDlg::OnDropItem() {
    K_GUARD_BEGIN
    if (PackDisabled(m_pDropBtn)) return;
    DropPackItem4Tutorial(m_nSelectRealIndex);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::OnDropItem")
}

void KOrvanTutorialBackpackMainDlg::OnSortItem() {
    K_GUARD_BEGIN
    if (PackDisabled(m_pSortBtn)) {
        TutorialForms::Debug(u"Debug: OnSortItem() SKIP Sorting. Button Disabled");
        return;
    }
    SortPackItem4Tutorial(GetCurrentPage());
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::OnSortItem")
}

// ---- pages and cells ----

void KOrvanTutorialBackpackMainDlg::RefreshSwitchPage(int32_t page) {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area) return;
    const int32_t maxPage = area->GetMaxPage();
    // The page must exist in the area and be shown inside this window; one that stands alone in
    // its own window cannot be switched to here. Either failure is logged and leaves the tabs as
    // they are.
    if (page < 0 || page >= maxPage) {
        TutorialForms::Debug(u"Debug: KOrvanBackpackMainDlg::RefreshSwitchPage() byPageNow");
        return;
    }
    if (page >= kTabCount || !m_bInsidePage[page]) {
        TutorialForms::Debug(u"Debug: KOrvanBackpackMainDlg::RefreshSwitchPage() pBtn IsStandAlone");
        return;
    }
    // The pressed tab stays level with its row; the last page's tab has
    // the item-mall look.
    if (!LayOutTabs(page, maxPage, 0)) return;
    // Tabs are numbered from 1 for their look, while the test for the last page counts from 0:
    // with 3 pages, the tab at index 2 gets the special look.
    for (int32_t j = 0; j < kTabCount; ++j) SetTabLook(m_pSwitchBtn[j], j + 1, j == maxPage - 1);
    MarkDirty();
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::RefreshSwitchPage")
}

void KOrvanTutorialBackpackMainDlg::RefreshDockPage() {
    K_GUARD_BEGIN
    DockPageWindows(TutorialForms::Backpack());
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::RefreshDockPage")
}

int32_t KOrvanTutorialBackpackMainDlg::GetInsideBoardCount() {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area) return 0;
    int32_t count = 0;
    // Limited by the tab array and by the area's page count, so a flag set for a page that the
    // area does not have is not counted.
    for (int32_t p = 0; p < kTabCount && p < area->GetMaxPage(); ++p) count += m_bInsidePage[p] ? 1 : 0;
    return count;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::GetInsideBoardCount")
}

// The icons are cleared first, since FillPageIcons skips empty cells. Without an area the page
// therefore ends up blank.
void KOrvanTutorialBackpackMainDlg::UpdateBackPackBtn_InsidePage() {
    K_GUARD_BEGIN
    ClearPageIcons();
    if (CItemAreaMain* area = TutorialForms::Backpack())
        FillPageIcons(m_pItemIcon, *area, GetCurrentPage(), true,
                      u"Debug: KOrvanTutorialBackpackMainDlg::UpdateBackPackBtn() GetItemData");
    ApplySortRefresh(PackBlockNonState() ? kBtnDisabled : kBtnNormal);
    MarkDirty();
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UpdateBackPackBtn_InsidePage")
}

void KOrvanTutorialBackpackMainDlg::RefreshSelectIcon_InsidePage() {
    K_GUARD_BEGIN
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area) return;
    // An index of -1 is valid and means no selection. Anything below it or past the last slot is
    // logged and changes nothing.
    if (m_nSelectRealIndex < -1 || m_nSelectRealIndex >= area->GetTotalSize()) {
        TutorialForms::Debug(u"KOrvanBackpackMainDlg::RefreshSelectIcon() GetSelectRealIndex");
        return;
    }
    if (m_pDropBtn) m_pDropBtn->SetButtonDefaultState(kBtnDisabled);
    // Unlike the game window, a blocked backpack still redraws.
    if (!PackBlockNonState() && !MarkSelectedIcons()) return;
    MarkDirty();
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::RefreshSelectIcon_InsidePage")
}

// ---- texts, tips, drawing ----

void KOrvanTutorialBackpackMainDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    BuildRenderStrings(TutorialForms::Player());
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::UpdateRenderString")
}

// The :: picks the free function of the same name; without it the name would mean this method.
const KColor* KOrvanTutorialBackpackMainDlg::GetMoneyAmountDifferColor(const KBasicString& text) {
    K_GUARD_BEGIN
    return &::GetMoneyAmountDifferColor(text);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::GetMoneyAmountDifferColor")
}

// Returns 0 when *data points to a finished tip and 1 when there is none. Cells are told by index,
// buttons and tabs by the hovered window. The first tip lives in a member that each query clears,
// so its content holds only until the next query.
int KOrvanTutorialBackpackMainDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                                int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialForms::Player();
    CItemAreaMain* area = player ? player->GetItemAreaMain() : nullptr;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (!area || !data) return 1;
    // The second tip compares an item with the piece worn and so exists for cells alone; buttons
    // and tabs answer that query with 1.
    const bool tip2 = CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2();
    const KColor white{255, 255, 255, 255};
    if (index >= 0 && index < kSlotsPerPage) {
        const int32_t g = index + GetCurrentPage() * kSlotsPerPage;
        if (!tip2) return PackItemTip(m_TipData, *area, g, kKind, data);
        SPLAYERITEM item;
        if (area->GetItemByIdx_ITEM(g, item) != CItemAreaMain::kFound || item.GetItemID() == 0) return 1;
        return QueryCompareTip(g, data);
    }
    if (tip2 || !hovered) return 1;
    uint32_t text = 0;
    if (hovered == m_pSortBtn) text = kSortTip;
    else if (hovered == m_pDropBtn) text = kDropTip;
    else
        text = TabTipText(hovered);
    if (text == 0) return 1;
    m_TipData.AddNewLineTipString(text, kPackTipWidth, 0, white, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::QueryTipData")
}

int KOrvanTutorialBackpackMainDlg::PackItemTip(KOrvanTipReferenceData& tip, CItemAreaMain& area, int32_t globalIndex,
                                               uint16_t tipKind, KFormattedTextData** data) {
    K_GUARD_BEGIN
    SPLAYERITEM item;
    if (area.GetItemByIdx_ITEM(globalIndex, item) != CItemAreaMain::kFound || item.GetItemID() == 0) return 1;
    // The item tip knows where it is shown: a backpack item of this window.
    if (CTipManager::Exists()) {
        CTipManager::Instance()->m_nTipDialogKind = tipKind;
        CTipManager::Instance()->m_bBackpackItem = 1;
    }
    // The item is fetched a second time as a pointer to the slot's record, because the tip
    // argument needs that besides the copy passed as the item itself.
    CCompItemData* record = nullptr;
    area.GetItemByIdx(globalIndex, record);
    SItemTipArgument arg;
    arg.nOwnerType = 0;
    arg.nAreaType = 0;
    arg.byAreaIndex = uint8_t(globalIndex);
    arg.pItem = record;
    if (tip.GenerateItemTipData(item, &arg, nullptr) != 0) return 1;
    AddPackItemDebugLine(tip, item.GetItemID(), globalIndex);
    *data = &tip;
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::PackItemTip")
}

void KOrvanTutorialBackpackMainDlg::AddPackItemDebugLine(KOrvanTipReferenceData& tip, uint32_t itemId,
                                                         int32_t globalIndex) {
    K_GUARD_BEGIN
    if (!IsDebugOutputOn()) return;
    KBasicString line;
    line.sprintf(u"(ID=%u, Backpack Idx=%d)", itemId, globalIndex);
    tip.AddNewLineTipString(line, kPackDebugGrey, 0, 0);
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::AddPackItemDebugLine")
}

// The tip describes the piece worn, not the hovered item. It is given only for equipment that the
// player's career may use and only if something is worn in the same position.
int KOrvanTutorialBackpackMainDlg::QueryCompareTip(int32_t globalIndex, KFormattedTextData** data) {
    K_GUARD_BEGIN
    KPlayerBase* player = TutorialForms::Player();
    CItemAreaMain* area = player ? player->GetItemAreaMain() : nullptr;
    m_CompareTipData.ClearTipData();
    if (!area || !data) return 1;
    SPLAYERITEM item;
    if (area->GetItemByIdx_ITEM(globalIndex, item) != CItemAreaMain::kFound || item.GetItemID() == 0) return 1;
    const SITEMATTR* attr = TutorialForms::ItemAttr(item.GetItemID());
    if (!attr || attr->wClassify > kPackLastEquipClass) return 1;
    const int32_t career = CareerOf(player->GetCharacterType());
    // A character type of 5 is career 2, so pbCareer[2] must be set. The size test comes before
    // the index, as the list may be shorter than the number of careers.
    if (career < 0 || size_t(career) >= attr->pbCareer.size() || !attr->pbCareer[size_t(career)]) return 1;
    const int32_t position = CItemManager::TransEquipClassify2Index(attr->wClassify);
    CCompItemData* worn = nullptr;
    if (player->GetDollEquip(position, worn) != kPackDollFound || !worn) return 1;
    SItemTipArgument arg;
    arg.nOwnerType = 1;
    arg.nAreaType = 1;
    arg.byAreaIndex = uint8_t(position);
    arg.pItem = worn;
    if (m_CompareTipData.GenerateItemTipData(worn->Head(), &arg, nullptr) != 0) return 1;
    if (IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(u"(Equipment Idx=%d)", position);
        m_CompareTipData.AddNewLineTipString(line, kPackDebugGrey, 0, 0);
    }
    *data = &m_CompareTipData;
    return 0;
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::QueryCompareTip")
}

// Draws from back to front: the cached face, the children, the drag target, the mark of a locked
// page, then the debug text. Moving a step changes what covers what.
void KOrvanTutorialBackpackMainDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    RenderCachedFace(abs, alpha);
    // Every child while the lesson's player has a backpack, whatever the
    // game's own backpack holds.
    CItemAreaMain* area = TutorialForms::Backpack();
    if (area) {
        RenderVisibleChildren(abs, mode, true);
    } else {
        // Without the lesson's backpack only the buttons: the close and sort
        // buttons while the drop button is there and shown.
        auto draw = [&](KWindowBase* child) {
            if (child && !child->IsHidden()) child->RenderWindow(abs, mode);
        };
        const bool dropShown = m_pDropBtn && !m_pDropBtn->IsHidden();
        if (dropShown) draw(m_pCloseBtn);
        for (KButtonBase* tab : m_pSwitchBtn) draw(tab);
        if (dropShown) draw(m_pSortBtn);
        draw(m_pDropBtn);
    }
    RenderDragTargetPage(abs);
    if (area && area->IsPackForbid(GetCurrentPage())) {
        // The board's own picture at its place in the window, hidden or not
        // (a plain window draws no picture of its own); then the locked mark
        // over the page, stretched to the window.
        KColor white{alpha, 255, 255, 255};
        if (m_pForbidBoard) m_pForbidBoard->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
        if (renderer) {
            // The scale is the window's size over the picture's: a window 320 wide gives 320 / 64
            // = 5.
            renderer->DrawTile(KBasicString(kForbidPicture), 0.0f, 0.0f, float(abs.x + kForbidPictureX),
                               float(abs.y + kForbidPictureY), kForbidPictureSide, kForbidPictureSide,
                               float(m_nWidth) / kForbidPictureSide, float(m_nHeight) / kForbidPictureSide, 0, &white,
                               1, uint32_t(-1), 1);
        }
    }
    if (renderer && IsDebugOutputOn()) {
        // The page's state, right-aligned to the window's right edge.
        KColor grey = kPackDebugGrey;
        const int32_t page = GetCurrentPage();
        const int32_t values[3] = {page, area ? area->IsLoadedPageData(page) : 0,
                                   area ? area->IsPackForbid(page) : 0};
        const char16_t* formats[3] = {u"[DEBUG]PageID=%d", u"[DEBUG]IsLoadedPageData=%d", u"[DEBUG]IsPackForbid=%d"};
        for (int32_t i = 0; i < 3; ++i) {
            KBasicString line;
            line.sprintf(formats[i], values[i]);
            const int32_t width = int32_t(renderer->CalcTextWidth(line.c_str(), 14, 0));
            // With the window's right edge at 500 and a text 120 wide, the line starts at 380. The
            // three lines lie 14 pixels apart, the same as the font size.
            renderer->DrawText(abs.x + m_nWidth - width, abs.y + 14 * i, line.c_str(), &grey, 0, 0, 14);
        }
    }
    DropDragTargetOutside();
    K_GUARD_END(u"KOrvanTutorialBackpackMainDlg::RenderWindow")
}
