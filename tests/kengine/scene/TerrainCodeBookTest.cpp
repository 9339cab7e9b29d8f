// The terrain material code book: reading "TERRAIN.sav", the registry, the
// cell codes, the footstep table and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "TerrainWriter.h"
#include "files/Archive.h"
#include "files/KSystemConfig.h"
#include "resources/KMaterial.h"
#include "scene/TerrainMaterialRiri.h"

using GameTreeWriter::Bytes;
using GameTreeWriter::CodeBookRecord;

namespace {

// Must name the same place as the folder set in SetUp plus the name Load opens, "TERRAIN", with
// ".sav" added. Change one without the others and the manager looks for a file that was never
// written.
constexpr const char* kCodeBookFile = "RiriData/ClientSide1/MatCodeBook/TERRAIN.sav";

// The resource manager over a tree with the sample packages (the atlases
// among them) and the archive manager reading its code-book folder.
class CodeBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The packages have to be on disk before a book loads, since an atlas that is not found is
        // registered under another material's name.
        m_Env.WriteSamplePackages();
        KSystemConfig::Instance()->m_pszMatCodeBookPath = u"..\\RiriData\\ClientSide1\\MatCodeBook\\";
        ASSERT_EQ(CArchiveManager::Instance()->Init(), 0);
        m_pBook = m_Singletons.Fresh<CTerrainMaterialRiri>();
    }
    // GoogleTest calls this before the fixture's members are destroyed, so the archive manager
    // goes while the file tree and the singleton scope still exist.
    void TearDown() override { CArchiveManager::Destroy(); }

    // Returns the manager's own result, 0 or -1. The manager reads a given file once, so a second
    // Load needs Fresh() first or the new bytes are not looked at.
    int Load(const Bytes& file) {
        m_Env.Tree().Write(kCodeBookFile, file);
        return m_pBook->OpenMaterialCodeBook(KBasicString(u"TERRAIN"));
    }
    // Repoints m_pBook to a new, empty manager. Pointers and references taken from the earlier one
    // should not be used afterwards; copy out what is to be compared.
    CTerrainMaterialRiri* Fresh() { return m_pBook = m_Singletons.Fresh<CTerrainMaterialRiri>(); }

    // Declared first, so it is built before the singleton scope and destroyed after it: the file
    // tree outlives the objects that read from it.
    RecordTestEnvironment m_Env;
    KSingletonScope m_Singletons;
    // A borrowed pointer into the singleton scope; the fixture does not delete it.
    CTerrainMaterialRiri* m_pBook = nullptr;
};

// Cuts each UTF-16 unit down to one char, which is enough for the ASCII names used here. Names
// beyond that range could come out equal although they differ.
std::string CodeBookNarrow(const KBasicString& s) {
    std::string out;
    for (char16_t c : std::u16string_view(s.c_str())) out += char(c);
    return out;
}

// Everything the registry holds, as text, to compare two loads.
std::string CodeBookSnapshot(const CTerrainMaterialRiri& b) {
    std::string out;
    for (const KBasicString& s : b.m_vecstrPaintMaterialPkgName) out += "paint " + CodeBookNarrow(s) + "\n";
    for (int32_t t : b.m_vecnCodeBookType) out += "type " + std::to_string(t) + "\n";
    for (const KBasicString& s : b.m_vecstrElementName) out += "element " + CodeBookNarrow(s) + "\n";
    // Group names and group element lists run in parallel, so one index walks both.
    for (int32_t g = 0; g < b.m_vecstrGroupName.Count(); ++g) {
        out += "group " + CodeBookNarrow(b.m_vecstrGroupName[g]);
        for (int32_t e : b.m_vecoGroupElement[g]->m_vecnElement) out += " " + std::to_string(e);
        out += "\n";
    }
    for (const KMatCodeBook* book : b.m_vecpCodeBook) {
        // Extras enter as a count, so two loads that differ just in the values of the extras give
        // the same text.
        out += "book " + CodeBookNarrow(book->m_ResName.m_strFullName) + " extras " +
               std::to_string(book->m_vecExtra.Count()) + " reserved " + std::to_string(book->m_nReserved) + "\n";
        for (const SGridTVertexCode* c : book->m_vecpCode) {
            out += " code " + CodeBookNarrow(c->strCode) + " " + std::to_string(c->wTile) + "/" +
                   std::to_string(c->wRow) + "/" + std::to_string(c->wRotation) + "/" + std::to_string(c->wOrdinal) +
                   "/" + std::to_string(c->wCodeBook);
            // std::to_string prints six decimals, so corner differences below about 0.000001 do
            // not show in the comparison.
            for (const auto& uv : c->uv) out += " " + std::to_string(uv[0]) + "," + std::to_string(uv[1]);
            out += "\n";
        }
    }
    return out;
}

