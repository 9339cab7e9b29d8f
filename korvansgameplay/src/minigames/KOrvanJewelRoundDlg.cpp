/*
 * Runs a tile-turning puzzle in a dialog: the player turns 2x2 blocks of jewels a quarter at a
 * time until each column holds the single kind shown above it. InitialGame deals a solved board
 * and scrambles it with the same turns the player makes. A mouse press and release on one corner
 * button starts a turn, TickWindow animates it, and its finish updates the column flags and may
 * end the level. Delays counted in the tick send the clear and end reports. The embedded m_Frame
 * holds score, chance, destiny, ranking and quitting, and its busy flag blocks input together with
 * this window's lock.
 */
#include "minigames/KOrvanJewelRoundDlg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/KAudioManager.h"
#include "base/KPlayerFace.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/LittleGameTables.h"
#include "minigames/MinigameMessages.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/EffectUIManager.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanJewelRoundDlg, KDialogBase, 0)

namespace {

void PlaySound(const char16_t* package, const char16_t* object) {
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(package), KBasicString(object), 0, nullptr, nullptr, 0.0,
                                               0);
}

KBasicString UIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// A piece's picture over the window at (x, y), scaled.
void DrawPiece(const SJewelRoundPiece& piece, const KPoint& at, float scale) {
    const KWindowBase* picture = piece.pPicture;
    // Pieces hold a null picture until a deal gives them one, so an undealt board simply draws
    // nothing.
    if (!picture || !picture->m_pSpellTile) return;
    const KColor white{255, 255, 255, 255};
    picture->m_pSpellTile->DrawSpellTile(float(at.x + piece.nX), float(at.y + piece.nY), float(picture->m_nWidth),
                                         float(picture->m_nHeight), scale, scale, 0, white, 0, -1, 1);
}

}  // namespace

// Locked and marked as quit: the first start resets the game.
KOrvanJewelRoundDlg::KOrvanJewelRoundDlg() {
    m_Frame.m_bBusy = 0;
    m_Frame.m_bQuitSent = 1;
}

void KOrvanJewelRoundDlg::class_PropertiesSetup() {}

// Returns null when no dialog is registered under this kind or when the registered one is of
// another class, so callers must test the result.
KOrvanJewelRoundDlg* KOrvanJewelRoundDlg::Find() {
    K_GUARD_BEGIN
    return dynamic_cast<KOrvanJewelRoundDlg*>(CActivityLittleGameManager::FindDialog(kKind));
    K_GUARD_END(u"KOrvanJewelRoundDlg::Find")
}

void KOrvanJewelRoundDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The cursor hands out the child windows in sequence, so the order of the Take and Next calls
    // below must match the order of the children in the layout. Unbound children still have to be
    // stepped over, or every later pointer would land on the wrong control.
    SWindowChildCursor children{this};
    m_Frame.m_pQuitBtn = children.Take<KButtonBase>();
    m_pResetBtn = children.Take<KButtonBase>();
    m_Frame.m_pChanceBtn = children.Take<KButtonBase>();
    m_Frame.m_pDestinyBtn = children.Take<KButtonBase>();
    for (KWindowBase*& picture : m_apJewelPic) picture = children.Next();
    for (KWindowBase*& picture : m_apCornerPic) picture = children.Next();
    m_pClearMark = children.Next();
    children.Next();  // 21: unbound
    m_pNameLabel = children.Take<KLabel>();
    m_pScoreLabel = children.Take<KLabel>();
    m_pLevelLabel = children.Take<KLabel>();
    m_pTimeLabel = children.Take<KLabel>();
    for (int32_t k = 26; k < 30; ++k) children.Next();  // unbound
    KListCtrl* list = children.Take<KListCtrl>();
    m_Frame.m_pRankMode = children.Take<KRadioButtonBox>();
    // One static callback serves the confirmation boxes of all four buttons; the tag passed with
    // each box tells it which action was confirmed.
    MsgBoxCallBack callBack = &KOrvanJewelRoundDlg::MessageDlgCallBack;
    BindClick(m_Frame.m_pQuitBtn, [this, callBack] { m_Frame.OnQuitGame(this, callBack); });
    BindClick(m_pResetBtn, [this] { OnResetGame(); });
    BindClick(m_Frame.m_pChanceBtn, [this, callBack] { m_Frame.OnUseChance(this, callBack); });
    BindClick(m_Frame.m_pDestinyBtn, [this, callBack] { m_Frame.OnUseDestiny(this, callBack); });
    if (m_pNameLabel) {
        KBasicString name;
        const KPlayerFace player = KPlayerFace::MainPlayer();
        name.sprintf(u"%s  %s", UIText(kNameText), player ? player.GetName() : KBasicString());
        m_pNameLabel->SetText(name);
    }
    m_Frame.InitRankList(list, 46);
    if (list) list->SetItemClickCallback([this](KListCtrl* clicked, int32_t row) { ListCtrl_ItemClickCallback(clicked, row); });
    // Question tiles, cells and corner buttons get their resting positions here, with kind 0 and
    // no picture. Later code moves pieces relative to these positions, so they have to be set
    // before a deal.
    for (int32_t c = 0; c < kColumns; ++c) {
        const KPoint home = QuestionHome(c);
        m_aQuestion[size_t(c)] = SJewelRoundPiece{0, nullptr, home.x, home.y};
    }
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kColumns; ++c) {
            const KPoint home = CellHome(r, c);
            Cell(r, c) = SJewelRoundPiece{0, nullptr, home.x, home.y};
        }
    for (int32_t r = 0; r < kCornerRows; ++r)
        for (int32_t c = 0; c < kCornerColumns; ++c) {
            const KPoint home = CornerHome(r, c);
            Corner(r, c) = SJewelRoundPiece{0, nullptr, home.x, home.y};
        }
    m_Saved = SJewelRoundPiece{};
    // The effect table may supply another background picture. A failed lookup, an empty name or a
    // missing tile leaves the layout's own picture in place.
    KBasicString pictures;
    if (CEffectUIManager::Exists() && CEffectUIManager::Instance()->GetEffectUIData(kKind, 1, pictures) == 0 &&
        !pictures.IsEmpty() && m_pSpellTile)
        if (SCutPicData* current = m_pSpellTile->AccessCutPic()) current->m_strPicName = pictures;
    K_GUARD_END(u"KOrvanJewelRoundDlg::InitWindow")
}

