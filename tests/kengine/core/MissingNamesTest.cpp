// Names the game tree lacks: one WARNING per name however often it is asked,
// who asked, and lookups whose failure is normal (probes) staying quiet.
#include <gtest/gtest.h>

#include <string>

#include "KLogCapture.h"
#include "ResourceTestSupport.h"
#include "core/KMissingNames.h"
#include "resources/KMaterial.h"
#include "resources/KResourceProperity.h"
#include "ui/KLayoutReader.h"

namespace {

// The cast is unchecked; it holds because the same T names both the runtime class to create and
// the type to cast to.
#define MAKE(T) static_cast<T*>(KObject::CreateObject(KRUNTIME_CLASS(T)))

class MissingNamesTest : public ::testing::Test {
protected:
    // The record of reported names is static and outlives a test, so it is emptied before the
    // first lookup. Package TEX holds the single name WALL, which makes TEX.NOPE a missing name in
    // a present package, while NOPKG.ANY lacks the package too.
    void SetUp() override {
        CMissingNames::Reset();
        env.WritePackage(eResKind_Material, "TEX", 4999,
                         {{u"WALL", ResourceTestRecord(u"TEX", u"WALL", 16, u"wall", 13)}});
        env.WriteBoxMeshPackage();
    }
    void TearDown() override { CMissingNames::Reset(); }

    // Counts the warnings that begin with the fixed prefix and contain the text. The text is a
    // plain substring, so a caller ends it with a newline or a space where a longer name or
    // another asker must not match.
    static size_t Warnings(const KLogCapture& log, std::u16string_view text) {
        size_t n = 0;
        for (const KLogCaptureEntry& e : log.Entries())
            if (e.level == LOG_WARNING && e.message.find(u"Missing from the game tree: ") == 0 &&
                e.message.find(text) != std::u16string::npos)
                ++n;
        return n;
    }

    ResourceTestEnvironment env;
};

TEST_F(MissingNamesTest, AMissingPictureWarnsOnceHoweverOftenAndByWhomeverItIsAsked) {
    KLogCapture log;
    auto* first = MAKE(KMaterialProperity);
    auto* second = MAKE(KMaterialProperity);
    first->SetFullPkgName(u"TEX.NOPE");
    second->SetFullPkgName(u"TEX.NOPE");
    // Ten calls for one name, from two properties and through both the direct and the queued way,
    // must add up to one warning.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(first->DirectGetResource(), nullptr);
        EXPECT_EQ(second->GetResource(), nullptr);
        first->SetFullPkgName(u"TEX.NOPE");  // named again: asks the manager again
    }
    // A package that is not there at all is missing the same way.
    second->SetFullPkgName(u"NOPKG.ANY");
    EXPECT_EQ(second->DirectGetResource(), nullptr);
    EXPECT_EQ(second->DirectGetResource(), nullptr);
    // No KMissingNameAsker is in scope here, so the asker is given as code.
    EXPECT_EQ(Warnings(log, u"picture TEX.NOPE (asked by code)\n"), 1u) << log.Dump();
    EXPECT_EQ(Warnings(log, u"picture NOPKG.ANY"), 1u) << log.Dump();
    // Counts warnings of any wording, so a second message about the same failure would show here
    // too.
    EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 2u) << log.Dump();
    // The failure is otherwise what it was: no object, the DEBUG line.
    EXPECT_TRUE(log.Contains(u"CANNOT FIND RESOURCE  TEX.NOPE"));
    EXPECT_TRUE(CMissingNames::WasReported(eMissingName_Picture, u"TEX.NOPE"));
    // The kind is part of what is remembered: a picture reported under this name says nothing
    // about a mesh of the same name.
    EXPECT_FALSE(CMissingNames::WasReported(eMissingName_Mesh, u"TEX.NOPE"));
    ASSERT_EQ(CMissingNames::Reported().size(), 2u);
    EXPECT_EQ(CMissingNames::Reported()[0].m_strName, u"TEX.NOPE");
    EXPECT_EQ(CMissingNames::Reported()[0].m_strAsker, u"code");
}

