// The input sets of the player's statistics: the worn equipment's sums (E
// and X), the active states' sums (S), the learned talents (A, P, C and the
// skills they change), the learned-skill message 38/0 and the skill upgrade
// request 42/7.
#include <utility>
#include <vector>

#include "PlayerSteps.h"
#include "base/PetTalentHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "pawn/KPlayerBase.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/PlayerShortcut.h"
#include "skills/PlayerSkillState.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "pawn/KStateBase.h"
#include "pawn/Skill.h"

namespace {

using Pair = std::pair<int32_t, int32_t>;

// A small fixed list of pairs: the sums collect into it without touching
// the heap for the common case (a few dozen pairs).
struct SPairList {
    // Add ignores pairs past this count, so the array is never written beyond its end and nCount
    // never exceeds kCapacity.
    static constexpr int32_t kCapacity = 512;
    Pair aPair[kCapacity];
    int32_t nCount = 0;
    void Add(int32_t type, int32_t value) {
        if (nCount < kCapacity) aPair[nCount++] = Pair(type, value);
    }
};

// Null when the manager does not exist. CalcEquipConst then takes the number of merge kinds as 0,
// and its extended merge loop does not run.
const CFunctionOption* Options() {
    return CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
}

// Adds a record's (type, value) list to a set through the set's own adding
// (SConstSet::AddAdditiveList, which holds a 32-bit sum to its range), in
// chunks on the stack.
template <class List, class PairOf>
void AddListTo(SConstSet& set, const List& list, PairOf pairOf) {
    // The list is handed over in blocks of 32: 70 entries go out as 32, 32 and 6.
    constexpr int32_t kChunk = 32;
    Pair chunk[kChunk];
    int32_t n = 0;
    for (const auto& entry : list) {
        chunk[n++] = pairOf(entry);
        if (n == kChunk) {
            SConstSet::AddAdditiveList(set, chunk, n);
            n = 0;
        }
    }
    // The rest that did not fill a block. An empty list, or one that is an exact multiple of 32,
    // leaves nothing to add here.
    if (n > 0) SConstSet::AddAdditiveList(set, chunk, n);
}

// One value added the same way.
void AddHeld(SConstSet& set, int32_t type, int32_t value) {
    const Pair pair(type, value);
    SConstSet::AddAdditiveList(set, &pair, 1);
}

Pair InfoPair(const SEQUIPADDITIVE& a) { return Pair(int32_t(a.dwAttr), int32_t(a.dwValue)); }
Pair AddOnPair(const SADDONDATA& a) { return Pair(int32_t(a.unType), a.nValue); }

// The hands' answer for a worn piece (CItemManager::IsPlayerAttachMainWeapon):
// 1 the second of two held weapons, 3 the test failed; neither gets the
// main merge.
bool MainMergeCounts(int32_t hands) { return hands != 1 && hands != 3; }

// The pair a merge adds by its value kind, or (0, 0) for none.
Pair MergePair(const SItemMergeData& row, uint32_t value, const CCompItemData& item) {
    // The translated kind gates every merge, even value kinds 0 to 3, which then use their own
    // attack or defence type instead. Those kinds treat the value as thousandths of the piece's
    // base and drop the fraction: value 125 on a base of 100 gives 12.5, so 12 is added. Kind 4
    // adds the value itself, unscaled, under the translated kind.
    const int32_t additive = CItemMergeManager::TransMergeType2Additive(int32_t(row.eMergeType));
    if (additive == CItemMergeManager::kNoMergeAdditive) return Pair(0, 0);
    const SEQUIPINFODATA* info = item.pEquipInfo;
    const SGROWWEAPONDATA* ext = item.pGrowWeapon;
    const double rate = double(value) / 1000.0;
    int32_t type = 0;
    double base = 0.0;
    switch (row.wValueKind) {
    case 0:
        type = EAT_PHYATKVAL;
        // A growth record's attack takes precedence over the equipment info's, and with neither
        // the base is 0. The defence kinds below know no growth value, so without equipment info
        // they come out as 0, which the callers discard.
        base = ext ? ext->GetPhyAtk() : (info ? info->arrwBaseValue[0] : 0);
        break;
    case 1:
        type = EAT_MAGATKVAL;
        base = ext ? ext->GetMagAtk() : (info ? info->arrwBaseValue[1] : 0);
        break;
    case 2:
        type = EAT_PHYDEFVAL;
        base = info ? info->arrwBaseValue[2] : 0;
        break;
    case 3:
        type = EAT_MAGDEFVAL;
        base = info ? info->arrwBaseValue[3] : 0;
        break;
    case 4: return Pair(additive, int32_t(value));
    default: return Pair(0, 0);
    }
    return Pair(type, int32_t(rate * base));
}

}  // namespace

