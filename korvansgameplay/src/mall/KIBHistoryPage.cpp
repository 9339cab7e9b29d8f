/*
 * Shows the purchase history of the item mall one server page at a time, up to kLines entries in
 * two columns. A page turn changes m_nPage and goes through Request, which asks CIBShopManager for
 * that page and empties the list; SetData then fills the lines and sets the buttons again. Texts
 * are prepared when data arrives, so RenderWindow just places the stored strings. As the drawing
 * may be kept in a cache, a method that changes what is shown has to end in OnDirtyNotify.
 */
#include "mall/KIBHistoryPage.h"

#include <string>

#include "base/ItemTableHooks.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "mall/IBShopManager.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KIBHistoryPage, KWindowBase, 0)

namespace {

constexpr int32_t kHistoryTextSize = 14;

// The longest int32_t in decimal, -2147483648, takes 11 characters and a terminator, so 16 are
// enough.
KBasicString HistoryDecimal(int32_t value) {
    char16_t text[16] = {};
    IntToWideString(value, text, 10);
    return KBasicString(text);
}

// Without a renderer the width is 0, so SetData then leaves long names uncut. The size must be the
// one HistoryText draws with, or cutting and alignment would drift from the drawn text.
float HistoryWidth(const KBasicString& text) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0.0f;
    return g_KRenderInterface->CalcTextWidth(text.c_str(), kHistoryTextSize, 0);
}

void HistoryText(int32_t x, int32_t y, const KBasicString& text, const KColor& color) {
    if (g_KRenderInterface && !text.IsEmpty())
        g_KRenderInterface->DrawText(x, y, text.c_str(), &color, 0, 0, kHistoryTextSize);
}

}  // namespace

void KIBHistoryPage::class_PropertiesSetup() {}

void KIBHistoryPage::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KIBHistoryPage::Destroy") }

void KIBHistoryPage::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The cursor hands out the children in layout order: previous button, next button, then a back
    // and an icon window for each line. Changing the order of these calls or of the layout would
    // bind members to the wrong windows.
    SWindowChildCursor cursor{this};
    m_pPrevBtn = cursor.Take<KButtonBase>();
    m_pNextBtn = cursor.Take<KButtonBase>();
    int32_t lines = 0;
    for (SLine& line : m_aLine) {
        line.pBack = cursor.Next();
        line.pIcon = cursor.Next();
        // A line counts only when both its windows were found, so a half-built line shows up in
        // the log below.
        if (line.pBack && line.pIcon) ++lines;
    }
    if (!m_pPrevBtn || !m_pNextBtn || lines < kLines)
        CLogManager::Instance()->LogMessage(2, 13, u"KIBHistoryPage: the layout gives %d lines of %d%s\n", lines, kLines,
                                            (m_pPrevBtn && m_pNextBtn) ? u"" : u" and not both buttons");
    BindClick(m_pPrevBtn, [this] { OnPrePage(); });
    BindClick(m_pNextBtn, [this] { OnNextPage(); });
    // m_nPage counts from 0 and the shown number from 1.
    m_strPage = HistoryDecimal(m_nPage + 1);
    K_GUARD_END(u"KIBHistoryPage::InitWindow")
}

// Returns null when the window is null, is not this kind of mall dialog, or holds no history page,
// so callers have to test the result.
KIBHistoryPage* KIBHistoryPage::Find(KWindowBase* mallWindow) {
    auto* mall = dynamic_cast<KOrvanIBShopDlg*>(mallWindow);
    return mall ? dynamic_cast<KIBHistoryPage*>(mall->m_pHistoryPage) : nullptr;
}

// Goes back to the first page and stores the flag, but sends no request itself.
void KIBHistoryPage::SetUpdateData(int32_t flag) {
    K_GUARD_BEGIN
    m_nPage = 0;
    m_bNeedsFetch = flag;
    m_strPage = u"1";
    // The page text goes into the dialog's cache: a new one needs a notice.
    OnDirtyNotify();
    K_GUARD_END(u"KIBHistoryPage::SetUpdateData")
}

