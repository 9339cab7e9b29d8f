#pragma once
// KOrvanFurnitureManufactDlg: the furniture manufacture window (dialog
// 2066, NPC function 49). A furniture level (1 to the guild house's grade)
// and a kind (0 every recipe, 1-9 one kind) choose the recipes of
// CFurnitureManufactureManager listed on up to eleven buttons (grey when a
// material is short); the chosen recipe shows its materials with the counts
// held and needed, an extra slot for a stored piece when the recipe takes
// one (picked in the furniture list window, 2067), its product and the
// product's description. Agree runs a 3-second time bar, then sends the
// 16-byte order (26/0x51) through the guild manager.
//
// Children by layout position: 0 and 2 buttons kept enabled, 1 agree, 3 the
// level combo, 4 the kind combo, 5-15 the recipe buttons (command 21 with
// 0-10), 16 the scroll bar, 17-21 the material slots, 22-26 the connector
// pictures, 27 the recipe panel, 28 and 29 the product icons (tips 5 and
// 6), 30 the description, 31 the time bar, 32 the product frame, 33 the
// title, 34-38 the material captions, 39 the product name.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Guild_FurnitureManufact.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KComboBox;
class KItemPicture;
class KLabel;
class KOrvanTipReferenceData;
class KRichEditorBase;
class KScrollBarBase;
class KTimeBar;
struct SFurnitureInfo;
struct SFurnitureManufactData;

class KOrvanFurnitureManufactDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFurnitureManufactDlg)
public:
    static constexpr uint16_t kKind = eDialog_FurnitureManufactDlg;
    static constexpr int32_t kChildren = 40;
    static constexpr int32_t kFormulaButtons = 11;
    static constexpr int32_t kViewRows = 11;
    static constexpr int32_t kSlots = 5;
    static constexpr int32_t kKinds = 10;
    static constexpr uint16_t kFormulaEvent = eCmd_ItemManufact;
    static constexpr int32_t kProductTip = 5, kSecondProductTip = 6;
    static constexpr float kManufactSeconds = 3.0f;
    static constexpr int32_t kMaterialY = 81, kConnectorY = 134;
    static constexpr int32_t kFunction = 49;

    // One entry of the material layout table: the slot positions and the
    // connector pictures of a row of n slots.
    struct SPoint {
        int32_t x = 0, y = 0;
    };
    struct SConnector {
        KBasicString strPicture;
        SPoint pos;
    };
    struct SMaterialLayout {
        std::vector<SPoint> vecSlot;
        std::vector<SConnector> vecConnector;
    };
    // The table for rows of 1 to 5 slots (entry n - 1).
    static std::array<SMaterialLayout, kSlots> BuildMaterialLayouts();

    // The 16-byte order; false (logged) when the recipe number does not fit
    // its byte.
    static bool FillOrder(uint8_t (&order)[16], int32_t level, int32_t recipeNumber, bool takesPiece, uint8_t slot,
                          uint16_t furnitureId, uint16_t number, uint64_t owner);

    KOrvanFurnitureManufactDlg();
    ~KOrvanFurnitureManufactDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static KOrvanFurnitureManufactDlg* Find();

    void UpdateManufactUI();
    // The stored piece chosen in the furniture list window.
    void UpdateSelectFurniture(const SFurnitureInfo& piece);
    void UpdateCombo();
    void UpdateFurnitureLev(int32_t level);
    void UpdateFurnitureType(int32_t type);
    void ClearFormula();
    void ChooseFormulaBtn(int32_t buttonIndex);
    void UpdateBtnFormulaList();
    void UpdatePicMaterial();
    void UpdatePicMainProduct();
    void UpdatePicProduct();
    void UpdateRenderString();
    void UpdateFixRenderString();
    void UpdateBtnState();
    int32_t IsStuffEnough(int32_t formulaIndex) const;
    void ResetTimeBar();
    void OnAgree();
    void SendManufactBDL();
    void ClearAllData();

    bool IsRunning() const;
    int32_t FormulaCount() const;
    const SFurnitureManufactData* FormulaAt(int32_t index) const;
    const SFurnitureManufactData* CurrentFormula() const { return FormulaAt(m_nSelectFormula); }
    int32_t ViewRange() const;

    KButtonBase* m_pFirstButton = nullptr;                 // 0
    KButtonBase* m_pAgree = nullptr;                       // 1
    KButtonBase* m_pThirdButton = nullptr;                 // 2
    KComboBox* m_pLevelCombo = nullptr;                    // 3
    KComboBox* m_pTypeCombo = nullptr;                     // 4
    KButtonBase* m_apFormulaButton[kFormulaButtons] = {};  // 5-15
    KScrollBarBase* m_pScrollBar = nullptr;                // 16
    KItemPicture* m_apMaterial[kSlots] = {};               // 17-21
    KWindowBase* m_apConnector[kSlots] = {};               // 22-26
    KWindowBase* m_pRecipePanel = nullptr;                 // 27
    KItemPicture* m_pProduct = nullptr;                    // 28
    KItemPicture* m_pProduct2 = nullptr;                   // 29
    KRichEditorBase* m_pDescription = nullptr;             // 30
    KTimeBar* m_pTimeBar = nullptr;                        // 31
    KWindowBase* m_pProductFrame = nullptr;                // 32
    KLabel* m_pTitle = nullptr;                            // 33
    KLabel* m_apMaterialCaption[kSlots] = {};              // 34-38
    KLabel* m_pProductName = nullptr;                      // 39

    int32_t m_nLevel = 1;
    int32_t m_nType = 0;
    int32_t m_nSelectFormula = -1;
    int32_t m_nChosenSlot = -1;
    // The chosen piece's index in its kind list; cleared with the piece.
    int32_t m_nChosenListIndex = -1;
    uint16_t m_wChosenFurnitureID = 0;
    uint16_t m_wChosenNumber = 0;
    uint16_t m_unMainProductID = 0;
    int32_t m_nScrollPos = 0;
    KBasicString m_strProductCaption;
    KBasicString m_astrMaterialCaption[kSlots];
    KBasicString m_strTitle;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    std::array<SMaterialLayout, kSlots> m_aLayout;

private:
    void ClearChosenPiece();
    // The slot count of the chosen recipe (materials, plus one when it takes a piece).
    static bool TakesPiece(const SFurnitureManufactData& formula);
};
