// KChatRoomSubWin and KChatRoomMemberLine: the chat-room window's member
// list and its rows.
#include "chat/KChatRoomSubWin.h"

#include "core/KException.h"
#include "input/InputManager.h"

#include <algorithm>

#include "base/GamePlaySettings.h"
#include "base/PopupMenuData.h"
#include "base/SocialWire.h"
#include "bridge/GameClientBridge.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanChatRoomWindows.h"
#include "pawn/KPawnBase.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KScrollBar.h"
#include "ui/SocialWindowSupport.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "tinyxml.h"

// Keeps a chat room's members and shows them in a fixed set of rows that a scroll bar moves over
// the list. AddMember and RemoveMember change the list and post a notice but leave the rows alone;
// UpdateMemberLine refills them from m_nFirstShown. Rows report clicks through the parent's
// OnCommand, with the event in the low 16 bits and the source in the high 16. That method also
// opens the popup menu, for a member or a clicked name link, and passes the chosen entry on.
IMPLEMENT_KRUNTIME_CLASS(KChatRoomMemberLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KChatRoomSubWin, KWindowBase, 0)

void KChatRoomMemberLine::class_PropertiesSetup() {}
void KChatRoomSubWin::class_PropertiesSetup() {}

using namespace social_wire;

namespace {
// The alpha comes first in KColor, so this is opaque yellow.
const KColor kRoomNoticeColour{255, 255, 255, 0};
}  // namespace

// ---- the row ------------------------------------------------------------------------------

int KChatRoomMemberLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int result = KWindowBase::XMLSetProperties(element);
    int32_t id = 0;
    // Clamped to fit 16 bits, so -3 becomes 0 and 70000 becomes 65535 instead of wrapping to
    // another row's number. Whether the row exists is checked later, by ValidRow.
    if (element && LayoutReadInt(element, "SubID", id)) m_wSubID = uint16_t(std::clamp(id, 0, 0xFFFF));
    return result;
    K_GUARD_END(u"KChatRoomMemberLine::XMLSetProperties")
}

void KChatRoomMemberLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    if (m_vecChild.Count() > 0) m_pHoverPic = m_vecChild[0];
    if (m_vecChild.Count() > 1) m_pSelectPic = m_vecChild[1];
    // Both pictures are hidden as windows for good; RenderWindow draws their tiles itself when the
    // row is hovered or selected.
    for (KWindowBase* picture : {m_pHoverPic, m_pSelectPic})
        if (picture) picture->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KChatRoomMemberLine::InitWindow")
}

void KChatRoomMemberLine::UpdateMemberData(const SChatRoomMember& member) {
    K_GUARD_BEGIN
    m_strFullName = member.name;
    // Both names are kept: the shown one is shortened to the row's width, and the full one serves
    // the tip when the shortening cut something.
    int32_t cut = 0;
    StringTooLongProcess1(m_strShownName, m_nWidth, kFontSize, cut, KBasicString(u"..."), member.name);
    m_bNameCut = cut ? 1 : 0;
    OnDirtyNotify();
    K_GUARD_END(u"KChatRoomMemberLine::UpdateMemberData")
}

void KChatRoomMemberLine::SetSelected(int32_t selected) {
    K_GUARD_BEGIN
    m_bSelected = selected;
    OnDirtyNotify();
    K_GUARD_END(u"KChatRoomMemberLine::SetSelected")
}

void KChatRoomMemberLine::ClearData() {
    K_GUARD_BEGIN
    m_bSelected = 0;
    m_bNameCut = 0;
    m_strShownName = KBasicString();
    m_strFullName = KBasicString();
    K_GUARD_END(u"KChatRoomMemberLine::ClearData")
}

int KChatRoomMemberLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bSelected = 1;
    // Low half 1 is a left click and 2 a right click; the high half says that a row sent it.
    // KChatRoomSubWin::OnCommand splits the value the same way, so the two must change together.
    if (m_pParent) m_pParent->OnCommand((KChatRoomSubWin::kLineSelect << 16) | 1u, intptr_t(m_wSubID));
    OnDirtyNotify();
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KChatRoomMemberLine::OnLButtonDown")
}