void KOrvanJewelRoundDlg::Destroy() {
    K_GUARD_BEGIN
    m_Frame.DestroyEffect();
    KDialogBase::Destroy();
    m_Frame.FreeEntries();
    K_GUARD_END(u"KOrvanJewelRoundDlg::Destroy")
}

// ---- the numbers ----

void KOrvanJewelRoundDlg::SetScore(int32_t n) { K_GUARD_BEGIN m_Frame.m_nScore = std::clamp(n, 0, CLittleGameFrame::kMaxScore);  K_GUARD_END(u"KOrvanJewelRoundDlg::SetScore") }

// The sum is formed in 64 bits and clamped before it is narrowed, so a large gain stops at
// kMaxScore and a large loss at 0 instead of overflowing.
void KOrvanJewelRoundDlg::AddScore(int32_t d) {
    K_GUARD_BEGIN
    SetScore(int32_t(std::clamp<int64_t>(int64_t(m_Frame.m_nScore) + d, 0, CLittleGameFrame::kMaxScore)));
    K_GUARD_END(u"KOrvanJewelRoundDlg::AddScore")
}

// Caps the top end only. A negative time passes through, which is why the code that shows or
// scores the time takes the maximum with 0 first.
void KOrvanJewelRoundDlg::SetLeftTime(double t) { K_GUARD_BEGIN m_dTimeLeft = std::min(t, kMaxTime);  K_GUARD_END(u"KOrvanJewelRoundDlg::SetLeftTime") }

// Sets two flags together: m_bGameOverLock stops the clock in TickWindow, while the frame's busy
// flag refuses corner presses and the reset button.
void KOrvanJewelRoundDlg::SetPlayLocked(int32_t on) {
    K_GUARD_BEGIN
    m_bGameOverLock = on ? 1 : 0;
    m_Frame.m_bBusy = m_bGameOverLock;
    K_GUARD_END(u"KOrvanJewelRoundDlg::SetPlayLocked")
}

// Only arms the timer. It does not lock play itself; TickWindow unlocks play when the count runs
// out.
void KOrvanJewelRoundDlg::StartCountDown(uint8_t seconds) {
    K_GUARD_BEGIN
    m_bCountDown = 1;
    m_dCountDown = double(seconds);
    K_GUARD_END(u"KOrvanJewelRoundDlg::StartCountDown")
}

bool KOrvanJewelRoundDlg::IsAllColumnClear() const {
    K_GUARD_BEGIN
    return std::all_of(m_abColumnClear.begin(), m_abColumnClear.end(), [](int32_t clear) { return clear != 0; });
    K_GUARD_END(u"KOrvanJewelRoundDlg::IsAllColumnClear")
}

void KOrvanJewelRoundDlg::SetOverlayHidden(int32_t hidden) {
    K_GUARD_BEGIN
    for (KWindowBase* child : std::initializer_list<KWindowBase*>{m_pNameLabel, m_pScoreLabel, m_pLevelLabel, m_pTimeLabel,
                                                                  m_pResetBtn, m_Frame.m_pDestinyBtn, m_Frame.m_pChanceBtn})
        if (child) child->m_bHidden = hidden;
    K_GUARD_END(u"KOrvanJewelRoundDlg::SetOverlayHidden")
}

// ---- dealing ----

