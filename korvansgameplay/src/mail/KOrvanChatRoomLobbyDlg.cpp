// The chat-room lobby (2050, English regions 2086): the rooms of one page,
// paging, entering a room (with its password when it is locked) or a room by
// its number, and the way to the new-room window.
#include "mail/KOrvanChatRoomLobbyDlg.h"

#include "core/KException.h"

#include <string>

#include "base/KPlayerFace.h"
#include "base/SocialWire.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "files/KSystemConfig.h"
#include "mail/KOrvanAddNewChatRoomDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// The shared class carries the behaviour of both lobbies. Its InitWindow asks for the dialog kind
// where the two need different list callbacks.
IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomLobbyVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomLobbyDlg, KOrvanChatRoomLobbyVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanChatRoomLobbyExtendDlg, KOrvanChatRoomLobbyVirClass, 0)

void KOrvanChatRoomLobbyVirClass::class_PropertiesSetup() {}
void KOrvanChatRoomLobbyDlg::class_PropertiesSetup() {}
void KOrvanChatRoomLobbyExtendDlg::class_PropertiesSetup() {}

using namespace social_wire;

namespace {

constexpr uint32_t kLobbyHelpEntry = 6001;
constexpr int32_t kLobbyRowHeight = 21;

// Shows a message by its string id; without a window manager the call does nothing.
void LobbyOkBox(uint32_t id) {
    if (!KWindowManager::Exists()) return;
    const KBasicString text = StringText(id);
    KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
}

// Accepts a null button, so callers need not check what the layout provided. In this file state 0
// is passed for a usable page button and 2 for one that must not be pressed.
void LobbyButtonState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// A text of at most 'units' units of a record, ending at its first zero.
KBasicString LobbyRecordText(const uint8_t* at, int32_t units) {
    std::u16string text;
    for (int32_t i = 0; i < units; ++i) {
        // Each unit is put together from two bytes, low byte first, so the record needs no
        // alignment: the bytes 41 00 give the letter A. A field that is full has no zero and ends
        // at the unit count instead.
        const char16_t c = char16_t(at[2 * i] | (at[2 * i + 1] << 8));
        if (!c) break;
        text.push_back(c);
    }
    return KBasicString(std::u16string_view(text));
}

// Asks for one page, counted from 0, as a single byte followed by three zero bytes. The reply is
// not waited for; the list changes when SetLobbyPageData is given a page.
void SendPageRequest(int32_t page) {
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 2);
    message.WriteU8(uint8_t(page));
    message.WriteZeros(3);
    SendGameMessage(message, false);
}

}  // namespace

// The lobby is found through its interface and then cast, so the result is null both when there is
// no lobby and when the one found is not of this class.
KOrvanChatRoomLobbyVirClass* KOrvanChatRoomLobbyVirClass::Find() {
    K_GUARD_BEGIN
    IChatRoomLobby* lobby = IChatRoomLobby::Find();
    return lobby ? dynamic_cast<KOrvanChatRoomLobbyVirClass*>(lobby) : nullptr;
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::Find")
}

