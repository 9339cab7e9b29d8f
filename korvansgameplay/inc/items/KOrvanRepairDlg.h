#pragma once
// The repair windows: 770, and 818 in English regions, over their common
// base. The player puts one worn or backpack item into the repair slot (or
// repairs every worn item at once); the server sends the costs (49/4, 49/5)
// and the window asks it to repair (49/0-2). A repair that lowers an item's
// maximum endurance is confirmed first in the wide box (codes 52, 53). The
// window opens on the server's answer 7.
//
// The endurance terms, the index tables and the drop areas are static
// rules here; the operations read the worn items, the backpack and the
// player, so they are defined with the item area (items/KOrvanRepairDlg.cpp).
// Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KDragDrop.h"

class CCompItemData;
class KButtonBase;
class KItemPicture;
class KLabel;
class KOrvanTipReferenceData;
struct SITEMATTR;
struct SEQUIPMENTATTR;

class KOrvanRepairVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanRepairVirClass)
public:
    KOrvanRepairVirClass();
    ~KOrvanRepairVirClass() override;
    static constexpr int32_t kRepairPictures = 7;
    static constexpr int32_t kSlotSubId = 7;
    static constexpr int32_t kBadEquipSlot = 17, kBadRepairIndex = 7;
    static constexpr uint16_t kDragRepairItem = 17;
    static constexpr int32_t kNpcFunction = 12;
    // The box codes of the player's box callback.
    static constexpr uint16_t kRepairAllCode = 52, kRepairOneCode = 53;
    // Requests (49/s).
    enum : uint8_t { eRepairWorn = 0, eRepairBackpack = 1, eRepairAllWorn = 2, eCostWorn = 4, eCostBackpack = 5 };
    enum : uint32_t {
        kNoRepairNeeded = 19263, kCannotRepair = 19264, kGoldShort = 2100, kRepaired = 19260,
        kBoxHead = 19027, kBoxTail = 19026, kLine1 = 19021, kLine2 = 19022, kLine3 = 19023, kLine4 = 19024, kLine5 = 19025,
        kTitleDefault = 16016, kNameDefault = 18936, kSilverConfirm = 6500
    };

    // ---- rules ----
    // Repair index 0-6 to the equipment slot and back; anything else gives
    // 17 (index) or 7 (slot) and writes a debug line.
    static int32_t TransRepairIdx2EquipIdx(int32_t repairIndex);
    static int32_t TransEquipIdx2RepairIdx(int32_t equipSlot);
    struct SEndurance {
        int32_t nCurrent = 0, nOwnMax = 0, nTableMax = 0, nCeiling = 0, nUsable = 0;
    };
    // lowers: IsNoConsumeEquip by item id answered 200 (a repair lowers the
    // maximum by a tenth of the table maximum, in single precision).
    static SEndurance Endurance(int32_t current, int32_t ownMax, int32_t tableMax, bool lowers);
    // The terms of an item record (false without its rows).
    static bool EnduranceOf(const CCompItemData* item, SEndurance& out);
    // Drop points relative to the window: the put-in area and the give-back
    // area of the slot's own drag.
    static bool InPutArea(int32_t x, int32_t y) { return x >= 27 && x <= 218 && y >= 300 && y <= 349; }
    static bool InReturnArea(int32_t x, int32_t y) { return x >= 27 && x <= 218 && y >= 84 && y <= 268; }
    // The box's line of one item; false when a repair would not change its
    // maximum (no box needed) or it is not listed.
    static bool ListLine(const SEndurance& e, const KBasicString& name, KBasicString& out);

    void class_PropertiesSetup() override;
    void InitWindow() override;
    // Drawn through the dialog's cache; the name and the three amounts go
    // into it when it is rebuilt.
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    // The three amounts (gold, repair-all cost, repair-one cost).
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    virtual void RepairAll();
    virtual void RepairOne();
    // The backpack's double click (road 4).
    virtual void RepairEquipByItemDlg(int32_t backpackIndex);
    virtual void UpdateData();
    virtual void SetRepairAllCost(int32_t cost);
    virtual void SetRepairOneCost(int32_t cost);
    virtual void OnRepairAll();
    virtual void OnRepairOne();
    virtual void RepairAll_Callback();
    virtual void RepairOne_Callback();

    void InitData();
    void RefreshEquipedPic();
    void RefreshSingleRepairPic();
    void RefreshRepairAllBtnState();
    void RefreshRepairOneBtnState();
    bool IsEquipRepairAble(const SITEMATTR* attr) const;
    // Road 3: a click on equipment picture 0-6.
    void ClickEquipPicture(int32_t repairIndex);
    // Road 1 and 2 with the drop point relative to the window.
    int DropAt(const SDragData& data, int32_t x, int32_t y);
    static void OnConfirmRepairAllSilver(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnConfirmRepairOneSilver(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // The x of an amount text (the twins differ).
    virtual int32_t AmountX(const KBasicString& amount, uint32_t captionId) const;

    // The item the slot holds now (backpack or worn), or null.
    CCompItemData* SlotItem() const;

    KWindowBase* m_pChild0 = nullptr;
    KButtonBase* m_pRepairAllBtn = nullptr;
    KButtonBase* m_pRepairOneBtn = nullptr;
    KWindowBase* m_pChild3 = nullptr;
    KItemPicture* m_pSlotPic = nullptr;
    KItemPicture* m_apEquipPic[kRepairPictures] = {};
    KLabel* m_pNameLabel = nullptr;
    KLabel* m_pTitleLabel = nullptr;

    SDragData m_oSlot;  // m_wSourceKind: 0 empty, 1 backpack, 2 worn
    KBasicString m_strName;
    int32_t m_nRepairAllCost = 0;
    int32_t m_nRepairOneCost = 0;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    // The amount texts as drawn last (for tests and the frame drawing).
    KBasicString m_astrAmount[3];
    int32_t m_anAmountX[3] = {};

private:
    // The confirmation text over the listed lines; false when none listed.
    void OpenBox(const KBasicString& lines, uint16_t code);
};

class KOrvanRepairDlg : public KOrvanRepairVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanRepairDlg)
public:
    static constexpr uint16_t kKind = 770;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanRepairExtendDlg : public KOrvanRepairVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanRepairExtendDlg)
public:
    static constexpr uint16_t kKind = 818;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    int32_t AmountX(const KBasicString& amount, uint32_t captionId) const override;
};

// The repair window of the region (818 in English regions, else 770), or
// null while it does not exist.
KOrvanRepairVirClass* FindRepairDlg();
