// The common pictures' actors (resources/CommonResource.h): the name board
// and the character preloads are actors, so CCommonResource makes them here,
// with the actors, and its Init in resources/CommonResource.cpp asks for them.
#include "resources/CommonResource.h"

#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "resources/KMaterial.h"
#include "resources/KResourceProperity.h"

namespace {

// The eight character preloads: animation letter A to H.
constexpr char16_t kCommonResourcePreloadLetters[] = u"ABCDEFGH";

}  // namespace

void CCommonResource::MakeNameBoard() {
    auto* board = static_cast<KStaticMeshActor*>(KObject::CreateObject(u"KStaticMeshActor"));
    CCommonResource::s_pNameBoard = board;
    if (!board) return;
    board->SetupProperties();
    board->SetMeshName(KBasicString(u"SYSTEM.BOARD"));
    if (board->m_pMeshProp) board->m_pMeshProp->DirectGetResource();
    // Drawn by pawns outside any level: it never passes the query states of
    // a level's actors, so it starts in the routine work that lets it draw.
    board->SetResourceState(CMeshActorStateRoutineWork::Instance());
    board->SetRotation(KRotation{0, -16384, 0});
    board->UpdateMaterial(0, KBasicString(u"SYS.042"));
    if (board->m_vecpMeshMaterialProp.Count() > 0 && board->m_vecpMeshMaterialProp[0]) board->m_vecpMeshMaterialProp[0]->DirectGetResource();
}

void CCommonResource::PreloadCharacters() {
    for (int i = 0; i < 8; ++i) {
        const char16_t letter = kCommonResourcePreloadLetters[i];
        auto* actor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(u"KSkeletalMeshActor"));
        if (!actor) continue;
        actor->SetupProperties();
        KBasicString anim;
        anim += letter;
        anim += u"001.001";
        KBasicString mesh;
        mesh += letter;
        mesh += u"01.M01";
        if (actor->m_pAnimResName) actor->m_pAnimResName->SetFullPkgName(anim);
        actor->AddSection(mesh, KBasicString(u"SYS.001"));
        actor->DirectQueryResource();
        // Only the resources are kept resident; the actor goes.
        if (!actor->IsDestroyed()) actor->Destroy();
    }
}
