// KGuildCalendarPage: the calendar page of the guild setup window.
#include "guild/KGuildCalendarPage.h"

#include <algorithm>

#include "guild/GuildSetupSupport.h"
#include "bridge/GameMessage.h"
#include "base/SocialChatHooks.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "guild/KCalendar.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "base/KPlayerFace.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLayoutReader.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Shows a month grid with the guild's activities, lists those of one day and lets a member with
// the right add, change or delete one. Picking a day or a page asks the guild manager for a list,
// which UpdateGuildActivitiesData turns into rows; picking a row asks for its record, which
// UpdateGuildActivityData puts into the fields. The flags m_bLocked, m_bAdding and m_bModified
// decide what can be edited and pressed. RefreshAuthority sets buttons by the right alone, so
// RefreshButtonState has to follow it.
IMPLEMENT_KRUNTIME_CLASS(KGuildCalendarPage, KPropertyPageBase, 0)

using namespace social_wire;
using namespace guild_setup;
using namespace guild_calendar;

namespace {

// Route and main number are common to the requests this page writes itself; the sub number tells
// add, delete and change apart.
constexpr uint8_t kRequestRoute = 2, kRequestMain = 26;
constexpr uint8_t kAddSub = 59, kDeleteSub = 60, kChangeSub = 61;
constexpr uint16_t kConfirmBoxTag = 0;

// Starts at the parent and climbs, so the page may sit at any depth below the dialog. The result
// is null for a null page or when no such dialog is above it.
KOrvanGuildSetupDlg* HostOf(const KWindowBase* page) {
    for (KWindowBase* w = page ? page->m_pParent : nullptr; w; w = w->m_pParent)
        if (auto* host = dynamic_cast<KOrvanGuildSetupDlg*>(w)) return host;
    return nullptr;
}

// The flag chooses between two word checks: names and places use the first, comments the second.
bool Forbidden(const KBasicString& text, bool alsoCreateWords) {
    return alsoCreateWords ? SSocialChatHooks::HasForbiddenWord(text) : SSocialChatHooks::HasForbiddenChatWord(text);
}

KBasicString Cut(const KBasicString& text, int32_t chars) {
    return text.Length() > chars ? KBasicString(text.c_str(), chars) : text;
}

// The text of a field of 'units' UTF-16 units inside a day-list entry.
KBasicString EntryText(const uint8_t* entry, int32_t offset, int32_t units) {
    char16_t field[32] = {};
    // Joins each unit from two bytes, low byte first, so the entry needs no alignment. With offset
    // 4, unit 3 comes from bytes 10 and 11. Stopping at 31 units keeps the last element of the
    // zeroed buffer as the terminator.
    for (int32_t i = 0; i < units && i < 31; ++i)
        field[i] = char16_t(entry[offset + 2 * i] | (entry[offset + 2 * i + 1] << 8));
    return FieldText(field, std::min(units, 31));
}

void EnableList(KComboBox* list, bool enabled) {
    if (!list) return;
    list->SetEnable(enabled ? 1 : 0);
    // The pull-down button is a window of its own and has to be switched together with its list.
    if (KWindowBase* button = list->m_pPullDownButton) button->SetEnable(enabled ? 1 : 0);
}

}  // namespace

void KGuildCalendarPage::class_PropertiesSetup() {}

// The way the static callbacks below reach the page. It is null while no setup dialog is in use,
// so each caller has to test it.
KGuildCalendarPage* KGuildCalendarPage::Find() {
    K_GUARD_BEGIN
    KOrvanGuildSetupDlg* host = KOrvanGuildSetupDlg::FindInUse();
    return host ? host->CalendarPage() : nullptr;
    K_GUARD_END(u"KGuildCalendarPage::Find")
}

// These pointers refer to windows taken from m_vecChild, so they are cleared before the base class
// runs its own Destroy.
void KGuildCalendarPage::Destroy() {
    K_GUARD_BEGIN
    m_pAddBtn = m_pDelBtn = m_pOKBtn = m_pCancelBtn = m_pPrevPageBtn = m_pNextPageBtn = nullptr;
    m_pKeptChild = nullptr;
    m_pCalendar = nullptr;
    for (KComboBox*& list : m_apList) list = nullptr;
    m_pNameEdit = m_pPlaceEdit = nullptr;
    m_pCommentBox = nullptr;
    m_pActivityList = nullptr;
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KGuildCalendarPage::Destroy")
}

void KGuildCalendarPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // A layout with too few children gives null for the missing ones, and the rest of the page
    // tests its pointers before use.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pAddBtn = AsButton(child(0));
    m_pOKBtn = AsButton(child(1));
    m_pCancelBtn = AsButton(child(2));
    m_pDelBtn = AsButton(child(3));
    m_pKeptChild = child(4);
    m_pPrevPageBtn = AsButton(child(5));
    m_pNextPageBtn = AsButton(child(6));
    m_pCalendar = As<KCalendar>(child(7));
    // The lists lie one after another from child 8 in the order of EList, so the enum and the
    // layout have to change together. After them the place edit comes before the name edit.
    for (int32_t i = 0; i < eLists; ++i) m_apList[i] = As<KComboBox>(child(8 + i));
    m_pPlaceEdit = As<KOrvanPopupEdit>(child(14));
    m_pNameEdit = As<KOrvanPopupEdit>(child(15));
    m_pCommentBox = As<KOrvanPopupRichEditor>(child(16));
    m_pActivityList = As<KListCtrl>(child(17));
    if (count < 18) Log(LOG_WARNING, u"KGuildCalendarPage::InitWindow() the layout gives %d of 18 children\n", count);
    Bind(m_pAddBtn, [this] { OnAddGuildActivity(); });
    Bind(m_pOKBtn, [this] { OnGuildActivityConfirm(); });
    Bind(m_pCancelBtn, [this] { OnGuildActivityCancel(); });
    Bind(m_pDelBtn, [this] { OnDelGuildActivity(); });
    Bind(m_pPrevPageBtn, [this] { OnPreGuildActivitiesData(); });
    Bind(m_pNextPageBtn, [this] { OnNextGuildActivitiesData(); });
    if (m_apList[eKind]) m_apList[eKind]->SetMaxShowList(4);
    if (KOrvanGuildSetupDlg* host = HostOf(this)) {
        host->SetWinObjectCallback(ePurposePlace, m_pPlaceEdit);
        host->SetWinObjectCallback(ePurposeName, m_pNameEdit);
        host->SetWinObjectCallback(ePurposeComment, m_pCommentBox);
    }
    // The list takes a plain function, so no page can be captured; the callback looks it up with
    // Find.
    if (m_pActivityList) m_pActivityList->SetItemClickCallback(&KGuildCalendarPage::ListCtrl_ItemClickCallback);
    K_GUARD_END(u"KGuildCalendarPage::InitWindow")
}

// ---- opening ------------------------------------------------------------------------------

void KGuildCalendarPage::BeginPage() {
    K_GUARD_BEGIN
    KPropertyPageBase::BeginPage();
    // The grid stays hidden until SetCalendatDate has given it a date.
    if (m_pCalendar) m_pCalendar->ShowWindow(eShow_Hide, 0);
    GuildActivityDataClear();
    // Set before RefreshAuthority, which reads it: the fields stay read-only until a row is picked
    // or an add is started.
    m_bLocked = 1;
    RefreshAuthority();
    m_bAdding = 0;
    m_bModified = 0;
    RefreshButtonState();
    // The request goes out last, when the page is already in its empty, locked state.
    if (CGuildManager* guild = Guild()) guild->C2SOpenCalendarPageReq();
    K_GUARD_END(u"KGuildCalendarPage::BeginPage")
}

