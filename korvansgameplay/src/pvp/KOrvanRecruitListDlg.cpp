/*
 * Shows the player lists of a country war in a dialog with two tabbed pages, one for choosing
 * recruits and one for seeing who joined. The dialog owns a single record, and both pages hold a
 * pointer to it and draw from it. Tab clicks, filter changes and page buttons only send a request.
 * UpdateCountryWarPageInfo copies an answer into the record, and SwitchToRecruitPage or
 * SwitchToParticipationPage brings the page up. The record has to be filled before a page
 * refreshes, because RefreshUI rebuilds the list from whatever the record holds at that moment.
 * Choosing a recruit is the exception: it changes the record at once and then tells the server.
 */
#include "pvp/KOrvanRecruitListDlg.h"

#include "CountryWarWindowSupport.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "pvp/CountryWarMessages.h"
#include "pvp/KOrvanAttackCastleDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KComboBox.h"
#include "ui/KListCtrl.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KRecruitPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticipationPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanRecruitListDlg, KDialogBase, 0)

using namespace country_war_ui;

namespace {

// The initialiser does not follow the order of the hex digits: 84 is 0x54, the last byte of the
// packed value, and the three 200s are 0xC8.
const KColor kPlainRowColour{84, 200, 200, 200};  // 0xC8C8C854

// Returns a reference, so both branches must name objects that outlive the call; a temporary
// colour here would dangle in AddPlayerCells.
const KColor& RowColour(const SCountryWarListRecord::SRow& row) { return row.byHighlighted ? White() : kPlainRowColour; }

KBasicString PageText(int32_t page, int32_t count) {
    KBasicString text;
    text.sprintf(u"%d / %d", page, count);
    return text;
}

// The offsets count from the page's own corner: with origin.x 100 and m_nX 10 the text starts at x
// 170. Nothing is drawn while there is no renderer.
void DrawPageText(const KPoint& origin, const KWindowBase& page, int32_t current, int32_t count) {
    if (KRenderInterface* renderer = g_KRenderInterface)
        renderer->DrawText(origin.x + page.m_nX + 60, origin.y + page.m_nY + 371, PageText(current, count).c_str(),
                           &White(), int32_t(0), 0, 14);
}

// Accepts null, so the pages can pass child pointers without testing them first.
void SetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// The four text cells every row starts with, in the row's colour.
void AddPlayerCells(KListItem& row, const SCountryWarListRecord::SRow& data) {
    const KColor& colour = RowColour(data);
    // The order of this array is the column order on both pages: name, guild, career, then the
    // level added below.
    for (const KBasicString* text : {&data.strName, &data.strGuild, &data.strCareer}) {
        if (KListItemContent* cell = row.AddContent(eListContent_String, -1)) {
            cell->SetString(*text);
            cell->SetColor(colour);
        }
    }
    // The level is an integer item instead of a string. It is handed to the row and not deleted
    // here.
    auto* level = new KListItemInteger();
    level->SetValue(data.byLevel);
    level->SetColor(colour);
    row.AddContent(level, -1);
}

void SetCaption(KButtonBase* button, const KBasicString& caption) {
    if (button) button->SetStaticText(caption, 0, 5, 0);
}

// Copies the rows (at most 12) with their names and career names.
void CopyRows(SCountryWarListRecord& record, const SCountryWarPlayerEntry* rows, int32_t count) {
    // A negative count becomes 0 and a count of 15 becomes 12, so the loop below cannot run past
    // aRows.
    const int32_t n = std::clamp(count, 0, SCountryWarListRecord::kRows);
    record.byRowCount = uint8_t(n);
    // Runs over the whole array and not just n rows, so a short page leaves no players behind from
    // a longer one: with 5 new rows, rows 5 to 11 are blanked.
    for (int32_t i = 0; i < SCountryWarListRecord::kRows; ++i) {
        SCountryWarListRecord::SRow& row = record.aRows[size_t(i)];
        row = SCountryWarListRecord::SRow{};
        if (i >= n || !rows) continue;
        const SCountryWarPlayerEntry& entry = rows[i];
        row.qwPlayerUID = entry.qwPlayerUID;
        row.qwGuildUID = entry.qwGuildUID;
        row.strName = KBasicString(entry.strName.c_str());
        row.strGuild = KBasicString(entry.strGuild.c_str());
        // Only the low byte selects the career name: 0x0312 looks up 0x12, which is 18. The row
        // keeps wCareer unmasked below, and the name stays empty while there is no career manager.
        if (CCareerManager::Exists()) row.strCareer = CCareerManager::Instance()->GetCareerName(entry.wCareer & 0xFFu);
        row.wCareer = entry.wCareer;
        row.byLevel = entry.byLevel;
        // Both pages read this flag: the recruit page turns it into the button caption, the
        // participation page into the joined or not joined text.
        row.byChosen = entry.byChosen;
        row.byHighlighted = entry.byHighlighted;
        row.byGuildRank = entry.byGuildRank;
    }
}

KOrvanRecruitListDlg* RecruitWindow() { return KOrvanRecruitListDlg::Find(); }

}  // namespace

