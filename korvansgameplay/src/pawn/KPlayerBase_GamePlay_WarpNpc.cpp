// KPlayerBase: the warps through the NPC the player talks to (docs/warps.md,
// "Requests and results"): a warp record of the NPC (34/2), the DNA and
// marriage instances (34/3, 34/14) and the life-skill instance (34/9).
//
// Each needs the NPC menu window and its talking NPC (34/2 also the NPC
// record window, and sends 0 for the NPC when there is none). Without them
// the request is not sent: a line is logged, string 8000 is shown and the
// input is left unlocked, so the player can go on.
#include "pawn/KPlayerBase.h"

#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/KOrvanNPCRecordDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KPawnBase.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerWarp.h"
#include "world/WarpRecordManager.h"

// The menu's talking NPC as a pawn (declared in npc/KOrvanNpcMenuDlg.h):
// the pawns are this area's, and the NPC warps are its only reader.
KPawnBase* KOrvanNpcMenuDlg::GetTalkNpcPawn() const {
    K_GUARD_BEGIN
    if (m_i64TalkNpcID == 0) return nullptr;
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    if (!bridge) return nullptr;
    auto notice = [](const char16_t* text) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
    };
    KActor* actor = nullptr;
    if (bridge->FindKActor(uint32_t(m_i64TalkNpcID), uint32_t(m_i64TalkNpcID >> 32), &actor) != 1 || !actor) {
        notice(u"Debug: KOrvanNpcMenuDlg::GetTalkNpcPawn()2 NULL");
        return nullptr;
    }
    // Only an NPC proper talks: a player, a pet or another actor under the
    // id is no talking NPC.
    if (actor->GetActorKind() != KPawnBase::kNPCActorKind) {
        notice(u"Debug: KOrvanNpcMenuDlg::GetTalkNpcPawn() NULL");
        return nullptr;
    }
    return KPawnBase::FromActor(actor);
    K_GUARD_END(u"KOrvanNpcMenuDlg::GetTalkNpcPawn")
}

namespace {

// The warp records' look-up of an object in view (CWarpRecordManager): an
// NPC pawn the open bridge knows, with its NPC id.
bool FindNpcInView(uint32_t idLow, uint32_t idHigh, CWarpRecordManager::SNPCView& out) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(idLow, idHigh, &actor) != 1 || !actor) return false;
    if (!KPawnBase::IsPawnKind(actor->GetActorKind())) return false;
    auto* npc = dynamic_cast<KNPCBase*>(KPawnBase::FromActor(actor));
    out = CWarpRecordManager::SNPCView{};
    if (!npc) return true;
    out.bIsNPC = 1;
    out.bIsFunctionNPC = npc->IsFunctionNPC() ? 1 : 0;
    out.nNpcID = npc->m_nNPCID;
    return true;
}

// Installed before any window asks (the manager's own default sees none).
const bool kNpcFinderInstalled = (CWarpRecordManager::s_pfnFindNPC = &FindNpcInView, true);

constexpr uint8_t kNpcWarpMainType = 34;
constexpr int kNpcWarpLogCategory = 13;
constexpr uint32_t kNpcWarpFailedText = 8000;

uint64_t NpcObjectId(const KPawnBase* npc) { return npc ? uint64_t(npc->m_nObjectID) : 0; }

// The menu window and its talking NPC, or null with the refusal logged.
KPawnBase* TalkingNpcForWarp(const KPlayerBase& player) {
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!menu) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNpcWarpLogCategory,
                                            u"OnNpcWarpPlayer ERROR, pNPCMenuDlg=NULL\n");
        return nullptr;
    }
    KPawnBase* npc = menu->GetTalkNpcPawn();
    if (!npc) {
        const KPlayerController* controller = player.GetPlayerController();
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kNpcWarpLogCategory,
                                            u"OnNpcWarpPlayer() pNPC Notfound, inState=%d\n",
                                            controller ? controller->GetCurrentStateID() : -1);
    }
    return npc;
}

// A refused NPC warp: unlocked, 8000 shown; -1.
int RefuseNpcWarp(KPlayerBase& player) {
    if (player.m_bMainPlayer) {
        UnlockInputForWarp(player);
        ShowPlayerText(player, kNpcWarpFailedText);
    }
    return -1;
}

// 34/3 and 34/14: the talking NPC's id and the button's index.
int SendNpcInstanceWarp(KPlayerBase& player, uint8_t byCmdType, uint8_t index) {
    KPawnBase* npc = TalkingNpcForWarp(player);
    if (!npc) {
        return RefuseNpcWarp(player);
    }
    if (player.m_bMainPlayer) LockInputForWarp(player);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kNpcWarpMainType, byCmdType);
    message.WriteU64(NpcObjectId(npc));
    message.WriteU8(index);
    message.WriteZeros(3);
    const int result = SendGameMessage(message, false);
    if (result < 0 && player.m_bMainPlayer) UnlockInputForWarp(player);
    return result;
}

}  // namespace

int KPlayerBase::StartWarpByNpc() {
    K_GUARD_BEGIN
    KOrvanNPCRecordDlg* records = KOrvanNPCRecordDlg::Find();
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!records || !menu) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kNpcWarpLogCategory,
                                            records ? u"OnNpcWarpPlayer ERROR, pNPCMenuDlg=NULL\n"
                                                    : u"OnNpcWarpPlayer ERROR, pNpcRecordDlg=NULL\n");
        return RefuseNpcWarp(*this);
    }
    if (m_bMainPlayer) LockInputForWarp(*this);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kNpcWarpMainType, 2);
    message.WriteZeros(4);
    message.WriteU32(records->GetChosenRecord());
    message.WriteU64(NpcObjectId(menu->GetTalkNpcPawn()));
    const int result = SendGameMessage(message, false);
    if (result < 0) {
        if (m_bMainPlayer) UnlockInputForWarp(*this);
        return result;
    }
    records->ClearChosenRecord();
    return result;
    K_GUARD_END(u"KPlayerBase::StartWarpByNpc")
}

int KPlayerBase::StartDNAWarpByNpc(uint8_t index) {
    K_GUARD_BEGIN
    return SendNpcInstanceWarp(*this, 3, index);
    K_GUARD_END(u"KPlayerBase::StartDNAWarpByNpc")
}

int KPlayerBase::StartMarriageWarpByNpc(uint8_t index) {
    K_GUARD_BEGIN
    return SendNpcInstanceWarp(*this, 14, index);
    K_GUARD_END(u"KPlayerBase::StartMarriageWarpByNpc")
}

// The life-skill instance: the kind and value of the chosen record (the
// ticket's backpack index and item id).
int KPlayerBase::StartLifeSkillInstanceWarp(uint8_t kind, uint32_t value) {
    K_GUARD_BEGIN
    KPawnBase* npc = TalkingNpcForWarp(*this);
    if (!npc) {
        return RefuseNpcWarp(*this);
    }
    if (m_bMainPlayer) LockInputForWarp(*this);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kNpcWarpMainType, 9);
    message.WriteZeros(2);
    message.WriteU8(kind);
    message.WriteU8(0);
    message.WriteU32(value);
    message.WriteU64(NpcObjectId(npc));
    const int result = SendGameMessage(message, false);
    if (result < 0 && m_bMainPlayer) UnlockInputForWarp(*this);
    return result;
    K_GUARD_END(u"KPlayerBase::StartLifeSkillInstanceWarp")
}
