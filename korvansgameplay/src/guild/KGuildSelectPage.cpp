// KGuildSelectPage and KSubGuildSelectLine: the member picker's guild page.
#include <cmath>

#include "base/SysFunctionManager.h"
#include "base/OrvansDialogKinds_Mail.h"
#include "base/SocialWindowHooks.h"
#include "ui/DialogCacheDraw.h"
#include "ui/SocialWindowSupport.h"
#include "core/KException.h"
#include "guild/KGuildPage.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"

// Shows the guild roster a page at a time in a member picker and hands the chosen member's name to
// the window that asked for it. Each row holds a text copy of one member and reports clicks to its
// parent through OnCommand; the page turns the row number into a roster index and keeps that as
// the selection. Roster data is read afresh from CGuildManager whenever it is needed, so the page
// owns none of it. InitWindow must gather the rows and buttons before paging, selection or refresh
// can work, because page arithmetic depends on the row count.
IMPLEMENT_KRUNTIME_CLASS(KSubGuildSelectLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildSelectPage, KPropertyPageBase, 0)

using namespace social_wire;

void KSubGuildSelectLine::class_PropertiesSetup() {}
void KGuildSelectPage::class_PropertiesSetup() {}

namespace {
// Null covers both a missing manager and a player without a guild, so callers need one test. The
// pointer is borrowed from the manager's smart pointer and is fetched anew by each user rather
// than stored.
CGuildInfo* SelectGuildRecord() {
    if (!CGuildManager::Exists()) return nullptr;
    CGuildManager* guild = CGuildManager::Instance();
    return guild->m_bHasGuild ? guild->m_pGuildInfo.get() : nullptr;
}
}  // namespace

// ---- the line -----------------------------------------------------------------------

int KSubGuildSelectLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    int32_t sub = 0;
    if (element && LayoutReadInt(element, "SubID", sub)) {
        // The range is checked before the cast because uint16_t would wrap: 65536 would become 0
        // and pass for the first row. A missing SubID leaves the member as it was.
        if (sub >= 0 && sub < 0x10000)
            m_wSubID = uint16_t(sub);
        else
            Log(LOG_ERROR, u"KSubGuildSelectLine::XMLSetProperties() SubID (=%d) out of range, line 0 kept\n", sub);
    }
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubGuildSelectLine::XMLSetProperties")
}

void KSubGuildSelectLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The pictures are found by position: the layout must list the hover picture first and the
    // selection picture second. A shorter child list leaves null, which RenderWindow tests for.
    m_pHoverPic = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    m_pSelectPic = m_vecChild.Count() > 1 ? m_vecChild[1] : nullptr;
    K_GUARD_END(u"KSubGuildSelectLine::InitWindow")
}

// Copies the member's text into the row, so drawing does not touch the guild record. The page has
// to call this again before a roster change becomes visible.
void KSubGuildSelectLine::UpdateMemberData(const SGuildMemberInfo& member) {
    K_GUARD_BEGIN
    m_strName.Empty();
    m_strState.Empty();
    m_byOnline = member.m_byOnline;
    m_strName = member.m_strName;
    m_strState = StringText(member.m_byOnline ? 3023 : 3024);
    if (!member.m_byOnline) m_strPicture = KBasicString(u"SOCIAL.SOC023");
    OnDirtyNotify();
    K_GUARD_END(u"KSubGuildSelectLine::UpdateMemberData")
}

int KSubGuildSelectLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bSelected = 1;
    // The message packs 29 in the high half and 1 in the low half, the exact value the page's
    // OnCommand compares against. The page answers by clearing every row and marking the chosen
    // one, which also removes the previous highlight.
    if (m_pParent) m_pParent->OnCommand((29u << 16) | 1u, intptr_t(m_wSubID));
    // Taken: the world behind the picker never sees the line's clicks.
    KWindowBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KSubGuildSelectLine::OnLButtonDown")
}

int KSubGuildSelectLine::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand((29u << 16) | 3u, intptr_t(m_wSubID));
    KWindowBase::OnLButtonDBClick(origin, cursor);
    return 1;
    K_GUARD_END(u"KSubGuildSelectLine::OnLButtonDBClick")
}

void KSubGuildSelectLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    if (KRenderInterface* renderer = g_KRenderInterface) {
        // Opaque white whatever the window's alpha, as the picker's other
        // rows and page texts.
        const KColor white{255, 255, 255, 255};
        KBasicString text = m_strName;
        text += u" ";
        text += m_strState;
        renderer->DrawText(x + 20, y + 3, text.c_str(), &white, int32_t(0), 0, 14);
    }
    // Over the text, the hover and the selection picture at the line's own
    // corner, whatever place the layout gives them; they stay hidden as
    // children. The line's own picture is not drawn.
    if (m_pHoverPic) m_pHoverPic->m_bHidden = 1;
    if (m_pSelectPic) m_pSelectPic->m_bHidden = 1;
    if (m_pHoverPic && m_bHover) DrawWindowPictureAt(*m_pHoverPic, float(x), float(y), KColor{255, 255, 255, 255});
    if (m_pSelectPic && m_bSelected) DrawWindowPictureAt(*m_pSelectPic, float(x), float(y), KColor{255, 255, 255, 255});
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSubGuildSelectLine::RenderWindow")
}

// ---- the page -----------------------------------------------------------------------

void KGuildSelectPage::Destroy() {
    K_GUARD_BEGIN
    KPropertyPageBase::Destroy();
    // The vector holds plain pointers to child windows, so they are dropped here and no later
    // refresh can reach rows of a destroyed page.
    m_vecLines.clear();
    K_GUARD_END(u"KGuildSelectPage::Destroy")
}

void KGuildSelectPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    // Emptied first so that a repeated InitWindow does not list the same rows twice.
    m_vecLines.clear();
    const int32_t count = m_vecChild.Count();
    int32_t next = 0;
    for (; next < kLines && next < count; ++next)
        if (auto* line = As<KSubGuildSelectLine>(m_vecChild[next])) m_vecLines.push_back(line);
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    // Buttons sit at fixed places after the first kLines children: previous, next, decide, close.
    // The offsets use kLines and not the number of rows found, so a child of another type among
    // the rows does not shift them.
    m_pPrevBtn = AsButton(child(kLines));
    m_pNextBtn = AsButton(child(kLines + 1));
    m_pDecideBtn = AsButton(child(kLines + 2));
    m_pCloseBtn = AsButton(child(kLines + 3));
    auto onClick = [](KButtonBase* button, auto handler) {
        // The handlers capture the page's this pointer, so the buttons must not fire after the
        // page is gone. The click's own arguments are dropped.
        if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    };
    onClick(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    onClick(m_pNextBtn, [this] { OnBtnNextPage(); });
    onClick(m_pDecideBtn, [this] { OnDecideMember(); });
    onClick(m_pCloseBtn, [this] { OnClose(); });
    // Comes last because it needs the row count for the page total and the button pointers for
    // their states.
    SetNowPage(0);
    K_GUARD_END(u"KGuildSelectPage::InitWindow")
}

int32_t KGuildSelectPage::GetMemberSize() const {
    K_GUARD_BEGIN
    const CGuildInfo* info = SelectGuildRecord();
    // Capped at the size of the member array, so an index below this value is always a valid slot
    // number.
    return info ? std::min<int32_t>(info->m_wMemberCount, CGuildInfo::kMaxMembers) : 0;
    K_GUARD_END(u"KGuildSelectPage::GetMemberSize")
}

// Checks the index against the array's capacity, not the current member count, so an in-range slot
// may still be empty and yield null. The no-selection value -1 also ends in null. The record keeps
// ownership of the result.
const SGuildMemberInfo* KGuildSelectPage::GetMemberInfo(int32_t index) const {
    K_GUARD_BEGIN
    const CGuildInfo* info = SelectGuildRecord();
    if (!info) return nullptr;
    if (index < 0 || index >= CGuildInfo::kMaxMembers) {
        Debug(u"Debug: KGuildSelectPage::GetMemberInfo");
        return nullptr;
    }
    return info->m_apMembers[index].get();
    K_GUARD_END(u"KGuildSelectPage::GetMemberInfo")
}

