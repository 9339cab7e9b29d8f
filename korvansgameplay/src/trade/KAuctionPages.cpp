/*
 * Runs the pages of the auction window: browsing with a search, the player's own auctions and the
 * player's own bids. A page sends requests through CAuctionHouseManager and changes little itself;
 * its Update later rebuilds list, labels and buttons from the records the manager then holds. The
 * row number in a list is the record's index in the manager's current page, and selection, tips,
 * chat links and confirmation boxes depend on that match. InitWindow has to run first, because it
 * takes the child windows by position and binds the handlers. An item's pack is fetched on the
 * first hover, and tips, chat links and re-auctioning need that pack.
 */
#include "trade/KAuctionPages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/OrvansDialogKinds_Chat.h"
#include "base/OrvansDialogKinds_Npc_Bulletin.h"
#include "base/OrvansDialogKinds_Npc_SimpleBulletin.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "TradeWindowSupport.h"
#include "base/KPlayerFace.h"
#include "trade/AuctionHouseManager.h"
#include "trade/KOrvanAuctionBidDlg.h"
#include "trade/KOrvanAuctionHouseDlg.h"
#include "trade/KOrvanAuctionSetupDlg.h"
#include "base/PopupCallbackData.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KDialogBase.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// Both browse pages run on the code of KViewAuctionsVirClass and both own pages on that of
// KAuctionOwnPage. The second argument names the parent, so it has to change together with the
// class's real base.
IMPLEMENT_KRUNTIME_CLASS(KViewAuctionsVirClass, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KViewAuctionsPage, KViewAuctionsVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KViewAuctionsExtendPage, KViewAuctionsVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KAuctionOwnPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KManageAuctionsPage, KAuctionOwnPage, 0)
IMPLEMENT_KRUNTIME_CLASS(KManageBidsPage, KAuctionOwnPage, 0)

namespace {

// The channels stand in the order alpha, red, green, blue, so {255, 255, 0, 0} is an opaque red.
constexpr KColor kAuctionRed{255, 255, 0, 0};
constexpr KColor kAuctionWhite{255, 255, 255, 255};
constexpr KColor kAuctionBlue{255, 57, 234, 255};  // the colour word 0xFFEA39FF
// A link command carries the event in its low 16 bits and the sub number in its high 16 bits, so
// the whole command is 0x00070033.
constexpr int32_t kAuctionItemLinkEvent = 0x33;
constexpr int32_t kAuctionItemLinkSub = 7;

// Null while no manager exists. Callers test the result before they send a request or read a
// record.
CAuctionHouseManager* AuctionManager() {
    return CAuctionHouseManager::Exists() ? CAuctionHouseManager::Instance() : nullptr;
}

// The exception history names a browse operation under the page's own class.
KBasicString AuctionBrowseGuard(const KViewAuctionsVirClass* page, const char16_t* operation) {
    return KBasicString(page->PageName()) + KBasicString(u"::") + KBasicString(operation);
}

// Gives an empty text while the string manager does not exist, so callers can add the result to a
// cell without a test.
KBasicString AuctionText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Reads the window manager's own texts. Its ids are looked up in another place than those of
// AuctionText.
KBasicString AuctionUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// State 0 is used where the action is possible and 2 where it is not. A button the layout lacks is
// null and is passed over, so callers need no test of their own.
void AuctionButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// ShowWindow takes 2 to show and 1 to hide, not a plain yes or no.
void AuctionShow(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? 2 : 1, 0);
}

// Stores the action by value and drops the click's points. The actions bound on these pages
// capture the page's `this`, so a page must live as long as its buttons can be clicked.
template <class F>
void AuctionBind(KButtonBase* button, F action) {
    if (button) button->m_pfnClickHandler = [action](const KPoint&, const KPoint&, int32_t) { action(); };
}

// Null when the item manager is missing or knows no such item; GetItemData reports success with 0.
const SITEMATTR* AuctionAttr(uint32_t itemId) {
    if (!CItemManager::Exists()) return nullptr;
    const SITEMATTR* attr = nullptr;
    return CItemManager::Instance()->GetItemData(itemId, attr) == 0 ? attr : nullptr;
}

// Negative gold counts as 0. Cast directly to an unsigned number, -1 would become a huge amount
// and no price would turn red.
uint64_t AuctionPlayerGold() {
    return KPlayerFace::MainPlayer() ? uint64_t(std::max<int64_t>(KPlayerFace::MainPlayer().GetGold(), 0)) : 0;
}

KBasicString AuctionNumber(uint64_t value) {
    KBasicString text;
    text.sprintf(u"%llu", static_cast<unsigned long long>(value));
    return text;
}

// The name's colour: the equipment's rank colour, else white.
KColor AuctionNameColor(uint32_t itemId) {
    const SEQUIPMENTATTR* equip = nullptr;
    uint32_t word = 0;
    // The word's lowest byte is the first channel: 0xFFEA39FF gives 0xFF, 0x39 = 57, 0xEA = 234
    // and 0xFF, which is the {255, 57, 234, 255} above.
    if (CItemManager::Exists() && CItemManager::Instance()->GetEquipmentData(itemId, equip) == 0 && equip &&
        CItemManager::GetEquipColorByRank(equip->byEquipRank, word) == 0)
        return KColor(uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24));
    return kAuctionWhite;
}

// With the default column the text takes a cell of its own. A caller that wants two texts in one
// cell passes GetContentCount() - 1, the column of the cell added last.
KListItemContent* AuctionAddText(KListItem* row, const KBasicString& text, const KColor& color, int32_t column = -1) {
    KListItemContent* cell = row->AddContent(eListContent_String, column);
    if (!cell) return nullptr;
    cell->SetString(text);
    cell->SetColor(color);
    return cell;
}

// The icon cell: a 32 x 32 item picture that keeps the record index.
KItemPicture* AuctionAddIcon(KListItem* row, const KBasicString& picture, int32_t count, uint32_t itemId,
                             int32_t index) {
    // The cast is unchecked, so the content kind asked for and the class it is cast to have to be
    // changed together.
    auto* cell = static_cast<KListItemWinObject*>(row->AddContent(eListContent_WinObject, -1));
    if (!cell) return nullptr;
    auto* icon = dynamic_cast<KItemPicture*>(cell->SetWinObject(u"KItemPicture", 32, 32));
    if (!icon) return nullptr;
    // The count is held within 16 bits before the cast: 70000 shows as 65535 and -1 as 0, where a
    // bare cast would wrap.
    icon->SetItemPic(picture, uint16_t(std::clamp(count, 0, 0xFFFF)));
    icon->SetItemID(itemId);
    icon->SetItemIndex(index);
    return icon;
}

// A price: the money picture, a space and the number, in one composite cell.
void AuctionAddPrice(KListItem* row, int32_t column, uint32_t amount, const KColor& color) {
    // The parts go into the composite's inner item, not into the row, so picture and number take
    // one column of the list. They appear in the order in which they are added.
    auto* price = static_cast<KListItemCompositeContent*>(row->AddContent(eListContent_Composite, column));
    if (!price) return;
    if (auto* money = static_cast<KListItemImage*>(price->m_Item.AddContent(eListContent_Image, -1)))
        money->SetPic(KBasicString(u"NCOMPO.UICOMB"), 19.0f, 19.0f, 95.0f, 40.0f, 0.0f, 0.0f);
    AuctionAddText(&price->m_Item, KBasicString(u" "), color);
    AuctionAddText(&price->m_Item, AuctionNumber(amount), color);
}

// A price equal to the gold still counts as payable: with 500 gold, 500 gets the usual colour of
// its amount and 501 is red.
KColor AuctionPriceColor(uint32_t amount, uint64_t gold) {
    return uint64_t(amount) > gold ? kAuctionRed : GetMoneyAmountDifferColor(int64_t(amount));
}

// The window that holds the key focus, when it is the input line of a chat
// input (513, 1800, 1801): a plain edit (kind 3) or a rich input (kind 5).
KWindowBase* AuctionLinkTarget() {
    KWindowBase* focus = KWindowManager::GetFocus();
    if (!focus || focus->IsHidden()) return nullptr;
    auto* dialog = dynamic_cast<KDialogBase*>(focus->GetRootParentDialog());
    if (!dialog) return nullptr;
    // The test is on the outermost dialog, since the input line sits somewhere inside it. An edit
    // in another dialog, such as this page's name field, is no target.
    const uint16_t kind = dialog->GetDialogKind();
    if (kind != eDialog_ChannelSetDlg && kind != eDialog_BulletinDlg && kind != eDialog_SimpleBulletinDlg) return nullptr;
    return focus;
}

// Silent unless debug texts are on, so a refused link gives an ordinary player no message.
void AuctionDebugMessage(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// Puts an auction's item into the focused chat input as a link. The edit's
// one-link test comes before the record (`record` null: none found).
int AuctionInsertLink(const char16_t* pageName, const SAHItemBase* found) {
    // Returns 1 once the link is in the input and 0 for each refusal. The checks run from target
    // to record to pack, and nothing is written to the input before the whole link text is built.
    KWindowBase* target = AuctionLinkTarget();
    if (!target) return 0;
    const int32_t kind = target->GetWindowKind();
    // The window kind picks the class to try and the cast confirms it, so at most one of the two
    // pointers is set.
    auto* edit = kind == eWindowKind_Edit ? dynamic_cast<KEdit*>(target) : nullptr;
    auto* rich = kind == eWindowKind_RichEditorInput ? dynamic_cast<KOrvanRichEditorInput*>(target) : nullptr;
    if (!edit && !rich) return 0;
    // A backslash followed by T opens a link, so a plain edit that already holds one takes no
    // second. The rich input is not limited here.
    if (edit && edit->GetWindowText().View().find(u"\\T") != std::u16string_view::npos) {
        AuctionDebugMessage(KBasicString(u"Debug: ") + KBasicString(pageName) +
                            KBasicString(u"::InsertHyperLink() Link>1"));
        return 0;
    }
    // The pack comes with the answer to a tip request. No request is sent from here, so an item
    // whose pack has not arrived cannot be linked yet.
    if (!found || !found->bPackReady) return 0;
    const SAHItemBase& record = *found;
    const std::array<uint8_t, 240>& pack = record.byPackData;
    const KBasicString& forgeName = record.strForgeName;
    CCompItemData item;
    // Two bytes longer than the size given to PackInChat_New, and zeroed, so the buffer still ends
    // in a zero unit after a full pack.
    uint8_t packed[CCompItemData::kChatLinkSize + 2] = {};
    std::u16string text(u"\\T");
    // The auction's 240 byte pack is turned into the shorter chat form. Packing is not tried when
    // unpacking fails.
    bool ok = item.Unpack_New3(1, pack.data(), int32_t(pack.size())) >= 0 &&
              item.PackInChat_New(packed, CCompItemData::kChatLinkSize) >= 0;
    for (int32_t i = 0; ok && i < CCompItemData::kChatLinkSize / 2; ++i) {
        // Two bytes make one character, low byte first: 0x41 and 0x30 become 0x3041.
        const char16_t unit = char16_t(packed[2 * i] | (packed[2 * i + 1] << 8));
        // The finished text is later copied through c_str(), which stops at a zero. A zero unit
        // inside the pack would cut the link short, so the link is given up instead.
        if (unit == 0) ok = false;
        text += unit;
    }
    if (!ok) {
        AuctionDebugMessage(KBasicString(u"Debug: ") + KBasicString(pageName) + KBasicString(u"::InsertHyperLink() Pack"));
        return 0;
    }
    // The optional parts follow the pack in a fixed order, the forge name before the lowered
    // level. With the name Abc and a lowering of 3 the text after the pack is FAbcF;L3 and then
    // the closing backslash.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFORGENAME) && forgeName.Length() > 0) {
        text += u'F';
        text += forgeName.View();
        text += u"F;";
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEQUIPLOWERLEV) && record.byLowerLev > 0) {
        text += u'L';
        text += AuctionNumber(uint64_t(record.byLowerLev)).View();
    }
    text += u'\\';
    const KBasicString link(text.c_str());
    if (rich)
        rich->InsertHyperLink(link);
    else
        edit->InsertWindowText(link);
    return 1;
}

