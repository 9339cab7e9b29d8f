// The lesson seam's actor and picture operations (tutorial/TutorialLessonActors.h).
#include "tutorial/TutorialLessonActors.h"

#include <cmath>
#include <string>

#include "MessageReader.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "tutorial/KTutorialPlayer.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "tutorial/LessonScript.h"
#include "tutorial/TutorialManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "world/KInteractiveActor.h"
#include "world/NPCManager.h"

namespace {

constexpr uint16_t kActorsShortcutDialog = 0x020F;
constexpr int32_t kActorsMarkerSlot = 2;
constexpr int32_t kActorsTriggerSlot = 1;
constexpr float kActorsFallBlend = 0.1f;

// An actor the row names but the tutorial lacks: skipped, with a log line.
void ActorMissing(std::u16string_view what, int32_t actor) {
    const std::u16string line(what);
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"lesson action %s: actor %d missing, skipped\n",
                                        line.c_str(), actor);
}

bool ActorAlive(const KObject* object) {
    return object && KObject::IsObjectFiled(object) && !object->IsDestroyed();
}

KSkeletalMeshActor* MeshOfLesson(const CTutorialManager& manager, int32_t actor) {
    return dynamic_cast<KSkeletalMeshActor*>(LessonActorOf(manager, actor));
}

KLevel* CurrentLevel() { return g_pKEngine ? g_pKEngine->GetActiveKLevel() : g_pActiveLevel; }

// A point the lesson names over the ground: the level's collision height at
// (x, y) plus z, or z itself where the level knows no ground.
KVector3 OverGround(KLevel* level, float x, float y, float z) {
    KVector3 ground{x, y, 0.0f};
    if (level && level->GetCollisionMapZValue(ground)) return KVector3{x, y, ground.z + z};
    return KVector3{x, y, z};
}

void DestroyLessonObject(KActor*& actor) {
    if (ActorAlive(actor)) {
        if (actor->m_pLevel)
            actor->m_pLevel->DestroyKActor(actor);
        else
            actor->Destroy();
    }
    actor = nullptr;
}

// One lesson object slot filled with an effect at a world point, only when
// it is empty (a slot whose actor went with its level counts as empty).
void PlaceMarker(CTutorialManager& manager, const SLessonAction& action) {
    if (action.a < 0 || action.a >= int32_t(manager.m_arrpLessonObject.size())) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"lesson action marker: no slot %d, skipped\n",
                                            action.a);
        return;
    }
    KActor*& slot = manager.m_arrpLessonObject[size_t(action.a)];
    if (slot && ActorAlive(slot)) return;
    slot = nullptr;
    if (!CEmitterManager::Exists()) return;
    const KVector3 point = OverGround(CurrentLevel(), action.x, action.y, action.z);
    slot = CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(point, KBasicString(action.text), nullptr, true,
                                                                       false, 0, 0, 0);
    if (!slot)
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"lesson action marker: no effect %s, skipped\n",
                                            std::u16string(action.text).c_str());
}

void WalkQuestNpc(CTutorialManager& manager, const SLessonAction& action) {
    KNPCBase* npc = manager.GetOfflineActor(CTutorialManager::eOffline_Quest);
    if (!npc) {
        ActorMissing(u"KNPCBase::S2CSpawnMove", eLessonActor_Quest);
        return;
    }
    const KTerrain* terrain = npc->m_pLevel ? npc->m_pLevel->m_pTerrain : nullptr;
    const float halfWidth = terrain ? float(terrain->m_nTerrainWidth / 2) : 1024.0f;
    const float halfHeight = terrain ? float(terrain->m_nTerrainHeight / 2) : 1024.0f;
    const std::array<uint8_t, 12> record = LessonWalkRecord(action.x, action.y, action.u, action.v, halfWidth, halfHeight);
    CMessageReader reader(record.data(), record.size());
    npc->S2CSpawnMove(reader);
}

