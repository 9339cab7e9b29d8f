// The input sets of the player's statistics: the worn equipment's sums
// (weights, equipment sets, merges, stones, skip rules), the states' sums
// (stacks, override pairs, clamps), the learned skills and their talents
// (CSkill), the learned-skill message 38/0 and the upgrade request 42/7,
// bad messages included.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ValueScope.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/Skill.h"
#include "pets/PetManager.h"
#include "pets/PlayerPetState.h"
#include "skills/PlayerShortcut.h"
#include "skills/PlayerSkillState.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "pawn/KStateBase.h"

namespace {

// These ids are also the indexes of the records in the tables the constructor sizes to 3000, so a
// new one must stay below that. 2999 has to remain without a record: the cases use it as an item
// the table lacks.
constexpr uint32_t kSword = 1000, kDagger = 1003, kHelm = 1201, kMail = 1202, kBoots = 1203, kRing = 1204;
constexpr uint16_t kSet = 1101, kStone = 2301;

// Runs the player's Calc methods against hand-built records. The constructor fills fresh managers,
// a test then adds talents, skills, states or worn items through the helpers, calls a Calc method
// or a message handler, and reads the resulting sets from m_Player. The managers' tables and the
// player are shared by all cases of one test, so each case loop has to undo what the last case
// left on the player.
class PlayerConstSumsTest : public GameTestFixture {
public:
    PlayerConstSumsTest() {
        CCareerManager* careers = Singletons().Fresh<CCareerManager>();
        // Careers are looked up by position, so slots 0 to 16 are filled with null first and the
        // loop below can assign by id. Careers other than 1, 15 and 16 stay null.
        for (int id = 0; id <= 16; ++id) careers->m_vecCareer.PushBack(nullptr);
        for (int id : {1, 15, 16}) {
            auto* c = new SCAREERATTR;
            c->wCareerID = uint16_t(id);
            // 16 is made a child of 15, and 1 and 15 are roots. The career note test depends on
            // this: it expects the note for 15 and its descendant 16, and none for 1.
            c->wParentCareerID = uint16_t(id == 16 ? 15 : 0);
            c->bFromTable = 1;
            c->fStrFactor = c->fConFactor = c->fAgiFactor = c->fIntFactor = c->fSprFactor = 1.0f;
            careers->m_vecCareer[id] = c;
        }
        careers->LinkCareerTree();
        m_pItems = Singletons().Fresh<CItemManager>();
        // The arrays are indexed by item id. With 3000 slots, 2999 is a valid index that holds no
        // record, which is how a case gets an unknown item without reading past the end.
        m_pItems->m_arrpItemAttr.resize(3000);
        m_pItems->m_arrpEquipmentAttr.resize(3000);
        m_pItems->m_arrpEquipmentSetAttr.resize(CItemManager::kEquipmentSetSlots);
        m_pItems->m_arrpMountStoneData.resize(3000);
        // Each row is the item id, its class and its set. The sword and the dagger have set 0 and
        // so never count as set pieces; the other four belong to kSet.
        for (const auto& [id, cls, set] : std::vector<std::tuple<uint32_t, uint16_t, int32_t>>{
                 {kSword, 0, 0}, {kDagger, 3, 0}, {kHelm, 100, kSet}, {kMail, 109, kSet}, {kBoots, 112, kSet},
                 {kRing, 108, kSet}}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->pbCareer[0] = 1;  // usable by every career
            attr->wClassify = cls;
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
            auto equip = std::make_unique<SEQUIPMENTATTR>();
            equip->unItemID = id;
            equip->arrnSetIDByRace[0] = set;
            m_pItems->m_arrpEquipmentAttr[id] = std::move(equip);
        }
        auto set = std::make_unique<SEQUIPMENTSETATTR>();
        set->nEquipmentSetID = kSet;
        // Four real pieces; the two zeros are unused places.
        set->arrnItemID = {kHelm, kMail, kBoots, kRing, 0, 0};
        // Index 0 is the list for three worn pieces and index 1 the list for four. The lists
        // replace each other: with four pieces type 11 gets 9, not 5 + 9 = 14.
        set->arrvecTotalAddOn[0] = {{11, 5}};
        set->arrvecTotalAddOn[1] = {{11, 9}, {0, 100}};
        m_pItems->m_arrpEquipmentSetAttr[kSet] = std::move(set);
        auto stone = std::make_unique<SMOUNTSTONEDATA>();
        stone->unItemID = kStone;
        stone->vecAddOn = {{13, 4}, {61, 2}};
        m_pItems->m_arrpMountStoneData[kStone] = std::move(stone);

        m_pMerges = Singletons().Fresh<CItemMergeManager>();
        // The kind picks what a merge raises. Kinds 0 to 3 take the merge value as thousandths of
        // a base value, so 250 on an attack of 200 adds 50, while kind 4 adds the value itself.
        auto merge = [&](uint16_t id, uint16_t type, uint8_t kind) {
            SItemMergeData row;
            row.wMergeID = id;
            row.eMergeType = type;
            row.wValueKind = kind;
            m_pMerges->AddMergeData(row);
        };
        merge(10, 4, 0);  // physical attack in thousandths
        merge(11, 4, 1);  // magic attack
        merge(12, 4, 2);  // physical defence
        merge(13, 4, 3);  // magic defence
        merge(14, 4, 4);  // type 4: the value as CRITRATE
        merge(15, 30, 4);  // a type past 25 adds nothing (93)
        merge(16, 30, 0);  // the same for an attack kind

        m_pTalents = Singletons().Fresh<CTalentManager>();
        m_pSkills = Singletons().Fresh<CSkillManager>();
        m_pStates = Singletons().Fresh<CStateManager>();
        // m_Player is a member and so was constructed before this body ran, ahead of all the
        // tables above. Its data, character type and career are therefore set here, once the
        // records they may refer to are in place.
        m_Player.CreateUnfixDBData_NonLogin();
        m_Player.SetCharacterType(0);
        m_Player.SetCareer(1);
    }
    // The state list holds plain pointers to objects that m_vecStates owns, so it is emptied
    // before the player is destroyed. The learned skills are dropped here too, while the fixture
    // is still whole.
    ~PlayerConstSumsTest() noexcept override {
        m_Player.m_vecpSkillState.Resize(0);
        m_Player.ClearSkill();
    }
    // The cases' set-ups reach the helpers and the pawn.

