// KFriendPage and KSubFriendLine: the social window's friend list page.
#include "chat/KFriendPage.h"

#include <string>

#include "base/MapRecords.h"
#include "character/CareerManager.h"
#include "chat/FriendsManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "ui/SocialWindowSupport.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "chat/KOrvanSocialDlg.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KPopupMenu.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

// Shows a friend list one page at a time, with a select, delete, whisper or menu action for the
// chosen friend. CFriendsManager holds the records; the page hands its rows friend ids, asks the
// server for records it lacks, and fills the rows only when nothing is left to ask for. A row
// reports mouse clicks to its parent as commands carrying its row number, and the page turns that
// number into a list index. Selection is kept as both an index and a friend id, and the actions
// look the friend up by id. InitWindow must have bound the layout's children before rows or
// buttons can be used, yet each bound pointer may stay null.
IMPLEMENT_KRUNTIME_CLASS(KSubFriendLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KFriendPage, KPropertyPageBase, 0)

using namespace social_wire;

void KSubFriendLine::class_PropertiesSetup() {}
void KFriendPage::class_PropertiesSetup() {}

namespace {

// Puts a text in square brackets, so "12" becomes "[12]". An empty text gives "[]", which is why
// the row uses dotted placeholders for unknown values instead.
KBasicString Bracket(const KBasicString& inner) {
    KBasicString text(u"[");
    text += inner;
    text += u"]";
    return text;
}

}  // namespace

// ---- the row ----------------------------------------------------------------------

int KSubFriendLine::XMLSetProperties(TiXmlElement* element) {
    // The row number read here is what the mouse handlers later send to the page, so each row in
    // the layout needs its own number below kRows. It is read before the base class handles the
    // rest of the element.
    K_GUARD_BEGIN
    ReadSubID(element, KFriendPage::kRows, u"KSubFriendLine::XMLSetProperties() SubID (=%d) out of range, row 0 kept\n");
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubFriendLine::XMLSetProperties")
}

// A new row starts with neither picture visible. The layout may leave out either one, hence the
// null checks.
void KSubFriendLine::InitWindow() {
    K_GUARD_BEGIN
    KSocialRowBase::InitWindow();
    if (m_pHoverPic) m_pHoverPic->ShowWindow(eShow_Hide, 0);
    if (m_pSelectPic) m_pSelectPic->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KSubFriendLine::InitWindow")
}