// Lesson 2's interactive NPC into the second lesson object slot, when it is
// empty; its trigger (kind 3 in its row) is what the practice waits for.
void SpawnTriggerNpc(CTutorialManager& manager, const SLessonAction& action) {
    KActor*& slot = manager.m_arrpLessonObject[kActorsTriggerSlot];
    if (slot && ActorAlive(slot)) return;
    slot = nullptr;
    KLevel* level = CurrentLevel();
    if (level && CNPCManager::Exists() && action.a > 0 && action.a <= 0xFFFF)
        slot = CNPCManager::Instance()->SpawnInterActiveNPC(KRUNTIME_CLASS(KInteractiveActor), uint16_t(action.a),
                                                            OverGround(level, kLessonTriggerX, kLessonTriggerY, 0.0f),
                                                            KRotation{}, 1);
    if (!slot) LessonDebugLine(u"DEBUG: L2 SpawnInterActiveNPC NULL");
}

// The animated pictures the lessons show, by their rows' operation text.
struct SLessonAniPic {
    std::u16string_view operation;
    const char16_t* resource;
    float x, y, width, height;
    bool bBesideShortcutBar;  // x and y from the shortcut bar's place
};

constexpr SLessonAniPic kLessonAniPics[] = {
    {u"SetAniPic NEWBORN.WAS", u"NEWBORN.WAS", 472.0f, 612.0f, 125.0f, 90.0f, false},
    {u"SetAniPic NEWBORN.F1ANIME beside the shortcut bar", u"NEWBORN.F1ANIME", -50.0f, 100.0f, 64.0f, 64.0f, true},
    {u"SetAniPic NEWBORN.ATTACHAM at 344,394 32x32", u"NEWBORN.ATTACHAM", 344.0f, 394.0f, 32.0f, 32.0f, false},
    {u"SetAniPic NEWBORN.QANIME at 472,612 64x64", u"NEWBORN.QANIME", 472.0f, 612.0f, 64.0f, 64.0f, false},
};

void SetLessonAniPic(CTutorialManager& manager, const SLessonAniPic& pic, int32_t scaled) {
    float x = pic.x, y = pic.y;
    if (pic.bBesideShortcutBar) {
        KDialogBase* bar = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kActorsShortcutDialog) : nullptr;
        if (!bar) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                                u"lesson action SetAniPic: window %d missing, skipped\n",
                                                int32_t(kActorsShortcutDialog));
            return;
        }
        const KPoint place = bar->GetWindowPos();
        x += float(place.x);
        y += float(place.y);
    }
    // The row's flag asks for positions that follow the screen factors.
    const int32_t before = manager.m_bScaleToScreen;
    manager.m_bScaleToScreen = scaled ? 1 : 0;
    manager.SetAniPic(KBasicString(pic.resource), x, y, pic.width, pic.height);
    manager.m_bScaleToScreen = before;
}

// Lesson 1's strip under the screen's bottom edge.
void SetLessonStripPic(CTutorialManager& manager) {
    float width = 0.0f, height = 0.0f;
    if (KWindowManager::Exists()) {
        width = float(KWindowManager::Instance()->m_nScreenWidth);
        height = float(KWindowManager::Instance()->m_nScreenHeight);
    }
    manager.SetRenderPic(KBasicString(u"NCOMPO.EFFECT"), -15.0f, height - 60.0f, width + 30.0f, 55.0f, 0.0f, 0.0f,
                         60.0f, 60.0f, 26.0f, 0.0f);
    manager.m_bPicOn = 1;
}

void SetMainPlayer(CTutorialManager& manager, KPlayerBase* player) {
    if (!player) return;
    player->m_bMainPlayer = 1;
    // The combat practice plays with the tutorial player as the game's
    // main player; the movement lesson only sets its flag.
    if (manager.GetNowLessonID() == CTutorialManager::kLessonIndex9) KPlayerBase::s_pMainPlayer = player;
}

void ClearMainPlayer(KPlayerBase* player) {
    if (!player) return;
    player->m_bMainPlayer = 0;
    if (KPlayerBase::s_pMainPlayer == player) KPlayerBase::s_pMainPlayer = nullptr;
}