// Rebuilds both equipment sets from nothing. The loop over the doll puts base values in
// m_EquipBaseConst, adds the lists of additives, sets and stones straight to m_EquipConst, and
// collects merges and growth pairs aside; after the loop the base, the merges and the growth pairs
// are added in that order. It reads m_fTalentEquipFactor, so a change of that factor needs another
// run.
void KPlayerBase::CalcEquipConst() {
    K_GUARD_BEGIN
    SConstSet::Clear(m_EquipConst);
    SConstSet::Clear(m_EquipBaseConst);
    // The sets are cleared before this test, so without an item manager they end up empty and do
    // not keep old sums.
    if (!CItemManager::Exists()) return;
    CItemManager* items = CItemManager::Instance();
    CItemMergeManager* merges = CItemMergeManager::Instance();
    CTalentManager* talents = CTalentManager::Exists() ? CTalentManager::Instance() : nullptr;
    // At 512 pairs each, these lists are kept off the stack and reused between calls. Their
    // contents outlive the call, so both counts must be set back to 0 before the loop.
    static thread_local SPairList merged, extension;
    merged.nCount = 0;
    extension.nCount = 0;
    // The set ids already paid out. A position adds at most one id, so one slot for each doll
    // position is enough.
    int32_t countedSets[kDollPositions] = {};
    int32_t countedSetCount = 0;
    const bool twoWeapons = CItemManager::IsPlayerAttachTwoHandWeapon(this) != 0;
    const CFunctionOption* options = Options();
    const int32_t mergeKinds = options ? options->m_nMAXITEMMERGEKIND : 0;
    const int32_t race = GetRace();

    for (int32_t p = 0; p < kDollPositions; ++p) {
        CCompItemData* item = nullptr;
        // 100 is the answer for a position that holds a piece; with any other answer, or a null
        // item, the position adds nothing.
        if (GetDollEquip(p, item) != 100 || !item) continue;
        const SEQUIPINFODATA* info = item->IsEquipInfoEmpty() ? nullptr : item->pEquipInfo;
        const SGROWWEAPONDATA* ext = item->pGrowWeapon;
        if (!info && !ext) continue;
        const uint32_t itemId = item->GetItemID();
        const SITEMATTR* attr = nullptr;
        const SEQUIPMENTATTR* equip = nullptr;
        if (items->GetItemData(itemId, attr) != 0 || !attr) continue;
        if (items->GetEquipmentData(itemId, equip) != 0 || !equip) continue;
        if (item->GetCount() == 0) continue;
        if (CheckItemUsable(itemId) != 0) continue;
        // A set mask bit drops the piece from these sums altogether: base values, set bonus,
        // merges and stones. An index of 16 or more is not looked up in the mask.
        if (CItemManager::IsModelEquipPos(p)) {
            const uint8_t index = CItemManager::TransEquipIndex2EquipBDLIndex(p);
            // The main player's hiding mask, as 46/18 left it.
            if (index < 16 && (s_EquipHide.wMask >> index) & 1) continue;
        }

        // The second of two held weapons, at position 8, counts for half its attack plus the
        // talent factor. A talent value of 250 makes the factor 0.25 and the weight 0.75, so a
        // weapon with 200 attack gives 150. Defence and additives are not weighted.
        const bool offHand = p == 8 && twoWeapons;
        const double w = offHand ? double(m_fTalentEquipFactor) + 0.5 : 1.0;
        if (info) {
            // Base values stay apart in m_EquipBaseConst until the loop ends. The weighted attack
            // loses its fraction piece by piece, not once on the total.
            AddConstValue(m_EquipBaseConst, EAT_PHYATKVAL, int32_t(w * info->arrwBaseValue[0]));
            AddConstValue(m_EquipBaseConst, EAT_MAGATKVAL, int32_t(w * info->arrwBaseValue[1]));
            AddConstValue(m_EquipBaseConst, EAT_PHYDEFVAL, info->arrwBaseValue[2]);
            AddConstValue(m_EquipBaseConst, EAT_MAGDEFVAL, info->arrwBaseValue[3]);
            AddListTo(m_EquipConst, info->vecAdditive, InfoPair);
        }
        if (ext) {
            // A growth weapon's attack goes straight to m_EquipConst, so m_EquipBaseConst does not
            // contain it.
            AddHeld(m_EquipConst, EAT_PHYATKVAL, int32_t(w * ext->GetPhyAtk()));
            AddHeld(m_EquipConst, EAT_MAGATKVAL, int32_t(w * ext->GetMagAtk()));
            // Growth pairs, and below them the attributes of the talents the weapon names, wait in
            // the extension list and are added last. A talent id the table lacks is skipped.
            for (const SGROWPAIR& pair : ext->vecoGrowPair1) extension.Add(int32_t(pair.dwType), int32_t(pair.dwValue));
            for (const KVector<uint16_t>* list : {&ext->vecwTalentID, &ext->vecoTalent_Rank})
                for (uint16_t id : *list) {
                    const STalentData* t = talents ? talents->GetTalentData(id) : nullptr;
                    if (!t) continue;
                    for (const SAttrChange& c : t->vecAttr) extension.Add(c.nKind, c.nValue);
                }
        }

        // The equipment set: its add-on list once, however many pieces are worn.
        const int32_t setId = race < 5 ? equip->arrnSetIDByRace[size_t(race)] : 0;
        bool counted = false;
        for (int32_t i = 0; i < countedSetCount; ++i) counted = counted || countedSets[i] == setId;
        if (setId != 0 && !counted) {
            // Fewer than three matching pieces give nothing. Three pieces select list 0, five
            // select list 2 and seven select list 4, the last one; a higher count is logged and
            // adds nothing.
            const int32_t worn = GetPackageEquipMatchCount(itemId);
            if (worn >= 3) {
                const int32_t k = worn - 3;
                const SEQUIPMENTSETATTR* set = nullptr;
                if (items->GetEquipmentSetData(uint16_t(setId), set) != 0 || !set) {
                    CLogManager::Instance()->LogMessage(
                        LOG_ERROR, 1,
                        u"KPlayerBase::CalcEquipConst() Getting SUIT Equipment Data NotFound. wItemID=%d, "
                        u"wEquipmentSetID=%d\n",
                        int32_t(itemId), setId);
                } else if (k > 4) {
                    CLogManager::Instance()->LogMessage(
                        LOG_ERROR, 1,
                        u"KPlayerBase::CalcEquipConst() Getting the SUIT Equipment AddOn. wItemID=%d, "
                        u"wEquipmentSetID=%d, nEquipSetAddonIdx=%d > MAX=%d\n",
                        int32_t(itemId), setId, k, 4);
                } else {
                    // A set whose data has fewer lists than this adds nothing but still counts as
                    // handled. Only this branch records the id, so a set that ended in one of the
                    // two errors is looked up and logged again for its next piece.
                    if (size_t(k) < set->arrvecTotalAddOn.size())
                        AddListTo(m_EquipConst, set->arrvecTotalAddOn[size_t(k)], AddOnPair);
                    countedSets[countedSetCount++] = setId;
                }
            }
        }

        // The main merge: not for the second of two held weapons (1), nor
        // while the hands' test fails (3, a held item the table lacks).
        const SItemMergeData* row = nullptr;
        // The main merge needs equipment info, a merge id and a non-zero value. The tests run from
        // left to right, so the row is looked up before the hands are asked, and it is known to be
        // non-null when MergePair uses it.
        const uint16_t mergeValue = CCompItemData::GetWord20(item);
        if (item->GetMergeID() != 0 && mergeValue != 0 && info &&
            merges->GetMergeData(item->GetMergeID(), row) == 0 && row &&
            MainMergeCounts(items->IsPlayerAttachMainWeapon(this, p))) {
            const Pair pair = MergePair(*row, mergeValue, *item);
            // Zero values are left out, which also filters the (0, 0) that MergePair gives for no
            // merge.
            if (pair.second != 0) merged.Add(pair.first, pair.second);
        }
        // The extended merges.
        if (item->pvecpExtMergeInfo)
            for (int32_t k = 1; k < mergeKinds && k < item->pvecpExtMergeInfo->Count(); ++k) {
                // The loop starts at 1, so entry 0 is not read here, and it ends at the smaller of
                // the configured number of kinds and the list's own count.
                const SEXTMERGEINFO* entry = (*item->pvecpExtMergeInfo)[k];
                if (!entry || entry->wMergeID == 0) continue;
                if (merges->GetMergeData(entry->wMergeID, row) != 0 || !row) continue;
                // Kinds 1 to 3 need equipment info, and kind 0 is skipped for a growth weapon. A
                // kind 0 merge that gets through has equipment info, because a piece with neither
                // record was skipped at the top. The hands' test of the main merge is not applied
                // to these.
                if (row->wValueKind >= 1 && row->wValueKind <= 3 && !info) continue;
                if (row->wValueKind == 0 && ext) continue;
                const Pair pair = MergePair(*row, entry->wMergeValue, *item);
                if (pair.second != 0) merged.Add(pair.first, pair.second);
            }
        // Mounted stones.
        for (int32_t s = 0; s < item->GetMountStoneCount(); ++s) {
            const uint16_t stone = item->GetMountStone_StoneID(s);
            const SMOUNTSTONEDATA* data = nullptr;
            // The empty hole is tested first, so its marker is not looked up as a stone id.
            if (stone == CCompItemData::kEmptyHole || items->GetMountStoneData(stone, data) != 0 || !data) continue;
            AddListTo(m_EquipConst, data->vecAddOn, AddOnPair);
        }
    }

    // Folds the base values into the full sums. The types between kWideTypes and kFirstNarrowType
    // are stepped over, since they belong to neither range of the set.
    for (int32_t t = 0; t <= SConstSet::kLastNarrowType; ++t)
        if (t < SConstSet::kWideTypes || t >= SConstSet::kFirstNarrowType)
            AddHeld(m_EquipConst, t, m_EquipBaseConst.GetValue(t));
    SConstSet::AddAdditiveList(m_EquipConst, merged.aPair, merged.nCount);
    SConstSet::AddAdditiveList(m_EquipConst, extension.aPair, extension.nCount);
    K_GUARD_END(u"KPlayerBase::CalcEquipConst")
}

