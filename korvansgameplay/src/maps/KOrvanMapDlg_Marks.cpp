// KOrvanMapDlg: the marks of the minimap (docs/maps.md, "Marks"): pawn
// marks with their drawing order, the own arrow, edge arrows and hover
// labels; flashing spots and circles; the mission signs of NPC marks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/MapWindowHooks.h"
#include "base/MissionHooks.h"
#include "base/ZoneMapHooks.h"
#include "core/EngineSettings.h"
#include "base/StringInfoManager.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "ui/KWindowManager.h"
#include "maps/KOrvanMapDlg.h"
#include "render/KRenderInterface.h"

namespace {

// Yields an empty string while no window manager exists, so callers can build labels without
// testing for it; DeadLabel then gives the name followed by "[]".
KBasicString MarkUIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &text);
    return text;
}

KBasicString DeadLabel(const KBasicString& name) { return name + u"[" + MarkUIText(16222) + u"]"; }

// Takes the mark's centre in screen pixels and draws from the top left corner. The position is cut
// to whole pixels and the size halved as an integer: x 100.7 with a width of 15 starts at 100 - 7
// = 93.
void DrawMark(const SPAWNICON2& icon, float x, float y, const KColor& colour, int32_t rotation) {
    g_KRenderInterface->DrawTile(icon.strBackPicName, 0.0f, 0.0f, float(int32_t(x) - icon.Size.x / 2),
                                 float(int32_t(y) - icon.Size.y / 2), float(icon.Size.x), float(icon.Size.y), 1.0f,
                                 1.0f, rotation, &colour, 0, 0, 1);
}

}  // namespace

// ---- pawn marks -----------------------------------------------------------------------------

int KOrvanMapDlg::AddPawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y, const KBasicString& name,
                              int32_t kind, int32_t npcId) {
    // Builds the mark completely before handing it to the list, which takes ownership. The result
    // is -1 when the mark is refused or the list is empty, otherwise whatever the picture refresh
    // returns.
    K_GUARD_BEGIN
    const uint64_t uid = uint64_t(uidLow) | (uint64_t(uidHigh) << 32);
    SMapWindowHooks::SMainPlayer me;
    // The player's own character gets no kind 2 mark. Without a main player the comparison is
    // skipped and the mark goes on to the mask test.
    if (kind == 2 && SMapWindowHooks::MainPlayer(me) && me.qwUID == uid) return -1;
    // NPC marks are kept whatever the mask says: turning 16 on shows them.
    if (kind != 16 && !IsShown(kind)) return -1;
    auto icon = std::make_unique<SPAWNICON2>();
    icon->UID = uid;
    icon->eIconType = kind;
    icon->NpcID = npcId;
    MapMarkPawnSize(kind, uid, icon->Size.x, icon->Size.y);
    TransWorldPosToMapPos(x, y, icon->oPosition.x, icon->oPosition.y);
    // The suffix is built into the stored name here, so hover labels show it without knowing about
    // kind 8.
    icon->strName = kind == 8 ? DeadLabel(name) : name;
    SMapWindowHooks::SActor actor;
    const bool noMark = SMapWindowHooks::FindActor(uid, actor) && actor.bNPC && actor.bHasNPCData && actor.nNPCKind == 63;
    if (!noMark) AppendPawnIcon(std::move(icon));
    // back() on an empty vector is undefined, and the list can still be empty here if the mark was
    // held back.
    if (m_vecPawnIcon.empty()) return -1;
    return MapMarkRefreshSymbol(*m_vecPawnIcon.back());
    K_GUARD_END(u"KOrvanMapDlg::AddPawnIcon")
}

