#pragma once
// The chat-room window: KOrvanChatRoomDlg (2052) and its English-region form
// KOrvanChatRoomExtendDlg (2087), both on KOrvanChatRoomVirClass, which
// carries every member and operation. It shows the room's talk on a board,
// the member list (KChatRoomSubWin, chat/KChatRoomSubWin.h), an input line
// with a colour box, and buttons to invite, kick, save the talk, pick a
// friend to invite, send and hide; a grip stretches it downwards. The
// chat-room manager drives it; typed lines, invitations, kicks and leaving
// go out as 21/14, 21/16, 21/19 and 21/6.
//
// Children by position (binding stops at the first one missing): invite,
// kick, save, picker, send, a kept window, hide, grip, board, board bar,
// input line, colour box, member list, frame, new-message indicator,
// scroll-to-bottom, information label, an unused window, administrator
// label (only with all 19).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "chat/KChatRoomSubWin.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KComboBox;
class KLabel;
class KOrvanRichEditor;
class KRichEditorInput;
class KScrollBarBase;

class KOrvanChatRoomVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomVirClass)
public:
    static constexpr int32_t kChildCount = 19;
    static constexpr int32_t kMaxLineChars = 144;    // 21/14's text field holds 145 units
    static constexpr int32_t kMaxInviteeChars = 16;  // 21/16's name field holds 17 units
    static constexpr int32_t kMinHeight = 360;
    static constexpr float kBlinkSeconds = 0.6f;
    static constexpr uint16_t kLeaveBoxCode = 37;
    // The colour of a line's colour index (8 and above white).
    static KColor LineColour(uint32_t index);
    // The talk log's file name for a local time ("Talk%02d%02d%02d_..."
    // with the years since 1900).
    static KBasicString TalkLogName(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                    int32_t second);

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;
    int OnShowWindow(int32_t shown) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    virtual void ChangeHeight(int32_t bottom);
    virtual void OnInvitePlayer();
    virtual void OnKickOutMember();
    virtual void OnSaveSettings();
    virtual void OnOpenSocialMemberList();
    virtual void OnSendMsg();
    virtual void OnHideUI();
    static void InvitePlayerCallBack(void* owner, const void* data, int32_t size);
    virtual void OnLeaveRoomMsgDlgCallBack();
    virtual void SetChatRoomNo(uint16_t room) { m_wChatRoomNo = room; }
    virtual uint16_t GetChatRoomNo() const { return m_wChatRoomNo; }
    virtual KChatRoomSubWin* GetMemberWin() { return m_pMemberWin; }
    virtual uint64_t GetAdminUID() const { return m_qwAdminUID; }
    virtual void SetChatRoomData(uint64_t adminUid, const KBasicString& adminName, const KBasicString& info);
    virtual void SetNewAdmin(uint64_t uid, const KBasicString& name);
    virtual void UpdateMemberData();
    virtual void UpdateInviteeName(const KBasicString& name);
    virtual void RefreshButtonState();
    virtual void ClearChatRoomData();
    virtual void RecvMessage(const KBasicString& sender, const KBasicString& text, uint8_t colour);
    virtual void ShowMessage(const KBasicString& text, const KColor& colour);
    virtual void LoadDefaultSize();
    void OnScrollBottomCallBack();
    // The invitation box's answer: 21/17 with 1 (Yes, 8) or 0 (No, 16), the
    // room number the first word of the box data; any other answer, or a
    // non-zero flag, sends nothing and logs.
    static void MessageDlgCallBack_ChatRoom(void* owner, int32_t answer, uint16_t flag, void* data, int32_t size);

    // The room window of the region (2087 in English regions, else 2052).
    static KOrvanChatRoomVirClass* Find();
    // The talk log's writer (tests replace it): path, bytes; true when
    // written whole.
    static inline std::function<bool(const std::u16string& path, const std::string& bytes)> s_fnWriteTalkLog;

    KButtonBase* m_pInviteBtn = nullptr;
    KButtonBase* m_pKickBtn = nullptr;
    KButtonBase* m_pSaveBtn = nullptr;
    KButtonBase* m_pPickerBtn = nullptr;
    KButtonBase* m_pSendBtn = nullptr;
    KWindowBase* m_pKept = nullptr;
    KButtonBase* m_pHideBtn = nullptr;
    KButtonBase* m_pGripBtn = nullptr;
    KOrvanRichEditor* m_pBoard = nullptr;
    KScrollBarBase* m_pBoardBar = nullptr;
    KRichEditorInput* m_pInput = nullptr;
    KComboBox* m_pColourBox = nullptr;
    KChatRoomSubWin* m_pMemberWin = nullptr;
    KWindowBase* m_pFrame = nullptr;
    KButtonBase* m_pIndicator = nullptr;
    KButtonBase* m_pBottomBtn = nullptr;
    KLabel* m_pInfoLabel = nullptr;
    KLabel* m_pAdminLabel = nullptr;

    uint16_t m_wChatRoomNo = 0;
    uint64_t m_qwAdminUID = 0;
    KBasicString m_strTitle;
    int32_t m_nResizeOffset = 0;
    int32_t m_bResizing = 0;
    KOrvanTipReferenceData m_TipData;
    // Colour-box row, input row, send-button row, grip row.
    int32_t m_anRowY[4] = {};
    int32_t m_anDefaultRowY[4] = {};
    int32_t m_nDefaultHeight = 0;
    int32_t m_nDefaultMemberHeight = 0;
    int32_t m_nDefaultBoardHeight = 0;
    int32_t m_nDefaultBarHeight = 0;
    float m_fBlinkTimer = kBlinkSeconds;
    int32_t m_bNewMessage = 0;
    // Set while the window moves the board's bar itself.
    int32_t m_bSettingBar = 0;

protected:
    void SendRoomText(uint8_t sub, const KBasicString& name);
    // Board rows: first shown, count, visible.
    bool BoardAtEnd() const;
    void UpdateBoardBar(int32_t pageDivisor);
    void MoveRows(int32_t delta);
    void ApplyHeight(int32_t height, bool defaults);
    // The title, into the cache over the back picture and under the
    // children.
    void RenderCachedContent() override;
    // The back picture goes into the cache in white, fully opaque, whatever
    // the interface's alpha; the title over it takes the window's alpha.
    uint8_t CacheBackPicAlpha() override { return 255; }
};

class KOrvanChatRoomDlg : public KOrvanChatRoomVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomDlg)
public:
    static const uint16_t kKind;  // eDialog_ChatRoomDlg, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanChatRoomExtendDlg : public KOrvanChatRoomVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanChatRoomExtendDlg)
public:
    static const uint16_t kKind;  // eDialog_ChatRoomExtendDlg, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
