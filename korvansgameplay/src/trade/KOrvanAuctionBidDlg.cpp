#include "trade/KOrvanAuctionBidDlg.h"

#include <algorithm>

#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "trade/KAuctionPages.h"
#include "trade/KOrvanAuctionHouseDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanAuctionBidDlg, KDialogBase, 0)

namespace {

void BidMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

}  // namespace

uint32_t AuctionAmountOfText(const KBasicString& text) {
    uint64_t value = 0;
    bool any = false;
    for (char16_t c : text.View()) {
        if (c < u'0' || c > u'9') break;
        any = true;
        value = value * 10 + uint64_t(c - u'0');
        if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    return any ? uint32_t(value) : 0;
}

int32_t AuctionGoldType() {
    if (!CSysFunctionManager::Exists() || !CSysFunctionManager::Instance()->m_pFunctionOption) return 0;
    const CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
    const int32_t stored = options->GetValue(FO_SETCURRENTGOLDTYPE);
    return stored < 2 ? stored : options->GetValue(FO_SETGENERALNPCGOLDTYPE);
}

void KOrvanAuctionBidDlg::class_PropertiesSetup() {}

KOrvanAuctionBidDlg* KOrvanAuctionBidDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanAuctionBidDlg>(kKind);
    K_GUARD_END(u"KOrvanAuctionBidDlg::Find")
}

void KOrvanAuctionBidDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pSpare = child(0);
    m_pBtnBuyOut = dynamic_cast<KButtonBase*>(child(1));
    m_pBtnBid = dynamic_cast<KButtonBase*>(child(2));
    m_pBidPrice = dynamic_cast<KOrvanPopupEdit*>(child(3));
    m_pItemPicture = dynamic_cast<KItemPicture*>(child(4));
    m_pCurPriceLabel = child(5);
    m_pBuyOutLabel = child(6);
    m_pEarlierLabel = child(7);
    if (m_pBtnBuyOut) m_pBtnBuyOut->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDirectBuy(); };
    if (m_pBtnBid) m_pBtnBid->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBid(); };
    if (m_pBidPrice) m_pBidPrice->SetPopupCallBack(this, &KOrvanAuctionBidDlg::OnBidPricePopupCallBack);
    K_GUARD_END(u"KOrvanAuctionBidDlg::InitWindow")
}

void KOrvanAuctionBidDlg::SetLabel(KWindowBase* label, uint64_t value) {
    K_GUARD_BEGIN
    KBasicString text;
    text.sprintf(u"%llu", static_cast<unsigned long long>(value));
    if (label && label == m_pBidPrice) {
        m_pBidPrice->SetWindowText(text, 0);
    } else if (label) {
        const KColor white{255, 255, 255, 255};
        if (label->GetStaticTextCount() == 0) label->AddStaticText(KBasicString(), 0, 0, white, white);
        label->SetStaticText(text, 0);
    }
    K_GUARD_END(u"KOrvanAuctionBidDlg::SetLabel")
}

uint32_t KOrvanAuctionBidDlg::LabelAmount(KWindowBase* label) const {
    K_GUARD_BEGIN
    if (!label || label->GetStaticTextCount() == 0) return 0;
    return AuctionAmountOfText(label->AccessStaticTextOriginal(0));
    K_GUARD_END(u"KOrvanAuctionBidDlg::LabelAmount")
}

// The field's text is what the player last entered, by the calculator or
// typed into the field.
uint32_t KOrvanAuctionBidDlg::BidPrice() const {
    K_GUARD_BEGIN
    return m_pBidPrice ? AuctionAmountOfText(m_pBidPrice->GetWindowText()) : 0;
    K_GUARD_END(u"KOrvanAuctionBidDlg::BidPrice")
}
uint32_t KOrvanAuctionBidDlg::CurPrice() const { K_GUARD_BEGIN return LabelAmount(m_pCurPriceLabel);  K_GUARD_END(u"KOrvanAuctionBidDlg::CurPrice") }
uint32_t KOrvanAuctionBidDlg::BuyOutPrice() const { K_GUARD_BEGIN return LabelAmount(m_pBuyOutLabel);  K_GUARD_END(u"KOrvanAuctionBidDlg::BuyOutPrice") }
uint32_t KOrvanAuctionBidDlg::EarlierBid() const { K_GUARD_BEGIN return LabelAmount(m_pEarlierLabel);  K_GUARD_END(u"KOrvanAuctionBidDlg::EarlierBid") }