// Moves an existing mark only; an unknown id gives -1 and never creates one. Name, kind and size
// stay as they were.
int KOrvanMapDlg::UpdatePawnIcon(uint32_t uidLow, uint32_t uidHigh, float x, float y) {
    K_GUARD_BEGIN
    SPAWNICON2* icon = FindPawnIcon(uint64_t(uidLow) | (uint64_t(uidHigh) << 32));
    if (!icon) return -1;
    TransWorldPosToMapPos(x, y, icon->oPosition.x, icon->oPosition.y);
    if (icon->eIconType == 32) {
        SMapWindowHooks::SMainPlayer me;
        const int32_t yaw = SMapWindowHooks::MainPlayer(me) ? me.nYaw : 0;
        // Turns the yaw by half a circle, where 65536 units are a full turn, and wraps it to
        // 0..65535. A yaw of 40000 gives 72768, which wraps to 7232. The unsigned sum keeps
        // negative yaws well defined: -16384 becomes 16384. RenderObjectMark_Invisible uses the
        // result as the arrow's rotation.
        m_nPlayerArrowYaw = int32_t((uint32_t(yaw) + 32768u) & 0xFFFFu);
    }
    return 0;
    K_GUARD_END(u"KOrvanMapDlg::UpdatePawnIcon")
}

// Hides a warp mark by switching its kind from 512 to 0 instead of removing it, so position, name
// and pictures survive until it is shown again. Both kinds are tested because a hidden mark must
// still be found.
void KOrvanMapDlg::SetShowWarpIcon(uint16_t warpId, int32_t show) {
    K_GUARD_BEGIN
    for (const auto& icon : m_vecPawnIcon)
        if ((icon->eIconType == 512 || icon->eIconType == 0) && icon->UID == uint64_t(warpId))
            icon->eIconType = show ? 512 : 0;
    K_GUARD_END(u"KOrvanMapDlg::SetShowWarpIcon")
}

// The counter goes up before the early exits, so it counts calls, including those that add no
// mark.
void KOrvanMapDlg::PreLoadWarpIcon() {
    K_GUARD_BEGIN
    ++m_nWarpIconLoads;
    if (!g_bConnectToServer) return;  // an offline start has no carrier points to show
    SMapWindowHooks::SMainPlayer me;
    if (!SMapWindowHooks::MainPlayer(me)) return;
    if (me.pMapData && me.pMapData->m_eInstanceType == 9) return;
    std::vector<SZoneMapHooks::SWarpPoint> points;
    SZoneMapHooks::WarpPoints(points);
    for (const SZoneMapHooks::SWarpPoint& point : points) {
        if (!point.bShownForPlayer || !point.bEnabled || !point.bHasAttr || point.nAttrKind != 1) continue;
        auto icon = std::make_unique<SPAWNICON2>();
        // The point id serves as UID, which is what SetShowWarpIcon compares with its warp id.
        icon->UID = uint64_t(point.dwPointId);
        icon->eIconType = 512;
        MapMarkPawnSize(512, icon->UID, icon->Size.x, icon->Size.y);
        TransWorldPosToMapPos(point.fX, point.fY, icon->oPosition.x, icon->oPosition.y);
        icon->strName = point.strAttrName;
        if (IsDebugOutputOn()) icon->strName += u" (DEBUG)" + point.strName + point.strComment;
        MapMarkRefreshSymbol(AppendPawnIcon(std::move(icon)));
    }
    K_GUARD_END(u"KOrvanMapDlg::PreLoadWarpIcon")
}

