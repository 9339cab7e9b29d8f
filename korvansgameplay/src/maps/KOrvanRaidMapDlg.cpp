// KOrvanRaidMapDlg: the raid map (docs/maps.md, "The raid map"): its map,
// folding, input, marks and drawing.
#include "maps/KOrvanRaidMapDlg.h"

#include <algorithm>
#include <cmath>

#include "base/MapWindowHooks.h"
#include "base/OrvansDialogKinds_Maps.h"
#include "base/StringInfoManager.h"
#include "core/FrameTimer.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanRaidMapDlg, KDialogBase, 0)

const uint16_t KOrvanRaidMapDlg::kKind = eDialog_RaidMapDlg;

namespace {

constexpr int kRaidLogCategory = 13;
constexpr int32_t kRaidShowFocus = 18, kRaidHide = 1;

KBasicString RaidUIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &text);
    return text;
}

// The text is passed as an argument to a fixed format, so a percent sign in it is printed as it
// is. The log gets the line in any case, the screen just while debug output is on.
void RaidLog(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kRaidLogCategory, u"%s\n", text);
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

void KOrvanRaidMapDlg::class_PropertiesSetup() {}

// ---- set-up ---------------------------------------------------------------------------------

void KOrvanRaidMapDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // A skin with fewer children than expected gives null here, so the buttons and the frame are
    // tested for null wherever they are used.
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pReduceBtn = child(0);
    m_pExpandBtn = child(1);
    m_pMapFrame = child(2);
    if (m_pReduceBtn) m_pReduceBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnReduction(); };
    if (m_pExpandBtn) m_pExpandBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnExpand(); };
    m_dwShowMode = 0;
    // The mask ends up as 65597, the sum of these kinds. Kind 2 is not among them, so a mark that
    // UpdateTeamState turns into 2 drops out of the picture without being deleted.
    for (uint32_t kind : {4u, 65536u, 8u, 16u, 32u, 1u}) SetShowMode(kind);
    // Ticks drive UpdateTeamState and the circle and flash animations. Destroy takes the
    // registration back, so that the window manager does not go on ticking a destroyed dialog.
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanRaidMapDlg::InitWindow")
}

void KOrvanRaidMapDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecPawnIcon.clear();
    m_vecCircleIcon.clear();
    m_vecFlashIcon.clear();
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanRaidMapDlg::Destroy")
}

// ---- coordinates ----------------------------------------------------------------------------

int32_t KOrvanRaidMapDlg::FrameY() const { return m_pMapFrame ? m_pMapFrame->m_nY : kTitleHeight; }

// The axes swap: the map's x runs along world Y, and its y runs against world X from the top edge.
// One map unit is 8 world units. In a 16384 x 16384 level, m_fMapMaxX is 8192 and m_fMapMinY is
// -8192, so world (0, 4096) gives map (1536, 1024).
void KOrvanRaidMapDlg::TransWorldPosToMapPos(int32_t wx, int32_t wy, KPoint& out) const {
    K_GUARD_BEGIN
    out.x = int32_t((float(wy) - m_fMapMinY) * 0.125f);
    out.y = int32_t((m_fMapMaxX - float(wx)) * 0.125f);
    K_GUARD_END(u"KOrvanRaidMapDlg::TransWorldPosToMapPos")
}

// The inverse of TransWorldPosToMapPos: map (1536, 1024) goes back to world (0, 4096) in a 16384 x
// 16384 level. The fraction dropped on the way in is lost, so a round trip can be off by just
// under 8 world units on each axis.
void KOrvanRaidMapDlg::TransMapPosToWorldPos(int32_t mx, int32_t my, KPoint& out) const {
    K_GUARD_BEGIN
    out.x = int32_t(m_fMapMaxX - 8.0f * float(my));
    out.y = int32_t(8.0f * float(mx) + m_fMapMinY);
    K_GUARD_END(u"KOrvanRaidMapDlg::TransMapPosToWorldPos")
}

// Gives the top left corner of a width x height picture centred on the map point, relative to the
// dialog, below the title strip. At scale 0.125 and FrameY() 28, map (1536, 1024) with a 16 x 16
// picture gives (192 - 8, 128 - 8 + 28) = (184, 148).
void KOrvanRaidMapDlg::TransMapPosToWindowPos(int32_t mx, int32_t my, KPoint& out, int32_t width,
                                              int32_t height) const {
    K_GUARD_BEGIN
    const float s = m_fPixelScale;
    out.x = int32_t(float(mx) * s - float(width >> 1));
    out.y = int32_t(float(my) * s - float(height >> 1) + float(FrameY()));
    K_GUARD_END(u"KOrvanRaidMapDlg::TransMapPosToWindowPos")
}