// Clamps and stores the page, then rebuilds its text and the arrow states; it does not refill the
// rows, so a page turn must call UpdateMemberData afterwards.
void KGuildSelectPage::SetNowPage(int32_t page) {
    K_GUARD_BEGIN
    const int32_t lines = Lines();
    // Dividing as floats lets ceil count a partly filled last page: 23 members on 10 rows give
    // 2.3, hence 3 pages. The test on lines avoids dividing by zero.
    const int32_t pages = lines > 0 ? int32_t(std::ceil(float(GetMemberSize()) / float(lines))) : 0;
    // With 3 pages, a request for 3 becomes 2 and a request for -1 becomes 0. An empty roster
    // always gives page 0.
    m_nPage = pages == 0 ? 0 : page >= pages ? pages - 1 : page < 0 ? 0 : page;
    m_strPage = StringText(16081);
    m_strPage += Decimal(m_nPage + 1);
    m_strPage += u" / ";
    m_strPage += Decimal(pages);
    SetButtonState(m_pPrevBtn, m_nPage == 0 ? 2 : 0);
    SetButtonState(m_pNextBtn, pages > 1 && m_nPage + 1 < pages ? 0 : 2);
    K_GUARD_END(u"KGuildSelectPage::SetNowPage")
}

void KGuildSelectPage::UpdateMemberData() {
    K_GUARD_BEGIN
    const int32_t n = GetMemberSize();
    if (n == 0) {
        for (KSubGuildSelectLine* line : m_vecLines) line->ShowWindow(eShow_Hide, 0);
        m_nSelectMember = -1;
    } else {
        for (int32_t p = 0; p < Lines(); ++p) {
            // Page 2 with 10 rows and p = 3 gives roster index 23. With 24 members that row is
            // filled, and the next one, index 24, is hidden.
            const int32_t i = m_nPage * Lines() + p;
            const SGuildMemberInfo* member = i < n ? GetMemberInfo(i) : nullptr;
            if (member) {
                m_vecLines[size_t(p)]->UpdateMemberData(*member);
                m_vecLines[size_t(p)]->ShowWindow(eShow_Show, 0);
            } else {
                m_vecLines[size_t(p)]->ShowWindow(eShow_Hide, 0);
            }
        }
    }
    // Passing the unchanged index back in redraws the highlight for the page now showing.
    // RefreshButtonState follows because it reads the selection.
    SetItemSelect(m_nSelectMember);
    RefreshButtonState();
    SetNowPage(m_nPage);
    const CGuildInfo* info = SelectGuildRecord();
    m_strCount = StringText(16314);
    m_strCount += Decimal(info ? info->m_wOnlineCount : 0);
    m_strCount += u" / ";
    m_strCount += Decimal(n);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildSelectPage::UpdateMemberData")
}

// The index counts through the whole roster, not the page, so a selection survives page turns.
// With 10 rows, index 23 marks row 3 on page 2; on page 1 it works out as row 13, and no row is
// marked.
void KGuildSelectPage::SetItemSelect(int32_t index) {
    K_GUARD_BEGIN
    m_nSelectMember = index;
    for (KSubGuildSelectLine* line : m_vecLines) line->SetSelect(0);
    const int32_t local = index - m_nPage * Lines();
    if (index != -1 && local >= 0 && local < Lines()) {
        m_vecLines[size_t(local)]->SetSelect(1);
        OnDirtyNotify();
    }
    K_GUARD_END(u"KGuildSelectPage::SetItemSelect")
}

void KGuildSelectPage::RefreshButtonState() { K_GUARD_BEGIN SetButtonState(m_pDecideBtn, m_nSelectMember == -1 ? 2 : 0);  K_GUARD_END(u"KGuildSelectPage::RefreshButtonState") }

int KGuildSelectPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command != ((29u << 16) | 1u)) return 0;
    const int32_t sub = int32_t(uint32_t(param) & 0xFFFFu);
    // SubID doubles as the row's position in m_vecLines, so the layout must number the rows from 0
    // in child order, or a click selects a different member.
    if (sub >= Lines()) {
        Debug(u"Debug: KGuildSelectPage::OnCommand 2 wSubID");
        return 0;
    }
    SetItemSelect(sub + Lines() * m_nPage);
    RefreshButtonState();
    return 1;
    K_GUARD_END(u"KGuildSelectPage::OnCommand")
}

