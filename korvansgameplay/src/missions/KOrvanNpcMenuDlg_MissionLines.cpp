// The NPC menu's mission side: its lines carry mission records, the mission
// and conversation lines come from a talk reply (SetNPCMenu2), and a click
// on one of them goes on to the talk window or the quest log.
#include "npc/KOrvanNpcMenuDlg.h"

#include <vector>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "items/ItemManager.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/PlayerMissionState.h"
#include "missions/QuestMsgManager.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "npc/EventTipManager.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

namespace {

constexpr KColor kMenuLineWhite{255, 255, 255, 255};
// Window kind that ReturmMission looks up: while that dialog exists but is hidden, a menu with
// nothing to accept is cancelled.
constexpr uint16_t kMenuTextImageKind = 0x820;
// Number of category lists in HandleMissionMsg_Parse. The name suffix is picked as 7109 plus the
// category, so raising this count also needs string ids that follow on from there.
constexpr int32_t kMenuCategories = 4;

// True only when the string table exists and answers 0 for the id. Callers that ignore the result
// go on with the string they passed in, which is empty for the headers and suffixes below.
bool MenuLineString(uint32_t id, KBasicString& out) {
    return CStringInfoManager::Exists() && CStringInfoManager::Instance()->GetStringInfoData(id, out) == 0;
}

// The 32-bit colour of a mission or quest text is the string table's colour
// record read as one number: its first byte (the low one) is the alpha, then
// red, green and blue.
KColor MenuLineColour(uint32_t record, bool found) {
    // A failed colour query may leave any number in the record, so it is not decoded at all and
    // the line falls back to white.
    if (!found) return kMenuLineWhite;
    // KColor takes alpha, red, green, blue in that order. A record of 0x0000FFFF gives alpha 255,
    // red 255, green 0 and blue 0, which is opaque red.
    return KColor{uint8_t(record), uint8_t(record >> 8), uint8_t(record >> 16), uint8_t(record >> 24)};
}

// Ids arrive as 64-bit reply parameters, while the menu keeps them in 16 bits. The range test
// comes before any narrowing, since 65537 would otherwise turn into mission 1. Null means out of
// range or no such mission, and callers drop the entry.
const SMISSIONATTR* MenuLineAttr(int64_t missionId) {
    const SMISSIONATTR* attr = nullptr;
    if (missionId <= 0 || missionId > 0xFFFF) return nullptr;
    return CMissionManager::GetMissionAttrByID(int32_t(missionId), attr) == 0 ? attr : nullptr;
}

}  // namespace

// Appends one line to the menu; function -1 makes a header with no command behind it. The talk
// entry is copied into the line for the three mission states and conversations, so a click can be
// answered after the pointers gathered from the reply are gone. The scroll bar is reset on each
// call, because the number of lines has just changed.
void KOrvanNpcMenuDlg::AddData(int32_t function, const KBasicString& text, uint16_t missionId,
                               const SNpcTalkItem* entry, int32_t eventTip, const KColor& colour) {
    K_GUARD_BEGIN
    if (function >= kFuncMax) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: KOrvanNpcMenuDlg::AddData() ENF_MAX");
        // A function number at or above the limit adds nothing; the message above appears in debug
        // output mode alone.
        return;
    }
    auto line = std::make_unique<SNpcMenuItem>();
    line->stCaption.m_Color = colour;
    line->nNpcFunc = function;
    // Headers and plain functions pass mission 0, for which the lookup gives null. The in-progress
    // click relies on this pointer and does nothing without it.
    line->pMissionAttr = MenuLineAttr(missionId);
    KBasicString caption = text;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // A player in a battleground sees an addition after the forfeit caption. With the string
    // missing the caption stays as it was passed.
    if (function == eFunc_Forfeit && player && player.GetBattleGroundState() != 0) {
        KBasicString suffix;
        if (MenuLineString(9208, suffix)) caption += suffix;
    } else if (function >= eFunc_Complete && function <= eFunc_Conversation) {
        if (entry) line->dwTalkEntry = *entry;
        // ReturmMission reads this flag to tell whether the reply offered any mission to accept.
        // It has to be set before the test at the end of this method.
        if (function == eFunc_CanAccept) m_bHasCanAccept = 1;
    }
    // In debug mode the caption is prefixed with the function's keyword in brackets, as in
    // "[keyword]caption". Headers are left out, as -1 names no function.
    if (IsDebugOutputOn() && function != -1 && CNPCManager::Exists()) {
        KBasicString keyword;
        CNPCManager::Instance()->GetNpcFuncString(function, keyword);
        KBasicString marked(u"[");
        marked += keyword;
        marked += u"]";
        marked += caption;
        caption = marked;
    }
    line->stCaption.m_strText = caption;
    line->stCaption.m_strOriginal = caption;
    line->nEventTipIndex = eventTip > 0 ? eventTip : 0;
    // The raw pointer is taken before ownership moves into the list. The item itself stays on the
    // heap at the same address, so the pointer also survives the list growing, until the line is
    // removed.
    const SNpcMenuItem* added = line.get();
    m_vecMenuItem.push_back(std::move(line));
    if (m_pScrollBar) {
        // Back to the top before the new range is set, so that the bar does not stand at a
        // position that belonged to the former range.
        m_pScrollBar->SetPosition(0);
        m_pScrollBar->SetViewRange(kViewRange);
        m_pScrollBar->SetRange(ScrollRange());
    }
    // Remembers the first acceptable mission for ReturmMission, which opens it without a click. A
    // header added while the flag is still 0 is passed over, and later missions do not replace the
    // pointer once it is set.
    if (m_nTalkAction == 2 && !m_pFirstCanAccept && m_bHasCanAccept) m_pFirstCanAccept = added;
    K_GUARD_END(u"KOrvanNpcMenuDlg::AddData")
}