void KOrvanJewelRoundDlg::InitialGame(uint8_t columns) {
    K_GUARD_BEGIN
    const int32_t special = columns;
    if (special > kColumns) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanJewelRoundDlg::InitialGame() %d special columns ignored\n",
                                            special);
        return;
    }
    // One more kind joins every ten levels: level 10 gives 9 / 10 + 2 = 2 kinds, level 11 gives 10
    // / 10 + 2 = 3. A level below 1 counts as 1.
    const int32_t kinds = (std::max(m_nLevel, 1) - 1) / 10 + 2;
    // Each drawn kind needs a column of its own besides the special ones. If they do not fit, the
    // player is told and the game ends after a delay.
    if (kinds + special > kColumns) {
        CActivityLittleGameManager::ShowMessage(kNoRoomMessage);
        SetQuitDelay(kNoRoomQuitDelay);
        return;
    }
    // Level 1 turns counterclockwise and level 2 clockwise, so both are met in a fixed order; from
    // level 3 on it is random. The direction must be chosen before the corner pictures and the
    // scramble below, which both read it.
    m_nDirection = m_nLevel == 1 ? 1 : m_nLevel == 2 ? 0 : int32_t(LittleGameTables::Rand() % 2);
    // Kinds are drawn without being put back, so the chosen ones are all different.
    std::vector<int32_t> left{0, 1, 2, 3, 4, 5, 6}, drawn;
    for (int32_t k = 0; k < kinds; ++k) {
        const size_t at = size_t(LittleGameTables::Rand()) % left.size();
        drawn.push_back(left[at]);
        left.erase(left.begin() + std::ptrdiff_t(at));
    }
    std::array<int32_t, kColumns> target{};
    // The first columns take each drawn kind once, which ensures that none is left out; the
    // remaining columns repeat drawn kinds at random.
    for (int32_t c = 0; c < kColumns; ++c)
        target[size_t(c)] = c < kinds ? drawn[size_t(c)] : drawn[size_t(LittleGameTables::Rand()) % size_t(kinds)];
    // Special columns overwrite from the right end. Since kinds + special is at most kColumns,
    // they replace repeats and never a kind's first column. With 2 kinds and 1 special, columns 0
    // and 1 stay as drawn.
    for (int32_t k = 0; k < special; ++k) target[size_t(kColumns - 1 - k)] = kSpecialKind;
    // Random swaps mix the columns, as until now the distinct kinds sit at the left and the
    // special ones at the right. Both indexes may be equal, which changes nothing.
    for (int32_t k = 0; k < kSwaps; ++k) {
        const size_t a = size_t(LittleGameTables::Rand()) % kColumns, b = size_t(LittleGameTables::Rand()) % kColumns;
        std::swap(target[a], target[b]);
    }
    // The board is laid out solved, every cell taking the kind of its column's question tile, so
    // the jewels in play are exactly those the solution needs.
    for (int32_t c = 0; c < kColumns; ++c) {
        SJewelRoundPiece& question = m_aQuestion[size_t(c)];
        question.nKind = target[size_t(c)];
        question.pPicture = m_apJewelPic[size_t(question.nKind)];
        for (int32_t r = 0; r < kRows; ++r) {
            SJewelRoundPiece& cell = Cell(r, c);
            const KPoint home = CellHome(r, c);
            cell = SJewelRoundPiece{question.nKind, question.pPicture, home.x, home.y};
        }
    }
    for (SJewelRoundPiece& corner : m_aCorner) {
        corner.nKind = m_nDirection ? kCornerCCW : kCornerCW;
        corner.pPicture = CornerPicture(ePic_Normal);
    }
    // Scrambling with legal turns keeps the board solvable: four turns of one block restore it, so
    // each scramble turn can be undone by three more in the same direction. The flags are computed
    // afterwards because they describe the scrambled board.
    Scramble();
    UpdateColumnIsClear(true, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanJewelRoundDlg::InitialGame")
}

void KOrvanJewelRoundDlg::Scramble() {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < kScrambles; ++k) {
        const int32_t c = LittleGameTables::Rand() % kCornerColumns;
        const int32_t r = LittleGameTables::Rand() % kCornerRows;
        RotateChessNow(r, c);
    }
    K_GUARD_END(u"KOrvanJewelRoundDlg::Scramble")
}

// ---- turning ----

std::array<SJewelRoundPiece*, 4> KOrvanJewelRoundDlg::CornerCells(int32_t row, int32_t column) {
    K_GUARD_BEGIN
    return {&Cell(row, column), &Cell(row, column + 1), &Cell(row + 1, column), &Cell(row + 1, column + 1)};
    K_GUARD_END(u"KOrvanJewelRoundDlg::CornerCells")
}

// Gives each of the four pieces its neighbour's current position as the target, so the pieces have
// to be at rest on their cells when this is called. With m_nDirection set, top left goes to bottom
// left, that to bottom right, and so on counterclockwise.
void KOrvanJewelRoundDlg::SetTurnTargets(int32_t row, int32_t column) {
    K_GUARD_BEGIN
    auto [tl, tr, bl, br] = CornerCells(row, column);
    auto moveTo = [](SJewelRoundPiece* piece, const SJewelRoundPiece* to) {
        piece->nTargetX = to->nX;
        piece->nTargetY = to->nY;
    };
    if (m_nDirection) {
        moveTo(tl, bl), moveTo(bl, br), moveTo(br, tr), moveTo(tr, tl);
    } else {
        moveTo(tl, tr), moveTo(tr, br), moveTo(br, bl), moveTo(bl, tl);
    }
    K_GUARD_END(u"KOrvanJewelRoundDlg::SetTurnTargets")
}