// A line count of 0 is enough to hide the entries, since drawing stops at m_nLineCount; the old
// strings stay in m_aLine until SetData overwrites them. Both buttons remain disabled until
// RefreshButtonState runs, which blocks further page turns while a reply is awaited.
void KIBHistoryPage::ClearData() {
    K_GUARD_BEGIN
    m_nLineCount = 0;
    if (m_pPrevBtn) m_pPrevBtn->SetButtonDefaultState(eButtonState_Disabled);
    if (m_pNextBtn) m_pNextBtn->SetButtonDefaultState(eButtonState_Disabled);
    OnDirtyNotify();
    K_GUARD_END(u"KIBHistoryPage::ClearData")
}

void KIBHistoryPage::SetData(int32_t more, const std::vector<SIBHistoryEntry>& entries) {
    K_GUARD_BEGIN
    int32_t count = int32_t(entries.size());
    // m_aLine has room for kLines entries, so a longer list is cut here before the loop indexes
    // the array.
    if (count > kLines) {
        CLogManager::Instance()->LogMessage(2, 13, u"KIBHistoryPage: a page of %d entries; the first %d shown\n", count,
                                            kLines);
        count = kLines;
    }
    m_nLineCount = count;
    m_bMore = more ? 1 : 0;
    for (int32_t i = 0; i < count; ++i) {
        const SIBHistoryEntry& e = entries[size_t(i)];
        SLine& line = m_aLine[i];
        line.nMoneyKind = e.byMoneyKind;
        SItemTableHooks::SItemMallLook look;
        const bool known = SItemTableHooks::MallLook(e.unItemID, look);
        if (!known)
            CLogManager::Instance()->LogMessage(2, 13, u"KIBHistoryPage: entry %d names item %u the tables lack; shown without icon and name\n",
                                                i, e.unItemID);
        // The picture name is set for unknown items too; otherwise the icon of the entry shown
        // before on this line would remain.
        if (line.pIcon && line.pIcon->m_pSpellTile)
            line.pIcon->m_pSpellTile->CutPicSetName(known ? look.strIcon.c_str() : u"");
        // The price is a fixed array that may be filled to its last character with no terminator,
        // so the scan is bounded by the array size and exactly n characters are copied.
        size_t n = 0;
        while (n < std::size(e.szPrice) && e.szPrice[n]) ++n;
        line.strText = KBasicString(std::u16string(e.szPrice, n).c_str());
        // The parts are not padded: year 2024, month 3, day 5 gives "2024/3/5".
        KBasicString date = HistoryDecimal(e.wYear);
        date += u"/";
        date += HistoryDecimal(e.byMonth);
        date += u"/";
        date += HistoryDecimal(e.byDay);
        line.strDate = date;
        line.strName = known ? look.strName : KBasicString();
        // A name wider than kNameWidth pixels keeps its first 12 UTF-16 units and gains three
        // dots, 15 in all.
        if (HistoryWidth(line.strName) > float(kNameWidth)) {
            KBasicString cut(std::u16string(line.strName.View().substr(0, 12)).c_str());
            cut += u"...";
            line.strName = cut;
        }
        line.strAmount = HistoryDecimal(e.nAmount);
    }
    // Must follow the assignment of m_bMore, which decides the next button.
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KIBHistoryPage::SetData")
}

