// The exchange window at an NPC (1049). docs/trade.md.
#include "trade/KOrvanExchangeDlg.h"

#include <algorithm>

#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "trade/TradeMessages.h"
#include "TradeWindowSupport.h"
#include "ui/KSpellTileFun.h"
#include "ui/KScrollBar.h"
#include "ui/KRichEditor.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanExchangeDlg, KDialogBase, 0)

namespace {

using TradeWindows::ChildAt;

// An empty text is still handed to the combo boxes, so a row whose string is missing keeps its
// entry and the entry positions stay in step with the index vectors. With debug output on, such an
// entry reads for example "StrID(1234) Missing" instead of being blank.
KBasicString ExchangeText(int32_t id) {
    KBasicString text = TradeWindows::Text(uint32_t(id));
    if (text.IsEmpty() && IsDebugOutputOn()) text.sprintf(u"StrID(%d) Missing", id);
    return text;
}

}  // namespace

void KOrvanExchangeDlg::class_PropertiesSetup() {}

KOrvanExchangeDlg* KOrvanExchangeDlg::Find() {
    K_GUARD_BEGIN
    KWindowManager* windows = TradeWindows::Windows();
    return windows ? windows->FindDialog<KOrvanExchangeDlg>(kKind) : nullptr;
    K_GUARD_END(u"KOrvanExchangeDlg::Find")
}

// Leaves the child pointers null until InitWindow looks them up. The combo boxes, the text and the
// scroll bar are tested for null before use, so a child the layout lacks costs its own feature and
// not the whole window.
void KOrvanExchangeDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    for (std::vector<SSource>& sources : m_aSources) sources.clear();
    m_pGroupCombo = m_pExchangeCombo = nullptr;
    m_apSlotIcons.fill(nullptr);
    m_pExchangeButton = nullptr;
    m_apRewards.fill(nullptr);
    m_pInfoText = nullptr;
    m_pScrollBar = nullptr;
    m_pUsableFrame = m_pUnusedFrame = nullptr;
    m_vecGroupIDs.clear();
    m_vecExchangeIndexes.clear();
    K_GUARD_END(u"KOrvanExchangeDlg::Init")
}

// Swapping with an empty temporary gives the vectors' memory back, where clear() would keep the
// capacity. The backpack's drag counts are not touched here: ClearItemData and the hide branch of
// OnShowWindow release them.
void KOrvanExchangeDlg::Destroy() {
    K_GUARD_BEGIN
    for (std::vector<SSource>& sources : m_aSources) std::vector<SSource>().swap(sources);
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanExchangeDlg::Destroy")
}

// The numbers are positions in the layout's child list, so a child inserted there shifts the
// lookups after it. With kSlots at 10 the slot icons take 6 to 15, directly before the button at
// 16, and the five rewards take 19 to 23. A missing child, or one of another class, ends up as
// null through dynamic_cast.
void KOrvanExchangeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pGroupCombo = dynamic_cast<KComboBox*>(ChildAt(this, 3));
    m_pExchangeCombo = dynamic_cast<KComboBox*>(ChildAt(this, 5));
    for (int32_t i = 0; i < kSlots; ++i) {
        m_apSlotIcons[size_t(i)] = ChildAt(this, 6 + i);
        // Slot i drags and asks for its tip as sub id i, reward r as 10 + r.
        if (auto* icon = dynamic_cast<KItemPicture*>(m_apSlotIcons[size_t(i)])) icon->SetItemIndex(i);
    }
    m_pExchangeButton = dynamic_cast<KButtonBase*>(ChildAt(this, 16));
    // The handler holds a plain this pointer, so the button must not outlive the window.
    if (m_pExchangeButton)
        m_pExchangeButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnExchange(); };
    for (int32_t i = 0; i < 5; ++i) {
        m_apRewards[size_t(i)] = ChildAt(this, 19 + i);
        if (auto* icon = dynamic_cast<KItemPicture*>(m_apRewards[size_t(i)])) icon->SetItemIndex(kSlots + i);
    }
    m_pInfoText = dynamic_cast<KRichEditorBase*>(ChildAt(this, 24));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(ChildAt(this, 26));
    // The two frame pictures are drawn into the background, not as children.
    m_pUsableFrame = ChildAt(this, 27);
    m_pUnusedFrame = ChildAt(this, 28);
    for (KWindowBase* frame : {m_pUsableFrame, m_pUnusedFrame})
        if (frame) frame->m_bHidden = 2;
    K_GUARD_END(u"KOrvanExchangeDlg::InitWindow")
}

