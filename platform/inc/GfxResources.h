#pragma once
// Objects created by the graphics device: textures, cube textures, surfaces,
// vertex and index buffers, vertex declarations, state blocks and queries.
// They are reference counted like the objects they stand in for: the creator
// holds one reference, the device holds its own while an object is bound, and
// Release() frees the object when the last reference goes. An object that
// outlives its device stays valid as memory but draws nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GfxTypes.h"

namespace Platform {

class GfxDevice;
class GfxSurface;

enum class GfxResourceKind : uint8_t {
    Texture, CubeTexture, Surface, VertexBuffer, IndexBuffer, VertexDeclaration, StateBlock, Query, Effect,
    SwapChain,
};

// Objects of the backend that draws (GL object names); the device's backend
// owns them.
struct GfxBackendData {
    uint32_t name = 0;
    uint32_t aux = 0;
    uint32_t aux2 = 0;
    uint64_t stamp = 0;
};

class GfxResource {
public:
    GfxResource(const GfxResource&) = delete;
    GfxResource& operator=(const GfxResource&) = delete;

    virtual uint32_t AddRef();
    virtual uint32_t Release();
    uint32_t RefCount() const { return m_refs; }
    GfxResourceKind Kind() const { return m_kind; }
    // Null once the device is gone.
    GfxDevice* GetDevice() const { return m_device; }

    GfxBackendData m_backend;

protected:
    GfxResource(GfxDevice* device, GfxResourceKind kind);
    virtual ~GfxResource();
    // Lets the device's backend release its objects while the derived object
    // is still whole; destructors of derived objects call it first.
    void DetachNow();

private:
    friend class GfxDevice;
    GfxDevice* m_device;
    uint32_t m_refs = 1;
    GfxResourceKind m_kind;
};

// Holds one reference to a resource.
template <class T>
class GfxRef {
public:
    GfxRef() = default;
    explicit GfxRef(T* p, bool addRef = true) : m_p(p) { if (m_p && addRef) m_p->AddRef(); }
    GfxRef(const GfxRef& o) : m_p(o.m_p) { if (m_p) m_p->AddRef(); }
    GfxRef(GfxRef&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~GfxRef() { Reset(); }
    GfxRef& operator=(const GfxRef& o) { Assign(o.m_p); return *this; }
    GfxRef& operator=(GfxRef&& o) noexcept {
        if (this != &o) { Reset(); m_p = o.m_p; o.m_p = nullptr; }
        return *this;
    }
    void Assign(T* p) {
        if (p) p->AddRef();
        Reset();
        m_p = p;
    }
    void Reset() {
        if (m_p) { T* p = m_p; m_p = nullptr; p->Release(); }
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For creation calls: releases the current object and hands out the slot.
    T** Out() { Reset(); return &m_p; }

private:
    T* m_p = nullptr;
};

// ---- textures -----------------------------------------------------------------

// The system-memory bytes of one texture level: zero-filled storage that
// costs nothing until written. It comes from calloc, whose large blocks are
// fresh pages the system hands out already zero, so the parts of a large
// level that are never written (most of a glyph cache) take neither time
// nor memory. Read like a byte vector; its size is fixed when allocated.
class GfxTexelBytes {
public:
    GfxTexelBytes() = default;
    // Replaces the contents with n zero bytes; throws std::bad_alloc when
    // the memory is not there.
    void AssignZeros(size_t n);
    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }
    uint8_t* data() { return m_bytes.get(); }
    const uint8_t* data() const { return m_bytes.get(); }
    uint8_t& operator[](size_t i) { return m_bytes.get()[i]; }
    const uint8_t& operator[](size_t i) const { return m_bytes.get()[i]; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + m_size; }

private:
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, Free> m_bytes;
    size_t m_size = 0;
};

// The common part of 2-D and cube textures: levels of system-memory texels
// (managed and system-memory pools) that the device uploads on unlock, with a
// record of which levels were ever filled; the backend samples only the
// levels filled from the top level down without a gap. A device that keeps
// the exact texels of a level itself may let the system copy go after the
// upload (the OpenGL device does for whole levels of managed textures); the
// next lock of that level reads them back first, so a lock always finds
// what was written.
class GfxBaseTexture : public GfxResource {
public:
    GfxFormat GetFormat() const { return m_format; }
    uint32_t GetUsage() const { return m_usage; }
    GfxPool GetPool() const { return m_pool; }
    uint32_t GetLevelCount() const { return m_levels; }
    uint32_t FaceCount() const { return m_faces; }
    bool IsCube() const { return Kind() == GfxResourceKind::CubeTexture; }
    bool IsRenderTarget() const { return (m_usage & GfxUsage::RenderTarget) != 0; }
    uint32_t LevelWidth(uint32_t level) const;
    uint32_t LevelHeight(uint32_t level) const;
    // Levels 0..n-1 filled on every face.
    uint32_t FilledLevelCount() const;
    bool IsLevelFilled(uint32_t face, uint32_t level) const;
    // System-memory texels of one level (empty for render targets, for
    // levels never locked and for levels held by the device alone).
    const GfxTexelBytes& LevelData(uint32_t face, uint32_t level) const;
    // Whether the level's texels are on the device only (no system copy
    // until the next lock).
    bool IsLevelOnDeviceOnly(uint32_t face, uint32_t level) const;
    // Marks a level as holding defined texels (render targets once drawn).
    void MarkLevelFilled(uint32_t face, uint32_t level);
    // A render target whose picture is drawn afresh every frame and used
    // only within that frame (a post-process target, the emitters' targets
    // over the interface): a frame whose back buffer is discarded
    // (GfxDevice::SetBackBufferDiscarded) leaves out its draws too.
    void SetFrameScratch(bool on) { m_frameScratch = on; }
    bool IsFrameScratch() const { return m_frameScratch; }

protected:
    GfxBaseTexture(GfxDevice* device, GfxResourceKind kind, uint32_t width, uint32_t height, uint32_t levels,
                   uint32_t faces, uint32_t usage, GfxFormat format, GfxPool pool);
    ~GfxBaseTexture() override;
    GfxResult LockLevel(uint32_t face, uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags);
    GfxResult UnlockLevel(uint32_t face, uint32_t level);
    GfxResult GetSurface(uint32_t face, uint32_t level, GfxSurface** out);

private:
    friend class GfxDevice;
    // Frees the system copy of a level whose texels the device holds.
    void DropLevelData(uint32_t face, uint32_t level);
    // Gives a level dropped by DropLevelData its system copy again.
    void RestoreLevelData(uint32_t face, uint32_t level);