void KGuildCalendarPage::SetCalendatDate(int32_t day, int32_t month, int32_t year) {
    K_GUARD_BEGIN
    if (!m_pCalendar) return;
    m_pCalendar->InitDate(day, month, year);
    if (KComboBox* years = m_apList[eYear]) {
        years->ClearAllString();
        // The years are added without gaps from kFirstYear, so a list index is the year less
        // kFirstYear: kFirstYear + 3 is index 3. Selecting and sending a year both rely on this.
        // The list is emptied first because a second call would otherwise append the years again.
        for (int32_t y = kFirstYear; y <= year + kYearsAhead; ++y) years->AddString(Decimal(y));
    }
    m_pCalendar->ShowWindow(eShow_Display, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildCalendarPage::SetCalendatDate")
}

// ---- states -------------------------------------------------------------------------------

void KGuildCalendarPage::RefreshAuthority() {
    // Works out who may edit and sets fields and buttons to match. It also clears m_bModified, so
    // code that marks an edit must not call this afterwards.
    K_GUARD_BEGIN
    CGuildManager* guild = Guild();
    const CGuildInfo* record = Record();
    // The right needs both a guild manager and a guild record; without either of them the page is
    // read-only.
    m_bCalendarRight = guild && record && (record->GetRankRight(guild->GetMainPlayerRank()) & kCalendarRight) ? 1 : 0;
    // The comment the requests carry is the comment box's, so nothing of it
    // is dropped here (a change without a new comment keeps its comment).
    m_bModified = 0;
    // Any one of three reasons makes the fields read-only: nothing is open for editing, the
    // activity shown is of kind 16, or the player's rank lacks the right.
    const bool readOnly = m_bLocked || m_bKind16 || !m_bCalendarRight;
    for (KComboBox* list : m_apList) EnableList(list, !readOnly);
    if (m_pNameEdit) m_pNameEdit->SetLockInput(readOnly ? 1 : 0);
    if (m_pPlaceEdit) m_pPlaceEdit->SetLockInput(readOnly ? 1 : 0);
    if (m_pCommentBox) m_pCommentBox->SetPopupDisable(readOnly ? 1 : 0);
    // Looks at the right alone. Whether there is anything to confirm, cancel or delete is added by
    // RefreshButtonState.
    const int32_t state = m_bCalendarRight ? 0 : 2;
    for (KButtonBase* button : {m_pOKBtn, m_pCancelBtn, m_pAddBtn, m_pDelBtn}) SetButtonState(button, state);
    K_GUARD_END(u"KGuildCalendarPage::RefreshAuthority")
}

// Derives the button states from the page's flags and counts, 0 where the button has something to
// act on and 2 elsewhere. It ends in a redraw notice, so callers need none of their own.
void KGuildCalendarPage::RefreshButtonState() {
    K_GUARD_BEGIN
    SetButtonState(m_pOKBtn, m_bModified ? 0 : 2);
    SetButtonState(m_pCancelBtn, m_bModified || m_bAdding ? 0 : 2);
    SetButtonState(m_pAddBtn,
                   m_bCalendarRight && m_nActivityCount >= 0 && m_nActivityCount < kMaxActivities && !m_bAdding ? 0 : 2);
    SetButtonState(m_pDelBtn, m_bCalendarRight && m_nSelectedRow >= 0 ? 0 : 2);
    // A day has at most two pages here. With kEntriesPerPage + 1 activities, page 0 gives the next
    // button state 0 and the previous one 2; page 1 gives the reverse.
    const bool paged = m_nActivityCount > kEntriesPerPage;
    SetButtonState(m_pPrevPageBtn, paged && m_nListPage != 0 ? 0 : 2);
    SetButtonState(m_pNextPageBtn, paged && m_nListPage == 0 ? 0 : 2);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildCalendarPage::RefreshButtonState")
}

// A missing list gives -1, which the checks before sending treat like a list with nothing chosen.
int32_t KGuildCalendarPage::ListIndex(EList list) const {
    K_GUARD_BEGIN
    return m_apList[list] ? m_apList[list]->GetCurSel() : -1;
    K_GUARD_END(u"KGuildCalendarPage::ListIndex")
}

void KGuildCalendarPage::SelectList(EList list, int32_t index) {
    K_GUARD_BEGIN
    if (m_apList[list]) m_apList[list]->SetCurSel(index, 1);
    K_GUARD_END(u"KGuildCalendarPage::SelectList")
}

void KGuildCalendarPage::UpdateDayUnitCombobox() {
    K_GUARD_BEGIN
    const int32_t month = ListIndex(eMonth);
    if (month < 0 || month > 11 || !m_apList[eDay]) return;
    // Limits the day list to the length of the chosen month: month index 1 with the index of 2024
    // asks for month 2 and allows 29 days. Without a chosen month the list keeps its former
    // length.
    m_apList[eDay]->SetMaxListStringNum(MonthLength(ListIndex(eYear) + kFirstYear, month + 1));
    K_GUARD_END(u"KGuildCalendarPage::UpdateDayUnitCombobox")
}

int KGuildCalendarPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu, sub = command >> 16;
    // The low half of command is the event and the high half its detail, so 0x00160001 is event 1
    // with 22. It empties the day's rows and fields and asks for page 0 of the day now selected in
    // the grid.
    if (event == 1 && sub == 22) {
        if (m_pActivityList) m_pActivityList->Reset();
        // Has to be reset here, since SetSelectGuildActivity(-1) clears the fields but leaves this
        // member alone.
        m_nSelectedRow = -1;
        m_nActivityCount = 0;
        SetSelectGuildActivity(-1);
        m_bLocked = 1;
        RefreshAuthority();
        RefreshButtonState();
        m_nListPage = 0;
        // A selected day of 0 or less means there is no day to ask for, and the list stays empty.
        if (m_pCalendar && m_pCalendar->m_nSelectedDay > 0)
            if (CGuildManager* guild = Guild())
                guild->C2SMemoListReq(uint16_t(m_pCalendar->m_nSelectedYear), uint8_t(m_pCalendar->m_nSelectedMonth),
                                      uint8_t(m_pCalendar->m_nSelectedDay), 0);
        return 0;
    }
    // Counts as an edit by the player. The day list is adjusted as well, because the choice may
    // have changed the month or the year.
    if (event == 5) {
        m_bModified = 1;
        UpdateDayUnitCombobox();
        RefreshButtonState();
    }
    return 0;
    K_GUARD_END(u"KGuildCalendarPage::OnCommand")
}

// ---- rows ---------------------------------------------------------------------------------

void KGuildCalendarPage::SetSelectGuildActivity(int32_t row) {
    K_GUARD_BEGIN
    m_bAdding = 0;
    if (row < 0) {
        GuildActivityDataClear();
        return;
    }
    // Picking the current row again sends no request, so edits not yet confirmed are not
    // overwritten by a fresh record.
    if (row == m_nSelectedRow) return;
    m_nSelectedRow = row;
    // Opens the fields; the flag has to change before RefreshAuthority reads it.
    m_bLocked = 0;
    RefreshAuthority();
    RefreshButtonState();
    // The row has no id at this point, so the request names it by date, page and position in the
    // list.
    if (m_pCalendar)
        if (CGuildManager* guild = Guild())
            guild->C2SMemoDataReq(uint16_t(m_pCalendar->m_nSelectedYear), uint8_t(m_pCalendar->m_nSelectedMonth),
                                  uint8_t(m_pCalendar->m_nSelectedDay), uint8_t(m_nListPage), row);
    K_GUARD_END(u"KGuildCalendarPage::SetSelectGuildActivity")
}

void KGuildCalendarPage::ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    KGuildCalendarPage* page = Find();
    // Clicks are ignored during an add, since picking a row would end the add and replace what has
    // been typed.
    if (!page || page->m_bAdding) return;
    page->SetSelectGuildActivity(row);
    if (list && row >= 0 && row < list->GetItemCount()) list->SelectItem(row, 1, 1);
    K_GUARD_END(u"KGuildCalendarPage::ListCtrl_ItemClickCallback")
}

