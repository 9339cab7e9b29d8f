/*
 * Runs one bar of shortcut slots that shows one page, numbered 0 to 5, of the main player's
 * shortcut set. A slot's link is the set's entry at page index times kIconCount plus slot, so the
 * page index decides what drawing, use, tips and drags refer to, and a negative index makes them
 * do nothing. A key press or click goes through OnFnCallBackCommon to OnCommand, which checks the
 * owner dialog's timing and passes the use to HandOverUse, and that forwards it to the window that
 * handles the link's type. Drags start in AskDragData, which notes the slot that OnDrop and
 * OnDropped later read. InitWindow has to run first, because it fills the child pointers the rest
 * works with.
 */
#include "skills/KOrvanShortcutPage.h"

#include <string>

#include "base/GamePlaySettings.h"
#include "base/OrvansDialogKinds_Chat_Emotion.h"
#include "base/OrvansDialogKinds_Items_Backpack.h"
#include "base/OrvansDialogKinds_Skills.h"
#include "base/StringInfoManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KConfigTokenBase.h"
#include "input/InputManager.h"
#include "input/InputMapper.h"
#include "base/ItemRecords.h"
#include "base/SkillItemHooks.h"
#include "particles/EmitterManager.h"
#include "render/KRenderInterface.h"
#include "base/KPlayerFace.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/DragKind.h"
#include "ui/KDragDrop.h"
#include "ui/KWindowManager.h"

// The runtime class registered here is what OnDrop tests with IsKindOf to recognise another bar as
// the source of a drag.
IMPLEMENT_KRUNTIME_CLASS(KOrvanShortcutPage, KWindowBase, 0)

void KOrvanShortcutPage::class_PropertiesSetup() {}

namespace {

constexpr int32_t kShortcutPageLog = 25;

// The class is checked before the cast, so a layout child of another kind gives null instead of a
// wrongly typed pointer. InitWindow then leaves that button without a handler.
KButtonBase* ShortcutPageButton(KWindowBase* child) {
    return child && child->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(child) : nullptr;
}

KAcceleratePicture* ShortcutPageIcon(KWindowBase* child) {
    return child && child->IsKindOf(KRUNTIME_CLASS(KAcceleratePicture)) ? static_cast<KAcceleratePicture*>(child)
                                                                         : nullptr;
}

// The left and top edges count as inside, the right and bottom edges do not, so windows side by
// side never both claim a point. A window at x 100 with width 32 covers 100 to 131.
bool ShortcutPagePointInside(const KWindowBase& window, const KPoint& point) {
    const KPoint at = window.GetWindowPos();
    return point.x >= at.x && point.x < at.x + window.m_nWidth && point.y >= at.y && point.y < at.y + window.m_nHeight;
}

// Without an input manager the answer is (-1, -1), which lies outside any window placed at
// non-negative coordinates, so the hit tests simply fail.
KPoint ShortcutPageCursor() {
    if (!CInputManager::Exists()) return KPoint{-1, -1};
    return CInputManager::Instance()->m_ptCursor;
}

// Null until there is a main player. The set is looked up again on each call rather than stored,
// so callers test the result every time.
CPlayerShortcut* ShortcutPageSet() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetPlayerShortcut() : nullptr;
}

// A text of the string table (the tips' table), empty when it has none.
KBasicString ShortcutPageString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The drag types a slot can take as a link. AskDragDock asks ShortcutLinkRefused first and logs a
// type that is in neither list, so a new drag type has to be entered in one of the two.
bool ShortcutLinkAccepted(uint16_t type) {
    switch (type) {
        case 1: case 2: case 3: case 5: case 6: case 8: case 15: case 22: return true;
        default: return false;
    }
}

// Known types that are turned down without a log line.
bool ShortcutLinkRefused(uint16_t type) {
    switch (type) {
        case 7: case 9: case 10: case 11: case 13: case 14: case 16: case 18: case 21: case 29: return true;
        default: return false;
    }
}


}  // namespace

// Climbs the parent chain to the nearest shortcut dialog. Null is a valid answer for a bar outside
// one: its uses then go out without the timing check, and the page buttons do nothing.
KOrvanShortcutDlg* KOrvanShortcutPage::OwnerDialog() const {
    K_GUARD_BEGIN
    for (KWindowBase* w = m_pParent; w; w = w->m_pParent)
        if (w->IsKindOf(KRUNTIME_CLASS(KOrvanShortcutDlg))) return static_cast<KOrvanShortcutDlg*>(w);
    return nullptr;
    K_GUARD_END(u"KOrvanShortcutPage::OwnerDialog")
}

void KOrvanShortcutPage::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // A layout with too few children is logged but not fatal. The bar carries on with the children
    // it has.
    const int32_t n = m_vecChild.Count();
    if (n < kChildCount)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kShortcutPageLog,
                                            u"KOrvanShortcutPage: the bar has %d of its %d layout children\n", n,
                                            kChildCount);
    // Indices past the end give null, so every pointer taken from the layout may be null and is
    // tested before use.
    auto child = [&](int32_t i) -> KWindowBase* { return i < n ? m_vecChild[i] : nullptr; };
    m_pPageUp = ShortcutPageButton(child(kChildPageUp));
    // The handlers hold a plain pointer to this page, so they must not be called once the page is
    // gone.
    if (m_pPageUp) m_pPageUp->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnPageUpCallBack(); };
    m_pPageDn = ShortcutPageButton(child(kChildPageDn));
    if (m_pPageDn) m_pPageDn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnPageDnCallBack(); };
    for (int32_t i = 0; i < kIconCount; ++i) {
        KAcceleratePicture* icon = ShortcutPageIcon(child(kChildFirstIcon + i));
        m_apIcon[size_t(i)] = icon;
        if (icon) {
            icon->SetSubID(uint8_t(i));
            icon->m_nDialogKind = eDialog_ShortcutDlg;
            // The slot's click callback (after the click's command to the
            // page): the same road as the slot's function key, with the
            // click's state (1, the left button let go).
            icon->m_pfnClickHandler = [this, i](const KPoint&, const KPoint&, int32_t state) {
                (this->*FnKeyCallBackOf(i))(0, 0, uint8_t(state));
            };
        }
    }
    m_pLabel = child(kChildLabel);
    m_pBack = child(kChildBack);
    m_pHandle = child(kChildHandle);
    K_GUARD_END(u"KOrvanShortcutPage::InitWindow")
}

