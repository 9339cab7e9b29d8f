#pragma once
// The guild setup window's member page (KGuildMemberPage; KGuildMemberPage_CN
// in the new window) and its lines (KSubGuildMemberLine, _CN): a KGuildPage
// with fifteen lines of nine columns each, a hover tip for a cut column and
// an honour icon whose tip lists the member's offerings.
//
// The member list comes from the server a page at a time: showing the page
// asks for page 0 (26/62 ext 53), the paging buttons ask for the next or
// previous page, and the guild manager stores the answer at page x 15 + i
// and calls SetNowPage (page, page count) and then UpdateMemberData. The
// current page changes only when an answer arrives.
//
// Children: 0-14 lines, 15 previous, 16 next, 17 invite, 18 expel, 19
// whisper, 20 close, 21 sort box, 22 page label, 23 online label, 24
// member-count label (36, in English regions: the sort box's caption).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "guild/KGuildPage.h"
#include "ui/KOrvanTipReferenceData.h"

class KItemPicture;

class KSubGuildMemberLine : public KSubGuildLine {
    DECLARE_KRUNTIME_CLASS(KSubGuildMemberLine)
public:
    static constexpr int32_t kColumns = 9;
    struct SColumn {
        EText source;
        int32_t centre;
        int32_t cutWidth;
        int32_t hoverFrom, hoverTo;
    };
    static const SColumn kColumnTable[kColumns];

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void UpdateMemberData(const SGuildMemberInfo& member) override;
    // Measures and cuts the column texts.
    void UpdateDrawTitle();
    // The tip a point (line-local) builds; false when none is shown.
    bool BuildTip(const KPoint& local);
    virtual int32_t NameCutWidth() const { return 157; }
    int32_t ColumnCutWidth(int32_t column) const { return column == 0 ? NameCutWidth() : kColumnTable[column].cutWidth; }
    int32_t ColumnHoverTo(int32_t column) const { return column == 0 ? NameCutWidth() - 1 : kColumnTable[column].hoverTo; }

    KBasicString m_astrColumn[kColumns];
    KBasicString m_astrFullColumn[kColumns];
    int32_t m_abCut[kColumns] = {};
    uint32_t m_adwOffering[3] = {};
    KItemPicture* m_pHonourIcon = nullptr;
    std::vector<KItemPicture*> m_vecOfferingPics;
    std::vector<uint32_t> m_vecOfferingCounts;
    KOrvanTipReferenceData m_Tip;
    int32_t m_bTipActive = 0;
    // The last tip built stopped at an offering item the table does not hold.
    int32_t m_bTipItemMissing = 0;
};

class KSubGuildMemberLine_CN : public KSubGuildMemberLine {
    DECLARE_KRUNTIME_CLASS(KSubGuildMemberLine_CN)
public:
    void class_PropertiesSetup() override;
    int32_t NameCutWidth() const override { return 140; }
};

class KGuildMemberPage : public KGuildPage {
    DECLARE_KRUNTIME_CLASS(KGuildMemberPage)
public:
    static constexpr int32_t kLines = 15;
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void BeginPage() override;
    void OnClose() override;
    virtual void OnBtnPrevPage();
    virtual void OnBtnNextPage();

    // The server's page and page count.
    void SetNowPage(int32_t page, int32_t pageCount);
    void UpdateGuildNameData();

    int32_t m_nPageCount = 0;
};

class KGuildMemberPage_CN : public KGuildMemberPage {
    DECLARE_KRUNTIME_CLASS(KGuildMemberPage_CN)
public:
    void class_PropertiesSetup() override;
};
