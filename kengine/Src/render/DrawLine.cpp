// CDrawLine: world lines through a transform, wide ones as screen quads.
#include "render/DrawLine.h"

#include <cmath>
#include <vector>

#include "GfxDevice.h"
#include "core/KException.h"

using namespace Platform;

namespace {

// One vertex as the device receives it: already in viewport pixels, because DrawLine3D transforms,
// clips and projects every point on the CPU. The field order and the 20-byte size must match
// kLineFvf, four position floats and then the packed colour, since sizeof(LineVertex) is the
// stride of the draw.
struct LineVertex {
    float x, y, z, rhw;
    uint32_t color;
};
constexpr uint32_t kLineFvf = GfxFvf::XYZRHW | GfxFvf::Diffuse;

struct ClipPoint {
    float x, y, z, w;
};

// Multiplies the point as a row vector with w = 1, so the translation sits in row 3 of the matrix.
// The result is not divided by w yet; ClipNear has to run first.
ClipPoint ToClip(const KVector3& p, const KMatrix& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2],
            p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3]};
}

ClipPoint Lerp(const ClipPoint& a, const ClipPoint& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// Keeps the part of a segment in front of the near plane (z >= 0 in clip
// space); false when nothing is left.
bool ClipNear(ClipPoint& a, ClipPoint& b) {
    // ToScreen divides by w, so an end whose w is zero, negative or tiny drops the whole segment.
    constexpr float kMinW = 1e-6f;
    if (a.z < 0.0f && b.z < 0.0f) return false;
    // Moves the hidden end onto z = 0. With a.z = -1 and b.z = 3, t is -1 / -4 = 0.25 and the new
    // z is -1 + 4 * 0.25 = 0. The signs differ here, so the divisor cannot be zero.
    if (a.z < 0.0f) a = Lerp(a, b, a.z / (a.z - b.z));
    else if (b.z < 0.0f) b = Lerp(b, a, b.z / (b.z - a.z));
    return a.w > kMinW && b.w > kMinW;
}

// Maps x/w from -1..1 to the viewport's left..right edge and flips y, as pixel rows grow
// downwards. In a viewport at X = 0 and 800 wide, x/w = 0 lands on 400.
LineVertex ToScreen(const ClipPoint& c, const GfxViewport& vp, uint32_t color) {
    const float rhw = 1.0f / c.w;
    return {float(vp.X) + (c.x * rhw + 1.0f) * float(vp.Width) * 0.5f,
            float(vp.Y) + (1.0f - c.y * rhw) * float(vp.Height) * 0.5f, vp.MinZ + c.z * rhw * (vp.MaxZ - vp.MinZ),
            rhw, color};
}

}  // namespace

CDrawLine::~CDrawLine() {
    delete m_pLine;
    m_pLine = nullptr;
}

// Replaces any line object left from an earlier Init. A null device leaves none, so the next
// DrawLine3D returns -1.
int CDrawLine::Init(float width, int32_t antialias, GfxDevice* device) {
    K_GUARD_BEGIN
    delete m_pLine;
    m_pLine = nullptr;
    if (!device) return m_hrLast = -1;
    m_pLine = new SLineObject{device, width, antialias};
    return m_hrLast = 0;
    K_GUARD_END(u"CDrawLine::Init")
}

