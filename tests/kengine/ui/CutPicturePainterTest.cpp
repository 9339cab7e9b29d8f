// The cut-picture painter: the nine-piece walk on the recording renderer,
// the accessors' -1 and negative rules, the index checks and the back
// pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <tinyxml.h>

#include <string>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "ui/KLayoutReader.h"
#include "WindowTestSupport.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"

namespace {

// The tests paint through KSpellTileFun while an EngineTestRenderer records the draw calls, then
// compare those calls with pieces worked out by hand. DrawCutPic is static and is handed no
// renderer, so each test creates the recording one before it paints. PainterRecord builds the
// input and PainterPieces turns the recorded calls into plain numbers. The later tests go through
// a KSimplePicture and the painter it holds, which adds stored records, a current index and
// attached back and cover pictures; destroying the window must take those attached pictures with
// it.
const KColor kPainterWhite{255, 255, 255, 255};

// One drawn tile, in the order of the first eight recorded arguments. Width and height are the
// size of the source cut, before scaling: a 64 wide cut at scale 0.625 covers 40 pixels on the
// target.
struct PainterPiece {
    double srcX, srcY, dstX, dstY, width, height, scaleX, scaleY;
};

// Keeps the order of drawing, so a test can find a piece by row and column. The arguments from the
// ninth on (rotation, colour, alpha write, alpha reference, blend) are left out; the options test
// reads them itself.
std::vector<PainterPiece> PainterPieces(const EngineTestRenderer& renderer) {
    std::vector<PainterPiece> pieces;
    for (const auto& c : renderer.Calls("DrawTileName"))
        pieces.push_back({c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5], c.args[6], c.args[7]});
    return pieces;
}

// Both axes get the same cut and the same jamb, but the source origin is 10 across and 20 down. A
// walk that swapped the axes or dropped the origin would therefore show in srcX and srcY.
SCutPicData PainterRecord(float cut, float jamb) {
    SCutPicData r;
    r.m_strPicName = u"NWINDOW.UIBACK";
    r.m_fSrcX = 10.0f;
    r.m_fSrcY = 20.0f;
    r.m_fSrcWidth = cut;
    r.m_fSrcHeight = cut;
    r.m_fBorderX = jamb;
    r.m_fBorderY = jamb;
    return r;
}

}  // namespace

TEST(CutPicturePainterTest, A100SquareFromA64CutWithJambs28Is64PiecesWithTheLastRepeatScaled) {
    EngineTestRenderer renderer;
    SCutPicData record = PainterRecord(64.0f, 28.0f);
    KSpellTileFun::DrawCutPic(record, 0.0f, 0.0f, 100.0f, 100.0f, 1.0f, 1.0f, 0, kPainterWhite, 1, -1, 1);
    const auto pieces = PainterPieces(renderer);
    ASSERT_EQ(pieces.size(), 64u);
    // One run, the same across and down: position, source offset, size, scale.
    struct Step {
        // The sixth repeat starts at 68 and still reads 8 source pixels, but scale 0.5 makes it
        // end at 72, where the closing jamb begins (100 - 28). That jamb reads from source offset
        // 36, which is 64 - 28.
        double pos, src, size, scale;
    } const run[8] = {{0, 0, 28, 1},  {28, 28, 8, 1}, {36, 28, 8, 1}, {44, 28, 8, 1},
                      {52, 28, 8, 1}, {60, 28, 8, 1}, {68, 28, 8, 0.5}, {72, 36, 28, 1}};
    // Pieces come row by row, with the column changing fastest, so piece 8 * row + col takes its
    // horizontal values from run[col] and its vertical ones from run[row].
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
            const PainterPiece& p = pieces[size_t(8 * row + col)];
            EXPECT_EQ(p.dstX, run[col].pos);
            EXPECT_EQ(p.dstY, run[row].pos);
            EXPECT_EQ(p.srcX, 10 + run[col].src);
            EXPECT_EQ(p.srcY, 20 + run[row].src);
            EXPECT_EQ(p.width, run[col].size);
            EXPECT_EQ(p.height, run[row].size);
            EXPECT_EQ(p.scaleX, run[col].scale);
            EXPECT_EQ(p.scaleY, run[row].scale);
        }
}

