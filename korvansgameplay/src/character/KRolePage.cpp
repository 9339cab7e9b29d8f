// KRolePage: the equipment page of the character window (docs/equipment.md).
#include "character/KRolePage.h"
#include "base/DollCameraHooks.h"
#include "base/TurnTryOnHooks.h"
#include "base/DollRender.h"
#include "base/CharacterItemHooks.h"
#include "base/CharacterSkillHooks.h"
#include "base/CharacterPawnHooks.h"
#include "base/ItemModelHooks.h"
#include "base/ItemRecords.h"
#include "base/SkillItemHooks.h"

#include <algorithm>
#include <cstring>

#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "particles/KEmitterActor.h"
#include "base/EquipWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Hud_Equip.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "character/CareerManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/PlayerAttrManager.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "ui/KSpellTileFun.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KEdit.h"
#include "ui/KItemLinkText.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "base/OrvansDialogKinds_Npc_Bulletin.h"
#include "base/OrvansDialogKinds_Npc_SimpleBulletin.h"
#include "ui/KWindowManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "base/PopupMenuData.h"

// Runs the page that shows the player's worn pieces, a rendered doll, header and stat texts and
// tips, and turns clicks, drags and menu picks into requests to the player. InitWindow hands out
// the laid-out children by their order, and the rest of the code relies on those roles. Slot
// numbers coming from the layout pass through TransRegionView2Real before the player is asked
// about an equipment position. UpdatePlayerDoll marks the doll for loading, TickWindow retries
// LoadingPlayerDoll until it goes through, and RenderWindow then draws the doll into a texture and
// tiles that onto the page. Showing the page refreshes all of it; hiding it also hides the two
// docked bars.
IMPLEMENT_KRUNTIME_CLASS(KRolePage, KPropertyPageBase, 0)

void KRolePage::class_PropertiesSetup() {}

namespace {

constexpr int32_t kRoleLogCategory = 13;
// Both values go into SDragData::m_wSourceKind. AskDragData stamps 2 on a piece leaving the page
// and OnDrop accepts only 1, so a worn piece let go over its own page is refused there and stays
// on.
constexpr uint16_t kDragSourceBackpack = 1;
constexpr uint16_t kDragSourceEquipment = 2;
constexpr uint32_t kEventLClick = 1;
constexpr uint32_t kEventRClick = 2;
constexpr uint32_t kEventDoubleClick = 3;
constexpr uint32_t kEventShiftClick = 51;
constexpr uint32_t kEventMenuEntry = 6;
constexpr uint16_t kPopupMenuKind = 3;
constexpr uint32_t kRoleItemMenu = 5;
// Sits in the high word of a command, with the event in the low word. A double click on a slot
// picture therefore arrives as (7 << 16) | 3 = 458755, with the shown slot as the parameter.
constexpr uint32_t kPictureCommand = 7;

// Silent unless debug output is on, so callers may use it freely on refusals that an ordinary
// player should not see.
void RoleDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Gives the cursor in whole pixels, or (-1, -1) when there is no input manager. Callers get no
// separate failure sign and simply hit-test that point.
KPoint RoleCursor() {
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    const auto& c = CInputManager::Instance()->m_ptCursor;
    return KPoint{int32_t(c.x), int32_t(c.y)};
}

// Without the string manager the text stays empty, so texts built from it lose their label but are
// still built.
KBasicString RoleString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The tips' texts and colours.
constexpr uint32_t kWornDebugString = 14171;    // a format: the item id, the position
constexpr uint32_t kTurnLeftTipString = 14043;  // 14044 the second turn button
constexpr uint32_t kTurnRightTipString = 14044;
constexpr uint32_t kTurnBarTipString = 19091;  // and 19092 below it
constexpr uint8_t kRingBarRegion = 11;
// QueryTipData receives indices 0-16 for equipment and hands the others to StatAndButtonTip.
// Lowering this start would make the stat tips collide with the equipment range.
constexpr int32_t kFirstStatTip = 17;  // 17-27 left values, 28-38 right values
constexpr int32_t kStatLines = 11;
constexpr uint32_t kStatTitleBase = 16795;  // + the additive type
constexpr uint32_t kStatLeftLead = 14445, kStatLeftTail = 14446;
constexpr uint32_t kStatRightLead = 14447, kStatRightTail = 14448;
constexpr uint32_t kStatLineText = 14449;  // + the stat line
const KColor kTipDebugGrey{255, 130, 130, 140};

// Shown slot -> equipment position.
constexpr uint8_t kShownToPosition[KRolePage::kSlots] = {3, 11, 9, 4, 7, 10, 0, 1, 2, 6, 8, 5, 12, 13};

}  // namespace

// Translates the layout's slot number into the position the player's equipment is kept under, for
// example shown slot 0 to position 3 and shown slot 6 to position 0. Numbers outside the table and
// outside 14-16 give kNoPosition and a debug line. Anything that talks to the player about
// equipment needs the translated number, so mixing the two would act on a different piece.
uint8_t KRolePage::TransRegionView2Real(int32_t shownSlot) {
    K_GUARD_BEGIN
    if (shownSlot >= 0 && shownSlot < kSlots) return kShownToPosition[shownSlot];
    if (shownSlot >= 14 && shownSlot <= 16) return uint8_t(shownSlot);
    RoleDebug(u"Debug: TransRegionView2Realdemand() byView");
    return kNoPosition;
    K_GUARD_END(u"KRolePage::TransRegionView2Real")
}

// Gives the vertical place of the six slots that the old ring layout moves, 39 pixels apart from
// 68 to 263. The -1 means the slot stays where the layout file put it; InitWindow tests for it
// before moving and keeps the slot's x.
int32_t KRolePage::OldRingLayoutY(int32_t shownSlot) {
    K_GUARD_BEGIN
    switch (shownSlot) {
        case 1: return 68;
        case 2: return 107;
        case 3: return 146;
        case 4: return 185;
        case 5: return 224;
        case 12: return 263;
        default: return -1;
    }
    K_GUARD_END(u"KRolePage::OldRingLayoutY")
}

// The values are kept in tenths, and the text drops the last digit while the colour compares the
// undivided numbers. A total of 1005 over a base of 1000 reads "100" in green although the base
// would read the same. Equal values are yellow and a total below the base is red.
SRoleStatText KRolePage::MakeStatText(int32_t total, int32_t base) {
    K_GUARD_BEGIN
    SRoleStatText out;
    out.strText.sprintf(u"%d", total / 10);
    if (total > base)
        out.color = KColor{255, 0, 255, 0};
    else if (total == base)
        out.color = KColor{255, 255, 255, 0};
    else
        out.color = KColor{255, 255, 0, 0};
    return out;
    K_GUARD_END(u"KRolePage::MakeStatText")
}

// Maps a stat record to the type number the player's value queries take. The first eight come from
// a table because their types are not in order; from record 8 on they run upward from 69, so
// record 10 is type 71. An index outside the records gives -1.
int32_t KRolePage::StatRecordType(int32_t record) {
    K_GUARD_BEGIN
    static constexpr int32_t kFirst[8] = {61, 62, 65, 66, 67, 68, 63, 64};
    if (record >= 0 && record < 8) return kFirst[record];
    if (record >= 8 && record < kStatRanges) return 69 + (record - 8);
    return -1;
    K_GUARD_END(u"KRolePage::StatRecordType")
}

// Asked afresh at each use and not stored, since the player may be absent or replaced between
// frames. Callers wrap the result in a KPlayerFace and test it before use.
KPlayerBase* KRolePage::Player() const {
    K_GUARD_BEGIN
    return KPlayerFace::MainPlayer().Get();
    K_GUARD_END(u"KRolePage::Player")
}

KDialogBase* KRolePage::CharacterWindow() const {
    K_GUARD_BEGIN
    return KOrvanCharStateDlg::Find();
    K_GUARD_END(u"KRolePage::CharacterWindow")
}

void KRolePage::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    // Cleared before InitWindow fills them, because the other methods test these entries for null
    // instead of asking whether the layout was read.
    m_apSlot.fill(nullptr);
    m_apStatRange.fill(nullptr);
    m_apOwnTip.fill(nullptr);
    K_GUARD_END(u"KRolePage::Init")
}

// Takes the running child index by reference and moves it on, so that InitWindow carries on with
// the child after the last range. When the layout has too few children the remaining ranges become
// null and the index stays put.
void KRolePage::InitTipRange(int32_t& next) {
    K_GUARD_BEGIN
    for (KWindowBase*& range : m_apStatRange) range = next < m_vecChild.Count() ? m_vecChild[next++] : nullptr;
    K_GUARD_END(u"KRolePage::InitTipRange")
}

// The order of the take() calls is a contract with the layout file: slot pictures, the two turn
// buttons, the stat ranges, the turn bar button, the ring bar button, one child passed over, then
// the page's own tip windows. Adding or dropping one call shifts every role after it. A missing
// child gives null, which the later code has to allow for.
void KRolePage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    int32_t next = 0;
    auto take = [this, &next]() -> KWindowBase* { return next < m_vecChild.Count() ? m_vecChild[next++] : nullptr; };
    for (int32_t i = 0; i < kSlots; ++i) {
        // The child is used up even when it is not an item picture. The slot is then null, but the
        // children after it still land in their proper roles.
        KWindowBase* child = take();
        m_apSlot[size_t(i)] =
            child && child->IsKindOf(KRUNTIME_CLASS(KItemPicture)) ? static_cast<KItemPicture*>(child) : nullptr;
    }
    if (!m_pMenuData) m_pMenuData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    CreatePlayerDoll();
    // The click that releases either turn button (inside it or not) stops
    // the turn.
    for (KWindowBase*& button : m_apTurnButton)
        if ((button = take())) {
            button->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDollTurnButtonUp(); };
            ClickOnEveryRelease(button);
        }
    InitTipRange(next);
    m_pTurnBarButton = take();
    // With the switch off the button is hidden, not skipped, so the child count stays in step with
    // the layout and the pointer stays usable.
    if (m_pTurnBarButton && !CSysFunctionManager::IsSwitchOn(FO_ENABLETURNEQUIPBAR)) m_pTurnBarButton->ShowWindow(eShow_Hide, 0);
    m_pRingBarButton = take();
    // The two bar buttons open and close their bars.
    if (m_pTurnBarButton)
        m_pTurnBarButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnShowTurnEquipBar(); };
    if (m_pRingBarButton)
        m_pRingBarButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnRingBar(); };
    // Steps over one child without keeping it. Without this call the own-tip windows below would
    // each be assigned the child before their own.
    take();
    for (KWindowBase*& tip : m_apOwnTip) tip = take();
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRINGUI)) {
        // The old ring layout has its own page picture.
        if (!m_pSpellTile) m_pSpellTile = new KSpellTileFun(this);
        m_pSpellTile->CutPicSetName(CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI) ? u"EXTEND.CREA01CN"
                                                                                           : u"UIUPDATE.CREA01CN");
        if (m_pRingBarButton) m_pRingBarButton->ShowWindow(eShow_Hide, 0);
        for (int32_t i = 0; i < kSlots; ++i) {
            const int32_t y = OldRingLayoutY(i);
            if (y >= 0 && m_apSlot[size_t(i)]) m_apSlot[size_t(i)]->MoveTo(m_apSlot[size_t(i)]->m_nX, y, 0);
        }
    }
    // Fills the header and stat texts at once, so the first drawing has something to show even if
    // the player's data has not come yet.
    UpdateRenderString();
    K_GUARD_END(u"KRolePage::InitWindow")
}

