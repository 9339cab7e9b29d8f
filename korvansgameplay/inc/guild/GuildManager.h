#pragma once
// The manager of guilds. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/EquipLowerLevData.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KSingleton.h"
#include "guild/FurnitureData.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class KFurnitureActor;
struct SFurniturePlacement;

class CItemAreaMain;

class CGuildManager : public CManagerBase, public KSingleton<CGuildManager> {
    friend class KSingleton<CGuildManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a guild message (main type 26): 0 when applied, -1 when dropped.
    int ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message);

    // ---- furniture rows ----
    // 0 and the row of a furniture id; -1 (null) for an unknown id and for
    // the ids 0 and 0xFFFF. The rows known so far are those added with
    // SetFurnitureData (the furniture table's reading comes with the guild
    // house).
    int32_t GetFurnitureDataByID(uint32_t furnitureId, const SFurnitureData*& out) const;
    void SetFurnitureData(const SFurnitureData& row) { m_mapFurnitureData[row.wFurnitureID] = row; }

    // The main player's guild, as far as the pop-up menus ask: in a guild
    // and the authority mask of his rank holds the bit.
    bool CheckAuthority(uint32_t authority) const { return m_dwGuildWord != 0 && (m_dwRankAuthority & authority) != 0; }
    // With a rank: authority 16 also needs the main player's rank number
    // below the given rank.
    bool CheckAuthority(uint32_t authority, int32_t rank) const {
        if (authority == 16 && !(m_nRank < rank)) return false;
        return CheckAuthority(authority);
    }
    int32_t GetGuildLevel() const { return m_nGuildLevel; }
    // A "/" command of the chat line, split at its first space: "/gdinvite
    // NAME" invites the player (C2SAddGuildMember), "/gdfire NAME" fires the
    // member the world knows by that name (C2SDelGuildMember with its id).
    // 1 when taken; 0 for any other text and for "/gdfire" with a name no
    // world object carries (nothing sent).
    int ProcessChannelCmd(const KBasicString& text);
    // In a guild and its leader (rank 0).
    bool CheckMainPlayerIsLeader() const { return m_dwGuildWord != 0 && m_nRank == 0; }

    // Requests (route 2, main type 26): 0 when sent, -1 when refused (a
    // name outside 1-16 characters is logged; a name on the black list shows
    // 3039). Invitations need the guild feature (ENABLEGUILD).
    int C2SAddGuildMember(const KBasicString& name);
    // 26/0 (40 bytes): found a guild of that name (1-16 characters, else
    // logged and refused).
    int C2SCreateNewGuild(const KBasicString& name);
    // Guild furniture: use it, attack it. The furniture requests come with
    // the guild's territory; until then a line says so and nothing is sent
    // (-1).
    int C2SUseFurniture(int32_t furnitureId);
    int C2SAtkFurniture(int32_t furnitureId);
    int C2SDelGuildMember(uint64_t memberId);

    // ---- furniture use (GuildFurniture.cpp) ----
    // Makes the actor (or none) the selected furniture, deselecting the old
    // one; with flag 1 in edit mode it also starts moving it.
    void SetSelectFurniture(KFurnitureActor* actor, int32_t flag);
    // 26/83 (20 bytes): may the selected, placed furniture be used? -1
    // without one.
    int C2SPreCheckUseFurniture();
    // 26/89 (16 bytes): the player stops using the selected furniture; the
    // using flag drops. -1 without a selected, placed furniture.
    int C2SNotUseFurniture();
    // The territory's host id, or the main player's own while none is set.
    uint64_t HostId() const;
    KFurnitureActor* m_pSelectedFurniture = nullptr;  // not owned
    KFurnitureActor* m_pHoverFurniture = nullptr;     // not owned; the hit test's
    int32_t m_bHaveGuild = 0;       // the main player belongs to a guild
    int32_t m_bUseFurniture = 0;    // the player is using a furniture
    int32_t m_bEditHome = 0;        // the house is being furnished
    int32_t m_bMovingFurniture = 0;
    uint32_t m_dwHostIdLow = 0;
    uint32_t m_dwHostIdHigh = 0;

    // ---- furniture editing (GuildFurnitureEdit.cpp) ----
    // One room of the guild territory: its id and floor rectangle.
    struct SGuildRoom {
        uint16_t wRoomID = 0;
        int32_t nMinX = 0, nMaxX = 0, nMinY = 0, nMaxY = 0;
    };
    // One pending edit (the furniture list's 12-byte entry).
    struct SFurnitureEditEntry {
        uint16_t wFurnitureID = 0;
        uint16_t wCondition = 0;
        uint8_t byFacing = 0;
        uint8_t byStored = 0;
        uint8_t bySlot = 0;
        uint32_t dwGridIndex = 0;
    };
    static constexpr size_t kMaxPendingEdits = 150;
    // The camera point of a room: the centre of its rectangle (integer
    // halves), z 1060 for rooms 2 and 5, 2060 for 3 and 6, else 60; (0, 0,
    // 60) for a room without a row.
    KVector3 GetCameraPosInEditHomeMode(uint16_t roomId) const;
    // 1 when the point lies within 80 units (both axes) of the current
    // room's camera point.
    int32_t CheckCameraInGuildTerriorArea(const KVector3& point) const;
    // 0 when the selected piece may be set down where it stands, 1 when it
    // collides (or nothing is selected).
    int32_t CheckSelectedFurnitureCollision() const;
    // Puts the point 4 units inside the wall of the record's side; 0 when
    // usable, -1 when refused.
    int32_t GetFurnitureWallPos(KFurnitureActor* actor, const SFurniturePlacement& record, KVector3& point) const;
    // Stores the changed placement in the pending edit list.
    void OnEditFurnitureInfo(const SFurniturePlacement& record);
    void UpdateAllFurnitureActorZValue();
    void OnStopMoveSelectedFurniture();
    // 26/76 (24 bytes): the selected piece goes into storage; it leaves the
    // furniture list and is deselected.
    int OnPutFurnitureIntoStorage();
    // Places a stored piece under the mouse; -1 (with a line) while pieces
    // cannot be spawned from the furniture table.
    int OnTakeFurnitureOutOfStorage(SFurniturePlacement* record);
    void OnMoveSelectFurniture(const KVector3& point);
    // A quarter turn of the selected piece (nonzero: facing + 1).
    void OnRotateSelectFurniture(int32_t direction);
    const SGuildRoom* FindRoom(uint16_t roomId) const;

    std::vector<KFurnitureActor*> m_FurnitureActors;  // placed pieces; not owned
    std::vector<SGuildRoom> m_Rooms;
    std::vector<SFurnitureEditEntry> m_PendingEdits;
    SFurniturePlacement* m_pTakeOutRecord = nullptr;  // not owned
    int32_t m_bPutAwayMode = 0;
    uint16_t m_wCurrentRoom = 1;
    int C2SGuildTerriorInvitation(const KBasicString& name);
    int C2SKickOutGuildTerriorInvitee(uint64_t visitorId);

    // ---- donations ----
    // The guild record's three donation entries and the main player's own
    // member record's three (item id, donated amount).
    struct SDonateEntry {
        uint32_t unItemID = 0;
        uint32_t unAmount = 0;
    };
    static constexpr uint32_t kGuildDonateCeiling = 99999999;
    static constexpr uint32_t kMemberDonateCeiling = 100000;
    // Nonzero for a guild donation item (one of the guild record's three).
    int32_t CheckDonateItemID(uint32_t itemId) const;
    // 99999999 minus the guild's donated amount (0 above 99999998 or for an
    // item not listed).
    int64_t GetGuildDonateRoom(uint32_t itemId) const;
    // The main player's own donated amount, or -1 when the item is not in
    // his member record.
    int64_t GetMemberDonateAmount(uint32_t itemId) const;
    SDonateEntry m_aGuildDonate[3];
    SDonateEntry m_aMemberDonate[3];

    // The guild's notice state request: 26/62 (route 2) with guild command
    // 46, the flag and the value in bytes 5 and 6, 16 bytes in all.
    static int C2SSetNotifyState(int32_t flag, int32_t value);
    uint32_t m_dwGuildWord = 0;      // nonzero while in a guild
    uint32_t m_dwRankAuthority = 0;  // authority mask of the main player's rank
    int32_t m_nGuildLevel = 0;
    int32_t m_nRank = 6;             // the main player's rank number (0 leader - 5; 6 none)
    int32_t GetMainPlayerRank() const { return m_nRank; }
    // The main player's guild grade (0 until the guild messages give it).
    int32_t m_nGuildGrade = 0;
    int32_t GuildGrade() const { return m_nGuildGrade; }
    // The guild's money and its members' ids (the mission conditions read
    // them; the guild messages fill them once they are applied).
    int64_t m_i64GuildMoney = 0;
    std::vector<uint64_t> m_vecMemberIds;
    // The guild-storage item the destroy box asks about (44/17 sends it).
    uint64_t m_qwStorageDropRequest = 0;
    // The guild storage (guild/GuildManager_Storage.cpp): open it (44/27),
    // ask the floors' rent state (44/25 to the centre server), rent a
    // floor (44/26). Refused with string 3288 below guild state 2, a floor
    // beyond MAXGUILDSTORAGEPAGE with 1253.
    int C2SOpenStorage();
    int C2CSGetStroageRentState();
    int C2CSRentStorage(int32_t floor);
    // 44/25: result 0 opens the rent floors' menu of the NPC function menu.
    int S2CGetStroageRentState(CMessageReader& message);
    // 44/26, the answer to a floor's rent: 20, 21 and 22 show their texts
    // (3284-3286); another result a debug line. The rented floor itself
    // comes with the rent services' update.
    int S2CRentStorage(CMessageReader& message);
    // 44/12, the answer to the storage's opening (EOpenStorageState): 7
    // loading, 8 and 9 loaded (the guild storage window, when the layout
    // holds one and it is hidden, is shown), 23 empty, 10 and 11 failed
    // (the NPC's storage function ends); another state a debug line, -1.
    int S2COpenStorage(CMessageReader& message);
    // The main player's guild state (2 or more: may use the guild storage).
    uint8_t m_byGuildState = 0;
    // The guild house's 32-bit value the furniture requests (26/80) carry.
    uint32_t m_dwGuildHouseValue = 0;
    // The guild storage's lowered-level records (the player's records of
    // kind 2) and its item area, when the guild storage has one (not owned;
    // null: none).
    CEquipLowerLevList m_vecGuildStorageEquipLowerLevData;
    CItemAreaMain* m_pGuildStorageArea = nullptr;

private:
    CGuildManager() = default;
    std::unordered_map<uint16_t, SFurnitureData> m_mapFurnitureData;
};