// Turns one record into the ready-made texts that RenderWindow draws. A row is reused for
// different friends as pages change, so every text has to be set or cleared on each full update,
// or something of the previous friend would stay visible.
void KSubFriendLine::UpdateFriendData(const SFriendData& record) {
    K_GUARD_BEGIN
    m_qwFriendUID = record.uid;
    m_strName = record.Name();
    if (!record.online) {
        m_byOnline = 0;
        m_strPicture = KBasicString(u"SOCIAL.SOC023");
        // Clears all six texts that only an online friend has. RenderWindow relies on this: with
        // the level, career, location and career level empty, it leaves out the second text line.
        m_strMessage = m_strLevel = m_strCareer = m_strLocation = m_strLine = m_strCareerLevel = KBasicString();
        m_strState = StringText(4516);
        OnDirtyNotify();
        return;
    }
    m_byOnline = 1;
    m_strPicture = KBasicString(u"NSOCIAL.SOC017");
    m_strMessage = record.PersonMsg();
    // A friend without a message still gets a visible mark after the name.
    if (m_strMessage.IsEmpty()) m_strMessage = KBasicString(u"...");
    // Level 0 counts as unknown and gets a placeholder. Otherwise the number follows text 16069
    // inside the brackets, so level 12 gives "[", the text, then "12]".
    if (record.level != 0) {
        KBasicString inner = StringText(16069);
        inner += Decimal(record.level);
        m_strLevel = Bracket(inner);
    } else {
        m_strLevel = KBasicString(u"[...]");
    }
    // Career 0 is unknown too, and the name can be looked up only while the career manager exists;
    // in both cases the placeholder is shown.
    if (record.career != 0 && CCareerManager::Exists())
        m_strCareer = Bracket(CCareerManager::Instance()->GetCareerName(record.career));
    else
        m_strCareer = KBasicString(u"[....]");
    // Stays null when the record has no map, in which case the check on the instance type below is
    // skipped and the ordinary line number is shown.
    SMapData* map = nullptr;
    if (record.mapId == 0) {
        m_strLocation = KBasicString(u"[........]");
    } else {
        if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(record.mapId, map) != 0 || !map)
            return;
        m_strLocation = Bracket(map->m_strMapName);
    }
    KBasicString level = StringText(3030);
    level += Decimal(record.jobLev);
    m_strCareerLevel = Bracket(level);
    // On maps of these two instance types a fixed text replaces the line number.
    if (map && (map->m_eInstanceType == 1 || map->m_eInstanceType == 12)) {
        m_strLine = Bracket(StringText(9015));
    } else {
        KBasicString format = StringText(16070);
        KBasicString line;
        // Lines are stored from 0 and shown from 1: a stored 2 is shown as 3.
        line.sprintf(u"%d", int32_t(record.line) + 1);
        // The line text's format takes one number; a text without a "%d"
        // shows the number after it.
        std::u16string shown(format.View());
        const size_t at = shown.find(u"%d");
        if (at != std::u16string::npos)
            shown.replace(at, 2, line.View());
        else
            shown += line.View();
        m_strLine = Bracket(KBasicString(std::u16string_view(shown)));
    }
    m_strState = StringText(4515);
    OnDirtyNotify();
    K_GUARD_END(u"KSubFriendLine::UpdateFriendData")
}

// Changes only the row's own mark. The page's selected index and id are not touched here.
void KSubFriendLine::SetSelected(int32_t selected) {
    K_GUARD_BEGIN
    m_bSelected = selected;
    OnDirtyNotify();
    K_GUARD_END(u"KSubFriendLine::SetSelected")
}
// The friend row redraws as the hover changes.

int KSubFriendLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bSelected = 1;
    if (m_pParent) m_pParent->OnCommand((kFriendLineSelect << 16) | 1u, intptr_t(m_wSubID));
    OnDirtyNotify();
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KSubFriendLine::OnLButtonDown")
}

// Event 2 selects the row just as a left click does. That has to come first, because MenuRequest
// describes the page's selected friend; opening the menu before selecting would describe the
// previous one.
int KSubFriendLine::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand((kFriendLineSelect << 16) | 2u, intptr_t(m_wSubID));
    if (auto* page = dynamic_cast<KFriendPage*>(m_pParent); page && page->m_pMenuData && KOrvansWindowManager::Exists()) {
        // Refreshes the menu's contents for the new selection before a second request, completed
        // with owner and position, opens it.
        page->UpdateMenuData();
        SPopupMenuData request = page->MenuRequest();
        // With the row as owner, the chosen entry comes back to KSubFriendLine::OnCommand, which
        // passes it on to the page.
        request.m_pOwner = this;
        request.m_nPopupKind = 0;
        request.m_nX = cursor.x;
        request.m_nY = cursor.y;
        KOrvansWindowManager::Instance()->CommonShowPopupMenu(request);
    }
    return KWindowBase::OnRButtonUp(origin, cursor);
    K_GUARD_END(u"KSubFriendLine::OnRButtonUp")
}

// Relays a menu choice to the page as kMenuChoice with event 1 and leaves the parameter as it
// came. Any other command, or a row without a parent, returns 0.
int KSubFriendLine::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command == uint32_t(eCmd_MenuItem) && m_pParent)
        return m_pParent->OnCommand((KFriendPage::kMenuChoice << 16) | 1u, param);
    return 0;
    K_GUARD_END(u"KSubFriendLine::OnCommand")
}