// ---- KOrvanRecruitListDlg -----------------------------------------------------------------

void KOrvanRecruitListDlg::class_PropertiesSetup() {}

KOrvanRecruitListDlg* KOrvanRecruitListDlg::Find() {
    return KWindowManager::Find<KOrvanRecruitListDlg>(kKind);
}

// Gate for the list requests. True means that this dialog, the castle dialog and Wars() all exist,
// which is why callers use Wars() and RecruitWindow() afterwards without testing them. The serial
// is written only on success, and is 0 when the castle dialog has no castle page.
bool KOrvanRecruitListDlg::RequestWar(uint8_t& serialId) {
    K_GUARD_BEGIN
    KOrvanAttackCastleDlg* castle = KOrvanAttackCastleDlg::Find();
    if (!Find() || !castle || !Wars()) return false;
    serialId = castle->m_pCastlePage ? castle->m_pCastlePage->m_bySerialID : 0;
    return true;
    K_GUARD_END(u"KOrvanRecruitListDlg::RequestWar")
}

void KOrvanRecruitListDlg::Destroy() {
    K_GUARD_BEGIN
    m_pFirstChild = m_pRecruitTab = m_pParticipationTab = m_pCloseBtn = nullptr;
    m_pRecruitPage = nullptr;
    m_pParticipationPage = nullptr;
    m_pCombo = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanRecruitListDlg::Destroy")
}

void KOrvanRecruitListDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The numbers tie each member to one child of the window, so they have to agree with the
    // window's layout.
    m_pFirstChild = Child(this, 0);
    m_pRecruitTab = ChildAs<KButtonBase>(this, 1);
    m_pParticipationTab = ChildAs<KButtonBase>(this, 2);
    m_pRecruitPage = ChildAs<KRecruitPage>(this, 3);
    m_pParticipationPage = ChildAs<KParticipationPage>(this, 4);
    m_pCloseBtn = ChildAs<KButtonBase>(this, 5);
    m_pCombo = ChildAs<KComboBox>(this, 6);
    // A tab click asks the server for the list and leaves the shown page as it is; the page
    // changes in SwitchToRecruitPage or SwitchToParticipationPage.
    Bind(m_pRecruitTab, [this] { OnSwitchToRecruitPage(); });
    Bind(m_pParticipationTab, [this] { OnSwitchToParticipationPage(); });
    if (m_pRecruitPage) {
        // The slot is what ShowPage needs later. Without a page no slot is stored, and the switch
        // methods test for kNoPage.
        m_wRecruitSlot = m_Pages.AddPage(m_pRecruitPage);
        // A page also looks the record up in its own InitWindow, but gets null there if the dialog
        // cannot be found at that time. Setting it here does not depend on that lookup.
        m_pRecruitPage->m_pRecord = &m_Record;
    }
    if (m_pParticipationPage) {
        m_wParticipationSlot = m_Pages.AddPage(m_pParticipationPage);
        m_pParticipationPage->m_pRecord = &m_Record;
    }
    K_GUARD_END(u"KOrvanRecruitListDlg::InitWindow")
}

int KOrvanRecruitListDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // Each showing refills the combo and puts the filter back to its first entry.
        UpdateCombo();
    } else if (m_pRecruitPage && m_pRecruitPage->m_bViewed) {
        // The server keeps who looks at the recruit page until told.
        if (Wars()) Wars()->C2CSRequestClearViewRecruitPagePlayerUID();
        // Clearing the flag makes a second hide send nothing.
        m_pRecruitPage->m_bViewed = 0;
    }
    return result;
    K_GUARD_END(u"KOrvanRecruitListDlg::OnShowWindow")
}

