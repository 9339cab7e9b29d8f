// Social-network publishing: the stored session on the wire (81/0 out,
// 81/4 in, bad lengths), the link statuses (81/3), the login address, the
// helper's arguments and result file (every code, a wrong check number,
// garbage), the publishing job with a fake helper under a test clock (no
// file after 11 tries), the settings' rules for the helper's path, and a
// server message handled while a job holds the job lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ClockTestSupport.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "HelpTestTables.h"
#include "KLogCapture.h"
#include "PublishTestSupport.h"
#include "RecordingUrlOpener.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "activity/KOrvanFacebookLinkPublishDlg.h"
#include "activity/LoginRedirectListener.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "npc/EventTipManager.h"
#include "ui/KOrvansWindowManager.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "PlatformSocket.h"
#include "PlatformText.h"

namespace {

using Action = SSocialNetworkAction;
using Dlg = KOrvanFacebookLinkPublishDlg;

// Copies the writer's whole buffer, so the four header bytes 3, 0, 81, 0 are compared along with
// the payload.
std::vector<uint8_t> Bytes(const CMessageWriter& writer) {
    return std::vector<uint8_t>(writer.Data(), writer.Data() + writer.Length());
}

// The stored session of 81/4: the user id, the key part (37 bytes), the
// secret (35 bytes to the flags), then linked, published and told.
std::vector<uint8_t> StoredSession(uint64_t uid, const std::string& part, const std::string& secret, uint8_t linked,
                                   uint8_t published, uint8_t told, size_t size = 83) {
    // The block is first laid out at its full 83 bytes: id in bytes 0-7, key part in 8-44, secret
    // in 45-79, flags in 80-82. It is cut or padded to the asked size only at the end, so a size
    // of 82 loses just the last flag and every other byte stays where a full message has it.
    std::vector<uint8_t> b(83, 0);
    // The id goes low byte first: 1234567 is 0x12D687 and becomes 87 D6 12 followed by five zeros.
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(uid >> (8 * i));
    // The limits let a text fill its field to the last byte. A part of 37 characters therefore has
    // no closing zero, which the case of unterminated fields depends on.
    for (size_t i = 0; i < part.size() && i < 37; ++i) b[8 + i] = uint8_t(part[i]);
    for (size_t i = 0; i < secret.size() && i < 35; ++i) b[45 + i] = uint8_t(secret[i]);
    b[80] = linked;
    b[81] = published;
    b[82] = told;
    b.resize(size, 0);
    return b;
}

// Replaces the source of the check number, so a test can write a result file in advance that
// matches (4242) or misses by one (4241).
int32_t FixedCheck() { return 4242; }
// Publishing jobs land in this list rather than running at once. A test can count what
// PublishToWall queued and choose when to run it.
std::vector<std::function<void()>>& KeptJobs() { return PublishJobsKept::Jobs(); }

// The fake helper: records its arguments and writes the result file the
// test chose into its folder.
struct FakeHelper {
    // Start is used through a plain function pointer and has no object of its own, so the helper
    // of the running test is reached through this static pointer. The fixture sets it and clears
    // it again.
    static FakeHelper*& Current() {
        static FakeHelper* current = nullptr;
        return current;
    }
    // Takes the place of starting a real program. It reports success even when it writes no file,
    // which is how a test plays a helper that starts but never delivers a result.
    static bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder) {
        FakeHelper* self = Current();
        if (!self) return false;
        self->program = program;
        self->arguments = arguments;
        self->folder = folder;
        if (!self->result.empty()) {
            std::ofstream file(folder / "fb.dat", std::ios::binary);
            const std::u16string text = Platform::Utf8ToUtf16(self->result);
            // The file is UTF-16 with the low byte first: the mark FF FE, then two bytes per unit,
            // so "0" is written as 30 00. The stream is binary so that no line end is changed on
            // the way.
            file.put(char(0xFF)).put(char(0xFE));
            for (char16_t c : text) file.put(char(c & 0xFF)).put(char(c >> 8));
        }
        return true;
    }
    std::filesystem::path program, folder;
    std::vector<std::string> arguments;
    std::string result;
};