// Asks for a repaint only when the slots were gone through to the end; with no player, or a worn
// item that has no table row, the page is left as it was last drawn.
void KRolePage::UpdateActiveEquipment() {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    if (!player) return;
    if (ShowWornPieces(player, m_apSlot, IsHidden() != 0)) OnDirtyNotify();
    K_GUARD_END(u"KRolePage::UpdateActiveEquipment")
}

// Brings a row of slot pictures in line with what the player wears. It works on the slots passed
// in, not on the page's own members, and a span shorter than the full set is filled as far as it
// goes. False means there was no player or a worn item had no table row.
bool KRolePage::ShowWornPieces(KPlayerFace player, std::span<KItemPicture* const> slots, bool pageHidden) {
    K_GUARD_BEGIN
    if (!player) return false;
    for (int32_t shown = 0; shown < kSlots && shown < int32_t(slots.size()); ++shown) {
        const uint8_t position = TransRegionView2Real(shown);
        if (position >= 14) break;
        KItemPicture* picture = slots[size_t(shown)];
        if (!picture) continue;
        CCompItemData* worn = nullptr;
        // GetDollEquip answers 100 when the position holds a piece; the whole page compares with
        // that number, unlike the hooks here that answer 0 for success.
        if (player.GetDollEquip(position, worn) != 100) {
            // An empty slot is hidden and also stripped of its item id, source index and picture,
            // so nothing of the piece worn before remains. The hidden state matters elsewhere:
            // AskDragData refuses a hidden picture, and ShowTipInRange gives hidden pictures the
            // tip of an empty position.
            picture->ShowWindow(eShow_Hide, 0);
            picture->SetItemID(0);
            picture->m_wSourceIndex = 0;
            picture->SetItemPic(KBasicString(u"NONE"), 0);
            continue;
        }
        const uint32_t itemId = SSkillItemHooks::ItemIdOf(worn);
        const SITEMATTR* attr = SItemModelHooks::ItemRow(itemId);
        // Ends the whole pass, not just this slot. The pictures handled so far keep their new
        // state and the ones after it keep their old.
        if (!attr) return false;
        picture->SetItemPic(attr->strIconName, 1);
        picture->SetItemID(itemId);
        picture->m_wSourceIndex = SCharacterItemHooks::GetMergeID(worn);
        // While the page is hidden its pictures are not switched on one by one; OnShowWindow runs
        // this refresh again when the page appears.
        if (!pageHidden) picture->ShowWindow(eShow_Show, 0);
        picture->SetShowIconState(SSkillItemHooks::EquipPicShowType(worn));
    }
    return true;
    K_GUARD_END(u"KRolePage::ShowWornPieces")
}

// Rebuilds the texts that the drawing code only reads: the two header lines and one text with
// colour per stat record. Nothing reads the player's stats while drawing, so a changed value shows
// only after this has run.
void KRolePage::UpdateRenderString() {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    // Both the connection and the player are needed. Every later query is guarded by this one
    // flag, so the player is not touched when he is absent.
    const bool online = g_bConnectToServer != 0 && player;
    const int32_t level = online ? player.GetLev() : 0;
    const int32_t jobLevel = online ? player.GetJobLev() : 0;
    const int32_t race = online ? player.GetRace() : 0;
    // Offline the career falls back to 1 while level, job level and race fall back to 0.
    const int32_t career = online ? player.GetCareer() : 1;
    MakeHeaderLines(level, jobLevel, race, career, m_astrHeader);
    // Offline the sets read as empty (every value 0).
    for (SRoleStatText& record : m_aStat) record = SRoleStatText{KBasicString(u""), KColor{255, 255, 255, 255}};
    for (int32_t r = 0; r < kStatRanges; ++r) {
        const int32_t type = StatRecordType(r);
        // Offline total and base are both 0, which MakeStatText turns into a yellow "0".
        m_aStat[size_t(r)] = MakeStatText(online ? player.GetTotalConstValue(type) : 0,
                                          online ? player.GetBaseConstValue(type) : 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KRolePage::UpdateRenderString")
}

// Builds both lines alike: label, space, number, space, name. The first takes level and race, the
// second job level and career. Without the manager that supplies a name the line ends after the
// number.
void KRolePage::MakeHeaderLines(int32_t level, int32_t jobLevel, int32_t race, int32_t career, KBasicString out[2]) {
    K_GUARD_BEGIN
    KBasicString number;
    number.sprintf(u"%d", level);
    out[0] = RoleString(14253) + KBasicString(u" ") + number + KBasicString(u" ");
    if (CPlayerAttrManager::Exists()) out[0] += CPlayerAttrManager::Instance()->GetStrRace(race);
    number.sprintf(u"%d", jobLevel);
    out[1] = RoleString(14273) + KBasicString(u" ") + number + KBasicString(u" ");
    if (CCareerManager::Exists()) out[1] += CCareerManager::Instance()->GetCareerName(uint32_t(career));
    K_GUARD_END(u"KRolePage::MakeHeaderLines")
}

void KRolePage::OnUsingEquip4Show(int32_t shownSlot) {
    K_GUARD_BEGIN
    // A slot past the doll is refused here, not trusted further.
    if (shownSlot < 0 || shownSlot > 16) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kRoleLogCategory,
                                            u"KRolePage::OnUsingEquip4Show() shown slot %d ignored\n", shownSlot);
        return;
    }
    // Only the number changes meaning here: from this call on it is an equipment position, and
    // OnUsingEquip4Real must not translate it a second time.
    OnUsingEquip4Real(TransRegionView2Real(shownSlot));
    K_GUARD_END(u"KRolePage::OnUsingEquip4Show")
}

// Asks the player to take off the piece at an equipment position. The piece is looked up first, so
// an empty position sends no request and leaves only a debug line. The slot pictures are not
// touched here; they change when UpdateActiveEquipment next runs.
void KRolePage::OnUsingEquip4Real(int32_t position) {
    K_GUARD_BEGIN
    if (position < 0 || position > 16) return;
    const KPlayerFace player(Player());
    CCompItemData* worn = nullptr;
    if (player && player.GetDollEquip(position, worn) == 100) {
        player.SetUnuseEquipPackage(position);
        return;
    }
    RoleDebug(u"DEBUG.KRolePage::OnUsingEquip4Real()");
    K_GUARD_END(u"KRolePage::OnUsingEquip4Real")
}

// Splits the command into its event (low word) and its sender (high word). Slot pictures, menu
// entries and one direct command are handled here and answer 1; everything else goes to the base
// page. For example 458754 is (7 << 16) | 2, a right click on a picture whose shown slot is in the
// parameter.
int KRolePage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (sub == kPictureCommand) {
        const int32_t slot = int32_t(param);
        switch (event) {
            case kEventDoubleClick:
                // The piece comes off only while none of the bits 0x70 of the input state is set.
                // With one of them set the double click is still answered as handled, so the base
                // page does not see it.
                if (!CInputManager::Exists() || (CInputManager::Instance()->m_byInputState & 0x70) == 0)
                    OnUsingEquip4Show(slot);
                return 1;
            case kEventShiftClick: InsertHyperLink(slot); return 1;
            case kEventRClick: {
                // Shown slots 14-16 are the positions themselves; past 16
                // (a layout's picture index) nothing.
                if (slot < 0 || slot > 16) return 1;
                // Kept because the chosen entry arrives later as a command of its own, which
                // carries the entry but not the slot. It holds the shown slot, while the menu
                // content below is built for the translated position.
                m_nMenuSlot = slot;
                UpdateMenuData(TransRegionView2Real(slot));
                KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
                if (!windows || !m_pMenuData) return 1;
                if (auto* menu = windows->FindDialog<KPopupMenu>(kPopupMenuKind)) {
                    menu->SetDockingAlign(1, 1);
                    menu->SetHideAfterClick(1);
                    menu->SetHideOnLeave(1);
                }
                // A separate starting value for the menu's place, so that ShowPopupMenu gets a
                // defined point even without an input manager.
                KPoint cursor{-1, -1};
                if (CInputManager::Exists())
                    cursor = KPoint{int32_t(CInputManager::Instance()->m_ptCursor.x),
                                    int32_t(CInputManager::Instance()->m_ptCursor.y)};
                windows->ShowPopupMenu(0, this, &cursor, m_pMenuData, 0.66f);
                return 1;
            }
            case kEventLClick:
                // A left click does nothing visible in normal play: OnSelectManualRepairItem
                // returns at once unless the manual repair selection is on.
                if (slot >= 0 && slot <= 16) OnSelectManualRepairItem(TransRegionView2Real(slot));
                return 1;
            // Leaves the switch for the base page's handler at the end. The branches below are not
            // tried, so a picture's event 6 is not taken for a menu entry.
            default: break;
        }
    } else if (event == kEventMenuEntry) {
        // A chosen menu entry (a pointer in the second word) acts on the
        // slot last right-clicked.
        auto* entry = reinterpret_cast<SMenuItem*>(param);
        // -1 stands for no slot right-clicked yet. Without a slot, an entry or the window manager
        // the command is used up with no effect.
        if (m_nMenuSlot == -1 || !entry || !KOrvansWindowManager::Exists()) return 1;
        entry->m_nItemParam = m_nMenuSlot;
        SPopupMenuChoice choice;
        choice.m_nMenuClass = 1;
        choice.m_dwSource = kRoleItemMenu;
        choice.m_pMenuItem = entry;
        choice.m_pMenuData = m_pMenuData;
        KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        return 1;
    } else if (sub == 8 && event == kEventLClick) {
        // The parameter of this command is already an equipment position, so it goes past
        // TransRegionView2Real.
        OnUsingEquip4Real(int32_t(param));
        return 1;
    }
    return KPropertyPageBase::OnCommand(command, param);
    K_GUARD_END(u"KRolePage::OnCommand")
}

// Fills the drag record for a slot picture and answers 1 if a drag may start. Shown slot 11, which
// is position 5, cannot be dragged, nor can a slot whose picture is hidden. The worn piece is read
// again from the player, because the picture may lag behind him.
int KRolePage::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data || element < 0 || element >= kSlots || element == 11) return 0;
    KItemPicture* picture = m_apSlot[size_t(element)];
    const KPlayerFace player(Player());
    if (!picture || picture->IsHidden() || !player) return 0;
    const uint8_t position = TransRegionView2Real(element);
    CCompItemData* worn = nullptr;
    if (player.GetDollEquip(position, worn) != 100 || !worn) {
        RoleDebug(EmptyDragNote());
        return 0;
    }
    const uint32_t itemId = SSkillItemHooks::ItemIdOf(worn);
    const SITEMATTR* attr = SItemModelHooks::ItemRow(itemId);
    if (!attr) return 0;
    data->m_wSourceKind = kDragSourceEquipment;
    data->m_strPicName = attr->strIconName;
    data->m_dwItemId = itemId;
    // The translated position travels with the drag, not the shown slot: dragging shown slot 0
    // stores 3. OnDropped hands it to the player as it is.
    data->m_wSlotIndex = position;
    data->m_pSourceWindow = this;
    return 1;
    K_GUARD_END(u"KRolePage::AskDragData")
}

