// The player pawn: the login record and its tail, the game-function flags
// and life skills, the frame tick, 36/4 and 36/2, other players' spawn
// records, the equipment look rules and the transformations.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "GlowRecordingPlayer.h"
#include "ResourceTestSupport.h"
#include "ValueScope.h"
#include "character/PlayerEntitleState.h"
#include "deity/PlayerDeityState.h"
#include "files/KSystemConfig.h"
#include "KLogCapture.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "PlatformClock.h"
#include "actors/KSkeletalMeshSection.h"
#include "actors/KCloakMeshActor.h"
#include "guild/GuildManager.h"
#include "pawn/PlayerNamePlate.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerRules.h"
#include "resources/KTexture.h"
#include "actors/KMeshActor.h"
#include "character/CareerManager.h"
#include "character/CharacterMotionManager.h"
#include "character/EntitleManager.h"
#include "character/ModifyManager.h"
#include "character/PlayerAttrManager.h"
#include "character/PlayerHeadInfo.h"
#include "items/ItemMergeManager.h"
#include "items/GrowWeaponManager.h"
#include "base/CharacterItemHooks.h"
#include "base/CharacterPageHooks.h"
#include "MeshActorTestSupport.h"
#include "engine/GameStates.h"
#include "base/EquipWindowHooks.h"
#include "base/PlayerWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "items/DefenseManager.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "items/WeaponManager.h"
#include "options/KOrvansInputMapper.h"
#include "particles/KEmitterActor.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerProgress.h"
#include "skills/PlayerSkillState.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "npc/EventTipManager.h"
#include "base/StringInfoManager.h"
#include "base/PlayerWindowHooks.h"
#include "base/PlayerPetHooks.h"
#include "team/PlayerTeamState.h"
#include "team/TeamSignManager.h"
#include "trade/PlayerTradeState.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/FightMessages.h"
#include "skills/StateManager.h"
#include "pawn/KStateBase.h"
#include "base/PvpHooks.h"
#include "base/StateWindowHooks.h"
#include "bridge/SpawnMessages.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
#include "LevelTestSupport.h"
#include "actors/KSkeletalMeshActor.h"
#include "scene/KOctree.h"
#include "world/KCrystal.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "world/UpdateInfoMessages.h"
#include "pawn/PlayerEquipState.h"
#include "pawn/PlayerJobState.h"
#include "pawn/UnfixDBData.h"

namespace {

constexpr uint64_t kLookPlayerId = 0x2000000000000011ull;

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void PutName(std::vector<uint8_t>& b, size_t at, const std::u16string& name) {
    for (size_t i = 0; i < name.size(); ++i) Put16(b, at + 2 * i, uint16_t(name[i]));
}

// An item row of the given class with one model and left-hand model, body
// names and a cloak animation named after the id.
std::unique_ptr<SITEMATTR> LookItem(uint32_t id, uint16_t cls) {
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = id;
    attr->wClassify = cls;
    attr->pbCareer[0] = 1;  // usable by every career
    const std::u16string n = std::u16string(u"A") + char16_t(u'0' + id % 10);
    attr->vecstrStatMesh1PkName = {KBasicString((u"AEQ.M" + n).c_str())};
    attr->strStatMeshMaterial1PkName = {KBasicString((u"AEQ.T" + n).c_str())};
    attr->vecstrStatMesh2PkName = {KBasicString((u"AEQ.L" + n).c_str())};
    attr->vecstrStatMeshMaterial2PkName = {KBasicString((u"AEQ.U" + n).c_str())};
    attr->strResourceName1 = KBasicString((u"AMAN.B" + n).c_str());
    attr->strResourceName2 = KBasicString((u"AMAN.C" + n).c_str());
    attr->strResourceName3 = KBasicString(u"ACIB01.A01");
    return attr;
}

class PlayerLookTest : public GameTestFixture {
protected:
    // A flat level that lists the player and files it in its octree with a
    // small box, where the look of the character type has a wide one.
    KLevel* FileWithASmallBoxInAFlatLevel(int32_t characterType) {
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        EXPECT_EQ(level->NewTerrain(KBasicString(u"FLAT"), 16, 256, 256, KBasicString(u"Grass")), 0);
        SPCAttrData look;
        EXPECT_EQ(m_pAttr->GetSkelMeshData(characterType, look), 0);
        look.m_oBoxData = SBoundingBoxData{100, 1200, 100, 0};
        m_pAttr->SetSkelMeshData(characterType, look);
        const uint16_t small[4] = {10, 2, 10, 0};
        m_pPlayer->SetPosition(KVector3{37.0f, 21.0f, 0.0f});
        m_pPlayer->SetupCollectionData(small);
        m_pPlayer->ComputeCurrentWorldMatrix();
        level->m_vecpKActor[level->m_nActiveActorList].PushBack(m_pPlayer);
        level->RegKActor(m_pPlayer, 1);
        EXPECT_EQ(m_pPlayer->m_bInOctree, 1);
        return level;
    }
    PlayerLookTest() {
        Bridge();
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(70000);
        const std::pair<uint32_t, uint16_t> items[] = {{101, 109}, {102, 110}, {103, 600}, {104, 601},
                                                       {110, 0},   {111, 113}, {112, 114}, {113, 109},
                                                       {114, 111}, {115, 4},   {116, 100}, {117, 101},
                                                       {118, 102}, {119, 602}};
        for (const auto& [id, cls] : items) m_pItems->m_arrpItemAttr[id] = LookItem(id, cls);
        m_pWeapons = Singletons().Fresh<CWeaponManager>();
        m_pWeapons->m_arrpWeaponAttr.resize(70000);
        for (uint32_t id : {110u, 115u, 62000u, 62001u, 62009u}) {
            m_pWeapons->m_arrpWeaponAttr[id] = std::make_unique<SWEAPONATTR>();
            m_pWeapons->m_arrpWeaponAttr[id]->unItemID = id;
        }
        m_pAttr = Singletons().Fresh<CPlayerAttrManager>();
        SPCAttrData look;
        look.m_strDefaultSkelAnim = KBasicString(u"MAN.ANIM");
        look.m_unUpperBodyItemID = 101;
        look.m_unLowBodyItemID = 102;
        look.m_unFaceItemID = 103;
        look.m_unHairItemID = 104;
        look.m_oBoxData = SBoundingBoxData{100, 20, 100, 0};
        for (int32_t build = 0; build < 10; ++build) m_pAttr->SetSkelMeshData(build, look);
        Singletons().Fresh<CModifyManager>();
        m_pPlayer = NewPlayer();
    }
    ~PlayerLookTest() override {
        for (KPlayerBase* player : m_vecPlayers) {
            player->Destroy();
            delete player;
        }
    }
    // The test's resource environment, held by the fixture so that it ends
    // after the destructor has destroyed the players: a player's head info
    // holds a material filed in the environment's object system, which
    // deletes it when it ends.
    ResourceTestEnvironment& Resources() { return m_Resources.emplace(); }
    KPlayerBase* NewPlayer() {
        // Not filed in the registry (the test deletes it): live, as CreateObject leaves it.
        auto* player = new KPlayerBase;
        player->m_bDestroyed = 0;
        player->SetupProperties();
        player->InitProperties();
        auto* controller = new KPlayerController;
        controller->SetPawn(player);
        player->SetController(controller);
        controller->Init();
        m_vecPlayers.push_back(player);
        return player;
    }
    // A login record of 872 bytes: type 1, "Hero", level 12, pack 40.
    static std::vector<uint8_t> LoginRecord() {
        std::vector<uint8_t> b(KPlayerBase::kLoginRecordBytes, 0);
        Put32(b, 0, uint32_t(GameState_Login::kClientVersion));
        PutName(b, 12, u"Hero");
        Put16(b, 284 + 4, 40);
        b[612 + 1] = 1;
        b[612 + 3] = 10;
        b[612 + 4] = 20;
        b[612 + 5] = 30;
        b[612 + 6] = 12;
        Put32(b, 272, 345);
        Put32(b, 276, 67);
        b[210] = 3;
        b[214] = 7;
        b[221 + 6] = 9;
        return b;
    }
    // The tail's four lists.
    static std::vector<uint8_t> Tail(uint8_t coolDowns, uint8_t states, uint8_t defeats, uint8_t items) {
        std::vector<uint8_t> t;
        auto list = [&t](uint8_t count, size_t entry, uint8_t fill) {
            t.push_back(count);
            t.push_back(0);
            for (size_t i = 0; i < count * entry; ++i) t.push_back(fill);
        };
        list(coolDowns, 4, 1);
        list(states, 16, 2);
        list(defeats, 4, 3);
        list(items, 8, 4);
        return t;
    }
    int Login(KPlayerBase* player, std::vector<uint8_t> record, const std::vector<uint8_t>& tail = {}) {
        record.insert(record.end(), tail.begin(), tail.end());
        return player->InitMainPlayerData(record.data(), int32_t(record.size()));
    }
    // A 36/4 payload: object id, type, byte, i16, i32 value.
    static CMessageReader Update(CMessageWriter& w, uint8_t type, uint8_t byte13, int16_t short14, int32_t value) {
        w.WriteU64(kLookPlayerId);
        w.WriteU8(type);
        w.WriteU8(byte13);
        w.WriteI16(short14);
        w.WriteI32(value);
        w.WriteZeros(16);
        return CMessageReader(w.Data(), size_t(w.Length()));
    }

    CItemManager* m_pItems = nullptr;
    CWeaponManager* m_pWeapons = nullptr;
    CPlayerAttrManager* m_pAttr = nullptr;
    std::optional<ResourceTestEnvironment> m_Resources;
    std::vector<KPlayerBase*> m_vecPlayers;
    KPlayerBase* m_pPlayer = nullptr;
};

// ---------------------------------------------------------------- login record

TEST_F(PlayerLookTest, ALoginRecordFillsTheMainPlayer) {
    m_pPlayer->m_bMainPlayer = 1;
    Switches().Set(FO_MAXPLAYERMANUFACTPRODUCTTYPE, 3);
    std::vector<uint8_t> record = LoginRecord();
    record[156 + 2] = 0x0A;  // group 4 bits 17 and 19: life skills 0 and 2
    record[52 + 7] = 0x80;   // group 0 bit 63
    m_pAttr->m_anLevelExp[11] = 1234;   // level 12
    m_pAttr->m_anLifeSkillExp[0] = 77;  // an unlearned life skill's level 0
    ASSERT_EQ(Login(m_pPlayer, record, Tail(1, 1, 1, 1)), 0);
    EXPECT_EQ(m_pPlayer->m_strName, u"Hero");
    EXPECT_EQ(m_pPlayer->GetCharacterType(), 1);
    EXPECT_EQ(m_pPlayer->GetLev(), 12);
    EXPECT_EQ(m_pPlayer->GetHP(), 345);
    EXPECT_EQ(m_pPlayer->GetMP(), 67);
    EXPECT_EQ(m_pPlayer->ItemState().m_nBackpackSize, 40);
    EXPECT_EQ(m_pPlayer->GetItemAreaMain()->GetTotalSize(), 40) << "the backpack opens the pack size only";
    EXPECT_EQ(m_pPlayer->GetStorageArea()->GetTotalSize(), 400);
    EXPECT_EQ(m_pPlayer->m_nMaxExp, 1234) << "the experience bar's limit of the login level";
    EXPECT_EQ(m_pPlayer->GetLifeSkillData(1), 77u);
    EXPECT_EQ(m_pPlayer->m_byGeneralPotentialLev, 3);
    // Element defence 6 at 9 is the highest potential: its aura shows.
    EXPECT_TRUE(m_pPlayer->PawnState().m_strPotentialAura.View().ends_with(u"POST01.003"))
        << std::string(m_pPlayer->PawnState().m_strPotentialAura.View().begin(),
                       m_pPlayer->PawnState().m_strPotentialAura.View().end());
    EXPECT_EQ(m_pPlayer->GetElemAtkPotentialLev(0), 7);
    EXPECT_EQ(m_pPlayer->GetElemDefPotentialLev(6), 9);
    EXPECT_EQ(m_pPlayer->GetElemDefPotentialLev(7), 0);
    EXPECT_EQ(m_pPlayer->GetGameFunctionFlag(0, 63), 1);
    const uint8_t* hair = m_pPlayer->GetHairColor();
    EXPECT_EQ(std::vector<int>(hair, hair + 4), (std::vector<int>{255, 127, 127, 127}))
        << "no hair attachment without the hair mesh: the colour stays";
    // The default body: two sections named for type 1 ("B").
    ASSERT_EQ(m_pPlayer->m_vecpMeshSection.Count(), 2);
    EXPECT_EQ(m_pPlayer->m_vecpMeshSection[0]->m_strSkelMeshResname, u"BMAN.BA1");
    EXPECT_EQ(m_pPlayer->m_vecpMeshSection[1]->m_strSkelMeshResname, u"BMAN.BA2");
    // Life skills 0 and 2 learned, then empty slots up to three.
    ASSERT_NE(m_pPlayer->m_pUnfixDBData, nullptr);
    const KVector<SLifeSkillEntry>& skills = m_pPlayer->m_pUnfixDBData->vecLifeSkill;
    ASSERT_EQ(skills.Count(), 3);
    EXPECT_EQ(skills[0].byType, 0);
    EXPECT_EQ(skills[1].byType, 2);
    EXPECT_EQ(skills[2].byType, 5);
    // The tail: one entry of each list.
    EXPECT_EQ(m_pPlayer->SkillAreaState().m_vecSkillCoolDown.Count(), 1);
    EXPECT_EQ(m_pPlayer->SkillAreaState().m_vecSkillState.Count(), 1);
    EXPECT_EQ(m_pPlayer->GetDefeatCount(0x0303), 0x0303);
    EXPECT_EQ(m_pPlayer->ItemState().m_vecItemCoolDown.Count(), 1);
}

// A login record as the server sends it: every byte numbered (i * 7 + 3),
// then the fields the set-up checks made sound (the version, a terminated
// name, the character type, a pack within the backpack, life and mana, the
// two rates as floats, the worn items: none but the sword).
std::vector<uint8_t> RecordedLoginRecord() {
    std::vector<uint8_t> b(KPlayerBase::kLoginRecordBytes);
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7 + 3);
    for (size_t spare : {4, 159, 163, 281}) b[spare] = 0;  // bytes that carry nothing
    Put32(b, 0, uint32_t(GameState_Login::kClientVersion));
    PutName(b, 12, u"Hero");
    Put16(b, 12 + 8, 0);
    Put32(b, 240, std::bit_cast<uint32_t>(1.25f));
    Put32(b, 244, std::bit_cast<uint32_t>(40.0f));
    Put32(b, 272, 345);
    Put32(b, 276, 67);
    Put16(b, 284 + 4, 40);
    std::fill(b.begin() + 340, b.begin() + 612, uint8_t(0));
    Put16(b, 340 + 16 * 6, 110);
    b[340 + 16 * 6 + 3] = 1;
    b[613] = 1;
    Put32(b, 624, 0);
    Put32(b, 628, 0);
    return b;
}

uint32_t LookLe32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint64_t LookLe64At(const std::vector<uint8_t>& b, size_t at) { return LookLe32At(b, at) | uint64_t(LookLe32At(b, at + 4)) << 32; }

