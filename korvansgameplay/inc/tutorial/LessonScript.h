#pragma once
// The lesson scripts as data. Every lesson sub-step is a row of actions in
// the order the lesson performs them; the manager finds the row of the
// current step and sub-step and hands each action to one interface,
// ILessonActions. The game's side (CLessonActions) calls the windows, the
// input manager, the camera and the offline actors; a test holds a
// recording one and compares what a lesson did with its table.
//
// A step has a highest sub-step: a sub-step above it does nothing (the
// lesson waits there until the player leaves it), an unlisted sub-step up
// to it passes to the next one. A step the script does not know, and a
// sub-step outside the step's range where the step names one, give a debug
// line and nothing else.
#include <cstdint>
#include <string_view>
#include <vector>

class CTutorialManager;

enum class ELessonAct : uint8_t {
    Text,          // a string id, b the display: 0 the lock dialog, else ShowWindow flags (50 or 18)
    OkButton,      // a 0 off, 1 on
    HelpMoved,     // a dx, b dy
    HelpPlaced,    // a dx, b dy from where the step help window was when the sub-step began
    Pass,          // the next sub-step at once
    NextStep,      // the next step, sub-step 1
    Timer,         // x seconds; 0 turns the timer off
    Title,         // a string id
    Effect,        // a pointing effect (clears the ones shown)
    EffectAt,      // a effect, b x, c y (added, nothing cleared); x 1: b, c from the screen's right and bottom
    ClearEffects,  //
    ClearEffect,   // a index
    Question,      // a string id; b 1: text, shown, then question mode (the other order otherwise)
    Finish,        // the timed command 3
    MouseLock,     //
    MouseUnlock,   // timer off, the cursor freed, the capture released
    KeysOnly,      // text: the DirectInput codes usable under the keyboard lock
    KeysUnlock,    // the keyboard lock off
    PlayerState,   // a state (2 stand, 7 talk)
    ZoomIn,        // a actor
    ZoomOut,       // a actor, x the value
    CameraChase,   // the camera follows the player
    Camera,        // x y z eye, u v w look-at
    ViewTurn,      // a b c rotation units
    ViewMode,      // a mode
    PlaceActor,    // a actor, x y z, b yaw
    ShowActor,     // a actor
    HideActor,     // a actor
    QuestMark,     // a the mark on NPC 52052
    CentreText,    // a string id, 0 the kept text cleared
    Debug,         // text
    Window,        // a dialog, text the operation, b c its arguments
    Marker,        // a slot (0 or 1 the lesson objects, 2 the marker), text the effect resource, x y z
    WalkQuestNpc,  // NPC 52052 walks from (x, y) to (u, v) (world points)
    Presentation,  // text the presentation operation, a b its arguments
};

// The offline actors an action names.
enum ELessonActor : int32_t {
    eLessonActor_Player = 0,
    eLessonActor_Guide = 1,
    eLessonActor_Quest = 2,  // NPC 52052
    eLessonActor_Shop = 3,   // NPC 50109
    eLessonActor_Monster11030 = 4,
    eLessonActor_Monster11031 = 5,
    eLessonActor_Monster11032 = 6,
    eLessonActor_Monster11033 = 7,
};

struct SLessonAction {
    ELessonAct eAct = ELessonAct::Pass;
    int32_t a = 0, b = 0, c = 0;
    float x = 0, y = 0, z = 0, u = 0, v = 0, w = 0;
    std::u16string_view text{};
    bool operator==(const SLessonAction&) const = default;
};