void KOrvanRecruitListDlg::UpdateCombo() {
    K_GUARD_BEGIN
    if (!m_pCombo) return;
    m_pCombo->ClearAllString();
    // The four texts must have consecutive ids, in the same order as the filter values 0 to 3 that
    // Filter returns.
    for (uint32_t k = 0; k < 4; ++k) m_pCombo->AddString(GameText(kFirstFilterText + k));
    m_pCombo->SetCurSel(0, 0);
    K_GUARD_END(u"KOrvanRecruitListDlg::UpdateCombo")
}

uint8_t KOrvanRecruitListDlg::Filter() const {
    K_GUARD_BEGIN
    const int32_t selected = m_pCombo ? m_pCombo->GetCurSel() : 0;
    // Keeps the value within the four combo entries: -1 becomes 0 and 7 becomes 3. Without a combo
    // the filter is 0.
    return uint8_t(std::clamp(selected, 0, 3));
    K_GUARD_END(u"KOrvanRecruitListDlg::Filter")
}

bool KOrvanRecruitListDlg::RecruitPageShown() const {
    K_GUARD_BEGIN
    return m_pRecruitPage && m_Pages.GetCurrentPage() == m_pRecruitPage;
    K_GUARD_END(u"KOrvanRecruitListDlg::RecruitPageShown")
}

bool KOrvanRecruitListDlg::ParticipationPageShown() const {
    K_GUARD_BEGIN
    return m_pParticipationPage && m_Pages.GetCurrentPage() == m_pParticipationPage;
    K_GUARD_END(u"KOrvanRecruitListDlg::ParticipationPageShown")
}

int KOrvanRecruitListDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    // The filter's selection change asks for the shown page again.
    if ((command & 0xFFFFu) != 5 || IsHidden()) return KDialogBase::OnCommand(command, param);
    uint8_t serial = 0;
    if (!RequestWar(serial)) return 0;
    // The new filter is sent with the page number the record holds now; the record itself changes
    // only when the next head is copied in.
    if (RecruitPageShown()) Wars()->C2CSRequestUpdateRecruitList(Filter(), m_Record.byPage, serial);
    else if (ParticipationPageShown()) Wars()->C2CSRequestUpdateParticipationList(Filter(), m_Record.byPage, serial);
    return 1;
    K_GUARD_END(u"KOrvanRecruitListDlg::OnCommand")
}

void KOrvanRecruitListDlg::OnSwitchToRecruitPage() {
    K_GUARD_BEGIN
    uint8_t serial = 0;
    // A disabled tab sends nothing, and neither does a click made while RequestWar finds one of
    // its parts absent.
    if (Disabled(m_pRecruitTab) || !RequestWar(serial)) return;
    Wars()->C2CSRequestUpdateRecruitList(Filter(), m_Record.byPage, serial);
    K_GUARD_END(u"KOrvanRecruitListDlg::OnSwitchToRecruitPage")
}

void KOrvanRecruitListDlg::OnSwitchToParticipationPage() {
    K_GUARD_BEGIN
    uint8_t serial = 0;
    if (Disabled(m_pParticipationTab) || !RequestWar(serial)) return;
    Wars()->C2CSRequestUpdateParticipationList(Filter(), m_Record.byPage, serial);
    K_GUARD_END(u"KOrvanRecruitListDlg::OnSwitchToParticipationPage")
}

namespace {
// Gives the dialog the picture name of the page's tile, slot 0 to slot 0. Only the name is copied;
// the cut position and size of the dialog's tile are not touched here.
void TakePagePicture(KWindowBase* dialog, KWindowBase* page) {
    if (page && page->m_pSpellTile && dialog->m_pSpellTile && page->m_pSpellTile->AccessCutPic(0))
        dialog->m_pSpellTile->CutPicSetName(0, page->m_pSpellTile->AccessCutPic(0)->m_strPicName);
}
}  // namespace

void KOrvanRecruitListDlg::SwitchToRecruitPage() {
    K_GUARD_BEGIN
    if (Disabled(m_pRecruitTab) || m_wRecruitSlot == KPropertyPageManager::kNoPage) return;
    // The page has to be shown before RefreshSwitchBtnState runs, since that method asks the page
    // manager which page is current.
    m_Pages.ShowPage(m_wRecruitSlot, 1);
    TakePagePicture(this, m_pRecruitPage);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanRecruitListDlg::SwitchToRecruitPage")
}

