/*
 * Implements two wallet pages of the mall: a full one that shows the balance and exchanges it for
 * a chosen amount, and a short one with an info text and a web button. On the full page the combo
 * box sets the amount and the cost derived from it, and the exchange button compares that cost
 * with the balance before asking for confirmation. Nothing is sent or opened directly from a
 * click: a message box comes first, and its callback acts on answer 8. The confirming boxes share
 * a pending flag in SMainPlayerHooks, set before the box and cleared by its callback.
 */
#include "mall/KIBMyWalletPage.h"

#include <cstring>

#include "base/ChatLineHooks.h"
#include "base/HyperLinkData.h"
#include "base/MainPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "mall/IBShopManager.h"
#include "mall/IBShopMessages.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KIBMyWalletPage_CN, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KIBMyWalletPage_R5, KWindowBase, 0)

namespace {

constexpr int32_t kWalletTextSize = 14;

// The page's texts, in the order of m_astrText.
enum EWalletText : int32_t {
    // The values are indexes into m_astrText. InitWindow fills the first nine by position from its
    // list of ids, so eHeading to eAmountFormat must keep the order of that list; the last four
    // are assigned by name.
    eHeading,       // 7050
    eLine1,         // 7051
    eBalance,       // 7052
    eLink0,         // 7053
    eLine2,         // 7057
    eRequired,      // 7058
    eLink1Lead,     // 7059
    eLink1,         // 7060
    eAmountFormat,  // 15220
    eExplain0,      // 18066
    eExplain1,      // 18067
    eExplain2,      // 18068
    ePlaceholder,   // 21048
};

// Gives an empty text when there is no window manager, which WalletDraw then skips.
KBasicString UIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Reads from the string table, a different source from UIText, so an id must be used with the
// function it belongs to.
KBasicString TableText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

void WalletDraw(int32_t x, int32_t y, const KBasicString& text, const KColor& color) {
    if (g_KRenderInterface && !text.IsEmpty())
        g_KRenderInterface->DrawText(x, y, text.c_str(), &color, 0, 0, kWalletTextSize);
}

// The format comes from the loaded texts, so the text behind it has to take exactly one integer.
KBasicString Formatted(const KBasicString& format, int32_t value) {
    KBasicString text;
    text.sprintf(format.c_str(), value);
    return text;
}

// Uses the window manager without a check, so callers test KWindowManager::Exists() first. The tag
// is set after MessageBox because it applies to the box just opened. The data and size are what
// the callback gets back, and the callbacks compare the size with the type they expect.
void AskOnPage(KWindowBase* owner, const KBasicString& text, MsgBoxCallBack callBack, const void* data, int32_t size) {
    KWindowManager* manager = KWindowManager::Instance();
    manager->MessageBox(&text, 24, owner, callBack, 4, 4, 1, 0, 0, 0, data, size, 0.0f, 0, 0, 0);
    manager->SetMsgBoxTag(KIBMyWalletPage_CN::kBoxTag);
}

}  // namespace

// ---- the region-edition page ------------------------------------------------------------

void KIBMyWalletPage_CN::class_PropertiesSetup() {}

void KIBMyWalletPage_CN::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KIBMyWalletPage_CN::Destroy") }

// Replaces the editor's content: without ClearData a second call would add another paragraph below
// the first. The text is copied first because AttachNoBrackets changes its argument, and that step
// is left out for the English region.
void KIBMyWalletPage_CN::PutLink(KRichEditorBase* editor, const KBasicString& text) {
    K_GUARD_BEGIN
    if (!editor) return;
    KBasicString shown = text;
    if (!KSystemConfig::IsEnglishRegionLoaded()) SChatLineHooks::AttachNoBrackets(shown);
    editor->ClearData(1);
    editor->AddParagraph(shown, KColor{255, 0, 0, 0}, 0, 1);
    K_GUARD_END(u"KIBMyWalletPage_CN::PutLink")
}