class SocialNetworkPublishTest : public GameTestFixture {
protected:
    // The order matters: string tables are on disk before the string manager reads them, and the
    // settings before the publish window is made, since the job test publishes with key0 without
    // loading settings itself. GoogleTest's ASSERT macros can't be used in a constructor, so the
    // checks here are EXPECT and each test asserts the windows it needs.
    SocialNetworkPublishTest()
        : m_Tree("socialnet"),
          m_Login(Dlg::s_pfnBrowserLogin),
          m_Program(Dlg::s_pfnStartProgram, &FakeHelper::Start),
          m_Check(Dlg::s_pfnCheckNumber, &FixedCheck) {
        FakeHelper::Current() = &m_Helper;
        Switches().Set(FO_ENABLEFACEBOOKCONNECT, 1);
        // Each entry's text names its own number, so a log or a centre line that contains "text
        // 80010" shows which entry was used.
        for (int id : {80000, 80001, 80002, 80003, 80004, 80005, 80006, 80007, 80009, 80010, 80011, 80015, 80016,
                       80017, 80018, 80019, 80020})
            m_Help.AddString(id, "text " + std::to_string(id));
        m_Help.AddString(80008, "Play now");
        m_Help.AddString(80021, "Helper says: %s");
        m_Help.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        // The helper and its library inside the game tree.
        m_HelperPath = m_Tree.Path("Tools/cs");
        // The helper file has to exist, be executable and have its library beside it for a job to
        // get as far as starting it. Its script is not run, because FakeHelper::Start stands in
        // for the start.
        std::filesystem::create_directories(m_HelperPath.parent_path());
        std::ofstream(m_HelperPath) << "#!/bin/sh\n";
        std::filesystem::permissions(m_HelperPath, std::filesystem::perms::owner_all);
        std::ofstream(m_HelperPath.parent_path() / "Facebook.dll") << "library";
        WriteSettings("HELPERPROGRAM=" + m_HelperPath.string() + "\nAPPKEY0=key0\nAPPSECRET0=secret0\n"
                      "RUNTIMEPAGE=https://example.org/runtime\n");
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        // The cast gives null when the window is not made or is of another class, which the tests'
        // ASSERT lines turn into a clear failure.
        m_pDlg = dynamic_cast<Dlg*>(UI().Manager()->CreateKDialog(u"KOrvanFacebookLinkPublishDlg", 0, 0, 200, 100, 2, 1, 1));
        m_pCentre = dynamic_cast<KOrvanCenterInfoDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanCenterInfoDlg", 0, 0, 500, 60, 2, 0, 1));
    }
    // m_Helper dies with the fixture, so the static pointer must not outlive it. With null in its
    // place, a late Start returns false.
    ~SocialNetworkPublishTest() override { FakeHelper::Current() = nullptr; }
    // Replaces the whole file, so keys of an earlier call are gone unless they are given again. A
    // window that already exists sees the new text after LoadSettings.
    void WriteSettings(const std::string& lines) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path("Game/SocialNetwork.INI"),
                                       GameTreeWriter::Utf16TextFromUtf8("[SOCIALNETWORK]\n" + lines));
    }
    // Fills the shared session directly, so a test needs neither a login nor an 81/4 message
    // first.
    void SetSession(const std::u16string& uid, const std::u16string& key, const std::u16string& secret) {
        m_pDlg->m_pShared->m_strUserID = uid;
        m_pDlg->m_pShared->m_strSessionKey = key;
        m_pDlg->m_pShared->m_strSessionSecret = secret;
    }
    // Passes a server message through the ordinary dispatch and returns the handler's result: 0
    // when it was handled, -1 for the stored session that is too short.
    int Send81(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageWriter writer;
        writer.WriteBytes(payload.data(), payload.size());
        return Dispatch(eMainFuncType_SocialNetwork, sub, writer);
    }
    void RunKeptJobs() { m_Jobs.RunAll(); }

    // Members are built in the order declared here, whatever the initializer list says, and
    // destroyed in reverse. The tree comes first, so its folder is there for everything below it.
    ScratchGameTree m_Tree;
    HelpTestTables m_Help;
    ValueScope<Dlg::BrowserLogin> m_Login;
    ValueScope<Dlg::ProgramStarter> m_Program;
    PublishJobsKept m_Jobs;
    ValueScope<Dlg::CheckNumberSource> m_Check;
    FakeHelper m_Helper;
    std::filesystem::path m_HelperPath;
    Dlg* m_pDlg = nullptr;
    KOrvanCenterInfoDlg* m_pCentre = nullptr;
};

