#pragma once
// KMissionRequire: the child view that lists what one mission still
// requires (layout class "KMissionRequire"): a titled list of requirement
// lines with progress counts, an optional row with the remaining time of a
// timed mission and a titled list of required items with their icons. The
// quest log's detail view and the NPC talk window own one each and feed it
// line by line after ClearRequire; the view knows no requirement kinds.
//
// Inside the quest log (parent dialog 0x406) and while
// ENABLEMISSIONAUTOFINDPATH is on, NPC, map and item names become map links
// ("\m<map>X<x>Y<y>S<text>\") drawn by a rich-editor child of the line; a
// click on one makes the main player travel there.
//
// Rows are 16 pixels high when measured and when drawn, in every region
// (English regions wrap long lines; each wrapped row takes 16), and the
// time row sits below the rows as drawn (docs/missions.md, "Quest log").
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KItemPicture;
class KOrvanRichEditor;

// One requirement line.
struct SRequireLine {
    int32_t nKey = 0;  // the NPC id of NPC lines, else 0
    KBasicString strText;
    int32_t nRequired = 0;
    int32_t nCurrent = 0;
    int32_t bDone = 0;
    KBasicString strWrapped;  // English regions: the text broken for 250 pixels
    int32_t nWrappedRows = 1;
    KOrvanRichEditor* pEditor = nullptr;  // child, or null for a plain line
};

// One required item.
struct SRequireItem {
    uint32_t dwItemID = 0;
    KBasicString strName;
    KItemPicture* pPicture = nullptr;  // child, 32 x 32
    int32_t nRequired = 0;
    int32_t nCurrent = 0;
    int32_t bDone = 0;
    KOrvanRichEditor* pEditor = nullptr;  // child (ENABLEMISSIONAUTOFINDPATH), or null
};

class KMissionRequire : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMissionRequire)
public:
    static constexpr uint16_t kQuestLogDialogKind = 0x406;
    static constexpr uint32_t kSubCmdHyperLinkMapInfo = 28;
    static constexpr uint32_t kEventHover = 57;
    static constexpr int32_t kRowHeight = 16;
    static constexpr int32_t kWrapWidth = 250;

    ~KMissionRequire() noexcept(false) override;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void HideHyperLinkTip() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    virtual int32_t GetHeight() { return m_nHeight; }

    // A plain line; done makes current the required count.
    void AddRequire(const KBasicString& text, int32_t required, int32_t current, int32_t done);
    // An unchanged copy of a ready record (no editor).
    void AddRequire(const SRequireLine& line);
    // A line naming an NPC (only while ENABLEMISSIONAUTOFINDPATH is on).
    void AddRequire(int32_t npcId, int32_t required, int32_t current, int32_t done);
    // A line counting kills in one map (only while ENABLEMISSIONAUTOFINDPATH is on).
    void AddRequire_MapKill(uint32_t mapId, int32_t required, int32_t current, int32_t done);
    void AddRequireItem(uint32_t itemId, int32_t required, int32_t current, int32_t done);
    // A battleground line (kinds 431, 432, 433) decoded from the value.
    void AddBGRequest(int32_t kind, int64_t value);
    void AddTimeRemain(uint32_t seconds);
    void ClearRequire();
    void CalcHeight();
    // No line, no item and no remaining time.
    bool IsEmpty() const { return m_vecLine.Count() == 0 && m_vecItem.Count() == 0 && m_dwTimeRemain == 0; }
    // The parent dialog is the quest log.
    bool IsInQuestLog();

    // The map-link code around a shown text.
    static KBasicString MapLink(uint32_t mapId, int32_t x, int32_t y, const KBasicString& text);

    KVector<SRequireLine*> m_vecLine;
    KVector<SRequireItem*> m_vecItem;
    uint32_t m_dwTimeRemain = 0;
    int32_t m_nClipHeight = 0;
    KOrvanTipReferenceData m_TipData;
    KBasicString m_strDoneSuffix;    // 7039
    KBasicString m_strItemPrefix;    // 7029
    KBasicString m_strLinePrefix;    // 7021
    KBasicString m_strMapLinkTip;    // 7097
    KBasicString m_strMapKillPrefix; // 13951

private:
    KOrvanRichEditor* MakeEditor(int32_t x, int32_t width, uint16_t maxLine);
    void FillLineEditor(SRequireLine* line, const KBasicString& shown);
    void AppendLine(SRequireLine* line);
    // Where the time row sits: below the rows as drawn.
    int32_t TimeRowOffset() const;
    void DrawTimeRow(int32_t x, int32_t y);
    KVector<KBasicString> m_vecDrawnTexts;
};
