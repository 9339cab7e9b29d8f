// KGuildPage and KSubGuildLine: the social window's guild member page.
#include "guild/KGuildPage.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "base/MapRecords.h"
#include "bridge/GameMessage.h"
#include "base/PopupMenuData.h"
#include "character/CareerManager.h"
#include "base/GameMessageHooks.h"
#include "base/OrvansDialogKinds_Guild.h"
#include "base/SocialWindowHooks.h"
#include "base/StringInfoManager.h"
#include "ui/SocialWindowSupport.h"
#include "core/KException.h"
#include "guild/KGuildPresidentPage.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "items/RentManager.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KPopupMenu.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

// Lists guild members five-to-a-page style in the social window and turns clicks into selection,
// menus and guild requests. Member data lives in the guild manager's record; the page picks the
// slice for the current page and each line copies it into ready-made texts, which painting then
// uses. Lines report clicks upward through OnCommand, packing a command group and an event into
// one number. The selection is a position in the whole member list, so it is converted with the
// page number and page size whenever a line is needed. Lines must be filled before the buttons are
// refreshed, as the right to expel is tested against a line's stored rank.
IMPLEMENT_KRUNTIME_CLASS(KSubGuildLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildPage, KPropertyPageBase, 0)

using namespace social_wire;

void KSubGuildLine::class_PropertiesSetup() {}
void KGuildPage::class_PropertiesSetup() {}

namespace {


KBasicString Bracket(const KBasicString& inner) {
    KBasicString text(u"[");
    text += inner;
    text += u"]";
    return text;
}

// Without a window manager the result is an empty text, so captions built from it show just their
// numbers.
KBasicString UIString(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// A game text with one number put in place of its "%d" (after it when the
// text has none).
KBasicString WithNumber(uint32_t id, int32_t n) {
    // Only the first "%d" is replaced, by plain text search and not by formatting. With the number
    // 3, "CH %d" becomes "CH 3", and "CH" without a placeholder becomes "CH3".
    std::u16string shown(StringText(id).View());
    const KBasicString number = Decimal(n);
    const size_t at = shown.find(u"%d");
    if (at != std::u16string::npos)
        shown.replace(at, 2, number.View());
    else
        shown += number.View();
    return KBasicString(std::u16string_view(shown));
}

// Gives null unless the guild flag is set, even if the manager still holds a record. The pointer
// is borrowed from the manager, and a non-null result also proves that the manager exists, which
// callers rely on before using Instance().
CGuildInfo* GuildRecord() {
    if (!CGuildManager::Exists()) return nullptr;
    CGuildManager* guild = CGuildManager::Instance();
    return guild->m_bHasGuild ? guild->m_pGuildInfo.get() : nullptr;
}

// A button the layout did not provide counts as not disabled, so the handlers still need their own
// checks after this one.
bool Disabled(const KButtonBase* button) { return button && button->m_nButtonState == 2; }

}  // namespace

// ---- the line -----------------------------------------------------------------------

int KSubGuildLine::XMLSetProperties(TiXmlElement* element) {
    // SubID is the index a line reports when clicked, so it has to fit 16 bits. The range is
    // tested before the cast, because 70000 would otherwise turn into 4464.
    K_GUARD_BEGIN
    int32_t sub = 0;
    if (element && LayoutReadInt(element, "SubID", sub)) {
        if (sub >= 0 && sub < 0x10000)
            m_wSubID = uint16_t(sub);
        else
            Log(LOG_ERROR, u"KSubGuildLine::XMLSetProperties() SubID (=%d) out of range, line 0 kept\n", sub);
    }
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubGuildLine::XMLSetProperties")
}

void KSubGuildLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The first two children are the hover and selection marks, by layout position. They are
    // hidden as children because RenderWindow draws them itself, at the line's corner and above
    // the texts.
    m_pHoverPic = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    m_pSelectPic = m_vecChild.Count() > 1 ? m_vecChild[1] : nullptr;
    if (m_pHoverPic) m_pHoverPic->ShowWindow(eShow_Hide, 0);
    if (m_pSelectPic) m_pSelectPic->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KSubGuildLine::InitWindow")
}

