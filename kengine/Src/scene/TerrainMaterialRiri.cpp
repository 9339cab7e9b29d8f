/*
 * Loads terrain code books from the archives listed in the system configuration and answers
 * lookups from ground elements to materials. Init leads through OpenMaterialCodeBook into the
 * archive callback, which builds a book and hands it to AddTexture; CheckReduplicateCodeBook then
 * registers it and MakeGridTVertexCode fills in its cell codes. Two sets of parallel lists hold
 * the state: one is indexed by book (names, paint materials, types, blend elements, books), the
 * other by element (names, texture rectangles, footsteps). Footsteps load after the books because
 * their list is sized from the elements known by then. Materials are created at their first
 * lookup.
 */
#include "scene/TerrainMaterialRiri.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "resources/KMaterial.h"
#include "resources/ResourceManager.h"
#include "resources/CommonResource.h"

namespace {
constexpr const char16_t* kTerrainMaterialSource = u"Src\\TerrainMaterialRiri";
// Pulls texture coordinates in from the tile edge, where filtering would mix in the neighbouring
// tile of the atlas.
constexpr float kTerrainTileInset = 0.0078125f;  // 1/128
// The double-element patterns (corners 0-3: 0 = A, 1 = B), rotation, tile, row.
struct STerrainCodePattern {
    // Corners run in the order of the uv array: (uMin, vMin), (uMax, vMin), (uMax, vMax), (uMin,
    // vMax).
    uint8_t corner[4];
    uint16_t rotation, tile, row;
};
// Four corners of A or B give 16 combinations; the all-A and all-B cells belong to single-element
// books, which leaves these 14. Rows that share a tile are turns of one picture: rotation r moves
// the value of corner k to corner k + r, so {0,0,1,1} turned once is {1,0,0,1}. Corners and
// rotation must be changed together, or the picture drawn will not match its code.
constexpr STerrainCodePattern kTerrainDoublePatterns[14] = {
    {{0, 1, 0, 1}, 0, 1, 1},  {{1, 0, 1, 0}, 1, 1, 1},  {{0, 0, 1, 1}, 0, 5, 2},  {{1, 0, 0, 1}, 1, 5, 2},
    {{1, 1, 0, 0}, 2, 5, 2},  {{0, 1, 1, 0}, 3, 5, 2},  {{1, 1, 0, 1}, 0, 9, 3},  {{1, 1, 1, 0}, 1, 9, 3},
    {{0, 1, 1, 1}, 2, 9, 3},  {{1, 0, 1, 1}, 3, 9, 3},  {{0, 0, 1, 0}, 0, 13, 4}, {{0, 0, 0, 1}, 1, 13, 4},
    {{1, 0, 0, 0}, 2, 13, 4}, {{0, 1, 0, 0}, 3, 13, 4},
};
// A code-book file's fields are outside input: 64 K books or extra records
// at most, far more than any terrain uses.
constexpr uint32_t kTerrainMaxBookCount = 65536;

// Returns -1 so that a failed check in the callback can log its reason and leave in one statement.
// A null archive is logged with an empty name.
int TerrainMaterialRefuse(CKArchive* archive, const char16_t* why) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"CTerrainMaterialRiri::OpenMaterialCodeBookCallBack %s refused: %s\n",
                                        archive ? archive->GetName() : KBasicString(), why);
    return -1;
}
}  // namespace

// ---- KMatCodeBook ------------------------------------------------------------------------------

void KMatCodeBook::Destroy() {
    m_vecExtra.Resize(0);
    // The book owns its cell codes through plain pointers, so they are deleted before the list
    // that holds them is emptied.
    for (SGridTVertexCode* code : m_vecpCode) delete code;
    m_vecpCode.Resize(0);
}

// ---- lifecycle ---------------------------------------------------------------------------------

CTerrainMaterialRiri::~CTerrainMaterialRiri() { ReleaseContent(); }

