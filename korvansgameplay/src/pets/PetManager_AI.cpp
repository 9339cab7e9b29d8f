// CPetManager's pet skills (PetSkill) and the pet bot's skill commands
// (the AI command files and their extension), and the pet bot's decision
// whether to use a skill now.
//
// Every value is outside input: a wrong column count logs its line and
// fails Init (no throw); an extension row for an unknown command fails it.
#include <cmath>

#include "base/WorldTables.h"
#include "bridge/GameClientBridge.h"
#include "character/CharacterTables.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "base/KPlayerFace.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "pawn/KStateBase.h"

namespace {

constexpr int32_t kPetSkillColumns = 13;
constexpr int32_t kAICmdColumns = 13;
// Masks both flag bytes in CanUsePetSkillAutoly, so bits 5 to 7 of the pawn's ban state or the
// skill's use flag cannot block a skill.
constexpr uint8_t kBanBits = 0x1F;
constexpr uint8_t kSitdownState = 5;

using CharacterTables::Log;

// Tests the first character, not the parsed number, so a row whose index is written 012 is skipped
// along with row 0.
bool CommentOrZero(const char16_t* line) { return line[0] == u'#' || line[0] == u'0'; }

// Any other spelling, such as 2 or TRue, reads as false and nothing is logged.
bool BoolColumn(const KBasicString& text) {
    return text == u"1" || text == u"TRUE" || text == u"true" || text == u"True";
}

// The pet's pawn is the one the main player's summoned-pet map links to the
// pet id (KPlayerBase::GetOnDutyPetActor): a pet id is not an object id.
KPet* DefaultFindPetPawn(uint64_t petId) {
    // Gives null when there is no main player, when the pet has no linked actor, or when that
    // actor is not a KPet.
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? dynamic_cast<KPet*>(main.GetOnDutyPetActor(petId)) : nullptr;
}

// The bridge takes the id as two halves, low first: 0x0000000200000005 is passed as 5 and 2. Any
// result other than 1 counts as not found.
KActor* FindActor(uint64_t id) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return actor;
}

// Columns 2-12 of a command row (the index, column 0, is the caller's).
void FillCommand(SPetBotAISkillCmd& cmd, const KBasicString* cols) {
    // Column 1 is not stored. The casts keep the low bits without a message, so 65537 in this
    // column becomes skill id 1 and 256 in the next becomes kind 0.
    cmd.wSkillID = uint16_t(cols[2].ToInt());
    cmd.bySkillKind = uint8_t(cols[3].ToInt());
    cmd.nCondition = cols[4].ToInt();
    for (int32_t k = 0; k < 4; ++k) cmd.awValue[k] = uint16_t(cols[5 + k].ToInt());
    cmd.bNeedTarget = BoolColumn(cols[9]);
    cmd.bFlag = BoolColumn(cols[10]);
    cmd.byValue = uint8_t(cols[11].ToInt());
    cmd.bStateGroupCheck = BoolColumn(cols[12]);
}

}  // namespace

// CanUsePetSkillAutoly finds the pawn through this pointer and treats a null pointer like a
// missing pawn.
CPetManager::FindPetPawn CPetManager::s_pfnFindPetPawn = &DefaultFindPetPawn;

// The map holds plain pointers to records owned by the vector, so it is emptied before its owner.
// Pointers handed out by GetPetSkill dangle after this call.
void CPetManager::ClearPetSkill() {
    K_GUARD_BEGIN
    m_mapPetSkill.clear();
    m_vecPetSkill.clear();
    K_GUARD_END(u"CPetManager::ClearPetSkill")
}

// Both maps point into m_vecAICmd and are emptied first. Commands and lists obtained from the
// look-ups must not be kept across this call or a reload, which begins with it.
void CPetManager::ClearPetBotAISkillCmd() {
    K_GUARD_BEGIN
    m_mapAICmdBySkill.clear();
    m_mapAICmdByIndex.clear();
    m_vecAICmd.clear();
    K_GUARD_END(u"CPetManager::ClearPetBotAISkillCmd")
}

// ---- PetSkill -------------------------------------------------------------------------

