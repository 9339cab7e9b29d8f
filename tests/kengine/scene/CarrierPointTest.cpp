// The carrier-point table: reading with the region rules, writing points
// of a saved map, lookups and the level's records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FileTestTree.h"
#include "KSingletonScope.h"
#include "MeshActorTestSupport.h"
#include "actors/KMeshActor.h"
#include "files/Archive.h"
#include "particles/KEmitterActor.h"
#include "scene/KSceneMap.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "scene/KCarrierPoint.h"
#include "core/KException.h"
#include "scene/KLevel.h"
#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "MaterialTestSupport.h"
#include "ValueScope.h"
#include "core/FrameTimer.h"
#include "render/KMovieTransition.h"
#include "render/TransitionManager.h"
#include "scene/KViewport.h"

namespace {

// Runs the carrier-point table and its actors against real bytes: text files in a scratch tree for
// the table, archive records for the actors. The table tests write a file, set the region, and
// then load, because the region rules are applied while the lines are read; saved files are
// decoded again and compared as text. The actor tests put a level with a one-row table in place as
// the active level, since a point finds its effect and its flag there by the number in its name.
// Loading an actor record also files an entry with that level, so those tests check both the actor
// and the level's list.
std::vector<uint8_t> CarrierUtf16(const std::u16string& text) {
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    return bytes;
}

// Undoes CarrierUtf16: starts at byte 2 to skip the byte order mark and joins pairs low byte
// first, so 36 00 becomes '6'. The bound on k + 1 drops an odd last byte, and a file of fewer than
// four bytes gives an empty text.
std::u16string CarrierText(const std::vector<uint8_t>& bytes) {
    std::u16string text;
    for (size_t k = 2; k + 1 < bytes.size(); k += 2) text.push_back(char16_t(bytes[k] | bytes[k + 1] << 8));
    return text;
}

// Thirteen columns: id, scene, three of position, x and y size, three of rotation with yaw last,
// target id, effect, and a last integer. The order of the lines matters to the tests: the blank
// one is the fourth, the two with a wrong field count are the fifth and the eighth, and the second
// 1601 comes after the first.
const char16_t* const kCarrierSample =
    u"6400,S064R000,1.5,2.5,3.5,10,12,0,0,16384,6401,NONE,0\r\n"
    u"6401,S064R000,-4.000000,5,6,10,10,0,0,0,6400,WARP.EFFECT,0\r\n"
    u"1601,S016R000,7,8,9,20,20,1,2,3,6400,NONE,0\r\n"
    u"\r\n"
    u"1602,S016R000,1,1,1\r\n"  // too few fields
    u"1601,S016R000,0,0,0,1,1,0,0,0,0,DUP,0\r\n"
    u"1603,S016R000,0,0,0,1,1,0,0,0,6401,NONE,0\r\n"
    u"1604,S016R000,0,0,0,1,1,0,0,0,6401,NONE,0,1,2\r\n";  // too many fields

class CarrierPointTest : public ::testing::Test {
protected:
    FileTestTree m_Tree;
    KObjectSystemScope m_Objects{true};
    // Must be set before LoadCarrierPointInfo, which decides by it whether points 6400 and 6401
    // are kept and where other points lead.
    RegionScope m_Region;
};

TEST_F(CarrierPointTest, RegionsZeroToTwoKeepTheSpecialPoints) {
    m_Tree.Write("RiriData/Common1/CarrierPointInfo.dat", CarrierUtf16(kCarrierSample));
    for (int32_t region : {0, 1, 2}) {
        m_Region.Set(region);
        CCarrierPoint table;
        KLogCapture log;
        ASSERT_EQ(table.LoadCarrierPointInfo(nullptr), 0);
        // Eight lines, less the blank one and the two with a wrong field count, leave five. The
        // second 1601 is among them: it gets a record although a lookup by id does not reach it.
        EXPECT_EQ(table.m_vecRecords.Count(), 5) << region;
        EXPECT_TRUE(log.Contains(u"line 5 has 5 of 13 fields"));
        EXPECT_TRUE(log.Contains(u"line 8 has more than 13 fields"));
        // A line with 15 fields is dropped whole, not cut down to its first 13.
        EXPECT_EQ(table.GetCarrierPointInfo(1604), nullptr);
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

TEST_F(CarrierPointTest, ReadingTheTableKeepsTheLoadingBoardGoing) {
    m_Tree.Write("RiriData/Common1/CarrierPointInfo.dat", CarrierUtf16(kCarrierSample));
    m_Region.Set(0);
    TestClockScope clock;
    EngineTestRenderer renderer;
    KViewport viewport;
    KWindowRecord record;
    record.nWidth = 800;
    record.nHeight = 600;
    viewport.SetWindowRecord(record);
    // Declared after viewport, so it is unwound first, while the object the global points at still
    // exists.
    ValueScope<KViewport*> active(g_pActiveViewport, &viewport);
    auto* movie = static_cast<KMovieTransition*>(
        CTransitionManager::Instance()->SpawnTransition(TRANSITION_MOVIE, 1, 1));
    ASSERT_NE(movie, nullptr);
    movie->MovieIn(10.0f, 0);
    // Puts the last present five seconds into the past, so a frame is already due when the first
    // line is read. That one frame is the Present counted below.
    CTransitionManager::Instance()->m_dLastPresentTime = GetElapsedSeconds() - 5.0;
    CCarrierPoint table;
    ASSERT_EQ(table.LoadCarrierPointInfo(nullptr), 0);
    // The lines come faster than a frame a second: one frame, at the first.
    EXPECT_EQ(renderer.Count("Present"), 1u);
    // Ends the movie while the renderer and the viewport, both locals of this test, are still
    // there.
    CTransitionManager::Instance()->Destroy();
}

// In region 3 the two special points are missing, so points that led to them need another goal:
// 1601 goes to 6500 instead of 6400, and 1603 goes to 1601 instead of 6401. The target is held as
// a number and as text, and both have to change together.
TEST_F(CarrierPointTest, OtherRegionsDropThemAndRedirectTheirTargets) {
    m_Tree.Write("RiriData/Common1/CarrierPointInfo.dat", CarrierUtf16(kCarrierSample));
    m_Region.Set(3);
    CCarrierPoint table;
    ASSERT_EQ(table.LoadCarrierPointInfo(nullptr), 0);
    EXPECT_EQ(table.GetCarrierPointInfo(6400), nullptr);
    EXPECT_EQ(table.GetCarrierPointInfo(6401), nullptr);
    const SCarrierPointInfo* b = table.GetCarrierPointInfo(1601);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_dwTargetId, 6500u);
    EXPECT_EQ(b->m_strTargetName, KBasicString(u"6500"));
    EXPECT_EQ(table.GetCarrierPointInfo(1603)->m_dwTargetId, 1601u);
    EXPECT_EQ(table.GetCarrierPointInfo(1603)->m_strTargetName, KBasicString(u"1601"));
    // A negative region counts as outside 0 to 2 as well; a test for "greater than 2" alone would
    // keep 6401 here.
    m_Region.Set(-1);
    CCarrierPoint negative;
    ASSERT_EQ(negative.LoadCarrierPointInfo(nullptr), 0);
    EXPECT_EQ(negative.GetCarrierPointInfo(6401), nullptr);
    CCarrierPoint missing;
    // Removed last, because the two loads above still need the file.
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/CarrierPointInfo.dat"));
    EXPECT_EQ(missing.LoadCarrierPointInfo(nullptr), -1);
}

TEST_F(CarrierPointTest, SavingAddsNewPointsWithFlagOneAndUpperCaseEffects) {
    m_Tree.Write("RiriData/Common1/CarrierPointInfo.dat",
                 CarrierUtf16(u"1601,S016R000,7,8,9,20,20,1,2,3,1602,NONE,0\n"));
    m_Region.Set(0);
    CCarrierPoint table;
    ASSERT_EQ(table.LoadCarrierPointInfo(nullptr), 0);
    // The sizes are left as the new object has them, which is where the 10,10 in the saved line
    // comes from.
    auto* point = static_cast<KCarrierPoint*>(KObject::CreateObject(KRUNTIME_CLASS(KCarrierPoint)));
    point->m_strCarrierPointName = u"1605";
    point->m_strToCarrierPointName = u"1601";
    point->m_strCarrierEffectName = u"warp.blue";
    point->m_Pos = KVector3(10.0f, -20.0f, 30.5f);
    point->m_rotToKActorRotate.yaw = 512;
    auto* door = static_cast<KDoorCarrierPoint*>(KObject::CreateObject(KRUNTIME_CLASS(KDoorCarrierPoint)));
    // This id is already in the file, so the door updates that row instead of adding a second; the
    // read-back at the end finds two records, not three.
    door->m_strCarrierPointName = u"1601";
    door->m_strToCarrierPointName = u"1605";
    auto* broken = static_cast<KCarrierPoint*>(KObject::CreateObject(KRUNTIME_CLASS(KCarrierPoint)));
    // A comma inside a name would split into an extra column when written, giving 14 fields, which
    // the loader drops. The leading number is still a valid 1606, so the lookup below makes sure
    // that the point was not filed under it.
    broken->m_strCarrierPointName = u"1606,x";
    table.SetCarrierPoint(nullptr, point);
    table.SetCarrierPoint(nullptr, door);
    KLogCapture log;
    table.SetCarrierPoint(nullptr, broken);
    EXPECT_TRUE(log.Contains(u"refuses the point"));
    // The actor's own member is changed to upper case, not just the copy in the row.
    EXPECT_EQ(point->m_strCarrierEffectName, KBasicString(u"WARP.BLUE"));
    const SCarrierPointInfo* added = table.GetCarrierPointInfo(1605);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_nFlag, 1);
    // The scene comes from the id and not from the level, which is null here: 1605 without its
    // last two digits is 16, padded to 016.
    EXPECT_EQ(added->m_strSceneName, KBasicString(u"S016R000"));
    EXPECT_EQ(table.GetCarrierPointInfo(1601)->m_nFlag, 0);  // kept from the file
    EXPECT_EQ(table.GetCarrierPointInfo(1601)->m_strEffectName, KBasicString(u"NONE"));
    EXPECT_EQ(table.GetCarrierPointInfo(1606), nullptr);

    ASSERT_EQ(table.SaveCarrierPointInfo(nullptr), 0);
    const std::vector<uint8_t> bytes = m_Tree.Read("RiriData/Common1/CarrierPointInfo.dat");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    const std::u16string text = CarrierText(bytes);
    // Floats are written with six decimals, the yaw of 512 is the last of the three rotation
    // columns, and the line ends in a bare line feed even though the loader also takes CR LF.
    EXPECT_NE(text.find(u"1605,S016R000,10.000000,-20.000000,30.500000,10,10,0,0,512,1601,WARP.BLUE,1\n"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"1601,S016R000,"), std::u16string::npos);

    // Read back: the same two points.
    CCarrierPoint again;
    ASSERT_EQ(again.LoadCarrierPointInfo(nullptr), 0);
    EXPECT_EQ(again.m_vecRecords.Count(), 2);
    EXPECT_EQ(again.GetCarrierPointInfo(1605)->m_vPos, KVector3(10.0f, -20.0f, 30.5f));
}

// The last integer of a line is kept whole, past 16 bits and below zero,
// and written back as it was read.
TEST_F(CarrierPointTest, TheLastValueOfALineSurvivesAReadAndAWrite) {
    m_Tree.Write("RiriData/Common1/CarrierPointInfo.dat",
                 CarrierUtf16(u"1601,S016R000,7,8,9,20,20,1,2,3,1602,NONE,70000\n"
                              u"1602,S016R000,7,8,9,20,20,1,2,3,1601,NONE,-3\n"));
    m_Region.Set(0);
    CCarrierPoint table;
    ASSERT_EQ(table.LoadCarrierPointInfo(nullptr), 0);
    // Kept in 16 bits, 70000 would come back as 70000 - 65536 = 4464.
    EXPECT_EQ(table.GetCarrierPointInfo(1601)->m_nFlag, 70000);
    EXPECT_EQ(table.GetCarrierPointInfo(1602)->m_nFlag, -3);
    ASSERT_EQ(table.SaveCarrierPointInfo(nullptr), 0);
    const std::u16string text = CarrierText(m_Tree.Read("RiriData/Common1/CarrierPointInfo.dat"));
    EXPECT_NE(text.find(u",1602,NONE,70000\n"), std::u16string::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(u",1601,NONE,-3\n"), std::u16string::npos);
}

TEST_F(CarrierPointTest, SceneNamesAndLevelRecords) {
    // The last two digits are cut off and the rest fills three places: 1605 gives 016 and 99999
    // gives 999. 100000 would need the four digits of 1000, so the result is an empty name.
    EXPECT_EQ(CCarrierPoint::SceneNameOfPoint(1605), KBasicString(u"S016R000"));
    EXPECT_EQ(CCarrierPoint::SceneNameOfPoint(99999), KBasicString(u"S999R000"));
    EXPECT_EQ(CCarrierPoint::SceneNameOfPoint(100000), KBasicString());
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    level->AddCarrierPointInfo(new SCarrierPointInfo);
    // A null is ignored, not stored, so the count stays at one.
    level->AddCarrierPointInfo(nullptr);
    EXPECT_EQ(level->m_vecpCarrierPointInfo.Count(), 1);
    EXPECT_EQ(level->DelAllCarrierPointInfo(), 0);
    EXPECT_EQ(level->m_vecpCarrierPointInfo.Count(), 0);
}

}  // namespace

