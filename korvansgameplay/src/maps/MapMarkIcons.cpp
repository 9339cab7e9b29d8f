// The circle and flash mark records of the map windows (docs/warps.md,
// "Map marks").
#include "maps/MapMarkIcons.h"

#include <cmath>

#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/MapWindowHooks.h"
#include "base/MissionHooks.h"
#include "base/ZoneMapHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KWindowManager.h"

namespace {

// Keeps the animation of circle and flash marks and chooses sizes and pictures for these and for
// pawn marks by their type number. The Refresh functions put a picture into an existing record,
// Tick works out the animation state, and Render draws from that state without changing it. Size
// functions and MapMarkRefreshSymbol return 0 on success and -1 on failure, and a failed size
// lookup leaves width and height as they were, so the result must be checked first. Pawn marks may
// also depend on the NPC's record, the actor in sight and the large map's boss display.
constexpr const char16_t* kFlashSource = u"src\\MapManager";

// The minimap's zoom level (0 when there is no minimap).
int32_t MinimapZoomLevel() {
    if (!KWindowManager::Exists()) return 0;
    auto* minimap = KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind);
    return minimap ? minimap->GetZoomLevel() : 0;
}

}  // namespace

// ---- circle ----

SCIRCLEICON2::SCIRCLEICON2(int32_t iconType, int32_t width, int32_t height, const KBasicString& picture)
    : nIconType(iconType), nWidth(width), nHeight(height), strPicture(picture) {}

// Scale and offsets keep their old values, but an fAlpha of 0 makes Render's colour all zeros
// until the next Tick works them out afresh.
void SCIRCLEICON2::Reset() {
    bActive = 1;
    fElapsed = 0.0f;
    fAlpha = 0.0f;
}

void SCIRCLEICON2::Tick(double seconds) {
    K_GUARD_BEGIN
    if (!bActive) return;
    if (!std::isfinite(seconds) || seconds < 0.0) return;  // a clock step that is no step
    const float t = fElapsed + float(seconds);
    // Written as a negated test so that a NaN duration also ends the circle. The last elapsed time
    // is kept, and Reset is needed to start again.
    if (!(fDuration > t)) {
        bActive = 0;
        return;
    }
    fElapsed = t;
    // The scale grows from 0 to 0.99 once a second: at 1.25 seconds, 125 % 100 gives 0.25.
    fScale = float(int32_t(t * 100.0f) % 100) / 100.0f;
    // The offset keeps the growing circle centred in its full-size box: a width of 32 at scale
    // 0.25 draws 8 wide, shifted by 12, so its centre stays at 16.
    nOffsetX = int32_t((1.0f - fScale) * float(nWidth) * 0.5f);
    nOffsetY = int32_t((1.0f - fScale) * float(nHeight) * 0.5f);
    // The fade has its own cycle of 40 steps a second, so 1.25 seconds gives step 50 % 40 = 10.
    // Without a window manager the circle stays at full strength.
    fAlpha = KWindowManager::Exists() ? KWindowManager::Instance()->GetDisappearAlpha(uint8_t(int32_t(t * 40.0f) % 40))
                                      : 255.0f;
    K_GUARD_END(u"SCIRCLEICON2::Tick")
}

void SCIRCLEICON2::Render(const KPoint& origin, uint8_t alpha) const {
    K_GUARD_BEGIN
    if (!bActive || !g_KRenderInterface) return;
    // Clamping comes before the narrowing to a byte, which would otherwise wrap; fmax also turns a
    // NaN into 0.
    const uint8_t grey = uint8_t(std::lround(std::fmin(std::fmax(fAlpha, 0.0f), 255.0f)));
    // The fade dims the colour as well as the opacity, while the caller's alpha scales only the
    // opacity: a fade of 128 with alpha 128 gives opacity 64 and grey 128.
    const KColor color(uint8_t(std::lround(float(grey) / 255.0f * float(alpha))), grey, grey, grey);
    g_KRenderInterface->DrawTile(strPicture, 0.0f, 0.0f, float(origin.x + nOffsetX), float(origin.y + nOffsetY),
                                 float(nWidth), float(nHeight), fScale, fScale, 0, &color, 0, 0, 1);
    K_GUARD_END(u"SCIRCLEICON2::Render")
}

// ---- flash ----