void KOrvanRaidMapDlg::TransWindowPosToMapPos(int32_t x, int32_t y, KPoint& out) const {
    K_GUARD_BEGIN
    const float s = m_fPixelScale;
    // Written as a negated comparison so that a NaN scale is caught along with zero and negative
    // ones, before the divisions below.
    if (!(s > 0.0f)) {
        out = {0, 0};
        return;
    }
    out.x = int32_t(float(x) / s);
    out.y = int32_t(float(y - FrameY()) / s);
    K_GUARD_END(u"KOrvanRaidMapDlg::TransWindowPosToMapPos")
}

// ---- the map --------------------------------------------------------------------------------

void KOrvanRaidMapDlg::UpdateMapData() {
    K_GUARD_BEGIN
    int32_t width = 0, height = 0;
    const SMapData* map = CurrentMap(width, height);
    UpdateMapData(map, width, height);
    K_GUARD_END(u"KOrvanRaidMapDlg::UpdateMapData")
}

// Call this before adding marks: it sets the bounds and the scale that the conversions use, and it
// empties the lists of marks. A null map is allowed and leaves the picture name empty.
void KOrvanRaidMapDlg::UpdateMapData(const SMapData* map, int32_t levelWidth, int32_t levelHeight) {
    K_GUARD_BEGIN
    ++m_nMapReloads;
    // The map table names one zone picture per map; the raid map shows it
    // at its own scale.
    m_strMapPicName = map ? map->m_strLargeMapPic : KBasicString();
    if (levelWidth > 0 && levelHeight > 0) {
        m_fMapMaxX = float(levelWidth / 2);
        m_fMapMinY = -float(levelHeight / 2);
        m_fMapMinX = -float(levelWidth / 2);
        m_fMapMaxY = float(levelHeight / 2);
        m_nMapWidth = levelWidth;
        m_nMapHeight = levelHeight;
        // The picture is levelHeight / 8 map units high, so this scale makes it 256 pixels high
        // whatever the level's size: for 16384, 2048 units at 0.125. The width follows the same
        // scale, so a level 8192 wide is drawn 128 pixels wide.
        m_fPixelScale = 2048.0f / float(levelHeight);
    } else {
        // A level without a size would divide by zero: the scale stays and
        // the map is left empty.
        m_strMapPicName = KBasicString();
        KBasicString line;
        line.sprintf(u"KOrvanRaidMapDlg::UpdateMapData: the level's size %d x %d cannot be shown; the map stays empty",
                     levelWidth, levelHeight);
        RaidLog(line.c_str());
    }
    // The stored positions were worked out from the former bounds and would be wrong on the new
    // map, so the marks go and have to be added again.
    m_vecPawnIcon.clear();
    m_vecCircleIcon.clear();
    m_vecFlashIcon.clear();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRaidMapDlg::UpdateMapData")
}

// ---- folding --------------------------------------------------------------------------------

void KOrvanRaidMapDlg::SetExpand(int32_t on) {
    K_GUARD_BEGIN
    on = on ? 1 : 0;
    // The flag was brought to 0 or 1 first, so 5 counts as already expanded when m_bExpanded is 1.
    // A repeated call leaves the buttons and the focus alone.
    if (m_bExpanded == on) return;
    m_bExpanded = on;
    if (m_pReduceBtn) m_pReduceBtn->ShowWindow(on ? kRaidShowFocus : kRaidHide, 0);
    if (m_pExpandBtn) m_pExpandBtn->ShowWindow(on ? kRaidHide : kRaidShowFocus, 0);
    // The button that was just clicked is now hidden, so its counterpart is told that the cursor
    // is on it.
    if (KWindowBase* shown = on ? m_pReduceBtn : m_pExpandBtn) shown->OnIntoWindow();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRaidMapDlg::SetExpand")
}

// ---- input ----------------------------------------------------------------------------------