// The full tip of an auction's item from its pack.
bool AuctionPackTip(KOrvanTipReferenceData& tip, const std::array<uint8_t, 240>& pack, const KBasicString& forgeName,
                    int32_t lowerLev) {
    // The argument record points at this local item, so it is good for the one call below and must
    // not be kept.
    CCompItemData item;
    if (item.Unpack_New3(1, pack.data(), int32_t(pack.size())) < 0) return false;
    SItemTipArgument arg;
    arg.pItem = &item;
    arg.strForgeName = forgeName;
    arg.nForgeNameFlag = forgeName.Length();
    arg.nLowerLev = lowerLev;
    return tip.GenerateItemTipData(item.Head(), &arg, nullptr) == 0;
}

// The tip of a hovered icon for the three pages: no pack yet asks for it
// (one request a second), a pack gives the item's full tip.
int AuctionQueryTip(const SAHItemBase* record, KWindowBase* hovered, SAuctionTipLock& lock,
                    KItemPicture*& remembered, uint8_t packKind, KOrvanTipReferenceData& tip, KOrvanTipReferenceData& compare,
                    KFormattedTextData** data, int32_t* startMode, int32_t* direction) {
    // Returns 0 when `data` has been given a tip to show and 1 when there is nothing to show yet,
    // which includes the case that the pack has just been asked for.
    if (!record) return 1;
    if (!record->bPackReady) {
        CAuctionHouseManager* manager = AuctionManager();
        // The manager is tested first, so the lock is not used up when there is nobody to send to.
        if (manager && lock.Take()) {
            // The icon is kept so that its tip can be opened later, when the pack is there. A
            // hovered window that is no item picture leaves null.
            remembered = dynamic_cast<KItemPicture*>(hovered);
            manager->SendSessionRequest(eAuctionCmd_GetItemPack,
                                        SAuctionItemPackRequest{packKind, manager->m_n64NpcID, record->n64AuctionID});
        }
        return 1;
    }
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The buffers belong to the page and `data` receives a pointer to one of them, so the text
    // handed out lasts only until the next query clears it.
    tip.Clear();
    // During the second query of a hover the answer is the comparison with worn equipment, written
    // to its own buffer; otherwise it is the auctioned item itself.
    if (CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2()) {
        compare.Clear();
        // What the player wears where the hovered equipment goes.
        if (!TradeWindows::WornComparisonTip(compare, record->unItemID)) return 1;
        if (data) *data = &compare;
        return 0;
    }
    if (CTipManager::Exists()) CTipManager::Instance()->m_bBackpackItem = 0;
    if (!AuctionPackTip(tip, record->byPackData, record->strForgeName, record->byLowerLev)) return 1;
    if (data) *data = &tip;
    return 0;
}

// Shows the remembered icon's tip when the mouse still rests on it.
void AuctionShowRememberedTip(KWindowBase* page, KItemPicture* icon) {
    if (!icon || !CInputManager::Exists() || !CTipManager::Exists()) return;
    const SClientPoint cursor = CInputManager::Instance()->m_ptCursor;
    const KPoint mouse{cursor.x, cursor.y};
    // The pack arrives some time after the hover. If the mouse has left the icon by then, no tip
    // opens.
    if (!icon->MouseCursorInWindow(mouse.x, mouse.y)) return;
    CTipManager::Instance()->ShowTip(mouse, icon, icon->m_nIndex, icon->m_nWidth, icon->m_nHeight);
    page->OnDirtyNotify();
}

// The lines of an own page: the limit less ten a page before, within 0-10.
int32_t AuctionSlotsOnPage(int32_t page) {
    // With a limit of 25, pages 0 and 1 have 10 lines, page 2 has 5, and page 3 would come to -5
    // and is held at 0.
    return std::clamp(CAuctionHouseManager::GetAuctionLimit() - CAuctionHouseManager::kRecordsPerPage * page, 0,
                      CAuctionHouseManager::kRecordsPerPage);
}

// The limit is divided by the page size and rounded up: 25 gives (25 + 9) / 10 = 3 pages and 20
// gives 2. With the switch on, the count is fixed and does not follow the limit.
int32_t AuctionOwnPageCount() {
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAAUCTION)) return CAuctionHouseManager::kPages;
    const int32_t limit = CAuctionHouseManager::GetAuctionLimit();
    return (limit + CAuctionHouseManager::kRecordsPerPage - 1) / CAuctionHouseManager::kRecordsPerPage;
}

// Own auctions or bids beyond this page: another page exists.
bool AuctionHasNextPage(int32_t count, int32_t page) {
    // Counts pages that hold records, not pages the limit allows. On page 1, 21 records make 3
    // pages and 3 > 2 is true; 20 records make 2 pages and there is no next one.
    return (count + CAuctionHouseManager::kRecordsPerPage - 1) / CAuctionHouseManager::kRecordsPerPage > page + 1;
}

void AuctionTimeCell(KListItem* row, int32_t timeLeft, bool withLabel) {
    if (withLabel) {
        KListItemContent* label = AuctionAddText(row, AuctionText(18214), kAuctionWhite);
        // Taken after the label was added, so it is the label's own column and the time joins it
        // in the same cell.
        const int32_t column = row->GetContentCount() - 1;
        (void)label;
        AuctionAddText(row, AuctionTimeLeftText(timeLeft), kAuctionWhite, column);
    } else {
        AuctionAddText(row, AuctionTimeLeftText(timeLeft), kAuctionWhite);
    }
}

// The English layout widens a page's turn buttons to 100 and moves them left
// (each page by its own amounts).
void AuctionWidenTurnButtons(KButtonBase* prev, int32_t prevShift, KButtonBase* next, int32_t nextShift) {
    for (KButtonBase* button : {prev, next})
        if (button) {
            button->m_nWidth = 100;
            button->SetCommonButtonSize(1);
        }
    // Each button has its own shift, because the pages leave different room beside them.
    if (prev) prev->m_nX -= prevShift;
    if (next) next->m_nX -= nextShift;
}

// Turns `page` by `step` (-1 or +1) when that page exists (below `pageCount`)
// and asks the auctioneer for it; false when there is no such page.
bool AuctionTurnPage(int32_t& page, int32_t step, int32_t pageCount, EAuctionCmd command) {
    // Going back is checked against 0 alone, so it still works when the page count has shrunk
    // below the current page. On page 2 of 3, +1 gives 3 and is refused; on page 0, -1 is refused.
    CAuctionHouseManager* manager = AuctionManager();
    const int32_t next = page + step;
    if (!manager || next < 0 || (step > 0 && next >= pageCount)) return false;
    // The page moves before the answer arrives, and the request carries the new number. Update
    // later overwrites it with the page the manager reports.
    page = next;
    manager->SendSessionRequest(command, SAuctionPageRequest{uint8_t(page), manager->m_n64NpcID});
    return true;
}

// The chat-link command every page answers: true when `command` asks for a link.
bool AuctionIsLinkCommand(uint32_t command) {
    return int32_t(command & 0xFFFF) == kAuctionItemLinkEvent && int32_t(command >> 16) == kAuctionItemLinkSub;
}

// The gold and page labels of a page, and the "count / limit" label of an own page
// (`count` < 0: none).
void AuctionSetLabels(KWindowBase* goldLabel, KBasicString& gold, KWindowBase* pageLabel, KBasicString& pageText,
                      int32_t page, int32_t pageCount, KWindowBase* countLabel = nullptr,
                      KBasicString* countText = nullptr, int32_t count = -1) {
    // Pages count from 0 inside and from 1 on screen, so page 0 of 3 reads "1 / 3". The texts are
    // written to the page's own strings first and then handed to the labels.
    gold = AuctionNumber(AuctionPlayerGold());
    if (goldLabel) goldLabel->SetStaticText(gold, 0);
    pageText.sprintf(u"%d / %d", page + 1, pageCount);
    if (pageLabel) pageLabel->SetStaticText(pageText, 0);
    // The browse page passes no count text, and a negative count leaves the old one standing.
    if (!countText || count < 0) return;
    countText->sprintf(u"%d / %d", count, CAuctionHouseManager::GetAuctionLimit());
    if (countLabel) countLabel->SetStaticText(*countText, 0);
}

