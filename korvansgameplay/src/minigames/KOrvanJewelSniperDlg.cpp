/*
 * Runs the window around a ball-shooting game: m_Game owns the balls, score, items and timers,
 * while the window feeds it input and time and draws what it holds. Mouse handlers record the
 * pointer and fire or swap balls, and the tick advances the game, steers the cannon from the
 * recorded pointer and copies the results into the widgets. Drawing puts the moving parts over a
 * cached background. Items and the final score go out as requests through
 * CActivityLittleGameManager, and m_Frame handles quitting, the rank list and result effects.
 * InitWindow has to bind the children before the rest can show anything, and SetDefaultProp
 * returns the window to its starting state.
 */
#include "minigames/KOrvanJewelSniperDlg.h"

#include <algorithm>
#include <cmath>

#include "audio/KAudioManager.h"
#include "base/GMCommandGate.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "base/WorldTables.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/JewelSniperManager.h"
#include "minigames/LittleGameAnimation.h"
#include "minigames/MinigameMessages.h"
#include "particles/EmitterElementText.h"
#include "particles/EmitterManager.h"
#include "PlatformInput.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanJewelSniperDlg, KDialogBase, 0)

int32_t KOrvanJewelSniperDlg::s_nMouseX = 0;

namespace {

// Gives an empty text when there is no window manager; UpdateScoreText then shows the bare number.
KBasicString SniperUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

void SniperGameMessage(int32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Tests bit 0x20 of the input state. Without an input manager the answer is false, so the C key
// then acts as the plain key.
bool SniperCtrlHeld() { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x20); }

// Null while there is no active window record; SniperWarp then does nothing and SniperFocus
// reports no focus.
Platform::Window* SniperGameWindow() { return g_pActiveWindowRecord ? g_pActiveWindowRecord->hWnd : nullptr; }

void SniperWarp(int32_t x, int32_t y) {
    if (Platform::Window* window = SniperGameWindow()) Platform::WarpMouse(window, x, y);
}

bool SniperFocus() {
    const Platform::Window* window = SniperGameWindow();
    return window && Platform::HasKeyboardFocus(window);
}

// The pictures of a ball kind: package and name.
struct SBallPicture {
    const char16_t* package;
    const char16_t* name;
};
// Indexed by ball kind, so the order of the rows is part of the game's numbering: kind 0 is RED,
// kind 8 is CANCLE. GetBallPicName lets through kinds from 0 up to kNoBall, not included, and each
// of them needs a row here. The strings go into the picture name unchanged, spelling included.
constexpr SBallPicture kBallPictures[] = {
    {u"SNIPE3.", u"RED"},    {u"SNIPE3.", u"GREEN"},  {u"SNIPE.", u"YELLOW"},  {u"SNIPE3.", u"PURPLE"},
    {u"SNIPE.", u"BLUE"},    {u"SNIPE3.", u"SKY"},    {u"SNIPE3.", u"PINK"},   {u"SNIPE.", u"WHITE"},
    {u"SNIPE2.", u"CANCLE"}, {u"SNIPE2.", u"DELETE"}, {u"SNIPE2.", u"REPLACE"}, {u"SNIPE2.", u"HAZARD"},
    {u"SNIPE2.", u"FATE"},   {u"SNIPE2.", u"STONE"},
};

// The four state pictures (normal, pressed, disabled, lit) of an item kind.
void SetItemPictures(KButtonBase* button, int32_t kind) {
    if (!button || !button->m_pSpellTile) return;
    static const char16_t* const kStates[4] = {u"T", u"P", u"D", u"L"};
    for (int32_t state = 0; state < 4; ++state) {
        KBasicString name;
        // The picture number is the item kind less 97: kind 100 gives SNIPE.SNIPE03T for the
        // normal state and SNIPE.SNIPE03P for the pressed one, and kind 104 gives number 07.
        name.sprintf(u"SNIPE.SNIPE%02d%s", kind - 97, kStates[state]);
        // A state for which the button has no cut is passed over; the others still get their
        // pictures.
        if (SCutPicData* record = button->m_pSpellTile->AccessCutPic(state)) record->m_strPicName = name;
    }
}

}  // namespace

// These calls go through static pointers so that they can be exchanged. A null s_pWarp leaves the
// pointer where it is, a null s_pFocus stops the steering altogether, and s_pEmitterPlaced is told
// of effect positions only when it is set.
KOrvanJewelSniperDlg::FWarp KOrvanJewelSniperDlg::s_pWarp = &SniperWarp;
KOrvanJewelSniperDlg::FEmitterPlaced KOrvanJewelSniperDlg::s_pEmitterPlaced = nullptr;
KOrvanJewelSniperDlg::FFocus KOrvanJewelSniperDlg::s_pFocus = &SniperFocus;

// Marked as quit: the first start resets the game.
KOrvanJewelSniperDlg::KOrvanJewelSniperDlg() {
    m_Frame.m_bBusy = 0;
    m_Frame.m_bQuitSent = 1;
    // The game gets this window as its host, the object it calls for sounds, emitters, item
    // buttons and the start effect.
    m_Game.SetHost(this);
}

void KOrvanJewelSniperDlg::class_PropertiesSetup() {}

// Looks the window up by kind and gives null when the manager has none or has one of another
// class. MessageDlgCallBack relies on this, because the window may be gone by the time a box is
// answered.
KOrvanJewelSniperDlg* KOrvanJewelSniperDlg::Find() {
    K_GUARD_BEGIN
    return dynamic_cast<KOrvanJewelSniperDlg*>(CActivityLittleGameManager::FindDialog(kKind));
    K_GUARD_END(u"KOrvanJewelSniperDlg::Find")
}