// The axes are walked independently. With jambs 0, a 100 by 70 target splits into 64 + 36 across
// and 64 + 6 down, hence four pieces. With a 56 cut and jambs of 28 the middle is 0 wide, so just
// the four corners are drawn, the far ones at 100 - 28 = 72.
TEST(CutPicturePainterTest, SmallTargetsNoJambsAMissingMiddleAndScaleFollowTheWalk) {
    struct Case {
        const char* name;
        // Width and height are those of the target; cut, jamb and scale each apply to both axes.
        float cut, jamb, width, height, scale;
        std::vector<PainterPiece> expected;
    } const cases[] = {
        // No larger than the cut: no jambs, the whole cut scaled to fit.
        {"40 by 40", 64, 28, 40, 40, 1, {{10, 20, 0, 0, 64, 64, 40.0 / 64, 40.0 / 64}}},
        // Jambs 0: the whole cut repeated, the last repeat scaled.
        {"jambs 0",
         64,
         0,
         100,
         70,
         1,
         {{10, 20, 0, 0, 64, 64, 1, 1},
          {10, 20, 64, 0, 64, 64, 36.0 / 64, 1},
          {10, 20, 0, 64, 64, 64, 1, 6.0 / 64},
          {10, 20, 64, 64, 64, 64, 36.0 / 64, 6.0 / 64}}},
        // A cut exactly twice the jamb wide: no middle, the space stays empty.
        {"no middle",
         56,
         28,
         100,
         100,
         1,
         {{10, 20, 0, 0, 28, 28, 1, 1},
          {38, 20, 72, 0, 28, 28, 1, 1},
          {10, 48, 0, 72, 28, 28, 1, 1},
          {38, 48, 72, 72, 28, 28, 1, 1}}},
        // Scale 0.8: every piece at 80 %, placed at its unscaled offset.
        {"scale 0.8", 64, 0, 64, 64, 0.8f, {{10, 20, 0, 0, 64, 64, 0.8f, 0.8f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineTestRenderer renderer;
        SCutPicData record = PainterRecord(c.cut, c.jamb);
        KSpellTileFun::DrawCutPic(record, 0.0f, 0.0f, c.width, c.height, c.scale, c.scale, 0, kPainterWhite, 1, -1,
                                  1);
        const auto pieces = PainterPieces(renderer);
        // The loop below indexes the expected list with the same counter, so a different count has
        // to stop the test here.
        ASSERT_EQ(pieces.size(), c.expected.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pieces[i].srcX, c.expected[i].srcX);
            EXPECT_EQ(pieces[i].srcY, c.expected[i].srcY);
            EXPECT_EQ(pieces[i].dstX, c.expected[i].dstX);
            EXPECT_EQ(pieces[i].dstY, c.expected[i].dstY);
            EXPECT_EQ(pieces[i].width, c.expected[i].width);
            EXPECT_EQ(pieces[i].height, c.expected[i].height);
            // The scales may come from a division or from 0.8f, so they are compared as floats
            // with a small tolerance, while positions and sizes must match exactly.
            EXPECT_FLOAT_EQ(float(pieces[i].scaleX), float(c.expected[i].scaleX));
            EXPECT_FLOAT_EQ(float(pieces[i].scaleY), float(c.expected[i].scaleY));
        }
    }
}

TEST(CutPicturePainterTest, NothingIsDrawnForZeroAlphaEmptyNamesZeroSizesOrNonFiniteCuts) {
    EngineTestRenderer renderer;
    const KColor clear{0, 255, 255, 255};
    SCutPicData record = PainterRecord(64.0f, 28.0f);
    // The first member of KColor is the alpha, so this colour is white at alpha 0.
    KSpellTileFun::DrawCutPic(record, 0, 0, 100, 100, 1, 1, 0, clear, 1, -1, 1);
    KSpellTileFun::DrawCutPic(record, 0, 0, 0, 100, 1, 1, 0, kPainterWhite, 1, -1, 1);
    SCutPicData unnamed = PainterRecord(64.0f, 28.0f);
    unnamed.m_strPicName.Empty();
    KSpellTileFun::DrawCutPic(unnamed, 0, 0, 100, 100, 1, 1, 0, kPainterWhite, 1, -1, 1);
    // Comparisons with NaN are false, so a walk could not rely on its usual size and end tests;
    // the cut has to be turned away before it.
    SCutPicData notFinite = PainterRecord(NAN, 28.0f);
    KSpellTileFun::DrawCutPic(notFinite, 0, 0, 100, 100, 1, 1, 0, kPainterWhite, 1, -1, 1);
    // The four calls above share one renderer, so a single count covers them all.
    EXPECT_EQ(renderer.Count("DrawTileName"), 0u);

    // A negative jamb is set to 0 in the record.
    SCutPicData negative = PainterRecord(64.0f, -4.0f);
    // DrawCutPic takes the record by reference and corrects it in place. With the jamb at 0 the 64
    // cut fits the 64 target exactly, which gives one piece.
    KSpellTileFun::DrawCutPic(negative, 0, 0, 64, 64, 1, 1, 0, kPainterWhite, 1, -1, 1);
    EXPECT_EQ(negative.m_fBorderX, 0.0f);
    EXPECT_EQ(renderer.Count("DrawTileName"), 1u);
}

// The middle is about 56.01 - 56 = 0.01 wide and would need some 94,000 repeats to fill 944
// pixels. Near one million neighbouring floats are 0.0625 apart, so adding 0.01 leaves the
// position where it was, and a loop that waits for the position to reach the end would not finish.
TEST(CutPicturePainterTest, AMiddleThatNoLongerMovesThePositionEndsTheRun) {
    EngineTestRenderer renderer;
    SCutPicData record = PainterRecord(56.01f, 28.0f);
    record.m_fSrcHeight = 100.0f;  // one row: the target is not higher than the cut
    // At x = 1e6 a float step of 0.01 is lost: the walk must still end.
    KSpellTileFun::DrawCutPic(record, 1.0e6f, 0.0f, 1000.0f, 50.0f, 1, 1, 0, kPainterWhite, 1, -1, 1);
    // At most the two jambs and one middle piece.
    EXPECT_LE(renderer.Count("DrawTileName"), 3u);
    EXPECT_GE(renderer.Count("DrawTileName"), 1u);
}

TEST(CutPicturePainterTest, AccessorsReadWithMinusOneRefuseNegativeIndicesAndCheckSizeGrows) {
    KWindowBase owner;
    owner.m_nWidth = 120;
    owner.m_nHeight = 30;
    KSpellTileFun painter(&owner);
    // CheckSize answers 1 when it has added records. A 0 does not prove that the index exists: it
    // also comes back for a missing record when the second argument forbids growing, as with index
    // 3 below.
    EXPECT_EQ(painter.CheckSize(-1, 0), 0);
    EXPECT_EQ(painter.CheckSize(-1, 1), 1);  // an empty list gets one record
    EXPECT_EQ(painter.Count(), 1);
    EXPECT_EQ(painter.CheckSize(-1, 1), 0);
    EXPECT_EQ(painter.CheckSize(3, 0), 0);
    // Growing fills the gap as well: asking for index 3 with one record present leaves records 0
    // to 3.
    EXPECT_EQ(painter.CheckSize(3, 1), 1);
    EXPECT_EQ(painter.Count(), 4);
    EXPECT_EQ(painter.m_vecCutPic[3]->m_fSrcWidth, 120.0f);  // new records take the owner's size

    // Each accessor both stores and reads, depending on its argument. For CutPicX, -1 reads while
    // -5 is stored as 0; for the widths and jambs -5 and -2 read too. Zero is a real value and is
    // stored, as the CutPicHeight row shows.
    struct Case {
        const char* what;
        float (KSpellTileFun::*accessor)(int32_t, float);
        float store, afterStore, read, afterRead;
    } const cases[] = {
        {"CutPicX", &KSpellTileFun::CutPicX, 7, 7, -1, 7},
        {"CutPicX negative", &KSpellTileFun::CutPicX, -5, 0, -1, 0},
        {"CutPicY", &KSpellTileFun::CutPicY, 3, 3, -1, 3},
        {"CutPicWidth", &KSpellTileFun::CutPicWidth, 64, 64, -5, 64},
        {"CutPicHeight", &KSpellTileFun::CutPicHeight, 0, 0, -1, 0},
        {"CutPicJambWidth", &KSpellTileFun::CutPicJambWidth, 28, 28, -5, 28},
        {"CutPicJambHeight", &KSpellTileFun::CutPicJambHeight, 8, 8, -2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows work on record 1, which the growth to four records above has created.
        EXPECT_EQ((painter.*c.accessor)(1, c.store), c.afterStore);
        EXPECT_EQ((painter.*c.accessor)(1, c.read), c.afterRead);
        EXPECT_EQ((painter.*c.accessor)(-2, 5), -1.0f);  // refused, nothing stored
    }
    EXPECT_EQ(painter.AccessCutPic(-3), nullptr);
    // Index 9 is past the four records, so the list grows to ten before the value is stored.
    EXPECT_EQ(painter.CutPicX(9, 1), 1.0f);  // a missing record is created
    EXPECT_EQ(painter.Count(), 10);

    painter.CutPicSetName(2, KBasicString(u"NCOMPO.UIBUT"));
    painter.CutPicSetName(2, KBasicString());  // an empty name keeps the old one
    EXPECT_EQ(painter.m_vecCutPic[2]->m_strPicName, u"NCOMPO.UIBUT");
    // Record 12 does not exist yet: the list grows to 13, and the new record takes the name of
    // record 2.
    SCutPicData* copied = painter.FommatedbyEnabledValue(12, 2);
    EXPECT_EQ(copied->m_strPicName, u"NCOMPO.UIBUT");
    EXPECT_EQ(painter.Count(), 13);
    // Since CutPicSetName ignores an empty name, this call is the way to remove one.
    painter.ClearCutPicSetName(2);
    EXPECT_TRUE(painter.m_vecCutPic[2]->m_strPicName.IsEmpty());
}

TEST(CutPicturePainterTest, DrawSpellTileFillsACutOfZeroSkipsBadIndicesAndDrawsBackPicturesForTheCurrentOnly) {
    WindowTestScope ui;
    EngineTestRenderer renderer;
    auto* window = static_cast<KSimplePicture*>(KObject::CreateObject(u"KSimplePicture"));
    ASSERT_NE(window, nullptr);
    window->m_nWidth = 120;
    window->m_nHeight = 30;
    KSpellTileFun* painter = window->m_pSpellTile;
    ASSERT_NE(painter, nullptr);
    // Three records with a cut of 0, which stands for "not set yet": drawing replaces it with the
    // owner's size.
    painter->CreateCutPicDataSize(3, 0.0f, 0.0f);
    painter->CutPicSetName(0, KBasicString(u"NWINDOW.UIBACK"));
    painter->CutPicSetName(1, KBasicString(u"NWINDOW.UIBACK"));
    SBackPicPlacement place;
    place.x = 5;
    place.y = 6;
    KWindowBase* back = painter->AddBackPic(KBasicString(u"NWINDOW.BACK2"), place);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<KPictureBase*>(back)->m_bTextAlphaWrite, 1);
    // A back picture is no child of the window. It hangs on the painter alone, which draws it and
    // destroys it.
    EXPECT_EQ(back->m_pParent, nullptr);
    back->m_nWidth = 8;
    back->m_nHeight = 8;
    // Neither an unknown class name nor a class that is no window yields a picture.
    EXPECT_EQ(painter->AddBackPic(u"KNoSuchClass", KBasicString(), place), nullptr);
    EXPECT_EQ(painter->AddBackPic(u"KMaterial", KBasicString(), place), nullptr);

    // Without an index the current record, 0, is drawn and then the back picture. The cut becomes
    // 120 by 30, the same as the target, so the record takes one call and the back picture the
    // second.
    painter->DrawSpellTile(100.0f, 200.0f, 120.0f, 30.0f, 1, 1, 0, kPainterWhite, 0, -1, 1);
    EXPECT_EQ(painter->m_vecCutPic[0]->m_fSrcWidth, 120.0f);  // filled from the owner
    auto calls = renderer.Calls("DrawTileName");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text, u"NWINDOW.BACK2");
    EXPECT_EQ(calls[1].args[2], 105.0);  // from the painter's point
    EXPECT_EQ(calls[1].args[3], 206.0);

    renderer.ClearCalls();
    // This overload takes the record's index first. A bad index draws nothing and leaves the
    // current index alone.
    painter->DrawSpellTile(5, 0, 0, 120, 30, 1, 1, 0, kPainterWhite, 0, -1, 1);  // 3 records: nothing
    EXPECT_EQ(renderer.Count("DrawTileName"), 0u);
    EXPECT_EQ(painter->m_nDrawIndex, 0);
    painter->DrawSpellTile(1, 0, 0, 120, 30, 1, 1, 0, kPainterWhite, 0, -1, 1);  // not current: no back
    calls = renderer.Calls("DrawTileName");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, u"NWINDOW.UIBACK");
    EXPECT_EQ(painter->m_nDrawIndex, 0);

    KColor white = kPainterWhite;
    // Drawing a state picture must not leave its index behind, or the next plain draw would show
    // the wrong record and lose the back pictures.
    window->DrawCacheBackPic(1, 0, 0, 1, 1, 0, &white, 0, -1, 1);  // a state picture
    EXPECT_EQ(painter->m_nDrawIndex, 0);  // the next plain draw is the current picture again

    window->Destroy();
    EXPECT_TRUE(back->IsDestroyed());
}