// The wire carries the user id as a number of its own, so only the key's part before the dash is
// sent. The 81/4 handler joins the two again: "abcdef" and 1234567 give "abcdef-1234567".
TEST_F(SocialNetworkPublishTest, TheSessionGoesToTheServerAsKeyPartAndSecret) {
    // The longest texts that still leave a closing zero are 36 in the 37-byte key field and 32 in
    // the 33-byte secret field. One character more on either side must refuse the whole message
    // rather than cut the text.
    const std::string part36(36, 'k'), part37(37, 'k'), secret32(32, 's'), secret33(33, 's');
    // Builds the message independently of the code under test: 4 header bytes, 8 for the id, 37
    // for the key part, 33 for the secret and 6 zeros make the 88 that the length check expects.
    // The secret's field is two bytes shorter here than in the 81/4 that comes back.
    auto expected = [](uint64_t uid, const std::string& part, const std::string& secret) {
        std::vector<uint8_t> b = {3, 0, 81, 0};
        for (int i = 0; i < 8; ++i) b.push_back(uint8_t(uid >> (8 * i)));
        std::vector<uint8_t> key(37, 0), sec(33, 0);
        std::copy(part.begin(), part.end(), key.begin());
        std::copy(secret.begin(), secret.end(), sec.begin());
        b.insert(b.end(), key.begin(), key.end());
        b.insert(b.end(), sec.begin(), sec.end());
        b.insert(b.end(), 6, 0);
        return b;
    };
    const struct {
        const char* name;
        std::u16string uid, key, secret;
        bool sent;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"the part before the dash", u"1234567", u"abcdef-1234567", u"topsecret", true,
         expected(1234567, "abcdef", "topsecret")},
        {"a key without a dash goes whole", u"99", u"wholekey", u"s", true, expected(99, "wholekey", "s")},
        {"36 and 32 fit", u"1", Platform::Utf8ToUtf16(part36 + "-1"), Platform::Utf8ToUtf16(secret32), true,
         expected(1, part36, secret32)},
        {"a part of 37 sends nothing", u"1", Platform::Utf8ToUtf16(part37 + "-1"), u"s", false, {}},
        {"a secret of 33 sends nothing", u"1", u"a-1", Platform::Utf8ToUtf16(secret33), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageWriter out;
        EXPECT_EQ(Dlg::BuildSaveMessage(c.uid, c.key, c.secret, out), c.sent);
        // A refused session has no bytes to compare; the return value is the whole result.
        if (!c.sent) continue;
        EXPECT_EQ(out.Length(), 88u);
        EXPECT_EQ(Bytes(out), c.bytes);
    }
    // Through the window: the session's strings, 81/0 on the bridge.
    ASSERT_NE(m_pDlg, nullptr);
    Sent();
    SetSession(u"1234567", u"abcdef-1234567", u"topsecret");
    EXPECT_TRUE(m_pDlg->SaveFBDataToServer());
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, eMainFuncType_SocialNetwork);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 0);
}

TEST_F(SocialNetworkPublishTest, TheStoredSessionComesBackAndDecidesWhatHappens) {
    ASSERT_NE(m_pDlg, nullptr);
    // Both texts fill their fields completely. A reader that looked for a closing zero instead of
    // stopping at the field's end would run from the key straight into the secret and show x's
    // after the k's.
    const std::string key37(37, 'k'), secret35(35, 'x');
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
        int result;
        std::u16string key, secret;
        // The pairs PublishToWall is expected to have recorded, in its argument order. The link
        // story is (0, 0).
        std::vector<std::pair<int32_t, int32_t>> jobs;
        bool told;  // text 80000 shown
        const char16_t* logged;
    } cases[] = {
        {"linked, not published: the link story", StoredSession(1234567, "abcdef", "topsecret", 1, 0, 0), 0,
         u"abcdef-1234567", u"topsecret", {{0, 0}}, false, nullptr},
        {"published, not told: text 80000", StoredSession(5, "p", "s", 1, 1, 0), 0, u"p-5", u"s", {}, true, nullptr},
        {"published and told: nothing", StoredSession(5, "p", "s", 1, 1, 1), 0, u"p-5", u"s", {}, false, nullptr},
        {"not linked: nothing", StoredSession(5, "p", "s", 0, 0, 0), 0, u"p-5", u"s", {}, false, nullptr},
        {"unterminated fields stay within them", StoredSession(7, key37, secret35, 0, 0, 0), 0,
         Platform::Utf8ToUtf16(key37) + u"-7", Platform::Utf8ToUtf16(secret35), {}, false, nullptr},
        {"82 bytes are dropped", StoredSession(9, "q", "r", 1, 0, 0, 82), -1, u"", u"", {}, false, u"83 needed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        // The window lives through all cases, so the list, the flag and the session are put back
        // each time. A flag left at 1 would make PublishToWall (0, 0) do nothing, and a session
        // left over would hide whether the 82-byte message wrote anything.
        m_pDlg->m_vecPublished.clear();
        m_pDlg->m_bPublished = 0;
        SetSession(u"", u"", u"");
        EXPECT_EQ(Send81(4, c.payload), c.result);
        EXPECT_EQ(m_pDlg->m_pShared->m_strSessionKey, c.key);
        EXPECT_EQ(m_pDlg->m_pShared->m_strSessionSecret, c.secret);
        EXPECT_EQ(m_pDlg->m_vecPublished, c.jobs);
        EXPECT_EQ(log.Contains(u"text 80000"), c.told) << log.Dump();
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
        EXPECT_FALSE(log.Contains(u"topsecret"));  // no secret is logged
    }
    // An 81/4 while a job holds the job lock is handled at once: the
    // handler takes only the session lock.
    std::unique_lock<std::mutex> job(m_pDlg->m_pShared->m_JobLock);
    EXPECT_EQ(Send81(4, StoredSession(8, "late", "s", 0, 0, 0)), 0);
    EXPECT_EQ(m_pDlg->m_pShared->m_strSessionKey, u"late-8");
}

