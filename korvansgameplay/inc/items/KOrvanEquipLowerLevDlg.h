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
#include <memory>

#include "core/KBasicString.h"
#include "items/ItemOperationCycle.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanAutoPutItem;
class KOrvanTipReferenceData;

class KOrvanEquipLowerLevVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanEquipLowerLevVirClass)
public:
    static constexpr int32_t kNpcFunction = 58;
    static constexpr int32_t kChildren = 25;
    static constexpr int32_t kGuideType = 14;
    static constexpr uint32_t kNotLowerable = 19801, kLockedFlag = 0x2000000u, kLockedMessage = 13908;
    static constexpr int32_t kAmountRight = 330, kCostY = 271, kGoldY = 293;
    static constexpr int32_t kMarkX = 48, kMarkY = 96, kMarkStep = 16, kMarkSize = 14;
    static constexpr int32_t kEffectX = 246, kEffectY = 238;

    KOrvanEquipLowerLevVirClass();
    ~KOrvanEquipLowerLevVirClass() override;
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    void OnMoved(int32_t x, int32_t y) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnDrop(SDragData* data) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnOK() override { OnAgree(); }

    virtual void UpdateTriggerTip();
    virtual void OnEquipLowerLevByItemDlg(uint32_t itemId, int32_t backpackIndex);
    // flag 0 the full ClearData; 1 the step reset (the answer's payload).
    virtual void ClearData4Response(int32_t flag, const uint8_t* answer, int32_t size);
    virtual void ShowSuccessEffect();

    // Takes a backpack item in after the checks; false when refused. A drop
    // checks in its own order and says 19801 for an item that cannot be
    // lowered; a double click refuses that silently.
    bool PutEquip(uint32_t itemId, int32_t backpackIndex, bool dropped = false);
    int32_t CheckAutoPutItem();
    void UpdateAutoPutItem();
    void UpdateFixRenderString();
    void UpdateRenderString();
    // Whether the Extend form draws its amounts after their captions.
    virtual bool IsExtend() const { return false; }
    virtual KPoint EffectOffset() const { return KPoint{kEffectX, kEffectY}; }
    // Where the amounts are drawn: the caption's right end plus 10 (819
    // form); the x of the ":" comes back in colon.
    int32_t AmountAfter(const KWindowBase* caption, int32_t& colon) const;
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
    KWindowBase* m_apLabel[kChildren] = {};  // 7-23 (texts set by UpdateFixRenderString)
    KWindowBase* m_pCostLabel = nullptr;    // 19
    KWindowBase* m_pChanceLabel = nullptr;  // 20
    KWindowBase* m_pLevelLabel = nullptr;   // 23
    KOrvanAutoPutItem* m_pBox = nullptr;    // 24

    uint32_t m_unEquipID = 0;
    uint8_t m_byEquipIndex = 0;
    uint32_t m_unPliersID = 0;
    uint8_t m_byPliersIndex = 0;
    uint8_t m_byPliersAmount = 0;
    SItemOpSlot m_oBoxSlot;  // the box's pliers (ENABLEAUTOPUTIBITEM)
    int32_t m_nLowered = 0;
    KBasicString m_strLevel, m_strChance, m_strCost, m_strGold;
    KBasicString m_strText21, m_strText22, m_strGoldCaption;
    int32_t m_nEffects = 0;  // success effects asked for
    CItemOperationCycle m_Cycle;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;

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
    bool IsExtend() const override { return true; }
    // The level label's place.
    KPoint EffectOffset() const override;
};
