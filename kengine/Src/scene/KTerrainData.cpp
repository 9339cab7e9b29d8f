// The terrain's content outside its map record: creating a ground from a
// height-map bitmap, the two grid files the servers share, the reflected
// members and their callbacks, and the frame's draw.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformPath.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"

namespace {
// Compared in Render with the distance to the near side of a section's bounding sphere, and only
// outside the editor while the weather controller's fog switch is on.
constexpr float kTerrainFogCullDistance = 2200.0f;
// Grid files and bitmaps larger than this are refused.
constexpr int64_t kTerrainFileLimit = 64ll * 1024 * 1024;

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, while 6 & 5 is 4.
// The test v > 0 comes first because zero would pass the bit test. 1 counts as a power of two.
bool TerrainDataPowerOfTwo(int64_t v) { return v > 0 && (v & (v - 1)) == 0; }

// A map name that goes into a grid file's name: one plain path component.
bool TerrainMapNameUsable(const KBasicString& name, const char16_t* operation) {
    if (Platform::IsSafePathComponent(name.View())) return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s refuses the map name \"%s\"\n", operation,
                                        name.c_str());
    return false;
}

// Appends the low byte first whatever the host's byte order, so 0x0102 becomes 02 01 00 00.
void TerrainPutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

int TerrainWriteGameFile(const std::u16string& gamePath, const std::vector<uint8_t>& bytes) {
    // Each missing folder on the way, outermost first.
    for (size_t slash = gamePath.find(u'\\'); slash != std::u16string::npos; slash = gamePath.find(u'\\', slash + 1)) {
        // For "..\ServerData\Walkable\x-map.dat" the prefixes are "..", "..\ServerData" and
        // "..\ServerData\Walkable". The first is skipped below because it is the parent folder
        // itself, not one to create.
        const std::u16string_view folder = std::u16string_view(gamePath).substr(0, slash);
        if (folder != u".." && !folder.empty()) Platform::CreateGameDirectory(folder);
    }
    // Only this write decides the return value: 0 when it succeeds, -1 otherwise.
    return Platform::WriteFileAtomically(Platform::ResolveGamePath(gamePath), bytes.data(), bytes.size()) ? 0 : -1;
}

// Does no bounds check: the caller must know that at + 3 lies inside the buffer. Each byte is
// widened to uint32_t before its shift, so a top byte of 0x80 or more doesn't shift into the sign
// of an int.
uint32_t TerrainBmpU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
}  // namespace

// ---- reflected members --------------------------------------------------------

void SetColorMapCallBack(KObject* terrain) { static_cast<KTerrain*>(terrain)->SetColorMap(); }
void SwapColorMapCallBack(KObject* terrain) { static_cast<KTerrain*>(terrain)->SwapColorMap(); }
void ShowBoundingMapCallBack(KObject* terrain) { static_cast<KTerrain*>(terrain)->ShowBoundingMap(); }

// The callbacks named here receive a plain KObject and static_cast it to KTerrain without a check,
// so they may be registered for KTerrain members only.
void KTerrain::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KTerrain, m_bEnableShadowColorBlend, u"ShadowMap", CLASSVAR_BYTEBOOL, u"ShadowMap");
    K_PROPERTY_CB(KTerrain, m_strShadowColorPkg, u"ShadowMap", CLASSVAR_STRING, u"ShadowMap", SetColorMapCallBack);
    K_PROPERTY_CB(KTerrain, m_bSwapShadowColor, u"ShadowMap", CLASSVAR_BYTEBOOL, u"ShadowMap", SwapColorMapCallBack);
    K_PROPERTY_CB(KTerrain, m_bShowBounding, u"Bounding", CLASSVAR_BYTEBOOL, u"Bounding", ShowBoundingMapCallBack);
    K_GUARD_END(u"KTerrain::class_PropertiesSetup")
}

// A new colour-map package: every section makes its shadow-colour material
// again from it at its next shadow-colour lookup.
void KTerrain::SetColorMap() {
    K_GUARD_BEGIN
    for (KTerrainSection& section : m_Sections) section.DropShadowColorMaterial();
    K_GUARD_END(u"KTerrain::SetColorMap")
}