// Appends the row's texts without clearing the list first, skipping empty ones. An offline friend
// therefore adds at most the name and the state.
void KSubFriendLine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString* text : {&m_strName, &m_strState, &m_strMessage, &m_strLevel, &m_strCareer,
                                     &m_strLocation, &m_strLine, &m_strCareerLevel})
        if (!text->IsEmpty()) out.PushBack(*text);
    K_GUARD_END(u"KSubFriendLine::GetDrawnTexts")
}

// Draws in layers: the window without its marks, then picture and texts, then the marks on top.
// Coordinates are the parent's origin plus the row's own position.
void KSubFriendLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    RenderWithoutMarks(origin, mode);
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    if (KRenderInterface* renderer = g_KRenderInterface) {
        // Alpha is the first field of the colour. The picture takes it from the window and so
        // fades with it, unlike the texts.
        const KColor markColour{GetAlphaLevel(0), 255, 255, 255};
        // The texts are opaque whatever the window's alpha: white online,
        // 0x8C8282FF offline.
        const KColor white{255, 255, 255, 255}, grey{255, 130, 130, 140};
        // The online mark, 15 x 15.
        if (!m_strPicture.IsEmpty())
            renderer->DrawTile(m_strPicture, 0.0f, 0.0f, float(x + 4), float(y + 13), 15.0f, 15.0f, 1.0f, 1.0f, 0,
                               &markColour, mode == 1 ? 1 : 0, mode == 1 ? 0xFFFFFFFFu : 0u, 1);
        const KColor* colour = m_byOnline == 1 ? &white : &grey;
        KBasicString first = m_strName;
        first += u" ";
        first += m_strMessage;
        renderer->DrawText(x + 20, y + 5, first.c_str(), colour, int32_t(0), 1, 14);
        KBasicString second = m_strLevel;
        second += m_strCareer;
        second += m_strLocation;
        second += m_strCareerLevel;
        // Skipped when all four parts are empty, as for an offline friend.
        if (!second.IsEmpty()) renderer->DrawText(x + 20, y + 22, second.c_str(), colour, int32_t(0), 1, 14);
        KBasicString third = m_strState;
        third += m_strLine;
        // The state line moves up when there is no second line: it is drawn at y + 22 for an
        // offline friend and at y + 39 below a second line.
        renderer->DrawText(x + 20, second.IsEmpty() ? y + 22 : y + 39, third.c_str(), colour, int32_t(0), 1, 14);
    }
    RenderMarks(x, y, mode);
    K_GUARD_END(u"KSubFriendLine::RenderWindow")
}

// ---- the page -----------------------------------------------------------------------

KFriendPage* KFriendPage::Find() {
    K_GUARD_BEGIN
    KOrvanSocialDlg* social = KOrvanSocialDlg::Find();
    return social ? social->m_pFriendPage : nullptr;
    K_GUARD_END(u"KFriendPage::Find")
}

// Both the window and the page are tested, since a page can be unhidden inside a hidden window.
KFriendPage* KFriendPage::FindShown() {
    K_GUARD_BEGIN
    KOrvanSocialDlg* social = KOrvanSocialDlg::Find();
    KFriendPage* page = social ? social->m_pFriendPage : nullptr;
    return page && !social->IsHidden() && !page->IsHidden() ? page : nullptr;
    K_GUARD_END(u"KFriendPage::FindShown")
}

// Clears the row pointers so that code running before InitWindow finds null and skips them.
void KFriendPage::Init() {
    K_GUARD_BEGIN
    KPropertyPageBase::Init();
    for (KSubFriendLine*& row : m_apRow) row = nullptr;
    K_GUARD_END(u"KFriendPage::Init")
}

