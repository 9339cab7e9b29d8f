/*
 * Manages player titles: it loads nine title tables, finds a title by type and flag id, sends
 * title requests, and applies the title commands that arrive. Types 0 to 2 belong to the boss
 * manager and 3 to 16 to eight further managers, with GetEntitleFileIndex mapping a type to its
 * table. ProcRecvEntitleCommand reads a record, resolves its object id to a player and passes both
 * to the matching handler. FO_ENABLENEWENTITLE chooses between the boss-style handling and the
 * newer one, so the same command can act differently depending on it.
 */
#include "character/EntitleManager.h"
#include "character/KOrvanCharStateDlg.h"

#include "actors/KSkeletalMeshActor.h"
#include "bridge/GameKActorHashMap.h"
#include "character/CharacterTables.h"
#include "character/EntitleManager_TheBoss.h"
#include "character/EntitleManager_TheOther.h"
#include "character/EntitleMessages.h"
#include "character/PlayerEntitleState.h"
#include "character/PlayerHeadInfo.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/PawnHooks.h"
#include "base/SysFunctionManager.h"
#include "base/GameMessageHooks.h"
#include "base/GuildStandingHooks.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"

REGISTER_KSINGLETON(CEntitleManager);

namespace {

// The player pawn an object id names, or null.
KPlayerBase* EntitlePlayerOf(GameKActorHashMap& actors, uint64_t objectId) {
    KActor* actor = nullptr;
    if (!actors.Find(objectId, &actor) || !actor) return nullptr;
    // The kind is a bit mask, so all bits of the player kind have to be set before the actor is
    // treated as a player.
    if ((actor->GetActorKind() & SPawnHooks::kPlayerActorKind) != SPawnHooks::kPlayerActorKind) return nullptr;
    return KPlayerFace::Of(actor).Get();
}

constexpr uint8_t kEntitleEmptyColour[4] = {255, 255, 245, 0};

}  // namespace

CEntitleManager::~CEntitleManager() { Free(); }

// Resets each pointer after deleting it, which lets Init, Destroy and the destructor all call this
// without freeing twice.
void CEntitleManager::Free() {
    K_GUARD_BEGIN
    if (m_pTheBoss) m_pTheBoss->Destroy();
    delete m_pTheBoss;
    m_pTheBoss = nullptr;
    for (CEntitleManger_TheOther*& other : m_apTheOther) {
        if (other) other->Destroy();
        delete other;
        other = nullptr;
    }
    K_GUARD_END(u"CEntitleManager::Free")
}

void CEntitleManager::Destroy() {
    K_GUARD_BEGIN
    Free();
    DeleteSelf();
    K_GUARD_END(u"CEntitleManager::Destroy")
}

// Returns 1 at the first table that fails. Managers created by then stay in place, and the lookups
// cope with the missing ones by returning null.
int CEntitleManager::Init() {
    K_GUARD_BEGIN
    Free();
    m_pTheBoss = new CEntitleManger_TheBoss;
    if (m_pTheBoss->Init() != 0) return 1;
    // Slot 0 stays unused because file 0 is the boss table, so slot numbers equal file indexes.
    for (int32_t index = 1; index <= 8; ++index) {
        m_apTheOther[index] = new CEntitleManger_TheOther;
        if (m_apTheOther[index]->InitByFileNameIndex(index) != 0) return 1;
    }
    return 0;
    K_GUARD_END(u"CEntitleManager::Init")
}

// Maps a title type to the file that holds it; several types can share one, as 12 and 15 share
// file 7. An unknown type gives 9, which GetTheOtherManager refuses.
int32_t CEntitleManager::GetEntitleFileIndex(int32_t type) {
    switch (type) {
    case 0: case 1: case 2: return 0;
    case 3: case 4: case 5: return 1;
    case 6: case 7: case 8: return 5;
    case 9: return 4;
    case 10: return 3;
    case 11: return 2;
    case 12: case 15: return 7;
    case 13: case 14: return 6;
    case 16: return 8;
    default: return 9;
    }
}

CEntitleManger_TheOther* CEntitleManager::GetTheOtherManager(int32_t fileIndex) {
    K_GUARD_BEGIN
    return fileIndex >= 1 && fileIndex <= 8 ? m_apTheOther[fileIndex] : nullptr;
    K_GUARD_END(u"CEntitleManager::GetTheOtherManager")
}

