#pragma once
// The detail panels of the guild skill page and of the learn confirmation.
//
// KGuildSkillRequire: a column of requirement lines (a text directly
// followed by its value) and required items (picture, name " × " count),
// 26 pixels a line and 32 an item, 10 more after each non-empty block; lines
// and items outside the parent's height are not drawn (items are hidden).
//
// KGuildSkillDescription: the scrolling description of the selected skill,
// a current-level block and a next-level block of lines, two requirement
// panels and two rich texts (layout children 0-5: current panel, current
// text, next panel, third panel, next text, scroll bar). The content height
// decides the scroll range, 16 pixels a step.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KItemPicture;
class KRichEditorBase;
class KScrollBarBase;

struct SGuildSkillRequireLine {
    KBasicString strText;
    int32_t nValue = 0;
};

struct SGuildSkillRequireItem {
    uint32_t dwItemID = 0;
    KBasicString strName;
    KItemPicture* pPicture = nullptr;  // the panel's child
    int32_t nCount = 0;
};

class KGuildSkillRequire : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KGuildSkillRequire)
public:
    static constexpr int32_t kLineStep = 26;
    static constexpr int32_t kItemStep = 32;
    static constexpr int32_t kBlockGap = 10;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void AddRequire(const KBasicString& text, int32_t value);
    // An unknown item adds nothing.
    void AddRequireItem(uint32_t itemId, int32_t count);
    void ClearRequire();
    int IsEmpty() const { return m_vecLine.IsEmpty() && m_vecItem.IsEmpty() ? 1 : 0; }
    void CalcHeight();
    virtual int32_t GetHeight() const { return m_nHeight; }

    KVector<SGuildSkillRequireLine> m_vecLine;
    KVector<SGuildSkillRequireItem> m_vecItem;
    int32_t m_nParentHeight = 0;
    KOrvanTipReferenceData m_TipData;
};

class KGuildSkillDescription : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KGuildSkillDescription)
public:
    static constexpr int32_t kScrollStep = 16;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void ClearDescription();
    void SetSkillInfo(const KBasicString& text);
    void SetNextLvSkillInfo(const KBasicString& text);
    void SetTypeText(const KBasicString& text) { m_strType = text; }
    void SetLimitText(const KBasicString& text) { m_strNextType = text; }
    // The content height and the scroll range (a shorter content: 0).
    void CalcTotalHeight();
    // The lines in drawing order with their tops, and the content height,
    // from a start position (the drawing and the height share it). The
    // drawing gives the next-level header its line only when there is one;
    // the content height (forHeight) counts that line always.
    struct SLaidLine {
        KBasicString strText;
        int32_t nTop = 0;
    };
    int32_t Layout(int32_t start, KVector<SLaidLine>* lines, bool place, bool forHeight = false);

    KBasicString m_strName, m_strLevel, m_strUserRank, m_strType;
    KGuildSkillRequire* m_pRequire = nullptr;
    KRichEditorBase* m_pSkillInfo = nullptr;
    KBasicString m_strRequireValue, m_strCoolDown, m_strCastTime;
    KBasicString m_strPersonValue;
    KGuildSkillRequire* m_pNextRequire = nullptr;
    KBasicString m_strLearnRank, m_strNextHeader, m_strNextUserRank, m_strNextType;
    KGuildSkillRequire* m_pThirdRequire = nullptr;
    KRichEditorBase* m_pNextSkillInfo = nullptr;
    KBasicString m_strNextRequireValue, m_strNextCoolDown, m_strNextCastTime;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nScrollOffset = 0;
    int32_t m_nContentHeight = 0;
    int32_t m_nScrollRange = 0;

private:
    void FillText(KRichEditorBase* editor, const KBasicString& text);
};
