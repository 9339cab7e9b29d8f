// KPlayerBase: the server's answers of an NPC talk (54/0-54/4): the talk's
// start and menu, a function's start (its window), its end, the talk's end,
// the error results, and the ghost NPCs' talk events (36/4 kind 18)
// (docs/pawns.md, "NPC talk answers").
#include "MessageWriter.h"
#include "base/DeityKeyWindowHooks.h"
#include "base/GameMessageHooks.h"
#include "base/MissionHooks.h"
#include "base/NpcShopHooks.h"
#include "base/OrvansDialogKinds_Script.h"
#include "files/KSystemConfig.h"
#include "items/KOrvanItemManufactDlg.h"
#include "items/KOrvanSiegeManufactDlg.h"
#include "pawn/PlayerPawnState.h"
#include "world/NPCManager.h"
#include "bridge/GameClientBridge.h"
#include "items/ItemManager.h"
#include "base/PlayerActivityHooks.h"
#include "base/PlayerChatHooks.h"
#include "guild/PlayerGuildWindows.h"
#include "base/PlayerMailHooks.h"
#include "base/PlayerPetHooks.h"
#include "base/PlayerPvpHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "items/KOrvanEquipIdentifyDlg.h"
#include "items/KOrvanGrowWeaponDlg.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "npc/KOrvanNPCDNAViewDataDlg.h"
#include "npc/KOrvanNPCRecordDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerNpcTalk.h"
#include "base/TradeWindowHooks.h"
#include "pawn/KPlayerController.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"
#include "npc/KOrvanSerialNumberDlgs.h"