int KOrvanRaidMapDlg::MouseCursorInWindow(int32_t px, int32_t py) {
    K_GUARD_BEGIN
    const int inside = KDialogBase::MouseCursorInWindow(px, py);
    if (!inside) {
        m_bCursorOffTitle = 1;
        return 0;
    }
    const KPoint at = GetWindowPos();
    // RenderWindow reads this flag to choose the map's alpha. It is 0 while the cursor is on the
    // title strip, and 1 both over the map and outside the dialog.
    m_bCursorOffTitle = py >= at.y + FrameY() ? 1 : 0;
    return inside;
    K_GUARD_END(u"KOrvanRaidMapDlg::MouseCursorInWindow")
}

int KOrvanRaidMapDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const KPoint at = GetWindowPos();
    // Returning before the base class keeps a press on the map area from being handled by the
    // dialog; the title strip and its buttons still get theirs.
    if (cursor.y >= at.y + FrameY()) return 0;  // the map takes no click
    return KDialogBase::OnLButtonDown(origin, cursor) ? 1 : 0;
    K_GUARD_END(u"KOrvanRaidMapDlg::OnLButtonDown")
}

int KOrvanRaidMapDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonUp(origin, cursor);
    return 0;
    K_GUARD_END(u"KOrvanRaidMapDlg::OnLButtonUp")
}

// Returns -1 when Ctrl is not held, 1 when the sign was sent, and 0 when it was held back or the
// sending failed. The point is relative to the dialog and goes through map units to world
// coordinates.
int KOrvanRaidMapDlg::TeamSignAt(const KPoint& local, double now, int32_t ctrlHeld) {
    K_GUARD_BEGIN
    if (!ctrlHeld) return -1;
    KPoint m, w;
    TransWindowPosToMapPos(local.x, local.y, m);
    TransMapPosToWorldPos(m.x, m.y, w);
    const double d = now - m_dLastTeamSignTime;
    // The clock can run backwards, for instance when OnRButtonDown passes 0.0 for want of a frame
    // timer. Taking the smaller time over avoids a long lock: with a last sign at 500 and now at
    // 3, signs would otherwise wait until the clock had passed 500 again.
    if (d < 0.0) {
        m_dLastTeamSignTime = now;
        return 0;
    }
    if (d <= kTeamSignInterval) return 0;
    // The time is noted before the result is known, so a failed sending also has to wait out
    // kTeamSignInterval.
    m_dLastTeamSignTime = now;
    return SZoneMapHooks::TeamMapNotify(float(w.x), float(w.y)) == 0 ? 1 : 0;
    K_GUARD_END(u"KOrvanRaidMapDlg::TeamSignAt")
}

int KOrvanRaidMapDlg::OnRButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t ctrl = CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x20) ? 1 : 0;
    const KPoint at = GetWindowPos();
    const double now = CFrameTimer::Exists() ? CFrameTimer::Instance()->m_dTotalTime : 0.0;
    // Just -1, a click without Ctrl, is turned away here. A Ctrl click goes on to the base class
    // even when the interval held the sign back.
    if (TeamSignAt(KPoint{cursor.x - at.x, cursor.y - at.y}, now, ctrl) < 0) return 0;
    return KDialogBase::OnRButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanRaidMapDlg::OnRButtonDown")
}

int KOrvanRaidMapDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const KPoint at = GetWindowPos();
    const KPoint local{cursor.x - at.x, cursor.y - at.y};
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (local.y >= FrameY()) {
        m_oTipData.Clear();
        KPoint m;
        TransWindowPosToMapPos(local.x, local.y, m);
        const KColor white(255, 255, 255, 255);
        const bool debug = IsDebugOutputOn();
        bool hit = false;
        int32_t index = -1;
        for (const auto& icon : m_vecPawnIcon) {
            // Counted before the tests that skip a mark, so that the index in the debug line is
            // the mark's real place in m_vecPawnIcon.
            ++index;
            // The reach is 5 map units on each axis, not pixels: at scale 0.5 it is 2.5 pixels.
            // There is no stop at the first hit, so overlapping marks each add a line to the tip.
            if (std::abs(int32_t(icon->oPosition.x) - m.x) > 5 || std::abs(int32_t(icon->oPosition.y) - m.y) > 5) continue;
            if (!IsShown(icon->eIconType)) continue;
            m_oTipData.AddNewLineString(icon->strName, 290, 0, white, 1, 0);
            // The raid map's debug line ends with the region: no quest states.
            if (debug) m_oTipData.AddNewLineString(MapMarkDebugLine(index, *icon, false), 500, 0, kMapMarkDebugColour, 1, 0);
            hit = true;
        }
        if (windows) {
            if (hit) windows->ShowTip(cursor, &m_oTipData, 0, 0, 0, 0);
            else windows->HideTip();
        }
    } else if (windows) {
        auto over = [&](KWindowBase* w) {
            return w && !w->IsHidden() && local.x >= w->m_nX && local.x < w->m_nX + w->m_nWidth && local.y >= w->m_nY &&
                   local.y < w->m_nY + w->m_nHeight;
        };
        // On the strip a tip left over from the map must go, but one belonging to a visible button
        // has to stay; QueryTipData fills that one in.
        if (!over(m_pReduceBtn) && !over(m_pExpandBtn)) windows->HideTip();
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanRaidMapDlg::OnMouseMove")
}

