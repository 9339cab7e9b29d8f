/*
 * Keeps the mall cart, draws it as rows with prices and totals, and sends it to the game server as
 * one buy message. AddToCart, RemoveStuffFromCart and ClearData change entries and totals
 * together, then call RefreshShowLines to rebind the rows, raise m_nGeneration and ask for a
 * redraw. A click on a row reaches the page through KIBCartListLine as an entry index and removes
 * that entry. The base page buys at once and empties itself, while KIBCartListPage_CN checks for
 * room, asks first, and sends copied entries only if the generation is unchanged.
 */
#include "mall/KIBCartListPage.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/ItemTableHooks.h"
#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "mall/IBShopManager.h"
#include "mall/IBShopMessages.h"
#include "mall/KIBCartTempPage.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KIBCartListLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KIBCartListPage, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KIBCartListPage_CN, KIBCartListPage, 0)

namespace {

constexpr int32_t kCartTextSize = 14;

KBasicString CartDecimal(int32_t value) {
    // Room for the longest 32-bit value, "-2147483648", which takes 11 characters and the
    // terminator.
    char16_t text[16] = {};
    IntToWideString(value, text, 10);
    return KBasicString(text);
}

KBasicString CartString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Cuts the measured width to whole pixels. Callers subtract it from a right edge to align text: a
// price 40 wide against x + 275 starts at x + 235.
int32_t CartTextWidth(const KBasicString& text) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), kCartTextSize, 0));
}

void CartText(int32_t x, int32_t y, const KBasicString& text, const KColor& color) {
    if (g_KRenderInterface && !text.IsEmpty())
        g_KRenderInterface->DrawText(x, y, text.c_str(), &color, 0, 0, kCartTextSize);
}

// The (label, total) indices the totals show for the cart's money kind.
void TotalsOfKind(int32_t moneyKind, int32_t& countLabel, int32_t& sumLabel, int32_t& pair) {
    // The count sits in m_anTotal[2 * pair] and the sum right after it, so kind 2 reads totals 4
    // and 5. Any other kind, including the -1 of an emptied cart, falls back to pair 0.
    if (moneyKind == 1) {
        countLabel = 2, sumLabel = 3, pair = 1;
    } else if (moneyKind == 2) {
        countLabel = 4, sumLabel = 5, pair = 2;
    } else {
        countLabel = 0, sumLabel = 1, pair = 0;
    }
}

}  // namespace

// The sale price wins over the other two. The third price counts only when the entry has one and
// the manager's bPrice3Active is on, so the text returned can change while the entry stays the
// same.
const KBasicString& SIBCartStuffData::UnitPriceText() const {
    K_GUARD_BEGIN
    if (bSalePrice) return strSalePrice;
    if (bPrice3 && CIBShopManager::Instance()->bPrice3Active) return strPrice3;
    return strPrice;
    K_GUARD_END(u"SIBCartStuffData::UnitPriceText")
}

// ---- the line ------------------------------------------------------------------------

void KIBCartListLine::class_PropertiesSetup() {}

void KIBCartListLine::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KIBCartListLine::Destroy") }

int KIBCartListLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (element) {
        int value = 0;
        // Without a readable LineID the index keeps its value. RefreshShowLines later overwrites
        // it with the entry the row shows.
        if (element->QueryIntAttribute("LineID", &value) == TIXML_SUCCESS) m_nIndex = value;
    }
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KIBCartListLine::XMLSetProperties")
}

void KIBCartListLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The children are taken by their order in the layout: the icon must come first. Either may be
    // missing, so users of m_pIcon test it for null.
    m_pIcon = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    m_pChild1 = m_vecChild.Count() > 1 ? m_vecChild[1] : nullptr;
    if (m_pIcon) m_pIcon->m_bCanDragDrop = 0;
    K_GUARD_END(u"KIBCartListLine::InitWindow")
}

