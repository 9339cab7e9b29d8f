/*
 * Lets a player put together the line-up for a guild contest and send it. SetActivityID loads the
 * texts, limits and requirements of an activity and must come before AddOneMemberInfo, which
 * refuses members without one. m_vecCandidate owns the members, while m_vecLineUp holds plain
 * pointers to the chosen ones. Clicks change these vectors, the page and the selected rows, then
 * call OnDirtyNotify; RenderWindow refills buttons, labels and lists from that state. OnOK packs
 * the chosen ids and passes them to the contest manager.
 */
#include "pvp/KOrvanGuildChampionshipDlg_Join.h"

#include <algorithm>

#include "activity/ActivityManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "pvp/GuildContestManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildChampionshipDlg_Join, KDialogBase, 0)

namespace {
constexpr KColor kJoinWhite{255, 255, 255, 255};
constexpr KColor kJoinYellow{255, 255, 255, 0};
constexpr KColor kJoinGrey{255, 0x80, 0x80, 0x80};

// The found flag is true only if the lookup succeeded and the text is not empty. Without a window
// manager the lookup counts as failed and the text stays empty.
KBasicString JoinUIText(int32_t id, bool* found = nullptr) {
    KBasicString out;
    const int32_t got = KWindowManager::Exists() ? KWindowManager::Instance()->GetUIStringbyID(id, &out) : -1;
    if (found) *found = got >= 0 && !out.IsEmpty();
    return out;
}

bool JoinFootholdOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEFOOTHOLDWAR); }

// State 2 is the disabled one here; JoinButtonEnabled tests for the same value, so the two must
// change together.
void SetJoinButtonState(KButtonBase* button, bool enabled) {
    if (button) button->SetButtonDefaultState(enabled ? 0 : 2);
}

// A missing button counts as disabled, so its handler does nothing.
bool JoinButtonEnabled(const KButtonBase* button) { return button && button->m_nButtonState != 2; }

KOrvanTipReferenceData& JoinTipData() {
    // Static because QueryTipData hands out a pointer to it that is used after the call returns.
    // It is shared, so it is cleared before each new tip.
    static KOrvanTipReferenceData data;
    return data;
}
}  // namespace

void KOrvanGuildChampionshipDlg_Join::class_PropertiesSetup() {}

KOrvanGuildChampionshipDlg_Join* KOrvanGuildChampionshipDlg_Join::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanGuildChampionshipDlg_Join>(kKind);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::Find")
}

void KOrvanGuildChampionshipDlg_Join::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Controls are found by their position in the layout. A missing child or one of another type
    // becomes null, which is why later code tests the pointers.
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    auto button = [&](int32_t i) { return dynamic_cast<KButtonBase*>(child(i)); };
    m_pTitleLabel = dynamic_cast<KLabel*>(child(1));
    m_pTimeLabel1 = dynamic_cast<KLabel*>(child(2));
    m_pTimeLabel2 = dynamic_cast<KLabel*>(child(3));
    m_pJoinButton = button(4);
    m_pDeleteButton = button(5);
    m_pCandidateList = dynamic_cast<KListCtrl*>(child(6));
    m_pLineUpList = dynamic_cast<KListCtrl*>(child(7));
    m_pCountLabel = dynamic_cast<KLabel*>(child(8));
    m_pPageLabel = dynamic_cast<KLabel*>(child(9));
    m_pPrevButton = button(10);
    m_pNextButton = button(11);
    m_pDonateLabel = dynamic_cast<KLabel*>(child(12));
    m_pRequireText = dynamic_cast<KRichEditorBase*>(child(13));
    m_pRuleText = dynamic_cast<KRichEditorBase*>(child(17));
    m_pRuleScroll = dynamic_cast<KScrollBarBase*>(child(18));
    m_pOKButton = button(19);
    // The two labels exclude each other: with the foothold switch on the donation label is hidden,
    // with it off the count label is.
    if (m_pCountLabel && !JoinFootholdOn()) m_pCountLabel->m_bHidden = 1;
    if (m_pDonateLabel && JoinFootholdOn()) m_pDonateLabel->m_bHidden = 1;
    // Wraps a handler without arguments into the click signature and skips buttons that were not
    // found.
    auto bind = [](KButtonBase* b, auto handler) {
        if (b) b->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    bind(m_pJoinButton, [this] { OnBtnCallJoin(); });
    bind(m_pDeleteButton, [this] { OnBtnCallDelete(); });
    bind(m_pPrevButton, [this] { OnBtnCallPrivious(); });
    bind(m_pNextButton, [this] { OnBtnCallNext(); });
    bind(m_pOKButton, [this] { OnOK(); });
    if (m_pCandidateList)
        m_pCandidateList->SetItemClickCallback([this](KListCtrl*, int32_t row) { ListCtrl_CanSelClickCallback(row); });
    if (m_pLineUpList)
        m_pLineUpList->SetItemClickCallback([this](KListCtrl*, int32_t row) { ListCtrl_BeSelClickCallback(row); });
    // Runs last and brings the dialog to its empty state: first page, no members and no selected
    // row.
    ClearAllTmpMemberData();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::InitWindow")
}