// Makes one pass over the pawn marks. A mark whose actor is found gets its position, kind and name
// from the actor and its quest status; a mark without an actor is removed if the player stands
// near the NPC's recorded place and a follow mission concerns that NPC.
void KOrvanMapDlg::UpdateMissionState() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    const bool player = SMapWindowHooks::MainPlayer(me) != 0;
    SMapWindowHooks::SActor actor;  // one record for the pass: no strings made per mark
    for (size_t i = 0; i < m_vecPawnIcon.size(); ++i) {
        SPAWNICON2& icon = *m_vecPawnIcon[i];
        if (SMapWindowHooks::FindActor(icon.UID, actor)) {
            if (!actor.bNPC || !actor.bFunctionNPC) continue;
            TransWorldPosToMapPos(actor.fX, actor.fY, icon.oPosition.x, icon.oPosition.y);
            int32_t kind = icon.eIconType;
            KBasicString name = icon.strName;
            // Status 3 is asked first, so it wins when an NPC has quests in both states.
            if (SMissionHooks::IsQuestStatus(actor.nNPCID, 3)) {
                kind = 256;
                name = actor.strName + m_strMissionDone;
            } else if (SMissionHooks::IsQuestStatus(actor.nNPCID, 1)) {
                kind = 128;
                name = actor.strName + m_strMissionNew;
            } else if (kind == 256 || kind == 128) {
                // Only marks that carried a mission sign fall back to 16. Marks of other kinds
                // keep their kind and name when no quest status applies.
                kind = 16;
                name = actor.strName;
            }
            // The position is already updated above, so an unchanged mark needs no new size or
            // pictures on this pass.
            if (kind == icon.eIconType && name == icon.strName) continue;
            icon.eIconType = kind;
            icon.strName = name;
            // A failed size lookup or picture refresh ends the whole pass; later marks wait for
            // the next call.
            if (MapMarkPawnSize(kind, icon.UID, icon.Size.x, icon.Size.y) != 0 || MapMarkRefreshSymbol(icon) != 0) return;
            continue;
        }
        // The mission query takes a 16 bit id. Without the range test an id of 65536 would be cut
        // to 0 and ask about another NPC.
        if (icon.NpcID < 0 || icon.NpcID > 0xFFFF || !player) continue;
        if (!SMissionHooks::HasFollowMissionOfNpc(uint16_t(icon.NpcID))) continue;
        int32_t nx = 0, ny = 0;
        if (!SMapWindowHooks::PreLoadNPCPos(icon.NpcID, nx, ny)) continue;
        const double dx = double(nx) - me.fX, dy = double(ny) - me.fY;
        // 22500 is 150 squared, which saves a square root. Offsets of 100 and 100 give 20000 and
        // count as near; 90 and 120 give exactly 22500 and keep the mark.
        if (dx * dx + dy * dy >= 22500.0) continue;
        // Copied because icon refers to an element that the erase below may destroy.
        const int32_t npcId = icon.NpcID;
        for (size_t k = 0; k < m_vecPawnIcon.size(); ++k)
            if (m_vecPawnIcon[k]->NpcID == npcId) {
                m_vecPawnIcon.erase(m_vecPawnIcon.begin() + std::ptrdiff_t(k));
                // Erasing moves later marks down one slot, so i steps back to avoid skipping one.
                // Mark i matches its own id, so k never passes i. With i = 4 and k = 2 the old
                // mark 5 lands in slot 4, and i goes to 3 and back to 4. At i = 0 the unsigned
                // value wraps and the loop's increment returns it to 0.
                if (k <= i) --i;
                break;
            }
    }
    K_GUARD_END(u"KOrvanMapDlg::UpdateMissionState")
}

// ---- flash and circle marks ----------------------------------------------------------------

SFLASHICON2& KOrvanMapDlg::PutFlashIcon(int32_t id, int32_t flashType, const KBasicString& name, float x, float y) {
    K_GUARD_BEGIN
    auto found = std::find_if(m_vecFlashIcon.begin(), m_vecFlashIcon.end(),
                              [id](const SFLASHICON2& icon) { return icon.nKey == id; });
    float mx = 0.0f, my = 0.0f;
    TransWorldPosToMapPos(x, y, mx, my);
    int32_t width = 0, height = 0;
    MapMarkFlashSize(flashType, width, height);
    if (found == m_vecFlashIcon.end()) {
        m_vecFlashIcon.emplace_back(0, 0, flashType, width, height, name, KBasicString(), KBasicString(), mx, my);
        m_vecFlashIcon.back().nKey = id;
        // Growing the vector may move its storage, so the iterator is taken anew. The reference
        // returned below likewise holds only until the list next changes.
        found = m_vecFlashIcon.end() - 1;
    } else {
        // The kind, size, position and pictures change; name and tags stay.
        found->nIconType = flashType;
        found->nWidth = width;
        found->nHeight = height;
        found->fMapX = mx;
        found->fMapY = my;
    }
    MapMarkRefreshFlash(m_vecFlashIcon, uint16_t(found - m_vecFlashIcon.begin()));
    return *found;
    K_GUARD_END(u"KOrvanMapDlg::PutFlashIcon")
}