// Resolves the choice in two steps: m_nChosenExchange is a position in the exchange combo box, and
// m_vecExchangeIndexes turns it into a row of m_pList. With rows of groups 1, 2, 1 and group 1
// chosen, the vector holds 0 and 2, so position 1 gives row 2. Both steps are range checked, and a
// row can itself be null, so callers must handle null. The row belongs to the list, not to the
// window.
const SEXCHANGEITEMATTR* KOrvanExchangeDlg::Chosen() const {
    K_GUARD_BEGIN
    if (!m_pList || m_nChosenExchange < 0 || m_nChosenExchange >= int32_t(m_vecExchangeIndexes.size())) return nullptr;
    const uint32_t index = m_vecExchangeIndexes[size_t(m_nChosenExchange)];
    return index < m_pList->size() ? (*m_pList)[index] : nullptr;
    K_GUARD_END(u"KOrvanExchangeDlg::Chosen")
}

// The first unCompleteSize slots and one more for each must-have entry are open for items. A size
// of 3 with 2 must-have items gives 5; a size of 12 is held to the 10 slots that exist. The sum is
// made in 64 bits so that large table values cannot wrap before the clamp. PutItem, the frames,
// docking and the request use this same number.
int32_t KOrvanExchangeDlg::SlotsInUse() const {
    K_GUARD_BEGIN
    const SEXCHANGEITEMATTR* exchange = Chosen();
    if (!exchange) return 0;
    const int64_t used = int64_t(exchange->unCompleteSize) + int64_t(exchange->vecoMustHaveItem.size());
    return int32_t(std::clamp<int64_t>(used, 0, kSlots));
    K_GUARD_END(u"KOrvanExchangeDlg::SlotsInUse")
}

// The NPC is taken from the open NPC menu window, as this window keeps no NPC of its own. -1 means
// there is no menu, no pawn or no NPC data, and BuildRequest then fails, which leaves the exchange
// button disabled.
int32_t KOrvanExchangeDlg::TalkingNpc() {
    K_GUARD_BEGIN
    KWindowManager* windows = TradeWindows::Windows();
    auto* menu = windows ? windows->FindDialog<KOrvanNpcMenuDlg>(KOrvanNpcMenuDlg::kKind) : nullptr;
    const auto* npc = menu ? dynamic_cast<const KNPCBase*>(menu->GetTalkNpcPawn()) : nullptr;
    return npc && npc->m_pNPCData ? int32_t(npc->m_pNPCData->wNpcID) : -1;
    K_GUARD_END(u"KOrvanExchangeDlg::TalkingNpc")
}

// Keeps the pointer and copies nothing, so the list must live as long as the window shows it.
// OnShowWindow resets m_pList when the window opens, so the list has to be set after the window is
// shown. Setting it rebuilds both combo boxes and selects the first group and its first exchange.
void KOrvanExchangeDlg::SetLinkExchangeItemData(const std::vector<const SEXCHANGEITEMATTR*>* list) {
    K_GUARD_BEGIN
    m_pList = list;
    UpdateComboGroup();
    K_GUARD_END(u"KOrvanExchangeDlg::SetLinkExchangeItemData")
}

// Adds one entry per distinct nGroupID in the order of first appearance, named by the first row of
// that group. Rows of groups 7, 7, 9, 7 give the entries 7 and 9. m_vecGroupIDs grows in the same
// step as the combo box, so a combo position can index it directly; null rows are skipped in both.
void KOrvanExchangeDlg::UpdateComboGroup() {
    K_GUARD_BEGIN
    m_vecGroupIDs.clear();
    if (m_pGroupCombo) m_pGroupCombo->ClearAllString();
    if (!m_pList) return;
    for (const SEXCHANGEITEMATTR* row : *m_pList) {
        if (!row || std::find(m_vecGroupIDs.begin(), m_vecGroupIDs.end(), row->nGroupID) != m_vecGroupIDs.end()) continue;
        m_vecGroupIDs.push_back(row->nGroupID);
        if (m_pGroupCombo) m_pGroupCombo->AddString(ExchangeText(row->nGroupStrID));
    }
    ChooseGroup(0);
    K_GUARD_END(u"KOrvanExchangeDlg::UpdateComboGroup")
}

