// KFriendSelectPage and KSubFriendSelectLine: the member picker's friend
// page; KOrvanSocialMemberSelectDlg, the picker that holds it.
#include <string>

#include "core/KException.h"

#include "base/SysFunctionManager.h"
#include "chat/FriendsManager.h"
#include "chat/KFriendPage.h"
#include "chat/KOrvanChatRoomWindows.h"
#include "chat/KOrvanSocialMemberSelectDlg.h"
#include "ui/SocialWindowSupport.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubFriendSelectLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KFriendSelectPage, KPropertyPageBase, 0)

using namespace social_wire;

void KSubFriendSelectLine::class_PropertiesSetup() {}
void KFriendSelectPage::class_PropertiesSetup() {}


// ---- the row --------------------------------------------------------------------------

int KSubFriendSelectLine::XMLSetProperties(TiXmlElement* element) {
    // The sub ID read here is the row number that OnLButtonDown sends to the page, so it has to
    // stay below KFriendSelectPage::kRows.
    K_GUARD_BEGIN
    ReadSubID(element, KFriendSelectPage::kRows,
              u"KSubFriendSelectLine::XMLSetProperties() SubID (=%d) out of range, row 0 kept\n");
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubFriendSelectLine::XMLSetProperties")
}

// Copies what the row draws out of the record, so the row keeps no pointer to it. The page calls
// this for its rows once no record of the page is missing.
void KSubFriendSelectLine::UpdateMemberData(const SFriendData& record) {
    K_GUARD_BEGIN
    m_qwFriendUID = record.uid;
    m_strName = record.Name();
    // Reduced to 0 or 1 first; the picture and the state text below are both chosen from this
    // value.
    m_byOnline = record.online ? 1 : 0;
    m_strPicture = KBasicString(m_byOnline ? u"NSOCIAL.SOC017" : u"SOCIAL.SOC023");
    m_strState = StringText(m_byOnline ? 4515 : 4516);
    OnDirtyNotify();
    K_GUARD_END(u"KSubFriendSelectLine::UpdateMemberData")
}
// Changes the mark on this row alone. Which friend is chosen is kept by the page in m_nSelectIndex
// and m_qwSelectUID.
void KSubFriendSelectLine::SetSelected(int32_t selected) {
    K_GUARD_BEGIN
    m_bSelected = selected;
    OnDirtyNotify();
    K_GUARD_END(u"KSubFriendSelectLine::SetSelected")
}
int KSubFriendSelectLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bSelected = 1;
    // The high word carries kFriendLineSelect and the low word event 1, the pair that
    // KFriendSelectPage::OnCommand takes apart; the row number travels as the parameter. The mark
    // is set before the call, so whatever the page decides about it is not overwritten afterwards.
    if (m_pParent) m_pParent->OnCommand((kFriendLineSelect << 16) | 1u, intptr_t(m_wSubID));
    OnDirtyNotify();
    return KWindowBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KSubFriendSelectLine::OnLButtonDown")
}
// Reports the name by itself, without the state text that RenderWindow puts behind it. An empty
// row adds nothing.
void KSubFriendSelectLine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strName.IsEmpty()) out.PushBack(m_strName);
    K_GUARD_END(u"KSubFriendSelectLine::GetDrawnTexts")
}
void KSubFriendSelectLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The text is drawn between the two halves of the row's own drawing, so that RenderMarks comes
    // after it and can lie over it.
    RenderWithoutMarks(origin, mode);
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const KColor white{255, 255, 255, 255};  // opaque, whatever the window's alpha
        KBasicString text = m_strName;
        text += u" ";
        text += m_strState;
        renderer->DrawText(x + 20, y + 3, text.c_str(), &white, int32_t(0), 1, 14);
    }
    RenderMarks(x, y, mode);
    K_GUARD_END(u"KSubFriendSelectLine::RenderWindow")
}

// ---- the page -------------------------------------------------------------------------