void KIBMyWalletPage_CN::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The children are taken in layout order: first link, amounts, exchange button, second link. A
    // missing one is logged, and the code below goes on with those that were found.
    SWindowChildCursor cursor{this};
    m_pLink0 = cursor.Take<KRichEditorBase>();
    m_pAmounts = cursor.Take<KComboBox>();
    m_pExchangeBtn = cursor.Take<KButtonBase>();
    m_pLink1 = cursor.Take<KRichEditorBase>();
    if (!m_pLink0 || !m_pAmounts || !m_pExchangeBtn || !m_pLink1)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KIBMyWalletPage_CN: the layout lacks children (%d of 4)\n",
                                            m_vecChild.Count());
    const int32_t ui[] = {7050, 7051, 7052, 7053, 7057, 7058, 7059, 7060, 15220};
    // Position i of the list becomes index i of m_astrText, so 7050 lands in eHeading (0) and
    // 15220 in eAmountFormat (8). A new id in the list needs a matching enum entry and a new loop
    // limit.
    for (int32_t i = 0; i < 9; ++i) m_astrText[i] = UIText(ui[i]);
    m_astrText[eExplain0] = TableText(18066);
    m_astrText[eExplain1] = TableText(18067);
    m_astrText[eExplain2] = TableText(18068);
    m_astrText[ePlaceholder] = UIText(21048);
    BindClick(m_pExchangeBtn, [this] { OnExchangeGemPoint(); });
    if (m_pAmounts) {
        m_pAmounts->ClearAllString();
        // The strings are added in the order of m_anAmount, so that the selected row can serve as
        // the index in ChooseAmount. Sorting or skipping rows here would select the wrong amount.
        for (int32_t amount : m_anAmount) m_pAmounts->AddString(Formatted(m_astrText[eAmountFormat], amount));
        m_pAmounts->SetCurSel(0, 1);
    }
    KBasicString link0(u"\\L0S");
    link0 += m_astrText[eLink0];
    link0 += u"\\";
    PutLink(m_pLink0, link0);
    KBasicString link1 = m_astrText[eLink1Lead];
    link1 += u"\\L1S";
    link1 += m_astrText[eLink1];
    link1 += u"\\";
    PutLink(m_pLink1, link1);
    K_GUARD_END(u"KIBMyWalletPage_CN::InitWindow")
}

// A negative balance stands for "not known": BalanceText then shows the placeholder instead of a
// number.
void KIBMyWalletPage_CN::UpdateMyWalletData(int32_t balance, const KBasicString& text) {
    K_GUARD_BEGIN
    m_nBalance = balance;
    m_strBalanceText = text;
    OnDirtyNotify();
    K_GUARD_END(u"KIBMyWalletPage_CN::UpdateMyWalletData")
}

// The cost is a tenth of the amount in whole numbers, so 500 needs 50. An index outside 0 to 3
// sets both to 0, which stops OnExchangeGemPoint and hides the cost line.
void KIBMyWalletPage_CN::ChooseAmount(int32_t index) {
    K_GUARD_BEGIN
    if (index >= 0 && index < 4) {
        m_nChosen = m_anAmount[index];
        m_nRequired = m_nChosen / 10;
    } else {
        m_nChosen = 0;
        m_nRequired = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KIBMyWalletPage_CN::ChooseAmount")
}

int KIBMyWalletPage_CN::OnCommand(uint32_t command, intptr_t parameter) {
    // The event is in the low 16 bits and the kind in the high 16: 0x00030005 gives event 5 and
    // sub 3.
    K_GUARD_BEGIN
    const int32_t event = int32_t(command & 0xFFFF), sub = int32_t(command >> 16);
    // Tested before the link kind, so a selection is handled whatever its upper half holds. The
    // row is read as 16 bits: a parameter of -1 becomes 65535, which ChooseAmount treats as no
    // choice.
    if (event == kEventSelect) {
        ChooseAmount(int32_t(uint32_t(parameter) & 0xFFFF));
        return 1;
    }
    if (sub != kLinkKind) return 1;
    if (event == kEventLink) {
        const auto* link = reinterpret_cast<const SHyperLinkData*>(parameter);
        // Two links exist on the page, so other values are ignored.
        if (!link || (link->m_nValue != 0 && link->m_nValue != 1)) return 1;
        // Keeps a second click from stacking another box on one still unanswered.
        if (SMainPlayerHooks::IsMessageBoxPending() || !KWindowManager::Exists()) return 1;
        // Set before the box opens; OnConfirmRecharge clears it for any answer.
        SMainPlayerHooks::SetMessageBoxPending(1);
        const int32_t number = link->m_nValue;
        AskOnPage(this, UIText(29100), &KIBMyWalletPage_CN::OnConfirmRecharge, &number, int32_t(sizeof(number)));
        return 1;
    }
    if (event == kEventLinkTip) {
        if (parameter) m_TipData.Clear();
        else if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(
                u"Debug：KIBMyWalletPage_CN::OnCommand() eSubCmd_HyperLink_LinkString NULL");
    }
    return 1;
    K_GUARD_END(u"KIBMyWalletPage_CN::OnCommand")
}

void KIBMyWalletPage_CN::HideHyperLinkTip() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KIBMyWalletPage_CN::HideHyperLinkTip")
}

