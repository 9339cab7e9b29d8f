/*
 * Runs the system menu: InitWindow ties ten menu children to their actions, and SetUIAppearantType
 * places them with or without the password entry. The option entries toggle other dialogs, while
 * branch change, leaving and password change hide the menu. Leaving goes through ConfirmLeave, and
 * a flag on the player keeps the two ordinary leave entries from stacking boxes. Password change
 * takes two messages: a request, then the typed texts from OnCallBackChangePassWord, which a
 * static initializer registers. A lost connection has its own box, opened once while the menu's
 * flag stays set.
 */
#include "engine/KOrvanSystemDlg.h"

#include <cstring>

#include "base/OrvansDialogKinds_Engine.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSystemDlg, KDialogBase, 0)

const uint16_t KOrvanSystemDlg::kKind = eDialog_SystemDlg;

namespace {
constexpr int32_t kSystemDlgLogCategory = 13;
constexpr uint32_t kServerDisconnectText = 11036;
constexpr uint32_t kServerListText = 11005;
constexpr uint32_t kExitGameText = 11006;
constexpr uint32_t kLeaveRefusedText = 11010;
constexpr uint8_t kUpdateInfoMainType = 36;
constexpr uint8_t kUpdateInfoPassword = 4;
constexpr uint8_t kChangePasswordRequest = 31;
constexpr uint8_t kChangePasswordTexts = 32;
constexpr int32_t kDialogWidth = 323;

// Children 1 to 10: x, y in type 0 and in type 1 (y < 0: hidden in type 0).
struct SMenuPlace {
    int32_t x, y0, y1;
};
// The index equals the child index, so entry 0 is a filler. Type 1 opens a row for child 10 at y
// 200 and pushes children 6 to 9 down by 30: child 6 goes from 200 to 230, child 9 from 300 to
// 330.
constexpr SMenuPlace kMenuPlaces[KOrvanSystemDlg::kChildCount] = {
    {0, 0, 0},     {55, 50, 50},   {55, 80, 80},   {55, 110, 110}, {55, 140, 140}, {55, 170, 170},
    {55, 200, 230}, {55, 230, 260}, {55, 260, 290}, {55, 300, 330}, {55, -1, 200},
};

KWindowManager* Windows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

void HideSystemMenu() {
    if (KWindowManager* windows = Windows())
        if (KDialogBase* menu = windows->GetDialog(KOrvanSystemDlg::kKind)) menu->ShowWindow(eShow_Hide, 0);
}

// Copies a text into a narrow field; false (nothing usable) when a
// character does not fit 8 bits.
bool NarrowPasswordField(const char16_t* text, char (&field)[KOrvanSystemDlg::kPasswordFieldBytes]) {
    // Zeros fill the field beforehand, so a short text is followed by zeros over the field's whole
    // fixed length, which is sent entire. A null text counts as empty and succeeds.
    std::memset(field, 0, sizeof(field));
    for (int32_t i = 0; text && text[i]; ++i) {
        if (text[i] > 0xFF) return false;
        if (i < KOrvanSystemDlg::kPasswordFieldBytes) field[i] = char(uint8_t(text[i]));
    }
    return true;
}

void Wipe(void* data, size_t size) {
    // Writing through volatile keeps the compiler from dropping the stores as dead when the buffer
    // is not read again.
    volatile uint8_t* p = static_cast<volatile uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) p[i] = 0;
}
}  // namespace

void KOrvanSystemDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    for (int32_t i = 0; i < kChildCount; ++i) m_apChild[i] = i < int32_t(m_vecChild.Count()) ? m_vecChild[i] : nullptr;
    using Action = void (KOrvanSystemDlg::*)();
    // The order must match kMenuPlaces and the children of the dialog: entry 7 and place 7 both
    // belong to m_apChild[7]. Entry 0 is null, so the loop below starts at 1.
    static constexpr Action kActions[kChildCount] = {
        nullptr,
        &KOrvanSystemDlg::OnGraphics,
        &KOrvanSystemDlg::OnAudio,
        &KOrvanSystemDlg::OnUISetting,
        &KOrvanSystemDlg::OnHotKeySetting,
        &KOrvanSystemDlg::OnHelpBook,
        &KOrvanSystemDlg::OnChangeBranch,
        &KOrvanSystemDlg::OnMenuServer,
        &KOrvanSystemDlg::OnExitGame,
        &KOrvanSystemDlg::OnContinue,
        &KOrvanSystemDlg::OnChangePassWord,
    };
    for (int32_t i = 1; i < kChildCount; ++i)
        if (KWindowBase* child = m_apChild[i]) {
            const Action action = kActions[i];
            child->m_pfnClickHandler = [this, action](const KPoint&, const KPoint&, int32_t) { (this->*action)(); };
        }
    // Has to follow the filling of m_apChild, since it moves and shows those children.
    SetUIAppearantType(CSysFunctionManager::IsSwitchOn(FO_ENABLECHANGEPASSWORD) ? 1 : 0);
    K_GUARD_END(u"KOrvanSystemDlg::InitWindow")
}

