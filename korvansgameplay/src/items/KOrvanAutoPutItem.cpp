// KOrvanAutoPutItem: the auto-put widget (see items/KOrvanAutoPutItem.h).
#include "items/KOrvanAutoPutItem.h"

#include <tinyxml.h>

#include "base/StringInfoManager.h"
#include "character/ItemFunctionManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

// Finds which items of a guide row the player carries, puts one into its picture and lets the
// player pick another from the shared pop-up list. UpdateAutoFindItemList fills a fixed set of
// entry slots from the front, and AutoPutFirstItem or AutoPutSelectItemByItemID then moves an
// entry into the picture. Hovering the guide area lends the slots, the picture and m_bRefreshCheck
// to the list. A choice there raises the flag, and TickWindow answers by resetting the check box.
// The search needs m_bActive to be set, and hiding the widget clears it.
IMPLEMENT_KRUNTIME_CLASS(KOrvanAutoPutItem, KWindowBase, 0)

namespace AutoPutItems {

constexpr int kLogCategory = 13;
constexpr KColor kCaptionWhite{255, 255, 255, 255};
constexpr KColor kCaptionGrey{255, 130, 130, 140};
constexpr KColor kTipMagenta{255, 255, 0, 255};
constexpr int32_t kTipWidth = 290;
constexpr uint32_t kGuideClickCommand = 0x3A;
constexpr uint32_t kPictureCommand = 7;
// Equals the widest result of ListWidth, so the side on which the list opens doesn't depend on how
// many items were found.
constexpr int32_t kListProbeWidth = 242;

// Widgets of this class share this one dialog. The result may be null, so callers test it.
KOrvanAutoFindItemListDlg* List() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanAutoFindItemListDlg>(KOrvanAutoFindItemListDlg::kKind);
}

// The record starts as null and is returned whatever the lookup answers, so a type without a row
// is recognised by the null.
SIBITEMGUIDEINFO* Guide(int32_t type) {
    if (!CItemFunctionManager::Exists()) return nullptr;
    SIBITEMGUIDEINFO* record = nullptr;
    CItemFunctionManager::Instance()->GetIBItemGuideInfo(type, record);
    return record;
}

KBasicString IconOf(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(itemId, attr) == 0 && attr)
        return attr->strIconName;
    return KBasicString(u"NONE");
}

// The left and top edges count as inside, the right and bottom ones don't: a window at x 100 with
// width 32 covers 100 to 131. Hidden or missing windows contain nothing.
bool Inside(const KWindowBase* window, int32_t px, int32_t py) {
    if (!window || window->IsHidden()) return false;
    const KPoint at = window->GetWindowPos();
    return px >= at.x && py >= at.y && px < at.x + window->m_nWidth && py < at.y + window->m_nHeight;
}

}  // namespace AutoPutItems

KOrvanAutoPutItem::KOrvanAutoPutItem() = default;

// Frees the slots if Destroy hasn't run; after Destroy the vector is empty and the loop does
// nothing.
KOrvanAutoPutItem::~KOrvanAutoPutItem() noexcept(false) {
    for (SAutoFindItem* entry : m_vecFoundItem) delete entry;
}

void KOrvanAutoPutItem::class_PropertiesSetup() {
    K_PROPERTY(KOrvanAutoPutItem, m_nGuideType, u"GuideType", CLASSVAR_INT, u"AutoPutItem");
}

void KOrvanAutoPutItem::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    // The slots are allocated once and reused by each search. The test keeps a second Init from
    // adding another set.
    if (m_vecFoundItem.IsEmpty())
        for (int32_t i = 0; i < kMaxFound; ++i) m_vecFoundItem.PushBack(new SAutoFindItem);
    K_GUARD_END(u"KOrvanAutoPutItem::Init")
}

