// KOrvanLargeMapDlg: the zone map's map, coordinates, input, show options
// and drawing (docs/maps.md, "The zone map"). Its marks are in
// KOrvanLargeMapDlg_Marks.cpp.
#include "maps/KOrvanLargeMapDlg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/GamePlaySettings.h"
#include "base/MapWindowHooks.h"
#include "base/OrvansDialogKinds_Maps.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/FrameTimer.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KConfigTokenBase.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "team/TeamSignManager.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"

// Shows the current zone as a picture with marks on it and turns presses on that picture into
// walks and team signs. Positions pass through three spaces: world units, map cells of 8 units,
// and window pixels. The Trans methods step between them with the bounds, zoom and margins kept in
// members. UpdateMapData sets bounds and zoom and empties the mark lists, so marks must be laid
// down after it. Each tick then refreshes player, margins and marks in that order, RenderWindow
// draws from the result, and the mouse handlers run the conversions backwards.
IMPLEMENT_KRUNTIME_CLASS(KOrvanLargeMapDlg, KDialogBase, 0)

const uint16_t KOrvanLargeMapDlg::kKind = eDialog_LargeMapDlg;

namespace {

constexpr int kZoneLogCategory = 13;
// Values for ShowWindow and ShowDialog. Hiding is 1, not 0, so a bool must go through ZoneSetShown
// and not be passed on directly.
constexpr int32_t kZoneShowFocus = 18, kZoneHide = 1;
constexpr uint16_t kOptionDialogKind = 0x20D;
// The option file and the interface file both use this section. OnCommand writes under it what
// DisableShowInfo reads back, so the two must keep the same name.
constexpr const char16_t* kOptionSection = u"UIOPTIONSAVE";

// Gives null while no window manager exists, so callers test the pointer before use.
KWindowManager* ZoneWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// The text stays empty when there is no window manager.
KBasicString ZoneUIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager* windows = ZoneWindows()) windows->GetUIStringbyID(int32_t(id), &text);
    return text;
}

// The text goes in as an argument and not as the format, so a percent sign inside it is printed as
// it stands.
void ZoneLog(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kZoneLogCategory, u"%s\n", text);
}

void ZoneSetShown(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? kZoneShowFocus : kZoneHide, 0);
}

// A null pointer or a window that is no check box fails the cast and counts as unchecked.
int32_t ZoneCheckState(KWindowBase* window) {
    auto* box = dynamic_cast<KCheckBox*>(window);
    return box ? box->GetCheck() : 0;
}

// Sets the box from code, with a null or foreign window ignored. The button state goes back to 0
// first, and any non-zero value is stored as 1.
void ZoneSetCheckState(KWindowBase* window, int32_t on) {
    if (auto* box = dynamic_cast<KCheckBox*>(window)) {
        box->ForceButtonState(0);
        box->SetCheck(on ? 1 : 0);
    }
}

// The option file's switch (SHOWOTHERNPC, SHOWMONSTER): 1 when the key
// exists with a non-zero number.
bool OptionFileSwitch(const char16_t* key) {
    if (!KOptionConfig::Exists()) return false;
    KBasicString value;
    // GetVarValue answers 100 when the key was found; any other answer counts as switched off.
    if (KOptionConfig::Instance()->GetVarValue(KBasicString(kOptionSection), KBasicString(key), value) != 100)
        return false;
    return value.ToInt() != 0;
}

// The interface file's key: 1 and its number when present.
bool InterfaceValue(const char16_t* key, int32_t& value) {
    KConfigTokenBase* settings = SGamePlaySettings::InterfaceSettings();
    KBasicString text;
    // On failure the caller's value is left untouched, so a default set beforehand survives.
    if (!settings || settings->GetVarValue(KBasicString(kOptionSection), KBasicString(key), text) != 100) return false;
    value = text.ToInt();
    return true;
}

// Without a timer the clock reads 0. TeamSignAt then sees a clock that went back, once a later
// time has been stored.
double FrameSeconds() { return CFrameTimer::Exists() ? CFrameTimer::Instance()->m_dTotalTime : 0.0; }

}  // namespace

void KOrvanLargeMapDlg::class_PropertiesSetup() {}

// ---- set-up ---------------------------------------------------------------------------------

void KOrvanLargeMapDlg::BindChildren() {
    // Children are bound by their place in the window's child list: 0 to 6 are the controls, 7 to
    // 13 the frame pieces. A short list leaves the remaining pointers null. Changing the order of
    // the children in the layout changes which control each member means.
    K_GUARD_BEGIN
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pCloseBtn = child(0);
    m_pMonsterLabel = child(1);
    m_pMonsterCheck = child(2);
    m_pNpcLabel = child(3);
    m_pNpcCheck = child(4);
    m_pCoordTitle = child(5);
    m_pCoordLabel = child(6);
    for (int32_t i = 0; i < 7; ++i) m_pTitlePiece[i] = child(7 + i);
    K_GUARD_END(u"KOrvanLargeMapDlg::BindChildren")
}

