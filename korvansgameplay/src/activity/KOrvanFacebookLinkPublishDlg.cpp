#include "activity/KOrvanFacebookLinkPublishDlg.h"

#include "core/KException.h"

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

#include "activity/KOrvanTopPanel.h"
#include "activity/LoginRedirectListener.h"
#include "base/LoginWorldHooks.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/KWideChar.h"
#include "core/KWideFormat.h"
#include "core/LogManager.h"
#include "files/KConfigTokenBase.h"
#include "files/KSystemConfig.h"
#include "base/KPlayerFace.h"
#include "npc/EventTipManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "PlatformClock.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformText.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanFacebookLinkPublishDlg, KDialogBase, 0)

namespace {

constexpr uint8_t kSocialRoute = 3;
constexpr uint8_t kEscapeKey = 1;

// The texts of the stories and the reactions.
enum : uint32_t {
    kTextPublishedBefore = 80000,
    kTextHelperFailed = 80003,
    kTextRuntimeMissing = 80004,
    kTextStoryTitle = 80005,
    kTextStoryLink = 80006,
    kTextStoryCaption = 80007,
    kTextStoryAction = 80008,
    kTextStoryBody = 80009,
    kTextSignIn = 80015,
    kTextRuntimeFailed = 80016,
    kTextLibraryMissing = 80017,
    kTextHelperMissing = 80018,
    kTextWrongResult = 80019,
    kTextRuntimeOld = 80020,
    kTextHelperError = 80021,
};

std::u16string PublishStringText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return std::u16string(text.View());
}

void ShowCentre(uint32_t id) {
    if (!KWindowManager::Exists()) return;
    auto* centre = KWindowManager::Instance()->FindDialog<KOrvanCenterInfoDlg>(KOrvanCenterInfoDlg::kKind);
    const SStringInfo* info = nullptr;
    if (!centre || !CStringInfoManager::Exists() || CStringInfoManager::Instance()->GetStringInfo(id, info) != 0 || !info)
        return;
    centre->ShowCenterInfo(*info->m_pstrText, int32_t(info->m_byCenterMessageType));
}

void ShowChat(const std::u16string& text) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

void ShowBox(const std::u16string& text) {
    if (!KWindowManager::Exists()) return;
    const KBasicString box(text.c_str());
    KWindowManager::Instance()->MessageBox(&box, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
}

void SetTopPanelButton(int32_t on) {
    if (KOrvanTopPanel* panel = KOrvanTopPanel::Find()) panel->SetFacebookBtnState(on);
}

// An 8-bit text field of the wire: each character the low byte of its
// UTF-16 unit.
std::string Narrow(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out += char(uint8_t(c));
    return out;
}

std::u16string Widen(const uint8_t* bytes, size_t field) {
    std::u16string out;
    for (size_t i = 0; i < field && bytes[i]; ++i) out += char16_t(bytes[i]);
    return out;
}

void DefaultStartJob(std::function<void()> job) { std::thread(std::move(job)).detach(); }


bool DefaultStartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder) {
    return Platform::StartProgram(program.string(), arguments, folder.string());
}

int32_t DefaultCheckNumber() {
    std::minstd_rand generator(Platform::TickCountMs());
    return int32_t(generator() % (Platform::kRandMax + 1));
}

bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    using std::filesystem::perms;
    return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

// A folder of the job's own, readable by this user only; empty on failure.
std::filesystem::path MakeJobFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::minstd_rand generator(Platform::TickCountMs() ^ uint32_t(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path folder = base / ("korvans-publish-" + std::to_string(generator()));
        if (std::filesystem::create_directory(folder, error) && !error) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            return folder;
        }
    }
    return {};
}

// The result file's text: UTF-16 with or without its byte-order mark.
bool ReadUtf16File(const std::filesystem::path& path, std::u16string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    text.clear();
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
    return true;
}

}  // namespace

KOrvanFacebookLinkPublishDlg::BrowserLogin KOrvanFacebookLinkPublishDlg::s_pfnBrowserLogin =
    &KOrvanFacebookLinkPublishDlg::BrowserLoginOnThisMachine;
