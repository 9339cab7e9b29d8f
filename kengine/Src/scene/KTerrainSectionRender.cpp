// KTerrainSection's drawing: the section's vertex and index streams and
// their draw batches by material slot, the draw itself (section lights, sun
// pass, holes, light operation, light maps, wire overlay), the light-map
// combiners, the shadow-colour lookup and the bounding display.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/KMeshActor.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KTerrain.h"
#include "scene/KTerrainSection.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"

namespace {

// RenderSection compares the stream's m_dwStreamType with this value before it draws, so
// DigestRenderInfo has to stamp it on the stream whenever it runs.
constexpr uint32_t kTerrainStreamKind = 5;
// Bytes per vertex record as DigestRenderInfo writes it: six floats (24), one packed colour (4)
// and four floats (16). A change to that layout must change this number too.
constexpr uint32_t kTerrainStride = 44;

// The level whose light operation and light style the sections follow.
KLevelBase* TerrainSectionLevel() { return g_pActiveLevel; }

// True while the active level's light operation is 8 or 9; with no active level it is false.
// CombineLightMap, SetLightMapLayerName and RenderSection all ask this to agree on which combiner
// input holds the light map, so combiners built under one light operation have to be rebuilt when
// it changes.
bool TerrainSectionBoost() {
    KLevelBase* level = TerrainSectionLevel();
    return level && (level->m_nLightOperation == 8 || level->m_nLightOperation == 9);
}

}  // namespace

// A slot is a hole when its material is object 000 of package TERRAIN. A slot number out of range
// or a null material counts as not a hole, so RenderSection does not skip such a batch here.
bool KTerrainSection::IsHoleSlot(int32_t slot) const {
    if (slot < 0 || slot >= m_vecpSlotMaterial.Count() || !m_vecpSlotMaterial[slot]) return false;
    const KMaterialProperity* m = m_vecpSlotMaterial[slot];
    return m->GetObjName() == u"000" && m->GetPkgName() == u"TERRAIN";
}

// Call this after corners, vertices, faces, cells or render entries change. All three flags go up
// together because batches describe ranges of the index stream, and that stream follows the order
// of the render list. The section's light list is not touched; it has its own flag.
void KTerrainSection::ReBuildSectionRenderInfo() {
    m_bIndexDirty = 1;
    m_bVertexDirty = 1;
    m_bBatchDirty = 1;
    DigestRenderInfo();
}

