/*
 * Draws the special-sale page of the item shop: a few offer lines, a page number, a banner and a
 * seven-digit countdown. The page's SetData unpacks a shop answer, hands one record to each line
 * and calls RefreshLine on it, then RefreshBanner picks the texts and starts or stops the
 * countdown for the sale state. TickWindow runs that countdown and, when it is over, asks the shop
 * manager for the page again, just as the page buttons do. A buy click checks the record, opens a
 * question box and leaves the purchase to a static callback, which works from a stored copy of the
 * record and a token.
 */
#include "mall/KIBSpecialSalePage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"

IMPLEMENT_KRUNTIME_CLASS(KIBSpecialSaleLine_CN, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KIBSpecialSalePage_CN, KWindowBase, 0)

namespace {

constexpr int32_t kSaleTextSize = 14;
constexpr uint16_t kSaleBoxTag = 811;
constexpr uint16_t kFittingRoom = 269;
// The longest countdown the three hour digits can show: 999:59:59.
constexpr int64_t kLongestShown = 999LL * 3600 + 59 * 60 + 59;
const KColor kSaleWhite{255, 255, 255, 255};

template <class... A>
void SaleLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

KBasicString SaleUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Item-table texts come from a different manager than SaleUIText's, so ids of the two functions
// are not interchangeable. With no manager the result is an empty string, which SaleText then does
// not draw.
KBasicString SaleTableText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Sixteen characters are enough for the longest 32-bit value, -2147483648, which takes eleven and
// a terminator.
KBasicString SaleDecimal(int32_t value) {
    char16_t text[16] = {};
    IntToWideString(value, text, 10);
    return KBasicString(text);
}

// The lowest byte of the word becomes the first component, which the other colours here use as
// alpha. For example 0x040302FF gives the components 255, 2, 3, 4.
KColor SaleColor(uint32_t word) {
    return KColor{uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF), uint8_t((word >> 16) & 0xFF),
                  uint8_t((word >> 24) & 0xFF)};
}

void SaleText(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t size = kSaleTextSize) {
    if (g_KRenderInterface && !text.IsEmpty()) g_KRenderInterface->DrawText(x, y, text.c_str(), &color, 0, 0, size);
}

void SaleTile(const char16_t* name, int32_t x, int32_t y, float w, float h, const KColor& color, float sx = 1.0f) {
    if (g_KRenderInterface)
        g_KRenderInterface->DrawTile(KBasicString(name), 0.0f, 0.0f, float(x), float(y), w, h, sx, 1.0f, 0, &color, 0,
                                     0, 1);
}

// Without a renderer, or for an empty text, the width is 0, so the positions computed from it stay
// defined.
int32_t SaleWidth(const KBasicString& text, int32_t size) {
    return g_KRenderInterface && !text.IsEmpty() ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0)) : 0;
}

void SaleShown(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

KBasicString SaleFitted(const KBasicString& text, int32_t cells) {
    int32_t cut = 0;
    return StringTooLongProcess(text, cells, KBasicString(u"..."), cut);
}

// Number of the latest buy question. It is raised before each question opens, so the first one
// carries 1, and the callback accepts an answer only if it brings the current number.
uint32_t g_nSaleToken = 0;

}  // namespace

// ---- the line ------------------------------------------------------------------------

void KIBSpecialSaleLine_CN::class_PropertiesSetup() {}

void KIBSpecialSaleLine_CN::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KIBSpecialSaleLine_CN::Destroy") }

void KIBSpecialSaleLine_CN::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The suffix is drawn after the race name; its id directly follows the five race names, 18038
    // to 18042, that SetData reads.
    m_strSuffix = SaleTableText(18043);
    // The cursor hands out the children one after another, so the order of these calls must match
    // the order of the children in the layout. A call added or moved here shifts the windows taken
    // after it.
    SWindowChildCursor cursor{this};
    m_pDesc = cursor.Take<KRichEditorBase>();
    m_pFilledBack = cursor.Next();
    m_pIcon = cursor.Next();
    m_pMoneyPic = cursor.Next();
    m_pTryOnBtn = cursor.Take<KButtonBase>();
    m_pBuyNowBtn = cursor.Take<KButtonBase>();
    if (m_pIcon) m_pIcon->m_bCanDragDrop = 0;
    // The buy button is the last child taken, so its absence stands for a layout that is too short
    // or has another type in that place.
    if (!m_pBuyNowBtn) SaleLog(LOG_WARNING, u"KIBSpecialSaleLine_CN: the layout lacks children (%d of 6)\n", m_vecChild.Count());
    // The stock format must be loaded before RefreshLine below, which formats the stock text with
    // it even for an empty line.
    m_strStockFormat = SaleUIText(7064);
    m_strBuyTip = SaleUIText(7065);
    RefreshLine(0);
    K_GUARD_END(u"KIBSpecialSaleLine_CN::InitWindow")
}

