#pragma once
// KOrvanNPCRecordDlg: the NPC record window (dialog kind 0x0401), where the
// player sets the revive point at an NPC or chooses one of the NPC's warp
// records.
//
// So far the least form: the chosen warp record, which the player's warp
// through an NPC (34/2) sends and then clears. The record list, its buttons
// and their confirmations come with the NPC talk feature.
#include <cstdint>

#include "base/OrvansDialogKinds_Npc.h"
#include "ui/KDialogBase.h"

class KOrvanNPCRecordDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCRecordDlg)
public:
    static constexpr uint16_t kKind = eDialog_NPCRecordDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    void ChooseWarpRecord(uint32_t recordId) { m_dwChosenRecord = recordId; }
    uint32_t GetChosenRecord() const { return m_dwChosenRecord; }
    void ClearChosenRecord() { m_dwChosenRecord = 0; }
    // The NPC function the window serves (9, 10, 29 or 36), set by its opener.
    void SetNpcFunction(int32_t function) { m_nNpcFunction = function; }
    int32_t GetNpcFunction() const { return m_nNpcFunction; }

    // The record window of the current layout, or null.
    static KOrvanNPCRecordDlg* Find();

private:
    uint32_t m_dwChosenRecord = 0;
    int32_t m_nNpcFunction = 0;
};
