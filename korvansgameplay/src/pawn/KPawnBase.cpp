#include "pawn/KPawnBase.h"

#include "actors/KSkeletalMeshSection.h"
#include "base/GamePlaySettings.h"

#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "character/HeadInfo.h"
#include "core/KException.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPet.h"
#include "pawn/KOrvansController.h"
#include "base/KPlayerFace.h"
#include "bridge/GameClientBridge.h"
#include "team/TeamSignManager.h"
#include "world/MapManager.h"
#include "character/CharacterMotionManager.h"
#include "character/BoneNameListManager.h"
#include "actors/KMeshActor.h"
#include "actors/KCloakMeshActor.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/PawnDataChangeManager.h"
#include "render/KRenderInterface.h"
#include "particles/EmitterManager.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KTerrain.h"
#include "skills/EffectPack.h"
#include "skills/SkillManager.h"
#include "resources/CommonResource.h"

IMPLEMENT_KRUNTIME_CLASS(KPawnBase, KSkeletalMeshActor, 0)

int32_t KPawnBase::s_bHideAllPawns = 0;

namespace {
// The full-screen little games stop the pawns' drawing through the engine's
// mini-game mode word.
bool MiniGameHidesPawns() {
    const SGamePlaySettings* game = GamePlaySettings();
    return game && game->GetMiniGameMode() != 0;
}

// A player's dolls show the pawn's fade once it is done.
void RefreshFadedPlayerDoll(KPawnBase& pawn) {
    if (pawn.GetActorKind() != KPawnBase::kPlayerActorKind || !KOrvansWindowManager::Exists()) return;
    if (const KPlayerFace player = KPlayerFace::Of(&pawn)) KOrvansWindowManager::Instance()->UpdatePlayerDollUI(player.Get());
}
}  // namespace

void KPawnBase::SetCloakAlpha(KActor* cloak, uint8_t alpha) {
    K_GUARD_BEGIN
    auto* mesh = dynamic_cast<KCloakMeshActor*>(cloak);
    if (mesh && !mesh->IsDestroyed() && mesh->m_pSkelMeshActor) mesh->m_pSkelMeshActor->m_byAlphaLevel = alpha;
    K_GUARD_END(u"KPawnBase::SetCloakAlpha")
}

KPawnBase::KPawnBase() = default;
// The damage list's records and the slots go with their vectors and owners.
KPawnBase::~KPawnBase() noexcept(false) = default;

void KPawnBase::class_PropertiesSetup() {
    K_PROPERTY_CB(KPawnBase, m_bEnableScript, u"是否使用腳本", CLASSVAR_BOOL, u"腳本", &KPawnBase::EnableScriptCallBack);
    K_PROPERTY_CB(KPawnBase, m_strScriptName, u"腳本名稱", CLASSVAR_STRING, u"腳本", &KPawnBase::SetScriptCallBack);
}

void KPawnBase::InitProperties() {
    K_GUARD_BEGIN
    KSkeletalMeshActor::InitProperties();
    if (CCharacterMotionManager::Exists())
        m_pMotionAttr = CCharacterMotionManager::Instance()->GetCharacterTypeMotion(0);
    m_byCurSkillEffect = 255;
    for (std::unique_ptr<SSkillSlot>& slot : m_pSkillEffect) slot = std::make_unique<SSkillSlot>();
    K_GUARD_END(u"KPawnBase::InitProperties")
}

