/*
 * Runs the login scene as a small state machine, from the account dialog through world selection
 * and character choice or creation to the hand-over into the game. SetCurrentState makes each
 * change by running the old state's Exit and the new state's Enter, which call back into the
 * manager to show or hide dialogs and set up the models. Requests go through the engine's login
 * client, and a failed one usually ends in HandleLoginClientRetError, which picks the message and
 * an action code. The login must come first, because it fills the world list and stores the
 * account and password that a world selection needs for its silent second login. The player list
 * then comes from the selected world, and StartLogin needs a selected entry of that list.
 */
#include "login/LoginManager.h"

#include "base/ScriptHooks.h"
#include "character/HeadInfo.h"
#include "render/KBoardTransition.h"
#include "render/KMovieTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/GameStates.h"
#include "engine/KEngine.h"
#include "engine/KGamePlayEngine.h"
#include "mall/IBShopManager.h"
#include "base/GamePlaySettings.h"
#include "base/SysFunctionManager.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "options/KInterfaceConfig.h"
#include "options/KKbSetConfig.h"
#include "input/InputManager.h"
#include "input/InputMapper.h"
#include "items/ItemManager.h"
#include "scene/KLevel.h"
#include "scene/KWeatherController.h"
#include "login/AccountFolder.h"
#include "login/KOrvanChosCharDlg.h"
#include "login/KOrvanCreateCharDlg.h"
#include "login/KOrvanSelectVWDlg.h"
#include "login/KOrvanVerIDDlg.h"
#include "login/LoginPublisherModule.h"
#include "pawn/KPlayerBase.h"
#include "tutorial/TutorialManager.h"
#include "ui/KEdit.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

REGISTER_KSINGLETON(CLoginManager);

// The account settings files read the character's folder through the game's
// settings face.
[[maybe_unused]] static const bool s_bCharacterFolderSet =
    (SGamePlaySettings::s_pfnCharacterFolder = []() { return CLoginManager::Instance()->m_strCharFolder; }, true);
// The script command "PauseLoginMouse" pauses the login scene's mouse
// through the same face.
[[maybe_unused]] static const bool s_bPauseLoginMouseSet =
    (SGamePlaySettings::s_pfnPauseLoginMouse = [](float seconds) { CLoginManager::Instance()->StartPause(seconds); }, true);

namespace {

// Option file section that keeps the index of the last character played and, for region 4, the
// last patch version stored for each account.
const KBasicString kLoginSection(u"GAMELOGIN");

template <class... A>
void LoginLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

int32_t LoginRegion() { return KSystemConfig::Instance()->m_nRegionNo; }

// Null while no window manager exists, so callers must test the result before using it.
KWindowManager* LoginWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// Null stands for two cases, no window manager or no dialog of this kind, so one test in the
// caller covers both.
KDialogBase* LoginDialog(uint16_t kind) {
    KWindowManager* windows = LoginWindows();
    return windows ? windows->GetDialog(kind) : nullptr;
}

// Callers pass flags 0x12 to bring a dialog up and 1 to take it away; without a window manager the
// call does nothing.
void ShowLoginDialog(int32_t flags, uint16_t kind) {
    if (KWindowManager* windows = LoginWindows()) windows->ShowDialog(flags, kind, 0);
}

// The string info table is asked first, and the window manager's UI strings fill in when it gives
// nothing. With neither source the result is empty, so callers must not rely on getting text.
KBasicString LoginUIString(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    if (text.IsEmpty() && KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Low byte of each unit, cut to the buffer (zero-filled behind the text).
void NarrowInto(const KBasicString& text, char* out, size_t size) {
    std::memset(out, 0, size);
    const std::u16string_view view = text.View();
    // Stopping one short of size keeps the last byte zero, so the result is terminated: a 64-byte
    // buffer takes at most 63 characters. A unit above 0xFF loses its high byte, so 0x0141 is
    // stored as 0x41.
    for (size_t i = 0; i + 1 < size && i < view.size(); ++i) out[i] = char(uint8_t(view[i]));
}

// Reverses NarrowInto: each byte becomes one unit of the same value, with no code page applied.
// The limit ends the scan for a buffer that is filled to its last byte and has no terminator.
KBasicString WidenNarrow(const char* text, size_t limit) {
    std::u16string out;
    for (size_t i = 0; i < limit && text[i]; ++i) out.push_back(char16_t(uint8_t(text[i])));
    return KBasicString(out.c_str());
}

void WipeBytes(void* data, size_t size) {
    // Writing through a volatile pointer keeps the compiler from dropping the loop as dead stores,
    // which it may do with a plain memset on a buffer that is not read again.
    volatile uint8_t* p = static_cast<volatile uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) p[i] = 0;
}

// The password as region 6 sends it: the MD5 digest of the typed units
// (above 0xBE as "?") in 32 lower-case hex digits.
KBasicString DigestPassword(const KBasicString& password) {
    std::string bytes;
    for (char16_t unit : password.View()) {
        // At most 255 bytes enter the digest; units behind them do not change it.
        if (bytes.size() >= 255) break;
        bytes.push_back(unit > 0xBE ? '?' : char(uint8_t(unit)));
    }
    uint8_t digest[16];
    ComputeMD5(bytes.data(), bytes.size(), digest);
    WipeBytes(bytes.data(), bytes.size());
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    char16_t text[33] = {};
    for (int i = 0; i < 16; ++i) {
        // The high half of each byte comes first, so 0x3F gives "3f". The 32 digits leave the last
        // of the 33 units zero, which ends the string.
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return KBasicString(text);
}

// Accepts digits alone, so a sign or a blank makes it fail, and leaves value untouched on failure.
// OnEnterChosChar uses it to vet the character index read from the option file.
bool IsDecimal(const KBasicString& text, int32_t* value) {
    const std::u16string_view view = text.View();
    // Nine digits are the longest length that cannot overflow: 999999999 fits below 2147483647,
    // while a ten-digit number may not.
    if (view.empty() || view.size() > 9) return false;
    int32_t v = 0;
    for (char16_t unit : view) {
        if (unit < u'0' || unit > u'9') return false;
        v = v * 10 + (unit - u'0');
    }
    *value = v;
    return true;
}

// The login scene stands still: its weather takes static time slot 0.
void FreezeLoginWeather() {
    KGamePlayEngine* engine = GetGamePlayEngine();
    KLevel* level = engine ? engine->GetActiveKLevel() : nullptr;
    if (level && level->m_pWeatherController) level->m_pWeatherController->CopyFlowToStaticTimeSlot(0);
}

}  // namespace

// ---- the five states ------------------------------------------------------------------------------

void CLoginIDPwd::Enter(CLoginManager* m) { K_GUARD_BEGIN m->OnEnterIDPwd();  K_GUARD_END(u"CLoginIDPwd::Enter") }
// These states hold no data of their own and just forward to the manager, so the lists, the
// selection and the models that the screens share live in one place.
void CLoginIDPwd::Exit(CLoginManager* m) { K_GUARD_BEGIN m->OnExitIDPwd();  K_GUARD_END(u"CLoginIDPwd::Exit") }
void CLoginVWorld::Enter(CLoginManager* m) { K_GUARD_BEGIN m->OnEnterVWorld();  K_GUARD_END(u"CLoginVWorld::Enter") }
void CLoginVWorld::Exit(CLoginManager* m) { K_GUARD_BEGIN m->OnExitVWorld();  K_GUARD_END(u"CLoginVWorld::Exit") }
void CLoginChosChar::Enter(CLoginManager* m) { K_GUARD_BEGIN m->OnEnterChosChar();  K_GUARD_END(u"CLoginChosChar::Enter") }
void CLoginChosChar::Exit(CLoginManager* m) { K_GUARD_BEGIN m->OnExitChosChar();  K_GUARD_END(u"CLoginChosChar::Exit") }
void CLoginCreateChar::Enter(CLoginManager* m) { K_GUARD_BEGIN m->OnEnterCreateChar();  K_GUARD_END(u"CLoginCreateChar::Enter") }
void CLoginCreateChar::Exit(CLoginManager* m) { K_GUARD_BEGIN m->OnExitCreateChar();  K_GUARD_END(u"CLoginCreateChar::Exit") }

// ---- life -----------------------------------------------------------------------------------------

CLoginManager::CLoginManager() { m_bShowNotice = LoginRegion() == 2 ? 0 : 1; }

CLoginManager::~CLoginManager() {
    ClearWorldList();
    ClearServerList();
    delete m_pVWorldStateList;
    m_pVWorldStateList = nullptr;
    ForgetPassword();
    WipeBytes(m_szAccountID, sizeof(m_szAccountID));
    WipeLoginText(m_strLauncherToken);
    WipeLoginText(m_strAuthKey);
    WipeLoginText(m_strLauncherAccount);
    // The input manager may still point at this controller, so its pointer is cleared before the
    // delete below frees the object. A different controller that was set in the meantime is left
    // alone.
    if (CInputManager::Exists() && CInputManager::Instance()->m_pController == m_pController)
        CInputManager::Instance()->m_pController = nullptr;
    delete m_pController;
    m_pController = nullptr;
}

void CLoginManager::Destroy() {
    K_GUARD_BEGIN
    if (!Exists()) return;
    CLoginManager* manager = Instance();
    // The connection is closed and the states are released while the manager still exists; the
    // manager itself goes last.
    if (LoginClient* client = Client()) client->Close();
    // IDPwdProcess sets this flag after NQSInit has succeeded, so the release is paired with a
    // start that worked.
    if (manager->m_bNQSInit) NQSRelease();
    CLoginIDPwd::ReleaseInstance();
    CLoginVWorld::ReleaseInstance();
    CLoginChosChar::ReleaseInstance();
    CLoginCreateChar::ReleaseInstance();
    CLoginEndLogin::ReleaseInstance();
    DestroyInstance();
    K_GUARD_END(u"CLoginManager::Destroy")
}

// Callers treat this as a call that does not come back: the code behind it uses the value that was
// just found bad, such as the dialog pointer in OnEnterVWorld.
void CLoginManager::Fatal(int line, const char16_t* text) { K_GUARD_BEGIN K_FATAL_ASSERT(u"src\\LoginManager", line, text); throw text;  K_GUARD_END(u"CLoginManager::Fatal") }

// The client is a member of the engine, so the pointer is borrowed and is null while there is no
// engine. The request methods turn null into eLoginClientRes_ConnectError, which gives a missing
// engine the same message as a failed connection; the logout in BackToIDPwd is simply skipped.
LoginClient* CLoginManager::Client() {
    K_GUARD_BEGIN
    KGamePlayEngine* engine = GetGamePlayEngine();
    return engine ? &engine->m_LoginClient : nullptr;
    K_GUARD_END(u"CLoginManager::Client")
}

// The item mall's account token (28/23) is the next world selection's ticket.
namespace {
// The assignment sits in the initializer of a constant, so the hook is installed during static
// initialization without anyone calling for it. A token that arrives while there is no engine is
// dropped.
const bool g_bMallWorldTicketHookSet = (CIBShopManager::s_pfnSetWorldTicket = [](const uint8_t token[12]) {
    KGamePlayEngine* engine = GetGamePlayEngine();
    if (engine) engine->m_LoginClient.SetWorldTicket(token);
}, true);
}  // namespace

// The zeroed first byte also serves as a flag: SelectVWorld reads it as no stored login and
// returns to the account dialog instead of logging in silently.
void CLoginManager::ForgetPassword() { K_GUARD_BEGIN WipeBytes(m_szPassword, sizeof(m_szPassword));  K_GUARD_END(u"CLoginManager::ForgetPassword") }

KBasicString CLoginManager::GetAccountID() const { K_GUARD_BEGIN return WidenNarrow(m_szAccountID, sizeof(m_szAccountID));  K_GUARD_END(u"CLoginManager::GetAccountID") }

// The vector owns its entries. SetWorldList calls this for every new list, so a pointer to an
// entry must not be kept across a login, the silent one included.
void CLoginManager::ClearWorldList() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecVWorld.Count(); ++i) delete m_vecVWorld[i];
    m_vecVWorld.Resize(0);
    K_GUARD_END(u"CLoginManager::ClearWorldList")
}