// Binds the layout's children to members, fills the ball pool and puts the cannon at its rest
// place. It may run more than once, so the track, the pool and the start animation are each
// guarded against being made twice.
void KOrvanJewelSniperDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are bound purely by their order in the layout, and each Take or Next moves on by
    // one. Adding, removing or moving a child in the layout, or a line here, shifts the later
    // bindings, which is why even the unbound child has to be stepped over.
    SWindowChildCursor children{this};
    m_Frame.m_pQuitBtn = children.Take<KButtonBase>();
    m_Frame.m_pChanceBtn = children.Take<KButtonBase>();
    m_Frame.m_pDestinyBtn = children.Take<KButtonBase>();
    m_pComboPic = children.Next();
    for (KWindowBase*& digit : m_apDigit) digit = children.Next();
    m_pCannon = children.Next();
    for (KSniperBallData*& slot : m_apSlot) slot = children.Take<KSniperBallData>();
    children.Next();  // 19: unbound
    m_pScoreLabel = children.Take<KLabel>();
    m_pCountdownPic = children.Next();
    KListCtrl* list = children.Take<KListCtrl>();
    m_Frame.m_pRankMode = children.Take<KRadioButtonBox>();
    // The game's pictures are drawn by the game over the cached background,
    // never as children.
    for (KWindowBase* picture : {m_pComboPic, m_pCannon, m_pCountdownPic})
        if (picture) picture->m_bHidden = 2;
    for (KWindowBase* picture : m_apDigit)
        if (picture) picture->m_bHidden = 2;
    for (KWindowBase* picture : m_apSlot)
        if (picture) picture->m_bHidden = 2;
    BindClick(m_Frame.m_pQuitBtn, [this] { OnQuitGame(); });
    BindClick(m_Frame.m_pChanceBtn, [this] { OnUseChance(); });
    BindClick(m_Frame.m_pDestinyBtn, [this] { OnUseDestiny(); });
    // Replaces a picture's name with the one from the effect table. When the lookup fails or gives
    // an empty name, the picture set by the layout stays.
    auto effectPicture = [](KWindowBase* picture, int32_t entry) {
        KBasicString name;
        if (!picture || !picture->m_pSpellTile || !CEffectUIManager::Exists()) return;
        if (CEffectUIManager::Instance()->GetEffectUIData(kKind, entry, name) != 0 || name.IsEmpty()) return;
        if (SCutPicData* current = picture->m_pSpellTile->AccessCutPic()) current->m_strPicName = name;
    };
    effectPicture(m_pComboPic, 3);
    effectPicture(m_pCountdownPic, 2);
    m_Frame.InitRankList(list, 20);
    if (list) list->SetItemClickCallback([this](KListCtrl*, int32_t row) { ListCtrl_ItemClickCallback(row); });
    BuildStartAnimation();
    if (!m_Game.HasTrack()) m_Game.LoadingFile(CJewelSniperGame::kTrackPath);
    m_Game.CopyConfigFromManager();
    // The pool is made once, whatever InitWindow runs again for.
    const size_t held = m_Game.m_vecPool.size() + m_Game.m_vecChain.size() + m_Game.m_vecFlying.size() +
                        m_Game.m_vecTracing.size();
    for (int32_t i = int32_t(held); i < CJewelSniperGame::kPoolSize; ++i) {
        auto* ball = static_cast<KSniperBallData*>(KSniperBallData::CreateObject());
        // A failed creation leaves the pool short. As the loop starts from the number held, a
        // later InitWindow makes up the rest.
        if (!ball) break;
        ball->m_nX = ball->m_nY = 0;
        // The ball's window is 35 by 35, while the drawing code below uses 32 by 32 pictures;
        // changing this size does not change what is drawn.
        ball->m_nWidth = ball->m_nHeight = 35;
        ball->SetPic(KBasicString(u"NONE"), 0, 0, 35, 35, 0, 0);
        AttachClientWindow(ball);
        m_Game.AddToPool(ball);
    }
    if (m_pCannon) {
        m_Game.m_nCannonWidth = m_pCannon->m_nWidth;
        // Centres the cannon on column 393 of the window: a cannon 90 wide gets x = 393 - 45 =
        // 348. SetDefaultProp uses the same sum, so the two have to change together.
        m_Game.m_nCannonX = 393 - m_pCannon->m_nWidth / 2;
        m_Game.m_nCannonY = CJewelSniperGame::kCannonRestY;
        m_pCannon->MoveTo(m_Game.m_nCannonX, m_Game.m_nCannonY, 0);
    }
    m_Game.MoveCannonBy(0);
    K_GUARD_END(u"KOrvanJewelSniperDlg::InitWindow")
}

// Lets go of the balls, emitters, result effect and start animation first and calls the base last,
// so that these steps still work on a live window.
void KOrvanJewelSniperDlg::Destroy() {
    K_GUARD_BEGIN
    m_Game.ReturnAllBalls();
    m_ChanceEmitter.DestroyEmitter(true);
    m_DestinyEmitter.DestroyEmitter(true);
    m_Frame.DestroyEffect();
    LittleGameAnimation::FreeAnimation(m_pStartAnim);
    m_Frame.FreeEntries();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanJewelSniperDlg::Destroy")
}

// ---- the game's run ----