KOrvanFacebookLinkPublishDlg::ProgramStarter KOrvanFacebookLinkPublishDlg::s_pfnStartProgram = &DefaultStartProgram;
KOrvanFacebookLinkPublishDlg::JobStarter KOrvanFacebookLinkPublishDlg::s_pfnStartJob = &DefaultStartJob;
KOrvanFacebookLinkPublishDlg::CheckNumberSource KOrvanFacebookLinkPublishDlg::s_pfnCheckNumber = &DefaultCheckNumber;

// ---- the shared state ----

void SSocialNetworkShared::Post(SSocialNetworkAction action) {
    K_GUARD_BEGIN
    std::lock_guard<std::mutex> hold(m_QueueLock);
    m_vecQueue.push_back(std::move(action));
    K_GUARD_END(u"SSocialNetworkShared::Post")
}

std::vector<SSocialNetworkAction> SSocialNetworkShared::Take() {
    K_GUARD_BEGIN
    std::lock_guard<std::mutex> hold(m_QueueLock);
    std::vector<SSocialNetworkAction> taken;
    taken.swap(m_vecQueue);
    return taken;
    K_GUARD_END(u"SSocialNetworkShared::Take")
}

// ---- the window ----

KOrvanFacebookLinkPublishDlg::KOrvanFacebookLinkPublishDlg() : m_pShared(std::make_shared<SSocialNetworkShared>()) {}

KOrvanFacebookLinkPublishDlg::~KOrvanFacebookLinkPublishDlg() {
    if (m_pShared) m_pShared->m_bAvailable = 0;  // a job still running finds nothing to do
}

void KOrvanFacebookLinkPublishDlg::class_PropertiesSetup() {}

KOrvanFacebookLinkPublishDlg* KOrvanFacebookLinkPublishDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanFacebookLinkPublishDlg>(kKind);
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::Find")
}

void KOrvanFacebookLinkPublishDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    m_pConnectButton = children.Take<KButtonBase>();
    m_pChild1 = children.Next();
    m_pChild2 = children.Next();
    m_pCloseButton = children.Take<KButtonBase>();
    BindClick(m_pConnectButton, [this] { OnCreateFacebookConnect(); });
    BindClick(m_pCloseButton, [this] { OnClose(); });
    LoadSettings();
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::InitWindow")
}

void KOrvanFacebookLinkPublishDlg::LoadSettings() {
    K_GUARD_BEGIN
    m_strAppKey = m_strAppSecret = m_strRuntimePage = m_strWebHost = KBasicString();
    m_Helper.clear();
    m_LoginProgram.clear();
    m_pShared->m_bAvailable = 0;
    // No settings file (the sample has none): publishing unavailable, quietly.
    std::error_code missing;
    if (!std::filesystem::exists(Platform::ResolveGamePath(std::u16string_view(kSettingsPath)), missing)) return;
    KConfigTokenBase settings;
    if (settings.LoadFileData(kSettingsPath, 0) != 0) return;
    const KBasicString section(kSettingsSection);
    auto value = [&](const std::u16string& key) {
        KBasicString out;
        settings.GetVarValue(section, KBasicString(key.c_str()), out);
        return out;
    };
    const int32_t region = KSystemConfig::LoadedRegionNo();
    const std::u16string suffix = Platform::Utf8ToUtf16(std::to_string(region));
    const KBasicString key = value(u"APPKEY" + suffix);
    const KBasicString secret = value(u"APPSECRET" + suffix);
    m_strRuntimePage = value(u"RUNTIMEPAGE");
    m_strWebHost = value(u"WEBHOST");
    // A program named by the settings: an absolute path inside the game tree.
    auto program = [&](const char16_t* key, const char16_t* refusal) {
        const KBasicString named = value(key);
        if (named.IsEmpty()) return std::filesystem::path();
        const std::filesystem::path path(Platform::Utf16ToUtf8(named.View()));
        std::error_code error;
        const std::filesystem::path root = std::filesystem::weakly_canonical(Platform::GetGameFolder().parent_path(), error);
        const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
        const auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
        if (path.is_absolute() && !error && rootEnd == root.end()) return real;
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanFacebookLinkPublishDlg: %s must be an absolute path inside the game "
                                            u"tree; %s\n",
                                            key, refusal);
        return std::filesystem::path();
    };
    m_Helper = program(u"HELPERPROGRAM", u"publishing stays off");
    m_LoginProgram = program(u"LOGINPROGRAM", u"the login opens in the desktop's browser");
    if (key.IsEmpty() || secret.IsEmpty()) return;
    m_strAppKey = key;
    m_strAppSecret = secret;
    m_pShared->m_bAvailable = 1;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::LoadSettings")
}

