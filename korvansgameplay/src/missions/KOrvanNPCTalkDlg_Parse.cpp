// The talk window's walk over a talk reply: the check of its texts' lengths
// and the items that fill the content view, its requirement and reward
// views and the buttons.
#include "missions/KOrvanNPCTalkDlg.h"

#include "core/KException.h"

#include <algorithm>
#include <cstdint>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "missions/KNPCTalkContent.h"
#include "missions/MissionManager.h"
#include "missions/MissionMessages.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/PlayerMissionState.h"
#include "missions/QuestMsgManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

constexpr const char16_t* kCheckPrefix = u"DEBUG:KOrvanNPCTalkDlg::HandleMissionMsg_ParseCheckValid() ";

// Shows why a reply was refused, only with debug output on and the string manager present. The
// refusal itself does not depend on it: callers return -1 whether or not a line was printed.
void CheckDebug(const char16_t* what) {
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KBasicString line(kCheckPrefix);
    line += what;
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
}

// Unlike CheckDebug it adds no prefix, so the caller passes the whole line.
void ParseDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// True means the text was found: GetMsg reports success as 0, and a missing manager counts as not
// found. The id is cut to its low 32 bits. Message texts come from the quest message manager,
// quest names from the mission message manager below.
bool ParseQuestMsg(uint64_t id, KBasicString& out) {
    return CQuestMsgManager::Exists() && CQuestMsgManager::Instance()->GetMsg(uint32_t(id), out) == 0;
}

bool ParseQuestName(uint64_t id, KBasicString& out) {
    return CMissionMsgManager::Exists() && CMissionMsgManager::Instance()->GetQuestMsg(uint32_t(id), out) == 0;
}

// Without the string manager the result is an empty text, so callers can go on appending to it
// without a test.
KBasicString ParseText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

KBasicString ParseNumber(int64_t value) {
    KStringStream text;
    text << (long long)(value);
    return text;
}


// A missing configuration counts as region zero, which leaves the length check switched on.
bool RegionAboveZero() { return KSystemConfig::Exists() && KSystemConfig::Instance()->m_nRegionNo > 0; }

// A reward scaled by the player's mission bonus when the bonus test holds.
uint32_t ParseScaled(KPlayerFace player, int32_t kind, int32_t value, uint64_t amount) {
    // The callers pass kind 0 with an item id as the value, and 1 for experience, 2 for job
    // experience or 3 for money with the value 0. Without a player the amount goes through
    // unscaled.
    if (player && player.GetBonusRemunration(kind, value)) return player.GetMissionBonus(uint32_t(amount));
    return uint32_t(amount);
}

}  // namespace

// ---- the check ---------------------------------------------------------------------