// Ends the life of the pointers that GetIDSCServerInfoByIDSCID hands out, so those are good just
// until the server list is read again.
void CLoginManager::ClearServerList() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecIDSCServer.Count(); ++i) delete m_vecIDSCServer[i];
    m_vecIDSCServer.Resize(0);
    K_GUARD_END(u"CLoginManager::ClearServerList")
}

// ---- launcher data -----------------------------------------------------------------------------

void CLoginManager::SetAutoLogin(const KBasicString& account, const KBasicString& token) {
    // Nothing is sent here. The values are kept for RunLauncherRoad, which Init calls, so they
    // have to arrive before Init; without auto login in the configuration they are ignored and the
    // account dialog is used.
    K_GUARD_BEGIN
    if (!KSystemConfig::Instance()->m_bAutoLogin) return;
    m_strLauncherAccount = account;
    m_strLauncherToken = token;
    m_bLauncherLogin = 1;
    K_GUARD_END(u"CLoginManager::SetAutoLogin")
}

void CLoginManager::SetAuthKey_JP(const KBasicString& key) {
    K_GUARD_BEGIN
    m_strAuthKey = KBasicString(key.View().substr(0, 32));
    // IDPwdProcess stops with a fatal error on an empty account, so the launcher road needs some
    // text here. In regions 2 and 4 the account name from the login reply replaces it.
    m_strLauncherAccount = u"JP";
    m_bLauncherLogin = 1;
    K_GUARD_END(u"CLoginManager::SetAuthKey_JP")
}

void CLoginManager::SetAuthKey_CN(uint32_t value1, uint32_t value2, const KBasicString& key, int32_t value3,
                                  int32_t section) {
    K_GUARD_BEGIN
    m_nLauncherValue1 = value1;
    m_nLauncherValue2 = value2;
    m_strAuthKey = KBasicString(key.View().substr(0, size_t(kAuthKeyMaxChars)));
    m_nLauncherValue3 = uint32_t(value3);
    // The number selects a configuration section in ReadLoginServers and is also stored in a
    // single byte of the account info, so it is bounded before either use. Section 0 is the one
    // whose name carries no number.
    if (section < 0 || section > kMaxIDSCSection) {
        LoginLog(LOG_ERROR, u"CLoginManager::SetAuthKey_CN login-server section %d is outside 0 to %d: 0 is used\n",
                 section, kMaxIDSCSection);
        section = 0;
    }
    m_nIDSCSection = section;
    m_AccountInfo.byFlag13 = uint8_t(section);
    m_strLauncherAccount = u"CN";
    m_bLauncherLogin = 1;
    K_GUARD_END(u"CLoginManager::SetAuthKey_CN")
}

// ---- Init ------------------------------------------------------------------------------------------

void CLoginManager::ReadLoginServers() {
    K_GUARD_BEGIN
    ClearServerList();
    KSystemConfig* config = KSystemConfig::Instance();
    KBasicString section(u"IDSCSERVERINFO");
    // Section 0 keeps the plain name, while section 1 reads IDSCSERVERINFO1.
    if (m_nIDSCSection != 0) section.sprintf(u"IDSCSERVERINFO%d", m_nIDSCSection);
    KBasicString value;
    // One server is assumed when the count is missing. ComputeServerIndex divides by this
    // configured count, not by the number of lines read, so every account keeps its server even if
    // a line is absent.
    m_nNumIDSCServers = 1;
    if (config->GetVarValue(section, KBasicString(u"NUMIDSCSERVER"), value) == KCONFIG_FOUND)
        m_nNumIDSCServers = value.ToInt();
    for (int32_t i = 0; i < m_nNumIDSCServers; ++i) {
        KBasicString key;
        key.sprintf(u"IDSCSERVER%d", i);
        value.Empty();
        // Reading stops at the first gap, which keeps a server's place in the list equal to the
        // number in its IDSCSERVER key.
        if (config->GetVarValue(section, key, value) != KCONFIG_FOUND) break;
        KBasicString parts[2];
        // The value has the form address:port, so "host:5000" gives the address "host" and port
        // 5000.
        KParseWideStringToToken(value.c_str(), parts, u':', 2);
        auto* server = new SIDSCServerInfo();
        NarrowInto(parts[0], server->szAddr, sizeof(server->szAddr));
        server->nPort = parts[1].ToInt();
        m_vecIDSCServer.PushBack(server);
    }
    K_GUARD_END(u"CLoginManager::ReadLoginServers")
}

