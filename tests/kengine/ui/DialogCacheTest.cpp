// Dialogs read from layouts and drawn through their cache, pictures, labels,
// the system-sound slots and the common resources' loading background.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "audio/SystemSoundManager.h"
#include "resources/KResourceProperity.h"
#include "input/InputManager.h"
#include "resources/KMaterial.h"
#include "resources/KTextureAnim.h"
#include "resources/CommonResource.h"
#include "ui/KLayoutReader.h"
#include "ui/KPictureBase.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"
#include "resources/KTexture.h"

namespace {

// The tests build dialogs, labels and pictures, mostly from layout text, drive them through show,
// render and input calls, and check the recorded draw calls and the cache flags. A dialog renders
// its contents into a texture and then draws that texture; a change inside it sends a dirty notice
// that makes the next render fill the texture again. Much of the state is shared and outlives a
// dialog: the sound slots, the interface alpha, the cache clear colour, the next dialog kind and
// the common resource slots. Tests that change it put it back or destroy it.
class DialogCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{0, 0, 8}});
        // Each character is 10 wide, so text widths can be worked out by hand: "Buy" is 30, "ABCD"
        // 40.
        m_Renderer.m_fCharWidth = 10.0f;
    }
    void TearDown() override {
        // The slots live in a singleton and would otherwise still be filled in the next test.
        if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->Destroy();
    }
    // Fills one slot of the system sounds as their table would.
    static void SetSlot(int32_t slot, const char16_t* package, const char16_t* object) {
        auto& slots = CSystemSoundManager::Instance()->m_vecpSound;
        // The table only grows, so slots set earlier in the same test are kept. The slots added
        // here and not filled hold null pointers.
        if (slots.size() < size_t(CSystemSoundManager::kSlotCount)) slots.resize(size_t(CSystemSoundManager::kSlotCount));
        slots[size_t(slot)] = std::make_unique<CSystemSoundManager::SSystemSound>(
            CSystemSoundManager::SSystemSound{KBasicString(package), KBasicString(object)});
    }
    // A KTestDialog of the kind shown in layer 2, then read from the layout.
    // nextKind: what a KTestDialog made while the element is read answers.
    KTestDialog* Dialog(uint16_t kind, const std::string& xml, uint16_t nextKind = 0xFF00) {
        // The 8 by 8 size is a start value for the layout's Width and Height to replace. The
        // result can be null, here or when the text does not parse, so callers check it first.
        KTestDialog* d = m_ui.Dialog(kind, 0, 0, 8, 8, 2, 1);
        if (!d) return nullptr;
        TiXmlDocument document;
        if (!LayoutParseText(document, xml.c_str(), u"dialog")) return nullptr;
        // The kind is a static shared by all KTestDialog objects. It is changed just for the
        // reading and set back right after, so that dialogs made later do not answer it.
        KTestDialog::s_wNextKind = nextKind;
        d->XMLSetProperties(document.RootElement());
        KTestDialog::s_wNextKind = 0xFF00;
        d->InitWindow();
        return d;
    }
    WindowTestScope m_ui;
    EngineTestRenderer m_Renderer;
};

}  // namespace

TEST_F(DialogCacheTest, DialogAttributesSoundMoveActAndExclusiveExceptions) {
    SetSlot(54, u"SOUND", u"OK");
    SetSlot(160, u"SOUND", u"S160");
    // The layout names KTestDialog twice, a window class that is no dialog, and an element without
    // a class. Kinds are compared, not class names, so the exception list should end with the
    // single kind 0x0207.
    KTestDialog* d = Dialog(0x0201,
                            "<D Width=\"100\" Height=\"50\" SystemSound=\"ButtonOK\" CanMove=\"1\" Act=\"exclusive\">"
                            "<Exclusive Kind=\"KTestDialog\"/><Exclusive Kind=\"KTestWindow\"/>"
                            "<Exclusive Kind=\"KTestDialog\"/><Exclusive/></D>",
                            0x0207);  // what the "Exclusive" class answers
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetOnShowSoundString(), u"SOUND.OK");
    EXPECT_EQ(d->m_bCanMove, 1);
    EXPECT_EQ(d->m_nShowAct, eShowAct_Exclusive);
    ASSERT_EQ(d->m_vecExceptDlg.Count(), 1);  // once, and not for a class that is no dialog
    EXPECT_EQ(d->IsExceptDlg(0x0207), 1);

    struct Case {
        const char* sound;
        // A number picks the slot directly: "160" gives the sound set above. A name that is not
        // known stays as it is written. "TabPage" is known but its slot was not filled, and 999
        // and -4 lie outside the slots; these give an empty name.
        const char16_t* name;
    } const sounds[] = {{"160", u"SOUND.S160"}, {"NoSuchSound", u"NoSuchSound"}, {"TabPage", u""},
                        {"999", u""},          {"-4", u""}};
    // Each dialog gets a kind of its own, because the earlier ones still exist.
    uint16_t kind = 0x0210;
    for (const Case& c : sounds) {
        SCOPED_TRACE(c.sound);
        KTestDialog* s = Dialog(kind++, std::string("<D SystemSound=\"") + c.sound + "\" Act=\"sideways\"/>");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetOnShowSoundString(), c.name);
        EXPECT_EQ(s->m_nShowAct, eShowAct_Top);  // an unknown act word is ignored
    }
    EXPECT_EQ(GetSystemSoundTypeEnum(KBasicString(u"BattleEnemyOccupyFla")), 131u);
    // The layout's "ButtonOK" found slot 54 above, while "buttonOK" gives another number: names
    // are matched by case.
    EXPECT_EQ(GetSystemSoundTypeEnum(KBasicString(u"buttonOK")), 185u);
}