// Turns one member record into texts for painting. Several paths return early, so all texts are
// emptied at the start; whatever a path does not reach then stays blank and does not show the
// previous member's data.
void KSubGuildLine::UpdateMemberData(const SGuildMemberInfo& member) {
    K_GUARD_BEGIN
    for (KBasicString& text : m_astrText) text.Empty();
    // The rank is kept first: a line that ends early below (unknown map,
    // unconvertible time) must not test expel against the member shown
    // before. A rank outside 0-5 is no rank.
    m_nRank = member.m_nRank >= 0 && member.m_nRank <= 5 ? member.m_nRank : 6;
    // Rank 6 stands for no rank: both -1 and 9 become 6, and the rank text then stays empty.
    // RefreshButtonState later passes the stored value to the expel check.
    if (CGuildManager::Exists() && m_nRank <= 5) CGuildManager::Instance()->GetStrGuildRank(m_astrText[eRank], m_nRank);
    if (m_nRank > 5) Log(LOG_ERROR, u"KSubGuildLine::UpdateMemberData() rank (=%d) OUT OF RANGE\n", member.m_nRank);
    m_astrText[eComment] = member.m_strComment;
    m_byOnline = member.m_byOnline;
    m_astrText[eName] = member.m_strName;
    // An empty advice is left out altogether, since bracketing it would show a bare "[]" in the
    // row.
    if (!member.m_strAdvice.IsEmpty()) m_astrText[eAdvice] = Bracket(member.m_strAdvice);
    // Level, career, map, figure and channel are stored twice. Row() joins the bracketed forms for
    // this line's three rows, while the column table of KSubGuildMemberLine reads the plain ones.
    KBasicString level = StringText(16066);
    level += Decimal(member.m_byLevel);
    m_astrText[eLevelBr] = Bracket(level);
    m_astrText[eLevel] = Decimal(member.m_byLevel);
    if (member.m_dwLastValue != 0) m_astrText[eFigureB] = Decimal(member.m_byInitOne);
    const KBasicString career =
        CCareerManager::Exists() ? CCareerManager::Instance()->GetCareerName(member.m_byCareer) : KBasicString();
    m_astrText[eCareerBr] = Bracket(career);
    m_astrText[eCareer] = career;
    // Marked for redraw before the first early return, so the offline, unknown-map and no-channel
    // paths are repainted too.
    OnDirtyNotify();
    // An offline member ends in this branch, so the map and channel texts stay empty. The
    // last-online text is added only when a value is present and its conversion returns 0.
    if (!member.m_byOnline) {
        SetStatePicture(u"SOCIAL.SOC023");
        m_astrText[eState] = StringText(3024);
        if (member.m_dwLastValue == 0) return;
        SGameTm tm;
        if (CRentManager::TransHoursTotm(member.m_dwLastValue, tm) != 0) return;
        // The year counts from 1900 and the month from 0, so 100 and 0 are printed as 2000/1.
        m_astrText[eLastOnline].sprintf(u"%s%d/%d/%d", StringText(3122).c_str(), tm.tm_year + 1900, tm.tm_mon + 1,
                                        tm.tm_mday);
        return;
    }
    SetStatePicture(u"NSOCIAL.SOC017");
    SMapData* map = nullptr;
    // The online picture is already set at this point, but with an unknown map the map, state and
    // channel texts stay blank.
    if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(member.m_dwMapID, map) != 0 || !map) {
        Log(LOG_ERROR, u"KSubGuildLine::UpdateMemberData() map (=%u) unknown\n", member.m_dwMapID);
        return;
    }
    m_astrText[eMapBr] = Bracket(map->m_strMapName);
    m_astrText[eMap] = map->m_strMapName;
    KBasicString figure = StringText(3030);
    figure += Decimal(member.m_byValue3030);
    m_astrText[eFigureABr] = Bracket(figure);
    m_astrText[eFigureA] = Decimal(member.m_byValue3030);
    m_astrText[eState] = StringText(3023);
    // Line number 255 means that no channel text is shown, in either form.
    if (member.m_wLineNumber == 255) return;
    // Instance types 1 and 12 show one fixed text in place of a number. Elsewhere the stored
    // number counts from 0 and is shown from 1, so 0 appears as 1.
    if (map->m_eInstanceType == 1 || map->m_eInstanceType == 12) {
        m_astrText[eChannel] = StringText(9015);
        m_astrText[eChannelBr] = Bracket(m_astrText[eChannel]);
    } else {
        m_astrText[eChannelBr] = Bracket(WithNumber(16067, int32_t(member.m_wLineNumber) + 1));
        m_astrText[eChannel] = Decimal(int32_t(member.m_wLineNumber) + 1);
    }
    K_GUARD_END(u"KSubGuildLine::UpdateMemberData")
}

void KSubGuildLine::SetStatePicture(const char16_t* name) {
    K_GUARD_BEGIN
    // The icon is the line's own picture: the layout's cut rectangle and
    // jambs stay, only the picture set changes.
    if (m_pSpellTile) m_pSpellTile->CutPicSetName(name);
    K_GUARD_END(u"KSubGuildLine::SetStatePicture")
}

// Builds one of the three display rows when asked. Empty parts disappear without leaving a gap, so
// an offline member's middle row is just the name, any advice and the state. RenderWindow and
// GetDrawnTexts both use it, which keeps the reported texts equal to the drawn ones.
KBasicString KSubGuildLine::Row(int32_t row) const {
    K_GUARD_BEGIN
    KBasicString text;
    auto join = [&](std::initializer_list<EText> parts) {
        for (EText part : parts) text += m_astrText[part];
    };
    if (row == 0) {
        text = m_astrText[eRank];
        text += u"   ";
        text += m_astrText[eComment];
    } else if (row == 1) {
        join({eName, eAdvice, eState, eChannelBr});
    } else {
        join({eLevelBr, eCareerBr, eMapBr, eFigureABr, eLastOnline});
    }
    return text;
    K_GUARD_END(u"KSubGuildLine::Row")
}

void KSubGuildLine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_astrText[eName].IsEmpty()) return;
    out.PushBack(m_astrText[eName]);
    for (int32_t row = 0; row < 3; ++row) out.PushBack(Row(row));
    K_GUARD_END(u"KSubGuildLine::GetDrawnTexts")
}

void KSubGuildLine::OnIntoWindow() {
    K_GUARD_BEGIN
    m_bHover = 1;
    OnDirtyNotify();
    K_GUARD_END(u"KSubGuildLine::OnIntoWindow")
}

// Clears the flag that OnIntoWindow set; RenderWindow reads it to decide on the hover mark, so
// both changes ask for a redraw.
void KSubGuildLine::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    m_bHover = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KSubGuildLine::OnLeaveWindow")
}

