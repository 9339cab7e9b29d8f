/*
 * Holds the engine's small data managers: per-frame counters, the font settings for the configured
 * region, named blocks of multi-line text, and a table of shuffled numbers that supplies random
 * values. The table-backed managers are filled by Init, which returns 0 or -1, and are queried
 * afterwards. Text blocks are read by choosing a name with BeginRead and then calling GetNextRow
 * until it returns -1. Random draws walk a stored table with a shared cursor, so each draw changes
 * what the next caller gets, and KVector3::RandomDirection takes its draws from the same cursor.
 * The counters live in one global object that the statistics methods update directly.
 */
#include "files/EngineManagers.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "files/FileIO.h"
#include "KByteOrder.h"
#include "core/KException.h"
#include "core/KMath.h"
#include "files/KSystemConfig.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "PlatformClock.h"
#include "PlatformText.h"

// --- CEngineStats ----------------------------------------------------------------

CEngineStats g_EngineStats;

CEngineStats::CEngineStats() {
    m_nFrameRate = 0;
    m_dwTextureVideoMemory = 0;
}

// Clears the tallies gathered during a frame. The frame-rate fields are left out because
// CountFrame accumulates them across many frames, and clearing them here would keep its one-second
// window from ever filling.
void CEngineStats::ProcessStart() {
    K_GUARD_BEGIN
    CEngineStats& s = g_EngineStats;
    s.m_dKeyboardProcessTime = 0.0;
    s.m_dMouseProcessTime = 0.0;
    s.m_nStaticMeshActorCount = 0;
    s.m_nStaticMeshTriangleCount = 0;
    s.m_nAnimMeshActorCount = 0;
    s.m_nAnimMeshTriangleCount = 0;
    s.m_nSkeletalActorCount = 0;
    s.m_nSkeletalTriangleCount = 0;
    s.m_nTerrainTriangleCount = 0;
    s.m_nEmitterActorCount = 0;
    K_GUARD_END(u"CEngineStats::ProcessStart")
}

void CEngineStats::CountFrame(double elapsedSeconds) {
    CEngineStats& s = g_EngineStats;
    // The negated comparison also catches NaN, which fails every ordering test. Such a frame still
    // counts, but adds no time, so one bad clock reading cannot poison the running sum.
    if (!(elapsedSeconds > 0.0) || !std::isfinite(elapsedSeconds)) elapsedSeconds = 0.0;
    ++s.m_nFramesCounted;
    s.m_dFramesCountedTime += elapsedSeconds;
    if (s.m_dFramesCountedTime < 1.0) return;
    // The rate is published once at least a second has gathered, over the real elapsed time: 61
    // frames in 1.016 seconds give 60.04, stored as 60. Until then the previous rate stays
    // visible.
    s.m_nFrameRate = int32_t(std::lround(double(s.m_nFramesCounted) / s.m_dFramesCountedTime));
    s.m_nFramesCounted = 0;
    s.m_dFramesCountedTime = 0.0;
}

double CEngineStats::CounterSeconds() {
    const int64_t frequency = Platform::PerformanceFrequency();
    // A non-positive frequency yields 0.0 instead of a division by zero.
    return frequency > 0 ? double(Platform::PerformanceCounter()) / double(frequency) : 0.0;
}

// --- CSystemManager --------------------------------------------------------------

namespace {
constexpr const char16_t* kFontInfoPath = u"..\\RiriData\\ClientSide1\\FontInfo.KDat";
constexpr int kLongLineUnits = 4096;
}  // namespace

CSystemManager::~CSystemManager() { delete m_pFontInfo; }

void CSystemManager::Destroy() {
    K_GUARD_BEGIN
    delete m_pFontInfo;
    // Nulled before DeleteSelf so that a later delete of this member has nothing left to free.
    m_pFontInfo = nullptr;
    DeleteSelf();
    K_GUARD_END(u"CSystemManager::Destroy")
}

