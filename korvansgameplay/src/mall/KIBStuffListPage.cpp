/*
 * Draws the goods page of the older mall window and the lines on it, and turns clicks there into
 * count changes, cart entries, try-ons and page requests. The page's SetData takes one page of
 * records from the shop manager and hands a record to each line, which keeps its own copy and
 * prepares the texts it draws. Clicks on a line change that copy; putting it in the cart goes
 * through the mall dialog, first asking a question if the cart holds another kind of money. That
 * question is shared by all lines through a static record and a token, so one can be open at a
 * time. Drawing goes into the dialog's cache, so a change to anything drawn has to be followed by
 * OnDirtyNotify.
 */
#include "mall/KIBStuffListPage.h"

#include <algorithm>
#include <cstring>

#include "base/GameMessageHooks.h"
#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"

IMPLEMENT_KRUNTIME_CLASS(KIBStuffListLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KIBStuffListPage, KWindowBase, 0)

namespace {

constexpr int32_t kLineTextSize = 14;
constexpr uint16_t kMallBoxTag = 811;

template <class... A>
void LinePageLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

bool LineNewMallOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI); }

// Null while the new mall's switch is on, even if an old dialog still exists. Callers take null as
// "do nothing", which keeps the cart and page code here from acting while the other mall is in
// use.
KOrvanIBShopDlg* LineOldMall() {
    if (LineNewMallOn()) return nullptr;
    return KOrvanIBShopDlg::FindKind(KOrvanIBShopDlg::kKind);
}

// Sixteen characters hold the longest case, "-2147483648", which is 11 and a terminator.
KBasicString LineDecimal(int32_t value) {
    char16_t text[16] = {};
    IntToWideString(value, text, 10);
    return KBasicString(text);
}

KBasicString LineString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// An empty text or a renderer that is not there yet measures 0, so the placing sums in
// RenderWindow still work.
int32_t LineTextWidth(const KBasicString& text, int32_t size) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0));
}

// A colour word (blue in the highest byte, alpha in the lowest) as a colour.
KColor LineColor(uint32_t word) {
    // The lowest byte comes first in KColor. Race 1's word 0x0FAFFFFF gives {255, 255, 175, 15}:
    // full alpha, then 0xFF, 0xAF and 0x0F.
    return KColor{uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF), uint8_t((word >> 16) & 0xFF),
                  uint8_t((word >> 24) & 0xFF)};
}

void LineText(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t size = kLineTextSize) {
    if (g_KRenderInterface && !text.IsEmpty())
        g_KRenderInterface->DrawText(x, y, text.c_str(), &color, 0, 0, size);
}

void LineTile(const char16_t* name, int32_t x, int32_t y, float w, float h, const KColor& color, float sx = 1.0f,
              float sy = 1.0f) {
    if (g_KRenderInterface)
        g_KRenderInterface->DrawTile(KBasicString(name), 0.0f, 0.0f, float(x), float(y), w, h, sx, sy, 0, &color, 0,
                                     0, 1);
}

void LineShown(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

// Shortens a text to the given number of cells, with "..." as the mark for what was left out.
// RenderWindow and GetDrawnTexts must pass the same number for the name, or the reported text
// differs from the drawn one.
KBasicString LineFitted(const KBasicString& text, int32_t cells) {
    int32_t cut = 0;
    return StringTooLongProcess(text, cells, KBasicString(u"..."), cut);
}

// The token of the open money-kind question: its answer must match it.
uint32_t g_nQuestionToken = 0;

}  // namespace

// ---- the line ------------------------------------------------------------------------

void KIBStuffListLine::class_PropertiesSetup() {}

void KIBStuffListLine::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KIBStuffListLine::Destroy") }

// Words in the byte order LineColor reads. A race outside 1 to 5 gives 0, which is not drawn
// because SetData leaves the race text empty for it.
uint32_t KIBStuffListLine::RaceColorWord(int32_t race) {
    switch (race) {
    case 1: return 0x0FAFFFFFu;
    case 2: return 0x37C700FFu;
    case 3: return 0xAA9BD7FFu;
    case 4: return 0xD7AA64FFu;
    case 5: return 0x0FEBE6FFu;
    default: return 0;
    }
}

void KIBStuffListLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The cursor walks the children in layout order, so these calls must keep the order:
    // description, icon, three buttons, credit picture, try-on button. A child put in between
    // shifts the ones after it.
    SWindowChildCursor cursor{this};
    m_pDesc = cursor.Take<KRichEditorBase>();
    m_pIcon = cursor.Next();
    KButtonBase* buttons[3] = {};
    for (KButtonBase*& b : buttons) b = cursor.Take<KButtonBase>();
    m_pCreditPic = cursor.Next();
    m_pTryOnBtn = cursor.Take<KButtonBase>();
    // The icon shows goods for sale, not an item the player holds, so it must not be dragged away.
    if (m_pIcon) m_pIcon->m_bCanDragDrop = 0;
    // Children 2-4 do what the parameter the layout gave them says.
    for (KButtonBase* b : buttons) {
        if (!b) continue;
        switch (b->m_nParam) {
        case eParam_Cart: m_pCartBtn = b; break;
        case eParam_Raise: m_pRaiseBtn = b; break;
        case eParam_Lower: m_pLowerBtn = b; break;
        default: LinePageLog(2, u"KIBStuffListLine: a button with parameter %d is none of cart, raise, lower\n", b->m_nParam);
        }
    }
    // The credit picture is not part of this test: RenderWindow does without it when it is null.
    // The other members are tested for null where they are used, so a short layout gives a warning
    // and a poorer line.
    if (!m_pDesc || !m_pIcon || !m_pCartBtn || !m_pRaiseBtn || !m_pLowerBtn || !m_pTryOnBtn)
        LinePageLog(2, u"KIBStuffListLine: the layout lacks children (%d of 7); their parts stay empty\n", m_vecChild.Count());
    m_strSuffix = LineString(18043);
    // Starts the line as empty, with its buttons hidden, until the page gives it a record.
    RefreshLine(0);
    K_GUARD_END(u"KIBStuffListLine::InitWindow")
}

KButtonBase* KIBStuffListLine::ButtonOfParam(int32_t param) const {
    switch (param) {
    case eParam_Cart: return m_pCartBtn;
    case eParam_Raise: return m_pRaiseBtn;
    case eParam_Lower: return m_pLowerBtn;
    case eParam_TryOn: return m_pTryOnBtn;
    default: return nullptr;
    }
}

// RenderWindow draws m_strCount and not the number in the record, so each change of nBuyCount must
// end here. The notice makes the cached picture of the line be drawn again.
void KIBStuffListLine::UpdateCount() {
    K_GUARD_BEGIN
    m_strCount = LineDecimal(m_Record.nBuyCount);
    OnDirtyNotify();
    K_GUARD_END(u"KIBStuffListLine::UpdateCount")
}

