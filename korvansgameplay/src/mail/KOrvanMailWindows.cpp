// The mail box of both forms (KOrvanMailDlg, KOrvanMailDlg_NEW), its two
// list pages and their lines.
#include "mail/KOrvanMailWindows.h"

#include "core/KException.h"

#include "MailWindowSupport.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Mail.h"
#include "base/OrvansDialogKinds_Mail_WriteMail.h"
#include "base/PlayerMailHooks.h"
#include "base/StateWindowHooks.h"
#include "mail/KOrvanWriteMailWindows.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPictureBase.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"

// Shows the mail box: a dialog with two tabs, each leading to a page of mail lines, in an old and
// a _NEW form that share much of their code. The dialog holds the fixed strings and the mark
// pictures, which pages and lines reach through their Box lookup. Showing the box, changing the
// tab or turning a page requests a list through CMailManager, and UpdateMemberData copies the
// manager's entries into the lines. A click goes from a line to its page through OnCommand, which
// selects the mail or opens it. Texts are drawn into the box's cache, so a changed text needs a
// dirty notice to appear.
IMPLEMENT_KRUNTIME_CLASS(KOrvanMailDlg, KDialogBase, 0)

const uint16_t KOrvanMailDlg::kKind = eDialog_MailDlg;
IMPLEMENT_KRUNTIME_CLASS(KOrvanMailDlg_NEW, KOrvanMailDlg, 0)

const uint16_t KOrvanMailDlg_NEW::kKind = eDialog_MailDlg_NEW;
IMPLEMENT_KRUNTIME_CLASS(KMailReceivePage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KMailSendAndBackPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KMailReceivePage_NEW, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KMailSendAndBackPage_NEW, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubMailListLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubMailListLine_NEW, KSubMailListLine, 0)

using namespace mail_windows;
using social_wire::Debug;
using social_wire::Decimal;
using social_wire::StringText;

void KOrvanMailDlg::class_PropertiesSetup() {}
void KOrvanMailDlg_NEW::class_PropertiesSetup() {}
void KMailReceivePage::class_PropertiesSetup() {}
void KMailSendAndBackPage::class_PropertiesSetup() {}
void KMailReceivePage_NEW::class_PropertiesSetup() {}
void KMailSendAndBackPage_NEW::class_PropertiesSetup() {}
void KSubMailListLine::class_PropertiesSetup() {}
void KSubMailListLine_NEW::class_PropertiesSetup() {}

namespace {

const KColor kLineGreen{255, 110, 202, 120};
const KColor kLineNotice{255, 106, 231, 253};

// The string ids of the fixed render strings 4-32 (0-3 are pictures).
constexpr uint32_t kFixIds[KOrvanMailDlg::kFixStrings] = {
    0,     0,     0,     0,     13003, 13031, 13032, 13007, 13004, 13005, 13006, 13008, 13012, 13013, 13009, 13010, 13011,
    13014, 13015, 13016, 13017, 13018, 13019, 13020, 13021, 13022, 13023, 13083, 13026, 13027, 13028, 13029, 13030};
// The pictures 0-3 of the old form and of the _NEW form (the read and the
// unread line icons differ).
const char16_t* const kFixPictures[2][4] = {{u"NMAIL.MAIL005", u"NMAIL.MAIL004", u"NMAIL.MAIL002", u"NMAIL.MAIL006"},
                                            {u"NMAIL.MAIL008", u"NMAIL.MAIL007", u"NMAIL.MAIL002", u"NMAIL.MAIL006"}};


// Works on a copy of the colour, so the shared constants keep their own alpha.
KColor WithAlpha(KColor colour, uint8_t alpha) {
    colour.a = alpha;
    return colour;
}

// Rounds up, so a part-filled last page counts: 11 mails at 5 a page give (11 + 4) / 5 = 3. An
// empty list has 0 pages, not 1, and callers that print or clamp have to allow for that.
int32_t PagesOf(int32_t count, int32_t perPage) { return count <= 0 ? 0 : (count + perPage - 1) / perPage; }

}  // namespace

// ---- the mail box ---------------------------------------------------------------------

KOrvanMailDlg* KOrvanMailDlg::Find() {
    return KWindowManager::Find<KOrvanMailDlg>(kKind);
}

KOrvanMailDlg_NEW* KOrvanMailDlg_NEW::Find() {
    return KWindowManager::Find<KOrvanMailDlg_NEW>(kKind);
}

// Both forms can be asked for by one pointer type because the _NEW box derives from the old one.
// The result is null when the window manager finds no such window, so callers test it.
KOrvanMailDlg* KOrvanMailDlg::OfForm(bool newForm) {
    K_GUARD_BEGIN
    if (newForm) return KOrvanMailDlg_NEW::Find();
    return Find();
    K_GUARD_END(u"KOrvanMailDlg::OfForm")
}

// The switch is read on each call, so the answer follows the form in force at that moment.
KOrvanMailDlg* KOrvanMailDlg::Current() { K_GUARD_BEGIN return OfForm(Switch(FO_ENABLENEWMAILUI));  K_GUARD_END(u"KOrvanMailDlg::Current") }

uint16_t KOrvanMailDlg::ReadKind() const {
    K_GUARD_BEGIN
    return IsNewForm() ? uint16_t(eDialog_ReadMailDlg_NEW) : uint16_t(eDialog_ReadMailDlg);
    K_GUARD_END(u"KOrvanMailDlg::ReadKind")
}
uint16_t KOrvanMailDlg::WriteKind() const {
    K_GUARD_BEGIN
    return IsNewForm() ? uint16_t(eDialog_WriteMailDlg_NEW) : uint16_t(eDialog_WriteMailDlg);
    K_GUARD_END(u"KOrvanMailDlg::WriteKind")
}

void KOrvanMailDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The children are taken by position: each Next or Take moves on by one. These lines must stay
    // in the order of the layout, or a button ends up in the wrong member.
    SChildren get{this};
    m_pCloseBtn = AsButton(get.Next());
    m_pTab1 = AsButton(get.Next());
    m_pTab2 = AsButton(get.Next());
    m_pPage1 = get.Take<KMailListPage>();
    m_pPage2 = get.Take<KMailListPage>();
    m_pHoverPic = get.Next();
    m_pSelectPic = get.Next();
    // The pages show only through the page manager (the received one first).
    for (KMailListPage* page : {m_pPage1, m_pPage2})
        if (page) {
            m_PageManager.AddPage(page);
            page->ShowWindow(eShow_Hide, 0);
        }
    // The two mark pictures are hidden as windows because the lines paint them: DrawMarks draws
    // the same picture at the place of the line under the cursor or of the selected one.
    if (m_pHoverPic) m_pHoverPic->m_bHidden = 1;
    if (m_pSelectPic) m_pSelectPic->m_bHidden = 1;
    OnClick(m_pCloseBtn, [this] { OnClose(); });
    OnClick(m_pTab1, [this] { OnSwitchPage1(); });
    OnClick(m_pTab2, [this] { OnSwitchPage2(); });
    UpdateFixRenderString();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanMailDlg::InitWindow")
}

void KOrvanMailDlg::UpdateFixRenderString() {
    // Rewrites the whole table, so texts set through SetFixString or SetMoneyTexts go back to
    // their defaults here. The flag below is set afterwards and keeps FixString from loading the
    // table again.
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kFixStrings; ++i)
        m_astrFix[size_t(i)] = i < 4 ? KBasicString(kFixPictures[IsNewForm() ? 1 : 0][i]) : StringText(kFixIds[i]);
    m_bFixStrings = true;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMailDlg::UpdateFixRenderString")
}

const KBasicString& KOrvanMailDlg::FixString(int32_t index) const {
    K_GUARD_BEGIN
    static const KBasicString empty;
    // The table is loaded on first use, so a reader may come before InitWindow has run. An index
    // outside the table yields the shared empty string, which keeps the returned reference valid.
    if (!m_bFixStrings) const_cast<KOrvanMailDlg*>(this)->UpdateFixRenderString();
    return index >= 0 && index < kFixStrings ? m_astrFix[size_t(index)] : empty;
    K_GUARD_END(u"KOrvanMailDlg::FixString")
}

void KOrvanMailDlg::SetFixString(int32_t index, const KBasicString& text) {
    K_GUARD_BEGIN
    if (index >= 0 && index < kFixStrings) m_astrFix[size_t(index)] = text;
    K_GUARD_END(u"KOrvanMailDlg::SetFixString")
}

// Swaps four entries of the fixed table between two sets of ids. The table is loaded first;
// otherwise a later first call of FixString would load it and overwrite the entries set here. Kind
// 0 without a gift brings back the ids the table starts with: 13018, 13019, 13020 and 13022 at
// places 21, 22, 23 and 25. Other kinds than 0 and 1 change nothing.
void KOrvanMailDlg::SetMoneyTexts(int32_t kind, bool gift) {
    K_GUARD_BEGIN
    if (!m_bFixStrings) UpdateFixRenderString();
    static constexpr uint32_t kGold[4] = {13018, 13019, 13020, 13022}, kSilver[4] = {13076, 13077, 13078, 13079};
    static constexpr int32_t kPlaces[4] = {21, 22, 23, 25};
    if (kind != 0 && kind != 1) return;
    for (int32_t i = 0; i < 4; ++i) {
        uint32_t id = kind == 0 ? kGold[i] : kSilver[i];
        // The gift flag matters for kind 0 alone and touches one place: entry 22 reads 13035 where
        // it would read 13019.
        if (kind == 0 && gift && i == 1) id = 13035;
        SetFixString(kPlaces[i], StringText(id));
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMailDlg::SetMoneyTexts")
}

// The order is 8, 10, 9, not the order of the table, so a caller's index 1 means entry 10. The
// array is a member refilled on each call: a reference kept from an earlier call sees the new
// texts.
const KBasicString (&KOrvanMailDlg::Captions())[3] {
    m_astrCaption[0] = FixString(8);
    m_astrCaption[1] = FixString(10);
    m_astrCaption[2] = FixString(9);
    return m_astrCaption;
}

int KOrvanMailDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        SStateWindowHooks::SetNewMailTip(0);
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // The box opens on the first page whichever tab was in use before. The tab buttons are
        // refreshed after ShowPage because their state is read from the page manager's current
        // page.
        if (m_pPage1) m_PageManager.ShowPage(m_pPage1->m_wPageIndex, 1);
        RefreshSwitchBtnState();
        if (m_pPage1 && CMailManager::Exists())
            CMailManager::Instance()->C2SGetMailList(EMLT_Receive, uint8_t(m_pPage1->GetNowPage()));
    } else {
        m_PageManager.HideAllPage();
    }
    return result;
    K_GUARD_END(u"KOrvanMailDlg::OnShowWindow")
}

void KOrvanMailDlg::OnSwitchPage1() {
    K_GUARD_BEGIN
    if (Disabled(m_pTab1) || !m_pPage1) return;
    // The page is switched before its list is requested, and the request names the page number the
    // player last stood on in this tab, not the first one.
    m_PageManager.ShowPage(m_pPage1->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    if (CMailManager::Exists()) CMailManager::Instance()->C2SGetMailList(EMLT_Receive, uint8_t(m_pPage1->GetNowPage()));
    K_GUARD_END(u"KOrvanMailDlg::OnSwitchPage1")
}

void KOrvanMailDlg::OnSwitchPage2() {
    K_GUARD_BEGIN
    if (Disabled(m_pTab2) || !m_pPage2) return;
    m_PageManager.ShowPage(m_pPage2->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    if (CMailManager::Exists())
        CMailManager::Instance()->C2SGetMailList(EMLT_SendAndBack, uint8_t(m_pPage2->GetNowPage()));
    K_GUARD_END(u"KOrvanMailDlg::OnSwitchPage2")
}

// Clears both tabs before marking one, so two tabs cannot stay marked together. If the page
// manager reports no page, or one that is neither of the two, both stay at 0 and a debug line is
// written.
void KOrvanMailDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    SetState(m_pTab1, 0);
    SetState(m_pTab2, 0);
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    if (current && current == m_pPage1)
        SetState(m_pTab1, 1);
    else if (current && current == m_pPage2)
        SetState(m_pTab2, 1);
    else
        Debug(u"Debug：RefreshSwitchBtnState() PageID");
    K_GUARD_END(u"KOrvanMailDlg::RefreshSwitchBtnState")
}

// Closing the box also hides the read and the write window of the same form; ReadKind and
// WriteKind choose them, so the windows of the other form are left alone.
void KOrvanMailDlg::OnClose() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    ShowDialog(ReadKind(), false);
    ShowDialog(WriteKind(), false);
    if (const KPlayerFace main = KPlayerFace::MainPlayer()) main.ToggleNpcFuncView(2, 7, 0);
    K_GUARD_END(u"KOrvanMailDlg::OnClose")
}

void KOrvanMailDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The cached back picture, the capacity line (RenderOverCache), then
    // the children over it.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanMailDlg::RenderWindow")
}

void KOrvanMailDlg::RenderOverCache(const KPoint& abs, int32_t) {
    K_GUARD_BEGIN
    const int32_t x = abs.x, y = abs.y;
    const KColor white = WithAlpha(kMailWhite, uint8_t(GetAlphaLevel(0)));
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const KBasicString& label = FixString(17);
        // The label is aligned to the right: its width is taken off x + 410, and the numbers start
        // at x + 420. A label 60 wide starts at x + 350, so the gap of 10 stays whatever the
        // length of the translated text.
        const int32_t width = label.IsEmpty() ? 0 : int32_t(renderer->CalcTextWidth(label.c_str(), 14, 0));
        DrawText(x + 410 - width, y + 48, label, white, 14);
    }
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    if (current && current == m_pPage1) DrawText(x + 420, y + 48, m_pPage1->CapacityText(), white, 14);
    if (current && current == m_pPage2) DrawText(x + 420, y + 48, m_pPage2->CapacityText(), white, 14);
    K_GUARD_END(u"KOrvanMailDlg::RenderOverCache")
}

// Lists the texts that RenderOverCache draws, under the same test for the current page. A text
// added to one of the two belongs in the other as well.
void KOrvanMailDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    PushText(out, FixString(17));
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    if (current && current == m_pPage1) PushText(out, m_pPage1->CapacityText());
    if (current && current == m_pPage2) PushText(out, m_pPage2->CapacityText());
    K_GUARD_END(u"KOrvanMailDlg::GetDrawnTexts")
}

// ---- the pages ------------------------------------------------------------------------

KMailListPage::KMailListPage(uint8_t listType, bool newForm) : m_byListType(listType), m_bNewForm(newForm) {}

// One page class serves both lists and both forms; the name is worked out from the two constructor
// values and goes into the log and debug lines.
const char16_t* KMailListPage::ClassName() const {
    if (m_byListType == EMLT_Receive) return m_bNewForm ? u"KMailReceivePage_NEW" : u"KMailReceivePage";
    return m_bNewForm ? u"KMailSendAndBackPage_NEW" : u"KMailSendAndBackPage";
}

// The box is looked up anew on each call and no pointer to it is kept, so the result can be null
// and is tested where it is used.
KOrvanMailDlg* KMailListPage::Box() const { K_GUARD_BEGIN return KOrvanMailDlg::OfForm(m_bNewForm);  K_GUARD_END(u"KMailListPage::Box") }

KBasicString KMailListPage::DebugLine(const char16_t* head, const char16_t* tail) const {
    K_GUARD_BEGIN
    KBasicString line(head);
    line += ClassName();
    line += tail;
    return line;
    K_GUARD_END(u"KMailListPage::DebugLine")
}

void KMailListPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    SChildren get{this};
    // Clicks come back with the line's SubID, which OnCommand uses as the row. The layout
    // therefore has to give the child at position i the SubID i, or a click would select another
    // mail than the one shown.
    for (int32_t i = 0; i < LinesPerPage(); ++i) m_apLine[i] = get.Take<KSubMailListLine>();
    m_pWriteBtn = AsButton(get.Next());
    m_pDeleteBtn = AsButton(get.Next());
    m_pPrevBtn = AsButton(get.Next());
    m_pNextBtn = AsButton(get.Next());
    // The layout of this list has two further children after the four buttons; the received list
    // ends with the buttons.
    if (m_byListType == EMLT_SendAndBack) {
        m_pPicA = get.Next();
        m_pPicB = get.Next();
        // Drawn under the page by the page itself, not as children.
        for (KWindowBase* picture : {m_pPicA, m_pPicB})
            if (picture) picture->m_bHidden = 2;
    }
    OnClick(m_pWriteBtn, [this] { OnWriteMail(); });
    OnClick(m_pDeleteBtn, [this] { OnDeleteMail(); });
    OnClick(m_pPrevBtn, [this] { OnBtnPrevPage(); });
    OnClick(m_pNextBtn, [this] { OnBtnNextPage(); });
    // Takes effect when mails are already held. With an empty list there are 0 pages, so the call
    // changes nothing.
    SetNowPage(0);
    K_GUARD_END(u"KMailListPage::InitWindow")
}

int KMailListPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    // A page coming into view rebuilds its lines from the manager, which picks up list changes
    // made while it was hidden.
    if (shown) UpdateMemberData();
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KMailListPage::OnShowWindow")
}

// This count decides the paging. For the second list it is GetMailCount_Back, while the capacity
// text uses GetMailListRealCount, so the two numbers need not agree; the number from
// GetMailCount_Send appears in m_strSent.
int32_t KMailListPage::RealCount() const {
    K_GUARD_BEGIN
    if (!CMailManager::Exists()) return 0;
    CMailManager* mail = CMailManager::Instance();
    return m_byListType == EMLT_Receive ? mail->GetMailListRealCount(EMLT_Receive) : mail->GetMailCount_Back();
    K_GUARD_END(u"KMailListPage::RealCount")
}

int32_t KMailListPage::PageCount() const { K_GUARD_BEGIN return PagesOf(RealCount(), LinesPerPage());  K_GUARD_END(u"KMailListPage::PageCount") }