    CCompItemData* Wear(int position, uint32_t itemId) {
        // GetDollEquip hands back the player's own record of that position, so whatever is written
        // to it afterwards is worn at once. The position must be below kDollPositions, as the
        // record is used without a check. Clearing first removes the merge, stones and values of
        // an earlier case, and item id 0 leaves the position empty.
        CCompItemData* record = nullptr;
        m_Player.GetDollEquip(position, record);
        record->Clear();
        record->SetItemID(itemId);
        return record;
    }
    // The four numbers are physical attack, magic attack, physical defence and magic defence. They
    // come out as types 2, 4, 3 and 5 of the sums, in that order, which is why defence cases check
    // type 3. The pairs are extra additives and reach only the full set E, not the base set X.
    static void Info(CCompItemData* r, uint16_t phy, uint16_t mag, uint16_t def, uint16_t mdef,
                     std::vector<SEQUIPADDITIVE> pairs = {}) {
        // An existing info record is kept. A second call on the same record overwrites the four
        // base values but appends its pairs to those already there.
        if (!r->pEquipInfo) r->pEquipInfo = new SEQUIPINFODATA;
        r->pEquipInfo->arrwBaseValue[0] = phy;
        r->pEquipInfo->arrwBaseValue[1] = mag;
        r->pEquipInfo->arrwBaseValue[2] = def;
        r->pEquipInfo->arrwBaseValue[3] = mdef;
        for (const SEQUIPADDITIVE& p : pairs) r->pEquipInfo->vecAdditive.PushBack(p);
    }
    // The meaning of the columns depends on the kind: kind 7 names the granted skill in col11,
    // kind 10 picks its target set by col12, and kind 15 has a value in col9 and a key in col10.
    // The effect kind and value act on a skill's times and range. The record is returned so that a
    // test can still set its name.
    STalentData* Talent(uint16_t id, uint8_t kind, uint16_t col9 = 0, uint16_t col10 = 0, uint16_t col11 = 0,
                        uint16_t col12 = 0, uint8_t effectKind = 0, uint16_t effectValue = 0,
                        std::vector<SAttrChange> attrs = {}) {
        auto* t = new STalentData;
        t->wTalentID = id;
        t->byCol8 = kind;
        t->wCol9 = col9;
        t->wCol10 = col10;
        t->wCol11 = col11;
        t->wCol12 = col12;
        t->bySkillEffectKind = effectKind;
        t->wSkillEffectValue = effectValue;
        for (const SAttrChange& a : attrs) t->vecAttr.PushBack(a);
        // Records are found by id, so learning an id that was never passed to this helper means
        // learning a talent without a record. Several tests do that on purpose.
        m_pTalents->m_mapTalent.InsertUniqueResize(uint32_t(id), t);
        return t;
    }
    // A record describes one level of a skill, so levels 1 and 2 of skill 40 need two calls.
    // Asking a skill for a level without a record gives 0 for its times and its range.
    SSkillAttr* Skill(uint16_t id, uint8_t level, float cast, float cool, uint16_t range) {
        auto* s = new SSkillAttr;
        s->wSkillID = id;
        s->byLev = level;
        s->fCastTime = cast;
        s->fCoolDown = cool;
        s->wMaxDistance = range;
        // The key is taken only after the id and level are filled in, since it has to tell the
        // levels of one skill apart.
        m_pSkills->m_mapSkill.InsertUniqueResize(s->GetKey(), s);
        return s;
    }
    // Adds a running state to the player. The state data is shared by id: a second call with a
    // known id reuses the first record and ignores the kind and attributes passed, so each case
    // must use an id of its own.
    KStateBase* State(uint16_t id, uint16_t kind, uint8_t stack, std::vector<SAttrChange> attrs,
                      std::vector<std::pair<uint16_t, uint16_t>> overrides = {}) {
        SStateData* data = m_pStates->GetStateData(id);
        if (!data) {
            data = new SStateData;
            data->wStateID = id;
            data->wStateKind = kind;
            for (const SAttrChange& a : attrs) data->vecAttr.PushBack(a);
            m_pStates->m_mapState.InsertUniqueResize(uint32_t(id), data);
        }
        // The object is held through a unique_ptr so that its address stays the same when the
        // vector grows; the player's list keeps the plain pointer.
        m_vecStates.push_back(std::make_unique<KStateBase>());
        KStateBase* state = m_vecStates.back().get();
        state->m_pStateData = data;
        state->m_byPileCount = stack;
        // A state has room for two override pairs; further ones are ignored.
        for (size_t i = 0; i < overrides.size() && i < 2; ++i) {
            state->m_wValuePair[i][0] = overrides[i].first;
            state->m_wValuePair[i][1] = overrides[i].second;
        }
        m_Player.m_vecpSkillState.PushBack(state);
        return state;
    }
    // Takes the handler as a member pointer so that good and malformed payloads go through the
    // same reader. The reader gets exactly the bytes passed, so the length of the vector is the
    // length of the message.
    int Call(int (KPlayerBase::*handler)(CMessageReader&), const std::vector<uint8_t>& bytes) {
        CMessageReader reader(bytes.data(), bytes.size());
        return (m_Player.*handler)(reader);
    }
    // A 38/0 payload (from message offset 4): value, count, entries.
    static std::vector<uint8_t> LearnMessage(uint8_t value, std::vector<uint16_t> entries, int countOverride = -1) {
        // The header is four bytes with the value at 1 and the count at 2, followed by 16-bit
        // entries, low byte first. countOverride lets the count disagree with the entries that
        // follow, to build a message that promises more than it holds.
        std::vector<uint8_t> out = {0, value, uint8_t(countOverride >= 0 ? countOverride : int(entries.size())), 0};
        for (uint16_t e : entries) {
            out.push_back(uint8_t(e & 0xFF));
            out.push_back(uint8_t(e >> 8));
        }
        return out;
    }

