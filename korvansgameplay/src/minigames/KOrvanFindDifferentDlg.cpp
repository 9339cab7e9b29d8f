#include "minigames/KOrvanFindDifferentDlg.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "audio/KAudioManager.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/LittleGameTables.h"
#include "minigames/MinigameMessages.h"
#include "particles/EmitterElementText.h"
#include "particles/EmitterManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/EffectUIManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KListCtrl.h"
#include "ui/KMessageBox.h"
#include "ui/KPictureBase.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KFindDifferentTimeBar, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanFindDifferentDlg, KDialogBase, 0)

namespace {

constexpr int32_t kFindBarFullWidth = 208;
constexpr int32_t kFindTextSize = 14;

void PlayFindSound(const char16_t* package, const char16_t* object) {
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(package), KBasicString(object), 0, nullptr, nullptr, 0.0,
                                               0);
}

// A printf text with one integer.
KBasicString FindFormat(const KBasicString& format, int32_t value) {
    KBasicString text;
    text.sprintf(format.c_str(), value);
    return text;
}

// A child picture drawn at window point (x, y) of the drawing origin.
void DrawFindPicture(const KWindowBase* picture, float x, float y) {
    if (!picture || !picture->m_pSpellTile) return;
    const KColor white{255, 255, 255, 255};
    picture->m_pSpellTile->DrawSpellTile(x, y, float(picture->m_nWidth), float(picture->m_nHeight), 1.0f, 1.0f, 0, white, 0,
                                         -1, 1);
}

void DrawFindPatch(KRenderInterface* renderer, const KBasicString& name, float x, float y, float w, float h) {
    if (!renderer || name.IsEmpty()) return;
    const KColor white{255, 255, 255, 255};
    renderer->DrawTile(name, 0.0f, 0.0f, x, y, w, h, 1.0f, 1.0f, 0, &white, 0, 0, 1);
}

}  // namespace

// ---- the time bar ----

KFindDifferentTimeBar::KFindDifferentTimeBar() = default;

void KFindDifferentTimeBar::class_PropertiesSetup() {}

void KFindDifferentTimeBar::InitWindow() {
    K_GUARD_BEGIN
    m_vecFrame.clear();
    for (int32_t i = 0; i < m_vecChild.Count(); ++i)
        if (m_vecChild[i]) m_vecFrame.push_back(m_vecChild[i]);
    if (!m_vecFrame.empty()) {
        SetCurrentFrame(0);
        return;
    }
    auto* back = static_cast<KSimplePicture*>(AddClientWindow(u"KSimplePicture", 0, 0, 214, 12, 0, 1));
    if (back) back->SetPic(KBasicString(u"NWINDOW.UIBACK"), 0.0f, 0.0f, 24.0f, 24.0f, 8.0f, 8.0f);
    m_pBack = back;
    auto* bar = static_cast<KSimplePicture*>(AddClientWindow(u"KSimplePicture", 3, 3, kFindBarFullWidth, 6, 0, 1));
    if (bar) {
        bar->SetPic(KBasicString(u"NCOMPO.UIBUT"), 71.0f, 52.0f, 24.0f, 9.0f, 8.0f, 0.0f);
        bar->m_bHidden = 1;
    }
    m_pBar = bar;
    m_nBarWidth = kFindBarFullWidth;
    m_BarColor = KColor{255, 255, 0xCA, 0x8C};
    K_GUARD_END(u"KFindDifferentTimeBar::InitWindow")
}

void KFindDifferentTimeBar::SetCurrentFrame(size_t index) {
    K_GUARD_BEGIN
    m_nFrame = index;
    if (index < m_vecFrame.size()) m_pBar = m_vecFrame[index];
    K_GUARD_END(u"KFindDifferentTimeBar::SetCurrentFrame")
}

void KFindDifferentTimeBar::InitTimeBar() {
    K_GUARD_BEGIN
    m_fElapsed = 0.0f;
    m_bRunning = 1;
    m_fFrameTimer = 0.0f;
    SetCurrentFrame(0);
    StopRemindSound();
    K_GUARD_END(u"KFindDifferentTimeBar::InitTimeBar")
}

void KFindDifferentTimeBar::SetTimeCount(float seconds) {
    K_GUARD_BEGIN
    m_fElapsed = seconds;
    for (KWindowBase* frame : m_vecFrame)
        if (frame) frame->m_nWidth = m_nBarWidth;
    if (m_pBar && m_vecFrame.empty()) m_pBar->m_nWidth = m_nBarWidth;
    m_fFrameTimer = 0.0f;
    SetCurrentFrame(0);
    K_GUARD_END(u"KFindDifferentTimeBar::SetTimeCount")
}

