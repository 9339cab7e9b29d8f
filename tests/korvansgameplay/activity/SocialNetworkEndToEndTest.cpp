// Social-network publishing against the local test server, on a scratch
// copy of the sample tree with ENABLEFACEBOOKCONNECT on and the stand-in
// helper program (fake_publish_helper) as its configured helper: the
// publishing window's connect button signs in (a browser double), the
// session goes out (81/0), the server's stored session (81/4) starts the
// publishing job, which runs the helper in a folder of its own under the
// test clock (its sleeps are counted, never slept), reads "fb.dat" and
// leaves the result (81/2) for the main thread, and the server's status
// (81/3) shows; a wrong check number shows 80019 as a centre line only.
// The helper program itself: what it writes from its command line, and
// what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "GameEngineTestBase.h"
#include "PublishTestSupport.h"
#include "SessionWorld.h"
#include "SocialNetworkWorld.h"
#include "TestPaths.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "activity/KOrvanFacebookLinkPublishDlg.h"
#include "activity/LoginRedirectListener.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "base/KPlayerFace.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "PlatformProcess.h"
#include "PlatformText.h"

namespace {

namespace fs = std::filesystem;
using Dlg = KOrvanFacebookLinkPublishDlg;
using Action = SSocialNetworkAction;

constexpr int32_t kPublishCheck = 4242;

fs::path BuiltPublishHelper() { return KorvansBinaryDir() / "tools" / "fake_publish_helper"; }

// The helper's command line as the publishing window makes it.
std::vector<std::string> PublishCommandLine(const std::string& key, const std::string& check = std::to_string(kPublishCheck)) {
    std::vector<std::string> args{"Publish", key, "secret0", "100200", "abc123-100200", "s3cr3t"};
    for (int i = 0; i < 7; ++i) args.push_back("story " + std::to_string(i));
    args.push_back(check);
    return args;
}

// A folder of the test's own, owner-only, removed at the end.
class PrivateJobFolder {
public:
    explicit PrivateJobFolder(const std::string& name)
        : m_Path(fs::temp_directory_path() / ("korvans-fakehelper-" + name + "-" + std::to_string(::getpid()))) {
        std::error_code error;
        fs::remove_all(m_Path, error);
        fs::create_directories(m_Path);
        fs::permissions(m_Path, fs::perms::owner_all, fs::perm_options::replace);
    }
    ~PrivateJobFolder() {
        std::error_code error;
        fs::remove_all(m_Path, error);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

std::u16string ReadResultFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
    return text;
}

// The stand-in plays the login site: started with the login page's address
// it sends the browser's return to the page's "next" address on this
// machine (a session that does not expire), or to "cancel_url" for the key
// "code-refuse"; it is waited for, so its request waits at the listener.
TEST(FakePublishHelper, PlaysTheLoginSiteAndReturnsTheBrowserToTheListener) {
    const struct {
        const char* key;
        bool signedIn;
    } cases[] = {{"key0", true}, {"code-refuse", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CLoginRedirectListener listener;
        ASSERT_TRUE(listener.Open());
        const std::u16string page = Dlg::LoginAddress(u"https://example.org", Platform::Utf8ToUtf16(c.key),
                                                      listener.ReturnHost());
        int exit = -1;
        ASSERT_TRUE(Platform::StartProgram(BuiltPublishHelper().string(), {"Login", Platform::Utf16ToUtf8(page)}, "", &exit));
        EXPECT_EQ(exit, 0);
        std::u16string address;
        EXPECT_EQ(listener.WaitForReturn(0, address), c.signedIn);
        if (!c.signedIn) continue;
        std::u16string uid, key, secret, expires;
        EXPECT_TRUE(Dlg::FindSessionValue(address, u"uid", uid));
        EXPECT_TRUE(Dlg::FindSessionValue(address, u"session_key", key));
        EXPECT_TRUE(Dlg::FindSessionValue(address, u"secret", secret));
        EXPECT_TRUE(Dlg::FindSessionValue(address, u"expires", expires));
        EXPECT_EQ(uid, u"100200");
        EXPECT_EQ(key, u"abc123-100200");
        EXPECT_EQ(secret, u"s3cr3t");
        EXPECT_EQ(expires, u"0");
    }
    // A page that returns elsewhere than to this machine: nothing sent.
    int exit = -1;
    ASSERT_TRUE(Platform::StartProgram(BuiltPublishHelper().string(),
                                       {"Login", "https://example.org/login.php?api_key=k&next=https://example.org/x"}, "",
                                       &exit));
    EXPECT_EQ(exit, 5);
}

TEST(FakePublishHelper, WritesTheResultFileFromItsCommandLineAndNothingElse) {
    ASSERT_TRUE(fs::exists(BuiltPublishHelper())) << BuiltPublishHelper();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
        const char16_t* text;  // null: no file
        std::vector<Action> read;  // what the publishing window makes of it
    } const cases[] = {
        {"published", PublishCommandLine("key0"), 0, u"0 4242\r\n", {{Action::eSendSuccess}}},
        {"code 4 asked by the key", PublishCommandLine("code4"), 0, u"4 4242\r\n", {{Action::eSendFail, 0, 5}}},
        {"code 7 and its error line", PublishCommandLine("code7-x"), 0, u"7 4242\r\nthe story was refused\r\n",
         {{Action::eErrorBox, 80021, 0, u"the story was refused"}}},
        {"a wrong check number", PublishCommandLine("code0-wrongcheck"), 0, u"0 4243\r\n", {{Action::eCentreText, 80019}}},
        {"code 9 is no code: published", PublishCommandLine("code9"), 0, u"0 4242\r\n", {{Action::eSendSuccess}}},
        {"too few arguments", {"Publish", "key0", "4242"}, 2, nullptr, {}},
        {"not a publication", [] {
             auto a = PublishCommandLine("key0");
             a[0] = "Share";
             return a;
         }(), 2, nullptr, {}},
        {"a check number that is no number", PublishCommandLine("key0", "42x"), 2, nullptr, {}},
        {"a check number of ten digits", PublishCommandLine("key0", "1234567890"), 2, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateJobFolder folder("case");
        int exit = -1;
        ASSERT_TRUE(Platform::StartProgram(BuiltPublishHelper().string(), c.args, folder.Path().string(), &exit))
            << Platform::ProcessLastError();
        EXPECT_EQ(exit, c.exit);
        const fs::path result = folder.Path() / "fb.dat";
        ASSERT_EQ(fs::exists(result), c.text != nullptr);
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(folder.Path())) left.push_back(entry.path().filename());
        EXPECT_EQ(left.size(), c.text ? 1u : 0u) << "the helper writes fb.dat and nothing else";
        if (!c.text) continue;
        EXPECT_EQ(ReadResultFile(result), c.text);
        EXPECT_EQ((fs::status(result).permissions() & (fs::perms::group_all | fs::perms::others_all)), fs::perms::none);
        EXPECT_EQ(Dlg::ReadPublishResult(ReadResultFile(result), kPublishCheck), c.read);
    }

    // A result file already there is never overwritten, nor a link to one
    // followed; a folder others may read gets nothing.
    {
        PrivateJobFolder folder("stale");
        std::ofstream(folder.Path() / "fb.dat") << "stale";
        int exit = -1;
        ASSERT_TRUE(Platform::StartProgram(BuiltPublishHelper().string(), PublishCommandLine("key0"), folder.Path().string(), &exit));
        EXPECT_EQ(exit, 4);
        std::ifstream file(folder.Path() / "fb.dat");
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()), "stale");
    }
    {
        PrivateJobFolder folder("link");
        PrivateJobFolder target("target");
        fs::create_symlink(target.Path() / "elsewhere", folder.Path() / "fb.dat");
        int exit = -1;
        ASSERT_TRUE(Platform::StartProgram(BuiltPublishHelper().string(), PublishCommandLine("key0"), folder.Path().string(), &exit));
        EXPECT_EQ(exit, 4);
        EXPECT_FALSE(fs::exists(target.Path() / "elsewhere"));
    }
    {
        PrivateJobFolder folder("open");
        fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::replace);
        int exit = -1;
        ASSERT_TRUE(Platform::StartProgram(BuiltPublishHelper().string(), PublishCommandLine("key0"), folder.Path().string(), &exit));
        EXPECT_EQ(exit, 3);
        EXPECT_FALSE(fs::exists(folder.Path() / "fb.dat"));
    }
}

