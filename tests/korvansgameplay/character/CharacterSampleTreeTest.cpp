// The character-data managers start from the sample tree, in each of its
// forms, with the string table the sample names.
#include <gtest/gtest.h>

#include <filesystem>

#include "SampleTreeTestSupport.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "character/BoneNameListManager.h"
#include "character/BoundingBoxManager.h"
#include "character/CareerManager.h"
#include "character/CharacterMotionManager.h"
#include "character/EntitleManager.h"
#include "character/EntitleManager_TheBoss.h"
#include "character/ItemFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "deity/DeityKeyManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "files/RiriDataPackManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PawnDataChangeManager.h"
#include "base/StringInfoManager.h"

namespace {

class CharacterSampleTree : public SampleTreeTest {};

TEST_P(CharacterSampleTree, TheTenManagersLoadAndAnswer) {
    const SSampleTreeForm form = GetParam();
    KLogCapture log;
    ASSERT_TRUE(LoadSampleBase(log));
    // The sample has no texts for region 3: its tables then load with empty
    // names (the loaders' look-up without a string table).
    const bool texts = form.region != 3;
    if (texts) ASSERT_EQ(CStringInfoManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CPawnDataChangeManager::Instance()->Init(), 0);
    ASSERT_EQ(CBoundingBoxManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CCareerManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CBoneNameListManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CItemFunctionManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CEntitleManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CDeityKeyManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CCharacterMotionManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CPlayerAttrManager::Instance()->Init(), 0) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_FATAL), 0u) << log.Dump();

    // The races with both builds and their boxes.
    CPlayerAttrManager* attr = CPlayerAttrManager::Instance();
    SPCAttrData look;
    ASSERT_EQ(attr->GetSkelMeshData(1, look), 0);
    // Build 1 (female) reads box 2: as high as the figure (38 units), and
    // 55 wide where the male box is 60.
    EXPECT_EQ(look.m_oBoxData.wHeight, 380);
    EXPECT_EQ(look.m_oBoxData.wWidth, 55);
    // Every player character type 0-9 has a look record.
    for (int32_t build = 0; build < 10; ++build) EXPECT_EQ(attr->GetSkelMeshData(build, look), 0) << build;
    // Region 0 reads the English home tables; the other regions keep their own.
    const bool english = form.region == 0;
    if (texts) EXPECT_EQ(attr->GetStrRace(0).View(), english ? u"Human" : u"人類");
    KPlayerBase player;
    player.m_nPlayerStateId = 11;  // sitting: no moving
    EXPECT_EQ(attr->GetEvent2State(&player, 12), 0);
    EXPECT_EQ(attr->GetEvent2State(&player, 16), 1);
    EXPECT_EQ(attr->GetLevExp(61), form.region == 3 ? 1561718 : form.region == 6 ? 1388193 : CPlayerAttrManager::FormulaLevelExp(61));

    // Careers: the five bases with their children.
    CCareerManager* careers = CCareerManager::Instance();
    for (uint16_t base : {1, 8, 14, 21, 27}) EXPECT_FALSE(careers->GetCareer(base)->vecChildren.IsEmpty()) << base;
    if (texts) {
        EXPECT_EQ(careers->GetCareerName(1).View(), english ? u"Novice" : u"見習生");
        EXPECT_EQ(careers->GetCareerName(6).View(), english ? u"No such career" : u"無此職業");
    }
    KVector<SCAREERATTR*> list;
    EXPECT_EQ(careers->GetNextCareer(0, list), 1);
    EXPECT_EQ(list.Count(), 2);

    KBasicString bone;
    EXPECT_EQ(CBoneNameListManager::Instance()->GetBoneName(1, bone), 0);
    EXPECT_EQ(bone.View(), u"Bip01");
    EXPECT_NE(CCharacterMotionManager::Instance()->GetCharacterTypeMotion(0)->GetMotionAttr(45, 0), nullptr);
    SITEMFUNATTR* function = nullptr;
    EXPECT_EQ(CItemFunctionManager::Instance()->GetItemFunAttrByFunType(71, function), 100);
    SIBITEMGUIDEINFO* guide = nullptr;
    EXPECT_EQ(CItemFunctionManager::Instance()->GetIBItemGuideInfo(35, guide), 0);
    KBasicString text;
    EXPECT_EQ(CDeityKeyManager::Instance()->ComposeDeityKeyDes(32, 1, text), 0);
    if (texts) EXPECT_EQ(text.View(), english ? u"Fire resistance 5 for 5 seconds" : u"火焰 抗性 5，持續 5 秒");

    // Titles: all nine files, the boss group's tiers at 1, 10 and 100 kills.
    CEntitleManager* titles = CEntitleManager::Instance();
    KVector<SEntitleData*>* tiers = titles->GetTheBossManager()->GetEntitleTheBossData(0, 1);
    ASSERT_EQ(tiers->Count(), 3);
    EXPECT_EQ((*tiers)[2]->nKillCount, 100);
    delete tiers;
    for (int type = 3; type <= 16; ++type)
        if (type != 5 && type != 7 && type != 8 && type != 14 && type != 15)
            EXPECT_NE(titles->GetEntitleInfoByFlagID(type, type == 4 ? 1 : 0), nullptr) << type;
}

INSTANTIATE_TEST_SUITE_P(Forms, CharacterSampleTree, kSampleTreeForms, SampleTreeFormName);

}  // namespace