void KOrvanRecruitListDlg::SwitchToParticipationPage() {
    K_GUARD_BEGIN
    if (Disabled(m_pParticipationTab) || m_wParticipationSlot == KPropertyPageManager::kNoPage) return;
    m_Pages.ShowPage(m_wParticipationSlot, 1);
    TakePagePicture(this, m_pParticipationPage);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanRecruitListDlg::SwitchToParticipationPage")
}

// Works in two passes: every enabled tab goes to state 0, then the tab of the shown page goes to
// state 1. Disabled tabs are skipped in both passes, so they keep their state.
void KOrvanRecruitListDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    for (KButtonBase* tab : {m_pRecruitTab, m_pParticipationTab})
        if (tab && !Disabled(tab)) tab->SetButtonDefaultState(0);
    if (RecruitPageShown() && m_pRecruitTab && !Disabled(m_pRecruitTab)) m_pRecruitTab->SetButtonDefaultState(1);
    if (ParticipationPageShown() && m_pParticipationTab && !Disabled(m_pParticipationTab))
        m_pParticipationTab->SetButtonDefaultState(1);
    K_GUARD_END(u"KOrvanRecruitListDlg::RefreshSwitchBtnState")
}

void KOrvanRecruitListDlg::HideAllSwitchPageTabBtn(int32_t hide) {
    K_GUARD_BEGIN
    for (KButtonBase* tab : {m_pRecruitTab, m_pParticipationTab})
        if (tab) tab->ShowWindow(hide ? eShow_Hide : eShow_Show, 0);
    K_GUARD_END(u"KOrvanRecruitListDlg::HideAllSwitchPageTabBtn")
}

// Only fills the record. The list on screen changes when the page runs RefreshUI.
void KOrvanRecruitListDlg::UpdateCountryWarPageInfo(const SCountryWarRecruitHead& head, const SCountryWarPlayerEntry* rows,
                                                    int32_t count) {
    K_GUARD_BEGIN
    m_Record.qwGuildUID = head.qwGuildUID;
    m_Record.dwNumber = head.dwShown;
    m_Record.wMaximum = head.wMaximum;
    m_Record.wChosen = head.wChosen;
    m_Record.byPageCount = head.byPageCount;
    m_Record.byPage = head.byPage;
    CopyRows(m_Record, rows, count);
    K_GUARD_END(u"KOrvanRecruitListDlg::UpdateCountryWarPageInfo")
}

void KOrvanRecruitListDlg::UpdateCountryWarPageInfo(const SCountryWarParticipationHead& head,
                                                    const SCountryWarPlayerEntry* rows, int32_t count) {
    K_GUARD_BEGIN
    m_Record.qwGuildUID = head.qwGuildUID;
    // This head supplies no number for the field, so it is zeroed and does not keep the value of
    // an earlier recruit list. The participation page does not draw it.
    m_Record.dwNumber = 0;
    m_Record.wMaximum = head.wMaximum;
    // The head's count goes into wChosen, so the dialog's "%d / %d" text works unchanged for both
    // lists.
    m_Record.wChosen = head.wCount;
    m_Record.byPageCount = head.byPageCount;
    m_Record.byPage = head.byPage;
    CopyRows(m_Record, rows, count);
    K_GUARD_END(u"KOrvanRecruitListDlg::UpdateCountryWarPageInfo")
}

void KOrvanRecruitListDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanRecruitListDlg::OnCancel")
}

namespace {
KBasicString ChosenText(const SCountryWarListRecord& record) {
    KBasicString text;
    text.sprintf(u"%d / %d", int32_t(record.wChosen), int32_t(record.wMaximum));
    return text;
}
}  // namespace

void KOrvanRecruitListDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    // Drawn after the base class so that the text lies over the window. With 12 chosen out of 50
    // it reads "12 / 50", and it follows each change OnRecruit makes to wChosen.
    if (KRenderInterface* renderer = g_KRenderInterface)
        renderer->DrawText(origin.x + m_nX + 302, origin.y + m_nY + 436, ChosenText(m_Record).c_str(), &White(),
                           int32_t(0), 0, 14);
    K_GUARD_END(u"KOrvanRecruitListDlg::RenderWindow")
}

// Appends the same string RenderWindow draws, built by the same helper, so the two cannot differ.
// Entries already in the vector stay.
void KOrvanRecruitListDlg::GetDrawnTexts(KVector<KBasicString>& out) { K_GUARD_BEGIN out.PushBack(ChosenText(m_Record));  K_GUARD_END(u"KOrvanRecruitListDlg::GetDrawnTexts") }

