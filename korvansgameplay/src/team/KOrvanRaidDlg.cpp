/*
 * Draws the raid window: ten team lists of member entries, a check box per team and two authority
 * boxes. GetAllRaidData copies the teams held by CRAIDManager into the lists when RenderWindow
 * finds m_bNeedRefresh set, while NotifyNeedGetMemberState patches one member already listed.
 * Drags, menu choices and ticks run the other way: they become CRAIDManager or popup menu calls,
 * and a drop leaves the entries here as they were until the data is read again. Team ticks also
 * add or remove panels in KOrvanRaidTeamInfoDlg. Controls are bound by child position, so the
 * layout's child order is part of the contract.
 */
#include "team/KOrvanRaidDlg.h"

#include "base/PopupMenuData.h"
#include "base/StringInfoManager.h"
#include "character/CareerManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "team/KOrvanRaidTeamInfoDlg.h"
#include "team/RAIDManager.h"
#include "ui/KCheckBox.h"
#include "ui/KDragDrop.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMemberEntry, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KMemberList, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanRaidDlg, KDialogBase, 0)

KWindowBase* KMemberEntry::s_pPicA = nullptr;
// The mark pictures are shared by the entries. Each InitWindow overwrites them with its own
// children, so the entry initialised last supplies the pictures that the others draw too.
KWindowBase* KMemberEntry::s_pPicB = nullptr;
KWindowBase* KMemberEntry::s_pRaidLeaderPic = nullptr;
KWindowBase* KMemberEntry::s_pTeamLeaderPic = nullptr;
KWindowBase* KMemberEntry::s_pHoverPic = nullptr;
// While s_bMousePointSet is true, RdlgMousePoint returns this point instead of the input manager's
// cursor.
KPoint KMemberList::s_MousePoint{0, 0};
bool KMemberList::s_bMousePointSet = false;

namespace {

constexpr int32_t kRdlgShowWithFocus = 0x12;
constexpr int32_t kRdlgHide = 1;
constexpr uint32_t kRdlgRightClick = 2;
// Stands in the high half of the command word, with kRdlgRightClick in the low half;
// OnRButtonClick packs the pair and KOrvanRaidDlg::OnCommand tests both.
constexpr uint32_t kRdlgEntrySubCommand = 26;
constexpr uint32_t kRdlgMenuChoice = 6;
constexpr uint32_t kRdlgCheckChanged = 7;
constexpr int32_t kRdlgLogCategory = 13;

// Gives an empty string when the string manager does not exist, so callers can use the result
// unchecked.
KBasicString RdlgText(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

// The panel window is looked up on each use and not kept, so no pointer here can outlive it. Null
// is a normal answer, and callers test for it.
KOrvanRaidTeamInfoDlg* RdlgTeamPanels() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanRaidTeamInfoDlg>(KOrvanRaidTeamInfoDlg::kKind);
}

// Takes only the size from the picture window and the place from the caller. That lets one shared,
// hidden child be drawn at many entries.
void RdlgDrawPic(KWindowBase* picture, int32_t x, int32_t y) {
    if (!picture || !picture->m_pSpellTile) return;
    SCutPicData* record = picture->m_pSpellTile->AccessCutPic(0);
    if (!record || record->m_strPicName.IsEmpty()) return;
    KSpellTileFun::DrawCutPic(*record, float(x), float(y), float(picture->m_nWidth), float(picture->m_nHeight), 1.0f,
                              1.0f, 0, KColor{255, 255, 255, 255}, 0, 0, 1);
}

// Used for the menu position and for the drop fallback, so a set point steers both. Without an
// input manager the answer is (0, 0).
KPoint RdlgMousePoint() {
    if (KMemberList::s_bMousePointSet) return KMemberList::s_MousePoint;
    if (CInputManager::Exists()) return KPoint{CInputManager::Instance()->m_ptCursor.x, CInputManager::Instance()->m_ptCursor.y};
    return KPoint{0, 0};
}

// Filters out drags that start from other kinds of window; AskDragDock and OnDrop both refuse a
// null result.
KMemberEntry* RdlgDraggedEntry(SDragData* data) {
    if (!data || !data->m_pSourceWindow || data->m_pSourceWindow->GetWindowKind() != KMemberEntry::kWindowKind) return nullptr;
    return dynamic_cast<KMemberEntry*>(data->m_pSourceWindow);
}

// English regions cut the raid window's longer texts to a number of cells
// with "..."; the other regions show them whole.
KBasicString RdlgRegionCut(const KBasicString& text, int32_t cells) {
    if (!KSystemConfig::IsEnglishRegionLoaded()) return text;
    int32_t shortened = 0;
    return StringTooLongProcess(text, cells, KBasicString(u"..."), shortened);
}

}  // namespace