// Takes a copy of the record and fills the description, icon and race text. The stock text and the
// buttons still belong to the previous record until RefreshLine(1) runs, so a caller must follow
// with it, as the page does.
void KIBSpecialSaleLine_CN::SetData(const SIBStuffData& record) {
    K_GUARD_BEGIN
    m_Record = record;
    m_Record.nBuyCount = 1;
    if (m_pDesc) {
        m_pDesc->ClearData(1);
        // The text size, not the row height (which stays the layout's): a
        // short description is written large. It is set before the text
        // goes in, so that the rows break at the width of the size drawn.
        const bool shortText = record.strDesc.Length() <= 42;
        m_pDesc->m_nFontSize = shortText ? 18 : 14;
        m_pDesc->AddParagraph(SaleFitted(record.strDesc, 185), KColor{255, 0, 0, 0}, 0, 1);
        // The shift remembers whether the description now sits 5 higher, so the relative move
        // happens only when the text changes between short and long. Long, long, short moves it by
        // -5, 0 and +5; without the memory the second long text would climb again.
        if (shortText) {
            if (m_nDescShift != 0) {
                m_pDesc->MoveToDelta(0, 5);
                m_nDescShift = 0;
            }
        } else {
            if (m_nDescShift == 0) {
                m_pDesc->MoveToDelta(0, -5);
                m_nDescShift = -5;
            }
        }
    }
    if (m_pIcon && KIBStuffListLine::s_pfnSetIconItemID) KIBStuffListLine::s_pfnSetIconItemID(m_pIcon, record.unItemID);
    // Races 1 to 5 map to the texts 18038 to 18042. For another value the race text is emptied,
    // and RenderWindow then leaves out the suffix as well; the old colour may stay because nothing
    // is drawn with it.
    if (record.byRace >= 1 && record.byRace <= 5) {
        m_strRace = SaleTableText(18037u + record.byRace);
        m_dwRaceColor = KIBStuffListLine::RaceColorWord(record.byRace);
    } else {
        m_strRace = KBasicString();
    }
    if (m_pIcon && KOrvanIBShopDlg::s_pfnSetItemPicture)
        KOrvanIBShopDlg::s_pfnSetItemPicture(m_pIcon, record.strPicName, record.byBundleCount);
    K_GUARD_END(u"KIBSpecialSaleLine_CN::SetData")
}

// Switches the line between its filled and empty look and derives what depends on the record and
// the sale state: stock text, button visibility and button state. It reads m_Record, so the record
// must be set or cleared first.
void KIBSpecialSaleLine_CN::RefreshLine(int32_t filled) {
    K_GUARD_BEGIN
    m_bFilled = filled;
    if (filled) {
        if (m_pSpellTile) m_pSpellTile->ClearCutPicSetName();
        SaleShown(m_pFilledBack, true);
        SaleShown(m_pBuyNowBtn, true);
        // Try-on is offered only if the fitting room dialog exists and its check accepts this
        // item; a missing manager, dialog or hook hides the button.
        bool tryOn = false;
        if (KWindowManager::Exists()) {
            KWindowBase* room = KWindowManager::Instance()->GetDialog(kFittingRoom);
            tryOn = room && KIBStuffListLine::s_pfnCheckDressUp && KIBStuffListLine::s_pfnCheckDressUp(room, m_Record.unItemID);
        }
        SaleShown(m_pTryOnBtn, tryOn);
    } else {
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(u"SHOPPAGE.MAL024");
        SaleShown(m_pFilledBack, false);
        SaleShown(m_pBuyNowBtn, false);
        SaleShown(m_pTryOnBtn, false);
    }
    m_strStock.sprintf(m_strStockFormat.c_str(), int32_t(m_Record.byMaxBuyCount));
    if (m_pBuyNowBtn) {
        // Buying is open only in sale state 1 and with stock left. Otherwise the button gets state
        // 2, which OnBuyRightNow refuses and for which QueryTipData gives no buy tip.
        const bool open = CIBShopManager::Instance()->m_nSpecialSaleState == 1 && m_Record.byMaxBuyCount > 0;
        m_pBuyNowBtn->SetButtonDefaultState(open ? 0 : 2);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KIBSpecialSaleLine_CN::RefreshLine")
}

// The record is cleared before RefreshLine, so that the stock text and the button are worked out
// from the empty record. The race text stays in its field, but RenderWindow stops before it on an
// unfilled line.
void KIBSpecialSaleLine_CN::ClearData() {
    K_GUARD_BEGIN
    m_Record.Clear();
    if (m_pDesc) m_pDesc->ClearData(1);
    RefreshLine(0);
    K_GUARD_END(u"KIBSpecialSaleLine_CN::ClearData")
}

int KIBSpecialSaleLine_CN::OnCommand(uint32_t command, intptr_t parameter) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return 1;
    if (int32_t(parameter) == eParam_TryOn) OnTryOn();
    if (int32_t(parameter) == eParam_BuyNow) OnBuyRightNow();
    return 1;
    K_GUARD_END(u"KIBSpecialSaleLine_CN::OnCommand")
}