// A position outside m_vecGroupIDs becomes -1, for example 0 when the list has no rows.
// UpdateCombo still runs then, because it has to empty the exchange combo box. It returns before
// choosing an exchange, and Chosen() gives null because m_vecExchangeIndexes is empty.
void KOrvanExchangeDlg::ChooseGroup(int32_t index) {
    K_GUARD_BEGIN
    if (m_pGroupCombo && m_pGroupCombo->GetCount() > index) m_pGroupCombo->SetCurSel(index, 0);
    m_nChosenGroup = index >= 0 && index < int32_t(m_vecGroupIDs.size()) ? index : -1;
    UpdateCombo();
    K_GUARD_END(u"KOrvanExchangeDlg::ChooseGroup")
}

void KOrvanExchangeDlg::UpdateCombo() {
    K_GUARD_BEGIN
    m_vecExchangeIndexes.clear();
    if (m_pExchangeCombo) m_pExchangeCombo->ClearAllString();
    if (!m_pList || m_nChosenGroup < 0) return;
    const int32_t group = m_vecGroupIDs[size_t(m_nChosenGroup)];
    // Stores the row's index in m_pList, not its place in the group, because Chosen() reads the
    // list through it. The combo entry must be added for the same rows and in the same order.
    for (uint32_t i = 0; i < m_pList->size(); ++i) {
        const SEXCHANGEITEMATTR* row = (*m_pList)[i];
        if (!row || row->nGroupID != group) continue;
        m_vecExchangeIndexes.push_back(i);
        if (m_pExchangeCombo) m_pExchangeCombo->AddString(ExchangeText(row->nExchangeValue));
    }
    ChooseExchange(0);
    K_GUARD_END(u"KOrvanExchangeDlg::UpdateCombo")
}

// Items placed for the previous exchange are released before the choice changes, since they and
// their counts were checked against the old row. The panels are rebuilt only for a valid position.
void KOrvanExchangeDlg::ChooseExchange(int32_t index) {
    K_GUARD_BEGIN
    if (m_pExchangeCombo && m_pExchangeCombo->GetCount() > index) m_pExchangeCombo->SetCurSel(index, 0);
    ClearItemData();
    m_nChosenExchange = index >= 0 && index < int32_t(m_vecExchangeIndexes.size()) ? index : -1;
    if (m_nChosenExchange >= 0) RefreshUI();
    K_GUARD_END(u"KOrvanExchangeDlg::ChooseExchange")
}

int KOrvanExchangeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (m_bHidden) return 0;
    // The event id is in the low 16 bits, so the high half is masked off before the comparison. At
    // position 0 a positive value stays at 0, and at m_nRange a negative one stays at m_nRange.
    // OnScrollBarNotify is called directly so that the text follows the new position.
    if ((command & 0xFFFFu) == kScrollTextEvent && param != 0) {
        // The information text: a negative value one line down, a positive
        // one line up, within the scroll bar's range.
        if (m_pScrollBar) {
            const int32_t now = m_pScrollBar->GetPosition();
            m_pScrollBar->SetPosition(param < 0 ? std::min(now + 1, m_pScrollBar->m_nRange) : std::max(now - 1, 0));
            OnScrollBarNotify(m_pScrollBar->GetPosition());
        }
        return 1;
    }
    if (command != KComboBox::kSelChangeCommand) return KDialogBase::OnCommand(command, param);
    // The combo box's sub id in the high half: 0 the groups, 1 the exchanges.
    const uint32_t which = (uint32_t(param) >> 16) & 0xFFFFu;
    // A group selection below 0 is ignored and the present group stays. The exchange selection is
    // passed on as it is: ChooseExchange turns an invalid one into -1 after it has emptied the
    // slots.
    if (which == 0 && m_pGroupCombo) {
        if (m_pGroupCombo->GetCurSel() >= 0) ChooseGroup(m_pGroupCombo->GetCurSel());
    } else if (which == 1 && m_pExchangeCombo) {
        ChooseExchange(m_pExchangeCombo->GetCurSel());
    }
    return 1;
    K_GUARD_END(u"KOrvanExchangeDlg::OnCommand")
}

// Resets three things that must agree: the counts the backpack holds back for this window, the
// record of which backpack slots they came from, and the slots shown. Clearing the sources alone
// would leave items held in the backpack with nothing left here to release them.
void KOrvanExchangeDlg::ClearItemData() {
    K_GUARD_BEGIN
    if (KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack()) backpack->ClearDragCount();
    for (auto& sources : m_aSources) sources.clear();
    m_aSlots.fill(SSlot{});
    m_nFillingSlot = -1;
    K_GUARD_END(u"KOrvanExchangeDlg::ClearItemData")
}