    struct Level {
        GfxTexelBytes data;
        bool onDeviceOnly = false;
        bool filled = false;
        bool locked = false;
        bool readOnly = false;
        GfxRect rect;  // what the current lock covers
    };
    Level& At(uint32_t face, uint32_t level) { return m_data[face * m_levels + level]; }
    const Level& At(uint32_t face, uint32_t level) const { return m_data[face * m_levels + level]; }

    uint32_t m_width, m_height, m_levels, m_faces, m_usage;
    GfxFormat m_format;
    GfxPool m_pool;
    bool m_frameScratch = false;
    std::vector<Level> m_data;
    std::vector<std::unique_ptr<GfxSurface>> m_surfaces;
};

class GfxTexture : public GfxBaseTexture {
public:
    GfxResult GetLevelDesc(uint32_t level, GfxSurfaceDesc* desc) const;
    GfxResult LockRect(uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) {
        return LockLevel(0, level, locked, rect, flags);
    }
    GfxResult UnlockRect(uint32_t level) { return UnlockLevel(0, level); }
    // The surface of a level; holds a reference on the texture.
    GfxResult GetSurfaceLevel(uint32_t level, GfxSurface** out) { return GetSurface(0, level, out); }

private:
    friend class GfxDevice;
    GfxTexture(GfxDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
               GfxPool pool)
        : GfxBaseTexture(device, GfxResourceKind::Texture, width, height, levels, 1, usage, format, pool) {}
};

// Faces in the order +X, -X, +Y, -Y, +Z, -Z.
class GfxCubeTexture : public GfxBaseTexture {
public:
    GfxResult GetLevelDesc(uint32_t level, GfxSurfaceDesc* desc) const;
    GfxResult LockRect(uint32_t face, uint32_t level, GfxLockedRect* locked, const GfxRect* rect, uint32_t flags) {
        return LockLevel(face, level, locked, rect, flags);
    }
    GfxResult UnlockRect(uint32_t face, uint32_t level) { return UnlockLevel(face, level); }
    GfxResult GetCubeMapSurface(uint32_t face, uint32_t level, GfxSurface** out) { return GetSurface(face, level, out); }

private:
    friend class GfxDevice;
    GfxCubeTexture(GfxDevice* device, uint32_t edge, uint32_t levels, uint32_t usage, GfxFormat format, GfxPool pool)
        : GfxBaseTexture(device, GfxResourceKind::CubeTexture, edge, edge, levels, 6, usage, format, pool) {}
};

// A drawable or copyable image: a level of a texture (its references go to
// the texture), the device's back buffer or its depth-stencil buffer.
class GfxSurface : public GfxResource {
public:
    enum class Role : uint8_t { TextureLevel, BackBuffer, DepthStencil };
    uint32_t AddRef() override;
    uint32_t Release() override;
    GfxResult GetDesc(GfxSurfaceDesc* desc) const;
    Role GetRole() const { return m_role; }
    GfxBaseTexture* Container() const { return m_container; }
    uint32_t Face() const { return m_face; }
    uint32_t Level() const { return m_level; }
    uint32_t Width() const { return m_desc.Width; }
    uint32_t Height() const { return m_desc.Height; }

private:
    friend class GfxDevice;
    friend class GfxBaseTexture;
    GfxSurface(GfxDevice* device, Role role, const GfxSurfaceDesc& desc, GfxBaseTexture* container, uint32_t face,
               uint32_t level);
    ~GfxSurface() override;
    friend struct std::default_delete<GfxSurface>;