TEST_F(DialogCacheTest, DoModelOverridesTheLayoutsCanMoveAndEscapeIsConsumed) {
    KTestDialog* d = Dialog(0x0201, "<D Width=\"100\" Height=\"50\" CanMove=\"1\"/>");
    ASSERT_NE(d, nullptr);
    // Modal mode switches moving off and marks the manager as modal; leaving it brings back the
    // value the layout had set.
    d->DoModel(1);
    EXPECT_EQ(d->m_bCanMove, 0);
    EXPECT_EQ(m_ui.Manager()->m_bModal, 1);
    d->DoModel(0);
    EXPECT_EQ(d->m_bCanMove, 1);
    // The qualified call runs the base class handler itself, whatever KTestDialog does with keys.
    // Key 1 is Escape and is consumed with 1; another key returns 0 so that it can go on.
    EXPECT_EQ(d->KDialogBase::OnKey(1), 1);
    EXPECT_EQ(d->KDialogBase::OnKey(28), 0);
    EXPECT_EQ(d->OnRButtonDBClick(KPoint{}, KPoint{}), 0);
}

// The path under test: the first render fills the cache texture and draws it, the second just
// draws it, and a text change in a nested label invalidates it again. The label sits two levels
// down, so the notice has to climb through the page to the top dialog.
TEST_F(DialogCacheTest, TheCacheIsBuiltOnceAndRebuiltOnlyAfterADirtyNoticeFromInside) {
    KTestDialog* d = Dialog(0x0201,
                            "<D Width=\"100\" Height=\"50\" X=\"30\" Y=\"40\" CutPicSet=\"NWINDOW.UIBACK\" "
                            "CutPicWidth=\"64\" CutPicHeight=\"64\" Title=\"Hi\">"
                            "<Child Kind=\"KTestDialog\" Width=\"80\" Height=\"30\">"
                            "<Child Kind=\"KSimpleLabel\" X=\"5\" Text=\"Gold\"/></Child></D>");
    ASSERT_NE(d, nullptr);
    d->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(d->m_vecChild.Count(), 1);
    auto* page = static_cast<KDialogBase*>(d->m_vecChild[0]);
    ASSERT_EQ(page->m_vecChild.Count(), 1);
    auto* label = static_cast<KSimpleLabel*>(page->m_vecChild[0]);

    d->RenderWindow(KPoint{0, 0}, 0);
    // The target has to be restored before the cache is drawn, or the texture would be drawn into
    // itself and not onto the screen.
    EXPECT_EQ(m_Renderer.Count("SetRenderTarget"), 1u);
    EXPECT_EQ(m_Renderer.Count("RestoreRenderTarget"), 1u);
    ASSERT_EQ(m_Renderer.Count("Clear"), 1u);
    EXPECT_EQ(m_Renderer.Last("Clear").args[3], 0.0);  // transparent black
    const auto back = m_Renderer.Calls("DrawTileName");
    // The 100 wide dialog takes 64 + 36 from the 64 cut; its height of 50 is below the cut, so
    // there is a single row.
    ASSERT_EQ(back.size(), 2u);  // the 64-wide cut and its scaled repeat
    EXPECT_EQ(back[0].args[2], 0.0);  // the back picture at 0, 0 in the cache
    EXPECT_EQ(back[0].args[3], 0.0);
    const auto texts = m_Renderer.Calls("DrawText");
    ASSERT_EQ(texts.size(), 2u);  // the label and the title, into the cache only
    EXPECT_EQ(texts[0].text, u"Gold");
    // Positions inside the cache start at the dialog's corner: the label is at 5 and not at 30 +
    // 5. The dialog's own position is added when the finished texture is drawn.
    EXPECT_EQ(texts[0].args[0], 5.0);
    EXPECT_EQ(texts[0].args[3], 1.0);  // a label without "FontType" has a shadow
    EXPECT_EQ(texts[1].text, u"Hi");
    ASSERT_EQ(m_Renderer.Count("DrawTileTexture"), 1u);
    EXPECT_EQ(m_Renderer.Last("DrawTileTexture").args[2], 30.0);
    EXPECT_EQ(m_Renderer.Last("DrawTileTexture").args[3], 40.0);

    m_Renderer.ClearCalls();
    d->RenderWindow(KPoint{0, 0}, 0);  // from the cache
    // No new target and no text: one textured tile replaces the whole contents.
    EXPECT_EQ(m_Renderer.Count("SetRenderTarget"), 0u);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 0u);
    EXPECT_EQ(m_Renderer.Count("DrawTileTexture"), 1u);

    label->SetText(KBasicString(u"Silver"));  // inside the page: the top-level cache goes
    EXPECT_EQ(d->m_bCacheValid, 0);
    EXPECT_EQ(page->m_bCacheValid, 0);  // a child dialog keeps no cache of its own
    m_Renderer.ClearCalls();
    d->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_Renderer.Count("SetRenderTarget"), 1u);
    EXPECT_EQ(m_Renderer.Calls("DrawText")[0].text, u"Silver");

    // Releasing drops the texture as well as the valid flag, unlike a dirty notice, which is
    // checked above for clearing the flag.
    d->ReleaseCache();
    EXPECT_EQ(d->m_pCacheTexture, nullptr);
    EXPECT_EQ(d->m_bCacheValid, 0);
}

