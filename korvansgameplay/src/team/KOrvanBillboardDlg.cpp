/*
 * Drives the ranking board window, where one dialog serves eight board types, each with its own
 * headings, title and either tabs or a drop-down of ranking kinds. SetBillBoardType lays the
 * window out for a type, and showing it goes through SetGMMode, which asks for page 0. Requests
 * leave through the two senders, which start a cool-down that locks the paging buttons until
 * TickWindow has counted it off. Answers arrive in the UpdatePVPPageData overloads, which refill
 * the list and the page label. These steps share m_nType, m_nPage and m_nPageCount, so the type
 * has to be set before the window is shown.
 */
#include "team/KOrvanBillboardDlg.h"

#include <algorithm>

#include "base/BillboardHooks.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBillboardDlg, KDialogBase, 0)

namespace {

constexpr KColor kBoardWhite{255, 255, 255, 255};

// The window's texts are UI strings (an id the table lacks gives none).
KBasicString BoardText(int32_t id) {
    KBasicString out;
    if (!KWindowManager::Exists() || KWindowManager::Instance()->GetUIStringbyID(id, &out) < 0) out = KBasicString();
    return out;
}

// The first column-heading id and the title id of each type (0: the title
// comes from the ranking kinds).
struct SBoardType {
    // The four headings use this id and the three after it, so type 0 reads 8023 to 8026.
    int32_t heading;
    int32_t title;
    // An id of 0 leaves that tab hidden: type 2 shows one tab, type 4 shows two.
    int32_t tabs[2];
    // The widths and secondX apply only outside the English region; there the layout's own tab
    // sizes are kept.
    int32_t widths[2];
    int32_t secondX;
    int32_t lastKind;  // the kinds of a combo type: 0 to lastKind; -1 a tab type
};
// The row index is the board type, the same number that goes out in rank requests and is compared
// with the type byte of an answer, so rows can't be reordered. Types 0, 2, 3 and 4 use tabs, the
// others the combo; C2CSBillboardData repeats that split in its own tests, so the two must change
// together.
constexpr SBoardType kTypes[8] = {
    {8023, 25034, {21037, 21038}, {52, 52}, 92, -1},
    {8033, 0, {0, 0}, {0, 0}, 0, 8},
    {8037, 25052, {146, 0}, {52, 0}, 0, -1},
    {8041, 25053, {147, 0}, {100, 0}, 0, -1},
    {8045, 25054, {148, 149}, {84, 52}, 124, -1},
    {8049, 0, {0, 0}, {0, 0}, 0, 6},
    {8053, 0, {0, 0}, {0, 0}, 0, 5},
    {8053, 0, {0, 0}, {0, 0}, 0, 5},
};

// States as this window uses them: 0 is a normal button, 1 the chosen tab, 2 a disabled button.
void SetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

}  // namespace

void KOrvanBillboardDlg::class_PropertiesSetup() {}

KOrvanBillboardDlg* KOrvanBillboardDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanBillboardDlg>(kKind);
    K_GUARD_END(u"KOrvanBillboardDlg::Find")
}

void KOrvanBillboardDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The cursor walks the window's children in order, so the sequence of calls below has to match
    // the child order of the layout.
    SWindowChildCursor cursor{this};
    for (int32_t i = 0; i < kTabs; ++i) {
        m_apTab[i] = cursor.Take<KButtonBase>();
        BindClick(m_apTab[i], [this, i] { SetGMMode(i); });
    }
    m_pKindCombo = cursor.Take<KComboBox>();
    m_pEmptyBack = cursor.Next();
    m_pEmptyText1 = cursor.Take<KLabel>();
    m_pEmptyText2 = cursor.Take<KLabel>();
    m_pPageUp = cursor.Take<KButtonBase>();
    m_pPageDown = cursor.Take<KButtonBase>();
    m_pList = cursor.Take<KListCtrl>();
    m_pPageLabel = cursor.Next();
    // One child is passed over here; without this call each heading would be taken one child too
    // early.
    cursor.Next();
    for (KLabel*& heading : m_apHeading) heading = cursor.Take<KLabel>();
    BindClick(m_pPageUp, [this] { OnPageUp(); });
    BindClick(m_pPageDown, [this] { OnPageDown(); });
    ShowEmptyTexts(false);
    K_GUARD_END(u"KOrvanBillboardDlg::InitWindow")
}

