/*
 * Draws the tutorial player's state panel and answers its hover tips, taking the player from the
 * tutorial manager instead of the main player. InitWindow binds the child windows by their order,
 * and the other methods rely on those bindings. RenderWindow paints the slow-changing parts into a
 * cache texture, then puts the bars, team sign, animation and debug numbers on top each time.
 * Level text and bar widths are kept in members, and GetDrawnTexts reports the text from there. A
 * missing player is a normal case: the panel is still drawn, without name, level or bars.
 */
#include "tutorial/KOrvanTutorialStateDlg.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "team/TeamManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialStateDlg, KOrvanStateDlg, 0)

namespace {

constexpr const char16_t* kTutorialStatePicture = u"NEWBORN2.USER";
constexpr int32_t kTutorialLevelPrefix = 6402;
constexpr KColor kTutorialStateWhite{255, 255, 255, 255};
constexpr KColor kTutorialStateTipTitle{255, 150, 150, 255};  // light blue

// A null window or one that is not a button is passed over silently, so callers need not check
// their child pointers.
void SetSwitchState(KWindowBase* window, int32_t state) {
    if (auto* button = dynamic_cast<KButtonBase*>(window)) button->SetButtonDefaultState(state);
}

// Gives null when there is no tutorial manager, so callers wrap the result in a KPlayerFace and
// test that before reading from it.
KPlayerBase* TutorialPlayer() {
    return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr;
}

}  // namespace

void KOrvanTutorialStateDlg::class_PropertiesSetup() {}

// Scales a value to a pixel width between 0 and kBarWidth, rounding down. With 50 of 200 the bar
// gets a quarter of kBarWidth; 250 of 200 is capped at the full width. A maximum of zero or less
// is treated as 1, which avoids dividing by zero and gives any positive value a full bar. The
// product is taken in 64 bits so large values do not overflow.
int32_t KOrvanTutorialStateDlg::BarWidth(int32_t value, int32_t maximum) {
    K_GUARD_BEGIN
    if (value <= 0) return 0;
    if (maximum <= 0) maximum = 1;
    return value >= maximum ? kBarWidth : int32_t(int64_t(kBarWidth) * value / maximum);
    K_GUARD_END(u"KOrvanTutorialStateDlg::BarWidth")
}

// Calls KDialogBase rather than KOrvanStateDlg, so the child bindings are made here. They depend
// purely on child order: menu buttons first, then the icon slots, then the named children. Adding
// or moving a child in the form shifts every binding after it.
void KOrvanTutorialStateDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    InitBeaconData();
    SWindowChildCursor children{this};
    for (KWindowBase*& button : m_arrpMenuBtn) button = children.Next();
    // The icon slots are stepped over without being stored; without this loop the named children
    // would be bound to the wrong windows.
    for (int32_t i = 0; i < kIconSlotCount; ++i) children.Next();
    for (KWindowBase*& named : m_arrpNamed) named = children.Next();
    m_pBarPic = Named(13);
    m_pTeamSignPic = Named(14);
    if (m_pSpellTile) m_pSpellTile->CutPicSetName(kTutorialStatePicture);
    // The menu buttons begin disabled. EnalbedDialogFunction later sets the state of the two
    // switches only.
    for (KWindowBase* button : m_arrpMenuBtn) SetSwitchState(button, eButtonState_Disabled);
    // Fetched once here; RenderWindow puts the level number straight behind it.
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kTutorialLevelPrefix, &m_strLevelPrefix);
    K_GUARD_END(u"KOrvanTutorialStateDlg::InitWindow")
}

// Any nonzero value puts both switches in the normal state and zero disables them.
void KOrvanTutorialStateDlg::EnalbedDialogFunction(int32_t enable) {
    K_GUARD_BEGIN
    const int32_t state = enable ? eButtonState_Normal : eButtonState_Disabled;
    SetSwitchState(FirstSwitch(), state);
    SetSwitchState(SecondSwitch(), state);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialStateDlg::EnalbedDialogFunction")
}

// The base gets the click, but its result is dropped: the answer depends only on whether the
// cursor lies within the window's rectangle.
int KOrvanTutorialStateDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return KWindowBase::MouseCursorInWindow(origin.x, origin.y, cursor.x, cursor.y) ? 1 : 0;
    K_GUARD_END(u"KOrvanTutorialStateDlg::OnLButtonDown")
}

int KOrvanTutorialStateDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonUp(origin, cursor);
    return KWindowBase::MouseCursorInWindow(origin.x, origin.y, cursor.x, cursor.y) ? 1 : 0;
    K_GUARD_END(u"KOrvanTutorialStateDlg::OnLButtonUp")
}

// Unlike the left button handlers this one does not call the base, so releasing the right button
// only yields the hit test.
int KOrvanTutorialStateDlg::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    return KWindowBase::MouseCursorInWindow(origin.x, origin.y, cursor.x, cursor.y) ? 1 : 0;
    K_GUARD_END(u"KOrvanTutorialStateDlg::OnRButtonUp")
}

// Works in layers: cached background, children, player doll, bars, team sign, animation, then
// debug text. Later layers cover earlier ones, so the order matters.
void KOrvanTutorialStateDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    m_nHPBarWidth = 0;
    m_nMPBarWidth = 0;
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPlayerFace player(TutorialPlayer());
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor text{alpha, 255, 255, 255};
    // Formatted on every visible draw, not just when the cache is rebuilt, because GetDrawnTexts
    // returns this member.
    if (player) m_strLevelText.sprintf(u"%s%d", m_strLevelPrefix.c_str(), int32_t(player.GetLev()));
    if (!m_bCacheValid) {
        // Everything up to EndCache is placed relative to the panel's own corner, hence the zero
        // origins; the screen position is added once, when the finished texture is drawn.
        StartCache();
        DrawBackPicInCache(text);
        if (renderer && player) {
            renderer->DrawText(87, 14, m_strLevelText.c_str(), &text, int32_t(0), 1, 14);
            renderer->DrawText(115, 14, player.GetName().c_str(), &text, int32_t(0), 1, 14);
        }
        // The sign and bulbs are the window's own pictures, drawn by the
        // game panel's flags whatever their windows' hidden flags say.
        if (m_bDNAKeyShown) {
            DrawOwnPicture(Named(5), KPoint{0, 0}, alpha);
            DrawOwnPicture(Named(6), KPoint{0, 0}, alpha);
        } else {
            DrawOwnPicture(Named(4), KPoint{0, 0}, alpha);
        }
        if (m_bBulbShown[0]) DrawOwnPicture(Named(7), KPoint{0, 0}, alpha);
        if (m_bBulbShown[1]) DrawOwnPicture(Named(8), KPoint{0, 0}, alpha);
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    // The texture is tinted with opaque white because the fade alpha already went into the cached
    // drawing; using it again here would fade the panel twice.
    if (m_bCacheValid && m_pCacheTexture && renderer)
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &kTutorialStateWhite, 0, 0,
                           kTileBlendPremultiplied);
    // Children are rendered a second time, now at their screen position and with the caller's
    // mode; the pass into the cache used mode 1.
    RenderChilds(abs, mode);
    RenderPlayerDoll(abs);
    // The bars and the debug numbers are the tutorial player's; the team
    // sign and the animation are the panel's own and need no player.
    const int32_t hp = player ? player.GetHP() : 0, maxHP = player ? player.AsPawn()->GetMaxHP() : 0;
    const int32_t mp = player ? player.GetMP() : 0, maxMP = player ? player.AsPawn()->GetMaxMP() : 0;
    if (player && renderer && m_pBarPic && m_pBarPic->m_pSpellTile) {
        // Both bars are the bar picture stretched over the bar's share, at
        // the picture's height; they are opaque whatever the window's fade,
        // as the game panel's.
        const KColor hpColour{255, 255, 55, 55}, mpColour{255, 26, 68, 255};
        const float barHeight = float(m_pBarPic->m_nHeight);
        m_nHPBarWidth = BarWidth(hp, maxHP);
        m_nMPBarWidth = BarWidth(mp, maxMP);
        // A zero width skips the draw. That covers an empty value and also one so small that
        // BarWidth rounds it down to nothing.
        if (m_nHPBarWidth > 0)
            m_pBarPic->m_pSpellTile->DrawSpellTile(float(abs.x + 81), float(abs.y + 37), float(m_nHPBarWidth),
                                                   barHeight, 1, 1, 0, hpColour, 0, 0, 1);
        if (m_nMPBarWidth > 0)
            m_pBarPic->m_pSpellTile->DrawSpellTile(float(abs.x + 81), float(abs.y + 46), float(m_nMPBarWidth),
                                                   barHeight, 1, 1, 0, mpColour, 0, 0, 1);
    }
    if (renderer && m_pTeamSignPic && CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam())
        DrawOwnPicture(m_pTeamSignPic, abs, alpha);
    RenderAnimation(abs);
    if (player && renderer && IsDebugOutputOn()) {
        const KColor red{alpha, 255, 0, 0}, blue{alpha, 150, 150, 255};
        KBasicString line;
        line.sprintf(u"%d / %d", hp, maxHP);
        renderer->DrawText(abs.x + 320, abs.y + 37, line.c_str(), &red, int32_t(0), 1, 14);
        line.sprintf(u"%d / %d", mp, maxMP);
        renderer->DrawText(abs.x + 320, abs.y + 46, line.c_str(), &blue, int32_t(0), 1, 14);
        line.sprintf(u"UID %llu", static_cast<unsigned long long>(player.GetObjectID()));
        renderer->DrawText(abs.x + 320, abs.y + 59, line.c_str(), &blue, int32_t(0), 1, 14);
    }
    K_GUARD_END(u"KOrvanTutorialStateDlg::RenderWindow")
}