SFLASHICON2::SFLASHICON2(uint32_t word1, uint32_t word2, int32_t iconType, int32_t width, int32_t height,
                         const KBasicString& name, const KBasicString& picture, const KBasicString& label, float mapX,
                         float mapY)
    : dwWord1(word1), dwWord2(word2), nIconType(iconType), nWidth(width), nHeight(height), strName(name),
      strPicture(picture), strLabel(label), fMapX(mapX), fMapY(mapY) {}

// SetStatic and SetFlashing keep the two flags exclusive. A record with neither set draws no
// picture, though its label still appears.
void SFLASHICON2::SetStatic() {
    bStatic = 1;
    bFlashing = 0;
}

void SFLASHICON2::SetFlashing() {
    bFlashing = 1;
    // Timer and phase restart so that blinking begins with the first picture, whatever phase an
    // earlier run stopped in.
    fBlinkTimer = 0.0f;
    byBlinkPhase = 0;
    bStatic = 0;
}

void SFLASHICON2::Tick(double seconds) {
    K_GUARD_BEGIN
    if (!bFlashing) return;
    if (!std::isfinite(seconds) || seconds < 0.0) return;
    fBlinkTimer += float(seconds);
    // The integer division holds each picture for 0.3 seconds: 0.45 gives 4 / 3 = 1, the second
    // picture, and 0.75 gives 7 / 3 = 2, back to phase 0.
    byBlinkPhase = uint8_t((int32_t(fBlinkTimer * 10.0f) / 3) % 2);
    K_GUARD_END(u"SFLASHICON2::Tick")
}

void SFLASHICON2::Render(const KPoint& origin, uint8_t alpha, int32_t zoomFlag) const {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    // Zoom counts only when the caller asks for it. Level 0 also stands for a missing minimap, and
    // then the mark is drawn unscaled.
    const int32_t zoom = zoomFlag ? MinimapZoomLevel() : 0;
    const KBasicString* picture = nullptr;
    if (bStatic) {
        picture = &strPicture;
    } else if (bFlashing) {
        // Tick yields just phases 0 and 1, so the assertion catches a phase set in some other way;
        // its number depends on whether a zoom is in use.
        if (byBlinkPhase == 0) picture = &strPicture;
        else if (byBlinkPhase == 1) picture = &strSecondPicture;
        else K_FATAL_ASSERT(kFlashSource, zoom == 0 ? 218 : 257, u"KFlashPicture ERROR");
    }
    // Level 0 must be handled apart, as it would divide by zero. Levels 1, 2 and 4 give scales of
    // 2, 1 and 0.5.
    const float scale = zoom == 0 ? 1.0f : 2.0f / float(zoom);
    const KColor white(alpha, 255, 255, 255);
    if (picture)
        g_KRenderInterface->DrawTile(*picture, 0.0f, 0.0f, float(origin.x), float(origin.y), float(nWidth),
                                     float(nHeight), scale, scale, 0, &white, 0, 0, 1);
    if (strLabel.IsEmpty()) return;
    const KColor yellow(alpha, 255, 255, 0);
    // Unzoomed, the label starts at the mark's right edge. With zoom the distance shrinks by
    // integer division: origin 100, width 14 and zoom 4 give 100 + 24 / 4 = 106.
    const int32_t labelX = zoom == 0 ? origin.x + nWidth : origin.x + (nWidth + 10) / zoom;
    g_KRenderInterface->DrawText(labelX, origin.y, strLabel.c_str(), &yellow, 2, 0, 14);
    K_GUARD_END(u"SFLASHICON2::Render")
}

// ---- sizes and pictures by type ------------------------------------------------

namespace {
constexpr int kMarkSizeLogCategory = 13;  // the map manager's marks
}  // namespace

int MapMarkCircleSize(int32_t iconType, int32_t& width, int32_t& height) {
    // These types must match the cases in MapMarkRefreshCircle, so that a circle given a size also
    // finds a picture.
    if (iconType == 1 || iconType == 2 || iconType == 4) {
        width = height = 32;
        return 0;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kMarkSizeLogCategory,
                                        u"CMapManager::GetCircleMarkSize() TYPE ERROR!! eIconType = %d\n", iconType);
    K_FATAL_CHECK(false, u"src\\MapManager", 1594, u"ERROR");
    return -1;
}