void KIBHistoryPage::RefreshButtonState() {
    K_GUARD_BEGIN
    if (m_pNextBtn) m_pNextBtn->SetButtonDefaultState(m_bMore ? eButtonState_Normal : eButtonState_Disabled);
    if (m_pPrevBtn) m_pPrevBtn->SetButtonDefaultState(m_nPage > 0 ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KIBHistoryPage::RefreshButtonState")
}

// Expects m_nPage to hold the wanted page already. The page text is set before ClearData because
// that call sends the dirty notice that gets the new number drawn: m_nPage 1 shows "2" above an
// empty list.
void KIBHistoryPage::Request() {
    K_GUARD_BEGIN
    m_bNeedsFetch = 1;
    m_strPage = HistoryDecimal(m_nPage + 1);
    CIBShopManager::Instance()->IBHistoryReq(m_nPage);
    ClearData();
    K_GUARD_END(u"KIBHistoryPage::Request")
}

void KIBHistoryPage::OnPrePage() {
    K_GUARD_BEGIN
    // Page 0 has no page before it: a request for page -1 would reach the
    // server as page 255.
    if (m_nPage <= 0) return;
    if (m_pPrevBtn) m_pPrevBtn->SetButtonDefaultState(eButtonState_Disabled);
    --m_nPage;
    Request();
    K_GUARD_END(u"KIBHistoryPage::OnPrePage")
}

// There is no upper limit on the page here; the button is the gate, enabled by RefreshButtonState
// when the last SetData reported more.
void KIBHistoryPage::OnNextPage() {
    K_GUARD_BEGIN
    if (m_pNextBtn) m_pNextBtn->SetButtonDefaultState(eButtonState_Disabled);
    ++m_nPage;
    Request();
    K_GUARD_END(u"KIBHistoryPage::OnNextPage")
}

// Gives price, name, date and amount for each filled line, then the page number. Empty strings are
// included, so the count stays four per line plus one; a hidden page adds nothing.
void KIBHistoryPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    for (int32_t d = 0; d < m_nLineCount; ++d) {
        out.PushBack(m_aLine[d].strText);
        out.PushBack(m_aLine[d].strName);
        out.PushBack(m_aLine[d].strDate);
        out.PushBack(m_aLine[d].strAmount);
    }
    out.PushBack(m_strPage);
    K_GUARD_END(u"KIBHistoryPage::GetDrawnTexts")
}

void KIBHistoryPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    KColor white{255, 255, 255, 255};
    const KColor black{GetAlphaLevel(0), 0, 0, 0};
    // At (x, y): the back picture adds the window's own place to the
    // parent's origin it is given. Drawn into the window's cache once: the
    // live pass over the cache would cover the cached children.
    if (!(mode == 0 && m_bCached)) DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    // The texts and pictures below go into the dialog's cache with the back
    // picture: drawn again in the live pass over it, translucent ones would
    // blend twice. Every change of them sends a dirty notice.
    if (mode == 0 && m_bCached) {
        RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
        return;
    }
    KBasicString header;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(18062, header);
    HistoryText(x + 75, y + 30, header, black);
    for (int32_t d = 0; d < m_nLineCount; ++d) {
        const SLine& line = m_aLine[d];
        // Seven lines fill the left column, the rest go right. Entry 9 gets c = 1 and r = 2, so it
        // is drawn 304 pixels to the right and 102 down.
        const int32_t c = d < 7 ? 0 : 1, r = c == 0 ? d : d - 7;
        const int32_t h = 304 * c, t = y + 51 * r;
        // Each at its own place in the page (the back picture adds it to
        // the page's origin).
        for (KWindowBase* w : {line.pBack, line.pIcon})
            if (w) w->DrawCacheBackPic(float(x), float(y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
        HistoryText(x + h + 60, t + 70, line.strText, black);
        HistoryText(x + h + 60, t + 90, line.strName, black);
        HistoryText(x + h + 230, t + 70, line.strDate, black);
        // Right-aligns the amount at h + 300. In the right column a 40 pixel wide amount starts at
        // 304 + 300 - 40 = 564.
        const int32_t a = int32_t(float(h + 300) - HistoryWidth(line.strAmount));
        HistoryText(x + a, t + 90, line.strAmount, black);
        if (g_KRenderInterface) {
            // Kind 2 has a 32 pixel wide tile, the others 16, so it starts 20 instead of 18 pixels
            // left of the amount. Kinds 0 and 3 share a picture.
            const bool silver = line.nMoneyKind == 2;
            const char16_t* pic = (line.nMoneyKind == 0 || line.nMoneyKind == 3) ? u"SHOPPAGE.MAL053"
                                  : silver                                        ? u"SHOPPAGE.MAL054"
                                                                                  : u"SHOPPAGE.MAL025";
            g_KRenderInterface->DrawTile(KBasicString(pic), 0.0f, 0.0f, float(x + a - (silver ? 20 : 18)),
                                         float(t + 88), silver ? 32.0f : 16.0f, 32.0f, 1.0f, 1.0f, 0, &white, 0, 0, 1);
        }
    }
    // Centred on x + 535: a text 16 pixels wide starts at x + 527.
    HistoryText(x + 535 - int32_t(HistoryWidth(m_strPage) / 2.0f), y + 443, m_strPage, black);
    RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    K_GUARD_END(u"KIBHistoryPage::RenderWindow")
}