bool DoPresentation(CTutorialManager& manager, const SLessonAction& action) {
    const std::u16string_view op = action.text;
    KPlayerBase* player = manager.GetPlayer();
    for (const SLessonAniPic& pic : kLessonAniPics)
        if (op == pic.operation) {
            SetLessonAniPic(manager, pic, action.a);
            return true;
        }
    if (op == u"RemoveMarker") {
        DestroyLessonObject(manager.m_arrpLessonObject[kActorsMarkerSlot]);
    } else if (op == u"DestroyLessonObjects") {
        DestroyLessonObject(manager.m_arrpLessonObject[0]);
        DestroyLessonObject(manager.m_arrpLessonObject[1]);
    } else if (op == u"SpawnInterActiveNPC") {
        SpawnTriggerNpc(manager, action);
    } else if (op == u"SetRenderPic NCOMPO.EFFECT") {
        SetLessonStripPic(manager);
    } else if (op == u"SetEnableRenderPic") {
        manager.m_bPicOn = action.a ? 1 : 0;
    } else if (op == u"ReleaseAniPic") {
        manager.ReleaseAniPic();
    } else if (op == u"SetPlayMotion DOWN") {
        if (KSkeletalMeshActor* mesh = MeshOfLesson(manager, action.a))
            mesh->SetPlayMotion(KBasicString(u"DOWN"), 0.0, 0, kActorsFallBlend);
        else
            ActorMissing(op, action.a);
    } else if (op == u"SetDefaultMotion W0ID01") {
        if (KSkeletalMeshActor* mesh = MeshOfLesson(manager, action.a))
            mesh->SetDefaultMotion(KBasicString(u"W0ID01"), 0.0);
        else
            ActorMissing(op, action.a);
    } else if (op == u"SetMotionHold" || op == u"ClearMotionHold") {
        if (KSkeletalMeshActor* mesh = MeshOfLesson(manager, action.a))
            mesh->m_bMotionHold = op == u"SetMotionHold" ? 1 : 0;
        else
            ActorMissing(op, action.a);
    } else if (op == u"SetMainPlayer") {
        SetMainPlayer(manager, player);
    } else if (op == u"ClearMainPlayer") {
        ClearMainPlayer(player);
    } else if (op == u"ClearPlayerTarget") {
        if (player) {
            player->SetEnemyPawn(nullptr);
            player->SetTargetPawn(nullptr);
        }
    } else if (op == u"ClearPlayerTargetPawn") {
        if (player) player->SetTargetPawn(nullptr);
    } else if (op == u"EndPlayerEmitters") {
        // The target and enemy marks are the player's own, used again later:
        // they go out of sight.
        if (player)
            for (KEmitterActor* mark : {player->m_pTargetMark, player->m_pEnemyMark})
                if (ActorAlive(mark)) mark->SetEmitterVisible(false);
    } else if (op == u"UpdateAllActorHidden") {
        manager.UpdateAllActorHidden();
    } else if (op == u"UpdateCursorState") {
        if (auto* controller = player ? dynamic_cast<KTutorialManagerController*>(player->GetPlayerController()) : nullptr)
            controller->UpdateCursorState(action.a);
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::array<uint8_t, 12> LessonWalkRecord(float fromX, float fromY, float toX, float toY, float halfWidth,
                                         float halfHeight) {
    std::array<uint8_t, 12> record{};
    // Outside the 16-bit range a point is clamped to the map's edge words.
    const auto word = [](float world, float half) {
        const double value = std::trunc((double(world) + double(half)) * 8.0);
        return uint16_t(value < 0.0 ? 0.0 : value > 65535.0 ? 65535.0 : value);
    };
    const uint16_t words[4] = {word(fromX, halfWidth), word(fromY, halfHeight), word(toX, halfWidth),
                               word(toY, halfHeight)};
    for (size_t i = 0; i < 4; ++i) {
        record[4 + 2 * i] = uint8_t(words[i] & 0xFF);
        record[5 + 2 * i] = uint8_t(words[i] >> 8);
    }
    return record;
}

void CTutorialManager::ReleaseAniPic() {
    K_GUARD_BEGIN
    DestroyAniPic();
    K_GUARD_END(u"CTutorialManager::ReleaseAniPic")
}

bool DoLessonActorOperation(CTutorialManager& manager, const SLessonAction& action) {
    K_GUARD_BEGIN
    switch (action.eAct) {
        case ELessonAct::Marker: PlaceMarker(manager, action); return true;
        case ELessonAct::WalkQuestNpc: WalkQuestNpc(manager, action); return true;
        case ELessonAct::Presentation: return DoPresentation(manager, action);
        default: return false;
    }
    K_GUARD_END(u"DoLessonActorOperation")
}
