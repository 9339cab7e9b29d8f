// The gallery's tree, grid and combo box (data/RiriData/UI/GalleryLayout.xml)
// on the OpenGL device (SDL_VIDEODRIVER=offscreen), over the sample tree's
// button picture NCOMPO.UIBUT, read back as pixels: the open combo list is
// drawn over the dialog below it and leaves no trace once closed; the
// tree's connecting lines; the grid's hover bar.
#include <gtest/gtest.h>

#include <vector>

#include "PackageWriter.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "WindowTestSupport.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "ui/KComboBox.h"
#include "ui/KGridControl.h"
#include "ui/KTreeCtrl.h"

namespace {

constexpr int32_t kComboTreeW = 800, kComboTreeH = 600;

class ComboTreeGLTest : public WindowGLTest {
protected:
    void SetUp() override {
        OpenWindowGL(kComboTreeW, kComboTreeH, {8, 0, 32});
        FallBackToButtonPicture();
        if (!Opened()) return;
        for (KDialogBase* d : LoadSampleLayout(m_pUI->Manager(), "GalleryLayout.xml")) {
            const uint16_t kind = d->GetDialogKind();
            if (kind == 536) m_pTreeDialog = d;
            if (kind == 537) m_pGridDialog = d;
            if (kind == 538) m_pComboDialog = d;
        }
        ASSERT_TRUE(m_pTreeDialog && m_pGridDialog && m_pComboDialog);
        for (KDialogBase* d : {m_pTreeDialog, m_pGridDialog, m_pComboDialog}) d->ShowWindow(eShow_Display, 0);
        ASSERT_GE(m_pTreeDialog->m_vecChild.Count(), 1);
        ASSERT_GE(m_pComboDialog->m_vecChild.Count(), 1);
        m_pTree = dynamic_cast<KTreeCtrl*>(m_pTreeDialog->m_vecChild[0]);
        m_pCombo = dynamic_cast<KComboBox*>(m_pComboDialog->m_vecChild[0]);
        ASSERT_TRUE(m_pTree && m_pCombo);
    }
    KColor Pixel(const std::vector<uint32_t>& px, int32_t x, int32_t y) const {
        const uint32_t p = At(px, x, y);
        return KColor{255, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    }
    void ExpectColor(const std::vector<uint32_t>& px, int32_t x, int32_t y, const KColor& c) const {
        ExpectPixel(px, x, y, c);
    }
    // Some pixel within one of the point is white (lines may land on either
    // side of a pixel edge).
    bool WhiteNear(const std::vector<uint32_t>& px, int32_t x, int32_t y) {
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const KColor p = Pixel(px, x + dx, y + dy);
                if (p.r > 240 && p.g > 240 && p.b > 240) return true;
            }
        return false;
    }

    KDialogBase* m_pTreeDialog = nullptr;
    KDialogBase* m_pGridDialog = nullptr;
    KDialogBase* m_pComboDialog = nullptr;
    KTreeCtrl* m_pTree = nullptr;
    KComboBox* m_pCombo = nullptr;
};

const KColor kComboTreeDialogBack = PackageWriter::UiButtonStateColor(2);  // the tree dialog's back
const KColor kComboTreeListBack = PackageWriter::UiButtonStateColor(4);    // "ItemListPic"
const KColor kComboTreeHover = PackageWriter::UiButtonStateColor(3);       // "HoverPic"
const KColor kComboTreeIcon = PackageWriter::UiButtonStateColor(0);        // the picture's corner

}  // namespace

