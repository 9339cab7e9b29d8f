/*
 * Runs the client's side of the item mall: it sends session, page and history requests and turns
 * the answers into page data, a catalogue and window updates. The FO_ENABLENEWIBSHOPUI switch
 * picks the base or the region edition; each has its own receiver, and both receivers try
 * ProcCommon first. The base mall gets a page of goods per message, while the region mall collects
 * showcases, then shelves, and cuts its pages from them locally. Both fill m_aStuff, which the
 * list pages are given to read. The session key from the opening answer goes into later page and
 * history requests and is zeroed on closing.
 */
#include "mall/IBShopManager.h"

#include <algorithm>
#include <iterator>

#include "base/FunctionBarHooks.h"
#include "base/ItemTableHooks.h"
#include "base/MainPlayerHooks.h"
#include "base/OrvansDialogKinds_Mall.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "mall/IBLuckyBarManager.h"
#include "mall/KIBCartListPage.h"
#include "mall/KIBCartTempPage.h"
#include "mall/KIBFruitMachine.h"
#include "mall/KIBHistoryPage.h"
#include "mall/KIBSpecialSalePage.h"
#include "mall/KIBMyWalletPage.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KIBBulletin.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CIBShopManager);

namespace {

void ClearRegionCart() {
    if (KIBCartListPage_CN* cart = KIBCartListPage_CN::Find()) cart->ClearData();
}

constexpr const char16_t* kBaseReceiver = u"CIBShopManager::ProcRecvIBCommand";
constexpr const char16_t* kNewReceiver = u"CIBShopManager::ProcRecvNewIBCommand";

template <class... A>
void MallLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// A message id is dropped quietly while no string manager exists.
void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

bool NewMall() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI); }

KBasicString Decimal(uint32_t value) {
    char16_t text[16] = {};
    // The largest value, 4294967295, has ten digits, so it fits the 16 units with its terminator.
    WideSnprintf(text, 16, u"%u", value);
    return KBasicString(text);
}

void ZWriteOn() {
    if (g_KRenderInterface) g_KRenderInterface->SetZWriteEnable(1);
}

// Keeps the key an answer hands over without naming it anywhere else.
void CopyKey(uint32_t (&to)[2], const uint32_t (&from)[2]) {
    to[0] = from[0];
    to[1] = from[1];
}

// 28/5 and 28/109 ask for the same page record.
SIBStuffPageRequest StuffPageRequest(int32_t first, int32_t second, int32_t page, const uint32_t (&key)[2]) {
    // The three numbers are cut to one byte each, so they must lie between 0 and 255. A page of
    // 256 would go out as 0.
    SIBStuffPageRequest request;
    request.byFirst = uint8_t(first);
    request.bySecond = uint8_t(second);
    request.byPage = uint8_t(page);
    request.SetSessionKey(key);
    return request;
}

}  // namespace

// Lets the catalogue go by the same path that a new showcase message uses, so the lists that point
// at items are emptied before the items are freed.
CIBShopManager::~CIBShopManager() { ClearShowcaseTypeData(); }

// Follows the switch at the time of the call and can give null, so callers test the result before
// they use it.
KOrvanIBShopDlg* CIBShopManager::EditionWindow() {
    K_GUARD_BEGIN
    return KOrvanIBShopDlg::FindKind(NewMall() ? eDialog_IBShopDlgCN : eDialog_IBShopDlg);
    K_GUARD_END(u"CIBShopManager::EditionWindow")
}

// The read position must already stand behind the head, since the test uses the bytes that remain.
// Ten entries of 20 bytes need 200, and 199 left refuses the list. The product is formed in 64
// bits, so a large count cannot wrap past the test.
bool CIBShopManager::ListFits(const char16_t* receiver, uint8_t byCommand, const CMessageReader& message, int32_t n,
                              int32_t size) {
    K_GUARD_BEGIN
    if (int64_t(n) * size <= int64_t(message.Remaining())) return true;
    MallLog(LOG_ERROR, u"%s byCmdType=%d: %d entries of %d bytes run past the payload of %d bytes, dropped\n", receiver,
            int32_t(byCommand), n, size, int32_t(message.Size()));
    return false;
    K_GUARD_END(u"CIBShopManager::ListFits")
}

// ---- requests ------------------------------------------------------------------------

int CIBShopManager::SendIBShopOpen(uint32_t (*checkSum)(int32_t bar), uint8_t guideRecord) {
    K_GUARD_BEGIN
    const int32_t switches[3] = {FO_ENABLEFRUITMACHINE1, FO_ENABLEFRUITMACHINE2, FO_ENABLEFRUITMACHINE3};
    // The count belongs to the head, which is written before the entries, so the switches are
    // walked twice. Both loops must use the same test: with bars 1 and 3 on, byCount is 2 and two
    // entries follow, for bars 1 and 3.
    SIBOpenSessionHead head;
    head.byGuide = guideRecord;
    for (int32_t s : switches)
        if (CSysFunctionManager::IsSwitchOn(s)) ++head.byCount;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_OpenSession);
    head.Write(message);
    for (int32_t bar = 1; bar <= 3; ++bar) {
        if (!CSysFunctionManager::IsSwitchOn(switches[bar - 1])) continue;
        SIBOpenSessionBar entry;
        entry.byBar = uint8_t(bar);
        // The caller's function goes before the bar manager. With neither, the entry keeps its
        // default checksum.
        if (checkSum)
            entry.dwCheckSum = checkSum(bar);
        else if (CIBLuckyBarManager::Exists())
            entry.dwCheckSum = CIBLuckyBarManager::Instance()->GetLuckyBarCheckSum(bar);
        entry.Write(message);
    }
    return SendGameMessage(message, false);
    K_GUARD_END(u"CIBShopManager::SendIBShopOpen")
}

// Sends the key it is given rather than the stored one, and leaves the stored key as it is.
int CIBShopManager::SendIBShopClose(uint32_t first, uint32_t second) {
    K_GUARD_BEGIN
    SIBKeyRequest request;
    request.SessionKey[0] = first;
    request.SessionKey[1] = second;
    return SendRecord(eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_CloseSession, request);
    K_GUARD_END(u"CIBShopManager::SendIBShopClose")
}

// Must run while the session key is still stored, because CloseSession and ApplyClosed zero it and
// the request would then carry two zero words.
int CIBShopManager::SendIBShopClose() {
    K_GUARD_BEGIN
    CIBShopManager* mall = Instance();
    return SendIBShopClose(mall->SessionKey[0], mall->SessionKey[1]);
    K_GUARD_END(u"CIBShopManager::SendIBShopClose")
}

// Sends the base mall's page request. The reply comes back as eIBShopCmd_StuffPage and is unpacked
// by FillGoodsPage.
int CIBShopManager::IBStuffPageReq(int32_t first, int32_t second, int32_t page) {
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_StuffPageReq,
                      StuffPageRequest(first, second, page, SessionKey));
    K_GUARD_END(u"CIBShopManager::IBStuffPageReq")
}

// Uses the same record and key as IBStuffPageReq under the region mall's command number.
int CIBShopManager::NewIBStuffPageReq(int32_t first, int32_t second, int32_t page) {
    K_GUARD_BEGIN
    return SendRecord(eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_NewIB_StuffPageReq,
                      StuffPageRequest(first, second, page, SessionKey));
    K_GUARD_END(u"CIBShopManager::NewIBStuffPageReq")
}

// The page number goes out as one byte, so 256 would ask for page 0.
int CIBShopManager::IBHistoryReq(int32_t page) {
    K_GUARD_BEGIN
    SIBHistoryRequest request;
    request.byPage = uint8_t(page);
    request.SetSessionKey(SessionKey);
    return SendRecord(eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_HistoryReq, request);
    K_GUARD_END(u"CIBShopManager::IBHistoryReq")
}

// The guide type is moved up by one so that 0 stays free for no guide: -1 is sent as 0, type 0 as
// 1 and type 4 as 5.
int CIBShopManager::SendNewIBOpen(int32_t guideType) {
    K_GUARD_BEGIN
    SIBNewOpenSessionRequest request;
    request.byCount = uint8_t(std::size(request.qwCheckSum));
    request.byGuide = guideType < 0 ? 0 : uint8_t(guideType + 1);
    // The versions are those stored with the last complete catalogue and bulletin. Without a
    // manager the request keeps its default versions.
    if (Exists()) {
        request.qwShowcaseVersion = Instance()->m_qwShowcaseDataVersion;
        request.qwBulletinVersion = Instance()->m_qwBulletinDataVersion;
    }
    CIBLuckyBarManager* bars = CIBLuckyBarManager::Exists() ? CIBLuckyBarManager::Instance() : nullptr;
    // Bars count from 1 and the array from 0. Without a bar manager all three checksums are sent
    // as 0.
    for (int32_t bar = 1; bar <= 3; ++bar) request.qwCheckSum[bar - 1] = bars ? bars->GetNewLuckyBarCheckSum(bar) : 0;
    return SendRecord(eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_NewIB_OpenSession, request);
    K_GUARD_END(u"CIBShopManager::SendNewIBOpen")
}

