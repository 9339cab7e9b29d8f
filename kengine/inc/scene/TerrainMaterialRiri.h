#pragma once
// CTerrainMaterialRiri: the terrain material manager. It loads every code
// book at start-up ("TERRAIN.sav", archive kind 8), keeps the registry of
// elements (kinds of ground), element groups and paint materials, generates
// the cell codes (the atlas coordinates of each corner pattern of a book's
// elements), and holds the footstep table.
//
// Registration order matters: paint-material, element and code indices are
// list positions stored in terrain section records.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "resources/KResource.h"

class CKArchive;
class KMaterial;
class KMaterialProperity;

struct STextureElement {
    KBasicString Group;
    KBasicString Element;
};

struct SBlendElement {
    STextureElement A;
    STextureElement B;
};

struct SGroupElement {
    KVector<int32_t> m_vecnElement;
};

// Texture coordinates of the four cell corners (u, v pairs).
struct STexRect {
    float uv[4][2] = {};
};
static_assert(sizeof(STexRect) == 32, "an element tile rectangle is 32 bytes");

struct SGridTVertexCode {
    KBasicString strCode;
    float uv[4][2] = {};
    uint16_t wRotation = 0;
    uint16_t wTile = 0;
    uint16_t wRow = 0;
    uint16_t wOrdinal = 0;
    uint16_t wCodeBook = 0;
};

struct STerrainPaintMaterial {
    KMaterialProperity* m_pMaterial = nullptr;  // a registry object
    uint8_t m_bLoaded = 0;
};

struct SCodeBookExtra {
    uint32_t v[4] = {};
};

class KMatCodeBook {
public:
    enum EElementType : int32_t { ELEMENT_SINGLE = 0, ELEMENT_DOUBLE = 1, ELEMENT_MULTIPLE = 2, ELEMENT_UNLOADED = 99 };

    KMatCodeBook() = default;
    virtual ~KMatCodeBook() { Destroy(); }
    KMatCodeBook(const KMatCodeBook&) = delete;
    KMatCodeBook& operator=(const KMatCodeBook&) = delete;

    // Empties the extra records and deletes the cell codes.
    virtual void Destroy();

    SResourceName m_ResName;
    int32_t m_nElementType = ELEMENT_UNLOADED;
    int32_t m_nReserved = 0;
    STextureElement A;
    STextureElement B;
    KVector<SCodeBookExtra> m_vecExtra;
    KVector<SGridTVertexCode*> m_vecpCode;
};

class CTerrainMaterialRiri : public CManagerBase, public KSingleton<CTerrainMaterialRiri> {
    friend class KSingleton<CTerrainMaterialRiri>;

public:
    static constexpr int kMaxElementIndex = 256;
    static constexpr uint16_t kNoElement = 0xFFFF;
    // A book's cell codes were refused (an element index above 256): the
    // file that holds it fails to load.
    static constexpr int kCellCodeRefused = -2;

    // Releases the content, deletes the singleton and clears the pointer.
    void Destroy() override;
    // Loads the code books the configuration lists and the footstep table.
    // 0, or -1 when the configuration has no "MATCODEBOOKLOADPACKAGELIST".
    int Init() override;
    void Tick(double, int32_t) override {}

    int LoadDefaultMaterialCodeBook();
    // The reader's result, or -1 when the file cannot be opened.
    int OpenMaterialCodeBook(const KBasicString& name);
    // 0 when every book was read; -1 (with an ERROR log line) for a wrong
    // tag, a zero count, a short or damaged body or a bad element index.
    int OpenMaterialCodeBookCallBack(CKArchive* archive);
    // Registers one book (takes it): 0, 103 for a single-element book whose
    // element is already registered, -1 when neither element is known (the
    // book stays registered without cell codes), kCellCodeRefused when a
    // corner element index is past the bound of a cell code.
    int AddTexture(KMatCodeBook* book);
    // 1 with the index when the book's texture is already registered (the
    // book is freed then), else registers the book and returns 0.
    int CheckReduplicateCodeBook(KMatCodeBook*& book, int32_t& outIndex);
    // 0; -1 when neither name is a registered element; kCellCodeRefused
    // when a code cannot be made (MakeGridTVertexCode).
    int MakeMaterialTVertexCode(KMatCodeBook* book, int32_t index, int32_t type, const KBasicString& nameA,
                                const KBasicString& nameB);
    // The cell code of a corner pattern; -1 (nothing appended) for an
    // element index above 256.
    int MakeGridTVertexCode(KMatCodeBook* book, int32_t e0, int32_t e1, int32_t e2, int32_t e3, uint16_t ordinal,
                            uint16_t rotation, uint16_t tile, uint16_t row, uint16_t codeBook,
                            SGridTVertexCode* out = nullptr);
    static KBasicString EncodeNumber(int32_t a, int32_t b, int32_t c, int32_t d);
    void LoadFootstepData();
    void SaveMatCodeBookTEXT();

    // Index of the first blend element naming the element; a fatal error
    // when none does.
    uint16_t GetMaterialIndexID(const KBasicString& elementName);
    uint16_t GetElementIndexID(const KBasicString& elementName);
    KMaterial* GetMaterialbyEleID(uint16_t element);
    // The texture of a paint material (an index beyond the list: paint material 0).
    KMaterial* GetTerrainMaterial(int32_t index);
    // The full texture name of a paint material (the same index rule); empty
    // when there are none.
    KBasicString GetTerrainMaterialName(int32_t index) const;
    void InitPaintMaterial();

    KVector<KBasicString> m_vecstrPaintMaterialPkgName;
    KVector<STerrainPaintMaterial*> m_vecpPaintMaterial;
    KVector<int32_t> m_vecnCodeBookType;
    KVector<SBlendElement*> m_vecoBlendElement;
    KVector<KMatCodeBook*> m_vecpCodeBook;
    KVector<KBasicString> m_vecstrGroupName;
    KVector<SGroupElement*> m_vecoGroupElement;
    KVector<KBasicString> m_vecstrElementName;
    KVector<STexRect> m_vecoElementTexRect;
    KVector<KBasicString> m_vecstrFootstepPkgName;

    // The version word of the header of the last code-book file read.
    int32_t m_nCodeBookFileVersion = 0;

private:
    CTerrainMaterialRiri() = default;
    ~CTerrainMaterialRiri() override;
    void ReleaseContent();
    KVector<KBasicString> m_vecstrLoadedFile;  // code-book files read so far (each loads once)
};