void KOrvanAutoPutItem::Destroy() {
    K_GUARD_BEGIN
    for (SAutoFindItem* entry : m_vecFoundItem) delete entry;
    // Emptying the vector right after the deletes keeps the destructor from freeing the slots
    // twice, and lets InitWindow see that new ones are needed.
    m_vecFoundItem.Resize(0);
    m_nFoundCount = 0;
    KWindowBase::Destroy();
    K_GUARD_END(u"KOrvanAutoPutItem::Destroy")
}

void KOrvanAutoPutItem::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // Makes the slots again if the window is set up after a Destroy or without an earlier Init.
    if (m_vecFoundItem.IsEmpty()) Init();
    // Gives null for a child the layout doesn't have, so the assignments below never index past
    // the end.
    auto child = [this](int32_t i) { return i < m_vecChild.Count() ? m_vecChild[i] : nullptr; };
    // The layout's order fixes the roles: label, anchor, picture, check box, guide area. Moving a
    // child in the layout changes which part it plays here.
    m_pLabel = child(0);
    m_pAnchor = child(1);
    m_pItemPic = dynamic_cast<KItemPicture*>(child(2));
    m_pCheckBox = dynamic_cast<KCheckBox*>(child(3));
    m_pGuideArea = child(4);
    // Only a warning: the widget goes on with null parts, and the methods that use them test for
    // that.
    if (!m_pItemPic || !m_pCheckBox || !m_pGuideArea)
        CLogManager::Instance()->LogMessage(LOG_WARNING, AutoPutItems::kLogCategory,
                                            u"KOrvanAutoPutItem::InitWindow() the layout lacks its five children (%d)\n",
                                            m_vecChild.Count());
    if (m_pLabel) {
        KColor white = AutoPutItems::kCaptionWhite;
        // The caption takes the opacity of the dialog around it instead of the constant's full
        // 255.
        if (KWindowBase* dialog = GetParentDialog()) white.a = dialog->m_byAlphaLevel;
        m_pLabel->SetStaticText(white, 0);
    }
    EnableCheckBoxUnchecked(0);
    K_GUARD_END(u"KOrvanAutoPutItem::InitWindow")
}

int KOrvanAutoPutItem::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    // Starts from the current value, so a layout without the attribute leaves the type as it is.
    int32_t type = m_nGuideType;
    if (LayoutReadInt(element, "GuideType", type)) {
        // -1 is accepted as the type for no guide. A number outside the range is logged and the
        // earlier type stays.
        if (type >= -1 && type < CItemFunctionManager::kGuideTypes) m_nGuideType = type;
        else
            CLogManager::Instance()->LogMessage(LOG_WARNING, AutoPutItems::kLogCategory,
                                                u"KOrvanAutoPutItem GuideType=%d outside -1..35: none\n", type);
    }
    int32_t message = 0;
    // A negative id is ignored; the test comes before the cast, which would turn it into a huge
    // unsigned number.
    if (LayoutReadInt(element, "InactiveMsgID", message) && message >= 0) m_nInactiveMsgID = uint32_t(message);
    return 1;
    K_GUARD_END(u"KOrvanAutoPutItem::XMLSetProperties")
}

void KOrvanAutoPutItem::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanAutoPutItem::RenderWindow")
}

bool KOrvanAutoPutItem::PictureHoldsItem() const { return m_pItemPic && m_pItemPic->m_dwItemId != 0; }

// Carries out the refresh that the list asked for. A chosen item leaves the box enabled and
// unticked, a cleared picture leaves it disabled, and the flag is lowered so that this happens
// once per choice.
void KOrvanAutoPutItem::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KWindowBase::TickWindow(viewport, elapsed);
    if (!m_bRefreshCheck) return;
    EnableCheckBoxUnchecked(PictureHoldsItem() ? 1 : 0);
    m_bRefreshCheck = 0;
    K_GUARD_END(u"KOrvanAutoPutItem::TickWindow")
}