int KChatRoomMemberLine::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bSelected = 1;
    // The right click selects the row as well, and the list then opens the menu for the member it
    // now has selected.
    if (m_pParent) m_pParent->OnCommand((KChatRoomSubWin::kLineSelect << 16) | 2u, intptr_t(m_wSubID));
    OnDirtyNotify();
    KWindowBase::OnRButtonUp(origin, cursor);
    // Reports the click as handled whatever the base class answers.
    return 1;
    K_GUARD_END(u"KChatRoomMemberLine::OnRButtonUp")
}

void KChatRoomMemberLine::OnIntoWindow() {
    K_GUARD_BEGIN
    m_bHover = 1;
    if (CTipManager::Exists()) {
        CTipManager* tips = CTipManager::Instance();
        // The tip opens where the cursor came onto the row.
        const KPoint at = CInputManager::Exists()
                              ? KPoint{CInputManager::Instance()->m_ptCursor.x, CInputManager::Instance()->m_ptCursor.y}
                              : GetWindowPos();
        if (tips->ShowTip(at, this, -1, m_nWidth, m_nHeight) != 0)
            Log(LOG_ERROR, u"KChatRoomMemberLine ShowTip\n");
        tips->HideTip2();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KChatRoomMemberLine::OnIntoWindow")
}

void KChatRoomMemberLine::OnLeaveWindow() {
    K_GUARD_BEGIN
    m_bHover = 0;
    // Names this row as the owner, so that leaving it asks for its own tip to close.
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    OnDirtyNotify();
    KWindowBase::OnLeaveWindow();
    K_GUARD_END(u"KChatRoomMemberLine::OnLeaveWindow")
}

int KChatRoomMemberLine::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                      int32_t) {
    K_GUARD_BEGIN
    if (!m_bNameCut || !data) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    m_TipData.AddNewLineTipString(m_strFullName, KOrvanTipReferenceData::kTipWidth, KOrvanTipReferenceData::kTipWidth,
                                  KColor{255, 255, 255, 255}, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KChatRoomMemberLine::QueryTipData")
}

void KChatRoomMemberLine::GetDrawnTexts(KVector<KBasicString>& out) {
    // Reports the shortened name, which is what the screen shows, and nothing for a hidden or
    // empty row.
    K_GUARD_BEGIN
    if (!m_bHidden && !m_strShownName.IsEmpty()) out.PushBack(m_strShownName);
    K_GUARD_END(u"KChatRoomMemberLine::GetDrawnTexts")
}

void KChatRoomMemberLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // A row whose layout caches it draws only into the window's cache.
    if (mode == 0 && m_bCached) return;
    // The hover and selection pictures are the row's own marks, drawn over
    // the row in its width and 22 pixels high whatever their layout place;
    // the children's pass leaves them out.
    social_wire::RenderWithoutMarks(*this, m_pHoverPic, m_pSelectPic, origin, mode);
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    auto mark = [&](KWindowBase* picture) {
        if (!picture || !picture->m_pSpellTile) return;
        picture->m_pSpellTile->DrawSpellTile(float(x), float(y), float(m_nWidth), float(kMarkHeight), 1.0f, 1.0f, 0,
                                             white, mode == 1 ? 1 : 0, mode == 1 ? -1 : 0, 1);
    };
    if (m_bHover) mark(m_pHoverPic);
    // After the hover mark, so the selection is on top when the row has both.
    if (m_bSelected) mark(m_pSelectPic);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || m_strShownName.IsEmpty()) return;
    const int32_t width = int32_t(renderer->CalcTextWidth(m_strShownName.c_str(), kFontSize, 0));
    // Centres the name: in a row at 10 that is 120 wide, a text 50 wide starts at 10 + 60 - 25 =
    // 45.
    renderer->DrawText(x + m_nWidth / 2 - width / 2, y + 2, m_strShownName.c_str(), &white, int32_t(0), 1, kFontSize);
    K_GUARD_END(u"KChatRoomMemberLine::RenderWindow")
}

// ---- the list -----------------------------------------------------------------------------

