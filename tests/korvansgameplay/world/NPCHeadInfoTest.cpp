// The NPC head info: name colours by hostility and level gap, battleground
// colours, mission marks by quest state and the mark packages by switch.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "ValueScope.h"
#include "base/StringInfoManager.h"
#include "ChatWindowLines.h"
#include "missions/MissionManager.h"
#include "particles/KEmitterActor.h"
#include "base/KPlayerFace.h"
#include "team/BattleGroundManager.h"
#include "world/KInteractiveActor.h"
#include "pawn/NPCHeadInfo.h"
#include "world/InteractiveHeadInfo.h"
#include "world/NPCManager.h"
#include "scene/KViewport.h"

namespace {

class NPCHeadInfoTest : public GameTestFixture {
protected:
    NPCHeadInfoTest() {
        UI();
        m_pPlayer = m_Pawns.MainPlayer(u"Hero", 20, 5);
        m_Main.Set(m_pPlayer);
        m_pMissions = Singletons().Fresh<CMissionManager>();
    }
    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    MainPlayerScope m_Main;
    CMissionManager* m_pMissions = nullptr;
    KPlayerBase* m_pPlayer = nullptr;
    SNPCData m_Data[4];
};

TEST_F(NPCHeadInfoTest, HostileMonstersAreNamedByLevelGap) {
    struct SCase {
        int32_t gap;
        uint32_t word;
    };
    const SCase cases[] = {{6, 0x0000FF}, {5, 0x0000FF}, {4, 0x225BFF}, {1, 0x225BFF}, {0, 0x3387FF},
                           {-1, 0x78AFFF}, {-4, 0x78AFFF}, {-5, 0xFFFFFF}, {-9, 0xFFFFFF}, {-10, 0xA6A6A6}};
    for (const SCase& c : cases) EXPECT_EQ(CNPCHeadInfo::LevelGapColourWord(c.gap), c.word) << c.gap;
    KNPCBase* wolf = m_Pawns.NPC(u"Wolf", 26, 100, &m_Data[0]);
    wolf->SetFightID(9);
    CNPCHeadInfo info(wolf);
    uint32_t word = 0;
    ASSERT_TRUE(info.NameColourWord(word));
    EXPECT_EQ(word, 0x0000FFu);
    // A friendly NPC (sharing a fight bit with the player) keeps the
    // default green.
    KPlayerFace(m_pPlayer).AsPawn()->SetFightID(2);
    wolf->SetFightID(2);
    ASSERT_TRUE(info.NameColourWord(word));
    EXPECT_EQ(word, CNPCHeadInfo::kDefaultColourWord);
    // On a battleground in state 3 the camp decides.
    CBattleGroundManager* ground = Singletons().Fresh<CBattleGroundManager>();
    ground->m_bBattleGroundMap = 1;
    ground->SetBattleState(3);
    wolf->SetCampMask(2);
    ASSERT_TRUE(info.NameColourWord(word));
    EXPECT_EQ(word, 0xFFCC00u);
    // The colour word's low byte is red.
    EXPECT_EQ(CNPCHeadInfo::ColourOfWord(0x225BFF, 100), (KColor{100, 255, 91, 34}));
}

// Hostility and monsters are the pawns' own answers (KPawnBase::IsHostile,
// KNPCBase::IsMonster): a hostile NPC of a kind that is no monster (kind
// byte 5) has no name drawn, a hostile monster its level colour.
TEST_F(NPCHeadInfoTest, AHostileNPCThatIsNoMonsterHasNoName) {
    KNPCBase* npc = m_Pawns.NPC(u"Bandit", 26, 100, &m_Data[0]);
    npc->SetFightID(9);
    ASSERT_TRUE(npc->IsHostile(KPlayerFace(m_pPlayer).AsPawn()));
    CNPCHeadInfo info(npc);
    uint32_t word = 0;
    for (const auto& [kind, named] : std::vector<std::pair<uint8_t, bool>>{{5, false}, {13, true}, {30, false}}) {
        SCOPED_TRACE(int(kind));
        npc->m_byNPCKind = kind;
        ASSERT_EQ(npc->IsMonster(), named);
        EXPECT_EQ(info.NameColourWord(word), named);
        if (named) EXPECT_EQ(word, 0x0000FFu);
    }
}

// The battle flag shows on a battleground in states 1, 11 and 7 over an NPC
// whose record's column 105 is false and that no player summoned.
TEST_F(NPCHeadInfoTest, TheBattleFlagFollowsTheRecordsColumnAndTheOwner) {
    CBattleGroundManager* ground = Singletons().Fresh<CBattleGroundManager>();
    ground->m_bBattleGroundMap = 1;
    ground->SetBattleState(1);
    KNPCBase* npc = m_Pawns.NPC(u"Banner", 20, 100, &m_Data[0]);
    npc->m_nCampMask = 1;
    CNPCHeadInfo info(npc);
    // The flag's key count is drawn as text (the flag's picture needs the
    // sample's sheets).
    info.m_bKeyFlag = 1;
    info.m_strKeyCount = KBasicString(u"3");
    KViewport* camera = &UI().Viewport();
    auto drawn = [&] {
        m_Renderer.ClearCalls();
        info.RenderBattleFlag(camera);
        return m_Renderer.Calls("Draw3DText").size();
    };
    const size_t shown = drawn();
    ASSERT_GT(shown, 0u) << "the flag draws";
    m_Data[0].m_bQ = 1;
    EXPECT_EQ(drawn(), 0u) << "the record keeps it hidden";
    m_Data[0].m_bQ = 0;
    npc->m_qwOwnerID = 77;
    EXPECT_EQ(drawn(), 0u) << "a summoned NPC";
    npc->m_qwOwnerID = 0;
    ground->SetBattleState(3);
    EXPECT_EQ(drawn(), 0u);
}

// The cases the marks cannot follow are debug lines, shown while debug
// output is on.
TEST_F(NPCHeadInfoTest, TheMarksDebugLinesNameTheirCase) {
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    ASSERT_NE(chat.Window(), nullptr);
    auto lines = [&chat] { return chat.Take(); };
    DebugLevel().Show(true);
    KNPCBase* npc = m_Pawns.NPC(u"Elder", 10, 101, &m_Data[1]);
    npc->m_nNPCID = 33;
    CNPCHeadInfo info(npc);
    lines();
    // An index the missions do not know answers no valid state (13).
    info.m_nQuestNpcIndex = 1 << 20;
    info.UpdateQuestStatus_Emitter();
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"Debug: CNPCHeadInfo::UpdateQuestStatus_Emitter() eStateTmp"}));
    info.ResetQuestEmitter();
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"Debug: CNPCHeadInfo::ResetQuestEmitter() eQuest_MAX"}));
    info.m_nQuestNpcIndex = 33;
    m_pMissions->SetNpcQuestState(33, 2);
    info.ResetQuestEmitter();
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"Debug: CNPCHeadInfo::ResetQuestEmitter()"})) << "no mark shown";
    auto* stray = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    info.EraseQuestEmitter(stray);
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"Debug: CNPCHeadInfo::EraseQuestEmitter()"})) << "no mark";
    EXPECT_FALSE(stray->IsDestroyed());
    stray->Destroy();
    uint32_t word = 0;
    info.NameColourWord(word);
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"Debug: CNPCHeadInfo::RenderTitle() pMapData ERROR"}))
        << "the main player has no map record";
    // Off, nothing is shown.
    DebugLevel().Show(false);
    info.m_nQuestNpcIndex = 1 << 20;
    info.UpdateQuestStatus_Emitter();
    EXPECT_TRUE(lines().empty());
}

