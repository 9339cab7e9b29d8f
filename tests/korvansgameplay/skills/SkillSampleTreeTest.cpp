// The six skill tables load from the sample tree in start order (states,
// talents, skills, then the others) and answer from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SampleTreeTestSupport.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "PackageWriter.h"
#include "PlatformText.h"
#include "ParticleSource.h"
#include "character/CareerManager.h"
#include "engine/GameManagerStartOrder.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "files/RiriDataPackManager.h"
#include "particles/KParticle.h"
#include "resources/KResource.h"
#include "skills/AIModuleManager.h"
#include "skills/KSkillEmitterBase.h"
#include "skills/DNABuffManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "skills/TurnManager.h"
#include "world/NPCManager.h"

namespace {

class SkillSampleTree : public SampleTreeTest {};

TEST_P(SkillSampleTree, TheTablesLoadInStartOrderAndAnswer) {
    KLogCapture log;
    ASSERT_TRUE(LoadSampleBase(log));
    ASSERT_EQ(CCareerManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CStateManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CTalentManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CSkillManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CNPCManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CTurnManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CAIModuleManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CDNABuffManager::Instance()->Init(), 0) << log.Dump();

    // States: a buff, a transformation and a three-parameter function.
    CStateManager* states = CStateManager::Instance();
    ASSERT_NE(states->GetStateData(1), nullptr);
    EXPECT_EQ(states->GetStateData(1)->nContinueTime, 90);
    EXPECT_EQ(states->GetStateData(2)->wTurnID, 1);
    EXPECT_EQ(states->GetStateData(3)->vecFuncParam.Count(), 3);
    KBasicString* tip = nullptr;
    states->ParseTipString(states->GetStateData(1), tip);
    EXPECT_EQ(tip[0].View(), u"Stone skin");
    // A state of every special kind the state objects act on, each in a
    // group of its own, and a category-25 state with a rhythm colour.
    const struct {
        uint16_t id, kind;
        int32_t params;
    } special[] = {{9, 1, 1}, {10, 6, 1}, {11, 12, 1}, {12, 13, 1}, {13, 25, 2}, {14, 29, 2}, {15, 33, 1}, {16, 38, 3}};
    for (const auto& k : special) {
        const SStateData* s = states->GetStateData(k.id);
        ASSERT_NE(s, nullptr) << k.id;
        EXPECT_EQ(s->wStateFuncType, k.kind) << k.id;
        EXPECT_EQ(s->vecFuncParam.Count(), k.params) << k.id;
        EXPECT_EQ(s->wGroupID, 100 + k.id) << k.id;
        EXPECT_TRUE(s->vecAttr.IsEmpty()) << k.id;
    }
    EXPECT_EQ(states->GetStateData(12)->byBuffSign & 2, 2) << "the drain harms";
    EXPECT_EQ(states->GetStateData(13)->vecFuncParam2.Count(), 2) << "raised by state 9";
    EXPECT_EQ(states->GetStateData(17)->wStateKind, 25);
    EXPECT_EQ(states->GetStateData(17)->byParamType, 1);
    EXPECT_EQ(states->GetStateData(17)->vecParamFloat.Count(), 4);
    states->ParseTipString(states->GetStateData(10), tip);
    EXPECT_EQ(tip[0].View(), u"Pull");

    // Talents: nine, three needing another, one giving skill 100, one
    // shortening skills 100-101 (kind 8), one a general bonus (kind 10),
    // and the macro talent 0x3090 (12432) the skill window drags as a macro;
    // then the tutorial career's three rows (see below).
    CTalentManager* talents = CTalentManager::Instance();
    EXPECT_EQ(talents->m_mapTalent.Count(), 12u);
    EXPECT_EQ(talents->GetTalentData(32)->nCol5, 16);
    EXPECT_EQ(talents->GetTalentData(16)->nCol5, -1) << "no prerequisite";
    EXPECT_EQ(talents->GetTalentData(16)->byCol3, 2) << "two levels";
    ASSERT_NE(talents->GetTalentData(0x3090), nullptr);
    EXPECT_EQ(talents->GetTalentData(96)->byCol8, 8);
    EXPECT_EQ(talents->GetTalentData(112)->byCol8, 10);
    EXPECT_EQ(talents->GetTalentData(112)->vecAttr.Count(), 2);
    EXPECT_EQ(talents->GetTalentData(16)->byCol8, 7);
    EXPECT_EQ(talents->GetTalentData(16)->wCol9, 100);
    EXPECT_EQ(talents->CheckLearnSkillByCareer(16, 3), 1);
    EXPECT_EQ(talents->GetSkillTopLevByCareer(16, 1), 17);

    // Skills: ground and area targets, the husband-and-wife skill.
    CSkillManager* skills = CSkillManager::Instance();
    EXPECT_EQ(skills->GetSkillData(101, 1)->wTargetType, 4);
    EXPECT_EQ(skills->GetSkillData(102, 1)->byRange2, 70);
    EXPECT_EQ(skills->GetSkillData(100, 2)->strName.View(), u"Sword strike");
    ASSERT_EQ(skills->m_vecHusbandWifeSkill.Count(), 1);
    EXPECT_EQ(skills->m_vecHusbandWifeSkill[0].nTopLev, 2);
    // A skill of every launch kind and movement; each launching kind's row
    // is one its emitter takes (parameters, speed), and the plasma aims the
    // sample's beam.
    const struct {
        uint16_t id;
        uint8_t launch, kind;
        int32_t params;
        uint16_t pullSpeed;
        const char16_t* name;
    } uses[] = {
        {101, 4, 0, 2, 0, u"Fire rain"},      {104, 0, 3, 2, 0, u"Charge"},
        {105, 0, 0, 2, 40, u"Shield bash"},   {108, 1, 0, 5, 0, u"Frost howl"},
        {109, 2, 0, 0, 0, u"Frost ring"},     {110, 3, 0, 0, 0, u"Flame jet"},
        {111, 5, 0, 0, 0, u"Spirit beam"},    {112, 6, 0, 0, 0, u"Holy ground"},
        {113, 0, 26, 4, 0, u"Leap"},          {114, 0, 10, 4, 0, u"Rushing blow"},
        {115, 1, 0, 5, 20, u"Grappling hook"}, {116, 1, 11, 5, 0, u"Life drain"},
    };
    static constexpr const char16_t* kLaunchClass[] = {nullptr,
                                                       u"KSkillEmitter_TrackBall",
                                                       u"KSkillEmitter_UnfoldEffect",
                                                       u"KSkillEmitter_Gush",
                                                       u"KSkillEmitter_LightingBolt",
                                                       u"KSkillEmitter_Plasma",
                                                       u"KSkillEmitter_FixedTime"};
    for (const auto& u : uses) {
        SCOPED_TRACE(u.id);
        SSkillAttr* skill = skills->GetSkillData(u.id, 1);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->strName.View(), u.name);
        EXPECT_EQ(skill->byLaunchKind, u.launch);
        EXPECT_EQ(skill->bySkillKind, u.kind);
        EXPECT_EQ(skill->vecParam.Count(), u.params);
        EXPECT_EQ(skill->wCol22, u.pullSpeed);
        if (u.launch == 0) continue;
        KRuntimeClass* type = KRuntimeClass::FindKRuntimeClass(kLaunchClass[u.launch]);
        ASSERT_NE(type, nullptr);
        auto* emitter = static_cast<KSkillEmitterBase*>(type->CreateObject());
        SSkillEmitterSpawn spawn;
        spawn.pSkillData = skill;
        EXPECT_EQ(emitter->SetDefaultValue(&spawn), 0) << "the emitter takes the row";
        emitter->Destroy();
    }
    ASSERT_GT(skills->GetSkillData(111, 1)->oSkLaunchEffect.Count(), 0);
    EXPECT_EQ(skills->GetSkillData(111, 1)->oSkLaunchEffect.GetEntry(0)->strResName.View(), u"FFX001.020");
    SSkillTreeData* tree = skills->GetSkillTreeData(4);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->vecNode.Count(), 3);
    // Career 1's tree: 7 x 5 squares, talent 32 under talent 16 by one
    // (upright) link square, the macro talent among its talents.
    SSkillTreeData* first = skills->GetSkillTreeData(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->byHeader1, 7);
    EXPECT_EQ(first->byHeader2, 5);
    ASSERT_EQ(first->vecNode.Count(), 1);
    ASSERT_EQ(first->vecNode[0]->vecLinkCell.Count(), 1);
    EXPECT_EQ(first->vecCell[first->vecNode[0]->vecLinkCell[0]].byThird, 2);
    bool macro = false;
    for (const SSkillTreeCell& cell : first->vecCell) macro = macro || (cell.pTalent && cell.pTalent->wTalentID == 0x3090);
    EXPECT_TRUE(macro);

    // The turn borrows the wolf's model; AI and DNA rows.
    STurnData* turn = nullptr;
    ASSERT_EQ(CTurnManager::Instance()->GetTurnData(1, turn, 0, 0), 0);
    EXPECT_EQ(turn->strMeshName.View(), u"NPCMESH.WOLF");
    STacticAI* tactic = nullptr;
    ASSERT_EQ(CAIModuleManager::Instance()->GetAIAction(1, 3, tactic), 0);
    EXPECT_EQ(tactic->vecActionList[0].Count(), 3);
    EXPECT_EQ(CDNABuffManager::Instance()->GetStringInfoID(2), 17385);
    EXPECT_EQ(CDNABuffManager::Instance()->GetDNAGuildBuffStringInfoID(3), 17373);
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
}

