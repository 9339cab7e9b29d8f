#pragma once
// KIBHistoryPage: the purchase history of the mall window (768, child 12),
// one server page (28/12) at a time: up to 14 entries in two columns of
// seven, each with the item's icon and name (cut to 12 characters and "..."
// above 195 pixels), the date ("2010/3/7"), the entry text, the amount and
// its currency picture. The buttons ask the neighbouring pages (28/11) and
// stay disabled until the answer; the mall window asks page 0 when it shows
// the page while its needs-fetch flag is set.
//
// The manager checks a reply against its length; the page takes at most 14
// entries. An entry whose item the tables lack shows without icon and name,
// with a log line.
//
// Children, by position: 0 previous, 1 next, then for each of the 14 lines
// its background window and its icon window.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "mall/IBShopMessages.h"
#include "ui/KWindowBase.h"

class KButtonBase;

class KIBHistoryPage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBHistoryPage)
public:
    static constexpr int32_t kLines = 14;
    static constexpr int32_t kNameWidth = 195;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void SetUpdateData(int32_t flag);
    void ClearData();
    void SetData(int32_t more, const std::vector<SIBHistoryEntry>& entries);
    void RefreshButtonState();
    void OnPrePage();
    void OnNextPage();

    static KIBHistoryPage* Find(KWindowBase* mallWindow);

    struct SLine {
        KWindowBase* pBack = nullptr;
        KWindowBase* pIcon = nullptr;
        int32_t nMoneyKind = 0;
        KBasicString strText;
        KBasicString strDate;
        KBasicString strName;
        KBasicString strAmount;
    };
    SLine m_aLine[kLines];
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    int32_t m_bNeedsFetch = 1;
    int32_t m_bMore = 0;
    int32_t m_nPage = 0;
    int32_t m_nLineCount = 0;
    KBasicString m_strPage = u"1";

private:
    void Request();
};