// ---- the entry ----------------------------------------------------------------------------

void KMemberEntry::InitWindow() {
    K_GUARD_BEGIN
    const int32_t n = m_vecChild.Count();
    // Reads a child by layout position, giving null past the end. A layout with three children
    // leaves the last two pictures null, and RdlgDrawPic skips those.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    s_pPicA = child(0);
    s_pPicB = child(1);
    s_pRaidLeaderPic = child(2);
    s_pTeamLeaderPic = child(3);
    s_pHoverPic = child(4);
    // The five children serve only as picture sources, so they stay hidden; RenderWindow draws
    // their pictures itself where the member's state calls for them.
    for (int32_t i = 0; i < n && i < 5; ++i)
        if (m_vecChild[i]) m_vecChild[i]->ShowWindow(kRdlgHide, 0);
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(6402, &m_strLevelPrefix);
    K_GUARD_END(u"KMemberEntry::InitWindow")
}

// Prepares the texts and the colour once, so that RenderWindow need not look them up on each pass.
// The leader mark and the entry id are not part of the record: KMemberList sets them through
// SetLeader and SetMemberData.
void KMemberEntry::SetData(const SRaidEntryData& data) {
    K_GUARD_BEGIN
    m_Data = data;
    // The full name is the fallback when there is no renderer or the entry has no width. The 14
    // matches the value given to DrawText for the name; change both together or the fit is
    // measured differently from the drawing.
    m_strShownName = data.strName;
    if (g_KRenderInterface && m_nWidth > 0)
        g_KRenderInterface->GetFirstTextInWidth(m_nWidth, data.strName.c_str(), m_strShownName, 14);
    // Career 0, or a missing career manager, shows text 10014 in place of a career name.
    if (data.byCareer != 0 && CCareerManager::Exists())
        m_strCareer = CCareerManager::Instance()->GetCareerName(data.byCareer);
    else
        m_strCareer = RdlgText(10014);
    // The packed colour is split from the high byte down, alpha first: 0xFF8040C0 becomes 255,
    // 128, 64, 192.
    uint32_t colour = 0xFFFFFFFF;
    const bool found = CPlayerAttrManager::Exists() && CPlayerAttrManager::Instance()->GetRaceColor(data.byRace, colour) == 1;
    m_NameColour = KColor{uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    // A failed lookup gives white, whatever it may have left in colour.
    if (!found) m_NameColour = KColor{255, 255, 255, 255};
    if (IsHidden()) ShowWindow(kRdlgShowWithFocus, 0);
    K_GUARD_END(u"KMemberEntry::SetData")
}

// Hiding is what marks the place as empty: OnDrop takes a hidden entry for a free place. m_nLeader
// keeps its old value, so a refill has to call SetLeader as well as SetMemberData.
void KMemberEntry::Clear() {
    K_GUARD_BEGIN
    m_Data = SRaidEntryData{};
    m_strShownName.Empty();
    m_strCareer.Empty();
    if (!IsHidden()) ShowWindow(kRdlgHide, 0);
    K_GUARD_END(u"KMemberEntry::Clear")
}

void KMemberEntry::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    // The origin is the parent's corner, and the entry's own offset is added here.
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    // Dragged (mode 2), the entry is framed by its own cut picture.
    if (mode == 2 && m_pSpellTile)
        if (SCutPicData* frame = m_pSpellTile->AccessCutPic(); frame && !frame->m_strPicName.IsEmpty())
            KSpellTileFun::DrawCutPic(*frame, float(x - 13), float(y - 13), 161.0f, 49.0f, 1.0f, 1.0f, 0,
                                      KColor{GetAlphaLevel(0), 255, 255, 255}, 0, -1, 1);
    // The texts and marks: in every forced pass (the cache, the drag image)
    // and in the plain pass unless the layout caches them.
    if (mode == 0 && m_bCached) {
        // The hover picture is drawn live, over the cached content, so moving the cursor needs no
        // new cache.
        if (m_bHover) RdlgDrawPic(s_pHoverPic, x, y);
        return;
    }
    // byStateA greys the three texts and also wins the choice of mark below: with both states set,
    // only s_pPicA is drawn.
    const KColor colour = m_Data.byStateA ? KColor{255, 124, 124, 124} : m_NameColour;
    renderer->DrawText(x + 19, y + 2, m_strShownName.c_str(), &colour, int32_t(0), 1, 14);
    KBasicString level;
    level.sprintf(u"%s%d", m_strLevelPrefix, int32_t(m_Data.byLevel));
    renderer->DrawText(x + 19, y + 19, level.c_str(), &colour, int32_t(0), 1, 14);
    renderer->DrawText(x + 73, y + 19, RdlgRegionCut(m_strCareer, 8).c_str(), &colour, int32_t(0), 1, 14);
    if (m_Data.byStateA)
        RdlgDrawPic(s_pPicA, x + 4, y + 19);
    else if (m_Data.byStateB)
        RdlgDrawPic(s_pPicB, x + 4, y + 19);
    // The leader mark sits in the name's row and the state mark in the level's row, 17 pixels
    // lower, so both can show at once. Any m_nLeader value other than 1 or 2 draws no mark.
    if (m_nLeader == 2)
        RdlgDrawPic(s_pRaidLeaderPic, x + 4, y + 2);
    else if (m_nLeader == 1)
        RdlgDrawPic(s_pTeamLeaderPic, x + 4, y + 2);
    // Forced passes end here, which keeps the hover picture out of the cache and the drag image.
    if (mode != 0) return;
    if (m_bHover) RdlgDrawPic(s_pHoverPic, x, y);
    K_GUARD_END(u"KMemberEntry::RenderWindow")
}