// Runs from both Destroy and the destructor. Every list is left empty, so a second run finds
// nothing to delete twice.
void CTerrainMaterialRiri::ReleaseContent() {
    m_vecnCodeBookType.Resize(0);
    for (STerrainPaintMaterial* p : m_vecpPaintMaterial) {
        // The material can be null when no lookup has asked for it yet, and it may already have
        // been destroyed elsewhere; both cases skip the release, while the paint record itself is
        // still deleted.
        if (p && p->m_pMaterial && !p->m_pMaterial->IsDestroyed()) DestroyMaterialProperity(p->m_pMaterial);
        delete p;
    }
    m_vecpPaintMaterial.Resize(0);
    m_vecstrPaintMaterialPkgName.Resize(0);
    for (SBlendElement* b : m_vecoBlendElement) delete b;
    m_vecoBlendElement.Resize(0);
    m_vecstrElementName.Resize(0);
    m_vecstrGroupName.Resize(0);
    for (SGroupElement* g : m_vecoGroupElement) delete g;
    m_vecoGroupElement.Resize(0);
    m_vecstrFootstepPkgName.Resize(0);
    m_vecoElementTexRect.Resize(0);
    for (KMatCodeBook* book : m_vecpCodeBook) delete book;
    m_vecpCodeBook.Resize(0);
    // Forgetting the paths lets the same files be read again after a release; otherwise
    // OpenMaterialCodeBook would skip them while the lists are empty.
    m_vecstrLoadedFile.Resize(0);
}

void CTerrainMaterialRiri::Destroy() {
    K_GUARD_BEGIN
    ReleaseContent();
    DeleteSelf();
    K_GUARD_END(u"CTerrainMaterialRiri::Destroy")
}

int CTerrainMaterialRiri::Init() {
    K_GUARD_BEGIN
    return LoadDefaultMaterialCodeBook();
    K_GUARD_END(u"CTerrainMaterialRiri::Init")
}

int CTerrainMaterialRiri::LoadDefaultMaterialCodeBook() {
    K_GUARD_BEGIN
    KSystemConfig* config = KSystemConfig::Instance();
    // Running without a system configuration is not an error: no books are registered and Init
    // still succeeds.
    if (!config) {
        LoadFootstepData();
        return 0;
    }
    if (config->SetSectionEnumBegin(KBasicString(u"MATCODEBOOKLOADPACKAGELIST")) != 0) {
        // The list lives in the system configuration: a file cut before it
        // is named.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CTerrainMaterialRiri::LoadDefaultMaterialCodeBook %s has no "
                                            u"[MATCODEBOOKLOADPACKAGELIST] section (the file may be cut)\n",
                                            config->m_strSystemFile);
        return -1;
    }
    // The enumeration position lives in the configuration object, not in a local cursor, so the
    // values are copied out before an archive is opened.
    KVector<KBasicString> entries;
    KBasicString key, value;
    while (config->GetSectionEnumNext(key, value) == 0) entries.PushBack(value);
    for (const KBasicString& entry : entries) {
        // A file that cannot be loaded ends the loop with result 0: the entries after it are not
        // opened and the footstep table is not filled, yet Init reports success. Books registered
        // up to that point stay.
        if (OpenMaterialCodeBook(entry) != 0) return 0;
        // The text dump is the world editor's.
        if (g_bEditorMode) SaveMatCodeBookTEXT();
    }
    LoadFootstepData();
    return 0;
    K_GUARD_END(u"CTerrainMaterialRiri::LoadDefaultMaterialCodeBook")
}

int CTerrainMaterialRiri::OpenMaterialCodeBook(const KBasicString& name) {
    K_GUARD_BEGIN
    // The archive kind opens "TERRAIN.sav" whatever the name: each file is
    // read once, or every entry would register its books again.
    const KBasicString path = CArchiveManager::Instance()->GetArchivePath(ARCHIVE_CODEBOOK, name.c_str());
    for (const KBasicString& loaded : m_vecstrLoadedFile)
        if (loaded == path) return 0;
    const int result = CArchiveManager::Instance()->Open(
        ARCHIVE_CODEBOOK, name.c_str(), [this](CKArchive* archive) { return OpenMaterialCodeBookCallBack(archive); });
    // Recorded on success alone, so a refused file can be tried again. Books it had registered
    // before the refusal stay in the lists, and a second attempt meets them as duplicates by name.
    if (result == 0) m_vecstrLoadedFile.PushBack(path);
    return result;
    K_GUARD_END(u"CTerrainMaterialRiri::OpenMaterialCodeBook")
}