// Puts on a piece dragged from the backpack. The data is checked step by step (source, index
// range, item held, table row) before the player is asked for anything. With the pointer over a
// slot the position may be passed on; elsewhere on the page no position is named.
int KRolePage::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data || data->m_wSourceKind != kDragSourceBackpack || (data->m_wDragType & 0xFF) != 0) return 0;
    const KPlayerFace player(Player());
    if (!player) return 0;
    // Only the low byte is the backpack index, so it lies between 0 and 255 and needs no test for
    // negative values; the size check below sets the real upper bound.
    const int32_t index = data->m_wSlotIndex & 0xFF;
    CItemAreaMain* area = player.GetItemAreaMain();
    // A slot past the backpack is refused with a line; it is outside input.
    if (!area || index >= SSkillItemHooks::AreaTotalSize(area)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kRoleLogCategory,
                                            u"KRolePage::OnDrop() backpack index %d past the backpack: refused\n", index);
        return 0;
    }
    CCompItemData* held = nullptr;
    // This lookup answers 0 for success, so the test is the reverse of the one used with
    // GetDollEquip.
    if (SSkillItemHooks::AreaItemByIdx(area, index, held) != 0) return 0;
    const uint32_t heldId = SSkillItemHooks::ItemIdOf(held);
    if (heldId == 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kRoleLogCategory,
                                            u"KRolePage::OnDrop !!! Cannot use NON-Exist Item/Equip!!! byBpIndex=%d\n",
                                            index);
        return 0;
    }
    const SITEMATTR* attr = SItemModelHooks::ItemRow(heldId);
    if (!attr) return 0;
    // Item classes above 116 are answered with 1 but no equip request is made for them.
    if (attr->wClassify > 116) return 1;
    const KPoint cursor = RoleCursor();
    // Finds the slot under the cursor; the first hit wins. A missing slot picture ends the whole
    // drop, even when the cursor is over a later slot.
    int32_t target = -1;
    for (int32_t i = 0; i < kSlots; ++i) {
        KItemPicture* picture = m_apSlot[size_t(i)];
        if (!picture) {
            RoleDebug(u"KRolePage::OnDrop() icon null");
            return 1;
        }
        if (picture->MouseCursorInWindow(cursor.x, cursor.y)) {
            target = i;
            break;
        }
    }
    if (target < 0) {
        // Let go on the page but beside the slots: the request names the backpack index alone and
        // leaves the position open.
        player.SetUseEquipPackage(index, KPlayerFace::kNoEquipPos);
        return 1;
    }
    const uint8_t position = TransRegionView2Real(target);
    // The slot aimed at counts only for item classes 0 and 6 at positions 6 and 8, which are shown
    // slots 9 and 10. A class 6 item dropped on shown slot 9 is requested for position 6; an item
    // of class 10 dropped there is requested with no position, just as if it had missed the slots.
    const bool hand = (attr->wClassify == 0 || attr->wClassify == 6) && (position == 6 || position == 8);
    player.SetUseEquipPackage(index, hand ? position : KPlayerFace::kNoEquipPos);
    // The slot's tip is asked for again at its picture (the page answers
    // it), so it shows the piece put on once the answer comes.
    if (CTipManager::Exists()) {
        const KItemPicture* picture = m_apSlot[size_t(target)];
        const KPoint where = picture->GetWindowPos();
        CTipManager::Instance()->SetReshowTip(where.x, where.y, this, target, picture->m_nWidth, picture->m_nHeight);
    }
    return 1;
    K_GUARD_END(u"KRolePage::OnDrop")
}

// Called for a drag that began on this page once it is over. The piece is taken off only when it
// was let go outside the page and the result is 0.
void KRolePage::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    // A drag that lost the mouse (the page hidden, another window took it)
    // was never let go: the piece stays on.
    if (!data || cancelled) return;
    const KPoint at = GetWindowPos();
    // The right and bottom edges lie outside: a page at x 100 with width 300 covers 100 to 399.
    const bool inside = point.x >= at.x && point.y >= at.y && point.x < at.x + m_nWidth && point.y < at.y + m_nHeight;
    if (inside || result) return;
    const KPlayerFace player(Player());
    CCompItemData* worn = nullptr;
    // Looked up again because the equipment may have changed during the drag. If the position has
    // become empty, no request is made.
    if (player && player.GetDollEquip(data->m_wSlotIndex, worn) == 100) player.SetUnuseEquipPackage(data->m_wSlotIndex);
    K_GUARD_END(u"KRolePage::OnDropped")
}

// Writes a chat link for a worn piece into the input that has the focus. Each condition is checked
// before anything is written, so a refusal leaves the input as it was. The result is 1 only after
// a plain edit took the link; the shift click in OnCommand does not read it.
int KRolePage::InsertHyperLink(int32_t shownSlot) {
    K_GUARD_BEGIN
    if (shownSlot < 0 || shownSlot > 16) return 0;
    const KPlayerFace player(Player());
    if (!player || !KWindowManager::Exists()) return 0;
    // Only the chat window's and the two bulletin windows' inputs take links.
    KWindowBase* focus = KWindowManager::Instance()->GetFocus();
    // A focused window without a parent cannot be the input field of one of the accepted dialogs,
    // so it is turned away before its root dialog is looked for.
    if (!focus || !focus->m_pParent) return 0;
    auto* root = dynamic_cast<KDialogBase*>(focus->GetRootParentDialog());
    const uint16_t rootKind = root ? root->GetDialogKind() : 0;
    if (rootKind != eDialog_ChannelSetDlg && rootKind != eDialog_BulletinDlg && rootKind != eDialog_SimpleBulletinDlg)
        return 0;
    const int32_t windowKind = focus->GetWindowKind();
    // The window kind is compared before the cast, so at most one of the two pointers is set and
    // the code below can choose the input by testing them.
    auto* rich = windowKind == eWindowKind_RichEditorInput ? dynamic_cast<KOrvanRichEditorInput*>(focus) : nullptr;
    auto* edit = windowKind == eWindowKind_Edit ? dynamic_cast<KEdit*>(focus) : nullptr;
    if (!rich && !edit) return 0;
    // A plain edit holds one link.
    if (edit && edit->GetWindowText().View().find(u"\\T") != std::u16string_view::npos) {
        RoleDebug(u"Debug: KRolePage::InsertHyperLink() Link>1");
        return 0;
    }
    CCompItemData* worn = nullptr;
    if (player.GetDollEquip(TransRegionView2Real(shownSlot), worn) != 100 || !worn) {
        RoleDebug(u"Debug: KRolePage::InsertHyperLink() ItemNotFound");
        return 0;
    }
    // Zeroed and two bytes longer than the size given to the packing call, so the bytes it does
    // not fill read as 0.
    uint8_t packed[SCharacterItemHooks::kChatLinkSize + 2] = {};
    uint32_t forgeKey = 0, lowerLevelKey = 0;
    SCharacterItemHooks::LinkRecordKeys(worn, forgeKey, lowerLevelKey);
    KBasicString link;
    // Packing fails with a negative result, building with anything but kLinkDone. Thanks to the
    // short circuit the link is built only from a record that was packed.
    if (SCharacterItemHooks::PackInChat_New(worn, packed, SCharacterItemHooks::kChatLinkSize) < 0 ||
        KItemLinkText::BuildLinkText(packed, size_t(KItemLinkText::kPackedBytes), forgeKey, lowerLevelKey, link) !=
            KItemLinkText::kLinkDone) {
        RoleDebug(u"Debug: KRolePage::InsertHyperLink() Pack");
        return 0;
    }
    if (rich) {
        rich->InsertHyperLink(link);
        return 0;
    }
    edit->InsertWindowText(link);
    return 1;
    K_GUARD_END(u"KRolePage::InsertHyperLink")
}

// Latches a turning direction: 1 for the first button, 2 for the second, and the first wins when
// both are held. Once set it is not changed here, so holding the other button as well does not
// reverse the doll.
void KRolePage::PickDollTurning(uint8_t& turning, bool firstHeld, bool secondHeld) {
    K_GUARD_BEGIN
    if (turning != 0) return;
    if (firstHeld)
        turning = 1;
    else if (secondHeld)
        turning = 2;
    K_GUARD_END(u"KRolePage::PickDollTurning")
}

// Turns the doll one step per call for as long as the latched direction stands, even if the cursor
// has slid off the button. The release handler set in InitWindow is what ends the turn.
void KRolePage::TickDollTurning(bool firstHeld, bool secondHeld) {
    K_GUARD_BEGIN
    PickDollTurning(m_byTurning, firstHeld, secondHeld);
    if (m_byTurning == 1)
        IncreaseDollYaw();
    else if (m_byTurning == 2)
        DecreaseDollYaw();
    K_GUARD_END(u"KRolePage::TickDollTurning")
}

// Does the same turn on a direction and yaw owned by the caller, without touching the page's own
// doll.
void KRolePage::TurnDoll(uint8_t& turning, int32_t& yaw, bool firstHeld, bool secondHeld) {
    K_GUARD_BEGIN
    PickDollTurning(turning, firstHeld, secondHeld);
    // A full turn is 0x10000 units, so the mask keeps the yaw between 0 and 0xFFFF in both
    // directions. Turning down from 0 by kTurnStep gives 0x10000 - kTurnStep and not a negative
    // angle.
    if (turning == 1) yaw = (yaw + kTurnStep) & 0xFFFF;
    if (turning == 2) yaw = (yaw - kTurnStep) & 0xFFFF;
    K_GUARD_END(u"KRolePage::TurnDoll")
}

// Makes the render texture, the doll and the mount doll, each only when it is missing. Neither
// doll is placed in a level, so this page has to tick, light and draw them itself and to end them
// in Destroy.
void KRolePage::CreatePlayerDoll() {
    K_GUARD_BEGIN
    if (!m_pRenderTexture) {
        m_pRenderTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        if (m_pRenderTexture) {
            m_pRenderTexture->Initial(kDollTextureWidth, kDollTextureHeight);
            // The page holds its own reference on the texture. Destroy gives it back before it
            // decides whether the texture may go.
            m_pRenderTexture->AddRef();
        }
    }
    if (!m_pDoll) {
        m_pDoll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        if (m_pDoll) {
            m_pDoll->m_Rot = KRotation{0, 0, 0x4000};  // a quarter turn about the vertical
            m_pDoll->SetupProperties();
            m_pDoll->InitProperties();
        }
    }
    if (!m_pMountDoll) {
        m_pMountDoll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        if (m_pMountDoll) {
            m_pMountDoll->SetupProperties();
            m_pMountDoll->InitProperties();
            // The mount starts hidden, and DrawDollEffects leaves out a hidden mount even while
            // the player rides.
            m_pMountDoll->m_bHide = 1;
        }
    }
    AddDollSunLight(m_vecpDollLight);
    K_GUARD_END(u"KRolePage::CreatePlayerDoll")
}