// Rebuilds the state sums from the states currently held, so a state that has ended needs no
// subtraction. The order is the states' attributes, then the two clamps, then the pet's bonuses.
void KPlayerBase::CalcStateConst() {
    K_GUARD_BEGIN
    SConstSet::Clear(m_StateConst);
    m_fStateMultiplier = 1.0f;
    for (KStateBase* state : m_vecpSkillState) {
        const SStateData* record = state ? state->m_pStateData : nullptr;
        if (!record) continue;
        // A state of kind 2 applies its list once per pile: three piles of +10 add 30. A pile
        // count of 0 still counts as one, as does any other kind.
        const int32_t times = record->wStateKind == 2 && state->m_byPileCount != 0 ? state->m_byPileCount : 1;
        for (int32_t n = 0; n < times; ++n)
            for (const SAttrChange& c : record->vecAttr) AddConstValue(m_StateConst, c.nKind, c.nValue);
        // The pairs carried by the state itself are added once, whatever the pile count. A pair of
        // two zeros is an empty slot.
        for (const auto& pair : state->m_wValuePair)
            if (pair[0] != 0 || pair[1] != 0) AddConstValue(m_StateConst, pair[0], int32_t(pair[1]));
    }
    // Attack rate is held to 0..200 and run rate to -100..100, on the total and not per state:
    // three slows of -50 sum to -150 and end as -100. The pet bonuses come later and can still
    // move either value past these limits.
    const int32_t atk = m_StateConst.GetValue(EAT_ATKRATE);
    SetConstValue(m_StateConst, EAT_ATKRATE, atk < 0 ? 0 : atk > 200 ? 200 : atk);
    const int32_t run = m_StateConst.GetValue(EAT_RUNRATE);
    SetConstValue(m_StateConst, EAT_RUNRATE, run < -100 ? -100 : run > 100 ? 100 : run);
    // The group talents of the first pet whose soul pact is active (after
    // the clamps): the column-1 bonus lists of kinds 1 and 3.
    if (m_bMainPlayer) {
        std::vector<std::pair<int32_t, int32_t>> bonuses;
        if (const std::optional<std::vector<uint32_t>> talents = GetActivePetSoulPactTalents()) {
            for (uint32_t id : *talents) {
                int32_t kind = 0;
                if (!SPetTalentHooks::GroupTalentBonuses1(id, kind, bonuses)) continue;
                if (kind != 1 && kind != 3) continue;
                for (const auto& [type, value] : bonuses) AddConstValue(m_StateConst, type, value);
            }
        }
    }
    K_GUARD_END(u"KPlayerBase::CalcStateConst")
}