// The cursor hands out the children in layout order, so the order of the Take and Next calls is
// the layout itself. Adding, removing or moving one line shifts every child bound after it.
void KOrvanChatRoomLobbyVirClass::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    m_pEnterBtn = children.Take<KButtonBase>();
    m_pEnterByIdBtn = children.Take<KButtonBase>();
    m_pNewRoomBtn = children.Take<KButtonBase>();
    m_pLeaveBtn = children.Take<KButtonBase>();
    m_pPrevBtn = children.Take<KButtonBase>();
    m_pNextBtn = children.Take<KButtonBase>();
    // Passes over child 6, which this window does not bind, so that the list is taken from child 7
    // and the help button from child 8.
    children.Next();
    m_pRoomList = children.Take<KListCtrl>();
    m_pHelpBtn = children.Take<KButtonBase>();
    // Passes over children 9 to 13 in the same way; the page label is child 14.
    for (int32_t i = 9; i <= 13; ++i) children.Next();
    m_pPageLabel = children.Take<KLabel>();
    BindClick(m_pEnterBtn, [this] { OnEnterRoom(); });
    BindClick(m_pEnterByIdBtn, [this] { OnEnterRoomByID(); });
    BindClick(m_pNewRoomBtn, [this] { OnAddNewRoom(); });
    BindClick(m_pLeaveBtn, [this] { OnLeaveLobby(); });
    BindClick(m_pPrevBtn, [this] { OnPrevPage(); });
    BindClick(m_pNextBtn, [this] { OnNextPage(); });
    if (m_pRoomList) {
        // The list takes a plain function that gets no lobby pointer. Each lobby kind therefore
        // has its own static callback, which finds its window again by that kind.
        m_pRoomList->SetItemClickCallback(GetDialogKind() == KOrvanChatRoomLobbyExtendDlg::kKind
                                              ? &KOrvanChatRoomLobbyExtendDlg::ListCtrl_ItemClickCallback
                                              : &KOrvanChatRoomLobbyDlg::ListCtrl_ItemClickCallback);
        m_pRoomList->SetColumnHoverCallback([](KListCtrl*, int32_t) {});
    }
    if (m_pHelpBtn) {
        const int32_t open = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
        // Help is offered for open versions 1 and 2. Without a system configuration the version
        // counts as 0 and the button is hidden.
        m_pHelpBtn->ShowWindow(open == 1 || open == 2 ? eShow_Show : eShow_Hide, 0);
        BindClick(m_pHelpBtn, [this] { OnOpenHelpDlg(); });
    }
    RefreshButtonState();
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::InitWindow")
}

void KOrvanChatRoomLobbyVirClass::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::RenderWindow")
}

// Hiding forgets the page and the page count, so the numbers of an old visit are not used at the
// next opening. The rooms themselves stay until the next page replaces them.
int KOrvanChatRoomLobbyVirClass::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        m_nCurPage = 0;
        m_nPageCount = 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::OnShowWindow")
}

// Replaces the shown page with a received one. The head holds the page number from 0, the number
// of pages and the number of rooms, followed by one record of fixed size for each room. Both size
// checks come before anything is changed, so a bad message leaves the old page in place.
void KOrvanChatRoomLobbyVirClass::SetLobbyPageData(const uint8_t* data, int32_t size) {
    K_GUARD_BEGIN
    if (!data || size < kPageHeadBytes) {
        Log(LOG_ERROR, u"%s::SetLobbyPageData() a page of %d bytes\n", ClassName(), size);
        return;
    }
    const int32_t n = data[2];
    // The size must match exactly, which keeps the reads below inside the buffer. The last field
    // read starts at byte 42 and takes 17 units of two bytes, so kRoomBytes must be at least 76.
    if (size != kPageHeadBytes + kRoomBytes * n) {
        Log(LOG_ERROR, u"%s::SetLobbyPageData() %d rooms in %d bytes, page kept\n", ClassName(), n, size);
        return;
    }
    // The three texts are the same for all rows, so they are fetched once before the loop.
    const KBasicString locked = StringText(14428), open = StringText(14429), members = StringText(14430);
    m_vecRooms.clear();
    if (m_pRoomList) m_pRoomList->Reset();
    // The rows are new: an index kept from the old page would name another
    // room of this one.
    m_nSelectIndex = -1;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* record = data + kPageHeadBytes + kRoomBytes * i;
        SRoom room;
        // The room number is stored low byte first: the bytes 34 12 give 0x1234, which is 4660.
        room.wRoomNo = uint16_t(record[0] | record[1] << 8);
        room.bLocked = record[2] == 1;
        room.byMembers = record[3];
        room.strOwner = LobbyRecordText(record + 42, 17);
        // Byte 4 chooses where the title comes from: 0 takes the text in the record, 1 builds it
        // from the owner's name and a fixed string. Any other value leaves the title empty, but
        // the room is still listed.
        if (record[4] == 0) {
            room.strTitle = LobbyRecordText(record + 8, 17);
        } else if (record[4] == 1) {
            room.strTitle = room.strOwner;
            room.strTitle += StringText(14443);
        }
        // The room is stored even when there is no list to show it. The order matters, because a
        // click hands over a row number and that number is used as the index into m_vecRooms.
        m_vecRooms.push_back(room);
        if (!m_pRoomList) continue;
        KListCtrl::ListItemPack* row = m_pRoomList->AddItem(KBasicString(), KBasicString(), 0, 0, kLobbyRowHeight, 0);
        if (!row) continue;
        row->SetClickCallback([](KListItem*) { return 0; });
        auto* number = new KListItemInteger();
        number->SetValue(room.wRoomNo);
        row->AddContent(number, -1);
        // The order of these texts is the order of the columns after the room number: title,
        // owner, locked or open, members.
        const KBasicString cells[] = {room.strTitle, room.strOwner, room.bLocked ? locked : open,
                                      Decimal(room.byMembers) + members};
        for (const KBasicString& text : cells)
            if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(text);
    }
    if (m_pRoomList) m_pRoomList->Reposition();
    m_nCurPage = data[0];
    m_nPageCount = data[1];
    if (m_pPageLabel) {
        KBasicString page = StringText(14401);
        // Pages count from 0 inside and from 1 on the label, so page 0 of 3 reads "1 / 3".
        page += Decimal(m_nCurPage + 1);
        page += u" / ";
        page += Decimal(m_nPageCount);
        m_pPageLabel->SetText(page);
    }
    // Needs the new page numbers set above. It also frees the page button that OnPrevPage or
    // OnNextPage switched off when the page was requested.
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::SetLobbyPageData")
}