void KOrvanAuctionBidDlg::SetAuction(SAHMarkedItem record) {
    K_GUARD_BEGIN
    m_n64AuctionID = record.n64AuctionID;
    if (m_pItemPicture) {
        m_pItemPicture->ShowWindow(2, 0);
        m_pItemPicture->SetItemPic(record.strPicName, 0);
        m_pItemPicture->SetItemID(record.unItemID);
        KBasicString shown = record.strItemName;
        if (KSystemConfig::IsEnglishRegionLoaded()) {
            int32_t cut = 0;
            StringTooLongProcess1(shown, 160, 14, cut, KBasicString(u"..."), record.strItemName);
        }
        m_pItemPicture->SetStaticText(shown, 0);
    }
    SetLabel(m_pCurPriceLabel, record.unCurPrice);
    if (record.bHasBid) {
        SetLabel(m_pBidPrice, uint64_t(record.unCurPrice) + uint64_t(GetMinAddPriceForBid()));
        m_bRaiseRequired = 1;
    } else {
        SetLabel(m_pBidPrice, record.unCurPrice);
        m_bRaiseRequired = 0;
    }
    SetLabel(m_pBuyOutLabel, record.unSatisfiedPrice);
    K_GUARD_END(u"KOrvanAuctionBidDlg::SetAuction")
}

KBasicString KOrvanAuctionBidDlg::PictureItemName() const {
    K_GUARD_BEGIN
    // The item table's name of the item the picture shows (empty when the
    // table has no such item), as the confirmation names what is bought.
    const SITEMATTR* attr = nullptr;
    if (!m_pItemPicture || !CItemManager::Exists() ||
        CItemManager::Instance()->GetItemData(m_pItemPicture->m_dwItemId, attr) != 0 || !attr)
        return KBasicString();
    return attr->strItemName;
    K_GUARD_END(u"KOrvanAuctionBidDlg::PictureItemName")
}

void KOrvanAuctionBidDlg::SetPreBidPrice(uint32_t amount) { K_GUARD_BEGIN SetLabel(m_pEarlierLabel, amount);  K_GUARD_END(u"KOrvanAuctionBidDlg::SetPreBidPrice") }

int64_t KOrvanAuctionBidDlg::GetMinAddPriceForBid() const {
    K_GUARD_BEGIN
    // 64-bit: the raise x 100 passes 32 bits for current prices past 10^9.
    const int64_t current = CurPrice();
    int64_t raise = 10;
    while (raise * 100 < current) raise *= 10;
    return raise;
    K_GUARD_END(u"KOrvanAuctionBidDlg::GetMinAddPriceForBid")
}

void KOrvanAuctionBidDlg::Reset() {
    K_GUARD_BEGIN
    if (m_pItemPicture) m_pItemPicture->ShowWindow(1, 0);
    K_GUARD_END(u"KOrvanAuctionBidDlg::Reset")
}

void KOrvanAuctionBidDlg::OnBidPricePopupCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* dialog = static_cast<KOrvanAuctionBidDlg*>(owner);
    if (!dialog || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* result = static_cast<const SPopupCallbackData*>(data);
    dialog->OnUpdateBidPrice(result->nResult, result->nNumber);
    K_GUARD_END(u"KOrvanAuctionBidDlg::OnBidPricePopupCallBack")
}

void KOrvanAuctionBidDlg::OnUpdateBidPrice(int32_t confirmed, int32_t value) {
    K_GUARD_BEGIN
    if (!confirmed) return;
    if (value == 0) {
        KOrvansWindowManager::MessageBox(2805, nullptr, nullptr, 0, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0,
                                         0.0f, 0, 0, 0);
        return;
    }
    SetLabel(m_pBidPrice, uint32_t(value));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAuctionBidDlg::OnUpdateBidPrice")
}