TEST_F(ComboTreeGLTest, TheOpenComboListIsDrawnOverTheDialogBelowAndGoesWithoutTrace) {
    ASSERT_EQ(m_pCombo->GetCount(), 25);
    EXPECT_EQ(m_pCombo->GetCurSel(), 3);
    // The box at (20, 250); its list opens at y 265, 162 pixels high, over
    // the tree's dialog (10..210, 300..450).
    const int32_t x = 110, y = 265 + 1 + 5 * 16 + 8;
    ExpectColor(Frame(), x, y, kComboTreeDialogBack);

    m_pCombo->SetPullDown(1);
    ASSERT_EQ(m_pCombo->m_nListY, 265);
    m_pUI->Cursor(x, 265 + 1 + 7 * 16 + 8);
    m_pUI->Manager()->OnMouseMove(KPoint{x, 265 + 1 + 7 * 16 + 8}, 0, 0);
    ASSERT_EQ(m_pCombo->m_nHoverIndex, 7);
    std::vector<uint32_t> px = Frame();
    ExpectColor(px, x, y, kComboTreeListBack);
    ExpectColor(px, x, 265 + 1 + 7 * 16 + 8, kComboTreeHover);
    ExpectColor(px, 20 + 1 + 6, 265 + 2 + 5 * 16 + 6, kComboTreeIcon);  // row 5's icon
    ExpectColor(px, 100, 440, kComboTreeDialogBack);                   // below the list

    m_pUI->Manager()->OnKeyDown(1);
    EXPECT_EQ(m_pCombo->m_bPullDown, 0);
    px = Frame();
    ExpectColor(px, x, y, kComboTreeDialogBack);
    ExpectColor(px, x, 265 + 1 + 7 * 16 + 8, kComboTreeDialogBack);
}

TEST_F(ComboTreeGLTest, TheTreesConnectingLinesAreDrawn) {
    const KColor black{255, 0, 0, 0};
    auto add = [&](CTreeNode* target, const char16_t* caption) {
        CTreeNode* node = new CTreeNode();
        if (!m_pTree->AddNode(node, target, KBasicString(caption), 14, &black, 2)) delete node;
        return node;
    };
    CTreeNode* a = add(nullptr, u"A");
    add(a, u"A1");
    add(a, u"A2");
    add(nullptr, u"B");
    m_pTree->UpdateTreeLayout();
    // The tree at (14, 304), 16-pixel rows: A1's row at 320 and A2's at 336
    // hang from x 20 (A's button centre) down from y 314; each has a stroke
    // across to x 28 at its middle.
    const std::vector<uint32_t> px = Frame();
    EXPECT_TRUE(WhiteNear(px, 20, 322));
    EXPECT_TRUE(WhiteNear(px, 20, 340));
    EXPECT_TRUE(WhiteNear(px, 25, 328));
    EXPECT_TRUE(WhiteNear(px, 25, 344));
    EXPECT_FALSE(WhiteNear(px, 60, 380));  // away from the lines: the dialog's back
    ExpectColor(px, 60, 380, kComboTreeDialogBack);

    a->m_bExpand = 0;  // closed: no lines
    m_pTree->UpdateScrollBar();
    EXPECT_FALSE(WhiteNear(Frame(), 20, 322));
}

TEST_F(ComboTreeGLTest, TheGridsHoverBarFollowsTheCursor) {
    KGridControl* grid = dynamic_cast<KGridControl*>(m_pGridDialog->m_vecChild[0]);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->m_pGrid->GetRowCount(), 50);
    // The grid at (292, 16); the fourth cell line from y 16 + 56.
    m_pUI->Cursor(400, 16 + 56 + 5);
    m_pUI->Manager()->OnMouseMove(KPoint{400, 16 + 56 + 5}, 0, 0);
    EXPECT_EQ(grid->m_nHoverLine, 4);
    const std::vector<uint32_t> px = Frame();
    // NCHAT.CHB06 falls back to the sprite's picture: its top-left cut, the
    // normal button colour, stretched over the line (sampled in the line's
    // middle, clear of the button's outline).
    ExpectColor(px, 332, 16 + 56 + 6, kComboTreeIcon);
    EXPECT_NE(Pixel(px, 332, 16 + 14 * 8 + 6).r, kComboTreeIcon.r);
}
