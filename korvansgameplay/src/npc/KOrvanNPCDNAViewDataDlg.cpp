// KOrvanNPCDNAViewDataDlg: the NPC DNA view window (dialog 1028).
#include "npc/KOrvanNPCDNAViewDataDlg.h"

#include <string>

#include "base/NpcDnaWindowHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "render/KRenderInterface.h"
#include "skills/DNABuffManager.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "MessageReader.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCDNAViewDataDlg, KDialogBase, 0)

namespace {

constexpr int kDNAViewLogCategory = 13;
constexpr uint8_t kDNAViewMainType = 31;
// The page titles of pages 0 to 5.
constexpr uint32_t kDNAViewTitle[KOrvanNPCDNAViewDataDlg::kViews] = {17124, 17371, 17380, 17381, 17382, 17383};

// Gives an empty text when there is no string manager, so callers can use the result without a
// test.
KBasicString DNAViewText(uint32_t id) {
    K_GUARD_BEGIN
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text, 0);
    return text;
    K_GUARD_END(u"DNAViewText")
}

// The digits and the minus sign are ASCII, so each char can be widened to char16_t by itself.
KBasicString DNAViewDecimal(int32_t n) {
    K_GUARD_BEGIN
    std::u16string text;
    for (char c : std::to_string(n)) text.push_back(char16_t(c));
    return KBasicString(std::u16string_view(text));
    K_GUARD_END(u"DNAViewDecimal")
}

// The u8 values at [from, from + count), each followed by one blank.
KBasicString DNAViewNumbers(const CMessageReader& payload, size_t from, size_t count) {
    K_GUARD_BEGIN
    KBasicString text;
    for (size_t i = 0; i < count; ++i) {
        // Starts at 0 for each byte, so no value can be left over from the byte before.
        uint8_t v = 0;
        payload.ReadAt(from + i, v);
        text += DNAViewDecimal(v);
        // The last number gets its blank too: 3 and 12 give "3 12 ". Page 2 relies on it, as the
        // extra number is drawn right at the measured end of this text.
        text += KBasicString(u" ");
    }
    return text;
    K_GUARD_END(u"DNAViewNumbers")
}

uint8_t DNAViewByte(const CMessageReader& payload, size_t offset) {
    K_GUARD_BEGIN
    uint8_t v = 0;
    payload.ReadAt(offset, v);
    return v;
    K_GUARD_END(u"DNAViewByte")
}

// Row i's prefix: A1-A7, B1-B7, C1, C2, each followed by ": ".
KBasicString DNAViewRowPrefix(int32_t row) {
    K_GUARD_BEGIN
    KBasicString prefix;
    // The number taken off is the index just before the group's second row: row 9 gives 9 - 6 = B3
    // and row 14 gives 14 - 13 = C1.
    if (row <= 6)
        prefix.sprintf(u"A%d: ", row + 1);
    else if (row <= 13)
        prefix.sprintf(u"B%d: ", row - 6);
    else
        prefix.sprintf(u"C%d: ", row - 13);
    return prefix;
    K_GUARD_END(u"DNAViewRowPrefix")
}

// The NPC menu and its talking NPC; without the menu a log line.
KPawnBase* DNAViewTalkNpc(const char16_t* operation) {
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!menu) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDNAViewLogCategory,
                                            u"%s: ToggleNpcFuncView ERROR, pNPC=NULL (no NPC menu)\n", operation);
        return nullptr;
    }
    // The menu's answer is passed on untested, so the caller checks for null once for both cases.
    return menu->GetTalkNpcPawn();
    K_GUARD_END(u"DNAViewTalkNpc")
}

}  // namespace

KOrvanNPCDNAViewDataDlg::~KOrvanNPCDNAViewDataDlg() noexcept(false) = default;

void KOrvanNPCDNAViewDataDlg::class_PropertiesSetup() {}

KOrvanNPCDNAViewDataDlg* KOrvanNPCDNAViewDataDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanNPCDNAViewDataDlg>(kKind);
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::Find")
}

// Binds the children by their place in the layout. A missing child, or one of another type,
// becomes null and is tested before use; fewer than six children are logged but do not stop the
// window.
void KOrvanNPCDNAViewDataDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pCloseButton = child(0);
    m_pUnused1 = child(1);
    m_pUnused2 = child(2);
    m_pDescription = dynamic_cast<KRichEditorBase*>(child(3));
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(4));
    m_pPageTitleLabel = dynamic_cast<KLabel*>(child(5));
    if (n < 6)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kDNAViewLogCategory,
                                            u"KOrvanNPCDNAViewDataDlg::InitWindow() %d children of 6\n", n);
    // Puts the scroll position at 0 and works out the show flags that page 0 needs for drawing.
    if (m_pScrollBar) OnScrollBarNotify(0);
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::InitWindow")
}