TEST_F(PlayerLookTest, TheLoginRecordHoldsEveryByteAtItsPlace) {
    const std::vector<uint8_t> bytes = RecordedLoginRecord();
    SSPAWNLOGINPLAYERINFO record;
    CMessageReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(record.Read(in));
    EXPECT_EQ(in.Remaining(), 0u);
    // Written again, the record gives back every byte it was read from.
    CMessageWriter out;
    record.Write(out);
    EXPECT_EQ(std::vector<uint8_t>(out.Data(), out.Data() + out.Length()), bytes);
    // Each field at its offset.
    const std::pair<size_t, uint64_t> numbers[] = {
        {0, record.dwServerVersion}, {8, uint32_t(record.nFightValue)}, {48, record.dwMapID},
        {236, uint32_t(record.nYaw)}, {240, record.adwValue[0]},       {244, record.adwValue[1]},
        {248, record.dwBattleScore}, {252, record.dwBonusPoint},        {272, record.dwHP},
        {276, record.dwMP},          {624, record.dwFaceID},            {628, record.dwHairID}};
    for (const auto& [at, value] : numbers) EXPECT_EQ(LookLe32At(bytes, at), value) << "offset " << at;
    EXPECT_EQ(LookLe64At(bytes, 256), record.qwGold);
    EXPECT_EQ(LookLe64At(bytes, 264), record.qwSilver);
    const std::pair<size_t, uint8_t> small[] = {
        {5, record.byHostilityRule},        {6, record.byMusicRule},      {7, record.byLoginValue},
        {46, record.byWarpByte},            {47, record.byBattleGroundState}, {210, record.byGeneralPotentialLev},
        {211, record.byTutorialState},      {212, record.byHPPotentialLev}, {213, record.byMPPotentialLev},
        {613, record.byFactoryByte},        {615, record.abyHairColor[0]}, {618, record.byLevel},
        {280, record.byCareerSlot}};
    for (const auto& [at, value] : small) EXPECT_EQ(bytes[at], value) << "offset " << at;
    EXPECT_EQ(uint32_t(bytes[294] | bytes[295] << 8), record.wFlags);
    EXPECT_EQ(uint32_t(bytes[282] | bytes[283] << 8), record.wCareerSlotValue);
    const size_t groupAt[SSPAWNLOGINPLAYERINFO::kFlagGroups] = {52, 60, 92, 124, 156, 160, 164, 168, 200, 208};
    for (size_t g = 0; g < SSPAWNLOGINPLAYERINFO::kFlagGroups; ++g) {
        size_t size = 0;
        const uint8_t* group = record.FlagGroup(g, &size);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(size, size_t(KPlayerBase::kGameFunctionFlagBytes[g])) << "group " << g;
        EXPECT_EQ(std::vector<uint8_t>(group, group + size),
                  std::vector<uint8_t>(bytes.begin() + groupAt[g], bytes.begin() + groupAt[g] + size))
            << "group " << g;
    }
    size_t none = 1;
    EXPECT_EQ(record.FlagGroup(10, &none), nullptr);
    EXPECT_EQ(none, 0u);
    uint8_t block[SSPAWNLOGINPLAYERINFO::kPlayerBlockBytes], base[SSPAWNLOGINPLAYERINFO::kBaseRecordBytes];
    record.PlayerBlock(block);
    record.BaseRecord(base);
    EXPECT_EQ(std::vector<uint8_t>(block, block + sizeof block),
              std::vector<uint8_t>(bytes.begin() + 284, bytes.begin() + 340));
    EXPECT_EQ(std::vector<uint8_t>(base, base + sizeof base), std::vector<uint8_t>(bytes.begin() + 612, bytes.end()));
}

TEST_F(PlayerLookTest, TheMainPlayerTakesTheRecordedLoginRecordsValues) {
    m_pPlayer->m_bMainPlayer = 1;
    Switches().Set(FO_MAXPLAYERMANUFACTPRODUCTTYPE, 5);
    const std::vector<uint8_t> b = RecordedLoginRecord();
    KLogCapture log;
    ASSERT_EQ(Login(m_pPlayer, b, Tail(0, 0, 0, 0)), 0) << log.Dump();
    EXPECT_EQ(m_pPlayer->m_strName, u"Hero");
    EXPECT_EQ(m_pPlayer->GetCharacterType(), 1);
    EXPECT_EQ(m_pPlayer->m_CharRecord.byLoginValue, b[7]);
    EXPECT_EQ(m_pPlayer->m_nBranchNumber, b[46]);
    EXPECT_EQ(m_pPlayer->TeamState().m_wBattleGroundState, b[47]);
    EXPECT_EQ(m_pPlayer->m_byGeneralPotentialLev, b[210]);
    EXPECT_EQ(m_pPlayer->m_nTutorialState, b[211]);
    EXPECT_EQ(m_pPlayer->m_byHPPotentialLev, b[212]);
    EXPECT_EQ(m_pPlayer->m_byMPPotentialLev, b[213]);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(m_pPlayer->GetElemAtkPotentialLev(i), b[size_t(214 + i)]) << i;
        EXPECT_EQ(m_pPlayer->GetElemDefPotentialLev(i), b[size_t(221 + i)]) << i;
    }
    const size_t groupAt[SSPAWNLOGINPLAYERINFO::kFlagGroups] = {52, 60, 92, 124, 156, 160, 164, 168, 200, 208};
    for (int32_t g = 0; g < int32_t(SSPAWNLOGINPLAYERINFO::kFlagGroups); ++g)
        for (int32_t bit = 0; bit < 8 * KPlayerBase::kGameFunctionFlagBytes[g]; ++bit)
            ASSERT_EQ(m_pPlayer->GetGameFunctionFlag(g, bit), (b[groupAt[g] + size_t(bit / 8)] >> (bit % 8)) & 1)
                << "group " << g << " bit " << bit;
    EXPECT_EQ(m_pPlayer->TeamState().m_dwBattleScore, LookLe32At(b, 248));
    EXPECT_EQ(m_pPlayer->m_CharRecord.dwBonusPoint, LookLe32At(b, 252));
    EXPECT_EQ(uint64_t(m_pPlayer->m_nGold), LookLe64At(b, 256));
    EXPECT_EQ(uint64_t(m_pPlayer->m_nSilver), LookLe64At(b, 264));
    EXPECT_FLOAT_EQ(m_pPlayer->m_fRateValueA, 1.25f);
    EXPECT_FLOAT_EQ(m_pPlayer->m_fMoveSpeed, 40.0f);
    EXPECT_EQ(m_pPlayer->GetHP(), 345);
    EXPECT_EQ(m_pPlayer->GetMP(), 67);
    EXPECT_EQ(m_pPlayer->ItemState().m_nBackpackSize, 40);
    // The base record whole; the player block with the fight word in front
    // and the PVP value (bits 0-13, bit 14 the sign, held to 10000) at 10.
    EXPECT_EQ(std::vector<uint8_t>(m_pPlayer->m_abyBaseRecord, m_pPlayer->m_abyBaseRecord + KPlayerBase::kBaseRecordBytes),
              std::vector<uint8_t>(b.begin() + 612, b.end()));
    const uint16_t pvpWord = uint16_t(b[294] | b[295] << 8);
    int32_t pvp = std::min<int32_t>(pvpWord & 0x3FFF, 10000);
    if (pvpWord & 0x4000) pvp = -pvp;
    EXPECT_EQ(m_pPlayer->m_CharRecord.nPVPValue, pvp);
    std::vector<uint8_t> block(b.begin() + 284, b.begin() + 340);
    std::copy(b.begin() + 8, b.begin() + 12, block.begin());
    block[10] = uint8_t(int16_t(pvp));
    block[11] = uint8_t(uint16_t(int16_t(pvp)) >> 8);
    EXPECT_EQ(std::vector<uint8_t>(m_pPlayer->m_CharRecord.abyPlayerBlock,
                                   m_pPlayer->m_CharRecord.abyPlayerBlock + SPlayerCharRecord::kPlayerBlockBytes),
              block);
    for (int32_t p = 0; p < KPlayerBase::kLoginDollPositions; ++p)
        EXPECT_EQ(std::vector<uint8_t>(m_pPlayer->EquipState().m_abyLoginDollEquip[p], m_pPlayer->EquipState().m_abyLoginDollEquip[p] + 16),
                  std::vector<uint8_t>(b.begin() + 340 + 16 * p, b.begin() + 356 + 16 * p))
            << "position " << p;
}

// With multi-career the login record names the current career slot (280)
// and its learned-skill value (282); a new character's slot keeps its own
// career (1) and job level, so the statistics follow a real career: the
// maximum HP and MP of a level-12 Novice, not the pawn's 1 and 0.
TEST_F(PlayerLookTest, TheLoginRecordsCareerSlotGivesTheStatisticsTheirCareer) {
    CCareerManager* careers = Singletons().Fresh<CCareerManager>();
    careers->m_vecCareer.PushBack(nullptr);
    auto* novice = new SCAREERATTR;
    novice->wCareerID = 1;
    novice->bFromTable = 1;
    for (int i = 0; i < 5; ++i) novice->awBaseConst[i] = 10;
    novice->fStrFactor = novice->fConFactor = novice->fAgiFactor = novice->fIntFactor = novice->fSprFactor = 1.0f;
    careers->m_vecCareer.PushBack(novice);
    careers->LinkCareerTree();
    struct Case {
        const char* name;
        bool multiJob;
        uint8_t slot;
        uint16_t value;
        int32_t slots;
        uint16_t career;
        int32_t maxHP, maxMP;
    };
    // (12 - 2 + CON 10) x 85 and 15 x 12 + 35 x SPR 10, factors 1.
    const Case cases[] = {
        {"slot 0", true, 0, 1, 1, 1, 1700, 530},
        {"slot 2: the slots before it come too", true, 2, 7, 3, 1, 1700, 530},
        {"no multi-career: the pawn's own career, outside the table", false, 1, 1, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KPlayerBase* player = NewPlayer();
        player->m_bMainPlayer = 1;
        Switches().Set(FO_ENABLEMULTIPLEJOB, c.multiJob ? 1 : 0);
        std::vector<uint8_t> record = LoginRecord();
        record[210] = 0;  // no general potential: the career's base values alone
        record[280] = c.slot;
        Put16(record, 282, c.value);
        KLogCapture log;
        ASSERT_EQ(Login(player, record), 0) << log.Dump();
        EXPECT_EQ(player->GetMultiJobCount(), c.slots);
        EXPECT_EQ(player->GetCareer(), c.career);
        EXPECT_EQ(player->GetMaxHP(), c.maxHP);
        EXPECT_EQ(player->m_nMaxMP, c.maxMP);
        if (c.slots == 0) continue;
        EXPECT_EQ(player->JobState().m_nMultiJobIndex, c.slot);
        const SMultiJobInfo* current = player->GetMultiJobInfo(c.slot);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->LearnSkillInfo.wValue, c.value);
        EXPECT_EQ(player->GetLearnSkillInfo().wValue, c.value) << "the skill tree's unspent points";
        EXPECT_EQ(player->GetJobLev(), c.slot == 0 ? 1 : 60) << "a new slot's job level";
        EXPECT_EQ(player->GetRemainConstPoint(), 5 * 12) << "a level's points, none invested";
    }
}

TEST_F(PlayerLookTest, TheLoginRecordsWornItemsGoOnTheModel) {
    ResourceTestEnvironment& env = Resources();
    std::vector<GameTreeWriter::ArchiveObject> meshes;
    for (const char16_t* name : {u"MA0", u"LA1", u"MA3", u"MA4A", u"MA6"})
        meshes.push_back({name, ResourceTestRecord(u"AEQ", name, 64, u"mesh")});
    env.WritePackage(eResKind_StaticMesh, "AEQ", 5000, meshes);
    KPlayerBase* player = NewPlayer();
    player->m_bMainPlayer = 1;
    std::vector<uint8_t> record = LoginRecord();
    Put16(record, 340 + 16 * 6, 110);  // sword in the main hand
    record[340 + 16 * 6 + 3] = 1;
    Put16(record, 340 + 16 * 8, 111);  // shield in the off hand
    record[340 + 16 * 8 + 3] = 1;
    Put16(record, 340 + 16 * 0, 116);  // hood
    record[340 + 16 * 0 + 3] = 1;
    record[612 + 1] = 0;               // character type 0
    Put32(record, 624, 103);           // face
    Put32(record, 628, 104);           // hair
    KLogCapture log;
    ASSERT_EQ(Login(player, record), 0) << log.Dump();
    EXPECT_NE(player->m_apAttachment[7], nullptr) << "the sword on the right hand";
    EXPECT_NE(player->m_apAttachment[6], nullptr) << "the shield on the left hand";
    EXPECT_NE(player->m_apAttachment[0], nullptr) << "the hood";
    EXPECT_NE(player->m_apAttachment[KPlayerBase::kAttachFace], nullptr);
    EXPECT_NE(player->m_apAttachment[KPlayerBase::kAttachHair], nullptr);
    EXPECT_EQ(player->EquipState().m_nAttachedWeaponItemID, 110u);
    ASSERT_NE(player->GetWeaponAttr(), nullptr);
    EXPECT_EQ(player->GetWeaponAttr()->unItemID, 110u);
    const uint8_t* hair = player->GetHairColor();
    EXPECT_EQ(std::vector<int>(hair, hair + 4), (std::vector<int>{255, 10, 20, 30}));
    for (KPlayerBase* p : m_vecPlayers) {
        p->Destroy();
        delete p;
    }
    m_vecPlayers.clear();
}

// Gathering: the tool of doll position 5 goes on the right hand in place of
// the sword and the shield, and all comes back when gathering ends; at a
// crystal no tool goes on and the weapons stay.
TEST_F(PlayerLookTest, GatheringSwapsTheToolForTheWeaponsAndBack) {
    ResourceTestEnvironment& env = Resources();
    std::vector<GameTreeWriter::ArchiveObject> meshes;
    for (const char16_t* name : {u"MA0", u"LA1", u"MA3", u"MA4A", u"MA6"})
        meshes.push_back({name, ResourceTestRecord(u"AEQ", name, 64, u"mesh")});
    env.WritePackage(eResKind_StaticMesh, "AEQ", 5000, meshes);
    m_pItems->m_arrpItemAttr[120] = LookItem(120, 106);
    m_pWeapons->m_arrpWeaponAttr[110]->byAtkSpeed = 150;
    KPlayerBase* player = NewPlayer();
    player->m_bMainPlayer = 1;
    player->m_nObjectID = int64_t(kLookPlayerId);
    std::vector<uint8_t> record = LoginRecord();
    Put16(record, 340 + 16 * 6, 110);  // sword
    record[340 + 16 * 6 + 3] = 1;
    Put16(record, 340 + 16 * 8, 111);  // shield
    record[340 + 16 * 8 + 3] = 1;
    Put16(record, 340 + 16 * 5, 120);  // gathering tool
    record[340 + 16 * 5 + 3] = 1;
    record[612 + 1] = 0;
    KLogCapture log;
    ASSERT_EQ(Login(player, record), 0) << log.Dump();
    ASSERT_EQ(player->EquipState().m_nAttachedWeaponItemID, 110u);
    ASSERT_NE(player->m_apAttachment[6], nullptr);

    SInterActiveNPCData point;
    auto* herb = static_cast<KInteractiveActor*>(KObject::CreateObject(KRUNTIME_CLASS(KInteractiveActor)));
    auto* crystal = static_cast<KCrystal*>(KObject::CreateObject(KRUNTIME_CLASS(KCrystal)));
    herb->SetInterActiveNPCData(&point);
    crystal->SetInterActiveNPCData(&point);
    ValueScope<GameClientBridge*> bridge(KOrvansController::s_pBridge, &Bridge());
    Bridge().BindKActor(0x7001, 0, herb);
    Bridge().BindKActor(0x7002, 0, crystal);
    auto gather = [&](uint8_t start, uint64_t target) {
        CMessageWriter w;
        SGatherInfoUpdateRecord{kLookPlayerId, 7, start, 1, 120, target}.Write(w);
        CMessageReader r(w.Data(), size_t(w.Length()));
        return player->S2CUpdateGatherInfo(r);
    };
    player->m_fRateValueA = 0.0f;
    ASSERT_EQ(gather(1, 0x7001), 0);
    EXPECT_EQ(player->EquipState().m_nAttachedWeaponItemID, 120u) << "the tool on the right hand";
    EXPECT_NE(player->m_apAttachment[7], nullptr);
    EXPECT_EQ(player->m_apAttachment[6], nullptr) << "the shield is off";
    EXPECT_EQ(player->m_bGathering, 1);
    player->UndressGatherItem();
    EXPECT_EQ(player->EquipState().m_nAttachedWeaponItemID, 110u) << "the sword is back";
    EXPECT_NE(player->m_apAttachment[6], nullptr) << "the shield is back";
    EXPECT_EQ(player->m_bGathering, 0);
    EXPECT_FLOAT_EQ(player->m_fRateValueA, 1.5f) << "the sword's speed byte over 100";

    ASSERT_EQ(gather(1, 0x7002), 0);
    EXPECT_EQ(player->EquipState().m_nAttachedWeaponItemID, 110u) << "no tool at a crystal";
    EXPECT_NE(player->m_apAttachment[6], nullptr);
    player->UndressGatherItem();
    EXPECT_EQ(player->m_bGathering, 0) << "gathering mode ends without a tool too";
    EXPECT_EQ(player->EquipState().m_nAttachedWeaponItemID, 110u);

    Bridge().UnBind(0x7001, 0);
    Bridge().UnBind(0x7002, 0);
    herb->SetInterActiveNPCData(nullptr);
    crystal->SetInterActiveNPCData(nullptr);
    herb->Destroy();
    crystal->Destroy();
    for (KPlayerBase* p : m_vecPlayers) {
        p->Destroy();
        delete p;
    }
    m_vecPlayers.clear();
}

