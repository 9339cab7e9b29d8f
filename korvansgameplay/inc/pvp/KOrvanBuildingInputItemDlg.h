#pragma once
// KOrvanBuildingInputItemDlg (dialog 2075): the player puts up to two of a
// building's material items into two slots and contributes them (77/3).
// Only the ids the opener registered (AddItemID) go into a slot; they are
// forgotten when the window hides. OK asks with box 85161 first; Yes sends
// the slots that qualify (an item the table knows, a count above 0; any
// other slot goes as 0 and 0), nothing when neither does; cancel hides the
// window and asks for the building page again (77/2).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "pvp/DomesticAffairsManager.h"
#include "items/KOrvanInputItemBaseDlg.h"

class KOrvanBuildingInputItemDlg : public KOrvanInputItemBaseDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanBuildingInputItemDlg)
public:
    static constexpr uint16_t kKind = 2075;
    static constexpr int32_t kSlots = 2;
    static constexpr uint32_t kConfirmText = 85161, kPromptText = 3063;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    uint16_t GetDialogKind() override { return kKind; }
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnCancel() override;
    int32_t CheckCorrectItem(SDragData* data) override;

    void AddItemID(uint32_t itemId);
    void SetBuildingRecord(const SDomesticBuildingLevel* record) { m_pBuilding = record; }
    static void OnConfirm(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // The contribution the slots make now (false: no slot qualifies).
    bool BuildContribution(SContributeItemRecord& out) const;

    const SDomesticBuildingLevel* m_pBuilding = nullptr;  // the opener's record
    std::vector<uint32_t> m_vecItemIDs;
};