KFriendSelectPage* KFriendSelectPage::Find() {
    // Gives the page whether or not it is on screen, and null while there is no picker.
    K_GUARD_BEGIN
    KOrvanSocialMemberSelectDlg* picker = KOrvanSocialMemberSelectDlg::Find();
    return picker ? picker->m_pFriendPage : nullptr;
    K_GUARD_END(u"KFriendSelectPage::Find")
}

KFriendSelectPage* KFriendSelectPage::FindShown() {
    K_GUARD_BEGIN
    KOrvanSocialMemberSelectDlg* picker = KOrvanSocialMemberSelectDlg::Find();
    KFriendSelectPage* page = picker ? picker->m_pFriendPage : nullptr;
    // The page counts as shown when neither it nor the picker is hidden: the page's own flag says
    // nothing about the dialog around it.
    return page && !picker->IsHidden() && !page->IsHidden() ? page : nullptr;
    K_GUARD_END(u"KFriendSelectPage::FindShown")
}

void KFriendSelectPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    // The children are told apart by their order alone: group box, the rows, previous, next,
    // decide, close, online label. A layout that changes this order binds the wrong controls.
    SChildReader get{this};
    KWindowBase* box = get();
    // The class is checked before the cast; a child of another class leaves the group box null,
    // and OnCommand then refuses group changes.
    m_pGroupBox = box && box->IsKindOf(KRUNTIME_CLASS(KComboBox)) ? static_cast<KComboBox*>(box) : nullptr;
    // OnCommand recognises a message from the group box by this number.
    if (m_pGroupBox) m_pGroupBox->m_nIndicator = kGroupBoxIndicator;
    for (KSubFriendSelectLine*& row : m_apRow) row = AsRow(get());
    m_pPrevBtn = AsButton(get());
    m_pNextBtn = AsButton(get());
    m_pDecideBtn = AsButton(get());
    m_pCloseBtn = AsButton(get());
    m_pOnlineLabel = As<KLabel>(get());
    OnClick(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    OnClick(m_pNextBtn, [this] { OnBtnNextPage(); });
    OnClick(m_pDecideBtn, [this] { OnDecideMember(); });
    OnClick(m_pCloseBtn, [this] { OnClose(); });
    K_GUARD_END(u"KFriendSelectPage::InitWindow")
}

int KFriendSelectPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    CFriendsManager* friends = CFriendsManager::Instance();
    // The friend structure is requested on showing, and then only if m_bAskStructure is set; the
    // message after it goes out on hiding too, with 0.
    if (shown && m_bAskStructure) friends->C2SGetFriendStru();
    friends->C2SSetShowUI_SMS(shown ? 1 : 0);
    // The caption depends on the window that asked for a member, which can differ from one opening
    // to the next.
    if (shown) UpdateButtonString();
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KFriendSelectPage::OnShowWindow")
}

void KFriendSelectPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Drawing order matters: background first, then the page text, then the base class's drawing,
    // and the group counts on top of it.
    RenderPageBackground(origin, mode);
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const KColor white{255, 255, 255, 255};  // opaque, whatever the window's alpha
        renderer->DrawText(origin.x + m_nX + 11, origin.y + m_nY + 308, m_strPageText.c_str(), &white, int32_t(0), 1,
                           14);
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    RenderGroupCounts(origin);
    K_GUARD_END(u"KFriendSelectPage::RenderWindow")
}

// RenderWindow draws the text stored here, so this has to run again after the page number or the
// page count changes.
void KFriendSelectPage::SetShowPage() {
    K_GUARD_BEGIN
    m_strPageText = PageText(m_nPage, m_nPageCount, u"");
    OnDirtyNotify();
    K_GUARD_END(u"KFriendSelectPage::SetShowPage")
}

