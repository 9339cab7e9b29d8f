/*
 * Shows the pay of each exploit rank, with the rank's award items listed below it, in one
 * scrolling list. Opening the window runs UpdateSoldiersPayData, which has SetButtonNum create the
 * rank lines, fills them from the records of CBattleGroundManager and adds the item lines still
 * missing. m_vecRankLine groups the items by rank, while m_vecRow holds the same windows in
 * display order, so an item has to enter both. RefreshButtonLayout turns a slice of m_vecRow into
 * positions and hidden flags; the scroll bar and the mouse wheel only choose the slice.
 */
#include "npc/KOrvanNPCPayViewDataDlg.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "base/ItemTableHooks.h"
#include "base/MissionHooks.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "render/KRenderInterface.h"
#include "team/BattleGroundManager.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCPayViewDataDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(SPayInfoSubLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(SPayInfoSubItemLine, KWindowBase, 0)

namespace {

constexpr KColor kPayWhite{255, 255, 255, 255};
constexpr int32_t kPayFont = 14;


// The int64_t parameter widens a uint8_t count before it is streamed; streamed as a byte it could
// come out as a character.
KBasicString PayDecimal(int64_t value) {
    K_GUARD_BEGIN
    KStringStream out;
    out << value;
    return out;
    K_GUARD_END(u"PayDecimal")
}

}  // namespace

// ---- the rank line --------------------------------------------------------------------------------

void SPayInfoSubLine::class_PropertiesSetup() {}

// The item lines were made as windows of the dialog, not of this line. m_vecItems only refers to
// them, so it is emptied and nothing is destroyed through it.
void SPayInfoSubLine::Destroy() {
    K_GUARD_BEGIN
    m_vecItems.clear();
    m_pRankLabel = nullptr;
    KWindowBase::Destroy();
    K_GUARD_END(u"SPayInfoSubLine::Destroy")
}

// Acts only in the English region; elsewhere UpdateSoldiersPayData sets the name as static text.
// The label is made on first use and only gets a new text after that.
void SPayInfoSubLine::SetRank(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!KSystemConfig::IsEnglishRegionLoaded()) return;
    if (!m_pRankLabel) {
        m_pRankLabel = dynamic_cast<KLabel*>(AddClientWindow(u"KLabel", 0, 14, 0, 0, 0, 1));
        // The label starts at 0 and is 160 wide, which keeps it left of the pay drawn at 170.
        if (m_pRankLabel) m_pRankLabel->SetLabelWidth(160);
    }
    if (m_pRankLabel) m_pRankLabel->SetText(name);
    K_GUARD_END(u"SPayInfoSubLine::SetRank")
}

void SPayInfoSubLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Once drawn into the view's cached picture the line is part of it: the
    // live pass drawing the pay again would blend its text twice.
    if (mode != 1 && m_bCached) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const int32_t x = origin.x + m_nX;
    const int32_t y = origin.y + m_nY;
    const KBasicString pay = PayDecimal(m_nPay);
    if (renderer) {
        // Amount and currency are drawn separately because the amount has a colour of its own, and
        // the measured width of the first part places the second. The English region has the sign
        // in front, the others the gold text behind.
        if (KSystemConfig::IsEnglishRegionLoaded()) {
            renderer->DrawText(x + 170, y + 14, u"$ ", &kPayWhite, int32_t(0), 0, kPayFont);
            const int32_t w = int32_t(renderer->CalcTextWidth(u"$ ", kPayFont, 0));
            renderer->DrawText(x + 170 + w, y + 14, pay.c_str(), &GetMoneyAmountDifferColor(pay), int32_t(0), 0, kPayFont);
        } else {
            renderer->DrawText(x + 55, y + 14, pay.c_str(), &GetMoneyAmountDifferColor(pay), int32_t(0), 0, kPayFont);
            const KBasicString gold = SMissionHooks::GoldTypeText(0);
            const KBasicString tail = KBasicString(u" ") + gold;
            const int32_t w = int32_t(renderer->CalcTextWidth(pay.c_str(), kPayFont, 0));
            renderer->DrawText(x + 55 + w, y + 14, tail.c_str(), &kPayWhite, int32_t(0), 0, kPayFont);
        }
    }
    if (KSystemConfig::IsEnglishRegionLoaded()) {
        KWindowBase::RenderWindow(origin, mode);
    } else {
        // The static name lies at y 0 of the line, so the origin is moved down by 14 to bring it
        // level with the pay. The English label has the 14 in its own position and needs no shift.
        KWindowBase::RenderWindow(KPoint{origin.x, origin.y + 14}, mode);
    }
    K_GUARD_END(u"SPayInfoSubLine::RenderWindow")
}