// Turns the render list into streams and batches, redoing just the parts whose flag is set. The
// sort must come first: indices are written in list order, and a batch is a run of neighbouring
// entries with the same slot.
void KTerrainSection::DigestRenderInfo() {
    K_GUARD_BEGIN
    m_StreamBuffer.m_dwStreamType = kTerrainStreamKind;
    const int32_t corners = m_vecCorner.Count();
    if (corners > kMaxStreamCorners) {
        // 16-bit indices cannot reach the records past 65535: no streams.
        if (!m_bTooManyCornersLogged)
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KTerrainSection %s: %d corner records, more than 16-bit indices "
                                                u"reach; the section is not drawn\n",
                                                m_strName, corners);
        // Keeps the message to one per section, since this branch can be reached on each rebuild.
        m_bTooManyCornersLogged = 1;
        ReleaseStream();
        m_StreamBuffer.m_dwStreamType = kTerrainStreamKind;
        // With no batches RenderSection has nothing to loop over, and the cleared flags stop
        // further work until a rebuild raises them again.
        m_vecBatch.Resize(0);
        m_bIndexDirty = m_bVertexDirty = m_bBatchDirty = 0;
        return;
    }
    // The stable sort groups entries by slot, so each slot gets one batch, and keeps the earlier
    // order inside a slot. Because it reorders the list, the index stream has to be rewritten
    // along with it.
    if (m_bBatchDirty)
        std::stable_sort(m_vecRenderList.begin(), m_vecRenderList.end(),
                         [](const STerrainRenderEntry& a, const STerrainRenderEntry& b) { return a.nSlot < b.nSlot; });
    // The six corner records of an entry's cell: its first face, then its second.
    auto cellCorners = [&](const STerrainRenderEntry& entry, int32_t out[6]) {
        // The zeros matter because both callers ignore the result: an entry whose cell is out of
        // range still supplies six indices, so entry i stays at position 6 * i and the batch start
        // positions stay in step.
        for (int n = 0; n < 6; ++n) out[n] = 0;
        if (entry.nCell < 0 || entry.nCell >= m_vecCell.Count()) return false;
        const STerrainCell& cell = m_vecCell[entry.nCell];
        for (int f = 0; f < 2; ++f) {
            if (cell.anFace[f] < 0 || cell.anFace[f] >= m_vecFace.Count()) return false;
            for (int k = 0; k < 3; ++k) {
                const int32_t c = m_vecFace[cell.anFace[f]].anCorner[k];
                if (c < 0 || c >= corners) return false;
                out[3 * f + k] = c;
            }
        }
        return true;
    };
    if (m_bIndexDirty) {
        delete[] m_StreamBuffer.m_pIndexData;
        m_StreamBuffer.m_pIndexData = nullptr;
        if (m_StreamBuffer.m_nIndexBufferID != -1 && g_KRenderInterface)
            g_KRenderInterface->RemoveIndexStreamBuffer(m_StreamBuffer.m_nIndexBufferID);
        m_StreamBuffer.m_nIndexBufferID = -1;
        const int32_t entries = m_vecRenderList.Count();
        // Six indices per entry, zero-filled, plus one spare element that the size below leaves
        // out. Ten entries allocate 61 elements and report 120 bytes, which is 60 indices of two
        // bytes.
        m_StreamBuffer.m_pIndexData = new uint16_t[size_t(entries) * 6 + 1]();
        m_StreamBuffer.m_dwIndexDataSize = uint32_t(entries) * 12;
        for (int32_t i = 0; i < entries; ++i) {
            int32_t six[6];
            cellCorners(m_vecRenderList[i], six);
            for (int n = 0; n < 6; ++n) m_StreamBuffer.m_pIndexData[6 * i + n] = uint16_t(six[n]);
        }
        m_bIndexDirty = 0;
    }
    if (m_bVertexDirty) {
        m_StreamBuffer.m_dwStride = kTerrainStride;
        delete[] m_StreamBuffer.m_pVertexData;
        m_StreamBuffer.m_pVertexData = nullptr;
        if (m_StreamBuffer.m_nVertexBufferID != -1 && g_KRenderInterface)
            g_KRenderInterface->RemoveVertexStreamBuffer(m_StreamBuffer.m_nVertexBufferID);
        m_StreamBuffer.m_nVertexBufferID = -1;
        // One record is written per corner, not per vertex, so a corner number doubles as an index
        // into this stream. Corners that share a vertex repeat its position, normal and colour but
        // carry their own texture coordinates.
        m_StreamBuffer.m_pVertexData = new uint8_t[size_t(corners) * kTerrainStride + 1]();
        m_StreamBuffer.m_dwVertexDataSize = uint32_t(corners) * kTerrainStride;
        for (int32_t i = 0; i < corners; ++i) {
            const STerrainCorner& c = m_vecCorner[i];
            STerrainVertex v;
            // A corner whose vertex number is out of range keeps the default-built vertex, so the
            // records after it do not move.
            if (c.nVertex >= 0 && c.nVertex < m_vecVertex.Count()) v = m_vecVertex[c.nVertex];
            uint8_t* out = m_StreamBuffer.m_pVertexData + size_t(i) * kTerrainStride;
            const float head[6] = {v.x, v.y, v.z, v.nx, v.ny, v.nz};
            std::memcpy(out, head, 24);
            std::memcpy(out + 24, &v.dwColor, 4);
            // Two coordinate pairs at offsets 28 and 36: u and v first, then lu and lv, the pair
            // GetShadowMapColor also samples with.
            const float tail[4] = {c.u, c.v, c.lu, c.lv};
            std::memcpy(out + 28, tail, 16);
        }
        m_bVertexDirty = 0;
    }
    if (m_bBatchDirty) {
        m_vecBatch.Resize(0);
        int32_t highest = 0;
        for (const STerrainRenderEntry& entry : m_vecRenderList) {
            // The sorted list makes a change of slot the start of a new batch.
            if (m_vecBatch.Count() == 0 || m_vecBatch[m_vecBatch.Count() - 1].m_nSlot != entry.nSlot) {
                STerrainBatch batch;
                batch.m_nSlot = entry.nSlot;
                // Starts above any valid corner number so that the first corner seen lowers it.
                batch.m_dwMinIndex = uint32_t(corners);
                m_vecBatch.PushBack(batch);
                highest = 0;
            }
            STerrainBatch& batch = m_vecBatch[m_vecBatch.Count() - 1];
            // Each entry is one cell of two triangles, counted even when its cell could not be
            // resolved, to match the six indices written for it.
            batch.m_dwPrimitiveCount += 2;
            int32_t six[6];
            cellCorners(entry, six);
            for (int32_t c : six) {
                batch.m_dwMinIndex = std::min(batch.m_dwMinIndex, uint32_t(c));
                highest = std::max(highest, c);
            }
            // The range covers everything between the lowest and highest corner used, gaps
            // included. Corners 4, 5, 6 and 9 give a minimum of 4 and a count of 6.
            batch.m_dwVertexCount = uint32_t(highest) - batch.m_dwMinIndex + 1;
        }
        uint32_t first = 0;
        for (STerrainBatch& batch : m_vecBatch) {
            // Start positions count indices, not triangles. If the first batch has two entries,
            // that is 4 triangles and 12 indices, so the second batch starts at 12.
            batch.m_dwStartIndex = first;
            first += 3 * batch.m_dwPrimitiveCount;
        }
        m_bBatchDirty = 0;
    }
    K_GUARD_END(u"KTerrainSection::DigestRenderInfo")
}

