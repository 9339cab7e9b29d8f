/*
 * Runs the passport window, which warps the player to the place of last use, the place of last
 * death or a saved position, and can save the current map as a position. Each button checks the
 * passport and opens a yes/no box; the static answer function then clears the pending flag and, on
 * yes, sends the request. s_nItemSlot holds the passport's slot for the window and is reset when
 * the window hides, so it must be read before closing. m_nSelected picks the saved position that
 * is displayed and written.
 */
#include "npc/KOrvanPassportDlg.h"

#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/MapRecords.h"
#include "base/KPlayerFace.h"
#include "pawn/WarpMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPassportDlg, KDialogBase, 0)

namespace {

constexpr int kPassportLogCategory = 13;
constexpr uint32_t kPassportYesNoBox = 24;
constexpr uint16_t kMessageBoxKind = 2;
constexpr uint8_t kPassportMainType = 34;
constexpr uint8_t kSetPositionCommand = 6;

// Gives an empty string when there is no string manager.
KBasicString PassportText(uint32_t id) {
    K_GUARD_BEGIN
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
    K_GUARD_END(u"PassportText")
}

void HideDialog(uint16_t kind) {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kind, 0);
    K_GUARD_END(u"HideDialog")
}

// The answer boxes clear the main player's confirmation flag first,
// whatever the answer.
void ClearConfirmation() {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    K_GUARD_END(u"ClearConfirmation")
}

// True while the main player has a question box engaged; the buttons use it to avoid opening a
// second one.
bool ConfirmationOpen() {
    K_GUARD_BEGIN
    return KPlayerFace::MainPlayer().IsMessageBoxEngaged() != 0;
    K_GUARD_END(u"ConfirmationOpen")
}

}  // namespace

// Static, so it belongs to the class and not to one window. kNoSlot means that no passport is in
// use.
int32_t KOrvanPassportDlg::s_nItemSlot = KOrvanPassportDlg::kNoSlot;

KOrvanPassportDlg::~KOrvanPassportDlg() noexcept(false) = default;

void KOrvanPassportDlg::class_PropertiesSetup() {}

// Binds the eleven controls by their fixed order among the children, then sets up the handlers,
// the combo box and the starting button states.
void KOrvanPassportDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // A short child list is logged but doesn't stop the setup. The missing controls become null,
    // and the code that uses them tests for that.
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPassportLogCategory,
                                            u"KOrvanPassportDlg::InitWindow() %d children of %d: the later ones are missing\n",
                                            n, kChildren);
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    for (int32_t i = 0; i < 3; ++i) m_pTitle[i] = child(i);
    m_pLastUseButton = dynamic_cast<KButtonBase*>(child(3));
    m_pLastUseLabel = dynamic_cast<KLabel*>(child(4));
    m_pLastDeathButton = dynamic_cast<KButtonBase*>(child(5));
    m_pLastDeathLabel = dynamic_cast<KLabel*>(child(6));
    m_pSelfPositionButton = dynamic_cast<KButtonBase*>(child(7));
    m_pSelfPositionCombo = dynamic_cast<KComboBox*>(child(8));
    m_pSetButton = dynamic_cast<KButtonBase*>(child(9));
    m_pSelfPositionLabel = dynamic_cast<KLabel*>(child(10));
    // The handlers hold this, so the buttons must not call them once the dialog is gone.
    if (m_pLastUseButton)
        m_pLastUseButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnLastUseButton(); };
    if (m_pLastDeathButton)
        m_pLastDeathButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnLastDeathButton(); };
    if (m_pSelfPositionButton)
        m_pSelfPositionButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSelfSetButton(); };
    if (m_pSetButton) m_pSetButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnSetButton(); };
    if (m_pSelfPositionCombo) {
        const KBasicString caption =
            m_pSelfPositionButton ? m_pSelfPositionButton->AccessStaticTextOriginal(0) : KBasicString();
        // The entries are the button's caption followed by a number counted from 1, while the
        // selection counts from 0: entry "3" is index 2.
        for (int32_t i = 1; i <= kSavedPositions; ++i) {
            KStringStream entry;
            entry << caption << i;
            m_pSelfPositionCombo->AddString(entry);
        }
        m_pSelfPositionCombo->SetCurSel(0, 0);
    }
    m_nSelected = 0;
    // The three warp buttons start disabled and are enabled when their place becomes known. The
    // set button isn't touched, because saving needs no earlier position.
    SetButtonState(m_pLastUseButton, m_nLastUseButtonState, kButtonDisabled);
    SetButtonState(m_pLastDeathButton, m_nLastDeathButtonState, kButtonDisabled);
    SetButtonState(m_pSelfPositionButton, m_nSelfPositionButtonState, kButtonDisabled);
    K_GUARD_END(u"KOrvanPassportDlg::InitWindow")
}