// Returns the name and career in their shortened form, as drawn. The 8 cells must match the cut in
// RenderWindow, or the reported text differs from the screen.
void KMemberEntry::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    out.PushBack(m_strShownName);
    out.PushBack(RdlgRegionCut(m_strCareer, 8));
    K_GUARD_END(u"KMemberEntry::GetDrawnTexts")
}

// Sends (26 << 16) | 2 = 0x1A0002 with the entry's address as param. KOrvanRaidDlg::OnCommand
// casts that address straight back to KMemberEntry, so nothing else may be sent under this pair.
int KMemberEntry::OnRButtonClick(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    OnCommand((kRdlgEntrySubCommand << 16) | kRdlgRightClick, reinterpret_cast<intptr_t>(this));
    return 1;
    K_GUARD_END(u"KMemberEntry::OnRButtonClick")
}

int KMemberEntry::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 1) && KWindowManager::Exists()) {
        // The offset from cursor to corner keeps the grabbed spot under the cursor: an entry at
        // (100, 200) gripped at (110, 205) gives (-10, -5).
        const KPoint at = GetWindowPos();
        KWindowManager::Instance()->Drag(this, at.x - cursor.x, at.y - cursor.y, 0);
    }
    (void)origin;
    return 1;
    K_GUARD_END(u"KMemberEntry::OnMouseMove")
}

// Names this entry as the source; RdlgDraggedEntry recovers it from the same field on the
// receiving list.
int KMemberEntry::AskDragData(int32_t, SDragData* data) {
    if (!data) return 0;
    data->m_pSourceWindow = this;
    return 1;
}

// ---- the list -----------------------------------------------------------------------------