// On page 0 of 3 the previous button is off and the next one on; on page 2 of 3 it is the other
// way round, as 2 + 1 is not below 3. With no pages known both are off.
void KOrvanChatRoomLobbyVirClass::RefreshButtonState() {
    K_GUARD_BEGIN
    LobbyButtonState(m_pPrevBtn, m_nCurPage > 0 ? 0 : 2);
    LobbyButtonState(m_pNextBtn, m_nCurPage + 1 < m_nPageCount ? 0 : 2);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::RefreshButtonState")
}

namespace {
// Marks the row in the list, then tells the lobby of that kind which room is chosen. Both are
// needed: the mark is what the player sees, while entering a room uses the stored index.
void SelectRoomOfLobby(uint16_t kind, KListCtrl* list, int32_t row) {
    if (list) list->SelectItem(row, 1, 1);
    if (!KWindowManager::Exists()) return;
    if (auto* lobby = KWindowManager::Instance()->FindDialog<KOrvanChatRoomLobbyVirClass>(kind)) lobby->SetSelectChatRoom(row);
}
}  // namespace

void KOrvanChatRoomLobbyDlg::ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    SelectRoomOfLobby(kKind, list, row);
    K_GUARD_END(u"KOrvanChatRoomLobbyDlg::ListCtrl_ItemClickCallback")
}

void KOrvanChatRoomLobbyExtendDlg::ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    SelectRoomOfLobby(kKind, list, row);
    K_GUARD_END(u"KOrvanChatRoomLobbyExtendDlg::ListCtrl_ItemClickCallback")
}

// An index outside the current page is logged and dropped, and the earlier choice stays.
void KOrvanChatRoomLobbyVirClass::SetSelectChatRoom(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= RoomCount()) {
        Log(LOG_ERROR, u"%s::SetSelectChatRoom() ERROR： nIndex %d size %d\n", ClassName(), index, RoomCount());
        return;
    }
    m_nSelectIndex = index;
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::SetSelectChatRoom")
}

// Does nothing on the first page. Otherwise the button is switched off before the request goes
// out, which holds back repeated clicks until the new page sets it again.
void KOrvanChatRoomLobbyVirClass::OnPrevPage() {
    K_GUARD_BEGIN
    if (m_nCurPage - 1 < 0) return;
    LobbyButtonState(m_pPrevBtn, 2);
    SendPageRequest(m_nCurPage - 1);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::OnPrevPage")
}