void KIBMyWalletPage_CN::OnExchangeGemPoint() {
    K_GUARD_BEGIN
    if (SMainPlayerHooks::IsMessageBoxPending() || !KWindowManager::Exists()) return;
    // Nothing is exchanged without a chosen amount.
    if (m_nChosen <= 0) return;
    // With a cost of 50, a balance of 50 goes on to the confirmation and 49 leads to the box that
    // offers the storage page. An unknown, negative balance takes the second way too.
    if (m_nBalance >= m_nRequired) {
        SMainPlayerHooks::SetMessageBoxPending(1);
        KBasicString format = UIText(29101), text;
        // The text behind 29101 must take two integers in this order, the cost and then the amount
        // received.
        text.sprintf(format.c_str(), m_nRequired, m_nChosen);
        // The amount travels with the box, so the callback sends what the player was asked about
        // even if the combo box has changed since.
        const int32_t amount = m_nChosen;
        AskOnPage(this, text, &KIBMyWalletPage_CN::OnConfirmExchangeGemPoint, &amount, int32_t(sizeof(amount)));
        return;
    }
    AskOnPage(this, TableText(18104), &KIBMyWalletPage_CN::OnOpenStorageWeb, nullptr, 0);
    K_GUARD_END(u"KIBMyWalletPage_CN::OnExchangeGemPoint")
}

// Accepts an amount only if it is in kAmounts and returns -1 without sending otherwise; for a
// listed amount the result is that of SendRecord. The test must come before the cast to 16 bits,
// where 65636 would turn into 100.
int KIBMyWalletPage_CN::SendExchange(int32_t amount) {
    K_GUARD_BEGIN
    bool known = false;
    for (int32_t a : kAmounts) known = known || a == amount;
    if (!known) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KIBMyWalletPage_CN: an exchange of %d is none of the four amounts; not sent\n",
                                            amount);
        return -1;
    }
    CIBShopManager* mall = CIBShopManager::Instance();
    SIBExchangeGemPointRequest request;
    request.wAmount = uint16_t(amount);
    request.SetSessionKey(mall->SessionKey);
    return SendRecord(eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_NewIB_ExchangeGemPoint, request);
    K_GUARD_END(u"KIBMyWalletPage_CN::SendExchange")
}

void KIBMyWalletPage_CN::OnConfirmExchangeGemPoint(void*, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    if (answer != 8 || !data || size != int32_t(sizeof(int32_t))) return;
    int32_t amount = 0;
    // Copied byte by byte, as a void pointer promises no alignment for an int32_t.
    std::memcpy(&amount, data, sizeof(amount));
    SendExchange(amount);
    K_GUARD_END(u"KIBMyWalletPage_CN::OnConfirmExchangeGemPoint")
}

void KIBMyWalletPage_CN::OnConfirmRecharge(void*, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    if (answer != 8 || !data || size != int32_t(sizeof(int32_t))) return;
    int32_t number = 0;
    std::memcpy(&number, data, sizeof(number));
    // Both links lead to the same page; the number is checked but does not choose a target.
    if (number >= 0 && number < 2) KOrvanIBShopDlg_CN::OpenStorageWeb();
    K_GUARD_END(u"KIBMyWalletPage_CN::OnConfirmRecharge")
}

void KIBMyWalletPage_CN::OnOpenStorageWeb(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (answer == 8) KOrvanIBShopDlg_CN::OpenStorageWeb();
    K_GUARD_END(u"KIBMyWalletPage_CN::OnOpenStorageWeb")
}

// Used for drawing and for GetDrawnTexts, so the two agree. Zero is a real balance and is
// formatted like any other.
KBasicString KIBMyWalletPage_CN::BalanceText() const {
    K_GUARD_BEGIN
    if (m_nBalance < 0) return m_astrText[ePlaceholder];
    return Formatted(m_astrText[eBalance], m_nBalance);
    K_GUARD_END(u"KIBMyWalletPage_CN::BalanceText")
}

void KIBMyWalletPage_CN::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    out.PushBack(BalanceText());
    // The same condition as in RenderWindow: no cost line without a chosen amount.
    if (m_nRequired) out.PushBack(Formatted(m_astrText[eRequired], m_nRequired));
    K_GUARD_END(u"KIBMyWalletPage_CN::GetDrawnTexts")
}