int32_t KOrvanFacebookLinkPublishDlg::IsNetFramework35Installed() const {
    K_GUARD_BEGIN
    return !m_Helper.empty() && IsExecutableFile(m_Helper) ? 1 : 0;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::IsNetFramework35Installed")
}

void KOrvanFacebookLinkPublishDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pSpellTile && m_pSpellTile->Count() > 0)
        m_pSpellTile->DrawSpellTile(float(origin.x + m_nX), float(origin.y + m_nY), float(m_nWidth), float(m_nHeight),
                                    1.0f, 1.0f, 0, KColor{GetAlphaLevel(0), 255, 255, 255}, 1, -1, 1);
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::RenderWindow")
}

void KOrvanFacebookLinkPublishDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    RunQueuedActions();
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::TickWindow")
}

int KOrvanFacebookLinkPublishDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::OnLButtonDown")
}

int KOrvanFacebookLinkPublishDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != kEscapeKey) return 0;
    OnCancel();
    return 1;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::OnKey")
}

int KOrvanFacebookLinkPublishDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);  // the queue runs while hidden
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return rc;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::OnShowWindow")
}

void KOrvanFacebookLinkPublishDlg::OnCancel() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::OnCancel") }
void KOrvanFacebookLinkPublishDlg::OnClose() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::OnClose") }

std::u16string KOrvanFacebookLinkPublishDlg::LoginAddress(const std::u16string& host, const std::u16string& appKey,
                                                          const std::u16string& returnHost) {
    return host + u"/login.php?api_key=" + appKey + u"&connect_display=popup&v=1.0&next=" + returnHost +
           u"/connect/login_success.html&cancel_url=" + returnHost +
           u"/connect/login_failure.html&fbconnect=true&return_session=true&req_perms=status_update,offline_access";
}

bool KOrvanFacebookLinkPublishDlg::BrowserLoginOnThisMachine(const SLoginRequest& request, std::u16string& successUrl) {
    K_GUARD_BEGIN
    CLoginRedirectListener listener;
    if (!listener.Open()) return false;
    const std::string page =
        Platform::Utf16ToUtf8(LoginAddress(request.m_strHost, request.m_strAppKey, listener.ReturnHost()));
    // Only a web address goes to a browser (the host is a setting).
    if (!Platform::IsOpenableUrl(page)) return false;
    const bool opened = request.m_Program.empty() ? Platform::OpenUrl(page)
                                                  : Platform::StartProgram(request.m_Program.string(), {"Login", page});
    return opened && listener.WaitForReturn(kLoginWaitMs, successUrl);
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::BrowserLoginOnThisMachine")
}

void KOrvanFacebookLinkPublishDlg::OnCreateFacebookConnect() {
    K_GUARD_BEGIN
    SLoginRequest request;
    request.m_strHost = std::u16string(m_strWebHost.View());
    request.m_strAppKey = std::u16string(m_strAppKey.View());
    request.m_Program = m_LoginProgram;
    std::shared_ptr<SSocialNetworkShared> shared = m_pShared;
    s_pfnStartJob([shared, request] { GetSessionThread(shared, request); });
    ShowWindow(eShow_Hide, 0);
    ShowBox(PublishStringText(kTextSignIn));
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::OnCreateFacebookConnect")
}

