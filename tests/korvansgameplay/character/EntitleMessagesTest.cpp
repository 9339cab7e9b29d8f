// Main type 63 through the bridge's dispatcher: shown titles, title bits,
// boss titles and kill counts, the title effect, and the requests' bytes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EntitleTestSupport.h"
#include "ExceptionHistoryCases.h"
#include "GameTextTablesTestSupport.h"
#include "WindowTestSupport.h"
#include "character/PlayerEntitleState.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "guild/GuildManager.h"
#include "pawn/PlayerNamePlate.h"
#include "ui/KOrvansWindowManager.h"
#include "base/StringInfoManager.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/MiniGameHooks.h"
#include "character/EntitleManager.h"
#include "character/EntitleManager_TheBoss.h"
#include "character/EntitleMessages.h"
#include "character/PlayerHeadInfo.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"

namespace {

// A skeletal actor that records the effects spawned on it.
class TitleEffectRecorder : public KSkeletalMeshActor {
public:
    KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString& bone, const KVector3&,
                                         int32_t rotation) override {
        m_vecSpawned.push_back(std::u16string(name.View()) + u"@" + std::u16string(bone.View()) + (rotation == 1 ? u"/1" : u"/0"));
        return nullptr;
    }
    std::vector<std::u16string> m_vecSpawned;
};

constexpr uint64_t kTitlePlayerId = 0x1000000000000007ull;
constexpr uint64_t kTitleOtherId = 0x1000000000000008ull;

class EntitleMessagesTest : public EntitleTableTest {
protected:
    EntitleMessagesTest() {
        Switches().Set(FO_ENABLEENTITLE, 1);
        Switches().Set(FO_ENABLENEWENTITLE, 1);
        WriteTitleFiles();
        Write("RiriData/Common1/Entitle/Entitle_TheBase.KDat",
              TitleRow(3, 1, 0, 0, "1").Adjective().Line() + TitleRow(4, 2, 0, 0, "1").Set(15, "10,20,30").Line());
        Write("RiriData/Common1/Entitle/Entitle_TheBoss.KDat",
              TitleRow(0, 0, 1, 1, "501", 1).Line() + TitleRow(0, 1, 1, 2, "501", 10).Line());
        EXPECT_EQ(CEntitleManager::Instance()->Init(), 0);
        m_Player.m_qwObjectId = kTitlePlayerId;
        m_Player.m_pSkeletalMeshActor = &m_Effects;
        m_Main.Set(&m_Player);
        Bridge().GetKActorHashMap().Bind(kTitlePlayerId, &m_Player);
    }
    ~EntitleMessagesTest() override { Bridge().GetKActorHashMap().UnBindAll(); }
    const KBasicString& PlateTitle() { return GetPlayerHeadInfo(m_Player)->GetEntitleString(); }
    std::vector<int> PlateColour() {
        const uint8_t* c = GetPlayerHeadInfo(m_Player)->GetEntitleColour();
        return {c[0], c[1], c[2], c[3]};
    }

    MainPlayerScope m_Main;
    std::unique_ptr<TitleEffectRecorder> m_pEffects = std::make_unique<TitleEffectRecorder>();
    std::unique_ptr<KPlayerBase> m_pPlayer = std::make_unique<KPlayerBase>();
    TitleEffectRecorder& m_Effects = *m_pEffects;
    KPlayerBase& m_Player = *m_pPlayer;
};

