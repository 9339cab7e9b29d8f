// The chat-room window (2052, English regions 2087): the room's board and
// members, the typed lines, invitations, kicks, leaving, the talk log, the
// new-message indicator and the grip that stretches the window.
#include "chat/KOrvanChatRoomWindows.h"

#include "core/KException.h"

#include <algorithm>
#include <cstdio>

#include "PlatformClock.h"
#include "PlatformPath.h"
#include "base/GamePlaySettings.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "base/StateWindowHooks.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanSocialMemberSelectDlg.h"
#include "ui/SocialWindowSupport.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditorInput.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomDlg, KOrvanChatRoomVirClass, 0)

const uint16_t KOrvanChatRoomDlg::kKind = eDialog_ChatRoomDlg;
IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomExtendDlg, KOrvanChatRoomVirClass, 0)

const uint16_t KOrvanChatRoomExtendDlg::kKind = eDialog_ChatRoomExtendDlg;

void KOrvanChatRoomVirClass::class_PropertiesSetup() {}
void KOrvanChatRoomDlg::class_PropertiesSetup() {}
void KOrvanChatRoomExtendDlg::class_PropertiesSetup() {}

using namespace social_wire;

namespace {

const KColor kRoomSenderColour{255, 245, 195, 65};
const KColor kRoomWhite{255, 255, 255, 255};

void RoomButtonState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

int32_t RoomScreenHeight() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->m_nScreenHeight : 0;
}

// The file's bytes: the byte-order mark, the text in UTF-16 little-endian
// and one zero unit.
std::string TalkLogBytes(const KBasicString& text) {
    std::string bytes("\xFF\xFE", 2);
    for (int32_t i = 0; i < text.Length(); ++i) {
        const uint16_t unit = uint16_t(text[i]);
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

bool WriteTalkLogFile(const std::u16string& path, const std::string& bytes) {
    return Platform::WriteFileAtomically(Platform::ResolveGamePath(path), bytes.data(), bytes.size());
}

}  // namespace

KColor KOrvanChatRoomVirClass::LineColour(uint32_t index) {
    K_GUARD_BEGIN
    static const KColor kTable[] = {{255, 255, 255, 255}, {255, 255, 0, 0},   {255, 255, 180, 0},
                                    {255, 255, 255, 0},   {255, 0, 220, 0},   {255, 0, 0, 255},
                                    {255, 57, 234, 255},  {255, 255, 0, 255}};
    return index < std::size(kTable) ? kTable[index] : kRoomWhite;
    K_GUARD_END(u"KOrvanChatRoomVirClass::LineColour")
}

KBasicString KOrvanChatRoomVirClass::TalkLogName(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                                 int32_t second) {
    K_GUARD_BEGIN
    char name[64];
    std::snprintf(name, sizeof(name), "Talk%02d%02d%02d_%02d%02d%02d.txt", year - 1900, month, day, hour, minute,
                  second);
    std::u16string text;
    for (const char* c = name; *c; ++c) text.push_back(char16_t(*c));
    return KBasicString(std::u16string_view(text));
    K_GUARD_END(u"KOrvanChatRoomVirClass::TalkLogName")
}

KOrvanChatRoomVirClass* KOrvanChatRoomVirClass::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanChatRoomVirClass>(
        KSystemConfig::IsEnglishRegionLoaded() ? KOrvanChatRoomExtendDlg::kKind : KOrvanChatRoomDlg::kKind);
    K_GUARD_END(u"KOrvanChatRoomVirClass::Find")
}

void KOrvanChatRoomVirClass::Destroy() { K_GUARD_BEGIN KDialogBase::Destroy();  K_GUARD_END(u"KOrvanChatRoomVirClass::Destroy") }

