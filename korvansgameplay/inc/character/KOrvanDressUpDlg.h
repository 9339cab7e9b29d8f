#pragma once
// KOrvanDressUpDlg: the dress-up window (dialog kind 0x10D), where the
// player tries an item on a copy of the character.
//
// The least form: DressUp records what is tried on (item id, the window it
// comes from, merge id) until the fitting doll exists.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "ui/KDialogBase.h"

class KOrvanDressUpDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDressUpDlg)
public:
    static constexpr uint16_t kKind = 0x10D;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    struct STry {
        uint32_t unItemID = 0;
        KWindowBase* pSource = nullptr;
        uint16_t wMergeID = 0;
        bool operator==(const STry&) const = default;
    };
    void DressUp(uint32_t itemId, KWindowBase* source, uint16_t mergeId, const void* wornRecord) {
        (void)wornRecord;
        if (itemId) m_vecTries.push_back(STry{itemId, source, mergeId});
    }

    // Whether the main player can try the item on: the least form takes
    // any known item of a wearable class (116 or below).
    bool CheckDressUp(uint32_t itemId, int32_t, int32_t) const;

    std::vector<STry> m_vecTries;
};