    CItemManager* m_pItems = nullptr;
    CItemMergeManager* m_pMerges = nullptr;
    CTalentManager* m_pTalents = nullptr;
    CSkillManager* m_pSkills = nullptr;
    CStateManager* m_pStates = nullptr;
    // Owns the states on the player's list. It is declared before m_Player, and members are
    // destroyed in reverse order, so the states outlive the player.
    std::vector<std::unique_ptr<KStateBase>> m_vecStates;
    KPlayerBase m_Player;
};

// ---------------------------------------------------------------- equipment

TEST_F(PlayerConstSumsTest, EquipmentSumsByWeightsMergesStonesAndSkipRules) {
    // The mask is a static member shared by every KPlayerBase, so a case that hides a position
    // would otherwise reach beyond this test.
    ValueScope<uint16_t> hidden(KPlayerBase::s_EquipHide.wMask, 0);
    // E is the full sum with additives, merges, stones and set lists; X holds just the weighted
    // base values. Only the listed types are compared, so a pair with value 0 is a statement that
    // the type gets nothing.
    struct Case {
        const char* name;
        std::function<void(PlayerConstSumsTest&)> setup;
        std::vector<std::pair<int, int>> wantE;  // (type, value) of E
        std::vector<std::pair<int, int>> wantX;  // (type, value) of X
    };
    const std::vector<Case> cases = {
        {"a main weapon alone counts at weight 1",
         [](PlayerConstSumsTest& t) { Info(t.Wear(6, kSword), 100, 40, 0, 0, {{20, 7}}); },
         {{2, 100}, {4, 40}, {20, 7}},
         {{2, 100}, {4, 40}}},
        {"the off hand counts at 0.5 plus the two-hand factor and has no main merge",
         [](PlayerConstSumsTest& t) {
             // The off hand's weight becomes 0.5 + 0.25 = 0.75. Each product is cut to a whole
             // number by itself: magic attack is 0.75 x 10 = 7.5, so 7, and the base and extension
             // attacks give 75 and 22. Adding them before cutting would give 98 instead of 97.
             t.m_Player.m_fTalentEquipFactor = 0.25f;
             Info(t.Wear(6, kSword), 100, 0, 0, 0);
             CCompItemData* off = t.Wear(8, kDagger);
             Info(off, 101, 10, 0, 0);
             SGROWWEAPONDATA* grow = off->EnsureGrowWeapon();
             grow->wPhyAtk1 = 20;
             grow->wPhyAtk2 = 10;
             // A merge that would count on the main weapon; here it must leave type 2 at 197.
             off->SetMergeID(10);
             off->wMergeValue = 500;
         },
         // X: 100 + trunc(0.75 x 101) = 175; E adds the extension trunc(0.75 x 30) = 22.
         {{2, 175 + 22}, {4, 7}},
         {{2, 175}, {4, 7}}},
        {"main merges by value kind, from the extension attack when there is one",
         [](PlayerConstSumsTest& t) {
             // The merges show only in E. The sword's adds 50 to type 2, the helm's 10 to type 3
             // and the mail's 32 to type 5, while X keeps 200, 81 and 64. The 81 is the helm's 80
             // plus the boots' 1.
             CCompItemData* sword = t.Wear(6, kSword);
             Info(sword, 200, 0, 0, 0);
             sword->SetMergeID(10);
             sword->wMergeValue = 250;  // 0.25 x 200
             CCompItemData* helm = t.Wear(0, kHelm);
             Info(helm, 0, 0, 80, 0);
             helm->SetMergeID(12);
             helm->wMergeValue = 125;  // 0.125 x 80
             CCompItemData* mail = t.Wear(4, kMail);
             Info(mail, 0, 0, 0, 64);
             mail->SetMergeID(13);
             mail->wMergeValue = 500;  // 0.5 x 64
             CCompItemData* boots = t.Wear(10, kBoots);
             Info(boots, 0, 0, 1, 0);
             boots->SetMergeID(14);
             boots->wMergeValue = 33;  // the value itself, as CRITRATE
         },
         {{2, 200 + 50}, {3, 81 + 10}, {5, 64 + 32}, {20, 33}},
         {{2, 200}, {3, 81}, {5, 64}}},
        {"a merge whose type adds to 93 adds nothing",
         [](PlayerConstSumsTest& t) {
             // Were these merges counted, the sword would gain 0.5 x 200 = 100 on type 2 and the
             // helm 40 on type 20. The expected 200 and 0 rule out both.
             CCompItemData* sword = t.Wear(6, kSword);
             Info(sword, 200, 0, 0, 0);
             sword->SetMergeID(16);
             sword->wMergeValue = 500;
             CCompItemData* helm = t.Wear(0, kHelm);
             Info(helm, 0, 0, 5, 0);
             helm->SetMergeID(15);
             helm->wMergeValue = 40;
         },
         {{2, 200}, {3, 5}, {20, 0}},
         {{2, 200}, {3, 5}}},
        {"a held item the item table lacks fails the hands' test: no main merge counts",
         [](PlayerConstSumsTest& t) {
             // The unknown item loses its own attack of 50, and it also costs the helm its merge:
             // 0.125 x 80 = 10 would have made type 3 read 90, but it stays at 80.
             Info(t.Wear(6, 2999), 50, 0, 0, 0);  // no item data
             CCompItemData* helm = t.Wear(0, kHelm);
             Info(helm, 0, 0, 80, 0);
             helm->SetMergeID(12);
             helm->wMergeValue = 125;
         },
         {{2, 0}, {3, 80}},
         {{3, 80}}},
        {"a merge value of 0 or no info record adds no merge",
         [](PlayerConstSumsTest& t) {
             CCompItemData* sword = t.Wear(6, kSword);
             Info(sword, 200, 0, 0, 0);
             sword->SetMergeID(10);
             sword->wMergeValue = 0;
         },
         {{2, 200}},
         {{2, 200}}},
        {"stones add their pairs; an empty hole adds nothing",
         [](PlayerConstSumsTest& t) {
             CCompItemData* mail = t.Wear(4, kMail);
             Info(mail, 0, 0, 10, 0);
             // The empty hole sits between two stones, so the sum has to go on past it rather than
             // stop there: 2 x 4 = 8 on type 13 and 2 x 2 = 4 on type 61.
             mail->AddMountStone_StoneID(kStone);
             mail->AddMountStone_StoneID(CCompItemData::kEmptyHole);
             mail->AddMountStone_StoneID(kStone);
         },
         {{3, 10}, {13, 8}, {61, 4}},
         {{3, 10}}},
        {"three pieces of a set add its first add-on list once",
         [](PlayerConstSumsTest& t) {
             // Three pieces at their own positions 0, 4 and 10. The list is added once for the
             // set, not once for each piece, so type 11 is 5 and not 15; type 0 at 0 shows that
             // the four-piece list stays out.
             Info(t.Wear(0, kHelm), 0, 0, 1, 0);
             Info(t.Wear(4, kMail), 0, 0, 1, 0);
             Info(t.Wear(10, kBoots), 0, 0, 1, 0);
         },
         {{3, 3}, {11, 5}, {0, 0}},
         {{3, 3}}},
        {"four pieces add the second list once",
         [](PlayerConstSumsTest& t) {
             Info(t.Wear(0, kHelm), 0, 0, 1, 0);
             Info(t.Wear(4, kMail), 0, 0, 1, 0);
             Info(t.Wear(10, kBoots), 0, 0, 1, 0);
             // Position 11 is the ring's own, which makes it the fourth piece.
             Info(t.Wear(11, kRing), 0, 0, 1, 0);
         },
         {{3, 4}, {11, 9}, {0, 100}},
         {{3, 4}}},
        {"the worn items' 32-bit additive values are held to the range, as the set adds them",
         [](PlayerConstSumsTest& t) {
             // Each value fits a signed 32-bit number but the sum of 4000000000 does not, so the
             // total stops at 2147483647 instead of turning negative.
             Info(t.Wear(6, kSword), 0, 0, 0, 0, {{0, 2000000000u}});
             Info(t.Wear(8, kDagger), 0, 0, 0, 0, {{0, 2000000000u}});
         },
         {{0, 2147483647}},
         {}},
        {"a set's add-on list and a stone's pairs are held the same way",
         [](PlayerConstSumsTest& t) {
             // This stone is added to the shared table and stays there for the later cases, none
             // of which mounts it.
             auto stone = std::make_unique<SMOUNTSTONEDATA>();
             stone->unItemID = kStone + 1;
             stone->vecAddOn = {{1, 100}};
             t.m_pItems->m_arrpMountStoneData[kStone + 1] = std::move(stone);
             CCompItemData* helm = t.Wear(0, kHelm);
             // 2147483600 is 47 below the limit, so the 100 from the stone passes it; the mail
             // below does the same for the set list's 100 on type 0. Both totals must stop at
             // 2147483647.
             Info(helm, 0, 0, 1, 0, {{1, 2147483600u}});
             helm->AddMountStone_StoneID(kStone + 1);
             Info(t.Wear(4, kMail), 0, 0, 1, 0, {{0, 2147483600u}});
             Info(t.Wear(10, kBoots), 0, 0, 1, 0);
             Info(t.Wear(11, kRing), 0, 0, 1, 0);
         },
         // The four-piece list adds 100 HP, the stone 100 MP.
         {{0, 2147483647}, {1, 2147483647}, {11, 9}},
         {{3, 4}}},
        {"two pieces add no set list",
         [](PlayerConstSumsTest& t) {
             Info(t.Wear(0, kHelm), 0, 0, 1, 0);
             Info(t.Wear(4, kMail), 0, 0, 1, 0);
         },
         {{3, 2}, {11, 0}},
         {{3, 2}}},
        {"a set ring in ring slot 15 is not at its own position (11) and is not counted",
         [](PlayerConstSumsTest& t) {
             Info(t.Wear(0, kHelm), 0, 0, 1, 0);
             Info(t.Wear(4, kMail), 0, 0, 1, 0);
             // The ring's own defence still counts, giving 3 on type 3, but as a set piece it is
             // passed over. Two pieces remain, one short of the first list.
             Info(t.Wear(15, kRing), 0, 0, 1, 0);
         },
         {{3, 3}, {11, 0}},
         {{3, 3}}},
        {"a set piece worn twice counts once",
         [](PlayerConstSumsTest& t) {
             Info(t.Wear(0, kHelm), 0, 0, 1, 0);
             Info(t.Wear(4, kMail), 0, 0, 1, 0);
             // Three worn items, yet only two different pieces, so the first list is not reached.
             Info(t.Wear(1, kMail), 0, 0, 1, 0);
         },
         {{3, 3}, {11, 0}},
         {{3, 3}}},
        {"a disabled position, a count of 0 and an item without records are left out",
         [](PlayerConstSumsTest& t) {
             Info(t.Wear(4, kMail), 0, 0, 50, 0);
             // The mask has its own bit order, so the doll position is translated first; using bit
             // 4 directly could hide another position.
             KPlayerBase::s_EquipHide.wMask = uint16_t(1u << CItemManager::TransEquipIndex2EquipBDLIndex(4));
             CCompItemData* helm = t.Wear(0, kHelm);
             Info(helm, 0, 0, 7, 0);
             // A count of 0 drops the helm although its item id and values are set. The boots
             // below have an item id but are given no values, and the last item has values but no
             // item data.
             helm->SetCount(0);
             t.Wear(10, kBoots);
             Info(t.Wear(11, 2999), 0, 0, 9, 0);  // no item data
         },
         {{3, 0}},
         {{3, 0}}},
    };
    // One player serves all cases, so each starts with every position empty, no two-hand factor
    // and no hidden position. CalcEquipConst has to rebuild both sets from scratch, or the sums of
    // the case before would show in the expected zeros.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int p = 0; p < KPlayerBase::kDollPositions; ++p) Wear(p, 0);
        m_Player.m_fTalentEquipFactor = 0.0f;
        KPlayerBase::s_EquipHide.wMask = 0;
        c.setup(*this);
        m_Player.CalcEquipConst();
        for (const auto& [type, value] : c.wantE) EXPECT_EQ(m_Player.m_EquipConst.GetValue(type), value) << "E." << type;
        for (const auto& [type, value] : c.wantX)
            EXPECT_EQ(m_Player.m_EquipBaseConst.GetValue(type), value) << "X." << type;
    }
}