int KIBCartListLine::OnCommand(uint32_t command, intptr_t parameter) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == eCmd_LClick && parameter >= 0) {
        // The click's own parameter is replaced by m_nIndex, which is how the page learns which
        // entry to remove. The page may rebind or hide this row during the call, so m_nIndex can
        // differ afterwards.
        if (m_pParent) m_pParent->OnCommand(command, m_nIndex);
        // The line may just have been hidden under the cursor.
        if (KWindowManager::Exists()) KWindowManager::Instance()->RefreshMouseOver();
        return 1;
    }
    return KWindowBase::OnCommand(command, parameter);
    K_GUARD_END(u"KIBCartListLine::OnCommand")
}

// Returns 0 when a tip was filled in and 1 when there is none. Only the icon of a row with an item
// gives one; the mode and direction are set in both cases.
int KIBCartListLine::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                  int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (!hovered || hovered != m_pIcon || !m_unItemID || !KOrvanIBShopDlg::s_pfnItemTip) return 1;
    const bool compare = CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2();
    // The normal and the compare tip have separate buffers, so filling one leaves the other
    // intact. The hook's result is copied because the caller receives a pointer into this row.
    KFormattedTextData& buffer = compare ? m_CompareTipData : m_TipData;
    buffer.Clear();
    KFormattedTextData* tip = KOrvanIBShopDlg::s_pfnItemTip(m_unItemID, compare);
    if (!tip) return 1;
    buffer = *tip;
    if (data) *data = &buffer;
    return 0;
    K_GUARD_END(u"KIBCartListLine::QueryTipData")
}

void KIBCartListLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    // Into the window's cache once, as the other mall panels: the live pass
    // over the cache would cover what the icon drew into it.
    if (m_pSpellTile && !(mode == 0 && m_bCached))
        m_pSpellTile->DrawSpellTile(float(x), float(y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, white, 0,
                                    -1, 1);
    // The money picture goes into the cache with the panel (a new entry
    // sends a dirty notice): drawn again over it, it would blend twice.
    if (g_KRenderInterface && !(mode == 0 && m_bCached)) {
        // Fixed at full opacity, unlike the panel, which follows the window's alpha level.
        const KColor opaque{255, 255, 255, 255};
        if (m_nMoneyKind == 0 || m_nMoneyKind == 1)
            g_KRenderInterface->DrawTile(KBasicString(m_nMoneyKind == 0 ? u"SHOPPAGE.MAL053" : u"SHOPPAGE.MAL025"),
                                         0.0f, 0.0f, float(x + 282), float(y + 26), 16.0f, 32.0f, 1.0f, 1.0f, 0,
                                         &opaque, 0, 0, 1);
        else
            g_KRenderInterface->DrawTile(KBasicString(u"SHOPPAGE.MAL054"), 0.0f, 0.0f, float(x + 280), float(y + 26),
                                         32.0f, 32.0f, 1.0f, 1.0f, 0, &opaque, 0, 0, 1);
    }
    RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    K_GUARD_END(u"KIBCartListLine::RenderWindow")
}

// ---- the page ------------------------------------------------------------------------

void KIBCartListPage::class_PropertiesSetup() {}

void KIBCartListPage::Destroy() {
    K_GUARD_BEGIN
    while (!m_vecEntries.empty()) m_vecEntries.pop_back();
    KWindowBase::Destroy();
    K_GUARD_END(u"KIBCartListPage::Destroy")
}

