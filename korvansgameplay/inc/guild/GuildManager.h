#pragma once
// CGuildManager: the main player's guild as the client knows it: the guild
// record with its member records, the six rank names and rights, the level
// table and its descriptions, the cache of guild badges, the handlers of
// guild messages (main type 26, and the guild skill list 83/5) and every
// guild request. The guild house furniture and the guild storage live here
// too (their own sources).
//
// Files: GuildManager.cpp (record, rights, level table, start and end),
// GuildProtocol.cpp (the message table, notices, requests),
// GuildDataMessages.cpp (member and guild data), GuildBadges.cpp (badges).
//
// Server input: every message is checked against its size and its counts
// before anything is stored; a message that breaks them is logged and
// dropped (-1), the client goes on. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/EquipLowerLevData.h"
#include "base/GuildItemRecords.h"
#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KSingleton.h"
#include "guild/FurnitureData.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class KFurnitureActor;
struct SFurniturePlacement;
class KTexture;
class KPlayerBase;

class CItemAreaMain;

// The rights bits of a rank's right word.
enum EGuildAuthority : uint32_t {
    eGuildAuthority_1 = 1,
    eGuildAuthority_2 = 2,
    eGuildAuthority_4 = 4,
    eGuildAuthority_Invite = 8,
    eGuildAuthority_Expel = 16,
    eGuildAuthority_Chat = 32,
    eGuildAuthority_Calendar = 64,
};

// One item of a donation list: item id and count.
struct SGuildDonatePair {
    uint32_t dwItemID = 0;
    uint32_t dwCount = 0;
    bool operator==(const SGuildDonatePair&) const = default;
};

// A member record (one of up to 300 slots, and the main player's own).
struct SGuildMemberInfo {
    uint64_t m_qwMemberId = 0;
    KBasicString m_strName;      // at most 16 characters
    KBasicString m_strAdvice;    // at most 32
    KBasicString m_strComment;   // at most 32
    int32_t m_nRank = 0;         // 0 leader .. 5
    uint8_t m_byOpen = 0;
    uint16_t m_wLineNumber = 0;
    uint32_t m_dwMapID = 0;
    uint8_t m_byCareer = 0;
    uint8_t m_byLevel = 0;
    uint8_t m_byOnline = 0;
    uint8_t m_byValue3030 = 0;   // shown with string 3030
    uint8_t m_byInitOne = 1;     // the member byte whose first value is 1
    uint32_t m_dwThirdKindTotal = 0;
    uint32_t m_dwMoneyDonated = 0;
    uint32_t m_dwBonusDonated = 0;
    SGuildDonatePair m_aDonate[3];
    uint32_t m_dwLastValue = 0;
};

// The guild record (26/11), zero-filled without a guild.
class CGuildInfo {
public:
    static constexpr int32_t kMaxMembers = 300;
    static constexpr int32_t kRanks = 6;
    uint8_t m_byLevel = 0;
    uint8_t m_byRecruitType = 0;
    uint8_t m_byMainRank = 0;
    uint8_t m_byStatus = 0;
    uint8_t m_byTerritoryLevel = 0;
    uint16_t m_wMemberCount = 0;
    uint16_t m_wOnlineCount = 0;
    uint16_t m_wMemberLimit = 0;
    uint16_t m_awRankRight[kRanks] = {};
    uint32_t m_adwRankMoney[kRanks] = {};
    uint32_t m_adwRankItem[kRanks] = {};
    KBasicString m_strGuildName;
    KBasicString m_strBulletin;   // at most 512
    KBasicString m_strStatement;  // at most 256
    KBasicString m_strLeaderName;
    uint32_t m_dwKeptValue = 0;
    uint64_t m_qwThirdKindAmount = 0;
    uint64_t m_qwGuildMoney = 0;
    uint64_t m_qwBonus = 0;
    SGuildDonatePair m_aDonate[3];
    // Member slots 0..299; null where no record arrived.
    std::unique_ptr<SGuildMemberInfo> m_apMembers[kMaxMembers];
    std::unique_ptr<SGuildMemberInfo> m_pOwnMember;