// Binds the children first, since all later steps work on those pointers. The show mode is built
// before DisableShowInfo passes the saved switches on through the hooks.
void KOrvanLargeMapDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    BindChildren();
    if (m_pCloseBtn) {
        // The handler keeps a plain pointer to this dialog, so the button must not be pressed
        // after the dialog is gone. It hides the dialog by kind through the manager, as OnCancel
        // does.
        m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) {
            if (KWindowManager* windows = ZoneWindows()) windows->ShowDialog(kZoneHide, kKind, 0);
        };
        // The frame's corner piece, listed after the button, lies over it:
        // raised above the pieces, the button is drawn over the frame and
        // gets its presses (a window hands the mouse to its topmost child).
        MoveClientToTop(m_pCloseBtn);
    }
    const bool coordinates = CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWPLAYERCOORDINATE);
    const KColor blue(0xFF, 0x00, 0x00, 0xFF);
    // The caption is shown as a normal child, but the value label is hidden even when coordinates
    // are on, because RenderWindow draws it itself. Without a caption or with the switch off, both
    // are hidden.
    if (m_pCoordTitle && coordinates) {
        ZoneSetShown(m_pCoordTitle, true);
        ZoneSetShown(m_pCoordLabel, false);
        m_pCoordTitle->SetStaticText(blue, 0);
        if (m_pCoordLabel) m_pCoordLabel->SetStaticText(blue, 0);
    } else {
        ZoneSetShown(m_pCoordTitle, false);
        ZoneSetShown(m_pCoordLabel, false);
    }
    ChangeZoomRate(1.0f);
    m_dwShowMode = 0;
    // Each mark kind is one bit, and these nine are on from the start; together they give 69100.
    // As used by the mark code, 4 and 65536 are living team members, 8 dead ones, 64 members on
    // other maps, 128 and 256 mission NPCs, 1024 warp points and 32 the arrow drawn last. Kinds 1
    // and 16 depend on the option file.
    for (uint32_t kind : {32u, 4u, 65536u, 64u, 8u, 2048u, 128u, 256u, 1024u}) m_dwShowMode |= kind;
    if (OptionFileSwitch(u"SHOWOTHERNPC")) m_dwShowMode |= 16u;
    if (OptionFileSwitch(u"SHOWMONSTER")) m_dwShowMode |= 1u;
    // From here the window manager ticks this dialog, so Destroy must take it off the list again.
    if (KWindowManager* windows = ZoneWindows()) windows->RegisterTickDialog(this);
    DisableShowInfo();
    // Read once here, as UpdateMissionState appends these endings on its passes: index 0 for quest
    // status 3, index 1 for quest status 1.
    m_strMissionSuffix[0] = ZoneUIText(7015);
    m_strMissionSuffix[1] = ZoneUIText(7016);
    K_GUARD_END(u"KOrvanLargeMapDlg::InitWindow")
}

// The mark lists go first, then the dialog leaves the tick list before the base class tears the
// window down, so no tick reaches a half-destroyed dialog.
void KOrvanLargeMapDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecPawnIcon.clear();
    m_vecCircleIcon.clear();
    m_vecPreLoadNPC.clear();
    if (KWindowManager* windows = ZoneWindows()) windows->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanLargeMapDlg::Destroy")
}

// ---- coordinates ----------------------------------------------------------------------------

void KOrvanLargeMapDlg::ChangeZoomRate(float rate) {
    // Sets the scale in pixels per map cell and the number of cells that fit the area at that
    // scale. With an area of 512 pixels, a rate of 0.5 gives a span of 1024 cells. The negated
    // test also refuses NaN, which fails every comparison.
    K_GUARD_BEGIN
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        // A map without a size would divide by zero: the rate stays.
        ZoneLog(u"KOrvanLargeMapDlg::ChangeZoomRate: a rate of zero or below is refused; the rate stays");
        return;
    }
    m_fZoomRate = rate;
    m_nViewSpan = int32_t(float(kAreaSize) / rate);
    K_GUARD_END(u"KOrvanLargeMapDlg::ChangeZoomRate")
}

