// The region mall's goods page and lines (811, child 8).
#include <algorithm>
#include <cstring>

#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "mall/KIBCartListPage.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KIBStuffListLine_CN, KIBStuffListLine, 0)
IMPLEMENT_KRUNTIME_CLASS(KIBStuffListPage_CN, KIBStuffListPage, 0)

namespace {

constexpr uint16_t kRegionBoxTag = 811;
const KColor kLineWhite{255, 255, 255, 255};

template <class... A>
void GoodsLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

// The same switch that the base line reads, used the other way round: the cart and buying code
// here goes on only while it is on.
bool GoodsNewMall() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI); }

KOrvanIBShopDlg_CN* GoodsWindow() { return KOrvanIBShopDlg_CN::Find(); }

// A plain notice box without a callback, for refusals that need no answer. It does not touch the
// pending flag, so it leaves an open question alone.
void GoodsNotice(uint32_t uiText) {
    if (!KWindowManager::Exists()) return;
    KWindowManager* manager = KWindowManager::Instance();
    KBasicString text;
    manager->GetUIStringbyID(int32_t(uiText), &text);
    manager->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
    manager->SetMsgBoxTag(kRegionBoxTag);
}

void GoodsMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

KBasicString GoodsString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The tokens of the open questions: an answer must match its question.
uint32_t g_nBuyToken = 0;
// Each kind of question has its own counter and its own stored record, so asking one does not make
// an open question of the other kind stale.
uint32_t g_nCartToken = 0;

// Returns false and leaves token as it was when the data is missing or not exactly the size of a
// token, so no stray memory is read.
bool TokenOf(void* data, int32_t size, uint32_t& token) {
    if (!data || size != int32_t(sizeof(token))) return false;
    std::memcpy(&token, data, sizeof(token));
    return true;
}

}  // namespace

// ---- the line ------------------------------------------------------------------------

void KIBStuffListLine_CN::class_PropertiesSetup() {}

void KIBStuffListLine_CN::Destroy() {
    K_GUARD_BEGIN
    if (s_pfnForgetLine) s_pfnForgetLine(this);
    KIBStuffListLine::Destroy();
    K_GUARD_END(u"KIBStuffListLine_CN::Destroy")
}

void KIBStuffListLine_CN::InitWindow() {
    K_GUARD_BEGIN
    KIBStuffListLine::InitWindow();
    // Child 7 follows the seven children that the base InitWindow takes. The count is tested
    // first, so a layout made for the base line gives a null button and a warning.
    m_pBuyNowBtn = m_vecChild.Count() > 7 ? dynamic_cast<KButtonBase*>(m_vecChild[7]) : nullptr;
    if (!m_pBuyNowBtn) GoodsLog(LOG_WARNING, u"KIBStuffListLine_CN: the layout has no buy-right-now button (child 7)\n");
    // Run again because the base InitWindow did its refresh before m_pBuyNowBtn was set; without
    // this, the button would not be hidden on an empty line.
    RefreshLine(0);
    K_GUARD_END(u"KIBStuffListLine_CN::InitWindow")
}

void KIBStuffListLine_CN::SetData(const SIBStuffData& record) {
    K_GUARD_BEGIN
    KIBStuffListLine::SetData(record);
    const int32_t region = KSystemConfig::LoadedRegionNo();
    // The starting count depends on the region: above 2 it is 1, otherwise 0. From 0 the player
    // has to raise the count first, since both the cart and the buy-now code refuse a count below
    // 1.
    m_Record.nBuyCount = region > 2 ? 1 : 0;
    m_Record.bNew = record.bNew;
    m_Record.wShelfID = record.wShelfID;
    if (KOrvanIBShopDlg_CN* shop = GoodsWindow())
        if (m_pBuyNowBtn) m_pBuyNowBtn->SetButtonDefaultState(shop->m_bPurchasesBlocked ? 2 : 0);
    // The count was changed after the base filled the record, so its text has to be made again.
    UpdateCount();
    K_GUARD_END(u"KIBStuffListLine_CN::SetData")
}