// The page owns the menu data it created in InitWindow. It is destroyed only if that has not
// happened already, and the pointer is cleared so nothing uses it afterwards.
void KFriendPage::Destroy() {
    K_GUARD_BEGIN
    if (m_pMenuData && !m_pMenuData->IsDestroyed()) m_pMenuData->Destroy();
    m_pMenuData = nullptr;
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KFriendPage::Destroy")
}

// Builds a fresh request on each call from the current group and selection. Without a selection,
// or when the manager has no record for the id, the target fields keep their defaults.
SPopupMenuData KFriendPage::MenuRequest() const {
    K_GUARD_BEGIN
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = kFriendMenuEntrySet;
    request.m_pMenuData = m_pMenuData;
    request.m_dwFriendGroup = uint32_t(m_nGroup);
    // The selected friend, as delete and whisper take it: also when the
    // selection lies on another page than the one shown.
    const uint64_t uid = m_nSelectIndex >= 0 ? m_qwSelectUID : 0;
    if (const SFriendData* record = uid ? CFriendsManager::Instance()->GetFriendDataByUID(uid) : nullptr) {
        request.m_byTargetOnline = record->online == 1 ? 1 : 0;
        // The 64-bit id is split into two halves: 0x0000000500000007 gives low 7 and high 5.
        request.m_dwTargetIdLow = uint32_t(record->uid);
        request.m_dwTargetIdHigh = uint32_t(record->uid >> 32);
        request.m_strTargetName = record->Name();
    }
    return request;
    K_GUARD_END(u"KFriendPage::MenuRequest")
}

void KFriendPage::UpdateMenuData() {
    K_GUARD_BEGIN
    if (!m_pMenuData || !KOrvansWindowManager::Exists()) return;
    SPopupMenuData request = MenuRequest();
    KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
    K_GUARD_END(u"KFriendPage::UpdateMenuData")
}

void KFriendPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    // Children are bound by position, so the order of the calls below must match the order in the
    // layout. Adding or moving a control in one place only would shift every pointer after it.
    int32_t next = 0;
    const int32_t count = m_vecChild.Count();
    auto take = [&]() -> KWindowBase* { return next < count ? m_vecChild[next++] : nullptr; };
    bool stop = false;
    auto get = [&]() -> KWindowBase* {
        // Once a child is missing, all later calls return null as well, so a short layout leaves
        // the remaining pointers null.
        if (stop) return nullptr;
        KWindowBase* w = take();
        if (!w) stop = true;
        return w;
    };
    m_pAdviseEdit = As<KOrvanPopupEdit>(get());
    m_pGroupBox = As<KComboBox>(get());
    for (KSubFriendLine*& row : m_apRow) row = As<KSubFriendLine>(get());
    m_pSortBox = As<KComboBox>(get());
    m_pPrevBtn = AsButton(get());
    m_pNextBtn = AsButton(get());
    m_pAddBtn = AsButton(get());
    m_pDelBtn = AsButton(get());
    m_pWhisperBtn = AsButton(get());
    m_pCloseBtn = AsButton(get());
    // These three children are skipped, not stored; the loop keeps the two labels after them in
    // step.
    for (int i = 0; i < 3; ++i) get();  // decoration
    m_pPageLabel = As<KLabel>(get());
    m_pOnlineLabel = As<KLabel>(get());

    // Created once and kept if InitWindow runs again; Destroy releases it.
    if (!m_pMenuData) m_pMenuData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    if (m_pAdviseEdit) {
        m_pAdviseEdit->SetPopupCallBack(m_pParent, &KOrvanSocialDlg::UpdateFriendPage_AdviseMsg);
        m_pAdviseEdit->SetMaxValue(SFriendData::kMessageUnits - 1);
    }
    // The indicators let OnCommand tell which of the two combo boxes sent a selection change.
    if (m_pGroupBox) m_pGroupBox->m_nIndicator = kGroupBoxIndicator;
    if (m_pSortBox) m_pSortBox->m_nIndicator = kSortBoxIndicator;
    // Group and sort type start at values set here, and UpdateSortData selects entry 0 to agree
    // with sort type 0.
    m_nGroup = CFriendsManager::kAllGroup;
    m_nSortType = 0;
    UpdateSortData();
    // The buttons call back into this page, so the handlers must not outlive it.
    OnClick(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    OnClick(m_pNextBtn, [this] { OnBtnNextPage(); });
    OnClick(m_pAddBtn, [this] { OnAddFriend(); });
    OnClick(m_pDelBtn, [this] { OnDelFriend(); });
    OnClick(m_pWhisperBtn, [this] { OnSecretTalk(); });
    OnClick(m_pCloseBtn, [this] { OnClose(); });
    RefreshButtonState();
    K_GUARD_END(u"KFriendPage::InitWindow")
}

int KFriendPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    CFriendsManager* friends = CFriendsManager::Instance();
    // The flag is not cleared here, so the request is repeated on each show while it is set.
    if (shown && m_bAskStructure) friends->C2SGetFriendStru();
    // The server is told when the view starts and when it stops (not when
    // the layout hides a page that was never shown).
    if (shown || m_bToldShown) friends->C2SSetShowUI(shown ? 1 : 0);
    m_bToldShown = shown ? 1 : 0;
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KFriendPage::OnShowWindow")
}

void KFriendPage::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KPropertyPageBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KFriendPage::TickWindow")
}

// Handles row selection, menu choices and combo box changes, and leaves the rest to the base
// class. It returns 1 when a command was handled and 0 when an index was refused.
int KFriendPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t sub = command >> 16, event = command & 0xFFFFu;
    if (sub == kFriendLineSelect && (event == 1 || event == 2)) {
        const int32_t row = int32_t(param);
        // A row past the page is a layout's fault: logged and ignored.
        if (row < 0 || row >= kRows) {
            Log(LOG_ERROR, u"KFriendPage::OnCommand() eCmd_FriendLineSelect wSubID (=%d) OUT OF RANGE\n", row);
            return 0;
        }
        // Turns a row into an index in the whole list: row 3 on page 2 becomes 2 * kRows + 3.
        SetItemSelect(m_nPage * kRows + row);
        RefreshButtonState();
        return 1;
    }
    if (sub == kMenuChoice && event == 1) {
        // An empty choice counts as handled, although nothing is done.
        if (param == 0 || !KOrvansWindowManager::Exists()) return 1;
        SPopupMenuChoice choice;
        choice.m_nMenuClass = 0;
        choice.m_dwSource = 6;
        // The parameter carries a pointer to the menu item, so the item must still exist when the
        // command arrives.
        choice.m_pMenuItem = reinterpret_cast<SMenuItem*>(param);
        choice.m_pMenuData = m_pMenuData;
        choice.m_nParam = m_nGroup;
        KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        return 1;
    }
    if (command == 0x10005u) {
        // The high word names the combo box and the low word the entry: 0x00020003 means box 2,
        // entry 3. The entry is at most 65535 and never negative, so the checks below need only an
        // upper bound.
        const int32_t which = int32_t(uint32_t(param) >> 16), index = int32_t(uint32_t(param) & 0xFFFFu);
        int32_t pages = 0, page = 0;
        if (which == kGroupBoxIndicator) {
            if (!m_pGroupBox || index >= m_pGroupBox->GetCount() || index >= CFriendsManager::kGroupCount) {
                Log(LOG_ERROR, u"KFriendPage::OnCommand() eCmd_SelChange wSubID (=%d) OUT OF RANGE\n", index);
                return 0;
            }
            // The group is stored only after the range check, so a refused entry leaves the
            // current group in place.
            m_nGroup = index;
            CFriendsManager::Instance()->ChangeGroup(index, pages, page);
        } else if (which == kSortBoxIndicator) {
            if (!m_pSortBox || index >= m_pSortBox->GetCount() || index > 4) {
                Log(LOG_ERROR, u"KFriendPage::OnCommand() eCmd_SelChange ComboSetSort wSubID (=%d) OUT OF RANGE \n",
                    index);
                return 0;
            }
            m_nSortType = index;
            CFriendsManager::Instance()->ChangeSortType(index, pages, page);
        } else {
            return KPropertyPageBase::OnCommand(command, param);
        }
        // Both branches receive the new page count and page from the manager. Copying them here
        // keeps later row clicks counting from the right page.
        m_nPageCount = pages;
        m_nPage = page;
        return 1;
    }
    return KPropertyPageBase::OnCommand(command, param);
    K_GUARD_END(u"KFriendPage::OnCommand")
}

void KFriendPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    RenderPageBackground(origin, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    RenderGroupCounts(origin);
    K_GUARD_END(u"KFriendPage::RenderWindow")
}

// Takes the ids for the page now shown. Waiting is switched on, which blocks selecting until
// UpdateFriendData has complete rows. Ids beyond kRows are ignored, and rows without an id are set
// to 0, which marks them as unused.
void KFriendPage::UpdateFriendUID(const std::vector<uint64_t>& ids) {
    K_GUARD_BEGIN
    m_bWaiting = 1;
    for (KSubFriendLine* row : m_apRow)
        if (row) row->m_qwFriendUID = 0;
    int32_t held = 0;
    for (size_t i = 0; i < ids.size() && i < size_t(kRows); ++i) {
        if (m_apRow[i]) m_apRow[i]->m_qwFriendUID = ids[i];
        ++held;
    }
    // An empty page other than the first means the list has shrunk, for example after the only
    // friend on page 2 was removed. The previous page is requested and the rows are not filled
    // from this empty one.
    if (held == 0 && m_nPage != 0) {
        CFriendsManager::Instance()->PrevPage(m_nPageCount, m_nPage);
        return;
    }
    UpdateFriendData();
    K_GUARD_END(u"KFriendPage::UpdateFriendUID")
}

// Fills the rows if the manager has all the records; otherwise it requests the gaps and returns
// with the old rows and the waiting state unchanged. A later call, once the records are there,
// completes the work.
void KFriendPage::UpdateFriendData() {
    K_GUARD_BEGIN
    CFriendsManager* friends = CFriendsManager::Instance();
    std::vector<uint64_t> details, missing;
    for (KSubFriendLine* row : m_apRow) {
        if (!row || row->m_qwFriendUID == 0) continue;
        const SFriendData* record = friends->GetFriendDataByUID(row->m_qwFriendUID);
        // Two kinds of gap are collected: ids with no record need the full data, and online
        // friends with an incomplete record need only the details. An offline friend's details are
        // not requested, as his row does not show them.
        if (!record)
            missing.push_back(row->m_qwFriendUID);
        else if (record->detailsMissing && record->online)
            details.push_back(row->m_qwFriendUID);
    }
    if (!details.empty()) friends->C2SGetFriendDataByUID(details, CFriendsManager::eFriendData_Detail);
    if (!missing.empty()) friends->C2SGetFriendDataByUID(missing, CFriendsManager::eFriendData_Full);
    if (!details.empty() || !missing.empty()) return;
    friends->GetPageInfo(m_nPageCount, m_nPage);
    ShowRecordRows([](KSubFriendLine& row, const SFriendData& record) { row.UpdateFriendData(record); });
    // Valid indexes run from 0 to count - 1. If the group has shrunk to 5 friends, a selection at
    // index 5 is dropped.
    if (m_nSelectIndex >= friends->GetGroupCount(m_nGroup)) {
        ForgetSelection();
        UnselectRows();
    }
    // The rows' marks follow the selection: a page that does not hold the
    // selected friend marks no row (the row in his place shows another
    // friend). Waiting ends first, as selecting is refused while waiting.
    UnselectRows();
    m_bWaiting = 0;
    SetItemSelect(m_nSelectIndex);
    RefreshButtonState();
    SetShowPage();
    if (m_pOnlineLabel) m_pOnlineLabel->SetText(OnlineText());
    OnDirtyNotify();
    K_GUARD_END(u"KFriendPage::UpdateFriendData")
}