void KIBSpecialSaleLine_CN::OnTryOn() {
    K_GUARD_BEGIN
    if (!m_bFilled || !m_Record.unItemID || !KWindowManager::Exists()) return;
    KWindowBase* room = KWindowManager::Instance()->GetDialog(kFittingRoom);
    if (room && KIBStuffListLine::s_pfnDressUp) KIBStuffListLine::s_pfnDressUp(room, m_Record.unItemID, this);
    K_GUARD_END(u"KIBSpecialSaleLine_CN::OnTryOn")
}

// Opens the buy question for one unit and sends nothing itself; the order goes out in the
// callback. The checks run from the cheapest to the bag room, so the player sees a box only for an
// item that could be bought.
void KIBSpecialSaleLine_CN::OnBuyRightNow() {
    K_GUARD_BEGIN
    CIBShopManager* mall = CIBShopManager::Instance();
    if (mall->bBuyPending) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18014);
        return;
    }
    m_Record.nBuyCount = 1;
    if (!m_pBuyNowBtn || m_pBuyNowBtn->m_nButtonState == 2 || m_Record.byMaxBuyCount == 0 || !m_Record.unItemID) return;
    if (!KWindowManager::Exists() || !KIBStuffListLine_CN::s_pfnBuyRoom) return;
    // A negative room ends the click silently, while a room smaller than the bundle brings a
    // notice. With a bundle of 10, room 9 shows the notice and room 10 goes on to the question.
    const int32_t room = KIBStuffListLine_CN::s_pfnBuyRoom(m_Record.unItemID);
    if (room < 0) return;
    KWindowManager* manager = KWindowManager::Instance();
    if (room < m_Record.byBundleCount) {
        const KBasicString text = SaleUIText(29103);
        manager->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
        manager->SetMsgBoxTag(kSaleBoxTag);
        return;
    }
    if (SMainPlayerHooks::IsMessageBoxPending()) return;
    // This flag keeps a second question from opening, and the callback takes it back. Nothing
    // between here and the opening of the box may return, or the flag would stay set and block
    // later purchases.
    SMainPlayerHooks::SetMessageBoxPending(1);
    // The sale price wins over the third price, and that one over the normal price, in the same
    // order as RenderWindow marks them. With 100 normal, 80 sale and 90 third, the question names
    // 80; without the sale price it names 90 while the third price is active.
    int32_t price = m_Record.strPrice.ToInt();
    if (m_Record.bSalePrice)
        price = m_Record.strSalePrice.ToInt();
    else if (mall->bPrice3Active && m_Record.bPrice3)
        price = m_Record.strPrice3.ToInt();
    const KBasicString format = SaleUIText(29102), money = SaleUIText(7061 + m_Record.byMoneyKind);
    KBasicString text;
    // The arguments follow the placeholders of text 29102: count, item name, total and currency
    // name. A changed text must keep their order and types.
    text.sprintf(format.c_str(), 1, m_Record.strName.c_str(), price * m_Record.nBuyCount, money.c_str());
    // The question keeps its own copy because this line can be given another record while the box
    // is open. The purchase must concern the item that was named to the player.
    s_Question = m_Record;
    const uint32_t token = ++g_nSaleToken;
    manager->MessageBox(&text, 24, this, &KIBSpecialSaleLine_CN::MessageDlgCallBack_BuyRightNow, 4, 4, 1, 0, 0, 0,
                        &token, int32_t(sizeof(token)), 0.0f, 0, 0, 0);
    manager->SetMsgBoxTag(kSaleBoxTag);
    K_GUARD_END(u"KIBSpecialSaleLine_CN::OnBuyRightNow")
}