int CTerrainMaterialRiri::OpenMaterialCodeBookCallBack(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    // The archive carries the header's version word.
    m_nCodeBookFileVersion = archive->m_nVersion;
    // The body must be read in before any field is loaded from it. The fields then follow in fixed
    // order: tag, book count, and per book a tag, resource name, type, reserved word, four element
    // and group names, and the extra records.
    if (archive->ReadBlock() != 0) return TerrainMaterialRefuse(archive, u"the body cannot be read");
    KBasicString text;
    if (archive->KWStringLoadChecked(text) != 0 || !(text == u"KMATCODEBOOKTAG"))
        return TerrainMaterialRefuse(archive, u"no KMATCODEBOOKTAG");
    uint32_t count = 0;
    if (!archive->LoadU32(count)) return TerrainMaterialRefuse(archive, u"no book count");
    if (count == 0 || count > kTerrainMaxBookCount) return TerrainMaterialRefuse(archive, u"a book count of 0 or past the limit");
    for (uint32_t i = 0; i < count; ++i) {
        if (archive->KWStringLoadChecked(text) != 0 || !(text == u"KMatCodeBook"))
            return TerrainMaterialRefuse(archive, u"a book without its KMatCodeBook tag");
        KMatCodeBook* book = new KMatCodeBook;
        uint32_t type = 0, reserved = 0, extras = 0;
        // Once ok turns false the short-circuit stops further reads, so the fields are not taken
        // from a wrong position and one exit below can free the book.
        bool ok = archive->KWStringLoadChecked(text) == 0;
        if (ok) book->m_ResName.SetResName(text);
        ok = ok && archive->LoadU32(type) && archive->LoadU32(reserved);
        book->m_nElementType = int32_t(type);
        // The reserved word is read to move past it in the stream; its value is not kept.
        book->m_nReserved = 0;
        ok = ok && archive->KWStringLoadChecked(book->A.Element) == 0 && archive->KWStringLoadChecked(book->A.Group) == 0 &&
             archive->KWStringLoadChecked(book->B.Element) == 0 && archive->KWStringLoadChecked(book->B.Group) == 0 &&
             archive->LoadU32(extras);
        // Sixteen bytes per extra record must still be there.
        if (ok && uint64_t(extras) * 16 > uint64_t(archive->RemainingLoadBytes())) ok = false;
        if (ok) {
            // The size check has already bounded extras by the bytes left, so a damaged count
            // cannot ask for a huge list. That product is taken in 64 bits because in 32 bits
            // 0x10000001 records times 16 would wrap to 16 and pass.
            book->m_vecExtra.Resize(int32_t(extras));
            for (uint32_t e = 0; e < extras && ok; ++e)
                for (uint32_t& v : book->m_vecExtra[int32_t(e)].v) ok = ok && archive->LoadU32(v);
        }
        if (!ok) {
            // Not yet registered at this point, so the book still belongs to this function.
            delete book;
            return TerrainMaterialRefuse(archive, u"a book cut short or with a count past the data");
        }
        // Copied before AddTexture, which takes over the book: a duplicate is deleted there, and a
        // book with a missing atlas is renamed to the fallback. The warning below needs the name
        // as the file gave it.
        const KBasicString name = book->m_ResName.m_strFullName;
        const int added = AddTexture(book);
        // Only codes past the bound fail the file. A book that names no
        // registered element stays registered without cell codes and the
        // books after it load (a duplicate element, 103, likewise).
        if (added == kCellCodeRefused)
            return TerrainMaterialRefuse(archive, u"a book whose cell codes cannot be made");
        if (added == -1)
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"CTerrainMaterialRiri::OpenMaterialCodeBookCallBack %s: book %d (%s) "
                                                u"names no registered element and has no cell codes\n",
                                                archive->GetName(), int32_t(i), name);
    }
    return 0;
    K_GUARD_END(u"CTerrainMaterialRiri::OpenMaterialCodeBookCallBack")
}

