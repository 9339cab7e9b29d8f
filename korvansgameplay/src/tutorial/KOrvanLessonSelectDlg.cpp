/*
 * Lets the player pick a tutorial lesson from a list and, in a second mode, answer a two-way
 * question with a confirm button. A line forwards its button's command to the dialog, which
 * records the selected index and updates the start button; starting goes through the tutorial
 * manager, after a question when the lesson is already finished. Both modes share one set of child
 * windows, so switching shows one group and hides the other, and m_nMode decides what the
 * refreshes touch. The children must be bound before any of this, and hiding the dialog puts it
 * back into list mode.
 */
#include "tutorial/KOrvanLessonSelectDlg.h"

#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KConfigTokenBase.h"
#include "pawn/KNPCBase.h"
#include "render/KRenderInterface.h"
#include "tutorial/KOrvanTutorialMovieDlg.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KLessonSelectLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanLessonSelectDlg, KDialogBase, 0)

namespace {

constexpr KColor kLessonDefaultColour{255, 255, 255, 255};
constexpr KColor kLessonDebugColour{255, 130, 130, 140};

// The debug overlay's font size.
constexpr int32_t kLessonDebugFont = 14;

}  // namespace

// ---- one line ------------------------------------------------------------------------------------

void KLessonSelectLine::class_PropertiesSetup() {}

int KLessonSelectLine::XMLSetProperties(TiXmlElement* element) { K_GUARD_BEGIN return KWindowBase::XMLSetProperties(element);  K_GUARD_END(u"KLessonSelectLine::XMLSetProperties") }

// Children are bound by position, the select button first and the finished mark second, so the
// layout must keep that order. Either may end up null, and the other methods test for it.
void KLessonSelectLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    SWindowChildCursor children{this};
    m_pSelectBtn = children.Take<KButtonBase>();
    m_pFinishedMark = children.Take<KCheckBox>();
    if (m_pSelectBtn) m_pSelectBtn->m_wCommand = uint16_t(KOrvanLessonSelectDlg::kCmdSelectLine);
    // The mark shows the record; the mouse never changes it.
    if (m_pFinishedMark) m_pFinishedMark->SetEnable(0);
    K_GUARD_END(u"KLessonSelectLine::InitWindow")
}

// Hands a click up to the parent with its parameter unchanged, because the dialog reads the line
// index from it. Another command, or a line without a parent, returns 0 as unhandled.
int KLessonSelectLine::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != KOrvanLessonSelectDlg::kCmdSelectLine) return 0;
    return m_pParent ? m_pParent->OnCommand(command, param) : 0;
    K_GUARD_END(u"KLessonSelectLine::OnCommand")
}

void KLessonSelectLine::SetSelected(int32_t on) {
    K_GUARD_BEGIN
    if (!m_pSelectBtn || !m_pFinishedMark) return;
    m_pSelectBtn->SetButtonDefaultState(on ? eButtonState_Pressed : eButtonState_Normal);
    K_GUARD_END(u"KLessonSelectLine::SetSelected")
}

// Any nonzero value counts as finished. Both the check flag and the button state are written,
// since either one alone would let the mark's data and its look drift apart.
void KLessonSelectLine::UpdateMemberData(int32_t finished) {
    K_GUARD_BEGIN
    if (!m_pFinishedMark) return;
    // The check box refuses a change while it shows disabled: the mark is
    // only kept from the mouse, so its state is set directly.
    m_pFinishedMark->m_bCheck = finished ? 1 : 0;
    m_pFinishedMark->ForceButtonState(finished ? eButtonState_Pressed : eButtonState_Normal);
    K_GUARD_END(u"KLessonSelectLine::UpdateMemberData")
}

// Draws just the two bound children, without the base version, and gives them the line's own
// position as origin: an origin of (100, 50) and a line at (10, 40) make (110, 90).
void KLessonSelectLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    if (m_pSelectBtn) m_pSelectBtn->RenderWindow(at, mode);
    if (m_pFinishedMark) m_pFinishedMark->RenderWindow(at, mode);
    K_GUARD_END(u"KLessonSelectLine::RenderWindow")
}

// ---- the list --------------------------------------------------------------------------------------