void KOrvanSystemDlg::SetUIAppearantType(int32_t type) {
    K_GUARD_BEGIN
    if (type != m_nAppearantType) {
        ReleaseCache();
        m_bCacheValid = 0;
    }
    m_nAppearantType = type;
    // Another type is still stored, but leaves places, size and the password entry as they were.
    if (type != 0 && type != 1) return;
    for (int32_t i = 1; i < kChildCount; ++i) {
        KWindowBase* child = m_apChild[i];
        if (!child) continue;
        const SMenuPlace& place = kMenuPlaces[i];
        const int32_t y = type == 1 ? place.y1 : place.y0;
        // A y of -1 means no place in this type: child 10 keeps its old position in type 0 and is
        // hidden below.
        if (y >= 0) child->MoveTo(place.x, y, 0);
    }
    m_nWidth = kDialogWidth;
    m_nHeight = type == 1 ? 390 : 360;
    if (KWindowBase* password = m_apChild[10]) password->ShowWindow(type == 1 ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSystemDlg::SetUIAppearantType")
}

int KOrvanSystemDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanSystemDlg::OnShowWindow")
}

void KOrvanSystemDlg::OnCancel() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanSystemDlg::OnCancel") }
void KOrvanSystemDlg::OnContinue() { K_GUARD_BEGIN OnCancel();  K_GUARD_END(u"KOrvanSystemDlg::OnContinue") }

void KOrvanSystemDlg::ToggleDialog(uint16_t kind) {
    K_GUARD_BEGIN
    KWindowManager* windows = Windows();
    KDialogBase* dialog = windows ? windows->GetDialog(kind) : nullptr;
    if (!dialog) return;
    if (dialog->m_bHidden)
        windows->ShowDialog(eShow_Show, kind, 0);
    else
        dialog->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSystemDlg::ToggleDialog")
}

void KOrvanSystemDlg::OnGraphics() { K_GUARD_BEGIN ToggleDialog(kGraphicOptionKind);  K_GUARD_END(u"KOrvanSystemDlg::OnGraphics") }
void KOrvanSystemDlg::OnAudio() { K_GUARD_BEGIN ToggleDialog(kAudioOptionKind);  K_GUARD_END(u"KOrvanSystemDlg::OnAudio") }
void KOrvanSystemDlg::OnUISetting() { K_GUARD_BEGIN ToggleDialog(kUIOptionKind);  K_GUARD_END(u"KOrvanSystemDlg::OnUISetting") }
void KOrvanSystemDlg::OnHotKeySetting() { K_GUARD_BEGIN ToggleDialog(kHotKeyOptionKind);  K_GUARD_END(u"KOrvanSystemDlg::OnHotKeySetting") }

void KOrvanSystemDlg::OnHelpBook() {
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    ToggleDialog(english ? kHelpExtendKind : kHelpKind);
    K_GUARD_END(u"KOrvanSystemDlg::OnHelpBook")
}

void KOrvanSystemDlg::OnChangeBranch() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    HideSystemMenu();
    // The move to another branch of the map: refused with its message
    // where the player may not move, else asked of the server, whose offer
    // of branches opens the branch window.
    player.StartLocationSubBranchWarp();
    K_GUARD_END(u"KOrvanSystemDlg::OnChangeBranch")
}

// Opens the box whose answer goes to KPlayerFace::MessageDlgCallBack, with the player as its
// owner. The function code is passed along because exit and forced exit share one text. Without a
// string manager the box still opens, with an empty text.
void KOrvanSystemDlg::ConfirmLeave(KPlayerBase* player, uint32_t textId, uint16_t functionCode) {
    K_GUARD_BEGIN
    HideSystemMenu();
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(textId, text);
    if (KWindowManager* windows = Windows())
        windows->MessageBox(&text, 24, player, &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, functionCode, 1, nullptr,
                            0, 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanSystemDlg::ConfirmLeave")
}

void KOrvanSystemDlg::OnMenuServer() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    // The legality test comes before the flag is touched, so a refused request leaves the flag as
    // it was and a later try can still open the box.
    if (!player.CheckIsLegalCommand(KPlayerFace::kLegalCommandLeave)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kLeaveRefusedText);
        return;
    }
    if (player.GetLeaveBoxShown()) return;
    player.SetLeaveBoxShown(1);
    ConfirmLeave(player.Get(), kServerListText, KPlayerFace::kLeaveCodeServerList);
    K_GUARD_END(u"KOrvanSystemDlg::OnMenuServer")
}

void KOrvanSystemDlg::OnExitGame() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    if (!player.CheckIsLegalCommand(KPlayerFace::kLegalCommandLeave)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kLeaveRefusedText);
        return;
    }
    if (player.GetLeaveBoxShown()) return;
    player.SetLeaveBoxShown(1);
    ConfirmLeave(player.Get(), kExitGameText, KPlayerFace::kLeaveCodeExit);
    K_GUARD_END(u"KOrvanSystemDlg::OnExitGame")
}