void KChatRoomSubWin::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // The layout must put the rows first and the scroll bar right after them, at position kRows. A
    // child of the wrong kind leaves its slot null, which the later loops skip.
    for (int32_t i = 0; i < kRows && i < count; ++i) {
        KWindowBase* child = m_vecChild[i];
        m_apRow[i] = child && child->IsKindOf(KRUNTIME_CLASS(KChatRoomMemberLine)) ? static_cast<KChatRoomMemberLine*>(child)
                                                                                   : nullptr;
    }
    if (count > kRows) {
        KWindowBase* bar = m_vecChild[kRows];
        m_pScrollBar = bar && bar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase)) ? static_cast<KScrollBarBase*>(bar) : nullptr;
    }
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    // Clears the selection and hides the rows that have no member yet.
    UpdateMemberLine();
    // Created here and released in Destroy; OpenMenu empties and reuses this one object for its
    // menus.
    m_pMenuData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    K_GUARD_END(u"KChatRoomSubWin::InitWindow")
}

void KChatRoomSubWin::Destroy() {
    // The object may already have been destroyed elsewhere, hence the test. The pointer is cleared
    // so that a second Destroy does nothing with it.
    K_GUARD_BEGIN
    if (m_pMenuData && !m_pMenuData->IsDestroyed()) m_pMenuData->Destroy();
    m_pMenuData = nullptr;
    KWindowBase::Destroy();
    K_GUARD_END(u"KChatRoomSubWin::Destroy")
}

int32_t KChatRoomSubWin::ViewRows() const { return m_pScrollBar ? m_pScrollBar->m_nViewRange : kRows; }

void KChatRoomSubWin::Notice(const KBasicString& name, uint32_t closing) {
    K_GUARD_BEGIN
    auto* room = dynamic_cast<KOrvanChatRoomVirClass*>(m_pParent);
    // Without a chat-room window as parent the notice is dropped, but the change to the list
    // stands.
    if (!room) return;
    KBasicString text = StringText(14439);
    text += u"\\N";
    text += name;
    text += u"\\";
    text += StringText(closing);
    room->ShowMessage(text, kRoomNoticeColour);
    K_GUARD_END(u"KChatRoomSubWin::Notice")
}

int KChatRoomSubWin::AddMember(const SChatRoomMember& member) {
    K_GUARD_BEGIN
    const bool kept = MemberCount() < kMaxMembers;
    if (kept) m_vecMembers.push_back(member);
    Notice(member.name, 14440);
    return kept ? 0 : -1;
    K_GUARD_END(u"KChatRoomSubWin::AddMember")
}

void KChatRoomSubWin::RemoveMember(uint64_t uid, int32_t kicked) {
    K_GUARD_BEGIN
    KBasicString name;
    for (size_t i = 0; i < m_vecMembers.size(); ++i)
        if (m_vecMembers[i].uid == uid) {
            // The name is copied out before the erase, which moves later members into this place.
            // The search stops at the first match.
            name = m_vecMembers[i].name;
            m_vecMembers.erase(m_vecMembers.begin() + std::ptrdiff_t(i));
            break;
        }
    Notice(name, kicked ? 14442 : 14441);
    K_GUARD_END(u"KChatRoomSubWin::RemoveMember")
}

// Refills the rows from m_nFirstShown on. The selection is dropped first because a row may now
// show another member, so scrolling also ends the selection.
void KChatRoomSubWin::UpdateMemberLine() {
    K_GUARD_BEGIN
    m_nSelected = -1;
    for (KChatRoomMemberLine* row : m_apRow)
        if (row) {
            row->m_bSelected = 0;
            row->ShowWindow(eShow_Hide, 0);
        }
    int32_t used = 0;
    const int32_t view = ViewRows();
    // With 10 members, a first shown of 4 and a view of 9, entries 4 to 9 fill rows 0 to 5 and the
    // rest stay hidden.
    for (int32_t index = m_nFirstShown; index < m_nFirstShown + view; ++index) {
        if (index < 0 || index >= MemberCount() || used >= kRows) break;
        if (KChatRoomMemberLine* row = m_apRow[used]) {
            row->UpdateMemberData(m_vecMembers[size_t(index)]);
            row->ShowWindow(eShow_Show, 0);
        }
        // Counted even when the row is missing, so that row number plus m_nFirstShown still gives
        // the member's place, as SetMemberSelect relies on.
        ++used;
    }
    // The range is how far the list can scroll: 10 members in a view of 9 give 1, and a list that
    // fits gives 0.
    if (m_pScrollBar) m_pScrollBar->SetRange(MemberCount() > view ? MemberCount() - view : 0);
    K_GUARD_END(u"KChatRoomSubWin::UpdateMemberLine")
}

