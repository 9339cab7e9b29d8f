#pragma once
// CTutorialManager: the offline tutorial a new character may play before it
// enters the shared world.
//
// Built so far: what entering and leaving the tutorial needs. The character
// selection re-registers the manager (tick type 2, interval 1) and sets the
// may-start flag; the spawn of the tutorial player (kind 4) records its
// object id; the main player's spawn hands the pawn over and enters the
// tutorial state when the flag is set and the player's tutorial state is 0;
// the playing state unregisters and destroys the manager.
//
// The state machine: exactly one of the thirteen CTutorialState objects is
// current (SetCurrentState: the old one's exit, then the new one's enter).
// Tick runs only while the tutorial game state is current and the tutorial
// is not paused: the message-box command, the one-second ticker, the
// sub-step timer and the input lock, in this order; a frame longer than a
// period fires each timer once and carries the overdue time. The lessons'
// own scripts, the offline world and the presentation come with the
// lessons; their operations here are the points they fill.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/KException.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "tutorial/TutorialState.h"
#include "core/KBasicString.h"
#include "ui/KSpellTileFun.h"

class KActor;
class KEmitterActor;
class KNPCBase;
class KScriptController;
class KTextureAnim;
class KPlayerBase;
struct SClientPoint;
class ILessonActions;
struct SLessonAction;

class CTutorialManager : public CManagerBase, public KSingleton<CTutorialManager> {
    friend class KSingleton<CTutorialManager>;

public:
    static constexpr int32_t kLessonCount = 8;

    // Fills the lesson states, clears the lesson records and the movie flags.
    int Init() override;
    void Tick(double dt, int32_t n) override;
    // The presentation pictures, then the current state's drawing.
    virtual int Render();
    // Clears the states and the actors, deletes the thirteen states and
    // then the manager itself: the next Instance is a fresh manager.
    void Destroy() override;

    // The tutorial player's object id (from the spawn of kind 4).
    void SetPlayerID(uint64_t id) { m_n64PlayerID = id; }
    uint64_t GetPlayerID() const { return m_n64PlayerID; }
    // The pawn the main player's spawn hands over before the tutorial state.
    void SetPlayer(KPlayerBase* pawn) { m_pPlayer = pawn; }
    KPlayerBase* GetPlayer() const { return m_pPlayer; }

    // ---- the state machine ----
    // Null or the current state: a debug line and nothing else.
    void SetCurrentState(CTutorialState* state);
    CTutorialState* GetCurrentState() const { return m_pCurrentState; }
    // Lesson indexes outside 0-7 are ignored.
    void GotoLesson(int32_t lessonIndex);
    // The index 0-7 of the current state's lesson, -1 when it is no lesson
    // (with a debug line when there is no state at all).
    int32_t GetNowLessonID() const;
    CTutorialState* GetLessonState(int32_t lessonIndex) const;

    // ---- lesson records ----
    int32_t IsLessonFinished(int32_t lessonIndex) const;
    int32_t IsAllLessonFinished() const;
    void RecordNowLessonFinished();
    // The game-master command: lessons 0-6 finished (not lesson index 7,
    // so the finish movie still needs the last lesson).
    void DebugLessonFinished();
    // Records the current lesson; the finish movie after the last one,
    // else back to the lesson selection.
    void GotoSelectByLessonFinish();

    // ---- the completion message 7/4 ----
    // 16 bytes, handed to the bridge and flushed at once: the spawn state
    // that follows sends nothing of its own and waits for the server's
    // answer, the main player's spawn. -1 when the bridge refused it.
    int C2SCompleteTutorial(uint32_t idLow, uint32_t idHigh);

    // ---- timers and timed commands ----
    void SetMessageBoxTimerCmd(int32_t command, int32_t argument);
    void OnMessageBoxTimerCmd();
    void EnableOneSecondSubStep(int32_t on);
    void EnableFloatTimerSubStep(int32_t on, float period, int32_t lockKeyboard);
    void EnableFloatTimerAutoLockAndUnlock(float seconds);
    void CheckDoubleNextSubStepError();
    void SetTutorialPause(int32_t paused) { m_bPaused = paused; }
    int32_t IsTutorialPaused() const { return m_bPaused; }