// Pulls the current page back into range first and then accepts the wanted page if it exists. With
// page 2 current and the list shrunk to 2 pages, the current page becomes 1, and a request for
// page 2 is then ignored. A page of -1 is ignored too. With no pages at all the current page is
// left as it is.
void KMailListPage::SetNowPage(int32_t page) {
    K_GUARD_BEGIN
    const int32_t pages = PageCount();
    if (pages > 0 && m_nNowPage >= pages) m_nNowPage = pages - 1;
    if (page >= 0 && page < pages) {
        m_nNowPage = page;
        OnDirtyNotify();
    }
    K_GUARD_END(u"KMailListPage::SetNowPage")
}

void KMailListPage::UpdateMemberData() {
    K_GUARD_BEGIN
    ++m_nUpdates;
    if (!CMailManager::Exists()) return;
    CMailManager* mail = CMailManager::Instance();
    // Passing the page its own number looks idle but runs the clamp in SetNowPage, which must
    // happen before the rows are worked out from m_nNowPage.
    SetNowPage(m_nNowPage);
    const int32_t n = RealCount(), perPage = LinesPerPage();
    if (n == 0) {
        for (int32_t i = 0; i < perPage; ++i) Show(m_apLine[i], false);
        m_nSelectIndex = -1;
    } else if (m_byListType == EMLT_Receive) {
        // Every held entry of the page's stretch is walked; marked ones
        // are skipped, so the page fills with the next mails still held.
        const int32_t held = mail->GetMailListCount(EMLT_Receive);
        // Skip the mails before this page, counting only unmarked ones.
        int32_t shownBefore = 0, k = 0;
        // Raw positions and shown positions drift apart once a mail is marked. With 5 lines a page
        // and entry 2 marked, page 1 counts entries 0, 1, 3, 4 and 5 and so begins at entry 6, not
        // 5. An entry that is missing is not counted either.
        while (k < held && shownBefore < m_nNowPage * perPage) {
            SMailListData* entry = mail->GetMailListEntry(EMLT_Receive, k);
            if (entry && !mail->FindReceiveRescission_MailUID(entry->Uid())) ++shownBefore;
            ++k;
        }
        bool missing = false;
        for (int32_t i = 0; i < perPage; ++i) {
            KSubMailListLine* line = m_apLine[i];
            SMailListData* entry = nullptr;
            // The position k carries on from row to row, so a row takes up the search where the
            // last one ended and no mail appears twice.
            while (k < held) {
                entry = mail->GetMailListEntry(EMLT_Receive, k);
                if (!entry) {
                    social_wire::Log(LOG_NOTICE, u"%s::UpdateMemberData() entry %d never arrived\n", ClassName(), k);
                    // The debug line once a refresh, as the other page shows it.
                    if (!missing) Debug(u"Debug：UpdateMemberData() GetMailListData");
                    missing = true;
                }
                ++k;
                if (entry && !mail->FindReceiveRescission_MailUID(entry->Uid())) break;
                // Cleared for a marked mail: if it was the last entry held, the loop ends here,
                // and the row must be hidden instead of showing that mail.
                entry = nullptr;
            }
            if (entry && line) {
                line->UpdateMemberData(*entry);
                Show(line, true);
            } else {
                Show(line, false);
            }
        }
        // A selection beyond the shortened list is dropped, so the delete and open paths do not
        // look up an index that has gone.
        if (m_nSelectIndex >= n) m_nSelectIndex = -1;
    } else {
        for (int32_t i = 0; i < perPage; ++i) {
            // Here no entries are skipped, so the position follows directly from the row: row 3 of
            // page 2 with 5 lines a page is entry 3 + 5 * 2 = 13.
            const int32_t k = i + perPage * m_nNowPage;
            const SMailListData* entry = nullptr;
            if (k < n && mail->GetMailListData(m_byListType, k, entry) != 0) {
                Debug(u"Debug：UpdateMemberData() GetMailListData");
                social_wire::Log(LOG_NOTICE, u"%s::UpdateMemberData() no entry %d of %d\n", ClassName(), k, n);
                break;
            }
            if (k < n && entry && m_apLine[i]) {
                m_apLine[i]->UpdateMemberData(*entry);
                Show(m_apLine[i], true);
            } else {
                Show(m_apLine[i], false);
            }
        }
        if (m_nSelectIndex >= n) m_nSelectIndex = -1;
    }
    // Runs after the rows and the selection index are settled: it puts the mark back on the right
    // line, and the button state then reads the same index.
    SetItemSelect(m_nSelectIndex);
    RefreshButtonState();
    const int32_t capacity = Capacity();
    const int32_t real = mail->GetMailListRealCount(m_byListType);
    // The first number is capped at the capacity: 105 mails in a list for 100 read "100 / 100".
    m_strCapacity = Decimal(real < capacity ? real : capacity);
    m_strCapacity += u" / ";
    m_strCapacity += Decimal(capacity);
    // An empty list still reads as one page in total. The current page is counted from 0 inside
    // and from 1 in the text.
    const int32_t pages = PageCount() > 0 ? PageCount() : 1;
    m_strPage = Decimal(m_nNowPage + 1);
    m_strPage += u" / ";
    m_strPage += Decimal(pages);
    if (m_byListType == EMLT_SendAndBack) {
        m_strSent = KBasicString();
        // Entry 16 is used as the format, so the localized string has to carry a placeholder that
        // fits an integer. Without a box the text stays empty.
        if (KOrvanMailDlg* box = Box()) m_strSent.sprintf(box->FixString(16).c_str(), mail->GetMailCount_Send());
    }
    OnDirtyNotify();
    K_GUARD_END(u"KMailListPage::UpdateMemberData")
}

// The index counts through the whole list, not through the visible rows; -1 means no selection.
// The old mark is taken off the lines before the new one is set, so one line at most is marked.
void KMailListPage::SetItemSelect(int32_t index) {
    K_GUARD_BEGIN
    m_nSelectIndex = index;
    for (KSubMailListLine* line : m_apLine)
        if (line) line->SetSelect(0);
    const int32_t perPage = LinesPerPage();
    // With 5 lines a page, index 7 on page 1 gives row 2. On page 0 the same index gives row 7,
    // which is outside the page: the selection is kept but no line carries the mark.
    const int32_t row = index - perPage * m_nNowPage;
    if (index != -1 && row >= 0 && row < perPage && m_apLine[row]) m_apLine[row]->SetSelect(1);
    // The selection mark lies in the box's cache: a cleared selection
    // redraws it as well as a new one.
    OnDirtyNotify();
    K_GUARD_END(u"KMailListPage::SetItemSelect")
}

