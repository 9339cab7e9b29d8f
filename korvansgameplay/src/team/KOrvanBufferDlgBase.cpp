/*
 * Provides the common base of the loot windows: a dialog with a fixed set of rows, each showing an
 * item, its name, a time bar and a give-up button. TakeRows collects the rows from the layout,
 * then UpdateItem applies single additions and removals while UpdateItemAll replaces the whole
 * content. The rule that holds it together is that the first m_nVisibleItem entries of m_apSubItem
 * are the rows in use, in display order, with the free ones behind them. Rows are found by key
 * rather than by place, because places shift on each removal. The methods here hide the window
 * when it runs empty but don't show it.
 */
#include "team/KOrvanBufferDlgBase.h"

#include <algorithm>

#include "base/ItemTableHooks.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Team_Allocate.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "render/KRenderInterface.h"
#include "tinyxml.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubItemBase, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBufferDlgBase, KDialogBase, 0)

namespace {
constexpr int32_t kBufLootLogCategory = 13;
constexpr int32_t kBufShowWithFocus = 0x12;
constexpr int32_t kBufHide = 1;
constexpr int32_t kBufButtonDisabled = 2;
// Id of the UI string that CutName puts after a shortened name.
constexpr int32_t kBufCutMarkText = 16229;
}  // namespace

// ---------------------------------------------------------------- the row

void KSubItemBase::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are taken by position. A missing child, or one of another class, ends up as a null
    // pointer, so the uses of these members test for null.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pFirstButton = dynamic_cast<KButtonBase*>(child(0));
    m_pGiveupButton = dynamic_cast<KButtonBase*>(child(1));
    m_pItemPic = dynamic_cast<KItemPicture*>(child(2));
    m_pTimeBar = dynamic_cast<KTimeBar*>(child(3));
    // Only the give-up button gets its handler here; the first button is left without one.
    if (m_pGiveupButton)
        m_pGiveupButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnGiveup(); };
    K_GUARD_END(u"KSubItemBase::InitWindow")
}

// The match is exact, and an unknown word gives eBuffer_None.
int32_t KSubItemBase::GetItemBufferTypeEnum(const KBasicString& word) {
    K_GUARD_BEGIN
    if (word == KBasicString(u"NonPickItem")) return eBuffer_NonPick;
    if (word == KBasicString(u"ForAllocateItem")) return eBuffer_Allocate;
    if (word == KBasicString(u"ForDiceAllocItem")) return eBuffer_Dice;
    return eBuffer_None;
    K_GUARD_END(u"KSubItemBase::GetItemBufferTypeEnum")
}

int KSubItemBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (element) {
        int32_t value = 0;
        if (LayoutReadInt(element, "Key", value)) m_nKey = value;
        // BufferType may be written as a number or as a word; the number is tried first.
        if (LayoutReadInt(element, "BufferType", value)) {
            m_nBufferType = value;
        } else {
            KBasicString word;
            if (LayoutReadText(element, "BufferType", word)) {
                const int32_t type = GetItemBufferTypeEnum(word);
                // An unknown word keeps the type the row already had.
                if (type != eBuffer_None) m_nBufferType = type;
            }
        }
    }
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KSubItemBase::XMLSetProperties")
}

// Shortens a name to limit - 1 characters and adds the cut mark. With a limit of 8, a name of 8
// characters stays whole, while one of 12 keeps its first 7 plus the mark. A limit below 1 turns
// cutting off.
KBasicString KSubItemBase::CutName(const KBasicString& name, int32_t limit) {
    K_GUARD_BEGIN
    if (limit < 1 || name.Length() <= limit) return name;
    KBasicString cut = name.Mid(0, limit - 1);
    KBasicString mark;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kBufCutMarkText, &mark);
    cut += mark;
    return cut;
    K_GUARD_END(u"KSubItemBase::CutName")
}