// Uses the mouse movement to keep the turn bar beside its button and the button's picture current,
// then works out the tip under the cursor before the base page sees the event.
int KRolePage::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    RefreshTurnEquipBarPos();
    UpdateTurnEquipBarBtn();
    // Bundles views of the page's windows so that ShowTipInRange needs no members of its own. It
    // is built anew for each move and is used only during the call.
    const STipRange range{m_apSlot, m_apStatRange, m_apOwnTip, m_apTurnButton, m_pTurnBarButton};
    ShowTipInRange(this, KPoint{origin.x + m_nX, origin.y + m_nY}, cursor, range, m_byTipSlot);
    return KPropertyPageBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KRolePage::OnMouseMove")
}

// Decides whether the page itself has to ask for a tip. The own-tip windows, the stat ranges and
// the buttons are tested first and end the search without touching tipSlot. Then the slots are
// tried in order, and only when none is hit is the page's tip hidden.
void KRolePage::ShowTipInRange(KWindowBase* page, const KPoint& at, const KPoint& cursor, const STipRange& range,
                               uint8_t& tipSlot) {
    K_GUARD_BEGIN
    for (KWindowBase* own : range.ownTips)
        if (own && own->MouseCursorInWindow(at.x, at.y, cursor.x, cursor.y)) return;
    // Compares in page coordinates and counts both edges as inside: a window at x 10 with width 32
    // answers to 10 through 42.
    auto inside = [&](const KWindowBase* window) {
        if (!window) return false;
        const int32_t x = cursor.x - at.x - window->m_nX, y = cursor.y - at.y - window->m_nY;
        return x >= 0 && y >= 0 && x <= window->m_nWidth && y <= window->m_nHeight;
    };
    for (KWindowBase* stat : range.statRanges)
        if (inside(stat)) return;
    if (inside(range.turnButtons[0]) || inside(range.turnButtons[1]) || inside(range.turnBarButton)) return;
    // The last slot is remembered and then cleared, so a cursor that leaves all slots and returns
    // to the same one gets its tip again.
    const uint8_t remembered = tipSlot;
    tipSlot = kNoPosition;
    CTipManager* tips = CTipManager::Exists() ? CTipManager::Instance() : nullptr;
    for (size_t slot = 0; slot < range.slots.size(); ++slot) {
        KItemPicture* picture = range.slots[slot];
        if (!inside(picture)) continue;
        tipSlot = uint8_t(slot);
        // A visible picture is left alone here. A hidden one, meaning an empty slot, has its tip
        // requested by the page, once on entry and not for every movement inside it.
        if (!picture->IsHidden() || tipSlot == remembered) return;
        const KPoint where{at.x + picture->m_nX, at.y + picture->m_nY};
        // ShowTip answers 0 for success. The slot number goes along as the index and comes back in
        // QueryTipData.
        if (!tips || tips->ShowTip(where, page, int32_t(slot), 32, 32) != 0) {
            if (IsDebugOutputOn() && CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowGameMessage(u"Debug: KRolePage ShowTip");
        }
        return;
    }
    if (tips) tips->HideTip(page);
    K_GUARD_END(u"KRolePage::ShowTipInRange")
}

// Fills the page's menu for one equipment position. It has to run before ShowPopupMenu, since the
// same m_pMenuData is reused for every slot and would otherwise still hold the entries of the
// previous one.
void KRolePage::UpdateMenuData(int32_t position) {
    K_GUARD_BEGIN
    if (!m_pMenuData || !KOrvansWindowManager::Exists()) return;
    SPopupMenuData request;
    request.m_nMenuClass = 1;
    request.m_dwItemMenuType = kRoleItemMenu;
    request.m_pMenuData = m_pMenuData;
    request.m_pOwner = this;
    request.m_nItemSlot = uint8_t(position);
    KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
    K_GUARD_END(u"KRolePage::UpdateMenuData")
}

// Answers a tip query with 0 and the filled text, or with 1 for no tip. Indices outside 0-16 go to
// the stats and buttons. For the rest a worn piece gets its full item tip and an empty position
// gets its name.
int KRolePage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                            int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // One text object serves all queries, so it is emptied first. The pointer handed out refers to
    // this member, and its content lasts only until the next query.
    m_TipData.Clear();
    CTipManager* tips = CTipManager::Exists() ? CTipManager::Instance() : nullptr;
    if (tips && hovered) {
        if (auto* root = dynamic_cast<KDialogBase*>(hovered->GetRootParentDialog()))
            tips->m_nTipDialogKind = root->GetDialogKind();
    }
    if (tips && tips->IsQueryingTip2()) return 1;
    if (index < 0 || index > 16) {
        const SButtonTips buttons{m_apTurnButton, m_pTurnBarButton, m_pRingBarButton};
        if (StatAndButtonTip(m_TipData, hovered, index, m_aStat, buttons, startMode, direction) != 0) return 1;
        if (data) *data = &m_TipData;
        return 0;
    }
    // Shown slot 13 has a tip only while debug output is on.
    if (index == 13 && !IsDebugOutputOn()) return 1;
    const KPlayerFace player(Player());
    if (!player) return 1;
    const uint8_t position = TransRegionView2Real(index);
    if (position > 16) return 1;
    CCompItemData* worn = nullptr;
    // A piece counts as worn only with a record and an item id other than 0; otherwise the tip
    // names the position as an empty one.
    const bool wears = player.GetDollEquip(position, worn) == 100 && worn && SSkillItemHooks::ItemIdOf(worn) != 0;
    if (wears) {
        SItemTipArgument arg;
        arg.nOwnerType = 0;
        arg.nAreaType = 1;
        arg.byAreaIndex = position;
        arg.unTargetItemID = SSkillItemHooks::ItemIdOf(worn);
        arg.unOwnerID = uint32_t(player.GetObjectId());
        arg.pItem = worn;
        arg.nDataSource = 0;
        // Anything but 0 from the item tip means no tip at all; the position's name is not used in
        // its place.
        if (SSkillItemHooks::RecordItemTip(worn, m_TipData, arg) != 0) return 1;
    } else {
        if (!SSkillItemHooks::ItemManagerExists()) return 1;
        m_TipData.AddNewLineTipString(SCharacterItemHooks::GetRegionName(position), KColor{255, 255, 255, 255}, 0, 0);
        if (startMode) *startMode = 2;
        const KItemPicture* picture = GetSlotPicture(index);
        // Picks the side by where the slot lies on the page: on a page 300 wide a picture at x 200
        // gives 5 and one at x 100 gives 2. A slot without a picture also gives 2.
        if (direction) *direction = picture && picture->m_nX > m_nWidth / 2 ? 5 : 2;
    }
    // Added after either kind of text, so it is the last line; for an empty position it shows item
    // id 0.
    AddWornDebugLine(m_TipData, wears ? SSkillItemHooks::ItemIdOf(worn) : 0, position);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KRolePage::QueryTipData")
}

void KRolePage::AddWornDebugLine(KOrvanTipReferenceData& tip, uint32_t itemId, int32_t position) {
    K_GUARD_BEGIN
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KBasicString format, line;
    CStringInfoManager::Instance()->GetStringInfoData(kWornDebugString, format);
    // The format comes from the string table and receives two integers, the item id first and the
    // position second. A changed text must keep both placeholders in that order.
    line.sprintf(format.c_str(), int32_t(itemId), position);
    tip.AddNewLineTipString(line, kTipDebugGrey, 0, 0);
    K_GUARD_END(u"KRolePage::AddWornDebugLine")
}

// Writes the tip for the windows that are not equipment slots. Index -1 means a button, told apart
// by comparing the hovered pointer, and 17 upward means a stat range. A result of 1 means there is
// no tip and nothing was added.
int KRolePage::StatAndButtonTip(KOrvanTipReferenceData& tip, KWindowBase* hovered, int32_t index,
                                std::span<const SRoleStatText> stats, const SButtonTips& buttons, int32_t* startMode,
                                int32_t* direction) {
    K_GUARD_BEGIN
    const KColor white{255, 255, 255, 255};
    if (index == -1) {
        if (!hovered) return 1;
        if (hovered == buttons.turnButtons[0] || hovered == buttons.turnButtons[1]) {
            tip.AddNewLineTipString(hovered == buttons.turnButtons[0] ? kTurnLeftTipString : kTurnRightTipString, white,
                                    0, 0);
            return 0;
        }
        if (hovered == buttons.turnBarButton) {
            tip.AddNewLineTipString(kTurnBarTipString, white, 0, 0);
            tip.AddNewLineTipString(kTurnBarTipString + 1, KColor{255, 0, 255, 0}, 0, 0);
            if (startMode) *startMode = 2;
            if (direction) *direction = 5;
            return 0;
        }
        if (hovered == buttons.ringBarButton && SSkillItemHooks::ItemManagerExists()) {
            tip.AddNewLineTipString(SCharacterItemHooks::GetRegionName(kRingBarRegion), white, 0, 0);
            return 0;
        }
        return 1;
    }
    const bool left = index >= kFirstStatTip && index < kFirstStatTip + kStatLines;
    const bool right = index >= kFirstStatTip + kStatLines && index < kFirstStatTip + 2 * kStatLines;
    if (!left && !right) return 1;
    // Folds the two columns onto the same rows and then onto the alternating records. Index 30
    // lies in the right column: row 30 - 17 - 11 = 2, record 2 * 2 + 1 = 5, type 68, title string
    // 16795 + 68 = 16863.
    const int32_t line = index - kFirstStatTip - (right ? kStatLines : 0);
    const int32_t record = 2 * line + (right ? 1 : 0);
    // Stats passed in may be fewer than the tip indices allow for; such an index is refused before
    // the record is read.
    if (size_t(record) >= stats.size()) return 1;
    const SRoleStatText& stat = stats[size_t(record)];
    tip.AddNewLineTipString(uint32_t(kStatTitleBase + StatRecordType(record)), 100, 0, KColor{255, 150, 150, 255}, 0,
                            0);
    tip.AddTipString(KBasicString(u"  ") + stat.strText, 40, 0, stat.color, 0, 0);
    // The explanation is put together from three strings: a lead and a tail shared by the whole
    // column and the row's own text between them. Row 2 takes text 14451 in either column.
    tip.AddNewLineTipString(right ? kStatRightLead : kStatLeftLead, 290, 290, white, 1, 0);
    tip.AddTipString(uint32_t(kStatLineText + line), 290, 290, white, 1, 0);
    tip.AddTipString(right ? kStatRightTail : kStatLeftTail, 290, 290, white, 1, 0);
    return 0;
    K_GUARD_END(u"KRolePage::StatAndButtonTip")
}

// Builds the repair question from text pieces and numbers in one fixed order, with the target used
// twice. The pieces 19021 to 19026 are cut to fit around these values, so the order of the appends
// and the texts have to change together. A missing string manager leaves the name and the bare
// numbers.
KBasicString KRolePage::ManualRepairText(const KBasicString& name, int32_t current, int32_t ceiling, int32_t target) {
    K_GUARD_BEGIN
    auto text = [](uint32_t id) {
        KBasicString out;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
        return out;
    };
    auto number = [](int32_t value) {
        KBasicString out;
        out.sprintf(u"%d", value);
        return out;
    };
    KBasicString box = text(19027);
    box += KBasicString(u"\n");
    box += text(19021);
    box += name;
    box += text(19022);
    box += number(current);
    box += text(19023);
    box += number(ceiling);
    box += text(19024);
    box += number(target);
    box += text(19025);
    box += number(target);
    box += KBasicString(u"\n\n");
    box += text(19026);
    return box;
    K_GUARD_END(u"KRolePage::ManualRepairText")
}