// Completes a turn in two steps: the pieces are set on their targets, then the records are moved
// to the grid slots that match. Afterwards Cell(r, c) again holds the piece drawn at that cell.
// SetTurnTargets must have run first.
void KOrvanJewelRoundDlg::ExchangeTurned(int32_t row, int32_t column) {
    K_GUARD_BEGIN
    auto [tl, tr, bl, br] = CornerCells(row, column);
    // Snapping to the exact target removes any overshoot from the last animation step.
    for (SJewelRoundPiece* piece : {tl, tr, bl, br}) {
        piece->nX = piece->nTargetX;
        piece->nY = piece->nTargetY;
    }
    // The top left record is overwritten first, so a copy is kept for the last slot in the cycle.
    m_Saved = *tl;
    auto take = [](SJewelRoundPiece* to, const SJewelRoundPiece& from) {
        *to = from;
        to->nTargetX = to->nTargetY = 0;
    };
    // The records follow the pieces: counterclockwise, the piece from the top right now lies at
    // the top left, so that slot takes its record. Each source is read before it is itself
    // overwritten.
    if (m_nDirection) {
        take(tl, *tr), take(tr, *br), take(br, *bl), take(bl, m_Saved);
    } else {
        take(tl, *bl), take(bl, *br), take(br, *tr), take(tr, m_Saved);
    }
    K_GUARD_END(u"KOrvanJewelRoundDlg::ExchangeTurned")
}

// Starts an animated turn; the grid slots stay unchanged until TurnChessAroundFinish. An index
// outside the corner grid is ignored.
void KOrvanJewelRoundDlg::TurnChess(int32_t row, int32_t column) {
    K_GUARD_BEGIN
    if (row < 0 || row >= kCornerRows || column < 0 || column >= kCornerColumns) return;
    SetTurnTargets(row, column);
    auto [tl, tr, bl, br] = CornerCells(row, column);
    // TickWindow reads these by index: 0 and 1 are the top left x and y, then top right, bottom
    // left and bottom right.
    m_anTurnStart = {tl->nX, tl->nY, tr->nX, tr->nY, bl->nX, bl->nY, br->nX, br->nY};
    m_dTurnTime = 0.0;
    m_nTurnRow = row;
    m_nTurnColumn = column;
    m_bTurning = 1;
    for (SJewelRoundPiece* piece : {tl, tr, bl, br}) piece->bMoving = 1;
    PlaySound(u"MSYS01", u"202");
    K_GUARD_END(u"KOrvanJewelRoundDlg::TurnChess")
}

void KOrvanJewelRoundDlg::TurnChessAroundFinish() {
    K_GUARD_BEGIN
    if (m_nTurnRow < 0 || m_nTurnColumn < 0) return;
    const int32_t column = m_nTurnColumn;
    ExchangeTurned(m_nTurnRow, column);
    // The moving flags travelled with the records, but the same four pieces still fill these four
    // slots, so clearing them here catches all of them.
    for (SJewelRoundPiece* piece : CornerCells(m_nTurnRow, column)) piece->bMoving = 0;
    // A turn touches only its own column and the one to the right, so the other flags are still
    // right.
    UpdateColumnIsClear(false, column);
    m_dTurnTime = 0.0;
    m_nTurnRow = -1;
    m_bTurning = 0;
    if (IsAllColumnClear()) LevelCleared();
    K_GUARD_END(u"KOrvanJewelRoundDlg::TurnChessAroundFinish")
}

// The turn without animation, sound or a column check, as used for scrambling. Callers must
// refresh the column flags themselves.
void KOrvanJewelRoundDlg::RotateChessNow(int32_t row, int32_t column) {
    K_GUARD_BEGIN
    if (row < 0 || row >= kCornerRows || column < 0 || column >= kCornerColumns) return;
    SetTurnTargets(row, column);
    ExchangeTurned(row, column);
    K_GUARD_END(u"KOrvanJewelRoundDlg::RotateChessNow")
}

// A column is clear when all its cells match its question tile. The full check is silent; the
// check after a turn plays a sound if either of the two columns matches.
void KOrvanJewelRoundDlg::UpdateColumnIsClear(bool all, int32_t column) {
    K_GUARD_BEGIN
    auto check = [this](int32_t c) {
        int32_t clear = 1;
        for (int32_t r = 0; r < kRows; ++r)
            if (Cell(r, c).nKind != m_aQuestion[size_t(c)].nKind) clear = 0;
        m_abColumnClear[size_t(c)] = clear;
    };
    if (all) {
        for (int32_t c = 0; c < kColumns; ++c) check(c);
        return;
    }
    if (column < 0 || column + 1 >= kColumns) return;
    check(column);
    check(column + 1);
    if (m_abColumnClear[size_t(column)] || m_abColumnClear[size_t(column + 1)]) PlaySound(u"MSYS", u"113");
    K_GUARD_END(u"KOrvanJewelRoundDlg::UpdateColumnIsClear")
}

