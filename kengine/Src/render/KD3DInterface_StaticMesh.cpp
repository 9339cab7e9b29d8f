// Mesh streams: static and vertex-animated mesh sections upload their arrays
// once into the buffer caches and bind them before each draw.
#include <algorithm>
#include <cstring>

#include "render/KD3DInterface.h"
#include "KD3DInterfaceDetail.h"
#include "core/KException.h"
#include "actors/KMesh.h"
#include "core/LogManager.h"

using namespace Platform;
using KD3DDetail::CopyInto;
using KD3DDetail::Log;

namespace {

constexpr const char16_t* kStaticMeshSource = u"Src\\KD3DInterface_StaticMesh";
constexpr uint32_t kMinVertexBufferBytes = 36;

// Static-mesh failures are fatal: the message, then the fatal assertion.
[[noreturn]] void StaticMeshFatal(const char16_t* message, int line) {
    Log()->LogMessage(LOG_NOTICE, kLogCategory, u"%s", message);
    K_FATAL_ASSERT(kStaticMeshSource, line, u"Fatal Error!!");
}

}  // namespace

int KD3DInterface::SetStaticStreamBuffer(SStreamBuffer* stream) {
    K_GUARD_BEGIN
    if (!stream || !m_pd3dDevice || !m_pVBTable || !m_pIBTable) return -1;
    // Kinds: 0 plain (declaration 0), 1 with tangents (declaration 1), 5 kept in memory (declaration 4).
    int32_t declaration;
    uint32_t fvf;
    int createLine;
    switch (stream->m_dwStreamType) {
        case 0: declaration = 0; fvf = 0x352; createLine = 56; break;
        case 1: declaration = 1; fvf = 0; createLine = 65; break;
        case 5: declaration = 4; fvf = 0x352; createLine = 74; break;
        default: return -1;  // not a static stream: nothing of it can be bound
    }
    m_pd3dDevice->SetVertexDeclaration(m_pVertexDeclaration ? m_pVertexDeclaration->m_pDecl[declaration] : nullptr);
    const bool freeAfterUpload = !s_bKeepData && (stream->m_dwStreamType == 0 || stream->m_dwStreamType == 1);

    CVertexBufferMap* vertices = nullptr;
    if (!m_pVBTable->LookupResource(uint32_t(stream->m_nVertexBufferID), &vertices)) {
        // A record whose data went after upload and whose buffer is gone has
        // nothing left to upload: bind nothing rather than an empty buffer
        // made anew on every draw.
        if (!stream->m_pVertexData || stream->m_dwVertexDataSize == 0) {
            m_pd3dDevice->SetStreamSource(0, nullptr, 0, 0);
            return -1;
        }
        vertices = new CVertexBufferMap;
        const uint32_t bytes = std::max(kMinVertexBufferBytes, stream->m_dwVertexDataSize);
        if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(bytes, GfxUsage::WriteOnly, fvf, GfxPool::Managed,
                                                       &vertices->m_pVB))) {
            delete vertices;
            StaticMeshFatal(u"CreateVertexBuffer error.\n", createLine);
        }
        if (!CopyInto(vertices->m_pVB, stream->m_pVertexData, stream->m_dwVertexDataSize)) {
            vertices->Destroy();
            delete vertices;
            StaticMeshFatal(u"Lock memory error error.\n", 87);
        }
        const uint32_t id = m_dwNextBufferId++;
        m_pVBTable->SetResource(vertices, id);
        stream->m_nVertexBufferID = int32_t(id);
        if (freeAfterUpload) {
            delete[] stream->m_pVertexData;
            stream->m_pVertexData = nullptr;
        }
    }
    if (GfxFailed(m_pd3dDevice->SetStreamSource(0, vertices->m_pVB, 0, stream->m_dwStride)))
        StaticMeshFatal(u"SetStreamSource error.\n", 121);

    CIndexBufferMap* indices = nullptr;
    if (!m_pIBTable->LookupResource(uint32_t(stream->m_nIndexBufferID), &indices)) {
        if (!stream->m_pIndexData || stream->m_dwIndexDataSize == 0) {
            m_pd3dDevice->SetIndices(nullptr);
            return -1;
        }
        indices = new CIndexBufferMap;
        if (GfxFailed(m_pd3dDevice->CreateIndexBuffer(stream->m_dwIndexDataSize, GfxUsage::WriteOnly,
                                                      GfxFormat::Index16, GfxPool::Managed, &indices->m_pIB))) {
            delete indices;
            StaticMeshFatal(u"CreateIndexBuffer error.\n", 143);
        }
        if (!CopyInto(indices->m_pIB, stream->m_pIndexData, stream->m_dwIndexDataSize)) {
            indices->Destroy();
            delete indices;
            StaticMeshFatal(u"Lock memory error.\n", 155);
        }
        const uint32_t id = m_dwNextBufferId++;
        m_pIBTable->SetResource(indices, id);
        stream->m_nIndexBufferID = int32_t(id);
        if (freeAfterUpload) {
            delete[] stream->m_pIndexData;
            stream->m_pIndexData = nullptr;
        }
    }
    if (GfxFailed(m_pd3dDevice->SetIndices(indices->m_pIB))) StaticMeshFatal(u"SetIndices error.\n", 187);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetStaticStreamBuffer")
}