void KOrvanGuildChampionshipDlg_Join::ClearAllTmpMemberData() {
    K_GUARD_BEGIN
    m_vecLineUp.clear();
    // Destroys the members, so the line-up, which points at them, is emptied before this.
    m_vecCandidate.clear();
    m_vecRequireItem.clear();
    m_nRequireDonate = 0;
    m_nPage = 0;
    // -1 means that no row is selected; row 0 is a valid selection.
    m_nCandidateRow = -1;
    m_nLineUpRow = -1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::ClearAllTmpMemberData")
}

// Null if the activity manager is missing, the id is unknown or the entry has no data, so callers
// test the result.
const SActivityData* KOrvanGuildChampionshipDlg_Join::Activity() const {
    K_GUARD_BEGIN
    CActivityInfo* info = nullptr;
    if (!CActivityManager::Exists() || CActivityManager::Instance()->GetActivityInfo(m_nActivityID, info) != 0 || !info)
        return nullptr;
    return info->m_pData;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::Activity")
}

const SActivityExCondition* KOrvanGuildChampionshipDlg_Join::ExCondition() const {
    K_GUARD_BEGIN
    const SActivityData* data = Activity();
    SActivityExCondition* condition = nullptr;
    // Instance() needs no Exists() test here: Activity() has returned data only if the manager
    // exists, and the null test comes first.
    if (!data || CActivityManager::Instance()->GetActivityExCon(data->m_wActivityID, condition) != 0) return nullptr;
    return condition;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::ExCondition")
}

