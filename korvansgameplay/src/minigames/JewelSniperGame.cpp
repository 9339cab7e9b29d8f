/*
 * Runs a ball-shooting game on a track of points: a chain of balls is pushed toward the last point
 * while shots from a cannon join it or clear parts of it. LoadTrack must supply the track and
 * CopyConfigFromManager the rows that set speeds and ball chances by score; TickGame then drives
 * everything. Balls are reused: they leave the pool for the chain or a shot, and return when
 * cleared, lost or reset. The chain is ordered from the outlet (index 0) to the front, and
 * neighbours are tied by ConnectFront and ConnectBack. The static combo and colour counters are
 * shared by all games.
 */
#include "minigames/JewelSniperGame.h"

#include "core/KException.h"

#include <cmath>
#include <cstring>

#include "KByteOrder.h"
#include "base/WorldTables.h"
#include "files/FileIO.h"
#include "minigames/JewelSniperManager.h"
#include "minigames/LittleGameTables.h"

IMPLEMENT_KRUNTIME_CLASS(KSniperBallData, KSimplePicture, 0)

int32_t CJewelSniperGame::s_nComboCounter = 1;
int32_t CJewelSniperGame::s_nComboShown = 1;
// Counts how often ProduceBall repeated the rear ball's colour since it last drew a different one.
int32_t CJewelSniperGame::s_nSameColorRun = 0;
// Set while the stone effect runs, so that TickGame still knows to restore the colours once the
// effect has reset its own kind.
int32_t CJewelSniperGame::s_bRestoreStones = 0;

// ---- the ball ----

void KSniperBallData::class_PropertiesSetup() {}

KSniperBallData::~KSniperBallData() noexcept(false) = default;

// Leaves IsInPool alone; the pool methods set that flag themselves right after this call.
void KSniperBallData::SetDefault() {
    Color = kNoBall;
    ColorBeforeStone = kNoBall;
    MapPoint = 0.0f;
    RollTime = 0.0f;
    MoveType = ConnectFront = ConnectBack = 0;
    m_bHidden = 1;
}

// Turning to stone remembers the colour so it can come back later. Turning a stone to stone again
// keeps the colour first remembered, and setting another colour forgets it.
void KSniperBallData::SetColor(int32_t kind) {
    if (kind == kStone) {
        if (Color != kStone) ColorBeforeStone = Color;
        Color = kStone;
        return;
    }
    ColorBeforeStone = kNoBall;
    Color = kind;
}

void KSniperBallData::SetRollTime(float value) {
    K_GUARD_BEGIN
    // fmod keeps a huge value from looping; the result is brought into 0..300.
    float t = std::fmod(value, kRollPeriod);
    // fmod of an infinite value is not a number, and storing that would spoil each later
    // AddRollTime.
    if (!std::isfinite(t)) t = 0.0f;
    if (t < 0.0f) t += kRollPeriod;
    // A tiny negative value plus 300 can round to exactly 300, which must wrap to 0. An ordinary
    // case: -30 becomes 270 above and stays.
    if (t >= kRollPeriod) t -= kRollPeriod;
    RollTime = t;
    K_GUARD_END(u"KSniperBallData::SetRollTime")
}

void KSniperBallData::AddRollTime(float delta) { K_GUARD_BEGIN SetRollTime(RollTime + delta);  K_GUARD_END(u"KSniperBallData::AddRollTime") }

// Spreads the period over frames 1 to 29: a roll time of 0 gives 1, 150 gives 15 (0.5 * 29 + 1 =
// 15.5, cut), and values close to 300 give 29.
int32_t KSniperBallData::GetFrameIndex() const {
    K_GUARD_BEGIN
    return std::clamp(int32_t(RollTime / kRollPeriod * 29.0f + 1.0f), 1, 29);
    K_GUARD_END(u"KSniperBallData::GetFrameIndex")
}

// An effect that runs out resets its own kind, so code that must react to the end has to note the
// kind before the tick.
void SSniperEffect::Tick(double elapsed) {
    if (dTime > 0.0) dTime -= elapsed;
    if (dTime <= 0.0) {
        nKind = kNone;
        dTime = 0.0;
    }
}

// ---- the game ----

CJewelSniperGame::CJewelSniperGame() = default;
CJewelSniperGame::~CJewelSniperGame() = default;

namespace {
// Little-endian fields of the track file, each checked against what is left.
struct STrackReader {
    KByteReader r;
    // Reads a count and proves that this many records fit in the rest of the data. The reads that
    // follow rely on it and make no checks of their own.
    bool Count(uint16_t& n, size_t recordSize, const char16_t* what) {
        if (!r.ReadU16(n)) {
            WorldTables::Log(LOG_ERROR, u"CJewelSniperGame::LoadingFile() the file ends before the %s count\n", what);
            return false;
        }
        if (size_t(n) * recordSize > r.Remaining()) {
            WorldTables::Log(LOG_ERROR, u"CJewelSniperGame::LoadingFile() %d %s need %d bytes, %d left\n", int32_t(n), what,
                             int32_t(size_t(n) * recordSize), int32_t(r.Remaining()));
            return false;
        }
        return true;
    }
};
}  // namespace

// Returns 0 on success and -1 on a missing path, an unreadable or empty file, or a track LoadTrack
// refuses. The whole file is read first, so parsing never touches the file.
int CJewelSniperGame::LoadingFile(const char16_t* path) {
    K_GUARD_BEGIN
    if (!path || !*path) return -1;
    CBinaryFileIO file(CreateFileSource(EFileSource::DataTable));
    if (file.Open(path, u"rb") != 0) {
        WorldTables::Log(LOG_ERROR, u"CJewelSniperGame::LoadingFile() file[%s] cannot be opened\n", path);
        return -1;
    }
    const int size = file.GetFileSize();
    std::vector<uint8_t> bytes(size_t(std::max(size, 0)) + 2, 0);
    int read = 0;
    if (size <= 0 || file.Read(bytes.data(), size, &read) != 0 || read != size) {
        WorldTables::Log(LOG_ERROR, u"CJewelSniperGame::LoadingFile() file[%s] cannot be read\n", path);
        file.Close();
        return -1;
    }
    file.Close();
    return LoadTrack(bytes.data(), size_t(size));
    K_GUARD_END(u"CJewelSniperGame::LoadingFile")
}

// Parses into a local list and moves it into m_vecTrack once all checks have passed. The old track
// is cleared at the start, so a failed load leaves the game without a track, which TickGame
// answers by ending the game.
int CJewelSniperGame::LoadTrack(const uint8_t* data, size_t size) {
    K_GUARD_BEGIN
    m_vecTrack.clear();
    STrackReader in{KByteReader(data, size)};
    int32_t nameUnits = 0;
    if (!in.r.Skip(4) || !in.r.ReadI32(nameUnits)) {
        WorldTables::Log(LOG_ERROR, u"CJewelSniperGame::LoadingFile() the file ends before the name length\n");
        return -1;
    }
    // Compares against half of what remains instead of doubling nameUnits, so a huge length cannot
    // overflow the check.
    if (nameUnits < 0 || size_t(nameUnits) > in.r.Remaining() / 2) {
        WorldTables::Log(LOG_ERROR, u"CJewelSniperGame::LoadingFile() name length %d outside 0-%d\n", nameUnits,
                         int32_t(in.r.Remaining() / 2));
        return -1;
    }
    m_strMapName.clear();
    for (int32_t i = 0; i < nameUnits; ++i) {
        const char16_t unit = char16_t(in.r.U16());
        // A name that is too long is cut, but its units are still read, because the records behind
        // it start right after the full name.
        if (m_strMapName.size() < kNameUnits - 1) m_strMapName.push_back(unit);
    }
    uint16_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    if (!in.r.Skip(3)) {
        WorldTables::Log(LOG_ERROR, u"CJewelSniperGame::LoadingFile() the file ends after the name\n");
        return -1;
    }
    // These two record lists are not used; they are measured and skipped to reach the points.
    if (!in.Count(c1, 12, u"first records") || !in.r.Skip(size_t(c1) * 12)) return -1;
    if (!in.Count(c2, 12, u"second records") || !in.r.Skip(size_t(c2) * 12)) return -1;
    if (!in.Count(c3, 12, u"points")) return -1;
    std::vector<SSniperMapPoint> points(c3);
    for (auto& p : points) {
        p.x = in.r.F32();
        p.y = in.r.F32();
        p.z = in.r.F32();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            WorldTables::Log(LOG_ERROR, u"CJewelSniperGame::LoadingFile() point %d is not a number\n",
                             int32_t(&p - points.data()));
            return -1;
        }
    }
    if (!in.Count(c4, 4, u"angles")) return -1;
    float last = 0.0f;
    for (uint16_t j = 0; j < c4; ++j) {
        float angle = in.r.F32();
        if (!std::isfinite(angle)) angle = 0.0f;
        // The file may hold more angles than points. The extra ones are read and dropped.
        if (j < points.size()) points[j].angle = angle;
        last = angle;
    }
    // A track usually needs one angle less than it has points, so the point after the last angle
    // takes that angle over: with 100 points and 99 angles, point 99 gets the angle of point 98.
    if (size_t(c4) < points.size()) points[c4].angle = c4 ? last : 0.0f;
    // The searches need a source and a different end, so a track of fewer than two points is
    // refused.
    if (points.size() < 2) {
        WorldTables::Log(LOG_ERROR, u"CJewelSniperGame::LoadingFile() a track of %d points is refused (2 or more)\n",
                         int32_t(points.size()));
        return -1;
    }
    m_vecTrack = std::move(points);
    for (size_t i = 0; i < m_vecTrack.size(); i += kSampleStep)
        m_vecSampledTrack.push_back({m_vecTrack[i].x, m_vecTrack[i].y, m_vecTrack[i].z});
    const SSniperMapPoint& end = m_vecTrack.back();
    m_vecSampledTrack.push_back({end.x, end.y, end.z});
    return 0;
    K_GUARD_END(u"CJewelSniperGame::LoadTrack")
}

