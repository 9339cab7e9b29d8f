/*
 * Drives the HUD's function bar: it binds the layout's children by position to buttons and labels,
 * places them for the screen width, draws the strip from a cached texture and turns clicks into
 * dialog toggles or game messages. InitWindow binds and places the children before it fills the
 * labels and registers for ticks, and Destroy takes the registration back. Feature switches decide
 * which children the layout must hold, so binding, placement, tips and click handlers have to
 * agree on them. One tip buffer serves both the tool-tip queries and the hide-player button, so a
 * new tip replaces the last.
 */
#include "hud/KOrvanFunctionDlg.h"

#include <cmath>

#include "PlatformProcess.h"
#include "base/GamePlaySettings.h"
#include "base/MissionTipHooks.h"
#include "base/OrvansDialogKinds_Hud.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanCharStateDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "hud/HudMeasures.h"
#include "hud/KBattleGroundStatus.h"
#include "hud/KMissionTip.h"
#include "hud/KSubExpBar.h"
#include "hud/KTotalMissionTipControlPanel.h"
#include "input/InputManager.h"
#include "input/InputMapper.h"
#include "items/ItemAreaMain.h"
#include "mall/IBShopManager.h"
#include "mall/KOrvanIBShopDlg.h"
#include "team/KOrvanBattleGroundScoreDlg.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanFunctionDlg, KDialogBase, 0)

const uint16_t KOrvanFunctionDlg::kKind = eDialog_FunctionDlg;