int CDrawLine::DrawLine3D(GfxDevice* device, uint32_t type, const KVector3* points, uint32_t count,
                          const KMatrix* transform, uint32_t color) {
    K_GUARD_BEGIN
    m_nLastSegments = 0;
    if (!m_pLine) return m_hrLast = -1;
    const float width = m_pLine->width;
    // The width is copied out first. The object goes before the argument checks, so a call that
    // draws nothing uses up its Init too.
    delete m_pLine;  // every draw needs a new Init
    m_pLine = nullptr;
    if (!device) return m_hrLast = -1;
    // Depth testing stays on after the call; it is not among the states put back at the end.
    device->SetRenderState(GfxRenderState::ZEnable, GfxZBuffer::True);
    // Far more points than any caller has; a count this large is a mistake.
    constexpr uint32_t kMaxCount = 1u << 24;
    // Unusable points count as nothing to draw, not as an error. The limit also keeps 2 * count
    // below from overflowing.
    if (!points || count == 0 || count > kMaxCount || (type != 2 && type != 3)) return m_hrLast = 0;

    const KMatrix identity;
    const KMatrix& m = transform ? *transform : identity;
    GfxViewport vp;
    device->GetViewport(&vp);

    const bool wide = width > 1.0f;
    std::vector<LineVertex> vertices;
    auto segment = [&](const KVector3& p0, const KVector3& p1) {
        ClipPoint a = ToClip(p0, m), b = ToClip(p1, m);
        if (!ClipNear(a, b)) return;
        const LineVertex s0 = ToScreen(a, vp, color), s1 = ToScreen(b, vp, color);
        // Counts segments that survive clipping, including a wide one of zero length that adds no
        // vertices.
        ++m_nLastSegments;
        if (!wide) {
            vertices.push_back(s0);
            vertices.push_back(s1);
            return;
        }
        const float dx = s1.x - s0.x, dy = s1.y - s0.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length <= 0.0f) return;
        // The screen direction turned by 90 degrees and scaled to half the width. From (0,0) to
        // (10,0) at width 4 it is (0,2), so the quad spans y -2 to 2.
        const float nx = -dy / length * width * 0.5f, ny = dx / length * width * 0.5f;
        LineVertex q[4] = {s0, s0, s1, s1};
        q[0].x += nx, q[0].y += ny;
        q[1].x -= nx, q[1].y -= ny;
        q[2].x += nx, q[2].y += ny;
        q[3].x -= nx, q[3].y -= ny;
        // Two triangles that share the edge between corners 1 and 2.
        for (int i : {0, 1, 2, 2, 1, 3}) vertices.push_back(q[i]);
    };
    // For type 2, count is the number of pairs: 3 reads six points. For type 3 it is the number of
    // points: 3 gives two joined segments, 1 gives none.
    if (type == 2) {
        for (uint32_t i = 0; i < 2 * count; i += 2) segment(points[i], points[i + 1]);
    } else {
        for (uint32_t i = 0; i + 1 < count; ++i) segment(points[i], points[i + 1]);
    }
    if (vertices.empty()) return m_hrLast = 0;

    // The line's own look: its colour alone, no texture, both faces.
    GfxRef<GfxBaseTexture> texture(device->GetTexture(0));
    // SetFVF below replaces the current vertex declaration, so both are remembered; the FVF is put
    // back only when there was no declaration.
    GfxRef<GfxVertexDeclaration> declaration(device->GetVertexDeclaration());
    const uint32_t fvf = device->GetFVF();
    const uint32_t colorOp = device->GetTextureStageState(0, GfxStageState::ColorOp);
    const uint32_t colorArg = device->GetTextureStageState(0, GfxStageState::ColorArg1);
    const uint32_t alphaOp = device->GetTextureStageState(0, GfxStageState::AlphaOp);
    const uint32_t alphaArg = device->GetTextureStageState(0, GfxStageState::AlphaArg1);
    const uint32_t cull = device->GetRenderState(GfxRenderState::CullMode);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, GfxStageState::ColorOp, GfxTop::SelectArg1);
    device->SetTextureStageState(0, GfxStageState::ColorArg1, GfxTa::Diffuse);
    device->SetTextureStageState(0, GfxStageState::AlphaOp, GfxTop::SelectArg1);
    device->SetTextureStageState(0, GfxStageState::AlphaArg1, GfxTa::Diffuse);
    device->SetRenderState(GfxRenderState::CullMode, GfxCull::None);
    device->SetFVF(kLineFvf);
    const GfxResult r =
        wide ? device->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, uint32_t(vertices.size() / 3), vertices.data(),
                                       sizeof(LineVertex))
             : device->DrawPrimitiveUP(GfxPrimitiveType::LineList, uint32_t(vertices.size() / 2), vertices.data(),
                                       sizeof(LineVertex));
    device->SetTexture(0, texture.Get());
    device->SetTextureStageState(0, GfxStageState::ColorOp, colorOp);
    device->SetTextureStageState(0, GfxStageState::ColorArg1, colorArg);
    device->SetTextureStageState(0, GfxStageState::AlphaOp, alphaOp);
    device->SetTextureStageState(0, GfxStageState::AlphaArg1, alphaArg);
    device->SetRenderState(GfxRenderState::CullMode, cull);
    if (declaration)
        device->SetVertexDeclaration(declaration.Get());
    else
        device->SetFVF(fvf);
    // The draw's result is reported only now, so the saved states are restored after a failed draw
    // as well.
    return m_hrLast = GfxFailed(r) ? -1 : 0;
    K_GUARD_END(u"CDrawLine::DrawLine3D")
}
