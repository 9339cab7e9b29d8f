// The notices of the ten-level bonuses (KPlayerBase::SetLev_Prompt): one
// pair of chat lines for each ten levels reached whose bonus is not
// collected, the bonus effect on a level of ten when asked for, and nothing
// but a debug text while the feature is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "pawn/KPlayerBase.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// A main player whose effects are recorded instead of spawned.
class EffectRecordingPlayer : public KPlayerBase {
public:
    EffectRecordingPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
    }
    ~EffectRecordingPlayer() noexcept(false) override { m_bDestroyed = 1; }
    KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString& bone, const KVector3&,
                                         int32_t) override {
        m_vecEffects.push_back(std::u16string(name.View()) + u"@" + std::u16string(bone.View()));
        return nullptr;
    }
    std::vector<std::u16string> m_vecEffects;
};

class PlayerLevelPromptTest : public GameTestFixture {
protected:
    PlayerLevelPromptTest()
        : m_Tree("levelprompt"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg),
          m_MainScope(&m_Player) {
        Region().Set(0);
        // The ids in rising order, as the tables must be.
        std::string base = "1\tx\t0\t0\n", texts = "1\tone\n";
        for (int i = 0; i < 12; ++i) {
            base += std::to_string(200 + i) + "\tx\t0\t0\n";
            texts += std::to_string(200 + i) + "\tgift " + std::to_string(10 * (i + 1)) + "\n";
        }
        base += "250\tx\t0\t0\n";
        texts += "250\tLevel %d bonus waits\n";
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(m_Tree);
        KLogCapture log;
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
        m_Player.CreateUnfixDBData();
    }
    ~PlayerLevelPromptTest() noexcept override {}

    // The chat lines added since the last call.
    std::vector<std::u16string> NewChatLines() {
        std::vector<std::u16string> out;
        if (!m_pChat) return out;
        const std::vector<KBasicString> lines = m_pChat->LinesOfChannel(0);
        for (size_t i = m_nSeenLines; i < lines.size(); ++i) out.emplace_back(lines[i].View());
        m_nSeenLines = lines.size();
        return out;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    EffectRecordingPlayer m_Player;
    MainPlayerScope m_MainScope;
    KOrvanChannelSetDlg* m_pChat = nullptr;
    size_t m_nSeenLines = 0;
};

TEST_F(PlayerLevelPromptTest, EachUncollectedTenLevelBonusIsToldWithItsGift) {
    struct Case {
        const char* name;
        uint8_t level;
        std::vector<int32_t> collected;  // bonuses collected: flag bits 8 + i
        std::vector<std::u16string> lines;
    } const cases[] = {
        {"below ten", 9, {}, {}},
        {"level ten", 10, {}, {u"Level 10 bonus waits", u"gift 10"}},
        {"level twenty, the first collected", 20, {8}, {u"Level 20 bonus waits", u"gift 20"}},
        {"level 35, none collected",
         35,
         {},
         {u"Level 10 bonus waits", u"gift 10", u"Level 20 bonus waits", u"gift 20", u"Level 30 bonus waits",
          u"gift 30"}},
        {"level 35, the second collected",
         35,
         {9},
         {u"Level 10 bonus waits", u"gift 10", u"Level 30 bonus waits", u"gift 30"}},
        {"level 40, all collected", 40, {8, 9, 10, 11}, {}},
    };
    Switches().Set(FO_ENABLEGIVEBONUS_PER10LEV, 1);
    ASSERT_NE(m_pChat, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Player.CreateUnfixDBData();
        for (int32_t bit : c.collected) ASSERT_EQ(m_Player.SetGameFunctionFlag(5, bit, 1), 0);
        m_Player.SetPlayerLev(c.level);
        m_Player.SetLev_Prompt(0);
        EXPECT_EQ(NewChatLines(), c.lines);
        EXPECT_TRUE(m_Player.m_vecEffects.empty());  // entering the world plays no effect
    }
}

TEST_F(PlayerLevelPromptTest, TheBonusEffectPlaysOnALevelOfTenByRegion) {
    struct Case {
        const char* name;
        int32_t region;
        uint8_t level;
        std::vector<std::u16string> effects;
    } const cases[] = {
        {"region 0, level 20", 0, 20, {u"SYSTEM02.CJOB01@Bip01"}},
        {"region 6, level 10", 6, 10, {u"SYSTEM02.CJOB01TR@Bip01"}},
        {"region 4 plays none", 4, 10, {}},
        {"not a level of ten", 0, 21, {}},
    };
    Switches().Set(FO_ENABLEGIVEBONUS_PER10LEV, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region().Set(c.region);
        m_Player.m_vecEffects.clear();
        m_Player.SetPlayerLev(c.level);
        m_Player.SetLev_Prompt(1);
        EXPECT_EQ(m_Player.m_vecEffects, c.effects);
    }
}

TEST_F(PlayerLevelPromptTest, WithTheFeatureOffOnlyTheDebugTextShows) {
    ASSERT_NE(m_pChat, nullptr);
    m_Player.SetPlayerLev(30);
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug texts on" : "debug texts off");
        DebugLevel().Show(debug);
        m_Player.SetLev_Prompt(1);
        const std::vector<std::u16string> expected =
            debug ? std::vector<std::u16string>{u"Debug：KPlayerBase::SetLev_Prompt() DISABLE"}
                  : std::vector<std::u16string>{};
        EXPECT_EQ(NewChatLines(), expected);
        EXPECT_TRUE(m_Player.m_vecEffects.empty());
    }
}

}  // namespace
