// CGuildManager: the table of guild messages (main type 26), the notices of
// sub commands 62 and 63 and the handlers the table carries out itself.
//
// Every message is checked before anything is stored: an unlisted sub
// command or notice code, a payload of the wrong size, a count past its
// limit or past the message is logged and the message dropped (-1).
#include <cstring>

#include "base/GamePlaySettings.h"
#include "base/GuildPlayerHooks.h"
#include "base/MissionHooks.h"
#include "base/NpcMenuHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/KOrvanGuildNPCFuncDlg.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "guild/KGuildPage.h"
#include "base/SocialWindowHooks.h"
#include "base/KPlayerFace.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

#include "GuildSetupRefresh.h"
#include "GuildSupport.h"

using GuildWire::SGuildPayload;
using namespace GuildSupport;

namespace {

KBasicString GuildName(const CGuildManager& g) {
    return g.m_pGuildInfo ? g.m_pGuildInfo->m_strGuildName : KBasicString();
}

// The plain notices: code, string id.
struct SNotice {
    uint8_t code;
    uint32_t stringId;
};
constexpr SNotice kNotify62Plain[] = {
    {3, 3017},    {4, 3018},    {5, 3019},    {6, 3020},    {7, 3001},    {13, 3046},   {14, 3045},   {16, 3038},
    {19, 3043},   {20, 3044},   {21, 3047},   {22, 50805},  {23, 3050},   {24, 3051},   {25, 3102},   {26, 3052},
    {27, 3065},   {28, 3053},   {29, 3054},   {30, 3055},   {31, 3066},   {32, 3070},   {33, 3071},   {34, 3072},
    {35, 3073},   {39, 3067},   {40, 3068},   {41, 3078},   {42, 3077},   {43, 3069},   {45, 3079},   {62, 3085},
    {68, 3003},   {71, 3064},   {76, 3098},   {85, 3101},   {87, 18414},  {88, 18415},  {89, 18416},  {90, 18417},
    {92, 18424},  {98, 18448},  {100, 18450}, {101, 18451}, {103, 18454}, {104, 18455}, {105, 18457}, {106, 18458},
    {107, 18462}, {108, 18463}, {112, 18468}, {110, 84083}, {118, 84381}, {119, 84382},
};
// Codes of 62 that are taken without a text or a change.
constexpr uint8_t kNotify62Quiet[] = {15};
constexpr SNotice kNotify63Named[] = {
    {2, 50817}, {8, 50809}, {9, 3013}, {10, 50807}, {17, 3041}, {18, 3042}, {95, 18445}, {96, 18446}, {97, 18447},
};

int32_t MemberCountOfLevel(uint8_t level) {
    switch (level) {
    case 1: return 100;
    case 2: return 150;
    case 3: return 300;
    default: return 0;
    }
}

// What follows the main player out of his guild besides the record: the
// quest log's guild missions, and a guild NPC window still shown.
void MainPlayerOutOfGuild() {
    SMissionHooks::QuestLogDisableGuildPage();
    if (KOrvanGuildNPCFuncDlg* npc = KOrvanGuildNPCFuncDlg::Find(); npc && !npc->IsHidden()) npc->OnCancel();
}

// The guild page after an expulsion: the page the server names, when the
// page has that many, and no selection.
void GuildPageAfterExpulsion(uint8_t page) {
    KGuildPage* guildPage = GuildPage();
    if (!guildPage) return;
    if (page < guildPage->PageCount()) guildPage->SetNowPage(page);
    guildPage->SetItemSelect(-1);
}

}  // namespace

bool CGuildManager::GuildSizeRule(uint8_t sub, int32_t& size, bool& atMost) {
    K_GUARD_BEGIN
    atMost = false;
    size = -1;  // -1: checked by the handler
    switch (sub) {
    case 1: size = 34; return true;
    case 2: size = 76; return true;
    case 5: size = 4; return true;
    case 7: size = 34; return true;
    case 10: size = 52; return true;
    case 11: size = int32_t(GuildWire::kInfoBytes); atMost = true; return true;
    case 12:
    case 28:
    case 29: size = 1168; atMost = true; return true;
    case 13: size = 16; return true;
    case 15: size = 8; return true;
    case 16: size = 16; return true;
    case 30: size = 4; return true;
    case 39: size = 44; return true;
    case 52: size = 4; return true;
    case 96: size = 84; return true;
    case 14: case 17: case 18: case 19: case 21: case 23: case 25: case 27: case 35: case 37: case 43: case 44:
    case 45: case 48: case 50: case 51: case 54: case 56: case 58: case 62: case 63: case 64: case 70: case 72:
    case 75: case 77: case 79: case 82: case 84: case 86: case 88: case 90: case 92: case 94: case 98: case 100:
    case 101: case 103: case 104: case 105: case 106: case 107: return true;
    default: return false;
    }
    K_GUARD_END(u"CGuildManager::GuildSizeRule")
}

