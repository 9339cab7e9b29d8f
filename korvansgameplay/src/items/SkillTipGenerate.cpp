// The tips of everything but items and pawns: skills, skill states, DNA team
// buffs, talents, emotions, guild furniture and guild stock. The deity-key
// tips live with the deity keys (deity/DeityKeyTipGenerate.cpp) and the pet
// group-talent list with the pets (pets/PetTipGenerate.cpp), which stand
// above the items.
//
// A text made of parts (a string id's text, a literal, a number) is put
// together first and added as one run; a part whose id has no text is left
// empty. A run of one string id without text is left out (the id forms).
// Every generator starts with InitTipArgument4Generate, so that the tip it
// builds stays where the tip manager placed it instead of following the
// cursor; none clears the builder (its window does).

#include "base/MarriageHooks.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/FurnitureData.h"
#include "base/GuildItemHooks.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pawn/MotionManager.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "ui/KWindowManager.h"
#include "base/WorldTables.h"

namespace {

// Bits of wCostFlag, tested one by one in GenerateSkillTipData, so they combine: 0x03 gives an HP
// line and an MP line. The marriage bit lies above the low byte, so the flags must stay 16 bits
// wide.
constexpr uint16_t kSkillCostMP = 0x01;
constexpr uint16_t kSkillCostHP = 0x02;
constexpr uint16_t kSkillCostItem = 0x04;
constexpr uint16_t kSkillNeedWeapon = 0x08;
constexpr uint16_t kSkillNeedMarriage = 0x100;
// The wStateKind whose tip is the pet group-talent list instead of the state's own body text.
constexpr uint16_t kSkPetGroupTalentState = 41;
// Compared with byCol8 of a talent row. It picks the kind label, and for the next level it decides
// whether wCol11 is looked up as a skill id.
constexpr uint8_t kSkTalentGivesSkill = 7;
// Emotions of this m_byKind show their commands in the backslash form instead of the slash form.
constexpr uint8_t kSkEmotionSymbolKind = 2;
constexpr int32_t kSkRightAlign = 1;

constexpr KColor SkC(uint32_t word) { return TipColor(word); }
constexpr uint32_t kSkLightGrey = 0xC8C8C8FF;

KBasicString SkFormat(const char16_t* format, double value) {
    KBasicString text;
    text.sprintf(format, value);
    return text;
}

}  // namespace

// ---- time texts ----------------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::AppendSkillTimeText(KBasicString& out, uint32_t labelId, float seconds) {
    // The text is added to the end of out, which is not cleared, so a caller that reuses a string
    // has to empty it first.
    K_GUARD_BEGIN
    // Cut to a whole number and taken as 16 bits, as the cool-down keys hold it.
    const uint16_t s = seconds > 0.0f && seconds < 4294967296.0f ? uint16_t(uint32_t(seconds)) : 0;
    // For example, 3725 seconds split into 1 hour, 2 minutes and 5 seconds. As s is 16 bits wide,
    // the hours never exceed 18 and no day part is needed.
    const uint32_t h = s / 3600u, m = (s % 3600u) / 60u, r = s % 60u;
    out += TipText(labelId);
    // Hours and minutes are left out when zero, but the seconds are always written, so even a time
    // of 0 gives a complete text.
    if (h != 0) out += TipNumber(h) + TipText(1128);
    if (m != 0) out += TipNumber(m) + TipText(1129);
    out += TipNumber(r) + TipText(1130);
    K_GUARD_END(u"KOrvanTipReferenceData::AppendSkillTimeText")
}

// Works like AppendSkillTimeText but keeps all 32 bits of the time and adds days: 90061 seconds
// become 1 day, 1 hour, 1 minute and 1 second. It also appends without clearing.
void KOrvanTipReferenceData::AppendStateTimeText(KBasicString& out, uint32_t s) {
    K_GUARD_BEGIN
    const uint32_t d = s / 86400u, h = (s % 86400u) / 3600u, m = (s % 3600u) / 60u, r = s % 60u;
    out += TipText(14242);
    if (d != 0) out += TipNumber(d) + TipText(14243);
    if (h != 0) out += TipNumber(h) + TipText(14244);
    if (m != 0) out += TipNumber(m) + TipText(14245);
    out += TipNumber(r) + TipText(14246);
    K_GUARD_END(u"KOrvanTipReferenceData::AppendStateTimeText")
}

