#pragma once
// A scratch game tree for the character-data tables, on the game fixture
// base (switches, region, bridge): rows are written as UTF-8 text and read
// as UTF-16 tables; every string id has the text "T<id>" except those in
// MissingStrings(); the item and state look-ups know every id except those
// in MissingIds().
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../world/WorldTableFixture.h"
#include "GameTestFixture.h"
#include "character/CharacterTables.h"
#include "base/SysFunctionManager.h"

class CharacterTableTest : public GameTestFixture {
protected:
    CharacterTableTest() {
        KSystemConfig::Instance()->m_nOpenVersion = 1;
        s_pMissing = &m_Missing;
        s_pMissingIds = &m_MissingIds;
        m_pPreviousLookup = WorldTables::SetStringLookup(&Lookup);
        m_pPreviousItems = CharacterTables::SetItemLookup(&IdKnown);
        m_pPreviousStates = CharacterTables::SetStateLookup(&IdKnown);
        Region().Set(0);
        // The tree dropped the switch record the fixture base made: the
        // switches of this test live in the base's scope.
        CSysFunctionManager::Instance()->m_pFunctionOption = &Switches().Options();
    }
    ~CharacterTableTest() override {
        WorldTables::SetStringLookup(m_pPreviousLookup);
        CharacterTables::SetItemLookup(m_pPreviousItems);
        CharacterTables::SetStateLookup(m_pPreviousStates);
        s_pMissing = nullptr;
        s_pMissingIds = nullptr;
    }

    void Write(const std::string& relative, const std::string& utf8) { m_Tree.WriteText(relative, utf8); }
    std::set<int32_t>& MissingStrings() { return m_Missing; }
    std::set<int32_t>& MissingIds() { return m_MissingIds; }

    static int Lookup(int32_t id, KBasicString& out) {
        if (s_pMissing && s_pMissing->count(id)) return -1;
        out.sprintf(u"T%d", id);
        return 0;
    }
    static bool IdKnown(int32_t id) { return !(s_pMissingIds && s_pMissingIds->count(id)); }

    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    std::set<int32_t> m_Missing, m_MissingIds;
    WorldTables::FStringLookup m_pPreviousLookup = nullptr;
    CharacterTables::FIdLookup m_pPreviousItems = nullptr, m_pPreviousStates = nullptr;
    static inline std::set<int32_t>* s_pMissing = nullptr;
    static inline std::set<int32_t>* s_pMissingIds = nullptr;
};

// A line longer than the 1023 characters of most table readers.
inline std::string OverLongLine() { return std::string(1100, 'x') + "\n"; }