// The pawn's state change; the main player also refills its state sums
// and statistics.
void KPlayerBase::CalcAttr_StateChange() {
    K_GUARD_BEGIN
    KPawnBase::CalcAttr_StateChange();
    // Other players stop after the pawn's own part. For the main player the state sums must be
    // refilled before CalcPlayerConst, which works from them.
    if (!m_bMainPlayer) return;
    CalcStateConst();
    CalcPlayerConst();
    K_GUARD_END(u"KPlayerBase::CalcAttr_StateChange")
}

// The input sets are filled first and the statistics are computed last. CalcAttr_StateChange
// computes them only for the main player, so the closing CalcPlayerConst is what serves everyone
// else; for the main player it runs once more.
void CalcAllConst(KPlayerBase& self) {
    K_GUARD_BEGIN
    self.CalcBaseConst();
    self.CalcEquipConst();
    self.CalcTalentConst();
    self.CalcAttr_StateChange();
    self.CalcPlayerConst();
    K_GUARD_END(u"CalcAllConst")
}

// ---- talents and the skill list ----

void KPlayerBase::ResetTalentData() {
    // Clears what SetPlayerTalent builds up, since that method adds to the sets and lists and
    // would count a talent twice on a second pass. The player's skills go too, because they are
    // granted again from the talents.
    K_GUARD_BEGIN
    m_fTalentEquipFactor = 0.0f;
    SConstSet::Clear(m_TalentConst);
    SConstSet::Clear(m_PairedTalentConst);
    for (SConstSet& set : m_ClassTalentConst) SConstSet::Clear(set);
    SkillAreaState().m_vecTalent.Resize(0);
    SkillAreaState().m_vecTalentB.Resize(0);
    // The list owns its notes through plain pointers, so they are deleted before the list is
    // emptied.
    for (SPlayerSkillAreaState::STalentNote* note : SkillAreaState().m_vecTalentNamedValue) delete note;
    SkillAreaState().m_vecTalentNamedValue.Resize(0);
    // Careers derived from 15 start with one note. Its number packs key 11 (0x000B) in the low
    // half and value 54 (0x0036) in the high half, so a talent with key 11 replaces it only with a
    // value above 54.
    if (CCareerManager::Exists() && CCareerManager::Instance()->IsInheritCareer(GetCareer(), 15)) {
        auto* note = new SPlayerSkillAreaState::STalentNote;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(15962, note->strText);
        note->dwValue = 0x0036000Bu;
        SkillAreaState().m_vecTalentNamedValue.PushBack(note);
    }
    SkillAreaState().m_byTalentValueA = 0;
    SkillAreaState().m_byTalentValueB = 0;
    for (uint8_t& flag : SkillAreaState().m_abyTalentFlag) flag = 0;
    m_fSpellAttritRate = 0.2f;
    ClearSkill();
    K_GUARD_END(u"KPlayerBase::ResetTalentData")
}