// ---- skills --------------------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::GenerateSkillTipData(const SSkillAttr* skill, int32_t embedded, int32_t preview) {
    // The lines are written straight into the builder from top to bottom, so an early return
    // leaves a shorter tip rather than none. GenerateTalentTipData calls this with embedded set to
    // append a skill below its own lines; preview turns the base colour grey for a level not yet
    // reached.
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!skill) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // Costs, weapons and times are the main player's: without one there is
    // nothing the tip could say truthfully.
    if (!main) return;
    // The same record without const, for the pawn's cool-down, cast time and distance
    // calculations.
    SSkillAttr& record = const_cast<SSkillAttr&>(*skill);
    const KColor base = SkC(preview ? TipColors::kDebugGrey : TipColors::kWhite);
    const KColor red = SkC(TipColors::kRed);
    const KColor grey = SkC(TipColors::kDebugGrey);
    // Red marks a requirement the player does not meet, and only in a skill's own tip. Embedded in
    // a talent tip, the line keeps the base colour whatever the player has.
    auto warn = [&](bool short_) { return !embedded && short_ ? red : base; };

    if (!embedded) {
        AddNewLineTipString(skill->strName, SkC(TipColors::kLightBlue), 0, 0);
        AddTipString(TipText(1121) + u" " + TipNumber(skill->byLev), base, 0, kSkRightAlign);
    }
    if (IsDebugOutputOn()) {
        AddNewLineTipString(u"(Skill ID=" + TipNumber(skill->wSkillID) + u")", grey, 0, 0);
        AddNewLineTipString(u"Texture=[" + skill->strIconName + u"]", grey, 0, 0);
    }
    const uint16_t flags = skill->wCostFlag;
    // Having exactly the cost is enough: with a cost of 50, 49 HP turns the line red and 50 HP
    // does not.
    if (flags & kSkillCostHP)
        AddNewLineTipString(TipNumber(skill->wCostHP) + TipText(1125), warn(main.GetHP() < int32_t(skill->wCostHP)), 0,
                            0);
    if (flags & kSkillCostMP)
        AddNewLineTipString(TipNumber(skill->wCostMP) + TipText(1126), warn(main.GetMP() < int32_t(skill->wCostMP)), 0,
                            0);
    if (flags & kSkillNeedMarriage) {
        // The marriage value comes through a hook and is compared in 64 bits, so a large one is
        // not cut before the test.
        const int64_t value = SMarriageHooks::MarriageExp();
        AddNewLineTipString(TipNumber(skill->wCostFamiliarity) + TipText(1076),
                            warn(value < int64_t(skill->wCostFamiliarity)), 0, 0);
    }
    // The cool-down goes on the current line. With no cost line above, a fresh line is opened here
    // so that it does not land on the name or debug line. An item cost does not count, because its
    // line comes further down.
    if (!(flags & (kSkillCostMP | kSkillCostHP | kSkillNeedMarriage))) AddNewLine();

    // Cool-down, right on the current line; cast time and range on the next.
    // The texts for no cool-down and no cast time are runs of one string id:
    // left out, with their line break, when the id has no text.
    const float coolDown = main.AsPawn()->CalculateCoolDownTime(&record);
    KBasicString text;
    if (coolDown == 0.0f) {
        AddTipString(1131u, base, 0, kSkRightAlign);
    } else {
        AppendSkillTimeText(text, 1127, coolDown);
        AddTipString(text, base, 0, kSkRightAlign);
    }
    const float cast = main.AsPawn()->CalculateCastTime(&record);
    // The string may still hold the cool-down text, and AppendSkillTimeText would write the cast
    // time behind it.
    text.Empty();
    if (cast == 0.0f) {
        AddNewLineTipString(1133u, base, 0, 0);
    } else {
        AppendSkillTimeText(text, 1132, cast);
        AddNewLineTipString(text, base, 0, 0);
    }
    // Distances are in tenths: a minimum of 15 and a maximum of 250 read 1.5 - 25.0. The minimum
    // comes straight from the skill row, while the maximum is what the pawn calculates. A
    // calculated maximum of 0 drops the whole range, whatever the minimum is.
    const uint16_t maxRange = main.AsPawn()->CalculateSkillDistance(&record);
    if (maxRange != 0)
        AddTipString(TipText(1134) + SkFormat(u"%1.1f", double(skill->wMinDistance) / 10.0) + u" - " +
                         SkFormat(u"%1.1f", double(maxRange) / 10.0) + TipText(1139),
                     base, 0, kSkRightAlign);

    if (flags & kSkillNeedWeapon) {
        bool counts = false;
        // The two equipment positions are tried in turn and one fitting item is enough. A position
        // that yields no item is skipped, so with both empty the line is shown as not met.
        for (const int32_t hand : {6, 8}) {
            CCompItemData* worn = nullptr;
            if (main.GetDollEquip(hand, worn) != 100 || !worn) continue;
            const SITEMATTR* attr = nullptr;
            if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(worn->GetItemID(), attr) != 0 || !attr)
                return;  // a worn item the tables do not know ends the tip
            if (skill->CheckEquipClass(attr->wClassify, main.Get(), hand) == 1) {
                counts = true;
                break;
            }
        }
        text = TipText(1135);
        // The line names every class the skill accepts, not what is worn; the check above decides
        // just the colour. The separator is put before each name but the first.
        for (int32_t i = 0; i < skill->vecEquipClass.Count(); ++i) {
            if (i > 0) text += TipText(1136);
            if (CItemManager::Exists()) text += CItemManager::Instance()->GetItemClassName(skill->vecEquipClass[i]);
        }
        AddNewLineTipString(text, kTipWidth, 0, warn(!counts), 1, 0);
    }

    if (flags & kSkillCostItem) {
        // The item's name is needed for the line, so a zero id or an unknown item ends the tip
        // here, and the skill's description and remaining cool-down are left out with it.
        const SITEMATTR* attr = nullptr;
        if (skill->nCostItemID == 0 || !CItemManager::Exists() ||
            CItemManager::Instance()->GetItemData(uint32_t(skill->nCostItemID), attr) != 0 || !attr)
            return;
        // Whether the player has enough is asked of the backpack itself, as a change with a
        // negative count run in ESST_SIM mode: a cost of 3 becomes nCount -3. Any result but 0
        // counts as lacking, and so does having no backpack.
        std::vector<SItemTransCmd> change(1);
        change[0].byPage = 0xFF;
        change[0].nIndex = -1;
        change[0].nCount = -int32_t(skill->byCostItemCount);
        change[0].sItem.SetItemID(uint32_t(skill->nCostItemID));
        CItemAreaMain* backpack = main.GetItemAreaMain();
        const bool lacks = !backpack || backpack->SimSetAllItem_FULL(change, ESST_SIM) != 0;
        AddNewLineTipString(TipText(1137) + u" " + attr->strItemName + u"(" + TipNumber(skill->byCostItemCount) + u")",
                            warn(lacks), 0, 0);
    }

    AddNewLineTipString(skill->strMemo, kTipWidth, 0, base, 1, 0);

    SAccelCountDown timer;
    // The timer is read only after GetCoolDownData reports it found. An elapsed time of exactly 0
    // is taken as no cool-down running.
    if (coolDown != 0.0f && main.GetPlayerShortcut()->GetCoolDownData(skill->wCoolDownID, timer) ==
                                CPlayerShortcut::kTimerFound && timer.fElapsed != 0.0f) {
        // The string still holds the cast time or weapon text at this point. What is shown is
        // length minus elapsed, cut to whole seconds: 30 less 12.5 gives 17, and a negative rest
        // shows as 0.
        text.Empty();
        AppendSkillTimeText(text, 1138, timer.fLength - timer.fElapsed);
        AddNewLineTipString(text, SkC(kSkLightGrey), 0, 0);
    }
    if (IsDebugOutputOn())
        AddNewLineTipString(u"The combined with Skill Key = " + TipNumber(skill->GetKey()), kTipWidth, kTipWidth, grey,
                            1, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateSkillTipData")
}

