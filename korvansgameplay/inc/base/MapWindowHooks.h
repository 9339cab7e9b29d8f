#pragma once
// What the map windows (maps/, below the world and the pawns) ask of the
// main player, the map manager's records, the actors in the bridge's
// registry and the worn equipment, without including them. The world area
// (pawn/MapWindowHooks_Set.cpp) sets the hooks when the program loads;
// without them there is no main player, no map record and no actor, and
// every answer is the empty one below.
//
//     SMapWindowHooks::SMainPlayer me;
//     if (!SMapWindowHooks::MainPlayer(me)) return;
//
// Main thread only.
#include <cstdint>

#include "base/MapRecords.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"

class KWindowBase;

struct SMapWindowHooks {
    struct SMainPlayer {
        uint64_t qwUID = 0;        // the pawn's object id (the marks' id)
        float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        int32_t nYaw = 0;          // 0-65535 a turn
        int32_t nBranch = 0;
        SMapData* pMapData = nullptr;  // the current map record, or null
    };
    // What a mark asks of an actor found in the bridge's registry.
    struct SActor {
        int32_t bNPC = 0;          // actor kind 0x11100000
        int32_t bHasNPCData = 0;
        int32_t nNPCKind = -1;     // the NPC data's kind (63: no mark)
        int32_t bFunctionNPC = 0;
        int32_t nNPCID = -1;
        int32_t nBossValue = 0;
        KBasicString strMapPicture;  // the NPC data's map picture
        KBasicString strName;
        float fX = 0.0f, fY = 0.0f;
    };

    // 1 and the main player's data, or 0 without one.
    static int MainPlayer(SMainPlayer& out) { return s_pfnMainPlayer ? s_pfnMainPlayer(out) : 0; }
    // The main player's game-function flag (group, bit); 0 without one.
    static int32_t GameFunctionFlag(int32_t group, int32_t bit) {
        return s_pfnGameFunctionFlag ? s_pfnGameFunctionFlag(group, bit) : 0;
    }
    static void SetGameFunctionFlag(int32_t group, int32_t bit) {
        if (s_pfnSetGameFunctionFlag) s_pfnSetGameFunctionFlag(group, bit);
    }
    // 1 and the actor's data when the registry holds the id, else 0.
    static int FindActor(uint64_t uid, SActor& out) { return s_pfnFindActor ? s_pfnFindActor(uid, out) : 0; }
    // The map manager's look-ups (0 found, -1 not).
    static int GetMapDataByIDNum(uint32_t mapId, SMapData*& out) {
        out = nullptr;
        return s_pfnMapByNum ? s_pfnMapByNum(mapId, out) : -1;
    }
    static int GetMapDataByIDStr(const KBasicString& mapId, SMapData*& out) {
        out = nullptr;
        return s_pfnMapByStr ? s_pfnMapByStr(mapId, out) : -1;
    }
    static int GetWorldMapDataByID(int32_t sceneId, SWorldMapL1Data*& area, SWorldMapL2Data*& entry) {
        area = nullptr;
        entry = nullptr;
        return s_pfnWorldMapByID ? s_pfnWorldMapByID(sceneId, area, entry) : -1;
    }
    // The world map's regions (null without the manager).
    static const KVector<SWorldMapL1Data*>* WorldMapRegions() { return s_pfnWorldMapRegions ? s_pfnWorldMapRegions() : nullptr; }
    // The map the main player was spawned in (0 unknown).
    static uint32_t SpawnMapID() { return s_pfnSpawnMapID ? s_pfnSpawnMapID() : 0; }
    // The damage kind of the item worn in an equipment slot: -1 nothing
    // worn, 0 no damage, 1 destroyed, 2 damaged.
    static int32_t EquipDamageKind(int32_t slot) { return s_pfnEquipDamageKind ? s_pfnEquipDamageKind(slot) : -1; }
    // A pre-loaded NPC's position: 1 when known.
    static int PreLoadNPCPos(int32_t npcId, int32_t& x, int32_t& y) {
        return s_pfnPreLoadNPCPos ? s_pfnPreLoadNPCPos(npcId, x, y) : 0;
    }