TEST_F(NPCHeadInfoTest, NamesFadeAndAreCutByDistance) {
    SetNetworkMode(1);
    KNPCBase* wolf = m_Pawns.NPC(u"Wolf", 20, 100, &m_Data[0]);
    wolf->m_byAlphaLevel = 200;
    CNPCHeadInfo info(wolf);
    KViewport* camera = &UI().Viewport();
    camera->m_Pos = KVector3{385, 0, 0};
    info.Render(camera);
    EXPECT_EQ(info.m_nLastNameAlpha, 100);
    EXPECT_EQ(m_Renderer.WorldTexts(), (std::vector<std::u16string>{u"Wolf"}));
    camera->m_Pos = KVector3{401, 0, 0};
    info.Render(camera);
    EXPECT_EQ(info.m_nLastNameAlpha, -1);
}

// Offline (the test start on a local map, the tutorial) no NPC is named;
// with the servers the same plate draws its name.
TEST_F(NPCHeadInfoTest, NamesAreDrawnOnlyInNetworkMode) {
    KNPCBase* wolf = m_Pawns.NPC(u"Wolf", 20, 100, &m_Data[0]);
    wolf->m_byAlphaLevel = 200;
    CNPCHeadInfo info(wolf);
    KViewport* camera = &UI().Viewport();
    camera->m_Pos = KVector3{100, 0, 0};
    for (int32_t mode : {0, 1, 0}) {
        SetNetworkMode(mode);
        m_Renderer.ClearCalls();
        info.Render(camera);
        EXPECT_EQ(info.m_nLastNameAlpha, mode ? 200 : -1) << mode;
        EXPECT_EQ(m_Renderer.WorldTexts().size(), mode ? 1u : 0u) << mode;
    }
    // An interactive actor's plate (a crystal's name) the same way.
    SInterActiveNPCData record;
    record.m_strName = KBasicString(u"Crystal");
    auto* crystal = static_cast<KInteractiveActor*>(KObject::CreateObject(KRUNTIME_CLASS(KInteractiveActor)));
    ASSERT_NE(crystal, nullptr);
    crystal->SetInterActiveNPCData(&record);
    crystal->m_byAlphaLevel = 255;
    CInteractiveHeadInfo plate(crystal);
    for (int32_t mode : {0, 1}) {
        SetNetworkMode(mode);
        m_Renderer.ClearCalls();
        plate.Render(camera);
        EXPECT_EQ(plate.m_nLastNameAlpha, mode ? 255 : -1) << mode;
        EXPECT_EQ(m_Renderer.WorldTexts(), mode ? std::vector<std::u16string>{u"Crystal"} : std::vector<std::u16string>{})
            << mode;
    }
    crystal->SetInterActiveNPCData(nullptr);
    crystal->Destroy();
}