    // ---- input, passed to the current state (0 without one) ----
    int OnKeyUp(int32_t key);
    int OnKeyDown(int32_t key);
    int OnLButtonDown(const SClientPoint& point);
    int OnLButtonUp(const SClientPoint& point);
    int OnMouseMove(int32_t x, int32_t y, int32_t flags);
    int OnMouseWheel(int32_t delta, int32_t flags);

    // ---- the states' operations ----
    void OnEnterNewCreateMovie();
    void OnExitNewCreateMovie();
    void OnTickNewCreateMovie(double dt, int32_t n);
    void OnEnterBeginMovie();
    void OnExitBeginMovie();
    void OnTickBeginMovie(double dt, int32_t n);
    void OnEnterLessonSelect();
    void OnExitLessonSelect();
    void OnEnterFinishMovie();
    void OnExitFinishMovie();
    void OnTickFinishMovie(double dt, int32_t n);
    void OnEnterGiveupMovie();
    void OnExitGiveupMovie();
    void OnTickGiveupMovie(double dt, int32_t n);
    void OnTickLesson9(double, int32_t) {
        KGuarded(u"CTutorialManager::OnTickLesson9", [&] { TickCheckL9Practice(); });
    }
    // The lessons' scripts: enter, exit, next step and next sub-step.
    void OnLessonOperation() {}

    std::array<int32_t, kLessonCount> m_arrbLessonFinished{};  // by lesson index
    std::array<int32_t, 4> m_arrbMovieStarted{};               // new-character, begin, give-up, finish
    int32_t m_bCanStartTutorial = 0;                            // the may-start flag

    // ---- timers (Tick) ----
    int32_t m_nMsgBoxCmd = 0;
    int32_t m_nMsgBoxArg = 1;
    float m_fMsgBoxSeconds = 0.0f;
    int32_t m_bOneSecondOn = 0;
    float m_fOneSecondLeft = 0.0f;
    int32_t m_bFloatTimerOn = 0;
    float m_fFloatTimerLeft = 0.0f;
    float m_fFloatTimerPeriod = 0.0f;
    float m_fInputLockSeconds = 0.0f;
    int32_t m_nLastArmedSubStep = 0;

    // ---- the offline world ----
    // The lesson indexes the player-event hooks serve.
    static constexpr int32_t kLessonIndex2 = 1, kLessonIndex4 = 2, kLessonIndex6 = 4, kLessonIndex7 = 5,
                             kLessonIndex9 = 7;
    // The guide, quest and shop NPCs, then the four practice monsters.
    static constexpr int32_t kOfflineActorCount = 7;
    enum { eOffline_Guide = 0, eOffline_Quest = 1, eOffline_Shop = 2 };
    // Index 0-6; other indexes null.
    KNPCBase* GetOfflineActor(int32_t index) const;
    void SetOfflineActor(int32_t index, KNPCBase* actor);

    // The player's actions, as lesson progress: each acts only at its
    // lesson, step and sub-step and then advances the sub-step; the wrong
    // lesson gets a debug line where a player could meet it. The use, buy
    // and sell lists hold item ids; the attack list holds whole 64-bit
    // object ids (the debug line shows each modulo 10000).
    void OnPlayerClickNpc(int32_t npcId);
    void OnPlayerUseItem(uint32_t itemId);
    void OnPlayerBuyNpcItem(uint32_t itemId);
    void OnPlayerSellItem2Npc(uint32_t itemId);
    void OnPlayerAttackMob(uint64_t objectId);

    std::vector<uint32_t> m_vecUseItems;
    std::vector<uint32_t> m_vecBuyItems;
    std::vector<uint32_t> m_vecSellItems;
    std::vector<uint64_t> m_vecAttackIds;

