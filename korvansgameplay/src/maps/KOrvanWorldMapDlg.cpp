// KOrvanWorldMapDlg: the world map's views, hit tests, tips, marks and
// visited maps (docs/maps.md, "World map").
#include "maps/KOrvanWorldMapDlg.h"

#include "base/GuildHooks.h"
#include "base/OrvansDialogKinds_Maps.h"

#include <cmath>
#include <string>

#include "audio/KAudioManager.h"
#include "base/PlayerPvpHooks.h"
#include "base/MapWindowHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/EngineSettings.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "team/TeamManager.h"
#include "ui/EffectUIManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// Draws a full-screen world map with two views, the world with its regions and one region with its
// maps, and answers the mouse on both. Layout data is in units of a 1024-unit square, which
// SetScreen's scale and offset turn into pixels for hit tests, marks and drawing alike. A left
// click on a region switches the view, and a right click or closing goes back to the world. Marks
// keep ready-made pixel positions, so they are placed again after a view change and about once a
// second by TickWindow. RenderCache draws the cached frame first and everything that changes over
// it.
IMPLEMENT_KRUNTIME_CLASS(KOrvanWorldMapDlg, KDialogBase, 0)

const uint16_t KOrvanWorldMapDlg::kKind = eDialog_WorldMapDlg;

namespace {

constexpr int32_t kWorldShowFocus = 0x12;
const KColor kTipWhite(255, 255, 255, 255);

// Messages for failed lookups go through here, so they appear only with debug output on and once
// the string manager exists.
void WorldDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Without a window manager the text stays empty, so callers can use the result without a check of
// their own.
KBasicString WorldUIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &text);
    return text;
}

KWindowManager* WorldWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// These four name the first slots of a rectangle as left, top, right and bottom edges. Right and
// bottom are edges, not sizes, so a width is Right minus Left.
int32_t Left(const int32_t* v) { return v[0]; }
int32_t Top(const int32_t* v) { return v[1]; }
int32_t Right(const int32_t* v) { return v[2]; }
int32_t Bottom(const int32_t* v) { return v[3]; }

// Also proves that the entry and its m_pMapData are not null. OnMouseMove and RenderObjectMark
// read m_pMapData without another check because of this.
bool MapOnShelf(const SWorldMapL2Data* entry) { return entry && entry->m_pMapData && entry->m_pMapData->m_bOnShelf; }

}  // namespace

void KOrvanWorldMapDlg::class_PropertiesSetup() {}

// ---- start, view ----------------------------------------------------------------------------

void KOrvanWorldMapDlg::SetScreen(int32_t width, int32_t height) {
    K_GUARD_BEGIN
    m_fMapScale = float(height) / 1024.0f;
    // The square map is as high as the screen and is centred across it. At 1920x1080 the scale is
    // 1080 / 1024 = 1.0547 and the offset is (1920 - 1080) / 2 = 420 pixels. Only x takes the
    // offset; y is scaled alone.
    m_fMapOffsetX = float(width - height) / 2.0f;
    K_GUARD_END(u"KOrvanWorldMapDlg::SetScreen")
}

void KOrvanWorldMapDlg::SetRegions(const KVector<SWorldMapL1Data*>* regions) {
    K_GUARD_BEGIN
    m_vecpL1MapData.clear();
    // The list was cleared before this test, so a null argument leaves no regions rather than the
    // earlier ones.
    if (!regions) return;
    // Only the pointers are taken. The region data must outlive this dialog's use of it, and
    // Destroy does not delete it.
    for (SWorldMapL1Data* region : *regions) m_vecpL1MapData.push_back(region);
    K_GUARD_END(u"KOrvanWorldMapDlg::SetRegions")
}

void KOrvanWorldMapDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are taken by their position in the layout, so reordering them there changes which
    // picture plays which part. A missing child gives null, which the drawing code tests for.
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pMapPic = child(0);
    m_pHoverPic = child(1);
    m_pCloseBtnPic = child(2);
    m_pFramePic = child(3);
    int32_t width = 0, height = 0;
    KWindowBase::GetScreenSize(width, height);
    SetScreen(width, height);
    InitMapInfo();
    SetRegions(SMapWindowHooks::WorldMapRegions());
    if (g_bConnectToServer) {
        // The regions must be set before this block, since the visited marks are written into
        // their entries. SetVisited also has to come before UpdateVisited, which does nothing
        // while the scene's flag is clear.
        const uint32_t spawn = SMapWindowHooks::SpawnMapID();
        SetVisited(spawn);
        UpdateVisited(spawn);
        RefreshVisited();
    }
    m_dwShowMode = 0;
    for (uint32_t kind : {32u, 4u, 65536u, 8u}) SetShowMode(kind);
    // The copies are made only when none is held, so a repeated InitWindow does not lose an
    // animation that Destroy still has to release.
    if (!m_pStartMarkAnim) m_pStartMarkAnim = CopyMarkerAnim(u"WORLDMAP.CC");
    if (!m_pEndMarkAnim) m_pEndMarkAnim = CopyMarkerAnim(u"WORLDMAP.X");
    K_GUARD_END(u"KOrvanWorldMapDlg::InitWindow")
}

KTextureAnim* KOrvanWorldMapDlg::CopyMarkerAnim(const char16_t* name) {
    K_GUARD_BEGIN
    return KTextureAnim::CopyAnimation(KBasicString(name), 0);
    K_GUARD_END(u"KOrvanWorldMapDlg::CopyMarkerAnim")
}

void KOrvanWorldMapDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecPawnIcon.clear();
    // The loop runs over the addresses of the two members, so that each one is also set to null
    // and a second Destroy finds nothing to release.
    for (KTextureAnim** anim : {&m_pStartMarkAnim, &m_pEndMarkAnim}) {
        if (*anim && !(*anim)->IsDestroyed()) (*anim)->Destroy();
        *anim = nullptr;
    }
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanWorldMapDlg::Destroy")
}


void KOrvanWorldMapDlg::InitMapInfo() {
    K_GUARD_BEGIN
    m_fHoverPicX = m_fHoverPicY = 0.0f;
    // The two ids count differently: m_nShowL1MapID holds a region's m_nID, while m_nL1MapID is an
    // index into the region list. UpdateVisited shows the relation, index = m_nID - 1, so region 3
    // sits at index 2.
    m_nShowL1MapID = 0;
    m_nL1MapID = 0;
    // The world's picture: entry 1 of the window's effect pictures, else the
    // layout's own map picture ("NONE"), never the region shown last.
    KBasicString world;
    if (CEffectUIManager::Exists() && CEffectUIManager::Instance()->GetEffectUIData(kKind, 1, world) == 0)
        m_strMapPic = world;
    else
        m_strMapPic = u"NONE";
    m_strClosePic = u"WORLDMAP.W2M005";
    m_strHoverPic = u"NONE";
    K_GUARD_END(u"KOrvanWorldMapDlg::InitMapInfo")
}

int KOrvanWorldMapDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    KWindowManager* windows = WorldWindows();
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (windows) windows->NotifyGameUIEvent(0);
        // Each guide tip is requested only while its own flag, 42 or 43, is clear.
        if (!SMapWindowHooks::GameFunctionFlag(0, 42)) SMapWindowHooks::PopGuideTip(42, 65037, WorldUIText(14197));
        if (!SMapWindowHooks::GameFunctionFlag(0, 43)) SMapWindowHooks::PopGuideTip(43, 65038, WorldUIText(14198));
        // TickWindow does nothing while the dialog is hidden, so mark positions may be old by now.
        // They are refreshed here instead of waiting for the next one-second update.
        UpdateObject();
        UpdateTeamState();
        if (windows) windows->HideTip();
    } else {
        if (windows) {
            windows->TrunMode();
            windows->NotifyGameUIEvent(1);
        }
        // Hidden while travelling (before the close step): the run ends
        // now, so the warp's end still comes and the input unlocks.
        if (m_bPathRun) EndPathRun();
    }
    return rc;
    K_GUARD_END(u"KOrvanWorldMapDlg::OnShowWindow")
}

void KOrvanWorldMapDlg::OnCancel() {
    // The view is reset before hiding, so the map opens on the world the next time and not on the
    // region shown last.
    K_GUARD_BEGIN
    InitMapInfo();
    if (KWindowManager* windows = WorldWindows()) {
        windows->HideTip();
        windows->ShowDialog(1, kKind, 0);
    } else {
        // With no window manager to close the dialog by its kind, the window hides itself
        // directly.
        ShowWindow(1, 0);
    }
    K_GUARD_END(u"KOrvanWorldMapDlg::OnCancel")
}

// ---- hit tests ------------------------------------------------------------------------------

int KOrvanWorldMapDlg::IsInCloseButton(float x, float y) const {
    K_GUARD_BEGIN
    const float s = m_fMapScale, o = m_fMapOffsetX;
    // The button is the 113-unit square from (850, 24) to (963, 137), the same one
    // RenderObjectMark draws. At 1920x1080 it spans x from about 1316.5 to 1435.7 and y from about
    // 25.3 to 144.5. A change to one place must be made in the other too.
    return x >= 850.0f * s + o && x <= 963.0f * s + o && y >= 24.0f * s && y <= 137.0f * s ? 1 : 0;
    K_GUARD_END(u"KOrvanWorldMapDlg::IsInCloseButton")
}

int32_t KOrvanWorldMapDlg::CheckRange_L1Map(int32_t x, int32_t y) const {
    K_GUARD_BEGIN
    if (!IsWorldView()) return -1;
    const float s = m_fMapScale, o = m_fMapOffsetX;
    for (size_t i = 0; i < m_vecpL1MapData.size(); ++i) {
        const SWorldMapL1Data* region = m_vecpL1MapData[i];
        if (!region) continue;
        const int32_t* v = region->m_nValue;
        // Edges are cut to whole pixels and both ends count as inside. Where rectangles overlap or
        // touch, the region earlier in the list wins, because the loop returns at the first hit.
        if (int32_t(float(Left(v)) * s + o) <= x && x <= int32_t(float(Right(v)) * s + o) &&
            int32_t(float(Top(v)) * s) <= y && y <= int32_t(float(Bottom(v)) * s))
            return int32_t(i);
    }
    return -1;
    K_GUARD_END(u"KOrvanWorldMapDlg::CheckRange_L1Map")
}

// Collects every shelf map under the point, since map rectangles may overlap, and gives their
// indices within the region's m_vecEntry. The early returns leave the caller's vector as it was,
// so pass an empty one.
void KOrvanWorldMapDlg::CheckRange_L2MapMulti(std::vector<int32_t>& out, int32_t x, int32_t y,
                                             int32_t regionIndex) const {
    K_GUARD_BEGIN
    if (IsWorldView()) return;
    const SWorldMapL1Data* region = Region(regionIndex);
    if (!region) {
        WorldDebugText(u"Debug: KOrvanWorldMapDlg::CheckRange_L2MapMulti()nL1MapID");
        return;
    }
    out.clear();
    const float s = m_fMapScale, o = m_fMapOffsetX;
    for (int32_t i = 0; i < region->m_vecEntry.Count(); ++i) {
        const SWorldMapL2Data* entry = region->m_vecEntry[i];
        if (!MapOnShelf(entry)) continue;
        const int32_t* v = entry->m_nValue;
        if (int32_t(float(Left(v)) * s + o) <= x && x <= int32_t(float(Right(v)) * s + o) &&
            int32_t(float(Top(v)) * s) <= y && y <= int32_t(float(Bottom(v)) * s))
            out.push_back(i);
    }
    K_GUARD_END(u"KOrvanWorldMapDlg::CheckRange_L2MapMulti")
}