// ---- the item line --------------------------------------------------------------------------------

void SPayInfoSubItemLine::class_PropertiesSetup() {}

// An id the item table does not know leaves the line blank. The dialog still lists that line in
// m_vecItems and m_vecRow, which keeps the item count in step with the award list.
void SPayInfoSubItemLine::AddItem(uint32_t itemId, uint8_t count) {
    K_GUARD_BEGIN
    SItemTableHooks::SItemLook item;
    if (!SItemTableHooks::Look(itemId, item)) return;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    auto* picture = dynamic_cast<KItemPicture*>(AddClientWindow(u"KItemPicture", english ? 15 : 55, 0, 32, 32, 0, 1));
    if (!picture) return;
    if (KSpellTileFun* tile = picture->m_pSpellTile) {
        tile->CutPicSetName(item.strIcon.c_str());
        tile->CutPicWidth(32);
        tile->CutPicHeight(32);
    }
    picture->SetItemCount(count);
    KBasicString text = item.strName;
    // Only the other regions write the count into the text, as in " X 3"; the English text is the
    // bare name.
    if (!english) text += KBasicString(u" X ") + PayDecimal(count);
    // The text begins where the 32 wide picture ends: 15 + 32 = 47 and 55 + 32 = 87.
    AddStaticText(text, english ? 47 : 87, 14, kPayWhite, kPayWhite);
    K_GUARD_END(u"SPayInfoSubItemLine::AddItem")
}

void SPayInfoSubItemLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"SPayInfoSubItemLine::RenderWindow")
}

// ---- the window -------------------------------------------------------------------------------------

KOrvanNPCPayViewDataDlg::~KOrvanNPCPayViewDataDlg() noexcept(false) = default;

void KOrvanNPCPayViewDataDlg::class_PropertiesSetup() {}

KOrvanNPCPayViewDataDlg* KOrvanNPCPayViewDataDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanNPCPayViewDataDlg>(kKind);
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::Find")
}

void KOrvanNPCPayViewDataDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pChild2 = child(2);
    m_pCloseStrip = child(0);
    m_pChild1 = child(1);
    m_pDescription = dynamic_cast<KRichEditorBase*>(child(3));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(4));
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::InitWindow")
}

// The lists and pointers refer to child windows, so they are dropped before the base class takes
// its own part down.
void KOrvanNPCPayViewDataDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecRankLine.clear();
    m_vecRow.clear();
    m_pScrollBar = nullptr;
    m_pDescription = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::Destroy")
}