    // ---- the tutorial skill tree and shop windows ----
    // least form; its owner fills it. Lesson 7's practice: an item id the
    // player is to buy from the shop.
    void AddL7_BuyNpcItemPractice(uint32_t itemId) { m_vecBuyItems.push_back(itemId); }

    // The states go with the manager however it ends (a test's singleton
    // scope deletes it without Destroy).
    ~CTutorialManager() override { CTutorialState::DeleteAll(); }

    // ---- the tutorial forms' reports (backpack practices, shortcut bar) ----
    // The practice lists the use and sale hooks above wait for, and the
    // shortcut slot the player placed last (OnPlayerSetShortcut).
    void AddL6_UseItemPractice(uint32_t itemId);
    void AddL7_SellItem2NpcPractice(uint32_t itemId);
    int32_t m_nLastSetShortcutIcon = -1;
    // ---- the presentation, the scripts and the movies ----
    // Window sets of the tutorial layout (missing windows are skipped).
    // 0 hides the game windows; non-zero shows those a lesson starts with.
    void ShowAllDialog(int32_t show);
    // The exclusive dialogs, the kept centre line and the backpack go.
    void HideAllDialog();
    // The tutorial forms' own functions off (0) or on.
    void EnalbedAllDialogFunction(int32_t enable);
    // The tutorial forms drop what the lessons put in them.
    void HideAllPresentationData();
    void InitAllPresentation();
    // Two lesson objects and the marker that lessons place in the level;
    // HideAllEmitter destroys them.
    std::array<KActor*, 3> m_arrpLessonObject{};
    void ClearAllPresentation();
    // The quest mark, the lesson objects and the marker, and the effects.
    void HideAllEmitter();
    // The pointing effects: kinds 0-50 (kTutorialEffectKinds); kinds above
    // 50 only clear (when asked to) and add nothing.
    static constexpr uint32_t kTutorialEffectKinds = 51;
    void ShowTutorialEffect(uint32_t kind, float left, float right, float top, float bottom, int32_t clearFirst);
    // At the kind's own point, after clearing; a window-relative kind whose
    // window is missing changes nothing.
    void ShowTutorialEffect(uint32_t kind);
    // The kind's emitter and screen point for a screen of width x height;
    // false for kinds above 50 and for a missing window of a window-relative
    // kind.
    struct SEffectPlace {
        const char16_t* emitter = nullptr;
        float x = 0.0f;
        float y = 0.0f;
    };
    static bool TutorialEffectPlace(uint32_t kind, float width, float height, SEffectPlace& out);
    void ClearTutorialEffect();
    // Leaves a null entry: later indexes keep their meaning.
    void ClearTutorialEffectByIndex(int32_t index);
    int32_t GetTutorialEffectCount() const { return int32_t(m_vecpEffect.size()); }
    KEmitterActor* GetTutorialEffect(int32_t index) const;
    // The screen point the effect at that index was shown at; false for an
    // index out of the list.
    bool GetTutorialEffectPoint(int32_t index, float& x, float& y) const;

    // A negative source width or height takes the drawn one.
    void SetRenderPic(const KBasicString& name, float x, float y, float width, float height, float srcX, float srcY,
                      float srcWidth, float srcHeight, float borderX, float borderY);
    void SetAniPic(const KBasicString& name, float x, float y, float width, float height);
    void SetEnableRenderAniPic(int32_t on);
    void RenderPic();
    // The title board ("SYS.014") across the screen.
    void ShowBoardTransitionTitleTxt(const KBasicString& text);
    // Only these keys stay usable.
    void SetUnlockKey(const uint8_t* keys, int32_t count);
    void PreDisplayProcess();
    void EndDisplayProcess();
    // One sub-step per call; the arguments are not used.
    void MouseMove(int32_t x, int32_t y, float time);
    void SetMousePos(int32_t, int32_t) {}
    void EnableMonitorScale(int32_t on);
    // Nothing starts a pointer motion: no effect.
    void TickDisplay(double) {}
    // The lesson selection's camera: over the guide, then the player's
    // chase camera and the player facing the guide.
    void PlaceLessonSelectView();