void KOrvanBillboardDlg::ShowEmptyTexts(bool shown) {
    K_GUARD_BEGIN
    for (KWindowBase* w : {m_pEmptyBack, static_cast<KWindowBase*>(m_pEmptyText1), static_cast<KWindowBase*>(m_pEmptyText2)})
        if (w) w->m_bHidden = shown ? 0 : 1;
    K_GUARD_END(u"KOrvanBillboardDlg::ShowEmptyTexts")
}

// Rebuilds the window for a type by first clearing what the previous type left behind, then
// filling from the type's row in kTypes. Returns 0, or -1 for a type outside the table.
int KOrvanBillboardDlg::SetBillBoardType(uint8_t type) {
    K_GUARD_BEGIN
    for (KButtonBase* tab : m_apTab) {
        if (!tab) continue;
        tab->ClearStaticText();
        tab->m_bHidden = 1;
        tab->OnShowWindow(0);
    }
    ClearStaticText();
    if (m_pKindCombo) {
        m_pKindCombo->ClearAllString();
        m_pKindCombo->m_bHidden = 1;
    }
    if (type > 7) {
        // The tabs, title and combo are already cleared at this point, while m_nType still holds
        // the previous type.
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanBillboardDlg::SetBillBoardType() type %d outside 0-7\n",
                                            int32_t(type));
        return -1;
    }
    const SBoardType& t = kTypes[type];
    for (int32_t i = 0; i < 4; ++i)
        if (m_apHeading[i]) m_apHeading[i]->SetText(BoardText(t.heading + i));
    // Maps a combo position to its ranking kind. It is filled in step with the combo below and
    // stays empty for tab types.
    m_vecKinds.clear();
    if (t.lastKind < 0) {
        AddStaticText(BoardText(t.title), 19, 16, kBoardWhite, kBoardWhite);
        const bool english = KSystemConfig::IsEnglishRegionLoaded();
        for (int32_t i = 0; i < 2; ++i) {
            KButtonBase* tab = m_apTab[i];
            if (!tab || t.tabs[i] == 0) continue;
            tab->AddStaticText(BoardText(t.tabs[i]), english ? 0 : 4, 4, kBoardWhite, kBoardWhite);
            if (!english) {
                tab->m_nWidth = t.widths[i];
                if (i == 1) tab->m_nX = t.secondX;
            }
            tab->m_bHidden = 0;
            tab->OnShowWindow(1);
        }
    } else {
        int32_t title = 0;
        for (int32_t kind = 0; kind <= t.lastKind; ++kind) {
            SBillboardHooks::SRankInfo info;
            if (SBillboardHooks::RankInfo(type, kind, info) != 0) continue;
            // The title comes from the first kind whose info can be read, even if that kind is
            // then left out of the combo because nothing in it is enabled.
            if (title == 0) title = int32_t(info.dwTitleID);
            if (!info.bAnyEnabled) continue;
            if (m_pKindCombo) m_pKindCombo->AddString(BoardText(int32_t(info.dwEntryID)));
            // Positions and kinds drift apart as soon as a kind is skipped: with only kinds 0, 2
            // and 5 enabled, combo position 1 stands for kind 2.
            m_vecKinds.push_back(kind);
        }
        AddStaticText(BoardText(title), 19, 16, kBoardWhite, kBoardWhite);
        if (m_pKindCombo) m_pKindCombo->m_bHidden = 0;
    }
    if (m_pKindCombo && m_pKindCombo->GetCount() > 0) m_pKindCombo->SetCurSel(0, 0);
    m_nType = type;
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanBillboardDlg::SetBillBoardType")
}