// The first byte picks the notice, and for 2 the second byte picks the outcome: 0 shows text 80001
// and sets the published flag, 3 shows text 80002 and leaves it. An unlisted value such as 9 shows
// nothing but still counts as handled, so the result is 0 in each case.
TEST_F(SocialNetworkPublishTest, LinkStatusesShowTheirTextsAndTheSecondSetsThePublishedFlag) {
    ASSERT_TRUE(m_pDlg && m_pCentre);
    const struct {
        std::vector<uint8_t> payload;
        const char16_t* text;  // also the centre line
        int32_t published;
    } cases[] = {{{1}, u"text 80010", 0}, {{2, 3}, u"text 80002", 0}, {{2, 0}, u"text 80001", 1}, {{2, 9}, nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.payload.back()));
        m_pDlg->m_bPublished = 0;
        // Empties the centre line first. Otherwise the last case, which expects no text, would
        // still find the 80001 of the case before it.
        m_pCentre->ShowCenterInfo(KBasicString(), 0);
        EXPECT_EQ(Send81(3, c.payload), 0);
        EXPECT_EQ(m_pDlg->m_bPublished, c.published);
        EXPECT_EQ(std::u16string(m_pCentre->CenterText().View()), c.text ? c.text : u"");
    }
    // Published: PublishToWall (0, 0) does nothing; (1, 0) never does.
    m_pDlg->m_bPublished = 1;
    m_pDlg->m_vecPublished.clear();
    // The result 0 does not tell whether a job was queued, since a skipped publish returns it too.
    // That is why the list is checked after the calls. A first argument of 3 gives 2 instead.
    EXPECT_EQ(m_pDlg->PublishToWall(0, 0), 0);
    EXPECT_EQ(m_pDlg->PublishToWall(1, 0), 0);
    EXPECT_EQ(m_pDlg->PublishToWall(3, 0), 2);
    EXPECT_TRUE(m_pDlg->m_vecPublished.empty());
    EXPECT_EQ(m_pDlg->PreparePublishContent(4, 0), 3);
}