// Works from the current page and selection, so it has to follow changes of either. State 2 goes
// to a button with nothing to act on: previous on page 0, next on the last page or with fewer than
// two pages, delete without a selection.
void KMailListPage::RefreshButtonState() {
    K_GUARD_BEGIN
    const int32_t pages = PageCount();
    SetState(m_pPrevBtn, m_nNowPage == 0 ? 2 : 0);
    SetState(m_pNextBtn, pages > 1 && m_nNowPage + 1 < pages ? 0 : 2);
    SetState(m_pDeleteBtn, m_nSelectIndex == -1 ? 2 : 0);
    K_GUARD_END(u"KMailListPage::RefreshButtonState")
}

// Takes the clicks that the lines send. The upper 16 bits of the command must be 20, the sender
// code the lines use, and the lower 16 hold the event; the parameter carries the row. Other
// commands return 0, while a line's click returns 1 even when it leads to nothing.
int KMailListPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t sub = command >> 16, event = command & 0xFFFFu;
    if (sub != 20 || (event != eCmd_LClick && event != eCmd_LDBClick)) return 0;
    const int32_t row = int32_t(uint32_t(param) & 0xFFFFu);
    // The row is masked to 16 bits and cannot be negative, but the layout reader checks a SubID
    // against kMaxLines, not against the number of lines in this page, so the upper bound is
    // tested here.
    if (row >= LinesPerPage()) {
        Debug(DebugLine(u"DEBUG: ", event == eCmd_LClick ? u"::OnCommand() Line eCmd_LClick, wSubID"
                                                          : u"::OnCommand() Line eCmd_LDBClick, wSubID")
                  .c_str());
        return 1;
    }
    SetItemSelect(row + LinesPerPage() * m_nNowPage);
    RefreshButtonState();
    // A double click selects like a single one and then opens the mail. The entry is fetched
    // before the box is hidden, so a failed lookup leaves the box on screen.
    if (event == eCmd_LDBClick) {
        const SMailListData* entry = nullptr;
        if (!CMailManager::Exists() || CMailManager::Instance()->GetMailListData(m_byListType, m_nSelectIndex, entry) != 0 ||
            !entry) {
            Debug(DebugLine(u"DEBUG: ", u"::OnCommand() GetMailListData").c_str());
            return 1;
        }
        ShowDialog(m_bNewForm ? KOrvanMailDlg_NEW::kKind : KOrvanMailDlg::kKind, false);
        CMailManager::Instance()->C2SMailRecvDetail(m_byListType, entry->Uid());
    }
    return 1;
    K_GUARD_END(u"KMailListPage::OnCommand")
}

// Hides the box and opens the write window of the same form. The window is cleared, flagged and
// refreshed before it is shown, so a draft left from an earlier use does not come into view.
void KMailListPage::OnWriteMail() {
    K_GUARD_BEGIN
    if (Disabled(m_pWriteBtn)) return;
    ShowDialog(m_bNewForm ? KOrvanMailDlg_NEW::kKind : KOrvanMailDlg::kKind, false);
    KOrvanWriteMailDlg* write = KOrvanWriteMailDlg::OfForm(m_bNewForm);
    if (!write) return;
    write->ClearData();
    write->SetMailFlag(0x02);
    write->UpdateRenderString();
    write->UpdateAttachItemIcon();
    write->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KMailListPage::OnWriteMail")
}

// Asks before deleting: after its checks this opens a message box, and the answer goes to
// KPlayerFace::MessageDlgCallBack. The function code passed along tells the two lists apart.
void KMailListPage::OnDeleteMail() {
    K_GUARD_BEGIN
    if (Disabled(m_pDeleteBtn) || m_nSelectIndex == -1) return;
    const SMailListData* entry = nullptr;
    if (!CMailManager::Exists() || CMailManager::Instance()->GetMailListData(m_byListType, m_nSelectIndex, entry) != 0 ||
        !entry) {
        Debug(DebugLine(u"Debug：", u"::OnDeleteMail() GetMailListData").c_str());
        return;
    }
    // This is the byte the lines keep as m_byAttach. A mail that still has something attached is
    // refused with a message before the question is asked.
    if (entry->bytes[10] != 0) {
        social_wire::Show(13065);
        return;
    }
    // The box carries the mail's id (its list is the function code): a list
    // refreshed before the answer cannot turn the answer onto another mail.
    const uint64_t uid = entry->Uid();
    KOrvansWindowManager::MessageBox(13002, nullptr, nullptr, 0, 24, KPlayerFace::MainPlayer().Get(),
                                     &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0,
                                     m_byListType == EMLT_Receive ? uint32_t(eMBX_FUNC_DELETEMAIL_RECEIVE)
                                                                   : uint32_t(eMBX_FUNC_DELETEMAIL_SENDANDBACK), 0, &uid, int32_t(sizeof(uid)), 0.0f, 0, 0,
                                     0);
    // The pending question holds the mail's id and no longer needs the selection. Clearing it puts
    // the delete button into state 2, so another question needs a new choice of mail.
    m_nSelectIndex = -1;
    SetItemSelect(-1);
    RefreshButtonState();
    K_GUARD_END(u"KMailListPage::OnDeleteMail")
}

// On page 0 the wanted page would be -1, which SetNowPage ignores. The request below uses
// m_nNowPage after that check, so it names the page really shown, not the one wished for.
void KMailListPage::OnBtnPrevPage() {
    K_GUARD_BEGIN
    if (Disabled(m_pPrevBtn)) return;
    SetNowPage(m_nNowPage - 1);
    if (CMailManager::Exists()) CMailManager::Instance()->C2SGetMailList(m_byListType, uint8_t(m_nNowPage));
    K_GUARD_END(u"KMailListPage::OnBtnPrevPage")
}

