// CGuildManager: using the guild house's furniture (sitting at a seat
// point, attacking a piece), the server's answers to it, and the edit mode's
// start and end (the camera above a room, the edit controller).
#include <cstdio>

#include "furniture/FurnitureWindowRefresh.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/StringInfoManager.h"
#include "base/KPlayerFace.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "furniture/KFurnitureActor.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "pawn/ControllerCmd.h"
#include "minigames/PlayerMiniGameState.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KViewport.h"
#include "base/MainPlayerHooks.h"
#include "base/OrvansDialogKinds_Deity.h"
#include "base/OrvansDialogKinds_Guild.h"
#include "base/OrvansDialogKinds_Guild_FurnitureController2.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint8_t kUseRoute = 3, kUseMainType = 26;
constexpr uint8_t kUseSub = 85, kAtkSub = 91, kSellSub = 74, kManufactSub = 0x51;
constexpr int32_t kEditViewportMode = 4, kEditPitch = -3900;
constexpr int32_t kFurnitureManufactDebugLevel = 1;

// Packs a yaw into one byte, 256 steps to the turn. The unsigned cast and the mask make negative
// angles wrap: -16384 becomes 49152 and then 192. The handlers below undo it by multiplying by
// 256, so anything finer than 256 units is lost.
uint8_t YawByte(int32_t yaw) { return uint8_t((uint32_t(yaw) & 0xFFFF) / 256); }

// The actor the bridge knows by an object id, or null.
KActor* FurniturePawn(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    // While a message is being dispatched its own bridge is used; outside of that the open one
    // serves. Both may be missing, and the answer is then null.
    if (!bridge) bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    // The 64-bit id is handed over as its low and high halves. An id of 0 is not looked up and
    // gives null.
    if (bridge && id != 0) bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor);
    return actor;
}

// The camera back from the edit mode to `mode` and `look`. A chase mode
// needs the actor the camera chased before: the server may have destroyed
// it (the main player's 8/0) while the house was furnished. The camera then
// chases the main player the client holds now or, with none, keeps its
// place and mode.
void RestoreChaseCamera(KViewport* viewport, int32_t mode, int32_t look, const char16_t* who) {
    if (!viewport) return;
    const bool chasing = viewport->m_nChaseKind == KViewport::CHASE_ACTOR || viewport->m_nChaseKind == KViewport::CHASE_BONE;
    // The rescue is needed only when a chase mode is asked for, the camera is set to chase an
    // actor or a bone, and that actor no longer exists. Otherwise the modes are set directly.
    if ((mode == 1 || look == 1) && chasing && !viewport->GetChaseActor()) {
        KPlayerBase* main = GameClientBridge::MainPlayer();
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s the camera's chased actor is gone: %s\n", who,
                                            main ? u"it chases the main player" : u"it stays where it is");
        // Returns before SetMode, because a chase mode with nothing to follow must not be switched
        // on.
        if (!main) return;
        // The new target has to be in place before the mode is set below.
        main->CameraChasingMe();
    }
    viewport->SetMode(mode, look);
}

}  // namespace

// Seat points count from 0 and bone names from 1, with two digits: seat 0 is POS_01, seat 8 is
// POS_09, seat 9 is POS_10. The split at 10 keeps the leading zero off two-digit numbers.
KBasicString CGuildManager::SeatBoneName(int32_t seatPoint) {
    K_GUARD_BEGIN
    KBasicString name;
    const int32_t number = seatPoint + 1;
    if (number < 10)
        name.sprintf(u"POS_0%d", number);
    else
        name.sprintf(u"POS_%d", number);
    return name;
    K_GUARD_END(u"CGuildManager::SeatBoneName")
}

// On false both outputs are left as they were, so callers must test the answer before using them.
// On true m_pSelectedFurniture and its record are known to be non-null.
bool CGuildManager::SelectedFurnitureIds(uint8_t& slot, uint16_t& furnitureId) const {
    K_GUARD_BEGIN
    const KFurnitureActor* selected = m_pSelectedFurniture;
    if (!selected) return false;
    if (!selected->m_pFurnitureInfo) return false;
    slot = uint8_t(selected->m_pFurnitureInfo->dwSlotIndex);
    furnitureId = selected->m_pFurnitureInfo->wFurnitureID;
    return true;
    K_GUARD_END(u"CGuildManager::SelectedFurnitureIds")
}