int KMemberList::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    int32_t team = 0;
    if (element && LayoutReadInt(element, "TeamIndex", team)) {
        // The index becomes part of the entry ids and of the raid requests, and there are ten
        // teams, so only 0 to 9 is accepted. A value such as 10 is logged and the earlier index
        // stays.
        if (team >= 0 && team <= 9)
            m_byTeamIndex = uint8_t(team);
        else
            CLogManager::Instance()->LogMessage(LOG_WARNING, kRdlgLogCategory,
                                                u"KMemberList::XMLSetProperties() TeamIndex (=%d) out of range, %d kept\n",
                                                team, int32_t(m_byTeamIndex));
    }
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KMemberList::XMLSetProperties")
}

// Empties the slots before any child exists; InitWindow binds them later.
void KMemberList::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    m_apEntry.fill(nullptr);
    K_GUARD_END(u"KMemberList::Init")
}

void KMemberList::InitWindow() {
    K_GUARD_BEGIN
    const int32_t n = m_vecChild.Count();
    // Slot i is child i. A missing child or one of another type leaves the slot null, which is why
    // the methods below test the slot before using it.
    for (int32_t i = 0; i < kEntries; ++i) m_apEntry[size_t(i)] = i < n ? dynamic_cast<KMemberEntry*>(m_vecChild[i]) : nullptr;
    K_GUARD_END(u"KMemberList::InitWindow")
}

// Fills one place and returns 0 without change if the position is out of range or has no entry.
int KMemberList::SetMemberData(int32_t position, const SRaidEntryData& data) {
    K_GUARD_BEGIN
    if (position < 0 || position >= kEntries || !m_apEntry[size_t(position)]) return 0;
    KMemberEntry* entry = m_apEntry[size_t(position)];
    entry->SetData(data);
    // Team in the high byte, position in the low one: team 3, position 2 gives 0x0302. It is
    // written on each fill, so it follows the list's current m_byTeamIndex.
    entry->m_nEntryId = (int32_t(m_byTeamIndex) << 8) | position;
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KMemberList::SetMemberData")
}

int KMemberList::SetLeader(int32_t position, int32_t state) {
    K_GUARD_BEGIN
    if (position < 0 || position >= kEntries || !m_apEntry[size_t(position)]) return 0;
    KMemberEntry* entry = m_apEntry[size_t(position)];
    // An unchanged mark counts as success but skips the dirty notice, sparing a needless redraw.
    if (entry->m_nLeader == state) return 1;
    entry->m_nLeader = state;
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KMemberList::SetLeader")
}

// Returns 1 for a cleared entry too, with its reset record; test IsHidden to tell whether a member
// stands there.
int KMemberList::GetMemberData(int32_t position, SRaidEntryData& out) const {
    K_GUARD_BEGIN
    if (position < 0 || position >= kEntries || !m_apEntry[size_t(position)]) return 0;
    out = m_apEntry[size_t(position)]->m_Data;
    return 1;
    K_GUARD_END(u"KMemberList::GetMemberData")
}

// The two halves are joined before comparing: low 7 and high 5 make 0x0000000500000007. Without a
// match, position and out are left as the caller set them.
int KMemberList::GetMemberDataByUID(uint32_t low, uint32_t high, uint8_t& position, SRaidEntryData& out) const {
    K_GUARD_BEGIN
    const uint64_t id = (uint64_t(high) << 32) | low;
    for (int32_t i = 0; i < kEntries; ++i) {
        const KMemberEntry* entry = m_apEntry[size_t(i)];
        if (!entry || entry->m_Data.qwUID != id) continue;
        position = uint8_t(i);
        out = entry->m_Data;
        return 1;
    }
    return 0;
    K_GUARD_END(u"KMemberList::GetMemberDataByUID")
}

void KMemberList::ClearAllMember() {
    K_GUARD_BEGIN
    for (KMemberEntry* entry : m_apEntry)
        if (entry) entry->Clear();
    K_GUARD_END(u"KMemberList::ClearAllMember")
}

// Compares corners, not areas: a point within kDockX and kDockY of an entry's corner, limits
// included, docks there. Hidden entries count, so free places can be docked to, and the lowest
// index wins where ranges overlap.
int32_t KMemberList::DockSlotAt(const KPoint& local) const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kEntries; ++i) {
        const KMemberEntry* entry = m_apEntry[size_t(i)];
        if (!entry) continue;
        const int32_t dx = local.x - entry->m_nX, dy = local.y - entry->m_nY;
        if (dx >= -kDockX && dx <= kDockX && dy >= -kDockY && dy <= kDockY) return i;
    }
    return -1;
    K_GUARD_END(u"KMemberList::DockSlotAt")
}