void KIBCartListPage::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // Layout order is the contract here: child 0 is the buy button, the next kLines children are
    // the rows, and the scroll bar follows. A child that is absent or of another type becomes
    // null; that is logged and the page goes on, so later code tests these pointers.
    const auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pBuyBtn = dynamic_cast<KButtonBase*>(child(0));
    int32_t lines = 0;
    for (int32_t i = 0; i < kLines; ++i)
        if ((m_apLine[i] = dynamic_cast<KIBCartListLine*>(child(1 + i)))) ++lines;
    m_pScroll = dynamic_cast<KScrollBarBase*>(child(1 + kLines));
    if (!m_pBuyBtn || lines < kLines || !m_pScroll)
        CLogManager::Instance()->LogMessage(2, 13, u"KIBCartListPage: the layout gives %d lines of %d%s\n", lines, kLines,
                                            m_pBuyBtn ? u"" : u" and no buy button");
    if (m_pBuyBtn && KOrvanIBShopDlg::s_pfnEffectPicture) {
        // Each pair holds the number passed to the picture hook and the button slot that receives
        // the picture. The two orders differ: 6 goes to slot 2 and 7 to slot 1.
        const int32_t states[4][2] = {{5, 0}, {6, 2}, {7, 1}, {8, 3}};
        for (const auto& s : states) {
            KBasicString name;
            if (KOrvanIBShopDlg::s_pfnEffectPicture(EffectKind(), s[0], name)) m_pBuyBtn->SetPic(s[1], name);
        }
    }
    if (m_pScroll) m_pScroll->SetPosition(0);
    // Indexed by the label numbers from TotalsOfKind. 18053 appears twice because kinds 0 and 2
    // share the same count label.
    const uint32_t labels[6] = {18053, 18054, 18055, 18056, 18053, 18057};
    for (int32_t i = 0; i < 6; ++i) m_astrLabel[i] = CartString(labels[i]);
    K_GUARD_END(u"KIBCartListPage::InitWindow")
}

void KIBCartListPage::AddToCart(const SIBStuffData& r) {
    K_GUARD_BEGIN
    m_nMoneyKind = r.byMoneyKind;
    // All or nothing: if the whole amount does not fit, no unit is added. With kLines at 24, 22
    // entries and a count of 3 make 25, so the request is refused with a message.
    if (r.nBuyCount + EntryCount() > kLines) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18009);
        return;
    }
    // Each unit becomes an entry of its own, so a count of 3 fills three rows and each can be
    // removed separately.
    for (int32_t n = 0; n < r.nBuyCount; ++n) {
        auto entry = std::make_unique<SIBCartStuffData>();
        entry->strPicName = r.strPicName;
        entry->strName = r.strName;
        // The width as measured: a name a fraction of a pixel past the
        // limit is past it.
        if (g_KRenderInterface && !r.strName.IsEmpty() &&
            g_KRenderInterface->CalcTextWidth(r.strName.c_str(), kCartTextSize, 0) > float(kNameWidth)) {
            // Only the stored display name is shortened, to 11 characters and three dots. The item
            // stays identified by its IDs.
            KBasicString cut(std::u16string(r.strName.View().substr(0, 11)).c_str());
            cut += u"...";
            entry->strName = cut;
        }
        entry->strPrice = r.strPrice;
        entry->strSalePrice = r.strSalePrice;
        entry->strPrice3 = r.strPrice3;
        entry->unStuffID = r.unStuffID;
        entry->unItemID = r.unItemID;
        entry->byMoneyKind = r.byMoneyKind;
        entry->byCategory = r.byCategory;
        entry->byPageNo = r.byPageNo;
        entry->byIndex = r.byIndex;
        entry->byBundleCount = r.byBundleCount;
        entry->bSalePrice = r.bSalePrice;
        entry->bPrice3 = r.bPrice3;
        // Entries of a page that does not keep the shelf carry 0 here. The value is used by
        // KIBCartListPage_CN, which sends it with each bought entry.
        entry->wShelfID = KeepsShelf() ? r.wShelfID : 0;
        const int32_t pair = PairOf(entry->byMoneyKind);
        m_anTotal[2 * pair] += 1;
        // Up to 24 server prices: the sum is held to 32 bits rather than
        // wrapped into a negative total.
        m_anTotal[2 * pair + 1] = int32_t(std::clamp<int64_t>(int64_t(m_anTotal[2 * pair + 1]) + entry->UnitPrice(),
                                                              0, INT32_MAX));
        m_vecEntries.push_back(std::move(entry));
    }
    RefreshShowLines();
    K_GUARD_END(u"KIBCartListPage::AddToCart")
}