// The button goes off first here too. RefreshButtonState has it on just while a further page
// exists, and SetLobbyPageData brings it back if there is another one after the new page.
void KOrvanChatRoomLobbyVirClass::OnNextPage() {
    K_GUARD_BEGIN
    LobbyButtonState(m_pNextBtn, 2);
    SendPageRequest(m_nCurPage + 1);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::OnNextPage")
}

// The one place that builds the enter message, used for open rooms, for locked rooms picked from
// the list and for rooms entered by number. The two zero bytes after the room number come before
// the password field.
void KOrvanChatRoomLobbyVirClass::SendEnterRoom(uint16_t room, const KBasicString& password) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 9);
    message.WriteU16(room);
    message.WriteZeros(2);
    // An open room's field stays empty; a password is cut to its field.
    WriteField(message, password, kPasswordUnits);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::SendEnterRoom")
}

// Sets up the shared input popup for a password and opens it. The popup also serves the room
// number entry, with another callback, prompt, length and character filter, so these are set anew
// before it is shown. Returns false when the popup is not available.
bool KOrvanChatRoomLobbyVirClass::OpenPasswordInput(KOrvanChatRoomLobbyVirClass* lobby, KDialogCallback callback) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return false;
    KWindowManager* windows = KWindowManager::Instance();
    auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    if (!input) return false;
    // The owner comes back to the callback as a plain void pointer and is cast there to
    // KOrvanChatRoomLobbyVirClass. It has to be stored as that same type, and the lobby must still
    // exist when the popup answers.
    input->m_pCallbackOwner = lobby;
    input->m_pfnCallback = callback;
    input->SetUIAppearantType(0);
    input->SetPasswordMode(1, 0);
    input->SetAlphabetNumberOnly();
    input->SetSingleInputNoSpace();
    input->SetDefaultString(KBasicString());
    input->SetMaxChar(kPasswordChars, 2);
    input->SetPromptString(StringText(14402));
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    return true;
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::OpenPasswordInput")
}

// Stops when the player's state does not allow entering or when no valid row is chosen. An open
// room is entered at once with an empty password; for a locked one nothing is sent until the popup
// calls EnterRoomCallBack.
void KOrvanChatRoomLobbyVirClass::OnEnterRoom() {
    K_GUARD_BEGIN
    if (SChatRoomHooks::CheckMainPlayerState(2) != 0) return;
    if (m_nSelectIndex < 0 || m_nSelectIndex >= RoomCount()) return;
    const SRoom& room = m_vecRooms[size_t(m_nSelectIndex)];
    if (!room.bLocked) {
        SendEnterRoom(room.wRoomNo, KBasicString());
        return;
    }
    OpenPasswordInput(this, &KOrvanChatRoomLobbyVirClass::EnterRoomCallBack);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::OnEnterRoom")
}

void KOrvanChatRoomLobbyVirClass::EnterRoomCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* lobby = static_cast<KOrvanChatRoomLobbyVirClass*>(owner);
    KBasicString password;
    if (!lobby || !PopupText(data, size, password)) return;
    // An empty answer brings up a message and sends nothing; the popup is not opened again from
    // here.
    if (password.IsEmpty()) {
        LobbyOkBox(18938);
        return;
    }
    // Checked again because a new page may have arrived while the popup was open. SetLobbyPageData
    // then sets the index to -1, and the password is dropped instead of going to another room.
    if (lobby->m_nSelectIndex < 0 || lobby->m_nSelectIndex >= lobby->RoomCount()) return;
    SendEnterRoom(lobby->m_vecRooms[size_t(lobby->m_nSelectIndex)].wRoomNo, password);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::EnterRoomCallBack")
}

// Uses the same popup as the password, limited to digits and kRoomNoChars characters. The typed
// number need not belong to a room of the shown page.
void KOrvanChatRoomLobbyVirClass::OnEnterRoomByID() {
    K_GUARD_BEGIN
    if (SChatRoomHooks::CheckMainPlayerState(2) != 0) return;
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    if (!input) return;
    input->m_pCallbackOwner = this;
    input->m_pfnCallback = &KOrvanChatRoomLobbyVirClass::EnterRoomByIDCallBack;
    input->SetUIAppearantType(0);
    input->SetNumberOnly();
    input->SetSingleInputNoSpace();
    input->SetDefaultString(KBasicString());
    input->SetMaxChar(kRoomNoChars, 3);
    input->SetPromptString(StringText(14404));
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::OnEnterRoomByID")
}