void KOrvanJewelSniperDlg::SetDefaultProp() {
    K_GUARD_BEGIN
    m_Frame.SetDefaultProp(0);
    m_Frame.m_nRankMode = 0;
    // No target is chosen; UseDestiny refuses to send anything until a click on a rank row sets
    // one.
    m_nSelectedRow = -1;
    m_bBallInfo = 0;
    m_bWasAiming = 0;
    // The rows as they stand when the game starts (the layout may make the
    // window before the tables are read).
    if (CJewelSniperManager::Exists() && !CJewelSniperManager::Instance()->Rows().empty())
        m_Game.CopyConfigFromManager();
    if (!m_Game.HasTrack()) m_Game.LoadingFile(CJewelSniperGame::kTrackPath);
    m_Game.SetDefaultProp();
    // Blanks the widgets at once. Their real colours come from m_anSlot on the next visible tick.
    for (KSniperBallData* slot : m_apSlot)
        if (slot) slot->SetColor(CJewelSniperGame::kNoBall);
    if (m_Frame.m_pChanceBtn) m_Frame.m_pChanceBtn->m_bHidden = 1;
    if (m_Frame.m_pDestinyBtn) m_Frame.m_pDestinyBtn->m_bHidden = 1;
    m_ChanceEmitter.DestroyEmitter(true);
    m_DestinyEmitter.DestroyEmitter(true);
    // The records are replaced as well as destroyed, because ShowEffectEmitter takes a nonzero
    // emitter id for a live effect and would only move it instead of spawning a new one.
    m_ChanceEmitter = SEmitterInfo{};
    m_DestinyEmitter = SEmitterInfo{};
    if (m_pCannon) {
        m_Game.m_nCannonX = 393 - m_pCannon->m_nWidth / 2;
        m_Game.m_nCannonY = CJewelSniperGame::kCannonRestY;
    }
    m_Game.MoveCannonBy(0);
    K_GUARD_END(u"KOrvanJewelSniperDlg::SetDefaultProp")
}

// Showing the window starts the ready countdown at 3; hiding it removes the result effect.
int KOrvanJewelSniperDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) m_Game.StartReadyCountdown(3);
    else m_Frame.DestroyEffect();
    return result;
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnShowWindow")
}

// Called on every tick for as long as an effect lasts: the first call spawns the emitter, the
// later ones move it. The position is on the screen, with the window's own place already added.
// Name and scale count only at the spawn.
void KOrvanJewelSniperDlg::ShowEffectEmitter(SEmitterInfo& info, const char16_t* name, float x, float y, float scale) {
    K_GUARD_BEGIN
    if (s_pEmitterPlaced) s_pEmitterPlaced(name, x, y);
    if (!CEmitterManager::Exists()) return;
    // A live effect follows its place (the start of the track, the cannon).
    if (info.m_dwEmitterID != 0) return CEmitterManager::Instance()->MovePostUIEmitterTo(info.GetEmitterActor(), x, y);
    KEmitterActor* emitter = CEmitterManager::Instance()->SpawnPostUIEmitterAt(KBasicString(name), x, y);
    // After a failed spawn the record stays empty, so the next tick tries again.
    if (!emitter) return;
    emitter->SetScale(KVector3{scale, scale, scale});
    emitter->SetAlwaysShow();
    info = SEmitterInfo(emitter);
    K_GUARD_END(u"KOrvanJewelSniperDlg::ShowEffectEmitter")
}

// Moves the game on only while the window is visible; the frame and the base tick in either case.
// The order inside matters: game first, then the emitters of ended effects, then the steering, and
// last the widgets that copy the new positions.
void KOrvanJewelSniperDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    const KPoint at = GetWindowPos();
    // The game gets the window's place before it ticks, since ShowEmitter passes on the positions
    // it is given without adding the window's place.
    m_Game.SetOrigin(at.x, at.y);
    m_Frame.m_nScore = m_Game.m_nScore;
    if (IsVisible()) {
        m_Game.TickGame(elapsed);
        // The effects' emitters: the chain's stop at the start of the track;
        // an ended effect's emitter goes.
        const int32_t chance = m_Game.m_ChanceEffect.nKind, destiny = m_Game.m_DestinyEffect.nKind;
        const auto start = m_Game.PointXY(0);
        // The mark stands 25 to the right of the first track point: with the window at x 100 and
        // the point at x 40, the emitter goes to 165.
        if (chance == CJewelSniperGame::kStopChain)
            ShowEffectEmitter(m_ChanceEmitter, u"UIEM05.007A", float(at.x + start.first + 25), float(at.y + start.second),
                              2.0f);
        else if (chance != CJewelSniperGame::kShield && m_ChanceEmitter.m_dwEmitterID != 0)
            m_ChanceEmitter.DestroyEmitter(true), m_ChanceEmitter = SEmitterInfo{};
        if (destiny != CJewelSniperGame::kNoShooting && m_DestinyEmitter.m_dwEmitterID != 0)
            m_DestinyEmitter.DestroyEmitter(true), m_DestinyEmitter = SEmitterInfo{};
        SteerCannon();
        // The shield and the no-shooting mark stand on the cannon where this
        // tick's steering put it, not where it stood a tick before.
        const float cannonX = float(at.x + m_Game.m_nCannonX), cannonY = float(at.y + m_Game.m_nCannonY);
        if (chance == CJewelSniperGame::kShield)
            ShowEffectEmitter(m_ChanceEmitter, u"UIEM05.008A", cannonX + 32, cannonY + 45, 4.0f);
        if (destiny == CJewelSniperGame::kNoShooting)
            ShowEffectEmitter(m_DestinyEmitter, u"UIEM05.003A", cannonX + 35, cannonY + 45, 4.0f);
        // Drawing takes the cannon's place from the game; this keeps the hidden cannon window at
        // the same spot.
        if (m_pCannon) m_pCannon->MoveTo(m_Game.m_nCannonX, m_Game.m_nCannonY, 0);
        for (size_t s = 0; s < m_apSlot.size(); ++s)
            if (m_apSlot[s]) m_apSlot[s]->SetColor(m_Game.m_anSlot[s]);
        // Only the first slot travels with the cannon. The others stay where the layout put them,
        // and RenderOther makes the same distinction.
        if (m_apSlot[0]) m_apSlot[0]->MoveTo(m_Game.m_nSlot1X, m_Game.m_nSlot1Y, 0);
        UpdateScoreText();
    }
    m_Frame.Tick(elapsed);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanJewelSniperDlg::TickWindow")
}