// The index counts entries in m_vecEntries, not visible rows. Later entries move down by one after
// the removal, so former entry 2 becomes 1 when 1 is removed; RefreshShowLines then gives the rows
// their new indices.
void KIBCartListPage::RemoveStuffFromCart(int32_t index) {
    K_GUARD_BEGIN
    if (m_vecEntries.empty()) return;
    if (index < 0 || index >= EntryCount()) {
        // The lines pass only shown entries: another index is logged and
        // changes nothing.
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s::RemoveStuffFromCart() ERROR!! nRealIndex=%d 超出範圍\n",
                                            PageName(), index);
        return;
    }
    // A reference into the entry that is about to be erased, so its money kind and price must be
    // read before the erase below.
    const SIBCartStuffData& entry = *m_vecEntries[size_t(index)];
    const int32_t pair = PairOf(entry.byMoneyKind);
    // Both totals are floored at 0, so a price that has risen since the entry was added cannot
    // push the sum negative.
    m_anTotal[2 * pair] = std::max(0, m_anTotal[2 * pair] - 1);
    m_anTotal[2 * pair + 1] = std::max(0, m_anTotal[2 * pair + 1] - entry.UnitPrice());
    m_vecEntries.erase(m_vecEntries.begin() + index);
    RefreshShowLines();
    K_GUARD_END(u"KIBCartListPage::RemoveStuffFromCart")
}

void KIBCartListPage::ClearData() {
    K_GUARD_BEGIN
    while (!m_vecEntries.empty()) m_vecEntries.pop_back();
    for (KIBCartListLine* line : m_apLine) {
        if (!line) continue;
        line->m_nIndex = -1;
        line->m_bHidden = 1;
    }
    // -1 marks a cart with no money kind. It and the totals must be reset before RefreshShowLines,
    // which turns the totals into text.
    m_nMoneyKind = -1;
    for (int32_t& total : m_anTotal) total = 0;
    RefreshShowLines();
    if (m_pScroll) m_pScroll->SetPosition(0);
    K_GUARD_END(u"KIBCartListPage::ClearData")
}

// Binds the rows to the entries again and must follow every change of entries or totals. All rows
// are hidden first, so those beyond the last entry stay hidden without further work.
void KIBCartListPage::RefreshShowLines() {
    K_GUARD_BEGIN
    for (KIBCartListLine* line : m_apLine)
        if (line) line->ShowWindow(eShow_Hide, 0);
    for (int32_t j = 0, e = m_nFirstShown; j < kLines && e < EntryCount(); ++j, ++e) {
        KIBCartListLine* line = m_apLine[j];
        if (!line) continue;
        const SIBCartStuffData& entry = *m_vecEntries[size_t(e)];
        // This is the entry's index, not the row's: with m_nFirstShown at 8, row 0 holds 8. A
        // click on the row sends this number back to the page.
        line->m_nIndex = e;
        if (line->m_pIcon && KOrvanIBShopDlg::s_pfnSetItemPicture)
            KOrvanIBShopDlg::s_pfnSetItemPicture(line->m_pIcon, entry.strPicName, entry.byBundleCount);
        line->m_unItemID = entry.unItemID;
        line->m_nMoneyKind = entry.byMoneyKind;
        line->ShowWindow(eShow_Show, 0);
        if (line->m_pIcon && KIBStuffListLine::s_pfnSetIconItemID)
            KIBStuffListLine::s_pfnSetIconItemID(line->m_pIcon, entry.unItemID);
    }
    UpdateTotalTexts();
    // Raised on every refresh, even one that leaves the same entries. An open buy question
    // compares it to tell whether the cart was touched meanwhile.
    ++m_nGeneration;
    OnDirtyNotify();
    K_GUARD_END(u"KIBCartListPage::RefreshShowLines")
}

void KIBCartListPage::UpdateTotalTexts() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < 6; ++i) m_astrTotal[i] = CartDecimal(m_anTotal[i]);
    K_GUARD_END(u"KIBCartListPage::UpdateTotalTexts")
}