// Called at each showing, since the asking window can differ from one opening to the next. A
// caption of 0 leaves the button's text alone.
void KGuildSelectPage::UpdateButtonString() {
    K_GUARD_BEGIN
    if (!SSocialWindowHooks::HasMemberPicker()) return;
    // The mail window that asked while its family is switched off, by
    // kind: write (1798, 1806) or gift (1804, 1808).
    static constexpr const char16_t* kMailWindow[] = {
        u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_WriteMailDlg] 已開啟新信件UI!! ERROR!!",
        u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_GiveGiftMailDlg] 已開啟新信件UI!! ERROR!!",
        u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_WriteMailDlg_NEW] 未開啟新信件UI!! ERROR!!",
        u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds=[eDialog_GiveGiftMailDlg_NEW] 未開啟新信件UI!! ERROR!!"};
    const uint32_t caption = social_wire::MemberPickerCaptionOrLog(
        SSocialWindowHooks::PickerRequestKind(), CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMAILUI), kMailWindow,
        u"Debug: KGuildSelectPage::UpdateButtonString() EOrvansDialogKinds");
    if (caption == 0) return;
    m_strCaption = StringText(caption);
    if (m_pDecideBtn) m_pDecideBtn->SetStaticText(m_strCaption, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildSelectPage::UpdateButtonString")
}

void KGuildSelectPage::SendNextPageUpdate() {
    // A non-null record implies that the manager exists, so Instance needs no test of its own. The
    // page number travels as one byte and must stay below 256.
    K_GUARD_BEGIN
    if (SelectGuildRecord()) CGuildManager::Instance()->C2SSetMemberListPageIndex_SMS(uint8_t(m_nPage));
    K_GUARD_END(u"KGuildSelectPage::SendNextPageUpdate")
}

void KGuildSelectPage::OnBtnPrevPage() {
    K_GUARD_BEGIN
    const int32_t before = m_nPage;
    // The new page is set before the refresh because the rows are filled from m_nPage. Comparing
    // afterwards uses the clamped value, so a press on the first page sends nothing.
    SetNowPage(m_nPage - 1);
    UpdateMemberData();
    if (m_nPage != before) SendNextPageUpdate();
    K_GUARD_END(u"KGuildSelectPage::OnBtnPrevPage")
}

void KGuildSelectPage::OnBtnNextPage() {
    K_GUARD_BEGIN
    const int32_t before = m_nPage;
    SetNowPage(m_nPage + 1);
    UpdateMemberData();
    if (m_nPage != before) SendNextPageUpdate();
    K_GUARD_END(u"KGuildSelectPage::OnBtnNextPage")
}

void KGuildSelectPage::OnDecideMember() {
    K_GUARD_BEGIN
    if (m_pDecideBtn && m_pDecideBtn->m_nButtonState == 2) return;
    const SGuildMemberInfo* member = GetMemberInfo(m_nSelectMember);
    if (!member) {
        Debug(u"Debug: KGuildSelectPage::OnDecideMember pMemberInfo");
        return;
    }
    if (!SSocialWindowHooks::HasMemberPicker()) return;
    // Only the mail and chat-room windows take a picked name; any other
    // asking window gets nothing and the picker stays open.
    switch (SSocialWindowHooks::PickerRequestKind()) {
    case 1798:
    case 1804:
    case 1806:
    case 1808:
    case 2052:
    case 2087: SSocialWindowHooks::DeliverPickedName(member->m_strName); break;
    default: Debug(u"Debug: KGuildSelectPage::OnDecideMember() EOrvansDialogKinds"); break;
    }
    K_GUARD_END(u"KGuildSelectPage::OnDecideMember")
}

void KGuildSelectPage::OnClose() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(eShow_Hide, eDialog_SocialMemberSelectDlg, 0);
    K_GUARD_END(u"KGuildSelectPage::OnClose")
}

int KGuildSelectPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (shown) {
        // Refreshing first lets SetNowPage clamp m_nPage, so the notify message below carries a
        // page that fits the current roster. On hiding, the last page goes out with state 0.
        UpdateMemberData();
        UpdateButtonString();
    }
    if (CGuildManager::Exists()) CGuildManager::Instance()->C2SSetNotifyState_SMS(shown ? 1 : 0, uint8_t(m_nPage));
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KGuildSelectPage::OnShowWindow")
}

void KGuildSelectPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The back picture is drawn first, since anything drawn before it would be covered.
    DialogCache::DrawPageBackOverParent(*this, origin, mode);
    if (KRenderInterface* renderer = g_KRenderInterface) {
        // The counts are opaque white; only the back picture takes the
        // page's alpha.
        const KColor white{255, 255, 255, 255};
        const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
        renderer->DrawText(x + 10, y + 10, m_strCount.c_str(), &white, int32_t(0), 0, 14);
        renderer->DrawText(x + 11, y + 308, m_strPage.c_str(), &white, int32_t(0), 0, 14);
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildSelectPage::RenderWindow")
}