void KOrvanWorldMapDlg::RefreshMapHoverData(int32_t regionIndex) {
    // In the world view this picks the hover picture and its place; in a region view it only asks
    // for a redraw.
    K_GUARD_BEGIN
    if (IsWorldView()) {
        const SWorldMapL1Data* region = Region(regionIndex);
        if (!region) {
            WorldDebugText(u"Debug: KOrvanWorldMapDlg::RefreshMapHoverData()nHoverMapID");
            return;
        }
        m_strHoverPic = region->m_strText;
        // The horizontal offset is left out here on purpose: RenderObjectMark adds it when
        // drawing, and adding it twice would shift the picture.
        m_fHoverPicX = float(Left(region->m_nValue)) * m_fMapScale;
        m_fHoverPicY = float(Top(region->m_nValue)) * m_fMapScale;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanWorldMapDlg::RefreshMapHoverData")
}

// Changes only the id of the shown region. The caller still has to set the picture, place the
// marks again and update m_nL1MapID, as OnLButtonDown does.
void KOrvanWorldMapDlg::SwitchLevelMap(int32_t regionIndex) {
    K_GUARD_BEGIN
    const SWorldMapL1Data* region = Region(regionIndex);
    if (!region) {
        WorldDebugText(u"Debug: KOrvanWorldMapDlg::SwitchLevelMap()nL1MapID");
        return;
    }
    m_nShowL1MapID = region->m_nID;
    K_GUARD_END(u"KOrvanWorldMapDlg::SwitchLevelMap")
}

bool KOrvanWorldMapDlg::MarkShown(const SPAWNICON2& icon) const {
    // Kind 32, the player's own mark, does not depend on the show modes. In a region view a mark
    // also needs that region's id in nMapID, whatever its kind.
    K_GUARD_BEGIN
    if (icon.eIconType != 32 && !IsShown(icon.eIconType)) return false;
    return IsWorldView() || icon.nMapID == m_nShowL1MapID;
    K_GUARD_END(u"KOrvanWorldMapDlg::MarkShown")
}

// ---- input ----------------------------------------------------------------------------------

int KOrvanWorldMapDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    m_oTipData.Clear();
    m_pFootholdGuildIcon = nullptr;
    const int32_t x = cursor.x, y = cursor.y;
    bool tip = false;
    if (IsInCloseButton(float(x), float(y))) {
        m_strClosePic = u"WORLDMAP.W2M005L";
        m_oTipData.AddNewLineString(WorldUIText(16226), 0, 0, kTipWhite, 0, 0);
        tip = true;
    } else {
        bool marks = false;
        const int32_t region = CheckRange_L1Map(x, y);
        if (region >= 0) {
            // The index is remembered because CheckRange_L1Map finds nothing in a region view,
            // where the map test and the drawing still need to know the region.
            m_nL1MapID = region;
            marks = true;
        } else {
            std::vector<int32_t> hovered;
            CheckRange_L2MapMulti(hovered, x, y, m_nL1MapID);
            const SWorldMapL1Data* shown = Region(m_nL1MapID);
            if (!IsWorldView() && shown && !hovered.empty()) {
                for (int32_t index : hovered) {
                    // The entries behind these indices already passed MapOnShelf, so neither the
                    // entry nor its map data is null here.
                    const SWorldMapL2Data* entry = shown->m_vecEntry[index];
                    const SMapData* map = entry->m_pMapData;
                    // Such maps get no tip line, just as RenderObjectMark does not draw them.
                    if (SMapData::IsRestrictedInstanceType(map->m_eInstanceType)) continue;
                    m_oTipData.AddNewLineString(map->m_strMapName, 0, 0, kTipWhite, 0, 0);
                    tip = true;
                    // Cleared for each map, so the last one listed decides the badge. If the first
                    // of two overlapping maps is held by a guild and the second is not, both names
                    // and the owner stay in the tip but no badge is shown.
                    m_pFootholdGuildIcon = nullptr;
                    KBasicString owner;
                    bool owned = false;
                    uint64_t ownerGuild = 0;
                    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFOOTHOLDWAR) &&
                        SPlayerPvpHooks::FootholdOfMap(map->m_dwMapID, owned, owner, ownerGuild) && owned) {
                        m_oTipData.AddNewLineString(owner, 0, 0, kTipWhite, 0, 0);
                        // The holding guild's badge, over the tip.
                        m_pFootholdGuildIcon = SGuildHooks::BadgeTexture(ownerGuild);
                    }
                }
                marks = true;
            } else {
                // The pointer is over neither the button, a region nor a map, so both highlights
                // go back to their normal state.
                m_strClosePic = u"WORLDMAP.W2M005";
                m_strHoverPic = u"NONE";
            }
        }
        if (marks) {
            RefreshMapHoverData(m_nL1MapID);
            const bool debug = IsDebugOutputOn();
            int32_t index = -1;
            for (const auto& icon : m_vecPawnIcon) {
                // Counted before the visibility test, so the number in the debug line stays the
                // mark's position in m_vecPawnIcon even when earlier marks are skipped.
                ++index;
                if (!MarkShown(*icon)) continue;
                // The hit area is a square around the mark's centre, with half the width used for
                // both axes. A mark 16 pixels wide answers up to 8 pixels away in each direction.
                // Several marks can match, and each adds its name.
                const int32_t half = icon->Size.x / 2;
                if (std::abs(x - int32_t(icon->oPosition.x)) <= half && std::abs(y - int32_t(icon->oPosition.y)) <= half) {
                    m_oTipData.AddNewLineString(icon->strName, 0, 0, kTipWhite, 0, 0);
                    if (debug)
                        m_oTipData.AddNewLineString(
                            // Unlike the minimap's and the zone map's, the world map's line runs
                            // the index straight into "NpcID=" and has no quest states.
                            MapMarkDebugLine(index, *icon, false, false), 500, 0, kMapMarkDebugColour, 0, 0);
                    tip = true;
                }
            }
        }
    }
    if (KWindowManager* windows = WorldWindows()) {
        // The tip is anchored 5 pixels above the pointer.
        if (tip) windows->ShowTip(KPoint{x, y - 5}, &m_oTipData, 0, 0, 0, 0);
        else windows->HideTip();
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanWorldMapDlg::OnMouseMove")
}

int KOrvanWorldMapDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (IsInCloseButton(float(cursor.x), float(cursor.y))) {
        if (KAudioManager::Exists())
            KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MSYS"), KBasicString(u"111"), 1, nullptr,
                                                   nullptr, 0.0, 0);
        // OnCancel also puts the dialog back to the world view, so nothing else has to be reset
        // for this click.
        OnCancel();
    } else {
        const int32_t region = CheckRange_L1Map(cursor.x, cursor.y);
        if (region >= 0) {
            SwitchLevelMap(region);
            const SWorldMapL1Data* picked = Region(region);
            m_strMapPic = picked ? picked->m_strPicture : KBasicString(u"NONE");
            // A region without a picture of its own cannot be opened: this undoes the switch just
            // made and leaves the world on screen.
            if (m_strMapPic == u"NONE") InitMapInfo();
            // The marks still hold pixels for the previous view, so they are placed again right
            // after the switch.
            UpdateObject();
            UpdateTeamState();
            m_nL1MapID = region;
        }
    }
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanWorldMapDlg::OnLButtonDown")
}

int KOrvanWorldMapDlg::OnRButtonDown(const KPoint& origin, const KPoint& cursor) {
    // A right click anywhere returns to the world view, whichever view is open. The reset must
    // come before the two updates, which choose their rectangles by the current view.
    K_GUARD_BEGIN
    InitMapInfo();
    UpdateObject();
    UpdateTeamState();
    KDialogBase::OnRButtonDown(origin, cursor);
    if (KWindowManager* windows = WorldWindows()) windows->HideTip();
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanWorldMapDlg::OnRButtonDown")
}

// ---- marks ----------------------------------------------------------------------------------

int KOrvanWorldMapDlg::AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float, float, const KBasicString& name,
                                   int32_t kind, int32_t) {
    K_GUARD_BEGIN
    return AddPawnIcon(uint64_t(uidLow) | (uint64_t(uidHigh) << 32), name, kind);
    K_GUARD_END(u"KOrvanWorldMapDlg::AddPawnIcon")
}

int KOrvanWorldMapDlg::AddPawnIcon(uint64_t uid, const KBasicString& name, int32_t kind) {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    const bool player = SMapWindowHooks::MainPlayer(me) != 0;
    // The player is not added as a kind 2 mark, and a kind whose show mode is off is refused.
    // Callers get -1 in both cases and no mark is made.
    if ((kind == 2 && player && me.qwUID == uid) || !IsShown(kind)) return -1;
    if (!player || !me.pMapData) return -1;
    SWorldMapL1Data* area = nullptr;
    SWorldMapL2Data* entry = nullptr;
    // Dividing a map id by 10000 gives the number the world map data is looked up by, so 120300
    // becomes 12. A result of 0 means found.
    if (SMapWindowHooks::GetWorldMapDataByID(int32_t(me.pMapData->m_dwMapID / 10000), area, entry) != 0 || !area) {
        WorldDebugText(u"Debug: KOrvanMapDlg::AddPawnIcon()GetWorldMapDataByID");
        return -1;
    }
    auto icon = std::make_unique<SPAWNICON2>();
    icon->UID = uid;
    icon->eIconType = kind;
    MapMarkPawnSize(kind, uid, icon->Size.x, icon->Size.y);
    const int32_t* v = area->m_nValue;
    // The mark starts at the centre of the player's own region. For team members, UpdateTeamState
    // finds it by UID at a later refresh and moves it to the member's place. Positions are whole
    // pixels: for edges 100 and 201 at 1920x1080, the centre 150 gives 150 * 1.0547 + 420, cut to
    // 578.
    icon->oPosition = {float(int32_t(float(Left(v) + (Right(v) - Left(v)) / 2) * m_fMapScale + m_fMapOffsetX)),
                       float(int32_t(float(Top(v) + (Bottom(v) - Top(v)) / 2) * m_fMapScale))};
    icon->strName = kind == 8 ? name + u"[" + WorldUIText(16222) + u"]" : name;
    // The vector takes ownership of the mark, so the local pointer must not be used after this.
    return MapMarkRefreshSymbol(AppendPawnIcon(std::move(icon)));
    K_GUARD_END(u"KOrvanWorldMapDlg::AddPawnIcon")
}

void KOrvanWorldMapDlg::UpdateMapData() {
    K_GUARD_BEGIN
    KOrvanMapMarkDlg::UpdateMapData();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanWorldMapDlg::UpdateMapData")
}