// Starts a line of an own page: the icon (or an empty cell) and the name. An
// empty slot gets `emptyText` and no more (nullptr back); a filled one is
// handed back for its state, time and prices.
KListItem* AuctionBeginOwnLine(KListCtrl* list, int32_t index, int32_t lineHeight, bool filled,
                               const SAHItemBase& record, uint32_t emptyText) {
    KListCtrl::ListItemPack* row =
        list->AddItem(KBasicString(), KBasicString(u"SALEB.SALE006"), 0, 0, lineHeight, 0);
    if (!row) return nullptr;
    row->SetBackGround(KBasicString(u"SALEB.SALE006"), kAuctionWhite);
    // An empty slot still gets a picture cell, so that its name and state stay in the same columns
    // as those of a filled line.
    if (filled)
        AuctionAddIcon(row, record.strPicName, record.byCount, record.unItemID, index);
    else
        row->AddContent(eListContent_WinObject, -1);
    // The name stays at the cell's left even in a list that centres its cells.
    if (KListItemContent* name =
            AuctionAddText(row, filled ? record.strItemName : KBasicString(), AuctionNameColor(record.unItemID)))
        name->m_nAlign = 0;
    // Callers go on to the next slot when they get null, which means either an empty slot, already
    // finished below, or a line the list did not create.
    if (filled) return row;
    AuctionAddText(row, AuctionText(emptyText), kAuctionWhite);
    return nullptr;
}

// Ends a filled line of an own page: the time left, a spacer and two prices.
void AuctionEndOwnLine(KListItem* row, int32_t timeLeft, bool withLabel, uint32_t first, const KColor& firstColor,
                       uint32_t second, const KColor& secondColor) {
    // The cells follow those of AuctionBeginOwnLine and the caller's state text, which fixes the
    // columns as picture, name, state, time, spacer, price, price. Adding a cell moves those
    // behind it.
    AuctionTimeCell(row, timeLeft, withLabel);
    AuctionAddText(row, KBasicString(), kAuctionWhite);
    AuctionAddPrice(row, -1, first, firstColor);
    AuctionAddPrice(row, -1, second, secondColor);
}

}  // namespace

// ---- shared ------------------------------------------------------------------------------

KBasicString AuctionTimeLeftText(int32_t timeLeft) {
    // A table is needed because the text ids do not run on: step 5 is 18219, step 6 is 18242 and
    // step 7 is 18220. Values outside 1 to 13 give an empty text.
    static constexpr uint32_t kTimeTexts[13] = {18215, 18216, 18217, 18218, 18219, 18242, 18220,
                                                18293, 18294, 18295, 18296, 18297, 18298};
    if (timeLeft < 1 || timeLeft > 13) return KBasicString();
    return AuctionText(kTimeTexts[timeLeft - 1]);
}

// A node holds no pointer to its page, so it reaches the page through the auction window. The
// click only records the choice; nothing is sent before the search button is used.
int CItemClassifyTreeNode::OnClick() {
    K_GUARD_BEGIN
    if (KOrvanAuctionHouseDlg* house = KOrvanAuctionHouseDlg::Find())
        if (KViewAuctionsVirClass* view = house->GetViewPage()) view->SetSelectedClassNode(this);
    return 0;
    K_GUARD_END(u"CItemClassifyTreeNode::OnClick")
}

// ---- the browse page ------------------------------------------------------------------------

void KViewAuctionsVirClass::class_PropertiesSetup() {}
void KViewAuctionsPage::class_PropertiesSetup() {}
void KViewAuctionsExtendPage::class_PropertiesSetup() {}

// An option value of 100 becomes 110, other values pass unchanged, and without the option table
// the result is 0. The level fields take both their limits and their starting text from here.
int32_t KViewAuctionsVirClass::TopLevel() {
    K_GUARD_BEGIN
    int32_t top = 0;
    if (CSysFunctionManager::Exists() && CSysFunctionManager::Instance()->m_pFunctionOption)
        top = CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(FO_MAXPLAYERLEV);
    return top == 100 ? 110 : top;
    K_GUARD_END(u"KViewAuctionsVirClass::TopLevel")
}

void KViewAuctionsVirClass::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    // Children are known by their position in the layout. A position past the end gives null, and
    // so does a child of another class after the cast, which is why the members are tested
    // wherever they are used.
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pRaceCombo = dynamic_cast<KComboBox*>(child(0));
    m_pRareCombo = dynamic_cast<KComboBox*>(child(1));
    m_pNameEdit = dynamic_cast<KEdit*>(child(2));
    m_pMinLevel = dynamic_cast<KOrvanPopupEdit*>(child(3));
    m_pMaxLevel = dynamic_cast<KOrvanPopupEdit*>(child(4));
    m_pCheck = dynamic_cast<KCheckBox*>(child(5));
    m_pBtnBid = dynamic_cast<KButtonBase*>(child(6));
    m_pBtnSearch = dynamic_cast<KButtonBase*>(child(7));
    m_pBtnReset = dynamic_cast<KButtonBase*>(child(8));
    m_pBtnPrev = dynamic_cast<KButtonBase*>(child(9));
    m_pBtnNext = dynamic_cast<KButtonBase*>(child(10));
    m_pList = dynamic_cast<KListCtrl*>(child(11));
    m_pTree = dynamic_cast<KTreeCtrl*>(child(12));
    m_pGoldLabel = child(13);
    m_pPageLabel = child(14);
    // The races released in this edition, in race order.
    uint32_t raceMask = 0;
    if (CSysFunctionManager::Exists() && CSysFunctionManager::Instance()->m_pFunctionOption)
        raceMask = uint32_t(CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(FO_RACEMASK));
    m_nRaceEntries = 0;
    if (m_pRaceCombo) {
        // Entry 0 stands for no filter; OnSearch sets the race flag for entries above 0 only.
        m_pRaceCombo->AddString(AuctionText(16206));
        for (int32_t race = 0; race < 5; ++race) {
            if (!(raceMask & (1u << race))) continue;
            m_pRaceCombo->AddString(CPlayerAttrManager::Exists() ? CPlayerAttrManager::Instance()->GetStrRace(race)
                                                                 : KBasicString());
            // Maps a combo entry back to its race, since races missing from the mask leave no gap
            // in the combo. Mask 21 (bits 0, 2 and 4) stores {0, 2, 4}, so entry 2 means race 2
            // and entry 3 means race 4. A race without a name still takes its entry, which keeps
            // both in step.
            m_anRaceOfEntry[m_nRaceEntries++] = race;
        }
        m_pRaceCombo->SetCurSel(0, 1);
    }
    if (m_pRareCombo) {
        m_pRareCombo->AddString(AuctionText(16206));
        // Entries 1 to 7 stand for rare levels 0 to 6, with the texts 18500 to 18506. OnSearch
        // takes the 1 off again.
        for (uint32_t rare = 0; rare < 7; ++rare) m_pRareCombo->AddString(AuctionText(18500 + rare));
        m_pRareCombo->SetCurSel(0, 1);
    }
    // The popup callbacks are static and get the auction window as their owner; they ask it for
    // the browse page when the popup answers.
    KWindowBase* house = KOrvanAuctionHouseDlg::Find();
    if (m_pMinLevel) m_pMinLevel->SetPopupCallBack(house, &KViewAuctionsVirClass::OnMinLevelPopupCallBack);
    if (m_pMaxLevel) m_pMaxLevel->SetPopupCallBack(house, &KViewAuctionsVirClass::OnMaxLevelPopupCallBack);
    AuctionBind(m_pBtnBid, [this] { OnBid(); });
    AuctionBind(m_pBtnSearch, [this] { OnSearch(); });
    AuctionBind(m_pBtnReset, [this] { OnReset(); });
    AuctionBind(m_pBtnPrev, [this] { OnPrePage(); });
    AuctionBind(m_pBtnNext, [this] { OnNextPage(); });
    if (KSystemConfig::IsEnglishRegionLoaded()) AuctionWidenTurnButtons(m_pBtnPrev, 0, m_pBtnNext, 13);
    if (m_pList) m_pList->SetItemClickCallback([this](KListCtrl*, int32_t row) { ListCtrl_ClickCallback(row); });
    const int32_t top = TopLevel();
    if (m_pMinLevel) {
        m_pMinLevel->SetWindowText(1);
        // The lower field stops one below the top, so with a top of 110 it takes at most 109,
        // while the upper field may reach 110.
        m_pMinLevel->SetMaxValue(top - 1);
    }
    if (m_pMaxLevel) {
        m_pMaxLevel->SetWindowText(top);
        m_pMaxLevel->SetMaxValue(top);
    }
    // The tree comes before the refresh calls; by the end of it the root is selected, which means
    // a search over all classes.
    BuildClassTree();
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(AuctionBrowseGuard(this, u"InitWindow").c_str())
}

void KViewAuctionsVirClass::BuildClassTree() {
    K_GUARD_BEGIN
    if (!m_pTree || !m_pTree->m_pRootNode || !CItemManager::Exists()) return;
    const CItemManager* items = CItemManager::Instance();
    // A main class owns the numbers from `main` to main + count - 1, so {200, 27} covers 200 to
    // 226. Both the loop below and the range of the main node are derived from this.
    static constexpr struct {
        int32_t main, count;
    } kMainClasses[] = {{0, 16}, {100, 17}, {200, 27}, {300, 1}, {400, 2}, {500, 29}, {600, 6}};
    const KColor white = kAuctionWhite;
    // The names come from the item tables; a class without one gets an empty
    // caption here rather than stopping the client.
    auto className = [items](int32_t c) {
        return c >= 0 && size_t(c) < items->m_arrstrItemClassName.size() ? items->m_arrstrItemClassName[size_t(c)]
                                                                         : KBasicString();
    };
    auto mainClassName = [items](int32_t m) {
        // Main classes stand in steps of 100, so 500 reads name 5. An index past the table gives
        // an empty text.
        return size_t(m / 100) < items->m_arrstrItemMainClassName.size() ? items->m_arrstrItemMainClassName[size_t(m / 100)]
                                                                         : KBasicString();
    };
    for (const auto& m : kMainClasses) {
        struct SLeaf {
            KBasicString caption;
            int32_t begin, end;
        };
        std::vector<SLeaf> leaves;
        for (int32_t c = m.main; c < m.main + m.count; ++c) {
            // A result of 0 means that the class is listed under its own name. Another value is
            // the id of a search text, which several classes may share.
            const int32_t group = items->GetItemTypeAuctionSearchCombine(c);
            KBasicString caption;
            if (group != 0) {
                caption = AuctionText(uint32_t(group));
                // Classes that share a search text become one node.
                if (!leaves.empty() && leaves.back().caption == caption) {
                    // The new class is compared with the last leaf alone, so classes that share a
                    // text have to follow one another. If 203, 204 and 205 share one, the result
                    // is a single leaf from 203 to 205. The auction test is made for the class
                    // that opens the leaf, not for those that extend it.
                    leaves.back().end = c;
                    continue;
                }
                if (!items->CheckItemTypeCanAuction(c)) continue;
            } else {
                if (!items->CheckItemTypeCanAuction(c)) continue;
                caption = className(c);
            }
            leaves.push_back({caption, c, c});
        }
        // A main class without an auctionable class does not appear.
        if (leaves.empty()) continue;
        auto* mainNode = new CItemClassifyTreeNode;
        mainNode->m_nClassBegin = m.main;
        // Choosing the main node searches its whole number range, not just the classes that have a
        // leaf below it.
        mainNode->m_nClassEnd = m.main + m.count - 1;
        // A node the tree does not accept stays with this function and is deleted here. Its leaves
        // are skipped as well, since they would have no parent. An accepted node is left to the
        // tree.
        if (!m_pTree->AddNode(mainNode, nullptr, mainClassName(m.main), 14, &white, eTreeAdd_LastChild)) {
            delete mainNode;
            continue;
        }
        for (const SLeaf& leaf : leaves) {
            auto* node = new CItemClassifyTreeNode;
            node->m_nClassBegin = leaf.begin;
            node->m_nClassEnd = leaf.end;
            if (!m_pTree->AddNode(node, mainNode, leaf.caption, 14, &white, eTreeAdd_LastChild)) delete node;
        }
    }
    // Folding changes which lines are visible, so the layout and then the scroll bar are worked
    // out after it.
    m_pTree->SetAllExpand(0);
    m_pTree->UpdateTreeLayout();
    m_pTree->UpdateScrollBar();
    SetSelectedClassNode(m_pTree->m_pRootNode);
    K_GUARD_END(AuctionBrowseGuard(this, u"BuildClassTree").c_str())
}