void KFriendSelectPage::UpdateButtonString() {
    K_GUARD_BEGIN
    KOrvanSocialMemberSelectDlg* picker = KOrvanSocialMemberSelectDlg::Find();
    if (!picker) return;
    // The first two messages are for the older mail kinds met while the new mail UI is switched
    // on, the last two for the _NEW kinds met while it is off.
    static constexpr const char16_t* kMailWindow[] = {
        u"Debug: KFriendSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_WriteMailDlg] 已開啟新信件UI!! ERROR!!",
        u"Debug: KFriendSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_GiveGiftMailDlg] 已開啟新信件UI!! ERROR!!",
        u"Debug: KFriendSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_WriteMailDlg_NEW] 未開啟新信件UI!! ERROR!!",
        u"Debug: KFriendSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_GiveGiftMailDlg_NEW] 未開啟新信件UI!! ERROR!!"};
    const uint32_t caption = MemberPickerCaptionOrLog(picker->GetRequestDlgKind(),
                                                      CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMAILUI), kMailWindow,
                                                      u"Debug: KFriendSelectPage::UpdateButtonString() EOrvansDialogKinds");
    // A caption of 0 means there is none for this kind; the button then keeps the text it had.
    if (caption == 0) return;
    if (m_pDecideBtn) m_pDecideBtn->SetStaticText(StringText(caption), 0);
    OnDirtyNotify();
    K_GUARD_END(u"KFriendSelectPage::UpdateButtonString")
}

int KFriendSelectPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t sub = command >> 16, event = command & 0xFFFFu;
    if (sub == kFriendLineSelect && event == 1) {
        const int32_t row = int32_t(param);
        if (row < 0 || row >= kRows) {
            Debug(u"Debug: KFriendSelectPage::OnCommand() friend");
            return 0;
        }
        // Selections are counted over the whole group, not the page. If kRows were 10, row 3 on
        // page 2 would be 2 * 10 + 3 = 23.
        SetItemSelect(m_nPage * kRows + row);
        RefreshButtonState();
        return 1;
    }
    // Here the parameter is packed as well: the indicator in its upper half, the chosen index in
    // its lower half. 0x00070002 would be item 2 of the control with indicator 7.
    if (command == 0x10005u && int32_t(uint32_t(param) >> 16) == kGroupBoxIndicator) {
        const int32_t index = int32_t(uint32_t(param) & 0xFFFFu);
        // The mask makes a negative index impossible: a -1 arrives as 65535 and fails the upper
        // limits. Both the box and the manager's group table have to know the index.
        if (!m_pGroupBox || index >= m_pGroupBox->GetCount() || index >= CFriendsManager::kGroupCount) {
            Debug(u"Debug: KFriendSelectPage::OnCommand() GROUP");
            return 0;
        }
        CFriendsManager::Instance()->ChangeGroup_SMS(index, m_nPageCount, m_nPage);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KFriendSelectPage::OnCommand")
}

// Takes the friend ids of the current page. Rows are emptied first, since a short list would
// otherwise leave old ids in the rows behind its end.
void KFriendSelectPage::UpdateMemberUID(const std::vector<uint64_t>& ids) {
    K_GUARD_BEGIN
    m_bWaiting = 1;
    for (KSubFriendSelectLine* row : m_apRow)
        if (row) {
            row->m_qwFriendUID = 0;
            row->SetSelected(0);
        }
    bool kept = false;
    for (size_t i = 0; i < ids.size() && i < size_t(kRows); ++i) {
        if (!m_apRow[i]) continue;
        m_apRow[i]->m_qwFriendUID = ids[i];
        // The selection follows the position, not the friend: if another friend now stands at the
        // selected index, that friend's id becomes m_qwSelectUID.
        if (m_nSelectIndex >= 0 && m_nSelectIndex == m_nPage * kRows + int32_t(i)) {
            m_qwSelectUID = ids[i];
            m_apRow[i]->SetSelected(1);
            kept = true;
        }
    }
    // The selected index lies on another page or past the end of this list, so no row could show
    // it.
    if (!kept) ForgetSelection();
    // An empty page other than the first asks for the one before it, as when the last friend on a
    // page is removed. m_bWaiting stays 1, because no rows were filled.
    if (ids.empty() && m_nPage != 0) {
        CFriendsManager::Instance()->PrevPage_SMS(m_nPageCount, m_nPage);
        return;
    }
    UpdateMemberData();
    K_GUARD_END(u"KFriendSelectPage::UpdateMemberUID")
}