// ---- states --------------------------------------------------------------------------------------------------------

int32_t KOrvanTipReferenceData::GenerateSkillStateTipData(const SStateData* state, uint32_t seconds, int32_t,
                                                          int32_t grey) {
    // Returns 0 for a finished tip and -1 when there is no state, no manager or no parsed text; in
    // those cases no line has been added yet. For the pet group-talent kind the result is that of
    // the list.
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!state || !CStateManager::Exists()) return -1;
    KBasicString* tip = nullptr;
    // ParseTipString hands back a pointer to several strings, of which this uses the first as
    // title and the second as body. Nothing here frees them.
    if (CStateManager::Instance()->ParseTipString(state, tip) != 0 || !tip) return -1;
    const KColor base = SkC(grey ? TipColors::kDebugGrey : TipColors::kWhite);
    AddNewLineTipString(tip[0], SkC(TipColors::kLightBlue), 0, 0);
    // Leaves right after the title, so this kind gets no debug lines, body text or remaining time
    // from here.
    if (state->wStateKind == kSkPetGroupTalentState) return Tip_AddPetGroupTalentList(base);
    if (IsDebugOutputOn()) {
        AddNewLineTipString(TipText(14241) + TipNumber(state->wStateID), SkC(TipColors::kDebugGrey), 0, 0);
        AddNewLineTipString(u"Texture=[" + state->strIconName + u"]", SkC(TipColors::kDebugGrey), 0, 0);
    }
    AddNewLineTipString(tip[1], kTipWidth, 0, base, 1, 0);
    // The time needs both the tip manager's setting and a nonzero value. Passing 0 seconds is how
    // the talent tip keeps the line out.
    if (CTipManager::Exists() && CTipManager::Instance()->m_bShowStateTime && seconds != 0) {
        KBasicString text;
        AppendStateTimeText(text, seconds);
        AddNewLineTipString(text, SkC(kSkLightGrey), 0, 0);
    }
    return 0;
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateSkillStateTipData")
}