// Fills the line from a record but does not show it as filled: RefreshLine(1) has to follow, as in
// the page's SetData. The line works on its own copy, so raising the count does not touch the shop
// manager's record.
void KIBStuffListLine::SetData(const SIBStuffData& r) {
    K_GUARD_BEGIN
    m_Record.strPicName = r.strPicName;
    m_Record.strName = r.strName;
    m_Record.strDesc = r.strDesc;
    if (m_pDesc) {
        // The paragraph is added to what the editor holds, so the goods shown before must be
        // removed first.
        m_pDesc->ClearData(1);
        m_pDesc->AddParagraph(LineFitted(r.strDesc, 185), LineColor(0x000000FFu), 0, 1);
        if (r.strDesc.Length() >= kLongDescription) {
            // m_nDescShift remembers that the description is already moved up. Two long texts in a
            // row move it once, by -5, and the next short one moves it back by 5. Without the
            // test, lines that are filled again and again would creep up the page.
            if (m_nDescShift == 0) {
                m_pDesc->MoveToDelta(0, -5);
                m_nDescShift = -5;
            }
            // Long texts get rows of 14 instead of 18, so that more of them fit in the same box.
            m_pDesc->m_byRowHeight = 14;
        } else {
            if (m_nDescShift != 0) {
                m_pDesc->MoveToDelta(0, 5);
                m_nDescShift = 0;
            }
            m_pDesc->m_byRowHeight = 18;
        }
    }
    const KBasicString pic = m_Record.strPicName, name = m_Record.strName, desc = m_Record.strDesc;
    m_Record = r;
    m_Record.strPicName = pic;
    m_Record.strName = name;
    m_Record.strDesc = desc;
    // The hooks are static function pointers that may be unset; the line then keeps its texts and
    // goes without the picture.
    if (m_pIcon && s_pfnSetIconItemID) s_pfnSetIconItemID(m_pIcon, r.unItemID);
    // The race names are strings 18038 to 18042: race 3 reads 18037 + 3 = 18040. String 18043,
    // right after them, is the suffix loaded in InitWindow.
    if (r.byRace >= 1 && r.byRace <= 5) {
        m_strRace = LineString(18037u + r.byRace);
        m_dwRaceColor = RaceColorWord(r.byRace);
    } else {
        // An empty race text is the sign for "no race": drawing then skips the suffix too, and the
        // colour left from earlier goods is not used.
        m_strRace = KBasicString();
    }
    if (m_pIcon && KOrvanIBShopDlg::s_pfnSetItemPicture)
        KOrvanIBShopDlg::s_pfnSetItemPicture(m_pIcon, r.strPicName, r.byBundleCount);
    K_GUARD_END(u"KIBStuffListLine::SetData")
}

// Switches the line between its filled and empty look. It reads the item ID in m_Record for the
// try-on test, so the record must be set, or cleared, before the call.
void KIBStuffListLine::RefreshLine(int32_t filled) {
    K_GUARD_BEGIN
    m_bFilled = filled;
    m_strBackPic = KBasicString(filled ? u"SHOPPAGE.MAL022" : u"SHOPPAGE.MAL024");
    // The name alone does not change the picture: the tile object holds its own and has to be
    // told.
    if (m_pSpellTile) m_pSpellTile->CutPicSetName(m_strBackPic.c_str());
    LineShown(m_pCartBtn, filled);
    LineShown(m_pRaiseBtn, filled);
    LineShown(m_pLowerBtn, filled);
    bool tryOn = false;
    if (filled && KWindowManager::Exists()) {
        KWindowBase* room = KWindowManager::Instance()->GetDialog(kFittingRoomKind);
        // The try-on button appears only when the fitting room dialog exists and its check accepts
        // the item. With no dialog or no hook it stays hidden.
        tryOn = room && s_pfnCheckDressUp && s_pfnCheckDressUp(room, m_Record.unItemID);
    }
    LineShown(m_pTryOnBtn, tryOn);
    UpdateCount();
    K_GUARD_END(u"KIBStuffListLine::RefreshLine")
}

void KIBStuffListLine::ClearData() {
    K_GUARD_BEGIN
    m_Record.Clear();
    if (m_pDesc) m_pDesc->ClearData(1);
    RefreshLine(0);
    K_GUARD_END(u"KIBStuffListLine::ClearData")
}

int KIBStuffListLine::OnCommand(uint32_t command, intptr_t parameter) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return KWindowBase::OnCommand(command, parameter);
    switch (int32_t(parameter)) {
    case eParam_Cart: OnPutInCart(); break;
    case eParam_Raise:
        // With a limit of 5, a count of 4 goes to 5, and at 5 the sum 6 > 5 shows message 18005
        // with the limit in it.
        if (m_Record.nBuyCount + 1 > m_Record.byMaxBuyCount) {
            if (CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowGameMessage(18005, LineDecimal(m_Record.byMaxBuyCount));
        } else {
            ++m_Record.nBuyCount;
            UpdateCount();
        }
        break;
    case eParam_Lower:
        // LowestCount is the floor: with a floor of 1, a count of 2 drops to 1 and a count of 1
        // stays, without a message.
        if (m_Record.nBuyCount - 1 >= LowestCount()) {
            --m_Record.nBuyCount;
            UpdateCount();
        }
        break;
    case eParam_TryOn: OnTryOn(); break;
    default: break;
    }
    return 1;
    K_GUARD_END(u"KIBStuffListLine::OnCommand")
}

