// Warp records and the pre-loaded NPCs of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageReader.h"
#include "MessageWriter.h"
#include "WorldTableFixture.h"
#include "pvp/PVPManager.h"
#include "world/MapManager.h"
#include "world/PreLoadNPCManager.h"
#include "world/WarpRecordManager.h"

namespace {

// Feeds small hand-written tables to the warp record manager and the NPC pre-loader and checks
// what they keep, refuse and log. The warp tests first load the maps through WriteMaps, since
// destinations are judged against map and point data, and then load WarpRecord.KDat or pass in a
// branch message. The pre-load tests write mob files and call LoadNPC, which replaces the previous
// list. The managers are singletons that keep their state between calls, so the order of loads,
// switches and Destroy calls matters.
WorldRow MapOf(const std::string& scene, const std::string& onShelf = "1") {
    WorldRow r(56, onShelf);
    r.Set(0, scene).Set(2, scene).Set(3, "1").Set(4, "2").Set(10, "NONE").Set(52, "-1").Set(55, "NONE");
    return r;
}

class WarpRecordTest : public WorldTableTest {
protected:
    // Maps S036 (on shelf) and S037 (off shelf); points 3601, 3602, 3701.
    void WriteMaps() {
        Write("RiriData/Common2/MapInfo.KDat", Lines({MapOf("S036R000"), MapOf("S037R000", "0")}));
        // The two points name each other as destination. Point 3701 has no row, so a record that
        // lists it loads only because its scene is off shelf.
        Write("RiriData/Common1/CarrierPointInfo.dat",
              "3601,S036R000,0,0,0,1,1,0,0,0,3602,NONE,0\n3602,S036R000,0,0,0,1,1,0,0,0,3601,NONE,0\n");
        Write("RiriData/ClientSide1/WarpAttr.KDat", "3601\ta\t1\t1\t0\t0\n3602\tb\t1\t1\t0\t0\n");
        // This table and the three after it hold nothing but a # line, and Init still returns 0
        // with them.
        Write("RiriData/ClientSide1/WorldMapPath.KDat", "#\n");
        Write("RiriData/ClientSide1/WorldMap.KDat", "#\n");
        Write("RiriData/Common2/MapInstanceInfo.KDat", "#\n");
        Write("RiriData/ClientSide1/TeamSearchOption.KDat", "#\n");
        ASSERT_EQ(CMapManager::Instance()->Init(), 0);
    }
    ~WarpRecordTest() override {
        // Runs before the base fixture is torn down, and does nothing if no test step created the
        // map manager.
        if (CMapManager::Exists()) CMapManager::Instance()->Destroy();
    }
    CWarpRecordManager* Warps() { return CWarpRecordManager::Instance(); }