namespace {

float SquaredDistance(const SSniperMapPoint& p, const SSniperMapPoint& q) {
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz;
}

// A probe of the searches below, compared by the squared distance where that
// gives the answer of the distance itself: a squared distance below `below`
// has its root more than the tolerance short of the distance sought, one
// above `above` more than the tolerance past it (each bound a part in 10^5
// clear of where rounding the root could matter). Only a probe between the
// two, or one that is not a number, takes the root, and answers exactly as
// the root and its compares do; so the searches choose the same points
// without a square root on most of their steps.
struct SSniperProbe {
    // The starting values -1 and infinity can never be passed by a squared distance, which is how
    // a short distance sends each probe to the square root.
    double below, above;
    // Past four tolerances the root's difference from the distance is exact
    // or far from the tolerance; a shorter distance (or one that is not a
    // number) takes the root on every probe.
    SSniperProbe(float distance, float tolerance) : below(-1.0), above(HUGE_VAL) {
        if (!(distance > 4.0f * tolerance)) return;
        const double near = double(distance) - double(tolerance), far = double(distance) + double(tolerance);
        below = near * near * (1.0 - 1e-5);
        above = far * far * (1.0 + 1e-5);
    }
};

}  // namespace

// Straight-line distance between two points, not the length along the track. Both indexes must lie
// on the track; nothing is checked here.
float CJewelSniperGame::Distance(int32_t a, int32_t b) const {
    K_GUARD_BEGIN
    return std::sqrt(SquaredDistance(m_vecTrack[size_t(a)], m_vecTrack[size_t(b)]));
    K_GUARD_END(u"CJewelSniperGame::Distance")
}

// Binary search for the point lying `distance` from source, toward the last point if forward is
// set, else toward point 0. It relies on the distance growing with each step away from source. A
// hit within the tolerance returns 1. A miss returns 0 but may still write result, as the end of
// the track when that end is not at the distance sought, so callers must test the return value
// first. A source off the track leaves result untouched.
int CJewelSniperGame::GetPointFromDistance(int32_t source, int32_t& result, int32_t forward, float distance) const {
    K_GUARD_BEGIN
    const int32_t count = int32_t(m_vecTrack.size());
    if (source < 0 || source >= count) return 0;
    result = -1;
    const SSniperMapPoint* const track = m_vecTrack.data();
    const SSniperMapPoint& from = track[source];
    const SSniperProbe probe(distance, kSearchTolerance);
    int32_t low = forward ? source : 0;
    int32_t high = forward ? count - 1 : source;
    int32_t mid = (low + high) / 2;
    for (;;) {
        // Whether the probe lies short of the distance (d < distance).
        bool shorter;
        const float squared = SquaredDistance(track[mid], from);
        if (double(squared) < probe.below) {
            shorter = true;
        } else if (double(squared) > probe.above) {
            shorter = false;
        } else {
            const float d = std::sqrt(squared);
            if (std::fabs(d - distance) <= kSearchTolerance) {
                result = mid;
                return 1;
            }
            shorter = d < distance;
        }
        // Searching backward, distance shrinks as the index grows, so the answer is turned round.
        // On a straight track with points 1 apart, source 50, distance 10 and a tolerance under 1,
        // the probes are 25, 37, 43 and then 40, the hit.
        if (forward == 0) shorter = !shorter;
        if (shorter) low = mid;
        else high = mid;
        mid = (low + high) / 2;
        // The middle is rounded down, so once low and high are neighbours it stays on low; without
        // this exit the loop would never end.
        if (mid == low || mid == high) break;
    }
    result = mid;
    // Falling back to the end lets callers tell a ball that ran off the track from one that merely
    // fell between two points, together with PastTheEnd.
    const int32_t end = forward ? count - 1 : 0;
    if (std::fabs(Distance(end, source) - distance) > kSearchTolerance) result = end;
    return 0;
    K_GUARD_END(u"CJewelSniperGame::GetPointFromDistance")
}

// Returns 1 if the two points are close enough for their balls to touch. Otherwise it returns 0
// and looks for the point between them that is one spacing behind front; touch is valid only when
// the result is 0 and failed is 0. A nonzero strict drops the extra tolerance beyond the spacing.
int CJewelSniperGame::CalcIsConnect(int32_t back, int32_t front, int32_t& touch, int32_t& failed, int32_t strict) const {
    K_GUARD_BEGIN
    failed = 0;
    const int32_t count = int32_t(m_vecTrack.size());
    if (back < 0 || back >= count || front < 0 || front >= count) {
        failed = 1;
        return 0;
    }
    // A front ball level with or behind the back one counts as touching, so balls that overlap
    // after a move are still joined and spaced out again.
    if (front <= back) return 1;
    const float d = Distance(back, front);
    if (d <= kBallSpacing) return 1;
    if (!strict && std::fabs(d - kBallSpacing) <= kLooseTolerance) return 1;
    int32_t low = back, high = front, mid = (low + high) / 2;
    for (;;) {
        const float e = Distance(front, mid);
        if (std::fabs(e - kBallSpacing) <= kSearchTolerance) {
            touch = mid;
            return 0;
        }
        if (e < kBallSpacing) high = mid;
        else low = mid;
        mid = (low + high) / 2;
        if (mid == low || mid == high) {
            failed = 1;
            return 0;
        }
    }
    K_GUARD_END(u"CJewelSniperGame::CalcIsConnect")
}

// Never fails: a point beyond either end gives the nearest end, and an empty track gives a fixed
// blank point. The reference is into m_vecTrack, so a new load ends its life.
const SSniperMapPoint& CJewelSniperGame::TrackAt(int32_t point) const {
    K_GUARD_BEGIN
    static const SSniperMapPoint kNowhere{};
    if (m_vecTrack.empty()) return kNowhere;
    return m_vecTrack[size_t(std::clamp(point, 0, LastPoint()))];
    K_GUARD_END(u"CJewelSniperGame::TrackAt")
}

std::pair<int32_t, int32_t> CJewelSniperGame::PointXY(int32_t point) const {
    K_GUARD_BEGIN
    if (point < 0 || point >= int32_t(m_vecTrack.size())) return {0, 0};
    return {int32_t(m_vecTrack[size_t(point)].x), int32_t(m_vecTrack[size_t(point)].y)};
    K_GUARD_END(u"CJewelSniperGame::PointXY")
}

// ---- balls and the chain ----

void CJewelSniperGame::AddToPool(KSniperBallData* ball) {
    K_GUARD_BEGIN
    if (!ball) return;
    ball->SetDefault();
    ball->IsInPool = 1;
    m_vecPool.push_back(ball);
    K_GUARD_END(u"CJewelSniperGame::AddToPool")
}

// Takes the ball that has waited longest, since returned balls go to the back. Its state was reset
// on the way in, so only the colour and the pool flag are set here. An empty pool gives null,
// which callers must handle.
KSniperBallData* CJewelSniperGame::GetBallFromPool(int32_t kind) {
    K_GUARD_BEGIN
    if (m_vecPool.empty()) return nullptr;
    KSniperBallData* ball = m_vecPool.front();
    m_vecPool.erase(m_vecPool.begin());
    ball->SetColor(kind);
    ball->IsInPool = 0;
    return ball;
    K_GUARD_END(u"CJewelSniperGame::GetBallFromPool")
}

// Takes the pointer by reference and nulls it, so the caller's slot cannot go on using the ball.
// The slot must still be erased from its list. IsInPool lets a tracing record see that a neighbour
// it remembers has gone.
void CJewelSniperGame::PutBallToPool(KSniperBallData*& slot) {
    K_GUARD_BEGIN
    if (!slot) return;
    slot->SetDefault();
    slot->IsInPool = 1;
    m_vecPool.push_back(slot);
    slot = nullptr;
    K_GUARD_END(u"CJewelSniperGame::PutBallToPool")
}

void CJewelSniperGame::CopyConfigFromManager() {
    K_GUARD_BEGIN
    m_vecConfig.clear();
    if (!CJewelSniperManager::Exists()) return;
    // The rows stay owned by the manager and only their addresses are kept, so this must run again
    // whenever the manager rebuilds its rows.
    for (const auto& row : CJewelSniperManager::Instance()->Rows()) m_vecConfig.push_back(row.get());
    K_GUARD_END(u"CJewelSniperGame::CopyConfigFromManager")
}

