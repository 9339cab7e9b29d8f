#pragma once
// KOrvanAuctionBBCallDlg: the auction notice board (dialog 1287), which the
// minimap's notice-board beacon asks for (58/0 code 35) and the server's
// page (58/36) fills and shows: two notices a page, each a time line and a
// message line naming the item, in the colour of its notice type. Its
// buttons page through the notices (58/0 code 35 with the new page).
// Children by position: 0 the title, 1 and 2 the notice areas
// (KRichEditor), 3 close, 4 clear old notices, 5 previous, 6 next, 7 the
// page label. Clearing asks first and sends 58/0 code 37; showing or
// clearing the board takes the map window's new-notice flag down.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Trade.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KDialogBase.h"

class KRichEditor;

class KOrvanAuctionBBCallDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAuctionBBCallDlg)
public:
    static constexpr uint16_t kKind = eDialog_AuctionBBCallDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    // The cache holds the board's back picture and the title's; over the
    // cached picture, with two notices on the page, the separator "SYS.008"
    // (360 x 1 at (8, 96), white at alpha 128); then the children.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    static constexpr const char16_t* kSeparatorPicture = u"SYS.008";
    static constexpr int32_t kSeparatorX = 8, kSeparatorY = 96, kSeparatorWidth = 360;
    int OnShowWindow(int32_t shown) override;
    static KOrvanAuctionBBCallDlg* Find();

    // The payload of 58/36: page index, page count, entry count, a spare
    // byte, then 12-byte entries (type 1-15, month - 1, day, hour, minute,
    // spare, year - 1900, item id). An entry of an unknown type or item ends
    // the page at once (the label and buttons keep their state). Entries
    // the count claims past the payload's end are absent. 0, or -1 for a
    // payload shorter than its head.
    int SetPageData(const uint8_t* payload, int32_t size);
    void ClearData();
    void UpdateRenderString();
    void RefreshButtonState();
    void OnPrePage();
    void OnNextPage();
    void OnClose();
    // Asks whether old notices go (one box at a time).
    void OnClearOldMessage();
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // A notice's two lines as the board shows them, and their colour.
    struct SNoticeLines {
        KBasicString strTime;
        KBasicString strMessage;
        KColor color;
    };
    // The time line's and the message line's string ids and the colour of
    // a notice type (1-15); false for another type.
    static bool NoticeStyle(uint8_t type, uint32_t& timeId, uint32_t& messageId, KColor& color);

    int32_t m_nPageIndex = 0;
    int32_t m_nPageCount = 1;
    int32_t m_bTwoNotices = 0;
    std::vector<SNoticeLines> m_vecShown;  // the notices of the page's two areas
    KBasicString m_strPageLabel;

private:
    KWindowBase* m_pTitle = nullptr;
    KRichEditor* m_pNotice[2] = {nullptr, nullptr};
    KWindowBase* m_pBtnClose = nullptr;
    KWindowBase* m_pBtnClear = nullptr;
    KWindowBase* m_pBtnPrev = nullptr;
    KWindowBase* m_pBtnNext = nullptr;
    KWindowBase* m_pPageLabel = nullptr;
    int SendPageRequest(int32_t page);
};