// Redraws only when the hook reports that it filled the description.
void KOrvanNPCDNAViewDataDlg::SetNPCDescription(KPawnBase* npc) {
    K_GUARD_BEGIN
    if (SNpcDnaWindowHooks::FillDescription(m_pDescription, npc)) OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::SetNPCDescription")
}

// Only stores the page. OnShowWindow takes the title and the data request from m_nPage, so the
// page has to be set before the window is shown. A page out of range is logged and the old one
// stays.
void KOrvanNPCDNAViewDataDlg::SetView(int32_t view) {
    K_GUARD_BEGIN
    if (view < 0 || view >= kViews) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDNAViewLogCategory,
                                            u"KOrvanNPCDNAViewDataDlg::SetView() view=%d\n", view);
        return;
    }
    m_nPage = view;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::SetView")
}

int KOrvanNPCDNAViewDataDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) {
            KBasicString name;
            // The caption changes only on an answer of 0; otherwise the window keeps the name it
            // had.
            if (menu->GetTalkNpcName(name) == 0) SetStaticText(name, 0);
        }
        // Emptied first, so that a page outside the table does not show the title of an earlier
        // one.
        m_strPageTitle.Empty();
        if (m_nPage >= 0 && m_nPage < kViews) {
            m_strPageTitle = DNAViewText(kDNAViewTitle[m_nPage]);
            CMessageWriter message;
            WriteProtoHeader(message, eDestServerType_Game, kDNAViewMainType, kPageRequest);
            // The request carries the page plus 2, so pages 0 to 5 ask with 2 to 7, and three zero
            // bytes bring it to four. Page texts are not cleared here: until an Update method
            // brings new data, the earlier texts are still drawn.
            message.WriteU8(uint8_t(m_nPage + 2));
            message.WriteZeros(3);
            SendGameMessage(message, false);
        }
        if (m_pPageTitleLabel) m_pPageTitleLabel->SetText(m_strPageTitle);
    }
    const int result = KDialogBase::OnShowWindow(shown);
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::OnShowWindow")
}

void KOrvanNPCDNAViewDataDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    if (!KWindowManager::Exists()) return;
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    if (!SNpcDnaWindowHooks::HasDnaWindow()) return;
    // Without the menu window there is no talking NPC to return to: the
    // step is logged and the DNA window stays as it is.
    KPawnBase* npc = DNAViewTalkNpc(u"KOrvanNPCDNAViewDataDlg::OnCancel");
    if (!npc) return;
    // Pages 0 and 1 return with 0, pages 2 to 5 with 20, and a page past the end with -1.
    SNpcDnaWindowHooks::ReturnToDnaWindow(npc, m_nPage <= 1 ? 0 : m_nPage < kViews ? 20 : -1);
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::OnCancel")
}

// The position counts lines, not pixels, and detail lines count the same as rows. The show flags
// depend on it, so they are worked out again at once.
void KOrvanNPCDNAViewDataDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollPosition = position;
    UpdateScrollBar();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::OnScrollBarNotify")
}

int KOrvanNPCDNAViewDataDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 1;
    int32_t position = m_pScrollBar->GetPosition();
    // A negative delta moves down the list. One event moves one line whatever the size of delta,
    // and the ends hold: with a range of 5, position 5 stays 5 on a further turn down.
    if (delta < 0) {
        if (position < m_pScrollBar->m_nRange) ++position;
    } else if (position > 0) {
        --position;
    }
    m_pScrollBar->SetPosition(position);
    return 1;
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::OnMouseWheel")
}

void KOrvanNPCDNAViewDataDlg::UpdateScrollBar() {
    K_GUARD_BEGIN
    int32_t range = 0;
    // Only page 0 scrolls; the other pages get a range of 0. Rows and their detail lines form one
    // list numbered by counter. VisitPageTexts walks the same list, so the order and the limit of
    // 3 details have to match there.
    if (m_nPage == 0) {
        int32_t counter = 0, used = 0;
        auto place = [&](int32_t& shown, int32_t height) {
            shown = counter >= m_nScrollPosition && used <= kShownHeight ? 1 : 0;
            if (shown) used += height;
            // Hidden lines are counted as well, since the range below needs the full number.
            ++counter;
        };
        for (SDNABuffViewRow& row : m_Row) {
            place(row.m_bShow, kRowHeight);
            for (int32_t d = 0; d < row.m_nDetailCount && d < 3; ++d) place(row.m_Detail[d].m_bShow, kDetailHeight);
        }
        range = counter - 11 > 0 ? counter - 11 : 0;
    }
    // OnScrollBarNotify also ends here, so the bar is left alone as long as its range is
    // unchanged.
    if (m_pScrollBar && m_pScrollBar->m_nRange != range) m_pScrollBar->SetRange(range);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::UpdateScrollBar")
}

