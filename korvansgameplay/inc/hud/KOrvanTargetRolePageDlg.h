#pragma once
// KOrvanTargetRolePageDlg (282): another player's equipment and attribute
// values, filled from one answer (87/1, checked by the player's handler:
// 4200 bytes, item lengths at most 232) and shown read-only. The doll is a
// player record of its own, never put into a level. The window exists only
// while ENABLESHOWOTHERINFO is on. Children as the role page's
// (character/KRolePage.h). Escape hides it; hiding clears the doll.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Hud_Equip.h"
#include "character/KRolePage.h"
#include "ui/KDialogBase.h"

class KItemPicture;
class KPlayerBase;

class KOrvanTargetRolePageDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTargetRolePageDlg)
public:
    static constexpr uint16_t kKind = eDialog_TargetRolePageDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    void TickWindow(KViewport* viewport, double elapsed) override;

    // Fills the doll from the answer's payload and shows the window: 0, or
    // -1 when ignored (no doll, the main player's own id, no such player).
    int UpdateDataFromServer(const uint8_t* payload, int32_t size);
    void UpdataData();
    void UpdateActiveEquipment();
    void UpdateRenderString();
    void ClearAllData();

    KPlayerBase* GetDoll() const { return m_pDoll; }
    uint64_t GetObservedID() const { return m_qwObservedID; }
    const SRoleStatText& GetStatText(int32_t record) const { return m_aStat[size_t(record)]; }

    std::array<KItemPicture*, KRolePage::kSlots> m_apSlot{};
    KWindowBase* m_apTurnButton[2] = {};
    std::array<KWindowBase*, KRolePage::kStatRanges> m_apStatRange{};
    KWindowBase* m_pTurnBarButton = nullptr;
    KWindowBase* m_pRingBarButton = nullptr;
    std::array<KWindowBase*, KRolePage::kOwnTips> m_apOwnTip{};
    KBasicString m_astrHeader[2];
    std::array<SRoleStatText, KRolePage::kStatRecords> m_aStat{};
    KPlayerBase* m_pDoll = nullptr;
    uint64_t m_qwObservedID = 0;
    uint8_t m_byTurning = 0;
    int32_t m_nDollYaw = 0;
};
