/*
 * Holds what five mini game dialogs have in common: the rank list, the two item counts, the rank
 * mode, the question boxes, quitting and the result effect. The table row chosen by the dialog
 * kind decides what a game may do, and m_pConfig stays null for a kind without a row. The item and
 * quit handlers only open a tagged box; IsConfirmed judges an answer, and UseChance, UseDestiny
 * and QuitGame do the work. InitRankList has to run before UpdateRank or ResetRankData can fill
 * rows, and SetDefaultProp puts the state back to the start.
 */
#include "minigames/LittleGameFrame.h"

#include <algorithm>

#include "core/KException.h"
#include "base/StringInfoManager.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/MinigameMessages.h"
#include "minigames/PlayerMiniGameState.h"
#include "particles/EmitterManager.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KListCtrl.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRadioButtonBox.h"

namespace {

// One row per game: dialog, main type, end request type, busy message,
// rank mode, destiny target, item boxes, quit box tagged by the dialog id,
// source file, line of its box answer.
constexpr SLittleGameFrameConfig kFrameConfigs[] = {
    {2070, 90, 0, 18310, 1, 1, 1, 0, u"src\\KOrvanJewelRoundDlg", 852},
    {2071, 92, 1, 18355, 1, 1, 1, 0, u"src\\KOrvanJewelKingDlg", 3050},
    {2082, 95, 3, 18355, 0, 1, 0, 0, u"src\\KOrvanJewelSniperDlg", 3774},
    {2081, 94, -1, 0, 1, 0, 0, 1, u"src\\KOrvanFindDifferentDlg", 1263},
    {2083, 96, -1, 0, 1, 0, 0, 1, u"src\\KOrvanQuickQADlg", 686},
};

KBasicString RankPrefix() { return CActivityLittleGameManager::Text(CLittleGameFrame::kRankPrefixText); }

void SetButtonState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

}  // namespace

// The result points into a static table, so it stays valid and needs no release; it is null for a
// dialog kind without a row.
const SLittleGameFrameConfig* CLittleGameFrame::FrameConfig(uint16_t dialogKind) {
    K_GUARD_BEGIN
    for (const SLittleGameFrameConfig& config : kFrameConfigs)
        if (config.wDialogKind == dialogKind) return &config;
    return nullptr;
    K_GUARD_END(u"CLittleGameFrame::FrameConfig")
}

CLittleGameFrame::CLittleGameFrame(uint16_t dialogKind) : m_pConfig(FrameConfig(dialogKind)) {}

CLittleGameFrame::~CLittleGameFrame() { FreeEntries(); }

// Runs from InitRankList and the destructor; the pointers are nulled so that a second run finds
// nothing left to delete.
void CLittleGameFrame::FreeEntries() {
    K_GUARD_BEGIN
    for (CActivityLittleGameRank*& entry : m_apRank) {
        if (!entry) continue;
        entry->DestroyEntry();
        delete entry;
        entry = nullptr;
    }
    K_GUARD_END(u"CLittleGameFrame::FreeEntries")
}

// The entries are made even without a list, so UpdateRank can keep the ranks and DestinyTargetOf
// can read them. Old entries are freed first, as a repeated call would otherwise lose them.
void CLittleGameFrame::InitRankList(KListCtrl* list, int32_t minRowHeight) {
    K_GUARD_BEGIN
    m_pRankList = list;
    FreeEntries();
    for (CActivityLittleGameRank*& entry : m_apRank) {
        entry = new CActivityLittleGameRank();
        entry->m_strName = KBasicString();
    }
    if (!list) return;
    list->Reset();
    const KBasicString prefix = RankPrefix();
    for (int32_t row = 0; row < kRows; ++row) {
        KListCtrl::ListItemPack* item = list->AddItem(KBasicString(), KBasicString(), 0, 0, minRowHeight, 0);
        if (!item) continue;
        KBasicString label, value;
        label.sprintf(u"%d.", row + 1);
        value.sprintf(u"%s%d", prefix, 0);
        // The order of the two cells matters: SetRow later finds the label at 0 and the value at
        // 1.
        if (KListItemContent* cell = item->AddContent(eListContent_String, -1)) cell->SetString(label);
        if (KListItemContent* cell = item->AddContent(eListContent_String, -1)) cell->SetString(value);
    }
    list->Reposition();
    K_GUARD_END(u"CLittleGameFrame::InitRankList")
}

