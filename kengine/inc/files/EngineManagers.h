#pragma once
// The engine's small services:
//   CEngineStats         the frame statistics the debug overlay shows
//   CSystemManager       the font settings of the configured region
//                        ("..\RiriData\ClientSide1\FontInfo.KDat")
//   CMultiRowDataManager multi-line texts of five translated description files
//   CProbabilityManager  pre-drawn random numbers ("..\RiriData\ClientSide1\bbbClient.dat")
//   CLODProcessor        an empty placeholder
// The four managers are registered by the engine's start-up without a tick
// wheel; each is a singleton whose Destroy deletes it and clears its
// accessor. Main thread only.
#include <cstdint>
#include <string>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

// --- frame statistics -----------------------------------------------------------

// Written each frame by the subsystems that do the work, read by the debug
// overlay. Times in seconds.
class CEngineStats {
public:
    CEngineStats();

    // Once per pass of the main loop, before the engine's Process: clears
    // the input times, the mesh actor and triangle counts, the terrain's
    // triangle count and the emitter actor count of g_EngineStats.
    static void ProcessStart();
    // Once per pass of the main loop, after the engine's Process, with the
    // frame's length: every full second of frames sets the frame rate to
    // the frames of that stretch per second (rounded). A negative or
    // non-finite length counts as 0.
    static void CountFrame(double elapsedSeconds);
    // Seconds on the performance counter (a test's clock where one is
    // installed): the timings below are differences of two readings.
    static double CounterSeconds();

    // Sets one timing to the counter seconds of its own life: a writer
    // declares it over the work it times.
    class SStatTimer {
    public:
        explicit SStatTimer(double& timing) : m_rTiming(timing), m_dStart(CounterSeconds()) {}
        ~SStatTimer() { m_rTiming = CounterSeconds() - m_dStart; }
        SStatTimer(const SStatTimer&) = delete;
        SStatTimer& operator=(const SStatTimer&) = delete;

    private:
        double& m_rTiming;
        double m_dStart;
    };

    int32_t m_nFrameRate = 0;
    int32_t m_nFramesCounted = 0;     // frames since the frame rate was last set
    double m_dFramesCountedTime = 0.0;  // and their time
    float m_fCursorHitX = 0.0f, m_fCursorHitY = 0.0f, m_fCursorHitZ = 0.0f;  // last scene pick
    double m_dRenderTime = 0.0;  // of the frame: the overlay's denominators
    double m_dTickTime = 0.0;
    double m_dNetworkTime = 0.0;
    double m_aIntermediateTickTime[2][3] = {};
    int32_t m_nTotalActorCount = 0;

    double m_dTerrainRenderTime = 0.0;
    int32_t m_nTerrainTriangleCount = 0;  // triangles the terrain sections drew this frame
    double m_dStaticMeshRenderTime = 0.0;
    double m_dStaticMeshTickTime = 0.0;
    int32_t m_nStaticMeshActorCount = 0;
    int32_t m_nStaticMeshTriangleCount = 0;
    double m_dAnimMeshRenderTime = 0.0;
    double m_dAnimMeshTickTime = 0.0;
    int32_t m_nAnimMeshActorCount = 0;
    int32_t m_nAnimMeshTriangleCount = 0;
    double m_dEmitterRenderTime = 0.0;
    double m_dEmitterTickTime = 0.0;
    int32_t m_nEmitterActorCount = 0;
    double m_dSkeletalRenderTime = 0.0;
    double m_dSkeletalTickTime = 0.0;
    int32_t m_nSkeletalActorCount = 0;
    int32_t m_nSkeletalTriangleCount = 0;
    double m_dUIRenderTime = 0.0;
    double m_dUITickTime = 0.0;
    double m_dScreenLogRenderTime = 0.0;

    double m_dKeyboardProcessTime = 0.0;
    double m_dMouseProcessTime = 0.0;

    double m_dSkyBoxRenderTime = 0.0;
    double m_dShadowRenderTime = 0.0;
    double m_dShadowTickTime = 0.0;
    double m_dPostProcessRenderTime = 0.0;
    double m_dDepthOfFieldRenderTime = 0.0;

    uint32_t m_dwTextureVideoMemory = 0;  // bytes

    // The network latencies are not kept here: they are the engine-wide
    // g_dBestNetworkLatency, g_dWorstNetworkLatency and g_dNowNetworkLatency
    // (engine/KEngine.h), which the bridge writes and the overlay reads.
};

// The one statistics record, built before the program's entry runs.
extern CEngineStats g_EngineStats;

// --- font settings ---------------------------------------------------------------

