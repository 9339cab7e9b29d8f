#include "pvp/KOrvanGuildChampionshipDlg_Battle.h"

#include "deity/KOrvanGuardKeyDlg.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "particles/EmitterManager.h"
#include "pvp/KOrvanGuildChampionshipDlg_EighthFinals.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KLabel.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildChampionshipDlg_Battle, KDialogBase, 0)

namespace {
constexpr KColor kBannerWhite{255, 255, 255, 255};
constexpr int32_t kBannerFigureText = 6446;
// Where each of children 0-7 comes to rest.
constexpr int32_t kBannerRestX[8] = {0, 64, 67, 12, 0, 849, 850, 987};

void SetBannerChildShown(KWindowBase* window, bool shown) {
    if (window) window->m_bHidden = shown ? 0 : 1;
}
}  // namespace

void KOrvanGuildChampionshipDlg_Battle::class_PropertiesSetup() {}

KOrvanGuildChampionshipDlg_Battle* KOrvanGuildChampionshipDlg_Battle::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanGuildChampionshipDlg_Battle>(kKind);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::Find")
}

void KOrvanGuildChampionshipDlg_Battle::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    for (int32_t i = 0; i < 12; ++i) m_apChild[i] = i < n ? m_vecChild[i] : nullptr;
    for (int32_t i = 0; i < 8; ++i)
        if (m_apChild[i]) m_aLayoutPos[i] = KPoint{m_apChild[i]->m_nX, m_apChild[i]->m_nY};
    m_apGuild[0] = std::make_unique<SChampionshipBattleGuild>();
    m_apGuild[1] = std::make_unique<SChampionshipBattleGuild>();
    ResetWindowDefault();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::InitWindow")
}

void KOrvanGuildChampionshipDlg_Battle::ResetWindowDefault() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < 8; ++i)
        if (m_apChild[i]) m_apChild[i]->MoveTo(m_aLayoutPos[i].x, m_aLayoutPos[i].y, 0);
    m_dStartDelay = m_dStepTimer = m_dSlideTime = 0.0;
    m_bSliding = 0;
    m_nEffectState = 0;
    for (int32_t i : {8, 9, 11}) SetBannerChildShown(m_apChild[i], false);
    for (auto& guild : m_apGuild)
        if (guild) *guild = SChampionshipBattleGuild{};
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::ResetWindowDefault")
}

void KOrvanGuildChampionshipDlg_Battle::SetGuildInfo(int32_t side, const KBasicString& name, uint64_t guildID,
                                                     int32_t value1, int32_t value2, int32_t level) {
    K_GUARD_BEGIN
    if (side < 0 || side > 1 || !m_apGuild[side]) return;
    SChampionshipBattleGuild& guild = *m_apGuild[side];
    guild.m_strName = name;
    guild.m_qwGuildID = guildID;
    guild.m_nValue1 = value1;
    guild.m_nValue2 = value2;
    guild.m_nLevel = level;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::SetGuildInfo")
}

KBasicString KOrvanGuildChampionshipDlg_Battle::FigureLine(int32_t value1, int32_t value2) {
    K_GUARD_BEGIN
    KBasicString label, line;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kBannerFigureText, &label);
    line.sprintf(u"%s %d / %d", label, value1, value2);
    return line;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::FigureLine")
}

int KOrvanGuildChampionshipDlg_Battle::SetBattleGuildInfo(int32_t side, const SChampionshipBattleGuild* guild) {
    K_GUARD_BEGIN
    if (side < 0 || side > 1 || !guild || !m_apChild[side * 4]) return 1;
    if (auto* name = dynamic_cast<KLabel*>(m_apChild[side * 4 + 1])) name->SetText(guild->m_strName);
    if (auto* figures = dynamic_cast<KLabel*>(m_apChild[side * 4 + 2]))
        figures->SetText(FigureLine(guild->m_nValue1, guild->m_nValue2));
    return 0;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::SetBattleGuildInfo")
}

void KOrvanGuildChampionshipDlg_Battle::DrawGuildIcon() {
    K_GUARD_BEGIN
    if (!m_apGuild[0] || !m_apGuild[1]) return;
    for (int32_t side = 0; side < 2; ++side) {
        KWindowBase* at = m_apChild[side * 4 + 3];
        if (!at) continue;
        DrawChampionshipBadge(m_apGuild[side]->m_qwGuildID, m_apGuild[side]->m_nLevel, float(at->m_nX),
                              float(at->m_nY), 25.0f, 25.0f, kBannerWhite);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::DrawGuildIcon")
}

void KOrvanGuildChampionshipDlg_Battle::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    m_nWidth = screenWidth;
    m_nHeight = screenHeight;
    m_fScaleX = float(screenWidth) / 1024.0f;
    m_fScaleY = float(screenHeight) / 768.0f;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::OnAdjustLayout")
}