// Puts the record with its chosen count into the cart. The cart holds one kind of money at a time;
// goods of another kind lead to a question, and a yes empties the cart before they go in.
void KIBStuffListLine::OnPutInCart() {
    K_GUARD_BEGIN
    if (m_Record.nBuyCount <= 0 || m_Record.nBuyCount > m_Record.byMaxBuyCount) return;
    KOrvanIBShopDlg* mall = LineOldMall();
    if (!mall) return;
    const int32_t cartKind = mall->CartMoneyKind();
    // A kind of -1 means that the cart is not bound to a kind yet, so any goods may go in without
    // asking.
    if (cartKind != -1 && cartKind != m_Record.byMoneyKind) {
        // One question at a time: the pending flag is shared with other message boxes, and a click
        // while it is set is dropped.
        if (SMainPlayerHooks::IsMessageBoxPending() || !KWindowManager::Exists()) return;
        SMainPlayerHooks::SetMessageBoxPending(1);
        // The answer arrives later, when the page may have given this line other goods. The copy
        // keeps the goods and count that the player was asked about.
        s_Question = m_Record;
        // The number goes out with the box and comes back in the callback's data. A new question
        // raises the counter, so an answer to an older one no longer matches.
        const uint32_t token = ++g_nQuestionToken;
        KOrvansWindowManager::MessageBox(18052, nullptr, nullptr, 0, 24, this, &KIBStuffListLine::MessageDlgCallBack,
                                         4, 4, 1, 0, 0, 0, &token, int32_t(sizeof(token)), 0.0f, 0, 0, 0);
        KWindowManager::Instance()->SetMsgBoxTag(kMallBoxTag);
        return;
    }
    mall->AddToCart(m_Record);
    K_GUARD_END(u"KIBStuffListLine::OnPutInCart")
}

void KIBStuffListLine::MessageDlgCallBack(void*, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    std::optional<SIBStuffData> question;
    // Swapping with an empty optional takes the question out of the static, so one question cannot
    // be answered twice.
    question.swap(s_Question);
    uint32_t token = 0;
    if (data && size == int32_t(sizeof(token))) std::memcpy(&token, data, sizeof(token));
    // Of the answers, 8 is yes. 16 is the ordinary no; other values are logged and treated as no
    // too.
    if (answer != 8) {
        if (answer != 16) LinePageLog(2, u"KIBStuffListLine: money-kind question answered %d; taken as no\n", answer);
        return;
    }
    // Data that is missing or of the wrong size leaves token at 0. The counter is raised before it
    // is sent, so the first question carries 1 and a 0 does not match it.
    if (!question || token != g_nQuestionToken) {
        LinePageLog(2, u"KIBStuffListLine: an answer to a money-kind question that is no longer open\n");
        return;
    }
    // Looked up again, since the mall may have closed or the switch changed while the box was
    // open.
    KOrvanIBShopDlg* mall = LineOldMall();
    if (!mall) return;
    // The cart must be emptied first, as it still holds goods of the other kind of money.
    mall->ClearCart();
    mall->AddToCart(*question);
    K_GUARD_END(u"KIBStuffListLine::MessageDlgCallBack")
}

void KIBStuffListLine::OnTryOn() {
    K_GUARD_BEGIN
    if (!m_pIcon || !m_Record.unItemID || !KWindowManager::Exists()) return;
    KWindowBase* room = KWindowManager::Instance()->GetDialog(kFittingRoomKind);
    if (room && s_pfnDressUp) s_pfnDressUp(room, m_Record.unItemID, this);
    K_GUARD_END(u"KIBStuffListLine::OnTryOn")
}