    int32_t m_bPicOn = 0;          // the lesson picture is drawn
    int32_t m_bScaleToScreen = 0;  // picture positions follow the screen factors
    const SCutPicData& GetLessonPicture() const { return m_LessonPic; }
    float m_afPicRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // width, height, x, y
    int32_t m_bAniPicOn = 0;
    KTextureAnim* GetAniPicture() const { return m_pAniPic; }

    // The scripts: one controller, owned, and the stack of suspended ones.
    // A switch to an empty script name is ignored (the running script goes
    // on); with a name the script manager lacks the stack keeps the
    // suspended one and the manager runs none.
    void SetScript(const KBasicString& name);
    void SetScript();
    void EnableScript();
    void EnableScript(int32_t enable, int32_t startIndex);
    int32_t ScriptTick(double dt);
    // Ends the current movie: the question, the lesson selection, or the
    // end of the tutorial. The finish and give-up movies end the tutorial
    // whether the movie window is there or not.
    void OnStopScript();
    KScriptController* GetScriptController() const { return m_pScriptController; }
    int32_t GetSuspendedScriptCount() const { return int32_t(m_vecpSuspendedScript.size()); }
    const KBasicString& GetScriptName() const { return m_strScriptName; }
    int32_t m_bScriptEnabled = 0;
    KBasicString m_strNextScriptName;
    int32_t m_nNextScriptStart = 0;
    int32_t m_bStartByPawn = 0;
    int32_t m_nScriptDropLevels = 0;
    int32_t m_bStopPending = 1;
    int32_t m_nKeyboardLockRestore = -1;

    // ---- the lesson select and step help windows ----
    // The lesson select window's lines again from the lesson records.
    void RefreshLessonSelectLines();
    // The guide's description in the lesson select window.
    void DescribeGuideInLessonSelect();
    // The lesson the lesson select window has selected (its finished-lesson
    // question answered Yes); nothing without the window or a selection.
    void GotoSelectedLesson();
    // The state panel's and the top panel's forms switch their own functions
    // (EnalbedDialogFunction); false when the kind's window is no such form.
    bool EnableTutorialFormFunction(uint16_t kind, int32_t enable);
    // ---- the offline world: the actors, their ground heights and the other hooks ----
    // Places the tutorial player and the seven offline NPCs (made on the
    // first call, put back on later ones), all hidden. 0, or -1 without a
    // player, without the minimap window or when an NPC cannot be made
    // (the ones made so far stay).
    int InitAllActor();
    // One offline NPC: made through the NPC manager as a KTutorialNPC, set
    // on the ground (the level's collision height; without one at the
    // place: a log line and no pawn), given the next offline object id and
    // bound in the bridge by id and by name. Null for an id outside
    // 1..65534, a missing NPC or weapon row, or no ground.
    KNPCBase* BornOfflineNPC(int32_t npcId, float x, float y, float z, int32_t roll, int32_t pitch, int32_t yaw);
    // Records each NPC's ground height on the first call (all stand on the
    // ground then) and sinks the hidden ones 50 below it.
    void UpdateAllActorHidden();
    // The lesson selection's actors: the player and the guide shown (the
    // selection's enter sinks the others with UpdateAllActorHidden).
    void ShowLessonSelectActors();
    // Lesson 6, step 10, sub-step 1: the pointing effect over the slot goes.
    void OnPlayerSetShortcut(int32_t slot);
    // Lesson 2, step 3, sub-step 2: a tutorial area trigger linked to an
    // interactive actor advances.
    void OnPlayerTouchTrigger(KActor* trigger);
    // The recorded ground height of an offline NPC's object id: false when
    // none is recorded.
    bool GetGroundHeight(uint32_t objectIdLow, float& height) const;
    size_t GetGroundHeightCount() const { return m_vecGroundHeights.size(); }