// The tutorial's career 25: a career line of its own, its tree of 7 x 5
// squares with the skill talent of skill 8272 (two levels) opening the
// passive talent behind one link square.
TEST_P(SkillSampleTree, TheTutorialCareerHasItsTree) {
    KLogCapture log;
    ASSERT_TRUE(LoadSampleBase(log));
    ASSERT_EQ(CCareerManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CStateManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CTalentManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CSkillManager::Instance()->Init(), 0) << log.Dump();
    KVector<SCAREERATTR*> line;
    ASSERT_NE(CCareerManager::Instance()->GetInheritCareerData(25, line), 0);
    ASSERT_EQ(line.Count(), 1);
    CSkillManager* skills = CSkillManager::Instance();
    ASSERT_NE(skills->GetSkillData(8272, 1), nullptr);
    ASSERT_NE(skills->GetSkillData(8272, 2), nullptr);
    SSkillTreeData* tree = skills->GetSkillTreeData(25);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->byHeader1, 7);
    EXPECT_EQ(tree->byHeader2, 5);
    std::map<uint16_t, int> talents;
    for (const SSkillTreeCell& cell : tree->vecCell)
        if (cell.pTalent) ++talents[cell.pTalent->wTalentID];
    EXPECT_EQ(talents, (std::map<uint16_t, int>{{12448, 1}, {12464, 1}}));
    ASSERT_EQ(tree->vecNode.Count(), 1);
    ASSERT_EQ(tree->vecNode[0]->vecLinkCell.Count(), 1);
    const STalentData* skill = CTalentManager::Instance()->GetTalentData(12448);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->byCol8, 7);
    EXPECT_EQ(skill->wCol11, 8272);
    EXPECT_EQ(CTalentManager::Instance()->GetSkillTopLevByCareer(12448, 25), 12449);
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL) + log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
}