int CLoginManager::Init() {
    K_GUARD_BEGIN
    delete m_pVWorldStateList;
    m_pVWorldStateList = new SLoginWorldStateList();
    LoadLoginData();
    InitLoginModel();
    FreezeLoginWeather();
    StartLoginMovie();
    // With launcher data the account dialog must not flash up first, so no state is set here and
    // RunLauncherRoad decides which one comes.
    if (!m_bLauncherLogin) SetCurrentState(CLoginIDPwd::Instance());
    if (LoginClient* client = Client()) client->Init();
    if (!m_pController) m_pController = new CLoginManagerController();
    ReadLoginServers();
    // This logs in at once, so it has to follow both the start of the login client and the reading
    // of the server list.
    if (m_bLauncherLogin) RunLauncherRoad();
    return 0;
    K_GUARD_END(u"CLoginManager::Init")
}

void CLoginManager::StartLoginMovie() {
    K_GUARD_BEGIN
    // Without the engine's transition manager there is nothing to draw on.
    CTransitionManager* transitions = CTransitionManager::Exists() ? CTransitionManager::Instance() : nullptr;
    if (!transitions) {
        m_pMovieTransition = nullptr;
        return;
    }
    // An entry before this one left its letterbox: it goes first (only when
    // the manager still holds it).
    if (m_pMovieTransition && transitions->IsTransitionExist(m_pMovieTransition))
        transitions->DestroyTransition(m_pMovieTransition);
    // The transition manager owns what it spawns and may drop it by itself. The pointer kept here
    // is borrowed, which is why later uses ask IsTransitionExist first and no code here deletes
    // it.
    m_pMovieTransition = dynamic_cast<KMovieTransition*>(transitions->SpawnTransition(TRANSITION_MOVIE, 0, 1));
    if (!m_pMovieTransition) return;
    // The bars come in over the scene; the login windows keep their own fade.
    m_pMovieTransition->m_bFadeWindows = 0;
    m_pMovieTransition->MovieIn(1.0f, 0);
    K_GUARD_END(u"CLoginManager::StartLoginMovie")
}

void CLoginManager::RunLauncherRoad() {
    K_GUARD_BEGIN
    const int32_t region = LoginRegion();
    // Regions 0 and 5 share one setting and regions 2 and 4 another. In the other regions the
    // pointer stays null and no launcher login is tried.
    const char* setting = nullptr;
    if (region == 0 || region == 5) setting = "LAUNCHERPASSWORD05";
    if (region == 2 || region == 4) setting = "LAUNCHERPASSWORD24";
    if (!setting) return;
    // The launcher's placeholder password is a setting shared with the login
    // server; without one there is no launcher road.
    KBasicString placeholder;
    const std::u16string key(setting, setting + std::strlen(setting));
    if (KSystemConfig::Instance()->GetVarValue(KBasicString(u"NETWORK"), KBasicString(key.c_str()), placeholder) !=
            KCONFIG_FOUND ||
        placeholder.IsEmpty()) {
        LoginLog(LOG_ERROR, u"CLoginManager::Init no launcher password configured ([NETWORK] %s): the account "
                            u"dialog is shown\n",
                 key.c_str());
        SetCurrentState(CLoginIDPwd::Instance());
        return;
    }
    // The launcher account takes the same path as a typed one. A result of 0 means IDPwdProcess
    // has already shown its message, so none is added below.
    const int loggedIn = IDPwdProcess(m_strLauncherAccount, placeholder);
    WipeLoginText(placeholder);
    if (!loggedIn) {
        // A refused launcher login leaves the player at the account dialog,
        // never without a state.
        if (!m_pCurLoginState) SetCurrentState(CLoginIDPwd::Instance());
        return;
    }
    if (region == 4) {
        // The key is built per account, and only after the login, because GetAccountID then gives
        // the name from the login reply and not the launcher's text.
        KBasicString key4(u"LASTPATCHVERSION");
        key4 += KConfigTokenBase::EscapeToken(GetAccountID());
        KBasicString stored;
        KOptionConfig::Instance()->GetVarValue(kLoginSection, key4, stored);
        KBasicString installed;
        installed.sprintf(u"%d", GetPatchVersion());
        // An absent value counts as different. With 112 stored and 113 installed the notice is
        // due, while 113 on both sides goes straight to the world selection.
        const bool same = !stored.IsEmpty() && stored == installed;
        if (m_bShowNotice && !same) {
            SetCurrentState(CLoginIDPwd::Instance());
            ShowLoginDialog(0x12, 12);
            return;
        }
    }
    BackToVWorld();
    K_GUARD_END(u"CLoginManager::RunLauncherRoad")
}

// ---- login ---------------------------------------------------------------------------------------

int CLoginManager::GetIDSCServerInfoByIDSCID(int32_t index, SIDSCServerInfo** server) {
    K_GUARD_BEGIN
    if (server) *server = nullptr;
    if (index < 0 || index >= m_vecIDSCServer.Count()) return -1;
    if (server) *server = m_vecIDSCServer[index];
    return 0;
    K_GUARD_END(u"CLoginManager::GetIDSCServerInfoByIDSCID")
}

// Adds up character codes to spread logins over the servers, so the same text gives the same sum
// each time. Regions 2 and 4 take the auth key instead of the account: up to ten characters in
// region 2 and one in region 4. An empty key gives 0.
uint32_t CLoginManager::ComputeMemberCount(const char* account) const {
    K_GUARD_BEGIN
    uint32_t sum = 0;
    const int32_t region = LoginRegion();
    if (region == 2 || region == 4) {
        const std::u16string_view key = m_strAuthKey.View();
        const size_t count = region == 2 ? std::min<size_t>(10, key.size()) : std::min<size_t>(1, key.size());
        for (size_t i = 0; i < count; ++i) sum += uint8_t(key[i]);
    } else {
        // The cast keeps bytes above 0x7F from being added as negative numbers where char is
        // signed. The bound of 64 matches the account buffer in IDPwdProcess.
        for (size_t i = 0; i < 64 && account[i]; ++i) sum += uint8_t(account[i]);
    }
    return sum;
    K_GUARD_END(u"CLoginManager::ComputeMemberCount")
}

int32_t CLoginManager::ComputeServerIndex(const char* account) const {
    K_GUARD_BEGIN
    const uint32_t servers = m_nNumIDSCServers > 0 ? uint32_t(m_nNumIDSCServers) : 1u;
    // Account "ab" adds up to 97 + 98 = 195, so with four servers the index is 195 % 4 = 3.
    return int32_t(ComputeMemberCount(account) % servers);
    K_GUARD_END(u"CLoginManager::ComputeServerIndex")
}