// Both score limits are inclusive, and where rows overlap the earlier one wins. Null means no row
// fits; then no ball is produced and TickGame leaves the chain standing.
const SJewelSniperConfig* CJewelSniperGame::FindCorrespondConfig(int32_t score) const {
    K_GUARD_BEGIN
    for (const SJewelSniperConfig* row : m_vecConfig)
        if (row && row->nLowScore <= score && score <= row->nHighScore) return row;
    return nullptr;
    K_GUARD_END(u"CJewelSniperGame::FindCorrespondConfig")
}

int32_t CJewelSniperGame::GetRandomBall(const SJewelSniperConfig* row, int32_t cannon) const {
    K_GUARD_BEGIN
    if (!row) return kNoBall;
    const std::vector<int32_t>& kinds = cannon ? row->vecCannonKind : row->vecOutletKind;
    const std::vector<float>& chances = cannon ? row->vecCannonProbability : row->vecOutletProbability;
    // Gives 0 to 100 inclusive, also when Rand returns a negative number.
    float r = float(((LittleGameTables::Rand() % 101) + 101) % 101);
    for (size_t i = 0; i < kinds.size() && i < chances.size(); ++i) {
        // Walks the chances as adjoining ranges. With chances 30 and 70, a draw of 0-30 gives the
        // first kind; 31 becomes 1 after subtracting 30 and gives the second. A draw beyond the
        // sum of the chances ends in kNoBall.
        if (r - chances[i] <= 0.0f) return kinds[i];
        r -= chances[i];
    }
    return kNoBall;
    K_GUARD_END(u"CJewelSniperGame::GetRandomBall")
}

// Draws at random until a kind passes the test, but at most kMaxDraws times, so a row whose kinds
// are all forbidden cannot hang the game. After that the first allowed kind in list order is
// taken, whatever its chance. The row must not be null; both callers check it.
template <class Allowed>
int32_t CJewelSniperGame::DrawAllowed(const SJewelSniperConfig* row, int32_t cannon, Allowed allowed) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kMaxDraws; ++i) {
        const int32_t kind = GetRandomBall(row, cannon);
        if (allowed(kind)) return kind;
    }
    for (int32_t kind : cannon ? row->vecCannonKind : row->vecOutletKind)
        if (allowed(kind)) return kind;
    // The insert succeeds once for each row and list, so a bad row is logged once and not on each
    // tick.
    if (m_setLoggedRows.insert({row, cannon}).second)
        WorldTables::Log(LOG_ERROR, u"CJewelSniperGame: the %s list of the row for scores %d-%d offers no ball it may use\n",
                         cannon ? u"cannon" : u"outlet", row->nLowScore, row->nHighScore);
    return kNoBall;
    K_GUARD_END(u"CJewelSniperGame::DrawAllowed")
}

// Feeds at most one ball per call at the outlet, which is the front of the vector. TickGame calls
// it before the chain moves, so the new ball is pushed in the same tick. With no fitting row, no
// allowed kind or an empty pool the chain stays as it is.
void CJewelSniperGame::ProduceBall() {
    K_GUARD_BEGIN
    const SJewelSniperConfig* row = FindCorrespondConfig(m_nScore);
    const int32_t score = m_nScore;
    auto special = [score](int32_t kind) { return score < kItemScore && (kind == kChance || kind == kDestiny); };
    if (m_vecChain.empty()) {
        if (!row || row->vecOutletKind.empty()) return;
        const int32_t kind = DrawAllowed(row, 0, [&](int32_t k) {
            return k != kUniversal && k != kStone && k != kNoBall && k >= 0 && k < kNoBall && !special(k);
        });
        if (kind == kNoBall) return;
        KSniperBallData* ball = GetBallFromPool(kind);
        if (!ball) return;
        ball->MapPoint = 0.0f;
        ball->SetRollTime(0.0f);
        ball->MoveType = 0;
        ball->ConnectBack = 1;
        ball->ConnectFront = 0;
        m_vecChain.insert(m_vecChain.begin(), ball);
        return;
    }
    KSniperBallData* back = m_vecChain.front();
    const int32_t p = back->Point();
    int32_t behind = -1;
    // A hit means the rear ball has moved at least about one spacing away from the start of the
    // track, so there is room for another ball behind it.
    if (!GetPointFromDistance(p, behind, 0, kBallSpacing)) return;
    if (!row || row->vecOutletKind.empty()) return;
    int32_t kind = kNoBall;
    const int32_t roll = 1 + ((LittleGameTables::Rand() % 100) + 100) % 100;
    // The run counter is tested before it grows, so after a drawn ball set it to 0 the values 0,
    // 1, 2 and 3 pass: at most four repeats, five equal balls in a row. The next ball is then
    // drawn, and the test below refuses the rear ball's colour.
    if (roll <= row->byChainRate && back->Color != kStone && back->Color != kUniversal && s_nSameColorRun <= 3) {
        kind = back->Color;
        ++s_nSameColorRun;
    } else {
        kind = DrawAllowed(row, 0, [&](int32_t k) {
            return k != back->Color && k != kUniversal && k != kStone && k != kNoBall && k >= 0 && k < kNoBall &&
                   !special(k);
        });
        s_nSameColorRun = 0;
        if (kind == kNoBall) return;
    }
    KSniperBallData* ball = GetBallFromPool(kind);
    if (!ball) return;
    // A rear ball that is joined backward gets its new neighbour exactly one spacing behind.
    // Otherwise the ball starts at point 0 and has to catch up.
    ball->MapPoint = back->ConnectBack ? float(behind) : 0.0f;
    ball->SetRollTime(0.0f);
    ball->MoveType = 0;
    ball->ConnectBack = 0;
    int32_t touch = 0, failed = 0;
    // Both sides of the tie are set from one test, so the two flags agree from the start.
    const int32_t joined = CalcIsConnect(ball->Point(), back->Point(), touch, failed, 1);
    ball->ConnectFront = joined;
    back->ConnectBack = joined;
    m_vecChain.insert(m_vecChain.begin(), ball);
    K_GUARD_END(u"CJewelSniperGame::ProduceBall")
}

bool CJewelSniperGame::Joined(int32_t back, int32_t front) const {
    K_GUARD_BEGIN
    int32_t touch = 0, failed = 0;
    return CalcIsConnect(m_vecChain[size_t(back)]->Point(), m_vecChain[size_t(front)]->Point(), touch, failed, 1) != 0;
    K_GUARD_END(u"CJewelSniperGame::Joined")
}

// Tells whether a ball placed `distance` ahead of fromPoint would reach or pass the last point. A
// failed search alone does not prove that, as it can also miss inside the track.
bool CJewelSniperGame::PastTheEnd(int32_t fromPoint, float distance) const {
    K_GUARD_BEGIN
    if (fromPoint < 0 || fromPoint > LastPoint()) return false;
    return Distance(fromPoint, LastPoint()) < distance + kSearchTolerance;
    K_GUARD_END(u"CJewelSniperGame::PastTheEnd")
}

// Moves the ball to the point `distance` ahead of fromPoint. If no such point is found the ball
// stays put, unless lastWhenPast is set and the track really ends there; then it goes to the last
// point, where RemoveAtEndOfTrack picks it up.
void CJewelSniperGame::PlaceAfter(KSniperBallData* ball, int32_t fromPoint, float distance, bool lastWhenPast) {
    K_GUARD_BEGIN
    // No share of room moves nothing (a search for 0 never finds its source).
    if (distance <= kSearchTolerance) return;
    int32_t found = -1;
    if (GetPointFromDistance(fromPoint, found, 1, distance)) ball->MapPoint = float(found);
    else if (lastWhenPast && found == LastPoint() && PastTheEnd(fromPoint, distance)) ball->MapPoint = float(found);
    K_GUARD_END(u"CJewelSniperGame::PlaceAfter")
}

