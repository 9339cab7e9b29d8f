// The login screens as a new player walks them, against the local test
// server's login service with its sample worlds and characters: account,
// worlds (the hidden world absent, a closed branch refusing OK and Enter),
// the forced rename, the character choice on the preview model, deletion
// and its undo with the second password typed on the key pad, a new
// character designed and created, and the entry with the second password.
// The buttons (OK, Delete, Enter, New, the race, gender, face and hair
// arrows, Create) are pressed with the mouse as the game window hands it to
// the input manager; rows are chosen through the lists' callbacks and text
// is typed into the edits. Every step is checked in the window tree and in
// the requests the service recorded; the second password never reaches the
// log. The preview model's look is read back on the OpenGL device in
// LoginModelGLTest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClockTestSupport.h"
#include "EngineScopes.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "LoginScreensLayout.h"
#include "LoginService.h"
#include "LoginTestServer.h"
#include "NetTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "base/SysFunctionManager.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "login/KOrvanChosCharDlg.h"
#include "login/KOrvanCreateCharDlg.h"
#include "login/KOrvanSelectVWDlg.h"
#include "login/KOrvanVerIDDlg.h"
#include "login/LoginManager.h"
#include "actors/KActor.h"
#include "base/KPlayerFace.h"
#include "scene/KLevel.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KWindowManager.h"
#include "input/InputManager.h"
#include "PlatformWindow.h"

namespace {

bool PasswordWordCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The logged messages that hold the password as a word of its own: its
// digits with no letter or digit right before or after them. A port, an
// id, a time or a count that only contains those digits is another number
// and is not the password.
std::vector<std::u16string> MessagesHoldingThePassword(const KLogCapture& log, std::u16string_view password) {
    std::vector<std::u16string> found;
    for (const std::u16string& message : log.Messages())
        for (size_t at = message.find(password); at != std::u16string::npos; at = message.find(password, at + 1)) {
            const size_t end = at + password.size();
            if ((at == 0 || !PasswordWordCharacter(message[at - 1])) &&
                (end == message.size() || !PasswordWordCharacter(message[end]))) {
                found.push_back(message);
                break;
            }
        }
    return found;
}

TEST(LoginScreensPasswordLog, APasswordIsFoundAsAWordOfItsOwnAndNotInsideAnotherNumber) {
    KLogCapture log;
    CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"port 44242, id 0x4242, time 14242s, key 4242a\n");
    EXPECT_TRUE(MessagesHoldingThePassword(log, u"4242").empty()) << log.Dump();
    CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"password [4242]\n");
    EXPECT_EQ(MessagesHoldingThePassword(log, u"4242").size(), 1u) << log.Dump();
}