void KIBStuffListLine_CN::RefreshLine(int32_t filled) {
    K_GUARD_BEGIN
    KIBStuffListLine::RefreshLine(filled);
    if (filled) {
        m_strBackPic = KBasicString(u"SHOPPAGE.MAL022CN");
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(m_strBackPic.c_str());
    }
    if (m_pBuyNowBtn) m_pBuyNowBtn->ShowWindow(filled ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KIBStuffListLine_CN::RefreshLine")
}

void KIBStuffListLine_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KIBStuffListLine::RenderWindow(origin, mode);
    // The badge goes into the dialog's cache with the line's texts.
    if (m_bHidden || !m_bFilled || !m_Record.bNew || !g_KRenderInterface || (mode == 0 && m_bCached)) return;
    KBasicString badge;
    // The badge's picture comes from the effect hook; when it is unset or finds nothing, the line
    // goes without a badge.
    if (KOrvanIBShopDlg::s_pfnEffectPicture && KOrvanIBShopDlg::s_pfnEffectPicture(811, 4, badge))
        g_KRenderInterface->DrawTile(badge, 0.0f, 0.0f, float(origin.x + m_nX), float(origin.y + m_nY + 40), 37.0f,
                                     25.0f, 1.0f, 1.0f, 0, &kLineWhite, 0, 0, 1);
    K_GUARD_END(u"KIBStuffListLine_CN::RenderWindow")
}

// Takes the buy-now click for itself. The other clicks, for cart, raise, lower and try-on, go
// through the base's switch.
int KIBStuffListLine_CN::OnCommand(uint32_t command, intptr_t parameter) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == eCmd_LClick && int32_t(parameter) == eParam_BuyNow) {
        OnBuyRightNow();
        return 1;
    }
    return KIBStuffListLine::OnCommand(command, parameter);
    K_GUARD_END(u"KIBStuffListLine_CN::OnCommand")
}

// The cart and buy-now buttons get a short text, 18069 or 18070. For anything else, the icon
// included, the base decides whether there is a tip.
int KIBStuffListLine_CN::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                      int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    const uint32_t id = hovered && hovered == m_pCartBtn ? 18069u : hovered && hovered == m_pBuyNowBtn ? 18070u : 0u;
    if (!id) return KIBStuffListLine::QueryTipData(hovered, data, startMode, direction, index);
    if (startMode) *startMode = 3;
    // The buffer is shared with the base's icon tip and lines are added to it, so it has to be
    // emptied first.
    m_TipData.Clear();
    m_TipData.AddNewLineString(GoodsString(id), 290, 290, kLineWhite, 1, 0);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KIBStuffListLine_CN::QueryTipData")
}

// Does what the base method does, but for the new mall: it needs the switch on and works on the
// cart page directly instead of through the dialog.
void KIBStuffListLine_CN::OnPutInCart() {
    K_GUARD_BEGIN
    if (m_Record.nBuyCount < 1 || m_Record.nBuyCount > m_Record.byMaxBuyCount || !GoodsNewMall()) return;
    KOrvanIBShopDlg_CN* shop = GoodsWindow();
    KIBCartListPage_CN* cart = KIBCartListPage_CN::Find();
    if (!shop || !cart) return;
    // As in the base, -1 stands for a cart without a kind of money yet. Goods of the same kind go
    // in at once; the rest need the player's yes.
    if (cart->m_nMoneyKind == -1 || cart->m_nMoneyKind == m_Record.byMoneyKind) {
        cart->AddToCart(m_Record);
        return;
    }
    if (SMainPlayerHooks::IsMessageBoxPending() || !KWindowManager::Exists()) return;
    SMainPlayerHooks::SetMessageBoxPending(1);
    // Kept as a copy for the callback, since SetData may put other goods on this line before the
    // answer comes.
    s_CartQuestion = m_Record;
    const uint32_t token = ++g_nCartToken;
    const KBasicString text = GoodsString(18052);
    KWindowManager* manager = KWindowManager::Instance();
    manager->MessageBox(&text, 24, this, &KIBStuffListLine_CN::MessageDlgCallBack, 4, 4, 1, 0, 0, 0, &token,
                        int32_t(sizeof(token)), 0.0f, 0, 0, 0);
    manager->SetMsgBoxTag(kRegionBoxTag);
    K_GUARD_END(u"KIBStuffListLine_CN::OnPutInCart")
}

// The flag is released and the stored question taken out before the answer is looked at, so a no
// also ends the question and the next one can be asked.
void KIBStuffListLine_CN::MessageDlgCallBack(void*, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    std::optional<SIBStuffData> question;
    question.swap(s_CartQuestion);
    uint32_t token = 0;
    if (answer != 8) {
        if (answer != 16) GoodsLog(LOG_WARNING, u"KIBStuffListLine_CN: cart question answered %d; taken as no\n", answer);
        return;
    }
    // The token is read only after a yes. An answer passes if a question was waiting, the data has
    // the right size and the number is that of the newest question.
    if (!question || !TokenOf(data, size, token) || token != g_nCartToken) {
        GoodsLog(LOG_WARNING, u"KIBStuffListLine_CN: an answer to a cart question that is no longer open\n");
        return;
    }
    // The switch and the window are tested again, as either may have changed while the box was
    // open.
    if (!GoodsNewMall() || !GoodsWindow()) return;
    if (KIBCartListPage_CN* cart = KIBCartListPage_CN::Find()) {
        // Emptying comes before adding: the cart may not mix kinds of money, and the old goods are
        // of another kind.
        cart->ClearData();
        cart->AddToCart(*question);
    }
    K_GUARD_END(u"KIBStuffListLine_CN::MessageDlgCallBack")
}

