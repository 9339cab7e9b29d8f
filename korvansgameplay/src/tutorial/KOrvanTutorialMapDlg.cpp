/*
 * Runs the minimap of the tutorial, which shows one fixed map or, in its place, a demonstration
 * picture. InitWindow sets sizes, zoom level and show kinds and then loads the map through
 * LoadTutorialMap, the same path UpdateMapData takes later. LoadMapPicture leaves behind the
 * texture size and the loaded flag that RenderWindow tests before it draws the map. TickWindow
 * copies the tutorial player's position and then brings margin and marks up to date, while
 * SetShowDemoPic only swaps the picture and size that RenderWindow uses.
 */
#include "tutorial/KOrvanTutorialMapDlg.h"

#include <cmath>

#include "actors/KActor.h"
#include "base/MapWindowHooks.h"
#include "base/KPlayerFace.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "maps/KEquipDamageIconSet.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "tutorial/TutorialManager.h"
#include "ui/KPictureBase.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialMapDlg, KOrvanMapDlg, 0)

namespace tutorial_map {

constexpr int kTutorialMapLog = 13;

KPlayerBase* TutorialPlayer() { return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr; }

// Both values are set in every case; without an active level or its terrain they are 0.
void ActiveLevelSize(int32_t& width, int32_t& height) {
    const KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    width = terrain ? terrain->m_nTerrainWidth : 0;
    height = terrain ? terrain->m_nTerrainHeight : 0;
}

}  // namespace tutorial_map

void KOrvanTutorialMapDlg::class_PropertiesSetup() {}

void KOrvanTutorialMapDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanMapDlg::InitWindow();
    // Zooming does nothing in the tutorial.
    for (KWindowBase* zoom : {m_pBtnZoomIn, m_pBtnZoomOut})
        if (zoom) zoom->m_pfnClickHandler = [](const KPoint&, const KPoint&, int32_t) {};
    // The tutorial frame places its two map buttons lower than the game
    // minimap does (the zoom buttons stand where the game's do).
    if (m_pBtnLargeMap) m_pBtnLargeMap->SetRelativePos(kLargeMapButtonX, kLargeMapButtonY);
    if (m_pBtnWorldMap) m_pBtnWorldMap->SetRelativePos(kWorldMapButtonX, kWorldMapButtonY);
    // The two level-up prompts: always the small frame's places and the
    // plain pictures, whatever the region or the big-picture switch.
    struct SPrompt {
        int32_t x;
        const char16_t *picture, *second;
    };
    // The row number is the prompt kind passed to GetLevelUpPrompt, so the order matters: kind 0
    // stands at x 52, kind 1 at x 97.
    static constexpr SPrompt kPrompts[2] = {{52, u"NFRESTMAN.FMT003", u"NFRESTMAN.FMT003L"},
                                            {97, u"NFRESTMAN.FMT002", u"NFRESTMAN.FMT002L"}};
    for (int32_t kind = 0; kind < 2; ++kind) {
        KWindowBase* prompt = GetLevelUpPrompt(kind);
        if (!prompt) continue;
        // The frame's height as y puts the prompts right below its bottom edge.
        prompt->SetRelativePos(kPrompts[kind].x, kDialogHeight);
        // A prompt of another class keeps its own picture, but is still placed, set up for
        // flashing and hidden.
        if (auto* picture = dynamic_cast<KPictureBase*>(prompt)) picture->SetPic(KBasicString(kPrompts[kind].picture));
        SMapWindowHooks::SetUpFlashPicture(prompt, KBasicString(kPrompts[kind].second), kind, 0.6f);
        prompt->ShowWindow(eShow_Hide, 0);
    }
    // The saved zoom level is not read: the map opens at level 2.
    m_byMapZoomLevelSave = 2;
    m_dwShowMode = kShowKinds | ReadOptionShowKinds();
    m_nWidth = kDialogWidth;
    m_nHeight = kDialogHeight;
    // The shown size is kept apart from the window's size because SetShowDemoPic changes only the
    // shown one; the window keeps its measures during a demonstration.
    m_strShownPicture = KBasicString(kFramePicture);
    m_nShownWidth = kDialogWidth;
    m_nShownHeight = kDialogHeight;
    int32_t width = 0, height = 0;
    tutorial_map::ActiveLevelSize(width, height);
    // Loading comes last, so that it finds the size, zoom level and show kinds set above.
    LoadTutorialMap(width, height);
    K_GUARD_END(u"KOrvanTutorialMapDlg::InitWindow")
}

