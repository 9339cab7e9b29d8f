/*
 * Draws the main player's status panel with portrait, bars, state icons, DNA bulbs and beacons,
 * and answers its clicks, menu and tips. InitWindow binds the children and builds the portrait's
 * chain of doll, render texture, combiner and pulse material; Destroy takes it apart again.
 * RenderWindow keeps the rarely changing part in a cached picture, which setters renew through
 * OnDirtyNotify, and draws the rest on each call. TickWindow retries the loading of the doll and
 * moves the count-down boxes and blinking beacons on. Icons and tips share one rule: an icon's sub
 * id is its state's index in the list SkillStatesOf returns.
 */
#include "hud/KOrvanStateDlg.h"

#include "base/DebugBoundingBoxMode.h"
#include "base/MiniGameHooks.h"
#include "base/DollRender.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Deity.h"
#include "base/OrvansDialogKinds_Hud_State.h"
#include "skills/PlayerSkillState.h"
#include "pawn/KStateBase.h"

#include <algorithm>

#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "core/FrameTimer.h"
#include "input/InputManager.h"
#include "PlatformPath.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "character/KOrvanCharStateDlg.h"
#include "hud/KCountDownBox.h"
#include "hud/KLivingSkillPage.h"
#include "hud/KOrvanEquipBars.h"
#include "hud/KStatePage.h"
#include "team/KBattlefieldPage.h"
#include "particles/EmitterManager.h"
#include "pawn/KPlayerController.h"
#include "pawn/KPlayerBase.h"
#include "render/CutPicture.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "resources/KResourceProperity.h"
#include "resources/ResourceManager.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"
#include "skills/StateManager.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanStateDlg, KDialogBase, 0)

const uint16_t KOrvanStateDlg::kKind = eDialog_StateDlg;

// The update steps of the character data refresh this window
// (character/ModifyManager.h).
namespace {
// The hook answers false while no state window is found, so the caller learns that nothing was
// refreshed. The doll part copies the player's look again; another part value renews the level
// text.
const bool g_bStateWindowRefreshSet = (CModifyManager::s_pfnRefreshStateWindow = [](int32_t part) {
    auto* state = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanStateDlg>(KOrvanStateDlg::kKind)
                                           : nullptr;
    if (!state) return false;
    if (part == CModifyManager::kStateWindowDoll)
        state->UpdatePlayerDoll();
    else
        state->UpdateRenderString();
    return true;
}, true);

// The character-state pages' and the ring bar's steps: the state page's
// gauges (not while it previews pending points), the life-skill page or
// (with ENABLEEXTNEWGAMEUI) the battlefield page's details, the life-skill
// page's rows, the ring bar's slots.
bool RunHudStep(CModifyManager::EStep step, KDialogBase* dialog) {
    using S = CModifyManager::EStep;
    // The ring bar is a dialog of its own class, so this step is handled before the cast to the
    // character dialog, which would turn it away.
    if (step == S::eStep_RingBar) {
        auto* ring = dynamic_cast<KOrvanRingBarDlg*>(dialog);
        if (ring) ring->RefreshUI();
        return ring != nullptr;
    }
    auto* character = dynamic_cast<KOrvanCharStateDlg*>(dialog);
    if (!character) return false;
    const bool extended = CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI);
    // A page that exists but is already destroyed counts as missing. The casts below pass this
    // null on, so one test covers a missing page, a destroyed one and one of the wrong class.
    auto live = [character](int32_t id) {
        KPropertyPageBase* page = character->GetPage(id);
        return page && !page->IsDestroyed() ? page : nullptr;
    };
    switch (step) {
        case S::eStep_StatePageHpMp: {
            auto* page = dynamic_cast<KStatePage*>(live(KOrvanCharStateDlg::ePage_State));
            if (!page) return false;
            // During a preview the gauges are left as they are, but the step still answers true,
            // because it did reach its page.
            if (!page->m_bPreview) page->UpdateHpMp(0, 0);
            return true;
        }
        case S::eStep_BattleDetail: {
            // The switch decides which page holds the details. The other page is not tried as a
            // fallback, so the answer is false when the chosen one is not there.
            if (extended) {
                auto* page = dynamic_cast<KBattlefieldPage*>(live(KOrvanCharStateDlg::ePage_Battlefield));
                if (page) page->UpdateSubDetailData();
                return page != nullptr;
            }
            auto* page = dynamic_cast<KLivingSkillPage*>(live(KOrvanCharStateDlg::ePage_LifeSkill));
            if (page) page->UpdateSubDetailData();
            return page != nullptr;
        }
        case S::eStep_LifeSkillPage: {
            auto* page = dynamic_cast<KLivingSkillPage*>(live(KOrvanCharStateDlg::ePage_LifeSkill));
            if (page) page->OnUpdate();
            return page != nullptr;
        }
        default:
            return false;
    }
}

const bool g_bHudStepsSet = (CModifyManager::s_pfnRunHudStep = &RunHudStep, true);
}  // namespace

namespace {

constexpr const char16_t* kStateDlgSource = u"src\\KOrvanStateDlg";
constexpr int32_t kLevelPrefixString = 6402;
constexpr int32_t kDNAKeyTipString = 17125;
constexpr int32_t kStateIndexTipString = 14178;
constexpr int32_t kNewMailNoteString = 13068;
constexpr int32_t kDebugLineStep = 15;
// The tips' string ids; a two-line tip's line is the id after its title.
constexpr uint32_t kHPTip = 14001;              // and 14002
constexpr uint32_t kMPTip = 14003;              // and 14004
constexpr uint32_t kMonsterCollectionTip = 14228;
constexpr uint32_t kDeityKeyTip = 14229;
constexpr uint32_t kChatRoomTip = 14300;       // and 14301
constexpr uint32_t kMailTip = 14316;           // and 14317
constexpr uint32_t kMentorTip = 14318;         // and 14319
constexpr uint32_t kExtraGaugeTip = 14460;      // and 14461
constexpr uint32_t kDNATeamTip = 17351;
constexpr int32_t kButtonTipWidth = 100;
const KColor kStateWhite{255, 255, 255, 255};

void LogStateDlg(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"(%s:%d) %s\n", kStateDlgSource, 0, text);
}

// Gives an empty string before the window manager exists; callers can draw or format the result
// without a test.
KBasicString UIString(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// The child comes from the layout by its number, so it may be missing or be no button. Both cases
// are passed over silently here and in SetButtonState.
void SetChildPic(KWindowBase* child, const KBasicString& picture) {
    if (child && child->IsKindOf(KRUNTIME_CLASS(KButtonBase))) static_cast<KButtonBase*>(child)->SetPic(0, picture);
}

void SetButtonState(KWindowBase* child, int32_t state) {
    if (child && child->IsKindOf(KRUNTIME_CLASS(KButtonBase)))
        static_cast<KButtonBase*>(child)->SetButtonDefaultState(state);
}

// Sends the header and four bytes after it: two chosen by the caller and two zeros.
void SendEight(uint8_t route, uint8_t mainType, uint8_t cmd, uint8_t b4, uint8_t b5) {
    CMessageWriter message;
    WriteProtoHeader(message, route, mainType, cmd);
    message.WriteU8(b4);
    message.WriteU8(b5);
    message.WriteU8(0);
    message.WriteU8(0);
    SendGameMessage(message, false);
}

// Looks through the list of SkillStatesOf, so as long as the player has no live state, a state
// from the login record counts as held too.
bool HasSkillState(KPlayerBase* player, uint16_t id) {
    const KVector<SPlayerSkillState>* states = KOrvanStateDlg::SkillStatesOf(player);
    if (!states) return false;
    for (const SPlayerSkillState& state : *states)
        if (state.wStateID == id) return true;
    return false;
}

KAcceleratePicture* AsIcon(KWindowBase* child) {
    return child && child->IsKindOf(KRUNTIME_CLASS(KAcceleratePicture)) ? static_cast<KAcceleratePicture*>(child)
                                                                       : nullptr;
}

// The state record's show-icon column (docs/head-info.md).
bool ShowsIcon(const SStateData* record) { return record && record->bCol109; }

// The record must not be null; UpdateSpecState makes sure of that with ShowsIcon. The sub id is
// the state's index in the player's list, and QueryTipData uses it to find the state again when
// the cursor is over the icon.
void ShowIcon(KAcceleratePicture* icon, int32_t sourceIndex, const SStateData* record) {
    icon->SetSubID(uint8_t(sourceIndex));
    icon->SetPic(record->strIconName);
    icon->ShowWindow(eShow_Show, 0);
    icon->SetInitData(4, record->wStateID, 0, uint8_t(sourceIndex), record->strIconName);
}

void HideIcon(KAcceleratePicture* icon) {
    // An icon that is already hidden was cleared when it was hidden, so the call ends early.
    if (!icon || icon->IsHidden()) return;
    icon->ShowWindow(eShow_Hide, 0);
    icon->ClearData();
}

// The pictures are made for 32 pixels, so the stack number is scaled along with the icon: 32 gives
// 1.0 and 16 gives 0.5.
void SizeIcon(KAcceleratePicture* icon, int32_t size) {
    icon->m_nWidth = size;
    icon->m_nHeight = size;
    icon->m_fStackScale = float(size) / 32.0f;
}

}  // namespace

// The blink timers are static and InitBeaconData does not reset them, so a new window goes on from
// where they stood. At the start the first two beacons wait 0.6 s before their first change, while
// the third one, at 0, changes on its first blinking tick.
float KOrvanStateDlg::s_afBlinkTime[kBeaconCount] = {0.6f, 0.6f, 0.0f};
int32_t KOrvanStateDlg::s_abBlinkDir[kBeaconCount] = {1, 1, 0};

KOrvanStateDlg::KOrvanStateDlg() = default;

void KOrvanStateDlg::class_PropertiesSetup() {}

// The pointers to children stay null until BindChildren fills them from InitWindow.
void KOrvanStateDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    for (auto& icon : m_apFixedIcon) icon = nullptr;
    m_vecTeamDNAIds.Resize(0);
    for (auto& beacon : m_apBeacon) beacon = nullptr;
    K_GUARD_END(u"KOrvanStateDlg::Init")
}

// ---- building -----------------------------------------------------------------------------

void KOrvanStateDlg::BindChildren() {
    // Children are found by their place in the child list, so the order of the window's layout
    // must agree with the eChild numbers. A place past the end gives null, which is why the code
    // that uses these pointers tests them first.
    K_GUARD_BEGIN
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    for (int32_t i = 0; i < kBeaconCount; ++i) m_apBeacon[i] = child(eChild_Beacon0 + i);
    for (int32_t i = 0; i < kFixedIconCount; ++i) {
        m_apFixedIcon[i] = AsIcon(child(eChild_FixedIcon0 + i));
        // The icons show the main player's states: their owner is this window.
        if (m_apFixedIcon[i]) m_apFixedIcon[i]->m_nDialogKind = kKind;
    }
    m_apHeld[0] = child(43);
    m_apHeld[1] = child(44);
    m_pDeityKeyBtn = child(eChild_DeityKey);
    m_pDNAFrame = child(eChild_DNAFrame);
    for (int32_t i = 0; i < 2; ++i) m_apDNADigit[i] = child(eChild_DNADigit0 + i);
    for (int32_t i = 0; i < 3; ++i) {
        m_apBulb[i] = child(eChild_Bulb0 + i);
        m_apBulbTip[i] = child(eChild_BulbTip0 + i);
    }
    m_pBarPic = child(eChild_Bar);
    m_pTeamSignPic = child(eChild_TeamSign);
    m_pDNATip = child(eChild_DNATip);
    m_pMonsterCollectionBtn = child(eChild_MonsterCollection);
    m_pLevelBadge = child(eChild_LevelBadge);
    // The wrapper drops the click's positions and parameter and keeps the plain action. The
    // actions hold this window's pointer, so a button's handler must not be called after the
    // window is gone.
    auto bind = [](KWindowBase* button, std::function<void()> action) {
        if (button) button->m_pfnClickHandler = [action](const KPoint&, const KPoint&, int32_t) { action(); };
    };
    bind(m_apBeacon[0], [this] { OnSysShortcutMailCallBack(); });
    bind(m_apBeacon[1], [this] { OnSysShortcutChatRoomCallBack(); });
    bind(m_apBeacon[2], [this] { OnSysShortcutGuildCallBack(); });
    bind(m_pDeityKeyBtn, [this] { OnButtonDeityKey(); });
    bind(m_pMonsterCollectionBtn, [this] { OnBtnMonsterCollection(); });
    // The DNA pictures and the team sign are drawn by the window by their
    // state, not in the children's pass.
    for (KWindowBase* own : {m_pDNAFrame, m_apDNADigit[0], m_apDNADigit[1], m_apBulb[0], m_apBulb[1], m_apBulb[2],
                             m_pTeamSignPic})
        if (own) own->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanStateDlg::BindChildren")
}