TEST_F(EntitleMessagesTest, TheShownTitleReachesTheNamePlate) {
    struct SCase {
        uint16_t adjFlag, adjType, nounFlag, nounType;
        const char16_t* title;
        std::vector<int> colour;
    };
    const SCase cases[] = {
        {1, 3, 2, 4, u"T1301T1402", {255, 10, 20, 30}},   // adjective then noun, the noun's colour
        {65535, 3, 2, 4, u"T1402", {255, 10, 20, 30}},    // no adjective: the noun alone
        {1, 3, 2, 255, u"", {255, 255, 245, 0}},          // no noun: empty even with an adjective
        {1, 3, 1, 0, u"T1301T5012", {255, 255, 245, 0}},  // a boss type uses the description text
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Dispatch(eMainFuncType_Entitle, 4, SEntitleShownRecord{kTitlePlayerId, c.adjFlag, c.adjType, c.nounFlag, c.nounType}), 0);
        EXPECT_EQ(PlateTitle().View(), std::u16string_view(c.title)) << c.nounType;
        EXPECT_EQ(PlateColour(), c.colour);
        EXPECT_EQ(m_Player.EntitleState().m_ShownEntitle, (SShownEntitle{c.adjType, c.nounType, c.adjFlag, c.nounFlag}));
    }
    // An object id that names no player changes nothing.
    EXPECT_EQ(Dispatch(eMainFuncType_Entitle, 4, SEntitleShownRecord{kTitleOtherId, 1, 3, 2, 4}), 0);
    EXPECT_EQ(m_Player.EntitleState().m_ShownEntitle.wNounType, 0);
}

TEST_F(EntitleMessagesTest, TitleBitsReplaceTheirFile) {
    SEntitleFlagRecord bits{kTitlePlayerId, 1};
    bits.abyFlag[0] = 0x04;  // flag id 2
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 6, bits), 0);
    const SEntitleData* noun = CEntitleManager::Instance()->GetEntitleInfoByFlagID(4, 2);
    EXPECT_EQ(CEntitleManager::Instance()->CheckEntitleUseAble(noun, 4), 0);  // owned
    EXPECT_EQ(CEntitleManager::Instance()->CheckEntitleUseAble(noun, 6), 1);  // another file's bits
    EXPECT_EQ(m_Player.GetEntitleFlagByType(1, 2048), 0);
    bits.byFileIndex = 9;
    bits.abyFlag[0] = 0;
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 6, bits), 0);
    EXPECT_EQ(CEntitleManager::Instance()->CheckEntitleUseAble(noun, 4), 0);  // index 9: nothing changed
    bits.byFileIndex = 0;
    bits.abyFlag[255] = 0x80;
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 6, bits), 0);
    EXPECT_EQ(m_Player.GetEntitleFlagByType(0, 2047), 1);
    Switches().Set(FO_ENABLENEWENTITLE, 0);
    EXPECT_EQ(m_Player.GetEntitleFlagByType(0, 2047), 0);
}

TEST_F(EntitleMessagesTest, BossTitlesKillCountsAndTheTitleEffect) {
    // New titles on: 63/0 keeps the boss title but plays the effect.
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 0, SEntitleBossSetRecord{kTitlePlayerId, 1, 2, 0, 1}), 0);
    EXPECT_EQ(m_Player.EntitleState().m_ShownBossEntitle, SShownBossEntitle{});
    EXPECT_EQ(m_Effects.m_vecSpawned, (std::vector<std::u16string>{u"SYSTEM02.CJOB01@Bip01/1"}));
    Switches().Set(FO_ENABLENEWENTITLE, 0);
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 0, SEntitleBossSetRecord{kTitlePlayerId, 1, 2, 0, 0}), 0);
    EXPECT_EQ(m_Player.EntitleState().m_ShownBossEntitle, (SShownBossEntitle{0, 1, 2}));
    EXPECT_EQ(PlateTitle().View(), u"T5012");
    EXPECT_EQ(PlateColour(), (std::vector<int>{255, 255, 245, 0}));
    EXPECT_EQ(m_Effects.m_vecSpawned.size(), 1u);  // no effect flag
    // A level between tiers changes nothing.
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 0, SEntitleBossSetRecord{kTitlePlayerId, 1, 5, 0, 0}), 0);
    EXPECT_EQ(m_Player.EntitleState().m_ShownBossEntitle, (SShownBossEntitle{0, 1, 2}));
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 1, SEntitleObjectRecord{kTitlePlayerId}), 0);
    EXPECT_EQ(m_Player.EntitleState().m_ShownBossEntitle, SShownBossEntitle{});
    EXPECT_TRUE(PlateTitle().IsEmpty());

    // 63/2 naming another player still counts for the main player.
    KPlayerBase other;
    Bridge().GetKActorHashMap().Bind(kTitleOtherId, &other);
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 2, SEntitleKillCountRecord{kTitleOtherId, 501, 10}), 0);
    EXPECT_EQ(m_Player.GetDefeatCount(501), 10);
    EXPECT_EQ(other.GetDefeatCount(501), 0);
    // ...and the tenth kill chooses the 10-kill tier: 63/0, 28 bytes with the header.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{eDestServerType_Game, eMainFuncType_Entitle, 0,
                                                             {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}}}));

    // 63/8 plays the effect on the player it names, in the region's form.
    Switches().Set(FO_ENABLENEWENTITLE, 1);
    Region().Set(4);
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 8, SEntitleGainedRecord{kTitlePlayerId, 2, 4, u"Ayla"}), 0);
    Region().Set(6);
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 8, SEntitleGainedRecord{kTitlePlayerId, 2, 4, u"Ayla"}), 0);
    EXPECT_EQ(m_Effects.m_vecSpawned, (std::vector<std::u16string>{u"SYSTEM02.CJOB01@Bip01/1", u"SYSTEM02.CJOB01CN@Bip01/1",
                                                                   u"SYSTEM02.CJOB01TR@Bip01/1"}));
}