void KGuildCalendarPage::UpdateGuildActivitiesData() {
    K_GUARD_BEGIN
    m_bAdding = 0;
    if (m_pActivityList) m_pActivityList->Reset();
    m_nSelectedRow = -1;
    CGuildManager* guild = Guild();
    if (!guild) return;
    const CGuildManager::SCalendar& day = guild->m_oCalendar;
    // Byte 0 is the page these entries belong to and byte 2 the day's activity count, which may
    // exceed the entries at hand. Taking the page from here is what completes a page change, as
    // the page buttons leave m_nListPage alone.
    m_nListPage = day.abyMemoHead[0];
    m_nActivityCount = day.abyMemoHead[2];
    // Capped at kEntriesPerPage, so a larger count does not add more rows than a page holds.
    const int32_t entries = std::min<int32_t>(day.byMemoCount, kEntriesPerPage);
    KWindowBase* kindTemplate = m_pCalendar ? m_pCalendar->KindPicture(0) : nullptr;
    for (int32_t k = 0; m_pActivityList && k < entries; ++k) {
        // An entry holds the hour in byte 0, the minute in byte 1 and the kind in byte 2. The
        // place has 17 units from byte 4, which ends at 4 + 34 = 38, where the 25 units of the
        // name begin.
        const uint8_t* entry = day.aabyMemo[k];
        KListItem* row = m_pActivityList->AddItem(KBasicString(), KBasicString(), 0, 0, 21, 0);
        if (!row) continue;
        row->SetClickCallback([](KListItem*) { return 0; });
        KBasicString hour, minute;
        // The texts come from the hour and minute lists, so a row shows the time in the same form
        // as the fields.
        if (m_apList[eHour]) m_apList[eHour]->GetString(entry[0], hour);
        if (m_apList[eMinute]) m_apList[eMinute]->GetString(entry[1], minute);
        int32_t shortened = 0;
        // Shortening affects the row alone; the fields get their texts from the activity's own
        // record.
        const KBasicString place = StringTooLongProcess(EntryText(entry, 4, 17), 8, KBasicString(u"..."), shortened);
        const KBasicString name = StringTooLongProcess(EntryText(entry, 38, 25), 22, KBasicString(u"..."), shortened);
        if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(hour);
        if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(minute);
        if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(place);
        // KindIndex is negative for an unknown kind; such a row gets the picture of index 0 and no
        // negative index is used.
        const int32_t kindIndex = std::max(KindIndex(entry[2]), 0);
        KWindowBase* picture = m_pCalendar ? m_pCalendar->KindPicture(kindIndex) : nullptr;
        if (auto* image = static_cast<KListItemImage*>(row->AddContent(eListContent_Image, -1))) {
            // Every picture is drawn at the size of kind 0's picture, so the image column keeps
            // one width. The row's own picture gives the size when that one is missing.
            const KWindowBase* size = kindTemplate ? kindTemplate : picture;
            image->SetPic(KDateGrid::PictureName(picture), float(size ? size->m_nWidth : 0),
                          float(size ? size->m_nHeight : 0), 0.0f, 0.0f, 0.0f, 0.0f);
        }
        if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(name);
    }
    // The rows are laid out once, after the last has been added.
    if (m_pActivityList) m_pActivityList->Reposition();
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::UpdateGuildActivitiesData")
}

// Empties the rows and drops the selection, but leaves the fields, the activity count and the
// button states as they are.
void KGuildCalendarPage::ClearGuildActivitiesData() {
    K_GUARD_BEGIN
    m_bAdding = 0;
    if (m_pActivityList) m_pActivityList->Reset();
    m_nSelectedRow = -1;
    K_GUARD_END(u"KGuildCalendarPage::ClearGuildActivitiesData")
}

// ---- one activity -------------------------------------------------------------------------

void KGuildCalendarPage::GuildActivityDataClear() {
    // Empties the fields and the edit mark. The selected row, m_bAdding and m_bLocked stay, so
    // callers set those themselves.
    K_GUARD_BEGIN
    for (KComboBox* list : m_apList)
        if (list) list->ClearSel();
    if (m_pNameEdit) m_pNameEdit->SetWindowText(KBasicString(), 0);
    if (m_pPlaceEdit) m_pPlaceEdit->SetWindowText(KBasicString(), 0);
    if (m_pCommentBox) m_pCommentBox->ClearData(1);
    m_bModified = 0;
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::GuildActivityDataClear")
}

