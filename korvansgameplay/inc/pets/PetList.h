#pragma once
// pet_list: what every window that lists the main player's pets shares.
//
// A window keeps its chosen pet as a list place and a pet id. The place is
// only a hint: the list may change under the window (a pet released,
// another added), so every use looks the pet up again by its id and the
// place follows it. A pet that went reads null and the place -1.
//
// `Fill` writes the count label ("n / slots", slots being three plus the
// bought extra slots, at most three), the visible lines from the top index
// (the name, else the kind's default name, in the quality's colour; a pet
// in an active soul pact in the given pact colour) and the scroll range.
//
// Main thread only.
#include <cstdint>

#include "core/KColor.h"

class KScrollBarBase;
class KTextButton;
class KWindowBase;
struct SPetAttrInfo;

namespace pet_list {

// How many pets the main player may keep (0 without a main player).
int32_t SlotCount();

// Keeps the pet at `index` of the main player's list: its place and id,
// or -1 and 0 when there is none there.
void Select(int32_t index, int32_t& keptIndex, uint64_t& keptPetID);

// The kept pet: the one at the kept place while its id matches, else the
// one of that id (the place follows it); null, the place -1, once gone or
// for id 0.
SPetAttrInfo* Kept(int32_t& keptIndex, uint64_t keptPetID);

struct SLines {
    KWindowBase* pCountLabel = nullptr;
    KTextButton* const* ppLine = nullptr;
    int32_t nLines = 0;
    KScrollBarBase* pScrollBar = nullptr;
    int32_t nTopIndex = 0;
    // The list place drawn pressed (the others normal) when bMarkChosen.
    int32_t nChosenIndex = -1;
    bool bMarkChosen = true;
    // A pet in an active soul pact takes this colour when not null.
    const KColor* pPactColour = nullptr;
};

// Writes the count, the lines and the scroll range of a pet list.
void Fill(const SLines& lines);

// The mouse wheel over a pet list: a turn down (delta below 0) moves the
// scroll bar one line down, no further than its range, a turn up one line
// up, no lower than 0. False for no turn or no bar (nothing moved).
bool WheelScrollBar(KScrollBarBase* bar, int32_t delta);

}  // namespace pet_list