// Returns 0 when a tip was given and 1 when there is none. Start mode and direction are set in
// both cases. Only the icon has a tip here, and only while the record names an item.
int KIBStuffListLine::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                   int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (!hovered || hovered != m_pIcon || !m_Record.unItemID || !KOrvanIBShopDlg::s_pfnItemTip) return 1;
    const bool compare = CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2();
    // The comparing tip has a buffer of its own, because it is asked for while the first may still
    // be showing; with one buffer it would overwrite that one.
    KFormattedTextData& buffer = compare ? m_CompareTipData : m_TipData;
    buffer.Clear();
    KFormattedTextData* tip = KOrvanIBShopDlg::s_pfnItemTip(m_Record.unItemID, compare);
    if (!tip) return 1;
    // The tip is copied into the line's buffer, so the pointer handed out does not depend on how
    // long the hook's result lasts.
    buffer = *tip;
    if (data) *data = &buffer;
    return 0;
    K_GUARD_END(u"KIBStuffListLine::QueryTipData")
}

// Lists the texts that RenderWindow draws, under the same conditions: sale price before third
// price, race only with its suffix. A change to one method needs the same change in the other.
void KIBStuffListLine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_bFilled) return;
    out.PushBack(LineFitted(m_Record.strName, 33));
    out.PushBack(m_Record.strPrice);
    out.PushBack(m_strCount);
    if (!m_strRace.IsEmpty()) {
        out.PushBack(m_strSuffix);
        out.PushBack(m_strRace);
    }
    if (m_Record.bSalePrice)
        out.PushBack(m_Record.strSalePrice);
    else if (CIBShopManager::Instance()->bPrice3Active && m_Record.bPrice3)
        out.PushBack(m_Record.strPrice3);
    K_GUARD_END(u"KIBStuffListLine::GetDrawnTexts")
}

void KIBStuffListLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor white{255, 255, 255, 255};
    KColor back = white;
    // At (x, y): the back picture adds the window's own place to the
    // parent's origin it is given. Drawn into the window's cache once: the
    // live pass over the cache would cover the cached children.
    if (!(mode == 0 && m_bCached)) DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &back, 0, -1, 1);
    if (!m_bFilled) return;
    // The texts and pictures below go into the dialog's cache with the back
    // picture: drawn again in the live pass over it, translucent ones would
    // blend twice. Every change of them sends a dirty notice.
    if (mode == 0 && m_bCached) {
        KWindowBase::RenderChilds(KPoint{x, y}, mode);
        return;
    }
    const uint8_t alpha = GetAlphaLevel(0);
    LineText(x + 9, y + 4, LineFitted(m_Record.strName, 33), white);
    // d is where the price starts, less 9, and depends on the width of the money picture: 18 for
    // jem puts the price at x + 27, 22 for silver at x + 31, and 16 for the rest at x + 25.
    int32_t d = 16;
    if (m_Record.byMoneyKind == eIBMoney_Jem) {
        LineTile(u"SHOPPAGE.MAL053", x + 9, y + 22, 16.0f, 32.0f, white);
        d = 18;
    } else if (m_Record.byMoneyKind == eIBMoney_Silver) {
        LineTile(u"SHOPPAGE.MAL054", x + 9, y + 22, 32.0f, 32.0f, white);
        d = 22;
    } else if (m_pCreditPic) {
        // At the icon's place on the line, whatever the picture window's
        // own place in the layout.
        DrawWindowPictureAt(*m_pCreditPic, float(x + 9), float(y + 22), KColor{alpha, 255, 255, 255});
    }
    // The third price needs both the shop-wide switch and the goods' own flag. A sale price goes
    // before it, here for the bar and again for the price below.
    const bool third = CIBShopManager::Instance()->bPrice3Active && m_Record.bPrice3;
    const char16_t* bar = m_Record.bSalePrice ? u"SHOPPAGE.MAL056" : third ? u"SHOPPAGE.MAL062" : nullptr;
    const int32_t w = LineTextWidth(m_Record.strPrice, kLineTextSize);
    if (bar) {
        const KColor barColor{170, 255, 255, 255};
        // The bar marks the old price when another one applies. A price up to 20 wide gets it at
        // its plain size; a wider one gets it stretched 1.5 times and started 2 further left.
        if (w <= 20)
            LineTile(bar, x + d + 7, y + 28, 20.0f, 4.0f, barColor);
        else
            LineTile(bar, x + d + 5, y + 28, 20.0f, 4.0f, barColor, 1.5f, 1.0f);
    }
    LineText(x + d + 9, y + 24, m_Record.strPrice, white);
    LineText(x + CountX(), y + 129, m_strCount, white);
    if (!m_strRace.IsEmpty()) {
        // The suffix ends at x + 315 and the race name ends where the suffix begins. With widths
        // of 30 and 40, the suffix starts at x + 285 and the name at x + 245.
        const int32_t a = 315 - LineTextWidth(m_strSuffix, kLineTextSize);
        LineText(x + a, y + 27, m_strSuffix, white);
        LineText(x + a - LineTextWidth(m_strRace, kLineTextSize), y + 27, m_strRace, LineColor(m_dwRaceColor));
    }
    if (m_Record.bSalePrice) {
        // Placed by the width of the old price, so that the two do not overlap: a width of 40 puts
        // it at x + 79.
        LineText(x + 9 + w + 30, y + 24, m_Record.strSalePrice, KColor{255, 255, 255, 0}, 16);
        KBasicString badge;
        if (KOrvanIBShopDlg::s_pfnEffectPicture && KOrvanIBShopDlg::s_pfnEffectPicture(811, 3, badge))
            LineTile(badge.c_str(), x + 264, y, 53.0f, 32.0f, white);
    } else if (third) {
        LineText(x + 264, y, m_Record.strPrice3, KColor{255, 255, 107, 215}, 16);
        LineTile(u"SHOPPAGE.MAL061", x + 259, y, 57.0f, 37.0f, white);
    }
    KWindowBase::RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    K_GUARD_END(u"KIBStuffListLine::RenderWindow")
}

