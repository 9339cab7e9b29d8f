#pragma once
// What the social pages that show a list a page at a time share: the row
// (KSocialRowBase: its index on the page, its hover and selection pictures)
// and the page (KSocialRowPage: its rows, the selection, the paging buttons;
// KFriendRowPage adds what the friend-list pages share: rows that carry a
// friend's id, the server's page count, the waiting state).
//
// Neither is a runtime class of its own: a row or a page names KWindowBase
// or KPropertyPageBase as its parent class. The row's steps are in
// chat/KSocialRowPage.cpp; the pages are templates, defined here.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "chat/FriendsManager.h"
#include "ui/SocialWindowSupport.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLayoutReader.h"
#include "ui/KPropertyPage.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowBase.h"

class KSocialRowBase : public KWindowBase {
public:
    // Reads "SubID": kept when it is a row of the page (below 'rows'),
    // else 'outOfRange' is logged (with the value) and row 0 kept.
    void ReadSubID(TiXmlElement* element, int32_t rows, const char16_t* outOfRange);
    // The first two children are the hover and the selection pictures.
    void InitWindow() override;
    // The hover state follows the cursor, and the row is drawn again: its
    // hover picture lies in the holding window's cached picture too.
    void OnIntoWindow() override;
    void OnLeaveWindow() override;
    // Shows the pictures that match the row's state (before it draws).
    void ShowStatePictures() {
        if (m_pHoverPic) m_pHoverPic->m_bHidden = m_bHover ? 0 : 1;
        if (m_pSelectPic) m_pSelectPic->m_bHidden = m_bSelected ? 0 : 1;
    }
    // The base drawing (children, static texts) without the hover and the
    // selection pictures, which the row draws itself.
    void RenderWithoutMarks(const KPoint& origin, int32_t mode);
    // The hover picture while the cursor is over the row, then the
    // selection picture while the row is selected, each at (x, y) at its own
    // size, whatever place the layout gives it.
    void RenderMarks(int32_t x, int32_t y, int32_t mode);

    uint16_t m_wSubID = 0;
    int32_t m_bSelected = 0;
    int32_t m_bHover = 0;
    KWindowBase* m_pHoverPic = nullptr;
    KWindowBase* m_pSelectPic = nullptr;
};

template <class Row, int32_t Rows>
class KSocialRowPage : public KPropertyPageBase {
public:
    static constexpr int32_t kRows = Rows;

    // Hands out the page's children in order; null past the last one.
    struct SChildReader {
        KWindowBase* page;
        int32_t next = 0;
        bool stop = false;
        KWindowBase* operator()() {
            if (stop || next >= page->m_vecChild.Count()) {
                stop = true;
                return nullptr;
            }
            return page->m_vecChild[next++];
        }
    };
    // A window as a row, or null.
    static Row* AsRow(KWindowBase* w) { return social_wire::As<Row>(w); }
    // A click on 'button' (when there is one) runs 'handler'.
    template <class F>
    static void OnClick(KButtonBase* button, F handler) {
        if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
    }

    void UnselectRows() {
        for (Row* row : m_apRow)
            if (row) row->SetSelected(0);
    }
    // The previous button works past the first page, the next one before
    // the last of 'pages'.
    void RefreshPageButtons(int32_t pages) {
        social_wire::SetButtonState(m_pPrevBtn, m_nPage < 1 ? 2 : 0);
        social_wire::SetButtonState(m_pNextBtn, pages > 1 && m_nPage + 1 < pages ? 0 : 2);
    }
    // Into the holding window's cache (mode 1), while the page does not hold
    // the focus: the page's own background picture at the page's place over
    // the holding window's whole width and height, with the page's alpha.
    void RenderPageBackground(const KPoint& origin, int32_t mode) {
        if (mode != 1 || this->HasFocus() || !this->m_pSpellTile || !this->m_pParent) return;
        const KColor color{this->GetAlphaLevel(0), 255, 255, 255};
        this->m_pSpellTile->DrawSpellTile(float(origin.x + this->m_nX), float(origin.y + this->m_nY),
                                          float(this->m_pParent->m_nWidth), float(this->m_pParent->m_nHeight), 1.0f,
                                          1.0f, 0, color, 1, -1, 1);
    }

    Row* m_apRow[Rows] = {};
    int32_t m_nSelectIndex = -1;
    int32_t m_nPage = 0;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
};

