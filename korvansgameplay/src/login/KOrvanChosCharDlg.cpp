/*
 * Runs the character choice of the login: a list panel with new and delete buttons sits inside a
 * dialog that shows the chosen character's summary and starts the game. A click in the list goes
 * to the dialog, which plays a transition and completes the selection in its end callback. Both
 * windows hold the same player list by pointer, so it has to outlive their use of it, and
 * InitPlayer must supply it before a selection can work. Password and name prompts answer later
 * through static callbacks that receive their window as an untyped owner pointer.
 */
#include "login/KOrvanChosCharDlg.h"

#include <cstring>
#include <utility>

#include "base/OrvansDialogKinds_Toolkit.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "core/ManagerManagerer.h"
#include "engine/KGamePlayEngine.h"
#include "base/SysFunctionManager.h"
#include "audio/KAudioManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "login/KOrvanCreateCharDlg.h"
#include "login/KOrvanSelectVWDlg.h"
#include "login/KOrvanVerIDDlg.h"
#include "login/LoginManager.h"
#include "base/KPlayerFace.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "tutorial/TutorialManager.h"
#include "resources/CommonResource.h"
#include "ui/KButtonBase.h"
#include "ui/KKeyPad.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "world/MapManager.h"

IMPLEMENT_KRUNTIME_CLASS(KCharListDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanChosCharDlg, KDialogBase, 0)

namespace {

// Gives nullptr both for an index the layout does not have and for a child of another type, so the
// members filled from it are tested before use.
template <class T>
T* ChosChild(KWindowBase* window, int32_t index) {
    if (index < 0 || index >= window->m_vecChild.Count()) return nullptr;
    return dynamic_cast<T*>(window->m_vecChild[index]);
}

template <class... A>
void ChosLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

// The string table comes first and the window manager's own text is the fallback for a missing or
// empty entry. The result is empty when neither has the id.
KBasicString ChosText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    if (text.IsEmpty() && KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

KWindowManager* ChosWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

KOrvanChosCharDlg* ChosDialog() {
    KWindowManager* windows = ChosWindows();
    return windows ? windows->FindDialog<KOrvanChosCharDlg>(KOrvanChosCharDlg::kKind) : nullptr;
}

// A missing button reports 2, the disabled state, so click handlers that test for 2 also stop when
// the layout lacks their button.
int32_t ChosButtonState(const KButtonBase* button) { return button ? button->m_nButtonState : 2; }

void ChosSetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// The global level wins; the engine is asked only while that pointer is null.
KLevel* ChosLevel() {
    if (g_pActiveLevel) return g_pActiveLevel;
    KGamePlayEngine* engine = GetGamePlayEngine();
    return engine ? engine->GetActiveKLevel() : nullptr;
}

void ChosWeatherSlot(int32_t slot) {
    KLevel* level = ChosLevel();
    if (level && level->m_pWeatherController) level->m_pWeatherController->CopyFlowToStaticTimeSlot(slot);
}

void ChosScreenSize(int32_t& width, int32_t& height) {
    // The size of 1024 by 768 stands in while there is no window manager, so layout code gets
    // usable numbers in that case too.
    width = 1024;
    height = 768;
    if (KWindowManager* windows = ChosWindows()) {
        width = windows->m_nScreenWidth;
        height = windows->m_nScreenHeight;
    }
}

// The key pad takes the server's digit order; the prompt is prepared.
KOrvanPopupInputDlg* ChosPasswordPrompt(const uint8_t digits[kKeyPadReplyBytes]) {
    KWindowManager* windows = ChosWindows();
    if (!windows) return nullptr;
    // The key pad is optional: without one the prompt is still returned and the digit order goes
    // unused.
    if (auto* keyPad = windows->FindDialog<KKeyPadBase>(eDialog_KeyPad)) keyPad->SetRandomNumberSequence(digits);
    return windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
}

// The text of a pop-up's answer, empty for a cancel or an empty text.
KBasicString ChosAnswer(const void* data, int32_t size) {
    // The size is tested before the cast, so a shorter block is treated like a cancel and its
    // fields are not read.
    if (!data || size < int32_t(sizeof(SPopupCallbackData))) return KBasicString();
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    if (answer->nResult != 1) return KBasicString();
    KBasicString text;
    // Stops at the terminator or after kTextUnits - 1 units, so a text that fills the array
    // without a terminator is not read past its end.
    for (int32_t i = 0; i < SPopupCallbackData::kTextUnits - 1 && answer->szText[i]; ++i) text += answer->szText[i];
    return text;
}

}  // namespace

// =============================================================================== KCharListDlg

void KCharListDlg::class_PropertiesSetup() {}

// The layout must keep the child order new button, delete button, list, because the children are
// fetched by position. A child of the wrong type becomes null and its handler is simply not
// attached.
void KCharListDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pNewButton = ChosChild<KButtonBase>(this, 0);
    m_pDeleteButton = ChosChild<KButtonBase>(this, 1);
    m_pCharList = ChosChild<KListCtrl>(this, 2);
    if (m_pNewButton) m_pNewButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnNew(); };
    if (m_pDeleteButton)
        m_pDeleteButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDelete(); };
    if (m_pCharList) m_pCharList->SetItemClickCallback(&KCharListDlg::ListCharacterSelectCallback);
    K_GUARD_END(u"KCharListDlg::InitWindow")
}

int32_t KCharListDlg::RowCount() const { K_GUARD_BEGIN return m_pCharList ? m_pCharList->GetItemCount() : 0;  K_GUARD_END(u"KCharListDlg::RowCount") }

void KCharListDlg::InitPlayer(KVector<SLoginPlayerInfo>* players) {
    K_GUARD_BEGIN
    m_pPlayerList = players;
    if (!players) {
        ChosLog(LOG_ERROR, u"KCharListDlg::InitPlayer without a character list\n");
        return;
    }
    if (!m_pCharList) return;
    m_pCharList->Reset();
    // Rows are added in the order of the records, since the row number is used directly as the
    // index into the player list everywhere else.
    for (int32_t i = 0; i < players->Count(); ++i) {
        KListCtrl::ListItemPack* row = m_pCharList->AddItem(KBasicString(), KBasicString(), 0, 0, 30, 0);
        if (!row) continue;
        KListItemContent* cell = row->AddContent(eListContent_String, -1);
        if (!cell) continue;
        cell->SetString(KBasicString((*players)[i].Name().c_str()));
        cell->SetTextStyle(2);
        cell->SetOffsetX(10);
        cell->SetOffsetY(4);
    }
    m_pCharList->Reposition();
    K_GUARD_END(u"KCharListDlg::InitPlayer")
}