// Draws the section batch by batch, or hands it to RenderDepth in the depth pass, which leaves
// before lights are gathered. Each return gives 0, so the result does not tell a caller whether
// anything was drawn.
int KTerrainSection::RenderSection(KViewport* viewport, const KVector<KLight*>* lights, int32_t pass) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!m_pTerrain || !r) return 0;
    if (pass == kRenderModeDepth) {
        r->RenderDepth(this);
        return 0;
    }
    // The light list is gathered once and reused until the flag is raised again. A light that
    // moves or changes range, or a different lights argument, has no effect before then; a null
    // argument leaves the list empty.
    if (m_bLightsDirty) {
        m_vecpSectionLight.Resize(0);
        if (lights) {
            const int64_t radius = int64_t(m_fSphereRadius);
            for (KLight* light : *lights) {
                if (!light) continue;
                if (light->IsKindOf(KRUNTIME_CLASS(KSunLight))) {
                    // Sun lights skip the range test, and distance 0 sorts them to the front, so
                    // the cut to kMaxSectionLights drops farther lights first.
                    light->m_nSortDistance = 0;
                    m_vecpSectionLight.PushBack(light);
                    continue;
                }
                const KVector3 d = light->m_Pos - m_vSphereCentre;
                const double squared = double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z;
                // 64-bit throughout: a far light or a huge range never wraps.
                const int64_t dist = squared >= 9.2e18 ? INT64_MAX : int64_t(squared);
                const double range = std::trunc(double(light->m_fRange));
                const double reachRoot = double(int64_t(std::clamp(range, -1e12, 1e12))) + double(radius);
                // Squares are compared, which avoids a root. Range and sphere radius both lose
                // their fractions first: a range of 500.9 and a radius of 100.7 reach 600, or
                // 360000 squared, so a light 599 away is kept and one exactly 600 away is not.
                const double reach = reachRoot * reachRoot;
                const int64_t reachSq = reach >= 9.2e18 ? INT64_MAX : int64_t(reach);
                if (dist < reachSq) {
                    // The sort key is 32-bit, so squared distances beyond INT32_MAX, roughly 46340
                    // units away, tie and keep their incoming order.
                    light->m_nSortDistance = int32_t(std::min<int64_t>(dist, INT32_MAX));
                    m_vecpSectionLight.PushBack(light);
                }
            }
            // Sorting happens just when there are too many lights; otherwise the list keeps the
            // order in which the lights were passed in.
            if (m_vecpSectionLight.Count() > kMaxSectionLights) {
                std::stable_sort(m_vecpSectionLight.begin(), m_vecpSectionLight.end(),
                                 [](const KLight* a, const KLight* b) { return a->m_nSortDistance < b->m_nSortDistance; });
                m_vecpSectionLight.Resize(kMaxSectionLights);
            }
        }
        m_bLightsDirty = 0;
    }
    if (m_bShowBounding) DrawBoundingBox(viewport);
    // Leaves before the sun pass opens, so the TickSunLight call with 1 is not left without its
    // partner. The bounding display comes earlier and therefore shows even for a section with no
    // streams.
    if (m_StreamBuffer.m_dwStreamType != kTerrainStreamKind || !m_StreamBuffer.m_pIndexData) return 0;

    KTerrain& terrain = *m_pTerrain;
    KLevelBase* level = TerrainSectionLevel();
    KWeatherController* weather = level ? level->m_pWeatherController : nullptr;
    const bool lighting = terrain.m_bySectionRenderArg0 != 0;
    const bool sunPass = lighting && level && level->m_nLightStyle == 1 && weather;
    if (sunPass) weather->TickSunLight(0.0, 1);
    const bool boost = TerrainSectionBoost();
    const int32_t lightOp = level ? level->m_nLightOperation : 4;
    const bool showHidden = g_bShowHiddenMaterial != 0;
    for (const STerrainBatch& batch : m_vecBatch) {
        // A skipped hole loses its wire overlay as well as its surface.
        if (!showHidden && IsHoleSlot(batch.m_nSlot)) continue;
        const bool hasSlot = batch.m_nSlot >= 0 && batch.m_nSlot < m_vecpSlotMaterial.Count();
        // The section's own m_bWireFrame turns off the solid draw, while the terrain's
        // m_bWireFrameState turns on the overlay. The two are independent, so a section can show
        // surface, wires, both or neither.
        if (!m_bWireFrame) {
            r->SetAlphaLevel(m_byAlphaLevel);
            r->SetLightingState(lighting ? 1 : 0, 0);
            if (lighting)
                for (KLight* light : m_vecpSectionLight) r->BindLight(light);
            if (terrain.m_bUseLightMap && lighting && boost)
                r->SetLightMapOp(0, 4);
            else
                r->SetLightMapOp(terrain.m_bySectionRenderArg1, uint32_t(lightOp + 1));
            // Stays -1 when the slot has no combiner or material to set; just a 0 from
            // SetCurrentState lets the solid draw go ahead.
            int drawable = -1;
            if (terrain.m_bUseLightMap) {
                KCombiner* combiner = batch.m_nSlot >= 0 && batch.m_nSlot < m_vecpLightMapMaterial.Count()
                                          ? m_vecpLightMapMaterial[batch.m_nSlot]
                                          : nullptr;
                if (combiner) {
                    // Picks the input that CombineLightMap named after the section, that is, the
                    // light map: the first input with boost or when IsSupport(0) holds, the second
                    // otherwise.
                    KMaterialProperity* layer =
                        boost || r->IsSupport(0) ? combiner->m_pInputProp1 : combiner->m_pInputProp2;
                    KMaterial* texture = layer ? layer->GetResource() : nullptr;
                    drawable = r->SetCurrentState(viewport, combiner, texture);
                    if (!boost && r->IsSupport(0) && weather) {
                        // A stronger shadow gives a darker grey: alpha 100 makes 155, and an alpha
                        // above 255 is clamped and makes 0.
                        const uint8_t shade = uint8_t(255 - std::clamp(weather->GetShadowAlpha(), 0, 255));
                        const KColor stage(0xFF, shade, shade, shade);
                        r->SetBlendColorState(0, &stage, 4);
                    }
                }
            } else if (hasSlot && m_vecpSlotMaterial[batch.m_nSlot]) {
                KMaterial* material = m_vecpSlotMaterial[batch.m_nSlot]->GetResource();
                if (material) drawable = r->SetCurrentState(viewport, material, nullptr);
            }
            if (drawable == 0) {
                r->SetStaticStreamBuffer(&m_StreamBuffer);
                r->DrawPrimitiveIB(4, 0, batch.m_dwMinIndex, batch.m_dwVertexCount, batch.m_dwStartIndex,
                                   batch.m_dwPrimitiveCount, 1);
                g_EngineStats.m_nTerrainTriangleCount += int32_t(batch.m_dwPrimitiveCount);  // the frame's count
            }
        }
        if (terrain.m_bWireFrameState) {
            // Pulls the wires slightly towards the viewer so that they are not lost in the surface
            // lying at the same depth. The bias goes back to 0 after the overlay so that later
            // draws do not inherit it.
            r->SetDepthBias(-0.00005f);
            // Created at the first overlay and then kept for later batches and frames.
            if (!m_pWireMaterial) {
                m_pWireMaterial = CreateMaterialProperity();
                if (m_pWireMaterial) m_pWireMaterial->SetFullPkgName(u"SYS.021");
            }
            KMaterial* material = m_pWireMaterial ? m_pWireMaterial->GetResource() : nullptr;
            if (material && r->SetCurrentState(viewport, material, nullptr) == 0) {
                if (m_bWireFrame) r->SetStaticStreamBuffer(&m_StreamBuffer);
                r->DrawPrimitiveIB(4, 0, batch.m_dwMinIndex, batch.m_dwVertexCount, batch.m_dwStartIndex,
                                   batch.m_dwPrimitiveCount, 1);
            }
            r->SetDepthBias(0.0f);
        }
    }
    // Closes the sun pass opened before the batch loop, under the same condition.
    if (sunPass) weather->TickSunLight(0.0, 0);
    return 0;
    K_GUARD_END(u"KTerrainSection::RenderSection")
}