bool KOrvanFacebookLinkPublishDlg::FindSessionValue(const std::u16string& url, const std::u16string& key,
                                                    std::u16string& value) {
    K_GUARD_BEGIN
    const size_t at = url.find(key);
    if (key.empty() || at == std::u16string::npos) return false;
    size_t i = url.find(u'%', at + key.size());
    if (i == std::u16string::npos) return false;
    while (i < url.size() && url[i] == u'%') i += 3;  // the run of escapes
    if (i > url.size()) return false;
    const size_t end = url.find(u'%', i);
    value = url.substr(i, end == std::u16string::npos ? std::u16string::npos : end - i);
    return true;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::FindSessionValue")
}

void KOrvanFacebookLinkPublishDlg::GetSessionThread(std::shared_ptr<SSocialNetworkShared> shared, SLoginRequest request) {
    K_GUARD_BEGIN
    std::u16string address;
    if (!shared || !s_pfnBrowserLogin(request, address)) return;  // no browser login: silent
    std::u16string expires, uid, key, secret;
    if (!FindSessionValue(address, u"expires", expires) || expires != u"0") return;
    if (!FindSessionValue(address, u"uid", uid) || !FindSessionValue(address, u"session_key", key) ||
        !FindSessionValue(address, u"secret", secret))
        return;
    SSocialNetworkAction save;
    save.m_eKind = SSocialNetworkAction::eSaveSession;
    save.m_strUserID = uid;
    save.m_strSessionKey = key;
    save.m_strSessionSecret = secret;
    shared->Post(std::move(save));
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::GetSessionThread")
}

bool KOrvanFacebookLinkPublishDlg::GetFBDataFromServer(CMessageReader& payload) {
    K_GUARD_BEGIN
    if (payload.Remaining() < kStoredSessionBytes) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanFacebookLinkPublishDlg::GetFBDataFromServer: %d bytes, %d needed, "
                                            u"message dropped\n",
                                            int32_t(payload.Remaining()), int32_t(kStoredSessionBytes));
        return false;
    }
    const uint8_t* bytes = payload.Current();
    uint64_t uid = 0;
    for (int i = 7; i >= 0; --i) uid = uid << 8 | bytes[i];
    const std::u16string userId = Platform::Utf8ToUtf16(std::to_string(uid));
    {
        std::lock_guard<std::mutex> hold(m_pShared->m_SessionLock);
        m_pShared->m_strUserID = userId;
        m_pShared->m_strSessionKey = Widen(bytes + 8, 37) + u"-" + userId;
        m_pShared->m_strSessionSecret = Widen(bytes + 45, 35);
    }
    m_dwLinkWord = bytes[80];
    m_bPublished = bytes[81];
    m_bTold = bytes[82];
    payload.Skip(kStoredSessionBytes);
    return true;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::GetFBDataFromServer")
}

bool KOrvanFacebookLinkPublishDlg::BuildSaveMessage(const std::u16string& userId, const std::u16string& sessionKey,
                                                    const std::u16string& secret, CMessageWriter& out) {
    K_GUARD_BEGIN
    const size_t dash = sessionKey.find(u'-');
    const std::string part = Narrow(sessionKey.substr(0, dash));
    const std::string narrowSecret = Narrow(secret);
    if (part.size() > kKeyPartMax || narrowSecret.size() > kSecretMax) return false;
    uint64_t uid = 0;
    for (char16_t c : userId) {
        if (c < u'0' || c > u'9') break;
        uid = uid * 10 + uint64_t(c - u'0');
    }
    WriteProtoHeader(out, kSocialRoute, eMainFuncType_SocialNetwork, 0);
    out.WriteU64(uid);
    out.WriteBytes(part.data(), part.size());
    out.WriteZeros(kKeyPartMax - part.size() + 1);
    out.WriteBytes(narrowSecret.data(), narrowSecret.size());
    out.WriteZeros(kSecretMax - narrowSecret.size() + 1);
    out.WriteZeros(6);
    return true;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::BuildSaveMessage")
}