// A centre line of a string-table text takes its colour from the entry's
// centre-message type, not from its message type (which says where a game
// message goes): the link notices of 81/3, the publish window's centre
// lines and the old mall's refused cart page alike.
TEST_F(SocialNetworkPublishTest, CentreLinesTakeTheEntrysCentreMessageType) {
    ASSERT_TRUE(m_pDlg && m_pCentre);
    m_Help.AddString(KIBStuffListPage::kCartBlockedString, "cart refused");
    // In each entry the two types differ (2 and 4, 1 and 3, 3 and 2) and the second is the one
    // expected on the centre line. A mix-up of the two would therefore fail in every row.
    m_Help.SetTypes(80010, 2, 4);
    m_Help.SetTypes(80019, 1, 3);
    m_Help.SetTypes(int(KIBStuffListPage::kCartBlockedString), 3, 2);
    m_Help.Write(m_Tree);
    // The fixture's string manager has already read the earlier tables, so a fresh one is needed
    // to see the changed types and the new cart text.
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    ValueScope<KOrvanCenterInfoDlg*> centre(KOrvansWindowManager::s_pCenterInfoDlg, m_pCentre);
    auto* mall = static_cast<KOrvanIBShopDlg*>(UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(mall, nullptr);
    auto* page = static_cast<KIBStuffListPage*>(mall->AddClientWindow(u"KIBStuffListPage", 0, 0, 100, 100, 0, 1));
    ASSERT_NE(page, nullptr);
    // This flag is what makes the cart page refuse and show its text on the centre line.
    mall->m_bPurchasesBlocked = 1;
    const struct {
        const char* what;
        std::function<void()> show;
        const char16_t* text;
        uint8_t centreType;
    } cases[] = {
        {"a link notice of 81/3", [this] { EXPECT_EQ(Send81(3, {1}), 0); }, u"text 80010", 4},
        {"the publish window's centre line", [this] { m_pDlg->RunAction({Action::eCentreText, 80019}); },
         u"text 80019", 3},
        {"the old mall's refused cart page", [page] { page->OnShowCartListPage(); }, u"cart refused", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pCentre->ShowCenterInfo(KBasicString(), 0);
        c.show();
        EXPECT_EQ(std::u16string(m_pCentre->CenterText().View()), c.text);
        EXPECT_EQ(m_pCentre->m_byCenterType, c.centreType);
    }
}

TEST_F(SocialNetworkPublishTest, TheLoginAddressCarriesTheSession) {
    const std::u16string url =
        u"https://example.org/connect/login_success.html?session=%7B%22session_key%22%3A%22abc-123%22%2C%22uid%22%3A%22"
        u"123%22%2C%22expires%22%3A0%2C%22secret%22%3A%22sec%22%7D";
    // Decoded, the address carries
    // {"session_key":"abc-123","uid":"123","expires":0,"secret":"sec"}. The number without quotes
    // is found like the quoted texts and comes back as "0"; a missing name and an empty one are
    // both not found.
    const struct {
        const char16_t* key;
        bool found;
        const char16_t* value;
    } cases[] = {{u"session_key", true, u"abc-123"}, {u"uid", true, u"123"},   {u"expires", true, u"0"},
                 {u"secret", true, u"sec"},          {u"missing", false, u""}, {u"", false, u""}};
    for (const auto& c : cases) {
        std::u16string value;
        EXPECT_EQ(Dlg::FindSessionValue(url, c.key, value), c.found) << Platform::Utf16ToUtf8(c.key);
        if (c.found) EXPECT_EQ(value, c.value);
    }
    // The session job: a login that succeeds queues the save (81/0 on the
    // main thread); a login that fails leaves nothing.
    auto shared = std::make_shared<SSocialNetworkShared>();
    const SLoginRequest request{u"https://example.org", u"key0", {}};
    // The plus turns the lambda into a plain function pointer. That works only without captures,
    // so each double has its result written into it.
    Dlg::s_pfnBrowserLogin = +[](const SLoginRequest&, std::u16string&) { return false; };
    Dlg::GetSessionThread(shared, request);
    EXPECT_TRUE(shared->Take().empty());
    Dlg::s_pfnBrowserLogin = +[](const SLoginRequest&, std::u16string& out) {
        out = u"https://x/?session=%7B%22session_key%22%3A%22abc-123%22%2C%22uid%22%3A%22123%22%2C%22expires%22%3A0"
              u"%2C%22secret%22%3A%22sec%22%7D";
        return true;
    };
    Dlg::GetSessionThread(shared, request);
    const std::vector<Action> queued = shared->Take();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].m_eKind, Action::eSaveSession);
    EXPECT_EQ(queued[0].m_strSessionKey, u"abc-123");
    ASSERT_NE(m_pDlg, nullptr);
    Sent();
    // The window's own session was not filled in this test, so the action has to bring the session
    // strings along. The message goes out only here, when the window runs the action, and not when
    // the login ends.
    m_pDlg->RunAction(queued[0]);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 0);
}