// A disarming state (function type 23) takes the sword off with its
// weapon record (the bare hands' row takes over) and the equipment sums are
// counted again; the shield stays. Its end puts the sword back. Every 42/4
// refreshes the main player's doll, character state and equipment windows
// and the update of type 6; a full list (42/5) the same windows.
TEST_F(PlayerLookTest, ADisarmStateTakesTheWeaponOffUntilItEnds) {
    ResourceTestEnvironment& env = Resources();
    std::vector<GameTreeWriter::ArchiveObject> meshes;
    for (const char16_t* name : {u"MA0", u"LA1", u"MA3", u"MA4A"})
        meshes.push_back({name, ResourceTestRecord(u"AEQ", name, 64, u"mesh")});
    env.WritePackage(eResKind_StaticMesh, "AEQ", 5000, meshes);
    auto* states = Singletons().Fresh<CStateManager>();
    auto* disarm = new SStateData;
    disarm->wStateID = 23;
    disarm->wStateFuncType = 23;
    disarm->nContinueTime = 60;
    states->m_mapState.InsertUniqueResize(disarm->wStateID, disarm);
    KPlayerBase* player = NewPlayer();
    player->m_bMainPlayer = 1;
    player->m_nObjectID = int64_t(kLookPlayerId);
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, player);
    std::vector<uint8_t> record = LoginRecord();
    Put16(record, 340 + 16 * 6, 110);  // sword
    record[340 + 16 * 6 + 3] = 1;
    Put16(record, 340 + 16 * 8, 111);  // shield
    record[340 + 16 * 8 + 3] = 1;
    record[612 + 1] = 0;
    KLogCapture log;
    ASSERT_EQ(Login(player, record), 0) << log.Dump();
    ASSERT_NE(player->m_apAttachment[7], nullptr);
    ASSERT_NE(player->m_apAttachment[6], nullptr);
    ASSERT_EQ(player->GetWeaponAttr(), m_pWeapons->m_arrpWeaponAttr[110].get());

    if (!KOrvansWindowManager::Exists()) Singletons().Fresh<KOrvansWindowManager>();
    static std::vector<std::string> refreshed;
    refreshed.clear();
    ValueScope<void (*)(KPlayerBase*)> doll(SPlayerWindowHooks::s_pfnUpdatePlayerDoll,
                                            [](KPlayerBase*) { refreshed.push_back("doll"); });
    ValueScope<void (*)(KPlayerBase*, int32_t)> charState(
        SPlayerWindowHooks::s_pfnUpdateCharState,
        [](KPlayerBase*, int32_t mode) { refreshed.push_back("state " + std::to_string(mode)); });
    ValueScope<void (*)(KPlayerBase*)> equipment(SPlayerWindowHooks::s_pfnUpdateEquipment,
                                                 [](KPlayerBase*) { refreshed.push_back("equipment"); });
    ValueScope<void (*)(KPawnBase*)> icons(SPlayerWindowHooks::s_pfnUpdateSkillState,
                                           [](KPawnBase*) { refreshed.push_back("icons"); });
    auto state42 = [&](uint8_t count, uint8_t action) {
        CMessageWriter w;
        SSkillStateRecord change;
        change.qwObjectID = kLookPlayerId;
        change.byCount = count;
        change.byAction = action;
        change.dwRemainTime = 60;
        change.wStateID = 23;
        change.Write(w);
        CMessageReader r(w.Data(), size_t(w.Length()));
        return player->S2CState(r);
    };
    CModifyManager* modify = CModifyManager::Instance();
    modify->m_vecUpdates.clear();
    player->m_EquipConst.m_nValue[0] = 77;  // stale sums
    ASSERT_EQ(state42(0, 0), 0);
    EXPECT_EQ(player->m_bDisarm, 1);
    EXPECT_EQ(player->m_apAttachment[7], nullptr) << "the sword is off";
    EXPECT_NE(player->m_apAttachment[6], nullptr) << "the shield stays";
    EXPECT_EQ(player->GetWeaponAttr(), m_pWeapons->m_arrpWeaponAttr[62000u + player->m_byCharType].get())
        << "bare hands";
    EXPECT_EQ(player->m_EquipConst.m_nValue[0], 0) << "the equipment sums were counted again";
    EXPECT_EQ(refreshed, (std::vector<std::string>{"doll", "state 0", "equipment", "icons"}));
    ASSERT_FALSE(modify->m_vecUpdates.empty());
    EXPECT_EQ(modify->m_vecUpdates.back(), (std::pair<const void*, int32_t>{player, 6}));

    refreshed.clear();
    ASSERT_EQ(state42(1, 2), 0);
    EXPECT_EQ(player->m_bDisarm, 0);
    EXPECT_NE(player->m_apAttachment[7], nullptr) << "the sword is back";
    EXPECT_EQ(player->EquipState().m_nAttachedWeaponItemID, 110u);
    EXPECT_EQ(player->GetWeaponAttr(), m_pWeapons->m_arrpWeaponAttr[110].get());
    EXPECT_EQ(refreshed, (std::vector<std::string>{"doll", "state 0", "equipment", "icons"}));

    // The full list: the same windows for the main player.
    refreshed.clear();
    CMessageWriter list;
    list.WriteU64(kLookPlayerId);
    list.WriteU8(1);
    list.WriteZeros(3);
    list.WriteU16(23);
    list.WriteU16(0);
    list.WriteU32(30);
    list.WriteZeros(8);
    CMessageReader full(list.Data(), size_t(list.Length()));
    ASSERT_EQ(player->S2CUpdateSkillState(full), 0);
    EXPECT_EQ(player->m_bDisarm, 1);
    EXPECT_EQ(player->m_apAttachment[7], nullptr);
    EXPECT_EQ(refreshed, (std::vector<std::string>{"doll", "state 0", "equipment", "icons"}));
    player->ClearSkillStates();
}

// Every motion of the main player refreshes its shortcut windows (the pet
// bots' bars, whose skills hang on the pawn's motion), with or without an
// entry for the number; other pawns refresh nothing.
TEST_F(PlayerLookTest, TheMainPlayersMotionsRefreshItsShortcuts) {
    static int refreshed = 0;
    refreshed = 0;
    ValueScope<void (*)()> bot(SPlayerPetHooks::s_pfnRefreshShownBot, [] { ++refreshed; });
    Switches().Set(FO_ENABLEPETSYS, 1);
    m_pPlayer->SetMotion(150, 0.0, 1, 0.1f);
    EXPECT_EQ(refreshed, 0) << "not the main player";
    m_pPlayer->m_bMainPlayer = 1;
    m_pPlayer->SetMotion(150, 0.0, 1, 0.1f);
    EXPECT_EQ(refreshed, 1) << "a number without an entry";
    m_pPlayer->SetMotion(0, 0.0, 1, 0.1f);
    EXPECT_EQ(refreshed, 2);
    m_pPlayer->m_bMainPlayer = 0;
}