// Marks itself at once, then tells the page, whose SetItemSelect clears the mark on all lines and
// sets it on the chosen one. That round trip is what keeps a single line highlighted.
int KSubGuildLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bSelected = 1;
    if (m_pParent) m_pParent->OnCommand((KGuildPage::kLineSelect << 16) | 1u, intptr_t(m_wSubID));
    // The line's own click: taken, so the world behind the window never
    // sees it (a double click there talked to the NPC behind).
    KWindowBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KSubGuildLine::OnLButtonDown")
}

int KSubGuildLine::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    // Event 3 selects the line as a click does and then has the page fill and open the member
    // state dialog.
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand((KGuildPage::kLineSelect << 16) | 3u, intptr_t(m_wSubID));
    KWindowBase::OnLButtonDBClick(origin, cursor);
    return 1;
    K_GUARD_END(u"KSubGuildLine::OnLButtonDBClick")
}

// The page has to hear of the right click first: the menu is built from its selected member, so
// opening the menu before that would aim it at the member selected earlier.
int KSubGuildLine::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand((KGuildPage::kLineSelect << 16) | 2u, intptr_t(m_wSubID));
    if (auto* page = dynamic_cast<KGuildPage*>(m_pParent); page && page->m_pMenuData && KOrvansWindowManager::Exists()) {
        // Updates the entries in the page's shared menu data; the request built next points at the
        // same data and adds this line as owner and the cursor as position.
        page->UpdateMenuData();
        SPopupMenuData request = page->MenuRequest();
        request.m_pOwner = this;
        request.m_nX = cursor.x;
        request.m_nY = cursor.y;
        KOrvansWindowManager::Instance()->CommonShowPopupMenu(request);
    }
    KWindowBase::OnRButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KSubGuildLine::OnRButtonUp")
}

int KSubGuildLine::OnCommand(uint32_t command, intptr_t param) {
    // The line is the menu's owner, so it passes a chosen item on to the page as a menu-choice
    // command. The parameter goes through unchanged, because the page reads it as a pointer to the
    // item.
    K_GUARD_BEGIN
    if (command == uint32_t(eCmd_MenuItem) && m_pParent)
        return m_pParent->OnCommand((KGuildPage::kMenuChoice << 16) | 1u, param);
    return 0;
    K_GUARD_END(u"KSubGuildLine::OnCommand")
}

// Draws in layers: the base pass, the state icon, the three rows, and last the hover and selection
// marks.
void KSubGuildLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The highlights are the line's own marks, drawn over its texts below;
    // the base pass leaves them out.
    RenderWithoutMarks(*this, m_pHoverPic, m_pSelectPic, origin, mode);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor white{255, 255, 255, 255}, grey{255, 130, 130, 140};
    // The online-state icon, 15 x 15, through the line's painter (an empty
    // picture name draws nothing).
    if (m_pSpellTile)
        m_pSpellTile->DrawSpellTile(float(x + 4), float(y + 20), float(kStateIconSize), float(kStateIconSize), 1.0f, 1.0f,
                                    0, white, mode == 1 ? 1 : 0, mode == 1 ? -1 : 0, 1);
    const KColor& colour = m_byOnline ? white : grey;
    // The rows sit 16 apart, at y + 5, y + 21 and y + 37, and start at x + 20 to clear the icon,
    // which ends at x + 19.
    for (int32_t row = 0; row < 3; ++row)
        renderer->DrawText(x + 20, y + 5 + 16 * row, Row(row).c_str(), &colour, int32_t(0), 1, 14);
    // The mouse-over mark, then the selection mark, each at the line's
    // corner whatever place the layout gives it.
    for (KWindowBase* mark : {m_bHover ? m_pHoverPic : nullptr, m_bSelected ? m_pSelectPic : nullptr}) {
        // The list holds null for a mark whose flag is off, so this test covers an inactive mark
        // as well as one without a painter.
        if (!mark || !mark->m_pSpellTile) continue;
        mark->m_pSpellTile->DrawSpellTile(float(x), float(y), float(mark->m_nWidth), float(mark->m_nHeight), 1.0f, 1.0f,
                                          0, white, mode == 1 ? 1 : 0, mode == 1 ? -1 : 0, 1);
    }
    K_GUARD_END(u"KSubGuildLine::RenderWindow")
}

// ---- the page -----------------------------------------------------------------------

void KGuildPage::Destroy() {
    // The menu data is created by this page and is not one of its children, so it is destroyed
    // here, unless something else has already done so.
    K_GUARD_BEGIN
    if (m_pMenuData && !m_pMenuData->IsDestroyed()) m_pMenuData->Destroy();
    m_pMenuData = nullptr;
    KPropertyPageBase::Destroy();
    // The entries are borrowed pointers to child windows and must not be kept once the base class
    // has destroyed them.
    m_vecLines.clear();
    K_GUARD_END(u"KGuildPage::Destroy")
}

