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
#include "base/FurnitureData.h"
#include "guild/GuildStorage.h"
#include "items/RentService.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class KFurnitureActor;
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
    uint16_t m_wLineNumber = 255;  // 255: none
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
    // An invitation into a guild (26/2, 76 bytes): the player is asked
    // with a box, or the server answered at once (1 refused: the inviter
    // is on the black list; 2 not now).
    int S2CAddGuildMember(CMessageReader& message);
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
    // A copy of the guild record's statement (empty without a record): what
    // the president and information pages show.
    KBasicString GetGuildStatement() const { return m_pGuildInfo ? m_pGuildInfo->m_strStatement : KBasicString(); }
    // A copy of the guild record's notice board text (empty without a record).
    KBasicString GetGuildBulletinBoardMsg() const { return m_pGuildInfo ? m_pGuildInfo->m_strBulletin : KBasicString(); }
    // The guild's kind, the record's status byte (0 and 1 have texts); -1
    // without a guild record.
    int32_t GetGuildKind() const { return m_pGuildInfo ? int32_t(m_pGuildInfo->m_byStatus) : -1; }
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
    // Members left a member list (notices 48, 49 and 50 of 26/62: page,
    // member count, online count): the guild page's list of 5, the setup
    // window's list of 15 and the member picker's list of 15.
    int S2CLostMemberListIndex(const uint8_t* bytes, size_t size);
    int S2CLostMemberListIndex2(const uint8_t* bytes, size_t size);
    int S2CLostMemberListIndex_SMS(const uint8_t* bytes, size_t size);
    // What the three share: the slots from the page on freed, the counts
    // stored, the page asked again and its window refreshed.
    int LostMemberList(uint8_t code, const uint8_t* bytes, size_t size);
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
    // the ids 0 and 0xFFFF. The rows are those of the furniture table
    // (LoadFurnitureTable); SetFurnitureData adds or replaces one by hand.
    int32_t GetFurnitureDataByID(uint32_t furnitureId, const SFurnitureData*& out) const;
    void SetFurnitureData(const SFurnitureData& row) { m_mapFurnitureData[row.wFurnitureID] = row; }

    // Guild furniture: sit at a seat point of the chosen piece (26/85, its
    // bone "POS_0N" / "POS_N" must exist) or attack it (26/91); the using
    // flag goes up. -1 (logged) without a chosen piece or its seat.
    int C2SUseFurniture(int32_t seatPoint);
    int C2SAtkFurniture(int32_t seatPoint);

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
    // One room of the guild territory: its id and floor rectangle (the rows
    // of GuildTerriorRoom.KDat).
    using SGuildRoom = SGuildTerriorRoomData;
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
    int32_t GetFurnitureWallPos(KFurnitureActor* actor, const SFurnitureInfo& record, KVector3& point) const;
    // 1 when the actor, centred at the point, overlaps another placed wall
    // item (category 4), else 0.
    int32_t CheckWallFurnitureCollision(const KVector3& point, KFurnitureActor* actor) const;
    // Stores the changed record (id, condition, facing, stored flag, slot
    // and grid index) in the pending edit list.
    void OnEditFurnitureInfo(const SFurnitureInfo& record);
    // Every listed piece but the chosen one and the wall items settles on
    // the highest surface below it (the octree's standable pieces or the
    // ground, probed from 20 units above, down to 1000 below); a piece with
    // nothing below stays.
    void UpdateAllFurnitureActorZValue();
    // The floor height of a room of the edit mode: 0 for rooms 1 and 4, 1000
    // for 2 and 5, 2000 for 3 and 6; -1 for a room without a fixed floor.
    static float RoomFloorHeight(int32_t room);
    void OnStopMoveSelectedFurniture();
    // 26/76 (24 bytes): the selected piece goes into storage; it leaves the
    // furniture list and is deselected.
    int OnPutFurnitureIntoStorage();
    // Places a stored piece at the clicked point: it must fit one of its
    // allowed rooms, and a lit piece needs fewer than 7 lit pieces placed.
    // The piece is chosen and moving; 26/78 is sent. -1 when refused.
    int OnTakeFurnitureOutOfStorage(SFurnitureInfo* record, const KVector3& hit);
    // A wallpaper replaces those of its group (26/93). -1 for another category.
    int OnChangeWallPaper(SFurnitureInfo* record);
    // 26/71: the pending edits (at most 150), then the list is empty.
    int C2SUpdateFurnitureInfo();
    // The room tests of the chosen piece: by its facing's extents, or by its
    // footprint's side on both axes; 0 off the room or over a floor cell.
    int32_t CheckSelectedFurnitureArea(const KVector3& point) const;
    int32_t CheckSelectedFurnitureArea2(const KVector3& point) const;
    int32_t CheckSelectedFurnitureAreaWith(const KVector3& point, bool bySide) const;
    void OnMoveSelectFurniture(const KVector3& point);
    // A quarter turn of the selected piece (nonzero: facing + 1).
    void OnRotateSelectFurniture(int32_t direction);
    const SGuildRoom* FindRoom(uint16_t roomId) const;

    std::vector<KFurnitureActor*> m_FurnitureActors;  // placed pieces; not owned
    std::vector<SGuildRoom> m_Rooms;
    std::vector<SFurnitureEditEntry> m_PendingEdits;
    SFurnitureInfo* m_pTakeOutRecord = nullptr;  // not owned
    int32_t m_bPutAwayMode = 0;
    uint16_t m_wCurrentRoom = 1;
    int C2SGuildTerriorInvitation(const KBasicString& name);
    int C2SKickOutGuildTerriorInvitee(uint64_t visitorId);


    // The main player's guild grade (0 until the guild messages give it).
    int32_t m_nGuildGrade = 0;
    int32_t GuildGrade() const { return m_nGuildGrade; }
    // The guild's money (the mission conditions read it).
    int64_t m_i64GuildMoney = 0;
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

    // ---- the guild storage's contents (guild/GuildManager_Storage.cpp) ----
    // The 320 slots (4 pages of 80), made by Init and kept until the manager
    // ends; m_pGuildStorageArea points at it.
    std::unique_ptr<CItemAreaMain> m_upGuildStorageArea;
    // The guild's rented services (the storage floors 0-3; items/RentService.h).
    CRentServiceList m_vecGuildRentService;
    int GetUnfixRaw_GuildRentService(int32_t serviceType, const SRentServiceRaw*& out) const;
    int GetUnfixRaw_GuildRentServiceMark(int32_t& index, SRentServiceRaw*& out);
    int SetUnfixRaw_GuildRentService(const SRentServiceRaw& record, int32_t& index);
    int MarkUnfixRaw_GuildRentService(int32_t serviceType);
    // 44/23, 44/24.
    int S2CUpdateGuildRentService(CMessageReader& message);
    int S2CUpdateAllGuildRentService(CMessageReader& message);
    // The storage's gold (the server sends 32 bits), the quotas and rights
    // of 44/29 (the player's counters live in the main player).
    uint64_t m_qwStorageGold = 0;
    uint16_t m_wItemTakeQuota = 0;
    uint32_t m_dwGoldTakeQuota = 0;
    int32_t m_bAllowSaveItem = 0;
    int32_t m_bAllowSaveGold = 0;
    // The storage's auto check-in time in seconds (shown by the debug lines).
    float m_fAutoCheckinSec = 0.0f;
    KBasicString m_strCheckoutPlayerName;
    // The access records by list (deposits: kinds 0 and 2; takes: 1 and 3),
    // index = page x 10 + line, the shown page and the server's totals.
    std::vector<std::unique_ptr<SACCESSRECORD>> m_vecSaveRecord, m_vecTakeRecord;
    int32_t m_nSaveRecordPage = 0, m_nTakeRecordPage = 0;
    int32_t m_nSaveRecordTotal = 0, m_nTakeRecordTotal = 0;
    const SACCESSRECORD* GetAccessRecord(int32_t deposit, int32_t index) const;

    // Requests: 0 sent, -1 refused (nothing sent).
    int C2SCloseStorage();
    // itemKey: (item count byte << 24) | source slot; then the item id.
    int C2SDepositItem(uint32_t itemKey, uint32_t itemId, int32_t target);
    int C2STakeItem(uint32_t itemKey, uint32_t itemId, int32_t target);
    int C2SMoveStorageItem(uint32_t itemId, int32_t from, int32_t to, uint8_t count);
    int C2SSortStorageItem(uint8_t page);
    int C2SDropStorageItem(uint32_t itemId, int32_t slot, uint8_t count);
    int C2SCutStorageItem(uint32_t itemId, int32_t slot, int32_t count);
    int C2SSaveGold(uint32_t amount);
    int C2STakeGold(uint32_t amount);
    int C2SGetStroageAccessRecordPage(int32_t page, int32_t deposit, int32_t force);
    // The daily take quota: 0 when allowed (the counters are raised), -1.
    int Check_UpdateQuotaData(int32_t accessType, int32_t itemCount, uint32_t gold);
    // Access-record paging (page count, current page); each returns 0.
    int GetPageInfo_SaveRecord(int32_t& pages, int32_t& current) const;
    int GetPageInfo_TakeRecord(int32_t& pages, int32_t& current) const;
    int NextPage_SaveRecord(int32_t& pages, int32_t& current);
    int NextPage_TakeRecord(int32_t& pages, int32_t& current);
    int PrevPage_SaveRecord(int32_t& pages, int32_t& current);
    int PrevPage_TakeRecord(int32_t& pages, int32_t& current);

    // Handlers of 44/13-19, 22, 29, 32, 33 and 26/64.
    int S2CDepositStorage(CMessageReader& message);
    int S2CTakeStorage(CMessageReader& message);
    int S2CMoveStorageItem(CMessageReader& message);
    int S2CSortStorageItem(CMessageReader& message);
    int S2CDropStorageItem(CMessageReader& message);
    int S2CCutStorageItem(CMessageReader& message);
    int S2CRecvItemCmd_Storage(CMessageReader& message);
    int S2CUpdateGold(CMessageReader& message);
    int S2CUpdateStorageQuota(CMessageReader& message);
    int S2CGetStroageAccessRecordPage(CMessageReader& message);
    int S2CGetCheckoutPlayerName(CMessageReader& message);
    int CS2CUpdateGuildMoney(CMessageReader& message);
    // 44/19's body into a transaction: 0, or -1 with its line (nothing to apply).
    int ReadStorageTransaction(CMessageReader& message, SGuildStorageTransaction& t) const;
    // Applies a transaction: 0 when applied and every sum agrees, -1.
    int ProcTransaction_Storage(SGuildStorageTransaction& t);
    // ---- furniture data (furniture/GuildFurnitureData.cpp) ----
    // The furniture table with its language file read in lock step: 0, or
    // -1 when a file is missing, a line has the wrong column count or a
    // language line names another id (logged).
    int LoadFurnitureTable();
    int ProduceFurnitureData(const KBasicString* columns, int32_t count, const KBasicString* language,
                             int32_t languageCount);
    // The enabled value of a row's columns 22..48 for a region and open
    // version; a column past the row (region 9 up) reads 0.
    static uint32_t FurnitureEnabledValue(const KBasicString* columns, int32_t count, int32_t region,
                                          int32_t openVersion);
    // The room table: 0, or -1 for a line of another column count or an id
    // outside 1..31 (logged).
    int LoadGuildTerriorRoomTable();
    int ProduceGuildTerriorRoomData(const KBasicString* columns, int32_t count);
    int32_t GetGuildTerriorRoomData(uint32_t roomId, const SGuildTerriorRoomData*& out) const;
    // "..\RiriData\ClientSide1\Furniture\<id>[_<level>].ft": the
    // territory level is added for wallpapers (category 0) only.
    static KBasicString FurnitureResPath(uint16_t furnitureId, uint8_t category, int32_t territoryLevel);
    // Parses a resource file: 0; kOtherFurnitureResKind (logged) for a kind
    // other than 1 and 4, with the header and footprint read; -1 (logged)
    // for a count or length past the file, a name over 19 units or a file
    // that ends early. 'out' is only complete on 0.
    static constexpr int kOtherFurnitureResKind = -2;
    static int ParseFurnitureRes(const uint8_t* bytes, size_t size, SFurnitureRes& out);
    // The resource of a furniture, read on first use and kept with its row
    // (-1 the first time for a file of another kind, whose header and
    // footprint are kept all the same); a file that does not load otherwise
    // is not kept, so a later call reads it again.
    int GetFurnitureRes(uint32_t furnitureId, SFurnitureRes*& out);
    int32_t TerritoryLevel() const { return m_pGuildInfo ? m_pGuildInfo->m_byTerritoryLevel : 0; }
    // 0 with the record at an index of UI list 0..9; -1 otherwise.
    int32_t GetFurnitureInfoByIdx(uint32_t listKind, int32_t index, SFurnitureInfo*& out) const;
    // Rebuilds the ten UI lists and the stored count from the category lists.
    void GenerateUIFurnitureInfo();
    // Destroys the spawned actors and their lights, then frees every record
    // and the lists; the storage serial starts again at 0.
    void ClearAllFurnitureInfo();
    // Every stored record becomes blank (it keeps its place in its list).
    void ClearAllStorageFurnitureInfo();
    // The spawned actor of the record at a slot of the furniture's category
    // list, or null.
    KFurnitureActor* GetFurnitureActor(uint32_t furnitureId, uint32_t slot) const;
    // The record at a slot of a category list, or null.
    SFurnitureInfo* FindFurnitureInfo(uint32_t category, uint32_t slot) const;

    static constexpr int32_t kFurnitureCategories = 5;
    static constexpr int32_t kFurnitureUILists = 10;
    struct SFurnitureLists {
        std::vector<std::unique_ptr<SFurnitureInfo>> category[kFurnitureCategories];  // holes are null
        std::vector<SFurnitureInfo*> ui[kFurnitureUILists];                           // not owned
    };
    std::unique_ptr<SFurnitureLists> m_pFurnitureLists;  // null before the first furniture list
    uint16_t m_wStoredFurnitureCount = 0;
    uint16_t m_wFurnitureStorageCapacity = 0;
    int32_t m_nFurnitureValueTotal = 0;
    int32_t m_nLitFurnitureCount = 0;
    uint32_t m_dwFurnitureStorageSerial = 0;

    // ---- furniture placement geometry (furniture/GuildFurnitureData.cpp) ----
    // Half extents of a piece along x and y: its width and length cells by
    // facing (1, 3: x 2 x length, y 2 x width; 2, 4 the other way round).
    static void FurnitureHalfExtents(const SFurnitureRes& res, uint8_t facing, int32_t& hx, int32_t& hy);
    // Whether two closed rectangles (centre and half extents) meet.
    static bool FurnitureRectsOverlap(const KVector3& a, int32_t ahx, int32_t ahy, const KVector3& b, int32_t bhx,
                                      int32_t bhy);
    // Whether a piece of category s collides with an overlapping piece of
    // category o (otherCanStand: o's stand-on flag).
    static bool FurnitureCategoriesCollide(uint8_t s, uint8_t o, bool otherCanStand);
    // The room test: touching an edge passes, one unit past it fails.
    static bool FurnitureFitsRoom(const SGuildTerriorRoomData& room, const KVector3& p, int32_t hx, int32_t hy);
    // c - (N / 2) x (W / 4 + 1); -1 when negative.
    static int32_t GetFootprintStartIndex(int32_t centre, int32_t side, int32_t gridWidthUnits);
    // The footprint turned by a facing (1 copies; another facing leaves zeros).
    static void TransFurnitureWalkableInfo(uint8_t facing, const std::vector<uint8_t>& src,
                                           std::vector<uint8_t>& out);
    // The grid cells a footprint marks as territory blocks: each zero byte's
    // cell, row by row from the start index; cells off the grid are skipped.
    static std::vector<int32_t> FurnitureBlockedCells(int32_t centre, uint8_t facing, const SFurnitureRes& res,
                                                      int32_t gridWidthUnits, int32_t gridCells);

    // ---- spawning and walkable marks (furniture/GuildFurnitureData.cpp) ----
    static constexpr int32_t kMaxLitFurniture = 7;
    // The centre of the fine-grid cell under a point (z 0) and its index: 1,
    // or 0 without a level terrain (or a point off the grid).
    int32_t GetFurnitureCenterPos(const KVector3& point, KVector3& snapped, int32_t& index) const;
    // Spawns the actor of a placed record in the current level (with a light
    // for a resource that has one); null when the resource, the cell or the
    // facing is missing.
    KFurnitureActor* SpawnFurniture(SFurnitureInfo& record);
    // The actor of a record at a snapped point with its first light (counted
    // as lit when countLight); not listed. Null when the level refuses it.
    KFurnitureActor* SpawnPieceAt(SFurnitureInfo& record, SFurnitureRes& res, const KVector3& snapped, int32_t index,
                                  bool countLight);
    // The placement type a category's mesh gets: 1 floor cover, 2 floor
    // furniture and wall items, 3 top items, 0 a wallpaper or another value.
    static int32_t FurnitureMeshType(uint8_t category);
    // A wallpaper's collision box: half sides of the room it covers.
    static constexpr float kWallPaperHalfSide = 900.0f, kWallPaperHalfHeight = 100.0f;
    // 26/101: another pawn moves to its seat bone on the piece.
    int S2CUpdateUseFurniturePos(const uint8_t* payload, size_t size);
    // The lit count starts again, then every placed record is spawned.
    void SpawnAllFurniture();
    // A record's footprint marked on the level's walkable grid.
    void SetFurnitureWalkableInfo(const SFurnitureInfo& record, const SFurnitureRes& res);
    // The territory blocks cleared, then every placed record marked again.
    void ResetAllFurnitureWalkableInfo();

    // ---- using furniture and the edit mode (furniture/GuildFurnitureUse.cpp) ----
    // The bone of a seat point: "POS_0%d" below 10, else "POS_%d", with point + 1.
    static KBasicString SeatBoneName(int32_t seatPoint);
    // The chosen piece's slot and furniture id (from its record, or the
    // controller's placement); false without a chosen piece.
    bool SelectedFurnitureIds(uint8_t& slot, uint16_t& furnitureId) const;
    // 0 with the bone index of a seat point of a piece's skeletal mesh.
    static int32_t SeatBone(KFurnitureActor* actor, int32_t seatPoint, uint16_t& bone);
    // 26/84, 86, 90 and 92.
    int S2CPreCheckUseFurniture(const uint8_t* payload, size_t size);
    int S2CUseFurniture(const uint8_t* payload, size_t size);
    int S2CNotUseFurniture(const uint8_t* payload, size_t size);
    int S2CAtkFurniture(const uint8_t* payload, size_t size);
    // Notice 83: the camera looks down on the territory's first room, the
    // controller edits; notice 84 and the client's own end put both back.
    void OnStartEditHomeMode();
    void OnEndEditHomeMode();
    void OnEndEditHomeMode2();
    // The furniture notices of 26/62 (83, 84, 91): 0, or 1 for another code.
    int OnFurnitureNotice(uint8_t code);
    int32_t m_anSavedCameraMode[2] = {1, 1};
    // 26/74: a stored piece is sold; a placed one shows 18425 (-1).
    int OnSellFurniture(const SFurnitureInfo& record);
    // 26/0x51: the manufacture window's 16-byte order, unchanged.
    int C2SFurnitureManufact(const uint8_t (&order)[16]);
    // 26/82: the order's result as its text (18420-18423).
    int S2CFurnitureManufact(const uint8_t* payload, size_t size);
    // Territory invitations (26/96, 84 bytes): a box (18430, code 54) asks
    // the player; the answer goes back as 26/97 (0 accepted, 1 declined or
    // a blacklisted inviter, 2 refused: the state forbids it or a box is open).
    static constexpr size_t kTerritoryInvitationBytes = 84;
    static constexpr uint16_t kTerritoryInviteBoxCode = 54;
    static constexpr int32_t kTerritoryInviteCommand = 3;
    static constexpr uint8_t kEnterTerritorySub = 97;
    int S2CGuildTerriorInvitation(const uint8_t* payload, size_t size);
    int C2SEnterGuildTerrior(uint64_t key, uint8_t answer);
    // The box's answer with its data (the invitation): accepted, the
    // inviter becomes the territory host.
    void GuildTerriorInviteAnswer(bool confirmed, const uint8_t* data, int32_t size);

    // ---- furniture messages (furniture/GuildFurnitureData.cpp) ----
    // 26/72: the furniture list; 16 + 12 n bytes with n below 150, checked
    // before anything changes. 0 applied, -1 dropped (logged).
    int S2CUpdateFurnitureInfo(const uint8_t* payload, size_t size);
    // 26/75, 77, 79, 94, 100, 105 and 106. 0 applied or nothing to do, -1
    // dropped (logged).
    int S2CSellFurniture(const uint8_t* payload, size_t size);
    int S2CPutFurnitureIntoStorage(const uint8_t* payload, size_t size);
    int S2CTakeFurnitureOutOfStorage(const uint8_t* payload, size_t size);
    int S2CChangeWallPaper(const uint8_t* payload, size_t size);
    int S2CGetFurnitureInfo(const uint8_t* payload, size_t size);
    int S2CDelFurniture(const uint8_t* payload, size_t size);
    int S2CFurnitureManufactUpdateOthers(const uint8_t* payload, size_t size);
    // The furniture subs of the guild dispatcher: the handler's result, or 1
    // when the sub is not a furniture one.
    int ProcRecvFurnitureCommand(uint8_t byCmdType, const uint8_t* payload, size_t size);
    // Fills the record at a slot of its category list from an entry (the
    // list grows with blank records up to it). The record, or null for an
    // id without a row or a category of 5 or more.
    SFurnitureInfo* FillFurnitureInfo(const uint8_t* entry);
    void FreeFurnitureRecord(uint32_t category, uint32_t slot);

private:
    CGuildManager() = default;
    std::unordered_map<uint16_t, SFurnitureData> m_mapFurnitureData;
};