// Counts above kMaxItems are cut to it. Below 1 the button gets state 2, which UseChance takes as
// a refusal; SetLeftDestinyNum and UseDestiny work alike.
void CLittleGameFrame::SetLeftChanceNum(int32_t n) {
    K_GUARD_BEGIN
    m_nChanceLeft = std::min(n, kMaxItems);
    SetButtonState(m_pChanceBtn, m_nChanceLeft < 1 ? 2 : 0);
    K_GUARD_END(u"CLittleGameFrame::SetLeftChanceNum")
}

void CLittleGameFrame::SetLeftDestinyNum(int32_t n) {
    K_GUARD_BEGIN
    m_nDestinyLeft = std::min(n, kMaxItems);
    SetButtonState(m_pDestinyBtn, m_nDestinyLeft < 1 ? 2 : 0);
    K_GUARD_END(u"CLittleGameFrame::SetLeftDestinyNum")
}

// A row past the end of the list is ignored, so a list with fewer than kRows rows is allowed.
void CLittleGameFrame::SetRow(int32_t row, const KBasicString& label, const KBasicString& value) {
    K_GUARD_BEGIN
    if (!m_pRankList || row >= m_pRankList->GetItemCount()) return;
    KListCtrl::ListItemPack* item = m_pRankList->GetListItem(row);
    if (!item) return;
    if (KListItemContent* cell = item->GetContent(0)) cell->SetString(label);
    if (KListItemContent* cell = item->GetContent(1)) cell->SetString(value);
    K_GUARD_END(u"CLittleGameFrame::SetRow")
}

// Copies the received ranks into the entries and the visible rows. The entries are filled before
// the target is worked out, since DestinyTargetOf reads scores and names from them.
void CLittleGameFrame::UpdateRank(const SLittleGameRankList& list) {
    K_GUARD_BEGIN
    const KBasicString prefix = RankPrefix();
    for (int32_t row = 0; row < kRows; ++row) {
        const SLittleGameRankEntry& wire = list.aEntry[size_t(row)];
        if (CActivityLittleGameRank* entry = m_apRank[size_t(row)]) {
            entry->m_nValue = wire.nScore;
            // The numbering shifts by one, as m_nValue already holds the score: nValue1 goes to
            // m_nValue2 and nValue2 to m_nValue3.
            entry->m_nValue2 = wire.nValue1;
            entry->m_nValue3 = wire.nValue2;
            entry->m_strName = KBasicString(wire.strName.c_str());
        }
        KBasicString label, value;
        // The name is an argument of the row's own format, never a format.
        label.sprintf(u"%d. %s", row + 1, KBasicString(wire.strName.c_str()));
        value.sprintf(u"%s%d", prefix, wire.nScore);
        SetRow(row, label, value);
    }
    // Only a game with a destiny target follows the selected row and redraws
    // the list; the others keep none and leave the list as it is.
    if (m_pConfig && m_pConfig->bDestinyTarget) {
        m_nDestinyTarget = m_pRankList ? DestinyTargetOf(m_pRankList->GetSelectItemIndex()) : -1;
        if (m_pRankList) m_pRankList->OnDirtyNotify();
    }
    K_GUARD_END(u"CLittleGameFrame::UpdateRank")
}

