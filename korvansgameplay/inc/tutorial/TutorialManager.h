#pragma once
// CTutorialManager: the offline tutorial a new character may play before it
// enters the shared world.
//
// Built so far: what entering and leaving the tutorial needs. The character
// selection re-registers the manager (tick type 2, interval 1) and sets the
// may-start flag; the spawn of the tutorial player (kind 4) records its
// object id; the main player's spawn hands the pawn over and enters the
// tutorial state when the flag is set and the player's tutorial state is 0;
// the playing state unregisters and destroys the manager. The lesson state
// machine, the offline world and the presentation come with the tutorial.
#include <array>
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KPlayerBase;

class CTutorialManager : public CManagerBase, public KSingleton<CTutorialManager> {
    friend class KSingleton<CTutorialManager>;

public:
    static constexpr int32_t kLessonCount = 8;

    // Clears the lesson records and the movie flags.
    int Init() override;
    void Tick(double, int32_t) override {}
    // Forgets the player pawn and its id; the may-start flag is the
    // selection window's and stays.
    void Destroy() override;

    // The tutorial player's object id (from the spawn of kind 4).
    void SetPlayerID(uint64_t id) { m_n64PlayerID = id; }
    uint64_t GetPlayerID() const { return m_n64PlayerID; }
    // The pawn the main player's spawn hands over before the tutorial state.
    void SetPlayer(KPlayerBase* pawn) { m_pPlayer = pawn; }
    KPlayerBase* GetPlayer() const { return m_pPlayer; }

    // Marks the running lesson finished (the "!TutorialFinish" command);
    // without a running lesson nothing changes. -1 when no lesson runs.
    int32_t DebugLessonFinished();
    // The index 0-7 of the running lesson, -1 when none runs.
    int32_t GetNowLessonID() const { return m_nNowLesson; }

    std::array<int32_t, kLessonCount> m_arrbLessonFinished{};  // by lesson index
    std::array<int32_t, 4> m_arrbMovieStarted{};               // new-character, begin, give-up, finish
    int32_t m_bCanStartTutorial = 0;                            // the may-start flag
    int32_t m_nNowLesson = -1;
    // ---- the tutorial check (set by the character choice after it
    // re-creates the manager; read by the spawn of the main player) ----
    int32_t m_bTutorialCheck = 0;

private:
    CTutorialManager() = default;

    KPlayerBase* m_pPlayer = nullptr;
    uint64_t m_n64PlayerID = 0;
};
