#pragma once
// KOrvanPetBotExLattice: the pet lattice (dialog kind 1065), a fold-out
// child of the second pet-bot window. One button per callable pet (state 0
// or 3), at most three in the order of the player's pet list, each with its
// kind's main-type icon and the pet's name as its tip; a click asks the
// server to put that pet on duty (82/0 command 16, sent only while the pet
// is out in state 0). A two-pet and a three-pet backdrop stand behind the
// buttons.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Pets.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;

class KOrvanPetBotExLattice : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetBotExLattice)
public:
    static constexpr uint16_t kKind = eDialog_PetBotExLattice;
    static constexpr int32_t kButtons = 3;

    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }

    void Init() override;
    // Children by position: 0 the two-pet backdrop, 1 the three-pet one,
    // 2-4 the pet buttons.
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The window's own default (the lattice is no dialog of its own); a
    // show refreshes the buttons.
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void OnBtnPetLatticeCallBackPet0() { SetLatticeIndex(0); }
    void OnBtnPetLatticeCallBackPet1() { SetLatticeIndex(1); }
    void OnBtnPetLatticeCallBackPet2() { SetLatticeIndex(2); }
    // Asks for button i's pet on duty; nothing for a pet the player no
    // longer has.
    void SetLatticeIndex(int32_t index);
    // 0, or -1 without the second pet-bot window or a pet on duty (the
    // buttons keep their state then).
    int32_t UpdataBtn();

    KOrvanTipReferenceData m_Tip;
    KWindowBase* m_pBack2 = nullptr;
    KWindowBase* m_pBack3 = nullptr;
    KButtonBase* m_apButton[kButtons] = {};
    KBasicString m_astrName[kButtons];
    uint64_t m_aqwPetID[kButtons] = {};
};
