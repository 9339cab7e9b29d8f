#include "chat/KOrvanChatRoomWindows.h"

#include "bridge/GameMessage.h"
#include "chat/SocialWire.h"
#include "files/KSystemConfig.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomDlg, KOrvanChatRoomVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomExtendDlg, KOrvanChatRoomDlg, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomLobbyDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomLobbyExtendDlg, KOrvanChatRoomLobbyDlg, 0)

void KOrvanChatRoomVirClass::class_PropertiesSetup() {}
void KOrvanChatRoomDlg::class_PropertiesSetup() {}
void KOrvanChatRoomExtendDlg::class_PropertiesSetup() {}
void KOrvanChatRoomLobbyDlg::class_PropertiesSetup() {}
void KOrvanChatRoomLobbyExtendDlg::class_PropertiesSetup() {}


int KChatRoomSubWin::AddMember(const SChatRoomMember& member) {
    if (int32_t(m_vecMembers.size()) >= kMaxMembers) return -1;
    m_vecMembers.push_back(member);
    return 0;
}

void KChatRoomSubWin::RemoveMember(uint64_t uid, int32_t kicked) {
    for (size_t i = 0; i < m_vecMembers.size(); ++i)
        if (m_vecMembers[i].uid == uid) {
            m_vecMembers.erase(m_vecMembers.begin() + std::ptrdiff_t(i));
            m_nLastKicked = kicked;
            return;
        }
}

KOrvanChatRoomDlg* KOrvanChatRoomDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanChatRoomDlg>(KSystemConfig::IsEnglishRegionLoaded() ? KOrvanChatRoomExtendDlg::kKind
                                                                                     : KOrvanChatRoomDlg::kKind);
}

void KOrvanChatRoomDlg::SetChatRoomData(uint64_t adminUid, const KBasicString& adminName, const KBasicString& info) {
    m_qwAdminUID = adminUid;
    m_strAdminName = adminName;
    m_strInfo = info;
}

void KOrvanChatRoomDlg::SetNewAdmin(uint64_t uid, const KBasicString& name) {
    m_qwAdminUID = uid;
    m_strAdminName = name;
}

void KOrvanChatRoomDlg::ClearChatRoomData() {
    m_nChatRoomNo = -1;
    m_qwAdminUID = 0;
    m_strAdminName = KBasicString();
    m_strInfo = KBasicString();
    m_MemberWin.Clear();
    m_vecLines.clear();
}

void KOrvanChatRoomDlg::RecvMessage(const KBasicString& sender, const KBasicString& text, uint8_t colour) {
    m_vecLines.push_back(SLine{sender, text, colour});
}

void KOrvanChatRoomDlg::MessageDlgCallBack_ChatRoom(void*, int32_t answer, uint16_t, void* data, int32_t size) {
    uint16_t room = 0;
    if (data && size >= 2) room = uint16_t(static_cast<const uint8_t*>(data)[0] | static_cast<const uint8_t*>(data)[1] << 8);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 17);
    message.WriteU8(answer == 8 ? 1 : 0);
    message.WriteZeros(3);
    message.WriteU16(room);
    SendGameMessage(message, false);
}

KOrvanChatRoomLobbyDlg* KOrvanChatRoomLobbyDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanChatRoomLobbyDlg>(
        KSystemConfig::IsEnglishRegionLoaded() ? KOrvanChatRoomLobbyExtendDlg::kKind : KOrvanChatRoomLobbyDlg::kKind);
}

void KOrvanChatRoomLobbyDlg::SetLobbyPageData(const uint8_t* data, int32_t size) {
    m_vecPage.assign(data, data + (size > 0 ? size : 0));
    ++m_nPages;
}

void KOrvanChatRoomLobbyDlg::EnterRoomByIDInputPasswdsCallBack(void* owner, const void* data, int32_t size) {
    auto* lobby = static_cast<KOrvanChatRoomLobbyDlg*>(owner);
    KBasicString password;
    if (!lobby || !social_wire::PopupText(data, size, password)) return;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 9);
    message.WriteU16(uint16_t(lobby->m_nEnterRoomNo));
    message.WriteZeros(2);
    social_wire::WriteField(message, password, 17);
    SendGameMessage(message, false);
}
