#pragma once
// KOrvanHusbandWifePage: the social window's marriage page. Each show
// refills it from the marriage manager's record: the spouse's name, online
// line or offline text (grey while offline), level, career and map of an
// online spouse, the status, the familiarity out of 1000, the date, the
// wedding day and the record's text. It sends nothing; everything is off
// while ENABLESWEETHEART is off.
//
// Children: 1 name, 2 level/career/map, 3 online line, 4 status, 5
// familiarity, 6 date, 7 wedding day, 9 text, 10 its scroll bar, 11 and 12
// disabled buttons, 13 a button, 14 close (hides the social window).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KLabel;
class KRichEditorBase;
class KScrollBarBase;
struct SHusbandWifeRecord;
struct SMarriageDate;
struct SMapData;
struct SSpouseBlock;

class KOrvanHusbandWifePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanHusbandWifePage)
public:
    static constexpr int32_t kChildren = 15;

    void class_PropertiesSetup() override;
    void Init() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnMouseWheel(int32_t delta) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    // No tip of its own (1): clears the builder and tells the tip manager
    // the hovered window's dialog.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Its back picture over the parent's size (first pass, without the key
    // focus), then the children and static texts.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Escape: hides the page.
    void OnCancel();

    void SetHusbandWifeInfo(const SHusbandWifeRecord& record);
    void SetMarryDay(const SMarriageDate& day, int32_t status);
    void SetFamiliar(int32_t value);
    void SetMarriageStatu(int32_t status);
    // 0, or -1 when it stops (an unknown map, an online spouse without one).
    int32_t SetHusbandWifeData(const SSpouseBlock& spouse);
    void SetPersonalInfoData(const KBasicString& name);
    int32_t SetLabOnLine(int32_t online, const SMapData* map, uint16_t line);
    void SetLvMapName(uint8_t level, uint8_t career, uint32_t mapId, uint8_t number);
    void OnClose();

    int32_t m_bOnline = 0;
    KBasicString m_strText[11];
    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_pChild[kChildren] = {};
    KLabel* Label(int32_t index) const;
    KRichEditorBase* m_pTextBox = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
};
