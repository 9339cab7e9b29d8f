/*
 * Runs a timed quiz with four answers per question, moving from idle through a count-down and play
 * to game over. The start button begins the count-down, and from there the window tick drives
 * everything: it fetches questions, runs their clocks, holds each result on screen for a moment
 * and sends score reports. Clicks arrive as commands and are judged against the shuffled order of
 * the current question. The state decides which controls are visible, while a separate result flag
 * stops the question clock and blocks further clicks. Opening the window resets the round, so a
 * new game starts from idle.
 */
#include "minigames/KOrvanQuickQADlg.h"

#include <algorithm>
#include <cmath>

#include "audio/KAudioManager.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/LittleGameAnimation.h"
#include "minigames/MinigameMessages.h"
#include "render/KRenderInterface.h"
#include "resources/KTextureAnim.h"
#include "ui/EffectUIManager.h"
#include "ui/KCheckBox.h"
#include "ui/KListCtrl.h"
#include "ui/KMessageBox.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanQuickQADlg, KDialogBase, 0)

namespace {

// Alpha is the first member, which is why the fading pictures below pass their alpha there.
constexpr KColor kBlack{255, 0, 0, 0};
constexpr KColor kRed{255, 255, 0, 0};

// 255 while at least a second is left, then fading with the time.
uint8_t FadeAlpha(double time) { return time >= 1.0 ? 255 : uint8_t(std::max(0.0, time) * 255.0); }

// Returns an empty name when the manager does not exist. Callers must handle that, either with a
// built-in name or by leaving the picture as it is.
KBasicString EffectEntry(uint32_t kind, int32_t n) {
    KBasicString name;
    if (CEffectUIManager::Exists()) CEffectUIManager::Instance()->GetEffectUIData(kind, n, name);
    return name;
}

}  // namespace

KOrvanQuickQADlg::KOrvanQuickQADlg() = default;

void KOrvanQuickQADlg::class_PropertiesSetup() {}

KOrvanQuickQADlg* KOrvanQuickQADlg::Find() {
    K_GUARD_BEGIN
    return dynamic_cast<KOrvanQuickQADlg*>(CActivityLittleGameManager::FindDialog(kKind));
    K_GUARD_END(u"KOrvanQuickQADlg::Find")
}

void KOrvanQuickQADlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The cursor walks the children in layout order, so these lines must keep their sequence and
    // the unbound children still need a Next(). The answers take 6 to 13 as editor and box pairs,
    // which puts the two marks at 14 and 15 and the ready picture at 16.
    SWindowChildCursor children{this};
    children.Next();  // 0: unbound
    m_pQuitBtn = children.Take<KButtonBase>();
    m_pStartBtn = children.Take<KButtonBase>();
    m_pIdlePanel = children.Next();
    m_pQuestionNum = children.Next();
    m_pQuestion = children.Take<KRichEditorBase>();
    for (size_t k = 0; k < 4; ++k) {
        m_apAnswer[k] = children.Take<KRichEditorBase>();
        m_apCheck[k] = children.Take<KCheckBox>();
        if (m_apCheck[k]) {
            m_apCheck[k]->m_nNotifyKind = 1;
            // The id is the position on screen, 0 to 3. OnCommand reads it back from a click and
            // uses it as the index into the shuffled order.
            m_apCheck[k]->m_wID = uint16_t(k);
        }
    }
    m_pRightMark = children.Next();
    m_pWrongMark = children.Next();
    m_pReady = children.Next();
    children.Next();  // 17: unbound
    m_Frame.m_pRankMode = children.Take<KRadioButtonBox>();
    KListCtrl* list = children.Take<KListCtrl>();
    BindClick(m_pQuitBtn, [this] { OnQuitGame(); });
    BindClick(m_pStartBtn, [this] { OnStartGame(); });
    const KBasicString ready = EffectEntry(kEffectKind, 1);
    if (!ready.IsEmpty() && m_pReady && m_pReady->m_pSpellTile) m_pReady->m_pSpellTile->CutPicSetName(0, ready);
    KBasicString start = EffectEntry(kEffectKind, 2);
    if (start.IsEmpty()) start = u"STONEKING.START";
    // The dialog owns its copy of the animation. An earlier copy is released before the pointer is
    // replaced, and Destroy releases the last one.
    LittleGameAnimation::FreeAnimation(m_pStartAnimation);
    m_pStartAnimation = KTextureAnim::CopyAnimation(start, 0);
    if (KWindowManager::Exists()) {
        KWindowManager::Instance()->GetUIStringbyID(kTimeLabel, &m_strTimeLabel);
        KWindowManager::Instance()->GetUIStringbyID(kScoreLabel, &m_strScoreLabel);
    }
    m_strRankPrefix = CActivityLittleGameManager::Text(CLittleGameFrame::kRankPrefixText);
    m_Frame.InitRankList(list, 46);
    if (list) list->SetItemClickCallback([this](KListCtrl*, int32_t row) { m_Frame.OnRankRowClicked(row); });
    // The reset has to come first, because RefreshUI derives visibility from the state it sets.
    ResetData();
    RefreshUI();
    K_GUARD_END(u"KOrvanQuickQADlg::InitWindow")
}

