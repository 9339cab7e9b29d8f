#pragma once
// KOrvanPetSupplementMpDlg: the MP supplement window (dialog kind 1058),
// serving the pet on duty (its pet id follows the change of the pet on
// duty; 0 without one). It shows the pet's name, its MP as a bar and a
// "%d / %d" text, and an MP-state button whose picture follows the MP share
// and that folds the window in and out. Unfolded it holds one MP item from
// the backpack with a switch bar: every 1.3 s of window ticks (the frame's
// step, never the wall clock) the item is used when the MP share fell below
// the threshold, through the backpack for the commanded pet (state 0) and
// by the server (82/33) otherwise; once per change of the MP, forced every
// sixth pass (the pass counter is shared by these windows only). The item
// is kept as the pet's fuse value A and reported with 82/32.
//
// Children by position: 0 the background, 1 the MP-state button, 2 the
// name label, 3 the MP text label, 4 the MP bar, 5 the switch bar, 6 the
// item icon.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Pets.h"
#include "core/KBasicString.h"
#include "pets/PetItemSlot.h"
#include "skills/ConstSet.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KAcceleratePicture;
class KButtonBase;
class KLabel;
class KSlider;
struct SPetAttrInfo;

class KOrvanPetSupplementMpDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetSupplementMpDlg)
public:
    static constexpr uint16_t kKind = eDialog_PetSupplementMpDlg;
    static constexpr double kPassSeconds = double(1.3f);
    static constexpr uint16_t kClassMp = 213;
    static constexpr uint16_t kDragKind = 26;
    static constexpr int32_t kBarLength = 145;
    enum EPosition : int32_t {
        ePos_Back = 0,
        ePos_StateBtn = 1,
        ePos_Name = 2,
        ePos_MpText = 3,
        ePos_MpBar = 4,
        ePos_Slider = 5,
        ePos_Icon = 6,
        ePos_Count = 7,
    };

    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanPetSupplementMpDlg* Find();

    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The pet this window serves (the pet on duty; 0 for none).
    void SetPetID(uint64_t petId) { m_qwPetID = petId; }
    SPetAttrInfo* Pet() const;
    void RefreshMPIcon();
    void CalcMpState(SConstSet& out);
    void UpdateCanUseItem(int32_t force);
    // 0 the item is ready; 1 none (the icon hidden).
    int32_t UpdatePicMpItem();
    void OnSizeChange(const KPoint& cursor);
    // The MP-state picture number of a share: 13, 12, 10 or 11.
    static int32_t MpPictureOf(int32_t shown, int32_t maximum);

    KWindowBase* m_pBack = nullptr;
    KButtonBase* m_pStateBtn = nullptr;
    KLabel* m_pName = nullptr;
    KLabel* m_pMpText = nullptr;
    KWindowBase* m_pMpBar = nullptr;
    KSlider* m_pSlider = nullptr;
    KAcceleratePicture* m_pIcon = nullptr;
    SPetItemSlot m_oMpItem;
    KOrvanTipReferenceData m_Tip;
    SConstSet m_StateConst;
    uint16_t m_wLastSeenMP = 0;
    int32_t m_nShownMP = 0;
    int32_t m_nMaxMP = 0;
    int32_t m_bRefresh = 1;
    int32_t m_bFolded = 1;
    uint64_t m_qwPetID = 0;
    double m_dCheckCountdown = kPassSeconds;
    int32_t m_nMpPicture = 0;
    static inline uint8_t s_byPassCounter = 0;

private:
    void EmptyIcon();
    void FillTip();
    void ReportFuse(SPetAttrInfo& pet);
};