// Separate minimum and maximum sizes apply only if the activity has an extra condition and the
// foothold switch is on; otherwise a single required size is used.
bool KOrvanGuildChampionshipDlg_Join::UsesConditionLimits() const { K_GUARD_BEGIN return ExCondition() && JoinFootholdOn();  K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::UsesConditionLimits") }

int32_t KOrvanGuildChampionshipDlg_Join::MaxMembers() const {
    K_GUARD_BEGIN
    // The sign-up carries twenty ids: a larger maximum would list members
    // the server never hears of.
    if (UsesConditionLimits()) return std::min(ExCondition()->m_nMemberLimit, GuildContestWire::kMaxJoinMembers);
    // Without condition limits the size comes from the contest manager's setting, or its default
    // if there is no manager, and is kept between 0 and what the sign-up message can carry.
    const int32_t limit =
        CGuildContestManager::Exists() ? CGuildContestManager::Instance()->m_nMemberSetting : CGuildContestManager::kDefaultMemberLimit;
    return std::clamp(limit, 0, GuildContestWire::kMaxJoinMembers);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::MaxMembers")
}

// Without condition limits the minimum equals the maximum, so the line-up has to be full.
int32_t KOrvanGuildChampionshipDlg_Join::MinMembers() const {
    K_GUARD_BEGIN
    return UsesConditionLimits() ? ExCondition()->m_nValue2 : MaxMembers();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::MinMembers")
}

bool KOrvanGuildChampionshipDlg_Join::CanSignUp() const {
    K_GUARD_BEGIN
    const int32_t size = LineUpSize();
    // Both ends are included: with limits of 5 and 10, a line-up of 5, 7 or 10 may sign up, while
    // 4 may not.
    if (UsesConditionLimits()) return size >= MinMembers() && size <= MaxMembers();
    return size >= MaxMembers();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::CanSignUp")
}

// Adds minutes to a time of day and wraps at midnight. 23:30 plus 60 is 1470 minutes, which leaves
// 30 and gives 00:30.
std::pair<int32_t, int32_t> KOrvanGuildChampionshipDlg_Join::SecondTime(int32_t hour, int32_t minute, int32_t offset) {
    int32_t total = hour * 60 + minute + offset;
    total %= 24 * 60;
    // The remainder of a negative number is negative in C++, so a day is added: 00:10 with offset
    // -20 gives -10, then 1430, which is 23:50.
    if (total < 0) total += 24 * 60;
    return {total / 60, total % 60};
}

void KOrvanGuildChampionshipDlg_Join::SetActivityID(int32_t activityID) {
    K_GUARD_BEGIN
    m_nActivityID = activityID;
    CActivityInfo* info = nullptr;
    m_bActivityKnown = CActivityManager::Exists() &&
                       CActivityManager::Instance()->GetActivityInfo(activityID, info) == 0 && info && info->m_pData;
    if (m_bActivityKnown) {
        const SActivityData& data = *info->m_pData;
        SetActivityTitle(data.m_dwNameStringID);
        SetRuleNote(data.m_dwDescStringID);
        if (info->m_pTime) SetActivityTime(*info->m_pTime);
        // Must come before SetReqItem: with the foothold switch on this clears the requirement
        // text and writes the donation, and the items are appended after it.
        SetRequireDonate(data.m_nRequireDonate);
        // Entries are appended; the list is emptied by ClearAllTmpMemberData.
        for (const SActivityItemPair& item : data.m_vecTicketItems) AddRequireItem(item.m_nItemID, item.m_nCount);
        // With the foothold switch on and no items, the heading is left out and just the donation
        // remains. With it off the call is made regardless, as it also clears the old text.
        if (!(JoinFootholdOn() && data.m_vecTicketItems.empty())) SetReqItem();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::SetActivityID")
}

// Adds one candidate and returns 0, or -1 if the id, name or level is empty, no activity is set or
// the level does not fit.
int KOrvanGuildChampionshipDlg_Join::AddOneMemberInfo(uint64_t memberID, const KBasicString& name, int32_t level,
                                                      int32_t career) {
    K_GUARD_BEGIN
    if (memberID == 0 || name.IsEmpty() || level == 0) return -1;
    const SActivityData* data = Activity();
    if (!data) return -1;
    // The level range applies to types 20 to 22 only, both ends included. With type 21 and a range
    // of 30 to 60, level 29 is refused and 30 accepted.
    if (data->m_nType >= 20 && data->m_nType <= 22 && (level < data->m_byMinLevel || level > data->m_byMaxLevel))
        return -1;
    auto member = std::make_unique<SChampionshipMember>();
    member->m_nLevel = level;
    member->m_nCareer = career;
    member->m_qwMemberID = memberID;
    member->m_strName = name;
    // Taken before the move, which leaves member empty. The object itself stays where it is, even
    // when the vector grows, so pointers in the line-up remain valid.
    SChampionshipMember* entry = member.get();
    m_vecCandidate.push_back(std::move(member));
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The player's own entry goes straight into the line-up, and DeleteOneJoinMember refuses to
    // take it out again.
    if (main && main.GetObjectID() == memberID) {
        entry->m_bInLineUp = 1;
        m_vecLineUp.push_back(entry);
    }
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::AddOneMemberInfo")
}

// Returns 0 when added, 100 if the member is already in the line-up, 1 if the line-up is full and
// -1 for a row that shows no candidate.
int KOrvanGuildChampionshipDlg_Join::AddOneMemberToJoin(int32_t page, int32_t row) {
    K_GUARD_BEGIN
    if (row < 0) return -1;
    // The row counts within the page, so row 3 of page 2 is candidate 2 * kPerPage + 3. The 64-bit
    // product cannot overflow for a large page.
    const int64_t index = int64_t(page) * kPerPage + row;
    if (page < 0 || index >= int64_t(m_vecCandidate.size())) return -1;
    SChampionshipMember* entry = m_vecCandidate[size_t(index)].get();
    // Duplicates are tested before the size, so a chosen member gives 100 even when the line-up is
    // full.
    if (std::find(m_vecLineUp.begin(), m_vecLineUp.end(), entry) != m_vecLineUp.end()) return 100;
    if (LineUpSize() >= MaxMembers()) return 1;
    m_vecLineUp.push_back(entry);
    entry->m_bInLineUp = 1;
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::AddOneMemberToJoin")
}

// Refuses the first row, a missing selection (-1) and the player's own entry wherever it stands.
int KOrvanGuildChampionshipDlg_Join::DeleteOneJoinMember(int32_t row) {
    K_GUARD_BEGIN
    if (row <= 0 || row >= LineUpSize()) return -1;
    SChampionshipMember* entry = m_vecLineUp[size_t(row)];
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main && main.GetObjectID() == entry->m_qwMemberID) return -1;
    // Without this the candidate list would go on showing the member in grey.
    entry->m_bInLineUp = 0;
    // Removes just the pointer; the member stays in m_vecCandidate and can be chosen again.
    m_vecLineUp.erase(m_vecLineUp.begin() + row);
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::DeleteOneJoinMember")
}

int KOrvanGuildChampionshipDlg_Join::GetAllJoinInMember(SGuildContestJoinInfo& info) {
    K_GUARD_BEGIN
    info = SGuildContestJoinInfo{};
    info.m_qwGuildID = KPlayerFace::MainPlayer().GetGuildID();
    // Limits the copy to the size of the id array in the message.
    const int32_t count = std::min(LineUpSize(), GuildContestWire::kMaxJoinMembers);
    info.m_nCount = count;
    for (int32_t i = 0; i < count; ++i) info.m_aqwMemberID[i] = m_vecLineUp[size_t(i)]->m_qwMemberID;
    // An empty line-up gives 101, which OnOK takes as a reason not to send.
    return m_vecLineUp.empty() ? 101 : 0;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::GetAllJoinInMember")
}

int KOrvanGuildChampionshipDlg_Join::AddRequireItem(int32_t itemID, int32_t count) {
    K_GUARD_BEGIN
    if (itemID <= 0 || count <= 0) return -1;
    const SITEMATTR* item = nullptr;
    // Items unknown to the item manager are refused, so they do not enter the requirement list.
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(itemID), item) != 0 || !item) return -1;
    m_vecRequireItem.emplace_back(itemID, count);
    return 0;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::AddRequireItem")
}

