// The carrier-point table: reading with the region rules, writing points
// of a saved map, lookups and the level's records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileTestTree.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"

namespace {

// Feeds the carrier-point table small UTF-16 files in a test tree and checks what lookups by id
// return. A text literal goes through CarrierUtf16 into the file, a CCarrierPoint loads it under a
// chosen region, and after a save the file comes back through CarrierText. The region sits in the
// KSystemConfig singleton, which the tests share, so each test that loads a table sets it first.
std::vector<uint8_t> CarrierUtf16(const std::u16string& text) {
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    return bytes;
}

// Skips the two bytes of the byte order mark without checking them, so the caller must test those
// itself. An odd last byte is dropped.
std::u16string CarrierText(const std::vector<uint8_t>& bytes) {
    std::u16string text;
    for (size_t k = 2; k + 1 < bytes.size(); k += 2) text.push_back(char16_t(bytes[k] | bytes[k + 1] << 8));
    return text;
}

const char16_t* const kCarrierSample =
    u"6400,S064R000,1.5,2.5,3.5,10,12,0,0,16384,6401,NONE,0\r\n"
    u"6401,S064R000,-4.000000,5,6,10,10,0,0,0,6400,WARP.EFFECT,0\r\n"
    u"1601,S016R000,7,8,9,20,20,1,2,3,6400,NONE,0\r\n"
    u"\r\n"
    u"1602,S016R000,1,1,1\r\n"  // too few fields
    u"1601,S016R000,0,0,0,1,1,0,0,0,0,DUP,0\r\n"
    u"1603,S016R000,0,0,0,1,1,0,0,0,6401,NONE,0\r\n";

class CarrierPointTest : public ::testing::Test {
protected:
    FileTestTree m_Tree;
    KObjectSystemScope m_Objects{true};
};

TEST_F(CarrierPointTest, RegionsZeroToTwoKeepTheSpecialPoints) {
    m_Tree.Write("RiriData/Common1/CarrierPointInfo.dat", CarrierUtf16(kCarrierSample));
    for (int32_t region : {0, 1, 2}) {
        KSystemConfig::Instance()->m_nRegionNo = region;
        CCarrierPoint table;
        KLogCapture log;
        ASSERT_EQ(table.LoadCarrierPointInfo(nullptr), 0);
        // The repeated 1601 row is stored as well, or the count would be 4; only the lookup
        // settles on the first.
        EXPECT_EQ(table.m_vecRecords.Count(), 5) << region;
        EXPECT_TRUE(log.Contains(u"line 5 has 5 of 13 fields"));
        const SCarrierPointInfo* a = table.GetCarrierPointInfo(6400);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->m_vPos, KVector3(1.5f, 2.5f, 3.5f));
        EXPECT_EQ(a->m_byYSize, 12);
        EXPECT_EQ(a->m_rotArrival.yaw, 16384);
        EXPECT_EQ(a->m_dwTargetId, 6401u);
        EXPECT_EQ(a->m_strSceneName, KBasicString(u"S064R000"));
        const SCarrierPointInfo* b = table.GetCarrierPointInfo(1601);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_dwTargetId, 6400u);
        EXPECT_EQ(b->m_strEffectName, KBasicString(u"NONE"));  // the first of a duplicate id wins
    }
}

TEST_F(CarrierPointTest, OtherRegionsDropThemAndRedirectTheirTargets) {
    m_Tree.Write("RiriData/Common1/CarrierPointInfo.dat", CarrierUtf16(kCarrierSample));
    KSystemConfig::Instance()->m_nRegionNo = 3;
    CCarrierPoint table;
    ASSERT_EQ(table.LoadCarrierPointInfo(nullptr), 0);
    EXPECT_EQ(table.GetCarrierPointInfo(6400), nullptr);
    EXPECT_EQ(table.GetCarrierPointInfo(6401), nullptr);
    const SCarrierPointInfo* b = table.GetCarrierPointInfo(1601);
    ASSERT_NE(b, nullptr);
    // 1601 pointed at 6400 in the file. The sample has no 6500 row, so a replacement target need
    // not be in the table.
    EXPECT_EQ(b->m_dwTargetId, 6500u);
    EXPECT_EQ(b->m_strTargetName, KBasicString(u"6500"));
    EXPECT_EQ(table.GetCarrierPointInfo(1603)->m_dwTargetId, 1601u);
    EXPECT_EQ(table.GetCarrierPointInfo(1603)->m_strTargetName, KBasicString(u"1601"));
    KSystemConfig::Instance()->m_nRegionNo = -1;
    // A negative region drops the points too, so the range that keeps them is bounded on both
    // sides.
    CCarrierPoint negative;
    ASSERT_EQ(negative.LoadCarrierPointInfo(nullptr), 0);
    EXPECT_EQ(negative.GetCarrierPointInfo(6401), nullptr);
    CCarrierPoint missing;
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/CarrierPointInfo.dat"));
    EXPECT_EQ(missing.LoadCarrierPointInfo(nullptr), -1);
}