void KOrvanTipReferenceData::GenerateDNATeamBuffTipData(const SStateData* state, uint32_t seconds, int32_t,
                                                        int32_t grey) {
    // Differs from GenerateSkillStateTipData in three ways: the title string is not shown, there
    // is no branch for the pet list, and the caller is not told whether anything was built.
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!state || !CStateManager::Exists()) return;
    KBasicString* tip = nullptr;
    if (CStateManager::Instance()->ParseTipString(state, tip) != 0 || !tip) return;
    const KColor base = SkC(grey ? TipColors::kDebugGrey : TipColors::kWhite);
    if (IsDebugOutputOn()) {
        AddNewLineTipString(TipText(14241) + TipNumber(state->wStateID), SkC(TipColors::kDebugGrey), 0, 0);
        AddNewLineTipString(u"Texture=[" + state->strIconName + u"]", SkC(TipColors::kDebugGrey), 0, 0);
    }
    AddNewLineTipString(tip[1], kTipWidth, 0, base, 1, 0);
    if (CTipManager::Exists() && CTipManager::Instance()->m_bShowStateTime && seconds != 0) {
        KBasicString text;
        AppendStateTimeText(text, seconds);
        AddNewLineTipString(text, SkC(kSkLightGrey), 0, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateDNATeamBuffTipData")
}

// ---- talents -------------------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::GenerateTalentTipData(const STalentData* talent, const STalentTipArgument& arg,
                                                   int32_t showNextLevel) {
    // Builds the talent's own lines, then what it gives at the current level, then the next level
    // if asked. The inner generators append to this same builder, so the order of the calls is the
    // order on screen.
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!talent) return;
    const KColor white = SkC(TipColors::kWhite);
    const bool givesSkill = talent->byCol8 == kSkTalentGivesSkill;
    AddNewLineTipString(talent->strName, SkC(TipColors::kLightBlue), 0, 0);
    AddTipString(givesSkill ? 1119u : 1120u, TextWidth(talent->strName, 14), 0,
                 SkC(givesSkill ? TipColors::kYellow : TipColors::kGreen), 0, 0);
    AddTipString(TipText(1121) + u" " + TipNumber(arg.byNowLev) + u" / " + TipNumber(arg.byMaxLev), white, 0,
                 kSkRightAlign);
    if (IsDebugOutputOn()) {
        AddNewLineTipString(u"(TalentID=" + TipNumber(talent->wTalentID) + u")", SkC(TipColors::kDebugGrey), 0, 0);
        AddNewLineTipString(u"Texture=[" + talent->strIconName + u"]", SkC(TipColors::kDebugGrey), 0, 0);
    }
    // A count above 3 ends the tip before arrRequire is touched, so the loop below uses no index
    // beyond 2.
    if (arg.byRequireCount > 3) return;
    for (int32_t i = 0; i < arg.byRequireCount; ++i) {
        const STalentTipRequirement& need = arg.arrRequire[i];
        AddNewLineTipString(TipText(1122) + u" " + need.strName + u" " + TipText(1121) + u" " + TipNumber(need.byLevel),
                            300, 0, SkC(need.bMet ? TipColors::kWhite : TipColors::kRed), 0, 0);
    }
    AddNewLineTipString(talent->strMemo, kTipWidth, 0, white, 1, 0);

    // A talent that gives nothing skips this block and can still show its next level. One whose
    // skill or state row is missing returns instead, which drops the next level too.
    if (arg.wGiveID != 0) {
        if (arg.bGiveSkill) {
            // At level 0 the player does not have the skill yet, so nothing is shown for the
            // current level and the next-level part below follows directly.
            if (arg.byNowLev != 0) {
                SSkillAttr* skill =
                    CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(arg.wGiveID, arg.byNowLev) : nullptr;
                if (!skill) {
                    DebugChat(u"Debug: GenerateTalentTipData() pSkillAttr NULL");
                    return;
                }
                // An empty run opens a line of its own to set the embedded tip apart from the
                // talent's text.
                AddNewLineTipString(KBasicString(), 300, 0, white, 0, 0);
                // Embedded, so the skill's name and level are left out and unmet costs are not
                // red. If that generator stops early, this tip still goes on.
                GenerateSkillTipData(skill, 1, 0);
            }
        } else {
            // States are looked up by id alone; the talent's level plays no part, unlike with
            // skills.
            SStateData* state = CStateManager::Exists() ? CStateManager::Instance()->GetStateData(arg.wGiveID) : nullptr;
            if (!state) {
                DebugChat(u"Debug: GenerateTalentTipData() pStateAttr NULL");
                return;
            }
            AddNewLineTipString(KBasicString(), 300, 0, white, 0, 0);
            // The state's title is shown here, since its generator has no embedded form. Its
            // result is ignored, so a state without text adds nothing and the talent tip
            // continues.
            GenerateSkillStateTipData(state, 0, 1, 0);
        }
    }

    // At 5 of 5 there is no next level and the tip ends; at 2 of 5 the lines below announce 3 / 5.
    if (!showNextLevel || arg.byNowLev >= arg.byMaxLev) return;
    AddNewLineTipString(KBasicString(), 300, 0, white, 0, 0);
    AddNewLineTipString(1123u, SkC(TipColors::kAmber), 0, 0);
    AddTipString(TipText(1121) + TipNumber(arg.byNowLev + 1) + u" / " + TipNumber(arg.byMaxLev), SkC(kSkLightGrey), 0,
                 kSkRightAlign);
    // The next level is taken from the row with the following id, so the levels of one talent must
    // have consecutive ids. The level test above keeps the last level from reading the row after
    // it.
    const STalentData* next =
        CTalentManager::Exists() ? CTalentManager::Instance()->GetTalentData(uint32_t(talent->wTalentID) + 1) : nullptr;
    if (!next) return;
    // A next level that gives nothing is described by its own text, in grey as not yet reached.
    if (next->wCol11 == 0) {
        AddNewLineTipString(next->strMemo, kTipWidth, 0, SkC(TipColors::kDebugGrey), 1, 0);
    } else if (next->byCol8 == kSkTalentGivesSkill) {
        // The skill is fetched at the level the talent would then have, so level 2 now asks for
        // level 3. It is drawn embedded and grey. A missing skill is passed over without the debug
        // message used for the current level.
        SSkillAttr* skill = CSkillManager::Exists()
                                ? CSkillManager::Instance()->GetSkillData(next->wCol11, uint8_t(arg.byNowLev + 1))
                                : nullptr;
        if (skill) GenerateSkillTipData(skill, 1, 1);
    }
    // A next level that gives a state adds nothing more.
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateTalentTipData")
}

