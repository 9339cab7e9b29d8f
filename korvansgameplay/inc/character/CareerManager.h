#pragma once
// CCareerManager: the careers (jobs): names, the attribute factors and base
// values of the player's stat formulas, and the career tree (a career may
// name a parent; it inherits from its ancestors).
//
// Tables: "..\RiriData\Common1\Career.KDat" (or "Career_R%d.KDat" with a
// base-table region), 22 columns, ids rising from 1; ids the table skips
// (and 0) hold placeholder records named by UI string 1225. Then
// "CareerExt_R%d.KDat" of the region may replace whole rows of careers the
// base table has (a missing file is no error; an unknown career fails).
// The tree is linked after both.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

struct SCAREERATTR {
    uint16_t wCareerID = 0;
    KBasicString strName;
    uint8_t byFlag1 = 0;           // column 5
    uint8_t byFlag2 = 0;           // column 4
    uint16_t wParentCareerID = 0;  // 0: no parent
    uint16_t awBaseConst[5] = {};  // columns 6, 9, 7, 8, 10
    float fStrFactor = 0.0f;
    float fConFactor = 0.0f;
    float fAgiFactor = 0.0f;
    float fIntFactor = 0.0f;
    float fSprFactor = 0.0f;
    SCAREERATTR* pParent = nullptr;
    KVector<SCAREERATTR*> vecChildren;  // not owned
    KBasicString strText1;              // column 16
    int32_t nChangeEmitterTarget = 0;   // 0 or 1
    KBasicString strText2;              // column 18
    int32_t nStringID2 = 0;             // column 19
    uint8_t bFromTable = 0;             // 1: a row of the base table, 0: a placeholder
};

// The five base values, in the record's order.
struct SCareerBaseConst {
    uint16_t awValue[5] = {};
};

class CCareerManager : public CManagerBase, public KSingleton<CCareerManager> {
    friend class KSingleton<CCareerManager>;

public:
    static constexpr int kColumns = 22;
    static constexpr int32_t kPlaceholderNameId = 1225;

    ~CCareerManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Factors of a career (its low byte). A career outside the table (the
    // server may name any) answers 0 with an ERROR line.
    float GetStrFactor(uint16_t career);
    float GetConFactor(uint16_t career);
    float GetAgiFactor(uint16_t career);
    float GetIntFactor(uint16_t career);
    float GetSprFactor(uint16_t career);
    // Copies the five base values: 0; -1 (zeros, logged) outside the table.
    int GetBaseConst(SCareerBaseConst& out, uint16_t career);
    // The name (low byte of the argument), or "No Such Career".
    const KBasicString& GetCareerName(uint32_t career);
    // 1 when other is career itself or one of its ancestors, else 0.
    int IsInheritCareer(uint16_t career, uint16_t other);
    // Root first, down to the career itself: 1; 0 with the list untouched.
    int GetInheritCareerData(uint16_t career, KVector<SCAREERATTR*>& out);
    // The careers open to a race (release switches, SETCAREERLEVEL): 1, or 0
    // with the list untouched for a race not released.
    int GetCareerByRace(int32_t race, KVector<SCAREERATTR*>& out);
    // The careers two steps below the race's base career: 1, or 0.
    int GetNextCareer(int32_t race, KVector<SCAREERATTR*>& out);
    // The record of a career id, or null.
    SCAREERATTR* GetCareer(uint32_t career);
    int32_t Count() const { return m_vecCareer.Count(); }

    // The base (root) career of each race 0 to 4; 0 for any other.
    // Links every record to its parent and the parent's children (after
    // loading, or after a test filled m_vecCareer).
    void LinkCareerTree();

    static uint16_t BaseCareerOfRace(int32_t race);
    // Whether a race's release switch is on (races above 4 never are).
    static bool IsRaceReleased(int32_t race);

private:
    CCareerManager() = default;
    void Clear();
    int GetParserToken(SCAREERATTR& record, const KBasicString* cols, bool extension);
    int LoadCareerExtendData();
    // The record of a career for a getter with fatal-in-the-table semantics.
    SCAREERATTR* FactorRecord(uint16_t career, const char16_t* getter);

public:
    // Owned, indexed by id (null where a test left a gap); tests of the
    // tables that walk careers fill it and call LinkCareerTree.
    KVector<SCAREERATTR*> m_vecCareer;

private:
    KBasicString m_strNoSuchCareer{u"No Such Career"};
};