// ---- the carrier point actors ----------------------------------------------------------------

namespace {

using CarrierBytes = std::vector<uint8_t>;

class CarrierActorTest : public MeshActorFixture {
public:
    // An overriding destructor may not have a looser exception specification than the base's.
    // Spelling it out keeps that true whatever the members' destructors declare.
    ~CarrierActorTest() noexcept override {}

protected:
    void SetUp() override {
        level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = level;
        level->m_pCarrierPoint = new CCarrierPoint;
        auto* row = new SCarrierPointInfo;
        row->m_dwPointId = 4203;
        row->m_strEffectName = u"WARP.EFFECT";
        // Wider than 16 bits on purpose, so that a copy of the low half (0xBEEF) can be told from
        // the whole value.
        row->m_nFlag = 0x1BEEF;
        // The same pointer goes into the id lookup and into the record list. The tests find the
        // row by id, so the key has to equal m_dwPointId.
        level->m_pCarrierPoint->m_Table.InsertUnique(4203, row);
        level->m_pCarrierPoint->m_vecRecords.PushBack(row);
    }
    // Clears the pointer along with the table, so whatever the fixture tears down afterwards does
    // not find a deleted table through the level.
    void TearDown() override {
        delete level->m_pCarrierPoint;
        level->m_pCarrierPoint = nullptr;
    }