void KOrvanGuildChampionshipDlg_Join::SetActivityTitle(uint32_t stringID) {
    K_GUARD_BEGIN
    KBasicString text;
    // A failed lookup shows a visible word in place of an empty title.
    if (!CStringInfoManager::Exists() || CStringInfoManager::Instance()->GetStringInfoData(stringID, text) != 0)
        text = KBasicString(u"ERROR");
    if (m_pTitleLabel) {
        m_pTitleLabel->SetText(text);
        m_pTitleLabel->SetFontColor(kJoinYellow);
    }
    // The same text is also set on the window itself, where RenderWindow draws it as the caption.
    SetStaticText(text, 0);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::SetActivityTitle")
}

void KOrvanGuildChampionshipDlg_Join::SetRuleNote(uint32_t stringID) {
    K_GUARD_BEGIN
    if (!m_pRuleText) return;
    m_pRuleText->ClearData(1);
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(stringID, text);
    m_pRuleText->AddParagraph(text, kJoinWhite, 0, 1);
    if (m_pRuleScroll) {
        // The range is the line count, so it is read after the paragraph has been added; five
        // lines are visible at a time.
        m_pRuleScroll->SetRange(m_pRuleText->GetLineCount());
        m_pRuleScroll->SetViewRange(5);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::SetRuleNote")
}

void KOrvanGuildChampionshipDlg_Join::SetActivityTime(const SActivityTime& time) {
    K_GUARD_BEGIN
    bool a = false, b = false, c = false;
    // Each text reports whether it was found, and a line is written only if its texts exist;
    // otherwise the label keeps what it showed.
    const KBasicString from = JoinUIText(6147, &a), to = JoinUIText(6438, &b), second = JoinUIText(6444, &c);
    if (a && b && m_pTimeLabel1) {
        KBasicString line;
        line.sprintf(u"%s %02d:%02d %s %02d:%02d", from, time.m_nStartHour, time.m_nStartMinute, to, time.m_nEndHour,
                     time.m_nEndMinute);
        m_pTimeLabel1->SetText(line);
    }
    if (c && m_pTimeLabel2) {
        const SActivityExCondition* condition = ExCondition();
        // The second time is the start plus the condition's minutes, or plus 60 without a
        // condition: a start at 20:30 gives 21:30.
        const auto [hour, minute] =
            SecondTime(time.m_nStartHour, time.m_nStartMinute, condition ? condition->m_nStartMinutes : 60);
        KBasicString line;
        line.sprintf(u"%s %02d:%02d", second, hour, minute);
        m_pTimeLabel2->SetText(line);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::SetActivityTime")
}

void KOrvanGuildChampionshipDlg_Join::SetRequireDonate(int32_t amount) {
    K_GUARD_BEGIN
    m_nRequireDonate = amount;
    // With the switch on the amount goes into the requirement text, which is cleared for it; with
    // it off it goes into its own label.
    if (JoinFootholdOn()) {
        if (!m_pRequireText) return;
        m_pRequireText->ClearData(1);
        m_pRequireText->AddParagraph(JoinUIText(6746), kJoinYellow, 0, 0);
        KBasicString number;
        number.sprintf(u"%d", amount);
        m_pRequireText->AddParagraph(number, kJoinWhite, 0, 1);
    } else if (m_pDonateLabel) {
        KBasicString line;
        line.sprintf(u"%s %d", JoinUIText(6185), amount);
        m_pDonateLabel->SetText(line);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::SetRequireDonate")
}

void KOrvanGuildChampionshipDlg_Join::SetReqItem() {
    K_GUARD_BEGIN
    if (!m_pRequireText) return;
    // With the switch on SetRequireDonate has already filled this text, so the heading is added
    // below it. With it off the text belongs to the items alone and is cleared first.
    if (JoinFootholdOn()) {
        m_pRequireText->AddParagraph(JoinUIText(6443), kJoinYellow, 0, 0);
    } else {
        m_pRequireText->ClearData(1);
        m_pRequireText->AddParagraph(JoinUIText(6443), kJoinWhite, 0, 0);
    }
    for (const auto& [id, count] : m_vecRequireItem) {
        const SITEMATTR* item = nullptr;
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(uint32_t(id), item) != 0 || !item) continue;
        KBasicString line;
        line.sprintf(u"%s X %d", item->strItemName, count);
        m_pRequireText->AddParagraph(line, kJoinYellow, 0, 0);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::SetReqItem")
}

void KOrvanGuildChampionshipDlg_Join::DrawPageIndex() {
    K_GUARD_BEGIN
    if (!m_pPageLabel) return;
    KBasicString line;
    // Pages are stored from 0 and shown from 1, so page 0 of three reads 1/3.
    line.sprintf(u"%s %d/%d", JoinUIText(6135), m_nPage + 1, PageCount());
    m_pPageLabel->SetText(line);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::DrawPageIndex")
}

// Derives the button states from the current data. The click handlers test these states, so a
// click is judged by what was last drawn.
void KOrvanGuildChampionshipDlg_Join::DrawButtonState() {
    K_GUARD_BEGIN
    const int32_t pages = PageCount();
    SetJoinButtonState(m_pPrevButton, m_nPage > 0);
    SetJoinButtonState(m_pNextButton, pages >= 2 && m_nPage + 1 < pages);
    SetJoinButtonState(m_pJoinButton, CanJoinMore());
    SetJoinButtonState(m_pDeleteButton, !m_vecLineUp.empty());
    SetJoinButtonState(m_pOKButton, CanSignUp());
    if (!m_pCountLabel) return;
    if (UsesConditionLimits()) {
        m_pCountLabel->m_bHidden = 0;
        KBasicString line;
        // The UI text is itself the format string and receives three integers in this order:
        // current size, maximum, minimum.
        line.sprintf(JoinUIText(6747).c_str(), LineUpSize(), MaxMembers(), MinMembers());
        m_pCountLabel->SetText(line);
    } else {
        m_pCountLabel->m_bHidden = 1;
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::DrawButtonState")
}

void KOrvanGuildChampionshipDlg_Join::DelBeSelListItemData(KListCtrl* list) {
    K_GUARD_BEGIN
    if (list) list->Reset();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::DelBeSelListItemData")
}

// Appends one row with three cells: name, level and career. The order must match the columns of
// both lists, which share this method.
void KOrvanGuildChampionshipDlg_Join::SetListItemData(KListCtrl* list, const KBasicString& name, int32_t level,
                                                      int32_t career, bool greyed) {
    K_GUARD_BEGIN
    if (!list) return;
    KListCtrl::ListItemPack* row = list->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 1);
    if (!row) return;
    const KColor colour = greyed ? kJoinGrey : kJoinWhite;
    if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) {
        cell->SetString(name);
        cell->SetColor(colour);
    }
    auto* levelCell = new KListItemInteger();
    levelCell->SetValue(level);
    levelCell->SetColor(colour);
    row->AddContent(levelCell, -1);
    KBasicString careerName;
    if (CCareerManager::Exists()) {
        SCareerBaseConst base;
        // Looked up only if the career is known; otherwise the cell is added with an empty name so
        // that the column is still filled.
        if (CCareerManager::Instance()->GetBaseConst(base, uint16_t(career)) == 0)
            careerName = CCareerManager::Instance()->GetCareerName(uint32_t(career));
    }
    if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) {
        cell->SetString(careerName);
        cell->SetColor(colour);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::SetListItemData")
}

void KOrvanGuildChampionshipDlg_Join::DrawCanSelList() {
    K_GUARD_BEGIN
    DelBeSelListItemData(m_pCandidateList);
    // First candidate of the current page; the loop below stops after kPerPage rows or at the end
    // of the list.
    const size_t first = size_t(std::max(m_nPage, 0)) * kPerPage;
    for (size_t i = first; i < m_vecCandidate.size() && i < first + kPerPage; ++i) {
        const SChampionshipMember& m = *m_vecCandidate[i];
        // Members already chosen stay in the candidate list but are greyed.
        SetListItemData(m_pCandidateList, m.m_strName, m.m_nLevel, m.m_nCareer, m.m_bInLineUp != 0);
    }
    if (m_pCandidateList) m_pCandidateList->Reposition();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::DrawCanSelList")
}

void KOrvanGuildChampionshipDlg_Join::DrawBeSelList() {
    K_GUARD_BEGIN
    DelBeSelListItemData(m_pLineUpList);
    // Shows the first kPerPage entries without paging, so a clicked row is directly an index into
    // m_vecLineUp, as DeleteOneJoinMember expects.
    for (size_t i = 0; i < m_vecLineUp.size() && i < size_t(kPerPage); ++i) {
        const SChampionshipMember& m = *m_vecLineUp[i];
        SetListItemData(m_pLineUpList, m.m_strName, m.m_nLevel, m.m_nCareer, false);
    }
    if (m_pLineUpList) m_pLineUpList->Reposition();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::DrawBeSelList")
}

void KOrvanGuildChampionshipDlg_Join::OnBtnCallJoin() {
    K_GUARD_BEGIN
    if (!JoinButtonEnabled(m_pJoinButton)) return;
    // The result is not used: a refused add leaves the line-up as it was, and the selection is
    // dropped either way.
    AddOneMemberToJoin(m_nPage, m_nCandidateRow);
    m_nCandidateRow = -1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::OnBtnCallJoin")
}

void KOrvanGuildChampionshipDlg_Join::OnBtnCallDelete() {
    K_GUARD_BEGIN
    if (!JoinButtonEnabled(m_pDeleteButton)) return;
    DeleteOneJoinMember(m_nLineUpRow);
    // The rows below move up after a removal, so the old number would point at another member.
    m_nLineUpRow = -1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::OnBtnCallDelete")
}

void KOrvanGuildChampionshipDlg_Join::OnBtnCallPrivious() {
    K_GUARD_BEGIN
    if (!JoinButtonEnabled(m_pPrevButton)) return;
    // The selected row is relative to the page and would mean another candidate on the new one.
    m_nCandidateRow = -1;
    m_nPage = std::max(m_nPage - 1, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::OnBtnCallPrivious")
}

void KOrvanGuildChampionshipDlg_Join::OnBtnCallNext() {
    K_GUARD_BEGIN
    if (!JoinButtonEnabled(m_pNextButton)) return;
    // An empty list puts the dialog back on the first page; otherwise the page advances only while
    // a further one exists.
    if (m_vecCandidate.empty()) {
        m_nPage = 0;
        m_nCandidateRow = -1;
    } else if (m_nPage + 1 < PageCount()) {
        ++m_nPage;
        m_nCandidateRow = -1;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::OnBtnCallNext")
}

void KOrvanGuildChampionshipDlg_Join::ListCtrl_CanSelClickCallback(int32_t row) {
    K_GUARD_BEGIN
    if (m_pCandidateList) m_pCandidateList->SelectItem(row, 1, 1);
    m_nCandidateRow = row;
    // A selection in one list cancels the one in the other, so join and delete never both have a
    // row to act on.
    m_nLineUpRow = -1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::ListCtrl_CanSelClickCallback")
}

void KOrvanGuildChampionshipDlg_Join::ListCtrl_BeSelClickCallback(int32_t row) {
    K_GUARD_BEGIN
    if (m_pLineUpList) m_pLineUpList->SelectItem(row, 1, 1);
    m_nLineUpRow = row;
    m_nCandidateRow = -1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::ListCtrl_BeSelClickCallback")
}

void KOrvanGuildChampionshipDlg_Join::OnScrollBarNotify(int32_t position) {
    // Expects a line position, matching the range in lines that SetRuleNote gives the scroll bar.
    K_GUARD_BEGIN
    if (m_pRuleText) m_pRuleText->SetCurrentPos(position);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::OnScrollBarNotify")
}

int KOrvanGuildChampionshipDlg_Join::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                                  int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    // The tips built now (an item's among them) are this window's.
    if (CTipManager::Exists()) CTipManager::Instance()->m_nTipDialogKind = kKind;
    KOrvanTipReferenceData& tip = JoinTipData();
    // The tip data is shared between calls, so the previous text is removed first.
    tip.ClearTipData();
    int32_t id = 0;
    if (hovered && hovered == m_pJoinButton) id = 143;
    else if (hovered && hovered == m_pDeleteButton) id = 141;
    // Returns 1 when the hovered window has no tip here and 0 when data has been filled.
    if (id == 0) return 1;
    tip.AddNewLineTipString(JoinUIText(id), kJoinWhite, 0, 0);
    if (data) *data = &tip;
    return 0;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::QueryTipData")
}

void KOrvanGuildChampionshipDlg_Join::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(KColor{m_byAlphaLevel, 255, 255, 255});
        // Buttons, page text and lists are refilled before RenderChilds draws them into the cache;
        // in the other order the picture would show the earlier state.
        DrawButtonState();
        DrawPageIndex();
        DrawCanSelList();
        DrawBeSelList();
        // Refilling reset the lists and with them their selection, so it is set again from the
        // stored rows.
        if (m_pCandidateList && m_nCandidateRow >= 0) m_pCandidateList->SelectItem(m_nCandidateRow, 1, 1);
        if (m_pLineUpList && m_nLineUpRow >= 0) m_pLineUpList->SelectItem(m_nLineUpRow, 1, 1);
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    // Used only if the cache was really built and a renderer exists.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &kJoinWhite, 0, 0, kTileBlendPremultiplied);
        // The ordinary drawing: the children and the caption (the activity's title).
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    // No cache (no device): the content is still brought up to date.
    DrawButtonState();
    DrawPageIndex();
    DrawCanSelList();
    DrawBeSelList();
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::RenderWindow")
}

int KOrvanGuildChampionshipDlg_Join::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::OnShowWindow")
}

void KOrvanGuildChampionshipDlg_Join::OnOK() {
    K_GUARD_BEGIN
    SGuildContestJoinInfo info;
    if (GetAllJoinInMember(info) == 0 && CGuildContestManager::Exists())
        CGuildContestManager::Instance()->C2SJoinGuildContest(uint16_t(m_nActivityID), info);
    // The dialog is closed whether or not a sign-up was sent; an empty line-up simply sends
    // nothing.
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::OnOK")
}

void KOrvanGuildChampionshipDlg_Join::OnCancel() {
    K_GUARD_BEGIN
    ClearAllTmpMemberData();
    ShowWindow(1, 0);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::OnCancel")
}

void KOrvanGuildChampionshipDlg_Join::Destroy() {
    K_GUARD_BEGIN
    ClearAllTmpMemberData();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Join::Destroy")
}
