#pragma once
// The login manager: carries the player from the login screen into the game.
// A plain process-wide singleton without virtual operations.
//
// It owns the login state machine (account, world, character choice,
// character creation, end of login: CLoginState below), what the login
// server hands out on the way (world list, world states, characters), the
// account and launcher data needed to log in again, and the road into the
// game (StartLogin: the dispatch server, the character's folder and
// settings, the spawn state). Everything it asks of the login server goes
// through the engine's LoginClient; every refusal becomes a message box
// through HandleLoginClientRetError.
//
// The login scene (LoginManager_Scene.cpp): the table LoginData.KDat with
// the model places, race scripts and camera setups, the two preview models,
// the cameras, the camera path and the controller that turns the model.
//
// Secrets: the password of the last successful login stays in memory only
// for the silent re-login of SelectVWorld; it is never logged or written,
// and it is zeroed at logout, on every entry of the account state and at
// destroy. The launcher's token and key are never logged either.
//
// Main thread only; login-server requests block it until their reply.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "input/KControllerBase.h"
#include "login/LoginClient.h"
#include "login/LoginMessages.h"

class CLoginManager;
class KGamePlayEngine;
class KControllerBase;

// Zeroes a string's units before emptying it (passwords, keys).
inline void WipeLoginText(KBasicString& text) {
    for (int32_t i = 0; text.m_pBuffer && i < text.m_iCapacity * 16; ++i) text.m_pBuffer[i] = 0;
    text.Empty();
}
class KMovieTransition;
class KPlayerBase;

// One state of the login; each class has one object for the program's life.
class CLoginState {
public:
    virtual ~CLoginState() = default;
    virtual void Enter(CLoginManager* manager) = 0;
    virtual void Exit(CLoginManager* manager) = 0;
};

template <class T>
class CLoginStateSingleton : public CLoginState {
public:
    static T* Instance() {
        if (!s_pInstance) s_pInstance = new T();
        return s_pInstance;
    }
    static void ReleaseInstance() {
        delete s_pInstance;
        s_pInstance = nullptr;
    }

private:
    static inline T* s_pInstance = nullptr;
};

class CLoginIDPwd : public CLoginStateSingleton<CLoginIDPwd> {
public:
    void Enter(CLoginManager* manager) override;
    void Exit(CLoginManager* manager) override;
};
class CLoginVWorld : public CLoginStateSingleton<CLoginVWorld> {
public:
    void Enter(CLoginManager* manager) override;
    void Exit(CLoginManager* manager) override;
};
class CLoginChosChar : public CLoginStateSingleton<CLoginChosChar> {
public:
    void Enter(CLoginManager* manager) override;
    void Exit(CLoginManager* manager) override;
};
class CLoginCreateChar : public CLoginStateSingleton<CLoginCreateChar> {
public:
    void Enter(CLoginManager* manager) override;
    void Exit(CLoginManager* manager) override;
};
class CLoginEndLogin : public CLoginStateSingleton<CLoginEndLogin> {
public:
    void Enter(CLoginManager*) override {}
    void Exit(CLoginManager*) override {}
};

// One world of the world list.
struct SVWorldInfo {
    KBasicString strName;
    uint8_t byStatus = 0;
    uint8_t byPKFlag = 0;
    uint8_t byIconNo = 0;
    uint8_t bySortKey = 0;
    KVector<KBasicString> vecBranchName;
    KVector<uint8_t> vecBranchState;
    KVector<uint8_t> vecBranchPKType;
};

// One camera setup of the login scene: an eye point and a target point.
struct SLoginCameraSetup {
    KVector3 vEye;
    KVector3 vTarget;
};

// The scene data of one race (LoginData.KDat): model places 0 and 1 of the
// creation screen and 2 of the character choice, their rotations, and the
// six pawn scripts of the race and gender choice.
struct SLoginRaceScene {
    static constexpr int kPlaces = 3;
    static constexpr int kScripts = 6;
    KVector3 aPos[kPlaces];
    int32_t aRot[kPlaces][3] = {};
    KBasicString astrScript[kScripts];
};

// The login scene's controller: a left-button drag turns the shown model,
// the wheel zooms the creation camera. Every override answers 1.
class CLoginManagerController : public KControllerBase {
public:
    int OnLButtonDown(SClientPoint* point) override;
    int OnLButtonUp(SClientPoint* point) override;
    int OnMouseMove(SClientPoint* point, int32_t dx, int32_t dy) override;
    int OnMouseWheel(SClientPoint* point, int32_t delta) override;
};

// One login server of the configuration.
struct SIDSCServerInfo {
    char szAddr[32] = {};
    int32_t nPort = 0;
};

class CLoginManager : public KSingleton<CLoginManager> {
    friend class KSingleton<CLoginManager>;

public:
    static constexpr uint8_t kNoSelection = 255;
    static constexpr int32_t kTimeout = 10000;
    static constexpr int32_t kWorldTextBytes = 5120;
    static constexpr int32_t kWorldTextLimit = 2560;
    static constexpr int32_t kMaxListEntries = 64;
    // The launcher key fields of the login body hold at most this many.
    static constexpr int32_t kAuthKeyMaxChars = 200;
    // Login-server sections "IDSCSERVERINFO%d" that a launcher may name.
    static constexpr int32_t kMaxIDSCSection = 999;

