#pragma once
// KGuildBattleHistoryPage: the guild setup window's battle history page:
// up to eleven entries of the guild's battle record, eight on the first
// page and three on the second, each a block of five text lines drawn in a
// grid of slots. The page sends nothing: the setup window asks for the
// history (26/102) on every click of its button, and the guild manager
// fills the page with SetBattleHistoryItem when the answer (26/103) comes.
//
// Children: 0 close, 1 previous page, 2 next page.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KPropertyPage.h"

class KButtonBase;

struct SGuildBattleHistoryItem {
    KBasicString strTitle;
    KBasicString strName;
    int32_t anCount[4] = {};
    int32_t bShown = 1;
};

class KGuildBattleHistoryPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildBattleHistoryPage)
public:
    static constexpr int32_t kEntries = 11;
    static constexpr int32_t kFirstPageEntries = 8;
    static constexpr uint32_t kTitleText = 16320, kTitleTextContest = 16327, kFirstLabel = 16321;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void BeginPage() override;
    // The entries of the shown page, as drawn.
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    virtual void OnBtnPrevPage();
    virtual void OnBtnNextPage();
    virtual void OnClose();

    // Index 0-10; any other index is ignored.
    void SetBattleHistoryItem(int32_t index, const KBasicString& title, const KBasicString& name, int32_t a,
                              int32_t b, int32_t c, int32_t d, int32_t shown);
    void ClearAllBattleInfo();
    // The text an entry draws (its five lines), empty for a hidden entry.
    KBasicString EntryText(int32_t index) const;
    // The slot offset of an entry on its page.
    static KPoint SlotOffset(int32_t slot);
    // The entries the current page shows: [first, last).
    int32_t FirstEntry() const { return m_nPage == 0 ? 0 : kFirstPageEntries; }
    int32_t EndEntry() const { return m_nPage == 0 ? kFirstPageEntries : kEntries; }

    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    SGuildBattleHistoryItem m_aItems[kEntries];
    int32_t m_nPage = 0;

private:
    void SetPageButtons();
};