void KIBCartListPage::RefreshButtonState(int32_t enable) {
    K_GUARD_BEGIN
    if (m_pBuyBtn) m_pBuyBtn->SetButtonDefaultState(enable ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KIBCartListPage::RefreshButtonState")
}

int KIBCartListPage::OnCommand(uint32_t command, intptr_t parameter) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return KWindowBase::OnCommand(command, parameter);
    // Two kinds of click arrive here: the buy button's with kBuyParam, and a row's with the entry
    // index put in by KIBCartListLine::OnCommand. Other parameters are swallowed without effect.
    if (parameter == kBuyParam)
        OnBuy();
    else if (parameter >= 0 && parameter < kLines)
        RemoveStuffFromCart(int32_t(parameter));
    return 1;
    K_GUARD_END(u"KIBCartListPage::OnCommand")
}

void KIBCartListPage::OnBuy() {
    K_GUARD_BEGIN
    if (m_vecEntries.empty()) return;
    CIBShopManager* mall = CIBShopManager::Instance();
    SIBBuyCartHead head;
    // Must equal the number of lines written after the head. AddToCart refuses anything beyond
    // kLines, which keeps the count small enough for the byte.
    head.byCount = uint8_t(m_vecEntries.size());
    head.SetSessionKey(mall->SessionKey);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_BuyCart);
    head.Write(message);
    for (const auto& entry : m_vecEntries) {
        SIBBuyCartLine line;
        line.unStuffID = entry->unStuffID;
        // Every line takes the page's money kind, not the entry's. ClearData sets that kind to -1,
        // so it may run only after the lines are written.
        line.byMoneyKind = uint8_t(m_nMoneyKind);
        line.byCategory = entry->byCategory;
        line.byPageNo = entry->byPageNo;
        line.byIndex = entry->byIndex;
        line.byBundleCount = entry->byBundleCount;
        // The number in strPrice is sent even when the page shows a sale price or the third price.
        // KIBCartListPage_CN does the same.
        line.unPrice = uint32_t(entry->strPrice.ToInt());
        line.Write(message);
    }
    SendGameMessage(message, false);
    // Emptied as the request leaves, before any answer.
    ClearData();
    K_GUARD_END(u"KIBCartListPage::OnBuy")
}

// Appends name and price for each shown entry, in drawing order, and then the count and the sum. A
// hidden page appends nothing.
void KIBCartListPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    for (int32_t e = m_nFirstShown, k = 0; e < EntryCount() && k < kLines; ++e, ++k) {
        out.PushBack(m_vecEntries[size_t(e)]->strName);
        out.PushBack(m_vecEntries[size_t(e)]->UnitPriceText());
    }
    int32_t countLabel = 0, sumLabel = 0, pair = 0;
    TotalsOfKind(m_nMoneyKind, countLabel, sumLabel, pair);
    out.PushBack(m_astrTotal[2 * pair]);
    out.PushBack(m_astrTotal[2 * pair + 1]);
    K_GUARD_END(u"KIBCartListPage::GetDrawnTexts")
}

void KIBCartListPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white{alpha, 255, 255, 255}, black{alpha, 0, 0, 0};
    // White at the page's alpha: the panel fades with the window. Drawn into
    // the window's cache once: the live pass over the cache would cover what
    // the children drew into it.
    if (m_pSpellTile && !(mode == 0 && m_bCached))
        m_pSpellTile->DrawSpellTile(float(x), float(y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, white, 0, -1,
                                    1);
    KWindowBase::RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    // The texts go into the dialog's cache over the children: drawn again in
    // the live pass over it, they would blend twice. Every change of the
    // entries or totals sends a dirty notice.
    if (mode == 0 && m_bCached) return;
    CartText(x + 62, y + 38, CartString(18060), black);
    for (int32_t e = m_nFirstShown, k = 0; e < EntryCount() && k < kLines; ++e, ++k) {
        const SIBCartStuffData& entry = *m_vecEntries[size_t(e)];
        // Eight entries go down each of three columns. Entry 10 with m_nFirstShown at 0 gets
        // column 1 and row 2, so its name is drawn at x + 369, y + 196.
        const int32_t c = e < 8 ? 0 : e < 16 ? 1 : 2;
        const int32_t r = k % 8;
        CartText(x + 307 * c + 62, y + 51 * r + 94, entry.strName, black);
        const KBasicString& price = entry.UnitPriceText();
        CartText(x + 307 * c + 275 - CartTextWidth(price), y + 51 * r + 93, price, white);
    }
    if (!DrawsTotals()) return;
    int32_t countLabel = 0, sumLabel = 0, pair = 0;
    TotalsOfKind(m_nMoneyKind, countLabel, sumLabel, pair);
    CartText(x + 693, y + 16, m_astrLabel[countLabel], black);
    CartText(x + 693, y + 38, m_astrLabel[sumLabel], black);
    CartText(x + 818 - CartTextWidth(m_astrTotal[2 * pair]), y + 16, m_astrTotal[2 * pair], black);
    CartText(x + 818 - CartTextWidth(m_astrTotal[2 * pair + 1]), y + 38, m_astrTotal[2 * pair + 1], black);
    K_GUARD_END(u"KIBCartListPage::RenderWindow")
}