// The second pet-bot window is refreshed only with the pet system on.
TEST_F(PlayerLookTest, TheSecondBotWindowFollowsThePetSystem) {
    static int first = 0, second = 0;
    first = second = 0;
    ValueScope<void (*)()> bot(SPlayerPetHooks::s_pfnRefreshShownBot, [] { ++first; });
    ValueScope<void (*)()> bot2(SPlayerPetHooks::s_pfnRefreshShownBot2, [] { ++second; });
    Switches().Set(FO_ENABLECHINAPETBOTUI, 1);
    m_pPlayer->UpdateShortcutUI();
    EXPECT_EQ(first + second, 0);
    Switches().Set(FO_ENABLEPETSYS, 1);
    m_pPlayer->UpdateShortcutUI();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// The ride restriction hides the weapons while it is set; cleared, they
// show again, except on mount item 5121 while they are hidden.
TEST_F(PlayerLookTest, TheRideRestrictionLocksTheWeaponsVisibility) {
    ResourceTestEnvironment& env = Resources();
    env.WritePackage(eResKind_StaticMesh, "AEQ", 5000, {{u"MA0", ResourceTestRecord(u"AEQ", u"MA0", 64, u"mesh")}});
    KPlayerBase* player = NewPlayer();
    std::vector<uint8_t> record = LoginRecord();
    Put16(record, 340 + 16 * 6, 110);
    record[340 + 16 * 6 + 3] = 1;
    record[612 + 1] = 0;
    ASSERT_EQ(Login(player, record), 0);
    KActor* sword = player->m_apAttachment[7];
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(player->IsWeaponHidden(), 0);
    player->SetRideRestriction(1);
    EXPECT_EQ(sword->m_bHide, 1);
    EXPECT_EQ(player->GetRideRestriction(), 1);
    player->HideWeapon(0);
    EXPECT_EQ(sword->m_bHide, 1) << "locked while restricted";
    player->SetRideRestriction(0);
    EXPECT_EQ(sword->m_bHide, 0) << "shown again";
    struct Case {
        int32_t mount;
        int32_t hiddenBefore, hiddenAfter;
    } const cases[] = {{5121, 1, 1}, {5121, 0, 0}, {5001, 1, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mount);
        player->m_nRideItemID = c.mount;
        player->HideWeapon(c.hiddenBefore);
        player->SetRideRestriction(0);
        EXPECT_EQ(sword->m_bHide, c.hiddenAfter);
    }
    player->m_nRideItemID = 0;
    KPlayerBase* bare = NewPlayer();
    EXPECT_EQ(bare->IsWeaponHidden(), 1) << "no weapon part counts as hidden";
}

// A weapon put on while the pawn sheathes (motion 0 or 30) is hidden at
// once; one put on while a motion hides the weapon is hidden again by that
// motion, played anew.
TEST_F(PlayerLookTest, SheathingAndWeaponHidingMotionsCoverANewWeapon) {
    ResourceTestEnvironment& env = Resources();
    env.WritePackage(eResKind_StaticMesh, "AEQ", 5000, {{u"MA0", ResourceTestRecord(u"AEQ", u"MA0", 64, u"mesh")}});
    SCHARACTERTYPE_MOTION_ATTR table;
    for (int32_t n = 0; n < 8; ++n) {
        auto* m = new SCHARACTER_MOTION;
        m->nMotionKey = n;
        m->strAnimName = KBasicString(u"B00");
        m->bFlag1 = n == 5 ? 1 : 0;
        table.vecCommon.PushBack(m);
    }
    KPlayerBase* player = NewPlayer();
    player->SetCharacterMotionAttr(&table);
    struct SCase {
        int32_t motion;
        int32_t hidden;
    } const cases[] = {{0, 1}, {30, 1}, {6, 0}, {5, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.motion);
        player->SetMotion(c.motion, 0.0, 0, 0.1f);
        ASSERT_EQ(player->AttachEquip(110, 17), 1);
        ASSERT_NE(player->m_apAttachment[7], nullptr);
        EXPECT_EQ(player->m_apAttachment[7]->m_bHide, c.hidden);
    }
    EXPECT_EQ(player->m_byWeaponHiddenByMotion, 1) << "the replayed motion holds the weapon hidden";
    EXPECT_EQ(player->m_nPlayMotionEndEvent, 5);
    player->SetMotion(6, 0.0, 0, 0.1f);
    EXPECT_EQ(player->m_apAttachment[7]->m_bHide, 0) << "the next motion shows it again";
    player->m_pMotionAttr = nullptr;
}

// Re-applying a weapon-hiding motion (the motion record or the weapon set
// changed) keeps the weapon held by that motion, so the next motion that
// does not hide it shows it again.
TEST_F(PlayerLookTest, AReappliedHidingMotionStillHandsTheWeaponBack) {
    ResourceTestEnvironment& env = Resources();
    env.WritePackage(eResKind_StaticMesh, "AEQ", 5000, {{u"MA0", ResourceTestRecord(u"AEQ", u"MA0", 64, u"mesh")}});
    struct SCase {
        const char16_t* play;
        const char16_t* loop;
        uint8_t heldBy;
    } const cases[] = {{u"B00", u"B01", 2}, {u"B00", u"", 1}, {u"", u"B01", 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::u16string_view(c.play).size() << std::u16string_view(c.loop).size());
        SCHARACTERTYPE_MOTION_ATTR table;
        for (int32_t n = 0; n < 8; ++n) {
            auto* m = new SCHARACTER_MOTION;
            m->nMotionKey = n;
            m->strAnimName = KBasicString(n == 5 ? c.play : u"B00");
            m->strSecondName = KBasicString(n == 5 ? c.loop : u"");
            m->bFlag1 = n == 5 ? 1 : 0;
            m->bFlag2 = n == 5 ? 1 : 0;
            table.vecCommon.PushBack(m);
        }
        KPlayerBase* player = NewPlayer();
        ASSERT_EQ(player->AttachEquip(110, 17), 1);
        KActor* sword = player->m_apAttachment[7];
        ASSERT_NE(sword, nullptr);
        player->SetCharacterMotionAttr(&table);
        player->SetMotion(5, 0.0, 0, 0.1f);
        EXPECT_EQ(sword->m_bHide, 1);
        player->TransferMotionSector();
        EXPECT_EQ(sword->m_bHide, 1) << "still hidden by the motion";
        EXPECT_EQ(player->m_byWeaponHiddenByMotion, c.heldBy);
        EXPECT_EQ(player->m_byCloakHiddenByMotion, c.heldBy);
        player->SetMotion(6, 0.0, 0, 0.1f);
        EXPECT_EQ(sword->m_bHide, 0) << "the next motion shows it again";
        EXPECT_EQ(player->m_byWeaponHiddenByMotion, 0);
        player->m_pMotionAttr = nullptr;
    }
}

TEST_F(PlayerLookTest, MalformedLoginRecordsAreClampedOrDropped) {
    KLogCapture log;
    // A short record is refused.
    std::vector<uint8_t> shortRecord(KPlayerBase::kLoginRecordBytes - 1, 0);
    EXPECT_EQ(m_pPlayer->InitMainPlayerData(shortRecord.data(), int32_t(shortRecord.size())), -1);
    EXPECT_TRUE(log.Contains(u"login record of 871 bytes, 872 needed"));
    // A name without terminator keeps 16 units; PVP and pack size are held.
    std::vector<uint8_t> record = LoginRecord();
    PutName(record, 12, u"ABCDEFGHIJKLMNOPQ");
    Put16(record, 294, 0x3FFF);  // 16383 -> 10000
    Put16(record, 284 + 4, 500);
    // The state list claims 5 entries; 2 arrive.
    std::vector<uint8_t> tail = Tail(0, 2, 0, 0);
    tail[2] = 5;
    tail.resize(tail.size() - 4);  // cut the empty lists after it
    ASSERT_EQ(Login(m_pPlayer, record, tail), 0);
    EXPECT_EQ(m_pPlayer->m_strName, u"ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(log.Contains(u"name is not terminated"));
    EXPECT_EQ(m_pPlayer->m_CharRecord.nPVPValue, 10000);
    EXPECT_EQ(m_pPlayer->ItemState().m_nBackpackSize, KPlayerBase::kBackpackSlots);
    EXPECT_TRUE(log.Contains(u"pack size 500 held to 140"));
    EXPECT_EQ(m_pPlayer->SkillAreaState().m_vecSkillState.Count(), 2);
    EXPECT_TRUE(log.Contains(u"list 1 holds 5 entries, 2 received"));
}

TEST_F(PlayerLookTest, LoginTailListsAreBoundedByTheBytesReceived) {
    // Counts of entries kept per list (cool-downs, states, defeats, item
    // cool-downs) and the log line the tail leaves.
    struct SCase {
        const char* name;
        std::vector<uint8_t> tail;
        int32_t coolDowns, states, defeats, items;
        const char16_t* line;
    };
    std::vector<uint8_t> cutFirst = Tail(3, 0, 0, 0);
    cutFirst.resize(2 + 4 + 3);  // one whole cool-down, three bytes of the next
    std::vector<uint8_t> oddByte = Tail(1, 1, 0, 0);
    oddByte.resize(2 + 4 + 2 + 16 + 1);  // a byte where list 2's head should be
    std::vector<uint8_t> cutLast = Tail(1, 1, 1, 4);
    cutLast.resize(cutLast.size() - 8 - 3);  // two whole item cool-downs arrive
    std::vector<uint8_t> lyingState = Tail(0, 1, 0, 0);
    lyingState[2] = 255;  // claims 255 states, one arrives; the lists after it are dropped
    const SCase cases[] = {
        {"no tail", {}, 0, 0, 0, 0, u"login tail ends before list 0"},
        {"one byte", {1}, 0, 0, 0, 0, u"login tail ends before list 0"},
        {"cool-downs cut", cutFirst, 1, 0, 0, 0, u"list 0 holds 3 entries, 1 received"},
        {"a byte after list 1", oddByte, 1, 1, 0, 0, u"login tail ends before list 2"},
        {"item cool-downs cut", cutLast, 1, 1, 1, 2, u"list 3 holds 4 entries, 2 received"},
        {"a lying state count", lyingState, 0, 1, 0, 0, u"list 1 holds 255 entries, 1 received"},
    };
    for (const SCase& c : cases) {
        KPlayerBase* player = NewPlayer();
        player->m_bMainPlayer = 1;
        KLogCapture log;
        ASSERT_EQ(Login(player, LoginRecord(), c.tail), 0) << c.name;
        EXPECT_EQ(player->SkillAreaState().m_vecSkillCoolDown.Count(), c.coolDowns) << c.name;
        EXPECT_EQ(player->SkillAreaState().m_vecSkillState.Count(), c.states) << c.name;
        EXPECT_EQ(int32_t(player->EntitleState().m_vecDefeatData.Count()), c.defeats) << c.name;
        EXPECT_EQ(player->ItemState().m_vecItemCoolDown.Count(), c.items) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name << "\n" << log.Dump();
    }
    // The entries' values arrive in their fields.
    std::vector<uint8_t> tail;
    auto put = [&tail](std::initializer_list<uint8_t> bytes) { tail.insert(tail.end(), bytes); };
    put({1, 0, 0x21, 0, 15, 0});                                                  // group 0x21, 1.5 s
    put({1, 0, 0x0C, 0, 0, 0, 0x10, 0, 0, 0, 0xFE, 0xFF, 3, 0, 0, 0, 0, 0});      // state 12
    put({1, 0, 0x07, 0x01, 4, 0});                                                // NPC 0x107 four times
    put({1, 0, 0x89, 0x13, 0, 0, 0, 0, 0x20, 0x41});                              // item 5001, 10 s
    auto* states = Singletons().Fresh<CStateManager>();
    auto* twelve = new SStateData;
    twelve->wStateID = 12;
    states->m_mapState.InsertUniqueResize(12, twelve);
    KPlayerBase* player = NewPlayer();
    player->m_bMainPlayer = 1;
    ASSERT_EQ(Login(player, LoginRecord(), tail), 0);
    // The listed state is applied on the pawn with its time and values.
    ASSERT_EQ(player->m_vecpSkillState.Count(), 1);
    EXPECT_EQ(player->m_vecpSkillState[0]->GetStateID(), 12);
    EXPECT_EQ(player->m_vecpSkillState[0]->m_nRemainSec, 16u);
    EXPECT_EQ(player->m_vecpSkillState[0]->m_nValue1, -2);
    EXPECT_EQ(player->m_vecpSkillState[0]->m_nValue2, 3);
    ASSERT_EQ(player->SkillAreaState().m_vecSkillCoolDown.Count(), 1);
    EXPECT_EQ(player->SkillAreaState().m_vecSkillCoolDown[0].wGroup, 0x21);
    EXPECT_FLOAT_EQ(player->SkillAreaState().m_vecSkillCoolDown[0].fSeconds, 1.5f);
    ASSERT_EQ(player->SkillAreaState().m_vecSkillState.Count(), 1);
    EXPECT_EQ(player->SkillAreaState().m_vecSkillState[0], (SPlayerSkillState{12, 16, -2, 3}));
    EXPECT_EQ(player->GetDefeatCount(0x107), 4);
    ASSERT_EQ(player->ItemState().m_vecItemCoolDown.Count(), 1);
    EXPECT_EQ(player->ItemState().m_vecItemCoolDown[0], (SItemCoolDownEntry{5001, 10.0f}));
}

TEST_F(PlayerLookTest, LoginPVPWordGivesSignedValues) {
    struct SCase {
        uint16_t word;
        int32_t value;
        int32_t tint;
        uint32_t colour;  // the model's PVP colour (255: none)
    };
    Switches().Set(FO_ENABLEPVPBLENDCOLOR, 1);
    // The evil title of a negative value: its record is the tint's colour.
    ValueScope<decltype(SPvpHooks::s_pfnEvilTitle)> title(
        SPvpHooks::s_pfnEvilTitle, +[](int32_t value, uint8_t (&out)[4]) -> int32_t {
            out[0] = 0x21;
            out[1] = uint8_t(-value);
            return value < 0 ? 1 : 0;
        });
    for (const SCase& c : {SCase{0x4005, -5, 1, 0x0521}, SCase{0x0005, 5, 0, 255},
                           SCase{0x7FFF, -10000, 1, 0x1021}}) {
        KPlayerBase* player = NewPlayer();
        std::vector<uint8_t> record = LoginRecord();
        Put16(record, 294, c.word);
        ASSERT_EQ(Login(player, record), 0);
        EXPECT_EQ(player->m_CharRecord.nPVPValue, c.value) << c.word;
        EXPECT_EQ(player->PawnState().m_bEvilTint, c.tint) << c.word;
        EXPECT_EQ(player->m_bPVPColor, c.tint) << c.word;
        EXPECT_EQ(player->m_dwPVPColor, c.colour) << c.word;
    }
}

TEST_F(PlayerLookTest, FlagGroupsAreBoundedByTheirSizes) {
    ASSERT_EQ(m_pPlayer->CreateUnfixDBData(), 0);
    const int sizes[KPlayerBase::kFlagGroups] = {8, 32, 32, 32, 3, 3, 4, 32, 8, 2, 8};
    for (int g = 0; g < KPlayerBase::kFlagGroups; ++g) {
        const int last = sizes[g] * 8 - 1;
        EXPECT_EQ(m_pPlayer->SetGameFunctionFlag(g, last, 1), 0) << g;
        EXPECT_EQ(m_pPlayer->GetGameFunctionFlag(g, last), 1) << g;
        EXPECT_EQ(m_pPlayer->SetGameFunctionFlag(g, last + 1, 1), -1) << g;
        EXPECT_EQ(m_pPlayer->GetGameFunctionFlag(g, last + 1), 0) << g;
    }
    EXPECT_EQ(m_pPlayer->SetGameFunctionFlag(11, 0, 1), -1);
    EXPECT_EQ(m_pPlayer->GetGameFunctionFlag(4, 24), 0);
    EXPECT_EQ(m_pPlayer->GetGameFunctionFlag(4, 23), 1);
    m_pPlayer->SetGameFunctionFlag(4, 9, 1);
    int32_t type = -1;
    EXPECT_EQ(m_pPlayer->GetManufactType(type), 0);
    EXPECT_EQ(type, 9);
}

TEST_F(PlayerLookTest, LifeSkillRefreshKeepsLearnedFirst) {
    Switches().Set(FO_MAXPLAYERMANUFACTPRODUCTTYPE, 3);
    ASSERT_EQ(m_pPlayer->CreateUnfixDBData(), 0);
    m_pPlayer->SetGameFunctionFlag(4, 18, 1);  // skill 1
    m_pPlayer->SetGameFunctionFlag(4, 20, 1);  // skill 3
    m_pPlayer->InitUnfixDB_LifeSkill();
    auto types = [this] {
        std::vector<int> out;
        for (const SLifeSkillEntry& e : m_pPlayer->m_pUnfixDBData->vecLifeSkill) out.push_back(e.byType);
        return out;
    };
    EXPECT_EQ(types(), (std::vector<int>{1, 3, 5}));
    m_pPlayer->SetGameFunctionFlag(4, 18, 0);
    static int32_t s_pageRefreshes = 0;
    s_pageRefreshes = 0;
    ValueScope<void (*)()> page(SCharacterPageHooks::s_pfnUpdateShownLifeSkillPage, [] { ++s_pageRefreshes; });
    m_pPlayer->RefreshLifeSkillData();
    EXPECT_EQ(types(), (std::vector<int>{3, 5, 5}));
    // The shown life-skill page follows, without the modify manager's
    // windows (the mission record and NPC talk windows are not there).
    EXPECT_EQ(s_pageRefreshes, 1);
    m_pPlayer->SetGameFunctionFlag(4, 17, 1);
    m_pPlayer->RefreshLifeSkillData();
    EXPECT_EQ(types(), (std::vector<int>{3, 0, 5}));
    EXPECT_EQ(m_pPlayer->m_pUnfixDBData->vecLifeSkill[1].byLev, 1);
}

// Group 5: the monster book's flag asks for the titles again (groups 4
// and 0 without the selection rule), the mall backpack pages redraw the
// backpack; other bits and a cleared book flag do neither.
TEST_F(PlayerLookTest, GroupFiveFlagsRefreshTheirWindows) {
    m_pPlayer->m_bMainPlayer = 1;
    ASSERT_EQ(Login(m_pPlayer, LoginRecord()), 0);
    Switches().Set(FO_ENABLENEWENTITLE, 1);
    Singletons().Fresh<CEntitleManager>();
    Singletons().Fresh<KOrvansWindowManager>();
    static int32_t s_backpackRefreshes = 0;
    s_backpackRefreshes = 0;
    ValueScope<void (*)(KPlayerBase*)> backpack(SPlayerWindowHooks::s_pfnUpdateBackpack,
                                               [](KPlayerBase*) { ++s_backpackRefreshes; });
    struct SCase {
        uint8_t bit;
        uint8_t on;
        size_t titleRequests;
        int32_t backpackRefreshes;
    };
    const SCase cases[] = {{5, 1, 2, 0}, {5, 0, 0, 0}, {18, 1, 0, 1}, {21, 0, 0, 1}, {20, 1, 0, 0}};
    for (const SCase& c : cases) {
        Sent().Clear();
        s_backpackRefreshes = 0;
        CMessageWriter w;
        w.WriteU64(kLookPlayerId);
        w.WriteU8(9);
        w.WriteU8(5);
        w.WriteU8(c.bit);
        w.WriteU8(c.on);
        w.WriteZeros(4);
        CMessageReader reader(w.Data(), size_t(w.Length()));
        EXPECT_EQ(m_pPlayer->UpdatePawnInfo(reader), 0);
        EXPECT_EQ(m_pPlayer->GetGameFunctionFlag(5, c.bit), c.on) << int(c.bit);
        size_t titles = 0;
        for (const SSentGameMessage& sent : Sent().Sent())
            if (sent.mainType == eMainFuncType_Entitle && sent.byCmdType == 6) ++titles;
        EXPECT_EQ(titles, c.titleRequests) << int(c.bit) << " " << int(c.on);
        EXPECT_EQ(s_backpackRefreshes, c.backpackRefreshes) << int(c.bit);
    }
}

// Group 6, bit 0 opens the deity-key functions: the state window's
// deity-key button shows its effect, once per opening; a cleared flag, an
// other bit or an other group spawns nothing.
TEST_F(PlayerLookTest, TheDeityKeyFlagLightsTheStateWindowsDeityKeyButton) {
    m_pPlayer->m_bMainPlayer = 1;
    ASSERT_EQ(Login(m_pPlayer, LoginRecord()), 0);
    static int32_t s_effects = 0;
    ValueScope<void (*)()> effect(SStateWindowHooks::s_pfnSpawnDeityKeyEffect, [] { ++s_effects; });
    struct SCase {
        uint8_t group, bit, on;
        int32_t effects;
    } const cases[] = {{6, 0, 1, 1}, {6, 0, 0, 0}, {6, 1, 1, 0}, {7, 0, 1, 0}};
    for (const SCase& c : cases) {
        s_effects = 0;
        CMessageWriter w;
        w.WriteU64(kLookPlayerId);
        w.WriteU8(9);
        w.WriteU8(c.group);
        w.WriteU8(c.bit);
        w.WriteU8(c.on);
        w.WriteZeros(4);
        CMessageReader reader(w.Data(), size_t(w.Length()));
        EXPECT_EQ(m_pPlayer->UpdatePawnInfo(reader), 0);
        EXPECT_EQ(s_effects, c.effects) << int(c.group) << " " << int(c.bit) << " " << int(c.on);
    }
}

TEST_F(PlayerLookTest, AGroupNineTipSendsTheGiftMail) {
    m_pPlayer->m_bMainPlayer = 1;
    ASSERT_EQ(Login(m_pPlayer, LoginRecord()), 0);
    ValueScope<int32_t> language(KSystemConfig::Instance()->m_nNowLanguage, 0);
    ScratchGameTree tree("playerlook");
    GameTextTables tables;
    tables.Write(tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    auto tip = std::make_unique<SEventTipData>();
    tip->m_byType = 2;
    tip->m_byFlag = 3;
    tip->m_strSubject = KBasicString(u"Hi");
    tip->m_nNpcID = 77;    // the gift value
    tip->m_nContentID = 2;  // "Done"
    Singletons().Fresh<CEventTipManager>()->m_vecEventTipData.push_back(std::move(tip));
    // A 36/4 type-9 update of group 9, bit 3, set or cleared.
    auto flagUpdate = [](CMessageWriter& w, uint8_t on) {
        w.WriteU64(kLookPlayerId);
        w.WriteU8(9);
        w.WriteU8(9);
        w.WriteU8(3);
        w.WriteU8(on);
        w.WriteZeros(4);
    };
    CMessageWriter w;
    flagUpdate(w, 1);
    CMessageReader reader(w.Data(), size_t(w.Length()));
    EXPECT_EQ(m_pPlayer->UpdatePawnInfo(reader), 0);
    EXPECT_EQ(m_pPlayer->GetGameFunctionFlag(9, 3), 1);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& mail = Sent().Sent()[0];
    EXPECT_EQ(mail.mainType, eMainFuncType_Mail);
    EXPECT_EQ(mail.byCmdType, 0);
    ASSERT_EQ(mail.payload.size(), size_t(264 + 2 * 4 - 4));
    EXPECT_EQ(mail.payload[0], 2);   // subject length
    EXPECT_EQ(mail.payload[2], 4);   // receiver length ("Hero")
    EXPECT_EQ(mail.payload[4], 'H');
    EXPECT_EQ(mail.payload[166], 'H');
    EXPECT_EQ(mail.payload[200], 2);
    EXPECT_EQ(mail.payload[201], 1);
    EXPECT_EQ(mail.payload[202], 77);
    EXPECT_EQ(mail.payload[256], 4);  // content length
    EXPECT_EQ(mail.payload[258], 'D');
    // A cleared flag of the tip asks for its mail too.
    Sent().Clear();
    CMessageWriter cleared;
    flagUpdate(cleared, 0);
    CMessageReader clearing(cleared.Data(), size_t(cleared.Length()));
    EXPECT_EQ(m_pPlayer->UpdatePawnInfo(clearing), 0);
    EXPECT_EQ(m_pPlayer->GetGameFunctionFlag(9, 3), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, eMainFuncType_Mail);
    // A subject one character too long sends nothing and answers -1.
    Sent().Clear();
    CEventTipManager::Instance()->m_vecEventTipData[0]->m_strSubject = KBasicString(std::u16string(81, u'x').c_str());
    EXPECT_EQ(m_pPlayer->S2CSetGameFuncFlag(reader), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

// ---------------------------------------------------------------- 36/4

TEST_F(PlayerLookTest, UpdateTypesReachTheirHandlers) {
    struct SCase {
        uint8_t type;
        const char16_t* handler;  // null: logged, no handler
    };
    const SCase cases[] = {{0, u"S2CSetExp"},  {3, u"SetHP"},     {5, u"S2CChangeState"},   {9, u"S2CSetGameFuncFlag"},
                           {16, nullptr},      {17, nullptr},     {22, u"SetGMLevel"},      {27, nullptr},
                           {36, nullptr},      {40, nullptr},     {46, u"S2CSetMarriageExp"}, {47, nullptr}};
    for (const SCase& c : cases) {
        const char16_t* name = PlayerRules::UpdatePawnInfoHandlerName(c.type);
        if (c.handler) {
            ASSERT_NE(name, nullptr) << int(c.type);
            EXPECT_EQ(std::u16string(name), std::u16string(c.handler)) << int(c.type);
        } else {
            EXPECT_EQ(name, nullptr) << int(c.type);
            KLogCapture log;
            CMessageWriter w;
            CMessageReader reader = Update(w, c.type, 0, 0, 0);
            EXPECT_EQ(m_pPlayer->UpdatePawnInfo(reader), 0);
            EXPECT_TRUE(log.Contains(u"byGamePlay_ConstType = " + std::u16string(1, u'0' + c.type / 10) +
                                     std::u16string(1, u'0' + c.type % 10)))
                << int(c.type);
        }
    }
}

TEST_F(PlayerLookTest, SmallUpdatesChangeOnlyTheirValue) {
    CMessageWriter w1;
    CMessageReader gm = Update(w1, 22, 5, 0, 0);
    m_pPlayer->UpdatePawnInfo(gm);
    EXPECT_EQ(m_pPlayer->PawnState().m_byGMLevel, 5);
    EXPECT_EQ(m_pPlayer->GetHP(), 100);
    // The ring bar opens as many slots as the update names, 1 to 4 only.
    static std::vector<int32_t> s_ringBarSizes;
    s_ringBarSizes.clear();
    ValueScope<void (*)(int32_t)> ringHook(SEquipWindowHooks::s_pfnRingBarSetOpenSize,
                                          [](int32_t count) { s_ringBarSizes.push_back(count); });
    for (uint8_t rings : {0, 5}) {
        CMessageWriter w;
        CMessageReader ring = Update(w, 38, rings, 0, 0);
        m_pPlayer->UpdatePawnInfo(ring);
        EXPECT_EQ(m_pPlayer->PawnState().m_byOpenRings, 0) << int(rings);
    }
    EXPECT_TRUE(s_ringBarSizes.empty());
    CMessageWriter w4;
    CMessageReader threeRings = Update(w4, 38, 3, 0, 0);
    m_pPlayer->UpdatePawnInfo(threeRings);
    EXPECT_EQ(m_pPlayer->PawnState().m_byOpenRings, 3);
    EXPECT_EQ(s_ringBarSizes, std::vector<int32_t>{3});
    CMessageWriter w2;
    CMessageReader hp = Update(w2, 3, 0, 0, 4321);
    m_pPlayer->UpdatePawnInfo(hp);
    EXPECT_EQ(m_pPlayer->GetHP(), 4321);
    ASSERT_FALSE(CModifyManager::Instance()->m_vecUpdates.empty());
    EXPECT_EQ(CModifyManager::Instance()->m_vecUpdates.back().second, 1);
    CMessageWriter w3;
    CMessageReader layer = Update(w3, 24, 0, 7, 0);
    m_pPlayer->UpdatePawnInfo(layer);
    EXPECT_EQ(m_pPlayer->PawnState().m_wMapLayer, 7);
}

TEST_F(PlayerLookTest, TheStallBlockLiesEndToEndAfterTheTypeByte) {
    CMessageWriter w;
    w.WriteU64(kLookPlayerId);
    w.WriteU8(8);
    w.WriteZeros(3);
    w.WriteU64(0x0102030405060708ull);  // message offset 16
    const std::u16string name = u"My Stall Name 123";  // 17 units, no terminator: 16 kept
    for (char16_t c : name) w.WriteU16(uint16_t(c));
    const std::u16string text = u"Cheap swords";
    for (size_t i = 0; i < 33; ++i) w.WriteU16(i < text.size() ? uint16_t(text[i]) : 0);
    CMessageReader reader(w.Data(), size_t(w.Length()));
    EXPECT_EQ(m_pPlayer->UpdatePawnInfo(reader), 0);
    EXPECT_EQ(m_pPlayer->TradeState().m_qwStallOwnerID, 0x0102030405060708ull);
    EXPECT_EQ(m_pPlayer->TradeState().m_strStallName, u"My Stall Name 12");
    EXPECT_EQ(m_pPlayer->TradeState().m_strStallMessage, u"Cheap swords");
    // One byte short: dropped.
    KLogCapture log;
    CMessageReader shortReader(w.Data(), size_t(w.Length() - 1));
    m_pPlayer->TradeState().m_strStallName = KBasicString(u"kept");
    m_pPlayer->UpdatePawnInfo(shortReader);
    EXPECT_EQ(m_pPlayer->TradeState().m_strStallName, u"kept");
}

// ---------------------------------------------------------------- tick

TEST_F(PlayerLookTest, BlinksFollowTheDrawnPause) {
    // A face part to blink: any actor in the face slot.
    auto* face = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    m_pPlayer->m_apAttachment[KPlayerBase::kAttachFace] = face;
    Platform::SRand(1);
    std::vector<double> pauses;
    for (int i = 0; i < 400 && pauses.size() < 12; ++i) {
        const int32_t before = m_pPlayer->PawnState().m_nFaceBlinkCount;
        m_pPlayer->Tick(0.1);
        if (m_pPlayer->PawnState().m_nFaceBlinkCount != before) pauses.push_back(m_pPlayer->PawnState().m_dBlinkCountdown);
    }
    ASSERT_GE(pauses.size(), 4u);
    for (size_t i = 0; i + 1 < pauses.size(); ++i) {
        const double p = pauses[i];
        if (p == 4.0 || p == 5.0) EXPECT_DOUBLE_EQ(pauses[i + 1], 0.3) << i;
        else if (p != 0.3) EXPECT_TRUE(p == 2.0 || p == 3.0) << p;
        if (p == 2.0 || p == 3.0) EXPECT_NE(pauses[i + 1], 0.3) << i;
    }
    m_pPlayer->m_apAttachment[KPlayerBase::kAttachFace] = nullptr;
    face->Destroy();  // the registry frees it
}

TEST_F(PlayerLookTest, TheTickHoldsTimersAndLimits) {
    m_pPlayer->JobState().m_bMultiJobRunning = 1;
    m_pPlayer->JobState().m_byMultiJobRate = 200;
    m_pPlayer->EquipState().m_anEquipUseCount[3] = 4;
    Switches().Set(FO_SETLIMITEQUIPTIME, std::bit_cast<int32_t>(5.0f));  // a float value
    m_pPlayer->Tick(100.0);
    EXPECT_EQ(m_pPlayer->JobState().m_dMultiJobTime, KPlayerBase::kMultiJobTimeLimit);
    EXPECT_EQ(m_pPlayer->EquipState().m_anEquipUseCount[3], 0) << "the first tick clears the counters";
    m_pPlayer->EquipState().m_anEquipUseCount[3] = 2;
    m_pPlayer->Tick(1.0);
    EXPECT_EQ(m_pPlayer->EquipState().m_anEquipUseCount[3], 2);
    m_pPlayer->Tick(4.5);
    EXPECT_EQ(m_pPlayer->EquipState().m_anEquipUseCount[3], 0);
}

TEST_F(PlayerLookTest, HideAllPlayersHidesEveryPlayer) {
    ValueScope<int32_t> hideAll(KPawnBase::s_bHideAllPawns, 1);
    EXPECT_EQ(m_pPlayer->IsReallyHide(), 1);
    EXPECT_EQ(m_pPlayer->Render(nullptr, nullptr, 0), 0);
    EXPECT_EQ(m_pPlayer->PostRender(nullptr, nullptr), 0);
    EXPECT_EQ(m_pPlayer->PawnState().m_bHideAllPlayersCached, 1);
    KPawnBase::s_bHideAllPawns = 0;
    m_pPlayer->Render(nullptr, nullptr, 0);
    EXPECT_EQ(m_pPlayer->PawnState().m_bHideAllPlayersCached, 0);
    // The main player is never picked.
    m_pPlayer->m_bMainPlayer = 1;
    float distance = 0.0f;
    KVector3 point, normal;
    EXPECT_EQ(m_pPlayer->CheckIntersect(KVector3{0, 0, 100}, KVector3{0, 0, -1}, distance, point, 1000.0f, 0, normal), 0);
}

// The scripted look's mark of another player is shown unless the pawn's
// copy of the hide-all switch (the one its frame keeps) is on: a switch
// turned on since the pawn's last frame still leaves the mark shown and
// following the pawn, for the frame to hide; the main player never shows
// its own.
TEST_F(PlayerLookTest, TheScriptedLookMarkFollowsTheCopyOfTheHideAllSwitch) {
    auto* mark = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    struct Case {
        const char* name;
        int32_t main, engineSwitch, copy, shown;
    } const cases[] = {
        {"another player, switch off", 0, 0, 0, 1},
        {"switch turned on since the last frame", 0, 1, 0, 1},
        {"switch on", 0, 1, 1, 0},
        {"switch turned off since the last frame", 0, 0, 1, 0},
        {"the main player", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueScope<int32_t> hideAll(KPawnBase::s_bHideAllPawns, c.engineSwitch);
        m_pPlayer->m_bMainPlayer = c.main;
        m_pPlayer->PawnState().m_bHideAllPlayersCached = c.copy;
        m_pPlayer->PawnState().m_pActivityEmitter = mark;
        m_pPlayer->PawnState().m_bActivityMarkShown = 1 - c.shown;
        mark->SetEmitterVisible(c.shown == 0);
        m_pPlayer->SetPlayerScriptState(1, 1);
        EXPECT_EQ(m_pPlayer->PawnState().m_bActivityMarkShown, c.shown);
        EXPECT_EQ(mark->m_bHidden, c.shown ? 0 : 1);
    }
    m_pPlayer->m_bMainPlayer = 0;
    m_pPlayer->PawnState().m_bHideAllPlayersCached = 0;
    m_pPlayer->PawnState().m_pActivityEmitter = nullptr;
    m_pPlayer->PawnState().m_bActivityMarkShown = 0;
    mark->Destroy();
}

TEST_F(PlayerLookTest, BansEndAttackAndRunInTheStandState) {
    KPlayerController* controller = m_pPlayer->GetPlayerController();
    controller->SetCurrentState(EPS_Atk, 1, 0.0f);
    m_pPlayer->m_pEnemyPawn = m_pPlayer;
    m_pPlayer->OnBanAtk();
    EXPECT_EQ(controller->GetCurrentState(), EPS_Stand);
    EXPECT_EQ(m_pPlayer->m_pEnemyPawn, nullptr);
    controller->SetCurrentState(EPS_Run, 1, 0.0f);
    m_pPlayer->OnBanAtk();
    EXPECT_EQ(controller->GetCurrentState(), EPS_Run);
    m_pPlayer->OnBanMove();
    EXPECT_EQ(controller->GetCurrentState(), EPS_Stand);
    controller->SetCurrentState(EPS_Die, 1, 0.0f);
    EXPECT_EQ(m_pPlayer->IsDead(), 1);
}

// ---------------------------------------------------------------- small services

TEST_F(PlayerLookTest, SmallServicesKeepTheirRanges) {
    // Overlapping skill states of one event kind.
    EXPECT_EQ(m_pPlayer->SetSkillStateEventState(3, 1), 1);
    EXPECT_EQ(m_pPlayer->SetSkillStateEventState(3, 1), 1);
    EXPECT_EQ(m_pPlayer->SetSkillStateEventState(3, 0), 1);
    EXPECT_EQ(m_pPlayer->SetSkillStateEventState(3, 0), 0);
    EXPECT_EQ(m_pPlayer->SetSkillStateEventState(3, 0), 0);
    EXPECT_EQ(m_pPlayer->SkillAreaState().m_anStateCategoryCount[3], 0);
    EXPECT_EQ(m_pPlayer->GetSkillStateEventFlag(10), 0);
    EXPECT_EQ(m_pPlayer->SetStoragePageState(9, 5), 1);
    EXPECT_EQ(m_pPlayer->GetStoragePageState(9), 5u);
    EXPECT_EQ(m_pPlayer->SetStoragePageState(10, 5), 0);
    EXPECT_EQ(m_pPlayer->GetStoragePageState(10), 0u);
    EXPECT_EQ(m_pPlayer->GetLifeSkillData(5), 0u);
    m_pAttr->m_anLevelExp[0] = 11;
    EXPECT_EQ(m_pAttr->GetLevExp(1), 11);
    for (int32_t level : {0, 121}) {
        EXPECT_EQ(m_pAttr->GetLevExp(level), -1);
        EXPECT_EQ(m_pAttr->GetJobLevExp(level), -1);
        EXPECT_EQ(m_pAttr->GetLevConsciousness(level), -1);
    }
    // The prize count never falls below 0.
    Switches().Set(FO_ENABLESHRINKACTIVITYBTN, 1);
    m_pPlayer->SetPlayerPrizeSizeByServer(4, 1);
    m_pPlayer->SetPlayerPrizeSizeByServer(-10, 0);
    EXPECT_EQ(m_pPlayer->m_nPrizeSize, 0);
}

TEST_F(PlayerLookTest, InitMeshDataBuildsTheDefaultModel) {
    m_pPlayer->SetCharacterType(9);
    m_pPlayer->m_abyHairColor[1] = 1;
    EXPECT_EQ(m_pPlayer->InitMeshData(), 0);
    ASSERT_EQ(m_pPlayer->m_vecpMeshSection.Count(), 2);
    EXPECT_EQ(m_pPlayer->m_vecpMeshSection[0]->m_strSkelMeshResname, u"KMAN.BA1");
    EXPECT_EQ(m_pPlayer->m_pAnimResName->GetFullName(), u"MAN.ANIM");
    EXPECT_EQ(m_pPlayer->GetHairColor()[1], 127);
    EXPECT_EQ(m_pPlayer->BuildDefaultSkelMesh(), 1);
    EXPECT_EQ(m_pPlayer->m_vecpMeshSection.Count(), 2) << "a rebuild replaces the sections";
}

// ---------------------------------------------------------------- look rules

// A pawn filed in its level's scene leaves it while the default model
// changes its box and is filed again: the scene's cell then reaches over
// the new box.
TEST_F(PlayerLookTest, TheDefaultModelRefilesAPawnInItsScene) {
    Singletons().Fresh<CTerrainMaterialRiri>();
    LevelTestMaps::AddGrassCodeBook();
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_EQ(level->NewTerrain(KBasicString(u"FLAT"), 16, 256, 256, KBasicString(u"Grass")), 0);
    SBoundingBoxData wide{100, 400, 100, 0};
    for (int32_t build = 0; build < 10; ++build) {
        SPCAttrData look;
        ASSERT_EQ(m_pAttr->GetSkelMeshData(build, look), 0);
        look.m_oBoxData = wide;
        m_pAttr->SetSkelMeshData(build, look);
    }
    const uint16_t small[4] = {10, 2, 10, 0};
    m_pPlayer->SetupCollectionData(small);
    m_pPlayer->ComputeCurrentWorldMatrix();
    level->m_vecpKActor[level->m_nActiveActorList].PushBack(m_pPlayer);
    level->RegKActor(m_pPlayer, 1);
    ASSERT_EQ(m_pPlayer->m_bInOctree, 1);
    ASSERT_EQ(m_pPlayer->BuildDefaultSkelMesh(), 1);
    ASSERT_EQ(m_pPlayer->m_bInOctree, 1) << "filed again";
    EXPECT_EQ(m_pPlayer->m_pLevel, level);
    EXPECT_FLOAT_EQ(m_pPlayer->PawnState().m_vCameraOffset.z, 100.0f / 10.0f * 0.3f) << "the chase offset";
    float bounds[4];
    m_pPlayer->m_OBB.GetGroundBounds(bounds);
    const float* reach = m_pPlayer->m_pOctreeCell->m_afOwnReach;
    EXPECT_LE(reach[0], bounds[0]);
    EXPECT_LE(reach[1], bounds[1]);
    EXPECT_GE(reach[2], bounds[2]);
    EXPECT_GE(reach[3], bounds[3]) << "the cell reaches over the new box";
    level->UnRegKActor(m_pPlayer);
    level->m_vecpKActor[level->m_nActiveActorList].Resize(0);
    level->Destroy();
}

// A pawn no level lists keeps its box, chase offset and matrix when the
// default model is built: only a pawn registered in a level takes the look's
// box (and is registered again with it). A doll that only names a level is
// not taken out of it (the level's fatal error for an actor it does not list).
TEST_F(PlayerLookTest, TheDefaultModelLeavesTheBoxOfAPawnNoLevelLists) {
    SPCAttrData look;
    ASSERT_EQ(m_pAttr->GetSkelMeshData(0, look), 0);
    look.m_oBoxData = SBoundingBoxData{100, 400, 100, 0};
    m_pAttr->SetSkelMeshData(0, look);
    m_pPlayer->SetCharacterType(0);
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    for (KLevelBase* named : {static_cast<KLevelBase*>(nullptr), static_cast<KLevelBase*>(level)}) {
        SCOPED_TRACE(named ? "a level that does not list it" : "no level");
        m_pPlayer->m_pLevel = named;
        const uint16_t small[4] = {10, 2, 10, 0};
        m_pPlayer->SetupCollectionData(small);
        m_pPlayer->ComputeCurrentWorldMatrix();
        m_pPlayer->PawnState().m_vCameraOffset = KVector3{0.0f, 0.0f, 7.0f};
        float before[4];
        m_pPlayer->m_OBB.GetGroundBounds(before);
        ASSERT_EQ(m_pPlayer->BuildDefaultSkelMesh(), 1);
        float after[4];
        m_pPlayer->m_OBB.GetGroundBounds(after);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(after[i], before[i]) << "bound " << i;
        EXPECT_FLOAT_EQ(m_pPlayer->PawnState().m_vCameraOffset.z, 7.0f);
        EXPECT_EQ(m_pPlayer->m_vecpMeshSection.Count(), 2) << "the model is built all the same";
        EXPECT_EQ(m_pPlayer->m_pLevel, named);
    }
    m_pPlayer->m_pLevel = nullptr;
    level->Destroy();
}

// A new other player filed in its level's scene is filed again once its
// spawn record gives it the build's box: it moves to the cell that holds
// the new box.
TEST_F(PlayerLookTest, ASpawnRecordRefilesTheNewPawnInItsScene) {
    KLevel* level = FileWithASmallBoxInAFlatLevel(3);
    ASSERT_EQ(m_pPlayer->m_bInOctree, 1);
    const KOctreeNode* smallCell = m_pPlayer->m_pOctreeCell;
    std::vector<uint8_t> record(76 + 260, 0);
    record[77] = 3;
    CMessageReader in(record.data(), record.size());
    ASSERT_EQ(m_pPlayer->UpdateOtherPlayerData(in, nullptr, 1), 0);
    ASSERT_EQ(m_pPlayer->m_bInOctree, 1) << "filed again";
    EXPECT_EQ(m_pPlayer->m_pOctreeCell, level->m_Octree.QueryLocate(m_pPlayer, m_pPlayer->m_Pos))
        << "in the cell that holds the new box";
    EXPECT_NE(m_pPlayer->m_pOctreeCell, smallCell);
    level->UnRegKActor(m_pPlayer);
    level->m_vecpKActor[level->m_nActiveActorList].Resize(0);
    level->Destroy();
}

// The main player is filed in its level's scene by the spawn before its
// login record dresses it: the record's look gives it the build's box, and
// it is filed again in the cell that holds the new box, with its matrix.
TEST_F(PlayerLookTest, ALoginRecordRefilesTheMainPlayerInItsScene) {
    KLevel* level = FileWithASmallBoxInAFlatLevel(1);
    ASSERT_EQ(m_pPlayer->m_bInOctree, 1);
    const KOctreeNode* smallCell = m_pPlayer->m_pOctreeCell;
    ASSERT_EQ(Login(m_pPlayer, LoginRecord()), 0);
    ASSERT_EQ(m_pPlayer->m_bInOctree, 1) << "filed again";
    EXPECT_EQ(m_pPlayer->m_pLevel, level);
    EXPECT_EQ(m_pPlayer->m_pOctreeCell, level->m_Octree.QueryLocate(m_pPlayer, m_pPlayer->m_Pos))
        << "in the cell that holds the new box";
    EXPECT_NE(m_pPlayer->m_pOctreeCell, smallCell);
    EXPECT_FLOAT_EQ(m_pPlayer->PawnState().m_vCameraOffset.z, 100.0f / 10.0f * 0.3f) << "the chase offset";
    level->UnRegKActor(m_pPlayer);
    level->m_vecpKActor[level->m_nActiveActorList].Resize(0);
    level->Destroy();
}

// The weapon's after-image: the worn weapon's record gives every after-image
// its bone offset, length, fade, decay, colour and material; without a
// weapon at slot 6 the after-image shows none; a weapon without a record
// leaves the after-images as they were (logged).
TEST_F(PlayerLookTest, TheWeaponGivesTheAfterImagesItsFields) {
    SWEAPONATTR& sword = *m_pWeapons->m_arrpWeaponAttr[110];
    sword.fRemainImage1 = 1.0f;
    sword.fRemainImage2 = 2.0f;
    sword.fRemainImage3 = 3.0f;
    sword.fRemainImage4 = 40.0f;
    sword.byRemainImage = 2;
    sword.fRemainImage5 = 0.25f;
    sword.oRemainColor[1] = 10;
    sword.oRemainColor[2] = 20;
    sword.oRemainColor[3] = 30;
    sword.strRemainMaterial = KBasicString(u"SYS.099");
    KPlayerBase* player = NewPlayer();
    ASSERT_EQ(player->m_pAnimationEffect, nullptr);
    player->m_pAnimationEffect = static_cast<KAnimationEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KAnimationEffect)));
    auto* motion = static_cast<KMotionFramesEffect*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionFramesEffect)));
    player->m_pAnimationEffect->m_vecpMotionFramesEffect.PushBack(motion);
    auto* image = static_cast<KMotionRemainImage*>(KObject::CreateObject(KRUNTIME_CLASS(KMotionRemainImage)));
    motion->m_vecpMotionRemainImage.PushBack(image);
    const KRemainImageData& data = image->m_oRemainData;

    player->SetWeaponToRemainImage();
    EXPECT_EQ(player->EquipState().m_bRemainImageShowsWeapon, 0) << "no weapon at slot 6";
    EXPECT_FLOAT_EQ(data.m_fLength, 20.0f);

    std::vector<uint8_t> record = LoginRecord();
    Put16(record, 340 + 16 * 6, 110);
    record[340 + 16 * 6 + 3] = 1;
    ASSERT_EQ(Login(player, record), 0);
    player->EquipState().m_pWeaponAttr = nullptr;
    player->SetWeaponToRemainImage();
    EXPECT_EQ(player->EquipState().m_bRemainImageShowsWeapon, 1);
    EXPECT_EQ(player->GetWeaponAttr(), &sword) << "looked up by the worn weapon";
    EXPECT_FLOAT_EQ(data.m_vBoneOffset.x, 1.0f);
    EXPECT_FLOAT_EQ(data.m_vBoneOffset.y, 2.0f);
    EXPECT_FLOAT_EQ(data.m_vBoneOffset.z, 3.0f);
    EXPECT_FLOAT_EQ(data.m_fLength, 40.0f);
    EXPECT_EQ(data.m_byFadeType, 2);
    EXPECT_FLOAT_EQ(data.m_fDecayWeight, 0.25f);
    EXPECT_EQ(data.m_oColor, KColor(255, 10, 20, 30)) << "the colour word";
    EXPECT_EQ(data.m_strMaterial, KBasicString(u"SYS.099"));

    // A weapon the weapon table lacks: logged, the after-image untouched.
    m_pWeapons->m_arrpWeaponAttr[110].reset();
    player->EquipState().m_pWeaponAttr = nullptr;
    image->m_oRemainData.m_fLength = 7.0f;
    KLogCapture log;
    player->SetWeaponToRemainImage();
    EXPECT_TRUE(log.Contains(u"Fatal error!")) << log.Dump();
    EXPECT_FLOAT_EQ(data.m_fLength, 7.0f);
}