// Only stores the number. Icons, item data and the saved setting stay as they were until the
// caller refreshes them, as ShortcutPageWalk does after a swap. A page outside 0 to 5 is logged
// and the current one is kept.
void KOrvanShortcutPage::SetPageIndex(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page > 5) {
        ShortcutDebugLine(u"Debug：SetPageIndex() nPage");
        return;
    }
    m_nPageIndex = page;
    K_GUARD_END(u"KOrvanShortcutPage::SetPageIndex")
}

// Null means either a slot out of range, which is logged, or a slot whose icon the layout lacks,
// which is not.
KAcceleratePicture* KOrvanShortcutPage::GetShortcutPic(int32_t slot) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= kIconCount) {
        ShortcutDebugLine(u"Debug：OnFnCallBackCommon() nIcon");
        return nullptr;
    }
    return m_apIcon[size_t(slot)];
    K_GUARD_END(u"KOrvanShortcutPage::GetShortcutPic")
}

void KOrvanShortcutPage::RefreshShortcutPic() {
    K_GUARD_BEGIN
    if (CPlayerShortcut* shortcut = ShortcutPageSet())
        if (m_nPageIndex >= 0) shortcut->UpdateShortcut(m_nPageIndex);
    K_GUARD_END(u"KOrvanShortcutPage::RefreshShortcutPic")
}

// Row 1 reads the key texts of the commands FUNCTION_1, FUNCTION_2 and so on, row 2 those of
// FUNCTION_2_1, FUNCTION_2_2 and so on. Slots count from 0 but commands from 1, so slot 0 of row 2
// asks for FUNCTION_2_1. Any other row leaves the texts untouched.
void KOrvanShortcutPage::RefreshShortcutStr(int32_t row) {
    K_GUARD_BEGIN
    if (row != 1 && row != 2) return;
    for (int32_t i = 0; i < kIconCount; ++i) {
        std::u16string name = row == 1 ? u"FUNCTION_" : u"FUNCTION_2_";
        // The characters are plain decimal digits, so widening them one by one is a correct
        // conversion to UTF-16.
        for (char c : std::to_string(i + 1)) name += char16_t(c);
        m_astrKey[size_t(i)] = GetShortcutShortKey(KBasicString(name.c_str()));
    }
    K_GUARD_END(u"KOrvanShortcutPage::RefreshShortcutStr")
}

KBasicString KOrvanShortcutPage::GetShortcutShortKey(const KBasicString& command) {
    K_GUARD_BEGIN
    CInputMapper* mapper = CInputManager::Exists() ? CInputManager::Instance()->GetInputMapper() : nullptr;
    KBasicString text;
    // A result of 0 means the command has no key text. The string is emptied then, and
    // RenderWindow draws no label for an empty one.
    if (mapper && mapper->GetKeyShortStrByCmdStr(command, text) == 0) text = KBasicString();
    return text;
    K_GUARD_END(u"KOrvanShortcutPage::GetShortcutShortKey")
}

// Clicks and function keys share these callbacks. A slot out of range gives a null member pointer,
// which must not be called; InitWindow calls it without a test because its loop index stays in
// range.
KOrvanShortcutPage::FnKeyCallBack KOrvanShortcutPage::FnKeyCallBackOf(int32_t slot) {
    K_GUARD_BEGIN
    static constexpr FnKeyCallBack kKeys[kIconCount] = {
        &KOrvanShortcutPage::OnF1CallBack, &KOrvanShortcutPage::OnF2CallBack, &KOrvanShortcutPage::OnF3CallBack,
        &KOrvanShortcutPage::OnF4CallBack, &KOrvanShortcutPage::OnF5CallBack, &KOrvanShortcutPage::OnF6CallBack,
        &KOrvanShortcutPage::OnF7CallBack, &KOrvanShortcutPage::OnF8CallBack, &KOrvanShortcutPage::OnF9CallBack,
        &KOrvanShortcutPage::OnF10CallBack};
    return slot >= 0 && slot < kIconCount ? kKeys[size_t(slot)] : nullptr;
    K_GUARD_END(u"KOrvanShortcutPage::FnKeyCallBackOf")
}