// A window that does not exist counts as hidden, so callers need no null test of their own.
bool CIBShopManager::IsHideIBShopDlg() {
    K_GUARD_BEGIN
    KOrvanIBShopDlg* mall = EditionWindow();
    return !mall || mall->IsHidden();
    K_GUARD_END(u"CIBShopManager::IsHideIBShopDlg")
}

// ---- the goods page ------------------------------------------------------------------

bool CIBShopManager::FillItemLook(SIBStuffData& stuff, uint32_t itemId) {
    K_GUARD_BEGIN
    SItemTableHooks::SItemMallLook look;
    // An unknown item leaves a cleared record with a placeholder name and icon. The false return
    // tells the fillers to skip prices and ids, so the slot is visible but carries no goods data.
    if (!SItemTableHooks::MallLook(itemId, look)) {
        stuff.Clear();
        stuff.strName = KBasicString(u"ITEM NOT FOUND");
        stuff.strPicName = KBasicString(u"SKILL.SK000");
        return false;
    }
    stuff.strPicName = look.strIcon;
    stuff.strName = look.strName;
    stuff.strDesc = look.strDesc;
    // The race is stored one higher so that 0 can stand for no restriction: race 0 becomes 1 and
    // race 3 becomes 4.
    stuff.byRace = look.bRaceOnly ? uint8_t(look.byRace + 1) : 0;
    return true;
    K_GUARD_END(u"CIBShopManager::FillItemLook")
}

// Clears the slot first, because FillItemLook sets just the look and an unknown item returns
// before the other fields are written.
void CIBShopManager::FillFromGoodsEntry(SIBStuffData& stuff, const SIBGoodsEntry& entry) {
    K_GUARD_BEGIN
    stuff.Clear();
    if (!FillItemLook(stuff, entry.unItemID)) return;
    stuff.byBundleCount = entry.byBundleCount;
    stuff.byMaxBuyCount = entry.byMaxBuyCount;
    stuff.strPrice = Decimal(entry.unPrice);
    stuff.strSalePrice = Decimal(entry.unSalePrice);
    stuff.strPrice3 = Decimal(entry.unPrice3);
    // The flags tell a real offer from none. A sale price of 0 still puts the text "0" into
    // strSalePrice, so readers should go by bSalePrice.
    stuff.bSalePrice = entry.unSalePrice != 0;
    stuff.bPrice3 = entry.unPrice3 != 0;
    stuff.unStuffID = entry.unStuffID;
    stuff.unItemID = entry.unItemID;
    stuff.byMoneyKind = entry.byMoneyKind;
    stuff.byCategory = entry.byCategory;
    stuff.byPageNo = entry.byPageNo;
    stuff.byIndex = entry.byIndex;
    K_GUARD_END(u"CIBShopManager::FillFromGoodsEntry")
}

int CIBShopManager::FillGoodsPage(const char16_t* receiver, uint8_t byCommand, CMessageReader& message, int32_t n,
                                  int32_t pageCount, int32_t first, int32_t second, bool firstPage) {
    // Checks the full count against the payload even when fewer goods are kept. Returns -1 with
    // the old page intact when the list does not fit or an entry cannot be read.
    K_GUARD_BEGIN
    if (!ListFits(receiver, byCommand, message, n, SIBGoodsEntry::kBytes)) return -1;
    if (n > kStuffCount)
        MallLog(LOG_WARNING, u"%s byCmdType=%d: %d goods on a page of %d, the first %d kept\n", receiver,
                int32_t(byCommand), n, kStuffCount, kStuffCount);
    // Zero goods set both counts to 0 and stop here. The selectors and the old slots stay, so
    // readers must go by m_nStuffCount. The early return also protects the use of entries[0]
    // below.
    if (n == 0) {
        m_nStuffCount = 0;
        m_nPageCount = 0;
        return 0;
    }
    const int32_t kept = std::min(n, kStuffCount);
    // Entries are read into a local array before any member changes; a failed read in the middle
    // therefore leaves the former page whole.
    SIBGoodsEntry entries[kStuffCount];
    for (int32_t i = 0; i < kept; ++i)
        if (!ReadRecord(message, entries[i])) return -1;
    // The first page takes its selectors from the message head. Later pages have none there, so
    // the first entry's money kind and category are used.
    m_nFirstSelector = firstPage ? first : entries[0].byMoneyKind;
    m_nSecondSelector = firstPage ? second : entries[0].byCategory;
    m_nStuffCount = kept;
    m_nPageCount = pageCount;
    // Walks all slots, not just the filled ones, so a short page leaves nothing behind from a
    // longer one before it.
    for (int32_t i = 0; i < kStuffCount; ++i) {
        if (i < kept)
            FillFromGoodsEntry(m_aStuff[i], entries[i]);
        else
            m_aStuff[i].Clear();
    }
    return 0;
    K_GUARD_END(u"CIBShopManager::FillGoodsPage")
}

// ---- the base mall -------------------------------------------------------------------