TEST_F(CodeBookTest, PlainAndCompressedFilesGiveTheSameRegistry) {
    const Bytes body = GameTreeWriter::CodeBookBody(GameTreeWriter::SampleCodeBooks());
    ASSERT_EQ(Load(GameTreeWriter::BuildCodeBookFile(4999, body)), 0);
    EXPECT_EQ(m_pBook->m_nCodeBookFileVersion, 4999);
    // Kept as a string because Fresh() replaces the manager it was taken from.
    const std::string plain = CodeBookSnapshot(*m_pBook);
    Fresh();
    ASSERT_EQ(Load(GameTreeWriter::BuildCodeBookFile(5000, body)), 0);
    EXPECT_EQ(CodeBookSnapshot(*m_pBook), plain);

    const CTerrainMaterialRiri& b = *m_pBook;
    ASSERT_EQ(b.m_vecstrPaintMaterialPkgName.Count(), 4);
    EXPECT_TRUE(b.m_vecstrPaintMaterialPkgName[1] == u"TERRAIN.ROCK");
    EXPECT_TRUE(b.m_vecstrPaintMaterialPkgName[3] == u"TERRAIN.000");  // the hole, appended
    ASSERT_EQ(b.m_vecstrElementName.Count(), 4);  // Grass, Sand, Rock, Hole
    EXPECT_TRUE(b.m_vecstrElementName[2] == u"Rock");
    EXPECT_EQ(m_pBook->GetMaterialIndexID(KBasicString(u"Hole")), 3);
    ASSERT_EQ(b.m_vecstrGroupName.Count(), 3);
    EXPECT_EQ(b.m_vecoGroupElement[1]->m_vecnElement.Count(), 2);  // Dry: Sand and Rock
    EXPECT_EQ(b.m_vecpCodeBook[1]->m_nReserved, 0);                 // read and dropped
    EXPECT_EQ(b.m_vecpCodeBook[1]->m_vecExtra[0].v[3], 4u);
    EXPECT_EQ(b.m_vecoElementTexRect[1].uv[0][1], 0.5078125f);     // B's base tile in rows 2-3
    // Tiles are a quarter of the atlas wide and drawn in by 1/128 = 0.0078125 on each side: 0.25 -
    // 0.0078125 = 0.2421875 here, and 0.5 + 0.0078125 = 0.5078125 for the low v above.
    EXPECT_EQ(b.m_vecoElementTexRect[1].uv[2][0], 0.2421875f);
    EXPECT_EQ(b.m_vecoElementTexRect[1].uv[2][1], 0.7421875f);
    // Element numbers are not paint material numbers: Grass and Sand are elements 0 and 1 but
    // share paint material 0, so Rock is element 2 in paint material 1.
    EXPECT_EQ(m_pBook->GetElementIndexID(KBasicString(u"Sand")), 1);
    EXPECT_EQ(b.m_vecpCodeBook[2]->m_vecpCode.Count(), 14);

    // The atlases load through the paint materials.
    KMaterial* grass = m_pBook->GetTerrainMaterial(0);
    ASSERT_NE(grass, nullptr);
    EXPECT_TRUE(grass->GetFullName() == u"TERRAIN.GRASS");
    EXPECT_EQ(m_pBook->GetTerrainMaterial(99), grass);  // beyond the list: paint material 0
    KMaterial* rock = m_pBook->GetMaterialbyEleID(2);
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(rock->GetFullName() == u"TERRAIN.ROCK");
    // The four elements are 0 to 3, so 4 is the first number past the end. This lookup answers
    // null there, where GetTerrainMaterial falls back to paint material 0.
    EXPECT_EQ(m_pBook->GetMaterialbyEleID(4), nullptr);
}