// ---- the page ------------------------------------------------------------------------

void KIBStuffListPage::class_PropertiesSetup() {}

void KIBStuffListPage::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KIBStuffListPage::Destroy") }

void KIBStuffListPage::Init() {
    K_GUARD_BEGIN
    KWindowBase::Init();
    // Set before InitWindow runs, so a line that the layout lacks stays null and SetData and
    // ClearData pass over it.
    for (KIBStuffListLine*& line : m_apLine) line = nullptr;
    K_GUARD_END(u"KIBStuffListPage::Init")
}

void KIBStuffListPage::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    SWindowChildCursor cursor{this};
    m_pPrevBtn = cursor.Take<KButtonBase>();
    m_pNextBtn = cursor.Take<KButtonBase>();
    int32_t lines = 0;
    // The lines are the children of line class after the two buttons; the
    // cart button follows the last of them.
    while (lines < kLines && cursor.next < m_vecChild.Count() &&
           dynamic_cast<KIBStuffListLine*>(m_vecChild[cursor.next]))
        m_apLine[lines++] = cursor.Take<KIBStuffListLine>();
    m_pCartBtn = cursor.Take<KButtonBase>();
    if (!m_pPrevBtn || !m_pNextBtn || lines < kLines || !m_pCartBtn)
        LinePageLog(2, u"KIBStuffListPage: the layout gives %d lines of %d and %s buttons\n", lines, kLines,
                (m_pPrevBtn && m_pNextBtn && m_pCartBtn) ? u"all" : u"not all");
    BindClick(m_pPrevBtn, [this] { OnPrePage(); });
    BindClick(m_pNextBtn, [this] { OnNextPage(); });
    BindClick(m_pCartBtn, [this] { OnShowCartListPage(); });
    K_GUARD_END(u"KIBStuffListPage::InitWindow")
}

// Null when there is no old mall to act on, or when its page is of a class other than this one.
KIBStuffListPage* KIBStuffListPage::Find() {
    K_GUARD_BEGIN
    KOrvanIBShopDlg* mall = LineOldMall();
    return mall ? dynamic_cast<KIBStuffListPage*>(mall->m_pStuffListPage) : nullptr;
    K_GUARD_END(u"KIBStuffListPage::Find")
}