void KGuildCalendarPage::UpdateGuildActivityData() {
    K_GUARD_BEGIN
    CGuildManager* guild = Guild();
    if (m_nSelectedRow < 0 || !guild) {
        GuildActivityDataClear();
    } else {
        const CGuildManager::SGuildActivity& a = guild->m_oActivity;
        const int32_t kindIndex = KindIndex(a.byKind);
        if (kindIndex < 0) {
            // The manager refuses such records; one that got here anyway is
            // not shown, the page stays as it was.
            Log(LOG_ERROR, u"KGuildCalendarPage::UpdateGuildActivityData() kind (=%d) OUT OF RANGE\n", int32_t(a.byKind));
            return;
        }
        // Year, month and day become list indexes counted from 0, so month 12 is index 11. Hour
        // and minute already start at 0 and are used as they come.
        SelectList(eYear, int32_t(a.wYear) - kFirstYear);
        SelectList(eMonth, int32_t(a.byMonth) - 1);
        SelectList(eDay, int32_t(a.byDay) - 1);
        SelectList(eHour, a.byHour);
        SelectList(eMinute, a.byMinute);
        // Set before RefreshAuthority runs below, which keeps the fields of such an activity
        // read-only even for a player with the right.
        m_bKind16 = a.byKind == 16 ? 1 : 0;
        SelectList(eKind, kindIndex);
        if (m_pNameEdit) m_pNameEdit->SetWindowText(a.strName, 0);
        if (m_pPlaceEdit) m_pPlaceEdit->SetWindowText(a.strPlace, 0);
        m_strComment = a.strText;
        if (m_pCommentBox) {
            m_pCommentBox->ClearData(1);
            m_pCommentBox->AddParagraph(a.strText, White(), 0, 0);
        }
        // Taken once all fields are filled, as it reads them back. Without the right nothing can
        // be edited, so there would be nothing to restore.
        if (m_bCalendarRight) SaveGuildActivityDefaultData();
    }
    RefreshAuthority();
    UpdateDayUnitCombobox();
    // Cleared after the fields and the day list have been set, so that filling the page does not
    // count as an edit.
    m_bModified = 0;
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::UpdateGuildActivityData")
}

// Stores what the fields show now, for a cancelled change. The comment is read through
// CommentText, so it is kept without the box's closing line break.
void KGuildCalendarPage::SaveGuildActivityDefaultData() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < eLists; ++i) m_anSavedIndex[i] = ListIndex(EList(i));
    m_strSavedName = m_pNameEdit ? m_pNameEdit->GetWindowText() : KBasicString();
    m_strSavedPlace = m_pPlaceEdit ? m_pPlaceEdit->GetWindowText() : KBasicString();
    m_strSavedComment = CommentText();
    K_GUARD_END(u"KGuildCalendarPage::SaveGuildActivityDefaultData")
}

// Puts the saved state back if something was edited. It depends on m_bModified, so a caller must
// not clear that flag beforehand.
void KGuildCalendarPage::RecoverGuildActivityDefaultData() {
    K_GUARD_BEGIN
    if (!m_bModified) return;
    for (int32_t i = 0; i < eLists; ++i) SelectList(EList(i), m_anSavedIndex[i]);
    if (m_pNameEdit) m_pNameEdit->SetWindowText(m_strSavedName, 0);
    if (m_pPlaceEdit) m_pPlaceEdit->SetWindowText(m_strSavedPlace, 0);
    m_strComment = m_strSavedComment;
    if (m_pCommentBox) {
        m_pCommentBox->ClearData(1);
        m_pCommentBox->AddParagraph(m_strSavedComment, White(), 0, 0);
    }
    m_bModified = 0;
    K_GUARD_END(u"KGuildCalendarPage::RecoverGuildActivityDefaultData")
}

KBasicString KGuildCalendarPage::CommentText() const {
    K_GUARD_BEGIN
    KBasicString text;
    if (m_pCommentBox) m_pCommentBox->GetTextContent(text);
    // The box ends each of its paragraphs with a line break; the comment is
    // one paragraph, sent without it.
    std::u16string_view view = text.View();
    // Removes one closing break: "Hi\r\n" becomes "Hi", and a box holding just the break becomes
    // empty, which the check before sending then reports as a missing comment.
    if (view.size() >= 2 && view.substr(view.size() - 2) == u"\r\n") view.remove_suffix(2);
    return Cut(KBasicString(view), kCommentChars);
    K_GUARD_END(u"KGuildCalendarPage::CommentText")
}

// ---- the month grid's marks ---------------------------------------------------------------

void KGuildCalendarPage::UpdateCalendarGuildActivity() {
    K_GUARD_BEGIN
    if (m_pCalendar) m_pCalendar->UpdateGuildActivity();
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::UpdateCalendarGuildActivity")
}

void KGuildCalendarPage::UpdateMemoChanged(int32_t month, int32_t day) {
    K_GUARD_BEGIN
    if (!m_pCalendar) return;
    m_nActivityCount = 0;
    if (month != m_pCalendar->ShownMonth()) return;
    // The old marks go before the request, so a mark whose activity is gone does not remain.
    m_pCalendar->ClearAllGuildActivityPics();
    CGuildManager* guild = Guild();
    if (!guild) return;
    guild->C2SCalendarInfoReq(uint16_t(m_pCalendar->m_nSelectedYear), uint8_t(m_pCalendar->m_nSelectedMonth));
    // The day's list starts again at page 0, as the change may have moved entries between pages or
    // emptied the second one.
    if (m_pCalendar->m_nSelectedDay > 0)
        guild->C2SMemoListReq(uint16_t(m_pCalendar->m_nSelectedYear), uint8_t(m_pCalendar->m_nSelectedMonth),
                              uint8_t(m_pCalendar->m_nSelectedDay), 0);
    K_GUARD_END(u"KGuildCalendarPage::UpdateMemoChanged")
}