// Loads the font row whose first column equals the configured region. An unreadable table or a
// malformed line returns -1. A missing row returns 0 with m_pFontInfo null, so callers must test
// the pointer as well as the result. In each of these cases m_strLoadError holds the reason.
int CSystemManager::Init() {
    K_GUARD_BEGIN
    delete m_pFontInfo;
    m_pFontInfo = nullptr;
    m_strLoadError.Empty();
    KSystemConfig* config = KSystemConfig::Instance();
    // Stores the reason for the player, logs it, and supplies the -1 that Init returns.
    auto fail = [this](const KBasicString& why) {
        m_strLoadError = why;
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CSystemManager::Init() %s\n", why);
        return -1;
    };
    CU16TableReader table(kLongLineUnits);
    if (table.Open(kFontInfoPath) != 0) {
        // Not logged here (the registration's line follows); the player's
        // message names the file.
        m_strLoadError.sprintf(u"%s cannot be opened", kFontInfoPath);
        return -1;
    }

    KBasicString columns[kColumnCount];
    int rc;
    while ((rc = table.ReadLine(true)) == 0) {
        const int count = table.Split(columns, kColumnCount);
        // The column count is checked before the region, so a malformed row for another region
        // stops the load too.
        if (count != kColumnCount) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CSystemManager::Init() nTokenCount=%d, MAX=%d!!!\n", count,
                                                kColumnCount);
            KBasicString why;
            why.sprintf(u"%s line %d has %d columns, %d wanted", kFontInfoPath, table.LineNumber(), count,
                        kColumnCount);
            return fail(why);
        }
        if (KWtol(columns[0].c_str()) != config->m_nRegionNo) continue;
        // Held by a unique_ptr while the fields are converted, so an exception in a conversion
        // does not leak the row.
        auto info = std::make_unique<SFontInfo>();
        info->m_strLatinFontFile = Platform::Utf16ToUtf8(columns[1].View());
        info->m_strCjkFontFile = Platform::Utf16ToUtf8(columns[2].View());
        info->m_dScale = KWtof(columns[3].c_str());
        // English regions use a fixed 16 pixels and ignore the table's size column.
        info->m_nPixelSize = config->IsEnglishRegion() ? 16 : KWtol(columns[4].c_str());
        info->m_nBaselineOffset = KWtol(columns[5].c_str());
        info->m_nVerticalOffset = KWtol(columns[6].c_str());
        info->m_nAsciiAdvanceShift = KWtol(columns[7].c_str());
        info->m_fAdvanceFactor = float(KWtof(columns[8].c_str()));
        // When several rows carry the same region, the last one wins and the earlier one is freed
        // here.
        delete m_pFontInfo;
        m_pFontInfo = info.release();
    }
    // ReadLine ends the loop with 1 at the end of the file and with a negative value for a line
    // that does not fit the buffer.
    if (rc < 0) {
        // The reader logged the line; the file is named for the player.
        KBasicString why;
        why.sprintf(u"%s line %d is too long", kFontInfoPath, table.LineNumber());
        return fail(why);
    }
    if (!m_pFontInfo) {
        // Not a failure here: the font is the one that needs the row, and it
        // stops the start naming the region.
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CSystemManager::Init() FontInfo.KDat has no row for region %d\n",
                                            config->m_nRegionNo);
        m_strLoadError.sprintf(u"%s has no row for region %d", kFontInfoPath, config->m_nRegionNo);
    }
    return 0;
    K_GUARD_END(u"CSystemManager::Init")
}

// --- CMultiRowDataManager --------------------------------------------------------

namespace {
// The four placeholders are region, language, region, language. Region 2 and language 3 turn the
// first entry into a path ending in R2\L3\LoginNotice_R2_L3.dat.
constexpr const char16_t* kMultiRowFiles[CMultiRowDataManager::kFileCount] = {
    u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\LoginNotice_R%d_L%d.dat",
    u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\GuildLevUpDes_R%d_L%d.dat",
    u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\BattleGroundDes_R%d_L%d.dat",
    u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\CountryWarDes_R%d_L%d.dat",
    u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\FootholdWarDes_R%d_L%d.dat",
};
}  // namespace

CMultiRowDataManager::~CMultiRowDataManager() { FreeEntries(); }

// The map owns its row lists through raw pointers, so they are deleted before the map is cleared.
// The selection points into one of those lists and has to go with them.
void CMultiRowDataManager::FreeEntries() {
    for (auto& entry : m_Entries) {
        delete entry.value;
        entry.value = nullptr;
    }
    m_Entries.Clear();
    m_pSelected = nullptr;
    m_nRowCursor = 0;
}

void CMultiRowDataManager::Destroy() {
    K_GUARD_BEGIN
    FreeEntries();
    DeleteSelf();
    K_GUARD_END(u"CMultiRowDataManager::Destroy")
}

// An index outside the file list gives an empty name.
KBasicString CMultiRowDataManager::MakeFileName(int index, int region, int language) {
    KBasicString name;
    if (index >= 0 && index < kFileCount) name.sprintf(kMultiRowFiles[index], region, language, region, language);
    return name;
}