// Rebuilds the whole menu from one reply. Old lines go first, then the window is shown, the reply
// is parsed into lines, the title is chosen, and last comes the automatic step, which may hide the
// menu again. A null reply changes nothing.
void KOrvanNpcMenuDlg::SetNPCMenu2(NpcTalkResponsePtr reply) {
    K_GUARD_BEGIN
    if (!reply) return;
    ClearData();
    RefreshTxtBtnState();
    KPawnBase* pawn = GetTalkNpcPawn();
    // A provisional title; the mission or item name found further down replaces it.
    if (pawn) SetNpcName(KBasicString(pawn->m_strNickName));
    if (IsHidden()) ShowWindow(eShow_Show, 0);
    if (SPlayerMissionState* missions = KPlayerFace::MainPlayer().MissionState())
        missions->m_wCurrentQuestID = reply->QuestID();
    // Bound before the pointer is moved away below. Moving the pointer does not move the reply, so
    // the reference stays valid for as long as the talk window or the local holder owns it.
    const SNpcTalkResponse& shown = *reply;
    // The talk window keeps the reply (its cache answers a later click);
    // without one it lives until this call ends.
    NpcTalkResponsePtr kept;
    if (KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find())
        talk->SetMissionMsgData(std::move(reply));
    else
        kept = std::move(reply);
    HandleMissionMsg_RefreshUI(shown);
    // The title: the mission's name for a mission talk, the item's name for
    // a talk an item started, else the NPC's name stays.
    if (shown.wNpcID != 0) {
        const SQuestMsgData* quest = nullptr;
        if (CMissionMsgManager::Exists() && CMissionMsgManager::Instance()->GetQuestData(shown.QuestID(), quest) == 0 &&
            quest)
            SetNpcName(quest->strName);
    } else {
        const SITEMATTR* item = nullptr;
        if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(shown.dwItemID, item) == 0 && item)
            SetNpcName(item->strItemName);
    }
    // Has to come after parsing, since it acts on the acceptable-mission flag and the remembered
    // first line, both of which AddData sets.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOMISSIONMENU)) ReturmMission();
    K_GUARD_END(u"KOrvanNpcMenuDlg::SetNPCMenu2")
}

int32_t KOrvanNpcMenuDlg::HandleMissionMsg_RefreshUI(const SNpcTalkResponse& reply) {
    K_GUARD_BEGIN
    HandleMissionMsg_Parse(reply);
    // The parse result is not passed on; the answer is 0 even when the build was abandoned.
    return 0;
    K_GUARD_END(u"KOrvanNpcMenuDlg::HandleMissionMsg_RefreshUI")
}