int CGuildManager::ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t length = int32_t(message.Remaining());
    int32_t size = 0;
    bool atMost = false;
    // An empty payload is refused before the sub command is looked up.
    if (length < 1) return Drop(u"ProcRecvGuildCommand ERROR: sub %d, an empty payload\n", byCmdType);
    if (!GuildSizeRule(byCmdType, size, atMost))
        return Drop(u"ProcRecvGuildCommand() byGuildCommand (=%d) OUT OF RANGE\n", byCmdType);
    if (size >= 0 && (atMost ? length > size : length != size))
        return Drop(u"ProcRecvGuildCommand ERROR: Packet Error! sub %d, %d bytes\n", byCmdType, length);
    const SGuildPayload p{message.Current(), message.Remaining()};
    switch (byCmdType) {
    case 1: Show(50811, p.Text(0, 17)); return 0;
    case 2: return S2CAddGuildMember(message);
    case 5: {
        Show(50814, GuildName(*this));
        m_bHasGuild = 0;
        SGuildPlayerHooks::ClearMainPlayerGuild();
        RefreshGuildPage();
        SSocialWindowHooks::LeaveGuildPage();
        MainPlayerOutOfGuild();
        guild_setup_refresh::LeftGuild();
        return 0;
    }
    case 7: {
        const KBasicString name = p.Text(0, 17);
        Show(50813, name, GuildName(*this));
        if (name == SGuildPlayerHooks::MainPlayerName()) {
            m_bHasGuild = 0;
            m_nRank = 6;
            SGuildPlayerHooks::ClearMainPlayerGuild();
            MainPlayerOutOfGuild();
            guild_setup_refresh::LeftGuild();
        } else {
            RefreshGuildPage();
            guild_setup_refresh::ShownMemberPage();
        }
        return 0;
    }
    case 10: {
        if (!m_bHasGuild) return 0;
        const KBasicString name = p.Text(16, 17);
        Show(50812, name, GuildName(*this), m_astrRankName[0]);
        if (m_pGuildInfo) m_pGuildInfo->m_strLeaderName = name;
        if (KGuildPage* page = GuildPage()) page->UpdateGuildLeaderName(name);
        RefreshGuildPage();
        // The guild NPC window follows the main player's new standing: a
        // member's functions for the old leader, the leader's for the new.
        const SGuildMemberInfo* own = GetGuildInfoSubRecord();
        KOrvanGuildNPCFuncDlg* npc = own ? KOrvanGuildNPCFuncDlg::Find() : nullptr;
        if (npc && own->m_qwMemberId == p.U64(0)) {
            npc->SetFuncByRank(5);
            npc->RefreshTxtBtnState();
        }
        if (npc && own->m_qwMemberId == p.U64(8)) {
            npc->SetFuncByRank(0);
            npc->RefreshTxtBtnState();
        }
        SSocialWindowHooks::RefreshChannelMenu();
        return 0;
    }
    case 11: return S2CUpdateGuildInfo(message);
    case 12: return S2CUpdateMemberInfo(message);
    case 13: return S2CGetGuildMemberState_SMS(message);
    case 14: return S2CPlayerGuildData(message);
    case 15: return S2CUpdateGuildState(message);
    case 16: return S2CGetGuildMemberState(message);
    case 17:
    case 18:
    case 19: return S2CRankValues(byCmdType, message);
    case 21: return S2CModifyMemberMsg(message);
    case 23: return S2CBulletinBoard(message);
    case 25: return S2CModifyRankName(message);
    case 27: return S2CStatement(message);
    case 28: return S2CSetMemberListPageIndex(message);
    case 29: return S2CSetMemberListPageIndex_SMS(message);
    case 30:
        // The answer to opening the guild NPC's functions: allowed shows
        // the guild NPC window over the exclusive ones; refused says why
        // and ends the NPC's guild function.
        if (p.U8(0) == 1 && KWindowManager::Exists()) {
            KWindowManager* windows = KWindowManager::Instance();
            windows->HideAllExclusiveDialog(0);
            windows->ShowDialog(eShow_Show, KOrvanGuildNPCFuncDlg::kKind, 0);  // shown, with the focus
        } else if (p.U8(0) == 0) {
            if (KWindowManager::Exists()) SGuildPlayerHooks::OkBox(3037);
            // The function view belongs to the NPC menu's talk: without the
            // menu there is no view to end (and the toggle would stop).
            if (SNpcMenuHooks::HasNpcMenu()) KPlayerFace::MainPlayer().ToggleNpcFuncView(2, 8, 0);
        }
        return 0;
    case 35:
    case 88: return S2CBadgeData(byCmdType, message);
    case 37: return S2CBadgeVersion(message);
    case 39: return UpdateGuildLev(message);
    case 43: return UpdateDonateData(0, message);
    case 44: return UpdateDonateData(1, message);
    case 45: return UpdateDonateData(2, message);
    case 70: return UpdateDonateData(3, message);
    case 48: return S2CSetCandidatePageIndex(message);
    case 50: return S2CGuildListResp(message);
    case 51: return S2CGuildMemberListResp(message);
    case 52: return S2CCalendarDate(message);
    case 54: return S2CCalendarMonth(message);
    case 56: return S2CMemoList(message);
    case 58: return S2CGuildActivity(message);
    case 62: {
        const uint8_t code = p.U8(0), b2 = p.U8(2), b3 = p.U8(3);
        for (const SNotice& n : kNotify62Plain)
            if (n.code == code) {
                Show(n.stringId);
                return 0;
            }
        if (OnFurnitureNotice(code) == 0) return 0;
        for (uint8_t quiet : kNotify62Quiet)
            if (quiet == code) return 0;
        switch (code) {
        case 0: Show(3000, GuildName(*this)); return 0;
        case 1: {
            Show(50802, GuildName(*this), int32_t(b2));
            if (m_pGuildInfo)
                for (const auto& member : m_pGuildInfo->m_apMembers)
                    if (member && member->m_nRank == 0) {
                        Show(50822, member->m_strName);
                        break;
                    }
            return 0;
        }
        case 36: return S2CClearCandidatePage();
        case 37:
            if (m_pGuildInfo) m_pGuildInfo->m_byRecruitType = b2;
            guild_setup_refresh::GuildData();
            return 0;
        case 65:
            // The server asks for the new guild's name: the guild page's input.
            if (KGuildPage* page = GuildPage()) page->CreateGildName();
            return 0;
        case 73:
            if (KGuildPage* page = GuildPage()) page->ExpandGuildMember();
            return 0;
        case 93:
            Show(18441);
            if (SNpcMenuHooks::HasNpcMenu()) KPlayerFace::MainPlayer().ToggleNpcFuncView(3, 112, 0);
            return 0;
        case 48: return S2CLostMemberListIndex(p.data, p.size);
        case 49: return S2CLostMemberListIndex2(p.data, p.size);
        case 50: return S2CLostMemberListIndex_SMS(p.data, p.size);
        case 54: case 55: case 56: case 57: case 58: case 59: case 60: case 61:
            return S2CCalendarNotice(code, b2, b3, p.U8(4));
        case 75: Show(3096, int32_t(b2), MemberCountOfLevel(b2), int32_t(b3) * 50); return 0;
        case 78: Show(3097, MemberCountOfLevel(b2)); return 0;
        case 79:
            if (m_pGuildInfo) m_pGuildInfo->m_wMemberLimit = uint16_t(b2 * 50);
            RefreshGuildPage();
            return 0;
        case 115: Show(18469, int32_t(b2)); return 0;
        case 116: {
            if (!p.Has(8, 4)) return Drop(u"ProcRecvGuildCommand() eGuild_CommandNotify 116: %d bytes\n", int32_t(p.size));
            CMessageWriter m;
            WriteProtoHeader(m, GuildWire::kRouteCentre, GuildWire::kMainType, 62);
            m.WriteU8(113);
            m.WriteZeros(7);
            m.WriteU32(p.U32(8));
            SendGameMessage(m, false);
            return 0;
        }
        default:
            return Drop(u"ProcRecvGuildCommand() eGuild_CommandNotify bySubCommand (=%d) OUT OF RANGE\n", code);
        }
    }
    case 63: {
        const uint8_t code = p.U8(0);
        const KBasicString name = p.Text(4, 17);
        for (const SNotice& n : kNotify63Named)
            if (n.code == code) {
                Show(n.stringId, name);
                return 0;
            }
        switch (code) {
        case 11: Show(50806, name, GuildName(*this)); return 0;
        case 12: {
            if (name == SGuildPlayerHooks::MainPlayerName()) {
                m_bHasGuild = 0;  // the rank stays as it was
                SGuildPlayerHooks::ClearMainPlayerGuild();
                Show(50816, GuildName(*this));
                GuildPageAfterExpulsion(p.U8(2));
                SSocialWindowHooks::LeaveGuildPage();
                guild_setup_refresh::LeftGuild();
                SMissionHooks::QuestLogDisableGuildPage();
                SetSelectFurniture(nullptr, 1);
            } else {
                Show(50810, name, GuildName(*this));
                GuildPageAfterExpulsion(p.U8(2));
                RefreshGuildPage();
            }
            return 0;
        }
        case 64:
            if (m_pGuildInfo) m_pGuildInfo->m_wOnlineCount = p.U8(3);
            // The member's coming and going is told only while the player
            // keeps the interface option for it on.
            if (const SGamePlaySettings* settings = GamePlaySettings();
                settings && settings->GetInterfaceOption(SGamePlaySettings::eIO_ShowGuildMemberLogin))
                Show(p.U8(2) != 0 ? 50815 : 50820, name);
            return 0;
        case 99: Show(18449); return 0;
        default:
            return Drop(u"ProcRecvGuildCommand() eGuild_CommandNotifyEx bySubCommand (=%d) OUT OF RANGE\n", code);
        }
    }
    case 98:
        if (!p.Has(34, 34)) return Drop(u"ProcRecvGuildCommand ERROR: sub 98, %d bytes\n", int32_t(p.size));
        Show(18442, p.Text(0, 17), p.Text(34, 17));
        SetSelectFurniture(nullptr, 1);
        m_bUseFurniture = 0;
        return 0;
    case 103: return S2CGetBattleHistoryInfo(message);
    case 104:
        if (m_pGuildInfo) m_pGuildInfo->m_byTerritoryLevel = p.U8(0);
        if (CStringInfoManager::Exists()) {
            KBasicString format;
            CStringInfoManager::Instance()->GetStringInfoData(18452, format);
            KBasicString text;
            text.sprintf(format.c_str(), int32_t(p.U8(0)));
            Show(18453, text);
        }
        return 0;
    case 64: return CS2CUpdateGuildMoney(message);
    case 107: {
        if (!p.Has(8, 1)) return Drop(u"ProcRecvGuildCommand ERROR: sub 107, %d bytes\n", int32_t(p.size));
        const uint8_t kind = p.U8(8);
        if (kind > 2) return 0;
        if (!CStringInfoManager::Exists()) return 0;
        CStringInfoManager* strings = CStringInfoManager::Instance();
        KBasicString name;
        strings->GetStringInfoData(84378 + kind, name);
        // The ranking notice stands out in light blue.
        strings->ShowColorGameMessage(int32_t(0xFF9696FF), 84377u, name, int32_t(p.U32(0)), int32_t(p.U32(4)));
        return 0;
    }
    default: {
        const int furniture = ProcRecvFurnitureCommand(byCmdType, p.data, p.size);
        if (furniture != 1) return furniture;
        // Every sub command of the size rule has its handler above or among
        // the furniture's; one that reaches here is out of the table.
        return Drop(u"ProcRecvGuildCommand() byGuildCommand (=%d) OUT OF RANGE\n", byCmdType);
    }
    }
    K_GUARD_END(u"CGuildManager::ProcRecvGuildCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Guild, CGuildManager, ProcRecvGuildCommand);

int CGuildManager::S2CAddGuildMember(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    // The player's side decides: a box (0, answered later through the box's
    // callback), or an answer now.
    const int32_t answer = SGuildPlayerHooks::Invite(p.data, p.size);
    if (answer != 0) C2SJoinGuild(p.U64(0), uint8_t(answer));
    return 0;
    K_GUARD_END(u"CGuildManager::S2CAddGuildMember")
}

int CGuildManager::S2CRankValues(uint8_t sub, CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t count = p.U8(0);
    const size_t width = sub == 17 ? 2 : 4;
    if (count > 6) return Drop(u"S2CRankValues() sub %d count (=%d) OUT OF RANGE\n", sub, count);
    if (!p.Has(8, width * count)) return Drop(u"S2CRankValues() sub %d: %d bytes\n", sub, int32_t(p.size));
    if (!m_pGuildInfo) return -1;
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t rank = p.U8(2 + i);
        if (rank > 5) return Drop(u"S2CRankValues() sub %d rank (=%d) OUT OF RANGE\n", sub, rank);
    }
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t rank = p.U8(2 + i);
        if (sub == 17) m_pGuildInfo->m_awRankRight[rank] = p.U16(8 + 2 * i);
        else if (sub == 18) m_pGuildInfo->m_adwRankMoney[rank] = p.U32(8 + 4 * i);
        else m_pGuildInfo->m_adwRankItem[rank] = p.U32(8 + 4 * i);
    }
    guild_setup_refresh::RankValues(sub);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CRankValues")
}