// Selects one row, or nothing for kNone; a row past the list is logged and turned into kNone. The
// delete state and restriction are copied from the record here, so a record that changes later
// shows in the buttons and the tip only after another call.
void KCharListDlg::SetIndex(uint8_t row) {
    K_GUARD_BEGIN
    if (row != kNone && row >= RowCount()) {
        ChosLog(LOG_ERROR, u"KCharListDlg::SetIndex row %d is past the %d characters: nothing is selected\n",
                int32_t(row), RowCount());
        row = kNone;
    }
    m_bySelectIndex = row;
    // The row was checked against the list control above; the record list is a separate container
    // and needs its own bound before it is indexed.
    if (row != kNone && m_pPlayerList && row < m_pPlayerList->Count()) {
        m_bDeleting = (*m_pPlayerList)[row].byWaitDelete;
        m_byDeleteRestriction = (*m_pPlayerList)[row].byDeleteRestrict;
    } else {
        m_bDeleting = 0;
        m_byDeleteRestriction = 0;
    }
    if (m_pCharList) {
        // A real row is selected directly. For kNone the rows are deselected one after the other,
        // so no highlight of the former choice remains.
        if (row != kNone)
            m_pCharList->SelectItemIgnoreScrollView(row, 1, 1);
        else
            for (int32_t i = 0; i < RowCount(); ++i) m_pCharList->SelectItemIgnoreScrollView(i, 0, 0);
    }
    // Delete only for a character that may be deleted (restriction 0), the
    // same rule as RefreshEnableButton; the tip tells why it may not.
    ChosSetButton(m_pDeleteButton, row != kNone && !m_bDeleting && m_byDeleteRestriction == 0 ? 0 : 2);
    // Runs after the normal button rule so that it overrides it: while a name change is
    // outstanding for some character, both buttons stay disabled whatever row is selected.
    KOrvanChosCharDlg* owner = ChosDialog();
    if (owner && owner->AnyReName()) {
        ChosSetButton(m_pNewButton, 2);
        ChosSetButton(m_pDeleteButton, 2);
    }
    K_GUARD_END(u"KCharListDlg::SetIndex")
}

// A nonzero force disables both buttons outright, as OnDelete does while its prompt is open. With
// 0 the states are worked out from the row count, the selection and the delete fields, so calling
// it again with 0 undoes the forced state.
void KCharListDlg::RefreshEnableButton(int32_t force) {
    K_GUARD_BEGIN
    if (!force) {
        const int32_t rows = RowCount();
        ChosSetButton(m_pNewButton, rows >= kMaxCharacters ? 2 : 0);
        // The row count is tested again because the list may have been rebuilt shorter since the
        // selection was made.
        const bool selected = m_bySelectIndex != kNone && m_bySelectIndex < rows;
        ChosSetButton(m_pDeleteButton, rows > 0 && selected && !m_bDeleting && m_byDeleteRestriction == 0 ? 0 : 2);
        KOrvanChosCharDlg* owner = ChosDialog();
        // Leaves with the computed states only if the owner exists and has no name change
        // outstanding. In the other cases control falls through and both buttons are disabled.
        if (owner && !owner->AnyReName()) return;
    }
    ChosSetButton(m_pNewButton, 2);
    ChosSetButton(m_pDeleteButton, 2);
    K_GUARD_END(u"KCharListDlg::RefreshEnableButton")
}

void KCharListDlg::SetListObtainFocus() {
    K_GUARD_BEGIN
    if (m_pCharList)
        if (KWindowManager* windows = ChosWindows()) windows->SetFocus(m_pCharList);
    K_GUARD_END(u"KCharListDlg::SetListObtainFocus")
}

// Returns 0 when a tip was filled in and 1 when there is none. The tip lives in m_TipData, which
// each query clears, so a pointer handed out earlier shows the newest content.
int KCharListDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                               int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    if (index != -1 || !hovered || hovered != m_pDeleteButton) return 1;
    int32_t id = 0;
    if (m_byDeleteRestriction == 1) id = 11032;
    if (m_byDeleteRestriction == 2) id = 11033;
    if (m_byDeleteRestriction == 4) id = 11035;
    // Only the restrictions 1, 2 and 4 have a text. A value of 3, for example, leaves id at 0 and
    // gives no tip, although the delete button is disabled for it too.
    if (!id) return 1;
    m_TipData.AddNewLineTipString(ChosText(id), KColor{255, 255, 255, 255}, 0, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KCharListDlg::QueryTipData")
}

void KCharListDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KDialogBase::RenderWindow(origin, mode);
    if (IsHidden() || !m_pPlayerList) return;
    const float x = float(origin.x + m_nX), y = float(origin.y + m_nY);
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    for (int32_t i = 0; i < m_pPlayerList->Count(); ++i) {
        // Reads the flag of each record rather than m_bDeleting, which describes only the selected
        // character.
        if (!(*m_pPlayerList)[i].byWaitDelete) continue;
        SCutPicData picture;
        picture.m_strPicName = KBasicString(u"NCHOICE.ROL022");
        picture.m_fSrcWidth = 152.0f;
        picture.m_fSrcHeight = 30.0f;
        // Rows are 30 pixels apart starting 50 below the panel's top, so the mark of row 2 lies at
        // y + 110. It is drawn after the base class and therefore over the list. The offsets
        // ignore scrolling and must match the layout of the list.
        KSpellTileFun::DrawCutPic(picture, x + 28.0f, y + 50.0f + 30.0f * float(i), 152.0f, 30.0f, 1.0f, 1.0f, 0,
                                  white, 0, 0, 0);
    }
    K_GUARD_END(u"KCharListDlg::RenderWindow")
}