void KPawnBase::Tick(double dt) {
    K_GUARD_BEGIN
    if (KOrvansController* controller = GetController()) controller->Tick(dt);
    if (!m_bPause) SkillTick(dt);
    const int ready = PossessResource();
    // The script runs around the animation step: commands freed by it (a
    // motion that ended) go on in the same frame.
    if (ready) {
        if (IsScriptRunning()) ScriptTick(dt);
        // The plate goes with the body: none over a pawn still loading.
        if (CHeadInfo* headInfo = GetHeadInfo()) headInfo->Tick(dt);
    }
    if (m_bMeshTransformed) {
        if (m_pTransformMeshActor) m_pTransformMeshActor->Tick(dt);
    } else {
        KSkeletalMeshActor::Tick(dt);
    }
    if (ready && IsScriptRunning()) ScriptTick(0.0);
    if (ready && m_nRideItemID && m_pMountActor) {
        m_pMountActor->m_fCurKeyFrame = m_fCurKeyFrame;
        m_pMountActor->Tick(dt);
    } else if (!ready && m_nRideItemID && m_pMountActor) {
        m_pMountActor->HideAttachEmitter(1);
    }
    TickPawnTransparent(dt);
    K_GUARD_END(u"KPawnBase::Tick")
}

void KPawnBase::SetTransparent(int32_t on, int32_t alpha, float fadeInSeconds, float fadeOutSeconds) {
    m_byTransparentAlpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    m_fFadeInTime = fadeInSeconds;
    m_fFadeOutTime = fadeOutSeconds;
    if (on && !m_bTransparent) {
        m_bTransparent = 1;
        m_nFadePhase = kFadeOut;
        m_dFadeInElapsed = 0.0;
        m_dFadeOutElapsed = 0.0;
    } else if (!on && m_bTransparent) {
        m_bTransparent = 0;
        m_nFadePhase = kFadeIn;
    }
}

void KPawnBase::TickPawnTransparent(double dt) {
    K_GUARD_BEGIN
    if (m_bTransparent) {
        if (m_nFadePhase == kFadeOut) {
            m_dFadeOutElapsed += dt;
            const double t = m_fFadeOutTime > 0.0f ? m_dFadeOutElapsed / m_fFadeOutTime : 1.0;
            const double k = t > 1.0 ? 1.0 : t;
            m_byAlphaLevel = static_cast<uint8_t>(m_byFullAlphaLevel + (m_byTransparentAlpha - m_byFullAlphaLevel) * k);
            if (m_fFadeOutTime <= m_dFadeOutElapsed) {
                m_nFadePhase = kFadeSteady;
                m_byAlphaLevel = static_cast<uint8_t>(m_byTransparentAlpha);
                SetCloakAlpha(m_apAttachment[3], static_cast<uint8_t>(m_byTransparentAlpha));
                RefreshFadedPlayerDoll(*this);
            }
        } else if (m_nFadePhase == kFadeSteady) {
            if (m_fFadeOutTime <= m_dFadeOutElapsed && m_bMainPlayer) {
                m_byAlphaLevel = static_cast<uint8_t>(m_byTransparentAlpha);
                SetCloakAlpha(m_apAttachment[3], static_cast<uint8_t>(m_byTransparentAlpha));
            }
        }
    } else if (m_nFadePhase == kFadeIn) {
        m_dFadeInElapsed += dt;
        const double t = m_fFadeInTime > 0.0f ? m_dFadeInElapsed / m_fFadeInTime : 1.0;
        const double k = t > 1.0 ? 1.0 : t;
        m_byAlphaLevel = static_cast<uint8_t>(m_byTransparentAlpha + (m_byFullAlphaLevel - m_byTransparentAlpha) * k);
        if (m_bHide) SetHide(0);
        if (m_fFadeInTime <= m_dFadeInElapsed) {
            m_dFadeInElapsed = 0.0;
            m_byAlphaLevel = m_byFullAlphaLevel;
            m_nFadePhase = kFadeInDone;
            SetCloakAlpha(m_apAttachment[3], m_byFullAlphaLevel);
            RefreshFadedPlayerDoll(*this);
        }
    }
    if (m_bStealth && !m_bMainPlayer) DropStealthedPawn();
    K_GUARD_END(u"KPawnBase::TickPawnTransparent")
}