// Pushes the chain forward by x track points from the rear ball, then opens gaps for shots that
// are being inserted, then removes balls at the end. The push has to come first, because it puts
// joined balls back to exactly one spacing and would undo the gaps.
void CJewelSniperGame::MoveBallList(float x) {
    K_GUARD_BEGIN
    if (m_vecChain.empty() || !HasTrack()) return;
    const int32_t size = int32_t(m_vecChain.size());
    // 1. the chain balls an insertion lies behind, with the first record for each.
    std::vector<const SSniperTracingBall*> noted(size_t(size), nullptr);
    if (m_bInsertRunning || !m_vecTracing.empty()) {
        for (int32_t c = size - 1; c >= 0; --c)
            for (const SSniperTracingBall& record : m_vecTracing)
                if (record.pAhead == m_vecChain[size_t(c)] && !noted[size_t(c)]) noted[size_t(c)] = &record;
    }
    // 2. the push pass.
    int32_t lastMoved = -1;
    for (int32_t i = 0; i < size; ++i) {
        KSniperBallData* ball = m_vecChain[size_t(i)];
        // During the roll-in the balls count as joined backward, so the push carries through gaps
        // and the chain comes in as one.
        if (m_dRollIn <= kRollInTime) ball->ConnectBack = 1;
        if (i == 0) {
            // The rear ball alone takes the push itself; the others are placed relative to the
            // ball behind them. MapPoint is a float, so pushes of less than one point per tick add
            // up.
            ball->MapPoint += x;
            ball->AddRollTime(x);
            if (size == 1) ball->ConnectBack = 1;
            if (size > 1 && Joined(0, 1)) {
                ball->ConnectFront = 1;
                m_vecChain[1]->ConnectBack = 1;
            }
            lastMoved = 0;
            continue;
        }
        int32_t found = -1;
        const int32_t behind = m_vecChain[size_t(i - 1)]->Point();
        if (!GetPointFromDistance(behind, found, 1, kBallSpacing)) {
            // Only a ball really past the end goes onto the last point; a
            // search that misses inside the track leaves the ball where it is.
            if (found == LastPoint() && (behind > LastPoint() || PastTheEnd(behind, kBallSpacing))) {
                ball->MapPoint = float(found);
                ball->AddRollTime(x);
            }
            continue;
        }
        // The push ends at a gap or at a ball being pulled back: whatever lies ahead stands still
        // until the rear group reaches it. lastMoved keeps how far the push came, which the third
        // step needs.
        if (!ball->ConnectBack || ball->MoveType != 0) break;
        ball->MapPoint = float(found);
        ball->AddRollTime(x);
        lastMoved = i;
        // A pushed ball that now touches the group ahead joins it, and the next turn of the loop
        // pushes that group along.
        if (i + 1 < size && Joined(i, i + 1)) {
            ball->ConnectFront = 1;
            m_vecChain[size_t(i + 1)]->ConnectBack = 1;
        }
        if (Joined(i - 1, i)) {
            ball->ConnectBack = 1;
            m_vecChain[size_t(i - 1)]->ConnectFront = 1;
        }
    }
    // 3. room for the balls being inserted.
    auto looseJoin = [this](int32_t a, const SSniperTracingBall& record) {
        KSniperBallData* back = m_vecChain[size_t(a)];
        KSniperBallData* front = m_vecChain[size_t(a + 1)];
        int32_t touch = 0, failed = 0;
        if (CalcIsConnect(back->Point(), front->Point(), touch, failed, 0)) {
            back->ConnectFront = 1;
            front->ConnectBack = 1;
        }
        // Once the insertion has reached step 6, a group that was being pulled back and now
        // touches a resting ball has arrived, so its pull ends here.
        if (record.nStep == 6 && front->ConnectBack && front->MoveType == 1 && back->MoveType == 0) front->MoveType = 0;
    };
    for (int32_t c = 0; c < size; ++c) {
        const SSniperTracingBall* record = noted[size_t(c)];
        if (!record) continue;
        // Room opens in sixths of a spacing. A ball the push did not move keeps the room of
        // earlier ticks and needs one more sixth. A pushed ball was just set back to one spacing,
        // so it needs the whole share so far: at step 3 that is 3/6.
        float g = 1.0f / 6.0f, gAhead = g;
        if (lastMoved >= c && c != 0) {
            g = float(record->nStep) / 6.0f;
            // If the push ended at this very ball, those ahead kept their earlier room and need
            // one sixth; if it went further, they were set back too and need the full share.
            gAhead = lastMoved == c ? 1.0f / 6.0f : g;
        }
        // Keeps a step count above 6 from opening more than one spacing.
        g = std::min(g, 1.0f);
        gAhead = std::min(gAhead, 1.0f);
        KSniperBallData* ball = m_vecChain[size_t(c)];
        int32_t found = -1;
        // A share of almost nothing is skipped, as a search for a distance near 0 could not leave
        // its own source properly.
        if (g * kBallSpacing > kSearchTolerance && GetPointFromDistance(ball->Point(), found, 1, g * kBallSpacing)) {
            ball->MapPoint = float(found);
            if (c + 1 < size) looseJoin(c, *record);
        }
        // The flag is read anew on each turn, so a group that looseJoin has just tied on is moved
        // as well.
        for (int32_t k = c; k + 1 < size && m_vecChain[size_t(k)]->ConnectFront; ++k) {
            KSniperBallData* next = m_vecChain[size_t(k + 1)];
            PlaceAfter(next, next->Point(), gAhead * kBallSpacing, true);
            if (k + 2 < size) looseJoin(k + 1, *record);
        }
    }
    // 4. the end of the track.
    RemoveAtEndOfTrack();
    K_GUARD_END(u"CJewelSniperGame::MoveBallList")
}

// Any ball on the last point is taken off and ends the game. Going from the front backward keeps
// the indexes still to be visited valid. SetGameOver is called once, though balls keep arriving
// while the lost chain runs out, so its effect and delay do not restart.
void CJewelSniperGame::RemoveAtEndOfTrack() {
    K_GUARD_BEGIN
    for (int32_t i = int32_t(m_vecChain.size()) - 1; i >= 0; --i) {
        if (m_vecChain[size_t(i)]->Point() < LastPoint()) continue;
        RemoveChainBall(i);
        if (!m_bGameOver) SetGameOver(1);
    }
    K_GUARD_END(u"CJewelSniperGame::RemoveAtEndOfTrack")
}

// Does not touch the neighbours' join flags; a caller that opens a gap in the chain has to clear
// them itself, before the indexes shift.
void CJewelSniperGame::RemoveChainBall(int32_t index) {
    K_GUARD_BEGIN
    KSniperBallData* ball = m_vecChain[size_t(index)];
    m_vecChain.erase(m_vecChain.begin() + index);
    PutBallToPool(ball);
    K_GUARD_END(u"CJewelSniperGame::RemoveChainBall")
}

// Draws groups marked with MoveType 1 back by x points until they meet the ball behind, and then
// tries to clear there. This is what makes chain reactions: a clear marks the group ahead, and its
// arrival can cause the next clear with a higher combo.
void CJewelSniperGame::BackBallList(float x) {
    K_GUARD_BEGIN
    if (m_vecChain.empty() || !HasTrack()) return;
    // 1. a group keeps its pull-back only behind a ball of its kind or one
    //    pulled back itself.
    for (size_t i = 1; i < m_vecChain.size(); ++i) {
        KSniperBallData* ball = m_vecChain[i];
        if (ball->MoveType != 1) continue;
        KSniperBallData* prev = m_vecChain[i - 1];
        if (ball->Color == prev->Color || prev->MoveType == 1) continue;
        // The ball behind may have changed since the mark was set, for example by an insertion or
        // by turning to stone. The joined balls ahead lose the mark too, so the group stops as
        // one.
        ball->MoveType = 0;
        while (i + 1 < m_vecChain.size() && m_vecChain[i]->ConnectFront && m_vecChain[i + 1]->ConnectBack) {
            ++i;
            m_vecChain[i]->MoveType = 0;
        }
    }
    // 2. the pull pass.
    bool moved = false;
    for (size_t j = 1; j < m_vecChain.size();) {
        KSniperBallData* ball = m_vecChain[j];
        if (ball->MoveType != 1) {
            ++j;
            continue;
        }
        const size_t b = j - 1;
        KSniperBallData* prev = m_vecChain[b];
        moved = true;
        ball->MapPoint = std::max(0.0f, ball->MapPoint - x);
        ball->AddRollTime(-x);
        // Must be read before the flags are set below: it tells a first contact from a tie that
        // already existed.
        const bool apart = !ball->ConnectBack && !prev->ConnectFront;
        bool clear = false;
        if (Joined(int32_t(b), int32_t(j))) {
            PlaceAfter(ball, prev->Point(), kBallSpacing, false);
            ball->ConnectBack = 1;
            prev->ConnectFront = 1;
            // Contact with a resting ball ends the pull and allows a clear. If the ball behind is
            // itself being pulled, both go on moving, and a clear is tried only on first contact.
            if (prev->MoveType == 0) {
                ball->MoveType = 0;
                clear = true;
            } else {
                clear = apart;
            }
        }
        size_t k = j;
        while (k + 1 < m_vecChain.size() && m_vecChain[k + 1]->MoveType == 1) {
            ++k;
            KSniperBallData* next = m_vecChain[k];
            KSniperBallData* before = m_vecChain[k - 1];
            // A marked ball that is not tied to the one before it leads a group of its own.
            // Stepping back leaves it for the outer loop, which pulls it separately.
            if (!next->ConnectBack || !before->ConnectFront) {
                --k;
                break;
            }
            next->AddRollTime(-x);
            // Followers are set one spacing from the ball behind them instead of moving by x, so
            // rounding cannot tear the group apart.
            PlaceAfter(next, before->Point(), kBallSpacing, false);
            next->ConnectBack = 1;
            // The stop travels up the group: the leader came to rest above, so each tied follower
            // comes to rest in turn.
            if (before->MoveType == 0) next->MoveType = 0;
        }
        if (clear) {
            int32_t score = 0;
            if (ClearConnectBall(int32_t(b), score, s_nComboCounter)) AddScore(score);
            // A clear removes balls and shifts the indexes held here, so the remaining groups wait
            // for the next tick.
            break;
        }
        j = k + 1;
    }
    // 3. and 4.
    if (moved) Sound(u"CHOP005");
    RemoveAtEndOfTrack();
    K_GUARD_END(u"CJewelSniperGame::BackBallList")
}