// Keeps the state in the caller's field as well as on the control, so the field is right even when
// the button is missing.
void KOrvanPassportDlg::SetButtonState(KButtonBase* button, int32_t& state, int32_t value) {
    K_GUARD_BEGIN
    state = value;
    if (button) button->SetButtonDefaultState(value);
    K_GUARD_END(u"KOrvanPassportDlg::SetButtonState")
}

void KOrvanPassportDlg::SetLabel(KLabel* label, const KBasicString& text) {
    K_GUARD_BEGIN
    if (label) label->SetText(text);
    K_GUARD_END(u"KOrvanPassportDlg::SetLabel")
}

int KOrvanPassportDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // Hiding the window by any path that arrives here drops the passport's slot. Code that closes
    // the window and still needs the slot has to copy it first.
    if (!shown) s_nItemSlot = kNoSlot;
    return result;
    K_GUARD_END(u"KOrvanPassportDlg::OnShowWindow")
}

int KOrvanPassportDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command == KComboBox::kSelChangeCommand && m_pSelfPositionCombo) {
        const int32_t index = m_pSelfPositionCombo->GetCurSel();
        // An index outside the list, such as -1 for no selection, leaves the earlier choice in
        // place, so m_nSelected remains a valid index.
        if (index >= 0 && index < kSavedPositions) m_nSelected = index;
        UpdateSelectSelfPositionMapNameAndButtonState();
    }
    // The base class receives the command as well, even when the combo box change was handled
    // above.
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanPassportDlg::OnCommand")
}

void KOrvanPassportDlg::OnCancel() {
    K_GUARD_BEGIN
    HideDialog(kKind);
    K_GUARD_END(u"KOrvanPassportDlg::OnCancel")
}

// The text is kept besides being shown, because AskWarp later names this place in its question.
// Setting it also enables the button.
void KOrvanPassportDlg::SetLastUsePositionText(const KBasicString& text) {
    K_GUARD_BEGIN
    m_strLastUseText = text;
    SetLabel(m_pLastUseLabel, text);
    SetButtonState(m_pLastUseButton, m_nLastUseButtonState, kButtonEnabled);
    K_GUARD_END(u"KOrvanPassportDlg::SetLastUsePositionText")
}

void KOrvanPassportDlg::SetLastDeathPositionText(const KBasicString& text) {
    K_GUARD_BEGIN
    m_strLastDeathText = text;
    SetLabel(m_pLastDeathLabel, text);
    SetButtonState(m_pLastDeathButton, m_nLastDeathButtonState, kButtonEnabled);
    K_GUARD_END(u"KOrvanPassportDlg::SetLastDeathPositionText")
}

// Leaves the button alone, unlike the two setters above;
// UpdateSelectSelfPositionMapNameAndButtonState decides that state from the map.
void KOrvanPassportDlg::SetPositionText(const KBasicString& text) {
    K_GUARD_BEGIN
    m_strSelfPositionText = text;
    SetLabel(m_pSelfPositionLabel, text);
    K_GUARD_END(u"KOrvanPassportDlg::SetPositionText")
}