// Parses one text file with three states: 0 looks for a [NAME] line, 1 waits for [//START], and 2
// collects rows until [//END]. Lines outside a block are ignored. A file that ends inside a block
// keeps the rows collected so far and still returns 0.
int CMultiRowDataManager::ReadFile(const KBasicString& path) {
    CU16TableReader table(kLongLineUnits);
    if (table.Open(path.c_str()) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CMultiRowDataManager::Init() OpenResultName = %s\n",
                                            path);
        return -1;
    }
    int state = 0;
    RowList* rows = nullptr;
    int rc;
    // Comment skipping is off, so a row beginning with '#' is kept as text.
    while ((rc = table.ReadLine(false)) == 0) {
        KBasicString line(table.Line());
        line.TrimChar(u' ');
        const std::u16string_view text = line.View();
        const bool bracket = !text.empty() && text.front() == u'[';
        // Only bracketed lines are upper-cased, which lets markers match in any letter case while
        // ordinary text keeps its own. Names are therefore stored in upper case, and BeginRead
        // looks them up as given.
        if (bracket) line.MakeUpper();
        switch (state) {
            case 0:
                if (bracket && text.size() >= 2 && text.back() == u']') {
                    // Strips the two brackets: "[ABC]" has 5 units, so 3 are taken starting at
                    // index 1.
                    const KBasicString name(line.View().substr(1, text.size() - 2));
                    RowList*& slot = m_Entries[name].value;
                    // The selection is dropped before its list is deleted; otherwise GetNextRow
                    // would read freed memory.
                    if (slot == m_pSelected) m_pSelected = nullptr;
                    delete slot;  // a repeated name starts over
                    slot = new RowList();
                    rows = slot;
                    state = 1;
                }
                break;
            case 1:
                if (line == u"[//START]") state = 2;
                break;
            default:
                if (line == u"[//END]")
                    state = 0;
                else
                    rows->PushBack(line);
                break;
        }
    }
    return rc < 0 ? -1 : 0;  // a line too long for the reader, logged there
}

// Reloads the files into one shared map, so a name repeated in a later file replaces the earlier
// block. The first file that fails ends the load, and entries read before it remain.
int CMultiRowDataManager::Init() {
    K_GUARD_BEGIN
    FreeEntries();
    KSystemConfig* config = KSystemConfig::Instance();
    for (int i = 0; i < kFileCount; ++i)
        if (ReadFile(MakeFileName(i, config->m_nRegionNo, config->m_nNowLanguage)) != 0) return -1;
    return 0;
    K_GUARD_END(u"CMultiRowDataManager::Init")
}

// Selects a block and rewinds to its first row. An unknown name clears the selection, so the
// following GetNextRow calls return -1.
int CMultiRowDataManager::BeginRead(const KBasicString& name) {
    K_GUARD_BEGIN
    RowList** rows = m_Entries.FindValue(name);
    m_pSelected = rows ? *rows : nullptr;
    m_nRowCursor = 0;
    return m_pSelected ? 0 : -1;
    K_GUARD_END(u"CMultiRowDataManager::BeginRead")
}

// Copies the current row out and advances. At the end the cursor stays put, so repeated calls keep
// returning -1 and leave outText untouched.
int CMultiRowDataManager::GetNextRow(KBasicString& outText) {
    K_GUARD_BEGIN
    if (!m_pSelected || m_nRowCursor < 0 || m_nRowCursor >= m_pSelected->Count()) return -1;
    outText = (*m_pSelected)[m_nRowCursor++];
    return 0;
    K_GUARD_END(u"CMultiRowDataManager::GetNextRow")
}

// --- CProbabilityManager ---------------------------------------------------------

namespace {
constexpr const char16_t* kProbabilityPath = u"..\\RiriData\\ClientSide1\\bbbClient.dat";
}

void CProbabilityManager::Destroy() {
    K_GUARD_BEGIN
    DeleteSelf();
    K_GUARD_END(u"CProbabilityManager::Destroy")
}