// ---- the cannon and shots ----

void CJewelSniperGame::PrepareCannonBall() {
    K_GUARD_BEGIN
    const int32_t score = m_nScore;
    // Each round moves every ball up one slot, so four rounds fill the
    // cannon; a slot 4 left empty (no row, no allowed kind) waits for a
    // later tick.
    for (int32_t round = 0; round < kSlots; ++round) {
        if (std::find(m_anSlot.begin(), m_anSlot.end(), kNoBall) == m_anSlot.end()) return;
        if (m_anSlot[3] == kNoBall) {
            const SJewelSniperConfig* row = FindCorrespondConfig(score);
            if (row && !row->vecCannonKind.empty())
                m_anSlot[3] = DrawAllowed(row, 1, [score](int32_t k) {
                    return k >= 0 && k < kStone && !(score < kItemScore && (k == kChance || k == kDestiny));
                });
        }
        // After a shot the slots are empty, B, C, D. The first round moves B down to slot 1, the
        // second C, the third D, and the fourth draws a new ball that stays in slot 4.
        for (int32_t s = 2; s >= 0; --s)
            if (m_anSlot[size_t(s)] == kNoBall) {
                m_anSlot[size_t(s)] = m_anSlot[size_t(s + 1)];
                m_anSlot[size_t(s + 1)] = kNoBall;
            }
    }
    K_GUARD_END(u"CJewelSniperGame::PrepareCannonBall")
}

// Turns A, B, C, D into B, C, D, A, so the ball in front is not lost but comes round again.
// Nothing happens while a slot is empty, as the gap would be turned along with the balls.
void CJewelSniperGame::SwitchCannonBall() {
    K_GUARD_BEGIN
    if (std::find(m_anSlot.begin(), m_anSlot.end(), kNoBall) != m_anSlot.end()) return;
    std::rotate(m_anSlot.begin(), m_anSlot.begin() + 1, m_anSlot.end());
    K_GUARD_END(u"CJewelSniperGame::SwitchCannonBall")
}

void CJewelSniperGame::ShootBall() {
    // One shot at a time: a new one waits until the last has hit or left the field. The start
    // display, the no-shooting effect and a cannon that is not aiming block it too.
    K_GUARD_BEGIN
    if (IsStarting() || !m_vecFlying.empty() || m_DestinyEffect.nKind == kNoShooting || !m_bAiming) return;
    if (m_anSlot[0] != kNoBall) {
        if (KSniperBallData* ball = GetBallFromPool(m_anSlot[0])) {
            ball->MoveTo(m_nSlot1X, m_nSlot1Y, 0);
            m_vecFlying.push_back(ball);
            m_dRecoil = kRecoil;
            Sound(u"BURST004");
        }
    }
    m_anSlot[0] = kNoBall;
    K_GUARD_END(u"CJewelSniperGame::ShootBall")
}

// Returns shots that have reached the top row to the pool, then moves the rest up by step. It runs
// after ProcShootingBall, so each position is tested for a hit before the shot leaves it.
void CJewelSniperGame::MoveShootingBall(int32_t step) {
    K_GUARD_BEGIN
    for (int32_t i = int32_t(m_vecFlying.size()) - 1; i >= 0; --i) {
        if (m_vecFlying[size_t(i)]->m_nY > kLeaveRow) continue;
        KSniperBallData* ball = m_vecFlying[size_t(i)];
        m_vecFlying.erase(m_vecFlying.begin() + i);
        PutBallToPool(ball);
    }
    for (KSniperBallData* ball : m_vecFlying) ball->MoveTo(ball->m_nX, ball->m_nY - step, 0);
    K_GUARD_END(u"CJewelSniperGame::MoveShootingBall")
}

// Tests each shot against the chain and acts on the first ball from the outlet within one spacing,
// not the nearest. A shot that hits leaves the flying list; the two clearing kinds act at once and
// go back to the pool, while other balls become a tracing record that ProcTracingBall slides into
// the chain.
void CJewelSniperGame::ProcShootingBall() {
    K_GUARD_BEGIN
    for (int32_t f = int32_t(m_vecFlying.size()) - 1; f >= 0; --f) {
        KSniperBallData* shot = m_vecFlying[size_t(f)];
        // The picture's position is its corner; adding 16 gives the centre, which is what the
        // track points are compared with.
        const float cx = float(shot->m_nX + 16), cy = float(shot->m_nY + 16);
        auto distTo = [&](int32_t index) {
            const SSniperMapPoint& p = TrackAt(m_vecChain[size_t(index)]->Point());
            return std::sqrt((cx - p.x) * (cx - p.x) + (cy - p.y) * (cy - p.y));
        };
        const int32_t size = int32_t(m_vecChain.size());
        for (int32_t c = 0; c < size; ++c) {
            if (distTo(c) > kBallSpacing) continue;
            m_vecFlying.erase(m_vecFlying.begin() + f);
            if (shot->Color == kClearSame) {
                // The kind must be copied first, because the clear returns the hit ball to the
                // pool and resets its colour.
                const int32_t kind = m_vecChain[size_t(c)]->Color;
                PutBallToPool(shot);
                if (kind != kNoBall) {
                    int32_t score = 0;
                    ClearSameColor(kind, score);
                    AddScore(score);
                }
            } else if (shot->Color == kClearFive) {
                PutBallToPool(shot);
                int32_t score = 0;
                Clear5Ball(c, score);
                AddScore(score);
            } else {
                SSniperTracingBall record;
                record.pBall = shot;
                // At either end of the chain the shot goes in behind the ball it hit, so it never
                // becomes the new front ball. At index 0 there is nothing behind it.
                if (c == 0 || c == size - 1) {
                    record.pAhead = m_vecChain[size_t(c)];
                    record.pBehind = c > 0 ? m_vecChain[size_t(c - 1)] : nullptr;
                } else {
                    const float d1 = distTo(c - 1), d2 = distTo(c + 1);
                    int32_t touch = 0, failed = 0;
                    // Picks the side the shot is nearer to. The place ahead of the hit ball is
                    // taken only if the two balls there touch; otherwise the shot goes in behind
                    // it.
                    if (d2 <= d1 && CalcIsConnect(m_vecChain[size_t(c)]->Point(), m_vecChain[size_t(c + 1)]->Point(), touch,
                                                  failed, 0)) {
                        record.pBehind = m_vecChain[size_t(c)];
                        record.pAhead = m_vecChain[size_t(c + 1)];
                    } else {
                        record.pBehind = m_vecChain[size_t(c - 1)];
                        record.pAhead = m_vecChain[size_t(c)];
                    }
                }
                m_vecTracing.push_back(record);
                Sound(u"ARROW005");
            }
            break;
        }
    }
    K_GUARD_END(u"CJewelSniperGame::ProcShootingBall")
}

int32_t CJewelSniperGame::FindInChain(const KSniperBallData* ball) const {
    K_GUARD_BEGIN
    for (size_t i = 0; i < m_vecChain.size(); ++i)
        if (m_vecChain[i] == ball) return int32_t(i);
    return -1;
    K_GUARD_END(u"CJewelSniperGame::FindInChain")
}