// Runs after each accepted packet. The range is brought up to date first, then the view goes back
// to the top. Without a bar the notification is called directly, so that m_nScrollPosition still
// becomes 0.
void KOrvanNPCDNAViewDataDlg::RefreshPage() {
    K_GUARD_BEGIN
    UpdateScrollBar();
    if (m_pScrollBar)
        m_pScrollBar->SetPosition(0);
    else
        OnScrollBarNotify(0);
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::RefreshPage")
}

// The byte count runs from the start of the payload and so includes the 8 bytes ahead of the data.
// The packet handlers below call this before they read: a short packet is dropped whole and the
// page keeps its earlier text.
bool KOrvanNPCDNAViewDataDlg::PayloadHas(const CMessageReader& payload, size_t bytes, const char16_t* operation) const {
    K_GUARD_BEGIN
    if (payload.Size() >= bytes) return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kDNAViewLogCategory,
                                        u"KOrvanNPCDNAViewDataDlg::%s %d bytes, %d needed: dropped\n", operation,
                                        int32_t(payload.Size()), int32_t(bytes));
    return false;
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::PayloadHas")
}

void KOrvanNPCDNAViewDataDlg::UpdateDNABuffData(const CMessageReader& payload) {
    K_GUARD_BEGIN
    if (!PayloadHas(payload, 8 + kBuffBytes, u"UpdateDNABuffData")) return;
    // The alpha is taken when the packet arrives and stays with the row, while the texts of the
    // other pages ask for it at each drawing.
    const KColor colour{GetAlphaLevel(0), 255, 255, 255};
    for (int32_t i = 0; i < kRows; ++i) {
        uint16_t id = 0;
        // The ids are two bytes each, so row 3 is read at 8 + 3 * 2 = 14.
        payload.ReadAt(8 + size_t(i) * 2, id);
        // Without the buff manager the string id is 0; the row is still written and keeps its
        // prefix.
        const int32_t name = CDNABuffManager::Exists() ? CDNABuffManager::Instance()->GetStringInfoID(id) : 0;
        m_Row[i].m_strTitle = DNAViewRowPrefix(i) + DNAViewText(uint32_t(name));
        m_Row[i].m_Color = colour;
    }
    RefreshPage();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::UpdateDNABuffData")
}

// Five number bytes at 8 to 12 and a two-byte buff id at 14 make up the 16 bytes needed; byte 13
// is not read.
void KOrvanNPCDNAViewDataDlg::UpdateDNAGuildBuffData(const CMessageReader& payload) {
    K_GUARD_BEGIN
    if (!PayloadHas(payload, 16, u"UpdateDNAGuildBuffData")) return;
    m_strPageText[ePageText_GuildBuff1] = DNAViewNumbers(payload, 8, 5);
    uint16_t buff = 0;
    payload.ReadAt(14, buff);
    // The buff table answers 0 for a buff it does not hold: no line then.
    const int32_t id = CDNABuffManager::Exists() ? CDNABuffManager::Instance()->GetDNAGuildBuffStringInfoID(buff) : -1;
    // An id of -1 stands for a missing manager. It empties the line just as 0 does, so no buff
    // text of an earlier packet remains.
    m_strPageText[ePageText_GuildBuff2] = id > 0 ? DNAViewText(uint32_t(id)) : KBasicString();
    RefreshPage();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::UpdateDNAGuildBuffData")
}

// Bytes 8 to 13 hold six numbers and byte 14 the extra one. That one is kept as a text of its own
// because VisitPageTexts draws it in another colour.
void KOrvanNPCDNAViewDataDlg::UpdateBingoData(const CMessageReader& payload) {
    K_GUARD_BEGIN
    if (!PayloadHas(payload, 15, u"UpdateBingoData")) return;
    m_strPageText[ePageText_BingoNumbers] = DNAViewNumbers(payload, 8, 6);
    m_strPageText[ePageText_BingoExtra] = DNAViewDecimal(DNAViewByte(payload, 14));
    RefreshPage();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::UpdateBingoData")
}

