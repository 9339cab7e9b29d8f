#pragma once
// KOrvanBufferDlgBase: the loot allocation window (dialog kind 772) as far
// as the team needs it so far: the leader's window shows while the main
// player leads, and loses its kept loot lines when the leadership goes
// (ClearData). The allocation lines themselves come with the loot buffer.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "ui/KDialogBase.h"

class KOrvanBufferDlgBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBufferDlgBase)
public:
    static constexpr uint16_t kKind = 772;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    // Forgets every kept line and redraws.
    virtual void ClearData();
    // The item ids of the kept loot lines.
    std::vector<uint32_t> m_vecLines;
    int32_t m_nClears = 0;  // how often the window was cleared
};
