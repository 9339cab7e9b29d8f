/*
 * Shows one small movable panel per chosen team, with a line of name, HP bar and MP bar for each
 * member. The window owns the list of panels; AddTeam and RemoveTeam, called from the raid window,
 * create and delete them. Each panel pulls its team's records from CRAIDManager in GetInfo, sizes
 * itself to their number and marks its cache invalid, and the next RenderWindow rebuilds that
 * picture. The bar picture comes from the window's first child, so the window must be initialised
 * before panels create their lines.
 */
#include "team/KOrvanRaidTeamInfoDlg.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "team/RAIDManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KTeamMember, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KTeamInfo, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanRaidTeamInfoDlg, KDialogBase, 0)

namespace {

constexpr int32_t kRtiShowWithFocus = 18;
constexpr int32_t kRtiHide = 1;

// Copies the first cut picture's settings of one window to another.
void RtiCopyCutPicture(const KWindowBase* from, KWindowBase* to) {
    K_GUARD_BEGIN
    if (!from || !to || !from->m_pSpellTile || from->m_pSpellTile->Count() == 0) return;
    const SCutPicData* record = from->m_pSpellTile->AccessCutPic(0);
    if (!record) return;
    // The target may have no picture holder yet, as with lines and panels created in code.
    if (!to->m_pSpellTile) to->m_pSpellTile = new KSpellTileFun(to);
    // A fresh copy, so that the two windows do not share one record.
    to->m_pSpellTile->AccessCutPic(0, new SCutPicData(*record));
    K_GUARD_END(u"RtiCopyCutPicture")
}

}  // namespace

// ---- the member line ----------------------------------------------------------------------

void KTeamMember::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase* panel = m_pParent;
    // The template lies two levels up, line to panel to window. If either step fails it stays null
    // and the line is drawn without bars.
    auto* window = panel ? dynamic_cast<KOrvanRaidTeamInfoDlg*>(panel->m_pParent) : nullptr;
    m_pBarTemplate = window ? window->m_pBarTemplate : nullptr;
    K_GUARD_END(u"KTeamMember::InitWindow")
}

// Resets the id along with the texts, so a hidden line keeps no member, and hides only if still
// visible.
void KTeamMember::Clear() {
    K_GUARD_BEGIN
    m_qwId = 0;
    m_strName.Empty();
    m_strShownName.Empty();
    m_byHP = m_byMP = 0;
    if (!IsHidden()) ShowWindow(kRtiHide, 0);
    K_GUARD_END(u"KTeamMember::Clear")
}

void KTeamMember::SetData(uint64_t id, const KBasicString& name, uint8_t hp, uint8_t mp) {
    K_GUARD_BEGIN
    m_qwId = id;
    m_strName = name;
    m_byHP = hp;
    m_byMP = mp;
    // The whole name stays as the fallback when there is no renderer to measure with or the line
    // has no width.
    m_strShownName = name;
    if (g_KRenderInterface && m_nWidth > 0) g_KRenderInterface->GetFirstTextInWidth(m_nWidth, name.c_str(), m_strShownName, 14);
    if (IsHidden()) ShowWindow(kRtiShowWithFocus, 0);
    K_GUARD_END(u"KTeamMember::SetData")
}

void KTeamMember::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const uint8_t alpha = m_byAlphaLevel;
    // Mode 1 is the pass into the panel's cache. In other passes a cached line skips its back and
    // bars and draws only the name.
    if (mode == 1 || !m_bCached) {
        // The back picture at two thirds of the line's alpha: drawn by the
        // line's own picture, since the cache drawing would put the full
        // alpha back.
        const KColor back{uint8_t(alpha * 0.66), 255, 255, 255};
        if (m_pSpellTile)
            m_pSpellTile->DrawSpellTile(0, float(x), float(y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, back, 0,
                                        0, 1);
        // The widths are kept in m_nDrawnBar, index 0 for HP and 1 for MP, and set even when no
        // template is there to draw them.
        m_nDrawnBar[0] = BarWidth(m_byHP);
        m_nDrawnBar[1] = BarWidth(m_byMP);
        if (m_pBarTemplate && m_pBarTemplate->m_pSpellTile) {
            // 255 becomes 168, the same two thirds as the back. The template is shared, so each
            // line sets this anew.
            m_pBarTemplate->m_byAlphaLevel = uint8_t(alpha * 0.66);
            if (const SCutPicData* record = m_pBarTemplate->m_pSpellTile->AccessCutPic(0);
                record && !record->m_strPicName.IsEmpty()) {
                // A copy is passed to the drawing, leaving the shared template's record as it was.
                SCutPicData bar = *record;
                KSpellTileFun::DrawCutPic(bar, float(x + 4), float(y + 18), float(m_nDrawnBar[0]),
                                          float(m_pBarTemplate->m_nHeight), 1.0f, 1.0f, 0, KColor{255, 255, 55, 55}, 0, 0, 1);
                KSpellTileFun::DrawCutPic(bar, float(x + 4), float(y + 24), float(m_nDrawnBar[1]),
                                          float(m_pBarTemplate->m_nHeight), 1.0f, 1.0f, 0, KColor{255, 26, 68, 255}, 0, 0, 1);
            }
            // The template ends with the MP bar's width. The bars above take their widths from
            // m_nDrawnBar, so this does not carry over into the next line's bars.
            m_pBarTemplate->m_nWidth = m_nDrawnBar[1];
        }
    }
    if (g_KRenderInterface) {
        const KColor white{alpha, 255, 255, 255};
        g_KRenderInterface->DrawText(x + 4, y + 4, m_strShownName.c_str(), &white, int32_t(0), 1, 14);
    }
    K_GUARD_END(u"KTeamMember::RenderWindow")
}