void KFindDifferentTimeBar::StopRemindSound() {
    K_GUARD_BEGIN
    if (m_bRemindPlaying && KAudioManager::Exists()) KAudioManager::Instance()->Stop2DSound(m_nSoundChannel, m_nSoundPlayID);
    m_bRemindPlaying = 0;
    m_nSoundChannel = m_nSoundPlayID = -1;
    K_GUARD_END(u"KFindDifferentTimeBar::StopRemindSound")
}

void KFindDifferentTimeBar::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (KWindowManager::GetPauseTimeBar()) return;
    if (m_bRunning) {
        m_fElapsed += float(elapsed);
        if (m_fElapsed >= m_fTimeMax) {
            m_bRunning = 0;
            if (m_pParent) m_pParent->OnCommand(kTimeUpEvent, 0);
        } else {
            if (m_fElapsed > m_fTimeMax - m_fWarningTime && !m_vecFrame.empty()) {
                // One frame on each time the timer passes 0.1 s (a long
                // frame moves one frame, not many).
                m_fFrameTimer += float(elapsed);
                if (m_fFrameTimer > kFrameTime) {
                    m_fFrameTimer = 0.0f;
                    SetCurrentFrame((m_nFrame + 1) % m_vecFrame.size());
                }
                if (m_bRemindSound && !m_bRemindPlaying) {
                    if (KAudioManager::Exists())
                        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MSYS"), KBasicString(u"611"), 0,
                                                               &m_nSoundChannel, &m_nSoundPlayID, double(m_fWarningTime), 1);
                    m_bRemindPlaying = 1;
                }
            }
            if (m_pBar && m_fTimeMax > 0.0f)
                m_pBar->m_nWidth = int32_t(float(m_nBarWidth) * (1.0f - m_fElapsed / m_fTimeMax));
        }
        OnDirtyNotify();
    }
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KFindDifferentTimeBar::TickWindow")
}

void KFindDifferentTimeBar::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (!m_bCached || mode == 1) {
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    m_BarColor.a = GetAlphaLevel(0);
    if (m_nBarWidth >= 3 && m_pBar)
        m_pBar->DrawCacheBackPic(float(origin.x + m_nX), float(origin.y + m_nY), 1.0f, 1.0f, 0, &m_BarColor, 0, -1, 1);
    // Then the texts over the bar, at the bar's place: the cached flag would
    // keep them out of this pass, and the bar just drawn covers the ones in
    // the dialog's picture.
    RenderStaticTextLive(KPoint{origin.x + m_nX, origin.y + m_nY});
    K_GUARD_END(u"KFindDifferentTimeBar::RenderWindow")
}

int KFindDifferentTimeBar::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    int32_t v = 0;
    if (LayoutReadInt(element, "TimeMax", v)) m_fTimeMax = float(v);
    const int result = KWindowBase::XMLSetProperties(element);
    if (LayoutReadInt(element, "Width", v)) m_nBarWidth = v;
    return result;
    K_GUARD_END(u"KFindDifferentTimeBar::XMLSetProperties")
}

void KFindDifferentTimeBar::SetStaticText(const KBasicString& text, int32_t index) {
    K_GUARD_BEGIN
    if (index >= 0 && index < GetStaticTextCount()) {
        const int32_t w = KWindowManager::MeasureText(text.c_str(), text.Length(), kFindTextSize);
        const int32_t x = w < m_nBarWidth ? (m_nBarWidth - w) / 2 + 1 : 0;
        SetStaticTextPos(x, GetStaticTextPos(index).y, index);
    }
    KWindowBase::SetStaticText(text, index);
    K_GUARD_END(u"KFindDifferentTimeBar::SetStaticText")
}

// ---- the window ----

void KOrvanFindDifferentDlg::class_PropertiesSetup() {}

KOrvanFindDifferentDlg* KOrvanFindDifferentDlg::Find() {
    K_GUARD_BEGIN
    return dynamic_cast<KOrvanFindDifferentDlg*>(CActivityLittleGameManager::FindDialog(kKind));
    K_GUARD_END(u"KOrvanFindDifferentDlg::Find")
}

void KOrvanFindDifferentDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The rank-mode selector follows a child of no role, and the rank list
    // follows the selector. The children before that role-less child (seven
    // in a full layout) fill the leading members in order; a shorter layout
    // leaves the last of those empty and still binds the selector and the
    // list, the second and third children after the last leading one taken.
    // A layout without a selector gives its first seven children.
    const int32_t count = m_vecChild.Count();
    int32_t leading = std::min(count, 7);
    for (int32_t i = 1; i < count; ++i)
        if (dynamic_cast<KRadioButtonBox*>(m_vecChild[i])) {
            leading = std::min(i - 1, 7);
            break;
        }
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    auto lead = [&](int32_t i) -> KWindowBase* { return i < leading ? m_vecChild[i] : nullptr; };
    m_Frame.m_pQuitBtn = dynamic_cast<KButtonBase*>(lead(0));
    m_pHintBtn = dynamic_cast<KButtonBase*>(lead(1));
    m_pLifeIcon = lead(2);
    // 3 and 4: unbound
    m_pDebugMarker = lead(5);
    m_pTimeBar = dynamic_cast<KFindDifferentTimeBar*>(lead(6));
    if (m_pTimeBar) m_pTimeBar->SetWarningTime(kDefaultWarning);
    m_Frame.m_pRankMode = dynamic_cast<KRadioButtonBox*>(child(leading + 1));
    KListCtrl* list = dynamic_cast<KListCtrl*>(child(leading + 2));
    BindClick(m_Frame.m_pQuitBtn, [this] { OnQuitGame(); });
    BindClick(m_pHintBtn, [this] { OnHint(); });
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        windows->GetUIStringbyID(kStageText, &m_strStageFormat);
        windows->GetUIStringbyID(kScoreText, &m_strScoreFormat);
        windows->GetUIStringbyID(kLeftText, &m_strLeftFormat);
        windows->GetUIStringbyID(kHintText, &m_strHintFormat);
    }
    m_strRankPrefix = CActivityLittleGameManager::Text(CLittleGameFrame::kRankPrefixText);
    m_Frame.InitRankList(list, 46);
    if (list) list->SetItemClickCallback([this](KListCtrl*, int32_t row) { m_Frame.OnRankRowClicked(row); });
    ClearData();
    RefreshUIString();
    K_GUARD_END(u"KOrvanFindDifferentDlg::InitWindow")
}

void KOrvanFindDifferentDlg::Destroy() {
    K_GUARD_BEGIN
    DestroyIntroEffects();
    ClearRightWrongEffect();
    m_Frame.DestroyEffect();
    m_Frame.FreeEntries();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanFindDifferentDlg::Destroy")
}

KBasicString KOrvanFindDifferentDlg::EffectName(int32_t entry) {
    K_GUARD_BEGIN
    KBasicString name;
    if (CEffectUIManager::Exists()) CEffectUIManager::Instance()->GetEffectUIData(kEffectKind, entry, name);
    if (!name.IsEmpty()) return name;
    switch (entry) {
    case eEffect_Failure: return KBasicString(u"SYSTEM.FAILURE");
    case eEffect_Stage: return KBasicString(u"UIEM05.010A");
    case eEffect_Number: return KBasicString(u"UIEM05.011A");
    case eEffect_Start: return KBasicString(u"UIEM05.012A");
    case eEffect_Success: return KBasicString(u"SYSTEM.SUCCESS");
    default: return KBasicString();
    }
    K_GUARD_END(u"KOrvanFindDifferentDlg::EffectName")
}

void KOrvanFindDifferentDlg::SpawnMark(SMark& mark, const KBasicString& name, int32_t x, int32_t y, float scale) {
    K_GUARD_BEGIN
    mark.emitter.DestroyEmitter(true);
    mark = SMark{};
    mark.nX = x;
    mark.nY = y;
    if (!CEmitterManager::Exists() || name.IsEmpty()) return;
    KEmitterActor* emitter =
        CEmitterManager::Instance()->SpawnPostUIEmitterAt(name, float(x), float(y));
    if (!emitter) return;
    if (scale != 1.0f) emitter->SetScale(KVector3{scale, scale, scale});
    emitter->SetAlwaysShow();
    mark.emitter = SEmitterInfo(emitter);
    K_GUARD_END(u"KOrvanFindDifferentDlg::SpawnMark")
}

void KOrvanFindDifferentDlg::DestroyIntroEffects() {
    K_GUARD_BEGIN
    for (SMark* mark : {&m_IntroStage, &m_IntroNumber, &m_IntroStart}) {
        mark->emitter.DestroyEmitter(true);
        *mark = SMark{};
    }
    K_GUARD_END(u"KOrvanFindDifferentDlg::DestroyIntroEffects")
}