// Switches to a tab and asks for its first page. For a combo type the argument ends up as a
// position in m_vecKinds, so 0 asks for the first enabled kind.
void KOrvanBillboardDlg::SetGMMode(int32_t tab) {
    K_GUARD_BEGIN
    for (KButtonBase* b : m_apTab) SetState(b, 0);
    if (tab >= 0 && tab < kTabs) SetState(m_apTab[tab], 1);
    m_nTab = tab;
    m_nPage = 0;
    // Until the answer brings the real count there is one page, which makes OnPageDown refuse to
    // move.
    m_nPageCount = 1;
    UpdatePage();
    if (m_pList) {
        m_pList->Reset();
        m_pList->Reposition();
    }
    C2CSBillboardData(m_nType, 0, tab);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBillboardDlg::SetGMMode")
}

// Turns a selector into a request. Type 0 has two lists, with selector 0 asking for list A; combo
// types look the kind up by position; the remaining tab types send the tab number as the kind.
void KOrvanBillboardDlg::C2CSBillboardData(int32_t type, int32_t page, int32_t selector) {
    K_GUARD_BEGIN
    if (type == 0) {
        C2CSPVPBillboardData(page, selector == 0 ? 1 : 0);
    } else if (type == 1 || type >= 5) {
        // An empty combo, or a selection outside it, sends nothing and starts no cool-down.
        if (selector < 0 || selector >= int32_t(m_vecKinds.size())) return;
        C2CSOtherBillboardData(page, m_vecKinds[size_t(selector)]);
    } else {
        C2CSOtherBillboardData(page, selector);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBillboardDlg::C2CSBillboardData")
}

void KOrvanBillboardDlg::C2CSPVPBillboardData(int32_t page, int32_t listA) {
    K_GUARD_BEGIN
    m_fCoolDown = kCoolDown;
    SetState(m_pPageUp, 2);
    SetState(m_pPageDown, 2);
    SBillboardHooks::RequestPvpPage(uint8_t(page), uint8_t(listA));
    K_GUARD_END(u"KOrvanBillboardDlg::C2CSPVPBillboardData")
}

void KOrvanBillboardDlg::C2CSOtherBillboardData(int32_t page, int32_t kind) {
    K_GUARD_BEGIN
    m_fCoolDown = kCoolDown;
    SetState(m_pPageUp, 2);
    SetState(m_pPageDown, 2);
    // Remembered so that the paging buttons can ask for another page of the same kind without
    // going back to the combo.
    m_nRankKind = kind;
    SBillboardHooks::RequestRankPage(uint8_t(m_nType), uint8_t(kind), uint8_t(page));
    K_GUARD_END(u"KOrvanBillboardDlg::C2CSOtherBillboardData")
}

// With 3 pages, page 0 enables only down, page 1 both, and page 2 only up, because 2 + 1 is no
// longer below 3.
void KOrvanBillboardDlg::SetPagingButtons() {
    K_GUARD_BEGIN
    SetState(m_pPageUp, m_nPage > 0 ? 0 : 2);
    SetState(m_pPageDown, m_nPage + 1 < m_nPageCount ? 0 : 2);
    K_GUARD_END(u"KOrvanBillboardDlg::SetPagingButtons")
}

// The cool-down stands still while the window is hidden, since the return comes before the
// countdown.
void KOrvanBillboardDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::TickWindow(viewport, elapsed);
    if (m_fCoolDown != 0.0f) {
        m_fCoolDown -= float(elapsed);
        // An overshoot is set to exactly 0, the value the other methods compare with: 0.01 left
        // and 0.03 elapsed gives -0.02, which becomes 0 and unlocks paging.
        if (m_fCoolDown < 0.0f) {
            m_fCoolDown = 0.0f;
            SetPagingButtons();
            OnDirtyNotify();
        }
    }
    K_GUARD_END(u"KOrvanBillboardDlg::TickWindow")
}