// ---- KRecruitPage -------------------------------------------------------------------------

void KRecruitPage::class_PropertiesSetup() {}

void KRecruitPage::Destroy() {
    K_GUARD_BEGIN
    m_pList = nullptr;
    m_pPageUpBtn = m_pPageDownBtn = nullptr;
    m_pBackground = nullptr;
    m_apRowBtn.fill(nullptr);
    // The record is a member of the dialog, so the page drops its pointer and frees nothing.
    m_pRecord = nullptr;
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KRecruitPage::Destroy")
}

void KRecruitPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    m_pList = ChildAs<KListCtrl>(this, 0);
    m_pPageUpBtn = ChildAs<KButtonBase>(this, 1);
    m_pPageDownBtn = ChildAs<KButtonBase>(this, 2);
    m_pBackground = Child(this, 3);
    Bind(m_pPageUpBtn, [this] { OnPageUp(); });
    Bind(m_pPageDownBtn, [this] { OnPageDown(); });
    m_apRowBtn.fill(nullptr);
    // Stays null if the dialog cannot be found yet; the dialog's own InitWindow then sets it.
    if (KOrvanRecruitListDlg* window = RecruitWindow()) m_pRecord = &window->m_Record;
    K_GUARD_END(u"KRecruitPage::InitWindow")
}

int KRecruitPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (shown) RefreshUI();
    return result;
    K_GUARD_END(u"KRecruitPage::OnShowWindow")
}

// The order matters: the list and the page buttons take the record's values first, and the change
// is announced once both are up to date.
void KRecruitPage::RefreshUI() {
    K_GUARD_BEGIN
    UpdateRecruitList();
    UpdateAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KRecruitPage::RefreshUI")
}

void KRecruitPage::ClearRecruitData() {
    K_GUARD_BEGIN
    if (m_pList) {
        m_pList->Reset();
        m_pList->Reposition();
    }
    UpdateAllBtnState();
    // These buttons live in cells of the list's rows, so their pointers are dropped together with
    // the rows. OnRecruit ignores a row whose button is null.
    m_apRowBtn.fill(nullptr);
    K_GUARD_END(u"KRecruitPage::ClearRecruitData")
}

void KRecruitPage::UpdateRecruitList() {
    K_GUARD_BEGIN
    ClearRecruitData();
    if (!m_pList || !m_pRecord || m_pRecord->byRowCount == 0) return;
    const KBasicString notChosen = UIText(kNotChosenCaption);
    const KBasicString chosen = UIText(kChosenCaption);
    // Left and top corner of the picture for button states 0 to 3. Each cut is 24 wide and 19
    // high, so the pieces touch: state 1 lies 19 below state 0, and the other two start at 166 +
    // 24 = 190 and 190 + 24 = 214.
    static constexpr float kCut[4][2] = {{166, 0}, {166, 19}, {190, 0}, {214, 0}};
    const int32_t rows = std::min<int32_t>(m_pRecord->byRowCount, SCountryWarListRecord::kRows);
    for (int32_t i = 0; i < rows; ++i) {
        const SCountryWarListRecord::SRow& data = m_pRecord->aRows[size_t(i)];
        KListCtrl::ListItemPack* row = m_pList->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 1);
        if (!row) continue;
        AddPlayerCells(*row, data);
        auto* cell = new KListItemWinObject;
        row->AddContent(cell, -1);
        // The cell creates the window from its class name, so the cast checks that it really is a
        // button. On failure the row still shows its text cells and its slot in m_apRowBtn stays
        // null.
        auto* button = dynamic_cast<KButtonBase*>(cell->SetWinObject(u"KButton", 65, 24));
        if (!button) continue;
        button->m_bHidden = 0;
        for (int32_t state = 0; state < 4; ++state) {
            button->SetPic(state, KBasicString(u"NCOMPO.UIBUT"));
            if (KSpellTileFun* tile = button->m_pSpellTile) {
                tile->CutPicX(state, kCut[state][0]);
                tile->CutPicY(state, kCut[state][1]);
                tile->CutPicWidth(state, 24);
                tile->CutPicHeight(state, 19);
                tile->CutPicJambWidth(state, 8);
                tile->CutPicJambHeight(state, 8);
            }
        }
        button->ClearStaticText();
        button->AddStaticText(data.byChosen ? chosen : notChosen, 0, 5, White(), White());
        // The row's number travels in the button's parameter: row 3 gets kFirstRowCommand + 3, and
        // OnRecruit subtracts the base again to find the row.
        button->m_nParam = kFirstRowCommand + i;
        button->SetButtonDefaultState(0);
        m_apRowBtn[size_t(i)] = button;
    }
    // Done once after the loop, when all rows are in the list.
    m_pList->Reposition();
    K_GUARD_END(u"KRecruitPage::UpdateRecruitList")
}