// Resets, applies the learned talents one by one, then calls PostSetTalent. That last step has to
// wait for the whole loop, because a talent may affect a skill that a later talent grants. Without
// a talent manager everything stays in its reset state.
void KPlayerBase::CalcTalentConst() {
    K_GUARD_BEGIN
    ResetTalentData();
    CTalentManager* talents = CTalentManager::Exists() ? CTalentManager::Instance() : nullptr;
    const SLearnSkillInfo& learned = GetLearnSkillInfo();
    for (int32_t i = 0; talents && i < learned.vecTalent.Count(); ++i)
        if (talents->GetTalentData(learned.vecTalent[i])) SetPlayerTalent(learned.vecTalent[i]);
    PostSetTalent();
    K_GUARD_END(u"KPlayerBase::CalcTalentConst")
}

// Applies one learned talent to A, P, C (and grants its skill).
void KPlayerBase::SetPlayerTalent(uint16_t talentId) {
    // byCol8 selects the effect. Whatever it selects, even nothing, the grant of a skill at the
    // end is still tried.
    K_GUARD_BEGIN
    if (!CTalentManager::Exists()) return;
    const STalentData* t = CTalentManager::Instance()->GetTalentData(talentId);
    if (!t) return;
    // The talent's (additive kind, value) pairs onto one bonus set, through
    // the set's own adding (a 32-bit sum held to its range).
    auto addTo = [&](SConstSet& set) {
        std::vector<std::pair<int32_t, int32_t>> pairs;
        pairs.reserve(size_t(t->vecAttr.Count()));
        for (const SAttrChange& c : t->vecAttr) pairs.emplace_back(c.nKind, c.nValue);
        if (!pairs.empty()) SConstSet::AddAdditiveList(set, pairs.data(), int32_t(pairs.size()));
    };
    switch (t->byCol8) {
    // Only the id is kept here; PostSetTalent later applies it to the skills in its range.
    case 8: SkillAreaState().m_vecTalent.PushBack(talentId); break;
    case 9: SkillAreaState().m_vecTalentB.PushBack(talentId); break;
    case 10: {
        // The column is unsigned and is read as signed here, so 0xFFFF becomes -1 and 0xFFFD
        // becomes -3.
        const int16_t selector = int16_t(t->wCol12);
        if (selector == -3) {
            // The factor is stored in thousandths. CalcEquipConst uses it as the weight of the
            // second weapon, so the equipment sums and then the statistics are computed again at
            // once.
            m_fTalentEquipFactor = float(t->wSkillEffectValue) / 1000.0f;
            CalcEquipConst();
            CalcPlayerConst();
        } else if (selector == -2) {
            addTo(m_TalentConst);
        } else if (selector == -1) {
            addTo(m_PairedTalentConst);
        } else if (selector == 113 || (selector >= 0 && selector <= 15)) {
            // The selector is the index into the array itself; a value outside 0..15 other than
            // 113 adds nothing.
            addTo(m_ClassTalentConst[selector]);
        }
        break;
    }
    // wCol9 is a percentage of the default 0.2: 100 leaves 0.2 and 50 gives 0.1.
    case 11:
        // The spell-attrition rate: what a hit takes off a running cast
        // (KMainPlayerController::SpellAttrit); 0.2 after a reset.
        m_fSpellAttritRate = float(double(t->wCol9) * 0.2 / 100.0);
        break;
    case 15: {
        // The named talent values (the manufacture window's talent list):
        // one entry per key (wCol10), keeping the highest value (wCol9).
        KVector<SPlayerSkillAreaState::STalentNote*>& notes = SkillAreaState().m_vecTalentNamedValue;
        SPlayerSkillAreaState::STalentNote* entry = nullptr;
        for (SPlayerSkillAreaState::STalentNote* note : notes)
            if (note && (note->dwValue & 0xFFFFu) == t->wCol10) {
                entry = note;
                break;
            }
        if (!entry) {
            entry = new SPlayerSkillAreaState::STalentNote;
            entry->strText = t->strName;
            // The value sits in the high 16 bits and the key in the low 16: value 3 with key 11 is
            // stored as 0x0003000B. The search above compares only the low half.
            entry->dwValue = (uint32_t(t->wCol9) << 16) | t->wCol10;
            notes.PushBack(entry);
        } else if ((entry->dwValue >> 16) < t->wCol9) {
            // Only a strictly higher value replaces the note, text and number together; on a tie
            // the earlier talent's text stays.
            entry->strText = t->strName;
            entry->dwValue = (uint32_t(t->wCol9) << 16) | t->wCol10;
        }
        break;
    }
    // No highest value is kept for this kind or the next: the talent applied last wins, and only
    // the low 8 bits are stored.
    case 16: SkillAreaState().m_byTalentValueA = uint8_t(t->wCol9); break;
    case 17: SkillAreaState().m_byTalentValueB = uint8_t(t->wCol9); break;
    case 22:
        // The value is used as an index, so anything from 5 up is ignored and cannot write past
        // the flags.
        if (t->wCol9 < 5) SkillAreaState().m_abyTalentFlag[t->wCol9] = 1;
        break;
    default: break;
    }
    // The low four bits of a talent id hold its level minus one: 0x0123 grants the skill at level
    // 4. A wCol11 of 0 means the talent grants no skill.
    if (t->wCol11 != 0) AddSkill(t->wCol11, uint8_t((talentId & 0xF) + 1), 1);
    K_GUARD_END(u"KPlayerBase::SetPlayerTalent")
}

