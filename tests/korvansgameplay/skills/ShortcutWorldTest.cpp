// The shortcut links against the test server's copy: the list it sends after
// the spawn, and its answers to the client's requests, applied or refused.
#include <gtest/gtest.h>

#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "ShortcutWorld.h"
#include "bridge/GameClientBridge.h"
#include "pawn/KPlayerBase.h"
#include "skills/PlayerShortcut.h"

namespace {

constexpr uint64_t kShortcutWorldPlayer = 0x0A0B0C0D01020304ull;

class ShortcutWorldPlayer : public KPlayerBase {
public:
    ShortcutWorldPlayer() { m_bDestroyed = 0; }
    ~ShortcutWorldPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class ShortcutWorldTest : public GameTestFixture {
public:
    ~ShortcutWorldTest() noexcept override { Bridge().UnBindAllKActor(); }

protected:
    ShortcutWorldTest() {
        m_Main.m_bMainPlayer = 1;
        Bridge().BindKActor(uint32_t(kShortcutWorldPlayer), uint32_t(kShortcutWorldPlayer >> 32), &m_Main);
        // Macros need no table: links the client admits without data.
        m_World.Links()[0] = SShortcutData{15, 0, {}, 4};
        m_World.Links()[13] = SShortcutData{15, 0, {}, 9};
    }
    // A whole server message handed to the client.
    int Feed(const std::vector<uint8_t>& message) {
        if (message.size() < 4) return -1;
        CMessageWriter payload;
        for (size_t i = 4; i < message.size(); ++i) payload.WriteU8(message[i]);
        return Dispatch(message[2], message[3], payload);
    }
    // The client's last request as the server receives it, answered.
    int AnswerLastRequest() {
        if (Sent().Sent().empty()) return -1;
        const SSentGameMessage& sent = Sent().Sent().back();
        std::vector<uint8_t> request = {sent.route, 0, sent.mainType, sent.byCmdType};
        request.insert(request.end(), sent.payload.begin(), sent.payload.end());
        return Feed(m_World.Answer(request));
    }
    std::vector<SShortcutData> Client() {
        std::vector<SShortcutData> out;
        for (int32_t slot = 0; slot < CPlayerShortcut::kSlotCount; ++slot)
            out.push_back(m_Main.GetPlayerShortcut()->Entry(slot));
        return out;
    }
    std::vector<SShortcutData> Server() const { return {m_World.Links().begin(), m_World.Links().end()}; }

    ShortcutWorldPlayer m_Main;
    MainPlayerScope m_MainScope{&m_Main};
    testserver::ShortcutWorld m_World{kShortcutWorldPlayer};
};

TEST_F(ShortcutWorldTest, TheClientFollowsTheServersAnswers) {
    CPlayerShortcut& set = *m_Main.GetPlayerShortcut();
    ASSERT_EQ(Feed(m_World.Update()), 0);
    EXPECT_EQ(set.m_bLoadedShortcut, 1);
    EXPECT_EQ(Client(), Server());
    struct Case {
        const char* what;
        uint8_t result;
        void (*request)(CPlayerShortcut&);
        bool agree;  // client and server hold the same links afterwards
    };
    const Case cases[] = {
        {"add, applied", 1, [](CPlayerShortcut& s) { s.C2SAddShortCut(0, 3, 15, 7, 0); }, true},
        {"swap across pages, applied", 1, [](CPlayerShortcut& s) { s.C2SSwapShortCut(0, 3, 1, 3); }, true},
        {"swap within a page, applied", 1, [](CPlayerShortcut& s) { s.C2SSwapShortCut(0, 0, 0, 9); }, true},
        {"delete, applied", 1, [](CPlayerShortcut& s) { s.C2SDelShortCut(0, 9, 15, 4, 0, 1); }, true},
        // A refusal is not undone on the client: its change stands locally.
        {"add, refused", 0, [](CPlayerShortcut& s) { s.C2SAddShortCut(5, 9, 15, 2, 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_World.SetResult(c.result);
        Sent().Clear();
        c.request(set);
        ASSERT_EQ(Sent().Sent().size(), 1u);
        EXPECT_EQ(AnswerLastRequest(), 0);
        if (c.agree) EXPECT_EQ(Client(), Server());
        else EXPECT_NE(Client(), Server());
    }
    EXPECT_EQ(set.Entry(13), (SShortcutData{15, 0, {}, 7}));
    EXPECT_EQ(set.Entry(59), (SShortcutData{15, 0, {}, 2}));
    EXPECT_EQ(m_World.Links()[59].byType, 0);
}

}  // namespace