// Finds the controls by their position in the layout: lines at 0 to 4, buttons at 5 to 11, then
// the sort box and the labels. Changing the order of the layout's children therefore means
// changing these indexes. A short layout gives null pointers and a warning, and the page carries
// on without those controls.
void KGuildPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    if (!m_pMenuData) m_pMenuData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    m_vecLines.clear();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    // A child of another type is passed over, so the lines in the vector stay gapless and
    // non-null, and the loops over it need no null test.
    for (int32_t i = 0; i < 5 && i < count; ++i)
        if (auto* line = As<KSubGuildLine>(child(i))) m_vecLines.push_back(line);
    m_pPrevBtn = AsButton(child(5));
    m_pNextBtn = AsButton(child(6));
    m_pSetupBtn = AsButton(child(7));
    m_pAddBtn = AsButton(child(8));
    m_pDelBtn = AsButton(child(9));
    m_pWhisperBtn = AsButton(child(10));
    m_pCloseBtn = AsButton(child(11));
    m_pSortBox = As<KComboBox>(child(12));
    m_pLevelText = child(13);
    m_pPageLabel = As<KLabel>(child(15));
    m_pOnlineLabel = As<KLabel>(child(16));
    m_pCountLabel = As<KLabel>(child(17));
    if (count < 18) Log(LOG_WARNING, u"KGuildPage::InitWindow() the layout gives %d of 18 children\n", count);
    auto onClick = [](KButtonBase* button, auto handler) {
        if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    onClick(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    onClick(m_pNextBtn, [this] { OnBtnNextPage(); });
    onClick(m_pSetupBtn, [this] { OnGuildSetup(); });
    onClick(m_pAddBtn, [this] { OnAddMember(); });
    onClick(m_pDelBtn, [this] { OnDelMember(); });
    onClick(m_pWhisperBtn, [this] { OnSecretTalk(); });
    onClick(m_pCloseBtn, [this] { OnClose(); });
    if (m_pSortBox) m_pSortBox->m_nIndicator = kSortBoxIndicator;
    m_nSortType = 0;
    UpdateSortData();
    // Comes last because it writes the page label and sets the arrow buttons, which have to be
    // gathered first.
    SetNowPage(0);
    K_GUARD_END(u"KGuildPage::InitWindow")
}

// The order of the five texts carries meaning: the index of the chosen entry is sent to the server
// as the sort type, so 16241 stands for type 0 and 16245 for type 4. Clearing first keeps a second
// call from doubling the list.
void KGuildPage::UpdateSortData() {
    K_GUARD_BEGIN
    if (!m_pSortBox) return;
    m_pSortBox->ClearAllString();
    for (uint32_t id = 16241; id <= 16245; ++id) m_pSortBox->AddString(StringText(id));
    m_pSortBox->SetCurSel(0, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildPage::UpdateSortData")
}

int32_t KGuildPage::GetMemberSize() const {
    K_GUARD_BEGIN
    const CGuildInfo* info = GuildRecord();
    // The count comes from the record and is capped at the size of the member array, so loops that
    // run up to it stay inside the array. Without a guild it is 0.
    return info ? std::min<int32_t>(info->m_wMemberCount, CGuildInfo::kMaxMembers) : 0;
    K_GUARD_END(u"KGuildPage::GetMemberSize")
}

// Checks the position against the array's capacity, not the member count. A slot inside the count
// can still be empty, so callers have to test the result even for a valid position; the pointer
// belongs to the guild record.
const SGuildMemberInfo* KGuildPage::GetMemberInfo(int32_t position) const {
    K_GUARD_BEGIN
    const CGuildInfo* info = GuildRecord();
    if (!info || position < 0 || position >= CGuildInfo::kMaxMembers) return nullptr;
    return info->m_apMembers[position].get();
    K_GUARD_END(u"KGuildPage::GetMemberInfo")
}

const SGuildMemberInfo* KGuildPage::GetMemberInfoByUID(uint64_t memberId) const {
    K_GUARD_BEGIN
    const int32_t n = GetMemberSize();
    // A plain search over the counted slots that passes over empty ones; an unknown id gives null.
    for (int32_t p = 0; p < n; ++p)
        if (const SGuildMemberInfo* member = GetMemberInfo(p); member && member->m_qwMemberId == memberId) return member;
    return nullptr;
    K_GUARD_END(u"KGuildPage::GetMemberInfoByUID")
}

int32_t KGuildPage::PageCount() const {
    K_GUARD_BEGIN
    const int32_t size = PageSize();
    // Rounds up so that a partly filled last page counts: 11 members at 5 per page give 2.2, so 3
    // pages. A page size of 0 gives 0 pages and avoids the division.
    return size > 0 ? int32_t(std::ceil(float(GetMemberSize()) / float(size))) : 0;
    K_GUARD_END(u"KGuildPage::PageCount")
}

// Clamps the page into range and refreshes the label and arrows. With 3 pages, 5 becomes 2 and -1
// becomes 0. Callers can therefore ask for the page before or after without checking the ends
// themselves.
void KGuildPage::SetNowPage(int32_t page) {
    K_GUARD_BEGIN
    const int32_t pages = PageCount();
    // Has to be tested before the upper bound: with no pages, page 0 would count as too high and
    // become pages - 1, which is -1.
    if (pages == 0)
        m_nPage = 0;
    else if (page >= pages)
        m_nPage = pages - 1;
    else if (page < 0)
        m_nPage = 0;
    else
        m_nPage = page;
    m_strPage = StringText(16081);
    m_strPage += Decimal(m_nPage + 1);
    m_strPage += u" / ";
    m_strPage += Decimal(pages);
    if (m_pPageLabel) m_pPageLabel->SetText(m_strPage);
    SetButtonState(m_pPrevBtn, m_nPage == 0 ? 2 : 0);
    SetButtonState(m_pNextBtn, pages >= 2 && m_nPage + 1 < pages ? 0 : 2);
    K_GUARD_END(u"KGuildPage::SetNowPage")
}

// Copies the current page's slice of the record into the lines, then brings the selection, buttons
// and totals into line with it. It changes nothing on the server, so it can be called whenever the
// record or page changes.
void KGuildPage::UpdateMemberData() {
    K_GUARD_BEGIN
    const int32_t n = GetMemberSize();
    const int32_t size = PageSize();
    if (n == 0) {
        for (KSubGuildLine* line : m_vecLines) line->ShowWindow(eShow_Hide, 0);
        // With no members left there is nothing to select; -1 is the value the other methods treat
        // as no selection.
        m_nSelectMember = -1;
    } else {
        for (int32_t k = 0; k < size; ++k) {
            // Page 1 with 5 lines and k 2 gives position 7. A line is hidden both when the
            // position lies past the last member and when its slot holds no record.
            const int32_t p = m_nPage * size + k;
            const SGuildMemberInfo* member = p < n ? GetMemberInfo(p) : nullptr;
            if (member) {
                m_vecLines[size_t(k)]->UpdateMemberData(*member);
                m_vecLines[size_t(k)]->ShowWindow(eShow_Display | eShow_Focus, 0);
            } else {
                m_vecLines[size_t(k)]->ShowWindow(eShow_Hide, 0);
            }
        }
    }
    // The lines' marks are set again from the stored position, as the page may have changed. The
    // button refresh follows the filling above because it reads the rank of the selected line.
    SetItemSelect(m_nSelectMember);
    RefreshButtonState();
    SetNowPage(m_nPage);
    const CGuildInfo* info = GuildRecord();
    m_strOnline = StringText(16314);
    m_strOnline += Decimal(info ? info->m_wOnlineCount : 0);
    if (m_pOnlineLabel) m_pOnlineLabel->SetText(m_strOnline);
    m_strCountText = UIString(6123);
    m_strCountText += Decimal(n);
    m_strCountText += u" / ";
    m_strCountText += Decimal(info ? info->m_wMemberLimit : 0);
    if (m_pCountLabel) m_pCountLabel->SetText(m_strCountText);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildPage::UpdateMemberData")
}

void KGuildPage::SetItemSelect(int32_t position) {
    K_GUARD_BEGIN
    m_nSelectMember = position;
    for (KSubGuildLine* line : m_vecLines) line->m_bSelected = 0;
    const int32_t local = position - m_nPage * PageSize();
    if (position != -1 && local >= 0 && local < PageSize()) {
        m_vecLines[size_t(local)]->m_bSelected = 1;
        OnDirtyNotify();
    }
    K_GUARD_END(u"KGuildPage::SetItemSelect")
}

// Sets each button from the player's rights and the selection: 8 is the right tested for adding a
// member, and 16, together with the target's rank, the one for expelling. State 2 disables a
// button.
void KGuildPage::RefreshButtonState() {
    K_GUARD_BEGIN
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    SetButtonState(m_pAddBtn, guild && guild->CheckAuthority(8) ? 0 : 2);
    SetButtonState(m_pCloseBtn, 0);
    const int32_t local = m_nSelectMember - m_nPage * PageSize();
    // A selection on another page counts as none here, so expel and whisper are off unless the
    // selected member is visible.
    if (m_nSelectMember == -1 || local < 0 || local >= PageSize()) {
        SetButtonState(m_pDelBtn, 2);
        SetButtonState(m_pWhisperBtn, 2);
        return;
    }
    SetButtonState(m_pDelBtn, guild && guild->CheckAuthority(16, m_vecLines[size_t(local)]->m_nRank) ? 0 : 2);
    // While the page is blocked the whisper button is left as SetUIBlock set it; enabling it here
    // would undo the block on the next refresh.
    if (!m_bUIBlock) SetButtonState(m_pWhisperBtn, 0);
    K_GUARD_END(u"KGuildPage::RefreshButtonState")
}

void KGuildPage::SetUIBlock(int32_t block) {
    K_GUARD_BEGIN
    m_bUIBlock = block;
    const int32_t state = block ? 2 : 0;
    // Sets the state only when it differs, so repeated calls with the same value leave the button
    // untouched.
    if (m_pWhisperBtn && m_pWhisperBtn->m_nButtonState != state) m_pWhisperBtn->SetButtonDefaultState(state);
    K_GUARD_END(u"KGuildPage::SetUIBlock")
}

void KGuildPage::UpdateGuildName(const KBasicString& name) {
    K_GUARD_BEGIN
    m_strCaption = UIString(6122);
    m_strCaption += name;
    OnDirtyNotify();
    K_GUARD_END(u"KGuildPage::UpdateGuildName")
}

void KGuildPage::UpdateGuildLeaderName(const KBasicString& name) {
    K_GUARD_BEGIN
    m_strLeaderName = name;
    OnDirtyNotify();
    K_GUARD_END(u"KGuildPage::UpdateGuildLeaderName")
}

void KGuildPage::UpdateGuildLev(int32_t level) {
    // The level text is an optional child; without it there is nowhere to show the level and the
    // call does nothing.
    K_GUARD_BEGIN
    if (!m_pLevelText) return;
    KBasicString text = StringText(3005);
    text += Decimal(level);
    m_pLevelText->SetStaticText(text, 0);
    K_GUARD_END(u"KGuildPage::UpdateGuildLev")
}

// Reuses the online text built by the last UpdateMemberData and adds the member limit, so the
// online figure is as recent as that call while the limit is read now.
void KGuildPage::GetMemberOnlineCount(KBasicString& out) const {
    K_GUARD_BEGIN
    out = m_strOnline;
    if (const CGuildInfo* info = GuildRecord()) {
        out += u" / ";
        out += Decimal(info->m_wMemberLimit);
    }
    K_GUARD_END(u"KGuildPage::GetMemberOnlineCount")
}

int KGuildPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    // Filled before the server is told, because the notify message sends m_nPage and the refill
    // may clamp it to the pages that exist.
    if (shown) UpdateMemberData();
    // The server hears of the view once when it starts and once when it
    // stops: the window's hide reaches the page twice (the page manager's
    // and the window's own), and a page never shown was never told.
    if (shown || m_bToldShown) SendShowUIUpdate(shown);
    // For show, hide, hide, the server is sent 1, then 0, then nothing, as the flag is already 0
    // at the second hide.
    m_bToldShown = shown ? 1 : 0;
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KGuildPage::OnShowWindow")
}

// Sends the state together with the current page. It needs both a main player and the guild
// manager, and otherwise just logs.
void KGuildPage::SendShowUIUpdate(int32_t shown) {
    K_GUARD_BEGIN
    if (KPlayerFace::MainPlayer() && CGuildManager::Exists())
        CGuildManager::C2SSetNotifyState(shown ? 1 : 0, m_nPage);
    else
        Log(LOG_ERROR, u"KGuildPage::SendShowUIUpdate() no main player\n");
    K_GUARD_END(u"KGuildPage::SendShowUIUpdate")
}

// Receives what the lines, the popup menu and the sort box report. The high half of the command
// names the group and the low half the event; in the parameter, the low half carries the line or
// entry index.
int KGuildPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t sub = command >> 16, event = command & 0xFFFFu;
    const int32_t low = int32_t(uint32_t(param) & 0xFFFFu);
    if (sub == kLineSelect && (event == 1 || event == 2 || event == 3)) {
        if (low >= PageSize()) {
            Log(LOG_ERROR, u"KGuildPage::OnCommand() eCmd_FriendLineSelect wSubID (=%d) OUT OF RANGE\n", low);
            return 0;
        }
        SetItemSelect(m_nPage * PageSize() + low);
        RefreshButtonState();
        if (event == 3) {
            const SGuildMemberInfo* member = GetMemberInfo(m_nSelectMember);
            KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
            auto* view = windows ? windows->FindDialog<KOrvanGuildMemberStateDlg>(KOrvanGuildMemberStateDlg::kKind)
                                 : nullptr;
            // The selection has already succeeded, so a missing dialog still counts as handled;
            // only a selected slot without a record is reported as failed.
            if (!view) return 1;
            if (!member) {
                Log(LOG_ERROR, u"KGuildPage::OnCommand() m_nMemberIndex (=%d) pointing to a null member\n",
                    m_nSelectMember);
                return 0;
            }
            // The dialog is filled before it is opened, so it does not appear with the data of the
            // member shown before.
            view->UpdateMemberData(*member);
            windows->LockDialog(KOrvanGuildMemberStateDlg::kKind, 0, 1, 0);
        }
        return 1;
    }
    if (sub == kMenuChoice && event == 1) {
        // Here the whole parameter is a pointer to the chosen menu item, not packed halves, and
        // zero means that there is no item to act on.
        if (param == 0 || !KOrvansWindowManager::Exists()) return 1;
        SPopupMenuChoice choice;
        choice.m_nMenuClass = 0;
        choice.m_dwSource = 6;
        choice.m_pMenuItem = reinterpret_cast<SMenuItem*>(param);
        choice.m_pMenuData = m_pMenuData;
        KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        return 1;
    }
    if (command == 0x10005u && int32_t(uint32_t(param) >> 16) == kSortBoxIndicator) {
        const int32_t entries = m_pSortBox ? m_pSortBox->GetCount() : 0;
        if (low >= entries) {
            Log(LOG_ERROR, u"KFriendPage::OnCommand() eCmd_SelChange ComboSetSort wSubID (=%d) OUT OF RANGE \n", low);
            return 0;
        }
        m_nSortType = low;
        // The page goes back to 0 and refills only when the request returns 0. The check for a
        // record comes first, since it also guards the use of Instance().
        if (GuildRecord() && CGuildManager::Instance()->C2SChangeSortType(uint8_t(m_nSortType)) == 0) {
            SetNowPage(0);
            UpdateMemberData();
        }
        return 1;
    }
    // Any other command stops here: passed on, it would reach the window
    // the page sits in as if the page had sent it.
    return 0;
    K_GUARD_END(u"KGuildPage::OnCommand")
}