void KPawnBase::DropStealthedPawn() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || main.AsPawn() == this) return;
    // The enemy is the pawn's (SetEnemyPawn is virtual: the player's own runs).
    KPawnBase* pawn = main.AsPawn();
    KPawnBase* target = main.GetTargetPawn();
    KPawnBase* enemy = pawn->GetEnemyPawn();
    if (target == this) {
        if (enemy && enemy != this) {
            pawn->SetEnemyPawn(nullptr);
            main.C2SLockAndHunt(0, 0, 0);
        } else {
            main.SetTargetPawn(nullptr);
            main.C2SLockAndHunt(1, 0, 0);
        }
        // The enemy may be this pawn too: looked at again below.
        target = main.GetTargetPawn();
        enemy = pawn->GetEnemyPawn();
    }
    if (enemy == this) {
        if (target && target != this) {
            main.SetTargetPawn(nullptr);
            main.C2SLockAndHunt(0, 0, 0);
        } else {
            pawn->SetEnemyPawn(nullptr);
            main.C2SLockAndHunt(1, 0, 0);
        }
    }
    K_GUARD_END(u"KPawnBase::DropStealthedPawn")
}

int KPawnBase::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    // The hide-all flag hides the players only (KPlayerBase::Render tests
    // it): a close-up on an NPC (the zoom-in sets the flag) must still draw
    // that NPC. Name plates stay off while it is set (PostRender).
    if (m_bHide || MiniGameHidesPawns()) return 0;
    if (m_bMeshTransformed) {
        KActor* t = m_pTransformMeshActor;
        if (!t) return -1;
        if (!(t->m_vScaleSize == m_vScaleSize)) t->SetScale(m_vScaleSize);
        if (m_bDrawBoundingBox) DrawBoundingBox(viewport);
        if (m_bDisplayMark) t->m_bDisplayMark = 1;
        else t->ClearDisplayMark();
        if (m_bEnableBlendColor) {
            t->m_bEnableBlendColor = 1;
            t->m_BlendColor = m_BlendColor;
        }
        t->m_byAlphaLevel = m_byAlphaLevel;
        if ((pass == 1 || pass == 3) && m_byAlphaLevel != 255) {
            if (m_pLevel && m_pLevel->m_pSceneMap) m_pLevel->m_pSceneMap->ProcessAlphaActor(this);
            return -1;
        }
        return t->Render(viewport, lights, pass);
    }
    const int result = KSkeletalMeshActor::Render(viewport, lights, pass);
    if (PossessResource() && pass == 2 && m_nRideItemID && m_pMountActor) {
        KSkeletalMeshActor* mount = m_pMountActor;
        mount->m_fCurKeyFrame = m_fCurKeyFrame;
        mount->m_strDefaultMotion = m_strDefaultMotion;
        mount->m_strPlayMotion = m_strPlayMotion;
        mount->m_nMotionState = m_nMotionState;
        mount->m_bMotionBlendingProperties = m_bMotionBlendingProperties;
        mount->m_dPlayTrackTime = m_dPlayTrackTime;
        mount->m_dDefaultTrackTime = m_dDefaultTrackTime;
        if (m_bEnableBlendColor) {
            mount->m_bEnableBlendColor = 1;
            mount->m_BlendColor = m_BlendColor;
        }
        mount->m_vScaleSize = m_vScaleSize;
        mount->HideAttachEmitter(0);
        mount->Render(viewport, lights, pass);
    }
    return result;
    K_GUARD_END(u"KPawnBase::Render")
}