int CPetManager::LoadPetSkill() {
    // The old table is dropped before the file is opened, so a failed load does not bring it back.
    // Rows stored before a bad row also stay, as nothing here rolls them back.
    K_GUARD_BEGIN
    ClearPetSkill();
    const int32_t region = WorldTables::BaseTableRegion();
    CU16TableReader table(kLineUnits);
    if (CharacterTables::OpenRegionOrPlain(table, kPetSkillRegion, kPetSkillPath, region) != 0) {
        if (region != 0)
            Log(LOG_ERROR, u"CPetManager::LoadPetSkill() Open %s error  Region=%d\n", kPetSkillPath, region);
        else
            Log(LOG_ERROR, u"CPetManager::LoadPetSkill() PetSkillFileName\n");
        return -1;
    }
    // The id column depends on Region(), while the file was chosen by BaseTableRegion(); the two
    // values are read separately and should not be merged.
    const int32_t idColumn = WorldTables::Region() == 0 ? 0 : 1;
    return CharacterTables::ReadRows(table, [&] {
        if (table.Line()[0] == u'0') return true;
        // One slot more than expected leaves room for a surplus column, so a row that is too long
        // can be told from a correct one.
        KBasicString cols[kPetSkillColumns + 1];
        const int32_t n = table.Split(cols, kPetSkillColumns + 1);
        if (n != kPetSkillColumns) {
            Log(LOG_ERROR, u"CPetManager::LoadPetSkill() Column = %d, Correct Column = %d (line %d)\n", n,
                kPetSkillColumns, table.LineNumber());
            return false;
        }
        auto record = std::make_unique<SPetSkillData>();
        record->wSkillID = uint16_t(cols[idColumn].ToInt());
        record->nLevel = cols[4].ToInt();
        record->nValue = cols[5].ToInt();
        for (int32_t k = 0; k < 3; ++k) {
            record->anItemID[k] = cols[6 + 2 * k].ToInt();
            record->anItemCount[k] = cols[7 + 2 * k].ToInt();
        }
        // The key is formed in 32 bits (wrapping) and widened with its sign.
        const int64_t key = int64_t(int32_t(uint32_t(record->wSkillID) * 1000u + uint32_t(record->nLevel)));
        // Skill 1203 at level 5 gets key 1203005. Levels must stay below 1000, since skill 1 at
        // level 1000 would share key 2000 with skill 2 at level 0. On a repeated key emplace keeps
        // the first row; the later record is still owned by the vector but cannot be found.
        m_mapPetSkill.emplace(key, record.get());
        m_vecPetSkill.push_back(std::move(record));
        return true;
    });
    K_GUARD_END(u"CPetManager::LoadPetSkill")
}

// Sets out on both paths, to null on a miss. The key must be built exactly as in LoadPetSkill, but
// skillId is not cut to 16 bits here: 65537 does not find the rows of skill 1.
int32_t CPetManager::GetPetSkill(const SPetSkillData*& out, int32_t skillId, int32_t level) const {
    K_GUARD_BEGIN
    const int64_t key = int64_t(int32_t(uint32_t(skillId) * 1000u + uint32_t(level)));
    auto it = m_mapPetSkill.find(key);
    out = it == m_mapPetSkill.end() ? nullptr : it->second;
    return out ? 0 : -1;
    K_GUARD_END(u"CPetManager::GetPetSkill")
}

// ---- the pet bot's commands -----------------------------------------------------------

int CPetManager::LoadPetBotAISkillCmd() {
    K_GUARD_BEGIN
    ClearPetBotAISkillCmd();
    const int32_t regionNo = WorldTables::Region();
    const int32_t base = WorldTables::BaseTableRegion();
    KBasicString path;
    // Region 0 takes the plain file, 1 and 2 share one file, and other regions take a name built
    // from the base region, or the plain file if that is 0. There is no second attempt: if the
    // chosen file does not open, the load fails.
    if (regionNo == 0) path = KBasicString(kAICmdPath);
    else if (regionNo == 1 || regionNo == 2) path = KBasicString(kAICmdRxPath);
    else if (base != 0) path.sprintf(kAICmdRegion, base);
    else path = KBasicString(kAICmdPath);
    CU16TableReader table(kLineUnits);
    if (table.Open(path.c_str()) != 0) {
        Log(LOG_ERROR, u"CPetManager::LoadPetBotAISkillCmd() Error!! Load File(%s)  Region=%d\n", path.c_str(), base);
        return -1;
    }
    const int rc = CharacterTables::ReadRows(table, [&] {
        if (CommentOrZero(table.Line())) return true;
        KBasicString cols[kAICmdColumns + 1];
        const int32_t n = table.Split(cols, kAICmdColumns + 1);
        if (n != kAICmdColumns) {
            Log(LOG_ERROR,
                u"CPetManager::LoadPetBotAISkillCmd() Error!! nTokenCount(%d), PETFAMILIARCOLSIZE(%d) (line %d)\n", n,
                kAICmdColumns, table.LineNumber());
            return false;
        }
        auto cmd = std::make_unique<SPetBotAISkillCmd>();
        cmd->wAIIndex = uint16_t(cols[0].ToInt());
        FillCommand(*cmd, cols);
        // On a repeated index the first command keeps the index, yet the later one still joins its
        // skill's list below. An extension row therefore changes the first of them.
        m_mapAICmdByIndex.emplace(cmd->wAIIndex, cmd.get());
        // File order is kept within a skill, and it is the order in which CanUsePetSkillAutoly
        // tries the commands.
        m_mapAICmdBySkill[cmd->wSkillID].push_back(cmd.get());
        m_vecAICmd.push_back(std::move(cmd));
        return true;
    });
    if (rc != 0) return -1;
    // Must come after the base rows, because the extension finds its commands through the index
    // map filled above.
    return LoadPetBotAISkillCmdExtend();
    K_GUARD_END(u"CPetManager::LoadPetBotAISkillCmd")
}