// ---- registration ------------------------------------------------------------------------------

int CTerrainMaterialRiri::AddTexture(KMatCodeBook* book) {
    // Takes ownership of the book. Returns 0 for a duplicate or a finished book, 103 when one of
    // its elements is already known, -1 when neither name is a known element, and kCellCodeRefused
    // when an element index is past the bound. In the last three cases the book is already
    // registered and must not be deleted by the caller.
    K_GUARD_BEGIN
    if (!book) return -1;
    // Copies, not references: CheckReduplicateCodeBook may delete the book.
    const STextureElement a = book->A, b = book->B;
    const int32_t type = book->m_nElementType;
    int32_t index = 0;
    // A book whose texture is already registered is a duplicate: freed, and
    // nothing of it registered.
    if (CheckReduplicateCodeBook(book, index) == 1) return 0;
    // Single-element books are the ones that introduce element names. A double-element book refers
    // to names already listed, so the single books it blends have to be loaded before it.
    if (type == KMatCodeBook::ELEMENT_SINGLE) {
        for (const KBasicString& name : m_vecstrElementName)
            if (name == a.Element || name == b.Element) return 103;
        // Adds one name and one rectangle together, so the element index stays valid for both
        // lists. An empty name adds neither, which allows a book with one element.
        auto addElement = [this](const STextureElement& e, float vMin) {
            if (e.Element.IsEmpty()) return;
            const int32_t element = m_vecstrElementName.Count();
            m_vecstrElementName.PushBack(e.Element);
            int32_t group = -1;
            for (int32_t g = 0; g < m_vecstrGroupName.Count(); ++g)
                if (m_vecstrGroupName[g] == e.Group) group = g;
            // The group name and its member list are appended as a pair, so one index serves both
            // lists.
            if (group >= 0) {
                m_vecoGroupElement[group]->m_vecnElement.PushBack(element);
            } else {
                m_vecstrGroupName.PushBack(e.Group);
                SGroupElement* members = new SGroupElement;
                members->m_vecnElement.PushBack(element);
                m_vecoGroupElement.PushBack(members);
            }
            STexRect rect;
            // With vMin 0.0078125 this gives 0.2421875, the first quarter of the atlas less the
            // inset on both sides.
            const float vMax = vMin + 0.25f - 2.0f * kTerrainTileInset;
            const float uMin = kTerrainTileInset, uMax = 0.2421875f;
            const float corners[4][2] = {{uMin, vMin}, {uMax, vMin}, {uMax, vMax}, {uMin, vMax}};
            for (int k = 0; k < 4; ++k) {
                rect.uv[k][0] = corners[k][0];
                rect.uv[k][1] = corners[k][1];
            }
            m_vecoElementTexRect.PushBack(rect);
        };
        addElement(a, 0.0078125f);
        // B sits in the third quarter, v from 0.5078125 to 0.7421875. This is the same place as
        // tile 9, row 3 in MakeMaterialTVertexCode, so the two have to change together.
        addElement(b, 0.5078125f);
    }
    // The book was just appended, so its index is the last one in the name list.
    return MakeMaterialTVertexCode(book, m_vecstrPaintMaterialPkgName.Count() - 1, type, a.Element, b.Element);
    K_GUARD_END(u"CTerrainMaterialRiri::AddTexture")
}

