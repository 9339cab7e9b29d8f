#pragma once
// KOrvanNPCDNAViewDataDlg (dialog 1028): the read-only view the DNA
// window's six view buttons (1027) and NPC function 23 open. It shows the
// talking NPC's name and description, a page title and one page of DNA
// data the server sends on request: 0 the sixteen DNA buffs, 1 the guild
// DNA buff, 2 bingo numbers, 3 team bingo numbers, 4 bingo count, 5 team
// bingo count; 6 is no page (the value at creation).
//
// The layout's children, taken by position: 0 the close button (the
// layout's cancel button), 1 and 2 kept, 3 the description editor, 4 the
// scroll bar of page 0, 5 the page title label. Showing the view on a page
// asks for it once (31/28, byte 4 the page + 2); the answers (31/15, 31/27,
// 31/34-37) reach the Update operations through the bridge whether the
// view is shown or not. The page texts are drawn every frame, outside the
// cached picture, at the window's x + 50 and y + 172 (font size 14).
//
// Escape (or the close button) returns to the DNA window of the same NPC
// on its DNA menu (pages 0 and 1) or its bingo menu (pages 2-5). Without
// the NPC menu window (1026) there is no talking NPC: the view logs the
// step and leaves the DNA window as it is.
//
// Main thread only.
#include <cstdint>
#include <functional>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class CMessageReader;
class KLabel;
class KPawnBase;
class KRichEditorBase;
class KScrollBarBase;

// One row of page 0. This window never raises the detail count above 0.
struct SDNABuffViewDetail {
    int32_t m_bShow = 0;
    KBasicString m_strText[2];
};

struct SDNABuffViewRow {
    int32_t m_bShow = 0;
    KBasicString m_strTitle;
    int32_t m_nDetailCount = 0;
    KColor m_Color{255, 255, 255, 255};
    SDNABuffViewDetail m_Detail[3];
};

class KOrvanNPCDNAViewDataDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCDNAViewDataDlg)
public:
    static constexpr uint16_t kKind = 1028;
    static constexpr int32_t kViews = 6;
    static constexpr int32_t kNoPage = 6;
    static constexpr int32_t kRows = 16;
    static constexpr int32_t kBuffBytes = 32;  // the sixteen u16 ids of 31/15
    static constexpr int32_t kTextX = 50;
    static constexpr int32_t kTextY = 172;
    static constexpr int32_t kRowHeight = 20;
    static constexpr int32_t kDetailHeight = 34;
    static constexpr int32_t kShownHeight = 220;
    static constexpr int32_t kFontSize = 14;
    static constexpr uint8_t kPageRequest = 28;

    // The seven page texts.
    enum EPageText : int32_t {
        ePageText_GuildBuff1 = 0,
        ePageText_GuildBuff2,
        ePageText_BingoNumbers,
        ePageText_BingoExtra,
        ePageText_TeamBingoNumbers,
        ePageText_BingoCount,
        ePageText_TeamBingoCount,
        ePageText_Count
    };

    ~KOrvanNPCDNAViewDataDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    using KWindowBase::OnScrollBarNotify;
    void OnCancel() override;
    // The back picture goes into the cache at full opacity.
    uint8_t CacheBackPicAlpha() override { return 255; }
    // The page's texts as drawn (the played session's window dump).
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static KOrvanNPCDNAViewDataDlg* Find();
    void SetNPCDescription(KPawnBase* npc);
    // The page the next showing asks for: 0 to 5; another value is logged
    // and leaves the page.
    void SetView(int32_t view);
    int32_t GetView() const { return m_nPage; }

    void UpdateScrollBar();
    // The payloads of 31/15, 31/27 and 31/34-37 (the message less its
    // header, the player's id in bytes 0-7): one too short for its fields
    // is logged and changes nothing. 31/15 holds the sixteen u16 buff ids
    // in bytes 8-39, row i taking id i.
    void UpdateDNABuffData(const CMessageReader& payload);
    void UpdateDNAGuildBuffData(const CMessageReader& payload);
    void UpdateBingoData(const CMessageReader& payload);
    void UpdateTeamBingoData(const CMessageReader& payload);
    void UpdateBingoCount(const CMessageReader& payload);
    void UpdateTeamBingoCount(const CMessageReader& payload);

    const KBasicString& PageText(int32_t which) const { return m_strPageText[which]; }
    const KBasicString& PageTitle() const { return m_strPageTitle; }
    int32_t GetScrollPosition() const { return m_nScrollPosition; }

    KWindowBase* m_pUnused2 = nullptr;
    SDNABuffViewRow m_Row[kRows];
    KWindowBase* m_pCloseButton = nullptr;
    KWindowBase* m_pUnused1 = nullptr;
    KRichEditorBase* m_pDescription = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KLabel* m_pPageTitleLabel = nullptr;
    int32_t m_nScrollPosition = 0;
    KBasicString m_strPageTitle;
    int32_t m_nPage = kNoPage;
    KBasicString m_strPageText[ePageText_Count];

private:
    // Each text of the page with its place from the first line's start
    // (x + 50, y + 172) and its colour, in drawing order.
    using PageTextVisitor = std::function<void(int32_t dx, int32_t dy, const KBasicString& text, const KColor& colour)>;
    void VisitPageTexts(const PageTextVisitor& visit);
    // The page refresh after an answer: the layout and scroll position 0.
    void RefreshPage();
    bool PayloadHas(const CMessageReader& payload, size_t bytes, const char16_t* operation) const;
};