void KOrvanLessonSelectDlg::class_PropertiesSetup() {}

KOrvanLessonSelectDlg* KOrvanLessonSelectDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanLessonSelectDlg>(kKind);
    K_GUARD_END(u"KOrvanLessonSelectDlg::Find")
}

// Walks the children in layout order: one skipped, start, confirm, one skipped, the description,
// the lines, then the two options. A child added or moved in the layout shifts the bindings after
// it, so this sequence must change with it.
void KOrvanLessonSelectDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    children.Next();
    m_pStartBtn = children.Take<KButtonBase>();
    m_pConfirmBtn = children.Take<KButtonBase>();
    children.Next();
    m_pDescript = children.Take<KRichEditorBase>();
    for (KLessonSelectLine*& line : m_arrpLines) line = children.Take<KLessonSelectLine>();
    m_pOptionABtn = children.Take<KButtonBase>();
    m_pOptionBBtn = children.Take<KButtonBase>();
    // The second option is the last child taken, so a null here shows that the layout ran short or
    // has another type at that place. It is only logged, and the setup goes on with whatever was
    // bound.
    if (!m_pOptionBBtn)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KOrvanLessonSelectDlg: a layout of %d children, 15 expected\n",
                                            int32_t(m_vecChild.Count()));
    for (KLessonSelectLine* line : m_arrpLines)
        if (line && line->m_pSelectBtn) line->m_pSelectBtn->m_wCommand = uint16_t(kCmdSelectLine);
    if (m_pOptionABtn) m_pOptionABtn->m_wCommand = uint16_t(kCmdOptionA);
    if (m_pOptionBBtn) m_pOptionBBtn->m_wCommand = uint16_t(kCmdOptionB);
    BindClick(m_pStartBtn, [this] { OnOK(); });
    // Comes after the binding, because the switch shows and hides the windows bound above.
    SwitchMode(eMode_List);
    K_GUARD_END(u"KOrvanLessonSelectDlg::InitWindow")
}

// ShowWindow takes 0x12 to show and 1 to hide. List mode also puts back the quest actor's
// description when there is such an actor. A value that is neither mode changes no window but is
// still stored.
void KOrvanLessonSelectDlg::SwitchMode(int32_t mode) {
    K_GUARD_BEGIN
    auto show = [](KWindowBase* window, bool on) {
        if (window) window->ShowWindow(on ? 0x12 : 1, 0);
    };
    if (mode == eMode_List) {
        // Shows the lines of lessons not yet reached as well; RefreshLessonLines hides those when
        // it runs.
        for (KLessonSelectLine* line : m_arrpLines) show(line, true);
        show(m_pStartBtn, true);
        show(m_pOptionABtn, false);
        show(m_pOptionBBtn, false);
        show(m_pConfirmBtn, false);
        if (CTutorialManager::Exists())
            if (KNPCBase* npc = CTutorialManager::Instance()->GetOfflineActor(CTutorialManager::eOffline_Quest))
                SetNPCDescription(npc);
    } else if (mode == eMode_Question) {
        for (KLessonSelectLine* line : m_arrpLines) show(line, false);
        show(m_pStartBtn, false);
        show(m_pOptionABtn, true);
        show(m_pOptionBBtn, true);
        show(m_pConfirmBtn, true);
        // Clears the answer to an earlier question, so the confirm command does nothing until an
        // option is picked.
        RefreshButtonState(kNoChoice);
    }
    m_nMode = mode;
    K_GUARD_END(u"KOrvanLessonSelectDlg::SwitchMode")
}