// A dialog's back picture goes into its cache with the dialog's alpha,
// which follows the interface's transparency: also a "BeCached" one, whose
// picture rendered once into its own texture is opaque.
TEST_F(DialogCacheTest, TheBackPictureGoesIntoTheCacheWithTheDialogsAlpha) {
    // The two dialogs need different kinds, since the first still exists when the second is made.
    const struct {
        uint16_t kind;
        const char* layout;
    } cases[] = {
        {0x0201, "<D Width=\"100\" Height=\"50\" CutPicSet=\"NWINDOW.UIBACK\" "
                 "CutPicWidth=\"64\" CutPicHeight=\"64\"/>"},
        {0x0202, "<D Width=\"100\" Height=\"50\" BeCached=\"1\" CutPicSet=\"NWINDOW.UIBACK\" "
                 "CutPicWidth=\"64\" CutPicHeight=\"64\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        KTestDialog* d = Dialog(c.kind, c.layout);
        ASSERT_NE(d, nullptr);
        for (uint8_t uiAlpha : {uint8_t(255), uint8_t(128)}) {
            SCOPED_TRACE(int(uiAlpha));
            KWindowManager::Instance()->m_byUIAlpha = uiAlpha;
            d->ShowWindow(eShow_Show, 0);
            // Both steps are needed after the interface alpha changes. The flag makes the dialog
            // work out its alpha again, and the notice drops the cache; with a valid cache the
            // render would record no back picture at all.
            d->m_bNeedCalculateAlpha = 1;
            d->OnDirtyNotify();
            m_Renderer.ClearCalls();
            d->RenderWindow(KPoint{0, 0}, 0);
            // The last picture drawn is the one into the cache (a "BeCached"
            // dialog first renders its own texture, once, in white).
            const auto back = m_Renderer.Calls("DrawTileName");
            ASSERT_FALSE(back.empty());
            // Argument 9 is the colour packed as ARGB, so the top byte is the alpha: 255 in the
            // first pass, 128 in the second.
            EXPECT_EQ(uint32_t(back.back().args[9]) >> 24, uiAlpha);
        }
        d->ShowWindow(eShow_Hide, 0);
    }
    // The alpha belongs to the window manager and not to the dialog, so it is set back to opaque.
    KWindowManager::Instance()->m_byUIAlpha = 255;
}

TEST_F(DialogCacheTest, BeCachedRendersTheBackPictureOnceIntoItsOwnTexture) {
    KTestDialog* d = Dialog(0x0201,
                            "<D Width=\"100\" Height=\"50\" BeCached=\"1\" CutPicSet=\"NWINDOW.UIBACK\"/>");
    ASSERT_NE(d, nullptr);
    d->ShowWindow(eShow_Show, 0);
    // A game master's cache colour tints the dialog's cache only; the back
    // picture's own texture starts transparent black.
    const KColor saved = KDialogBase::s_CacheClearColor;
    KDialogBase::s_CacheClearColor = KColor{128, 0, 0, 0};
    d->RenderWindow(KPoint{0, 0}, 0);
    // Restored before the first check, because a failing ASSERT leaves the test at once and would
    // keep the tint for later tests.
    KDialogBase::s_CacheClearColor = saved;
    ASSERT_NE(d->m_pBackPicTexture, nullptr);
    EXPECT_EQ(m_Renderer.Count("SetRenderTarget"), 2u);  // the back picture, then the cache
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 2u);     // into its own texture, then into the cache
    const auto clears = m_Renderer.Calls("Clear");
    ASSERT_EQ(clears.size(), 2u);
    // The order of the clears shows the order of the work: the back picture's own texture comes
    // first, at 0, then the dialog's cache with the tint, alpha 128 over black.
    EXPECT_EQ(uint32_t(clears[0].args[3]), 0u);
    EXPECT_EQ(uint32_t(clears[1].args[3]), 0x80000000u);
    EXPECT_EQ(d->m_bCached, 1);
    // The notice invalidates the cache but not the back picture's texture, so the next render sets
    // one target instead of two.
    d->OnDirtyNotify();
    m_Renderer.ClearCalls();
    d->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_Renderer.Count("SetRenderTarget"), 1u);  // its own texture is not rendered again
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 1u);     // the picture into the cache

    // The rendered back picture covers the dialog at (0, 0), unscaled and
    // white, wherever and however a caller asks for it.
    m_Renderer.ClearCalls();
    KColor red{128, 255, 0, 0};
    d->DrawCacheBackPic(0, 5.0f, 7.0f, 2.0f, 3.0f, 0, &red, 1, -1, 1);
    ASSERT_EQ(m_Renderer.Count("DrawTileTexture"), 1u);
    const auto tile = m_Renderer.Last("DrawTileTexture");
    // The pointer is cast to KTexture before it becomes a void pointer. Made straight from the
    // derived type, the address could differ from the recorded one if the class has several bases.
    EXPECT_EQ(tile.object, static_cast<const void*>(static_cast<KTexture*>(d->m_pBackPicTexture)));
    EXPECT_EQ(tile.args[2], 0.0);
    EXPECT_EQ(tile.args[3], 0.0);
    EXPECT_EQ(tile.args[4], 100.0);
    EXPECT_EQ(tile.args[5], 50.0);
    EXPECT_EQ(tile.args[6], 1.0);
    EXPECT_EQ(tile.args[7], 1.0);
    EXPECT_EQ(uint32_t(tile.args[9]), 0xFFFFFFFFu);
}