// Builds the combiners that join a slot's tile with the section's light map. The old ones are
// destroyed first, also when the terrain has light maps switched off, in which case the list
// simply ends up empty.
void KTerrainSection::CombineLightMap() {
    K_GUARD_BEGIN
    for (KCombiner*& combiner : m_vecpLightMapMaterial) {
        if (combiner && !combiner->IsDestroyed()) combiner->Destroy();
        combiner = nullptr;
    }
    m_vecpLightMapMaterial.Resize(0);
    if (!m_pTerrain || !m_pTerrain->m_bUseLightMap) return;
    const bool boost = TerrainSectionBoost();
    const int32_t lightOp = TerrainSectionLevel() ? TerrainSectionLevel()->m_nLightOperation : 4;
    const bool threeStages = g_KRenderInterface && g_KRenderInterface->IsSupport(0);
    for (KMaterialProperity* slot : m_vecpSlotMaterial) {
        auto* combiner = static_cast<KCombiner*>(KObject::CreateObject(KRUNTIME_CLASS(KCombiner)));
        if (!combiner) continue;
        // A null slot still gets a combiner, under a placeholder name, because RenderSection looks
        // combiners up by slot number and a gap would shift those after it.
        const KBasicString tile = slot ? slot->GetFullName() : KBasicString(u"NONE.NONE");
        if (!combiner->m_pInputProp1) combiner->m_pInputProp1 = CreateMaterialProperity();
        if (!combiner->m_pInputProp2) combiner->m_pInputProp2 = CreateMaterialProperity();
        // The light map carries the section's own name, m_strName. It goes into the second input
        // here and into the first in the other branch; RenderSection and SetLightMapLayerName
        // repeat this test to find it.
        if (!boost && !threeStages) {
            combiner->m_pInputProp1->SetFullPkgName(tile);
            combiner->m_pInputProp2->SetFullPkgName(m_strName);
        } else {
            combiner->m_pInputProp1->SetFullPkgName(m_strName);
            combiner->m_pInputProp2->SetFullPkgName(tile);
            if (!boost) combiner->m_nPreStageOperation = 1;
        }
        combiner->m_pInputProp1->DirectGetResource();
        combiner->m_pInputProp2->DirectGetResource();
        // This is the boost case again, so the pre-stage value 1 set above does not meet the 5 set
        // here. Operation 8 raises the Mod2X flag and 9 the Mod4X flag, never both.
        if (lightOp == 8 || lightOp == 9) {
            combiner->m_nStageOperation = 1;
            combiner->m_nPreStageOperation = 5;
            combiner->m_bMod2X_AddSig = lightOp == 8 ? 1 : 0;
            combiner->m_bMod4X_AddSig2X = lightOp == 9 ? 1 : 0;
        }
        m_vecpLightMapMaterial.PushBack(combiner);
    }
    K_GUARD_END(u"KTerrainSection::CombineLightMap")
}

