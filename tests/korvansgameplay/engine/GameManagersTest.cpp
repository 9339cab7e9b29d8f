// The game's managers are singletons of one form: created on first use,
// reached through their own class name, and torn down by a test scope
// without touching any of their fields.
#include <gtest/gtest.h>

#include "activity/ActivityManager.h"
#include "activity/EveryDayActivityManager.h"
#include "chat/BlacksManager.h"
#include "chat/ChatManager.h"
#include "chat/ChatRoomManager.h"
#include "chat/FriendsManager.h"
#include "guild/GuildManager.h"
#include "KSingletonScope.h"
#include "login/LoginManager.h"
#include "mail/MailManager.h"
#include "mail/MarriageManager.h"
#include "options/KGraphicManager.h"
#include "pvp/GuildContestManager.h"
#include "script/ScriptManager.h"
#include "ui/StringInfoManager.h"

namespace {

struct SManagerRow {
    const char* name;
    bool (*exists)();
    const void* (*instance)();
};

template <class T>
SManagerRow Row(const char* name) {
    return {name, &T::Exists, [] { return static_cast<const void*>(T::Instance()); }};
}

const SManagerRow kManagers[] = {
    Row<CActivityManager>("CActivityManager"),
    Row<CEveryDayActivityManager>("CEveryDayActivityManager"),
    Row<CBlacksManager>("CBlacksManager"),
    Row<CChatManager>("CChatManager"),
    Row<CChatRoomManager>("CChatRoomManager"),
    Row<CFriendsManager>("CFriendsManager"),
    Row<CGuildManager>("CGuildManager"),
    Row<CLoginManager>("CLoginManager"),
    Row<CMailManager>("CMailManager"),
    Row<CMarriageManager>("CMarriageManager"),
    Row<KGraphicManager>("KGraphicManager"),
    Row<CGuildContestManager>("CGuildContestManager"),
    Row<CScriptManager>("CScriptManager"),
    Row<CStringInfoManager>("CStringInfoManager"),
};

}  // namespace

TEST(GameManagers, EachIsCreatedOnFirstUseAndTheScopeDeletesWhatItCreated) {
    for (const SManagerRow& row : kManagers) {
        SCOPED_TRACE(row.name);
        const bool before = row.exists();
        const void* kept = before ? row.instance() : nullptr;
        {
            KSingletonScope singletons;
            const void* first = row.instance();
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(row.exists());
            EXPECT_EQ(row.instance(), first);
        }
        // One made inside the scope is gone; one that existed before stays.
        EXPECT_EQ(row.exists(), before);
        if (before) {
            EXPECT_EQ(row.instance(), kept);
        }
    }
}

TEST(GameManagers, ScopeGivesATestAFreshManager) {
    CScriptManager::Instance()->m_nTickCount = 9;  // state an earlier test might leave
    {
        KSingletonScope singletons;
        CScriptManager* script = singletons.Fresh<CScriptManager>();
        EXPECT_EQ(script->m_nTickCount, 0);
        EXPECT_EQ(CScriptManager::Instance(), script);
    }
    EXPECT_FALSE(CScriptManager::Exists());
}