// Static, and it does not use the window pointer, so the answer is handled without touching the
// line that asked. Answer 8 buys, 16 requests the item's own shop page instead, and other values
// count as no.
void KIBSpecialSaleLine_CN::MessageDlgCallBack_BuyRightNow(void*, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    std::optional<SIBStuffData> question;
    // The swap empties s_Question before any check, so a question is used up by its first answer
    // and cannot buy twice.
    question.swap(s_Question);
    uint32_t token = 0;
    // The size is compared before the bytes are copied, and the comma expression then yields the
    // token comparison. Data of another size, or the number of an older question, makes the answer
    // outdated.
    const bool current = question && data && size == int32_t(sizeof(token)) &&
                         (std::memcpy(&token, data, sizeof(token)), token == g_nSaleToken);
    if (answer != 8 && answer != 16) {
        SaleLog(LOG_WARNING, u"KIBSpecialSaleLine_CN: buy question answered %d; taken as no\n", answer);
        return;
    }
    if (!current) {
        SaleLog(LOG_WARNING, u"KIBSpecialSaleLine_CN: an answer to a buy question that is no longer open\n");
        return;
    }
    // The switch is asked again at answer time, since it may have been turned off while the box
    // stood open; then neither answer sends anything.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI)) return;
    if (answer == 8)
        KIBStuffListLine_CN::SendBuyRightNow(*question, 0);
    else
        CIBShopManager::Instance()->NewIBStuffPageReq(question->byMoneyKind, question->byCategory, question->byPageNo);
    K_GUARD_END(u"KIBSpecialSaleLine_CN::MessageDlgCallBack_BuyRightNow")
}

// Returns 0 when a tip was supplied and 1 when there is none. The pointer handed out refers to a
// member of this line, so its content lasts only until the next query that fills the same buffer.
int KIBSpecialSaleLine_CN::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                        int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (hovered && hovered == m_pBuyNowBtn && m_pBuyNowBtn->m_nButtonState != 2) {
        m_TipData.Clear();
        m_TipData.AddNewLineTipString(m_strBuyTip, 290, 290, kSaleWhite, 1, 0);
        if (data) *data = &m_TipData;
        return 0;
    }
    if (!hovered || hovered != m_pIcon || !m_Record.unItemID || !KOrvanIBShopDlg::s_pfnItemTip) return 1;
    const bool compare = CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2();
    KFormattedTextData* tip = KOrvanIBShopDlg::s_pfnItemTip(m_Record.unItemID, compare);
    if (!tip) return 1;
    // The comparison tip has a buffer of its own, so that filling it does not overwrite the main
    // tip, which may be on display at the same time.
    KFormattedTextData& buffer = compare ? m_CompareTipData : m_TipData;
    buffer = *tip;
    if (data) *data = &buffer;
    return 0;
    K_GUARD_END(u"KIBSpecialSaleLine_CN::QueryTipData")
}

// Reports the main texts that RenderWindow draws, with the name shortened to the same 33 cells. A
// change to those texts there has to be repeated here.
void KIBSpecialSaleLine_CN::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_bFilled) return;
    out.PushBack(SaleFitted(m_Record.strName, 33));
    out.PushBack(m_Record.strPrice);
    out.PushBack(m_strStock);
    if (m_Record.bSalePrice) out.PushBack(m_Record.strSalePrice);
    K_GUARD_END(u"KIBSpecialSaleLine_CN::GetDrawnTexts")
}