bool KOrvanFacebookLinkPublishDlg::SaveFBDataToServer() {
    K_GUARD_BEGIN
    std::u16string uid, key, secret;
    {
        std::lock_guard<std::mutex> hold(m_pShared->m_SessionLock);
        uid = m_pShared->m_strUserID;
        key = m_pShared->m_strSessionKey;
        secret = m_pShared->m_strSessionSecret;
    }
    CMessageWriter message;
    if (!BuildSaveMessage(uid, key, secret, message)) return false;
    return SendGameMessage(message, false) == 0;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::SaveFBDataToServer")
}

void KOrvanFacebookLinkPublishDlg::SendPublishSuccessToServer() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kSocialRoute, eMainFuncType_SocialNetwork, 2);
    message.WriteU8(0);
    message.WriteZeros(3);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::SendPublishSuccessToServer")
}

void KOrvanFacebookLinkPublishDlg::SendPublishFailToServer(int32_t code) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kSocialRoute, eMainFuncType_SocialNetwork, 2);
    message.WriteU8(uint8_t(code));
    message.WriteZeros(3);
    SendGameMessage(message, false);
    SetTopPanelButton(0);
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::SendPublishFailToServer")
}

int32_t KOrvanFacebookLinkPublishDlg::PreparePublishContent(int32_t mode, int32_t eventTipId) {
    K_GUARD_BEGIN
    if (mode > 1) return mode - 1;
    auto set = [&](int index, uint32_t id) { m_strStory[index - 1] = KBasicString(PublishStringText(id).c_str()); };
    if (mode == 0) {
        set(1, kTextStoryTitle);
        set(2, kTextStoryLink);
        set(4, kTextStoryCaption);
        set(5, kTextStoryLink);
        set(6, kTextStoryLink);
        set(7, kTextStoryAction);
        // Text 3: the story's format with the player's job level, level,
        // world name and character type, typed.
        const KPlayerFace player = KPlayerFace::MainPlayer();
        const int32_t jobLevel = player ? player.GetJobLevel() : 0;
        const uint8_t level = player ? player.GetLev() : 0;
        const int32_t charType = player ? int32_t(player.GetCharacterType()) : 0;
        const KBasicString world = SLoginWorldHooks::WorldName();
        const std::u16string format = PublishStringText(kTextStoryBody);
        std::u16string body = WideFormat(format.c_str(), jobLevel, int32_t(level), world.c_str(), charType);
        if (!KSystemConfig::IsEnglishRegionLoaded()) std::erase(body, u' ');
        m_strStory[2] = KBasicString(body.c_str());
        return 0;
    }
    if (!CEventTipManager::Exists()) return 0;
    const SEventTipData* tip = CEventTipManager::Instance()->GetEventTipDatabyID(uint16_t(eventTipId));
    if (!tip) return 0;
    m_strStory[0] = tip->m_strSubject;
    m_strStory[2] = KBasicString(PublishStringText(uint32_t(std::max(tip->m_nContentID, 0))).c_str());
    set(2, kTextStoryLink);
    set(5, kTextStoryLink);
    set(6, kTextStoryLink);
    set(4, kTextStoryCaption);
    set(7, kTextStoryAction);
    return 0;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::PreparePublishContent")
}

int32_t KOrvanFacebookLinkPublishDlg::PublishToWall(int32_t mode, int32_t eventTipId) {
    K_GUARD_BEGIN
    if (mode == 0 && m_bPublished) return 0;
    if (!IsNetFramework35Installed()) {
        const std::u16string text = PublishStringText(kTextRuntimeMissing);
        ShowChat(text);
        ShowBox(text);
        RunAction({SSocialNetworkAction::eOpenRuntimePage});
        return 0;
    }
    if (mode == 1 && eventTipId == 0) return 0;
    if (mode > 1) return mode - 1;
    // The texts are made here, on the main thread, which owns the string
    // tables and the player: the job gets its copies.
    PreparePublishContent(mode, eventTipId);
    auto job = std::make_unique<SPublishJob>();
    job->m_nMode = mode;
    job->m_nEventTipID = eventTipId;
    job->m_bWaitResult = mode == 0 ? 1 : 0;
    for (int i = 0; i < 7; ++i) job->m_strStory[i] = std::u16string(m_strStory[i].View());
    job->m_strAppKey = std::u16string(m_strAppKey.View());
    job->m_strAppSecret = std::u16string(m_strAppSecret.View());
    job->m_Helper = m_Helper;
    job->m_Library = m_Helper.parent_path() / "Facebook.dll";
    m_vecPublished.emplace_back(mode, eventTipId);
    std::shared_ptr<SSocialNetworkShared> shared = m_pShared;
    auto owned = std::make_shared<std::unique_ptr<SPublishJob>>(std::move(job));
    s_pfnStartJob([shared, owned] { PublishToWallThread(shared, std::move(*owned)); });
    return 0;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::PublishToWall")
}