int KD3DInterface::SetAnimStreamBuffer(SStreamBuffer* positions, SStreamBuffer* stable, uint32_t stableChanged) {
    K_GUARD_BEGIN
    if (!positions || !stable || !m_pd3dDevice || !m_pVBTable || !m_pIBTable) return -1;
    auto fail = [](const char16_t* message) {
        Log()->LogMessage(LOG_NOTICE, kLogCategory, u"%s", message);
        return -1;
    };
    m_pd3dDevice->SetVertexDeclaration(m_pVertexDeclaration ? m_pVertexDeclaration->m_pDecl[2] : nullptr);

    // Positions: uploaded on every call.
    CVertexBufferMap* position = nullptr;
    bool created = false;
    if (!m_pVBTable->LookupResource(uint32_t(positions->m_nVertexBufferID), &position)) {
        if (!positions->m_pVertexData || positions->m_dwVertexDataSize == 0) return fail(u"CreateVertexBuffer error.\n");
        position = new CVertexBufferMap;
        const uint32_t bytes = std::max(kMinVertexBufferBytes, positions->m_dwVertexDataSize);
        if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(bytes, GfxUsage::WriteOnly, GfxFvf::XYZ, GfxPool::Managed,
                                                       &position->m_pVB))) {
            delete position;
            return fail(u"CreateVertexBuffer error.\n");
        }
        created = true;
    }
    const uint32_t positionBytes = std::min(positions->m_dwVertexDataSize, position->m_pVB->GetLength());
    if (positions->m_pVertexData && !CopyInto(position->m_pVB, positions->m_pVertexData, positionBytes)) {
        if (created) {
            position->Destroy();
            delete position;
        }
        return fail(u"Lock memory error error.\n");
    }
    if (created) {
        const uint32_t id = m_dwNextBufferId++;
        m_pVBTable->SetResource(position, id);
        positions->m_nVertexBufferID = int32_t(id);
    }
    if (GfxFailed(m_pd3dDevice->SetStreamSource(0, position->m_pVB, 0, positions->m_dwStride)))
        return fail(u"SetStreamSource error.\n");

    // The stable part: uploaded when new or changed.
    CVertexBufferMap* rest = nullptr;
    created = false;
    if (!m_pVBTable->LookupResource(uint32_t(stable->m_nVertexBufferID), &rest)) {
        if (!stable->m_pVertexData || stable->m_dwVertexDataSize == 0) return fail(u"CreateStableVertexBuffer error.\n");
        rest = new CVertexBufferMap;
        const uint32_t bytes = std::max(kMinVertexBufferBytes, stable->m_dwVertexDataSize);
        if (GfxFailed(m_pd3dDevice->CreateVertexBuffer(bytes, GfxUsage::WriteOnly, 0x350, GfxPool::Managed,
                                                       &rest->m_pVB))) {
            delete rest;
            return fail(u"CreateStableVertexBuffer error.\n");
        }
        created = true;
    }
    if ((created || stableChanged) && stable->m_pVertexData) {
        const uint32_t bytes = std::min(stable->m_dwVertexDataSize, rest->m_pVB->GetLength());
        if (!CopyInto(rest->m_pVB, stable->m_pVertexData, bytes)) {
            if (created) {
                rest->Destroy();
                delete rest;
            }
            return fail(u"Lock memory error error.\n");
        }
    }
    if (created) {
        const uint32_t id = m_dwNextBufferId++;
        m_pVBTable->SetResource(rest, id);
        stable->m_nVertexBufferID = int32_t(id);
    }
    if (GfxFailed(m_pd3dDevice->SetStreamSource(1, rest->m_pVB, 0, stable->m_dwStride)))
        return fail(u"SetStreamSource error.\n");

    // Indices of the stable record: uploaded once.
    CIndexBufferMap* indices = nullptr;
    if (!m_pIBTable->LookupResource(uint32_t(stable->m_nIndexBufferID), &indices)) {
        if (!stable->m_pIndexData || stable->m_dwIndexDataSize == 0) return fail(u"CreateIndexBuffer error.\n");
        indices = new CIndexBufferMap;
        if (GfxFailed(m_pd3dDevice->CreateIndexBuffer(stable->m_dwIndexDataSize, GfxUsage::WriteOnly,
                                                      GfxFormat::Index16, GfxPool::Managed, &indices->m_pIB))) {
            delete indices;
            return fail(u"CreateIndexBuffer error.\n");
        }
        if (!CopyInto(indices->m_pIB, stable->m_pIndexData, stable->m_dwIndexDataSize)) {
            indices->Destroy();
            delete indices;
            return fail(u"Lock memory error.\n");
        }
        const uint32_t id = m_dwNextBufferId++;
        m_pIBTable->SetResource(indices, id);
        stable->m_nIndexBufferID = int32_t(id);
    }
    if (GfxFailed(m_pd3dDevice->SetIndices(indices->m_pIB))) return fail(u"SetIndices error.\n");
    return 0;
    K_GUARD_END(u"KD3DInterface::SetAnimStreamBuffer")
}