namespace {

// A layout element naming one cut size for both directions.
float LayoutCutOf(KSimplePicture* window, const char* value, KLogCapture& log) {
    const std::string xml = std::string("<P CutPicSet=\"NWINDOW.UIBACK\" CutPicWidth=\"") + value +
                            "\" CutPicHeight=\"" + value + "\"/>";
    TiXmlDocument document;
    // No row of the table expects -2, so a layout text that does not parse fails the comparison in
    // the caller.
    if (!LayoutParseText(document, xml.c_str(), u"cut")) return -2.0f;
    // Back to a 24 cut before each reading: the window is used again for every case, and a refused
    // value shows as 24 instead of the previous case's cut.
    window->m_pSpellTile->CreateCutPicDataSize(1, 24.0f, 24.0f);
    log.Clear();
    XMLSetCutPicProperties(window, 0, document.RootElement());
    return window->m_pSpellTile->m_vecCutPic[0]->m_fSrcWidth;
}

}  // namespace

TEST(CutPicturePainterTest, LayoutCutsBelowOnePixelAreRefusedAndTheWalkCapsItsPieces) {
    WindowTestScope ui;
    EngineTestRenderer renderer;
    auto* window = static_cast<KSimplePicture*>(KObject::CreateObject(u"KSimplePicture"));
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* value;
        float kept;         // the cut the painter holds after reading
        bool refused;       // a log line names the value
        size_t pieces;      // pieces drawn over a 200 x 200 target, jambs 0
    };
    // With jambs 0 a run has ceil(200 / cut) pieces and the target takes the square of that. A cut
    // of 13 gives 15.4, so 16 per run and 256 in all. The cut of 1 needs 40,000 pieces, which must
    // still fit under the cap.
    const Case cases[] = {
        {"0.001", 24.0f, true, 81},  // the default cut stays: ceil(200/24) = 9 per run
        {"0.5", 24.0f, true, 81},
        {"1", 1.0f, false, 200 * 200},
        {"13", 13.0f, false, 16 * 16},
        {"24", 24.0f, false, 9 * 9},
        {"64", 64.0f, false, 4 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        KLogCapture log;
        EXPECT_EQ(LayoutCutOf(window, c.value, log), c.kept);
        EXPECT_EQ(window->m_pSpellTile->m_vecCutPic[0]->m_fSrcHeight, c.kept);
        EXPECT_EQ(log.Contains(u"\"CutPicWidth\""), c.refused) << log.Dump();
        EXPECT_EQ(log.Contains(u"\"CutPicHeight\""), c.refused) << log.Dump();
        renderer.ClearCalls();
        SCutPicData& record = *window->m_pSpellTile->m_vecCutPic[0];
        // Jambs would split the cut and change the count, so they are cleared to let the whole cut
        // repeat.
        record.m_fBorderX = record.m_fBorderY = 0.0f;
        KSpellTileFun::DrawCutPic(record, 0.0f, 0.0f, 200.0f, 200.0f, 1, 1, 0, kPainterWhite, 1, -1, 1);
        EXPECT_EQ(renderer.Count("DrawTileName"), c.pieces);
    }
    // A cut set by code below one pixel: the walk stops at its cap.
    SCutPicData tiny = PainterRecord(0.001f, 0.0f);
    renderer.ClearCalls();
    KSpellTileFun::DrawCutPic(tiny, 0.0f, 0.0f, 200.0f, 200.0f, 1, 1, 0, kPainterWhite, 1, -1, 1);
    EXPECT_EQ(renderer.Count("DrawTileName"), size_t(KSpellTileFun::kMaxPiecesPerDraw));
}

