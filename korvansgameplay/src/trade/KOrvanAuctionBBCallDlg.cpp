#include "trade/KOrvanAuctionBBCallDlg.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "maps/KOrvanMapDlg.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "trade/AuctionMessages.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanAuctionBBCallDlg, KDialogBase, 0)

namespace {

constexpr int32_t kHeadBytes = 4;
constexpr int32_t kEntryBytes = SAHNoticeEntry::kBytes;

KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

void SetButtonState(KWindowBase* window, int32_t state) {
    if (auto* button = dynamic_cast<KButtonBase*>(window)) button->SetButtonDefaultState(state);
}

}  // namespace

void KOrvanAuctionBBCallDlg::class_PropertiesSetup() {}

KOrvanAuctionBBCallDlg* KOrvanAuctionBBCallDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanAuctionBBCallDlg>(kKind);
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::Find")
}

namespace {
void ClearMapNoticeFlag() {
    if (!KWindowManager::Exists()) return;
    if (auto* map = KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)) map->m_bNewAuctionNotice = 0;
}
}  // namespace

bool KOrvanAuctionBBCallDlg::NoticeStyle(uint8_t type, uint32_t& timeId, uint32_t& messageId, KColor& color) {
    K_GUARD_BEGIN
    // Colours as (R, G, B); the editor draws them in the window's alpha.
    static constexpr struct {
        uint32_t time, message;
        uint8_t r, g, b;
    } kStyles[15] = {{18287, 18284, 255, 245, 0},   {18288, 18245, 0, 204, 255},   {18289, 18246, 255, 91, 34},
                     {18290, 18247, 255, 245, 0},   {18291, 18248, 255, 91, 34},   {18285, 18273, 158, 109, 219},
                     {18285, 18274, 158, 109, 219}, {18285, 18275, 158, 109, 219}, {18285, 18276, 158, 109, 219},
                     {18285, 18277, 158, 109, 219}, {18286, 18278, 158, 109, 219}, {18286, 18279, 158, 109, 219},
                     {18286, 18280, 158, 109, 219}, {18286, 18281, 158, 109, 219}, {18286, 18282, 158, 109, 219}};
    if (type < 1 || type > 15) return false;
    const auto& s = kStyles[type - 1];
    timeId = s.time;
    messageId = s.message;
    color = KColor(255, s.r, s.g, s.b);
    return true;
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::NoticeStyle")
}

void KOrvanAuctionBBCallDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        StartCache();
        const KColor back{GetAlphaLevel(0), 255, 255, 255};
        DrawOwnBackground(back);
        DialogCache::DrawFrameStrip(*this, back);
        if (m_pTitle && m_pTitle->m_pSpellTile)
            m_pTitle->m_pSpellTile->DrawSpellTile(float(m_pTitle->m_nX), float(m_pTitle->m_nY), float(m_pTitle->m_nWidth),
                                                  float(m_pTitle->m_nHeight), 1.0f, 1.0f, 0, back, 1, -1, 1);
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
    }
    if (!m_bCacheValid || !m_pCacheTexture || !renderer) return;
    DialogCache::DrawCachePicture(*this, abs);
    if (m_bTwoNotices) {
        // The line between the page's two notices.
        const KColor line{128, 255, 255, 255};
        renderer->DrawTile(KBasicString(kSeparatorPicture), 0.0f, 0.0f, float(abs.x + kSeparatorX),
                           float(abs.y + kSeparatorY), float(kSeparatorWidth), 1.0f, 1.0f, 1.0f, 0, &line, 0, 0, 1);
    }
    RenderChilds(abs, mode);
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::RenderWindow")
}

void KOrvanAuctionBBCallDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    // The title's back picture is part of the board's background: the board
    // draws it into its cache, the title window itself is not drawn.
    m_pTitle = child(0);
    if (m_pTitle) m_pTitle->m_bHidden = 2;
    m_pNotice[0] = dynamic_cast<KRichEditor*>(child(1));
    m_pNotice[1] = dynamic_cast<KRichEditor*>(child(2));
    m_pBtnClose = child(3);
    m_pBtnClear = child(4);
    m_pBtnPrev = child(5);
    m_pBtnNext = child(6);
    m_pPageLabel = child(7);
    auto onClick = [](KWindowBase* button, auto action) {
        if (button) button->m_pfnClickHandler = [action](const KPoint&, const KPoint&, int32_t) { action(); };
    };
    onClick(m_pBtnClose, [this] { OnClose(); });
    onClick(m_pBtnClear, [this] { OnClearOldMessage(); });
    onClick(m_pBtnPrev, [this] { OnPrePage(); });
    onClick(m_pBtnNext, [this] { OnNextPage(); });
    UpdateRenderString();
    RefreshButtonState();
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::InitWindow")
}

