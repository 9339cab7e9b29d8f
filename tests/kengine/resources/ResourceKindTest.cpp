// The descriptor rows of the resource kinds: what each row says, that every
// user reads the same row (the manager's readers, package files, accounting,
// the sample tree's package paths) and that each kind's sample package loads
// as its row's class.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "KObjectSystemScope.h"
#include "MaterialTestSupport.h"
#include "PackageWriter.h"
#include "files/Archive.h"
#include "resources/KResourceKind.h"
#include "resources/ResourceManager.h"

namespace {

// The kinds as the package format fixes them: number, package extension,
// archive code, size accounting, the open callback's name.
const struct {
    // This table is written out by hand and not derived from the rows, so a changed row fails the
    // test and does not change what is expected.
    uint32_t kind;
    const char16_t* extension;
    int archiveCode;
    // False for emitters alone; the other six kinds count towards the used size.
    bool accounted;
    const char16_t* callback;
} kExpectedKinds[] = {
    {eResKind_Material, u".kwtx", ARCHIVE_TEXTURE, true, u"CResourceManager::OpenMaterialCallBackForResourceRiri"},
    {eResKind_SkeletalMesh, u".kwsk", ARCHIVE_SKELETALMESH, true, u"CResourceManager::OpenSkeletalCallBackForResourceRiri"},
    {eResKind_SkeletalAnim, u".kwan", ARCHIVE_ANIMATION, true, u"CResourceManager::OpenAnimationCallBackForResourceRiri"},
    {eResKind_StaticMesh, u".kwsm", ARCHIVE_STATICMESH, true, u"CResourceManager::OpenStaticMeshCallBackForResourceRiri"},
    {eResKind_AnimMesh, u".kwam", ARCHIVE_ANIMATEDMESH, true, u"CResourceManager::OpenAnimMeshCallBackForResourceRiri"},
    {eResKind_Emitter, u".kwea", ARCHIVE_EMITTER, false, u"CResourceManager::OpenEmitterCallBackForResourceRiri"},
    {eResKind_Sound, u".kwsu", ARCHIVE_SOUND, true, u"CResourceManager::OpenSoundCallBackForResourceRiri"},
};

TEST(ResourceKind, EachRowDescribesItsKindAsThePackagesFixIt) {
    // Stops the test when a kind is added or removed without a matching entry above, since the
    // loop would not notice a kind that is missing from the table.
    ASSERT_EQ(std::size(kExpectedKinds), size_t(kResourceKindCount));
    // Equal function pointers collapse into one element, so the set reaches the number of kinds
    // only if no two rows share a reader.
    std::set<RecordReadFunction> readers;
    for (const auto& want : kExpectedKinds) {
        const SResourceKindDescriptor* row = GetResourceKindDescriptor(want.kind);
        ASSERT_NE(row, nullptr) << want.kind;
        // The kind number is also the row's index in g_aResourceKinds, so the rows cannot be
        // reordered without changing the kind numbers.
        EXPECT_EQ(row, &g_aResourceKinds[want.kind]);
        EXPECT_EQ(row->m_nKind, want.kind);
        EXPECT_EQ(std::u16string(row->m_pszExtension), want.extension) << want.kind;
        EXPECT_EQ(row->m_nArchiveCode, want.archiveCode) << want.kind;
        EXPECT_EQ(row->m_bSizeAccounted, want.accounted) << want.kind;
        EXPECT_EQ(CResourceManager::IsSizeAccountedKind(want.kind), want.accounted) << want.kind;
        ASSERT_NE(row->m_pClass, nullptr) << want.kind;
        ASSERT_NE(row->m_Reader.m_pfnRead, nullptr) << want.kind;
        ASSERT_NE(row->m_Reader.m_pszName, nullptr) << want.kind;
        EXPECT_EQ(std::u16string(row->m_Reader.m_pszName), want.callback) << want.kind;
        readers.insert(row->m_Reader.m_pfnRead);
    }
    EXPECT_EQ(readers.size(), size_t(kResourceKindCount)) << "every kind has its own reader";
    // Numbers outside the table give null, so a caller with an unchecked kind has to test the
    // result before using the row.
    EXPECT_EQ(GetResourceKindDescriptor(eResKind_None), nullptr);
    EXPECT_EQ(GetResourceKindDescriptor(0xFFFFFFFFu), nullptr);
    EXPECT_FALSE(CResourceManager::IsSizeAccountedKind(eResKind_None));
}

TEST(ResourceKind, ThePackageFileOfARowIsWhereTheArchiveLayerOpensItsCode) {
    CArchiveManager* archives = CArchiveManager::Instance();
    for (const SResourceKindDescriptor& row : g_aResourceKinds) {
        std::u16string expected = u"..\\Archives\\";
        expected += row.m_pszFolder;
        expected += u"\\PKG";
        expected += row.m_pszExtension;
        // The archive layer is asked by archive code, not by kind. For the emitter row the
        // expected path is ..\Archives\, the row's folder, then \PKG.kwea.
        EXPECT_EQ(std::u16string(archives->GetArchivePath(row.m_nArchiveCode, u"PKG").View()), expected)
            << row.m_nKind;

        // The package writer is asked by kind number and builds a path for the host's file system.
        // If it disagreed with the archive layer on folder or extension, written packages would
        // not be found when loading.
        const std::filesystem::path written = PackageWriter::PackagePath("root", row.m_nKind, u"PKG");
        // The narrow strings below are made by cutting each unit to a char, which is right only
        // while folders and extensions are plain ASCII.
        std::u16string folder(row.m_pszFolder), extension(row.m_pszExtension);
        EXPECT_EQ(written, std::filesystem::path("root") / "Archives" / std::string(folder.begin(), folder.end()) /
                               ("PKG" + std::string(extension.begin(), extension.end())));
    }
    EXPECT_TRUE(PackageWriter::PackagePath("root", eResKind_None, u"PKG").empty());
    // Drops the shared instance so that the next test starts with a new archive manager.
    CArchiveManager::Destroy();
}

TEST(ResourceKind, TheManagerStartsWithEachRowsReader) {
    // Declared before the manager is fetched and destroyed at the end of the test, so the object
    // system is there for as long as the manager is in use.
    KObjectSystemScope objects(true);
    CResourceManager* manager = CResourceManager::Instance();
    ASSERT_EQ(manager->Init(), 0);
    for (const SResourceKindDescriptor& row : g_aResourceKinds) {
        CResourceKindInfo* info = manager->GetResourceKindInfo(row.m_nKind);
        ASSERT_NE(info, nullptr) << row.m_nKind;
        EXPECT_EQ(info->m_Reader.m_pfnRead, row.m_Reader.m_pfnRead) << row.m_nKind;
        // Compares the pointers and not the letters: the manager has to take its reader from the
        // row and may not keep a name of its own with the same text.
        EXPECT_EQ(info->m_Reader.m_pszName, row.m_Reader.m_pszName) << row.m_nKind;
    }
    // The manager is shut down by hand in this order, PreDestroy before Destroy, and the archive
    // manager goes last.
    manager->PreDestroy();
    manager->Destroy();
    CArchiveManager::Destroy();
}

TEST(ResourceKind, EverySamplePackageLoadsAsItsRowsClass) {
    RecordTestEnvironment env;
    // The packages must be on disk before the loop, which checks that each file exists and then
    // loads from it.
    env.WriteSamplePackages();
    std::set<uint32_t> kindsSeen;
    for (const PackageWriter::SamplePackage& package : PackageWriter::SamplePackages()) {
        const SResourceKindDescriptor* row = GetResourceKindDescriptor(package.kind);
        ASSERT_NE(row, nullptr);
        // Asserted because front() on an empty vector below would be undefined.
        ASSERT_FALSE(package.objects.empty());
        EXPECT_TRUE(std::filesystem::exists(PackageWriter::PackagePath(env.Tree().Root(), package.kind, package.name)));
        // Only the first object of each package is loaded, which is enough to run the kind's
        // reader once.
        KResource* resource = env.Load(package.kind, package.name, package.objects.front().name);
        ASSERT_NE(resource, nullptr) << row->m_nKind << " " << std::string(package.name.begin(), package.name.end());
        // IsKindOf also accepts a derived class, so the kind number is compared separately on the
        // next line.
        EXPECT_TRUE(resource->IsKindOf(row->m_pClass)) << row->m_nKind;
        EXPECT_EQ(resource->GetResourceKind(), row->m_nKind);
        EXPECT_EQ(resource->IsAccounted(), row->m_bSizeAccounted) << row->m_nKind;
        kindsSeen.insert(package.kind);
    }
    // Several packages of one kind count once in the set, so this compares kinds and not packages.
    // A kind without a sample would otherwise go untested unnoticed.
    EXPECT_EQ(kindsSeen.size(), size_t(kResourceKindCount)) << "the sample tree has a package of every kind";
}

}  // namespace