    static constexpr int32_t kOfflineGuideNpc = 52074, kOfflineQuestNpc = 52052, kOfflineShopNpc = 50109;
    static constexpr int32_t kPracticeMonsterNpc[4] = {11030, 11031, 11032, 11033};
    // How far a hidden offline NPC is sunk below its ground.
    static constexpr float kHiddenSink = 50.0f;

    // ---- the lesson scripts ----
    // Each lesson's four operations run its script (tutorial/LessonScript.h):
    // the enter and exit frames, the rows of a beginning step and of the
    // current sub-step. Every action goes through the lesson seam.
    void OnEnterLesson1() {
        KGuarded(u"CTutorialManager::OnEnterLesson1", [&] { RunLessonEnter(1); });
    }
    void OnExitLesson1() {
        KGuarded(u"CTutorialManager::OnExitLesson1", [&] { RunLessonExit(1); });
    }
    void OnNextStepLesson1() {
        KGuarded(u"CTutorialManager::OnNextStepLesson1", [&] { RunLessonStep(1); });
    }
    void OnNextSubStepLesson1() {
        KGuarded(u"CTutorialManager::OnNextSubStepLesson1", [&] { RunLessonSubStep(1); });
    }
    void OnEnterLesson2() {
        KGuarded(u"CTutorialManager::OnEnterLesson2", [&] { RunLessonEnter(2); });
    }
    void OnExitLesson2() {
        KGuarded(u"CTutorialManager::OnExitLesson2", [&] { RunLessonExit(2); });
    }
    void OnNextStepLesson2() {
        KGuarded(u"CTutorialManager::OnNextStepLesson2", [&] { RunLessonStep(2); });
    }
    void OnNextSubStepLesson2() {
        KGuarded(u"CTutorialManager::OnNextSubStepLesson2", [&] { RunLessonSubStep(2); });
    }
    void OnEnterLesson4() {
        KGuarded(u"CTutorialManager::OnEnterLesson4", [&] { RunLessonEnter(4); });
    }
    void OnExitLesson4() {
        KGuarded(u"CTutorialManager::OnExitLesson4", [&] { RunLessonExit(4); });
    }
    void OnNextStepLesson4() {
        KGuarded(u"CTutorialManager::OnNextStepLesson4", [&] { RunLessonStep(4); });
    }
    void OnNextSubStepLesson4() {
        KGuarded(u"CTutorialManager::OnNextSubStepLesson4", [&] { RunLessonSubStep(4); });
    }
    void OnEnterLesson5() {
        KGuarded(u"CTutorialManager::OnEnterLesson5", [&] { RunLessonEnter(5); });
    }
    void OnExitLesson5() {
        KGuarded(u"CTutorialManager::OnExitLesson5", [&] { RunLessonExit(5); });
    }
    void OnNextStepLesson5() {
        KGuarded(u"CTutorialManager::OnNextStepLesson5", [&] { RunLessonStep(5); });
    }
    void OnNextSubStepLesson5() {
        KGuarded(u"CTutorialManager::OnNextSubStepLesson5", [&] { RunLessonSubStep(5); });
    }
    void OnEnterLesson6() {
        KGuarded(u"CTutorialManager::OnEnterLesson6", [&] { RunLessonEnter(6); });
    }
    void OnExitLesson6() {
        KGuarded(u"CTutorialManager::OnExitLesson6", [&] { RunLessonExit(6); });
    }
    void OnNextStepLesson6() {
        KGuarded(u"CTutorialManager::OnNextStepLesson6", [&] { RunLessonStep(6); });
    }
    void OnNextSubStepLesson6() {
        KGuarded(u"CTutorialManager::OnNextSubStepLesson6", [&] { RunLessonSubStep(6); });
    }
    void OnEnterLesson7() {
        KGuarded(u"CTutorialManager::OnEnterLesson7", [&] { RunLessonEnter(7); });
    }
    void OnExitLesson7() {
        KGuarded(u"CTutorialManager::OnExitLesson7", [&] { RunLessonExit(7); });
    }
    void OnNextStepLesson7() {
        KGuarded(u"CTutorialManager::OnNextStepLesson7", [&] { RunLessonStep(7); });
    }
    void OnNextSubStepLesson7() {
        KGuarded(u"CTutorialManager::OnNextSubStepLesson7", [&] { RunLessonSubStep(7); });
    }
    void OnEnterLesson8() {
        KGuarded(u"CTutorialManager::OnEnterLesson8", [&] { RunLessonEnter(8); });
    }
    void OnExitLesson8() {
        KGuarded(u"CTutorialManager::OnExitLesson8", [&] { RunLessonExit(8); });
    }
    void OnNextStepLesson8() {
        KGuarded(u"CTutorialManager::OnNextStepLesson8", [&] { RunLessonStep(8); });
    }
    void OnNextSubStepLesson8() {
        KGuarded(u"CTutorialManager::OnNextSubStepLesson8", [&] { RunLessonSubStep(8); });
    }
    void OnEnterLesson9() {
        KGuarded(u"CTutorialManager::OnEnterLesson9", [&] { RunLessonEnter(9); });
    }
    void OnExitLesson9() {
        KGuarded(u"CTutorialManager::OnExitLesson9", [&] { RunLessonExit(9); });
    }
    void OnNextStepLesson9() {
        KGuarded(u"CTutorialManager::OnNextStepLesson9", [&] { RunLessonStep(9); });
    }
    void OnNextSubStepLesson9() {
        KGuarded(u"CTutorialManager::OnNextSubStepLesson9", [&] { RunLessonSubStep(9); });
    }
    // Every frame of lesson 9: at the practice, an empty attack list moves
    // the lesson on.
    void TickCheckL9Practice();
    void RunLessonEnter(int32_t lessonNumber);
    void RunLessonExit(int32_t lessonNumber);
    void RunLessonStep(int32_t lessonNumber);
    void RunLessonSubStep(int32_t lessonNumber);
    // The seam the actions go through; null gives back the game's own.
    void SetLessonActions(ILessonActions* actions) { m_pLessonActions = actions; }
    ILessonActions* GetLessonActions();
    // What only moves the lesson on: pass, next step, timer, finish; the
    // game's side hands these back here, a recording one may.
    void RunLessonFlow(const SLessonAction& action);
    // The cursor freed and the mouse capture released: every lesson's exit
    // and the tutorial state's end, so a grab never outlives a lesson.
    static void ReleaseLessonLocks();