// With m_bSwapShadowColor set the sections draw the colour map of their
// light map (package m_strShadowColorPkg, the light map's object name) in
// the light map's place; cleared, the light map itself again.
void KTerrain::SwapColorMap() {
    K_GUARD_BEGIN
    for (KTerrainSection& section : m_Sections) {
        // Both directions start from m_strName. With the flag cleared it is passed on unchanged,
        // which brings the light map back.
        KBasicString name = section.m_strName;
        if (m_bSwapShadowColor) {
            const std::u16string_view whole = section.m_strName.View();
            // The package ends at the first dot: with "Shade" in m_strShadowColorPkg, "Town.Map01"
            // becomes "Shade.Map01", and "A.B.C" becomes "Shade.B.C". A name without a dot is
            // taken whole as the object name.
            const size_t dot = whole.find(u'.');
            name = m_strShadowColorPkg;
            name += u".";
            name += KBasicString(std::u16string(dot == std::u16string_view::npos ? whole : whole.substr(dot + 1)));
        }
        section.SetLightMapLayerName(name);
    }
    K_GUARD_END(u"KTerrain::SwapColorMap")
}


// ---- drawing ------------------------------------------------------------------

void KTerrain::Render(KViewport* viewport, CLightManager* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (!viewport) return;
    KLevelBase* level = g_pActiveLevel;
    // Without an active level or a weather controller there is no fog, and then distance alone
    // hides no section.
    const bool fog = level && level->m_pWeatherController && level->m_pWeatherController->GetFogSwitch() != 0;
    if (g_KRenderInterface) g_KRenderInterface->SetTransform(256, &viewport->m_matWorld);
    for (KTerrainSection& section : m_Sections) {
        if (g_bEditorMode) {
            // The editor reshapes sections: their spheres follow the boxes
            // every frame, and only the frustum decides.
            section.m_vSphereCentre = (section.m_vBox1 + section.m_vBox2) * 0.5f;
            // The distance from the centre to a corner, so the sphere encloses the whole box:
            // corners (0,0,0) and (6,8,0) give centre (3,4,0) and radius 5.
            section.m_fSphereRadius = (section.m_vBox1 - section.m_vSphereCentre).Length();
        }
        // Subtracting the radius from the centre's distance gives the nearest point of the sphere,
        // so a large section stays while part of it is in range. At 2500 units a radius of 400
        // leaves 2100 and is drawn; a radius of 300 leaves 2200 and is skipped.
        const KVector3 d = section.m_vSphereCentre - viewport->m_Pos;
        if (fog && !g_bEditorMode && std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) - section.m_fSphereRadius >= kTerrainFogCullDistance)
            continue;
        if (!viewport->m_Frustum.CheckSphere(section.m_vSphereCentre.x, section.m_vSphereCentre.y,
                                             section.m_vSphereCentre.z, section.m_fSphereRadius))
            continue;
        // lights may be null. The test avoids forming a member address from a null pointer, and
        // the section gets a null list instead.
        section.RenderSection(viewport, lights ? &lights->m_vecpLight : nullptr, pass);
    }
    // Runs once, after the sections, so it draws over a finished terrain pass.
    if (g_bEditorMode) DrawEditorPass(viewport);
    K_GUARD_END(u"KTerrain::Render")
}

// ---- paths --------------------------------------------------------------------

void KTerrain::SplitFilePath(const KBasicString& path, KBasicString& outFolder, KBasicString& outBaseName) {
    // "maps\town.v2.bmp" gives folder "maps" and base name "town.v2". This is a view into path,
    // and the base name is still read from it after outFolder is assigned, so outFolder must not
    // be the same string as path.
    const std::u16string_view text = path.View();
    const size_t slash = text.find_last_of(u'\\');
    // Only a backslash separates folders. A bare "town.bmp" therefore yields two empty strings,
    // not a base name.
    if (slash == std::u16string_view::npos) {
        outFolder = KBasicString();
        outBaseName = KBasicString();
        return;
    }
    outFolder = KBasicString(text.substr(0, slash));
    std::u16string_view base = text.substr(slash + 1);
    const size_t dot = base.find_last_of(u'.');
    // Only the last extension goes. A name that is nothing but an extension, such as ".bmp",
    // leaves an empty base name.
    if (dot != std::u16string_view::npos) base = base.substr(0, dot);
    outBaseName = KBasicString(base);
}

// ---- grid files ---------------------------------------------------------------

