#pragma once
// KOrvanDiceAllocateDlg: the dice allocation window of a dropped item
// (dialog kind 809).
//
// The least form: the notify records the dice offers (93/0) hand it, kept
// in m_vecNotify until the loot distribution's feature shows them.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "ui/KDialogBase.h"

// What a dice offer tells the window, in the order the offer carries it.
struct SDiceNotify {
    uint8_t bySpare1 = 0;
    uint8_t byNoticeKind = 0;  // 0: a new offer
    uint8_t byValue8 = 0;
    uint8_t byValue10 = 0;
    uint8_t bySpare2 = 0;
    uint8_t byValue9 = 0;
    uint16_t wValue4 = 0;
    uint32_t dwValue12 = 0;
    bool operator==(const SDiceNotify&) const = default;
};

class KOrvanDiceAllocateDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDiceAllocateDlg)
public:
    static constexpr uint16_t kKind = 809;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    void UpdateItem(const SDiceNotify& notify) { m_vecNotify.push_back(notify); }
    std::vector<SDiceNotify> m_vecNotify;
};