// ---- the region cart ---------------------------------------------------------------------------

namespace {

// The open buy-now question: owned copies of the entries it names and the
// cart's generation when it was asked.
struct SBuyRightNowQuestion {
    // Held by value, so the purchase names what the player was asked about and does not depend on
    // entries the cart may drop while the box is open.
    std::vector<SIBCartStuffData> vecEntries;
    uint32_t nGeneration = 0;
    uint32_t nToken = 0;
    // Only compared with the page that Find() returns, never followed, since the page may be gone
    // by the time the answer comes.
    KIBCartListPage_CN* pPage = nullptr;
};
// At most one question is held. Asking again replaces it, and the token then tells a late answer
// to the old box from one to the new.
std::optional<SBuyRightNowQuestion> g_BuyRightNowQuestion;
uint32_t g_nBuyRightNowToken = 0;

// Shows a plain notice with no callback, so nothing in the cart waits for its answer.
void RegionBox(uint32_t uiText) {
    if (!KWindowManager::Exists()) return;
    KWindowManager* manager = KWindowManager::Instance();
    KBasicString text;
    manager->GetUIStringbyID(int32_t(uiText), &text);
    manager->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
    manager->SetMsgBoxTag(KIBCartListPage_CN::kBoxTag);
}

}  // namespace

void KIBCartListPage_CN::class_PropertiesSetup() {}

// Gives null when the new shop is switched off, its dialog does not exist, or the dialog's cart
// page is of another type. Callers must test the result.
KIBCartListPage_CN* KIBCartListPage_CN::Find() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI)) return nullptr;
    KOrvanIBShopDlg* mall = KOrvanIBShopDlg::FindKind(KOrvanIBShopDlg_CN::kKind);
    return mall ? dynamic_cast<KIBCartListPage_CN*>(mall->m_pCartPage) : nullptr;
    K_GUARD_END(u"KIBCartListPage_CN::Find")
}

void KIBCartListPage_CN::InitWindow() {
    K_GUARD_BEGIN
    KIBCartListPage::InitWindow();
    const auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    // The two labels come after the scroll bar, which is child 1 + kLines. If both are missing,
    // the log names only the count label.
    m_pCountLabel = dynamic_cast<KLabel*>(child(2 + kLines));
    m_pSumLabel = dynamic_cast<KLabel*>(child(3 + kLines));
    if (!m_pCountLabel || !m_pSumLabel)
        CLogManager::Instance()->LogMessage(2, 13, u"KIBCartListPage_CN: the layout gives no %s label\n",
                                            m_pCountLabel ? u"sum" : u"count");
    // Comes last because it needs the label texts loaded by the base InitWindow and the two
    // pointers set above.
    UpdateCoinTitle();
    K_GUARD_END(u"KIBCartListPage_CN::InitWindow")
}

void KIBCartListPage_CN::RefreshShowLines() {
    K_GUARD_BEGIN
    KIBCartListPage::RefreshShowLines();
    if (auto* window = dynamic_cast<KOrvanIBShopDlg_CN*>(KOrvanIBShopDlg::FindKind(KOrvanIBShopDlg_CN::kKind)))
        window->m_bBlinkOn = EntryCount() > 0 ? 1 : 0;
    UpdateCoinTitle();
    K_GUARD_END(u"KIBCartListPage_CN::RefreshShowLines")
}