// The type is passed on unchanged, since a manager that serves several types needs it to pick the
// list.
KVector<SEntitleData*>* CEntitleManager::GetEntitleTypeData(int32_t type) {
    K_GUARD_BEGIN
    if (type >= 0 && type <= 2) return m_pTheBoss ? m_pTheBoss->GetEntitleTypeData(type) : nullptr;
    if (type >= 3 && type <= 16) {
        CEntitleManger_TheOther* other = GetTheOtherManager(GetEntitleFileIndex(type));
        return other ? other->GetEntitleTypeData(type) : nullptr;
    }
    return nullptr;
    K_GUARD_END(u"CEntitleManager::GetEntitleTypeData")
}

// Searches the type's list from the front, so the first of two records with the same flag id wins.
// Null covers a negative id, an unknown type and a missing table.
SEntitleData* CEntitleManager::GetEntitleInfoByFlagID(int32_t type, int32_t flagId) {
    K_GUARD_BEGIN
    if (flagId < 0) return nullptr;
    KVector<SEntitleData*>* list = GetEntitleTypeData(type);
    if (!list) return nullptr;
    for (SEntitleData* record : *list)
        if (record->nFlagID == flagId) return record;
    return nullptr;
    K_GUARD_END(u"CEntitleManager::GetEntitleInfoByFlagID")
}

// The result reads the other way round from the name: 0 means the main player owns the title, 1
// means not owned or not checkable.
int CEntitleManager::CheckEntitleUseAble(const SEntitleData* record, int32_t type) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!record || type < 0 || type > 16 || !player) return 1;
    return player.GetEntitleFlagByType(GetEntitleFileIndex(type), record->nFlagID) == 1 ? 0 : 1;
    K_GUARD_END(u"CEntitleManager::CheckEntitleUseAble")
}

// Asks the server for the title flags of the file behind a type, so type 13 requests file 6 and
// covers type 14 too. Returns 0 once sent, 1 for a type out of range and -1 while new titles are
// off.
int CEntitleManager::C2GSGetEntitleFlag(int32_t type) {
    K_GUARD_BEGIN
    if (type > 16 || type < 0) return 1;
    if (!CSysFunctionManager::SwitchValue(FO_ENABLENEWENTITLE)) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_Entitle, 6);
    // The zero blocks hold the places of fields this request does not use; dropping them would
    // shift the file index.
    message.WriteZeros(12);
    message.WriteU16(uint16_t(GetEntitleFileIndex(type)));
    message.WriteZeros(10);
    SendGameMessage(message, false);
    return 0;
    K_GUARD_END(u"CEntitleManager::C2GSGetEntitleFlag")
}

namespace CEntitleManger_TheBase {
// Asks the server to show an adjective and a noun title. It returns 0 whether or not the switch
// let the message out, so the result does not tell if anything was sent.
int C2GSSettingEntitle(uint16_t adjType, uint16_t nounType, uint16_t adjFlagId, uint16_t nounFlagId) {
    if (!CSysFunctionManager::SwitchValue(FO_ENABLENEWENTITLE)) return 0;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_Entitle, 4);
    // The record takes each flag id before its type, unlike the parameters above. All four are
    // 16-bit numbers, so a swap would compile unnoticed.
    SEntitleShownRecord{0, adjFlagId, adjType, nounFlagId, nounType}.Write(message);
    message.WriteZeros(4);
    SendGameMessage(message, false);
    return 0;
}
}  // namespace CEntitleManger_TheBase

KBasicString CEntitleManager::EntitleEffectName() {
    K_GUARD_BEGIN
    const int32_t region = WorldTables::Region();
    if (region == 4) return KBasicString(u"SYSTEM02.CJOB01CN");
    if (region == 6) return KBasicString(u"SYSTEM02.CJOB01TR");
    return KBasicString(u"SYSTEM02.CJOB01");
    K_GUARD_END(u"CEntitleManager::EntitleEffectName")
}