int MapMarkFlashSize(int32_t iconType, int32_t& width, int32_t& height) {
    // Bits 4 to 7 choose the size: types 0 to 15 fall in group 0, 16 to 31 in group 1. Higher bits
    // are ignored. A size does not imply a picture, since MapMarkRefreshFlash knows only the types
    // in its table.
    const int32_t group = (iconType >> 4) & 0xF;
    if (group == 0 || group == 1) {
        width = group == 0 ? 11 : 14;
        height = group == 0 ? 12 : 32;
        return 0;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kMarkSizeLogCategory,
                                        u"CMapManager::GetFlashMarkSize() TYPE ERROR!! eIconType = %d\n", iconType);
    K_FATAL_CHECK(false, u"src\\MapManager", 1617, u"ERROR");
    return -1;
}

void MapMarkRefreshCircle(std::vector<SCIRCLEICON2>& circles, uint16_t index) {
    // A bad index is logged and ignored, whereas an unknown type further down also reaches the
    // fatal check. An empty list rejects index 0 here.
    if (index >= circles.size()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMarkSizeLogCategory,
                                            u"CMapManager::RefreshCircleIcon2 index %d of %d\n", int32_t(index),
                                            int32_t(circles.size()));
        return;
    }
    SCIRCLEICON2& circle = circles[index];
    // Only the picture changes; the circle's clock and active flag are untouched, so a running
    // animation goes on.
    switch (circle.nIconType) {
    case 1: circle.strPicture = u"MINIMAP.TEST01"; return;
    case 2:
    case 4: circle.strPicture = u"MINIMAP.TEST08"; return;
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMarkSizeLogCategory, u"CMapManager::RefreshCircleIcon2 eIconType = %d\n",
                                            circle.nIconType);
        K_FATAL_CHECK(false, u"src\\MapManager", 1802, u"ERROR");
    }
}

void MapMarkRefreshFlash(std::vector<SFLASHICON2>& flashes, uint16_t index) {
    if (index >= flashes.size()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMarkSizeLogCategory,
                                            u"CMapManager::RefreshFlashIcon2() index %d of %d\n", int32_t(index),
                                            int32_t(flashes.size()));
        return;
    }
    // A new flash type needs a row here and a size group in MapMarkFlashSize. The second picture
    // decides the behaviour: type 0 stands still, type 3 blinks between its two pictures.
    static constexpr struct {
        int32_t type;
        const char16_t* first;
        const char16_t* second;  // null: static
    } kFlashPictures[] = {{0, u"NMINIMAP.TEST04", nullptr},           {1, u"NMINIMAP.TEST02", nullptr},
                          {2, u"NMINIMAP.TEST03", nullptr},           {3, u"NMINIMAP.TEST04", u"NMINIMAP.TEST03"},
                          {4, u"NMINIMAP.TEST04", u"NMINIMAP.TEST02"}, {5, u"NMINIMAP.TEST02", u"NMINIMAP.TEST03"},
                          {16, u"NMINIMAP.TEST06", u"NMINIMAP.TEST05"}};
    SFLASHICON2& flash = flashes[index];
    for (const auto& row : kFlashPictures) {
        if (row.type != flash.nIconType) continue;
        flash.strPicture = row.first;
        if (row.second) {
            // Both pictures are in place before blinking starts. Each refresh of a blinking type
            // restarts its timer, so frequent refreshes would hold it on the first picture.
            flash.SetSecondPicture(row.second);
            flash.SetFlashing();
        } else {
            // A second picture left from an earlier type does no harm, because Render reads only
            // the first one for a static mark.
            flash.SetStatic();
        }
        return;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kMarkSizeLogCategory,
                                        u"CMapManager::RefreshFlashIcon2() ERROR!! eIconType = %d\n", flash.nIconType);
    K_FATAL_CHECK(false, u"src\\MapManager", 1857, u"ERROR");
}

// ---- pawn marks ----------------------------------------------------------------------

