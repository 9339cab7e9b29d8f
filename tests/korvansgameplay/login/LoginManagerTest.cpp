// The login manager: the world text, the refusal table, selection, the
// remembered character, the server choice, the launcher road, the version
// check, the account folders and the option-file escaper.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "core/KException.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "login/AccountFolder.h"
#include "login/KOrvanChosCharDlg.h"
#include "login/KOrvanSelectVWDlg.h"
#include "login/KOrvanVerIDDlg.h"
#include "login/LoginManager.h"
#include "login/LoginPublisherModule.h"
#include "render/TransitionManager.h"
#include "ui/KWindowManager.h"

namespace {

// Each test gets a fresh configuration and a fresh login manager, so worlds, selections and login
// states set in one test do not reach the next. Members such as m_bySelChar and m_vecPlayerList
// are written directly, which lets a test start in the middle of a login without a server.
class LoginManagerTest : public GameTestFixture {
protected:
    LoginManagerTest() {
        m_pConfig = Singletons().Fresh<KSystemConfig>();
        // The configuration is replaced before the login manager, so the manager comes up beside
        // the fresh configuration.
        m_pLogin = Singletons().Fresh<CLoginManager>();
    }
    // The texts the refusals show: "T<id>".
    void LoginTexts() {
        // Because each text carries its own id, finding it in the log tells exactly which refusal
        // was shown. An id needed by a new case must be added to this list as well.
        std::vector<std::pair<int32_t, std::u16string>> texts;
        for (int32_t id : {1237, 11001, 11004, 11014, 11018, 11019, 11020, 11021, 11022, 11024, 11029, 11030, 11031,
                           11034, 11039, 11047, 11048, 11049, 11052, 11053, 11054, 11057, 11058, 11059, 11060}) {
            const std::string n = "T" + std::to_string(id);
            // Copying char by char into UTF-16 is enough here, since the text is a "T" and decimal
            // digits.
            texts.push_back({id, std::u16string(n.begin(), n.end())});
        }
        SetUIStrings(texts);
    }
    KSystemConfig* m_pConfig;
    CLoginManager* m_pLogin;
};

TEST_F(LoginManagerTest, TheWorldTextAndTheStatesSpreadOverTheBranches) {
    // Worlds are separated by semicolons and their fields by commas. The short piece "ab" makes no
    // world, and the trailing "x" is not counted as a branch, so one world with two branches is
    // left.
    m_pLogin->SetWorldList(u"ab;Alpha,1,2,3,B1,B2,x");
    ASSERT_EQ(m_pLogin->m_vecVWorld.Count(), 1);
    const SVWorldInfo* alpha = m_pLogin->m_vecVWorld[0];
    EXPECT_EQ(alpha->strName, u"Alpha");
    EXPECT_EQ(alpha->byPKFlag, 1);
    EXPECT_EQ(alpha->bySortKey, 2);
    EXPECT_EQ(alpha->byIconNo, 3);
    ASSERT_EQ(alpha->vecBranchName.Count(), 2);
    EXPECT_EQ(alpha->vecBranchName[1], u"B2");

    m_pLogin->m_pVWorldStateList = new SLoginWorldStateList();
    // The three entries carry status 10, 20, 30 and state 1, 2, 3. Their first two values are 9
    // and fit no world or branch below, so the expected results can only come from the order of
    // the entries.
    for (uint8_t i = 1; i <= 3; ++i) m_pLogin->m_pVWorldStateList->vecEntry.PushBack(SLoginWorldEntry{9, 9, uint8_t(10 * i), i, uint8_t(i + 4)});
    m_pLogin->SetWorldList(u"One,0,0,0,L1,L2;Two,0,0,0,M1,M2");
    ASSERT_EQ(m_pLogin->m_vecVWorld.Count(), 2);
    uint8_t status = 0;
    KVector<KBasicString> names;
    KVector<uint8_t> states, pk;
    // Entries are dealt out in order across the worlds: L1 and L2 take the first two, M1 takes the
    // third and nothing is left for M2. World 0 therefore reports status 20, from its last entry,
    // and states 1 and 2.
    ASSERT_EQ(m_pLogin->GetBranchList(0, &status, &names, &states, &pk), 0);
    EXPECT_EQ(status, 20);
    EXPECT_EQ(states[0], 1);
    EXPECT_EQ(states[1], 2);
    // World 1 has a single entry, which gives status 30 and state 3 for M1. M2 still appears by
    // name, but with state 0 and PK value 0.
    ASSERT_EQ(m_pLogin->GetBranchList(1, &status, &names, &states, &pk), 0);
    EXPECT_EQ(status, 30);
    EXPECT_EQ(names.Count(), 2);
    EXPECT_EQ(states[0], 3);
    EXPECT_EQ(states[1], 0);
    EXPECT_EQ(pk[1], 0);
    // The marker 77 shows that a bad index leaves the status untouched, while the name list left
    // from the previous call is emptied.
    status = 77;
    EXPECT_EQ(m_pLogin->GetBranchList(2, &status, &names, &states, &pk), -1);
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(status, 77);
    EXPECT_EQ(m_pLogin->GetBranchList(-1, &status, &names, &states, &pk), -1);
}

// The table pairs a login result with what the player sees and with the action handed to the
// message box. Region and launcher flag matter for the action: result 2 gives 1 with the launcher
// in region 0, but 0 without it or in region 2.
TEST_F(LoginManagerTest, EveryRefusalShowsItsTextAndItsQuitAction) {
    LoginTexts();
    struct Case {
        int32_t region;
        int32_t launcher;
        int32_t result;
        int16_t field;
        const char16_t* text;
        int32_t action;
    } const cases[] = {
        {0, 0, 2, 0, u"T11022", 0},       {0, 1, 2, 0, u"T11022", 1},      {2, 1, 2, 0, u"T11022", 0},
        {0, 1, 6, 0, u"T11001", 1},       {0, 0, 8, 2, u"T11024", 0},      {0, 1, 8, 3, u"T11014", 1},
        {2, 1, 8, 3, u"T11014", 0},       {0, 1, 8, 4, u"T11020", 0},      {0, 0, 8, 5, u"T11021", 0},
        {0, 0, 8, 6, u"T11031", 0},       {0, 0, 8, 7, u"T11034", 0},      {0, 0, 8, 8, u"T11039", 0},
        {0, 0, 8, 9, u"T11047", 0},       {0, 0, 8, 10, u"T11049", 0},     {0, 0, 8, 11, u"T11048", 0},
        {0, 0, 8, 12, u"T11053", 0},      {4, 1, 8, 13, u"T11054", 1},     {2, 1, 8, 13, u"T11054", 0},
        {4, 1, 8, 14, u"T11057", 1},      {0, 1, 8, 200, u"T11058", 0},    {0, 0, 8, 201, u"T11059", 0},
        {0, 0, 8, 202, u"T11060", 0},     {0, 0, 8, 150, u"150", 0},       {0, 0, 8, 15, u"T11019", 0},
        {0, 0, 8, 1000, u"T11019", 0},    {0, 0, 8, -3, u"T11019", 0},     {0, 1, 4, 0, u"T110294", 1},
        {0, 0, -1, 0, u"T11029-1", 0},
    };
    // The reply's field picks the text under result 8. Field 150 shows as its bare number, while
    // 15, 1000 and -3 fall back to T11019. Results 4 and -1 show T11029 with the result appended,
    // hence T110294 and T11029-1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.result) + "/" + std::to_string(c.field) + " region " + std::to_string(c.region));
        Region().Set(c.region);
        m_pLogin->m_bLauncherLogin = c.launcher;
        SLoginReplyHeader header;
        header.sResult = c.field;
        // The capture is made anew for each row, because neighbouring rows expect the same text
        // and an earlier row's line would otherwise satisfy the check.
        KLogCapture log;
        EXPECT_EQ(m_pLogin->HandleLoginClientRetError(c.result, header), c.action);
        EXPECT_TRUE(log.Contains(c.text)) << log.Dump();
    }
    // Action 1 ends the program when the box is closed with OK; any other
    // button does nothing.
    KGamePlayEngine engine;
    // The engine is declared before this scope, so the global pointer is put back before the
    // engine it points to is destroyed.
    ValueScope<KEngine*> mainEngine(g_pKEngine, &engine);
    // The two calls that must do nothing come first: the engine's state has to be still null for
    // them to prove anything, and the third call sets it.
    KOrvanVerIDDlg::OnMsgBack_LoginError(nullptr, 1, 1, nullptr, 0);
    EXPECT_EQ(engine.GetState(), nullptr);
    KOrvanVerIDDlg::OnMsgBack_LoginError(nullptr, 2, 0, nullptr, 0);
    EXPECT_EQ(engine.GetState(), nullptr);
    KOrvanVerIDDlg::OnMsgBack_LoginError(nullptr, 2, 1, nullptr, 0);
    EXPECT_EQ(engine.GetState(), GameState_Shutdown::Instance());
    GameState_Shutdown::ReleaseInstance();
}