int CPetManager::LoadPetBotAISkillCmdExtend() {
    K_GUARD_BEGIN
    KBasicString path;
    path.sprintf(kAICmdExt, WorldTables::Region());
    CU16TableReader table(kLineUnits);
    if (table.Open(path.c_str()) != 0) return 0;  // the extension is optional
    return CharacterTables::ReadRows(table, [&] {
        if (CommentOrZero(table.Line())) return true;
        KBasicString cols[kAICmdColumns + 1];
        const int32_t n = table.Split(cols, kAICmdColumns + 1);
        if (n != kAICmdColumns) {
            Log(LOG_ERROR,
                u"CPetManager::LoadPetBotAISkillCmdExtend() Error!! nTokenCount(%d), PETFAMILIARCOLSIZE(%d) (line %d)\n",
                n, kAICmdColumns, table.LineNumber());
            return false;
        }
        const uint16_t index = uint16_t(cols[0].ToInt());
        // Rows can change commands but not add them. If the base row 7 has skill 300 and the
        // extension row 7 has skill 301, the command's wSkillID reads 301, but it is still listed
        // under 300.
        auto it = m_mapAICmdByIndex.find(index);
        if (it == m_mapAICmdByIndex.end()) {
            Log(LOG_ERROR, u"CPetManager::LoadPetBotAISkillCmdExtend() GetParserToken error wPetAIIndex=%d\n",
                int32_t(index));
            return false;
        }
        // Overwritten in place: the command stays under the skill id it came with.
        FillCommand(*it->second, cols);
        return true;
    });
    K_GUARD_END(u"CPetManager::LoadPetBotAISkillCmdExtend")
}

const SPetBotAISkillCmd* CPetManager::GetPetBotAISkillCmdbyIndex(int32_t index) const {
    K_GUARD_BEGIN
    auto it = m_mapAICmdByIndex.find(uint16_t(index));
    return it == m_mapAICmdByIndex.end() ? nullptr : it->second;
    K_GUARD_END(u"CPetManager::GetPetBotAISkillCmdbyIndex")
}

// Returns null, not an empty list, for a skill without commands. The list belongs to the manager.
const std::vector<const SPetBotAISkillCmd*>* CPetManager::GetPetBotAISkillCmds(uint16_t skillId) const {
    K_GUARD_BEGIN
    auto it = m_mapAICmdBySkill.find(skillId);
    return it == m_mapAICmdBySkill.end() ? nullptr : &it->second;
    K_GUARD_END(u"CPetManager::GetPetBotAISkillCmds")
}