// Turns a reply into menu lines in two passes: the items are first sorted into lists, then the
// lists are written out in display order. Sorting first lets the in-progress missions be checked
// against the complete ones before anything is shown.
int32_t KOrvanNpcMenuDlg::HandleMissionMsg_Parse(const SNpcTalkResponse& reply) {
    K_GUARD_BEGIN
    struct SCategoryLists {
        // These point into the reply's own array, so the reply must outlive this call; SetNPCMenu2
        // sees to that. The in-progress list holds plain ids because it comes from the player's
        // records and has no reply entry.
        std::vector<const SNpcTalkItem*> canAccept, complete;
        std::vector<uint16_t> inProcess;
    };
    SCategoryLists category[kMenuCategories];
    std::vector<const SNpcTalkItem*> allComplete, conversation, description;
    // A category outside 0 to 3 is filed under 0, so it cannot index past the lists: category 7
    // lands in list 0, category 3 keeps its own.
    auto categoryOf = [](const SMISSIONATTR* attr) {
        const int32_t c = attr->GetCategory();
        return c >= 0 && c < kMenuCategories ? c : 0;
    };
    // 1. Sorting: a type outside 200-204 abandons the whole build.
    const int32_t count = std::min<int32_t>(reply.wCount, SNpcTalkResponse::kMaxItems);
    // The announced count was capped at the array's size above, so a reply that claims more
    // entries than it can hold is read to the end of the array and no further.
    for (int32_t i = 0; i < count; ++i) {
        const SNpcTalkItem& item = reply.arrItem[size_t(i)];
        switch (item.wItemType) {
        case 200: description.push_back(&item); break;
        case 201:
            if (const SMISSIONATTR* attr = MenuLineAttr(int64_t(item.qwPARAM1)))
                category[categoryOf(attr)].canAccept.push_back(&item);
            break;
        case 202:
            if (const SMISSIONATTR* attr = MenuLineAttr(int64_t(item.qwPARAM1))) {
                category[categoryOf(attr)].complete.push_back(&item);
                // Also kept in one list across categories, which step 2 searches to take finished
                // missions out of the in-progress ones.
                allComplete.push_back(&item);
            }
            break;
        case 203:
        case 204: conversation.push_back(&item); break;
        // No line has been added at this point, so missions, NPC functions, conversations and
        // description are all left out together.
        default: return 0;
        }
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // 2. In progress: the player's held missions the NPC has a quest
    // condition for, less those the reply lets the player hand in.
    auto* npc = dynamic_cast<KNPCBase*>(GetTalkNpcPawn());
    if (npc && player && CNPCClientQuestManager::Exists()) {
        for (int32_t list = 0; list < KPlayerFace::kMissionListTypes; ++list) {
            const SPlayerMissionData* data = player.GetMissionData(list);
            if (!data) continue;
            for (uint16_t id : data->wMissionID) {
                // Empty slots in the player's mission list are 0 and are skipped, as are missions
                // this NPC has no condition for.
                if (id == 0 || !CNPCClientQuestManager::Instance()->IsNPCHaveSpecificQuest(uint16_t(npc->m_nNPCID), id))
                    continue;
                if (const SMISSIONATTR* attr = MenuLineAttr(id)) category[categoryOf(attr)].inProcess.push_back(id);
            }
        }
        for (SCategoryLists& lists : category)
            std::erase_if(lists.inProcess, [&](uint16_t id) {
                // Compared by id over all categories. If the player holds missions 12 and 15 and
                // the reply offers 15 for hand-in, 12 alone stays in progress and 15 is listed
                // once, as complete.
                for (const SNpcTalkItem* done : allComplete)
                    if (done->qwPARAM1 == uint64_t(id)) return true;
                return false;
            });
    }
    // 3. The mission lines, by category, then state.
    const bool randomSuffix = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRANDOMMISSION);
    bool headerAdded = false;
    // Adds one mission line, preceded by the shared header if this is the first. A mission without
    // a name text is skipped before the header is added, so a header never stands above an empty
    // mission block.
    auto addMission = [&](int32_t function, int64_t missionId, int32_t c, const SNpcTalkItem* entry) {
        KBasicString name;
        if (!CMissionMsgManager::Exists() || CMissionMsgManager::Instance()->GetQuestMsg(uint32_t(missionId), name) != 0)
            return;
        if (!headerAdded) {
            KBasicString header;
            MenuLineString(7114, header);
            AddData(-1, header, 0, nullptr, 0, kMenuLineWhite);
            headerAdded = true;
        }
        // Opaque white stays when the name's key has no colour (the query
        // answers 0 and leaves it).
        uint32_t colour = 0xFFFFFFFFu;
        const bool coloured = CMissionMsgManager::Instance()->GetQuestMsgColor(uint32_t(missionId), colour) == 0;
        // With the switch on, a mission that belongs to a random group gets the random suffix
        // whatever its category.
        const bool random = randomSuffix && CMissionManager::Exists() &&
                            CMissionManager::Instance()->GetRandomMissionGroup(int32_t(missionId)) != 0;
        KBasicString suffix;
        // Categories 0 to 3 give strings 7109 to 7112. A random mission takes 7111, the same
        // string as category 2.
        MenuLineString(random ? 7111u : uint32_t(7109 + c), suffix);
        name += suffix;
        // The narrowing loses nothing: reply ids passed the range check in MenuLineAttr, and
        // in-progress ids were 16-bit from the start.
        AddData(function, name, uint16_t(missionId), entry, 0, MenuLineColour(colour, coloured));
    };
    // False without a player, in which case acceptable missions are still listed while in-progress
    // and complete ones are not.
    auto holds = [&](int64_t id) { return player && id > 0 && id <= 0xFFFF && player.CheckMissionID(uint16_t(id)); };
    for (int32_t c = 0; c < kMenuCategories; ++c) {
        // The reply is checked against what the player holds now: a mission already held is no
        // longer offered, and one not held can be neither in progress nor handed in.
        for (const SNpcTalkItem* entry : category[c].canAccept)
            if (!holds(int64_t(entry->qwPARAM1))) addMission(eFunc_CanAccept, int64_t(entry->qwPARAM1), c, entry);
        for (uint16_t id : category[c].inProcess)
            if (holds(id)) addMission(eFunc_InProcess, id, c, nullptr);
        for (const SNpcTalkItem* entry : category[c].complete)
            if (holds(int64_t(entry->qwPARAM1))) addMission(eFunc_Complete, int64_t(entry->qwPARAM1), c, entry);
    }
    // 4. The NPC's functions below them.
    ShowNpcMenu(1, 0);
    // 5. The conversation lines (the header even when no text is found).
    if (!conversation.empty()) {
        KBasicString header;
        MenuLineString(7020, header);
        AddData(-1, header, 0, nullptr, 0, kMenuLineWhite);
        for (const SNpcTalkItem* entry : conversation) {
            KBasicString text;
            // A conversation without text is skipped, and the header above stays.
            if (!CQuestMsgManager::Exists() || CQuestMsgManager::Instance()->GetMsg(uint32_t(entry->qwPARAM1), text) != 0)
                continue;
            uint32_t colour = 0;
            const bool coloured = CQuestMsgManager::Instance()->GetMsgColor(uint32_t(entry->qwPARAM1), colour) == 0;
            // The entry's second parameter travels along as the event tip index, which the click
            // handler later passes to the event tips.
            AddData(eFunc_Conversation, text, uint16_t(entry->qwPARAM1), entry, entry->byParam2,
                    MenuLineColour(colour, coloured));
        }
    }
    // The lines are laid out whether or not the NPC lists functions below
    // the missions (ShowNpcMenu lays them out only after a function line).
    RefreshUI();
    // 6. The description (a later one replaces an earlier), and the NPC's
    // client script of its message.
    for (const SNpcTalkItem* entry : description) {
        KBasicString text;
        if (CQuestMsgManager::Exists() && CQuestMsgManager::Instance()->GetMsg(uint32_t(entry->qwPARAM1), text) == 0)
            SetDescript(text);
        const SNPCQuestScript* script = nullptr;
        // The script is looked up whether or not the description text was found. It goes to the
        // player's current target, so nothing happens when there is no target.
        if (CNPCClientQuestManager::Exists() &&
            CNPCClientQuestManager::Instance()->GetNPCClientScriptByMsgID(uint16_t(entry->qwPARAM1), script) == 0 &&
            script && !script->strText.IsEmpty() && player && player.GetTargetPawn()) {
            player.GetTargetPawn()->SetScript(script->strText);
            player.GetTargetPawn()->EnableScript(1, 0);
        }
    }
    return 0;
    K_GUARD_END(u"KOrvanNpcMenuDlg::HandleMissionMsg_Parse")
}