int32_t KOrvanNPCTalkDlg::HandleMissionMsg_ParseCheckValid(const SNpcTalkResponse& reply) {
    // Returns 0 to let the reply through and -1 to refuse it whole. The walk calls this before it
    // touches a view, so a refused reply leaves the window's contents as they were. With a region
    // number above zero nothing is checked.
    K_GUARD_BEGIN
    if (RegionAboveZero()) return 0;
    const bool classicTalk = IsClassicTalkPage(*this);
    // The last decimal digit of the talk code is the page and the digits before it are the quest:
    // 12342 is page 2 of quest 1234. The page matters only for a talk that is not classic.
    const uint32_t page = m_dwTalkCode % 10;
    // The count comes with the reply, so it is capped at the size of the item array before it is
    // used as a bound. The walk caps it in the same way.
    const int32_t count = std::min<int32_t>(reply.wCount, SNpcTalkResponse::kMaxItems);
    for (int32_t i = 0; i < count; ++i) {
        const SNpcTalkItem& item = reply.arrItem[size_t(i)];
        const uint16_t type = item.wItemType;
        // A classic page refuses the objective, requirement and reward types in these ranges. One
        // such item, for example a 209 reward, rejects the whole reply and not just its own line.
        if (((type >= 205 && type <= 213) || type == 255 || (type >= 413 && type <= 423) || type == 434) &&
            classicTalk) {
            CheckDebug(u"EDOT_OBJECTIVE ErrorStateAdjust");
            return -1;
        }
        KBasicString text;
        switch (type) {
        case 200: {
            // A message that is not found is no error here. The item is skipped before the page is
            // looked at, so even the main page lets it pass.
            if (!ParseQuestMsg(item.qwPARAM1, text)) break;
            const int32_t length = text.Length();
            if (classicTalk) {
                // A length equal to the limit still passes: 72 characters are accepted, 73 are
                // refused. The other limits below work the same way.
                if (length > 72) {
                    CheckDebug(u"EDOT_TELL DO_TELL LEN > MAX");
                    return -1;
                }
                break;
            }
            // The limit follows the page: 828 for an available or completed quest, 1656 for chat.
            // The main page takes no talk text outside classic talk, and an unknown page digit is
            // refused too.
            switch (page) {
            case ETPT_Main: CheckDebug(u"EDOT_TELL ETPT_Main"); return -1;
            case ETPT_Available:
                if (length > 828) {
                    CheckDebug(u"EDOT_TELL ETPT_Available > MAX");
                    return -1;
                }
                break;
            case ETPT_Complete:
                if (length > 828) {
                    CheckDebug(u"EDOT_TELL ETPT_Complete > MAX");
                    return -1;
                }
                break;
            case ETPT_Chat:
                if (length > 1656) {
                    CheckDebug(u"EDOT_TELL ETPT_Chat > MAX");
                    return -1;
                }
                break;
            default: CheckDebug(u"EDOT_TELL eType"); return -1;
            }
            break;
        }
        case 201:
            // Here a missing name refuses the reply, unlike a missing talk text, which is skipped.
            if (!ParseQuestName(item.qwPARAM1, text)) {
                CheckDebug(u"EDOT_OBJECTIVE NotFound");
                return -1;
            }
            if (text.Length() > 13) {
                CheckDebug(u"EDOT_OBJECTIVE LEN > MAX");
                return -1;
            }
            break;
        case 202:
            if (!ParseQuestName(item.qwPARAM1, text)) {
                CheckDebug(u"EDOT_QUEST_COMPLETE NotFound");
                return -1;
            }
            if (text.Length() > 13) {
                CheckDebug(u"EDOT_QUEST_COMPLETE LEN > MAX");
                return -1;
            }
            // A quest offered for completion must be one the player holds. The test uses the low
            // 16 bits of the id, as the walk does when it lists the quest.
            if (!KPlayerFace::MainPlayer().CheckMissionID(uint16_t(item.qwPARAM1))) {
                ParseDebug(
                    u"DEBUG:KOrvanNPCTalkDlg::HandleMissionMsg_Parse EDOT_QUEST_COMPLETE NoAccept, But Want Complete");
                return -1;
            }
            break;
        case 203:
        case 204:
            // A chat option whose message is missing passes, and the walk then adds no line for
            // it.
            if (ParseQuestMsg(item.qwPARAM1, text) && text.Length() > 20) {
                CheckDebug(u"EDOT_OPTION_TELL LEN > MAX");
                return -1;
            }
            break;
        case 205:
            if (ParseQuestMsg(item.qwPARAM1, text) && text.Length() > 207) {
                CheckDebug(u"EDOT_OBJECTIVE LEN > MAX");
                return -1;
            }
            break;
        default: {
            // No check: the objective and reward lines, and the
            // battleground lines 431 to 433 (they carry no text of their
            // own). Any other type ends the check.
            const bool noCheck = (type >= 206 && type <= 222) || type == 228 || type == 255 || type == 256 ||
                                 type == 258 || (type >= 260 && type <= 262) || type == 264 || type == 271 ||
                                 (type >= 411 && type <= 434);
            // The walk has no case for such a type either, so it stops at the same item and no
            // later text is shown unchecked.
            if (!noCheck) return 0;
            break;
        }
        }
    }
    return 0;
    K_GUARD_END(u"KOrvanNPCTalkDlg::HandleMissionMsg_ParseCheckValid")
}

// ---- the walk ----------------------------------------------------------------------

