#pragma once
// KOrvanPetSkillInfoDlg: the pet skill information window (dialog kind
// 1044). One property page, `KOrvanPetSkillListPage`, shows two lists of
// pet skills side by side, three rows at a time; each row
// (`KPetSkillSubLine`) is the skill's cell with its level and the up to
// three items the skill's level needs, each with the backpack's count
// against the need. A switch button shows the page.
//
// Nothing in the game fills the page's two lists yet: the window opens
// with its rows hidden. The lists are the page's own (`m_vecListA`,
// `m_vecListB`); whoever fills them calls `SetPetSkillInfo`.
//
// Children of the window by position: 0 and 1 unused, 2 the switch button,
// 3 the page holder, 4 the list page. Children of the page: 0-2 unused, 3
// the scroll bar, then the rows A0, B0, A1, B1, A2, B2. Children of a row:
// 0 the frame, 1 the skill cell, then up to five item pictures (the first
// three used). A shorter layout binds what is there and logs one line.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/SkillCellOwner.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KItemPicture;
class KScrollBarBase;
class KSkillInfo;
struct SITEMATTR;
struct SPetLearnState;

class KPetSkillSubLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KPetSkillSubLine)
public:
    static constexpr int32_t kItemPictures = 5;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Tip ids 0-4: the item tip of the item that picture shows; -1 none.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Hides the frame, the skill cell and the five item pictures.
    void HideAll();
    // Item picture n (0-4); null past that.
    KItemPicture* GetItemPic(int32_t n) const;

    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_pFrame = nullptr;
    KSkillInfo* m_pSkillCell = nullptr;
    KItemPicture* m_apItemPic[kItemPictures] = {};
};

class KOrvanPetSkillListPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetSkillListPage)
public:
    static constexpr int32_t kRows = 3;
    static constexpr int32_t kUsedItems = 3;

    struct SEntry {
        uint32_t dwSkillID = 0;
        int32_t nLevel = 0;
    };

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnScrollBarNotify(int32_t position) override;

    // Fills the six rows from both lists at the first row index: a row
    // whose entry has no pet-skill or skill record stays hidden.
    void SetPetSkillInfo();
    // First row index 0, scroll position 0, every row hidden.
    void SetPetName();
    // Shows one needed item in a row's picture: the held count (at most the
    // need) against the need.
    static void SetSubLineItemPic(const SITEMATTR& item, uint32_t itemId, KItemPicture* picture, int32_t shown,
                                  int32_t needed);
    // Empties both lists and hides every row.
    void ClearLearnSkillList();
    void HideAllRows();

    std::vector<SEntry> m_vecListA;
    std::vector<SEntry> m_vecListB;
    KWindowBase* m_apUnused[3] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    KPetSkillSubLine* m_apRowA[kRows] = {};
    KPetSkillSubLine* m_apRowB[kRows] = {};
    int32_t m_bAtEnd = 1;
    int32_t m_nFirstRow = 0;

private:
    void FillRow(KPetSkillSubLine* row, const SEntry& entry, bool listA);
};

class KOrvanPetSkillInfoDlg : public KDialogBase, public ISkillCellOwner {
    DECLARE_KRUNTIME_CLASS(KOrvanPetSkillInfoDlg)
public:
    static constexpr uint16_t kKind = 1044;
    static constexpr int32_t kCloseSound = 55;

    KOrvanPetSkillInfoDlg();
    ~KOrvanPetSkillInfoDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;

    static KOrvanPetSkillInfoDlg* Find();
    // The switch button pressed while the page manager shows the list page;
    // else unpressed, with a debug line.
    void RefreshSwitchButtonState();
    // A click on the switch button (nothing while it is disabled).
    void OnSwitchPage1();
    // Its skill cells open the level selector and hand out no tip.
    KOrvanTipReferenceData* SkillCellTipBuilder() override { return nullptr; }

    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_apUnused[2] = {};
    KButtonBase* m_pSwitchBtn = nullptr;
    KWindowBase* m_pPageHolder = nullptr;
    KOrvanPetSkillListPage* m_pListPage = nullptr;
    // Created empty by InitWindow; nothing reads it yet.
    std::unique_ptr<SPetLearnState> m_pLearnState;
    KPropertyPageManager m_PageManager;
};
