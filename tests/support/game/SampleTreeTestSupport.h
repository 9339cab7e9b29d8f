#pragma once
// The game's managers read from the sample tree, in each of its forms: a
// region, and plain files or the data pack alone.
//
//     class FooSampleTree : public SampleTreeTest {};
//     TEST_P(FooSampleTree, TheTablesLoad) {
//         KLogCapture log;
//         ASSERT_TRUE(LoadSampleBase(log));      // tree, configuration, pack, switches
//         ASSERT_EQ(CFooManager::Instance()->Init(), 0) << log.Dump();
//     }
//     INSTANTIATE_TEST_SUITE_P(Forms, FooSampleTree, kSampleTreeForms, SampleTreeFormName);
//
// The tree is a scratch folder of its own; the objects and the singletons
// made during the test are deleted at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameConfigTestTree.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "files/RiriDataPackManager.h"

struct SSampleTreeForm {
    const char* name;
    int region;
    bool pack;  // the data comes from the pack alone (the plain RiriData is removed)
};

// The usual forms: the plain tree of each region the sample speaks, and the
// packed tree of region 0.
inline const auto kSampleTreeForms =
    ::testing::Values(SSampleTreeForm{"Plain", 0, false}, SSampleTreeForm{"Region1", 1, false},
                      SSampleTreeForm{"Region2", 2, false}, SSampleTreeForm{"Region3", 3, false},
                      SSampleTreeForm{"Region6", 6, false}, SSampleTreeForm{"DataPack", 0, true});

inline std::string SampleTreeFormName(const ::testing::TestParamInfo<SSampleTreeForm>& info) { return info.param.name; }

class SampleTreeTest : public ::testing::TestWithParam<SSampleTreeForm> {
protected:
    explicit SampleTreeTest(bool objectsStarted = false) : m_Objects(objectsStarted) {}

    // Builds the sample in `form` and loads the system configuration, the
    // data pack when the tree is scrambled and, with `switches`, the feature
    // switches; the first failing step's result names it, with the log.
    ::testing::AssertionResult LoadSampleBase(const SSampleTreeForm& form, KLogCapture& log, bool switches = true) {
        m_Tree.BuildSample(form.region, false, form.pack);
        if (form.pack) std::filesystem::remove_all(m_Tree.Path("RiriData"));
        if (KSystemConfig::Instance()->Init() != 0)
            return ::testing::AssertionFailure() << "the system configuration failed\n" << log.Dump();
        if (KSystemConfig::Instance()->m_bDataEncrypted && CRiriDataPackManager::Instance()->Init() != 0)
            return ::testing::AssertionFailure() << "the data pack failed\n" << log.Dump();
        if (switches && CSysFunctionManager::Instance()->Init() != 0)
            return ::testing::AssertionFailure() << "the feature switches failed\n" << log.Dump();
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult LoadSampleBase(KLogCapture& log, bool switches = true) {
        return LoadSampleBase(GetParam(), log, switches);
    }

    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
};