void KTerrainSection::SetLightMapLayerName(const KBasicString& name) {
    K_GUARD_BEGIN
    // The layer that holds the light map is the one CombineLightMap gave the
    // section's name: the second input, or the first with boost or three
    // stages.
    const bool lightFirst = TerrainSectionBoost() || (g_KRenderInterface && g_KRenderInterface->IsSupport(0));
    // Renames the layer in the existing combiners only. A later CombineLightMap goes back to the
    // section's own name, so a different name has to be set again afterwards.
    for (KCombiner* combiner : m_vecpLightMapMaterial) {
        if (!combiner || combiner->IsDestroyed()) continue;
        KMaterialProperity* layer = lightFirst ? combiner->m_pInputProp1 : combiner->m_pInputProp2;
        if (!layer) continue;
        layer->SetFullPkgName(name);
        layer->DirectGetResource();
    }
    K_GUARD_END(u"KTerrainSection::SetLightMapLayerName")
}

// GetShadowMapColor builds its texture name only while it holds no material, so a new
// m_strShadowColorPkg is not picked up as long as the old material is held.
void KTerrainSection::DropShadowColorMaterial() { DestroyMaterialProperity(m_pShadowColorMaterial); }

// Finds the face of the position's cell that lies straight below and reads one texel for it. It
// returns 1 on success; on each failure it returns 0 and leaves outColor unwritten, so callers
// need their own default.
int KTerrainSection::GetShadowMapColor(const KVector3& position, uint32_t& outColor) {
    K_GUARD_BEGIN
    const int32_t cell = CellAtPosition(position);
    if (cell < 0) return 0;
    const STerrainFace* hit = nullptr;
    for (int32_t f : m_vecCell[cell].anFace) {
        // A cell may lack one of its two faces; the other one is still tested.
        if (f < 0 || f >= m_vecFace.Count()) continue;
        const STerrainFace& face = m_vecFace[f];
        const KVector3 p[3] = {
            KVector3{m_vecVertex[m_vecCorner[face.anCorner[0]].nVertex].x, m_vecVertex[m_vecCorner[face.anCorner[0]].nVertex].y,
                     m_vecVertex[m_vecCorner[face.anCorner[0]].nVertex].z},
            KVector3{m_vecVertex[m_vecCorner[face.anCorner[1]].nVertex].x, m_vecVertex[m_vecCorner[face.anCorner[1]].nVertex].y,
                     m_vecVertex[m_vecCorner[face.anCorner[1]].nVertex].z},
            KVector3{m_vecVertex[m_vecCorner[face.anCorner[2]].nVertex].x, m_vecVertex[m_vecCorner[face.anCorner[2]].nVertex].y,
                     m_vecVertex[m_vecCorner[face.anCorner[2]].nVertex].z}};
        float t = 0, u = 0, v = 0;
        if (IntersectRayTrianglePlane(position, KVector3{0.0f, 0.0f, -1.0f}, KVector3{face.nx, face.ny, face.nz}, p[0],
                                      p[1], p[2], t, u, v, 4096.0f)) {
            hit = &face;
            break;
        }
    }
    if (!hit) return 0;
    const STerrainCorner& a = m_vecCorner[hit->anCorner[0]];
    const STerrainCorner& c = m_vecCorner[hit->anCorner[2]];
    // Samples the midpoint between the face's first and third corners, not the point that was hit,
    // so a whole face yields one colour. With lu values of 0.25 and 0.5 the sample is taken at
    // 0.375.
    const float lu = (a.lu + c.lu) / 2.0f, lv = (a.lv + c.lv) / 2.0f;
    if (!m_pShadowColorMaterial) {
        const std::u16string_view name = m_strName.View();
        const size_t dot = name.find(u'.');
        // Swaps the package part of the section's name for the shadow-colour package: all up to
        // the first dot is dropped, so A.B becomes B, and a name without a dot is used whole.
        const KBasicString object(std::u16string(dot == std::u16string_view::npos ? name : name.substr(dot + 1)));
        KBasicString full = m_pTerrain->m_strShadowColorPkg;
        full += u".";
        full += object;
        m_pShadowColorMaterial = CreateMaterialProperity();
        if (!m_pShadowColorMaterial) return 0;
        m_pShadowColorMaterial->SetFullPkgName(full);
        // The load is requested just once, when the material is created. If no texture is held
        // afterwards, the cast below gives null and the lookup returns 0.
        m_pShadowColorMaterial->DirectGetResource();
    }
    auto* texture = dynamic_cast<KTexture*>(m_pShadowColorMaterial->GetHeldResource());
    if (!texture) return 0;
    KColor colour;
    if (!texture->GetPixelColorByUV(lu, lv, colour)) return 0;
    outColor = colour.ToARGB();
    return 1;
    K_GUARD_END(u"KTerrainSection::GetShadowMapColor")
}