void KOrvanChatRoomVirClass::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    m_pInviteBtn = children.Take<KButtonBase>();
    m_pKickBtn = children.Take<KButtonBase>();
    m_pSaveBtn = children.Take<KButtonBase>();
    m_pPickerBtn = children.Take<KButtonBase>();
    m_pSendBtn = children.Take<KButtonBase>();
    m_pKept = children.Next();
    m_pHideBtn = children.Take<KButtonBase>();
    m_pGripBtn = children.Take<KButtonBase>();
    m_pBoard = children.Take<KOrvanRichEditor>();
    m_pBoardBar = children.Take<KScrollBarBase>();
    m_pInput = children.Take<KRichEditorInput>();
    m_pColourBox = children.Take<KComboBox>();
    m_pMemberWin = children.Take<KChatRoomSubWin>();
    m_pFrame = children.Next();
    m_pIndicator = children.Take<KButtonBase>();
    m_pBottomBtn = children.Take<KButtonBase>();
    m_pInfoLabel = children.Take<KLabel>();
    if (!children.stop && m_vecChild.Count() >= kChildCount) {
        children.Next();
        m_pAdminLabel = children.Take<KLabel>();
    }
    BindClick(m_pInviteBtn, [this] { OnInvitePlayer(); });
    BindClick(m_pKickBtn, [this] { OnKickOutMember(); });
    BindClick(m_pSaveBtn, [this] { OnSaveSettings(); });
    BindClick(m_pPickerBtn, [this] { OnOpenSocialMemberList(); });
    BindClick(m_pSendBtn, [this] { OnSendMsg(); });
    BindClick(m_pHideBtn, [this] { OnHideUI(); });
    BindClick(m_pBottomBtn, [this] { OnScrollBottomCallBack(); });
    if (m_pInput && m_pInput->m_nMaxWord > kMaxLineChars) m_pInput->m_nMaxWord = kMaxLineChars;
    if (m_pColourBox) m_pColourBox->SetCurSel(0, 1);
    if (m_pIndicator) m_pIndicator->ShowWindow(eShow_Hide, 0);
    if (m_pBoard && m_pBoardBar) m_pBoardBar->SetViewRange(m_pBoard->m_byShowRows);
    KWindowBase* rows[4] = {m_pColourBox, m_pInput, m_pSendBtn, m_pGripBtn};
    for (int32_t i = 0; i < 4; ++i) m_anRowY[i] = m_anDefaultRowY[i] = rows[i] ? rows[i]->m_nY : 0;
    m_nDefaultHeight = m_nHeight;
    m_nDefaultMemberHeight = m_pMemberWin ? m_pMemberWin->m_nHeight : 0;
    m_nDefaultBoardHeight = m_pBoard ? m_pBoard->m_nHeight : 0;
    m_nDefaultBarHeight = m_pBoardBar ? m_pBoardBar->m_nHeight : 0;
    RefreshButtonState();
    K_GUARD_END(u"KOrvanChatRoomVirClass::InitWindow")
}

// ---- what the manager calls ------------------------------------------------------------------

void KOrvanChatRoomVirClass::SetChatRoomData(uint64_t adminUid, const KBasicString& adminName,
                                             const KBasicString& info) {
    K_GUARD_BEGIN
    m_qwAdminUID = adminUid;
    if (m_pAdminLabel) m_pAdminLabel->SetText(adminName);
    KBasicString title;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(6562, &title);
    title += u" ";
    title += Decimal(m_wChatRoomNo);
    m_strTitle = title;
    if (m_pInfoLabel) m_pInfoLabel->SetText(info);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChatRoomVirClass::SetChatRoomData")
}

void KOrvanChatRoomVirClass::SetNewAdmin(uint64_t uid, const KBasicString& name) {
    K_GUARD_BEGIN
    m_qwAdminUID = uid;
    if (m_pAdminLabel) m_pAdminLabel->SetText(name);
    K_GUARD_END(u"KOrvanChatRoomVirClass::SetNewAdmin")
}

void KOrvanChatRoomVirClass::UpdateMemberData() {
    K_GUARD_BEGIN
    if (m_pMemberWin) m_pMemberWin->UpdateMemberLine();
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChatRoomVirClass::UpdateMemberData")
}

void KOrvanChatRoomVirClass::RefreshButtonState() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const bool admin = main && m_qwAdminUID != 0 && main.GetObjectID() == m_qwAdminUID;
    for (KButtonBase* button : {m_pInviteBtn, m_pKickBtn, m_pPickerBtn}) RoomButtonState(button, admin ? 0 : 2);
    K_GUARD_END(u"KOrvanChatRoomVirClass::RefreshButtonState")
}

