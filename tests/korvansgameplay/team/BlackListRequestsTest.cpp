// The team's and the guild's requests refuse a player on the main player's
// black list before anything is sent, and ask for every other player.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameTestFixture.h"
#include "base/SysFunctionManager.h"
#include "chat/BlacksManager.h"
#include "guild/GuildManager.h"
#include "team/TeamManager.h"

namespace {

constexpr uint64_t kRivalId = 0x1122334455667788ull;
constexpr const char16_t* kRivalName = u"Rival";

class BlackListRequestsTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        Switches().Set(FO_ENABLEGUILD, 1);
    }
};

struct SRequestCase {
    const char* what;
    int (*request)();
};

const SRequestCase kRequests[] = {
    {"team invitation by id", [] { return CTeamManager::Instance()->TeamInvitation(kRivalId, 0); }},
    {"team invitation by name", [] { return CTeamManager::Instance()->TeamInvitationByName(KBasicString(kRivalName), 0); }},
    {"guild member by name", [] { return CGuildManager::Instance()->C2SAddGuildMember(KBasicString(kRivalName)); }},
    {"guild visit by name", [] { return CGuildManager::Instance()->C2SGuildTerriorInvitation(KBasicString(kRivalName)); }},
};

struct SListCase {
    const char* what;
    std::vector<uint64_t> ids;
    std::vector<const char16_t*> names;
    bool listed;  // the request's player is on the list (by the key the request names)
};

}  // namespace

TEST_F(BlackListRequestsTest, AListedPlayerIsRefusedAndAnyOtherAskedFor) {
    const SListCase lists[] = {
        {"no black list", {}, {}, false},
        {"others listed", {0x99ull}, {u"Friend"}, false},
        {"the player listed", {0x99ull, kRivalId}, {u"Friend", kRivalName}, true},
    };
    for (const SListCase& list : lists) {
        for (const SRequestCase& request : kRequests) {
            SCOPED_TRACE(std::string(list.what) + ", " + request.what);
            if (CBlacksManager::Exists()) CBlacksManager::Instance()->Destroy();
            if (!list.ids.empty() || !list.names.empty()) {
                CBlacksManager* blacks = CBlacksManager::Instance();
                for (size_t i = 0; i < list.ids.size(); ++i) blacks->AddBlack(list.ids[i], KBasicString(list.names[i]));
            }
            Sent().Clear();
            const int result = request.request();
            EXPECT_EQ(result, list.listed ? -1 : 0);
            EXPECT_EQ(Sent().Sent().size(), list.listed ? 0u : 1u);
        }
    }
}
