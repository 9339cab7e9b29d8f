// The server messages every pawn shares: the roar (9/0) as a chat line, a
// bubble or both, the speeds (36/4 type 12), the same-map warp onto the
// ground (a point without ground leaves the pawn where it is) and the
// maximum HP and MP answering 1 while unset.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <string>
#include <vector>

#include "GameMessageTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "LevelTestSupport.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "EngineScopes.h"
#include "actors/ActorManager.h"
#include "character/HeadInfo.h"
#include "MessageReader.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "pawn/KPlayerBase.h"
#include "pawn/WarpMessages.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
#include "ui/KOrvansWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

class PawnServerMessagesTest : public GameTestFixture {
protected:
    PawnServerMessagesTest()
        : m_Tree("pawnmessages"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 3),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        m_Tables.m_Files[GameTextTables::kBase] += "30001\tx\t0\t0\n";
        m_Tables.m_Files[GameTextTables::kHome] += "30001\tThe wolves are coming!\n";
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(m_pStrings->Init(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pChat = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 0, 1));
        KOrvansWindowManager::s_pChannelSetDlg = m_pChat;

        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pActive = std::make_unique<ActiveLevelScope>(m_pLevel);
        EXPECT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 256, 256, KBasicString(u"Grass")), 0);
        m_pPawn = static_cast<KPlayerBase*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KPlayerBase), KVector3{10.0f, 10.0f, 0.0f}, KRotation{}, 1, 1, 0));
        EXPECT_NE(m_pPawn, nullptr);
    }
    ~PawnServerMessagesTest() override {
        if (m_pPawn) m_pLevel->DestroyKActor(m_pPawn);
        m_pActive.reset();
        m_pLevel->Destroy();
    }
    std::vector<std::u16string> ChatLines() {
        std::vector<std::u16string> out;
        for (const auto& line : m_pChat->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    // 9/0 behind the object id: byte 8 unread, flags, the string id.
    int Roar(uint8_t flags, uint16_t id, size_t cut = 0) {
        CMessageWriter w;
        w.WriteU64(1);
        w.WriteU8(0);
        w.WriteU8(flags);
        w.WriteU16(id);
        const size_t size = cut ? cut : w.Position();
        return m_pPawn->GameRoar(MessageOver(w.Data(), int32_t(size)));
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CStringInfoManager* m_pStrings = nullptr;
    KOrvanChannelSetDlg* m_pChat = nullptr;
    KLevel* m_pLevel = nullptr;
    std::unique_ptr<ActiveLevelScope> m_pActive;
    KPlayerBase* m_pPawn = nullptr;
};

TEST_F(PawnServerMessagesTest, ARoarShowsAsChatLineBubbleOrBoth) {
    ASSERT_NE(m_pPawn, nullptr);
    CHeadInfo* head = m_pPawn->GetHeadInfo();
    ASSERT_NE(head, nullptr);
    struct Case {
        uint8_t flags;
        uint16_t id;
        size_t lines;
        bool bubble;
    } const cases[] = {
        {0x01, 30001, 1, false}, {0x02, 30001, 0, true}, {0x03, 30001, 1, true},
        {0x00, 30001, 0, false}, {0x03, 30002, 0, false},  // an id without a text shows nothing
    };
    for (const Case& c : cases) {
        const size_t before = ChatLines().size();
        head->m_strBubble = KBasicString();
        EXPECT_EQ(Roar(c.flags, c.id), 0);
        EXPECT_EQ(ChatLines().size() - before, c.lines) << int(c.flags) << " " << c.id;
        if (c.lines) EXPECT_EQ(ChatLines().back(), u"The wolves are coming!");
        EXPECT_EQ(!head->m_strBubble.IsEmpty(), c.bubble) << int(c.flags) << " " << c.id;
    }
    KLogCapture log;
    EXPECT_EQ(Roar(0x03, 30001, 11), -1);
    EXPECT_TRUE(log.Contains(u"KPawnBase::GameRoar")) << log.Dump();
}

TEST_F(PawnServerMessagesTest, SpeedsWarpsAndUnsetMaximaOfAPawn) {
    ASSERT_NE(m_pPawn, nullptr);
    // 36/4 type 12 as the pawn reads it: attack interval at 12, movement
    // speed at 16.
    std::vector<uint8_t> speeds(20, 0);
    speeds[8] = 12;
    const float interval = 1.5f, speed = 64.0f;
    std::memcpy(speeds.data() + 12, &interval, 4);
    std::memcpy(speeds.data() + 16, &speed, 4);
    EXPECT_EQ(m_pPawn->SetSpeedInfo(MessageOver(speeds.data(), int32_t(speeds.size()))), 0);
    EXPECT_FLOAT_EQ(m_pPawn->m_fAtkInterval, 1.5f);
    EXPECT_FLOAT_EQ(m_pPawn->m_fMoveSpeed, 64.0f);
    KLogCapture log;
    EXPECT_EQ(m_pPawn->SetSpeedInfo(MessageOver(speeds.data(), 19)), -1);

    // The same-map warp: turned, set down on the ground; a point off the
    // ground leaves it where it stands, with a line.
    auto warp = [&](float x, float y, int32_t yaw) {
        // The pawn's own step (a player's warp handlers call it).
        return m_pPawn->KPawnBase::S2CSameMapWarp(SSameMapWarpInfo{0, x, y, yaw, 0});
    };
    // The level's ground: height 5 everywhere (one height per 4 x 4 cell).
    m_pLevel->m_vecnCollisionHeight.Resize((256 / 4) * (256 / 4));
    for (int32_t& h : m_pLevel->m_vecnCollisionHeight) h = 5;
    EXPECT_EQ(warp(40.0f, -30.0f, 16384), 0);
    EXPECT_EQ(m_pPawn->m_Rot.yaw, 16384);
    EXPECT_NEAR(m_pPawn->m_Pos.x, 40.0f, 0.01f);
    EXPECT_NEAR(m_pPawn->m_Pos.y, -30.0f, 0.01f);
    // It stands on what is highest below the lifted point (here the flat
    // terrain at 0, below the collision map's 5), not in the air at 25.
    EXPECT_NEAR(m_pPawn->m_Pos.z, 0.0f, 0.01f);
    // A pawn whose body is loaded drops its play motion at once; one whose
    // body is not keeps it for when it loads.
    for (const auto& [loaded, phase] : {std::pair{uint8_t(1), 0}, std::pair{uint8_t(0), 2}}) {
        m_pPawn->m_bPossessResource = loaded;
        m_pPawn->m_nMotionState = 2;
        EXPECT_EQ(warp(40.0f, -30.0f, 16384), 0);
        EXPECT_EQ(m_pPawn->m_nMotionState, phase) << int(loaded);
    }
    m_pPawn->m_bPossessResource = 0;
    const KVector3 before = m_pPawn->m_Pos;
    EXPECT_EQ(warp(5000.0f, 5000.0f, 0), -1);
    EXPECT_EQ(m_pPawn->m_Pos, before);
    EXPECT_TRUE(log.Contains(u"KPawnBase::S2CSameMapWarp() no ground at 5000, 5000: the pawn stays")) << log.Dump();
    // A point past the range of the line's whole numbers is named at their
    // ends.
    EXPECT_EQ(warp(3.0e38f, -3.0e38f, 0), -1);
    EXPECT_EQ(m_pPawn->m_Pos, before);
    EXPECT_TRUE(log.Contains(u"KPawnBase::S2CSameMapWarp() no ground at 2147483647, -2147483648: the pawn stays"))
        << log.Dump();

    // 36/4 types 21 and 37 of a player: the floating number over it.
    m_pPawn->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    for (const auto& [type, value, shown] : {std::tuple<uint8_t, int32_t, int32_t>{21, -42, 42}, {37, 17, 17},
                                             {21, INT32_MIN, INT32_MAX}}) {
        std::vector<uint8_t> update(20, 0);
        update[8] = type;
        std::memcpy(update.data() + 12, &value, 4);
        CMessageReader reader(update.data(), update.size());
        m_pPawn->m_nLastDamageShown = 0;
        m_pPawn->UpdatePawnInfo(reader);
        EXPECT_EQ(m_pPawn->m_nLastDamageShown, shown) << int(type);
    }

    // Unset maxima answer 1 (no division by zero in the bars).
    KPlayerBase bare;
    EXPECT_EQ(bare.GetMaxHP(), 1);
    EXPECT_EQ(bare.GetMaxMP(), 1);
    bare.SetMaxHP(250);
    EXPECT_EQ(bare.GetMaxHP(), 250);
}

}  // namespace
