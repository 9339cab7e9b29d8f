// The sample tree of each region the text inputs care about (0, 1, 2, 3 and
// 6): its configuration loads, and the edit and rich text layouts read under
// it, with the engine switches the region's switches file gives, with the
// region's length rule and key pad. (That the region's switches file passes
// its rules is the game's to check: tests/korvansgameplay/engine/.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestTree.h"
#include "EngineFeatureSwitchesScope.h"
#include "EngineTestRenderer.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"
#include "ui/KRichEditor.h"
#include "ui/KRichEditorInput.h"
#include "ui/KWindowManager.h"

namespace {

struct EditRegionCase {
    int region;
    int32_t kanaLength;  // counted length of two kana and a letter
    bool turkishPad;
};

// The region's key pad, and the edit layout's five edits counting by the
// region's rule.
void EditRegionCheckEdits(const EditRegionCase& c) {
    WindowTestScope ui;
    ui.Layouts({{8, 0, 32}});
    ui.Manager()->InitKeyPad();
    KDialogBase* pad = ui.Manager()->m_pKeyPad;
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->IsKindOf(KRUNTIME_CLASS(KKeyPad_TR)), c.turkishPad);

    const std::vector<KDialogBase*> dialogs = LoadSampleLayout(ui.Manager(), "EditLayout.xml");
    ASSERT_EQ(dialogs.size(), 1u);
    KEdit* chat = nullptr;
    int32_t edits = 0;
    for (KWindowBase* child : dialogs[0]->m_vecChild) {
        if (!child || !child->IsKindOf(KRUNTIME_CLASS(KEdit))) continue;
        if (++edits == 2) chat = static_cast<KEdit*>(child);
    }
    EXPECT_EQ(edits, 5);
    ASSERT_NE(chat, nullptr);
    chat->OnChar(u"\u3042\u30A2a");
    chat->CalculateAllLength();
    EXPECT_EQ(chat->m_nCountedLength, c.kanaLength);
}

// The rich text layout (its dialog has the edit layout's kind: a window
// manager of its own), its input counting by the same rule.
void EditRegionCheckRichText(const EditRegionCase& c) {
    WindowTestScope ui;
    ui.Layouts({{8, 0, 32}});
    const std::vector<KDialogBase*> dialogs = LoadSampleLayout(ui.Manager(), "RichTextLayout.xml");
    ASSERT_EQ(dialogs.size(), 1u);
    auto* input = ChildOfKind<KRichEditorInput>(dialogs[0], eWindowKind_RichEditorInput);
    auto* editor = ChildOfKind<KRichEditor>(dialogs[0], eWindowKind_RichEditor);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_GE(editor->GetLineCount(), 3);
    input->OnChar(u"\u3042\u30A2a");
    EXPECT_EQ(input->GetTextLength(), c.kanaLength);
}

TEST(EditRegionTree, TheEditLayoutsLoadUnderEachSampleRegion) {
    const EditRegionCase cases[] = {{0, 3, false}, {1, 3, false}, {2, 5, false}, {3, 3, false}, {6, 3, true}};
    for (const EditRegionCase& c : cases) {
        SCOPED_TRACE("region " + std::to_string(c.region));
        ConfigTestTree tree;
        tree.BuildSample(c.region);
        ASSERT_EQ(KSystemConfig::Instance()->Init(), 0);
        ASSERT_EQ(KSystemConfig::Instance()->m_nRegionNo, c.region);
        // The switches the game hands down once it has loaded the region's file.
        EngineFeatureSwitchesScope switches(ConfigTestTree::SampleEngineSwitches(c.region));
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = 10.0f;
        EditRegionCheckEdits(c);
        EditRegionCheckRichText(c);
    }
}

}  // namespace
