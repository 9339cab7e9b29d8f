#pragma once
// The monster book's title pages (children of the book, dialog 2053):
//
// KOrvanMCollectBookEntitlePage ("KOrvanMCollectBookEntitlePage"): the boss
// titles of one type (0 by area, 1 by instance, 2 by area group), one row a
// title chain with a check box and the caption of its highest reached grade
// (grey: the first grade's text while none is reached). Checking a row asks
// the server to show that title (63/0 through the boss-title manager),
// unchecking clears it (63/1); nothing is sent while ENABLENEWENTITLE is on.
// Children by position: type combo, title list, previous and next area,
// type, area, count and score labels.
//
// KOrvanMCollectBookEntitleInfo ("KOrvanMCollectBookEntitleInfo"): the
// chain chosen on the page: its grades with the count each needs (the
// count texts 17448-17450 are formats of one integer), a mark on the grades
// reached, the complete mark, and a turnable doll of the chain's first boss
// (type 0) or its map picture at 168 x 168 (types 1 and 2). Children by
// position: close, complete mark, two turn buttons, grade list, count and
// text labels.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KException.h"
#include "core/KVector.h"
#include "minigames/KMCBookDoll.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KCheckBox;
class KComboBox;
class KLabel;
class KListCtrl;
class KMaterialProperity;

// One row of the title page.
struct SEntitleRowRecord {
    KCheckBox* pCheckBox = nullptr;
    int32_t nGroup = 0;
    int32_t bComplete = 0;
    int32_t nSuccess = 0;
    int32_t nGrade = -1;  // the highest reached grade's id, -1 none
};

class KOrvanMCollectBookEntitleInfo : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMCollectBookEntitleInfo)
public:
    static constexpr int32_t kMapSize = 168;
    static constexpr int32_t kMapX = 474, kMapY = 78;
    static constexpr int32_t kCountTexts[3] = {17448, 17449, 17450};

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void UpdateData(const SEntitleRowRecord& row, int32_t type);
    void ClearData();
    void LoadMapSize(const KBasicString& picture);
    void LoadNPCDoll(uint16_t npcId);
    void OnCloseBook();
    void OnStopRotate() { m_Doll.m_byRotateMode = 0; }
    // A count text (a format of one integer) with the count.
    static KBasicString CountLine(const KBasicString& format, int32_t count);

    KButtonBase* m_pCloseBtn = nullptr;
    KWindowBase* m_pCompleteMark = nullptr;
    KButtonBase* m_pTurnBtn1 = nullptr;
    KButtonBase* m_pTurnBtn2 = nullptr;
    KListCtrl* m_pGradeList = nullptr;
    KLabel* m_pCountLabel = nullptr;
    KLabel* m_pTextLabel = nullptr;
    KOrvanTipReferenceData m_TipData;
    KMCBookDoll m_Doll;
    int32_t m_bModelLoaded = 0;
    KMaterialProperity* m_pMapMaterial = nullptr;
    float m_fMapWidth = 0.0f, m_fMapHeight = 0.0f;
    KBasicString m_strMapPicture;
    KBasicString m_strCountText;  // the chain's count format
    // The grade rows as shown: second text, count line, reached.
    struct SGradeRow {
        KBasicString strName, strCount;
        int32_t bReached = 0;
    };
    std::vector<SGradeRow> m_vecGrades;
};

class KOrvanMCollectBookEntitlePage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMCollectBookEntitlePage)
public:
    static constexpr int32_t kTypeNames[3] = {17445, 17446, 17447};
    static constexpr int32_t kLastType = 17;
    static constexpr int32_t kRowHeight = 26;
    static constexpr int32_t kCheckColumn = 7;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    void Update(int32_t area, int32_t type);
    void Update(int32_t type) {
        KGuarded(u"KOrvanMCollectBookEntitlePage::Update", [&] { Update(m_nAreaIndex, type); });
    }
    void UpdateCheckBox(int32_t type, int32_t group, KCheckBox* box);
    void UpdateEntitleInfo();
    void RefreshButtonState();
    void RefreshAreaString();
    static KBasicString GetEntitleTypeString(int32_t type);
    // The area's name, or false.
    bool GetAreaString(int32_t area, KBasicString& out) const;
    KVector<uint16_t> GetAreaBossGroup() const;
    void AddArea(uint16_t area);
    void OnPrevAreaPage();
    void OnNextAreaPage();
    // A row click: the list's own click, then the information panel; only
    // while the book exists with this title page.
    void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);

    KComboBox* m_pTypeCombo = nullptr;
    KListCtrl* m_pList = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KLabel* m_pTypeLabel = nullptr;
    KLabel* m_pAreaLabel = nullptr;
    KLabel* m_pCountLabel = nullptr;
    KLabel* m_pScoreLabel = nullptr;
    int32_t m_nType = 0;
    int32_t m_nAreaIndex = 0;
    std::vector<SEntitleRowRecord> m_vecRows;
    std::vector<uint16_t> m_vecAreas;
    // The rows' captions as set, for the window dump and the tests.
    std::vector<KBasicString> m_vecCaptions;
    // The panel the selection shows (set by the book), or null.
    KOrvanMCollectBookEntitleInfo* m_pInfo = nullptr;
};