void KOrvanFindDifferentDlg::ShowRightWrongEffect(int32_t index, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (index == kMissMark) SpawnMark(m_Miss, KBasicString(u"UIEM05.006A"), x, y, 1.0f);
    else if (index >= 0 && index < kMarks) SpawnMark(m_aFound[size_t(index)], KBasicString(u"UIEM05.005A"), x, y, 1.0f);
    K_GUARD_END(u"KOrvanFindDifferentDlg::ShowRightWrongEffect")
}

void KOrvanFindDifferentDlg::ClearRightWrongEffect() {
    K_GUARD_BEGIN
    for (SMark& mark : m_aFound) {
        mark.emitter.DestroyEmitter(true);
        mark = SMark{};
    }
    m_Miss.emitter.DestroyEmitter(true);
    m_Miss = SMark{};
    K_GUARD_END(u"KOrvanFindDifferentDlg::ClearRightWrongEffect")
}

void KOrvanFindDifferentDlg::ShowResult(int32_t entry) { K_GUARD_BEGIN m_Frame.ShowResultEffect(this, EffectName(entry));  K_GUARD_END(u"KOrvanFindDifferentDlg::ShowResult") }

int KOrvanFindDifferentDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        CActivityLittleGameManager::SetMiniGameMode(true, true, false);
        StartGame();
    } else {
        DestroyIntroEffects();
        ClearRightWrongEffect();
        m_Frame.DestroyEffect();
        CActivityLittleGameManager::SetMiniGameMode(false, true, false);
    }
    return result;
    K_GUARD_END(u"KOrvanFindDifferentDlg::OnShowWindow")
}

void KOrvanFindDifferentDlg::ClearData() {
    K_GUARD_BEGIN
    if (m_pTimeBar) {
        m_pTimeBar->m_bRunning = 0;
        m_pTimeBar->StopRemindSound();
        m_pTimeBar->SetTimeMax(kDefaultTime);
        m_pTimeBar->SetWarningTime(kDefaultWarning);
        m_pTimeBar->SetTimeCount(0.0f);
    }
    m_dIntroTime = 0.0;
    m_dGameOverDelay = 0.0;
    m_dNextStageDelay = 0.0;
    m_wStage = 1;
    m_nScore = 0;
    m_byLives = 0;
    m_byHints = 0;
    m_bDebugMarker = 0;
    m_bIntro = 0;
    m_bIntroStageShown = m_bIntroStartShown = 0;
    m_bInputEnabled = 0;
    K_GUARD_END(u"KOrvanFindDifferentDlg::ClearData")
}

void KOrvanFindDifferentDlg::StartGame() {
    K_GUARD_BEGIN
    ClearData();
    m_byLives = kStartLives;
    m_byHints = kStartHints;
    StartStage();
    K_GUARD_END(u"KOrvanFindDifferentDlg::StartGame")
}

void KOrvanFindDifferentDlg::StartStage() {
    K_GUARD_BEGIN
    ClearRightWrongEffect();
    CFindDifferentManager* manager = CFindDifferentManager::Exists() ? CFindDifferentManager::Instance() : nullptr;
    if (!manager || manager->GenerateStage(m_wStage) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanFindDifferentDlg::StartStage stage %d cannot be generated\n",
                                            int32_t(m_wStage));
        m_Stage = SFindDifferentStageData{};
        EndGame();
    } else {
        m_Stage = manager->GetStageData();
        m_Stage.nSpare = 0;
        m_bInputEnabled = 0;
        if (m_pTimeBar && m_Stage.pStage) {
            m_pTimeBar->m_bRunning = 0;
            m_pTimeBar->SetTimeMax(m_Stage.pStage->fTimeLimit);
            m_pTimeBar->SetWarningTime(m_Stage.pStage->fWarningTime);
            m_pTimeBar->SetTimeCount(0.0f);
        }
        OnDirtyNotify();
        m_bIntro = 1;
        m_dIntroTime = 0.0;
        m_bIntroStageShown = m_bIntroStartShown = 0;
    }
    RefreshUIString();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanFindDifferentDlg::StartStage")
}