    Role m_role;
    GfxSurfaceDesc m_desc;
    GfxBaseTexture* m_container;
    uint32_t m_face, m_level;
};

// ---- buffers ------------------------------------------------------------------

class GfxBuffer : public GfxResource {
public:
    // Locks a range (size 0: to the end). Discard may hand back fresh memory:
    // the bytes outside what the caller writes are then undefined.
    GfxResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    GfxResult Unlock();
    uint32_t GetLength() const { return uint32_t(m_data.size()); }
    uint32_t GetUsage() const { return m_usage; }
    GfxPool GetPool() const { return m_pool; }
    bool IsLocked() const { return m_lockCount > 0; }
    // The system-memory copy that the backend uploads from.
    const uint8_t* Data() const { return m_data.data(); }
    // Counts the locks for writing: what was read from the bytes at one
    // count still holds while it has not changed.
    uint32_t WriteCount() const { return m_writes; }

protected:
    GfxBuffer(GfxDevice* device, GfxResourceKind kind, uint32_t length, uint32_t usage, GfxPool pool);
    ~GfxBuffer() override;

private:
    std::vector<uint8_t> m_data;
    uint32_t m_usage;
    GfxPool m_pool;
    uint32_t m_lockCount = 0;
    uint32_t m_writes = 0;
    uint32_t m_dirtyBegin = 0, m_dirtyEnd = 0;
    bool m_discard = false;
};

class GfxVertexBuffer : public GfxBuffer {
public:
    uint32_t GetFvf() const { return m_fvf; }

private:
    friend class GfxDevice;
    GfxVertexBuffer(GfxDevice* device, uint32_t length, uint32_t usage, uint32_t fvf, GfxPool pool)
        : GfxBuffer(device, GfxResourceKind::VertexBuffer, length, usage, pool), m_fvf(fvf) {}
    uint32_t m_fvf;
};

class GfxIndexBuffer : public GfxBuffer {
public:
    GfxFormat GetFormat() const { return m_format; }
    uint32_t IndexSize() const { return m_format == GfxFormat::Index32 ? 4 : 2; }
    // The smallest and largest index of 'count' indices from 'start' (which
    // the caller has checked lie inside the buffer). The last few ranges
    // asked are remembered until the buffer is locked for writing, so the
    // draws of a static mesh do not scan their indices every frame.
    void IndexRange(uint32_t start, uint32_t count, uint32_t* lo, uint32_t* hi);

private:
    friend class GfxDevice;
    GfxIndexBuffer(GfxDevice* device, uint32_t length, uint32_t usage, GfxFormat format, GfxPool pool)
        : GfxBuffer(device, GfxResourceKind::IndexBuffer, length, usage, pool), m_format(format) {}
    GfxFormat m_format;
    struct KnownRange {
        uint32_t start = 0, count = 0, lo = 0, hi = 0, writes = ~0u;
    };
    static constexpr uint32_t kKnownRanges = 8;
    KnownRange m_known[kKnownRanges];
    uint32_t m_nextKnown = 0;
};

// ---- vertex layouts -----------------------------------------------------------

// Where each vertex attribute comes from: stream, byte offset and type.
struct GfxVertexAttribute {
    bool present = false;
    uint8_t stream = 0;
    uint16_t offset = 0;
    GfxDeclType type = GfxDeclType::Float3;
};
struct GfxVertexLayout {
    bool pretransformed = false;  // positions are screen x, y, z and 1/w
    GfxVertexAttribute position, normal, psize, diffuse, specular, tangent;
    GfxVertexAttribute texcoord[8];
    uint32_t streamMask = 0;
    bool Valid() const { return position.present; }
};
// Layout of a flexible vertex format (all in stream 0).
GfxVertexLayout GfxLayoutFromFvf(uint32_t fvf);
// Layout of a declaration's elements (up to the end marker or count).
GfxVertexLayout GfxLayoutFromElements(const GfxVertexElement* elements, uint32_t count);

class GfxVertexDeclaration : public GfxResource {
public:
    const std::vector<GfxVertexElement>& Elements() const { return m_elements; }
    const GfxVertexLayout& Layout() const { return m_layout; }

private:
    friend class GfxDevice;
    GfxVertexDeclaration(GfxDevice* device, std::vector<GfxVertexElement> elements);
    std::vector<GfxVertexElement> m_elements;
    GfxVertexLayout m_layout;
};

// ---- state blocks ---------------------------------------------------------------

// A recorded set of device states: Apply sets them on the device, Capture
// refreshes the recorded values from the device's current ones.
class GfxStateBlock : public GfxResource {
public:
    GfxResult Apply();
    GfxResult Capture();

