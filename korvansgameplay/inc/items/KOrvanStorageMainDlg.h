#pragma once
// KOrvanStorageMainDlg: the storage window (dialog kind 0x409).
//
// The least form: the item actions the context menu asks for (storage
// index), recorded in m_vecActions until the storage's feature sends them.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "ui/KDialogBase.h"

class KOrvanStorageMainDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanStorageMainDlg)
public:
    static constexpr uint16_t kKind = 0x409;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    enum EAction : int32_t { eAction_Drop = 1, eAction_Cut = 2 };
    struct SAction {
        int32_t nAction = 0;
        int32_t nIndex = 0;
        bool operator==(const SAction&) const = default;
    };
    void OnDropItem4Real(int32_t index) { m_vecActions.push_back(SAction{eAction_Drop, index}); }
    void OnCutItem4Real(int32_t index) { m_vecActions.push_back(SAction{eAction_Cut, index}); }

    std::vector<SAction> m_vecActions;

    // Takes a storage item out into a backpack slot (a backpack drop); the
    // least form records the request until the storage's feature sends it.
    struct STakeOut {
        uint32_t unItemID = 0;
        int32_t nBackpackIndex = 0;
        int32_t nStorageIndex = 0;
        bool operator==(const STakeOut&) const = default;
    };
    void LoadStorageItem2Pack(uint32_t itemId, int32_t backpackIndex, int32_t storageIndex) {
        m_vecTakeOuts.push_back(STakeOut{itemId, backpackIndex, storageIndex});
    }
    std::vector<STakeOut> m_vecTakeOuts;

    // Refreshes the rent times of the pages (the rent manager runs it once a
    // minute while the window is shown); the least form counts the calls.
    void UpdateStorage() { ++m_nStorageUpdates; }
    int32_t m_nStorageUpdates = 0;
};