class LoginScreensEndToEndTest : public GameTestFixture {
protected:
    void SetUp() override {
        Singletons().Fresh<KSystemConfig>();
        Region().Set(0);
        Singletons().Fresh<KOptionConfig>()->Init();
        Switches().Set(FO_RACEMASK, 0x1F);

        testserver::Config game = nettest::InstallTestNetwork(false);
        testserver::LoginService::Config service;
        service.loginKeys = nettest::MakeTestSettings().loginKeys;
        service.worldText = testserver::LoginService::SampleWorldText();
        service.worldStates = testserver::LoginService::SampleWorldStates();
        testserver::LoginAccount account{"tester", "secret", testserver::LoginService::SampleCharacters(), "2718"};
        service.accounts.push_back(account);
        m_pService = std::make_unique<testserver::LoginService>(service);
        ASSERT_NO_FATAL_FAILURE(logintest::StartLoginServer(game, m_pService, m_pLogin));
        logintest::ListLoginServer(m_pLogin->Port());
        logintest::WaitForAnswers(m_Engine.m_LoginClient);
        UI().Layouts({loginscreens::kLoginScreensGroups});
        LoadLayoutText(UI().Manager(), loginscreens::Layout(), "login screens layout");
        m_pScene = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_Level.Set(m_pScene);
    }
    void TearDown() override {
        CLoginManager::Instance()->DestroyLoginModel();
        if (m_pScene) m_pScene->Destroy();
        m_Engine.m_LoginClient.Close();
        if (m_pLogin) m_pLogin->Stop();
    }
    template <class T>
    T* Dialog() {
        return dynamic_cast<T*>(UI().Manager()->GetDialog(T::kKind));
    }
    std::vector<uint32_t> Types() {
        std::vector<uint32_t> types;
        for (const auto& r : m_pService->Requests()) types.push_back(r.type);
        return types;
    }
    // Types a text on the key pad (its keys type their positions) into an
    // edit of the pop-up, as the mouse would.
    void KeyPad(KEdit* edit, const char* positions) {
        auto* pad = dynamic_cast<KKeyPadBase*>(UI().Manager()->GetDialog(KKeyPadBase::kKeyPadDialogKind));
        ASSERT_NE(pad, nullptr);
        pad->SetOwnerWindow(edit);
        UI().Manager()->SetFocus(edit);
        for (const char* p = positions; *p; ++p)
            pad->OnCommand(uint32_t(eCmd_LClick), intptr_t(uint32_t(*p - '0') << 16));
    }
    // The top-level line of a dialog class in the window-tree dump: shown.
    bool Shown(const char* dialogClass) {
        const std::string dump = UI().Manager()->DumpWindowTree();
        const std::string head = std::string(dialogClass) + " kind=";
        for (size_t at = dump.find(head); at != std::string::npos; at = dump.find(head, at + 1)) {
            if (at != 0 && dump[at - 1] != '\n') continue;
            const size_t end = dump.find('\n', at);
            return dump.substr(at, end - at).find(" shown ") != std::string::npos;
        }
        ADD_FAILURE() << dialogClass << " is not in the tree:\n" << dump;
        return false;
    }
    // A left click in the middle of a window, as the game window hands the
    // mouse over to the input manager, then the input manager's frame.
    void Click(KWindowBase* window) {
        ASSERT_NE(window, nullptr);
        const KPoint at = window->GetWindowPos();
        const int32_t x = at.x + window->m_nWidth / 2, y = at.y + window->m_nHeight / 2;
        for (uint32_t kind : {Platform::WindowMsg::MouseMove, Platform::WindowMsg::ButtonDown,
                              Platform::WindowMsg::ButtonUp}) {
            Platform::WindowMessage message;
            message.message = kind;
            message.wParam = kind == Platform::WindowMsg::MouseMove ? 0 : 1;
            message.x = x;
            message.y = y;
            CInputManager::Instance()->OnWindowMessage(message);
            CInputManager::Instance()->Process(0.02);
        }
    }
    KOrvanPopupInputDlg* Prompt() {
        auto* prompt = Dialog<KOrvanPopupInputDlg>();
        EXPECT_NE(prompt, nullptr);
        return prompt;
    }

    ScratchGameTree m_Tree{"loginscreens"};
    PlatformClockScope m_Clock;
    KGamePlayEngine m_Engine;
    ValueScope<KEngine*> m_MainEngine{g_pKEngine, &m_Engine};
    ValueScope<int32_t> m_Online{g_bConnectToServer, 0};
    ValueScope<double> m_Time{CFrameTimer::Instance()->m_dTotalTime, 100.0};
    ActiveLevelScope m_Level;
    KLevel* m_pScene = nullptr;
    std::unique_ptr<testserver::LoginService> m_pService;
    std::unique_ptr<testserver::Server> m_pLogin;
};