void KTeamMember::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!IsHidden() && !m_strShownName.IsEmpty()) out.PushBack(m_strShownName);
    K_GUARD_END(u"KTeamMember::GetDrawnTexts")
}

int KTeamMember::OnLButtonClick(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // If setting the target by id returns 0, the request goes through C2SLockAndHunt instead, with
    // the id split into low and high halves.
    if (main && main.SetTargetPawnByRid(m_qwId) == 0) main.C2SLockAndHunt(2, uint32_t(m_qwId), uint32_t(m_qwId >> 32));
    return 1;
    K_GUARD_END(u"KTeamMember::OnLButtonClick")
}

// ---- the panel ----------------------------------------------------------------------------

void KTeamInfo::InitWindow() {
    K_GUARD_BEGIN
    m_bCanMove = 1;
    // Stops at the first line that already exists, so a second InitWindow adds no duplicates. Line
    // n starts at kTitleHeight + kLineHeight * n, directly under the one before.
    for (int32_t n = 0; n < kLines && !m_apLine[size_t(n)]; ++n) {
        auto* line = dynamic_cast<KTeamMember*>(
            AddClientWindow(u"KTeamMember", 0, kTitleHeight + kLineHeight * n, m_nWidth, kLineHeight, 0, 1));
        m_apLine[size_t(n)] = line;
        // A failed creation leaves an empty slot, which GetInfo and GetDrawnTexts skip.
        if (!line) continue;
        line->ShowWindow(kRtiHide, 0);
        RtiCopyCutPicture(this, line);
    }
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(10015, m_strTitle);
    K_GUARD_END(u"KTeamInfo::InitWindow")
}

int KTeamInfo::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int result = KDialogBase::XMLSetProperties(element);
    int32_t team = 0;
    if (element && LayoutReadInt(element, "TeamIndex", team)) m_byTeamIndex = uint8_t(team);
    // A panel described in a layout gets its lines before it is filled.
    if (!m_apLine[0]) InitWindow();
    GetInfo();
    return result;
    K_GUARD_END(u"KTeamInfo::XMLSetProperties")
}

// Clears the lines first, so members who have left vanish, then fills from the top in the order of
// vecInfo. A team index of kTeams or more leaves the panel empty.
void KTeamInfo::GetInfo() {
    K_GUARD_BEGIN
    for (KTeamMember* line : m_apLine)
        if (line) line->Clear();
    int32_t records = 0;
    if (CRAIDManager::Exists() && m_byTeamIndex < CRAIDManager::kTeams) {
        const SRaidTeam& team = CRAIDManager::Instance()->Team(m_byTeamIndex);
        for (const auto& info : team.vecInfo) {
            // Records beyond kLines are dropped, which also limits the panel's height.
            if (records >= kLines) break;
            if (KTeamMember* line = m_apLine[size_t(records)]) line->SetData(info->qwId, info->strName, info->byHP, info->byMP);
            ++records;
        }
    }
    // Without records only the title's height remains; with three it is the title plus three
    // lines.
    const int32_t height = kTitleHeight + kLineHeight * records;
    m_nHeight = height;
    // A cached picture of another height is dropped, valid or not: the next
    // drawing makes one of the new size.
    if (m_pCacheTexture && m_pCacheTexture->m_nHeight != height) ReleaseCache();
    OnDirtyNotify();
    K_GUARD_END(u"KTeamInfo::GetInfo")
}

// Only marks the picture as stale. RenderWindow rebuilds it, so several changes between two
// drawings cost one rebuild.
int KTeamInfo::OnDirtyNotify() {
    m_bCacheValid = 0;
    return 0;
}

// The stored index starts at 0 and the shown number at 1: index 4 ends in 5.
KBasicString KTeamInfo::Title() const {
    K_GUARD_BEGIN
    KBasicString title;
    title.sprintf(u"%s%d", m_strTitle, int32_t(m_byTeamIndex) + 1);
    return title;
    K_GUARD_END(u"KTeamInfo::Title")
}