// Stores the map of one saved position; an index out of range is ignored. The display is refreshed
// only when the changed position is the selected one, since the others aren't visible.
void KOrvanPassportDlg::SetSelfPosition(uint32_t index, int32_t mapId) {
    K_GUARD_BEGIN
    if (index >= uint32_t(kSavedPositions)) return;
    m_anSelfPosition[index] = mapId;
    if (int32_t(index) == m_nSelected) UpdateSelectSelfPositionMapNameAndButtonState();
    K_GUARD_END(u"KOrvanPassportDlg::SetSelfPosition")
}

void KOrvanPassportDlg::SelectSelfPosition(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= kSavedPositions) return;
    m_nSelected = index;
    if (m_pSelfPositionCombo) m_pSelfPositionCombo->SetCurSel(index, 0);
    // Called directly here, so the label and button are refreshed without waiting for a command
    // from the combo box.
    UpdateSelectSelfPositionMapNameAndButtonState();
    K_GUARD_END(u"KOrvanPassportDlg::SelectSelfPosition")
}

// Shows the map name of the selected position and enables its warp button only if there is a map
// to go to. It indexes the array without a test and relies on each writer of m_nSelected keeping
// it between 0 and kSavedPositions - 1.
void KOrvanPassportDlg::UpdateSelectSelfPositionMapNameAndButtonState() {
    K_GUARD_BEGIN
    const int32_t mapId = m_anSelfPosition[m_nSelected];
    SMapData* map = nullptr;
    // Map number 0 means that nothing is saved. A number the map manager can't resolve is treated
    // the same way: button disabled, name empty.
    if (mapId != 0 && CMapManager::Exists() && CMapManager::Instance()->GetMapDataByIDNum(uint32_t(mapId), map) == 0 &&
        map) {
        SetButtonState(m_pSelfPositionButton, m_nSelfPositionButtonState, kButtonEnabled);
        SetPositionText(map->m_strMapName);
    } else {
        SetButtonState(m_pSelfPositionButton, m_nSelfPositionButtonState, kButtonDisabled);
        SetPositionText(KBasicString());
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPassportDlg::UpdateSelectSelfPositionMapNameAndButtonState")
}

// Marks the question as pending and opens the box. The window passes itself along and gets itself
// back as the owner argument of the answer function. Each answer function has to clear the pending
// mark, or ConfirmationOpen could go on blocking the buttons.
void KOrvanPassportDlg::AskConfirmation(const KBasicString& text,
                                        void (*answer)(void*, int32_t, uint16_t, void*, int32_t)) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(1);
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, kPassportYesNoBox, this, answer, 4, 4, 1, 0, 0, 0, nullptr, 0,
                                               0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanPassportDlg::AskConfirmation")
}

// Shared path of the three warp buttons, which differ only in the place named and the answer
// function. Nothing is sent from here; the request waits for a yes.
void KOrvanPassportDlg::AskWarp(const KBasicString& place,
                                void (*answer)(void*, int32_t, uint16_t, void*, int32_t)) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // An open question of the player character comes first: no second box.
    if (!player || ConfirmationOpen()) return;
    if (player.CheckPassportUsable(s_nItemSlot) != 0) return;  // it told why
    KBasicString text;
    text.sprintf(PassportText(kWarpQuestionText).c_str(), place);
    AskConfirmation(text, answer);
    K_GUARD_END(u"KOrvanPassportDlg::AskWarp")
}

void KOrvanPassportDlg::OnLastUseButton() {
    K_GUARD_BEGIN
    AskWarp(m_strLastUseText, &KOrvanPassportDlg::OnConfirmLastUsePosTransport);
    K_GUARD_END(u"KOrvanPassportDlg::OnLastUseButton")
}

void KOrvanPassportDlg::OnLastDeathButton() {
    K_GUARD_BEGIN
    AskWarp(m_strLastDeathText, &KOrvanPassportDlg::OnConfirmLastDeathPosTransport);
    K_GUARD_END(u"KOrvanPassportDlg::OnLastDeathButton")
}

void KOrvanPassportDlg::OnSelfSetButton() {
    K_GUARD_BEGIN
    AskWarp(m_strSelfPositionText, &KOrvanPassportDlg::OnConfirmSelfPosTransport);
    K_GUARD_END(u"KOrvanPassportDlg::OnSelfSetButton")
}