// ---- emotions ------------------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::GenerateEmotionTipData(uint32_t motionId) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    SMotionData* row = nullptr;
    // The return code and the pointer are both checked before the row is used.
    if (!CMotionManager::Exists() || CMotionManager::Instance()->GetMotionDatabyMotionID(motionId, row) != 0 || !row) {
        // A tip is no reason to stop the game: an unknown emotion shows none.
        WorldTables::Log(LOG_WARNING, u"KOrvanTipReferenceData::GenerateEmotionTipData byEmotionID error !! (%d)\n", int32_t(motionId));
        return;
    }
    const KColor white = SkC(TipColors::kWhite);
    // The name goes on the current line and the label and commands share the next one.
    AddTipString(row->m_strName, white, 0, 0);
    AddNewLine();
    AddTipString(1124u, white, 0, 0);
    KBasicString commands;
    if (row->m_byKind == kSkEmotionSymbolKind)
        commands = u"\\S" + row->m_strName + u"\\;   \\S" + row->m_strCode + u"\\";
    else
        commands = u"/" + row->m_strName + u";   /" + row->m_strCode;
    AddTipString(commands, SkC(TipColors::kLightBlue), 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateEmotionTipData")
}

// ---- guild furniture and stock -------------------------------------------------------------------------------------