namespace {

constexpr int32_t kNpcTalkLogCategory = 13;
constexpr int32_t kStateIdle = 2;
constexpr int32_t kPlayerStand = 2;
constexpr int32_t kPlayerTalk = 7;
// 112 has two uses: EndNpcTalk sends it as the function that ends the whole talk, and
// S2CNpcTalk_BeginMain compares it with what the NPC's description gives for MISSION.
constexpr int32_t kFunctionNone = 112;
constexpr int32_t kForfeitCost = 5000;
constexpr uint16_t kForfeitBox = 17;

// 54/x: the function code, the result, then the NPC at offset 4.
struct SNpcTalkRecord {
    // The zero defaults count: when ReadTalk refuses a short message the record stays at 0, and
    // S2CNpcTalk_Error then lands in its default branch.
    uint8_t byFunction = 0;
    uint8_t byResult = 0;
    uint64_t qwNpcID = 0;
    GAME_RECORD(SNpcTalkRecord, byFunction, byResult, KPad{2}, qwNpcID)
};

// The result and function bytes are all 54/1-54/4 need; 54/0 reads the NPC.
bool ReadTalk(CMessageReader& message, SNpcTalkRecord& record, size_t least) {
    // The least argument is both the smallest size accepted and the choice of layout: 2 reads the
    // two leading bytes, 12 also skips the padding and reads the NPC's ID (1 + 1 + 2 + 8 bytes).
    if (message.Size() < least) return false;
    // Reading goes through a copy, so the caller's reader stays where it was and the same message
    // can be handed on to S2CNpcTalk_Error, which parses it again from its first byte.
    CMessageReader copy(message);
    copy.ReadU8(record.byFunction);
    copy.ReadU8(record.byResult);
    if (least >= 12) {
        copy.Skip(2);
        copy.ReadU64(record.qwNpcID);
    }
    return copy.Ok();
}

void DebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void ShowString(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// A missing function manager or option table counts as switched off, so a feature behind a switch
// stays closed until its options are loaded.
bool SwitchOn(int number) {
    return CSysFunctionManager::Exists() && CSysFunctionManager::Instance()->m_pFunctionOption &&
           CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(number) != 0;
}

// Null means either no window manager or no such window. A non-null result therefore also proves
// that the manager exists, which ShowIfHidden and the deity-key case rely on when they call it
// unchecked.
KDialogBase* Dialog(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

// Callers run this before they show their own window; the other way round, the new window could be
// hidden along with the rest.
void HideAll() {
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideAllExclusiveDialog(0);
}

void Show(uint16_t kind, int32_t flags = 18) {
    if (KDialogBase* dialog = Dialog(kind)) dialog->ShowWindow(flags, 0);
}

// The functions whose window only opens: hide all, then show it.
struct SFunctionWindow {
    int32_t function;
    uint16_t dialog;
};
// S2CNpcTalk_BeginFunc searches these rows before its switch, so a function listed here never
// reaches BeginFunctionWindow. Function 44, for instance, opens window 272 and the handler
// returns.
constexpr SFunctionWindow kPlainWindows[] = {
    {44, 272}, {77, 1571},
};

// Shows a window through the window manager when it exists and is hidden.
bool ShowIfHidden(uint16_t kind, int32_t flags = 18) {
    KDialogBase* dialog = Dialog(kind);
    // False covers both a missing window and one already open. The item exchange uses the answer
    // to hand over its list only when the window has just been opened.
    if (!dialog || !dialog->IsHidden()) return false;
    KWindowManager::Instance()->ShowDialog(flags, kind, 0);
    return true;
}

// The functions whose windows' contents come with their features: the
// window steps the talk takes now, and the operation each names.
bool BeginFunctionWindow(int32_t function) {
    // True means that the function is known here, not that a window opened: a switched-off feature
    // or a missing dialog still returns true. False lets the caller go on to its debug text for
    // unknown functions.
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    switch (function) {
    case 8:
        // The guild NPC window learns the NPC's description only: it opens
        // on the server's answer to the guild functions (26/30).
        if (SPlayerGuildWindows::HasNpcWindow())
            if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find())
                SPlayerGuildWindows::DescribeNpc(menu->GetTalkNpcPawn());
        return true;
    case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20:
        HideAll();
        Show(KOrvanItemManufactDlg::kKind);
        // The keys go to the workshop even where its layout keeps it from
        // taking them as it is shown.
        if (KDialogBase* shown = Dialog(KOrvanItemManufactDlg::kKind); shown && !shown->IsHidden()) shown->ObtainFocus();
        // The cast gives null for a missing window as well as for one of another class. The type
        // and the skill flag are set before UpdateManufactUI, so the refresh works with the new
        // choice.
        if (auto* manufact = dynamic_cast<KOrvanItemManufactDlg*>(Dialog(KOrvanItemManufactDlg::kKind))) {
            // 13-15: the smithing skills (flags 8-10); 16-20: the life skills (17-21).
            const bool smith = function <= 15;
            manufact->SetManufactInfo(smith ? 1 : 2);
            manufact->UpdateLifeSkillFlag(smith ? function - 5 : function + 1);
            manufact->UpdateManufactUI();
            manufact->m_bGuideOff = smith ? 1 : 0;
            manufact->UpdateTriggerTip();
        }
        return true;
    case 22: case 28: case 47: case 79:
        HideAll();
        SPlayerMailHooks::ShowNpcDna(function == 22 ? 0 : function == 28 ? 10 : function == 47 ? 20 : 21);
        return true;
    case 23:
        HideAll();
        if (KOrvanNPCDNAViewDataDlg* view = KOrvanNPCDNAViewDataDlg::Find()) {
            // The view keeps its page: a fresh view (no page) asks for nothing.
            if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) view->SetNPCDescription(menu->GetTalkNpcPawn());
        }
        // The NPC's description is handed over above, before the window is shown.
        Show(1028);
        return true;
    case 31:
        HideAll();
        KOrvanSerialNumberInputDlg::ShowLocked(0);
        return true;
    case 32:
        // This case opens no window and hides none itself; it just calls the history dialog, if
        // there is one.
        if (KOrvanSerialNumberHistoryDlg* history = KOrvanSerialNumberHistoryDlg::Find()) history->C2CSSerialNumberData(0);
        return true;
    case 37: SPlayerPvpHooks::ShowPvpBillboard(); return true;
    case 38: case 39: case 40: case 41: case 42: case 43: case 69:
        SPlayerActivityHooks::SetRankBillboardType(function == 69 ? 7 : function - 37);
        // Functions 38-43 become types 1-6 (38 - 37 = 1, 43 - 37 = 6), and 69, which lies outside
        // that run, takes the next type, 7.
        return true;
    case 48:
        SPlayerChatHooks::ChangeSocialGuildName();
        return true;
    case 52:
        HideAll();
        // The title is updated while the window is still to be shown, so it opens with the right
        // one.
        if (auto* identify = dynamic_cast<KOrvanEquipIdentifyDlg*>(Dialog(KOrvanEquipIdentifyDlg::kKind))) identify->UpdateTitle();
        Show(804);
        return true;
    case 53:
        HideAll();
        Show(808);
        // The keys go to the siege window even when its layout keeps it from
        // taking them as it is shown, as from the emotion window's macro.
        if (KDialogBase* shown = Dialog(808); shown && !shown->IsHidden()) shown->ObtainFocus();
        if (auto* siege = dynamic_cast<KOrvanSiegeManufactDlg*>(Dialog(KOrvanSiegeManufactDlg::kKind))) {
            // As with the workshop, the type and the skill flag come first and the refresh last.
            siege->UpdateManufactType(0);
            siege->SetLifeSkillFlag(0);
            siege->UpdateManufactUI();
        }
        return true;
    case 55: case 56:
        HideAll();
        // The window learns its function before it opens, so its opening
        // steps already know which checks apply.
        if (auto* grow = dynamic_cast<KOrvanGrowWeaponBase*>(Dialog(function == 55 ? 807 : 812)); grow && grow->IsHidden()) {
            // Functions 55 and 56 use different windows (807 and 812) with a common base class,
            // and the function number passed here tells that base which of the two it serves.
            grow->SetTitle(uint32_t(function));
            ShowIfHidden(grow->GetDialogKind());
        }
        return true;
    case 57: SNpcShopHooks::OpenDeityKeyGoods(); return true;
    case 58:
        // No HideAll here or for function 59: other windows stay, and one that is already open is
        // left as it is. The window number depends on the loaded region.
        if (SwitchOn(FO_ENABLEEQUIPLOWERLEV)) ShowIfHidden(english ? 816 : 806);
        return true;
    case 59:
        if (SwitchOn(FO_ENABLEGUIDE)) ShowIfHidden(1557);
        return true;
    case 61:
        if (SwitchOn(FO_ENABLEDOMESTICAFFAIRS)) {
            // The castle the NPC serves ("CASTLEID" of its "DOMESTICAFFAIRS"
            // section, 0-2): its building page 1.
            KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
            // Each step of this chain passes a null on: no menu, no talk NPC, a pawn that is no
            // KNPCBase or an NPC without a description all end with describe null, and no castle
            // page is requested.
            auto* npc = menu ? dynamic_cast<KNPCBase*>(menu->GetTalkNpcPawn()) : nullptr;
            KNPCDescribe* describe = npc ? npc->m_pNPCDescribe : nullptr;
            KBasicString value;
            if (describe &&
                describe->GetVarValue(KBasicString(u"DOMESTICAFFAIRS"), KBasicString(u"CASTLEID"), value) == KCONFIG_FOUND) {
                SPlayerPvpHooks::RequestCastleBuildPage(value.ToInt());
            }
        }
        return true;
    case 71:
        if (SwitchOn(FO_ENABLEPETFUSE)) {
            HideAll();
            Show(1055);
        }
        return true;
    case 72:
        if (SwitchOn(FO_ENABLEPETFUSE)) {
            HideAll();
            // The pet window is put into its soul pact choice before it is shown, and it opens
            // with flags 50 instead of the usual 18.
            SPlayerPetHooks::ChooseForSoulPact();
            Show(1042, 50);
        }
        return true;
    default: return false;
    }
}

// The functions the common menu (1031) serves.
bool IsCommonMenuFunction(int32_t function) {
    // Two functions reach the common menu without being listed: 63, which the caller admits only
    // with its switch on, and 6, which may open it after its own merge window.
    switch (function) {
    case 24:
    case 30:
    case 34:
    case 35:
    case 45:
    case 46:
    case 54: return true;
    default: return false;
    }
}

// Asks the server to end the talk (function 112) or one function.
void EndNpcTalk(KPlayerBase& player) { player.ToggleNpcFuncView(3, kFunctionNone, 0); }

// The first argument picks the step, 2 for one function and 3 for the whole talk. These are the
// numbers under which S2CNpcTalk_EndFunc and S2CNpcTalk_EndMain report their short payloads.
void EndNpcFunction(KPlayerBase& player, int32_t function) { player.ToggleNpcFuncView(2, function, 0); }

// 26/80 (20 bytes): make (0) or sell (1) furniture, edit the territory (2).
int C2SGuildHouseAction(KPlayerBase& player, uint8_t action) {
    K_GUARD_BEGIN
    CMessageWriter m;
    WriteProtoHeader(m, eDestServerType_Game, eMainFuncType_Guild, 80);
    m.WriteU8(action);
    // Three zero bytes after the one-byte action put the 32-bit value at offset 4 of the body,
    // which comes to 1 + 3 + 4 + 8 = 16 bytes.
    m.WriteZeros(3);
    uint32_t value = 0;
    uint64_t uid = 0;
    if (CGuildManager::Exists()) {
        const CGuildManager* guild = CGuildManager::Instance();
        value = guild->m_dwGuildHouseValue;
        // The high half is widened to 64 bits before the shift; shifting a 32-bit value by 32
        // would be undefined. High 1 and low 2 give 0x100000002.
        uid = uint64_t(guild->m_dwHostIdHigh) << 32 | guild->m_dwHostIdLow;
    }
    m.WriteU32(value);
    // When the guild manager is absent or has no host ID yet, the player's own guild ID goes out
    // in its place.
    m.WriteU64(uid != 0 ? uid : player.m_qwGuildID);
    return SendGameMessage(m, false);
    K_GUARD_END(u"KPlayerBase::C2SGuildHouseAction")
}

// A yes/no box of the player's confirmation callback with the string's text.
void AskMarriage(KPlayerBase& player, int32_t function, uint32_t text, uint16_t code) {
    // Besides the marriage functions, the battleground forfeit (21) asks through this helper too.
    // Without a window manager it returns before anything is recorded.
    if (!KWindowManager::Exists()) return;
    KBasicString question;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(text, question);
    // The code is kept in the pawn state and also given to the box, so each question needs its
    // own: 17 for the forfeit, 64 to 66 for functions 74 to 76.
    player.PawnState().m_nLastNpcFuncBox = code;
    (void)function;
    KWindowManager::Instance()->MessageBox(&question, 24, &player, &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0, code,
                                           0, nullptr, 0, 0.0f, 0, 0, 0);
}

}  // namespace