namespace {

// The width the button positions are written for. Offsets are the real width minus this, so 1280
// shifts by 256 and a narrower 800 shifts by -224.
constexpr int32_t kBarBaseWidth = 1024;
// The components run alpha, red, green, blue: kBarYellow is opaque with full red and green and no
// blue.
const KColor kBarWhite{255, 255, 255, 255};
const KColor kBarLightBlue{255, 150, 150, 255};
const KColor kBarYellow{255, 255, 255, 0};
const KColor kBarPurple{255, 255, 0, 255};
const KColor kBarCyan{255, 70, 243, 237};

// Dialog kinds the buttons open.
enum : uint16_t {
    // The character, guild, help and item-mall entries come in pairs. Both kinds of a pair belong
    // to the same button, and its handler picks one by a feature switch or, for help, by the
    // loaded region.
    kQuestLog = 1030,
    kCharState = 256,
    kCharStateExtend = 286,
    kBackpack = 775,
    kSkillTree = 260,
    kGuildSetup = 1538,
    kGuildSetupCN = 1563,
    kSocial = 1536,
    kEmotion = 257,
    kHelp = 2055,
    kHelpExtend = 2085,
    kSystem = 522,
    kIBShop = 768,
    kIBShopCN = 811,
};

bool BarSwitch(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

KWindowManager* BarManager() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// Null when there is no window manager, so callers need only one test for both a missing manager
// and a missing dialog.
KDialogBase* BarDialog(uint16_t kind) {
    KWindowManager* manager = BarManager();
    return manager ? manager->GetDialog(kind) : nullptr;
}

void BarGameMessage(int32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(uint32_t(id));
}

void BarDebugLine(const char16_t* text) {
    if (DebugMessageLevel != kDebugMessageLevelOff && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Gives an empty string when the string table does not exist, so callers can use the result
// without a test.
KBasicString BarText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

void BarSetLabel(KWindowBase* label, const KBasicString& text) {
    if (!label) return;
    if (label->GetStaticTextCount() == 0)
        label->AddStaticText(text, 0, 0, kBarWhite, kBarWhite);
    else
        label->SetStaticText(text, 0);
}

// The class is checked before the cast, since the children are kept as plain KWindowBase pointers
// and the layout decides their real class.
void BarSetButtonPic(KWindowBase* button, int32_t state, const KBasicString& picture) {
    if (button && button->IsKindOf(KRUNTIME_CLASS(KButtonBase))) static_cast<KButtonBase*>(button)->SetPic(state, picture);
}

void BarShow(KWindowBase* window, bool show) {
    if (window) window->ShowWindow(show ? eShow_Show : eShow_Hide, 0);
}

const SMapData* BarMainPlayerMap() {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.GetNowMapData() : nullptr;
}

// Goes through the installed hook if there is one and writes the setting directly otherwise. With
// a hook, updating the setting is left to the hook.
void BarSetHideFlag(int32_t hide) {
    if (KOrvanFunctionDlg::s_pfnSetHideOtherPlayers)
        KOrvanFunctionDlg::s_pfnSetHideOtherPlayers(hide);
    else
        SGamePlaySettings::s_bHideOtherPlayers = hide ? 1 : 0;
}

}  // namespace

void KOrvanFunctionDlg::class_PropertiesSetup() {}

// Null when the window manager or the dialog does not exist; callers have to test for it.
KOrvanFunctionDlg* KOrvanFunctionDlg::Find() {
    K_GUARD_BEGIN
    KWindowManager* manager = BarManager();
    return manager ? manager->FindDialog<KOrvanFunctionDlg>(kKind) : nullptr;
    K_GUARD_END(u"KOrvanFunctionDlg::Find")
}

void KOrvanFunctionDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_pHidePlayerBtn = nullptr;
    K_GUARD_END(u"KOrvanFunctionDlg::Init")
}

// Leaves the tick list before anything is torn down, so that no tick reaches a half-destroyed bar.
// The tip pointers are dropped before the base class destroys the window, because they refer to
// child windows and not to objects of the bar's own.
void KOrvanFunctionDlg::Destroy() {
    K_GUARD_BEGIN
    if (KWindowManager* manager = BarManager()) manager->UnRegisterTickDialog(this);
    m_vecMissionTip.Resize(0);
    m_pMissionTipPanel = nullptr;
    m_pRemainTimeTip = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanFunctionDlg::Destroy")
}

int KOrvanFunctionDlg::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::XMLSetProperties(element);
    if (element) {
        // This value holds only until InitWindow or OnAdjustLayout recomputes the offset from the
        // real width.
        LayoutReadInt(element, "WidthOffset", m_nWidthOffset);
        LayoutReadText(element, "Empty", m_strEmpty);
    }
    return rc;
    K_GUARD_END(u"KOrvanFunctionDlg::XMLSetProperties")
}

// ---- building -------------------------------------------------------------------------------

void KOrvanFunctionDlg::BindChildren() {
    K_GUARD_BEGIN
    int32_t next = 0;
    // Gives the next child and moves on, or gives null once the layout runs out. A child of the
    // wrong class still uses up its place, so the roles after it stay aligned.
    auto take = [this, &next]() -> KWindowBase* { return next < m_vecChild.Count() ? m_vecChild[next++] : nullptr; };
    // The handler keeps a bare pointer to the bar, so it must not run once the bar is gone. Null
    // buttons are skipped, which covers roles that a switch turned off; those members must
    // therefore start out null.
    auto bind = [](KWindowBase* button, void (KOrvanFunctionDlg::*handler)(), KOrvanFunctionDlg* bar) {
        if (button) button->m_pfnClickHandler = [bar, handler](const KPoint&, const KPoint&, int32_t) { (bar->*handler)(); };
    };
    m_pHidePlayerBtn = take();
    m_pRandomMissionBtn = take();
    m_pCharacterBtn = take();
    m_pItemBtn = take();
    m_pSkillBtn = take();
    // The two optional children sit in the middle of the order. With the switch on, the social
    // button is child 7; with it off, it is child 5, and the layout must not contain the pet and
    // guild buttons.
    if (BarSwitch(FO_ENABLEPETGUILDFUNCBTN)) {
        m_pPetBtn = take();
        m_pGuildBtn = take();
    }
    m_pSocialBtn = take();
    m_pRecordBtn = take();
    m_pEmotionBtn = take();
    m_pHelpBtn = take();
    m_pSystemBtn = take();
    m_pZuStoreBtn = take();
    KWindowBase* expBar = take();
    m_pExpBar = expBar && expBar->IsKindOf(KRUNTIME_CLASS(KSubExpBar)) ? static_cast<KSubExpBar*>(expBar) : nullptr;
    KWindowBase* panel = take();
    m_pMissionTipPanel = panel && panel->IsKindOf(KRUNTIME_CLASS(KTotalMissionTipControlPanel))
                             ? static_cast<KTotalMissionTipControlPanel*>(panel)
                             : nullptr;
    KWindowBase* status = take();
    m_pBattleGroundStatus = status && status->IsKindOf(KRUNTIME_CLASS(KBattleGroundStatus))
                                ? static_cast<KBattleGroundStatus*>(status)
                                : nullptr;
    m_pBackpackLabel = take();
    m_pMissionLabel = take();
    m_pGoldLabel = take();
    m_pSilverLabel = take();
    m_pLatencyIcon = take();
    // These two come last, so the switch does not disturb the other roles. Without them and the
    // pet and guild pair there are 19 roles, which is the number the check below uses.
    if (BarSwitch(FO_ENABLENEWIBSHOPUI)) {
        m_pStorageWebBtn = take();
        m_pBRXMoneyLabel = take();
    }
    // Roles the layout could not fill are logged once, so a layout out of
    // step with the code shows.
    if (next < 19 && m_vecChild.Count() < 19)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KOrvanFunctionDlg: the layout has %d children; the later roles stay empty\n",
                                            m_vecChild.Count());
    // Borrowed from the panel, not owned; Destroy clears it together with the panel pointer.
    if (m_pMissionTipPanel) m_pRemainTimeTip = m_pMissionTipPanel->m_pRemainTimeTip;
    bind(m_pHidePlayerBtn, &KOrvanFunctionDlg::OnSysShortcutCallBack_HidePlayer, this);
    bind(m_pRandomMissionBtn, &KOrvanFunctionDlg::OnOpenRandomMissionDlg, this);
    bind(m_pCharacterBtn, &KOrvanFunctionDlg::OnOpenCharStateDlg, this);
    bind(m_pItemBtn, &KOrvanFunctionDlg::OnOpenItemDlg, this);
    bind(m_pSkillBtn, &KOrvanFunctionDlg::OnOpenSkillDlg, this);
    bind(m_pPetBtn, &KOrvanFunctionDlg::OnOpenPetDlg, this);
    bind(m_pGuildBtn, &KOrvanFunctionDlg::OnOpenGuildDlg, this);
    bind(m_pSocialBtn, &KOrvanFunctionDlg::OnOpenSocialDlg, this);
    bind(m_pRecordBtn, &KOrvanFunctionDlg::OnOpenRecordDlg, this);
    bind(m_pEmotionBtn, &KOrvanFunctionDlg::OnOpenEmotionDlg, this);
    bind(m_pHelpBtn, &KOrvanFunctionDlg::OnOpenHelpDlg, this);
    bind(m_pSystemBtn, &KOrvanFunctionDlg::OnOpenSystemDlg, this);
    bind(m_pZuStoreBtn, &KOrvanFunctionDlg::OnOpenZuStoreDlg, this);
    bind(m_pStorageWebBtn, &KOrvanFunctionDlg::OnOpenStorageWeb, this);
    K_GUARD_END(u"KOrvanFunctionDlg::BindChildren")
}