void KGuildCalendarPage::UpdateCalendarGuildActivityPic(int32_t month, int32_t day, int32_t kinds) {
    K_GUARD_BEGIN
    if (!m_pCalendar || month != m_pCalendar->m_nSelectedMonth) return;
    m_pCalendar->ClearGuildActivityPics(day);
    // Bit i of kinds stands for picture i, so 5 adds pictures 0 and 2. The day's old marks were
    // cleared first, which keeps a repeated update from adding them twice.
    for (int32_t i = 0; i < kKinds; ++i)
        if (kinds & (1 << i)) m_pCalendar->AddGuildActivityPics(day, i);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildCalendarPage::UpdateCalendarGuildActivityPic")
}

// ---- buttons ------------------------------------------------------------------------------

void KGuildCalendarPage::OnAddGuildActivity() {
    K_GUARD_BEGIN
    if (m_nActivityCount < 0 || m_nActivityCount >= kMaxActivities) return;
    SetSelectGuildActivity(-1);
    if (m_pCalendar) {
        // Starts the new activity on the grid's selected day. Nothing ties it to that day, since
        // the lists can be changed before sending.
        SelectList(eYear, m_pCalendar->m_nSelectedYear - kFirstYear);
        SelectList(eMonth, m_pCalendar->m_nSelectedMonth - 1);
        SelectList(eDay, m_pCalendar->m_nSelectedDay - 1);
    }
    SelectList(eHour, 0);
    SelectList(eMinute, 0);
    SelectList(eKind, 0);
    if (m_pActivityList) m_pActivityList->SelectItemIgnoreScrollView(-1, 1, 1);
    m_nSelectedRow = -1;
    // Set after SetSelectGuildActivity, which clears it.
    m_bAdding = 1;
    // The proposed values are not an edit, so the OK button stays at state 2 until a field is
    // changed.
    m_bModified = 0;
    // The lock and the kind 16 mark of the activity shown before both have to go before
    // RefreshAuthority, or the fields would stay read-only.
    m_bLocked = 0;
    m_bKind16 = 0;
    RefreshAuthority();
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::OnAddGuildActivity")
}

void KGuildCalendarPage::OnGuildActivityConfirm() {
    K_GUARD_BEGIN
    // The answer clears the main player's pending flag.
    KPlayerFace::MainPlayer().SetMessageBoxPending(1);
    // Sends nothing yet; the box's answer does that. The text differs for an add and a change, and
    // 24 is the sum of 8 and 16, the two answers MessageDlgCallBack handles.
    KOrvansWindowManager::MessageBox(m_bAdding ? 3094u : 3010u, nullptr, nullptr, 0, 24, this,
                                     &KGuildCalendarPage::MessageDlgCallBack, 4, 4, 1, 0, kConfirmBoxTag, 0, nullptr, 0,
                                     0.0f, 0, 1, 1);
    K_GUARD_END(u"KGuildCalendarPage::OnGuildActivityConfirm")
}

// Looks the page up again and does not use owner, because the window may have been closed while
// the box was open. The pending flag is cleared first, whatever the answer is.
void KGuildCalendarPage::MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer == 8) {
        if (KGuildCalendarPage* page = Find()) page->OnGuildActivityOK();
        return;
    }
    // A refusal leaves fields and flags untouched, so editing can go on.
    if (answer == 16) return;
    K_FATAL_ASSERT(u"KOrvanGuildSetupDlg_CalendarPage", 1313, u"Fatal error!!");
    K_GUARD_END(u"KGuildCalendarPage::MessageDlgCallBack")
}

// Returns 1 when an activity can be sent. Otherwise it shows one message, for the first field that
// fails in the order date and time, kind, place, name, comment, and returns 0.
int32_t KGuildCalendarPage::CheckGuildActivityData() {
    K_GUARD_BEGIN
    for (EList list : {eYear, eMonth, eDay, eHour, eMinute})
        if (ListIndex(list) < 0) {
            social_wire::Show(3080);
            return 0;
        }
    // Kind 16 has no request value: the server keeps such activities and
    // the page shows them, but none is written.
    const int32_t kind = ListIndex(eKind);
    if (kind < 0 || kind > 3) {
        social_wire::Show(3081);
        return 0;
    }
    if (!m_pPlaceEdit || m_pPlaceEdit->GetWindowText().IsEmpty()) {
        social_wire::Show(3082);
        return 0;
    }
    if (!m_pNameEdit || m_pNameEdit->GetWindowText().IsEmpty()) {
        social_wire::Show(3083);
        return 0;
    }
    if (CommentText().IsEmpty()) {
        social_wire::Show(3084);
        return 0;
    }
    return 1;
    K_GUARD_END(u"KGuildCalendarPage::CheckGuildActivityData")
}

