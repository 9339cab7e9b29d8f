#include "ParticleTestSupport.h"

#include <cmath>

ScopedRandomTables::ScopedRandomTables(float fill) : m_pManager(CProbabilityManager::Instance()) {
    m_savedFractions.assign(m_pManager->m_aFractions, m_pManager->m_aFractions + CProbabilityManager::kFractionCount);
    m_savedNumbers = m_pManager->m_vecNumbers;
    m_nSavedFractionCursor = m_pManager->m_nFractionCursor;
    m_nSavedNumberCursor = m_pManager->m_nNumberCursor;
    m_pManager->m_vecNumbers.Resize(CProbabilityManager::kNumberCount);
    FillFractions(fill);
    FillNumbers(fill);
}

ScopedRandomTables::~ScopedRandomTables() {
    for (int32_t i = 0; i < CProbabilityManager::kFractionCount; ++i)
        m_pManager->m_aFractions[i] = m_savedFractions[size_t(i)];
    m_pManager->m_vecNumbers = m_savedNumbers;
    m_pManager->m_nFractionCursor = m_nSavedFractionCursor;
    m_pManager->m_nNumberCursor = m_nSavedNumberCursor;
}

void ScopedRandomTables::SetFraction(int32_t i, float value) { m_pManager->m_aFractions[i] = value; }

void ScopedRandomTables::SetNumber(int32_t i, float value) {
    m_pManager->m_vecNumbers[i] = int32_t(std::lround(double(value) * 100000.0));
}

void ScopedRandomTables::FillFractions(float value) {
    for (float& f : m_pManager->m_aFractions) f = value;
    Rewind();
}

void ScopedRandomTables::FillNumbers(float value) {
    for (int32_t i = 0; i < CProbabilityManager::kNumberCount; ++i) SetNumber(i, value);
    Rewind();
}

int32_t ScopedRandomTables::FractionDraws() const {
    return (m_pManager->m_nFractionCursor + 1) % CProbabilityManager::kFractionCount;
}

void ScopedRandomTables::Rewind() {
    m_pManager->m_nFractionCursor = CProbabilityManager::kFractionCount - 1;
    m_pManager->m_nNumberCursor = CProbabilityManager::kNumberCount - 1;
}

FakeEmitterOwner::FakeEmitterOwner() = default;

FakeEmitterOwner::~FakeEmitterOwner() = default;

KEmitterBase& FakeEmitterOwner::AddProcedure(KEmitter& definition) {
    m_Procedures.push_back(std::make_unique<KTestEmitterProc>());
    KTestEmitterProc& proc = *m_Procedures.back();
    proc.m_pLandingTerrain = m_pTerrain;
    proc.SetResourceRef(&definition);
    m_Actor.m_vecpEmitterProcs.PushBack(&proc);
    proc.ResetEmitter(&m_Actor);
    return proc;
}
