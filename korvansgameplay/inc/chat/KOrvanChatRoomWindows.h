#pragma once
// The chat-room lobby (KOrvanChatRoomLobbyDlg, 2050, or its English-region
// form 2086), the room window (KOrvanChatRoomDlg, 2052, or 2087) and its
// member list (KChatRoomSubWin).
//
// The least forms the chat-room manager drives: the lobby keeps the last
// page it was given and the room it is entering; the room window keeps its
// room number, administrator, information text, members (at most 10) and
// the lines it received, and counts its redraws. Their drawing, buttons
// and typing come with the chat-room windows themselves.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Chat.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

// One member as 21/10 and 21/11 carry it (44 bytes: id, 18 units of name).
struct SChatRoomMember {
    static constexpr int32_t kBytes = 44;
    static constexpr int32_t kNameUnits = 18;
    uint64_t uid = 0;
    KBasicString name;
};

class KChatRoomSubWin {
public:
    static constexpr int32_t kMaxMembers = 10;
    // Adds a member unless ten are kept: 0, or -1 when full.
    int AddMember(const SChatRoomMember& member);
    void RemoveMember(uint64_t uid, int32_t kicked);
    void Clear() { m_vecMembers.clear(); }
    std::vector<SChatRoomMember> m_vecMembers;
    int32_t m_nLastKicked = 0;
};

class KOrvanChatRoomVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomVirClass)
public:
    void class_PropertiesSetup() override;
    void SetChatRoomNo(int32_t room) { m_nChatRoomNo = room; }
    int32_t GetChatRoomNo() const { return m_nChatRoomNo; }
    KChatRoomSubWin* GetMemberWin() { return &m_MemberWin; }
    uint64_t GetAdminUID() const { return m_qwAdminUID; }

    int32_t m_nChatRoomNo = -1;
    uint64_t m_qwAdminUID = 0;
    KChatRoomSubWin m_MemberWin;
};

class KOrvanChatRoomDlg : public KOrvanChatRoomVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomDlg)
public:
    static constexpr uint16_t kKind = eDialog_ChatRoomDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The room window of the region: 2087 in English regions, else 2052.
    static KOrvanChatRoomDlg* Find();

    struct SLine {
        KBasicString sender;
        KBasicString text;
        uint8_t colour = 0;
    };
    void SetChatRoomData(uint64_t adminUid, const KBasicString& adminName, const KBasicString& info);
    void SetNewAdmin(uint64_t uid, const KBasicString& name);
    void UpdateMemberData() { ++m_nMemberRedraws; }
    void RefreshButtonState() { ++m_nButtonRefreshes; }
    void ClearChatRoomData();
    void RecvMessage(const KBasicString& sender, const KBasicString& text, uint8_t colour);
    void LoadDefaultSize() { ++m_nDefaultSizes; }
    // The invitation box's answer: 21/17 with 1 (Yes) or 0, the room number
    // from the box data.
    static void MessageDlgCallBack_ChatRoom(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KBasicString m_strAdminName;
    KBasicString m_strInfo;
    std::vector<SLine> m_vecLines;
    int32_t m_nMemberRedraws = 0;
    int32_t m_nButtonRefreshes = 0;
    int32_t m_nDefaultSizes = 0;
};

class KOrvanChatRoomExtendDlg : public KOrvanChatRoomDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomExtendDlg)
public:
    static constexpr uint16_t kKind = eDialog_ChatRoomExtendDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanChatRoomLobbyDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomLobbyDlg)
public:
    static constexpr uint16_t kKind = eDialog_ChatRoomLobbyDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The lobby of the region: 2086 in English regions, else 2050.
    static KOrvanChatRoomLobbyDlg* Find();
    // A lobby page (the payload from its page byte on).
    void SetLobbyPageData(const uint8_t* data, int32_t size);
    void SetEnterRoomNo(int32_t room) { m_nEnterRoomNo = room; }
    int32_t GetEnterRoomNo() const { return m_nEnterRoomNo; }
    // The password window's answer: 21/9 with the room and the password.
    static void EnterRoomByIDInputPasswdsCallBack(void* owner, const void* data, int32_t size);

    std::vector<uint8_t> m_vecPage;
    int32_t m_nPages = 0;
    int32_t m_nEnterRoomNo = -1;
};

class KOrvanChatRoomLobbyExtendDlg : public KOrvanChatRoomLobbyDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomLobbyExtendDlg)
public:
    static constexpr uint16_t kKind = eDialog_ChatRoomLobbyExtendDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