// Skips both the legality test and the test of the flag, so the box opens even when a leave box is
// marked as shown. Setting the flag still holds back the two ordinary entries.
void KOrvanSystemDlg::OnForceExitGame() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    player.SetLeaveBoxShown(1);
    ConfirmLeave(player.Get(), kExitGameText, KPlayerFace::kLeaveCodeForcedExit);
    K_GUARD_END(u"KOrvanSystemDlg::OnForceExitGame")
}

// Asks the server first and sends no password yet. Both password messages carry the same main type
// and sub-type, so the first body byte, 31 here and 32 for the texts, tells them apart.
void KOrvanSystemDlg::OnChangePassWord() {
    K_GUARD_BEGIN
    HideSystemMenu();
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kUpdateInfoMainType, kUpdateInfoPassword);
    message.WriteU8(kChangePasswordRequest);
    message.WriteZeros(3);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanSystemDlg::OnChangePassWord")
}

// Takes the answer of the password input. The size is tested before the data is read as a record;
// a zero result or an empty first text ends without sending.
void KOrvanSystemDlg::OnCallBackChangePassWord(void*, const void* data, int32_t size) {
    K_GUARD_BEGIN
    if (!data || size < int32_t(sizeof(SPopupCallbackData))) return;
    const auto* record = static_cast<const SPopupCallbackData*>(data);
    if (record->nResult == 0 || record->szText[0] == 0) return;
    // The record supplies the first text; the second is read from the input dialog's own buffer,
    // so that dialog must still hold it when this runs.
    const char16_t* second = u"";
    if (KWindowManager* windows = Windows())
        if (auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind))
            second = input->m_szThirdInputText;
    char first[kPasswordFieldBytes];
    char other[kPasswordFieldBytes];
    // The && stops at the first failure, leaving other unfilled; that is allowed because both
    // fields are read only when narrow is true.
    const bool narrow = NarrowPasswordField(record->szText, first) && NarrowPasswordField(second, other);
    if (narrow) {
        CMessageWriter message;
        WriteProtoHeader(message, eDestServerType_Game, kUpdateInfoMainType, kUpdateInfoPassword);
        message.WriteU8(kChangePasswordTexts);
        message.WriteBytes(first, sizeof(first));
        message.WriteBytes(other, sizeof(other));
        message.WriteU8(0);
        SendGameMessage(message, false);
        Wipe(const_cast<std::vector<uint8_t>&>(message.Bytes()).data(), message.Bytes().size());
    } else if (CStringInfoManager::Exists()) {
        // Cutting such a character to its low byte would send another
        // password than the one typed.
        CStringInfoManager::Instance()->ShowGameMessage(u"The password may hold only characters up to U+00FF.");
    }
    // Reached with narrow false as well, since first may then hold the characters before the one
    // that did not fit.
    Wipe(first, sizeof(first));
    Wipe(other, sizeof(other));
    K_GUARD_END(u"KOrvanSystemDlg::OnCallBackChangePassWord")
}

// The player's key pad reply opens the password input with this answer
// (pawn/KPlayerBase_SystemRequests.cpp reads it from the game settings).
namespace {
const bool g_bChangePassWordAnswerSet =
    (SGamePlaySettings::s_pfnChangePassWordAnswer = &KOrvanSystemDlg::OnCallBackChangePassWord, true);
}  // namespace

// Gives 1 when this call opened the box, else 0. The flag is set before the box opens, so repeated
// disconnect reports do not add boxes or log lines while it stays set.
int KOrvanSystemDlg::MessageBox_ServerDisconnect() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return 0;
    KWindowManager* windows = KWindowManager::Instance();
    auto* menu = windows->FindDialog<KOrvanSystemDlg>(kKind);
    if (!menu || menu->m_bServerDisconnectShown) return 0;
    menu->m_bServerDisconnectShown = 1;
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kServerDisconnectText, text);
    CLogManager::Instance()->LogMessage(LOG_ERROR, kSystemDlgLogCategory, u"%s\n", text.c_str());
    windows->MessageBox(&text, 2, menu, &KOrvanSystemDlg::OnMsgCallBack_ServerDisconnect, 6, 6, 1, 1, 0, 1, nullptr, 0,
                        0.0f, 0, 1, 1);
    return 1;
    K_GUARD_END(u"KOrvanSystemDlg::MessageBox_ServerDisconnect")
}

void KOrvanSystemDlg::OnMsgCallBack_ServerDisconnect(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (answer != 2) return;
    KGamePlayEngine* engine = GetGamePlayEngine();
    if (!engine) return;
    // With the switch off, the answer moves the engine straight to the shutdown state. With it on,
    // the playing state gets its wait reset to 0 and the logout marked, and in another state
    // nothing happens.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOLOGOUT)) {
        engine->ChangeState(GameState_Shutdown::Instance());
        return;
    }
    if (engine->GetState() == GameState_Playing::Instance()) {
        GameState_Playing::Instance()->m_dDisconnectWait = 0.0;
        GameState_Playing::Instance()->m_bLogoutAfterDisconnect = 1;
    }
    K_GUARD_END(u"KOrvanSystemDlg::OnMsgCallBack_ServerDisconnect")
}