// Puts the rows back to their number and a score of 0. With m_nValue at 0 the entries also stop
// being possible destiny targets.
void CLittleGameFrame::ResetRankData() {
    K_GUARD_BEGIN
    const KBasicString prefix = RankPrefix();
    for (int32_t row = 0; row < kRows; ++row) {
        KBasicString label, value;
        label.sprintf(u"%d.", row + 1);
        value.sprintf(u"%s%d", prefix, 0);
        SetRow(row, label, value);
        if (CActivityLittleGameRank* entry = m_apRank[size_t(row)]) {
            entry->m_nValue = 0;
            entry->m_strName = KBasicString();
        }
    }
    K_GUARD_END(u"CLittleGameFrame::ResetRankData")
}

// Returns the row itself if it can be a target, else -1: for a row out of range, an entry with
// score 0, which counts as empty, or the player's own name.
int32_t CLittleGameFrame::DestinyTargetOf(int32_t row) const {
    K_GUARD_BEGIN
    if (row < 0 || row >= kRows) return -1;
    const CActivityLittleGameRank* entry = m_apRank[size_t(row)];
    if (!entry || entry->m_nValue == 0) return -1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (player && player.GetName() == entry->m_strName) return -1;
    return row;
    K_GUARD_END(u"CLittleGameFrame::DestinyTargetOf")
}

// The row is selected in games without a destiny target too, but only the others take a target
// from it. Picking an empty row or oneself sets the target to -1.
void CLittleGameFrame::OnRankRowClicked(int32_t row) {
    K_GUARD_BEGIN
    if (!m_pRankList || !m_pRankList->SelectItem(row, 1, 1) || row >= kRows) return;
    if (m_pConfig && m_pConfig->bDestinyTarget) m_nDestinyTarget = DestinyTargetOf(row);
    K_GUARD_END(u"CLittleGameFrame::OnRankRowClicked")
}

// index counts from 0 and the mode from 1. In mode 1 a pick of index 1 sends mode 2; picking the
// current mode again sends nothing. True means a request went out and the cooldown began.
bool CLittleGameFrame::OnRankModePicked(int32_t index) {
    K_GUARD_BEGIN
    if (!m_pConfig || !m_pConfig->bRankMode) return false;
    const bool change = (index == 1 && m_nRankMode == 1) || (index == 0 && m_nRankMode == 2);
    if (!change) return false;
    if (m_dRankModeCoolDown > 0.0) {
        CActivityLittleGameManager::ShowMessage(kRankModeRefused);
        // Puts the selection back to the mode still in force: mode 2 selects index 1.
        if (m_pRankMode) m_pRankMode->SetNowSelectIndex(m_nRankMode - 1);
        return false;
    }
    SLittleGameRankMode mode;
    mode.byMode = uint8_t(index + 1);
    CActivityLittleGameManager* games = CActivityLittleGameManager::Instance();
    switch (m_pConfig->byMainType) {
    case 90: games->C2CSJewelRoundSetRankMode(&mode); break;
    case 92: games->C2CSJewelKingSetRankMode(&mode); break;
    case 94: games->C2CSFindDifferentSetRankMode(&mode); break;
    case 96: games->C2CSQuickQASetRankMode(&mode); break;
    default: return false;
    }
    m_dRankModeCoolDown = kRankModeCoolDown;
    m_nRankMode = index + 1;
    return true;
    K_GUARD_END(u"CLittleGameFrame::OnRankModePicked")
}

// elapsed is in the unit of kRankModeCoolDown; the wait ends at exactly 0, which OnRankModePicked
// accepts.
void CLittleGameFrame::Tick(double elapsed) {
    K_GUARD_BEGIN
    if (m_dRankModeCoolDown > 0.0) m_dRankModeCoolDown = std::max(0.0, m_dRankModeCoolDown - elapsed);
    K_GUARD_END(u"CLittleGameFrame::Tick")
}