// On entry, dock holds the dragged picture's proposed corner; on success it is replaced by the
// slot's corner, so the picture snaps into place. The slot is forgotten first, so that OnDrop
// cannot act on one from an earlier question.
int KMemberList::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    m_chDockSlot = -1;
    const KMemberEntry* dragged = RdlgDraggedEntry(data);
    // A drag within the same team is refused here and again in OnDrop, so requests are sent only
    // between teams.
    if (!dragged || dragged->TeamIndex() == m_byTeamIndex || !dock) return 0;
    const KPoint at = GetWindowPos();
    // From window coordinates to the list's own, in which the entries' m_nX and m_nY are given.
    const int32_t slot = DockSlotAt(KPoint{dock->x - at.x, dock->y - at.y});
    if (slot < 0) return 0;
    const KMemberEntry* entry = m_apEntry[size_t(slot)];
    *dock = KPoint{at.x + entry->m_nX, at.y + entry->m_nY};
    m_chDockSlot = int8_t(slot);
    return 1;
    K_GUARD_END(u"KMemberList::AskDragDock")
}

int KMemberList::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    const KMemberEntry* dragged = RdlgDraggedEntry(data);
    if (!dragged || dragged->TeamIndex() == m_byTeamIndex) return 0;
    int32_t slot = m_chDockSlot;
    // Nothing docked: the entry under the cursor is taken instead, the first hit winning.
    if (slot < 0) {
        const KPoint mouse = RdlgMousePoint();
        const KPoint at = GetWindowPos();
        for (int32_t i = 0; i < kEntries && slot < 0; ++i)
            if (KMemberEntry* entry = m_apEntry[size_t(i)]; entry && entry->MouseCursorInWindow(at.x, at.y, mouse.x, mouse.y))
                slot = i;
    }
    if (slot < 0 || !m_apEntry[size_t(slot)] || !CRAIDManager::Exists()) return 0;
    const uint64_t id = dragged->m_Data.qwUID;
    const uint8_t from = uint8_t(dragged->TeamIndex());
    KMemberEntry* target = m_apEntry[size_t(slot)];
    // A hidden entry is a free place, so the member moves there. A visible one holds a member, and
    // the two swap teams. Ids travel as two 32-bit halves, the low one first.
    if (target->IsHidden()) {
        CRAIDManager::Instance()->MoveMember(from, uint32_t(id), uint32_t(id >> 32), m_byTeamIndex);
    } else {
        SRaidEntryData other;
        GetMemberData(slot, other);
        CRAIDManager::Instance()->ExchangeMember(from, uint32_t(id), uint32_t(id >> 32), m_byTeamIndex,
                                                 uint32_t(other.qwUID), uint32_t(other.qwUID >> 32));
    }
    m_chDockSlot = -1;
    return 1;
    K_GUARD_END(u"KMemberList::OnDrop")
}

// ---- the window ---------------------------------------------------------------------------

void KOrvanRaidDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_strTeamCaption = RdlgText(10015);
    const int32_t n = m_vecChild.Count();
    // Child order expected from the layout: 0 is m_pFirstChild, 1 to 10 the team boxes, 11 to 20
    // the lists, 21 and 22 the authority boxes. A missing or wrong child leaves null, which later
    // code skips.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    for (int32_t t = 0; t < 10; ++t) {
        m_apTeamCheck[size_t(t)] = dynamic_cast<KCheckBox*>(child(1 + t));
        // The team goes in the high byte over the marker 23: team 3 gives 0x0317 = 791. OnCommand
        // takes it apart again, and the authority ids 24 and 25 cannot be mistaken for it, as
        // their low bytes differ.
        if (m_apTeamCheck[size_t(t)]) m_apTeamCheck[size_t(t)]->m_wID = uint16_t((t << 8) | 23);
        m_apList[size_t(t)] = dynamic_cast<KMemberList*>(child(11 + t));
    }
    for (int32_t a = 0; a < 2; ++a) {
        m_apAuthority[size_t(a)] = dynamic_cast<KCheckBox*>(child(21 + a));
        if (m_apAuthority[size_t(a)]) m_apAuthority[size_t(a)]->m_wID = uint16_t(24 + a);
    }
    // Created once and kept for later menus, even if InitWindow runs again; Destroy releases it.
    if (!m_pMenuData) m_pMenuData = KObject::CreateObject(u"KMenuItemData");
    K_GUARD_END(u"KOrvanRaidDlg::InitWindow")
}

