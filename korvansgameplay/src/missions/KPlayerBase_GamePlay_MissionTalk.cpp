// The player's side of the NPC talk: the NPC function requests (54/0-4),
// the view toggle every NPC function window calls, the talk request (56/1)
// and the talk reply (56/5), which becomes a talk reply record for the talk
// window or the NPC menu.
#include "pawn/KPlayerBase.h"

#include "base/NpcTalkResponse.h"
#include "base/OrvansDialogKinds_Mail.h"
#include "base/OrvansDialogKinds_Mail_WriteMail.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/MissionManager.h"
#include "missions/MissionMessages.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerController.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"

namespace {

constexpr const char16_t* kTalkSource = u"src\\KPlayerBase_GamePlay_Mission";
constexpr int kTalkLogCategory = 13;
// The only mission type S2CTalkResponse passes on to the windows; replies of other types are
// dropped.
constexpr uint8_t kTalkMissionType = 12;
// Divides the script ids of a reply: smaller ids are quest scripts, ids from here on are NPC
// scripts with this base added. 1000000123 is NPC script 123.
constexpr uint32_t kNpcScriptBase = 1000000000u;

void PlayerTalkDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Builds the line only after both checks have passed, so nothing is formatted while debug output
// is off.
void PlayerTalkDebugValue(const char16_t* text, int64_t value) {
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KStringStream line;
    line << text << (long long)(value);
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
}

// The result codes of a refused talk and the strings they show.
uint32_t TalkResultString(uint8_t result) {
    // Codes 11 and 17 share one text. 0 means that the code has no text, which S2CTalkResponse
    // reports as a failure instead of showing a message.
    switch (result) {
    case 1: return 51607;
    case 2: return 51606;
    case 3: return 51608;
    case 4: return 51609;
    case 5: return 51610;
    case 6: return 51612;
    case 7: return 1253;
    case 11: return 51613;
    case 12: return 51601;
    case 13: return 51614;
    case 14: return 7201;
    case 15: return 50045;
    case 16: return 51616;
    case 17: return 51613;
    case 19: return 19175;
    default: return 0;
    }
}

// The command a script line stands for: its CHECK word for a test, else
// its left-hand word.
SNpcTalkItem TalkItemOf(const SMissionScriptCmd& cmd) {
    SNpcTalkItem item;
    // When the first word is 1 or 2 the line is a test and its second word names the command;
    // otherwise the first word is the command itself.
    item.wItemType = uint16_t((cmd.nFuncType1 == 1 || cmd.nFuncType1 == 2) ? cmd.nFuncType2 : cmd.nFuncType1);
    const int32_t argc = cmd.nArguCount;
    // Arguments past nArguCount read as 0, so a line with two arguments gets 0 in both byte
    // parameters. The third and fourth arguments keep only their low 8 bits.
    auto arg = [&](int32_t i) { return i < argc ? cmd.i64Argu[i] : 0; };
    item.qwPARAM1 = uint64_t(arg(0));
    item.qwPARAM2 = uint64_t(arg(1));
    item.byParam2 = uint8_t(arg(2));
    item.byParam3 = uint8_t(arg(3));
    return item;
}

}  // namespace

// ---- the requests --------------------------------------------------------------

int KPlayerBase::C2SNPCFuncBegin(uint64_t npcObjectId, uint8_t function, uint8_t subCommand, uint8_t value1,
                                 uint8_t value2) {
    // The single exit for all NPC function requests of this class. A sub command above 4 is logged
    // and refused with -1 before anything is sent.
    K_GUARD_BEGIN
    if (subCommand > 4) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kTalkLogCategory,
                                            u"KPlayerBase::C2SNPCFuncBegin: sub command %d, 0-4 sent\n",
                                            int32_t(subCommand));
        return -1;
    }
    // A command that is not legal at the moment is dropped quietly with 0, so a result of 0 does
    // not prove that a request went out.
    if (s_pMainPlayer && !s_pMainPlayer->CheckIsLegalCommand(kLegalCommandNpcFunc)) return 0;
    // The sub command travels as the message's sub type; the record carries only the function, the
    // two values and the NPC.
    return SendRecord(eDestServerType_Game, eMainFuncType_NPCTalk, subCommand,
                      SNpcFuncRequest{function, value1, value2, npcObjectId});
    K_GUARD_END(u"KPlayerBase::C2SNPCFuncBegin")
}

int KPlayerBase::NpcFuncForClickEvent(KPawnBase* npc) {
    K_GUARD_BEGIN
    if (!npc) return 0;
    // The clicked NPC is the one the player talks to from now on (the
    // server's answer to the talk names it again), so a talk reply that
    // comes first finds it.
    if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) menu->SetTalkNpcID(uint64_t(npc->m_nObjectID));
    // Sub command 0 starts the talk. The menu has to know the NPC before this is sent, because
    // SelectNpcFuncByTarget, ToggleNpcFuncView and StopClientNpcTalk take their NPC from it.
    return C2SNPCFuncBegin(uint64_t(npc->m_nObjectID), kNpcTalkFunction, 0, 0, 0);
    K_GUARD_END(u"KPlayerBase::NpcFuncForClickEvent")
}