// Whether the id is new must be asked before PutFlashIcon, since afterwards the id always exists.
// The two words are stored only on creation; a later call with the same id keeps the first pair.
void KOrvanMapDlg::SetFlashIcon(uint32_t word1, uint32_t word2, int32_t id, float x, float y,
                                const KBasicString& name, int32_t flashType) {
    K_GUARD_BEGIN
    const bool fresh = !FindFlashIcon(id);
    SFLASHICON2& icon = PutFlashIcon(id, flashType, name, x, y);
    if (fresh) {
        icon.dwWord1 = word1;
        icon.dwWord2 = word2;
    }
    K_GUARD_END(u"KOrvanMapDlg::SetFlashIcon")
}

void KOrvanMapDlg::SetFlashIcon(uint64_t objectId, int32_t id, float x, float y, const KBasicString& name,
                                int32_t flashType, const KBasicString& caption) {
    K_GUARD_BEGIN
    const bool fresh = !FindFlashIcon(id);
    SFLASHICON2& icon = PutFlashIcon(id, flashType, name, x, y);
    if (fresh) {
        // The low half goes into the first word and the high half into the second:
        // 0x0000000200000001 is stored as 1 and 2.
        icon.dwWord1 = uint32_t(objectId);
        icon.dwWord2 = uint32_t(objectId >> 32);
    }
    // Unlike the name and the two words, the caption is replaced on every call.
    icon.strLabel = caption;
    K_GUARD_END(u"KOrvanMapDlg::SetFlashIcon")
}

// Gives 1 when a mark was removed and 0 when the id is unknown. Pointers obtained from
// FindFlashIcon must not be used after a removal.
int KOrvanMapDlg::DelFlashIcon(int32_t id) {
    K_GUARD_BEGIN
    auto found = std::find_if(m_vecFlashIcon.begin(), m_vecFlashIcon.end(),
                              [id](const SFLASHICON2& icon) { return icon.nKey == id; });
    if (found == m_vecFlashIcon.end()) return 0;
    m_vecFlashIcon.erase(found);
    return 1;
    K_GUARD_END(u"KOrvanMapDlg::DelFlashIcon")
}

// The pointer leads into the vector itself and is valid only until marks are added or removed.
const SFLASHICON2* KOrvanMapDlg::FindFlashIcon(int32_t id) const {
    K_GUARD_BEGIN
    for (const SFLASHICON2& icon : m_vecFlashIcon)
        if (icon.nKey == id) return &icon;
    return nullptr;
    K_GUARD_END(u"KOrvanMapDlg::FindFlashIcon")
}

void KOrvanMapDlg::AddCircleIcon(int32_t circleType, float x, float y, float seconds) {
    K_GUARD_BEGIN
    int32_t width = 0, height = 0;
    if (MapMarkCircleSize(circleType, width, height) != 0) return;
    SCIRCLEICON2 circle(circleType, width, height, KBasicString());
    TransWorldPosToMapPos(x, y, circle.fMapX, circle.fMapY);
    // An infinite or NaN duration is stored as zero, so it never reaches the circle's timing.
    circle.fDuration = std::isfinite(seconds) ? seconds : 0.0f;
    m_vecCircleIcon.push_back(circle);
    MapMarkRefreshCircle(m_vecCircleIcon, uint16_t(m_vecCircleIcon.size() - 1));
    // The vector holds a copy, so the reset must act on that element and not on the local circle.
    m_vecCircleIcon.back().Reset();
    K_GUARD_END(u"KOrvanMapDlg::AddCircleIcon")
}