void KOrvanGuildChampionshipDlg_Battle::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(KColor{m_byAlphaLevel, 255, 255, 255});
        for (int32_t i : {1, 2, 3, 5, 6, 7}) SetBannerChildShown(m_apChild[i], true);
        for (int32_t side = 0; side < 2; ++side) SetBattleGuildInfo(side, m_apGuild[side].get());
        if (m_nEffectState == 1) {
            m_nEffectState = 2;
            const KPoint at = GetWindowPos();
            const float x = float(at.x + 512), y = float(at.y + 389);
            KEmitterActor* effect = CEmitterManager::Exists()
                                        ? CEmitterManager::Instance()->SpawnPostUIEmitterActor(
                                              KBasicString(kVersusEffect), 0, 0, x, x, y, y, false, false)
                                        : nullptr;
            ++m_nEffectSpawns;
            if (effect) {
                m_Effect = SEmitterInfo(effect);
                m_bHasEffect = 1;
            }
        }
        RenderChilds(KPoint{0, 0}, 1);
        DrawGuildIcon();
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer)
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, 0.0f, 0.0f, 1024.0f, 768.0f,
                           m_fScaleX, m_fScaleY, 0, &kBannerWhite, 0, 0, kTileBlendPremultiplied);
    for (int32_t i : {1, 2, 3, 5, 6, 7}) SetBannerChildShown(m_apChild[i], false);
    if (!m_bCacheValid || !m_pCacheTexture) KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::RenderWindow")
}

void KOrvanGuildChampionshipDlg_Battle::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    m_dStartDelay += elapsed;
    if (m_dStartDelay > kStartDelay) m_bSliding = 1;
    if (!m_bSliding) return;
    m_dStepTimer += elapsed;
    m_dSlideTime += elapsed;
    if (m_dStepTimer > kStepSeconds) {
        m_dStepTimer = 0.0;
        if (KWindowBase* bar = m_apChild[0]) {
            if (bar->m_nX + kStep <= 0) {
                bar->MoveTo(bar->m_nX + kStep, bar->m_nY, 0);
                for (int32_t i : {1, 2, 3})
                    if (m_apChild[i]) m_apChild[i]->MoveTo(m_apChild[i]->m_nX - kStep, m_apChild[i]->m_nY, 0);
            } else {
                if (m_nEffectState == 0) m_nEffectState = 1;
                for (int32_t i : {0, 1, 2, 3})
                    if (m_apChild[i]) m_apChild[i]->MoveTo(kBannerRestX[i], m_apChild[i]->m_nY, 0);
            }
        }
        if (KWindowBase* bar = m_apChild[4]) {
            if (bar->m_nX - kStep >= 0) {
                bar->MoveTo(bar->m_nX - kStep, bar->m_nY, 0);
                for (int32_t i : {5, 6, 7})
                    if (m_apChild[i]) m_apChild[i]->MoveTo(m_apChild[i]->m_nX + kStep, m_apChild[i]->m_nY, 0);
            } else {
                for (int32_t i : {4, 5, 6, 7})
                    if (m_apChild[i]) m_apChild[i]->MoveTo(kBannerRestX[i], m_apChild[i]->m_nY, 0);
            }
        }
        for (int32_t i : {0, 1, 2, 4, 5, 6}) SetBannerChildShown(m_apChild[i], true);
        OnDirtyNotify();
    }
    if (m_dSlideTime > kSlideSeconds) {
        m_dStartDelay = m_dStepTimer = m_dSlideTime = 0.0;
        m_bSliding = 0;
        if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::TickWindow")
}

int KOrvanGuildChampionshipDlg_Battle::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    KDialogBase* guardKey = windows ? windows->GetDialog(kGuardKeyDialog) : nullptr;
    if (shown) {
        KWindowManager::NotifyGameUIEvent(0);
        if (guardKey) guardKey->ShowWindow(1, 0);
    } else {
        if (m_bHasEffect) {
            if (KEmitterActor* effect = m_Effect.GetEmitterActor())
                if (!effect->IsDestroyed()) effect->Destroy();
            m_Effect = SEmitterInfo();
            m_bHasEffect = 0;
        }
        KWindowManager::NotifyGameUIEvent(1);
        if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find()) panel->UpdateGuardKeyUI();
    }
    return result;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::OnShowWindow")
}

void KOrvanGuildChampionshipDlg_Battle::OnOK() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(0x12, kKind, 0);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::OnOK")
}

void KOrvanGuildChampionshipDlg_Battle::Destroy() {
    K_GUARD_BEGIN
    m_apGuild[0].reset();
    m_apGuild[1].reset();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Battle::Destroy")
}