// Only OK confirms. Cancel is a silent no; other answers are a no as well but leave a log line
// with the source name and number from the table.
bool CLittleGameFrame::IsConfirmed(int32_t answer) const {
    K_GUARD_BEGIN
    if (answer == eAnswer_OK) return true;
    if (answer != eAnswer_Cancel)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"(%s:%d) message box answer %d ignored\n",
                                            m_pConfig ? m_pConfig->pszSource : u"", m_pConfig ? m_pConfig->nFatalLine : 0,
                                            answer);
    return false;
    K_GUARD_END(u"CLittleGameFrame::IsConfirmed")
}

void CLittleGameFrame::DestroyEffect() {
    K_GUARD_BEGIN
    m_Effect.DestroyEmitter(true);
    m_Effect = SEmitterInfo{};
    K_GUARD_END(u"CLittleGameFrame::DestroyEffect")
}

// Centres the effect on the window: at 100, 50 with a size of 400 by 300 it lands at 300, 200. The
// old effect is removed first, even if the new one then fails. False lets ShowResultEffectOf try
// another name.
bool CLittleGameFrame::ShowResultEffect(KDialogBase* window, const KBasicString& name) {
    K_GUARD_BEGIN
    if (!window) return false;
    m_nEffectHalfWidth = window->m_nWidth / 2;
    m_nEffectHalfHeight = window->m_nHeight / 2;
    DestroyEffect();
    if (!CEmitterManager::Exists()) return false;
    const KPoint pos = window->GetWindowPos();
    const float x = float(pos.x + m_nEffectHalfWidth), y = float(pos.y + m_nEffectHalfHeight);
    KEmitterActor* emitter = CEmitterManager::Instance()->SpawnPostUIEmitterAt(name, x, y);
    if (!emitter) return false;
    emitter->SetScale(KVector3{2.0f, 2.0f, 2.0f});
    emitter->SetAlwaysShow();
    m_Effect = SEmitterInfo(emitter);
    return true;
    K_GUARD_END(u"CLittleGameFrame::ShowResultEffect")
}

// Resets the round's state; startItems applies to both items and is capped at kMaxItems.
void CLittleGameFrame::SetDefaultProp(int32_t startItems) {
    K_GUARD_BEGIN
    SetLeftChanceNum(startItems);
    SetLeftDestinyNum(startItems);
    m_nScore = 0;
    m_nDestinyTarget = -1;
    // No row selected: SelectItem refuses an index outside the list.
    if (m_pRankList) m_pRankList->SelectItemIgnoreScrollView(-1, 1, 1);
    ResetRankData();
    m_bQuitSent = 0;
    // Index 0 stands for mode 1, set below, so the selection and m_nRankMode agree.
    if (m_pRankMode && m_pRankMode->GetItemCount() > 0) m_pRankMode->SetNowSelectIndex(0);
    m_dRankModeCoolDown = 0.0;
    m_nRankMode = 1;
    K_GUARD_END(u"CLittleGameFrame::SetDefaultProp")
}

// Sends item 1 and lowers the count at once, without waiting for an answer. Only the types 90 and
// 92 have a request; others return false and spend nothing.
bool CLittleGameFrame::UseChance() {
    K_GUARD_BEGIN
    if (m_nChanceLeft < 1 || !m_pConfig || (m_pChanceBtn && m_pChanceBtn->m_nButtonState == 2)) return false;
    SLittleGameUseItem item;
    item.byItem = 1;
    CActivityLittleGameManager* games = CActivityLittleGameManager::Instance();
    if (m_pConfig->byMainType == 90) games->C2SJewelRoundUseItem(&item);
    else if (m_pConfig->byMainType == 92) games->C2CSJewelKingUseItem(&item);
    else return false;
    AddLeftChanceNum(-1);
    return true;
    K_GUARD_END(u"CLittleGameFrame::UseChance")
}