// Every career tree of the sample as the skill window lays it out: a cell
// is 62 x 48 at (column x 32 - 9, row x 32 - 9) of the page, the window is
// the page's width + 56 and its height + 182, Submit and Reset stand 95
// pixels left and right of its middle. The sample layout puts the page at
// (28, 110) of the window, under the career's name band (ending at y 106),
// and its body picture from x 31 to the width - 31. So no two cells may
// overlap, each lies inside the body and above Submit's row, and the two
// buttons inside the window's frame (10 pixels).
TEST_P(SkillSampleTree, TheTreesCellsStandApartInsideTheirWindow) {
    KLogCapture log;
    ASSERT_TRUE(LoadSampleBase(log));
    ASSERT_EQ(CCareerManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CStateManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CTalentManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CSkillManager::Instance()->Init(), 0) << log.Dump();
    const int32_t pageX = 28, pageY = 110, bandBottom = 106, bodyLeft = 31, frame = 10;
    int32_t trees = 0;
    for (uint16_t career : {1, 4, 25}) {
        SCOPED_TRACE(career);
        const SSkillTreeData* tree = CSkillManager::Instance()->GetSkillTreeData(career);
        ASSERT_NE(tree, nullptr);
        ++trees;
        const int32_t pageW = tree->byHeader1 * 32, pageH = tree->byHeader2 * 32;
        const int32_t width = pageW + 56, height = pageH + 182;
        EXPECT_GE(width / 2 - 95, frame) << "Submit inside the frame";
        EXPECT_LE(width / 2 + 15 + 80, width - frame) << "Reset inside the frame";
        struct SBox {
            int32_t x, y;
            uint16_t talent;
        };
        std::vector<SBox> cells;
        for (const SSkillTreeCell& cell : tree->vecCell)
            if (cell.byThird == 0 && cell.pTalent && cell.pTalent->nEnable)
                cells.push_back({pageX + cell.byCol * 32 - 9, pageY + cell.byRow * 32 - 9, cell.pTalent->wTalentID});
        ASSERT_FALSE(cells.empty());
        for (size_t i = 0; i < cells.size(); ++i) {
            const SBox& a = cells[i];
            SCOPED_TRACE(a.talent);
            EXPECT_GE(a.x, bodyLeft);
            EXPECT_LE(a.x + 62, width - bodyLeft);
            EXPECT_GE(a.y, bandBottom);
            EXPECT_LE(a.y + 48, height - 46) << "above Submit's row";
            for (size_t j = i + 1; j < cells.size(); ++j) {
                const SBox& b = cells[j];
                const bool apart = a.x + 62 <= b.x || b.x + 62 <= a.x || a.y + 48 <= b.y || b.y + 48 <= a.y;
                EXPECT_TRUE(apart) << "talents " << a.talent << " and " << b.talent << " overlap";
            }
        }
    }
    EXPECT_EQ(trees, 3);
}