// A fault in the monster book's refresh leaves the boss-title manager's
// refresh, and the kill count update that ran it, in the exception history.
TEST_F(EntitleMessagesTest, AThrowingBossTitleRefreshIsRecordedInTheExceptionHistory) {
    struct SHookScope {
        decltype(SMiniGameHooks::s_pfnRefreshBossTitlePage) saved = SMiniGameHooks::s_pfnRefreshBossTitlePage;
        ~SHookScope() { SMiniGameHooks::s_pfnRefreshBossTitlePage = saved; }
    } hook;
    SMiniGameHooks::s_pfnRefreshBossTitlePage = [] { throw u"book failed"; };
    CEntitleManger_TheBoss* boss = CEntitleManager::Instance()->GetTheBossManager();
    ASSERT_NE(boss, nullptr);
    ExpectEachOperationRecorded({
        {u"CEntitleManger_TheBoss::UpdateUI", [&] { boss->UpdateUI(); }},
        {u"CEntitleManger_TheBoss::SetBossKilledNum", [&] { boss->SetBossKilledNum(501, 3); },
         {u"CEntitleManger_TheBoss::UpdateUI"}},
    });
    EXPECT_EQ(m_Player.GetDefeatCount(501), 3) << "the count is stored before the refresh";
}

TEST_F(EntitleMessagesTest, ShortMessagesAndUnknownSubCommandsAreDroppedWithALine) {
    struct SCase {
        uint8_t sub;
        std::vector<uint8_t> payload;
        const char16_t* line;
    };
    std::vector<uint8_t> bitsShort(267, 0), nameOpen(16, 0), nameOpen8(16, 0);
    nameOpen.push_back('A');
    nameOpen.push_back(0);  // 'A' without the zero unit that ends it
    nameOpen8.push_back('B');
    const SCase cases[] = {
        {4, std::vector<uint8_t>(19, 0), u"payload of 19 bytes"},
        {6, bitsShort, u"payload of 267 bytes"},
        {3, nameOpen, u"payload of 18 bytes"},
        {8, nameOpen8, u"payload of 17 bytes"},
        {0, std::vector<uint8_t>(20, 0), u"payload of 20 bytes"},
        {2, std::vector<uint8_t>(11, 0), u"payload of 11 bytes"},
        {5, {}, u"CEntitleManager::ProcRecvEntitleCommand unknown byCmdType=5"},
        {9, {}, u"CEntitleManager::ProcRecvEntitleCommand unknown byCmdType=9"},
    };
    for (const SCase& c : cases) {
        CMessageWriter payload;
        payload.WriteBytes(c.payload.data(), c.payload.size());
        KLogCapture log;
        EXPECT_EQ(Dispatch(eMainFuncType_Entitle, c.sub, payload), -1) << int(c.sub);
        EXPECT_TRUE(log.Contains(c.line)) << int(c.sub) << log.Dump();
    }
    EXPECT_TRUE(m_Effects.m_vecSpawned.empty());
}