int KPlayerBase::SelectNpcFuncByTarget(int32_t function, int32_t open) {
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    // The target is the NPC remembered by the menu. Without a menu or once that pawn is gone
    // nothing is sent and -1 is returned.
    KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr;
    if (!npc) {
        PlayerTalkDebug(u"DEBUG:SelectNpcFuncByTarget()");
        return -1;
    }
    // Sub command 1 opens the function and 2 closes it, the same pair ToggleNpcFuncView sends for
    // flag 2.
    return C2SNPCFuncBegin(uint64_t(npc->m_nObjectID), uint8_t(function), open ? 1 : 2, 0, 0);
    K_GUARD_END(u"KPlayerBase::SelectNpcFuncByTarget")
}

void KPlayerBase::ToggleNpcFuncView(int32_t eFlag, int32_t eNpcFunc, int32_t bRequest) {
    K_GUARD_BEGIN
    // The last kKeptNpcFuncViewRequests calls are kept: every function
    // window calls this as it opens and closes, all session long.
    if (m_vecNpcFuncViewRequest.Count() >= kKeptNpcFuncViewRequests) m_vecNpcFuncViewRequest.RemoveAt(0);
    // The oldest request is removed before the new one is added, so the list does not grow past
    // the limit. The request is recorded even if no NPC is found below and nothing is sent.
    m_vecNpcFuncViewRequest.PushBack(SNpcFuncViewRequest{eFlag, eNpcFunc, bRequest});
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!menu) K_FATAL_ASSERT(kTalkSource, 3704, u"ToggleNpcFuncView ERROR, pDlg=NULL");
    KPawnBase* npc = menu->GetTalkNpcPawn();
    if (!npc) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists()) {
            KStringStream line;
            line << u"Debug：ToggleNpcFuncView() eLifeFlag=" << eFlag << u", eNpcFunc=" << eNpcFunc
                 << u", bRequest=" << bRequest;
            CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
        }
        return;
    }
    const uint64_t npcId = uint64_t(npc->m_nObjectID);
    switch (eFlag) {
    case 2:
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWNPCMENU) && m_bNeedRefreshNPCMenu) {
            // Cleared before the conditions are checked, so one refresh request is used up by the
            // first call with flag 2, whether or not the menu is shown.
            m_bNeedRefreshNPCMenu = 0;
            KNPCDescribe* describe = nullptr;
            // Only a KNPCBase carries the NPC id needed for the description; another kind of pawn
            // skips the menu. The menu is shown again only if its first level has more than one
            // entry to choose from.
            auto* npcPawn = dynamic_cast<KNPCBase*>(npc);
            if (npcPawn && CNPCManager::Exists() &&
                CNPCManager::Instance()->GetNPCDescribe(npcPawn->m_nNPCID, describe) == 0 && describe &&
                describe->QueryNpcMenuCount_L1() > 1)
                menu->ShowNpcMenu(npc);
        }
        // Opening sends sub command 1 with the first value set to 1, closing sends 2 with both
        // values 0.
        if (bRequest)
            C2SNPCFuncBegin(npcId, uint8_t(eNpcFunc), 1, 1, 0);
        else
            C2SNPCFuncBegin(npcId, uint8_t(eNpcFunc), 2, 0, 0);
        return;
    // Flags 3 and 4 concern the talk itself, so they send the talk function and ignore eNpcFunc
    // and bRequest.
    case 3: C2SNPCFuncBegin(npcId, kNpcTalkFunction, 3, 0, 0); return;
    case 4: C2SNPCFuncBegin(npcId, kNpcTalkFunction, 4, 0, 0); return;
    default: {
        const KPlayerController* controller = GetPlayerController();
        // Logged before the assert, so the flag and controller state are on record when it fires.
        // Only the low 32 bits of the object id are written.
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kTalkLogCategory,
                                            u"ToggleNpcFuncView() eFlag=%d, inState=%d nNpcID=%d\n", eFlag,
                                            controller ? controller->GetCurrentStateID() : -1, int32_t(uint32_t(npcId)));
        K_FATAL_ASSERT(kTalkSource, 3773, u"ERROR");
    }
    }
    K_GUARD_END(u"KPlayerBase::ToggleNpcFuncView")
}

// Ends the NPC talk on this side: the exclusive windows hide and the
// talking NPC says goodbye.
void KPlayerBase::StopClientNpcTalk(int32_t value) {
    K_GUARD_BEGIN
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr;
    // Without a talking NPC nothing happens at all: the windows stay open too, since they are
    // hidden only after this check.
    if (!npc) return;
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        windows->HideAllExclusiveDialog(0);
        // The mail reading and writing windows of the interface in use.
        const bool newMail = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMAILUI);
        const uint16_t read = newMail ? uint16_t(eDialog_ReadMailDlg_NEW) : uint16_t(eDialog_ReadMailDlg);
        const uint16_t write = newMail ? uint16_t(eDialog_WriteMailDlg_NEW) : uint16_t(eDialog_WriteMailDlg);
        for (uint16_t kind : {read, write})
            if (KDialogBase* mail = windows->GetDialog(kind)) mail->ShowWindow(eShow_Hide, 0);
    }
    npc->PlayScriptByNpcSequence(KBasicString(u"BEHAVIOR"), KBasicString(u"GOODBYE"), 0, value);
    K_GUARD_END(u"KPlayerBase::StopClientNpcTalk")
}