    uint16_t GetRankRight(int32_t rank) const { return rank >= 0 && rank < kRanks ? m_awRankRight[rank] : 0; }
    // Draw limits of ranks 0-5; another rank is logged and answers 0.
    uint32_t GetRankAuthorityMoney(int32_t rank) const;
    uint32_t GetRankAuthorityItem(int32_t rank) const;
    SGuildMemberInfo* FindMember(uint64_t uid) const;
};

// One row of GuildLevData.KDat: four requirement values and the level's
// donation items.
struct SGuildLevData {
    int32_t nSerial = 0;
    int64_t anValue[4] = {};
    std::vector<SGuildDonatePair> vecItems;
};

// A cached badge: its version and texture (owned).
struct SGuildIcon {
    uint16_t wVersion = 0;
    KTexture* pTexture = nullptr;
};

class CGuildManager : public CManagerBase, public KSingleton<CGuildManager> {
    friend class KSingleton<CGuildManager>;

public:
    ~CGuildManager() override;
    // 0, or -1 with its line: the record, the badges, the level table and
    // its descriptions, the guild storage area.
    int Init() override;
    // Once a second: the guild storage window's reminder (string 3283 after
    // 175 seconds of being shown).
    void Tick(double elapsedSeconds, int32_t) override;
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override;
    void FreeAll();
    // Applies a guild message (main type 26): 0 when applied, -1 when dropped.
    int ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message);
    // The payload size rule of a sub command: false for an unlisted sub.
    static bool GuildSizeRule(uint8_t sub, int32_t& size, bool& atMost);

    // ---- the record (GuildManager.cpp) ----
    int32_t m_bHasGuild = 0;
    int32_t m_nRank = 6;  // the main player's rank number (0 leader - 5; 6 none)
    std::unique_ptr<CGuildInfo> m_pGuildInfo;
    KBasicString m_astrRankName[6];
    KBasicString m_strEditStatement;
    double m_dStorageTimer = 0.0;
    int32_t GetMainPlayerRank() const { return m_nRank; }
    int32_t GetGuildLev() const { return m_pGuildInfo ? m_pGuildInfo->m_byLevel : 0; }
    int32_t GetGuildLevel() const { return GetGuildLev(); }
    int32_t GetRecruitType() const { return m_pGuildInfo ? m_pGuildInfo->m_byRecruitType : -1; }
    int64_t GetRemainOfferMoney() const;
    int64_t GetRemainOfferBonus() const;
    int64_t GetRemainOfferItemCount(uint32_t itemId) const;
    // The main player's own donated count of a donation item (his member
    // record), -1 when the item is not among its pairs.
    int64_t GetOwnDonatedCount(uint32_t itemId) const;
    static constexpr int64_t kOwnItemDonateCap = 100000;
    // 1 when the id is one of the items of the current level's row (levels 1-4).
    int32_t CheckDonateItemID(uint32_t itemId) const;
    // 1 when the main player's rank holds the right (bits 1-32); expel (16)
    // needs a rank strictly below the target's. Ranks above 5 hold none;
    // another value (64 among them) is logged and answers 0.
    int32_t CheckAuthority(uint32_t eAuthority, int32_t targetRank = 6) const;
    KBasicString& GetStrGuildRank(KBasicString& out, int32_t rank) const;
    const SGuildLevData* GetGuildLevData(int32_t level) const;
    const std::vector<KBasicString>* GetGuildLevDes(int32_t level) const;
    int32_t CheckMainPlayerIsLeader() const;
    SGuildMemberInfo* GetGuildInfoSubRecord() const { return m_pGuildInfo ? m_pGuildInfo->m_pOwnMember.get() : nullptr; }
    KBasicString GetEditGuildStatement() const { return m_strEditStatement; }
    void InitGuildRankName(const char16_t names[6][9]);
    // The level table: 0, or -1 (logged) for a damaged row or file.
    int LoadGuildLevTable();
    int ProduceGuildLevData(const KBasicString* columns, int32_t count);
    int LoadGuildLevUpDes();
    std::vector<SGuildLevData> m_vecLevData;
    std::map<int32_t, std::vector<KBasicString>> m_mapLevDes;
    int32_t m_nLastLevSerial = 0;
    // The main player's in-guild test, for windows that need the player.
    static bool IsMainPlayer(const KPlayerBase* player);

    // ---- the protocol (GuildProtocol.cpp) ----
    // A "/" command of the chat line, split at its first space: "/gdinvite
    // NAME" invites the player (C2SAddGuildMember), "/gdfire NAME" fires the
    // member the world knows by that name (C2SDelGuildMember with its id).
    // 1 when taken; 0 for any other text and for "/gdfire" with a name no
    // world object carries (nothing sent).
    int ProcessChannelCmd(const KBasicString& text);
    // Requests (route 2, main type 26): 0 when sent, -1 when refused.
    int C2SCreateNewGuild(const KBasicString& name);
    int C2SAddGuildMember(const KBasicString& name);
    int C2SJoinGuild(uint64_t guildUID, uint8_t answer);
    int C2SDismissGuild();
    int C2SLeaveGuild();
    int C2SDelGuildMember(uint64_t memberId);
    int C2SAssignNewLeader(const KBasicString& name);
    int C2SModifyAuthority(const uint16_t rights[6], const int32_t changed[6]);
    int C2SModifyAuthorityMoney(const uint32_t limits[6], const int32_t changed[6]);
    int C2SModifyAuthorityItem(const uint32_t limits[6], const int32_t changed[6]);
    int C2SAssignRank(uint64_t memberUID, uint8_t rank);
    int C2SModifyMemberMsg(int32_t eMsgType, uint64_t memberUID, const KBasicString& text);
    int C2SSetGuildBulletinBoardMsg(const KBasicString& text);
    int C2SModifyGuildRankName(const KBasicString names[6], const int32_t changed[6]);
    int C2SSetGuildStatement();
    int C2SUploadGuildIcon();
    int C2SCalendarInfoReq(uint16_t year, uint8_t month);
    int C2SMemoListReq(uint16_t year, uint8_t month, uint8_t day, uint8_t kind);
    int C2SMemoDataReq(uint16_t year, uint8_t month, uint8_t day, uint8_t kind, int32_t memoIndex);
    int C2CSAddMemoByManager(const KBasicString& text, const KBasicString& name, const KBasicString& place,
                             uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t kind);
    int C2SVerifyCandidate(int32_t accept, uint8_t value);
    int C2SSetMemberListPageIndex(uint8_t page) { return C2SNotify62(28, page, 0); }
    int C2SSetMemberListPageIndex_SMS(uint8_t page) { return C2SNotify62(29, page, 0); }
    int C2SSetRecruitType(uint8_t type) { return C2SNotify62(37, type, 0); }
    int C2SSetCandidatePageIndex(uint8_t flag, uint8_t page) { return C2SNotify62(38, flag ? 1 : 0, page); }
    int C2SGuildListReq(uint8_t page) { return C2SNotify62(44, page, 0); }
    // Notices on (46): the flag and the value.
    static int C2SSetNotifyState(int32_t flag, int32_t value);
    int C2SSetNotifyState_SMS(uint8_t flag, uint8_t value) { return C2SNotify62(47, flag ? 1 : 0, value); }
    int C2SChangeSortType(uint8_t sortType) { return sortType > 4 ? -1 : C2SNotify62(51, 0, sortType); }
    int C2SChangeMemberListSortType(uint8_t sortType) { return sortType > 4 ? -1 : C2SNotify62(52, 0, sortType); }
    int C2SGuildMemberListReq(uint8_t flag, uint8_t page) { return C2SNotify62(53, flag ? 1 : 0, page); }
    int C2SOpenCalendarPageReq() { return C2SNotify62(63, 0, 0); }
    static int C2SNotify62(uint8_t command, uint8_t first, uint8_t second);
    // The badge request (26/34, route 3).
    int C2SGetGuildIcon(uint64_t playerId, uint64_t guildUID, uint16_t version);
    // The invitation box's answer (box 3008): confirmed 0, else 1 with 50823.
    void GuildInviteAnswer(bool confirmed, const uint8_t* payload, int32_t size);
    int32_t m_bInviteBoxOpen = 0;
    static constexpr uint16_t kInviteBoxCode = 8;
    // The candidate selected in the president page (its UID), for 26/49.
    uint64_t m_qwSelectedCandidateUID = 0;
    int32_t m_nSelectedCandidate = -1;
    // The calendar's memo entries (26/56): memo ids by index.
    std::vector<uint8_t> m_vecMemoIds;

    // ---- member and guild data (GuildDataMessages.cpp) ----
    int S2CUpdateGuildInfo(CMessageReader& message);
    int S2CUpdateMemberInfo(CMessageReader& message);
    int S2CSetMemberListPageIndex(CMessageReader& message);
    int S2CSetMemberListPageIndex_SMS(CMessageReader& message);
    int S2CGuildMemberListResp(CMessageReader& message);
    int S2CLostMemberListIndex(uint8_t code, const uint8_t* bytes, size_t size);
    int S2CGetGuildMemberState(CMessageReader& message);
    int S2CGetGuildMemberState_SMS(CMessageReader& message);
    int S2CUpdateGuildState(CMessageReader& message);
    int S2CModifyMemberMsg(CMessageReader& message);
    int S2CModifyRankName(CMessageReader& message);
    int S2CBulletinBoard(CMessageReader& message);
    int S2CStatement(CMessageReader& message);
    int SetGuildBulletinBoardMsg(const char16_t* text, int32_t length);
    int SetGuildStatement(const char16_t* text, int32_t length);
    int S2CSetCandidatePageIndex(CMessageReader& message);
    int S2CClearCandidatePage();
    int S2CGuildListResp(CMessageReader& message);
    int UpdateGuildLev(CMessageReader& message);
    int UpdateDonateData(int32_t kind, CMessageReader& message);
    int S2CCalendarMonth(CMessageReader& message);
    int S2CMemoList(CMessageReader& message);
    int S2CGuildActivity(CMessageReader& message);
    int S2CGetBattleHistoryInfo(CMessageReader& message);
    int S2CUpdateGuildSkillInfo(CMessageReader& message);
    int S2CRankValues(uint8_t sub, CMessageReader& message);
    void RestoreGuildActivity();
    struct SCandidate {
        uint8_t byValueA = 0, byValueB = 0, byState = 0;
        uint64_t qwUID = 0;
        KBasicString strName;
    };
    std::vector<SCandidate> m_vecCandidates;
    uint64_t GetSelectedCandidateUID(int32_t index) const;
    int32_t GetSelectedCandidateState(int32_t index) const;
    struct SGuildListEntry {
        uint8_t byValueA = 0;
        uint16_t wValueB = 0;
        uint64_t qwGuildUID = 0;
        KBasicString strName, strSecond, strThird;
    };
    std::vector<SGuildListEntry> m_vecGuildList;
    uint64_t GetSelectedGuildUID(int32_t index) const;
    struct SCalendar {
        uint32_t dwMonthKey = 0;
        uint8_t byDayCount = 0;
        uint8_t abyMarks[31] = {};
        uint8_t abyMemoHead[3] = {};
        uint8_t byMemoCount = 0;
        uint8_t aabyMemo[6][88] = {};
    } m_oCalendar;
    struct SGuildActivity {
        uint16_t wYear = 0;
        uint8_t byMonth = 0, byDay = 0, byHour = 0, byMinute = 0, byKind = 0;
        KBasicString strName, strPlace, strText;
    } m_oActivity, m_oActivityBackup;
    // The activity the calendar page sent last (add or change): the detail
    // record takes it when the server confirms (notices 55 and 59).
    SGuildActivity m_oPendingActivity;
    // The server's date (26/52), 0 until it came.
    uint16_t m_wCalendarYear = 0;
    uint8_t m_byCalendarMonth = 0, m_byCalendarDay = 0;
    // The activity id of row n of the day list (byte 3 of its entry), -1
    // when n is not below the list's entry count.
    int32_t GetCalendarEntryField(int32_t row) const {
        return row >= 0 && row < m_oCalendar.byMemoCount && row < 6 ? m_oCalendar.aabyMemo[row][3] : -1;
    }
    // 26/52: the date the calendar is laid out around (year 2009-9999,
    // month 1-12, a day of that month; else logged and dropped).
    int S2CCalendarDate(CMessageReader& message);
    // The calendar notices of 26/62 (54-61): code, month, day, kind bits.
    int S2CCalendarNotice(uint8_t code, uint8_t month, uint8_t day, uint8_t kinds);
    struct SBattleHistory {
        uint16_t wActivityID = 0;
        uint16_t awValue[4] = {};
    };
    std::vector<SBattleHistory> m_vecBattleHistory;
    struct SGuildSkillEntry {
        uint32_t dwSkillID = 0;
        uint8_t byLevel = 0;
    };
    std::vector<SGuildSkillEntry> m_vecGuildSkill;

    // ---- badges (GuildBadges.cpp) ----
    static constexpr int32_t kBadgeSide = 24;
    static constexpr int32_t kBadgeImageBytes = 24 * 24 * 3;     // 1728
    static constexpr int32_t kBadgeFileBytes = 10 + 24 * 24 * 3;  // 1738
    // Every "..\Game\Badge\*.gb" into the cache; a file that cannot be read
    // is logged, removed and skipped. 0.
    int LoadAllGuildIcons();
    int OpenGuildIcon(const KBasicString& path);
    const SGuildIcon* GetGuildIcon(uint64_t guildUID) const;
    // Whether a badge record is one the cache still holds (players keep a
    // pointer to theirs; a cleared cache leaves it naming nothing).
    bool HoldsGuildIcon(const SGuildIcon* icon, uint64_t guildUID) const;
    int ReloadAllGuildIcons();
    // A badge of 26/35 or 26/88 (payload): written, then cached when newer.
    int SaveGuildIcon(const uint8_t* payload, size_t size);
    int SaveUploadGuildIcon(const uint8_t* payload, size_t size);
    int OpenUploadGuildIcon();
    // The 24 x 24 texture of an image of 1728 bytes (rows bottom first):
    // texel row 23 - i takes image row i; alpha 0 for the key colour.
    static KTexture* MakeBadgeTexture(const uint8_t* image, size_t bytes);
    static void FillBadgeTexels(uint8_t* texels, const uint8_t* image, size_t bytes);
    static KBasicString BadgePath(uint64_t guildUID);
    int S2CPlayerGuildData(CMessageReader& message);
    int S2CBadgeData(uint8_t sub, CMessageReader& message);
    int S2CBadgeVersion(CMessageReader& message);
    void ClearBadges();
    static int Drop14(size_t size);
    std::unordered_map<uint64_t, std::unique_ptr<SGuildIcon>> m_mapGuildIcon;
    uint8_t m_abyUploadImage[24 * 24 * 3] = {};

    // ---- furniture rows ----
    // 0 and the row of a furniture id; -1 (null) for an unknown id and for
    // the ids 0 and 0xFFFF. The rows known so far are those added with
    // SetFurnitureData (the furniture table's reading comes with the guild
    // house).
    int32_t GetFurnitureDataByID(uint32_t furnitureId, const SFurnitureData*& out) const;
    void SetFurnitureData(const SFurnitureData& row) { m_mapFurnitureData[row.wFurnitureID] = row; }

    // Guild furniture: use it, attack it. The furniture requests come with
    // the guild's territory; until then a line says so and nothing is sent
    // (-1).
    int C2SUseFurniture(int32_t furnitureId);
    int C2SAtkFurniture(int32_t furnitureId);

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
    // The guild storage's forge-name records (46/38).
    CHoledRecordList<SForgeNameData> m_vecGuildStorageForgeNameData;

private:
    CGuildManager() = default;
    std::unordered_map<uint16_t, SFurnitureData> m_mapFurnitureData;
};