// The request heads the login's listener reads: only the request line
// counts, and only a GET of the two return pages ends the wait.
TEST(LoginRedirectListenerTest, OnlyTheTwoReturnPagesEndTheWait) {
    using R = CLoginRedirectListener::ERequest;
    const struct {
        const char* head;
        R outcome;
        const char* target;
    } cases[] = {
        {"GET /connect/login_success.html?session=x HTTP/1.1\r\nHost: a\r\n\r\n", R::Success,
         "/connect/login_success.html?session=x"},
        {"GET /connect/login_success.html HTTP/1.0\r\n\r\n", R::Success, "/connect/login_success.html"},
        {"GET /connect/login_failure.html?error=denied HTTP/1.1\r\n\r\n", R::Failure,
         "/connect/login_failure.html?error=denied"},
        {"GET /favicon.ico HTTP/1.1\r\n\r\n", R::Other, "/favicon.ico"},
        {"GET /connect/login_success.htmlx HTTP/1.1\r\n\r\n", R::Other, "/connect/login_success.htmlx"},
        {"POST /connect/login_success.html HTTP/1.1\r\n\r\n", R::Other, ""},
        {"GET /connect/login_success.html\r\n\r\n", R::Bad, ""},
        {"GET /a b HTTP/1.1\r\n\r\n", R::Bad, ""},
        {"GET /connect/login_success.html FTP/1.1\r\n\r\n", R::Bad, ""},
        {"GET /connect/login_success.html?\x01 HTTP/1.1\r\n\r\n", R::Bad, ""},
        {"", R::Bad, ""},
    };
    for (const auto& c : cases) {
        std::string target;
        EXPECT_EQ(CLoginRedirectListener::ReadRequest(c.head, target), c.outcome) << c.head;
        EXPECT_EQ(target, c.target) << c.head;
    }
    // Not open, or nobody comes back in time: no session.
    CLoginRedirectListener idle;
    // Starts with a text in it, to show that a failed wait empties the address instead of leaving
    // an old one to be taken for a login.
    std::u16string address = u"x";
    EXPECT_FALSE(idle.WaitForReturn(0, address));
    EXPECT_TRUE(address.empty());
    ASSERT_TRUE(idle.Open());
    EXPECT_NE(idle.Port(), 0);
    EXPECT_FALSE(idle.WaitForReturn(0, address));
}

// A browser double that plays the site at once: it connects to the return
// address the login page names (127.0.0.1 and the listener's port) and
// sends the requests of the case before the login waits.
struct SitePlay {
    static std::vector<std::string>& Requests() {
        static std::vector<std::string> requests;
        return requests;
    }
    static std::string& Opened() {
        static std::string url;
        return url;
    }
    // Returns false when the address names no return port or the connection fails, as a browser
    // that could not be started would.
    static bool Open(const std::string& url) {
        Opened() = url;
        const std::string key = "next=http://127.0.0.1:";
        const size_t at = url.find(key);
        if (at == std::string::npos) return false;
        // std::stoi stops at the first character that is no digit, so
        // "54321/connect/login_success.html" gives port 54321.
        const uint16_t port = uint16_t(std::stoi(url.substr(at + key.size())));
        // Each request has a connection of its own and is sent before the login begins to wait.
        // The connections queue up at the listener in this order, which works only because the
        // listener is already open when the page is opened.
        for (const std::string& request : Requests()) {
            int error = 0;
            const Platform::SocketHandle s = Platform::TcpConnect("127.0.0.1", port, Platform::SocketOptions{}, &error);
            if (s == Platform::kInvalidSocket) return false;
            Platform::SocketSend(s, request.data(), request.size());
            Platform::CloseSocket(s);
        }
        return true;
    }
};

// The login on this machine: the site's page opens with its return pages on
// the listener, and what the browser brings back there decides; a stray
// request is answered and the wait goes on.
TEST_F(SocialNetworkPublishTest, TheBrowserLoginReturnsToAListenerOnThisMachine) {
    const std::string success =
        "GET /connect/login_success.html?session=%7B%22session_key%22%3A%22abc-123%22%2C%22uid%22%3A%22123%22%2C"
        "%22expires%22%3A0%2C%22secret%22%3A%22sec%22%7D HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // In the cancelled case a successful return is queued behind the failure. The login must stop
    // at the first return page it reads and not go on to the success.
    const struct {
        const char* name;
        std::vector<std::string> requests;
        bool signedIn;
    } cases[] = {
        {"signed in", {success}, true},
        {"a stray request first", {"GET /favicon.ico HTTP/1.1\r\n\r\n", "nonsense\r\n\r\n", success}, true},
        {"cancelled", {"GET /connect/login_failure.html HTTP/1.1\r\n\r\n", success}, false},
    };
    const Platform::UrlOpener previous = Platform::SetUrlOpener(&SitePlay::Open);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SitePlay::Requests() = c.requests;
        std::u16string address;
        EXPECT_EQ(Dlg::BrowserLoginOnThisMachine(SLoginRequest{u"https://example.org", u"key0", {}}, address), c.signedIn);
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // address begins with this text.
        const std::string& opened = SitePlay::Opened();
        EXPECT_EQ(opened.rfind("https://example.org/login.php?api_key=key0&connect_display=popup&v=1.0&next=http://"
                               "127.0.0.1:",
                               0),
                  0u)
            << opened;
        EXPECT_NE(opened.find("/connect/login_success.html&cancel_url=http://127.0.0.1:"), std::string::npos) << opened;
        EXPECT_NE(opened.find("/connect/login_failure.html&fbconnect=true&return_session=true"), std::string::npos);
        if (!c.signedIn) continue;
        EXPECT_EQ(address.rfind(u"http://127.0.0.1:", 0), 0u);
        std::u16string key;
        EXPECT_TRUE(Dlg::FindSessionValue(address, u"session_key", key));
        EXPECT_EQ(key, u"abc-123");
    }
    // A host that is no web address is never opened.
    SitePlay::Opened().clear();
    std::u16string address;
    EXPECT_FALSE(Dlg::BrowserLoginOnThisMachine(SLoginRequest{u"file:///etc", u"key0", {}}, address));
    EXPECT_TRUE(SitePlay::Opened().empty());
    // The opener is put back by hand, so the checks above are EXPECT: an ASSERT would return early
    // and leave SitePlay installed for the tests that follow.
    Platform::SetUrlOpener(previous);
}