TEST_F(LoginScreensEndToEndTest, ANewPlayerWalksWorldsChoiceDeletionCreationAndEntry) {
    SetUIStrings({{11037, u"Undo"}, {11038, u"Enter"}});
    CLoginManager* login = CLoginManager::Instance();
    KLogCapture log;
    ASSERT_EQ(login->Init(), 0);

    // ---- account ----
    auto* account = Dialog<KOrvanVerIDDlg>();
    ASSERT_NE(account, nullptr);
    TypeChars(account->m_pAccountEdit, u"tester");
    account->m_pAccountEdit->OnChar(u"\r");
    TypeChars(account->m_pPasswordEdit, u"secret");
    account->m_pPasswordEdit->OnChar(u"\r");
    ASSERT_EQ(login->m_pCurLoginState, CLoginVWorld::Instance()) << log.Dump();
    EXPECT_TRUE(Shown("KOrvanSelectVWDlg"));
    EXPECT_FALSE(Shown("KOrvanVerIDDlg"));

    // ---- worlds: Hidden (status 2) is not listed; Quiet has no branches ----
    auto* worlds = Dialog<KOrvanSelectVWDlg>();
    ASSERT_NE(worlds, nullptr);
    EXPECT_FALSE(worlds->IsHidden());
    ASSERT_EQ(worlds->m_pWorldList->GetItemCount(), 3);
    EXPECT_EQ(worlds->GetWorldRealIndex(2), 3);
    KOrvanSelectVWDlg::ListCtrl_ItemClickCallback(worlds->m_pWorldList, 2);
    EXPECT_EQ(worlds->m_pBranchList->GetItemCount(), 0);
    EXPECT_EQ(worlds->m_pOKButton->m_nButtonState, 2);
    KOrvanSelectVWDlg::ListCtrl_ItemClickCallback(worlds->m_pWorldList, 0);
    ASSERT_EQ(worlds->m_pBranchList->GetItemCount(), 5);  // statuses 1, 0, 3, 4, 6
    EXPECT_EQ(worlds->m_pBranchList->GetSelectItemIndex(), 1);
    KOrvanSelectVWDlg::ListCtrl_BranchItemClickCallback(worlds->m_pBranchList, 3);  // status 4
    EXPECT_EQ(worlds->m_pOKButton->m_nButtonState, 2);
    EXPECT_EQ(worlds->OnKey(28), 1);
    worlds->PushOK();
    EXPECT_EQ(Types(), (std::vector<uint32_t>{0}));
    KOrvanSelectVWDlg::ListCtrl_BranchItemClickCallback(worlds->m_pBranchList, 1);
    EXPECT_EQ(worlds->m_pOKButton->m_nButtonState, 0);
    // OK with the mouse.
    ASSERT_NO_FATAL_FAILURE(Click(worlds->m_pOKButton));
    ASSERT_EQ(login->m_pCurLoginState, CLoginChosChar::Instance()) << log.Dump();
    EXPECT_EQ(Types(), (std::vector<uint32_t>{0, 5, 1}));
    EXPECT_EQ(m_pService->Requests()[1].body[0], 0);  // world 0
    EXPECT_EQ(m_pService->Requests()[1].body[4], 1);  // branch 1
    KBasicString saved;
    KOptionConfig::Instance()->GetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"DEFAULTVIEWWORLD"), saved);
    EXPECT_EQ(saved, u"0");

    // ---- choice: Clash must take a new name before anyone enters ----
    auto* choice = Dialog<KOrvanChosCharDlg>();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(Shown("KOrvanChosCharDlg"));
    EXPECT_FALSE(Shown("KOrvanSelectVWDlg"));
    KCharListDlg* panel = choice->m_pCharListDlg;
    ASSERT_EQ(panel->m_pCharList->GetItemCount(), 4);
    EXPECT_EQ(panel->m_bySelectIndex, 0);
    EXPECT_EQ(choice->m_strInfoName, u"Hero");
    EXPECT_EQ(choice->m_pEnterButton->m_nButtonState, 2);  // a rename is pending
    ASSERT_NE(login->m_pLoginModel[0], nullptr);
    const KPlayerFace shown(login->GetCurrentLoginModel());
    EXPECT_EQ(shown.GetCharacterType(), 2);
    EXPECT_FALSE(shown.AsActor()->m_bHide);

    KCharListDlg::ListCharacterSelectCallback(panel->m_pCharList, 3);  // Clash: the rename prompt
    EXPECT_EQ(choice->m_nReNameIndex, 3);
    KOrvanPopupInputDlg* prompt = Prompt();
    ASSERT_FALSE(prompt->IsHidden());
    TypeChars(prompt->m_apEdit[0], u"Hero");  // taken: refused, the flag stays
    TypeChars(prompt->m_apEdit[1], u"Hero");
    prompt->OnOK();
    EXPECT_TRUE(choice->m_bReName[3]);
    EXPECT_EQ(choice->m_pEnterButton->m_nButtonState, 2);
    // The prompt comes back with the next selection of that character.
    KCharListDlg::ListCharacterSelectCallback(panel->m_pCharList, 0);
    KCharListDlg::ListCharacterSelectCallback(panel->m_pCharList, 3);
    ASSERT_FALSE(prompt->IsHidden());
    TypeChars(prompt->m_apEdit[0], u"Nova");
    TypeChars(prompt->m_apEdit[1], u"Nova");
    prompt->OnOK();
    EXPECT_FALSE(choice->m_bReName[3]) << log.Dump();
    EXPECT_EQ(login->m_vecPlayerList[3].Name(), u"Nova");
    EXPECT_EQ(choice->m_pEnterButton->m_nButtonState, 0);
    EXPECT_EQ(shown.GetCharacterType(), 8);

    // ---- Guarded (restriction 2) may not be deleted; Hero may ----
    KCharListDlg::ListCharacterSelectCallback(panel->m_pCharList, 2);
    EXPECT_EQ(panel->m_pDeleteButton->m_nButtonState, 2);
    KCharListDlg::ListCharacterSelectCallback(panel->m_pCharList, 1);  // Leaving: pending deletion
    EXPECT_EQ(panel->m_pDeleteButton->m_nButtonState, 2);
    EXPECT_EQ(choice->m_bDeleting, 1);
    KCharListDlg::ListCharacterSelectCallback(panel->m_pCharList, 0);
    ASSERT_EQ(panel->m_pDeleteButton->m_nButtonState, 0);
    m_pService->ClearRequests();
    ASSERT_NO_FATAL_FAILURE(Click(panel->m_pDeleteButton));
    ASSERT_FALSE(prompt->IsHidden());
    KeyPad(prompt->m_apEdit[0], "2718");
    prompt->OnOK();
    EXPECT_EQ(Types(), (std::vector<uint32_t>{8, 3})) << log.Dump();
    EXPECT_EQ(login->m_vecPlayerList[0].byWaitDelete, 1);
    EXPECT_EQ(choice->m_bDeleting, 1);
    EXPECT_NE(UI().Manager()->DumpWindowTree().find("\"Undo\""), std::string::npos);

    // ---- undo: the enter button reads "undo" and takes the mark away ----
    m_pService->ClearRequests();
    ASSERT_NO_FATAL_FAILURE(Click(choice->m_pEnterButton));
    EXPECT_EQ(Types(), (std::vector<uint32_t>{6}));
    EXPECT_EQ(login->m_vecPlayerList[0].byWaitDelete, 0);

    // ---- New: race, gender, face and hair on the preview models, Create ----
    m_pService->ClearRequests();
    ASSERT_NO_FATAL_FAILURE(Click(panel->m_pNewButton));
    ASSERT_EQ(login->m_pCurLoginState, CLoginCreateChar::Instance());
    auto* create = Dialog<KOrvanCreateCharDlg>();
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(Shown("KOrvanCreateCharDlg"));
    EXPECT_FALSE(Shown("KOrvanChosCharDlg"));
    KCharSettingDlg* setting = create->m_pSettingDlg;
    EXPECT_EQ(create->m_pCreateButton->m_nButtonState, 2);  // first choice
    ASSERT_NO_FATAL_FAILURE(Click(setting->m_pRaceRButton));  // race 1 (no board: at once)
    EXPECT_EQ(setting->m_nRace, 1);
    EXPECT_EQ(KPlayerFace(login->m_pLoginModel[0]).GetRace(), 1);
    EXPECT_EQ(KPlayerFace(login->m_pLoginModel[1]).GetRace(), 1);
    CFrameTimer::Instance()->m_dTotalTime += 1.0;  // the race's pause is over
    ASSERT_NO_FATAL_FAILURE(Click(setting->m_pGenderRButton));  // first pick, right: gender index 0
    EXPECT_EQ(setting->m_nGender, 0);
    EXPECT_EQ(login->m_bFirstChoose, 0);
    EXPECT_EQ(setting->GetCharType(), 3);
    ASSERT_NO_FATAL_FAILURE(Click(setting->m_pFaceRButton));
    ASSERT_NO_FATAL_FAILURE(Click(setting->m_pHairLButton));
    EXPECT_EQ(setting->m_anFace[0], 1);
    EXPECT_EQ(setting->m_anHairStyle[0], 4);
    EXPECT_EQ(login->m_CreateInfo.byCharType, 3);
    TypeChars(setting->m_pNameEdit, u"Newbie");
    create->RefreshEnableButton();
    EXPECT_EQ(create->m_pCreateButton->m_nButtonState, 0);
    ASSERT_NO_FATAL_FAILURE(Click(create->m_pCreateButton));
    ASSERT_FALSE(prompt->IsHidden());
    KeyPad(prompt->m_apEdit[0], "4242");
    KeyPad(prompt->m_apEdit[1], "4242");
    prompt->OnOK();
    ASSERT_EQ(Types(), (std::vector<uint32_t>{8, 4})) << log.Dump();
    const testserver::LoginRequest created = m_pService->Requests()[1];
    CMessageReader body(created.body.data(), created.body.size());
    SCreateGamePlayerInfo info;
    ASSERT_TRUE(info.Read(body));
    EXPECT_EQ(std::string(info.szPassword, info.byPasswordLength), "4242");
    EXPECT_EQ(info.byCharType, 3);
    EXPECT_EQ(std::u16string(info.szName, info.byNameLength), u"Newbie");
    ASSERT_EQ(login->m_pCurLoginState, CLoginChosChar::Instance());
    EXPECT_TRUE(Shown("KOrvanChosCharDlg"));
    EXPECT_FALSE(Shown("KOrvanCreateCharDlg"));
    EXPECT_EQ(login->m_vecPlayerList.Count(), 5);
    EXPECT_EQ(panel->m_bySelectIndex, 4);
    EXPECT_EQ(login->m_CreateInfo.szPassword[0], 0);  // wiped after the request

    // ---- enter with the second password ----
    Switches().Set(FO_ENABLEENTERLOGINPASSWORD, 1);
    m_pService->ClearRequests();
    choice->OnEnter();
    ASSERT_FALSE(prompt->IsHidden());
    KeyPad(prompt->m_apEdit[0], "2718");
    prompt->OnOK();
    const std::vector<uint32_t> types = Types();
    ASSERT_GE(types.size(), 3u) << log.Dump();
    EXPECT_EQ((std::vector<uint32_t>(types.begin(), types.begin() + 3)), (std::vector<uint32_t>{8, 12, 2}));
    // Neither the entry's second password nor the new character's is
    // logged (each as a word of its own: other numbers may hold its digits).
    EXPECT_EQ(MessagesHoldingThePassword(log, u"2718"), std::vector<std::u16string>{}) << log.Dump();
    EXPECT_EQ(MessagesHoldingThePassword(log, u"4242"), std::vector<std::u16string>{}) << log.Dump();
}

}  // namespace
