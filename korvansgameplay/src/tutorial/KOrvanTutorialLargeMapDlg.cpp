/*
 * Shows the large map of the tutorial from one fixed map record and one fixed picture, leaving the
 * marks and bounds to the base class. InitWindow binds the children by position and sets the show
 * kinds, while UpdateMapData looks up the record and hands it on with the size of the active
 * level. RenderWindow turns the parent's origin into a screen position for RenderCache, which
 * rebuilds the cached frame and map only when the cache is invalid. Commands, drawn texts and pawn
 * icons are answered with nothing.
 */
#include "tutorial/KOrvanTutorialLargeMapDlg.h"

#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KOptionConfig.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialLargeMapDlg, KOrvanLargeMapDlg, 0)

namespace tutorial_large_map {

constexpr const char16_t* kMapRecord = u"S012R000";

// Counts as off when there is no configuration, when the key is not found and when the value reads
// as 0, so callers need not tell these cases apart.
bool OptionSwitch(const char16_t* key) {
    if (!KOptionConfig::Exists()) return false;
    KBasicString value;
    if (KOptionConfig::Instance()->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(key), value) !=
        KCONFIG_FOUND)
        return false;
    return value.ToInt() != 0;
}

}  // namespace tutorial_large_map

void KOrvanTutorialLargeMapDlg::class_PropertiesSetup() {}

void KOrvanTutorialLargeMapDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The map window, two labels with the windows between them, then the
    // title pieces; a short layout leaves the rest unbound.
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pCloseBtn = child(0);
    m_pMonsterLabel = child(1);
    m_pMonsterCheck = child(2);
    m_pNpcLabel = child(3);
    m_pNpcCheck = child(4);
    // The title pieces are children 5 to 11; those a shorter layout lacks become null.
    for (int32_t i = 0; i < 7; ++i) m_pTitlePiece[i] = child(5 + i);
    ChangeZoomRate(1.0f);
    // Assigned, not or-ed, so bits left from an earlier mode are dropped; the two options below
    // can then only add to kShowKinds.
    m_dwShowMode = kShowKinds;
    if (tutorial_large_map::OptionSwitch(u"SHOWOTHERNPC")) m_dwShowMode |= 16u;
    if (tutorial_large_map::OptionSwitch(u"SHOWMONSTER")) m_dwShowMode |= 1u;
    DisableShowInfo();
    m_strMapPicName = KBasicString(kMapPicture);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialLargeMapDlg::InitWindow")
}

void KOrvanTutorialLargeMapDlg::UpdateMapData() {
    K_GUARD_BEGIN
    SMapData* map = nullptr;
    // The lookup answers 0 on success. On any other answer the pointer is cleared again, so the
    // base class gets either a found record or null.
    if (!CMapManager::Exists() ||
        CMapManager::Instance()->GetMapDataByIDStr(KBasicString(tutorial_large_map::kMapRecord), map) != 0)
        map = nullptr;
    const KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    KOrvanLargeMapDlg::UpdateMapData(map, terrain ? terrain->m_nTerrainWidth : 0,
                                     terrain ? terrain->m_nTerrainHeight : 0);
    // Set after the base update, so for a usable map the tutorial's picture name is the one that
    // stands.
    if (IsMapUsable()) m_strMapPicName = KBasicString(kMapPicture);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialLargeMapDlg::UpdateMapData")
}

int KOrvanTutorialLargeMapDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else if (KWindowManager::Exists()) {
        KWindowManager::Instance()->HideTip();
    }
    return result;
    K_GUARD_END(u"KOrvanTutorialLargeMapDlg::OnShowWindow")
}

int KOrvanTutorialLargeMapDlg::OnCommand(uint32_t, intptr_t) { return 0; }

void KOrvanTutorialLargeMapDlg::GetDrawnTexts(KVector<KBasicString>&) {}

int KOrvanTutorialLargeMapDlg::AddPawnIcon(uint32_t, uint32_t, float, float, const KBasicString&, int32_t, int32_t) {
    return 0;
}

void KOrvanTutorialLargeMapDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // An origin of (100, 50) and a window at (20, 30) give the screen position (120, 80).
    RenderCache(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    K_GUARD_END(u"KOrvanTutorialLargeMapDlg::RenderWindow")
}

void KOrvanTutorialLargeMapDlg::RenderCache(const KPoint& at, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !g_KRenderInterface) return;
    KRenderInterface* renderer = g_KRenderInterface;
    // The frame's seven pieces at the frame's own places, the map and the
    // children go into the dialog's cache; the object marks are drawn over
    // it every frame. No map name, footprints or team signs.
    if (!m_bCacheValid) {
        // Everything up to EndCache is drawn relative to the window, hence the zero origin; the
        // screen position comes in only when the finished cache is drawn.
        StartCache();
        const KPoint origin{0, 0};
        RenderMapTitle(origin);
        if (!m_strMapPicName.IsEmpty()) {
            const KColor white(GetAlphaLevel(0), 255, 255, 255);
            renderer->DrawTile(m_strMapPicName, 0.0f, 0.0f, float(origin.x + kAreaMin), float(origin.y),
                               float(kAreaSize), 556.0f, 1.0f, 1.0f, 0, &white, 0, 0, 1);
        }
        RenderChilds(origin, 1);
        EndCache();
    }
    // Tested anew and not as an else branch, so a cache that was made valid just above is already
    // shown in this frame.
    if (m_bCacheValid && m_pCacheTexture) {
        // Full alpha, because the map picture took the window's alpha when it was drawn into the
        // cache. Applying it again would fade it twice: 128 of 255 would come out near 64.
        const KColor white(255, 255, 255, 255);
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
        // Children take the window-relative origin.
        RenderChilds(at, mode);
        RenderObjectMark(at);
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanTutorialLargeMapDlg::RenderCache")
}
