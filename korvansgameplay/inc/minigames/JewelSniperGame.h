#pragma once
// The jewel sniper's game: the track ("JewelSniperMap.smf"), the ball chain
// rolling along it, the cannon with its four balls, shots, insertions, the
// three clears with their scores, the items and effects, and the game's
// timers. KOrvanJewelSniperDlg owns one game, binds its child windows to it,
// forwards its input and draws it; everything the game does outside itself
// (sounds, emitters, item buttons, requests) goes through IJewelSniperHost,
// so the rules run and are tested without a window manager.
//
// Distances and tolerances are single precision: balls are 32 pixels
// across, touching balls lie 32 apart, a search accepts 0.2 off and the
// loose touching test 1.0 off. A ball's place on the track is a point
// index (its MapPoint), not a coordinate.
//
// Random draws come from LittleGameTables::Rand; time is only the frame
// time TickGame is given. The combo counter, the combo number shown, the
// same-colour run and the stone-restore note are shared by every game (there
// is one window). Main thread only.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KPictureBase.h"

struct SJewelSniperConfig;

// One point of the track: x, y in pixels from the window's top-left corner,
// z (part of every distance, not drawn), and the rotation of a ball drawn
// there, 65536 units per turn.
struct SSniperMapPoint {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float angle = 0.0f;
};

struct SSniperPoint3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// One ball: a picture window of the game window (its position places flying
// and cannon balls), with its kind and its place on the chain.
class KSniperBallData : public KSimplePicture {
    DECLARE_KRUNTIME_CLASS(KSniperBallData)
public:
    static constexpr int32_t kNoBall = 14, kStone = 13;
    static constexpr float kRollPeriod = 300.0f;

    void class_PropertiesSetup() override;
    ~KSniperBallData() noexcept(false) override;

    // Kind 14, no remembered kind, point and roll time 0, flags 0, hidden.
    // IsInPool is kept.
    void SetDefault();
    // A stone remembers the kind it had (once); any other kind forgets it.
    void SetColor(int32_t kind);
    void AddRollTime(float delta);
    void SetRollTime(float value);
    // 1 to 29 by the roll time.
    int32_t GetFrameIndex() const;
    int32_t Point() const { return int32_t(MapPoint); }

    int32_t Color = kNoBall;
    int32_t ColorBeforeStone = kNoBall;
    float MapPoint = 0.0f;
    float RollTime = 0.0f;
    int32_t MoveType = 0;
    int32_t ConnectFront = 0;
    int32_t ConnectBack = 0;
    int32_t IsInPool = 1;
};

// One shot ball moving into the chain between the ball behind and the ball
// ahead.
struct SSniperTracingBall {
    KSniperBallData* pBall = nullptr;
    KSniperBallData* pBehind = nullptr;
    KSniperBallData* pAhead = nullptr;
    int32_t nStep = 0;
    int32_t nStepCount = 5;
    float fAngle = 0.0f;
};

// An item effect acting on the player (kinds 100-104, 105 none).
struct SSniperEffect {
    static constexpr int32_t kNone = 105;
    int32_t nKind = kNone;
    double dTime = 0.0;
    bool Active() const { return nKind != kNone; }
    void Start(int32_t kind, double seconds) {
        nKind = kind;
        dTime = seconds;
    }
    // The time runs down; at 0 or below the effect ends.
    void Tick(double elapsed);
};

// What the game asks of its window.
class IJewelSniperHost {
public:
    virtual void PlaySound(const char16_t* package, const char16_t* object) {}
    // An emitter at a screen point; number >= 0 is written into the text of
    // its first element.
    virtual void ShowEmitter(const char16_t* name, int32_t x, int32_t y, float scale, int32_t number) {}
    // The held chance or destiny item changed (105: none of that sort).
    virtual void OnItemChanged(int32_t kind) {}
    // The game is lost: the failure effect over the window.
    virtual void ShowFailureEffect() {}
    // The start animation begins.
    virtual void OnStartEffect(double seconds) {}
    // The player data (reason 1 periodic, 0 quit).
    virtual void SendPlayerData(int32_t score, uint8_t reason) {}
    // The end request (request 1, game type 3).
    virtual void SendEndRequest() {}

protected:
    ~IJewelSniperHost() = default;
};

