// The game-master gate and the change of password against the local test
// server: the server's pawn information of kind 22 gives the main player
// its GM level, which opens the gate of an edition that keeps one; the
// system menu's password request (36/4, 31) is answered by the server's
// key-pad numbers (36/4 of kind 31), the input opens, and the typed texts
// leave as the 40-byte 36/4 (32).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "SessionWorldEntry.h"
#include "GameEngineTestBase.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "PvpWorld.h"
#include "SessionWorld.h"
#include "WorldMessages.h"
#include "engine/KOrvanSystemDlg.h"
#include "files/KSystemConfig.h"
#include "pawn/KPlayerBase.h"
#include "pawn/WarpMessages.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint64_t kMainId = 0x1000000000000001ull;

class SystemMenuServerEndToEndTest : public GameEngineTestBase {
protected:
    // The messages of a main type the server received since the last clear.
    static std::vector<testserver::Message> Of(testserver::Server& server, uint8_t mainType) {
        std::vector<testserver::Message> out;
        for (const testserver::Message& m : server.Received())
            if (m.mainType() == mainType) out.push_back(m);
        return out;
    }
    // Runs frames (the client sends in its frame) until the server holds
    // that many messages of the main type.
    bool WaitForMainType(KGamePlayEngine& engine, testserver::Server& server, uint8_t mainType, size_t count) {
        for (int i = 0; i < 500; ++i) {
            Frame(engine);
            const bool ready = server.WaitUntil(
                [&](const testserver::Stats&, const std::vector<testserver::Message>& received) {
                    size_t n = 0;
                    for (const testserver::Message& m : received) n += m.mainType() == mainType ? 1 : 0;
                    return n >= count;
                },
                20);
            if (ready) return true;
        }
        return false;
    }
};