// Carries out one complete login: password form, publisher ticket, choice of server, request, and
// the storing of what came back. It returns 1 on success and leaves the change of state to the
// caller, because the silent login in SelectVWorld must stay on its screen. It returns 0 after a
// failure that the player has already been told about.
int CLoginManager::IDPwdProcess(const KBasicString& account, const KBasicString& password) {
    K_GUARD_BEGIN
    const int32_t region = LoginRegion();
    const bool publisher = KSystemConfig::Instance()->m_bAutoLogin != 0;
    KBasicString sent = password;
    // The silent re-login sends the stored digest as it is.
    const bool relogin = WidenNarrow(m_szPassword, sizeof(m_szPassword)) == password && !password.IsEmpty();
    // Hashing a stored digest once more would give another value than the one the first login
    // sent.
    if (region == 6 && !relogin) sent = DigestPassword(password);
    // The publisher's part is started once, at the first typed login. A launcher login brings its
    // ticket along as a token and does not need it.
    if (publisher && !m_bNQSInit && !m_bLauncherLogin) {
        if (!NQSInit()) {
            KOrvanVerIDDlg::MessageBox_LoginError(KBasicString(u"NQSInit fail"), 0);
            return 0;
        }
        m_bNQSInit = 1;
    }
    // Empty input is treated as a caller's mistake and not as a wrong password, so dialogs have to
    // check their fields before they call.
    if (account.IsEmpty() || sent.IsEmpty()) Fatal(2080, u"Fatal error!!");

    // Both buffers are copied into members further down using the members' sizes, so they must not
    // become smaller than m_szAccountID and m_szPassword. Text is cut to 63 characters.
    char narrowAccount[64];
    char narrowPassword[64];
    NarrowInto(account, narrowAccount, sizeof(narrowAccount));
    NarrowInto(sent, narrowPassword, sizeof(narrowPassword));
    WipeLoginText(sent);
    LoginClient* client = Client();

    if (publisher && client) {
        // The launcher's token goes out once, as the first ticket. The flag keeps a silent
        // re-login from putting it over a newer ticket, such as the one the item mall delivers. A
        // token shorter than the ticket leaves the remaining bytes zero.
        if (!m_bLauncherTokenSent) {
            uint8_t ticket[kWorldTicketBytes] = {};
            const std::u16string_view token = m_strLauncherToken.View();
            for (size_t i = 0; i < kWorldTicketBytes && i < token.size(); ++i) ticket[i] = uint8_t(token[i]);
            client->SetWorldTicket(ticket);
            m_bLauncherTokenSent = 1;
        }
        // A typed login gets its ticket from the publisher. The flag stays set, so a silent
        // re-login does not ask again, until BackToIDPwd clears it.
        if (!m_bNQSLogin && !m_bLauncherLogin) {
            uint8_t ticket[kWorldTicketBytes] = {};
            KBasicString refusal;
            if (NQSLogin(narrowAccount, narrowPassword, ticket, refusal) == 1) {
                client->SetWorldTicket(ticket);
                m_bNQSLogin = 1;
            } else {
                KOrvanVerIDDlg::MessageBox_LoginError(refusal, 0);
                // The player has to type the password again, so just that field is emptied and the
                // account stays.
                if (auto* dialog = dynamic_cast<KOrvanVerIDDlg*>(LoginDialog(KOrvanVerIDDlg::kKind)))
                    if (dialog->m_pPasswordEdit) dialog->m_pPasswordEdit->SetWindowText(KBasicString(), 0);
                WipeBytes(narrowPassword, sizeof(narrowPassword));
                return 0;
            }
        }
    }

    const int32_t index = ComputeServerIndex(narrowAccount);
    SIDSCServerInfo* server = nullptr;
    if (GetIDSCServerInfoByIDSCID(index, &server) != 0 || !server) {
        WipeBytes(narrowPassword, sizeof(narrowPassword));
        // The login servers come from the user configuration: a file cut
        // short or a server line missing is named before the fatal text.
        KBasicString section(u"IDSCSERVERINFO");
        if (m_nIDSCSection != 0) section.sprintf(u"IDSCSERVERINFO%d", m_nIDSCSection);
        LoginLog(LOG_ERROR,
                 u"CLoginManager::IDPwdProcess %s: [%s] has no login server %d (NUMIDSCSERVER %d, %d server lines read); "
                 u"the file may be cut or its line IDSCSERVER%d missing\n",
                 KSystemConfig::Instance()->m_strUserFile, section, index, m_nNumIDSCServers,
                 int32_t(m_vecIDSCServer.Count()), index);
        LoginLog(LOG_ERROR, u"GetIDSCServerInfoByIDSCID error\n");
        Fatal(2258, u"Fatal Error!!");
    }
    // GameLogin takes no address, so the chosen server has to be set on the client before it is
    // called.
    if (client) client->SetLoginInfo(server->szAddr, server->nPort);
    const std::u16string address(server->szAddr, server->szAddr + std::strlen(server->szAddr));
    LoginLog(LOG_ERROR, u"IDPwdProcess nMemberCount[%d] m_nNumIDSCServers[%d] szIDSCAddr[%s], nForClientPort[%d]\n",
             int32_t(ComputeMemberCount(narrowAccount)), m_nNumIDSCServers, address.c_str(), server->nPort);

    // The world list text's buffer; a login without room for it is refused
    // with its message, not carried on.
    std::unique_ptr<uint8_t[]> text(new (std::nothrow) uint8_t[size_t(kWorldTextBytes)]());
    if (!text) {
        WipeBytes(narrowPassword, sizeof(narrowPassword));
        const KBasicString message = LoginUIString(11013);
        LoginLog(LOG_ERROR, u"%s\n", message.c_str());
        KOrvanVerIDDlg::MessageBox_LoginError(message, 0);
        return 0;
    }
    // The reply has four targets: this header for the reason of a refusal, the text buffer for
    // world and branch names, the state list whose entries SetWorldList pairs with those names by
    // order, and the account info.
    SLoginReplyHeader header;
    const int result = client ? client->GameLogin(narrowAccount, narrowPassword, kTimeout, &header, text.get(),
                                                  kWorldTextLimit, m_pVWorldStateList, &m_AccountInfo,
                                                  m_nLauncherValue1, m_nLauncherValue2, uint8_t(m_nLauncherValue3))
                              : int(eLoginClientRes_ConnectError);
    if (result != eLoginClientRes_OK) {
        WipeBytes(narrowPassword, sizeof(narrowPassword));
        HandleLoginClientRetError(result, header);
        return 0;
    }
    // Stored after the server has accepted them, for GetAccountID and for the silent login in
    // SelectVWorld. In region 6 the stored password is the digest, not the typed text.
    std::memcpy(m_szAccountID, narrowAccount, sizeof(m_szAccountID));
    std::memcpy(m_szPassword, narrowPassword, sizeof(m_szPassword));
    WipeBytes(narrowPassword, sizeof(narrowPassword));
    if ((region == 2 || region == 4) && m_bLauncherLogin) {
        m_bAuthKeyUsed = 1;
        // The length comes from the reply, so it is capped at kLoginAccountMaxChars before it
        // drives any copy.
        const size_t length = std::min<size_t>(m_AccountInfo.wAccountLength, kLoginAccountMaxChars);
        m_strLauncherAccount = WidenNarrow(m_AccountInfo.szAccount, length);
        // Cleared first, so a shorter name from the reply leaves no tail of the launcher's text
        // behind it.
        std::memset(m_szAccountID, 0, sizeof(m_szAccountID));
        std::memcpy(m_szAccountID, m_AccountInfo.szAccount, length);
    }
    // The world list text: UTF-16 units, ended at the buffer's zero fill.
    std::u16string worlds;
    for (size_t i = 0; i + 1 < size_t(kWorldTextBytes); i += 2) {
        // The low byte comes first: bytes 0x41 0x00 give 0x0041, the letter A.
        const char16_t unit = char16_t(text[i] | text[i + 1] << 8);
        if (!unit) break;
        worlds.push_back(unit);
    }
    SetWorldList(worlds.c_str());
    return 1;
    K_GUARD_END(u"CLoginManager::IDPwdProcess")
}

// ---- states and road -----------------------------------------------------------------------------

void CLoginManager::SetCurrentState(CLoginState* state) {
    K_GUARD_BEGIN
    if (!state) {
        LoginLog(LOG_NOTICE, u"LoginManager set null state\n");
        Fatal(4314, u"Fatal Error!!");
    }
    // Setting the state that is already current runs neither Exit nor Enter, so its dialog is not
    // closed and opened again.
    if (state == m_pCurLoginState) return;
    if (m_pCurLoginState) m_pCurLoginState->Exit(this);
    // Changed between Exit and Enter, so code that runs inside Enter already finds the new state
    // as the current one.
    m_pCurLoginState = state;
    state->Enter(this);
    K_GUARD_END(u"CLoginManager::SetCurrentState")
}

void CLoginManager::OnEnterIDPwd() {
    // Returning to the account dialog ends the stored login, so the password is wiped before a new
    // one is typed. A camera path that is still playing goes on and is not started over.
    K_GUARD_BEGIN
    ForgetPassword();
    if (!m_bPathPlaying) PlayPath();
    const int32_t region = LoginRegion();
    // The notice (dialog 12) comes first once; a layout without it shows the
    // account dialog at once, or the player could never log in.
    if (m_bShowNotice) {
        // Cleared before the region and layout tests, so where the notice cannot be shown it is
        // dropped for good and not tried at the next entry.
        m_bShowNotice = 0;
        if (region != 6 && region != 7 && LoginDialog(12)) {
            ShowLoginDialog(0x12, 12);
            return;
        }
    }
    ShowLoginDialog(0x12, KOrvanVerIDDlg::kKind);
    K_GUARD_END(u"CLoginManager::OnEnterIDPwd")
}

void CLoginManager::OnExitIDPwd() { K_GUARD_BEGIN ShowLoginDialog(1, KOrvanVerIDDlg::kKind);  K_GUARD_END(u"CLoginManager::OnExitIDPwd") }

void CLoginManager::OnEnterVWorld() {
    K_GUARD_BEGIN
    // Back from the choice (which stopped it) the camera flies again.
    if (!m_bPathPlaying) PlayPath();
    auto* dialog = dynamic_cast<KOrvanSelectVWDlg*>(LoginDialog(KOrvanSelectVWDlg::kKind));
    if (!dialog) Fatal(4384, u"Fatal error!!");
    // The dialog gets the address of the manager's own list, not a list made for it, and must have
    // it before it is shown.
    dialog->SetVWData(&m_vecVWorld);
    ShowLoginDialog(0x12, KOrvanSelectVWDlg::kKind);
    K_GUARD_END(u"CLoginManager::OnEnterVWorld")
}

