// KOrvanEmotionDlg and its three pages: the unlocked emotions, their play
// requests, the battle messages put into the chat input, and the macros the
// shortcut bar runs through the window.
#include "chat/KOrvanEmotionDlg.h"

#include "core/KException.h"
#include "base/TradeWindowHooks.h"

#include <algorithm>

#include "base/EmotionWindowHooks.h"
#include "base/GamePlaySettings.h"
#include "base/MapRecords.h"
#include "base/SocialWire.h"
#include "bridge/GameClientBridge.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "items/KOrvanItemManufactDlg.h"
#include "items/KOrvanPoisonMakeDlg.h"
#include "items/KOrvanSiegeManufactDlg.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "pawn/MotionManager.h"
#include "skills/PlayerSkillState.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// Shows unlocked emotions as icons on paged windows and turns a click, or a command from
// elsewhere, into an action. A page maps an icon to a slot, packs the slot and its page type into
// one 32-bit word and hands that to the parent window. KOrvanEmotionDlg::OnCommand unpacks the
// word, looks the slot up again and calls the handler for the type, so pages and window must agree
// on the word's layout and on how a slot becomes an id. Children are bound by position in
// InitWindow, and UpdateData can run again later to read the unlocked list afresh. Macros come in
// through the same OnCommand as type 3 and mostly open, close or request other windows.
IMPLEMENT_KRUNTIME_CLASS(KSubEmotPageBase, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubEmotSymbol, KSubEmotPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubEmotAnimat, KSubEmotPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubBattleMessage, KSubEmotPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanEmotionDlg, KDialogBase, 0)

void KSubEmotPageBase::class_PropertiesSetup() {}
void KSubEmotSymbol::class_PropertiesSetup() {}
void KSubEmotAnimat::class_PropertiesSetup() {}
void KSubBattleMessage::class_PropertiesSetup() {}
void KOrvanEmotionDlg::class_PropertiesSetup() {}

using namespace social_wire;

namespace {

// Compared with the upper 16 bits of a command; the lower 16 bits hold the event.
// KOrvanEmotionDlg::OnCommand tests the same 7 as a literal, so the two must change together.
constexpr uint32_t kEmotionIconCommand = 7;
constexpr int32_t kMacroLegalCommand = 16;
// The manufacture type of the item manufacture a player opens by talent
// (an NPC opens the others).
constexpr int32_t kTalentManufactType = 3;

// Runs during static initialization: the comma expression stores the hook and then yields true for
// the constant. The window is looked up when the hook is called, not here, because none can exist
// yet; with no window the call does nothing.
const bool g_bEmotionWindowHooksSet = (SEmotionWindowHooks::s_pfnOnStallFunc =
                                           [] {
                                               if (KOrvanEmotionDlg* emotions = KOrvanEmotionDlg::Find())
                                                   emotions->OnStallFunc();
                                           },
                                       true);

// Null while there is no motion manager, so callers must test the result before using it.
CMotionManager* Motions() { return CMotionManager::Exists() ? CMotionManager::Instance() : nullptr; }

// Null when there is no window manager, and the lookup's own result is passed on as it is. Callers
// treat null as nothing to open or close.
KDialogBase* EmotionDialog(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

}  // namespace

// ---- the pages ------------------------------------------------------------------------------

void KSubEmotPageBase::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    // UpdateData tests these pointers before use and may run with fewer children than icons, so
    // unbound places must be null rather than garbage.
    for (KItemPicture*& icon : m_apIcon) icon = nullptr;
    K_GUARD_END(u"KSubEmotPageBase::Init")
}