TEST_F(SystemMenuServerEndToEndTest, TheServerGivesTheGMLevelAndAnswersThePasswordChange) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    KPlayerBase* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWith(engine, started, kMainId, LoginRecord(0, 272.0f, 224.0f), main));
    testserver::Server& server = *started;

    // Edition 3 keeps the gate: an ordinary player's lines are swallowed,
    // the server lines and the local ones ("!GameInfo") alike.
    // The engine's end deletes the configuration, so the scope ends first.
    std::optional<ValueScope<int32_t>> edition;
    edition.emplace(KSystemConfig::Instance()->m_nOpenVersion, 3);
    ASSERT_TRUE(server.WaitForSent(5000));
    server.ClearReceived();
    EXPECT_EQ(engine.ProcessCommand(KBasicString(u"!Gold 100")), 1);
    const int32_t debugMode = engine.m_nDebugMode;
    EXPECT_EQ(engine.ProcessCommand(KBasicString(u"!GameInfo")), 1);
    EXPECT_EQ(engine.m_nDebugMode, debugMode);

    // 36/4 of kind 22: the GM level is byte 9 of the update.
    Deliver(engine, server, {testserver::GMLevel(kMainId, 2)});
    EXPECT_EQ(main->m_nGMLevel, 2);
    EXPECT_EQ(engine.ProcessCommand(KBasicString(u"!Gold 100")), 1);
    ASSERT_TRUE(WaitForMainType(engine, server, 70, 1)) << m_Log.Dump();
    const std::vector<testserver::Message> gm = Of(server, 70);
    ASSERT_EQ(gm.size(), 1u);  // the line typed before the level was swallowed
    EXPECT_EQ(gm[0].route(), 3);
    const std::vector<uint8_t> payload = gm[0].payload();
    ASSERT_GE(payload.size(), 6u);
    EXPECT_EQ(payload[3], 3);  // "100": three characters
    EXPECT_EQ(payload[4] | (payload[5] << 8), 1002);
    EXPECT_EQ(engine.ProcessCommand(KBasicString(u"!GameInfo")), 1);
    EXPECT_NE(engine.m_nDebugMode, debugMode);  // the local command now acts

    // The password change: the request, the server's key-pad numbers, the texts.
    auto* menu = static_cast<KOrvanSystemDlg*>(KWindowManager::Instance()->GetDialog(KOrvanSystemDlg::kKind));
    ASSERT_NE(menu, nullptr);
    server.ClearReceived();
    menu->OnChangePassWord();
    ASSERT_TRUE(WaitForMainType(engine, server, 36, 1)) << m_Log.Dump();
    const std::vector<testserver::Message> request = Of(server, 36);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].route(), 3);
    EXPECT_EQ(request[0].subCommand(), 4);
    EXPECT_EQ(request[0].payload(), (std::vector<uint8_t>{31, 0, 0, 0}));

    // 36/4 of kind 31: the key pad's ten digits right after the kind.
    Deliver(engine, server, {testserver::ChangePassWordKeyPad(kMainId, {3, 1, 4, 5, 9, 2, 6, 8, 7, 0})});
    auto* pad = static_cast<KKeyPadBase*>(KWindowManager::Instance()->GetDialog(KKeyPadBase::kKeyPadDialogKind));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetShownDigit(0), 3);
    EXPECT_EQ(pad->GetShownDigit(9), 0);
    auto* input = static_cast<KOrvanPopupInputDlg*>(KWindowManager::Instance()->GetDialog(KOrvanPopupInputDlg::kKind));
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->IsHidden()) << m_Log.Dump();
    EXPECT_EQ(input->m_pCallbackOwner, main);
    EXPECT_EQ(input->m_pfnCallback, &KOrvanSystemDlg::OnCallBackChangePassWord);

    // The player types the old and the new password and confirms.
    ASSERT_NE(input->m_apEdit[0], nullptr);
    ASSERT_NE(input->m_apEdit[2], nullptr);
    KWindowManager::Instance()->ShowDialog(eShow_Hide, KKeyPadBase::kKeyPadDialogKind, 0);  // typed on the keyboard
    TypeChars(input->m_apEdit[0], u"old123");
    if (input->m_apEdit[1]) TypeChars(input->m_apEdit[1], u"new456");
    TypeChars(input->m_apEdit[2], u"new456");
    server.ClearReceived();
    input->OnOK();
    ASSERT_TRUE(WaitForMainType(engine, server, 36, 1)) << m_Log.Dump();
    const std::vector<testserver::Message> change = Of(server, 36);
    ASSERT_EQ(change.size(), 1u);
    std::vector<uint8_t> expected(36, 0);
    expected[0] = 32;
    const std::string first = "old123", second = "new456";
    for (size_t i = 0; i < first.size(); ++i) expected[1 + i] = uint8_t(first[i]);
    for (size_t i = 0; i < second.size(); ++i) expected[18 + i] = uint8_t(second[i]);
    EXPECT_EQ(change[0].route(), 3);
    EXPECT_EQ(change[0].subCommand(), 4);
    EXPECT_EQ(change[0].payload(), expected);
    EXPECT_FALSE(m_Log.Contains(u"new456"));

    // The result (36/4 of kind 32, the result right after the kind): the
    // text of each answer in a message box.
    const std::pair<uint8_t, uint32_t> results[] = {{0, 1258}, {1, 1259}, {3, 1257}};
    for (const auto& [result, text] : results) {
        main->m_dwLastShownText = 0;
        Deliver(engine, server, {testserver::ChangePassWordResult(kMainId, result)});
        EXPECT_EQ(main->m_dwLastShownText, text) << int(result);
        // A notice in the OK box, not the close box.
        KMessageBox* box = KWindowManager::Exists() ? KWindowManager::Instance()->GetMessageBox() : nullptr;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->m_wMsgType, 2) << int(result);
    }

    server.Stop();
    edition.reset();
    engine.Destroy();
}

}  // namespace

namespace {

testserver::Message ClientMessage(std::vector<uint8_t> bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}

const std::vector<uint8_t>* FirstOf(const testserver::Reaction& reaction, uint8_t main, uint8_t sub) {
    for (const std::vector<uint8_t>& reply : reaction.replies)
        if (reply.size() >= 4 && reply[2] == main && reply[3] == sub) return &reply;
    return nullptr;
}

}  // namespace

