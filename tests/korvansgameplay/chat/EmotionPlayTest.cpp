// Emotions played from the chat line: typed commands, the checks that an
// emotion may be played now, the play requests (53/1, 53/2), and the look-ups
// of the unlocked ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatLinesSupport.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "audio/KAudioManager.h"
#include "character/PlayerHeadInfo.h"
#include "pawn/KPlayerController.h"

namespace {

class SitRecordingController : public KPlayerController {
public:
    int ClientEvent_Sitdown(uint8_t sitStyle) override {
        sits.push_back(sitStyle);
        return 0;
    }
    std::vector<uint8_t> sits;
};

class EmotionPlayTest : public ChatLinesFixture {
protected:
    EmotionPlayTest() {
        auto add = [&](uint32_t id, const char16_t* name, const char16_t* code, uint8_t kind, int16_t action) {
            SMotionData row;
            row.m_unMotionID = id;
            row.m_strName = KBasicString(name);
            row.m_strCode = KBasicString(code);
            row.m_byKind = kind;
            row.m_sAction = action;
            row.m_strSound = KBasicString(u"NONE");
            m_pMotions->AddMotionData(row);
        };
        add(3, u"Wave", u"wave", eMotionKind_Body, 5);
        add(4, u"Sit", u"sit", eMotionKind_Body, 30);
        add(6, u"Rest", u"rest", eMotionKind_Body, 0);
        add(24, u"Smile", u"smile", eMotionKind_Symbol, 0);
        m_pController = new SitRecordingController();
        m_Player.SetController(m_pController);
        m_Player.CreateUnfixDBData();  // the flag groups
        for (uint32_t id : {3u, 4u, 24u, 40u}) m_Player.SetGameFunctionFlag(3, int32_t(id), 1);
        Sent().Clear();
        TakeLines();
    }
    SitRecordingController* m_pController = nullptr;
};

TEST_F(EmotionPlayTest, TypedCommandsPlayTheirEmotion) {
    struct Case {
        std::u16string typed;
        int taken;
        int sub;  // 53/sub sent, 0 none
        uint8_t id;
    } const cases[] = {
        {u"/wave", 1, 1, 3},         {u"/WAVE", 1, 1, 3},   {u"/Wave hello there", 1, 1, 3},
        {u"/wave2", 0, 0, 0},        {u"/Smile", 1, 2, 24}, {u"/smILE", 1, 2, 24},
        {u"/charge", 1, 0, 0},       {u"wave", 0, 0, 0},    {u"/", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        Sent().Clear();
        m_pMotions->m_bPlayingMotion = 0;
        EXPECT_EQ(m_pMotions->ProcessChannelCmd(S(c.typed)), c.taken);
        ASSERT_EQ(Sent().Sent().size(), c.sub ? 1u : 0u);
        if (!c.sub) continue;
        const SSentGameMessage& m = Sent().Sent()[0];
        EXPECT_EQ(m.route, 3);
        EXPECT_EQ(m.mainType, 53);
        EXPECT_EQ(m.byCmdType, c.sub);
        EXPECT_EQ(m.payload, (std::vector<uint8_t>{0, 0, 0, c.id}));
    }
    // The name matches only in its own case.
    int32_t index = -1;
    EXPECT_EQ(m_pMotions->CheckMotionCmd(KBasicString(u"/Sit"), index), 0);
    EXPECT_EQ(m_pMotions->CheckMotionCmd(KBasicString(u"/sIT"), index), 0) << "by its code in any case";
}

TEST_F(EmotionPlayTest, AnEmotionIsPlayedOnlyWhenItMayBe) {
    m_Player.SetGameFunctionFlag(3, 3, 0);
    EXPECT_EQ(m_pMotions->PlayMotion(3), -1);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#4700"});
    m_Player.SetGameFunctionFlag(3, 3, 1);
    m_pMotions->m_bPlayingMotion = 1;
    EXPECT_EQ(m_pMotions->PlayMotion(3), -1);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#4702"});
    m_pMotions->m_bPlayingMotion = 0;
    // A sit-down action sits at once and asks nothing: action 30 in the
    // second style, action 0 in the first.
    EXPECT_EQ(m_pMotions->PlayMotion(4), -1);
    EXPECT_EQ(m_pController->sits, std::vector<uint8_t>{1});
    m_Player.SetGameFunctionFlag(3, 6, 1);
    EXPECT_EQ(m_pMotions->PlayMotion(6), -1);
    EXPECT_EQ(m_pController->sits, (std::vector<uint8_t>{1, 0}));
    EXPECT_TRUE(Sent().Sent().empty());
    // A symbol while one still shows over the player.
    CPlayerHeadInfo* kept = m_Player.m_pPlayerHeadInfo;
    CPlayerHeadInfo head(&m_Player);
    m_Player.m_pPlayerHeadInfo = &head;
    head.m_bEmotionPlaying = 1;
    EXPECT_EQ(m_pMotions->PlayMotioSymbol(24), -1);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#4703"});
    head.m_bEmotionPlaying = 0;
    EXPECT_EQ(m_pMotions->PlayMotioSymbol(24), 0);
    m_Player.m_pPlayerHeadInfo = kept;
    EXPECT_EQ(Sent().Sent().size(), 1u);
}

// The server's symbol message (53/2) asks the emotion table for the symbol's
// animation of its emotion: a row of a body motion has no symbol to show,
// whatever animation name the row carries, and the table says so.
TEST_F(EmotionPlayTest, TheServersSymbolMessageAsksTheTableForTheEmotionsSymbol) {
    SMotionData* wave = nullptr;
    ASSERT_EQ(m_pMotions->GetMotionDatabyMotionID(3, wave), 0);
    ASSERT_NE(wave, nullptr);
    wave->m_strSymbolAnimName = KBasicString(u"EMOTEST.WAVE");
    CPlayerHeadInfo* kept = m_Player.m_pPlayerHeadInfo;
    CPlayerHeadInfo head(&m_Player);
    m_Player.m_pPlayerHeadInfo = &head;
    for (const uint8_t id : {uint8_t(3), uint8_t(24)}) {
        SCOPED_TRACE(int(id));
        std::vector<uint8_t> payload(12, 0);
        payload[11] = id;
        CMessageReader reader(payload.data(), payload.size());
        KLogCapture log;
        EXPECT_EQ(m_Player.S2CPlayEmotionSymbol(reader), 0);
        EXPECT_EQ(log.Contains(u"CMotionManager::GetEmotSymbolAniName() id=3 has no symbol"), id == 3) << log.Dump();
    }
    m_Player.m_pPlayerHeadInfo = kept;
}

TEST_F(EmotionPlayTest, TheUnlockedOnesAreCountedInTheirRanges) {
    m_Player.SetGameFunctionFlag(3, 30, 1);
    uint32_t id = 0;
    EXPECT_EQ(m_pMotions->QueryAvailableMotion(0, id), 0);
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(m_pMotions->QueryAvailableMotion(1, id), 0);
    EXPECT_EQ(id, 4u);
    EXPECT_EQ(m_pMotions->QueryAvailableMotion(2, id), 1);
    EXPECT_EQ(m_pMotions->QueryAvailableEmotionSymbol(0, id), 0);
    EXPECT_EQ(id, 24u);
    EXPECT_EQ(m_pMotions->QueryAvailableEmotionSymbol(1, id), 0);
    EXPECT_EQ(id, 30u);
    EXPECT_EQ(m_pMotions->QueryAvailableEmotionSymbol(3, id), 1);
    KBasicString name;
    EXPECT_EQ(m_pMotions->GetEmotSymbolAniName(3, name), -1) << "a body motion has no symbol";
    EXPECT_EQ(m_pMotions->GetEmotSymbolAniName(99, name), -1);
    EXPECT_EQ(m_pMotions->GetEmotSymbolAniName(24, name), 0);
    EXPECT_EQ(m_pMotions->GetEmotionIconName(99, name), -1);
}

}  // namespace

namespace {

// A pawn's confirmed emotion: its message with the pawn's name, then its
// sound from the row's own package in every region (no region suffix: that
// is a chat line's battle message only); a row without a sound only tells.
TEST_F(EmotionPlayTest, AShownEmotionTellsThenSounds) {
    SMotionData cheer;
    cheer.m_unMotionID = 5;
    cheer.m_strName = KBasicString(u"Cheer");
    cheer.m_strCode = KBasicString(u"cheer");
    cheer.m_byKind = eMotionKind_Body;
    cheer.m_sAction = 6;
    cheer.m_nMessageID = 7000;
    cheer.m_strSound = KBasicString(u"SND.CHEER");
    m_pMotions->AddMotionData(cheer);
    m_Player.m_strNickName = KBasicString(u"Hero");
    std::vector<std::u16string> played;
    size_t linesAtSound = 0;
    KAudioManager::Instance()->Set2DPlayRequestObserver(
        [&](const KBasicString& package, const KBasicString& object, int32_t) {
            played.push_back(std::u16string(package.View()) + u"|" + std::u16string(object.View()));
            linesAtSound = m_pWindow->Lines().size();
        });
    const struct {
        int32_t region;
        const char16_t* sound;
    } regions[] = {{0, u"SND|CHEER"}, {2, u"SND|CHEER"}, {3, u"SND|CHEER"}};
    for (const auto& c : regions) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        played.clear();
        TakeLines();
        m_pMotions->ShowMotion(&m_Player, 5);
        EXPECT_EQ(played, std::vector<std::u16string>{c.sound});
        EXPECT_EQ(linesAtSound, 1u) << "the message is shown before the sound plays";
        EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"Hero cheers"});
    }
    Region().Set(0);
    played.clear();
    m_pMotions->ShowMotion(&m_Player, 3);  // no sound, no message
    m_pMotions->ShowMotion(&m_Player, 99);  // no row
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(TakeLines().empty());
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
}

}  // namespace