// A 54/x result other than 0: 1-3, 6-8
// end the talk, 4, 5 and 9 keep it; 0.
int KPlayerBase::S2CNpcTalk_Error(CMessageReader& message) {
    // The other 54/x handlers pass their message here once they see a non-zero result. The size
    // check's answer is not used: a message under 2 bytes is treated as result 0.
    K_GUARD_BEGIN
    SNpcTalkRecord record;
    ReadTalk(message, record, 2);
    PawnState().m_nLastNpcTalkError = record.byResult;
    // The log gets the text in every case, while the screen shows it only with debug output on.
    auto logged = [](const char16_t* text) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kNpcTalkLogCategory, u"%s\n", text);
        DebugText(text);
    };
    switch (record.byResult) {
    case 1:
        logged(u"S2CNpcTalk..Failed due to Long Distance!!!");
        EndNpcTalk(*this);
        break;
    case 2:
        logged(u"S2CNpcTalk..Without setting DESCRIPT!!!");
        EndNpcTalk(*this);
        break;
    case 3:
        logged(u"S2CNpcTalk..DESCRIPT not support this FUNC!!!");
        EndNpcTalk(*this);
        break;
    case 4: ShowString(7075); break;
    case 5: logged(u"S2CNpcTalk..Npc ERROR!!!"); break;
    case 6: {
        KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
        KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr;
        // The line shown below starts with the NPC's name, so without a talk NPC the case stops
        // here, with no message and no request to end the talk.
        if (!npc) break;
        if (CStringInfoManager::Exists()) {
            CStringInfoManager* strings = CStringInfoManager::Instance();
            const KBasicString* text = nullptr;
            uint8_t type = 0, centre = 0;
            strings->GetStringData_Info(1252, text, type, centre);
            KBasicString line = npc->m_strNickName;
            // With no string for 1252 the line is the NPC's name alone. The centre value read with
            // the string goes on to ShowCenterInfo.
            if (text) line += *text;
            strings->ShowGameMessage(line.c_str());
            SGameMessageHooks::ShowCenterInfo(line, centre);
        }
        EndNpcTalk(*this);
        break;
    }
    case 7:
        ShowString(1253);
        EndNpcTalk(*this);
        break;
    case 8:
        ShowString(84707);
        EndNpcTalk(*this);
        break;
    case 9: logged(u"S2CNpcTalk..Failed Due to Other reasons!!!"); break;
    // Result 0 and results above 9 come here; they show a debug text and leave the talk as it is.
    default: DebugText(u"Debug：S2CNpcTalk() ENPCTALKRESULT"); break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CNpcTalk_Error")
}