int KPawnBase::PostRender(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    if (m_bHide || s_bHideAllPawns || MiniGameHidesPawns()) return 0;
    const int ready = PossessResource();
    KStaticMeshActor* board = CCommonResource::s_pNameBoard;
    const SEngineSettings* settings = EngineSettings();
    const int32_t shadowType = settings ? settings->m_nShadowType : 0;
    if (board && (ready ? shadowType == 1 : true)) {
        if (g_KRenderInterface) {
            g_KRenderInterface->SetZWriteEnable(0);
            g_KRenderInterface->SetDepthBias(kShadowDepthBias);
        }
        const float s = (m_OBB.m_vExtent.x * m_vScaleSize.x + m_OBB.m_vExtent.y * m_vScaleSize.y) / 12.0f;
        board->SetScale(KVector3{s, s, s});
        board->SetPosition(m_Pos);
        board->m_byAlphaLevel = ready ? m_byAlphaLevel : 255;
        board->Render(viewport, lights, 0);
        if (g_KRenderInterface) {
            g_KRenderInterface->SetDepthBias(0.0f);
            g_KRenderInterface->SetZWriteEnable(1);
        }
    }
    // Over the shadow, and only over a body that is there.
    if (ready)
        if (CHeadInfo* headInfo = GetHeadInfo()) headInfo->Render(viewport);
    return KSkeletalMeshActor::PostRender(viewport, lights);
    K_GUARD_END(u"KPawnBase::PostRender")
}

void KPawnBase::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    // A walking pawn moves every frame without turning or scaling: then only
    // the translation of its world matrix and the origin of its actor frame
    // change (the frame's origin is the negated position taken into its
    // axes), so the rotation is not built again.
    if (m_bFrameCacheValid && m_Rot == m_CachedRot && m_vScaleSize == m_vCachedScale) {
        m_Pos = position;
        m_bLightDirty = 1;
        for (int i = 0; i < 3; ++i) {
            const float v = i == 0 ? position.x : (i == 1 ? position.y : position.z);
            m_matTranslation.m[3][i] = v;
            m_matWorld.m[3][i] = v;
        }
        const KCoords& f = m_oActorCoords;
        m_oActorCoords.origin = KVector3{-(f.xAxis.x * position.x + f.yAxis.x * position.y + f.zAxis.x * position.z),
                                         -(f.xAxis.y * position.x + f.yAxis.y * position.y + f.zAxis.y * position.z),
                                         -(f.xAxis.z * position.x + f.yAxis.z * position.y + f.zAxis.z * position.z)};
        UpdateWorldCenter();
    } else {
        KSkeletalMeshActor::SetPosition(position);
        m_CachedRot = m_Rot;
        m_vCachedScale = m_vScaleSize;
        m_bFrameCacheValid = 1;
    }
    if (m_nRideItemID && m_pMountActor) m_pMountActor->SetPosition(position);
    if (m_bMeshTransformed && m_pTransformMeshActor) m_pTransformMeshActor->SetPosition(position);
    // The pawn's icon on the map windows and a signed team mate's sign
    // follow it.
    if (CMapManager::Exists()) CMapManager::Instance()->UpdateMap_PawnPos(this);
    if (CTeamSignManager::Exists()) CTeamSignManager::Instance()->UpdateMap_PawnPos(this);
    K_GUARD_END(u"KPawnBase::SetPosition")
}

void KPawnBase::SetRotation(const KRotation& rotation) {
    K_GUARD_BEGIN
    KSkeletalMeshActor::SetRotation(rotation);
    m_bFrameCacheValid = 0;
    if (m_nRideItemID && m_pMountActor) m_pMountActor->SetRotation(rotation);
    if (m_bMeshTransformed && m_pTransformMeshActor) m_pTransformMeshActor->SetRotation(rotation);
    K_GUARD_END(u"KPawnBase::SetRotation")
}

void KPawnBase::OnUpdateBuildInfo(double dt) {
    K_GUARD_BEGIN
    KSkeletalMeshActor::OnUpdateBuildInfo(dt);
    GetBoneIndexByName(KBasicString(u"Bip01 Head"), m_wHeadBone);
    GetBoneIndexByName(KBasicString(u"Bip01 L Foot"), m_wFootBone);
    GetBoneIndexByName(KBasicString(u"Link R Fx"), m_wFxBone);
    K_GUARD_END(u"KPawnBase::OnUpdateBuildInfo")
}