void KOrvanQuickQADlg::Destroy() {
    K_GUARD_BEGIN
    m_Frame.DestroyEffect();
    m_Frame.FreeEntries();
    LittleGameAnimation::FreeAnimation(m_pStartAnimation);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanQuickQADlg::Destroy")
}

void KOrvanQuickQADlg::ShowChild(KWindowBase* child, bool shown) {
    K_GUARD_BEGIN
    if (child) child->ShowWindow(shown ? eShow_Display : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanQuickQADlg::ShowChild")
}

// A reset on showing means a game left half played does not resume. Hiding removes the result
// effect, which could otherwise outlast the window. Mini-game mode follows the visibility both
// ways.
int KOrvanQuickQADlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    CActivityLittleGameManager::SetMiniGameMode(shown != 0, true, true);
    if (shown) {
        ResetData();
        RefreshUI();
    } else {
        m_Frame.DestroyEffect();
    }
    return result;
    K_GUARD_END(u"KOrvanQuickQADlg::OnShowWindow")
}

// Puts timers, score and misses back to their starting values and hides both marks. The question
// number and current question are not touched here; OnStartGame clears those.
void KOrvanQuickQADlg::ResetData() {
    K_GUARD_BEGIN
    m_byState = eState_Idle;
    ShowAnswerResult(eResult_None);
    m_nScore = 0;
    m_dCountDownTime = kCountDownTime;
    m_dStartAnimTime = kStartAnimTime;
    m_bCountDown = 0;
    m_bStartAnim = 0;
    if (m_pStartAnimation) m_pStartAnimation->PlayAnimation(0);
    m_dReportTimer = 0.0;
    m_bScoreChanged = 0;
    m_dGameOverTimer = 0.0;
    m_nMisses = 0;
    K_GUARD_END(u"KOrvanQuickQADlg::ResetData")
}

