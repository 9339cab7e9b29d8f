// The team's, the raid's and the guild's requests refuse a player on the
// main player's black list before anything is sent, with a line that names
// the list's entry, and ask for every other player.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "base/SysFunctionManager.h"
#include "chat/BlacksManager.h"
#include "guild/GuildManager.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"

namespace {

constexpr uint64_t kRivalId = 0x1122334455667788ull;
constexpr const char16_t* kRivalName = u"Rival";

// The chat world's texts show the refusal lines of the team (51007) and the
// raid (51208) with their argument.
class BlackListRequestsTest : public ChatLinesFixture {
protected:
    void SetUp() override {
        ChatLinesFixture::SetUp();
        Switches().Set(FO_ENABLEGUILD, 1);
    }
};

struct SRequestCase {
    const char* what;
    int (*request)();
    const char16_t* refusal;  // the line shown for a listed player, null for none
};

const SRequestCase kRequests[] = {
    {"team invitation by id", [] { return CTeamManager::Instance()->TeamInvitation(kRivalId, 0); }, u"#51007 Rival"},
    {"team invitation by name", [] { return CTeamManager::Instance()->TeamInvitationByName(KBasicString(kRivalName), 0); },
     u"#51007 Rival"},
    {"raid invitation by id", [] { return CRAIDManager::Instance()->RaidInvitation(kRivalId, 0) < 0 ? -1 : 0; },
     u"#51208 Rival"},
    {"raid invitation by name",
     [] { return CRAIDManager::Instance()->RaidInvitationByName(KBasicString(kRivalName), 1) < 0 ? -1 : 0; },
     u"#51208 Rival"},
    {"guild member by name", [] { return CGuildManager::Instance()->C2SAddGuildMember(KBasicString(kRivalName)); }, nullptr},
    {"guild visit by name", [] { return CGuildManager::Instance()->C2SGuildTerriorInvitation(KBasicString(kRivalName)); },
     nullptr},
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
            TakeLines();
            const int result = request.request();
            EXPECT_EQ(result, list.listed ? -1 : 0);
            EXPECT_EQ(Sent().Sent().size(), list.listed ? 0u : 1u);
            if (request.refusal)
                EXPECT_EQ(TakeLines(), list.listed ? std::vector<std::u16string>{request.refusal}
                                                       : std::vector<std::u16string>{});
        }
    }
}