// Writes an add or a change request from the fields and returns 0 when it was sent and -1
// otherwise. The fields have to pass CheckGuildActivityData first, since an unset list would be
// written as a number here.
int KGuildCalendarPage::SendActivity(bool change) {
    K_GUARD_BEGIN
    CGuildManager* guild = Guild();
    // Only a change names its entry by the month grid's selection; an add
    // takes its date from the lists.
    if (!guild || (change && !m_pCalendar)) return -1;
    const KBasicString place = Cut(m_pPlaceEdit ? m_pPlaceEdit->GetWindowText() : KBasicString(), kPlaceChars);
    const KBasicString name = Cut(m_pNameEdit ? m_pNameEdit->GetWindowText() : KBasicString(), kNameChars);
    const KBasicString comment = CommentText();
    // Counts the closing zero: a comment of 3 characters has 4 units, is announced below with
    // length 3 and written as a field of 4.
    const int32_t units = comment.Length() + 1;
    // The manager keeps a copy of what is being sent, and the date, time and kind in the message
    // are read from that copy, so it has to be filled before writing starts.
    CGuildManager::SGuildActivity& pending = guild->m_oPendingActivity;
    pending.wYear = uint16_t(ListIndex(eYear) + kFirstYear);
    pending.byMonth = uint8_t(ListIndex(eMonth) + 1);
    pending.byDay = uint8_t(ListIndex(eDay) + 1);
    pending.byHour = uint8_t(ListIndex(eHour));
    pending.byMinute = uint8_t(ListIndex(eMinute));
    // Turns the list index back into the activity's kind value, the reverse of KindIndex, which is
    // used when a record is shown.
    pending.byKind = uint8_t(KindOfIndex(ListIndex(eKind)));
    pending.strPlace = place;
    pending.strName = name;
    pending.strText = comment;
    int32_t id = -1;
    if (change) {
        // A change needs the id of the selected entry; a negative one ends the call before any
        // message is written.
        id = guild->GetCalendarEntryField(m_nSelectedRow);
        if (id < 0) return -1;
    }
    CMessageWriter m;
    WriteProtoHeader(m, kRequestRoute, kRequestMain, change ? kChangeSub : kAddSub);
    if (change) {
        // These four bytes name the existing entry. The date that follows is the new one, so a
        // change can move an activity to another day.
        m.WriteU8(uint8_t(m_pCalendar->m_nSelectedMonth));
        m.WriteU8(uint8_t(m_pCalendar->m_nSelectedDay));
        m.WriteU8(uint8_t(m_nListPage));
        m.WriteU8(uint8_t(id));
    }
    m.WriteU16(pending.wYear);
    m.WriteU8(pending.byMonth);
    m.WriteU8(pending.byDay);
    m.WriteU8(pending.byHour);
    m.WriteU8(pending.byMinute);
    m.WriteU8(pending.byKind);
    // All lengths come before the texts, and in a different order: lengths go place, comment,
    // name, while the fields go place, name, comment. The comment's length takes two bytes, the
    // other two one each.
    m.WriteU8(uint8_t(place.Length()));
    m.WriteU16(uint16_t(units - 1));
    m.WriteU8(uint8_t(name.Length()));
    m.WriteU8(0);
    WriteField(m, place, 17);
    WriteField(m, name, 25);
    WriteField(m, comment, units);
    return SendGameMessage(m, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KGuildCalendarPage::SendActivity")
}

void KGuildCalendarPage::OnGuildActivityOK() {
    K_GUARD_BEGIN
    if (m_bModified) {
        m_bModified = 0;
        if (!CheckGuildActivityData()) return;
        if (!Record()) return;
        if (SendActivity(!m_bAdding) != 0 && !m_bAdding) return;
    }
    // Closes the fields after confirming. Picking another row or starting an add opens them again.
    m_bLocked = 1;
    RefreshAuthority();
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::OnGuildActivityOK")
}

void KGuildCalendarPage::OnGuildActivityCancel() {
    K_GUARD_BEGIN
    if (m_bAdding) {
        // Cancelling an add has nothing to go back to, so the fields are emptied and locked.
        // Cancelling a change restores the saved values and leaves the fields open.
        m_bAdding = 0;
        GuildActivityDataClear();
        m_bLocked = 1;
    } else {
        RecoverGuildActivityDefaultData();
    }
    // Comes after the restore, which does nothing once this flag is clear.
    m_bModified = 0;
    RefreshAuthority();
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::OnGuildActivityCancel")
}

void KGuildCalendarPage::OnDelGuildActivity() {
    K_GUARD_BEGIN
    CGuildManager* guild = Guild();
    if (!guild || !m_pCalendar) return;
    // Gives the entry's id for the selected row; a negative id ends the call with nothing sent.
    const int32_t id = guild->GetCalendarEntryField(m_nSelectedRow);
    if (id < 0) return;
    CMessageWriter m;
    WriteProtoHeader(m, kRequestRoute, kRequestMain, kDeleteSub);
    // Month, day, page and id name the entry in the same order as in a change request.
    m.WriteU8(uint8_t(m_pCalendar->m_nSelectedMonth));
    m.WriteU8(uint8_t(m_pCalendar->m_nSelectedDay));
    m.WriteU8(uint8_t(m_nListPage));
    m.WriteU8(uint8_t(id));
    SendGameMessage(m, false);
    // The selection is dropped at once, without waiting for an answer, which also turns the delete
    // button off. The row itself stays until the list is filled again.
    m_nSelectedRow = -1;
    m_bLocked = 1;
    RefreshAuthority();
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::OnDelGuildActivity")
}

void KGuildCalendarPage::OnPreGuildActivitiesData() {
    K_GUARD_BEGIN
    if (m_nListPage <= 0) return;
    m_nSelectedRow = -1;
    // Takes the highlight off the row; the next call empties the fields that belonged to it.
    if (m_pActivityList) m_pActivityList->SelectItem(-1, 1, 1);
    SetSelectGuildActivity(-1);
    m_bLocked = 1;
    RefreshAuthority();
    RefreshButtonState();
    // Asks for the page before but leaves m_nListPage alone; it changes when the list arrives, so
    // until then the buttons still describe the page on show.
    if (m_pCalendar)
        if (CGuildManager* guild = Guild())
            guild->C2SMemoListReq(uint16_t(m_pCalendar->m_nSelectedYear), uint8_t(m_pCalendar->m_nSelectedMonth),
                                  uint8_t(m_pCalendar->m_nSelectedDay), uint8_t(m_nListPage - 1));
    K_GUARD_END(u"KGuildCalendarPage::OnPreGuildActivitiesData")
}

// Works from page 0 alone, so the page it asks for is page 1.
void KGuildCalendarPage::OnNextGuildActivitiesData() {
    K_GUARD_BEGIN
    if (m_nListPage != 0) return;
    m_nSelectedRow = -1;
    if (m_pActivityList) m_pActivityList->SelectItem(-1, 1, 1);
    SetSelectGuildActivity(-1);
    m_bLocked = 1;
    RefreshAuthority();
    RefreshButtonState();
    if (m_pCalendar)
        if (CGuildManager* guild = Guild())
            guild->C2SMemoListReq(uint16_t(m_pCalendar->m_nSelectedYear), uint8_t(m_pCalendar->m_nSelectedMonth),
                                  uint8_t(m_pCalendar->m_nSelectedDay), uint8_t(m_nListPage + 1));
    K_GUARD_END(u"KGuildCalendarPage::OnNextGuildActivitiesData")
}

// ---- text input ---------------------------------------------------------------------------

bool KGuildCalendarPage::AcceptText(const void* data, int32_t size, bool nameCheck, int32_t maxChars,
                                    KBasicString& out) {
    K_GUARD_BEGIN
    SPopupCallbackData answer;
    // An unreadable answer or a result of 0 ends here without a message, and out is left as it
    // was. It is written just before returning true.
    if (!ReadAnswer(data, size, answer) || answer.nResult == 0) return false;
    const KBasicString text(answer.szText);
    if (text.IsEmpty()) {
        const KBasicString message = StringText(5004);
        if (KWindowManager::Exists())
            KWindowManager::Instance()->MessageBox(&message, 2, nullptr, nullptr, 4, 4, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0,
                                                   0, 0);
        return false;
    }
    // The whole text is checked before it is cut, so a word reaching past the limit is still
    // found.
    if (Forbidden(text, nameCheck)) {
        social_wire::Show(5026);
        return false;
    }
    out = Cut(text, maxChars);
    return true;
    K_GUARD_END(u"KGuildCalendarPage::AcceptText")
}

// Takes over a popup's answer for the name or the place. A refused answer changes neither the edit
// nor the edit mark.
void KGuildCalendarPage::TakeEditText(const void* data, int32_t size, int32_t maxChars, KOrvanPopupEdit* edit) {
    K_GUARD_BEGIN
    KBasicString text;
    if (!AcceptText(data, size, true, maxChars, text)) return;
    if (edit) edit->SetWindowText(text, 0);
    m_bModified = 1;
    // RefreshAuthority must not be called here, as it would clear the mark just set and the OK
    // button would stay off.
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::TakeEditText")
}

void KGuildCalendarPage::UpdateEditGuildActivityName(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"UpdateEditGuildActivityName", data, size);
    TakeEditText(data, size, kNameChars, m_pNameEdit);
    K_GUARD_END(u"KGuildCalendarPage::UpdateEditGuildActivityName")
}