// ---- levels ----

void KOrvanJewelRoundDlg::LevelCleared() {
    K_GUARD_BEGIN
    SetPlayLocked(1);
    ShowSuccessEffect();
    PlaySound(u"MSYS01", u"VJOB01");
    SetClearLevelDelay(kClearLevelDelay);
    K_GUARD_END(u"KOrvanJewelRoundDlg::LevelCleared")
}

void KOrvanJewelRoundDlg::CalcAfterClearLev() {
    K_GUARD_BEGIN
    const int32_t seconds = int32_t(std::max(0.0, m_dTimeLeft));
    AddScore(5 * (m_nLevel / 5) + 100 * (seconds / 60) + seconds % 60);
    SetLevel(m_nLevel + 1);
    m_nResetsLeft = kResets;
    if (m_pResetBtn) m_pResetBtn->SetButtonDefaultState(0);
    m_Frame.SetLeftChanceNum(m_Frame.m_nChanceLeft);
    m_Frame.SetLeftDestinyNum(m_Frame.m_nDestinyLeft);
    // The 30 bonus seconds never lift the clock above kMaxTime.
    if (m_dTimeLeft + 30.0 > kMaxTime) SetLeftTime(kMaxTime);
    else AddLeftTime(30.0);
    K_GUARD_END(u"KOrvanJewelRoundDlg::CalcAfterClearLev")
}

// Scrambles the present board further instead of dealing anew, so the column kinds and the turning
// direction stay. Button state 2 is the one set below when the resets run out, and it refuses the
// call as well.
void KOrvanJewelRoundDlg::ResetGame() {
    K_GUARD_BEGIN
    if (m_nResetsLeft < 1 || (m_pResetBtn && m_pResetBtn->m_nButtonState == 2)) return;
    Scramble();
    UpdateColumnIsClear(true, 0);
    --m_nResetsLeft;
    if (m_nResetsLeft < 1 && m_pResetBtn) m_pResetBtn->SetButtonDefaultState(2);
    // A random scramble can happen to solve the board, and then it counts as a win.
    if (IsAllColumnClear()) LevelCleared();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanJewelRoundDlg::ResetGame")
}

void KOrvanJewelRoundDlg::DirectClearLev() { K_GUARD_BEGIN LevelCleared();  K_GUARD_END(u"KOrvanJewelRoundDlg::DirectClearLev") }

void KOrvanJewelRoundDlg::OnResetGame() {
    K_GUARD_BEGIN
    if (m_Frame.m_bBusy) {
        CActivityLittleGameManager::ShowMessage(m_Frame.m_pConfig ? m_Frame.m_pConfig->nBusyMessage : 0);
        return;
    }
    m_Frame.OpenBox(this, kResetBox, CLittleGameFrame::eTag_Reset, &KOrvanJewelRoundDlg::MessageDlgCallBack);
    K_GUARD_END(u"KOrvanJewelRoundDlg::OnResetGame")
}

// ---- the frame's jewel-round form ----

void KOrvanJewelRoundDlg::SendPlayerData(uint8_t reason) {
    K_GUARD_BEGIN
    SJewelRoundPlayerData data;
    data.nScore = m_Frame.m_nScore;
    data.dTimeLeft = m_dTimeLeft;
    // Counts are clamped before being narrowed to a byte, so 300 is sent as 255 instead of
    // wrapping to 44.
    data.byChanceLeft = uint8_t(std::clamp(m_Frame.m_nChanceLeft, 0, 255));
    data.byDestinyLeft = uint8_t(std::clamp(m_Frame.m_nDestinyLeft, 0, 255));
    data.byLevel = uint8_t(std::clamp(m_nLevel, 0, 255));
    data.byFreeze = IsTimeFrozen() ? 1 : 0;
    data.byUpdateReason = reason;
    CActivityLittleGameManager::Instance()->C2SJewelRoundUpdatePlayerData(&data);
    K_GUARD_END(u"KOrvanJewelRoundDlg::SendPlayerData")
}

void KOrvanJewelRoundDlg::QuitGame() {
    K_GUARD_BEGIN
    if (!m_Frame.CanQuit()) return;
    // The final figures are sent before the frame carries out the quit.
    SendPlayerData(0);
    m_Frame.QuitGame(this);
    K_GUARD_END(u"KOrvanJewelRoundDlg::QuitGame")
}

void KOrvanJewelRoundDlg::UpdateRank(const SLittleGameRankList& list) {
    K_GUARD_BEGIN
    m_Frame.UpdateRank(list);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanJewelRoundDlg::UpdateRank")
}

