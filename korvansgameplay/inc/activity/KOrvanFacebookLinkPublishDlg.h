#pragma once
// KOrvanFacebookLinkPublishDlg: the social-network publishing window (dialog
// kind 0x613). It holds the player's social-network session (kept by the
// game server, main type 81), the texts of the next story and the two
// worker jobs: the session job, which signs the player in through the
// browser login (the player's browser on the site's login page, which
// returns to a listener on 127.0.0.1: CLoginRedirectListener) and stores
// the session on the server (81/0), and the
// publishing job, which hands a story to the helper program and reads its
// result file "fb.dat" (81/2 reports it).
//
// Threads: the worker jobs never touch a window, a manager or the bridge.
// Everything they want shown or sent (chat, centre and box texts, the
// runtime page, 81/0 and 81/2) is queued and carried out on the main thread
// by the window's tick (it ticks while hidden too). The job lock serialises
// publishing jobs; the session strings have a lock of their own, held only
// while they are copied, so a server message never waits for a job. The
// jobs share a state object with the window, so a window destroyed while a
// job runs leaves the job nothing to reach but that state.
//
// Safety: the helper starts from one configured absolute path inside the
// game tree (never the working folder or PATH), with its arguments as an
// argument list, in a private folder made for the job, where its result
// file is read and which is removed after. The application keys and
// secrets are settings (empty in the sample); no secret, session key or
// helper argument is ever logged.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Activity_FacebookLinkPublish.h"
#include "ui/KDialogBase.h"

class CMessageReader;
class CMessageWriter;
class KButtonBase;

// A visible action or a message a worker job leaves for the main thread.
struct SSocialNetworkAction {
    enum EKind : int32_t {
        eText,            // the string's text as a chat line and a centre line
        eCentreText,      // the string's text as a centre line only
        eTextAndBox,      // the string's text as a chat line and in a message box
        eErrorBox,        // string 80021 with the helper's error line as its argument, in a box
        eSendSuccess,     // 81/2 result 0
        eSendFail,        // 81/2 with the code, the top panel's button off
        eOpenRuntimePage, // the runtime download page
        eSaveSession,     // the new session into the window, then 81/0
    };
    SSocialNetworkAction() = default;
    SSocialNetworkAction(EKind kind, uint32_t stringId = 0, int32_t code = 0, std::u16string text = {})
        : m_eKind(kind), m_dwStringID(stringId), m_nCode(code), m_strText(std::move(text)) {}

    EKind m_eKind = eText;
    uint32_t m_dwStringID = 0;
    int32_t m_nCode = 0;
    std::u16string m_strText;  // eErrorBox
    std::u16string m_strUserID, m_strSessionKey, m_strSessionSecret;  // eSaveSession
    bool operator==(const SSocialNetworkAction&) const = default;
};

// One publication: made on the main thread with everything the job needs.
struct SPublishJob {
    int32_t m_nMode = 0;        // 0 link story, 1 event-tip story
    int32_t m_nEventTipID = 0;  // mode 1
    int32_t m_bWaitResult = 0;  // mode 0 only
    std::u16string m_strStory[7];
    std::u16string m_strAppKey, m_strAppSecret;
    std::filesystem::path m_Helper;
    std::filesystem::path m_Library;
};

// One browser login: made on the main thread with what the session job
// needs to open the login page.
struct SLoginRequest {
    std::u16string m_strHost;    // the site, "https://..." (a setting)
    std::u16string m_strAppKey;
    // The program that opens the page in place of the desktop's opener
    // (LOGINPROGRAM: absolute, inside the game tree); empty: the desktop's.
    std::filesystem::path m_Program;
};

// What the window and its jobs share.
struct SSocialNetworkShared {
    std::mutex m_JobLock;      // one publishing job at a time
    std::mutex m_SessionLock;  // the session strings, only while copied
    std::u16string m_strUserID, m_strSessionKey, m_strSessionSecret;
    std::mutex m_QueueLock;
    std::vector<SSocialNetworkAction> m_vecQueue;
    std::atomic<int32_t> m_bAvailable{0};

    void Post(SSocialNetworkAction action);
    std::vector<SSocialNetworkAction> Take();
};

class KOrvanFacebookLinkPublishDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFacebookLinkPublishDlg)
public:
    static constexpr uint16_t kKind = eDialog_FacebookLinkPublishDlg;
    static constexpr const char16_t* kSettingsPath = u"..\\Game\\SocialNetwork.INI";
    static constexpr const char16_t* kSettingsSection = u"SOCIALNETWORK";
    static constexpr const char* kResultFile = "fb.dat";
    static constexpr size_t kKeyPartMax = 36;
    static constexpr size_t kSecretMax = 32;
    static constexpr size_t kStoredSessionBytes = 83;
    static constexpr int32_t kResultTries = 11;
    static constexpr uint32_t kResultWaitMs = 3000;
    static constexpr uint32_t kStartWaitMs = 1000;

    KOrvanFacebookLinkPublishDlg();
    ~KOrvanFacebookLinkPublishDlg() override;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;

    static KOrvanFacebookLinkPublishDlg* Find();

    // The region's key and secret and the other settings; the window is
    // available only with both.
    void LoadSettings();
    // The helper runtime is present: 1 when the configured helper is an
    // executable file inside the game tree, else 0.
    int32_t IsNetFramework35Installed() const;

    void OnClose();
    void OnCreateFacebookConnect();
    // 81/4: the stored session (at least 83 bytes; else false, logged).
    bool GetFBDataFromServer(CMessageReader& payload);
    // 81/0 from the session: false (nothing sent) for a key part over 36
    // characters or a secret over 32.
    bool SaveFBDataToServer();
    static bool BuildSaveMessage(const std::u16string& userId, const std::u16string& sessionKey,
                                 const std::u16string& secret, CMessageWriter& out);
    void SendPublishSuccessToServer();
    void SendPublishFailToServer(int32_t code);
    // Mode 0 and 1 fill the story texts and return 0; a mode above 1
    // returns mode - 1 and changes nothing.
    int32_t PreparePublishContent(int32_t mode, int32_t eventTipId);
    int32_t PublishToWall(int32_t mode, int32_t eventTipId);
    // Carries out what the jobs queued (main thread).
    void RunQueuedActions();
    void RunAction(const SSocialNetworkAction& action);

    // ---- the jobs (worker threads; public for the tests) ----
    static void PublishToWallThread(std::shared_ptr<SSocialNetworkShared> shared, std::unique_ptr<SPublishJob> job);
    static void GetSessionThread(std::shared_ptr<SSocialNetworkShared> shared, SLoginRequest request);
    // The login page's address with its return pages on returnHost.
    static std::u16string LoginAddress(const std::u16string& host, const std::u16string& appKey,
                                       const std::u16string& returnHost);
    // The login the game uses: a listener on 127.0.0.1 for the return
    // pages, the page opened (the request's program, else the desktop's
    // opener, Platform::OpenUrl), then at most kLoginWaitMs for the return.
    static bool BrowserLoginOnThisMachine(const SLoginRequest& request, std::u16string& successUrl);
    static constexpr int32_t kLoginWaitMs = 300000;
    // The helper's arguments: the key, the secret, the user id, the session
    // key and secret, the seven story texts and the check number.
    static std::vector<std::string> HelperArguments(const SPublishJob& job, const std::u16string& userId,
                                                    const std::u16string& sessionKey, const std::u16string& secret,
                                                    int32_t check);
    // The reactions to the result file's text (UTF-16 lines "code check").
    static std::vector<SSocialNetworkAction> ReadPublishResult(const std::u16string& text, int32_t check);
    // The value of a key in the login's success address: after the first
    // run of percent escapes behind the key, up to the next "%" or the end.
    static bool FindSessionValue(const std::u16string& url, const std::u16string& key, std::u16string& value);

    // Platform seams, replaced by the tests.
    using BrowserLogin = bool (*)(const SLoginRequest& request, std::u16string& successUrl);
    using ProgramStarter = bool (*)(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                    const std::filesystem::path& folder);
    using JobStarter = void (*)(std::function<void()> job);
    using CheckNumberSource = int32_t (*)();
    static BrowserLogin s_pfnBrowserLogin;  // default: BrowserLoginOnThisMachine
    static ProgramStarter s_pfnStartProgram;
    static JobStarter s_pfnStartJob;        // default: a detached thread
    static CheckNumberSource s_pfnCheckNumber;

    KButtonBase* m_pConnectButton = nullptr;
    KWindowBase* m_pChild1 = nullptr;
    KWindowBase* m_pChild2 = nullptr;
    KButtonBase* m_pCloseButton = nullptr;
    KBasicString m_strStory[7];
    uint32_t m_dwLinkWord = 0;  // the server reports the account as linked
    int32_t m_bPublished = 0;   // while set, no link story is published
    int32_t m_bTold = 0;
    KBasicString m_strRuntimePage;
    KBasicString m_strWebHost;
    std::filesystem::path m_Helper;  // absolute, inside the game tree; empty: none
    std::filesystem::path m_LoginProgram;  // LOGINPROGRAM, checked as the helper; empty: the desktop's opener
    KBasicString m_strAppKey, m_strAppSecret;
    // The link state the top panel's social-network button shows: 1 linked
    // (its click opens the cancel window), 0 not (it opens this window).
    int32_t m_bLinked = 0;
    std::vector<std::pair<int32_t, int32_t>> m_vecPublished;  // (mode, id) of every job started
    std::shared_ptr<SSocialNetworkShared> m_pShared;
};