TEST_F(PlayerLookTest, ResourceLettersFollowTheCharacterType) {
    const char16_t letters[10] = {u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'K'};
    for (int type = 0; type < 10; ++type) {
        KBasicString name;
        CItemManager::GetItemResourceName_AutoRename(m_pItems->m_arrpItemAttr[101].get(), uint8_t(type),
                                                     KBasicString(u"AMAN.B01"), name);
        EXPECT_EQ(name.c_str()[0], letters[type]) << type;
        EXPECT_EQ(PlayerRules::DefenseEmitterName(uint8_t(type), 2, 2).View(),
                  std::u16string(1, letters[type]) + u"CE00.0202")
            << type;
    }
    KBasicString none;
    CItemManager::GetItemResourceName_AutoRename(m_pItems->m_arrpItemAttr[101].get(), 9, KBasicString(u"NONE"), none);
    EXPECT_EQ(none, u"NONE");
}

TEST_F(PlayerLookTest, MergeLevelsGiveGlowLevels) {
    const std::pair<int, int> cases[] = {{3, 0}, {4, 1}, {6, 1}, {7, 2}, {9, 2}, {10, 3}, {12, 3}, {13, 0}};
    for (const auto& [merge, glow] : cases) EXPECT_EQ(PlayerRules::GlowLevelOfMerge(merge), glow) << merge;
}