// Returns 1 for a duplicate, deleting the book and nulling the caller's pointer, and 0 when the
// book was registered and now belongs to m_vecpCodeBook. In both cases outIndex is the position of
// that name.
int CTerrainMaterialRiri::CheckReduplicateCodeBook(KMatCodeBook*& book, int32_t& outIndex) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecstrPaintMaterialPkgName.Count(); ++i) {
        if (m_vecstrPaintMaterialPkgName[i] == book->m_ResName.m_strFullName) {
            outIndex = i;
            delete book;
            book = nullptr;
            return 1;
        }
    }
    if (m_vecpPaintMaterial.Count() == 0) InitPaintMaterial();
    // Without a resource manager the atlas counts as missing and the fallback is used.
    const bool exists = CResourceManager::Exists() &&
                        CResourceManager::Instance()->CheckResourceExisted(book->m_ResName.m_strPkgName,
                                                                           book->m_ResName.m_strObjName,
                                                                           eResKind_Material) == RESOURCE_FOUND;
    // A book whose atlas is missing draws the system fallback texture; it
    // still gets its paint material, so the paint-material list stays
    // aligned with the book and blend-element lists.
    if (!exists) {
        CCommonResource::NoteFallbackPicture(book->m_ResName.m_strFullName, u"CTerrainMaterialRiri");
        book->m_ResName.SetResName(KBasicString(u"SYS.005"));
    }
    // These five lists share one index per book, so a new book must be appended to all of them or
    // to none. The name comparison above ran before any renaming, so several books with missing
    // atlases can stand here under the same fallback name.
    m_vecstrPaintMaterialPkgName.PushBack(book->m_ResName.m_strFullName);
    m_vecpPaintMaterial.PushBack(new STerrainPaintMaterial);
    m_vecnCodeBookType.PushBack(book->m_nElementType);
    m_vecoBlendElement.PushBack(new SBlendElement{book->A, book->B});
    m_vecpCodeBook.PushBack(book);
    outIndex = m_vecstrPaintMaterialPkgName.Count() - 1;
    return 0;
    K_GUARD_END(u"CTerrainMaterialRiri::CheckReduplicateCodeBook")
}

int CTerrainMaterialRiri::MakeMaterialTVertexCode(KMatCodeBook* book, int32_t index, int32_t type,
                                                  const KBasicString& nameA, const KBasicString& nameB) {
    K_GUARD_BEGIN
    int32_t iA = -99, iB = -99;
    for (int32_t i = 0; i < m_vecstrElementName.Count(); ++i) {
        if (m_vecstrElementName[i] == nameA) iA = i;
        if (m_vecstrElementName[i] == nameB) iB = i;
    }
    if (iA == -99 && iB == -99) return -1;
    const uint16_t codeBook = uint16_t(index);
    if (type == KMatCodeBook::ELEMENT_SINGLE) {
        if (MakeGridTVertexCode(book, iA, iA, iA, iA, 0, 0, 1, 1, codeBook) != 0) return kCellCodeRefused;
        if (MakeGridTVertexCode(book, iB, iB, iB, iB, 0, 0, 9, 3, codeBook) != 0) return kCellCodeRefused;
    } else if (type == KMatCodeBook::ELEMENT_DOUBLE) {
        for (const STerrainCodePattern& p : kTerrainDoublePatterns) {
            int32_t e[4];
            // With A at index 3 and B at 12, the pattern {0,1,0,1} becomes the elements 3, 12, 3,
            // 12.
            for (int k = 0; k < 4; ++k) e[k] = p.corner[k] ? iB : iA;
            if (MakeGridTVertexCode(book, e[0], e[1], e[2], e[3], 0, p.rotation, p.tile, p.row, codeBook) != 0)
                return kCellCodeRefused;
        }
    }
    // Other types, such as multiple elements, end here with success and no cell codes.
    return 0;
    K_GUARD_END(u"CTerrainMaterialRiri::MakeMaterialTVertexCode")
}