void KOrvanRaidDlg::Destroy() {
    K_GUARD_BEGIN
    if (m_pMenuData) {
        KObject* menu = static_cast<KObject*>(m_pMenuData);
        if (!menu->IsDestroyed()) menu->Destroy();
        // Cleared so that a second Destroy does not touch the menu again.
        m_pMenuData = nullptr;
    }
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanRaidDlg::Destroy")
}

int KOrvanRaidDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanRaidDlg::OnShowWindow")
}

void KOrvanRaidDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pFirstChild) m_pFirstChild->OnLeaveWindow();
    ShowWindow(kRdlgHide, 0);
    K_GUARD_END(u"KOrvanRaidDlg::OnCancel")
}

void KOrvanRaidDlg::NotifyNeedGetTeamInfo() {
    K_GUARD_BEGIN
    if (KOrvanRaidTeamInfoDlg* panels = RdlgTeamPanels()) panels->NotifyNeedGetTeamInfo();
    K_GUARD_END(u"KOrvanRaidDlg::NotifyNeedGetTeamInfo")
}

// Returns -1 for a team outside 0 to 9 and 0 otherwise, even when the box or the panel window is
// absent.
int KOrvanRaidDlg::CancelGetTeamInfo(int32_t team) {
    K_GUARD_BEGIN
    if (team < 0 || team > 9) return -1;
    if (KCheckBox* box = m_apTeamCheck[size_t(team)]) box->SetCheck(0);
    if (KOrvanRaidTeamInfoDlg* panels = RdlgTeamPanels()) panels->RemoveTeam(team);
    return 0;
    K_GUARD_END(u"KOrvanRaidDlg::CancelGetTeamInfo")
}

// Switching on brings back the panels of teams still ticked; AddTeam ignores those already shown.
// Switching off unticks the boxes, removes the panels, empties the lists and hides the window.
// Without the panel window neither branch runs.
void KOrvanRaidDlg::EnableRaid(int32_t on) {
    K_GUARD_BEGIN
    KOrvanRaidTeamInfoDlg* panels = RdlgTeamPanels();
    if (!panels) return;
    if (on) {
        for (int32_t t = 0; t < 10; ++t)
            if (m_apTeamCheck[size_t(t)] && m_apTeamCheck[size_t(t)]->GetCheck()) panels->AddTeam(t);
        return;
    }
    for (KCheckBox* box : m_apTeamCheck)
        if (box) box->SetCheck(0);
    panels->RemoveAllTeam();
    ClearData();
    ShowWindow(kRdlgHide, 0);
    K_GUARD_END(u"KOrvanRaidDlg::EnableRaid")
}

// Empties the lists but leaves m_bNeedRefresh as it is, so a pending refresh still fills them at
// the next drawing.
void KOrvanRaidDlg::ClearData() {
    K_GUARD_BEGIN
    for (KMemberList* list : m_apList)
        if (list) list->ClearAllMember();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanRaidDlg::ClearData")
}

namespace {

// Bit 3 of byFlags becomes byStateA and bit 2 byStateB: flags 0x08 give 1 and 0, flags 0x0C give 1
// and 1. The race loses its lowest bit, so 5 becomes 2. NotifyNeedGetMemberState unpacks the same
// two bits and must stay in step.
SRaidEntryData RdlgEntryData(const SRaidMemberInfo& member) {
    SRaidEntryData data;
    data.qwUID = member.qwId;
    data.strName = member.strName;
    data.byLevel = member.byLevel;
    data.byCareer = member.byCareer;
    data.byRace = uint8_t(member.byRace >> 1);
    data.byStateA = (member.byFlags >> 3) & 1;
    data.byStateB = (member.byFlags >> 2) & 1;
    return data;
}

}  // namespace