void KPawnBase::Destroy() {
    K_GUARD_BEGIN
    if (CTeamSignManager::Exists()) CTeamSignManager::Instance()->TeamSignProcessWhenPawnBaseDestroy(this);
    // No pawn keeps a pawn that is gone as target, enemy or focus: the
    // target window and the overlay read the main player's every frame, the
    // target window its target's enemy, each player its enemy's place.
    // ForgetPawn is virtual: the player's own runs.
    KPawnBase* main = KPlayerFace::MainPlayer().AsPawn();
    if (main && main != this) main->ForgetPawn(this);
    if (m_pLevel) {
        // Read in place, not copied: a level's teardown destroys every pawn
        // in turn. The destroyed ones stay listed until the list is made
        // again, and point at nothing that matters any more.
        const KVector<KActor*>& actors = m_pLevel->m_vecpKActor[m_pLevel->m_nActiveActorList];
        for (int32_t i = 0; i < actors.Count(); ++i) {
            KActor* actor = actors[i];
            if (!actor || actor == this || actor->IsDestroyed()) continue;
            KPawnBase* other = FromActor(actor);
            if (other && other != main) other->ForgetPawn(this);
        }
    }
    EndScripts();
    // The plate is let go of before it ends: the marks it stops come back
    // through EraseEmitter, which must not find it half gone.
    CHeadInfo* plate = m_pHeadInfo;
    m_pHeadInfo = nullptr;
    delete plate;
    if (CPawnDataChangeManager::Exists()) {
        CPawnDataChangeManager::Instance()->Notify(0, this);
        CPawnDataChangeManager::Instance()->DelPublisher(0, this);
        // Nobody may tell a pawn that is gone of a later death.
        CPawnDataChangeManager::Instance()->DelObserver(0, this);
    }
    m_pMotionFocusPawn = nullptr;
    m_qwMotionFocusID = 0;
    OnDestroyHook();
    if (CMapManager::Exists()) CMapManager::Instance()->UpdateMap_DelPawn(this);
    ClearSkillStates();
    m_vecTurnModel.Resize(0);
    m_pNowTurnAttr = nullptr;
    // Every skill use ends at once, its emitter with it; then the slots go.
    for (int32_t slot = 0; slot < kSkillEffectSlots; ++slot) {
        if (!m_pSkillEffect[slot]) continue;
        SkillDirectFinish(slot);
        m_pSkillEffect[slot].reset();
    }
    m_byCurSkillEffect = 255;
    if (m_pMountActor) {
        if (!m_pMountActor->IsDestroyed()) m_pMountActor->Destroy();
        m_pMountActor = nullptr;
    }
    if (m_pTransformMeshActor) {
        if (!m_pTransformMeshActor->IsDestroyed()) m_pTransformMeshActor->Destroy();
        m_pTransformMeshActor = nullptr;
    }
    UnbindFromRegistry();
    m_vecpDamage.DeleteAll();
    KSkeletalMeshActor::Destroy();
    K_GUARD_END(u"KPawnBase::Destroy")
}

int KPawnBase::QueryTipData(KActor* actor, KFormattedTextData** data, int32_t* startMode, int32_t* direction) {
    K_GUARD_BEGIN
    m_TipData.ClearTipData();
    if (KPawnBase* pawn = dynamic_cast<KPawnBase*>(actor)) m_TipData.GeneratePawnTipData(pawn);
    if (data) *data = &m_TipData;
    SGamePlaySettings* settings = GamePlaySettings();
    const bool onCursor = settings && settings->GetInterfaceOption(SGamePlaySettings::eIO_ShowTipOnCursor);
    if (startMode) *startMode = onCursor ? 0 : 1;
    if (direction) *direction = onCursor ? 0 : 7;
    return 0;
    K_GUARD_END(u"KPawnBase::QueryTipData")
}