void KOrvanFindDifferentDlg::TickIntro() {
    K_GUARD_BEGIN
    const KPoint pos = GetWindowPos();
    if (!m_bIntroStageShown && m_dIntroTime >= kIntroStage) {
        m_bIntroStageShown = 1;
        SpawnMark(m_IntroStage, EffectName(eEffect_Stage), pos.x + 358, pos.y + 354, 1.0f);
        int32_t digits = 1;
        for (uint32_t n = m_wStage; n >= 10; n /= 10) ++digits;
        SpawnMark(m_IntroNumber, EffectName(eEffect_Number), pos.x + 358 + 35 * (digits + 1), pos.y + 354, 1.0f);
        // The number effect's third element shows the stage number.
        KBasicString number;
        number.sprintf(u"%d", int32_t(m_wStage));
        SetEmitterElementText(m_IntroNumber.emitter.GetEmitterActor(), 2, number);
        PlayFindSound(u"MSYS", u"611");
    } else if (!m_bIntroStartShown && m_dIntroTime >= kIntroStart) {
        m_bIntroStartShown = 1;
        SpawnMark(m_IntroStart, EffectName(eEffect_Start), pos.x + 388, pos.y + 489, 1.0f);
        PlayFindSound(u"MSYS", u"611");
    } else if (m_dIntroTime >= kIntroEnd) {
        m_dIntroTime = 0.0;
        m_bIntro = 0;
        if (m_pTimeBar) m_pTimeBar->InitTimeBar();
        m_bInputEnabled = 1;
    }
    K_GUARD_END(u"KOrvanFindDifferentDlg::TickIntro")
}

void KOrvanFindDifferentDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    m_Frame.Tick(elapsed);
    if (m_bIntro) {
        TickIntro();
        if (m_bIntro) m_dIntroTime += elapsed;
    }
    if (m_dNextStageDelay > 0.0) {
        m_dNextStageDelay -= elapsed;
        if (m_dNextStageDelay <= 0.0) {
            m_dNextStageDelay = 0.0;
            StartStage();
        }
    }
    if (m_dGameOverDelay > 0.0) {
        m_dGameOverDelay -= elapsed;
        if (m_dGameOverDelay <= 0.0) {
            m_dGameOverDelay = 0.0;
            EndStage();
        }
    }
    K_GUARD_END(u"KOrvanFindDifferentDlg::TickWindow")
}

void KOrvanFindDifferentDlg::AddScore(int32_t change) {
    K_GUARD_BEGIN
    m_nScore = int32_t(std::clamp<int64_t>(int64_t(m_nScore) + change, 0, CLittleGameFrame::kMaxScore));
    K_GUARD_END(u"KOrvanFindDifferentDlg::AddScore")
}

int32_t KOrvanFindDifferentDlg::LeftCount() const {
    K_GUARD_BEGIN
    int32_t left = 0;
    for (const auto& pick : m_Stage.vecSpot)
        if (pick && !(pick->byFlags & ePick_Found)) ++left;
    return left;
    K_GUARD_END(u"KOrvanFindDifferentDlg::LeftCount")
}

int KOrvanFindDifferentDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t x = cursor.x - m_nX - origin.x - kCopyX, y = cursor.y - m_nY - origin.y - kLowerY;
    if (x < 0 || x > kCopyWidth || y < 0 || y > kCopyHeight) return KDialogBase::OnLButtonDown(origin, cursor);
    // The lower copy is the game's: a click there never reaches the world.
    if (!IsPlayable()) return 1;
    m_bInputEnabled = 0;
    std::shared_ptr<SFindDifferentPick> found;
    size_t index = 0;
    for (size_t i = 0; i < m_Stage.vecSpot.size(); ++i) {
        const auto& pick = m_Stage.vecSpot[i];
        if (!pick || !pick->pSpot || (pick->byFlags & ePick_Found)) continue;
        const SFindDifferentSpot& spot = *pick->pSpot;
        if (spot.nX <= x && x <= spot.nX + spot.nWidth && spot.nY <= y && y <= spot.nY + spot.nHeight) {
            found = pick;
            index = i;
            break;
        }
    }
    if (found) {
        found->byFlags |= ePick_Found;
        found->nHitX = x;
        found->nHitY = y;
        AddScore(m_Stage.pStage ? m_Stage.pStage->wFindScore : 0);
        PlayFindSound(u"MSYS", u"125");
        if (index < size_t(kMarks)) {
            const KPoint pos = GetWindowPos();
            const SFindDifferentSpot& spot = *found->pSpot;
            ShowRightWrongEffect(int32_t(index), pos.x + kCopyX + spot.nX + spot.nWidth / 2,
                                 pos.y + kLowerY + spot.nY + spot.nHeight / 2);
        }
        m_bInputEnabled = 1;
        NextStage(0);
    } else {
        m_bInputEnabled = 1;
        ++m_Stage.nSpare;
        AddScore(-int32_t(m_Stage.pStage ? m_Stage.pStage->wMissScore : 0));
        PlayFindSound(u"MSYS", u"124");
        ShowRightWrongEffect(kMissMark, cursor.x, cursor.y);
    }
    RefreshUIString();
    return 1;
    K_GUARD_END(u"KOrvanFindDifferentDlg::OnLButtonDown")
}

int KOrvanFindDifferentDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    m_ptMouse = cursor;
    m_bDebugMarker = 0;
    if (DebugMessageLevel != kDebugMessageLevelOff) {
        const int32_t x = cursor.x - m_nX - origin.x - kCopyX, y = cursor.y - m_nY - origin.y - kLowerY;
        m_bDebugMarker = x >= 0 && x <= kCopyWidth && y >= 0 && y <= kCopyHeight ? 1 : 0;
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanFindDifferentDlg::OnMouseMove")
}

void KOrvanFindDifferentDlg::OnHint() {
    K_GUARD_BEGIN
    if (!IsPlayable()) return;
    m_bInputEnabled = 0;
    bool used = false;
    if (m_byHints > 0 && LeftCount() > 0) {
        --m_byHints;
        for (size_t i = 0; i < m_Stage.vecSpot.size(); ++i) {
            const auto& pick = m_Stage.vecSpot[i];
            if (!pick || (pick->byFlags & ePick_Found)) continue;
            pick->byFlags |= ePick_Found | ePick_Hint;
            PlayFindSound(u"MSYS", u"125");
            if (i < size_t(kMarks) && pick->pSpot) {
                const KPoint pos = GetWindowPos();
                ShowRightWrongEffect(int32_t(i), pos.x + kCopyX + pick->pSpot->nX + pick->pSpot->nWidth / 2,
                                     pos.y + kLowerY + pick->pSpot->nY + pick->pSpot->nHeight / 2);
            }
            break;
        }
        used = true;
        RefreshUIString();
        RefreshButtonState();
    }
    m_bInputEnabled = 1;
    if (used) NextStage(0);
    K_GUARD_END(u"KOrvanFindDifferentDlg::OnHint")
}

void KOrvanFindDifferentDlg::NextStage(int32_t timeUp) {
    K_GUARD_BEGIN
    if (timeUp) {
        if (m_byLives == 0) {
            ShowResult(eEffect_Failure);
            PlayFindSound(u"MAGHIT", u"FAILURE");
            m_dGameOverDelay = kTimeOutDelay;
            return;
        }
        if (LeftCount() > 0) --m_byLives;
        ShowResult(eEffect_Failure);
        PlayFindSound(u"MAGHIT", u"FAILURE");
        m_dNextStageDelay = kTimeOutDelay;
        SendPlayerData(1);
        ++m_wStage;
        RefreshUIString();
        return;
    }
    if (LeftCount() > 0) {
        m_bInputEnabled = 1;
        return;
    }
    m_bInputEnabled = 0;
    float elapsed = 0.0f, total = 0.0f;
    if (m_pTimeBar) {
        m_pTimeBar->m_bRunning = 0;
        m_pTimeBar->StopRemindSound();
        elapsed = m_pTimeBar->GetElapsedTime();
        total = m_pTimeBar->GetTimeMax();
    }
    const SFindDifferentStage* row = m_Stage.pStage;
    const int32_t seconds = int32_t(total - elapsed);
    if (seconds > 0 && row) AddScore(int32_t(std::min<int64_t>(int64_t(seconds) * row->wTimeScore, CLittleGameFrame::kMaxScore)));
    if (row && float(row->wQuickTime) > elapsed) {
        const int32_t r = 1 + LittleGameTables::Rand() % 100;
        if (r <= int32_t(row->byHintChance) && m_byHints < 255) ++m_byHints;
    }
    ShowResult(eEffect_Success);
    PlayFindSound(u"MSYS01", u"CJOB01");
    m_dNextStageDelay = kWonDelay;
    SendPlayerData(1);
    ++m_wStage;
    RefreshUIString();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanFindDifferentDlg::NextStage")
}

