#pragma once
// KOrvanEquipDlg (810): the equipment picker. Six worn pieces (positions
// 6, 4, 7, 8, 9, 10 by repair index 0-5) that can be dragged into the
// identify and merge windows, which show, refresh and mark it. It sends
// nothing. Escape passes the cancel to one host window: the backpack when
// it is shown beside the merge or identify window, else the merge window,
// else the identify window. A picture's tip is the worn piece's item tip.
// The dialog draws its background and pictures once into its cache (the
// dialog's own cached drawing), the pictures' live pass over it.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Hud_Equip.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KItemPicture;

class KOrvanEquipDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanEquipDlg)
public:
    static constexpr uint16_t kKind = eDialog_EquipDlg;
    static constexpr int32_t kPictures = 6;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int AskDragData(int32_t element, SDragData* data) override;
    // Index 0-5: the item tip of the piece worn at that picture's position;
    // any other index, or nothing worn there, 1 (no tip).
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    // Repair index 0-5 -> position, else 17; position -> repair index, else 6.
    static uint8_t TransRepairIdx2EquipIdx(int32_t repairIndex);
    static int32_t TransEquipIdx2RepairIdx(int32_t position);
    // The dialog kind Escape passes the cancel to, or 0 for none.
    static uint16_t CancelTarget();
    void RefreshEquipedPic();
    void SetShowMouseDown(int32_t position);

    std::array<KItemPicture*, kPictures> m_apPicture{};
    KOrvanTipReferenceData m_TipData;
};