bool CLittleGameFrame::UseDestiny() {
    K_GUARD_BEGIN
    if (m_nDestinyLeft < 1 || !m_pConfig || (m_pDestinyBtn && m_pDestinyBtn->m_nButtonState == 2)) return false;
    // Checked before the cast to a byte, which would turn -1 into 255. Without a target the item
    // is not spent.
    if (m_nDestinyTarget < 0 || m_nDestinyTarget >= kRows) {
        CActivityLittleGameManager::ShowMessage(kNoDestinyTarget);
        return false;
    }
    SLittleGameUseItem item;
    item.byItem = 2;
    item.byTarget = uint8_t(m_nDestinyTarget);
    CActivityLittleGameManager* games = CActivityLittleGameManager::Instance();
    if (m_pConfig->byMainType == 90) games->C2SJewelRoundUseItem(&item);
    else if (m_pConfig->byMainType == 92) games->C2CSJewelKingUseItem(&item);
    else return false;
    AddLeftDestinyNum(-1);
    return true;
    K_GUARD_END(u"CLittleGameFrame::UseDestiny")
}

// The tag goes along with the box, so a callback shared by several questions can tell them apart.
// The pending flag is set before the box opens.
void CLittleGameFrame::OpenBox(KDialogBase* window, int32_t textId, uint32_t tag, MsgBoxCallBack callBack) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KPlayerFace::MainPlayer().SetMessageBoxPending(1);
    if (m_pConfig && m_pConfig->bEngineQuitBox) {
        // The find-the-difference and quick question windows ask with the
        // engine's box and the plain text of the string id.
        const KBasicString text = CActivityLittleGameManager::Text(textId);
        KWindowManager::Instance()->MessageBox(&text, 24, window, callBack, 4, 4, 1, 0, tag, 1, nullptr, 0, 0.0f, 0, 1, 1);
        return;
    }
    // The jewel games ask with the game's box of a string id, whose text is
    // formatted (with no arguments) before it is shown.
    KOrvansWindowManager::MessageBox(uint32_t(textId), nullptr, nullptr, 0, 24, window, callBack, 4, 4, 1, 0, tag, 1,
                                     nullptr, 0, 0.0f, 0, 1, 1);
    K_GUARD_END(u"CLittleGameFrame::OpenBox")
}

namespace {

// A busy game refuses first. Then the score must be above kItemScore, so a score equal to it still
// gets the message. The item count is not looked at here but in UseChance and UseDestiny.
void OnUseItem(CLittleGameFrame& frame, KDialogBase* window, MsgBoxCallBack callBack, int32_t box, uint32_t tag) {
    if (frame.m_bBusy) {
        CActivityLittleGameManager::ShowMessage(frame.m_pConfig ? frame.m_pConfig->nBusyMessage : 0);
        return;
    }
    if (frame.m_nScore > CLittleGameFrame::kItemScore) {
        frame.OpenBox(window, box, tag, callBack);
        return;
    }
    if (CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(CLittleGameFrame::kTooFewPoints, CLittleGameFrame::kItemScore);
}

}  // namespace

void CLittleGameFrame::OnUseChance(KDialogBase* window, MsgBoxCallBack callBack) {
    K_GUARD_BEGIN
    OnUseItem(*this, window, callBack, kChanceBox, eTag_Chance);
    K_GUARD_END(u"CLittleGameFrame::OnUseChance")
}

void CLittleGameFrame::OnUseDestiny(KDialogBase* window, MsgBoxCallBack callBack) {
    K_GUARD_BEGIN
    OnUseItem(*this, window, callBack, kDestinyBox, eTag_Destiny);
    K_GUARD_END(u"CLittleGameFrame::OnUseDestiny")
}

void CLittleGameFrame::OnQuitGame(KDialogBase* window, MsgBoxCallBack callBack) {
    K_GUARD_BEGIN
    if (m_bBusy) {
        CActivityLittleGameManager::ShowMessage(m_pConfig ? m_pConfig->nBusyMessage : 0);
        return;
    }
    OpenBox(window, kQuitBox, eTag_Quit, callBack);
    K_GUARD_END(u"CLittleGameFrame::OnQuitGame")
}

// A dialog without a quit button counts as free to quit; only state 2 blocks it.
bool CLittleGameFrame::CanQuit() const { return !m_pQuitBtn || m_pQuitBtn->m_nButtonState != 2; }

// Closes the window side of the game, a visible message box before the dialog itself. m_bQuitSent
// stays 1 until SetDefaultProp clears it.
void CLittleGameFrame::QuitGame(KDialogBase* window, bool withLevel) {
    K_GUARD_BEGIN
    m_bQuitSent = 1;
    if (m_pQuitBtn) m_pQuitBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        if (KMessageBox* box = windows->GetMessageBox())
            if (box->IsVisible()) windows->CloseMsgBox();
        if (window) windows->ShowDialog(eShow_Hide, window->GetDialogKind(), 0);
    }
    // The engine's and the level's flags; the main player's is the end
    // answer's to clear.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Read before SetMiniGameMode and written back after it, so the flag comes through that call
    // unchanged.
    const int32_t busy = player ? player.MiniGameState()->m_bLittleGameBusy : 0;
    CActivityLittleGameManager::SetMiniGameMode(false, true, withLevel);
    if (player) player.MiniGameState()->m_bLittleGameBusy = busy;
    K_GUARD_END(u"CLittleGameFrame::QuitGame")
}