void KOrvanChatRoomVirClass::ClearChatRoomData() {
    K_GUARD_BEGIN
    m_wChatRoomNo = 0;
    m_qwAdminUID = 0;
    m_strTitle = KBasicString();
    if (m_pInfoLabel) m_pInfoLabel->SetText(KBasicString());
    if (m_pAdminLabel) m_pAdminLabel->SetText(KBasicString());
    if (m_pBoard) m_pBoard->ClearData(1);
    if (m_pInput) m_pInput->ClearContent();
    if (m_pMemberWin) m_pMemberWin->ClearData();
    UpdateBoardBar(20);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChatRoomVirClass::ClearChatRoomData")
}

bool KOrvanChatRoomVirClass::BoardAtEnd() const {
    K_GUARD_BEGIN
    if (!m_pBoard) return true;
    const int32_t lines = m_pBoard->GetLineCount(), rows = m_pBoard->m_byShowRows;
    return lines < rows || int32_t(m_pBoard->m_wCurrentPos) == lines - rows;
    K_GUARD_END(u"KOrvanChatRoomVirClass::BoardAtEnd")
}

void KOrvanChatRoomVirClass::UpdateBoardBar(int32_t pageDivisor) {
    K_GUARD_BEGIN
    if (!m_pBoard || !m_pBoardBar) return;
    const int32_t lines = m_pBoard->GetLineCount();
    // The bar tells the window its position as it is set, rounded to its
    // pixels: the board keeps its own first line meanwhile.
    const int32_t first = m_pBoard->m_wCurrentPos;
    m_bSettingBar = 1;
    m_pBoardBar->SetRange(std::max(0, lines - m_pBoardBar->m_nViewRange));
    m_pBoardBar->SetPosition(first);
    m_bSettingBar = 0;
    m_pBoardBar->m_nPage = lines / pageDivisor;
    K_GUARD_END(u"KOrvanChatRoomVirClass::UpdateBoardBar")
}

void KOrvanChatRoomVirClass::RecvMessage(const KBasicString& sender, const KBasicString& text, uint8_t colour) {
    K_GUARD_BEGIN
    KBasicString line = u"\\N";
    line += sender;
    line += u"\\";
    line += StringText(14427);
    if (m_pBoard) {
        m_pBoard->m_bShowLastLine = BoardAtEnd() ? 1 : 0;
        m_pBoard->AddParagraph(line, kRoomSenderColour, 0, 0);
    }
    m_bNewMessage = 1;
    if (m_pBoard) m_pBoard->AddParagraph(text, LineColour(colour), 0, 0);
    UpdateBoardBar(20);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChatRoomVirClass::RecvMessage")
}

void KOrvanChatRoomVirClass::ShowMessage(const KBasicString& text, const KColor& colour) {
    K_GUARD_BEGIN
    if (m_pBoard) m_pBoard->m_bShowLastLine = BoardAtEnd() ? 1 : 0;
    m_bNewMessage = 1;
    if (m_pBoard) m_pBoard->AddParagraph(text, colour, 0, 0);
    UpdateBoardBar(20);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChatRoomVirClass::ShowMessage")
}

// ---- the player's actions --------------------------------------------------------------------

void KOrvanChatRoomVirClass::SendRoomText(uint8_t sub, const KBasicString& name) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, sub);
    message.WriteU16(m_wChatRoomNo);
    message.WriteZeros(2);
    WriteField(message, name, kMaxInviteeChars + 1);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanChatRoomVirClass::SendRoomText")
}

void KOrvanChatRoomVirClass::OnInvitePlayer() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    if (!input) return;
    input->m_pCallbackOwner = this;
    input->m_pfnCallback = &KOrvanChatRoomVirClass::InvitePlayerCallBack;
    input->SetUIAppearantType(0);
    input->SetPromptString(StringText(14412));
    input->SetDefaultString(KBasicString());
    input->SetMaxChar(kMaxInviteeChars, 0);
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnInvitePlayer")
}