// Puts an item into the row and starts its time bar. Returns 0, or -1 when the item table lacks
// the item.
int32_t KSubItemBase::UpdateSubData(uint32_t itemId, uint8_t key, uint8_t picture, int32_t takeBind, int32_t limit) {
    // The key is stored before the item lookup, so a row whose item is unknown can still be found
    // by GetIndexByKey and removed by a later notice.
    K_GUARD_BEGIN
    m_nKey = key;
    m_dwItemID = itemId;
    m_nPicture = picture;
    m_bTakeBind = takeBind;
    SItemTableHooks::SItemLook look;
    if (!SItemTableHooks::Look(itemId, look)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kBufLootLogCategory,
                                            u"KSubItemBase::UpdateSubData() item %u is not in the item table\n", itemId);
        return -1;
    }
    if (m_pItemPic) {
        m_pItemPic->SetItemPic(look.strIcon, picture);
        m_pItemPic->SetItemID(itemId);
        m_pItemPic->m_wSourceIndex = 0;
    }
    m_strName = CutName(look.strName, limit);
    if (m_pTimeBar) m_pTimeBar->StartTimer();
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KSubItemBase::UpdateSubData")
}

int32_t KSubItemBase::UpdateSubData(uint32_t itemId, uint8_t key, uint8_t picture, int32_t takeBind, int32_t limit,
                                    uint16_t seconds) {
    // The maximum is set first because the call below starts the timer.
    K_GUARD_BEGIN
    if (m_pTimeBar) m_pTimeBar->SetTimeMax(float(seconds));
    return UpdateSubData(itemId, key, picture, takeBind, limit);
    K_GUARD_END(u"KSubItemBase::UpdateSubData")
}

int32_t KSubItemBase::SecondsLeft() const {
    K_GUARD_BEGIN
    if (!m_pTimeBar) return 0;
    // The fraction is dropped: a maximum of 60 with 12.5 elapsed gives 47.
    return int32_t(m_pTimeBar->GetTimeMax() - m_pTimeBar->GetElapsedTime());
    K_GUARD_END(u"KSubItemBase::SecondsLeft")
}

// Sends the decision to give the item up, naming it by buffer type, item id and key. Nothing is
// sent while the button is disabled, and the row itself stays until a notice removes it.
void KSubItemBase::OnBtnGiveup() {
    K_GUARD_BEGIN
    if (!m_pGiveupButton || m_pGiveupButton->m_nButtonState == kBufButtonDisabled) return;
    m_pGiveupButton->OnLeaveWindow();
    if (const KPlayerFace player = KPlayerFace::MainPlayer())
        player.C2SDecideNonPack(m_nBufferType, 1, m_dwItemID, uint8_t(m_nKey), 0);
    K_GUARD_END(u"KSubItemBase::OnBtnGiveup")
}

void KSubItemBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // From here x and y are the row's own screen position. The children are drawn relative to it,
    // whereas the back picture gets the parent's origin.
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    // The back picture and the name go into the dialog's cache with the
    // children's own contents; drawn again over the cache they would cover
    // the item picture the cache holds. The back writes its alpha: the loot
    // windows have no back of their own, and a cache left transparent under
    // the row would compose its picture and icon over the screen as nothing.
    const bool contents = mode != 0 || !m_bCached;
    if (contents) DrawCacheBackPic(0, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, nullptr, 1, 0, 1);
    if (KRenderInterface* renderer = g_KRenderInterface; contents && renderer && !m_strName.IsEmpty()) {
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        int32_t tx = x + m_nNameX;
        // For a centred name m_nNameX is the middle of the text, so half the width is taken off: a
        // name 84 wide starts 42 to the left.
        if (m_bNameCentred) tx -= int32_t(renderer->CalcTextWidth(m_strName.c_str(), 14, 0) / 2.0f);
        renderer->DrawText(tx, y + m_nNameY, m_strName.c_str(), &white, int32_t(0), 1, 14);
    }
    RenderChilds(KPoint{x, y}, mode);
    // The debug line of the bind flag lies over the children.
    if (KRenderInterface* renderer = g_KRenderInterface; contents && renderer && !m_strName.IsEmpty() && IsDebugOutputOn()) {
        KBasicString debug;
        debug.sprintf(u"(Debug)bTakeBind:%d", m_bTakeBind);
        const KColor grey{0xFF, 0x82, 0x82, 0x8C};
        renderer->DrawText(x, y, debug.c_str(), &grey, int32_t(0), 1, 14);
    }
    K_GUARD_END(u"KSubItemBase::RenderWindow")
}