// The child's own position is added to the given origin. RenderWindow passes 0, 0 while it fills
// the cached picture and the window's screen position when it draws directly.
void KOrvanStateDlg::DrawOwnPicture(KWindowBase* picture, const KPoint& at, uint8_t alpha) {
    K_GUARD_BEGIN
    if (picture) DrawPictureAt(picture, KPoint{at.x + picture->m_nX, at.y + picture->m_nY}, alpha);
    K_GUARD_END(u"KOrvanStateDlg::DrawOwnPicture")
}

// Draws at exactly the given position and does not ask whether the child is hidden. This is what
// lets the window draw the DNA pictures and the team sign that BindChildren hid from the
// children's pass.
void KOrvanStateDlg::DrawPictureAt(KWindowBase* picture, const KPoint& at, uint8_t alpha) {
    K_GUARD_BEGIN
    if (!picture || !picture->m_pSpellTile) return;
    picture->m_pSpellTile->DrawSpellTile(float(at.x), float(at.y), float(picture->m_nWidth),
                                         float(picture->m_nHeight), 1.0f, 1.0f, 0, KColor{alpha, 255, 255, 255}, 0, 0,
                                         1);
    K_GUARD_END(u"KOrvanStateDlg::DrawPictureAt")
}

void KOrvanStateDlg::RenderChildsWithoutBadge(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    // The badge stays shown (its shown state is the switch's), but the
    // window draws it at its own position after the bars.
    const int32_t hidden = m_pLevelBadge ? m_pLevelBadge->m_bHidden : 0;
    if (m_pLevelBadge) m_pLevelBadge->m_bHidden = 1;
    RenderChilds(origin, mode);
    // The flag goes back to the value it had and not simply to 0, or a badge turned off by the
    // switch would appear after the first draw.
    if (m_pLevelBadge) m_pLevelBadge->m_bHidden = hidden;
    K_GUARD_END(u"KOrvanStateDlg::RenderChildsWithoutBadge")
}

// The order matters. The menu data is made before UpdateMenuData, which builds no menu without it;
// the children are bound before the badge, DNA and guide steps that use them; and the pulse
// material is made before SetFlashParam, which writes its values into it. An existing menu or
// animation is kept.
void KOrvanStateDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    InitBeaconData();
    if (!m_pMenuData) m_pMenuData = KObject::CreateObject(u"KMenuItemData");
    UpdateMenuData(1);
    BindChildren();
    if (m_pLevelBadge)
        m_pLevelBadge->ShowWindow(CSysFunctionManager::IsSwitchOn(FO_ENABLEMAINPLAYERLEVUI) ? eShow_Show : eShow_Hide,
                                  0);
    CreatePlayerDoll();
    UpdatePlayerDoll();
    CreatePortraitMaterials();
    SetFlashParam(3, 0.8f, 0xFF800000u);
    // The window's own copy of the animation, played once per start.
    if (!m_pAnimation) m_pAnimation = KTextureAnim::CopyAnimation(KBasicString(u"USERINFO.000"), 0);
    // Destroy has to take this registration back, or the manager would go on ticking a window that
    // is gone.
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    UpdateRenderString();
    RefreshShowUI_DNAKeySign();
    RefreshGuideBtnState();
    K_GUARD_END(u"KOrvanStateDlg::InitWindow")
}

// The normal picture is marked as not yet set, so the first TickBeacon puts it on a beacon that
// does not blink. The blink picture has the same name with an S behind it, as in NUSERINFO.PUI35S.
void KOrvanStateDlg::InitBeaconData() {
    K_GUARD_BEGIN
    static const char16_t* const kBeacon[kBeaconCount] = {u"NUSERINFO.PUI35", u"NUSERINFO.PUI36", u"NUSERINFO.PUI37"};
    for (int32_t i = 0; i < kBeaconCount; ++i) {
        m_abBlinking[i] = 0;
        m_abBeaconNormalSet[i] = 0;
        m_astrBeaconPic[i] = kBeacon[i];
        m_astrBeaconBlinkPic[i].sprintf(u"%sS", kBeacon[i]);
    }
    K_GUARD_END(u"KOrvanStateDlg::InitBeaconData")
}

void KOrvanStateDlg::CreatePlayerDoll() {
    K_GUARD_BEGIN
    CResourceManager* resources = CResourceManager::Exists() ? CResourceManager::Instance() : nullptr;
    if (!m_pRenderTexture) {
        m_pRenderTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        // The texture is registered under the name HEADSHOT.001, because the combiner made in
        // CreatePortraitMaterials reaches it by that name. The added reference is the window's
        // own, and EndPortraitResource gives it up again.
        if (m_pRenderTexture) {
            m_pRenderTexture->Initial(kPortraitSize, kPortraitSize);
            m_pRenderTexture->AddRef();
            KBasicString package(u"HEADSHOT"), object(u"001");
            uint32_t id = 0;
            if (resources && resources->AddResourceObject(package, object, eResKind_Material, m_pRenderTexture, id) != 0)
                LogStateDlg(u"KOrvanStateDlg: HEADSHOT.001 is registered already");
        }
    }
    if (!m_pDoll) {
        m_pDoll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        if (m_pDoll) {
            m_pDoll->m_Rot = KRotation{0, 0, 0x4000};  // a quarter turn about the vertical
            m_pDoll->SetupProperties();
            m_pDoll->InitProperties();
            // The index is the attachment slot: 0, 1, 2, 8 and 9 hang on the head, 3 on the back,
            // 4 and 5 on the feet, 6 and 7 on the hands. The slot lists in LoadingPlayerDoll and
            // CopyPortraitLook rest on this order, so the three must be changed together.
            static const char16_t* const kDollBones[KSkeletalMeshActor::kAttachSlots] = {
                u"Link Head", u"Link Head", u"Link Head", u"Link Back", u"Link L Foot", u"Link R Foot",
                u"Link L Hand", u"Link R Hand", u"Link Head", u"Link Head", u"Bip01"};
            for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot)
                m_pDoll->m_astrAttachBoneName[slot] = kDollBones[slot];
            m_pDoll->m_OBB.m_vExtent = KVector3{5.0f, 10.0f, kDollFrameHeight / 2.0f};
            m_pDoll->m_OBB.m_vLocalCenter = KVector3{0.0f, 0.0f, 0.0f};
        }
    }
    AddDollSunLight(m_vecpDollLight);
    K_GUARD_END(u"KOrvanStateDlg::CreatePlayerDoll")
}

// Builds the second half of the portrait's chain. The combiner puts NUSERINFO.PUI20 together with
// the doll's texture HEADSHOT.001 and is registered as HEADSHOT.002; the pulse material in turn
// draws HEADSHOT.002. The names are the only link between the steps, so they must match the ones
// used for registering.
void KOrvanStateDlg::CreatePortraitMaterials() {
    K_GUARD_BEGIN
    CResourceManager* resources = CResourceManager::Exists() ? CResourceManager::Instance() : nullptr;
    if (!m_pCombiner) {
        m_pCombiner = static_cast<KCombiner*>(KObject::CreateObject(KRUNTIME_CLASS(KCombiner)));
        if (m_pCombiner) {
            if (m_pCombiner->m_pInputProp1) {
                m_pCombiner->m_pInputProp1->SetFullPkgName(u"NUSERINFO.PUI20");
                // The frame's picture is asked for at once. PortraitLoaded keeps the portrait off
                // the screen until it has arrived.
                m_pCombiner->m_pInputProp1->DirectGetResource();
            }
            if (m_pCombiner->m_pInputProp2) m_pCombiner->m_pInputProp2->SetFullPkgName(u"HEADSHOT.001");
            m_pCombiner->AddRef();
            KBasicString package(u"HEADSHOT"), object(u"002");
            uint32_t id = 0;
            if (resources && resources->AddResourceObject(package, object, eResKind_Material, m_pCombiner, id) != 0)
                LogStateDlg(u"KOrvanStateDlg: HEADSHOT.002 is registered already");
        }
    }
    if (!m_pRhythm) {
        m_pRhythm = static_cast<KRhythm*>(KObject::CreateObject(KRUNTIME_CLASS(KRhythm)));
        if (m_pRhythm && m_pRhythm->m_pTextureProp) m_pRhythm->m_pTextureProp->SetFullPkgName(u"HEADSHOT.002");
    }
    K_GUARD_END(u"KOrvanStateDlg::CreatePortraitMaterials")
}

namespace {
// Gives up the window's reference to a portrait resource and ends it: the
// resource manager's forced unload ends a registered one, the window ends
// one that was never registered. A resource something else still holds is
// left to its holders (logged).
void EndPortraitResource(KResource* resource, const char16_t* object) {
    if (!resource || resource->IsDestroyed()) return;
    // The window holds the one reference it added when it made the resource. If the count is not 0
    // after giving that up, something else still uses the resource and it must not be ended here.
    if (resource->m_nRefCount > 0) resource->Release();
    if (resource->m_nRefCount != 0) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KOrvanStateDlg: HEADSHOT.%s is still held; left to its holders\n", object);
        return;
    }
    if (CResourceManager::Exists())
        CResourceManager::Instance()->UnloadResource(KBasicString(u"HEADSHOT"), KBasicString(object), eResKind_Material, 1);
    if (!resource->IsDestroyed()) resource->Destroy();
}
}  // namespace

// Ends the users before what they use: the pulse material reads the combiner, and the combiner
// reads the render texture. Each pointer is set to null, so a second call, or a draw that comes
// later, finds nothing to work on.
void KOrvanStateDlg::DestroyPortrait() {
    K_GUARD_BEGIN
    if (m_pDoll && !m_pDoll->IsDestroyed()) m_pDoll->Destroy();
    m_pDoll = nullptr;
    DestroyDollLights(m_vecpDollLight);
    if (m_pRhythm && !m_pRhythm->IsDestroyed()) m_pRhythm->Destroy();
    m_pRhythm = nullptr;
    EndPortraitResource(m_pCombiner, u"002");
    m_pCombiner = nullptr;
    EndPortraitResource(m_pRenderTexture, u"001");
    m_pRenderTexture = nullptr;
    K_GUARD_END(u"KOrvanStateDlg::DestroyPortrait")
}

// The tick registration is ended first, so that no tick reaches a window that is half taken apart.
void KOrvanStateDlg::Destroy() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    if (m_pMenuData) {
        KObject* menu = static_cast<KObject*>(m_pMenuData);
        if (!menu->IsDestroyed()) menu->Destroy();
        m_pMenuData = nullptr;
    }
    DestroyPortrait();
    if (m_pAnimation && !m_pAnimation->IsDestroyed()) m_pAnimation->Destroy();
    m_pAnimation = nullptr;
    // The count-down boxes and side icons are child windows. Only the lists of pointers are
    // emptied here, before the base class ends the window itself.
    m_vecCountDown.Resize(0);
    m_vecSideIcon.Resize(0);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanStateDlg::Destroy")
}