    // Frees the login flow and deletes the singleton (nothing without one).
    static void Destroy();

    // ---- Init, launcher, login ----
    // Scene, world states, login client, controller, the login servers, and
    // the launcher road when launcher data was stored. 0.
    int Init();
    void SetAutoLogin(const KBasicString& account, const KBasicString& token);
    void SetAuthKey_JP(const KBasicString& key);
    void SetAuthKey_CN(uint32_t value1, uint32_t value2, const KBasicString& key, int32_t value3, int32_t section);
    // 1 logged in (world list filled), 0 refused (the message was shown).
    int IDPwdProcess(const KBasicString& account, const KBasicString& password);
    // -1 (server null) when the index is not below the count.
    int GetIDSCServerInfoByIDSCID(int32_t index, SIDSCServerInfo** server);
    // The member count of an account: the unsigned sum of its byte values
    // (regions 2 and 4: of the launcher key); the login server's index is
    // that count modulo the server count.
    uint32_t ComputeMemberCount(const char* account) const;
    int32_t ComputeServerIndex(const char* account) const;

    // ---- states and road ----
    void SetCurrentState(CLoginState* state);
    void BackToIDPwd();
    void BackToVWorld();
    void BackToChosChar();
    void StartCreateChar();
    int SelectVWorldProcess(uint8_t world, uint8_t branch);
    int SelectVWorld(uint8_t world, uint8_t branch);
    int RetrievePlayerList();
    void SetSelectChar(uint8_t index);
    // The selected character's id; 0 without a selection.
    uint64_t GetSelectCharUID();
    SLoginPlayerInfo* GetPlayerInfo();
    void StartLogin();
    int DeleteSelectChar(const KBasicString& password);
    int UnDeleteSelectChar();
    // 0 renamed, -1 refused or a name over 16 characters.
    int PlayerReName(const KBasicString& name, uint32_t idLow, uint32_t idHigh);
    void CheckCharName(const KBasicString& name);
    void CreateNewChar(const KBasicString& name, const KBasicString& password);
    void SetWorldList(const char16_t* text);
    int GetBranchList(int32_t world, uint8_t* status, KVector<KBasicString>* names, KVector<uint8_t>* states,
                      KVector<uint8_t>* pkTypes);
    // Shows the message of a failed LoginClient request; the action given to
    // the box (1: closing it ends the program).
    int HandleLoginClientRetError(int32_t result, const SLoginReplyHeader& header);
    KBasicString GetAccountID() const;

    // ---- the login scene (LoginManager_Scene.cpp) ----
    static constexpr int kRaces = 5;
    static constexpr int kCameraSetups = 7;
    static constexpr int kLoginDataColumns = 15;
    static constexpr const char16_t* kLoginDataPath = u"..\\RiriData\\ClientSide1\\LoginData.KDat";
    // Reads LoginData.KDat: 0, -1 when the file cannot be opened. Blank
    // lines are passed over; a bad row is refused with a line naming it and
    // the rest of the table is read.
    int LoadLoginData();
    // One row of the table (tab-separated): 1 taken, 0 refused (logged with
    // the line number). previousRace: the last taken row's race, -1 first.
    int ReadLoginDataRow(const KBasicString& line, int32_t lineNumber, int32_t& previousRace);
    void InitLoginModel();
    void DestroyLoginModel();
    void SetLoginCurrentModel(int32_t race, int32_t gender);
    void SetLoginModelPos(int32_t race);
    // Creation screen: dress the model of the gender for the race.
    void SetLoginModelLook(int32_t race, int32_t gender, int32_t dress, int32_t fade, int32_t fadeArgument);
    // Character choice: the look of character playerIndex of the list.
    void SetLoginModelLook(int32_t playerIndex);
    // The creation dress items of a race: 30851 / 35851 + 1000 x race.
    static uint32_t CreationDressItem(int32_t race, int32_t piece) {
        return uint32_t((piece ? 35851 : 30851) + 1000 * race);
    }
    // The setup index the camera takes now (0-6; 7 the overview camera).
    int32_t GetLoginCameraSetupIndex(int32_t race);
    const SLoginCameraSetup& GetLoginCameraSetup(int32_t race);
    // The camera setup of the current model: 0, or -1 (an ERROR line, the
    // outputs untouched) when the current model slot is empty.
    int GetLoginModelCamera(int32_t race, KVector3& target, KRotation& rotation, float& distance);
    void DirectSetLoginModelCamera(int32_t race);
    void FadeInLoginModel(int32_t race, int32_t ignored);
    void ZoomLoginModel(int32_t zoomIn);
    void ToggleZoom();
    void RotateLoginModel(int32_t step);
    void ChooseRace();
    void ChooseGender(int32_t keepOther, int32_t gender);
    void FirstChooseIsFalse();
    // The race release mask: bit r set when race r may be created.
    static uint32_t GetReleaseRaceMask();
    int32_t GetFirstEnableCreateRace();
    int32_t GetLastEnableCreateRace();
    int32_t GetNextEnableCreateRace(int32_t race);
    int32_t GetPrevEnableCreateRace(int32_t race);
    void PlayPath();
    void StopPath();
    // The login scene's controller becomes the input manager's.
    void SetController();
    KPlayerBase* GetCurrentLoginModel() { return m_pLoginModel[m_nCurModel & 1]; }
    // The current model's hair colour bytes 1-3 (red, green, blue).
    void GetLoginModelHairColor(uint8_t out[3]);
    // The creation record takes type, face, hair and hair colour.
    void SetNewCharAppearance(const SCreateGamePlayerInfo& look);
    bool InCreateState() const;
    bool InChosCharState() const;

