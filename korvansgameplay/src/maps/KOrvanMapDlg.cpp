// KOrvanMapDlg: the minimap's map, coordinates, zoom, buttons, beacons and
// drawing (docs/maps.md). The marks are in KOrvanMapDlg_Marks.cpp, the team
// members' in KOrvanMapDlg_Team.cpp.
#include "maps/KOrvanMapDlg.h"

#include <algorithm>
#include <cmath>

#include "base/GamePlaySettings.h"
#include "base/MapWindowHooks.h"
#include "base/OrvansDialogKinds_Maps.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KConfigTokenBase.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "maps/KEquipDamageIconSet.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/ResourceManager.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "team/TeamSignManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KPictureBase.h"
#include "ui/KWindowManager.h"

// Draws the part of the level picture around the player in a round view and keeps it current. Each
// tick TickWindow takes the player's map and position; a changed map goes through LoadMap, which
// sets bounds, picture, zoom and button states. CalcMapMarginOffset then turns the position into
// the margin where the view starts. RenderWindow, the footprints and the team signs share that
// margin and the zoom rate, so both must be up to date before anything is placed. Clicks arrive
// through handlers set in InitWindow and end in a zoom change, another dialog or a game message.
IMPLEMENT_KRUNTIME_CLASS(KOrvanMapDlg, KDialogBase, 0)

const uint16_t KOrvanMapDlg::kKind = eDialog_MapDlg;

namespace {

constexpr int kMapLogCategory = 13;
constexpr uint16_t kZoneMapKind = 0x702, kWorldMapKind = 0x700, kRaidKind = 1542, kLobbyKind = 1546,
                   kBattleScoreKind = 1547, kAuctionBoardKind = 0x507;
// These codes go to both ShowWindow and KWindowManager::ShowDialog; SetShown and ToggleDialog
// choose between the two.
constexpr int32_t kShowFocus = 18, kHide = 1;
// Window pixels per map pixel, indexed by zoom level: level 0 is the closest view at 4 to 1, level
// 2 is 1 to 1. A smaller level number means zoomed in, which is why OnBtnZoomIn subtracts.
constexpr float kZoomRates[5] = {4.0f, 2.0f, 1.0f, 0.5f, 0.25f};

// Tests the debug switch and the string manager itself, so callers can report an odd argument
// without checking either.
void MapDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Leaves the text empty when there is no window manager, so labels and tips built from it come out
// blank.
KBasicString MapUIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &text);
    return text;
}

KWindowManager* Windows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// A dialog that is not found counts as hidden, and so does a missing window manager. ToggleDialog
// then asks for the dialog to be shown rather than hidden.
bool DialogShown(uint16_t kind) {
    KWindowManager* windows = Windows();
    KDialogBase* dialog = windows ? windows->GetDialog(kind) : nullptr;
    return dialog && !dialog->IsHidden();
}

void ToggleDialog(uint16_t kind) {
    if (KWindowManager* windows = Windows()) windows->ShowDialog(DialogShown(kind) ? kHide : kShowFocus, kind, 0);
}

bool Restricted(int32_t type) { return SMapData::IsRestrictedInstanceType(type); }

// Accepts null, because a layout with fewer children leaves button members null after
// BindChildren.
void SetShown(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? kShowFocus : kHide, 0);
}

// The four pictures of a picture button, cut at 32 x 32, one per button
// state: the name for normal (0), then "P" pressed (1), "D" disabled (2)
// and "L" hovered (3).
void SetButtonPictures(KWindowBase* window, const char16_t* name) {
    auto* button = dynamic_cast<KButtonBase*>(window);
    if (!button) return;
    button->SetStatePics(KBasicString(name));
}

}  // namespace

void KOrvanMapDlg::class_PropertiesSetup() {}

// ---- start ----------------------------------------------------------------------------------

void KOrvanMapDlg::Init() {
    K_GUARD_BEGIN
    for (KWindowBase*& beacon : m_pBeacon) beacon = nullptr;
    // Strings 2908 to 2911 fill the four slots: 0 and 1 are the labels in ShowSurviveInsInfo, 2 is
    // the format in SurviveCountdownText. They are read here and not when drawn, so the string
    // table has to be loaded by the time Init runs.
    for (int32_t i = 0; i < 4; ++i) m_strSurviveLabel[i] = MapUIText(2908 + i);
    KDialogBase::Init();
    K_GUARD_END(u"KOrvanMapDlg::Init")
}

// Assigns the members purely by position among the layout's children. Inserting, removing or
// reordering a child in the layout shifts the ones after it and needs the same change here.
// InitWindow must call this before it sets handlers, positions or pictures. It can run again,
// since each pointer is overwritten.
void KOrvanMapDlg::BindChildren() {
    K_GUARD_BEGIN
    // The layout's children in their order; the prompts this dialog makes
    // itself are not among them.
    std::vector<KWindowBase*> bound;
    for (int32_t i = 0; i < m_vecChild.Count(); ++i)
        if (m_vecChild[i] != m_pLevelUpPrompt[0] && m_vecChild[i] != m_pLevelUpPrompt[1]) bound.push_back(m_vecChild[i]);
    // Past the end of the list the lookup gives null instead of reading out of range. With 9 bound
    // children, for example, indices 9 to 12 give null, and team search, help, damage icons and
    // branch have no window.
    auto child = [&bound](int32_t n) { return n < int32_t(bound.size()) ? bound[size_t(n)] : nullptr; };
    for (int32_t i = 0; i < 3; ++i) m_pBeacon[i] = child(i);
    m_pBtnLargeMap = child(3);
    m_pBtnWorldMap = child(4);
    m_pBtnZoomIn = child(5);
    m_pBtnZoomOut = child(6);
    m_pBtnRaid = child(7);
    m_pBtnBattleScore = child(8);
    m_pBtnTeamSearch = child(9);
    m_pBtnHelp = child(10);
    // The cast leaves null when child 11 is of another type, so the damage icon calls are skipped
    // rather than made on the wrong object.
    m_pEquipDamageIconSet = dynamic_cast<KEquipDamageIconSet*>(child(11));
    m_pBtnBranch = HasBranchButton() ? child(12) : nullptr;
    K_GUARD_END(u"KOrvanMapDlg::BindChildren")
}

void KOrvanMapDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    InitBeaconData();
    BindChildren();
    // Wraps an action without arguments as a click handler and skips buttons the layout lacks. The
    // actions capture the raw dialog pointer, so a button must not deliver clicks once the dialog
    // is gone.
    auto onClick = [](KWindowBase* button, auto action) {
        if (button) button->m_pfnClickHandler = [action](const KPoint&, const KPoint&, int32_t) { action(); };
    };
    onClick(m_pBeacon[0], [this] { OnSysShortcutPrepareStallCallBack(); });
    onClick(m_pBeacon[1], [this] { OnSysShortcutAuctionBBCallCallBack(); });
    onClick(m_pBeacon[2], [this] { OnSysShortcutBattleGroundCallBack(); });
    onClick(m_pBtnLargeMap, [this] { OnBtnCallLargeMap(); });
    onClick(m_pBtnWorldMap, [this] { OnBtnCallWorldMap(); });
    onClick(m_pBtnZoomIn, [this] { OnBtnZoomIn(); });
    onClick(m_pBtnZoomOut, [this] { OnBtnZoomOut(); });
    onClick(m_pBtnRaid, [this] { OnBtnCallRaid(); });
    onClick(m_pBtnBattleScore, [this] { OnBtnBattleScore(); });
    onClick(m_pBtnTeamSearch, [this] { OnBtnTeamSearch(); });
    onClick(m_pBtnHelp, [this] { OnOpenHelpDlg(); });
    onClick(m_pBtnBranch, [this] { OnChangeBranch(); });
    // Without a system config the version reads as 0, which keeps the help button hidden.
    const int32_t openVersion = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
    SetShown(m_pBtnHelp, openVersion == 1 || openVersion == 2);
    const bool branch = CSysFunctionManager::IsSwitchOn(FO_ENABLEBRANCHBTN);
    SetShown(m_pBtnBranch, branch);
    // The damage icons move down by the branch button's height, which leaves that button its place
    // when it is shown.
    if (m_pEquipDamageIconSet && branch && m_pBtnBranch)
        m_pEquipDamageIconSet->SetRelativePos(m_pEquipDamageIconSet->m_nX, m_pEquipDamageIconSet->m_nY + m_pBtnBranch->m_nHeight);
    // These positions and the 32 by 32 size override what the layout gave the four map buttons.
    // The coordinates are relative to the dialog.
    const struct {
        KWindowBase* button;
        int32_t x, y;
        const char16_t* picture;
    } buttons[] = {{m_pBtnLargeMap, 151, 135, u"NMINIMAP.MAPB020"},
                   {m_pBtnWorldMap, 129, 162, u"NMINIMAP.MAPB090"},
                   {m_pBtnZoomIn, 129, 26, u"NMINIMAP.MAPB040"},
                   {m_pBtnZoomOut, 151, 54, u"NMINIMAP.MAPB030"}};
    for (const auto& b : buttons) {
        if (!b.button) continue;
        b.button->SetRelativePos(b.x, b.y);
        b.button->m_nWidth = 32;
        b.button->m_nHeight = 32;
        SetButtonPictures(b.button, b.picture);
    }
    // The raid button starts hidden. EnableRaid compares its argument with the window's hidden
    // state, so this call also sets that method's starting point.
    SetShown(m_pBtnRaid, false);
    // Builds a bit mask of the kinds to show. Bits 1 and 16 are absent from the fixed list because
    // they depend on the player's options, which ReadOptionShowKinds adds.
    m_dwShowMode = 0;
    for (uint32_t kind : {32u, 4u, 65536u, 64u, 8u, 2048u, 128u, 256u, 512u, 4096u, 8192u, 16384u, 32768u})
        m_dwShowMode |= kind;
    m_dwShowMode |= ReadOptionShowKinds();
    m_nWidth = kDialogWidth;
    m_nHeight = kDialogHeight;
    // The material is made once and kept when InitWindow runs again. Input 1 is the mask, loaded
    // here; input 2 is the level's picture, which LoadMap exchanges with the map.
    if (!m_pMapMaterial) {
        m_pMapMaterial = static_cast<KCombiner*>(KObject::CreateObject(KRUNTIME_CLASS(KCombiner)));
        if (m_pMapMaterial && m_pMapMaterial->m_pInputProp1) {
            m_pMapMaterial->m_pInputProp1->SetFullPkgName(kMaskPicture);
            m_pMapMaterial->m_pInputProp1->DirectGetResource();
        }
    }
    if (KWindowManager* windows = Windows()) windows->RegisterTickDialog(this);
    MakeLevelUpPrompts();
    m_strMissionDone = MapUIText(7015);
    m_strMissionNew = MapUIText(7016);
    // LoadMap hands this value to ChangeZoomLevel while the switch is on, so it has to be read
    // before the first map is loaded.
    m_byMapZoomLevelSave = CSysFunctionManager::IsSwitchOn(FO_ENABLEPLAYERMAPZOOMLEVEL) ? ReadSavedZoomLevel() : 2;
    K_GUARD_END(u"KOrvanMapDlg::InitWindow")
}

void KOrvanMapDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecPawnIcon.clear();
    m_vecCircleIcon.clear();
    m_vecFlashIcon.clear();
    // Each kept picture holds one reference taken by KeepMapPicture. Without this call those
    // references would outlive the dialog.
    LetGoKeptMapPictures();
    if (m_pMapMaterial && !m_pMapMaterial->IsDestroyed()) m_pMapMaterial->Destroy();
    m_pMapMaterial = nullptr;
    if (KWindowManager* windows = Windows()) windows->UnRegisterTickDialog(this);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanMapDlg::Destroy")
}

// A key that is absent, or whose value reads as 0, leaves its bit clear. Both options switched on
// give 16 + 1 = 17.
uint32_t KOrvanMapDlg::ReadOptionShowKinds() {
    K_GUARD_BEGIN
    if (!KOptionConfig::Exists()) return 0;
    uint32_t kinds = 0;
    const struct {
        const char16_t* key;
        uint32_t kind;
    } switches[] = {{u"SHOWOTHERNPC", 16u}, {u"SHOWMONSTER", 1u}};
    for (const auto& option : switches) {
        KBasicString value;
        if (KOptionConfig::Instance()->GetVarValue(KBasicString(kZoomSection), KBasicString(option.key), value) !=
            KCONFIG_FOUND)
            continue;
        if (value.ToInt() != 0) kinds |= option.kind;
    }
    return kinds;
    K_GUARD_END(u"KOrvanMapDlg::ReadOptionShowKinds")
}

void KOrvanMapDlg::MakeLevelUpPrompts() {
    K_GUARD_BEGIN
    if (m_pLevelUpPrompt[0] || m_pLevelUpPrompt[1]) return;  // InitWindow runs again after a layout
    const bool big = CSysFunctionManager::IsSwitchOn(FO_ENABLEGUIDETIPBTNBIGPIC);
    const bool cn = KSystemConfig::Exists() && KSystemConfig::Instance()->m_nRegionNo == 4;
    const struct {
        int32_t x, xSmall;
        const char16_t *picture, *second, *pictureCN, *secondCN;
    } prompts[2] = {
        {32, 52, u"NFRESTMAN.FMT003", u"NFRESTMAN.FMT003L", u"NFRESTMAN.FMT003CN", u"NFRESTMAN.FMT003LCN"},
        {77, 97, u"NFRESTMAN.FMT002", u"NFRESTMAN.FMT002L", u"NFRESTMAN.FMT002CN", u"NFRESTMAN.FMT002LCN"}};
    for (int32_t kind = 0; kind < 2; ++kind) {
        const auto& p = prompts[kind];
        // The prompts sit at y = kDialogHeight, just below the dialog's own rectangle, which is
        // why MouseCursorInWindow tests them separately. With the big pictures they start 20
        // pixels further left: 32 instead of 52, and 77 instead of 97.
        KWindowBase* prompt = AddClientWindow(u"KFlashPicture", big ? p.x : p.xSmall, kDialogHeight, 32, 32, 0, 1);
        auto* picture = dynamic_cast<KPictureBase*>(prompt);
        if (!picture) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kMapLogCategory,
                                                u"KOrvanMapDlg: the level-up prompt %d could not be made\n", kind);
            continue;
        }
        picture->SetPic(KBasicString(cn ? p.pictureCN : p.picture));
        // OnCommand tells the prompts apart by the same kind, 0 or 1, so the numbering must agree
        // in both places.
        SMapWindowHooks::SetUpFlashPicture(prompt, KBasicString(cn ? p.secondCN : p.second), kind, 0.6f);
        prompt->ShowWindow(kHide, 0);
        m_pLevelUpPrompt[kind] = prompt;
    }
    K_GUARD_END(u"KOrvanMapDlg::MakeLevelUpPrompts")
}

// Shows or hides one prompt, then starts the flash of each prompt that is visible, not just the
// one named. A kind other than 0 or 1 changes no window and gives a debug text, but the flash and
// the redraw still follow.
void KOrvanMapDlg::UpdateLevelUpPrompt(int32_t kind, int32_t show) {
    K_GUARD_BEGIN
    if (kind == 0 || kind == 1) {
        if (m_pLevelUpPrompt[kind]) m_pLevelUpPrompt[kind]->ShowWindow(show ? kShowFocus : kHide, 0);
    } else {
        MapDebugText(u"Debug: KOrvanMapDlg::UpdateLevelUpPrompt() ELEVELUPPROMPTTYPE");
    }
    UpdateLevelUpPrompt();
    SMapWindowHooks::RestartGuideTipFlash();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMapDlg::UpdateLevelUpPrompt")
}