// Opens the repair question for the worn piece picked with the left button, and answers 1 only if
// the box was asked for. It works only in the manual repair selection mode. The target durability
// depends on the tool and on the piece, so both have to be found in the tables before anything is
// shown.
int KRolePage::OnSelectManualRepairItem(int32_t position) {
    K_GUARD_BEGIN
    constexpr uint16_t kMessageBoxKind = 2, kManualRepairBox = 49;
    constexpr int32_t kRepairToOwnMaximum = 50, kRepairToTableMaximum = 58;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    const KPlayerFace player(Player());
    if (!windows || !player || position < 0 || position > 16 || !windows->GetDialog(kMessageBoxKind)) return 0;
    if (!KOrvansWindowManager::Exists() || !KOrvansWindowManager::Instance()->m_bManualRepairSelectMode) return 0;
    CCompItemData* worn = nullptr;
    if (player.GetDollEquip(position, worn) != 100 || !worn) return 0;
    // The pick: the position, the worn record's fourth byte and its id.
    const uint32_t itemId = SSkillItemHooks::ItemIdOf(worn);
    uint32_t useItemId = 0;
    // Also returns the id of the tool in useItemId, which the table lookups below need; without an
    // accepted pick there is nothing to look up.
    if (!SCharacterItemHooks::SetConfirmTargetSlot(uint8_t(position), SCharacterItemHooks::GetCount(worn), itemId,
                                                   useItemId))
        return 0;
    // The worn item's rows, then the tool's (each looked up only when the
    // one before it was found).
    const SITEMATTR* attr = SSkillItemHooks::ItemRow(itemId);
    const SEQUIPMENTATTR* equip = attr ? SCharacterItemHooks::EquipmentRow(itemId) : nullptr;
    const SITEMATTR* tool = equip ? SSkillItemHooks::ItemRow(useItemId) : nullptr;
    if (!tool) return 0;
    // The durability is the 10-bit endurance; the item's own maximum, or
    // the equipment table's when that is 0.
    const uint16_t ownMaximum = SCharacterItemHooks::GetMaxEndurance(worn);
    // With an own maximum of 300 the ceiling is 300; with an own maximum of 0 and a table value of
    // 500 it is 500.
    const int32_t ceiling = ownMaximum != 0 ? int32_t(ownMaximum) : equip->nMaxDamage;
    int32_t target = 0;
    // The tool's function picks the target. For an own maximum of 300 and a table value of 500,
    // function 50 repairs to 300 and function 58 to 500. A tool with another function opens no
    // box.
    if (tool->byFunction == kRepairToOwnMaximum) target = ceiling;
    else if (tool->byFunction == kRepairToTableMaximum) target = equip->nMaxDamage;
    else return 0;
    const int32_t current = SCharacterItemHooks::GetEndurance(worn);
    // Equipment that does not wear (its table row's first no-wear flag:
    // 201, as the durability tip reads it) has nothing to repair.
    if (current == target || SCharacterItemHooks::IsNoConsumeEquip(itemId) == 201 || player.IsMessageBoxEngaged())
        return 0;
    // Set only after all refusals above, so a pick that was turned down leaves no pending mark on
    // the player.
    player.SetMessageBoxPending(1);
    const KBasicString text = ManualRepairText(attr->strItemName, current, ceiling, target);
    // The box's answer goes to the player's callback, which reads its owner
    // as the player.
    windows->MessageBox(&text, 24, player.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, kManualRepairBox, 0,
                        nullptr, 0, 0.0f, 0, 1, 1);
    return 1;
    K_GUARD_END(u"KRolePage::OnSelectManualRepairItem")
}

// Ends what the page created and clears each pointer afterwards, so that methods called later find
// null and return. The IsDestroyed tests keep an object that was already ended elsewhere from
// being ended twice.
void KRolePage::Destroy() {
    K_GUARD_BEGIN
    if (m_pMenuData && !m_pMenuData->IsDestroyed()) m_pMenuData->Destroy();
    m_pMenuData = nullptr;
    if (m_pDoll && !m_pDoll->IsDestroyed()) m_pDoll->Destroy();
    m_pDoll = nullptr;
    for (KEmitterActor*& glow : m_apDollGlow) glow = nullptr;  // the doll's own, gone with it
    if (m_pMountDoll && !m_pMountDoll->IsDestroyed()) m_pMountDoll->Destroy();
    m_pMountDoll = nullptr;
    DestroyDollLights(m_vecpDollLight);
    if (m_pRenderTexture && !m_pRenderTexture->IsDestroyed()) {
        // Gives back the reference taken in CreatePlayerDoll. The texture is destroyed only when
        // the count has reached 0, so another holder keeps it alive.
        if (m_pRenderTexture->m_nRefCount > 0) m_pRenderTexture->Release();
        if (m_pRenderTexture->m_nRefCount == 0 && !m_pRenderTexture->IsDestroyed()) m_pRenderTexture->Destroy();
    }
    m_pRenderTexture = nullptr;
    // Comes last, after the page's own objects are gone and their pointers cleared.
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KRolePage::Destroy")
}

// Works out the eye for the doll's picture: cameraX is the distance, negative because the eye
// stands on the minus side of the doll, and cameraZ the height. On foot both scale with the
// player's height; on a mount the adjust mode comes first, then the table entry for the mount,
// then a general formula. False leaves both values unchanged.
bool KRolePage::DollCamera(KPlayerFace player, float& cameraX, float& cameraZ) {
    K_GUARD_BEGIN
    // The player's unscaled height: the top of its collision box over its
    // foot point; 20 for a pawn without a box.
    const float top = player.GetUnscaledCollisionTop();
    const float h = top > 0.0f ? top : 20.0f;
    const float aspect = float(kDollTextureWidth) / float(kDollTextureHeight);
    if (!player.IsRiding()) {
        const bool small = player.GetCharacterType() == 8 || player.GetCharacterType() == 9;
        // For a height of 20 the eye is at 24, or at 22 for character types 8 and 9, which also
        // get a shorter distance below.
        cameraZ = h * (small ? 1.1f : 1.2f);
        cameraX = -0.79672f * h * aspect * (small ? 7.0f : 8.0f);
        return true;
    }
    const SITEMATTR* mount = SSkillItemHooks::ItemRow(uint32_t(player.GetRideItemID()));
    if (!mount || mount->wClassify != kMountClass) return false;
    // The adjust mode overrides the mount's own entry, but only after the ride item proved to be a
    // mount.
    if (SDollCameraHooks::CameraAdjustMode()) {
        cameraX = SDollCameraHooks::DollCameraYaw();
        cameraZ = SDollCameraHooks::DollCameraPitch();
        return true;
    }
    // The mount's item row names its entry in the riding camera table. An index outside 0-12 or a
    // failed lookup falls through to the formula at the end, and the entry's middle value is not
    // used.
    const int32_t index = mount->GetArgument(6);
    float eye[3] = {};
    if (index >= 0 && index <= 12 && player.GetRidingCameraPosData(eye, 1, index) == 0) {
        cameraX = eye[0];
        cameraZ = eye[2];
        return true;
    }
    cameraZ = h * 1.2f;
    cameraX = -0.866f * h * aspect * 8.0f;
    return true;
    K_GUARD_END(u"KRolePage::DollCamera")
}

// Requests a new dressing of the doll and tries it at once. If the player is not ready, the flag
// stays set and TickWindow tries again in each frame.
void KRolePage::UpdatePlayerDoll(int32_t unused) {
    K_GUARD_BEGIN
    (void)unused;
    const KPlayerFace player(Player());
    // While the player is in a transformation whose record shows no model, nothing is requested
    // and the doll stays as last dressed.
    if (DollWaitsForModel(player)) return;
    m_bDollNeedsLoading = 1;
    // The result is not needed: when no camera can be found the previous one stays in force.
    if (player) DollCamera(player, m_fCameraX, m_fCameraZ);
    LoadingPlayerDoll();
    OnDirtyNotify();
    K_GUARD_END(u"KRolePage::UpdatePlayerDoll")
}