void KIBCartListPage_CN::UpdateCoinTitle() {
    K_GUARD_BEGIN
    int32_t countLabel = 0, sumLabel = 0, pair = 0;
    TotalsOfKind(m_nMoneyKind, countLabel, sumLabel, pair);
    // Rebuilds the strings from the numbers first, so the labels are right even when no refresh
    // came before.
    UpdateTotalTexts();
    if (m_pCountLabel) {
        KBasicString text = m_astrLabel[countLabel];
        text += m_astrTotal[2 * pair].c_str();
        m_pCountLabel->SetText(text);
    }
    if (m_pSumLabel) {
        KBasicString text = m_astrLabel[sumLabel];
        text += m_astrTotal[2 * pair + 1].c_str();
        m_pSumLabel->SetText(text);
    }
    K_GUARD_END(u"KIBCartListPage_CN::UpdateCoinTitle")
}

// Returns 1 if all entries fit into the free backpack slots, else 0. An item missing from the
// tables also gives 0 but sets unknownItem, so OnBuy can log it instead of claiming a full
// backpack.
int KIBCartListPage_CN::RoomForEntries(bool& unknownItem) const {
    K_GUARD_BEGIN
    unknownItem = false;
    // Without the hook the count starts at -1, so any entry fails the check below: an unknown
    // backpack is treated as full.
    int32_t free = s_pfnFreeBackpackSlots ? s_pfnFreeBackpackSlots() : -1;
    // Groups by item, in first-appearance order, counting their bundles.
    std::vector<std::pair<uint32_t, int32_t>> groups;
    // Entries of the same item are counted together because they can share stacks. Three entries
    // of 40 with a stack of 100 need 2 slots as one group, but would need 3 if rounded up singly.
    for (const auto& entry : m_vecEntries) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == entry->unItemID; });
        if (it == groups.end())
            groups.emplace_back(entry->unItemID, entry->byBundleCount);
        else
            it->second += entry->byBundleCount;
    }
    for (const auto& [itemId, count] : groups) {
        SItemTableHooks::SItemMallLook look;
        if (!SItemTableHooks::MallLook(itemId, look)) {
            unknownItem = true;
            return 0;
        }
        int32_t slots = count, maxStack = 0;
        // Rounds up: 120 pieces at 100 per stack give (120 + 99) / 100 = 2. With no known stack
        // size each piece takes a slot of its own.
        if (KIBCartTempPage::s_pfnStackOf && KIBCartTempPage::s_pfnStackOf(itemId, maxStack) && maxStack > 0)
            slots = (count + maxStack - 1) / maxStack;
        free -= slots;
        // Using exactly the last free slot still passes; only going below 0 fails.
        if (free < 0) return 0;
    }
    return 1;
    K_GUARD_END(u"KIBCartListPage_CN::RoomForEntries")
}