    // ---- the lesson seam's actor and picture operations (TutorialLessonActors.cpp) ----
    // The animated picture destroyed (the movement lesson's end, the combat
    // practice's end); SetAniPic makes the next one.
    void ReleaseAniPic();

    // ---- the lesson seam's window operations (TutorialLessonForms.cpp) ----
    // The step help's place read when the innermost running sub-step began
    // (null outside a sub-step's row); "help placed" rows move from it.
    const class CLessonHelpPlaceScope* m_pLessonHelpPlace = nullptr;

private:
    CTutorialManager() = default;

    CTutorialState* m_pCurrentState = nullptr;
    std::array<CTutorialState*, kLessonCount> m_arrpLessonStates{};
    // True when the current state is that lesson at that step and sub-step.
    bool IsAt(int32_t lessonIndex, int32_t step, int32_t subStep) const;
    void Advance();

    int32_t m_bPaused = 0;
    std::array<KNPCBase*, kOfflineActorCount> m_arrpOfflineActors{};
    KPlayerBase* m_pPlayer = nullptr;
    uint64_t m_n64PlayerID = 0;

    // ---- the presentation, the scripts and the movies ----
    void RunMovieScript(int32_t movie, const char16_t* script);
    // Back to spawning the main player, then the completion report.
    void EndTutorial();
    void DestroyScripts();
    void DestroyAniPic();
    void ScalePicturePoint(float& x, float& y);
    std::vector<KEmitterActor*> m_vecpEffect;
    std::vector<std::pair<float, float>> m_vecEffectPoint;  // beside m_vecpEffect: each effect's screen point
    SCutPicData m_LessonPic;
    KTextureAnim* m_pAniPic = nullptr;  // owned
    int32_t m_bScaling = 0;
    KBasicString m_strScriptName;
    KScriptController* m_pScriptController = nullptr;  // owned
    std::vector<KScriptController*> m_vecpSuspendedScript;  // owned