TEST_F(CarrierPointTest, SavingAddsNewPointsWithFlagOneAndUpperCaseEffects) {
    m_Tree.Write("RiriData/Common1/CarrierPointInfo.dat",
                 CarrierUtf16(u"1601,S016R000,7,8,9,20,20,1,2,3,1602,NONE,0\n"));
    KSystemConfig::Instance()->m_nRegionNo = 0;
    CCarrierPoint table;
    ASSERT_EQ(table.LoadCarrierPointInfo(nullptr), 0);
    auto* point = static_cast<KCarrierPoint*>(KObject::CreateObject(KRUNTIME_CLASS(KCarrierPoint)));
    point->m_strCarrierPointName = u"1605";
    point->m_strToCarrierPointName = u"1601";
    point->m_strCarrierEffectName = u"warp.blue";
    // These values are exact in binary and in six decimals, so the comparison after the round trip
    // can be exact.
    point->m_Pos = KVector3(10.0f, -20.0f, 30.5f);
    point->m_rotToKActorRotate.yaw = 512;
    auto* door = static_cast<KDoorCarrierPoint*>(KObject::CreateObject(KRUNTIME_CLASS(KDoorCarrierPoint)));
    // Reuses an id already in the file, with another target, to show that the loaded row is not
    // overwritten.
    door->m_strCarrierPointName = u"1601";
    door->m_strToCarrierPointName = u"1605";
    auto* broken = static_cast<KCarrierPoint*>(KObject::CreateObject(KRUNTIME_CLASS(KCarrierPoint)));
    // The comma is the field separator, so this name would shift every later field of a saved row.
    broken->m_strCarrierPointName = u"1606,x";
    table.SetCarrierPoint(nullptr, point);
    table.SetCarrierPoint(nullptr, door);
    KLogCapture log;
    table.SetCarrierPoint(nullptr, broken);
    EXPECT_TRUE(log.Contains(u"refuses the point"));
    EXPECT_EQ(point->m_strCarrierEffectName, KBasicString(u"WARP.BLUE"));
    const SCarrierPointInfo* added = table.GetCarrierPointInfo(1605);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_wFlag, 1);
    // The level passed was null and no scene was set here, so the name comes from the id: 1605 /
    // 100 = 16 gives S016R000.
    EXPECT_EQ(added->m_strSceneName, KBasicString(u"S016R000"));
    EXPECT_EQ(table.GetCarrierPointInfo(1601)->m_wFlag, 0);  // kept from the file
    EXPECT_EQ(table.GetCarrierPointInfo(1601)->m_strEffectName, KBasicString(u"NONE"));
    EXPECT_EQ(table.GetCarrierPointInfo(1606), nullptr);

    ASSERT_EQ(table.SaveCarrierPointInfo(nullptr), 0);
    const std::vector<uint8_t> bytes = m_Tree.Read("RiriData/Common1/CarrierPointInfo.dat");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    const std::u16string text = CarrierText(bytes);
    EXPECT_NE(text.find(u"1605,S016R000,10.000000,-20.000000,30.500000,10,10,0,0,512,1601,WARP.BLUE,1\n"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"1601,S016R000,"), std::u16string::npos);

    // Read back: the same two points.
    CCarrierPoint again;
    ASSERT_EQ(again.LoadCarrierPointInfo(nullptr), 0);
    // A third row would mean that the door was added beside the loaded 1601 or that the refused
    // point was written.
    EXPECT_EQ(again.m_vecRecords.Count(), 2);
    EXPECT_EQ(again.GetCarrierPointInfo(1605)->m_vPos, KVector3(10.0f, -20.0f, 30.5f));
}

TEST_F(CarrierPointTest, SceneNamesAndLevelRecords) {
    EXPECT_EQ(CCarrierPoint::SceneNameOfPoint(1605), KBasicString(u"S016R000"));
    EXPECT_EQ(CCarrierPoint::SceneNameOfPoint(99999), KBasicString(u"S999R000"));
    // 100000 / 100 = 1000 no longer fits the three digits after S, and the result is empty rather
    // than a longer name.
    EXPECT_EQ(CCarrierPoint::SceneNameOfPoint(100000), KBasicString());
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    level->AddCarrierPointInfo(new SCarrierPointInfo);
    // A null record is ignored, so the list holds only the first.
    level->AddCarrierPointInfo(nullptr);
    EXPECT_EQ(level->m_vecpCarrierPointInfo.Count(), 1);
    EXPECT_EQ(level->DelAllCarrierPointInfo(), 0);
    EXPECT_EQ(level->m_vecpCarrierPointInfo.Count(), 0);
}

}  // namespace