// The table marks games without an end request with -1, while 0 is a real type, so the test is for
// negatives. Dialog 2082 sends type 3; 2081 sends nothing and returns -1.
int CLittleGameFrame::SendEndRequest() const {
    K_GUARD_BEGIN
    if (!m_pConfig || m_pConfig->nEndRequestType < 0) return -1;
    return CActivityLittleGameManager::Instance()->SendEndRequest(uint8_t(m_pConfig->nEndRequestType));
    K_GUARD_END(u"CLittleGameFrame::SendEndRequest")
}

std::array<const char16_t*, 2> CLittleGameFrame::SuccessEffectNames(int32_t region) {
    if (region == 4) return {u"SYSTEM.SUCCESSCN", nullptr};
    if (region == 6) return {u"SYSTEM.SUCCESSTR", nullptr};
    return {u"SYSTEM.SUCCESS", nullptr};
}

std::array<const char16_t*, 2> CLittleGameFrame::FailureEffectNames(int32_t region) const {
    if (region == 4) {
        // The one case with two names: FAILUREACN is tried first, and FAILURECN only if that one
        // cannot be spawned.
        if (m_pConfig && m_pConfig->wDialogKind == 2070) return {u"SYSTEM.FAILUREACN", u"SYSTEM.FAILURECN"};
        return {u"SYSTEM.FAILURECN", nullptr};
    }
    if (region == 6) return {u"SYSTEM.FAILURETR", nullptr};
    return {u"SYSTEM.FAILURE", nullptr};
}

// Stops at the first name that spawns and skips null slots. A null window makes each try fail.
bool CLittleGameFrame::ShowResultEffectOf(KDialogBase* window, const std::array<const char16_t*, 2>& names) {
    K_GUARD_BEGIN
    for (const char16_t* name : names)
        if (name && ShowResultEffect(window, KBasicString(name))) return true;
    return false;
    K_GUARD_END(u"CLittleGameFrame::ShowResultEffectOf")
}

void CLittleGameFrame::ShowSuccessEffect(KDialogBase* window) {
    K_GUARD_BEGIN
    ShowResultEffectOf(window, SuccessEffectNames(KSystemConfig::LoadedRegionNo()));
    K_GUARD_END(u"CLittleGameFrame::ShowSuccessEffect")
}

void CLittleGameFrame::ShowFailureEffect(KDialogBase* window) {
    K_GUARD_BEGIN
    ShowResultEffectOf(window, FailureEffectNames(KSystemConfig::LoadedRegionNo()));
    K_GUARD_END(u"CLittleGameFrame::ShowFailureEffect")
}