    // ---- the offline world ----
    struct SGroundHeight {
        uint32_t dwObjectIdLow = 0;
        float fHeight = 0.0f;
    };
    std::vector<SGroundHeight> m_vecGroundHeights;

    // ---- the lesson scripts ----
    ILessonActions* m_pLessonActions = nullptr;
};

// ---- the thirteen states ----
#define KORVANS_TUTORIAL_MOVIE(Class, Name)                                                          \
    class Class : public CTutorialSimpleState<Class, &CTutorialManager::OnEnter##Name,             \
                                              &CTutorialManager::OnExit##Name,                     \
                                              &CTutorialManager::OnTick##Name> {};
KORVANS_TUTORIAL_MOVIE(CTutorialNewCreateMovie, NewCreateMovie)
KORVANS_TUTORIAL_MOVIE(CTutorialBeginMovie, BeginMovie)
KORVANS_TUTORIAL_MOVIE(CTutorialFinishMovie, FinishMovie)
KORVANS_TUTORIAL_MOVIE(CTutorialGiveupMovie, GiveupMovie)
#undef KORVANS_TUTORIAL_MOVIE

class CTutorialLessonSelect
    : public CTutorialSimpleState<CTutorialLessonSelect, &CTutorialManager::OnEnterLessonSelect,
                                  &CTutorialManager::OnExitLessonSelect, nullptr> {};

#define KORVANS_TUTORIAL_LESSON(Class, Tick)                                                          \
    class Class : public CTutorialLessonState<Class, &CTutorialManager::OnLessonOperation,          \
                                              &CTutorialManager::OnLessonOperation, Tick,          \
                                              &CTutorialManager::OnLessonOperation,                \
                                              &CTutorialManager::OnLessonOperation> {};
// A lesson with its script's four operations.
#define KORVANS_TUTORIAL_SCRIPTED_LESSON(Class, N, Tick)                                              \
    class Class : public CTutorialLessonState<Class, &CTutorialManager::OnEnterLesson##N,           \
                                              &CTutorialManager::OnExitLesson##N, Tick,            \
                                              &CTutorialManager::OnNextStepLesson##N,              \
                                              &CTutorialManager::OnNextSubStepLesson##N> {};
KORVANS_TUTORIAL_SCRIPTED_LESSON(CTutorialLesson1, 1, nullptr)
KORVANS_TUTORIAL_SCRIPTED_LESSON(CTutorialLesson2, 2, nullptr)
KORVANS_TUTORIAL_SCRIPTED_LESSON(CTutorialLesson4, 4, nullptr)
KORVANS_TUTORIAL_SCRIPTED_LESSON(CTutorialLesson5, 5, nullptr)
KORVANS_TUTORIAL_SCRIPTED_LESSON(CTutorialLesson6, 6, nullptr)
KORVANS_TUTORIAL_SCRIPTED_LESSON(CTutorialLesson7, 7, nullptr)
KORVANS_TUTORIAL_SCRIPTED_LESSON(CTutorialLesson8, 8, nullptr)
KORVANS_TUTORIAL_SCRIPTED_LESSON(CTutorialLesson9, 9, &CTutorialManager::OnTickLesson9)
#undef KORVANS_TUTORIAL_SCRIPTED_LESSON
#undef KORVANS_TUTORIAL_LESSON