void KOrvanMapDlg::UpdateLevelUpPrompt() {
    K_GUARD_BEGIN
    for (KWindowBase* prompt : m_pLevelUpPrompt)
        if (prompt && !prompt->IsHidden()) SMapWindowHooks::StartFlash(prompt);
    K_GUARD_END(u"KOrvanMapDlg::UpdateLevelUpPrompt")
}

// Missing settings or a missing key give level 2 silently; a value that is present but malformed
// is also logged. The result lies within 0 to 4 yet may be outside what the current map allows,
// which ChangeZoomLevel corrects by clamping.
uint8_t KOrvanMapDlg::ReadSavedZoomLevel() {
    K_GUARD_BEGIN
    KConfigTokenBase* settings = SGamePlaySettings::InterfaceSettings();
    KBasicString value;
    if (!settings || settings->GetVarValue(KBasicString(kZoomSection), KBasicString(kZoomKey), value) != KCONFIG_FOUND)
        return 2;
    // One decimal digit 0-4; anything else is a damaged file: level 2.
    const std::u16string_view text = value.View();
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'4') return uint8_t(text[0] - u'0');
    CLogManager::Instance()->LogMessage(LOG_WARNING, kMapLogCategory,
                                        u"KOrvanMapDlg: MAPZOOMLEVEL \"%s\" is no zoom level 0-4; level 2\n",
                                        value.c_str());
    return 2;
    K_GUARD_END(u"KOrvanMapDlg::ReadSavedZoomLevel")
}

// ---- coordinates ----------------------------------------------------------------------------

void KOrvanMapDlg::SetBounds(int32_t levelWidth, int32_t levelHeight) {
    K_GUARD_BEGIN
    m_fMapMaxX = float(levelWidth / 2);
    // The world's origin is the centre of the level, so the bounds are plus and minus half its
    // size. The halving is done in whole units: a width of 513 gives 256 on both sides.
    m_fMapMinY = -float(levelHeight / 2);
    m_fMapMinX = -float(levelWidth / 2);
    m_fMapMaxY = float(levelHeight / 2);
    // The cell count is the width divided by 8, and the scale is map pixels per world unit. Widths
    // of 512, 1024 and 2048 give 64, 128 and 256 cells with scales 0.5, 0.25 and 0.125, so each
    // maps to 256 pixels. A width of 4096 stays at 0.125 and maps to 512.
    m_nMapCells = int32_t((m_fMapMaxX - m_fMapMinX) * 0.125f);
    m_fMapScale = m_nMapCells == 64 ? 0.5f : m_nMapCells == 128 ? 0.25f : 0.125f;
    const int32_t c = m_nMapCells;
    // The width alone decides whether the level has a minimap; the height only has to be positive.
    // LoadMap, ChangeZoomLevel, CalcMapMarginOffset and RenderFootPrints all depend on this flag.
    m_bMapUsable = (c == 64 || c == 128 || c == 256 || c == 512 || c == 1024) && levelHeight > 0 ? 1 : 0;
    if (!m_bMapUsable)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMapLogCategory,
                                            u"KOrvanMapDlg: a level of %d x %d world units (%d cells) has no minimap; "
                                            u"the map area stays empty\n",
                                            levelWidth, levelHeight, c);
    K_GUARD_END(u"KOrvanMapDlg::SetBounds")
}

// The axes swap: world y runs to the right on the map and world x runs upwards, so my is measured
// down from the largest x. In a 512 by 512 level at scale 0.5, the point (100, 50) gives mx = (50
// + 256) * 0.5 = 153 and my = (256 - 100) * 0.5 = 78.
void KOrvanMapDlg::TransWorldPosToMapPos(float wx, float wy, float& mx, float& my) const {
    K_GUARD_BEGIN
    mx = (wy - m_fMapMinY) * m_fMapScale;
    my = (m_fMapMaxX - wx) * m_fMapScale;
    K_GUARD_END(u"KOrvanMapDlg::TransWorldPosToMapPos")
}

// Cuts the result to whole map pixels. Passed on to MapPosToWindowPos at rate 4, such a position
// moves in steps of 4 window pixels.
void KOrvanMapDlg::TransWorldPosToMapPos(float wx, float wy, int32_t& mx, int32_t& my) const {
    K_GUARD_BEGIN
    float fx = 0.0f, fy = 0.0f;
    TransWorldPosToMapPos(wx, wy, fx, fy);
    mx = int32_t(fx);
    my = int32_t(fy);
    K_GUARD_END(u"KOrvanMapDlg::TransWorldPosToMapPos")
}

// The -1 and +17 are the place where RenderWindow draws the map inside the dialog, and
// WindowPosToMapPos undoes them. All three must change together, or marks drift off the picture.
// With a margin of 62.5 at rate 1, map x 153 gives window x 89.5.
void KOrvanMapDlg::MapPosToWindowPos(float mx, float my, float& wx, float& wy) const {
    K_GUARD_BEGIN
    wx = (mx - m_fMarginX) * m_fZoomRate - 1.0f;
    wy = (my - m_fMarginY) * m_fZoomRate + 17.0f;
    K_GUARD_END(u"KOrvanMapDlg::MapPosToWindowPos")
}

// Inverts MapPosToWindowPos. The division needs a rate other than zero; ChangeZoomLevel takes its
// rates from kZoomRates, which holds no zero.
void KOrvanMapDlg::WindowPosToMapPos(float wx, float wy, float& mx, float& my) const {
    K_GUARD_BEGIN
    mx = (wx + 1.0f) / m_fZoomRate + m_fMarginX;
    my = (wy - 17.0f) / m_fZoomRate + m_fMarginY;
    K_GUARD_END(u"KOrvanMapDlg::WindowPosToMapPos")
}

// Takes a position relative to the dialog. Values that are not finite or lie beyond a million
// count as outside, and are turned away before the conversion to int, which is undefined for a
// float that does not fit. The comparison is strict, so a point exactly one radius from the centre
// is outside.
int32_t KOrvanMapDlg::CheckInsideRange(float x, float y) {
    K_GUARD_BEGIN
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1.0e6f || std::fabs(y) > 1.0e6f) return 0;
    const int32_t dx = int32_t(x) - kViewCentreX, dy = int32_t(y) - kViewCentreY;
    return dx * dx + dy * dy < kViewRadius * kViewRadius ? 1 : 0;
    K_GUARD_END(u"KOrvanMapDlg::CheckInsideRange")
}

void KOrvanMapDlg::CalcMapMarginOffset() {
    K_GUARD_BEGIN
    const float spanX = m_fMapMaxX - m_fMapMinX, spanY = m_fMapMaxY - m_fMapMinY;
    // This also keeps a zero span away from the divisions below. An unusable level gets margin 0
    // on both axes.
    if (!m_bMapUsable || spanX <= 0.0f || spanY <= 0.0f) {
        m_fMarginX = m_fMarginY = 0.0f;
        return;
    }
    const float s = m_fMapScale;
    const float px = s * spanX, py = s * spanY;
    // The width of the view in world units: 181 map pixels at scale 0.5 cover 362.
    const float w = float(m_nViewSize) * (1.0f / s);
    // The margins are the map pixels at the view's left and top edges when the player is in the
    // middle. In a 512 by 512 level with the player at (100, 50) and a view of 181, marginX is 153
    // - 90.5 = 62.5 and marginY is 78 - 90.5 = -12.5, still unclamped.
    m_fMarginX = (m_vPlayerPos[1] - m_fMapMinY - w * 0.5f) / spanY * px;
    m_fMarginY = (m_fMapMaxX - w * 0.5f - m_vPlayerPos[0]) / spanX * py;
    const float view = float(m_nViewSize);
    // Lets the view run at most 10 map pixels past the picture's edge; from there the map stops
    // scrolling and the player moves off centre instead. With a picture of 256 and a view of 181
    // the margin stays between -10 and 85, so -12.5 becomes -10. A picture no larger than the view
    // is centred, which makes the margin zero or negative.
    auto clampAxis = [view](float& margin, float picture) {
        if (view < picture) {
            if (margin < -10.0f) margin = -10.0f;
            if (view + margin >= picture + 10.0f) margin = picture + 10.0f - view;
        } else {
            margin = (picture - view) * 0.5f;
        }
    };
    clampAxis(m_fMarginX, px);
    clampAxis(m_fMarginY, py);
    K_GUARD_END(u"KOrvanMapDlg::CalcMapMarginOffset")
}

