#pragma once
// The manufacture help window (dialog 2064): the formulas of one life skill
// to look up, without manufacturing anything.
//
// The life-skill page of the character window opens it for one life-skill
// function (UpdateLifeSkillFlag; a second click on the same function closes
// it). A combo box offers the levels from 1 up to the player's level of the
// skill; the chosen level's formulas fill up to 17 buttons under a scroll
// bar, grey where the backpack lacks a material. The chosen formula shows
// its five material icons with the needed counts, its main and its sub
// product with their names and help texts. Nothing is sent to a server.
//
// The window reads the formulas, the item table, the backpack and the
// player, so its operations are defined with the item area
// (items/KOrvanManufactHelpDlg.cpp). docs/crafting.md tells its rules.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "base/OrvansDialogKinds_Crafting.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KComboBox;
class KItemPicture;
class KLabel;
class KOrvanTipReferenceData;
class KRichEditorBase;
class KScrollBarBase;
class KTextButton;

class KOrvanManufactHelpDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanManufactHelpDlg)
public:
    static constexpr uint16_t kKind = eDialog_ManufactHelpDlg;
    static constexpr int32_t kButtons = 17, kMaterials = 5;
    // The formula buttons send this event with their number.
    static constexpr uint32_t kFormulaEvent = eCmd_ItemManufact;
    static constexpr uint32_t kComboSelChange = 5;
    static constexpr int32_t kNoFlag = 22, kNoProductType = 5;
    static constexpr uint32_t kLevelWord = 2391;
    static constexpr int32_t kMainLabelText = 6411, kSubLabelText = 6412;
    static constexpr int32_t kSmithTitle = 6408, kLifeTitle = 6409;
    static constexpr int32_t kLabelWrapWidth = 145;
    // The layout's child positions.
    static constexpr int32_t kChildCombo = 0, kChildFirstButton = 1, kChildScroll = 18, kChildFirstMaterial = 19,
                             kChildMainIcon = 24, kChildMainText = 25, kChildSubIcon = 26, kChildSubText = 27,
                             kChildTitle = 28, kChildMainLabel = 29, kChildSubLabel = 30;

    KOrvanManufactHelpDlg();
    ~KOrvanManufactHelpDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    // Opens the window for a life-skill function, switches it to another
    // one, or closes it (22, or the function already shown).
    void UpdateLifeSkillFlag(int32_t flag);
    void UpdateManufactUI();
    void UpdateManufactType();
    void UpdateCombo();
    void UpdateLifeSkillLev(int32_t level);
    void UpdateBtnFormulaList();
    void ChooseFormulaBtn(int32_t button);
    // 1 when the backpack holds every material of the formula in its count.
    int32_t IsStuffEnough(int32_t index) const;
    void UpdatePicMaterial();
    void UpdatePicMainProduct();
    void UpdatePicSubProduct();
    void UpdatePicProduct();
    void ClearData();

    // ---- members ----
    KComboBox* m_pLevelCombo = nullptr;
    std::array<KTextButton*, kButtons> m_pFormulaBtn{};
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nScrollOffset = 0;
    std::array<KItemPicture*, kMaterials> m_pMaterialIcon{};
    KItemPicture* m_pMainIcon = nullptr;
    KRichEditorBase* m_pMainText = nullptr;
    KLabel* m_pMainLabel = nullptr;
    KItemPicture* m_pSubIcon = nullptr;
    KRichEditorBase* m_pSubText = nullptr;
    KLabel* m_pSubLabel = nullptr;
    KLabel* m_pTitle = nullptr;
    int32_t m_nProductType = kNoProductType;
    int32_t m_eManufactType = 4;
    int32_t m_eLifeSkillFlag = kNoFlag;
    uint8_t m_byLifeJobLev = 0;
    int32_t m_nFormulaRealIndex = -1;
    std::unique_ptr<KOrvanTipReferenceData> m_pTipData;

private:
    // The formula table kind of the shown function, or -1.
    int32_t DataType() const;
    void UpdateProduct(bool main);
};