void KOrvanJewelRoundDlg::MessageDlgCallBack(void*, int32_t answer, uint16_t tag, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    const CLittleGameFrame frame(kKind);
    if (!frame.IsConfirmed(answer)) return;
    // The window is looked up anew because it may have gone while the box was open.
    KOrvanJewelRoundDlg* window = Find();
    if (!window) return;
    // A confirmed quit is sent even if the window is hidden; the other three actions need it
    // visible.
    if (tag == CLittleGameFrame::eTag_Quit) {
        window->m_Frame.SendEndRequest();
        return;
    }
    if (!window->IsVisible()) return;
    if (tag == CLittleGameFrame::eTag_Reset) window->ResetGame();
    else if (tag == CLittleGameFrame::eTag_Chance) window->m_Frame.UseChance();
    else if (tag == CLittleGameFrame::eTag_Destiny) window->m_Frame.UseDestiny();
    K_GUARD_END(u"KOrvanJewelRoundDlg::MessageDlgCallBack")
}

void KOrvanJewelRoundDlg::ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (!list || !list->SelectItem(row, 1, 1) || row >= CLittleGameFrame::kRows || !IsVisible()) return;
    m_Frame.m_nDestinyTarget = m_Frame.DestinyTargetOf(row);
    K_GUARD_END(u"KOrvanJewelRoundDlg::ListCtrl_ItemClickCallback")
}

void KOrvanJewelRoundDlg::SetDefaultProp() {
    K_GUARD_BEGIN
    SetLeftTime(kStartTime);
    m_Frame.SetDefaultProp(kStartItems);
    SetLevel(1);
    // Clearing both delays drops a clear report or end request still waiting from an earlier game.
    m_dClearLevelDelay = m_dQuitDelay = 0.0;
    m_nResetsLeft = kResets;
    if (m_pResetBtn) m_pResetBtn->SetButtonDefaultState(0);
    m_bTurning = 0;
    m_dTurnTime = 0.0;
    m_nTurnRow = -1;
    m_dFreeze = 0.0;
    m_bPressed = 0;
    m_nPressedCorner = -1;
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kColumns; ++c) {
            const KPoint home = CellHome(r, c);
            Cell(r, c) = SJewelRoundPiece{0, nullptr, home.x, home.y};
        }
    m_nHAlign = 4;
    m_nVAlign = 4;
    K_GUARD_END(u"KOrvanJewelRoundDlg::SetDefaultProp")
}

int KOrvanJewelRoundDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) m_Frame.DestroyEffect();
    return result;
    K_GUARD_END(u"KOrvanJewelRoundDlg::OnShowWindow")
}

int KOrvanJewelRoundDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == KRadioButtonBox::kChoiceCommand) {
        if (IsVisible()) m_Frame.OnRankModePicked(int32_t(uint32_t(param) & 0xFFFF));
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanJewelRoundDlg::OnCommand")
}

// ---- the tick ----

void KOrvanJewelRoundDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (!m_bGameOverLock && m_dFreeze <= 0.0) {
        if (m_dTimeLeft - elapsed > 0.0) {
            AddLeftTime(-elapsed);
        } else {
            SetLeftTime(0.0);
            SetPlayLocked(1);
            ShowFailureEffect();
            PlaySound(u"MAGHIT", u"FAILURE");
            SetQuitDelay(kTimeOutQuitDelay);
        }
    }
    if (m_bCountDown && m_dCountDown > 0.0) {
        m_dCountDown -= elapsed;
        if (m_dCountDown <= 0.0) {
            SetPlayLocked(0);
            m_bCountDown = 0;
        }
    }
    // This runs after the clock step, so the tick in which the freeze ends costs no playing time.
    // The value is zeroed before the report is sent.
    if (m_dFreeze > 0.0) {
        m_dFreeze -= elapsed;
        if (m_dFreeze <= 0.0) {
            m_dFreeze = 0.0;
            SendPlayerData(1);
        }
    }
    if (m_dClearLevelDelay > 0.0) {
        m_dClearLevelDelay -= elapsed;
        if (m_dClearLevelDelay <= 0.0) {
            // Zeroing the delay makes the report go out once; the quit delay below works the same
            // way.
            m_dClearLevelDelay = 0.0;
            SJewelRoundClearLevel report;
            CActivityLittleGameManager::Instance()->C2SJewelRoundClearLevel(&report);
        }
    }
    if (m_dQuitDelay > 0.0) {
        m_dQuitDelay -= elapsed;
        if (m_dQuitDelay <= 0.0) {
            m_dQuitDelay = 0.0;
            m_Frame.SendEndRequest();
        }
    }
    UpdateInfo();
    if (m_bTurning && m_nTurnRow >= 0) {
        m_dTurnTime += elapsed;
        // The distance grows linearly with time: halfway through kTurnTime the pieces have moved
        // half a cell. Positions are computed from the saved start, so rounding does not build up
        // from tick to tick.
        const int32_t h = int32_t(m_dTurnTime / kTurnTime * double(kCell));
        auto [tl, tr, bl, br] = CornerCells(m_nTurnRow, m_nTurnColumn);
        const std::array<int32_t, 8>& s = m_anTurnStart;
        // Each piece slides along one axis, towards its target. Counterclockwise, top left goes
        // down, top right left, bottom right up and bottom left right.
        if (m_nDirection) {
            tl->nY = s[1] + h, tr->nX = s[2] - h, br->nY = s[7] - h, bl->nX = s[4] + h;
        } else {
            tl->nX = s[0] + h, tr->nY = s[3] + h, br->nX = s[6] - h, bl->nY = s[5] - h;
        }
        if (m_dTurnTime >= kTurnTime) TurnChessAroundFinish();
    }
    m_Frame.Tick(elapsed);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanJewelRoundDlg::TickWindow")
}