// Binds the children by position: the first IconCount() are the icons, and on a scrolling page the
// next one is the scroll bar. A layout that changes this order leaves pointers null or shifts the
// icons. The item index is the icon's place on the page, not its slot, since the slot changes with
// scrolling.
void KSubEmotPageBase::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t icons = IconCount();
    for (int32_t i = 0; i < icons && i < m_vecChild.Count(); ++i) {
        m_apIcon[i] = dynamic_cast<KItemPicture*>(m_vecChild[i]);
        if (m_apIcon[i]) m_apIcon[i]->SetItemIndex(i);
    }
    // The bar sits right after the icons, so the count has to exceed the number of icons before
    // that index may be read.
    if (Scrolls() && m_vecChild.Count() > icons) m_pScrollBar = dynamic_cast<KScrollBarBase*>(m_vecChild[icons]);
    UpdateData();
    K_GUARD_END(u"KSubEmotPageBase::InitWindow")
}

// Turns a slot into an emotion id. The query returns 0 on success, so id may be used only when
// this returns true. Pages override it to read another list, and UpdateData, dragging and tips all
// go through it, which keeps them on the same id for a slot.
bool KSubEmotPageBase::SlotEmotion(int32_t slot, uint32_t& id) const {
    K_GUARD_BEGIN
    const CMotionManager* motions = Motions();
    return slot >= 0 && slot < SlotCount() && motions && motions->QueryAvailableEmotionSymbol(slot, id) == 0;
    K_GUARD_END(u"KSubEmotPageBase::SlotEmotion")
}

// Same contract as the base version, but the slot counts through the available motions instead of
// the emotion symbols.
bool KSubEmotAnimat::SlotEmotion(int32_t slot, uint32_t& id) const {
    K_GUARD_BEGIN
    const CMotionManager* motions = Motions();
    return slot >= 0 && slot < SlotCount() && motions && motions->QueryAvailableMotion(slot, id) == 0;
    K_GUARD_END(u"KSubEmotAnimat::SlotEmotion")
}

// Needs no motion manager: the id is the base plus the slot, so slot 3 gives kBattleMessageBase +
// 3 and a slot in range succeeds whatever the player has unlocked. KOrvanEmotionDlg::OnCommand
// repeats this sum for type 2, and the two must stay equal.
bool KSubBattleMessage::SlotEmotion(int32_t slot, uint32_t& id) const {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= SlotCount()) return false;
    id = KOrvanEmotionDlg::kBattleMessageBase + uint32_t(slot);
    return true;
    K_GUARD_END(u"KSubBattleMessage::SlotEmotion")
}

// Rebuilds the visible icons from the current first row. Everything is hidden first, so icons past
// the last emotion stay hidden once the second loop stops early.
void KSubEmotPageBase::UpdateData() {
    K_GUARD_BEGIN
    const int32_t icons = IconCount();
    for (int32_t i = 0; i < icons; ++i)
        if (m_apIcon[i]) m_apIcon[i]->ShowWindow(eShow_Hide, 0);
    CMotionManager* motions = Motions();
    for (int32_t i = 0; i < icons; ++i) {
        const int32_t slot = SlotOfIcon(i);
        // A page scrolled near its end can have icons whose slots lie beyond the last one. Slots
        // are expected to rise with the icon number, so the rest can be skipped.
        if (slot >= SlotCount()) break;
        uint32_t id = 0;
        // The first slot without an emotion ends the filling. This relies on the available
        // emotions being packed from slot 0 without gaps; an icon after a gap would stay hidden.
        if (!SlotEmotion(slot, id)) break;
        // Missing icons are skipped, not treated as the end, so one wrong child in the layout does
        // not blank the icons after it.
        if (!m_apIcon[i]) continue;
        // The manager can still be null here on the battle page, whose SlotEmotion does not ask
        // it; the icon then gets an empty picture name but is shown.
        m_apIcon[i]->SetItemPic(motions ? motions->GetEmotionIconName(id) : KBasicString(), 1);
        m_apIcon[i]->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KSubEmotPageBase::UpdateData")
}

// The bar counts rows, not slots: its position becomes the first visible row, and UpdateData then
// maps the same icons to other slots. Negative positions count as row 0.
void KSubEmotPageBase::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (!Scrolls()) return;
    m_nFirstRow = std::max(0, position);
    UpdateData();
    K_GUARD_END(u"KSubEmotPageBase::OnScrollBarNotify")
}