// Empties the slots like ClearItemData but leaves the backpack alone, because OnConfirmExchange
// has already cleared its drag counts before sending. RefreshUI then shows the same exchange again
// with empty slots, and the button state is worked out anew.
void KOrvanExchangeDlg::DoAfterExchange() {
    K_GUARD_BEGIN
    for (auto& sources : m_aSources) sources.clear();
    m_aSlots.fill(SSlot{});
    m_nFillingSlot = -1;
    RefreshUI();
    K_GUARD_END(u"KOrvanExchangeDlg::DoAfterExchange")
}

// Must run after a change to the slots or to the chosen exchange. The closing OnDirtyNotify
// matters for the slot frames too: they are drawn into the cached background and depend on
// SlotsInUse().
void KOrvanExchangeDlg::RefreshUI() {
    K_GUARD_BEGIN
    UpdateNeedItem();
    UpdateExchangeItem();
    UpdateExchangeInfo();
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanExchangeDlg::RefreshUI")
}

// A slot icon shows when an exchange is chosen, the slot holds an item id and the item table knows
// that id (GetItemData returns 0). Otherwise it is hidden, which leaves just the frame that
// RenderWindow draws at its place.
void KOrvanExchangeDlg::UpdateNeedItem() {
    K_GUARD_BEGIN
    const SEXCHANGEITEMATTR* exchange = Chosen();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    for (int32_t i = 0; i < kSlots; ++i) {
        auto* icon = dynamic_cast<KItemPicture*>(m_apSlotIcons[size_t(i)]);
        const SITEMATTR* attr = nullptr;
        const bool shown = exchange && items && m_aSlots[size_t(i)].unItemID &&
                           items->GetItemData(m_aSlots[size_t(i)].unItemID, attr) == 0 && attr;
        TradeWindows::Show(m_apSlotIcons[size_t(i)], shown);
        if (shown && icon) {
            icon->SetItemPic(attr->strIconName, m_aSlots[size_t(i)].byCount);
            icon->SetItemID(attr->unItemID);
        }
    }
    K_GUARD_END(u"KOrvanExchangeDlg::UpdateNeedItem")
}

// Hides the five reward icons first, so that an exchange with fewer rewards leaves none of the
// former ones behind. A reward without item data is skipped without using up an icon: if the
// second of three is unknown, the third takes the second place. Rewards beyond the fifth are not
// shown.
void KOrvanExchangeDlg::UpdateExchangeItem() {
    K_GUARD_BEGIN
    const SEXCHANGEITEMATTR* exchange = Chosen();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    for (KWindowBase* w : m_apRewards) TradeWindows::Show(w, false);
    if (!exchange || !items) return;
    size_t shown = 0;
    for (const SEXCHANGEITEM& reward : exchange->vecoExchangeItem) {
        const SITEMATTR* attr = nullptr;
        if (shown >= m_apRewards.size() || items->GetItemData(uint32_t(reward.nItemID), attr) != 0 || !attr) continue;
        if (auto* icon = dynamic_cast<KItemPicture*>(m_apRewards[shown])) {
            icon->ShowWindow(0x12, 0);
            icon->SetItemPic(attr->strIconName, reward.byCount);
            icon->SetItemID(attr->unItemID);
        }
        ++shown;
    }
    K_GUARD_END(u"KOrvanExchangeDlg::UpdateExchangeItem")
}