TEST_F(NPCHeadInfoTest, MissionMarksFollowTheQuestState) {
    struct SCase {
        int32_t state;
        int32_t mark;
    };
    const SCase marks[] = {{0, -1}, {1, 0}, {4, 0}, {2, 1}, {11, 1}, {3, 2}, {12, 2}, {13, -1}};
    for (const SCase& c : marks) EXPECT_EQ(CNPCHeadInfo::MarkOfState(c.state), c.mark) << c.state;

    struct SPackage {
        int32_t china, newMenu, state;
        std::u16string package;
    };
    const SPackage packages[] = {
        {0, 0, 1, u"SYSTEM.EXCL"},      {0, 0, 2, u"SYSTEM.QUERY01"},   {0, 1, 3, u"SYSTEM.QUERY"},
        {1, 0, 1, u"SYSTEM.EXCLCN"},    {1, 0, 5, u"SYSTEM.QUERY01CN"}, {1, 0, 6, u"SYSTEM.QUERYCN"},
        {1, 1, 1, u"SYSTEM.EXCLCN"},    {1, 1, 4, u"SYSTEM.EXCL4CN"},   {1, 1, 8, u"SYSTEM.QUERY01CN"},
        {1, 1, 3, u"SYSTEM.QUERYCN"},   {1, 1, 12, u"SYSTEM.QUERY4CN"},
    };
    for (const SPackage& p : packages) {
        Switches().Set(FO_ENABLECHINAMISSIONMARK, p.china);
        Switches().Set(FO_ENABLENEWNPCMENU, p.newMenu);
        EXPECT_EQ(CNPCHeadInfo::MarkPackage(p.state).View(), p.package) << p.china << p.newMenu << p.state;
    }

    // The shown state follows the computed one; an invalid state changes nothing.
    KNPCBase* npc = m_Pawns.NPC(u"Elder", 10, 101, &m_Data[1]);
    npc->m_nNPCID = 31;
    CNPCHeadInfo info(npc);
    EXPECT_EQ(info.m_nQuestNpcIndex, 31);
    m_pMissions->SetNpcQuestStateTmp(31, 1);
    info.UpdateQuestStatus_Emitter();
    EXPECT_EQ(m_pMissions->GetNpcQuestState(31), 1);
    m_pMissions->SetNpcQuestStateTmp(31, 2);
    info.UpdateQuestStatus_Emitter();
    EXPECT_EQ(m_pMissions->GetNpcQuestState(31), 2);
    EXPECT_EQ(info.m_pExclEmitter, nullptr);
    m_pMissions->SetNpcQuestStateTmp(31, 14);
    info.UpdateQuestStatus_Emitter();
    EXPECT_EQ(m_pMissions->GetNpcQuestState(31), 2);
    m_pMissions->SetNpcQuestStateTmp(31, 0);
    info.UpdateQuestStatus_Emitter();
    EXPECT_EQ(m_pMissions->GetNpcQuestState(31), 0);
    EXPECT_EQ(info.m_pQueryEmitter, nullptr);
    // Releasing an emitter that is no mark answers 0.
    EXPECT_EQ(info.ReleaseQuestEmitter(nullptr), 0);
}