int KSubEmotPageBase::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    // The battle-message page has no scroll bar and no wheel of its own: the
    // wheel goes on as any window's would (to a hovered child, else unused).
    if (!Scrolls()) return KWindowBase::OnMouseWheel(delta);
    // From here on the wheel counts as handled, even if nothing moves.
    if (delta == 0) return 1;
    if (!m_pScrollBar) return 1;
    const int32_t now = m_pScrollBar->GetPosition();
    // Only the sign of delta counts, so a notch moves one row whatever its size. With a range of
    // 6, a negative delta takes position 4 to 5 and leaves 6 at 6; a positive one leaves 0 at 0.
    m_pScrollBar->SetPosition(delta < 0 ? std::min(now + 1, m_pScrollBar->m_nRange) : std::max(now - 1, 0));
    return 1;
    K_GUARD_END(u"KSubEmotPageBase::OnMouseWheel")
}

// Passes an icon's click or double click to the parent. The icon number in param is replaced by a
// word with the slot in the low 16 bits and the page type above it, while command goes on
// unchanged so that the window can still tell the two events apart. Returns 0 for events it does
// not take.
int KSubEmotPageBase::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu, sub = command >> 16;
    if ((event != 1 && event != 3) || sub != kEmotionIconCommand) return 0;
    const int32_t icon = int32_t(param);
    if (icon < 0 || icon >= IconCount()) return 0;
    // The shift binds tighter than the or. Slot 12 on a page of type 1 gives 0x0001000C. The top
    // byte stays 0, which tells the window that the low half is a slot still to be looked up and
    // not a finished id.
    const uint32_t word = uint32_t(SlotOfIcon(icon)) | CommandType() << 16;
    return m_pParent ? m_pParent->OnCommand(command, intptr_t(word)) : 0;
    K_GUARD_END(u"KSubEmotPageBase::OnCommand")
}

// Fills the drag data for an icon and returns 1, or returns 0 if there is nothing to drag. A
// hidden icon is refused because UpdateData found no emotion for it and its picture may be left
// from an earlier fill.
int KSubEmotPageBase::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data || element < 0 || element >= IconCount() || !m_apIcon[element] || m_apIcon[element]->IsHidden()) return 0;
    const int32_t slot = SlotOfIcon(element);
    uint32_t id = 0;
    if (!SlotEmotion(slot, id)) return 0;
    // Cleared only after the tests have passed, so a refused drag leaves the caller's data as it
    // was.
    data->Clear();
    data->m_wDragType = DragKind();
    data->m_wSourceKind = DragKind();
    data->m_dwItemId = id;
    // Drag kind 22 carries slot 0 and is told apart by the item id alone; other kinds carry their
    // real slot.
    data->m_wSlotIndex = uint16_t(DragKind() == 22 ? 0 : slot);
    data->m_pSourceWindow = this;
    if (CMotionManager* motions = Motions()) data->m_strPicName = motions->GetEmotionIconName(id);
    return 1;
    K_GUARD_END(u"KSubEmotPageBase::AskDragData")
}