int32_t KOrvanNPCTalkDlg::HandleMissionMsg_Parse(const SNpcTalkResponse& reply) {
    // Returns 0 when the walk ends normally, kParseClosed when item 214 has closed this talk and
    // asked for a new one, and -1 otherwise. Apart from a refusal by the check, a -1 can come
    // midway, and the lines added by earlier items then stay in the views.
    K_GUARD_BEGIN
    if (HandleMissionMsg_ParseCheckValid(reply) != 0) return -1;
    KNPCTalkContent* content = m_pContent;
    // Without a content view both of these are null, and every use below tests for it. The walk
    // still runs, because a classic page puts its text in the dialog itself.
    KMissionRequire* require = content ? content->GetRequire() : nullptr;
    KMissionReward* reward = content ? content->GetReward() : nullptr;
    // Dropping the page digit leaves the quest: 12342 / 10 gives 1234. The kill lines look up
    // their counts under this id.
    const uint16_t questId = uint16_t(m_dwTalkCode / 10);
    if (reward) reward->SetMissionID(questId);
    // The reward choices are about to be filled anew, so a selection made in an earlier reply must
    // not carry over.
    m_dwSelectedRewardItem = 0;
    m_dwSelectedRewardKey[0] = m_dwSelectedRewardKey[1] = 0;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const bool classicTalk = IsClassicTalkPage(*this);
    const KBasicString done = ParseText(7039);
    // Position of the next kill line within the quest. Types 207 and 434 share it, and each must
    // advance it even when its line cannot be shown, or the lines after it would read another
    // line's count.
    int32_t killSlot = 0;
    // Drops the line when there is no requirement view, so callers can build their text without
    // testing for one.
    auto addRequire = [&](const KBasicString& text, int64_t needed, int64_t have, bool met) {
        if (require) require->AddRequire(text, int32_t(needed), int32_t(have), met ? 1 : 0);
    };
    // A kill line: text, then killed / needed (done once needed).
    auto killLine = [&](KBasicString text, uint64_t needed) {
        // The slot is captured by reference, so the caller must raise it after this call and not
        // before. Without a player the count is 0.
        const int64_t killed = player ? player.GetQuestKillCountBySlot(questId, killSlot) : 0;
        // With 10 needed and 3 killed the line ends in "3 / 10" and is open. With 12 killed it
        // shows "10 / 10" and the done text, so the count never runs past the goal. A need of 0 is
        // done at once.
        if (int64_t(needed) > killed) {
            text += ParseNumber(killed);
            text += u" / ";
            text += ParseNumber(int64_t(needed));
            addRequire(text, int64_t(needed), killed, false);
        } else {
            text += ParseNumber(int64_t(needed));
            text += u" / ";
            text += ParseNumber(int64_t(needed));
            text += done;
            addRequire(text, int64_t(needed), int64_t(needed), true);
        }
    };
    const int32_t count = std::min<int32_t>(reply.wCount, SNpcTalkResponse::kMaxItems);
    for (int32_t i = 0; i < count; ++i) {
        const SNpcTalkItem& item = reply.arrItem[size_t(i)];
        const uint64_t p1 = item.qwPARAM1;
        const uint64_t p2 = item.qwPARAM2;
        KBasicString text;
        switch (item.wItemType) {
        case 200: {
            if (ParseQuestMsg(p1, text)) {
                if (classicTalk)
                    SetDescript(text);
                else if (content)
                    content->SetDescript(text);
            }
            // A message may also have a client script, found by the low 16 bits of the same id. A
            // script with text is handed to the pawn the player has targeted. This happens even if
            // the message text itself was not found.
            const SNPCQuestScript* script = nullptr;
            if (CNPCClientQuestManager::Exists() &&
                CNPCClientQuestManager::Instance()->GetNPCClientScriptByMsgID(uint16_t(p1), script) == 0 && script &&
                !script->strText.IsEmpty() && player && player.GetTargetPawn()) {
                player.GetTargetPawn()->SetScript(script->strText);
                player.GetTargetPawn()->EnableScript(1, 0);
            }
            break;
        }
        case 201:
            if (ParseQuestName(p1, text) && content) {
                // A quest the player already holds is not offered again. Without a player nothing
                // counts as held, so the quest is listed.
                const bool held = player && player.CheckMissionID(uint16_t(p1));
                if (!held) content->AddListedMission(i, text, KNPCTalkContent::kOffered, item);
            }
            break;
        case 202:
            // The check already refuses a quest that is not held, but it is skipped for regions
            // above zero. This test keeps such a quest off the list there.
            if (ParseQuestName(p1, text) && content && player && player.CheckMissionID(uint16_t(p1)))
                content->AddListedMission(i, text, KNPCTalkContent::kCompletable, item);
            break;
        case 203:
        case 204:
            if (ParseQuestMsg(p1, text) && content) content->AddChat(i, text, item, item.byParam2);
            break;
        case 205:
            if (ParseQuestMsg(p1, text) && content) content->SetObjective(text);
            break;
        case 206: {
            if (!require || !player) break;
            const uint32_t itemId = uint32_t(p1);
            const SITEMATTR* attr = nullptr;
            // The switch is tested first, so with it off every item takes the plain count below,
            // cards included.
            const bool card = CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT) && CItemManager::Exists() &&
                              CItemManager::Instance()->GetItemData(itemId, attr) == 0 && attr &&
                              attr->wClassify == 509;
            if (card) {
                // A monster card counts what the book registered of its
                // monster too; without the book's page and entry no line.
                const int64_t held = player.GetMissionItemCountForQuest(itemId, *attr);
                // A negative count means there is nothing to count against, which differs from 0,
                // where the line is shown as not yet met.
                if (held < 0) break;
                // The display count is capped to fit 32 bits, while the met flag compares the full
                // 64-bit count.
                require->AddRequireItem(itemId, int32_t(p2), int32_t(std::min<int64_t>(held, INT32_MAX)),
                                        held >= int64_t(p2) ? 1 : 0);
                break;
            }
            const int32_t held = player.GetMissionItemCount(itemId);
            require->AddRequireItem(itemId, int32_t(p2), held, held >= int64_t(p2) ? 1 : 0);
            break;
        }
        case 207: {
            SNPCData* npc = nullptr;
            if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(int32_t(p1), npc) != 0 || !npc) {
                // The slot is used up although no line is shown, so the next kill line still reads
                // its own count.
                ++killSlot;
                break;
            }
            text = ParseText(7040);
            text += npc->m_strName;
            if (KSystemConfig::IsEnglishRegionLoaded()) text += u" : ";
            killLine(text, p2);
            ++killSlot;
            break;
        }
        case 208:
        case 422: {
            // The amount is in the first parameter and the kind in the second, the reverse of the
            // item lines, where the id comes first and the count second.
            const int32_t kind = int32_t(uint32_t(p2));
            const int64_t amount = int64_t(p1);
            bool has = false;
            // Kind 0 asks for gold and kind 1 for silver. Any other kind leaves the flag false, so
            // the line stays open.
            if (player && kind == 0) has = player.CheckSufficientGold(amount) != 0;
            if (player && kind == 1) has = player.CheckSufficientSilver(amount) != 0;
            KBasicString kindName;
            CMissionManager::GetMissionGoldTypeString(kind, kindName);
            text = ParseText(7041);
            // With 500 asked and enough held the line reads "500 / 500", the kind's name and the
            // done text. With 200 held it reads "200 / 500" and the name, and stays open.
            if (has) {
                text += ParseNumber(amount) + KBasicString(u" / ") + ParseNumber(amount) + KBasicString(u" ") + kindName + done;
                addRequire(text, amount, amount, true);
            } else {
                // The held amount of the kind asked (gold, or silver).
                const int64_t total = player ? int64_t(player.GetMissionMoney(kind)) : 0;
                text += ParseNumber(total) + KBasicString(u" / ") + ParseNumber(amount) + KBasicString(u" ") + kindName;
                addRequire(text, amount, total, false);
            }
            break;
        }
        case 209:
        case 210:
        case 417: {
            // An item that is not enabled as a mission reward is left out without ending the walk.
            if (!reward || !CMissionManager::CheckEnableMissionRewardItem(uint32_t(p1))) break;
            const uint32_t itemCount = ParseScaled(player, 0, int32_t(p1), p2);
            // 209 is a reward to choose, 210 and 417 are ones that are always given. 417 also sets
            // the flag argument to 1 and passes on its two byte parameters, which the others leave
            // at 0.
            if (item.wItemType == 209)
                reward->AddSelectGetItem(uint32_t(p1), uint16_t(itemCount), 0, 0, 0);
            else if (item.wItemType == 210)
                reward->AddAlwaysGetItem(uint32_t(p1), uint16_t(itemCount), 0, 0, 0);
            else
                reward->AddAlwaysGetItem(uint32_t(p1), uint16_t(itemCount), 1, item.byParam2, item.byParam3);
            break;
        }
        case 211:
            if (reward) reward->SetMoney(int32_t(ParseScaled(player, 3, 0, p1)), int32_t(p2));
            break;
        case 212:
        case 213: {
            if (!reward) break;
            // The bonus is applied first and the difficulty adjustment then works on the raised
            // amount. Swapping the two could change the value shown.
            uint32_t amount = ParseScaled(player, item.wItemType == 212 ? 1 : 2, 0, p1);
            if (CMissionManager::Exists() && player)
                amount = uint32_t(CMissionManager::Instance()->MinusMissionExp4Difficulty(
                    int32_t(amount), player.MissionState()->m_wCurrentQuestID));
            if (item.wItemType == 212)
                reward->SetExp(int32_t(amount));
            else
                reward->SetJobExp(int32_t(amount));
            break;
        }
        case 214: {
            // An item talk has no menu to go back to here, so the window is hidden, the flag is
            // cleared for the next talk and the walk stops with -1.
            if (m_bItemTalk) {
                m_bItemTalk = 0;
                ShowWindow(eShow_Hide, 0);
                return -1;
            }
            ClearMissionMsgData();
            KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
            // A new request goes out only if the menu still has the pawn being talked to.
            if (!menu || !menu->GetTalkNpcPawn()) return -1;
            // Split as above, code 4 is page 4 with quest 0.
            m_dwTalkCode = 4;
            SNpcTalkRequest request;
            request.byKind = 0;
            SendTalk(request);
            // A value of its own lets the caller tell this from a failure. Items after this one
            // are not read, as they belong to the talk just cleared.
            return kParseClosed;
        }
        case 215:
            SetButton(0, eBtn_Decline);
            SetButton(1, eBtn_Accept);
            break;
        case 216:
            SetButton(0, eBtn_Quit);
            // The handler keeps a bare pointer to this dialog, so the button must not be clickable
            // after the dialog is gone.
            if (m_pButton[eBtn_Quit])
                m_pButton[eBtn_Quit]->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnQuit(); };
            SetButton(1, eBtn_Complete);
            if (reward) reward->SetHighlight(1);
            break;
        // These types add nothing, but they need a case of their own: in the default branch they
        // would end the walk and lose the items after them.
        case 217:
        case 219:
        case 220:
        case 411:
        case 412: break;
        case 255:
            if (reward) reward->AddSelectGetKey(int32_t(p1), int32_t(p2));
            break;
        case 256:
            // Unlike 209, the count is taken as sent, with no bonus and no test that the item is
            // enabled. The last argument is 1 instead of 0.
            if (reward) reward->AddSelectGetItem(uint32_t(p1), uint16_t(p2), item.byParam2, item.byParam3, 1);
            break;
        case 260: {
            const int64_t needed = int64_t(p1);
            // Without a guild manager the guild's money counts as 0, so any need above that shows
            // as open.
            const int64_t have = CGuildManager::Exists() ? CGuildManager::Instance()->m_i64GuildMoney : 0;
            text = ParseText(7200);
            // With 1000 needed and 2500 held the line shows 1000 / 1000 as done. With 300 held it
            // shows 300 / 1000.
            if (have >= needed) {
                text += KBasicString(u" ") + ParseNumber(needed) + KBasicString(u" / ") + ParseNumber(needed) + done;
                addRequire(text, needed, needed, true);
            } else {
                text += ParseNumber(have) + KBasicString(u" / ") + ParseNumber(needed);
                addRequire(text, needed, have, false);
            }
            break;
        }
        case 261:
            if (reward) reward->SetGuildMoney(int32_t(p1));
            break;
        case 264:
            if (reward) reward->SetGuildDedication(int32_t(p1));
            break;
        case 413: {
            text = ParseText(7045) + KBasicString(u"test mob") + ParseText(7046);
            if (int64_t(p1) > 0) {
                text += KBasicString(u"0 / ") + ParseNumber(int64_t(p1));
                addRequire(text, int64_t(p1), 0, false);
            } else {
                text += ParseNumber(int64_t(p1)) + KBasicString(u" / ") + ParseNumber(int64_t(p1)) + ParseText(7047) + done;
                addRequire(text, int64_t(p1), int64_t(p1), true);
            }
            break;
        }
        case 414: {
            // One key holds a zone, a kind and a monster. Key 0, a missing book or a failed lookup
            // below ends the whole walk with -1, not just this line.
            const int32_t key = int32_t(p1);
            if (key == 0) {
                ParseDebug(u"Debug：HandleMissionMsg_Parse() nMonsterKeyIndex=0");
                return -1;
            }
            KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
            if (!book) return -1;
            const int32_t zone = CMissionManager::GetMonsterKeyZone(key);
            const int32_t kind = CMissionManager::GetMonsterKeyType(key);
            const int32_t monster = CMissionManager::GetMonsterKeyIndex(key);
            text = ParseText(7045);
            bool met = false;
            // 999 stands for "any". As the kind it asks for the whole zone, and the monster part
            // is then ignored. As the monster alone it asks for one kind within the zone.
            if (kind == 999) {
                text += ParseText(7051) + KBasicString(u" ") + ParseNumber(zone);
                // The key counts from 1 and the book from 0, hence the minus one here and below.
                met = book->CheckMonsterCollectFlagByZone(zone - 1) != 0;
            } else if (monster == 999) {
                KBasicString kindText;
                if (CMissionManager::GetMonsterTypeText(kind, kindText) != 0) {
                    ParseDebug(u"Debug：ComposeMissionCompleteByQuest() 1238 nMonsterType");
                    return -1;
                }
                text += ParseText(7051) + ParseNumber(zone) + kindText;
                met = book->CheckMonsterCollectFlagByType(zone - 1, kind - 1) != 0;
            } else {
                KOrvanMCollectBookZonePage* zonePage = book->GetZonePage(zone - 1);
                // FindTreeNode has to run before GetFoundNode, which gives the node of that
                // search. The node is used again below for the name.
                if (!zonePage || !zonePage->FindTreeNode(monster - 1) || !zonePage->GetFoundNode()) {
                    ParseDebug(u"Debug：ComposeMissionCompleteByQuest() bFound");
                    return -1;
                }
                SNPCData* npc = nullptr;
                if (!CNPCManager::Exists() ||
                    CNPCManager::Instance()->GetNPCData(zonePage->GetFoundNode()->nNpcID, npc) != 0 || !npc) {
                    ParseDebug(u"Debug：ComposeMissionCompleteByQuest() GetNPCData");
                    return -1;
                }
                text += npc->m_strName;
                // Zone 3, kind 2, monster 5 in the key is looked up as 2, 1, 4 in the book.
                met = book->CheckMonsterCollectFlag(zone - 1, kind - 1, monster - 1) != 0;
            }
            if (IsDebugOutputOn()) text += KBasicString(u"(Debug:") + ParseNumber(key) + KBasicString(u")");
            text += ParseText(7050);
            if (KSystemConfig::IsEnglishRegionLoaded()) text += u" ";
            if (met) text += done;
            // This line has no running count, so both numbers are 0 and only the flag tells
            // whether it is done.
            addRequire(text, 0, 0, met);
            break;
        }
        // The deity key rewards always go through the mission bonus (as the
        // quest log shows them).
        case 415:
            if (reward) reward->SetDeityKeyChip(int32_t(player ? player.GetMissionBonus(uint32_t(p1)) : uint32_t(p1)));
            break;
        case 416:
            if (reward) reward->AddDeityKeyID(int32_t(player ? player.GetMissionBonus(uint32_t(p1)) : uint32_t(p1)));
            break;
        case 418:
            // Only the first parameter is scaled by the mission bonus. The other two are passed on
            // as sent, here and for 419 and 420.
            if (reward) reward->SetBonusExp(int32_t(ParseScaled(player, 1, 0, p1)), int32_t(p2), item.byParam2);
            break;
        case 419:
            if (reward) reward->SetBonusJobExp(int32_t(ParseScaled(player, 2, 0, p1)), int32_t(p2), item.byParam2);
            break;
        case 420:
            if (reward) {
                reward->SetBonusMoney(int32_t(ParseScaled(player, 3, 0, p1)), item.byParam2, item.byParam3);
                reward->SetBonusMoneyKind(0);
            }
            break;
        case 421:
            if (reward) reward->SetMargin(int32_t(p1), int32_t(p2), item.byParam2);
            break;
        case 423:
            if (reward) reward->SetBonusMonsterBookLevelUp(1);
            break;
        case 424:
        case 425:
        case 426:
        case 427: {
            // Either manager may be missing, in which case the condition counts as not met.
            const CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
            const CRAIDManager* raid = CRAIDManager::Exists() ? CRAIDManager::Instance() : nullptr;
            bool met = false;
            if (item.wItemType == 424) met = team && team->IsInTeam();
            if (item.wItemType == 425) met = raid && raid->IsInRaid();
            // Needs a team of kind 1 with at least one member; being in a team is not enough.
            if (item.wItemType == 426) met = team && team->GetTeamKind() == 1 && team->GetMemberCount() > 0;
            if (item.wItemType == 427) met = IsGuildRaid() != 0;
            // The four texts lie in the same order as the types: 426 gives 7202 + 426 - 424 =
            // 7204.
            text = ParseText(uint32_t(7202 + item.wItemType - 424));
            if (met) text += done;
            // A yes-or-no condition is given as a count of 0 or 1 out of 1.
            addRequire(text, 1, met ? 1 : 0, met);
            break;
        }
        case 428:
        case 429: {
            // The members are counted as the requirement check counts them,
            // for the text and for "done" alike.
            const bool teamLine = item.wItemType == 428;
            const CTeamManager* team = CTeamManager::Exists() ? CTeamManager::Instance() : nullptr;
            const CRAIDManager* raid = CRAIDManager::Exists() ? CRAIDManager::Instance() : nullptr;
            const bool in = teamLine ? (team && team->IsInTeam()) : (raid && raid->IsInRaid());
            // The pointers are used only when the player is in the team or raid, which already
            // implies that the manager exists. Outside of one the count is 0.
            const int64_t members = !in ? 0 : teamLine ? team->CountPresentMembers() : raid->CountPresentMembers();
            const int64_t needed = int64_t(p1);
            text = ParseText(teamLine ? 7206 : 7207);
            text += teamLine ? KBasicString(u" ") : KBasicString(u" - ");
            text += ParseNumber(members) + KBasicString(u" / ") + ParseNumber(needed);
            // Membership is tested as well as the number, so a need of 0 is not met by a player
            // outside the group.
            const bool met = in && members >= needed;
            if (met) text += done;
            addRequire(text, needed, members, met);
            break;
        }
        case 430:
            if (reward && CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRANDOMMISSION))
                reward->SetRandomMissionExBonus(int32_t(p1), m_dwTalkCode);
            break;
        case 431:
        case 432:
        case 433:
            // The three types share one call, and the type is passed along to tell them apart.
            if (require) require->AddBGRequest(item.wItemType, int64_t(p1));
            break;
        case 434: {
            SMapData* map = nullptr;
            if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(uint32_t(p1), map) != 0 || !map) {
                // As with 207, a map that cannot be found still uses up its kill slot.
                ++killSlot;
                break;
            }
            text = ParseText(13951) + map->m_strMapName + ParseText(2400) + KBasicString(u" : ");
            killLine(text, p2);
            ++killSlot;
            break;
        }
        // An unknown type ends the walk as a success: the lines so far stay and the items after it
        // are not shown. Some types the check lets pass, such as 218 and 228, end here too.
        default: return 0;
        }
    }
    return 0;
    K_GUARD_END(u"KOrvanNPCTalkDlg::HandleMissionMsg_Parse")
}