uint16_t KTerrain::ComputeClearanceWord(int32_t index) const {
    // Packs four run lengths into one word, four bits per direction, with direction 0 in the
    // lowest bits. In an open grid of 10 columns and 5 rows, the cell at column 3, row 1 is even:
    // 0 moves up, 3 right, 1 down and 1 left, giving 0x1130.
    const int32_t columns = WalkableColumns(), rows = WalkableRows();
    if (index < 0 || index >= m_vecWalkableGrid.Count() || columns <= 0) return 0;
    const uint8_t* grid = m_vecWalkableGrid.GetData();
    // Only the low four bits tell whether a cell can be walked on; the high four play no part
    // here. A blocked cell has no clearance in any direction.
    if ((grid[index] & 0x0F) == 0) return 0;
    const int32_t column = index % columns, row = index / columns;
    // Directions per nibble: even cells the four axes, odd cells the diagonals.
    static constexpr int32_t kEven[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static constexpr int32_t kOdd[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    // A move covers two cells and so keeps the parity of row + column: a run stays on cells that
    // use the same direction set.
    const auto& directions = ((row + column) & 1) ? kOdd : kEven;
    uint16_t word = 0;
    for (int k = 0; k < 4; ++k) {
        int32_t c = column, r = row, count = 0;
        // Stops at 15, the largest count that fits in four bits; a higher one would spill into the
        // next direction.
        for (; count < 15; ++count) {
            bool ok = true;
            // Both cells of a move must be inside the map and walkable, or the move doesn't count:
            // five free cells ahead make two moves. The bounds come from columns and rows, so the
            // grid must hold that many cells, which SaveWalkableServerData checks before calling.
            for (int s = 0; s < 2 && ok; ++s) {
                c += directions[k][0];
                r += directions[k][1];
                ok = c >= 0 && r >= 0 && c < columns && r < rows && (grid[r * columns + c] & 0x0F) != 0;
            }
            if (!ok) break;
        }
        word = uint16_t(word | (count << (4 * k)));
    }
    return word;
}

// Writes six 32-bit words, then one byte per cell, then one 16-bit clearance word per cell, all
// low byte first. Returns 0 once the file is written and -1 on a refused name, a grid of the wrong
// size or a failed write.
int KTerrain::SaveWalkableServerData(const KBasicString& mapName, uint32_t mapVersion) {
    K_GUARD_BEGIN
    if (!TerrainMapNameUsable(mapName, u"KTerrain::SaveWalkableServerData")) return -1;
    const int32_t count = WalkableColumns() * WalkableRows();
    if (count <= 0 || count != m_vecWalkableGrid.Count()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KTerrain::SaveWalkableServerData Grid Count Error!! (%d, %d)\n", count,
                                            m_vecWalkableGrid.Count());
        return -1;
    }
    std::vector<uint8_t> bytes;
    // 24 bytes of header plus three per cell: a grid of 4 cells makes a file of 36 bytes.
    bytes.reserve(24 + size_t(count) * 3);
    TerrainPutU32(bytes, uint32_t(m_nTerrainWidth));
    TerrainPutU32(bytes, uint32_t(m_nTerrainHeight));
    // These two zero words hold bytes 8 to 15, so the cell count stays at offset 16 and the map
    // version at 20.
    TerrainPutU32(bytes, 0);
    TerrainPutU32(bytes, 0);
    TerrainPutU32(bytes, uint32_t(count));
    TerrainPutU32(bytes, mapVersion);
    // The grid bytes go out whole, high four bits included, although the clearance words depend on
    // the low four alone.
    bytes.insert(bytes.end(), m_vecWalkableGrid.GetData(), m_vecWalkableGrid.GetData() + count);
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t word = ComputeClearanceWord(i);
        bytes.push_back(uint8_t(word));
        bytes.push_back(uint8_t(word >> 8));
    }
    // The name is pasted into the path as it is, which is why it had to pass TerrainMapNameUsable
    // first.
    const std::u16string path = u"..\\ServerData\\Walkable\\" + std::u16string(mapName.View()) + u"-map.dat";
    if (TerrainWriteGameFile(path, bytes) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KTerrain::SaveWalkableServerData cannot write %s\n",
                                            path.c_str());
        return -1;
    }
    return 0;
    K_GUARD_END(u"KTerrain::SaveWalkableServerData")
}