TEST_F(PlayerLookTest, ClassesGoToTheirAttachmentsAndMissingMeshesLeaveBareSlots) {
    // No resource package lists the meshes: every slot stays bare, logged.
    KLogCapture log;
    struct SCase {
        uint32_t item;
        int32_t position;
        int result;
    };
    for (const SCase& c : {SCase{110, 17, 1}, SCase{110, 8, 1}, SCase{111, 8, 1}, SCase{116, 17, 1},
                           SCase{112, 12, 1}, SCase{0, 17, 0}, SCase{99, 17, 0}}) {
        EXPECT_EQ(m_pPlayer->AttachEquip(c.item, c.position), c.result) << c.item;
    }
    EXPECT_TRUE(log.Contains(u"KPlayerBase::AttachEquip item 110: no attachment from AEQ.MA0"));
    EXPECT_TRUE(log.Contains(u"KPlayerBase::AttachEquip item 111: no attachment from AEQ.LA1"));
    EXPECT_TRUE(log.Contains(u"KPlayerBase::AttachEquip item 116: no attachment from AEQ.MA6"));
    for (int slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot) EXPECT_EQ(m_pPlayer->m_apAttachment[slot], nullptr);
    EXPECT_EQ(m_pPlayer->EquipState().m_nAttachedWeaponItemID, 110u) << "the right hand's weapon, even without its mesh";
    // Armour writes body part 0 of the mesh.
    m_pPlayer->SetCharacterType(2);
    EXPECT_EQ(m_pPlayer->AttachEquip(113, 17), 1);
    ASSERT_GE(m_pPlayer->m_vecpMeshSection.Count(), 1);
    EXPECT_EQ(m_pPlayer->m_vecpMeshSection[0]->m_strSkelMeshResname, u"CMAN.BA3");
    // Taking it off brings the default upper body back.
    EXPECT_EQ(m_pPlayer->DeteachEquip(113, 17), 1);
    EXPECT_EQ(m_pPlayer->m_vecpMeshSection[0]->m_strSkelMeshResname, u"CMAN.BA1");
}

TEST_F(PlayerLookTest, ClassesHangOnTheirAttachmentSlots) {
    ResourceTestEnvironment& env = Resources();
    std::vector<GameTreeWriter::ArchiveObject> meshes;
    for (const char16_t* name : {u"MA0", u"LA1", u"MA3", u"MA4A", u"MA6", u"MA7", u"MA8", u"MA9"})
        meshes.push_back({name, ResourceTestRecord(u"AEQ", name, 64, u"mesh")});
    env.WritePackage(eResKind_StaticMesh, "AEQ", 5000, meshes);
    struct SCase {
        uint32_t item;
        int32_t position;
        int32_t slot;
    };
    const SCase cases[] = {{110, 17, 7}, {110, 8, 6}, {111, 8, 6}, {116, 17, 0}, {117, 17, 1},
                           {118, 17, 2}, {119, 17, 10}, {103, 17, 8}, {104, 17, 9}};
    for (const SCase& c : cases) {
        KPlayerBase* player = NewPlayer();
        EXPECT_EQ(player->AttachEquip(c.item, c.position), 1) << c.item;
        for (int slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot)
            EXPECT_EQ(player->m_apAttachment[slot] != nullptr, slot == c.slot) << c.item << " slot " << slot;
        if (player->m_apAttachment[c.slot]) player->DeteachEquip(c.item, c.position);
        if (c.slot != 8 && c.slot != 9) EXPECT_EQ(player->m_apAttachment[c.slot], nullptr) << c.item;
    }
    // The hair takes the pawn's hair colour as its tint (mode 8).
    KPlayerBase* player = NewPlayer();
    ASSERT_EQ(player->SetupHair(104), 0);
    auto* hair = dynamic_cast<KMeshActor*>(player->m_apAttachment[KPlayerBase::kAttachHair]);
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->m_nSectionColorMode, 8);
    EXPECT_EQ(player->SetHairColor(0x302010FFu), 0);
    EXPECT_EQ(hair->m_SectionColor.r, 0x10);
    EXPECT_EQ(hair->m_SectionColor.b, 0x30);
    for (KPlayerBase* p : m_vecPlayers) {
        p->Destroy();
        delete p;
    }
    m_vecPlayers.clear();
}

TEST_F(PlayerLookTest, TheCloakTakesItsDyeAndEmblem) {
    ResourceTestEnvironment& env = Resources();
    env.WritePackage(eResKind_SkeletalMesh, "AEQ", 5000, {{u"MA2", ResourceTestRecord(u"AEQ", u"MA2", 64, u"cape")}});
    m_pItems->m_arrpItemAttr[112]->dwSystemFunctionFlag = 0x400000;
    KPlayerBase* player = NewPlayer();
    uint8_t cloak[16] = {112, 0, 0, 1};
    ASSERT_EQ(player->SetDollEquip(12, cloak, 1), 0);
    CCompItemData* record = nullptr;
    ASSERT_EQ(player->GetDollEquip(12, record), 100);
    record->SetDyeColor(200, 100, 50);
    // The guild's badge came before the cape was put on: the cloak shows it.
    // The badge is the guild manager's cached record.
    KTexture badge;
    CGuildManager* guilds = Singletons().Fresh<CGuildManager>();
    auto cached = std::make_unique<SGuildIcon>(SGuildIcon{1, &badge});
    SGuildIcon& icon = *cached;
    guilds->m_mapGuildIcon[7] = std::move(cached);
    player->SetGuildCapeIcon(&icon);
    EXPECT_EQ(player->AttachEquip(112, 17), 1);
    auto* cape = dynamic_cast<KCloakMeshActor*>(player->m_apAttachment[3]);
    ASSERT_NE(cape, nullptr);
    EXPECT_EQ(cape->m_bReplaceMaterial, 1) << "the emblem flag";
    EXPECT_EQ(cape->m_pReplaceMaterial, static_cast<KMaterial*>(&badge)) << "the badge on the cloak";
    EXPECT_EQ(cape->m_bUseSectionColor, 1);
    EXPECT_EQ(cape->m_SectionColor.r, 200);
    EXPECT_EQ(cape->m_SectionColor.g, 100);
    EXPECT_EQ(cape->m_SectionColor.b, 50);
    ASSERT_NE(cape->m_pSkelMeshActor, nullptr);
    EXPECT_EQ(cape->m_pSkelMeshActor->m_pAnimResName->GetFullName(), u"ACIB01.A01");
    player->SetGuildCapeIcon(nullptr);
    EXPECT_EQ(cape->m_pReplaceMaterial, nullptr);
    icon.pTexture = nullptr;  // the texture is the test's
    guilds->m_mapGuildIcon.clear();
    for (KPlayerBase* p : m_vecPlayers) {
        p->Destroy();
        delete p;
    }
    m_vecPlayers.clear();
}

// A transparency state fades the player and its cloak (drawn by the
// cloak's inner actor) to the state's alpha and back; at the end of each
// fade the dolls of a player are refreshed.
TEST_F(PlayerLookTest, TheCloakFadesWithThePlayerAndTheDollsFollow) {
    ResourceTestEnvironment& env = Resources();
    env.WritePackage(eResKind_SkeletalMesh, "AEQ", 5000, {{u"MA2", ResourceTestRecord(u"AEQ", u"MA2", 64, u"cape")}});
    KPlayerBase* player = NewPlayer();
    uint8_t cloak[16] = {112, 0, 0, 1};
    ASSERT_EQ(player->SetDollEquip(12, cloak, 1), 0);
    ASSERT_EQ(player->AttachEquip(112, 17), 1);
    auto* cape = dynamic_cast<KCloakMeshActor*>(player->m_apAttachment[3]);
    ASSERT_NE(cape, nullptr);
    ASSERT_NE(cape->m_pSkelMeshActor, nullptr);
    if (!KOrvansWindowManager::Exists()) Singletons().Fresh<KOrvansWindowManager>();
    static int dolls = 0;
    dolls = 0;
    ValueScope<void (*)(KPlayerBase*)> doll(SPlayerWindowHooks::s_pfnUpdatePlayerDoll, [](KPlayerBase*) { ++dolls; });
    player->m_bTransparent = 1;
    player->m_byTransparentAlpha = 80;
    player->m_fFadeOutTime = 0.5f;
    player->m_fFadeInTime = 0.5f;
    player->m_nFadePhase = KPawnBase::kFadeOut;
    player->TickPawnTransparent(0.25);
    EXPECT_EQ(dolls, 0) << "still fading";
    player->TickPawnTransparent(0.25);
    EXPECT_EQ(player->m_byAlphaLevel, 80);
    EXPECT_EQ(cape->m_pSkelMeshActor->m_byAlphaLevel, 80) << "the cloak fades too";
    EXPECT_EQ(dolls, 1);
    player->m_bTransparent = 0;
    player->m_nFadePhase = KPawnBase::kFadeIn;
    player->TickPawnTransparent(0.5);
    EXPECT_EQ(player->m_byAlphaLevel, player->m_byFullAlphaLevel);
    EXPECT_EQ(cape->m_pSkelMeshActor->m_byAlphaLevel, player->m_byFullAlphaLevel);
    EXPECT_EQ(dolls, 2);
}

TEST_F(PlayerLookTest, ArmourGlowsFromMergeLevelFour) {
    auto* defense = Singletons().Fresh<CDefenseManager>();
    defense->m_arrpWeaponAttr.resize(200);
    for (uint32_t id : {113u, 114u}) {
        defense->m_arrpWeaponAttr[id] = std::make_unique<SWEAPONATTR>();
        defense->m_arrpWeaponAttr[id]->vEnchantSize = KVector3{2.0f, 2.0f, 2.0f};
    }
    struct SCase {
        uint16_t merge;
        std::vector<std::u16string> spawned;
    };
    const SCase cases[] = {{103, {}},
                           {104, {u"ACE00.0201@Bip01 Spine1"}},
                           {109, {u"ACE00.0202@Bip01 Spine1"}},
                           {112, {u"ACE00.0203@Bip01 Spine1"}},
                           {113, {}}};
    for (const SCase& c : cases) {
        auto player = std::make_unique<GlowRecordingPlayer>();
        player->InitProperties();
        uint8_t armour[16] = {113, 0, 0, 1, 0, 0, uint8_t(c.merge), 0};
        player->SetDollEquip(4, armour, 1);
        EXPECT_EQ(player->AttachEquip(113, 17), 1);
        EXPECT_EQ(player->m_vecSpawned, c.spawned) << c.merge;
        EXPECT_EQ(player->ItemState().m_apDefenseItemEmitter[2] != nullptr, !c.spawned.empty()) << c.merge;
        player->ItemState().m_apDefenseItemEmitter[2] = nullptr;
    }
    // Gloves glow on both forearms; a transformed pawn does not glow.
    auto gloves = std::make_unique<GlowRecordingPlayer>();
    gloves->InitProperties();
    gloves->SetCharacterType(9);
    uint8_t record[16] = {114, 0, 0, 1, 0, 0, 107, 0};
    gloves->SetDollEquip(9, record, 1);
    gloves->AttachEquip(114, 17);
    EXPECT_EQ(gloves->m_vecSpawned,
              (std::vector<std::u16string>{u"KCE00.0002@Bip01 L Forearm", u"KCE00.0102@Bip01 R Forearm"}));
    for (KEmitterActor*& e : gloves->ItemState().m_apDefenseItemEmitter) e = nullptr;
    STurnData turn;
    gloves->m_pNowTurnAttr = &turn;
    gloves->m_vecSpawned.clear();
    gloves->AttachEquip(114, 17);
    EXPECT_TRUE(gloves->m_vecSpawned.empty());
    gloves->m_pNowTurnAttr = nullptr;
}