// Reports the name under the same conditions of being visible and not empty that drawing uses,
// leaving the debug line out.
void KSubItemBase::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!IsHidden() && !m_strName.IsEmpty()) out.PushBack(m_strName);
    K_GUARD_END(u"KSubItemBase::GetDrawnTexts")
}

// A row's item that binds when taken says so in its tip.
void KSubItemBase::HandTipContext(int32_t index) {
    // This writes into the shared tip manager, so it has to run before the tip is generated, as
    // QueryLootTip does.
    K_GUARD_BEGIN
    if (!CTipManager::Exists()) return;
    CTipManager* tips = CTipManager::Instance();
    if (auto* dialog = dynamic_cast<KDialogBase*>(GetRootParentDialog())) tips->m_nTipDialogKind = dialog->GetDialogKind();
    if (index == 0) tips->m_nMobDropBindProb = m_bTakeBind;
    K_GUARD_END(u"KSubItemBase::HandTipContext")
}

// The tips of both loot rows: the item's tip over the picture, a line for
// each button and the seconds left over the time bar.
int KSubItemBase::QueryLootTip(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                               int32_t* direction, int32_t index, uint32_t firstTip, uint32_t giveUpTip) {
    // Index 0 means the item picture. Index -1 covers the other children, which are told apart by
    // comparing the hovered window. Returns 0 with a tip and 1 without one.
    K_GUARD_BEGIN
    KSubItemBase& row = *this;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    KOrvanTipReferenceData& tip = row.m_TipData;
    // The row keeps one tip object and hands out a pointer to it, so the next query on the same
    // row overwrites the text given before.
    tip.ClearTipData();
    const KColor white{255, 255, 255, 255};
    bool built = false;
    row.HandTipContext(index);
    if (index == 0) {
        // The two builders report differently: this one succeeds with 0, AddNewLineTipString with
        // a value other than 0.
        built = tip.GenerateItemTipData(row.m_dwItemID) == 0;
    } else if (index == -1) {
        if (hovered && hovered == row.m_pFirstButton) {
            built = tip.AddNewLineTipString(firstTip, 290, 290, white, 1, 0) != 0;
        } else if (hovered && hovered == row.m_pGiveupButton) {
            built = tip.AddNewLineTipString(giveUpTip, 290, 290, white, 1, 0) != 0;
        } else if (hovered && hovered == row.m_pTimeBar) {
            KBasicString format, text;
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(14066, format);
            text.sprintf(format.c_str(), row.SecondsLeft());
            tip.AddNewLineTipString(text, 290, 290, white, 1, 0);
            built = true;
        }
    }
    if (!built) return 1;
    if (data) *data = &tip;
    return 0;
    K_GUARD_END(u"KSubItemBase::QueryLootTip")
}

// ---------------------------------------------------------------- the window

void KOrvanBufferDlgBase::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_apSubItem.fill(nullptr);
    K_GUARD_END(u"KOrvanBufferDlgBase::Init")
}

// Takes up to the given number of rows from the first children and sets the remaining places to
// null, so the loops over m_apSubItem test each entry.
void KOrvanBufferDlgBase::TakeRows(int32_t rows) {
    K_GUARD_BEGIN
    const int32_t n = m_vecChild.Count();
    for (int32_t i = 0; i < kMaxRows; ++i)
        m_apSubItem[size_t(i)] = i < rows && i < n ? dynamic_cast<KSubItemBase*>(m_vecChild[i]) : nullptr;
    // No row is shown before the first notice, whatever the layout says.
    for (KSubItemBase* row : m_apSubItem)
        if (row) {
            row->m_nKey = KSubItemBase::kFreeKey;
            row->ShowWindow(kBufHide, 0);
        }
    m_nVisibleItem = 0;
    K_GUARD_END(u"KOrvanBufferDlgBase::TakeRows")
}

