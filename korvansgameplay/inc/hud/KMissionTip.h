#pragma once
// KMissionTip: one tracked mission on screen (the quest name, one line per
// requirement with its progress, a separator and a control strip), and
// KMissionTipControlPanel, that strip: help, reduce and expand buttons and,
// in the wide layout (ENABLEMISSIONAUTOFINDPATH on), a text area whose
// lines link to the targets ("\m<map>X<x>Y<y>S" ... "\"), a click on which
// starts automatic travel.
//
// The tips are children of the outer panel (KTotalMissionTipControlPanel);
// the function bar's list orders, fills and frees them. A free tip has the
// mission id -1. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "pawn/MissionRequire.h"
#include "ui/KWindowBase.h"

class KOrvanRichEditor;
class KOrvanFunctionDlg;
class KMissionTip;

// One requirement line of a tip: its composed text and the entry it shows.
struct SMissionTipRequireLine {
    KBasicString strText;
    SMissionRequireEntry entry;
};

// What a requirement's target is, looked up by the strip (NPC, item, map).
struct SMissionTipTarget {
    bool bFound = false;
    KBasicString strName;
    bool bMapKnown = false;
    int32_t nMapID = 0;
    int32_t nX = 0;
    int32_t nY = 0;
};

// The texts a requirement paragraph is made of (string-table texts).
struct SMissionTipTexts {
    KBasicString strDone;      // 7039
    KBasicString strItem;      // 7029
    KBasicString strNpc;       // 7021
    KBasicString strArea;      // 13951
    KBasicString strAreaKill;  // 2400
};

class KMissionTipControlPanel : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMissionTipControlPanel)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void HideHyperLinkTip() override;
    // The quest name's area (wide layout): from the strip's x to the name's
    // pixel width at font size 14, one row high.
    bool InQuestNameArea(const KPoint& cursor) const;

    // The paragraph of one requirement line (no paragraph: empty text).
    // `composed` is the mission code's own text of the entry (kinds
    // without a table lookup).
    static KBasicString ComposeRequireParagraph(const SMissionRequireEntry& entry, const SMissionTipTarget& target,
                                                const KBasicString& composed, const SMissionTipTexts& texts,
                                                bool english, int32_t stripWidth);
    // The colour of a requirement paragraph.
    static KColor RequireColor(int32_t done);

    void SetRequireData(const SMissionTipRequireLine& line, int32_t missionId);
    int32_t SetCompleteMissionNpc(int32_t missionId);
    void ClearRequireData();
    void Clear();
    void RefreshButtonState();
    // The slots of the six buttons that stay hidden (move up, move down,
    // first, last, close, recover): no button of the strip is ever shown
    // to reach them, and they change nothing.
    virtual void OnMoveUp() {}
    virtual void OnMoveDown() {}
    virtual void OnMoveToShowFrist() {}
    virtual void OnMoveToShowLast() {}
    virtual void OnReduction();
    virtual void OnExpand();
    virtual void OnHelp();
    virtual void OnClose() {}
    virtual void OnRecover() {}
    int32_t GetRequireTextHeight() const;
    // Adds a paragraph to the text area (rows of 18 pixels).
    void AddTextParagraph(const KBasicString& text, const KColor& color);

    KWindowBase* m_pHelpBtn = nullptr;
    KWindowBase* m_pReduceBtn = nullptr;
    KWindowBase* m_pExpandBtn = nullptr;
    KWindowBase* m_apHiddenBtn[6] = {};
    KOrvanRichEditor* m_pRequireText = nullptr;
    int32_t m_bExpanded = 1;
    KOrvanTipReferenceData m_TipData;
    SMissionTipTexts m_Texts;
    KBasicString m_strMapLinkTip;   // 7097
    KBasicString m_strCompleteNpc;  // 7096
    // The paragraphs given to the text area, in order (what it shows).
    KVector<KBasicString> m_vecParagraph;

private:
    KMissionTip* Tip() const;
};

class KMissionTip : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMissionTip)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KWindowBase::MouseCursorInWindow;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    int32_t GetMissionID() const { return m_nMissionID; }
    void SetMissionID(int32_t id) { m_nMissionID = id; }
    void SetQuestName(const KBasicString& name) { m_strQuestName = name; }
    KBasicString GetQuestName() const { return m_strQuestName; }
    void AddRequire(const SMissionRequireEntry& entry, int32_t add);
    int32_t AddCompleteMissionNpc();
    void ClearData();
    void CalcHeight();
    void SetShowRemainTime(int32_t show) { m_bShowRemainTime = show; }
    int32_t RequireLineCount() const { return m_vecRequire.Count(); }
    const SMissionTipRequireLine* RequireLine(int32_t i) const { return m_vecRequire[i]; }
    // The remaining-time tip's conditions (timed mission running); the
    // seconds left when they hold.
    bool QueryRemainTime(float& seconds, KBasicString& quest) const;
    static bool WideLayout();

    KMissionTipControlPanel* m_pControlPanel = nullptr;
    KBasicString m_strQuestName;
    int32_t m_nMissionID = -1;
    KVector<SMissionTipRequireLine*> m_vecRequire;
    int32_t m_bComplete = 0;
    int32_t m_bShowRemainTime = 0;
    int32_t m_bShowCompleteNpc = 0;

private:
    void FreeLines();
    void ComposeLineText(SMissionTipRequireLine& line, int32_t limit);
    // The texts of the last draw (GetDrawnTexts).
    KVector<KBasicString> m_vecDrawn;
};