// The picture has world +Y to the right and world +X upwards, so the axes swap and X is turned
// round. On a level of 8192 by 8192 the bounds are -4096 to 4096: world (0, 0) becomes cell (512,
// 512), and world (4096, -4096) becomes cell (0, 0), the top left.
void KOrvanLargeMapDlg::TransWorldPosToMapPos(int32_t wx, int32_t wy, KPoint& out) const {
    K_GUARD_BEGIN
    out.x = int32_t((float(wy) - m_fMapMinY) * 0.125f);
    out.y = int32_t((m_fMapMaxX - float(wx)) * 0.125f);
    K_GUARD_END(u"KOrvanLargeMapDlg::TransWorldPosToMapPos")
}

// Goes back from a cell to its edge in world units, so the fraction lost on the way in is not
// regained. With a greatest X of 4096, world X 5 falls in row 511 and comes back as 8.
void KOrvanLargeMapDlg::TransMapPosToWorldPos(int32_t mx, int32_t my, KPoint& out) const {
    K_GUARD_BEGIN
    out.x = int32_t(m_fMapMaxX - 8.0f * float(my));
    out.y = int32_t(m_fMapMinY + 8.0f * float(mx));
    K_GUARD_END(u"KOrvanLargeMapDlg::TransMapPosToWorldPos")
}

// Width and height are the size of the picture to be placed: half of each is taken off so that its
// centre lies on the cell. Pass 0, 0 for a bare point. With zoom 0.5, margin 0 and width 16, cell
// 512 gives kAreaMin + 256 - 8.
void KOrvanLargeMapDlg::TransMapPosToWindowPos(int32_t mx, int32_t my, KPoint& out, int32_t width,
                                               int32_t height) const {
    K_GUARD_BEGIN
    out.x = int32_t((float(mx) - m_fMarginX) * m_fZoomRate + float(kAreaMin - width / 2));
    out.y = int32_t((float(my) - m_fMarginY) * m_fZoomRate + float(kAreaMin - height / 2));
    K_GUARD_END(u"KOrvanLargeMapDlg::TransMapPosToWindowPos")
}

// Undoes TransMapPosToWindowPos, apart from the rounding to whole numbers, when it is given the
// same width and height. The division relies on ChangeZoomRate having refused a zero rate.
void KOrvanLargeMapDlg::TransWindowPosToMapPos(int32_t x, int32_t y, KPoint& out, int32_t width,
                                               int32_t height) const {
    K_GUARD_BEGIN
    out.x = int32_t(float(width / 2 + x - kAreaMin) / m_fZoomRate + m_fMarginX);
    out.y = int32_t(float(height / 2 + y - kAreaMin) / m_fZoomRate + m_fMarginY);
    K_GUARD_END(u"KOrvanLargeMapDlg::TransWindowPosToMapPos")
}

// Tests against the whole dialog, frame included and both edges counted, not against the smaller
// map area that ClampToMapArea uses.
int32_t KOrvanLargeMapDlg::CheckInsideRange(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    return x >= 0 && x <= kDialogSize && y >= 0 && y <= kDialogSize ? 1 : 0;
    K_GUARD_END(u"KOrvanLargeMapDlg::CheckInsideRange")
}

void KOrvanLargeMapDlg::ClampToMapArea(KPoint& p) {
    K_GUARD_BEGIN
    p.x = std::clamp(p.x, kAreaMin, kAreaMax);
    p.y = std::clamp(p.y, kAreaMin, kAreaMax);
    K_GUARD_END(u"KOrvanLargeMapDlg::ClampToMapArea")
}

// Gives the direction of (x, y) as an angle from 0 up to 2 pi, which acos alone cannot, as it
// covers just half the circle. For (0, -5) the cosine is 0, so the result is 2 pi - pi/2 = 3 pi/2.
float KOrvanLargeMapDlg::CalcRadianByACos(float x, float y) {
    K_GUARD_BEGIN
    const float len = std::sqrt(x * x + y * y);
    // Points on the x axis are settled here, and the zero vector gets angle 0 instead of a
    // division by zero.
    if (y == 0.0f || !(len > 0.0f)) return x < 0.0f ? std::numbers::pi_v<float> : 0.0f;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const float c = std::clamp(x / len, -1.0f, 1.0f);
    return y > 0.0f ? std::acos(c) : 2.0f * std::numbers::pi_v<float> - std::acos(c);
    K_GUARD_END(u"KOrvanLargeMapDlg::CalcRadianByACos")
}

