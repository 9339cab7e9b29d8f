#pragma once
// The guild setup window's sources' shared helpers: the guild manager and
// its record when they exist, white, a text's width at size 14, a feature
// switch's value, a button's click handler and a pop-up answer record. The
// two finders are defined in src/guild/GuildSetupSupport.cpp, so this header
// does not include the guild manager's; a source that reads the manager
// includes guild/GuildManager.h.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "ui/SocialWindowSupport.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"

class CGuildManager;
class CGuildInfo;

namespace guild_setup {

// The guild manager, or null.
CGuildManager* Guild();
// The guild manager's record of the main player's guild, or null.
CGuildInfo* Record();
inline const KColor& White() {
    static const KColor white{255, 255, 255, 255};
    return white;
}
// The width of a text at size 14 (7 per character without a renderer).
inline float TextWidth14(const KBasicString& text) {
    KRenderInterface* renderer = g_KRenderInterface;
    return renderer ? renderer->CalcTextWidth(text.c_str(), 14, 0) : float(text.Length() * 7);
}
template <class F>
void Bind(KButtonBase* button, F handler) {
    if (button) button->m_pfnClickHandler = [handler](const KPoint&, const KPoint&, int32_t) { handler(); };
}
// The answer record of a pop-up or the calculator (the first size bytes,
// the text always terminated); false when it is shorter than its two words.
inline bool ReadAnswer(const void* data, int32_t size, SPopupCallbackData& out) {
    if (!data || size < int32_t(sizeof(int32_t) * 2)) return false;
    const int32_t n = std::min<int32_t>(size, int32_t(sizeof(SPopupCallbackData)));
    std::memcpy(&out, data, size_t(n));
    out.szText[SPopupCallbackData::kTextUnits - 1] = 0;
    return true;
}

}  // namespace guild_setup
