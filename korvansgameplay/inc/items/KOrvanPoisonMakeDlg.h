#pragma once
// KOrvanPoisonMakeDlg (805): making poison by formula. The emotion window's
// macros 4-8 open it for poison types 0-4; it lists the type's formulas
// (levels 1-9, rows 0-8), shows the chosen formula's materials with what the
// backpack holds and the product, and makes it as many times in a row as
// the player chose (the process times, at most 99). Each attempt runs the
// work time bar with the work pose and sends one 42/12; the answer
// (KPlayerBase::S2CPoisonManufacture) starts the next attempt or ends the
// run through ExecuteAutoProcess. Cancel during a run asks the run to stop
// at the next answer; hiding the window during a run ends it at once.
//
// The window reads the backpack and drives the player's pose, so it is
// defined with the item area (items/KOrvanPoisonMakeDlg.cpp).
// docs/crafting.md ("Poison making"). Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KComboBox;
class KItemPicture;
class KOrvanTipReferenceData;
class KPictureBase;
class KRichEditorBase;
class KScrollBarBase;
class KTimeBar;

class KOrvanPoisonMakeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPoisonMakeDlg)
public:
    static constexpr uint16_t kKind = 805;
    static constexpr int32_t kNoType = 5;
    static constexpr int32_t kFormulaRows = 12, kFormulaLevels = 9, kMaterials = 5;
    static constexpr int32_t kMaxTimes = 99;
    static constexpr int32_t kPicture43X = 237, kPicture43Y = 155;
    static constexpr uint32_t kFormulaEvent = eCmd_ItemManufact;

    KOrvanPoisonMakeDlg();
    ~KOrvanPoisonMakeDlg() noexcept override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void SetPoisonType(int32_t type) { m_nPoisonType = type; }
    int32_t GetPoisonType() const { return m_nPoisonType; }
    bool IsBusy() const;

    void OnAgree();
    void ResetTimeBar();
    int32_t SendManufactBDL();
    void ExecuteAutoProcess(int32_t bIsInterupt);
    void InitComboBoxStr();
    void InitFormulaList(int32_t type);
    void ChooseFormulaBtn(int32_t row);
    // 0 with how many times the backpack's materials allow, -1 when the
    // formula is missing or a material is short.
    int32_t CheckReqItem(int32_t type, int32_t level, int32_t& times) const;
    // The process times and their maximum for a check's result.
    static void ProcessTimes(int32_t checked, int32_t times, int32_t& current, int32_t& maximum);
    void UpdateBtnFormulaList();
    void UpdatePicMaterial();
    void UpdatePicMainProduct();
    void UpdatePicProduct();
    void UpdateRenderString();
    void UpdateFixRenderString();
    void UpdateBtnState();
    void OnProcessTimesPlusCallBack();
    void OnProcessTimesMinusCallBack();
    void OnProcessTimesMaxCallBack();
    void ClearAllData();
    // The end of InitWindow: the back picture set "NMANUFACT.MNF001", the
    // formula list's bar (251 high, 12 rows), the product texts moved to
    // y 374 and 372, children 35 and 36 hidden.
    void InitAllElememt();

    KButtonBase* m_pButton0 = nullptr;
    KButtonBase* m_pAgreeButton = nullptr;
    KButtonBase* m_pButton2 = nullptr;
    KComboBox* m_pCombo = nullptr;
    KButtonBase* m_apFormula[kFormulaRows] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    KItemPicture* m_apMaterial[kMaterials] = {};
    KPictureBase* m_apConnector[kMaterials] = {};
    KWindowBase* m_pProductConnector = nullptr;
    KItemPicture* m_pMainProduct = nullptr;
    KItemPicture* m_pProductName = nullptr;
    KRichEditorBase* m_pDescription = nullptr;
    KButtonBase* m_pPlusButton = nullptr;
    KButtonBase* m_pMinusButton = nullptr;
    KButtonBase* m_pMaxButton = nullptr;
    KTimeBar* m_pTimeBar = nullptr;
    KWindowBase* m_pPicture43 = nullptr;
    KWindowBase* m_pFrame = nullptr;

    int32_t m_nPoisonType = kNoType;
    int32_t m_nFormula = -1;
    int32_t m_nProcessTimes = 0;
    int32_t m_nProcessTimesMax = 0;
    uint32_t m_unMainProductID = 0;
    int32_t m_bStopRequest = 0;
    int32_t m_nFirstRow = 0;
    KBasicString m_strCaption, m_strTitle, m_strTimesLabel, m_strTimes, m_strProductLabel, m_strMaterialLabel;
    KBasicString m_strIdlePictures, m_strRunPictures;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    int32_t m_nRequests = 0;  // requests sent (the run's count, for the log)

private:
    void StartWorkPose();
    void EndRun();
};
