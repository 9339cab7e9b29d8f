// KOrvanAddNewChatRoomDlg: the new-room window and its creation request.
#include "mail/KOrvanAddNewChatRoomDlg.h"

#include "core/KException.h"

#include <utility>

#include "base/ChatRoomFaces.h"
#include "base/KPlayerFace.h"
#include "base/SocialWire.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KEdit.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanAddNewChatRoomDlg, KDialogBase, 0)

void KOrvanAddNewChatRoomDlg::class_PropertiesSetup() {}

using namespace social_wire;

namespace {

constexpr uint8_t kNewRoomScanEscape = 1, kNewRoomScanClose = 19;

}  // namespace

KOrvanAddNewChatRoomDlg* KOrvanAddNewChatRoomDlg::Find() {
    return KWindowManager::Find<KOrvanAddNewChatRoomDlg>(kKind);
}

void KOrvanAddNewChatRoomDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    m_pCreateBtn = children.Take<KButtonBase>();
    m_pCloseBtn = children.Take<KButtonBase>();
    m_pNameEdit = children.Take<KEdit>();
    m_pPasswordEdit = children.Take<KEdit>();
    m_pOpenBox = children.Take<KCheckBox>();
    m_pLockedBox = children.Take<KCheckBox>();
    children.Next();
    for (KLabel*& label : m_apLabel) label = children.Take<KLabel>();
    BindClick(m_pCreateBtn, [this] { OnCreate(); });
    BindClick(m_pCloseBtn, [this] { OnClose(); });
    if (m_pNameEdit) {
        m_pNameEdit->SetFilterCallback(SChatRoomHooks::s_pfnNameFilter);
        m_pNameEdit->SetMaxLength(kMaxNameChars);
    }
    if (m_pPasswordEdit) {
        m_pPasswordEdit->SetAlphabetNumberOnly();
        m_pPasswordEdit->SetFilterCallback(SChatRoomHooks::s_pfnNameFilter);
        m_pPasswordEdit->SetPassword(1);
        m_pPasswordEdit->SetMaxLength(kMaxPasswordChars);
    }
    // The boxes' texts are their captions, right of the box where the
    // layout places them (its "TextX").
    for (auto [box, id] : {std::pair{m_pOpenBox, 14429u}, std::pair{m_pLockedBox, 14428u}})
        if (box) {
            box->m_Caption.m_strText = StringText(id);
            box->m_Caption.m_strOriginal = box->m_Caption.m_strText;
        }
    static constexpr uint32_t kLabelTexts[] = {14408, 14409, 14410};
    for (int32_t i = 0; i < 3; ++i)
        if (m_apLabel[i]) m_apLabel[i]->SetText(StringText(kLabelTexts[i]));
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI)) {
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(u"TK.CHATR001TK"));
        if (m_pOpenBox) m_pOpenBox->m_nWidth = 80;
        if (m_pLockedBox) m_pLockedBox->MoveToDelta(31, 0);
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanAddNewChatRoomDlg::InitWindow")
}

void KOrvanAddNewChatRoomDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanAddNewChatRoomDlg::RenderWindow")
}

int KOrvanAddNewChatRoomDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        SetRoomChoice(0);
        if (m_pNameEdit) m_pNameEdit->SetWindowText(KBasicString(), 0);
        if (m_pPasswordEdit) m_pPasswordEdit->SetWindowText(KBasicString(), 0);
        if (m_pNameEdit) m_pNameEdit->ObtainFocus();
    } else {
        m_qwTargetId = 0;
    }
    return result;
    K_GUARD_END(u"KOrvanAddNewChatRoomDlg::OnShowWindow")
}

void KOrvanAddNewChatRoomDlg::SetRoomChoice(int32_t locked) {
    K_GUARD_BEGIN
    if (m_pOpenBox) m_pOpenBox->SetCheck(locked ? 0 : 1);
    if (m_pLockedBox) m_pLockedBox->SetCheck(locked ? 1 : 0);
    if (m_pPasswordEdit) m_pPasswordEdit->SetLockInput(locked ? 0 : 1);
    K_GUARD_END(u"KOrvanAddNewChatRoomDlg::SetRoomChoice")
}

int KOrvanAddNewChatRoomDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFFu) != 7) return 0;
    SetRoomChoice((uint32_t(param) >> 16) == 0 ? 0 : 1);
    return 1;
    K_GUARD_END(u"KOrvanAddNewChatRoomDlg::OnCommand")
}

int KOrvanAddNewChatRoomDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != kNewRoomScanEscape && key != kNewRoomScanClose) return 0;
    OnClose();
    return 1;
    K_GUARD_END(u"KOrvanAddNewChatRoomDlg::OnKey")
}

void KOrvanAddNewChatRoomDlg::OnClose() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanAddNewChatRoomDlg::OnClose") }

void KOrvanAddNewChatRoomDlg::OnCreate() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECHATROOM)) return;
    auto box = [](uint32_t id) {
        if (!KWindowManager::Exists()) return;
        const KBasicString text = StringText(id);
        KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
    };
    KBasicString name = m_pNameEdit ? m_pNameEdit->GetWindowText() : KBasicString();
    if (name.IsEmpty()) {
        box(14431);
        return;
    }
    const bool locked = m_pLockedBox && m_pLockedBox->GetCheck();
    // An open room sends no password, whatever the locked edit still holds.
    KBasicString password = locked && m_pPasswordEdit ? m_pPasswordEdit->GetWindowText() : KBasicString();
    if (locked && password.IsEmpty()) {
        box(14432);
        return;
    }
    if (name.Length() > kMaxNameChars) name = name.Mid(0, kMaxNameChars);
    if (password.Length() > kMaxPasswordChars) password = password.Mid(0, kMaxPasswordChars);
    KBasicString target = m_strTargetName;
    if (target.Length() > kMaxNameChars) target = target.Mid(0, kMaxNameChars);

    if (const KPlayerFace main = KPlayerFace::MainPlayer())
        SChatRoomHooks::SetRoomWindowData(main.GetObjectID(), main.GetName(), name);

    const uint8_t kind = m_qwTargetId != 0 ? 1 : (!target.IsEmpty() ? 2 : 0);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 4);
    message.WriteU8(m_pOpenBox && m_pOpenBox->GetCheck() ? 0 : 1);
    message.WriteU8(kind);
    message.WriteU8(uint8_t(target.Length()));
    message.WriteU8(uint8_t(name.Length()));
    message.WriteU8(uint8_t(password.Length()));
    message.WriteZeros(3);
    message.WriteU64(kind == 1 ? m_qwTargetId : 0);
    WriteField(message, kind == 2 ? target : KBasicString(), kNameUnits);
    WriteField(message, name, kNameUnits);
    WriteField(message, password, kPasswordUnits);
    SendGameMessage(message, false);
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanAddNewChatRoomDlg::OnCreate")
}