// Returns 0 when a tip was built and 1 when there is none. The start mode and direction are set
// before the tests, so the caller gets them in both cases. The tip handed out is the page's own
// m_TipData: it lives as long as the page and the next query overwrites it.
int KSubEmotPageBase::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                   int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (!data || index < 0 || index >= IconCount()) return 1;
    // The column stays and the row moves by the scrolled rows. With 5 columns and a first row of
    // 2, icon 7 is column 2 of row 1, so slot 2 + (1 + 2) * 5 = 17.
    const int32_t slot = (index % kColumns) + (index / kColumns + m_nFirstRow) * kColumns;
    uint32_t id = 0;
    if (slot >= SlotCount() || !SlotEmotion(slot, id)) return 1;
    m_TipData.GenerateEmotionTipData(id);
    // Adds the id, and for the two looked-up lists also the slot, as a grey line while debug
    // output is on.
    if (IsDebugOutputOn()) {
        const KColor grey{255, 130, 130, 140};
        KBasicString line;
        if (CommandType() == 2) {
            line = KBasicString(u"BattleMessageID=");
            line += Decimal(id);
        } else {
            // The table's text is the format of the id and the slot ("%d"
            // twice); the formatter prints a conversion it has no number for
            // as written.
            const KBasicString format = StringText(CommandType() == 0 ? 14172 : 14173);
            line.sprintf(format.c_str(), int32_t(id), slot);
        }
        m_TipData.AddNewLineTipString(line, grey, 1, 0);
    }
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KSubEmotPageBase::QueryTipData")
}

// ---- the window -----------------------------------------------------------------------------

KOrvanEmotionDlg* KOrvanEmotionDlg::Find() {
    return KWindowManager::Find<KOrvanEmotionDlg>(kKind);
}

// Binds children 0 to 4 by position. A child that is absent or of another type leaves its pointer
// null, because dynamic_cast of null is null too, and the later code tests for that instead of
// failing on an incomplete layout.
void KOrvanEmotionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    auto child = [this](int32_t i) { return i < m_vecChild.Count() ? m_vecChild[i] : nullptr; };
    m_pCloseBtn = dynamic_cast<KButtonBase*>(child(0));
    m_pSymbolPage = dynamic_cast<KSubEmotSymbol*>(child(1));
    m_pMotionPage = dynamic_cast<KSubEmotAnimat*>(child(2));
    m_pBattlePage = dynamic_cast<KSubBattleMessage*>(child(3));
    m_pHelpBtn = dynamic_cast<KButtonBase*>(child(4));
    if (m_pCloseBtn)
        m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    if (m_pHelpBtn) {
        m_pHelpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
        const int32_t open = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
        // With no system config the version counts as 0, which hides the help button.
        m_pHelpBtn->ShowWindow(open == 1 || open == 2 ? eShow_Show : eShow_Hide, 0);
    }
    UpdateData();
    K_GUARD_END(u"KOrvanEmotionDlg::InitWindow")
}

void KOrvanEmotionDlg::UpdateData() {
    K_GUARD_BEGIN
    if (m_pSymbolPage) m_pSymbolPage->UpdateData();
    if (m_pMotionPage) m_pMotionPage->UpdateData();
    if (m_pBattlePage) m_pBattlePage->UpdateData();
    K_GUARD_END(u"KOrvanEmotionDlg::UpdateData")
}

// Calls the base class first and returns its result whatever follows. The pages are refilled when
// the window is shown, so changes made to the available emotions while it was hidden appear then.
int KOrvanEmotionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        const KPlayerFace main = KPlayerFace::MainPlayer();
        // The tip pops up on showing as long as the player's function flag 44 is clear; this
        // method only reads the flag.
        if (main && !main.GetGameFunctionFlag(0, 44) && KOrvansWindowManager::s_pGuideTipDlg)
            KOrvansWindowManager::s_pGuideTipDlg->PopTip(44, 65039, StringText(14177), 0);
        UpdateData();
    }
    return result;
    K_GUARD_END(u"KOrvanEmotionDlg::OnShowWindow")
}

// Also the close button's click handler. Without a close button, or while the button is in state
// 2, the window stays open.
void KOrvanEmotionDlg::OnCancel() {
    K_GUARD_BEGIN
    if (!m_pCloseBtn || m_pCloseBtn->m_nButtonState == 2) return;
    // Called before hiding, while the button is still on a shown window, so that it is told the
    // pointer has left.
    m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanEmotionDlg::OnCancel")
}

