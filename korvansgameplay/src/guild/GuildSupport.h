#pragma once
// The guild manager's sources' shared helpers: a dropped message's log line,
// a game message, the social window's guild page refresh.
#include <cstdint>

#include "base/StringInfoManager.h"
#include "core/LogManager.h"
#include "guild/KGuildPage.h"
#include "base/SocialWindowHooks.h"
#include "ui/KWindowManager.h"

namespace GuildSupport {

// Logs why a message is dropped; -1.
inline int Drop(const char16_t* format, int32_t a = 0, int32_t b = 0) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, a, b);
    return -1;
}

template <class... A>
void Show(uint32_t id, const A&... args) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}

inline KGuildPage* GuildPage() {
    return SSocialWindowHooks::GuildPage();
}

inline void RefreshGuildPage() {
    if (KGuildPage* page = GuildPage()) page->UpdateMemberData();
}

// The member picker's guild page, refilled after its member messages.
inline void RefreshGuildSelectPage() {
    if (auto* page = dynamic_cast<KGuildSelectPage*>(SSocialWindowHooks::PickerGuildPage())) page->UpdateMemberData();
}

}  // namespace GuildSupport