// Sets the tree's selection and nothing else. Null and the root both mean no class filter, as
// GetSearchClassBegin shows.
void KViewAuctionsVirClass::SetSelectedClassNode(CTreeNode* node) {
    if (m_pTree) m_pTree->m_pSelectNode = node;
}

// 0xFFFF stands for no class: no tree, nothing selected, the root selected, or a node that carries
// no class range.
int32_t KViewAuctionsVirClass::GetSearchClassBegin() const {
    if (!m_pTree || !m_pTree->m_pSelectNode || m_pTree->m_pSelectNode == m_pTree->m_pRootNode) return 0xFFFF;
    auto* node = dynamic_cast<CItemClassifyTreeNode*>(m_pTree->m_pSelectNode);
    return node ? node->m_nClassBegin : 0xFFFF;
}

// Follows the same steps as GetSearchClassBegin on the same node, so both ends are set or both are
// 0xFFFF. A change to one belongs in the other too.
int32_t KViewAuctionsVirClass::GetSearchClassEnd() const {
    if (!m_pTree || !m_pTree->m_pSelectNode || m_pTree->m_pSelectNode == m_pTree->m_pRootNode) return 0xFFFF;
    auto* node = dynamic_cast<CItemClassifyTreeNode*>(m_pTree->m_pSelectNode);
    return node ? node->m_nClassEnd : 0xFFFF;
}

// The popup hands over a block that starts with two 32 bit numbers, the result and the value.
// Anything shorter than 8 bytes is ignored.
void KViewAuctionsVirClass::OnMinLevelPopupCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* house = static_cast<KOrvanAuctionHouseDlg*>(owner);
    if (!house || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* result = static_cast<const SPopupCallbackData*>(data);
    if (KViewAuctionsVirClass* view = house->GetViewPage()) view->OnUpdateMinLevel(result->nResult, result->nNumber);
    K_GUARD_END(u"KViewAuctionsVirClass::OnMinLevelPopupCallBack")
}

void KViewAuctionsVirClass::OnMaxLevelPopupCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* house = static_cast<KOrvanAuctionHouseDlg*>(owner);
    if (!house || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* result = static_cast<const SPopupCallbackData*>(data);
    if (KViewAuctionsVirClass* view = house->GetViewPage()) view->OnUpdateMaxLevel(result->nResult, result->nNumber);
    K_GUARD_END(u"KViewAuctionsVirClass::OnMaxLevelPopupCallBack")
}

namespace {
// A missing field reads as 0, which OnSearch treats as no level given.
int32_t AuctionEditNumber(KEdit* edit) {
    return edit ? int32_t(AuctionAmountOfText(edit->GetWindowText())) : 0;
}
// Passes neither owner nor callback, so the box informs and its answer goes nowhere.
void AuctionBox(uint32_t id) {
    KOrvansWindowManager::MessageBox(id, nullptr, nullptr, 0, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f,
                                     0, 0, 0);
}
}  // namespace

// The field changes only when the value is accepted; otherwise the old number stays and a box
// tells why. With an upper level of 60, 60 is accepted, 61 brings text 18225 and 0 brings 2805.
void KViewAuctionsVirClass::OnUpdateMinLevel(int32_t confirmed, int32_t value) {
    K_GUARD_BEGIN
    if (!confirmed) return;
    if (value > AuctionEditNumber(m_pMaxLevel)) {
        AuctionBox(18225);
    } else if (value == 0) {
        AuctionBox(2805);
    } else if (m_pMinLevel) {
        m_pMinLevel->SetWindowText(value);
        OnDirtyNotify();
    }
    K_GUARD_END(AuctionBrowseGuard(this, u"OnUpdateMinLevel").c_str())
}

// Mirrors OnUpdateMinLevel. With a lower level of 40, 40 is accepted and 39 brings text 18224. As
// the lower level is normally at least 1, a 0 is already caught by that first test.
void KViewAuctionsVirClass::OnUpdateMaxLevel(int32_t confirmed, int32_t value) {
    K_GUARD_BEGIN
    if (!confirmed) return;
    if (value < AuctionEditNumber(m_pMinLevel)) {
        AuctionBox(18224);
    } else if (value == 0) {
        AuctionBox(2805);
    } else if (m_pMaxLevel) {
        m_pMaxLevel->SetWindowText(value);
        OnDirtyNotify();
    }
    K_GUARD_END(AuctionBrowseGuard(this, u"OnUpdateMaxLevel").c_str())
}

// Opening the page asks for page 0 of the search result without a new search. The list keeps its
// lines until Update runs.
void KViewAuctionsVirClass::BeginPage() {
    K_GUARD_BEGIN
    KPropertyPageBase::BeginPage();
    if (CAuctionHouseManager* manager = AuctionManager())
        manager->SendSessionRequest(eAuctionCmd_GetSearchPage, SAuctionPageRequest{0, manager->m_n64NpcID});
    m_pTipItemPicture = nullptr;
    K_GUARD_END(AuctionBrowseGuard(this, u"BeginPage").c_str())
}

// Turns the fields into a flag byte plus values. A flag tells which filters count, so values of
// unused filters are sent too, but as fillers.
void KViewAuctionsVirClass::OnSearch() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    if (!manager) return;
    SAuctionSearchRequest request;
    const int32_t begin = GetSearchClassBegin(), end = GetSearchClassEnd();
    const int32_t minLevel = AuctionEditNumber(m_pMinLevel), maxLevel = AuctionEditNumber(m_pMaxLevel);
    const int32_t rare = m_pRareCombo ? m_pRareCombo->GetCurSel() : 0;
    const int32_t race = m_pRaceCombo ? m_pRaceCombo->GetCurSel() : 0;
    const KBasicString name = m_pNameEdit ? m_pNameEdit->GetWindowText() : KBasicString();
    // Both ends are 0xFFFF when no class is chosen; then the flag stays off and the fillers go
    // into the class fields below.
    if (begin != 0xFFFF || end != 0xFFFF) request.byFlags |= SAuctionSearchRequest::eFlag_Class;
    if (minLevel != 0 || maxLevel != 0) request.byFlags |= SAuctionSearchRequest::eFlag_Level;
    if (rare > 0) request.byFlags |= SAuctionSearchRequest::eFlag_Rare;
    if (race > 0) request.byFlags |= SAuctionSearchRequest::eFlag_Race;
    if (m_pCheck && m_pCheck->GetCheck()) request.byFlags |= SAuctionSearchRequest::eFlag_Check;
    // The name counts its terminating zero; a byte holds at most 254 characters.
    const int32_t nameLength = std::min(name.Length(), 254);
    if (nameLength > 0) request.byFlags |= SAuctionSearchRequest::eFlag_Name;
    request.byMinLevel = uint8_t(minLevel);
    request.byMaxLevel = uint8_t(maxLevel);
    // One past the real levels 0 to 6 stands for no rare filter. Entry 3 of the combo sends level
    // 2.
    request.byRareLevel = rare > 0 ? uint8_t(rare - 1) : 7;
    // The entry goes through the table built in InitWindow, and 5, one past the real races 0 to 4,
    // stands for no race.
    request.byRace = race > 0 && race - 1 < m_nRaceEntries ? uint8_t(m_anRaceOfEntry[race - 1]) : 5;
    // The player's own values go along whether or not the check box is set. Without a main player
    // the fields keep the record's defaults.
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) {
        request.byExploitRank = player.GetExploitRank();
        request.byPlayerLevel = player.GetLev();
        request.byGender = player.GetGender();
        request.byPlayerRace = player.GetRace();
    }
    request.byNameLen = nameLength > 0 ? uint8_t(nameLength + 1) : 0;
    request.wClassBegin = uint16_t(begin);
    request.wClassEnd = uint16_t(end);
    request.qwNpcID = manager->m_n64NpcID;
    // Without an NPC the plain record goes to SendSessionRequest and the function ends, so the
    // name text, the waiting time and the disabled button belong to the other path.
    if (manager->m_n64NpcID == 0) {
        manager->SendSessionRequest(eAuctionCmd_Search, request);
        return;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 58, eAuctionCmd_Search);
    request.Write(message);
    // The name follows the fixed record as 16 bit units with a closing zero. A name of 5
    // characters sets byNameLen to 6 and adds 12 bytes; an empty name sets 0 and adds nothing.
    if (nameLength > 0) {
        for (int32_t i = 0; i < nameLength; ++i) message.WriteU16(uint16_t(name.View()[size_t(i)]));
        message.WriteU16(0);
    }
    SendGameMessage(message, false);
    // TickWindow counts this down and enables the button again when it runs out.
    m_fSearchCoolDown = kSearchCoolDown;
    AuctionButton(m_pBtnSearch, 2);
    m_pTipItemPicture = nullptr;
    K_GUARD_END(AuctionBrowseGuard(this, u"OnSearch").c_str())
}