TEST_F(MissingNamesTest, PresentNamesEmptyNamesAndTheNullNameNeverWarn) {
    KLogCapture log;
    auto* direct = MAKE(KStaticMeshProperity);
    direct->SetFullPkgName(u"BOX.LID");
    EXPECT_NE(direct->DirectGetResource(), nullptr);
    auto* mesh = MAKE(KStaticMeshProperity);
    mesh->SetFullPkgName(u"BOX.BASE");
    // A null answer here means not loaded yet, which must not be taken for missing; after the
    // flush the same call gives the mesh.
    EXPECT_EQ(mesh->GetResource(), nullptr);  // queued
    ASSERT_EQ(env.Manager()->FlushPendingLoads(kResourceTestWaitMs), 0);
    EXPECT_NE(mesh->GetResource(), nullptr);
    auto* unnamed = MAKE(KMaterialProperity);
    EXPECT_EQ(unnamed->DirectGetResource(), nullptr);  // "NONE.NONE"
    unnamed->SetFullPkgName(u".");
    EXPECT_EQ(unnamed->DirectGetResource(), nullptr);
    LayoutCheckPicture(KBasicString(u"TEX.WALL"));
    LayoutCheckPicture(KBasicString(u"NONE.NONE"));
    LayoutCheckPicture(KBasicString());
    EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 0u) << log.Dump();
    EXPECT_TRUE(CMissingNames::Reported().empty());
}

TEST_F(MissingNamesTest, KindsAndAskersNameTheLine) {
    KLogCapture log;
    {
        KMissingNameAsker dialog(u"KTestDlg");
        auto* mesh = MAKE(KStaticMeshProperity);
        mesh->SetFullPkgName(u"BOX.NOPE");
        EXPECT_EQ(mesh->GetResource(), nullptr);
        {
            // Askers nest: the inner one names the line until its block ends, then KTestDlg is
            // current again.
            KMissingNameAsker table(u"Table.KDat");
            EXPECT_TRUE(CMissingNames::ReportId(eMissingName_Text, 16045));
        }
        EXPECT_EQ(CMissingNames::CurrentAsker(), std::u16string_view(u"KTestDlg"));
        LayoutCheckPicture(KBasicString(u"TEX.GONE"));
        // A caller that knows better names itself.
        EXPECT_TRUE(CMissingNames::ReportId(eMissingName_UIText, 7, u"KOtherDlg"));
    }
    EXPECT_EQ(CMissingNames::CurrentAsker(), nullptr);
    EXPECT_EQ(Warnings(log, u"mesh BOX.NOPE (asked by KTestDlg)\n"), 1u) << log.Dump();
    EXPECT_EQ(Warnings(log, u"text id 16045 (asked by Table.KDat)\n"), 1u) << log.Dump();
    EXPECT_EQ(Warnings(log, u"picture TEX.GONE (asked by KTestDlg)\n"), 1u) << log.Dump();
    EXPECT_EQ(Warnings(log, u"UI text id 7 (asked by KOtherDlg)\n"), 1u) << log.Dump();
    // The same id in another table is another name.
    EXPECT_TRUE(CMissingNames::ReportId(eMissingName_UIText, 16045));
    // Text 16045 was already reported by Table.KDat, so this ask returns false although the asker
    // differs.
    EXPECT_FALSE(CMissingNames::ReportId(eMissingName_Text, 16045));
    // Reset forgets: the next report warns again.
    CMissingNames::Reset();
    EXPECT_TRUE(CMissingNames::ReportId(eMissingName_Text, 16045));
    // Three lines hold this substring: the one from Table.KDat, the UI text line, which contains
    // it as well, and the one after Reset.
    EXPECT_EQ(Warnings(log, u"text id 16045"), 3u) << log.Dump();
}

TEST_F(MissingNamesTest, AProbeDoesNotWarnAndDoesNotHideALaterRealAsk) {
    KLogCapture log;
    // The existence query is a probe by itself.
    EXPECT_NE(env.Manager()->CheckResourceExisted(u"TEX", u"MAYBE", eResKind_Material), RESOURCE_FOUND);
    EXPECT_NE(env.Manager()->CheckResourceExisted(u"NOPKG", u"MAYBE", eResKind_Material), RESOURCE_FOUND);
    auto* picture = MAKE(KMaterialProperity);
    {
        // During a probe a failed lookup is neither logged nor recorded. Were it recorded, the ask
        // for TEX.OPTIONAL further down would count as a repeat and stay silent.
        KMissingNameProbe probe;
        EXPECT_TRUE(CMissingNames::IsProbing());
        picture->SetFullPkgName(u"TEX.OPTIONAL");
        EXPECT_EQ(picture->DirectGetResource(), nullptr);
        LayoutCheckPicture(KBasicString(u"TEX.OPTIONAL2"));
        EXPECT_FALSE(CMissingNames::ReportId(eMissingName_Text, 5));
    }
    EXPECT_FALSE(CMissingNames::IsProbing());
    EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 0u) << log.Dump();
    EXPECT_TRUE(CMissingNames::Reported().empty());
    picture->SetFullPkgName(u"TEX.OPTIONAL");
    EXPECT_EQ(picture->DirectGetResource(), nullptr);
    // The space after the name keeps TEX.OPTIONAL2 from matching.
    EXPECT_EQ(Warnings(log, u"picture TEX.OPTIONAL "), 1u) << log.Dump();
}

}  // namespace