namespace {

void PawnMarkDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

int MapMarkPawnSize(int32_t kind, uint64_t uid, int32_t& width, int32_t& height) {
    // Kinds are compared whole, not as bit flags: a combined value such as 3 goes to the default
    // and fails.
    switch (kind) {
    case 1:
    case 2:
    case 4: width = 10; height = 10; return 0;
    case 8: width = 12; height = 13; return 0;
    case 16:
    case 2048: {
        SMapWindowHooks::SActor actor;
        // Only an actor that is found and is not an NPC is refused. One that is not found still
        // gets 13 by 13, so a mark can outlive its NPC's presence in sight.
        if (SMapWindowHooks::FindActor(uid, actor) && !actor.bNPC) {
            PawnMarkDebugText(u"Debug：CMapManager::GetPawnMarkSize() eKNPCBase_Role");
            return -1;
        }
        width = 13;
        height = 13;
        return 0;
    }
    case 32: width = 15; height = 20; return 0;
    case 64: width = 11; height = 11; return 0;
    case 128:
    case 256:
    case 512:
    case 65536: width = 16; height = 16; return 0;
    case 1024: width = 33; height = 24; return 0;
    case 4096:
    case 8192:
    case 16384:
    case 32768: width = 11; height = 12; return 0;
    default: PawnMarkDebugText(u"Debug：CMapManager::GetPawnMarkSize() eIconType"); return -1;
    }
}

// Works from the NPC's id instead of an actor's uid, and accepts fewer kinds than MapMarkPawnSize:
// 2 or 512, for example, fail here.
int MapMarkNPCPawnSize(int32_t kind, int32_t npcId, int32_t& width, int32_t& height) {
    SZoneMapHooks::SNpcInfo npc;
    switch (kind) {
    case 1: {
        const KOrvanLargeMapDlg* large =
            KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanLargeMapDlg>(KOrvanLargeMapDlg::kKind)
                                     : nullptr;
        // A shown boss needs an NPC record and gets 36 by 32, the size MapMarkRefreshSymbol also
        // sets, so the two must be changed together. Without the large map, kind 1 is an ordinary
        // 13 by 13 mark.
        if (large && large->ShowBoss(npcId)) {
            if (SZoneMapHooks::NpcData(npcId, npc) != 0) return -1;
            width = 36;
            height = 32;
            return 0;
        }
        width = 13;
        height = 13;
        return 0;
    }
    case 16:
    case 2048:
        // The record is looked up just to prove that the NPC exists; its contents do not affect
        // the size.
        if (SZoneMapHooks::NpcData(npcId, npc) != 0) {
            PawnMarkDebugText(u"Debug：CMapManager::GetNPCPawnMarkSize() GetNPCData");
            return -1;
        }
        width = 13;
        height = 13;
        return 0;
    case 4096:
    case 8192:
    case 16384:
    case 32768: width = 11; height = 12; return 0;
    default: PawnMarkDebugText(u"Debug：CMapManager::GetNPCPawnMarkSize() eIconType"); return -1;
    }
}

const char16_t* MapMarkSymbolPicture(int32_t kind, int32_t region, int32_t chinaMissionMark) {
    // Kinds 16 and 2048 give null like unknown ones, because MapMarkRefreshSymbol takes their
    // picture from the NPC. The mission switch affects only 128 and 256, the region only 512 and
    // 1024. The result points to a literal and must not be freed.
    switch (kind) {
    case 1: return u"NMINIMAP.SYM001";
    case 2: return u"NMINIMAP.SYM002";
    case 4: return u"NMINIMAP.SYM003";
    case 8: return u"NMINIMAP.TEST09";
    case 32: return u"NMINIMAP.MAPB06";
    case 64: return u"NMINIMAP.MAPB05";
    case 128: return chinaMissionMark ? u"MINIMAP.MIS02CN" : u"MISSION.MIS008";
    case 256: return chinaMissionMark ? u"MINIMAP.MIS01CN" : u"MINIMAP.TEST11";
    case 512: return region == 4 ? u"MINIMAP.WARPCN" : u"NMINIMAP.MAPWARP";
    case 1024: return region == 4 ? u"LARGEMAP.LAM012CN" : u"LARGEMAP.LAM012";
    case 4096: return u"NMINIMAP.TEST04";
    case 8192: return u"NMINIMAP.NPC017";
    case 16384: return u"NMINIMAP.NPC018";
    case 32768: return u"NMINIMAP.NPC016";
    case 65536: return u"NMINIMAP.SYM004";
    default: return nullptr;
    }
}

KBasicString MapMarkDebugLine(int32_t index, const SPAWNICON2& icon, bool questStates, bool commaAfterIndex) {
    KBasicString line;
    // Both formats take the same arguments in the same order, so a new field must be added to
    // both. The flag changes only the separator: "nIcon=5, NpcID=" or "nIcon=5NpcID=".
    line.sprintf(commaAfterIndex
                     ? u"(DEBUG)nIcon=%d, NpcID=%d, UID=%lld, eIconType=%d, byActiveType=%d, Size X=%d, Y=%d, "
                       u"oPosition X=%f, Y=%f, oRenderPos X=%f, Y=%f, strBackPicName=%s, nMapID=%d"
                     : u"(DEBUG)nIcon=%dNpcID=%d, UID=%lld, eIconType=%d, byActiveType=%d, Size X=%d, Y=%d, "
                       u"oPosition X=%f, Y=%f, oRenderPos X=%f, Y=%f, strBackPicName=%s, nMapID=%d",
                 index, icon.NpcID, static_cast<long long>(icon.UID), icon.eIconType, int32_t(icon.byActiveType),
                 icon.Size.x, icon.Size.y, double(icon.oPosition.x), double(icon.oPosition.y),
                 double(icon.oRenderPos.x), double(icon.oRenderPos.y), icon.strBackPicName, icon.nMapID);
    // Ids 0, 65535 and negative ones get no quest states, which keeps such values out of the
    // mission lookups.
    if (questStates && icon.NpcID >= 1 && icon.NpcID <= 65534) {
        // The manager keeps the state the marks show and the state its last
        // pass found; the plate's previous state is the shown one until the
        // plate takes the new one.
        const int32_t shown = SMissionHooks::NpcQuestState(icon.NpcID);
        KBasicString states;
        states.sprintf(u", MissionState_Icon=%d, MissionState_Emitter=%d, PrevMissionState_Emitter=%d",
                       int32_t(SMissionHooks::NpcQuestStateTmp(icon.NpcID)), shown, shown);
        line += states;
    }
    return line;
}

int MapMarkRefreshSymbol(SPAWNICON2& icon) {
    const int32_t kind = icon.eIconType;
    if (kind == 16 || kind == 2048) {
        // The NPC record names the picture: the record of the NPC in sight,
        // or, for a mark whose NPC is gone (or was never in sight), the
        // record of the mark's own NPC id.
        SMapWindowHooks::SActor actor;
        // A uid that belongs to something other than an NPC counts as not in sight, and the mark's
        // own id is used instead.
        const bool inSight = SMapWindowHooks::FindActor(icon.UID, actor) && actor.bNPC;
        if (inSight && actor.bHasNPCData) {
            icon.strBackPicName = actor.strMapPicture;
            return 0;
        }
        // An NPC in sight without loaded data is looked up by the id it has now, which takes
        // precedence over the one stored in the mark.
        const int32_t npcId = inSight ? actor.nNPCID : icon.NpcID;
        SZoneMapHooks::SNpcInfo npc;
        // Negative ids are stopped before the lookup. On failure the mark keeps its former
        // picture.
        if (npcId >= 0 && SZoneMapHooks::NpcData(npcId, npc) == 0) {
            icon.strBackPicName = npc.strMapPicture;
            return 0;
        }
        PawnMarkDebugText(inSight ? u"Debug：CMapManager::RefreshSymbolIcon2() GetNPCData"
                                  : u"Debug：CMapManager::RefreshSymbolIcon2() GetNPCData 2");
        return -1;
    }
    if (kind == 1 && KWindowManager::Exists()) {
        auto* large = KWindowManager::Instance()->FindDialog<KOrvanLargeMapDlg>(KOrvanLargeMapDlg::kKind);
        if (large && large->ShowBoss(icon.NpcID)) {
            SMapWindowHooks::SActor actor;
            // The actor in sight supplies the boss value; the NPC record stands in only when no
            // actor is found.
            if (!SMapWindowHooks::FindActor(icon.UID, actor)) {
                SZoneMapHooks::SNpcInfo npc;
                if (SZoneMapHooks::NpcData(icon.NpcID, npc) == 0) actor.nBossValue = npc.nBossValue;
            }
            icon.Size = {36, 32};
            // Values 4 and 3 select a picture. Any other value keeps the one the mark had, and the
            // function still reports success.
            if (actor.nBossValue == 4) icon.strBackPicName = u"MINIMAP.BOSS1CN";
            else if (actor.nBossValue == 3) icon.strBackPicName = u"MINIMAP.BOSS2CN";
            return 0;
        }
    }
    // Reached by the fixed kinds and by kind 1 when the large map shows no boss for it. Only the
    // picture is set here, so the size has to come from the size functions.
    const char16_t* picture =
        MapMarkSymbolPicture(kind, KSystemConfig::LoadedRegionNo(),
                             CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMISSIONMARK) ? 1 : 0);
    if (!picture) {
        PawnMarkDebugText(u"Debug：CMapManager::RefreshSymbolIcon2() eIconType");
        return -1;
    }
    icon.strBackPicName = picture;
    return 0;
}