// Visibility depends on the state alone, so call this after changing the state. During the
// count-down and after game over none of these controls is shown, including the quit button. The
// right and wrong marks are handled by ShowAnswerResult.
void KOrvanQuickQADlg::RefreshUI() {
    K_GUARD_BEGIN
    const bool idle = m_byState == eState_Idle, playing = m_byState == eState_Playing;
    ShowChild(m_pQuitBtn, idle || playing);
    ShowChild(m_pStartBtn, idle);
    ShowChild(m_pIdlePanel, idle);
    ShowChild(m_pQuestionNum, playing);
    ShowChild(m_pQuestion, playing);
    for (size_t k = 0; k < 4; ++k) {
        ShowChild(m_apAnswer[k], playing);
        ShowChild(m_apCheck[k], playing);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanQuickQADlg::RefreshUI")
}

void KOrvanQuickQADlg::OnStartGame() {
    K_GUARD_BEGIN
    m_byState = eState_CountDown;
    // NextQuestion increments before it displays, so starting from 0 labels the first question
    // "1."
    m_wQuestionNum = 0;
    m_Current = SQuickQACurrent{};
    m_bCountDown = 1;
    RefreshUI();
    K_GUARD_END(u"KOrvanQuickQADlg::OnStartGame")
}

void KOrvanQuickQADlg::SetScore(int32_t score) { K_GUARD_BEGIN m_nScore = std::clamp(score, 0, kMaxScore);  K_GUARD_END(u"KOrvanQuickQADlg::SetScore") }

// The sum is made in 64 bits and clamped before it is narrowed, so a large change cannot overflow.
// With a score of 3, a change of -5 gives 0.
void KOrvanQuickQADlg::AddScore(int32_t change) {
    K_GUARD_BEGIN
    SetScore(int32_t(std::clamp<int64_t>(int64_t(m_nScore) + change, 0, kMaxScore)));
    K_GUARD_END(u"KOrvanQuickQADlg::AddScore")
}

// Fetches a question, lays it out and restarts its clock. The number goes up before the fetch.
void KOrvanQuickQADlg::NextQuestion(bool refresh) {
    K_GUARD_BEGIN
    ++m_wQuestionNum;
    if (m_pQuestionNum) {
        KBasicString number;
        number.sprintf(u"%d.", int32_t(m_wQuestionNum));
        m_pQuestionNum->SetStaticText(number, 0);
    }
    const SQuickQACurrent* next = CQuickQAManager::Exists() ? CQuickQAManager::Instance()->GenerateQuestion() : nullptr;
    if (!next || !next->pQuestion) {
        // No question left: the game is quit without a final report.
        QuitGame();
        return;
    }
    // The texts are held through pointers, so this copy does not duplicate them; they must stay
    // alive while the question is on screen.
    m_Current = *next;
    if (m_pQuestion) {
        m_pQuestion->ClearData(1);
        if (m_Current.pQuestion->pQuestion) m_pQuestion->AddParagraph(*m_Current.pQuestion->pQuestion, kBlack, 0, 1);
    }
    int32_t y = kAnswerTop;
    for (size_t k = 0; k < 4; ++k) {
        KRichEditorBase* editor = m_apAnswer[k];
        // The order maps a screen position to an answer slot, and slot 0 holds the right answer.
        // With the order 2, 0, 3, 1 the second box is the right one. The mask keeps the index
        // within the four slots.
        const KBasicString* answer = m_Current.apAnswer[m_Current.abyOrder[k] & 3];
        int32_t height = 0;
        if (editor) {
            editor->ClearData(1);
            if (answer) editor->AddParagraph(*answer, kBlack, 0, 1);
            // An empty answer still takes one row, so its box keeps its space in the column.
            const int32_t lines = std::max(1, editor->GetLineCount());
            height = lines * editor->m_byRowHeight;
            // The row count is stored in one byte, hence the cap at 255. The pixel height uses the
            // uncapped count.
            editor->m_byShowRows = uint8_t(std::min(lines, 255));
            editor->ChangeHeight(height);
        }
        if (KCheckBox* box = m_apCheck[k]) {
            // Undoes the state 2 that the boxes were given when the previous question was answered
            // or timed out.
            box->SetButtonDefaultState(0);
            box->SetCheck(0);
            box->MoveTo(box->m_nX, y, 0);
        }
        if (editor) editor->MoveTo(editor->m_nX, y + 8, 0);
        // The next answer starts below the real height of this one. Two rows of 16 pixels give a
        // step of 8 + 32 + 22 = 62.
        y = y + 8 + height + 22;
    }
    m_dQuestionTimeLeft = CQuickQAManager::Exists() ? double(CQuickQAManager::Instance()->m_wAnswerTime) : 0.0;
    // Needed for the first question, when the controls are still hidden from the count-down.
    // Between questions they are already visible.
    if (refresh) RefreshUI();
    K_GUARD_END(u"KOrvanQuickQADlg::NextQuestion")
}

// Judges a pick by its screen position. A position outside 0 to 3 quits the game with no final
// report. The caller must make sure that no result is being shown, or one question could score
// twice.
void KOrvanQuickQADlg::CheckCorrectOrWrong(int32_t position) {
    K_GUARD_BEGIN
    if (position < 0 || position > 3) {
        QuitGame();
        return;
    }
    for (KCheckBox* box : m_apCheck)
        if (box) box->SetButtonDefaultState(2);
    if (KCheckBox* clicked = m_apCheck[size_t(position)]) clicked->SetCheckLock();
    if (m_Current.abyOrder[size_t(position)] == 0) {
        // A right answer clears the misses, so the game ends only on misses in a row.
        m_nMisses = 0;
        ShowAnswerResult(eResult_Right);
        const double left = std::max(0.0, m_dQuestionTimeLeft);
        // Part seconds are dropped, so 7.9 seconds left are scored as 7. The cap keeps the value
        // within 16 bits.
        const uint16_t seconds = uint16_t(std::min(left, 65535.0));
        const uint8_t points = CQuickQAManager::Exists() ? CQuickQAManager::Instance()->GetScorebyRemainSeconds(seconds) : 0;
        AddScore(points);
        // Only marks the score for sending; the report timer in TickWindow picks it up later.
        m_bScoreChanged = 1;
    } else {
        // Must be counted before the result is shown, because ShowAnswerResult compares the count
        // with the limit.
        ++m_nMisses;
        ShowAnswerResult(eResult_Wrong);
    }
    K_GUARD_END(u"KOrvanQuickQADlg::CheckCorrectOrWrong")
}

// Restarts the result clock and shows at most one mark. A wrong result at the miss limit shows no
// mark and goes straight to game over, while eResult_None simply clears the display.
void KOrvanQuickQADlg::ShowAnswerResult(int32_t kind) {
    K_GUARD_BEGIN
    m_dResultTime = 0.0;
    if (kind == eResult_Right) {
        m_bShowResult = 1;
        ShowChild(m_pRightMark, true);
        ShowChild(m_pWrongMark, false);
    } else if (kind == eResult_Wrong && m_nMisses < kMaxMisses) {
        m_bShowResult = 1;
        ShowChild(m_pRightMark, false);
        ShowChild(m_pWrongMark, true);
    } else {
        m_bShowResult = 0;
        ShowChild(m_pRightMark, false);
        ShowChild(m_pWrongMark, false);
        if (kind == eResult_Wrong) PlayGameOverEffect(0.0);
    }
    K_GUARD_END(u"KOrvanQuickQADlg::ShowAnswerResult")
}

void KOrvanQuickQADlg::PlayGameOverEffect(double start) {
    K_GUARD_BEGIN
    m_dGameOverTimer = start;
    // Leaving the playing state stops the question clock and makes OnCommand ignore answer clicks.
    // It must be set before RefreshUI, which then hides the quiz controls.
    m_byState = eState_GameOver;
    KBasicString name = EffectEntry(kGameOverEffectKind, 1);
    if (name.IsEmpty()) name = u"SYSTEM.FAILURE";
    m_Frame.ShowResultEffect(this, name);
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MAGHIT"), KBasicString(u"FAILURE"), 0, nullptr, nullptr,
                                               0.0, 0);
    RefreshUI();
    K_GUARD_END(u"KOrvanQuickQADlg::PlayGameOverEffect")
}