void CLoginManager::OnExitVWorld() { K_GUARD_BEGIN ShowLoginDialog(1, KOrvanSelectVWDlg::kKind);  K_GUARD_END(u"CLoginManager::OnExitVWorld") }

void CLoginManager::OnEnterChosChar() {
    K_GUARD_BEGIN
    StopPath();
    // The manager script of the screen before (the creation's) ends.
    SScriptHooks::UseScript(KBasicString(), nullptr);
    m_nCurModel = 0;
    m_bZoomIn = 0;
    if (CTransitionManager::Exists())
        if (KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0))
            board->ShowOut(0.0f, 2, 1);
    auto* dialog = dynamic_cast<KOrvanChosCharDlg*>(LoginDialog(KOrvanChosCharDlg::kKind));
    // The remembered index counts just when nothing is selected yet. CreateNewChar arrives here
    // with the new character already selected, and that choice must stand.
    if (dialog && m_bySelChar == kNoSelection) {
        KBasicString remembered;
        KOptionConfig::Instance()->GetVarValue(kLoginSection, KBasicString(u"DEFAULTROLEID"), remembered);
        int32_t value = 0;
        // The option file may belong to another world or a longer list, so the index has to fit
        // this one. With three characters a stored 2 picks the last, while a stored 3 or a text
        // falls back to 0. An empty list keeps kNoSelection.
        if (IsDecimal(remembered, &value) && value < m_vecPlayerList.Count()) m_bySelChar = uint8_t(value);
        if (m_bySelChar == kNoSelection && m_vecPlayerList.Count() > 0) m_bySelChar = 0;
    }
    // The models stand in their choice pose, and no speech bubble is drawn
    // over them while a character is chosen.
    for (KPlayerBase* model : m_pLoginModel) {
        if (!model) continue;
        model->SetMotion(105, 0.0, 0, 0.1f);
        if (CHeadInfo* plate = model->GetHeadInfo()) plate->m_fBubbleTime = 0.0f;
    }
    // The index was set to 0 above, so the screen opens on the first model; its race decides where
    // it stands and how the camera looks at it.
    if (KPlayerBase* model = m_pLoginModel[m_nCurModel]) {
        SetLoginModelPos(model->GetRace());
        DirectSetLoginModelCamera(model->GetRace());
    }
    if (!dialog) return;
    // Filled before it is shown, and after the selection has been settled above.
    dialog->InitPlayer(&m_vecPlayerList);
    ShowLoginDialog(0x12, KOrvanChosCharDlg::kKind);
    K_GUARD_END(u"CLoginManager::OnEnterChosChar")
}

void CLoginManager::OnExitChosChar() {
    K_GUARD_BEGIN
    // The models leave with the choice: hidden, their equipment off and
    // their weapon record the bare hands'; the screen's grey goes.
    for (KPlayerBase* model : m_pLoginModel) {
        if (!model) continue;
        model->m_bRenderFlag = 0;
        model->SetHide(1);
        model->DeteachAllEquipAttachment();
        model->SetWeaponAttr(0);
    }
    if (g_KRenderInterface) g_KRenderInterface->ClearAppendEffect();
    ShowLoginDialog(1, KOrvanChosCharDlg::kKind);
    K_GUARD_END(u"CLoginManager::OnExitChosChar")
}

void CLoginManager::OnEnterCreateChar() {
    K_GUARD_BEGIN
    m_nCurModel = 0;
    m_bZoomIn = 0;
    m_bFirstChoose = 1;
    StopPath();
    for (KPlayerBase* model : m_pLoginModel) {
        if (!model) continue;
        model->m_bRenderFlag = 1;
        model->SetHide(0);
    }
    // Without the dialog the models are still visible and ChooseRace still runs; just the clearing
    // of items and the dialog setup fall away.
    if (auto* dialog = dynamic_cast<KOrvanCreateCharDlg*>(LoginDialog(KOrvanCreateCharDlg::kKind))) {
        // The creation dresses the models afresh: no item of a chosen
        // character stays on them, nor its emitters.
        for (KPlayerBase* model : m_pLoginModel) {
            if (!model) continue;
            model->ClearRegionItemID_Client();
            model->ClearRegionItemMergeID_Client();
            model->EraseAllEmitter(1);
        }
        dialog->InitPlayer();
        dialog->SetZoomPicState(0);
        dialog->DisableRotateAndZoom();
        dialog->SetAllSettingDlgButtonState(2);
        ShowLoginDialog(0x12, KOrvanCreateCharDlg::kKind);
    }
    // Comes last, when the model index is back at 0 and the items of earlier characters are off
    // the models.
    ChooseRace();
    K_GUARD_END(u"CLoginManager::OnEnterCreateChar")
}

void CLoginManager::OnExitCreateChar() {
    K_GUARD_BEGIN
    m_nCurModel = 0;
    m_bFirstChoose = 0;
    for (KPlayerBase* model : m_pLoginModel) {
        if (!model) continue;
        model->SetScript(KBasicString());
        model->ReleaseAttachment(0);
        model->m_bRenderFlag = 0;
        model->SetHide(1);
    }
    ShowLoginDialog(1, 524);
    ShowLoginDialog(1, KOrvanCreateCharDlg::kKind);
    K_GUARD_END(u"CLoginManager::OnExitCreateChar")
}

void CLoginManager::BackToIDPwd() {
    K_GUARD_BEGIN
    if (KSystemConfig::Instance()->m_bAutoLogin) {
        if (m_bNeedRelogin) {
            SLoginReplyHeader header;
            // The result is ignored on purpose of the flow: the account dialog comes up whether or
            // not the server answers the logout.
            if (LoginClient* client = Client()) client->GameLogout(kTimeout, &header);
        }
        // With the flag down, the next typed login asks the publisher for a fresh ticket instead
        // of reusing the last one.
        m_bNQSLogin = 0;
    }
    SetCurrentState(CLoginIDPwd::Instance());
    K_GUARD_END(u"CLoginManager::BackToIDPwd")
}

void CLoginManager::BackToVWorld() {
    K_GUARD_BEGIN
    SetCurrentState(CLoginVWorld::Instance());
    FreezeLoginWeather();
    K_GUARD_END(u"CLoginManager::BackToVWorld")
}

void CLoginManager::BackToChosChar() { K_GUARD_BEGIN SetCurrentState(CLoginChosChar::Instance());  K_GUARD_END(u"CLoginManager::BackToChosChar") }

void CLoginManager::StartCreateChar() { K_GUARD_BEGIN SetCurrentState(CLoginCreateChar::Instance());  K_GUARD_END(u"CLoginManager::StartCreateChar") }

// Goes from the world list to the character choice in a fixed order: select the world on the
// server, fetch its players, drop the old selection, then change the state. A failure returns -1
// at once, so the choice screen is not entered with the list of another world.
int CLoginManager::SelectVWorldProcess(uint8_t world, uint8_t branch) {
    K_GUARD_BEGIN
    if (world >= m_vecVWorld.Count()) return -1;
    if (m_pVWorldStateList) {
        for (int32_t i = 0; i < m_pVWorldStateList->vecEntry.Count(); ++i) {
            const SLoginWorldEntry& entry = m_pVWorldStateList->vecEntry[i];
            if (entry.byWorld == world && entry.byBranch == branch && entry.byBranchState == 3) {
                // State 3 is refused without asking the server. A reply is made up with result 8,
                // which HandleLoginClientRetError turns into string 11039 with action 0, just as
                // if the server had sent it.
                SLoginReplyHeader header;
                header.sResult = 8;
                HandleLoginClientRetError(eLoginClientRes_Refused, header);
                return -1;
            }
        }
    }
    if (SelectVWorld(world, branch) != 0) return -1;
    // Kept as a copy, because the list can be rebuilt later; StartLogin falls back to this name
    // when the index no longer fits.
    m_strVWorldName = m_vecVWorld[world]->strName;
    if (RetrievePlayerList() != 0) return -1;
    // An old index would point into the new world's list at an unrelated character. With the
    // selection cleared, OnEnterChosChar looks for the remembered one.
    SetSelectChar(kNoSelection);
    SetCurrentState(CLoginChosChar::Instance());
    return 0;
    K_GUARD_END(u"CLoginManager::SelectVWorldProcess")
}