void KTerrainSection::DrawBoundingBox(KViewport*) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return;
    KMatrix identity;
    identity.SetIdentity();
    // The box and sphere are passed with their stored coordinates, so an earlier transform must
    // not move them.
    r->SetTransform(256, &identity);
    const KVector3& a = m_vBox1;
    const KVector3& b = m_vBox2;
    const float xs[2] = {a.x, b.x}, ys[2] = {a.y, b.y}, zs[2] = {a.z, b.z};
    KVector<KVector3> edges;
    // Each round adds one edge along x, one along y and one along z, as pairs of end points: four
    // rounds give 12 edges and 24 points. The two box corners only need to be opposite each other;
    // neither has to be the smaller one.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            edges.PushBack(KVector3{xs[0], ys[i], zs[j]});
            edges.PushBack(KVector3{xs[1], ys[i], zs[j]});
            edges.PushBack(KVector3{xs[i], ys[0], zs[j]});
            edges.PushBack(KVector3{xs[i], ys[1], zs[j]});
            edges.PushBack(KVector3{xs[i], ys[j], zs[0]});
            edges.PushBack(KVector3{xs[i], ys[j], zs[1]});
        }
    const KColor edge(0x50, 0x50, 0xFF, 0xFF);  // 0x5050FFFF
    r->Draw3DLine(&edge, edges, 2);
    const KColor ring(0xA0, 0xA0, 0xFF, 0xFF);  // 0xA0A0FFFF
    const KVector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Three circles of the sphere's radius, in the yz, xz and xy planes, outline the sphere that
    // RenderSection uses to choose lights.
    r->Draw3DCircle(&ring, m_vSphereCentre, m_fSphereRadius, y, z, 32);
    r->Draw3DCircle(&ring, m_vSphereCentre, m_fSphereRadius, x, z, 32);
    r->Draw3DCircle(&ring, m_vSphereCentre, m_fSphereRadius, x, y, 32);
    K_GUARD_END(u"KTerrainSection::DrawBoundingBox")
}