// Returns 1 for the two key codes it handles, even when nothing is done, and 0 for the rest.
int KCharListDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 28 && key != 156) return 0;
    KOrvanChosCharDlg* owner = ChosDialog();
    if (!owner) {
        ChosLog(LOG_ERROR, u"KCharListDlg::OnKey without the character-choice dialog\n");
        return 1;
    }
    // Without a selected row the key is consumed but the dialog is not asked to enter.
    if (m_bySelectIndex < RowCount()) owner->OnEnter();
    return 1;
    K_GUARD_END(u"KCharListDlg::OnKey")
}

int KCharListDlg::OnDirtyNotify() {
    // Its own cache and its mark of being drawn in the owner's cache: until
    // the owner draws its cache afresh, the panel draws itself over it as it
    // is now. The notice stays here: the owner passes its notices down.
    m_bCacheValid = 0;
    m_bCached = 0;
    return 0;
}

void KCharListDlg::OnNew() {
    K_GUARD_BEGIN
    if (ChosButtonState(m_pNewButton) == 2) return;
    CLoginManager* login = CLoginManager::Instance();
    login->StartPause(1.0f);
    login->StartCreateChar();
    K_GUARD_END(u"KCharListDlg::OnNew")
}

// Asks the server for the key pad's digit order first, then opens the password prompt. The
// deletion itself happens in OnDeleteCallback once the prompt is answered.
void KCharListDlg::OnDelete() {
    K_GUARD_BEGIN
    if (ChosButtonState(m_pDeleteButton) == 2) return;
    LoginClient* client = CLoginManager::Client();
    uint8_t digits[kKeyPadReplyBytes] = {};
    // A missing client is turned into a connection error, so it takes the same error path as a
    // failed request.
    const int result = client ? client->GetKeyPadNum(digits, 3000) : int(eLoginClientRes_ConnectError);
    if (result != eLoginClientRes_OK) {
        CLoginManager::Instance()->HandleLoginClientRetError(result, SLoginReplyHeader());
        return;
    }
    // Keeps new and delete disabled while the prompt is open. Each way out has to undo it: the
    // missing-dialog branch below and OnDeleteCallback both call this with 0.
    RefreshEnableButton(1);
    KOrvanPopupInputDlg* prompt = ChosPasswordPrompt(digits);
    if (!prompt) {
        ChosLog(LOG_ERROR, u"KCharListDlg::OnDelete the layout has no input dialog\n");
        RefreshEnableButton(0);
        return;
    }
    // Owner and callback belong together: the callback casts the owner back to KCharListDlg, so
    // another class must not be set here.
    prompt->m_pCallbackOwner = this;
    prompt->m_pfnCallback = &KCharListDlg::OnDeleteCallback;
    prompt->SetPromptString(ChosText(1246));
    prompt->SetPasswordMode(1, 1);
    prompt->SetSingleInputNoSpace();
    ChosWindows()->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KCharListDlg::OnDelete")
}

void KCharListDlg::OnDeleteCallback(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* panel = static_cast<KCharListDlg*>(owner);
    if (!panel) return;
    KBasicString password = ChosAnswer(data, size);
    // A cancel and an empty text both arrive as an empty password and send no request.
    if (!password.IsEmpty()) CLoginManager::Instance()->DeleteSelectChar(password);
    // The local copy of the password is wiped on the cancel path as well, before the buttons and
    // the focus are restored.
    WipeLoginText(password);
    panel->RefreshEnableButton(0);
    panel->SetListObtainFocus();
    K_GUARD_END(u"KCharListDlg::OnDeleteCallback")
}

// The list passes only itself and the row, so the dialog is looked up by its kind. The selection
// is then left to it, because it also drives the transition and the summary.
void KCharListDlg::ListCharacterSelectCallback(KListCtrl*, int32_t row) {
    K_GUARD_BEGIN
    KOrvanChosCharDlg* owner = ChosDialog();
    if (!owner) {
        ChosLog(LOG_ERROR, u"KCharListDlg::ListCharacterSelectCallback without the character-choice dialog\n");
        return;
    }
    owner->StartSelectCharacter(row);
    K_GUARD_END(u"KCharListDlg::ListCharacterSelectCallback")
}

// =============================================================================== KOrvanChosCharDlg

void KOrvanChosCharDlg::class_PropertiesSetup() {}

void KOrvanChosCharDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are fetched by position again: list panel, back button, enter button and the two
    // frame pictures. Inserting a child before them in the layout shifts these indices.
    m_pCharListDlg = ChosChild<KCharListDlg>(this, 0);
    m_pPrevButton = ChosChild<KButtonBase>(this, 1);
    m_pEnterButton = ChosChild<KButtonBase>(this, 2);
    m_pPrevFrameWnd = ChosChild<KWindowBase>(this, 3);
    m_pEnterFrameWnd = ChosChild<KWindowBase>(this, 4);
    if (!m_pCharListDlg)
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::InitWindow the layout has no character list panel\n");
    if (m_pPrevButton) m_pPrevButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnPrev(); };
    if (m_pEnterButton) m_pEnterButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnEnter(); };
    m_strLevelLabel = ChosText(16232);
    m_strMapLabel = ChosText(16233);
    m_strDeleteLabel = ChosText(16234);
    // The unit texts bring their own gaps for the windows that write a
    // number straight before them (" days "); the deletion line puts its own
    // space before each number and each unit, so it takes them without.
    m_strDayLabel = ChosText(16235);
    m_strDayLabel.TrimChar(u' ');
    m_strHourLabel = ChosText(16236);
    m_strHourLabel.TrimChar(u' ');
    int32_t width = 0, height = 0;
    ChosScreenSize(width, height);
    // Must follow the fetching of the children, since it moves the panel and the buttons through
    // those pointers.
    OnAdjustLayout(width, height);
    // Until InitPlayer fills in the real flags, each slot counts as awaiting a new name. AnyReName
    // is then true and the new, delete and enter buttons stay disabled without a character list.
    for (int32_t& flag : m_bReName) flag = 1;
    K_GUARD_END(u"KOrvanChosCharDlg::InitWindow")
}

