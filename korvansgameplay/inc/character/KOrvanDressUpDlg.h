#pragma once
// KOrvanDressUpDlg: the dress-up window (dialog kind 0x10D), where the
// player tries an item on a copy of the character.
//
// DressUp records every request (item id, the window it comes from, merge
// id) in m_vecTries, then runs the try-on rules: the check, the slot table
// of tried items, the take-off rules of covering head gear, two-handed
// weapons and shields, and a second try of the same item taking it off.
// The doll's model follows these slots; nothing is ever sent to a server.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/KDialogBase.h"

struct SITEMATTR;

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
    // Tries the item on: 1 when the tried slots changed (or the item came
    // off again on a second try) and the window was shown; 0 when refused
    // (with a game message) or the class has no try-on effect.
    int32_t DressUp(uint32_t itemId, KWindowBase* source, uint16_t mergeId, const void* wornRecord);

    // Whether the main player can try the item on; refusals show game
    // messages 19151-19154 when showMessages is not 0. Item id 0 and ids
    // missing from the item table give a log line and a refusal.
    int32_t CheckDressUp(uint32_t itemId, int32_t showMessages, KWindowBase* caller);

    // Takes a tried item off; 0 (with a log line) for item 0, an unknown id
    // or a class the fitting room does not handle.
    int32_t UnDressUp(uint32_t itemId);

    // The slot table of tried items.
    enum ETriedSlot : int32_t {
        eTried_Head0 = 0,  // classes 100, 103, 105
        eTried_Head1,      // classes 101, 104
        eTried_Head2,      // class 102
        eTried_MainHand,
        eTried_OffHand,
        eTried_Upper,      // class 109
        eTried_Lower,      // class 110
        eTried_Cape,       // class 114
        eTried_MainMerge,
        eTried_OffMerge,
        eTried_Turn,       // classes 209, 210
        eTried_Riding,     // 1 while the doll sits on a tried mount
        eTried_Count
    };
    // Head parts a head gear class covers (bit mask); 0 for other classes.
    static uint32_t HeadGearMask(int32_t itemClass);
    static bool IsTwoHandedClass(int32_t itemClass);
    // The hair form the tried head gear asks for: 0 when one hides the hair
    // (system-function flag 0x800), u'B' when one presses it down (0x1000),
    // else u'A' (hair as it falls; also with no item given).
    char16_t TriedHairForm(uint32_t itemId) const;
    // A hair mesh object name in the wanted form: its last letter replaced
    // by form; unchanged when it already ends in it, is empty, or form is 0.
    static KBasicString HairObjectNameInForm(const KBasicString& objName, char16_t form);
    // Empties the slot table (a reload of the doll).
    void ClearTried();

    std::vector<STry> m_vecTries;
    std::array<uint32_t, eTried_Count> m_adwTried{};
    uint16_t m_wUpperMergeID = 0;
    // Zoom target of the last try-on: 0 whole body, 1 head, -1 unchanged.
    int32_t m_nZoomTarget = -1;
    // Game message of the last check's refusal (19151-19154), 0 when it
    // passed or was refused without one; kept whether or not it was shown.
    uint32_t m_unRefusalMessage = 0;
    // Doll attachments the last try-on changed, in change order.
    std::vector<int32_t> m_vecChangedAttach;

private:
    // Takes off what the new item pushes away.
    void CheckDeteachEquip(const SITEMATTR& row);
    void CheckDeteachTwoHead();
    void CheckDeteachShield();
    void CheckDeteachHeadEquip(const SITEMATTR& row);
    void ShowFittingRoom();
};