// The price of one unit as the line shows it, chosen in the order RenderWindow uses: sale price,
// then third price, then the usual one. With a price of "100" and a sale price of "80" marked as
// on, it gives 80.
int32_t KIBStuffListLine_CN::UnitPrice() const {
    K_GUARD_BEGIN
    if (m_Record.bSalePrice) return m_Record.strSalePrice.ToInt();
    if (CIBShopManager::Instance()->bPrice3Active && m_Record.bPrice3) return m_Record.strPrice3.ToInt();
    return m_Record.strPrice.ToInt();
    K_GUARD_END(u"KIBStuffListLine_CN::UnitPrice")
}

// Checks a purchase and asks the player about it; nothing is sent from here. The tests that need
// no box come first, so a refusal does not set the pending flag.
void KIBStuffListLine_CN::OnBuyRightNow() {
    K_GUARD_BEGIN
    CIBShopManager* mall = CIBShopManager::Instance();
    // A request is still unanswered; a second click gets message 18014 instead of buying twice.
    if (mall->bBuyPending) {
        GoodsMessage(18014);
        return;
    }
    if (m_Record.nBuyCount <= 0 || m_Record.nBuyCount > m_Record.byMaxBuyCount) {
        GoodsNotice(29105);
        return;
    }
    if (!m_Record.unItemID || !s_pfnBuyRoom) return;
    const int32_t room = s_pfnBuyRoom(m_Record.unItemID);
    // A negative result is no usable amount of room, so the click ends without a notice. Zero goes
    // on to the comparison below and gets the notice there.
    if (room < 0) return;
    // Room is needed for each item in each bundle: 3 bundles of 10 need 30, so room for 29 gives
    // notice 29103.
    if (room < int32_t(m_Record.byBundleCount) * m_Record.nBuyCount) {
        GoodsNotice(29103);
        return;
    }
    if (SMainPlayerHooks::IsMessageBoxPending() || !KWindowManager::Exists()) return;
    SMainPlayerHooks::SetMessageBoxPending(1);
    KWindowManager* manager = KWindowManager::Instance();
    KBasicString money;
    // The names of the money kinds lie one after another from 7061, so kind 2 reads 7063.
    manager->GetUIStringbyID(7061 + m_Record.byMoneyKind, &money);
    // The total in the question only, from the shown unit price: 3 at 80 reads 240.
    const int32_t total = UnitPrice() * m_Record.nBuyCount;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPGIVEGIFT)) {
        // The confirmation window holds the choice; the flag is not kept.
        SMainPlayerHooks::SetMessageBoxPending(0);
        KBasicString format, text;
        manager->GetUIStringbyID(29111, &format);
        // Strings 29111 and 29102 must take their values in this order: count, name, total, money
        // name. A changed text with another order would read the wrong kinds of argument.
        text.sprintf(format.c_str(), m_Record.nBuyCount, m_Record.strName.c_str(), total, money.c_str());
        // The hook gets the line itself, the finished text and whether a gift may be offered. If
        // it is missing or fails, the purchase ends here with a warning.
        if (!s_pfnShowBuyConfirm || !s_pfnShowBuyConfirm(this, text, IsCanGiveGift()))
            GoodsLog(LOG_WARNING, u"KIBStuffListLine_CN::OnBuyRightNow: no confirmation window (814); nothing bought\n");
        return;
    }
    KBasicString format, text;
    manager->GetUIStringbyID(29102, &format);
    text.sprintf(format.c_str(), m_Record.nBuyCount, m_Record.strName.c_str(), total, money.c_str());
    // Stored with its count, so that a yes buys what the text named even if the line has been
    // filled again.
    s_BuyQuestion = m_Record;
    const uint32_t token = ++g_nBuyToken;
    manager->MessageBox(&text, 24, this, &KIBStuffListLine_CN::MessageDlgCallBack_BuyRightNow, 4, 4, 1, 0, 0, 0,
                        &token, int32_t(sizeof(token)), 0.0f, 0, 0, 0);
    manager->SetMsgBoxTag(kRegionBoxTag);
    K_GUARD_END(u"KIBStuffListLine_CN::OnBuyRightNow")
}