    enum class Item : uint8_t { Render, Sampler, Stage, Texture, Transform, Material, Light, LightEnable, ClipPlane };
    struct Entry {
        Item item;
        uint32_t index = 0;  // state, transform kind, light or plane number
        uint32_t stage = 0;
        uint32_t value = 0;
        GfxRef<GfxBaseTexture> texture;
        GfxMatrix matrix;
        GfxMaterial material;
        GfxLight light;
        float plane[4] = {};
    };
    // The recorded states, in the order of their first recording.
    size_t Count() const { return m_entries.size(); }

private:
    friend class GfxDevice;
    explicit GfxStateBlock(GfxDevice* device) : GfxResource(device, GfxResourceKind::StateBlock) {}
    Entry& Slot(Item item, uint32_t index, uint32_t stage);
    // A render, sampler or stage value in the few bytes Apply and Capture
    // read, without a switch per state; entry is its place in m_entries.
    struct ValueStep {
        uint16_t stage;
        uint16_t index;
        uint32_t value;
        uint32_t entry;
    };
    // The steps, made again from the entries after a recording changed them:
    // the render, sampler and stage values (set straight into the state, so
    // their order among themselves and the other items does not matter),
    // and the places of the other items, in their recorded order.
    void MakeSteps();
    std::vector<Entry> m_entries;
    std::vector<ValueStep> m_renderSteps, m_samplerSteps, m_stageSteps;
    std::vector<uint32_t> m_objectSteps;
    bool m_stepsValid = false;
};

// ---- queries ------------------------------------------------------------------

class GfxQuery : public GfxResource {
public:
    GfxQueryType GetType() const { return m_type; }
    GfxResult Issue(uint32_t flags);
    // Occlusion: data is a uint32_t of samples passed. Ok when ready, False
    // while pending.
    GfxResult GetData(void* data, uint32_t size, uint32_t flags);

    enum class Stage : uint8_t { Idle, Building, Issued };
    Stage GetStage() const { return m_stage; }

private:
    friend class GfxDevice;
    GfxQuery(GfxDevice* device, GfxQueryType type) : GfxResource(device, GfxResourceKind::Query), m_type(type) {}
    ~GfxQuery() override { DetachNow(); }
    GfxQueryType m_type;
    Stage m_stage = Stage::Idle;
};

}  // namespace Platform
