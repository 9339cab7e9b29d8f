#pragma once
// Post-UI effect tests: the sample tree's effect packages under a resource
// environment, the world point a screen pixel stands for, and a check that
// an effect stands on it.
#include <gtest/gtest.h>

#include <cstdint>

#include "PackageWriter.h"
#include "ResourceTestSupport.h"
#include "particles/EmitterManager.h"
#include "resources/KResourceKind.h"

namespace PostUIEffectTest {

// Every resource kind's reader set, then the sample packages written.
inline bool LoadSamplePackages(ResourceTestEnvironment& resources) {
    for (const SResourceKindDescriptor& row : g_aResourceKinds)
        resources.Manager()->SetRecordReader(row.m_nKind, row.m_Reader);
    return PackageWriter::WriteSamplePackages(resources.Tree().Root());
}

// The world point of an effect anchored left and top at the pixel.
inline KVector3 Pixel(CEmitterManager* emitters, int32_t x, int32_t y) {
    SPostUIPlacement placement;
    placement.m_fLeft = float(x);
    placement.m_fTop = float(y);
    KVector3 at;
    emitters->CalculatePostUIWorldPos(placement, at);
    return at;
}

inline void ExpectAt(const KVector3& got, const KVector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

}  // namespace PostUIEffectTest