// Empties the rows and the list but does not hide any row; UpdateMemberLine does that.
void KChatRoomSubWin::ClearData() {
    K_GUARD_BEGIN
    for (KChatRoomMemberLine* row : m_apRow)
        if (row) row->ClearData();
    m_vecMembers.clear();
    m_nSelected = -1;
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    m_nFirstShown = 0;
    K_GUARD_END(u"KChatRoomSubWin::ClearData")
}

void KChatRoomSubWin::ChangeHeight(int32_t height) {
    K_GUARD_BEGIN
    const int32_t delta = height - m_nHeight;
    m_nHeight = height;
    const int32_t rowHeight = m_apRow[0] ? m_apRow[0]->m_nHeight : 0;
    // Whole rows only: 200 pixels with rows of 22 give 9. Without a usable row height the view is
    // 1, which avoids a division by zero.
    const int32_t visible = rowHeight > 0 ? height / rowHeight : 1;
    if (!m_pScrollBar) return;
    m_pScrollBar->SetSize(m_pScrollBar->m_nWidth, m_pScrollBar->m_nHeight + delta);
    m_pScrollBar->SetViewRange(visible);
    // Set after the view range it subtracts: 30 members in a view of 8 give a range of 22. The
    // position follows, against the new range.
    m_pScrollBar->SetRange(std::max(0, MemberCount() - m_pScrollBar->m_nViewRange));
    m_pScrollBar->SetPosition(m_nFirstShown);
    m_pScrollBar->m_nPage = MemberCount() / 10;
    K_GUARD_END(u"KChatRoomSubWin::ChangeHeight")
}

void KChatRoomSubWin::SetMemberSelect(int32_t row) {
    K_GUARD_BEGIN
    for (KChatRoomMemberLine* line : m_apRow)
        if (line) line->m_bSelected = 0;
    if (row < 0 || row >= kRows) return;
    // Kept as a place in the member list, not on the screen: row 2 with a first shown of 4 is
    // member 6.
    m_nSelected = m_nFirstShown + row;
    if (m_apRow[row]) m_apRow[row]->m_bSelected = 1;
    OnDirtyNotify();
    K_GUARD_END(u"KChatRoomSubWin::SetMemberSelect")
}

uint64_t KChatRoomSubWin::GetSelectedUID() const {
    // 0 stands for no selection. The upper bound matters because RemoveMember can shorten the list
    // without touching m_nSelected.
    K_GUARD_BEGIN
    return m_nSelected >= 0 && m_nSelected < MemberCount() ? m_vecMembers[size_t(m_nSelected)].uid : 0;
    K_GUARD_END(u"KChatRoomSubWin::GetSelectedUID")
}

void KChatRoomSubWin::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nFirstShown = std::max(0, position);
    UpdateMemberLine();
    K_GUARD_END(u"KChatRoomSubWin::OnScrollBarNotify")
}

bool KChatRoomSubWin::ValidRow(int32_t row) const {
    K_GUARD_BEGIN
    if (row >= 0 && row < kRows) return true;
    // A layout fault: the row's "SubID" names no row of the nine.
    Log(LOG_ERROR, u"KOrvanChatRoomDlg::OnCommand() eCmd_ChatRoomMemberLineSelect wSubID (=%d) OUT OF RANGE\n", row);
    return false;
    K_GUARD_END(u"KChatRoomSubWin::ValidRow")
}