// ---- texts ----------------------------------------------------------------------------------

void KOrvanStateDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    // Without a player the level is shown as 0. With the badge switch on, the text is the bare
    // number drawn on the badge; otherwise the prefix from the string table stands before it.
    const int32_t level = player ? player->GetLev() : 0;
    // The prefix is read on every refresh: a refresh that comes before the
    // window is set up, or after the string tables changed, shows the
    // table's text, not a copy kept from an earlier one.
    m_strLevelPrefix = UIString(kLevelPrefixString);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMAINPLAYERLEVUI))
        m_strLevelText.sprintf(u"%d", level);
    else
        m_strLevelText.sprintf(u"%s%d", m_strLevelPrefix.c_str(), level);
    // The level text is part of the cached picture, so the cache has to be built again before the
    // new text can be seen.
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStateDlg::UpdateRenderString")
}

// ---- state icons ----------------------------------------------------------------------------

const KVector<SPlayerSkillState>* KOrvanStateDlg::SkillStatesOf(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (!pawn) return nullptr;
    // The pawn's live states (42/4, 42/5), as id and remaining seconds; a
    // player without any shows the states of its login record. The list is
    // rebuilt on every call (main thread only), read at once by the caller.
    if (!pawn->m_vecpSkillState.IsEmpty()) {
        // There is one list for all callers. The next call overwrites it, also a call for another
        // pawn, so the returned pointer must not be kept across one.
        static KVector<SPlayerSkillState> s_vecLive;
        s_vecLive.Resize(0);
        for (KStateBase* state : pawn->m_vecpSkillState) {
            // Empty places are left out, so an index in the returned list can be lower than the
            // state's index in the pawn's own list. Sub ids and tips count in the returned list.
            if (!state) continue;
            SPlayerSkillState entry;
            entry.wStateID = state->GetStateID();
            entry.dwValue = state->m_nRemainSec;
            s_vecLive.PushBack(entry);
        }
        return &s_vecLive;
    }
    // A pawn that is no player and has no live state gives null and not an empty list; callers
    // have to test for it.
    if (!pawn->IsKindOf(KRUNTIME_CLASS(KPlayerBase))) return nullptr;
    return &static_cast<KPlayerBase*>(pawn)->SkillAreaState().m_vecSkillState;
    K_GUARD_END(u"KOrvanStateDlg::SkillStatesOf")
}

void KOrvanStateDlg::PlaceSideIcon(KAcceleratePicture* icon, int32_t k, int32_t size, int32_t perColumn) {
    K_GUARD_BEGIN
    int32_t screenW = 1024, screenH = 768;
    KWindowBase::GetScreenSize(screenW, screenH);
    const KPoint pos = GetWindowPos();
    // The icons fill columns from the top, and the columns run from the right edge to the left. On
    // a screen 1024 wide, with size 32 and 10 to a column, icon 0 stands at 982, 325 and icon 12,
    // the third of the second column, at 950, 389.
    const int32_t x = screenW - size * (k / perColumn + 1) - 10;
    const int32_t y = 325 + size * (k % perColumn);
    SizeIcon(icon, size);
    // A child's position is relative to its window, so the window's own place is taken off the
    // screen position.
    icon->SetRelativePos(x - pos.x, y - pos.y);
    K_GUARD_END(u"KOrvanStateDlg::PlaceSideIcon")
}

// Walks the player's states once and gives each one with an icon the next free place, either in
// the row by the panel or at the right side of the screen. Afterwards the places left over are
// hidden, and the icons change size if the number of states calls for it.
void KOrvanStateDlg::UpdateSpecState(KPawnBase* pawn) {
    K_GUARD_BEGIN
    const KVector<SPlayerSkillState>* states = SkillStatesOf(pawn);
    if (!pawn) return;
    CStateManager* table = CStateManager::Exists() ? CStateManager::Instance() : nullptr;
    int32_t fixed = 0, side = 0;
    const int32_t count = states ? states->Count() : 0;
    for (int32_t j = 0; j < count; ++j) {
        const uint16_t id = (*states)[j].wStateID;
        // Hidden states are skipped but still count in j, because j is the index the tip lookup
        // needs and not the number of icons shown.
        if (id == 0 || IsHiddenStateId(id)) continue;
        const SStateData* record = table ? table->GetStateData(id) : nullptr;
        if (!ShowsIcon(record)) continue;
        if (IsSideStateId(id)) {
            // States past the limit of side icons are dropped and not counted, whereas fixed
            // states without a free icon are still counted below.
            if (side >= kMaxSideIcons) continue;
            // Side icons are made only when one more is needed than ever before, and are used
            // again afterwards. The list does not shrink when states end; the spare icons are
            // hidden.
            if (side == m_vecSideIcon.Count()) {
                // The eleventh icon is made at size 16 at once. The first ten are still at 32
                // then, and the size check after the loop brings them down to the same size.
                const int32_t size = side < 10 ? 32 : 16;
                KAcceleratePicture* icon =
                    AsIcon(AddClientWindow(u"KAcceleratePicture", 0, 0, size, size, 0, 1));
                if (!icon) break;
                PlaceSideIcon(icon, side, size, size == 32 ? 10 : 20);
                // The whole 32 x 32 picture, scaled to the icon's size.
                if (KSpellTileFun* tile = icon->m_pSpellTile) {
                    if (tile->Count() == 0) tile->CreateCutPicDataSize(1, 32.0f, 32.0f);
                    tile->CutPicWidth(32.0f);
                    tile->CutPicHeight(32.0f);
                }
                icon->m_nDialogKind = kKind;
                icon->SetCountColor(KColor{255, 220, 220, 0});
                icon->SetShowMouseHover(1);
                m_vecSideIcon.PushBack(icon);
            }
            ShowIcon(m_vecSideIcon[side], j, record);
            ++side;
        } else {
            // A state past the last fixed icon gets no picture, but it still counts towards the
            // total that chooses the icon size.
            if (fixed < kFixedIconCount && m_apFixedIcon[fixed]) ShowIcon(m_apFixedIcon[fixed], j, record);
            ++fixed;
        }
    }
    // Starts at the first place without a state, so icons from an earlier and longer list
    // disappear.
    for (int32_t i = fixed; i < kFixedIconCount; ++i) HideIcon(m_apFixedIcon[i]);
    // Up to ten states keep 32 pixels; from eleven on the icons shrink to 16.
    const int32_t fixedSize = fixed < 11 ? 32 : 16;
    // The first icon's width stands for the size of all of them, so the layout is done only when
    // the size changes. Hidden icons are laid out too, which means they are in the right place
    // when they are shown later.
    if (m_apFixedIcon[0] && m_apFixedIcon[0]->m_nWidth != fixedSize)
        for (int32_t n = 0; n < kFixedIconCount; ++n)
            if (KAcceleratePicture* icon = m_apFixedIcon[n]) {
                SizeIcon(icon, fixedSize);
                // Ten icons to a row. At size 16 icon 13 is the fourth of the second row and
                // stands at 138, 103.
                icon->SetRelativePos(90 + (n % 10) * fixedSize, 87 + (n / 10) * fixedSize);
            }
    for (int32_t i = side; i < m_vecSideIcon.Count(); ++i) HideIcon(m_vecSideIcon[i]);
    const int32_t sideSize = side < 11 ? 32 : 16;
    if (m_vecSideIcon.Count() > 0 && m_vecSideIcon[0]->m_nWidth != sideSize)
        for (int32_t n = 0; n < m_vecSideIcon.Count(); ++n) {
            // The same rule as for the fixed icons, but in columns: ten to a column at size 32,
            // twenty at size 16. Small icons do not show their remaining time.
            PlaceSideIcon(m_vecSideIcon[n], n, sideSize, sideSize == 32 ? 10 : 20);
            m_vecSideIcon[n]->m_bShowRemainTime = side < 11 ? 1 : 0;
        }
    m_nFixedShown = fixed;
    m_nSideShown = side;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStateDlg::UpdateSpecState")
}

// A new screen width moves the right edge, so the x of the side icons is worked out again. Their y
// does not depend on the screen and is kept. The formula is the one in PlaceSideIcon, with the
// width passed in, and the two have to stay alike.
void KOrvanStateDlg::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    KDialogBase::OnAdjustLayout(screenWidth, screenHeight);
    if (m_vecSideIcon.Count() == 0) return;
    const int32_t size = m_vecSideIcon[0]->m_nWidth == 32 ? 32 : 16;
    const int32_t perColumn = size == 32 ? 10 : 20;
    const KPoint pos = GetWindowPos();
    for (int32_t n = 0; n < m_vecSideIcon.Count(); ++n) {
        KAcceleratePicture* icon = m_vecSideIcon[n];
        icon->SetRelativePos(screenWidth - size * (n / perColumn + 1) - 10 - pos.x, icon->m_nY);
    }
    K_GUARD_END(u"KOrvanStateDlg::OnAdjustLayout")
}