// ---- zoom -----------------------------------------------------------------------------------

void KOrvanMapDlg::ChangeZoomLevel(uint8_t level) {
    K_GUARD_BEGIN
    int32_t wanted = level;
    if (wanted > kMaxZoomLevel) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMapLogCategory,
                                            u"KOrvanMapDlg::ChangeZoomLevel() level %d; level 2\n", wanted);
        wanted = 2;
    }
    // The allowed range follows the size of the level, so SetBounds must have run for the new map
    // first. Large maps allow levels 1 to 3 and the others 0 to 2; level 4 passes the check above
    // but is always clamped here.
    const int32_t c = m_nMapCells;
    if (c == 512 || c == 1024) {
        m_nAllowMin = 1;
        m_nAllowMax = 3;
    } else {
        // 64-256 cells, and a level the minimap cannot show (its area stays
        // empty at level 2).
        m_nAllowMin = 0;
        m_nAllowMax = 2;
        if (!m_bMapUsable) wanted = 2;
    }
    // Clamping leaves the saved level alone. A player who saved level 0 sees level 1 on a 512-cell
    // map and gets level 0 back on a smaller one.
    wanted = std::clamp(wanted, m_nAllowMin, m_nAllowMax);
    m_nZoomLevel = wanted;
    m_fZoomRate = kZoomRates[wanted];
    // The number of map pixels visible across the view, cut to a whole number: 45, 90, 181 and 362
    // for levels 0 to 3. RenderWindow multiplies it by the rate again, so levels 0 and 1 are drawn
    // 180 pixels wide instead of 181.
    m_nViewSize = int32_t(181.0f / m_fZoomRate);
    const int32_t atLowest = wanted == 0 || wanted - 1 < m_nAllowMin ? 1 : 0;
    const int32_t atHighest = wanted >= 4 || wanted + 1 > m_nAllowMax ? 1 : 0;
    RefreshZoomBtn(atLowest, atHighest);
    K_GUARD_END(u"KOrvanMapDlg::ChangeZoomLevel")
}

// Gives -1 for a missing window or one that is no button. Callers compare with 2, the disabled
// state, so a missing button does not block the action behind it.
int32_t KOrvanMapDlg::ButtonState(KWindowBase* window) {
    K_GUARD_BEGIN
    auto* button = dynamic_cast<KButtonBase*>(window);
    return button ? button->m_nButtonState : -1;
    K_GUARD_END(u"KOrvanMapDlg::ButtonState")
}

void KOrvanMapDlg::SetButtonState(KWindowBase* window, int32_t state) {
    K_GUARD_BEGIN
    if (auto* button = dynamic_cast<KButtonBase*>(window)) button->SetButtonDefaultState(state);
    K_GUARD_END(u"KOrvanMapDlg::SetButtonState")
}

// Disables both buttons first and then enables what the limits allow. Under m_bZoomRestricted
// zooming out ends at level 2, even on a 512-cell map where m_nAllowMax is 3. LoadMap therefore
// has to set that flag before it calls ChangeZoomLevel.
void KOrvanMapDlg::RefreshZoomBtn(int32_t atLowest, int32_t atHighest) {
    K_GUARD_BEGIN
    SetButtonState(m_pBtnZoomIn, 2);
    SetButtonState(m_pBtnZoomOut, 2);
    if (!atLowest) SetButtonState(m_pBtnZoomIn, 0);
    if (m_bZoomRestricted) SetButtonState(m_pBtnZoomOut, m_nZoomLevel >= 2 ? 2 : 0);
    else if (!atHighest) SetButtonState(m_pBtnZoomOut, 0);
    K_GUARD_END(u"KOrvanMapDlg::RefreshZoomBtn")
}

// The click handlers call this and ChangeZoomLevel does not, so a level that was merely clamped
// during a map load does not overwrite the player's choice. The member is updated even when there
// are no settings to write to, so the choice still holds for the maps loaded later.
void KOrvanMapDlg::SaveZoomLevel() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPLAYERMAPZOOMLEVEL)) return;
    m_byMapZoomLevelSave = uint8_t(m_nZoomLevel);
    KConfigTokenBase* settings = SGamePlaySettings::InterfaceSettings();
    if (!settings) return;
    KBasicString value;
    value.sprintf(u"%d", m_nZoomLevel);
    settings->SetSectionValue(KBasicString(kZoomSection));
    settings->SetVarValue(KBasicString(kZoomSection), KBasicString(kZoomKey), value);
    SGamePlaySettings::SaveInterfaceSettings();
    K_GUARD_END(u"KOrvanMapDlg::SaveZoomLevel")
}

void KOrvanMapDlg::OnBtnZoomIn() {
    K_GUARD_BEGIN
    if (ButtonState(m_pBtnZoomIn) == 2) return;
    // Without the test, 0 - 1 would become 255 as a uint8_t, and ChangeZoomLevel would log an
    // error and jump to level 2. Zooming out needs no such test because the upper end is clamped.
    if (m_nZoomLevel > 0) ChangeZoomLevel(uint8_t(m_nZoomLevel - 1));
    SaveZoomLevel();
    K_GUARD_END(u"KOrvanMapDlg::OnBtnZoomIn")
}

void KOrvanMapDlg::OnBtnZoomOut() {
    K_GUARD_BEGIN
    if (ButtonState(m_pBtnZoomOut) == 2) return;
    ChangeZoomLevel(uint8_t(m_nZoomLevel + 1));
    SaveZoomLevel();
    K_GUARD_END(u"KOrvanMapDlg::OnBtnZoomOut")
}

// ---- the map --------------------------------------------------------------------------------

void KOrvanMapDlg::UpdateMapData() {
    K_GUARD_BEGIN
    int32_t width = 0, height = 0;
    const SMapData* map = CurrentMap(width, height);
    UpdateMapData(map, width, height);
    K_GUARD_END(u"KOrvanMapDlg::UpdateMapData")
}

// Reloads without asking whether the map changed, unlike RefreshMapIfChanged. The icon lists are
// emptied first because their entries belong to the map shown before.
void KOrvanMapDlg::UpdateMapData(const SMapData* map, int32_t levelWidth, int32_t levelHeight) {
    K_GUARD_BEGIN
    ++m_nMapReloads;
    m_vecPawnIcon.clear();
    m_vecCircleIcon.clear();
    m_vecFlashIcon.clear();
    LoadMap(map, levelWidth, levelHeight);
    K_GUARD_END(u"KOrvanMapDlg::UpdateMapData")
}

void KOrvanMapDlg::RefreshMapIfChanged() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    // Without a main player or map data the last loaded map stays in place.
    if (!SMapWindowHooks::MainPlayer(me) || !me.pMapData) return;
    const KTerrain* terrain = g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr;
    const int32_t w = terrain ? terrain->m_nTerrainWidth : 0, h = terrain ? terrain->m_nTerrainHeight : 0;
    // Nothing to do for the same map when its picture is in place or the terrain size is not known
    // yet.
    if (me.pMapData == m_pLoadedMap && (m_bMapPicLoaded || w <= 0)) return;
    // The same map without a picture is tried again only when the terrain size differs from the
    // stored bounds. This catches a level whose size was still 0 at the first load. It also keeps
    // a map that has no usable picture from being loaded, and perhaps logged, on every tick.
    if (me.pMapData == m_pLoadedMap && int32_t(m_fMapMaxX) == w / 2 && int32_t(m_fMapMaxY) == h / 2) return;
    LoadMap(me.pMapData, w, h);
    K_GUARD_END(u"KOrvanMapDlg::RefreshMapIfChanged")
}