void KOrvanWorldMapDlg::UpdateObject() {
    // Moves the player's own mark, the first one of kind 32. Without such a mark, or without a
    // current map, nothing changes.
    K_GUARD_BEGIN
    SPAWNICON2* mine = nullptr;
    for (const auto& icon : m_vecPawnIcon)
        if (icon->eIconType == 32) {
            mine = icon.get();
            break;
        }
    if (!mine) return;
    SMapWindowHooks::SMainPlayer me;
    if (!SMapWindowHooks::MainPlayer(me) || !me.pMapData) return;
    SWorldMapL1Data* area = nullptr;
    SWorldMapL2Data* entry = nullptr;
    if (SMapWindowHooks::GetWorldMapDataByID(int32_t(me.pMapData->m_dwMapID / 10000), area, entry) != 0 || !area ||
        !entry) {
        WorldDebugText(u"Debug: KOrvanMapDlg::UpdateObject()GetWorldMapDataByID");
        return;
    }
    // Set in both views, so that a region view of some other region leaves the player's mark out.
    mine->nMapID = area->m_nID;
    // The world view centres the mark on the whole region, a region view on the single map inside
    // it.
    const int32_t* v = IsWorldView() ? area->m_nValue : entry->m_nValue;
    mine->oPosition = {float(int32_t(float(Left(v) + (Right(v) - Left(v)) / 2) * m_fMapScale + m_fMapOffsetX)),
                       float(int32_t(float(Top(v) + (Bottom(v) - Top(v)) / 2) * m_fMapScale))};
    K_GUARD_END(u"KOrvanWorldMapDlg::UpdateObject")
}

int KOrvanWorldMapDlg::AdjustTeamMemberUIPos(SPAWNICON2::SPointF& out, int32_t place, int32_t left, int32_t top,
                                             int32_t right, int32_t bottom) const {
    K_GUARD_BEGIN
    const float X = float(left + (right - left) / 2) * m_fMapScale + m_fMapOffsetX;
    const float Y = float(top + (bottom - top) / 2) * m_fMapScale;
    // Places 0 to 3 lie left of, above, right of and below the rectangle's centre, so team members
    // on one map do not cover each other. The distances are screen pixels and do not grow with the
    // map's scale.
    static constexpr float kDX[4] = {-12.0f, 1.0f, 15.0f, 1.0f};
    static constexpr float kDY[4] = {3.0f, -15.0f, 3.0f, 15.0f};
    if (place < 0 || place > 3) {
        WorldDebugText(u"Debug: KOrvanWorldMapDlg::AdjustTeamMemberUIPos()nMemberIndex");
        return -1;
    }
    out = {float(int32_t(X + kDX[place])), float(int32_t(Y + kDY[place]))};
    return 0;
    K_GUARD_END(u"KOrvanWorldMapDlg::AdjustTeamMemberUIPos")
}

void KOrvanWorldMapDlg::PlaceMember(SPAWNICON2* icon, uint64_t uid, int32_t kind, const SWorldMapL1Data* area,
                                    const int32_t* rect, const KBasicString& name) {
    K_GUARD_BEGIN
    CTeamManager* team = CTeamManager::Instance();
    SPAWNICON2::SPointF point;
    // A member without a place from 0 to 3 leaves the mark untouched, because this test comes
    // before the first write to it.
    if (AdjustTeamMemberUIPos(point, team->FindMemberIdIndex(uid), Left(rect), Top(rect), Right(rect), Bottom(rect)) != 0)
        return;
    icon->eIconType = kind;
    MapMarkPawnSize(kind, uid, icon->Size.x, icon->Size.y);
    icon->nMapID = area->m_nID;
    icon->oPosition = point;
    icon->strName = name;
    // The symbol is refreshed last, when kind, size and name already have their new values.
    MapMarkRefreshSymbol(*icon);
    K_GUARD_END(u"KOrvanWorldMapDlg::PlaceMember")
}

void KOrvanWorldMapDlg::UpdateTeamState() {
    K_GUARD_BEGIN
    for (const auto& icon : m_vecPawnIcon) {
        const int32_t k = icon->eIconType;
        // Player marks first fall back to kind 2, even when there is no team. Those still in the
        // team get their team kind again below, so someone who has left does not keep a team
        // symbol.
        if ((k == 2 || k == 4 || k == 8 || k == 64 || k == 65536) && icon->UID != 0) icon->eIconType = 2;
    }
    CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
    const int32_t count = team ? team->GetMemberRecordCount() : 0;
    if (count == 0) return;
    SMapWindowHooks::SMainPlayer me;
    const bool player = SMapWindowHooks::MainPlayer(me) != 0;
    // The main player's own records come from its member entry; without
    // one (not in the list), from its current map.
    int32_t myMap = player && me.pMapData ? int32_t(me.pMapData->m_dwMapID) : -1;
    // A member entry for the player overrides the map found above; m_aMemberInfo and
    // m_aMemberState are read with the same index for the same member.
    for (int32_t i = 0; i < count; ++i)
        if (player && team->m_aMemberInfo[i].qwUID == me.qwUID) myMap = team->m_aMemberState[i].nMapID;
    SWorldMapL1Data* myArea = nullptr;
    SWorldMapL2Data* myEntry = nullptr;
    if (myMap < 0 || SMapWindowHooks::GetWorldMapDataByID(myMap / 10000, myArea, myEntry) != 0 || !myArea) {
        WorldDebugText(u"Debug: KOrvanMapDlg::UpdateTeamState()other GetWorldMapDataByID");
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const CTeamManager::SMemberInfo& info = team->m_aMemberInfo[i];
        const CTeamManager::SMemberState& state = team->m_aMemberState[i];
        const uint64_t uid = info.qwUID;
        if (player && uid == me.qwUID) continue;
        // A member on another branch is not on the player's copy of the maps, so the mark is
        // removed. DelPawnIcon may be called here because the loop runs over the team's records,
        // not over the marks.
        if (player && info.byBranch != uint8_t(me.nBranch)) {
            DelPawnIcon(uid);
            continue;
        }
        // Only states 128 and 129 keep a mark: 128 is shown as alive, 129 as kind 8.
        if (state.byState != 128 && state.byState != 129) {
            DelPawnIcon(uid);
            continue;
        }
        SWorldMapL1Data* area = nullptr;
        SWorldMapL2Data* entry = nullptr;
        if (SMapWindowHooks::GetWorldMapDataByID(state.nMapID / 10000, area, entry) != 0 || !area || !entry) {
            WorldDebugText(u"Debug: KOrvanMapDlg::UpdateTeamState()2 GetWorldMapDataByID");
            return;
        }
        const bool alive = state.byState == 128;
        // Being dead takes precedence over rank in the list: a living member at index 0 gets
        // 65536, other living ones get 4.
        const int32_t kind = !alive ? 8 : team->FindMemberInfoIndex(uid) == 0 ? 65536 : 4;
        SPAWNICON2* icon = FindPawnIcon(uid);
        if (IsWorldView()) {
            if (icon) PlaceMember(icon, uid, kind, area, area->m_nValue, info.strName);
            else AddPawnIcon(uid, info.strName, alive ? 4 : 8);
        } else {
            if (icon) PlaceMember(icon, uid, kind, area, entry->m_nValue, info.strName);
            else if (area->m_nID == myArea->m_nID || entry->m_nID / 100 == m_nShowL1MapID)
                AddPawnIcon(uid, info.strName, alive ? 4 : 8);
        }
    }
    K_GUARD_END(u"KOrvanWorldMapDlg::UpdateTeamState")
}