// Five numbers at bytes 8 to 12, hence 13 bytes needed, and no extra number as in UpdateBingoData.
void KOrvanNPCDNAViewDataDlg::UpdateTeamBingoData(const CMessageReader& payload) {
    K_GUARD_BEGIN
    if (!PayloadHas(payload, 13, u"UpdateTeamBingoData")) return;
    m_strPageText[ePageText_TeamBingoNumbers] = DNAViewNumbers(payload, 8, 5);
    RefreshPage();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::UpdateTeamBingoData")
}

void KOrvanNPCDNAViewDataDlg::UpdateBingoCount(const CMessageReader& payload) {
    K_GUARD_BEGIN
    if (!PayloadHas(payload, 9, u"UpdateBingoCount")) return;
    m_strPageText[ePageText_BingoCount] = DNAViewDecimal(DNAViewByte(payload, 8));
    RefreshPage();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::UpdateBingoCount")
}

// Reads the same single byte at 8 as UpdateBingoCount; only the text slot differs, so both counts
// are kept side by side.
void KOrvanNPCDNAViewDataDlg::UpdateTeamBingoCount(const CMessageReader& payload) {
    K_GUARD_BEGIN
    if (!PayloadHas(payload, 9, u"UpdateTeamBingoCount")) return;
    m_strPageText[ePageText_TeamBingoCount] = DNAViewDecimal(DNAViewByte(payload, 8));
    RefreshPage();
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::UpdateTeamBingoCount")
}

// One walk over the current page serves both RenderWindow and GetDrawnTexts, so the listed texts
// cannot drift from the drawn ones. Offsets are relative to the corner where the page's text
// begins.
void KOrvanNPCDNAViewDataDlg::VisitPageTexts(const PageTextVisitor& visit) {
    K_GUARD_BEGIN
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    switch (m_nPage) {
    case 0: {
        // Only shown lines move this on, so the first of them lands at 0 wherever the list is
        // scrolled. With rows 0 and 1 hidden and no details, row 2 is at 0 and row 3 at
        // kRowHeight.
        int32_t line = 0;
        for (const SDNABuffViewRow& row : m_Row) {
            if (row.m_bShow) {
                visit(0, line, row.m_strTitle, row.m_Color);
                line += kRowHeight;
            }
            // A shown detail line takes its height and draws nothing.
            for (int32_t d = 0; d < row.m_nDetailCount && d < 3; ++d)
                if (row.m_Detail[d].m_bShow) line += kDetailHeight;
        }
        break;
    }
    case 1:
        visit(0, 0, m_strPageText[ePageText_GuildBuff1], white);
        visit(0, kRowHeight, m_strPageText[ePageText_GuildBuff2], white);
        break;
    case 2: {
        const KBasicString& numbers = m_strPageText[ePageText_BingoNumbers];
        visit(0, 0, numbers, white);
        // Places the extra number directly behind the others. Without a renderer the width is 0,
        // which does not matter to GetDrawnTexts, as it ignores the offsets.
        const int32_t width =
            g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(numbers.c_str(), kFontSize, 0)) : 0;
        visit(width, 0, m_strPageText[ePageText_BingoExtra], KColor{white.a, 255, 0, 0});
        break;
    }
    case 3: visit(0, 0, m_strPageText[ePageText_TeamBingoNumbers], white); break;
    case 4: visit(0, 0, m_strPageText[ePageText_BingoCount], white); break;
    case 5: visit(0, 0, m_strPageText[ePageText_TeamBingoCount], white); break;
    default: break;
    }
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::VisitPageTexts")
}

void KOrvanNPCDNAViewDataDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The dialog itself is drawn first so that the texts lie on top of it.
    KDialogBase::RenderWindow(origin, mode);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const int32_t x = origin.x + m_nX + kTextX;
    const int32_t y = origin.y + m_nY + kTextY;
    VisitPageTexts([&](int32_t dx, int32_t dy, const KBasicString& text, const KColor& colour) {
        renderer->DrawText(x + dx, y + dy, text.c_str(), &colour, int32_t(0), 0, kFontSize);
    });
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::RenderWindow")
}

// Appends to out without emptying it and leaves out empty texts. On page 0 the result depends on
// the scroll position, because rows with a cleared show flag are not visited.
void KOrvanNPCDNAViewDataDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    VisitPageTexts([&](int32_t, int32_t, const KBasicString& text, const KColor&) {
        if (!text.IsEmpty()) out.PushBack(text);
    });
    K_GUARD_END(u"KOrvanNPCDNAViewDataDlg::GetDrawnTexts")
}
