// The guild's commands of the chat line: "/gdinvite NAME" asks to invite
// the player, "/gdfire NAME" fires the member the world knows by that name;
// other lines, and a fire of a name no world object carries, are not taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameMessageTestSupport.h"
#include "GameTestFixture.h"
#include "actors/KActor.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"

namespace {

constexpr uint64_t kAnnId = 0x2000000000000A11ull;

class GuildChatCommandsTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        Switches().Set(FO_ENABLEGUILD, 1);
        m_pAnn = new KActor;
        m_pUnbound = new KActor;
        Bridge().BindKActor(uint32_t(kAnnId), uint32_t(kAnnId >> 32), m_pAnn);
        Bridge().BindKActor(KBasicString(u"Ann"), m_pAnn);
        Bridge().BindKActor(KBasicString(u"Ghost"), m_pUnbound);
        Sent().Clear();
    }
    void TearDown() override {
        Bridge().UnBind(uint32_t(kAnnId), uint32_t(kAnnId >> 32));
        Bridge().UnBind(KBasicString(u"Ann"));
        Bridge().UnBind(KBasicString(u"Ghost"));
        delete m_pAnn;
        delete m_pUnbound;
        GameTestFixture::TearDown();
    }
    static std::vector<uint8_t> NameField(const std::u16string& name) {
        std::vector<uint8_t> out = {uint8_t(name.size()), 0};
        for (size_t i = 0; i < 17; ++i) {
            const char16_t c = i < name.size() ? name[i] : 0;
            out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
        }
        return out;
    }
    KActor* m_pAnn = nullptr;
    KActor* m_pUnbound = nullptr;  // known by name only: no id binds it
};

TEST_F(GuildChatCommandsTest, InviteAndFireAreTakenWithTheirRequests) {
    std::vector<uint8_t> fire(16, 0);
    for (int i = 0; i < 8; ++i) fire[size_t(i)] = uint8_t(kAnnId >> (8 * i));
    struct Case {
        const char16_t* line;
        int taken;
        std::vector<SSentGameMessage> sent;
    } const cases[] = {
        {u"/gdinvite Bob", 1, {{2, 26, 2, NameField(u"Bob")}}},
        {u"/gdfire Ann", 1, {{2, 26, 8, fire}}},
        {u"/gdfire Nobody", 0, {}},
        {u"/gdfire Ghost", 0, {}},
        {u"/gdinvite", 1, {}},              // no space: all command, the empty name refused
        {u"/gdfire", 0, {}},                // no space: no name the world knows
        {u"/GDINVITE Bob", 0, {}},          // exact words only
        {u"/gdinvitex Bob", 0, {}},
        {u"hello there", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        Sent().Clear();
        EXPECT_EQ(CGuildManager::Instance()->ProcessChannelCmd(KBasicString(c.line)), c.taken);
        EXPECT_EQ(Sent().Sent(), c.sent);
    }
}

}  // namespace