void KRecruitPage::UpdateAllBtnState() {
    // Both buttons start in state 2 and go to 0 only if there is a page in that direction. Page 1
    // of 3 enables down only, page 3 of 3 up only, and page 1 of 1 neither. Without a record both
    // stay at 2.
    K_GUARD_BEGIN
    SetState(m_pPageUpBtn, 2);
    SetState(m_pPageDownBtn, 2);
    if (!m_pRecord) return;
    if (m_pRecord->byPage < m_pRecord->byPageCount) SetState(m_pPageDownBtn, 0);
    if (m_pRecord->byPage >= 2) SetState(m_pPageUpBtn, 0);
    K_GUARD_END(u"KRecruitPage::UpdateAllBtnState")
}

void KRecruitPage::OnPageUp() {
    K_GUARD_BEGIN
    uint8_t serial = 0;
    // Repeats the limit used for the button state, so a click on the first page sends no request
    // for page 0.
    if (!m_pRecord || m_pRecord->byPage <= 1 || !KOrvanRecruitListDlg::RequestWar(serial)) return;
    // The record's page number is not changed here; it moves when the answer's head is copied.
    // Paging twice before that asks for the same page again.
    Wars()->C2CSRequestUpdateRecruitList(RecruitWindow()->Filter(), uint8_t(m_pRecord->byPage - 1), serial);
    K_GUARD_END(u"KRecruitPage::OnPageUp")
}

void KRecruitPage::OnPageDown() {
    K_GUARD_BEGIN
    uint8_t serial = 0;
    // Since the page is below the page count past this test, adding one gives the last page at
    // most.
    if (!m_pRecord || m_pRecord->byPage >= m_pRecord->byPageCount || !KOrvanRecruitListDlg::RequestWar(serial))
        return;
    Wars()->C2CSRequestUpdateRecruitList(RecruitWindow()->Filter(), uint8_t(m_pRecord->byPage + 1), serial);
    K_GUARD_END(u"KRecruitPage::OnPageDown")
}

int KRecruitPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFFu) == eCmd_LClick && param >= kFirstRowCommand &&
        param < kFirstRowCommand + SCountryWarListRecord::kRows) {
        OnRecruit(int32_t(param));
        return 1;
    }
    return KPropertyPageBase::OnCommand(command, param);
    K_GUARD_END(u"KRecruitPage::OnCommand")
}