// ---- visited maps ---------------------------------------------------------------------------

void KOrvanWorldMapDlg::SetVisited(uint32_t mapId) {
    K_GUARD_BEGIN
    // Map ids below 10000 name no scene; the player's flag set refuses bits
    // past its group.
    if (mapId < 10000) return;
    // Scenes count from 1 and bits from 0, so map 120300, scene 12, sets bit 11 of group 1.
    // Without the test above, a smaller id would ask for bit -1.
    SMapWindowHooks::SetGameFunctionFlag(1, int32_t(mapId / 10000 - 1));
    K_GUARD_END(u"KOrvanWorldMapDlg::SetVisited")
}

void KOrvanWorldMapDlg::UpdateVisited(uint32_t mapId) {
    K_GUARD_BEGIN
    SWorldMapL1Data* area = nullptr;
    SWorldMapL2Data* entry = nullptr;
    if (SMapWindowHooks::GetWorldMapDataByID(int32_t(mapId / 10000), area, entry) != 0 || !area || !entry) {
        WorldDebugText(u"Debug: KOrvanWorldMapDlg::UpdateVisited()GetWorldMapDataByID ERROR");
        return;
    }
    const SWorldMapL1Data* region = Region(area->m_nID - 1);
    if (!region) {
        WorldDebugText(u"Debug: KOrvanWorldMapDlg::UpdateVisited()nL1MapID ERROR");
        return;
    }
    const int32_t scene = entry->m_nSceneID;
    if (scene < 1 || scene > 255) return;
    // The stored flag decides, not the map id passed in, so calling this for a scene that was
    // never visited marks nothing.
    if (!SMapWindowHooks::GameFunctionFlag(1, scene - 1)) return;
    // Several maps can share one scene, and all those in this region are marked together. The mark
    // is written into the shared region data, where drawing reads it.
    for (SWorldMapL2Data* map : region->m_vecEntry)
        if (map && map->m_nSceneID == scene) map->m_bVisited = 1;
    K_GUARD_END(u"KOrvanWorldMapDlg::UpdateVisited")
}

void KOrvanWorldMapDlg::RefreshVisited() {
    K_GUARD_BEGIN
    for (int32_t scene = 1; scene <= 256; ++scene) {
        if (!SMapWindowHooks::GameFunctionFlag(1, scene - 1)) continue;
        SWorldMapL1Data* area = nullptr;
        SWorldMapL2Data* entry = nullptr;
        if (SMapWindowHooks::GetWorldMapDataByID(scene, area, entry) != 0 || !area) continue;
        const SWorldMapL1Data* region = Region(area->m_nID - 1);
        if (!region) {
            WorldDebugText(u"Debug: KOrvanWorldMapDlg::RefreshVisited()nL1MapID");
            return;
        }
        for (SWorldMapL2Data* map : region->m_vecEntry)
            if (map && map->m_nSceneID == scene) map->m_bVisited = 1;
    }
    K_GUARD_END(u"KOrvanWorldMapDlg::RefreshVisited")
}

// ---- tick and drawing -----------------------------------------------------------------------

void KOrvanWorldMapDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // A negative or non-finite time counts as zero. One NaN added to m_fMarkUpdateTime would stay
    // there, and the comparison below would never be true again.
    const double dt = std::isfinite(elapsed) && elapsed > 0.0 ? elapsed : 0.0;
    m_fMarkUpdateTime += float(dt);
    if (m_fMarkUpdateTime >= 1.0f) {
        // The remainder is kept, so updates do not drift: 0.9 plus 0.3 gives 1.2, one update, and
        // 0.2 carried over. After a long frame the missed updates follow one per tick.
        m_fMarkUpdateTime -= 1.0f;
        UpdateObject();
        UpdateTeamState();
    }
    if (m_bPathRun) TickPathRun(dt);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanWorldMapDlg::TickWindow")
}