void KOrvanAutoPutItem::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    // Only gives up the hold on the list and doesn't close it, so the player can move from the
    // widget into the list; it closes itself when the mouse is outside it.
    if (KOrvanAutoFindItemListDlg* list = AutoPutItems::List())
        if (!list->IsHidden()) list->m_bKeepOpen = 0;
    K_GUARD_END(u"KOrvanAutoPutItem::OnLeaveWindow")
}

int KOrvanAutoPutItem::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    // Showing starts with empty slots, so nothing from an earlier search can be picked before the
    // next one runs.
    if (shown) ClearTheAutoFindItemList();
    else ClearData();
    return result;
    K_GUARD_END(u"KOrvanAutoPutItem::OnShowWindow")
}

// ---- finding and putting ----

void KOrvanAutoPutItem::ClearTheAutoFindItemList() {
    // The slot objects stay allocated. An id of 0 is what marks a slot as unused for the loops
    // that read them.
    K_GUARD_BEGIN
    for (SAutoFindItem* entry : m_vecFoundItem) {
        entry->unItemID = 0;
        entry->nCount = 0;
        entry->vecIndex.Resize(0);
    }
    K_GUARD_END(u"KOrvanAutoPutItem::ClearTheAutoFindItemList")
}

// Searches the player's items for the ids of the guide row and records each one found with its
// total count and its indices. Slots are cleared first, so an early return leaves an empty list.
void KOrvanAutoPutItem::UpdateAutoFindItemList() {
    K_GUARD_BEGIN
    ClearTheAutoFindItemList();
    if (!m_bActive) return;
    const SIBITEMGUIDEINFO* guide = AutoPutItems::Guide(m_nGuideType);
    if (!guide) {
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, AutoPutItems::kLogCategory,
            u"KOrvanAutoPutItem::UpdateAutoFindItemList IBItemGuideInfo_Rn.KDat 表格數量有誤. EIBITEMGUIDEFUNCTIONTYPE[%d]\n",
            m_nGuideType);
        return;
    }
    // A row with more ids than there are slots isn't searched at all, rather than being searched
    // in part.
    if (guide->vecunExtraItemID.Count() + guide->vecunItemID.Count() > kMaxFound) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
    int32_t filled = 0;
    auto take = [&](uint32_t id) {
        // Id 0 in a guide row is bad data: the backpack search refuses it.
        if (!area || id == 0 || filled >= m_vecFoundItem.Count()) return;
        SAutoFindItem* entry = m_vecFoundItem[filled];
        // Only a result of 100 keeps the entry. Otherwise the indices are wiped and the slot stays
        // free for the next id, so there are no gaps between filled slots.
        if (area->GetAllIndexByItemID(id, entry->vecIndex) != 100) {
            entry->vecIndex.Resize(0);
            return;
        }
        entry->unItemID = id;
        entry->nCount = area->GetTotalPushedByItemID(id);
        ++filled;
    };
    // The extra ids go first and therefore win in AutoPutFirstItem. With extra id A and ids B and
    // C, of which B isn't carried, the slots hold A and C and the count is 2.
    for (int32_t i = 0; i < guide->vecunExtraItemID.Count(); ++i) take(guide->vecunExtraItemID[i]);
    for (int32_t i = 0; i < guide->vecunItemID.Count(); ++i) take(guide->vecunItemID[i]);
    m_nFoundCount = filled;
    K_GUARD_END(u"KOrvanAutoPutItem::UpdateAutoFindItemList")
}

void KOrvanAutoPutItem::PutEntry(KItemPicture* picture, const SAutoFindItem& entry, int32_t count) {
    K_GUARD_BEGIN
    if (!picture) return;
    picture->SetItemPic(AutoPutItems::IconOf(entry.unItemID), IconCount(count));
    picture->SetItemID(entry.unItemID);
    // Of the places where the item lies, the last one in vecIndex is used, as in the pop-up's
    // click handler. -1 stands for no place.
    const int32_t last = entry.vecIndex.Count() > 0 ? entry.vecIndex[entry.vecIndex.Count() - 1] : -1;
    picture->SetItemIndex(last);
    picture->ShowWindow(eShow_Display, 0);
    K_GUARD_END(u"KOrvanAutoPutItem::PutEntry")
}