// Places the children relative to the screen, truncating to whole pixels. At 1024 by 768 the panel
// goes to (783, 284), the back button to (48, 652) and the enter button to (452, 652).
void KOrvanChosCharDlg::OnAdjustLayout(int32_t w, int32_t h) {
    K_GUARD_BEGIN
    KDialogBase::OnAdjustLayout(w, h);
    if (m_pCharListDlg) m_pCharListDlg->MoveTo(w - 241, int32_t(float(h) * 0.8f - 330.0f), 0);
    if (m_pPrevButton) m_pPrevButton->MoveTo(48, int32_t(float(h) * 0.85f), 0);
    if (m_pEnterButton) m_pEnterButton->MoveTo((w - 119) / 2, int32_t(float(h) * 0.85f), 0);
    m_nInfoY = int32_t(m_fInfoYRatio * float(h));
    K_GUARD_END(u"KOrvanChosCharDlg::OnAdjustLayout")
}

// Looks at all slots, not just the selected one, so one character that needs a new name blocks the
// buttons for the others too.
bool KOrvanChosCharDlg::AnyReName() const {
    K_GUARD_BEGIN
    for (int32_t flag : m_bReName)
        if (flag) return true;
    return false;
    K_GUARD_END(u"KOrvanChosCharDlg::AnyReName")
}

int KOrvanChosCharDlg::InitPlayer(KVector<SLoginPlayerInfo>* players) {
    K_GUARD_BEGIN
    if (!players || !m_pCharListDlg) {
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::InitPlayer without %s\n",
                players ? u"the list panel" : u"a character list");
        // Kept even on failure: with a null list the old pointer is dropped, and the drawing and
        // selection code then sees that there are no characters.
        m_pPlayerList = players;
        return -1;
    }
    m_pPlayerList = players;
    m_pCharListDlg->InitPlayer(players);
    // The name-change flags are known before the first selection, so that
    // the buttons of a flagged character start disabled.
    for (int32_t& flag : m_bReName) flag = 0;
    // Flags exist only for the first kReNameSlots characters. Slots past the end of a shorter list
    // keep the 0 set just above, so flags of an earlier list cannot linger.
    for (int32_t j = 0; j < players->Count() && j < kReNameSlots; ++j) m_bReName[j] = (*players)[j].byReName == 1;
    // Restores the choice remembered by the login manager. If the list has become shorter than
    // that row, SelectCharacter takes its branch for no selection.
    SelectCharacter(CLoginManager::Instance()->m_bySelChar);
    return 0;
    K_GUARD_END(u"KOrvanChosCharDlg::InitPlayer")
}