// The render options reach every piece unchanged; a given record replaces
// the one at its index; cover pictures are kept and destroyed with the
// painter but never drawn, and back pictures are drawn only while shown.
TEST(CutPicturePainterTest, OptionsPassThroughRecordsAreReplacedAndCoversAreKeptUndrawn) {
    WindowTestScope ui;
    EngineTestRenderer renderer;
    auto* window = static_cast<KSimplePicture*>(KObject::CreateObject(u"KSimplePicture"));
    ASSERT_NE(window, nullptr);
    window->m_nWidth = 64;
    window->m_nHeight = 64;
    KSpellTileFun* painter = window->m_pSpellTile;
    ASSERT_NE(painter, nullptr);

    // The painter takes over the record passed in: the same pointer comes back, and the test does
    // not delete it.
    auto* given = new SCutPicData(PainterRecord(64.0f, 0.0f));
    EXPECT_EQ(painter->AccessCutPic(0, given), given);
    EXPECT_EQ(painter->AccessCutPic(0), given);
    EXPECT_EQ(painter->AccessCutPic(-1, new SCutPicData()), nullptr) << "refused, and not leaked";

    SBackPicPlacement place;
    place.x = 3;
    place.y = 4;
    place.width = 16;
    place.height = 12;
    place.jambWidth = 2;
    place.jambHeight = 1;
    KWindowBase* cover = painter->AddCoverPic(KBasicString(u"NWINDOW.COVER"), place);
    KWindowBase* back = painter->AddBackPic(u"KSimplePicture", KBasicString(u"NWINDOW.BACK"), place);
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(painter->m_vecCoverPic.Count(), 1);
    EXPECT_EQ(painter->m_vecBackPic.Count(), 1);
    EXPECT_EQ(static_cast<KPictureBase*>(back)->m_bTextAlphaWrite, 0) << "only the KSimplePicture form sets it";
    // The placement's cut rectangle starts at its position.
    const SCutPicData* placed = back->m_pSpellTile->AccessCutPic();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_strPicName, u"NWINDOW.BACK");
    EXPECT_EQ((std::vector<float>{placed->m_fSrcX, placed->m_fSrcY, placed->m_fSrcWidth, placed->m_fSrcHeight,
                                  placed->m_fBorderX, placed->m_fBorderY}),
              (std::vector<float>{3, 4, 16, 12, 2, 1}));
    EXPECT_EQ(back->m_nX, 3);
    EXPECT_EQ(back->m_nY, 4);
    back->m_nWidth = 16;
    back->m_nHeight = 12;
    // The cover gets a size too, so its absence from the calls below cannot come from an empty
    // rectangle.
    cover->m_nWidth = 16;
    cover->m_nHeight = 12;

    const KColor tint{200, 10, 20, 30};
    // The cut equals the 64 by 64 target, so the record takes one call. Each option has a value of
    // its own, so a swapped pair would show.
    painter->DrawSpellTile(10.7f, 20.2f, 64.0f, 64.0f, 1, 1, 5, tint, 1, 77, 2);
    auto calls = renderer.Calls("DrawTileName");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, u"NWINDOW.UIBACK");
    EXPECT_EQ((std::vector<double>(calls[0].args.begin() + 8, calls[0].args.end())),
              (std::vector<double>{5, double(tint.ToARGB()), 1, 77, 2}))
        << "rotation, colour, alpha write, alpha reference, blend";
    EXPECT_EQ(calls[1].text, u"NWINDOW.BACK") << "the back picture, not the cover";
    EXPECT_EQ(calls[1].args[2], 10.0 + 3) << "the painter's point truncated";
    EXPECT_EQ(calls[1].args[3], 20.0 + 4);

    back->m_bHidden = 1;
    renderer.ClearCalls();
    painter->DrawSpellTile(0, 0, 64, 64, 1, 1, 0, kPainterWhite, 0, -1, 1);
    calls = renderer.Calls("DrawTileName");
    ASSERT_EQ(calls.size(), 1u) << "a hidden back picture is not drawn";
    EXPECT_EQ(calls[0].text, u"NWINDOW.UIBACK");

    window->Destroy();
    EXPECT_TRUE(cover->IsDestroyed());
    EXPECT_TRUE(back->IsDestroyed());
}