// Slides each caught shot toward its place while MoveBallList opens the gap, then puts it into the
// chain and tries to clear. Until then the record alone holds the shot. Working from the last
// record down lets finished ones be erased in passing.
void CJewelSniperGame::ProcTracingBall() {
    K_GUARD_BEGIN
    for (int32_t t = int32_t(m_vecTracing.size()) - 1; t >= 0; --t) {
        SSniperTracingBall& record = m_vecTracing[size_t(t)];
        KSniperBallData* shot = record.pBall;
        if (record.nStep <= record.nStepCount) {
            ++record.nStep;
            const float r = float(record.nStep) / float(record.nStepCount);
            auto toward = [&](KSniperBallData* ref, int32_t forward) {
                int32_t target = -1;
                if (!GetPointFromDistance(ref->Point(), target, forward, kBallSpacing)) return;
                const SSniperMapPoint& p = m_vecTrack[size_t(target)];
                const float cx = float(shot->m_nX + 16), cy = float(shot->m_nY + 16);
                // Moves by a share of the distance still left, not of the whole way, because the
                // target moves with the chain and is looked up again each tick.
                shot->MoveTo(shot->m_nX + int32_t(r * (p.x - cx)), shot->m_nY + int32_t(r * (p.y - cy)), 0);
                const float a = TrackAt(ref->Point()).angle;
                // Angles run up to 65535 for a full turn, so the larger ones are reached by
                // turning down from 65535: with r 0.5, an angle of 10000 gives 5000 and one of
                // 60000 gives 62767.5.
                record.fAngle = a > 32767.0f ? 65535.0f - (65535.0f - a) * r : a * r;
            };
            if (record.pAhead && !record.pAhead->IsInPool) toward(record.pAhead, 0);
            else if (record.pBehind && !record.pBehind->IsInPool) toward(record.pBehind, 1);
            continue;
        }
        const int32_t d = record.pAhead && !record.pAhead->IsInPool ? FindInChain(record.pAhead) : -1;
        // The ball ahead was cleared or ran off while the shot was sliding. With no place left to
        // join, the shot goes back to the pool and scores nothing.
        if (d < 0) {
            PutBallToPool(record.pBall);
            m_vecTracing.erase(m_vecTracing.begin() + t);
            continue;
        }
        KSniperBallData* ahead = m_vecChain[size_t(d)];
        int32_t point = -1;
        // No room one spacing behind the ball ahead yet; the record stays and is tried again next
        // tick.
        if (!GetPointFromDistance(ahead->Point(), point, 0, kBallSpacing)) continue;
        // Must be saved before ConnectBack is set below, as it tells whether the two neighbours
        // were tied before the shot came between them.
        const int32_t aheadJoined = ahead->ConnectBack;
        shot->MapPoint = float(point);
        shot->SetRollTime(0.0f);
        shot->ConnectFront = 1;
        ahead->ConnectBack = 1;
        KSniperBallData* behind = record.pBehind;
        if (behind && !behind->IsInPool) {
            int32_t touch = 0, failed = 0;
            if (CalcIsConnect(behind->Point(), shot->Point(), touch, failed, 0)) {
                shot->ConnectBack = behind->ConnectFront = 1;
            } else {
                // Still too far from the ball behind to touch: the tie between the old neighbours
                // is passed on, so an insertion neither splits a joined group nor bridges a real
                // gap.
                shot->ConnectBack = behind->ConnectFront = aheadJoined ? 1 : 0;
            }
        } else {
            shot->ConnectBack = 0;
        }
        // Takes over the motion of the ball ahead, so a shot that enters a group being pulled back
        // moves with it.
        shot->MoveType = ahead->MoveType;
        m_vecChain.insert(m_vecChain.begin() + d, shot);
        m_vecTracing.erase(m_vecTracing.begin() + t);
        // With no pull-back under way this shot starts a new combo. During one the counter is
        // kept, so the shot can add to the running reaction.
        if (std::none_of(m_vecChain.begin(), m_vecChain.end(), [](const KSniperBallData* b) { return b->MoveType == 1; }))
            s_nComboCounter = 1;
        int32_t score = 0;
        if (ClearConnectBall(d, score, s_nComboCounter)) AddScore(score);
    }
    K_GUARD_END(u"CJewelSniperGame::ProcTracingBall")
}

// ---- clears ----

int32_t CJewelSniperGame::UniversalKind(int32_t index, bool ahead) const {
    K_GUARD_BEGIN
    const int32_t size = int32_t(m_vecChain.size());
    // Walks over joined universal balls to the first coloured one, whose kind the universal ball
    // stands in for. The end of the chain, a gap or a stone stops the walk and gives kUniversal.
    int32_t i = index;
    for (;;) {
        int32_t next = ahead ? i + 1 : i - 1;
        if (next < 0 || next >= size) return kUniversal;
        const int32_t joined = ahead ? m_vecChain[size_t(next)]->ConnectBack : m_vecChain[size_t(next)]->ConnectFront;
        if (!joined) return kUniversal;
        const int32_t kind = m_vecChain[size_t(next)]->Color;
        if (kind == kStone) return kUniversal;
        if (kind != kUniversal) return kind;
        i = next;
    }
    K_GUARD_END(u"CJewelSniperGame::UniversalKind")
}

// Widens from index in both directions over joined balls that are of the kind or universal. Both
// ends are inclusive: ends 3 and 6 give a count of 4. The ball at index is counted without a test.
int32_t CJewelSniperGame::CountGroup(int32_t index, int32_t kind, int32_t& backEnd, int32_t& frontEnd) const {
    K_GUARD_BEGIN
    auto matches = [kind](const KSniperBallData* b) { return b->Color == kind || b->Color == kUniversal; };
    const int32_t size = int32_t(m_vecChain.size());
    frontEnd = backEnd = index;
    while (frontEnd + 1 < size && matches(m_vecChain[size_t(frontEnd + 1)]) && m_vecChain[size_t(frontEnd + 1)]->ConnectBack)
        ++frontEnd;
    while (backEnd - 1 >= 0 && matches(m_vecChain[size_t(backEnd - 1)]) && m_vecChain[size_t(backEnd - 1)]->ConnectFront)
        --backEnd;
    return frontEnd - backEnd + 1;
    K_GUARD_END(u"CJewelSniperGame::CountGroup")
}

// Marks the ball at `from` and those tied ahead of it. The mark stops at the first gap, so groups
// further ahead stay where they are.
void CJewelSniperGame::MarkPullBack(int32_t from) {
    K_GUARD_BEGIN
    for (size_t i = size_t(from); i < m_vecChain.size(); ++i) {
        m_vecChain[i]->MoveType = 1;
        if (!m_vecChain[i]->ConnectFront) break;
    }
    K_GUARD_END(u"CJewelSniperGame::MarkPullBack")
}

// Prepares the two balls beside a stretch that is about to go. Call it before the removal, while
// the indexes still fit; an index off either end means there is no ball on that side.
void CJewelSniperGame::CloseGap(int32_t back, int32_t front) {
    K_GUARD_BEGIN
    const int32_t size = int32_t(m_vecChain.size());
    KSniperBallData* b = back >= 0 && back < size ? m_vecChain[size_t(back)] : nullptr;
    KSniperBallData* f = front >= 0 && front < size ? m_vecChain[size_t(front)] : nullptr;
    if (b) b->ConnectFront = 0;
    if (f) f->ConnectBack = 0;
    if (!b || !f) return;
    // Equal colours on both sides draw the front group back. Different colours end a pull that was
    // under way, since its old target is about to disappear.
    if (b->Color == f->Color) {
        MarkPullBack(front);
    } else if (f->MoveType == 1) {
        f->MoveType = 0;
        for (int32_t i = front + 1; i < size; ++i) {
            KSniperBallData* ball = m_vecChain[size_t(i)];
            if (!(m_vecChain[size_t(i - 1)]->ConnectFront && ball->ConnectBack && ball->MoveType == 1)) break;
            ball->MoveType = 0;
        }
    }
    K_GUARD_END(u"CJewelSniperGame::CloseGap")
}

// Must run before the ball is removed, because returning it to the pool resets the point its
// position comes from. Negative points show the burst without a number.
void CJewelSniperGame::ClearEffects(const KSniperBallData* ball, int32_t points) {
    K_GUARD_BEGIN
    if (!m_pHost) return;
    const auto [x, y] = PointXY(ball->Point());
    const int32_t sx = m_nOriginX + x, sy = m_nOriginY + y;
    if (points >= 0)
        m_pHost->ShowEmitter(m_DestinyEffect.nKind == kHalfPoints ? u"UIEM05.009A" : u"UIEM05.001A", sx, sy, 0.1f, points);
    m_pHost->ShowEmitter(u"UIEM05.002A", sx, sy, 3.0f, -1);
    K_GUARD_END(u"CJewelSniperGame::ClearEffects")
}

// Clears the group around index if it has at least three balls. Each is worth 20 times the combo:
// three balls at combo 1 score 60, four at combo 2 score 160, and the half-points effect makes
// that 80. A group too small sets the combo back to 1 and returns 0.
int32_t CJewelSniperGame::ClearConnectBall(int32_t index, int32_t& score, int32_t& combo) {
    K_GUARD_BEGIN
    score = 0;
    int32_t points = combo * 20;
    if (m_DestinyEffect.nKind == kHalfPoints) points /= 2;
    const int32_t size = int32_t(m_vecChain.size());
    if (index < 0 || index >= size || m_vecChain[size_t(index)]->Color == kStone) return 0;
    const int32_t hit = m_vecChain[size_t(index)]->Color;
    const bool special = hit == kChance || hit == kDestiny;
    int32_t kind = hit, backEnd = index, frontEnd = index, n = 0;
    if (hit != kUniversal) {
        n = CountGroup(index, kind, backEnd, frontEnd);
    } else {
        kind = UniversalKind(index, true);
        n = CountGroup(index, kind, backEnd, frontEnd);
        // A universal ball tries the colour ahead first. If that makes no group, the colour behind
        // gets its chance.
        if (n < 3 && index > 0) {
            kind = UniversalKind(index, false);
            n = CountGroup(index, kind, backEnd, frontEnd);
        }
    }
    if (n < 3) {
        combo = 1;
        return 0;
    }
    if (hit == kChance || kind == kChance) SetItemKind(100 + ((LittleGameTables::Rand() % 2) + 2) % 2);
    else if (hit == kDestiny || kind == kDestiny) SetItemKind(102 + ((LittleGameTables::Rand() % 3) + 3) % 3);
    // Comes before the removal, while backEnd - 1 and frontEnd + 1 still name the neighbours.
    CloseGap(backEnd - 1, frontEnd + 1);
    for (int32_t i = frontEnd; i >= backEnd; --i) {
        const KSniperBallData* ball = m_vecChain[size_t(i)];
        const bool item = ball->Color == kChance || ball->Color == kDestiny;
        ClearEffects(ball, item ? -1 : points);
        RemoveChainBall(i);
    }
    score = special ? 0 : n * points;
    Sound(u"BURST018");
    combo += 1;
    // The combo starts at 1 and has just grown, so the display begins with the second clear in a
    // row, when it stands at 3.
    if (combo >= 3) ShowComboCount(combo, kComboSeconds);
    return 1;
    K_GUARD_END(u"CJewelSniperGame::ClearConnectBall")
}