// Returns 0 when there is no shortcut set or the slot is out of range, and 1 otherwise, even if
// nothing was used.
int KOrvanShortcutPage::OnFnCallBackCommon(uint8_t keyState, int32_t slot) {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = ShortcutPageSet();
    if (!shortcut) return 0;
    // The dialog is raised before the slot and key state are looked at, so a press on an empty
    // slot brings it to the front as well.
    if (KOrvanShortcutDlg* dialog = OwnerDialog())
        if (KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(dialog);
    if (slot < 0 || slot >= kIconCount) {
        ShortcutDebugLine(u"Debug：OnFnCallBackCommon() nIcon");
        return 0;
    }
    if (keyState != kKeyPressed || m_nPageIndex < 0) return 1;
    if (shortcut->Entry(m_nPageIndex * kIconCount + slot).byType == 0) return 1;
    // The sub-command sits in the upper 16 bits and the event, 1, in the lower 16. The shift binds
    // tighter than the OR, so no brackets are needed.
    OnCommand(kSubUseSelf << 16 | 1, slot);
    return 1;
    K_GUARD_END(u"KOrvanShortcutPage::OnFnCallBackCommon")
}

// Looks only at backpack links, since they alone depend on item pages being loaded. One link into
// an unloaded page makes the answer 0, while a page of skills or emotions, or an empty one, gives
// 1 even without a backpack.
int32_t KOrvanShortcutPage::IsItemDataLoaded() const {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const CPlayerShortcut* shortcut = ShortcutPageSet();
    if (!main || !shortcut || m_nPageIndex < 0) return 0;
    CItemAreaMain* pack = main.GetItemAreaMain();
    for (int32_t i = 0; i < kIconCount; ++i) {
        const SShortcutData& e = shortcut->Entry(m_nPageIndex * kIconCount + i);
        if (e.byType != CPlayerShortcut::kPlaceBackpack) continue;
        if (!pack || !SSkillItemHooks::IsLoadedPageData(pack, SSkillItemHooks::TransGlobalIndex2Page(pack, e.byIndex)))
            return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanShortcutPage::IsItemDataLoaded")
}

// ---- using a slot ---------------------------------------------------------------------------

int KOrvanShortcutPage::OnCommand(uint32_t command, intptr_t param) {
    // Accepts a use for events 1 and 3 and returns 1 on every path, so the result does not tell
    // whether anything was used.
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (event != 1 && event != 3) return 1;
    CPlayerShortcut* shortcut = ShortcutPageSet();
    if (!shortcut || m_nPageIndex < 0) return 1;
    // The slot is the low byte of the parameter. The mask keeps it within 0 to 255, so only the
    // upper bound needs a check.
    const int32_t slot = int32_t(param & 0xFF);
    if (slot >= kIconCount) {
        ShortcutDebugLine(u"Debug：OnFnCallBackCommon() nIcon");
        return 1;
    }
    if (shortcut->Entry(m_nPageIndex * kIconCount + slot).byType == 0) return 1;
    if (sub == kSubUseLink) {
        ShortcutDebugLine(u"DEBUG: KOrvanShortcutDlg::OnCommand() EUE_UseLink");
        return 1;
    }
    if (sub != kSubUseSelf) return 1;
    KOrvanShortcutDlg* dialog = OwnerDialog();
    // A use that comes too early is stored with its page, command and parameter, which is all that
    // is needed to issue it again. It is not handed over now.
    if (dialog && !dialog->UseAllowedNow()) {
        dialog->SetPendingUse(m_nPageIndex, command, uint32_t(param));
        return 1;
    }
    // The timer restarts before the hand-over, so an attempt that HandOverUse then drops, for
    // example for a missing item, still counts.
    if (dialog) dialog->RestartUseTimer();
    // The sub-command changes from UseSelf to UseLink while the event is kept. UseLink is what the
    // receiving windows are sent; a page that gets it for itself only logs it.
    HandOverUse(*shortcut, kSubUseLink << 16 | event, slot);
    return 1;
    K_GUARD_END(u"KOrvanShortcutPage::OnCommand")
}

// Chooses the receiver by link type. Nothing is reported back to OnCommand when a window is absent
// or a check fails.
void KOrvanShortcutPage::HandOverUse(CPlayerShortcut& shortcut, uint32_t command, int32_t slot) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    // A copy, not a reference, so the link being routed stays the same even if a called window
    // changes the shortcut set meanwhile.
    const SShortcutData e = shortcut.Entry(m_nPageIndex * kIconCount + slot);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    // True means only that the target window existed and got the command, not that it used
    // anything. The skill case alone reads the result, to choose its fallback.
    auto toDialog = [&](uint16_t kind, uint32_t word) {
        if (!windows) return false;
        KDialogBase* target = windows->GetDialog(kind);
        if (!target) return false;
        target->OnCommand(command, intptr_t(word));
        return true;
    };
    switch (e.byType) {
        case CPlayerShortcut::kPlaceBackpack: {
            const int32_t state = main.GetCurrentStateID();
            // Backpack links do nothing while the player is setting up a stall. With the stall
            // open they work, except for an item that is itself in the stall, which gets message
            // 2824.
            if (state == KPlayerFace::kStatePreStall) return;
            CItemAreaMain* pack = main.GetItemAreaMain();
            if (!pack) return;
            if (state == KPlayerFace::kStateStall) {
                CCompItemData* held = nullptr;
                // The item is taken from the slot, not from the link's id, because the stall check
                // needs the id of the piece that lies there now.
                if (SSkillItemHooks::AreaItemByIdx(pack, e.byIndex, held) != SSkillItemHooks::kFound || !held) return;
                if (main.IsItemInStall(SSkillItemHooks::ItemIdOf(held))) {
                    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(2824);
                    return;
                }
            }
            // A link stores an item id and a global slot. Both must still match, otherwise a
            // different item moved into that slot would be used in its place.
            if (SSkillItemHooks::AreaHoldsItemAt(pack, e.unID, e.byIndex) != SSkillItemHooks::kFound) {
                main.ShowItemResponseError(1, 11, e.unID, e.byIndex);
                return;
            }
            // The backpack window's UseLink uses the item in that global slot
            // (the click's event travels with it: the window serves a click).
            toDialog(eDialog_BackpackMainDlg, e.byIndex);
            return;
        }
        case CPlayerShortcut::kPlaceEquipment: {
            // The role page of the character window in use (0x100, or 0x11E
            // with the extended window) takes off the piece in that slot.
            KOrvanCharStateDlg* state = KOrvanCharStateDlg::Find();
            if (KRolePage* role = state ? state->GetRolePage() : nullptr)
                role->OnCommand(command, intptr_t(e.byIndex));
            return;
        }
        // The skill tree gets one 32-bit word with the skill id in the upper half and the entry's
        // index in the low byte. Id 300 with index 2 gives 300 * 65536 + 2 = 19660802.
        case CPlayerShortcut::kTypeSkill:
            // Skill ids are 16-bit: a link id above 65535 names no skill, and
            // cut to 16 bits in the use word it would use another one.
            if (e.unID > 0xFFFF) {
                CLogManager::Instance()->LogMessage(LOG_WARNING, kShortcutPageLog,
                                                    u"KOrvanShortcutPage: skill link %u in slot %d names no skill, not used\n",
                                                    e.unID, m_nPageIndex * kIconCount + slot);
                return;
            }
            // The skill tree window carries skill uses out; without it the
            // use goes straight to the player the way the tree sends it:
            // only past the skill's limit check, and with no item slot (-1).
            if (!toDialog(eDialog_SkillTreeDlg, e.unID << 16 | e.byIndex)) {
                SSkillAttr* skill = CSkillManager::Exists()
                                        ? CSkillManager::Instance()->GetSkillData(uint16_t(e.unID), e.byIndex)
                                        : nullptr;
                // Both the skill's data and a limit check result of 1 are required. If either is
                // lacking the use is dropped silently.
                if (skill && main.CheckSkillLimit(*skill, nullptr) == 1)
                    main.C2SUseSkill(uint16_t(e.unID), e.byIndex, -1);
            }
            return;
        // All four emotion links go to the same window, which tells them apart by the base added
        // to the id. Macro 3, for example, is sent as 0x1030003.
        case CPlayerShortcut::kTypeEmotSymbol: toDialog(eDialog_EmotionDlg, 0x1000000u | (e.unID & 0xFFFF)); return;
        case CPlayerShortcut::kTypeEmotAnimat: toDialog(eDialog_EmotionDlg, 0x1010000u | e.unID); return;
        case CPlayerShortcut::kTypeBattleMessage: toDialog(eDialog_EmotionDlg, 0x1020000u | e.unID); return;
        case CPlayerShortcut::kTypeMacro: toDialog(eDialog_EmotionDlg, 0x1030000u | e.unID); return;
        default: ShortcutDebugLine(u"DEBUG: KOrvanShortcutDlg::OnCommand() EDRAGTYPE"); return;
    }
    K_GUARD_END(u"KOrvanShortcutPage::HandOverUse")
}

// ---- paging ---------------------------------------------------------------------------------

namespace {
// Moves a bar to another page by swapping with the bar that holds it, so two bars never end up on
// one page. The nearest page in the step's direction held by a hidden bar is preferred, because no
// visible bar changes then. From page 0 going up, with 1 and 2 shown and 3 hidden, this bar takes
// 3 and the hidden one takes 0.
void ShortcutPageWalk(KOrvanShortcutPage& self, KOrvanShortcutDlg* dialog, int32_t step) {
    if (!dialog || !KPlayerFace::MainPlayer() || self.GetPageIndex() < 0) return;
    const int32_t own = self.GetPageIndex();
    KOrvanShortcutPage* firstShown = nullptr;
    int32_t page = own;
    // Five steps visit each of the other pages once and never come back to the bar's own.
    for (int32_t n = 0; n < 5; ++n) {
        // Adding 6 before the remainder keeps the value from going negative: from page 0 with step
        // -1 it is (0 - 1 + 6) % 6 = 5.
        page = (page + step + 6) % 6;
        KOrvanShortcutPage* holder = dialog->GetUIShortcutPage(page);
        // A page without a bar ends the walk before anything is swapped, so there is nothing to
        // refresh or save.
        if (!holder) return;
        if (holder->IsHidden()) {
            holder->SetPageIndex(own);
            self.SetPageIndex(page);
            // Clearing the fallback candidate keeps the trade below from running after this swap.
            firstShown = nullptr;
            break;
        }
        // Remembers the first shown bar met, the nearest neighbour in the walking direction, in
        // case no hidden one turns up.
        if (!firstShown) firstShown = holder;
    }
    if (firstShown && self.GetPageIndex() == own) {
        // Every other page is on a shown bar: trade with the neighbour.
        const int32_t theirs = firstShown->GetPageIndex();
        firstShown->SetPageIndex(own);
        self.SetPageIndex(theirs);
    }
    // These come after the swap because they concern the pages the bars hold now.
    dialog->RefreshShortcutPic();
    dialog->RequestShortcutItemData(0);
    dialog->SaveSetting();
}
}  // namespace

// Up walks to higher page numbers and wraps from 5 to 0; down goes the other way.
void KOrvanShortcutPage::OnPageUpCallBack() { K_GUARD_BEGIN ShortcutPageWalk(*this, OwnerDialog(), 1);  K_GUARD_END(u"KOrvanShortcutPage::OnPageUpCallBack") }
void KOrvanShortcutPage::OnPageDnCallBack() { K_GUARD_BEGIN ShortcutPageWalk(*this, OwnerDialog(), -1);  K_GUARD_END(u"KOrvanShortcutPage::OnPageDnCallBack") }

// ---- drag and drop --------------------------------------------------------------------------

int32_t KOrvanShortcutPage::IconAt(const KPoint& point) const {
    // Tests the slots in order, so the lowest one wins if icons overlap. The result is -1 between
    // icons, and a slot it does return always has an icon, which AskDragDock relies on.
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kIconCount; ++i)
        if (m_apIcon[size_t(i)] && ShortcutPagePointInside(*m_apIcon[size_t(i)], point)) return i;
    return -1;
    K_GUARD_END(u"KOrvanShortcutPage::IconAt")
}