// Moves only the eye, and only for a rider in camera adjust mode. The doll is not reloaded, so the
// change shows with the next drawing.
void KRolePage::UpdateCameraPosByGMCmd() {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    if (DollWaitsForModel(player)) return;
    if (player && player.IsRiding() && SDollCameraHooks::CameraAdjustMode()) {
        const SITEMATTR* mount = SSkillItemHooks::ItemRow(uint32_t(player.GetRideItemID()));
        if (mount && mount->wClassify == kMountClass) {
            m_fCameraX = SDollCameraHooks::DollCameraYaw();
            m_fCameraZ = SDollCameraHooks::DollCameraPitch();
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KRolePage::UpdateCameraPosByGMCmd")
}

// Decides whether the doll may show one of its parts, and BeginDollDraw uses it for the cloak.
// Outside a transformation with a model the answer is yes. Inside one it follows the player, who
// must have the part and show it.
bool KRolePage::ExtraShowRule(int32_t slot) const {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    if (!player || !player.IsTurnModel()) return true;
    // Two sources count: the player's present record and m_bTurnShowsModel, which the last full
    // dressing left behind. The second matters because a short copy keeps the body from that
    // earlier dressing.
    const bool recordHasModel = STurnTryOnHooks::ShowsModel(player.GetNowTurnAttr());
    if (!recordHasModel && !m_bTurnShowsModel) return true;
    if (slot < 0 || slot >= KSkeletalMeshActor::kAttachSlots) return false;
    // The player has the part, and shows all its parts or that one.
    if (!player.GetAttachment(slot)) return false;
    const auto* body = dynamic_cast<const KSkeletalMeshActor*>(player.AsActor());
    return body && (body->m_bOwnSkeleton != 0 || body->m_abAttachmentShow[slot] != 0);
    K_GUARD_END(u"KRolePage::ExtraShowRule")
}

// Does the dressing that UpdatePlayerDoll asked for, and returns at once when none is pending. The
// pending flag is cleared only at the very end, so each early return means another try in the next
// tick. RenderDollTile draws no doll until then.
void KRolePage::LoadingPlayerDoll() {
    K_GUARD_BEGIN
    if (!m_bDollNeedsLoading) return;
    const KPlayerFace player(Player());
    if (!player || !m_pDoll) return;
    const STurnData* turn = player.IsTurnModel() ? player.GetNowTurnAttr() : nullptr;
    // A transformation that does not keep the body: the doll keeps its body
    // and only follows the player's parts and the worn cloak's dye (the
    // short copy; it needs no loaded model of the player).
    const bool shortCopy = turn && !STurnTryOnHooks::KeepsBody(turn);
    if (!shortCopy && !PlayerHoldsResources(player)) {
        // Until the player holds its resources only the mount is copied;
        // the reload stays pending.
        player.DressDollFromWorn(nullptr, player.Get(), m_pMountDoll, nullptr);
        return;
    }
    // The idle: the player's motion 105 (the plain idle when he has none);
    // in the short copy the doll's own or the weapon set's idle, and the
    // doll's motion stays when neither is found.
    KBasicString motion;
    if (player.DollIdleMotion(motion) == 1) {
        m_pDoll->m_strDefaultMotion = motion;
        m_pDoll->m_strPlayMotion = motion;
    } else if (!shortCopy) {
        m_pDoll->m_strDefaultMotion = u"W0ID01";
        m_pDoll->m_strPlayMotion = u"W0ID01";
    }
    // The second argument says whether this is the full copy; in the short one the doll keeps its
    // present body.
    player.CopyDollLook(m_pDoll, !shortCopy);
    // Remembered from full copies only, so that it describes the body the doll has now and not
    // merely the player's latest record.
    if (!shortCopy) m_bTurnShowsModel = STurnTryOnHooks::ShowsModel(turn) ? 1 : 0;
    // The look and the motion names are set before the resources are asked for. The animation and
    // key frame follow, so the doll picks up the motion at the frame the player has reached.
    m_pDoll->DirectQueryResource();
    m_pDoll->RefreshMeshSectionEffectAttachment();
    m_pDoll->RestoreAnimation();
    m_pDoll->SetKeyFrame(player.GetCurKeyFrame());
    m_pDoll->m_fCurKeyFrame = player.GetCurKeyFrame();
    m_pDoll->SetPossessResource(1);
    if (!shortCopy) {
        // Puts the worn pieces on the doll and the mount doll and receives the armour glows in
        // m_apDollGlow, which the effect code later tells apart from the other emitters.
        m_nDollWeaponEffects = player.DressDollFromWorn(m_pDoll, player.Get(), m_pMountDoll, m_apDollGlow);
        // While the player gathers, the doll's hands show no weapon effect:
        // the emitters of both weapon attachments go.
        if (player.GetCurrentStateID() == kGatherState) {
            for (int32_t slot : {6, 7})
                if (auto* weapon = dynamic_cast<KMeshActor*>(m_pDoll->m_apAttachment[slot]);
                    weapon && !weapon->IsDestroyed())
                    weapon->DestroyAllAttachEmitter();
            m_nDollWeaponEffects = 0;
        }
        ++m_nDollLoads;
    }
    // From here on RenderDollTile may draw the doll and TickWindow ticks it.
    m_bDollNeedsLoading = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KRolePage::LoadingPlayerDoll")
}

// Gives the doll's parts the player's present visibility for one drawing and saves what
// EndDollDraw puts back. Later rules override earlier ones: first the player's own state, then the
// transformation, the weapons, the cloak, and last the face and hair. False means nothing was
// prepared.
bool KRolePage::BeginDollDraw() {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    // Cleared before the checks, so EndDollDraw does nothing when this call gives up early.
    m_bDollDrawBegun = 0;
    if (!player || !m_pDoll || !PlayerHoldsResources(player)) return false;
    const auto* body = dynamic_cast<const KSkeletalMeshActor*>(player.AsActor());
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) {
        if (body) m_pDoll->m_abAttachmentShow[slot] = body->m_abAttachmentShow[slot];
        const KActor* worn = player.GetAttachment(slot);
        // The hide state is taken from the player's part, not the doll's. EndDollDraw therefore
        // leaves the doll's parts with the player's state, without the overrides made below.
        m_anSavedHide[size_t(slot)] = worn ? worn->m_bHide : 0;
        KActor* part = m_pDoll->m_apAttachment[slot];
        // The blend flag, in contrast, is saved from the doll's own part, because it is switched
        // off for the drawing and has to come back as it was.
        m_anSavedBlend[size_t(slot)] = part ? part->m_bEnableBlendColor : 0;
        if (!part) continue;
        part->m_bEnableBlendColor = 0;
        part->m_bHide = m_anSavedHide[size_t(slot)];
    }
    // Can only add hiding: with false the part keeps the state it already has.
    auto hide = [this](int32_t slot, bool hidden) {
        if (KActor* part = m_pDoll->m_apAttachment[slot]) part->m_bHide = hidden ? 1 : part->m_bHide;
    };
    const STurnData* turn = player.IsTurnModel() ? player.GetNowTurnAttr() : nullptr;
    const bool model = STurnTryOnHooks::ShowsModel(turn), keepsBody = STurnTryOnHooks::KeepsBody(turn);
    // A model that replaces the body also hides the parts in slots 0, 1 and 2.
    if (model && !keepsBody)
        for (int32_t slot : {0, 1, 2}) hide(slot, true);
    // The weapons are put away on a mount (not on ride item 5121).
    const bool weaponsAway = player.IsRiding() && player.GetRideItemID() != kWeaponsShownRideItem;
    // Sets the state outright instead of adding to it, so off a mount the doll shows its weapons
    // even when the player's own are hidden at that moment.
    for (int32_t slot : {6, 7})
        if (KActor* part = m_pDoll->m_apAttachment[slot]) part->m_bHide = weaponsAway ? 1 : 0;
    // The cloak shows exactly by the show rule, also where the player's own
    // cloak is hidden for the moment (its hide state comes back after the draw).
    if (KActor* cloak = m_pDoll->m_apAttachment[3]) cloak->m_bHide = ExtraShowRule(3) ? 0 : 1;
    if (keepsBody && STurnTryOnHooks::TurnType(turn) == 1 && (model || m_bTurnShowsModel)) {
        // The face and the hair give way while the turn state worn is the
        // transformation itself.
        const SStateData* state = player.GetAssignTurnState();
        // Without an assigned turn state the last one in the list is taken, index 2 of a list of 3
        // for example. An empty list leaves the state null.
        if (!state && player.GetNowTurnStateAttrSize() > 0) {
            SStateData* last = nullptr;
            if (player.GetNowTurnStateAttr(player.GetNowTurnStateAttrSize() - 1, last) == 0) state = last;
        }
        uint32_t id = 0;
        if (STurnTryOnHooks::StateTurnId(state, player.GetRace(), player.GetGender(), id) &&
            id == STurnTryOnHooks::TurnId(turn))
            for (int32_t slot : {9, 0}) hide(slot, true);
    }
    m_bDollDrawBegun = 1;
    return true;
    K_GUARD_END(u"KRolePage::BeginDollDraw")
}

// Undoes BeginDollDraw and may be called even when that returned false. The flag is cleared first,
// so a second call cannot write the saved values again.
void KRolePage::EndDollDraw() {
    K_GUARD_BEGIN
    if (!m_bDollDrawBegun || !m_pDoll) return;
    m_bDollDrawBegun = 0;
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) {
        KActor* part = m_pDoll->m_apAttachment[slot];
        if (!part) continue;
        part->m_bEnableBlendColor = uint8_t(m_anSavedBlend[size_t(slot)]);
        part->m_bHide = m_anSavedHide[size_t(slot)];
    }
    K_GUARD_END(u"KRolePage::EndDollDraw")
}

bool KRolePage::PlayerHoldsResources(KPlayerFace player) {
    K_GUARD_BEGIN
    // The player's PossessResource query: set from the end of its build
    // until its resources are released, so also while its model fades out.
    KActor* actor = player ? player.AsActor() : nullptr;
    return actor && actor->PossessResource() != 0;
    K_GUARD_END(u"KRolePage::PlayerHoldsResources")
}

// True while the player is transformed by a record that shows no model. Both callers then return
// without changing the doll or its camera.
bool KRolePage::DollWaitsForModel(KPlayerFace player) {
    K_GUARD_BEGIN
    return player && player.IsTurnModel() && player.GetNowTurnAttr() &&
           !STurnTryOnHooks::ShowsModel(player.GetNowTurnAttr());
    K_GUARD_END(u"KRolePage::DollWaitsForModel")
}

void KRolePage::RenderPlayerDoll(const KPoint& at) {
    K_GUARD_BEGIN
    RenderDollTile(at, kDollTile);
    K_GUARD_END(u"KRolePage::RenderPlayerDoll")
}

// Draws the doll into the page's texture and then copies one part of that texture to the page. The
// order is fixed: place the doll, rebuild its matrices, borrow the player's part states, render,
// give the states back, draw the tile.
void KRolePage::RenderDollTile(const KPoint& at, const SDollTile& tile) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    // A pending load draws nothing, so a doll that is only partly dressed does not appear.
    if (m_bDollNeedsLoading || !m_pDoll || !m_pRenderTexture || !renderer || !Player()) return;
    if (!m_bProjectionBuilt) {
        // Built once, since the texture size does not change. The first value is the field of view
        // in radians, about 60 degrees.
        m_matProjection = KPerspectiveFovLHMatrix(1.0471731f, float(kDollTextureWidth), float(kDollTextureHeight), 1.0f,
                                                  11000.0f);
        m_bProjectionBuilt = 1;
    }
    // The doll stands at the origin, which is why the camera values need no position of their own
    // added.
    m_pDoll->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
    m_pDoll->m_Rot = KRotation{0, 0, m_nDollYaw};
    // The drawing and the attachments' bones take the actor's frame and
    // world matrix: both follow the turn (the doll lives in no level, so
    // nothing else builds them).
    m_pDoll->RebuildActorCoords();
    m_pDoll->ComputeCurrentWorldMatrix();
    // Eye and target have the same height, so the view is level and m_fCameraZ shifts the picture
    // up or down without tilting it.
    const KMatrix view = KLookAtLHMatrix(KVector3{m_fCameraX, 0.0f, m_fCameraZ}, KVector3{0.0f, 0.0f, m_fCameraZ},
                                         KVector3{0.0f, 0.0f, 1.0f});
    // The attachments take the player's draw state for this draw only.
    BeginDollDraw();
    // The renderer takes a plain function and a pointer, so the page travels as void* and is cast
    // back here. It must therefore be this page that is passed along with it.
    auto afterDoll = [](void* page) { static_cast<KRolePage*>(page)->DrawDollEffects(); };
    // The mount is drawn after the doll and its effects (DrawDollEffects).
    if (RenderDollToTexture(renderer, m_pRenderTexture, m_pDoll, view, m_matProjection, m_vecpDollLight, nullptr,
                            nullptr, nullptr, this, afterDoll))
        ++m_nDollRenders;
    EndDollDraw();
    // Only the alpha carries the page's fade; the doll's colours pass unchanged.
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    renderer->DrawTile(static_cast<KTexture*>(m_pRenderTexture), tile.fSourceX, tile.fSourceY, float(at.x + tile.nPageX),
                       float(at.y + tile.nPageY), tile.fWidth, tile.fHeight, 1.0f, 1.0f, 0, &white, 0, 0, 0);
    K_GUARD_END(u"KRolePage::RenderDollTile")
}

namespace {

bool LiveDollEmitter(const KEmitterActor* emitter) { return emitter && !emitter->IsDestroyed(); }

// Each live emitter attached to one of a doll's equipment attachments.
template <class F>
void ForEachDollPartEmitter(KSkeletalMeshActor& doll, F&& f) {
    // Null entries and attachments that are not mesh actors drop out at the cast, so the callback
    // sees only emitters it can use. It must not change the emitter list it is called from, since
    // the list is walked by index.
    for (KActor* attachment : doll.m_apAttachment) {
        auto* mesh = dynamic_cast<KMeshActor*>(attachment);
        if (!mesh || mesh->IsDestroyed()) continue;
        for (int32_t i = 0; i < mesh->m_vecpAttachEmitter.Count(); ++i)
            if (SAttachEmitterData* record = mesh->m_vecpAttachEmitter[i]; record && LiveDollEmitter(record->m_pEmitter))
                f(*record->m_pEmitter);
    }
}

// Each live emitter of a skeletal actor's own attached-emitter list.
template <class F>
void ForEachActorEmitter(KSkeletalMeshActor& actor, F&& f) {
    for (int32_t i = 0; i < actor.m_vecpAttachEmitter.Count(); ++i)
        if (KEffectAttachment* record = actor.m_vecpAttachEmitter[i];
            record && !record->IsDestroyed() && LiveDollEmitter(record->m_pEmitter))
            f(*record->m_pEmitter);
}

// One of the doll's five armour glows.
bool IsDollGlow(KEmitterActor* const glows[5], const KEmitterActor* emitter) {
    // The test for null is needed: unused glow entries are null too, and without it a missing
    // emitter would pass for a glow.
    return emitter && std::find(glows, glows + 5, emitter) != glows + 5;
}

}  // namespace