// The side icons stand at the screen's edge, away from the panel. Their areas are therefore
// counted as part of the window, or pointing at them would not reach it.
int KOrvanStateDlg::MouseCursorInWindow(int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(px, py)) return 1;
    for (KAcceleratePicture* icon : m_apFixedIcon)
        if (icon && !icon->IsHidden() && icon->MouseCursorInWindow(px, py)) return 1;
    for (int32_t i = 0; i < m_vecSideIcon.Count(); ++i)
        if (!m_vecSideIcon[i]->IsHidden() && m_vecSideIcon[i]->MouseCursorInWindow(px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanStateDlg::MouseCursorInWindow")
}

// ---- portrait -------------------------------------------------------------------------------

bool KOrvanStateDlg::DollCameraOffsets(int32_t type, float out[3]) {
    K_GUARD_BEGIN
    static const float kOffsets[10][3] = {
        {-8.8f, -0.5f, 16.65f},   {-8.8f, 1.0f, 16.02f},    {-11.2f, -0.5f, 21.36f}, {-8.75f, 0.0f, 18.69f},
        {-9.25f, 0.0f, 6.66f},    {-9.25f, 0.0f, 6.3f},     {-8.775f, 0.2f, 20.075f}, {-7.995f, -0.2f, 18.9625f},
        {-9.28f, 0.2f, 14.4f},    {-8.8f, 0.2f, 13.28f},
    };
    // An unknown type leaves the output as it was, so UpdatePlayerDoll goes on with the camera
    // values set before.
    if (type < 0 || type > 9) return false;
    for (int i = 0; i < 3; ++i) out[i] = kOffsets[type][i];
    return true;
    K_GUARD_END(u"KOrvanStateDlg::DollCameraOffsets")
}

// Asks for a new copy of the player's look and tries it at once. If the player's model is not
// loaded yet, the request stays open and TickWindow tries again on each tick.
void KOrvanStateDlg::UpdatePlayerDoll() {
    K_GUARD_BEGIN
    if (KPlayerBase* player = KPlayerBase::s_pMainPlayer) DollCameraOffsets(player->GetCharacterType(), m_afDollCamera);
    m_bDollReloadPending = 1;
    LoadingPlayerDoll();
    K_GUARD_END(u"KOrvanStateDlg::UpdatePlayerDoll")
}

bool KOrvanStateDlg::ModelLoaded(const KSkeletalMeshActor* actor) {
    K_GUARD_BEGIN
    return actor && IsSkelMeshModelShown(actor->m_pResourceState);
    K_GUARD_END(u"KOrvanStateDlg::ModelLoaded")
}

void KOrvanStateDlg::LoadingPlayerDoll() {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    // The request stays set on each of these early returns, apart from the one for no request. It
    // is cleared only when the player's model is there to be copied, so one request leads to one
    // copy.
    if (!m_bDollReloadPending || !player || !m_pDoll || !ModelLoaded(player)) return;
    m_bDollReloadPending = 0;
    // The cape and the two hand slots are left out of the portrait.
    player->CopyLookInto(m_pDoll, (1u << 3) | (1u << 6) | (1u << 7));
    m_pDoll->m_strDefaultMotion = u"W0ID01";
    m_pDoll->m_strPlayMotion = u"W0ID01";
    m_pDoll->DirectQueryResource();
    m_pDoll->RefreshMeshSectionEffectAttachment();
    // The doll takes over the player's current key frame and does not start its motion from the
    // beginning.
    m_pDoll->m_fCurKeyFrame = player->m_fCurKeyFrame;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStateDlg::LoadingPlayerDoll")
}

// Runs before each drawing of the doll, so a change of colour or a piece of clothing hidden after
// the last full copy shows at once, without loading the doll again. Slots that are missing or
// destroyed on either side are skipped.
void KOrvanStateDlg::CopyPortraitLook(KSkeletalMeshActor* doll, const KPlayerBase& player) {
    K_GUARD_BEGIN
    if (!doll) return;
    for (const int32_t slot : {0, 1, 2, 3, 8, 9}) {
        auto* mine = dynamic_cast<KMeshActor*>(doll->m_apAttachment[slot]);
        const auto* worn = dynamic_cast<const KMeshActor*>(player.m_apAttachment[slot]);
        if (!mine || mine->IsDestroyed() || !worn || worn->IsDestroyed()) continue;
        mine->m_bUseSectionColor = worn->m_bUseSectionColor;
        mine->m_SectionColor = worn->m_SectionColor;
        mine->m_nSectionColorMode = worn->m_nSectionColorMode;
        mine->m_bHide = worn->m_bHide;
    }
    // Comes after the loop, so that the hair colour taken from the player's data wins if the loop
    // has written to the same slot.
    if (auto* hair = dynamic_cast<KMeshActor*>(doll->m_apAttachment[KPlayerBase::kAttachHair]); hair && !hair->IsDestroyed()) {
        const uint8_t* colour = player.GetHairColor();
        hair->m_bUseSectionColor = 1;
        hair->m_nSectionColorMode = 8;
        hair->m_SectionColor = KColor(colour[0], colour[1], colour[2], colour[3]);
    }
    // The blend colour is turned off for the slots that hang on the head; the one on the back
    // keeps its setting.
    for (const int32_t slot : {0, 1, 2, 8, 9})
        if (KActor* part = doll->m_apAttachment[slot]) part->m_bEnableBlendColor = 0;
    K_GUARD_END(u"KOrvanStateDlg::CopyPortraitLook")
}

namespace {
constexpr int32_t kPortraitYaw = 0;  // the doll's face towards the portrait's camera
}  // namespace

void KOrvanStateDlg::RenderPlayerDoll(const KPoint& at) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    KRenderInterface* renderer = g_KRenderInterface;
    // While a new look is still waiting to be copied nothing is drawn, so the portrait does not
    // show a doll that is out of date.
    if (m_bDollReloadPending || !m_pDoll || !m_pRenderTexture || !player || !renderer || !ModelLoaded(player)) return;
    // The portrait's size is fixed, so its projection is worked out once and kept.
    if (!m_bDollProjectionBuilt) {
        m_matDollProjection = KPerspectiveFovLHMatrix(1.0471731f, float(kPortraitSize), float(kPortraitSize), 1.0f, 11000.0f);
        m_bDollProjectionBuilt = 1;
    }
    m_pDoll->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
    // The portrait's camera looks along +x at the doll's face: the doll is
    // drawn facing it, as the character window's doll is drawn at its yaw 0
    // before its camera on the same side (docs/head-info.md). Its quarter
    // turn from the creation showed the face from the side, a head in
    // profile. The doll lives in no level, so its frame and world matrix
    // are built here.
    m_pDoll->m_Rot = KRotation{0, 0, kPortraitYaw};
    m_pDoll->RebuildActorCoords();
    m_pDoll->ComputeCurrentWorldMatrix();
    // A figure taller than the offsets frame (the sample's person is 38
    // units) is seen from as much farther and higher, so that the portrait
    // holds the same part of it.
    const float k = DollFrameScale(player->GetUnscaledCollisionTop());
    // The three camera values are distance, sideways shift and height, and all are scaled by the
    // same factor. With the first type and a factor of 2, the distance goes from -8.8 to -17.6 and
    // the height from 16.65 to 33.3.
    const float x = m_afDollCamera[0] * k, y = m_afDollCamera[1] * k, height = m_afDollCamera[2] * k;
    // The camera stands a little to one side and looks a little to the other. With the first type
    // unscaled, its y is -0.1 and that of its target -0.9, so the face is seen at a slight angle.
    // Both share one height, which keeps the view level.
    const KMatrix view = KLookAtLHMatrix(KVector3{x, y + 0.4f * k, height}, KVector3{0.0f, y - 0.4f * k, height},
                                         KVector3{0.0f, 0.0f, 1.0f});
    CopyPortraitLook(m_pDoll, *player);
    if (RenderDollToTexture(renderer, m_pRenderTexture, m_pDoll, view, m_matDollProjection, m_vecpDollLight)) ++m_nDollRenders;
    // The doll is drawn into its texture in any case, but the result goes to the screen only when
    // the frame and the combined picture are both loaded.
    m_bPortraitReady = PortraitLoaded() ? 1 : 0;
    if (!m_bPortraitReady) return;
    // A dead player's portrait is drawn at alpha 127, whatever the alpha of the window is.
    const KColor colour{uint8_t(m_bPlayerDead ? 127 : GetAlphaLevel(0)), 255, 255, 255};
    // The centre of the pulsed portrait (texture coordinates 0.25-0.75).
    renderer->DrawMaskTile(m_pRhythm, 0.25f, 0.25f, 0.75f, 0.75f, float(at.x + 1), float(at.y), 82.0f, 82.0f, &colour);
    ++m_nPortraitDraws;
    K_GUARD_END(u"KOrvanStateDlg::RenderPlayerDoll")
}

bool KOrvanStateDlg::PortraitLoaded() {
    K_GUARD_BEGIN
    KMaterialProperity* mask = m_pCombiner ? m_pCombiner->m_pInputProp1 : nullptr;
    KMaterialProperity* portrait = m_pRhythm ? m_pRhythm->m_pTextureProp : nullptr;
    return mask && mask->GetResource() && portrait && portrait->GetResource();
    K_GUARD_END(u"KOrvanStateDlg::PortraitLoaded")
}

// A repeat count of 256 or more becomes 0 and is not cut to 255; a negative duration becomes 0.
// The values are kept even without a pulse material, but nothing passes them on to one made later,
// so the material has to exist first.
void KOrvanStateDlg::SetFlashParam(uint32_t repeat, float duration, uint32_t colour) {
    K_GUARD_BEGIN
    m_dwFlashRepeat = repeat < 256 ? repeat : 0;
    m_fFlashDuration = duration < 0.0f ? 0.0f : duration;
    m_dwFlashColour = colour;
    if (m_pRhythm) {
        m_pRhythm->m_nTypeMode = KRhythm::ERHYTHMTYPE_BLINK;
        m_pRhythm->m_fCycleTime = m_fFlashDuration;
        // The colour is packed with alpha in the top byte: 0xFF800000 gives 255, 128, 0 and 0.
        m_pRhythm->m_oColor = KColor{uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    }
    K_GUARD_END(u"KOrvanStateDlg::SetFlashParam")
}

// The start time is set on each call, so turning the blinking on while it already runs starts it
// from the beginning.
void KOrvanStateDlg::SetRhythmTexturePlay(int32_t on) {
    K_GUARD_BEGIN
    if (!m_pRhythm) return;
    m_pRhythm->m_bBlinkActive = on ? 1 : 0;
    m_pRhythm->m_fBlinkStart = float(CFrameTimer::Instance()->m_dTotalTime);
    K_GUARD_END(u"KOrvanStateDlg::SetRhythmTexturePlay")
}

// ---- drawing ----------------------------------------------------------------------------------

void KOrvanStateDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    // Works in two layers. The back picture, name, level, DNA pictures and bulbs go into a cached
    // picture that is built again only after it was marked dirty. Portrait, bars, numbers, badge
    // and animation change too often for that and are drawn straight to the screen on each call,
    // in an order where later parts lie over earlier ones.
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    // Without a main player there is nothing to show: the draw is skipped.
    if (!player) return;
    KRenderInterface* renderer = g_KRenderInterface;
    // The window's place on the screen. Positions inside the cached picture count from the
    // window's corner and must not use it.
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor text{alpha, 255, 255, 255};
    const bool levelBadge = CSysFunctionManager::IsSwitchOn(FO_ENABLEMAINPLAYERLEVUI);
    if (!m_bCacheValid) {
        StartCache();
        // The back picture goes in opaque white; the texts over it take the
        // window's alpha.
        DrawBackPicInCache(kStateWhite);
        if (renderer) {
            if (levelBadge) {
                // The name is centred on x = 175: a name 60 wide starts at 145.
                const int32_t w = int32_t(renderer->CalcTextWidth(player->m_strName.c_str(), 12, 0));
                renderer->DrawText(175 - w / 2, 16, player->m_strName.c_str(), &text, int32_t(0), 1, 12);
            } else {
                renderer->DrawText(87, 14, m_strLevelText.c_str(), &text, int32_t(0), 1, 14);
                renderer->DrawText(145, 14, player->m_strName.c_str(), &text, int32_t(0), 1, 14);
            }
        }
        // The key's digits while it is shown, else its frame at half alpha;
        // each bulb that is on.
        if (m_bDNAKeyShown) {
            for (KWindowBase* digit : m_apDNADigit) DrawOwnPicture(digit, KPoint{0, 0}, alpha);
        } else {
            DrawOwnPicture(m_pDNAFrame, KPoint{0, 0}, 128);
        }
        for (int32_t i = 0; i < 3; ++i)
            if (m_bBulbShown[i]) DrawOwnPicture(m_apBulb[i], KPoint{0, 0}, alpha);
        // Mode 1 marks the pass into the cached picture. The children get a second pass below with
        // the caller's mode, at their place on the screen.
        RenderChildsWithoutBadge(KPoint{0, 0}, 1);
        EndCache();
    }
    // The picture is drawn in opaque white, because its texts already took the window's alpha when
    // the cache was built; a second alpha would fade them twice.
    if (m_bCacheValid && m_pCacheTexture && renderer)
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &kStateWhite, 0, 0, kTileBlendPremultiplied);
    RenderNewMailTip(mode);
    RenderChildsWithoutBadge(abs, mode);
    RenderPlayerDoll(abs);
    const int32_t hp = player->GetHP(), maxHP = player->GetMaxHP();
    const int32_t mp = player->GetMP(), maxMP = player->m_nMaxMP;
    // A value or maximum of 0 or less gives no bar, which also keeps the division from meeting a
    // zero. A value at or above its maximum gives a full bar and not a longer one. The product is
    // worked out in 64 bits, because a large value times the bar's width could pass the range of
    // 32 bits. The result is rounded down, so a very small rest of life can show no bar.
    auto barWidth = [](int32_t value, int32_t max) {
        if (value <= 0 || max <= 0) return 0;
        return value >= max ? kBarWidth : int32_t(int64_t(kBarWidth) * value / max);
    };
    m_nHPBarWidth = barWidth(hp, maxHP);
    m_nMPBarWidth = barWidth(mp, maxMP);
    if (renderer && m_pBarPic) {
        const KColor hpColour{255, 255, 55, 55}, mpColour{255, 26, 68, 255};
        // The extra gauge is worked out and drawn only while there is a life bar for it to lie
        // over.
        if (m_nHPBarWidth > 0) {
            DrawBar(m_pBarPic, float(abs.x + 81), float(abs.y + 36), float(m_nHPBarWidth), hpColour, 1);
            // The extra gauge lies over the life bar in its own colour and mode.
            m_nGaugeBarWidth = player->m_bExtraGauge ? barWidth(player->m_nExtraGauge, player->m_nExtraGaugeMax) : 0;
            const KColor gaugeColour{80, 255, 255, 0};
            if (m_nGaugeBarWidth > 0)
                DrawBar(m_pBarPic, float(abs.x + 81), float(abs.y + 36), float(m_nGaugeBarWidth), gaugeColour, 4);
        }
        if (m_nMPBarWidth > 0)
            DrawBar(m_pBarPic, float(abs.x + 81), float(abs.y + 46), float(m_nMPBarWidth), mpColour, 1);
    }
    // The team sign lies over the bars and under their numbers.
    if (m_pTeamSignPic && CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam())
        DrawOwnPicture(m_pTeamSignPic, abs, alpha);
    if (renderer && m_pBarPic) {
        if (m_bShowNumbers) {
            const KVector<KBasicString> numbers = BarNumbers(player);
            // Current values end at x = 142, the maxima start there.
            for (int32_t i = 0; i < numbers.Count(); ++i) {
                // BarNumbers alternates between life and mana, so even places belong to the upper
                // line and odd ones to the lower.
                const int32_t y = abs.y + (i % 2 == 0 ? 35 : 45);
                // Only the two current values are moved left by their width, which makes them end
                // at the shared column; the maxima start there and need no shift.
                const int32_t w = i < 2 ? int32_t(renderer->CalcTextWidth(numbers[i].c_str(), 10, 0)) : 0;
                renderer->DrawText(abs.x + 142 - w, y, numbers[i].c_str(), &text, int32_t(0), 1, 10);
            }
        }
    }
    if (renderer && levelBadge && m_pLevelBadge && !m_pLevelBadge->IsHidden()) {
        DrawPictureAt(m_pLevelBadge, abs, alpha);
        const KColor badge{alpha, 250, 240, 60};
        const int32_t w = int32_t(renderer->CalcTextWidth(m_strLevelText.c_str(), 14, 0));
        renderer->DrawText(m_pLevelBadge->m_nWidth / 2 - w / 2, 92, m_strLevelText.c_str(), &badge, int32_t(0), 1, 14);
    }
    RenderAnimation(abs);
    if (renderer && IsDebugOutputOn()) {
        const KVector<KBasicString> lines = DebugLines(player);
        for (int32_t i = 0; i < lines.Count(); ++i)
            renderer->DrawText(abs.x + 320, abs.y + 20 + kDebugLineStep * i, lines[i].c_str(), &text, int32_t(0), 1,
                               14);
    }
    // Drawn: the next draw works the window's alpha out again (the
    // interface's fade, the parent's alpha), as every window's draw ends.
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanStateDlg::RenderWindow")
}