int KOrvanShortcutPage::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    CPlayerShortcut* shortcut = ShortcutPageSet();
    if (!data || !shortcut || m_nPageIndex < 0 || element < 0 || element >= kIconCount) return 0;
    if (shortcut->Entry(m_nPageIndex * kIconCount + element).byType == 0) return 0;
    // Set only once the drag is certain to start. OnDrop reads it through the source page and
    // OnDropped on this page, so both know which slot the link left.
    m_nLastDragSlot = element;
    shortcut->GetShortcutData(m_nPageIndex, element, *data);
    data->m_pSourceWindow = this;
    if (KAcceleratePicture* icon = m_apIcon[size_t(element)]) data->m_strPicName = icon->GetPictureName();
    // Marks the data as a link from a bar. AskDragDock and OnDrop use it to tell a backpack link
    // from an item dragged straight out of the backpack, which has the same type.
    data->m_byShortcut = 1;
    return 1;
    K_GUARD_END(u"KOrvanShortcutPage::AskDragData")
}

int KOrvanShortcutPage::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data) return 0;
    const uint16_t type = DragKindOf(*data);
    // A backpack link that comes from a bar may dock only on the page it was picked up from.
    if (type == CPlayerShortcut::kPlaceBackpack && data->m_byShortcut && data->m_pSourceWindow != this) return 0;
    if (ShortcutLinkRefused(type)) return 0;
    if (!ShortcutLinkAccepted(type)) {
        ShortcutDebugLine(u"Debug：KOrvanShortcutPage::AskDragDock() m_wType");
        return 0;
    }
    const int32_t slot = IconAt(ShortcutPageCursor());
    if (slot < 0) return 0;
    // The dock point is the icon's own corner, not the cursor.
    if (dock) *dock = m_apIcon[size_t(slot)]->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanShortcutPage::AskDragDock")
}

