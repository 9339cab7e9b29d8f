/*
 * Keeps a process-wide record of resource names that could not be found and logs a warning the
 * first time each kind and name pair turns up. Threads share one registry behind a mutex, while
 * the current asker and the probe depth are thread-local, so a scope object on one thread does not
 * affect reports from another. Reporting passes through the probe check, the asker fallback and
 * the duplicate check before anything is logged.
 */
#include "core/KMissingNames.h"

#include <mutex>
#include <set>
#include <utility>

#include "core/LogManager.h"

namespace {

struct SMissingNameRegistry {
    std::mutex m_Lock;
    std::set<std::pair<int32_t, std::u16string>> m_Known;
    std::vector<SMissingName> m_Reported;
};

SMissingNameRegistry& MissingNames() {
    // Lives for the whole process: a loader thread may report during shutdown.
    static SMissingNameRegistry* registry = new SMissingNameRegistry();
    return *registry;
}

thread_local const char16_t* t_pAsker = nullptr;
thread_local int32_t t_nProbeDepth = 0;

}  // namespace

const char16_t* CMissingNames::KindWord(EMissingNameKind kind) {
    switch (kind) {
        case eMissingName_Picture: return u"picture";
        case eMissingName_Mesh: return u"mesh";
        case eMissingName_Sound: return u"sound";
        case eMissingName_UIText: return u"UI text id";
        case eMissingName_Text: return u"text id";
        default: return u"resource";
    }
}

// Returns true just for the first report of a pair. The asker is not part of the key, so a second
// asker for the same name gets false and the first one stays on record.
bool CMissingNames::Report(EMissingNameKind kind, std::u16string_view name, const char16_t* asker) {
    if (t_nProbeDepth > 0 || name.empty()) return false;
    if (kind < 0 || kind >= eMissingName_KindCount) kind = eMissingName_Resource;
    // Null falls back to the thread's asker, but an empty string does not: it becomes "code".
    if (!asker) asker = t_pAsker;
    if (!asker || !*asker) asker = u"code";
    SMissingName entry;
    entry.m_eKind = kind;
    entry.m_strName.assign(name);
    entry.m_strAsker = asker;
    {
        SMissingNameRegistry& registry = MissingNames();
        std::lock_guard<std::mutex> hold(registry.m_Lock);
        if (!registry.m_Known.emplace(int32_t(kind), entry.m_strName).second) return false;
        registry.m_Reported.push_back(entry);
    }
    // Logged after the lock is released, since std::mutex is not recursive and logging needs no
    // registry data.
    CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"Missing from the game tree: %s %s (asked by %s)\n",
                                        KindWord(kind), entry.m_strName, entry.m_strAsker);
    return true;
}

bool CMissingNames::ReportId(EMissingNameKind kind, int64_t id, const char16_t* asker) {
    const std::string digits = std::to_string(id);
    return Report(kind, std::u16string(digits.begin(), digits.end()), asker);
}

std::vector<SMissingName> CMissingNames::Reported() {
    SMissingNameRegistry& registry = MissingNames();
    std::lock_guard<std::mutex> hold(registry.m_Lock);
    return registry.m_Reported;
}

bool CMissingNames::WasReported(EMissingNameKind kind, std::u16string_view name) {
    SMissingNameRegistry& registry = MissingNames();
    std::lock_guard<std::mutex> hold(registry.m_Lock);
    return registry.m_Known.count({int32_t(kind), std::u16string(name)}) != 0;
}

void CMissingNames::Reset() {
    SMissingNameRegistry& registry = MissingNames();
    std::lock_guard<std::mutex> hold(registry.m_Lock);
    registry.m_Known.clear();
    registry.m_Reported.clear();
}

const char16_t* CMissingNames::CurrentAsker() { return t_pAsker; }

bool CMissingNames::IsProbing() { return t_nProbeDepth > 0; }

KMissingNameAsker::KMissingNameAsker(const char16_t* asker) : m_pPrevious(t_pAsker) {
    // An empty asker leaves the outer one in force. The pointer is stored uncopied, so the text
    // must outlive this scope.
    if (asker && *asker) t_pAsker = asker;
}

KMissingNameAsker::~KMissingNameAsker() { t_pAsker = m_pPrevious; }

// A depth instead of a flag, so leaving an inner probe does not end the outer one.
KMissingNameProbe::KMissingNameProbe() { ++t_nProbeDepth; }

KMissingNameProbe::~KMissingNameProbe() { --t_nProbeDepth; }