void KIBSpecialSaleLine_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    KColor back = kSaleWhite;
    // At (x, y): the back picture adds the window's own place to the
    // parent's origin it is given. Drawn into the window's cache once: the
    // live pass over the cache would cover the cached children.
    if (!(mode == 0 && m_bCached)) DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &back, 0, -1, 1);
    if (!m_bFilled) return;
    // The texts and pictures below go into the dialog's cache with the back
    // picture: drawn again in the live pass over it, translucent ones would
    // blend twice. Every change of them sends a dirty notice.
    if (mode == 0 && m_bCached) {
        KWindowBase::RenderWindow(origin, mode);
        return;
    }
    SaleText(x + 9, y + 4, SaleFitted(m_Record.strName, 33), kSaleWhite);
    // The price starts 9 right of this offset, which leaves room for a currency icon of the given
    // kind: x + 27 for kind 0, x + 31 for kind 2 and x + 25 for the rest.
    int32_t offset = 16;
    if (m_Record.byMoneyKind == 0) {
        SaleTile(u"SHOPPAGE.MAL053", x + 9, y + 20, 16.0f, 32.0f, kSaleWhite);
        offset = 18;
    } else if (m_Record.byMoneyKind == 2) {
        SaleTile(u"SHOPPAGE.MAL054", x + 9, y + 20, 32.0f, 32.0f, kSaleWhite);
        offset = 22;
    } else if (m_pMoneyPic) {
        // At the icon's place on the line, whatever the picture window's
        // own place in the layout.
        DrawWindowPictureAt(*m_pMoneyPic, float(x + 9), float(y + 2), KColor{GetAlphaLevel(0), 255, 255, 255});
    }
    const bool third = CIBShopManager::Instance()->bPrice3Active && m_Record.bPrice3;
    const char16_t* bar = m_Record.bSalePrice ? u"SHOPPAGE.MAL056" : third ? u"SHOPPAGE.MAL062" : nullptr;
    const int32_t w = SaleWidth(m_Record.strPrice, kSaleTextSize);
    // The bar marks a normal price that is replaced by another one. It is drawn before the price,
    // so the digits lie over it, and prices wider than 20 get the stretched form.
    if (bar) {
        const KColor barColor{170, 255, 255, 255};
        if (w <= 20)
            SaleTile(bar, x + offset + 7, y + 28, 20.0f, 4.0f, barColor);
        else
            SaleTile(bar, x + offset + 5, y + 28, 20.0f, 4.0f, barColor, 1.5f);
    }
    SaleText(x + offset + 9, y + 24, m_Record.strPrice, kSaleWhite);
    SaleText(x + 12, y + 125, m_strStock, KColor{255, 0, 0, 0});
    if (!m_strRace.IsEmpty()) {
        // The suffix is right-aligned to x + 315, and the race name ends where the suffix begins.
        // With a suffix 40 wide and a name 30 wide, they start at x + 275 and x + 245.
        const int32_t a = 315 - SaleWidth(m_strSuffix, kSaleTextSize);
        SaleText(x + a, y + 27, m_strSuffix, kSaleWhite);
        SaleText(x + a - SaleWidth(m_strRace, kSaleTextSize), y + 27, m_strRace, SaleColor(m_dwRaceColor));
    }
    if (m_Record.bSalePrice) {
        // The distance of 39 clears the widest icon offset: with kind 2 and a price 28 wide, the
        // old price ends at x + 59 and the sale price starts at x + 67.
        SaleText(x + 39 + w, y + 24, m_Record.strSalePrice, KColor{255, 0, 220, 0}, 16);
        KBasicString badge;
        if (KOrvanIBShopDlg::s_pfnEffectPicture && KOrvanIBShopDlg::s_pfnEffectPicture(811, 3, badge))
            SaleTile(badge.c_str(), x + 264, y, 53.0f, 32.0f, kSaleWhite);
    } else if (third) {
        SaleText(x + 246, y, m_Record.strPrice3, KColor{255, 255, 107, 215}, 16);
        SaleTile(u"SHOPPAGE.MAL061", x + 259, y, 57.0f, 37.0f, kSaleWhite);
    }
    // The base drawing: the children and the line's own static texts.
    KWindowBase::RenderWindow(origin, mode);
    // The badge comes after the base drawing so that it lies over the children.
    if (m_Record.bNew) {
        KBasicString badge;
        if (KOrvanIBShopDlg::s_pfnEffectPicture && KOrvanIBShopDlg::s_pfnEffectPicture(811, 4, badge))
            SaleTile(badge.c_str(), x, y + 40, 37.0f, 25.0f, kSaleWhite);
    }
    K_GUARD_END(u"KIBSpecialSaleLine_CN::RenderWindow")
}

// ---- the page ------------------------------------------------------------------------

void KIBSpecialSalePage_CN::class_PropertiesSetup() {}

void KIBSpecialSalePage_CN::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KIBSpecialSalePage_CN::Destroy") }