void KGuildCalendarPage::UpdateEditGuildActivityPlace(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"UpdateEditGuildActivityPlace", data, size);
    TakeEditText(data, size, kPlaceChars, m_pPlaceEdit);
    K_GUARD_END(u"KGuildCalendarPage::UpdateEditGuildActivityPlace")
}

void KGuildCalendarPage::UpdateEditGuildActivityComment(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"UpdateEditGuildActivityComment", data, size);
    KBasicString text;
    // The comment goes through the other word check, and its limit is the one CommentText applies
    // again when sending.
    if (!AcceptText(data, size, false, kCommentChars, text)) return;
    m_strComment = text;
    if (m_pCommentBox) {
        // AddParagraph appends, so the box is emptied first to keep the comment to a single
        // paragraph. Requests read the comment from this box.
        m_pCommentBox->ClearData(1);
        m_pCommentBox->AddParagraph(text, White(), 0, 0);
    }
    m_bModified = 1;
    RefreshButtonState();
    K_GUARD_END(u"KGuildCalendarPage::UpdateEditGuildActivityComment")
}

// ---- drawing ------------------------------------------------------------------------------

void KGuildCalendarPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The page's picture less its foot (the window's picture shows it), then
    // its month grid and its fields.
    DialogCache::DrawPageBackShort(*this, origin, mode);
    // The base draws after the page's picture, so that the picture does not cover the grid and the
    // fields.
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildCalendarPage::RenderWindow")
}