TEST_F(LoginManagerTest, AStateThreeBranchIsRefusedBeforeSendingAndSelectionsAreChecked) {
    LoginTexts();
    m_pLogin->m_pVWorldStateList = new SLoginWorldStateList();
    // The entry begins with 0 and 1, the same pair passed to SelectVWorldProcess below, and has
    // state 3. Dealt out by order, as GetBranchList does, it would land on branch 0, so the
    // refusal of branch 1 depends on that pair.
    m_pLogin->m_pVWorldStateList->vecEntry.PushBack(SLoginWorldEntry{0, 1, 0, 3, 0});
    m_pLogin->SetWorldList(u"One,0,0,0,L1,L2");
    KLogCapture log;
    EXPECT_EQ(m_pLogin->SelectVWorldProcess(0, 1), -1);
    EXPECT_TRUE(log.Contains(u"T11039"));
    EXPECT_FALSE(log.Contains(u"T11001"));  // nothing was sent (no client would have given 11001)
    // Only world 0 exists, so index 3 is out of range and is refused with -1.
    EXPECT_EQ(m_pLogin->SelectVWorldProcess(3, 0), -1);

    // Without a selection: no id, no record; a rename of 17 characters is
    // refused with -1 and sends nothing.
    EXPECT_EQ(m_pLogin->GetSelectCharUID(), 0u);
    EXPECT_EQ(m_pLogin->GetPlayerInfo(), nullptr);
    // The earlier refusal logged T11039, which would match the "T110" searched for after the
    // rename.
    log.Clear();
    EXPECT_EQ(m_pLogin->PlayerReName(KBasicString(u"ABCDEFGHIJKLMNOPQ"), 1, 2), -1);
    EXPECT_FALSE(log.Contains(u"T110"));
    SLoginPlayerInfo player;
    player.dwIDLow = 5;
    player.dwIDHigh = 6;
    m_pLogin->m_vecPlayerList.PushBack(player);
    m_pLogin->m_bySelChar = 0;
    // The high half goes into the upper 32 bits: 6 and 5 give 25769803781. The cast comes before
    // the shift, since shifting a 32-bit value by 32 is undefined.
    EXPECT_EQ(m_pLogin->GetSelectCharUID(), (uint64_t(6) << 32) | 5);
}