// The order matters. SetBounds sets the usable flag and the cell count, which the picture load and
// ChangeZoomLevel read. The zoom restriction is set before ChangeZoomLevel, and the margin is
// worked out after it because it needs the scale and the view size. A null map gives type -1 and
// an empty title, and leaves the battle score button and the third beacon as they were.
void KOrvanMapDlg::LoadMap(const SMapData* map, int32_t levelWidth, int32_t levelHeight) {
    K_GUARD_BEGIN
    m_pLoadedMap = map;
    m_eInstanceType = map ? map->m_eInstanceType : -1;
    m_strTitle = KBasicString();
    if (map) {
        m_strTitle = map->m_strMapName;
        // Unrestricted maps carry the branch number after the name, for example "(3)" on branch 3,
        // or "(0)" when there is no main player. Restricted types show the bare name.
        if (!Restricted(map->m_eInstanceType)) {
            SMapWindowHooks::SMainPlayer me;
            const int32_t branch = SMapWindowHooks::MainPlayer(me) ? me.nBranch : 0;
            KBasicString suffix;
            suffix.sprintf(u"(%d)", branch);
            m_strTitle += suffix;
        }
        m_strMapPicName = map->m_strMiniMapPic;
    } else {
        m_strMapPicName = KBasicString();
    }
    SetBounds(levelWidth, levelHeight);
    // Cleared before the load so that a failure leaves the map area empty instead of showing the
    // last level's picture under the new bounds.
    m_bMapPicLoaded = 0;
    m_nMapPicWidth = m_nMapPicHeight = 0;
    if (m_pMapMaterial && m_pMapMaterial->m_pInputProp2 && !m_strMapPicName.IsEmpty() && m_bMapUsable) {
        m_pMapMaterial->m_pInputProp2->SetFullPkgName(m_strMapPicName);
        auto* texture = dynamic_cast<KTexture*>(m_pMapMaterial->m_pInputProp2->DirectGetResource());
        if (texture && texture->m_nWidth > 0 && texture->m_nHeight > 0) {
            m_nMapPicWidth = texture->m_nWidth;
            m_nMapPicHeight = texture->m_nHeight;
            // The map samples the tile's second coordinates (the view's
            // range); the mask takes the first (the whole circle).
            texture->m_bUseTex2Coord = 1;
            m_bMapPicLoaded = 1;
            KeepMapPicture(m_pMapMaterial->m_pInputProp2);
        }
    }
    const int32_t type = m_eInstanceType;
    m_bZoomRestricted = map && Restricted(type) ? 1 : 0;
    if (m_bZoomRestricted) SetButtonState(m_pBtnZoomOut, 2);
    ChangeZoomLevel(CSysFunctionManager::IsSwitchOn(FO_ENABLEPLAYERMAPZOOMLEVEL) ? m_byMapZoomLevelSave : 2);
    // Restricted types and types 7, 8 and 9 disable both map buttons. The large map button alone
    // can stay usable, on types 0 and 4 while its switch is on.
    const bool noMapButtons = map && (Restricted(type) || type == 7 || type == 8 || type == 9);
    SetButtonState(m_pBtnWorldMap, noMapButtons ? 2 : 0);
    const bool zoneStays = CSysFunctionManager::IsSwitchOn(FO_ENABLEINSTANCELARGEMAP) && (type == 0 || type == 4);
    SetButtonState(m_pBtnLargeMap, noMapButtons && !zoneStays ? 2 : 0);
    RefreshAuctionBBCallButton();
    if (map) ShowMapKindButtons(type);
    CalcMapMarginOffset();
    SetShowFootPrint(0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMapDlg::LoadMap")
}

// The battle score button and the third beacon take turns: types 1 and 12 show the score button,
// the other types show the beacon. On types 7, 8 and 9 the beacon is visible but disabled.
void KOrvanMapDlg::ShowMapKindButtons(int32_t type) {
    K_GUARD_BEGIN
    const bool battle = type == 1 || type == 12;
    SetShown(m_pBtnBattleScore, battle);
    SetShown(m_pBeacon[2], !battle);
    if (!battle) SetButtonState(m_pBeacon[2], type == 7 || type == 8 || type == 9 ? 2 : 0);
    K_GUARD_END(u"KOrvanMapDlg::ShowMapKindButtons")
}

// Holds references to the pictures shown last, oldest first, so that going back to a recent map
// finds its picture still held. Each entry owns exactly one reference: a picture shown again is
// only moved, without a second AddRef, because LetGoMapPicture releases once.
void KOrvanMapDlg::KeepMapPicture(KResourceProperityBase* property) {
    K_GUARD_BEGIN
    KResource* picture = property ? property->GetHeldResource() : nullptr;
    if (!picture || property->m_ResName.m_nResID < 0) return;
    const auto same = [picture](const SKeptMapPicture& kept) { return kept.pPicture == picture; };
    const auto found = std::find_if(m_vecKeptMapPicture.begin(), m_vecKeptMapPicture.end(), same);
    if (found != m_vecKeptMapPicture.end()) {
        // Shown again: it becomes the newest.
        std::rotate(found, found + 1, m_vecKeptMapPicture.end());
        return;
    }
    if (m_vecKeptMapPicture.size() >= kKeptMapPictures) {
        // The call takes the entry by reference, so the release has to come before the erase.
        LetGoMapPicture(m_vecKeptMapPicture.front());
        m_vecKeptMapPicture.erase(m_vecKeptMapPicture.begin());
    }
    picture->AddRef();
    m_vecKeptMapPicture.push_back(
        SKeptMapPicture{uint32_t(property->m_ResName.m_nResID), property->GetResourceKind(), picture});
    K_GUARD_END(u"KOrvanMapDlg::KeepMapPicture")
}

void KOrvanMapDlg::LetGoMapPicture(const SKeptMapPicture& kept) {
    K_GUARD_BEGIN
    if (!CResourceManager::Exists()) return;
    KResource* registered = nullptr;
    // The stored pointer is only compared, not followed, until the manager confirms that the same
    // object is still registered under its id and kind. If the resource has gone or been replaced,
    // the entry is dropped without a Release, which could otherwise touch freed memory.
    if (CResourceManager::Instance()->QueryResourceObject(kept.nId, kept.nKind, registered) != RESOURCE_FOUND ||
        registered != kept.pPicture)
        return;
    if (!kept.pPicture->IsDestroyed() && kept.pPicture->m_nRefCount > 0) kept.pPicture->Release();
    K_GUARD_END(u"KOrvanMapDlg::LetGoMapPicture")
}

void KOrvanMapDlg::LetGoKeptMapPictures() {
    K_GUARD_BEGIN
    for (const SKeptMapPicture& kept : m_vecKeptMapPicture) LetGoMapPicture(kept);
    m_vecKeptMapPicture.clear();
    K_GUARD_END(u"KOrvanMapDlg::LetGoKeptMapPictures")
}

// ---- buttons --------------------------------------------------------------------------------

void KOrvanMapDlg::OnBtnCallLargeMap() {
    K_GUARD_BEGIN
    if (ButtonState(m_pBtnLargeMap) == 2) return;
    ToggleDialog(kZoneMapKind);
    K_GUARD_END(u"KOrvanMapDlg::OnBtnCallLargeMap")
}

void KOrvanMapDlg::OnBtnCallWorldMap() {
    K_GUARD_BEGIN
    if (ButtonState(m_pBtnWorldMap) == 2) return;
    if (m_pBtnWorldMap) m_pBtnWorldMap->OnLeaveWindow();
    if (KWindowManager* windows = Windows()) windows->ShowDialog(kShowFocus, kWorldMapKind, 0);
    K_GUARD_END(u"KOrvanMapDlg::OnBtnCallWorldMap")
}

void KOrvanMapDlg::OnBtnCallRaid() {
    K_GUARD_BEGIN
    ToggleDialog(kRaidKind);
    K_GUARD_END(u"KOrvanMapDlg::OnBtnCallRaid")
}

void KOrvanMapDlg::OnBtnBattleScore() {
    // On types 1 and 12 a disabled button state does not stop the click; on the others it does.
    K_GUARD_BEGIN
    if (ButtonState(m_pBtnBattleScore) == 2 && m_eInstanceType != 1 && m_eInstanceType != 12) return;
    // An open score dialog is closed by the click, and only a closed one leads to BattleInfoReq.
    // The auction and battleground beacons follow the same pattern with their own dialogs and
    // requests.
    if (DialogShown(kBattleScoreKind)) {
        ToggleDialog(kBattleScoreKind);
        return;
    }
    SMapWindowHooks::BattleInfoReq();
    K_GUARD_END(u"KOrvanMapDlg::OnBtnBattleScore")
}

void KOrvanMapDlg::OnBtnTeamSearch() {
    K_GUARD_BEGIN
    const int32_t t = m_eInstanceType;
    // While the switch is on, types 1, 7, 8 and 12 get message 4707 and no request is sent.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWSEARCHTEAM) && (t == 1 || t == 7 || t == 8 || t == 12)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(4707);
        return;
    }
    SendTeamSearchRequest();
    K_GUARD_END(u"KOrvanMapDlg::OnBtnTeamSearch")
}