// Each line holds a code and the check number the helper was given. For code 7 the next line is
// the error text, and its percent signs must arrive unchanged. A wrong number or a malformed line
// ends the reading, so a correct "0 4242" after it is not honoured; an unknown code such as 9 with
// the right number is just passed over.
TEST_F(SocialNetworkPublishTest, TheResultFileDecidesTheReactions) {
    const struct {
        const char* name;
        std::u16string text;
        std::vector<Action> actions;
    } cases[] = {
        {"0 succeeded", u"0 4242\r\n", {{Action::eSendSuccess}}},
        {"1", u"1 4242", {{Action::eText, 80019}}},
        {"2", u"2 4242", {{Action::eSendFail, 0, 3}}},
        {"3", u"3 4242", {{Action::eText, 80003}}},
        {"4", u"4 4242", {{Action::eSendFail, 0, 5}}},
        {"5", u"5 4242", {{Action::eSendFail, 0, 6}}},
        {"6", u"6 4242", {{Action::eText, 80019}}},
        {"7 with its error line", u"7 4242\nbad %s token %n\n", {{Action::eErrorBox, 80021, 0, u"bad %s token %n"}}},
        {"8", u"8 4242", {{Action::eTextAndBox, 80020}, {Action::eOpenRuntimePage}}},
        {"above 8 ignored, reading goes on", u"9 4242\n0 4242", {{Action::eSendSuccess}}},
        {"a wrong check number: centre line only, reading ends", u"0 4241\n0 4242", {{Action::eCentreText, 80019}}},
        {"garbage ends reading", u"\x7f\x7f\x7f\n0 4242", {}},
        {"three parts end reading", u"0 4242 1\n0 4242", {}},
        {"empty", u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dlg::ReadPublishResult(c.text, 4242), c.actions);
    }
}

TEST_F(SocialNetworkPublishTest, AJobStartsTheHelperInAPrivateFolderAndQueuesItsResult) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_EQ(m_pDlg->IsNetFramework35Installed(), 1);
    // The job's waits advance this test clock, so 31 seconds of waiting can be measured without
    // spending them.
    PlatformClockScope clock;
    SetSession(u"123", u"abc-123", u"sec");
    m_Helper.result = "0 4242\n";
    // Only queues the job. The helper has not been started and nothing has been sent until the
    // kept jobs are run.
    EXPECT_EQ(m_pDlg->PublishToWall(0, 0), 0);
    ASSERT_EQ(KeptJobs().size(), 1u);
    Sent();
    RunKeptJobs();
    // The path is compared in resolved form, since the temporary folder may itself be reached
    // through a link.
    EXPECT_EQ(m_Helper.program, std::filesystem::weakly_canonical(m_HelperPath));
    ASSERT_EQ(m_Helper.arguments.size(), 14u);
    EXPECT_EQ(m_Helper.arguments[0], "Publish");
    EXPECT_EQ((std::vector<std::string>(m_Helper.arguments.begin() + 1, m_Helper.arguments.begin() + 6)),
              (std::vector<std::string>{"key0", "secret0", "123", "abc-123", "sec"}));
    EXPECT_EQ(m_Helper.arguments[6], "text 80005");
    EXPECT_EQ(m_Helper.arguments[12], "Play now");
    // The check number is the last argument, and the helper must write it into its result file.
    // The fake's "0 4242" matches it, so the success counts.
    EXPECT_EQ(m_Helper.arguments[13], "4242");
    EXPECT_NE(m_Helper.folder, std::filesystem::current_path());
    EXPECT_FALSE(std::filesystem::exists(m_Helper.folder));  // removed after the job
    EXPECT_TRUE(Sent().Sent().empty());  // nothing from the job's thread
    // The job has only queued its outcome; this call, made on the main thread in the game, sends
    // it as 81/2. The four zero bytes of the payload stand for success.
    m_pDlg->RunQueuedActions();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 2);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0, 0, 0, 0}));

    // No file after 11 tries (1 s, then ten waits of 3 s): nothing.
    m_Helper.result.clear();
    const uint32_t before = clock.Clock().tickMs;
    m_pDlg->PublishToWall(0, 0);
    Sent().Clear();
    RunKeptJobs();
    m_pDlg->RunQueuedActions();
    // The first look comes after 1000 ms and ten more follow 3000 ms apart, 31000 ms in all. This
    // also proves that the job ran, since sending nothing would look the same if it had been
    // skipped.
    EXPECT_EQ(clock.Clock().tickMs - before, 1000u + 10u * 3000u);
    EXPECT_TRUE(Sent().Sent().empty());

    // The library or the helper missing: their texts, the helper never runs.
    std::filesystem::remove(m_HelperPath.parent_path() / "Facebook.dll");
    // Clears the arguments of the run before, so that an empty list shows Start was not called
    // this time.
    m_Helper.arguments.clear();
    m_pDlg->PublishToWall(0, 0);
    RunKeptJobs();
    EXPECT_TRUE(m_Helper.arguments.empty());
    EXPECT_EQ(m_pDlg->m_pShared->Take(), (std::vector<Action>{{Action::eCentreText, 80017}}));
}