void KOrvanChatRoomVirClass::InvitePlayerCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* room = static_cast<KOrvanChatRoomVirClass*>(owner);
    KBasicString name;
    if (!room || !PopupText(data, size, name)) return;
    if (name.IsEmpty()) {
        if (KWindowManager::Exists()) {
            const KBasicString text = StringText(14413);
            KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0,
                                                   0);
        }
        return;
    }
    room->UpdateInviteeName(name);
    K_GUARD_END(u"KOrvanChatRoomVirClass::InvitePlayerCallBack")
}

void KOrvanChatRoomVirClass::UpdateInviteeName(const KBasicString& name) {
    K_GUARD_BEGIN
    if (name.IsEmpty()) return;
    if (name.Length() > kMaxInviteeChars) {
        Log(LOG_WARNING, u"KOrvanChatRoomVirClass::UpdateInviteeName() a name of %d characters not sent\n",
            name.Length());
        return;
    }
    SendRoomText(16, name);
    K_GUARD_END(u"KOrvanChatRoomVirClass::UpdateInviteeName")
}

void KOrvanChatRoomVirClass::OnKickOutMember() {
    K_GUARD_BEGIN
    const uint64_t uid = m_pMemberWin ? m_pMemberWin->GetSelectedUID() : 0;
    if (uid == 0) return;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 19);
    message.WriteU16(m_wChatRoomNo);
    message.WriteZeros(2);
    message.WriteU64(uid);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnKickOutMember")
}

void KOrvanChatRoomVirClass::OnOpenSocialMemberList() {
    K_GUARD_BEGIN
    if (!m_pInviteBtn || m_pInviteBtn->m_nButtonState == 2) return;
    KOrvanSocialMemberSelectDlg* picker = KOrvanSocialMemberSelectDlg::Find();
    if (!picker) return;
    picker->SetRequestDlgKind(GetDialogKind());
    KWindowManager::Instance()->LockDialog(KOrvanSocialMemberSelectDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnOpenSocialMemberList")
}

void KOrvanChatRoomVirClass::OnSendMsg() {
    K_GUARD_BEGIN
    if (!m_pInput) return;
    KBasicString text;
    m_pInput->GetPureTextContent(text);
    if (text.IsEmpty()) return;
    if (CChatManager::Exists() && CChatManager::Instance()->CheckOverFrequency() != 0) return;
    if (text.Length() > kMaxLineChars) text = text.Mid(0, kMaxLineChars);
    const int32_t colour = m_pColourBox ? std::max(0, m_pColourBox->GetCurSel()) : 0;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 14);
    message.WriteU8(uint8_t(colour));
    message.WriteU8(uint8_t(text.Length()));
    message.WriteU16(m_wChatRoomNo);
    WriteField(message, text, kMaxLineChars + 1);
    SendGameMessage(message, false);
    m_pInput->ClearContent();
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnSendMsg")
}

void KOrvanChatRoomVirClass::OnEditNotify(int32_t code, KWindowBase*) {
    K_GUARD_BEGIN
    if (code == 1) OnSendMsg();
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnEditNotify")
}

void KOrvanChatRoomVirClass::OnHideUI() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    if (m_pInput) m_pInput->ReleaseFocus();
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnHideUI")
}

void KOrvanChatRoomVirClass::OnCancel() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    const KBasicString text = StringText(14425);
    // The player's callback takes its owner for the player it answers for
    // (it clears the player's box flag); the room window is found by kind.
    KWindowManager::Instance()->MessageBox(&text, 24, KPlayerFace::MainPlayer().Get(),
                                           &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, kLeaveBoxCode, 0, nullptr, 0,
                                           0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnCancel")
}

void KOrvanChatRoomVirClass::OnLeaveRoomMsgDlgCallBack() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 6);
    message.WriteU16(m_wChatRoomNo);
    message.WriteZeros(2);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnLeaveRoomMsgDlgCallBack")
}