// Decodes the word: bits 24-31 say what the value is (0 a slot, 1 a finished id), bits 16-23 the
// type, bits 0-15 the value. 0x01030002 therefore runs macro 2, while 0x0001000C plays the motion
// in slot 12. A finished id can be no larger than 65535. Returns 1 once a handler was called and 0
// otherwise.
int KOrvanEmotionDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t word = uint32_t(param);
    const uint32_t argument = word >> 24, type = (word >> 16) & 0xFFu, value = word & 0xFFFFu;
    const uint32_t event = command & 0xFFFFu, sub = command >> 16;
    // Sub 8 counts for a single click only. The base page forwards nothing but sub 7, so 8 reaches
    // this method by another route.
    const bool click = (event == 1 && (sub == 7 || sub == 8)) || (event == 3 && sub == 7);
    // The word is read before the event is looked at, so a malformed word
    // is logged whatever event carried it.
    uint32_t id = value;
    // A slot is resolved now, not when the icon was drawn, so an emotion that is no longer
    // available ends here with 0. Type 3 falls into the default: macros have no slots and must
    // come with argument 1.
    if (argument == 0) {
        CMotionManager* motions = Motions();
        bool found = false;
        switch (type) {
        case 0: found = motions && motions->QueryAvailableEmotionSymbol(int32_t(value), id) == 0; break;
        case 1: found = motions && motions->QueryAvailableMotion(int32_t(value), id) == 0; break;
        case 2:
            id = kBattleMessageBase + value;
            found = true;
            break;
        default:
            Log(LOG_ERROR, u"KOrvanEmotionDlg::OnCommand() nEmotionCommandType=%d\n", int32_t(type));
            return 0;
        }
        if (!found) return 0;
    } else if (argument != 1) {
        Log(LOG_ERROR, u"KOrvanEmotionDlg::OnCommand() nEmotionArgumentType=%d\n", int32_t(argument));
        return 0;
    }
    if (!click) return 0;
    switch (type) {
    case 0: OnEmotSymbol(id); return 1;
    case 1: OnEmotAnimat(id); return 1;
    // The handler's result is dropped: a refused message still counts as a handled click, so the
    // caller gets 1.
    case 2: OnBattleMessage(id); return 1;
    case 3: OnMacroCmd(id); return 1;
    default:
        Log(LOG_ERROR,
            event == 3 ? u"KOrvanEmotionDlg::OnCommand()eCmd_LDBClick nEmotionCommandType=%d\n"
                       : u"KOrvanEmotionDlg::OnCommand()eCmd_LClick nEmotionCommandType=%d\n",
            int32_t(type));
        return 0;
    }
    K_GUARD_END(u"KOrvanEmotionDlg::OnCommand")
}

void KOrvanEmotionDlg::OnEmotSymbol(uint32_t id) {
    K_GUARD_BEGIN
    if (CMotionManager* motions = Motions()) motions->PlayMotioSymbol(id);
    K_GUARD_END(u"KOrvanEmotionDlg::OnEmotSymbol")
}

void KOrvanEmotionDlg::OnEmotAnimat(uint32_t id) {
    K_GUARD_BEGIN
    if (CMotionManager* motions = Motions()) motions->PlayMotion(id);
    K_GUARD_END(u"KOrvanEmotionDlg::OnEmotAnimat")
}