// Takes out all balls of exactly this colour, joined or not; universal balls stay. Scores 20 a
// ball, or 10 under half points, without regard to the combo. Chance and destiny balls score 0 but
// give one item, however many there were.
void CJewelSniperGame::ClearSameColor(int32_t kind, int32_t& score) {
    K_GUARD_BEGIN
    score = 0;
    if (kind == kStone) return;
    const int32_t points = m_DestinyEffect.nKind == kHalfPoints ? 10 : 20;
    int32_t count = 0;
    for (int32_t i = int32_t(m_vecChain.size()) - 1; i >= 0; --i) {
        if (m_vecChain[size_t(i)]->Color != kind) continue;
        const KSniperBallData* ball = m_vecChain[size_t(i)];
        const bool item = kind == kChance || kind == kDestiny;
        ClearEffects(ball, item ? -1 : points);
        const int32_t size = int32_t(m_vecChain.size());
        KSniperBallData* b = i > 0 ? m_vecChain[size_t(i - 1)] : nullptr;
        KSniperBallData* f = i + 1 < size ? m_vecChain[size_t(i + 1)] : nullptr;
        // Going from the front down, f has already survived. In red, blue, blue, red, removing the
        // front blue finds blue and red beside it, and removing the second finds red on both
        // sides, so the front red is drawn back.
        if (b && f && b->Color == f->Color) MarkPullBack(i + 1);
        if (f) f->ConnectBack = 0;
        if (b) b->ConnectFront = 0;
        RemoveChainBall(i);
        ++count;
    }
    score = 20 * count;
    if (m_DestinyEffect.nKind == kHalfPoints) score /= 2;
    if (score != 0 || kind == kChance || kind == kDestiny) Sound(u"BURST018");
    if (kind == kChance || kind == kDestiny) score = 0;
    if (count > 0 && kind == kChance) SetItemKind(100 + ((LittleGameTables::Rand() % 2) + 2) % 2);
    if (count > 0 && kind == kDestiny) SetItemKind(102 + ((LittleGameTables::Rand() % 3) + 3) % 3);
    K_GUARD_END(u"CJewelSniperGame::ClearSameColor")
}

// Clears the hit ball and up to two joined balls on each side: a hit on ball 4 of a joined chain
// takes balls 2 to 6. A gap cuts that side short. The combo is left as it is, and chance or
// destiny balls neither score nor give an item.
int32_t CJewelSniperGame::Clear5Ball(int32_t index, int32_t& score) {
    K_GUARD_BEGIN
    score = 0;
    const int32_t size = int32_t(m_vecChain.size());
    if (index < 0 || index >= size) return 0;
    auto joined = [this](int32_t a, int32_t b) {
        return m_vecChain[size_t(a)]->ConnectFront && m_vecChain[size_t(b)]->ConnectBack;
    };
    int32_t frontEnd = index, backEnd = index;
    if (index + 1 < size && joined(index, index + 1)) {
        frontEnd = index + 1;
        if (index + 2 < size && joined(index + 1, index + 2)) frontEnd = index + 2;
    }
    if (index - 1 >= 0 && joined(index - 1, index)) {
        backEnd = index - 1;
        if (index - 2 >= 0 && joined(index - 2, index - 1)) backEnd = index - 2;
    }
    CloseGap(backEnd - 1, frontEnd + 1);
    const int32_t points = m_DestinyEffect.nKind == kHalfPoints ? 10 : 20;
    bool removed = false;
    for (int32_t i = frontEnd; i >= backEnd; --i) {
        const KSniperBallData* ball = m_vecChain[size_t(i)];
        if (ball->Color == kStone) continue;
        if (ball->Color == kChance || ball->Color == kDestiny) {
            ClearEffects(ball, -1);
        } else {
            score += points;
            ClearEffects(ball, points);
        }
        RemoveChainBall(i);
        removed = true;
    }
    if (score != 0 || removed) Sound(u"BURST018");
    return 1;
    K_GUARD_END(u"CJewelSniperGame::Clear5Ball")
}

void CJewelSniperGame::Random5BallToStone() {
    K_GUARD_BEGIN
    std::vector<int32_t> picked;
    const int32_t size = int32_t(m_vecChain.size());
    if (size < 6) {
        for (int32_t i = 0; i < size; ++i) picked.push_back(i);
    } else {
        std::vector<int32_t> left;
        for (int32_t i = 0; i < size; ++i) left.push_back(i);
        for (int32_t n = 0; n < 5; ++n) {
            const size_t at = LittleGameTables::DrawIndex(left.size());
            picked.push_back(left[at]);
            // Taking the drawn index out of the list makes the five picks distinct.
            left.erase(left.begin() + std::ptrdiff_t(at));
        }
    }
    for (int32_t i : picked) {
        KSniperBallData* ball = m_vecChain[size_t(i)];
        if (m_pHost) {
            const auto [x, y] = PointXY(ball->Point());
            m_pHost->ShowEmitter(u"UIEM05.004A", m_nOriginX + x, m_nOriginY + y, 1.0f, -1);
        }
        // SetColor keeps the old colour, which TickGame gives back when the effect ends.
        ball->SetColor(kStone);
    }
    K_GUARD_END(u"CJewelSniperGame::Random5BallToStone")
}

// Holds one item of each sort: 100-101 are chance items, 102-104 destiny items. A new one replaces
// an unused one of its sort, and other numbers are ignored without telling the host.
void CJewelSniperGame::SetItemKind(int32_t kind) {
    K_GUARD_BEGIN
    if (kind == 100 || kind == 101) m_nChanceItem = kind;
    else if (kind >= 102 && kind <= 104) m_nDestinyItem = kind;
    else return;
    if (m_pHost) m_pHost->OnItemChanged(kind);
    K_GUARD_END(u"CJewelSniperGame::SetItemKind")
}

// Returns true once per item: it is gone after the call, so the caller has to use it then.
bool CJewelSniperGame::TakeChanceItem() {
    if (m_nChanceItem == kNoItem) return false;
    m_nChanceItem = kNoItem;
    return true;
}

bool CJewelSniperGame::TakeDestinyItem() {
    if (m_nDestinyItem == kNoItem) return false;
    m_nDestinyItem = kNoItem;
    return true;
}

void CJewelSniperGame::ShowComboCount(int32_t count, double seconds) {
    if (seconds < kComboSeconds || s_nComboCounter < 0) return;
    m_dComboTime = seconds;
    s_nComboShown = count;
}

void CJewelSniperGame::SetScore(int32_t n) { K_GUARD_BEGIN m_nScore = std::clamp(n, 0, kMaxScore);  K_GUARD_END(u"CJewelSniperGame::SetScore") }

// ---- the run ----

void CJewelSniperGame::ReturnAllBalls() {
    K_GUARD_BEGIN
    for (KSniperBallData*& ball : m_vecChain) PutBallToPool(ball);
    m_vecChain.clear();
    for (KSniperBallData*& ball : m_vecFlying) PutBallToPool(ball);
    m_vecFlying.clear();
    // Only pBall belongs to the record. pAhead and pBehind point to balls of the chain and must
    // not be returned a second time.
    for (SSniperTracingBall& record : m_vecTracing) PutBallToPool(record.pBall);
    m_vecTracing.clear();
    K_GUARD_END(u"CJewelSniperGame::ReturnAllBalls")
}

void CJewelSniperGame::SetDefaultProp() {
    K_GUARD_BEGIN
    m_nScore = 0;
    m_dGameOverDelay = 0.0;
    m_anSlot.fill(kNoBall);
    m_bInsertRunning = 0;
    m_bAiming = 1;
    m_bGameOver = 0;
    m_dRollIn = 0.0;
    m_bPaused = 0;
    m_bNoTrackEnded = 0;
    m_dReadyCountdown = m_dStartTime = m_dComboTime = m_dRecoil = m_dReportTime = 0.0;
    m_dCountdownAlpha = m_dComboAlpha = 0.0;
    m_dStartAlpha = 255.0;
    m_dComboY = kComboRow;
    m_dDigitY = kDigitRow;
    m_nChanceItem = m_nDestinyItem = kNoItem;
    m_ChanceEffect = SSniperEffect{};
    m_DestinyEffect = SSniperEffect{};
    s_nComboShown = 1;
    s_nComboCounter = 1;
    // The shots and the chain go back to the pool here, so a new run starts with the balls of the
    // old one.
    ReturnAllBalls();
    K_GUARD_END(u"CJewelSniperGame::SetDefaultProp")
}

