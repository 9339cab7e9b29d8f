// KPlayerBase: what the player hands to its name plate.
#include "character/PlayerHeadInfo.h"

#include "core/KException.h"
#include "guild/PlayerGuildState.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerNamePlate.h"

// Kept here for the messages that set them.
void KPlayerBase::SetShowSlogan(int32_t show) { K_GUARD_BEGIN GuildState().m_bShowSlogan = show;  K_GUARD_END(u"KPlayerBase::SetShowSlogan") }

// Keeps the slogan and puts it on the name plate in white.
void KPlayerBase::SetSloganText(const KBasicString& text) {
    K_GUARD_BEGIN
    GuildState().m_strSloganText = text;
    GetPlayerHeadInfo(*this)->SetSloganText(text, KColor{255, 255, 255, 255});
    K_GUARD_END(u"KPlayerBase::SetSloganText")
}