TEST_F(DialogCacheTest, RefreshButtonPictureLaysOutARowAndANullButtonIsFatal) {
    KTestDialog* d = Dialog(0x0201, "<D Width=\"300\" Height=\"50\"/>");
    ASSERT_NE(d, nullptr);
    KTestWindow* a = d->AddChild("A", 0, 0, 10, 10);
    a->AddStaticText(KBasicString(), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    // The button starts at 10, the caption "Buy" is 30 wide and a gap of 2 follows, so the next
    // button belongs at 42. The same number is returned and kept in m_nNextButtonX.
    EXPECT_EQ(d->RefreshButtonPicture(a, KBasicString(u"Buy"), 10), 10 + 30 + 2);
    EXPECT_EQ(a->m_nX, 10);
    EXPECT_EQ(d->m_nNextButtonX, 42);
    d->m_bCacheValid = 1;
    // A position of -1 comes back unchanged instead of a next position, yet the new caption still
    // drops the cache. The flag is set by hand above so that this can be seen.
    EXPECT_EQ(d->RefreshButtonPicture(a, KBasicString(u"Sell"), -1), -1);
    EXPECT_EQ(d->m_bCacheValid, 0);
    // Created here so that it holds nothing but the lines of the failing call.
    KLogCapture log;
    EXPECT_ANY_THROW(d->RefreshButtonPicture(nullptr, KBasicString(u"x"), 0));
    // The fatal assertion's own line, and no other.
    EXPECT_EQ(log.Size(), 1u) << log.Dump();
    EXPECT_EQ(log.Count(u":469) ERROR"), 1u) << log.Dump();
}

TEST_F(DialogCacheTest, LabelsMeasureAtSize14AlignRightOrOnTheirRightEdgeAndRestoreTheOutline) {
    auto* label = static_cast<KSimpleLabel*>(KObject::CreateObject(u"KSimpleLabel"));
    ASSERT_NE(label, nullptr);
    TiXmlDocument document;
    ASSERT_TRUE(LayoutParseText(document, "<L Text=\"ABCD\" FontSize=\"20\" FontType=\"Outline\" FontColor=\"Red\"/>",
                                u"label"));
    label->XMLSetProperties(document.RootElement());
    EXPECT_EQ(label->m_nWidth, 40);  // measured at 14 whatever the size
    EXPECT_EQ(label->m_nFontSize, 20);
    label->RenderWindow(KPoint{100, 10}, 0);
    const auto outlines = m_Renderer.Calls("SetTextColorOutline");
    // The outline colour is renderer state shared by all texts. The label sets red for its own
    // text and black again afterwards, or the next outlined text would be red.
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].args[0], double(KColor(255, 255, 0, 0).ToARGB()));
    EXPECT_EQ(outlines[1].args[0], double(KColor(255, 0, 0, 0).ToARGB()));
    EXPECT_EQ(m_Renderer.Last("DrawText").args[3], 2.0);
    EXPECT_EQ(m_Renderer.Last("DrawText").args[5], 20.0);

    ASSERT_TRUE(LayoutParseText(document, "<L FontSize=\"Huge\"/>", u"label"));
    // Reading again is not the same as leaving things alone. The unknown size word keeps 20, but
    // the missing "FontType" counts as a shadow, so the effect goes from outline (2) to 1.
    label->XMLSetProperties(document.RootElement());
    EXPECT_EQ(label->m_nFontSize, 20);  // an unknown size word changes nothing
    EXPECT_EQ(label->m_pText->m_byEffect, 1);

    label->SetTextSize(14);
    // A width well above the text's 40 leaves room for the offsets to differ.
    label->m_nWidth = 100;
    // The rows depend on their order: alignments 0 and 6 do not move the text, so their 60 is what
    // the row before them left. At 10.125 per character the text is 40.5 wide; cutting that to 40
    // too early would give 60 and 80 instead of 59 and 79.
    struct Case {
        int32_t align;
        float charWidth;  // "ABCD" is four of these wide
        int32_t x;
    } const aligns[] = {{4, 10.0f, 80}, {1, 10.0f, 60}, {0, 10.0f, 60}, {6, 10.0f, 60},  // center: W - w / 2; others keep
                        // a fractional width is kept until the offset: 100 - 40.5 and 100 - 20.25, truncated
                        {1, 10.125f, 59}, {4, 10.125f, 79}};
    for (const Case& c : aligns) {
        // Set before SetText, which measures the text and places it.
        m_Renderer.m_fCharWidth = c.charWidth;
        label->m_nHAlign = c.align;
        label->SetText(KBasicString(u"ABCD"));
        EXPECT_EQ(label->m_pText->m_nX, c.x) << c.align << " " << c.charWidth;
    }
    m_Renderer.m_fCharWidth = 10.0f;
    // With this flag the text itself picks the colour. Digits with commas take the money colour;
    // the letter in "12a" makes it ordinary text, drawn in white.
    label->m_bMoneyColor = 1;
    label->SetText(KBasicString(u"1,234,567"));
    EXPECT_EQ(label->m_pText->m_Color.ToARGB(), KColor(255, 51, 102, 255).ToARGB());
    label->SetText(KBasicString(u"12a"));
    EXPECT_EQ(label->m_pText->m_Color.ToARGB(), KColor(255, 255, 255, 255).ToARGB());

    m_Renderer.ClearCalls();
    label->m_byAlphaLevel = 0;
    label->m_byAlphaMode = 2;
    // The level and mode set above take effect once the alpha is worked out again, which this flag
    // asks for.
    label->m_bNeedCalculateAlpha = 1;
    label->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(uint32_t(m_Renderer.Last("DrawText").args[2]) >> 24, 0u);  // drawn at alpha 0
    label->Destroy();
}