// Acts on the slot under the cursor. A drag from this bar or a sibling becomes a swap of two
// slots; one from elsewhere adds a link.
int KOrvanShortcutPage::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 0;
    const int32_t slot = IconAt(ShortcutPageCursor());
    if (slot < 0) return 0;
    CPlayerShortcut* shortcut = ShortcutPageSet();
    if (!shortcut || m_nPageIndex < 0) return 0;
    KWindowBase* source = data->m_pSourceWindow;
    if (!source) {
        ShortcutDebugLine(u"Debug：KOrvanShortcutPage::OnDrop() m_pSource");
        return 0;
    }
    if (KWindowBase* top = source->GetRootParentDialog()) {
        // A root window that is not a dialog counts as kind 0, which is not in the list below, so
        // its drags go on.
        const uint16_t kind = top->IsKindOf(KRUNTIME_CLASS(KDialogBase)) ? static_cast<KDialogBase*>(top)->GetDialogKind()
                                                                         : uint16_t(0);
        if (kind == 0x410 || kind == 0x414 || kind == 0x413 || kind == 0x100 || kind == 0x117) {
            ShortcutDebugLine(u"Debug：KOrvanShortcutPage::OnDrop() m_pSource Can't Use Pet");
            return 0;
        }
    }
    // Sharing a parent identifies a bar of the same dialog. This page passes the test too, so
    // moving a link within one bar is also a swap.
    if (source->m_pParent == m_pParent && source->IsKindOf(KRUNTIME_CLASS(KOrvanShortcutPage))) {
        auto* from = static_cast<KOrvanShortcutPage*>(source);
        // Dropping a link back on its own slot sends nothing. A drag from slot 2 of page 0 to slot
        // 5 of page 3 sends the swap (0, 2, 3, 5).
        if (!(from == this && slot == m_nLastDragSlot) && from->GetLastDragSlot() >= 0)
            shortcut->C2SSwapShortCut(from->GetPageIndex(), from->GetLastDragSlot(), m_nPageIndex, slot);
    } else {
        const uint16_t type = DragKindOf(*data);
        if (type == 13) return 0;
        // Only backpack links from a bar outside this dialog get here with the mark set; items
        // from the backpack itself are added.
        if (type == CPlayerShortcut::kPlaceBackpack && data->m_byShortcut) return 0;
        shortcut->C2SAddShortCut(m_nPageIndex, slot, uint8_t(type), data->m_dwItemId,
                                 uint8_t(data->m_wSlotIndex & 0xFF));
    }
    RefreshShortcutPic();
    return 1;
    K_GUARD_END(u"KOrvanShortcutPage::OnDrop")
}

void KOrvanShortcutPage::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    (void)point, (void)cancelled;
    K_GUARD_BEGIN
    if (!data || KOrvanShortcutPage::IsLockedByOption() || result) return;
    // Letting go over the bar, even between two icons, keeps the link. It is deleted only when the
    // drag ends outside with result 0 and the bars are not locked.
    if (ShortcutPagePointInside(*this, ShortcutPageCursor())) return;
    CPlayerShortcut* shortcut = ShortcutPageSet();
    if (!shortcut || m_nPageIndex < 0 || m_nLastDragSlot < 0) return;
    shortcut->C2SDelShortCut(m_nPageIndex, m_nLastDragSlot, uint8_t(data->m_wDragType), data->m_dwItemId,
                             uint8_t(data->m_wSlotIndex & 0xFF), 1);
    K_GUARD_END(u"KOrvanShortcutPage::OnDropped")
}

