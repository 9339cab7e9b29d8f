/*
 * Turns the calls of the 3-D pass into log entries and draws nothing itself. Every method here
 * hands Record a name and its numbers as doubles in a fixed order; where a call has a matrix,
 * material, stream or other object, that pointer goes in as the last argument. The int methods
 * answer 0, so the calling code carries on as after a success. Tests look entries up by the logged
 * name, which for several methods is not the method's own name. Vertex lists are too long for the
 * log, so two of them are kept in members, where the latest call replaces the one before.
 */
#include "SceneTestRenderer.h"

// A null colour becomes -1 instead of being dereferenced. A double holds any 32-bit integer
// exactly, so the packed colour loses nothing on its way into the log.
static double SceneTestArgb(const KColor* c) { return c ? double(c->ToARGB()) : -1.0; }

int SceneTestRenderer::SetFogState(uint32_t enable, const KColor* color, float start, float end) {
    Record("SetFogState", {double(enable), SceneTestArgb(color), start, end});
    return 0;
}

// The matrix is logged as an object pointer, not as sixteen numbers; only the kind is among the
// arguments.
int SceneTestRenderer::SetTransform(uint32_t kind, const KMatrix* matrix) {
    Record("SetTransform", {double(kind)}, {}, matrix);
    return 0;
}

// Of the plane only the fourth component, its distance term, is logged. A null plane logs 0.0, the
// same as a plane through the origin.
int SceneTestRenderer::EnableClipPlane(uint32_t enable, const float* plane) {
    Record("EnableClipPlane", {double(enable), plane ? plane[3] : 0.0});
    return 0;
}

// Logged as "SetMirrorPass": counting "SetMirrorCull" finds nothing.
void SceneTestRenderer::SetMirrorCull(uint32_t mirror) { Record("SetMirrorPass", {double(mirror)}); }

void SceneTestRenderer::SetGlowArg(float bright, float blur, float threshold) {
    Record("SetGlowArg", {bright, blur, threshold});
}

void SceneTestRenderer::DoPostProcess() { Record("DoPostProcess", {}); }

// The request is logged before the range check, so index 3 or -1 leaves an entry too, and answers
// null. An index of 0 to 2 gives the slot the test filled, which is null until it does.
KRenderTexture* SceneTestRenderer::GetMirrorRT(int32_t index) {
    Record("GetMirrorRT", {double(index)});
    return index >= 0 && index < 3 ? m_apMirrorRT[index] : nullptr;
}

int SceneTestRenderer::EnableSpecularLight(uint32_t enable) {
    Record("EnableSpecularLight", {double(enable)});
    return 0;
}

// The name tells this overload from the skeletal one, which SkeletalRenderTestRenderer logs as
// "RenderDepthSkeletal".
void SceneTestRenderer::RenderDepth(KTerrainSection* section) { Record("RenderDepthSection", {}, {}, section); }

// The entry has three numbers for an empty list and six otherwise, as points[0] exists only when
// there is a point. Two points that start at (1, 2, 3) with size 4 log colour, 4, 2, 1, 2, 3. The
// additive flag is not logged.
int SceneTestRenderer::Draw3DPoint(const KColor* color, const KVector<KVector3>& points, float size, KMaterial* material,
                                   uint32_t) {
    std::vector<double> args{SceneTestArgb(color), size, double(points.Count())};
    if (points.Count() > 0) args.insert(args.end(), {points[0].x, points[0].y, points[0].z});
    Record("Draw3DPoint", args, {}, material);
    return 0;
}

int SceneTestRenderer::Draw3DIcon(void*, float x, float y, float z, float size, KMaterial* material) {
    Record("Draw3DIcon", {x, y, z, size}, {}, material);
    return 0;
}

int SceneTestRenderer::RenderTerrainSector(void*, const KVector<SOverlayVertex>& vertices) {
    Record("RenderTerrainSector", {double(vertices.Count())});
    m_vecLastSector = vertices;
    return 0;
}

int SceneTestRenderer::RenderTerrainWalkable(void*) {
    Record("RenderTerrainWalkable", {});
    return 0;
}