TEST_F(DialogCacheTest, PicturesSetTheirCutDrawAtTheirPlaceAndIgnoreClicks) {
    auto* picture = static_cast<KSimplePicture*>(KObject::CreateObject(u"KSimplePicture"));
    ASSERT_NE(picture, nullptr);
    picture->m_nWidth = 100;
    picture->m_nHeight = 40;
    // With a name alone, the cut becomes the window's size and the jambs 0, so the size has to be
    // set before this call.
    picture->SetPic(KBasicString(u"NWINDOW.UIBACK"));
    // The pointer is kept across the next SetPic: the record is changed in place, so the checks
    // after that call read the new values through it.
    const SCutPicData* r = picture->m_pSpellTile->AccessCutPic();
    EXPECT_EQ(r->m_strPicName, u"NWINDOW.UIBACK");
    EXPECT_EQ(r->m_fSrcWidth, 100.0f);
    EXPECT_EQ(r->m_fSrcHeight, 40.0f);
    EXPECT_EQ(r->m_fBorderX, 0.0f);
    // An empty name and a negative height leave the old values, while 7 and 64 are stored. The
    // last two numbers are the jambs.
    picture->SetPic(KBasicString(), -1, 7, 64, -3, 28, 28);
    EXPECT_EQ(r->m_strPicName, u"NWINDOW.UIBACK");
    EXPECT_EQ(r->m_fSrcY, 7.0f);
    EXPECT_EQ(r->m_fSrcWidth, 64.0f);
    EXPECT_EQ(r->m_fSrcHeight, 40.0f);  // a negative size keeps the old one
    // A result of 0 means the click was not consumed, so a picture does not block what lies behind
    // it.
    EXPECT_EQ(picture->OnLButtonDown(KPoint{}, KPoint{}), 0);

    picture->SetRelativePos(5, 6);
    picture->RenderWindow(KPoint{10, 20}, 0);
    ASSERT_GE(m_Renderer.Count("DrawTileName"), 1u);
    // The caller's point plus the relative position: 10 + 5 across and, below, 20 + 6 down.
    EXPECT_EQ(m_Renderer.Calls("DrawTileName")[0].args[2], 15.0);
    EXPECT_EQ(m_Renderer.Calls("DrawTileName")[0].args[3], 26.0);
    EXPECT_EQ(m_Renderer.Calls("DrawTileName")[0].args[12], 1.0);  // blend mode 1

    m_Renderer.ClearCalls();
    picture->m_byAlphaLevel = 0;
    picture->m_byAlphaMode = 2;
    picture->m_bNeedCalculateAlpha = 1;
    picture->AddStaticText(KBasicString(u"x"), 0, 0, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    picture->RenderWindow(KPoint{0, 0}, 0);
    // At alpha 0 the picture is skipped altogether, but its static text is still sent to the
    // renderer.
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 0u);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 1u);
    picture->m_bCached = 1;
    m_Renderer.ClearCalls();
    picture->RenderWindow(KPoint{0, 0}, 0);  // drawn into its dialog's cache already
    EXPECT_EQ(m_Renderer.Calls("DrawText").size() + m_Renderer.Calls("DrawTileName").size(), 0u);
    picture->Destroy();
}

