#pragma once
// The elf of an element deity key (ids 1 to 8) and the holder the player
// keeps for each such key. The elf's energy refills while it is dormant
// (5 every 5 s, up to its cap), waits while idle and drains while active in
// a fight (1 every 2 s); the server may set its state and energy at any
// time, the client runs the states between its updates. Nothing here sends
// a message. Main thread only.
#include <cstdint>

class KPlayerBase;
class CDeityKeyElf;
struct SDeityKeyElfAttr;

// One state of the elf; the three are process-wide, data-free singletons
// that every elf shares.
class CDeityKeyElfState {
public:
    virtual ~CDeityKeyElfState() = default;
    virtual void OnUpdate(CDeityKeyElf& elf, double dt) = 0;
};

class CDeityKeyElfStateDormancy : public CDeityKeyElfState {
public:
    static CDeityKeyElfStateDormancy* Instance();
    void OnUpdate(CDeityKeyElf& elf, double dt) override;
};

class CDeityKeyElfStateIdle : public CDeityKeyElfState {
public:
    static CDeityKeyElfStateIdle* Instance();
    void OnUpdate(CDeityKeyElf& elf, double dt) override;
};

class CDeityKeyElfStateActive : public CDeityKeyElfState {
public:
    static CDeityKeyElfStateActive* Instance();
    void OnUpdate(CDeityKeyElf& elf, double dt) override;
};

class CDeityKeyElf {
public:
    enum EState { eState_Dormancy = 0, eState_Idle = 1, eState_Active = 2 };
    static constexpr uint16_t kEnergyCap = 7200;
    static constexpr uint16_t kRaisedEnergyCap = 14400;
    static constexpr double kDormancyStep = 5.0;  // seconds per step of 5 energy
    static constexpr double kActiveStep = 2.0;    // seconds per energy drained
    static constexpr int32_t kFrozenInstanceType = 12;

    virtual ~CDeityKeyElf() = default;

    // Stores the owner, SetKeyID (its result ignored) and dormancy.
    void InitElf(KPlayerBase* owner, int32_t keyId);
    // The elf record of the id's low byte; the id is kept only when found.
    int SetKeyID(int32_t keyId);
    // 1 unless ENABLEAUTOGETDEITYELF asks for a held key of level 10 or more.
    int IsEnable() const;
    // Runs the current state, unless the owner's map is of instance type 12.
    int Tick(double dt);
    // 0, 1 or 2: that state with its timer at 0; any other id changes nothing.
    void SetCurrentState(int32_t stateId);
    // The current state's id, -1 before the first.
    int32_t GetCurrentStateID() const;
    int32_t GetMaxStamina() const { return m_nCapFlag ? kRaisedEnergyCap : kEnergyCap; }

    void OnUpdateDormancy(double dt);
    void OnUpdateIdle(double dt);
    void OnUpdateActive(double dt);

    SDeityKeyElfAttr* m_pElfAttr = nullptr;
    KPlayerBase* m_pOwner = nullptr;
    CDeityKeyElfState* m_pCurrentState = nullptr;
    double m_dStateTime = 0.0;
    double m_dServerTime = 0.0;  // the server's second value, kept for the tips
    int32_t m_nCapFlag = 0;
    uint16_t m_wStamina = 0;
    uint8_t m_byKeyID = 0;
};

// The holder of one element key's elf (null until the server first sends
// elf data for the key); it owns the elf.
class CDeityKeyElement {
public:
    CDeityKeyElement() = default;
    CDeityKeyElement(const CDeityKeyElement&) = delete;
    CDeityKeyElement& operator=(const CDeityKeyElement&) = delete;
    ~CDeityKeyElement();

    // Creates the elf; callers call it only while there is none.
    void InitElf(KPlayerBase* owner, int32_t keyId);
    // Set up (non-zero): the elf turns active; taken off: dormant.
    void SetDeityKeyState(int32_t setUp);
    void Tick(double dt);
    CDeityKeyElf* GetElf() const { return m_pElf; }

    CDeityKeyElf* m_pElf = nullptr;
};