// The current question counts while its result is on screen. On question 5 that gives 5, otherwise
// 4. The check for 0 stops the subtraction from wrapping to 65535.
uint16_t KOrvanQuickQADlg::AnsweredCount() const {
    K_GUARD_BEGIN
    if (m_bShowResult) return m_wQuestionNum;
    return m_wQuestionNum > 0 ? uint16_t(m_wQuestionNum - 1) : 0;
    K_GUARD_END(u"KOrvanQuickQADlg::AnsweredCount")
}

// Reason 1 marks a report sent during play, reason 0 the final one from EndGame.
void KOrvanQuickQADlg::SendPlayerData(uint8_t reason) {
    K_GUARD_BEGIN
    SQuickQAPlayerData data;
    data.nScore = m_nScore;
    data.wAnswered = AnsweredCount();
    data.byUpdateReason = reason;
    CActivityLittleGameManager::Instance()->C2CSQuickQAUpdatePlayerData(&data);
    K_GUARD_END(u"KOrvanQuickQADlg::SendPlayerData")
}

// Sends the final report and then closes. Paths that call QuitGame directly close without it.
void KOrvanQuickQADlg::EndGame() {
    K_GUARD_BEGIN
    SendPlayerData(0);
    QuitGame();
    K_GUARD_END(u"KOrvanQuickQADlg::EndGame")
}

void KOrvanQuickQADlg::QuitGame() {
    K_GUARD_BEGIN
    m_bStartAnim = 0;
    if (m_pStartAnimation) m_pStartAnimation->PlayAnimation(0);
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        if (KMessageBox* box = windows->GetMessageBox())
            if (box->IsVisible() && windows->GetMsgBoxTag() == kKind) {
                windows->CloseMsgBox();
                KPlayerFace::MainPlayer().SetMessageBoxPending(0);
            }
        windows->ShowDialog(eShow_Hide, kKind, 0);
    }
    K_GUARD_END(u"KOrvanQuickQADlg::QuitGame")
}