TEST_F(LoginManagerTest, TheLoginServerIsChosenByTheUnsignedByteSum) {
    m_pLogin->m_nNumIDSCServers = 3;
    // 65 + 66 is 131, and 131 mod 3 is 2.
    EXPECT_EQ(m_pLogin->ComputeServerIndex("AB"), 2);
    // Bytes above 0x7F tell signed from unsigned: 255 + 254 is 509, which gives 2, whereas as
    // signed chars they would add up to -3 and give 0.
    const char high[] = {char(0xFF), char(0xFE), 0};
    EXPECT_EQ(m_pLogin->ComputeServerIndex(high), (0xFF + 0xFE) % 3);
    Region().Set(4);
    m_pLogin->m_nNumIDSCServers = 2;
    m_pLogin->m_strAuthKey = u"1abc";
    // In region 4 the authentication key decides instead of the account. The bytes of "whatever"
    // add up to 870, which would give 0, so the 1 has to come from the key.
    EXPECT_EQ(m_pLogin->ComputeServerIndex("whatever"), 1);
    Region().Set(2);
    m_pLogin->m_strAuthKey = u"AAAAAAAAAAzzzz";  // only the first 10 count
    EXPECT_EQ(m_pLogin->ComputeServerIndex("x"), (65 * 10) % 2);

    // "NUMIDSCSERVER" 3 with only server 0 present: one record.
    Region().Set(0);
    m_pConfig->SetSectionValue(KBasicString(u"IDSCSERVERINFO"));
    m_pConfig->SetVarValue(KBasicString(u"IDSCSERVERINFO"), KBasicString(u"NUMIDSCSERVER"), KBasicString(u"3"));
    m_pConfig->SetVarValue(KBasicString(u"IDSCSERVERINFO"), KBasicString(u"IDSCSERVER0"), KBasicString(u"127.0.0.1:6200"));
    m_pLogin->Init();
    // The configured count stays 3 although one record was read. ComputeServerIndex divides by
    // this count, so it can name a server that has no record.
    EXPECT_EQ(m_pLogin->m_nNumIDSCServers, 3);
    ASSERT_EQ(m_pLogin->m_vecIDSCServer.Count(), 1);
    EXPECT_STREQ(m_pLogin->m_vecIDSCServer[0]->szAddr, "127.0.0.1");
    EXPECT_EQ(m_pLogin->m_vecIDSCServer[0]->nPort, 6200);
    // The pointer starts as a non-null dummy that is never dereferenced, so the null afterwards
    // proves that the failed lookup cleared it.
    SIDSCServerInfo* server = reinterpret_cast<SIDSCServerInfo*>(1);
    EXPECT_EQ(m_pLogin->GetIDSCServerInfoByIDSCID(1, &server), -1);
    EXPECT_EQ(server, nullptr);
    // A login whose account sums to a server the file lacks (a cut file)
    // stops with its fatal text, after a line that names the file and the
    // missing server line.
    m_pConfig->m_strUserFile = u"../Game/User.INI";
    {
        KLogCapture log;
        // "AB" sums to 131, which picks server 2 of 3, while only server 0 has a record.
        EXPECT_ANY_THROW(m_pLogin->IDPwdProcess(KBasicString(u"AB"), KBasicString(u"pw")));
        EXPECT_TRUE(log.Contains(u"CLoginManager::IDPwdProcess ../Game/User.INI: [IDSCSERVERINFO] has no login server 2 "
                                 u"(NUMIDSCSERVER 3, 1 server lines read); the file may be cut or its line IDSCSERVER2 "
                                 u"missing"))
            << log.Dump();
        EXPECT_TRUE(log.Contains(u"GetIDSCServerInfoByIDSCID error")) << log.Dump();
    }
    // Init without launcher data: the account state.
    EXPECT_EQ(m_pLogin->m_pCurLoginState, CLoginIDPwd::Instance());
}

