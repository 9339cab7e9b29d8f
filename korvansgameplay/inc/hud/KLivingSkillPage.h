#pragma once
// The life-skill pages of the character window (page id 3):
// KLivingSkillPage (dialog 256: three data boxes, a help button and the
// battle-record labels) and KLivingSkilleExtendPage (dialog 286: the boxes
// and the help button), and their data boxes, one per life-skill family:
// gathering (flag bits 0-2 of group 4, two rows at most), manufacturing
// (bits 8-10) and producing (bits 17-21, only while bit 16 is set).
//
// A box rebuilds its rows from the player's flags and life-skill records on
// every update: a row is a record of its kind, icon picture, level and
// experience bar width (60 when the experience reaches the stored maximum
// or the maximum is -1, e x 60 / m otherwise), with its icon window (a
// KItemPicture child of the box, item index = row) that reports clicks.
// The box's first layout child, its list control, gives the rows' top.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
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
        KItemPicture* pIcon = nullptr;
        // Manufacturing and producing: the window over the experience bar
        // (60 x 8) whose hover shows the experience against its maximum.
        KWindowBase* pBarTip = nullptr;
    };

    void class_PropertiesSetup() override;
    void InitWindow() override;
    // The icons, then each row's caption and, for manufacturing and
    // producing, its level, level word and experience bar (tinted
    // 0x76DAFFFF, its width the row's bar width).
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    static constexpr uint32_t kBarTint = 0x76DAFFFFu;
    static constexpr float kBarEdge = 8.0f;     // the bar cut's ends, kept unstretched
    static constexpr int32_t kTextSize = 14;    // the rows' caption, level and level word
    static constexpr int32_t kTitleX = 37;  // a producing title's x on its icon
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
    // A row with its icon; the icon is a child of the box.
    SRow& AddRow(int32_t kind, const KBasicString& icon, bool hover);
    // The row's bar-tip window, 8 pixels below the row's top; the drawing
    // moves it over the bar once the texts before the bar are measured.
    void AddBarTip(SRow& row);

    KWindowBase* m_pListCtrl = nullptr;
    std::vector<SRow> m_vecRows;
    KOrvanTipReferenceData m_TipData;
    int32_t m_nListHeight = 0;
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