void KFriendSelectPage::UpdateMemberData() {
    K_GUARD_BEGIN
    CFriendsManager* friends = CFriendsManager::Instance();
    friends->GetPageInfo_SMS(m_nPageCount, m_nPage);
    const std::vector<uint64_t> missing = MissingRecords();
    // With records missing, they are requested and nothing is filled yet; the method has to be
    // called again once they are there.
    if (!missing.empty()) {
        friends->C2SGetFriendDataByUID(missing, CFriendsManager::eFriendData_Basic);
        return;
    }
    ShowRecordRows([](KSubFriendSelectLine& row, const SFriendData& record) { row.UpdateMemberData(record); });
    // The group may have shrunk below the selection: with 5 friends the last valid index is 4, so
    // 5 is dropped. This comes before the buttons are refreshed, as the decide button depends on
    // it.
    if (m_nSelectIndex >= friends->GetGroupCount(friends->GetGroup_SMS())) ForgetSelection();
    m_bWaiting = 0;
    SetItemSelect(m_nSelectIndex);
    RefreshButtonState();
    SetShowPage();
    m_strOnlineText = OnlineText();
    if (m_pOnlineLabel) m_pOnlineLabel->SetText(m_strOnlineText);
    OnDirtyNotify();
    K_GUARD_END(u"KFriendSelectPage::UpdateMemberData")
}

void KFriendSelectPage::UpdateGroupData() { K_GUARD_BEGIN FillGroupBox(m_pGroupBox);  K_GUARD_END(u"KFriendSelectPage::UpdateGroupData") }

void KFriendSelectPage::RefreshButtonState() {
    K_GUARD_BEGIN
    RefreshPageButtons();
    // State 2 is the one OnDecideMember turns away; without a selection the button is put into it.
    SetButtonState(m_pDecideBtn, m_nSelectIndex < 0 ? 2 : 0);
    K_GUARD_END(u"KFriendSelectPage::RefreshButtonState")
}

void KFriendSelectPage::OnBtnPrevPage() { K_GUARD_BEGIN CFriendsManager::Instance()->PrevPage_SMS(m_nPageCount, m_nPage);  K_GUARD_END(u"KFriendSelectPage::OnBtnPrevPage") }
void KFriendSelectPage::OnBtnNextPage() { K_GUARD_BEGIN CFriendsManager::Instance()->NextPage_SMS(m_nPageCount, m_nPage);  K_GUARD_END(u"KFriendSelectPage::OnBtnNextPage") }

void KFriendSelectPage::OnDecideMember() {
    K_GUARD_BEGIN
    if (m_pDecideBtn && m_pDecideBtn->m_nButtonState == 2) return;
    // The record is looked up at the moment of the click, because the friend may have left the
    // list since being selected.
    const SFriendData* record = CFriendsManager::Instance()->GetFriendDataByUID(m_qwSelectUID);
    if (!record) {
        Debug(u"Debug: KOrvanSocialMemberSelectDlg::OnDecideMember() pFriend");
        return;
    }
    KOrvanSocialMemberSelectDlg* picker = KOrvanSocialMemberSelectDlg::Find();
    if (!picker) return;
    m_strHandedName = record->Name();
    // The name is noted before delivery, the window kind only when the picker reports that the
    // name was taken.
    if (picker->DeliverName(m_strHandedName)) m_nHandedKind = picker->GetRequestDlgKind();
    K_GUARD_END(u"KFriendSelectPage::OnDecideMember")
}

void KFriendSelectPage::OnClose() {
    // Hides the whole picker, not just this page.
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, KOrvanSocialMemberSelectDlg::kKind, 0);
    K_GUARD_END(u"KFriendSelectPage::OnClose")
}