// Despite sharing its name with the overload above, this one writes m_vecSafeGrid. The file has no
// header, only one byte per cell, so its length is all that LoadSafeGridServerData can check
// against the map.
int KTerrain::SaveWalkableServerData(const KBasicString& mapName) {
    K_GUARD_BEGIN
    if (!TerrainMapNameUsable(mapName, u"KTerrain::SaveWalkableServerData")) return -1;
    const std::vector<uint8_t> bytes(m_vecSafeGrid.GetData(), m_vecSafeGrid.GetData() + m_vecSafeGrid.Count());
    const std::u16string path = u"..\\RiriData\\Common1\\SafeGrid\\" + std::u16string(mapName.View()) + u"-SafeGrid.dat";
    if (TerrainWriteGameFile(path, bytes) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KTerrain::SaveWalkableServerData cannot write %s\n",
                                            path.c_str());
        return -1;
    }
    return 0;
    K_GUARD_END(u"KTerrain::SaveWalkableServerData")
}

// Returns 0 with or without a usable file; the outcome shows in the grid, where a missing or
// refused file leaves only zero cells.
int KTerrain::LoadSafeGridServerData(const KBasicString& mapName) {
    K_GUARD_BEGIN
    const int32_t count = WalkableColumns() * WalkableRows();
    // Cleared before anything can return early, so no safe cell of a previously loaded map
    // survives. The read loop below writes straight into this storage and relies on its holding
    // count cells.
    ZeroGrid(m_vecSafeGrid, count);
    if (g_KRenderInterface) g_KRenderInterface->ClearTerrainSafeGridStream();
    if (count <= 0 || !TerrainMapNameUsable(mapName, u"KTerrain::LoadSafeGridServerData")) return 0;
    const std::u16string path = u"..\\RiriData\\Common1\\SafeGrid\\" + std::u16string(mapName.View()) + u"-SafeGrid.dat";
    std::unique_ptr<CIOBase> source(CreateFileSource(EFileSource::DataTable));
    if (!source || source->Open(path.c_str(), u"rb") != 0) {  // no safe area on this map
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"KTerrain::LoadSafeGridServerData %s cannot be opened: no safe area on this map\n",
                                            path.c_str());
        return 0;
    }
    int32_t got = 0;
    while (got < count) {
        // A read may deliver less than asked, so the loop continues from what has arrived. Zero or
        // a negative result ends it and leaves got short.
        const int n = source->Read(m_vecSafeGrid.GetData() + got, count - got);
        if (n <= 0) break;
        got += n;
    }
    // A byte past the cells means the file was made for a larger map.
    uint8_t extra = 0;
    // The extra byte is tried only once the grid is full; after a short read the size is already
    // known to be wrong.
    const bool longer = got == count && source->Read(&extra, 1) > 0;
    source->Close();
    if (got != count || longer) {
        // A file of another size would mark an arbitrary part of the map:
        // none of it counts.
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, kLogCategory,
            longer ? u"KTerrain::LoadSafeGridServerData %s holds more than its %d cells; no cell is safe\n"
                   : u"KTerrain::LoadSafeGridServerData %s holds %d of %d cells\n",
            path.c_str(), longer ? count : got, count);
        ZeroGrid(m_vecSafeGrid, count);
    }
    // Reached after a refused file too, with the cleared grid, but not when the function returned
    // early above.
    EditorSafeGridReady();
    return 0;
    K_GUARD_END(u"KTerrain::LoadSafeGridServerData")
}

// ---- height maps --------------------------------------------------------------

