/*
 * Builds the list of AI rules that the property editor offers for a creature. SetNPCID stores the
 * id and calls GenAIInfo, which empties the list and, for a known id, walks the tactic lists of
 * all events. Each rule goes through AddAIRuleChoice, which filters by action type and has
 * MakeAIRuleLabel compose the text. The list is filed under the class and member name, so
 * KAIAttrSet objects share one list.
 */
#include "world/KAIAttrSet.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "skills/AIModuleManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KAIAttrSet, KObject, 0)

namespace {

constexpr const char16_t* kClassName = u"KAIAttrSet";
// The choice list is found by this text, so it has to keep the spelling of the member registered
// in class_PropertiesSetup.
constexpr const char16_t* kChoiceMember = u"m_nAISerIndex";

// The text of one rule condition; the code fills the first number and the
// parameter the second.
const char16_t* ConditionFormat(uint16_t code) {
    // Each format needs exactly two %d, because MakeAIRuleLabel passes two integers to whichever
    // one it gets. Codes above 11 return null, and the caller then writes its own text.
    switch (code) {
    case 0: return u"不檢查 %d, 參數 %d";
    case 1: return u"敵血量小於 %d, 參數 %d";
    case 2: return u"我血量小於 %d, 參數 %d";
    case 3: return u"我魔法量大於 %d, 參數 %d";
    case 4:
    case 6:
    case 7: return u"已刪除 %d, 參數 %d";
    case 5: return u"敵職業 %d, 參數 %d";
    case 8: return u"機率 %d, 參數 %d";
    case 9: return u"距離是否超過 %d, 參數 %d";
    case 10: return u"檢查是否有該任務 %d, 參數 %d";
    case 11: return u"距離是否小於 %d, 參數 %d";
    default: return nullptr;
    }
}

// Also serves as the filter of the list: AddAIRuleChoice rejects a rule whose action type has no
// text here, so a new case makes further rules appear.
const char16_t* ActionText(uint16_t actionType) {
    switch (actionType) {
    case 7: return u", 行為[召喚小兵]";
    case 8: return u", 行為[重生怪物]";
    case 9: return u", 行為[通知他人事件]";
    default: return nullptr;
    }
}

}  // namespace

void KAIAttrSet::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KAIAttrSet, m_nNPCID, u"Creature ID (for reference)", CLASSVAR_INT, u"Behaviour Settings");
    K_PROPERTY(KAIAttrSet, m_nAISerIndex, u"AI Index", CLASSVAR_SELECTION, u"Behaviour Settings");
    K_GUARD_END(u"KAIAttrSet::class_PropertiesSetup")
}

void KAIAttrSet::Init() { m_nAISerIndex = 0; }

int KAIAttrSet::SetNPCID(int32_t npcId) {
    K_GUARD_BEGIN
    m_nNPCID = npcId;
    return GenAIInfo();
    K_GUARD_END(u"KAIAttrSet::SetNPCID")
}

int KAIAttrSet::GenAIInfo() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->DelEnumData(kClassName, kChoiceMember);
    // Only an id the NPC table knows gets a list; the rules themselves are
    // not filtered by NPC.
    SNPCData* npc = nullptr;
    // The old choices are already gone at this point, so an unknown id leaves an empty list, not
    // the previous creature's. The result is 0 here too and does not tell the two cases apart.
    if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(m_nNPCID, npc) != 0 || !npc) return 0;
    if (!CAIModuleManager::Exists()) return 0;
    KVector<STacticAI*>* lists = CAIModuleManager::Instance()->GetTacticLists();
    for (int32_t eventNo = 0; eventNo < CAIModuleManager::kEventCount; ++eventNo) {
        for (const STacticAI* rule : lists[eventNo]) {
            if (!rule) continue;
            // Three (code, parameter) pairs, and the action record's first
            // 16-bit field, its type.
            uint16_t codes[3], params[3];
            for (int k = 0; k < 3; ++k) {
                // Codes and parameters alternate in sCondition: pair 1 takes its code from index 2
                // and its parameter from index 3.
                codes[k] = uint16_t(rule->sCondition[2 * k]);
                params[k] = uint16_t(rule->sCondition[2 * k + 1]);
            }
            AddAIRuleChoice(rule->nAIEventIndex, eventNo, codes, params, uint16_t(rule->wActionValue1));
        }
    }
    return 0;
    K_GUARD_END(u"KAIAttrSet::GenAIInfo")
}

KBasicString KAIAttrSet::GetAIEventName(int32_t eventNo) {
    K_GUARD_BEGIN
    static const char16_t* const kBaseNames[] = {u"開戰",     u"受襲",     u"求援",       u"虛弱(低Hp)", u"死亡",
                                                 u"普通攻擊", u"Idle 結束", u"技窮(低Mp)", u"程式未設定", u"戰鬥結束"};
    KBasicString name;
    int32_t base = eventNo;
    // Numbers from 64 up are the received form of a base event: 66 becomes 收到 followed by the name
    // at index 2, 求援.
    if (eventNo >= 64) {
        name = u"收到";
        base = eventNo - 64;
    }
    // The range check keeps the index inside the ten names; 74 reduces to 10 and a negative number
    // stays negative, so both take the fallback text.
    name += (base >= 0 && base < 10) ? kBaseNames[base] : u"程式未設定";
    return name;
    K_GUARD_END(u"KAIAttrSet::GetAIEventName")
}

KBasicString KAIAttrSet::MakeAIRuleLabel(int32_t ruleId, int32_t eventNo, const uint16_t conditionCodes[3],
                                         const uint16_t conditionParams[3], uint16_t actionType) {
    K_GUARD_BEGIN
    KBasicString label;
    label.sprintf(u"[%5d] \n", ruleId);
    label += u"事件[";
    label += GetAIEventName(eventNo);
    label += u"], 條件[";
    for (int k = 0; k < 3; ++k) {
        // Closes the previous condition's bracket and opens the next; the first was opened with
        // 條件[ and the last is closed after the loop.
        if (k > 0) label += u"]  [";
        const char16_t* format = ConditionFormat(conditionCodes[k]);
        if (format) {
            KBasicString condition;
            // The first number shown is the code itself, not a limit: code 1 with parameter 30
            // reads 敵血量小於 1, 參數 30.
            condition.sprintf(format, int32_t(conditionCodes[k]), int32_t(conditionParams[k]));
            label += condition;
        } else {
            label += u"未設定無參數";
        }
    }
    label += u"]";
    if (const char16_t* action = ActionText(actionType)) label += action;
    return label;
    K_GUARD_END(u"KAIAttrSet::MakeAIRuleLabel")
}

bool KAIAttrSet::AddAIRuleChoice(int32_t ruleId, int32_t eventNo, const uint16_t conditionCodes[3],
                                 const uint16_t conditionParams[3], uint16_t actionType) {
    K_GUARD_BEGIN
    if (!ActionText(actionType)) return false;
    const KBasicString label = MakeAIRuleLabel(ruleId, eventNo, conditionCodes, conditionParams, actionType);
    CClassPropertiesRiri::Instance()->AddSelEnumName(kClassName, kChoiceMember, label.c_str(), ruleId);
    return true;
    K_GUARD_END(u"KAIAttrSet::AddAIRuleChoice")
}