// Draws the page back, the caption and the children in that order, so that the children stay on
// top.
void KGuildPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    DialogCache::DrawPageBackOverParent(*this, origin, mode);
    KRenderInterface* renderer = g_KRenderInterface;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    if (renderer) {
        // Opaque white whatever the page's alpha (the back picture alone
        // takes it), as the line texts are.
        const KColor white{255, 255, 255, 255};
        renderer->DrawText(x + 7, y + 10, m_strCaption.c_str(), &white, int32_t(0), 1, 14);
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    // While debug output is on: the member count and the records held, and
    // the player's guild id, at the page's right edge.
    if (!renderer || DebugMessageLevel == kDebugMessageLevelOff) return;
    // Takes the manager's pointer directly and not through GuildRecord(), so the debug figures
    // also appear when a record is held without the guild flag. The two counts differ while some
    // counted slots are still empty.
    const CGuildInfo* info = CGuildManager::Exists() ? CGuildManager::Instance()->m_pGuildInfo.get() : nullptr;
    int32_t count = 0, held = 0;
    if (info) {
        count = info->m_wMemberCount;
        for (int32_t i = 0; i < count && i < int32_t(std::size(info->m_apMembers)); ++i) held += info->m_apMembers[i] ? 1 : 0;
    }
    const KColor grey{255, 130, 130, 140};
    KBasicString members, guild;
    members.sprintf(u"(Debug)人數:%d, 已讀取:%d", count, held);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    guild.sprintf(u"(Debug)GuildID:%llu", static_cast<unsigned long long>(main ? main.GetGuildID() : 0));
    renderer->DrawText(x + m_nWidth, y, members.c_str(), &grey, int32_t(0), 1, 14);
    renderer->DrawText(x + m_nWidth, y + 18, guild.c_str(), &grey, int32_t(0), 1, 14);
    K_GUARD_END(u"KGuildPage::RenderWindow")
}