// Puts a battle message into the chat input; it sends nothing itself. The player must be on a map
// of instance type 1 or 12 and must lead the team or be in a raid. A plain team member on a type
// 12 map thus gets text 4705, while a raid member passes without leading anything. Returns 0 when
// the text was inserted and -1 otherwise.
int KOrvanEmotionDlg::OnBattleMessage(uint32_t id) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // With no player or no map data the type is 0, which the next test refuses like a wrong map.
    const int32_t mapType = main && main.GetNowMapData() ? main.GetNowMapData()->m_eInstanceType : 0;
    if (mapType != 1 && mapType != 12) {
        Show(4704);
        return -1;
    }
    const bool leader = CTeamManager::Exists() && CTeamManager::Instance()->IsLeader();
    const bool raid = CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid();
    if (!leader && !raid) {
        Show(4705);
        return -1;
    }
    CMotionManager* motions = Motions();
    SMotionData* row = nullptr;
    // Success is a return of 0, but the row is tested as well because its name is read below.
    if (!motions || motions->GetMotionDatabyMotionID(id, row) != 0 || !row) return -1;
    SGamePlaySettings* game = GamePlaySettings();
    KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg;
    if (!game || !chat) return -1;
    // A row named Help gives the text \SHelp\, the name enclosed between the marker and a closing
    // backslash.
    KBasicString tag = u"\\S";
    tag += row->m_strName;
    tag += u"\\";
    // InsertWindowText takes no argument, so the tag has to be stored in the shared settings
    // before the call.
    game->m_strShareMessage = tag;
    chat->InsertWindowText();
    return 0;
    K_GUARD_END(u"KOrvanEmotionDlg::OnBattleMessage")
}

// Runs macros 0 to 9; other numbers only write a debug line. The window macros 2 to 8 check the
// talent first, then close the window if it is open, and test the legal command last, so an open
// window can be closed even when opening it would be blocked.
void KOrvanEmotionDlg::OnMacroCmd(uint32_t number) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    auto refuse = [] { Show(1063); };
    // Macros 2 and 3 wait for the talent values of kind 16 and 17, the
    // poison macros 4-8 for the talent flag of their mode.
    auto talentValue = [main](bool second) {
        return (second ? main.SkillAreaState()->m_byTalentValueB : main.SkillAreaState()->m_byTalentValueA) != 0;
    };
    // True means the window was open and is now hidden, which ends the macro. Null gives false, so
    // callers must test for null themselves before going on to open.
    auto toggleOff = [](KDialogBase* window) {
        if (!window || window->IsHidden()) return false;
        window->ShowWindow(eShow_Hide, 0);
        return true;
    };
    // Worked out once for macros 2 to 8. Macros 0, 1 and 9 do not look at it.
    const bool legal = main.CheckIsLegalCommand(kMacroLegalCommand);
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    switch (number) {
    case 0: {
        auto* controller = main.GetMainController();
        if (controller && main.GetTargetPawn()) controller->ClientEvent_ClickMob(main.GetTargetPawn());
        return;
    }
    case 1:
        if (auto* controller = main.GetMainController())
            controller->TargetNearPawn(1);
        return;
    case 2: {
        if (!talentValue(false)) return refuse();
        KDialogBase* window = EmotionDialog(773);
        if (!window) return;
        // A shown window of another manufacture than the talent's own (an
        // NPC's) stays open and says so.
        if (auto* manufacture = dynamic_cast<KOrvanItemManufactDlg*>(window);
            manufacture && !manufacture->IsHidden() && manufacture->m_eManufactType != kTalentManufactType) {
            Show(15958);
            return;
        }
        // Has to come after the test above, or a window opened through an NPC would be closed by
        // the macro.
        if (toggleOff(window)) return;
        if (!legal) return Debug(u"Debug: KOrvanEmotionDlg::OnMacroCmd()1 CheckIsLegalCommand Block OK");
        // A block that is already in force is not requested a second time.
        if (items && items->IsBlockNonStateItem())
            return Debug(u"Debug: KOrvanEmotionDlg::OnMacroCmd()1 IsNonStateItemBlock Block OK");
        // The window is not shown here; this branch only makes the request, with 0 for this window
        // and 1 for the one of macro 3.
        if (items) items->C2SBlockNonStateItem(main.Get(), 0, 1);
        return;
    }
    case 3: {
        if (!talentValue(true)) return refuse();
        KDialogBase* window = EmotionDialog(774);
        if (!window || toggleOff(window)) return;
        if (!legal) return Debug(u"Debug: KOrvanEmotionDlg::OnMacroCmd()2 CheckIsLegalCommand Block OK");
        if (items && items->IsBlockNonStateItem())
            return Debug(u"Debug: KOrvanEmotionDlg::OnMacroCmd()2 IsNonStateItemBlock Block OK");
        if (items) items->C2SBlockNonStateItem(main.Get(), 1, 1);
        return;
    }
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
        // Macros 4 to 8 become modes 0 to 4, used for both the talent flag and the poison type:
        // macro 6 is mode 2.
        const int32_t mode = int32_t(number) - 4;
        if (!main.GetTalentFlag(mode)) return refuse();
        KDialogBase* window = EmotionDialog(805);
        // The five modes share one window, so a macro for another mode closes it too. With mode 1
        // open, macro 7 first closes the window and only a second run opens it in mode 3.
        if (!window || toggleOff(window)) return;
        if (!legal) return Debug(u"Debug: KOrvanEmotionDlg::OnMacroCmd()2 CheckIsLegalCommand Block OK");
        // Set before showing, so the window comes up in the wanted mode.
        if (auto* poison = dynamic_cast<KOrvanPoisonMakeDlg*>(window)) poison->SetPoisonType(mode);
        window->ShowWindow(eShow_Show, 0);
        return;
    }
    case 9: {
        KDialogBase* window = EmotionDialog(808);
        if (!window) return;
        // Opening needs a guild, closing does not: a shown window goes to the else branch even if
        // the player has no guild.
        if (window->IsHidden() && main.GetGuildID() != 0) {
            window->ShowWindow(eShow_Show, 0);
            // The keys go to the siege window even when its layout keeps it
            // from taking them as it is shown (once it is shown at all).
            if (!window->IsHidden()) window->ObtainFocus();
            if (auto* siege = dynamic_cast<KOrvanSiegeManufactDlg*>(window)) {
                siege->UpdateManufactType(0);
                siege->SetLifeSkillFlag(0);
                // Comes last, after the type and the flag have been set, so that the refresh works
                // from the new values.
                siege->UpdateManufactUI();
            }
        } else {
            window->ShowWindow(eShow_Hide, 0);
        }
        return;
    }
    default: Debug(u"Debug: KOrvanEmotionDlg::OnMacroCmd() ERROR"); return;
    }
    K_GUARD_END(u"KOrvanEmotionDlg::OnMacroCmd")
}