TEST_F(SocialNetworkPublishTest, TheHelperComesOnlyFromAnAbsolutePathInsideTheTree) {
    ASSERT_NE(m_pDlg, nullptr);
    // Names a file beside the tree, not in it. The path alone must be enough to refuse it.
    const std::filesystem::path outside = std::filesystem::temp_directory_path() / "cs";
    // Key and secret decide whether publishing is available; the helper's path decides whether the
    // runtime counts as installed. The two are independent, as the row without a secret shows:
    // unavailable, yet with a usable helper. The path with "/../../" begins with the tree's own
    // folder, so comparing beginnings without resolving the dots would let it through.
    const struct {
        const char* name;
        std::string settings;
        bool available, runtime;
        const char16_t* logged;
    } cases[] = {
        {"inside the tree", "HELPERPROGRAM=" + m_HelperPath.string() + "\nAPPKEY0=k\nAPPSECRET0=s\n", true, true, nullptr},
        {"a relative path", "HELPERPROGRAM=Tools/cs\nAPPKEY0=k\nAPPSECRET0=s\n", true, false, u"HELPERPROGRAM"},
        {"outside the tree", "HELPERPROGRAM=" + outside.string() + "\nAPPKEY0=k\nAPPSECRET0=s\n", true, false,
         u"HELPERPROGRAM"},
        {"up and out", "HELPERPROGRAM=" + m_Tree.Game().string() + "/../../cs\nAPPKEY0=k\nAPPSECRET0=s\n", true, false,
         u"HELPERPROGRAM"},
        {"no secret: unavailable", "HELPERPROGRAM=" + m_HelperPath.string() + "\nAPPKEY0=k\n", false, true, nullptr},
        {"the sample's empty keys", "HELPERPROGRAM=\nAPPKEY0=\nAPPSECRET0=\n", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        WriteSettings(c.settings);
        m_pDlg->LoadSettings();
        EXPECT_EQ(m_pDlg->m_pShared->m_bAvailable != 0, c.available);
        EXPECT_EQ(m_pDlg->IsNetFramework35Installed() != 0, c.runtime);
        // A row without a text makes no claim about the log.
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
    }
    // Without the runtime, publishing shows text 80004 and opens the page.
    RecordingUrlOpener opener;
    WriteSettings("APPKEY0=k\nAPPSECRET0=s\nRUNTIMEPAGE=https://example.org/runtime\n");
    m_pDlg->LoadSettings();
    KLogCapture log;
    // The result is 0 here too, although no job is queued; the empty job list is what shows that
    // publishing stopped.
    EXPECT_EQ(m_pDlg->PublishToWall(0, 0), 0);
    EXPECT_TRUE(KeptJobs().empty());
    EXPECT_TRUE(log.Contains(u"text 80004")) << log.Dump();
    EXPECT_EQ(RecordingUrlOpener::Opened(), (std::vector<std::string>{"https://example.org/runtime"}));
}

}  // namespace
