#pragma once
// The pet potential window (277): the potential of one pet (0 to 10), no
// tiers, the used item and the stone both of item function 72, its own
// 50/29 request with the pet's index. The window keeps the pet's id and
// looks the record up in the player's pet list each time it uses it, so a
// pet that is gone counts as none (the window hides itself).
//
// Defined with the pets (pets/KOrvanPetPotentialDlg.cpp), which own the pet
// records (base/PetAttrInfo.h). Main thread only.
#include <cstdint>

#include "items/KOrvanStirPotentialDlg.h"

struct SPetAttrInfo;

class KOrvanPetPotentialDlg : public KOrvanPotentialDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetPotentialDlg)
public:
    static constexpr uint16_t kKind = 277;
    static constexpr int32_t kStoneList = 79;
    static constexpr uint8_t kFunctionKind = 72;
    static constexpr int32_t kNoPet = 255;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnUpdate() override;
    void UpdateButtonState() override;
    void RenderCached(const KPoint& origin) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    // The pet-choice window's call: the chosen pet and its index.
    void SetPet(uint64_t petId, int32_t petIndex);
    // The record of the kept pet id, or null (none set, or gone).
    const SPetAttrInfo* Pet() const;
    int32_t GetPetPotentialStoneNum() const;
    void RefreshPetPotentialStonePic();
    void UpdatePetPotentialStoneNum();
    void RenderPotentialStar(const KPoint& origin);
    void RenderPotentialBaseConst(const KPoint& origin);
    // The pet send; false when nothing went out.
    bool Send(int32_t petIndex);
    static void OnConfirmUseItemFunction(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // The value and bonus texts of row i (0-7) for a growth list and level.
    struct SRow {
        KBasicString strBase, strBonus;
    };
    static SRow RowText(int32_t row, const float growth[4], int32_t level);

    KWindowBase* m_apValueRow[8] = {};
    KWindowBase* m_apLevelRow[8] = {};
    KRichEditorBase* m_apEditor[2] = {};
    uint64_t m_qwPetId = 0;
    int32_t m_bHasPet = 0;
    int32_t m_nPetIndex = kNoPet;
    uint8_t m_byShownLevel = 0;
    SRow m_aDrawnRow[8];
};