// The step taken without a click. With an acceptable mission remembered, it opens that mission in
// the talk window just as a click on its line would. Otherwise, when the reply offered nothing to
// accept, it may cancel the menu.
void KOrvanNpcMenuDlg::ReturmMission() {
    K_GUARD_BEGIN
    if (m_nTalkAction == 2 && m_pFirstCanAccept) {
        if (KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find()) {
            const bool marks = CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMISSIONMARK);
            talk->SetContentName(m_pFirstCanAccept->stCaption.m_strText,
                                 KBasicString(marks ? u"MINIMAP.MIS02CN" : u"MISSION.MIS008"));
            // Copied out first, so that the call below works on values of its own and not on a
            // line owned by the menu.
            const SNpcTalkItem entry = m_pFirstCanAccept->dwTalkEntry;
            talk->HandleCommandAction(entry.wItemType, entry.qwPARAM1, entry.qwPARAM2, ETPT_Available);
            ShowWindow(eShow_Hide, 0);
        }
        // Leaves even when there is no talk window; the menu then stays open with its lines, and
        // the cancel test below is not reached.
        return;
    }
    if (m_bHasCanAccept == 0 && m_nTalkAction != 0 && KWindowManager::Exists()) {
        KDialogBase* description = KWindowManager::Instance()->GetDialog(kMenuTextImageKind);
        if (description && description->IsHidden()) OnCancel();
    }
    K_GUARD_END(u"KOrvanNpcMenuDlg::ReturmMission")
}