TEST_F(DialogCacheTest, TheLoadingBackgroundGivesItsOwnNameOrARandomFrameAndLogsAnEmptyAnimation) {
    // The slot is a static pointer that other code reads, so the old value is kept and put back at
    // the end.
    KMaterialProperity* saved = CCommonResource::s_pLoadingBackgroundMaterial;
    CCommonResource::s_pLoadingBackgroundMaterial = CreateMaterialProperity();  // no name yet
    KBasicString out(u"unchanged");
    // Without a usable name the output string is not touched, so a caller keeps whatever it passed
    // in.
    CCommonResource::Instance()->GetLoadingBackGroundPic(out);
    EXPECT_EQ(out, u"unchanged");

    KMaterialProperity* slot = CreateMaterialProperity();
    slot->SetFullPkgName(u"BGR03.R54");
    CCommonResource::s_pLoadingBackgroundMaterial = slot;

    auto* anim = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
    ASSERT_NE(anim, nullptr);
    // The slot is about to point to the animation, so a reference is taken for it.
    anim->AddRef();
    slot->m_pResource = anim;
    KLogCapture log;
    // The slot has a name of its own now, but its resource is an animation, and that decides: with
    // no frames to choose from, the call logs the fact and leaves the string alone.
    CCommonResource::Instance()->GetLoadingBackGroundPic(out);
    EXPECT_EQ(out, u"unchanged");
    EXPECT_EQ(log.Count(u"has no frames"), 1u);

    const char16_t* names[] = {u"BGR.F0", u"BGR.F1", u"BGR.F2", u"BGR.F3", u"BGR.F4"};
    for (const char16_t* name : names) {
        auto* frame = static_cast<KTextureFrame*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureFrame)));
        // A frame needs just its resource name here; no texture is loaded for it.
        frame->m_strTextureFrameResNameProp = name;
        anim->m_vcepTextureAnim.PushBack(frame);
    }
    // The choice is random, so each of the 20 results is checked against the five names. Nothing
    // is claimed about how often a frame comes up or whether all of them do.
    for (int i = 0; i < 20; ++i) {
        CCommonResource::Instance()->GetLoadingBackGroundPic(out);
        bool known = false;
        for (const char16_t* name : names) known = known || out == name;
        EXPECT_TRUE(known) << std::string(out.View().begin(), out.View().end());
    }
    CCommonResource::s_pLoadingBackgroundMaterial = saved;
}