// The font settings of one region (one row of FontInfo.KDat).
struct SFontInfo {
    std::string m_strLatinFontFile;  // face for characters below 128, in "../EngineResource/Font/"
    std::string m_strCjkFontFile;    // face for every other character
    double m_dScale = 0.0;
    int32_t m_nPixelSize = 0;        // 16 in the English regions, whatever the row says
    int32_t m_nBaselineOffset = 0;
    int32_t m_nVerticalOffset = 0;
    int32_t m_nAsciiAdvanceShift = 7;
    float m_fAdvanceFactor = 1.0f;
};

class CSystemManager : public CManagerBase, public KSingleton<CSystemManager> {
    friend class KSingleton<CSystemManager>;

public:
    static constexpr int kColumnCount = 9;

    // Reads FontInfo.KDat (through the data-pack switch's source) and keeps
    // the last row whose first column is the configured region. -1 when the
    // file cannot be opened (not logged) or a row is damaged (logged); 0 at
    // its end, also when no row named the region (GetFontInfo then answers
    // null and the font refuses to start, naming the region). Every failure
    // and a missing row leave a line naming the file in GetLoadError (and
    // the log), which the start-up's message to the player carries.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The region's settings, or null when FontInfo.KDat had no row for it.
    const SFontInfo* GetFontInfo() const { return m_pFontInfo; }
    bool HasFontInfo() const { return m_pFontInfo != nullptr; }
    // What was wrong with FontInfo.KDat at the last Init, naming the file;
    // empty when the region's row was read.
    const KBasicString& GetLoadError() const { return m_strLoadError; }

    SFontInfo* m_pFontInfo = nullptr;
    KBasicString m_strLoadError;

private:
    CSystemManager() = default;
    ~CSystemManager() override;
};

// --- multi-row texts -------------------------------------------------------------

// Each file holds entries of the form
//     [NAME]
//     [//START]
//     row
//     ...
//     [//END]
// Rows keep their order; blanks around them are removed.
class CMultiRowDataManager : public CManagerBase, public KSingleton<CMultiRowDataManager> {
    friend class KSingleton<CMultiRowDataManager>;

public:
    using RowList = KVector<KBasicString>;

    // Reads the five files of the configured region and language. 0, or -1
    // (logged with the file's name) when one cannot be opened or holds a
    // line longer than 4095 characters.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Selects an entry by name (names are upper-cased as read: "[LOGINNOTICE]").
    // 0, or -1 (and no selection) when there is no such entry.
    int BeginRead(const KBasicString& name);
    // The next row of the selected entry: 0, or -1 when nothing is selected
    // or every row has been handed out.
    int GetNextRow(KBasicString& outText);

    // The files, by index 0..4, for a region and language.
    static KBasicString MakeFileName(int index, int region, int language);
    static constexpr int kFileCount = 5;

    KHashMap<KBasicString, RowList*> m_Entries;
    RowList* m_pSelected = nullptr;
    int32_t m_nRowCursor = 0;

private:
    CMultiRowDataManager() = default;
    ~CMultiRowDataManager() override;
    void FreeEntries();
    int ReadFile(const KBasicString& path);
};

// --- pre-drawn random numbers ----------------------------------------------------

class CProbabilityManager : public CManagerBase, public KSingleton<CProbabilityManager> {
    friend class KSingleton<CProbabilityManager>;

public:
    static constexpr int32_t kNumberCount = 100000;
    static constexpr int32_t kFractionCount = 16384;

    // Reads bbbClient.dat: 100 000 little-endian i32, a permutation of
    // 1..100 000. Then draws the starting cursor and the 16 384 fractions
    // from the engine's rand(). 0, or -1 with message 1 to 4.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // A number between a and b inclusive (either order); advances the
    // number cursor even when a equals b.
    int32_t GetRandomNumber(int32_t a, int32_t b);
    // Advances the fraction cursor by one (modulo 16 384) and answers the
    // fraction there, in (0, 1].
    float GetNextFraction();
    // Advances the number cursor by one (back to 0 past the last entry) and
    // answers the number there divided by 100 000, so a value in
    // [0.00001, 1]. Without a table (before Init) the cursor position plus
    // one stands in for the number.
    float DirectGetFLOATRandomNumber();

    KVector<int32_t> m_vecNumbers;
    int32_t m_nNumberCursor = 0;
    float m_aFractions[kFractionCount] = {};
    int32_t m_nFractionCursor = 0;

private:
    CProbabilityManager() = default;
    ~CProbabilityManager() override = default;
};

// --- level of detail (placeholder) -----------------------------------------------

class CLODProcessor : public CManagerBase, public KSingleton<CLODProcessor> {
    friend class KSingleton<CLODProcessor>;

public:
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int32_t m_aWords[6] = {};
    KVector<void*> m_vecLists[3];

private:
    CLODProcessor() = default;
    ~CLODProcessor() override = default;
};
