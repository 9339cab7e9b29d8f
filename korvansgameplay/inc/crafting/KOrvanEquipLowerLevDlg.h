#pragma once
// The level lowering windows: 806, and 816 in English regions, over their
// common base. The player puts one piece of equipment in; the window finds
// the pliers in the backpack itself, shows the required level after the
// levels lowered so far, ten marks and the chance of the next lowering, and
// sends 46/43 straight through the bridge. The server's 46/39 answer
// updates the lowered-level record and resets the attempt.
//
// The rules are in crafting/EquipLowerLevRules.h; the operations read the
// backpack and the player, so they are defined with the item area
// (items/KOrvanEquipLowerLevDlg.cpp). Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanAutoPutItem;

class KOrvanEquipLowerLevVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanEquipLowerLevVirClass)
public:
    static constexpr int32_t kNpcFunction = 58;
    static constexpr int32_t kChildren = 25;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    virtual void UpdateTriggerTip();
    virtual void OnEquipLowerLevByItemDlg(uint32_t itemId, int32_t backpackIndex);
    // flag 0 the full ClearData; 1 the step reset (the answer's payload).
    virtual void ClearData4Response(int32_t flag, const uint8_t* answer, int32_t size);
    virtual void ShowSuccessEffect();

    // Takes a backpack item in after the checks; false when refused.
    bool PutEquip(uint32_t itemId, int32_t backpackIndex);
    void TakeOutEquip();
    void UpdatePliersIcon();
    void UpdateEquipIcon();
    void UpdateBtnState();
    void OnAgree();
    // The bridge's send result, or -1 when nothing went out.
    int32_t SendEquipLowerLevBDL();
    void ClearStepData();
    void ClearData();
    // The equipment still at its index in the backpack.
    bool EquipStillThere() const;

    KWindowBase* m_pFirstChild = nullptr;   // 0
    KWindowBase* m_pGuideTrigger = nullptr; // 1
    KButtonBase* m_pButton2 = nullptr;      // 2
    KButtonBase* m_pAgreeButton = nullptr;  // 3
    KButtonBase* m_pButton4 = nullptr;      // 4
    KItemPicture* m_pEquipIcon = nullptr;   // 5
    KItemPicture* m_pPliersIcon = nullptr;  // 6
    KWindowBase* m_pChanceLabel = nullptr;  // 20
    KWindowBase* m_pLevelLabel = nullptr;   // 23
    KOrvanAutoPutItem* m_pBox = nullptr;    // 24

    uint32_t m_unEquipID = 0;
    uint8_t m_byEquipIndex = 0;
    uint32_t m_unPliersID = 0;
    uint8_t m_byPliersIndex = 0;
    uint8_t m_byPliersAmount = 0;
    int32_t m_nLowered = 0;
    KBasicString m_strLevel, m_strChance, m_strCost;
    int32_t m_nEffects = 0;  // success effects asked for

private:
    bool m_bOpen = false;
};

class KOrvanEquipLowerLevDlg : public KOrvanEquipLowerLevVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanEquipLowerLevDlg)
public:
    static constexpr uint16_t kKind = 806;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanEquipLowerLevExtendDlg : public KOrvanEquipLowerLevVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanEquipLowerLevExtendDlg)
public:
    static constexpr uint16_t kKind = 816;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