TEST_F(LoginManagerTest, TheRememberedCharacterAndTheEmptyList) {
    UI().Layouts({{13, 0, 18, 0, 0, 0, 0, 0, 40, 0}});
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanChosCharDlg", 0, 0, 100, 100, 2, 1, 1), nullptr);
    KOptionConfig* options = KOptionConfig::Instance();
    // With three characters the valid indices are 0 to 2, so a remembered 5 falls back to the
    // first character.
    options->SetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"DEFAULTROLEID"), KBasicString(u"5"));
    for (int i = 0; i < 3; ++i) m_pLogin->m_vecPlayerList.PushBack(SLoginPlayerInfo{});
    m_pLogin->BackToChosChar();
    EXPECT_EQ(m_pLogin->m_bySelChar, 0);
    // The selection is cleared so that the 2 expected next must come from the stored option and
    // not from the call before.
    m_pLogin->m_bySelChar = CLoginManager::kNoSelection;
    options->SetVarValue(KBasicString(u"GAMELOGIN"), KBasicString(u"DEFAULTROLEID"), KBasicString(u"2"));
    m_pLogin->OnEnterChosChar();
    EXPECT_EQ(m_pLogin->m_bySelChar, 2);
    m_pLogin->m_bySelChar = CLoginManager::kNoSelection;
    m_pLogin->m_vecPlayerList.Resize(0);
    // The option still says 2, but with an empty list nothing may be selected, not even index 0.
    m_pLogin->OnEnterChosChar();
    EXPECT_EQ(m_pLogin->m_bySelChar, CLoginManager::kNoSelection);
}

