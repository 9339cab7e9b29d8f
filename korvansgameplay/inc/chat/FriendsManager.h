#pragma once
// CFriendsManager: the client's copy of the friend list and the friends
// protocol (main type 25, route 2, the centre server).
//
// The centre server keeps the list; the client holds what it was sent: six
// group counts (groups 0-4 and group 5, all friends), the records of the
// pages that were shown, the page and group of the two list views (the
// social window's friend page, 5 a page, and the member picker's, 15 a
// page: the _SMS operations) and the number of friends online.
//
// Every arriving record first looks for an entry with its id and
// overwrites it, so the list stays unique by id. Names and messages read
// from the server always end within their fields.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "KRecordFields.h"
#include "MessageReader.h"

// One friend: the first 104 bytes are the wire form of a full record
// (25/26 type 0); detailsMissing is kept in memory only.
struct SFriendData {
    static constexpr int32_t kNameUnits = 17;     // 16 characters and the end
    static constexpr int32_t kMessageUnits = 25;  // 24 characters and the end
    static constexpr int32_t kWireBytes = 104;

    uint64_t uid = 0;
    char16_t name[kNameUnits] = {};
    char16_t personMsg[kMessageUnits] = {};
    uint32_t mapId = 0;
    uint8_t level = 0;
    uint8_t career = 0;
    uint8_t online = 0;
    uint8_t jobLev = 0;
    uint16_t line = 0;
    uint8_t reserved[2] = {};
    uint32_t detailsMissing = 0;  // 1 while only id, name and online are known

    template <class F>
    void Fields(F& f) {
        f(uid, name, personMsg, mapId, level, career, online, jobLev, line, reserved);
    }
    KBasicString Name() const;
    KBasicString PersonMsg() const;
    void SetName(const KBasicString& text);
    void SetPersonMsg(const KBasicString& text);
    // Puts a zero unit at the end of both texts.
    void Terminate() {
        name[kNameUnits - 1] = 0;
        personMsg[kMessageUnits - 1] = 0;
    }
    bool operator==(const SFriendData&) const = default;
};

class CFriendsManager : public CManagerBase, public KSingleton<CFriendsManager> {
    friend class KSingleton<CFriendsManager>;

public:
    static constexpr int32_t kGroupCount = 6;       // groups 0-4 and 5 (all)
    static constexpr int32_t kAllGroup = 5;
    static constexpr int32_t kPageRows = 5;         // the social window's view
    static constexpr int32_t kPageRows_SMS = 15;    // the member picker's view
    static constexpr int32_t kMaxGroupFriends = 256;
    static constexpr int32_t kMaxAskedIds = 15;     // ids one 25/26 request asks for
    static constexpr uint32_t kGroupNameBase = 16246;

    // The data types of 25/26.
    enum EFRIENDDATATYPE : uint8_t { eFriendData_Full = 0, eFriendData_Basic = 1, eFriendData_Detail = 2 };