// Enters every talent into the learned skills of its range and sums
// their effects.
void KPlayerBase::PostSetTalent() {
    K_GUARD_BEGIN
    CTalentManager* talents = CTalentManager::Exists() ? CTalentManager::Instance() : nullptr;
    for (int32_t i = 0; talents && i < SkillAreaState().m_vecTalent.Count(); ++i) {
        const uint16_t id = SkillAreaState().m_vecTalent[i];
        const STalentData* t = talents->GetTalentData(id);
        if (!t) continue;
        // The range is a first skill id and a count, with the end excluded: 100 and 5 cover skills
        // 100 to 104. The sum is made in 32 bits, so it cannot wrap for ids near the top of the
        // 16-bit range.
        const uint32_t first = t->wCol10, end = uint32_t(t->wCol10) + t->wCol9;
        for (CSkill* skill : SkillAreaState().m_vecSkill)
            if (skill && skill->m_wSkillID >= first && skill->m_wSkillID < end) skill->AddTalentEffect(id);
    }
    // A second pass, so that each skill has all its talents entered before the effects are summed.
    // It also runs for skills no talent touches.
    for (CSkill* skill : SkillAreaState().m_vecSkill)
        if (skill) skill->ApplyTalentEffect();
    K_GUARD_END(u"KPlayerBase::PostSetTalent")
}