// First placement. It moves the buttons relative to where the layout put them, whereas
// OnAdjustLayout sets absolute positions, so running this twice on the same children would add the
// shift twice.
void KOrvanFunctionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    BindChildren();
    // Starting values, so that the arithmetic below has a defined width even if GetScreenSize
    // leaves them alone.
    int32_t screenWidth = kBarBaseWidth, screenHeight = 768;
    GetScreenSize(screenWidth, screenHeight);
    m_nWidthOffset = screenWidth - kBarBaseWidth;
    const int32_t shift = m_nWidthOffset;
    if (m_pHidePlayerBtn) {
        if (BarSwitch(FO_ENABLENEWIBSHOPUI)) m_pHidePlayerBtn->MoveToDelta(133, 0);
        BarShow(m_pHidePlayerBtn, BarSwitch(FO_ENABLEHIDEPLAYERBTN));
    }
    // Null entries are normal here: the pet and guild buttons are unbound when their switch is
    // off. The hide-player button is left out because it stays at the left and does not follow the
    // screen width.
    KWindowBase* shifted[] = {m_pRandomMissionBtn, m_pCharacterBtn, m_pItemBtn,   m_pSkillBtn, m_pPetBtn,
                              m_pGuildBtn,         m_pSocialBtn,    m_pRecordBtn, m_pEmotionBtn, m_pHelpBtn,
                              m_pSystemBtn,        m_pZuStoreBtn};
    for (KWindowBase* button : shifted)
        if (button) button->MoveToDelta(shift, 0);
    if (m_pRandomMissionBtn) BarShow(m_pRandomMissionBtn, BarSwitch(FO_ENABLENONPCMISSIONACCEPT));
    // The experience bar gets the shift twice over: its own position moves, and it also keeps the
    // amount in m_nShift.
    if (m_pExpBar) {
        m_pExpBar->m_nX += shift;
        m_pExpBar->m_nShift = shift;
    }
    // Placed 200 units from the right edge: x is 824 on a 1024 screen and 1080 on a 1280 one.
    if (m_pBattleGroundStatus) m_pBattleGroundStatus->MoveToX(screenWidth - 200, 0);
    const bool jewel = BarSwitch(FO_ENABLENEWIBSHOPSHOWJEWEL);
    if (m_pStorageWebBtn) BarShow(m_pStorageWebBtn, jewel);
    if (m_pBRXMoneyLabel) BarShow(m_pBRXMoneyLabel, jewel);
    // The item-mall button's pictures of the effect-UI table: entries 1-4
    // are the normal, disabled, pressed and hover states.
    if (m_pZuStoreBtn && CEffectUIManager::Exists()) {
        // Table order and button state numbers differ in the middle: entry 2, the disabled
        // picture, goes to state 2, and entry 3, the pressed one, to state 1. An entry that cannot
        // be read leaves that state's picture as the layout set it.
        static const int32_t kStates[4] = {0, 2, 1, 3};
        for (int32_t n = 1; n <= 4; ++n) {
            KBasicString picture;
            if (CEffectUIManager::Instance()->GetEffectUIData(kKind, n, picture) == 0)
                BarSetButtonPic(m_pZuStoreBtn, kStates[n - 1], picture);
        }
    }
    UpdateRenderString();
    if (m_pLatencyIcon && m_pLatencyIcon->m_pSpellTile) m_pLatencyIcon->m_pSpellTile->CutPicX(128.0f);
    // Registered last, so the first tick finds the children bound and the labels filled.
    if (KWindowManager* manager = BarManager()) manager->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanFunctionDlg::InitWindow")
}