// Builds the cell code for four corner elements, appends a copy to the book and, if out is given,
// stores it there too. The ordinal argument is ignored because the number is worked out from the
// codes already present.
int CTerrainMaterialRiri::MakeGridTVertexCode(KMatCodeBook* book, int32_t e0, int32_t e1, int32_t e2, int32_t e3,
                                              uint16_t ordinal, uint16_t rotation, uint16_t tile, uint16_t row,
                                              uint16_t codeBook, SGridTVertexCode* out) {
    K_GUARD_BEGIN
    (void)ordinal;
    if (e0 > kMaxElementIndex || e1 > kMaxElementIndex || e2 > kMaxElementIndex || e3 > kMaxElementIndex) {
        // Outside data names more elements than a cell code can hold: the
        // book is refused instead of stopping the program.
        CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory, u"Out of the top bound of Single Element.\n");
        return -1;
    }
    SGridTVertexCode code;
    code.strCode = EncodeNumber(e0, e1, e2, e3);
    // Tiles and rows count from 1 in a 4 by 4 atlas. Tile 5, row 2 gives c = 1 and r = 2, so u
    // runs from 0 to 0.25 and v from 0.25 to 0.5 before the inset. Row 4 gives r = 0 and v from
    // -0.25 to 0, which shows the same strip as 0.75 to 1 when the texture repeats.
    const int32_t c = tile % 4, r = row % 4;
    const float uMin = float(c - 1) * 0.25f, uMax = float(c) * 0.25f;
    const float vMin = float(r - 1) * 0.25f, vMax = float(r) * 0.25f;
    const float e = kTerrainTileInset;
    const float base[4][2] = {{uMin + e, vMin + e}, {uMax - e, vMin + e}, {uMax - e, vMax - e}, {uMin + e, vMax - e}};
    for (int k = 0; k < 4; ++k) {
        // Rotation 1 gives corner 0 the coordinates of base corner 3 and corner 1 those of base
        // corner 0. Adding 4 before the last remainder keeps the index from going negative.
        const int from = ((k - int(rotation)) % 4 + 4) % 4;
        code.uv[k][0] = base[from][0];
        code.uv[k][1] = base[from][1];
    }
    code.wRotation = rotation;
    code.wTile = tile;
    code.wRow = row;
    code.wCodeBook = codeBook;
    code.wOrdinal = 0;
    // Numbers the variants of one corner combination: the first code gets 0, the next with the
    // same text 1, and so on across books. The last match wins, so books are scanned in the order
    // they were registered.
    auto scan = [&](const KMatCodeBook* b) {
        for (const SGridTVertexCode* other : b->m_vecpCode)
            if (other->strCode == code.strCode) code.wOrdinal = uint16_t(other->wOrdinal + 1);
    };
    for (const KMatCodeBook* b : m_vecpCodeBook) scan(b);
    bool registered = false;
    for (const KMatCodeBook* b : m_vecpCodeBook) registered = registered || b == book;
    // A book outside the registered list would be missed by the loop above. One that came through
    // AddTexture is already listed and must not be scanned again.
    if (book && !registered) scan(book);
    if (book) book->m_vecpCode.PushBack(new SGridTVertexCode(code));
    if (out) *out = code;
    return 0;
    K_GUARD_END(u"CTerrainMaterialRiri::MakeGridTVertexCode")
}

// Writes each index with at least two digits, so 3, 12, 3, 12 becomes "03120312". Without the
// padding 1, 12 and 11, 2 would both read "112" and different cells would share a code.
KBasicString CTerrainMaterialRiri::EncodeNumber(int32_t a, int32_t b, int32_t c, int32_t d) {
    std::u16string text;
    for (int32_t v : {a, b, c, d}) {
        if (v < 10) text += u'0';
        for (char ch : std::to_string(v)) text += char16_t(ch);
    }
    return KBasicString(text.c_str());
}

// ---- footsteps and the text dump ---------------------------------------------------------------