// Steers by pointer movement, not by pointer position. The distance from the anchor s_nMouseX
// moves the cannon, then anchor and pointer are both set to the cannon's centre. With the anchor
// at 400 and the pointer at 412 the cannon is asked to move by 12, and if the mouse then rests,
// the next difference is 0.
void KOrvanJewelSniperDlg::SteerCannon() {
    K_GUARD_BEGIN
    if (!m_Game.m_bAiming) {
        // Forgetting the aiming state makes the next start of aiming take a fresh anchor.
        m_bWasAiming = 0;
        return;
    }
    // Steering needs a pointer position that has been seen, that lies inside the aiming area, and
    // a game window with keyboard focus. Without the focus test the warp below would drag the
    // pointer about while the player is in another program.
    if (!m_bHaveMouse || m_ptMouse.x < kAimLeft || m_ptMouse.x > kAimRight || m_ptMouse.y < 0 ||
        m_ptMouse.y > m_nHeight || !s_pFocus || !s_pFocus())
        return;
    // The pointer's x when aiming starts, so the first tick does not throw
    // the cannon aside.
    if (!m_bWasAiming) {
        s_nMouseX = m_ptMouse.x;
        m_bWasAiming = 1;
    }
    m_Game.MoveCannonBy(m_ptMouse.x - s_nMouseX);
    // The width kept by the game stands in when the layout has no cannon picture.
    const int32_t width = m_pCannon ? m_pCannon->m_nWidth : m_Game.m_nCannonWidth;
    const int32_t centre = m_Game.m_nCannonX + width / 2;
    // The stored pointer is set here and not left to the mouse event that the warp may cause.
    // Otherwise, the same distance would be applied again on the next tick if that event came late
    // or there was no warp at all.
    m_ptMouse.x = centre;
    s_nMouseX = centre;
    if (s_pWarp) {
        const KPoint at = GetWindowPos();
        // Only x is pulled back; the pointer keeps its own height.
        s_pWarp(at.x + centre, at.y + m_ptMouse.y);
    }
    K_GUARD_END(u"KOrvanJewelSniperDlg::SteerCannon")
}

// Runs on each visible tick and again on each draw, so it has to be cheap when nothing has
// changed.
void KOrvanJewelSniperDlg::UpdateScoreText() {
    K_GUARD_BEGIN
    if (!m_pScoreLabel) return;
    // The table's text is never a format: its "%d" takes the score, and a
    // text without one is followed by it.
    KBasicString number;
    number.sprintf(u"%d", m_Game.m_nScore);
    std::u16string text(SniperUIText(kScoreText).View());
    // Just the first "%d" is replaced: with a score of 1500, "Score %d" becomes "Score 1500", and
    // an empty text becomes "1500".
    const size_t at = text.find(u"%d");
    if (at == std::u16string::npos) text += number.View();
    else text.replace(at, 2, number.View());
    const KBasicString shown(text.c_str());
    // The label is touched only when the finished text differs from the one last set.
    if (shown == m_strScoreShown) return;
    m_strScoreShown = shown;
    m_pScoreLabel->SetText(shown);
    K_GUARD_END(u"KOrvanJewelSniperDlg::UpdateScoreText")
}

// ---- input ----

int KOrvanJewelSniperDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    m_ptMouse = KPoint{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY};
    m_bHaveMouse = 1;
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnMouseMove")
}

int KOrvanJewelSniperDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_ptMouse = KPoint{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY};
    m_bHaveMouse = 1;
    // A shot needs aiming to be on, a game still running, no other ball in flight and no effect
    // that forbids shooting. Balls in m_vecTracing do not hold it back.
    if (m_Game.m_bAiming && !m_Game.m_bGameOver && m_Game.m_vecFlying.empty() &&
        m_Game.m_DestinyEffect.nKind != CJewelSniperGame::kNoShooting)
        m_Game.ShootBall();
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;  // the click stays with the game
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnLButtonDown")
}

int KOrvanJewelSniperDlg::OnRButtonDown(const KPoint& origin, const KPoint& cursor) {
    // Swapping the loaded balls is allowed while a shot is in flight or shooting is forbidden,
    // unlike the left click.
    K_GUARD_BEGIN
    if (m_Game.m_bAiming && !m_Game.m_bGameOver) m_Game.SwitchCannonBall();
    KDialogBase::OnRButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnRButtonDown")
}

// Decides whether R, P, A and D do anything. Without a system configuration the version counts as
// 0 and the keys stay off; without a main player the level passed on is 0.
bool KOrvanJewelSniperDlg::TestKeysAllowed() {
    K_GUARD_BEGIN
    const int32_t version = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
    if (version != 1 && version != 2) return false;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // An offline start (no server) opens the local commands; the tutorial,
    // the other offline play, never shows this window.
    return SGMCommandGate::IsLocalGMCommandAllowed(player ? player.GetGMLevel() : 0, g_bConnectToServer == 0 ? 1 : 0);
    K_GUARD_END(u"KOrvanJewelSniperDlg::TestKeysAllowed")
}

// The key goes on to the base class in every case, whether or not it did something here.
int KOrvanJewelSniperDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    switch (key) {
    case kKeyC:
        // With Ctrl, C switches aiming on or off. The item buttons and the quit button refuse to
        // work while aiming, so this key is also the way back to them.
        if (SniperCtrlHeld()) {
            m_Game.m_bAiming = m_Game.m_bAiming ? 0 : 1;
        } else if (m_Game.IsStarting()) {
            SniperGameMessage(kBusyMessage);
        } else {
            UseChance();  // the key takes no 3000-point rule
        }
        break;
    // Like C, this key goes straight to the item and skips the score test made by the button,
    // though UseDestiny still asks for a target.
    case kKeyB:
        if (m_Game.IsStarting()) SniperGameMessage(kBusyMessage);
        else UseDestiny();
        break;
    case kKeyR:
    case kKeyP:
    case kKeyA:
    case kKeyD:
        if (!TestKeysAllowed()) break;
        if (key == kKeyR) {
            // Loads all the cannon's slots with the colour of the chain ball under the pointer; a
            // negative index means there is none there, and the slots stay as they are.
            const int32_t at = m_Game.ChainBallAt(m_ptMouse.x, m_ptMouse.y);
            if (at >= 0) m_Game.m_anSlot.fill(m_Game.m_vecChain[size_t(at)]->Color);
        } else if (key == kKeyP) {
            m_Game.m_bPaused = m_Game.m_bPaused ? 0 : 1;
        } else if (key == kKeyA) {
            m_Game.AddScore(3000);
        } else {
            // Turns on the line of ball details that RenderOther writes for the chain ball under
            // the pointer.
            m_bBallInfo = m_bBallInfo ? 0 : 1;
        }
        break;
    default: break;
    }
    return KDialogBase::OnKey(key);
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnKey")
}