void KOrvanTutorialMapDlg::UpdateMapData() {
    K_GUARD_BEGIN
    int32_t width = 0, height = 0;
    tutorial_map::ActiveLevelSize(width, height);
    LoadTutorialMap(width, height);
    K_GUARD_END(u"KOrvanTutorialMapDlg::UpdateMapData")
}

void KOrvanTutorialMapDlg::LoadTutorialMap(int32_t levelWidth, int32_t levelHeight) {
    K_GUARD_BEGIN
    SMapData* map = nullptr;
    // Any answer other than 0 means that no record was found; the pointer is cleared so that the
    // base update and the title both see null.
    if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDStr(KBasicString(kMapRecord), map) != 0)
        map = nullptr;
    // Only a warning: loading goes on with a null record and an empty title.
    if (!map)
        CLogManager::Instance()->LogMessage(LOG_WARNING, tutorial_map::kTutorialMapLog,
                                            u"KOrvanTutorialMapDlg: no map record %s; the title stays without a name\n",
                                            kMapRecord);
    // The marks, bounds, zoom and the buttons by the record's kind, as the
    // game minimap loads a map; then the tutorial's title and picture.
    KOrvanMapDlg::UpdateMapData(map, levelWidth, levelHeight);
    // A record named Harbour gives the title Harbour(0).
    m_strTitle = map ? map->m_strMapName + u"(0)" : KBasicString();
    LoadMapPicture();
    // Margins are in picture pixels, as RenderWindow divides them by the picture's size, so they
    // are worked out after the picture is loaded.
    CalcMapMarginOffset();
    // Each load puts these buttons into state 2, including those EnalbedDialogFunction had
    // switched on, so a call to enable them must come after the load.
    for (KWindowBase* button : {m_pBtnLargeMap, m_pBtnWorldMap, m_pBtnZoomOut, m_pBtnZoomIn, m_pBtnRaid,
                                m_pBtnBattleScore, m_pBtnTeamSearch, m_pBtnHelp, m_pBeacon[0], m_pBeacon[1], m_pBeacon[2]})
        SetButtonState(button, 2);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialMapDlg::LoadTutorialMap")
}

void KOrvanTutorialMapDlg::LoadMapPicture() {
    K_GUARD_BEGIN
    m_strMapPicName = KBasicString(kMapPicture);
    // Flag and size are cleared before the checks, so every early return leaves "no picture" and
    // not the values of an earlier load.
    m_bMapPicLoaded = 0;
    m_nMapPicWidth = m_nMapPicHeight = 0;
    // A missing material or input and an unusable map end here without a message; only a texture
    // that does not load is logged.
    if (!m_pMapMaterial || !m_pMapMaterial->m_pInputProp2 || !IsMapUsable()) return;
    m_pMapMaterial->m_pInputProp2->SetFullPkgName(m_strMapPicName);
    auto* texture = dynamic_cast<KTexture*>(m_pMapMaterial->m_pInputProp2->DirectGetResource());
    // A size of 0 counts as not loaded, because RenderWindow divides by width and height.
    if (!texture || texture->m_nWidth <= 0 || texture->m_nHeight <= 0) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, tutorial_map::kTutorialMapLog,
                                            u"KOrvanTutorialMapDlg: the map picture %s does not load\n", kMapPicture);
        return;
    }
    m_nMapPicWidth = texture->m_nWidth;
    m_nMapPicHeight = texture->m_nHeight;
    texture->m_bUseTex2Coord = 1;
    // Raised last, when both sizes are known to be positive.
    m_bMapPicLoaded = 1;
    K_GUARD_END(u"KOrvanTutorialMapDlg::LoadMapPicture")
}