int KOrvanAuctionBBCallDlg::SetPageData(const uint8_t* payload, int32_t size) {
    K_GUARD_BEGIN
    if (!payload || size < kHeadBytes) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanAuctionBBCallDlg::SetPageData: %d bytes do not hold the page's head\n",
                                            size);
        return -1;
    }
    // Entries the count claims past the message's end are absent: the page
    // shows those that arrived.
    const int32_t held = (size - kHeadBytes) / kEntryBytes;
    const int32_t count = std::min<int32_t>(payload[2], held);
    if (count < int32_t(payload[2]))
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanAuctionBBCallDlg::SetPageData: %d of %d notices in %d bytes\n", count,
                                            int32_t(payload[2]), size);
    for (KRichEditor* area : m_pNotice)
        if (area) area->ClearData(1);
    m_vecShown.clear();
    m_nPageIndex = payload[0];
    m_nPageCount = payload[1];
    m_bTwoNotices = count > 1 ? 1 : 0;
    const CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        CMessageReader reader(payload + kHeadBytes + kEntryBytes * i, size_t(kEntryBytes));
        SAHNoticeEntry e;
        e.Read(reader);  // the count above keeps every entry whole
        const uint32_t itemId = e.unItemID;
        uint32_t timeId = 0, messageId = 0;
        KColor color;
        const SITEMATTR* item = nullptr;
        if (!NoticeStyle(e.byType, timeId, messageId, color) || !items || items->GetItemData(itemId, item) != 0 || !item) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KOrvanAuctionBBCallDlg::SetPageData: notice %d (type %d, item %d) ends the page\n",
                                                i, int32_t(e.byType), int32_t(itemId));
            return 0;
        }
        SNoticeLines lines;
        lines.color = color;
        lines.strTime.sprintf(Text(timeId).c_str(), int32_t(e.wYear) + 1900, int32_t(e.byMonth) + 1, int32_t(e.byDay),
                              int32_t(e.byHour), int32_t(e.byMinute));
        lines.strMessage.sprintf(Text(messageId).c_str(), item->strItemName);
        if (i < 2) {
            if (KRichEditor* area = m_pNotice[i]) {
                area->AddParagraph(lines.strTime, color, 0, 1);
                area->AddParagraph(lines.strMessage, color, 0, 1);
            }
            m_vecShown.push_back(lines);
        }
    }
    UpdateRenderString();
    RefreshButtonState();
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::SetPageData")
}

void KOrvanAuctionBBCallDlg::ClearData() {
    K_GUARD_BEGIN
    for (KRichEditor* area : m_pNotice)
        if (area) area->ClearData(1);
    m_vecShown.clear();
    m_nPageIndex = 0;
    m_nPageCount = 0;
    m_bTwoNotices = 0;
    UpdateRenderString();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::ClearData")
}

void KOrvanAuctionBBCallDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    KBasicString label;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(6135, &label);
    KBasicString numbers;
    numbers.sprintf(u"%d / %d", m_nPageIndex + 1, m_nPageCount == 0 ? 1 : m_nPageCount);
    m_strPageLabel = label + numbers;
    if (m_pPageLabel) m_pPageLabel->SetStaticText(m_strPageLabel, 0);
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::UpdateRenderString")
}

void KOrvanAuctionBBCallDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    SetButtonState(m_pBtnPrev, m_nPageIndex >= 1 ? 0 : 2);
    SetButtonState(m_pBtnNext, m_nPageIndex + 1 < m_nPageCount ? 0 : 2);
    SetButtonState(m_pBtnClear, m_nPageCount != 0 ? 0 : 2);
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::RefreshButtonState")
}

int KOrvanAuctionBBCallDlg::SendPageRequest(int32_t page) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, 3, 58, 0);
    message.WriteU8(35);
    message.WriteU8(0);
    message.WriteZeros(2);
    message.WriteI32(page);
    message.WriteZeros(4);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::SendPageRequest")
}

void KOrvanAuctionBBCallDlg::OnPrePage() {
    K_GUARD_BEGIN
    if (m_nPageIndex - 1 < 0) return;
    --m_nPageIndex;
    SendPageRequest(m_nPageIndex);
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::OnPrePage")
}

void KOrvanAuctionBBCallDlg::OnNextPage() {
    K_GUARD_BEGIN
    if (m_nPageIndex + 1 >= m_nPageCount) return;
    ++m_nPageIndex;
    SendPageRequest(m_nPageIndex);
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::OnNextPage")
}

void KOrvanAuctionBBCallDlg::OnClose() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) {
        KWindowManager::Instance()->HideTip();
        KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    }
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::OnClose")
}

void KOrvanAuctionBBCallDlg::OnClearOldMessage() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || player.IsMessageBoxEngaged()) return;
    player.SetMessageBoxPending(1);
    KOrvansWindowManager::MessageBox(18283, nullptr, nullptr, 0, 24, this, &KOrvanAuctionBBCallDlg::MessageDlgCallBack,
                                     4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::OnClearOldMessage")
}

void KOrvanAuctionBBCallDlg::MessageDlgCallBack(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    // Any answer but the confirming one leaves the board as it is.
    auto* board = static_cast<KOrvanAuctionBBCallDlg*>(owner);
    if (answer != 8 || !board) return;
    SendRecord(eDestServerType_Game, 58, eAuctionCmd_Notify, SAuctionClearNoticesRequest{});
    board->ClearData();
    ClearMapNoticeFlag();
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::MessageDlgCallBack")
}

int KOrvanAuctionBBCallDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        ClearMapNoticeFlag();
    } else {
        for (KRichEditor* area : m_pNotice)
            if (area) area->ClearData(1);
        m_vecShown.clear();
    }
    return result;
    K_GUARD_END(u"KOrvanAuctionBBCallDlg::OnShowWindow")
}
