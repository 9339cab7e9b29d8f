#pragma once
// What the player pawn keeps of its own running: the face's blink, the
// warp and the walk toward a carrier point, the shown keys, the last texts,
// boxes and sounds its handlers showed (tests and the debug overlay read
// them), the server-close count-down and the small values of the spawn and
// login records only the pawn's own sources read. KPlayerBase holds it as
// m_PawnState (base/KPlayerAreaState.h) and reads it through PawnState();
// a file that reads a member includes this header, so an edit here
// recompiles those files, not every file that knows the player. The state
// is made with the player and lives as long as it.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "pawn/GMTextCell.h"
#include "pawn/WarpMessages.h"

class KActor;
class KEmitterActor;

struct SPlayerPawnState {
    // 5: face blink.
    double m_dBlinkCountdown = 0.0;
    float m_fBlinkMinPause = 2.0f;
    float m_fBlinkMaxPause = 5.0f;
    float m_fDoubleBlinkThreshold = 3.5f;
    int32_t m_bDoubleBlinkPending = 0;
    int32_t m_nFaceBlinkCount = 0;  // blinks of the face part (its blink operation comes with the face mesh)
    // 16: the element potential levels.
    uint8_t m_abyElemAtkPotentialLev[7] = {};
    uint8_t m_abyElemDefPotentialLev[7] = {};
    // 18: GM bounding sphere, GM level (36/4 type 22).
    int32_t m_bGMBoundingSphere = 0;
    uint8_t m_byGMLevel = 0;
    // 20: spawn time (seconds of the game clock).
    double m_dSpawnTime = 0.0;  // the scene clock (GetSceneSeconds)
    // 32: the activity mark and the hide-all-players switch as last read.
    int32_t m_bActivityMarkShown = 0;
    KEmitterActor* m_pActivityEmitter = nullptr;
    int32_t m_bHideAllPlayersCached = 0;
    // 33: map layer.
    uint16_t m_wMapLayer = 1;
    // The last floating number of 36/4 types 21 and 37, the open rings of type 38.
    int32_t m_nLastDamageNumber = 0;
    uint8_t m_byOpenRings = 0;
    // The evil-title tint of a negative PVP value (ENABLEPVPBLENDCOLOR).
    int32_t m_bEvilTint = 0;
    // The pawn's camera offset: (0, 0, box height / 10 x 0.3).
    KVector3 m_vCameraOffset;
    // 36/2: shown battleground keys (255 none).
    uint8_t m_byDisplayKeyNum = 255;
    int32_t m_bHideAllPlayersStateCopy = 0;  // the 36/2 copy
    // The main player's login data is applied.
    int32_t m_bMainPlayerDataReady = 0;
    // The camera the zoom-out saved.
    KVector3 m_vZoomSavedEye;
    KRotation m_ZoomSavedRot;
    // The warps' records (34/x).
    SSameMapWarpInfo m_SameMapWarpInfo;
    SOtherMapWarpInfo m_OtherMapWarpInfo;
    // 1 from a warp's start to its 34/43 (the restricted span).
    int32_t m_bWarping = 0;
    int32_t m_bWarpPathRunning = 0;
    // The automatic travel's route and its goal.
    KVector<uint32_t> m_vecTravelRoute;
    KVector3 m_vTravelDest;
    // The battleground keys shown.
    int32_t m_nShownKeyNum = 0;
    // The key count the last grab aims at (the shown count reaches it when
    // the keys in flight arrive).
    int32_t m_nKeyTarget = 0;
    // The last closing title shown (tests and the debug overlay read it).
    KBasicString m_strLastBattleTitle;
    // The last count-down text (string 1269's seconds), -1 before any.
    int32_t m_nLastServerCloseSeconds = -1;
    // What the last talk messages did (the function begun, the error
    // result, the code of the last box asked).
    int32_t m_nLastNpcFunction = -1;
    int32_t m_nLastNpcTalkError = 0;
    int32_t m_nLastNpcFuncBox = 0;
    uint8_t m_byWalkFlag = 0;               // extra walkability bits (35/2)
    uint32_t m_adwLoginSpawnValue[2] = {};  // login spawn record, offsets 240 and 244
    // The server-close count-down (73/5): on, and its two time accumulators.
    int32_t m_bServerCloseCountDown = 0;
    double m_adServerCloseTime[2] = {};
    // The local patch version S2CCheckVersion loaded, -1 before.
    int32_t m_nLocalPatchVersion = -1;
    // The last broadcast's cells, and the last drop's box text and function
    // code (23, or 3 for cause 2).
    KVector<SGMTextCell> m_vecLastBroadcast;
    KBasicString m_strLastDropText;
    int32_t m_nLastDropFunctionCode = 0;
    // The text of the last revive offer (42/9) put in the box.
    KBasicString m_strReviveOfferText;
    // The PK value: at -10 or below the player is a forced target.
    int16_t m_sPKValue = 0;
    // The gathering tool is worn (SetGatherMotion) until UndressGatherItem.
    int32_t m_bGatherItemDressed = 0;
    // The walk toward a carrier point and its companion word.
    int32_t m_bTravel = 0;
    int32_t m_nTravelWord = 0;
    // A revive offer (message box 46) waits for the player's answer; the
    // box's open flag is the player's shared m_bConfirmBoxOpen.
    int32_t m_bReviveAsked = 0;
    // The string id of the last combat line a hit showed (0 none).
    uint32_t m_nLastHitText = 0;
    // The tip id the last guide tip popped (0 none).
    int32_t m_nLastGuideTip = 0;
    // The pawns the rule's box query found in the last frame (scratch).
    KVector<KActor*> m_vecpStealthScratch;
    // The potential aura's effect.
    KEmitterActor* m_pPotentialAura = nullptr;
    KBasicString m_strPotentialAura;  // the aura's (adapted) effect name, empty when none
    uint16_t m_wActorMask = 0xFFFF;  // 36/4 type 34: 0x8080 while masked
    // The string id of the last progression text shown and the last sound
    // asked for (tests and the debug overlay read them).
    uint32_t m_dwLastProgressText = 0;
    KBasicString m_strLastProgressSound;
};