void KFriendPage::UpdateGroupData() { K_GUARD_BEGIN FillGroupBox(m_pGroupBox);  K_GUARD_END(u"KFriendPage::UpdateGroupData") }

// The five texts become entries 0 to 4, which is the range OnCommand accepts for the sort type.
// Clearing first prevents duplicates when this runs again.
void KFriendPage::UpdateSortData() {
    K_GUARD_BEGIN
    if (m_pSortBox) {
        m_pSortBox->ClearAllString();
        for (uint32_t id = 16241; id <= 16245; ++id) m_pSortBox->AddString(StringText(id));
        m_pSortBox->SetCurSel(0, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KFriendPage::UpdateSortData")
}

// Always updates the edit box if there is one, but tells the server only when send is set, so a
// text can be displayed without being sent back.
void KFriendPage::UpdateEditAdviseMsg(const KBasicString& text, int32_t send) {
    K_GUARD_BEGIN
    if (m_pAdviseEdit) m_pAdviseEdit->SetWindowText(text, text.Length());
    if (send) CFriendsManager::Instance()->C2SSetPersonMsg(text);
    OnDirtyNotify();
    K_GUARD_END(u"KFriendPage::UpdateEditAdviseMsg")
}

int KFriendPage::UpdateBtnAddFriend(const KBasicString& name) { K_GUARD_BEGIN return CFriendsManager::Instance()->C2SAddFriend(name);  K_GUARD_END(u"KFriendPage::UpdateBtnAddFriend") }

// Drops the selection only if the removed friend is the selected one. The rows and the manager's
// records are not changed here.
void KFriendPage::DelFriendProcess(uint64_t uid) {
    K_GUARD_BEGIN
    if (uid != m_qwSelectUID) return;
    ForgetSelection();
    UnselectRows();
    K_GUARD_END(u"KFriendPage::DelFriendProcess")
}

// The block is remembered as well as applied, because RefreshButtonState consults it before
// enabling the whisper button again.
void KFriendPage::SetUIBlock(int32_t block) {
    K_GUARD_BEGIN
    m_bUIBlock = block;
    if (!m_pWhisperBtn) return;
    m_pWhisperBtn->SetButtonDefaultState(block ? 2 : 0);
    K_GUARD_END(u"KFriendPage::SetUIBlock")
}

// State 2 is the one in which the add, delete and whisper handlers refuse to act. Delete and
// whisper get it while nothing is selected; with a selection, whisper is enabled only if it is not
// blocked.
void KFriendPage::RefreshButtonState() {
    K_GUARD_BEGIN
    RefreshPageButtons();
    if (m_nSelectIndex < 0) {
        SetButtonState(m_pDelBtn, 2);
        SetButtonState(m_pWhisperBtn, 2);
        return;
    }
    SetButtonState(m_pDelBtn, 0);
    if (!m_bUIBlock) SetButtonState(m_pWhisperBtn, 0);
    K_GUARD_END(u"KFriendPage::RefreshButtonState")
}

// Asks the manager for the page numbers and puts them in local variables, so m_nPage and
// m_nPageCount stay as they are.
void KFriendPage::SetShowPage() {
    K_GUARD_BEGIN
    int32_t pages = 0, page = 0;
    CFriendsManager::Instance()->GetPageInfo(pages, page);
    if (m_pPageLabel) m_pPageLabel->SetText(PageText(page, pages, KSystemConfig::IsEnglishRegionLoaded() ? u" : " : u""));
    OnDirtyNotify();
    K_GUARD_END(u"KFriendPage::SetShowPage")
}

// The manager writes the resulting page count and page straight into the members, as it does for
// the next page.
void KFriendPage::OnBtnPrevPage() { K_GUARD_BEGIN CFriendsManager::Instance()->PrevPage(m_nPageCount, m_nPage);  K_GUARD_END(u"KFriendPage::OnBtnPrevPage") }
void KFriendPage::OnBtnNextPage() { K_GUARD_BEGIN CFriendsManager::Instance()->NextPage(m_nPageCount, m_nPage);  K_GUARD_END(u"KFriendPage::OnBtnNextPage") }

void KFriendPage::OnAddFriend() {
    K_GUARD_BEGIN
    if (m_pAddBtn && m_pAddBtn->m_nButtonState == 2) return;
    OpenPopupInput(m_pParent, &KOrvanSocialDlg::UpdateFriendPage_AddFriend, 16071, 16, false);
    K_GUARD_END(u"KFriendPage::OnAddFriend")
}

void KFriendPage::OnDelFriend() {
    // The button state is tested here again, so a call that does not come from the button is
    // refused too. A missing button does not block the action.
    K_GUARD_BEGIN
    if ((m_pDelBtn && m_pDelBtn->m_nButtonState == 2) || m_nSelectIndex < 0) return;
    // Looked up by id, since an index can point at another friend once the list is sorted or
    // changed.
    const SFriendData* record = CFriendsManager::Instance()->GetFriendDataByUID(m_qwSelectUID);
    if (!record) {
        Log(LOG_ERROR, u"KFriendPage::OnDelFriend() pFriend 為null, nGroupID=%d, nFriendID=%d \n", m_nGroup,
            m_nSelectIndex);
        return;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Only one message box may be engaged for the player. The pending flag is set before the box
    // is opened, so a second request made meanwhile is turned away.
    if (!main || main.IsMessageBoxEngaged()) return;
    main.SetMessageBoxPending(1);
    // The box data: the group in the first byte (as the callback reads it),
    // the id in words 1 and 2.
    std::memset(m_abyDelRequest, 0, sizeof(m_abyDelRequest));
    const int32_t group = m_nGroup;
    std::memcpy(m_abyDelRequest, &group, 4);
    std::memcpy(m_abyDelRequest + 4, &record->uid, 8);
    KOrvansWindowManager::MessageBox(4512, record->Name(), nullptr, 0, 24, main.Get(),
                                     &KPlayerFace::MessageDlgCallBack, 4, 4,
                                     1, 0, 12, 0, m_abyDelRequest, int32_t(sizeof(m_abyDelRequest)), 0.0f, 0, 0, 0);
    K_GUARD_END(u"KFriendPage::OnDelFriend")
}

void KFriendPage::OnSecretTalk() {
    K_GUARD_BEGIN
    if ((m_pWhisperBtn && m_pWhisperBtn->m_nButtonState == 2) || m_nSelectIndex < 0) return;
    const SFriendData* record = CFriendsManager::Instance()->GetFriendDataByUID(m_qwSelectUID);
    if (!record) {
        Log(LOG_ERROR, u"KFriendPage::OnSecretTalk() pFriend  is null, nGroupID=%d, nFriendID=%d \n", m_nGroup,
            m_nSelectIndex);
        return;
    }
    // The name is kept in the page even when there is no chat window to receive it.
    m_strWhisperName = record->Name();
    if (KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg) {
        // Chat type first, then the target, then the focus, so the player can type at once to the
        // selected friend.
        chat->SetNowChatType(0x50);
        chat->SetWhisperTarget(m_strWhisperName);
        chat->SetFocusMessageInputBar();
    }
    K_GUARD_END(u"KFriendPage::OnSecretTalk")
}

// Closes the whole social window, not just this page.
void KFriendPage::OnClose() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanSocialDlg::kKind, 0);
    K_GUARD_END(u"KFriendPage::OnClose")
}