TEST_F(PlayerConstSumsTest, EquipmentSetsWithoutARecordAddNothing) {
    // Without its record a set has no pieces to count, so no add-on list is
    // added; the pieces' own values still are.
    m_pItems->m_arrpEquipmentSetAttr[kSet].reset();
    // These are the three pieces that give type 11 a value of 5 while the set's record exists, so
    // the 0 below comes from the missing record alone.
    for (int p : {0, 4, 10}) Info(Wear(p, p == 0 ? kHelm : p == 4 ? kMail : kBoots), 0, 0, 1, 0);
    m_Player.CalcEquipConst();
    EXPECT_EQ(m_Player.m_EquipConst.GetValue(11), 0);
    EXPECT_EQ(m_Player.m_EquipConst.GetValue(3), 3);
}

// ---------------------------------------------------------------- states

TEST_F(PlayerConstSumsTest, StatesStackOverrideAndClamp) {
    // Only the listed types of the state sum are compared.
    struct Case {
        const char* name;
        std::function<void(PlayerConstSumsTest&)> setup;
        std::vector<std::pair<int, int>> want;
    };
    // The second argument of State is the kind, and kind 2 is the one that multiplies by its
    // stack: 3 x 5 = 15 and 3 x 40 = 120. Clamping comes after the sum, so a stack of 2 with 70
    // gives 140 and then 100. An override is read by its type: 65300 on type 44 is a signed 16-bit
    // number, while 65000 on type 0 stays positive.
    const std::vector<Case> cases = {
        {"a stacking state counted three times", [](PlayerConstSumsTest& t) { t.State(1, 2, 3, {{11, 5}, {0, 40}}); },
         {{11, 15}, {0, 120}}},
        {"stack count 0 counts once", [](PlayerConstSumsTest& t) { t.State(2, 2, 0, {{11, 5}}); }, {{11, 5}}},
        {"another kind counts once whatever its stack",
         [](PlayerConstSumsTest& t) { t.State(3, 1, 3, {{11, 5}}); }, {{11, 5}}},
        {"override (45, 300) raises ATKRATE to the cap 200",
         [](PlayerConstSumsTest& t) { t.State(4, 1, 0, {}, {{45, 300}}); }, {{45, 200}}},
        {"ATKRATE below 0 becomes 0", [](PlayerConstSumsTest& t) { t.State(5, 1, 0, {{45, -20}}); }, {{45, 0}}},
        {"RUNRATE clamps to -100..100",
         [](PlayerConstSumsTest& t) {
             t.State(6, 1, 0, {}, {{44, 65300}});  // 16-bit -236
         },
         {{44, -100}}},
        {"RUNRATE above 100", [](PlayerConstSumsTest& t) { t.State(7, 2, 2, {{44, 70}}); }, {{44, 100}}},
        {"override pairs of wide types add 32-bit; (0, 0) and absent types add nothing",
         [](PlayerConstSumsTest& t) { t.State(8, 1, 0, {}, {{0, 65000}, {7, 9}}); }, {{0, 65000}}},
        {"states add in list order and together",
         [](PlayerConstSumsTest& t) {
             // The attribute gives 3 and the override 2; the second state takes away 1 twice
             // through its stack. 3 + 2 - 2 = 3.
             t.State(9, 1, 0, {{12, 3}}, {{12, 2}, {0, 0}});
             t.State(10, 2, 2, {{12, -1}});
         },
         {{12, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This forgets the pointers only. The state objects stay in m_vecStates, and their data
        // stays in the manager under the ids already used.
        m_Player.m_vecpSkillState.Resize(0);
        c.setup(*this);
        // Starts from a value other than 1 so that the check at the end proves that CalcStateConst
        // resets it.
        m_Player.m_fStateMultiplier = 3.0f;
        m_Player.CalcStateConst();
        for (const auto& [type, value] : c.want) EXPECT_EQ(m_Player.m_StateConst.GetValue(type), value) << "S." << type;
        EXPECT_EQ(m_Player.m_fStateMultiplier, 1.0f);
    }
}

// The group talents of the first pet whose soul pact is active join the
// state sums after the clamps: the column-1 lists of kinds 1 and 3 only,
// for the main player only; later pets are not looked at.
TEST_F(PlayerConstSumsTest, TheFirstActiveSoulPactAddsItsGroupTalents) {
    CPetManager* pets = Singletons().Fresh<CPetManager>();
    // The map owns the record and the plain pointer is returned for the groups to refer to. It
    // stays valid as long as the map keeps its entry.
    auto talent = [pets](uint32_t id, std::vector<std::pair<int32_t, int32_t>> first,
                         std::vector<std::pair<int32_t, int32_t>> second) {
        auto t = std::make_unique<SPetTalentData>();
        t->byTalentID = uint8_t(id);
        t->vecBonus1 = std::move(first);
        t->vecBonus2 = std::move(second);
        const SPetTalentData* raw = t.get();
        pets->m_mapPetTalent[id] = std::move(t);
        return raw;
    };
    // A group only points at its talents, so these have to be in the talent map before the group
    // is built and stay there while it is used.
    auto group = [pets](uint32_t id, int32_t kind, std::vector<const SPetTalentData*> talents) {
        auto g = std::make_unique<SPetGroupTalentData>();
        g->nGroupID = int32_t(id);
        g->nGroupKind = kind;
        g->vecTalent = std::move(talents);
        pets->m_mapPetGroupTalent[id] = std::move(g);
    };
    // 250 lies above the cap of 200 that the states' ATKRATE is held to, so reading 250 proves
    // that the pact's bonus joins after the clamp. The 99 in the second list must not appear,
    // which is why a case expects type 11 to be 0.
    const SPetTalentData* strong = talent(1, {{45, 250}, {12, 4}}, {{11, 99}});
    const SPetTalentData* swift = talent(2, {{44, 7}}, {});
    group(10, 1, {strong});
    // The same talent sits in groups 11 and 12. If kind 2 counted as well, a pet with both groups
    // would get 14 on type 44 instead of 7.
    group(11, 2, {swift});  // the column-2 lists only: not for the sums
    group(12, 3, {swift});
    // A pet of the pet list: its fuse record's pact state and the group
    // ids each contract stone won (no fuse record for std::nullopt).
    struct Pact {
        uint8_t state;
        std::vector<std::vector<uint8_t>> stones;
    };
    // In the first case 99 is a group id without a record and is passed over. In the third the
    // walk goes past a pet without a fuse record and one with an inactive pact, takes the third
    // pet's group 12 and stops, so group 10 of the fourth pet leaves type 45 at 0.
    struct Case {
        const char* name;
        bool main;
        std::vector<std::optional<Pact>> pets;
        std::vector<std::pair<int, int>> want;
    } const cases[] = {
        {"kinds 1 and 3, past the ATKRATE cap", true, {Pact{1, {{10, 11, 12, 99}}}}, {{45, 250}, {12, 4}, {44, 7}, {11, 0}}},
        {"the groups of every contract stone", true, {Pact{1, {{10}, {}, {12}}}}, {{45, 250}, {44, 7}}},
        {"the first active pact only", true, {std::nullopt, Pact{0, {{10}}}, Pact{1, {{12}}}, Pact{1, {{10}}}},
         {{45, 0}, {44, 7}}},
        {"no pact in force", true, {std::nullopt, Pact{0, {{10, 12}}}}, {{45, 0}, {44, 0}}},
        {"another pawn than the main player", false, {Pact{1, {{10}}}}, {{45, 0}, {12, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without running states, everything in the sum comes from the pets.
        m_Player.m_vecpSkillState.Resize(0);
        m_Player.m_bMainPlayer = c.main ? 1 : 0;
        std::vector<SPetAttrInfo>& pets = m_Player.PetState().m_PetList.vecPet;
        pets.clear();
        for (const std::optional<Pact>& each : c.pets) {
            SPetAttrInfo& pet = pets.emplace_back();
            if (!each) continue;
            pet.oFuse = SPetFuseInfo{};
            pet.oFuse->byPactState = each->state;
            for (const std::vector<uint8_t>& ids : each->stones) pet.oFuse->vecStone.push_back(SPetContractStone{1, ids});
        }
        m_Player.CalcStateConst();
        for (const auto& [type, value] : c.want) EXPECT_EQ(m_Player.m_StateConst.GetValue(type), value) << "S." << type;
    }
    m_Player.PetState().m_PetList.Clear();
}

// ---------------------------------------------------------------- CSkill

TEST_F(PlayerConstSumsTest, TalentsEnterTheSkillInGroupOrder) {
    // The low four bits of a talent id are its rank and the rest its group. The list is sorted by
    // group with one entry for each: 0x0122 takes the place of 0x0121, the lower 0x0111 does not
    // displace 0x0112, and a new group such as 0x0131 is inserted between its neighbours.
    const struct {
        std::vector<uint16_t> before;
        uint16_t enter;
        std::vector<uint16_t> after;
    } cases[] = {
        {{0x0110, 0x0121, 0x0140}, 0x0122, {0x0110, 0x0122, 0x0140}},
        {{0x0110, 0x0122, 0x0140}, 0x0131, {0x0110, 0x0122, 0x0131, 0x0140}},
        {{0x0110, 0x0122}, 0x0110, {0x0110, 0x0122}},
        {{0x0110, 0x0122}, 0x0112, {0x0112, 0x0122}},
        {{0x0112, 0x0122}, 0x0111, {0x0112, 0x0122}},
        {{}, 0x0150, {0x0150}},
        {{0x0110}, 0x0100, {0x0100, 0x0110}},
        {{0x0110}, 0x0161, {0x0110, 0x0161}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.enter);
        CSkill skill;
        // The starting list is pushed in directly, so it does not depend on the method under test.
        for (uint16_t t : c.before) skill.m_vecTalent.PushBack(t);
        skill.AddTalentEffect(c.enter);
        std::vector<uint16_t> got(skill.m_vecTalent.begin(), skill.m_vecTalent.end());
        EXPECT_EQ(got, c.after);
    }
}

TEST_F(PlayerConstSumsTest, SkillTimesAndRangeFollowTheTalents) {
    // Base values for level 1: cast time 1.5, cool-down 8 and range 400. Effect kinds 2 and 3
    // shorten the two times in tenths, kind 8 adds to the range and kind 6 only stores its value
    // in m_wEffectValue6.
    Skill(300, 1, 1.5f, 8.0f, 400);
    Talent(0x0500, 0, 0, 0, 0, 0, 2, 3);   // cast -0.3
    Talent(0x0510, 0, 0, 0, 0, 0, 2, 3);   // cast -0.3
    Talent(0x0520, 0, 0, 0, 0, 0, 3, 25);  // cool-down -2.5
    Talent(0x0530, 0, 0, 0, 0, 0, 8, 50);  // range +50
    Talent(0x0540, 0, 0, 0, 0, 0, 6, 77);
    Talent(0x0550, 0, 0, 0, 0, 0, 8, 20);  // the last range talent wins
    Talent(0x0560, 0, 0, 0, 0, 0, 2, 40);  // cast -4.0
    CSkill skill;
    skill.Init(300, 1, &m_Player);
    // 0x0570 has no record and must be passed over without disturbing the others. 0x0550 and
    // 0x0560 are held back for the second round below.
    for (uint16_t t : {0x0500, 0x0510, 0x0520, 0x0530, 0x0540, 0x0570}) skill.AddTalentEffect(uint16_t(t));
    skill.ApplyTalentEffect();
    // Repeats the calculation step by step, summing in double from the float 0.1 and rounding to
    // float after each talent. The exact comparison below depends on that order; a plain 0.6f may
    // differ in the last bit.
    const double tenth = double(0.1f);
    const float reduce = float(double(float(0.0 + 3 * tenth)) + 3 * tenth);
    EXPECT_EQ(skill.GetSkillTime(1, 0), 1.5f - reduce);
    EXPECT_NEAR(skill.GetSkillTime(1, 0), 0.9, 1e-6);
    EXPECT_NEAR(skill.GetSkillTime(1, 1), 5.5, 1e-6);
    // The second argument selects the time, 0 for the cast and 1 for the cool-down; 2 names
    // neither and gives 0.
    EXPECT_EQ(skill.GetSkillTime(1, 2), 0.0f);
    EXPECT_EQ(skill.GetSkillDistance(1), 450);
    EXPECT_EQ(skill.m_wEffectValue6, 77);
    EXPECT_EQ(skill.GetSkillTime(2, 0), 0.0f);  // no record at level 2
    EXPECT_EQ(skill.GetSkillDistance(2), 0);
    skill.AddTalentEffect(0x0550);
    skill.AddTalentEffect(0x0560);
    // Applying again starts from the table values: the range is 400 + 20 = 420, not 470. The cast
    // reductions now add up to 4.6 against a time of 1.5, and the result stops at 0 instead of
    // going negative.
    skill.ApplyTalentEffect();
    EXPECT_EQ(skill.GetSkillDistance(1), 420);
    EXPECT_EQ(skill.GetSkillTime(1, 0), 0.0f);  // reductions beyond the table time
}

TEST_F(PlayerConstSumsTest, LearnedTalentsFillTheSetsAndTheSkillsOfTheirRange) {
    Skill(40, 1, 2.0f, 10.0f, 300);
    Skill(41, 2, 2.0f, 10.0f, 300);
    Skill(45, 1, 2.0f, 10.0f, 300);
    // The granted level is the rank in the id's low four bits plus one: 0x0100 gives level 1 and
    // 0x0111 gives level 2. That is why skill 41 has its record at level 2.
    Talent(0x0100, 7, 0, 0, 40);                           // grants skill 40 at level 1
    Talent(0x0111, 7, 0, 0, 41);                           // grants skill 41 at level 2
    Talent(0x0121, 7, 0, 0, 45);
    Talent(0x0200, 8, 2, 40, 0, 0, 2, 5);                  // kind 8: skills 40 and 41, cast -0.5
    // For kind 10, col12 chooses where the bonus goes. The negative choices are stored as unsigned
    // 16-bit numbers: -2 is the general set, -1 the paired set and -3 the two-hand factor in
    // thousandths, so 250 gives 0.25. Other values index m_ClassTalentConst.
    Talent(0x0300, 10, 0, 0, 0, uint16_t(-2), 0, 0, {{11, 12}, {0, 90}});   // A
    Talent(0x0310, 10, 0, 0, 0, uint16_t(-1), 0, 0, {{17, 40}});            // P
    Talent(0x0320, 10, 0, 0, 0, 3, 0, 0, {{16, 60}});                       // C[3]
    Talent(0x0330, 10, 0, 0, 0, 113, 0, 0, {{46, 15}});                     // C[113]
    Talent(0x0340, 10, 0, 0, 0, uint16_t(-3), 0, 250);                      // two-hand factor 0.25
    SLearnSkillInfo& learned = m_Player.GetLearnSkillInfo();
    // 0x0999 has no record; it is learned to show that such an entry is skipped.
    for (uint16_t t : {0x0100, 0x0111, 0x0121, 0x0200, 0x0300, 0x0310, 0x0320, 0x0330, 0x0340, 0x0999})
        learned.vecTalent.PushBack(uint16_t(t));
    m_Player.CalcTalentConst();
    EXPECT_EQ(m_Player.m_TalentConst.GetValue(11), 12);
    EXPECT_EQ(m_Player.m_TalentConst.GetValue(0), 90);
    EXPECT_EQ(m_Player.m_PairedTalentConst.GetValue(17), 40);
    EXPECT_EQ(m_Player.m_ClassTalentConst[3].GetValue(16), 60);
    EXPECT_EQ(m_Player.m_ClassTalentConst[113].GetValue(46), 15);
    EXPECT_FLOAT_EQ(m_Player.m_fTalentEquipFactor, 0.25f);
    // With no talent of kind 11 learned, the rate keeps its base of 0.2.
    EXPECT_FLOAT_EQ(m_Player.m_fSpellAttritRate, 0.2f);
    ASSERT_EQ(m_Player.SkillAreaState().m_vecSkill.Count(), 3);
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkill[0]->m_wSkillID, 40);
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkill[1]->m_wSkillID, 41);
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkill[1]->m_byLevel, 2);
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkill[2]->m_wSkillID, 45);
    // 2.0 less 5 tenths is 1.5. Skill 41 is asked at level 2, the one level it has a record for.
    EXPECT_NEAR(m_Player.SkillAreaState().m_vecSkill[0]->GetSkillTime(1, 0), 1.5, 1e-6);
    EXPECT_NEAR(m_Player.SkillAreaState().m_vecSkill[1]->GetSkillTime(2, 0), 1.5, 1e-6);
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkill[2]->GetSkillTime(1, 0), 2.0f);  // outside the range
    // Again from scratch: the sets do not grow.
    m_Player.CalcTalentConst();
    EXPECT_EQ(m_Player.m_TalentConst.GetValue(11), 12);
    ASSERT_EQ(m_Player.SkillAreaState().m_vecSkill.Count(), 3);
    // The skills are rebuilt too: a second pass that kept the old ones would have to merge the
    // same talent in again.
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkill[0]->m_vecTalent.Count(), 1);
}