// Brings the panel, summary texts, model, weather and buttons in line with one row. It does
// nothing outside the character-choice state, and a negative row is only logged. Unlike
// StartSelectCharacter it acts at once, without a transition.
void KOrvanChosCharDlg::SelectCharacter(int32_t row) {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    if (!login->InChosCharState()) return;
    if (!m_pCharListDlg || !m_pPlayerList || row < 0) {
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::SelectCharacter row %d without list panel or characters\n", row);
        return;
    }
    m_bFadeIn = 1;
    // Both values start equal; TickWindow counts m_fFadeTime down to 0 while m_fFadeDuration stays
    // as the divisor for RenderSummary.
    m_fFadeDuration = m_fFadeTime = 3.0f;
    const int32_t count = m_pPlayerList->Count();
    // Covers an empty list, the value kNone and a stale row alike. Only the stale row is worth a
    // warning; kNone is a regular request for no selection.
    if (row >= count) {
        if (row != KCharListDlg::kNone)
            ChosLog(LOG_WARNING, u"KOrvanChosCharDlg::SelectCharacter row %d is past the %d characters: nothing is "
                                 u"selected\n",
                    row, count);
        m_pCharListDlg->SetIndex(KCharListDlg::kNone);
        // All four lines and the deletion state are cleared so that nothing of the former
        // character is left to be drawn.
        m_strInfoName.Empty();
        m_strInfoLevel.Empty();
        m_strInfoMap.Empty();
        m_strInfoDelete.Empty();
        m_bDeleting = 0;
        ChosWeatherSlot(0);
        login->m_bySelChar = CLoginManager::kNoSelection;
        // No character: the scene without a model, under the overview camera.
        for (KPlayerBase* model : login->m_pLoginModel)
            if (model) KPlayerFace(model).AsActor()->SetHide(1);
        login->SetLoginModelLook(5, 0, 1, 1, 1);
        SetUndoDeleteButton(0);
        RefreshChosCharButton();
        return;
    }
    m_pCharListDlg->SetIndex(uint8_t(row));
    const SLoginPlayerInfo& player = (*m_pPlayerList)[row];
    login->SetLoginModelLook(row);
    // Two neighbouring character types share one race: types 4 and 5 both give 2. The weather
    // below then uses slot 3, because slot 0 is kept for no selection.
    const int32_t race = player.byCharType >> 1;
    int32_t width = 0, height = 0;
    ChosScreenSize(width, height);
    m_fInfoYRatio = 0.725f;
    m_nInfoY = int32_t(float(height) * 0.725f);
    m_strInfoName = KBasicString(player.Name().c_str());
    KBasicString career;
    if (CCareerManager::Exists()) career = CCareerManager::Instance()->GetCareerName(player.byJob);
    m_strInfoLevel.sprintf(u"%s %d %s", m_strLevelLabel.c_str(), int32_t(player.byLevel), career.c_str());
    // Emptied first, because an unknown map number skips the sprintf; RenderSummary leaves out an
    // empty line.
    m_strInfoMap.Empty();
    SMapData* map = nullptr;
    if (CMapManager::Exists() && CMapManager::Instance()->GetMapDataByIDNum(player.dwMapNo, map) == 0 && map)
        m_strInfoMap.sprintf(u"%s %s", m_strMapLabel.c_str(), map->m_strMapName.c_str());
    // These are pointers to the members, so the deletion line filled in below is already in place
    // when the widths are measured.
    const KBasicString* lines[4] = {&m_strInfoName, &m_strInfoLevel, &m_strInfoMap, &m_strInfoDelete};
    static constexpr int32_t kSizes[4] = {21, 16, 15, 15};
    m_bDeleting = player.byWaitDelete ? 1 : 0;
    m_strInfoDelete.Empty();
    if (m_bDeleting) {
        m_strInfoDelete = m_strDeleteLabel;
        KBasicString part;
        // Parts that are 0 are left out: 2 days and 5 hours give the label followed by both
        // numbers with their units, 0 days and 5 hours only the hours.
        if (player.byDeleteDays > 0) {
            part.sprintf(u" %d %s", int32_t(player.byDeleteDays), m_strDayLabel.c_str());
            m_strInfoDelete += part;
        }
        if (player.byDeleteHours > 0) {
            part.sprintf(u" %d %s", int32_t(player.byDeleteHours), m_strHourLabel.c_str());
            m_strInfoDelete += part;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int32_t lineWidth = KWindowManager::MeasureText(lines[i]->c_str(), lines[i]->Length(), kSizes[i]);
        // Half the screen less half the line, truncated once: an odd line
        // width on an even screen ends half a pixel left, not right.
        const int32_t x = int32_t(float(width) * 0.5f - float(lineWidth) * 0.5f);
        // A line wider than the screen gives a negative x. It is clamped before the cast to 16
        // bits, where -10 would turn into 65526 and put the line far off to the right.
        m_wInfoX[i] = uint16_t(x < 0 ? 0 : x);
    }
    ChosWeatherSlot(race + 1);
    login->SetSelectChar(uint8_t(row));
    SetUndoDeleteButton(m_bDeleting);
    // Comes after SetIndex and the name-change flags, since the enter button's state is derived
    // from both.
    RefreshChosCharButton();
    K_GUARD_END(u"KOrvanChosCharDlg::SelectCharacter")
}

// Derives the states of the enter, new and delete buttons from the current selection. It can be
// called at any time, also to restore the enter button after OnEnterGame has disabled it.
void KOrvanChosCharDlg::RefreshChosCharButton() {
    K_GUARD_BEGIN
    if (!m_pCharListDlg || !m_pPlayerList) {
        if (!m_pCharListDlg)
            ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::RefreshChosCharButton without the character list panel\n");
        ChosSetButton(m_pEnterButton, 2);
        return;
    }
    m_pCharListDlg->RefreshEnableButton(0);
    // kNone and a row left over from a longer list both land here and leave nothing to enter.
    if (m_pCharListDlg->m_bySelectIndex >= m_pPlayerList->Count()) {
        ChosSetButton(m_pEnterButton, 2);
        return;
    }
    // A character waiting for deletion does not disable the button, because the same button then
    // serves to undo the deletion.
    ChosSetButton(m_pEnterButton, AnyReName() ? 2 : 0);
    K_GUARD_END(u"KOrvanChosCharDlg::RefreshChosCharButton")
}

// Changes only the caption of the enter button. What a press does is decided separately in OnEnter
// and OnEnterGame from the panel's m_bDeleting, so the two must be kept in step.
void KOrvanChosCharDlg::SetUndoDeleteButton(int32_t deleting) {
    K_GUARD_BEGIN
    if (!m_pEnterButton) return;
    m_pEnterButton->SetStaticText(ChosText(deleting ? 11037 : 11038), 0);
    m_pEnterButton->SetCommonButtonSize(1);
    K_GUARD_END(u"KOrvanChosCharDlg::SetUndoDeleteButton")
}

void KOrvanChosCharDlg::StartSelectCharacter(int32_t row) {
    K_GUARD_BEGIN
    if (!m_pCharListDlg || !m_pPlayerList || row < 0 || row >= m_pPlayerList->Count()) return;
    // A click on the row already selected starts no new transition.
    if (row == m_pCharListDlg->m_bySelectIndex) return;
    // The panel shows the new row at once, while the summary and the model follow in the callback.
    // The pending row is kept in a member, so a further click before the callback replaces it and
    // the last one wins.
    m_pCharListDlg->SetIndex(uint8_t(row));
    m_nPendingIndex = row;
    KBoardTransition* board =
        CTransitionManager::Exists() ? CTransitionManager::Instance()->GetDefaultBoardTransition(1, 0) : nullptr;
    if (board) {
        // The dialog travels through the board as an integer and is cast back in the callback, so
        // it has to stay alive until the transition has ended.
        board->m_pEndCallBackData = reinterpret_cast<uintptr_t>(this);
        board->m_pfnEndCallBack = &KOrvanChosCharDlg::OnSelectCharacterCallBack;
        board->SetMaterial(0, 0, KBasicString(u"SYS.BLK"));
        board->ShowIn(0.6f, 2, 0);
    }
    if (g_pActiveViewport) {
        // The camera target is derived from the present view, 4.0 higher on z and with 128 added
        // to the yaw, so each selection moves on from wherever the camera stands.
        KVector3 position = g_pActiveViewport->m_Pos;
        position.z += 4.0f;
        const KRotation rotation{0, 2400, g_pActiveViewport->m_Rot.yaw + 128};
        g_pActiveViewport->MoveBlend(position, rotation, 3.0f);
    }
    // Fades the old summary out; SelectCharacter switches to a fade-in once the callback runs.
    m_fFadeDuration = m_fFadeTime = 0.4f;
    m_bFadeIn = 0;
    // Without a board there is nothing to wait for.
    if (!board) OnSelectCharacterCallBack(reinterpret_cast<uintptr_t>(this));
    K_GUARD_END(u"KOrvanChosCharDlg::StartSelectCharacter")
}

int KOrvanChosCharDlg::OnSelectCharacterCallBack(uintptr_t data) {
    K_GUARD_BEGIN
    auto* dialog = reinterpret_cast<KOrvanChosCharDlg*>(data);
    if (!dialog) return 0;
    // The selection comes first, because the row read from the panel below must be the one that
    // was really accepted.
    dialog->SelectCharacter(dialog->m_nPendingIndex);
    if (dialog->m_pCharListDlg) {
        const int32_t row = dialog->m_pCharListDlg->m_bySelectIndex;
        // The slot bound also rejects kNone before the flag array is indexed. A flagged character
        // gets its name prompt as soon as it is selected.
        if (row < kReNameSlots && dialog->m_bReName[row]) {
            dialog->m_nReNameIndex = row;
            dialog->ChangeNickName();
        }
    }
    return 0;
    K_GUARD_END(u"KOrvanChosCharDlg::OnSelectCharacterCallBack")
}

void KOrvanChosCharDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    if (m_fFadeTime > 0.0f) {
        m_fFadeTime -= float(elapsed);
        // Stopping at exactly 0 keeps the quotient in RenderSummary between 0 and 1; a negative
        // time would push the alpha out of the range of a byte.
        if (m_fFadeTime < 0.0f) m_fFadeTime = 0.0f;
    }
    K_GUARD_END(u"KOrvanChosCharDlg::TickWindow")
}

void KOrvanChosCharDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    // The back and enter buttons are drawn live every frame, never from the
    // screen's cache, each with its frame picture around it: 14 pixels out
    // to the left and above.
    const std::pair<KButtonBase*, KWindowBase*> framed[2] = {{m_pPrevButton, m_pPrevFrameWnd},
                                                             {m_pEnterButton, m_pEnterFrameWnd}};
    for (const auto& [button, frame] : framed) {
        if (!button) continue;
        button->m_bCached = 0;
        if (frame && frame->m_pSpellTile)
            frame->m_pSpellTile->DrawSpellTile(float(button->m_nX + x - 14), float(button->m_nY + y - 14),
                                               float(frame->m_nWidth), float(frame->m_nHeight), 1.0f, 1.0f, 0,
                                               KColor{255, 255, 255, 255}, 1, -1, 1);
    }
    // Drawn before the base class, so child windows lie over the summary text where they meet.
    RenderSummary(y);
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanChosCharDlg::RenderWindow")
}

void KOrvanChosCharDlg::RenderSummary(int32_t y) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface || !m_pCharListDlg || !m_pPlayerList) return;
    if (m_pCharListDlg->m_bySelectIndex >= m_pPlayerList->Count()) return;
    // The quotient runs from 1 down to 0 and is turned round for a fade-in. With 0.1 of 0.4 left,
    // a fade-out gives 0.25, and a full alpha of 255 becomes 63. A duration of 0 is kept out of
    // the division.
    float factor = m_fFadeDuration > 0.0f ? m_fFadeTime / m_fFadeDuration : 0.0f;
    if (m_bFadeIn) factor = 1.0f - factor;
    const uint8_t alpha = uint8_t(float(GetAlphaLevel(0)) * factor);
    // Dims the first three lines to 60 percent for a character waiting for deletion, 255 to 153
    // for example. The deletion line keeps its full white.
    auto shade = [this](uint8_t v) { return m_bDeleting ? uint8_t(float(v) * 0.6f) : v; };
    const KColor colours[4] = {KColor{alpha, shade(255), shade(242), shade(0)},
                               KColor{alpha, shade(255), shade(255), shade(255)},
                               KColor{alpha, shade(134), shade(254), shade(253)}, KColor{alpha, 255, 255, 255}};
    const int32_t y0 = m_nInfoY + y - 20;
    const KBasicString* lines[4] = {&m_strInfoName, &m_strInfoLevel, &m_strInfoMap, &m_strInfoDelete};
    static constexpr int32_t kOffsets[4] = {0, 28, 46, 70};
    static constexpr int32_t kSizes[4] = {21, 16, 15, 15};
    for (int i = 0; i < 4; ++i) {
        // The fourth line belongs only to a character waiting for deletion.
        if (i == 3 && !m_bDeleting) break;
        if (lines[i]->IsEmpty()) continue;
        g_KRenderInterface->DrawText(m_wInfoX[i], y0 + kOffsets[i], lines[i]->c_str(), &colours[i], 2, 1, kSizes[i]);
    }
    K_GUARD_END(u"KOrvanChosCharDlg::RenderSummary")
}

// Only visible children count as hits, not the dialog's own area, so the mouse over its empty
// parts is not claimed by this window.
int KOrvanChosCharDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecChild.Count(); ++i) {
        KWindowBase* child = m_vecChild[i];
        if (child && !child->IsHidden() && child->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py)) return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanChosCharDlg::MouseCursorInWindow")
}

int KOrvanChosCharDlg::OnDirtyNotify() {
    K_GUARD_BEGIN
    if (m_pCharListDlg) m_pCharListDlg->OnDirtyNotify();
    return KDialogBase::OnDirtyNotify();
    K_GUARD_END(u"KOrvanChosCharDlg::OnDirtyNotify")
}

int KOrvanChosCharDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) return result;
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    RefreshChosCharButton();
    if (!m_pCharListDlg) {
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::OnShowWindow without the character list panel\n");
        return result;
    }
    m_pCharListDlg->SetListObtainFocus();
    const int32_t row = m_pCharListDlg->m_bySelectIndex;
    // InitWindow sets each flag to 1, so the flag alone is no proof of a pending name change. The
    // tests of the list and its count keep the prompt closed until a real character stands behind
    // the row.
    if (row < kReNameSlots && m_bReName[row] && m_pPlayerList && row < m_pPlayerList->Count()) {
        m_nReNameIndex = row;
        ChangeNickName();
    }
    return result;
    K_GUARD_END(u"KOrvanChosCharDlg::OnShowWindow")
}

void KOrvanChosCharDlg::OnPrev() {
    K_GUARD_BEGIN
    if (ChosButtonState(m_pPrevButton) == 2) return;
    CLoginManager* login = CLoginManager::Instance();
    login->m_bNeedRelogin = 1;
    login->BackToVWorld();
    K_GUARD_END(u"KOrvanChosCharDlg::OnPrev")
}

// With the password switch off, control goes straight to OnEnterGame. With it on, a character
// waiting for deletion is restored without a password; otherwise the digit order is fetched, the
// prompt opened, and OnEnterGame follows only after the server has accepted the password.
void KOrvanChosCharDlg::OnEnter() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEENTERLOGINPASSWORD)) {
        OnEnterGame();
        return;
    }
    if (ChosButtonState(m_pEnterButton) == 2) return;
    if (!m_pCharListDlg) {
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::OnEnter without the character list panel\n");
        return;
    }
    if (m_pCharListDlg->m_bDeleting) {
        OnUndoDelete();
        return;
    }
    LoginClient* client = CLoginManager::Client();
    uint8_t digits[kKeyPadReplyBytes] = {};
    const int result = client ? client->GetKeyPadNum(digits, 3000) : int(eLoginClientRes_ConnectError);
    if (result != eLoginClientRes_OK) {
        CLoginManager::Instance()->HandleLoginClientRetError(result, SLoginReplyHeader());
        return;
    }
    KOrvanPopupInputDlg* prompt = ChosPasswordPrompt(digits);
    if (!prompt) {
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::OnEnter the layout has no input dialog\n");
        return;
    }
    // The same input dialog also serves deletion and renaming, so owner, callback and prompt text
    // have to be set anew before each opening.
    prompt->m_pCallbackOwner = this;
    prompt->m_pfnCallback = &KOrvanChosCharDlg::OnCallBackEnterLoginPassWord;
    prompt->SetUIAppearantType(1);
    prompt->SetPasswordMode(1, 1);
    prompt->SetDefaultString(KBasicString());
    prompt->SetMaxChar(16, 0);
    prompt->SetPromptString(ChosText(1241));
    prompt->SetSubPromptString(ChosText(1242), 0);
    ChosWindows()->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanChosCharDlg::OnEnter")
}