void KOrvanWorldMapDlg::RenderMapFrame(const KPoint& origin) {
    K_GUARD_BEGIN
    // The layout's frame picture, stretched over the screen, into the
    // cache: drawn in the cache pass so that its coverage (alpha) is kept
    // for the cache's composite over the scene.
    if (!m_pFramePic) return;
    // The size is written straight into the picture each time, so it follows the current screen
    // without a separate resize step.
    KWindowBase::GetScreenSize(m_pFramePic->m_nWidth, m_pFramePic->m_nHeight);
    m_pFramePic->SetRelativePos(0, 0);
    m_pFramePic->RenderWindow(origin, 1);
    K_GUARD_END(u"KOrvanWorldMapDlg::RenderMapFrame")
}

void KOrvanWorldMapDlg::RenderMapInner(const KPoint& origin) {
    K_GUARD_BEGIN
    if (m_strMapPic.IsEmpty() || m_strMapPic == u"NONE") {
        // The world view: the layout's map picture.
        if (m_pMapPic && IsWorldView()) {
            // The 1024-unit square at the map's scale: the screen's height.
            const int32_t side = int32_t(1024.0f * m_fMapScale);
            m_pMapPic->m_nWidth = side;
            m_pMapPic->m_nHeight = side;
            m_pMapPic->SetRelativePos(int32_t(m_fMapOffsetX), 0);
            m_pMapPic->RenderWindow(origin, 0);
        }
        // A region view that has no picture draws no map at all, since the layout's picture
        // belongs to the world view.
        return;
    }
    const KColor white(255, 255, 255, 255);
    g_KRenderInterface->DrawTile(m_strMapPic, 0.0f, 0.0f, float(origin.x) + m_fMapOffsetX, float(origin.y), 1024.0f,
                                 1024.0f, m_fMapScale, m_fMapScale, 0, &white, 0, 0, 1);
    K_GUARD_END(u"KOrvanWorldMapDlg::RenderMapInner")
}

void KOrvanWorldMapDlg::RenderObjectMark(const KPoint& origin) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    const float s = m_fMapScale, o = m_fMapOffsetX;
    const KColor white(255, 255, 255, 255);
    // Drawn before the region lookup, so the close button appears even when no region can be
    // found.
    renderer->DrawTile(m_strClosePic, 0.0f, 0.0f, 850.0f * s + o, 24.0f * s, 113.0f, 113.0f, s, s, 0, &white, 0, 0, 1);
    const SWorldMapL1Data* current = Region(m_nL1MapID);
    if (!current) {
        WorldDebugText(u"Debug: KOrvanWorldMapDlg::RenderObjectMark()m_nL1MapID");
        return;
    }
    if (IsWorldView()) {
        if (m_strHoverPic != u"NONE") {
            const int32_t* v = current->m_nValue;
            renderer->DrawTile(m_strHoverPic, 0.0f, 0.0f, m_fHoverPicX + float(origin.x) + o, float(origin.y) + m_fHoverPicY,
                               float(Right(v) - Left(v)), float(Bottom(v) - Top(v)), s, s, 0, &white, 0, 0, 1);
        }
        // The colour's first value is alpha, so this yellow is fully opaque with blue lowered to
        // 145.
        const KColor yellow(255, 255, 255, 145), black(255, 0, 0, 0);
        for (const SWorldMapL1Data* region : m_vecpL1MapData) {
            if (!region) continue;
            const KBasicString name = WorldUIText(uint32_t(region->m_nValue[6]));
            const float width = renderer->CalcTextWidth(name.c_str(), 22, 0);
            renderer->SetTextColorOutline(&black);
            // Slots 4 to 6 of a region's values are the name's centre x, its top y and its text
            // id. Half the text width is taken off to centre it; a width of 80 at scale 1 starts
            // 40 pixels left of the centre.
            renderer->DrawText(int32_t(o + float(region->m_nValue[4]) * s - width * 0.5f * s),
                               int32_t(float(region->m_nValue[5]) * s), name.c_str(), &yellow, 2, 0, 22);
            renderer->SetTextColorOutline(&black);
        }
    } else {
        for (const SWorldMapL2Data* entry : current->m_vecEntry) {
            if (!MapOnShelf(entry) || SMapData::IsRestrictedInstanceType(entry->m_pMapData->m_eInstanceType)) continue;
            // Visited maps use the picture whose name has an added L, so each map that can be
            // visited needs both pictures.
            const KBasicString picture = entry->m_bVisited ? entry->m_strText + u"L" : entry->m_strText;
            const int32_t* v = entry->m_nValue;
            renderer->DrawTile(picture, 0.0f, 0.0f, float(Left(v)) * s + o, float(Top(v)) * s, float(Right(v) - Left(v)),
                               float(Bottom(v) - Top(v)), s, s, 0, &white, 0, 0, 1);
        }
    }
    const KColor marks(GetAlphaLevel(0), 255, 255, 255);
    const SPAWNICON2* mine = nullptr;
    for (const auto& icon : m_vecPawnIcon) {
        if (icon->eIconType == 32) {
            // The player's mark is held back and drawn after the loop, so that it lies on top of
            // the others. Further marks of kind 32 are not drawn.
            if (!mine) mine = icon.get();
            continue;
        }
        if (!MarkShown(*icon)) continue;
        renderer->DrawTile(icon->strBackPicName, 0.0f, 0.0f, icon->oPosition.x - float(icon->Size.x / 2) + float(origin.x),
                           icon->oPosition.y - float(icon->Size.y / 2) + float(origin.y), float(icon->Size.x),
                           float(icon->Size.y), 1.0f, 1.0f, 0, &marks, 0, 0, 1);
    }
    if (mine && (IsWorldView() || mine->nMapID == m_nShowL1MapID))
        renderer->DrawTile(mine->strBackPicName, 0.0f, 0.0f, mine->oPosition.x - float(mine->Size.x / 2) + float(origin.x),
                           mine->oPosition.y - float(mine->Size.y / 2) + float(origin.y), float(mine->Size.x),
                           float(mine->Size.y), 1.0f, 1.0f, 0, &marks, 0, 0, 1);
    K_GUARD_END(u"KOrvanWorldMapDlg::RenderObjectMark")
}