// Returns 0 with a tip and 1 without one. The pointer handed out refers to m_oTipData, which
// OnMouseMove also clears and refills, so its text lasts until the next such call.
int KOrvanRaidMapDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                   int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    m_oTipData.Clear();
    if (!hovered || (hovered != m_pReduceBtn && hovered != m_pExpandBtn)) return 1;
    const KColor white(255, 255, 255, 255);
    m_oTipData.AddNewLineString(RaidUIText(FoldTipStringId()), 290, 0, white, 1, 0);
    if (data) *data = &m_oTipData;
    if (startMode) *startMode = 2;
    if (direction) *direction = 0;
    return 0;
    K_GUARD_END(u"KOrvanRaidMapDlg::QueryTipData")
}

// ---- marks ----------------------------------------------------------------------------------

int KOrvanRaidMapDlg::AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name,
                                  int32_t kind, int32_t npcId) {
    K_GUARD_BEGIN
    const uint64_t uid = uint64_t(uidLow) | (uint64_t(uidHigh) << 32);
    SMapWindowHooks::SMainPlayer me;
    // The player's own mark is kind 32 here, so a plain player mark with his uid is refused.
    if (kind == 2 && SMapWindowHooks::MainPlayer(me) && me.qwUID == uid) return 0;
    // Kind 16 is stored even while it is hidden; RenderObjectMark asks IsShown again on each
    // drawing, so it appears once its kind is switched on. Marks of other hidden kinds are dropped
    // and have to be added anew.
    if (!IsShown(kind) && kind != 16) return 0;
    KPoint m;
    TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
    int32_t index = -1;
    // An NPC that was pre-loaded already has a mark; that one is taken over in place, so the NPC
    // does not show up twice.
    if (kind != 32 && CheckPreLoadNPC(npcId, x, y, index)) {
        SPAWNICON2& icon = *m_vecPawnIcon[size_t(index)];
        icon.UID = uid;
        icon.NpcID = npcId;
        icon.eIconType = kind;
        MapMarkPawnSize(kind, uid, icon.Size.x, icon.Size.y);
        icon.oPosition = {float(m.x), float(m.y)};
        icon.strName = name;
    } else {
        auto icon = std::make_unique<SPAWNICON2>();
        icon->UID = uid;
        icon->NpcID = npcId;
        icon->eIconType = kind;
        MapMarkPawnSize(kind, uid, icon->Size.x, icon->Size.y);
        icon->oPosition = {float(m.x), float(m.y)};
        icon->strName = kind == 8 ? name + u"[" + RaidUIText(16222) + u"]" : name;
        AppendPawnIcon(std::move(icon));
    }
    return MapMarkRefreshSymbol(*m_vecPawnIcon.back());
    K_GUARD_END(u"KOrvanRaidMapDlg::AddPawnIcon")
}

// Takes world coordinates and converts them before the move. The yaw member changes just when the
// moved mark is of kind 32, the player's arrow. Returns -1 for an unknown uid.
int KOrvanRaidMapDlg::UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y) {
    K_GUARD_BEGIN
    KPoint m;
    TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
    return MovePawnIconOnMap(uidLow, uidHigh, m, m_nPlayerArrowYaw);
    K_GUARD_END(u"KOrvanRaidMapDlg::UpdatePawnIcon")
}