// Works like the cart callback, with the buy question's own record and counter, and sends the
// stored goods as a purchase that is not a gift.
void KIBStuffListLine_CN::MessageDlgCallBack_BuyRightNow(void*, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    std::optional<SIBStuffData> question;
    question.swap(s_BuyQuestion);
    uint32_t token = 0;
    if (answer != 8) {
        if (answer != 16) GoodsLog(LOG_WARNING, u"KIBStuffListLine_CN: buy question answered %d; taken as no\n", answer);
        return;
    }
    if (!question || !TokenOf(data, size, token) || token != g_nBuyToken) {
        GoodsLog(LOG_WARNING, u"KIBStuffListLine_CN: an answer to a buy question that is no longer open\n");
        return;
    }
    if (!GoodsNewMall()) return;
    SendBuyRightNow(*question, 0);
    K_GUARD_END(u"KIBStuffListLine_CN::MessageDlgCallBack_BuyRightNow")
}

void KIBStuffListLine_CN::OnConfirmBuy(int32_t giftFlag) {
    K_GUARD_BEGIN
    if (!m_Record.unItemID) return;
    // A copy, so the goods being sent stay the same whatever happens to the line meanwhile.
    const SIBStuffData record = m_Record;
    // Any flag other than 0 is sent as 1.
    SendBuyRightNow(record, giftFlag ? 1 : 0);
    K_GUARD_END(u"KIBStuffListLine_CN::OnConfirmBuy")
}

// Builds and sends the purchase. Returns 0 when it went out and -1 when the count is out of range;
// in that case bBuyPending is untouched, so the player can try again.
int KIBStuffListLine_CN::SendBuyRightNow(const SIBStuffData& record, int32_t giftFlag) {
    K_GUARD_BEGIN
    if (record.nBuyCount < 1 || record.nBuyCount > record.byMaxBuyCount || record.nBuyCount > kMaxEntries) {
        GoodsLog(LOG_WARNING, u"KIBStuffListLine_CN: a quantity of %d is not 1 to %d; nothing bought\n", record.nBuyCount,
                 int32_t(std::min<int32_t>(record.byMaxBuyCount, kMaxEntries)));
        return -1;
    }
    CIBShopManager* mall = CIBShopManager::Instance();
    SIBBuyRightNowHead head;
    head.byCount = uint8_t(record.nBuyCount);
    head.byGift = uint8_t(giftFlag);
    head.SetSessionKey(mall->SessionKey);
    // Tells the server which version of the showcase data this client holds.
    head.qwShowcaseVersion = mall->m_qwShowcaseDataVersion;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_NewIB_BuyRightNow);
    // The order in the message is fixed: protocol header, then this head, then as many entries as
    // its byCount says.
    head.Write(message);
    SIBBuyRightNowEntry entry;
    entry.byMoneyKind = record.byMoneyKind;
    entry.byBundleCount = record.byBundleCount;
    entry.wShelfID = record.wShelfID;
    entry.unStuffID = record.unStuffID;
    entry.unItemID = record.unItemID;
    entry.unPrice = uint32_t(record.strPrice.ToInt());
    // A count is sent as repeated entries, not as a number within one: buying 3 writes the same
    // entry three times, matching a byCount of 3.
    for (int32_t i = 0; i < record.nBuyCount; ++i) entry.Write(message);
    // Pending only once a request has left.
    mall->bBuyPending = 1;
    SendGameMessage(message, false);
    return 0;
    K_GUARD_END(u"KIBStuffListLine_CN::SendBuyRightNow")
}

// A gift may be offered for 1 to 6 pieces of an item that has none of the flags below.
bool KIBStuffListLine_CN::IsCanGiveGift() const {
    K_GUARD_BEGIN
    if (m_Record.nBuyCount <= 0 || m_Record.nBuyCount >= 7) return false;
    // One set flag is enough to refuse. The value 4 is left out of the list, so that flag does not
    // stand in the way. With no hook set, the count alone decides.
    for (uint32_t flag : {1u, 2u, 8u, 16u, 32u, 64u})
        if (s_pfnUserFunctionFlag && s_pfnUserFunctionFlag(m_Record.unItemID, flag)) return false;
    return true;
    K_GUARD_END(u"KIBStuffListLine_CN::IsCanGiveGift")
}

// ---- the page ------------------------------------------------------------------------

void KIBStuffListPage_CN::class_PropertiesSetup() {}