// ---- tips -----------------------------------------------------------------------------------

bool KOrvanShortcutPage::IsLockedByOption() {
    K_GUARD_BEGIN
    KConfigTokenBase* config = SGamePlaySettings::InterfaceSettings();
    if (!config) return false;
    KBasicString value;
    if (config->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"LOCKSHORTCUT"), value) != KCONFIG_FOUND)
        return false;
    // Empty text and "0" mean unlocked; any other text, such as "1", locks.
    return !value.IsEmpty() && value != KBasicString(u"0");
    K_GUARD_END(u"KOrvanShortcutPage::IsLockedByOption")
}

// Macros 0 to 9 have texts, so macro 2 gives 14224. For others the answer is 0, which
// RefreshShortcutTipData treats as an error.
uint32_t KOrvanShortcutPage::MacroTipStringId(uint32_t macro) {
    K_GUARD_BEGIN
    static constexpr uint32_t kIds[10] = {14164, 14165, 14224, 14225, 14365, 14366, 14367, 14368, 14369, 14370};
    return macro < 10 ? kIds[macro] : 0;
    K_GUARD_END(u"KOrvanShortcutPage::MacroTipStringId")
}

int KOrvanShortcutPage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                     int32_t* direction, int32_t index) {
    // Returns 0 when a tip was built and 1 when there is none. Index -1 stands for something other
    // than a slot, where the hovered window is compared with the page buttons; 0 to 9 are the
    // slots, and higher values share one fixed text.
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    const KColor white{255, 255, 255, 255};
    if (index == -1) {
        uint32_t id = 0;
        // The null test on the hovered window matters because the button pointers can be null too,
        // and two nulls would compare equal.
        if (hovered && hovered == m_pPageUp) id = 14061;
        else if (hovered && hovered == m_pPageDn) id = 14062;
        if (!id) return 1;
        m_TipData.AddNewLineTipString(id, 290, GetWindowPos().y, white, 1, 0);
    } else if (index > 9) {
        m_TipData.AddNewLineTipString(14247u, 290, ShortcutPageCursor().y, white, 1, 0);
    } else if (RefreshShortcutTipData(m_nPageIndex, index) != 0) {
        ShortcutDebugLine(u"Debug：KOrvanShortcutPage::QueryTipData() RefreshShortcutTipData");
        return 1;
    }
    // The caller gets a pointer to a member, so the tip lasts after the return but is overwritten
    // by the next query.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanShortcutPage::QueryTipData")
}

int32_t KOrvanShortcutPage::RecordWornItemTip(CCompItemData* worn, uint16_t slot, uint32_t ownerId,
                                              KOrvanTipReferenceData& tip) {
    K_GUARD_BEGIN
    SItemTipArgument arg;
    arg.nAreaType = 1;
    arg.byAreaIndex = uint8_t(slot);
    arg.unTargetItemID = SSkillItemHooks::ItemIdOf(worn);
    arg.unOwnerID = ownerId;
    arg.pItem = worn;
    return SSkillItemHooks::RecordItemTip(worn, tip, arg);
    K_GUARD_END(u"KOrvanShortcutPage::RecordWornItemTip")
}