// Returns 1 when a mark was erased and 0 otherwise. The search ends at the first mark with this
// uid, even if that one is of kind 16 and stays.
int KOrvanRaidMapDlg::DelPawnIcon(uint32_t uidLow, uint32_t uidHigh) {
    K_GUARD_BEGIN
    const uint64_t uid = uint64_t(uidLow) | (uint64_t(uidHigh) << 32);
    for (auto it = m_vecPawnIcon.begin(); it != m_vecPawnIcon.end(); ++it) {
        if ((*it)->UID != uid) continue;
        if ((*it)->eIconType == 16) return 0;  // NPC marks stay
        m_vecPawnIcon.erase(it);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanRaidMapDlg::DelPawnIcon")
}

// Converts first, because the stored positions are in map units and FindPreLoadNPCMark compares
// them within one unit. The index is written only when the result is 1.
int KOrvanRaidMapDlg::CheckPreLoadNPC(int32_t npcId, float x, float y, int32_t& index) const {
    K_GUARD_BEGIN
    KPoint m;
    TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
    return FindPreLoadNPCMark(npcId, m, index);
    K_GUARD_END(u"KOrvanRaidMapDlg::CheckPreLoadNPC")
}

// Entries of object kind 1 become flash marks and those of kind 0 NPC marks; other kinds are
// passed over. NPC marks are appended without a search for an earlier one, so run this on the list
// as UpdateMapData leaves it. When bad data ends the loop, the marks made so far remain.
void KOrvanRaidMapDlg::PreLoadNPCIcon() {
    K_GUARD_BEGIN
    SZoneMapHooks::PreLoadList(m_vecPreLoadNPC);
    for (const SZoneMapHooks::SPreLoadEntry& entry : m_vecPreLoadNPC) {
        if (entry.byObjectKind == 1) {
            SZoneMapHooks::SInteractiveInfo record;
            if (SZoneMapHooks::InteractiveData(entry.nId, record) != 0) {
                RaidLog(u"Debug: KOrvanRaidMapDlg::PreLoadNPCIcon() GetInterActiveNPC");
                return;
            }
            int32_t flashKind = 0;
            switch (record.nInfluence) {
            case 1: flashKind = 1; break;
            case 2: flashKind = 2; break;
            case 255: flashKind = 0; break;
            default: RaidLog(u"Debug: KOrvanRaidMapDlg::PreLoadNPCIcon() byInfluenceFlag"); return;
            }
            // The entry's id serves as the key, so an id that turns up again updates its flash
            // mark instead of adding a second one.
            SetFlashIcon(0, 0, entry.nId, float(int32_t(entry.fX)), float(int32_t(entry.fY)), record.strName,
                         flashKind, record.strCaption);
        } else if (entry.byObjectKind == 0) {
            SZoneMapHooks::SNpcInfo npc;
            if (SZoneMapHooks::NpcData(entry.nId, npc) != 0) {
                // Bad data ends the pre-load with a line, as on the zone map.
                RaidLog(u"Debug: KOrvanRaidMapDlg::PreLoadNPCIcon() GetNPCData");
                return;
            }
            if (npc.strMapPicture == u"NONE") continue;
            auto icon = std::make_unique<SPAWNICON2>();
            icon->NpcID = entry.nId;
            icon->eIconType = npc.nIconType;
            // FindPreLoadNPCMark needs this later: for type 3 it compares places as well as ids.
            icon->byActiveType = entry.byActiveType;
            MapMarkNPCPawnSize(npc.nIconType, entry.nId, icon->Size.x, icon->Size.y);
            KPoint m;
            TransWorldPosToMapPos(int32_t(entry.fX), int32_t(entry.fY), m);
            icon->oPosition = {float(m.x), float(m.y)};
            icon->strName = npc.strName;
            MapMarkRefreshSymbol(AppendPawnIcon(std::move(icon)));
        }
    }
    K_GUARD_END(u"KOrvanRaidMapDlg::PreLoadNPCIcon")
}

void KOrvanRaidMapDlg::AddCircleIcon(uint32_t, uint32_t, float x, float y, int32_t circleKind, float seconds) {
    K_GUARD_BEGIN
    int32_t width = 0, height = 0;
    // A kind without a known size gets no circle.
    if (MapMarkCircleSize(circleKind, width, height) != 0) return;
    SCIRCLEICON2 circle(circleKind, width, height, KBasicString());
    KPoint m;
    TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
    circle.fMapX = float(m.x);
    circle.fMapY = float(m.y);
    // An infinite or NaN time becomes 0 here, so it cannot get into the circle's timing.
    circle.fDuration = std::isfinite(seconds) ? seconds : 0.0f;
    m_vecCircleIcon.push_back(circle);
    MapMarkRefreshCircle(m_vecCircleIcon, uint16_t(m_vecCircleIcon.size() - 1));
    // push_back made a copy, so the reset goes to the entry in the list, after its duration has
    // been set.
    m_vecCircleIcon.back().Reset();
    K_GUARD_END(u"KOrvanRaidMapDlg::AddCircleIcon")
}

// The returned pointer goes into a vector that holds the marks by value: adding another flash mark
// may move them, so use it at once and do not keep it.
SFLASHICON2* KOrvanRaidMapDlg::AddFlashIcon(uint32_t tag1, uint32_t tag2, int32_t key, float x, float y,
                                            const KBasicString& name, int32_t flashKind) {
    K_GUARD_BEGIN
    int32_t index = -1;
    // The index is valid only right after the check, as another erase or append order would change
    // what it points to.
    if (CheckPreLoadNPC(key, x, y, index))
        m_vecPawnIcon.erase(m_vecPawnIcon.begin() + index);  // the flash mark replaces the NPC mark
    int32_t width = 0, height = 0;
    MapMarkFlashSize(flashKind, width, height);
    KPoint m;
    TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
    m_vecFlashIcon.emplace_back(tag1, tag2, flashKind, width, height, name, KBasicString(), KBasicString(), float(m.x),
                                float(m.y));
    m_vecFlashIcon.back().nKey = key;
    MapMarkRefreshFlash(m_vecFlashIcon, uint16_t(m_vecFlashIcon.size() - 1));
    return &m_vecFlashIcon.back();
    K_GUARD_END(u"KOrvanRaidMapDlg::AddFlashIcon")
}

// Looks for the key first. A mark that exists gets the new kind, size and place but keeps its tags
// and name, and the result is null; a pointer comes back just for a newly made mark.
SFLASHICON2* KOrvanRaidMapDlg::SetFlashIcon(uint32_t tag1, uint32_t tag2, int32_t key, float x, float y,
                                            const KBasicString& name, int32_t flashKind) {
    K_GUARD_BEGIN
    for (size_t i = 0; i < m_vecFlashIcon.size(); ++i) {
        SFLASHICON2& flash = m_vecFlashIcon[i];
        if (flash.nKey != key) continue;
        int32_t width = 0, height = 0;
        MapMarkFlashSize(flashKind, width, height);
        KPoint m;
        TransWorldPosToMapPos(int32_t(x), int32_t(y), m);
        flash.nIconType = flashKind;
        flash.nWidth = width;
        flash.nHeight = height;
        flash.fMapX = float(m.x);
        flash.fMapY = float(m.y);
        MapMarkRefreshFlash(m_vecFlashIcon, uint16_t(i));
        return nullptr;
    }
    return AddFlashIcon(tag1, tag2, key, x, y, name, flashKind);
    K_GUARD_END(u"KOrvanRaidMapDlg::SetFlashIcon")
}

SFLASHICON2* KOrvanRaidMapDlg::SetFlashIcon(uint32_t tag1, uint32_t tag2, int32_t key, float x, float y,
                                            const KBasicString& name, int32_t flashKind, const KBasicString& caption) {
    K_GUARD_BEGIN
    SFLASHICON2* made = SetFlashIcon(tag1, tag2, key, x, y, name, flashKind);
    // Null means that an existing mark was updated, so its label stays as it was.
    if (made) made->strLabel = caption;
    return made;
    K_GUARD_END(u"KOrvanRaidMapDlg::SetFlashIcon")
}

const SFLASHICON2* KOrvanRaidMapDlg::FindFlashIcon(int32_t key) const {
    K_GUARD_BEGIN
    for (const SFLASHICON2& flash : m_vecFlashIcon)
        if (flash.nKey == key) return &flash;
    return nullptr;
    K_GUARD_END(u"KOrvanRaidMapDlg::FindFlashIcon")
}

void KOrvanRaidMapDlg::UpdateTeamState() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    if (!SMapWindowHooks::MainPlayer(me) || !me.pMapData) return;
    CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
    const bool inTeam = team && team->IsInTeam();
    for (const auto& icon : m_vecPawnIcon) {
        const int32_t k = icon->eIconType;
        // The player's arrow, NPC marks, kind 1 and marks without a uid are left out; the others
        // become plain player marks unless they belong to a current team member.
        if (k == 32 || k == 16 || k == 1 || icon->UID == 0) continue;
        if (!(inTeam && team->IsTeamMember(icon->UID))) icon->eIconType = 2;
    }
    if (!team) return;
    const int32_t count = team->GetMemberRecordCount();
    for (int32_t g = 0; g < count; ++g) {
        const CTeamManager::SMemberInfo& info = team->m_aMemberInfo[g];
        const CTeamManager::SMemberState& state = team->m_aMemberState[g];
        const uint64_t uid = info.qwUID;
        if (uid == me.qwUID) continue;
        // The sign is tested before the cast, as -1 would turn into 4294967295 and be compared as
        // a real map ID.
        const bool sameMap = state.nMapID >= 0 && uint32_t(state.nMapID) == me.pMapData->m_dwMapID;
        if (state.byState != 128 && state.byState != 129) {
            DelPawnIcon(uid);
            continue;
        }
        if (!sameMap) continue;
        const bool alive = state.byState == 128;
        // The server counts from the map's corner and this dialog from its centre, so half the
        // level is taken off: in a level 16384 wide, 10000 becomes 1808.
        const float wx = state.fX - m_fMapMaxX, wy = state.fY - m_fMapMaxY;
        KPoint m;
        TransWorldPosToMapPos(int32_t(wx), int32_t(wy), m);
        const KBasicString label = alive ? info.strName : info.strName + RaidUIText(9201);
        // Death goes before the place in the list: a dead member at index 0 is 8, a living one
        // there is 65536, and other living members are 4.
        const int32_t kind = !alive ? 8 : g == 0 ? 65536 : 4;
        if (SPAWNICON2* icon = FindPawnIcon(uid)) {
            icon->eIconType = kind;
            MapMarkPawnSize(kind, uid, icon->Size.x, icon->Size.y);
            icon->oPosition = {float(m.x), float(m.y)};
            icon->strName = label;
            MapMarkRefreshSymbol(*icon);
        } else if (alive) {
            // The mark starts as 4 even for index 0; the next tick finds it and sets 65536.
            // AddPawnIcon converts the coordinates itself, so it is given world values and not m.
            AddPawnIcon(uint32_t(uid), uint32_t(uid >> 32), wx, wy, info.strName, 4, -1);
        } else if (IsShown(8)) {
            // The dead label goes in as it is (no bracketed suffix).
            auto added = std::make_unique<SPAWNICON2>();
            added->UID = uid;
            added->eIconType = 8;
            MapMarkPawnSize(8, uid, added->Size.x, added->Size.y);
            added->oPosition = {float(m.x), float(m.y)};
            added->strName = label;
            MapMarkRefreshSymbol(AppendPawnIcon(std::move(added)));
        }
    }
    K_GUARD_END(u"KOrvanRaidMapDlg::UpdateTeamState")
}

