#pragma once
// KMissionListBox: the mission list of one quest-log page (layout class
// "KMissionListBox"): a two-level tree of catalogs (the quest's class name,
// folding) and mission lines (completion mark, name coloured by level
// difference, failed-or-timed marker, kind label). It scrolls by whole
// 16-pixel rows, answers tips and tells its page which line was clicked:
// OnCommand((state << 16) | 16, (mission id << 16) | 18) when a line was
// selected, | 19 when Shift and a click toggled its tracking.
//
// Catalogs are walked in the hash map's own order (193 buckets, a name's
// bucket the sum of its UTF-16 units), not in insertion order. Rows are
// visible from y 16 to 117. Each visible line shows its own kind icon in
// English regions. The header's count counts lines added, so a repeated
// AddMission of a listed mission leaves it unchanged (docs/missions.md,
// "Quest log").
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KCheckBox;
class KItemPicture;
class KMissionButton;
class KScrollBarBase;
class KTextButton;

// One mission line (owned by its catalog).
struct SMISSIONLISTBOXINFO {
    uint32_t dwMissionID = 0;
    int32_t nLevel = 0;
    int32_t nClassType = 5;
    uint32_t dwColor = 0xFF;
    KBasicString strText;
    KMissionButton* pButton = nullptr;
    int32_t nState = 0;  // 0 accepted, 1 complete, 2 offered
    int32_t bTimeOut = 0;
    int32_t bFailed = 0;
    KCheckBox* pCheckBox = nullptr;

    // Stores the state and sets the completion mark.
    void UpdateMissionComplete(int32_t state);
    // Recomputes the timed-out flag from the player's timer.
    void RefreshMissionTimer();
    // The completion-mark picture of a state.
    static KBasicString CompletionMark(int32_t state);
};

// One catalog (owned by the list's map).
struct SMISSIONCATALOGINFO {
    KVector<SMISSIONLISTBOXINFO*> vecLine;
    int32_t nIndex = 0;
    KTextButton* pTitle = nullptr;
    KCheckBox* pCheckBox = nullptr;
    int32_t bFolded = 0;
};

class KMissionListBox : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMissionListBox)
public:
    static constexpr int32_t kRow = 16;
    static constexpr int32_t kRowTop = 16;
    static constexpr int32_t kRowBottom = 117;
    static constexpr int32_t kHeaderRight = 393;
    static constexpr int32_t kMissionLimit = 20;
    static constexpr uint16_t kCmdCatalog = 17;
    static constexpr uint16_t kCmdLine = 18;
    static constexpr uint16_t kCmdTrack = 19;
    static constexpr uint16_t kCmdToPage = 16;
    static constexpr int32_t kKindIconTipBase = 1000;
    // The check boxes' commands (with ENABLENEWMISSIONTIP): a line's (mission
    // id << 16 | checked), a catalog's (index << 16 | checked), all lines'.
    static constexpr uint16_t kCmdLineCheck = 52;
    static constexpr uint16_t kCmdCatalogCheck = 53;
    static constexpr uint16_t kCmdAllCheck = 54;
    static constexpr int32_t kCheckSize = 12;
    static constexpr int32_t kFailMarkSize = 13;

    ~KMissionListBox() noexcept(false) override;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    using KWindowBase::OnScrollBarNotify;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t, SDragData*) override { return 0; }
    int OnDrop(SDragData*) override { return 0; }
    // A drag let go of where nothing took it forgets where it came from; the
    // notice goes no further up (the page and the quest log start no drags).
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    virtual void ClickTree(int32_t code, int32_t catalogIndex, uint32_t missionId);

    // 0 when a line was added; 1 when not.
    int32_t AddMission(const KBasicString& catalog, uint32_t missionId, int32_t level, const KBasicString& name,
                       int32_t classType, int32_t state);
    void DiscardMission(uint32_t missionId);
    void ClearMission();
    // The catalog index of the first catalog listing the mission, or -1.
    int32_t QueryMissionCatalog(uint32_t missionId, SMISSIONLISTBOXINFO*& line);
    SMISSIONLISTBOXINFO* GetSelectLine() const { return m_pSelectLine; }
    int32_t GetMissionRealNum();
    void SetFailMissionInfo(uint32_t missionId);
    void RefreshTextBtnColor();
    // With ENABLENEWMISSIONTIP and the function bar: every line box checked
    // exactly when the bar tracks its mission, a catalog box when all its
    // lines are, the check-all box when every catalog box is.
    void RefreshAllCheckBox();
    // While debug messages are shown: every line whose mission the main
    // player's completion test (its overall state) judges otherwise than
    // the line's state is reported with string 1233 and the mission id.
    void DebugCheckMissionComplete();
    void FoldingAllMission(int32_t unfold);
    void RefreshFoldingAllBtn(int32_t open);
    void OnFoldingAllCallBack();
    void UpdateScrollbar();
    void ResetScrollPos();
    int32_t GetScrollRange() const;
    int32_t GetScrollPosition() const;
    // The catalogs in the order they are walked.
    KVector<SMISSIONCATALOGINFO*> CatalogsInOrder();
    // The number of lines.
    int32_t LineCount();

    KHashMap<KBasicString, SMISSIONCATALOGINFO*> m_mapCatalog;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nListedNum = 0;
    int32_t m_nScrollOffset = 0;
    int32_t m_nNextCatalogIndex = 0;
    int32_t m_nOpenCatalogNum = 0;
    SMISSIONLISTBOXINFO* m_pSelectLine = nullptr;
    KButtonBase* m_pFoldAllBtn = nullptr;
    int32_t m_bAllFolded = 0;
    KCheckBox* m_pCheckAllBox = nullptr;
    KOrvanTipReferenceData m_oTipData;
    KWindowBase* m_pFailMark = nullptr;
    int32_t m_nListKind = 0;
    KVector<KItemPicture*> m_vecpKindIcon;
    KVector<KBasicString> m_vecKindIconTip;

private:
    friend class KTutorialMissionListBox;
    SMISSIONCATALOGINFO* FindCatalog(int32_t index);
    // A hidden 12 by 12 check box child of the notify kind and id.
    KCheckBox* MakeCheckBox(int32_t notifyKind, uint16_t id);
    // Tracks or drops the mission in the bar's tips (52 and each changed
    // line of 53, 54).
    void ToggleTip(uint32_t missionId);
    // 53 and 54: the lines whose tracking differs from the box's new state.
    void CheckLines(const KVector<SMISSIONCATALOGINFO*>& catalogs, int32_t checked);
    void SetFoldPictures(KButtonBase* button, int32_t open);
    void NotifyOwner(const SMISSIONLISTBOXINFO* line, uint16_t code);
    int32_t m_nScrollRange = 0;
    KVector<KBasicString> m_vecDrawnTexts;

public:
    // The fail marks the last drawing placed (read-back).
    int32_t m_nFailMarksDrawn = 0;
};
