#pragma once
// Scopes for the engine's process-wide settings that tests change: each sets
// a value for the length of a test and puts back what was there, so no test
// saves and restores a configuration field or a global by hand.
//
//     RegionScope region(0);          // the system configuration's region
//     region.Set(6);
//     ActiveLevelScope active(level); // g_pActiveLevel
#include <cstdint>
#include <optional>

#include "files/KSystemConfig.h"
#include "scene/KLevel.h"

// The region number of the system configuration (m_nRegionNo). The first
// Set notes the region there was; the end puts it back (when the
// configuration still exists).
class RegionScope {
public:
    RegionScope() = default;
    explicit RegionScope(int32_t region) { Set(region); }
    ~RegionScope() {
        if (m_nPrevious && KSystemConfig::Exists()) KSystemConfig::Instance()->m_nRegionNo = *m_nPrevious;
    }
    RegionScope(const RegionScope&) = delete;
    RegionScope& operator=(const RegionScope&) = delete;

    void Set(int32_t region) {
        if (!m_nPrevious) m_nPrevious = KSystemConfig::Instance()->m_nRegionNo;
        KSystemConfig::Instance()->m_nRegionNo = region;
    }

private:
    std::optional<int32_t> m_nPrevious;
};

// The engine's active level (g_pActiveLevel): the level there was when the
// scope began is put back at its end, whatever the test made active since.
class ActiveLevelScope {
public:
    ActiveLevelScope() : m_pPrevious(g_pActiveLevel) {}
    explicit ActiveLevelScope(KLevel* level) : m_pPrevious(g_pActiveLevel) { g_pActiveLevel = level; }
    ~ActiveLevelScope() { g_pActiveLevel = m_pPrevious; }
    ActiveLevelScope(const ActiveLevelScope&) = delete;
    ActiveLevelScope& operator=(const ActiveLevelScope&) = delete;

    void Set(KLevel* level) { g_pActiveLevel = level; }
    KLevel* Previous() const { return m_pPrevious; }

private:
    KLevel* m_pPrevious;
};
