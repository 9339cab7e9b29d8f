// Character motions, bounding boxes and bone names.
#include <gtest/gtest.h>

#include "CharacterTableFixture.h"
#include "character/BoneNameListManager.h"
#include "character/BoundingBoxManager.h"
#include "character/CharacterMotionManager.h"

namespace {

// Writes small tab-separated tables into a test tree, loads each through its singleton manager's
// Init and checks the lookups that follow. Init reads the table on disk at the time of the call,
// so a Write has to come before the Init that should see it. Bad input shows up in two ways: Init
// returns -1 for rows it can't parse, and throws after logging for a repeated or out-of-order key.
class MotionBoxBoneTest : public CharacterTableTest {};

TEST_F(MotionBoxBoneTest, MotionKeysFillTypesGroupsAndPlaceholders) {
    // A key packs type * 10000 + weapon group * 100 + motion, with group 0 meaning the common
    // motions. So 10203 is type 1, second weapon group, motion 3, and 20045 is common motion 45 of
    // type 2. The row with key -3 is passed over.
    Write("RiriData/ClientSide1/CharacterMotion.KDat",
          "# motions\n5\ta\tstand\tx\t1\t0\t-\n7\tb\trun\ty\t\t1\n-3\tskipped\tz\n10203\tc\tslash\tz\t0\t0\t-\n"
          "20045\td\tjump\tz\t0\t0\t-\n20105\tf\thit\tz\t0\t0\t-\n20145\te\tswing\tz\tTRUE\t0\t-\n");
    CCharacterMotionManager* motions = CCharacterMotionManager::Instance();
    ASSERT_EQ(motions->Init(), 0);
    ASSERT_EQ(motions->TypeCount(), 3);
    struct SCase {
        int type, motion, group;
        int key;  // -1: no record
        const char16_t* anim;
    };
    // Gaps below the highest loaded motion hold a placeholder with key 0 and an empty name, as
    // motion 6 does between 5 and 7. Past the end, as with motion 8, the lookup gives null.
    const SCase cases[] = {
        {0, 5, 0, 5, u"STAND"},  {0, 6, 0, 0, u""},       {0, 7, 0, 7, u"RUN"},  {0, 8, 0, -1, nullptr},
        {1, 0, 0, -1, nullptr},  // type 1 has no common motions
        {2, 45, 0, 20105, u"HIT"},   // 45 with group 0: motion 5 of weapon group 0
        {2, 40, 0, 0, u""}, {2, 46, 0, -1, nullptr}, {2, 45, 1, -1, nullptr}, {2, -1, 0, -1, nullptr},
    };
    for (const SCase& c : cases) {
        SCHARACTER_MOTION* m = motions->GetCharacterTypeMotion(c.type)->GetMotionAttr(c.motion, c.group);
        if (c.key < 0) {
            EXPECT_EQ(m, nullptr) << c.type << "/" << c.motion;
            continue;
        }
        ASSERT_NE(m, nullptr) << c.type << "/" << c.motion;
        EXPECT_EQ(m->nMotionKey, c.key);
        EXPECT_EQ(m->strAnimName.View(), c.anim);
    }
    SCHARACTERTYPE_MOTION_ATTR* type1 = motions->GetCharacterTypeMotion(1);
    ASSERT_EQ(type1->vecWeaponGroup.Count(), 2);
    // Key 10203 names the second group, so the first exists but stays empty.
    EXPECT_EQ(type1->vecWeaponGroup[0]->vecMotion.Count(), 0);
    EXPECT_EQ(type1->vecWeaponGroup[1]->vecMotion[3]->strAnimName.View(), u"SLASH");
    SCHARACTERTYPE_MOTION_ATTR* type2 = motions->GetCharacterTypeMotion(2);
    // This common motion 45 is stored, yet GetMotionAttr(45, 0) above answers with 20105 from the
    // weapon group instead.
    EXPECT_EQ(type2->vecCommon[45]->strAnimName.View(), u"JUMP");
    // Within a weapon group, motions from 40 up sit in their own list counted from 40: key 20145
    // lands at index 45 - 40 = 5.
    EXPECT_EQ(type2->vecWeaponGroup[0]->vecMotionHigh[5]->bFlag1, 1);
    // A short row reads its missing columns as empty (an empty flag reads "0").
    SCHARACTER_MOTION* run = motions->GetCharacterTypeMotion(0)->vecCommon[7];
    EXPECT_EQ(run->bFlag1, 0);
    EXPECT_EQ(run->bFlag2, 1);
    EXPECT_EQ(motions->GetCharacterTypeMotion(3), nullptr);

    // A repeated key throws, while the over-long line below makes Init return -1.
    Write("RiriData/ClientSide1/CharacterMotion.KDat", "7\ta\tx\n7\tb\ty\n");
    KLogCapture log;
    EXPECT_ANY_THROW(motions->Init());
    EXPECT_TRUE(log.Contains(u"CCharacterMotionManager::Init error nMotion=7"));
    Write("RiriData/ClientSide1/CharacterMotion.KDat", "7\ta\tx\n" + OverLongLine());
    EXPECT_EQ(motions->Init(), -1);
}

TEST_F(MotionBoxBoneTest, BoxesKeepTheFirstRowAndCheckTheirColumns) {
    // The box is the last four of seven columns. The second row 7 must not replace 1, 2, 3, 4.
    Write("RiriData/Common1/BoundingBox.KDat", "# boxes\n7\ta\t0\t1\t2\t3\t4\n7\tb\t0\t9\t9\t9\t9\n8\tc\t0\t5\t6\t7\t8\n");
    CBoundingBoxManager* boxes = CBoundingBoxManager::Instance();
    ASSERT_EQ(boxes->Init(), 0);
    SBoundingBoxData box;
    ASSERT_EQ(boxes->GetBox(7, box), 0);
    EXPECT_EQ(box, (SBoundingBoxData{1, 2, 3, 4}));
    KLogCapture log;
    EXPECT_ANY_THROW(boxes->GetBox(9, box));
    EXPECT_TRUE(log.Contains(u"CBoundingBoxManager::GetBox() NotFound. BoxID =9"));
    Write("RiriData/Common1/BoundingBox.KDat", "7\ta\t0\t1\t2\t3\n");
    EXPECT_EQ(boxes->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CBoundingBoxManager::GetParserToken() Field Count=6, Max=7"));
    // A longer row is logged with the count of columns it has.
    Write("RiriData/Common1/BoundingBox.KDat", "7\ta\t0\t1\t2\t3\t4\t5\t6\t7\n");
    EXPECT_EQ(boxes->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CBoundingBoxManager::GetParserToken() Field Count=10, Max=7")) << log.Dump();
    Write("RiriData/Common1/BoundingBox.KDat", OverLongLine());
    EXPECT_EQ(boxes->Init(), -1);
}

TEST_F(MotionBoxBoneTest, BoneIdsRiseFromOne) {
    CBoneNameListManager* bones = CBoneNameListManager::Instance();
    Write("RiriData/ClientSide1/BoneNameList.KDat", "# bones\n1\troot\tBip01\n2\thand\tBip01 R Hand\n");
    ASSERT_EQ(bones->Init(), 0);
    KBasicString name;
    ASSERT_EQ(bones->GetBoneName(2, name), 0);
    EXPECT_EQ(name.View(), u"Bip01 R Hand");
    EXPECT_ANY_THROW(bones->GetBoneName(3, name));
    // The first table repeats id 2 and the second starts at 0; the log capture is made anew in
    // each pass, so each table has to log its own error.
    for (const char* table : {"1\ta\tA\n2\tb\tB\n2\tc\tC\n", "0\ta\tA\n"}) {
        Write("RiriData/ClientSide1/BoneNameList.KDat", table);
        KLogCapture log;
        EXPECT_ANY_THROW(bones->Init()) << table;
        EXPECT_TRUE(log.Contains(u"CBoneNameListManager::Init error nBoneIndex="));
    }
    // A row without its name column fails with -1 instead of throwing.
    Write("RiriData/ClientSide1/BoneNameList.KDat", "1\ta\n");
    EXPECT_EQ(bones->Init(), -1);
    Write("RiriData/ClientSide1/BoneNameList.KDat", "1\ta\tA\n" + OverLongLine());
    EXPECT_EQ(bones->Init(), -1);
}

}  // namespace