// A bonus talent's pairs go onto their set through the set's own adding: a
// 32-bit sum past the range is held there, not wrapped to a negative bonus.
TEST_F(PlayerConstSumsTest, BonusTalentsHoldTheirSumToTheRange) {
    // The two values add up to 4000000000, which as a wrapped 32-bit number would read -294967296.
    // Type 11 shows that the other pairs of the same talent are still added.
    Talent(0x0300, 10, 0, 0, 0, uint16_t(-2), 0, 0, {{0, 2000000000}, {11, 7}});
    Talent(0x0301, 10, 0, 0, 0, uint16_t(-2), 0, 0, {{0, 2000000000}});
    SLearnSkillInfo& learned = m_Player.GetLearnSkillInfo();
    for (uint16_t t : {0x0300, 0x0301}) learned.vecTalent.PushBack(t);
    m_Player.CalcTalentConst();
    EXPECT_EQ(m_Player.m_TalentConst.GetValue(0), 2147483647);
    EXPECT_EQ(m_Player.m_TalentConst.GetValue(11), 7);
}

// The talent kinds that set single values: 11 the spell-attrition rate,
// 15 the named values (one per key, the highest kept, with its talent's
// name), 17 the byte GetTalentValuePlus20 adds to, 22 the flags
// GetTalentFlag answers (index 0-4; 0 for any other index).
TEST_F(PlayerConstSumsTest, TalentKindsSetTheAttritionRateTheNamedValuesAndTheTalentBytes) {
    Talent(0x0400, 11, 150);                 // attrition 150 x 0.2 / 100 = 0.3
    // For kind 15 the first number is the value and the second the key. Both end up in one word,
    // value in the high half and key in the low half, so 9 under key 301 is (9 << 16) | 301.
    Talent(0x0410, 15, 5, 301)->strName = KBasicString(u"Smithing");
    Talent(0x0420, 15, 9, 301)->strName = KBasicString(u"Smithing II");
    Talent(0x0430, 15, 7, 301)->strName = KBasicString(u"Smithing I");   // lower: kept at 9
    Talent(0x0440, 15, 4, 302)->strName = KBasicString(u"Tailoring");
    Talent(0x0450, 17, 0x0107);              // low byte 7
    // Kind 16 feeds GetTalentValuePlus60: 60 + 3 = 63.
    Talent(0x0460, 16, 3);
    Talent(0x0470, 22, 2);
    Talent(0x0480, 22, 5);                   // no sixth flag
    SLearnSkillInfo& learned = m_Player.GetLearnSkillInfo();
    for (uint16_t t : {0x0400, 0x0410, 0x0420, 0x0430, 0x0440, 0x0450, 0x0460, 0x0470, 0x0480})
        learned.vecTalent.PushBack(uint16_t(t));
    m_Player.CalcTalentConst();
    const struct {
        int32_t index;
        int32_t flag;
    } flags[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 0}, {200, 0}};
    for (const auto& f : flags) EXPECT_EQ(m_Player.GetTalentFlag(f.index), f.flag) << f.index;
    EXPECT_NEAR(m_Player.m_fSpellAttritRate, 0.3f, 1e-6);
    const KVector<SPlayerSkillAreaState::STalentNote*>& notes = m_Player.SkillAreaState().m_vecTalentNamedValue;
    // Three talents share key 301, so with key 302 there are two notes. The stronger 0x0420
    // replaced both the value and the name of the first, and the weaker 0x0430 after it changed
    // neither.
    ASSERT_EQ(notes.Count(), 2);
    EXPECT_EQ(notes[0]->dwValue, (9u << 16) | 301u);
    EXPECT_EQ(notes[0]->strText, KBasicString(u"Smithing II"));
    EXPECT_EQ(notes[1]->dwValue, (4u << 16) | 302u);
    EXPECT_EQ(notes[1]->strText, KBasicString(u"Tailoring"));
    // Only the low byte of 0x0107 is used: 20 + 7 = 27.
    EXPECT_EQ(m_Player.GetTalentValuePlus20(), 27) << "kind 17's byte, not the named values";
    EXPECT_EQ(m_Player.GetTalentValuePlus60(), 63);
    // Recomputed from scratch: the rate and the lists start over.
    learned.vecTalent.Resize(0);
    // With nothing learned, the calculation must put back the defaults rather than leave the last
    // results: the rate is 0.2 again, the notes are gone and the byte values fall to their bases.
    m_Player.CalcTalentConst();
    EXPECT_FLOAT_EQ(m_Player.m_fSpellAttritRate, 0.2f);
    EXPECT_EQ(m_Player.SkillAreaState().m_vecTalentNamedValue.Count(), 0);
    EXPECT_EQ(m_Player.GetTalentValuePlus20(), 20);
    EXPECT_EQ(m_Player.GetTalentFlag(2), 0);
}