// Finds which map cell stands at the area's top-left corner, with the player in the middle where
// the map's edges allow it. It reads the player position, bounds and view span, so it must run
// after these are set and before marks are placed by window position.
void KOrvanLargeMapDlg::CalcMapMarginOffset() {
    K_GUARD_BEGIN
    const int32_t n = m_nViewSpan;
    // Half the visible span in world units: 1024 cells of 8 units give 4096.
    const float d = float(n) * 8.0f * 0.5f;
    const float w = m_fMapMaxX - m_fMapMinX, h = m_fMapMaxY - m_fMapMinY;
    // Bounds with no extent would divide by zero below. A level one unit wide does this, as its
    // halves are rounded down to 0.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        m_fMarginX = m_fMarginY = 0.0f;
        return;
    }
    const float px = m_vPlayerPos[0], py = m_vPlayerPos[1];
    const float cellsW = w * 0.125f, cellsH = h * 0.125f;
    m_fMarginX = ((py - m_fMapMinY - d) / h) * cellsW;
    m_fMarginY = ((m_fMapMaxX - px - d) / w) * cellsH;
    // The whole map is drawn unshifted in the area, so the view is clamped
    // into the map on every size (not only when zoom x span comes to 512
    // exactly): where the map fits, both margins are 0 and the marks stay
    // on the picture.
    auto clampMargin = [n, this](float margin, float cells) {
        // The half pixel absorbs rounding in the zoom. 1024 cells at 0.5 fill 512 pixels and get
        // margin 0; 2048 cells at 0.5 need 1024 pixels, so their margin may run from 0 to 2048
        // less the span.
        if (cells * m_fZoomRate <= float(kAreaSize) + 0.5f) return 0.0f;
        return std::clamp(margin, 0.0f, std::max(0.0f, cells - float(n)));
    };
    m_fMarginX = clampMargin(m_fMarginX, cellsW);
    m_fMarginY = clampMargin(m_fMarginY, cellsH);
    K_GUARD_END(u"KOrvanLargeMapDlg::CalcMapMarginOffset")
}

// ---- the map --------------------------------------------------------------------------------

void KOrvanLargeMapDlg::UpdateMapData() {
    K_GUARD_BEGIN
    int32_t width = 0, height = 0;
    const SMapData* map = CurrentMap(width, height);
    UpdateMapData(map, width, height);
    K_GUARD_END(u"KOrvanLargeMapDlg::UpdateMapData")
}

void KOrvanLargeMapDlg::UpdateMapData(const SMapData* map, int32_t levelWidth, int32_t levelHeight) {
    K_GUARD_BEGIN
    ++m_nMapReloads;
    // Record and size are kept so that RefreshMapIfChanged can tell a new map from the loaded one.
    // The record is compared by its address.
    m_pLoadedMap = map;
    m_nLoadedWidth = levelWidth;
    m_nLoadedHeight = levelHeight;
    m_strMapPicName = map ? map->m_strLargeMapPic : KBasicString();
    m_strMapName = map ? map->m_strMapName : KBasicString();
    m_strMapSubName = map ? map->m_strSubTitle : KBasicString();
    m_nMapSizeValue = map ? map->m_nMapSize : 0;
    // The world's origin lies in the middle of the level, so the bounds are plus and minus half
    // its size, rounded down to whole units.
    if (levelWidth > 0 && levelHeight > 0) {
        m_fMapMaxX = float(levelWidth / 2);
        m_fMapMinY = -float(levelHeight / 2);
        m_fMapMinX = -float(levelWidth / 2);
        m_fMapMaxY = float(levelHeight / 2);
        m_bMapUsable = 1;
        // The zoom makes the level's width fill the area exactly. With an area of 512, a width of
        // 8192 is 1024 cells and the rate becomes 0.5. The height plays no part;
        // CalcMapMarginOffset deals with a map that is taller.
        ChangeZoomRate(float(kAreaSize) / ((m_fMapMaxX - m_fMapMinX) * 0.125f));
    } else {
        // No usable level: the rate stays, nothing is drawn.
        m_bMapUsable = 0;
        m_strMapPicName = KBasicString();
        KBasicString line;
        line.sprintf(u"KOrvanLargeMapDlg::UpdateMapData: the level's size %d x %d cannot be shown; the map stays empty",
                     levelWidth, levelHeight);
        ZoneLog(line.c_str());
    }
    // The old marks hold cells measured with the previous bounds, so none may survive a reload.
    // The footprints of the last walk are switched off with them.
    m_vecPawnIcon.clear();
    m_vecCircleIcon.clear();
    m_vecPreLoadNPC.clear();
    m_bShowFootPrint = 0;
    OnDirtyNotify();
    // Without a record there is no instance type to judge, so the hidden state and the check boxes
    // stay as they are.
    if (!map) return;
    const bool restricted = SMapData::IsRestrictedInstanceType(map->m_eInstanceType);
    // With the switch on, a restricted instance hides the window, its check boxes and labels, and
    // drops kinds 1 and 16. Other maps bring the controls back. With the switch off, just the
    // window is hidden. No branch clears m_bHidden.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEINSTANCELARGEMAP)) {
        if (restricted) {
            m_bHidden = 1;
            ClearShowMode(1u | 16u);
            for (KWindowBase* w : {m_pMonsterLabel, m_pNpcLabel, m_pMonsterCheck, m_pNpcCheck}) ZoneSetShown(w, false);
        } else {
            for (KWindowBase* w : {m_pMonsterLabel, m_pNpcLabel, m_pMonsterCheck, m_pNpcCheck}) ZoneSetShown(w, true);
            // A checked box switches its kind on again after a restricted map cleared it. An
            // unchecked box changes nothing here.
            if (ZoneCheckState(m_pMonsterCheck)) SetShowMode(1u);
            if (ZoneCheckState(m_pNpcCheck)) SetShowMode(16u);
        }
    } else if (restricted) {
        m_bHidden = 1;
    }
    K_GUARD_END(u"KOrvanLargeMapDlg::UpdateMapData")
}