void KOrvanBillboardDlg::UpdatePage() {
    K_GUARD_BEGIN
    if (m_pPageLabel) {
        KBasicString text = BoardText(16081);
        KBasicString numbers;
        // Pages are counted from 0 inside and from 1 on screen, so page 0 of 3 reads "1 / 3".
        numbers.sprintf(u"%d / %d", m_nPage + 1, m_nPageCount);
        text += numbers;
        m_pPageLabel->SetStaticText(text, 0);
    }
    // While a request cools down the buttons stay disabled.
    if (m_fCoolDown == 0.0f) SetPagingButtons();
    K_GUARD_END(u"KOrvanBillboardDlg::UpdatePage")
}

void KOrvanBillboardDlg::OnPageUp() {
    K_GUARD_BEGIN
    if (m_fCoolDown != 0.0f || m_nPage <= 0) return;
    // The page moves before the request is sent; the label follows when the answer calls
    // UpdatePage.
    --m_nPage;
    if (m_nType == 0) C2CSPVPBillboardData(m_nPage, m_nTab == 0 ? 1 : 0);
    else C2CSOtherBillboardData(m_nPage, m_nRankKind);
    K_GUARD_END(u"KOrvanBillboardDlg::OnPageUp")
}

void KOrvanBillboardDlg::OnPageDown() {
    K_GUARD_BEGIN
    // Paging stops at the last page the list has (and at page 14).
    if (m_fCoolDown != 0.0f || m_nPage >= kLastPage || m_nPage + 1 >= m_nPageCount) return;
    ++m_nPage;
    if (m_nType == 0) C2CSPVPBillboardData(m_nPage, m_nTab == 0 ? 1 : 0);
    else C2CSOtherBillboardData(m_nPage, m_nRankKind);
    K_GUARD_END(u"KOrvanBillboardDlg::OnPageDown")
}

// A new combo selection restarts at page 0. The low 16 bits of the command carry the notice and
// the low 16 bits of the parameter the chosen position; other commands go to the base class.
int KOrvanBillboardDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFFu) == uint32_t(eCmd_SelChange) && !IsHidden()) {
        m_nPage = 0;
        m_nPageCount = 1;
        C2CSBillboardData(m_nType, 0, int32_t(uint32_t(param) & 0xFFFFu));
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanBillboardDlg::OnCommand")
}

int KOrvanBillboardDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        m_nPage = 0;
        m_nPageCount = 1;
        // The request made here uses m_nType as it stands.
        SetGMMode(0);
    }
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanBillboardDlg::OnShowWindow")
}

void KOrvanBillboardDlg::OnCancel() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    KWindowManager::Instance()->ShowDialog(18, 1026, 0);
    K_GUARD_END(u"KOrvanBillboardDlg::OnCancel")
}

// Only type 0 is read back by page number; the other types are filled from the message payload.
void KOrvanBillboardDlg::UpdatePageData(int32_t page) {
    K_GUARD_BEGIN
    if (m_nType == 0) UpdatePVPPageData(page);
    K_GUARD_END(u"KOrvanBillboardDlg::UpdatePageData")
}

// Appends one row of four cells, in column order: number, name and two values. The order of the
// AddContent calls decides the columns.
void KOrvanBillboardDlg::AddRow(int32_t number, const KBasicString& name, int32_t third, int32_t fourth) {
    K_GUARD_BEGIN
    if (!m_pList) return;
    KListCtrl::ListItemPack* row = m_pList->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 1);
    if (!row) return;
    auto number_cell = [&](int32_t value) {
        auto* cell = new KListItemInteger();
        cell->SetValue(value);
        row->AddContent(cell, -1);
    };
    number_cell(number);
    if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(name);
    number_cell(third);
    number_cell(fourth);
    K_GUARD_END(u"KOrvanBillboardDlg::AddRow")
}