    RecordingEmitterSpawn spawns;
    KLevel* level = nullptr;
    ActiveLevelScope m_ActiveLevel;  // the active level there was comes back
};

TEST_F(CarrierActorTest, PointIdsAreTheLeadingDecimalNumber) {
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    // "-7" wraps to 4294967289. Too large a number gives 0 and is not clamped to the maximum.
    // 4294967296 would also give 0 by wrapping, but the 30-digit number would not, so the last
    // case shows that overflow is detected.
    const struct {
        const char16_t* name;
        uint32_t id;
    } cases[] = {{u"4203", 4203},     {u" 12ab", 12},     {u"ab", 0},         {u"", 0},
                 {u"-7", uint32_t(-7)}, {u"4294967295", 4294967295u}, {u"4294967296", 0},
                 {u"123456789012345678901234567890", 0}};
    for (const auto& c : cases) EXPECT_EQ(KCarrierPointBase::PointIdOf(KBasicString(c.name)), c.id) << int(c.id);
}

TEST_F(CarrierActorTest, ABoxOfTheSizesAndIntersectableOnlyWithATargetWhileEnabled) {
    auto* point = MakeSetUpActor<KCarrierPointBase>();
    EXPECT_EQ(point->m_bCollision, 1);
    point->SetPosition(KVector3{100.0f, 50.0f, 5.0f});
    point->InitProperties();
    // The x extent equals the size of 10 as it stands, so a size is a half width: the box reaches
    // from 90 to 110 in x.
    EXPECT_FLOAT_EQ(point->m_OBB.m_vExtent.x, 10.0f);
    EXPECT_FLOAT_EQ(point->m_OBB.m_vExtent.z, 210.0f);
    EXPECT_EQ(point->IsIntersectable(), 0);  // no target
    point->m_strToCarrierPointName = u"4204";
    EXPECT_EQ(point->IsIntersectable(), 1);
    point->m_bEnableCarrier = 0;
    EXPECT_EQ(point->IsIntersectable(), 0);

    // A ray that hits reports the box centre at the point's height.
    float d = 0.0f;
    KVector3 hit, normal;
    // The ray falls at (103, 52), inside the box but off its centre, so the values below cannot be
    // the place it struck. The point is still disabled from the line above: CheckIntersect does
    // not ask for that, and a caller has to ask IsIntersectable itself.
    ASSERT_EQ(point->CheckIntersect(KVector3{103.0f, 52.0f, 500.0f}, KVector3{0.0f, 0.0f, -1.0f}, d, hit, 1000.0f, 0,
                                    normal),
              1);
    EXPECT_FLOAT_EQ(hit.x, 100.0f);
    EXPECT_FLOAT_EQ(hit.y, 50.0f);
    EXPECT_FLOAT_EQ(hit.z, 5.0f);
    EXPECT_EQ(point->CheckIntersect(KVector3{500.0f, 52.0f, 500.0f}, KVector3{0.0f, 0.0f, -1.0f}, d, hit, 1000.0f, 0,
                                    normal),
              0);

    // Outside a level SetBounding changes nothing.
    point->m_byXSize = 30;
    point->SetBounding();
    EXPECT_FLOAT_EQ(point->m_OBB.m_vExtent.x, 10.0f);
}

TEST_F(CarrierActorTest, ASizeCallbackThatFailsNamesItselfInTheExceptionHistory) {
    // A point that names a level which does not list it: re-filing it with
    // the new box fails in the level, and the change callback adds its own
    // name to the history on the way out.
    auto* point = MakeSetUpActor<KCarrierPointBase>();
    point->m_pLevel = level;
    // The history is shared by the whole process. It is emptied before the call so that names from
    // earlier do not match, and again afterwards so that this failure does not show up in later
    // tests.
    ResetExceptionHistory();
    EXPECT_ANY_THROW(KCarrierPointBase::SetBoundingBoxCallBackFunction(point));
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"KCarrierPointBase::SetBounding"), std::u16string::npos);
    EXPECT_NE(history.find(u"KCarrierPointBase::SetBoundingBoxCallBackFunction"), std::u16string::npos);
    ResetExceptionHistory();
    // The level does not list this point, so the link is taken away before the fixture winds down.
    point->m_pLevel = nullptr;
}