    // ---- entries and exits of the states ----
    void OnEnterIDPwd();
    void OnExitIDPwd();
    void OnEnterVWorld();
    void OnExitVWorld();
    void OnEnterChosChar();
    void OnExitChosChar();
    void OnEnterCreateChar();
    void OnExitCreateChar();

    // Zeroes the stored password (logout, the account state, destroy).
    void ForgetPassword();
    // Loads the character's settings from m_strCharFolder: key settings,
    // interface settings and the key mapper.
    void LoadCharacterSettings();
    // The engine's login client, or null without an engine.
    static LoginClient* Client();

    // ---- members ----
    KBasicString m_strVWorldName;
    int32_t m_bNeedRelogin = 0;
    int32_t m_bShowNotice = 1;
    SLoginWorldStateList* m_pVWorldStateList = nullptr;
    KBasicString m_strCharFolder;
    KControllerBase* m_pController = nullptr;  // owned: CLoginManagerController
    char m_szAccountID[64] = {};
    char m_szPassword[64] = {};
    KBasicString m_strLauncherAccount;
    KBasicString m_strLauncherToken;
    int32_t m_bLauncherLogin = 0;
    int32_t m_bLauncherTokenSent = 0;
    KBasicString m_strAuthKey;
    int32_t m_bAuthKeyUsed = 0;
    SLoginAccountInfo m_AccountInfo;
    uint32_t m_nLauncherValue1 = 0;
    uint32_t m_nLauncherValue2 = 0;
    uint32_t m_nLauncherValue3 = 0;
    int32_t m_nIDSCSection = 0;
    int32_t m_nSelVWorld = -1;
    KVector<SLoginPlayerInfo> m_vecPlayerList;
    KVector<SVWorldInfo*> m_vecVWorld;
    uint8_t m_bySelChar = kNoSelection;
    char m_szDispatchAddr[32] = {};
    int32_t m_nDispatchPort = 0;
    SCreateGamePlayerInfo m_CreateInfo;
    int32_t m_bPathPlaying = 0;
    int32_t m_nCurModel = 0;
    int32_t m_nLookCharIndex = -1;
    KPlayerBase* m_pLoginModel[2] = {nullptr, nullptr};
    // The login scene's letterbox (Init spawns it, StartLogin lets it go).
    KMovieTransition* m_pMovieTransition = nullptr;
    int32_t m_bZoomIn = 0;
    int32_t m_bFirstChoose = 0;
    // ---- the login scene's mouse pause (LoginManager_Pause.cpp) ----
    // A pause of that many seconds from the frame timer's time now (a
    // script's PauseLoginMouse): the scene's models do not turn with the
    // mouse and the gender choice does nothing meanwhile.
    void StartPause(float seconds);
    // True while a pause has not run its length; after that the pause ends.
    bool IsOnPauseTime();
    int32_t m_bPause = 0;
    double m_dPauseStart = 0.0;
    double m_dPauseTime = 0.0;
    CLoginState* m_pCurLoginState = nullptr;
    int32_t m_bNQSInit = 0;
    int32_t m_bNQSLogin = 0;
    int32_t m_nNumIDSCServers = 0;
    KVector<SIDSCServerInfo*> m_vecIDSCServer;
    // Set by CheckCharName when the name was refused.
    int32_t m_bCheckNameFailed = 0;
    // ---- the login scene's data ----
    SLoginRaceScene m_RaceScene[kRaces];
    SLoginCameraSetup m_OverviewCamera;
    SLoginCameraSetup m_RaceCamera[kRaces][kCameraSetups];

private:
    CLoginManager();
    ~CLoginManager();
    void ClearWorldList();
    void ClearServerList();
    void ReadLoginServers();
    void RunLauncherRoad();
    // Init's movie transition: the one of an earlier entry destroyed, a new
    // one spawned into the normal list, its bars coming in over a second.
    void StartLoginMovie();
    // Fatal error of this manager: logged and thrown.
    [[noreturn]] static void Fatal(int line, const char16_t* text);
};