void KOrvanExchangeDlg::UpdateExchangeInfo() {
    K_GUARD_BEGIN
    const SEXCHANGEITEMATTR* exchange = Chosen();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    // m_vecInfoLines and colours are filled in pairs by add(), because the paragraph loop below
    // reads both with the same index. A line pushed to one of them alone would shift the colours
    // or read past the end.
    m_vecInfoLines.clear();
    std::vector<KColor> colours;
    auto add = [&](const KBasicString& line, const KColor& colour) {
        m_vecInfoLines.push_back(line);
        colours.push_back(colour);
    };
    const KColor white{255, 255, 255, 255};
    if (exchange) {
        add(TradeWindows::Text(19911), white);
        add(TradeWindows::Text(19912), white);
        KBasicString repeat;
        repeat.sprintf(u"[%s]", TradeWindows::Text(exchange->bRepeatNeedItem ? 19913 : 19914).c_str());
        // KColor takes alpha first, so this is opaque green for a repeatable exchange and opaque
        // red for one that is not.
        add(repeat, exchange->bRepeatNeedItem ? KColor{255, 0, 255, 0} : KColor{255, 255, 0, 0});
        add(KBasicString(), white);
        auto list = [&](uint32_t heading, const std::vector<SEXCHANGEITEM>& entries) {
            add(TradeWindows::Text(heading), white);
            int32_t n = 0;
            for (const SEXCHANGEITEM& entry : entries) {
                // Counts before the byExtra test, so a printed number is the entry's place in the
                // table list. Entries with byExtra 1, 0, 1 are numbered 1 and 3. An item without
                // data keeps its line, with an empty name.
                ++n;
                if (!entry.byExtra) continue;
                const SITEMATTR* attr = nullptr;
                KBasicString name = items && items->GetItemData(uint32_t(entry.nItemID), attr) == 0 && attr ? attr->strItemName
                                                                                                           : KBasicString();
                KBasicString line;
                line.sprintf(u"%s%d.%s X %d", TradeWindows::Text(19915).c_str(), n, name.c_str(), int32_t(entry.byCount));
                add(line, white);
            }
        };
        if (!exchange->vecoMustHaveItem.empty()) {
            list(19479, exchange->vecoMustHaveItem);
            add(KBasicString(), white);
        }
        if (!exchange->vecoNeedItem.empty()) list(19478, exchange->vecoNeedItem);
    }
    if (m_pInfoText) {
        m_pInfoText->ClearData(1);
        for (size_t i = 0; i < m_vecInfoLines.size(); ++i) m_pInfoText->AddParagraph(m_vecInfoLines[i], colours[i], 0, 0);
    }
    // The range comes from the editor's own line count, read after the paragraphs are in, and is
    // the number of lines beyond the kInfoRows visible ones. A text that fits gives 0. The
    // position returns to the top because the old one belonged to another text.
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(std::max(0, (m_pInfoText ? m_pInfoText->GetLineCount() : 0) - kInfoRows));
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanExchangeDlg::UpdateExchangeInfo")
}

void KOrvanExchangeDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pInfoText) m_pInfoText->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanExchangeDlg::OnScrollBarNotify")
}

void KOrvanExchangeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    // Into the background: each slot's frame 2 pixels up and left of it (the
    // usable frame for the slots in use), each reward's (the usable frame
    // while it shows).
    DialogCache::RenderCached(*this, origin, mode, [this](KRenderInterface*, const KColor& white) {
        // Takes the place from the icon even while the icon is hidden, which is how an empty slot
        // still gets its frame. The size comes from the frame picture and not from the icon.
        auto frame = [&](const KWindowBase* at, bool usable) {
            KWindowBase* pic = usable ? m_pUsableFrame : m_pUnusedFrame;
            if (!at || !pic || !pic->m_pSpellTile) return;
            pic->m_pSpellTile->DrawSpellTile(float(at->m_nX - 2), float(at->m_nY - 2), float(pic->m_nWidth),
                                             float(pic->m_nHeight), 1.0f, 1.0f, 0, white, 1, -1, 1);
        };
        const int32_t inUse = SlotsInUse();
        for (int32_t i = 0; i < kSlots; ++i) frame(m_apSlotIcons[size_t(i)], i < inUse);
        for (const KWindowBase* reward : m_apRewards) frame(reward, reward && !reward->IsHidden());
    });
    K_GUARD_END(u"KOrvanExchangeDlg::RenderWindow")
}

// Builds the record both for the check in UpdateBtnState and for sending, so the button and the
// server see the same data. Unfilled slots go out with id 0 and count 0. request.byCount is the
// number of open slots, not of items: 2 free slots and 1 must-have entry give 3 even when just one
// slot is filled. On false the request must not be used.
bool KOrvanExchangeDlg::BuildRequest(SExchangeRequest& request) const {
    K_GUARD_BEGIN
    const SEXCHANGEITEMATTR* exchange = Chosen();
    const int32_t npc = TalkingNpc();
    if (!exchange || npc < 0) return false;
    request = SExchangeRequest{};
    request.unSerialID = exchange->unSerialID;
    for (int32_t i = 0; i < kSlots; ++i) {
        request.aItem[i].nItemID = int32_t(m_aSlots[size_t(i)].unItemID);
        request.aItem[i].byCount = m_aSlots[size_t(i)].byCount;
    }
    request.wNPCID = uint16_t(npc);
    request.byCount = uint8_t(SlotsInUse());
    return true;
    K_GUARD_END(u"KOrvanExchangeDlg::BuildRequest")
}

