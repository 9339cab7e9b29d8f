// An interactive actor standing in a level beside the main player: it is
// drawn in the scene's alpha pass, and its end stands a main player who was
// gathering from it and takes its marks off the maps.
#include <gtest/gtest.h>

#include "WalkFixture.h"
#include "pawn/KPlayerController.h"
#include "scene/KSceneMap.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

class InteractiveActorInWorldTest : public WalkFixture {
protected:
    KInteractiveActor* Spawn(uint8_t visualKind, int64_t objectId) {
        auto* actor = static_cast<KInteractiveActor*>(
            m_pLevel->SpawnKActor(KRUNTIME_CLASS(KInteractiveActor), KVector3{40.0f, 40.0f, 0.0f}, KRotation{}, 0, 0, 0));
        EXPECT_NE(actor, nullptr);
        if (!actor) return nullptr;
        m_Data.m_byResourceKind = visualKind;
        m_Data.m_strMeshName = KBasicString(u"IAMESH.BOX");
        actor->SetInterActiveNPCData(&m_Data);
        actor->m_nObjectID = objectId;
        actor->InitProperties();
        return actor;
    }
    SInterActiveNPCData m_Data;
};

TEST_F(InteractiveActorInWorldTest, TheOpaquePassHandsItToTheAlphaPass) {
    KInteractiveActor* actor = Spawn(KInteractiveActor::kVisualStaticMesh, 901);
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(actor->m_pInnerActor, nullptr);
    KSceneMap* scene = m_pLevel->m_pSceneMap;
    ASSERT_NE(scene, nullptr);
    scene->ClearAlphaActors();
    for (int32_t pass : {1, 3}) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(actor->Render(nullptr, nullptr, pass), -1);
        ASSERT_EQ(scene->m_vecpAlphaActor.Count(), 1);  // listed once, however often it is asked
        EXPECT_EQ(scene->m_vecpAlphaActor[0], actor);
    }
    scene->ClearAlphaActors();
    m_pLevel->DestroyKActor(actor);
}

TEST_F(InteractiveActorInWorldTest, ItsEndStandsTheMainPlayerGatheringFromIt) {
    KInteractiveActor* gathered = Spawn(KInteractiveActor::kVisualNone, 902);
    KInteractiveActor* other = Spawn(KInteractiveActor::kVisualNone, 903);
    ASSERT_NE(gathered, nullptr);
    ASSERT_NE(other, nullptr);
    KMainPlayerController* controller = Main();
    controller->m_qwGatherActorID = 902;
    controller->SetCurrentState(10, 1, 0.0f);
    ASSERT_EQ(controller->GetCurrentStateID(), 10);

    m_pLevel->DestroyKActor(other);  // another actor's end leaves the gathering alone
    EXPECT_EQ(controller->GetCurrentStateID(), 10);
    EXPECT_EQ(controller->m_qwGatherActorID, 902u);

    // Its mark waits for the map windows; its end takes it off.
    CMapManager* maps = CMapManager::Instance();
    maps->m_vecPendingMark.clear();
    maps->UpdateMap_AddPawn(gathered);
    ASSERT_EQ(maps->m_vecPendingMark.size(), 1u);

    m_pLevel->DestroyKActor(gathered);
    EXPECT_EQ(controller->GetCurrentStateID(), 2);
    EXPECT_EQ(controller->m_qwGatherActorID, 0u);
    EXPECT_TRUE(maps->m_vecPendingMark.empty());
    maps->Destroy();
}

}  // namespace