// The learned skills go with the player object: its Destroy empties the
// list (as the talents' reset does), not only its destruction later.
TEST_F(PlayerConstSumsTest, DestroyClearsTheLearnedSkills) {
    // Created on its own and not through a level, so the test has to delete it after Destroy.
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(player, nullptr);
    // 40 is added before 30, yet 30 comes out at index 0: the list is kept in order of skill id.
    player->AddSkill(40, 1, 1);
    player->AddSkill(30, 2, 1);
    ASSERT_EQ(player->SkillAreaState().m_vecSkill.Count(), 2);
    EXPECT_EQ(player->GetSkill(30), player->SkillAreaState().m_vecSkill[0]);
    EXPECT_EQ(player->GetSkill(35), nullptr);
    // Destroy ends the player's use but does not free the object, so the list can still be
    // inspected until the delete below.
    player->Destroy();
    EXPECT_EQ(player->SkillAreaState().m_vecSkill.Count(), 0);
    EXPECT_EQ(player->GetSkill(40), nullptr);
    delete player;
}

TEST_F(PlayerConstSumsTest, ACareerDescendedFromFifteenGetsItsTalentNote) {
    const struct {
        uint16_t career;
        int notes;
    } cases[] = {{1, 0}, {15, 1}, {16, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.career);
        m_Player.SetCareer(c.career);
        // No talent is learned here, so a note can come only from the career. Career 16 gets it
        // through its parent 15.
        m_Player.ResetTalentData();
        ASSERT_EQ(m_Player.SkillAreaState().m_vecTalentNamedValue.Count(), c.notes);
        // The word has the layout of the other named values: 0x36 in the high half is the value
        // 54, and 0x000B in the low half is the key 11.
        if (c.notes) EXPECT_EQ(m_Player.SkillAreaState().m_vecTalentNamedValue[0]->dwValue, 0x0036000Bu);
    }
}