void KMailListPage::OnBtnNextPage() {
    K_GUARD_BEGIN
    if (Disabled(m_pNextBtn)) return;
    // Past the last page SetNowPage keeps the current one, and the request then asks for that page
    // again.
    SetNowPage(m_nNowPage + 1);
    if (CMailManager::Exists()) CMailManager::Instance()->C2SGetMailList(m_byListType, uint8_t(m_nNowPage));
    K_GUARD_END(u"KMailListPage::OnBtnNextPage")
}

void KMailListPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (m_bHidden || !box) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const uint8_t alpha = uint8_t(GetAlphaLevel(0));
    // The pictures and texts below go into the box's cache: drawn again in
    // the live pass over it, translucent ones would blend twice. Every
    // change of them sends a dirty notice; the debug counts follow the mail
    // manager without one and stay live.
    const bool overCache = mode == 0 && m_bCached;
    // In the live pass over the cache the children are drawn here and the picture and text blocks
    // below are passed over; what remains is the debug output.
    if (overCache) KWindowBase::RenderWindow(origin, mode);
    if (!overCache && m_byListType == EMLT_SendAndBack) {
        // Picture B, then picture A, under the page (their windows are not
        // drawn as children), then the sent-mail text.
        KColor back{alpha, 255, 255, 255};
        // The order sets the layers: picture A is drawn second and covers picture B where they
        // overlap.
        for (KWindowBase* picture : {m_pPicB, m_pPicA})
            if (picture && picture->m_pSpellTile)
                picture->m_pSpellTile->DrawSpellTile(float(x), float(y), float(picture->m_nWidth),
                                                     float(picture->m_nHeight), 1.0f, 1.0f, 0, back, 1, -1, 1);
        DrawText(x + 155, y + 32, m_strSent, KColor{alpha, 242, 208, 35}, 18);
    }
    const KColor white = WithAlpha(kMailWhite, alpha);
    // The label's width places the page numbers right behind it: a label 40 wide at x + 7 puts
    // them at x + 47. Without a renderer the width is 0.
    const KBasicString& label = box->FixString(18);
    int32_t width = 0;
    if (KRenderInterface* renderer = g_KRenderInterface)
        width = label.IsEmpty() ? 0 : int32_t(renderer->CalcTextWidth(label.c_str(), 14, 0));
    if (!overCache) {
        DrawText(x + 7, y + 506, label, white, 14);
        DrawText(x + 7 + width, y + 506, m_strPage, white, 14);
        // The children come last, so the lines and buttons lie over the pictures and texts drawn
        // above.
        KWindowBase::RenderWindow(origin, mode);
    }
    // With debug output on: the list's count and the return-marked mails,
    // live only (never into the box's cache, where an old count would stay
    // under the new one), in the page's alpha.
    if (mode == 1 || !IsDebugOutputOn() || !CMailManager::Exists()) return;
    const CMailManager* mail = CMailManager::Instance();
    // The received list is counted with the marked mails included, which lets the total be
    // compared with the number of marks on the next line.
    const int32_t count = m_byListType == EMLT_Receive ? mail->GetMailListCount(EMLT_Receive)
                                                       : mail->GetMailListRealCount(EMLT_SendAndBack);
    KBasicString real, marked;
    real.sprintf(u"(DEBUG) RealMailCount=%d", count);
    marked.sprintf(u"(DEBUG) ReceiveRescissionCount=%d", int32_t(mail->ReceiveRescissions().size()));
    const KColor grey{alpha, 130, 130, 140};
    DrawText(x + m_nWidth + 50, y, real, grey, 14);
    DrawText(x + m_nWidth + 50, y + 18, marked, grey, 14);
    K_GUARD_END(u"KMailListPage::RenderWindow")
}

// Names the page's own texts for the current list type. The debug counts are left out, as are the
// lines' texts, which the lines report themselves.
void KMailListPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_byListType == EMLT_SendAndBack) PushText(out, m_strSent);
    if (KOrvanMailDlg* box = Box()) PushText(out, box->FixString(18));
    PushText(out, m_strPage);
    K_GUARD_END(u"KMailListPage::GetDrawnTexts")
}

// ---- a line ---------------------------------------------------------------------------

KOrvanMailDlg* KSubMailListLine::Box() const { K_GUARD_BEGIN return KOrvanMailDlg::Find();  K_GUARD_END(u"KSubMailListLine::Box") }
// The _NEW line asks for the _NEW box, so its strings and mark pictures come from its own form.
KOrvanMailDlg* KSubMailListLine_NEW::Box() const { K_GUARD_BEGIN return KOrvanMailDlg_NEW::Find();  K_GUARD_END(u"KSubMailListLine_NEW::Box") }

// The old line: child 0 the icon, child 1 the title.
void KSubMailListLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // Taken by position: the order of the two calls has to match the layout.
    SChildren get{this};
    m_pIcon = get.Take<KItemPicture>();
    m_pTitle = get.Take<KRichEditorBase>();
    K_GUARD_END(u"KSubMailListLine::InitWindow")
}

// The _NEW line: 0 the icon, 2 the attachment picture, 5 the title.
void KSubMailListLine_NEW::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    SChildren get{this};
    m_pIcon = get.Take<KItemPicture>();
    // Passes over child 1, so that the attachment picture is taken from position 2. The Skip(2)
    // further down passes over children 3 and 4 in the same way; a child added to the layout
    // shifts these numbers.
    get.Next();
    m_pAttachPic = get.Take<KPictureBase>();
    get.Skip(2);
    m_pTitle = get.Take<KRichEditorBase>();
    K_GUARD_END(u"KSubMailListLine_NEW::InitWindow")
}

int KSubMailListLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    int32_t sub = 0;
    if (element && LayoutReadInt(element, "SubID", sub)) {
        // Checked before the narrowing cast, since -1 would turn into 65535 as an unsigned 16-bit
        // value. A bad SubID keeps the member's present value, and the other properties are still
        // read by the base class.
        if (sub >= 0 && sub < KMailListPage::kMaxLines)
            m_wSubID = uint16_t(sub);
        else
            social_wire::Log(LOG_ERROR, u"%s::XMLSetProperties() SubID (=%d) out of range, 0 kept\n",
                             GetRuntimeClass()->m_pszClassName, sub);
    }
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubMailListLine::XMLSetProperties")
}