    int Init() override;
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }

    // ---- receiving (main type 25): 0 when applied, -1 when dropped ----
    int ProcRecvFriendCommand(uint8_t byCmdType, CMessageReader& message);
    // ---- queries ----
    // The text of string id 16246 + group for 0-5, else empty.
    KBasicString GetGroupName(int32_t group) const;
    // The record with that id (searched from the last), or null; 0 none.
    SFriendData* GetFriendDataByUID(uint64_t uid);
    const std::vector<SFriendData>& Friends() const { return m_vecFriends; }
    int32_t GetGroupCount(int32_t group) const {
        return group >= 0 && group < kGroupCount ? m_anGroupCount[group] : 0;
    }
    int32_t GetOnlineCount() const { return m_nOnlineCount; }
    int32_t GetPage() const { return m_nPage; }
    int32_t GetGroup() const { return m_nGroup; }
    int32_t GetPage_SMS() const { return m_nPage_SMS; }
    int32_t GetGroup_SMS() const { return m_nGroup_SMS; }
    // Page count and current page of each view: nothing written for a group
    // above 5, both 0 for an empty group.
    void GetPageInfo(int32_t& pages, int32_t& page) const;
    void GetPageInfo_SMS(int32_t& pages, int32_t& page) const;

    // ---- paging: 0, and the page count and the page after any change ----
    int NextPage(int32_t& pages, int32_t& page);
    int PrevPage(int32_t& pages, int32_t& page);
    int ChangeGroup(int32_t group, int32_t& pages, int32_t& page);
    int ChangeSortType(int32_t sortType, int32_t& pages, int32_t& page);
    int NextPage_SMS(int32_t& pages, int32_t& page);
    int PrevPage_SMS(int32_t& pages, int32_t& page);
    int ChangeGroup_SMS(int32_t group, int32_t& pages, int32_t& page);

    // ---- requests (route 2, main type 25): 0 when sent, -1 when refused ----
    // A name of 1-16 characters (else logged); a blocked name shows 50411.
    int C2SAddFriend(const KBasicString& name);
    int C2SDelFriend(uint8_t group, uint64_t friendId);
    int C2SDelFriendbyName(const KBasicString& name);
    int C2SGetFriendStru();
    // 1-24 characters (an empty text too: the terminator counts), else logged.
    int C2SSetPersonMsg(const KBasicString& text);
    int C2SMoveFriend(uint64_t ownId, uint64_t friendId, uint32_t fromGroup, uint32_t toGroup);
    int C2SSetShowUI(uint8_t show);
    int C2SSetShowGroupPage(uint8_t group, uint8_t page);
    int C2SSetShowSortType(uint8_t sortType, uint8_t page);
    // At most 15 ids are sent (the rest logged and left out).
    int C2SGetFriendDataByUID(const std::vector<uint64_t>& ids, uint8_t dataType);
    int C2SSetShowUI_SMS(uint8_t show);
    int C2SSetShowGroupPage_SMS(uint8_t group, uint8_t page);

    // "/AddFriend name" and "/DelFriend name": 1 when handled, else 0.
    int ProcessChannelCmd(const KBasicString& text);

    // The data of the last invitation box (the 38 payload bytes from 0).
    static constexpr int32_t kInvitationBytes = 38;
    uint8_t m_abyInvitation[kInvitationBytes] = {};

private:
    CFriendsManager() = default;

    int S2CAddFriendResult(CMessageReader& message);
    int S2CDelFriendResult(CMessageReader& message);
    int S2CFriendStru(CMessageReader& message);
    int S2CSetFriendPageInfo(CMessageReader& message, bool memberPicker);
    int S2CPersonMsg(CMessageReader& message);
    int S2CFriendLogin(CMessageReader& message, bool login);
    int S2CUpdateFriendState(CMessageReader& message);
    int S2CFriendData(CMessageReader& message);
    int S2CFriendInvitation(CMessageReader& message);
    SFriendData& FindOrAppend(uint64_t uid, bool& appended);
    // A request of sub command 'sub' with a four-byte body: the three
    // bytes, then a zero.
    int SendShortRequest(uint8_t sub, uint8_t first, uint8_t second, uint8_t third = 0);

    // The windows that show friends (FriendsManager_Views.cpp): each is
    // refreshed only when it is there (and shown, where the call says so).
    void RefreshFriendPage();
    void FriendPageTakesIds(const std::vector<uint64_t>& ids);
    void FriendPageTakesStructure(const KBasicString& ownMessage);
    void FriendPageDeleted(uint64_t uid);
    void PickerTakesIds(const std::vector<uint64_t>& ids);
    void PickerTakesStructure();
    void RefreshPicker();

    std::vector<SFriendData> m_vecFriends;
    int32_t m_anGroupCount[kGroupCount] = {};
    int32_t m_nPage = 0;
    int32_t m_nGroup = kAllGroup;
    int32_t m_nPage_SMS = 0;
    int32_t m_nGroup_SMS = kAllGroup;
    int32_t m_nOnlineCount = 0;
};