std::vector<std::string> KOrvanFacebookLinkPublishDlg::HelperArguments(const SPublishJob& job, const std::u16string& userId,
                                                                       const std::u16string& sessionKey,
                                                                       const std::u16string& secret, int32_t check) {
    K_GUARD_BEGIN
    std::vector<std::string> args{"Publish",
                                  Platform::Utf16ToUtf8(job.m_strAppKey),
                                  Platform::Utf16ToUtf8(job.m_strAppSecret),
                                  Platform::Utf16ToUtf8(userId),
                                  Platform::Utf16ToUtf8(sessionKey),
                                  Platform::Utf16ToUtf8(secret)};
    for (const std::u16string& text : job.m_strStory) args.push_back(Platform::Utf16ToUtf8(text));
    args.push_back(std::to_string(check));
    return args;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::HelperArguments")
}

std::vector<SSocialNetworkAction> KOrvanFacebookLinkPublishDlg::ReadPublishResult(const std::u16string& text, int32_t check) {
    K_GUARD_BEGIN
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        if (end < text.size() || !line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    std::vector<SSocialNetworkAction> out;
    auto text_ = [&](SSocialNetworkAction::EKind kind, uint32_t id) { out.push_back({kind, id}); };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::u16string> parts;
        size_t at = 0;
        const std::u16string& line = lines[i];
        while (at < line.size()) {
            const size_t space = line.find(u' ', at);
            const size_t end = space == std::u16string::npos ? line.size() : space;
            if (end > at) parts.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        auto number = [](const std::u16string& word, int32_t& value) {
            if (word.empty() || word.size() > 9) return false;
            value = 0;
            for (char16_t c : word) {
                if (c < u'0' || c > u'9') return false;
                value = value * 10 + int32_t(c - u'0');
            }
            return true;
        };
        int32_t code = 0, lineCheck = 0;
        if (parts.size() != 2 || !number(parts[0], code) || !number(parts[1], lineCheck)) break;  // garbage ends it
        if (lineCheck != check) {
            text_(SSocialNetworkAction::eCentreText, kTextWrongResult);
            break;
        }
        switch (code) {
        case 0: out.push_back({SSocialNetworkAction::eSendSuccess}); break;
        case 1:
        case 6: text_(SSocialNetworkAction::eText, kTextWrongResult); break;
        case 2: out.push_back({SSocialNetworkAction::eSendFail, 0, 3}); break;
        case 3: text_(SSocialNetworkAction::eText, kTextHelperFailed); break;
        case 4: out.push_back({SSocialNetworkAction::eSendFail, 0, 5}); break;
        case 5: out.push_back({SSocialNetworkAction::eSendFail, 0, 6}); break;
        case 7: {
            SSocialNetworkAction error{SSocialNetworkAction::eErrorBox, kTextHelperError};
            if (i + 1 < lines.size()) error.m_strText = lines[++i];
            out.push_back(std::move(error));
            break;
        }
        case 8:
            text_(SSocialNetworkAction::eTextAndBox, kTextRuntimeOld);
            out.push_back({SSocialNetworkAction::eOpenRuntimePage});
            break;
        default: break;
        }
    }
    return out;
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::ReadPublishResult")
}

void KOrvanFacebookLinkPublishDlg::PublishToWallThread(std::shared_ptr<SSocialNetworkShared> shared,
                                                       std::unique_ptr<SPublishJob> job) {
    K_GUARD_BEGIN
    if (!shared || !job || !shared->m_bAvailable) return;
    std::lock_guard<std::mutex> serial(shared->m_JobLock);
    std::u16string uid, key, secret;
    {
        std::lock_guard<std::mutex> hold(shared->m_SessionLock);
        uid = shared->m_strUserID;
        key = shared->m_strSessionKey;
        secret = shared->m_strSessionSecret;
    }
    const int32_t check = s_pfnCheckNumber();
    const std::vector<std::string> args = HelperArguments(*job, uid, key, secret, check);
    std::error_code error;
    if (!std::filesystem::exists(job->m_Library, error)) {
        shared->Post({SSocialNetworkAction::eCentreText, kTextLibraryMissing});
        return;
    }
    if (!IsExecutableFile(job->m_Helper)) {
        shared->Post({SSocialNetworkAction::eText, kTextHelperMissing});
        return;
    }
    const std::filesystem::path folder = MakeJobFolder();
    if (folder.empty()) {
        shared->Post({SSocialNetworkAction::eText, kTextHelperMissing});
        return;
    }
    const std::filesystem::path result = folder / kResultFile;
    if (!s_pfnStartProgram(job->m_Helper, args, folder)) {
        shared->Post({SSocialNetworkAction::eTextAndBox, kTextRuntimeFailed});
        shared->Post({SSocialNetworkAction::eOpenRuntimePage});
        std::filesystem::remove_all(folder, error);
        return;
    }
    Platform::SleepMs(kStartWaitMs);
    if (job->m_bWaitResult) {
        std::u16string text;
        bool read = false;
        for (int32_t attempt = 0; attempt < kResultTries; ++attempt) {
            if (attempt > 0) Platform::SleepMs(kResultWaitMs);
            if ((read = ReadUtf16File(result, text))) break;
        }
        if (read)
            for (SSocialNetworkAction& action : ReadPublishResult(text, check)) shared->Post(std::move(action));
    }
    std::filesystem::remove_all(folder, error);
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::PublishToWallThread")
}

void KOrvanFacebookLinkPublishDlg::RunQueuedActions() {
    K_GUARD_BEGIN
    for (const SSocialNetworkAction& action : m_pShared->Take()) RunAction(action);
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::RunQueuedActions")
}

void KOrvanFacebookLinkPublishDlg::RunAction(const SSocialNetworkAction& action) {
    K_GUARD_BEGIN
    switch (action.m_eKind) {
    case SSocialNetworkAction::eText:
        ShowChat(PublishStringText(action.m_dwStringID));
        ShowCentre(action.m_dwStringID);
        return;
    case SSocialNetworkAction::eCentreText: ShowCentre(action.m_dwStringID); return;
    case SSocialNetworkAction::eTextAndBox: {
        const std::u16string text = PublishStringText(action.m_dwStringID);
        ShowChat(text);
        ShowBox(text);
        return;
    }
    case SSocialNetworkAction::eErrorBox: {
        // The helper's line is an argument, never a format.
        const std::u16string format = PublishStringText(action.m_dwStringID);
        ShowBox(WideFormat(format.c_str(), action.m_strText.c_str()));
        return;
    }
    case SSocialNetworkAction::eSendSuccess: SendPublishSuccessToServer(); return;
    case SSocialNetworkAction::eSendFail: SendPublishFailToServer(action.m_nCode); return;
    case SSocialNetworkAction::eOpenRuntimePage:
        if (!m_strRuntimePage.IsEmpty()) Platform::OpenUrl(Platform::Utf16ToUtf8(m_strRuntimePage.View()));
        return;
    case SSocialNetworkAction::eSaveSession:
        {
            std::lock_guard<std::mutex> hold(m_pShared->m_SessionLock);
            m_pShared->m_strUserID = action.m_strUserID;
            m_pShared->m_strSessionKey = action.m_strSessionKey;
            m_pShared->m_strSessionSecret = action.m_strSessionSecret;
        }
        SaveFBDataToServer();
        return;
    }
    K_GUARD_END(u"KOrvanFacebookLinkPublishDlg::RunAction")
}
