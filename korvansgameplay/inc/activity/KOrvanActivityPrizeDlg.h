#pragma once
// KOrvanActivityPrizeDlg (dialog 1554): the prizes the player and the
// player's guild won in activities, three lines (KSubActivityLine) to a page
// (KOrvanActivityPrizePage). The pages arrive as 67/8 and stay in
// CActivityManager's prize lists (page p at positions 3p on); the window
// shows them and sends the page requests, the claims (67/9) and, on Escape,
// the close notice (67/8 with the close flag).
//
// Children in layout order:
//   dialog: player page, guild page, escape control, a further child, the
//           player-list and the guild-list switch buttons;
//   page:   lines 1 to 3, page label, previous and next button;
//   line:   caption 1, caption 2, ten item icons, name label, two further
//           children, first value, second value and date label, the
//           get-prize button.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KItemPicture;
struct SActivityPrize;

class KSubActivityLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubActivityLine)
public:
    static constexpr int32_t kItems = 10;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void ActiveData();
    void ClearData();
    void OnGetPrize();

    KOrvanTipReferenceData m_TipData;
    uint16_t SubID = 0;
    KItemPicture* m_apItem[kItems] = {};
    uint32_t m_adwItemID[kItems] = {};
    KButtonBase* m_pGetPrizeBtn = nullptr;
    KWindowBase* m_pCaption1 = nullptr;
    KWindowBase* m_pCaption2 = nullptr;
    KWindowBase* m_pName = nullptr;
    KWindowBase* m_pFurther1 = nullptr;
    KWindowBase* m_pFurther2 = nullptr;
    KWindowBase* m_pValue1 = nullptr;
    KWindowBase* m_pValue2 = nullptr;
    KWindowBase* m_pDate = nullptr;
    uint64_t m_qwPrizeID = 0;
    int32_t m_nListKind = 0;
};

class KOrvanActivityPrizePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanActivityPrizePage)
public:
    static constexpr int32_t kLines = 3;
    static constexpr uint32_t kPageLabelText = 16081;
    static constexpr uint32_t kSeparatorText = 3400, kNameText = 3411, kDateSeparatorText = 19023,
                              kDateText = 3410, kNoActivityText = 3420;

    void class_PropertiesSetup() override;
    // The window default, then the three lines forgotten.
    void Init() override;
    void InitWindow() override;
    // The page's back picture at its full size, then the lines.
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    void ClearData();
    void SetNowPage(int32_t page, int32_t count);
    // Shows positions 3p to 3p + n - 1 of this page's list.
    void UpdatePrizeInfo(int32_t page, int32_t count);
    void OnBtnCallPrivious();
    void OnBtnCallNext();

    // The date label's text: text 3410, the year of the century and the
    // month as two digits, the day, the hour and minute as two digits.
    static KBasicString FormatDate(const SActivityPrize& prize, const KBasicString& dateText,
                                   const KBasicString& dateSeparator, const KBasicString& timeSeparator);

    KSubActivityLine* m_apLine[kLines] = {};
    KWindowBase* m_pPageLabel = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    int32_t m_nNowPage = 0;
    int32_t m_nPageCount = 1;
    int32_t m_nListKind = 0;
};

class KOrvanActivityPrizeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanActivityPrizeDlg)
public:
    static constexpr uint16_t kKind = 1554;
    static constexpr int32_t kNoGuildResult = 15;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnCancel() override;

    static KOrvanActivityPrizeDlg* Find();
    // The page of a list kind (0 the player's, 1 the guild's), or null.
    static KOrvanActivityPrizePage* FindPage(int32_t listKind);

    void OnSwitchPage1();
    void OnSwitchPage2();
    void RefreshSwitchBtnState();

    KPropertyPageManager m_Pages;
    KOrvanActivityPrizePage* m_pPlayerPage = nullptr;
    KOrvanActivityPrizePage* m_pGuildPage = nullptr;
    KWindowBase* m_pEscape = nullptr;
    KWindowBase* m_pFurther = nullptr;
    KButtonBase* m_pPlayerBtn = nullptr;
    KButtonBase* m_pGuildBtn = nullptr;
};