// Lists the texts RenderWindow would draw, in a fixed order and by the same conditions, without
// drawing. A change to what the window shows has to be made in both places. The texts are added to
// the list passed in, which is not emptied first.
void KOrvanStateDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (m_bHidden || !player) return;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMAINPLAYERLEVUI)) {
        out.PushBack(player->m_strName);
    } else {
        out.PushBack(m_strLevelText);
        out.PushBack(player->m_strName);
    }
    if (m_bNewMailTip && m_apBeacon[0]) out.PushBack(UIString(kNewMailNoteString));
    if (m_pBarPic && m_bShowNumbers)
        for (const KBasicString& number : BarNumbers(player)) out.PushBack(number);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMAINPLAYERLEVUI) && m_pLevelBadge && !m_pLevelBadge->IsHidden())
        out.PushBack(m_strLevelText);
    K_GUARD_END(u"KOrvanStateDlg::GetDrawnTexts")
}

// The width passed in is the filled part of the bar; the height comes from the child. Mode goes
// through to the renderer, which lets the extra gauge be blended differently from the bar under
// it.
void KOrvanStateDlg::DrawBar(KWindowBase* bar, float x, float y, float width, const KColor& colour, int32_t mode) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!bar || !renderer) return;
    // The bar is drawn whether the child itself is shown or not: the child
    // only carries the picture.
    const KSpellTileFun* tile = bar->m_pSpellTile;
    // -1 stands for a child without a tile. The index is tested against the number of pictures
    // before it is used, and each failure leads to the shared picture at the end, so a bar with a
    // value is still drawn.
    const int32_t n = tile ? tile->m_nDrawIndex : -1;
    const SCutPicData* own = tile && n >= 0 && n < tile->Count() ? tile->m_vecCutPic[n] : nullptr;
    if (own && !own->m_strPicName.IsEmpty()) {
        renderer->DrawTile(own->m_strPicName, own->m_fSrcX, own->m_fSrcY, x, y, width, float(bar->m_nHeight), 1, 1, 0,
                           &colour, 0, 0, mode);
        return;
    }
    // A bar child that carries no picture (the sample's is the life bar's tip
    // area) is drawn from the shared bar picture.
    renderer->DrawTile(KBasicString(u"NUSERINFO.BAR"), 0, 0, x, y, width, 8, 1, 1, 0, &colour, 0, 0, mode);
    K_GUARD_END(u"KOrvanStateDlg::DrawBar")
}

// The order of the four texts is a rule that RenderWindow relies on: life, mana, life's maximum,
// mana's maximum. Life 50 of 200 and mana 30 of 80 give 50, 30, / 200 and / 80. The player must
// not be null; both callers return before this when there is none.
KVector<KBasicString> KOrvanStateDlg::BarNumbers(KPlayerBase* player) {
    K_GUARD_BEGIN
    KVector<KBasicString> out;
    KBasicString value;
    // The extra gauge's numbers take the place of the life's.
    const bool gauge = player->m_bExtraGauge != 0;
    value.sprintf(u"%d", gauge ? player->m_nExtraGauge : player->GetHP());
    out.PushBack(value);
    value.sprintf(u"%d", player->GetMP());
    out.PushBack(value);
    if (gauge)
        value.sprintf(u" / %d", player->m_nExtraGaugeMax);
    else
        value.sprintf(u"  /  %d", player->GetMaxHP());
    out.PushBack(value);
    value.sprintf(u"  /  %d", player->m_nMaxMP);
    out.PushBack(value);
    return out;
    K_GUARD_END(u"KOrvanStateDlg::BarNumbers")
}

// Builds the lines shown beside the panel while debug output is on. The player is used without a
// test, so the caller has to make sure there is one.
KVector<KBasicString> KOrvanStateDlg::DebugLines(KPlayerBase* player) {
    K_GUARD_BEGIN
    KVector<KBasicString> out;
    KBasicString line;
    const std::u16string folder = Platform::GetGameFolder().u16string();
    line.sprintf(u"(DEBUG)NowDir%s", folder.c_str());
    out.PushBack(line);
    line.sprintf(u"(DEBUG)HP=%d / %d", player->GetHP(), player->GetMaxHP());
    out.PushBack(line);
    line.sprintf(u"(DEBUG)MP=%d / %d", player->GetMP(), player->m_nMaxMP);
    out.PushBack(line);
    // The ids are widened to the type that %llu reads, so that the format and its argument agree
    // on each platform.
    line.sprintf(u"(DEBUG)UID=%llu", static_cast<unsigned long long>(player->GetObjectID()));
    out.PushBack(line);
    line.sprintf(u"(DEBUG)GuildUID=%llu", static_cast<unsigned long long>(player->m_qwGuildID));
    out.PushBack(line);
    const KPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{0, 0};
    line.sprintf(u"(DEBUG)Mouse=%d,%d", cursor.x, cursor.y);
    out.PushBack(line);
    if (SDebugBoundingBoxMode::s_bOn) {
        // The four debug box values that the "!SetBBPos" mode's keys move, in
        // their order (forward/backward, yaw, pitch, near/far), times 10.
        const float* box = player->m_afDebugBoundingBox;
        line.sprintf(u"(DEBUG)BBox Length = %2.2f, Width = %2.2f, Height = %2.2f, Floap = %2.2f", double(box[0]) * 10.0,
                     double(box[1]) * 10.0, double(box[2]) * 10.0, double(box[3]) * 10.0);
        out.PushBack(line);
    }
    KWindowBase* hovered = KWindowManager::Exists() ? KWindowManager::Instance()->GetMouseClientWindow() : nullptr;
    KBasicString picture;
    if (const KSpellTileFun* tile = hovered ? hovered->m_pSpellTile : nullptr) {
        const int32_t n = tile->m_nCurPic;
        // The current picture's index may be outside the list, or its entry may be empty. The line
        // is then written with no name behind it.
        if (n >= 0 && n < tile->m_vecCutPic.Count() && tile->m_vecCutPic[n]) picture = tile->m_vecCutPic[n]->m_strPicName;
    }
    line.sprintf(u"(DEBUG)Pic=%s", picture.c_str());
    out.PushBack(line);
    return out;
    K_GUARD_END(u"KOrvanStateDlg::DebugLines")
}

void KOrvanStateDlg::RenderNewMailTip(int32_t mode) {
    K_GUARD_BEGIN
    KWindowBase* beacon = m_apBeacon[0];
    KRenderInterface* renderer = g_KRenderInterface;
    // The note is left out of the cached pass, since it stands beside the mail beacon by screen
    // position.
    if (!m_bNewMailTip || !beacon || mode == 1 || !renderer) return;
    const KBasicString text = UIString(kNewMailNoteString);
    const int32_t w = int32_t(renderer->CalcTextWidth(text.c_str(), 14, 0));
    const KPoint pos = beacon->GetWindowPos();
    const int32_t x = pos.x + beacon->m_nWidth, y = pos.y + beacon->m_nHeight / 2;
    const KColor frame{GetAlphaLevel(0), 255, 255, 255};
    // The box grows with its text: a note 80 wide gets a box of 92, which leaves room for the
    // text's start 5 pixels in. It begins at the beacon's right edge, at half the beacon's height.
    KSpellTileFun::DrawSpellTile(KBasicString(u"NALLIANCE.ALS019"), 0.0f, 0.0f, 32.0f, 32.0f, float(x), float(y),
                                 float(w + 12), 24.0f, 12.0f, 12.0f, 1.0f, 1.0f, 0, frame, 0, 0, 1);
    renderer->DrawText(x + 5, y + 5, text.c_str(), &kStateWhite, int32_t(0), 1, 14);
    K_GUARD_END(u"KOrvanStateDlg::RenderNewMailTip")
}

void KOrvanStateDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    // The children's tick leaves the count-down boxes to TickCountDown:
    // ticked twice a frame, their time bars would fill at double speed.
    for (int32_t i = m_vecChild.Count() - 1; i >= 0; --i) {
        // A child's tick may remove children, so the index is tested again before each use.
        // Walking from the end means that removing the current child does not make the loop skip
        // another.
        if (i >= m_vecChild.Count()) continue;
        KWindowBase* child = m_vecChild[i];
        if (child && !child->IsKindOf(KRUNTIME_CLASS(KCountDownBox))) child->TickWindow(viewport, elapsed);
    }
    // The animation plays once. When it has ended, or was never there, the flag falls and
    // RenderAnimation stops drawing it.
    if (m_bAnimationPlaying && (!m_pAnimation || !m_pAnimation->IsPlaying())) m_bAnimationPlaying = 0;
    // Tries again to copy the player's look while a request is open; without one it returns at
    // once.
    LoadingPlayerDoll();
    // The doll fades in and plays its idle motion like a pawn in the world.
    if (m_pDoll && !m_bDollReloadPending) {
        m_pDoll->Tick(elapsed);
        // The doll lives in no level, so the emitters its motion's hit frames
        // spawn are neither ticked nor drawn into the portrait and would never
        // end: they are ended as soon as they are made.
        m_pDoll->EraseAllEmitter(1);
    }
    TickCountDown(elapsed);
    // Counts down the wait set by a click on the chat room beacon. When it is over, the button
    // goes back from state 2 to its normal state, and the next request can be sent.
    if (m_fChatRoomDelay > 0.0f) {
        m_fChatRoomDelay -= float(elapsed);
        if (m_fChatRoomDelay <= 0.0f) {
            m_fChatRoomDelay = 0.0f;
            SetButtonState(m_apBeacon[1], 0);
        }
    }
    TickBeacon(elapsed);
    K_GUARD_END(u"KOrvanStateDlg::TickWindow")
}