void KOrvanTipReferenceData::GenerateFurnitureTipData(const SGuildFurnitureEntry* entry) {
    // The three overloads find the same table row by different ways and differ in the number they
    // pass on. This one looks the row up by the entry's id and shows the entry's wValue.
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!entry) return;
    const SFurnitureData* row = SGuildItemHooks::FurnitureRecord(entry->wFurnitureID);
    if (!row) return;
    Tip_AddFurnitureLines(*row, entry->wValue);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateFurnitureTipData")
}

// With just the table row at hand, its own wValue16 serves as the value shown.
void KOrvanTipReferenceData::GenerateFurnitureTipData(const SFurnitureData* row) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!row) return;
    Tip_AddFurnitureLines(*row, row->wValue16);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateFurnitureTipData")
}

// For an actual piece the value is its present wCondition, while name, icon and description still
// come from the table row.
void KOrvanTipReferenceData::GenerateFurnitureTipData(const SFurnitureInfo* piece) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!piece) return;
    const SFurnitureData* row = SGuildItemHooks::FurnitureRecord(piece->wFurnitureID);
    if (!row) return;
    Tip_AddFurnitureLines(*row, piece->wCondition);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateFurnitureTipData")
}

void KOrvanTipReferenceData::Tip_AddFurnitureLines(const SFurnitureData& row, uint32_t value) {
    K_GUARD_BEGIN
    const KColor white = SkC(TipColors::kWhite);
    AddNewLineImage(row.strIconName, 32, 32, 0, 32, 32);
    AddTipString(KBasicString(u" X 1"), white, 0, 0);
    // Opens the line under the icon, on which the name and the bracketed kind then stand side by
    // side.
    AddNewLineTipString(KBasicString(), white, 0, 0);
    AddTipString(row.strName, white, 0, 0);
    // Kinds 1 to 9 map to the text ids 18404 to 18412. Any other kind has no text and shows as
    // empty brackets.
    const KBasicString kind = row.byKind >= 1 && row.byKind <= 9 ? TipText(18403u + row.byKind) : KBasicString();
    AddTipString(u"  [" + kind + u"]", white, 0, 0);
    AddNewLineTipString(row.strDescription, kTipWidth, kTipWidth, white, 1, 0);
    // The test is on the table row, not on value. A row with 0 gets a fixed text and value is
    // ignored, whereas a piece whose value has dropped to 0 under a nonzero row still shows the
    // number 0.
    if (row.wValue16 == 0)
        AddNewLineTipString(18429u, kTipWidth, kTipWidth, white, 1, 0);
    else
        AddNewLineTipString(TipText(18413) + TipNumber(value), kTipWidth, kTipWidth, white, 1, 0);
    if (row.dwValue32 > 0)
        AddNewLineTipString(TipText(18444) + TipNumber(row.dwValue32), kTipWidth, kTipWidth, white, 1, 0);
    if (IsDebugOutputOn())
        AddNewLineTipString(u"FurnitureID = " + TipNumber(row.wFurnitureID), SkC(TipColors::kDebugGrey), 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddFurnitureLines")
}

// The count comes from the caller and is printed unchecked; everything else comes from the item's
// table row. An item the tables do not know adds no lines.
void KOrvanTipReferenceData::GenerateGuildStockTipData(uint32_t itemId, int32_t count) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) return;
    const KColor white = SkC(TipColors::kWhite);
    AddNewLineImage(attr->strIconName, 32, 32, 0, 32, 32);
    AddTipString(u" X " + TipNumber(count), white, 0, 0);
    // Moves below the icon and count before the item helpers add the name, the help text and the
    // info text in that order.
    AddNewLineTipString(KBasicString(), white, 0, 0);
    Tip_AddItemNameLine(attr);
    Tip_AddItemHelpText(attr);
    Tip_AddItemInfoText(attr);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateGuildStockTipData")
}