// ---------------------------------------------------------------- 38/0 and 42/7

TEST_F(PlayerConstSumsTest, LearnedSkillMessageReplacesTheRecordAndRepointsChangedSkills) {
    // With the switch on, a changed talent also moves the shortcuts that point at the old level of
    // its skill. The end of the test covers it off.
    Switches().Set(FO_ENABLEUPDATESKILLICON, 1);
    Skill(40, 1, 1, 1, 1);
    Skill(40, 2, 1, 1, 1);
    Skill(50, 1, 1, 1, 1);
    // 0x0100 and 0x0101 are ranks 1 and 2 of one group and grant skill 40 at levels 1 and 2. Going
    // from one to the other is what the handler reports as a change.
    Talent(0x0100, 7, 0, 0, 40);
    Talent(0x0101, 7, 0, 0, 40);
    Talent(0x0200, 7, 0, 0, 50);
    Talent(0x0300, 10, 0, 0, 0, uint16_t(-2), 0, 0, {{11, 4}});
    SLearnSkillInfo& learned = m_Player.GetLearnSkillInfo();
    for (uint16_t t : {0x0100, 0x0200}) learned.vecTalent.PushBack(t);
    // The bar's link of the old level follows the talent; that of skill 50 stays.
    m_Player.GetPlayerShortcut()->AddLinkData(0, 3, CPlayerShortcut::kTypeSkill, 40, 1);
    m_Player.GetPlayerShortcut()->AddLinkData(0, 4, CPlayerShortcut::kTypeSkill, 50, 1);
    // Against the old record, 0x0101 replaces 0x0100, 0x0200 is unchanged and 0x0300 opens a new
    // group. Just the first is a change, so one pair is expected in each change list.
    ASSERT_EQ(Call(&KPlayerBase::S2CUpdateLearnSkill, LearnMessage(9, {0x0101, 0x0200, 0x0300})), 0);
    EXPECT_EQ(m_Player.GetPlayerShortcut()->Entry(3).unID, 40u);
    EXPECT_EQ(m_Player.GetPlayerShortcut()->Entry(3).byIndex, 2);
    EXPECT_EQ(m_Player.GetPlayerShortcut()->Entry(4).byIndex, 1);
    EXPECT_EQ(learned.wValue, 9);
    std::vector<uint16_t> got(learned.vecTalent.begin(), learned.vecTalent.end());
    EXPECT_EQ(got, (std::vector<uint16_t>{0x0101, 0x0200, 0x0300}));
    ASSERT_EQ(m_Player.SkillAreaState().m_vecSkillChange.Count(), 1);
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkillChange[0].wOld, 0x0100);
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkillChange[0].wNew, 0x0101);
    ASSERT_EQ(m_Player.SkillAreaState().m_vecSkillIconChange.Count(), 1);
    // The entry is the old skill and level followed by the new skill and level.
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkillIconChange[0], (SPlayerSkillAreaState::SSkillIconChange{40, 1, 40, 2}));
    // The handler also recalculates the talent sums, so the new bonus and the new skill level hold
    // as soon as it returns.
    EXPECT_EQ(m_Player.m_TalentConst.GetValue(11), 4);
    ASSERT_NE(m_Player.GetSkill(40), nullptr);
    EXPECT_EQ(m_Player.GetSkill(40)->m_byLevel, 2);

    // Without the switch nothing is re-pointed.
    Switches().Set(FO_ENABLEUPDATESKILLICON, 0);
    // Emptied by hand so that the count below speaks for the second message alone. That message
    // goes back from 0x0101 to 0x0100, a change that would be noted if the switch were on.
    m_Player.SkillAreaState().m_vecSkillIconChange.Resize(0);
    ASSERT_EQ(Call(&KPlayerBase::S2CUpdateLearnSkill, LearnMessage(9, {0x0100})), 0);
    EXPECT_EQ(m_Player.SkillAreaState().m_vecSkillIconChange.Count(), 0);
    EXPECT_EQ(learned.vecTalent.Count(), 1);
}