class CJewelSniperGame {
public:
    // ---- ball kinds ----
    static constexpr int32_t kClearSame = 8, kClearFive = 9, kUniversal = 10, kChance = 11, kDestiny = 12;
    static constexpr int32_t kStone = KSniperBallData::kStone, kNoBall = KSniperBallData::kNoBall;
    // ---- items and effects ----
    static constexpr int32_t kStopChain = 100, kShield = 101, kHalfPoints = 102, kNoShooting = 103, kStones = 104;
    static constexpr int32_t kNoItem = SSniperEffect::kNone;
    // ---- geometry ----
    static constexpr float kBallSpacing = 32.0f, kSearchTolerance = 0.2f, kLooseTolerance = 1.0f;
    static constexpr int32_t kSampleStep = 50;
    static constexpr int32_t kPoolSize = 200, kSlots = 4;
    static constexpr int32_t kItemScore = 3000, kMaxScore = 999999;
    static constexpr int32_t kClipRow = 106, kLeaveRow = 74;
    static constexpr int32_t kCannonRestY = 585, kSlotRestY = 624;
    static constexpr int32_t kMaxDraws = 100;
    static constexpr double kRollInTime = 1.5, kReportPeriod = 25.0, kGameOverDelay = 3.0, kRecoil = 0.4;
    static constexpr double kComboSeconds = 3.0, kStartSeconds = 2.0, kEffectSeconds = 10.0;
    static constexpr double kComboRow = 453.0, kDigitRow = 462.0, kComboTopRow = 230.0, kDigitTopRow = 239.0;
    static constexpr const char16_t* kTrackPath = u"..\\RiriData\\ClientSide1\\JewelSniperMap.smf";
    static constexpr size_t kNameUnits = 256;

    CJewelSniperGame();
    ~CJewelSniperGame();
    CJewelSniperGame(const CJewelSniperGame&) = delete;
    CJewelSniperGame& operator=(const CJewelSniperGame&) = delete;

    void SetHost(IJewelSniperHost* host) { m_pHost = host; }
    // The game window's screen position (emitters are placed on screen).
    void SetOrigin(int32_t x, int32_t y) { m_nOriginX = x, m_nOriginY = y; }

    // ---- the track ----
    // Loads the track file through the file layer: 0 when a track of two
    // points or more was read, -1 otherwise (logged; an empty path or a
    // missing file leaves the track empty).
    int LoadingFile(const char16_t* path);
    // The same from the file's bytes.
    int LoadTrack(const uint8_t* data, size_t size);
    // 1 with the index of the point the distance away (forward or back from
    // the source); 0 when none lies within 0.2 of it, with the result set to
    // the last (forward) or first (back) index when the track ends first.
    int GetPointFromDistance(int32_t source, int32_t& result, int32_t forward, float distance) const;
    // 1 when a ball at the back index touches one at the front index (within
    // 32, or 33 loose); else 0 with the touch index where the back ball would
    // touch, when one is found.
    int CalcIsConnect(int32_t back, int32_t front, int32_t& touch, int32_t& failed, int32_t strict) const;
    float Distance(int32_t a, int32_t b) const;
    int32_t LastPoint() const { return int32_t(m_vecTrack.size()) - 1; }
    bool HasTrack() const { return m_vecTrack.size() >= 2; }

    // ---- the balls ----
    // Hands a ball to the pool (the window owns the ball windows).
    void AddToPool(KSniperBallData* ball);
    KSniperBallData* GetBallFromPool(int32_t kind);
    void PutBallToPool(KSniperBallData*& slot);
    // The configuration rows to play by (not owned).
    void SetConfig(std::vector<const SJewelSniperConfig*> rows) { m_vecConfig = std::move(rows); }
    // Copies the rows of CJewelSniperManager.
    void CopyConfigFromManager();
    const SJewelSniperConfig* FindCorrespondConfig(int32_t score) const;
    int32_t GetRandomBall(const SJewelSniperConfig* row, int32_t cannon) const;
    void ProduceBall();
    void MoveBallList(float distance);
    void BackBallList(float distance);

    // ---- the cannon, shots and clears ----
    void PrepareCannonBall();
    void SwitchCannonBall();
    void ShootBall();
    void MoveShootingBall(int32_t step);
    void ProcShootingBall();
    void ProcTracingBall();
    int32_t ClearConnectBall(int32_t index, int32_t& score, int32_t& combo);
    void ClearSameColor(int32_t kind, int32_t& score);
    int32_t Clear5Ball(int32_t index, int32_t& score);
    void Random5BallToStone();
    void SetItemKind(int32_t kind);
    void ShowComboCount(int32_t count, double seconds);
    void SetScore(int32_t n);
    void AddScore(int32_t d) { SetScore(int32_t(std::min<int64_t>(kMaxScore, int64_t(m_nScore) + d))); }