// Describes the selected member for the popup menu. Without a selection the position is -1, the
// lookup gives null, and the target fields keep their defaults.
SPopupMenuData KGuildPage::MenuRequest() const {
    K_GUARD_BEGIN
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = kMenuEntrySet;
    request.m_pMenuData = m_pMenuData;
    request.m_nPopupKind = 0;
    if (const SGuildMemberInfo* member = GetMemberInfo(m_nSelectMember)) {
        // The record's byte as the server sent it: the line shows any
        // non-zero byte as online, and so does the menu.
        request.m_byTargetOnline = member->m_byOnline;
        // The 64-bit id travels as two 32-bit halves: 0x100000002 gives low 2 and high 1.
        request.m_dwTargetIdLow = uint32_t(member->m_qwMemberId);
        request.m_dwTargetIdHigh = uint32_t(member->m_qwMemberId >> 32);
        request.m_strTargetName = member->m_strName;
    }
    return request;
    K_GUARD_END(u"KGuildPage::MenuRequest")
}

void KGuildPage::UpdateMenuData() {
    K_GUARD_BEGIN
    if (!m_pMenuData || !KOrvansWindowManager::Exists()) return;
    // The request is a local that is dropped afterwards; what the menu opened next can share with
    // this call is the menu data it points to.
    SPopupMenuData request = MenuRequest();
    KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
    K_GUARD_END(u"KGuildPage::UpdateMenuData")
}