// ---- items, rank rows and quitting ----

void KOrvanJewelSniperDlg::OnUseChance() {
    K_GUARD_BEGIN
    if (m_Game.IsStarting() || m_Game.m_bAiming) {
        SniperGameMessage(kBusyMessage);
        return;
    }
    // The comparison is strict, so a score of exactly kItemScore still gets the message.
    if (m_Game.m_nScore > CLittleGameFrame::kItemScore) {
        UseChance();
        return;
    }
    if (CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(CLittleGameFrame::kTooFewPoints, CLittleGameFrame::kItemScore);
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnUseChance")
}

// Follows the same rules as OnUseChance; whether a target is chosen is only looked at later, in
// UseDestiny.
void KOrvanJewelSniperDlg::OnUseDestiny() {
    K_GUARD_BEGIN
    if (m_Game.IsStarting() || m_Game.m_bAiming) {
        SniperGameMessage(kBusyMessage);
        return;
    }
    if (m_Game.m_nScore > CLittleGameFrame::kItemScore) {
        UseDestiny();
        return;
    }
    if (CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(CLittleGameFrame::kTooFewPoints, CLittleGameFrame::kItemScore);
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnUseDestiny")
}

// Sends the use of the item and at once takes it from the game and hides the button, without
// waiting for an answer. The kind is read first because TakeChanceItem changes what the game
// holds.
void KOrvanJewelSniperDlg::UseChance() {
    K_GUARD_BEGIN
    const int32_t kind = m_Game.m_nChanceItem;
    if (kind == CJewelSniperGame::kNoItem) return;
    SLittleGameUseItem item;
    // byItem tells the two sorts of item apart: 1 here, 2 in UseDestiny, which also fills in a
    // target.
    item.byItem = 1;
    item.byKind = uint8_t(kind);
    CActivityLittleGameManager::Instance()->C2CSJewelSniperUseItem(&item);
    m_Game.TakeChanceItem();
    if (m_Frame.m_pChanceBtn) m_Frame.m_pChanceBtn->m_bHidden = 1;
    PlaySound(u"MAGHIT02", u"MAGIC007");
    K_GUARD_END(u"KOrvanJewelSniperDlg::UseChance")
}

void KOrvanJewelSniperDlg::UseDestiny() {
    K_GUARD_BEGIN
    const int32_t kind = m_Game.m_nDestinyItem;
    if (kind == CJewelSniperGame::kNoItem) return;
    // Targets run from 0 to 9. With none chosen the player is told so and keeps the item, as
    // nothing has been sent or taken yet.
    if (m_nSelectedRow < 0 || m_nSelectedRow > 9) {
        SniperGameMessage(CLittleGameFrame::kNoDestinyTarget);
        return;
    }
    SLittleGameUseItem item;
    item.byItem = 2;
    item.byTarget = uint8_t(m_nSelectedRow);
    item.byKind = uint8_t(kind);
    CActivityLittleGameManager::Instance()->C2CSJewelSniperUseItem(&item);
    m_Game.TakeDestinyItem();
    if (m_Frame.m_pDestinyBtn) m_Frame.m_pDestinyBtn->m_bHidden = 1;
    PlaySound(u"MAGHIT02", u"STORM022");
    K_GUARD_END(u"KOrvanJewelSniperDlg::UseDestiny")
}

// Picks the target of a destiny item from the rank list. Clicks made while aiming change nothing,
// since the mouse then belongs to the cannon.
void KOrvanJewelSniperDlg::ListCtrl_ItemClickCallback(int32_t row) {
    K_GUARD_BEGIN
    if (m_Game.m_bAiming) return;
    // The row is shown selected; the rank updates follow that selection.
    KListCtrl* list = m_Frame.m_pRankList;
    if (!list || !list->SelectItem(row, 1, 1) || row < 0 || row >= CLittleGameFrame::kRows || !IsVisible()) return;
    // The target comes from the frame's translation of the row and need not equal the row number.
    // It is stored in the frame as well, so that UpdateRank can read it back from there.
    m_nSelectedRow = m_Frame.DestinyTargetOf(row);
    m_Frame.m_nDestinyTarget = m_nSelectedRow;
    K_GUARD_END(u"KOrvanJewelSniperDlg::ListCtrl_ItemClickCallback")
}

// Only asks the player. A confirmed answer comes back through MessageDlgCallBack, which sends the
// end request; the actual tidying up is done in QuitGame.
void KOrvanJewelSniperDlg::OnQuitGame() {
    K_GUARD_BEGIN
    if (m_Game.IsStarting()) {
        SniperGameMessage(kBusyMessage);
        return;
    }
    if (m_Game.m_bAiming) return;
    m_Frame.OpenBox(this, CLittleGameFrame::kQuitBox, CLittleGameFrame::eTag_Quit, &KOrvanJewelSniperDlg::MessageDlgCallBack);
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnQuitGame")
}

// Receives the answer to a message box without a pointer to the window, so it has to look the
// window up again. The pending mark on the player is cleared first, whatever the answer was, so a
// refusal clears it too.
void KOrvanJewelSniperDlg::MessageDlgCallBack(void*, int32_t answer, uint16_t tag, void*, int32_t) {
    K_GUARD_BEGIN
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.SetMessageBoxPending(0);
    // A temporary frame is enough to judge the answer, and it works even when the window no longer
    // exists.
    const CLittleGameFrame frame(kKind);
    if (!frame.IsConfirmed(answer)) return;
    KOrvanJewelSniperDlg* window = Find();
    if (!window) return;
    if (tag == CLittleGameFrame::eTag_Quit) {
        window->SendEndRequest();
        return;
    }
    // Quitting goes through for a hidden window too, but items are used only from a visible one.
    if (!window->IsVisible()) return;
    if (tag == CLittleGameFrame::eTag_Chance) window->UseChance();
    else if (tag == CLittleGameFrame::eTag_Destiny) window->UseDestiny();
    K_GUARD_END(u"KOrvanJewelSniperDlg::MessageDlgCallBack")
}

// Closes the run. The CanQuit test stands before the send, so a quit that is refused reports no
// score.
void KOrvanJewelSniperDlg::QuitGame() {
    K_GUARD_BEGIN
    if (!m_Frame.CanQuit()) return;
    // The score goes out before the frame ends the game, with 0 as the reason.
    SendPlayerData(m_Game.m_nScore, 0);
    m_ChanceEmitter.DestroyEmitter(true);
    m_DestinyEmitter.DestroyEmitter(true);
    m_ChanceEmitter = SEmitterInfo{};
    m_DestinyEmitter = SEmitterInfo{};
    // The sniper's start sets the engine's and the player's flags, never
    // the level's: the quit clears those two.
    m_Frame.QuitGame(this, false);
    CActivityLittleGameManager::SetMainPlayerMiniGame(false);
    K_GUARD_END(u"KOrvanJewelSniperDlg::QuitGame")
}

void KOrvanJewelSniperDlg::UpdateRank(const SLittleGameRankList& list) {
    K_GUARD_BEGIN
    // The frame recomputes the target from the list's selected row.
    m_Frame.UpdateRank(list);
    // When players change places, the selected row may stand for another target; taking the
    // frame's new value keeps UseDestiny from sending an outdated one.
    m_nSelectedRow = m_Frame.m_nDestinyTarget;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanJewelSniperDlg::UpdateRank")
}

// Finds the tip by comparing the hovered window with the two item buttons. Item kinds index the
// tables from their first value: chance 101 takes entry 1 and destiny 104 takes entry 2. With no
// item held or another window hovered the result is 0, meaning no tip.
int32_t KOrvanJewelSniperDlg::TipTextOf(const KWindowBase* hovered) const {
    K_GUARD_BEGIN
    if (!hovered) return 0;
    const int32_t chance = m_Game.m_nChanceItem, destiny = m_Game.m_nDestinyItem;
    if (hovered == m_Frame.m_pChanceBtn && chance >= 100 && chance <= 101) return kChanceTips[chance - 100];
    if (hovered == m_Frame.m_pDestinyBtn && destiny >= 102 && destiny <= 104) return kDestinyTips[destiny - 102];
    return 0;
    K_GUARD_END(u"KOrvanJewelSniperDlg::TipTextOf")
}

// Returns 0 when a tip has been supplied and 1 when there is none; start mode and direction are
// filled in either way.
int KOrvanJewelSniperDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                       int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    const int32_t id = TipTextOf(hovered);
    if (id == 0 || !CStringInfoManager::Exists()) return 1;
    KBasicString text;
    if (CStringInfoManager::Instance()->GetStringInfoData(id, text) != 0 || text.IsEmpty()) return 1;
    // The tip data is a member that is used again, so old lines have to go before the new one is
    // added. The caller gets a pointer to it, and its content lasts only until the next query.
    m_TipData.ClearTipData();
    m_TipData.AddTipString(text, KOrvanTipReferenceData::kTipWidth, 0, KColor{255, 255, 255, 255}, 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanJewelSniperDlg::QueryTipData")
}

// ---- what the game asks ----

void KOrvanJewelSniperDlg::PlaySound(const char16_t* package, const char16_t* object) {
    K_GUARD_BEGIN
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(package), KBasicString(object), 0, nullptr, nullptr, 0.0,
                                               0);
    K_GUARD_END(u"KOrvanJewelSniperDlg::PlaySound")
}

// Starts an effect and keeps no record of it, unlike ShowEffectEmitter, so it can't be moved or
// stopped from here. The position is passed on as it is and has to include the window's place.
void KOrvanJewelSniperDlg::ShowEmitter(const char16_t* name, int32_t x, int32_t y, float scale, int32_t number) {
    K_GUARD_BEGIN
    if (!CEmitterManager::Exists()) return;
    KEmitterActor* emitter = CEmitterManager::Instance()->SpawnPostUIEmitterAt(KBasicString(name), float(x), float(y));
    if (!emitter) return;
    emitter->SetScale(KVector3{scale, scale, scale});
    emitter->SetAlwaysShow();
    // A points effect shows its number in its first element.
    if (number >= 0) {
        KBasicString text;
        text.sprintf(u"%d", number);
        SetEmitterElementText(emitter, 0, text);
    }
    K_GUARD_END(u"KOrvanJewelSniperDlg::ShowEmitter")
}

void KOrvanJewelSniperDlg::OnItemChanged(int32_t kind) {
    K_GUARD_BEGIN
    KButtonBase* button = kind <= 101 ? m_Frame.m_pChanceBtn : m_Frame.m_pDestinyBtn;
    if (!button) return;
    SetItemPictures(button, kind);
    button->m_bHidden = 0;
    button->ObtainFocus();
    // Makes RenderWindow build the cached background anew at the next draw.
    m_bCacheValid = 0;
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnItemChanged")
}

void KOrvanJewelSniperDlg::ShowFailureEffect() {
    K_GUARD_BEGIN
    const int32_t region = WorldTables::Region();
    // Regions 4 and 6 have failure pictures of their own; the rest share the plain one.
    KBasicString name(region == 4 ? u"SYSTEM.FAILURECN" : region == 6 ? u"SYSTEM.FAILURETR" : u"SYSTEM.FAILURE");
    m_Frame.ShowResultEffect(this, name);
    K_GUARD_END(u"KOrvanJewelSniperDlg::ShowFailureEffect")
}

// Frees the previous copy before making the next, as InitWindow may run again. The copy belongs to
// this window and is released in Destroy.
void KOrvanJewelSniperDlg::BuildStartAnimation() {
    K_GUARD_BEGIN
    LittleGameAnimation::FreeAnimation(m_pStartAnim);
    m_pStartAnim = KTextureAnim::CopyAnimation(
        KBasicString(WorldTables::Region() == 4 ? u"STONEKING.STARTCN" : u"STONEKING.START"), 0);
    K_GUARD_END(u"KOrvanJewelSniperDlg::BuildStartAnimation")
}

void KOrvanJewelSniperDlg::OnStartEffect(double) {
    // Only sets the animation going; RenderOther draws it for as long as the game's m_dStartTime
    // is above zero.
    K_GUARD_BEGIN
    if (m_pStartAnim) m_pStartAnim->PlayAnimation(1);
    K_GUARD_END(u"KOrvanJewelSniperDlg::OnStartEffect")
}

void KOrvanJewelSniperDlg::SendPlayerData(int32_t score, uint8_t reason) {
    K_GUARD_BEGIN
    SJewelSniperPlayerData data;
    data.nScore = score;
    data.byUpdateReason = reason;
    CActivityLittleGameManager::Instance()->C2CSJewelSniperUpdatePlayerData(&data);
    K_GUARD_END(u"KOrvanJewelSniperDlg::SendPlayerData")
}

void KOrvanJewelSniperDlg::SendEndRequest() { K_GUARD_BEGIN m_Frame.SendEndRequest();  K_GUARD_END(u"KOrvanJewelSniperDlg::SendEndRequest") }

// ---- drawing ----

int32_t KOrvanJewelSniperDlg::GetBallPicName(int32_t kind, int32_t frame, KBasicString& name) {
    K_GUARD_BEGIN
    if (frame < 1 || frame > 30 || kind < 0 || kind >= CJewelSniperGame::kNoBall) return 0;
    // Pictures are numbered against the direction of the frames: frame 1 of kind 0 is SNIPE3.RED30
    // and frame 30 is SNIPE3.RED01.
    name.sprintf(u"%s%s%02d", kBallPictures[kind].package, kBallPictures[kind].name, 31 - frame);
    return 1;
    K_GUARD_END(u"KOrvanJewelSniperDlg::GetBallPicName")
}

// Hides the score and item buttons while the background is cached, so that they are not painted
// into it. Showing them again brings an item button back only if the game holds an item for it.
void KOrvanJewelSniperDlg::SetInfoWidgetsHidden(int32_t hidden) {
    if (m_pScoreLabel) m_pScoreLabel->m_bHidden = hidden;
    if (m_Frame.m_pChanceBtn)
        m_Frame.m_pChanceBtn->m_bHidden = hidden || m_Game.m_nChanceItem == CJewelSniperGame::kNoItem;
    if (m_Frame.m_pDestinyBtn)
        m_Frame.m_pDestinyBtn->m_bHidden = hidden || m_Game.m_nDestinyItem == CJewelSniperGame::kNoItem;
}

// Draws a picture window directly from its tile data, so the hidden flag set in InitWindow doesn't
// matter. Windows without a named picture are skipped.
void KOrvanJewelSniperDlg::DrawPicture(const KWindowBase* picture, float x, float y, uint8_t alpha) const {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || !picture || !picture->m_pSpellTile) return;
    // The picture's current cut, by name, at the picture window's size.
    const SCutPicData* cut = picture->m_pSpellTile->AccessCutPic();
    if (!cut || cut->m_strPicName.IsEmpty()) return;
    const KColor color{alpha, 255, 255, 255};
    renderer->DrawTile(cut->m_strPicName, cut->m_fSrcX, cut->m_fSrcY, x, y, float(picture->m_nWidth), float(picture->m_nHeight),
                       1.0f, 1.0f, 0, &color, 0, 0, 0);
    K_GUARD_END(u"KOrvanJewelSniperDlg::DrawPicture")
}