// ---- the talk reply ------------------------------------------------------------------

int KPlayerBase::S2CTalkResponse(CMessageReader& message) {
    // The reply is validated in steps, head, count, remaining bytes, script and each index, and
    // only then handed to a window. A failure on the way returns -1 and frees the partly filled
    // reply.
    K_GUARD_BEGIN
    STalkReplyHead head;
    if (!ReadRecord(message, head)) return -1;
    // Must precede the loop below, which uses this count to fill the reply's fixed item array.
    if (head.wCount > SNpcTalkResponse::kMaxItems) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kTalkLogCategory,
                                            u"KPlayerBase::S2CTalkResponse: %d commands, at most %d taken; dropped\n",
                                            int32_t(head.wCount), SNpcTalkResponse::kMaxItems);
        return -1;
    }
    // Each command is a 2-byte index, so 3 commands need 6 more bytes. After this check the U16
    // reads in the loop cannot run past the message.
    if (!message.Has(size_t(head.wCount) * 2)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kTalkLogCategory,
                                            u"KPlayerBase::S2CTalkResponse: %d bytes for %d commands (%d needed); dropped\n",
                                            int32_t(message.Size()), int32_t(head.wCount),
                                            STalkReplyHead::kBytes + 2 * int32_t(head.wCount));
        return -1;
    }
    auto reply = std::make_unique<SNpcTalkResponse>();
    reply->byMissionType = head.byMissionType;
    reply->wCount = head.wCount;
    reply->wNpcID = head.wNpcID;
    reply->dwItemID = head.dwItemID;
    reply->dwTalkCode = head.dwTalkCode;
    reply->byDisplayMode = head.byDisplayMode;

    const MissionScriptList* script = nullptr;
    if (!CMissionManager::Exists()) return -1;
    CMissionManager* missions = CMissionManager::Instance();
    // The server sends only line numbers; the commands come from the client's own script. Id 57
    // looks up quest script 57, id 1000000057 NPC script 57.
    const int found = head.dwScriptID < kNpcScriptBase
                          ? missions->GetScript4Quest(int32_t(head.dwScriptID), script)
                          : missions->GetScript4Npc(int32_t(head.dwScriptID - kNpcScriptBase), script);
    if (found != 0 || !script) return -1;
    for (int32_t i = 0; i < head.wCount; ++i) {
        const uint16_t index = message.U16();
        // One index past the script's end drops the whole reply, so no window receives a list with
        // missing commands.
        if (int32_t(index) >= script->Count()) return -1;
        reply->arrItem[size_t(i)] = TalkItemOf((*script)[index]);
    }
    if (reply->byMissionType != kTalkMissionType) {
        PlayerTalkDebugValue(u"DEBUG: S2CTalkResponse() EMissionType=", reply->byMissionType);
        return -1;
    }
    if (head.byResult == 0) {
        const KPlayerController* controller = GetPlayerController();
        // A missing controller gives -1, which fails the state test below and stops the talk just
        // like a wrong state.
        const int32_t state = controller ? controller->GetCurrentStateID() : -1;
        // An accepted reply may arrive after the player has moved on to another state. It is then
        // ignored with 0, since the message itself was in order.
        if (state != 2 && state != 7) {
            PlayerTalkDebug(u"DEBUG:S2CTalkResponse() state error, Stop Talk");
            return 0;
        }
        const bool newMenu = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWNPCMENU);
        // With the new menu switched off the display mode does not matter and every reply goes to
        // the talk window.
        if (!newMenu || reply->byDisplayMode == 0) {
            if (KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find()) {
                // The id is copied first: argument evaluation order is not fixed, and the move
                // could empty reply before its field is read.
                const uint16_t npcId = reply->wNpcID;
                talk->ResponseNpcTalk(npcId, std::move(reply));
            }
        } else if (reply->byDisplayMode == 1) {
            if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) menu->SetNPCMenu2(std::move(reply));
        } else if (reply->byDisplayMode == 2) {
            // Mode 2 does not pass the reply's commands on. It shows the menu for the remembered
            // NPC, or just opens the menu window when there is none.
            KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
            KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr;
            if (npc)
                menu->ShowNpcMenu(npc);
            else if (KWindowManager::Exists())
                KWindowManager::Instance()->ShowDialog(18, KOrvanNpcMenuDlg::kKind, 0);
        }
        return 0;
    }
    // A refusal with a known text counts as handled and returns 0. An unknown code leaves only a
    // debug line and returns -1.
    if (const uint32_t text = TalkResultString(head.byResult)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
        return 0;
    }
    PlayerTalkDebugValue(u"DEBUG: S2CTalkResponse() byErrFunc=", head.byErrFunc);
    return -1;
    K_GUARD_END(u"KPlayerBase::S2CTalkResponse")
}