// A start the login server refuses (here: no server to connect to) keeps
// the choice and asks the next top-level render to fade the loading boards
// of the enter button out again.
TEST_F(LoginManagerTest, ARefusedStartFadesTheLoadingBoardsOutAndKeepsTheChoice) {
    LoginTexts();
    UI().Layouts({{13, 0, 18, 0, 0, 0, 0, 0, 40, 0}});
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanChosCharDlg", 0, 0, 100, 100, 2, 1, 1), nullptr);
    CTransitionManager* transitions = Singletons().Fresh<CTransitionManager>();
    m_pLogin->m_vecPlayerList.PushBack(SLoginPlayerInfo{});
    m_pLogin->m_bySelChar = 0;
    // The state is set by hand so that StartLogin begins at the character choice; finding it
    // unchanged afterwards shows that the refusal did not move the login back.
    m_pLogin->m_pCurLoginState = CLoginChosChar::Instance();
    KLogCapture log;
    m_pLogin->StartLogin();
    EXPECT_TRUE(log.Contains(u"T11001")) << log.Dump();
    EXPECT_EQ(transitions->m_bFadeOutDefaultBoards, 1);
    EXPECT_EQ(m_pLogin->m_pCurLoginState, CLoginChosChar::Instance());
    m_pLogin->m_pCurLoginState = nullptr;
}

TEST_F(LoginManagerTest, TheLauncherRoadNeedsItsConfiguredPasswordAndNeverLeavesTheManagerWithoutAState) {
    LoginTexts();
    UI().Layouts({{13, 0, 18, 0, 0, 0, 0, 0, 40, 0}});
    Region().Set(2);
    // The key has to be in place before Init, which decides there between the launcher road and
    // the account state.
    m_pLogin->SetAuthKey_JP(KBasicString(u"0123456789abcdef0123456789abcdef"));
    KLogCapture log;
    m_pLogin->Init();
    EXPECT_TRUE(log.Contains(u"no launcher password configured ([NETWORK] LAUNCHERPASSWORD24)")) << log.Dump();
    EXPECT_EQ(m_pLogin->m_pCurLoginState, CLoginIDPwd::Instance());

    // Configured, but the login fails (no server answers): the account state.
    CLoginManager* second = Singletons().Fresh<CLoginManager>();
    // This manager is a new one and holds no key from the first half, so the key is set again
    // before its Init.
    second->SetAuthKey_JP(KBasicString(u"0123456789abcdef0123456789abcdef"));
    m_pConfig->SetSectionValue(KBasicString(u"NETWORK"));
    m_pConfig->SetVarValue(KBasicString(u"NETWORK"), KBasicString(u"LAUNCHERPASSWORD24"), KBasicString(u"placehold1"));
    m_pConfig->SetSectionValue(KBasicString(u"IDSCSERVERINFO"));
    m_pConfig->SetVarValue(KBasicString(u"IDSCSERVERINFO"), KBasicString(u"IDSCSERVER0"), KBasicString(u"127.0.0.1:1"));
    log.Clear();
    second->Init();
    EXPECT_TRUE(log.Contains(u"T11001")) << log.Dump();
    // A failed login must not write the launcher password to the log.
    EXPECT_FALSE(log.Contains(u"placehold1"));
    EXPECT_EQ(second->m_pCurLoginState, CLoginIDPwd::Instance());
}