void KOrvanRaidDlg::GetAllRaidData() {
    K_GUARD_BEGIN
    if (!CRAIDManager::Exists()) return;
    const CRAIDManager* raid = CRAIDManager::Instance();
    for (int32_t t = 0; t < 10; ++t) {
        KMemberList* list = m_apList[size_t(t)];
        if (!list) continue;
        // Cleared before filling, so a team that shrank from five members to three keeps no stale
        // entries in the last two places.
        list->ClearAllMember();
        const SRaidTeam& team = raid->Team(t);
        // The index in the team is the place in the list; members beyond kEntries are not shown.
        for (size_t i = 0; i < team.vecMembers.size() && i < size_t(KMemberList::kEntries); ++i) {
            list->SetMemberData(int32_t(i), RdlgEntryData(*team.vecMembers[i]));
            list->SetLeader(int32_t(i), LeaderMark(team.vecMembers[i]->byFlags));
        }
    }
    // Only the visibility is set here; the ticks are read in NotifyNeedGetMemberState.
    for (KCheckBox* box : m_apAuthority)
        if (box) box->ShowWindow(raid->IsInRaid() ? kRdlgShowWithFocus : kRdlgHide, 0);
    K_GUARD_END(u"KOrvanRaidDlg::GetAllRaidData")
}

// Updates just the two states and the leader mark of one member. Name, level and career keep what
// the list already holds; a changed name needs GetAllRaidData.
void KOrvanRaidDlg::NotifyNeedGetMemberState(int32_t teamIndex, uint64_t uid) {
    K_GUARD_BEGIN
    if (!CRAIDManager::Exists() || teamIndex < 0 || teamIndex > 9) return;
    const CRAIDManager* raid = CRAIDManager::Instance();
    const SRaidTeam& team = raid->Team(teamIndex);
    for (const auto& member : team.vecMembers) {
        if (member->qwId != uid) continue;
        KMemberList* list = m_apList[size_t(teamIndex)];
        uint8_t position = 0;
        SRaidEntryData data;
        // Looked up by id, because the member's index in the team may no longer be his place in
        // the list.
        if (list && list->GetMemberDataByUID(uint32_t(uid), uint32_t(uid >> 32), position, data)) {
            data.byStateA = (member->byFlags >> 3) & 1;
            data.byStateB = (member->byFlags >> 2) & 1;
            list->SetMemberData(position, data);
            list->SetLeader(position, LeaderMark(member->byFlags));
        }
        break;
    }
    // Runs whether or not the member was found, so the call also refreshes the authority boxes.
    const bool inRaid = raid->IsInRaid();
    for (int32_t a = 0; a < 2; ++a) {
        KCheckBox* box = m_apAuthority[size_t(a)];
        if (!box) continue;
        box->ShowWindow(inRaid ? kRdlgShowWithFocus : kRdlgHide, 0);
        if (inRaid) box->SetCheck(a == 0 ? raid->GetInviteAuthority() : raid->GetAuthority2());
    }
    K_GUARD_END(u"KOrvanRaidDlg::NotifyNeedGetMemberState")
}