// Remembers the last text of each slot and skips the control when nothing changed, since this is
// called every tick. Each slot must belong to one control. The position matters for non-label
// controls only.
void KOrvanJewelRoundDlg::ShowText(size_t slot, KWindowBase* target, const KBasicString& text, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (!target || m_aShown[slot] == text) return;
    m_aShown[slot] = text;
    if (KLabel* label = dynamic_cast<KLabel*>(target)) {
        label->SetText(text);
        return;
    }
    target->SetStaticText(text, 0, 0);
    target->SetStaticTextPos(x, y, 0);
    K_GUARD_END(u"KOrvanJewelRoundDlg::ShowText")
}

void KOrvanJewelRoundDlg::UpdateInfo() {
    K_GUARD_BEGIN
    if (m_Frame.m_nScore < 0) m_Frame.m_nScore = 0;
    KBasicString text;
    text.sprintf(u"%s  %d", UIText(kScoreText), m_Frame.m_nScore);
    ShowText(0, m_pScoreLabel, text, 0, 0);
    text.sprintf(u"%s  %d", UIText(kLevelText), m_nLevel);
    ShowText(1, m_pLevelLabel, text, 0, 0);
    const int32_t seconds = int32_t(std::max(0.0, m_dTimeLeft));
    // Tens and units of the seconds are printed separately to keep the leading zero: 125 seconds
    // gives 2:05.
    text.sprintf(u"%s  %d:%d%d", UIText(kTimeText), seconds / 60, seconds % 60 / 10, seconds % 10);
    ShowText(2, m_pTimeLabel, text, 0, 0);
    text.sprintf(u"%sX%d", UIText(kResetText), m_nResetsLeft);
    ShowText(3, m_pResetBtn, text, 27, 9);
    // Halves the space left beside the caption. Without a renderer the width counts as 0, so the
    // text starts at the middle of the button.
    auto centred = [](KWindowBase* button, const KBasicString& caption) {
        const KRenderInterface* renderer = g_KRenderInterface;
        const int32_t width = renderer ? int32_t(const_cast<KRenderInterface*>(renderer)->CalcTextWidth(caption.c_str(), 16, 0)) : 0;
        return button ? (button->m_nWidth - width) / 2 : 0;
    };
    text.sprintf(u"%sX%d", UIText(kChanceText), m_Frame.m_nChanceLeft);
    ShowText(4, m_Frame.m_pChanceBtn, text, centred(m_Frame.m_pChanceBtn, text), 9);
    text.sprintf(u"%sX%d", UIText(kDestinyText), m_Frame.m_nDestinyLeft);
    ShowText(5, m_Frame.m_pDestinyBtn, text, centred(m_Frame.m_pDestinyBtn, text), 9);
    K_GUARD_END(u"KOrvanJewelRoundDlg::UpdateInfo")
}

// ---- the mouse ----

KWindowBase* KOrvanJewelRoundDlg::CornerPicture(int32_t state) const {
    K_GUARD_BEGIN
    return m_apCornerPic[size_t((m_nDirection ? 0 : 4) + state)];
    K_GUARD_END(u"KOrvanJewelRoundDlg::CornerPicture")
}

// Returns the index of the first corner under the point, or -1. A corner without a picture yet is
// measured by the normal one, and right and bottom edges are exclusive.
int32_t KOrvanJewelRoundDlg::CornerAt(const KPoint& local) const {
    K_GUARD_BEGIN
    for (size_t k = 0; k < m_aCorner.size(); ++k) {
        const SJewelRoundPiece& corner = m_aCorner[k];
        const KWindowBase* picture = corner.pPicture ? corner.pPicture : CornerPicture(ePic_Normal);
        const int32_t w = picture ? picture->m_nWidth : 0, h = picture ? picture->m_nHeight : 0;
        if (local.x >= corner.nX && local.x < corner.nX + w && local.y >= corner.nY && local.y < corner.nY + h)
            return int32_t(k);
    }
    return -1;
    K_GUARD_END(u"KOrvanJewelRoundDlg::CornerAt")
}