// A glove pair is taken off only whole: with the right glow refused, the
// left one stays through a removal, and the next build replaces it and
// makes the pair.
class RightGloveRefusingPlayer : public GlowRecordingPlayer {
public:
    KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString& bone, const KVector3& at,
                                         int32_t flag) override {
        if (m_bRefuseRight && name.View().find(u".010") != std::u16string_view::npos) return nullptr;
        return GlowRecordingPlayer::SpawnEffectAttachment(name, bone, at, flag);
    }
    bool m_bRefuseRight = true;
};

TEST_F(PlayerLookTest, AGlovePairIsTakenOffOnlyWhole) {
    auto* defense = Singletons().Fresh<CDefenseManager>();
    defense->m_arrpWeaponAttr.resize(200);
    defense->m_arrpWeaponAttr[114] = std::make_unique<SWEAPONATTR>();
    auto player = std::make_unique<RightGloveRefusingPlayer>();
    player->InitProperties();
    uint8_t gloves[16] = {114, 0, 0, 1, 0, 0, 104, 0};
    player->SetDollEquip(9, gloves, 1);
    KEmitterActor** glows = player->ItemState().m_apDefenseItemEmitter;
    EXPECT_EQ(player->CreateDefenseItemEmitter(9, 1), 0);
    KEmitterActor* left = glows[0];
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(glows[1], nullptr);
    player->DeteachDefenseItemEmitter(9);
    EXPECT_EQ(glows[0], left) << "half a pair is not taken off";
    player->m_bRefuseRight = false;
    EXPECT_EQ(player->CreateDefenseItemEmitter(9, 1), 1);
    ASSERT_NE(glows[0], nullptr);
    EXPECT_NE(glows[0], left) << "the left place is built anew";
    ASSERT_NE(glows[1], nullptr);
    player->DeteachDefenseItemEmitter(9);
    EXPECT_EQ(glows[0], nullptr);
    EXPECT_EQ(glows[1], nullptr);
}

// A new glow is hidden while its pawn is hidden or every pawn is (the
// overlay-hiding mode), shown otherwise.
TEST_F(PlayerLookTest, ANewGlowHidesWithItsPawn) {
    auto* defense = Singletons().Fresh<CDefenseManager>();
    defense->m_arrpWeaponAttr.resize(200);
    defense->m_arrpWeaponAttr[113] = std::make_unique<SWEAPONATTR>();
    const struct {
        int32_t pawnHidden;
        int32_t allHidden;
        uint8_t glowHidden;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pawnHidden << c.allHidden);
        ValueScope<int32_t> all(KPawnBase::s_bHideAllPawns, c.allHidden);
        auto player = std::make_unique<GlowRecordingPlayer>();
        player->InitProperties();
        player->m_bHide = c.pawnHidden;
        uint8_t armour[16] = {113, 0, 0, 1, 0, 0, 107, 0};
        player->SetDollEquip(4, armour, 1);
        player->CreateDefenseItemEmitter(4, 1);
        KEmitterActor* glow = player->ItemState().m_apDefenseItemEmitter[2];
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->m_bHidden, c.glowHidden);
        player->ItemState().m_apDefenseItemEmitter[2] = nullptr;
    }
}

TEST_F(PlayerLookTest, EquipSoundsFollowTheClass) {
    struct SCase {
        uint32_t item;
        int32_t putOn;
    };
    // Sword (class 0) 91, armour 92, trousers 93, cloak 93, gloves 94, hood 96, shield 100.
    for (const SCase& c : {SCase{110, 91}, SCase{101, 92}, SCase{102, 93}, SCase{112, 93}, SCase{114, 94},
                           SCase{116, 96}, SCase{111, 100}}) {
        m_pPlayer->PlayAttachEquipSound(c.item);
        EXPECT_EQ(m_pPlayer->EquipState().m_nLastEquipSound, c.putOn) << c.item;
        m_pPlayer->PlayDeteachEquipSound(m_pItems->m_arrpItemAttr[c.item]->wClassify);
        EXPECT_EQ(m_pPlayer->EquipState().m_nLastEquipSound, c.putOn - 10) << c.item;
    }
    m_pPlayer->EquipState().m_nLastEquipSound = -1;
    m_pPlayer->PlayAttachEquipSound(103);  // a face has no sound
    m_pPlayer->PlayAttachEquipSound(99);   // not in the item table
    EXPECT_EQ(m_pPlayer->EquipState().m_nLastEquipSound, -1);
}

TEST_F(PlayerLookTest, WeaponRecordsFallBackToBareHands) {
    m_pPlayer->SetCharacterType(1);
    uint8_t sword[16] = {110 & 0xFF, 0, 0, 1};
    EXPECT_EQ(m_pPlayer->SetDollEquip(6, sword, 1), 0);
    EXPECT_EQ(m_pPlayer->GetWeaponAttr()->unItemID, 110u);
    uint8_t empty[16] = {0, 0, 0, 1};
    EXPECT_EQ(m_pPlayer->SetDollEquip(6, empty, 1), 0);
    EXPECT_EQ(m_pPlayer->GetWeaponAttr()->unItemID, 62001u);
    CCompItemData* record = nullptr;
    EXPECT_EQ(m_pPlayer->GetDollEquip(6, record), 101);
    EXPECT_EQ(m_pPlayer->GetDollEquip(17, record), -1);
    // A bare-hand row that is missing: logged, the pawn keeps no record.
    KLogCapture log;
    KPlayerBase* other = NewPlayer();
    other->SetCharacterType(5);
    EXPECT_EQ(other->SetWeaponAttr(0), -1);
    EXPECT_EQ(other->GetWeaponAttr(), nullptr);
    EXPECT_TRUE(log.Contains(u"no weapon row 62005"));
}

TEST_F(PlayerLookTest, AMergeIdWithoutRowSkipsTheEnchantment) {
    KLogCapture log;
    uint8_t sword[16] = {110, 0, 0, 1, 0, 0, 5, 0};  // merge id 5
    m_pPlayer->SetDollEquip(6, sword, 1);
    Singletons().Fresh<CItemMergeManager>();
    m_pPlayer->CreateEquipEnchant(6, 7, m_pItems->m_arrpItemAttr[110].get());
    EXPECT_TRUE(log.Contains(u"merge data 5 not exist"));
}

// The grow-weapon row the test hands the player (the table's own lookup is
// tested with the table).
const SGrowWeaponTurn* g_pLookGrowRow = nullptr;
const char16_t* g_pszLookGrowGlow = u"";
int32_t LookGrowRow(const CCompItemData* item, const SGrowWeaponTurn*& out, KBasicString& name) {
    out = g_pLookGrowRow;
    name = KBasicString(g_pszLookGrowGlow);
    return item && item->pGrowWeapon && out ? 0 : -1;
}