void CTerrainMaterialRiri::LoadFootstepData() {
    K_GUARD_BEGIN
    const int32_t elements = m_vecstrElementName.Count();
    // One empty entry per element keeps this list parallel to the element names; an element
    // without a line in the file keeps the empty text. The entries are appended, so the list has
    // to be empty when this runs.
    for (int32_t i = 0; i < elements; ++i) m_vecstrFootstepPkgName.PushBack(KBasicString());
    CU16TextFileIO file(CreateFileSource(EFileSource::Plain));
    if (file.Open(u"../RiriData/ClientSide/TerrainFootstep.dat", u"rb") != 0) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"CTerrainMaterialRiri::LoadFootstepData ../RiriData/ClientSide/TerrainFootstep.dat "
                                            u"cannot be opened: the ground makes no footstep sounds\n");
        return;
    }
    char16_t line[512];  // the 1024-byte line buffer
    for (;;) {
        int length = 0;
        // The size is passed in bytes, not in characters.
        if (file.Read(line, int(sizeof(line)), &length) != 0) break;
        if (file.LastLineUnended() && line[0] != 0)
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"CTerrainMaterialRiri::LoadFootstepData ../RiriData/ClientSide/TerrainFootstep.dat: "
                                                u"its last line has no line end (the file may be cut)\n");
        std::vector<std::u16string> tokens(1);
        for (const char16_t* p = line; *p; ++p) {
            if (*p == u'\t') {
                // At 64 fields the split stops; such a line is dropped below anyway, as is any
                // line without exactly two fields.
                if (tokens.size() >= 64) break;
                tokens.emplace_back();
            } else {
                tokens.back() += *p;
            }
        }
        if (tokens.size() != 2) continue;
        const KBasicString name(tokens[0].c_str());
        bool found = false;
        for (int32_t i = 0; i < elements; ++i) {
            if (m_vecstrElementName[i] == name) {
                // If an element appears on several lines, the last one stands.
                m_vecstrFootstepPkgName[i] = KBasicString(tokens[1].c_str());
                found = true;
            }
        }
        if (!found)
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CTerrainMaterialRiri::LoadFootstepData() Error! %s not exist!\n", name);
    }
    K_GUARD_END(u"CTerrainMaterialRiri::LoadFootstepData")
}

// Rewrites the whole dump from the current lists on each call, so after several files it shows the
// books of all of them.
void CTerrainMaterialRiri::SaveMatCodeBookTEXT() {
    K_GUARD_BEGIN
    const char16_t* folder = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_pszMatCodeBookPath : nullptr;
    if (!folder) return;
    KBasicString path(folder);
    // No separator is added, so the configured folder has to end with one.
    path += u"Terrain.txt";
    std::u16string text;
    auto add = [&text](const KBasicString& s) { text += s.c_str(); };
    KBasicString line;
    for (int32_t i = 0; i < m_vecstrPaintMaterialPkgName.Count(); ++i) {
        line.sprintf(u"[m_vecstrPaintMaterialPkgName %2d] = ", i);
        add(line);
        add(m_vecstrPaintMaterialPkgName[i]);
        text += u"\n";
    }
    static const char16_t* const kTypes[] = {u"Single Element", u"Double Elements", u"Multiple Elements"};
    for (int32_t i = 0; i < m_vecoBlendElement.Count(); ++i) {
        const int32_t type = i < m_vecnCodeBookType.Count() ? m_vecnCodeBookType[i] : -1;
        // A type outside 0 to 2 has no label; the line then starts at the group names but is still
        // written.
        if (type >= 0 && type <= 2) {
            line.sprintf(u"[m_vecoBlendElement %2d] = %s, ", i, kTypes[type]);
            add(line);
        }
        const SBlendElement& b = *m_vecoBlendElement[i];
        text += u"GroupA = ";
        add(b.A.Group);
        text += u", ElementA = ";
        add(b.A.Element);
        text += u", GroupB = ";
        add(b.B.Group);
        text += u", ElementB = ";
        add(b.B.Element);
        text += u"\n";
    }
    CU16TextFileIO file(CreateFileSource(EFileSource::Plain));
    if (file.Open(path.c_str(), u"wb") != 0) return;
    int written = 0;
    // The length is in bytes, two for each UTF-16 unit.
    file.Write(text.data(), int(text.size() * sizeof(char16_t)), &written);
    file.Close();
    K_GUARD_END(u"CTerrainMaterialRiri::SaveMatCodeBookTEXT")
}

// ---- lookups -----------------------------------------------------------------------------------

void CTerrainMaterialRiri::InitPaintMaterial() {
    // Starts at the present count and adds just the missing tail, so existing records keep their
    // place and repeated calls add nothing.
    for (int32_t i = m_vecpPaintMaterial.Count(); i < m_vecstrPaintMaterialPkgName.Count(); ++i)
        m_vecpPaintMaterial.PushBack(new STerrainPaintMaterial);
}