    // The player's requests the minimap's buttons make
    // (KPlayerBase::C2SBattleInfoReq, C2SLobbyLoginOut,
    // StartLocationSubBranchWarp) and the guide tip it pops.
    static void BattleInfoReq() {
        if (s_pfnBattleInfoReq) s_pfnBattleInfoReq();
    }
    static void LobbyLoginOut(int32_t enter) {
        if (s_pfnLobbyLoginOut) s_pfnLobbyLoginOut(enter);
    }
    static void StartLocationSubBranchWarp() {
        if (s_pfnBranchWarp) s_pfnBranchWarp();
    }
    static void PopGuideTip(int32_t kind, int32_t helpStringId, const KBasicString& text) {
        if (s_pfnPopGuideTip) s_pfnPopGuideTip(kind, helpStringId, text);
    }

    // The stall beacon's action: the backpack's pages not yet loaded are
    // asked for, and the stall opens.
    static void PrepareStall() {
        if (s_pfnPrepareStall) s_pfnPrepareStall();
    }

    // A level-up prompt's click: the character-state dialog, shown first
    // when hidden, switches to the page and is shown with the focus.
    static void ShowCharStatePage(int32_t page) {
        if (s_pfnShowCharStatePage) s_pfnShowCharStatePage(page);
    }

    // The points of the main player's current mouse run (empty without one).
    static void MainPlayerFootPrint(KVector<KVector3>& out) {
        out.Resize(0);
        if (s_pfnMainPlayerFootPrint) s_pfnMainPlayerFootPrint(out);
    }
    // The guide-tip window restarts its flashing (0.6 s, both flash flags on).
    static void RestartGuideTipFlash() {
        if (s_pfnRestartGuideTipFlash) s_pfnRestartGuideTipFlash();
    }

    // The level-up prompts are the game's flashing pictures (KFlashPicture,
    // above the map windows): their second picture, command parameter,
    // looping and interval are set, and their flashing restarted, here.
    static void SetUpFlashPicture(KWindowBase* picture, const KBasicString& second, int32_t param, float interval) {
        if (s_pfnSetUpFlashPicture) s_pfnSetUpFlashPicture(picture, second, param, interval);
    }
    static void StartFlash(KWindowBase* picture) {
        if (s_pfnStartFlash) s_pfnStartFlash(picture);
    }

    static inline void (*s_pfnSetUpFlashPicture)(KWindowBase* picture, const KBasicString& second, int32_t param,
                                                 float interval) = nullptr;
    static inline void (*s_pfnStartFlash)(KWindowBase* picture) = nullptr;
    static inline void (*s_pfnMainPlayerFootPrint)(KVector<KVector3>& out) = nullptr;
    static inline void (*s_pfnRestartGuideTipFlash)() = nullptr;
    static inline void (*s_pfnShowCharStatePage)(int32_t page) = nullptr;
    static inline void (*s_pfnPrepareStall)() = nullptr;
    static inline void (*s_pfnBattleInfoReq)() = nullptr;
    static inline void (*s_pfnLobbyLoginOut)(int32_t enter) = nullptr;
    static inline void (*s_pfnBranchWarp)() = nullptr;
    static inline void (*s_pfnPopGuideTip)(int32_t kind, int32_t helpStringId, const KBasicString& text) = nullptr;
    static inline int (*s_pfnMainPlayer)(SMainPlayer& out) = nullptr;
    static inline int32_t (*s_pfnGameFunctionFlag)(int32_t group, int32_t bit) = nullptr;
    static inline void (*s_pfnSetGameFunctionFlag)(int32_t group, int32_t bit) = nullptr;
    static inline int (*s_pfnFindActor)(uint64_t uid, SActor& out) = nullptr;
    static inline int (*s_pfnMapByNum)(uint32_t mapId, SMapData*& out) = nullptr;
    static inline int (*s_pfnMapByStr)(const KBasicString& mapId, SMapData*& out) = nullptr;
    static inline int (*s_pfnWorldMapByID)(int32_t sceneId, SWorldMapL1Data*& area, SWorldMapL2Data*& entry) = nullptr;
    static inline const KVector<SWorldMapL1Data*>* (*s_pfnWorldMapRegions)() = nullptr;
    static inline uint32_t (*s_pfnSpawnMapID)() = nullptr;
    static inline int32_t (*s_pfnEquipDamageKind)(int32_t slot) = nullptr;
    static inline int (*s_pfnPreLoadNPCPos)(int32_t npcId, int32_t& x, int32_t& y) = nullptr;
};