// The window counts as hit only over a visible row, so the empty area of the dialog doesn't catch
// the mouse.
int KOrvanBufferDlgBase::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (!KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 0;
    // Rows sit relative to the dialog, so its own position is added to the origin before they are
    // asked.
    for (KSubItemBase* row : m_apSubItem)
        if (row && !row->IsHidden() && row->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanBufferDlgBase::MouseCursorInWindow")
}

// Searches the rows in use only, so free rows can't match, whatever their key. Returns kNoRow when
// the key isn't there.
int32_t KOrvanBufferDlgBase::GetIndexByKey(int32_t key) const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_nVisibleItem && i < kMaxRows; ++i)
        if (m_apSubItem[size_t(i)] && m_apSubItem[size_t(i)]->GetBufferIndex() == key) return i;
    return kNoRow;
    K_GUARD_END(u"KOrvanBufferDlgBase::GetIndexByKey")
}

// Frees all rows and hides the window. The row objects stay in place for the next notice.
void KOrvanBufferDlgBase::ClearData() {
    K_GUARD_BEGIN
    for (KSubItemBase* row : m_apSubItem)
        if (row) {
            row->m_nKey = KSubItemBase::kFreeKey;
            row->ShowWindow(kBufHide, 0);
        }
    m_nVisibleItem = 0;
    ShowWindow(kBufHide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBufferDlgBase::ClearData")
}

void KOrvanBufferDlgBase::AlignmentSubWindow() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kMaxRows; ++i) {
        KSubItemBase* row = m_apSubItem[size_t(i)];
        // Stopping at the first hidden row works because the rows in use come first; a gap would
        // leave the later ones at their old places.
        if (!row || row->IsHidden()) break;
        row->SetRelativePos(0, kRowStep * i);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBufferDlgBase::AlignmentSubWindow")
}

void KOrvanBufferDlgBase::HidePopupMenu() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, 3, 0);
    K_GUARD_END(u"KOrvanBufferDlgBase::HidePopupMenu")
}

// When a notice contradicts the rows shown, the contents can no longer be relied on, so everything
// is cleared after the log line instead of being patched.
void KOrvanBufferDlgBase::LogInconsistency(const char16_t* what) {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_ERROR, kBufLootLogCategory, u"%s::UpdateItem() ERROR %s\n", LogName(), what);
    ClearData();
    K_GUARD_END(u"KOrvanBufferDlgBase::LogInconsistency")
}

// Hides a row and moves it behind the ones in use, so that its window can serve again. With rows A
// B C D in use and place 1 freed, the order becomes A C D B. The count isn't changed here, as the
// caller may refill the last place at once.
void KOrvanBufferDlgBase::FreeRow(int32_t place) {
    K_GUARD_BEGIN
    KSubItemBase* freed = m_apSubItem[size_t(place)];
    if (freed) {
        freed->m_nKey = KSubItemBase::kFreeKey;
        freed->ShowWindow(kBufHide, 0);
    }
    const int32_t last = m_nVisibleItem - 1;
    for (int32_t i = place; i < last; ++i) m_apSubItem[size_t(i)] = m_apSubItem[size_t(i + 1)];
    if (last >= 0) m_apSubItem[size_t(last)] = freed;
    K_GUARD_END(u"KOrvanBufferDlgBase::FreeRow")
}