int CLoginManager::SelectVWorld(uint8_t world, uint8_t branch) {
    K_GUARD_BEGIN
    LoginClient* client = Client();
    SLoginReplyHeader header;
    // Whatever the reason of the first failure, it is not shown to the player; it leads to the
    // silent login and one more try below.
    int result = client ? client->SelectGameWorld(world, branch, kTimeout, &header) : int(eLoginClientRes_ConnectError);
    if (result == eLoginClientRes_OK) {
        m_nSelVWorld = world;
        return 0;
    }
    // Once more after a silent login with the stored account. Without a
    // stored password (after a logout) the player types it again.
    if (m_szPassword[0] == 0 || m_szAccountID[0] == 0) {
        LoginLog(LOG_ERROR, u"CLoginManager::SelectVWorld, error - 4\n");
        BackToIDPwd();
        return -1;
    }
    // This equals the stored password, and that is how IDPwdProcess recognises a re-login and
    // leaves a region 6 digest unhashed.
    KBasicString password = WidenNarrow(m_szPassword, sizeof(m_szPassword));
    const int loggedIn = IDPwdProcess(WidenNarrow(m_szAccountID, sizeof(m_szAccountID)), password);
    WipeLoginText(password);
    // IDPwdProcess has already shown why it failed, so this path just writes to the log.
    if (!loggedIn) {
        LoginLog(LOG_ERROR, u"CLoginManager::SelectVWorld, error - 4\n");
        return -1;
    }
    // The second failure is the one that gets reported. The same header is used again and carries
    // the reason of this try.
    result = client ? client->SelectGameWorld(world, branch, kTimeout, &header) : int(eLoginClientRes_ConnectError);
    if (result == eLoginClientRes_OK) {
        m_bNeedRelogin = 0;
        m_nSelVWorld = world;
        return 0;
    }
    LoginLog(LOG_ERROR, u"CLoginManager::SelectVWorld, error - 3\n");
    HandleLoginClientRetError(result, header);
    return -1;
    K_GUARD_END(u"CLoginManager::SelectVWorld")
}

int CLoginManager::RetrievePlayerList() {
    K_GUARD_BEGIN
    LoginClient* client = Client();
    SLoginReplyHeader header;
    const int result =
        client ? client->GetGamePlayerList(kTimeout, &header, &m_vecPlayerList) : int(eLoginClientRes_ConnectError);
    if (result == eLoginClientRes_OK) return 0;
    HandleLoginClientRetError(result, header);
    return -1;
    K_GUARD_END(u"CLoginManager::RetrievePlayerList")
}

void CLoginManager::SetSelectChar(uint8_t index) {
    // kNoSelection is a valid argument and hides the model. Any other value must lie inside the
    // player list, because the entry is read below without a further test.
    K_GUARD_BEGIN
    if (index != kNoSelection && index >= m_vecPlayerList.Count())
        Fatal(2545, u"CLoginManager::SetSelectChar error!");
    // Keeps the model index at 0 or 1, so a 3 becomes 1, before GetCurrentLoginModel looks the
    // model up.
    m_nCurModel &= 1;
    m_bySelChar = index;
    // The current model greets the chosen character; one waiting for its
    // deletion stands grey with its waiting script instead.
    KPlayerBase* model = GetCurrentLoginModel();
    if (index == kNoSelection) {
        if (model) {
            model->m_bRenderFlag = 0;
            model->SetHide(1);
        }
    } else if (model) {
        model->m_bRenderFlag = 1;
        model->SetHide(0);
        const SLoginPlayerInfo& player = m_vecPlayerList[index];
        if (player.byWaitDelete) {
            // The lowest bit of byCharType chooses the script: odd values play WaitDelete and even
            // ones WaitDelete1.
            model->SetScript(KBasicString(player.byCharType & 1 ? u"WaitDelete" : u"WaitDelete1"));
            model->EnableScript(1, 0);
            if (g_KRenderInterface) g_KRenderInterface->AppendEffect(KBasicString(u"Monochrome"));
            // Leaves before the ClearAppendEffect at the end, which would take the grey away
            // again.
            return;
        }
        model->SetScript(KBasicString(u"ChooseHello"));
        model->EnableScript(1, 0);
    }
    if (g_KRenderInterface) g_KRenderInterface->ClearAppendEffect();
    K_GUARD_END(u"CLoginManager::SetSelectChar")
}

uint64_t CLoginManager::GetSelectCharUID() {
    K_GUARD_BEGIN
    SLoginPlayerInfo* player = GetPlayerInfo();
    // The cast must come before the shift, since moving a 32-bit value by 32 bits is undefined.
    // High part 1 and low part 2 give 0x100000002; 0 means that no character is selected.
    return player ? (uint64_t(player->dwIDHigh) << 32) | player->dwIDLow : 0;
    K_GUARD_END(u"CLoginManager::GetSelectCharUID")
}

// Null when nothing is selected or the index lies outside the list. The pointer leads into the
// vector's storage, so do not hold it across a change of the list, such as the PushBack in
// CreateNewChar.
SLoginPlayerInfo* CLoginManager::GetPlayerInfo() {
    K_GUARD_BEGIN
    return m_bySelChar < m_vecPlayerList.Count() ? &m_vecPlayerList[m_bySelChar] : nullptr;
    K_GUARD_END(u"CLoginManager::GetPlayerInfo")
}

// StartLogin has to set the folder before it calls this. Interface settings and key mapping are
// put back to their defaults before their files are read, so a value that the new file lacks is
// not carried over from the character played before.
void CLoginManager::LoadCharacterSettings() {
    K_GUARD_BEGIN
    // The per-character key and interface settings files read
    // m_strCharFolder (a file that is missing is created empty).
    KKbSetConfig::Instance()->LoadKbSetFile();
    KInterfaceConfig::Instance()->Reset();
    KInterfaceConfig::Instance()->LoadInterfaceFile();
    if (CInputManager::Exists())
        if (CInputMapper* mapper = CInputManager::Instance()->GetInputMapper()) {
            mapper->ResetDefaultMapping();
            mapper->LoadMapping();
        }
    K_GUARD_END(u"CLoginManager::LoadCharacterSettings")
}

namespace {
// An entry that did not reach the spawn state leaves no may-start flag
// behind: only the entry that gets there may start the tutorial.
void ClearTutorialMayStart() {
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->m_bCanStartTutorial = 0;
}
// A refused entry takes the loading board of the enter button away again:
// the next top-level render fades the default boards out.
void FadeOutEnterBoards() {
    if (CTransitionManager::Exists()) CTransitionManager::Instance()->m_bFadeOutDefaultBoards = 1;
}
}  // namespace