// Starts the talk in a fixed order: target and talk NPC, the NPC's and the player's states, the
// greeting, then either the NPC's single function directly or its menu. Whatever refuses that last
// step leads to the common ending at the bottom.
int KPlayerBase::S2CNpcTalk_BeginMain(CMessageReader& message) {
    K_GUARD_BEGIN
    SNpcTalkRecord record;
    if (!ReadTalk(message, record, 12))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CNpcTalk_BeginMain", 0, int32_t(message.Size()),
                                                      12);
    if (record.byResult != 0) return S2CNpcTalk_Error(message);
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!menu) return 0;
    // The target is set again only when it is not already this NPC.
    if (!m_pTargetPawn || m_pTargetPawn->GetObjectID() != record.qwNpcID) SetTargetPawnByRid(record.qwNpcID);
    // The menu's opening sound plays once per talk.
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->SetNpcMenuSoundPlayed(0);
    // The ID must be set before the next line, since the menu finds its talk pawn by it.
    menu->SetTalkNpcID(record.qwNpcID);
    KPawnBase* pawn = menu->GetTalkNpcPawn();
    if (!pawn) {
        DebugText(u"Debug：S2CNpcTalk_BeginMain() Npc NULL");
        return 0;
    }
    if (KWindowManager::Exists())
        if (auto* backpack = KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind))
            backpack->ReceiveAllAlonePage();
    if (KOrvansController* controller = pawn->GetController()) {
        // Pending commands are cleared before the idle state is set, so that none given earlier
        // carries the NPC on while it talks.
        controller->ClearCmd();
        controller->SetCurrentState(kStateIdle, 1, 0.0f);
    }
    // The player stays in the talk state until S2CNpcTalk_EndFunc (for a one-entry NPC) or
    // S2CNpcTalk_EndMain sets the standing state again.
    if (KPlayerController* own = GetPlayerController()) own->SetCurrentState(kPlayerTalk, 1, 0.0f);
    auto* npc = dynamic_cast<KNPCBase*>(pawn);
    if (npc) npc->PlayScriptByNpcSequence(KBasicString(u"BEHAVIOR"), KBasicString(u"HELLO"), 1, 1);
    HideAll();
    KNPCDescribe* describe = npc ? npc->m_pNPCDescribe : nullptr;
    // A pawn that is no KNPCBase, or one without a description, counts as having no menu entries.
    const int32_t count = describe ? describe->QueryNpcMenuCount_L1() : 0;
    bool single = false;
    if (SwitchOn(FO_ENABLENEWNPCMENU)) {
        // With the new menu on, one entry is opened directly only if MISSION gives 112; otherwise
        // the menu is shown even for that one entry. An NPC with no entries also goes on to
        // ShowNpcMenu here, while the old menu returns early.
        single = count == 1 && describe && describe->String2MenuItem(KBasicString(u"MISSION")) == kFunctionNone;
    } else if (count == 1) {
        single = true;
    } else if (count == 0) {
        DebugText(u"Debug：S2CNpcTalk_BeginMain() nMenuCount");
        return 0;
    }
    bool refused = false;
    if (single) {
        // Single implies a count of 1, which in turn needs a description and so a KNPCBase:
        // describe and npc are not null in this branch. Any new way of setting single must keep
        // that true.
        const int32_t item = describe->GetNpcMenuSingleItem_L1();
        if (menu->IsLimitNPCFunctionPermitOpen(item, npc) == 1) {
            SelectNpcFuncByTarget(item, 1);
            menu->SetNpcName(KBasicString(npc->m_strNickName));
        } else {
            refused = true;
        }
    } else if (menu->ShowNpcMenu(pawn) == 0) {
        refused = true;
    }
    if (refused) {
        ShowString(1267);
        // The refusal text is shown in any case, but the ending steps run only while the menu
        // still holds a talk NPC. The server is asked to end the talk and the client's side is
        // stopped at once, without waiting for the answer.
        if (menu->GetTalkNpcID() != 0) {
            EndNpcTalk(*this);
            StopClientNpcTalk(0);
            menu->ShowWindow(1, 0);
        }
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CNpcTalk_BeginMain")
}