void KRecruitPage::OnRecruit(int32_t id) {
    K_GUARD_BEGIN
    const int32_t index = id - kFirstRowCommand;
    // OnCommand lets through any of the possible row numbers, so the index is also checked against
    // the rows in use: with 5 rows, index 5 is refused.
    if (!m_pRecord || index < 0 || index >= m_pRecord->byRowCount || index >= SCountryWarListRecord::kRows) return;
    KOrvanAttackCastleDlg* castle = KOrvanAttackCastleDlg::Find();
    if (!castle || !Wars()) return;
    const uint8_t serial = castle->m_pCastlePage ? castle->m_pCastlePage->m_bySerialID : 0;
    SCountryWarListRecord::SRow& row = m_pRecord->aRows[size_t(index)];
    KButtonBase* button = m_apRowBtn[size_t(index)];
    // Without a guild manager the rank is taken as 6, which is neither 0 nor 1, so the leader
    // check below does not apply.
    const int32_t rank = CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : 6;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // A leader may not release himself nor the list guild's leaders.
    if ((rank == 0 || rank == 1) && button && row.byChosen) {
        // The second id getter is asked only when the first returns 0. With no main player the id
        // is 0, and the test of main on the next line keeps that from matching a row whose id is
        // 0.
        const uint64_t own = main ? (main.GetObjectId() ? main.GetObjectId() : main.GetObjectID()) : 0;
        const bool self = main && row.qwPlayerUID == own;
        // Applies only to the guild the list belongs to: a row of that guild with rank 0 or 1 is
        // refused, while rank 2, or rank 0 in another guild, can be released.
        const bool leader = row.qwGuildUID == m_pRecord->qwGuildUID && row.byGuildRank <= 1;
        if (self || leader) {
            ShowMessage(kRefusal);
            return;
        }
    }
    if (!button) return;
    if (!row.byChosen) {
        // A full list takes nobody else: at 30 of 30 the click changes nothing and sends nothing.
        if (m_pRecord->wChosen >= m_pRecord->wMaximum) return;
        // The row, the caption and the counter change at once, without waiting for an answer. The
        // next UpdateCountryWarPageInfo overwrites the row and the counter with the server's
        // values.
        row.byChosen = 1;
        SetCaption(button, UIText(kChosenCaption));
        ++m_pRecord->wChosen;
        Wars()->C2CSRequestUpdateSinglePlayerInfo(row.qwPlayerUID, serial, 1);
    } else {
        // Keeps the counter from dropping below zero when a row is marked chosen but the total is
        // already 0.
        if (m_pRecord->wChosen == 0) return;
        row.byChosen = 0;
        SetCaption(button, UIText(kNotChosenCaption));
        --m_pRecord->wChosen;
        Wars()->C2CSRequestUpdateSinglePlayerInfo(row.qwPlayerUID, serial, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KRecruitPage::OnRecruit")
}

namespace {
KBasicString NumberText(uint32_t value) {
    KBasicString text;
    text.sprintf(u"%d", int32_t(value));
    return text;
}
}  // namespace

void KRecruitPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The first pass (into the dialog's cache, or every frame while the page
    // is not cached) draws the background window at the page's own corner,
    // whatever place the layout gives it.
    if (m_pBackground && (mode == 1 || !m_bCached)) {
        // The layout's position and hidden flag are saved, replaced for this one draw and put
        // back, so the base call below sees the values the layout gave. Drawing before that call
        // puts the background beneath the page's other children.
        const int32_t oldX = m_pBackground->m_nX, oldY = m_pBackground->m_nY, oldHidden = m_pBackground->m_bHidden;
        m_pBackground->m_nX = m_pBackground->m_nY = 0;
        m_pBackground->m_bHidden = 0;
        m_pBackground->RenderWindow(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
        m_pBackground->m_nX = oldX;
        m_pBackground->m_nY = oldY;
        m_pBackground->m_bHidden = oldHidden;
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    if (!m_pRecord) return;
    DrawPageText(origin, *this, m_pRecord->byPage, m_pRecord->byPageCount);
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const KBasicString number = NumberText(m_pRecord->dwNumber);
        // The number is right-aligned by taking off its width: a text 30 wide starts at 410 and
        // ends at 440. The size 14 has to be the same here and in DrawText, or the right edge
        // shifts.
        const float width = renderer->CalcTextWidth(number.c_str(), 14, 0);
        renderer->DrawText(origin.x + m_nX + 440 - int32_t(width), origin.y + m_nY + 406, number.c_str(), &White(),
                           int32_t(0), 0, 14);
    }
    K_GUARD_END(u"KRecruitPage::RenderWindow")
}

void KRecruitPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_pRecord) return;
    // Same strings and same order as in RenderWindow, page text first and then the number.
    out.PushBack(PageText(m_pRecord->byPage, m_pRecord->byPageCount));
    out.PushBack(NumberText(m_pRecord->dwNumber));
    K_GUARD_END(u"KRecruitPage::GetDrawnTexts")
}

// ---- KParticipationPage -------------------------------------------------------------------

void KParticipationPage::class_PropertiesSetup() {}

void KParticipationPage::Destroy() {
    K_GUARD_BEGIN
    m_pList = nullptr;
    m_pPageUpBtn = m_pPageDownBtn = nullptr;
    // Only the pointer is cleared; the dialog's record stays as it is.
    m_pRecord = nullptr;
    KPropertyPageBase::Destroy();
    K_GUARD_END(u"KParticipationPage::Destroy")
}

void KParticipationPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    m_pList = ChildAs<KListCtrl>(this, 0);
    m_pPageUpBtn = ChildAs<KButtonBase>(this, 1);
    m_pPageDownBtn = ChildAs<KButtonBase>(this, 2);
    Bind(m_pPageUpBtn, [this] { OnPageUp(); });
    Bind(m_pPageDownBtn, [this] { OnPageDown(); });
    if (KOrvanRecruitListDlg* window = RecruitWindow()) m_pRecord = &window->m_Record;
    K_GUARD_END(u"KParticipationPage::InitWindow")
}

int KParticipationPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KPropertyPageBase::OnShowWindow(shown);
    if (shown) RefreshUI();
    return result;
    K_GUARD_END(u"KParticipationPage::OnShowWindow")
}

// Same sequence as on the recruit page: rebuild the rows, set the page buttons, then announce the
// change.
void KParticipationPage::RefreshUI() {
    K_GUARD_BEGIN
    UpdateParticipationList();
    UpdateAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KParticipationPage::RefreshUI")
}

void KParticipationPage::ClearParticipationData() {
    K_GUARD_BEGIN
    if (m_pList) {
        m_pList->Reset();
        m_pList->Reposition();
    }
    UpdateAllBtnState();
    K_GUARD_END(u"KParticipationPage::ClearParticipationData")
}

void KParticipationPage::UpdateParticipationList() {
    K_GUARD_BEGIN
    ClearParticipationData();
    if (!m_pList || !m_pRecord || m_pRecord->byRowCount == 0) return;
    const KBasicString joined = GameText(kJoined);
    const KBasicString notJoined = GameText(kNotJoined);
    const int32_t rows = std::min<int32_t>(m_pRecord->byRowCount, SCountryWarListRecord::kRows);
    for (int32_t i = 0; i < rows; ++i) {
        const SCountryWarListRecord::SRow& data = m_pRecord->aRows[size_t(i)];
        // Takes the row height from the recruit page, so changing it there changes both lists.
        KListCtrl::ListItemPack* row = m_pList->AddItem(KBasicString(), KBasicString(), 0, KRecruitPage::kRowHeight, 0, 1);
        if (!row) continue;
        AddPlayerCells(*row, data);
        // The last column is plain text in the row's colour, where the recruit page has a button,
        // so nothing on this page changes byChosen.
        if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) {
            cell->SetString(data.byChosen ? joined : notJoined);
            cell->SetColor(RowColour(data));
        }
    }
    m_pList->Reposition();
    K_GUARD_END(u"KParticipationPage::UpdateParticipationList")
}

void KParticipationPage::UpdateAllBtnState() {
    // Same rule as on the recruit page: on page 2 of 2, up goes to state 0 and down stays at 2.
    K_GUARD_BEGIN
    SetState(m_pPageUpBtn, 2);
    SetState(m_pPageDownBtn, 2);
    if (!m_pRecord) return;
    if (m_pRecord->byPage < m_pRecord->byPageCount) SetState(m_pPageDownBtn, 0);
    if (m_pRecord->byPage >= 2) SetState(m_pPageUpBtn, 0);
    K_GUARD_END(u"KParticipationPage::UpdateAllBtnState")
}

void KParticipationPage::OnPageUp() {
    K_GUARD_BEGIN
    uint8_t serial = 0;
    // The page test comes first, so on the first page RequestWar is not even asked. Once it has
    // returned true, the dialog and Wars() used below are known to exist.
    if (!m_pRecord || m_pRecord->byPage <= 1 || !KOrvanRecruitListDlg::RequestWar(serial)) return;
    Wars()->C2CSRequestUpdateParticipationList(RecruitWindow()->Filter(), uint8_t(m_pRecord->byPage - 1), serial);
    K_GUARD_END(u"KParticipationPage::OnPageUp")
}

void KParticipationPage::OnPageDown() {
    K_GUARD_BEGIN
    uint8_t serial = 0;
    if (!m_pRecord || m_pRecord->byPage >= m_pRecord->byPageCount || !KOrvanRecruitListDlg::RequestWar(serial))
        return;
    // Sends the filter chosen in the dialog's combo, so paging stays within the same filtered
    // list.
    Wars()->C2CSRequestUpdateParticipationList(RecruitWindow()->Filter(), uint8_t(m_pRecord->byPage + 1), serial);
    K_GUARD_END(u"KParticipationPage::OnPageDown")
}

void KParticipationPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KPropertyPageBase::RenderWindow(origin, mode);
    // The page text is drawn after the base class and so lies on top. It is the only text this
    // page draws itself, which is why GetDrawnTexts reports just one string.
    if (m_pRecord) DrawPageText(origin, *this, m_pRecord->byPage, m_pRecord->byPageCount);
    K_GUARD_END(u"KParticipationPage::RenderWindow")
}

void KParticipationPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_pRecord) out.PushBack(PageText(m_pRecord->byPage, m_pRecord->byPageCount));
    K_GUARD_END(u"KParticipationPage::GetDrawnTexts")
}
