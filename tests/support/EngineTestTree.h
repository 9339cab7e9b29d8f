#pragma once
// The sample game tree with its packages, for the suites that start the
// whole engine (KEngine::InitEngine) on it:
//
//     EngineTestTree tree;                       // Game/ is the game folder
//     KEngine engine;
//     ASSERT_EQ(engine.InitEngine(nullptr), 0);
//     ...
//     engine.Destroy();
//
// It builds the tree from data/ and writes the sample packages (SYS.kwtx
// with the system textures included). At its end it also removes the
// singletons the engine leaves behind so that the next test starts afresh.
#include <gtest/gtest.h>

#include "ConfigTestTree.h"
#include "engine/KEngine.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "core/ManagerManagerer.h"
#include "PackageWriter.h"

class EngineTestTree : public ConfigTestTree {
public:
    EngineTestTree() {
        BuildSample();
        EXPECT_TRUE(PackageWriter::WriteSamplePackages(Root()));
        ResetPatchVersion();
    }
    ~EngineTestTree() {
        CManagerManagerer::DestroyAllManager();
        ResetPatchVersion();
    }
};