int KOrvanMapDlg::SendTeamSearchRequest() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, 66, 0);
    // The body is 12 bytes, all zero.
    message.WriteU8(0);
    message.WriteZeros(11);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanMapDlg::SendTeamSearchRequest")
}

int KOrvanMapDlg::SendAuctionBoardRequest() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, 58, 0);
    // The body is 12 bytes again: 35 at offset 0, 1 at offset 1, two zero bytes, a 32-bit 0 at
    // offset 4 and four more zero bytes. Leaving out the filler would shift the fields behind it.
    message.WriteU8(35);
    message.WriteU8(1);
    message.WriteZeros(2);
    message.WriteI32(0);
    message.WriteZeros(4);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanMapDlg::SendAuctionBoardRequest")
}

void KOrvanMapDlg::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    KWindowManager* windows = Windows();
    if (!windows) return;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    const uint16_t kind = english ? KOrvanHelpExtendDlg::kKind : KOrvanHelpDlg::kKind;
    auto* help = windows->FindDialog<KOrvanHelpVirClass>(kind);
    // The lookup comes first, so when the dialog is missing nothing is shown and no entry is
    // requested.
    if (!help) return;
    windows->ShowDialog(kShowFocus, kind, 0);
    help->ShowExposition(kHelpEntry);
    K_GUARD_END(u"KOrvanMapDlg::OnOpenHelpDlg")
}

void KOrvanMapDlg::OnChangeBranch() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEBRANCHBTN)) return;
    SMapWindowHooks::SMainPlayer me;
    if (SMapWindowHooks::MainPlayer(me)) SMapWindowHooks::StartLocationSubBranchWarp();
    K_GUARD_END(u"KOrvanMapDlg::OnChangeBranch")
}

void KOrvanMapDlg::EnableRaid(int32_t enable) {
    K_GUARD_BEGIN
    if (!m_pBtnRaid) return;
    const bool shown = !m_pBtnRaid->IsHidden();
    // Repeated calls with the same value end here, so the guide tip and the redraw happen only on
    // a real change.
    if ((enable != 0) == shown) return;
    if (enable) {
        if (!SMapWindowHooks::GameFunctionFlag(0, 15)) SMapWindowHooks::PopGuideTip(15, 65014, MapUIText(14194));
        m_pBtnRaid->ShowWindow(kShowFocus, 0);
    } else {
        m_pBtnRaid->ShowWindow(kHide, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMapDlg::EnableRaid")
}

// ---- beacons --------------------------------------------------------------------------------

void KOrvanMapDlg::InitBeaconData() {
    K_GUARD_BEGIN
    static constexpr const char16_t* kPlain[3] = {u"NMINIMAP.MAPB180", u"NMINIMAP.MAPB120", u"NMINIMAP.MAPB160"};
    // The second picture's name is the plain one with "S" added, for example NMINIMAP.MAPB180S. An
    // alpha of -1 marks a beacon that is not flashing; TickBeacon relies on it to know that the
    // plain picture needs no restoring.
    for (int32_t i = 0; i < 3; ++i) {
        m_strBeaconPic[i] = kPlain[i];
        m_strBeaconPicS[i] = KBasicString(kPlain[i]) + u"S";
        m_bBeaconOn[i] = 0;
        m_nBeaconAlpha[i] = -1;
    }
    K_GUARD_END(u"KOrvanMapDlg::InitBeaconData")
}

// Only the flag changes here. The picture and the alpha follow in the next TickBeacon, so nothing
// happens while the dialog is hidden and does not tick.
void KOrvanMapDlg::SetBeaconOn(int32_t beacon, int32_t on) {
    K_GUARD_BEGIN
    if (beacon < 0 || beacon > 2) return;
    m_bBeaconOn[beacon] = on ? 1 : 0;
    K_GUARD_END(u"KOrvanMapDlg::SetBeaconOn")
}

void KOrvanMapDlg::TickBeacon(double seconds) {
    K_GUARD_BEGIN
    if (!std::isfinite(seconds) || seconds < 0.0) return;
    for (int32_t i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<KButtonBase*>(m_pBeacon[i]);
        if (m_bBeaconOn[i]) {
            // A fade lasts 0.6 seconds while the timer runs down. With the direction set the alpha
            // climbs, otherwise it falls: with 0.15 seconds left it is 191 when climbing and 63
            // when falling.
            const double f = m_bBeaconDirection[i] ? 1.0 - m_dBeaconTimer[i] / 0.6 : m_dBeaconTimer[i] / 0.6;
            m_nBeaconAlpha[i] = int32_t(std::clamp(f, 0.0, 1.0) * 255.0);
            m_dBeaconTimer[i] -= seconds;
            // At most one flip per tick: a frame of 5 seconds starts one new fade instead of
            // catching up on several. The picture changes at the flip, to the plain one for the
            // climbing half and the "S" one for the falling half.
            if (m_dBeaconTimer[i] < 0.0) {
                m_dBeaconTimer[i] = 0.6;
                m_bBeaconDirection[i] = m_bBeaconDirection[i] ? 0 : 1;
                if (button) button->SetPic(0, m_bBeaconDirection[i] ? m_strBeaconPic[i] : m_strBeaconPicS[i]);
            }
        } else if (m_nBeaconAlpha[i] >= 0) {
            // Runs once after a beacon is switched off; the -1 below keeps it from setting the
            // picture again on each tick.
            if (button) button->SetPic(0, m_strBeaconPic[i]);
            m_nBeaconAlpha[i] = -1;
        }
    }
    K_GUARD_END(u"KOrvanMapDlg::TickBeacon")
}

void KOrvanMapDlg::ClearCommandTmp() {
    K_GUARD_BEGIN
    if (!m_pBeacon[0]) return;
    // Enables the stall beacon by function flag (5, 0). OnSysShortcutPrepareStallCallBack tests
    // the same flag again and answers with a message when it is not set.
    SetButtonState(m_pBeacon[0], SMapWindowHooks::GameFunctionFlag(5, 0) ? 0 : 2);
    K_GUARD_END(u"KOrvanMapDlg::ClearCommandTmp")
}

void KOrvanMapDlg::RefreshAuctionBBCallButton() {
    K_GUARD_BEGIN
    SMapWindowHooks::SMainPlayer me;
    // Without a main player the button keeps its state. LoadMap calls this again with each map it
    // loads.
    if (!m_pBeacon[1] || !SMapWindowHooks::MainPlayer(me)) return;
    SetButtonState(m_pBeacon[1], CSysFunctionManager::IsSwitchOn(FO_ENABLEAUCTIONBBCALL) ? 0 : 2);
    K_GUARD_END(u"KOrvanMapDlg::RefreshAuctionBBCallButton")
}

void KOrvanMapDlg::OnSysShortcutPrepareStallCallBack() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLESTALLBUY)) return;
    if (!SMapWindowHooks::GameFunctionFlag(5, 0)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(2818);
        return;
    }
    SMapWindowHooks::PrepareStall();
    K_GUARD_END(u"KOrvanMapDlg::OnSysShortcutPrepareStallCallBack")
}