// Recomputes the whole row from the new size, so it can be called any number of times. Buttons
// stand 33 units apart, and d, t and g work out how many optional ones take part.
void KOrvanFunctionDlg::OnAdjustLayout(int32_t w, int32_t h) {
    K_GUARD_BEGIN
    m_nWidthOffset = w - kBarBaseWidth;
    const int32_t shift = m_nWidthOffset;
    m_nWidth = w;
    // A cached strip of another width cannot be drawn at the new one, so it is released here.
    if (m_pCacheTexture && m_pCacheTexture->m_nWidth != w) ReleaseCache();
    const bool petGuild = BarSwitch(FO_ENABLEPETGUILDFUNCBTN);
    const bool random = BarSwitch(FO_ENABLENONPCMISSIONACCEPT);
    // With both optional groups on, d is 630 - 33 = 597 and t is 1, so the random-mission button
    // stands at 597, the character button at 630, pet at 729 and guild at 762. With neither, the
    // character button starts at 696. The shift is added to each of these.
    int32_t d = petGuild ? 630 : 696;
    if (random) d -= 33;
    int32_t t = 0;
    if (random && m_pRandomMissionBtn) {
        m_pRandomMissionBtn->MoveToX(d + shift, 0);
        t = 1;
    }
    auto place = [shift](KWindowBase* button, int32_t x) {
        if (button) button->MoveToX(x + shift, 0);
    };
    const int32_t f = d + 33 * t;
    place(m_pCharacterBtn, f);
    place(m_pItemBtn, f + 33);
    place(m_pSkillBtn, f + 66);
    // Counts the places used up so far: the random-mission button if placed, the three fixed
    // buttons and perhaps pet and guild.
    int32_t g = t + 3;
    if (petGuild) {
        place(m_pPetBtn, f + 99);
        place(m_pGuildBtn, f + 132);
        g = t + 5;
    }
    // Moves d to the social button. Both groups on gives 597 + 33 * 6 = 795 and neither gives 696
    // + 33 * 3 = 795, so the right-hand buttons keep their place whichever switches are on.
    d += 33 * g;
    place(m_pSocialBtn, d);
    place(m_pRecordBtn, d + 33);
    place(m_pEmotionBtn, d + 66);
    place(m_pHelpBtn, d + 99);
    place(m_pSystemBtn, d + 132);
    place(m_pZuStoreBtn, d + 165);
    if (m_pExpBar) {
        m_pExpBar->m_nWidth = w;
        m_pExpBar->m_nShift = shift;
    }
    if (m_pBattleGroundStatus) m_pBattleGroundStatus->MoveToX(w - 200, 0);
    if (m_pMissionTipPanel) {
        // The panel keeps its relative place on a 1024 by 768 screen, (741, 220). The bar's own
        // position is subtracted because child coordinates are relative to the bar. A width of
        // 1280 gives 926.25, cut to 926, before that subtraction.
        const int32_t px = int32_t(double(w) * 741.0 / 1024.0 - double(m_nX));
        const int32_t py = int32_t(double(h) * 220.0 / 768.0 - double(m_nY));
        m_pMissionTipPanel->MoveTo(px, py, 0);
        m_pMissionTipPanel->m_nHeight = -1;
        // The grip flag is held only around the height change and must be cleared again
        // afterwards.
        m_pMissionTipPanel->m_bGripCapture = 1;
        m_pMissionTipPanel->ChangeHeight(h - m_nHeight - m_nY - 143);
        m_pMissionTipPanel->m_bGripCapture = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFunctionDlg::OnAdjustLayout")
}

// ---- drawing and ticking --------------------------------------------------------------------

void KOrvanFunctionDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        // Inside the cache the drawing starts at (0, 0); the bar's screen position is applied only
        // when the texture is drawn below. The background starts 17 units down and is shortened by
        // as much, which leaves the top of the strip to the children.
        StartCache();
        KColor colour = kBarWhite;
        colour.a = GetAlphaLevel(0);
        if (m_pSpellTile)
            m_pSpellTile->DrawSpellTile(0.0f, 17.0f, float(m_nWidth), float(m_nHeight - 17), 1.0f, 1.0f, 0, colour, 0,
                                        0, 1);
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    // Tested again, because building the cache above may not have given a usable texture. The
    // frame then goes on without the strip.
    if (m_bCacheValid && m_pCacheTexture && renderer)
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &kBarWhite, 0, 0, kTileBlendPremultiplied);
    // The latency icon's picture for the current latency, after the cached
    // strip and before the live children.
    if (m_pLatencyIcon && m_pLatencyIcon->m_pSpellTile)
        m_pLatencyIcon->m_pSpellTile->CutPicX(float(HudMeasures::LatencyCutX(g_dNowNetworkLatency)));
    if (BarSwitch(FO_ENABLENEWIBSHOPSHOWJEWEL) && m_pBRXMoneyLabel && renderer &&
        m_pBRXMoneyLabel->GetStaticTextCount() > 0)
        renderer->DrawText(abs.x + 448, abs.y + 25, m_pBRXMoneyLabel->GetStaticText(0).c_str(), &kBarYellow, int32_t(0), 1,
                           14);
    // The children through the toolkit's own window draw, which also leaves
    // the bar to work its alpha out afresh at the next frame.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanFunctionDlg::RenderWindow")
}

// Reports the text that RenderWindow draws by itself. Its conditions follow those of that draw and
// should change along with them.
void KOrvanFunctionDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (BarSwitch(FO_ENABLENEWIBSHOPSHOWJEWEL) && m_pBRXMoneyLabel && m_pBRXMoneyLabel->GetStaticTextCount() > 0)
        out.PushBack(m_pBRXMoneyLabel->GetStaticText(0));
    K_GUARD_END(u"KOrvanFunctionDlg::GetDrawnTexts")
}

// A hidden bar does nothing here, so the mission-tip timer also stands still until the bar is
// shown again.
void KOrvanFunctionDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pBattleGroundStatus) m_pBattleGroundStatus->UpdateRemainTime();
    // Zero means the timer is idle. A value of 0.5 with ticks of 0.25 sends the tips on the second
    // tick.
    if (BarSwitch(FO_ENABLENEWMISSIONTIP) && m_dSendAllTipsTimer != 0.0) {
        m_dSendAllTipsTimer -= elapsed;
        if (m_dSendAllTipsTimer <= 0.0) {
            // Cleared before the send, so a new delay set during the call is kept and a negative
            // remainder does not keep the timer running.
            m_dSendAllTipsTimer = 0.0;
            SendAllMissionTip();
        }
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanFunctionDlg::TickWindow")
}

// The low 16 bits are the event and the high 16 the sub-command: 0x00080001 is event 1 with
// sub-command 8. The command only produces a debug line, and the result is 0 in every case.
int KOrvanFunctionDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if ((event == 1 || event == 3) && KPlayerFace::MainPlayer() && sub == 8)
        BarDebugLine(u"DEBUG: KOrvanFunctionDlg::OnCommand() EUE_UseLink");
    (void)param;
    return 0;
    K_GUARD_END(u"KOrvanFunctionDlg::OnCommand")
}