TEST_F(DialogCacheTest, CommonResourcesNameTwentyThreeSlotsInOrderAndMakeTheNameBoard) {
    // Has to exist before Init, whose messages are counted below.
    KLogCapture log;
    ASSERT_EQ(CCommonResource::Instance()->Init(), 0);  // nothing to load here: the slots stay empty
    // The eight character preloads each asked for their animation, mesh and
    // material at once: here every one of them is missing, and says so.
    for (char16_t letter = u'A'; letter <= u'H'; ++letter) {
        SCOPED_TRACE(char(letter));
        // For the letter A the two texts are "Error!! A001.001 [2]" for the animation and "Error!!
        // A01.M01 [1]" for the mesh. Each must appear exactly once, so a preload that asked twice
        // would fail.
        std::u16string anim = u"Error!! ";
        anim += letter;
        anim += u"001.001 [2]";
        std::u16string mesh = u"Error!! ";
        mesh += letter;
        mesh += u"01.M01 [1]";
        EXPECT_EQ(log.Count(anim), 1u) << log.Dump();
        EXPECT_EQ(log.Count(mesh), 1u);
    }
    EXPECT_EQ(log.Count(u"Error!! SYS.001 [0]"), 9u);  // its slot and the eight sections
    // Pairs with the names below by index: entry i of one belongs to entry i of the other, so both
    // lists have to change together. These 22 slots and the loading background checked after them
    // make the 23 of the test's name.
    KMaterialProperity* const* slots[] = {
        &CCommonResource::s_pLineMaterial,          &CCommonResource::s_pTerrainOverlayMaterial,
        &CCommonResource::s_pEditorMarkerMaterial,  &CCommonResource::s_pSpriteMaterial,
        &CCommonResource::s_pEditorMarkerMaterial2, &CCommonResource::s_apReservedMaterial[0],
        &CCommonResource::s_pEmitterIconMaterial,   &CCommonResource::s_pLightIconMaterial,
        &CCommonResource::s_pTriggerIconMaterial,   &CCommonResource::s_pTransitionMaterial,
        &CCommonResource::s_apReservedMaterial[1],  &CCommonResource::s_apReservedMaterial[2],
        &CCommonResource::s_apReservedMaterial[3],  &CCommonResource::s_apReservedMaterial[4],
        &CCommonResource::s_pWalkableMaterial,      &CCommonResource::s_pSafeGridMaterial,
        &CCommonResource::s_apReservedMaterial[5],  &CCommonResource::s_pAudioIconMaterial,
        &CCommonResource::s_pMobileMeshMaterial,    &CCommonResource::s_pPathMaterial,
        &CCommonResource::s_apReservedMaterial[6],  &CCommonResource::s_pGuildEmblemMaterial,
    };
    const char16_t* names[] = {u"SYS.008", u"SYS.021", u"SYS.002", u"SYS.005", u"SYS.001", u"SYS.004",
                               u"SYS.017", u"SYS.030", u"SYS.048", u"SYS.007", u"SYS.010", u"SYS.011",
                               u"SYS.012", u"SYS.013", u"SYS.022", u"SYS.025", u"SYS.026", u"SYS.032",
                               u"SYS.033", u"SYS.037", u"SYS.047", u"NSOCIAL.SOC050"};
    for (size_t i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(*slots[i], nullptr);
        EXPECT_EQ((*slots[i])->m_strResourceProp, names[i]);
    }
    ASSERT_NE(CCommonResource::s_pLoadingBackgroundMaterial, nullptr);  // made, not named
    EXPECT_EQ(CCommonResource::s_pLoadingBackgroundMaterial->m_strResourceProp, u"NONE.NONE");
    KStaticMeshActor* board = CCommonResource::s_pNameBoard;
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->m_pMeshProp, nullptr);
    EXPECT_EQ(board->m_pMeshProp->m_strResourceProp, u"SYSTEM.BOARD");
    EXPECT_EQ(board->m_Rot.pitch, -16384);
    EXPECT_TRUE(board->IsInState(CMeshActorStateRoutineWork::Instance()));  // pawns can draw it
    ASSERT_EQ(board->m_vecpMeshMaterialProp.Count(), 1);
    EXPECT_EQ(board->m_vecpMeshMaterialProp[0]->m_strResourceProp, u"SYS.042");
    // The name board is held in a static pointer, so Destroy must clear it as well as free the
    // actor, or later code would find a dead one.
    CCommonResource::Instance()->Destroy();
    EXPECT_EQ(CCommonResource::s_pNameBoard, nullptr);
}