void KIBSpecialSalePage_CN::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    // Null pointers let the later methods skip windows that the layout did not supply, and keep
    // them harmless before InitWindow has run.
    for (auto*& line : m_apLine) line = nullptr;
    for (auto*& digit : m_apDigit) digit = nullptr;
    m_nShownHours = m_nShownMinutes = m_nShownSeconds = 0;
    K_GUARD_END(u"KIBSpecialSalePage_CN::Init")
}

KIBSpecialSalePage_CN* KIBSpecialSalePage_CN::Find() {
    K_GUARD_BEGIN
    KOrvanIBShopDlg_CN* shop = KOrvanIBShopDlg_CN::Find();
    return shop ? shop->m_pSpecialSalePage : nullptr;
    K_GUARD_END(u"KIBSpecialSalePage_CN::Find")
}

void KIBSpecialSalePage_CN::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    SWindowChildCursor cursor{this};
    m_pPrevBtn = cursor.Take<KButtonBase>();
    m_pNextBtn = cursor.Take<KButtonBase>();
    m_pNoCountdown = cursor.Next();
    // As in the line, the order of taking is the order of the layout: buttons, no-countdown
    // window, lines, digits, banner. The banner comes last, so its absence is what reveals a short
    // layout.
    for (auto*& line : m_apLine) line = cursor.Take<KIBSpecialSaleLine_CN>();
    for (auto*& digit : m_apDigit) digit = cursor.Next();
    m_pBanner = cursor.Take<KRichEditorBase>();
    if (!m_pBanner) SaleLog(LOG_WARNING, u"KIBSpecialSalePage_CN: the layout lacks children (%d of 13)\n", m_vecChild.Count());
    BindClick(m_pPrevBtn, [this] { OnPrePage(); });
    BindClick(m_pNextBtn, [this] { OnNextPage(); });
    // The picture names are built once, digit 3 giving SHOPPAGE.MAL103CN, so the ticking countdown
    // only has to look them up.
    for (int32_t d = 0; d < 10; ++d) m_astrDigitPic[d].sprintf(u"SHOPPAGE.MAL10%dCN", d);
    for (int32_t i = 0; i < 5; ++i) m_astrText[i] = SaleUIText(7066 + i);
    K_GUARD_END(u"KIBSpecialSalePage_CN::InitWindow")
}

// Hides the page and empties its lines and page number; SetData makes it visible again.
void KIBSpecialSalePage_CN::ClearData() {
    K_GUARD_BEGIN
    m_bHidden = 1;
    m_nShowcase = m_nShelf = m_nPageCount = m_nPage = 0;
    for (auto* line : m_apLine)
        if (line) line->ClearData();
    m_strPage = KBasicString();
    SaleShown(m_pPrevBtn, false);
    SaleShown(m_pNextBtn, false);
    K_GUARD_END(u"KIBSpecialSalePage_CN::ClearData")
}

// Takes over a shop answer and restarts the countdown from the given seconds. In state 2 the lines
// and the page number are left as they are, and only the banner changes.
void KIBSpecialSalePage_CN::SetData(int32_t showcase, int32_t shelf, const CIBShopManager& page, uint32_t seconds,
                                    uint32_t date, uint32_t time) {
    K_GUARD_BEGIN
    m_bHidden = 0;
    m_byState = uint8_t(page.m_nSpecialSaleState);
    m_dCountdown = double(seconds);
    m_dElapsed = 0.0;
    // The date holds the year in its low 16 bits, then the month, then the day. The time holds
    // hour, minute and second from the lowest byte up: 0x001E0F0A is 10:15:30.
    m_wYear = uint16_t(date & 0xFFFF);
    m_byMonth = uint8_t((date >> 16) & 0xFF);
    m_byDay = uint8_t(date >> 24);
    m_byHour = uint8_t(time & 0xFF);
    m_byMinute = uint8_t((time >> 8) & 0xFF);
    m_bySecond = uint8_t((time >> 16) & 0xFF);
    if (m_byState != 2) {
        const int32_t n = page.GetStuffCount();
        if (n > 0) {
            m_nShowcase = showcase;
            m_nShelf = shelf;
            m_nPageCount = page.GetPageCount();
            // The page number comes from the first record, which replaces the guess made by the
            // page buttons. An answer without records resets it to 0, shown as 1/1.
            m_nPage = page.GetStuff(0).byPageNo;
        } else {
            m_nShowcase = m_nShelf = m_nPageCount = m_nPage = 0;
        }
        for (int32_t i = 0; i < std::min(n, kLines); ++i) {
            if (!m_apLine[i]) continue;
            m_apLine[i]->SetData(page.GetStuff(i));
            m_apLine[i]->RefreshLine(1);
        }
        m_strPage = SaleDecimal(m_nPage + 1);
        m_strPage += u"/";
        m_strPage += SaleDecimal(m_nPageCount == 0 ? 1 : m_nPageCount);
        SaleShown(m_pPrevBtn, true);
        SaleShown(m_pNextBtn, true);
    }
    RefreshBanner();
    OnDirtyNotify();
    K_GUARD_END(u"KIBSpecialSalePage_CN::SetData")
}