void KPawnBase::PlayMotionEndingFun(int32_t event, const KBasicString& motion) {
    K_GUARD_BEGIN
    (void)event;
    (void)motion;
    if (m_byWeaponHiddenByMotion == 1) {
        HideWeapon(0);
        m_byWeaponHiddenByMotion = 0;
    }
    if (m_byCloakHiddenByMotion == 1) {
        HideCloak(0);
        m_byCloakHiddenByMotion = 0;
    }
    OnEvent(1);
    K_GUARD_END(u"KPawnBase::PlayMotionEndingFun")
}

void KPawnBase::UnbindFromRegistry() {
    K_GUARD_BEGIN
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    if (!bridge) bridge = KOrvansController::s_pBridge;
    if (!bridge) return;
    // Only the bindings that lead to this pawn: a name or id bound since
    // to another actor stays.
    KActor* bound = nullptr;
    if (!m_strNickName.IsEmpty() && bridge->FindKActor(m_strNickName, &bound) == 1 && bound == this)
        bridge->UnBind(m_strNickName);
    if (m_nObjectID == -1) return;
    const uint64_t id = uint64_t(m_nObjectID);
    bound = nullptr;
    if (bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &bound) == 1 && bound == this)
        bridge->UnBind(uint32_t(id), uint32_t(id >> 32));
    K_GUARD_END(u"KPawnBase::UnbindFromRegistry")
}

KPawnBase* KPawnBase::GetMotionFocusPawn() {
    K_GUARD_BEGIN
    if (m_pMotionFocusPawn && m_pMotionFocusPawn->IsDestroyed()) SetMotionFocusPawn(nullptr);
    return m_pMotionFocusPawn;
    K_GUARD_END(u"KPawnBase::GetMotionFocusPawn")
}

int KPawnBase::SetMotionFocusPawn(KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (pawn && pawn == m_pMotionFocusPawn) return 0;
    const uint32_t kind = pawn ? pawn->GetActorKind() : 0;
    const auto* npc = kind == kNPCActorKind || kind == kPetActorKind ? dynamic_cast<const KNPCBase*>(pawn) : nullptr;
    // A function NPC (a shop, a teller) is no target of blows.
    if (!pawn || (npc && npc->IsFunctionNPC() && !npc->IsFollowMissionNPC())) {
        m_pMotionFocusPawn = nullptr;
        m_qwMotionFocusID = 0;
        return -1;
    }
    m_pMotionFocusPawn = pawn;
    m_qwMotionFocusID = pawn->GetObjectID();
    return 0;
    K_GUARD_END(u"KPawnBase::SetMotionFocusPawn")
}

void KPawnBase::ForgetPawn(KPawnBase* gone) {
    K_GUARD_BEGIN
    if (!gone) return;
    if (m_pEnemyPawn == gone) SetEnemyPawn(nullptr);
    if (m_pMotionFocusPawn == gone) SetMotionFocusPawn(nullptr);
    K_GUARD_END(u"KPawnBase::ForgetPawn")
}

int KPawnBase::SetEnemyPawn(KPawnBase* pawn) {
    K_GUARD_BEGIN
    // A pet keeps a copy of its enemy's id of its own (its bot's skills aim
    // by it).
    auto* pet = GetActorKind() == kPetActorKind ? dynamic_cast<KPet*>(this) : nullptr;
    if (!pawn) {
        m_pEnemyPawn = nullptr;
        m_qwEnemyID = 0;
        if (pet) pet->m_qwEnemyID = 0;
        return -1;
    }
    if (pawn == m_pEnemyPawn) return 0;
    m_pEnemyPawn = pawn;
    m_qwEnemyID = pawn->GetObjectID();
    if (pet) pet->m_qwEnemyID = m_qwEnemyID;
    if (CPawnDataChangeManager::Exists()) CPawnDataChangeManager::Instance()->ObserveEachOther(pawn, this);
    return 0;
    K_GUARD_END(u"KPawnBase::SetEnemyPawn")
}

KPawnBase* KPawnBase::FromActor(KActor* actor) {
    K_GUARD_BEGIN
    return actor && actor->IsKindOf(KRUNTIME_CLASS(KPawnBase)) ? static_cast<KPawnBase*>(actor) : nullptr;
    K_GUARD_END(u"KPawnBase::FromActor")
}