// Shows one page of goods. first and second are kept because OnPrePage and OnNextPage send them
// back with their requests.
void KIBStuffListPage::SetData(int32_t first, int32_t second, const CIBShopManager& page) {
    K_GUARD_BEGIN
    m_bHidden = 0;
    const int32_t n = std::min(page.GetStuffCount(), int32_t(CIBShopManager::kStuffCount));
    if (n > 0) {
        m_nFirst = first;
        m_nSecond = second;
        // The page number comes from the goods themselves, so it corrects the number that the
        // paging buttons changed in advance.
        m_nCurPage = page.GetStuff(0).byPageNo;
        m_nPageCount = page.GetPageCount();
    } else {
        m_nFirst = m_nSecond = m_nCurPage = m_nPageCount = 0;
    }
    // Lines from n on keep what they had; emptying them is the work of ClearData.
    for (int32_t i = 0; i < n && i < kLines; ++i) {
        if (!m_apLine[i]) continue;
        // SetData comes first, because RefreshLine uses the new item ID to decide on the try-on
        // button.
        m_apLine[i]->SetData(page.GetStuff(i));
        m_apLine[i]->RefreshLine(1);
    }
    // No page count reads as one page: "1/1".
    KBasicString text = LineDecimal(m_nCurPage + 1);
    text += u"/";
    text += m_nPageCount <= 0 ? KBasicString(u"1") : LineDecimal(m_nPageCount);
    m_strPage = text;
    OnDirtyNotify();
    K_GUARD_END(u"KIBStuffListPage::SetData")
}

void KIBStuffListPage::ClearData() {
    K_GUARD_BEGIN
    m_bHidden = 1;
    m_nFirst = m_nSecond = m_nPageCount = m_nCurPage = 0;
    for (KIBStuffListLine* line : m_apLine)
        if (line) line->ClearData();
    K_GUARD_END(u"KIBStuffListPage::ClearData")
}

// Changes the number at once and asks for that page. The text and the lines stay as they are until
// SetData brings the new goods, so a second quick click asks for the page before that one.
void KIBStuffListPage::OnPrePage() {
    K_GUARD_BEGIN
    if (m_nCurPage - 1 < 0) return;
    --m_nCurPage;
    CIBShopManager::Instance()->IBStuffPageReq(m_nFirst, m_nSecond, m_nCurPage);
    K_GUARD_END(u"KIBStuffListPage::OnPrePage")
}

void KIBStuffListPage::OnNextPage() {
    // The last page is m_nPageCount - 1. With a count of 5, page 4 stops here, and so does an
    // empty page, whose count is 0.
    K_GUARD_BEGIN
    if (m_nCurPage + 1 >= m_nPageCount) return;
    ++m_nCurPage;
    CIBShopManager::Instance()->IBStuffPageReq(m_nFirst, m_nSecond, m_nCurPage);
    K_GUARD_END(u"KIBStuffListPage::OnNextPage")
}

void KIBStuffListPage::OnShowCartListPage() {
    K_GUARD_BEGIN
    KOrvanIBShopDlg* mall = LineOldMall();
    if (!mall) return;
    // While purchases are blocked, the cart page is not opened and the player gets a message
    // instead.
    if (mall->m_bPurchasesBlocked) {
        // In the centre of the screen only (not as a chat line), coloured
        // by the centre-message type stored with the string.
        const SStringInfo* info = nullptr;
        if (CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetStringInfo(kCartBlockedString, info) == 0 &&
            info && info->m_pstrText)
            SGameMessageHooks::ShowCenterInfo(*info->m_pstrText, int32_t(info->m_byCenterMessageType));
        return;
    }
    mall->RefreshShowPage(0, 1, 0);
    K_GUARD_END(u"KIBStuffListPage::OnShowCartListPage")
}

void KIBStuffListPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_bHidden && !m_strPage.IsEmpty()) out.PushBack(m_strPage);
    K_GUARD_END(u"KIBStuffListPage::GetDrawnTexts")
}

void KIBStuffListPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    // Half the text's width, to centre it on x + 577: a text 30 wide starts at x + 562.
    const int32_t half = g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(m_strPage.c_str(), kLineTextSize, 0) / 2.0f) : 0;
    // Into the dialog's cache only (each new page sends a dirty notice):
    // drawn again over it, the text would blend twice.
    if (!(mode == 0 && m_bCached)) LineText(x + 577 - half, y + 484, m_strPage, white);
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KIBStuffListPage::RenderWindow")
}