// Despite its name it applies the saved switches: each goes to the hooks and to its check box.
// Nothing happens while no option dialog exists. The kinds 3 for monsters and 2 for NPCs are the
// ones OnCommand sends.
void KOrvanLargeMapDlg::DisableShowInfo() {
    K_GUARD_BEGIN
    if (!SZoneMapHooks::OptionDialogExists()) return;
    const KColor white(0xFF, 0xFF, 0xFF, 0xFF);
    for (KWindowBase* label : {m_pMonsterLabel, m_pNpcLabel})
        if (label) label->SetStaticText(white, 0);
    const struct {
        const char16_t* key;
        int32_t kind;
        KWindowBase* box;
    } switches[] = {{u"SHOWMONSTER", 3, m_pMonsterCheck}, {u"SHOWNPC", 2, m_pNpcCheck}};
    for (const auto& s : switches) {
        int32_t value = 1;
        if (!InterfaceValue(s.key, value)) value = 1;  // a missing key shows the marks
        SZoneMapHooks::SetMapShow(s.kind, value);
        ZoneSetCheckState(s.box, value);
    }
    K_GUARD_END(u"KOrvanLargeMapDlg::DisableShowInfo")
}

// ---- tick -----------------------------------------------------------------------------------

void KOrvanLargeMapDlg::RefreshMapIfChanged() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    if (!SMapWindowHooks::MainPlayer(me) || !me.pMapData) return;
    const KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    const int32_t w = terrain ? terrain->m_nTerrainWidth : 0, h = terrain ? terrain->m_nTerrainHeight : 0;
    // The same record with the same level (or no level to measure yet).
    if (me.pMapData == m_pLoadedMap && ((w == m_nLoadedWidth && h == m_nLoadedHeight) || w <= 0 || h <= 0)) return;
    // The reload may set the hidden flag but must not lose one that was already set, so the old
    // value is merged back afterwards.
    const int32_t hidden = m_bHidden;
    UpdateMapData(me.pMapData, w, h);
    // The marks come after UpdateMapData, which empties the lists and sets the bounds that turn
    // their world positions into cells.
    PreLoadNPCPawnIcon();
    PreLoadWarpIcon();
    m_bHidden = m_bHidden || hidden;
    K_GUARD_END(u"KOrvanLargeMapDlg::RefreshMapIfChanged")
}

// A hidden map does no work, so OnShowWindow has to catch up on a map change. When no player is
// found, the last known position stays in use.
void KOrvanLargeMapDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const double dt = std::isfinite(elapsed) && elapsed > 0.0 ? elapsed : 0.0;
    RefreshMapIfChanged();
    if (m_bHidden) return;  // the new map is one the zone map does not show
    SMapWindowHooks::SMainPlayer me;
    if (SMapWindowHooks::MainPlayer(me)) {
        m_vPlayerPos[0] = me.fX;
        m_vPlayerPos[1] = me.fY;
        m_vPlayerPos[2] = me.fZ;
    }
    // Comes before the team update, which stores border marks by converting window positions with
    // these margins.
    CalcMapMarginOffset();
    UpdateTeamState();
    UpdateMissionState();
    TickCircles(dt);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanLargeMapDlg::TickWindow")
}

// ---- input ----------------------------------------------------------------------------------

int KOrvanLargeMapDlg::WalkToWindowPoint(const KPoint& local) {
    K_GUARD_BEGIN
    KPoint p = local;
    ClampToMapArea(p);
    KPoint m, w;
    TransWindowPosToMapPos(p.x, p.y, m, 0, 0);
    TransMapPosToWorldPos(m.x, m.y, w);
    const int walked = SZoneMapHooks::WalkToWorldPoint(w.x, w.y);
    if (walked) m_bShowFootPrint = 1;
    return walked;
    K_GUARD_END(u"KOrvanLargeMapDlg::WalkToWindowPoint")
}

int KOrvanLargeMapDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    // The children first (the dialog is brought to the top but not dragged:
    // a press on the map walks, it does not take the mouse).
    if (!m_pParent)
        if (KWindowManager* windows = ZoneWindows()) windows->MoveToTop(this);
    if (KWindowBase::OnLButtonDown(origin, cursor)) return 1;
    SMapWindowHooks::SMainPlayer me;
    // Without a player or on a restricted map the press is still consumed, so it does not reach
    // the world behind the window.
    if (!SMapWindowHooks::MainPlayer(me) || !me.pMapData || SMapData::IsRestrictedInstanceType(me.pMapData->m_eInstanceType))
        return 1;
    const KPoint at = GetWindowPos();
    WalkToWindowPoint(KPoint{cursor.x - at.x, cursor.y - at.y});
    return 1;
    K_GUARD_END(u"KOrvanLargeMapDlg::OnLButtonDown")
}

int KOrvanLargeMapDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonUp(origin, cursor);
    // The hook gets the cursor unconverted, unlike the press, and the release counts as handled
    // whatever the base class says.
    SZoneMapHooks::ReleaseWalkPress(cursor.x, cursor.y);
    return 1;
    K_GUARD_END(u"KOrvanLargeMapDlg::OnLButtonUp")
}

// Sends the world point under the cursor to the team, at most once per kTeamSignInterval seconds.
// Returns 1 when the hook reports success, which it does with 0.
int KOrvanLargeMapDlg::TeamSignAt(const KPoint& local, double now) {
    K_GUARD_BEGIN
    KPoint m, w;
    TransWindowPosToMapPos(local.x, local.y, m, 0, 0);
    TransMapPosToWorldPos(m.x, m.y, w);
    const double d = now - m_dLastTeamSignTime;
    if (d < 0.0) {
        m_dLastTeamSignTime = now;  // the clock went back: it only resets
        return 0;
    }
    if (d <= kTeamSignInterval) return 0;
    // Stored before sending, so a failed notice uses up the interval as well.
    m_dLastTeamSignTime = now;
    return SZoneMapHooks::TeamMapNotify(float(w.x), float(w.y)) == 0 ? 1 : 0;
    K_GUARD_END(u"KOrvanLargeMapDlg::TeamSignAt")
}

int KOrvanLargeMapDlg::OnRButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const KPoint at = GetWindowPos();
    // The result is dropped: a sign refused by the interval does not stop the base class from
    // getting the press.
    TeamSignAt(KPoint{cursor.x - at.x, cursor.y - at.y}, FrameSeconds());
    return KDialogBase::OnRButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanLargeMapDlg::OnRButtonDown")
}

// Does nothing while the close button is in state 2. Otherwise it hides the dialog just as the
// button does.
void KOrvanLargeMapDlg::OnCancel() {
    K_GUARD_BEGIN
    if (auto* button = dynamic_cast<KButtonBase*>(m_pCloseBtn); button && button->m_nButtonState == 2) return;
    if (KWindowManager* windows = ZoneWindows()) windows->ShowDialog(kZoneHide, kKind, 0);
    K_GUARD_END(u"KOrvanLargeMapDlg::OnCancel")
}