// Disables the button first (state 2), so each failing condition leaves it disabled without a
// branch of its own. It is enabled when CheckExchangeItem accepts the request as the slots stand
// now. OnExchange relies on this state and does not repeat the check.
void KOrvanExchangeDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    TradeWindows::SetButton(m_pExchangeButton, 2);
    SExchangeRequest request;
    if (BuildRequest(request) && CItemManager::Exists() && CItemManager::Instance()->CheckExchangeItem(request))
        TradeWindows::SetButton(m_pExchangeButton, 0);
    K_GUARD_END(u"KOrvanExchangeDlg::UpdateBtnState")
}

// Moves as many items as fit from one backpack slot into one exchange slot and returns 1, or
// returns 0 with nothing moved. The item must be in the stated backpack slot and belong to the
// chosen exchange. The steps are: check the total held, pick a slot, work out the amount, then
// record it in the slot, in its sources and in the backpack.
int32_t KOrvanExchangeDlg::PutItem(uint32_t itemId, int32_t backpackSlot, int32_t slotUnderCursor) {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    const SEXCHANGEITEMATTR* exchange = Chosen();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack();
    const SITEMATTR* attr = nullptr;
    SPLAYERITEM held;
    if (!main || !exchange || !items || !backpack ||
        main->GetItemAreaMain()->GetItemByIDIndex_ITEM(itemId, backpackSlot, held) != CItemAreaMain::kFound ||
        items->GetItemData(itemId, attr) != 0)
        return 0;
    const int32_t total = main->GetItemAreaMain()->GetTotalPushedByItemID(itemId);
    bool need = false, mustHave = false;
    for (const SEXCHANGEITEM& entry : exchange->vecoNeedItem)
        if (uint32_t(entry.nItemID) == itemId) {
            // The comma expression shows the message and then returns 0. The test is on the
            // player's total of this item, not on the one stack dragged, so an entry that wants 5
            // can be filled from stacks of 3 and 2.
            if (total < entry.byCount) return TradeWindows::GameMessage(18917), 0;
            need = true;
        }
    for (const SEXCHANGEITEM& entry : exchange->vecoMustHaveItem)
        if (uint32_t(entry.nItemID) == itemId) {
            if (total < entry.byCount) return TradeWindows::GameMessage(18917), 0;
            mustHave = true;
        }
    if (!need && !mustHave) return TradeWindows::GameMessage(16293), 0;
    const int32_t inUse = SlotsInUse();
    int32_t slot = slotUnderCursor >= 0 && slotUnderCursor < inUse ? slotUnderCursor : -1;
    // A must-have item, or an item of an exchange that does not allow repeats, goes to the slot
    // that already holds it, whatever slot the cursor is on. With such an item in slot 2, a drop
    // on slot 4 adds to slot 2. When repeats are allowed, a needed item may fill several slots.
    // Without a slot so far, the first empty open one is taken.
    if ((mustHave || !exchange->bRepeatNeedItem))
        for (int32_t i = 0; i < inUse; ++i)
            if (m_aSlots[size_t(i)].unItemID == itemId) {
                slot = i;
                break;
            }
    if (slot < 0)
        for (int32_t i = 0; i < inUse; ++i)
            if (m_aSlots[size_t(i)].unItemID == 0) {
                slot = i;
                break;
            }
    if (slot < 0) return 0;
    SSlot& target = m_aSlots[size_t(slot)];
    if (target.unItemID == 0) {
        // The id is written before the amount is known, so the refusals below have to set it back
        // to 0 while byCount is still 0. Otherwise the slot would count as taken while holding
        // nothing.
        target.unItemID = itemId;
        target.byBackpackSlot = uint8_t(backpackSlot);
        target.byCount = 0;
    } else if (target.unItemID == itemId) {
        target.byBackpackSlot = uint8_t(backpackSlot);
    } else {
        return 0;
    }
    // Starts from the stack less what this window already holds of it, then cuts that to the room
    // left for the matching entry. A stack of 10 with 4 already held offers 6; if the entry wants
    // 5 and the slot has 2, then 3 are moved. This cut also keeps byCount from passing the entry's
    // count.
    int32_t amount = int32_t(held.GetCount()) - std::max(0, backpack->GetDragCount(itemId, backpackSlot));
    for (const std::vector<SEXCHANGEITEM>* list : {&exchange->vecoNeedItem, &exchange->vecoMustHaveItem})
        for (const SEXCHANGEITEM& entry : *list) {
            if (uint32_t(entry.nItemID) != itemId) continue;
            if (target.byCount >= entry.byCount) {
                if (target.byCount == 0) target.unItemID = 0;
                return TradeWindows::GameMessage(19917), 0;
            }
            amount = std::min(amount, int32_t(entry.byCount) - int32_t(target.byCount));
        }
    if (amount <= 0) {
        if (target.byCount == 0) target.unItemID = 0;
        return 0;
    }
    target.byCount = uint8_t(target.byCount + amount);
    // Remembers the backpack slot and the amount of this one move. One exchange slot can be filled
    // from several stacks, and TakeOut has to give each stack back its own share.
    m_aSources[size_t(slot)].push_back(SSource{uint8_t(backpackSlot), uint8_t(amount), itemId});
    backpack->SetDragCount(itemId, backpackSlot, amount);
    m_nFillingSlot = -1;
    RefreshUI();
    return 1;
    K_GUARD_END(u"KOrvanExchangeDlg::PutItem")
}