// Answers 0 when the bone was found, else -1. Success also proves that the piece has a vision
// actor and that it is a KSkeletalMeshActor; the callers' static_cast without a further check
// depends on this.
int32_t CGuildManager::SeatBone(KFurnitureActor* actor, int32_t seatPoint, uint16_t& bone) {
    K_GUARD_BEGIN
    KActor* mesh = actor ? actor->m_pVisionActor : nullptr;
    if (!mesh || !mesh->IsKindOf(KRUNTIME_CLASS(KSkeletalMeshActor))) return -1;
    // The bone look-up answers 1 when it found the bone.
    return static_cast<KSkeletalMeshActor*>(mesh)->GetBoneIndexByName(SeatBoneName(seatPoint), bone) != 0 ? 0 : -1;
    K_GUARD_END(u"CGuildManager::SeatBone")
}

int CGuildManager::C2SUseFurniture(int32_t seatPoint) {
    K_GUARD_BEGIN
    uint8_t slot = 0;
    uint16_t id = 0;
    uint16_t bone = 0;
    // The order matters: SelectedFurnitureIds proves that a piece is chosen, and a negative seat
    // is refused before a bone name is built from it.
    if (!SelectedFurnitureIds(slot, id) || seatPoint < 0 || SeatBone(m_pSelectedFurniture, seatPoint, bone) != 0) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CGuildManager::C2SUseFurniture(%d): no seat of the chosen piece\n",
                                            seatPoint);
        return -1;
    }
    auto* mesh = static_cast<KSkeletalMeshActor*>(m_pSelectedFurniture->m_pVisionActor);
    CMessageWriter message;
    WriteProtoHeader(message, kUseRoute, kUseMainType, kUseSub);
    message.WriteU8(slot);
    message.WriteU8(uint8_t(seatPoint));
    // What is sent is the direction of the seat bone, not of the player, so the pawn ends up
    // facing the way the seat does.
    message.WriteU8(YawByte(mesh->GetBoneRotation(bone).yaw));
    message.WriteU8(0);
    message.WriteU16(0);
    message.WriteU16(id);
    // The host id closes a 16-byte body. The two zero writes before the furniture id are part of
    // that layout and keep the later fields at their offsets.
    message.WriteU64(HostId());
    const int sent = SendGameMessage(message, false);
    m_bUseFurniture = 1;
    return sent < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SUseFurniture")
}

// Unlike using a piece, attacking needs no seat bone; seatPoint appears only in the log line and
// is not sent.
int CGuildManager::C2SAtkFurniture(int32_t seatPoint) {
    K_GUARD_BEGIN
    uint8_t slot = 0;
    uint16_t id = 0;
    if (!SelectedFurnitureIds(slot, id)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CGuildManager::C2SAtkFurniture(%d): no piece chosen\n", seatPoint);
        return -1;
    }
    KPlayerBase* main = GameClientBridge::MainPlayer();
    KActor* mesh = m_pSelectedFurniture->m_pVisionActor;
    if (main && mesh) {
        // The player turns to face the piece first.
        main->TurnPawn(mesh->m_Pos, 0.0);
    }
    CMessageWriter message;
    WriteProtoHeader(message, kUseRoute, kUseMainType, kAtkSub);
    message.WriteU8(slot);
    // With no main player the direction goes out as 0. The yaw is read after TurnPawn was asked to
    // face the piece, so the order of the two must stay.
    message.WriteU8(main ? YawByte(main->m_Rot.yaw) : 0);
    message.WriteU16(id);
    message.WriteU64(HostId());
    const int sent = SendGameMessage(message, false);
    m_bUseFurniture = 1;
    return sent < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SAtkFurniture")
}