// Sends a click to its destination by the line's function. Mission and conversation lines go to
// the talk window with the stored entry, in-progress missions go to the quest log, and any other
// function is passed to the player's current target.
void KOrvanNpcMenuDlg::OnNewMenuLineCommand(const SNpcMenuItem& line) {
    K_GUARD_BEGIN
    const bool marks = CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMISSIONMARK);
    KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find();
    const SNpcTalkItem& entry = line.dwTalkEntry;
    auto toTalk = [&](const char16_t* picture, uint32_t pageKind) {
        // Without a talk window the menu stays open, and false keeps the conversation case from
        // showing its event tip.
        if (!talk) return false;
        talk->SetContentName(line.stCaption.m_strText, KBasicString(picture));
        talk->HandleCommandAction(entry.wItemType, entry.qwPARAM1, entry.qwPARAM2, pageKind);
        ShowWindow(eShow_Hide, 0);
        return true;
    };
    switch (line.nNpcFunc) {
    case eFunc_Complete: toTalk(marks ? u"MINIMAP.MIS01CN" : u"MISSION.MIS006", ETPT_Complete); return;
    case eFunc_CanAccept: toTalk(marks ? u"MINIMAP.MIS02CN" : u"MISSION.MIS008", ETPT_Available); return;
    case eFunc_Conversation:
        if (toTalk(u"MISSION.MIS009", ETPT_Chat) && CSysFunctionManager::IsSwitchOn(FO_ENABLENPCTALKLINKTXTIMGDES) &&
            CEventTipManager::Exists())
            CEventTipManager::Instance()->ShowEventTipByTypeID(4, line.nEventTipIndex);
        return;
    case eFunc_InProcess: {
        KOrvanRecordDlg* questLog = KOrvanRecordDlg::Find();
        // Tested before the menu is hidden, so a line that cannot be opened leaves the menu on
        // screen.
        if (!questLog || !line.pMissionAttr) return;
        ShowWindow(eShow_Hide, 0);
        // Closing the quest log brings the menu back (its show handler).
        questLog->m_bBackToNpcMenu = 1;
        // The log must be shown before the mission is opened: its show handler turns to its first
        // page and would undo the choice of page if it ran afterwards.
        KWindowManager::Instance()->ShowDialog(0x32, KOrvanRecordDlg::kKind, 0);
        questLog->OpenMissionDetial(uint32_t(line.pMissionAttr->nMissionID));
        return;
    }
    default:
        KPlayerFace::MainPlayer().SelectNpcFuncByTarget(line.nNpcFunc, 1);
        ShowWindow(eShow_Hide, 0);
        return;
    }
    K_GUARD_END(u"KOrvanNpcMenuDlg::OnNewMenuLineCommand")
}
