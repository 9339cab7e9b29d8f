// The game's debug overlay (mode 4): the main player's position, state, id
// and motions, and the state of a targeted player. The scene map calls it
// once per frame while a mode other than 3 is set.
#include "actors/KSkeletalMeshActor.h"
#include "core/KException.h"
#include "files/EngineManagers.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerController.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerState.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "base/StringInfoManager.h"

namespace {
constexpr uint32_t kOverlayColor = 0x00FFFFFFu;
constexpr uint32_t kTargetColor = 0x00FF00FFu;
constexpr int32_t kOverlayX = 10;
constexpr uint32_t kClientText = 16100;  // T1
constexpr uint32_t kTargetText = 16101;  // T3
constexpr uint32_t kStateText = 16103;   // T2
constexpr uint32_t kNPCFamily = 0x11100000u;

// The overlay's colours are engine colours handed over as one 32-bit word:
// its bytes in memory order are alpha, red, green, blue (0x00FFFFFF is
// opaque yellow, 0x00FF00FF opaque green).
void DrawLine(int32_t y, const KBasicString& text, uint32_t word) {
    const KColor color{uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    g_KRenderInterface->DrawText(kOverlayX, y, text.c_str(), &color, int32_t(0), int32_t(0), 14);
}

KBasicString UIText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

KBasicString StateName(const KPlayerFace& player) {
    auto* controller = dynamic_cast<KPlayerController*>(player.GetController());
    KBasicString name;
    PlayerStateBase::FindPlayerStateString(controller ? controller->GetCurrentStateID() : player.GetPlayerStateId(),
                                           name);
    return name;
}
}  // namespace

int KGamePlayEngine::RenderDebugInfo() {
    K_GUARD_BEGIN
    if (m_nDebugMode == kDebugItem || m_nDebugMode == kDebugQuest) return 0;
    if (m_nDebugMode != kDebugGamePlay) return KEngine::RenderDebugInfo();
    if (!g_KRenderInterface) return 0;
    const KBasicString client = UIText(kClientText);
    const KBasicString state = UIText(kStateText);

    DrawLine(130, KBasicString(u"[GamePlay Info]"), kOverlayColor);
    m_strScratch.sprintf(u"FPS = %d", g_EngineStats.m_nFrameRate);
    DrawLine(145, m_strScratch, kOverlayColor);
    // Without a main player (no flow leads here) the first two lines only.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !player.GetController()) return 0;

    // The texts of the string table are formats: the checked formatter
    // prints a conversion that has no argument as text.
    KBasicString format = client;
    format += u" Client  Pos = (%f, %f, %f), MapID = %d";
    KLevel* level = GetActiveKLevel();
    const KVector3 at = player.GetPos();
    m_strScratch.sprintf(format.c_str(), double(at.x), double(at.y), double(at.z),
                         level ? level->m_nMapNo : 0);
    DrawLine(160, m_strScratch, kOverlayColor);

    format = client;
    format += u" Client  ";
    format += state;
    format += u" = %s";
    m_strScratch.sprintf(format.c_str(), StateName(player));
    DrawLine(175, m_strScratch, kOverlayColor);

    format = client;
    format += u" RID = %d, UID = %d";
    const uint64_t id = player.GetObjectID();
    m_strScratch.sprintf(format.c_str(), int32_t(uint32_t(id)), int32_t(uint32_t(id >> 32)));
    DrawLine(190, m_strScratch, kOverlayColor);

    format = client;
    format += u" default motion = %s, play motion = %s";
    KBasicString defaultMotion, playMotion;
    if (KSkeletalMeshActor* mesh = player.GetSkeletalMeshActor()) {
        defaultMotion = mesh->m_strDefaultMotion;
        playMotion = mesh->m_strPlayMotion;
    }
    m_strScratch.sprintf(format.c_str(), defaultMotion, playMotion);
    DrawLine(205, m_strScratch, kOverlayColor);

    KActor* target = player.GetTargetPawn();
    if (target && (target->GetActorKind() & kNPCFamily) != kNPCFamily && KPlayerFace::Of(target)) {
        format = UIText(kTargetText);
        format += u" ";
        format += state;
        format += u" = %s";
        m_strScratch.sprintf(format.c_str(), StateName(KPlayerFace::Of(target)));
        DrawLine(220, m_strScratch, kTargetColor);
    }
    return 0;
    K_GUARD_END(u"KGamePlayEngine::RenderDebugInfo")
}