// The low half of the command is the event, the high half a sub-command. Returns 1 for what it
// handled and 0 for the rest.
int KOrvanRaidDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    if (event == kRdlgRightClick && (command >> 16) == kRdlgEntrySubCommand) {
        auto* entry = reinterpret_cast<KMemberEntry*>(param);
        if (!entry || !KOrvansWindowManager::Exists()) return 1;
        SPopupMenuData request;
        request.m_nMenuClass = 0;
        request.m_nUIKind = 5;
        request.m_nPopupKind = 0;
        request.m_pOwner = this;
        request.m_pMenuData = static_cast<KMenuItemData*>(m_pMenuData);
        request.m_dwTargetIdLow = uint32_t(entry->m_Data.qwUID);
        request.m_dwTargetIdHigh = uint32_t(entry->m_Data.qwUID >> 32);
        request.m_strTargetName = entry->m_Data.strName;
        // The target entry: the raid's record of the member, which tells the
        // menu whether he leads a team.
        if (CRAIDManager::Exists())
            for (const SRAIDMember& member : CRAIDManager::Instance()->m_vecMembers)
                if (member.m_qwId == entry->m_Data.qwUID) {
                    // Points into the manager's own vector, so it holds only while m_vecMembers is
                    // unchanged.
                    request.m_pRaidEntry = &member;
                    break;
                }
        const KPoint mouse = RdlgMousePoint();
        request.m_nX = mouse.x;
        request.m_nY = mouse.y;
        if (request.m_pMenuData) {
            // The items are brought up to date for this target before the menu appears.
            KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
            KOrvansWindowManager::Instance()->CommonShowPopupMenu(request);
        }
        return 1;
    }
    if (event == kRdlgMenuChoice) {
        if (!param || !KOrvansWindowManager::Exists()) return 0;
        SPopupMenuChoice choice;
        choice.m_nMenuClass = 0;
        choice.m_pMenuItem = reinterpret_cast<SMenuItem*>(param);
        choice.m_pMenuData = static_cast<KMenuItemData*>(m_pMenuData);
        choice.m_nParam = -1;
        KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        return 1;
    }
    if (event == kRdlgCheckChanged) {
        // For a tick, param carries the control id above the state: 0x03170001 gives word 0x0317,
        // hence marker 23, team 3, on 1.
        const uint32_t word = uint32_t(param) >> 16;
        const int32_t on = int32_t(param & 0xFFFF) ? 1 : 0;
        if ((word & 0xFF) == 23) {
            const int32_t team = int32_t(word >> 8);
            if (team >= 10) return 1;
            if (KOrvanRaidTeamInfoDlg* panels = RdlgTeamPanels()) {
                if (on)
                    panels->AddTeam(team);
                else
                    panels->RemoveTeam(team);
            }
            if (CRAIDManager::Exists()) CRAIDManager::Instance()->NotifyTeamInfo(on, team);
            return 1;
        }
        if (word == 24 || word == 25) {
            // Box ids 24 and 25 become authorities 1 and 2.
            if (CRAIDManager::Exists()) CRAIDManager::Instance()->SetAuthority(int32_t(word) - 23, on);
            return 1;
        }
    }
    return 0;
    K_GUARD_END(u"KOrvanRaidDlg::OnCommand")
}

void KOrvanRaidDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The refresh waits for a visible drawing: a hidden window returns above and keeps the flag
    // set. It runs before the base draws, so the entries already hold the new data.
    if (m_bNeedRefresh) {
        GetAllRaidData();
        m_bNeedRefresh = 0;
    }
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanRaidDlg::RenderWindow")
}

void KOrvanRaidDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    // Into the cache, over the back picture and under the children; the
    // cache's origin is the window's top left.
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor white{255, 255, 255, 255};
    // Captions count from 1, while the lists and the raid data count teams from 0.
    for (int32_t number = 1; number <= 10; ++number) {
        KBasicString caption;
        caption.sprintf(u"%s%d", m_strTeamCaption, number);
        const KPoint p = CaptionPos(number);
        renderer->DrawText(p.x, p.y, caption.c_str(), &white, int32_t(0), 1, 14);
    }
    // The same condition shows the authority boxes, so these two texts come and go with them.
    if (CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid()) {
        renderer->DrawText(46, 460, RdlgRegionCut(RdlgText(16261), 35).c_str(), &white, int32_t(0), 1, 14);
        renderer->DrawText(339, 460, RdlgRegionCut(RdlgText(16262), 35).c_str(), &white, int32_t(0), 1, 14);
    }
    K_GUARD_END(u"KOrvanRaidDlg::RenderCachedContent")
}

// Lists only the captions, built as in RenderCachedContent; entries report their own texts.
void KOrvanRaidDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    for (int32_t number = 1; number <= 10; ++number) {
        KBasicString caption;
        caption.sprintf(u"%s%d", m_strTeamCaption, number);
        out.PushBack(caption);
    }
    K_GUARD_END(u"KOrvanRaidDlg::GetDrawnTexts")
}