// Loads kNumberCount little-endian 32-bit values and accepts them only as a permutation of 1 to
// kNumberCount. Both cursors and the fraction table are set up after that check passes.
int CProbabilityManager::Init() {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    std::vector<uint8_t> seen;
    try {
        // Indexed by the number itself, hence the extra slot; slot 0 stays unused.
        seen.assign(size_t(kNumberCount) + 1, 0);
    } catch (const std::bad_alloc&) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"CProbabilityManager::Init() 1 ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }

    CBinaryFileIO file(CreateFileSource(EFileSource::DataTable));
    if (file.Open(kProbabilityPath, u"rb") != 0) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"CProbabilityManager::Init() 2 ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    constexpr int kBytes = kNumberCount * 4;
    std::vector<uint8_t> bytes(kBytes);
    int total = 0;
    // One Read may deliver less than asked, so reading repeats until the table is full or a read
    // brings nothing. The total decides afterwards whether the file was long enough.
    while (total < kBytes) {
        int got = 0;
        if (file.Read(bytes.data() + total, kBytes - total, &got) != 0 || got <= 0) break;
        total += got;
    }
    file.Close();
    if (total != kBytes) {
        log->LogMessage(LOG_ERROR, kLogCategory, u"CProbabilityManager::Init() 3 ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }

    m_vecNumbers.Resize(kNumberCount);
    for (int32_t i = 0; i < kNumberCount; ++i) {
        const uint8_t* p = bytes.data() + size_t(i) * 4;
        const int32_t v = int32_t(LoadLe32(p));
        // The range test comes first because it keeps the index into seen within bounds. With
        // kNumberCount values, all in range and none repeated, every number must occur exactly
        // once.
        if (v < 1 || v > kNumberCount || seen[size_t(v)]) {
            log->LogMessage(LOG_ERROR, kLogCategory, u"CProbabilityManager::Init() 4 ERROR!!!ERROR!!!ERROR!!!\n");
            return -1;
        }
        seen[size_t(v)] = 1;
        m_vecNumbers[i] = v;
    }

    m_nNumberCursor = Platform::Rand() % kNumberCount;
    // Adding 1 before dividing shifts the result: a remainder of 0 gives 1/kFractionCount rather
    // than zero, and the largest remainder gives 1.
    for (float& f : m_aFractions) f = float((Platform::Rand() % kFractionCount) + 1) / float(kFractionCount);
    m_nFractionCursor = 0;
    return 0;
    K_GUARD_END(u"CProbabilityManager::Init")
}

// Returns a value between a and b, both included, in whichever order they are given. With a=5, b=3
// and a table number of 10, low is 3, span is 3 and 10 % 3 is 1, so the answer is 4. The cursor
// moves even when a equals b, so such a call still uses up a number.
int32_t CProbabilityManager::GetRandomNumber(int32_t a, int32_t b) {
    K_GUARD_BEGIN
    if (++m_nNumberCursor > kNumberCount - 1 || m_nNumberCursor < 0) m_nNumberCursor = 0;
    if (a == b) return b;
    // Before Init the table is empty; the cursor's number then counts as 0.
    const int64_t n = m_nNumberCursor < m_vecNumbers.Count() ? m_vecNumbers[m_nNumberCursor] : 0;
    const int64_t low = a < b ? a : b;
    // Computed in 64 bits because the full int32_t range spans 2^32 values, which would overflow
    // 32-bit arithmetic.
    const int64_t span = (int64_t(a) > int64_t(b) ? int64_t(a) - b : int64_t(b) - a) + 1;
    return int32_t(low + n % span);
    K_GUARD_END(u"CProbabilityManager::GetRandomNumber")
}

float CProbabilityManager::GetNextFraction() {
    m_nFractionCursor = (m_nFractionCursor + 1) % kFractionCount;
    // The remainder of a negative cursor is negative in C++, so it is brought back into the
    // array's range.
    if (m_nFractionCursor < 0) m_nFractionCursor += kFractionCount;
    return m_aFractions[m_nFractionCursor];
}

float CProbabilityManager::DirectGetFLOATRandomNumber() {
    if (++m_nNumberCursor > kNumberCount - 1 || m_nNumberCursor < 0) m_nNumberCursor = 0;
    // Without a loaded table the cursor plus one stands in, which covers the same 1 to
    // kNumberCount range as the real numbers.
    const int32_t n = m_nNumberCursor < m_vecNumbers.Count() ? m_vecNumbers[m_nNumberCursor] : m_nNumberCursor + 1;
    return float(double(n) / 100000.0);
}

KVector3 KVector3::RandomDirection() {
    CProbabilityManager* random = CProbabilityManager::Instance();
    // A table that keeps answering 0.5 would never give a direction: after a
    // few tries the answer is straight up.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const float u1 = random->DirectGetFLOATRandomNumber();
        const float u2 = random->DirectGetFLOATRandomNumber();
        const float u3 = random->DirectGetFLOATRandomNumber();
        // Maps each draw linearly, so 0.25 becomes 0.5 and 0.75 becomes -0.5. Dividing by the
        // length then makes a unit vector, and a zero length has to be retried because it cannot
        // be divided by.
        KVector3 d{1.0f - 2.0f * u1, 1.0f - 2.0f * u2, 1.0f - 2.0f * u3};
        const float length = d.Length();
        if (length != 0.0f) return {d.x / length, d.y / length, d.z / length};
    }
    return {0.0f, 0.0f, 1.0f};
}

// --- CLODProcessor ---------------------------------------------------------------

void CLODProcessor::Destroy() {
    K_GUARD_BEGIN
    DeleteSelf();
    K_GUARD_END(u"CLODProcessor::Destroy")
}