TEST_F(CarrierActorTest, RecordsRoundTripAndRegisterWithTheCurrentLevel) {
    auto* point = MakeSetUpActor<KCarrierPoint>();
    point->m_strCarrierPointName = u"4203";
    point->m_strToCarrierPointName = u"4204";
    point->m_strCarrierPointComment = u"gate";
    // Different numbers in each part, so that two fields swapped between save and load would show.
    point->m_rotToKActorRotate = KRotation{1, 2, 16384};
    point->m_byXSize = 12;
    point->m_byYSize = 20;
    point->m_byFloor = 2;
    point->m_strCarrierEffectName = u"warp.blue-9";
    point->m_vOffsetPos = KVector3{1.0f, 2.0f, 3.0f};
    point->m_oOffsetRot = KRotation{4, 5, 6};
    const CarrierBytes record = CKArchive::SaveToBytes([&](CKArchive* a) { EXPECT_EQ(point->SaveActorProperties(a), 0); });
    EXPECT_EQ(point->m_strCarrierEffectName, KBasicString(u"WARP.BLUE-9"));  // upper-cased before writing

    auto* copy = MakeSetUpActor<KCarrierPoint>();
    // Loading the record is what registers a point with the active level. Saving the original did
    // not, which is why the level lists one entry below.
    ASSERT_EQ(LoadActorRecord(copy, record), 0);
    EXPECT_EQ(copy->m_strCarrierPointComment, KBasicString(u"gate"));
    EXPECT_EQ(copy->m_rotToKActorRotate, (KRotation{1, 2, 16384}));
    EXPECT_EQ(copy->m_byFloor, 2);
    EXPECT_EQ(copy->m_oOffsetRot, (KRotation{4, 5, 6}));
    const CarrierBytes again = CKArchive::SaveToBytes([&](CKArchive* a) { copy->SaveActorProperties(a); });
    // Comparing the bytes also covers the fields that are not checked one by one above.
    EXPECT_EQ(again, record);

    // The registration: id, names, the actor, and the low 16 bits of the row's last column.
    ASSERT_EQ(level->m_vecpCarrierPointInfo.Count(), 1);
    const SCarrierPointInfo* r = level->m_vecpCarrierPointInfo[0];
    EXPECT_EQ(r->m_dwPointId, 4203u);
    EXPECT_EQ(r->m_strTargetName, KBasicString(u"4204"));
    EXPECT_EQ(r->m_pActor, copy);
    EXPECT_EQ(r->m_nFlag, 0xBEEF);
    EXPECT_EQ(r->m_strEffectName, KBasicString());  // not copied from the row

    // Destroying the point clears the record's pointer.
    copy->Destroy();
    // The entry itself stays in the level's list with a null actor, so code that walks the list
    // has to expect that. It is also why the door's entry below is at index 1.
    EXPECT_EQ(r->m_pActor, nullptr);

    // A door: its own part; a 30-digit name is logged and counts as 0.
    auto* door = MakeSetUpActor<KDoorCarrierPoint>();
    door->m_strCarrierPointName = u"123456789012345678901234567890";
    door->m_strCarrierMeshName = u"WARP.002";
    const CarrierBytes doorRecord = CKArchive::SaveToBytes([&](CKArchive* a) { door->SaveActorProperties(a); });
    auto* doorCopy = MakeSetUpActor<KDoorCarrierPoint>();
    KLogCapture log;
    // A name without a usable number does not fail the load: the door is still registered, under
    // id 0.
    ASSERT_EQ(LoadActorRecord(doorCopy, doorRecord), 0);
    EXPECT_TRUE(log.Contains(u"has no point id"));
    EXPECT_EQ(doorCopy->m_strCarrierMeshName, KBasicString(u"WARP.002"));
    EXPECT_EQ(level->m_vecpCarrierPointInfo[1]->m_dwPointId, 0u);
    EXPECT_EQ(CKArchive::SaveToBytes([&](CKArchive* a) { doorCopy->SaveActorProperties(a); }), doorRecord);
    // A short record is refused.
    EXPECT_EQ(LoadActorRecord(doorCopy, CarrierBytes(doorRecord.begin(), doorRecord.end() - 3)), -1);
}

