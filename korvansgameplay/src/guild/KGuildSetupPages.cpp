// The guild setup window's information, calendar, skill and level-up pages
// (the operations the window routes to them).
#include "guild/KGuildSetupPages.h"

#include "core/KException.h"

#include <cstring>

// Registers the pages with the runtime class system, gives them empty property setups, and keeps a
// small trace of the operation last passed to a page.
IMPLEMENT_KRUNTIME_CLASS(KGuildInfoPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildInfoPage_CN, KGuildInfoPage, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildSkillPage, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildLevUpPage_CN, KPropertyPageBase, 0)

void KGuildInfoPage::class_PropertiesSetup() {}
void KGuildInfoPage_CN::class_PropertiesSetup() {}
void KGuildSkillPage::class_PropertiesSetup() {}
void KGuildLevUpPage_CN::class_PropertiesSetup() {}

// The result and number are zeroed first, so a payload under eight bytes never shows values from
// an earlier call. Eight bytes holding 0 and 5 give nLastResult 0 and nLastNumber 5.
void SGuildPageCalls::Note(const char16_t* operation, const void* data, int32_t size) {
    K_GUARD_BEGIN
    strLast = KBasicString(operation);
    ++nCalls;
    nLastResult = nLastNumber = 0;
    if (data && size >= int32_t(2 * sizeof(int32_t))) {
        std::memcpy(&nLastResult, data, sizeof(int32_t));
        std::memcpy(&nLastNumber, static_cast<const uint8_t*>(data) + sizeof(int32_t), sizeof(int32_t));
    }
    K_GUARD_END(u"SGuildPageCalls::Note")
}