// The session world answers the system menu: the password change's key pad
// (its digits in another order every time), the new password's result, and
// the change of branch by the offer of the map's branches.
TEST(SystemMenuWorld, ThePasswordChangeAndTheBranchChangeAreAnswered) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    testserver::SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);

    std::vector<std::vector<uint8_t>> pads;
    for (int i = 0; i < 2; ++i) {
        const testserver::Reaction asked = world.React(ClientMessage({3, 0, 36, 4, 31, 0, 0, 0}), false);
        const std::vector<uint8_t>* pad = FirstOf(asked, 36, 4);
        ASSERT_NE(pad, nullptr);
        ASSERT_EQ(pad->size(), 4u + 8u + 11u);
        EXPECT_EQ((*pad)[12], 31);
        std::vector<uint8_t> digits(pad->begin() + 13, pad->end());
        std::vector<uint8_t> sorted = digits;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        pads.push_back(digits);
    }
    EXPECT_NE(pads[0], pads[1]);

    struct SCase {
        const char* name;
        const char* oldPassword;
        const char* newPassword;
        uint8_t result;
    } const cases[] = {{"both typed", "1234", "5678", 0}, {"no new password", "1234", "", 1}, {"no old one", "", "5678", 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> texts{3, 0, 36, 4, 32};
        texts.resize(4 + 36, 0);
        for (size_t i = 0; c.oldPassword[i]; ++i) texts[5 + i] = uint8_t(c.oldPassword[i]);
        for (size_t i = 0; c.newPassword[i]; ++i) texts[22 + i] = uint8_t(c.newPassword[i]);
        const testserver::Reaction answered = world.React(ClientMessage(texts), false);
        const std::vector<uint8_t>* result = FirstOf(answered, 36, 4);
        ASSERT_NE(result, nullptr);
        ASSERT_GE(result->size(), 14u);
        EXPECT_EQ((*result)[12], 32);
        EXPECT_EQ((*result)[13], c.result);
    }

    const testserver::Reaction branch = world.React(ClientMessage({3, 0, 34, 4, 0, 0, 0, 0, 0, 0, 0, 0}), false);
    const std::vector<uint8_t>* offer = FirstOf(branch, 34, 45);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ((*offer)[6], testserver::PvpWorld::SampleBranches().size());
    EXPECT_EQ((*offer)[7], testserver::PvpWorld::kBranchCode);

    // The choice of an offered branch moves the player there (34/33: map 0,
    // that branch's number, the spawn's place); an entry the offer did not
    // hold is refused (34/0), and the cancel (choice 2) is not answered.
    const auto choice = [](uint8_t flag, uint32_t first, uint32_t second) {
        std::vector<uint8_t> bytes{3, 0, 34, testserver::PvpWorld::kBranchCode, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, flag};
        for (uint32_t v : {first, second})
            for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(v >> (8 * b)));
        return ClientMessage(bytes);
    };
    for (const testserver::PvpWorld::SBranch& b : testserver::PvpWorld::SampleBranches()) {
        SCOPED_TRACE(int(b.byNumber));
        const testserver::Reaction moved = world.React(choice(1, b.dwFirst, b.dwSecond), false);
        const std::vector<uint8_t>* order = FirstOf(moved, 34, 33);
        ASSERT_NE(order, nullptr);
        ASSERT_EQ(order->size(), 4u + 32u);
        SOtherMapWarpInfo read;
        CMessageReader reader(order->data() + 4, order->size() - 4);
        ASSERT_TRUE(read.Read(reader));
        EXPECT_EQ(read.dwMapID, testserver::PvpWorld::kBranchMapId);
        EXPECT_EQ(read.byBranch, b.byNumber);
        EXPECT_EQ(read.fX, testserver::PvpWorld::kBranchArrivalX);
        EXPECT_EQ(read.fY, testserver::PvpWorld::kBranchArrivalY);
        EXPECT_EQ(FirstOf(moved, 34, 0), nullptr);
    }
    const testserver::Reaction refused = world.React(choice(1, 11, 102), false);
    EXPECT_EQ(FirstOf(refused, 34, 33), nullptr);
    const std::vector<uint8_t>* result = FirstOf(refused, 34, 0);
    ASSERT_NE(result, nullptr);
    ASSERT_GE(result->size(), 13u);
    EXPECT_EQ((*result)[12], testserver::PvpWorld::kBranchRefused);
    const testserver::Reaction cancelled = world.React(choice(2, 0, 0), false);
    EXPECT_EQ(FirstOf(cancelled, 34, 33), nullptr);
    EXPECT_EQ(FirstOf(cancelled, 34, 0), nullptr);
}