// Puts the fields back to their starting values without sending anything, so the result list on
// screen stays. No selected node means no class filter.
void KViewAuctionsVirClass::OnReset() {
    K_GUARD_BEGIN
    if (m_pTree) {
        m_pTree->m_pSelectNode = nullptr;
        m_pTree->SetAllExpand(0);
        m_pTree->UpdateTreeLayout();
    }
    if (m_pMinLevel) m_pMinLevel->SetWindowText(1);
    if (m_pMaxLevel) m_pMaxLevel->SetWindowText(TopLevel());
    if (m_pRaceCombo) m_pRaceCombo->SetCurSel(0, 1);
    if (m_pRareCombo) m_pRareCombo->SetCurSel(0, 1);
    if (m_pNameEdit) m_pNameEdit->SetWindowText(KBasicString(), 0);
    if (m_pCheck) m_pCheck->SetCheck(0);
    m_pTipItemPicture = nullptr;
    K_GUARD_END(AuctionBrowseGuard(this, u"OnReset").c_str())
}

void KViewAuctionsVirClass::OnBid() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    if (!manager || !m_pList) return;
    const int32_t row = m_pList->GetSelectItemIndex();
    SAHSearchItem record;
    // The row number is used directly as the record index. The line that reports an empty result
    // has no record behind it and ends here.
    if (row < 0 || manager->GetSearchItem(row, record) != 0) return;
    if (KOrvanAuctionBidDlg* bid = KOrvanAuctionBidDlg::Find()) {
        // The bid window takes the record type of the own-bids page, so the fields it needs are
        // copied over one by one; the others keep their defaults.
        SAHMarkedItem marked;
        marked.strPicName = record.strPicName;
        marked.strItemName = record.strItemName;
        marked.bHasBid = record.bHasBid;
        marked.unCurPrice = record.unCurPrice;
        marked.unSatisfiedPrice = record.unSatisfiedPrice;
        marked.unItemID = record.unItemID;
        marked.n64AuctionID = record.n64AuctionID;
        bid->SetAuction(marked);
    }
    // The window is filled first and the price is asked for after it, so the auction is already
    // set there when the answer arrives.
    manager->SendSessionRequest(eAuctionCmd_GetPreBidPrice,
                                SAuctionPreBidRequest{manager->m_n64NpcID, record.n64AuctionID});
    m_pTipItemPicture = nullptr;
    K_GUARD_END(AuctionBrowseGuard(this, u"OnBid").c_str())
}

// m_nCurPage is changed through the reference. The remembered icon belongs to a line of the old
// page, so it is dropped once a request has gone out.
void KViewAuctionsVirClass::OnPrePage() {
    K_GUARD_BEGIN
    if (AuctionTurnPage(m_nCurPage, -1, m_nPageCount, eAuctionCmd_GetSearchPage)) m_pTipItemPicture = nullptr;
    K_GUARD_END(AuctionBrowseGuard(this, u"OnPrePage").c_str())
}

void KViewAuctionsVirClass::OnNextPage() {
    K_GUARD_BEGIN
    if (AuctionTurnPage(m_nCurPage, +1, m_nPageCount, eAuctionCmd_GetSearchPage)) m_pTipItemPicture = nullptr;
    K_GUARD_END(AuctionBrowseGuard(this, u"OnNextPage").c_str())
}

// Needs m_pList, which Update has tested. `index` has to be the record's index in the manager,
// because the icon keeps it.
void KViewAuctionsVirClass::AddResultLine(int32_t index, const SAHSearchItem& record, uint64_t gold,
                                          int32_t playerLevel) {
    K_GUARD_BEGIN
    KListCtrl::ListItemPack* row = m_pList->AddItem(KBasicString(), KBasicString(LinePicture()), 0, 0, kLineHeight, 0);
    if (!row) return;
    row->SetBackGround(KBasicString(LinePicture()), kAuctionWhite);
    const SITEMATTR* attr = AuctionAttr(record.unItemID);
    // An unknown item leaves a line with its background only. The line itself stays, so the rows
    // after it keep matching their records.
    if (!attr) return;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    AuctionAddIcon(row, record.strPicName, record.byCount, record.unItemID, index);
    if (KListItemContent* name = AuctionAddText(row, record.strItemName, AuctionNameColor(record.unItemID))) {
        name->m_nAlign = english ? 4 : 0;
        if (english) name->SetOffsetX(10);
    }
    // Text ids exist for rare levels 0 to 6; a higher level shows nothing.
    const KBasicString rare = attr->byRareLevel < 7 ? AuctionText(18500 + attr->byRareLevel) : KBasicString();
    if (english) {
        if (KListItemContent* cell = AuctionAddText(row, rare, kAuctionWhite)) cell->m_nAlign = 4;
    } else if (rare.Length() <= 4) {
        AuctionAddText(row, rare, kAuctionWhite);
    } else {
        // A text longer than four characters is split over one cell: six characters become the
        // first four and then the last two, added to the same column.
        const std::u16string_view view = rare.View();
        AuctionAddText(row, KBasicString(std::u16string(view.substr(0, 4)).c_str()), kAuctionWhite);
        AuctionAddText(row, KBasicString(std::u16string(view.substr(4)).c_str()), kAuctionWhite, row->GetContentCount() - 1);
    }
    // A growth weapon shows the level it has reached. Other items show their required level less
    // the lowering, but at least 1: 60 less 5 is 55, and 3 less 5 is shown as 1.
    int32_t level = 0;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEGROWWEAPON) &&
        SITEMATTR::HasSystemFunctionFlag(attr, ESFF_GrowWeapon))
        level = record.byGrowLev;
    else
        level = std::max(int32_t(attr->byMinLev) - record.byLowerLev, 1);
    // A level equal to the player's is still white; red starts one above it.
    AuctionAddText(row, AuctionUIText(6553) + AuctionNumber(uint64_t(std::max(level, 0))),
                   level > playerLevel ? kAuctionRed : kAuctionWhite);
    AuctionAddText(row, AuctionTimeLeftText(record.byTimeLeft), kAuctionWhite);
    AuctionAddText(row, KBasicString(), kAuctionWhite);
    int32_t priceColumn = -1;
    // For a marked record the mark opens the price cell and the price is added to that same
    // column, so the columns behind it do not shift.
    if (record.byMark != 0) {
        if (KListItemContent* mark = AuctionAddText(row, AuctionText(18221), kAuctionWhite)) mark->m_nAlign = 4;
        priceColumn = row->GetContentCount() - 1;
    }
    AuctionAddPrice(row, priceColumn, record.unCurPrice, AuctionPriceColor(record.unCurPrice, gold));
    AuctionAddText(row, KBasicString(), kAuctionWhite);
    AuctionAddPrice(row, -1, record.unSatisfiedPrice, AuctionPriceColor(record.unSatisfiedPrice, gold));
    K_GUARD_END(AuctionBrowseGuard(this, u"AddResultLine").c_str())
}

void KViewAuctionsVirClass::Update() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    if (!manager) return;
    // The manager's values replace the page number that a turn had set in advance.
    m_nCurPage = manager->m_nSearchPage;
    m_nPageCount = manager->m_nSearchPageCount;
    if (!m_pList) return;
    // The old lines go before new ones are added, and row i then shows record i.
    m_pList->Reset();
    const uint64_t gold = AuctionPlayerGold();
    const int32_t playerLevel = KPlayerFace::MainPlayer() ? KPlayerFace::MainPlayer().GetLev() : 0;
    if (manager->m_nSearchItemCount == 0) {
        // An empty result is shown as one line, with a blank picture cell so that the message
        // stands in the name column.
        if (KListCtrl::ListItemPack* row = m_pList->AddItem(KBasicString(), KBasicString(), 0, 0, kLineHeight, 0)) {
            row->AddContent(eListContent_WinObject, -1);
            AuctionAddText(row, AuctionText(18241), kAuctionWhite);
        }
    } else {
        SAHSearchItem record;
        // Stops at the first record that cannot be read, so the list never has a gap that would
        // shift the row numbers.
        for (int32_t i = 0; i < manager->m_nSearchItemCount && manager->GetSearchItem(i, record) == 0; ++i)
            AddResultLine(i, record, gold, playerLevel);
    }
    m_pList->Reposition();
    UpdateRenderString();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(AuctionBrowseGuard(this, u"Update").c_str())
}

// Clears what the page shows and leaves the manager's records alone; no request is sent.
void KViewAuctionsVirClass::ClearData() {
    K_GUARD_BEGIN
    if (m_pList) m_pList->Reset();
    m_nCurPage = 0;
    m_nPageCount = 0;
    m_pTipItemPicture = nullptr;
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(AuctionBrowseGuard(this, u"ClearData").c_str())
}

// With no pages the label reads "1 / 1", but m_nPageCount stays 0, which keeps the next button
// off.
void KViewAuctionsVirClass::UpdateRenderString() {
    K_GUARD_BEGIN
    AuctionSetLabels(m_pGoldLabel, m_strGold, m_pPageLabel, m_strPage, m_nCurPage, m_nPageCount == 0 ? 1 : m_nPageCount);
    K_GUARD_END(AuctionBrowseGuard(this, u"UpdateRenderString").c_str())
}

// The search button is left out on purpose of its waiting time: OnSearch and TickWindow alone
// switch it.
void KViewAuctionsVirClass::RefreshButtonState() {
    K_GUARD_BEGIN
    const bool selected = m_pList && m_pList->GetSelectItemIndex() >= 0;
    AuctionButton(m_pBtnBid, selected ? 0 : 2);
    AuctionButton(m_pBtnPrev, m_nCurPage > 0 ? 0 : 2);
    AuctionButton(m_pBtnNext, m_nCurPage + 1 < m_nPageCount ? 0 : 2);
    K_GUARD_END(AuctionBrowseGuard(this, u"RefreshButtonState").c_str())
}

// A row without a record or item id, such as the message of an empty result, is not selected. The
// earlier selection then stays, and the buttons are set from it.
void KViewAuctionsVirClass::ListCtrl_ClickCallback(int32_t row) {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHSearchItem record;
    if (manager && m_pList && manager->GetSearchItem(row, record) == 0 && record.unItemID != 0)
        m_pList->SelectItem(row, 1, 1);
    RefreshButtonState();
    K_GUARD_END(AuctionBrowseGuard(this, u"ListCtrl_ClickCallback").c_str())
}