void CEntitleManager::PlayEntitleEffect(KPlayerBase* player) {
    K_GUARD_BEGIN
    KSkeletalMeshActor* actor = KPlayerFace(player).GetSkeletalMeshActor();
    // Command 8 passes on the result of EntitlePlayerOf without testing it, so player can be null
    // here.
    if (!player || !actor) return;
    actor->SpawnEffectAttachment(EntitleEffectName(), KBasicString(u"Bip01"), KVector3{0, 0, 0}, 1);
    K_GUARD_END(u"CEntitleManager::PlayEntitleEffect")
}

// Rebuilds the title text over a player's head from the adjective and noun named in the message.
void CEntitleManager::ProcRecvEntitleCommand_Setting(const SEntitleShownRecord& message, KPlayerBase* player) {
    K_GUARD_BEGIN
    if (!player) return;
    // Boss types 0 to 2 show their description, the others their title. A missing record gives an
    // empty text, so a noun can stand alone.
    auto textOf = [](const SEntitleData* record, int32_t type) {
        if (!record) return KBasicString();
        return type <= 2 ? record->strDescription : record->strTitle;
    };
    const SEntitleData* adjective = GetEntitleInfoByFlagID(message.wAdjType, message.wAdjFlagID);
    const SEntitleData* noun = GetEntitleInfoByFlagID(message.wNounType, message.wNounFlagID);
    CPlayerHeadInfo* plate = KPlayerFace(player).GetPlayerHeadInfo();
    // The noun decides: its colour is used for the whole line, and without it the text is cleared
    // even if the adjective was found.
    if (noun) {
        KBasicString title;
        title.sprintf(u"%s%s", textOf(adjective, message.wAdjType), textOf(noun, message.wNounType));
        plate->SetEntitleString(title, noun->abyColour);
    } else {
        plate->SetEntitleString(KBasicString(), kEntitleEmptyColour);
    }
    K_GUARD_END(u"CEntitleManager::ProcRecvEntitleCommand_Setting")
}

void CEntitleManager::ProcRecvEntitleCommand_NewEntitleMessage(const SEntitleGainedRecord& message) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!CSysFunctionManager::SwitchValue(FO_ENABLENEWENTITLE) || !main || !CStringInfoManager::Exists()) return;
    const SEntitleData* record = GetEntitleInfoByFlagID(message.wType, message.wFlagID);
    const KBasicString title = record ? record->strTitle : KBasicString();
    // The main player's own title is announced in the chat alone. Another player's is announced
    // with the name, also in the centre, and just while the main player has a guild.
    if (message.qwObjectId == main.GetObjectId()) {
        AnnounceTitle(kOwnTitleString, false, title);
    } else if (SGuildStandingHooks::HasGuild()) {
        const KBasicString name(std::u16string_view(message.strName));
        AnnounceTitle(kGuildTitleString, true, name, &title);
    }
    K_GUARD_END(u"CEntitleManger_TheBoss::ProcRecvEntitleCommand_NewEntitleMessage")
}

void CEntitleManager::AnnounceTitle(uint32_t stringId, bool centre, const KBasicString& first,
                                    const KBasicString* second) {
    K_GUARD_BEGIN
    if (!CStringInfoManager::Exists()) return;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    const KBasicString* format = nullptr;
    uint8_t type = 0, centreType = 0;
    strings->GetStringData_Info(stringId, format, type, centreType);
    // The format stays null when the lookup finds no entry, and then nothing is shown.
    if (!format) return;
    KBasicString line;
    if (second)
        line.sprintf(format->c_str(), first, *second);
    else
        line.sprintf(format->c_str(), first);
    // The formatted line is a system line of the chat window whatever the
    // entry's message type: routed by that type it could miss the chat
    // window (2: a kept centre line, 3: the message box) or show the centre
    // line twice (1).
    strings->ShowGameMessage(line.c_str());
    if (!centre || !SGameMessageHooks::HasCenterText()) return;
    SGameMessageHooks::ShowCenterInfo(line, centreType);
    K_GUARD_END(u"CEntitleManager::AnnounceTitle")
}