template <class Row, int32_t Rows>
class KFriendRowPage : public KSocialRowPage<Row, Rows> {
public:
    using Base = KSocialRowPage<Row, Rows>;

    // Selects the list index 'index' when it is a row of this page whose
    // friend's record is there (nothing while waiting, nor for -1).
    void SetItemSelect(int32_t index) {
        if (m_bWaiting || index == -1) return;
        const int32_t row = index - this->m_nPage * Rows;
        Row** rows = this->m_apRow;
        if (row < 0 || row >= Rows || !rows[row] || rows[row]->m_qwFriendUID == 0) return;
        if (!CFriendsManager::Instance()->GetFriendDataByUID(rows[row]->m_qwFriendUID)) return;
        this->m_nSelectIndex = index;
        this->UnselectRows();
        rows[row]->SetSelected(1);
        m_qwSelectUID = rows[row]->m_qwFriendUID;
        this->OnDirtyNotify();
    }
    void RefreshPageButtons() { Base::RefreshPageButtons(m_nPageCount); }
    // The ids of the rows' friends whose record is not there.
    std::vector<uint64_t> MissingRecords() const {
        std::vector<uint64_t> missing;
        for (Row* row : this->m_apRow)
            if (row && row->m_qwFriendUID != 0 && !CFriendsManager::Instance()->GetFriendDataByUID(row->m_qwFriendUID))
                missing.push_back(row->m_qwFriendUID);
        return missing;
    }
    // Shows the rows whose friend's record is there, filled by fill(row,
    // record); hides the others.
    template <class Fill>
    void ShowRecordRows(Fill fill) {
        for (Row* row : this->m_apRow) {
            if (!row) continue;
            row->ShowWindow(eShow_Hide, 0);
            if (const SFriendData* record = CFriendsManager::Instance()->GetFriendDataByUID(row->m_qwFriendUID)) {
                fill(*row, *record);
                row->ShowWindow(eShow_Show, 0);
            }
        }
    }
    void ForgetSelection() {
        this->m_nSelectIndex = -1;
        m_qwSelectUID = 0;
    }
    // Fills the group box with the friend groups, the whole list chosen.
    void FillGroupBox(KComboBox* box) {
        if (box) {
            box->ClearAllString();
            for (int32_t g = 0; g < CFriendsManager::kGroupCount; ++g)
                box->AddString(CFriendsManager::Instance()->GetGroupName(g));
            box->SetCurSel(CFriendsManager::kAllGroup, 0);
        }
        this->OnDirtyNotify();
    }

    // The structure-needed flag: while it is 1 showing the page asks the
    // server for the group structure; the structure's arrival clears it.
    void SetNeedFriendStru(int32_t need) { m_bAskStructure = need; }
    // The page text: string 16081, 'label' (may be empty), the page from 1,
    // " / " and the page count (1 for none).
    static KBasicString PageText(int32_t page, int32_t pages, const char16_t* label) {
        KBasicString text = social_wire::StringText(16081);
        text += label;
        text += social_wire::Decimal(page + 1);
        text += u" / ";
        text += social_wire::Decimal(pages == 0 ? 1 : pages);
        return text;
    }
    // String 16240 and the friends online.
    static KBasicString OnlineText() {
        KBasicString text = social_wire::StringText(16240);
        text += social_wire::Decimal(CFriendsManager::Instance()->GetOnlineCount());
        return text;
    }
    // While debug output is on: one line per group to the right of the
    // page, 18 pixels apart, "(Debug)Group:" g " TotalNum:" its count.
    void RenderGroupCounts(const KPoint& origin) const {
        if (!IsDebugOutputOn()) return;
        const int32_t x = origin.x + this->m_nX + this->m_nWidth, y = origin.y + this->m_nY;
        for (int32_t g = 0; g < CFriendsManager::kGroupCount; ++g) {
            KBasicString line;
            line.sprintf(u"(Debug)Group:%d TotalNum:%d", g, CFriendsManager::Instance()->GetGroupCount(g));
            social_wire::DrawDebugLine(x, y + 18 * g, line);
        }
    }

    uint64_t m_qwSelectUID = 0;
    int32_t m_nPageCount = 0;
    int32_t m_bWaiting = 0;
    int32_t m_bAskStructure = 1;
    KComboBox* m_pGroupBox = nullptr;
};