// A growing weapon drops the attachment's old emitters, keeps the mesh's
// defaults and glows by its row from the row's lowest level on, at the
// row's offset and scale, hidden with its attachment; without a row or a
// glow name it glows not at all.
TEST_F(PlayerLookTest, AGrowingWeaponGlowsByItsRowFromTheRowsLowestLevel) {
    RecordingEmitterSpawn spawns;
    SGrowWeaponTurn row;
    row.nLowestLevel = 20;
    row.arrfVector1[0] = 1.0f, row.arrfVector1[1] = 2.0f, row.arrfVector1[2] = 3.0f;
    row.arrfVector2[0] = 2.0f, row.arrfVector2[1] = 2.0f, row.arrfVector2[2] = 4.0f;
    ValueScope<decltype(SCharacterItemHooks::s_pfnGetUpgrateInfo)> hook(SCharacterItemHooks::s_pfnGetUpgrateInfo,
                                                                         &LookGrowRow);
    struct SCase {
        uint8_t level;
        bool withRow;
        const char16_t* glow;
        int32_t hidden;
        bool glows;
    };
    const SCase cases[] = {
        {19, true, u"GLOW.SWORD", 0, false},  // below the row's lowest level
        {20, true, u"GLOW.SWORD", 0, true},  {45, true, u"GLOW.SWORD", 1, true},
        {30, false, u"GLOW.SWORD", 0, false},  // no row
        {30, true, u"", 0, false},             // a glow kind without an emitter name
        {30, true, u"NONE", 0, false},
    };
    uint8_t sword[16] = {110, 0, 0, 1};
    m_pPlayer->SetDollEquip(6, sword, 1);
    CCompItemData* record = nullptr;
    ASSERT_EQ(m_pPlayer->GetDollEquip(6, record), 100);
    record->EnsureGrowWeapon();
    auto* mesh = MakeSetUpActor<KStaticMeshActor>();
    m_pPlayer->m_apAttachment[7] = mesh;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.level);
        g_pLookGrowRow = c.withRow ? &row : nullptr;
        g_pszLookGrowGlow = c.glow;
        record->pGrowWeapon->byLev = c.level;
        mesh->m_bHide = c.hidden;
        ASSERT_NE(mesh->SpawnAttachEmitter(KBasicString(u"OLD.FX"), KVector3{}, KVector3{1, 1, 1}, 0, 0), nullptr);
        m_pPlayer->CreateEquipEnchant(6, 7, m_pItems->m_arrpItemAttr[110].get());
        ASSERT_EQ(mesh->m_vecpAttachEmitter.Count(), c.glows ? 1 : 0) << "the old emitter is gone";
        if (!c.glows) continue;
        EXPECT_EQ(std::u16string(spawns.Spawns().back().name), u"GLOW.SWORD");
        const SAttachEmitterData* glow = mesh->m_vecpAttachEmitter[0];
        EXPECT_EQ(glow->m_vOffset, (KVector3{1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(glow->m_vScale, (KVector3{2.0f, 2.0f, 4.0f}));
        EXPECT_EQ(glow->m_pEmitter->m_bHidden, c.hidden);
    }
    mesh->DestroyAllAttachEmitter();
    m_pPlayer->m_apAttachment[7] = nullptr;
    mesh->Destroy();
    g_pLookGrowRow = nullptr;
}

// ---------------------------------------------------------------- 36/2

class PlayerUpdateInfoTest : public PlayerLookTest {
protected:
    // A 36/2 payload (112 bytes) with the item ids by message index.
    static std::vector<uint8_t> UpdateInfo(const uint32_t ids[9], uint16_t hiddenMask) {
        std::vector<uint8_t> p(112, 0);
        Put16(p, 18 - 4, hiddenMask);
        for (int i = 0; i < 9; ++i) Put32(p, size_t(56 - 4 + 4 * i), ids[i]);
        Put32(p, 100 - 4, 900);
        Put32(p, 104 - 4, 800);
        return p;
    }
    int Apply(KPlayerBase* player, const std::vector<uint8_t>& p) {
        CMessageReader reader(p.data(), p.size());
        return player->S2CUpdateInfo(reader);
    }
};

// The team sign the sign manager holds for the player shows over it.
TEST_F(PlayerUpdateInfoTest, TheTeamSignOfThePlayerShows) {
    Singletons().Fresh<CTeamSignManager>()->m_bEnabled = 1;
    ValueScope<uint64_t> slot(CTeamSignManager::s_aTeamSignSlots[3].m_qwActorId, m_pPlayer->GetObjectID());
    const uint32_t ids[9] = {};
    Apply(m_pPlayer, UpdateInfo(ids, 0));
    EXPECT_EQ(GetPlayerHeadInfo(*m_pPlayer)->m_nTeamSign, 3);
}

TEST_F(PlayerUpdateInfoTest, HiddenItemsStayInTheRecordAndMainPlayerZerosKeepTheModel) {
    const uint32_t ids[9] = {0, 0, 0, 0, 110, 0, 111, 0, 0};
    Apply(m_pPlayer, UpdateInfo(ids, uint16_t(1u << 6)));
    CCompItemData* record = nullptr;
    ASSERT_EQ(m_pPlayer->GetDollEquip(8, record), 100);
    EXPECT_EQ(record->GetItemID(), 111u) << "hidden, but kept in the record";
    EXPECT_EQ(m_pPlayer->GetHP(), 900);
    EXPECT_EQ(m_pPlayer->GetMP(), 800);
    // Another player's 0 takes the item off; the main player's keeps nothing but the id.
    const uint32_t none[9] = {};
    KPlayerBase* main = NewPlayer();
    main->m_bMainPlayer = 1;
    Apply(main, UpdateInfo(ids, 0));
    Apply(main, UpdateInfo(none, 0));
    ASSERT_EQ(main->GetDollEquip(6, record), 101);
    EXPECT_EQ(main->EquipState().m_nAttachedWeaponItemID, 110u) << "the main player's model stays";
    Apply(m_pPlayer, UpdateInfo(none, 0));
    EXPECT_EQ(m_pPlayer->GetDollEquip(6, record), 101);
    EXPECT_EQ(m_pPlayer->EquipState().m_nAttachedWeaponItemID, 0u);
}

TEST_F(PlayerUpdateInfoTest, ComposedKeysAreHeldToFour) {
    const uint32_t ids[9] = {};
    std::vector<uint8_t> p = UpdateInfo(ids, 0);
    p[20 - 4] = 0x33;
    p[21 - 4] = 9;  // nine pairs claimed
    p[22 - 4] = 6;  // set-up key
    for (int i = 0; i < 8; ++i) p[size_t(24 - 4 + i)] = uint8_t(0x10 + i);
    KLogCapture log;
    Apply(m_pPlayer, p);
    const KVector<SComposeKeyEntry>& keys = m_pPlayer->DeityState().GetComposeKeyList();
    ASSERT_EQ(keys.Count(), 5);
    EXPECT_EQ(keys[0].aby[0], 6);
    EXPECT_EQ(keys[0].aby[1], 0x33);
    EXPECT_EQ(keys[4].aby[0], 0x17);
    EXPECT_EQ(keys[4].aby[1], 0x16);
    EXPECT_EQ(keys[4].aby[2], 6);
    for (int b = 3; b < 8; ++b) EXPECT_EQ(keys[4].aby[b], 0);
    EXPECT_TRUE(log.Contains(u"9 composed keys held to 4"));
}

// The set-up key, its record at 20-22 (the aura) and the transformation
// index 0 (the assigned transformation comes off) go through the player's
// own calls.
TEST_F(PlayerUpdateInfoTest, DeityKeyAuraAndTurnIndexZeroGoThroughThePlayer) {
    const uint32_t ids[9] = {};
    std::vector<uint8_t> p = UpdateInfo(ids, 0);
    p[20 - 4] = 30;
    p[21 - 4] = 2;
    p[22 - 4] = 6;
    SStateData assigned;
    m_pPlayer->m_pAssignTurnState = &assigned;
    p[52 - 4] = 0;
    p[53 - 4] = 1;
    Apply(m_pPlayer, p);
    EXPECT_EQ(m_pPlayer->DeityState().m_bySetupDeityKeyID, 6);
    EXPECT_TRUE(m_pPlayer->DeityState().m_bHasDeityKeyEffect);
    EXPECT_EQ(m_pPlayer->DeityState().m_abyDeityKeyEffect[0], 30);
    EXPECT_EQ(m_pPlayer->DeityState().m_abyDeityKeyEffect[1], 2);
    EXPECT_EQ(m_pPlayer->DeityState().m_abyDeityKeyEffect[2], 6);
    EXPECT_EQ(m_pPlayer->m_pAssignTurnState, nullptr);
    EXPECT_EQ(m_pPlayer->m_bAssignTurnChanged, 1);
    // Without the present flag the assignment stays.
    m_pPlayer->m_pAssignTurnState = &assigned;
    p[53 - 4] = 0;
    Apply(m_pPlayer, p);
    EXPECT_EQ(m_pPlayer->m_pAssignTurnState, &assigned);
    m_pPlayer->m_pAssignTurnState = nullptr;
}

TEST_F(PlayerUpdateInfoTest, KeyCountAndTransformationIndex) {
    const uint32_t ids[9] = {};
    std::vector<uint8_t> p = UpdateInfo(ids, 0);
    p[14 - 4] = 255;
    Apply(m_pPlayer, p);
    EXPECT_FALSE(GetPlayerHeadInfo(*m_pPlayer)->IsKeyDisplay());
    p[14 - 4] = 3;
    Apply(m_pPlayer, p);
    EXPECT_TRUE(GetPlayerHeadInfo(*m_pPlayer)->IsKeyDisplay());
    EXPECT_EQ(m_pPlayer->PawnState().m_byDisplayKeyNum, 3);
    EXPECT_EQ(m_pPlayer->GetHeadInfo()->m_strKeyCount.View(), u"3") << "the plate shows the count";
    // A transformation index of 4 leaves HP and MP as they were.
    p[52 - 4] = 4;
    p[53 - 4] = 1;
    Put32(p, 100 - 4, 1);
    Apply(m_pPlayer, p);
    EXPECT_EQ(m_pPlayer->GetHP(), 900);
    EXPECT_EQ(Apply(m_pPlayer, std::vector<uint8_t>(111, 0)), -1) << "a short 36/2 is dropped";
}

TEST_F(PlayerUpdateInfoTest, ShortOrCutUpdatesChangeNothing) {
    const uint32_t ids[9] = {};
    Apply(m_pPlayer, UpdateInfo(ids, 0));
    const struct {
        const char* name;
        size_t bytes;
    } cases[] = {{"empty", 0}, {"the id only", 8}, {"cut inside the item ids", 60}, {"one byte short", 111}};
    for (const auto& c : cases) {
        std::vector<uint8_t> p = UpdateInfo(ids, 0);
        Put32(p, 100 - 4, 5);
        Put16(p, 50 - 4, 7);
        p.resize(c.bytes);
        KLogCapture log;
        EXPECT_EQ(Apply(m_pPlayer, p), -1) << c.name;
        EXPECT_EQ(m_pPlayer->GetHP(), 900) << c.name;
        EXPECT_EQ(m_pPlayer->TradeState().m_wStallState, 0) << c.name;
        const std::string digits = std::to_string(c.bytes);
        const std::u16string line = u"KPlayerBase::S2CUpdateInfo byCmdType=2 payload of " +
                                    std::u16string(digits.begin(), digits.end()) + u" bytes, 112 needed";
        EXPECT_TRUE(log.Contains(line))
            << c.name << "\n" << log.Dump();
    }
}

TEST_F(PlayerUpdateInfoTest, FightRulesPickCampMaskOrFightIdFromTheSameField) {
    const uint32_t ids[9] = {};
    const struct {
        uint8_t rules;
        uint32_t value;
        uint32_t campMask;
        int32_t fightId;
    } cases[] = {{0, 0x0B0C, 0x0B0C, 0}, {1, 77, 0, 77}, {3, 5, 0, 5}};
    for (const auto& c : cases) {
        KPlayerBase* player = NewPlayer();
        std::vector<uint8_t> p = UpdateInfo(ids, 0);
        p[15 - 4] = c.rules;
        Put32(p, 92 - 4, c.value);
        Put16(p, 50 - 4, 0x0302);
        p[54 - 4] = 2;
        ASSERT_EQ(Apply(player, p), 0) << int(c.rules);
        EXPECT_EQ(player->m_nCampMask, c.campMask) << int(c.rules);
        EXPECT_EQ(player->m_nFightID, c.fightId) << int(c.rules);
        EXPECT_EQ(player->TradeState().m_wStallState, 0x0302) << int(c.rules);
        EXPECT_EQ(player->m_bPawnFlag, 1) << int(c.rules);
    }
}

TEST_F(PlayerUpdateInfoTest, AnotherPlayerFollowsItsSpawnRecord) {
    KPlayerBase* other = NewPlayer();
    std::vector<uint8_t> record(76 + 260, 0);
    record[3] = 21;  // level
    Put16(record, 6, uint16_t(int16_t(-3)));
    PutName(record, 40, u"Other");
    record[77] = 3;
    Put32(record, 92, 104);
    std::vector<uint8_t> states(2 + 32, 0);
    Put16(states, 0, 2);
    Put16(states, 2, 12);
    Put16(states, 18, 12);
    // The record's first bytes (all when length is its size) and the state list, if any.
    auto update = [](KPlayerBase* player, const std::vector<uint8_t>& bytes, size_t length,
                     const std::vector<uint8_t>* list) {
        CMessageReader in(bytes.data(), length);
        CMessageReader listIn(list ? list->data() : nullptr, list ? list->size() : 0);
        return player->UpdateOtherPlayerData(in, list ? &listIn : nullptr, 1);
    };
    ASSERT_EQ(update(other, record, record.size(), &states), 0);
    EXPECT_EQ(other->m_strName, u"Other");
    EXPECT_EQ(other->GetCharacterType(), 3);
    EXPECT_EQ(other->GetLev(), 21);
    EXPECT_EQ(other->m_CharRecord.nPVPValue, -3);
    EXPECT_EQ(other->SkillAreaState().m_vecSkillState.Count(), 2) << "state 12 listed twice: two states";
    ASSERT_EQ(other->m_vecpMeshSection.Count(), 2);
    EXPECT_EQ(other->m_vecpMeshSection[0]->m_strSkelMeshResname, u"DMAN.BA1");
    // The same gender keeps the pawn's motion; another forgets it (an index
    // into the animation the pawn leaves).
    auto again = [&record](KPlayerBase* player) {
        CMessageReader in(record.data(), record.size());
        return player->UpdateOtherPlayerData(in, nullptr, 0);
    };
    other->m_nCurMotionIndex = 5;
    ASSERT_EQ(again(other), 0);
    EXPECT_EQ(other->m_nCurMotionIndex, 5);
    record[77] = 2;
    ASSERT_EQ(again(other), 0);
    EXPECT_EQ(other->GetCharacterType(), 2);
    EXPECT_EQ(other->m_nCurMotionIndex, -1);
    ASSERT_EQ(other->m_vecpMeshSection.Count(), 2) << "dressed again";
    record[77] = 3;
    ASSERT_EQ(again(other), 0);
    {
        KLogCapture shortLog;
        EXPECT_EQ(update(other, record, 100, nullptr), -1);
        EXPECT_EQ(update(other, record, record.size() - 1, nullptr), -1);
        EXPECT_TRUE(shortLog.Contains(u"UpdateOtherPlayerData record of 335 bytes, 336 needed")) << shortLog.Dump();
        EXPECT_EQ(other->m_strName, u"Other") << "a short record changes nothing";
    }
    // A name that fills its 18 units keeps 17; a skill-state count past the
    // bytes received is held to what arrived.
    KLogCapture log;
    KPlayerBase* third = NewPlayer();
    PutName(record, 40, u"ABCDEFGHIJKLMNOPQR");
    Put16(states, 0, 40);
    ASSERT_EQ(update(third, record, record.size(), &states), 0);
    EXPECT_EQ(third->m_strName, u"ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(third->SkillAreaState().m_vecSkillState.Count(), 2);
    EXPECT_TRUE(log.Contains(u"40 skill states, 2 received"));
}

// A spawn record of a pawn already in the world: its live states follow the
// list (each live state matched once), its worn ids wait for the next 36/2,
// the career slot is filled, and the villain tint follows the title.
TEST_F(PlayerUpdateInfoTest, ASpawnRecordRenewsLiveStatesIdsCareerSlotAndTint) {
    auto* states = Singletons().Fresh<CStateManager>();
    for (uint16_t id : {12, 13, 14}) {
        auto* state = new SStateData;
        state->wStateID = id;
        states->m_mapState.InsertUniqueResize(id, state);
    }
    CCareerManager* careers = Singletons().Fresh<CCareerManager>();
    careers->m_vecCareer.PushBack(nullptr);
    for (uint16_t id = 1; id <= 3; ++id) {
        auto* career = new SCAREERATTR;
        career->wCareerID = id;
        career->bFromTable = 1;
        careers->m_vecCareer.PushBack(career);
    }
    Switches().Set(FO_ENABLEMULTIPLEJOB, 1);
    Switches().Set(FO_ENABLEPVPBLENDCOLOR, 1);
    KPlayerBase* other = NewPlayer();
    std::vector<uint8_t> record(76 + 260, 0);
    record[77] = 3;
    Put16(record, 6, uint16_t(int16_t(-3)));
    PutName(record, 40, u"Other");
    struct SListed {
        uint16_t id;
        uint32_t value;
        int16_t first, second;
    };
    auto list = [](std::initializer_list<SListed> entries) {
        std::vector<uint8_t> bytes(2 + 16 * entries.size(), 0);
        Put16(bytes, 0, uint16_t(entries.size()));
        size_t at = 2;
        for (const SListed& e : entries) {
            Put16(bytes, at, e.id);
            Put32(bytes, at + 4, e.value);
            Put16(bytes, at + 8, uint16_t(e.first));
            Put16(bytes, at + 10, uint16_t(e.second));
            at += 16;
        }
        return bytes;
    };
    auto update = [&](const std::vector<uint8_t>& listed, int32_t isNew) {
        CMessageReader in(record.data(), record.size());
        CMessageReader listIn(listed.data(), listed.size());
        return other->UpdateOtherPlayerData(in, &listIn, isNew);
    };
    // No villain title for -3: no tint, even with the blend switch on.
    ASSERT_EQ(update(list({{12, 5, 1, 2}}), 1), 0);
    EXPECT_EQ(other->PawnState().m_bEvilTint, 0);
    ASSERT_EQ(other->m_vecpSkillState.Count(), 1);
    KStateBase* kept = other->m_vecpSkillState[0];
    EXPECT_EQ(kept->m_nRemainSec, 5u);
    ASSERT_NE(other->SetSkillState(13, 0, 0, 0, 0, 1), nullptr);
    CCompItemData* worn = nullptr;
    ASSERT_EQ(other->GetDollEquip(6, worn), 101);
    worn->SetItemID(110);
    other->m_nJobLevel = 33;
    other->JobState().m_dwJobExp = 444;
    record[37] = 2;  // career slot
    record[38] = 3;  // its career
    ValueScope<decltype(SPvpHooks::s_pfnEvilTitle)> title(
        SPvpHooks::s_pfnEvilTitle, +[](int32_t value, uint8_t (&out)[4]) -> int32_t {
            out[0] = 1;
            return value < 0 ? 1 : 0;
        });
    ASSERT_EQ(update(list({{12, 30, -4, 6}, {12, 7, 0, 0}, {14, 9, 0, 0}}), 0), 0);
    // 12 kept (the same object, new values), 13 ended, a second 12 and 14 started.
    ASSERT_EQ(other->m_vecpSkillState.Count(), 3);
    EXPECT_EQ(other->m_vecpSkillState[0], kept);
    EXPECT_EQ(kept->m_nRemainSec, 30u);
    EXPECT_EQ(kept->m_nValue1, -4);
    EXPECT_EQ(kept->m_nValue2, 6);
    EXPECT_EQ(other->m_vecpSkillState[1]->GetStateID(), 12);
    EXPECT_EQ(other->m_vecpSkillState[1]->m_nRemainSec, 7u);
    EXPECT_EQ(other->m_vecpSkillState[2]->GetStateID(), 14);
    EXPECT_EQ(other->GetSkillState(13), nullptr);
    EXPECT_EQ(worn->GetItemID(), 0u) << "the worn ids come again with 36/2";
    ASSERT_EQ(other->GetMultiJobCount(), 3);
    const SMultiJobInfo* slot = other->GetMultiJobInfo(2);
    EXPECT_EQ(slot->byCareer, 3);
    EXPECT_EQ(other->GetCareer(), 3);
    EXPECT_EQ(slot->byJobLev, 33);
    EXPECT_EQ(slot->dwJobExp, 444u);
    EXPECT_EQ(other->JobState().m_nMultiJobIndex, 2);
    EXPECT_EQ(other->PawnState().m_bEvilTint, 1) << "a title: the tint is on";
    Put16(record, 6, 5);
    record[38] = 200;  // a career the table lacks: the pawn's own stays
    KLogCapture log;
    ASSERT_EQ(update(list({}), 0), 0);
    EXPECT_EQ(other->GetCareer(), other->m_wCareer);
    EXPECT_TRUE(log.Contains(u"career 200 is not in the career table")) << log.Dump();
    record[38] = 0;  // no career given: the same, without a line
    KLogCapture quiet;
    ASSERT_EQ(update(list({}), 0), 0);
    EXPECT_EQ(other->GetCareer(), other->m_wCareer);
    EXPECT_FALSE(quiet.Contains(u"is not in the career table")) << quiet.Dump();
    EXPECT_EQ(other->PawnState().m_bEvilTint, 0) << "no longer negative: the tint is off";
    EXPECT_EQ(other->m_vecpSkillState.Count(), 0);
}

// ---------------------------------------------------------------- transformations

TEST_F(PlayerLookTest, TurnSetsAreRestoredByIndex) {
    auto* turns = Singletons().Fresh<CTurnManager>();
    auto* a = new STurnData;
    a->wTurnID = 1;
    a->byTurnType = 3;
    a->vecParam.PushBack(116);
    auto* b = new STurnData;
    b->wTurnID = 2;
    b->byTurnType = 3;
    b->vecParam.PushBack(112);
    turns->m_mapTurn.InsertUnique(1, a);
    turns->m_mapTurn.InsertUnique(2, b);
    ASSERT_EQ(m_pPlayer->SetNowTurnAttr(1), 0);
    m_pPlayer->TurnEquipment();
    ASSERT_EQ(m_pPlayer->SetNowTurnAttr(2), 0);
    m_pPlayer->TurnEquipment();
    ASSERT_EQ(m_pPlayer->EquipState().m_vecTurnEquipSets.Count(), 2);
    EXPECT_EQ(m_pPlayer->EquipState().m_apTurnAttach[0], m_pItems->m_arrpItemAttr[116].get());
    EXPECT_EQ(m_pPlayer->TurnRestoreEquipment(0), 1);
    ASSERT_EQ(m_pPlayer->EquipState().m_vecTurnEquipSets.Count(), 1);
    EXPECT_EQ((*m_pPlayer->EquipState().m_vecTurnEquipSets[0])[0], 112u) << "the second set moves to index 0";
    EXPECT_EQ(m_pPlayer->EquipState().m_apTurnAttach[0], nullptr);
    EXPECT_EQ(m_pPlayer->TurnRestoreEquipment(3), 0);
    // A state without turn record is ignored with a log line.
    KLogCapture log;
    EXPECT_EQ(m_pPlayer->SetNowTurnAttr(77), -1);
    EXPECT_EQ(m_pPlayer->m_pNowTurnAttr, nullptr);
    EXPECT_TRUE(log.Contains(u"no turn record 77"));
}

}  // namespace

// ---------------------------------------------------------------- carrier points of the layer

TEST_F(PlayerLookTest, TheMapLayerShowsItsCarrierPoints) {
    CMapManager* maps = Singletons().Fresh<CMapManager>();
    auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    ASSERT_NE(level, nullptr);
    struct Case {
        uint32_t pointId;
        uint16_t attrLayer;  // 0xFFFF: no warp attribute
        uint32_t hidden;
        int32_t hideBefore, hideAfter;
    };
    // The player's layer is 0x0102: group 1, bit 2.
    const Case cases[] = {
        {1, 0, 0, 1, 1},        // every layer, not marked hidden: left as it is
        {2, 1, 1, 0, 1},        // every layer, marked hidden: hidden
        {3, 0x0102, 0, 1, 0},   // the same group sharing a bit: shown
        {4, 0x0106, 0, 1, 0},
        {5, 0x0101, 0, 0, 1},   // the same group, no shared bit: hidden
        {6, 0x0202, 0, 0, 1},   // another group: hidden
        {7, 0x0004, 0, 1, 0},   // group 0 is every group: shown
        {8, 0xFFFF, 0, 1, 1},   // no attribute: skipped
    };
    std::vector<std::unique_ptr<SCarrierPointInfo>> records;
    std::vector<KCarrierPointBase*> actors;
    for (const Case& c : cases) {
        auto* actor = static_cast<KCarrierPointBase*>(KObject::CreateObject(KRUNTIME_CLASS(KCarrierPointBase)));
        actor->SetHide(c.hideBefore);
        auto record = std::make_unique<SCarrierPointInfo>();
        record->m_dwPointId = c.pointId;
        record->m_pActor = actor;
        level->m_vecpCarrierPointInfo.PushBack(record.get());
        if (c.attrLayer != 0xFFFF) {
            auto* attr = new SWarpAttrData;
            attr->m_dwWarpID = c.pointId;
            attr->m_wLayer = c.attrLayer;
            attr->m_bHidden = c.hidden;
            maps->m_vecWarpAttr.PushBack(attr);
        }
        records.push_back(std::move(record));
        actors.push_back(actor);
    }
    m_pPlayer->m_pLevel = level;
    m_pPlayer->PawnState().m_wMapLayer = 0x0102;
    m_pPlayer->ShowLayerCarrierPoint();
    for (size_t i = 0; i < actors.size(); ++i) EXPECT_EQ(actors[i]->m_bHide, cases[i].hideAfter) << cases[i].pointId;
    // A carrier point the table does not know counts as shown.
    EXPECT_EQ(m_pPlayer->IsShowCarrierPoint(99), 1);
    m_pPlayer->m_pLevel = nullptr;
    level->m_vecpCarrierPointInfo.Resize(0);
    for (KCarrierPointBase* actor : actors) actor->Destroy();
    level->Destroy();
}