// Rewrites every corner, so whichever was lit before falls back to normal. Pressed wins over
// hover, and -1 matches no corner.
void KOrvanJewelRoundDlg::SetCornerPictures(int32_t hover, int32_t pressed) {
    K_GUARD_BEGIN
    for (size_t k = 0; k < m_aCorner.size(); ++k) {
        const int32_t state = int32_t(k) == pressed ? ePic_Pressed : int32_t(k) == hover ? ePic_Hover : ePic_Normal;
        m_aCorner[k].pPicture = CornerPicture(state);
    }
    K_GUARD_END(u"KOrvanJewelRoundDlg::SetCornerPictures")
}

int KOrvanJewelRoundDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const KPoint local{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY};
    if (!m_bPressed && !m_bTurning && !m_Frame.m_bBusy) {
        const int32_t corner = CornerAt(local);
        SetCornerPictures(-1, corner);
        if (corner >= 0) {
            m_bPressed = 1;
            m_nPressedCorner = corner;
        }
    }
    // A press on the board is the board's, taken or refused: it neither
    // moves the window nor reaches the world behind it (where it would
    // pick the actor under the cursor as the target).
    if (IsOnBoard(local)) {
        // The base handler is skipped for board presses, so a window without a parent is raised
        // here.
        if (!m_pParent) KWindowManager::Instance()->MoveToTop(this);
        return 1;
    }
    return KDialogBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanJewelRoundDlg::OnLButtonDown")
}

int KOrvanJewelRoundDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (!m_bPressed && !m_bTurning && !m_Frame.m_bBusy)
        SetCornerPictures(CornerAt(KPoint{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY}), -1);
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanJewelRoundDlg::OnMouseMove")
}

int KOrvanJewelRoundDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_bPressed && m_nPressedCorner >= 0) {
        const int32_t pressed = m_nPressedCorner;
        // The turn starts only if the release is over the corner that was pressed; sliding off
        // cancels it. The index is row by row: kCornerColumns + 1 means row 1, column 1.
        if (CornerAt(KPoint{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY}) == pressed)
            TurnChess(pressed / kCornerColumns, pressed % kCornerColumns);
        m_aCorner[size_t(pressed)].pPicture = CornerPicture(ePic_Normal);
    }
    // The press flag is copied before it is cleared, because the return value below depends on it.
    // The base class still gets the release, even when its result is then overridden.
    const int32_t pressed = m_bPressed;
    m_bPressed = 0;
    m_nPressedCorner = -1;
    const int result = KDialogBase::OnLButtonUp(origin, cursor);
    // The release of a corner press, and any release on the board, is the
    // board's (as is the click it completes).
    if (pressed || IsOnBoard(KPoint{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY})) return 1;
    return result;
    K_GUARD_END(u"KOrvanJewelRoundDlg::OnLButtonUp")
}

int KOrvanJewelRoundDlg::OnLButtonClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (IsOnBoard(KPoint{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY})) return 1;
    return KDialogBase::OnLButtonClick(origin, cursor);
    K_GUARD_END(u"KOrvanJewelRoundDlg::OnLButtonClick")
}

// Covers the cell grid, with exclusive right and bottom edges, plus any corner button that reaches
// beyond it.
bool KOrvanJewelRoundDlg::IsOnBoard(const KPoint& local) const {
    K_GUARD_BEGIN
    const KPoint first = CellHome(0, 0);
    if (local.x >= first.x && local.x < first.x + kCell * kColumns && local.y >= first.y &&
        local.y < first.y + kCell * kRows)
        return true;
    return CornerAt(local) >= 0;
    K_GUARD_END(u"KOrvanJewelRoundDlg::IsOnBoard")
}

// ---- drawing ----

void KOrvanJewelRoundDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        // The labels and captions that change every second stay out of the
        // cache: they are drawn as children over it.
        SetOverlayHidden(1);
        StartCache();
        DrawBackPicInCache(KColor{GetAlphaLevel(0), 255, 255, 255});
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
        SetOverlayHidden(0);
    }
    // Validity is tested again because building the cache may not have succeeded.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y), float(m_nWidth),
                           float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    }
    // Pieces are drawn live over the cached background, so a turn needs no new cache. Corners come
    // after the jewels to stay on top, and the clear marks and child windows follow.
    for (const SJewelRoundPiece& piece : m_aQuestion) DrawPiece(piece, at, 0.7f);
    for (const SJewelRoundPiece& piece : m_aBoard) DrawPiece(piece, at, 1.0f);
    for (const SJewelRoundPiece& piece : m_aCorner) DrawPiece(piece, at, 1.0f);
    if (m_pClearMark)
        for (int32_t c = 0; c < kColumns; ++c)
            if (m_abColumnClear[size_t(c)]) {
                // Marks share one row and step by one cell: column 2 is marked at x = 40 + 2 *
                // kCell.
                const SJewelRoundPiece mark{0, m_pClearMark, 40 + kCell * c, 179};
                DrawPiece(mark, at, 1.0f);
            }
    RenderChilds(at, mode);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanJewelRoundDlg::RenderWindow")
}