INSTANTIATE_TEST_SUITE_P(Forms, SkillSampleTree, ::testing::Values(SSampleTreeForm{"Plain", 0, false}, SSampleTreeForm{"Region3", 3, false},
                                           SSampleTreeForm{"Region6", 6, false}, SSampleTreeForm{"DataPack", 0, true}), SampleTreeFormName);

}  // namespace

namespace {

// The start order files the tables after the careers, bone names and NPC
// kinds they read: states, talents and skills as three rows in a row, then
// the transformations, AI commands and DNA buffs, all untimed. (Their
// places are held against each other, not as numbers, so a table another
// area adds to the order does not move them out of the test.)
TEST(SkillStartOrder, TheTablesFollowWhatTheyRead) {
    std::map<std::u16string, int> at;
    int index = 0;
    for (const SManagerStartRow& row : GameManagerStartOrder()) {
        at[row.pszClass] = index++;
        for (const char16_t* table : {u"CStateManager", u"CTalentManager", u"CSkillManager", u"CTurnManager",
                                      u"CAIModuleManager", u"CDNABuffManager"})
            if (std::u16string(row.pszClass) == table) {
                EXPECT_EQ(row.nFlag, 0);
                EXPECT_EQ(row.nTickType, 0);
                EXPECT_EQ(row.dwInterval, 0u);
            }
    }
    ASSERT_TRUE(at.count(u"CStateManager") && at.count(u"CTalentManager") && at.count(u"CSkillManager"));
    EXPECT_EQ(at[u"CTalentManager"], at[u"CStateManager"] + 1);
    EXPECT_EQ(at[u"CSkillManager"], at[u"CTalentManager"] + 1);
    EXPECT_LT(at[u"CSkillManager"], at[u"CTurnManager"]);
    EXPECT_LT(at[u"CCareerManager"], at[u"CTalentManager"]);
    EXPECT_LT(at[u"CBoneNameListManager"], at[u"CStateManager"]);
    EXPECT_LT(at[u"CNPCManager"], at[u"CTurnManager"]);
    EXPECT_LT(at[u"CTurnManager"], at[u"CAIModuleManager"]);
    EXPECT_LT(at[u"CAIModuleManager"], at[u"CDNABuffManager"]);
}

}  // namespace