void KOrvanChosCharDlg::OnCallBackEnterLoginPassWord(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* dialog = static_cast<KOrvanChosCharDlg*>(owner);
    if (!dialog) return;
    KBasicString password = ChosAnswer(data, size);
    // A cancel or an empty text ends the attempt. Nothing was disabled for this prompt, so there
    // is nothing to restore.
    if (password.IsEmpty()) return;
    CLoginManager* login = CLoginManager::Instance();
    LoginClient* client = CLoginManager::Client();
    SLoginReplyHeader header;
    const uint64_t id = login->GetSelectCharUID();
    // The 64-bit id goes out as its low and high halves: 0x100000002 is sent as 2 and 1.
    const int result = client ? client->LoginGameByEnterPassWord(uint32_t(id), uint32_t(id >> 32), 10000, &header,
                                                                 password)
                              : int(eLoginClientRes_ConnectError);
    // Wiped directly after the call and before the result is looked at, so success and failure
    // both leave no password in this copy.
    WipeLoginText(password);
    if (result == eLoginClientRes_OK)
        dialog->OnEnterGame();
    else
        login->HandleLoginClientRetError(result, header);
    K_GUARD_END(u"KOrvanChosCharDlg::OnCallBackEnterLoginPassWord")
}

void KOrvanChosCharDlg::OnEnterGame() {
    K_GUARD_BEGIN
    if (ChosButtonState(m_pEnterButton) == 2) return;
    KWindowManager* windows = ChosWindows();
    auto* worlds = windows ? windows->FindDialog<KOrvanSelectVWDlg>(KOrvanSelectVWDlg::kKind) : nullptr;
    // The world dialog is required in every region, although its branch type is read only for
    // region 6.
    if (!worlds) return;
    CLoginManager* login = CLoginManager::Instance();
    if (KSystemConfig::Instance()->m_nRegionNo == 6) {
        SLoginPlayerInfo* player = login->GetPlayerInfo();
        if (!player) return;
        // In region 6, level 61 and above is refused when the branch type is 0; level 60 still
        // passes.
        if (player->byLevel >= 61 && worlds->GetBranchType() == 0) {
            KOrvanVerIDDlg::MessageBox_LoginError(ChosText(11064), 0);
            return;
        }
    }
    if (!m_pCharListDlg) {
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::OnEnterGame without the character list panel\n");
        return;
    }
    // Needed again for the path without a password, where OnEnter does not look at the deletion
    // state.
    if (m_pCharListDlg->m_bDeleting) {
        OnUndoDelete();
        return;
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLETUTORIAL) && CManagerManagerer::Exists()) {
        CManagerManagerer* managers = CManagerManagerer::Instance();
        CTutorialManager* tutorial = CTutorialManager::Instance();
        if (managers->DelAndDestroyManager(tutorial) != 0)
            ChosLog(LOG_ERROR, u"CTutorialManager::Instance()->Destroy() ERROR!!!ERROR!!!ERROR!!!\n");
        // The instance is fetched again because the pointer from above belongs to the manager just
        // destroyed. A failed removal is only logged, while a failed setup cancels the entry.
        tutorial = CTutorialManager::Instance();
        if (managers->AddAndInitManager(tutorial, 1, 2, 1) != 0) {
            ChosLog(LOG_ERROR, u"CTutorialManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
            return;
        }
        // The one may-start flag: the spawn of the main player reads it.
        tutorial->m_bCanStartTutorial = 1;
    }
    if (KAudioManager::Exists()) KAudioManager::Instance()->IntoWarp();
    // Blocks a second press while the login is running, as this method returns early for a
    // disabled button. RefreshChosCharButton enables it again after an error message.
    ChosSetButton(m_pEnterButton, 2);
    KBasicString picture;
    if (CCommonResource::Exists()) CCommonResource::Instance()->GetLoadingBackGroundPic(picture);
    // Without a picture or transitions there is no board whose end could be awaited, so the
    // callback is called directly.
    if (picture.IsEmpty() || !CTransitionManager::Exists()) {
        OnStartLoginCallBack(reinterpret_cast<uintptr_t>(this));
        return;
    }
    CTransitionManager* transitions = CTransitionManager::Instance();
    if (KBoardTransition* board = transitions->GetDefaultBoardTransition(1, 0)) {
        transitions->MoveToTopLevel(board, 1);  // over the login windows
        board->m_pEndCallBackData = reinterpret_cast<uintptr_t>(this);
        board->m_pfnEndCallBack = &KOrvanChosCharDlg::OnStartLoginCallBack;
        board->SetMaterial(0, 0, picture);
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->AddLoadingTipToBoard(board);
        board->ShowIn(1.0f, 2, 0);
    } else {
        OnStartLoginCallBack(reinterpret_cast<uintptr_t>(this));
        return;
    }
    // Locks input only on the path with a board; the direct paths have returned by now.
    // OnStartLoginCallBack releases the lock when the board ends.
    if (CInputManager::Exists()) CInputManager::Instance()->LockSwitch(1);
    if (KBoardTransition* logo = transitions->GetDefaultBoardTransition(1, 1)) {
        transitions->PreTransition();
        logo->SetMaterial(0, 0, KBasicString(u"BGM00.BGM00"));
        int32_t width = 0, height = 0;
        ChosScreenSize(width, height);
        // Puts a 60 by 60 picture in the lower right corner with a margin of 20: at 1024 by 768 it
        // starts at (944, 688).
        logo->SetRect(width - 80, height - 80, 60, 60);
        logo->ShowIn(1.0f, 2, 0);
    }
    K_GUARD_END(u"KOrvanChosCharDlg::OnEnterGame")
}