// The publishing job's helper start in these tests: the real start of the
// configured program, waited for, so its file is there before the job's
// (injected) waits end.
bool StartHelperAndWait(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& folder) {
    int exit = -1;
    return Platform::StartProgram(program.string(), arguments, folder.string(), &exit) && exit == 0;
}

bool PublishLoginSucceeds(const SLoginRequest&, std::u16string& address) {
    address = u"https://example.org/connect/login_success.html?session=%7B%22session_key%22%3A%22abc123-100200%22%2C"
              u"%22uid%22%3A%22100200%22%2C%22expires%22%3A0%2C%22secret%22%3A%22s3cr3t%22%7D";
    return true;
}

int32_t PublishCheckNumber() { return kPublishCheck; }

struct PublishCase {
    const char* name;
    const char* appKey;       // the helper's instruction (FakePublishHelperMain.cpp)
    int32_t sentCode;         // 81/2's code; -1: no 81/2
    uint32_t chatText;        // the string of the chat line the answer shows; 0: none
    uint32_t centreText;      // the string of the centre line; 0: none
    int32_t published;        // the window's flag at the end
};

class SocialNetworkEndToEndTest : public GameEngineTestBase, public ::testing::WithParamInterface<PublishCase> {
public:
    ~SocialNetworkEndToEndTest() noexcept override {}

protected:
    void TearDown() override {
        if (m_pServer) m_pServer->Stop();
        if (m_pCamera) m_pCamera->Destroy();
        m_pCamera = nullptr;
        m_Engine.Destroy();
        GameEngineTestBase::TearDown();
    }
    // The scratch tree with the switch on, the helper and its library in
    // Tools/publish and the settings naming it; the engine connected to a
    // server whose game is the session world; the main player in.
    void Start(const std::string& appKey) {
        WriteLevels();
        GameTreeWriter::ConfigFile options = ConfigTestTree::SampleConfig("FunctionOption.ini");
        options.Set("OPTION", "ENABLEFACEBOOKCONNECT", "1");
        m_Tree.WriteIni("Game/FunctionOption.INI", options);
        m_Helper = m_Tree.Path("Tools/publish/fake_publish_helper");
        fs::create_directories(m_Helper.parent_path());
        ASSERT_TRUE(fs::copy_file(BuiltPublishHelper(), m_Helper, fs::copy_options::overwrite_existing)) << BuiltPublishHelper();
        fs::permissions(m_Helper, fs::perms::owner_all, fs::perm_options::replace);
        std::ofstream(m_Helper.parent_path() / "Facebook.dll") << "library";
        m_Tree.WriteText("Game/SocialNetwork.INI", "[SOCIALNETWORK]\nAPPKEY0=" + appKey +
                                                       "\nAPPSECRET0=secret0\nWEBHOST=https://example.org\n"
                                                       "HELPERPROGRAM=" + fs::weakly_canonical(m_Helper).string() + "\n");
        WriteSystemOptions({{"LOGIN", "FALSE"}, {"CONNECTTOSERVER", "TRUE"}});
        ASSERT_EQ(m_Engine.InitEngine(nullptr), 0) << m_Log.Dump();
        testserver::Config config;
        std::string error;
        ASSERT_TRUE(testserver::LoadKeyFile(m_Tree.Path("Game/User.INI").string(), m_Tree.Game().string(), &config, &error))
            << error;
        config.permutation = testserver::ScrambledPermutation();
        m_World.Serve(config);
        m_pServer = std::make_unique<testserver::Server>(config);
        ASSERT_TRUE(m_pServer->Start());
        CFrameTimer::Instance()->Init();
        Frame(m_Engine);
        ASSERT_EQ(m_Engine.GetState(), GameState_SpawnMainPlayer::Instance()) << m_Log.Dump();
        ASSERT_EQ(m_Engine.m_pBridge->ConnectDispatchServer("127.0.0.1", m_pServer->Port(), 11, 22, 33, 44, 55, -66),
                  eConnDispResult_Success);
        // The world enters the sample character after the handshake.
        m_pCamera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
        ASSERT_NE(m_pCamera, nullptr);
        ASSERT_TRUE(FramesUntil(
            [&] { return m_Engine.GetState() == GameState_Playing::Instance() && KPlayerFace::MainPlayer(); }))
            << m_Log.Dump();
        for (int i = 0; i < 5; ++i) Pass();
    }
    // One frame with the windows' tick (the publishing window's queue
    // among them), as the game's camera runs it.
    void Pass() {
        Frame(m_Engine);
        KWindowManager::Instance()->TickAllWindow(m_pCamera, 0.02);
    }
    // The client's 81 messages the server holds.
    std::vector<std::vector<uint8_t>> SocialRequests() {
        std::vector<std::vector<uint8_t>> out;
        for (const testserver::Message& m : m_pServer->Received())
            if (m.mainType() == testserver::SocialNetworkWorld::kMainType) out.push_back(m.bytes);
        return out;
    }
    // Frames until the condition holds, each after the client has had a
    // chance to take what the server sent (at most 1000 rounds).
    bool FramesUntil(const std::function<bool()>& ready) {
        CMessageConnection* connection = m_Engine.m_pBridge->GetConnection();
        for (int i = 0; i < 1000 && !ready(); ++i) {
            const int seen = connection ? connection->GetRecvCount() : 0;
            if (connection) nettest::WaitFor([&] { return connection->GetRecvCount() > seen; }, 50);
            Pass();
        }
        return ready();
    }
    std::vector<std::u16string> ChatLines() const {
        std::vector<std::u16string> out;
        if (KOrvansWindowManager::s_pChannelSetDlg)
            for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    static std::u16string Text(uint32_t id) {
        KBasicString text;
        CStringInfoManager::Instance()->GetStringInfoData(id, text);
        return std::u16string(text.View());
    }

    KGamePlayEngine m_Engine;
    testserver::SessionWorld m_World{[] {
        testserver::SessionWorld::Options options;
        options.spawnSample = true;
        return options;
    }()};
    std::unique_ptr<testserver::Server> m_pServer;
    KViewport* m_pCamera = nullptr;
    fs::path m_Helper;
    PublishJobsKept m_Jobs;
    ValueScope<Dlg::BrowserLogin> m_Login{Dlg::s_pfnBrowserLogin, &PublishLoginSucceeds};
    ValueScope<Dlg::ProgramStarter> m_Program{Dlg::s_pfnStartProgram, &StartHelperAndWait};
    ValueScope<Dlg::CheckNumberSource> m_CheckSource{Dlg::s_pfnCheckNumber, &PublishCheckNumber};
};

TEST_P(SocialNetworkEndToEndTest, TheConnectButtonLinksAndTheHelpersResultReachesTheServer) {
    const PublishCase& c = GetParam();
    ASSERT_TRUE(fs::exists(BuiltPublishHelper())) << BuiltPublishHelper();
    ASSERT_NO_FATAL_FAILURE(Start(c.appKey));
    ASSERT_TRUE(CSysFunctionManager::IsSwitchOn(FO_ENABLEFACEBOOKCONNECT));
    Dlg* publish = Dlg::Find();
    ASSERT_NE(publish, nullptr);
    ASSERT_EQ(publish->IsNetFramework35Installed(), 1) << m_Log.Dump();
    ASSERT_EQ(publish->m_pShared->m_bAvailable.load(), 1);
    auto* centre = KWindowManager::Instance()->FindDialog<KOrvanCenterInfoDlg>(KOrvanCenterInfoDlg::kKind);
    ASSERT_NE(centre, nullptr);
    ASSERT_TRUE(m_pServer->WaitForSent(5000));
    m_pServer->ClearReceived();

    // The window shows; its connect button starts the sign-in job (kept
    // here) and hides it.
    publish->ShowWindow(eShow_Display, 0);
    ASSERT_FALSE(publish->m_bHidden);
    ASSERT_NE(publish->m_pConnectButton, nullptr);
    ASSERT_TRUE(publish->m_pConnectButton->m_pfnClickHandler);
    publish->m_pConnectButton->m_pfnClickHandler(KPoint{}, KPoint{}, 0);
    EXPECT_TRUE(publish->m_bHidden);
    ASSERT_EQ(PublishJobsKept::Jobs().size(), 1u);
    m_Jobs.RunAll();

    // The session goes out on the main thread's tick: user id 100200, the
    // key part before "-" in 37 bytes, the secret in 33, six zeros.
    std::vector<uint8_t> save = {3, 0, 81, 0};
    for (int i = 0; i < 8; ++i) save.push_back(uint8_t(uint64_t(100200) >> (8 * i)));
    std::vector<uint8_t> part(37, 0), secret(33, 0);
    std::copy_n("abc123", 6, part.begin());
    std::copy_n("s3cr3t", 6, secret.begin());
    save.insert(save.end(), part.begin(), part.end());
    save.insert(save.end(), secret.begin(), secret.end());
    save.resize(save.size() + 6, 0);
    // The server's stored session (linked, not published) starts the
    // publishing job.
    ASSERT_TRUE(FramesUntil([&] { return !PublishJobsKept::Jobs().empty(); }))
        << SocialRequests().size() << " requests, " << publish->m_pShared->Take().size() << " queued, link "
        << publish->m_dwLinkWord << m_Log.Dump();
    ASSERT_EQ(SocialRequests(), (std::vector<std::vector<uint8_t>>{save}));
    EXPECT_EQ(publish->m_dwLinkWord, 1u);
    EXPECT_EQ(publish->m_bPublished, 0);

    // The job runs the helper from the tree; its waits go by the test
    // clock, and everything it leaves waits for the main thread.
    const uint64_t sleeps = m_Clock.Clock().sleepCalls;
    const uint32_t tick = m_Clock.Clock().tickMs;
    const size_t chatBefore = ChatLines().size();
    centre->ShowCenterInfo(KBasicString(), 0);
    m_Jobs.RunAll();
    EXPECT_EQ(m_Clock.Clock().sleepCalls - sleeps, 1u) << "the 1 s start wait, and the file at the first look";
    EXPECT_EQ(m_Clock.Clock().tickMs - tick, Dlg::kStartWaitMs);
    EXPECT_EQ(SocialRequests().size(), 1u);
    Pass();

    if (c.sentCode < 0) {
        // Only the centre line; nothing is sent, no chat line.
        EXPECT_EQ(std::u16string(centre->CenterText().View()), Text(c.centreText));
        EXPECT_EQ(ChatLines().size(), chatBefore);
        EXPECT_TRUE(publish->m_pShared->Take().empty());
        for (int i = 0; i < 5; ++i) Pass();
        ASSERT_TRUE(m_pServer->WaitForSent(5000));
        EXPECT_EQ(SocialRequests().size(), 1u);
        EXPECT_EQ(publish->m_bPublished, 0);
        return;
    }
    // 81/2 with the result; the server's 81/3 status 2 answers it.
    const std::vector<uint8_t> result = {3, 0, 81, 2, uint8_t(c.sentCode), 0, 0, 0};
    ASSERT_TRUE(FramesUntil([&] {
        const std::vector<std::u16string> lines = ChatLines();
        return SocialRequests().size() == 2 &&
               std::find(lines.begin() + long(std::min(chatBefore, lines.size())), lines.end(), Text(c.chatText)) !=
                   lines.end();
    })) << m_Log.Dump();
    EXPECT_EQ(SocialRequests().back(), result);
    EXPECT_EQ(publish->m_bPublished, c.published);
}

INSTANTIATE_TEST_SUITE_P(
    Results, SocialNetworkEndToEndTest,
    ::testing::Values(PublishCase{"Published", "key0", 0, 80001, 0, 1},
                      PublishCase{"SessionLost", "code4", 5, 80002, 0, 0},
                      PublishCase{"WrongCheckNumber", "key0-wrongcheck", -1, 0, 80019, 0}),
    [](const ::testing::TestParamInfo<PublishCase>& info) { return std::string(info.param.name); });

}  // namespace
