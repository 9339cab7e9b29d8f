#pragma once
// The chat-room lobby: KOrvanChatRoomLobbyDlg (2050) and its English-region
// form KOrvanChatRoomLobbyExtendDlg (2086), both on KOrvanChatRoomLobbyVirClass,
// which carries every member and operation. The lobby lists one page of
// rooms (number, title, owner, lock, members), pages through them (21/2),
// enters the selected room (21/9, asking for the password of a locked one),
// enters a room by its number (21/12) and opens the new-room window (2051).
// The chat-room manager fills it through IChatRoomLobby (base/ChatRoomFaces.h).
//
// Children by position: enter, enter by number, new room, leave, previous,
// next, a spare window, the room list (KListCtrl), help, five unused, the
// page label; binding stops at the first one missing.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/ChatRoomFaces.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KLabel;
class KListCtrl;

class KOrvanChatRoomLobbyVirClass : public KDialogBase, public IChatRoomLobby {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomLobbyVirClass)
public:
    // One room of the page (a 76-byte record of the page data).
    struct SRoom {
        uint16_t wRoomNo = 0;
        int32_t bLocked = 0;
        uint8_t byMembers = 0;
        KBasicString strTitle;
        KBasicString strOwner;
    };
    static constexpr int32_t kRoomBytes = 76;
    static constexpr int32_t kPageHeadBytes = 4;
    static constexpr int32_t kPasswordChars = 8;   // typed into the pop-up input
    static constexpr int32_t kRoomNoChars = 4;
    static constexpr int32_t kPasswordUnits = 17;  // the 21/9 field with its end

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport*, double) override {}
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override { OnLeaveLobby(); }

    virtual void OnPrevPage();
    virtual void OnNextPage();
    virtual void OnEnterRoom();
    virtual void OnEnterRoomByID();
    virtual void OnAddNewRoom();
    virtual void OnLeaveLobby();
    static void EnterRoomCallBack(void* owner, const void* data, int32_t size);
    static void EnterRoomByIDCallBack(void* owner, const void* data, int32_t size);
    static void EnterRoomByIDInputPasswdsCallBack(void* owner, const void* data, int32_t size);
    // IChatRoomLobby. A page is 4 + 76 n bytes; one of another size is a
    // log line and changes nothing.
    void SetLobbyPageData(const uint8_t* data, int32_t size) override;
    virtual void SetSelectChatRoom(int32_t index);
    virtual void RefreshButtonState();
    void SetPendingRoomID(uint16_t room) override { m_wPendingRoomNo = room; }
    uint16_t GetPendingRoomID() const override { return m_wPendingRoomNo; }
    bool AskPendingRoomPassword() override;
    KDialogBase* LobbyDialog() override { return this; }
    virtual void OnOpenHelpDlg();

    // The lobby of the region, or null.
    static KOrvanChatRoomLobbyVirClass* Find();
    int32_t RoomCount() const { return int32_t(m_vecRooms.size()); }

    KButtonBase* m_pEnterBtn = nullptr;
    KButtonBase* m_pEnterByIdBtn = nullptr;
    KButtonBase* m_pNewRoomBtn = nullptr;
    KButtonBase* m_pLeaveBtn = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KListCtrl* m_pRoomList = nullptr;
    KButtonBase* m_pHelpBtn = nullptr;
    KLabel* m_pPageLabel = nullptr;

    std::vector<SRoom> m_vecRooms;
    int32_t m_nSelectIndex = -1;
    int32_t m_nCurPage = 0;
    int32_t m_nPageCount = 0;
    uint16_t m_wPendingRoomNo = 0;

protected:
    // Its own dialog kind's name for the log lines.
    virtual const char16_t* ClassName() const { return u"KOrvanChatRoomLobbyVirClass"; }
    // Sends 21/9 for a room with a password (empty: none).
    static void SendEnterRoom(uint16_t room, const KBasicString& password);
    static bool OpenPasswordInput(KOrvanChatRoomLobbyVirClass* lobby, KDialogCallback callback);
};

class KOrvanChatRoomLobbyDlg : public KOrvanChatRoomLobbyVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomLobbyDlg)
public:
    static constexpr uint16_t kKind = eDialog_ChatRoomLobbyDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The room list's row click: the row selected, then the lobby of this
    // kind takes the room.
    static void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);

protected:
    const char16_t* ClassName() const override { return u"KOrvanChatRoomLobbyDlg"; }
};

class KOrvanChatRoomLobbyExtendDlg : public KOrvanChatRoomLobbyVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomLobbyExtendDlg)
public:
    static constexpr uint16_t kKind = eDialog_ChatRoomLobbyExtendDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // The room list's row click: the row selected, then the lobby of this
    // kind takes the room.
    static void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);

protected:
    const char16_t* ClassName() const override { return u"KOrvanChatRoomLobbyExtendDlg"; }
};