// A drag from elsewhere than the backpack returns 1 with no effect. Without an open slot under the
// cursor PutItem gets -1 and picks the slot itself, so an item may be dropped anywhere on the
// window.
int KOrvanExchangeDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (m_bHidden) return 0;
    if (!TradeWindows::IsBackpackDrag(data)) return 1;
    int32_t under = -1;
    for (int32_t i = 0; i < SlotsInUse(); ++i)
        if (TradeWindows::CursorOver(m_apSlotIcons[size_t(i)])) under = i;
    PutItem(data->m_dwItemId, data->m_wSlotIndex, under);
    return 1;
    K_GUARD_END(u"KOrvanExchangeDlg::OnDrop")
}

int KOrvanExchangeDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!TradeWindows::IsBackpackDrag(data)) return 0;
    return TradeWindows::DockOnSlotIcon(m_apSlotIcons, SlotsInUse(), dock);
    K_GUARD_END(u"KOrvanExchangeDlg::AskDragDock")
}

// Element is the sub id set in InitWindow. The rewards have ids from kSlots up, so the range test
// keeps them from being dragged; empty slots are refused too. m_wSlotIndex carries the exchange
// slot, which OnDropped hands to TakeOut.
int KOrvanExchangeDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data || element < 0 || element >= kSlots || !m_aSlots[size_t(element)].unItemID) return 0;
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(m_aSlots[size_t(element)].unItemID, attr) != 0)
        return 0;
    data->m_byShortcut = 1;
    data->m_wSourceKind = 28;
    data->m_wDragType = 28;
    data->m_dwItemId = attr->unItemID;
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanExchangeDlg::AskDragData")
}

// Gives each source stack its count back by passing the same amount to SetDragCount as a negative
// number: sources of 3 and 2 are returned as -3 and -2. Without a backpack window nothing is
// changed, so the slot and the held counts stay in agreement. The sources must be read before they
// are cleared.
void KOrvanExchangeDlg::TakeOut(int32_t slot) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack();
    if (slot < 0 || slot >= kSlots || !backpack) return;
    for (const SSource& source : m_aSources[size_t(slot)])
        backpack->SetDragCount(source.unItemID, source.byBackpackSlot, -int32_t(source.byCount));
    m_aSources[size_t(slot)].clear();
    m_aSlots[size_t(slot)] = SSlot{};
    TradeWindows::Show(m_apSlotIcons[size_t(slot)], false);
    RefreshUI();
    K_GUARD_END(u"KOrvanExchangeDlg::TakeOut")
}

void KOrvanExchangeDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    // Dropped anywhere outside the window, whether or not a window there
    // took the drop: dragged back onto the backpack the items go back too.
    if (!data || m_bHidden || MouseCursorInWindow(point.x, point.y)) return;
    TakeOut(data->m_wSlotIndex);
    K_GUARD_END(u"KOrvanExchangeDlg::OnDropped")
}