TEST_F(NPCHeadInfoTest, TheNPCsPlateIsThePawnsAndForgetsAMarkTheNPCLetsGo) {
    // The NPC keeps one plate, the pawn's: the one drawn is the one whose
    // marks the NPC's tick refreshes every 2 s.
    KNPCBase* npc = m_Pawns.NPC(u"Elder", 10, 102, &m_Data[2]);
    EXPECT_EQ(npc->GetNPCHeadInfo(), nullptr);
    npc->SetHeadInfo(new CNPCHeadInfo(npc));
    CNPCHeadInfo* plate = npc->GetNPCHeadInfo();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(npc->GetHeadInfo(), plate);
    npc->m_byNPCKind = 30;  // a function NPC
    plate->m_nQuestNpcIndex = 32;
    m_pMissions->SetNpcQuestStateTmp(32, 2);
    npc->m_duQuestMarkTime = 0.01;
    npc->Tick(0.05);
    EXPECT_EQ(m_pMissions->GetNpcQuestState(32), 2);

    // An emitter ending by itself tells its owner: a mark among the three is
    // forgotten (not destroyed twice), another emitter leaves the marks alone.
    for (int32_t mark = 0; mark < 3; ++mark) {
        SCOPED_TRACE(mark);
        auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        auto* other = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        ASSERT_NE(emitter, nullptr);
        KEmitterActor** slots[3] = {&plate->m_pExclEmitter, &plate->m_pQueryEmitter, &plate->m_pQueryEmitter2};
        *slots[mark] = emitter;
        emitter->SetOwnerActor(npc);
        npc->EraseEmitter(other);
        EXPECT_EQ(*slots[mark], emitter);
        npc->EraseEmitter(emitter);
        EXPECT_EQ(*slots[mark], nullptr);
        EXPECT_FALSE(emitter->IsDestroyed());
        emitter->SetOwnerActor(nullptr);
        emitter->Destroy();
        other->Destroy();
    }
    npc->EraseEmitter(nullptr);

    // A body built again restarts the marks the plate shows (their start
    // delay drawn anew).
    auto* mark = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    ASSERT_NE(mark, nullptr);
    mark->m_EntireInitialDelayRange[0] = mark->m_EntireInitialDelayRange[1] = 3.0f;
    mark->m_fRemainDelay = 0.0f;
    plate->m_pQueryEmitter = mark;
    npc->OnUpdateBuildInfo(0.0);
    EXPECT_FLOAT_EQ(mark->m_fRemainDelay, 3.0f) << "the build resets the plate's marks";
    plate->m_pQueryEmitter = nullptr;
    mark->Destroy();
}

}  // namespace