void KOrvanMapDlg::TickMarks(double seconds) {
    K_GUARD_BEGIN
    // Newest first; a ring that stopped on an earlier tick goes now.
    for (size_t k = m_vecCircleIcon.size(); k-- > 0;) {
        // Tested before ticking, so a circle that stops during this call stays in the list until
        // the next one. Walking backwards means an erase only shifts circles already handled.
        if (!m_vecCircleIcon[k].bActive) {
            m_vecCircleIcon.erase(m_vecCircleIcon.begin() + std::ptrdiff_t(k));
            continue;
        }
        m_vecCircleIcon[k].Tick(seconds);
    }
    for (SFLASHICON2& flash : m_vecFlashIcon) flash.Tick(seconds);
    K_GUARD_END(u"KOrvanMapDlg::TickMarks")
}

// ---- drawing --------------------------------------------------------------------------------

void KOrvanMapDlg::RenderObjectMark_Visible(const KPoint& origin) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white(alpha, 255, 255, 255);
    // The outer loop runs over kinds, so marks of a later kind cover those of an earlier one
    // whatever their order in the list.
    for (int32_t kind : kMapMarkRenderOrder) {
        if (!IsShown(kind)) continue;
        for (const auto& icon : m_vecPawnIcon) {
            if (icon->eIconType != kind) continue;
            float wx = 0.0f, wy = 0.0f;
            MapPosToWindowPos(icon->oPosition.x, icon->oPosition.y, wx, wy);
            if (!CheckInsideRange(wx, wy)) continue;
            DrawMark(*icon, float(origin.x) + wx, float(origin.y) + wy, white, 0);
        }
    }
    for (const SFLASHICON2& flash : m_vecFlashIcon) {
        float wx = 0.0f, wy = 0.0f;
        MapPosToWindowPos(flash.fMapX, flash.fMapY, wx, wy);
        if (!CheckInsideRange(wx, wy)) continue;
        // The drawn size shrinks with the zoom level, and the centring offset must follow: width
        // 30 at level 4 gives 7, then 3. Level 0 takes the full size and avoids a division by
        // zero.
        const int32_t halfX = m_nZoomLevel == 0 ? flash.nWidth / 2 : (flash.nWidth / m_nZoomLevel) / 2;
        const int32_t halfY = m_nZoomLevel == 0 ? flash.nHeight / 2 : (flash.nHeight / m_nZoomLevel) / 2;
        flash.Render(KPoint{origin.x + int32_t(wx) - halfX, origin.y + int32_t(wy) - halfY}, alpha, 1);
    }
    for (const SCIRCLEICON2& circle : m_vecCircleIcon) {
        float wx = 0.0f, wy = 0.0f;
        MapPosToWindowPos(circle.fMapX, circle.fMapY, wx, wy);
        if (!CheckInsideRange(wx, wy)) continue;
        circle.Render(KPoint{origin.x + int32_t(wx) - circle.nWidth / 2, origin.y + int32_t(wy) - circle.nHeight / 2},
                      alpha);
    }
    K_GUARD_END(u"KOrvanMapDlg::RenderObjectMark_Visible")
}

void KOrvanMapDlg::RenderObjectMark_Invisible(const KPoint& origin) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    const KColor white(GetAlphaLevel(0), 255, 255, 255);
    // Kind 64 marks are placed by oRenderPos, which is already relative to the window, so no map
    // conversion or range check applies.
    if (IsShown(64))
        for (const auto& icon : m_vecPawnIcon)
            if (icon->eIconType == 64)
                DrawMark(*icon, float(origin.x) + icon->oRenderPos.x, float(origin.y) + icon->oRenderPos.y, white, 0);
    // The own arrow is drawn after the edge marks and so lies above them. It ignores the kind mask
    // and the range check, and only the first kind 32 mark is used.
    for (const auto& icon : m_vecPawnIcon) {
        if (icon->eIconType != 32) continue;
        float wx = 0.0f, wy = 0.0f;
        MapPosToWindowPos(icon->oPosition.x, icon->oPosition.y, wx, wy);
        DrawMark(*icon, float(origin.x) + wx, float(origin.y) + wy, white, m_nPlayerArrowYaw);
        break;
    }
    K_GUARD_END(u"KOrvanMapDlg::RenderObjectMark_Invisible")
}

// ---- edge arrows and hover labels -------------------------------------------------------------