TEST_F(PlayerConstSumsTest, ShortLearnedSkillMessagesAreDropped) {
    SLearnSkillInfo& learned = m_Player.GetLearnSkillInfo();
    // Known contents that each dropped message has to leave as they are.
    learned.wValue = 3;
    learned.vecTalent.PushBack(0x0100);
    // The second case is three bytes, one short of the four-byte header. The third promises 3
    // entries and carries 2, and the last ends after one byte of a two-byte entry.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"no count", {0, 5, 1}},
        {"count past the message", LearnMessage(5, {0x0101, 0x0102}, 3)},
        {"half an entry", {0, 5, 1, 0, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        EXPECT_EQ(Call(&KPlayerBase::S2CUpdateLearnSkill, c.bytes), -1);
        EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CUpdateLearnSkill")) << log.Dump();
        // The value comes before the entries in the message, so the handler has to check the whole
        // length before it stores anything. Storing while reading would leave 5 here with the old
        // talents.
        EXPECT_EQ(learned.wValue, 3);
        ASSERT_EQ(learned.vecTalent.Count(), 1);
        EXPECT_EQ(learned.vecTalent[0], 0x0100);
    }
}

TEST_F(PlayerConstSumsTest, TheUpgradeRequestCarriesItsEntriesUpToThirtyTwo) {
    Bridge();
    // Covers both sides of the limit: 32 entries are sent and 33 are refused whole, not cut to 32.
    // An empty list still sends a message, made of the six-byte head alone.
    for (int n : {0, 2, 32, 33}) {
        SCOPED_TRACE(n);
        // Without this the check that 33 entries send nothing would see the message of the round
        // before.
        Sent().Clear();
        KVector<uint32_t> entries;
        for (int i = 0; i < n; ++i) entries.PushBack(0x01020300u + uint32_t(i));
        const int result = m_Player.C2SUpgradeSkill(entries, 0x1234);
        if (n > 32) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(Sent().Sent().empty());
            continue;
        }
        ASSERT_EQ(Sent().Sent().size(), 1u);
        const SSentGameMessage& m = Sent().Sent()[0];
        EXPECT_EQ(m.route, 3);
        EXPECT_EQ(m.mainType, 42);
        EXPECT_EQ(m.byCmdType, 7);
        // Six bytes of head and four for each entry: 32 entries make 6 + 128 = 134. The second
        // argument is at 2 and 3, low byte first, and the count at 4.
        ASSERT_EQ(m.payload.size(), size_t(6 + 4 * n));
        EXPECT_EQ(m.payload[2], 0x34);
        EXPECT_EQ(m.payload[3], 0x12);
        EXPECT_EQ(m.payload[4], n);
        for (int i = 0; i < n; ++i) {
            const uint8_t* e = &m.payload[size_t(6 + 4 * i)];
            // The bytes are put together low byte first. The highest is made unsigned before the
            // shift by 24, because as a signed int a byte of 0x80 or more would reach the sign
            // bit.
            EXPECT_EQ(uint32_t(e[0] | e[1] << 8 | e[2] << 16 | uint32_t(e[3]) << 24), 0x01020300u + uint32_t(i));
        }
    }
}

}  // namespace