// Reached through the stall hook set at the top. A player already in a stall state gets the setup
// window back; otherwise a stall is requested through C2SKeepStall, unless the setup window's
// exclusive check objects.
void KOrvanEmotionDlg::OnStallFunc() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const KPlayerController* controller = main ? main.GetPlayerController() : nullptr;
    // -1 stands for having no player or controller, which leads to the request branch, where the
    // player is tested again.
    const int32_t state = controller ? controller->GetCurrentStateID() : -1;
    KDialogBase* setup = EmotionDialog(1280);
    if (state == EPS_Stall || state == EPS_PreStall) {
        // The sell setup is updated before the window is shown, and only for a running stall, not
        // for one still in EPS_PreStall.
        if (state == EPS_Stall) STradeWindowHooks::UpdateStallSellSetup(1);
        if (setup) setup->ShowWindow(eShow_Show, 0);
        return;
    }
    // Instance() needs no Exists() test here: a setup window that is not null came from that
    // manager. Without a setup window the check is skipped and the request still goes out.
    if (setup && KWindowManager::Instance()->CheckWindowExclusive(setup, 0) != 0) return;
    if (main) main.C2SKeepStall(0);
    K_GUARD_END(u"KOrvanEmotionDlg::OnStallFunc")
}

void KOrvanEmotionDlg::OnOpenHelpDlg() { K_GUARD_BEGIN KOrvanHelpVirClass::OpenRegionExposition(kHelpEntry);  K_GUARD_END(u"KOrvanEmotionDlg::OnOpenHelpDlg") }