namespace {

// Every particle package of the sample's sources, read at each archive
// version it lists, by its full object name (PACKAGE.OBJECT).
struct SSampleParticles {
    std::vector<std::unique_ptr<PackageWriter::ParticleSourceFile>> files;
    std::map<std::u16string, const PackageWriter::ParticleRecord*> objects;
};

::testing::AssertionResult ReadSampleParticles(const std::filesystem::path& dataFolder, SSampleParticles& out) {
    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::directory_iterator(PackageWriter::ParticleSourceFolder(dataFolder)))
        if (entry.path().extension() == ".txt") sources.push_back(entry.path());
    for (const std::filesystem::path& path : sources) {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        PackageWriter::ParticleSourceFile first;
        if (!PackageWriter::ReadParticleSource(text, 0, first, &error))
            return ::testing::AssertionFailure() << path << ": " << error;
        for (int32_t version : first.Versions()) {
            auto file = std::make_unique<PackageWriter::ParticleSourceFile>();
            if (!PackageWriter::ReadParticleSource(text, version, *file, &error))
                return ::testing::AssertionFailure() << path << ": " << error;
            for (const PackageWriter::ParticleRecord& object : file->Objects()) out.objects[object.fullName] = &object;
            out.files.push_back(std::move(file));
        }
    }
    return ::testing::AssertionSuccess();
}

class SkillEffectSampleTree : public SampleTreeTest {};

// A sprite emitter draws each particle with its material's picture. One
// whose source names no material keeps the emitters' default, the plain
// white dot the engine's own test effects use: the test puff drew a white
// blot of them over the struck player's head. So every effect a skill
// shows (cast, launch, hit, involved hit) that the sample's particle
// sources define draws its sprites with a material of its own choosing,
// one the sample holds.
TEST_F(SkillEffectSampleTree, EverySpriteOfASkillsEffectsHasAMaterialOfItsOwn) {
    KLogCapture log;
    ASSERT_TRUE(LoadSampleBase(SSampleTreeForm{"Plain", 0, false}, log));
    ASSERT_EQ(CCareerManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CStateManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CTalentManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CSkillManager::Instance()->Init(), 0) << log.Dump();

    SSampleParticles particles;
    ASSERT_TRUE(ReadSampleParticles(GameConfigTestTree::DataFolder(), particles));
    std::vector<PackageWriter::SamplePackage> packages;
    std::string error;
    ASSERT_TRUE(PackageWriter::SamplePackages(GameConfigTestTree::DataFolder(), packages, &error)) << error;
    std::set<std::u16string> materials;
    for (const PackageWriter::SamplePackage& package : packages)
        if (package.kind == uint32_t(eResKind_Material))
            for (const GameTreeWriter::ArchiveObject& object : package.objects)
                materials.insert(package.name + u"." + object.name);

    // The emitters' default material, which a source that names none keeps.
    const std::u16string engineDefault(KSpriteEmitter().m_strMaterialRes.View());
    int32_t effects = 0;
    for (auto it = CSkillManager::Instance()->m_mapSkill.Begin(); !it.IsEnd(); ++it) {
        const SSkillAttr* skill = it.Value();
        const struct {
            const char* phase;
            const SEffectPack& pack;
        } phases[] = {{"cast", skill->oSkCastEffect},
                      {"launch", skill->oSkLaunchEffect},
                      {"hit", skill->oSkHitEffect},
                      {"involved hit", skill->oSkHitInvolveEffect}};
        for (const auto& phase : phases)
            for (int32_t i = 0; i < phase.pack.Count(); ++i) {
                const std::u16string name(phase.pack.GetEntry(i)->strResName.View());
                const auto found = particles.objects.find(name);
                if (found == particles.objects.end()) continue;
                ++effects;
                for (const PackageWriter::EmitterEntry& entry : found->second->emitters) {
                    const auto* sprite = dynamic_cast<const KSpriteEmitter*>(entry.emitter);
                    if (!sprite) continue;
                    const std::u16string material(sprite->m_strMaterialRes.View());
                    EXPECT_TRUE(materials.count(material) == 1 && material != engineDefault)
                        << "skill " << skill->wSkillID << " level " << int(skill->byLev) << ", its " << phase.phase
                        << " effect " << Platform::Utf16ToUtf8(name) << ": a sprite of material " << Platform::Utf16ToUtf8(material);
                }
            }
    }
    EXPECT_GT(effects, 10) << "the skills' effects were found in the particle sources";
}

}  // namespace