TEST_F(CodeBookTest, EveryCodeHasTheAtlasCornersOfItsTileRowAndRotation) {
    const Bytes body = GameTreeWriter::CodeBookBody(GameTreeWriter::SampleCodeBooks());
    ASSERT_EQ(Load(GameTreeWriter::BuildCodeBookFile(5000, body)), 0);
    int checked = 0;
    for (const KMatCodeBook* book : m_pBook->m_vecpCodeBook) {
        for (const SGridTVertexCode* c : book->m_vecpCode) {
            // Column 0 of the atlas; rows 1, 2, 3 from v = 0, 0.25, 0.5; row 4 wraps to v -0.25..0.
            const double vLow[5] = {0, 0.0, 0.25, 0.5, -0.25};
            const double u0 = 1.0 / 128, u1 = 0.25 - 1.0 / 128;
            // Row 2, for example, gives v0 = 0.25 + 0.0078125 = 0.2578125 and v1 = 0.5 - 0.0078125
            // = 0.4921875.
            const double v0 = vLow[c->wRow] + 1.0 / 128, v1 = vLow[c->wRow] + 0.25 - 1.0 / 128;
            const double base[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            for (int k = 0; k < 4; ++k) {
                // Rotation r moves the base corners r places on: with r = 1, corner 0 takes base
                // corner (0 - 1 + 4) % 4 = 3. The + 4 is needed because % keeps the sign of a
                // negative left side in C++.
                const int from = (k - c->wRotation + 4) % 4;
                EXPECT_FLOAT_EQ(c->uv[k][0], float(base[from][0])) << CodeBookNarrow(c->strCode) << " corner " << k;
                EXPECT_FLOAT_EQ(c->uv[k][1], float(base[from][1])) << CodeBookNarrow(c->strCode) << " corner " << k;
            }
            // The hole book, like the rock book, names no B element: its
            // code of the missing element repeats the rock book's key.
            const bool repeated = c->wCodeBook == 3 && c->strCode == u"0-990-990-990-99";
            EXPECT_EQ(c->wOrdinal, repeated ? 1 : 0) << CodeBookNarrow(c->strCode) << " book " << c->wCodeBook;
            ++checked;
        }
    }
    // Guards against loops that ran over empty lists and so checked nothing: the four books hold
    // 2, 2, 14 and 2 codes, 20 in all.
    EXPECT_EQ(checked, 2 + 2 + 14 + 2);
    // Row 4 spans v -0.25 .. 0 before the inset.
    const SGridTVertexCode* row4 = m_pBook->m_vecpCodeBook[2]->m_vecpCode[10];
    EXPECT_EQ(row4->wRow, 4);
    EXPECT_FLOAT_EQ(row4->uv[0][1], -0.25f + 0.0078125f);
    EXPECT_FLOAT_EQ(row4->uv[2][1], -0.0078125f);
    // A book's missing element is encoded as -99.
    EXPECT_TRUE(m_pBook->m_vecpCodeBook[1]->m_vecpCode[1]->strCode == u"0-990-990-990-99");
}

TEST_F(CodeBookTest, KeysAndOrdinalsCountEarlierCodesOfTheSameCorners) {
    // Numbers below ten get a leading zero and larger ones stand bare: 3, 12, 256, 7 become 03,
    // 12, 256, 07. By the same rule -99 becomes 0-99, which matches the missing element's key,
    // 0-99 four times over.
    EXPECT_TRUE(CTerrainMaterialRiri::EncodeNumber(3, 12, 256, 7) == u"0312256" u"07");
    KMatCodeBook* book = LevelTestMaps::SingleCodeBook(u"TERRAIN.GRASS", u"Grass", nullptr);
    ASSERT_EQ(m_pBook->AddTexture(book), 0);
    SGridTVertexCode code;
    // Both passes use identical arguments. The ordinal still rises from 1 to 2 because the call
    // appends its code to the book, where the next call counts it.
    for (uint16_t want : {1, 2}) {  // the book's own (0,0,0,0) code holds ordinal 0
        ASSERT_EQ(m_pBook->MakeGridTVertexCode(book, 0, 0, 0, 0, 0, 2, 5, 2, 0, &code), 0);
        EXPECT_EQ(code.wOrdinal, want);
    }
    EXPECT_FLOAT_EQ(code.uv[0][0], 0.25f - 0.0078125f);  // rotation 2: corner 0 takes C2
    EXPECT_FLOAT_EQ(code.uv[0][1], 0.5f - 0.0078125f);
    KLogCapture log;
    // Corner numbers may go up to 256, so 257 is the smallest one refused.
    EXPECT_EQ(m_pBook->MakeGridTVertexCode(book, 0, 257, 0, 0, 0, 0, 1, 1, 0), -1);
    EXPECT_TRUE(log.Contains(u"Out of the top bound of Single Element."));
    // Two codes from AddTexture and two from the loop; the refused call must leave nothing behind.
    EXPECT_EQ(book->m_vecpCode.Count(), 4);
}

TEST_F(CodeBookTest, MissingAtlasesDuplicatesAndRepeatedFilesKeepTheListsAligned) {
    CodeBookRecord missing;
    missing.resource = u"TERRAIN.NOSUCH";
    missing.elementType = 0;
    missing.aElement = u"Mud";
    CodeBookRecord again = GameTreeWriter::SampleCodeBooks()[0];
    again.aElement = u"Other";
    again.bElement = u"";
    std::vector<CodeBookRecord> books = GameTreeWriter::SampleCodeBooks();
    // Put in the middle on purpose: if the book without an atlas were skipped, ROCK and the books
    // after it would move down one index.
    books.insert(books.begin() + 1, missing);
    books.push_back(again);  // the same atlas as book 0
    ASSERT_EQ(Load(GameTreeWriter::BuildCodeBookFile(5000, GameTreeWriter::CodeBookBody(books))), 0);
    const CTerrainMaterialRiri& b = *m_pBook;
    // Six records go in and five are listed. The missing atlas keeps its slot under a substitute
    // name, while the second book over the GRASS atlas is dropped.
    ASSERT_EQ(b.m_vecstrPaintMaterialPkgName.Count(), 5);
    EXPECT_TRUE(b.m_vecstrPaintMaterialPkgName[1] == u"SYS.005");
    EXPECT_EQ(b.m_vecpPaintMaterial.Count(), 5);
    EXPECT_EQ(b.m_vecoBlendElement.Count(), 5);
    EXPECT_EQ(b.m_vecpCodeBook.Count(), 5);
    // The dropped book must not leave its element behind either, or an element would exist with no
    // book to draw it from.
    EXPECT_EQ(m_pBook->GetElementIndexID(KBasicString(u"Other")), CTerrainMaterialRiri::kNoElement);
    EXPECT_EQ(b.m_vecoBlendElement[3]->A.Element == u"Grass", true);  // the double book, index 3
    const std::string before = CodeBookSnapshot(b);
    EXPECT_EQ(m_pBook->OpenMaterialCodeBook(KBasicString(u"ANOTHER")), 0);  // the same file: read once
    EXPECT_EQ(CodeBookSnapshot(b), before);
    EXPECT_TRUE(m_pBook->GetTerrainMaterialName(99) == u"TERRAIN.GRASS");  // beyond the list: paint material 0
}

// A double-element book over elements no single book registered has no cell
// codes; it is listed (its paint index is taken) and the books after it load.
TEST_F(CodeBookTest, ABookOverUnknownElementsHasNoCodesAndTheBooksAfterItLoad) {
    CodeBookRecord unknown;
    unknown.resource = u"TERRAIN.NOSUCH";
    // Type 1 is a double-element book. It refers to elements that single books (type 0) register
    // and registers none itself, so Mud and Clay stay unknown.
    unknown.elementType = 1;
    unknown.aElement = u"Mud";
    unknown.bElement = u"Clay";
    std::vector<CodeBookRecord> books = GameTreeWriter::SampleCodeBooks();
    // Placed first, so the sample books all have to load after it and their indexes move up by
    // one: GRASS is book 1 here.
    books.insert(books.begin(), unknown);
    KLogCapture log;
    ASSERT_EQ(Load(GameTreeWriter::BuildCodeBookFile(5000, GameTreeWriter::CodeBookBody(books))), 0) << log.Dump();
    const CTerrainMaterialRiri& b = *m_pBook;
    ASSERT_EQ(b.m_vecpCodeBook.Count(), int32_t(books.size()));
    EXPECT_EQ(b.m_vecpCodeBook[0]->m_vecpCode.Count(), 0);
    EXPECT_EQ(b.m_vecpCodeBook[1]->m_vecpCode.Count(), 2);  // GRASS: Grass and Sand
    EXPECT_NE(m_pBook->GetElementIndexID(KBasicString(u"Grass")), CTerrainMaterialRiri::kNoElement);
    EXPECT_EQ(m_pBook->GetElementIndexID(KBasicString(u"Mud")), CTerrainMaterialRiri::kNoElement);
    EXPECT_EQ(log.Count(u"book 0 (TERRAIN.NOSUCH) names no registered element and has no cell codes"), 1u) << log.Dump();
}

// Keeps the first cut bytes; cut must not exceed the body's size.
Bytes CodeBookDamaged(const Bytes& body, size_t cut) { return Bytes(body.begin(), body.begin() + long(cut)); }

TEST_F(CodeBookTest, DamagedFilesFailWithACodeAndALogLine) {
    const Bytes good = GameTreeWriter::CodeBookBody(GameTreeWriter::SampleCodeBooks());
    GameTreeWriter::ArchiveBlock wrongTag, zero, longString, oddString, hugeExtras;
    // The tag lacks its last three letters and the count is plausible, so the tag alone is what is
    // wrong.
    wrongTag.String(u"KMATCODEBOOK").U32(1);
    zero.String(u"KMATCODEBOOKTAG").U32(0);
    // 5000 stands where the first string's length belongs. Lengths count bytes, so this announces
    // 2500 UTF-16 units.
    longString.String(u"KMATCODEBOOKTAG").U32(1).U32(5000);
    // Three bytes cannot hold whole two-byte units, although the announced length and the data
    // agree.
    oddString.String(u"KMATCODEBOOKTAG").U32(1).U32(3).U8(1).U8(2).U8(3);
    hugeExtras.String(u"KMATCODEBOOKTAG").U32(1).String(u"KMatCodeBook").String(u"TERRAIN.GRASS").U32(0).U32(0);
    // The record is well formed up to its extras count, which promises 0x40000000 entries with no
    // data behind it.
    hugeExtras.String(u"A").String(u"G").String(u"").String(u"").U32(0x40000000);
    // An Lzma86 header that announces more than 64 MiB.
    Bytes bigLzma = {0, 0x5D, 0, 0, 0x80, 0};
    // Appends the unpacked size, low byte first. It is 67108865, one byte over 64 MiB, so a limit
    // that is off by one shows up.
    for (uint64_t size = (64ull << 20) + 1, i = 0; i < 8; ++i) bigLzma.push_back(uint8_t(size >> (8 * i)));
    bigLzma.resize(bigLzma.size() + 32, 0);
    // Assembled by hand because BuildCodeBookFile takes the unpacked body, and here the packed
    // stream itself is the damaged part. The version is stored low byte first: 0x88, 0x13 is
    // 0x1388.
    Bytes bigFile(GameTreeWriter::kCodeBookHeaderSize, 0);
    bigFile[0] = 0x88, bigFile[1] = 0x13;  // 5000
    bigFile.insert(bigFile.end(), bigLzma.begin(), bigLzma.end());
    // 258 single books: element 257 has no cell code.
    std::vector<CodeBookRecord> many;
    for (int i = 0; i < 258; ++i) {
        CodeBookRecord r;
        // The two letters make the names distinct: i = 0 gives BAA, i = 257 gives BXJ. Distinct
        // atlases matter because a repeated one is dropped and the element count would fall short.
        r.resource = u"TERRAIN.B" + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(1, char16_t(u'A' + i / 26));
        // A new element per book, so book i registers element i and the last one gets number 257.
        r.aElement = u"E" + r.resource;
        many.push_back(r);
    }
    struct Case {
        const char* what;
        Bytes file;
        size_t registered;  // books left registered
    } cases[] = {
        {"wrong tag", GameTreeWriter::BuildCodeBookFile(4999, wrongTag.bytes()), 0},
        {"zero count", GameTreeWriter::BuildCodeBookFile(4999, zero.bytes()), 0},
        {"cut in the second book", GameTreeWriter::BuildCodeBookFile(4999, CodeBookDamaged(good, 200)), 1},
        {"string over 1024 units", GameTreeWriter::BuildCodeBookFile(4999, longString.bytes()), 0},
        {"odd string", GameTreeWriter::BuildCodeBookFile(4999, oddString.bytes()), 0},
        {"extras past the data", GameTreeWriter::BuildCodeBookFile(5000, hugeExtras.bytes()), 0},
        {"lzma86 above 64 MiB", bigFile, 0},
        // The failing book is listed already when its codes are made; it has none.
        {"element above 256", GameTreeWriter::BuildCodeBookFile(5000, GameTreeWriter::CodeBookBody(many)), 258},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager per case, so that neither books nor the read-once rule carry over from the
        // case before.
        Fresh();
        KLogCapture log;
        EXPECT_EQ(Load(c.file), -1);
        EXPECT_GE(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
        EXPECT_TRUE(log.Contains(u"refused")) << log.Dump();
        // A failed load is not rolled back: books read before the damage stay registered, as the
        // cut file shows with its one complete book.
        EXPECT_EQ(size_t(m_pBook->m_vecpCodeBook.Count()), c.registered);
    }
}

TEST_F(CodeBookTest, FootstepsNameTheEffectOfEachElement) {
    ASSERT_EQ(Load(GameTreeWriter::BuildCodeBookFile(5000, GameTreeWriter::CodeBookBody(GameTreeWriter::SampleCodeBooks()))), 0);
    // Line ends are mixed on purpose: the Grass line ends in CR LF, and its effect name must come
    // out without the CR.
    m_Env.Tree().Write("RiriData/ClientSide/TerrainFootstep.dat",
                       GameTreeWriter::Utf16Text(u"Grass\tFS_GRASS\r\nRock\tFS_ROCK\tEXTRA\nSand FS_SAND\nLava\tFS_LAVA\n"
                                                 u"Sand\tFS_SAND"));
    KLogCapture log;
    // Has to follow the code book, since lines are matched against the registered element names
    // and the table gets one entry per element.
    m_pBook->LoadFootstepData();
    ASSERT_EQ(m_pBook->m_vecstrFootstepPkgName.Count(), 4);  // Grass, Sand, Rock, Hole
    EXPECT_TRUE(m_pBook->m_vecstrFootstepPkgName[0] == u"FS_GRASS");
    EXPECT_TRUE(m_pBook->m_vecstrFootstepPkgName[3].IsEmpty());      // no line for the hole
    EXPECT_TRUE(m_pBook->m_vecstrFootstepPkgName[1] == u"FS_SAND");  // the last line, without its line feed
    EXPECT_TRUE(m_pBook->m_vecstrFootstepPkgName[2].IsEmpty());      // three tokens: ignored
    // An unknown element costs one log line and does not stop the reading: the Sand line after it
    // still takes effect.
    EXPECT_EQ(log.Count(u"CTerrainMaterialRiri::LoadFootstepData() Error! Lava not exist!"), 1u);
}

TEST_F(CodeBookTest, TheTextDumpListsPaintMaterialsAndBlendElementsInUtf16) {
    std::vector<CodeBookRecord> books = GameTreeWriter::SampleCodeBooks();
    books.resize(1);
    CodeBookRecord odd;  // names with "%", and (below) a type the dump has no word for
    odd.resource = u"TERRAIN.ROCK";
    odd.aElement = u"100%s";
    // Printed literally only if names are passed as arguments; inside a format string, "%d" and
    // "%s" would be taken as conversions.
    odd.aGroup = u"%d";
    books.push_back(odd);
    ASSERT_EQ(Load(GameTreeWriter::BuildCodeBookFile(5000, GameTreeWriter::CodeBookBody(books))), 0);
    ASSERT_EQ(m_pBook->m_vecnCodeBookType.Count(), 2);
    // Changed after loading, so the loader never meets this type. The dump then starts the line at
    // "GroupA" with no words for the type.
    m_pBook->m_vecnCodeBookType[1] = 5;
    m_pBook->SaveMatCodeBookTEXT();
    const std::vector<uint8_t> bytes = m_Env.Tree().Read("RiriData/ClientSide1/MatCodeBook/Terrain.txt");
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the UTF-16 byte order mark for low byte first, which is also how the loop below
    // joins the pairs.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | (bytes[i + 1] << 8));
    EXPECT_EQ(text,
              u"[m_vecstrPaintMaterialPkgName  0] = TERRAIN.GRASS\n"
              u"[m_vecstrPaintMaterialPkgName  1] = TERRAIN.ROCK\n"
              u"[m_vecoBlendElement  0] = Single Element, GroupA = Green, ElementA = Grass, GroupB = Dry, "
              u"ElementB = Sand\n"
              u"GroupA = %d, ElementA = 100%s, GroupB = , ElementB = \n");
}

// Start-up: without the list in the system configuration the manager fails;
// with it each listed file is read and then the footstep table; a file that
// cannot be read ends the list and leaves the footsteps unread, and start-up
// goes on.
TEST_F(CodeBookTest, InitReadsTheListedFilesThenTheFootstepsAndNeedsTheList) {
    // Written before the first Init, so the empty footstep table there comes from the missing list
    // and not from a missing file.
    m_Env.Tree().Write("RiriData/ClientSide/TerrainFootstep.dat", GameTreeWriter::Utf16Text(u"Grass\tFS_GRASS\n"));
    {
        KLogCapture log;
        EXPECT_EQ(m_pBook->Init(), -1);
        EXPECT_TRUE(log.Contains(u"MATCODEBOOKLOADPACKAGELIST")) << log.Dump();
        EXPECT_EQ(m_pBook->m_vecstrFootstepPkgName.Count(), 0);
    }
    KSystemConfig* config = KSystemConfig::Instance();
    const KBasicString list(u"MATCODEBOOKLOADPACKAGELIST");
    // The section is created first, then the entry is stored in it. The value is the bare name,
    // without folder or extension.
    ASSERT_EQ(config->SetSectionValue(list), 0);
    ASSERT_EQ(config->SetVarValue(list, KBasicString(u"LOADCODEBOOK0000"), KBasicString(u"TERRAIN")), 0);

    m_Env.Tree().Write(kCodeBookFile, GameTreeWriter::BuildCodeBookFile(
                                          5000, GameTreeWriter::CodeBookBody(GameTreeWriter::SampleCodeBooks())));
    EXPECT_EQ(m_pBook->Init(), 0);
    EXPECT_EQ(m_pBook->m_vecpCodeBook.Count(), 4);
    // One footstep entry per element, including those the file does not mention.
    ASSERT_EQ(m_pBook->m_vecstrFootstepPkgName.Count(), m_pBook->m_vecstrElementName.Count());
    EXPECT_TRUE(m_pBook->m_vecstrFootstepPkgName[0] == u"FS_GRASS");

    GameTreeWriter::ArchiveBlock wrongTag;
    wrongTag.String(u"KMATCODEBOOK").U32(1);
    m_Env.Tree().Write(kCodeBookFile, GameTreeWriter::BuildCodeBookFile(4999, wrongTag.bytes()));
    // The configuration still lists TERRAIN, so the new manager's Init tries the damaged file that
    // has just replaced the good one.
    Fresh();
    KLogCapture log;
    // Unlike Load, which reports -1 for this same file, Init succeeds and leaves the registry
    // empty.
    EXPECT_EQ(m_pBook->Init(), 0);
    EXPECT_EQ(m_pBook->m_vecpCodeBook.Count(), 0);
    // The footstep file is still on disk, so a count of 0 shows that the table was not read at
    // all.
    EXPECT_EQ(m_pBook->m_vecstrFootstepPkgName.Count(), 0);
}

}  // namespace
