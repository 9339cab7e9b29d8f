#pragma once
// KOrvanLnitialGiftDlg: the initial-gift window of a newly opened career
// key (dialog kind 0x011D), opened by the multi-career page's switch button.
//
// So far the least form: the key setter (the key whose gift is chosen). The
// window's layout and its gift choice (36/4 sub-code 42) come with its
// feature.
#include <cstdint>

#include "base/OrvansDialogKinds_Npc.h"
#include "ui/KDialogBase.h"

class KOrvanLnitialGiftDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanLnitialGiftDlg)
public:
    static constexpr uint16_t kKind = eDialog_LnitialGiftDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Keys 0 to 2 are stored (201); another index is refused (200).
    int32_t SetKeyIndex(int32_t key) {
        if (key < 0 || key > 2) return 200;
        m_nKeyIndex = key;
        return 201;
    }

    int32_t m_nKeyIndex = -1;
};