// Null when the region mall's window is not there or its page is of another class.
KIBStuffListPage_CN* KIBStuffListPage_CN::Find() {
    K_GUARD_BEGIN
    KOrvanIBShopDlg_CN* shop = GoodsWindow();
    return shop ? dynamic_cast<KIBStuffListPage_CN*>(shop->m_pStuffListPage) : nullptr;
    K_GUARD_END(u"KIBStuffListPage_CN::Find")
}

// Calls the window base and not the older page's InitWindow, because the layout differs: three
// sort buttons follow the lines here, where that method would take a cart button.
void KIBStuffListPage_CN::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    SWindowChildCursor cursor{this};
    m_pPrevBtn = cursor.Take<KButtonBase>();
    m_pNextBtn = cursor.Take<KButtonBase>();
    int32_t lines = 0;
    for (int32_t i = 0; i < kLines; ++i) {
        // Takes a fixed number of children as lines, so the sort buttons must come after exactly
        // kLines of them. A slot that gets no line is null and is passed over when the page is
        // filled.
        m_apLine[i] = cursor.Take<KIBStuffListLine>();
        if (m_apLine[i]) ++lines;
    }
    m_pSortTimeBtn = cursor.Take<KButtonBase>();
    m_pSortPriceBtn = cursor.Take<KButtonBase>();
    m_pSortPopularBtn = cursor.Take<KButtonBase>();
    if (!m_pPrevBtn || !m_pNextBtn || lines < kLines || !m_pSortPopularBtn)
        GoodsLog(LOG_WARNING, u"KIBStuffListPage_CN: the layout gives %d lines of %d and %s buttons\n", lines, kLines,
                 (m_pPrevBtn && m_pNextBtn && m_pSortTimeBtn && m_pSortPriceBtn && m_pSortPopularBtn) ? u"all" : u"not all");
    BindClick(m_pPrevBtn, [this] { OnPrePage(); });
    BindClick(m_pNextBtn, [this] { OnNextPage(); });
    BindClick(m_pSortTimeBtn, [this] { OnSortByTime(); });
    BindClick(m_pSortPriceBtn, [this] { OnSortByPrice(); });
    BindClick(m_pSortPopularBtn, [this] { OnSortByPopular(); });
    K_GUARD_END(u"KIBStuffListPage_CN::InitWindow")
}

// Turns the page through SetNewIBStuffPageData, where the older page sends IBStuffPageReq. Page 0
// is the first, so nothing happens there.
void KIBStuffListPage_CN::OnPrePage() {
    K_GUARD_BEGIN
    if (m_nCurPage <= 0) return;
    --m_nCurPage;
    CIBShopManager::Instance()->SetNewIBStuffPageData(m_nFirst, m_nSecond, m_nCurPage);
    K_GUARD_END(u"KIBStuffListPage_CN::OnPrePage")
}

void KIBStuffListPage_CN::OnNextPage() {
    // With 3 pages, page 2 is the last: 2 + 1 >= 3 ends here. An empty page has a count of 0 and
    // ends here as well.
    K_GUARD_BEGIN
    if (m_nCurPage + 1 >= m_nPageCount) return;
    ++m_nCurPage;
    CIBShopManager::Instance()->SetNewIBStuffPageData(m_nFirst, m_nSecond, m_nCurPage);
    K_GUARD_END(u"KIBStuffListPage_CN::OnNextPage")
}

// Sorts the goods of the category now shown, then fills the page again. The order matters: filled
// first, the page would still show the old order.
void KIBStuffListPage_CN::Sort(int32_t kind) {
    K_GUARD_BEGIN
    CIBShopManager* mall = CIBShopManager::Instance();
    mall->SortStuff(m_nFirst, m_nSecond, kind);
    // The page number is kept, so sorting while on page 2 shows page 2 of the new order and not
    // the start of the list.
    mall->SetNewIBStuffPageData(m_nFirst, m_nSecond, m_nCurPage);
    K_GUARD_END(u"KIBStuffListPage_CN::Sort")
}

void KIBStuffListPage_CN::OnSortByTime() {
    K_GUARD_BEGIN
    Sort(eSortKind_Time);
    K_GUARD_END(u"KIBStuffListPage_CN::OnSortByTime")
}

void KIBStuffListPage_CN::OnSortByPrice() {
    K_GUARD_BEGIN
    Sort(eSortKind_Price);
    K_GUARD_END(u"KIBStuffListPage_CN::OnSortByPrice")
}

void KIBStuffListPage_CN::OnSortByPopular() {
    K_GUARD_BEGIN
    Sort(eSortKind_Popular);
    K_GUARD_END(u"KIBStuffListPage_CN::OnSortByPopular")
}