void KOrvanAuctionBidDlg::OnBid() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !CAuctionHouseManager::Exists()) return;
    // A second box never opens over the first.
    if (player.IsMessageBoxEngaged()) return;
    const int64_t bid = BidPrice();
    const int64_t current = CurPrice();
    if (!player.CheckSufficientGoldByGoldType(bid - int64_t(EarlierBid()), nullptr, 0, AuctionGoldType())) {
        BidMessage(18230);
        return;
    }
    if (m_bRaiseRequired) {
        const int64_t raise = GetMinAddPriceForBid();
        if (bid - current < raise) {
            KBasicString text, format;
            if (CStringInfoManager::Exists()) {
                CStringInfoManager* strings = CStringInfoManager::Instance();
                strings->GetStringInfoData(18232, format);
                text.sprintf(format.c_str(), raise);
                strings->ShowGameMessage(text.c_str());
                const SStringInfo* info = nullptr;
                const int32_t type = strings->GetStringInfo(18232, info) == 0 && info ? int32_t(info->m_byCenterMessageType) : 0;
                if (KOrvanCenterInfoDlg* centre = KOrvansWindowManager::s_pCenterInfoDlg) centre->ShowCenterInfo(text, type);
            }
            return;
        }
    } else if (bid < current) {
        BidMessage(18272);
        return;
    }
    if (bid >= int64_t(BuyOutPrice())) {
        BidMessage(18231);
        return;
    }
    if (CAuctionHouseManager::Instance()->m_nBidCount >= CAuctionHouseManager::GetAuctionLimit()) {
        BidMessage(18234);
        return;
    }
    player.SetMessageBoxPending(1);
    KOrvansWindowManager::MessageBox(18228, bid, PictureItemName(), 0, 24, this, &KOrvanAuctionBidDlg::MessageDlgBidCallBack,
                                     4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanAuctionBidDlg::OnBid")
}

void KOrvanAuctionBidDlg::OnDirectBuy() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !CAuctionHouseManager::Exists()) return;
    if (player.IsMessageBoxEngaged()) return;
    const int64_t buyOut = BuyOutPrice();
    if (!player.CheckSufficientGoldByGoldType(buyOut - int64_t(EarlierBid()), nullptr, 0, AuctionGoldType())) {
        BidMessage(18230);
        return;
    }
    if (CAuctionHouseManager::Instance()->m_nBidCount >= CAuctionHouseManager::GetAuctionLimit()) {
        BidMessage(18234);
        return;
    }
    player.SetMessageBoxPending(1);
    KOrvansWindowManager::MessageBox(18226, buyOut, PictureItemName(), 0, 24, this,
                                     &KOrvanAuctionBidDlg::MessageDlgDirectBuyCallBack, 4, 4, 1, 0, 0, 0, nullptr, 0,
                                     0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanAuctionBidDlg::OnDirectBuy")
}

void KOrvanAuctionBidDlg::AnswerBox(int32_t answer, uint8_t buyOut) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    // Any answer but OK is a cancel: the window stays as it is.
    if (answer != 8) return;
    KOrvanAuctionHouseDlg* house = KOrvanAuctionHouseDlg::Find();
    if (house && house->m_pManageBidsPage && CAuctionHouseManager::Exists()) {
        CAuctionHouseManager* manager = CAuctionHouseManager::Instance();
        const uint32_t price = buyOut ? BuyOutPrice() : BidPrice();
        SAuctionBidRequest request;
        request.byBuyOut = buyOut;
        request.byPage = uint8_t(house->m_pManageBidsPage->m_nCurPage);
        request.nAdded = int32_t(price - EarlierBid());
        request.nEarlier = int32_t(EarlierBid());
        request.qwNpcID = manager->m_n64NpcID;
        request.qwAuctionID = m_n64AuctionID;
        manager->SendSessionRequest(eAuctionCmd_Bid, request);
    }
    if (KWindowManager::Exists()) {
        KWindowManager::Instance()->ShowDialog(1, 2, 0);
        KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    }
    K_GUARD_END(u"KOrvanAuctionBidDlg::AnswerBox")
}

void KOrvanAuctionBidDlg::MessageDlgBidCallBack(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (auto* dialog = static_cast<KOrvanAuctionBidDlg*>(owner)) dialog->AnswerBox(answer, 0);
    K_GUARD_END(u"KOrvanAuctionBidDlg::MessageDlgBidCallBack")
}

void KOrvanAuctionBidDlg::MessageDlgDirectBuyCallBack(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (auto* dialog = static_cast<KOrvanAuctionBidDlg*>(owner)) dialog->AnswerBox(answer, 1);
    K_GUARD_END(u"KOrvanAuctionBidDlg::MessageDlgDirectBuyCallBack")
}

int KOrvanAuctionBidDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                      int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (!KSystemConfig::IsEnglishRegionLoaded()) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    if (index == -1 || !m_pItemPicture || m_pItemPicture->m_dwItemId == 0) return 1;
    if (m_TipData.GenerateItemTipData(m_pItemPicture->m_dwItemId) != 0) return 1;
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanAuctionBidDlg::QueryTipData")
}

void KOrvanAuctionBidDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    K_GUARD_END(u"KOrvanAuctionBidDlg::OnCancel")
}

int KOrvanAuctionBidDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        if (m_pItemPicture) m_pItemPicture->SetItemID(0);
        Reset();
    }
    return result;
    K_GUARD_END(u"KOrvanAuctionBidDlg::OnShowWindow")
}
