#pragma once
// Particle simulation test doubles.
//
//     ScopedRandomTables tables(0.5f);          // every fraction and number 0.5
//     tables.SetFraction(16, 0.75f);            // the 17th fraction drawn
//     FakeEmitterOwner owner;                   // an emitter actor at the origin
//     KEmitterBase& proc = owner.AddProcedure(def);
//
// ScopedRandomTables fills CProbabilityManager's two tables so that the next
// draw from each reads entry 0 (the cursors sit on the last entry), and puts
// the manager's tables and cursors back afterwards. Fractions are stored as
// given; numbers are stored as value x 100000 rounded, so that
// DirectGetFLOATRandomNumber gives the value back.
//
// FakeEmitterOwner is an emitter actor holding procedures of the base class,
// each bound to a definition the test owns and reset on the owner.
#include <cstdint>
#include <memory>
#include <vector>

#include "files/EngineManagers.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"

class ScopedRandomTables {
public:
    explicit ScopedRandomTables(float fill);
    ~ScopedRandomTables();
    ScopedRandomTables(const ScopedRandomTables&) = delete;
    ScopedRandomTables& operator=(const ScopedRandomTables&) = delete;

    // Entry i of the fraction table (the (i + 1)-th draw after construction).
    void SetFraction(int32_t i, float value);
    // Entry i of the number table, as the fraction it reads back as.
    void SetNumber(int32_t i, float value);
    // Every entry of the fraction table / number table, and the cursors
    // back to their starting places.
    void FillFractions(float value);
    void FillNumbers(float value);
    // Draws taken from each table since construction or the last rewind.
    int32_t FractionDraws() const;
    void Rewind();

private:
    CProbabilityManager* m_pManager;
    std::vector<float> m_savedFractions;
    KVector<int32_t> m_savedNumbers;
    int32_t m_nSavedFractionCursor;
    int32_t m_nSavedNumberCursor;
};

// A base procedure whose particles land on a terrain the test gives.
class KTestEmitterProc : public KEmitterBase {
public:
    KTerrain* GetLandingTerrain() override { return m_pLandingTerrain; }
    KTerrain* m_pLandingTerrain = nullptr;
};

class FakeEmitterOwner {
public:
    FakeEmitterOwner();
    ~FakeEmitterOwner();
    FakeEmitterOwner(const FakeEmitterOwner&) = delete;
    FakeEmitterOwner& operator=(const FakeEmitterOwner&) = delete;

    // A base procedure bound to the definition, appended to the owner's list
    // and reset on the owner; its particles land on m_pTerrain.
    KEmitterBase& AddProcedure(KEmitter& definition);

    KEmitterActor m_Actor;
    KTerrain* m_pTerrain = nullptr;  // not owned
    std::vector<std::unique_ptr<KTestEmitterProc>> m_Procedures;
};