// Handles one title command. It returns -1 when the record cannot be read and 0 when the command
// was applied or had nothing to act on, such as an object id that is not a player known here; an
// unknown command returns what the report gives.
int CEntitleManager::ProcRecvEntitleCommand(uint8_t byCmdType, CMessageReader& message, GameKActorHashMap& actors) {
    K_GUARD_BEGIN
    const bool newTitles = CSysFunctionManager::SwitchValue(FO_ENABLENEWENTITLE) != 0;
    // Command 3 is handled whether or not new titles are on.
    if (byCmdType == 3) {
        SEntitleBossGainedRecord record;
        if (!ReadRecord(message, record)) return -1;
        if (m_pTheBoss) m_pTheBoss->ProcRecvEntitleCommand_NewEntitleMessage(record);
        return 0;
    }
    if (byCmdType == 8 && newTitles) {
        SEntitleGainedRecord record;
        if (!ReadRecord(message, record)) return -1;
        ProcRecvEntitleCommand_NewEntitleMessage(record);
        PlayEntitleEffect(EntitlePlayerOf(actors, record.qwObjectId));
        return 0;
    }
    switch (byCmdType) {
    // Command 8 gets this far just while new titles are off. Listing it here keeps it from being
    // reported as unknown, as 5 or 7 would be.
    case 0: case 1: case 2: case 4: case 6: case 8: break;
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_LogLine,
                                                             u"CEntitleManager::ProcRecvEntitleCommand unknown byCmdType=",
                                                             byCmdType);
    }
    switch (byCmdType) {
    case 0: {
        SEntitleBossSetRecord record;
        if (!ReadRecord(message, record)) return -1;
        KPlayerBase* player = EntitlePlayerOf(actors, record.qwObjectId);
        if (!player) return 0;
        // With new titles on, the boss title in this message is ignored, but the effect below
        // still plays if asked for.
        if (!newTitles && m_pTheBoss) m_pTheBoss->ProcRecvEntitleCommand_Setting(record, player);
        if (record.byEffect) PlayEntitleEffect(player);
        return 0;
    }
    case 1: {
        SEntitleObjectRecord record;
        if (!ReadRecord(message, record)) return -1;
        KPlayerBase* player = EntitlePlayerOf(actors, record.qwObjectId);
        if (player && m_pTheBoss) m_pTheBoss->ProcRecvEntitleCommand_ClearSetting(player);
        return 0;
    }
    case 2: {
        SEntitleKillCountRecord record;
        if (!ReadRecord(message, record)) return -1;
        // The count is the main player's whatever player the message names.
        if (EntitlePlayerOf(actors, record.qwObjectId) && m_pTheBoss) m_pTheBoss->SetBossKilledNum(record.wNpcID, record.wCount);
        return 0;
    }
    case 4: {
        SEntitleShownRecord record;
        if (!ReadRecord(message, record)) return -1;
        KPlayerBase* player = EntitlePlayerOf(actors, record.qwObjectId);
        if (!player) return 0;
        // The order here is both types, then both flag ids, which differs from the order used when
        // sending. The state is stored before the page update below so that the page can read the
        // new title.
        KPlayerFace(player).EntitleState()->m_ShownEntitle = {record.wAdjType, record.wNounType, record.wAdjFlagID, record.wNounFlagID};
        ProcRecvEntitleCommand_Setting(record, player);
        // Under the selection rule the title page follows the shown title.
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWENTITLESELRULE))
            if (KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find()) character->UpdateRoleTitlePageShownTitle();
        return 0;
    }
    case 6: {
        SEntitleFlagRecord record;
        if (!ReadRecord(message, record)) return -1;
        KPlayerBase* player = EntitlePlayerOf(actors, record.qwObjectId);
        if (!player) return 0;
        // The file index comes from the message and selects a row of the flag array, so it has to
        // be checked before use; 8 is the last title file.
        if (record.byFileIndex > 8) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"CEntitleManager: 63/6 for title file %d dropped\n",
                                                int32_t(record.byFileIndex));
            return 0;
        }
        SPlayerEntitleState* state = KPlayerFace(player).EntitleState();
        // All 256 flags of the file are replaced, so a title absent from the message is lost, not
        // kept.
        for (int i = 0; i < 256; ++i) state->m_abyEntitleFlag[record.byFileIndex][i] = record.abyFlag[i];
        // The title page shows what the player now owns.
        if (KPlayerFace(player) == KPlayerFace::MainPlayer())
            if (KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find())
                character->OnUpdataRoleTitlePage(record.byFileIndex);
        return 0;
    }
    default:
        return 0;  // 8 while new titles are off
    }
    K_GUARD_END(u"CEntitleManager::ProcRecvEntitleCommand")
}