// The second argument only chooses between the two demonstration pictures and has no effect when
// the first is 0.
void KOrvanTutorialMapDlg::SetShowDemoPic(int32_t on, int32_t second) {
    K_GUARD_BEGIN
    if (on) {
        m_strShownPicture = KBasicString(second ? kDemoPicture2 : kDemoPicture);
        m_nShownWidth = kDemoWidth;
        m_nShownHeight = kDemoHeight;
    } else {
        m_strShownPicture = KBasicString(kFramePicture);
        m_nShownWidth = kDialogWidth;
        m_nShownHeight = kDialogHeight;
    }
    m_bShowDemoPic = on ? 1 : 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialMapDlg::SetShowDemoPic")
}

// Switches just these five buttons between state 0 and state 2; score, team search, help and the
// beacons stay as LoadTutorialMap left them.
void KOrvanTutorialMapDlg::EnalbedDialogFunction(int32_t enable) {
    K_GUARD_BEGIN
    for (KWindowBase* button : {m_pBtnLargeMap, m_pBtnWorldMap, m_pBtnZoomOut, m_pBtnZoomIn, m_pBtnRaid})
        SetButtonState(button, enable ? 0 : 2);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialMapDlg::EnalbedDialogFunction")
}

void KOrvanTutorialMapDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // A negative, infinite or NaN time becomes 0 for the marks, so one bad frame time cannot spoil
    // their timing; the base tick still gets the value as it came.
    const double dt = std::isfinite(elapsed) && elapsed > 0.0 ? elapsed : 0.0;
    // Without a tutorial player the last known position stays. It is stored before the margin and
    // marks are worked out, so that they can use this tick's place.
    if (const KPlayerFace player{tutorial_map::TutorialPlayer()}) {
        const KVector3 pos = player.GetPos();
        m_vPlayerPos[0] = pos.x;
        m_vPlayerPos[1] = pos.y;
        m_vPlayerPos[2] = pos.z;
    }
    CalcMapMarginOffset();
    UpdateTeamState();
    UpdateMissionState();
    TickMarks(dt);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanTutorialMapDlg::TickWindow")
}

void KOrvanTutorialMapDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !g_KRenderInterface) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const KColor white(GetAlphaLevel(0), 255, 255, 255);
    if (m_bShowDemoPic) {
        // The demonstration alone: no map, marks or buttons.
        renderer->DrawTile(m_strShownPicture, 0.0f, 0.0f, float(at.x - kDemoShift), float(at.y), float(m_nShownWidth),
                           float(m_nShownHeight), 1.0f, 1.0f, 0, &white, 0, 0, 1);
        return;
    }
    renderer->DrawTile(m_strShownPicture, 0.0f, 0.0f, float(at.x), float(at.y), float(m_nShownWidth),
                       float(m_nShownHeight), 1.0f, 1.0f, 0, &white, 0, 0, 1);
    if (!m_strTitle.IsEmpty()) {
        // Centred in the window, then moved 10 to the left: a window 200 wide at x 100 with a text
        // 60 wide starts it at (200 - 60) * 0.5 + 90 = 160.
        const float width = renderer->CalcTextWidth(m_strTitle.c_str(), 14, 0);
        renderer->DrawText(int32_t((float(m_nWidth) - width) * 0.5f + float(at.x - 10)), at.y, m_strTitle.c_str(),
                           &white, 0, 0, 14);
    }
    if (m_bMapPicLoaded && m_fZoomRate > 0.0f && m_nMapPicWidth > 0 && m_nMapPicHeight > 0 && m_pMapMaterial) {
        const float w = float(m_nMapPicWidth), h = float(m_nMapPicHeight), view = float(m_nViewSize);
        // The zoom enlarges the drawn square, not the cut-out of the picture: a view of 128 at
        // zoom 1.5 fills 192 on the screen.
        const float size = view * m_fZoomRate;
        // Texture coordinates run from 0 to 1, so pixels are divided by the picture's size: a
        // margin of 256 and a view of 128 in a picture 1024 wide cover 0.25 to 0.375.
        renderer->DrawMaskTile(m_pMapMaterial, m_fMarginX / w, m_fMarginY / h, (m_fMarginX + view) / w,
                               (m_fMarginY + view) / h, float(at.x - 1), float(at.y + 17), size, size, &white);
    }
    // The marks must follow the map or it would cover them; the children come last and lie on top
    // of both.
    RenderObjectMark_Visible(at);
    RenderObjectMark_Invisible(at);
    RenderChilds(at, mode);
    K_GUARD_END(u"KOrvanTutorialMapDlg::RenderWindow")
}