void KOrvanJewelSniperDlg::RenderBallList(const KPoint& origin) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor color{GetAlphaLevel(0), 255, 255, 255};
    for (const KSniperBallData* ball : m_Game.m_vecChain) {
        KBasicString name;
        if (!GetBallPicName(ball->Color, ball->GetFrameIndex(), name)) continue;
        const SSniperMapPoint& p = m_Game.TrackAt(ball->Point());
        // The track gives the middle of a ball, so half of its 32 pixels is taken off: with the
        // origin at 100 and the point at 50, the picture spans 134 to 166.
        renderer->DrawTile(name, 0.0f, 0.0f, float(origin.x) + p.x - 16.0f, float(origin.y) + p.y - 16.0f, 32.0f, 32.0f,
                           1.0f, 1.0f, int32_t(p.angle), &color, 0, 0, 0);
    }
    K_GUARD_END(u"KOrvanJewelSniperDlg::RenderBallList")
}

// Draws in layers from back to front: balls in flight, the cannon, the loaded balls on it, then
// countdown, start animation and combo on top.
void KOrvanJewelSniperDlg::RenderOther(const KPoint& origin) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    UpdateScoreText();
    if (!renderer) return;
    const KColor color{GetAlphaLevel(0), 255, 255, 255};
    // A ball above row 106 slides under the window's top.
    auto drawShot = [&](const KSniperBallData* ball, int32_t angle) {
        KBasicString name;
        if (!GetBallPicName(ball->Color, 1, name)) return;
        // Counts the rows hidden above the clip row and leaves them out of both source and target.
        // With the clip row at 106, a ball at y 90 has clip 16 and shows its lower 16 rows from y
        // 106 down; at y 74 the clip is 32 and nothing is drawn.
        const int32_t clip = std::clamp(CJewelSniperGame::kClipRow - ball->m_nY, 0, 32);
        if (clip >= 32) return;
        renderer->DrawTile(name, 0.0f, float(clip), float(origin.x + ball->m_nX), float(origin.y + ball->m_nY + clip), 32.0f,
                           float(32 - clip), 1.0f, 1.0f, angle, &color, 0, 0, 0);
    };
    for (const KSniperBallData* ball : m_Game.m_vecFlying) drawShot(ball, 0);
    for (const SSniperTracingBall& record : m_Game.m_vecTracing)
        if (record.pBall) drawShot(record.pBall, int32_t(record.fAngle));
    if (m_pCannon)
        DrawPicture(m_pCannon, float(origin.x + m_Game.m_nCannonX), float(origin.y + m_Game.m_nCannonY), color.a);
    for (size_t s = 0; s < m_apSlot.size(); ++s) {
        const KSniperBallData* slot = m_apSlot[s];
        KBasicString name;
        if (!slot || !GetBallPicName(m_Game.m_anSlot[s], slot->GetFrameIndex(), name)) continue;
        // The first slot is drawn where the game has it on the cannon, the others where their
        // widgets stand.
        const int32_t x = s == 0 ? m_Game.m_nSlot1X : slot->m_nX, y = s == 0 ? m_Game.m_nSlot1Y : slot->m_nY;
        renderer->DrawTile(name, 0.0f, 0.0f, float(origin.x + x), float(origin.y + y), 32.0f, 32.0f, 1.0f, 1.0f, 0, &color,
                           0, 0, 0);
    }
    if (m_bBallInfo) {
        const int32_t at = m_Game.ChainBallAt(m_ptMouse.x, m_ptMouse.y);
        if (at >= 0) {
            const KSniperBallData* b = m_Game.m_vecChain[size_t(at)];
            KBasicString text;
            text.sprintf(u"Index[%d] Color[%d] MapPoint[%d] ConnectBack[%d] ConnectFront[%d] IsInPool[%d] MoveType[%d]", at,
                         b->Color, b->Point(), b->ConnectBack, b->ConnectFront, b->IsInPool, b->MoveType);
            const KColor white{255, 255, 255, 255};
            renderer->DrawText(origin.x + 300, origin.y, text.c_str(), &white, int32_t(0), 0, 12);
        }
    }
    // The alpha values are doubles and may run past either end; converting one outside 0 to 255 to
    // a byte would be undefined, hence the clamp here and below.
    if (m_Game.m_dReadyCountdown > 0.0)
        DrawPicture(m_pCountdownPic, float(origin.x + kStartX), float(origin.y + kStartY),
                    uint8_t(std::clamp(m_Game.m_dCountdownAlpha, 0.0, 255.0)));
    // The start animation's current texture at the texture's size.
    if (m_Game.m_dStartTime > 0.0)
        LittleGameAnimation::DrawAnimation(m_pStartAnim, float(origin.x + kStartX), float(origin.y + kStartY), 1.0f,
                                           KColor{uint8_t(std::clamp(m_Game.m_dStartAlpha, 0.0, 255.0)), 255, 255, 255});
    if (m_Game.m_dComboTime > 0.0) {
        const uint8_t alpha = uint8_t(std::clamp(m_Game.m_dComboAlpha, 0.0, 255.0));
        DrawPicture(m_pComboPic, float(origin.x + kComboX), float(origin.y) + float(m_Game.m_dComboY), alpha);
        // The number shown is one less than the counter: a counter of 13 shows 12, drawn as digits
        // 1 and 2. A counter of 11 gives 10 and still draws its 0, while a counter of 1 gives 0
        // and draws the combo picture without any digit.
        const int32_t n = CJewelSniperGame::s_nComboShown - 1;
        const int32_t tens = (n % 100) / 10, ones = n % 10;
        const float row = float(origin.y) + float(m_Game.m_dDigitY);
        if (tens != 0) {
            DrawPicture(m_apDigit[size_t(tens)], float(origin.x + kTensX), row, alpha);
            DrawPicture(m_apDigit[size_t(ones)], float(origin.x + kOnesX), row, alpha);
        } else if (ones > 0) {
            DrawPicture(m_apDigit[size_t(ones)], float(origin.x + kOnesX), row, alpha);
        }
    }
    K_GUARD_END(u"KOrvanJewelSniperDlg::RenderOther")
}

// Draws the cached background, then the balls and cannon, then the child widgets, so buttons and
// score lie above moving balls. A window with a parent is left wholly to the base class.
void KOrvanJewelSniperDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        // The cache is rebuilt only when marked invalid. The widgets have to be hidden before
        // StartCache and shown again after EndCache, or their old state would stay visible in the
        // background.
        SetInfoWidgetsHidden(1);
        StartCache();
        DrawBackPicInCache(KColor{GetAlphaLevel(0), 255, 255, 255});
        // The window's own place is taken off the origin because the cache is filled from its own
        // corner and not from the window's position on the screen.
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
        SetInfoWidgetsHidden(0);
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        // The window's alpha already went in with the back picture, so the finished cache is drawn
        // in plain white and does not fade twice.
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y), float(m_nWidth),
                           float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    }
    RenderBallList(at);
    RenderOther(at);
    RenderChilds(at, mode);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KOrvanJewelSniperDlg::RenderWindow")
}