TEST_F(EntitleMessagesTest, RequestsCarryTheirFields) {
    EXPECT_EQ(CEntitleManger_TheBase::C2GSSettingEntitle(3, 4, 1, 2), 0);
    EXPECT_EQ(CEntitleManager::Instance()->C2GSGetEntitleFlag(13), 0);
    EXPECT_EQ(CEntitleManager::Instance()->C2GSGetEntitleFlag(17), 1);
    EXPECT_EQ(CEntitleManager::Instance()->GetTheBossManager()->C2GSClearSettingEntitle(), 0);
    std::vector<uint8_t> shown(24, 0), flags(24, 0);
    shown[8] = 1;   // adjective flag id
    shown[12] = 3;  // adjective type
    shown[14] = 2;  // noun flag id
    shown[18] = 4;  // noun type
    flags[12] = 6;  // file index of type 13
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{eDestServerType_Game, eMainFuncType_Entitle, 4, shown},
                                                             {eDestServerType_Game, eMainFuncType_Entitle, 6, flags},
                                                             {eDestServerType_Game, eMainFuncType_Entitle, 1, std::vector<uint8_t>(8, 0)}}));
    Sent().Clear();
    Switches().Set(FO_ENABLENEWENTITLE, 0);
    EXPECT_EQ(CEntitleManager::Instance()->C2GSGetEntitleFlag(13), -1);
    EXPECT_EQ(CEntitleManger_TheBase::C2GSSettingEntitle(255, 255, 0, 0), 0);
    EXPECT_TRUE(Sent().Sent().empty());
}

// The announcements of gained titles go to the chat window through the
// string table's texts 17452, 17453 and 17457.
class EntitleAnnouncementTest : public EntitleMessagesTest {
protected:
    EntitleAnnouncementTest()
        : m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg),
          m_Center(KOrvansWindowManager::s_pCenterInfoDlg) {
        GameTextTables tables;
        // The set's own ids (its other tables name them), then the three texts.
        tables.Set(GameTextTables::kBase,
                   "1\tx\t0\t0\n2\tx\t1\t3\n1199\tx\t0\t0\n1296\tx\t0\t0\n1297\tx\t0\t0\n1298\tx\t0\t0\n1299\tx\t0\t0\n"
                   "17452\tx\t0\t0\n17453\tx\t0\t0\n17457\tx\t0\t0\n");
        tables.Set(GameTextTables::kHome,
                   "1\tHello %s\n2\tDone\n1199\t%d seconds\n1296\tOK\n1297\tCancel\n1298\tYes\n1299\tNo\n"
                   "17452\tguild %s: %s\n17453\tyou: %s\n17457\tall: %s\n");
        tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        toolkit->InitMessageBox(WindowTestLayouts());
        m_pChat = static_cast<KOrvanChannelSetDlg*>(toolkit->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;
        KOrvansWindowManager::s_pCenterInfoDlg = static_cast<KOrvanCenterInfoDlg*>(
            toolkit->CreateKDialog(u"KOrvanCenterInfoDlg", 0, 0, 300, 60, 2, 0, 1));
    }
    std::vector<std::u16string> ChatLines() {
        std::vector<std::u16string> out;
        for (int channel = 0; channel < 32; ++channel)
            for (const KBasicString& line : m_pChat->LinesOfChannel(uint8_t(channel))) out.emplace_back(line.View());
        return out;
    }
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    ValueScope<KOrvanCenterInfoDlg*> m_Center;
    KOrvanChannelSetDlg* m_pChat = nullptr;
};