// The mission-tip panel is a child but may reach beyond the bar's rectangle, so it is tested on
// its own. Otherwise the cursor over that part would not count as being in this window.
int KOrvanFunctionDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 1;
    if (m_pMissionTipPanel && !m_pMissionTipPanel->IsHidden()) {
        // The panel expects its parent's absolute origin, so the bar's position is added to the
        // one passed in.
        const KPoint at{ox + m_nX, oy + m_nY};
        if (m_pMissionTipPanel->MouseCursorInWindow(at.x, at.y, px, py)) return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanFunctionDlg::MouseCursorInWindow")
}

// ---- texts ----------------------------------------------------------------------------------

void KOrvanFunctionDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    ++m_nRenderStringUpdates;
    if (m_pExpBar) m_pExpBar->UpdateRenderString();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KBasicString text;
    if (player) {
        // The whole 64-bit amounts.
        text.sprintf(u"%lld", static_cast<long long>(player.GetGold()));
        BarSetLabel(m_pGoldLabel, text);
        text.sprintf(u"%lld", static_cast<long long>(player.GetSilver()));
        BarSetLabel(m_pSilverLabel, text);
        if (CItemAreaMain* backpack = player.GetItemAreaMain()) {
            // Used places over total places, for example 12/40.
            text.sprintf(u"%d/%d", backpack->GetItemSaved(), backpack->GetTotalSize());
            BarSetLabel(m_pBackpackLabel, text);
        }
    }
    // The limit of 20 is part of the text and is not read from the player, so a changed mission
    // limit must be changed here too.
    text.sprintf(u"%d/20", player ? player.GetMissionAcceptNum(0) : 0);
    BarSetLabel(m_pMissionLabel, text);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFunctionDlg::UpdateRenderString")
}

// The amount is kept only as the label's text, which RenderWindow and GetDrawnTexts read back;
// without the label it is dropped.
void KOrvanFunctionDlg::SetBRXMoney(int32_t amount) {
    K_GUARD_BEGIN
    KBasicString text;
    text.sprintf(u"%d", amount);
    BarSetLabel(m_pBRXMoneyLabel, text);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFunctionDlg::SetBRXMoney")
}

// Leaves text as it was when there is no hook or the key is not found. The lookup writes to a
// local string, so a failed one cannot leave half a result behind.
void KOrvanFunctionDlg::GetShortCutKey(const KBasicString& command, KBasicString& text) {
    K_GUARD_BEGIN
    KBasicString found;
    if (s_pfnKeyStrByCmdStr && s_pfnKeyStrByCmdStr(command, found)) text = found;
    K_GUARD_END(u"KOrvanFunctionDlg::GetShortCutKey")
}

// Gives 0 when the input manager or its mapper does not exist; otherwise the mapper's own result
// is passed on.
int KOrvanFunctionDlg::InputMapperKeyStr(const KBasicString& command, KBasicString& text) {
    K_GUARD_BEGIN
    if (!CInputManager::Exists()) return 0;
    CInputMapper* mapper = CInputManager::Instance()->GetInputMapper();
    return mapper ? mapper->GetKeyStrByCmdStr(command, text) : 0;
    K_GUARD_END(u"KOrvanFunctionDlg::InputMapperKeyStr")
}

// ---- tool-tips ------------------------------------------------------------------------------

int KOrvanFunctionDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    auto handOut = [this, data]() {
        if (data) *data = &m_TipData;
        return 0;
    };
    constexpr int32_t kWidth = KOrvanTipReferenceData::kTipWidth;
    // Must come before the index switch: for the experience bar the index only chooses between job
    // experience (1) and normal experience, and would otherwise be looked up there.
    if (hovered && hovered == m_pExpBar) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        if (!player) return 1;
        const bool job = index == 1;
        int64_t value = job ? int64_t(player.GetJobExp()) : int64_t(player.GetExp());
        int64_t needed = job ? player.GetMaxJobExp() : player.GetMaxExp();
        if (value < 0) value = 0;
        // The figure is printed as a 32-bit number: an unsigned experience
        // above 2147483647 is held there, as the bar holds it, instead of
        // printing as a negative sum.
        if (value > INT32_MAX) value = INT32_MAX;
        // The percentage uses the value as held above: 250 of 1000 gives 25. A needed amount of
        // zero or less, which could not be divided by, gives 0 percent and is printed as 0.
        double percent = 0.0;
        if (needed > 0)
            percent = double(float(double(value) / double(needed) * 100.0));
        else
            needed = 0;
        KBasicString text;
        // The table text is itself the format, so strings 14205 and 14158 must take two 32-bit
        // integers and then a double, in that order.
        text.sprintf(BarText(job ? 14205 : 14158).c_str(), int32_t(value), int32_t(needed), percent);
        m_TipData.AddNewLineTipString(text, kWidth, kWidth, kBarWhite, 1, 0);
        return handOut();
    }
    auto titled = [this](int32_t title, int32_t line, const KColor& titleColour) {
        m_TipData.AddNewLineTipString(uint32_t(title), kWidth, kWidth, titleColour, 1, 0);
        if (line > 0) m_TipData.AddNewLineTipString(uint32_t(line), kWidth, kWidth, kBarWhite, 1, 0);
    };
    // An index other than -1 settles the tip here and the hovered window is no longer looked at.
    // An unlisted index hands out the cleared, empty buffer.
    if (index != -1) {
        switch (index) {
            case 21: titled(14103, 14104, kBarLightBlue); return handOut();
            case 22: titled(14105, 14106, kBarLightBlue); return handOut();
            case 23: titled(14107, 14108, kBarLightBlue); return handOut();
            case 24: case 25: case 26: case 27: case 28: return 1;
            case 29: {
                const KPlayerFace player = KPlayerFace::MainPlayer();
                m_TipData.AddNewLineTipString(14230u, kWidth, kWidth, kBarLightBlue, 1, 0);
                KBasicString text;
                // The channel: the branch the player entered or warped to.
                text.sprintf(BarText(8063).c_str(), player ? player.GetBranchNumber() : 0);
                m_TipData.AddTipString(text, kWidth, kWidth, kBarCyan, 1, 0);
                // Latency is kept in seconds and shown in whole milliseconds, so 0.125 appears as
                // 125.
                text.sprintf(BarText(14231).c_str(), int32_t(g_dNowNetworkLatency * 1000.0));
                m_TipData.AddNewLineTipString(text, kWidth, kWidth, kBarWhite, 1, 0);
                text.sprintf(BarText(14267).c_str(), int32_t(g_dWorstNetworkLatency * 1000.0));
                m_TipData.AddNewLineTipString(text, kWidth, kWidth, kBarWhite, 1, 0);
                return handOut();
            }
            case 30: titled(14271, 14272, kBarLightBlue); return handOut();
            case 31:
                if (!BarSwitch(FO_ENABLENEWIBSHOPUI) || !BarSwitch(FO_ENABLENEWIBSHOPSHOWJEWEL)) return 1;
                titled(14327, 14328, kBarPurple);
                return handOut();
            default: return handOut();
        }
    }
    // Needed for the comparisons below as well: unbound buttons are null, and a null window would
    // match the first of them.
    if (!hovered) return 1;
    struct SRow {
        KWindowBase* button;
        const char16_t* command;
        int32_t title, line;
    };
    // The same two strings as in the click handler, 14322 while hiding is on and 14323 while it is
    // off, so the hover tip and the click tip agree.
    if (hovered == m_pHidePlayerBtn) {
        m_TipData.AddNewLineTipString(SGamePlaySettings::s_bHideOtherPlayers ? 14322u : 14323u, kWidth, kWidth, kBarWhite,
                                      1, 0);
        return handOut();
    }
    if (hovered == m_pRandomMissionBtn && !BarSwitch(FO_ENABLENONPCMISSIONACCEPT)) return handOut();
    if ((hovered == m_pPetBtn || hovered == m_pGuildBtn) && !BarSwitch(FO_ENABLEPETGUILDFUNCBTN)) return handOut();
    if (hovered == m_pStorageWebBtn) {
        if (!BarSwitch(FO_ENABLENEWIBSHOPUI) || !BarSwitch(FO_ENABLENEWIBSHOPSHOWJEWEL)) return 1;
        titled(14327, 14328, kBarPurple);
        return handOut();
    }
    const SRow rows[] = {
        {m_pRandomMissionBtn, u"TOGGLE_RANDOMMISSION", 14331, 14332}, {m_pCharacterBtn, u"TOGGLE_CHARACTER", 14045, 14046},
        {m_pItemBtn, u"TOGGLE_INVENTORY", 14047, 14048},              {m_pSkillBtn, u"TOGGLE_SKILL", 14049, 14050},
        {m_pPetBtn, u"TOGGLE_PETDLG", 22001, 0},                      {m_pGuildBtn, u"TOGGLE_GUILDDLG", 22002, 0},
        {m_pSocialBtn, u"TOGGLE_SOCIAL", 14053, 14054},               {m_pRecordBtn, u"TOGGLE_MISSION", 14055, 14056},
        {m_pEmotionBtn, u"TOGGLE_EMOTION", 14057, 14058},             {m_pZuStoreBtn, u"TOGGLE_ZuSTORE", 14156, 14157},
        {m_pHelpBtn, u"TOGGLE_HELP", 14235, 14259},                   {m_pSystemBtn, nullptr, 14059, 14060},
    };
    for (const SRow& row : rows) {
        // Unbound roles leave null rows, which are passed over.
        if (!row.button || row.button != hovered) continue;
        m_TipData.AddNewLineTipString(uint32_t(row.title), kWidth, kWidth, kBarLightBlue, 1, 0);
        KBasicString key;
        if (row.command)
            GetShortCutKey(KBasicString(row.command), key);
        else
            key = u"ESC";
        KBasicString shown(u"( ");
        shown += key;
        shown += u" )";
        m_TipData.AddTipString(shown, kWidth, kWidth, kBarYellow, 1, 0);
        if (row.line > 0) m_TipData.AddNewLineTipString(uint32_t(row.line), kWidth, kWidth, kBarWhite, 1, 0);
        return handOut();
    }
    return 1;
    K_GUARD_END(u"KOrvanFunctionDlg::QueryTipData")
}

// ---- buttons --------------------------------------------------------------------------------

void KOrvanFunctionDlg::ToggleDialog(uint16_t kind) {
    K_GUARD_BEGIN
    if (KDialogBase* dialog = BarDialog(kind)) dialog->ToggleShow();
    K_GUARD_END(u"KOrvanFunctionDlg::ToggleDialog")
}

void KOrvanFunctionDlg::OnOpenRecordDlg() {
    K_GUARD_BEGIN
    ToggleDialog(kQuestLog);
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenRecordDlg")
}

void KOrvanFunctionDlg::OnOpenRandomMissionDlg() {
    K_GUARD_BEGIN
    if (!BarSwitch(FO_ENABLENONPCMISSIONACCEPT)) return;
    if (!BarDialog(kQuestLog)) return;
    // The page is chosen before the toggle, so the quest log opens on it. The check above keeps
    // the page from being changed when there is no window to show.
    SMissionTipHooks::QuestLogOpenRandomPage();
    ToggleDialog(kQuestLog);
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenRandomMissionDlg")
}