// Asks whether to save the current map in the selected position. The same tests as in AskWarp come
// first, but the question has its own text with two values.
void KOrvanPassportDlg::OnSetButton() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || ConfirmationOpen()) return;
    if (player.CheckPassportUsable(s_nItemSlot) != 0) return;
    const KBasicString mapName = player.GetNowMapData() ? player.GetNowMapData()->m_strMapName : KBasicString();
    KBasicString text;
    // The position is shown counted from 1, so index 0 reads as 1 and matches the combo box entry.
    text.sprintf(PassportText(kSetQuestionText).c_str(), mapName, m_nSelected + 1);
    AskConfirmation(text, &KOrvanPassportDlg::OnConfirmSetPosition);
    K_GUARD_END(u"KOrvanPassportDlg::OnSetButton")
}

// Closes the box and the window, then sends the warp request. The kind names the place: 0 for the
// last use, 1 for the last death, 2 for a saved position.
void KOrvanPassportDlg::ConfirmedWarp(uint8_t kind) {
    K_GUARD_BEGIN
    // Hiding the window forgets the slot: it is read first.
    const int32_t slot = s_nItemSlot;
    HideDialog(kMessageBoxKind);
    HideDialog(kKind);
    KPlayerFace::MainPlayer().C2SPassportWarp(kind, 1, slot, 0);
    K_GUARD_END(u"KOrvanPassportDlg::ConfirmedWarp")
}

// The owner is the window that AskConfirmation passed in, which is why the cast back is right. The
// pending flag is cleared on no as well, so the buttons can ask again.
void KOrvanPassportDlg::OnConfirmLastUsePosTransport(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ClearConfirmation();
    if (answer == kAnswerYes && owner) static_cast<KOrvanPassportDlg*>(owner)->ConfirmedWarp(0);
    K_GUARD_END(u"KOrvanPassportDlg::OnConfirmLastUsePosTransport")
}

void KOrvanPassportDlg::OnConfirmLastDeathPosTransport(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ClearConfirmation();
    if (answer == kAnswerYes && owner) static_cast<KOrvanPassportDlg*>(owner)->ConfirmedWarp(1);
    K_GUARD_END(u"KOrvanPassportDlg::OnConfirmLastDeathPosTransport")
}

void KOrvanPassportDlg::OnConfirmSelfPosTransport(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ClearConfirmation();
    if (answer == kAnswerYes && owner) static_cast<KOrvanPassportDlg*>(owner)->ConfirmedWarp(2);
    K_GUARD_END(u"KOrvanPassportDlg::OnConfirmSelfPosTransport")
}

// Sends the record that saves the current map. Unlike the warps it leaves the window open, so the
// slot is still there for the next action.
void KOrvanPassportDlg::OnConfirmSetPosition(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ClearConfirmation();
    if (answer != kAnswerYes || !owner) return;
    auto* window = static_cast<KOrvanPassportDlg*>(owner);
    // The window closed while the box was open: no passport to set with.
    if (s_nItemSlot < 0 || s_nItemSlot >= kNoSlot) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kPassportLogCategory,
                                            u"KOrvanPassportDlg::OnConfirmSetPosition() the window closed: nothing sent\n");
        return;
    }
    const SMapData* now = KPlayerFace::MainPlayer().GetNowMapData();
    // Without a current map there is no map number to save, so the answer ends here.
    if (!now) return;
    // The record holds the map number, the passport's slot and the selected position counted from
    // 0, not the number shown in the question.
    const SPassportSetPositionRecord record{now->m_dwMapID, uint8_t(s_nItemSlot),
                                            uint8_t(window->m_nSelected)};
    SendRecord(eDestServerType_Game, kPassportMainType, kSetPositionCommand, record);
    K_GUARD_END(u"KOrvanPassportDlg::OnConfirmSetPosition")
}

// Gives null while no window manager exists, so callers must test the result.
KOrvanPassportDlg* KOrvanPassportDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanPassportDlg>(kKind);
    K_GUARD_END(u"KOrvanPassportDlg::Find")
}