TEST_F(CarrierActorTest, TheEffectComesFromTheTableRowAndHidesWhileDisabled) {
    auto* point = MakeSetUpActor<KCarrierPoint>();
    point->m_strCarrierPointName = u"4203";
    point->m_strCarrierEffectName = u"OTHER.FX";  // not what InitProperties uses
    point->m_vOffsetPos = KVector3{0.0f, 0.0f, 4.0f};
    point->SetPosition(KVector3{10.0f, 20.0f, 30.0f});
    point->InitProperties();
    ASSERT_EQ(spawns.Spawns().size(), 1u);
    EXPECT_EQ(spawns.Spawns()[0].name, u"WARP.EFFECT");
    // The offset is added to the point's position: 30 + 4 = 34 in z.
    EXPECT_EQ(spawns.Spawns()[0].position, KVector3(10.0f, 20.0f, 34.0f));
    KEmitterActor* effect = point->m_pCarrierEffect;
    ASSERT_NE(effect, nullptr);
    // The point spawns its effect anew in InitProperties, so an emitter written with the map would
    // come back as a second one.
    EXPECT_EQ(effect->m_bEnableToSaveInMap, 0);
    EXPECT_EQ(effect->m_bFreeResource, 0);

    point->m_bEnableCarrier = 0;
    point->Render(nullptr, nullptr, 0);
    EXPECT_EQ(effect->m_bHide, 1);
    point->m_bEnableCarrier = 1;
    // The draw below passes 1 as its last argument and files the point in the alpha list of its
    // level's scene map, so it needs a level. The hiding draw before it passed 0 and worked
    // without one.
    point->m_pLevel = level;
    point->Render(nullptr, nullptr, 1);
    EXPECT_EQ(effect->m_bHide, 0);
    ASSERT_EQ(level->m_pSceneMap->m_vecpAlphaActor.Count(), 1);
    EXPECT_EQ(level->m_pSceneMap->m_vecpAlphaActor[0], point);
    point->m_pLevel = nullptr;

    // The editor's effect: the member's name replaces the effect.
    point->SetCarrierEffect();
    ASSERT_EQ(spawns.Spawns().size(), 2u);
    EXPECT_EQ(spawns.Spawns()[1].name, u"OTHER.FX");
    EXPECT_TRUE(effect->IsDestroyed());
    // The call also sets the member handed to it to null, so no pointer to the erased emitter is
    // left behind.
    point->EraseEmitter(point->m_pCarrierEffect);
    EXPECT_EQ(point->m_pCarrierEffect, nullptr);

    // No row for the id, or a row naming no effect: no effect.
    auto* lost = MakeSetUpActor<KCarrierPoint>();
    lost->m_strCarrierPointName = u"9999";
    lost->InitProperties();
    EXPECT_EQ(lost->m_pCarrierEffect, nullptr);
    // Still two: a point without a row does not even ask for an emitter.
    EXPECT_EQ(spawns.Spawns().size(), 2u);
}