int KOrvanLargeMapDlg::OnCommand(uint32_t command, intptr_t param) {
    // The command carries the event in its low 16 bits and a sub-code in its high 16 bits.
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu, sub = command >> 16;
    if (event == 1 && (sub == 16 || sub == 32 || sub == 48)) {
        const KPoint at = GetWindowPos();
        // The cursor is packed into one value, x in the low word and y in the high word:
        // 0x0064012C is x 300, y 100. The cast to unsigned keeps the shift free of sign bits.
        const KPoint point{int32_t(uintptr_t(param) & 0xFFFFu), int32_t((uintptr_t(param) >> 16) & 0xFFFFu)};
        WalkToWindowPoint(KPoint{point.x - at.x, point.y - at.y});
        return 1;
    }
    // A check box changed: the high word of the parameter is its id, the low word its state. The
    // change takes effect at once and is then saved, so DisableShowInfo finds it at the next
    // set-up. Unknown ids are consumed without effect.
    if (event == 7) {
        if (!SZoneMapHooks::OptionDialogExists()) return 1;
        const int32_t id = int32_t((uintptr_t(param) >> 16) & 0xFFFFu);
        const int32_t checked = int32_t(uintptr_t(param) & 0xFFFFu) ? 1 : 0;
        const char16_t* key = id == kMonsterCheckId ? u"SHOWMONSTER" : id == kNpcCheckId ? u"SHOWNPC" : nullptr;
        if (!key) return 1;
        SZoneMapHooks::SetMapShow(id == kMonsterCheckId ? 3 : 2, checked);
        if (KConfigTokenBase* settings = SGamePlaySettings::InterfaceSettings()) {
            KBasicString value;
            value.sprintf(u"%d", checked);
            settings->SetVarValue(KBasicString(kOptionSection), KBasicString(key), value);
            SGamePlaySettings::SaveInterfaceSettings();
        }
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanLargeMapDlg::OnCommand")
}

int KOrvanLargeMapDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const KPoint at = GetWindowPos();
    const KPoint local{cursor.x - at.x, cursor.y - at.y};
    if (CheckInsideRange(local.x, local.y)) {
        // The tip window is given a pointer to this member, so it is emptied and refilled here
        // rather than built as a local.
        m_oTipData.Clear();
        std::vector<SMapMarkTipLine> labels;
        CollectMarkLabels(local, labels);
        for (const SMapMarkTipLine& line : labels)
            m_oTipData.AddNewLineString(line.strText, line.nWidth, 0, line.colour, 1, 0);
        KWindowManager* windows = ZoneWindows();
        // Right and bottom edges are excluded. Over the close button the tip is not hidden,
        // because QueryTipData supplies one there and hiding it on each move would fight with it.
        const bool overClose = m_pCloseBtn && local.x >= m_pCloseBtn->m_nX &&
                               local.x < m_pCloseBtn->m_nX + m_pCloseBtn->m_nWidth && local.y >= m_pCloseBtn->m_nY &&
                               local.y < m_pCloseBtn->m_nY + m_pCloseBtn->m_nHeight;
        if (windows) {
            if (!labels.empty()) windows->ShowTip(cursor, &m_oTipData, 0, 0, 0, 0);
            else if (!overClose) windows->HideTip();
        }
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanLargeMapDlg::OnMouseMove")
}

int KOrvanLargeMapDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // Ticks stop while the map is hidden, so a change of zone in the meantime is picked up
        // here.
        RefreshMapIfChanged();
        // Each guide tip pops up on opening for as long as its game function flag, 42 or 43, is
        // not set.
        if (!SMapWindowHooks::GameFunctionFlag(0, 42))
            SMapWindowHooks::PopGuideTip(42, 0xFE0D, ZoneUIText(14197));
        if (!SMapWindowHooks::GameFunctionFlag(0, 43))
            SMapWindowHooks::PopGuideTip(43, 0xFE0E, ZoneUIText(14198));
    } else if (KWindowManager* windows = ZoneWindows()) {
        windows->HideTip();
    }
    return result;
    K_GUARD_END(u"KOrvanLargeMapDlg::OnShowWindow")
}

int KOrvanLargeMapDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 2;
    if (direction) *direction = 0;
    m_oTipData.Clear();
    if (index != -1 || !hovered || hovered != m_pCloseBtn) return 1;
    m_oTipData.AddNewLineString(ZoneUIText(16223), 290, 0, KColor(255, 255, 255, 255), 1, 0);
    if (data) *data = &m_oTipData;
    return 0;
    K_GUARD_END(u"KOrvanLargeMapDlg::QueryTipData")
}

void KOrvanLargeMapDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strMapName.IsEmpty()) out.PushBack(m_strMapName);
    // Then the names of the marks it draws (the hover tip's lines), so that
    // the window tree tells which marks the map shows.
    for (const auto& icon : m_vecPawnIcon)
        if (!icon->strName.IsEmpty() && (IsShown(icon->eIconType) || ShowBoss(icon->NpcID))) out.PushBack(icon->strName);
    K_GUARD_END(u"KOrvanLargeMapDlg::GetDrawnTexts")
}

// ---- drawing --------------------------------------------------------------------------------

void KOrvanLargeMapDlg::RenderMapTitle(const KPoint& origin) {
    K_GUARD_BEGIN
    static constexpr int32_t kPieceX[7] = {0, 556, 0, 556, 0, 44, 556};
    static constexpr int32_t kPieceY[7] = {0, 0, 44, 44, 556, 556, 556};
    KColor white(GetAlphaLevel(0), 255, 255, 255);
    // The geometry above places each piece, whatever its own place inside
    // the window.
    for (int32_t i = 0; i < 7; ++i)
        if (KWindowBase* piece = m_pTitlePiece[i])
            DrawWindowPictureAt(*piece, float(origin.x + kPieceX[i]), float(origin.y + kPieceY[i]), white);
    K_GUARD_END(u"KOrvanLargeMapDlg::RenderMapTitle")
}

void KOrvanLargeMapDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !g_KRenderInterface) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white(alpha, 255, 255, 255);
    // The frame and the map first, then the children over them: the
    // captions and check boxes on the frame's lower strip.
    RenderMapTitle(at);
    // The picture starts at the window's top edge, not at kAreaMin, and ends at 556, where the
    // lower strip begins. The space behind the title is thus filled too.
    if (m_bMapUsable && !m_strMapPicName.IsEmpty())
        renderer->DrawTile(m_strMapPicName, 0.0f, 0.0f, float(at.x + kAreaMin), float(at.y), float(kAreaSize), 556.0f,
                           1.0f, 1.0f, 0, &white, 0, 0, 1);
    RenderChilds(at, mode);
    if (m_bShowFootPrint) {
        SZoneMapHooks::FootPrints(m_vecFootPrint);
        // The list is flat, x then y for each step. Testing i + 1 leaves out a last number without
        // a partner.
        for (size_t i = 0; i + 1 < m_vecFootPrint.size(); i += 2) {
            KPoint m, w;
            TransWorldPosToMapPos(int32_t(m_vecFootPrint[i]), int32_t(m_vecFootPrint[i + 1]), m);
            TransMapPosToWindowPos(m.x, m.y, w, 0, 0);
            renderer->DrawTile(KBasicString(u"MINIMAP.SYM001"), 0.0f, 0.0f, float(at.x + w.x), float(at.y + w.y),
                               10.0f, 10.0f, 0.5f, 0.5f, 0, &white, 0, 0, 1);
        }
    }
    RenderObjectMark(at);
    if (CTeamSignManager::Exists()) {
        // Lets the team sign manager place its 16-pixel icons without knowing zoom or margins. The
        // conversion takes off half the size, so adding 8 tests the icon's centre against the
        // window. The object lives on the stack for this one call.
        struct SView : ITeamSignMapView {
            const KOrvanLargeMapDlg* pMap = nullptr;
            int TeamSignWindowPos(int32_t mx, int32_t my, int32_t& x, int32_t& y) const override {
                KPoint w;
                pMap->TransMapPosToWindowPos(mx, my, w, 16, 16);
                x = w.x;
                y = w.y;
                return CheckInsideRange(w.x + 8, w.y + 8);
            }
        } view;
        view.pMap = this;
        CTeamSignManager::Instance()->RenderLargeMapIcon(view, at, alpha);
    }
    if (!m_strMapName.IsEmpty()) {
        const KColor title(255, 255, 255, 145);
        const float width = renderer->CalcTextWidth(m_strMapName.c_str(), 26, 0);
        // Centred by hand from the measured width: a text 200 wide in a window 600 wide starts 200
        // pixels in.
        renderer->DrawText(int32_t((float(m_nWidth) - width) * 0.5f + float(at.x)), at.y + 20, m_strMapName.c_str(),
                           &title, 0xFF000000u, 0, 26);
        const int32_t region = KSystemConfig::LoadedRegionNo();
        // Regions 6 and 7 get no subtitle.
        if (region != 6 && region != 7 && !m_strMapSubName.IsEmpty()) {
            const float subWidth = renderer->CalcTextWidth(m_strMapSubName.c_str(), 14, 0);
            renderer->DrawText(int32_t((float(m_nWidth) - subWidth) * 0.5f + float(at.x)), at.y + 51,
                               m_strMapSubName.c_str(), &title, 0xFF000000u, 0, 14);
        }
    }
    SMapWindowHooks::SMainPlayer me;
    if (m_pCoordLabel && CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWPLAYERCOORDINATE) &&
        SMapWindowHooks::MainPlayer(me) && me.pMapData) {
        const int32_t half = me.pMapData->m_nMapSize / 2;
        KBasicString text;
        // World positions count from the map's middle, so half the map size moves them to its
        // corner. Y comes first because it runs to the right on the map. With a size of 1000, X
        // -500 and Y 0 read "500,0".
        text.sprintf(u"%d,%d", int32_t(me.fY) + half, int32_t(me.fX) + half);
        m_pCoordLabel->SetStaticText(text, 0);
        // The label is hidden and drawn by this step alone, at its own place
        // in the window (a window's texts are drawn from the point given
        // plus their own offsets): drawn from the window's corner the value
        // stood over the frame's top-left piece, far from its caption.
        m_pCoordLabel->RenderStaticText(KPoint{at.x + m_pCoordLabel->m_nX, at.y + m_pCoordLabel->m_nY}, mode, 0, 0);
    }
    K_GUARD_END(u"KOrvanLargeMapDlg::RenderWindow")
}