void KSubMailListLine::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    // The hover mark is painted into the box's cache, so clearing the flag alone would leave it on
    // screen; the dirty notice has it redrawn.
    m_bHover = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KSubMailListLine::OnLeaveWindow")
}

// Takes over the parts of an entry that both line forms need. The flags are stored first because
// the sender text depends on them, and the callers choose their icon from m_byFlags afterwards.
void KSubMailListLine::TakeSender(const SMailListData& entry) {
    K_GUARD_BEGIN
    m_byFlags = entry.Flags();
    // Bit 0x08 marks a system mail and wins over the others: its sender is a fixed string, while
    // 0x02 or 0x04 takes the name from the entry. Flags 0x09 therefore give string 13001.
    if (m_byFlags & 0x08)
        m_strSender = StringText(13001);
    else if (m_byFlags & 0x06)
        m_strSender = entry.SenderName();
    m_strNumber = Decimal(entry.bytes[8]);
    if (IsDebugOutputOn() && CMailManager::Exists()) CMailManager::Instance()->DebugCheckMailState(m_byFlags);
    m_byAttach = entry.bytes[10];
    K_GUARD_END(u"KSubMailListLine::TakeSender")
}

// Picks the fixed string that names the kind of mail, or -1 for none, in which case callers draw
// nothing. The first match wins in the order 0x04, 0x02, 0x08, so flags 0x0C give 10, although
// TakeSender lets 0x08 decide the sender.
int32_t KSubMailListLine::KindString() const {
    return (m_byFlags & 0x04) ? 10 : (m_byFlags & 0x02) ? 8 : (m_byFlags & 0x08) ? 9 : -1;
}

void KSubMailListLine::UpdateMemberData(const SMailListData& entry) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    // Without the box there are no strings or pictures to draw from, so the line is left
    // unchanged.
    if (!box) return;
    TakeSender(entry);
    // Bit 0x01 means the mail was read and picks picture 0, otherwise picture 1. The tips use the
    // same bit for their strings 5 and 6.
    if (m_pIcon) m_pIcon->SetItemPic(box->FixString((m_byFlags & 1) ? 0 : 1), 1);
    m_strTitle = entry.Subject();
    if (m_pTitle) {
        // Lines are reused for other mails, so the old title has to go before the new paragraph is
        // added.
        m_pTitle->ClearData(1);
        m_pTitle->AddParagraph(m_strTitle, kMailWhite, 0, 1);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KSubMailListLine::UpdateMemberData")
}

void KSubMailListLine_NEW::UpdateMemberData(const SMailListData& entry) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (!box) return;
    TakeSender(entry);
    if (m_pIcon) {
        m_pIcon->SetItemPic(box->FixString((m_byFlags & 1) ? 0 : 1), 1);
        // A reused line goes back to the plain icon for a mail that is not
        // a system mail.
        m_pIcon->SetShowIconState((m_byFlags & 0x08) ? 1 : 0);
    }
    // Shows by picture what the old line writes as text from entries 12 and 13; the wording is
    // left to the third tip of this form.
    if (m_pAttachPic) m_pAttachPic->SetPic(KBasicString(m_byAttach ? u"NMAIL.MAIL011" : u"NMAIL.MAIL011D"));
    std::u16string title(entry.Subject().View());
    // The line break is taken out before the text is shortened, so it does not use up part of the
    // limit of 40.
    if (const size_t nl = title.find(u'\n'); nl != std::u16string::npos) title.erase(nl, 1);
    int32_t shortened = 0;
    // The member keeps the shortened text, so GetDrawnTexts reports what the line shows and not
    // the full subject. The result flag is required by the call and not read afterwards.
    m_strTitle = StringTooLongProcess(KBasicString(std::u16string_view(title)), 40, KBasicString(u"..."), shortened);
    if (m_pTitle) {
        m_pTitle->ClearData(1);
        m_pTitle->AddParagraph(m_strTitle, kMailWhite, 0, 1);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KSubMailListLine_NEW::UpdateMemberData")
}

// A press on a line is the line's: it selects the mail. Answered as taken,
// so it does not go on to the scene behind the (unmovable) mail box, where
// it would walk the player to the ground or the pawn under the cursor.
int KSubMailListLine::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bSelected = 1;
    // The page clears the marks of its lines and sets the one at this SubID, which takes the mark
    // off the line selected before. It runs before the base class handles the press.
    if (m_pParent) m_pParent->OnCommand((20u << 16) | uint32_t(eCmd_LClick), intptr_t(m_wSubID));
    KWindowBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KSubMailListLine::OnLButtonDown")
}

int KSubMailListLine::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand((20u << 16) | uint32_t(eCmd_LDBClick), intptr_t(m_wSubID));
    KWindowBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KSubMailListLine::OnLButtonDBClick")
}

// Paints the box's two shared pictures at the line's corner. The selection comes second and so
// lies over the hover mark when a line has both.
void KSubMailListLine::DrawMarks(KOrvanMailDlg& box, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    KColor opaque = kMailWhite;
    if (m_bHover && box.m_pHoverPic) box.m_pHoverPic->DrawCacheBackPic(0, float(x), float(y), 1, 1, 0, &opaque, 0, 0, 0);
    if (m_bSelected && box.m_pSelectPic)
        box.m_pSelectPic->DrawCacheBackPic(0, float(x), float(y), 1, 1, 0, &opaque, 0, 0, 0);
    K_GUARD_END(u"KSubMailListLine::DrawMarks")
}

void KSubMailListLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (m_bHidden || !box) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const uint8_t alpha = uint8_t(GetAlphaLevel(0));
    const KColor white = WithAlpha(kMailWhite, alpha);
    const KColor green = WithAlpha(kLineGreen, alpha), notice = WithAlpha(kLineNotice, alpha);
    // Over the box's cache only the children: the marks and texts are in
    // the cache (every change of them sends a dirty notice), and drawn again
    // the translucent texts would blend twice.
    if (mode == 0 && m_bCached) {
        // The children are drawn live in this pass, so the icon and the title still appear over
        // the cached texts.
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    // The hover and selection marks go under the texts, which they would
    // otherwise cover.
    DrawMarks(*box, x, y);
    DrawText(x + 40, y + 12, box->FixString(4), white, 14);
    DrawText(x + 95, y + 12, m_strSender, white, 14);
    // A mail without a known kind gives -1 and leaves this place empty.
    if (const int32_t kind = KindString(); kind >= 0) DrawText(x + 40, y + 35, box->FixString(kind), white, 14);
    DrawText(x + 341, y + 6, box->FixString(7), green, 12);
    DrawText(x + 427, y + 6, m_strNumber, green, 12);
    DrawText(x + 341, y + 23, box->FixString(11), green, 12);
    DrawText(x + 417, y + 23, box->FixString(m_byAttach ? 12 : 13), green, 12);
    // The notice belongs to system mails alone, and 0x10 wins over 0x20: flags 0x38 show entry 14,
    // flags 0x28 show entry 15, flags 0x10 without 0x08 show nothing.
    if (m_byFlags & 0x08) {
        if (m_byFlags & 0x10)
            DrawText(x + 343, y + 47, box->FixString(14), notice, 12);
        else if (m_byFlags & 0x20)
            DrawText(x + 343, y + 47, box->FixString(15), notice, 12);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSubMailListLine::RenderWindow")
}

// Draws fewer texts than the old line: the number, the attachment wording and the system notice
// are moved into the three tips of this form, see BuildTip.
void KSubMailListLine_NEW::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (m_bHidden || !box) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor white = WithAlpha(kMailWhite, uint8_t(GetAlphaLevel(0)));
    // As the old line: over the cache only the children.
    if (mode == 0 && m_bCached) {
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    DrawMarks(*box, x, y);
    DrawText(x + 6, y + 12, box->FixString(4), white, 14);
    DrawText(x + 67, y + 12, m_strSender, white, 14);
    if (const int32_t kind = KindString(); kind >= 0) DrawText(x + 6, y + 40, box->FixString(kind), white, 14);
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KSubMailListLine_NEW::RenderWindow")
}

// Follows RenderWindow text by text and adds the title, which is drawn by the rich text child and
// not by the line. The conditions have to stay equal to those of the drawing code.
void KSubMailListLine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (!box) return;
    PushText(out, box->FixString(4));
    PushText(out, m_strSender);
    if (const int32_t kind = KindString(); kind >= 0) PushText(out, box->FixString(kind));
    PushText(out, box->FixString(7));
    PushText(out, m_strNumber);
    PushText(out, box->FixString(11));
    PushText(out, box->FixString(m_byAttach ? 12 : 13));
    // Both bit groups must be present, as in the drawing code: 0x18 gives entry 14, 0x28 gives
    // entry 15 and 0x08 alone gives none.
    if ((m_byFlags & 0x08) && (m_byFlags & 0x30)) PushText(out, box->FixString((m_byFlags & 0x10) ? 14 : 15));
    PushText(out, m_strTitle);
    K_GUARD_END(u"KSubMailListLine::GetDrawnTexts")
}

// Leaves out the number, the attachment state and the notice, because this form shows them in tips
// and not on the line.
void KSubMailListLine_NEW::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (!box) return;
    PushText(out, box->FixString(4));
    PushText(out, m_strSender);
    if (const int32_t kind = KindString(); kind >= 0) PushText(out, box->FixString(kind));
    PushText(out, m_strTitle);
    K_GUARD_END(u"KSubMailListLine_NEW::GetDrawnTexts")
}

// The old line's one tip: whether the mail was read.
bool KSubMailListLine::BuildTip(int32_t index) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (!box || index != 0) return false;
    // The tip data is a member used again for later queries; without the clearing, the new text
    // would be added behind the old one.
    m_TipData.ClearTipData();
    m_TipData.AddNewLineTipString(box->FixString((m_byFlags & 1) ? 5 : 6), kMailWhite, 0, 0);
    return true;
    K_GUARD_END(u"KSubMailListLine::BuildTip")
}

// Answers three tips by index: 0 the read state, 1 the number, 2 the attachment state. Another
// index returns false with the data already cleared, so nothing from an earlier tip remains.
bool KSubMailListLine_NEW::BuildTip(int32_t index) {
    K_GUARD_BEGIN
    KOrvanMailDlg* box = Box();
    if (!box) return false;
    m_TipData.ClearTipData();
    if (index == 0) {
        m_TipData.AddNewLineTipString(box->FixString((m_byFlags & 1) ? 5 : 6), kMailWhite, 0, 0);
        // A system mail gets a second line under the read state, by the same rule as the old
        // form's drawing: flags 0x19 give entry 5 and then entry 14.
        if (m_byFlags & 0x08) {
            if (m_byFlags & 0x10)
                m_TipData.AddNewLineTipString(box->FixString(14), kLineNotice, 0, 0);
            else if (m_byFlags & 0x20)
                m_TipData.AddNewLineTipString(box->FixString(15), kLineNotice, 0, 0);
        }
        return true;
    }
    if (index == 1) {
        m_TipData.AddNewLineTipString(box->FixString(7), kLineGreen, 0, 0);
        // AddTipString follows the new line begun above, so label and value are added as two
        // pieces of one tip.
        m_TipData.AddTipString(m_strNumber, kLineGreen, 0, 0);
        return true;
    }
    if (index == 2) {
        m_TipData.AddNewLineTipString(box->FixString(11), kLineGreen, 0, 0);
        m_TipData.AddTipString(box->FixString(m_byAttach ? 12 : 13), kLineGreen, 0, 0);
        return true;
    }
    return false;
    K_GUARD_END(u"KSubMailListLine_NEW::BuildTip")
}

// Returns 0 when a tip was built and 1 when there is none for this index; in the second case the
// data pointer is not written, though the start mode is. Null out pointers are accepted.
int KSubMailListLine::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t*,
                                   int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (!BuildTip(index)) return 1;
    // The caller gets a pointer into the line itself: its contents change with the next query, and
    // it is valid no longer than the line.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KSubMailListLine::QueryTipData")
}