// Handles the answer that comes before the use itself. Byte 8 says whether it is allowed and byte
// 9 names the seat. Only a payload too short for these gives -1; a missing piece, player or
// controller counts as handled and gives 0.
int CGuildManager::S2CPreCheckUseFurniture(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(8, 2)) return -1;
    // A refusal drops the selection and ends the use that C2SUseFurniture had marked as begun.
    if (p.U8(8) == 0) {
        SetSelectFurniture(nullptr, 1);
        m_bUseFurniture = 0;
        return 0;
    }
    KFurnitureActor* selected = m_pSelectedFurniture;
    // The selection may have been cleared between the request and this answer, so it is tested
    // again.
    if (!selected || !selected->m_pVisionActor) return 0;
    const int32_t seatPoint = p.U8(9);
    const uint8_t useKind = selected->m_pFurnitureInfo ? selected->m_pFurnitureInfo->byUseKind : 0;
    KPlayerBase* main = GameClientBridge::MainPlayer();
    KPlayerController* controller = main ? main->GetPlayerController() : nullptr;
    if (!controller) return 0;
    // Kind 1 sends the player to the bone of the chosen seat; kind 2 sends it to the piece's own
    // position and needs no bone. Any other kind queues no command.
    if (useKind == 1) {
        uint16_t bone = 0;
        if (SeatBone(selected, seatPoint, bone) != 0) return 0;
        const KVector3 at = static_cast<KSkeletalMeshActor*>(selected->m_pVisionActor)->GetBonePosition(bone);
        controller->InsertCtrlCmd(new UseFurnitureCmd(controller, at, seatPoint, 1));
        m_bUseFurniture = 1;
    } else if (useKind == 2) {
        controller->InsertCtrlCmd(new UseFurnitureCmd(controller, selected->m_pVisionActor->m_Pos, seatPoint, 2));
        m_bUseFurniture = 1;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::S2CPreCheckUseFurniture")
}

int CGuildManager::S2CUseFurniture(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    // The 14 bytes are the pawn's id at 0, the result at 8, the seat at 9, the yaw at 10, the slot
    // at 11 and the furniture id at 12 and 13.
    if (!p.Has(0, 14)) return -1;
    KActor* actor = FurniturePawn(p.U64(0));
    KPlayerBase* pawn = GameClientBridge::AsPlayer(actor);
    if (!pawn) return 0;
    const bool isMain = GameClientBridge::AsMainPlayer(actor) != nullptr;
    if (p.U8(8) == 0) {
        // A refusal concerning another player must not touch the selection or the use flag, which
        // belong to this client's player.
        if (isMain) {
            SetSelectFurniture(nullptr, 1);
            m_bUseFurniture = 0;
        }
        return 0;
    }
    KRotation rotation = pawn->m_Rot;
    // The inverse of YawByte: 64 becomes 16384, a quarter turn. Pitch and roll keep the pawn's
    // present values.
    rotation.yaw = int32_t(p.U8(10)) * 256;
    pawn->SetRotation(rotation);
    // The main player gets no position here, since it reaches the seat through the queued
    // UseFurnitureCmd. Other pawns are set on the seat bone directly, and if the piece or the bone
    // is missing they only turn.
    if (isMain) {
        m_bUseFurniture = 1;
    } else if (KFurnitureActor* piece = GetFurnitureActor(p.U16(12), p.U8(11))) {
        uint16_t bone = 0;
        if (SeatBone(piece, p.U8(9), bone) == 0)
            pawn->SetPosition(static_cast<KSkeletalMeshActor*>(piece->m_pVisionActor)->GetBonePosition(bone));
    }
    // A seated pawn shows no deity-key aura; 26/90 brings it back.
    pawn->HideDeityKeyEffect();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CUseFurniture")
}