// Clears the doll's emitter list of everything but the armour glows. EraseAllEmitter empties the
// entire list, so the glows are taken out before it and put back after.
void KRolePage::EndDollFrameEmitters(KSkeletalMeshActor& doll, KEmitterActor* const glows[5]) {
    K_GUARD_BEGIN
    // The motion frames' emitters go at once (no level would tick or draw
    // them); the armour glows, in the same list, are kept out of it.
    auto isGlow = [glows](const KEffectAttachment* record) {
        return record && !record->IsDestroyed() && IsDollGlow(glows, record->m_pEmitter);
    };
    KVector<KEffectAttachment*>& list = doll.m_vecpAttachEmitter;
    bool onlyGlows = true;
    for (int32_t i = 0; i < list.Count() && onlyGlows; ++i) onlyGlows = isGlow(list[i]);
    if (onlyGlows) return;  // the steady frame: nothing to end
    // A list of glow A, spark, glow B is moved to all; A and B go to kept and the spark back to
    // the list. The erase ends the spark, and the final swap leaves A and B in their old order.
    // Null and destroyed records count as no glow and go with the spark.
    KVector<KEffectAttachment*> all, kept;
    all.Swap(list);
    for (int32_t i = 0; i < all.Count(); ++i) {
        KEffectAttachment* record = all[i];
        if (isGlow(record))
            kept.PushBack(record);
        else
            list.PushBack(record);
    }
    doll.EraseAllEmitter(1);
    list.Swap(kept);
    K_GUARD_END(u"KRolePage::EndDollFrameEmitters")
}

void KRolePage::TickDollEffects(double elapsed) {
    K_GUARD_BEGIN
    if (m_pDoll) TickDollEffects(*m_pDoll, m_pMountDoll, m_apDollGlow, elapsed);
    K_GUARD_END(u"KRolePage::TickDollEffects")
}

// Ends the motion's passing emitters first, so none of them is advanced, then ticks the remaining
// ones on the doll, the mount and the worn parts. The TickEmitter calls of the two actors come
// after their emitters have been ticked.
void KRolePage::TickDollEffects(KSkeletalMeshActor& doll, KSkeletalMeshActor* mount, KEmitterActor* const glows[5],
                                double elapsed) {
    K_GUARD_BEGIN
    EndDollFrameEmitters(doll, glows);
    auto tick = [elapsed](KEmitterActor& emitter) { emitter.Tick(elapsed); };
    ForEachActorEmitter(doll, tick);
    if (mount && !mount->IsDestroyed()) ForEachActorEmitter(*mount, tick);
    ForEachDollPartEmitter(doll, tick);
    doll.TickEmitter(elapsed);
    if (mount && !mount->IsDestroyed()) mount->TickEmitter(elapsed);
    // Of the attachments only the one in slot 3 gets a tick of its own here.
    if (KActor* cloak = doll.m_apAttachment[3]; cloak && !cloak->IsDestroyed()) cloak->Tick(elapsed);
    K_GUARD_END(u"KRolePage::TickDollEffects")
}

// Reads the player's state and passes it on as two flags. It is reached through the callback in
// RenderDollTile, so it runs while the doll's texture is being drawn, between BeginDollDraw and
// EndDollDraw.
void KRolePage::DrawDollEffects() {
    K_GUARD_BEGIN
    if (!m_pDoll) return;
    const KPlayerFace player(Player());
    const bool riding = player && player.IsRiding();
    // Any turn record counts, turn equipment (type 3) too.
    const bool turned = player && player.GetNowTurnAttr();
    DrawDollEffects(*m_pDoll, m_pMountDoll, m_apDollGlow, m_vecpDollLight, riding, turned);
    K_GUARD_END(u"KRolePage::DrawDollEffects")
}

// Draws in a fixed order: the emitters on the worn parts, the armour glows, the doll's other
// emitters and at the end the mount. The parts' emitters get their hide state back, while glows
// and other emitters are left as this drawing set them.
void KRolePage::DrawDollEffects(KSkeletalMeshActor& doll, KSkeletalMeshActor* mount, KEmitterActor* const glows[5],
                                KVector<KLight*>& lights, bool riding, bool turned) {
    K_GUARD_BEGIN
    ForEachDollPartEmitter(doll, [&lights, riding](KEmitterActor& emitter) {
        // A hidden emitter is shown for this one drawing and hidden again. Under a rider it is
        // left out, which keeps the effects of put-away weapons from floating beside him.
        const int32_t hidden = emitter.m_bHide;
        if (hidden && riding) return;
        if (hidden) emitter.SetHide(0);
        emitter.Render(nullptr, &lights, 0);
        if (hidden) emitter.SetHide(1);
    });
    auto showAndDraw = [&lights](KEmitterActor& emitter) {
        emitter.SetHide(0);
        emitter.Render(nullptr, &lights, 0);
    };
    for (int32_t i = 0; i < 5; ++i)
        if (LiveDollEmitter(glows[i])) showAndDraw(*glows[i]);
    ForEachActorEmitter(doll, [&](KEmitterActor& emitter) {
        // The glows sit in this list too and were drawn just above; without the test they would be
        // drawn twice, or be hidden while the player is transformed.
        if (IsDollGlow(glows, &emitter)) return;
        if (turned)
            emitter.SetHide(1);
        else
            showAndDraw(emitter);
    });
    // Under a rider, then, the mount: it takes the doll's transform (its
    // place, turn and world matrix) and the doll's key frame, so that it
    // turns and moves with the rider, is drawn, and its own attached
    // emitters go onto the bones its sections list and are drawn shown.
    if (riding && mount && !mount->IsDestroyed() && !mount->m_bHide) {
        mount->m_Pos = doll.m_Pos;
        mount->m_Rot = doll.m_Rot;
        mount->RebuildActorCoords();
        mount->m_matWorld = doll.m_matWorld;
        mount->SetKeyFrame(doll.m_fCurKeyFrame);
        mount->Render(nullptr, &lights, 0);
        mount->AttachMeshSectionEffects();
        // No time passes in this call: it only places the emitters attached one line earlier, so
        // they are drawn at the mount's present pose and are not advanced a second time in the
        // frame.
        mount->TickEmitter(0.0);  // onto the bones its sections list
        ForEachActorEmitter(*mount, showAndDraw);
    }
    K_GUARD_END(u"KRolePage::DrawDollEffects")
}

// Runs the page's frame: pending load, doll motion, turning, effects, then the delayed refresh of
// the turn bar button. A hidden page does none of it, so a pending load waits until the page is
// shown.
void KRolePage::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    LoadingPlayerDoll();
    // The doll fades in and plays its motion like a pawn in the world (it
    // lives in no level: nothing else ticks it, and drawn at alpha 0 it
    // would never show).
    if (m_pDoll && !m_bDollNeedsLoading) m_pDoll->Tick(elapsed);
    const KPoint cursor = RoleCursor();
    // A missing button or a window of another kind counts as not held, because the cast then gives
    // null.
    auto held = [&cursor](KWindowBase* window) {
        auto* button = dynamic_cast<KButtonBase*>(window);
        return button && button->IsHeldDownAt(cursor);
    };
    TickDollTurning(held(m_apTurnButton[0]), held(m_apTurnButton[1]));
    // Then the doll's effects, by the frame time, also while a reload is
    // pending: the emitters its motion's frames spawned are ended at once
    // (no level ticks or draws them), the rest advanced.
    TickDollEffects(elapsed);
    // Adds up frame times until the delay is reached, then refreshes once and resets both the flag
    // and the sum. The reset gives the next request its full delay.
    if (m_bTurnBarRefreshPending) {
        m_dTurnBarRefreshTime += elapsed;
        if (m_dTurnBarRefreshTime >= kTurnBarRefreshDelay) {
            m_bTurnBarRefreshPending = 0;
            m_dTurnBarRefreshTime = 0.0;
            UpdateTurnEquipBarBtn();
        }
    }
    KPropertyPageBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KRolePage::TickWindow")
}