void KTeamInfo::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    // Refills the cache between StartCache and EndCache: the back first, then the children over
    // it.
    if (!m_bCacheValid) {
        StartCache();
        const KColor back{uint8_t(GetAlphaLevel(0) * 0.66), 255, 255, 255};
        if (m_pSpellTile)
            m_pSpellTile->DrawSpellTile(0.0f, 0.0f, float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, back, 1, -1, 1);
        // Inside the panel's own cache the children stand at their places
        // in the panel, whichever pass (the window's cache or the screen)
        // refills it.
        KWindowBase::RenderWindow(KPoint{-m_nX, -m_nY}, 1);
        EndCache();
    }
    // Tested again because the rebuild above may not have produced a usable picture.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y), float(m_nWidth),
                           float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
        // A second pass of the children, at their real places, adds what they leave out of the
        // cache or draw live.
        KWindowBase::RenderWindow(origin, mode);
    }
    if (renderer) {
        // The title fades with the panel: the window's alpha, as its back.
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        renderer->DrawText(at.x + 4, at.y + 4, Title().c_str(), &white, int32_t(0), 1, 14);
    }
    K_GUARD_END(u"KTeamInfo::RenderWindow")
}

void KTeamInfo::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    out.PushBack(Title());
    for (KTeamMember* line : m_apLine)
        if (line) line->GetDrawnTexts(out);
    K_GUARD_END(u"KTeamInfo::GetDrawnTexts")
}

// ---- the window ---------------------------------------------------------------------------

void KOrvanRaidTeamInfoDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The first child is only a pattern for the bars, so it is hidden; the member lines draw with
    // its picture.
    m_pBarTemplate = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    if (m_pBarTemplate) m_pBarTemplate->ShowWindow(kRtiHide, 0);
    K_GUARD_END(u"KOrvanRaidTeamInfoDlg::InitWindow")
}

int KOrvanRaidTeamInfoDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanRaidTeamInfoDlg::OnShowWindow")
}

// The window counts as hit only over a visible panel, so the gaps between panels are not claimed.
// The panels' positions are relative to the window, hence the added m_nX and m_nY.
int KOrvanRaidTeamInfoDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    for (KTeamInfo* panel : m_vecPanels)
        if (panel && !panel->IsHidden() && panel->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanRaidTeamInfoDlg::MouseCursorInWindow")
}

KTeamInfo* KOrvanRaidTeamInfoDlg::FindTeam(int32_t team) const {
    K_GUARD_BEGIN
    for (KTeamInfo* panel : m_vecPanels)
        if (panel && panel->m_byTeamIndex == team) return panel;
    return nullptr;
    K_GUARD_END(u"KOrvanRaidTeamInfoDlg::FindTeam")
}

void KOrvanRaidTeamInfoDlg::AddTeam(int32_t team) {
    K_GUARD_BEGIN
    if (team < 0 || team > 9 || FindTeam(team)) return;
    const KPoint at = PanelPos(team);
    // Created with height 0, since GetInfo sets the real height from the number of records. A team
    // out of range or already shown has returned above.
    auto* panel = dynamic_cast<KTeamInfo*>(AddClientWindow(u"KTeamInfo", at.x, at.y, 131, 0, 0, 1));
    if (!panel) return;
    m_vecPanels.push_back(panel);
    // Must be set before GetInfo, which picks the team by this index.
    panel->m_byTeamIndex = uint8_t(team);
    panel->GetInfo();
    RtiCopyCutPicture(this, panel);
    ShowWindow(kRtiShowWithFocus, 0);
    K_GUARD_END(u"KOrvanRaidTeamInfoDlg::AddTeam")
}

void KOrvanRaidTeamInfoDlg::RemoveTeam(int32_t team) {
    K_GUARD_BEGIN
    if (team < 0 || team > 9) return;
    if (KTeamInfo* panel = FindTeam(team)) {
        // Taken out of the vector before deletion, so no dangling pointer remains in it. The find
        // cannot fail, as FindTeam searched the same vector.
        m_vecPanels.erase(std::find(m_vecPanels.begin(), m_vecPanels.end(), panel));
        DelClientWindow(panel);
    }
    // The window hides with its last panel; AddTeam shows it again.
    if (m_vecPanels.empty()) ShowWindow(kRtiHide, 0);
    K_GUARD_END(u"KOrvanRaidTeamInfoDlg::RemoveTeam")
}

void KOrvanRaidTeamInfoDlg::RemoveAllTeam() {
    K_GUARD_BEGIN
    for (KTeamInfo* panel : m_vecPanels) DelClientWindow(panel);
    // Emptied right after the deletions, since the pointers in it are no longer valid.
    m_vecPanels.clear();
    ShowWindow(kRtiHide, 0);
    K_GUARD_END(u"KOrvanRaidTeamInfoDlg::RemoveAllTeam")
}

// Rereads the data for the panels on show; it neither adds nor removes any.
void KOrvanRaidTeamInfoDlg::NotifyNeedGetTeamInfo() {
    K_GUARD_BEGIN
    for (KTeamInfo* panel : m_vecPanels)
        if (panel) panel->GetInfo();
    K_GUARD_END(u"KOrvanRaidTeamInfoDlg::NotifyNeedGetTeamInfo")
}