void KOrvanMapDlg::OnSysShortcutAuctionBBCallCallBack() {
    K_GUARD_BEGIN
    if (DialogShown(kAuctionBoardKind)) {
        ToggleDialog(kAuctionBoardKind);
        return;
    }
    SendAuctionBoardRequest();
    K_GUARD_END(u"KOrvanMapDlg::OnSysShortcutAuctionBBCallCallBack")
}

void KOrvanMapDlg::OnSysShortcutBattleGroundCallBack() {
    K_GUARD_BEGIN
    if (DialogShown(kLobbyKind)) {
        ToggleDialog(kLobbyKind);
        return;
    }
    SMapWindowHooks::LobbyLoginOut(1);
    K_GUARD_END(u"KOrvanMapDlg::OnSysShortcutBattleGroundCallBack")
}

// ---- equipment damage, survival line ---------------------------------------------------------

void KOrvanMapDlg::UpdateEquipDamage() {
    K_GUARD_BEGIN
    if (m_pEquipDamageIconSet && m_pEquipDamageIconSet->IsUpdateEquipDamageIcon()) {
        m_pEquipDamageIconSet->ShowWindow(kShowFocus, 0);
        OnDirtyNotify();
    }
    K_GUARD_END(u"KOrvanMapDlg::UpdateEquipDamage")
}

void KOrvanMapDlg::ShowSurviveInsInfo(int32_t first, int32_t second) {
    K_GUARD_BEGIN
    KBasicString text;
    text.sprintf(u"%s%d  %s%d", m_strSurviveLabel[0].c_str(), first, m_strSurviveLabel[1].c_str(), second);
    m_strSurviveInfo = text;
    K_GUARD_END(u"KOrvanMapDlg::ShowSurviveInsInfo")
}

void KOrvanMapDlg::StartSurviveTimer(double seconds) {
    K_GUARD_BEGIN
    m_bSurviveTimer = 1;
    // A time that is not finite or not positive starts the countdown at 0. RenderWindow switches
    // the timer off when the survival text is empty or the type is not 11, so ShowSurviveInsInfo
    // has to supply the text before the next drawing.
    m_dSurviveTime = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    K_GUARD_END(u"KOrvanMapDlg::StartSurviveTimer")
}

KBasicString KOrvanMapDlg::SurviveCountdownText() const {
    K_GUARD_BEGIN
    const int32_t t = int32_t(m_dSurviveTime);
    KBasicString text;
    // String 2910 is data: the checked formatter takes its two numbers by
    // type, whatever conversions the text holds.
    text.sprintf(m_strSurviveLabel[2].c_str(), t / 60, t % 60);
    return text;
    K_GUARD_END(u"KOrvanMapDlg::SurviveCountdownText")
}

// ---- tick, layout, drawing -------------------------------------------------------------------

void KOrvanMapDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The dialog's own timers get a step that is never negative, infinite or NaN, while the base
    // class receives elapsed unchanged. A hidden dialog has already returned above, so the
    // survival countdown stands still while hidden.
    const double dt = std::isfinite(elapsed) && elapsed > 0.0 ? elapsed : 0.0;
    if (m_bSurviveTimer && m_dSurviveTime > 0.0) m_dSurviveTime = std::max(0.0, m_dSurviveTime - dt);
    // The map comes first, then the player's position, then the margin that needs both; another
    // order would leave the view a tick behind. When there is no main player the last position is
    // kept.
    RefreshMapIfChanged();
    SMapWindowHooks::SMainPlayer me;
    if (SMapWindowHooks::MainPlayer(me)) {
        m_vPlayerPos[0] = me.fX;
        m_vPlayerPos[1] = me.fY;
        m_vPlayerPos[2] = me.fZ;
    }
    CalcMapMarginOffset();
    UpdateTeamState();
    UpdateMissionState();
    // The zone map ticks only while shown: its mission marks follow from here.
    if (KWindowManager* windows = Windows())
        if (auto* zone = windows->FindDialog<KOrvanLargeMapDlg>(KOrvanLargeMapDlg::kKind); zone && zone->IsHidden())
            zone->UpdateMissionState();
    TickMarks(dt);
    TickBeacon(dt);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanMapDlg::TickWindow")
}

void KOrvanMapDlg::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    KDialogBase::OnAdjustLayout(screenWidth, screenHeight);
    // The layout's own y, kept from the first call: each later call places
    // the dialog from it again instead of moving it 17 pixels further.
    if (!m_bLayoutYKept) {
        m_nLayoutY = m_nY;
        m_bLayoutYKept = 1;
    }
    // Puts the dialog against the screen's right edge. A layout y of 10 gives 27 at each call,
    // however often the screen size changes.
    SetRelativePos(screenWidth - m_nWidth, m_nLayoutY + 17);
    if (m_pEquipDamageIconSet)
        m_pEquipDamageIconSet->SetRelativePos(screenWidth - m_nWidth - 32, m_pEquipDamageIconSet->m_nY);
    K_GUARD_END(u"KOrvanMapDlg::OnAdjustLayout")
}

void KOrvanMapDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strTitle.IsEmpty()) out.PushBack(m_strTitle);
    K_GUARD_END(u"KOrvanMapDlg::GetDrawnTexts")
}

int KOrvanMapDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanMapDlg::OnLButtonDown")
}

int KOrvanMapDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    // A prompt's click: sub command 4 with a left click, the prompt's kind.
    if ((command >> 16) == 4 && (command & 0xFFFFu) == uint32_t(eCmd_LClick)) {
        if (param == 0) SMapWindowHooks::ShowCharStatePage(1);
        else if (param == 1) {
            if (KWindowManager* windows = Windows()) windows->ShowDialog(kShowFocus, 260, 0);
        } else {
            MapDebugText(u"Debug: KOrvanMapDlg::OnCommand() ELEVELUPPROMPTTYPE");
        }
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanMapDlg::OnCommand")
}

int KOrvanMapDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 1;
    if (m_bHidden) return 0;
    // Child positions are relative to the dialog, so its own offset is added first. The level-up
    // prompts lie below the dialog's rectangle, and without this test the dialog would not claim
    // the cursor over them.
    const int32_t x = ox + m_nX, y = oy + m_nY;
    for (KWindowBase* extra : {m_pLevelUpPrompt[0], m_pLevelUpPrompt[1], m_pBtnBranch})
        if (extra && !extra->IsHidden() && extra->MouseCursorInWindow(x, y, px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanMapDlg::MouseCursorInWindow")
}

// Takes each point from world to map to window position and leaves out those beyond the round
// view. The results are relative to the dialog; RenderFootPrints adds the dialog's place on the
// screen.
void KOrvanMapDlg::CollectFootPrintPositions(std::vector<KPoint>& out) const {
    K_GUARD_BEGIN
    out.clear();
    for (int32_t i = 0; i < m_vecFootPrint.Count(); ++i) {
        int32_t mx = 0, my = 0;
        TransWorldPosToMapPos(m_vecFootPrint[i].x, m_vecFootPrint[i].y, mx, my);
        float wx = 0.0f, wy = 0.0f;
        MapPosToWindowPos(float(mx), float(my), wx, wy);
        if (CheckInsideRange(wx, wy)) out.push_back(KPoint{int32_t(wx), int32_t(wy)});
    }
    K_GUARD_END(u"KOrvanMapDlg::CollectFootPrintPositions")
}

void KOrvanMapDlg::RenderFootPrints(const KPoint& at) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMAPFOOTPRINT) || !m_bShowFootPrint || !m_bMapUsable) return;
    // The list is fetched again for each drawing, and only after the tests above have passed, so a
    // hidden trail costs no lookup.
    SMapWindowHooks::MainPlayerFootPrint(m_vecFootPrint);
    std::vector<KPoint> points;
    CollectFootPrintPositions(points);
    const KColor white(GetAlphaLevel(0), 255, 255, 255);
    const KBasicString picture(u"MINIMAP.SYM001");
    for (const KPoint& p : points)
        g_KRenderInterface->DrawTile(picture, 0.0f, 0.0f, float(at.x + p.x), float(at.y + p.y), 10.0f, 10.0f, 0.5f,
                                     0.5f, 0, &white, 0, 0, 1);
    K_GUARD_END(u"KOrvanMapDlg::RenderFootPrints")
}