// The vocabulary, as the tables write it.
namespace lesson {
constexpr SLessonAction Text(int32_t id, int32_t flags = 50) { return {ELessonAct::Text, id, flags}; }
constexpr SLessonAction LockText(int32_t id) { return {ELessonAct::Text, id, 0}; }
constexpr SLessonAction OkOff() { return {ELessonAct::OkButton, 0}; }
constexpr SLessonAction OkOn() { return {ELessonAct::OkButton, 1}; }
constexpr SLessonAction HelpMoved(int32_t dx, int32_t dy) { return {ELessonAct::HelpMoved, dx, dy}; }
constexpr SLessonAction HelpPlaced(int32_t dx, int32_t dy) { return {ELessonAct::HelpPlaced, dx, dy}; }
constexpr SLessonAction Pass() { return {ELessonAct::Pass}; }
constexpr SLessonAction NextStep() { return {ELessonAct::NextStep}; }
constexpr SLessonAction Timer(float seconds) {
    SLessonAction action{ELessonAct::Timer};
    action.x = seconds;
    return action;
}
constexpr SLessonAction TimerOff() { return Timer(0.0f); }
constexpr SLessonAction Title(int32_t id) { return {ELessonAct::Title, id}; }
constexpr SLessonAction Effect(int32_t n) { return {ELessonAct::Effect, n}; }
constexpr SLessonAction EffectAt(int32_t n, int32_t x, int32_t y) { return {ELessonAct::EffectAt, n, x, y}; }
constexpr SLessonAction EffectFromEdge(int32_t n, int32_t fromRight, int32_t fromBottom) {
    SLessonAction action{ELessonAct::EffectAt, n, fromRight, fromBottom};
    action.x = 1.0f;
    return action;
}
constexpr SLessonAction ClearEffects() { return {ELessonAct::ClearEffects}; }
constexpr SLessonAction ClearEffect(int32_t k) { return {ELessonAct::ClearEffect, k}; }
constexpr SLessonAction Question(int32_t id) { return {ELessonAct::Question, id, 0}; }
constexpr SLessonAction QuestionShownFirst(int32_t id) { return {ELessonAct::Question, id, 1}; }
constexpr SLessonAction Finish() { return {ELessonAct::Finish}; }
constexpr SLessonAction MouseLock() { return {ELessonAct::MouseLock}; }
constexpr SLessonAction MouseUnlock() { return {ELessonAct::MouseUnlock}; }
constexpr SLessonAction KeysOnly(std::u16string_view keys) {
    SLessonAction action{ELessonAct::KeysOnly};
    action.text = keys;
    return action;
}
constexpr SLessonAction KeysUnlock() { return {ELessonAct::KeysUnlock}; }
constexpr SLessonAction Stand() { return {ELessonAct::PlayerState, 2}; }
constexpr SLessonAction Talk() { return {ELessonAct::PlayerState, 7}; }
constexpr SLessonAction ZoomIn(int32_t actor) { return {ELessonAct::ZoomIn, actor}; }
constexpr SLessonAction ZoomOut(int32_t actor, float value) {
    SLessonAction action{ELessonAct::ZoomOut, actor};
    action.x = value;
    return action;
}
constexpr SLessonAction CameraChase() { return {ELessonAct::CameraChase}; }
constexpr SLessonAction Camera(float ex, float ey, float ez, float lx, float ly, float lz) {
    SLessonAction action{ELessonAct::Camera};
    action.x = ex, action.y = ey, action.z = ez, action.u = lx, action.v = ly, action.w = lz;
    return action;
}
constexpr SLessonAction ViewTurn(int32_t a, int32_t b, int32_t c) { return {ELessonAct::ViewTurn, a, b, c}; }
constexpr SLessonAction ViewMode(int32_t m) { return {ELessonAct::ViewMode, m}; }
constexpr SLessonAction Place(int32_t actor, float x, float y, float z, int32_t yaw) {
    SLessonAction action{ELessonAct::PlaceActor, actor, yaw};
    action.x = x, action.y = y, action.z = z;
    return action;
}
constexpr SLessonAction Show(int32_t actor) { return {ELessonAct::ShowActor, actor}; }
constexpr SLessonAction Hide(int32_t actor) { return {ELessonAct::HideActor, actor}; }
constexpr SLessonAction QuestMark(int32_t k) { return {ELessonAct::QuestMark, k}; }
constexpr SLessonAction CentreText(int32_t id) { return {ELessonAct::CentreText, id}; }
constexpr SLessonAction CentreTextOff() { return {ELessonAct::CentreText, 0}; }
constexpr SLessonAction Debug(std::u16string_view line) {
    SLessonAction action{ELessonAct::Debug};
    action.text = line;
    return action;
}
constexpr SLessonAction Window(int32_t dialog, std::u16string_view operation, int32_t b = 0, int32_t c = 0) {
    SLessonAction action{ELessonAct::Window, dialog, b, c};
    action.text = operation;
    return action;
}
constexpr SLessonAction Marker(int32_t slot, std::u16string_view resource, float x, float y, float z) {
    SLessonAction action{ELessonAct::Marker, slot};
    action.text = resource;
    action.x = x, action.y = y, action.z = z;
    return action;
}
constexpr SLessonAction WalkQuestNpc(float fromX, float fromY, float toX, float toY) {
    SLessonAction action{ELessonAct::WalkQuestNpc};
    action.x = fromX, action.y = fromY, action.u = toX, action.v = toY;
    return action;
}
constexpr SLessonAction Presentation(std::u16string_view operation, int32_t a = 0, int32_t b = 0) {
    SLessonAction action{ELessonAct::Presentation, a, b};
    action.text = operation;
    return action;
}
}  // namespace lesson