// Starts from the stopped state with the no-countdown window shown, so an unknown state leaves the
// banner empty and the clock still. States 0 and 1 then start the countdown.
void KIBSpecialSalePage_CN::RefreshBanner() {
    K_GUARD_BEGIN
    m_bCounting = 0;
    SaleShown(m_pNoCountdown, true);
    if (m_pBanner) m_pBanner->ClearData(1);
    const KColor black{255, 0, 0, 0};
    const auto paragraph = [&](const KBasicString& text) {
        if (m_pBanner) m_pBanner->AddParagraph(text, black, 0, 1);
    };
    switch (m_byState) {
    case 0: {
        KBasicString clock, line;
        clock.sprintf(u"%02d:%02d:%02d", int32_t(m_byHour), int32_t(m_byMinute), int32_t(m_bySecond));
        // The year counts from 1900 and the month from 0, so a stored year 100 and month 0 are
        // written as 2000 and 1. The format text must take three integers and then the clock
        // string.
        line.sprintf(m_astrText[0].c_str(), int32_t(m_wYear) + 1900, int32_t(m_byMonth) + 1, int32_t(m_byDay),
                     clock.c_str());
        paragraph(line);
        paragraph(m_astrText[1]);
        InitTimerPic(1);
        m_bCounting = 1;
        break;
    }
    case 1:
        paragraph(m_astrText[3]);
        paragraph(m_astrText[4]);
        InitTimerPic(1);
        m_bCounting = 1;
        break;
    case 2:
        paragraph(m_astrText[2]);
        InitTimerPic(0);
        break;
    default: break;
    }
    K_GUARD_END(u"KIBSpecialSalePage_CN::RefreshBanner")
}

// Values outside the digit or window range are ignored. The digit is stored even if its window is
// missing, so CountdownText does not depend on the layout.
void KIBSpecialSalePage_CN::ShowDigit(int32_t window, int32_t digit) {
    K_GUARD_BEGIN
    if (window < 0 || window >= kDigits || digit < 0 || digit > 9) return;
    m_anDigit[window] = digit;
    if (m_apDigit[window] && m_apDigit[window]->m_pSpellTile)
        m_apDigit[window]->m_pSpellTile->CutPicSetName(m_astrDigitPic[digit].c_str());
    K_GUARD_END(u"KIBSpecialSalePage_CN::ShowDigit")
}

void KIBSpecialSalePage_CN::InitTimerPic(int32_t show) {
    K_GUARD_BEGIN
    SaleShown(m_pNoCountdown, !show);
    // The remembered values and the pictures are zeroed together. TickWindow redraws only what
    // differs from the remembered values, so resetting just one of them would leave old digits
    // standing.
    m_nShownHours = m_nShownMinutes = m_nShownSeconds = 0;
    for (int32_t i = 0; i < kDigits; ++i) {
        ShowDigit(i, 0);
        SaleShown(m_apDigit[i], show != 0);
    }
    K_GUARD_END(u"KIBSpecialSalePage_CN::InitTimerPic")
}

void KIBSpecialSalePage_CN::OnPrePage() {
    K_GUARD_BEGIN
    if (m_nPage <= 0) return;
    // The page moves before the answer arrives, so a second quick click asks for the page after
    // that one. SetData later puts in the number the shop reports.
    --m_nPage;
    CIBShopManager::Instance()->NewIBStuffPageReq(m_nShowcase, m_nShelf, m_nPage);
    K_GUARD_END(u"KIBSpecialSalePage_CN::OnPrePage")
}

void KIBSpecialSalePage_CN::OnNextPage() {
    // Pages count from 0: with three pages, page 2 is the last, since 2 + 1 reaches the count. An
    // empty shelf with a count of 0 sends no request either.
    K_GUARD_BEGIN
    if (m_nPage + 1 >= m_nPageCount) return;
    ++m_nPage;
    CIBShopManager::Instance()->NewIBStuffPageReq(m_nShowcase, m_nShelf, m_nPage);
    K_GUARD_END(u"KIBSpecialSalePage_CN::OnNextPage")
}