void KChatRoomSubWin::OpenMenu(uint64_t uid, const KBasicString& name, KActor* actor) {
    K_GUARD_BEGIN
    if (m_pMenuData) m_pMenuData->Clear();
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = 7;
    request.m_pOwner = m_pParent;
    request.m_nPopupKind = 0;
    request.m_pMenuData = m_pMenuData;
    request.m_pTargetPawn = actor;
    // The 64-bit id travels as two halves: 0x100000002 becomes low 2 and high 1.
    request.m_dwTargetIdLow = uint32_t(uid);
    request.m_dwTargetIdHigh = uint32_t(uid >> 32);
    request.m_strTargetName = name;
    // The menu opens where the player clicked.
    const KPoint at = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : GetWindowPos();
    request.m_nX = at.x;
    request.m_nY = at.y;
    if (!KOrvansWindowManager::Exists()) return;
    // The menu is filled before it is shown, from the same request.
    KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
    KOrvansWindowManager::Instance()->CommonShowPopupMenu(request);
    K_GUARD_END(u"KChatRoomSubWin::OpenMenu")
}

int KChatRoomSubWin::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu, sub = command >> 16;
    // Meaningful for row clicks alone. For a link or a menu entry param is a pointer, and those
    // branches read it whole.
    const int32_t row = int32_t(uint32_t(param) & 0xFFFFu);
    if (event == 1 && sub == kLineSelect) {
        if (ValidRow(row)) SetMemberSelect(row);
        return 1;
    }
    if (event == 2 && sub == kLineSelect) {
        if (!ValidRow(row)) return 1;
        SetMemberSelect(row);
        // A row number can be valid with no member behind it; in that case no menu opens.
        if (m_nSelected < 0 || m_nSelected >= MemberCount()) return 1;
        const SChatRoomMember& member = m_vecMembers[size_t(m_nSelected)];
        OpenMenu(member.uid, member.name, nullptr);
        return 1;
    }
    if (event == 2 && sub == 11) {
        const auto* link = reinterpret_cast<const SHyperLinkData*>(param);
        if (!link) return 1;
        // A copy, because the brackets are stripped from it; the link's own text stays as it was.
        KBasicString name = link->m_strText;
        CChatManager::RemoveBrackets(name);
        // Goes from the end, so of two members with the same name the later one wins.
        for (auto it = m_vecMembers.rbegin(); it != m_vecMembers.rend(); ++it)
            if (it->name == name) {
                OpenMenu(it->uid, it->name, nullptr);
                return 1;
            }
        SGamePlaySettings* game = GamePlaySettings();
        GameClientBridge* bridge = game ? game->GetGameBridge() : nullptr;
        KActor* actor = nullptr;
        // The name belongs to no member, so the game world is asked. If it finds nobody, the click
        // counts as handled and no menu opens.
        if (!bridge || !bridge->FindKActor(name, &actor) || !actor) return 1;
        auto* pawn = dynamic_cast<KPawnBase*>(actor);
        // An actor that is not a pawn has no id to give, so the menu gets 0 and relies on the name
        // and the actor.
        OpenMenu(pawn ? pawn->GetObjectID() : 0, name, actor);
        return 1;
    }
    if (event == 6) {
        auto* item = reinterpret_cast<SMenuItem*>(param);
        if (!item || !KOrvansWindowManager::Exists()) return 1;
        // An entry that names nobody is about the selected member.
        if (item->m_strName.IsEmpty() && m_nSelected >= 0 && m_nSelected < MemberCount()) {
            const SChatRoomMember& member = m_vecMembers[size_t(m_nSelected)];
            // Split as in OpenMenu. The low half keeps its bits but may read as negative,
            // 0xFFFFFFFF being -1; the high half passes through uint32_t, so no sign is spread
            // into a 64-bit value.
            item->m_nParam1 = int32_t(uint32_t(member.uid));
            item->m_nParam2 = intptr_t(uint32_t(member.uid >> 32));
            item->m_strName = member.name;
        }
        SPopupMenuChoice choice;
        choice.m_nMenuClass = 0;
        choice.m_dwSource = 6;
        choice.m_pMenuItem = item;
        choice.m_pMenuData = m_pMenuData;
        KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        return 1;
    }
    // 0 tells the sender that the list does not know the command.
    return 0;
    K_GUARD_END(u"KChatRoomSubWin::OnCommand")
}