int KOrvanTutorialMapDlg::OnCommand(uint32_t, intptr_t) { return 0; }

// Gives -1 without adding anything when the kind is switched off. Kind 16 is added whatever the
// show mode says.
int KOrvanTutorialMapDlg::AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name,
                                      int32_t kind, int32_t npcId) {
    K_GUARD_BEGIN
    if (kind != 16 && !IsShown(kind)) return -1;
    auto icon = std::make_unique<SPAWNICON2>();
    // Low and high halves make one 64-bit id: low 5 and high 1 give 4294967301. UpdatePawnIcon
    // must join them the same way to find the icon again.
    icon->UID = uint64_t(uidLow) | (uint64_t(uidHigh) << 32);
    icon->eIconType = kind;
    icon->NpcID = npcId;
    MapMarkPawnSize(kind, icon->UID, icon->Size.x, icon->Size.y);
    TransWorldPosToMapPos(x, y, icon->oPosition.x, icon->oPosition.y);
    // Kind 8 gets the word for dead in brackets after its name; without a window manager the
    // brackets stay empty.
    if (kind == 8) {
        KBasicString dead;
        if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kDeadNameString, &dead);
        icon->strName = name + u"[" + dead + u"]";
    } else {
        icon->strName = name;
    }
    // The list takes over the icon here, so the local pointer must not be used afterwards.
    return MapMarkRefreshSymbol(AppendPawnIcon(std::move(icon)));
    K_GUARD_END(u"KOrvanTutorialMapDlg::AddPawnIcon")
}

int KOrvanTutorialMapDlg::UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y) {
    K_GUARD_BEGIN
    SPAWNICON2* icon = FindPawnIcon(uint64_t(uidLow) | (uint64_t(uidHigh) << 32));
    // An id that was never added, for example because its kind was hidden, gives -1 and changes
    // nothing.
    if (!icon) return -1;
    // The arrow's direction is read from the tutorial player, not from the arguments, which carry
    // only a position.
    if (icon->eIconType == 32) {
        const KPlayerFace player(tutorial_map::TutorialPlayer());
        const uint32_t yaw = player ? uint32_t(player.AsActor()->m_Rot.yaw) : 0u;
        // Adds half a turn and keeps the result within 0 to 65535: 40000 becomes 72768 and wraps
        // to 7232. The sum is unsigned, so a negative yaw wraps correctly too: -16384 becomes
        // 16384.
        m_nPlayerArrowYaw = int32_t((yaw + 32768u) & 0xFFFFu);
    }
    TransWorldPosToMapPos(x, y, icon->oPosition.x, icon->oPosition.y);
    return 0;
    K_GUARD_END(u"KOrvanTutorialMapDlg::UpdatePawnIcon")
}