// Switching it on also starts the failure effect and the delay after which TickGame asks for the
// end, so callers guard against a second call. Switching it off clears the flag alone.
void CJewelSniperGame::SetGameOver(int32_t on) {
    K_GUARD_BEGIN
    m_bGameOver = on;
    if (on) PlayGameOverEffect(kGameOverDelay);
    K_GUARD_END(u"CJewelSniperGame::SetGameOver")
}

void CJewelSniperGame::PlayGameOverEffect(double seconds) {
    K_GUARD_BEGIN
    if (m_pHost) m_pHost->ShowFailureEffect();
    Sound(u"FAILURE", u"MAGHIT");
    SetGameOverDelay(seconds);
    K_GUARD_END(u"CJewelSniperGame::PlayGameOverEffect")
}

void CJewelSniperGame::PlayStartEffect(double seconds) {
    K_GUARD_BEGIN
    m_dStartTime = seconds;
    if (m_pHost) m_pHost->OnStartEffect(seconds);
    Sound(u"122", u"WARLORD");
    K_GUARD_END(u"CJewelSniperGame::PlayStartEffect")
}

void CJewelSniperGame::Sound(const char16_t* object, const char16_t* package) {
    K_GUARD_BEGIN
    if (m_pHost) m_pHost->PlaySound(package, object);
    K_GUARD_END(u"CJewelSniperGame::Sound")
}

void CJewelSniperGame::MoveCannonBy(int32_t dx) {
    // The inner max keeps the upper limit from falling below 41, which std::clamp does not allow.
    // A width of 100 gives 41 to 645; a width of 720 would give 25 and is raised to 41.
    K_GUARD_BEGIN
    m_nCannonX = std::clamp(m_nCannonX + dx, 41, std::max(41, 745 - m_nCannonWidth));
    m_nSlot1X = m_nCannonX + 18;
    m_nSlot1Y = m_nCannonY + 39;
    K_GUARD_END(u"CJewelSniperGame::MoveCannonBy")
}

int32_t CJewelSniperGame::ChainBallAt(int32_t x, int32_t y) const {
    K_GUARD_BEGIN
    for (size_t i = 0; i < m_vecChain.size(); ++i) {
        const auto [px, py] = PointXY(m_vecChain[i]->Point());
        // Each ball covers a 32 by 32 square, with the right and lower edges left out. Where
        // squares overlap, the ball nearer the outlet wins.
        if (x >= px - 16 && x < px + 16 && y >= py - 16 && y < py + 16) return int32_t(i);
    }
    return -1;
    K_GUARD_END(u"CJewelSniperGame::ChainBallAt")
}

// Advances the game by dt seconds: effects first, then timers, then feeding, shots and chain.
// Effects come first so that one ending in this tick no longer influences the movement.
void CJewelSniperGame::TickGame(double dt) {
    K_GUARD_BEGIN
    if (!HasTrack()) {
        // Nothing to play on: the game ends at once.
        if (!m_bNoTrackEnded) {
            m_bNoTrackEnded = 1;
            WorldTables::Log(LOG_ERROR, u"CJewelSniperGame: no track to play on, the game ends\n");
            if (m_pHost) m_pHost->SendEndRequest();
        }
        return;
    }
    // 1.-3. the effects.
    if (m_DestinyEffect.nKind == kStones) s_bRestoreStones = 1;
    if (m_ChanceEffect.Active()) m_ChanceEffect.Tick(dt);
    if (m_DestinyEffect.Active()) m_DestinyEffect.Tick(dt);
    if (s_bRestoreStones && !m_DestinyEffect.Active()) {
        for (KSniperBallData* ball : m_vecChain)
            if (ball->Color == kStone && ball->ColorBeforeStone != kStone && ball->ColorBeforeStone != kNoBall)
                ball->SetColor(ball->ColorBeforeStone);
        s_bRestoreStones = 0;
    }
    // 4. the timers.
    if (m_dReportTime > 0.0) m_dReportTime -= dt;
    // The timer starts at 0, so the first tick reports the score at once and later reports follow
    // each kReportPeriod.
    if (m_dReportTime <= 0.0) {
        m_dReportTime = kReportPeriod;
        if (m_pHost) m_pHost->SendPlayerData(m_nScore, 1);
    }
    if (m_dRecoil > 0.0) {
        // Stopping at exactly 0 makes the last update set the cannon and its first slot precisely
        // to their rest rows. A recoil of 0.5 puts them 10 lower.
        m_dRecoil = std::max(0.0, m_dRecoil - dt);
        m_nCannonY = kCannonRestY + int32_t(20.0 * m_dRecoil);
        m_nSlot1Y = kSlotRestY + int32_t(20.0 * m_dRecoil);
    }
    if (m_dReadyCountdown > 0.0) {
        const double before = m_dReadyCountdown;
        m_dReadyCountdown -= dt;
        if (m_dReadyCountdown > 0.0) {
            // Sounds when a whole second is crossed: from 2.01 to 1.99 it does, from 1.99 to 1.97
            // it does not. Reaching 0 goes to the other branch and plays the start effect instead.
            if (std::floor(before) > std::floor(m_dReadyCountdown)) Sound(u"611", u"MSYS");
            m_dCountdownAlpha = m_dReadyCountdown >= 1.0 ? std::min(255.0, m_dCountdownAlpha + 255.0 * dt)
                                                         : m_dReadyCountdown * 255.0;
        } else {
            m_dReadyCountdown = 0.0;
            m_dCountdownAlpha = 0.0;
            PlayStartEffect(kStartSeconds);
        }
    } else if (m_dStartTime > 0.0) {
        m_dStartTime -= dt;
        if (m_dStartTime > 0.0) {
            m_dStartAlpha = m_dStartTime >= 1.0 ? 255.0 : m_dStartTime * 255.0;
        } else {
            m_dStartTime = 0.0;
            m_dStartAlpha = 255.0;
        }
    }
    if (m_dComboTime > 0.0) {
        m_dComboTime -= dt;
        if (m_dComboTime > 0.0) {
            m_dComboAlpha = std::min(255.0, m_dComboAlpha + 255.0 * dt);
            m_dComboY = std::max(kComboTopRow, m_dComboY - 223.0 * dt);
            m_dDigitY = std::max(kDigitTopRow, m_dDigitY - 223.0 * dt);
        } else {
            m_dComboTime = 0.0;
            m_dComboAlpha = 0.0;
            m_dComboY = kComboRow;
            m_dDigitY = kDigitRow;
        }
    }
    if (m_dGameOverDelay > 0.0) {
        m_dGameOverDelay -= dt;
        if (m_dGameOverDelay <= 0.0) {
            // Setting the delay to exactly 0 closes the outer test, so the end request is sent
            // once per delay.
            m_dGameOverDelay = 0.0;
            if (m_pHost) m_pHost->SendEndRequest();
        }
    }
    // 5. the chain, the cannon and the shots.
    const SJewelSniperConfig* row = FindCorrespondConfig(m_nScore);
    // Without a row there are no speeds to use, so the chain, cannon and shots stand still while
    // the timers above go on.
    if (!row) return;
    const float back = m_bPaused ? 0.0f : float(2400.0 * dt);
    m_bInsertRunning = m_vecTracing.empty() ? 0 : 1;
    const int32_t step = int32_t(dt * double(row->nCannonSpeed));
    float push = 0.0f;
    if (m_bGameOver) {
        push = float(8000.0 * dt);
    } else if (m_dRollIn <= kRollInTime) {
        // The roll-in slows evenly from 2500 points a second to the row's speed. With a speed of
        // 100, halfway through it is 2500 - 0.5 * 2400 = 1300.
        push = float((2500.0 - m_dRollIn / kRollInTime * (2500.0 - double(row->nBallSpeed))) * dt);
        m_dRollIn += dt;
    } else {
        push = float(double(row->nBallSpeed) * dt);
    }
    // After the game is lost the stop effect no longer holds the chain, so it can run off the
    // track; a pause still does.
    if ((m_ChanceEffect.nKind == kStopChain && !m_bGameOver) || m_bPaused) push = 0.0f;
    if (!m_bGameOver) {
        if (!m_bPaused && m_ChanceEffect.nKind != kStopChain) ProduceBall();
        PrepareCannonBall();
    }
    // The order matters: hits are tested where the balls now stand, a new record gets its room
    // from MoveBallList, pull-backs follow the push, and ProcTracingBall comes last, so shots are
    // placed against the chain's final positions for this tick.
    ProcShootingBall();
    MoveBallList(push);
    BackBallList(back);
    // At least 1, since a short tick can cut the step to 0 and the shot would hang; at most 32, so
    // a long tick cannot carry it far between two hit tests.
    MoveShootingBall(std::clamp(step, 1, 32));
    ProcTracingBall();
    K_GUARD_END(u"CJewelSniperGame::TickGame")
}