void KOrvanLessonSelectDlg::SetDescript(const KBasicString& text) {
    K_GUARD_BEGIN
    if (!m_pDescript) return;
    m_pDescript->ClearData(1);
    m_pDescript->AddParagraph(text, kLessonDefaultColour, 0, 1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanLessonSelectDlg::SetDescript")
}

// Goes from the actor's NPC id to its describe record, from there to a text id, and from that to
// the string table. Each step can fail, and the method then returns before SetDescript, so the
// text shown earlier stays. An id of 0 or below counts as no text.
void KOrvanLessonSelectDlg::SetNPCDescription(KNPCBase* npc) {
    K_GUARD_BEGIN
    if (!npc || !CNPCManager::Exists()) return;
    KNPCDescribe* describe = nullptr;
    if (CNPCManager::Instance()->GetNPCDescribe(npc->m_nNPCID, describe) != 0 || !describe) return;
    KBasicString value;
    if (describe->GetVarValue(KBasicString(u"MAIN"), KBasicString(u"DESCRIBETEXTID"), value) != KCONFIG_FOUND) return;
    const int32_t id = value.ToInt();
    KBasicString text;
    if (id <= 0 || !CStringInfoManager::Exists() ||
        CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text, 1) != 0)
        return;
    SetDescript(text);
    K_GUARD_END(u"KOrvanLessonSelectDlg::SetNPCDescription")
}

// Releases the lines before pressing the chosen one, so at most one looks selected. An index of -1
// means no selection; the redraw request is then left to the caller.
void KOrvanLessonSelectDlg::SetItemSelect(int32_t index) {
    K_GUARD_BEGIN
    m_nSelect = index;
    for (KLessonSelectLine* line : m_arrpLines)
        if (line) line->SetSelected(0);
    if (index != -1) {
        if (KLessonSelectLine* line = GetLine(index)) line->SetSelected(1);
        OnDirtyNotify();
    }
    K_GUARD_END(u"KOrvanLessonSelectDlg::SetItemSelect")
}

// Reads the stored selection or choice, so it must run after either changes, as in OnCommand. The
// button of the other mode is left alone.
void KOrvanLessonSelectDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    if (m_nMode == eMode_List) {
        if (m_pStartBtn) m_pStartBtn->SetButtonDefaultState(m_nSelect == -1 ? eButtonState_Disabled : eButtonState_Normal);
    } else if (m_nMode == eMode_Question) {
        if (m_pConfirmBtn)
            m_pConfirmBtn->SetButtonDefaultState(m_nChoice == kNoChoice ? eButtonState_Disabled : eButtonState_Normal);
    }
    K_GUARD_END(u"KOrvanLessonSelectDlg::RefreshButtonState")
}

// Makes the two options act like radio buttons; kNoChoice releases both. The confirm button is not
// touched here: the overload without an argument sets it from m_nChoice.
void KOrvanLessonSelectDlg::RefreshButtonState(int32_t option) {
    K_GUARD_BEGIN
    auto press = [](KButtonBase* button, bool on) {
        if (button) button->SetButtonDefaultState(on ? eButtonState_Pressed : eButtonState_Normal);
    };
    press(m_pOptionABtn, option == int32_t(kCmdOptionA));
    press(m_pOptionBBtn, option == int32_t(kCmdOptionB));
    m_nChoice = option;
    K_GUARD_END(u"KOrvanLessonSelectDlg::RefreshButtonState")
}

void KOrvanLessonSelectDlg::RefreshLessonLines() {
    K_GUARD_BEGIN
    if (m_nMode != eMode_List) return;
    CTutorialManager* manager = CTutorialManager::Exists() ? CTutorialManager::Instance() : nullptr;
    bool pastFirstUnfinished = false;
    for (int32_t i = 0; i < kLineCount; ++i) {
        KLessonSelectLine* line = m_arrpLines[size_t(i)];
        const int32_t finished = manager ? manager->IsLessonFinished(i) : 0;
        if (line) {
            line->ShowWindow(pastFirstUnfinished ? 1 : 0x12, 0);
            line->UpdateMemberData(finished);
        }
        // Set after the line is handled, so the first unfinished lesson itself stays visible and
        // can be started.
        if (!finished) pastFirstUnfinished = true;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanLessonSelectDlg::RefreshLessonLines")
}

// On opening, RefreshButtonState follows SetItemSelect because it reads the selection just
// cleared. Hiding returns to list mode, so a question left open does not come back at the next
// showing.
int KOrvanLessonSelectDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        SetItemSelect(-1);
        RefreshButtonState();
        OnDirtyNotify();
        RefreshLessonLines();
    } else {
        SwitchMode(eMode_List);
    }
    return result;
    K_GUARD_END(u"KOrvanLessonSelectDlg::OnShowWindow")
}

int KOrvanLessonSelectDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    switch (command & 0xFFFF) {
    case kCmdSelectLine:
        // An index outside the lines is ignored, yet the command still counts as handled.
        if (param >= 0 && param < kLineCount) SetItemSelect(int32_t(param));
        break;
    case kCmdOptionA: RefreshButtonState(int32_t(kCmdOptionA)); break;
    case kCmdOptionB: RefreshButtonState(int32_t(kCmdOptionB)); break;
    // The choice is copied before the dialog hides, since hiding switches the mode back to the
    // list. Option A moves on to the next sub-step and option B restarts the lesson.
    case kCmdConfirm: {
        if (m_nChoice == kNoChoice) return 1;
        const int32_t choice = m_nChoice;
        ShowWindow(1, 0);
        if (!CTutorialManager::Exists()) return 1;
        CTutorialManager* manager = CTutorialManager::Instance();
        if (CTutorialState* state = manager->GetCurrentState()) {
            if (choice == int32_t(kCmdOptionA))
                state->NextSubStep(manager);
            else if (choice == int32_t(kCmdOptionB))
                state->RestartLesson(manager);
        }
        return 1;
    }
    default: return 0;
    }
    RefreshButtonState();
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanLessonSelectDlg::OnCommand")
}

namespace {

// The tutorial's Yes/No box, answered through the movie window's callback.
void AskTutorialQuestion(uint32_t text, uint16_t command) {
    K_GUARD_BEGIN
    void* owner = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(KOrvanTutorialMovieDlg::kKind)
                                           : nullptr;
    KOrvansWindowManager::MessageBox(text, nullptr, nullptr, 0, 24, owner, &KOrvanTutorialMovieDlg::MessageDlgCallBack,
                                     1, 1, 1, 0, command, 0, nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"AskTutorialQuestion")
}

}  // namespace

// An unfinished lesson starts at once. For a finished one the player is asked first, and the
// answer goes to the movie window's callback instead of coming back here.
void KOrvanLessonSelectDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_nSelect < 0 || m_nSelect >= kLineCount || !CTutorialManager::Exists()) return;
    CTutorialManager* manager = CTutorialManager::Instance();
    if (manager->IsLessonFinished(m_nSelect))
        AskTutorialQuestion(kStartFinishedText, kStartFinishedCommand);
    else
        manager->GotoLesson(m_nSelect);
    K_GUARD_END(u"KOrvanLessonSelectDlg::OnOK")
}

void KOrvanLessonSelectDlg::OnCancel() {
    K_GUARD_BEGIN
    AskTutorialQuestion(kGiveUpText, kGiveUpCommand);
    K_GUARD_END(u"KOrvanLessonSelectDlg::OnCancel")
}

// With debug output on, an overlay is drawn beside the dialog's right edge. For a dialog at x 200
// and 300 wide, the mark of the selected line starts at 500, the finished marks at 570 and the
// selection number at 600.
void KOrvanLessonSelectDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KDialogBase::RenderWindow(origin, mode);
    if (m_bHidden || !IsDebugOutputOn()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    KColor colour = kLessonDebugColour;
    colour.a = GetAlphaLevel(0);
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const int32_t right = at.x + m_nWidth;
    KBasicString text;
    text.sprintf(u"Select=%d", m_nSelect);
    renderer->DrawText(right + 100, at.y, text.c_str(), &colour, int32_t(0), 1, kLessonDebugFont);
    if (KLessonSelectLine* line = GetLine(m_nSelect))
        renderer->DrawText(right, at.y + line->m_nY, u"Selected", &colour, int32_t(0), 1, kLessonDebugFont);
    if (!CTutorialManager::Exists()) return;
    CTutorialManager* manager = CTutorialManager::Instance();
    for (int32_t i = 0; i < kLineCount; ++i)
        if (m_arrpLines[size_t(i)] && manager->IsLessonFinished(i))
            renderer->DrawText(right + 70, at.y + m_arrpLines[size_t(i)]->m_nY, u"Finished", &colour, int32_t(0), 1,
                               kLessonDebugFont);
    K_GUARD_END(u"KOrvanLessonSelectDlg::RenderWindow")
}