int SceneTestRenderer::RenderTerrainSafeGrid(void*) {
    Record("RenderTerrainSafeGrid", {});
    return 0;
}

// One member serves all slots: a call for another slot replaces the vertices kept from the one
// before.
void SceneTestRenderer::SetTerrainWalkableStream(const KVector<SOverlayVertex>& vertices, int32_t slot) {
    Record("SetTerrainWalkableStream", {double(slot), double(vertices.Count())});
    m_vecLastWalkableStream = vertices;
}

void SceneTestRenderer::SetTerrainSafeGridStream(const KVector<SOverlayVertex>& vertices, int32_t slot) {
    Record("SetTerrainSafeGridStream", {double(slot), double(vertices.Count())});
}

int SceneTestRenderer::SetStaticStreamBuffer(SStreamBuffer* stream) {
    Record("SetStaticStreamBuffer", {}, {}, stream);
    return 0;
}

// Six numbers: the final "last" parameter is left out here, while SkeletalRenderTestRenderer logs
// it as a seventh.
int SceneTestRenderer::DrawPrimitiveIB(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                       uint32_t startIndex, uint32_t primitiveCount, uint32_t) {
    Record("DrawPrimitiveIB", {double(type), double(baseVertex), double(minIndex), double(numVertices),
                               double(startIndex), double(primitiveCount)});
    return 0;
}

// Logged as "SetLightMapOp"; the next three methods also log under names of their own.
void SceneTestRenderer::SetDiffuseStage(uint32_t enable, uint32_t colorOp) {
    Record("SetLightMapOp", {double(enable), double(colorOp)});
}

void SceneTestRenderer::SetTextureFactorStage(uint32_t enable, const KColor* color, uint32_t colorOp) {
    Record("SetBlendColorState", {double(enable), SceneTestArgb(color), double(colorOp)});
}

void SceneTestRenderer::EnableLighting(uint32_t enable, uint32_t force) {
    Record("SetLightingState", {double(enable), double(force)});
}

void SceneTestRenderer::AddLight(KLight* light) { Record("BindLight", {}, {}, light); }

void SceneTestRenderer::SetAlphaLevel(uint8_t alpha) { Record("SetAlphaLevel", {double(alpha)}); }

int SceneTestRenderer::SetZEnable(uint32_t value) {
    Record("SetZEnable", {double(value)});
    return 0;
}

int SceneTestRenderer::SetZWriteEnable(uint32_t value) {
    Record("SetZWriteEnable", {double(value)});
    return 0;
}

int SceneTestRenderer::SetDepthBias(float bias) {
    Record("SetDepthBias", {bias});
    return 0;
}

void SceneTestRenderer::SetOcclusionQueryStep(uint32_t step) { Record("SetOcclusionQueryStep", {double(step)}); }

int SceneTestRenderer::SetLensFlareStreamBuffer(float x, float y, float width, float height, float strength,
                                                KLensFlare* flare) {
    Record("SetLensFlareStreamBuffer", {x, y, width, height, strength}, {}, flare);
    return 0;
}

// The texture comes as a pointer to a pointer, and the inner one is logged. A null outer pointer
// and a null inner one look the same in the log.
int SceneTestRenderer::SetLensFlareState(KTexture** texture, uint32_t additive) {
    Record("SetLensFlareState", {double(additive)}, {}, texture ? *texture : nullptr);
    return 0;
}

// Logged as "DrawTileRT" with seven numbers. Source position, scale, rotation and alpha reference
// are dropped, so colour is at index 4, alpha write at 5 and blend mode at 6.
void SceneTestRenderer::DrawTile(KTexture** texture, float, float, float dstX, float dstY, float width, float height,
                                 float, float, int32_t, const KColor* color, int32_t alphaWrite, uint32_t,
                                 int32_t blendMode) {
    Record("DrawTileRT", {dstX, dstY, width, height, SceneTestArgb(color), double(alphaWrite), double(blendMode)}, {},
           texture ? *texture : nullptr);
}