// Appends the tip of one link to m_TipData, which the caller has cleared, and returns 0, or -1
// when there is nothing to show.
int32_t KOrvanShortcutPage::RefreshShortcutTipData(int32_t page, int32_t slot) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CPlayerShortcut* shortcut = ShortcutPageSet();
    if (!main || !shortcut) return -1;
    SDragData link;
    if (shortcut->GetShortcutData(page, slot, link) != 0) {
        ShortcutDebugLine(u"Debug：RefreshShortcutTipData() GetShortcutData");
        return -1;
    }
    const KColor white{255, 255, 255, 255};
    // These two serve only the debug line at the end: the format text for the link's type and the
    // number it takes.
    uint32_t formatId = 0;
    int64_t shown = 0;
    switch (link.m_wDragType) {
        case CPlayerShortcut::kPlaceBackpack: {
            CItemAreaMain* pack = main.GetItemAreaMain();
            if (!pack) return -1;
            int32_t built = -1;
            SItemTipArgument arg;
            arg.nAreaType = 0;
            arg.byAreaIndex = uint8_t(link.m_wSlotIndex);
            arg.unTargetItemID = link.m_dwItemId;
            arg.unOwnerID = uint32_t(main.GetObjectId());
            // This call reports through built when the slot still holds the item. When it does
            // not, the tip is made from the item id alone, so built is set on both paths.
            if (!SSkillItemHooks::AreaItemTip(pack, link.m_dwItemId, link.m_wSlotIndex, m_TipData, arg, built)) {
                // The slot no longer holds it: the tip of the item as a link.
                if (CTipManager::Exists()) CTipManager::Instance()->m_bItemLink = 1;
                built = m_TipData.GenerateItemTipData(link.m_dwItemId);
            }
            if (built != 0) {
                ShortcutDebugLine(u"Debug：RefreshShortcutTipData() EDT_PackItem GenerateItemTipData");
                return -1;
            }
            formatId = 14159;
            shown = link.m_wSlotIndex;
            break;
        }
        case CPlayerShortcut::kPlaceEquipment: {
            // The piece worn in the slot, with its own extension.
            CCompItemData* worn = nullptr;
            // Success is the code 100, not 0, and the piece is tested as well.
            if (main.GetDollEquip(int32_t(link.m_wSlotIndex), worn) != 100 || !worn) {
                ShortcutDebugLine(u"Debug：RefreshShortcutTipData() EDT_EquipedItem GetDollEquip");
                return -1;
            }
            if (RecordWornItemTip(worn, link.m_wSlotIndex, uint32_t(main.GetObjectId()), m_TipData) != 0) {
                ShortcutDebugLine(u"Debug：RefreshShortcutTipData() EDT_EquipedItem GenerateItemTipData");
                return -1;
            }
            formatId = 14160;
            shown = link.m_wSlotIndex;
            break;
        }
        case CPlayerShortcut::kTypeSkill: {
            // The id is tested before it is cut to 16 bits, so a larger one gives no tip instead
            // of another skill's.
            const SSkillAttr* skill =
                CSkillManager::Exists() && link.m_dwItemId <= 0xFFFF
                    ? CSkillManager::Instance()->GetSkillData(uint16_t(link.m_dwItemId), uint8_t(link.m_wSlotIndex))
                    : nullptr;
            if (!skill) {
                ShortcutDebugLine(u"Debug：RefreshShortcutTipData() EDT_Skill");
                return -1;
            }
            m_TipData.GenerateSkillTipData(skill, 0, 0);
            formatId = 14160;
            shown = link.m_wSlotIndex;
            break;
        }
        case CPlayerShortcut::kTypeEmotSymbol:
        case CPlayerShortcut::kTypeEmotAnimat:
        case CPlayerShortcut::kTypeBattleMessage:
            m_TipData.GenerateEmotionTipData(link.m_dwItemId);
            // Battle messages have no format string here; the debug line writes their text itself,
            // for example BattleMessageID=7.
            formatId = link.m_wDragType == CPlayerShortcut::kTypeEmotSymbol   ? 14161
                       : link.m_wDragType == CPlayerShortcut::kTypeEmotAnimat ? 14162
                                                                              : 0;
            shown = link.m_dwItemId;
            break;
        case CPlayerShortcut::kTypeMacro: {
            const uint32_t id = MacroTipStringId(link.m_dwItemId);
            if (!id) {
                ShortcutDebugLine(u"Debug：RefreshShortcutTipData() EDRAGTYPE");
                return -1;
            }
            m_TipData.AddNewLineTipString(id, white, 1, 0);
            formatId = 14167;
            shown = link.m_dwItemId;
            break;
        }
        default: ShortcutDebugLine(u"Debug：RefreshShortcutTipData() EDRAGTYPE"); return -1;
    }
    if (IsDebugOutputOn()) {
        // The colour word 0x8C8282FF: alpha 255, red and green 130, blue 140.
        const KColor grey = TipColor(TipColors::kDebugGrey);
        KBasicString line;
        if (link.m_wDragType == CPlayerShortcut::kTypeBattleMessage) {
            std::u16string text = u"BattleMessageID=";
            for (char c : std::to_string(shown)) text += char16_t(c);
            line = KBasicString(text.c_str());
        } else {
            // The string is data: the checked formatter takes the number by type.
            line.sprintf(ShortcutPageString(formatId).c_str(), int32_t(shown));
        }
        m_TipData.AddNewLineTipString(line, grey, 1, 0);
    }
    return 0;
    K_GUARD_END(u"KOrvanShortcutPage::RefreshShortcutTipData")
}

// ---- effects and drawing --------------------------------------------------------------------

KBasicString KOrvanShortcutPage::SpawnEffectOfClass(int32_t itemClass, bool inSafeArea, const KBasicString& ownEmitter) {
    // An empty name means no effect. Classes 200 and 201 give none inside a safe area, 210 ignores
    // the area, and 509 uses the emitter named in the item's own row.
    K_GUARD_BEGIN
    switch (itemClass) {
        case 200: return inSafeArea ? KBasicString() : KBasicString(u"UIEM01.009");
        case 201: return inSafeArea ? KBasicString() : KBasicString(u"UIEM01.008");
        case 210: return KBasicString(u"UIEM01.009");
        case 509: return ownEmitter;
        default: return KBasicString();
    }
    K_GUARD_END(u"KOrvanShortcutPage::SpawnEffectOfClass")
}

// Every slot of the visible page that links to the item gets the effect, so an item linked twice
// shows it twice.
void KOrvanShortcutPage::OnSpawnEffect(uint32_t itemId) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CPlayerShortcut* shortcut = ShortcutPageSet();
    if (m_bHidden || !main || !shortcut || m_nPageIndex < 0 || !SSkillItemHooks::ItemManagerExists()) return;
    for (int32_t i = 0; i < kIconCount; ++i) {
        const SShortcutData& e = shortcut->Entry(m_nPageIndex * kIconCount + i);
        if (e.byType != CPlayerShortcut::kPlaceBackpack || e.unID != itemId || !m_apIcon[size_t(i)]) continue;
        const SITEMATTR* attr = SSkillItemHooks::ItemRow(itemId);
        if (!attr) continue;
        const KBasicString effect = SpawnEffectOfClass(attr->wClassify, main.IsInSafeArea() != 0, attr->strResourceName1);
        if (effect.IsEmpty() || !CEmitterManager::Exists()) continue;
        const KPoint at = m_apIcon[size_t(i)]->GetWindowPos();
        // Shifts the effect 16 pixels right and down from the icon's corner: an icon at (100, 500)
        // puts it at (116, 516).
        const float x = float(at.x + 16), y = float(at.y + 16);
        CEmitterManager::Instance()->SpawnPostUIEmitterAt(effect, x, y);
    }
    K_GUARD_END(u"KOrvanShortcutPage::OnSpawnEffect")
}

void KOrvanShortcutPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !KPlayerFace::MainPlayer()) return;
    CPlayerShortcut* shortcut = ShortcutPageSet();
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (m_pLabel && m_nPageIndex >= 0) {
        // Pages are numbered from 0 inside but shown from 1, so page 0 reads "1".
        const std::string digits = std::to_string(m_nPageIndex + 1);
        const KBasicString number(std::u16string(digits.begin(), digits.end()).c_str());
        // Through the label's own setter, so that a text label lays its
        // lines out again.
        if (m_pLabel->GetStaticTextCount() == 0)
            m_pLabel->AddStaticText(number, 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
        else if (m_pLabel->GetStaticText(0) != number)
            m_pLabel->SetStaticText(number, 0);
    }
    if (m_pBack && !m_pBack->IsHidden()) m_pBack->RenderWindow(abs, mode);
    if (m_pHandle && !m_pHandle->IsHidden()) m_pHandle->RenderWindow(abs, mode);
    // The other children (the page number among them) and the icons wait
    // until the page's backpack data is in.
    bool ready = shortcut && m_nPageIndex >= 0 && shortcut->IsLoadedPageData(m_nPageIndex);
    if (!ready && shortcut && m_nPageIndex >= 0 && IsItemDataLoaded()) {
        // The finding is recorded in the shortcut set, which is asked first, before the
        // slot-by-slot check of IsItemDataLoaded.
        shortcut->SetLoadedPageData(m_nPageIndex);
        ready = true;
    }
    if (!ready) return;
    // Icons are in the child list as well. They are left out of the general loop because the last
    // loop draws them with their key labels; without this test they would be drawn twice.
    auto isIcon = [this](const KWindowBase* child) {
        for (const KAcceleratePicture* icon : m_apIcon)
            if (icon && icon == child) return true;
        return false;
    };
    for (KWindowBase* child : m_vecChild)
        if (child && !child->IsHidden() && child != m_pBack && child != m_pHandle && !isIcon(child))
            child->RenderWindow(abs, mode);
    // Each icon, then its key label at the icon's x on the bar's top line,
    // white in the bar's alpha.
    const KColor keyColour{GetAlphaLevel(0), 255, 255, 255};
    for (int32_t i = 0; i < kIconCount; ++i) {
        KAcceleratePicture* icon = m_apIcon[size_t(i)];
        // The label takes its x from the icon, so a slot without an icon has no label. A hidden
        // icon still gets one.
        if (!icon) continue;
        if (!icon->IsHidden()) icon->RenderWindow(abs, mode);
        const KBasicString& key = m_astrKey[size_t(i)];
        if (!key.IsEmpty() && g_KRenderInterface)
            g_KRenderInterface->DrawText(abs.x + icon->m_nX, abs.y, key.c_str(), &keyColour, int32_t(2), 0, 10);
    }
    K_GUARD_END(u"KOrvanShortcutPage::RenderWindow")
}

// The key labels are painted directly and belong to no child window, so they are listed here from
// the same strings RenderWindow uses.
void KOrvanShortcutPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString& key : m_astrKey)
        if (!key.IsEmpty()) out.PushBack(key);
    K_GUARD_END(u"KOrvanShortcutPage::GetDrawnTexts")
}

// ---- moving a bar ---------------------------------------------------------------------------

int KOrvanShortcutPage::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    // A move starts only on the visible handle of a movable bar; other presses go to the base
    // class. The mouse is captured so that the moves and the release still arrive when the cursor
    // leaves the bar.
    K_GUARD_BEGIN
    if (m_bMovable && m_pHandle && !m_pHandle->IsHidden() && ShortcutPagePointInside(*m_pHandle, cursor)) {
        m_bMoving = 1;
        ObtainCapture();
        return 1;
    }
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanShortcutPage::OnLButtonDown")
}

int KOrvanShortcutPage::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (!m_bMoving) return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    const KPoint parent = GetParentPos();
    // The position is relative to the parent, so the parent's is subtracted. The bar's corner is
    // kept 6 left of and 18 above the cursor: with the parent at (0, 0), a cursor at (206, 118)
    // puts the bar at (200, 100).
    SetRelativePos(cursor.x - parent.x - 6, cursor.y - parent.y - 18);
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanShortcutPage::OnMouseMove")
}

// Ends the move begun in OnLButtonDown; a release without one goes to the base class.
int KOrvanShortcutPage::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!m_bMoving) return KWindowBase::OnLButtonUp(origin, cursor);
    m_bMoving = 0;
    int32_t width = 0, height = 0;
    GetScreenSize(width, height);
    const KPoint at = GetWindowPos();
    // Each axis is checked separately, and a bar let go too far out returns to 0 on that axis
    // only. With a screen 1024 wide, a right border of 10 and a bar 400 wide, any x above 614 is
    // reset.
    if (cursor.x < 0 || at.x + m_nWidth > width - int32_t(m_wBorderRight)) m_nX = 0;
    if (cursor.y < 0 || at.y + m_nHeight > height - int32_t(m_wBorderBottom)) m_nY = 0;
    OnDirtyNotify();
    ReleaseCapture();
    return 1;
    K_GUARD_END(u"KOrvanShortcutPage::OnLButtonUp")
}
