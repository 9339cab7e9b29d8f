#pragma once
// CTutorialState: one of the tutorial's thirteen states (four movies, the
// lesson selection and the eight lessons 1, 2, 4, 5, 6, 7, 8 and 9). A state
// holds only its step and sub-step; what a state does on entering, leaving,
// ticking and at each step and sub-step is an operation of CTutorialManager
// named after it. Every state is a process-wide object made on first use by
// its class's Instance and deleted by the manager's Destroy (DeleteAll).
//
// OnEnter resets the counters, runs the enter operation and then NextStep,
// so a lesson starts at step 1, sub-step 1 with its next-step and
// next-sub-step operations run at once. The input operations answer 0: the
// tutorial takes no event itself. Main thread only.
#include <cstdint>

class CTutorialManager;
struct SClientPoint;

class CTutorialState {
public:
    virtual ~CTutorialState() = default;

    virtual int OnEnter(CTutorialManager* manager);
    virtual void OnExit(CTutorialManager* manager);
    virtual void OnTick(CTutorialManager*, double, int32_t) {}
    virtual void OnRender(CTutorialManager*) {}
    virtual void NextStep(CTutorialManager* manager);
    virtual void NextSubStep(CTutorialManager* manager);
    virtual void RestartLesson(CTutorialManager* manager);
    virtual void RestartStep(CTutorialManager* manager);
    virtual int32_t GetStep() const { return m_nStep; }
    virtual int32_t GetSubStep() const { return m_nSubStep; }
    virtual int OnKeyUp(CTutorialManager*, int32_t) { return 0; }
    virtual int OnKeyDown(CTutorialManager*, int32_t) { return 0; }
    virtual int OnLButtonDown(CTutorialManager*, const SClientPoint&) { return 0; }
    virtual int OnLButtonUp(CTutorialManager*, const SClientPoint&) { return 0; }
    virtual int OnMouseMove(CTutorialManager*, int32_t, int32_t, int32_t) { return 0; }
    virtual int OnMouseWheel(CTutorialManager*, int32_t, int32_t) { return 0; }

    // Deletes the thirteen states; the next Instance makes them afresh.
    static void DeleteAll();

protected:
    // The state's own enter and exit operations of the manager.
    virtual void EnterOperation(CTutorialManager*) {}
    virtual void ExitOperation(CTutorialManager*) {}

    int32_t m_nStep = 0;
    int32_t m_nSubStep = 0;
};

// A state with its manager operations as template arguments; a lesson also
// has its next-step and next-sub-step operations.
using TutorialOperation = void (CTutorialManager::*)();
using TutorialTickOperation = void (CTutorialManager::*)(double, int32_t);

template <class Self>
class CTutorialStateOf : public CTutorialState {
public:
    static Self* Instance() {
        if (!s_pInstance) s_pInstance = new Self();
        return s_pInstance;
    }
    static bool Exists() { return s_pInstance != nullptr; }
    static void DeleteInstance() {
        delete s_pInstance;
        s_pInstance = nullptr;
    }

private:
    static inline Self* s_pInstance = nullptr;
};

template <class Self, TutorialOperation Enter, TutorialOperation Exit, TutorialTickOperation Tick>
class CTutorialSimpleState : public CTutorialStateOf<Self> {
public:
    void OnTick(CTutorialManager* manager, double dt, int32_t n) override {
        // Tested at run time: under g++'s undefined-behaviour checks a
        // member pointer's comparison is not a constant expression.
        if (Tick != nullptr && manager) (manager->*Tick)(dt, n);
    }

protected:
    void EnterOperation(CTutorialManager* manager) override { (manager->*Enter)(); }
    void ExitOperation(CTutorialManager* manager) override { (manager->*Exit)(); }
};

template <class Self, TutorialOperation Enter, TutorialOperation Exit, TutorialTickOperation Tick,
          TutorialOperation Step, TutorialOperation SubStep>
class CTutorialLessonState : public CTutorialSimpleState<Self, Enter, Exit, Tick> {
public:
    void NextStep(CTutorialManager* manager) override {
        ++this->m_nStep;
        this->m_nSubStep = 0;
        if (manager) (manager->*Step)();
        this->NextSubStep(manager);
    }
    void NextSubStep(CTutorialManager* manager) override {
        ++this->m_nSubStep;
        if (manager) (manager->*SubStep)();
    }
};