void KOrvanChatRoomLobbyVirClass::EnterRoomByIDCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    KBasicString typed;
    if (!owner || !PopupText(data, size, typed)) return;
    if (typed.IsEmpty()) {
        LobbyOkBox(14405);
        return;
    }
    uint32_t room = 0;
    for (int32_t i = 0; i < typed.Length(); ++i) {
        const char16_t c = typed[i];
        // Stops at the first character that is not a digit, so "12a" gives 12. It also stops once
        // the value is past 0xFFFF, so the largest result is 65535 * 10 + 9 = 655359 and the
        // 32-bit number cannot overflow.
        if (c < u'0' || c > u'9' || room > 0xFFFF) break;
        room = room * 10 + uint32_t(c - u'0');
    }
    CMessageWriter message;
    // Carries just the room number, no password. A password for a room entered this way goes out
    // separately, through AskPendingRoomPassword and its callback.
    WriteProtoHeader(message, eDestServerType_Center, eMainFuncType_ChatRoom, 12);
    message.WriteU16(uint16_t(room));
    message.WriteZeros(2);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::EnterRoomByIDCallBack")
}

// Opens the password popup for a room that was asked for by number. The result is false when the
// popup could not be opened, so the caller knows that no answer will come.
bool KOrvanChatRoomLobbyVirClass::AskPendingRoomPassword() {
    K_GUARD_BEGIN
    return OpenPasswordInput(this, &KOrvanChatRoomLobbyVirClass::EnterRoomByIDInputPasswdsCallBack);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::AskPendingRoomPassword")
}

// Differs from EnterRoomCallBack in where the room comes from: the pending room number, not the
// chosen row, since such a room may not be on the page at all.
void KOrvanChatRoomLobbyVirClass::EnterRoomByIDInputPasswdsCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* lobby = static_cast<KOrvanChatRoomLobbyVirClass*>(owner);
    KBasicString password;
    if (!lobby || !PopupText(data, size, password)) return;
    if (password.IsEmpty()) {
        LobbyOkBox(18938);
        return;
    }
    SendEnterRoom(lobby->GetPendingRoomID(), password);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::EnterRoomByIDInputPasswdsCallBack")
}

// Refuses when the player is already in a chat room or when the state check for creating one
// fails. The two checks use different sources, the player's room id and the hook.
void KOrvanChatRoomLobbyVirClass::OnAddNewRoom() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (main && main.GetChatRoomId() > 0) return;
    if (SChatRoomHooks::CheckMainPlayerState(1) != 0) return;
    KOrvanAddNewChatRoomDlg* create = KOrvanAddNewChatRoomDlg::Find();
    if (!create) return;
    // The window may still hold a target from an earlier use, so id and name are cleared to open
    // it for a plain new room.
    create->m_qwTargetId = 0;
    create->SetTargetName(KBasicString());
    // A window that is already open keeps its place; it gets the cleared target but is not locked
    // a second time.
    if (create->IsHidden()) KWindowManager::Instance()->LockDialog(KOrvanAddNewChatRoomDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::OnAddNewRoom")
}

// The chosen row is dropped here because OnShowWindow resets the page numbers but not the
// selection.
void KOrvanChatRoomLobbyVirClass::OnLeaveLobby() {
    K_GUARD_BEGIN
    m_nSelectIndex = -1;
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::OnLeaveLobby")
}

void KOrvanChatRoomLobbyVirClass::OnOpenHelpDlg() { K_GUARD_BEGIN KOrvanHelpVirClass::OpenRegionExposition(kLobbyHelpEntry);  K_GUARD_END(u"KOrvanChatRoomLobbyVirClass::OnOpenHelpDlg") }
