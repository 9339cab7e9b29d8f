#pragma once
// KMissionDetail: the right-hand side of a quest-log page (layout class
// "KMissionDetail"): the selected mission's name with its completion mark,
// its objective, its description, the requirement view and the reward view,
// stacked in one column scrolled by 16-pixel rows. The page fills it when a
// line is selected (ClearDetailData, the setters, CalcTotalHeight); the view
// lays the blocks out, draws their headings, hands requirements and rewards
// to its two child views, scrolls, and answers the map links of its texts.
//
// Layout children, in order: objective editor, description editor,
// KMissionRequire, KMissionReward, scroll bar, name icon; a layout with
// fewer leaves the rest null.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KMissionRequire;
class KMissionReward;
class KRichEditorBase;
class KScrollBarBase;

class KMissionDetail : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMissionDetail)
public:
    static constexpr int32_t kScrollRow = 16;
    // A heading or the name is drawn only when its row ends at most here.
    static constexpr int32_t kClipBottom = 267;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    using KWindowBase::OnScrollBarNotify;
    int OnCommand(uint32_t command, intptr_t param) override;
    void HideHyperLinkTip() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void SetName(const KBasicString& name, const KBasicString& picture);
    void SetObjective(const KBasicString& text);
    void SetDescript(const KBasicString& text);
    void AddRequire(const KBasicString& text, int32_t required, int32_t current, int32_t done);
    void AddRequire(int32_t npcId, int32_t required, int32_t current, int32_t done);
    void AddRequire_MapKill(uint32_t mapId, int32_t required, int32_t current, int32_t done);
    void AddRequireItem(uint32_t itemId, int32_t required, int32_t current, int32_t done);
    void SetTimeRemain(uint32_t seconds);
    void SetMargin(int32_t amount, int32_t conditionKind, int32_t conditionValue);
    void SetMoney(int32_t amount, int32_t moneyKind);
    void SetExp(int32_t amount);
    void SetJobExp(int32_t amount);
    void SetDeityKeyChip(int32_t count);
    void AddDeityKeyID(int32_t keyId);
    void SetBonusMonsterBookLevelUp(int32_t value);
    void AddAlwaysGetItem(uint32_t itemId, uint16_t count, int32_t hasCondition, int32_t conditionKind,
                          int32_t conditionValue);
    void AddSelectGetItem(uint32_t itemId, uint16_t count, int32_t hasCondition, int32_t conditionKind,
                          int32_t conditionValue);
    void SetMissionRandomBonusReward(int32_t group, int32_t value);
    void ClearReward();
    void ClearDetailData();
    void CalcTotalHeight();
    int32_t GetScrollRange() const { return m_nScrollRange; }

    int32_t m_nMissionID = 0;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nScrollOffset = 0;
    KBasicString m_strName;
    KRichEditorBase* m_pObjective = nullptr;
    KRichEditorBase* m_pDescript = nullptr;
    KMissionRequire* m_pRequire = nullptr;
    KMissionReward* m_pReward = nullptr;
    int32_t m_nTotalHeight = 0;
    KWindowBase* m_pNameIcon = nullptr;
    KOrvanTipReferenceData m_oTipData;
    KBasicString m_strMapInfoTip;  // 7097

private:
    void FillText(KRichEditorBase* editor, const KBasicString& text);
    int32_t m_nScrollRange = 0;
    KVector<KBasicString> m_vecDrawnTexts;
};
