#pragma once
// The life-skill pages of the character window (page id 3):
// KLivingSkillPage (dialog 256: three data boxes, a help button and the
// battle-record labels) and KLivingSkilleExtendPage (dialog 286: the boxes
// and the help button), and their data boxes, one per life-skill family:
// gathering (flag bits 0-2 of group 4, two rows at most), manufacturing
// (bits 8-10) and producing (bits 17-21, only while bit 16 is set).
//
// A box rebuilds its rows from the player's flags and life-skill records on
// every update. Its first layout child is its list control (KListCtrl): each
// learned skill is one list row 42 pixels high whose cells, one per column,
// are the icon (a KItemPicture window of the list, item index = row, that
// reports clicks), the caption and, for manufacturing and producing, the
// level, the level word, the experience bar (60 wide when the experience
// reaches the stored maximum or the maximum is -1, e x 60 / m otherwise) and
// the bar's tip window. The list draws the rows; the box keeps, per row, its
// kind and the icon and bar-tip windows the list owns.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KItemPicture;
class KPlayerBase;

class KLivingSkillDataBox : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KLivingSkillDataBox)
public:
    static constexpr int32_t kRowHeight = 42;
    static constexpr int32_t kBarWidth = 60;
    struct SRow {
        int32_t nKind = 0;         // the icon's item id
        int32_t nProductType = 5;  // 5: none (gathering)
        KBasicString strIcon;
        int32_t nLevel = 0;
        int32_t nBarWidth = 0;
        KBasicString strTitle;     // producing: the level and job name
        KListCtrl::ListItemPack* pItem = nullptr;  // the list row (the list owns it)
        KItemPicture* pIcon = nullptr;             // the icon cell's window
        KListItemImage* pBar = nullptr;            // the experience bar cell
        // Manufacturing and producing: the window (60 x 8) of the bar-tip
        // cell, whose hover shows the experience against its maximum.
        KWindowBase* pBarTip = nullptr;
    };

    void class_PropertiesSetup() override;
    void InitWindow() override;
    static constexpr uint32_t kBarTint = 0x76DAFFFFu;
    static constexpr int32_t kBarEdge = 8;   // the bar cut's ends, kept unstretched
    static constexpr int32_t kTitleX = 37;   // a producing title's x on its icon
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    virtual int32_t GetLifeSkillFlagBegin() { return 0; }
    virtual int32_t GetLifeSkillFlagEnd() { return 22; }
    virtual int32_t GetMaxShowCount() { return 0; }
    virtual void UpdateListCtralData() {}
    virtual void ClickLivingSkillIcon(int32_t row, int32_t firstBit);
    virtual KBasicString GetLivingSkillIconName(int32_t kind) { return KBasicString(u"NONE"); }

    void OnUpdate();
    void ClearData();
    void AdjustHeight();
    void ClearMouseDown();
    std::vector<int32_t> GetLearnedLivingSkills();
    int32_t OpenLivingSkillHelpDlg(int32_t flagBit);
    // The experience bar's width for an experience and its stored maximum.
    static int32_t BarWidth(uint32_t exp, uint32_t maximum);
    // A list row with its icon cell (the icon a window of the list control);
    // null without a list control.
    SRow* AddRow(int32_t kind, const KBasicString& icon, bool hover);
    // The caption cell: 3 pixels right and 8 down.
    void AddCaption(SRow& row, const KBasicString& text);
    // The level, level-word, experience-bar and bar-tip cells; the list's
    // height grows by the row.
    void AddLevelAndBar(SRow& row);

    KListCtrl* m_pListCtrl = nullptr;
    std::vector<SRow> m_vecRows;
    KOrvanTipReferenceData m_TipData;
};

class KGatherSkillDataBox : public KLivingSkillDataBox {
    DECLARE_KRUNTIME_CLASS(KGatherSkillDataBox)
public:
    void class_PropertiesSetup() override;
    int32_t GetLifeSkillFlagBegin() override { return 0; }
    int32_t GetLifeSkillFlagEnd() override { return 3; }
    int32_t GetMaxShowCount() override { return 2; }
    void UpdateListCtralData() override;
    void ClickLivingSkillIcon(int32_t, int32_t) override {}
    KBasicString GetLivingSkillIconName(int32_t kind) override;
};

class KManufactSkillDataBox : public KLivingSkillDataBox {
    DECLARE_KRUNTIME_CLASS(KManufactSkillDataBox)
public:
    void class_PropertiesSetup() override;
    int32_t GetLifeSkillFlagBegin() override { return 8; }
    int32_t GetLifeSkillFlagEnd() override { return 11; }
    int32_t GetMaxShowCount() override { return 3; }
    void UpdateListCtralData() override;
    KBasicString GetLivingSkillIconName(int32_t kind) override;
};

class KProduceSkillDataBox : public KLivingSkillDataBox {
    DECLARE_KRUNTIME_CLASS(KProduceSkillDataBox)
public:
    void class_PropertiesSetup() override;
    int32_t GetLifeSkillFlagBegin() override { return 17; }
    int32_t GetLifeSkillFlagEnd() override { return 22; }
    int32_t GetMaxShowCount() override { return 3; }
    void UpdateListCtralData() override;
    KBasicString GetLivingSkillIconName(int32_t kind) override;
    // 0 with the title of a producing record, or -1.
    int32_t GetLivingSkillTitle(int32_t record, KBasicString& out);
};

class KLivingSkillPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KLivingSkillPage)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // In the cache pass the page's own picture over its own rectangle,
    // then the children.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    virtual void OnUpdate();
    void UpdateSubDetailData();
    void ClearMouseDown();
    virtual void OnOpenHelpDlg();

    std::vector<KLivingSkillDataBox*> m_vecBoxes;
    KButtonBase* m_pHelpBtn = nullptr;
    KWindowBase* m_pExploitLabel = nullptr;
    KWindowBase* m_pScoreLabel = nullptr;
    KWindowBase* m_pBonusLabel = nullptr;

protected:
    virtual bool HasDetailLines() const { return true; }
};

class KLivingSkilleExtendPage : public KLivingSkillPage {
    DECLARE_KRUNTIME_CLASS(KLivingSkilleExtendPage)
public:
    void class_PropertiesSetup() override;
    void OnOpenHelpDlg() override;

protected:
    bool HasDetailLines() const override { return false; }
};