void KOrvanMapDlg::OnLeaveWindow() {
    K_GUARD_BEGIN
    if (KWindowManager* windows = Windows()) windows->HideTip();
    KDialogBase::OnLeaveWindow();
    K_GUARD_END(u"KOrvanMapDlg::OnLeaveWindow")
}

int KOrvanMapDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    m_TipData.Clear();
    const KPoint at = GetWindowPos();
    const KPoint local{cursor.x - at.x, cursor.y - at.y};
    const KColor white(255, 255, 255, 255), head(255, 0x96, 0x96, 0xFF);
    // Compares with the window's rectangle inside the dialog, right and bottom edges excluded. A
    // hidden or missing window does not match, so a hidden raid button gives no tip.
    auto over = [&](KWindowBase* w) {
        if (!w || w->IsHidden()) return false;
        return local.x >= w->m_nX && local.x < w->m_nX + w->m_nWidth && local.y >= w->m_nY &&
               local.y < w->m_nY + w->m_nHeight;
    };
    auto one = [&](uint32_t id) { m_TipData.AddNewLineString(MapUIText(id), 290, 0, white, 1, 0); };
    auto two = [&](uint32_t a, uint32_t b) {
        m_TipData.AddNewLineString(MapUIText(a), 290, 0, head, 1, 0);
        m_TipData.AddNewLineString(MapUIText(b), 290, 0, white, 1, 0);
    };
    if (over(m_pBtnLargeMap)) one(14071);
    else if (over(m_pBtnWorldMap)) one(14072);
    else if (over(m_pBtnZoomIn)) one(14073);
    else if (over(m_pBtnZoomOut)) one(14074);
    else if (over(m_pBtnRaid)) two(14109, 14110);
    else if (over(m_pBtnTeamSearch)) two(14310, 14311);
    else if (over(m_pBtnBattleScore)) two(14268, 14269);
    else if (over(m_pLevelUpPrompt[0])) one(14260);
    else if (over(m_pLevelUpPrompt[1])) one(14261);
    else {
        std::vector<SMapMarkTipLine> labels;
        // Marks come after the map buttons and the prompts but before the beacons and the branch
        // button. Where a mark with a label and a beacon overlap, the mark gets the tip.
        if (CheckInsideRange(float(local.x), float(local.y))) CollectMarkLabels(local, labels);
        for (const SMapMarkTipLine& line : labels)
            m_TipData.AddNewLineString(line.strText, line.nWidth, 0, line.colour, 1, 0);
        if (labels.empty()) {
            if (over(m_pBeacon[1])) two(14308, 14309);
            else if (over(m_pBeacon[2])) two(16014, 14306);
            else if (over(m_pBeacon[0])) two(14304, 14305);
            else if (CSysFunctionManager::IsSwitchOn(FO_ENABLEBRANCHBTN) && over(m_pBtnBranch)) one(16720);
        }
    }
    if (KWindowManager* windows = Windows()) {
        if (!m_TipData.IsEmpty()) windows->ShowTip(cursor, &m_TipData, 0, 0, 0, 0);
        else windows->HideTip();
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanMapDlg::OnMouseMove")
}

void KOrvanMapDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !g_KRenderInterface) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white(alpha, 255, 255, 255);
    const KColor opaque(255, 255, 255, 255);
    // The frame and the title are drawn once into the dialog's cache (the
    // title's change, a new map, invalidates it) and the cache every frame,
    // both in opaque white: only the map inside and the marks follow the
    // window's alpha.
    if (!m_bCacheValid) {
        StartCache();
        renderer->DrawTile(KBasicString(kFramePicture), 0.0f, 0.0f, 0.0f, 0.0f, float(kDialogWidth),
                           float(kDialogHeight), 1.0f, 1.0f, 0, &opaque, 1, 0, 1);
        if (!m_strTitle.IsEmpty()) {
            const float width = renderer->CalcTextWidth(m_strTitle.c_str(), 14, 0);
            // Centres the title and then moves it 10 pixels left: a dialog 200 wide with a text 80
            // wide gives x = 50.
            const int32_t x = int32_t((float(m_nWidth) - width) * 0.5f - 10.0f);
            renderer->DrawText(x, 0, m_strTitle.c_str(), &opaque, 0, 0, 14);
        }
        EndCache();
    }
    if (m_pCacheTexture)
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &opaque, 0, 0, kTileBlendPremultiplied);
    if (m_bMapPicLoaded && m_fZoomRate > 0.0f && m_nMapPicWidth > 0 && m_nMapPicHeight > 0 && m_pMapMaterial) {
        // The flag belongs to the texture and not to this dialog, so it is set again before each
        // drawing instead of relying on what LoadMap left there.
        if (m_pMapMaterial->m_pInputProp2)
            if (auto* texture = dynamic_cast<KTexture*>(m_pMapMaterial->m_pInputProp2->GetResource()))
                texture->m_bUseTex2Coord = 1;
        const float w = float(m_nMapPicWidth), h = float(m_nMapPicHeight), view = float(m_nViewSize);
        const float size = view * m_fZoomRate;
        // The first four numbers are the visible part as fractions of the picture: a margin of
        // 62.5 and a view of 181 in 256 pixels run from 0.244 to 0.951. This matches the marks
        // only if the picture has one texel per map pixel. The offsets -1 and +17 are those of
        // MapPosToWindowPos.
        renderer->DrawMaskTile(m_pMapMaterial, m_fMarginX / w, m_fMarginY / h, (m_fMarginX + view) / w,
                               (m_fMarginY + view) / h, float(at.x - 1), float(at.y + 17), size, size, &white);
    }
    RenderFootPrints(at);
    RenderObjectMark_Visible(at);
    RenderObjectMark_Invisible(at);
    if (CTeamSignManager::Exists()) {
        // An adapter through which the sign manager asks for window positions without knowing this
        // dialog. It moves the point 8 pixels up and left, and answers 0 for a sign outside the
        // round view, leaving x and y untouched. The object lives only for this one call, so it
        // must not be kept.
        struct SView : ITeamSignMapView {
            const KOrvanMapDlg* pMap = nullptr;
            int TeamSignWindowPos(int32_t mx, int32_t my, int32_t& x, int32_t& y) const override {
                float px = 0.0f, py = 0.0f;
                pMap->MapPosToWindowPos(float(mx), float(my), px, py);
                if (!CheckInsideRange(px, py)) return 0;
                x = int32_t(px) - 8;
                y = int32_t(py) - 8;
                return 1;
            }
        } view;
        view.pMap = this;
        CTeamSignManager::Instance()->RenderMiniMapIcon(view, at, alpha);
    }
    // Children are drawn after the map, marks and signs, so the buttons lie on top of them.
    RenderChilds(at, mode);
    if (!m_strSurviveInfo.IsEmpty() && m_eInstanceType == 11) {
        // White in the dialog's alpha (the colour word 0x00FFFFFF would
        // draw the line fully transparent).
        const KColor cyan(alpha, 0xFF, 0xFF, 0xFF);
        // The survival line lies to the left of the dialog, 320 pixels from its edge, and the
        // countdown starts another 160 pixels further left.
        renderer->DrawText(at.x - 320, at.y + 10, m_strSurviveInfo.c_str(), &cyan, 0, 0, 14);
        if (m_bSurviveTimer) {
            const KBasicString line = SurviveCountdownText();
            renderer->DrawText(at.x - 480, at.y + 10, line.c_str(), &cyan, 0, 0, 14);
        }
    } else {
        // Leaving type 11 or having no survival text ends the countdown; only another
        // StartSurviveTimer brings it back.
        m_bSurviveTimer = 0;
    }
    // Drawn: the next frame works the dialog's alpha out again, so the map
    // and the marks follow a fade of the interface.
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanMapDlg::RenderWindow")
}
