// pet_list: the pet list that the pet windows share.
#include "pets/PetList.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "core/KBasicString.h"
#include "core/KException.h"
#include "pets/PetManager.h"
#include "pets/PlayerPetState.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"

namespace pet_list {

// Three slots, plus at most three extra: a stored extra of 2 gives 5, one of 7 still gives 6.
int32_t SlotCount() {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? 3 + std::min<int32_t>(player.PetState()->m_byExtraPetSlots, 3) : 3;
}

// Index and ID change together, so an index without a pet leaves the pair -1 and 0.
void Select(int32_t index, int32_t& keptIndex, uint64_t& keptPetID) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* pet = player ? player.GetPetAttrInfo(index) : nullptr;
    keptIndex = pet ? index : -1;
    keptPetID = pet ? pet->qwPetID : 0;
}

// Without a main player the result is null and the kept index stays as it was.
SPetAttrInfo* Kept(int32_t& keptIndex, uint64_t keptPetID) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.FindKeptPet(keptIndex, keptPetID) : nullptr;
}

void Fill(const SLines& lines) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t pets = player ? player.PetState()->m_PetList.Count() : 0;
    if (lines.pCountLabel) {
        KBasicString text;
        text.sprintf(u"%d / %d", pets, SlotCount());
        lines.pCountLabel->SetStaticText(text, 0);
    }
    // Hiding the lines first clears rows left from a longer list or another scroll position.
    for (int32_t i = 0; lines.ppLine && i < lines.nLines; ++i)
        if (KTextButton* line = lines.ppLine[i]) line->ShowWindow(eShow_Hide, 0);
    for (int32_t i = lines.nTopIndex; lines.ppLine && i < lines.nTopIndex + lines.nLines && i < pets; ++i) {
        KTextButton* line = lines.ppLine[i - lines.nTopIndex];
        const SPetAttrInfo* pet = player.GetPetAttrInfo(i);
        if (!line || !pet) continue;
        SStaticText caption;
        caption.m_strText = pet->byNameLen != 0 ? pet->Name() : pet->strDefaultName;
        caption.m_strOriginal = caption.m_strText;
        if (lines.pPactColour && pet->oFuse && pet->oFuse->byPactState == 1)
            caption.m_Color = *lines.pPactColour;
        else if (CPetManager::Exists())
            CPetManager::Instance()->GetPetNameColor(caption.m_Color, pet->fQuality);
        line->SetTxt(caption, 6, 6);
        // The pet's list index, not the line number.
        line->m_nParam = i;
        line->ShowWindow(eShow_Show, 0);
        if (lines.bMarkChosen)
            line->SetButtonDefaultState(i == lines.nChosenIndex ? eButtonState_Pressed : eButtonState_Normal);
    }
    if (lines.pScrollBar) {
        const int32_t rows = lines.pScrollBar->m_nViewRange > 0 ? lines.pScrollBar->m_nViewRange : lines.nLines;
        // Five pets in three rows give range 2; fewer pets than rows give 0.
        lines.pScrollBar->SetRange(std::max(0, pets - rows));
    }
}

bool WheelScrollBar(KScrollBarBase* bar, int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !bar) return false;
    const int32_t position = bar->GetPosition();
    // One step per call, whatever the size of delta, held between 0 and m_nRange.
    bar->SetPosition(delta < 0 ? std::min(position + 1, bar->m_nRange) : std::max(position - 1, 0));
    return true;
    K_GUARD_END(u"pet_list::WheelScrollBar")
}

}  // namespace pet_list