// Returns the index of the first book that names the element on either side, not an element index.
// An unknown name is a fatal assertion here, whereas GetElementIndexID simply returns kNoElement.
uint16_t CTerrainMaterialRiri::GetMaterialIndexID(const KBasicString& elementName) {
    K_GUARD_BEGIN
    if (m_vecpPaintMaterial.Count() == 0) InitPaintMaterial();
    for (int32_t i = 0; i < m_vecoBlendElement.Count(); ++i) {
        const SBlendElement& b = *m_vecoBlendElement[i];
        if (b.A.Element == elementName || b.B.Element == elementName) return uint16_t(i);
    }
    K_FATAL_ASSERT(kTerrainMaterialSource, 783, u"Fatal error!!");
    return kNoElement;
    K_GUARD_END(u"CTerrainMaterialRiri::GetMaterialIndexID")
}

uint16_t CTerrainMaterialRiri::GetElementIndexID(const KBasicString& elementName) {
    if (m_vecpPaintMaterial.Count() == 0) InitPaintMaterial();
    for (int32_t i = 0; i < m_vecstrElementName.Count(); ++i)
        if (m_vecstrElementName[i] == elementName) return uint16_t(i);
    return kNoElement;
}

namespace {
// Creates the material at the first request and sets its name once; later calls go straight to the
// resource. If creation fails the result is null and the next call tries again.
KMaterial* TerrainMaterialTexture(STerrainPaintMaterial* paint, const KBasicString& name) {
    if (!paint) return nullptr;
    if (!paint->m_pMaterial) paint->m_pMaterial = CreateMaterialProperity();
    if (!paint->m_pMaterial) return nullptr;
    if (!paint->m_bLoaded) {
        paint->m_pMaterial->SetFullPkgName(name);
        paint->m_bLoaded = 1;
    }
    return paint->m_pMaterial->DirectGetResource();
}
}  // namespace

// Goes from element index to name, then to the first book that names it. A blend book can name the
// element too, so the order of loading decides whose texture is returned.
KMaterial* CTerrainMaterialRiri::GetMaterialbyEleID(uint16_t element) {
    K_GUARD_BEGIN
    if (m_vecpPaintMaterial.Count() == 0) InitPaintMaterial();
    if (element >= m_vecstrElementName.Count()) return nullptr;
    const KBasicString& name = m_vecstrElementName[element];
    for (int32_t i = 0; i < m_vecoBlendElement.Count() && i < m_vecpPaintMaterial.Count(); ++i) {
        const SBlendElement& b = *m_vecoBlendElement[i];
        if (b.A.Element == name || b.B.Element == name)
            return TerrainMaterialTexture(m_vecpPaintMaterial[i], m_vecstrPaintMaterialPkgName[i]);
    }
    return nullptr;
    K_GUARD_END(u"CTerrainMaterialRiri::GetMaterialbyEleID")
}

KMaterial* CTerrainMaterialRiri::GetTerrainMaterial(int32_t index) {
    K_GUARD_BEGIN
    if (m_vecpPaintMaterial.Count() == 0) InitPaintMaterial();
    if (m_vecpPaintMaterial.Count() == 0) return nullptr;
    // A bad index falls back to the first book: with 5 books, index 12 gives book 0. Null is
    // returned for an empty list or when no material can be had.
    if (index < 0 || index >= m_vecpPaintMaterial.Count()) index = 0;
    return TerrainMaterialTexture(m_vecpPaintMaterial[index], m_vecstrPaintMaterialPkgName[index]);
    K_GUARD_END(u"CTerrainMaterialRiri::GetTerrainMaterial")
}

KBasicString CTerrainMaterialRiri::GetTerrainMaterialName(int32_t index) const {
    if (m_vecstrPaintMaterialPkgName.Count() == 0) return KBasicString();
    // The same fallback as GetTerrainMaterial, so one index yields a name and a material from the
    // same book.
    if (index < 0 || index >= m_vecstrPaintMaterialPkgName.Count()) index = 0;
    return m_vecstrPaintMaterialPkgName[index];
}