void KOrvanFunctionDlg::OnOpenCharStateDlg() {
    K_GUARD_BEGIN
    ToggleDialog(BarSwitch(FO_ENABLEEXTNEWGAMEUI) ? kCharStateExtend : kCharState);
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenCharStateDlg")
}

void KOrvanFunctionDlg::OnOpenItemDlg() {
    K_GUARD_BEGIN
    ToggleDialog(kBackpack);
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenItemDlg")
}

void KOrvanFunctionDlg::OnOpenSkillDlg() {
    K_GUARD_BEGIN
    ToggleDialog(kSkillTree);
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenSkillDlg")
}

// The pet button has no window of its own; it uses the character dialog on page 4. If that dialog
// is already open, it is closed whichever page it shows.
void KOrvanFunctionDlg::OnOpenPetDlg() {
    K_GUARD_BEGIN
    KDialogBase* dialog = BarDialog(BarSwitch(FO_ENABLEEXTNEWGAMEUI) ? kCharStateExtend : kCharState);
    if (!dialog) return;
    if (!BarSwitch(FO_ENABLEPETSYS)) {
        BarGameMessage(1291);
        return;
    }
    if (dialog->IsHidden()) {
        dialog->ShowWindow(eShow_Show, 0);
        // The page is switched after the dialog is shown. The class check guards the cast, because
        // the dialog was found by its kind number alone.
        if (dialog->IsKindOf(KRUNTIME_CLASS(KOrvanCharStateDlg))) static_cast<KOrvanCharStateDlg*>(dialog)->RefreshSwitchPage(4);
    } else {
        dialog->ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenPetDlg")
}

// The body is 12 bytes, the value 111 followed by eleven zeros. Both the length and the header
// numbers belong to the message format, so none of them can change on this side alone.
int KOrvanFunctionDlg::SendGuildWindowRequest() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 2, 26, 62);
    message.WriteU8(111);
    for (int32_t i = 0; i < 11; ++i) message.WriteU8(0);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanFunctionDlg::SendGuildWindowRequest")
}

void KOrvanFunctionDlg::OnOpenGuildDlg() {
    K_GUARD_BEGIN
    KDialogBase* dialog = BarDialog(BarSwitch(FO_ENABLENEWGUILDSETUPUI) ? kGuildSetupCN : kGuildSetup);
    if (!dialog) return;
    if (!CGuildManager::Exists() || CGuildManager::Instance()->m_bHasGuild == 0) {
        BarGameMessage(3037);
        return;
    }
    // Opening only sends the request and does not show the window here; closing is done locally
    // without a message.
    if (dialog->IsHidden()) {
        CGuildManager::C2SSetNotifyState(1, 0);
        SendGuildWindowRequest();
    } else if (KWindowManager* manager = BarManager()) {
        manager->ShowDialog(eShow_Hide, dialog->GetDialogKind(), 0);
    }
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenGuildDlg")
}

void KOrvanFunctionDlg::OnOpenSocialDlg() {
    K_GUARD_BEGIN
    ToggleDialog(kSocial);
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenSocialDlg")
}

void KOrvanFunctionDlg::OnOpenEmotionDlg() {
    K_GUARD_BEGIN
    ToggleDialog(kEmotion);
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenEmotionDlg")
}

void KOrvanFunctionDlg::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    ToggleDialog(english ? kHelpExtend : kHelp);
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenHelpDlg")
}

void KOrvanFunctionDlg::OnOpenSystemDlg() {
    K_GUARD_BEGIN
    ToggleDialog(kSystem);
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenSystemDlg")
}

// Opens or closes the item mall by message. The checks run in a fixed order: shop switch, map,
// guide tip, instance type and then the mall window.
void KOrvanFunctionDlg::OnOpenZuStoreDlg() {
    K_GUARD_BEGIN
    if (!BarSwitch(FO_ENABLEIBSHOP)) {
        BarGameMessage(1253);
        return;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SMapData* map = BarMainPlayerMap();
    // A stand-by map for when the player has none. If that lookup fails too, map stays null and
    // the instance check below is skipped.
    if (!map && CMapManager::Exists()) {
        SMapData* fallback = nullptr;
        if (CMapManager::Instance()->GetMapDataByIDStr(KBasicString(u"S035R000"), fallback) == 0) map = fallback;
    }
    // Comes before the instance check, so the guide tip can appear even where the mall is then
    // refused.
    if (player && !player.GetGameFunctionFlag(0, 47) && KOrvansWindowManager::s_pGuideTipDlg)
        KOrvansWindowManager::s_pGuideTipDlg->PopTip(47, 65042, BarText(14156), 0);
    // The mall is refused in instance types 1 and 12, with a message to the player.
    if (map && (map->m_eInstanceType == 1 || map->m_eInstanceType == 12)) {
        BarGameMessage(18044);
        return;
    }
    if (BarSwitch(FO_ENABLENEWIBSHOPUI)) {
        // Without the new mall's window (811) the button does nothing.
        KOrvanIBShopDlg* mall = KOrvanIBShopDlg::FindKind(kIBShopCN);
        // Asked before both opening and closing, so either kind of click can be held back here.
        if (!mall || !mall->TakeRequestAllowed()) return;
        if (mall->IsHidden()) {
            if (player) player.C2SIBShopNewSession_NewIB(-1);
        } else {
            // Closing sends the message and then updates the mall's cart data. The window itself
            // is not hidden by this handler.
            CIBShopManager::SendIBShopClose();
            mall->UpdateLuckyBarCartTempData(1);
        }
        return;
    }
    KOrvanIBShopDlg* mall = KOrvanIBShopDlg::FindKind(kIBShop);
    if (!mall || !mall->TakeRequestAllowed()) return;
    if (mall->IsHidden()) {
        CIBShopManager::SendIBShopOpen(nullptr);
    } else {
        CIBShopManager::SendIBShopClose();
        mall->UpdateLuckyBarCartTempData(1);
    }
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenZuStoreDlg")
}

void KOrvanFunctionDlg::OnOpenStorageWeb() {
    K_GUARD_BEGIN
    const KBasicString address = BarText(18064);
    const std::string url = KBasicStringToUtf8(address);
    // Only an http or https address is opened; anything else the string
    // table holds is refused with a line.
    if (!Platform::IsOpenableUrl(url)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KOrvanFunctionDlg::OnOpenStorageWeb: \"%s\" is no http(s) address; not opened\n",
                                            address.c_str());
        return;
    }
    const bool opened = Platform::OpenUrl(url);
    if (!opened)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"KOrvanFunctionDlg::OnOpenStorageWeb: the address could not be opened\n");
    K_GUARD_END(u"KOrvanFunctionDlg::OnOpenStorageWeb")
}