// ---- tick and drawing -----------------------------------------------------------------------

void KOrvanRaidMapDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // A negative, infinite or NaN time counts as 0 for the circles and flashes, so they stand
    // still for that tick. The base class gets the value unchanged.
    const double dt = std::isfinite(elapsed) && elapsed > 0.0 ? elapsed : 0.0;
    UpdateTeamState();
    // Walking from the end lets an entry be erased without shifting those still to come, and
    // testing before the decrement ends the loop at 0 without wrapping. A circle that runs out in
    // its Tick is erased on the following one.
    for (size_t k = m_vecCircleIcon.size(); k-- > 0;) {
        if (!m_vecCircleIcon[k].bActive) {
            m_vecCircleIcon.erase(m_vecCircleIcon.begin() + std::ptrdiff_t(k));
            continue;
        }
        m_vecCircleIcon[k].Tick(dt);
    }
    for (SFLASHICON2& flash : m_vecFlashIcon)
        if (flash.bFlashing) flash.Tick(dt);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanRaidMapDlg::TickWindow")
}

// The order decides what covers what: player and NPC marks lie lowest, then flash marks, then
// circles, and the player's arrow is on top. The origin is the dialog's own corner, to which the
// converted positions are added.
void KOrvanRaidMapDlg::RenderObjectMark(const KPoint& origin) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white(alpha, 255, 255, 255);
    auto draw = [&](const SPAWNICON2& icon, int32_t rotation) {
        KPoint at;
        TransMapPosToWindowPos(int32_t(icon.oPosition.x), int32_t(icon.oPosition.y), at, icon.Size.x, icon.Size.y);
        g_KRenderInterface->DrawTile(icon.strBackPicName, 0.0f, 0.0f, float(origin.x + at.x), float(origin.y + at.y),
                                     float(icon.Size.x), float(icon.Size.y), 1.0f, 1.0f, rotation, &white, 0, 0, 1);
    };
    for (const auto& icon : m_vecPawnIcon)
        if (icon->eIconType != 32 && IsShown(icon->eIconType)) draw(*icon, 0);
    for (const SFLASHICON2& flash : m_vecFlashIcon) {
        KPoint at;
        TransMapPosToWindowPos(int32_t(flash.fMapX), int32_t(flash.fMapY), at, flash.nWidth, flash.nHeight);
        flash.Render(KPoint{origin.x + at.x, origin.y + at.y}, alpha, 0);
    }
    for (const SCIRCLEICON2& circle : m_vecCircleIcon) {
        KPoint at;
        TransMapPosToWindowPos(int32_t(circle.fMapX), int32_t(circle.fMapY), at, circle.nWidth, circle.nHeight);
        circle.Render(KPoint{origin.x + at.x, origin.y + at.y}, alpha);
    }
    // The arrow is drawn without asking IsShown and is the one mark that is rotated. The loop
    // stops after the first, so a second mark of kind 32 would not be drawn.
    for (const auto& icon : m_vecPawnIcon)
        if (icon->eIconType == 32) {
            draw(*icon, m_nPlayerArrowYaw);
            break;
        }
    K_GUARD_END(u"KOrvanRaidMapDlg::RenderObjectMark")
}

void KOrvanRaidMapDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !g_KRenderInterface) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    if (m_bExpanded && m_fPixelScale > 0.0f && !m_strMapPicName.IsEmpty()) {
        // 60 % of the dialog's alpha; opaque while the cursor is on the strip.
        const uint8_t mapAlpha = m_bCursorOffTitle ? uint8_t(int32_t(alpha) * 153 / 255) : 255;
        // With the cursor off the strip, a dialog alpha of 200 gives 200 * 153 / 255 = 120, and
        // 255 gives 153.
        const KColor tint(mapAlpha, 255, 255, 255);
        // The size is given in map units and the scale brings it to pixels: a level 16384 high
        // gives 2048 units at 0.125, which is 256 pixels. The marks use the same scale and
        // FrameY() shift, so they land on the right spots of the picture.
        renderer->DrawTile(m_strMapPicName, 0.0f, 0.0f, float(at.x), float(at.y + FrameY()),
                           float(m_nMapWidth) * 0.125f, float(m_nMapHeight) * 0.125f, m_fPixelScale, m_fPixelScale, 0,
                           &tint, 0, 0, 1);
    }
    const KColor white(255, 255, 255, 255);
    // The title strip: the 172 x 28 strip of the skin, its 81-pixel ends
    // kept and its middle stretched over the dialog's width.
    KSpellTileFun::DrawSpellTile(KBasicString(u"NWINDOW.UIBACK"), 0.0f, 228.0f, 172.0f, float(kTitleHeight), float(at.x),
                                 float(at.y), float(m_nWidth), float(kTitleHeight), 81.0f, 0.0f, 1.0f, 1.0f, 0, white, 0,
                                 0, 1);
    if (m_bExpanded) {
        RenderObjectMark(at);
        if (CTeamSignManager::Exists()) {
            // An adapter that lets the sign manager place its signs through this dialog's own
            // conversion, centred as 16 x 16 pictures. It lives on the stack and borrows the
            // dialog's pointer, so it is meant for this one call.
            struct SView : ITeamSignMapView {
                const KOrvanRaidMapDlg* pMap = nullptr;
                int TeamSignWindowPos(int32_t mx, int32_t my, int32_t& x, int32_t& y) const override {
                    KPoint w;
                    pMap->TransMapPosToWindowPos(mx, my, w, 16, 16);
                    x = w.x;
                    y = w.y;
                    return 1;
                }
            } view;
            view.pMap = this;
            CTeamSignManager::Instance()->RenderRaidMapIcon(view, at, 255);
        }
    }
    // The children come last and so lie over the strip, the map and the marks; they are drawn when
    // the map is folded too, which keeps the expand button within reach.
    RenderChilds(at, mode);
    // Drawn: the next frame works the dialog's alpha out again, so the map
    // and the marks follow a fade of the interface.
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanRaidMapDlg::RenderWindow")
}