void KIBMyWalletPage_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const KColor black{GetAlphaLevel(0), 0, 0, 0};
    KColor back{255, 255, 255, 255};
    // At (x, y): the back picture adds the window's own place to the
    // parent's origin it is given. Drawn into the window's cache once: the
    // live pass over the cache would cover the cached children.
    if (!(mode == 0 && m_bCached)) DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &back, 0, -1, 1);
    // The texts and pictures below go into the dialog's cache with the back
    // picture: drawn again in the live pass over it, translucent ones would
    // blend twice. Every change of them sends a dirty notice.
    if (mode == 0 && m_bCached) {
        // In the live pass the page's own texts are already in the cache, so just the children are
        // drawn.
        KWindowBase::RenderChilds(KPoint{x, y}, mode);
        return;
    }
    WalletDraw(x + 75, y + 29, m_astrText[eHeading], black);
    WalletDraw(x + 23, y + 77, m_astrText[eExplain0], black);
    WalletDraw(x + 23, y + 97, m_astrText[eExplain1], black);
    WalletDraw(x + 23, y + 117, m_astrText[eExplain2], black);
    WalletDraw(x + 23, y + 142, m_astrText[eLine1], black);
    WalletDraw(x + 70, y + 165, BalanceText(), black);
    WalletDraw(x + 23, y + 193, m_astrText[eLine2], black);
    if (m_nRequired) {
        const KBasicString required = Formatted(m_astrText[eRequired], m_nRequired);
        // Measured with the size WalletDraw uses, to centre the line on x + 155: a width of 60
        // starts it at x + 125.
        const int32_t width = g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(required.c_str(), kWalletTextSize, 0)) : 0;
        WalletDraw(x + 155 - (width >> 1), y + 245, required, black);
    }
    KWindowBase::RenderChilds(KPoint{x, y}, mode);
    K_GUARD_END(u"KIBMyWalletPage_CN::RenderWindow")
}

// ---- the short form ------------------------------------------------------------------

void KIBMyWalletPage_R5::class_PropertiesSetup() {}

void KIBMyWalletPage_R5::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KIBMyWalletPage_R5::Destroy") }

// The info editor comes before the button in the layout. The info text gets the same bracket
// treatment as PutLink gives the links on the full page.
void KIBMyWalletPage_R5::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    SWindowChildCursor cursor{this};
    m_pInfoText = cursor.Take<KRichEditorBase>();
    m_pLinkButton = cursor.Take<KButtonBase>();
    BindClick(m_pLinkButton, [this] { OnLinkToWeb(); });
    m_strCaption = UIText(7050);
    m_strInfo = UIText(7072);
    if (m_pInfoText) {
        KBasicString shown = m_strInfo;
        if (!KSystemConfig::IsEnglishRegionLoaded()) SChatLineHooks::AttachNoBrackets(shown);
        m_pInfoText->ClearData(1);
        m_pInfoText->AddParagraph(shown, KColor{255, 0, 0, 0}, 0, 1);
    }
    K_GUARD_END(u"KIBMyWalletPage_R5::InitWindow")
}

void KIBMyWalletPage_R5::HideHyperLinkTip() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KIBMyWalletPage_R5::HideHyperLinkTip")
}

// Follows the same steps as a link click on the full page, with the same question text, pending
// flag and box tag. No data goes with the box, since the callback needs nothing beyond the answer.
void KIBMyWalletPage_R5::OnLinkToWeb() {
    K_GUARD_BEGIN
    if (SMainPlayerHooks::IsMessageBoxPending() || !KWindowManager::Exists()) return;
    SMainPlayerHooks::SetMessageBoxPending(1);
    const KBasicString text = UIText(29100);
    KWindowManager* manager = KWindowManager::Instance();
    manager->MessageBox(&text, 24, this, &KIBMyWalletPage_R5::OnConfirmLinkToWeb, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f,
                        0, 0, 0);
    manager->SetMsgBoxTag(KIBMyWalletPage_CN::kBoxTag);
    K_GUARD_END(u"KIBMyWalletPage_R5::OnLinkToWeb")
}

void KIBMyWalletPage_R5::OnConfirmLinkToWeb(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    SMainPlayerHooks::SetMessageBoxPending(0);
    if (answer == 8) KOrvanIBShopDlg_CN::OpenStorageWeb();
    K_GUARD_END(u"KIBMyWalletPage_R5::OnConfirmLinkToWeb")
}

// Unlike the full page, this one ends in the base class's RenderWindow in both passes. That call
// gets the parent's origin, not (x, y); passing (x, y) would count the page's own offset twice.
void KIBMyWalletPage_R5::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    KColor back{255, 255, 255, 255};
    // At (x, y): the back picture adds the window's own place to the
    // parent's origin it is given. Drawn into the window's cache once: the
    // live pass over the cache would cover the cached children.
    if (!(mode == 0 && m_bCached)) DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &back, 0, -1, 1);
    // The caption goes into the dialog's cache with the back picture.
    if (!(mode == 0 && m_bCached)) WalletDraw(x + 75, y + 29, m_strCaption, KColor{GetAlphaLevel(0), 0, 0, 0});
    // Then the window's default drawing: the children and the page's own
    // static texts.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KIBMyWalletPage_R5::RenderWindow")
}