// Only opens the question; the request itself leaves from MessageDlgCallBack_BuyRightNow. The cart
// is kept, whereas the base version empties it.
void KIBCartListPage_CN::OnBuy() {
    K_GUARD_BEGIN
    CIBShopManager* mall = CIBShopManager::Instance();
    if (mall->bBuyPending) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18014);
        return;
    }
    if (m_vecEntries.empty()) {
        RegionBox(29104);
        return;
    }
    if (!KWindowManager::Exists() || !KWindowManager::Instance()->GetDialog(775)) return;
    bool unknownItem = false;
    if (!RoomForEntries(unknownItem)) {
        if (unknownItem) {
            CLogManager::Instance()->LogMessage(2, 13, u"KIBCartListPage_CN::OnBuy: an entry's item is not in the item tables; nothing bought\n");
            return;
        }
        RegionBox(29103);
        return;
    }
    if (SMainPlayerHooks::IsMessageBoxPending()) return;
    // Set only after every check has passed, since the early returns would otherwise leave it on
    // with no box to clear it. The callback clears it whatever the answer.
    SMainPlayerHooks::SetMessageBoxPending(1);
    const int32_t pair = m_nMoneyKind >= 0 && m_nMoneyKind <= 2 ? m_nMoneyKind : -1;
    const int32_t count = pair >= 0 ? m_anTotal[2 * pair] : 0, sum = pair >= 0 ? m_anTotal[2 * pair + 1] : 0;
    KWindowManager* manager = KWindowManager::Instance();
    KBasicString format, kindName, text;
    manager->GetUIStringbyID(29109, &format);
    manager->GetUIStringbyID(7061 + m_nMoneyKind, &kindName);
    text.sprintf(format.c_str(), count, sum, kindName.c_str());
    SBuyRightNowQuestion question;
    for (const auto& entry : m_vecEntries) question.vecEntries.push_back(*entry);
    question.nGeneration = m_nGeneration;
    question.nToken = ++g_nBuyRightNowToken;
    question.pPage = this;
    // Stored before the box opens, so the callback finds the question however soon it runs.
    g_BuyRightNowQuestion = std::move(question);
    const uint32_t token = g_nBuyRightNowToken;
    manager->MessageBox(&text, 24, this, &KIBCartListPage_CN::MessageDlgCallBack_BuyRightNow, 4, 4, 1, 0, 0, 0, &token,
                        int32_t(sizeof(token)), 0.0f, 0, 0, 0);
    manager->SetMsgBoxTag(kBoxTag);
    K_GUARD_END(u"KIBCartListPage_CN::OnBuy")
}

void KIBCartListPage_CN::MessageDlgCallBack_BuyRightNow(void*, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    std::optional<SBuyRightNowQuestion> question;
    // Takes the question out of the global, so each one can be answered only once. A second call
    // finds it empty and buys nothing.
    question.swap(g_BuyRightNowQuestion);
    // Tokens start at 1, so 0 stands for data that is absent or of the wrong size and does not
    // match the first question's token.
    uint32_t token = 0;
    if (data && size == int32_t(sizeof(token))) std::memcpy(&token, data, sizeof(token));
    if (answer != 8) {
        if (answer != 16)
            CLogManager::Instance()->LogMessage(2, 13, u"KIBCartListPage_CN: buy question answered %d; taken as no\n", answer);
        return;
    }
    KIBCartListPage_CN* page = Find();
    // All of these must hold: the answer belongs to this question, the same page is still the
    // current one, and the cart was not refreshed since. If the question was asked at generation 7
    // and a row was removed, the page is at 8 and nothing is bought.
    if (!question || question->nToken != token || !page || page != question->pPage ||
        page->m_nGeneration != question->nGeneration) {
        CLogManager::Instance()->LogMessage(2, 13, u"KIBCartListPage_CN: the cart changed while its buy question was open; nothing bought\n");
        return;
    }
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI)) return;
    CIBShopManager* mall = CIBShopManager::Instance();
    // While this flag is on, OnBuy turns further purchases away with message 18014. It is set
    // before the request is sent.
    mall->bBuyPending = 1;
    mall->bCartBuyPending = 1;
    SIBBuyRightNowHead head;
    head.byCount = uint8_t(question->vecEntries.size());
    head.SetSessionKey(mall->SessionKey);
    // The showcase version held by the manager travels with the request, next to the session key.
    head.qwShowcaseVersion = mall->m_qwShowcaseDataVersion;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_NewIB_BuyRightNow);
    head.Write(message);
    // Reads the copies made when the question was asked, and takes each entry's own money kind
    // rather than the page's.
    for (const SIBCartStuffData& entry : question->vecEntries) {
        SIBBuyRightNowEntry line;
        line.byMoneyKind = entry.byMoneyKind;
        line.byBundleCount = entry.byBundleCount;
        line.wShelfID = entry.wShelfID;
        line.unStuffID = entry.unStuffID;
        line.unItemID = entry.unItemID;
        line.unPrice = uint32_t(entry.strPrice.ToInt());
        line.Write(message);
    }
    SendGameMessage(message, false);
    K_GUARD_END(u"KIBCartListPage_CN::MessageDlgCallBack_BuyRightNow")
}