int CGuildManager::S2CUpdateUseFurniturePos(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    // The fields after the id differ from those of S2CUseFurniture: seat at 8, slot at 9 and
    // furniture id at 10, with no result or yaw byte.
    if (!p.Has(0, 12)) return -1;
    KActor* actor = FurniturePawn(p.U64(0));
    KPlayerBase* pawn = GameClientBridge::AsPlayer(actor);
    // The main player walks to its seat itself.
    if (!pawn || GameClientBridge::AsMainPlayer(actor)) return 0;
    KFurnitureActor* piece = GetFurnitureActor(p.U16(10), p.U8(9));
    uint16_t bone = 0;
    if (piece && SeatBone(piece, p.U8(8), bone) == 0)
        pawn->SetPosition(static_cast<KSkeletalMeshActor*>(piece->m_pVisionActor)->GetBonePosition(bone));
    return 0;
    K_GUARD_END(u"CGuildManager::S2CUpdateUseFurniturePos")
}

// Ends a use for any player. For the main player the use flag is cleared in every case, but the
// selection is dropped only when byte 8 is 1.
int CGuildManager::S2CNotUseFurniture(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, 9)) return -1;
    KActor* actor = FurniturePawn(p.U64(0));
    KPlayerBase* pawn = GameClientBridge::AsPlayer(actor);
    if (!pawn) return 0;
    if (GameClientBridge::AsMainPlayer(actor)) {
        if (p.U8(8) == 1) SetSelectFurniture(nullptr, 1);
        m_bUseFurniture = 0;
    }
    // Up from the piece: the aura hidden by the use shows again.
    pawn->ShowDeityKeyEffect();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CNotUseFurniture")
}

// Follows S2CUseFurniture without a seat: the pawn is turned but not moved, and its aura is left
// alone. Byte 8 is the result and byte 9 the yaw.
int CGuildManager::S2CAtkFurniture(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, 10)) return -1;
    KActor* actor = FurniturePawn(p.U64(0));
    KPlayerBase* pawn = GameClientBridge::AsPlayer(actor);
    if (!pawn) return 0;
    const bool isMain = GameClientBridge::AsMainPlayer(actor) != nullptr;
    if (p.U8(8) == 0) {
        if (isMain) {
            SetSelectFurniture(nullptr, 1);
            m_bUseFurniture = 0;
        }
        return 0;
    }
    KRotation rotation = pawn->m_Rot;
    rotation.yaw = int32_t(p.U8(9)) * 256;
    pawn->SetRotation(rotation);
    if (isMain) m_bUseFurniture = 1;
    return 0;
    K_GUARD_END(u"CGuildManager::S2CAtkFurniture")
}

// ---- the edit mode ----

void CGuildManager::OnStartEditHomeMode() {
    K_GUARD_BEGIN
    m_bEditHome = 1;
    if (KViewport* viewport = g_pActiveViewport) {
        // The old modes are saved only when they are not the edit mode itself. Starting the edit
        // mode twice would otherwise overwrite them, and OnEndEditHomeMode2 would return to mode
        // 4.
        if (viewport->m_nCameraMode != kEditViewportMode) m_anSavedCameraMode[0] = viewport->m_nCameraMode;
        if (viewport->m_nLookMode != kEditViewportMode) m_anSavedCameraMode[1] = viewport->m_nLookMode;
        viewport->SetMode(kEditViewportMode);
        const int32_t level = TerritoryLevel();
        // Picks the first room of the territory level: level 1 gives room 1, level 2 gives room 4.
        // A level below 1 falls back to room 1.
        const KVector3 camera = GetCameraPosInEditHomeMode(uint16_t(level >= 1 ? 3 * level - 2 : 1));
        viewport->m_Pos = camera;
        // The orbit centre is the camera's own place, so it starts with no distance between the
        // two.
        viewport->SetOrbitCenter(camera);
        viewport->SetRotation(KRotation{0, kEditPitch, 0});
    }
    if (KPlayerBase* main = GameClientBridge::MainPlayer())
        if (KMainPlayerController* controller = KPlayerFace(main).GetMainController())
            controller->SetControllerType(KMainPlayerController::kTypeFurniture);
    K_GUARD_END(u"CGuildManager::OnStartEditHomeMode")
}