// Keeps the list ascending and free of duplicate ids, which GetSkill's early stop relies on. The
// list owns the new skill, and ClearSkill deletes it.
CSkill* KPlayerBase::AddSkill(uint16_t skillId, uint8_t level, uint8_t grantFlag) {
    K_GUARD_BEGIN
    KVector<CSkill*>& skills = SkillAreaState().m_vecSkill;
    int32_t at = 0;
    while (at < skills.Count() && skills[at]->m_wSkillID < skillId) ++at;
    if (at < skills.Count() && skills[at]->m_wSkillID == skillId) {
        // A skill already present takes the new level, even a lower one, and keeps its earlier
        // grant flag.
        skills[at]->SetLevel(level);
        return skills[at];
    }
    auto* skill = new CSkill;
    skill->Init(skillId, level, this);
    skill->SetGrantFlag(grantFlag);
    *skills.InsertAt(at) = skill;
    return skill;
    K_GUARD_END(u"KPlayerBase::AddSkill")
}

// The list is ascending: the walk stops at the first id not below the one
// asked for.
CSkill* KPlayerBase::GetSkill(uint16_t skillId) const {
    // The pointer stays the list's property and lives only until the next ClearSkill.
    // CalcTalentConst triggers one each time, so a caller must ask again after the talents are
    // recalculated.
    K_GUARD_BEGIN
    for (CSkill* skill : SkillAreaState().m_vecSkill) {
        if (!skill || skill->m_wSkillID < skillId) continue;
        return skill->m_wSkillID == skillId ? skill : nullptr;
    }
    return nullptr;
    K_GUARD_END(u"KPlayerBase::GetSkill")
}

// A skill a link names changed (a learned talent's new level, 38/0 with
// ENABLEUPDATESKILLICON; a grow weapon's element skills, 42/15): the
// player's shortcut set re-points its links of the old skill and level to
// the new ones and sends each moved link to the server. The change is also
// kept in SkillAreaState().m_vecSkillIconChange.
void KPlayerBase::OnSkillIconChanged(uint16_t oldSkill, uint8_t oldLevel, uint16_t newSkill, uint8_t newLevel) {
    K_GUARD_BEGIN
    SkillAreaState().m_vecSkillIconChange.PushBack(
        SPlayerSkillAreaState::SSkillIconChange{oldSkill, oldLevel, newSkill, newLevel});
    // The change is recorded before this, so it is kept even when the player has no shortcut set.
    if (CPlayerShortcut* shortcut = GetPlayerShortcut())
        shortcut->UpdateDragSkill(oldSkill, oldLevel, newSkill, newLevel, 1);
    K_GUARD_END(u"KPlayerBase::OnSkillIconChanged")
}

void KPlayerBase::ClearSkill() {
    K_GUARD_BEGIN
    for (CSkill* skill : SkillAreaState().m_vecSkill) delete skill;
    SkillAreaState().m_vecSkill.Resize(0);
    K_GUARD_END(u"KPlayerBase::ClearSkill")
}

// ---- 38/0 and 42/7 ----