TEST_F(LoginManagerTest, TheStoredPasswordIsZeroedInTheAccountState) {
    UI().Layouts({{13, 0, 18, 0, 0, 0, 0, 0, 40, 0}});
    // Six bytes are copied without a terminator, and the loop below then checks the whole buffer,
    // not just the start of the text.
    std::memcpy(m_pLogin->m_szPassword, "secret", 6);
    m_pLogin->BackToIDPwd();
    for (char c : m_pLogin->m_szPassword) EXPECT_EQ(c, 0);
    // BackToIDPwd has already zeroed the buffer, so it is filled again to give ForgetPassword
    // something to clear.
    std::memcpy(m_pLogin->m_szPassword, "secret", 6);
    m_pLogin->ForgetPassword();
    EXPECT_EQ(m_pLogin->m_szPassword[0], 0);
}

TEST_F(LoginManagerTest, TheServerVersionCheck) {
    LoginTexts();
    // This replaces the plain T1237 with a format of two numbers, the client's version first and
    // the server's second, so the log shows whether they arrive in that order.
    SetUIStrings({{1237, u"client %d server %d"}});
    KGamePlayEngine engine;
    ValueScope<KEngine*> mainEngine(g_pKEngine, &engine);
    ValueScope<int32_t> check(m_pConfig->m_bCheckVersion, 1);
    KLogCapture log;
    // 1048 equals the client's own version, so there is no error line and no shutdown; 1049 is off
    // by one and brings both.
    EXPECT_EQ(GameState_Login::CheckServerProgramVersion(1048), 0);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
    EXPECT_EQ(engine.GetState(), nullptr);
    EXPECT_EQ(GameState_Login::CheckServerProgramVersion(1049), -1);
    EXPECT_TRUE(log.Contains(u"client 1048 server 1049")) << log.Dump();
    EXPECT_EQ(engine.GetState(), GameState_Shutdown::Instance());
    // This second scope on the same field is undone first and restores 1, then the outer scope
    // restores the original value. With the check off, even version 7 passes.
    ValueScope<int32_t> off(m_pConfig->m_bCheckVersion, 0);
    EXPECT_EQ(GameState_Login::CheckServerProgramVersion(7), 0);
    GameState_Shutdown::ReleaseInstance();
}

// An engine whose shutdown request fails: the version check's failure
// names the login game state's check in the exception history.
class ThrowingShutdownEngine : public KGamePlayEngine {
public:
    // What is thrown is a UTF-16 string and not a std::exception, so a handler for std::exception
    // would miss it; the test accepts any thrown type.
    void RequestShutdown() override { throw u"shutdown refused"; }
};

TEST_F(LoginManagerTest, TheServerVersionCheckNamesItselfInTheExceptionHistory) {
    LoginTexts();
    ThrowingShutdownEngine engine;
    ValueScope<KEngine*> mainEngine(g_pKEngine, &engine);
    ValueScope<int32_t> check(m_pConfig->m_bCheckVersion, 1);
    // The history is emptied first, so the name found afterwards must come from this call, and
    // emptied again once it has been copied.
    ResetExceptionHistory();
    EXPECT_ANY_THROW(GameState_Login::CheckServerProgramVersion(1049));
    const std::u16string history = GetExceptionHistory();
    ResetExceptionHistory();
    EXPECT_NE(history.find(u"GameState_Login::CheckServerProgramVersion"), std::u16string::npos)
        << std::string(history.begin(), history.end());
}

TEST(AccountFolderTest, NamesAreCheckedCappedAndKeptUnderTheAccountFolder) {
    ScratchGameTree tree("login");
    KLogCapture log;
    KBasicString folder;
    // With true as the fourth argument the folder is also created on disk, not only composed.
    ASSERT_TRUE(BuildAccountFolder(KBasicString(u"tester"), KBasicString(u"Sample"), KBasicString(u"Hero"), true, folder));
    EXPECT_EQ(folder, u"..\\Game\\Account\\tester\\Sample\\Hero");
    EXPECT_TRUE(tree.Exists("Game/Account/tester/Sample/Hero"));
    const char16_t* refused[] = {u"..", u"a\\b", u"a/b", u"c:", u"."};
    for (const char16_t* name : refused) {
        EXPECT_FALSE(BuildAccountFolder(KBasicString(u"tester"), KBasicString(u"Sample"), KBasicString(name), true, folder));
        // On the first pass the folder still holds the Hero path from above, so an empty result
        // shows that a refusal clears it and leaves no stale path to the caller.
        EXPECT_TRUE(folder.IsEmpty());
    }
    // The limit is 64 units for a name: 65 is refused and 64 passes. The empty world and character
    // names are accepted here.
    EXPECT_FALSE(BuildAccountFolder(KBasicString(std::u16string(65, u'a').c_str()), KBasicString(), KBasicString(), false,
                                    folder));
    EXPECT_TRUE(BuildAccountFolder(KBasicString(std::u16string(64, u'a').c_str()), KBasicString(), KBasicString(), false,
                                   folder));
    // The line gives the length of the refused name and not its text; both ".." and "c:" have two
    // units.
    EXPECT_TRUE(log.Contains(u"BuildAccountFolder: the character name of 2 units is not a folder name")) << log.Dump();
}