void KOrvanChatRoomVirClass::MessageDlgCallBack_ChatRoom(void*, int32_t answer, uint16_t flag, void* data,
                                                         int32_t size) {
    K_GUARD_BEGIN
    // The invitation box is not one of the player's confirmation boxes (the
    // manager opens it whatever else is open): its answer leaves their
    // pending flag to the box that set it.
    if ((answer != 8 && answer != 16) || flag != 0 || !data || size < 2) {
        Log(LOG_WARNING, u"KOrvanChatRoomVirClass::MessageDlgCallBack_ChatRoom() answer %d flag %d: nothing sent\n",
            answer, int32_t(flag));
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 17);
    message.WriteU8(answer == 8 ? 1 : 0);
    message.WriteZeros(3);
    message.WriteU16(uint16_t(bytes[0] | bytes[1] << 8));
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanChatRoomVirClass::MessageDlgCallBack_ChatRoom")
}

void KOrvanChatRoomVirClass::OnScrollBottomCallBack() {
    K_GUARD_BEGIN
    if (!m_pBoard || !m_pBoardBar) return;
    const int32_t end = std::max(0, m_pBoard->GetLineCount() - int32_t(m_pBoard->m_byShowRows));
    m_bSettingBar = 1;
    m_pBoardBar->SetPosition(end);
    m_bSettingBar = 0;
    m_pBoard->SetCurrentPos(end);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnScrollBottomCallBack")
}

void KOrvanChatRoomVirClass::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_bSettingBar) return;
    if (m_pBoard) m_pBoard->SetCurrentPos(position);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnScrollBarNotify")
}

int KOrvanChatRoomVirClass::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu;
    if ((event == 2 || event == 6) && m_pMemberWin) return m_pMemberWin->OnCommand(command, param);
    return 0;
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnCommand")
}

int KOrvanChatRoomVirClass::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (m_pInput) m_pInput->ObtainFocus();
        SStateWindowHooks::SetNewChatRoomTip(0);
    } else if (m_pInput) {
        m_pInput->ReleaseFocus();
    }
    return result;
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnShowWindow")
}

int KOrvanChatRoomVirClass::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (index != -1 || !hovered || !data) return 1;
    uint32_t id = 0;
    if (hovered == m_pGripBtn) id = 14406;
    else if (hovered == m_pBottomBtn) id = 14075;
    if (!id) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.ClearTipData();
    m_TipData.AddNewLineTipString(StringText(id), KOrvanTipReferenceData::kTipWidth, KOrvanTipReferenceData::kTipWidth,
                                  kRoomWhite, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanChatRoomVirClass::QueryTipData")
}

// ---- the talk log ----------------------------------------------------------------------------

void KOrvanChatRoomVirClass::OnSaveSettings() {
    K_GUARD_BEGIN
    const auto characterFolder = SGamePlaySettings::s_pfnCharacterFolder;
    KBasicString folder = characterFolder ? characterFolder() : KBasicString();
    while (folder.Length() > 0 && (folder[folder.Length() - 1] == u'\\' || folder[folder.Length() - 1] == u'/'))
        folder = folder.Mid(0, folder.Length() - 1);
    // Only a folder inside the game tree: the login's account folder.
    if (folder.IsEmpty() || !Platform::IsSafeRelativeGamePath(folder.View())) {
        Log(LOG_NOTICE, u"KOrvanChatRoomVirClass::OnSaveSettings() no account folder: the talk is not saved\n");
        return;
    }
    const Platform::SystemTime now = Platform::LocalTime();
    std::u16string path(folder.View());
    path += u"\\";
    path += TalkLogName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond).View();
    KBasicString text;
    if (m_pBoard) m_pBoard->GetTextParsedContent(text);
    const std::string bytes = TalkLogBytes(text);
    const bool written = s_fnWriteTalkLog ? s_fnWriteTalkLog(path, bytes) : WriteTalkLogFile(path, bytes);
    if (!written) {
        Log(LOG_ERROR, u"KOrvanChatRoomVirClass::OnSaveSettings() %s could not be written\n", path.c_str());
        return;
    }
    const bool windows = KOrvansWindowManager::Exists();
    if (windows) KOrvansWindowManager::SetRichTextParse(0);
    Show(1248, KBasicString(std::u16string_view(path)));
    if (windows) KOrvansWindowManager::SetRichTextParse(1);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnSaveSettings")
}

