// The sample bench as the tree builder writes it (its .ft file and the
// FURNMESH packages), spawned by the guild manager: its skeletal mesh loads
// with its motions, so its seat bones POS_01 and POS_02 are found and a use
// of either goes out with the bone's yaw byte (a quarter turn); a seat the
// bench has no bone for sends nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EngineScopes.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "LevelTestSupport.h"
#include "MaterialTestSupport.h"
#include "TerritoryWriter.h"
#include "actors/KSkeletalMeshActor.h"
#include "furniture/KFurnitureActor.h"
#include "base/FurnitureData.h"
#include "guild/GuildManager.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

class FurnitureSeatTest : public GameTestFixture {
public:
    ~FurnitureSeatTest() noexcept override {}

protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        m_Env.WriteSamplePackages();
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pActive = std::make_unique<ActiveLevelScope>(m_pLevel);
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"HOUSE"), 16, 512, 512, KBasicString(u"Grass")), 0);
        m_pLevel->m_vecnCollisionHeight.Resize(128 * 128);
        for (int32_t& height : m_pLevel->m_vecnCollisionHeight) height = 0;
        m_pGuild = Singletons().Fresh<CGuildManager>();
        const TerritoryWriter::SFurnitureFile& bench = TerritoryWriter::SampleFurnitureFiles()[4];
        ASSERT_EQ(bench.id, 302);
        const std::vector<uint8_t> bytes = TerritoryWriter::FurnitureFileBytes(bench);
        ASSERT_EQ(CGuildManager::ParseFurnitureRes(bytes.data(), bytes.size(), m_Res), 0);
    }
    void TearDown() override {
        if (m_pGuild) {
            m_pGuild->m_pSelectedFurniture = nullptr;
            m_pGuild->ClearAllFurnitureInfo();
        }
        if (m_pPiece && KObject::IsObjectFiled(m_pPiece) && !m_pPiece->IsDestroyed()) m_pLevel->DestroyKActor(m_pPiece);
        m_pActive.reset();
        if (m_pLevel) {
            m_pLevel->Destroy();
            if (!KObject::IsObjectFiled(m_pLevel)) delete m_pLevel;
        }
    }

    TestClockScope m_Clock;
    RecordTestEnvironment m_Env;
    KLevel* m_pLevel = nullptr;
    std::unique_ptr<ActiveLevelScope> m_pActive;
    CGuildManager* m_pGuild = nullptr;
    SFurnitureRes m_Res;
    KFurnitureActor* m_pPiece = nullptr;
};

TEST_F(FurnitureSeatTest, TheBenchsSeatBonesAreFoundAndTheirUseCarriesTheBonesYaw) {
    SFurnitureInfo record;
    record.wFurnitureID = 302;
    record.byCategory = eFurnitureCategory_Floor;
    record.byUseKind = 1;
    record.dwSlotIndex = 1;
    m_pPiece = m_pGuild->SpawnPieceAt(record, m_Res, KVector3{10.0f, 20.0f, 0.0f}, 0, true);
    ASSERT_NE(m_pPiece, nullptr);
    auto* mesh = dynamic_cast<KSkeletalMeshActor*>(m_pPiece->m_pVisionActor);
    ASSERT_NE(mesh, nullptr);
    // The cursor's ray meets the piece.
    EXPECT_EQ(m_pPiece->IsIntersectable(), 1);
    for (int i = 0; i < 3; ++i) m_pPiece->Tick(0.033);
    uint16_t first = 0, second = 0, none = 0;
    ASSERT_NE(mesh->GetBoneIndexByName(KBasicString(u"POS_01"), first), 0);
    ASSERT_NE(mesh->GetBoneIndexByName(KBasicString(u"POS_02"), second), 0);
    EXPECT_EQ(mesh->GetBoneIndexByName(KBasicString(u"POS_03"), none), 0);
    // The two seats stand 10 units apart on the bench, 5 from its middle.
    const KVector3 a = mesh->GetBonePosition(first), b = mesh->GetBonePosition(second);
    for (const KVector3& seat : {a, b})
        EXPECT_NEAR(std::hypot(seat.x - 10.0f, seat.y - 20.0f), 5.0f, 0.5f) << seat.x << ", " << seat.y << ", " << seat.z;
    EXPECT_NEAR(std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)), 10.0f, 0.5f);

    m_pGuild->m_pSelectedFurniture = m_pPiece;
    Sent().Clear();
    for (int32_t seat : {0, 1}) {
        SCOPED_TRACE(seat);
        Sent().Clear();
        m_pGuild->m_bUseFurniture = 0;
        ASSERT_EQ(m_pGuild->C2SUseFurniture(seat), 0);
        ASSERT_EQ(Sent().Sent().size(), 1u);
        const SSentGameMessage& use = Sent().Sent()[0];
        EXPECT_EQ(use.route, 3);
        EXPECT_EQ(use.byCmdType, 85);
        ASSERT_EQ(use.payload.size(), 16u);
        EXPECT_EQ(use.payload[0], 1);  // the slot
        EXPECT_EQ(use.payload[1], uint8_t(seat));
        EXPECT_EQ(use.payload[2], uint8_t((uint32_t(mesh->GetBoneRotation(seat == 0 ? first : second).yaw) & 0xFFFF) / 256));
        EXPECT_EQ(use.payload[2], 0xC0);  // the bones' quarter turn (yaw -16384)
        EXPECT_EQ(use.payload[6] | (use.payload[7] << 8), 302);
        EXPECT_EQ(m_pGuild->m_bUseFurniture, 1);
    }
    // A seat without its bone sends nothing.
    Sent().Clear();
    m_pGuild->m_bUseFurniture = 0;
    KLogCapture log;
    EXPECT_EQ(m_pGuild->C2SUseFurniture(2), -1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pGuild->m_bUseFurniture, 0);
}

}  // namespace