void OpenCommonMenu(KPlayerBase& player, int32_t function, KPawnBase* npc) {
    HideAll();
    if (KOrvanCommonMenuDlg* common = KOrvanCommonMenuDlg::Find()) {
        // Function and NPC are set before the window is shown, so the menu opens with the entries'
        // owner already known.
        common->SetNPCFunc(function);
        common->SetNPCDescription(npc);
        common->ShowWindow(18, 0);
    }
}

// A function is looked up in four places in turn: the plain windows, the common menu, the switch
// below and last BeginFunctionWindow. A number added to an earlier place hides the same number in
// a later one.
int KPlayerBase::S2CNpcTalk_BeginFunc(CMessageReader& message) {
    K_GUARD_BEGIN
    SNpcTalkRecord record;
    if (!ReadTalk(message, record, 2))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CNpcTalk_BeginFunc", 1, int32_t(message.Size()),
                                                      2);
    if (record.byResult != 0) return S2CNpcTalk_Error(message);
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    // This answer carries no NPC ID that is read here, so the NPC is the one S2CNpcTalk_BeginMain
    // stored in the menu.
    KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr;
    if (!npc) {
        DebugText(u"Debug：S2CNpcTalk_BeginFunc() Npc NULL");
        return 0;
    }
    const int32_t function = record.byFunction;
    // Recorded before any switch or price is checked, so it also names a function that was then
    // refused.
    PawnState().m_nLastNpcFunction = function;
    for (const SFunctionWindow& row : kPlainWindows)
        if (row.function == function) {
            HideAll();
            Show(row.dialog);
            return 0;
        }
    // With pet training off, function 63 falls through to the default branch, where nothing claims
    // it and no debug text is shown.
    if (IsCommonMenuFunction(function) || (function == 63 && SwitchOn(FO_ENABLEPETTRAINING))) {
        OpenCommonMenu(*this, function, npc);
        return 0;
    }
    const int64_t gold = m_nGold;
    const int32_t marriage = SPlayerMailHooks::MarriageState();
    switch (function) {
    case 6:
        HideAll();
        if (SwitchOn(FO_ENABLENEWMERGESYSTEM))
            Show(KSystemConfig::IsEnglishRegionLoaded() ? 819 : 815);
        else
            Show(769);
        // The switch is read as a number, not as on or off: at 1 the merge window is all, from 2
        // up the common menu follows.
        if (CSysFunctionManager::SwitchValue(FO_MAXITEMMERGEKIND) > 1) OpenCommonMenu(*this, 6, npc);
        break;
    case 7:
        HideAll();
        Show(SwitchOn(FO_ENABLENEWMAILUI) ? 1807 : 1799);
        break;
    case 9:
    case 10:
    case 29:
    case 36: {
        auto* record = KWindowManager::Exists()
                           ? KWindowManager::Instance()->FindDialog<KOrvanNPCRecordDlg>(KOrvanNPCRecordDlg::kKind)
                           : nullptr;
        // An open record window is left alone, and this is tested before HideAll, which could
        // otherwise close it. This local record is the dialog and hides the talk record of the
        // same name.
        if (!record || record->IsVisible()) break;
        record->SetNpcFunction(function);
        HideAll();
        KWindowManager::Instance()->ShowDialog(18, KOrvanNPCRecordDlg::kKind, 0);
        break;
    }
    case 21: {
        // The forfeit of a battleground: 5000 gold, asked first.
        if (m_bConfirmBoxOpen) {
            // While a confirmation is open, a second one is not asked; the server is told at once
            // that the function is over.
            EndNpcFunction(*this, 21);
            break;
        }
        if (!CheckSufficientGold(kForfeitCost)) {
            ShowString(2100);
            EndNpcFunction(*this, 21);
            break;
        }
        m_bConfirmBoxOpen = 1;
        AskMarriage(*this, 21, 18925, kForfeitBox);
        break;
    }
    case 49:
    // 49 - 49 = 0 makes furniture and 50 - 49 = 1 sells it.
    case 50: C2SGuildHouseAction(*this, uint8_t(function - 49)); break;
    case 51: {
        // With no host ID known, 26/62 goes to the centre server first. The action below is sent
        // without waiting for a reply, so it then carries the player's own guild ID.
        if (!CGuildManager::Exists() || (CGuildManager::Instance()->m_dwHostIdLow == 0 && CGuildManager::Instance()->m_dwHostIdHigh == 0)) {
            CMessageWriter m;
            WriteProtoHeader(m, eDestServerType_Center, eMainFuncType_Guild, 62);
            m.WriteU8(82);
            m.WriteZeros(11);
            SendGameMessage(m, false);
        }
        C2SGuildHouseAction(*this, 2);
        break;
    }
    case 74:
        if (marriage != 1) {
            ShowString(25030);
            EndNpcFunction(*this, 74);
        } else if (gold <= 800000) {
            ShowString(25001);
            EndNpcFunction(*this, 74);
        } else {
            AskMarriage(*this, 74, 25005, 64);
        }
        break;
    case 75:
        // Function 75 accepts states 1 and 2, where 74 takes only 1 and 76 only 3.
        if (marriage != 1 && marriage != 2) {
            ShowString(25004);
            EndNpcFunction(*this, 75);
        } else if (gold <= 800000) {
            ShowString(25002);
            EndNpcFunction(*this, 75);
        } else {
            AskMarriage(*this, 75, 25006, 65);
        }
        break;
    case 76:
        if (marriage != 3) {
            ShowString(13401);
            EndNpcFunction(*this, 76);
        } else if (gold <= 2000000) {
            ShowString(25003);
            EndNpcFunction(*this, 76);
        } else {
            AskMarriage(*this, 76, 25007, 66);
        }
        break;
    case 25:
    case 26:
    case 27:
        // The deity-key functions need the player's deity-key flag.
        if (GetGameFunctionFlag(6, 0)) {
            HideAll();
            if (function == 27) {
                Show(265);
            } else {
                // Functions 25 and 26 share window 264 and differ only in this flag (25 sets 1, 26
                // sets 0), so it has to be set before the window is shown. Function 27 has window
                // 265 to itself.
                SDeityKeyWindowHooks::SetCompose(function == 25 ? 1 : 0);
                if (Dialog(264)) KWindowManager::Instance()->ShowDialog(18, 264, 0);
            }
        } else {
            // Without the flag the menu comes back and the compose answer's
            // own result 9 tells why.
            Show(KOrvanNpcMenuDlg::kKind);
            AnswerComposeDeityKeyLocally(9);
        }
        break;
    case 60: {
        if (!SwitchOn(FO_ENABLEEXCHANGEITEM)) break;
        const auto* talker = dynamic_cast<KNPCBase*>(npc);
        // An NPC without data is looked up under ID 0. A missing list and an empty one are treated
        // alike below: a message, and the function ends.
        const uint16_t npcId = talker && talker->m_pNPCData ? uint16_t(talker->m_pNPCData->wNpcID) : uint16_t(0);
        const auto* items =
            CItemManager::Exists() ? CItemManager::Instance()->GetLinkExchangeItemDataByNPCID(npcId) : nullptr;
        if (items && !items->empty()) {
            // The list is handed over after the window opens, and not at all if it was already
            // open.
            if (ShowIfHidden(1049)) STradeWindowHooks::SetExchangeList(items);
        } else {
            ShowString(19918);
            EndNpcFunction(*this, 60);
        }
        break;
    }
    default:
        if (BeginFunctionWindow(function)) break;
        // Functions 65-68 and those from 80 up get a debug text when nothing above took them; any
        // other unknown number is passed over silently.
        if ((function >= 65 && function <= 68) || function >= 80) DebugText(u"Debug：S2CNpcTalk_BeginFunc() ENPCFUNC");
        break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CNpcTalk_BeginFunc")
}