int KTerrain::CreateTerrainDataFromHeightMap(KObject* level, const KBasicString& bitmapPath, int32_t tileSize,
                                             float heightBase, float heightScale, const KBasicString& elementName,
                                             int32_t apply) {
    // With apply zero the terrain is set up anew from the bitmap's size; otherwise only the
    // heights of the present terrain are replaced. Each refusal comes before the first change, so
    // a refused bitmap leaves the terrain as it was.
    K_GUARD_BEGIN
    auto refuse = [&](const char16_t* why) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KTerrain::CreateTerrainDataFromHeightMap %s refused: %s\n",
                                            bitmapPath.c_str(), why);
        return -1;
    };
    CNormalIO file;
    if (file.Open(bitmapPath.c_str(), u"rb") != 0) return refuse(u"cannot open");
    const int size = file.GetFileSize();
    // The 54 bytes cover the header fields read below, the last of which ends at byte 33, so those
    // reads need no checks of their own.
    if (size < 54 || size > kTerrainFileLimit) {
        file.Close();
        return refuse(u"not a bitmap");
    }
    std::vector<uint8_t> b(static_cast<size_t>(size));
    int got = 0;
    while (got < size) {
        const int n = file.Read(b.data() + got, size - got);
        if (n <= 0) break;
        got += n;
    }
    file.Close();
    if (got != size) return refuse(u"short read");
    if (b[0] != 'B' || b[1] != 'M' || TerrainBmpU32(b, 30) != 0 || (b[28] | b[29] << 8) != 24)
        return refuse(u"not an uncompressed 24-bit bitmap");
    // Width and height are read as signed, so a bitmap stored top-down, with a negative height, is
    // refused by the h < 2 test. The 64-bit types keep the offset and size products below from
    // overflowing.
    const int64_t w = int32_t(TerrainBmpU32(b, 18)), h = int32_t(TerrainBmpU32(b, 22));
    const int64_t o = TerrainBmpU32(b, 10);
    // The sampling reads pixel (x, y) at o + x (3h + 1) + 3y: a square
    // bitmap of 2^k + 1 pixels a side whose every sample lies in the file.
    if (w < 2 || h < 2 || w != h || w > 8193 || !TerrainDataPowerOfTwo(w - 1))
        return refuse(u"not square with 2^k + 1 pixels a side");
    // Checks the furthest sample. At 513 pixels a side and pixel data at 54 it is byte 54 + 512 *
    // 1540 + 3 * 512 = 790070, inside a file of 790074 bytes.
    if (o + (w - 1) * (3 * h + 1) + 3 * (h - 1) >= int64_t(size)) return refuse(u"pixel data past the end");
    const int64_t width = int64_t(tileSize) * (w - 1), height = int64_t(tileSize) * (h - 1);
    // The order matters: tileSize is known to be positive before it is used as a divisor. The
    // remainder test gives each section a whole number of tiles, so the divisions further down
    // lose nothing.
    if (!TerrainDataPowerOfTwo(tileSize) || !TerrainDataPowerOfTwo(width) || !TerrainDataPowerOfTwo(height) ||
        width > (1 << 20) || height > (1 << 20) || width % (int64_t(tileSize) * kSectionsPerSide) != 0)
        return refuse(u"sizes not powers of two");
    if (apply && (tileSize != m_nGridSize || width != m_nTerrainWidth || height != m_nTerrainHeight))
        return refuse(u"sizes differ from the present terrain");
    // Takes the first byte of a pixel as the height: with base 128 and scale 0.5, a byte of 200
    // gives 36. The terrain's column picks the bitmap's scan line and its row the pixel along it.
    // A line is 3h + 1 bytes because 3 * 513 = 1539, for instance, is padded to 1540.
    auto sample = [&](int64_t row, int64_t column) {
        return (float(b[size_t(o + column * (3 * h + 1) + 3 * row)]) - heightBase) * heightScale;
    };
    if (!apply) {
        if (SetTerrainSize(int32_t(width), int32_t(height), tileSize) != 0) return -1;
        // A null level or one of another class gives a null owner, and the octree step is then
        // skipped without an error.
        KLevelBase* owner = dynamic_cast<KLevelBase*>(level);
        if (owner && owner->m_Octree.CreateOctree(int32_t(width), int32_t(height)) != 0) return -1;
        if (InitTerrainSection(elementName) != 0) return -1;
    }
    const int32_t perSectionX = int32_t(width / tileSize / kSectionsPerSide);
    const int32_t perSectionY = int32_t(height / tileSize / kSectionsPerSide);
    KVector<float> heights;
    for (int32_t s = 0; s < kSectionsPerSide; ++s)
        for (int32_t c = 0; c < kSectionsPerSide; ++c) {
            // One more point than tiles each way, because neighbouring sections share their edge
            // samples. With 32 tiles a section, the first takes samples 0 to 32 and the next 32 to
            // 64, so their borders meet at equal heights.
            heights.Resize((perSectionX + 1) * (perSectionY + 1));
            for (int32_t j = 0; j <= perSectionY; ++j)
                for (int32_t i = 0; i <= perSectionX; ++i)
                    heights[j * (perSectionX + 1) + i] = sample(s * perSectionY + j, c * perSectionX + i);
            m_Sections[s * kSectionsPerSide + c].SetHeightField(heights);
        }
    // Comes after the loops, when all sections have their new heights; normals built earlier would
    // be made from old ones.
    BuildTerrainSectionVertexNormal();
    EditorTerrainReady(false);
    return 0;
    K_GUARD_END(u"KTerrain::CreateTerrainDataFromHeightMap")
}