// Flips the setting, shows the matching tip at the cursor and then asks whether the current map
// allows it. From 0 on an ordinary map, hide becomes 1, the tip is 14322 and the picture changes
// to FUNC16DCN.
void KOrvanFunctionDlg::OnSysShortcutCallBack_HidePlayer() {
    K_GUARD_BEGIN
    if (!BarSwitch(FO_ENABLEHIDEPLAYERBTN)) return;
    const int32_t hide = SGamePlaySettings::s_bHideOtherPlayers ? 0 : 1;
    SGamePlaySettings::s_bHideOtherPlayers = hide;
    // The buffer may still be on show from a hover, so it is emptied and the old tip hidden before
    // the new text goes in.
    m_TipData.ClearTipData();
    if (KWindowManager* manager = BarManager()) {
        manager->HideTip();
        m_TipData.AddNewLineTipString(hide ? 14322u : 14323u, KOrvanTipReferenceData::kTipWidth,
                                      KOrvanTipReferenceData::kTipWidth, kBarWhite, 1, 0);
        manager->ShowTip(manager->m_ptCursor, &m_TipData, 3, 0, 0, 0);
    }
    // A refusal has already set the flag to 0 and restored the normal picture, so only the message
    // is left to show.
    if (!UpdateSysShortcutBtn_HidePlayer(BarMainPlayerMap())) {
        BarGameMessage(4707);
        return;
    }
    // The flag, applied to the level's players and pets and to later spawns.
    BarSetHideFlag(hide);
    BarSetButtonPic(m_pHidePlayerBtn, 0, KBasicString(hide ? u"NFUNCTION.FUNC16DCN" : u"NFUNCTION.FUNC16CN"));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFunctionDlg::OnSysShortcutCallBack_HidePlayer")
}

// Returns 1 if hiding players may be used on the map and 0 if not. Without a map it counts as
// allowed. On instance types 1, 7, 8 and 12 it also turns hiding off and restores the button, so
// calling it is more than a query.
int32_t KOrvanFunctionDlg::UpdateSysShortcutBtn_HidePlayer(const SMapData* map) {
    K_GUARD_BEGIN
    if (!BarSwitch(FO_ENABLEHIDEPLAYERBTN)) return 0;
    if (!map) return 1;
    const int32_t type = map->m_eInstanceType;
    if (type == 1 || type == 7 || type == 8 || type == 12) {
        BarSetHideFlag(0);
        BarSetButtonPic(m_pHidePlayerBtn, 0, KBasicString(u"NFUNCTION.FUNC16CN"));
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanFunctionDlg::UpdateSysShortcutBtn_HidePlayer")
}

// This overload sets only the picture; the hide flag is not touched.
void KOrvanFunctionDlg::UpdateSysShortcutBtn_HidePlayer(const KBasicString& picture) {
    K_GUARD_BEGIN
    BarSetButtonPic(m_pHidePlayerBtn, 0, picture);
    K_GUARD_END(u"KOrvanFunctionDlg::UpdateSysShortcutBtn_HidePlayer")
}

// ---- battleground clock ---------------------------------------------------------------------

void KOrvanFunctionDlg::ShowBattleGroundStatus(int32_t show) {
    K_GUARD_BEGIN
    if (!m_pBattleGroundStatus) return;
    if (show) {
        m_pBattleGroundStatus->ShowWindow(eShow_Show, 0);
        return;
    }
    m_pBattleGroundStatus->ShowWindow(eShow_Hide, 0);
    // The score window's clock goes to 0, and its tick moves the status
    // window's clock with it; without the score window the clock is left
    // as it is.
    if (KOrvanBattleGroundScoreDlg* score = KOrvanBattleGroundScoreDlg::Find()) score->TickWindow(0.0);
    K_GUARD_END(u"KOrvanFunctionDlg::ShowBattleGroundStatus")
}

// Gives 0 both for a hidden status window and for a layout that has none.
int32_t KOrvanFunctionDlg::IsBattleGroundStatusShown() const {
    K_GUARD_BEGIN
    return m_pBattleGroundStatus && !m_pBattleGroundStatus->IsHidden() ? 1 : 0;
    K_GUARD_END(u"KOrvanFunctionDlg::IsBattleGroundStatusShown")
}