SFindDifferentPlayerData KOrvanFindDifferentDlg::PlayerData(uint8_t reason) const {
    K_GUARD_BEGIN
    SFindDifferentPlayerData data;
    data.nScore = m_nScore;
    data.nMisses = m_Stage.nSpare;
    data.byHints = m_byHints;
    data.byStage = uint8_t(m_wStage & 0xFF);
    data.byCount = uint8_t(std::min<size_t>(m_Stage.vecSpot.size(), data.aSpot.size()));
    data.byLives = m_byLives;
    data.fElapsed = m_pTimeBar ? m_pTimeBar->GetElapsedTime() : 0.0f;
    for (size_t i = 0; i < data.byCount; ++i) {
        const auto& pick = m_Stage.vecSpot[i];
        if (!pick) continue;
        SFindDifferentSpotRecord& record = data.aSpot[i];
        record.wSpotID = pick->pSpot ? pick->pSpot->wSpotID : 0;
        record.nHitX = int16_t(uint16_t(uint32_t(pick->nHitX) & 0xFFFF));
        record.nHitY = int16_t(uint16_t(uint32_t(pick->nHitY) & 0xFFFF));
        record.byFlags = pick->byFlags;
    }
    data.byUpdateReason = reason;
    return data;
    K_GUARD_END(u"KOrvanFindDifferentDlg::PlayerData")
}

void KOrvanFindDifferentDlg::SendPlayerData(uint8_t reason) {
    K_GUARD_BEGIN
    const SFindDifferentPlayerData data = PlayerData(reason);
    if (CActivityLittleGameManager::Exists()) CActivityLittleGameManager::Instance()->C2CSFindDifferentUpdatePlayerData(&data);
    K_GUARD_END(u"KOrvanFindDifferentDlg::SendPlayerData")
}

void KOrvanFindDifferentDlg::EndStage() {
    K_GUARD_BEGIN
    m_bInputEnabled = 0;
    SendPlayerData(0);
    EndGame();
    K_GUARD_END(u"KOrvanFindDifferentDlg::EndStage")
}

void KOrvanFindDifferentDlg::EndGame() {
    K_GUARD_BEGIN
    ClearData();
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        if (windows->GetMsgBoxTag() == kKind) {
            windows->CloseMsgBox();
            KPlayerFace::MainPlayer().SetMessageBoxPending(0);
        }
        windows->ShowDialog(eShow_Hide, kKind, 0);
    }
    K_GUARD_END(u"KOrvanFindDifferentDlg::EndGame")
}

void KOrvanFindDifferentDlg::OnQuitGame() {
    K_GUARD_BEGIN
    m_Frame.OnQuitGame(this, &KOrvanFindDifferentDlg::MessageDlgCallBack);
    if (KWindowManager::Exists()) KWindowManager::Instance()->SetMsgBoxTag(kKind);
    K_GUARD_END(u"KOrvanFindDifferentDlg::OnQuitGame")
}

void KOrvanFindDifferentDlg::MessageDlgCallBack(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    const CLittleGameFrame frame(kKind);
    if (!frame.IsConfirmed(answer)) return;
    KOrvanFindDifferentDlg* window = owner ? static_cast<KOrvanFindDifferentDlg*>(owner) : Find();
    if (window) window->EndStage();
    K_GUARD_END(u"KOrvanFindDifferentDlg::MessageDlgCallBack")
}

int KOrvanFindDifferentDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    if (event == KFindDifferentTimeBar::kTimeUpEvent || event == KRadioButtonBox::kChoiceCommand) {
        if (!IsVisible()) return 1;
        if (event == KFindDifferentTimeBar::kTimeUpEvent) {
            m_bInputEnabled = 0;
            NextStage(1);
        } else {
            m_Frame.OnRankModePicked(int32_t(uint32_t(param) & 0xFFFF));
        }
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanFindDifferentDlg::OnCommand")
}

void KOrvanFindDifferentDlg::RefreshUIString() {
    K_GUARD_BEGIN
    m_strStage = FindFormat(m_strStageFormat, m_wStage);
    m_strScore = FindFormat(m_strScoreFormat, m_nScore);
    m_strLeft = FindFormat(m_strLeftFormat, LeftCount());
    m_strHint = FindFormat(m_strHintFormat, m_byHints);
    K_GUARD_END(u"KOrvanFindDifferentDlg::RefreshUIString")
}

void KOrvanFindDifferentDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    if (m_pHintBtn) m_pHintBtn->SetButtonDefaultState(m_byHints > 0 ? 0 : 2);
    K_GUARD_END(u"KOrvanFindDifferentDlg::RefreshButtonState")
}

void KOrvanFindDifferentDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(KColor{GetAlphaLevel(0), 255, 255, 255});
        if (m_pLifeIcon)
            for (int32_t i = 0; i < int32_t(m_byLives); ++i)
                DrawFindPicture(m_pLifeIcon, float(m_pLifeIcon->m_nX + 28 * i), float(m_pLifeIcon->m_nY));
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        if (const SFindDifferentQuestion* question = m_Stage.pQuestion) {
            for (int32_t copyY : {kUpperY, kLowerY})
                DrawFindPatch(renderer, question->strBasePicture, float(kCopyX), float(copyY), float(kCopyWidth),
                              float(kCopyHeight));
            const bool debug = CFindDifferentManager::Exists() && CFindDifferentManager::Instance()->IsDebugQuestion();
            if (debug) {
                for (const auto& [id, spot] : question->mapSpot)
                    if (spot)
                        DrawFindPatch(renderer, spot->strPicture, float(kCopyX + spot->nX), float(kLowerY + spot->nY),
                                      float(spot->nWidth), float(spot->nHeight));
            } else {
                for (const auto& pick : m_Stage.vecSpot) {
                    if (!pick || !pick->pSpot) continue;
                    const SFindDifferentSpot& spot = *pick->pSpot;
                    const int32_t copyY = (pick->byFlags & ePick_Upper) ? kUpperY : kLowerY;
                    DrawFindPatch(renderer, spot.strPicture, float(kCopyX + spot.nX), float(copyY + spot.nY),
                                  float(spot.nWidth), float(spot.nHeight));
                }
                for (const auto& pick : m_Stage.vecDecoy) {
                    if (!pick || !pick->pSpot) continue;
                    const SFindDifferentSpot& spot = *pick->pSpot;
                    for (int32_t copyY : {kUpperY, kLowerY})
                        DrawFindPatch(renderer, spot.strPicture, float(kCopyX + spot.nX), float(copyY + spot.nY),
                                      float(spot.nWidth), float(spot.nHeight));
                }
            }
        }
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y), float(m_nWidth),
                           float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    }
    if (renderer) {
        const KColor black{255, 0, 0, 0};
        renderer->DrawText(at.x + 104, at.y + 68, m_strStage.c_str(), &black, 0, 0, kFindTextSize);
        renderer->DrawText(at.x + 208, at.y + 68, m_strScore.c_str(), &black, 0, 0, kFindTextSize);
        renderer->DrawText(at.x + 527, at.y + 68, m_strLeft.c_str(), &black, 0, 0, kFindTextSize);
        renderer->DrawText(at.x + 661, at.y + 68, m_strHint.c_str(), &black, 0, 0, kFindTextSize);
    }
    RenderChilds(at, mode);
    if (renderer && DebugMessageLevel != kDebugMessageLevelOff) {
        if (m_bDebugMarker && m_pDebugMarker)
            DrawFindPicture(m_pDebugMarker, float(m_ptMouse.x - m_pDebugMarker->m_nWidth / 2),
                            float(m_ptMouse.y - 293 - m_pDebugMarker->m_nHeight / 2));
        const KColor grey{255, 130, 130, 140};
        int32_t y = at.y + 108;
        KBasicString line;
        const int32_t debugId = CFindDifferentManager::Exists() ? CFindDifferentManager::Instance()->DebugQuestionID() : -1;
        line.sprintf(u"(DEBUG)BaseID=%d", debugId);
        renderer->DrawText(at.x + 800, y, line.c_str(), &grey, 0, 0, kFindTextSize);
        line.sprintf(u"(DEBUG)Count=%d", int32_t(m_Stage.vecSpot.size()));
        renderer->DrawText(at.x + 800, y += 16, line.c_str(), &grey, 0, 0, kFindTextSize);
        for (size_t i = 0; i < m_Stage.vecSpot.size(); ++i) {
            const auto& pick = m_Stage.vecSpot[i];
            if (!pick || !pick->pSpot) continue;
            line.sprintf(u"(%d)%d", int32_t(i), int32_t(pick->pSpot->wSpotID));
            renderer->DrawText(at.x + 800, y += 16, line.c_str(), &grey, 0, 0, kFindTextSize);
            renderer->DrawText(at.x + kCopyX + pick->pSpot->nX, at.y + kUpperY + pick->pSpot->nY, u"+", &grey, 0, 0,
                               kFindTextSize);
        }
        line.sprintf(u"(DEBUG)DummyCount=%d", int32_t(m_Stage.vecDecoy.size()));
        renderer->DrawText(at.x + 800, y += 16, line.c_str(), &grey, 0, 0, kFindTextSize);
        for (size_t i = 0; i < m_Stage.vecDecoy.size(); ++i) {
            const auto& pick = m_Stage.vecDecoy[i];
            if (!pick || !pick->pSpot) continue;
            line.sprintf(u"(%d)%d", int32_t(i), int32_t(pick->pSpot->wSpotID));
            renderer->DrawText(at.x + 800, y += 16, line.c_str(), &grey, 0, 0, kFindTextSize);
        }
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanFindDifferentDlg::RenderWindow")
}