float KOrvanMapDlg::CalcRadianByACos(float x, float y) {
    // Gives the direction of (x, y) in radians from 0 up to 2 pi. acos covers only half a circle,
    // so a negative y is mirrored: (0, -5) has cosine 0 and gives 2 pi - pi/2 = 3 pi/2. The zero
    // vector gives 0.
    K_GUARD_BEGIN
    const float len = std::sqrt(x * x + y * y);
    if (y == 0.0f || !(len > 0.0f)) return x < 0.0f ? std::numbers::pi_v<float> : 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float c = std::clamp(x / len, -1.0f, 1.0f);
    return y > 0.0f ? std::acos(c) : 2.0f * std::numbers::pi_v<float> - std::acos(c);
    K_GUARD_END(u"KOrvanMapDlg::CalcRadianByACos")
}

// The point is relative to the circle's centre; EdgeRenderPos adds the centre itself.
void KOrvanMapDlg::CalcCircleLineIntersection(float dx, float dy, float radius, int32_t, int32_t, float& ox,
                                              float& oy) {
    K_GUARD_BEGIN
    const float theta = CalcRadianByACos(dx, dy);
    ox = radius * std::cos(theta);
    oy = radius * std::sin(theta);
    K_GUARD_END(u"KOrvanMapDlg::CalcCircleLineIntersection")
}

// Projects the direction onto a circle of radius 78 around the view centre, then takes the
// direction from there to place the arrow 82 pixels from (91, 109).
void KOrvanMapDlg::EdgeRenderPos(float dx, float dy, float& rx, float& ry) {
    K_GUARD_BEGIN
    float ox = 0.0f, oy = 0.0f;
    CalcCircleLineIntersection(dx, dy, 78.0f, kViewCentreX, kViewCentreY, ox, oy);
    const float ex = ox + float(kViewCentreX), ey = oy + float(kViewCentreY);
    float vx = ex - 91.0f, vy = ey - 1.0f - 109.0f;
    const float len = std::sqrt(vx * vx + vy * vy);
    // A zero length leaves the vector at zero, so the result is (91, 109) instead of NaN.
    if (len != 0.0f) {
        vx /= len;
        vy /= len;
    }
    rx = 91.0f + 82.0f * vx;
    ry = 109.0f + 82.0f * vy;
    K_GUARD_END(u"KOrvanMapDlg::EdgeRenderPos")
}

// Adds a line for every mark under the cursor, in list order, so overlapping marks all appear.
// Existing entries in labels are kept.
void KOrvanMapDlg::CollectMarkLabels(const KPoint& local, std::vector<SMapMarkTipLine>& labels) const {
    K_GUARD_BEGIN
    float mx = 0.0f, my = 0.0f;
    WindowPosToMapPos(float(local.x), float(local.y), mx, my);
    const bool debug = IsDebugOutputOn();
    int32_t index = -1;
    for (const auto& icon : m_vecPawnIcon) {
        // Counted before any skip, so the debug line shows the mark's real slot in the list.
        ++index;
        float px = 0.0f, py = 0.0f, tx = 0.0f, ty = 0.0f;
        // Edge marks are drawn at a window position, so they are compared with the cursor in
        // window coordinates; all others are compared in map coordinates.
        if (icon->eIconType == 64) {
            px = float(local.x);
            py = float(local.y);
            tx = icon->oRenderPos.x;
            ty = icon->oRenderPos.y;
        } else {
            if (!IsShown(icon->eIconType)) continue;
            px = mx;
            py = my;
            tx = icon->oPosition.x;
            ty = icon->oPosition.y;
        }
        // The border belongs to the mark, with the half size cut to an integer: at width 15 a
        // distance of 7 still hits and 7.5 does not.
        if (std::fabs(px - tx) > float(icon->Size.x / 2) || std::fabs(py - ty) > float(icon->Size.y / 2)) continue;
        labels.push_back(SMapMarkTipLine{icon->strName});
        if (debug) labels.push_back(SMapMarkTipLine{MapMarkDebugLine(index, *icon), 500, kMapMarkDebugColour});
    }
    K_GUARD_END(u"KOrvanMapDlg::CollectMarkLabels")
}