int KViewAuctionsVirClass::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (AuctionIsLinkCommand(command)) InsertHyperLink(int32_t(param));
    return 1;
    K_GUARD_END(AuctionBrowseGuard(this, u"OnCommand").c_str())
}

int KViewAuctionsVirClass::InsertHyperLink(int32_t index) {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHSearchItem record;
    const bool found = manager && manager->GetSearchItem(index, record) == 0;
    return AuctionInsertLink(PageName(), found ? &record : nullptr);
    K_GUARD_END(AuctionBrowseGuard(this, u"InsertHyperLink").c_str())
}

// The page lends its own lock, icon pointer and buffers to the shared function. The pack kind
// tells the request which list the auction comes from.
int KViewAuctionsVirClass::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHSearchItem record;
    const bool found = manager && manager->GetSearchItem(index, record) == 0;
    return AuctionQueryTip(found ? &record : nullptr, hovered, m_TipLock, m_pTipItemPicture, eAuctionPack_SearchItem,
                           m_TipData, m_CompareTipData, data, startMode, direction);
    K_GUARD_END(AuctionBrowseGuard(this, u"QueryTipData").c_str())
}

void KViewAuctionsVirClass::ShowFullItemTip() { K_GUARD_BEGIN AuctionShowRememberedTip(this, m_pTipItemPicture);  K_GUARD_END(AuctionBrowseGuard(this, u"ShowFullItemTip").c_str()) }

void KViewAuctionsVirClass::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KPropertyPageBase::TickWindow(viewport, elapsed);
    if (m_fSearchCoolDown > 0.0f) {
        // The button is enabled once, on the tick in which the time passes 0; after that the outer
        // test is false.
        m_fSearchCoolDown -= float(elapsed);
        if (m_fSearchCoolDown <= 0.0f) AuctionButton(m_pBtnSearch, 0);
    }
    m_TipLock.Tick(elapsed);
    K_GUARD_END(AuctionBrowseGuard(this, u"TickWindow").c_str())
}

void KViewAuctionsVirClass::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The page's back picture first (cache pass, without the key focus).
    DialogCache::DrawPageBack(*this, origin.x + m_nX, origin.y + m_nY, m_nWidth, m_nHeight, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(AuctionBrowseGuard(this, u"RenderWindow").c_str())
}

// ---- own auctions and bids ---------------------------------------------------------------

void KAuctionOwnPage::class_PropertiesSetup() {}

// `turnAt` is the position of the previous-page button, and six more shared children follow it.
// The own auctions pass 5 (children 5 to 11) and the own bids 3 (children 3 to 9); children 1 and
// 2 are the same on both. It needs the children to exist already, so the base InitWindow goes
// before it.
void KAuctionOwnPage::TakeSharedChildren(int32_t turnAt) {
    K_GUARD_BEGIN
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pBtnMoney = dynamic_cast<KButtonBase*>(child(1));
    m_pBtnItem = dynamic_cast<KButtonBase*>(child(2));
    m_pBtnPrev = dynamic_cast<KButtonBase*>(child(turnAt));
    m_pBtnNext = dynamic_cast<KButtonBase*>(child(turnAt + 1));
    m_pList = dynamic_cast<KListCtrl*>(child(turnAt + 2));
    m_pGoldLabel = child(turnAt + 3);
    m_pCountLabel = child(turnAt + 4);
    m_pPageLabel = child(turnAt + 5);
    m_pFixedLabel = child(turnAt + 6);
    AuctionBind(m_pBtnPrev, [this] { OnPrePage(); });
    AuctionBind(m_pBtnNext, [this] { OnNextPage(); });
    if (KSystemConfig::IsEnglishRegionLoaded()) AuctionWidenTurnButtons(m_pBtnPrev, 17, m_pBtnNext, 10);
    K_GUARD_END(u"KAuctionOwnPage::TakeSharedChildren")
}

// OwnCount is answered by the derived page, which decides whether auctions or bids are counted
// against the limit.
void KAuctionOwnPage::UpdateRenderString() {
    K_GUARD_BEGIN
    AuctionSetLabels(m_pGoldLabel, m_strGold, m_pPageLabel, m_strPage, m_nCurPage, m_nPageCount, m_pCountLabel,
                     &m_strCount, OwnCount());
    K_GUARD_END(u"KAuctionOwnPage::UpdateRenderString")
}

// PageCommand lets the derived page choose which list is asked for; the turning itself is shared
// with the browse page.
void KAuctionOwnPage::OnPrePage() {
    K_GUARD_BEGIN
    if (AuctionTurnPage(m_nCurPage, -1, m_nPageCount, EAuctionCmd(PageCommand()))) m_pTipItemPicture = nullptr;
    K_GUARD_END(u"KAuctionOwnPage::OnPrePage")
}

void KAuctionOwnPage::OnNextPage() {
    K_GUARD_BEGIN
    if (AuctionTurnPage(m_nCurPage, +1, m_nPageCount, EAuctionCmd(PageCommand()))) m_pTipItemPicture = nullptr;
    K_GUARD_END(u"KAuctionOwnPage::OnNextPage")
}

int KAuctionOwnPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (AuctionIsLinkCommand(command)) InsertHyperLink(int32_t(param));
    return 1;
    K_GUARD_END(u"KAuctionOwnPage::OnCommand")
}

// ReadRecord is answered by the derived page and gives just the part common to both record kinds,
// which is enough for a link or a tip.
int KAuctionOwnPage::InsertHyperLink(int32_t index) {
    K_GUARD_BEGIN
    SAHItemBase record;
    const bool found = ReadRecord(index, record);
    return AuctionInsertLink(PageName(), found ? &record : nullptr);
    K_GUARD_END(u"KAuctionOwnPage::InsertHyperLink")
}

int KAuctionOwnPage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                  int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    SAHItemBase record;
    const bool found = ReadRecord(index, record);
    return AuctionQueryTip(found ? &record : nullptr, hovered, m_TipLock, m_pTipItemPicture, PackKind(), m_TipData,
                           m_CompareTipData, data, startMode, direction);
    K_GUARD_END(u"KAuctionOwnPage::QueryTipData")
}

void KAuctionOwnPage::ShowFullItemTip() { K_GUARD_BEGIN AuctionShowRememberedTip(this, m_pTipItemPicture);  K_GUARD_END(u"KAuctionOwnPage::ShowFullItemTip") }

void KAuctionOwnPage::TickWindow(KViewport*, double elapsed) { K_GUARD_BEGIN m_TipLock.Tick(elapsed);  K_GUARD_END(u"KAuctionOwnPage::TickWindow") }

void KAuctionOwnPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The page's back picture first (cache pass, without the key focus).
    DialogCache::DrawPageBack(*this, origin.x + m_nX, origin.y + m_nY, m_nWidth, m_nHeight, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KAuctionOwnPage::RenderWindow")
}

// ---- own auctions ---------------------------------------------------------------------------

bool KManageAuctionsPage::ReadRecord(int32_t index, SAHItemBase& out) const {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHBidItem record;
    if (!manager || manager->GetBidItem(index, record) != 0) return false;
    // Copies the common part only; what an own auction has beyond SAHItemBase is left behind.
    out = record;
    return true;
    K_GUARD_END(u"KManageAuctionsPage::ReadRecord")
}

int32_t KManageAuctionsPage::OwnCount() const {
    K_GUARD_BEGIN
    const CAuctionHouseManager* manager = AuctionManager();
    return manager ? manager->m_nAuctionCount : 0;
    K_GUARD_END(u"KManageAuctionsPage::OwnCount")
}

uint8_t KManageAuctionsPage::PackKind() const { return eAuctionPack_BidItem; }
uint8_t KManageAuctionsPage::PageCommand() const { return eAuctionCmd_GetBidItemPage; }

void KManageAuctionsPage::class_PropertiesSetup() {}

void KManageAuctionsPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pBtnAuction = dynamic_cast<KButtonBase*>(child(0));
    m_pBtnReAuction = dynamic_cast<KButtonBase*>(child(3));
    m_pBtnCancel = dynamic_cast<KButtonBase*>(child(4));
    // Fills the money and item buttons, the list and the labels, so it has to stand before the
    // bindings and shifts below that use them.
    TakeSharedChildren(5);
    AuctionBind(m_pBtnAuction, [this] { OnAuction(); });
    AuctionBind(m_pBtnMoney, [this] { OnWithDrawMoney(); });
    AuctionBind(m_pBtnItem, [this] { OnWithDrawItem(); });
    AuctionBind(m_pBtnReAuction, [this] { OnReAuction(); });
    AuctionBind(m_pBtnCancel, [this] { OnAuctionCancel(); });
    if (m_pList) m_pList->SetItemClickCallback([this](KListCtrl*, int32_t row) { ListCtrl_ClickCallback(row); });
    if (KSystemConfig::IsEnglishRegionLoaded()) {
        if (m_pGoldLabel) m_pGoldLabel->m_nX -= 30;
        if (m_pFixedLabel) m_pFixedLabel->m_nX -= 30;
    } else if (m_pCountLabel) {
        m_pCountLabel->m_nX += 20;
    }
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KManageAuctionsPage::InitWindow")
}

void KManageAuctionsPage::BeginPage() {
    K_GUARD_BEGIN
    KPropertyPageBase::BeginPage();
    if (CAuctionHouseManager* manager = AuctionManager())
        manager->SendSessionRequest(eAuctionCmd_GetBidItemPage, SAuctionPageRequest{0, manager->m_n64NpcID});
    m_pTipItemPicture = nullptr;
    K_GUARD_END(u"KManageAuctionsPage::BeginPage")
}

// Some callers hand the -1 for no selection straight to GetBidItem and depend on it returning
// something other than 0.
int32_t KManageAuctionsPage::SelectedLine() const {
    K_GUARD_BEGIN
    if (!m_pList) return -1;
    const int32_t row = m_pList->GetSelectItemIndex();
    return row < 0 ? -1 : row;
    K_GUARD_END(u"KManageAuctionsPage::SelectedLine")
}