void KIBSpecialSalePage_CN::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KWindowBase::TickWindow(viewport, elapsed);
    if (m_bHidden || !m_bCounting || (m_pNoCountdown && !m_pNoCountdown->m_bHidden)) return;
    m_dElapsed += elapsed;
    if (m_dElapsed > m_dCountdown) {
        // Asked once; the page keeps its state until the answer.
        CIBShopManager::Instance()->NewIBStuffPageReq(m_nShowcase, kSaleShelf, m_nPage);
        m_bCounting = 0;
        return;
    }
    // Rounding up keeps a started second on display: 90 seconds less 0.4 elapsed still show 1:30.
    // The clamp holds the hours to three digits, so 4000000 seconds read 999:59:59.
    int64_t left = int64_t(std::ceil(m_dCountdown - m_dElapsed));
    left = std::min(left, kLongestShown);
    const int32_t hours = int32_t(left / 3600), minutes = int32_t(left % 3600 / 60), seconds = int32_t(left % 60);
    // Each group is redrawn only on a change. For example 3725 seconds left split into 1 hour, 2
    // minutes and 5 seconds, shown as 001:02:05.
    if (hours != m_nShownHours) {
        m_nShownHours = hours;
        if (hours / 100 <= 9) ShowDigit(0, hours / 100);
        ShowDigit(1, hours / 10 % 10);
        ShowDigit(2, hours % 10);
    }
    if (minutes != m_nShownMinutes) {
        m_nShownMinutes = minutes;
        ShowDigit(3, minutes / 10);
        ShowDigit(4, minutes % 10);
    }
    if (seconds != m_nShownSeconds) {
        m_nShownSeconds = seconds;
        ShowDigit(5, seconds / 10);
        ShowDigit(6, seconds % 10);
    }
    K_GUARD_END(u"KIBSpecialSalePage_CN::TickWindow")
}

KBasicString KIBSpecialSalePage_CN::CountdownText() const {
    K_GUARD_BEGIN
    KBasicString text;
    // A negative entry means that no digit has been set there yet, and it reads as 0.
    const auto d = [this](int32_t i) { return m_anDigit[i] < 0 ? 0 : m_anDigit[i]; };
    text.sprintf(u"%d%d%d:%d%d:%d%d", d(0), d(1), d(2), d(3), d(4), d(5), d(6));
    return text;
    K_GUARD_END(u"KIBSpecialSalePage_CN::CountdownText")
}

void KIBSpecialSalePage_CN::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (!m_strPage.IsEmpty()) out.PushBack(m_strPage);
    // The countdown is reported only while it runs; once TickWindow has asked for the new page, it
    // is left out although the digit windows may still be shown.
    if (m_bCounting) out.PushBack(CountdownText());
    K_GUARD_END(u"KIBSpecialSalePage_CN::GetDrawnTexts")
}

void KIBSpecialSalePage_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    KColor back = kSaleWhite;
    // At (x, y): the back picture adds the window's own place to the
    // parent's origin it is given. Drawn into the window's cache once: the
    // live pass over the cache would cover the cached children.
    if (!(mode == 0 && m_bCached)) DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &back, 0, -1, 1);
    // The page text goes into the dialog's cache (each new page sends a
    // dirty notice): drawn again over it, it would blend twice.
    if (!(mode == 0 && m_bCached))
        SaleText(x + 566 - SaleWidth(m_strPage, kSaleTextSize) / 2, y + 482, m_strPage,
                 KColor{GetAlphaLevel(0), 255, 255, 255});
    // The no-countdown window and the seven digits are plain windows, which
    // draw no picture of their own: the page draws the shown ones, each at
    // its place on the page (the back picture adds it to the page's origin).
    // Live only: the digits change every second without a dirty notice, so
    // a copy in the dialog's cache would go stale.
    if (mode == 0) {
        const auto drawPlain = [&](KWindowBase* w) {
            if (w && !w->m_bHidden) w->DrawCacheBackPic(float(x), float(y), 1.0f, 1.0f, 0, &back, 0, -1, 1);
        };
        drawPlain(m_pNoCountdown);
        for (KWindowBase* digit : m_apDigit) drawPlain(digit);
    }
    // The base drawing: the children and the page's own static texts.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KIBSpecialSalePage_CN::RenderWindow")
}