// Enters the game in two network steps: the login server accepts the character and names a
// dispatch server, then the bridge connects to that one. Settings are loaded and the engine
// changes state only after both have worked. The failure returns before that leave the login state
// as it is, so the player can try again.
void CLoginManager::StartLogin() {
    K_GUARD_BEGIN
    SLoginPlayerInfo* player = GetPlayerInfo();
    if (!player || !LoginDialog(KOrvanChosCharDlg::kKind)) {
        ClearTutorialMayStart();
        return;
    }
    KOptionConfig* options = KOptionConfig::Instance();
    KBasicString role;
    role.sprintf(u"%d", int32_t(m_bySelChar));
    // Written before the server is asked, so the choice is remembered even if the entry fails.
    // OnEnterChosChar reads it back.
    options->SetVarValue(kLoginSection, KBasicString(u"DEFAULTROLEID"), role);
    options->SaveOptionFile();

    LoginClient* client = Client();
    KGamePlayEngine* engine = GetGamePlayEngine();
    SLoginReplyHeader header;
    uint32_t address = 0;
    uint32_t values[6] = {};
    const int result = client ? client->SelectGamePlayer(player->dwIDLow, player->dwIDHigh, kTimeout, &header,
                                                         &address, &m_nDispatchPort, values)
                              : int(eLoginClientRes_ConnectError);
    if (result != eLoginClientRes_OK) {
        ClearTutorialMayStart();
        FadeOutEnterBoards();
        HandleLoginClientRetError(result, header);
        return;
    }
    g_bConnectToServer = 1;
    GameClientBridge* bridge = engine ? engine->m_pBridge : nullptr;
    if (bridge) bridge->Open();
    // The first octet sits in the lowest byte, so 0x04030201 is written as the octets 1, 2, 3 and
    // 4 in that order.
    std::snprintf(m_szDispatchAddr, sizeof(m_szDispatchAddr), "%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF,
                  (address >> 16) & 0xFF, (address >> 24) & 0xFF);
    const int connected =
        bridge ? bridge->ConnectDispatchServer(m_szDispatchAddr, m_nDispatchPort, int32_t(values[0]),
                                               int32_t(values[1]), int32_t(player->dwIDLow),
                                               int32_t(player->dwIDHigh), int32_t(values[4]), int32_t(values[5]))
               : int(eConnDispResult_ConnectFail);
    if (connected != eConnDispResult_Success) {
        ClearTutorialMayStart();
        FadeOutEnterBoards();
        const KBasicString text = LoginUIString(11018);
        LoginLog(LOG_ERROR, u"%s\n", text.c_str());
        if (auto* dialog = dynamic_cast<KOrvanChosCharDlg*>(LoginDialog(KOrvanChosCharDlg::kKind)))
            dialog->MsgBox_EnterError(text);
        return;
    }
    // The letterbox slides out over a second and then leaves the manager.
    if (m_pMovieTransition && CTransitionManager::Exists() &&
        CTransitionManager::Instance()->IsTransitionExist(m_pMovieTransition))
        m_pMovieTransition->MovieOut(1.0f, 1);
    // The transition manager removes the letterbox by itself once it has slid out, so the pointer
    // is given up here before it can go stale.
    m_pMovieTransition = nullptr;
    // The list is asked first; when the selected index does not fit it, the name saved by
    // SelectVWorldProcess is used.
    const KBasicString world = m_nSelVWorld >= 0 && m_nSelVWorld < m_vecVWorld.Count()
                                   ? m_vecVWorld[m_nSelVWorld]->strName
                                   : m_strVWorldName;
    KBasicString folder;
    // The world and character names are part of the path, so equal character names on two worlds
    // keep separate settings. On failure the member is emptied, because the folder of the
    // character played before must not be used for this one.
    if (BuildAccountFolder(GetAccountID(), world, KBasicString(player->Name()), true, folder))
        m_strCharFolder = folder;
    else
        m_strCharFolder.Empty();
    LoadCharacterSettings();
    SetCurrentState(CLoginEndLogin::Instance());
    // Stands behind the last failure return and ahead of the engine's state change, so the flag is
    // already up when the spawn state begins.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLETUTORIAL)) CTutorialManager::Instance()->m_bCanStartTutorial = 1;
    if (engine) engine->ChangeState(GameState_SpawnMainPlayer::Instance());
    K_GUARD_END(u"CLoginManager::StartLogin")
}

int CLoginManager::DeleteSelectChar(const KBasicString& password) {
    K_GUARD_BEGIN
    if (m_bySelChar >= m_vecPlayerList.Count()) Fatal(2590, u"CLoginManager::DeleteSelectChar error!");
    auto* dialog = dynamic_cast<KOrvanChosCharDlg*>(LoginDialog(KOrvanChosCharDlg::kKind));
    if (!dialog) return 0;
    m_nCurModel &= 1;
    SLoginPlayerInfo& player = m_vecPlayerList[m_bySelChar];
    LoginClient* client = Client();
    SLoginReplyHeader header;
    const int result = client ? client->DeleteGamePlayer(player.dwIDLow, player.dwIDHigh, kTimeout, &header, password)
                              : int(eLoginClientRes_ConnectError);
    if (result == eLoginClientRes_OK) {
        // The character is not taken out of the list. It is marked as waiting with the full number
        // of days from the FO_DELETEPLAYERTIME switch, so the screen can show the countdown
        // without fetching the list again.
        player.byWaitDelete = 1;
        player.byDeleteDays = uint8_t(CSysFunctionManager::SwitchValue(FO_DELETEPLAYERTIME));
        player.byDeleteHours = 0;
        player.byDeleteCounter = 0;
        return dialog->InitPlayer(&m_vecPlayerList);
    }
    // The result is then the action code of the message box; on success it is whatever InitPlayer
    // returned.
    return HandleLoginClientRetError(result, header);
    K_GUARD_END(u"CLoginManager::DeleteSelectChar")
}

int CLoginManager::UnDeleteSelectChar() {
    K_GUARD_BEGIN
    if (m_bySelChar >= m_vecPlayerList.Count()) Fatal(2649, u"CLoginManager::UnDeleteSelectChar error!");
    auto* dialog = dynamic_cast<KOrvanChosCharDlg*>(LoginDialog(KOrvanChosCharDlg::kKind));
    if (!dialog) return 0;
    m_nCurModel &= 1;
    SLoginPlayerInfo& player = m_vecPlayerList[m_bySelChar];
    LoginClient* client = Client();
    SLoginReplyHeader header;
    // The same request as in DeleteSelectChar but without the password argument; this form takes
    // the deletion back.
    const int result = client ? client->DeleteGamePlayer(player.dwIDLow, player.dwIDHigh, kTimeout, &header)
                              : int(eLoginClientRes_ConnectError);
    if (result == eLoginClientRes_OK) {
        // The remaining days and hours are left as they are, since SetSelectChar goes by this flag
        // alone.
        player.byWaitDelete = 0;
        return dialog->InitPlayer(&m_vecPlayerList);
    }
    return HandleLoginClientRetError(result, header);
    K_GUARD_END(u"CLoginManager::UnDeleteSelectChar")
}

int CLoginManager::PlayerReName(const KBasicString& name, uint32_t idLow, uint32_t idHigh) {
    // A name that is too long returns -1 with no request and no message. On success the player
    // gets a message box, but the entry in m_vecPlayerList is not touched here.
    K_GUARD_BEGIN
    if (name.Length() > int32_t(kLoginNameMaxChars)) return -1;
    SLoginReNameRecord record;
    record.dwIDLow = idLow;
    record.dwIDHigh = idHigh;
    record.Name = SLoginNameRecord::From(name.View());
    LoginClient* client = Client();
    SLoginReplyHeader header;
    const int result = client ? client->PlayerReName(record, kTimeout, &header) : int(eLoginClientRes_ConnectError);
    // Done for either result and before any message box opens, so no window goes on holding the
    // mouse while the player has to answer the box.
    if (KWindowManager* windows = LoginWindows()) windows->SetCapture(nullptr);
    if (result == eLoginClientRes_OK) {
        const KBasicString text = LoginUIString(11052);
        if (KWindowManager* windows = LoginWindows())
            windows->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 1, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 1, 1);
        return 0;
    }
    HandleLoginClientRetError(result, header);
    return -1;
    K_GUARD_END(u"CLoginManager::PlayerReName")
}

// Asks the server about a name without reserving anything here. CreateNewChar sends the name
// again, so a name that passed can still be refused there.
void CLoginManager::CheckCharName(const KBasicString& name) {
    K_GUARD_BEGIN
    int32_t failed = 0;
    if (name.Length() <= int32_t(kLoginNameMaxChars)) {
        LoginClient* client = Client();
        SLoginReplyHeader header;
        const int result = client ? client->CheckCharName(SLoginNameRecord::From(name.View()), kTimeout, &header)
                                  : int(eLoginClientRes_ConnectError);
        if (KWindowManager* windows = LoginWindows()) windows->SetCapture(nullptr);
        if (result == eLoginClientRes_OK) {
            const KBasicString text = LoginUIString(11030);
            if (KWindowManager* windows = LoginWindows())
                windows->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 1, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 1, 1);
        } else {
            HandleLoginClientRetError(result, header);
            failed = 1;
        }
    }
    m_bCheckNameFailed = failed;
    if (auto* dialog = dynamic_cast<KOrvanCreateCharDlg*>(LoginDialog(KOrvanCreateCharDlg::kKind))) {
        dialog->RefreshEnableButton(failed);
        // The name edit and the check button come back for the next name.
        if (dialog->m_pSettingDlg) dialog->m_pSettingDlg->OnCheckCharNameState(0);
    }
    K_GUARD_END(u"CLoginManager::CheckCharName")
}