void KManageAuctionsPage::Update() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    if (!manager) return;
    m_nCurPage = manager->m_nBidItemPage;
    m_nPageCount = AuctionOwnPageCount();
    if (m_pList) {
        m_pList->Reset();
        const int32_t slots = AuctionSlotsOnPage(m_nCurPage);
        // A line is made for each slot the limit allows on this page, used or not, so the player
        // sees the free places as well.
        for (int32_t i = 0; i < slots; ++i) {
            // Declared inside the loop, so an empty slot cannot show values of the slot before it.
            SAHBidItem record;
            const bool filled = manager->GetBidItem(i, record) == 0 && record.unItemID != 0;
            KListItem* row = AuctionBeginOwnLine(m_pList, i, kLineHeight, filled, record, 18204);
            if (!row) continue;
            // The states match the buttons: 0 and 1 have an item to take back, 2 has money to
            // collect, and 3 is still running.
            switch (record.byState) {
            case 0:
            case 1: AuctionAddText(row, AuctionText(18207), kAuctionRed); break;
            case 2: AuctionAddText(row, AuctionText(18206), kAuctionBlue); break;
            case 3: AuctionAddText(row, AuctionText(18205), kAuctionWhite); break;
            default: AuctionAddText(row, AuctionText(18204), kAuctionWhite); break;
            }
            // The label before the time is given to auctions that are no longer running. The
            // starting price comes first and the current one second, coloured by amount and not by
            // the player's gold.
            AuctionEndOwnLine(row, record.byTimeLeft, record.byState != 3, record.unBasePrice,
                              GetMoneyAmountDifferColor(int64_t(record.unBasePrice)), record.unCurPrice,
                              GetMoneyAmountDifferColor(int64_t(record.unCurPrice)));
        }
        m_pList->Reposition();
    }
    UpdateRenderString();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KManageAuctionsPage::Update")
}

void KManageAuctionsPage::ClearData() {
    K_GUARD_BEGIN
    if (m_pList) m_pList->Reset();
    m_nCurPage = 0;
    m_nPageCount = 0;
    m_pTipItemPicture = nullptr;
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KManageAuctionsPage::ClearData")
}

void KManageAuctionsPage::RefreshButtonState() {
    K_GUARD_BEGIN
    const CAuctionHouseManager* manager = AuctionManager();
    const int32_t count = manager ? manager->m_nAuctionCount : 0;
    // Depends on the number of auctions and not on the selection: at a limit of 20 it is on with
    // 19 auctions and off with 20.
    AuctionButton(m_pBtnAuction, count < CAuctionHouseManager::GetAuctionLimit() ? 0 : 2);
    const int32_t line = SelectedLine();
    SAHBidItem record;
    if (line < 0) {
        for (KButtonBase* button : {m_pBtnMoney, m_pBtnItem, m_pBtnReAuction, m_pBtnCancel}) AuctionButton(button, 2);
    } else if (manager && manager->GetBidItem(line, record) == 0) {
        // The three buttons are put into a known state first, and the record's state then opens
        // what applies. Money and item take turns, so one of them is hidden while the other is
        // shown.
        AuctionButton(m_pBtnReAuction, 2);
        AuctionButton(m_pBtnItem, 2);
        AuctionButton(m_pBtnMoney, 2);
        AuctionShow(m_pBtnItem, false);
        AuctionShow(m_pBtnMoney, true);
        if (record.byState == 2) {
            AuctionButton(m_pBtnMoney, 0);
        } else if (record.byState == 0 || record.byState == 1) {
            AuctionShow(m_pBtnMoney, false);
            AuctionShow(m_pBtnItem, true);
            AuctionButton(m_pBtnItem, 0);
            AuctionButton(m_pBtnReAuction, 0);
        }
        // A running auction is cancelled only while the server allows it.
        AuctionButton(m_pBtnCancel, record.byState == 3 && record.bCanCancel ? 0 : 2);
    } else {
        // A selected empty slot leaves every button, the page buttons too, as
        // it was.
        return;
    }
    AuctionButton(m_pBtnPrev, m_nCurPage > 0 ? 0 : 2);
    // Follows the auctions in use, so it can be off although the page label, which follows the
    // limit, names more pages.
    AuctionButton(m_pBtnNext, AuctionHasNextPage(count, m_nCurPage) ? 0 : 2);
    K_GUARD_END(u"KManageAuctionsPage::RefreshButtonState")
}

// Unlike the browse page this selects empty slots too; RefreshButtonState decides what that means
// for the buttons.
void KManageAuctionsPage::ListCtrl_ClickCallback(int32_t row) {
    K_GUARD_BEGIN
    if (m_pList) m_pList->SelectItem(row, 1, 1);
    RefreshButtonState();
    K_GUARD_END(u"KManageAuctionsPage::ListCtrl_ClickCallback")
}

void KManageAuctionsPage::OnAuction() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager::Instance()->ShowDialog(1, KOrvanAuctionHouseDlg::kKind, 0);
    KWindowManager::Instance()->ShowDialog(18, KOrvanAuctionSetupDlg::kKind, 0);
    K_GUARD_END(u"KManageAuctionsPage::OnAuction")
}

// Sends nothing itself. It asks for confirmation and passes the line number through the box as one
// byte of data; MessageDlgCallBack sends the request.
void KManageAuctionsPage::OnAuctionCancel() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CAuctionHouseManager* manager = AuctionManager();
    const int32_t line = SelectedLine();
    SAHBidItem record;
    if (!player || !manager || line < 0 || manager->GetBidItem(line, record) != 0) return;
    const SITEMATTR* attr = AuctionAttr(record.unItemID);
    // A second box is refused while one is engaged. The mark set below is taken back by the
    // callback, whatever the answer is.
    if (!attr || player.IsMessageBoxEngaged()) return;
    player.SetMessageBoxPending(1);
    const uint8_t index = uint8_t(line);
    KOrvansWindowManager::MessageBox(18213, attr->strItemName, nullptr, 0, 24, this,
                                     &KManageAuctionsPage::MessageDlgCallBack, 4, 4, 1, 0, 0, 0, &index, 1, 0.0f, 0, 0,
                                     0);
    K_GUARD_END(u"KManageAuctionsPage::OnAuctionCancel")
}

// The mark is cleared before any test, so an early return cannot leave the player blocked from
// later boxes. The record is then read again from the line number in the box's data.
void KManageAuctionsPage::MessageDlgCallBack(void* owner, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    // Any answer but the confirming one is a cancel.
    if (answer != 8 || !owner || !data || size < 1) return;
    CAuctionHouseManager* manager = AuctionManager();
    SAHBidItem record;
    if (!manager || manager->GetBidItem(*static_cast<const uint8_t*>(data), record) != 0) return;
    KOrvanAuctionHouseDlg* house = KOrvanAuctionHouseDlg::Find();
    if (!house || !house->m_pManageAuctionsPage) return;
    manager->SendSessionRequest(eAuctionCmd_Cancel,
                                SAuctionCancelRequest{uint8_t(house->m_pManageAuctionsPage->m_nCurPage),
                                                      manager->m_n64NpcID, record.n64AuctionID});
    K_GUARD_END(u"KManageAuctionsPage::MessageDlgCallBack")
}

// Depends on RefreshButtonState, which enables the money button for state 2 only. The current page
// goes along with the auction's id.
void KManageAuctionsPage::OnWithDrawMoney() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHBidItem record;
    if (!manager || manager->GetBidItem(SelectedLine(), record) != 0) return;
    manager->SendSessionRequest(eAuctionCmd_WithdrawMoney,
                                SAuctionWithdrawRequest{eAuctionMoney_BidItemMoney, uint8_t(m_nCurPage),
                                                        manager->m_n64NpcID, record.n64AuctionID});
    m_pTipItemPicture = nullptr;
    K_GUARD_END(u"KManageAuctionsPage::OnWithDrawMoney")
}

// Same pattern as OnWithDrawMoney, with the item command and item kind; the button is enabled for
// states 0 and 1.
void KManageAuctionsPage::OnWithDrawItem() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHBidItem record;
    if (!manager || manager->GetBidItem(SelectedLine(), record) != 0) return;
    manager->SendSessionRequest(eAuctionCmd_WithdrawItem,
                                SAuctionWithdrawRequest{eAuctionMoney_BidItemItem, uint8_t(m_nCurPage),
                                                        manager->m_n64NpcID, record.n64AuctionID});
    m_pTipItemPicture = nullptr;
    K_GUARD_END(u"KManageAuctionsPage::OnWithDrawItem")
}

// Begins a repeat of an ended auction by asking for the item's pack. SetReAuctionData needs that
// pack to fill the set-up window.
void KManageAuctionsPage::OnReAuction() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHBidItem record;
    if (!manager || manager->GetBidItem(SelectedLine(), record) != 0) return;
    manager->SendSessionRequest(eAuctionCmd_GetItemPack, SAuctionItemPackRequest{eAuctionPack_ReAuction,
                                                                                 manager->m_n64NpcID,
                                                                                 record.n64AuctionID});
    m_pTipItemPicture = nullptr;
    K_GUARD_END(u"KManageAuctionsPage::OnReAuction")
}

// Works on the line selected at the time of the call and needs the record's pack, so it belongs
// after the answer to OnReAuction's request.
void KManageAuctionsPage::SetReAuctionData() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHBidItem record;
    if (!manager || manager->GetBidItem(SelectedLine(), record) != 0 || !KWindowManager::Exists()) return;
    KWindowManager::Instance()->ShowDialog(1, KOrvanAuctionHouseDlg::kKind, 0);
    KWindowManager::Instance()->ShowDialog(18, KOrvanAuctionSetupDlg::kKind, 0);
    // The window is shown before it is looked up and filled; without at least one item slot
    // nothing is set.
    KOrvanAuctionSetupDlg* setup = KOrvanAuctionSetupDlg::Find();
    if (!setup || setup->GetSlotCount() < 1) return;
    const SInputItemSlot first = setup->GetSlots()[0];
    // Packs a slot into one word: backpack index in bits 0 to 7, count in bits 8 to 15, the
    // reserved part in bits 16 to 31. Index 2, count 5 and reserved 0 give 0x0502. The index is
    // the slot's present one; only the count comes from the auction.
    const uint32_t word = uint32_t(first.byBackpackIndex) | uint32_t(uint8_t(record.byCount)) << 8 |
                          uint32_t(first.wReserved) << 16;
    setup->DirectSetItemData(word, record.unItemID, 0);
    // Set after the item, and adds what makes it a repeat: the old auction's id, its two prices
    // and its pack.
    setup->SetReAuctionData(record.n64AuctionID, record.unBasePrice, record.unSatisfiedPrice, record.byPackData);
    K_GUARD_END(u"KManageAuctionsPage::SetReAuctionData")
}

// ---- own bids -----------------------------------------------------------------------------

