#pragma once
// KOrvanStateDlg: the main player's state window (dialog kind 0x102, the
// portrait with the team's loot rules).
//
// The least form: the loot-rule changes of the context menu (sent through
// the raid manager while in a raid, the team manager otherwise) and the
// callback of the team-to-raid confirmation.
//
// Main thread only.
#include <cstdint>

#include "engine/OrvansDialogKinds.h"
#include "ui/KDialogBase.h"

class KOrvanStateDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStateDlg)
public:
    static constexpr uint16_t kKind = eDialog_StateDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    void ChangePickupType(uint8_t type);
    void ChangeAllocateType(uint8_t type);
    // The team-to-raid confirmation: clears the pending flag; on 8 asks the
    // raid manager to turn the team into a raid.
    static void OnTransformRAIDCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // The hit flash of the portrait (npc59: an NPC's hit on the main player).
    void SetFlashParam(int32_t count, float seconds, uint32_t colour) {
        m_nFlashCount = count;
        m_fFlashSeconds = seconds;
        m_dwFlashColour = colour;
    }
    void SetRhythmTexturePlay(int32_t play) { m_bRhythmTexturePlay = play; }
    int32_t m_nFlashCount = 0;
    float m_fFlashSeconds = 0.0f;
    uint32_t m_dwFlashColour = 0;
    int32_t m_bRhythmTexturePlay = 0;
};