// Asks for confirmation, and the answer comes back through MessageDlgCallBack. TickWindow does not
// pause for the box, so the game can end while the question is still open; QuitGame then closes
// the box.
void KOrvanQuickQADlg::OnQuitGame() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    KBasicString text = CActivityLittleGameManager::Text(kQuitText);
    KPlayerFace::MainPlayer().SetMessageBoxPending(1);
    windows->MessageBox(&text, 24, this,
                        [](void* owner, int32_t answer, uint16_t, void*, int32_t) { MessageDlgCallBack(owner, answer); }, 4,
                        4, 1, 0, 0, 1, nullptr, 0, 0.0f, 0, 1, 1);
    windows->SetMsgBoxTag(kKind);
    K_GUARD_END(u"KOrvanQuickQADlg::OnQuitGame")
}

void KOrvanQuickQADlg::MessageDlgCallBack(void*, int32_t answer) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    // Looks the dialog up again instead of using the owner pointer, so a dialog that can no longer
    // be found is skipped.
    KOrvanQuickQADlg* window = Find();
    const CLittleGameFrame frame(kKind);
    if (!frame.IsConfirmed(answer)) return;
    if (window) window->EndGame();
    K_GUARD_END(u"KOrvanQuickQADlg::MessageDlgCallBack")
}

int KOrvanQuickQADlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    if (event == 7) {
        // An answer box: its id in the second word's high half.
        const int32_t position = int32_t((uint32_t(param) >> 16) & 0xFFFF);
        // A click outside play, or while a result is shown, is consumed without effect, so each
        // question is judged once.
        if (m_byState != eState_Playing || m_bShowResult) return 1;
        if (m_bStartAnim) {
            // Answering early cuts the start animation short, so it does not cover the result.
            m_bStartAnim = 0;
            m_dStartAnimTime = 0.0;
        }
        CheckCorrectOrWrong(position);
        return 1;
    }
    if (event == KRadioButtonBox::kChoiceCommand) {
        // The low half of the parameter holds the chosen ranking mode, and a choice is ignored
        // while the dialog is not visible.
        if (IsVisible()) m_Frame.OnRankModePicked(int32_t(uint32_t(param) & 0xFFFF));
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanQuickQADlg::OnCommand")
}

// The order of the blocks matters. When the count-down expires, play begins and the start
// animation and question clock both use up this same tick. A miss that ends the game likewise
// reaches the game-over block below.
void KOrvanQuickQADlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    m_Frame.Tick(elapsed);
    if (m_bCountDown) {
        m_dCountDownTime -= elapsed;
        if (m_dCountDownTime <= 0.0) {
            m_bCountDown = 0;
            // Restored here because OnStartGame sets only the flag, not the time.
            m_dCountDownTime = kCountDownTime;
            m_bStartAnim = 1;
            m_dStartAnimTime = kStartAnimTime;
            if (m_pStartAnimation) m_pStartAnimation->PlayAnimation(1);
            m_byState = eState_Playing;
            NextQuestion(true);
        } else {
            m_byCountDownAlpha = FadeAlpha(m_dCountDownTime);
        }
    }
    if (m_bStartAnim) {
        m_dStartAnimTime -= elapsed;
        if (m_dStartAnimTime <= 0.0) {
            m_bStartAnim = 0;
            m_dStartAnimTime = kStartAnimTime;
        } else {
            m_byStartAnimAlpha = FadeAlpha(m_dStartAnimTime);
        }
    }
    if (m_byState == eState_Playing) {
        if (m_bShowResult) {
            // The question clock stands still while a result is shown. Once the time is up the
            // mark is removed before the next question is fetched.
            m_dResultTime += elapsed;
            if (m_dResultTime >= kResultTime) {
                ShowAnswerResult(eResult_None);
                NextQuestion(false);
            }
        } else {
            m_dQuestionTimeLeft -= elapsed;
            if (m_dQuestionTimeLeft <= 0.0) {
                // Running out of time counts as a wrong answer: the boxes go to state 2, the miss
                // is added first, and ShowAnswerResult decides whether the game goes on.
                for (KCheckBox* box : m_apCheck)
                    if (box) box->SetButtonDefaultState(2);
                ++m_nMisses;
                ShowAnswerResult(eResult_Wrong);
            }
        }
        // The report clock belongs to the playing tick, also the one whose
        // miss ends the game.
        if (m_dReportTimer < kReportTime) {
            m_dReportTimer += elapsed;
        } else {
            // The timer restarts even when there is nothing to send. Several right answers within
            // one interval therefore go out as a single report with the latest score.
            m_dReportTimer = 0.0;
            if (m_bScoreChanged) {
                m_bScoreChanged = 0;
                SendPlayerData(1);
            }
        }
    }
    // A game ended by this tick's miss counts this tick towards its 3 s, as
    // the count-down's last tick runs the first question's clock.
    if (m_byState == eState_GameOver) {
        m_dGameOverTimer += elapsed;
        if (m_dGameOverTimer >= kGameOverTime) {
            // Zeroed before EndGame, which leaves the state at game over. A further tick then
            // starts counting again instead of sending the final report a second time at once.
            m_dGameOverTimer = 0.0;
            EndGame();
        }
    }
    K_GUARD_END(u"KOrvanQuickQADlg::TickWindow")
}

void KOrvanQuickQADlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KDialogBase::RenderWindow(origin, mode);
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    // Window coordinates are relative to the given origin, so all the text and pictures below are
    // placed from this sum.
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    if (m_byState == eState_Playing) {
        renderer->DrawText(at.x + 55, at.y + 580, m_strTimeLabel.c_str(), &kBlack, 0, 0, 24);
        const int32_t labelWidth = int32_t(renderer->CalcTextWidth(m_strTimeLabel.c_str(), 24, 0));
        KBasicString seconds;
        // Shows whole seconds, rounded down: 0.9 left reads 0 although the question is still open.
        // A negative rest also reads 0.
        seconds.sprintf(u"%d", int32_t(std::max(0.0, m_dQuestionTimeLeft)));
        renderer->DrawText(at.x + 55 + labelWidth, at.y + 580, seconds.c_str(), &kRed, 0, 0, 24);
        KBasicString score;
        score.sprintf(u"%d", m_nScore);
        const int32_t scoreWidth = int32_t(renderer->CalcTextWidth(score.c_str(), 24, 0));
        const int32_t scoreLabelWidth = int32_t(renderer->CalcTextWidth(m_strScoreLabel.c_str(), 24, 0));
        // The score is aligned to the right at 590 and its label ends where the number begins.
        // With a number 40 wide and a label 60 wide they start at 550 and 490, so a longer score
        // pushes the label left.
        renderer->DrawText(at.x + 590 - scoreWidth, at.y + 535, score.c_str(), &kRed, 0, 0, 24);
        renderer->DrawText(at.x + 590 - scoreWidth - scoreLabelWidth, at.y + 535, m_strScoreLabel.c_str(), &kBlack, 0, 0, 24);
        // With debug messages on, adds the exact time left and the number of misses in a row.
        if (DebugMessageLevel != kDebugMessageLevelOff) {
            const KColor grey{255, 130, 130, 140};
            KBasicString debug;
            debug.sprintf(u"%3.1f", m_dQuestionTimeLeft);
            renderer->DrawText(at.x + 55, at.y + 550, debug.c_str(), &grey, 0, 0, 14);
            debug.sprintf(u"連續答錯題數 = %d", m_nMisses);
            renderer->DrawText(at.x + 45, at.y + 100, debug.c_str(), &grey, 0, 0, 14);
        }
    }
    // The ready picture is drawn by hand so that it can fade with the count-down. The start
    // animation takes over at the same spot, since its flag is set as this one is cleared.
    if (m_bCountDown && m_pReady && m_pReady->m_pSpellTile)
        m_pReady->m_pSpellTile->DrawSpellTile(float(at.x + 271), float(at.y + 266), float(m_pReady->m_nWidth),
                                              float(m_pReady->m_nHeight), 1.0f, 1.0f, 0,
                                              KColor{m_byCountDownAlpha, 255, 255, 255}, 1, -1, 1);
    if (m_bStartAnim)
        LittleGameAnimation::DrawAnimation(m_pStartAnimation, float(at.x + 271), float(at.y + 266), 1.0f,
                                           KColor{m_byStartAnimAlpha, 255, 255, 255});
    K_GUARD_END(u"KOrvanQuickQADlg::RenderWindow")
}