// Lists the level text, then the name, in the order they are drawn. The level text is whatever
// RenderWindow last formatted, so it is only current after a draw.
void KOrvanTutorialStateDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    const KPlayerFace player(TutorialPlayer());
    if (m_bHidden || !player) return;
    out.PushBack(m_strLevelText);
    out.PushBack(player.GetName());
    K_GUARD_END(u"KOrvanTutorialStateDlg::GetDrawnTexts")
}

// Returns 0 with data pointing at a filled tip, or 1 when there is nothing to show. The outputs
// are reset before anything else, so an early return does not leave the caller with old values;
// each output pointer may be null.
int KOrvanTutorialStateDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (data) *data = nullptr;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The tip object is a member reused for every query; without clearing it, lines from the last
    // hovered button would stay in the new tip.
    m_TipData.ClearTipData();
    // With index -1 the tip is chosen by comparing the hovered window with the bound children.
    // Other indexes go to the game panel's version at the end.
    if (index == -1) {
        if (!hovered) return 1;
        int32_t lines = 0;
        if (hovered == SecondSwitch()) {
            lines = m_TipData.AddNewLineTipString(uint32_t(kSwitchTip2), kSwitchTipWidth, 0, kTutorialStateWhite, 0, 0);
        } else if (hovered == FirstSwitch()) {
            lines = m_TipData.AddNewLineTipString(uint32_t(kSwitchTip1), kSwitchTipWidth, 0, kTutorialStateWhite, 0, 0);
        } else if (hovered == m_arrpMenuBtn[1]) {
            lines = m_TipData.AddNewLineTipString(uint32_t(kMenuTip), KOrvanTipReferenceData::kTipWidth, 0,
                                                  kTutorialStateTipTitle, 1, 0);
            lines += m_TipData.AddNewLineTipString(uint32_t(kMenuTipLine), KOrvanTipReferenceData::kTipWidth, 0,
                                                   kTutorialStateWhite, 1, 0);
        } else if (hovered == m_arrpMenuBtn[0]) {
            // The first button's entry is the game panel's new-mail tip
            // flag: pointing at it clears it, and it gives no tip.
            m_bNewMailTip = 0;
            return 1;
        } else {
            return 1;
        }
        // If no line was added there is no tip, so an empty box is not handed out.
        if (lines == 0) return 1;
        // Points into this dialog's own member, so the contents last only until the next query
        // clears them.
        if (data) *data = &m_TipData;
        return 0;
    }
    // The game panel's tips read the main player; without one, none.
    if (!KPlayerFace::MainPlayer()) return 1;
    return KOrvanStateDlg::QueryTipData(hovered, data, startMode, direction, index);
    K_GUARD_END(u"KOrvanTutorialStateDlg::QueryTipData")
}