int CIBShopManager::ProcRecvIBCommand(uint8_t byCommand, CMessageReader& message) {
    K_GUARD_BEGIN
    int rc = 0;
    // Commands shared by both editions end here, with rc as their result. Only a false return goes
    // on to the switch below.
    if (ProcCommon(byCommand, message, false, rc)) return rc;
    // Null while the region mall is switched on. The cases below then still store their data but
    // leave the windows alone.
    KOrvanIBShopDlg* window = NewMall() ? nullptr : KOrvanIBShopDlg::FindKind(eDialog_IBShopDlg);
    switch (byCommand) {
    case eIBShopCmd_FirstPage: {
        SIBFirstPageHead head;
        if (!ReadRecord(message, head)) return -1;
        // FillGoodsPage makes this test again, but it has to pass before the key is copied;
        // otherwise a cut message would replace the key of the running session.
        if (!ListFits(kBaseReceiver, byCommand, message, head.byCount, SIBGoodsEntry::kBytes)) return -1;
        CopyKey(SessionKey, head.SessionKey);
        bPrice3Active = head.byPrice3Active != 0;
        if (FillGoodsPage(kBaseReceiver, byCommand, message, head.byCount, head.byPageCount, head.byMoneyKind,
                          head.byCategory, true) != 0)
            return -1;
        if (!window) return 0;
        // Purchases are open for the value 1 alone; 0 and values above 1 block them.
        window->m_bPurchasesBlocked = head.byAllowed != 1;
        window->SetBRXMoney(head.nBRXMoney);
        window->SetCurrCredit(head.nCredit);
        window->SetCurrSilver(head.nSilver);
        window->SetMustBuyItemData(head.byMustBuyMoneyKind, head.unMustBuyItemID, head.unMustBuyPrice,
                                   head.byMustBuyBundleCount);
        window->RefreshButtonState(m_nFirstSelector, m_nSecondSelector);
        // The list page is emptied before it is filled, and FillGoodsPage must have run by then
        // because SetData is handed this manager to read the slots from.
        if (KIBStuffListPage* goods = KIBStuffListPage::Find()) {
            goods->ClearData();
            goods->SetData(m_nFirstSelector, m_nSecondSelector, *this);
        }
        // The window is locked open after balances and goods are in place, so it does not come up
        // with the former session's contents.
        if (KWindowManager::Exists()) KWindowManager::Instance()->LockDialog(eDialog_IBShopDlg, 0, 1, 0);
        window->RefreshShowPage(3, 1, 0);
        return 0;
    }
    case eIBShopCmd_SessionClosed:
        ApplyClosed(false);
        return 0;
    case eIBShopCmd_StuffPage: {
        SIBStuffPageHead head;
        if (!ReadRecord(message, head)) return -1;
        // The two -1 values are not used: with firstPage false the selectors come from the first
        // entry.
        if (FillGoodsPage(kBaseReceiver, byCommand, message, head.byCount, head.byPageCount, -1, -1, false) != 0)
            return -1;
        if (!window) return 0;
        window->RefreshButtonState(m_nFirstSelector, m_nSecondSelector);
        if (KIBStuffListPage* goods = KIBStuffListPage::Find()) {
            goods->ClearData();
            goods->SetData(m_nFirstSelector, m_nSecondSelector, *this);
        }
        return 0;
    }
    case eIBShopCmd_BuyResult: {
        SIBBuyResultHead head;
        if (!ReadRecord(message, head)) return -1;
        if (!ListFits(kBaseReceiver, byCommand, message, head.byCount, int32_t(sizeof(SIBCartTempData)))) return -1;
        // The held-goods records are read just when the window exists. The message below is shown
        // either way, as it depends on the head alone.
        if (window) {
            window->SetBRXMoney(head.nBRXMoney);
            window->SetCurrCredit(head.nCredit);
            window->SetCurrSilver(head.nSilver);
            // The cart is emptied before the records are applied, since the purchase has been
            // settled by this answer.
            window->ClearCart();
            for (int32_t i = 0; i < head.byCount; ++i) {
                SIBCartTempData record;
                if (!ReadRecord(message, record)) return -1;
                if (KIBCartTempPage* held = KIBCartTempPage::Find()) held->UpdateCartTempData(record);
            }
            if (KIBCartTempPage* held = KIBCartTempPage::Find()) held->RefreshCartTempData();
        }
        if (head.byShowMessage) ShowMessage(18006);
        return 0;
    }
    case eIBShopCmd_CartTempList: {
        SIBCartTempListRecord record;
        if (!ReadRecord(message, record)) return -1;
        if (!window) return 0;
        KIBCartTempPage* held = KIBCartTempPage::Find();
        // The list arrives one record per message, and this flag marks a list in progress. Of
        // three messages, the first clears the page and sets the flag, the second adds its record,
        // and the third, with byLast 1, adds its own, resets the flag and shows the page. If the
        // flag were not reset, the next list would be added to this one.
        if (!m_bCartTempLoading) {
            if (held) held->ClearData();
            m_bCartTempLoading = 1;
        }
        if (held) {
            held->UpdateCartTempData(record.record);
            held->RefreshCartTempData();
        }
        if (record.byLast == 1) {
            m_bCartTempLoading = 0;
            window->RefreshShowPage(1, 1, record.byOpenMark == 1 ? 1 : 0);
        }
        return 0;
    }
    case eIBShopCmd_ShowErrorMsg:
        return ShowErrorMsgBase(message);
    case eIBShopCmd_CartTempAdd: {
        SIBCartTempData record;
        if (!ReadRecord(message, record)) return -1;
        // Without the window the page is not updated, but the message below still names the new
        // item.
        if (KIBCartTempPage* held = window ? KIBCartTempPage::Find() : nullptr) {
            held->UpdateCartTempData(record);
            held->RefreshCartTempData();
        }
        // An item the table does not know is added without an announcement, because there is no
        // name to show.
        SItemTableHooks::SItemMallLook look;
        if (SItemTableHooks::MallLook(record.unItemID, look) && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(18010, look.strName);
        return 0;
    }
    default:
        MallLog(LOG_ERROR, u"CIBShopManager::ProcRecvIBCommand() byCommand=%d\n", int32_t(byCommand));
        return -1;
    }
    K_GUARD_END(u"CIBShopManager::ProcRecvIBCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_IBShop, CIBShopManager, ProcRecvIBCommand);

// The return value says whether the command belongs here, and rc says how it went. A shared
// command that fails therefore returns true with rc -1; returning false would send it on to the
// caller's own switch, which would log it as unknown.
bool CIBShopManager::ProcCommon(uint8_t byCommand, CMessageReader& message, bool newMall, int& rc) {
    K_GUARD_BEGIN
    const char16_t* receiver = newMall ? kNewReceiver : kBaseReceiver;
    // The window is used when the edition of the message matches the one switched on. A message
    // for the other edition still updates stored state but touches no window.
    KOrvanIBShopDlg* window = NewMall() == newMall ? EditionWindow() : nullptr;
    rc = 0;
    switch (byCommand) {
    case eIBShopCmd_History: {
        SIBHistoryHead head;
        if (!ReadRecord(message, head)) return rc = -1, true;
        if (!ListFits(receiver, byCommand, message, head.byCount, SIBHistoryEntry::kBytes)) return rc = -1, true;
        // The entries are collected first and shown together, so one price text without an end
        // drops the whole history page instead of showing half of it.
        std::vector<SIBHistoryEntry> entries;
        for (int32_t i = 0; i < head.byCount; ++i) {
            SIBHistoryEntry entry;
            std::u16string price;
            if (!ReadRecord(message, entry)) return rc = -1, true;
            entries.push_back(entry);
            if (!MallFieldText(entry.szPrice, price)) {
                MallLog(LOG_ERROR, u"%s byCmdType=%d: the price text of entry %d has no end in its field, dropped\n",
                        receiver, int32_t(byCommand), i);
                return rc = -1, true;
            }
        }
        if (KIBHistoryPage* history = KIBHistoryPage::Find(window)) history->SetData(head.byMore, entries);
        return true;
    }
    case eIBShopCmd_LuckyBarResult: {
        SIBLuckyBarResult result;
        if (!ReadRecord(message, result)) return rc = -1, true;
        // The machine index below is byBar - 1, so bars 1 to 3 become 0 to 2. Another value would
        // ask for a machine outside that range.
        if (result.byBar < 1 || result.byBar > 3) {
            MallLog(LOG_ERROR, u"%s byCmdType=%d: lucky bar %d is not one of 1 to 3, dropped\n", receiver,
                    int32_t(byCommand), int32_t(result.byBar));
            return rc = -1, true;
        }
        if (!window) return true;
        // The prize is kept in the manager as well as passed to the machine. It is stored even
        // when the machine page cannot be found, and bNoLuckyPrize is cleared with it.
        m_LuckyPrize = result.prize;
        bNoLuckyPrize = 0;
        window->SetBRXMoney(result.nBRXMoney);
        if (KIBFruitMachinePage* lucky = KIBFruitMachinePage::Find())
            if (KIBFruitMachine* machine = lucky->GetFruitMachine(result.byBar - 1))
                machine->UpdateFruitMachineItem(result.prize);
        return true;
    }
    case eIBShopCmd_AccountToken: {
        SIBAccountTokenRecord record;
        if (!ReadRecord(message, record)) return rc = -1, true;
        const uint64_t mainId = SMainPlayerHooks::ServerObjectId();
        // The test for 0 is needed beside the comparison: an id of 0 would otherwise match a main
        // player id of 0.
        if (record.qwObjectID == 0 || record.qwObjectID != mainId) {
            // The token is not named: it is a secret of the account.
            MallLog(LOG_WARNING, u"%s byCmdType=%d: an account token for an actor that is not the main player, dropped\n",
                    receiver, int32_t(byCommand));
            std::fill(std::begin(record.abyToken), std::end(record.abyToken), uint8_t(0));
            return rc = -1, true;
        }
        if (s_pfnSetWorldTicket) s_pfnSetWorldTicket(record.abyToken);
        // The local copy is zeroed after use, as on the refusal path above. The ticket hook has to
        // finish with the buffer during its call.
        std::fill(std::begin(record.abyToken), std::end(record.abyToken), uint8_t(0));
        return true;
    }
    case eIBShopCmd_Price3Switch: {
        SIBByteRecord record;
        if (!ReadRecord(message, record)) return rc = -1, true;
        bPrice3Active = record.byValue != 0;
        // The carts are emptied because the switch changes which prices apply. A hidden window
        // keeps its cart.
        if (window && !window->IsHidden()) {
            if (newMall)
                ClearRegionCart();
            else
                window->ClearCart();
        }
        return true;
    }
    case eIBShopCmd_LuckyBarInfo: {
        CIBLuckyBarManager* bars = CIBLuckyBarManager::Instance();
        // Passes on the bytes not yet read; the bar manager builds its own reader over them, and
        // this message's position does not move.
        const int32_t size = int32_t(message.Remaining());
        rc = newMall ? bars->UpdateNewIBLuckyBarInfo(message.Current(), size)
                     : bars->UpdateIBLuckyBarInfo(message.Current(), size);
        return true;
    }
    case eIBShopCmd_Money: {
        SIBMoneyRecord record;
        if (!ReadRecord(message, record)) return rc = -1, true;
        if (!window) return true;
        // Kind 0 is the credit and kind 1 the BRX money. Kind 2 is the wallet, taken in the region
        // mall for region 4. Other kinds are ignored and still count as handled.
        if (record.byKind == 0)
            window->SetCurrCredit(record.nAmount);
        else if (record.byKind == 1)
            window->SetBRXMoney(record.nAmount);
        else if (newMall && record.byKind == 2 && KSystemConfig::LoadedRegionNo() == 4)
            UpdateWallet(window, record.nAmount, record.byText != 0);
        return true;
    }
    default:
        return false;
    }
    K_GUARD_END(u"CIBShopManager::ProcCommon")
}

// Answers the server's notice that the session is closed. The key is zeroed even when the notice
// is for the edition that is not switched on, but then no window is changed.
void CIBShopManager::ApplyClosed(bool newMall) {
    K_GUARD_BEGIN
    SessionKey[0] = SessionKey[1] = 0;
    if (!newMall) bNoLuckyPrize = 1;
    KOrvanIBShopDlg* window = NewMall() == newMall ? EditionWindow() : nullptr;
    if (window) {
        window->SetLuckyBarReady();
        if (newMall) {
            if (g_pActiveViewport) g_pActiveViewport->SetCursorType(0);
            KWindowManager* manager = KWindowManager::Instance();
            // The tag shows whose question is open. A box that another window put up stays, and so
            // does its pending mark.
            if (manager->GetMsgBoxTag() == eDialog_IBShopDlgCN) {
                manager->CloseMsgBox();
                SMainPlayerHooks::SetMessageBoxPending(0);
            }
            // The region window is unlocked while the base window is hidden outright, so the two
            // branches are not interchangeable.
            window->ShowWindow(eShow_Unlock, 0);
        } else {
            window->ShowWindow(eShow_Hide, 0);
        }
    }
    ZWriteOn();
    K_GUARD_END(u"CIBShopManager::ApplyClosed")
}

// Ends the session on the client's side and sends no request. A caller that wants the server told
// must use SendIBShopClose first, while the key is still there.
void CIBShopManager::CloseSession() {
    K_GUARD_BEGIN
    SessionKey[0] = SessionKey[1] = 0;
    bNoLuckyPrize = 1;
    if (KOrvanIBShopDlg* window = EditionWindow()) {
        window->SetLuckyBarReady();
        window->ShowWindow(eShow_Hide, 0);
    }
    ZWriteOn();
    K_GUARD_END(u"CIBShopManager::CloseSession")
}

// Maps the result codes of the base mall to messages and window changes. A known code returns 0
// even when it reports a failure of the shop; -1 means the record could not be read or the code is
// unknown.
int CIBShopManager::ShowErrorMsgBase(CMessageReader& message) {
    K_GUARD_BEGIN
    SIBResultRecord result;
    if (!ReadRecord(message, result)) return -1;
    // Null while the region mall is switched on, so codes 3 and 5 then skip their window work.
    KOrvanIBShopDlg* window = NewMall() ? nullptr : EditionWindow();
    switch (result.byResult) {
    case 1:
    case 9: CloseSession(); return 0;
    case 2: ShowMessage(18003); return 0;
    case 3:
        ShowMessage(18002);
        // Besides the message, code 3 ends the wait for a lucky prize: the flag is set and the
        // window's bars are made ready again.
        bNoLuckyPrize = 1;
        if (window) {
            window->RefreshShowPage(1, 1, 0);
            window->SetLuckyBarReady();
        }
        return 0;
    // These codes are logged but return 0, because they are known. The default branch logs the
    // same text and returns -1.
    case 4:
    case 7:
    case 12:
        MallLog(LOG_ERROR, u"CIBShopManager::ProcRecvIBCommand() eIBShopCmd_ShowErrorMsg byResult=%d\n",
                int32_t(result.byResult));
        return 0;
    case 5:
        if (KIBCartTempPage* held = window ? KIBCartTempPage::Find() : nullptr) held->SetErrorMsg(18004u);
        return 0;
    case 6: ShowMessage(18001); return 0;
    case 8:
    case 13: return 0;
    case 10:
        ShowMessage(18045);
        CloseSession();
        return 0;
    case 11: ShowMessage(18048); return 0;
    case 14: ShowMessage(18051); return 0;
    case 15: {
        // Code 15 comes with a longer record that begins with the same result byte. The reader
        // goes back to the start and reads the whole record again; going on from the current
        // position would shift the number.
        message.Seek(0);
        SIBResultNumberRecord numbered;
        if (!ReadRecord(message, numbered)) return -1;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18058, numbered.dwNumber);
        return 0;
    }
    case 16: ShowMessage(18006); return 0;
    default:
        MallLog(LOG_ERROR, u"CIBShopManager::ProcRecvIBCommand() eIBShopCmd_ShowErrorMsg byResult=%d\n",
                int32_t(result.byResult));
        return -1;
    }
    K_GUARD_END(u"CIBShopManager::ShowErrorMsgBase")
}

// ---- the region mall -----------------------------------------------------------------

int CIBShopManager::ProcRecvNewIBCommand(uint8_t byCommand, CMessageReader& message) {
    K_GUARD_BEGIN
    int rc = 0;
    // The true flag marks the message as the region mall's, which decides the log name, the window
    // and the bar record format used in ProcCommon.
    if (ProcCommon(byCommand, message, true, rc)) return rc;
    KOrvanIBShopDlg* window = NewMall() ? KOrvanIBShopDlg::FindKind(eDialog_IBShopDlgCN) : nullptr;
    switch (byCommand) {
    case eIBShopCmd_SessionClosed:
        ApplyClosed(true);
        return 0;
    case eIBShopCmd_ShowErrorMsg:
        return ShowErrorMsgNew(message);
    case eIBShopCmd_NewIB_SessionData: {
        SIBNewSessionData data;
        if (!ReadRecord(message, data)) return -1;
        CopyKey(SessionKey, data.SessionKey);
        // A new session starts with the third price off. It comes on through
        // eIBShopCmd_Price3Switch, so that message has to arrive after this one to count.
        bPrice3Active = 0;
        if (!window) return 0;
        window->m_bPurchasesBlocked = data.byAllowed != 1;
        window->SetBRXMoney(data.nBRXMoney);
        window->SetCurrCredit(data.nCredit);
        window->SetCurrSilver(data.nSilver);
        if (KSystemConfig::LoadedRegionNo() == 4) UpdateWallet(window, data.nWallet, data.byWalletText != 0);
        // A balance update ends here, after the function bar has its number too. Going on would
        // touch the bar layout and the default page, which belong to opening the mall.
        if (data.byBalanceOnly) {
            SFunctionBarHooks::SetBRXMoney(data.nBRXMoney);
            return 0;
        }
        // The tree is not rebuilt at once. The mark is kept until ShowNewIBShopDefaultPage runs
        // with a hidden window.
        if (CIBLuckyBarManager::Instance()->SetOfferedBars(data.byOfferedBars)) {
            m_bTreeRebuildPending = 1;
            if (KIBFruitMachinePage* lucky = KIBFruitMachinePage::Find()) lucky->InitFruitMachineLayout();
        }
        // The default page waits for two messages: this one and the last shelf. Whichever comes
        // first sets bDefaultPagePending, and the second finds it set and shows the page, which
        // clears it again. A byShowDefault of 1 shows the page at once without waiting for
        // shelves.
        if (data.byShowDefault == 1)
            ShowNewIBShopDefaultPage();
        else if (!bDefaultPagePending)
            bDefaultPagePending = 1;
        else
            ShowNewIBShopDefaultPage();
        return 0;
    }
    case eIBShopCmd_NewIB_IBShopData_Showcase: return SetShowcaseTypeData(message);
    case eIBShopCmd_NewIB_IBShopData_ShelfItem: return SetShelfData(message);
    case eIBShopCmd_NewIB_BuyRightNowResult: {
        SIBBuyRightNowResult result;
        if (!ReadRecord(message, result)) return -1;
        if (window) {
            window->SetBRXMoney(result.nBRXMoney);
            window->SetCurrCredit(result.nCredit);
            window->SetCurrSilver(result.nSilver);
            // Goods bought from the cart leave it, while a direct purchase keeps the cart. This
            // has to be read before both flags are cleared below.
            if (bCartBuyPending) ClearRegionCart();
        }
        ShowMessage(18012);
        bBuyPending = bCartBuyPending = 0;
        // A gift is passed to the mail hook so it can be sent on. Without a hook it is logged, and
        // the purchase still counts as handled.
        if (result.byGift) {
            if (s_pfnOpenGiftMail)
                s_pfnOpenGiftMail(result.unGiftItemID, result.byGiftCount, result.byMailArg);
            else
                MallLog(LOG_WARNING, u"CIBShopManager: a gift was bought, and no gift mail window can take it\n");
        }
        return 0;
    }
    case eIBShopCmd_NewIB_SpecialSalePage: return SetSpecialSalePage(message);
    case eIBShopCmd_NewIB_Bulletin: return SetBulletin(message);
    default:
        MallLog(LOG_ERROR, u"CIBShopManager::ProcRecvIBCommand() byCommand=%d\n", int32_t(byCommand));
        return -1;
    }
    K_GUARD_END(u"CIBShopManager::ProcRecvNewIBCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_IBShop, CIBShopManager, ProcRecvNewIBCommand);

int CIBShopManager::ShowErrorMsgNew(CMessageReader& message) {
    K_GUARD_BEGIN
    SIBResultRecord result;
    if (!ReadRecord(message, result)) return -1;
    // An error ends a purchase that was waiting, whatever its code, so both flags go before the
    // switch. Left set, they would make a later answer look like the end of a cart purchase.
    bBuyPending = bCartBuyPending = 0;
    KOrvanIBShopDlg* window = NewMall() ? EditionWindow() : nullptr;
    // The question boxes of the region mall: shown only while its window is
    // up and no other question waits; otherwise the fallback message.
    auto question = [&](uint32_t uiText, uint32_t fallback, const KBasicString* formatted) {
        // All conditions must hold for a box; if one fails, the fallback message is shown, so the
        // player still hears of the error. A ready-made text goes before the string id.
        if (window && !window->IsHidden() && !SMainPlayerHooks::IsMessageBoxPending() && KWindowManager::Exists()) {
            KWindowManager* manager = KWindowManager::Instance();
            KBasicString text;
            if (formatted)
                text = *formatted;
            else
                manager->GetUIStringbyID(int32_t(uiText), &text);
            manager->MessageBox(&text, 2, nullptr, nullptr, 6, 6, 1, 1, 0, 1, 0, 0, 0.0f, 0, 1, 1);
            // The tag lets ApplyClosed recognise the box as the mall's and close it with the
            // session.
            manager->SetMsgBoxTag(eDialog_IBShopDlgCN);
        } else {
            ShowMessage(fallback);
        }
    };
    switch (result.byResult) {
    case 1:
    case 9: CloseSession(); return 0;
    case 2: ShowMessage(18003); return 0;
    case 4:
    case 7:
    case 12:
        MallLog(LOG_ERROR, u"CIBShopManager::ProcRecvIBCommand() eIBShopCmd_ShowErrorMsg byResult=%d\n",
                int32_t(result.byResult));
        return 0;
    case 6:
        if (KSystemConfig::LoadedRegionNo() == 4) {
            // Region 4 offers a recharge with a callback on the window, so the window must exist
            // and be visible. The pending mark is set before the box goes up, which makes
            // question() and this test refuse a second box meanwhile.
            if (window && !window->IsHidden() && KWindowManager::Exists() && !SMainPlayerHooks::IsMessageBoxPending()) {
                SMainPlayerHooks::SetMessageBoxPending(1);
                KWindowManager* manager = KWindowManager::Instance();
                KBasicString text;
                manager->GetUIStringbyID(29106, &text);
                manager->MessageBox(&text, 24, window, &KOrvanIBShopDlg_CN::OnConfirmRecharge, 4, 4, 1, 1, 0, 1, 0, 0,
                                    0.0f, 0, 1, 1);
                manager->SetMsgBoxTag(eDialog_IBShopDlgCN);
            } else {
                ShowMessage(18001);
            }
        } else
            question(29106, 18001, nullptr);
        // The cursor is reset on all paths of code 6, whether a box or a plain message was shown.
        if (g_pActiveViewport) g_pActiveViewport->SetCursorType(0);
        return 0;
    case 8: ShowMessage(18013); return 0;
    case 10:
        ShowMessage(18045);
        CloseSession();
        return 0;
    case 11: {
        KBasicString format;
        if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(29107, &format);
        char16_t buffer[512] = {};
        // The box text is a format taken from the UI strings, filled with 100 and 1 and cut to the
        // 512-unit buffer. question() gets the finished text, because by id it would show the raw
        // format.
        WideSnprintf(buffer, 512, format.c_str(), 100, 1);
        const KBasicString text(buffer);
        question(29107, 18048, &text);
        return 0;
    }
    case 13: return 0;
    case 14: question(29108, 18051, nullptr); return 0;
    case 15: {
        // As in the base mall, the record is read again from its start because the number follows
        // the result byte.
        message.Seek(0);
        SIBResultNumberRecord numbered;
        if (!ReadRecord(message, numbered)) return -1;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18058, numbered.dwNumber);
        return 0;
    }
    case 16: ShowMessage(18006); return 0;
    case 17: ShowMessage(18063); return 0;
    case 18: ShowMessage(18015); return 0;
    case 21:
        if (window) ClearRegionCart();
        ShowMessage(18016);
        return 0;
    case 22: ShowMessage(18076); return 0;
    case 23:
        if (window && KWindowManager::Exists() && CStringInfoManager::Exists()) {
            KBasicString text;
            // Codes 22 and 23 use the same string. Code 22 shows it as a plain message, while this
            // one puts it in a box whose answer goes to the window's storage callback.
            CStringInfoManager::Instance()->GetStringInfoData(18076, text);
            KWindowManager* manager = KWindowManager::Instance();
            manager->MessageBox(&text, 2, window, &KOrvanIBShopDlg_CN::OpenStorageWebCallBack, 4, 4, 1, 1, 0, 1, 0, 0,
                                0.0f, 0, 1, 1);
            manager->SetMsgBoxTag(eDialog_IBShopDlgCN);
        }
        return 0;
    case 24:
        if (KWindowManager::Exists() && CStringInfoManager::Exists()) {
            KBasicString text;
            CStringInfoManager::Instance()->GetStringInfoData(18075, text);
            KWindowManager* manager = KWindowManager::Instance();
            // This box has no owner and no callback, so it can appear even when the mall window
            // does not exist.
            manager->MessageBox(&text, 2, nullptr, nullptr, 6, 6, 1, 1, 0, 1, 0, 0, 0.0f, 0, 1, 1);
            manager->SetMsgBoxTag(eDialog_IBShopDlgCN);
        }
        return 0;
    case 25: ShowMessage(18077); return 0;
    default:
        MallLog(LOG_ERROR, u"CIBShopManager::ProcRecvIBCommand() eIBShopCmd_ShowErrorMsg byResult=%d\n",
                int32_t(result.byResult));
        return -1;
    }
    K_GUARD_END(u"CIBShopManager::ShowErrorMsgNew")
}

// ---- the catalogue -------------------------------------------------------------------

void CIBShopManager::ClearShowcaseTypeData() {
    // Shelves and the two special lists hold bare pointers to items that m_vecOwnedItems owns.
    // They are emptied before the items are freed, so no list is left with dangling pointers, even
    // for a moment.
    K_GUARD_BEGIN
    m_vecShowcases.clear();
    m_MustBuy.vecItems.clear();
    m_NewGoods.vecItems.clear();
    m_vecOwnedItems.clear();
    // Assigning a fresh shelf also resets its sort state and showcase id, so the fixed id has to
    // be written back after it.
    m_MustBuy = SIBShelfData();
    m_MustBuy.wShowcaseID = kMustBuyShowcase;
    m_NewGoods = SIBShelfData();
    m_NewGoods.wShowcaseID = kNewGoodsShowcase;
    // The must-buy cursor stays: a catalogue sent again goes on with the
    // rotation where it stood (GetMustBuyItemData starts again at the first
    // entry when the new list is shorter).
    K_GUARD_END(u"CIBShopManager::ClearShowcaseTypeData")
}

// Starts a new catalogue; the shelves follow in messages of their own and need the showcases made
// here. A refused entry returns -1 and the showcases added before it stay.
int CIBShopManager::SetShowcaseTypeData(CMessageReader& message) {
    K_GUARD_BEGIN
    SIBShowcaseHead head;
    if (!ReadRecord(message, head)) return -1;
    // A count whose entries run past the message is refused before the
    // catalogue of the session is let go: a cut message must not empty the mall.
    if (!ListFits(kNewReceiver, eIBShopCmd_NewIB_IBShopData_Showcase, message, head.byCount, SIBShowcaseEntry::kBytes))
        return -1;
    ClearShowcaseTypeData();
    if (head.byCount == 0) {
        MallLog(LOG_ERROR, u"eIBShopCmd_NewIB_IBShopData_Showcase ERROR: no showcase\n");
        return -1;
    }
    for (int32_t i = 0; i < head.byCount; ++i) {
        SIBShowcaseEntry entry;
        if (!ReadRecord(message, entry)) return -1;
        // The offset turns the server's type into the id used in the catalogue. The type itself
        // remains as the money kind below.
        const int32_t id = entry.wShowcaseTypeID + kShowcaseIdOffset;
        SIBShowcaseData* existing = nullptr;
        std::u16string name;
        // The 0 result means the id was found, so a second showcase of the same type is refused.
        // Two with one id would leave the later one out of reach, as the search stops at the
        // first.
        if (GetShowcaseByIndex(id, existing) == 0) {
            MallLog(LOG_ERROR, u"eIBShopCmd_NewIB_IBShopData_Showcase ERROR: showcase type %d twice\n",
                    int32_t(entry.wShowcaseTypeID));
            return -1;
        }
        if (entry.wShowcaseTypeID > 2) {
            MallLog(LOG_ERROR,
                    u"CIBShopManager::SetShowcaseTypeData() ERROR!! pShowcaseType->wShowcaseTypeID=%d not between %d to %d\n",
                    int32_t(entry.wShowcaseTypeID), 0, 2);
            return -1;
        }
        if (!MallFieldText(entry.szName, name)) {
            MallLog(LOG_ERROR, u"eIBShopCmd_NewIB_IBShopData_Showcase ERROR: the name of showcase %d has no end in its field\n", i);
            return -1;
        }
        auto showcase = std::make_unique<SIBShowcaseData>();
        showcase->wShowcaseID = uint16_t(id);
        showcase->strName = KBasicString(name);
        showcase->byMoneyKind = uint8_t(entry.wShowcaseTypeID);
        m_vecShowcases.push_back(std::move(showcase));
    }
    return 0;
    K_GUARD_END(u"CIBShopManager::SetShowcaseTypeData")
}

// Adds one shelf to a showcase received earlier. The shelf is built aside and joins the catalogue
// when all its goods are read, so a bad entry drops the shelf and changes nothing else.
int CIBShopManager::SetShelfData(CMessageReader& message) {
    K_GUARD_BEGIN
    SIBShelfHead head;
    if (!ReadRecord(message, head)) return -1;
    const int32_t showcaseId = head.wShowcaseTypeID + kShowcaseIdOffset;
    SIBShowcaseData* showcase = nullptr;
    std::u16string shelfName;
    const char16_t* fault = nullptr;
    // The order of the tests matters: the lookup sets the showcase pointer that the slot test
    // uses, and index 0 must be out before index - 1 is formed. Sort index 2 is free if the list
    // is shorter than two or its second slot is still null.
    if (head.byCount == 0)
        fault = u"no goods";
    else if (GetShowcaseByIndex(showcaseId, showcase) != 0)
        fault = u"its showcase was not received";
    else if (head.wShelfSortIndex == 0)
        fault = u"sort index 0";
    else if (size_t(head.wShelfSortIndex) <= showcase->vecShelves.size() && showcase->vecShelves[head.wShelfSortIndex - 1])
        fault = u"its sort index is taken";
    else if (!MallFieldText(head.szName, shelfName))
        fault = u"its name has no end in its field";
    if (fault) {
        MallLog(LOG_ERROR, u"eIBShopCmd_NewIB_IBShopData_ShelfItem ERROR: shelf %d of showcase %d dropped, %s\n",
                int32_t(head.wShelfID), showcaseId, fault);
        return -1;
    }
    if (!ListFits(kNewReceiver, eIBShopCmd_NewIB_IBShopData_ShelfItem, message, head.byCount,
                  SIBShowCaseItemData::kBytes))
        return -1;
    auto shelf = std::make_unique<SIBShelfData>();
    shelf->wShowcaseID = uint16_t(showcaseId);
    shelf->wShelfID = head.wShelfID;
    shelf->strName = KBasicString(shelfName);
    shelf->wShelfSortIndex = head.wShelfSortIndex;
    std::vector<std::unique_ptr<SIBShelfItemData>> items;
    for (int32_t i = 0; i < head.byCount; ++i) {
        SIBShowCaseItemData entry;
        if (!ReadRecord(message, entry)) return -1;
        SItemTableHooks::SItemMallLook look;
        // One item missing from the item table drops the whole shelf. The items made so far are
        // freed with the local vector.
        if (!SItemTableHooks::MallLook(entry.unItemID, look)) {
            MallLog(LOG_ERROR, u"CIBShopManager::SetShelfData() ERROR!! pResp->ozShowCaseItemData[%d].unItemID=%d not found\n",
                    i, int32_t(entry.unItemID));
            MallLog(LOG_ERROR, u"eIBShopCmd_NewIB_IBShopData_ShelfItem ERROR: shelf %d of showcase %d dropped\n",
                    int32_t(head.wShelfID), showcaseId);
            return -1;
        }
        auto item = std::make_unique<SIBShelfItemData>();
        item->wShowcaseID = uint16_t(showcaseId);
        item->wShelfID = head.wShelfID;
        item->strShelfName = shelf->strName;
        item->unItemID = entry.unItemID;
        item->wOnSaleDays = entry.wOnSaleDays;
        item->byBundleCount = entry.byBundleCount;
        item->unPrice = entry.unPrice;
        item->unSalePrice = entry.unSalePrice;
        item->bMustBuy = entry.bMustBuy != 0;
        item->wPopularity = entry.wPopularity;
        // The money kind is the low byte of the showcase type, the same number the showcase itself
        // carries.
        item->byMoneyKind = uint8_t(head.wShowcaseTypeID & 0xFF);
        item->unStuffID = entry.unStuffID;
        items.push_back(std::move(item));
    }
    // The whole shelf read: it joins the catalogue.
    for (auto& item : items) {
        // The pointer is taken before the item is moved to its owner; after the move item.get()
        // would be null. The item itself stays at its address, so one item can stand in its shelf,
        // the must-buy list and the new-goods list at once.
        shelf->vecItems.push_back(item.get());
        if (item->bMustBuy) m_MustBuy.vecItems.push_back(item.get());
        if (item->wOnSaleDays <= kNewGoodsDays) m_NewGoods.vecItems.push_back(item.get());
        m_vecOwnedItems.push_back(std::move(item));
    }
    // Shelves may arrive in any order. A first shelf with sort index 3 makes three slots and
    // leaves 1 and 2 null until theirs come, which is why code that walks vecShelves tests for
    // null.
    if (showcase->vecShelves.size() < head.wShelfSortIndex) showcase->vecShelves.resize(head.wShelfSortIndex);
    showcase->vecShelves[head.wShelfSortIndex - 1] = std::move(shelf);
    if (head.byLast == 1) {
        // The version is stored with the last shelf, so a catalogue that breaks off halfway is not
        // recorded under the new version.
        m_qwShowcaseDataVersion = head.qwShowcaseVersion;
        if (s_pfnUpdateIBItemGuideInfo) s_pfnUpdateIBItemGuideInfo();
        m_bTreeRebuildPending = 1;
        // The sort runs after all shelves are in, so the must-buy and new-goods lists are ordered
        // as a whole.
        SortAllShelfStuff(eSortKind_Time);
        // The other half of the wait in the session data case: if that message has already come,
        // the page is shown now.
        if (!bDefaultPagePending)
            bDefaultPagePending = 1;
        else
            ShowNewIBShopDefaultPage();
    }
    return 0;
    K_GUARD_END(u"CIBShopManager::SetShelfData")
}

// Fills the same page slots as the normal goods but keeps at most two entries. All entries sent
// must still fit the payload, including those that are then ignored.
int CIBShopManager::SetSpecialSalePage(CMessageReader& message) {
    K_GUARD_BEGIN
    SIBSpecialSaleHead head;
    if (!ReadRecord(message, head)) return -1;
    if (!ListFits(kNewReceiver, eIBShopCmd_NewIB_SpecialSalePage, message, head.byCount, SIBSpecialSaleEntry::kBytes))
        return -1;
    if (head.byCount == 0) {
        // An empty page still reaches the window: the sale page empties.
        m_nStuffCount = 0;
        m_nPageCount = 0;
        // An empty page counts as state 2, the state that has no value of its own.
        m_nSpecialSaleState = 2;
        m_adwSpecialSaleValue[0] = 0;
        RefreshSpecialSaleWindow();
        return 0;
    }
    // The state is checked before a member is written, so an unknown one leaves the page on show
    // as it was.
    if (head.byState > 2) {
        MallLog(LOG_ERROR, u"CIBShopManager::ProcRecvNewIBCommand() special sale state %d, page kept\n",
                int32_t(head.byState));
        return -1;
    }
    const int32_t kept = std::min<int32_t>(head.byCount, 2);
    SIBSpecialSaleEntry entries[2];
    for (int32_t i = 0; i < kept; ++i)
        if (!ReadRecord(message, entries[i])) return -1;
    m_nFirstSelector = entries[0].byMoneyKind;
    m_nSecondSelector = entries[0].byCategory;
    m_nSpecialSaleState = head.byState;
    // State 0 brings three values, state 1 one, and state 2 sets the first to 0. In states 1 and 2
    // the second and third keep their former numbers, so the state must be read along with them.
    if (head.byState == 0) {
        for (int32_t i = 0; i < 3; ++i) m_adwSpecialSaleValue[i] = head.dwValue[i];
    } else if (head.byState == 1) {
        m_adwSpecialSaleValue[0] = head.dwValue[0];
    } else {
        m_adwSpecialSaleValue[0] = 0;
    }
    m_nStuffCount = kept;
    m_nPageCount = head.byPageCount;
    for (int32_t i = 0; i < kStuffCount; ++i) {
        SIBStuffData& stuff = m_aStuff[i];
        stuff.Clear();
        // The slot has been cleared by now, so those past the kept entries stay empty.
        if (i >= kept) continue;
        const SIBSpecialSaleEntry& entry = entries[i];
        if (!FillItemLook(stuff, entry.unItemID)) continue;
        stuff.byBundleCount = entry.byBundleCount;
        stuff.byMaxBuyCount = entry.byMaxBuyCount;
        stuff.strPrice = Decimal(entry.unPrice);
        stuff.strSalePrice = Decimal(entry.unSalePrice);
        stuff.strPrice3 = KBasicString(u"0");
        stuff.bSalePrice = entry.unSalePrice != 0;
        stuff.unStuffID = entry.unStuffID;
        stuff.unItemID = entry.unItemID;
        stuff.byMoneyKind = entry.byMoneyKind;
        stuff.byCategory = entry.byCategory;
        stuff.byPageNo = entry.byPageNo;
        // The index is the slot on this page instead of one from the message, and the category
        // also serves as the shelf id.
        stuff.byIndex = uint8_t(i);
        stuff.wShelfID = entry.byCategory;
    }
    RefreshSpecialSaleWindow();
    return 0;
    K_GUARD_END(u"CIBShopManager::SetSpecialSalePage")
}

void CIBShopManager::RefreshSpecialSaleWindow() {
    K_GUARD_BEGIN
    if (KOrvanIBShopDlg* window = NewMall() ? EditionWindow() : nullptr) {
        // The button state is set with a fixed first selector of 2, while the sale page gets the
        // selector stored from the goods.
        window->RefreshButtonState(2, m_nSecondSelector);
        // The normal list is emptied so its goods do not stay beside the sale page. The cast gives
        // null for another page type, and the step is then skipped.
        if (auto* goods = dynamic_cast<KIBStuffListPage*>(window->m_pStuffListPage)) goods->ClearData();
        if (KIBSpecialSalePage_CN* sale = KIBSpecialSalePage_CN::Find()) {
            sale->ClearData();
            sale->SetData(m_nFirstSelector, m_nSecondSelector, *this, m_adwSpecialSaleValue[0], m_adwSpecialSaleValue[1],
                          m_adwSpecialSaleValue[2]);
        }
    }
    K_GUARD_END(u"CIBShopManager::RefreshSpecialSaleWindow")
}

int CIBShopManager::SetBulletin(CMessageReader& message) {
    K_GUARD_BEGIN
    SIBBulletinHead head;
    if (!ReadRecord(message, head)) return -1;
    if (!ListFits(kNewReceiver, eIBShopCmd_NewIB_Bulletin, message, head.byCount, SIBBulletinLine::kBytes)) return -1;
    // All lines are read and checked before the version or the window changes. One bad line
    // therefore keeps the old bulletin and its version together.
    std::vector<std::u16string> lines(head.byCount);
    for (int32_t i = 0; i < head.byCount; ++i) {
        SIBBulletinLine line;
        if (!ReadRecord(message, line)) return -1;
        if (!MallFieldText(line.szText, lines[size_t(i)])) {
            MallLog(LOG_ERROR, u"CIBShopManager::ProcRecvNewIBCommand() bulletin line %d has no end in its field, dropped\n", i);
            return -1;
        }
    }
    // The version is stored even when the window does not exist, and the lines are then let go.
    m_qwBulletinDataVersion = head.qwVersion;
    if (KOrvanIBShopDlg_CN* window = KOrvanIBShopDlg_CN::Find()) {
        window->DelBulletinData();
        for (const std::u16string& line : lines) {
            auto cells = std::make_unique<SBulletinContent>();
            // The text is cut to the size of the cell array, and the count is set to match, so the
            // loop cannot write past the end.
            const size_t n = std::min<size_t>(line.size(), SBulletinContent::kMaxCells);
            cells->m_wCount = uint16_t(n);
            for (size_t i = 0; i < n; ++i) {
                SColorTextChar& cell = cells->m_aCells[i];
                cell.m_byBlink = 0;
                cell.m_wChar = line[i];
                // The width stays 0 when there is no renderer or it gives none.
                float width = 0.0f;
                if (g_KRenderInterface) g_KRenderInterface->GetCharWidth(line[i], width, 14, 0);
                cell.m_fWidth = width;
                cell.m_Color = KColor{255, 0, 0, 0};
            }
            // A line longer than the ticker takes (513 cells and more) is
            // dropped by the window.
            window->AddBulletinData(*cells);
        }
    }
    return 0;
    K_GUARD_END(u"CIBShopManager::SetBulletin")
}

// Returns 0 and the showcase when found, or -1 and null. The pointer belongs to m_vecShowcases and
// ends with the next ClearShowcaseTypeData.
int CIBShopManager::GetShowcaseByIndex(int32_t showcaseId, SIBShowcaseData*& out) {
    K_GUARD_BEGIN
    for (auto& showcase : m_vecShowcases)
        if (showcase->wShowcaseID == showcaseId) {
            out = showcase.get();
            return 0;
        }
    out = nullptr;
    return -1;
    K_GUARD_END(u"CIBShopManager::GetShowcaseByIndex")
}

int CIBShopManager::GetShelfByIndex(int32_t showcaseId, int32_t shelfIndex, SIBShelfData*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    // The two collected lists are single shelves, so the shelf index is ignored for them and
    // callers pass -1.
    if (showcaseId == kMustBuyShowcase) {
        out = &m_MustBuy;
        return 0;
    }
    if (showcaseId == kNewGoodsShowcase) {
        out = &m_NewGoods;
        return 0;
    }
    SIBShowcaseData* showcase = nullptr;
    // Shelf indexes count from 1. With three slots, 3 gives the last one, while 0 and 4 return -1;
    // so does a slot that has not been filled.
    if (GetShowcaseByIndex(showcaseId, showcase) != 0 || shelfIndex < 1 ||
        size_t(shelfIndex) > showcase->vecShelves.size())
        return -1;
    out = showcase->vecShelves[size_t(shelfIndex - 1)].get();
    return out ? 0 : -1;
    K_GUARD_END(u"CIBShopManager::GetShelfByIndex")
}

// Moves on by one with each call: a list of three gives entries 0, 1, 2 and then 0 again. Reading
// the item therefore has a side effect, and a caller that needs it twice should keep the result.
const SIBShelfItemData* CIBShopManager::GetMustBuyItemData() {
    K_GUARD_BEGIN
    if (m_MustBuy.vecItems.empty()) return nullptr;
    if (m_nMustBuyCursor >= m_MustBuy.vecItems.size()) m_nMustBuyCursor = 0;
    const SIBShelfItemData* item = m_MustBuy.vecItems[m_nMustBuyCursor];
    m_nMustBuyCursor = (m_nMustBuyCursor + 1) % m_MustBuy.vecItems.size();
    return item;
    K_GUARD_END(u"CIBShopManager::GetMustBuyItemData")
}

void CIBShopManager::SortStuff(int32_t showcaseId, int32_t shelfIndex, int32_t kind) {
    K_GUARD_BEGIN
    SIBShelfData* shelf = nullptr;
    if (GetShelfByIndex(showcaseId, shelfIndex, shelf) != 0 || !shelf || shelf->vecItems.empty()) return;
    // Asking for the same kind again turns the direction round, and a new kind starts with the
    // flag at 1. Price, price, time gives flags 1, 0, 1.
    if (shelf->eSort != eSortKind_None && shelf->eSort == kind)
        shelf->bySortFlag = shelf->bySortFlag ? 0 : 1;
    else {
        shelf->eSort = kind;
        shelf->bySortFlag = 1;
    }
    // The flag does not mean ascending for every key. When set, on-sale days and money kind rise,
    // but price and popularity fall: prices 50 and 80 of one money kind come out as 80, 50.
    const bool up = shelf->bySortFlag != 0;
    // A strict weak ordering: the kind's keys, then the item id ascending;
    // equal item ids keep their order (stable sort).
    auto before = [kind, up](const SIBShelfItemData* a, const SIBShelfItemData* b) {
        switch (kind) {
        case eSortKind_Time:
            if (a->wOnSaleDays != b->wOnSaleDays) return up ? a->wOnSaleDays < b->wOnSaleDays : a->wOnSaleDays > b->wOnSaleDays;
            break;
        case eSortKind_Price:
            // Prices in different money kinds cannot be compared, so goods are grouped by kind
            // first and the price decides within a kind.
            if (a->byMoneyKind != b->byMoneyKind) return up ? a->byMoneyKind < b->byMoneyKind : a->byMoneyKind > b->byMoneyKind;
            if (a->EffectivePrice() != b->EffectivePrice())
                return up ? a->EffectivePrice() > b->EffectivePrice() : a->EffectivePrice() < b->EffectivePrice();
            break;
        case eSortKind_Popular: {
            // Popularity counts for must-buy items alone. Another item with popularity 90 is
            // ranked as 0, behind a must-buy item with 5 when the flag is set.
            const uint16_t ka = a->bMustBuy ? a->wPopularity : 0, kb = b->bMustBuy ? b->wPopularity : 0;
            if (ka != kb) return up ? ka > kb : ka < kb;
            break;
        }
        default: break;
        }
        return a->unItemID < b->unItemID;
    };
    if (kind != eSortKind_Time && kind != eSortKind_Price && kind != eSortKind_Popular) {
        MallLog(LOG_WARNING, u"CIBShopManager::SortStuff() WARNING!! eSortKind=%d not found\n", kind);
        return;
    }
    std::stable_sort(shelf->vecItems.begin(), shelf->vecItems.end(), before);
    K_GUARD_END(u"CIBShopManager::SortStuff")
}

// Goes through SortStuff, so a second call with the same kind turns the direction of lists already
// sorted by it. Null slots are skipped, and the two special lists are sorted on their own, as they
// hold their own order of the shared items.
void CIBShopManager::SortAllShelfStuff(int32_t kind) {
    K_GUARD_BEGIN
    for (auto& showcase : m_vecShowcases)
        for (auto& shelf : showcase->vecShelves)
            if (shelf) SortStuff(showcase->wShowcaseID, shelf->wShelfSortIndex, kind);
    SortStuff(kMustBuyShowcase, -1, kind);
    SortStuff(kNewGoodsShowcase, -1, kind);
    K_GUARD_END(u"CIBShopManager::SortAllShelfStuff")
}

// Finds the first ordinary shelf that holds the item and sets showcase and shelf. The page stays
// -1 even on success, and all three stay -1 when nothing matches. The must-buy and new-goods lists
// are not searched.
void CIBShopManager::GetIBItemShelfInfo(SIBItemPageInfo& info) {
    K_GUARD_BEGIN
    info.nShowcaseID = info.nShelfIndex = info.nPage = -1;
    for (auto& showcase : m_vecShowcases)
        for (auto& shelf : showcase->vecShelves) {
            if (!shelf) continue;
            for (const SIBShelfItemData* item : shelf->vecItems)
                if (item->unItemID == info.unItemID) {
                    info.nShowcaseID = showcase->wShowcaseID;
                    info.nShelfIndex = shelf->wShelfSortIndex;
                    return;
                }
        }
    K_GUARD_END(u"CIBShopManager::GetIBItemShelfInfo")
}

// Takes the first guide entry whose item is really on its shelf. info is written on success alone;
// without a guide hook, or with no match, it returns -1 and leaves info as it was.
int CIBShopManager::GetIBItemPageInfo(int32_t guideType, SIBItemPageInfo& info) {
    K_GUARD_BEGIN
    std::vector<SGuideGoods> goods;
    if (!s_pfnGuideGoods || !s_pfnGuideGoods(guideType, goods)) return -1;
    for (const SGuideGoods& entry : goods) {
        if (entry.nShowcaseID == -1) continue;
        SIBShelfData* shelf = nullptr;
        if (GetShelfByIndex(entry.nShowcaseID, entry.nShelfID, shelf) != 0 || !shelf) continue;
        for (size_t k = 0; k < shelf->vecItems.size(); ++k)
            if (shelf->vecItems[k]->unItemID == entry.unItemID) {
                info.unItemID = entry.unItemID;
                info.nShowcaseID = entry.nShowcaseID;
                info.nShelfIndex = entry.nShelfID;
                // Pages count from 0 and follow the current sort order: with kStuffCount goods to
                // a page, position kStuffCount - 1 is on page 0 and kStuffCount on page 1. Sorting
                // the shelf afterwards can make the number stale.
                info.nPage = int32_t(k / kStuffCount);
                return 0;
            }
    }
    return -1;
    K_GUARD_END(u"CIBShopManager::GetIBItemPageInfo")
}

void CIBShopManager::SetNewIBStuffPageData(int32_t showcaseId, int32_t shelfIndex, int32_t page) {
    K_GUARD_BEGIN
    SIBShelfData* shelf = nullptr;
    if (GetShelfByIndex(showcaseId, shelfIndex, shelf) != 0 || !shelf) return;
    m_nFirstSelector = showcaseId;
    m_nSecondSelector = shelfIndex;
    const int32_t n = int32_t(shelf->vecItems.size());
    // Rounds up, so kStuffCount + 1 goods make two pages. An empty shelf has 0 pages, and even
    // page 0 then returns at the next line with the slots unchanged.
    m_nPageCount = (n + kStuffCount - 1) / kStuffCount;
    if (page < 0 || page >= m_nPageCount) return;
    const int32_t first = std::min(page * kStuffCount, n);
    // The last page may be short; m_nStuffCount is then the rest, and the loop below clears the
    // remaining slots.
    const int32_t last = std::min(first + kStuffCount, n);
    m_nStuffCount = last - first;
    for (int32_t r = 0; r < kStuffCount; ++r) {
        SIBStuffData& stuff = m_aStuff[r];
        stuff.Clear();
        if (r >= m_nStuffCount) continue;
        const int32_t k = first + r;
        const SIBShelfItemData& item = *shelf->vecItems[size_t(k)];
        if (!FillItemLook(stuff, item.unItemID)) continue;
        stuff.byBundleCount = item.byBundleCount;
        stuff.byMaxBuyCount = 24;
        stuff.strPrice = Decimal(item.unPrice);
        stuff.strSalePrice = Decimal(item.unSalePrice);
        stuff.strPrice3 = KBasicString(u"0");
        stuff.bSalePrice = item.unSalePrice != 0;
        stuff.unStuffID = item.unStuffID;
        stuff.unItemID = item.unItemID;
        stuff.byMoneyKind = item.byMoneyKind;
        stuff.byCategory = uint8_t(shelfIndex);
        stuff.byPageNo = uint8_t(page);
        // The index is the position on the whole shelf, not the slot on the page, so it goes on
        // counting from one page to the next.
        stuff.byIndex = uint8_t(k);
        stuff.bNew = item.wOnSaleDays <= kNewGoodsDays;
        stuff.wShelfID = item.wShelfID;
    }
    // The slots are filled even without a window. The list page is refreshed last because SetData
    // is given this manager to read.
    KOrvanIBShopDlg* window = NewMall() ? EditionWindow() : nullptr;
    if (!window) return;
    window->RefreshButtonState(showcaseId, shelfIndex);
    if (KIBStuffListPage_CN* goods = KIBStuffListPage_CN::Find()) {
        goods->ClearData();
        goods->SetData(showcaseId, shelfIndex, *this);
    }
    K_GUARD_END(u"CIBShopManager::SetNewIBStuffPageData")
}

void CIBShopManager::UpdateWallet(KOrvanIBShopDlg* window, int32_t balance, bool secondText) {
    K_GUARD_BEGIN
    auto* region = dynamic_cast<KOrvanIBShopDlg_CN*>(window);
    if (!region || !region->m_pWalletPage) return;
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(secondText ? 18102 : 18103, text);
    region->m_pWalletPage->UpdateMyWalletData(balance, text);
    K_GUARD_END(u"CIBShopManager::UpdateWallet")
}

void CIBShopManager::ShowNewIBShopDefaultPage() {
    K_GUARD_BEGIN
    bDefaultPagePending = 0;
    KOrvanIBShopDlg* window = NewMall() ? EditionWindow() : nullptr;
    // A window that is already open keeps the page the player is looking at. A waiting tree
    // rebuild stays marked for the next time.
    if (!window || !window->IsHidden()) return;
    if (m_bTreeRebuildPending) {
        window->LoadIBPageTableCreateTreeCtrl();
        m_bTreeRebuildPending = 0;
    }
    // Each showing takes the next item of the rotation. With an empty must-buy list the window is
    // given zeros, which replace the former item.
    if (const SIBShelfItemData* must = GetMustBuyItemData())
        window->SetMustBuyItemData(must->byMoneyKind, must->unItemID, uint32_t(must->EffectivePrice()),
                                   must->byBundleCount);
    else
        window->SetMustBuyItemData(0, 0, 0, 0);
    SIBItemPageInfo info;
    if (GetIBItemPageInfo(nGuideType, info) == 0) {
        SetNewIBStuffPageData(info.nShowcaseID, info.nShelfIndex, info.nPage);
        // The guide's wish is fulfilled once and then reset. If its goods were not found,
        // nGuideType stays, and the must-buy list is shown from its first page.
        nGuideType = kDefaultGuideType;
    } else {
        SetNewIBStuffPageData(kMustBuyShowcase, -1, 0);
    }
    // Tree, must-buy item and goods are set before the window is locked open, and the page is
    // switched last.
    if (KWindowManager::Exists()) KWindowManager::Instance()->LockDialog(eDialog_IBShopDlgCN, 0, 1, 0);
    window->RefreshShowPage(3, 1, 0);
    K_GUARD_END(u"CIBShopManager::ShowNewIBShopDefaultPage")
}
