// The team's, the raid's and the guild's requests refuse a player on the
// main player's black list before anything is sent, with a line that names
// the list's entry, and ask for every other player.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/BlacksManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "ui/KOrvansWindowManager.h"

namespace {

constexpr uint64_t kRivalId = 0x1122334455667788ull;
constexpr const char16_t* kRivalName = u"Rival";

// The refusal lines of the team (51007) and the raid (51208) as texts that
// show their argument, and a chat window that keeps them.
class BlackListRequestsTest : public GameTestFixture {
protected:
    BlackListRequestsTest()
        : m_Tree("blacklistrequests"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 3),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {}

    void SetUp() override {
        GameTestFixture::SetUp();
        Switches().Set(FO_ENABLEGUILD, 1);
        Region().Set(0);
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t4\n51007\tx\t0\t4\n51208\tx\t0\t4\n");
        m_Tables.Set(GameTextTables::kHome, "1\tone\n51007\tteam refuses %s\n51208\traid refuses %s\n");
        m_Tables.Write(m_Tree);
        KLogCapture log;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
    }

    // The chat lines added since the last call.
    std::vector<std::u16string> NewChatLines() {
        std::vector<std::u16string> out;
        if (!m_pChat) return out;
        const std::vector<KOrvanChannelSetDlg::SChatLine> lines = m_pChat->Lines();
        for (size_t i = m_nSeenLines; i < lines.size(); ++i) out.emplace_back(lines[i].m_strText.View());
        m_nSeenLines = lines.size();
        return out;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    KOrvanChannelSetDlg* m_pChat = nullptr;
    size_t m_nSeenLines = 0;
};

struct SRequestCase {
    const char* what;
    int (*request)();
    const char16_t* refusal;  // the line shown for a listed player, null for none
};

const SRequestCase kRequests[] = {
    {"team invitation by id", [] { return CTeamManager::Instance()->TeamInvitation(kRivalId, 0); }, u"team refuses Rival"},
    {"team invitation by name", [] { return CTeamManager::Instance()->TeamInvitationByName(KBasicString(kRivalName), 0); },
     u"team refuses Rival"},
    {"raid invitation by id", [] { return CRAIDManager::Instance()->RaidInvitation(kRivalId, 0) < 0 ? -1 : 0; },
     u"raid refuses Rival"},
    {"raid invitation by name",
     [] { return CRAIDManager::Instance()->RaidInvitationByName(KBasicString(kRivalName), 1) < 0 ? -1 : 0; },
     u"raid refuses Rival"},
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
            NewChatLines();
            const int result = request.request();
            EXPECT_EQ(result, list.listed ? -1 : 0);
            EXPECT_EQ(Sent().Sent().size(), list.listed ? 0u : 1u);
            if (request.refusal)
                EXPECT_EQ(NewChatLines(), list.listed ? std::vector<std::u16string>{request.refusal}
                                                       : std::vector<std::u16string>{});
        }
    }
}