// Shows a PvP page held by the hooks. If they can't supply it, the list, page and count stay as
// they were.
void KOrvanBillboardDlg::UpdatePVPPageData(int32_t page) {
    K_GUARD_BEGIN
    std::vector<SBillboardHooks::SPvpRow> rows;
    int32_t pageCount = 1;
    if (!SBillboardHooks::PvpPage(page, m_nTab == 0 ? 1 : 0, pageCount, rows)) return;
    m_nPageCount = pageCount;
    m_nPage = page;
    ShowEmptyTexts(false);
    if (m_pList) m_pList->Reset();
    for (const SBillboardHooks::SPvpRow& row : rows) AddRow(row.nNumber, row.strName, row.nValue, row.nPrestige);
    if (m_pList) m_pList->Reposition();
    UpdatePage();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBillboardDlg::UpdatePVPPageData")
}

// Fills the list from a ranking message: a 4-byte header of type, a skipped byte, total and entry
// count, followed by fixed-size entries of two bytes, two skipped bytes, a 32-bit value and the
// name in 16-bit units.
void KOrvanBillboardDlg::UpdatePVPPageData(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t type = 0, total = 0, entries = 0;
    if (!payload.ReadU8(type) || !payload.Skip(1) || !payload.ReadU8(total) || !payload.ReadU8(entries)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanBillboardDlg::UpdatePVPPageData() payload of %d bytes, 4 needed\n",
                                            int32_t(payload.Size()));
        return;
    }
    // A ranking page of another type than the one shown is not this
    // window's to show.
    if (int32_t(type) != m_nType) return;
    // Rounds up, so a partly filled last page counts, and an empty ranking still has one page. If
    // a page held 10 rows, a total of 21 would give 30 / 10 = 3.
    m_nPageCount = std::max<int32_t>(1, (int32_t(total) + kRowsPerPage - 1) / kRowsPerPage);
    if (m_pList) m_pList->Reset();
    const int32_t held = int32_t(payload.Remaining() / kRankEntryBytes);
    int32_t n = std::min<int32_t>(entries, kRowsPerPage);
    // The entry count is cut to the whole entries really present, which is why the reads in the
    // loop below don't test their results.
    if (n > held) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KOrvanBillboardDlg::UpdatePVPPageData() %d entries, the payload holds %d\n",
                                            int32_t(entries), held);
        n = held;
    }
    if (n == 0) {
        if (m_pEmptyText1) m_pEmptyText1->SetText(BoardText(m_nType == 3 ? 6609 : 6607));
        if (m_pEmptyText2) m_pEmptyText2->SetText(BoardText(6608));
        ShowEmptyTexts(true);
        m_nPageCount = 1;
    } else {
        ShowEmptyTexts(false);
    }
    for (int32_t i = 0; i < n; ++i) {
        uint8_t first = 0, rank = 0;
        uint32_t second = 0;
        payload.ReadU8(first);
        payload.ReadU8(rank);
        payload.Skip(2);
        payload.ReadU32(second);
        // The extra zeroed unit ends the string even when a name fills all its units.
        char16_t name[kRankNameUnits + 1] = {};
        for (int32_t u = 0; u < kRankNameUnits; ++u) {
            uint16_t unit = 0;
            payload.ReadU16(unit);
            name[u] = char16_t(unit);
        }
        // Types 6 and 7 bring their own rank. For the others the number follows from the page last
        // asked for: at 10 rows a page, the first row of page 2 would be 21.
        const int32_t number = (type == 6 || type == 7) ? int32_t(rank) : m_nPage * kRowsPerPage + i + 1;
        AddRow(number, KBasicString(name), first, int32_t(second));
    }
    if (m_pList) m_pList->Reposition();
    UpdatePage();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBillboardDlg::UpdatePVPPageData")
}