// Conditions 1 and 2 ask for HP below or above a percentage, 3 and 4 ask the same of MP, and 5
// holds even without a level record. The level's fHP or fMP serves as the full amount: with fHP
// 200 and awValue[0] 30, condition 1 holds at 59 HP (0.295), and at 60 neither 1 nor 2 holds.
bool CPetManager::PetBotConditionHolds(const SPetBotAISkillCmd& cmd, const SPetLevelData* level, int32_t hp,
                                       int32_t mp) {
    K_GUARD_BEGIN
    if (cmd.nCondition == 5) return true;
    if (cmd.nCondition < 1 || cmd.nCondition > 4) return false;
    if (!level) return false;
    const bool onHP = cmd.nCondition <= 2;
    const double coefficient = onHP ? level->fHP : level->fMP;
    // Written as a negated comparison so that NaN is refused as well as zero and negative values,
    // before the division.
    if (!(coefficient > 0.0) || !std::isfinite(coefficient)) return false;
    // Both sides are the nearest doubles of their quotients: 30 of 100
    // equals a 30% threshold exactly and is not below it.
    const double ratio = double(onHP ? hp : mp) / coefficient;
    const double threshold = double(cmd.awValue[0]) / 100.0;
    const bool below = cmd.nCondition == 1 || cmd.nCondition == 3;
    return below ? ratio < threshold : ratio > threshold;
    K_GUARD_END(u"CPetManager::PetBotConditionHolds")
}

// Returns 0 with out set to the first command that passes, or -1 with out left as it was. A
// different skill kind or a condition that does not hold moves on to the next command; the other
// refusals end the search for the whole skill.
int32_t CPetManager::CanUsePetSkillAutoly(const SSkillAttr* skill, const SPetBotAISkillCmd*& out,
                                          uint64_t petId) const {
    K_GUARD_BEGIN
    const SPetAttrInfo* record = SPetAttrLists::Find(petId);
    if (!record || !skill) return -1;
    const SPetLevelData* level = GetPetInfoByPetID(record->wKindID, record->byLevel);
    const std::vector<const SPetBotAISkillCmd*>* cmds = GetPetBotAISkillCmds(skill->wSkillID);
    if (!cmds || cmds->empty()) return -1;
    for (const SPetBotAISkillCmd* cmd : *cmds) {
        if (!cmd || cmd->bySkillKind != skill->bySkillKind) continue;
        KPet* pawn = s_pfnFindPetPawn ? s_pfnFindPetPawn(petId) : nullptr;
        if (!pawn) return -1;
        KOrvansController* controller = pawn->GetController();
        // A missing controller is let through here, but refused below when the command needs a
        // target.
        if (controller && controller->GetCurrentState() == kSitdownState) return -1;
        // Having exactly the cost is enough: 20 MP pays for a skill that costs 20.
        if (record->nCurMP < int32_t(skill->wCostMP) || record->nCurHP < int32_t(skill->wCostHP)) return -1;
        if (cmd->bNeedTarget) {
            if (pawn->IsDead() || !controller) return -1;
            KActor* target = pawn->m_qwEnemyID ? FindActor(pawn->m_qwEnemyID) : nullptr;
            auto* targetPawn = dynamic_cast<KPawnBase*>(target);
            // An enemy that is gone, is not a pawn or is dead is also forgotten by the pet, so the
            // next call does not look it up again. The HP test that follows refuses without
            // clearing the id.
            if (!targetPawn || (dynamic_cast<KNPCBase*>(target) && dynamic_cast<KNPCBase*>(target)->IsDead()) ||
                (KPlayerFace::Of(target) && KPlayerFace::Of(target).IsDead())) {
                pawn->m_qwEnemyID = 0;
                return -1;
            }
            if (targetPawn->GetHP() < 1) return -1;
            KPawnBase* driven = controller->GetPawn();
            if (CheckSkillTarget(*skill, target, driven ? driven : pawn) != 1) return -1;
        }
        // One shared bit is enough to refuse: ban state 0x04 with use flag 0x06 leaves 0x04.
        if ((pawn->m_byBanState & skill->byUseFlag & kBanBits) != 0) return -1;
        // Keeps the pet from casting again while its pawn carries a state of the same group. Just
        // the first state the skill gives is compared, and the check is passed over when that
        // state has no data.
        if (cmd->bStateGroupCheck && !skill->vecGiveState.IsEmpty() && CStateManager::Exists()) {
            const SStateData* state = CStateManager::Instance()->GetStateData(skill->vecGiveState[0]);
            if (state)
                for (KStateBase* on : pawn->m_vecpSkillState) {
                    const SStateData* onData =
                        on ? CStateManager::Instance()->GetStateData(on->GetStateID()) : nullptr;
                    if (onData && onData->wGroupID == state->wGroupID) return -1;
                }
        }
        if (PetBotConditionHolds(*cmd, level, record->nCurHP, record->nCurMP)) {
            out = cmd;
            return 0;
        }
    }
    return -1;
    K_GUARD_END(u"CPetManager::CanUsePetSkillAutoly")
}