// This ending goes to chase mode 1 whatever was active before, and works out the walkable cells
// again. OnEndEditHomeMode2 instead restores the saved modes and does not reset the cells.
void CGuildManager::OnEndEditHomeMode() {
    K_GUARD_BEGIN
    m_bEditHome = 0;
    m_bMovingFurniture = 0;
    RestoreChaseCamera(g_pActiveViewport, 1, 1, u"CGuildManager::OnEndEditHomeMode");
    if (KPlayerBase* main = GameClientBridge::MainPlayer())
        if (KMainPlayerController* controller = KPlayerFace(main).GetMainController())
            controller->SetControllerType(KMainPlayerController::kTypeNormal);
    ResetAllFurnitureWalkableInfo();
    // The screen leaves the edit mode's UI; the guard-key bar, when it is
    // on show, comes back to the front.
    if (KWindowManager::Exists()) {
        KWindowManager::NotifyGameUIEvent(1);
        KWindowManager* windows = KWindowManager::Instance();
        KDialogBase* guard = windows->GetDialog(eDialog_GuardKeyDlg);
        // Showing the bar again brings it forward. A hidden one is left alone, because this call
        // would make it appear.
        if (guard && !guard->IsHidden()) windows->ShowDialog(eShow_Display | eShow_Focus, eDialog_GuardKeyDlg, 0);
    }
    K_GUARD_END(u"CGuildManager::OnEndEditHomeMode")
}

void CGuildManager::OnEndEditHomeMode2() {
    K_GUARD_BEGIN
    m_bEditHome = 0;
    m_bMovingFurniture = 0;
    // Relies on OnStartEditHomeMode having stored the camera and look modes in this order.
    RestoreChaseCamera(g_pActiveViewport, m_anSavedCameraMode[0], m_anSavedCameraMode[1],
                       u"CGuildManager::OnEndEditHomeMode2");
    if (KPlayerBase* main = GameClientBridge::MainPlayer())
        if (KMainPlayerController* controller = KPlayerFace(main).GetMainController())
            controller->SetControllerType(KMainPlayerController::kTypeNormal);
    // Both controller windows close and the screen goes back to the layout
    // it had before the edit mode.
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        windows->ShowDialog(eShow_Hide, eDialog_FurnitureControllerDlg, 0);
        windows->ShowDialog(eShow_Hide, eDialog_FurnitureController2Dlg, 0);
        windows->TrunMode();
    }
    K_GUARD_END(u"CGuildManager::OnEndEditHomeMode2")
}

// Answers 0 for a code dealt with here and 1 for one it does not know, so the caller can tell the
// two apart.
int CGuildManager::OnFurnitureNotice(uint8_t code) {
    K_GUARD_BEGIN
    switch (code) {
    case 83: OnStartEditHomeMode(); return 0;
    case 84: OnEndEditHomeMode(); return 0;
    case 91:
        SetSelectFurniture(nullptr, 1);
        m_bUseFurniture = 0;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18418);
        return 0;
    default: return 1;
    }
    K_GUARD_END(u"CGuildManager::OnFurnitureNotice")
}

// ---- territory invitations ----

int CGuildManager::C2SEnterGuildTerrior(uint64_t key, uint8_t answer) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, GuildWire::kRouteCentre, GuildWire::kMainType, kEnterTerritorySub);
    message.WriteU8(0);
    message.WriteU8(answer);
    message.WriteU16(0);
    message.WriteU64(key);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SEnterGuildTerrior")
}

int CGuildManager::S2CGuildTerriorInvitation(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    if (!payload || size != kTerritoryInvitationBytes) return -1;
    const GuildWire::SGuildPayload p{payload, size};
    // The names are read within their 17-unit fields.
    const KBasicString inviter = p.Text(16, 17), second = p.Text(50, 17);
    const uint64_t key = p.U64(8);
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    uint8_t answer = 2;
    // The null test comes first so that the later branches can use main freely.
    if (!main || !main->CheckIsLegalCommand(kTerritoryInviteCommand)) {
        answer = 2;
    } else if (SMainPlayerHooks::IsBlackListedName(inviter)) {
        answer = 1;
    } else if (main->MiniGameState().IsLittleGameBusy() || main->IsDead()) {
        answer = 2;  // busy (in a mini-game, or dead): cannot answer now
    } else if (!main->m_bConfirmBoxOpen) {
        main->m_bConfirmBoxOpen = 1;
        KOrvansWindowManager::MessageBox(18430, inviter, second, 0, 24, main, &KPlayerBase::MessageDlgCallBack, 1, 1, 1,
                                         0, kTerritoryInviteBoxCode, 0, payload, int32_t(size), 0.0f, 0, 0, 0);
        // No answer goes out yet: it is sent once the player has decided. Falling through would
        // send 2 at once.
        return 0;
    }
    C2SEnterGuildTerrior(key, answer);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGuildTerriorInvitation")
}