// Fills in just the name and the password with their lengths; the other fields of m_CreateInfo go
// out as they were set before this call.
void CLoginManager::CreateNewChar(const KBasicString& name, const KBasicString& password) {
    K_GUARD_BEGIN
    if (name.Length() > int32_t(kLoginNameMaxChars)) return;
    std::memset(m_CreateInfo.szName, 0, sizeof(m_CreateInfo.szName));
    const std::u16string_view units = name.View();
    // The length test at the top is the bound of this loop, so szName has to hold at least
    // kLoginNameMaxChars units. The memset before it removes the rest of a longer name from an
    // earlier try.
    for (size_t i = 0; i < units.size(); ++i) m_CreateInfo.szName[i] = units[i];
    NarrowInto(KBasicString(password.View().substr(0, kLoginPasswordMaxChars)), m_CreateInfo.szPassword,
               sizeof(m_CreateInfo.szPassword));
    m_CreateInfo.byNameLength = uint8_t(units.size());
    m_CreateInfo.byPasswordLength = uint8_t(std::min<size_t>(password.View().size(), kLoginPasswordMaxChars));
    SLoginPlayerInfo created;
    for (SLoginItemHead& head : created.aItemHead) head.abyData[3] = 1;
    LoginClient* client = Client();
    SLoginReplyHeader header;
    const int result =
        client ? client->CreateGamePlayer(m_CreateInfo, &created, kTimeout, &header) : int(eLoginClientRes_ConnectError);
    // m_CreateInfo is a member and outlives the call, so the password is wiped for either result,
    // before the returns below.
    WipeBytes(m_CreateInfo.szPassword, sizeof(m_CreateInfo.szPassword));
    if (KWindowManager* windows = LoginWindows()) windows->SetCapture(nullptr);
    if (result != eLoginClientRes_OK) {
        HandleLoginClientRetError(result, header);
        return;
    }
    m_vecPlayerList.PushBack(created);
    // The new character is the last entry: with two characters before it, the index is 2. Being
    // set before the state changes, it keeps OnEnterChosChar from choosing the remembered one.
    m_bySelChar = uint8_t(m_vecPlayerList.Count() - 1);
    if (KWindowManager* windows = LoginWindows()) windows->SetFocus(nullptr);
    SetCurrentState(CLoginChosChar::Instance());
    K_GUARD_END(u"CLoginManager::CreateNewChar")
}

// ---- world list ----------------------------------------------------------------------------------

void CLoginManager::SetWorldList(const char16_t* text) {
    // Worlds are separated by semicolons and their fields by commas. "Alpha,1,5,2,One,Two" gives
    // the world Alpha with PK flag 1, sort key 5, icon 2 and the branches One and Two. Null counts
    // as an empty text and leaves the list empty.
    K_GUARD_BEGIN
    ClearWorldList();
    KBasicString entries[kMaxListEntries];
    const int count = KParseWideStringToToken(text ? text : u"", entries, u';', kMaxListEntries);
    for (int e = 0; e < count; ++e) {
        // Pieces under three characters, such as an empty one between two semicolons, are not
        // worlds and would otherwise become nameless entries.
        if (entries[e].Length() < 3) continue;
        KBasicString fields[kMaxListEntries];
        const int fieldCount = KParseWideStringToToken(entries[e].c_str(), fields, u',', kMaxListEntries);
        auto* world = new SVWorldInfo();
        world->strName = fields[0];
        world->byPKFlag = uint8_t(fieldCount > 1 ? fields[1].ToInt() : 0);
        world->bySortKey = uint8_t(fieldCount > 2 ? fields[2].ToInt() : 0);
        world->byIconNo = uint8_t(fieldCount > 3 ? fields[3].ToInt() : 0);
        for (int f = 4; f < fieldCount; ++f) {
            if (fields[f].Length() < 2) continue;
            // The three branch vectors grow together and must keep the same length, because
            // GetBranchList reads all of them with one index. The zeros stay for branches that get
            // no state entry below.
            world->vecBranchName.PushBack(fields[f]);
            world->vecBranchState.PushBack(0);
            world->vecBranchPKType.PushBack(0);
        }
        m_vecVWorld.PushBack(world);
    }
    if (!m_pVWorldStateList) return;
    // States are paired with branches by running order across all worlds, not by the world number
    // in the entry. If the first world has two branches, entries 0 and 1 are theirs and entry 2
    // goes to the first branch of the second world.
    int32_t next = 0;
    const int32_t available = m_pVWorldStateList->vecEntry.Count();
    for (int32_t w = 0; w < m_vecVWorld.Count(); ++w) {
        SVWorldInfo* world = m_vecVWorld[w];
        for (int32_t b = 0; b < world->vecBranchName.Count() && next < available; ++b, ++next) {
            const SLoginWorldEntry& entry = m_pVWorldStateList->vecEntry[next];
            world->vecBranchState[b] = entry.byBranchState;
            world->vecBranchPKType[b] = entry.byBranchPKType;
            // Each branch entry carries the status of its world, so the last branch that has an
            // entry decides.
            world->byStatus = entry.byWorldStatus;
        }
    }
    K_GUARD_END(u"CLoginManager::SetWorldList")
}

// The output pointers are optional. The lists are emptied even for a bad world index, so a caller
// never sees the branches of an earlier query, while status is written just for a valid one.
int CLoginManager::GetBranchList(int32_t world, uint8_t* status, KVector<KBasicString>* names,
                                 KVector<uint8_t>* states, KVector<uint8_t>* pkTypes) {
    K_GUARD_BEGIN
    if (names) names->Resize(0);
    if (states) states->Resize(0);
    if (pkTypes) pkTypes->Resize(0);  // filled like the other two, never appended to an old list
    if (world < 0 || world >= m_vecVWorld.Count()) return -1;
    const SVWorldInfo* info = m_vecVWorld[world];
    if (status) *status = info->byStatus;
    for (int32_t b = 0; b < info->vecBranchName.Count(); ++b) {
        if (names) names->PushBack(info->vecBranchName[b]);
        if (states) states->PushBack(info->vecBranchState[b]);
        if (pkTypes) pkTypes->PushBack(info->vecBranchPKType[b]);
    }
    return 0;
    K_GUARD_END(u"CLoginManager::GetBranchList")
}

// ---- refusals ------------------------------------------------------------------------------------

int CLoginManager::HandleLoginClientRetError(int32_t result, const SLoginReplyHeader& header) {
    K_GUARD_BEGIN
    const int32_t region = LoginRegion();
    // Both rules are 0 for a typed login. For a launcher login in region 4 this one is 0 and
    // region2Rule is 1, so a timeout gives action 0 there while refusal 13 gives 1.
    const int32_t launcherRule = (m_bLauncherLogin && region != 2 && region != 4) ? 1 : 0;
    const int32_t region2Rule = (m_bLauncherLogin && region != 2) ? 1 : 0;
    KBasicString text;
    int32_t action = 0;
    if (result == eLoginClientRes_Timeout) {
        text = LoginUIString(11022);
        action = launcherRule;
    } else if (result == eLoginClientRes_ConnectError) {
        text = LoginUIString(11001);
        action = launcherRule;
    } else if (result == eLoginClientRes_Refused) {
        const int32_t field = header.sResult;
        static constexpr struct {
            int32_t field;
            int32_t id;
            int32_t rule;  // 0 none, 1 launcher, 2 region 2
        } kRefusals[] = {{2, 11024, 0},  {3, 11014, 1},  {4, 11020, 0},  {5, 11021, 0},   {6, 11031, 0},
                         {7, 11034, 0},  {8, 11039, 0},  {9, 11047, 0},  {10, 11049, 0},  {11, 11048, 0},
                         {12, 11053, 0}, {13, 11054, 2}, {14, 11057, 2}, {200, 11058, 0}, {201, 11059, 0},
                         {202, 11060, 0}};
        bool found = false;
        // A matching row supplies both the text and the action: refusal 3 shows string 11014 and
        // takes launcherRule, while refusal 2 shows 11024 with action 0.
        for (const auto& row : kRefusals) {
            if (row.field != field) continue;
            text = LoginUIString(row.id);
            action = row.rule == 1 ? launcherRule : row.rule == 2 ? region2Rule : 0;
            found = true;
            break;
        }
        if (!found) {
            // The table was searched first, so 200 to 202 keep their own strings although they lie
            // in this range. A 150 is shown as "150" followed by its text, or as the bare number
            // when there is no string table.
            if (field >= 101 && field <= 999) {
                KBasicString brx;
                if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetBRXStringInfoData(uint32_t(field), brx);
                text.sprintf(u"%d", field);
                text += brx;
            } else {
                text = LoginUIString(11019);
            }
        }
    } else {
        // A result that is none of the known codes is put behind string 11029 as a number, so the
        // player can report it.
        KBasicString number;
        number.sprintf(u"%d", result);
        text = LoginUIString(11029);
        text += number;
        action = launcherRule;
    }
    LoginLog(LOG_ERROR, u"%s\n", text.c_str());
    KOrvanVerIDDlg::MessageBox_LoginError(text, uint16_t(action));
    return action;
    K_GUARD_END(u"CLoginManager::HandleLoginClientRetError")
}