// Characters with a meaning in the option file become a percent sign and two hex digits. The
// percent sign is escaped too, since otherwise a text that already contains "%3D" would come back
// as "=".
TEST(OptionEscapeTest, KeysAndValuesFromAccountTextCannotBreakTheFile) {
    const struct {
        const char16_t* text;
        const char16_t* escaped;
    } cases[] = {{u"tester", u"tester"}, {u"a=b", u"a%3Db"}, {u"[x]", u"%5Bx%5D"}, {u"l1\r\nl2", u"l1%0D%0Al2"},
                 {u"50%", u"50%25"}};
    for (const auto& c : cases) {
        const KBasicString escaped = KConfigTokenBase::EscapeToken(KBasicString(c.text));
        EXPECT_EQ(escaped, c.escaped);
        EXPECT_EQ(KConfigTokenBase::UnescapeToken(escaped), c.text);
    }
    // Written and read back through the file's own parser: one section, one key.
    KSingletonScope singletons;
    KOptionConfig* options = singletons.Fresh<KOptionConfig>();
    KBasicString key(u"LASTPATCHVERSION");
    // Unescaped, the line break would end the key's line and "[EVIL]" would open a section of its
    // own. Escaped, the addition reads x%3D1%0A%5BEVIL%5D and stays within the key.
    key += KConfigTokenBase::EscapeToken(KBasicString(u"x=1\n[EVIL]"));
    options->SetVarValue(KBasicString(u"GAMELOGIN"), key, KBasicString(u"7"));
    const std::u16string text = options->BuildFileText();
    EXPECT_EQ(text.find(u"[EVIL]"), std::u16string::npos);
}

}  // namespace

namespace {

TEST(LoginPublisherModuleTest, OnlyAConfiguredFullPathIsEverOpened) {
    KSingletonScope singletons;
    KSystemConfig* config = singletons.Fresh<KSystemConfig>();
    KLogCapture log;
    // NQSInit returns 0 in all three cases here, so the return value does not tell whether a
    // module was loaded; the log line gives the reason.
    EXPECT_EQ(NQSInit(), 0);
    EXPECT_TRUE(log.Contains(u"no publisher module configured ([SYSTEMOPTION] NQSMODULE)")) << log.Dump();
    config->SetSectionValue(KBasicString(u"SYSTEMOPTION"));
    config->SetVarValue(KBasicString(u"SYSTEMOPTION"), KBasicString(u"NQSMODULE"), KBasicString(u"NQS.so"));
    EXPECT_EQ(NQSInit(), 0);
    EXPECT_TRUE(log.Contains(u"the publisher module must be named by its full path: NQS.so")) << log.Dump();
    // A full path passes the name check, but there is no such file. Init still returns 0, and the
    // missing module shows only when NQSLogin returns -1.
    config->SetVarValue(KBasicString(u"SYSTEMOPTION"), KBasicString(u"NQSMODULE"), KBasicString(u"/nonexistent/NQS.so"));
    EXPECT_EQ(NQSInit(), 0);
    uint8_t ticket[kWorldTicketBytes] = {};
    KBasicString refusal;
    EXPECT_EQ(NQSLogin("a", "b", ticket, refusal), -1);
    NQSRelease();
}

}  // namespace