// ---- the indicator, drawing and the grip -----------------------------------------------------

void KOrvanChatRoomVirClass::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    const bool below = m_pBoard && !BoardAtEnd() && m_pBoard->GetLineCount() >= m_pBoard->m_byShowRows;
    if (m_bNewMessage && below) {
        m_fBlinkTimer -= float(elapsed);
        if (m_fBlinkTimer < 0.0f) {
            m_fBlinkTimer = kBlinkSeconds;
            if (m_pIndicator) m_pIndicator->ShowWindow(m_pIndicator->IsHidden() ? eShow_Show : eShow_Hide, 0);
        }
    } else {
        m_bNewMessage = 0;
        if (m_pIndicator && !m_pIndicator->IsHidden()) m_pIndicator->ShowWindow(eShow_Hide, 0);
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanChatRoomVirClass::TickWindow")
}

// The title lies in the cache in the window's own coordinates: a new room
// number or a cleared room marks the window dirty, so it is drawn afresh.
void KOrvanChatRoomVirClass::RenderCachedContent() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || m_strTitle.IsEmpty()) return;
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    const int32_t x = KSystemConfig::IsEnglishRegionLoaded()
                          ? 114
                          : 160 - int32_t(renderer->CalcTextWidth(m_strTitle.c_str(), 14, 0));
    renderer->DrawText(x, 50, m_strTitle.c_str(), &white, int32_t(0), 1, 14);
    K_GUARD_END(u"KOrvanChatRoomVirClass::RenderCachedContent")
}

void KOrvanChatRoomVirClass::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const bool indicator = m_pIndicator && !m_pIndicator->IsHidden();
    if (indicator) m_pIndicator->m_bHidden = 1;
    KDialogBase::RenderWindow(origin, mode);
    if (indicator) {
        m_pIndicator->m_bHidden = 0;
        m_pIndicator->RenderWindow(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    }
    K_GUARD_END(u"KOrvanChatRoomVirClass::RenderWindow")
}

int KOrvanChatRoomVirClass::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (KWindowManager::Exists() && !m_pParent) KWindowManager::Instance()->MoveToTop(this);
    if (m_pGripBtn && m_pGripBtn->MouseCursorInWindow(origin.x + m_nX, origin.y + m_nY, cursor.x, cursor.y)) {
        KDialogBase::OnLButtonDown(origin, cursor);
        m_bMoving = 1;
        if (KWindowManager::Exists()) KWindowManager::Instance()->SetCapture(this);
        return 1;
    }
    return KDialogBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnLButtonDown")
}

int KOrvanChatRoomVirClass::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    // Pressed is what the grip shows while the left button holds it down
    // (its display state); its default state stays normal.
    const bool pressed = m_pGripBtn && m_pGripBtn->m_nDisplayState == eButtonState_Pressed;
    const bool overGrip =
        m_pGripBtn && m_pGripBtn->MouseCursorInWindow(origin.x + m_nX, origin.y + m_nY, cursor.x, cursor.y);
    if (g_pActiveViewport) g_pActiveViewport->SetCursorType(overGrip || m_bResizing ? 14 : 0);
    // A resize needs the left button still held: a release the window never
    // saw ends it.
    const bool leftHeld = CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x01);
    if (m_bMoving && leftHeld && pressed) {
        const int32_t top = m_nY;
        if (!m_bResizing) {
            m_bResizing = 1;
            m_nResizeOffset = top + m_nHeight - cursor.y;
            if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
            return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
        }
        int32_t bottom = m_nResizeOffset + cursor.y;
        if (bottom - top < kMinHeight) bottom = top + kMinHeight;
        const int32_t screen = RoomScreenHeight();
        if (screen <= 0 || bottom <= screen) ChangeHeight(bottom);
        return 1;
    }
    return KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnMouseMove")
}