// ---- DNA --------------------------------------------------------------------------------------

void KOrvanStateDlg::RefreshShowUI_DNAKeySign() {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const int32_t value = player ? player->GetDNAKeyValue() : 0;
    // Below level 5 the key is not shown, whatever its value; from level 5 on it is shown when the
    // value is not 0.
    if (!player || player->GetLev() < 5)
        m_bDNAKeyShown = 0;
    else
        m_bDNAKeyShown = value != 0 ? 1 : 0;
    if (m_pDNATip) m_pDNATip->ShowWindow(m_bDNAKeyShown ? eShow_Show : eShow_Hide, 0);
    // The cached picture holds the key's digits or its frame: it is built
    // again whether or not the digits below take the value.
    OnDirtyNotify();
    TransDNAKeyToSign(value);
    K_GUARD_END(u"KOrvanStateDlg::RefreshShowUI_DNAKeySign")
}

// Shows a number by moving the cut of two digit pictures, in which each digit is 19 wide: 37 sets
// the tens to 57 and the ones to 133. Values from 0 to 49 are taken; others return 0 and leave the
// digits as they were.
int KOrvanStateDlg::TransDNAKeyToSign(int32_t n) {
    K_GUARD_BEGIN
    if (n < 0 || n / 10 > 4) return 0;
    m_afDigitCutX[0] = float((n / 10) * 19);
    m_afDigitCutX[1] = float((n % 10) * 19);
    for (int32_t i = 0; i < 2; ++i)
        if (m_apDNADigit[i] && m_apDNADigit[i]->m_pSpellTile) m_apDNADigit[i]->m_pSpellTile->CutPicX(m_afDigitCutX[i]);
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanStateDlg::TransDNAKeyToSign")
}

// The first of three bulbs. Its id is kept for the tip and set back to 0 when the bulb goes out,
// and SetShowTeamDNABuffBulb reads that 0 as no personal state.
void KOrvanStateDlg::SetShowSingleDNABuffBulb(int32_t on, uint16_t id) {
    K_GUARD_BEGIN
    m_bBulbShown[0] = on ? 1 : 0;
    m_wPersonalBulbId = on ? id : 0;
    if (m_apBulbTip[0]) m_apBulbTip[0]->ShowWindow(on ? eShow_Show : eShow_Hide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStateDlg::SetShowSingleDNABuffBulb")
}

void KOrvanStateDlg::SetShowGuildDNABuffBulb(int32_t on, uint16_t id) {
    K_GUARD_BEGIN
    m_bBulbShown[2] = on ? 1 : 0;
    m_wGuildBulbId = on ? id : 0;
    if (m_apBulbTip[2]) m_apBulbTip[2]->ShowWindow(on ? eShow_Show : eShow_Hide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStateDlg::SetShowGuildDNABuffBulb")
}

bool KOrvanStateDlg::IsPersonalStateHeld(uint16_t id) const {
    K_GUARD_BEGIN
    return HasSkillState(KPlayerBase::s_pMainPlayer, id);
    K_GUARD_END(u"KOrvanStateDlg::IsPersonalStateHeld")
}

// The team bulb stands for several states at once, so their ids are kept in a list and the bulb
// goes out only with the last of them. Turning it on can also change the personal bulb, when the
// state that one stands for has ended.
void KOrvanStateDlg::SetShowTeamDNABuffBulb(int32_t on, uint16_t id) {
    K_GUARD_BEGIN
    auto teamOn = [this, id] {
        m_bBulbShown[1] = 1;
        // States the player no longer has are dropped before the new one is added. The loop runs
        // backwards, so that an erased entry does not make it skip the next.
        for (int32_t i = m_vecTeamDNAIds.Count() - 1; i >= 0; --i)
            if (!IsPersonalStateHeld(m_vecTeamDNAIds[i])) m_vecTeamDNAIds.EraseAt(i);
        bool present = false;
        // An id that is already in the list is not added a second time, because turning it off
        // removes one entry only.
        for (int32_t i = 0; i < m_vecTeamDNAIds.Count(); ++i) present = present || m_vecTeamDNAIds[i] == id;
        if (!present) m_vecTeamDNAIds.PushBack(id);
        if (m_apBulbTip[1]) m_apBulbTip[1]->ShowWindow(eShow_Show, 0);
    };
    if (on) {
        const uint16_t personal = m_wPersonalBulbId;
        // With no personal state, with the same state, or with one the player still has, the
        // personal bulb is right as it is and only the team bulb changes.
        if (personal == 0 || personal == id || IsPersonalStateHeld(personal)) {
            teamOn();
        } else {
            const SStateData* row = CStateManager::Exists() ? CStateManager::Instance()->GetStateData(id) : nullptr;
            // The personal state is gone, so the new id takes over its bulb. If personal was 300,
            // a new 250 whose table row is of kind 1 turns the team bulb off, while a new 320
            // lights both.
            if (id < personal && row && row->wStateKind == 1) {
                m_bBulbShown[1] = 0;
                if (m_apBulbTip[1]) m_apBulbTip[1]->ShowWindow(eShow_Hide, 0);
            } else {
                teamOn();
            }
            SetShowSingleDNABuffBulb(1, id);
        }
    } else {
        // With 5 and 9 in the list, turning 5 off leaves the bulb lit for 9; turning 9 off as well
        // puts it out. An id that is not in the list removes nothing.
        for (int32_t i = 0; i < m_vecTeamDNAIds.Count(); ++i)
            if (m_vecTeamDNAIds[i] == id) {
                m_vecTeamDNAIds.EraseAt(i);
                break;
            }
        if (m_vecTeamDNAIds.Count() == 0) {
            m_bBulbShown[1] = 0;
            if (m_apBulbTip[1]) m_apBulbTip[1]->ShowWindow(eShow_Hide, 0);
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStateDlg::SetShowTeamDNABuffBulb")
}

// Drawn outside the cached picture, because the frame changes from draw to draw. A moment without
// a frame name draws nothing.
void KOrvanStateDlg::RenderAnimation(const KPoint& at) {
    K_GUARD_BEGIN
    if (!m_bAnimationPlaying || !m_pAnimation || !g_KRenderInterface) return;
    KBasicString frame;
    if (!m_pAnimation->GetCurrentTextrueName(frame) || frame.IsEmpty()) return;
    const KColor colour{GetAlphaLevel(0), 255, 255, 255};
    g_KRenderInterface->DrawTile(frame, 0.0f, 0.0f, float(at.x + 226), float(at.y + 41), 42.0f, 34.0f, 1.0f, 1.0f, 0,
                                 &colour, 0, 0, 1);
    K_GUARD_END(u"KOrvanStateDlg::RenderAnimation")
}

// The flag is set even if there is no animation; the next TickWindow then clears it.
void KOrvanStateDlg::PlayAnimation() {
    K_GUARD_BEGIN
    if (m_pAnimation) m_pAnimation->PlayAnimation(1);
    m_bAnimationPlaying = 1;
    K_GUARD_END(u"KOrvanStateDlg::PlayAnimation")
}

namespace {
// The offset is added to the window's place at the moment of the call. The emitter gets plain
// screen coordinates and does not learn of a later move of the window.
void SpawnUIEffect(KWindowBase* window, const char16_t* package, int32_t dx, int32_t dy) {
    if (!CEmitterManager::Exists()) return;
    const KPoint pos = window->GetWindowPos();
    const float x = float(pos.x + dx), y = float(pos.y + dy);
    CEmitterManager::Instance()->SpawnPostUIEmitterAt(KBasicString(package), x, y);
}
}  // namespace

void KOrvanStateDlg::PlayKeyEffect() {
    K_GUARD_BEGIN
    SpawnUIEffect(this, u"UIEM01.002", 247, 58);
    K_GUARD_END(u"KOrvanStateDlg::PlayKeyEffect")
}
void KOrvanStateDlg::SpawnDeityKeyEffect() {
    K_GUARD_BEGIN
    SpawnUIEffect(this, u"UIEM02.B004", 210, 69);
    K_GUARD_END(u"KOrvanStateDlg::SpawnDeityKeyEffect")
}
void KOrvanStateDlg::SpawnDNAViewEffect() {
    K_GUARD_BEGIN
    SpawnUIEffect(this, u"UIEM02.C006", 210, 69);
    K_GUARD_END(u"KOrvanStateDlg::SpawnDNAViewEffect")
}
void KOrvanStateDlg::SpawnMobCollectEffect() {
    K_GUARD_BEGIN
    SpawnUIEffect(this, u"UIEM02.D005", 186, 69);
    K_GUARD_END(u"KOrvanStateDlg::SpawnMobCollectEffect")
}

// ---- beacons ----------------------------------------------------------------------------------

void KOrvanStateDlg::SetNewMailTip(int32_t flag) {
    // Sets the note and the beacon's blinking together. Pointing at the beacon clears only the
    // note, in QueryTipData, so the beacon goes on blinking until it is clicked.
    K_GUARD_BEGIN
    m_bNewMailTip = flag;
    m_abBlinking[0] = flag;
    K_GUARD_END(u"KOrvanStateDlg::SetNewMailTip")
}

void KOrvanStateDlg::TickBeacon(double dt) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kBeaconCount; ++i) {
        // A beacon at rest gets its normal picture once, and the flag saves doing it again on each
        // tick. Blinking clears the flag, so the normal picture comes back when the blinking ends,
        // whichever picture was showing.
        if (!m_abBlinking[i]) {
            if (!m_abBeaconNormalSet[i]) {
                SetChildPic(m_apBeacon[i], m_astrBeaconPic[i]);
                m_abBeaconNormalSet[i] = 1;
            }
            continue;
        }
        m_abBeaconNormalSet[i] = 0;
        // The picture changes each time 0.6 s have run out, so a full blink takes 1.2 s. The timer
        // starts again at 0.6 and does not carry over what it ran past.
        s_afBlinkTime[i] -= float(dt);
        if (s_afBlinkTime[i] < 0.0f) {
            s_afBlinkTime[i] = 0.6f;
            s_abBlinkDir[i] = s_abBlinkDir[i] ? 0 : 1;
            SetChildPic(m_apBeacon[i], s_abBlinkDir[i] ? m_astrBeaconPic[i] : m_astrBeaconBlinkPic[i]);
        }
    }
    K_GUARD_END(u"KOrvanStateDlg::TickBeacon")
}

void KOrvanStateDlg::OnSysShortcutMailCallBack() {
    K_GUARD_BEGIN
    SetNewMailTip(0);
    K_GUARD_END(u"KOrvanStateDlg::OnSysShortcutMailCallBack")
}

void KOrvanStateDlg::OnSysShortcutChatRoomCallBack() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECHATROOM)) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return;
    // The lobby request goes at most once per 0.1 s (the button waits).
    if (m_fChatRoomDelay > 0.0f) return;
    // A player in no room asks the server, and the button is held in state 2 until TickWindow
    // frees it. A player who is in a room sends nothing and just opens or closes the room's
    // window.
    if (player->m_nChatRoomId <= 0) {
        SendEight(2, 21, 0, 0, 0);
        m_fChatRoomDelay = 0.1f;
        SetButtonState(m_apBeacon[1], 2);
        return;
    }
    // The region decides which of two chat room dialogs is used.
    const uint16_t kind = KSystemConfig::Instance()->IsEnglishRegion() ? 2087 : 2052;
    if (KWindowManager::Exists())
        if (KDialogBase* room = KWindowManager::Instance()->GetDialog(kind)) room->ToggleShow();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanStateDlg::OnSysShortcutChatRoomCallBack")
}