// One sub-step's actions (sub-step 0: when the step begins).
struct SLessonRow {
    int32_t nStep = 0;
    int32_t nSubStep = 0;
    std::vector<SLessonAction> vecActions;
};

struct SLessonStepRange {
    int32_t nStep = 0;
    int32_t nHighest = 0;               // sub-steps above it do nothing
    std::u16string_view strUnknownSub{};  // the debug line for a sub-step outside 1..highest ("" none)
};

struct SLessonScript {
    int32_t nLesson = 0;  // 1, 2, 4 ... 9
    std::vector<SLessonStepRange> vecSteps;
    std::vector<SLessonRow> vecRows;       // the sub-steps
    std::vector<SLessonRow> vecStepRows;   // when a step begins (sub-step 0)
    std::u16string_view strUnknownStep;    // sub-step of a step not in vecSteps
    std::u16string_view strUnknownBegin;   // a step beginning that is not in vecStepRows
    bool bLogEachSubStep = false;          // the sub-step's log line while debug texts are on
    std::vector<SLessonAction> vecEnter;   // after the common set-up
    std::vector<SLessonAction> vecExit;    // after the common clean-up

    const SLessonStepRange* FindStep(int32_t step) const;
    const SLessonRow* FindRow(int32_t step, int32_t subStep) const;
    const SLessonRow* FindStepRow(int32_t step) const;
};

// The scripts, one source each (TutorialLesson1.cpp ...). Null for a lesson
// without a script.
const SLessonScript* GetLessonScript(int32_t lessonNumber);
const SLessonScript& Lesson1Script();
const SLessonScript& Lesson2Script();
const SLessonScript& Lesson4Script();
const SLessonScript& Lesson5Script();
const SLessonScript& Lesson6Script();
const SLessonScript& Lesson7Script();
const SLessonScript& Lesson8Script();
const SLessonScript& Lesson9Script();
// Lesson 8's cool-down skill by character type; 0 (none) above 9 or below 0.
int32_t LessonCoolDownSkill(int32_t characterType);

// The lesson differences: the title and the index in the lesson list.
int32_t LessonTitleId(int32_t lessonNumber);  // 17946-17953; 0 for no lesson
int32_t LessonIndexOf(int32_t lessonNumber);  // 0-7; -1 for no lesson

// The seam every lesson action goes through.
class ILessonActions {
public:
    virtual ~ILessonActions() = default;
    virtual void Do(CTutorialManager& manager, const SLessonAction& action) = 0;
};

// The game's side: the windows, input, camera and offline actors. What only
// moves the lesson on (pass, next step, timer, finish) it hands back to the
// manager's RunLessonFlow.
class CLessonActions : public ILessonActions {
public:
    void Do(CTutorialManager& manager, const SLessonAction& action) override;
};