    // Static, so that its address can be installed as the manager's lookup. The high half of the
    // id is ignored, and out stays untouched when the result is false.
    static bool FindNPC(uint32_t low, uint32_t, CWarpRecordManager::SNPCView& out) {
        switch (low) {
        case 1: out = {1, 1, 10}; return true;   // a function NPC with a record
        case 2: out = {1, 0, 11}; return true;   // an NPC without functions
        case 3: out = {0, 0, 0}; return true;    // a player
        case 4: out = {1, 1, 99}; return true;   // a function NPC without record
        default: return false;                   // out of view
        }
    }
};

TEST_F(WarpRecordTest, GroupsKeepOnShelfDestinations) {
    WriteMaps();
    // A group reads price:flag!ids, and groups are separated by semicolons. Each id becomes an
    // entry of its own with its group's price and flag, so 3601 and 3602 both cost 500. NPC 12 has
    // only an off-shelf id: its record exists, but with no entries.
    Write("RiriData/Common1/WarpRecord.KDat", "# npc\n10\tx\t500:1!3601,3602;20:0!3701\t\t\n12\tx\tNONE:0!3701\t\t\n");
    ASSERT_EQ(Warps()->Init(), 0);
    SWARPRECORDDATA* record = nullptr;
    ASSERT_EQ(Warps()->GetWarpDataByNPCID(10, record), 0);
    ASSERT_EQ(record->vecEntry.Count(), 2);  // scene 37 is off shelf: left out without a check
    EXPECT_EQ(record->vecEntry[1]->dwWarpID, 3602u);
    EXPECT_EQ(record->vecEntry[1]->nPrice, 500);
    EXPECT_EQ(record->vecEntry[1]->bFlag, 1u);
    ASSERT_EQ(Warps()->GetWarpDataByNPCID(12, record), 0);
    EXPECT_EQ(record->vecEntry.Count(), 0);
    KBasicString name;
    ASSERT_EQ(Warps()->TransWarpRecordToSceneName(3601, name), 0);
    EXPECT_EQ(name.View(), u"T1");
    KLogCapture log;
    // The scene comes from the id without its last two digits: 9901 gives 99, logged as 990000.
    EXPECT_EQ(Warps()->TransWarpRecordToSceneName(9901, name), -1);
    EXPECT_TRUE(log.Contains(u"SceneID = 990000,Error!!!!  \n"));

    ValueScope<CWarpRecordManager::FFindNPC> find(CWarpRecordManager::s_pfnFindNPC, &FindNPC);
    record = nullptr;
    EXPECT_EQ(Warps()->GetWarpDataByNPCUID(1, 0, record), 0);
    EXPECT_NE(record, nullptr);
    // Cleared again, because the next call succeeds without a record: a return of 0 does not
    // promise a pointer, and callers have to test it.
    record = nullptr;
    EXPECT_EQ(Warps()->GetWarpDataByNPCUID(2, 0, record), 0);
    EXPECT_EQ(record, nullptr);
    // A start value that no lookup returns, so the 0 below proves that the call stored it.
    int32_t count = -5;
    EXPECT_EQ(Warps()->GetWarpDataSizeByNPCUID(2, 0, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Warps()->GetWarpDataSizeByNPCUID(1, 0, count), 0);
    EXPECT_EQ(count, 2);
    // A player, a function NPC without a record and an id out of view: unlike the NPC without
    // functions, these are errors.
    for (uint32_t notOffered : {3u, 4u, 5u}) {
        SCOPED_TRACE(notOffered);
        EXPECT_EQ(Warps()->GetWarpDataByNPCUID(notOffered, 0, record), -1);
        EXPECT_EQ(Warps()->GetWarpDataSizeByNPCUID(notOffered, 0, count), -1);
    }
    Warps()->Destroy();
}

TEST_F(WarpRecordTest, ABadTableFailsTheLoad) {
    WriteMaps();
    struct SCase {
        std::string text;
        std::u16string reason;
    };
    // One defect per case: NPC 11 after 12 breaks the ascending order, 3699 is missing from an
    // on-shelf scene, then the colon is missing, then the exclamation mark, and the last row is
    // one column short.
    const std::vector<SCase> cases = {
        {"10\tx\t1:1!3601\t\t\n12\tx\t1:1!3601\t\t\n11\tx\t1:1!3601\t\t\n", u"ProduceWarpRecord error wNpcID=11"},
        {"10\tx\t1:1!3699\t\t\n", u"ParseStringDataNew nWarpID[3699] error"},
        {"10\tx\t1!3601\t\t\n", u"CWarpRecordManager::ParseStringDataNew - 1"},
        {"10\tx\t1:1\t\t\n", u"CWarpRecordManager::ParseStringDataNew - 2"},
        {"10\tx\t1:1!3601\t\n", u"Please update Manager Data!!!"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        Write("RiriData/Common1/WarpRecord.KDat", c.text);
        // A fresh capture for each case, so a message from an earlier one cannot satisfy the
        // checks.
        KLogCapture log;
        EXPECT_EQ(Warps()->Init(), -1);
        EXPECT_TRUE(log.Contains(c.reason)) << log.Dump();
        EXPECT_TRUE(log.Contains(u"Please update Manager Data!!!\n"));
        // Drops whatever the failed load left behind before the next case calls Init.
        Warps()->Destroy();
    }
}

TEST_F(WarpRecordTest, BranchInstancesFromTheMessage) {
    // Builds an 8-byte header, with the count at 2 and the map id at 4, and then 12 bytes per
    // entry. The claimed count is separate from the entries written, so the two can disagree.
    auto payload = [](uint8_t count, int entries) {
        CMessageWriter w;
        std::vector<uint8_t> bytes;
        w.WriteU8(0);
        w.WriteU8(0);
        w.WriteU8(count);
        w.WriteU8(0);
        w.WriteU32(360000);
        for (int i = 0; i < entries; ++i) {
            w.WriteU8(uint8_t(i % 3));
            w.WriteU8(uint8_t(i + 1));
            w.WriteU16(0);
            w.WriteU32(100u + uint32_t(i));
            w.WriteU32(200u + uint32_t(i));
        }
        bytes = w.Bytes();
        return bytes;
    };
    const std::vector<uint8_t> three = payload(3, 3);
    CMessageReader reader(three.data(), three.size());
    Warps()->SetBranchInstanceInfo(reader);
    ASSERT_EQ(Warps()->m_vecBranchInstance.Count(), 3);
    EXPECT_EQ(Warps()->m_dwBranchMapID, 360000u);
    EXPECT_EQ(Warps()->m_vecBranchInstance[2].byState, 2);
    EXPECT_EQ(Warps()->m_vecBranchInstance[2].byBranch, 3);
    EXPECT_EQ(Warps()->m_vecBranchInstance[2].dwValue2, 202u);
    const std::vector<uint8_t> cut = payload(5, 2);  // more claimed than sent: only those sent
    // 8 + 2 * 12 = 32 bytes, less one: the second entry has 11 of its 12 bytes and is dropped
    // whole. The count of 1 also shows that the earlier three were replaced, not added to.
    CMessageReader cutReader(cut.data(), cut.size() - 1);
    Warps()->SetBranchInstanceInfo(cutReader);
    EXPECT_EQ(Warps()->m_vecBranchInstance.Count(), 1);
    const std::vector<uint8_t> none = payload(0, 0);
    CMessageReader noneReader(none.data(), none.size());
    Warps()->SetBranchInstanceInfo(noneReader);
    EXPECT_EQ(Warps()->m_vecBranchInstance.Count(), 0);
}

class PreLoadNPCTest : public WorldTableTest {
protected:
    PreLoadNPCManager* PreLoad() { return PreLoadNPCManager::Instance(); }
    void WriteMob(const std::string& file, const std::string& text) {
        Write("RiriData/ClientSide1/PreLoadMob/" + file, text);
    }
    DebugMessageLevelScope m_Debug;
};

TEST_F(PreLoadNPCTest, BlocksPositionsAndSpawnTypes) {
    WriteMob("S001R000-PreLoadMob_R0.dat",
             "[LevelInfo]\nLevelVersionNo=3\nClassType=9\nGamePlayType=9\n"
             "NPC=10,abc\nClassType=2\nGamePlayType=4\nPosition=(10.5,20,3)\nDirection=x\nActive Type=1\n\n"
             "  FunctionOptionSpawnType=1  \nNPC=11,x\nPosition=(1,1,1)\n"
             "NPC=12\nPosition=10.5,20,3\n"
             "NPC=10\nPosition=[7,8,9]\nNPC = 13\n"
             "NPC=14\nPosition=(4,5,6)\nPosition=x\nNPC=15\nPosition=(4,5,6)\nPosition=\n");
    // The spawn-type line applies to the NPC line after it, so 11 goes and 10 stays. "NPC = 13"
    // with spaces around the sign adds no entry, which leaves 10, 12, 10, 14 and 15.
    ASSERT_EQ(PreLoad()->LoadNPC(KBasicString(u"S001R000"), 3), 0);
    ASSERT_EQ(PreLoad()->m_vecPreLoadNPC.Count(), 5);  // the spawn-type block of 11 was dropped
    const SPreLoadNPCData& first = *PreLoad()->m_vecPreLoadNPC[0];
    EXPECT_EQ(first.nNpcID, 10);
    EXPECT_EQ(first.byClassType, 2);
    EXPECT_EQ(first.byGamePlayType, 4);
    EXPECT_EQ(first.byActiveType, 1);
    EXPECT_FLOAT_EQ(first.fPos[0], 10.5f);
    EXPECT_FLOAT_EQ(first.fPos[2], 3.0f);
    const SPreLoadNPCData& third = *PreLoad()->m_vecPreLoadNPC[1];
    EXPECT_EQ(third.nNpcID, 12);
    // "10.5,20,3" is cut to "0.5,20,", so x is 0.5 and z has no digits left and reads as 0.
    EXPECT_FLOAT_EQ(third.fPos[0], 0.5f);  // no brackets: first and last characters lost
    EXPECT_FLOAT_EQ(third.fPos[2], 0.0f);
    // A value too short for its brackets leaves nothing: 0, 0, 0.
    for (int32_t i : {3, 4})
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(PreLoad()->m_vecPreLoadNPC[i]->fPos[k], 0.0f) << i << " " << k;
    EXPECT_EQ(PreLoad()->IsPreLoadNPC(11), 0);
    EXPECT_EQ(PreLoad()->IsPreLoadNPC(12), 1);
    int32_t x = 0, y = 0;
    // Here 1 means found and 0 not found, the reverse of LoadNPC, where 0 is success. The
    // coordinates lose their fraction: 10.5 becomes 10.
    ASSERT_EQ(PreLoad()->GetPreLoadNPCPos(10, x, y), 1);  // the first of two entries
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(PreLoad()->GetPreLoadNPCPos(99, x, y), 0);

    // With the PvP data held the block stays.
    CPVPManager::Instance()->m_bPVPFlag = 1;
    ASSERT_EQ(PreLoad()->LoadNPC(KBasicString(u"S001R000"), 3), 0);
    EXPECT_EQ(PreLoad()->IsPreLoadNPC(11), 1);
}

TEST_F(PreLoadNPCTest, FileChoiceByRegionAndSwitch) {
    WriteMob("S001R000-PreLoadMob.dat", "NPC=1\n");
    WriteMob("S001R000-PreLoadMob_R4.dat", "NPC=4\n");
    WriteMob("S001R000-PreLoadMobExt_R2.dat", "NPC=5\n");
    SetRegion(2);
    // Region 2 has no _R2 file for this level, so the plain file gives NPC 1 and the region's
    // extension adds NPC 5.
    ASSERT_EQ(PreLoad()->LoadNPC(KBasicString(u"S001R000"), 0), 0);  // plain file, then the extension
    EXPECT_EQ(PreLoad()->m_vecPreLoadNPC.Count(), 2);
    EXPECT_EQ(PreLoad()->IsPreLoadNPC(5), 1);
    m_Switches.Set(FO_BASETABLEREGION, 2);
    // Once the switch is set, the plain file no longer stands in, and the failed load also leaves
    // the list empty.
    EXPECT_EQ(PreLoad()->LoadNPC(KBasicString(u"S001R000"), 0), -1);  // no region file: no fallback
    EXPECT_EQ(PreLoad()->m_vecPreLoadNPC.Count(), 0);
    m_Switches.Set(FO_BASETABLEREGION, 4);
    ASSERT_EQ(PreLoad()->LoadNPC(KBasicString(u"S001R000"), 0), 0);
    EXPECT_EQ(PreLoad()->IsPreLoadNPC(4), 1);
    KLogCapture log;
    EXPECT_EQ(PreLoad()->LoadNPC(KBasicString(u"..\\Game"), 0), -1);
    EXPECT_TRUE(log.Contains(u"refuses the level name"));
    WriteMob("S002R000-PreLoadMob_R2.dat", "[LevelInfo]\n");
    // The switch is still 4, yet this level has only an _R2 file and loads from it. A file without
    // NPCs is a success with an empty list.
    EXPECT_EQ(PreLoad()->LoadNPC(KBasicString(u"S002R000"), 0), 0);
    EXPECT_EQ(PreLoad()->m_vecPreLoadNPC.Count(), 0);
    // The valid NPC=1 ahead of the overlong line does not save the load.
    WriteMob("S002R000-PreLoadMob_R2.dat", "NPC=1\n" + std::string(1100, 'x') + "\n");
    EXPECT_EQ(PreLoad()->LoadNPC(KBasicString(u"S002R000"), 0), -1);  // a damaged file is not half a list
}

TEST_F(PreLoadNPCTest, AVersionMismatchIsFormattedWithTypedArguments) {
    struct SText {
        static int Lookup(int32_t id, KBasicString& out) {
            out = id == PreLoadNPCManager::kVersionMismatchText ? u"version %d is not %d %s" : u"";
            return 0;
        }
    };
    // Has to be in place before LoadNPC, which fetches the message text through it.
    WorldTables::SetStringLookup(&SText::Lookup);
    WriteMob("S001R000-PreLoadMob_R0.dat", "LevelVersionNo=7\nPosition=(1,2,3)\nNPC=1\n");
    KLogCapture log;
    // Version 7 against the expected 9 does not fail the load; it only produces a message.
    ASSERT_EQ(PreLoad()->LoadNPC(KBasicString(u"S001R000"), 9), 0);
    EXPECT_FALSE(log.Contains(u"version 7"));  // the debug switch is off
    EXPECT_EQ(PreLoad()->m_vecPreLoadNPC.Count(), 0);  // a position before any NPC ends the file
    // The capture spans both loads, so the check that nothing was logged has to come before this.
    m_Debug.Show(true);
    ASSERT_EQ(PreLoad()->LoadNPC(KBasicString(u"S001R000"), 9), 0);
    EXPECT_TRUE(log.Contains(u"version 7 is not 9 %s"));  // the extra conversion reads nothing
}

}  // namespace