// Works in two passes. Mode 1 draws what can stay in the cache: the page picture, the header and
// the stats. Any other mode draws what changes by itself, the doll and the debug lines, so a
// change to the first group needs OnDirtyNotify to become visible.
void KRolePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    if (mode == 1 && renderer) {
        // The page's own picture over the page, below its texts.
        if (m_pSpellTile && m_pSpellTile->Count() > 0) {
            const SCutPicData* own = m_pSpellTile->AccessCutPic(0);
            if (own && !own->m_strPicName.IsEmpty())
                m_pSpellTile->DrawSpellTile(0, float(at.x), float(at.y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f,
                                            0, KColor{GetAlphaLevel(0), 255, 255, 255}, 1, -1, 1);
        }
        // Centred at x 177; the two lines start 12 pixels above the page's top edge and 8 below
        // it.
        RenderHeaderLines(at, 177, -12);
        RenderStatRows(at);
    }
    if (mode != 1) {
        // The turn buttons lie over the doll: the cache pass marked them
        // drawn, so they draw their current picture again in the live
        // children's pass, after the doll.
        for (KWindowBase* button : m_apTurnButton)
            if (button) button->m_bCached = 0;
        // Drawn before the base page, so that the children drawn there lie over the doll.
        RenderPlayerDoll(at);
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    if (mode != 1) RenderDebugOverlay(at);
    K_GUARD_END(u"KRolePage::RenderWindow")
}

// Lists the page's inner state beside it while debug output is on: on the left a row for each
// position 0-16, on the right the turn states, cursor modes and message box flag. It only reads,
// so it can be extended without effect on play.
void KRolePage::RenderDebugOverlay(const KPoint& at) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    const KPlayerFace player(Player());
    if (!renderer || !player || !IsDebugOutputOn()) return;
    const KColor grey{255, 130, 130, 140};
    KBasicString line;
    for (int32_t position = 0; position <= 16; ++position) {
        CCompItemData* worn = nullptr;
        const bool wears = player.GetDollEquip(position, worn) == 100 && worn;
        // The position's name is empty without the item manager.
        const KBasicString name = SCharacterItemHooks::GetRegionName(position);
        line.sprintf(u"%d_%s:ID=%d,Cnt=%d", position, name.c_str(),
                     wears ? int32_t(SSkillItemHooks::ItemIdOf(worn)) : 0,
                     wears ? int32_t(SCharacterItemHooks::GetCount(worn)) : 0);
        renderer->DrawText(at.x - 180, at.y + 16 * position, line.c_str(), &grey, 0, 1, 14);
    }
    const int32_t right = at.x + m_nWidth;
    auto draw = [&](int32_t y) { renderer->DrawText(right, y, line.c_str(), &grey, 0, 1, 14); };
    if (SEquipWindowHooks::TurnBarExists()) {
        const int32_t count = player.GetNowTurnStateAttrSize();
        line.sprintf(u"(Debug)TurnEquipState Size=%d Now=%d", count, SEquipWindowHooks::TurnBarDetectGroup());
        draw(at.y);
        const SStateData* assigned = player.GetAssignTurnState();
        line.sprintf(u"(Debug)IsAssignTurnState=%d NowStateID=%d", assigned ? 1 : 0,
                     int32_t(SCharacterSkillHooks::StateID(assigned)));
        draw(at.y + 18);
        line.sprintf(u"(Debug)GetPrepTurnEquipGroup()=%d", int32_t(player.GetPrepTurnEquipGroup()));
        draw(at.y + 36);
        for (int32_t i = 0; i < count; ++i) {
            SStateData* state = nullptr;
            if (player.GetNowTurnStateAttr(i, state) != 0 || !state) continue;
            line.sprintf(u"(Debug)TurnState[%d/%d] ID=%d", i, count, int32_t(SCharacterSkillHooks::StateID(state)));
            draw(at.y + 54 + 18 * i);
        }
    }
    // The cursor: the window manager's fixed cursor, the controller's
    // skip of its own cursor updates and the four item-select modes.
    const int32_t fixed = KWindowManager::Exists() ? KWindowManager::Instance()->m_byUICursor : 0;
    const KOrvansWindowManager* game = KOrvansWindowManager::Exists() ? KOrvansWindowManager::Instance() : nullptr;
    line.sprintf(u"(Debug)CursorType=%d IsSkip=%d Repair=%d Horse=%d IdUndo=%d EggTool=%d", fixed,
                 player.GetSkipCursorUpdate(), game ? game->m_bManualRepairSelectMode : 0,
                 game ? game->m_bManualRepairHorseSelectMode : 0, game ? game->m_bIdentifyUndoSelectMode : 0,
                 game ? game->m_bPetHatchToolSelectMode : 0);
    draw(at.y + 108);
    line.sprintf(u"(Debug)IsMessageBoxEngaged()=%d", player.IsMessageBoxEngaged());
    draw(at.y + 126);
    if (SDollCameraHooks::CameraAdjustMode()) {
        // The adjustable riding camera is (yaw, 0, pitch): the doll's eye
        // has no sideways offset.
        const KColor red{255, 255, 0, 0};
        line.sprintf(u"(Debug)騎乘狀態中攝影機位置(X,Y,Z),用上左下右箭頭控制 = (%d,%d,%d)",
                     int32_t(SDollCameraHooks::DollCameraYaw()), 0, int32_t(SDollCameraHooks::DollCameraPitch()));
        renderer->DrawText(right, at.y + 144, line.c_str(), &red, 0, 1, 14);
    }
    K_GUARD_END(u"KRolePage::RenderDebugOverlay")
}

void KRolePage::RenderHeaderLines(const KPoint& at, int32_t centreX, int32_t firstY) {
    K_GUARD_BEGIN
    DrawHeaderLines(at, centreX, firstY, m_astrHeader, GetAlphaLevel(0));
    K_GUARD_END(u"KRolePage::RenderHeaderLines")
}

void KRolePage::RenderStatRows(const KPoint& at) {
    K_GUARD_BEGIN
    DrawStatRows(at, m_apStatRange, m_aStat, GetAlphaLevel(0));
    K_GUARD_END(u"KRolePage::RenderStatRows")
}

void KRolePage::DrawHeaderLines(const KPoint& at, int32_t centreX, int32_t firstY, const KBasicString headers[2],
                                uint8_t alpha) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor white{alpha, 255, 255, 255};
    for (int32_t line = 0; line < 2; ++line) {
        // Half the text width is taken off the centre: a text 100 wide with centreX 177 starts at
        // 127.
        const int32_t w = int32_t(renderer->CalcTextWidth(headers[line].c_str(), 14, 0));
        renderer->DrawText(at.x + centreX - w / 2, at.y + 20 * line + firstY, headers[line].c_str(), &white, 0, 1, 14);
    }
    K_GUARD_END(u"KRolePage::DrawHeaderLines")
}

// Draws one row per pair of stats. The ranges hold the whole left column first and then the right,
// while the stats alternate left and right, so row 3 takes ranges 3 and 3 + kStatRanges / 2 but
// stats 6 and 7. Spans that are too short draw nothing.
void KRolePage::DrawStatRows(const KPoint& at, std::span<KWindowBase* const> ranges, std::span<const SRoleStatText> stats,
                             uint8_t alpha) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || ranges.size() < size_t(kStatRanges) || stats.size() < size_t(kStatRanges)) return;
    const KColor white{alpha, 255, 255, 255};
    for (int32_t k = 0; k < kStatRanges / 2; ++k) {
        KWindowBase* left = ranges[size_t(k)];
        KWindowBase* right = ranges[size_t(k + kStatRanges / 2)];
        if (!left || !right) continue;
        auto draw = [&](const SRoleStatText& stat, KWindowBase* range) {
            // Keeps the stat's own colour but takes the alpha from the page, so the numbers fade
            // along with it.
            const KColor colour{alpha, stat.color.r, stat.color.g, stat.color.b};
            const int32_t w = int32_t(renderer->CalcTextWidth(stat.strText.c_str(), 14, 0));
            // Right-aligned in its range: a text 20 wide in a range at x 40 with width 50 starts
            // at 70. In the left column it thus ends where the slash begins.
            renderer->DrawText(at.x + range->m_nX + range->m_nWidth - w, at.y + range->m_nY, stat.strText.c_str(),
                               &colour, 0, 1, 14);
        };
        draw(stats[size_t(2 * k)], left);
        renderer->DrawText(at.x + left->m_nX + left->m_nWidth, at.y + left->m_nY, u"/", &white, 0, 1, 14);
        draw(stats[size_t(2 * k + 1)], right);
    }
    K_GUARD_END(u"KRolePage::DrawStatRows")
}

// Showing the page brings everything up to date, since its tick does nothing while it is hidden:
// the slots, the turn bar button, the doll and the texts.
int KRolePage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (shown) {
        UpdateActiveEquipment();
        UpdateTurnEquipBarBtn();
        UpdatePlayerDoll(0);
        UpdateRenderString();
    } else if (KWindowManager::Exists()) {
        // The two bars are dialogs of their own that merely stand beside the page, so they have to
        // be hidden by name or they would stay on the screen.
        KWindowManager::Instance()->ShowDialog(eShow_Hide, eDialog_TurnEquipBarDlg, 0);
        KWindowManager::Instance()->ShowDialog(eShow_Hide, eDialog_RingBarDlg, 0);
    }
    return result;
    K_GUARD_END(u"KRolePage::OnShowWindow")
}

// Called on showing, on mouse movement and after the delay in TickWindow. The counter at the top
// rises with each call, whether or not the picture changes.
void KRolePage::UpdateTurnEquipBarBtn() {
    K_GUARD_BEGIN
    ++m_nTurnBarRefreshes;
    KBasicString picture;
    // The button shows the current group's picture in all four states (set
    // again only when it changed: the page refreshes on every mouse move).
    if (m_pTurnBarButton && SEquipWindowHooks::TurnBarRefresh(picture) && !picture.IsEmpty() &&
        picture != m_strTurnBarPicture) {
        if (auto* button = dynamic_cast<KButtonBase*>(m_pTurnBarButton))
            for (int32_t state = 0; state < 4; ++state) button->SetPic(state, picture);
        m_strTurnBarPicture = picture;
        OnDirtyNotify();
    }
    K_GUARD_END(u"KRolePage::UpdateTurnEquipBarBtn")
}

// Gives the page's place on the screen as the character window's position plus the page's own
// offset. False means the character window was not found, and origin is then left unset.
bool KRolePage::PageOrigin(KPoint& origin) const {
    K_GUARD_BEGIN
    KDialogBase* character = CharacterWindow();
    if (!character) return false;
    origin = KPoint{character->m_nX + m_nX, character->m_nY + m_nY};
    return true;
    K_GUARD_END(u"KRolePage::PageOrigin")
}

void KRolePage::DockBarBeside(uint16_t kind, KWindowBase* button, const KPoint& origin, bool raise) {
    K_GUARD_BEGIN
    KDialogBase* bar = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
    if (!bar || !button) return;
    // Places the bar 5 pixels right of the button and 8 above its top. With the page at (100, 200)
    // and a button 20 wide at (10, 50) the bar goes to (135, 242).
    bar->MoveTo(button->m_nX + button->m_nWidth + origin.x + 5, button->m_nY + origin.y - 8, 0);
    if (raise) KWindowManager::Instance()->MoveToTop(bar);
    K_GUARD_END(u"KRolePage::DockBarBeside")
}

// Shows a hidden bar and then docks it, or hides a visible one. It is docked on each opening
// because the character window may have been moved in the meantime.
void KRolePage::ToggleDockedBar(uint16_t kind, KWindowBase* button, const KPoint& origin) {
    K_GUARD_BEGIN
    KDialogBase* bar = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
    if (!bar || !button) return;
    if (bar->IsHidden()) {
        bar->ShowWindow(eShow_Show, 0);
        DockBarBeside(kind, button, origin, false);
    } else {
        bar->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KRolePage::ToggleDockedBar")
}

void KRolePage::OnBtnShowTurnEquipBar() {
    K_GUARD_BEGIN
    KPoint origin;
    if (PageOrigin(origin)) ToggleDockedBar(eDialog_TurnEquipBarDlg, m_pTurnBarButton, origin);
    K_GUARD_END(u"KRolePage::OnBtnShowTurnEquipBar")
}

// Does nothing without the new ring layout; InitWindow hides the button in that case.
void KRolePage::OnBtnRingBar() {
    K_GUARD_BEGIN
    KPoint origin;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRINGUI) && PageOrigin(origin))
        ToggleDockedBar(eDialog_RingBarDlg, m_pRingBarButton, origin);
    K_GUARD_END(u"KRolePage::OnBtnRingBar")
}

// Lets an open bar follow the character window and brings it to the front. A hidden bar is not
// moved, since opening it docks it anyway.
void KRolePage::RefreshTurnEquipBarPos() {
    K_GUARD_BEGIN
    KDialogBase* bar = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(eDialog_TurnEquipBarDlg) : nullptr;
    KPoint origin;
    if (bar && !bar->IsHidden() && PageOrigin(origin)) DockBarBeside(eDialog_TurnEquipBarDlg, m_pTurnBarButton, origin, true);
    K_GUARD_END(u"KRolePage::RefreshTurnEquipBarPos")
}

// Does for the ring bar what RefreshTurnEquipBarPos does for the other one, but only in the new
// ring layout.
void KRolePage::RefreshRingBarPos() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRINGUI)) return;
    KDialogBase* bar = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(eDialog_RingBarDlg) : nullptr;
    KPoint origin;
    if (bar && !bar->IsHidden() && PageOrigin(origin)) DockBarBeside(eDialog_RingBarDlg, m_pRingBarButton, origin, true);
    K_GUARD_END(u"KRolePage::RefreshRingBarPos")
}