int KOrvanChosCharDlg::OnStartLoginCallBack(uintptr_t data) {
    K_GUARD_BEGIN
    auto* dialog = reinterpret_cast<KOrvanChosCharDlg*>(data);
    if (dialog) dialog->StartLogin();
    // Runs even if the dialog pointer is null, so the input lock taken in OnEnterGame is released
    // in that case too.
    if (CInputManager::Exists()) CInputManager::Instance()->LockSwitch(0);
    return 0;
    K_GUARD_END(u"KOrvanChosCharDlg::OnStartLoginCallBack")
}

void KOrvanChosCharDlg::StartLogin() {
    K_GUARD_BEGIN
    if (!m_pCharListDlg) {
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::StartLogin without the character list panel\n");
        return;
    }
    CLoginManager::Instance()->StartLogin();
    K_GUARD_END(u"KOrvanChosCharDlg::StartLogin")
}

int KOrvanChosCharDlg::OnUndoDelete() { K_GUARD_BEGIN return CLoginManager::Instance()->UnDeleteSelectChar();  K_GUARD_END(u"KOrvanChosCharDlg::OnUndoDelete") }

void KOrvanChosCharDlg::MsgBox_EnterError(const KBasicString& text) {
    K_GUARD_BEGIN
    KWindowManager* windows = ChosWindows();
    if (!windows) return;
    windows->MessageBox(&text, 2, this, &KOrvanChosCharDlg::OnMsgCallBack_EnterError, 4, 4, 1, 1, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanChosCharDlg::MsgBox_EnterError")
}

// Closing the message brings back the focus and the buttons, above all the enter button that
// OnEnterGame had disabled.
void KOrvanChosCharDlg::OnMsgCallBack_EnterError(void* owner, int32_t, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    auto* dialog = static_cast<KOrvanChosCharDlg*>(owner);
    if (!dialog) return;
    dialog->SetListObtainFocus();
    dialog->RefreshChosCharButton();
    K_GUARD_END(u"KOrvanChosCharDlg::OnMsgCallBack_EnterError")
}

void KOrvanChosCharDlg::SetListObtainFocus() {
    K_GUARD_BEGIN
    if (!m_pCharListDlg) {
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::SetListObtainFocus without the character list panel\n");
        return;
    }
    m_pCharListDlg->SetListObtainFocus();
    K_GUARD_END(u"KOrvanChosCharDlg::SetListObtainFocus")
}

void KOrvanChosCharDlg::ChangeNickName() {
    K_GUARD_BEGIN
    KWindowManager* windows = ChosWindows();
    auto* prompt = windows ? windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind) : nullptr;
    if (!prompt) {
        ChosLog(LOG_ERROR, u"KOrvanChosCharDlg::ChangeNickName the layout has no input dialog\n");
        return;
    }
    prompt->m_pCallbackOwner = this;
    prompt->m_pfnCallback = &KOrvanChosCharDlg::OnCreateCallback;
    KBasicString text = ChosText(2560);
    KBasicString slot;
    // Slots are shown counting from 1, so index 0 appears as 1 between the two halves of the
    // prompt text.
    slot.sprintf(u"%d", m_nReNameIndex + 1);
    text += slot;
    text += ChosText(2561);
    prompt->SetPromptString(text);
    prompt->SetDefaultString(KBasicString());
    prompt->SetMaxChar(16, 0);
    prompt->SetDoubleInputNoSpace();
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanChosCharDlg::ChangeNickName")
}

void KOrvanChosCharDlg::OnCreateCallback(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* dialog = static_cast<KOrvanChosCharDlg*>(owner);
    if (!dialog || !data || size < int32_t(sizeof(SPopupCallbackData))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    // A cancel leaves the flag set: the buttons stay disabled, and the prompt returns when the
    // character is selected again or the dialog is shown anew.
    if (answer->nResult != 1) return;
    const KBasicString name = ChosAnswer(data, size);
    // ChosAnswer gives an empty text for a confirmed but blank input too, which opens the prompt
    // again instead of sending an empty name.
    if (name.IsEmpty() || dialog->m_nReNameIndex < 0 || dialog->m_nReNameIndex >= kReNameSlots) {
        dialog->ChangeNickName();
        return;
    }
    KWindowManager* windows = ChosWindows();
    auto* create = windows ? windows->FindDialog<KOrvanCreateCharDlg>(KOrvanCreateCharDlg::kKind) : nullptr;
    // The name is checked by the settings panel of the creation dialog, so new and changed names
    // pass through the same check.
    if (!create || !create->m_pSettingDlg || !create->m_pSettingDlg->CheckCreateName(name)) {
        dialog->ChangeNickName();
        return;
    }
    dialog->m_strNewName = name;
    dialog->OnCreateCallback();
    K_GUARD_END(u"KOrvanChosCharDlg::OnCreateCallback")
}

// Sends the checked name to the server and, only on success, updates the local record, the summary
// line and the flag. After a failure the old name and the flag remain.
void KOrvanChosCharDlg::OnCreateCallback() {
    K_GUARD_BEGIN
    if (m_nReNameIndex < 0 || m_nReNameIndex >= kReNameSlots) return;
    CLoginManager* login = CLoginManager::Instance();
    if (!m_pPlayerList || m_nReNameIndex >= m_pPlayerList->Count()) return;
    SLoginPlayerInfo& player = (*m_pPlayerList)[m_nReNameIndex];
    if (login->PlayerReName(m_strNewName, player.dwIDLow, player.dwIDHigh) == 0) {
        // Clearing the whole array first keeps the tail of a longer old name from showing behind a
        // shorter new one.
        std::memset(player.szName, 0, sizeof(player.szName));
        const std::u16string_view units = m_strNewName.View();
        for (size_t i = 0; i < units.size() && i < kLoginNameMaxChars; ++i) player.szName[i] = units[i];
        m_strInfoName = KBasicString(player.Name().c_str());
        m_bReName[m_nReNameIndex] = 0;
        // The record too, or the next list rebuild (after a deletion) would
        // ask for the name again.
        player.byReName = 0;
    }
    // Only the panel's rows are rebuilt here, since the dialog's flags are already up to date. The
    // selection that follows sets the highlight, summary and buttons again for the fresh rows.
    if (m_pCharListDlg) m_pCharListDlg->InitPlayer(m_pPlayerList);
    SelectCharacter(login->m_bySelChar);
    K_GUARD_END(u"KOrvanChosCharDlg::OnCreateCallback")
}