// Leaves the clamping to SetNowPage and compares the page before and after. On page 0 the step
// back changes nothing, so no message goes out. The refill has to follow SetNowPage, as it reads
// m_nPage.
void KGuildPage::OnBtnPrevPage() {
    K_GUARD_BEGIN
    const int32_t before = m_nPage;
    SetNowPage(m_nPage - 1);
    UpdateMemberData();
    if (m_nPage != before) SendNextPageUpdate();
    K_GUARD_END(u"KGuildPage::OnBtnPrevPage")
}

void KGuildPage::OnBtnNextPage() {
    K_GUARD_BEGIN
    const int32_t before = m_nPage;
    SetNowPage(m_nPage + 1);
    UpdateMemberData();
    // The server is told only of a real change, so pressing Next on the last page costs a refill
    // but no message.
    if (m_nPage != before) SendNextPageUpdate();
    K_GUARD_END(u"KGuildPage::OnBtnNextPage")
}

void KGuildPage::SendNextPageUpdate() {
    K_GUARD_BEGIN
    if (GuildRecord()) CGuildManager::Instance()->C2SSetMemberListPageIndex(uint8_t(m_nPage));
    K_GUARD_END(u"KGuildPage::SendNextPageUpdate")
}

// Hides the whole social window, not just this page.
void KGuildPage::OnClose() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, eDialog_SocialDlg, 0);
    K_GUARD_END(u"KGuildPage::OnClose")
}

void KGuildPage::OnGuildSetup() {
    K_GUARD_BEGIN
    if (Disabled(m_pSetupBtn) || !KWindowManager::Exists()) return;
    // The form ENABLENEWGUILDSETUPUI selects, its president page reloaded
    // from the guild record before the window shows.
    KOrvanGuildSetupDlg* window = KOrvanGuildSetupDlg::FindInUse();
    if (!window) return;
    // Done before the window is shown, so that it opens with the current guild data.
    if (KGuildPresidentPage* president = window->PresidentPage()) president->UpdateSetupData();
    KWindowManager::Instance()->ShowDialog(eShow_Display | eShow_Focus, window->GetDialogKind(), 0);
    K_GUARD_END(u"KGuildPage::OnGuildSetup")
}

void KGuildPage::OnAddMember() {
    // The right is asked for again because the button shows what RefreshButtonState found at its
    // last run, and rights may have changed since.
    K_GUARD_BEGIN
    if (Disabled(m_pAddBtn) || !CGuildManager::Exists() || !CGuildManager::Instance()->CheckAuthority(8)) return;
    OpenPopupInput(m_pParent, &SSocialWindowHooks::AddMemberInput, 16068, 16, false);
    K_GUARD_END(u"KGuildPage::OnAddMember")
}