int KPlayerBase::S2CUpdateLearnSkill(CMessageReader& message) {
    // Both length checks come before the first write to the learned record, so a message that is
    // too short leaves the old list and statistics as they were.
    K_GUARD_BEGIN
    const uint8_t* payload = message.Data();
    const int32_t length = int32_t(message.Size());
    // From the message's offset 4: value at 1, count at 2, entries from 4.
    if (!payload || length < 4)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUpdateLearnSkill", 0, length, 4);
    const int32_t count = payload[2];
    // Each entry takes two bytes after the four leading ones: three entries need 10 bytes, and the
    // largest count, 255, needs 514.
    if (length < 4 + 2 * count)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUpdateLearnSkill", 0, length, 4 + 2 * count);
    // Entries are little-endian and are put together byte by byte: 0x23 followed by 0x01 gives
    // 0x0123.
    auto entry = [&](int32_t i) { return uint16_t(payload[4 + 2 * i] | (uint16_t(payload[5 + 2 * i]) << 8)); };
    SLearnSkillInfo& record = GetLearnSkillInfo();
    record.wValue = payload[1];
    const CFunctionOption* options = CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption
                                                                   : nullptr;
    // Compares the old list with the new one, so it has to run before the record is overwritten
    // below.
    if (options && options->m_bENABLEUPDATESKILLICON) {
        KVector<SPlayerSkillAreaState::SSkillChange>& changes = SkillAreaState().m_vecSkillChange;
        changes.Resize(0);
        if (record.vecTalent.Count() > 0)
            for (int32_t i = 0; i < count; ++i) {
                const uint16_t e = entry(i);
                for (int32_t j = 0; j < record.vecTalent.Count(); ++j) {
                    const uint16_t old = record.vecTalent[j];
                    // Ids that agree above the low four bits are the same talent at different
                    // levels. An old 0x0123 against a new 0x0125 is noted as a change, while an
                    // equal id only ends the search.
                    if ((old >> 4) != (e >> 4)) continue;
                    if (old != e) changes.PushBack(SPlayerSkillAreaState::SSkillChange{old, e});
                    break;
                }
            }
        // The shortcut bar re-points its entries of each changed skill.
        CTalentManager* talents = CTalentManager::Exists() ? CTalentManager::Instance() : nullptr;
        for (const SPlayerSkillAreaState::SSkillChange& change : changes) {
            // A change is passed on only if both ids are in the talent table. For 0x0123 and
            // 0x0125 the shortcut gets levels 4 and 6, by the same rule SetPlayerTalent uses for
            // its grant.
            const STalentData* from = talents ? talents->GetTalentData(change.wOld) : nullptr;
            const STalentData* to = talents ? talents->GetTalentData(change.wNew) : nullptr;
            if (from && to)
                OnSkillIconChanged(from->wCol11, uint8_t((change.wOld & 15) + 1), to->wCol11,
                                   uint8_t((change.wNew & 15) + 1));
        }
    }
    // The new list replaces the old one entirely, so a count of 0 leaves the player with no
    // learned talents.
    record.vecTalent.Resize(count);
    for (int32_t i = 0; i < count; ++i) record.vecTalent[i] = entry(i);
    // Sets and skills are rebuilt from the new record first, since the statistics are computed
    // from them.
    CalcTalentConst();
    CalcPlayerConst();
    // The skill tree window rebuilds for the learned list.
    if (this == s_pMainPlayer)
        if (KOrvanSkillTreeDlg* tree = KOrvanSkillTreeDlg::Find()) {
            // Comes last, when the record, the skills and the statistics already hold the new
            // state.
            tree->ConstructTree();
            tree->RefreshInfo();
        }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateLearnSkill")
}

// The skill upgrade request 42/7: -1 (nothing sent) for more than 32
// entries, else what the bridge's send gives.
int KPlayerBase::C2SUpgradeSkill(const KVector<uint32_t>& entries, uint16_t value) {
    // The limit is tested before anything is written, and it also keeps the count within its
    // single byte. An empty list passes and is sent with a count of 0.
    K_GUARD_BEGIN
    if (entries.Count() > 32) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KPlayerBase::C2SUpgradeSkill() %d entries > 32\n",
                                            int32_t(entries.Count()));
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, 3, eMainFuncType_Skill, 7);
    // The body after the header is two zero bytes, the 16-bit value, the count, one zero byte,
    // then 32 bits per entry. That is 6 + 4n bytes, or 18 for three entries.
    message.WriteZeros(2);
    message.WriteU16(value);
    message.WriteU8(uint8_t(entries.Count()));
    message.WriteZeros(1);
    for (uint32_t e : entries) message.WriteU32(e);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SUpgradeSkill")
}