// NPCs that stand close together (the band: its leader and two members a
// few steps to either side) have their plates stacked, none drawn over
// another on the screen; an NPC that stands apart keeps its plate where it
// is, and the next frame places them the same way.
TEST_F(NPCHeadInfoTest, ThePlatesOfNPCsStandingTogetherDoNotCoverEachOther) {
    SetNetworkMode(1);
    KViewport view;
    KViewport* camera = &view;
    camera->m_rcScreen = SViewportRect{0, 0, 1024, 768};
    camera->UpdateProjMatrix();
    camera->SetCamera(KVector3{120, 0, 30}, KVector3{0, 0, 20}, KVector3{0, 0, 1});
    struct SStand {
        const char16_t* name;
        float y;
    };
    const SStand stands[] = {{u"Band leader", 0.0f}, {u"Band member", 12.0f}, {u"Band drummer", -12.0f},
                             {u"Guard", 150.0f}};
    std::vector<std::unique_ptr<CNPCHeadInfo>> plates;
    for (size_t i = 0; i < std::size(stands); ++i) {
        KNPCBase* npc = m_Pawns.NPC(stands[i].name, 20, 100 + i, &m_Data[i]);
        npc->m_byAlphaLevel = 255;
        npc->m_Pos = KVector3{0, stands[i].y, 0};
        plates.push_back(std::make_unique<CNPCHeadInfo>(npc));
    }
    struct SRect {
        float left, right, top, bottom;
    };
    std::vector<std::vector<SRect>> frames;
    std::vector<float> guardZ;
    for (int frame = 0; frame < 2; ++frame) {
        m_Renderer.ClearCalls();
        for (auto& plate : plates) plate->Render(camera);
        const auto calls = m_Renderer.Calls("Draw3DText");
        ASSERT_EQ(calls.size(), std::size(stands));
        std::vector<SRect> rects;
        for (size_t i = 0; i < calls.size(); ++i) {
            const KVector3 at{float(calls[i].args[0]), float(calls[i].args[1]), float(calls[i].args[2])};
            float base[4] = {}, top[4] = {};
            camera->WorldToScreen(camera, at, base);
            camera->WorldToScreen(camera, at + camera->GetUp(0) * (14.0f * plates[i]->m_fScale), top);
            const float high = base[1] - top[1];
            ASSERT_GT(high, 0.0f);
            // The test renderer's text: 7 units a character, 14 high.
            const float halfWide = 0.5f * float(std::u16string(stands[i].name).size()) * 7.0f * high / 14.0f;
            rects.push_back({base[0] - halfWide, base[0] + halfWide, top[1], base[1]});
            if (i == 3) guardZ.push_back(at.z);
        }
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const SRect& p = rects[a];
                const SRect& q = rects[b];
                EXPECT_FALSE(p.left < q.right && p.right > q.left && p.top < q.bottom && p.bottom > q.top)
                    << "frame " << frame << ": plates " << a << " and " << b << " overlap";
            }
        frames.push_back(rects);
    }
    // The guard, far to the side, keeps his anchor over his head.
    EXPECT_FLOAT_EQ(guardZ[0], plates[3]->m_vAnchor.z);
    for (size_t i = 0; i < frames[0].size(); ++i) EXPECT_FLOAT_EQ(frames[0][i].top, frames[1][i].top) << i;
}