// Goes from the NPC to its describe data, from there to a text id and on to the string table. The
// old text is cleared only once a new, non-empty one is in hand, so a failure on the way leaves
// the description as it was.
void KOrvanNPCPayViewDataDlg::SetNPCDescription(KPawnBase* npc) {
    K_GUARD_BEGIN
    KNPCDescribe* describe = MenuContent::DescribeOf(npc);
    if (!describe || !m_pDescription) return;
    KBasicString value;
    if (describe->GetVarValue(KBasicString(u"MAIN"), KBasicString(u"DESCRIBETEXTID"), value) != KCONFIG_FOUND) return;
    KBasicString text;
    if (!CStringInfoManager::Exists() || CStringInfoManager::Instance()->GetStringInfoData(uint32_t(value.ToInt()), text) != 0 ||
        text.IsEmpty())
        return;
    m_pDescription->ClearData(1);
    m_pDescription->AddParagraph(text, kPayWhite, 0, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::SetNPCDescription")
}

int KOrvanNPCPayViewDataDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // The rank lines start hidden; RefreshButtonLayout then shows the ones that fall within
        // the view.
        for (SPayInfoSubLine* line : m_vecRankLine) line->m_bHidden = 1;
        if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) {
            KBasicString name;
            if (menu->GetTalkNpcName(name) == 0) SetStaticText(name, 0);
        }
        // Runs before the base call, so the rows are filled and placed by the time the base class
        // handles the show.
        UpdateSoldiersPayData();
    }
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::OnShowWindow")
}

void KOrvanNPCPayViewDataDlg::UpdateSoldiersPayData() {
    K_GUARD_BEGIN
    SetButtonNum(kRanks);
    const CBattleGroundManager* ranks = CBattleGroundManager::Exists() ? CBattleGroundManager::Instance() : nullptr;
    // Ranks count from 1 and lines from 0, so rank 1 fills m_vecRankLine[0]. A rank without a
    // record is passed over and its line keeps what it had.
    for (int32_t r = 1; r <= kRanks && r <= int32_t(m_vecRankLine.size()); ++r) {
        SPayInfoSubLine* line = m_vecRankLine[size_t(r - 1)];
        SExploitRankData* record = nullptr;
        if (ranks) ranks->GetExploitRank(uint32_t(r), record);
        if (!record) continue;
        if (KSystemConfig::IsEnglishRegionLoaded()) {
            line->SetRank(record->strName);
        } else {
            // Static texts add up, so without this each opening would put another name on top of
            // the last.
            line->ClearStaticText();
            line->AddStaticText(record->strName, 0, 0, kPayWhite, kPayWhite);
        }
        line->m_nPay = int32_t(record->dwPay);
        // Starts behind the items already made, so opening again adds none twice: with 2 lines
        // present and 3 awards only j = 2 is added. Lines that exist are not filled again.
        for (int32_t j = int32_t(line->m_vecItems.size()); j < record->vecAward.Count(); ++j)
            UpdateSoldiersPayItemData(r - 1, record->vecAward[j].dwItemID, record->vecAward[j].byCount);
    }
    // SetButtonNum set the range for the rank lines alone; here the item lines count as well.
    if (m_pScrollBar) m_pScrollBar->SetRange(int32_t(m_vecRow.size()) - m_pScrollBar->m_nViewRange);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::UpdateSoldiersPayData")
}

void KOrvanNPCPayViewDataDlg::UpdateSoldiersPayItemData(int32_t rankIndex, uint32_t itemId, uint8_t count) {
    K_GUARD_BEGIN
    if (rankIndex < 0 || rankIndex >= int32_t(m_vecRankLine.size())) return;
    auto* item = dynamic_cast<SPayInfoSubItemLine*>(
        AddClientWindow(u"SPayInfoSubItemLine", kRowX, 0, kRowWidth, kRowHeight, 0, 1));
    if (!item) return;
    // Made at y 0, so it stays hidden until RefreshButtonLayout has given it a place.
    item->m_bHidden = 1;
    item->AddItem(itemId, count);
    m_vecRankLine[size_t(rankIndex)]->m_vecItems.push_back(item);
    size_t d = 0;
    // Finds the row for the new item, which is already counted in m_vecItems. Each rank up to this
    // one takes its items plus one line. With 2 items in rank 0 and the first one for rank 1, d is
    // 3 + 2 - 1 = 4, right behind the line of rank 1 in row 3.
    for (int32_t i = 0; i <= rankIndex; ++i) d += m_vecRankLine[size_t(i)]->m_vecItems.size() + 1;
    d -= 1;
    // insert needs a position within the vector, so an index at or past the end is appended
    // instead.
    if (d >= m_vecRow.size())
        m_vecRow.push_back(item);
    else
        m_vecRow.insert(m_vecRow.begin() + std::ptrdiff_t(d), item);
    if (m_pScrollBar) m_pScrollBar->SetRange(int32_t(m_vecRow.size()) - m_pScrollBar->m_nViewRange);
    RefreshButtonLayout(0);
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::UpdateSoldiersPayItemData")
}