// Ends one function while the talk may go on: an NPC with several entries gets its menu back, and
// one with a single entry has the player stand up again.
int KPlayerBase::S2CNpcTalk_EndFunc(CMessageReader& message) {
    K_GUARD_BEGIN
    SNpcTalkRecord record;
    if (!ReadTalk(message, record, 2))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CNpcTalk_EndFunc", 2, int32_t(message.Size()), 2);
    if (record.byResult != 0) return S2CNpcTalk_Error(message);
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    if (!menu) return 0;
    KPawnBase* npc = menu->GetTalkNpcPawn();
    if (!npc) {
        DebugText(u"Debug：S2CNpcTalk_EndFunc() NPC Null");
        return 0;
    }
    auto* talker = dynamic_cast<KNPCBase*>(npc);
    KNPCDescribe* describe = talker ? talker->m_pNPCDescribe : nullptr;
    // An NPC without a description takes the other branch and is shown the menu.
    if (describe && describe->QueryNpcMenuCount_L1() == 1) {
        if (KPlayerController* own = GetPlayerController()) own->SetCurrentState(kPlayerStand, 1, 0.0f);
    } else {
        HideAll();
        Show(KOrvanNpcMenuDlg::kKind);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CNpcTalk_EndFunc")
}

int KPlayerBase::S2CNpcTalk_EndMain(CMessageReader& message) {
    K_GUARD_BEGIN
    SNpcTalkRecord record;
    if (!ReadTalk(message, record, 2))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CNpcTalk_EndMain", 3, int32_t(message.Size()), 2);
    if (record.byResult != 0) return S2CNpcTalk_Error(message);
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    // The pawn is fetched before the talk ID is set to 0 below, because the menu finds it by that
    // ID and the follow-mission check still needs it.
    KPawnBase* npc = menu ? menu->GetTalkNpcPawn() : nullptr;
    if (!npc) return 0;
    if (KPlayerController* own = GetPlayerController()) own->SetCurrentState(kPlayerStand, 1, 0.0f);
    menu->SetTalkNpcID(0);
    auto* talker = dynamic_cast<KNPCBase*>(npc);
    // The target is dropped only if the NPC belongs to a follow mission and this player owns it;
    // any other NPC stays targeted after the talk.
    if (talker && SMissionHooks::HasFollowMissionOfNpc(uint16_t(talker->m_nNPCID)) &&
        talker->m_qwOwnerID == uint64_t(m_nObjectID))
        SetTargetPawn(nullptr);
    HideAll();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CNpcTalk_EndMain")
}

int KPlayerBase::S2CGhostNPCTalk(CMessageReader& payload) {
    K_GUARD_BEGIN
    // [0..7] the player, [8] kind 18, [9] the code, [10..11] its value.
    uint8_t code = 0;
    uint16_t value = 0;
    CMessageReader reader(payload);
    if (!reader.Skip(9) || !reader.ReadU8(code))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CGhostNPCTalk", 4, int32_t(payload.Size()), 10);
    // The value is optional: a 10-byte payload is accepted without it. Codes 102 and 187 do
    // nothing when it is missing, and 170 does not need it.
    const bool hasValue = reader.ReadU16(value);
    switch (code) {
    case 102: {
        if (!m_bMainPlayer || !hasValue) break;
        KBasicString name;
        // The value names the script: 12 gives "12_Trigger". It is set first and then enabled, and
        // only for the main player.
        name.sprintf(u"%d_Trigger", int32_t(value));
        SetScript(name);
        EnableScript(1, 0);
        break;
    }
    case 170:
        if (m_bMainPlayer && KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, eDialog_MovieDlg, 0);
        break;
    case 187:
        // Only the low byte counts as the state: 0x0105 gives 5. Unlike the two codes above, this
        // one is not limited to the main player.
        if (hasValue) SetPlayerScriptState(uint8_t(value & 0xFF), 1);
        break;
    default: break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CGhostNPCTalk")
}