// Puts the picture into the state that PictureHoldsItem reports as empty. The check box isn't
// touched, so callers reset it themselves.
void KOrvanAutoPutItem::EraseItemIconPic(KItemPicture* picture) {
    K_GUARD_BEGIN
    if (!picture) return;
    picture->SetItemPic(KBasicString(u"NONE"), 0);
    picture->SetItemID(0);
    picture->SetItemIndex(-1);
    picture->SetShowMouseHover(0);
    picture->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanAutoPutItem::EraseItemIconPic")
}

// Changes whether the box can be used, along with its button state and caption colour; the tick is
// left alone. EnableCheckBoxUnchecked is the one that removes it.
void KOrvanAutoPutItem::EnableCheckBox(int32_t enable) {
    K_GUARD_BEGIN
    if (!m_pCheckBox) return;
    m_pCheckBox->SetEnable(enable);
    m_pCheckBox->SetButtonDefaultState(enable ? 0 : 2);
    m_pCheckBox->SetStaticText(enable ? AutoPutItems::kCaptionWhite : AutoPutItems::kCaptionGrey, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAutoPutItem::EnableCheckBox")
}

void KOrvanAutoPutItem::ClearData() {
    K_GUARD_BEGIN
    ClearTheAutoFindItemList();
    m_nFoundCount = 0;
    EraseItemIconPic(m_pItemPic);
    // Until it is set again, a search finds nothing, hovering opens no list and a click only shows
    // the inactive message.
    m_bActive = 0;
    // A box cleared after the work started (its box disabled) is not left
    // ticked either.
    EnableCheckBoxUnchecked(0);
    K_GUARD_END(u"KOrvanAutoPutItem::ClearData")
}

void KOrvanAutoPutItem::EnableCheckBoxUnchecked(int32_t enable) {
    K_GUARD_BEGIN
    if (m_pCheckBox) {
        // The box is enabled for the moment of unticking, whatever its state was, and only then
        // gets the state asked for. Keep this order: a box that is disabled at the call must lose
        // its tick too.
        EnableCheckBox(1);
        m_pCheckBox->SetCheck(0);
    }
    EnableCheckBox(enable);
    K_GUARD_END(u"KOrvanAutoPutItem::EnableCheckBoxUnchecked")
}

// Chooses what the picture shows after a search. Nothing found empties it, an empty picture gets
// the first entry, and one that holds an item is refreshed. It reads the slots as they are, so
// UpdateAutoFindItemList has to run before it.
void KOrvanAutoPutItem::AutoPutFirstItem() {
    K_GUARD_BEGIN
    if (!m_pItemPic) return;
    if (m_vecFoundItem.IsEmpty() || m_vecFoundItem[0]->unItemID == 0) {
        EraseItemIconPic(m_pItemPic);
        EnableCheckBoxUnchecked(0);
    } else if (!PictureHoldsItem()) {
        // An index of kClearedIndex means that the player picked the clear entry. That choice is
        // respected: the picture stays empty and the box disabled.
        if (m_pItemPic->m_nIndex != kClearedIndex) {
            PutEntry(m_pItemPic, *m_vecFoundItem[0], m_vecFoundItem[0]->nCount);
            EnableCheckBoxUnchecked(1);
        } else {
            EnableCheckBoxUnchecked(0);
        }
    } else {
        // Putting the same id again brings the count and index up to date. If the item is no
        // longer among the entries, the picture is emptied and the 0 leaves the box disabled.
        const uint32_t id = m_pItemPic->m_dwItemId;
        AutoPutSelectItemByItemID(&id, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAutoPutItem::AutoPutFirstItem")
}

// Puts the entry with this id into the picture. A null pointer counts as not found, and enable
// matters only in that case, since a found item always enables the box.
void KOrvanAutoPutItem::AutoPutSelectItemByItemID(const uint32_t* itemId, int32_t enable) {
    K_GUARD_BEGIN
    if (!m_pItemPic) return;
    const SAutoFindItem* found = nullptr;
    if (itemId)
        for (const SAutoFindItem* entry : m_vecFoundItem) {
            if (entry->unItemID == 0) break;
            if (entry->unItemID == *itemId) {
                found = entry;
                break;
            }
        }
    if (found) {
        PutEntry(m_pItemPic, *found, found->nCount);
        EnableCheckBoxUnchecked(1);
    } else {
        EraseItemIconPic(m_pItemPic);
        EnableCheckBoxUnchecked(enable);
    }
    K_GUARD_END(u"KOrvanAutoPutItem::AutoPutSelectItemByItemID")
}

void KOrvanAutoPutItem::GetTheSelectItemIDAndIndex(uint32_t& itemId, uint8_t& index) const {
    K_GUARD_BEGIN
    itemId = m_pItemPic ? m_pItemPic->m_dwItemId : 0;
    // Only the low 8 bits are returned, so an index of -1 comes out as 255. Callers should look at
    // the item id to see whether anything is selected.
    index = m_pItemPic ? uint8_t(m_pItemPic->m_nIndex & 0xFF) : 0;
    K_GUARD_END(u"KOrvanAutoPutItem::GetTheSelectItemIDAndIndex")
}

uint16_t KOrvanAutoPutItem::IconCount(int32_t total) {
    K_GUARD_BEGIN
    if (total <= 0) return 0;
    // Held to the 16 bits a picture can show: 70000 becomes 65535 instead of wrapping to 4464.
    return total > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(total);
    K_GUARD_END(u"KOrvanAutoPutItem::IconCount")
}

// Up to 5 entries the width grows by one cell each, with the clear picture included in the 44: 3
// entries give 36 x 3 + 44 = 152. Six columns need 224, and a scrolled list 18 more for its bar.
// It has to agree with the picture positions in the dialog's UpdateAutoFindItemList.
int32_t KOrvanAutoPutItem::ListWidth(int32_t found) {
    if (found <= 5) return KOrvanAutoFindItemListDlg::kCell * (found < 0 ? 0 : found) + 44;
    if (found <= 23) return 224;
    return 242;
}

// ---- mouse, commands, tips ----

int KOrvanAutoPutItem::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (!KWindowBase::MouseCursorInWindow(ox, oy, px, py)) return 0;
    KOrvanAutoFindItemListDlg* list = AutoPutItems::List();
    // Away from the guide area the list loses its hold. The widget then counts as hit only over
    // its check box, so its other parts let the mouse through.
    if (!AutoPutItems::Inside(m_pGuideArea, px, py)) {
        if (list && !list->IsHidden()) list->m_bKeepOpen = 0;
        return AutoPutItems::Inside(m_pCheckBox, px, py) ? 1 : 0;
    }
    // A ticked box means that the choice is settled, so the list opens only while it is unticked
    // and the widget is active.
    if (m_pCheckBox && m_pCheckBox->GetCheck() == 0 && m_bActive && list) {
        if (m_vecFoundItem.IsEmpty() || m_vecFoundItem[0]->unItemID == 0) {
            if (list->IsHidden()) list->ClearItemIconPic();
        } else if (list->IsHidden()) {
            // Only a hidden list is set up, so moving the mouse over the widget doesn't reset one
            // that is already open. This must come before ShowWindow, whose handler draws from
            // these values.
            list->SetAutoFindItemList(&m_vecFoundItem, m_nFoundCount, m_pItemPic, &m_bRefreshCheck);
            const int32_t width = ListWidth(m_nFoundCount);
            const KPoint at = (m_pAnchor ? m_pAnchor : this)->GetWindowPos();
            const int32_t screen = KWindowManager::Exists() ? KWindowManager::Instance()->m_nScreenWidth : 0;
            // On a screen 1024 wide with the anchor at 800, 800 + 242 goes past the edge, so the
            // list opens to the left. With 3 entries it starts at 648 and ends exactly at the
            // anchor.
            if (at.x + AutoPutItems::kListProbeWidth > screen) {
                list->SetRelativePos(at.x - width, at.y - 4);
                list->m_bOpenLeft = 1;
            } else {
                list->SetRelativePos(at.x + KOrvanAutoFindItemListDlg::kCell, at.y - 4);
                list->m_bOpenLeft = 0;
            }
            // Kept open before it shows: the show's hover pass must not
            // close it while the mouse is still over the widget.
            list->m_bKeepOpen = 1;
            list->ShowWindow(eShow_Show, 0);
        }
    }
    return 1;
    K_GUARD_END(u"KOrvanAutoPutItem::MouseCursorInWindow")
}

int KOrvanAutoPutItem::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const uint32_t low = command & 0xFFFF;
    // A click on the guide is used up here even if nothing follows from it, unless the widget has
    // no guide type.
    if (low == AutoPutItems::kGuideClickCommand && m_nGuideType != kNoGuideType) {
        if (!m_bActive) {
            // An id of 0 means that no message was set in the layout, and the click stays silent.
            if (m_nInactiveMsgID && CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowGameMessage(m_nInactiveMsgID);
        } else if (!PictureHoldsItem() && m_pCheckBox && m_pCheckBox->GetCheck() == 0) {
            // The guide starts only when the picture is empty and the box unticked, and only if
            // the row has ordinary ids; extra ids alone don't start it.
            const SIBITEMGUIDEINFO* guide = AutoPutItems::Guide(m_nGuideType);
            if (guide && guide->vecunItemID.Count() > 0 && CItemFunctionManager::Exists())
                CItemFunctionManager::Instance()->TriggerIBItemGuide(m_nGuideType);
        }
        return 1;
    }
    if (low == AutoPutItems::kPictureCommand) {
        // If the picture has lost its item, the box is disabled before the parent hears of it, so
        // the parent sees both in step.
        if (!PictureHoldsItem()) EnableCheckBoxUnchecked(0);
        return m_pParent ? m_pParent->OnCommand(command, param) : 0;
    }
    return KWindowBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanAutoPutItem::OnCommand")
}

// Fills the tip for the guide area or the check box, returning 0 with a tip and 1 without. The
// text lives in m_TipData, which is cleared first so that lines of an earlier query don't remain.
int KOrvanAutoPutItem::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    if (hovered && hovered == m_pGuideArea && m_nGuideType != kNoGuideType) {
        // A chosen item's own tip replaces the guide text.
        if (PictureHoldsItem()) {
            if (m_TipData.GenerateItemTipData(m_pItemPic->m_dwItemId) == 0 && data) {
                *data = &m_TipData;
                return 0;
            }
            return 1;
        }
        const SIBITEMGUIDEINFO* guide = AutoPutItems::Guide(m_nGuideType);
        if (!guide || guide->vecunItemID.Count() == 0) return 1;
        m_TipData.AddTipString(uint32_t(guide->nTextID), AutoPutItems::kTipWidth, 0, AutoPutItems::kCaptionWhite, 1, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    // The explanation appears only while the box can still be ticked; a disabled or ticked box has
    // no tip.
    if (hovered && hovered == m_pCheckBox && m_pCheckBox->GetCheck() == 0 && m_pCheckBox->m_bEnable) {
        m_TipData.AddTipString(kCheckTipTitle, AutoPutItems::kTipWidth, 0, AutoPutItems::kTipMagenta, 1, 0);
        m_TipData.AddTipString(kCheckTipText, AutoPutItems::kTipWidth, 0, AutoPutItems::kCaptionWhite, 1, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanAutoPutItem::QueryTipData")
}