    // ---- the game's run ----
    // A new game: every ball back in the pool, the timers, flags, items and
    // effects cleared, aiming on, the counters 1.
    void SetDefaultProp();
    // The window tick without the cannon control: effects, timers, the chain.
    void TickGame(double elapsed);
    // 1: the flag and PlayGameOverEffect(3.0); 0 only clears the flag.
    void SetGameOver(int32_t on);
    // The failure effect, the sound "FAILURE" and the game-over delay.
    void PlayGameOverEffect(double seconds);
    // The seconds until the end request goes out.
    void SetGameOverDelay(double seconds) { m_dGameOverDelay = seconds; }
    void StartReadyCountdown(double seconds) { m_dReadyCountdown = seconds + 0.1; }
    void PlayStartEffect(double seconds);
    // Whether the ready countdown or the start animation runs.
    bool IsStarting() const { return m_dReadyCountdown > 0.0 || m_dStartTime > 0.0; }
    void SetChanceEffect(int32_t kind, double seconds) { m_ChanceEffect.Start(kind, seconds); }
    void SetDestinyEffect(int32_t kind, double seconds) { m_DestinyEffect.Start(kind, seconds); }
    // Items used: the item dropped (true when one was held).
    bool TakeChanceItem();
    bool TakeDestinyItem();
    // Every ball of the chain, the flying list and the insertion list back
    // in the pool.
    void ReturnAllBalls();
    // The cannon follows the pointer by dx (held within 41..745 - width).
    void MoveCannonBy(int32_t dx);
    // The first chain ball (from the back) whose 32 x 32 square around its
    // point holds the window point, or -1.
    int32_t ChainBallAt(int32_t x, int32_t y) const;
    // The position of a chain ball's point (window coordinates), whole pixels.
    std::pair<int32_t, int32_t> PointXY(int32_t point) const;
    // The track point of an index held within the track.
    const SSniperMapPoint& TrackAt(int32_t point) const;

    // ---- state (read by the window and its drawing) ----
    std::vector<SSniperMapPoint> m_vecTrack;
    std::vector<SSniperPoint3> m_vecSampledTrack;
    std::u16string m_strMapName;
    std::vector<KSniperBallData*> m_vecPool;
    std::vector<KSniperBallData*> m_vecChain;
    std::vector<KSniperBallData*> m_vecFlying;
    std::vector<SSniperTracingBall> m_vecTracing;
    std::vector<const SJewelSniperConfig*> m_vecConfig;
    std::array<int32_t, kSlots> m_anSlot{kNoBall, kNoBall, kNoBall, kNoBall};
    int32_t m_nCannonX = 0, m_nCannonY = kCannonRestY, m_nCannonWidth = 0;
    int32_t m_nSlot1X = 0, m_nSlot1Y = kSlotRestY;
    int32_t m_nScore = 0;
    int32_t m_nChanceItem = kNoItem, m_nDestinyItem = kNoItem;
    SSniperEffect m_ChanceEffect, m_DestinyEffect;
    double m_dRollIn = 0.0;
    double m_dReadyCountdown = 0.0, m_dStartTime = 0.0, m_dComboTime = 0.0, m_dRecoil = 0.0, m_dReportTime = 0.0;
    double m_dGameOverDelay = 0.0;
    double m_dCountdownAlpha = 0.0, m_dStartAlpha = 255.0, m_dComboAlpha = 0.0;
    double m_dComboY = kComboRow, m_dDigitY = kDigitRow;
    int32_t m_bAiming = 1;
    int32_t m_bGameOver = 0;
    int32_t m_bPaused = 0;
    int32_t m_bInsertRunning = 0;
    int32_t m_bNoTrackEnded = 0;

    static int32_t s_nComboCounter;
    static int32_t s_nComboShown;
    static int32_t s_nSameColorRun;
    static int32_t s_bRestoreStones;

private:
    // Draws list kinds until one is allowed; after kMaxDraws draws the first
    // allowed kind in list order; kNoBall when the list allows none (logged
    // once per row and list).
    template <class Allowed>
    int32_t DrawAllowed(const SJewelSniperConfig* row, int32_t cannon, Allowed allowed);
    void CloseGap(int32_t back, int32_t front);
    void MarkPullBack(int32_t from);
    void RemoveChainBall(int32_t index);
    // The emitters of a cleared ball at its screen position (points >= 0
    // writes the points emitter first).
    void ClearEffects(const KSniperBallData* ball, int32_t points);
    void RemoveAtEndOfTrack();
    int32_t FindInChain(const KSniperBallData* ball) const;
    void Sound(const char16_t* object, const char16_t* package = u"MAGHIT02");
    // The kind the universal ball at index matches, looking ahead (forward)
    // or behind.
    int32_t UniversalKind(int32_t index, bool ahead) const;
    int32_t CountGroup(int32_t index, int32_t kind, int32_t& backEnd, int32_t& frontEnd) const;
    bool Joined(int32_t back, int32_t front) const;
    void PlaceAfter(KSniperBallData* ball, int32_t fromPoint, float distance, bool lastWhenPast);
    // Whether the last point lies less than the distance after the point.
    bool PastTheEnd(int32_t fromPoint, float distance) const;

    IJewelSniperHost* m_pHost = nullptr;
    int32_t m_nOriginX = 0, m_nOriginY = 0;
    std::set<std::pair<const SJewelSniperConfig*, int32_t>> m_setLoggedRows;
};