// Applies one change to the rows. The allocation window is shown to the team leader only, so for
// anyone else it is hidden and the notice dropped.
void KOrvanBufferDlgBase::UpdateItem(const SItemBufferNotify& notify) {
    K_GUARD_BEGIN
    if (GetDialogKind() == eDialog_AllocateDlg) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        if (!player || !player.CheckPlayerIsLeader()) {
            ShowWindow(kBufHide, 0);
            return;
        }
    }
    if (notify.byChange == SItemBufferNotify::kAdded) {
        // Keys have to be unique among the rows in use, or a removal could hit the wrong item.
        if (GetIndexByKey(notify.byKeyNew) != kNoRow) return LogInconsistency(u"pNotify->byKeyNew repeated");
        // A full window ignores the addition; a waiting item can come in later with the removal
        // that frees a place.
        if (m_nVisibleItem >= kMaxRows) return;
        // The first free row lies right behind the ones in use, so the count is also its index.
        KSubItemBase* row = m_apSubItem[size_t(m_nVisibleItem)];
        if (!row) return;
        row->UpdateSubData(notify.dwItemID, notify.byKeyNew, notify.byPicture, notify.bTakeBind,
                           KSubItemBase::kLootNameLimit);
        row->ShowWindow(kBufShowWithFocus, 0);
        ++m_nVisibleItem;
        AlignmentSubWindow();
        return;
    }
    if (notify.byChange != SItemBufferNotify::kRemoved) return;
    HidePopupMenu();
    const int32_t place = GetIndexByKey(notify.byKeyDel);
    if (place == kNoRow) return LogInconsistency(u"pNotify->byKeyDel not found");
    // FreeRow works with the old count, so it has to run before the count is lowered below.
    FreeRow(place);
    // No item id means a plain removal: the window shrinks by one row and hides after the last.
    if (notify.dwItemID == 0) {
        --m_nVisibleItem;
        if (m_nVisibleItem == 0)
            ShowWindow(kBufHide, 0);
        else
            AlignmentSubWindow();
        return;
    }
    // A removal that brings a new item makes sense only when all places were in use, since a
    // shorter list has nothing waiting.
    if (m_nVisibleItem < kMaxRows) return LogInconsistency(u"DEL has new item ,but less than 5");
    // FreeRow has just moved the freed row to the last place. Refilling it there keeps the count
    // unchanged: one item out, one in.
    if (KSubItemBase* last = m_apSubItem[size_t(kMaxRows - 1)]) {
        last->UpdateSubData(notify.dwItemID, notify.byKeyNew, notify.byPicture, 0, KSubItemBase::kLootNameLimit);
        last->ShowWindow(kBufShowWithFocus, 0);
    }
    AlignmentSubWindow();
    K_GUARD_END(u"KOrvanBufferDlgBase::UpdateItem")
}

// Replaces the whole content: entry j goes to row j, entries beyond kMaxRows are dropped, and rows
// without an entry are freed.
void KOrvanBufferDlgBase::UpdateItemAll(const SItemBufferList& list) {
    K_GUARD_BEGIN
    HidePopupMenu();
    const int32_t n = int32_t(std::min<size_t>(list.vecEntry.size(), kMaxRows));
    for (int32_t j = 0; j < kMaxRows; ++j) {
        KSubItemBase* row = m_apSubItem[size_t(j)];
        if (!row) continue;
        if (j < n) {
            const SItemBufferEntry& entry = list.vecEntry[size_t(j)];
            row->UpdateSubData(entry.dwItemID, entry.byKey, entry.byPicture, entry.bTakeBind,
                               KSubItemBase::kLootNameLimit);
            // Set after UpdateSubData, which starts the timer, so that the bar continues from the
            // time already passed.
            if (row->m_pTimeBar) row->m_pTimeBar->SetElapsedTime(float(entry.byElapsed));
            row->ShowWindow(kBufShowWithFocus, 0);
        } else {
            row->m_nKey = KSubItemBase::kFreeKey;
            row->ShowWindow(kBufHide, 0);
        }
    }
    m_nVisibleItem = n;
    if (n == 0)
        ShowWindow(kBufHide, 0);
    else
        AlignmentSubWindow();
    K_GUARD_END(u"KOrvanBufferDlgBase::UpdateItemAll")
}
