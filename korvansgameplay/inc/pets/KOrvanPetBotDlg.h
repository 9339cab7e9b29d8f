#pragma once
// KOrvanPetBotDlg: the pet-bot window (dialog kind 1040) of the local
// player's pet: its skill buttons and their cool-down display.
//
// The least form the pet controller needs: the two calls it makes are kept
// (in order) until the window's buttons and count-downs are built.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Pets.h"
#include "ui/KDialogBase.h"

struct SSkillAttr;

class KOrvanPetBotDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetBotDlg)
public:
    static constexpr uint16_t kKind = eDialog_PetBotDlg;

    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }

    // Marks the buttons that hold the skill: 10 while a skill phase runs,
    // 1 when it has ended.
    void SetShortcutButtonResult(const SSkillAttr* skill, int32_t state);
    // Starts the count-down of a pet skill's cool-down group on its button.
    void SetAccelCountDown(uint16_t coolDownKey, float seconds, int32_t start);
    // Ends every count-down (the server's cool-down list, 82/21, follows).
    void ClearCoolDowns() { m_vecCountDown.clear(); }

    struct SButtonResult {
        uint16_t wSkillID = 0;
        int32_t nState = 0;
        bool operator==(const SButtonResult&) const = default;
    };
    struct SCountDown {
        uint16_t wKey = 0;
        float fSeconds = 0.0f;
        int32_t nStart = 0;
        bool operator==(const SCountDown&) const = default;
    };
    std::vector<SButtonResult> m_vecButtonResult;
    std::vector<SCountDown> m_vecCountDown;
    // The pet id whose shortcuts the window shows (0 none).
    uint64_t m_qwShownPetID = 0;
    // The selected move button (0-2) and fight-mode button (0-3) the
    // server's answers (65/9, 65/10) name; other values change nothing.
    void SetMoveBtnFocus(int32_t index) {
        if (index >= 0 && index <= 2) m_nMoveFocus = index;
    }
    void SetAtkBtnFocus(int32_t index) {
        if (index >= 0 && index <= 3) m_nAtkFocus = index;
    }
    int32_t m_nMoveFocus = -1;
    int32_t m_nAtkFocus = -1;
    // The 16-bit number of the pet 65/8 shows (its kind) and whether the
    // window has been filled for it.
    uint16_t m_wPetNumber = 0;
    int32_t m_bFilled = 0;
};

// KOrvanPetBotDlg2: the pet bot's second window (dialog kind 1051), shown
// and hidden beside the first; its play, cuddle and automatic-use parts
// come with the pet-bot windows. It redraws on the pet messages' refreshes.
class KOrvanPetBotDlg2 : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetBotDlg2)
public:
    static constexpr uint16_t kKind = eDialog_PetBotDlg2;

    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};
