// KOrvansWindowManager: show sounds, refresh helpers, the string-table
// message box, the game-master window dump and the mouse item-select modes.
#include <cstring>

#include "core/KException.h"

#include "audio/KAudioManager.h"
#include "base/OrvansDialogKinds_Character.h"
#include "base/ItemSelectHooks.h"
#include "base/NpcMenuHooks.h"
#include "base/PlayerWindowHooks.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "input/InputManager.h"
#include "scene/KViewport.h"
#include "ui/KDialogBase.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KTextButton.h"
#include "base/StringInfoManager.h"

namespace {

// 0x402 also falls inside the 0x400 to 0x405 range of IsNpcServiceDialogKind, so the NPC menu
// takes the PlayShowDlgSound_Check route like the service windows and needs its own early exit
// there.
constexpr uint16_t kNpcMenuDialogKind = 0x402;
constexpr uint16_t kBackpackDialogKind = 0x307;
// These four values go to SetCursorType through SetMouseSelectMode, one for each item-select mode.
// The cursor stays until the mode is switched off and m_byUICursor is put back.
constexpr uint8_t kCursorManualRepair = 17;
constexpr uint8_t kCursorRepairHorse = 19;
constexpr uint8_t kCursorIdentifyUndo = 20;
constexpr uint8_t kCursorPetHatch = 21;

// The text goes to the game message display only while debug output is on, so the null and
// missing-NPC branches that call this stay quiet in normal play.
void DialogsDebugLine(const char16_t* text) {
    if (IsDebugOutputOn()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Picks the windows whose show sound depends on how the player reached them. Kinds match singly or
// by inclusive range: 0x405 is in the first range, 0x406 matches nothing, and 0x407 is listed by
// itself.
bool IsNpcServiceDialogKind(uint16_t kind) {
    switch (kind) {
    case 0x301: case 0x302: case 0x305: case 0x32f: case 0x332: case 0x333:
    case 0x407: case 0x408: case 0x409: case 0x503: case 0x603: case 0x60a:
        return true;
    default:
        return (kind >= 0x400 && kind <= 0x405) || (kind >= 0x705 && kind <= 0x707) || (kind >= 0x70d && kind <= 0x70f);
    }
}

// The character window of the current form.
uint16_t CharStateDialogKind() {
    // Both StartMouseSelectItem, which locks the character window, and SetMouseSelectMode, which
    // later calls ShowWindow on it, ask here, so they follow the same switch when choosing between
    // the two forms.
    return CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI) ? eDialog_CharStateExtendDlg : eDialog_CharStateDlg;
}

// A missing window manager and a missing dialog both give nullptr, so callers need a single test.
KDialogBase* DialogOfKind(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

// A present argument: not a null pointer, not a null text, not zero.
bool MessageBoxArgPresent(const KWideFormatArg& arg) {
    switch (arg.m_eKind) {
    case EWideFormatArg::None: return false;
    case EWideFormatArg::WideText: return arg.m_pWide != nullptr;
    case EWideFormatArg::NarrowText: return arg.m_pNarrow != nullptr;
    case EWideFormatArg::Pointer: return arg.m_pPointer != nullptr;
    // The remaining kinds are judged by their raw 64-bit value, so a numeric argument of 0 counts
    // as absent and ends the argument list in MessageBoxArgs.
    default: return arg.m_u64 != 0;
    }
}

}  // namespace

// ---- show sounds -------------------------------------------------------------

void KOrvansWindowManager::PlayShowDlgSound(KDialogBase* dialog) {
    // Entry point for show sounds. It sends NPC menu and service windows through
    // PlayShowDlgSound_Check, which may decide on silence, and all other kinds straight to
    // PlayShowDlgSound_Do.
    K_GUARD_BEGIN
    if (!dialog) {
        DialogsDebugLine(u"Debug: KOrvansWindowManager::PlayShowDlgSound() pDialog");
        return;
    }
    const uint16_t kind = dialog->GetDialogKind();
    if (kind == kNpcMenuDialogKind) {
        // While the flag is set, showing the NPC menu again makes no sound. It is set before the
        // sound name is looked up, so a menu without a sound name uses up its turn as well.
        if (m_bNpcMenuSoundPlayed) return;
        m_bNpcMenuSoundPlayed = 1;
    }
    if (IsNpcServiceDialogKind(kind))
        PlayShowDlgSound_Check(dialog);
    else
        PlayShowDlgSound_Do(dialog);
    K_GUARD_END(u"KOrvansWindowManager::PlayShowDlgSound")
}

// Decides whether a service window may sound, using the number of entries the talking NPC's menu
// has. The aim is one sound per visit: either the menu sounds or the service window does, not
// both.
void KOrvansWindowManager::PlayShowDlgSound_Check(KDialogBase* dialog) {
    K_GUARD_BEGIN
    if (!dialog) {
        DialogsDebugLine(u"Debug: KOrvansWindowManager::PlayShowDlgSound_Check() pDialog");
        return;
    }
    const uint16_t kind = dialog->GetDialogKind();
    // The menu itself must leave before the entry count is read. With two or more entries the rule
    // at the end would otherwise silence the very window that is meant to sound.
    if (kind == kNpcMenuDialogKind) {
        PlayShowDlgSound_Do(dialog);
        return;
    }
    // Without an NPC menu dialog in the window manager a service window stays silent, and this
    // test comes before the exception for 0x302, 0x332 and 0x409, so it holds for them too.
    if (!DialogOfKind(kNpcMenuDialogKind)) return;
    // The result is either a count or one of two marker values. Both markers have to be handled
    // before the comparison with 2, or they could be taken for a real number of entries.
    const int32_t entries = SNpcMenuHooks::TalkNpcMenuCount();
    if (entries == SNpcMenuHooks::kNoTalkNpc) {
        // Repairs and the storage also open without a talking NPC.
        if (kind == 0x302 || kind == 0x332 || kind == 0x409) PlayShowDlgSound_Do(dialog);
        DialogsDebugLine(u"Debug: KOrvansWindowManager::PlayShowDlgSound_Check() pNpc");
        return;
    }
    if (entries == SNpcMenuHooks::kNoNpcDescribe) {
        DialogsDebugLine(u"Debug: KOrvansWindowManager::PlayShowDlgSound_Check() GetNPCDescribe");
        return;
    }
    // Two or more entries: the player came through the NPC menu, which has
    // sounded already; fewer: the NPC opened its service directly.
    if (entries < 2) PlayShowDlgSound_Do(dialog);
    K_GUARD_END(u"KOrvansWindowManager::PlayShowDlgSound_Check")
}

// Plays the dialog's own show sound without further conditions. The sound is named by one string,
// which is split at a dot into the package and object that Play2DSound expects.
void KOrvansWindowManager::PlayShowDlgSound_Do(KDialogBase* dialog) {
    K_GUARD_BEGIN
    if (!dialog) {
        DialogsDebugLine(u"Debug: KOrvansWindowManager::PlayShowDlgSound_Do() pDialog");
        return;
    }
    const KBasicString& name = dialog->GetOnShowSoundString();
    // An empty name means the dialog has no show sound, which is a normal case and gets no debug
    // line.
    if (name.IsEmpty()) return;
    const int32_t dot = name.Find(u".");
    // With the name "Ui.Open", dot is 2: the package is the two characters before it, "Ui", and
    // the object starts at index 3, "Open". Without a dot the whole name becomes the package and
    // the object stays empty.
    const KBasicString package = dot < 0 ? name : name.Mid(0, dot);
    const KBasicString object = dot < 0 ? KBasicString(u"") : name.Mid(dot + 1, name.Length());
    KAudioManager::Instance()->Play2DSound(nullptr, package, object, 1, nullptr, nullptr, 0.0, 0);
    K_GUARD_END(u"KOrvansWindowManager::PlayShowDlgSound_Do")
}

// ---- refreshes ---------------------------------------------------------------
// The windows above this area refresh through base/PlayerWindowHooks.h.

void KOrvansWindowManager::UpdatePlayerDollUI(KPlayerBase* player) { K_GUARD_BEGIN SPlayerWindowHooks::UpdatePlayerDoll(player);  K_GUARD_END(u"KOrvansWindowManager::UpdatePlayerDollUI") }

void KOrvansWindowManager::UpdateCharStateUI(KPlayerBase* player, int32_t mode) {
    K_GUARD_BEGIN
    SPlayerWindowHooks::UpdateCharState(player, mode);
    K_GUARD_END(u"KOrvansWindowManager::UpdateCharStateUI")
}

void KOrvansWindowManager::UpdateEquipmentUI(KPlayerBase* player) { K_GUARD_BEGIN SPlayerWindowHooks::UpdateEquipment(player);  K_GUARD_END(u"KOrvansWindowManager::UpdateEquipmentUI") }

void KOrvansWindowManager::UpdateBackpackUI(KPlayerBase* player) { K_GUARD_BEGIN SPlayerWindowHooks::UpdateBackpack(player);  K_GUARD_END(u"KOrvansWindowManager::UpdateBackpackUI") }

void KOrvansWindowManager::UpdateSkillStateUI(KPawnBase* pawn) { K_GUARD_BEGIN SPlayerWindowHooks::UpdateSkillState(pawn);  K_GUARD_END(u"KOrvansWindowManager::UpdateSkillStateUI") }

// ---- message box -------------------------------------------------------------

int32_t KOrvansWindowManager::MessageBoxArgs(uint32_t stringId, const KWideFormatArg (&args)[3], uint32_t msgType,
                                             void* owner, MsgBoxCallBack callBack, int32_t hAlign, int32_t vAlign,
                                             int32_t modal, int32_t userValue, uint32_t tag, int32_t notifyOnClose,
                                             const void* data, int32_t dataSize, float countDownSeconds,
                                             int32_t countDownText, int32_t spare, int32_t cancelOnTimeOut) {
    // Builds the box text from a string-table entry and up to three arguments, then hands
    // everything else unchanged to KWindowManager::MessageBox. Without a window manager nothing is
    // formatted and the result is 0.
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return 0;
    KBasicString format;
    CStringInfoManager::Instance()->GetStringInfoData(stringId, format);
    int count = 0;
    // Counting stops at the first absent argument, so arguments must be filled from the front.
    // With 5, 0 and 7 the count is 1: the 0 counts as absent, and the 7 behind it is not passed on
    // either.
    if (MessageBoxArgPresent(args[0])) count = MessageBoxArgPresent(args[1]) ? (MessageBoxArgPresent(args[2]) ? 3 : 2) : 1;
    char16_t buffer[kMessageBoxBufferSize];
    // The size bounds the formatting to the stack buffer, so a long table text or argument cannot
    // write past its end.
    WideVsnprintf(buffer, kMessageBoxBufferSize, format.c_str(), KWideFormatArgs{args, count});
    const KBasicString text(buffer);
    // The text is a local object passed by address; the pointer is valid only until this function
    // returns.
    return KWindowManager::Instance()->MessageBox(&text, msgType, owner, callBack, hAlign, vAlign, modal, userValue, tag,
                                                  notifyOnClose, data, dataSize, countDownSeconds, countDownText, spare,
                                                  cancelOnTimeOut);
    K_GUARD_END(u"KOrvansWindowManager::MessageBoxArgs")
}

// Shows the text pieces of the control under the mouse cursor. It first finds the window at that
// point, then the child control in it, and gives up silently if either is missing or the control
// is not one of the three text kinds handled below.
void KOrvansWindowManager::DebugShowTargetWindowString() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* toolkit = KWindowManager::Instance();
    const KPoint cursor = CInputManager::Instance()->m_ptCursor;
    KWindowBase* dialog = toolkit->GetTargetWindow(cursor);
    if (!dialog) return;
    KWindowBase* child = toolkit->GetTargetClientWindow(dialog, cursor);
    if (!child) return;
    KBasicString text, part;
    switch (child->GetWindowKind()) {
    case eWindowKind_TextButton:
        static_cast<KTextButton*>(child)->DebugGetVecSeparateText(part);
        text = u"Debug:(KTextButton)";
        break;
    case eWindowKind_RichEditor:
        // The window kind is just a number, and static_cast checks nothing at run time, so the
        // runtime class is confirmed before the cast. A mismatch ends the dump without output.
        if (!child->IsKindOf(KRUNTIME_CLASS(KRichEditorBase))) return;
        static_cast<KRichEditorBase*>(child)->DebugGetVecSeparateText(part);
        text = u"Debug:(KRichEditor)";
        break;
    case eWindowKind_OrvanRichEditor:
        // The game rich editor (the chat window's viewer among others): its
        // laid-out pieces, links shown by their names.
        if (!child->IsKindOf(KRUNTIME_CLASS(KOrvanRichEditor))) return;
        static_cast<KOrvanRichEditor*>(child)->DebugGetVecSeparateText(part);
        text = u"Debug:(KOrvanRichEditor)";
        break;
    default:
        return;
    }
    text += part;
    // Window texts are shown as they are, in pieces of 384 characters: they
    // may hold any character, "%" included.
    CStringInfoManager* strings = CStringInfoManager::Instance();
    // A text of 900 characters goes out as three messages, starting at 0, 384 and 768, the last
    // one holding 132 characters. An empty text would send none.
    for (int32_t start = 0; start < text.Length(); start += kMessageBoxBufferSize)
        strings->ShowGameMessage(text.Mid(start, kMessageBoxBufferSize).c_str());
    K_GUARD_END(u"KOrvansWindowManager::DebugShowTargetWindowString")
}

// ---- mouse item-select modes ---------------------------------------------------

void KOrvansWindowManager::SetMouseSelectMode(int32_t& flag, uint8_t cursor, int32_t on, bool manualRepair) {
    // Common body of the four mode setters. The flag is a reference to the caller's own mode
    // field, so switching a mode on or off here changes the state that IsMouseSelectItemMode and
    // CancelMouseSelectItemMode read.
    K_GUARD_BEGIN
    if (on) {
        flag = 1;
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(cursor);
        // The controller keeps the mode's cursor instead of its own.
        SItemSelectHooks::SkipCursorUpdate(1);
        return;
    }
    flag = 0;
    // Cursor updates by the controller are allowed again before the normal interface cursor is
    // restored; left at 1, the skip would outlast the mode.
    SItemSelectHooks::SkipCursorUpdate(0);
    KWindowManager* toolkit = KWindowManager::Instance();
    if (g_pActiveViewport) g_pActiveViewport->SetCursorType(toolkit->m_byUICursor);
    // Holds for the ShowWindow calls below and is cleared right after them. A new call that
    // depends on it belongs before the reset, and an early return in between would leave it set.
    toolkit->m_bUnlockKeepShown = 1;
    // Only manual repair locks the character window in StartMouseSelectItem, so only that mode has
    // to deal with it here. The backpack is handled for all four modes.
    if (manualRepair) {
        KDialogBase* character = toolkit->GetDialog(CharStateDialogKind());
        if (character && !character->m_bHidden) character->ShowWindow(0x40, 0);
    }
    KDialogBase* backpack = toolkit->GetDialog(kBackpackDialogKind);
    // A backpack that is already hidden is left alone, so ending a mode makes no ShowWindow call
    // on a window the player has closed.
    if (backpack && !backpack->m_bHidden) backpack->ShowWindow(0x40, 0);
    toolkit->m_bUnlockKeepShown = 0;
    K_GUARD_END(u"KOrvansWindowManager::SetMouseSelectMode")
}

void KOrvansWindowManager::SetManualRepairSelectMode(int32_t on) {
    K_GUARD_BEGIN
    SetMouseSelectMode(m_bManualRepairSelectMode, kCursorManualRepair, on, true);
    K_GUARD_END(u"KOrvansWindowManager::SetManualRepairSelectMode")
}
void KOrvansWindowManager::SetManualRepairHorseSelectMode(int32_t on) {
    K_GUARD_BEGIN
    SetMouseSelectMode(m_bManualRepairHorseSelectMode, kCursorRepairHorse, on, false);
    K_GUARD_END(u"KOrvansWindowManager::SetManualRepairHorseSelectMode")
}
void KOrvansWindowManager::SetIdentifyUndoSelectMode(int32_t on) {
    K_GUARD_BEGIN
    SetMouseSelectMode(m_bIdentifyUndoSelectMode, kCursorIdentifyUndo, on, false);
    K_GUARD_END(u"KOrvansWindowManager::SetIdentifyUndoSelectMode")
}
void KOrvansWindowManager::SetPetHatchToolSelectMode(int32_t on) {
    K_GUARD_BEGIN
    SetMouseSelectMode(m_bPetHatchToolSelectMode, kCursorPetHatch, on, false);
    K_GUARD_END(u"KOrvansWindowManager::SetPetHatchToolSelectMode")
}

// Turns an item function type into a select mode and locks the windows involved. It returns 0 for
// a type it handles and -1 for any other, in which case no mode, cursor or lock has changed. The
// last two parameters are not used.
int32_t KOrvansWindowManager::StartMouseSelectItem(int32_t functionType, int32_t, void*) {
    K_GUARD_BEGIN
    KWindowManager* toolkit = KWindowManager::Instance();
    // Read once for both branches that lock the backpack, so LockDialog is called for it only if
    // the dialog exists.
    const bool backpack = toolkit->GetDialog(kBackpackDialogKind) != nullptr;
    switch (functionType) {
    case 50:
    case 58: {
        SetManualRepairSelectMode(1);
        // The character window of the current form is the one locked (the
        // extended form when ENABLEEXTNEWGAMEUI is on).
        const uint16_t character = CharStateDialogKind();
        if (toolkit->GetDialog(character)) toolkit->LockDialog(character, 1, 1, 0x80);
        if (backpack) toolkit->LockDialog(kBackpackDialogKind, 1, 1, 0x80);
        return 0;
    }
    case 55:
    case 56:
    case 70:
        // The three types share the backpack lock and differ only in the mode they switch on;
        // exactly one of these tests matches.
        if (functionType == 55) SetManualRepairHorseSelectMode(1);
        if (functionType == 56) SetIdentifyUndoSelectMode(1);
        if (functionType == 70) SetPetHatchToolSelectMode(1);
        if (backpack) toolkit->LockDialog(kBackpackDialogKind, 1, 1, 0x80);
        return 0;
    case 66:
        // No mode: the pet choice window picks the pet (function type 3).
        SItemSelectHooks::ChoosePetForItemFunction66();
        return 0;
    default:
        return -1;
    }
    K_GUARD_END(u"KOrvansWindowManager::StartMouseSelectItem")
}

// Ends whichever modes are on and, if asked, also deals with the question box that belongs to
// them.
void KOrvansWindowManager::CancelMouseSelectItemMode(int32_t closeQuestion) {
    K_GUARD_BEGIN
    if (m_bManualRepairSelectMode) SetManualRepairSelectMode(0);
    if (m_bManualRepairHorseSelectMode) SetManualRepairHorseSelectMode(0);
    if (m_bIdentifyUndoSelectMode) SetIdentifyUndoSelectMode(0);
    if (m_bPetHatchToolSelectMode) SetPetHatchToolSelectMode(0);
    if (!closeQuestion || !KWindowManager::Exists()) return;
    KMessageBox* box = KWindowManager::Instance()->GetMessageBox();
    if (!box) return;
    const int32_t tag = box->m_nMsgBoxTag;
    // Only boxes with one of these tags are affected; a message box with another tag stays as it
    // is, even when closeQuestion is set.
    if (tag == 48 || tag == 49 || tag == 50 || tag == 51 || tag == 60) box->ShowWindow(1, 0);
    K_GUARD_END(u"KOrvansWindowManager::CancelMouseSelectItemMode")
}

int32_t KOrvansWindowManager::IsMouseSelectItemMode() {
    K_GUARD_BEGIN
    if (!Exists()) return 0;
    // The flags are read from the shared instance, after the Exists test, so the answer is simply
    // 0 while there is no manager.
    const KOrvansWindowManager* self = Instance();
    return (self->m_bManualRepairSelectMode || self->m_bManualRepairHorseSelectMode || self->m_bIdentifyUndoSelectMode ||
            self->m_bPetHatchToolSelectMode)
               ? 1
               : 0;
    K_GUARD_END(u"KOrvansWindowManager::IsMouseSelectItemMode")
}