void CGuildManager::GuildTerriorInviteAnswer(bool confirmed, const uint8_t* data, int32_t size) {
    K_GUARD_BEGIN
    if (!data || size != int32_t(kTerritoryInvitationBytes)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CGuildManager::GuildTerriorInviteAnswer: %d bytes of box data\n", size);
        return;
    }
    const GuildWire::SGuildPayload p{data, size_t(size)};
    // Only an accepted invitation changes the stored host id, taken from the first 8 bytes and
    // split into halves. It is set before the answer is sent; a refusal leaves the present host as
    // it was.
    if (confirmed) {
        const uint64_t host = p.U64(0);
        m_dwHostIdLow = uint32_t(host);
        m_dwHostIdHigh = uint32_t(host >> 32);
    }
    C2SEnterGuildTerrior(p.U64(8), confirmed ? 0 : 1);
    K_GUARD_END(u"CGuildManager::GuildTerriorInviteAnswer")
}

// ---- selling and manufacturing ----

int CGuildManager::OnSellFurniture(const SFurnitureInfo& record) {
    K_GUARD_BEGIN
    if (record.byStored != 1) {
        // Only a stored piece is sold.
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18425);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kUseRoute, kUseMainType, kSellSub);
    message.WriteU64(SMainPlayerHooks::PawnObjectId());
    message.WriteU16(record.wFurnitureID);
    message.WriteU16(record.wCondition);
    message.WriteU8(uint8_t(record.dwSlotIndex));
    message.WriteU8(0);
    message.WriteU16(0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::OnSellFurniture")
}

// The array reference makes the compiler insist on exactly 16 bytes, so no length test is needed.
// They are sent in order and unchanged.
int CGuildManager::C2SFurnitureManufact(const uint8_t (&order)[16]) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kUseRoute, kUseMainType, kManufactSub);
    for (uint8_t byte : order) message.WriteU8(byte);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SFurnitureManufact")
}

int CGuildManager::S2CFurnitureManufact(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const GuildWire::SGuildPayload p{payload, size};
    if (!p.Has(0, 1)) return -1;
    // Tells the window before the result is looked at, so that it hears of the answer even when
    // the result is a refusal or an unknown code.
    FurnitureWindowRefresh::ManufactAnswered();
    const uint8_t result = p.U8(0);
    // Made (1) and failed (4) show over the main player, by region (the
    // making family's effects: success and failure).
    if (result == 1 || result == 4)
        if (KPlayerBase* main = KPlayerBase::s_pMainPlayer) main->SpawnCraftingEffect(main, 1, result == 1 ? 0 : 2);
    // 1 made, 2 and 3 their refusals, 0, 4 and 5 failed; another is only a debug line.
    static constexpr uint32_t kTexts[6] = {18423, 18420, 18421, 18422, 18423, 18423};
    // This guard also protects the table: kTexts has entries for 0 to 5 only, so the look-up at
    // the end must not be reached with a larger result.
    if (result > 5) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"Debug：S2CFurnitureManufact() byRetval=%d\n", int32_t(result));
        // This line reaches the chat window only at debug level 1, the most
        // detailed one; the "!Debug" command's level 13 leaves it in the log.
        if (DebugMessageLevel == kFurnitureManufactDebugLevel && CStringInfoManager::Exists()) {
            KBasicString line;
            line.sprintf(u"Debug：S2CFurnitureManufact() byRetval=%d", int32_t(result));
            CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
        }
        return 0;
    }
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kTexts[result]);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CFurnitureManufact")
}