void KOrvanWorldMapDlg::RenderFootholdGuildIcon() {
    K_GUARD_BEGIN
    if (!m_pFootholdGuildIcon || !KWindowManager::Exists()) return;
    // The badge follows the tip window's present place, so it shows only while a tip is visible.
    const KDialogBase* tip = KWindowManager::Instance()->m_pTip;
    if (!tip || tip->IsHidden()) return;
    const KColor white{255, 255, 255, 255};
    // Half of the 24-pixel badge is taken off to centre it on the tip, and its bottom edge touches
    // the tip's top. A tip at x 100 and 200 wide puts it at x 188.
    g_KRenderInterface->DrawTile(m_pFootholdGuildIcon, 0.0f, 0.0f, float(tip->m_nX + tip->m_nWidth / 2 - 12),
                                 float(tip->m_nY - 24), 24.0f, 24.0f, 1.0f, 1.0f, 0, &white, 0, 0, 1);
    K_GUARD_END(u"KOrvanWorldMapDlg::RenderFootholdGuildIcon")
}

void KOrvanWorldMapDlg::RenderCache(const KPoint& at) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    // The frame goes into the dialog's cache once; the map, the marks, the
    // travel and the badge are drawn over it every frame.
    if (!m_bCacheValid) {
        StartCache();
        RenderMapFrame(at);
        EndCache();
    }
    // If the cache could not be built, nothing is drawn in this frame, and the next frame tries
    // again while it is still invalid.
    if (!m_bCacheValid || !m_pCacheTexture) return;
    int32_t width = 0, height = 0;
    KWindowBase::GetScreenSize(width, height);
    const KColor white(255, 255, 255, 255);
    renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y), float(width),
                       float(height), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    RenderMapInner(at);
    RenderObjectMark(at);
    if (m_bPathRun) RenderPathRun();
    RenderFootholdGuildIcon();
    K_GUARD_END(u"KOrvanWorldMapDlg::RenderCache")
}

KBasicString KOrvanWorldMapDlg::MarkDebugText(size_t index) const {
    K_GUARD_BEGIN
    const SPAWNICON2& icon = *m_vecPawnIcon[index];
    const std::string text = "[" + std::to_string(index) + "/" + std::to_string(m_vecPawnIcon.size()) +
                             "] UID=" + std::to_string(icon.UID) + ", nMapID=" + std::to_string(icon.nMapID) +
                             ", Pos=(" + std::to_string(int32_t(icon.oPosition.x)) + ", " +
                             std::to_string(int32_t(icon.oPosition.y)) + ") Pic=[";
    // The text built above holds only ASCII, so widening it byte by byte is correct. The picture
    // name is already a wide string and is added afterwards. The index must name an existing mark,
    // which RenderMarkDebugLines checks.
    return KBasicString(std::u16string(text.begin(), text.end()).c_str()) + icon.strBackPicName + u"]";
    K_GUARD_END(u"KOrvanWorldMapDlg::MarkDebugText")
}

void KOrvanWorldMapDlg::RenderMarkDebugLines() {
    K_GUARD_BEGIN
    const KColor grey(GetAlphaLevel(0), 130, 130, 140);
    for (size_t i = 0; i < m_vecPawnIcon.size(); ++i) {
        if (!m_vecPawnIcon[i]) continue;
        const KBasicString line = MarkDebugText(i);
        // Each line keeps the row of its index, 14 pixels apart, so mark 3 is at y 42 and a
        // skipped mark leaves a gap.
        g_KRenderInterface->DrawText(0, int32_t(14 * i), line.c_str(), &grey, 0, 0, 14);
    }
    K_GUARD_END(u"KOrvanWorldMapDlg::RenderMarkDebugLines")
}

void KOrvanWorldMapDlg::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    // A new size makes the cache's texture (sized to the dialog) and the
    // frame in it stale: both are made again at the next drawing.
    if (screenWidth != m_nWidth || screenHeight != m_nHeight) ReleaseCache();
    // Stored only after the comparison above, which needs the old size to notice a change.
    m_nWidth = screenWidth;
    m_nHeight = screenHeight;
    int32_t width = 0, height = 0;
    KWindowBase::GetScreenSize(width, height);
    // Scale and offset change at once, while marks keep their pixel positions until they are next
    // placed, normally by the update in TickWindow.
    SetScreen(width, height);
    K_GUARD_END(u"KOrvanWorldMapDlg::OnAdjustLayout")
}

void KOrvanWorldMapDlg::RenderWindow(const KPoint& origin, int32_t /*mode*/) {
    K_GUARD_BEGIN
    if (m_bHidden || !g_KRenderInterface) return;
    // For the first second of the travel's fade-in step the map is not drawn at all.
    if (m_bPathRun && m_byPathRunStep == ePathRunStep_FadeIn && m_dStepTime < 1.0) return;
    (void)origin;
    // The given origin is replaced by the screen's corner, which matches the hit tests: they
    // compare the pointer with screen positions and ignore the origin too.
    RenderCache(KPoint{0, 0});
    if (IsDebugOutputOn()) RenderMarkDebugLines();
    K_GUARD_END(u"KOrvanWorldMapDlg::RenderWindow")
}