TEST_F(EntitleAnnouncementTest, GainedTitlesAreAnnouncedToTheirReaders) {
    // 63/8: the main player's own title; another player's only to a guild member.
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 8, SEntitleGainedRecord{kTitlePlayerId, 2, 4, u"Me"}), 0);
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 8, SEntitleGainedRecord{kTitleOtherId, 2, 4, u"Ayla"}), 0);
    EXPECT_EQ(ChatLines(), (std::vector<std::u16string>{u"you: T1402"}));
    auto centre = [] { return std::u16string(KOrvansWindowManager::s_pCenterInfoDlg->CenterText().View()); };
    EXPECT_EQ(centre(), u"") << "the own title goes to the chat window only";
    CGuildManager::Instance()->m_bHasGuild = 1;
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 8, SEntitleGainedRecord{kTitleOtherId, 2, 4, u"Ayla"}), 0);
    EXPECT_EQ(centre(), u"guild Ayla: T1402") << "a guild member's title in the centre too";
    // 63/3: a boss title, broadcast or the gainer's own (description texts);
    // the broadcast also in the centre, the own one in the centre only while
    // the new title system is off.
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 3, SEntitleBossGainedRecord{kTitleOtherId, 1, 2, 0, 1, u"Ayla"}), 0);
    EXPECT_EQ(centre(), u"all: T5012");
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 3, SEntitleBossGainedRecord{kTitlePlayerId, 1, 1, 0, 0, u"Me"}), 0);
    EXPECT_EQ(centre(), u"all: T5012");
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 3, SEntitleBossGainedRecord{kTitlePlayerId, 1, 7, 0, 0, u"Me"}), 0);  // no tier 7
    EXPECT_EQ(ChatLines(), (std::vector<std::u16string>{u"you: T1402", u"guild Ayla: T1402", u"all: T5012", u"you: T5011"}));
    Switches().Set(FO_ENABLENEWENTITLE, 0);
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 3, SEntitleBossGainedRecord{kTitlePlayerId, 1, 1, 0, 0, u"Me"}), 0);
    EXPECT_EQ(centre(), u"you: T5011");
}

TEST_F(EntitleAnnouncementTest, AnAnnouncementIsAChatLineWhateverItsEntrysMessageType) {
    // Entries that route their own game messages elsewhere: 17453 to a kept
    // centre line (2), 17452 to the chat and the centre (1, centre type 0).
    GameTextTables tables;
    tables.Set(GameTextTables::kBase,
               "1\tx\t0\t0\n2\tx\t1\t3\n1199\tx\t0\t0\n1296\tx\t0\t0\n1297\tx\t0\t0\n1298\tx\t0\t0\n1299\tx\t0\t0\n"
               "17452\tx\t1\t0\n17453\tx\t2\t0\n17457\tx\t0\t0\n");
    tables.Set(GameTextTables::kHome,
               "1\tHello %s\n2\tDone\n1199\t%d seconds\n1296\tOK\n1297\tCancel\n1298\tYes\n1299\tNo\n"
               "17452\tguild %s: %s\n17453\tyou: %s\n17457\tall: %s\n");
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 8, SEntitleGainedRecord{kTitlePlayerId, 2, 4, u"Me"}), 0);
    EXPECT_EQ(ChatLines(), (std::vector<std::u16string>{u"you: T1402"}));
    EXPECT_EQ(std::u16string(KOrvansWindowManager::s_pCenterInfoDlg->KeepText().View()), u"")
        << "the own title is no kept centre line";
    CGuildManager::Instance()->m_bHasGuild = 1;
    ASSERT_EQ(Dispatch(eMainFuncType_Entitle, 8, SEntitleGainedRecord{kTitleOtherId, 2, 4, u"Ayla"}), 0);
    EXPECT_EQ(ChatLines(), (std::vector<std::u16string>{u"you: T1402", u"guild Ayla: T1402"}));
    EXPECT_EQ(std::u16string(KOrvansWindowManager::s_pCenterInfoDlg->CenterText().View()), u"guild Ayla: T1402");
}

}  // namespace