// m_bConfirmBoxOpen on the player keeps a second box from opening while one waits for its answer.
// It is set before the box opens and taken back in OnConfirmExchange.
void KOrvanExchangeDlg::OnExchange() {
    K_GUARD_BEGIN
    KPlayerBase* main = TradeWindows::Main();
    KWindowManager* windows = TradeWindows::Windows();
    if (!main || main->m_bConfirmBoxOpen || TradeWindows::ButtonDisabled(m_pExchangeButton) || !windows) return;
    main->m_bConfirmBoxOpen = 1;
    KBasicString text = TradeWindows::Text(19916);
    windows->MessageBox(&text, 24, this, &KOrvanExchangeDlg::OnConfirmExchange, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanExchangeDlg::OnExchange")
}

// The box flag is cleared before the early return, so that a refused box also lets OnExchange open
// the next one. The request is built again now, not kept from the click, because the slots or the
// NPC may have changed while the box was open. An answer other than 8 sends nothing.
void KOrvanExchangeDlg::OnConfirmExchange(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanExchangeDlg*>(owner);
    KPlayerBase* main = TradeWindows::Main();
    if (main) main->m_bConfirmBoxOpen = 0;
    SExchangeRequest request;
    if (!window || answer != 8 || !window->BuildRequest(request)) return;
    SExchangeSendRecord record;
    record.unSerialID = request.unSerialID;
    for (int32_t i = 0; i < kSlots; ++i) record.aSlots[size_t(i)] = {uint32_t(request.aItem[i].nItemID), request.aItem[i].byCount};
    record.wNpcID = request.wNPCID;
    record.bySlotsInUse = request.byCount;
    // The record is complete by now, so the held counts can go. Disabling the button keeps the
    // same exchange from being sent twice; it stays so until UpdateBtnState next accepts the
    // slots.
    if (KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack()) backpack->ClearDragCount();
    TradeWindows::SetButton(window->m_pExchangeButton, 2);
    SendRecord(eDestServerType_Game, eMainFuncType_NPCTrade, 1, record);
    K_GUARD_END(u"KOrvanExchangeDlg::OnConfirmExchange")
}

// ClearItemData follows the hiding because the hide branch of OnShowWindow drops the sources and
// held counts but leaves m_aSlots filled.
void KOrvanExchangeDlg::OnCancel() {
    K_GUARD_BEGIN
    ShowWindow(1, 0);
    ClearItemData();
    if (KPlayerBase* main = TradeWindows::Main()) main->ToggleNpcFuncView(2, 60, 0);
    K_GUARD_END(u"KOrvanExchangeDlg::OnCancel")
}

// Returns 0 with a tip and 1 without. Indexes 0 to 9 are the slots and 10 to 14 the rewards, so 12
// is the third reward. A reward's id is read from its icon, and a hidden icon is passed over
// because it may still carry the id of an earlier exchange.
int KOrvanExchangeDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                    int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    uint32_t itemId = 0;
    if (index >= 0 && index < kSlots) {
        itemId = m_aSlots[size_t(index)].unItemID;
    } else if (index >= kSlots && index < kSlots + 5) {
        auto* reward = dynamic_cast<KItemPicture*>(m_apRewards[size_t(index - kSlots)]);
        if (reward && !reward->IsHidden()) itemId = reward->m_dwItemId;
    }
    if (itemId == 0 || m_TipData.GenerateItemTipData(itemId) != 0) return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanExchangeDlg::QueryTipData")
}

// Opening starts from nothing: the list pointer, the choices, the slots and the text are reset, so
// the caller supplies the list afterwards. The backpack is opened and attached, as the items are
// dragged from it. Closing detaches it and releases the held counts together with the sources, so
// that items are not left held for a window that is gone.
int KOrvanExchangeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvanBackpackMainDlg* backpack = TradeWindows::Backpack();
    if (shown) {
        m_aSlots.fill(SSlot{});
        m_pList = nullptr;
        m_vecInfoLines.clear();
        if (m_pInfoText) m_pInfoText->ClearData(1);
        if (m_pScrollBar) {
            m_pScrollBar->SetRange(0);
            m_pScrollBar->SetPosition(0);
        }
        m_vecGroupIDs.clear();
        m_vecExchangeIndexes.clear();
        m_nChosenGroup = m_nChosenExchange = -1;
        TradeWindows::ShowDialog(0x12, KOrvanBackpackMainDlg::kKind);
        if (backpack) backpack->SetAttachDialog(1);
    } else {
        TradeWindows::ShowDialog(1, KOrvanBackpackMainDlg::kKind);
        if (backpack) {
            backpack->SetAttachDialog(0);
            backpack->ClearDragCount();
        }
        for (auto& sources : m_aSources) sources.clear();
    }
    return result;
    K_GUARD_END(u"KOrvanExchangeDlg::OnShowWindow")
}
