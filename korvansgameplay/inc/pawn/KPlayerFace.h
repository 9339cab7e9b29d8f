#pragma once
// KPlayerFace: what a reader asks of a player pawn (its ids, name, level,
// race and career, life, camp, guild, place and map, money, the main-player
// check, its game-function flags, its controller, its target, its branch,
// whether it leads its team and its deity keys, its item areas, its worn
// items, the confirmation-box flag and its callback, the NPC function views),
// without KPlayerBase.h. The player's header is large and changes often; a
// window or a manager that only reads these values includes this one, so an
// edit of the player does not recompile it (docs/architecture.md, "The
// player's reader face").
//
// A face is a pointer to the player: copy it freely, keep it no longer than
// the player. Each reading has the name of the member it reads; an empty face
// (no player, no main player) answers 0, an empty name and the origin.
// GetObjectId is the player's server id (m_qwObjectId), GetObjectID the
// pawn's (KPawnBase::GetObjectID).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"

class KActor;
class CCompItemData;
class CItemAreaMain;
class CPlayerShortcut;
class KMainPlayerController;
class KOrvansController;
class KPawnBase;
class KPlayerBase;
class KPlayerController;
class KSkeletalMeshActor;
struct SComposeKeyInfo;
struct SDeityKeyData;
struct SMapData;

class KPlayerFace {
public:
    KPlayerFace() = default;
    KPlayerFace(KPlayerBase* player) : m_pPlayer(player) {}
    // The player the client plays (KPlayerBase::s_pMainPlayer), or an empty face.
    static KPlayerFace MainPlayer();

    // The face of the actor when it is a player (a KPlayerBase, by its
    // runtime class), else an empty face.
    static KPlayerFace Of(KActor* actor);

    explicit operator bool() const { return m_pPlayer != nullptr; }
    KPlayerBase* Get() const { return m_pPlayer; }
    bool operator==(const KPlayerFace&) const = default;

    // 1 for the main player (the pawn's m_bMainPlayer).
    int IsMainPlayer() const;
    // 1 when the actor is the main player (KPlayerBase::s_pMainPlayer).
    static int IsMainPlayer(const KActor* actor);
    uint64_t GetObjectId() const;
    uint64_t GetObjectID() const;
    const KBasicString& GetName() const;
    // The name shown over the pawn (KPawnBase::m_strNickName).
    const KBasicString& GetNickName() const;
    uint8_t GetLev() const;
    uint8_t GetCharacterType() const;
    uint8_t GetRace() const;
    uint8_t GetGender() const;
    uint16_t GetCareer() const;
    int32_t GetJobLev() const;
    int IsDead() const;
    int32_t GetHP() const;
    int32_t GetMP() const;
    uint32_t GetCampMask() const;
    uint64_t GetGuildID() const;
    KVector3 GetPos() const;
    // The current map's record (not owned), or null before the first map.
    SMapData* GetNowMapData() const;
    int64_t GetGold() const;
    int64_t GetSilver() const;
    // One bit of the game-function flags (KPlayerBase::GetGameFunctionFlag).
    int32_t GetGameFunctionFlag(int32_t group, int32_t bit) const;
    // The pawn's controller (KPlayerBase::GetController, m_pController).
    KOrvansController* GetController() const;
    KPlayerController* GetPlayerController() const;
    // The controller when it is the main player's, else null.
    KMainPlayerController* GetMainController() const;
    // The pawn the player has targeted (m_pTargetPawn), or null.
    KPawnBase* GetTargetPawn() const;
    // The server branch the player is on (m_nBranchNumber).
    int32_t GetBranchNumber() const;
    // 1 when this is the main player and it leads its raid or team
    // (KPlayerBase::CheckPlayerIsLeader).
    int CheckPlayerIsLeader() const;
    // The player's deity key of the id and that key's compose info, or null
    // (KPlayerBase::GetDeityKeyByID, GetComposeKeyInfoByID).
    const SDeityKeyData* GetDeityKeyByID(int32_t keyId) const;
    const SComposeKeyInfo* GetComposeKeyInfoByID(int32_t keyId) const;


    // The backpack's and the storage's item areas (KPlayerBase::GetItemAreaMain,
    // GetStorageArea: made on first use), or null for an empty face.
    CItemAreaMain* GetItemAreaMain() const;
    CItemAreaMain* GetStorageArea() const;
    // The worn item of a doll position (KPlayerBase::GetDollEquip): 100 with
    // the record, 101 when empty, -1 for a position past the doll or an
    // empty face (out is left null).
    int GetDollEquip(int32_t position, CCompItemData*& out) const;
    // The confirmation-box flag (m_bMessageBoxPending): set before a box the
    // player must answer opens, cleared by its callback. Setting it on an
    // empty face does nothing.
    int IsMessageBoxEngaged() const;
    void SetMessageBoxPending(int32_t on) const;
    // The player's common box callback (KPlayerBase::MessageDlgCallBack), for
    // the boxes a window opens with the player as their owner.
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t functionCode, void* data, int32_t size);
    // An NPC function view opens or closes, or the talk ends
    // (KPlayerBase::ToggleNpcFuncView); nothing for an empty face.
    void ToggleNpcFuncView(int32_t mode, int32_t kind, int32_t value) const;

    // ---- the engine, options, login, bridge, ui and pawn readers ----
    // The player as the pawn and the actor it is (its KPawnBase and KActor
    // bases), for the calls and comparisons that take a pawn or an actor;
    // null for an empty face.
    KPawnBase* AsPawn() const;
    KActor* AsActor() const;
    // The chat room the player is in (m_nChatRoomId: below 1 for none), or -1
    // for an empty face, as for a player that entered none.
    int32_t GetChatRoomId() const;
    // The controller's current player state (m_nPlayerStateId, EPS_...).
    int32_t GetPlayerStateId() const;
    // One of the two influence words (m_adwInfluence[index]); 0 for an index
    // past them.
    uint32_t GetInfluence(int32_t index) const;
    // The actor its effects attach to (m_pSkeletalMeshActor), or null.
    KSkeletalMeshActor* GetSkeletalMeshActor() const;
    // The player's shortcut bar (KPlayerBase::GetPlayerShortcut), or null.
    CPlayerShortcut* GetPlayerShortcut() const;

private:
    KPlayerBase* m_pPlayer = nullptr;
};