int KOrvanChatRoomVirClass::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bMoving = 0;
    if (KWindowManager::Exists()) KWindowManager::Instance()->SetCapture(nullptr);
    if (m_pHideBtn) m_pHideBtn->ForceButtonState(0);
    if (m_bResizing) {
        m_bResizing = 0;
        return 1;
    }
    return KDialogBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnLButtonUp")
}

void KOrvanChatRoomVirClass::OnLeaveWindow() {
    K_GUARD_BEGIN
    KDialogBase::OnLeaveWindow();
    if (g_pActiveViewport) g_pActiveViewport->SetCursorType(0);
    m_bResizing = 0;
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnLeaveWindow")
}

void KOrvanChatRoomVirClass::MoveRows(int32_t delta) {
    K_GUARD_BEGIN
    for (int32_t& y : m_anRowY) y += delta;
    K_GUARD_END(u"KOrvanChatRoomVirClass::MoveRows")
}

void KOrvanChatRoomVirClass::ApplyHeight(int32_t height, bool defaults) {
    K_GUARD_BEGIN
    const int32_t delta = height - m_nHeight;
    m_nHeight = height;
    // The cached picture has the old height: it goes, and the next drawing
    // makes one of the new size.
    ReleaseCache();
    OnDirtyNotify();
    if (defaults)
        std::copy(std::begin(m_anDefaultRowY), std::end(m_anDefaultRowY), std::begin(m_anRowY));
    else
        MoveRows(delta);
    const int32_t colourRow = m_anRowY[0];
    auto moveY = [](KWindowBase* window, int32_t y) {
        if (window) window->MoveToY(y, 0);
    };
    moveY(m_pFrame, colourRow);
    moveY(m_pColourBox, colourRow);
    for (KWindowBase* button : {static_cast<KWindowBase*>(m_pInviteBtn), static_cast<KWindowBase*>(m_pKickBtn),
                                static_cast<KWindowBase*>(m_pSaveBtn), static_cast<KWindowBase*>(m_pPickerBtn)})
        moveY(button, colourRow - 3);
    moveY(m_pInput, m_anRowY[1] - 3);
    moveY(m_pSendBtn, m_anRowY[2]);
    moveY(m_pGripBtn, m_anRowY[3]);
    moveY(m_pBottomBtn, colourRow - 34);
    moveY(m_pIndicator, colourRow - 34);
    if (m_pMemberWin) m_pMemberWin->ChangeHeight(defaults ? m_nDefaultMemberHeight : m_pMemberWin->m_nHeight + delta);
    if (m_pBoard) m_pBoard->ChangeHeight(defaults ? m_nDefaultBoardHeight : m_pBoard->m_nHeight + delta);
    if (m_pBoardBar) {
        m_pBoardBar->SetSize(m_pBoardBar->m_nWidth, defaults ? m_nDefaultBarHeight : m_pBoardBar->m_nHeight + delta);
        if (m_pBoard) m_pBoardBar->SetViewRange(m_pBoard->m_byShowRows);
    }
    UpdateBoardBar(10);
    K_GUARD_END(u"KOrvanChatRoomVirClass::ApplyHeight")
}

void KOrvanChatRoomVirClass::ChangeHeight(int32_t bottom) {
    K_GUARD_BEGIN
    if (!m_bMoving) return;
    ApplyHeight(bottom - m_nY, false);
    K_GUARD_END(u"KOrvanChatRoomVirClass::ChangeHeight")
}

void KOrvanChatRoomVirClass::LoadDefaultSize() {
    K_GUARD_BEGIN
    if (m_nDefaultHeight > 0) ApplyHeight(m_nDefaultHeight, true);
    K_GUARD_END(u"KOrvanChatRoomVirClass::LoadDefaultSize")
}

void KOrvanChatRoomVirClass::OnAdjustLayout(int32_t, int32_t screenHeight) {
    K_GUARD_BEGIN
    if (m_nHeight > screenHeight) {
        SetRelativePos(m_nX, 0);
        m_bMoving = 1;
        ChangeHeight(screenHeight);
        m_bMoving = 0;
    }
    if (m_nY + m_nHeight > screenHeight) SetRelativePos(m_nX, 0);
    K_GUARD_END(u"KOrvanChatRoomVirClass::OnAdjustLayout")
}