uint16_t KPawnBase::CalculateSkillDistance(const SSkillAttr* skill) { return skill ? skill->wMaxDistance : 0; }

int KPawnBase::IsInSafeArea() const {
    K_GUARD_BEGIN
    const KTerrain* terrain = m_pLevel ? m_pLevel->m_pTerrain : nullptr;
    return terrain ? terrain->CheckSafeGrid(m_Pos) : 0;
    K_GUARD_END(u"KPawnBase::IsInSafeArea")
}

bool KPawnBase::GetMapHalfSize(int32_t& halfWidth, int32_t& halfHeight) const {
    if (!m_pLevel || !m_pLevel->m_pTerrain) return false;
    halfWidth = m_pLevel->m_pTerrain->m_nTerrainWidth / 2;
    halfHeight = m_pLevel->m_pTerrain->m_nTerrainHeight / 2;
    return true;
}

void KPawnBase::SetDestPosition(const KVector3& position) {
    K_GUARD_BEGIN
    int32_t hw = 0, hh = 0;
    if (!GetMapHalfSize(hw, hh)) return;
    if (position.x < -hw || position.x > hw || position.y < -hh || position.y > hh) return;
    m_vDestPos = position;
    K_GUARD_END(u"KPawnBase::SetDestPosition")
}

KEmitterActor* KPawnBase::SpawnEffectByLinkIndex(uint8_t linkIndex, const SEffectPackEntry& entry,
                                                 const KBasicString& boneName) {
    K_GUARD_BEGIN
    // A pawn the main player cannot see shows no effect that would give it
    // away.
    if (!m_bMainPlayer && (m_bTransparent || m_bStealth)) return nullptr;
    // Link 0x82: a free effect where the pawn stands, not attached to it.
    if (linkIndex == kFreeEffectLink) {
        if (CEmitterManager::Exists())
            CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(m_Pos, entry.strResName, nullptr, true, true, 0, 0,
                                                                        0);
        return nullptr;
    }
    if (linkIndex & 0x80) {
        // Over the head: the box's full scaled height and a quarter of its
        // centre's height; with bit 0x01 on the foot point itself.
        const KVector3 offset = (linkIndex & 0x01) ? KVector3{0.0f, 0.0f, 0.0f}
                                                   : KVector3{0.0f, 0.0f, GetPawnHeight() + 0.25f * m_OBB.m_vLocalCenter.z};
        return SpawnEffectAttachment(entry.strResName, KBasicString(u"NONE"), offset, 0);
    }
    // At a bone: the name given, or the bone list's name of the link number
    // when none is given (a missing number is the list's fatal error).
    if (!boneName.IsEmpty()) return SpawnEffectAttachment(entry.strResName, boneName, KVector3{0.0f, 0.0f, 0.0f}, 0);
    KBasicString linkBone;
    CBoneNameListManager::Instance()->GetBoneName(linkIndex, linkBone);
    return SpawnEffectAttachment(entry.strResName, linkBone, KVector3{0.0f, 0.0f, 0.0f}, 0);
    K_GUARD_END(u"KPawnBase::SpawnEffectByLinkIndex")
}

void KPawnBase::TakeTemplateBody(KSkeletalMeshActor* bodyTemplate) {
    K_GUARD_BEGIN
    if (!bodyTemplate || bodyTemplate == this) return;
    if (!m_bKeepResource && m_pAnimResName && !m_pAnimResName->IsDestroyed()) m_pAnimResName->Destroy();
    m_pAnimResName = bodyTemplate->m_pAnimResName;
    for (KSkeletalMeshSection* section : bodyTemplate->m_vecpMeshSection) m_vecpMeshSection.PushBack(section);
    m_bKeepResource = 1;
    K_GUARD_END(u"KPawnBase::TakeTemplateBody")
}
