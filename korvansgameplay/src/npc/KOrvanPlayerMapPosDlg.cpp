/*
 * Shows the main player's map coordinates and map name in a small panel that folds down to its
 * toggle button. InitWindow binds the children by position and starts folded; a click flips
 * m_bUnfolded, and drawing, hit testing and the tip text all follow that flag. The label texts are
 * read from the player again at each drawn frame, so no position is stored here. A function switch
 * hides the window in InitWindow and stops the label updates in RenderWindow.
 */
#include "npc/KOrvanPlayerMapPosDlg.h"

#include "base/KPlayerFace.h"
#include "base/MapRecords.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KLabel.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPlayerMapPosDlg, KDialogBase, 0)

namespace {

constexpr int kMapPosLogCategory = 13;
constexpr KColor kMapPosTipColour{255, 255, 255, 255};

bool MapPosSwitchOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWPLAYERCOORDINATE); }

// The main player with its current map record, or an empty face.
KPlayerFace MapPosPlayer() {
    // A caller that gets a true face may use GetNowMapData() without a null test of its own;
    // RenderWindow relies on this.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player.GetNowMapData() ? player : KPlayerFace();
}

}  // namespace

KOrvanPlayerMapPosDlg::~KOrvanPlayerMapPosDlg() noexcept(false) = default;

void KOrvanPlayerMapPosDlg::class_PropertiesSetup() {}

KOrvanPlayerMapPosDlg* KOrvanPlayerMapPosDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanPlayerMapPosDlg>(kKind);
    K_GUARD_END(u"KOrvanPlayerMapPosDlg::Find")
}

// The pair is y first, then x, each cut toward zero and shifted by half the map: with size 512, x
// 10.7 and y -20.3 give "236,266".
KBasicString KOrvanPlayerMapPosDlg::PositionText(float x, float y, int32_t mapSize) {
    K_GUARD_BEGIN
    const int32_t half = mapSize / 2;
    KBasicString text;
    text.sprintf(u"%d,%d", int32_t(y) + half, int32_t(x) + half);
    return text;
    K_GUARD_END(u"KOrvanPlayerMapPosDlg::PositionText")
}

void KOrvanPlayerMapPosDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kMapPosLogCategory,
                                            u"KOrvanPlayerMapPosDlg::InitWindow() %d children of %d: the later ones are missing\n",
                                            n, kChildren);
    // A short layout yields null for the missing places, so each child pointer is tested before it
    // is used.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pToggleButton = child(0);
    m_pContents1 = child(1);
    m_pPositionLabel = dynamic_cast<KLabel*>(child(2));
    m_pContents3 = child(3);
    m_pMapNameLabel = dynamic_cast<KLabel*>(child(4));
    if (m_pToggleButton)
        m_pToggleButton->m_pfnClickHandler = [this](const KPoint&, const KPoint& cursor, int32_t) { OnSizeChange(cursor); };
    // With the switch off the method ends here, before the fold state is set; the click handler is
    // already in place.
    if (!MapPosSwitchOn()) {
        ShowWindow(eShow_Hide, 0);
        return;
    }
    m_bUnfolded = 0;
    m_bCanMove = 0;
    ShowContents(eShow_Hide);
    K_GUARD_END(u"KOrvanPlayerMapPosDlg::InitWindow")
}

void KOrvanPlayerMapPosDlg::ShowContents(int32_t flags) {
    K_GUARD_BEGIN
    for (KWindowBase* child : {m_pContents1, static_cast<KWindowBase*>(m_pPositionLabel), m_pContents3,
                               static_cast<KWindowBase*>(m_pMapNameLabel)})
        if (child) child->ShowWindow(flags, 0);
    K_GUARD_END(u"KOrvanPlayerMapPosDlg::ShowContents")
}

// Names what the next click will do, so an unfolded panel gets the fold text. It appends a line,
// so callers clear m_TipData first.
void KOrvanPlayerMapPosDlg::FillTip() {
    K_GUARD_BEGIN
    m_TipData.AddNewLineTipString(m_bUnfolded ? kFoldTipText : kUnfoldTipText, kMapPosTipColour, 0, 0);
    K_GUARD_END(u"KOrvanPlayerMapPosDlg::FillTip")
}

void KOrvanPlayerMapPosDlg::OnSizeChange(const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bUnfolded = m_bUnfolded ? 0 : 1;
    m_TipData.ClearTipData();
    // The shown tip is taken down and built anew after the flip, because its text depends on the
    // new m_bUnfolded.
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    m_bCanMove = m_bUnfolded;
    ShowContents(m_bUnfolded ? eShow_Show : eShow_Hide);
    FillTip();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowTip(cursor, &m_TipData, 0, 0, 0, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPlayerMapPosDlg::OnSizeChange")
}

// Returns -1 for no tip: only the toggle button has one. Start mode and direction are written even
// then.
int KOrvanPlayerMapPosDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (!hovered || hovered != m_pToggleButton) return -1;
    FillTip();
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanPlayerMapPosDlg::QueryTipData")
}

void KOrvanPlayerMapPosDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The labels first, so that a changed text reaches this frame's picture.
    const KPlayerFace player = MapPosSwitchOn() ? MapPosPlayer() : KPlayerFace();
    // Without a player, or with the switch off, the labels keep their last text.
    if (player) {
        const SMapData* map = player.GetNowMapData();
        if (m_pPositionLabel && !m_pPositionLabel->m_bHidden) {
            m_pPositionLabel->SetText(PositionText(player.GetPos().x, player.GetPos().y, map->m_nMapSize));
            m_pPositionLabel->OnDirtyNotify();
        }
        // The name is set even while its label is hidden, unlike the position.
        if (m_pMapNameLabel) {
            m_pMapNameLabel->SetText(map->m_strMapName);
            m_pMapNameLabel->OnDirtyNotify();
        }
    }
    if (m_pToggleButton && !m_pToggleButton->m_bHidden) m_pToggleButton->OnDirtyNotify();
    if (m_bUnfolded) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    // Folded: the button alone, without the panel's picture; drawn here
    // rather than among the children, so its hidden flag is read here too.
    if (m_pToggleButton && !m_pToggleButton->m_bHidden)
        m_pToggleButton->RenderWindow(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    K_GUARD_END(u"KOrvanPlayerMapPosDlg::RenderWindow")
}

// Folded, only the button's area counts as the window. The origin is moved by the window's own
// place, as in RenderWindow: origin (100, 50) and a window at (20, 30) test the button from (120,
// 80).
int KOrvanPlayerMapPosDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (m_bUnfolded || !m_pToggleButton) return KDialogBase::MouseCursorInWindow(ox, oy, px, py);
    if (m_bHidden || m_pToggleButton->m_bHidden) return 0;
    return m_pToggleButton->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py);
    K_GUARD_END(u"KOrvanPlayerMapPosDlg::MouseCursorInWindow")
}