void KOrvanStateDlg::OnSysShortcutGuildCallBack() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEGUIDE)) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (KWindowManager::Exists())
        if (KDialogBase* guide = KWindowManager::Instance()->GetDialog(1558)) guide->ShowWindow(eShow_Show, 0);
    // The flag remembers that the guide was opened before. The first click stops the blinking,
    // sets the flag and tells the server; later clicks only show the window.
    if (player && !player->GetGameFunctionFlag(5, 0x14)) {
        m_abBlinking[2] = 0;
        player->SetGameFunctionFlag(5, 0x14, 1);
        SendEight(3, 75, 10, 0, 0);
    }
    K_GUARD_END(u"KOrvanStateDlg::OnSysShortcutGuildCallBack")
}

void KOrvanStateDlg::RefreshGuideBtnState() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEGUIDE)) {
        SetButtonState(m_apBeacon[2], 2);
        return;
    }
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const int32_t level = player ? player->GetLev() : 0;
    // The button gets its normal state from level 71 on. Below that, or without a player, it stays
    // in state 2.
    SetButtonState(m_apBeacon[2], player && level >= 71 ? 0 : 2);
    if (player && !player->GetGameFunctionFlag(5, 0x14)) {
        // The message comes at level 71 only, and no longer once the guide has been opened and the
        // flag is set.
        if (level == 71 && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(17534);
        m_abBlinking[2] = 1;
    }
    K_GUARD_END(u"KOrvanStateDlg::RefreshGuideBtnState")
}

void KOrvanStateDlg::OnButtonDeityKey() {
    K_GUARD_BEGIN
    SDeityKeyStateHooks::ToggleStateWindow(0);
    K_GUARD_END(u"KOrvanStateDlg::OnButtonDeityKey")
}

void KOrvanStateDlg::OnBtnMonsterCollection() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMOBCOLLECT)) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return;
    KWindowManager* manager = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    // While the player's book is not active, the click opens or closes the information dialog, and
    // the server is not asked.
    if (player->GetMonsterBookActive() == 0) {
        if (manager)
            if (KDialogBase* info = manager->GetDialog(2054)) info->ToggleShow();
        return;
    }
    KDialogBase* book = manager ? manager->GetDialog(2053) : nullptr;
    // A book that is open is simply closed. Only opening it needs the server's data.
    if (book && !book->IsHidden()) {
        book->ToggleShow();
        return;
    }
    // The book's own zone and node (base/MiniGameHooks.h).
    uint8_t zone = 0, node = 0;
    // Fills in the zone and node to ask for. Both start at 0, so the requests have defined values
    // even if the call sets nothing. The book is not shown here, only asked for.
    SMiniGameHooks::MonsterBookRequest(zone, node);
    SendEight(3, 33, 1, zone, 0);
    SendEight(3, 33, 3, zone, node);
    K_GUARD_END(u"KOrvanStateDlg::OnBtnMonsterCollection")
}

// ---- menu -------------------------------------------------------------------------------------

void KOrvanStateDlg::SetPickupType(int32_t /*type*/) {
    // The type itself is not used. The menu is built again by force, because a new type does not
    // change who leads, and without force UpdateMenuData would return early.
    K_GUARD_BEGIN
    UpdateMenuData(1);
    K_GUARD_END(u"KOrvanStateDlg::SetPickupType")
}

void KOrvanStateDlg::SetAllocateType(int32_t /*type*/) {
    K_GUARD_BEGIN
    UpdateMenuData(1);
    K_GUARD_END(u"KOrvanStateDlg::SetAllocateType")
}

void KOrvanStateDlg::UpdateMenuData(int32_t force) {
    K_GUARD_BEGIN
    CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
    CRAIDManager* raid = CRAIDManager::Exists() ? CRAIDManager::Instance() : nullptr;
    const int32_t teamLeader = team && team->IsLeader() ? 1 : 0;
    // Without force the menu is built again only when the team leader state differs from the
    // stored one, which saves work on each right click.
    if (!force && teamLeader == m_nLeaderState) return;
    // In a raid the raid's leader counts and not the team's. The stored value can then differ from
    // the team's state, and a call without force builds the menu again.
    if (raid && raid->IsInRaid())
        m_nLeaderState = raid->IsRaidLeader() ? 1 : 0;
    else
        m_nLeaderState = teamLeader;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    // The leader state is already stored at this point, even if the menu cannot be built now.
    // InitWindow therefore calls with force.
    if (!player || !m_pMenuData || !KOrvansWindowManager::Exists()) return;
    SPopupMenuData request = SelfMenuRequest(player);
    KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
    K_GUARD_END(u"KOrvanStateDlg::UpdateMenuData")
}

// Fills in what building, showing and choosing need to agree on: menu class 0, this window as the
// owner, and the player as his own target. The position is left out; OnRButtonUp adds it. The
// player must not be null.
SPopupMenuData KOrvanStateDlg::SelfMenuRequest(KPlayerBase* player) {
    K_GUARD_BEGIN
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = 0;
    request.m_pTargetPawn = player;
    request.m_pOwner = this;
    request.m_nPopupKind = 0;  // a window owns the menu
    request.m_pMenuData = static_cast<KMenuItemData*>(m_pMenuData);
    const uint64_t id = uint64_t(player->GetObjectID());
    // The 64-bit id is sent on in two halves: 0x100000002 gives a low part of 2 and a high part of
    // 1.
    request.m_dwTargetIdLow = uint32_t(id);
    request.m_dwTargetIdHigh = uint32_t(id >> 32);
    request.m_strTargetName = player->m_strName;
    return request;
    K_GUARD_END(u"KOrvanStateDlg::SelfMenuRequest")
}

// The low 16 bits name the kind of command, and param is the address of the chosen menu item. A
// command of another kind, or one without an item, is answered with 0.
int KOrvanStateDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != uint32_t(eCmd_MenuItem) || !param || !KOrvansWindowManager::Exists()) return 0;
    // The self menu holds player entries (the team's rules): a player-menu
    // choice, whatever the toolkit's default kind of choice is.
    SPopupMenuChoice choice;
    choice.m_nMenuClass = 0;
    choice.m_pMenuItem = reinterpret_cast<SMenuItem*>(param);
    choice.m_pMenuData = static_cast<KMenuItemData*>(m_pMenuData);
    choice.m_nParam = -1;
    KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
    return 1;
    K_GUARD_END(u"KOrvanStateDlg::OnCommand")
}

// The raid is asked before the team, so for a player who counts as a member of both, the raid's
// setting is the one changed. Returns 0 when one of them took the type and -1, with a log line,
// when he is in neither.
int KOrvanStateDlg::ChangePickupType(uint8_t type) {
    K_GUARD_BEGIN
    if (CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid()) {
        CRAIDManager::Instance()->SetPickupType(type);
        return 0;
    }
    if (CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam()) {
        CTeamManager::Instance()->SetPickupType(type);
        return 0;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"(%s:%d) %s\n", kStateDlgSource, 933,
                                        u"ChangePickupType error!!");
    return -1;
    K_GUARD_END(u"KOrvanStateDlg::ChangePickupType")
}

// Type 4 depends on its own switch and is refused before raid or team is asked, with no log line.
// The rest follows the same order as ChangePickupType.
int KOrvanStateDlg::ChangeAllocateType(uint8_t type) {
    K_GUARD_BEGIN
    if (type == 4 && !CSysFunctionManager::IsSwitchOn(FO_ENABLEDICEALLOCATE)) return -1;
    if (CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid()) {
        CRAIDManager::Instance()->SetDistributeType(type);
        return 0;
    }
    if (CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam()) {
        CTeamManager::Instance()->SetDistributeType(type);
        return 0;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"(%s:%d) %s\n", kStateDlgSource, 947,
                                        u"ChangeAllocateType error!!");
    return -1;
    K_GUARD_END(u"KOrvanStateDlg::ChangeAllocateType")
}

// The player's open-box flag is cleared for each answer, so that declining does not leave it set.
// Only the answer 8 turns the team into a raid.
void KOrvanStateDlg::OnTransformRAIDCallBack(void* /*owner*/, int32_t answer, uint16_t /*tag*/, void* /*data*/,
                                             int32_t /*size*/) {
    K_GUARD_BEGIN
    if (KPlayerBase::s_pMainPlayer) KPlayerBase::s_pMainPlayer->m_bConfirmBoxOpen = 0;
    if (answer == 8) CRAIDManager::Instance()->TransformRAID();
    K_GUARD_END(u"KOrvanStateDlg::OnTransformRAIDCallBack")
}

// ---- input ------------------------------------------------------------------------------------

int KOrvanStateDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    // The base class gets the press first, but the answer is 1 either way, so a press on the bare
    // panel counts as taken.
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanStateDlg::OnLButtonDown")
}

int KOrvanStateDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    // A click on the panel itself: the player selects himself, as a click
    // on his figure would.
    if (!KDialogBase::OnLButtonUp(origin, cursor))
        if (KPlayerBase* player = KPlayerBase::s_pMainPlayer)
            if (KMainPlayerController* controller = KPlayerFace(player).GetMainController())
                controller->ClientEvent_ClickPlayer(player, 0);
    return 1;
    K_GUARD_END(u"KOrvanStateDlg::OnLButtonUp")
}

int KOrvanStateDlg::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (player && CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam()) {
        // Brings the menu up to date in case the leader has changed since it was built; without
        // such a change the call does next to nothing. Outside a team no menu is shown, and the
        // base class still gets the click.
        UpdateMenuData(0);
        if (m_pMenuData && KOrvansWindowManager::Exists()) {
            SPopupMenuData request = SelfMenuRequest(player);
            request.m_nX = cursor.x;
            request.m_nY = cursor.y;
            KOrvansWindowManager::Instance()->CommonShowPopupMenu(request);
        }
    }
    return KDialogBase::OnRButtonUp(origin, cursor);
    K_GUARD_END(u"KOrvanStateDlg::OnRButtonUp")
}

void KOrvanStateDlg::OnLeaveWindow() {
    K_GUARD_BEGIN
    // The tip of a child the cursor left with the window goes with it.
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    KDialogBase::OnLeaveWindow();
    K_GUARD_END(u"KOrvanStateDlg::OnLeaveWindow")
}

namespace {
// The state window's debug lines go to the chat while debug output is on.
void StateTipDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}
}  // namespace