TEST_F(CarrierActorTest, ADoorMovesItsMeshButKeepsTheMeshTurn) {
    auto* door = MakeSetUpActor<KDoorCarrierPoint>();
    // Set before InitProperties, because the mesh takes the door's turn once, when it is made. The
    // later turn to 8000 reaches the door alone.
    door->SetRotation(KRotation{0, 0, 1000});
    door->InitProperties();
    ASSERT_NE(door->m_pCarrierMesh, nullptr);
    EXPECT_EQ(door->m_pCarrierMesh->m_strMeshResProp, KBasicString(u"WARP.001"));
    EXPECT_EQ(door->m_pCarrierMesh->m_Rot.yaw, 1000);
    door->SetRotation(KRotation{0, 0, 8000});
    EXPECT_EQ(door->m_Rot.yaw, 8000);
    EXPECT_EQ(door->m_pCarrierMesh->m_Rot.yaw, 1000);
    door->SetPosition(KVector3{5.0f, 6.0f, 7.0f});
    EXPECT_EQ(door->m_pCarrierMesh->m_Pos, KVector3(5.0f, 6.0f, 7.0f));
    door->m_bEnableCarrier = 0;
    door->Render(nullptr, nullptr, 0);
    EXPECT_EQ(door->m_pCarrierMesh->m_bHide, 1);
    // Kept aside because Destroy sets the door's member to null, and the mesh still has to be
    // asked whether it went too.
    KStaticMeshActor* mesh = door->m_pCarrierMesh;
    door->Destroy();
    EXPECT_TRUE(mesh->IsDestroyed());
    EXPECT_EQ(door->m_pCarrierMesh, nullptr);
}


}  // namespace