// Adds only the rank lines still missing, so those of an earlier opening are used again, and puts
// the list back to the top.
void KOrvanNPCPayViewDataDlg::SetButtonNum(int32_t count) {
    K_GUARD_BEGIN
    while (int32_t(m_vecRankLine.size()) < count) {
        auto* line =
            dynamic_cast<SPayInfoSubLine*>(AddClientWindow(u"SPayInfoSubLine", kRowX, 0, kRowWidth, kRowHeight, 0, 1));
        if (!line) break;
        m_vecRankLine.push_back(line);
    }
    if (m_pScrollBar) {
        m_pScrollBar->ShowWindow(eShow_Show, 0);
        // The 20 is the gap RefreshButtonLayout leaves above the first row. A bar of 20 + 8 *
        // kRowHeight holds 8 rows, and a row that fits only in part is not counted.
        const int32_t view = (m_pScrollBar->m_nHeight - 20) / kRowHeight;
        m_pScrollBar->SetViewRange(view);
        m_pScrollBar->SetRange(count - view);
        m_pScrollBar->m_nPage = m_pScrollBar->m_nHeight / kRowHeight - 1;
    }
    // On the first opening m_vecRow is empty and takes the rank lines in order. Once it has at
    // least as many rows as there are rank lines nothing is added, and the item lines keep their
    // places.
    for (size_t i = m_vecRow.size(); i < m_vecRankLine.size(); ++i) m_vecRow.push_back(m_vecRankLine[i]);
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    RefreshButtonLayout(0);
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::SetButtonNum")
}

// Places the rows with first as the index of the top one. With first 3 and a view of 8, rows 3 to
// 10 are shown and row 5 sits two rows below the top. Nothing happens while the bar is missing or
// hidden, so SetButtonNum shows the bar before it calls this.
void KOrvanNPCPayViewDataDlg::RefreshButtonLayout(int32_t first) {
    K_GUARD_BEGIN
    if (!m_pScrollBar || m_pScrollBar->IsHidden()) return;
    const int32_t view = m_pScrollBar->m_nViewRange;
    for (int32_t k = 0; k < int32_t(m_vecRow.size()); ++k) {
        KWindowBase* row = m_vecRow[size_t(k)];
        if (k >= first && k < first + view) {
            row->MoveToY(m_pScrollBar->m_nY + 20 + kRowHeight * (k - first), 0);
            row->m_bHidden = 0;
        } else {
            row->m_bHidden = 1;
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::RefreshButtonLayout")
}

// The bar's position is a row index, so it can serve directly as the top row.
void KOrvanNPCPayViewDataDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    RefreshButtonLayout(position);
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::OnScrollBarNotify")
}

int KOrvanNPCPayViewDataDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // One row per event, held between 0 and the range: position 0 stays 0 on a turn up.
    const int32_t next = delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0);
    m_pScrollBar->SetPosition(next);
    // Lays out from the position the bar reports after the change, so the rows and the bar agree
    // even if it did not take next as given.
    RefreshButtonLayout(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::OnMouseWheel")
}

void KOrvanNPCPayViewDataDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseStrip) m_pCloseStrip->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    if (!KWindowManager::Exists()) return;
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    // Comes after HideAllExclusiveDialog, so that call cannot hide the menu again.
    if (KOrvanCommonMenuDlg* menu = KOrvanCommonMenuDlg::Find()) menu->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::OnCancel")
}

void KOrvanNPCPayViewDataDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanNPCPayViewDataDlg::RenderWindow")
}
