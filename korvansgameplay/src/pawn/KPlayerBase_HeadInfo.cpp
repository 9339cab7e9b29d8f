// KPlayerBase: what the player hands to its name plate.
#include "character/PlayerHeadInfo.h"
#include "pawn/KPlayerBase.h"

void KPlayerBase::SetSloganText(const KBasicString& text) {
    m_strSloganText = text;
    GetPlayerHeadInfo()->SetSloganText(text, KColor{255, 255, 255, 255});
}