void KGuildPage::CreateGildName() {
    K_GUARD_BEGIN
    OpenPopupInput(m_pParent, &SSocialWindowHooks::GuildNameInput, 16090, 16, false);
    K_GUARD_END(u"KGuildPage::CreateGildName")
}

// Asks with the same text as CreateGildName; the two differ in the hook that receives the name, so
// the hook decides between founding and renaming.
void KGuildPage::ChangeGuildName() {
    K_GUARD_BEGIN
    OpenPopupInput(m_pParent, &SSocialWindowHooks::ChangeGuildNameInput, 16090, 16, false);
    K_GUARD_END(u"KGuildPage::ChangeGuildName")
}

// Passes the entered name on and hands the manager's result back, so the caller can tell whether
// the request went through.
int KGuildPage::UpdateInputGuildName(const KBasicString& name) {
    K_GUARD_BEGIN
    return CGuildManager::Instance()->C2SCreateNewGuild(name);
    K_GUARD_END(u"KGuildPage::UpdateInputGuildName")
}

int KGuildPage::UpdateBtnAddMember(const KBasicString& name) {
    K_GUARD_BEGIN
    return CGuildManager::Instance()->C2SAddGuildMember(name);
    K_GUARD_END(u"KGuildPage::UpdateBtnAddMember")
}

void KGuildPage::OnDelMember() {
    // No selection ends quietly, as that is an ordinary state. A position outside the list or an
    // empty slot is logged, since it means that the selection no longer fits the record.
    K_GUARD_BEGIN
    if (Disabled(m_pDelBtn) || m_nSelectMember == -1) return;
    if (m_nSelectMember < 0 || m_nSelectMember >= GetMemberSize()) {
        Log(LOG_ERROR, u"KGuildPage::OnDelMember() m_nMemberIndex (=%d) OUT OF RANGE\n", m_nSelectMember);
        return;
    }
    const SGuildMemberInfo* member = GetMemberInfo(m_nSelectMember);
    if (!member) {
        Log(LOG_ERROR, u"KGuildPage::OnDelMember() m_nMemberIndex (=%d)  pointing to a null member\n",
            m_nSelectMember);
        return;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // An engaged message box stops a second question from opening over the first, and the expel
    // right is tested against the rank in the record, not the one the line stored.
    if (!main || main.IsMessageBoxEngaged() || !CGuildManager::Instance()->CheckAuthority(16, member->m_nRank)) return;
    main.SetMessageBoxPending(1);
    // The member's id goes along with the question, low half first, so the answer concerns the
    // member named in the box even if another line is selected meanwhile.
    const uint32_t data[2] = {uint32_t(member->m_qwMemberId), uint32_t(member->m_qwMemberId >> 32)};
    KOrvansWindowManager::MessageBox(3016, member->m_strName, nullptr, 0, 24, main.Get(), &KPlayerFace::MessageDlgCallBack,
                                     4, 4, 1, 0, 9, 0, data, int32_t(sizeof(data)), 0.0f, 0, 1, 1);
    K_GUARD_END(u"KGuildPage::OnDelMember")
}

void KGuildPage::OnSecretTalk() {
    K_GUARD_BEGIN
    if (Disabled(m_pWhisperBtn) || m_nSelectMember == -1) return;
    if (m_nSelectMember < 0 || m_nSelectMember >= GetMemberSize()) {
        Log(LOG_ERROR, u"KGuildPage::OnSecretTalk() m_nMemberIndex (=%d) OUT OF RANGE\n", m_nSelectMember);
        return;
    }
    // Without a chat window there is nowhere to whisper, so the call ends before the member is
    // looked up.
    if (!SGameMessageHooks::HasChatWindow()) return;
    const SGuildMemberInfo* member = GetMemberInfo(m_nSelectMember);
    if (!member) {
        Log(LOG_ERROR, u"KGuildPage::OnSecretTalk() pMemberInfo is null!! m_nMemberIndex (=%d)\n", m_nSelectMember);
        return;
    }
    SSocialWindowHooks::WhisperTo(member->m_strName);
    K_GUARD_END(u"KGuildPage::OnSecretTalk")
}

void KGuildPage::ExpandGuildMember() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Sets the flag before the box opens; MessageDlgCallBack clears it once there is an answer.
    if (main) main.SetMessageBoxPending(1);
    KOrvansWindowManager::MessageBox(3095, nullptr, nullptr, 0, 24, this, &KGuildPage::MessageDlgCallBack, 4, 4,
                                     1, 0, 0, 1, nullptr, 0, 0.0f, 0, 1, 1);
    K_GUARD_END(u"KGuildPage::ExpandGuildMember")
}

void KGuildPage::MessageDlgCallBack(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    // Answer 8 sends the request, 16 closes without doing anything, and other values are logged.
    if (answer == 8) {
        // Expand the member limit: 26/62 ext 77, the rest zero.
        CMessageWriter m;
        WriteProtoHeader(m, 2, 26, 62);
        m.WriteU8(77);
        m.WriteZeros(11);
        SendGameMessage(m, false);
    } else if (answer != 16) {
        Log(LOG_ERROR, u"KGuildPage::MessageDlgCallBack() answer (=%d) Fatal error!!\n", int32_t(answer));
    }
    (void)owner;
    K_GUARD_END(u"KGuildPage::MessageDlgCallBack")
}