// Sub ids 44-49 name the bars, the DNA key and the bulbs; 0 up to the state
// count are the state icons; -1 asks by window. A tip is handed out (0) only
// where a row of the table built one; 1 is no tip.
int KOrvanStateDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                 int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (data) *data = nullptr;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // One tip object serves all queries and is emptied at the start of each. A pointer handed out
    // earlier shows the new content afterwards, so it is good only until the next query.
    m_TipData.ClearTipData();
    const KColor white = TipColor(TipColors::kWhite);
    const KColor title = TipColor(TipColors::kLightBlue);
    const KColor value = TipColor(TipColors::kYellow);
    const int32_t width = KOrvanTipReferenceData::kTipWidth;
    // Ends the successful paths: 0 with the tip's address, or 1 if no row was added, so that an
    // empty box is not shown.
    auto handOut = [this, data] {
        if (m_TipData.IsEmpty()) return 1;
        if (data) *data = &m_TipData;
        return 0;
    };
    // A title in light blue and its line in white, both 290 wide.
    auto twoLines = [&](uint32_t head, uint32_t line) {
        m_TipData.AddNewLineTipString(head, width, 0, title, 1, 0);
        m_TipData.AddNewLineTipString(line, width, 0, white, 1, 0);
    };
    // Buttons and beacons carry no sub id and are told apart by their pointer. This part needs no
    // player, so their tips work without one.
    if (index == -1) {
        if (!hovered) return 1;
        if (hovered == m_pMonsterCollectionBtn) {
            m_TipData.AddNewLineTipString(kMonsterCollectionTip, kButtonTipWidth, 0, white, 0, 0);
        } else if (hovered == m_pDeityKeyBtn) {
            m_TipData.AddNewLineTipString(kDeityKeyTip, kButtonTipWidth, 0, white, 0, 0);
        } else if (hovered == m_apBeacon[1]) {
            twoLines(kChatRoomTip, kChatRoomTip + 1);
        } else if (hovered == m_apBeacon[0]) {
            // Pointing at the mail beacon reads the new mail's note.
            m_bNewMailTip = 0;
            twoLines(kMailTip, kMailTip + 1);
        } else if (hovered == m_apBeacon[2]) {
            twoLines(kMentorTip, kMentorTip + 1);
        } else {
            return 1;
        }
        return handOut();
    }
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return 1;
    CStateManager* table = CStateManager::Exists() ? CStateManager::Instance() : nullptr;
    auto record = [table](uint16_t id) { return table ? table->GetStateData(id) : nullptr; };
    // A bar row: its title 100 wide, the value and its maximum in yellow, its
    // explanation on a new line.
    auto barRows = [&](uint32_t head, int32_t current, int32_t maximum, uint32_t line) {
        m_TipData.AddNewLineTipString(head, kButtonTipWidth, 0, title, 0, 0);
        KBasicString text;
        text.sprintf(u"%d / %d", current, maximum);
        m_TipData.AddTipString(text, value, 0, 0);
        m_TipData.AddNewLineTipString(line, width, 0, white, 1, 0);
    };
    // A bulb's state: its tip while the main player holds it.
    auto bulbTip = [&](int32_t bulb, uint16_t id, const char16_t* off, const char16_t* missing) {
        if (!m_bBulbShown[bulb]) {
            StateTipDebugLine(off);
            return 1;
        }
        // The tip needs the remaining seconds, which come from the live state. A bulb can still be
        // lit when its state has just ended, and then there is no tip.
        KStateBase* state = player->GetSkillState(id);
        if (!state) {
            StateTipDebugLine(missing);
            return 1;
        }
        if (m_TipData.GenerateSkillStateTipData(record(id), state->m_nRemainSec, 0, 0) != 0) return 1;
        return handOut();
    };
    // A state icon's sub id is the state's place in the player's list, which
    // may reach the tip areas' ids (44-49) while he holds many states: the
    // icon answers with its state, never with the bar or bulb of that id.
    bool stateIcon = false;
    if (hovered) {
        for (KAcceleratePicture* icon : m_apFixedIcon) stateIcon = stateIcon || hovered == icon;
        for (int32_t i = 0; i < m_vecSideIcon.Count(); ++i) stateIcon = stateIcon || hovered == m_vecSideIcon[i];
    }
    // -1 matches none of the cases, so an icon goes past the switch to the lookup by index. The
    // icon of the state at place 45 thus shows its own tip, and not that of the child with the sub
    // id 45.
    switch (stateIcon ? -1 : index) {
        case ESSTT_HP:
            barRows(kHPTip, player->GetHP(), player->GetMaxHP(), kHPTip + 1);
            if (player->m_bExtraGauge)
                barRows(kExtraGaugeTip, player->m_nExtraGauge, player->m_nExtraGaugeMax, kExtraGaugeTip + 1);
            return handOut();
        case ESSTT_MP:
            barRows(kMPTip, player->GetMP(), player->m_nMaxMP, kMPTip + 1);
            return handOut();
        case ESSTT_DNAKEY: {
            // The key's tip needs both the shown key and the separate flag that allows the tip.
            if (!m_bDNAKeyShown || !m_bDNAKeyTipEnabled) {
                StateTipDebugLine(u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNAKEY");
                return 1;
            }
            // The string is data: it goes through the checked formatter.
            KBasicString text;
            text.sprintf(UIString(kDNAKeyTipString).c_str(), int32_t(player->GetDNAKeyValue()));
            m_TipData.AddNewLineTipString(text, width, 0, white, 1, 0);
            return handOut();
        }
        case ESSTT_DNABULB1:
            return bulbTip(0, m_wPersonalBulbId, u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB1",
                           u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB1 State");
        case ESSTT_DNABULB3:
            return bulbTip(2, m_wGuildBulbId, u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB3",
                           u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB3 State");
        case ESSTT_DNABULB2: {
            if (!m_bBulbShown[1]) {
                StateTipDebugLine(u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB2");
                return 1;
            }
            // One title, and below it the rows of each team state in the order the ids came in.
            m_TipData.AddNewLineTipString(kDNATeamTip, width, 0, title, 1, 0);
            for (uint16_t id : m_vecTeamDNAIds) {
                KStateBase* state = player->GetSkillState(id);
                if (!state) {
                    // One team state gone: the whole tip waits for the next update.
                    StateTipDebugLine(u"Debug：KOrvanStateDlg::QueryTipData() ESSTT_DNABULB2 State");
                    m_TipData.ClearTipData();
                    return 1;
                }
                m_TipData.GenerateDNATeamBuffTipData(record(id), state->m_nRemainSec, 0, 0);
            }
            return handOut();
        }
        default:
            break;
    }
    const KVector<SPlayerSkillState>* states = SkillStatesOf(player);
    const int32_t count = states ? states->Count() : 0;
    // The icon's sub id may be older than the list, which is built anew on each call. An index
    // past its end is caught here.
    if (index >= 0 && index < count) {
        const uint16_t id = (*states)[index].wStateID;
        KStateBase* entry = player->GetSkillStateCountDown(id, uint8_t(index));
        // The list can come from the login record, which holds ids and seconds but no state
        // objects, so the lookup may find none for an id that is listed.
        if (!entry) return 1;
        // A state without its table row is the builder's failure too.
        if (m_TipData.GenerateSkillStateTipData(record(id), entry->m_nRemainSec, 0, 0) != 0) {
            StateTipDebugLine(u"Debug：KOrvanStateDlg::QueryTipData() SkillState");
            // Rows that were added before the failure are thrown away, so that the next use does
            // not start with half a tip.
            m_TipData.ClearTipData();
            return 1;
        }
        if (IsDebugOutputOn()) {
            KBasicString line;
            line.sprintf(UIString(kStateIndexTipString).c_str(), index);
            m_TipData.AddNewLineTipString(line, width, 0, TipColor(TipColors::kDebugGrey), 1, 0);
        }
        return handOut();
    }
    // 41-43, 50 and 51 name children that carry no tip.
    if (index < 41 || index > 51) StateTipDebugLine(u"Debug：KOrvanStateDlg::QueryTipData() nStateIndex");
    return 1;
    K_GUARD_END(u"KOrvanStateDlg::QueryTipData")
}

// ---- count-down boxes -------------------------------------------------------------------------

int32_t KOrvanStateDlg::GetCountDownBox() {
    // Finds an id for a new box, which must not be in the list yet. A freed id is used again if it
    // is not above the number of boxes: with the ids 0, 1, 2 and 0 removed, the next box gets 0.
    // Otherwise the search starts at the number of boxes.
    K_GUARD_BEGIN
    const int32_t n = m_vecCountDown.Count();
    for (int32_t i = 0; i < m_vecFreeCountDownId.Count(); ++i)
        if (m_vecFreeCountDownId[i] <= n) {
            const int32_t id = m_vecFreeCountDownId[i];
            m_vecFreeCountDownId.EraseAt(i);
            return id;
        }
    // The loop ends after a few steps. The n boxes can hold at most n different ids, so one of the
    // n + 1 numbers from n to 2n is free.
    for (int32_t id = n;; ++id) {
        bool used = false;
        for (int32_t i = 0; i < n && !used; ++i) used = m_vecCountDown[i]->m_nID == id;
        if (!used) return id;
    }
    K_GUARD_END(u"KOrvanStateDlg::GetCountDownBox")
}

// Gives null for an id that no box carries, such as that of a box whose time is up.
KCountDownBox* KOrvanStateDlg::GetCountDownBox(int32_t id) {
    K_GUARD_BEGIN
    for (int32_t i = m_vecCountDown.Count() - 1; i >= 0; --i)
        if (m_vecCountDown[i]->m_nID == id) return m_vecCountDown[i];
    return nullptr;
    K_GUARD_END(u"KOrvanStateDlg::GetCountDownBox")
}

// Puts the new box below the ones already there and returns its id, or -1 if the window could not
// be made. The caller needs the id to end the box with DelCountDown. A null title becomes an empty
// one.
int32_t KOrvanStateDlg::AddCountDown(float total, float remaining, const KBasicString* title) {
    K_GUARD_BEGIN
    const int32_t n = m_vecCountDown.Count();
    KWindowBase* child = AddClientWindow(u"KCountDownBox", 267, kCountDownTop + kCountDownStep * n, 184, 50, 0, 0);
    if (!child || !child->IsKindOf(KRUNTIME_CLASS(KCountDownBox))) return -1;
    KCountDownBox* box = static_cast<KCountDownBox*>(child);
    box->m_strTitle = title ? *title : KBasicString();
    box->m_dStart = KCountDownBox::TimerNow();
    box->m_fTotal = total;
    box->m_fRemaining = remaining;
    // The title and times are set before the box sets itself up, so that its setup can already
    // work with them.
    box->InitWindow();
    // The id is chosen before the box goes into the list. Otherwise its own unset id and the
    // higher count would take part in the search.
    box->m_nID = GetCountDownBox();
    m_vecCountDown.PushBack(box);
    return box->m_nID;
    K_GUARD_END(u"KOrvanStateDlg::AddCountDown")
}

// Closes the gap a removed box leaves. The place is worked out by the same formula AddCountDown
// uses for a new box, so the next one lands right below the last.
void KOrvanStateDlg::RestackCountDown() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecCountDown.Count(); ++i)
        m_vecCountDown[i]->MoveToY(kCountDownTop + kCountDownStep * i, 0);
    K_GUARD_END(u"KOrvanStateDlg::RestackCountDown")
}

// The id is read and the list entry erased while the box still exists; after DelClientWindow the
// pointer must not be used. The index has to be valid, and the caller moves the remaining boxes
// up.
void KOrvanStateDlg::RemoveCountDownAt(int32_t index) {
    K_GUARD_BEGIN
    KCountDownBox* box = m_vecCountDown[index];
    m_vecFreeCountDownId.PushBack(box->m_nID);
    m_vecCountDown.EraseAt(index);
    DelClientWindow(box);
    K_GUARD_END(u"KOrvanStateDlg::RemoveCountDownAt")
}

// A negative id ends all boxes, from the last to the first, so the indexes still to come stay
// right. Otherwise the result tells whether a box with that id was found.
int KOrvanStateDlg::DelCountDown(int32_t id) {
    K_GUARD_BEGIN
    if (id < 0) {
        for (int32_t i = m_vecCountDown.Count() - 1; i >= 0; --i) DelCountDown(m_vecCountDown[i]->m_nID);
        return 1;
    }
    for (int32_t i = m_vecCountDown.Count() - 1; i >= 0; --i)
        if (m_vecCountDown[i]->m_nID == id) {
            RemoveCountDownAt(i);
            RestackCountDown();
            return 1;
        }
    return 0;
    K_GUARD_END(u"KOrvanStateDlg::DelCountDown")
}

void KOrvanStateDlg::TickCountDown(double dt) {
    K_GUARD_BEGIN
    bool removed = false;
    for (int32_t i = m_vecCountDown.Count() - 1; i >= 0; --i) {
        // The boxes are ticked with no viewport, so a box's tick must not count on one.
        m_vecCountDown[i]->TickWindow(nullptr, dt);
        // A total of 0 after the tick marks a box as finished. A box that is added with a total of
        // 0 therefore goes on the next tick.
        if (m_vecCountDown[i]->m_fTotal == 0.0f) {
            RemoveCountDownAt(i);
            removed = true;
        }
    }
    // The boxes are moved up once after the loop, however many have ended in this tick.
    if (removed) RestackCountDown();
    K_GUARD_END(u"KOrvanStateDlg::TickCountDown")
}