TEST_F(DialogCacheTest, TheDemoLayoutBuildsAMovableDialogLabelsAndAnExclusiveException) {
    const std::vector<KDialogBase*> dialogs = LoadDemoLayout(m_ui.Manager());
    ASSERT_EQ(dialogs.size(), 5u);  // the fifth holds the tips, a time bar and a menu (TipTest)
    KDialogBase* demo = dialogs[0];
    EXPECT_EQ(demo->m_nWidth, 240);
    EXPECT_EQ(demo->m_bCanMove, 1);
    ASSERT_GE(demo->GetStaticTextCount(), 1);
    EXPECT_EQ(demo->AccessStaticTextOriginal(0), u"Demo");  // by UI string id
    ASSERT_EQ(demo->m_vecChild.Count(), 5);
    // The first child carries its picture as a back picture of its painter; the next three are
    // labels, one for each text effect from 0 to 2.
    EXPECT_EQ(demo->m_vecChild[0]->m_pSpellTile->m_vecBackPic.Count(), 1);
    const uint8_t styles[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<KSimpleLabel*>(demo->m_vecChild[1 + i])->m_pText->m_byEffect, styles[i]);

    // Shown, the demo dialog follows a drag of its free area and stops on release.
    demo->ShowWindow(eShow_Show, 0);
    // The press must land on free area of the dialog and not on a child, as a child could take the
    // click. The move is sent before the press so that the manager knows what lies under the
    // cursor.
    m_ui.Cursor(45, 35);
    m_ui.Manager()->OnMouseMove(KPoint{45, 35}, 0, 0);
    EXPECT_EQ(m_ui.Manager()->OnLButtonDown(KPoint{45, 35}), 1);
    EXPECT_EQ(demo->m_bMoving, 1);
    // The dialog moves by the distance given, here 10, from 40 to 50. The same move after the
    // release must leave it at 50.
    m_ui.Manager()->OnMouseMove(KPoint{55, 45}, 10, 10);
    EXPECT_EQ(demo->m_nX, 50);
    m_ui.Manager()->OnLButtonUp(KPoint{55, 45});
    EXPECT_EQ(demo->m_bMoving, 0);
    m_ui.Manager()->OnMouseMove(KPoint{65, 55}, 10, 10);
    EXPECT_EQ(demo->m_nX, 50);

    // The exclusive dialog lets B stay beside it and refuses C.
    demo->ShowWindow(eShow_Hide, 0);
    dialogs[1]->ShowWindow(eShow_Show, 0);
    dialogs[2]->ShowWindow(eShow_Show, 0);
    dialogs[3]->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(dialogs[1]->IsHidden());
    EXPECT_FALSE(dialogs[2]->IsHidden());
    EXPECT_TRUE(dialogs[3]->IsHidden());
}

TEST_F(DialogCacheTest, OnlyTopLevelDialogsJoinTheTickListAndFollowAScreenResize) {
    // The tick list is static and holds plain pointers, so membership is tested by address.
    auto ticked = [](KWindowBase* w) {
        for (KWindowBase* t : KWindowManager::s_vecTickDialog)
            if (t == w) return true;
        return false;
    };
    KTestDialog* top = m_ui.Dialog(0x0201, 900, 700, 200, 100, 2, 1);
    ASSERT_NE(top, nullptr);
    auto* page = static_cast<KDialogBase*>(top->AddClientWindow(u"KTestDialog", 150, 80, 100, 50, 0, 1));
    ASSERT_NE(page, nullptr);
    // Hidden first, so that the ShowWindow call below really changes its state and could have put
    // it on the list.
    page->m_bHidden = 1;

    top->ShowWindow(eShow_Display, 0);
    EXPECT_TRUE(ticked(top));
    page->ShowWindow(eShow_Display, 0);
    EXPECT_FALSE(ticked(page));  // a page is ticked through its dialog

    // The dialog at (900, 700) lies outside an 800 by 600 screen and is pulled back until its far
    // corner touches the screen's corner. The page below keeps (150, 80) even for a 10 by 10
    // screen, since its position is relative to its dialog.
    top->OnAdjustLayout(800, 600);
    EXPECT_EQ(top->m_nX, 600);  // 800 - 200
    EXPECT_EQ(top->m_nY, 500);  // 600 - 100
    page->OnAdjustLayout(10, 10);
    EXPECT_EQ(page->m_nX, 150);
    EXPECT_EQ(page->m_nY, 80);

    top->ShowWindow(eShow_Hide, 0);
    // Hiding has to take the dialog off the list again, or it would go on being ticked while it is
    // not shown.
    EXPECT_FALSE(ticked(top));
}