bool KManageBidsPage::ReadRecord(int32_t index, SAHItemBase& out) const {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHMarkedItem record;
    if (!manager || manager->GetMarkedItem(index, record) != 0) return false;
    out = record;
    return true;
    K_GUARD_END(u"KManageBidsPage::ReadRecord")
}

int32_t KManageBidsPage::OwnCount() const {
    K_GUARD_BEGIN
    const CAuctionHouseManager* manager = AuctionManager();
    return manager ? manager->m_nBidCount : 0;
    K_GUARD_END(u"KManageBidsPage::OwnCount")
}

uint8_t KManageBidsPage::PackKind() const { return eAuctionPack_MarkedItem; }
uint8_t KManageBidsPage::PageCommand() const { return eAuctionCmd_GetMarkedItemPage; }

void KManageBidsPage::class_PropertiesSetup() {}

void KManageBidsPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    m_pBtnBid = dynamic_cast<KButtonBase*>(m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr);
    // This page has one button of its own at position 0 and the shared pair at 1 and 2, so the
    // turn buttons start at 3. The bindings below need the members filled here.
    TakeSharedChildren(3);
    AuctionBind(m_pBtnBid, [this] { OnBid(); });
    AuctionBind(m_pBtnMoney, [this] { OnWithDrawMoney(); });
    AuctionBind(m_pBtnItem, [this] { OnWithDrawItem(); });
    if (m_pList) m_pList->SetItemClickCallback([this](KListCtrl*, int32_t row) { ListCtrl_ClickCallback(row); });
    if (!KSystemConfig::IsEnglishRegionLoaded() && m_pFixedLabel) m_pFixedLabel->m_nX -= 30;
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KManageBidsPage::InitWindow")
}

void KManageBidsPage::BeginPage() {
    K_GUARD_BEGIN
    KPropertyPageBase::BeginPage();
    if (CAuctionHouseManager* manager = AuctionManager())
        manager->SendSessionRequest(eAuctionCmd_GetMarkedItemPage, SAuctionPageRequest{0, manager->m_n64NpcID});
    m_pTipItemPicture = nullptr;
    K_GUARD_END(u"KManageBidsPage::BeginPage")
}

int32_t KManageBidsPage::SelectedLine() const {
    K_GUARD_BEGIN
    if (!m_pList) return -1;
    const int32_t row = m_pList->GetSelectItemIndex();
    // A row at or past the end of the list counts as no selection too, a test the own-auctions
    // page does not make.
    return row < 0 || row >= m_pList->GetItemCount() ? -1 : row;
    K_GUARD_END(u"KManageBidsPage::SelectedLine")
}

void KManageBidsPage::Update() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    if (!manager) return;
    m_nCurPage = manager->m_nMarkedItemPage;
    m_nPageCount = AuctionOwnPageCount();
    if (m_pList) {
        m_pList->Reset();
        // Read once for the whole list, so its prices are all compared with the same amount.
        const uint64_t gold = AuctionPlayerGold();
        const int32_t slots = AuctionSlotsOnPage(m_nCurPage);
        for (int32_t i = 0; i < slots; ++i) {
            SAHMarkedItem record;
            const bool filled = manager->GetMarkedItem(i, record) == 0 && record.unItemID != 0;
            KListItem* row = AuctionBeginOwnLine(m_pList, i, kLineHeight, filled, record, 18240);
            if (!row) continue;
            // The colours point at what can be collected: state 0 has money waiting, state 1 has
            // the item, and states 2 and 3 allow another bid.
            switch (record.byState) {
            case 0: AuctionAddText(row, AuctionText(18239), kAuctionRed); break;
            case 1: AuctionAddText(row, AuctionText(18238), kAuctionBlue); break;
            case 2: AuctionAddText(row, AuctionText(18237), kAuctionWhite); break;
            case 3: AuctionAddText(row, AuctionText(18236), kAuctionWhite); break;
            default: AuctionAddText(row, AuctionText(18240), kAuctionWhite); break;
            }
            // The label before the time goes with states 0 and 1, those in which something is to
            // be taken out without a bid. Both prices turn red when the player's gold does not
            // cover them.
            AuctionEndOwnLine(row, record.byTimeLeft, record.byState == 0 || record.byState == 1, record.unCurPrice,
                              AuctionPriceColor(record.unCurPrice, gold), record.unSatisfiedPrice,
                              AuctionPriceColor(record.unSatisfiedPrice, gold));
        }
        m_pList->Reposition();
    }
    UpdateRenderString();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KManageBidsPage::Update")
}

void KManageBidsPage::RefreshButtonState() {
    K_GUARD_BEGIN
    const CAuctionHouseManager* manager = AuctionManager();
    // Everything starts disabled with the money button in view, so each state below names only
    // what it opens. State 2 opens two buttons, money and bid.
    AuctionButton(m_pBtnBid, 2);
    AuctionButton(m_pBtnItem, 2);
    AuctionButton(m_pBtnMoney, 2);
    AuctionShow(m_pBtnMoney, true);
    AuctionShow(m_pBtnItem, false);
    SAHMarkedItem record;
    const int32_t line = SelectedLine();
    const bool found = manager && line >= 0 && manager->GetMarkedItem(line, record) == 0;
    // A selected line whose record is gone leaves the turn buttons as they were.
    if (line >= 0 && !found) return;
    if (found) {
        switch (record.byState) {
        case 0: AuctionButton(m_pBtnMoney, 0); break;
        case 1:
            AuctionShow(m_pBtnMoney, false);
            AuctionShow(m_pBtnItem, true);
            AuctionButton(m_pBtnItem, 0);
            break;
        case 2:
            AuctionButton(m_pBtnMoney, 0);
            AuctionButton(m_pBtnBid, 0);
            break;
        case 3: AuctionButton(m_pBtnBid, 0); break;
        default: break;
        }
    }
    AuctionButton(m_pBtnPrev, m_nCurPage > 0 ? 0 : 2);
    AuctionButton(m_pBtnNext, AuctionHasNextPage(manager ? manager->m_nBidCount : 0, m_nCurPage) ? 0 : 2);
    K_GUARD_END(u"KManageBidsPage::RefreshButtonState")
}

// Empty slots cannot be selected here, unlike on the own-auctions page; a click on one keeps the
// earlier selection.
void KManageBidsPage::ListCtrl_ClickCallback(int32_t row) {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHMarkedItem record;
    if (manager && m_pList && manager->GetMarkedItem(row, record) == 0 && record.unItemID != 0)
        m_pList->SelectItem(row, 1, 1);
    RefreshButtonState();
    K_GUARD_END(u"KManageBidsPage::ListCtrl_ClickCallback")
}

void KManageBidsPage::OnBid() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHMarkedItem record;
    if (!manager || manager->GetMarkedItem(SelectedLine(), record) != 0) return;
    // The record already has the type the bid window takes, so it is passed on without the copying
    // the browse page does.
    if (KOrvanAuctionBidDlg* bid = KOrvanAuctionBidDlg::Find()) bid->SetAuction(record);
    manager->SendSessionRequest(eAuctionCmd_GetPreBidPrice,
                                SAuctionPreBidRequest{manager->m_n64NpcID, record.n64AuctionID});
    m_pTipItemPicture = nullptr;
    K_GUARD_END(u"KManageBidsPage::OnBid")
}

// State 0 sends the request at once, state 2 first asks through a box, and the other states do
// nothing.
void KManageBidsPage::OnWithDrawMoney() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CAuctionHouseManager* manager = AuctionManager();
    const int32_t line = SelectedLine();
    SAHMarkedItem record;
    if (!manager || line < 0 || manager->GetMarkedItem(line, record) != 0) return;
    if (record.byState == 2) {
        if (!player || player.IsMessageBoxEngaged()) return;
        player.SetMessageBoxPending(1);
        // The box carries the line as one byte; the callback uses it to read the record again.
        const uint8_t index = uint8_t(line);
        KOrvansWindowManager::MessageBox(18252, record.strItemName, nullptr, 0, 24, this,
                                         &KManageBidsPage::MessageDlgCallBack, 4, 4, 1, 0, 0, 0, &index, 1, 0.0f, 0,
                                         0, 0);
    } else if (record.byState == 0) {
        manager->SendSessionRequest(eAuctionCmd_WithdrawMoney,
                                    SAuctionWithdrawRequest{eAuctionMoney_MarkedItemMoney, uint8_t(m_nCurPage),
                                                            manager->m_n64NpcID, record.n64AuctionID});
        m_pTipItemPicture = nullptr;
    }
    K_GUARD_END(u"KManageBidsPage::OnWithDrawMoney")
}

// Runs after the box of state 2. The mark is cleared first for any answer, and only answer 8 goes
// on to send the same withdrawal that state 0 sends directly.
void KManageBidsPage::MessageDlgCallBack(void* owner, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer != 8 || !owner || !data || size < 1) return;
    CAuctionHouseManager* manager = AuctionManager();
    SAHMarkedItem record;
    if (!manager || manager->GetMarkedItem(*static_cast<const uint8_t*>(data), record) != 0) return;
    // The callback is static, so it takes the page number from the page that the auction window
    // holds, not from `owner`.
    KOrvanAuctionHouseDlg* house = KOrvanAuctionHouseDlg::Find();
    if (!house || !house->m_pManageBidsPage) return;
    manager->SendSessionRequest(eAuctionCmd_WithdrawMoney,
                                SAuctionWithdrawRequest{eAuctionMoney_MarkedItemMoney,
                                                        uint8_t(house->m_pManageBidsPage->m_nCurPage),
                                                        manager->m_n64NpcID, record.n64AuctionID});
    K_GUARD_END(u"KManageBidsPage::MessageDlgCallBack")
}

void KManageBidsPage::OnWithDrawItem() {
    K_GUARD_BEGIN
    CAuctionHouseManager* manager = AuctionManager();
    SAHMarkedItem record;
    // Repeats the rule of RefreshButtonState, that state 1 alone has an item to collect, before
    // anything is sent.
    if (!manager || manager->GetMarkedItem(SelectedLine(), record) != 0 || record.byState != 1) return;
    manager->SendSessionRequest(eAuctionCmd_WithdrawItem,
                                SAuctionWithdrawRequest{eAuctionMoney_MarkedItemItem, uint8_t(m_nCurPage),
                                                        manager->m_n64NpcID, record.n64AuctionID});
    m_pTipItemPicture = nullptr;
    K_GUARD_END(u"KManageBidsPage::OnWithDrawItem")
}

