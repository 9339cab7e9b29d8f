// Device objects: reference counts, texel and buffer storage, locking.
#include "GfxResources.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <new>

#include "GfxDevice.h"

namespace Platform {

// ---- GfxResource ----------------------------------------------------------------

GfxResource::GfxResource(GfxDevice* device, GfxResourceKind kind) : m_device(device), m_kind(kind) {
    // A resource may exist without a device; the device pointer is tested before each use for that
    // reason.
    if (m_device) m_device->Attach(this);
}

GfxResource::~GfxResource() { DetachNow(); }

// Destructors of derived classes call this first, so the device lets go of the resource while its
// derived part still exists. By the time the base destructor runs, that part is gone.
void GfxResource::DetachNow() {
    if (m_device) m_device->Detach(this);
}

uint32_t GfxResource::AddRef() { return ++m_refs; }

// A count already at zero is left alone, so it can't wrap. The result is kept in a local because
// the object may be deleted before the return.
uint32_t GfxResource::Release() {
    if (m_refs == 0) return 0;
    uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
}

// ---- textures -------------------------------------------------------------------

void GfxTexelBytes::Free::operator()(uint8_t* p) const { std::free(p); }

// Frees the old bytes before asking for new ones, so a failed allocation leaves the object empty
// and consistent. A size of 0 just empties it.
void GfxTexelBytes::AssignZeros(size_t n) {
    m_bytes.reset();
    m_size = 0;
    if (n == 0) return;
    // calloc lets the system supply large blocks as untouched zero pages, which an explicit fill
    // would all bring into memory.
    auto* p = static_cast<uint8_t*>(std::calloc(n, 1));
    if (!p) throw std::bad_alloc();
    m_bytes.reset(p);
    m_size = n;
}

GfxBaseTexture::GfxBaseTexture(GfxDevice* device, GfxResourceKind kind, uint32_t width, uint32_t height,
                               uint32_t levels, uint32_t faces, uint32_t usage, GfxFormat format, GfxPool pool)
    : GfxResource(device, kind),
      m_width(width),
      m_height(height),
      m_levels(levels),
      m_faces(faces),
      m_usage(usage),
      m_format(format),
      m_pool(pool),
      m_data(size_t(levels) * faces),
      m_surfaces(size_t(levels) * faces) {}

GfxBaseTexture::~GfxBaseTexture() {
    // The level surfaces go first (their backend objects refer to the texture).
    m_surfaces.clear();
    // Called here while the texture is still whole; the base destructor would do it too late.
    DetachNow();
}

// A side never falls below 1: level 7 of a 256 x 64 texture is 2 x 1. The shift is capped at 31
// because shifting a 32-bit value by 32 or more is undefined.
uint32_t GfxBaseTexture::LevelWidth(uint32_t level) const { return std::max(1u, m_width >> std::min(level, 31u)); }
uint32_t GfxBaseTexture::LevelHeight(uint32_t level) const { return std::max(1u, m_height >> std::min(level, 31u)); }

// Counts the complete levels from the top, where a level is complete once all its faces are
// filled. With levels 0, 1 and 3 filled the answer is 2, as the gap at 2 ends the run.
uint32_t GfxBaseTexture::FilledLevelCount() const {
    uint32_t n = 0;
    for (; n < m_levels; ++n)
        for (uint32_t f = 0; f < m_faces; ++f)
            if (!At(f, n).filled) return n;
    return n;
}

bool GfxBaseTexture::IsLevelFilled(uint32_t face, uint32_t level) const {
    return face < m_faces && level < m_levels && At(face, level).filled;
}

const GfxTexelBytes& GfxBaseTexture::LevelData(uint32_t face, uint32_t level) const {
    // Shared by all out-of-range requests, so the returned reference stays valid.
    static const GfxTexelBytes empty;
    if (face >= m_faces || level >= m_levels) return empty;
    return At(face, level).data;
}

bool GfxBaseTexture::IsLevelOnDeviceOnly(uint32_t face, uint32_t level) const {
    return face < m_faces && level < m_levels && At(face, level).onDeviceOnly;
}

// Frees the copy in memory and notes that the device now holds the only one. The indices are not
// checked here, and neither are they in RestoreLevelData, so the caller must pass an existing face
// and level.
void GfxBaseTexture::DropLevelData(uint32_t face, uint32_t level) {
    Level& l = At(face, level);
    l.data = GfxTexelBytes();
    l.onDeviceOnly = true;
}

void GfxBaseTexture::RestoreLevelData(uint32_t face, uint32_t level) {
    Level& l = At(face, level);
    if (!l.onDeviceOnly) return;
    l.onDeviceOnly = false;
    // Sized and zeroed before the read back, so without a device the level still has its full size
    // and reads as zeros.
    l.data.AssignZeros(GfxLevelBytes(m_format, LevelWidth(level), LevelHeight(level)));
    if (GfxDevice* d = GetDevice()) d->BackendReadTexels(*this, face, level, l.data.data(), l.data.size());
}

void GfxBaseTexture::MarkLevelFilled(uint32_t face, uint32_t level) {
    if (face < m_faces && level < m_levels) At(face, level).filled = true;
}

// Gives direct access to the level's bytes in memory. One lock at a time is allowed for a face and
// level, and UnlockLevel has to follow before the device hears of the change.
GfxResult GfxBaseTexture::LockLevel(uint32_t face, uint32_t level, GfxLockedRect* locked, const GfxRect* rect,
                                    uint32_t flags) {
    if (!locked || face >= m_faces || level >= m_levels) return GfxResult::InvalidCall;
    if (m_pool == GfxPool::Default) return GfxResult::InvalidCall;  // render targets live on the device only
    Level& l = At(face, level);
    if (l.locked) return GfxResult::InvalidCall;
    uint32_t w = LevelWidth(level), h = LevelHeight(level);
    GfxRect r{0, 0, int32_t(w), int32_t(h)};
    if (rect) {
        r = *rect;
        // Empty and inverted rectangles are refused along with those that reach outside.
        if (r.left < 0 || r.top < 0 || r.right > int32_t(w) || r.bottom > int32_t(h) || r.left >= r.right ||
            r.top >= r.bottom)
            return GfxResult::InvalidCall;
        // Compressed formats store 4 x 4 blocks, so the corner must lie on a block. The OR tests
        // both values at once: 4 and 8 pass, while 6 and 8 leave bit 2 set and fail. The right and
        // bottom edges are free, as small levels end inside a block.
        if (GfxIsCompressed(m_format) && ((r.left | r.top) & 3)) return GfxResult::InvalidCall;
    }
    // Zeroed when first locked; a lock of one small cell of a large level
    // touches only the pages of that cell. A level the device holds alone
    // is read back.
    if (l.onDeviceOnly) RestoreLevelData(face, level);
    if (l.data.empty()) l.data.AssignZeros(GfxLevelBytes(m_format, w, h));
    // The pitch is that of the whole level even for a partial lock, so the caller steps from row
    // to row across texels outside its rectangle.
    uint32_t pitch = GfxRowPitch(m_format, w);
    size_t at;
    // For compressed formats a row means a row of blocks: left 8, top 4 and 8 byte blocks give 1 *
    // pitch + 2 * 8.
    if (GfxIsCompressed(m_format))
        at = size_t(r.top / 4) * pitch + size_t(r.left / 4) * GfxBlockBytes(m_format);
    else
        at = size_t(r.top) * pitch + size_t(r.left) * GfxBytesPerPixel(m_format);
    locked->Pitch = int32_t(pitch);
    locked->pBits = l.data.data() + at;
    l.locked = true;
    l.readOnly = (flags & GfxLock::ReadOnly) != 0;
    // Kept so that UnlockLevel can tell the device which part to update.
    l.rect = r;
    return GfxResult::Ok;
}

GfxResult GfxBaseTexture::UnlockLevel(uint32_t face, uint32_t level) {
    if (face >= m_faces || level >= m_levels) return GfxResult::InvalidCall;
    Level& l = At(face, level);
    if (!l.locked) return GfxResult::InvalidCall;
    l.locked = false;
    // A read-only lock neither marks the level as filled nor causes an upload.
    if (l.readOnly) return GfxResult::Ok;
    l.filled = true;
    if (GfxDevice* d = GetDevice()) d->OnTextureUnlocked(*this, face, level, l.rect);
    return GfxResult::Ok;
}

// The surface is made on first request and then reused, so repeated calls give the same pointer.
// The texture owns it; the reference added here is the texture's, and the caller gives it back
// through the surface's Release.
GfxResult GfxBaseTexture::GetSurface(uint32_t face, uint32_t level, GfxSurface** out) {
    if (!out || face >= m_faces || level >= m_levels) return GfxResult::InvalidCall;
    // Levels of one face lie together: with 4 levels, face 2 level 1 is entry 9.
    auto& s = m_surfaces[face * m_levels + level];
    if (!s) {
        GfxSurfaceDesc desc{m_format, m_usage, m_pool, LevelWidth(level), LevelHeight(level)};
        s.reset(new GfxSurface(GetDevice(), GfxSurface::Role::TextureLevel, desc, this, face, level));
    }
    AddRef();
    *out = s.get();
    return GfxResult::Ok;
}

GfxResult GfxTexture::GetLevelDesc(uint32_t level, GfxSurfaceDesc* desc) const {
    if (!desc || level >= GetLevelCount()) return GfxResult::InvalidCall;
    *desc = GfxSurfaceDesc{GetFormat(), GetUsage(), GetPool(), LevelWidth(level), LevelHeight(level)};
    return GfxResult::Ok;
}

GfxResult GfxCubeTexture::GetLevelDesc(uint32_t level, GfxSurfaceDesc* desc) const {
    if (!desc || level >= GetLevelCount()) return GfxResult::InvalidCall;
    *desc = GfxSurfaceDesc{GetFormat(), GetUsage(), GetPool(), LevelWidth(level), LevelHeight(level)};
    return GfxResult::Ok;
}

// ---- surfaces -------------------------------------------------------------------

GfxSurface::GfxSurface(GfxDevice* device, Role role, const GfxSurfaceDesc& desc, GfxBaseTexture* container,
                       uint32_t face, uint32_t level)
    : GfxResource(device, GfxResourceKind::Surface),
      m_role(role),
      m_desc(desc),
      m_container(container),
      m_face(face),
      m_level(level) {}

// Detaches while the surface part still exists, as the other destructors here do.
GfxSurface::~GfxSurface() { DetachNow(); }

// A level's surface lives as long as its texture: its references are the texture's.
uint32_t GfxSurface::AddRef() { return m_container ? m_container->AddRef() : GfxResource::AddRef(); }
// For a texture level the last release deletes the texture, and with it this surface, so the
// pointer must not be used afterwards.
uint32_t GfxSurface::Release() { return m_container ? m_container->Release() : GfxResource::Release(); }

GfxResult GfxSurface::GetDesc(GfxSurfaceDesc* desc) const {
    if (!desc) return GfxResult::InvalidCall;
    *desc = m_desc;
    return GfxResult::Ok;
}

// ---- buffers --------------------------------------------------------------------

GfxBuffer::GfxBuffer(GfxDevice* device, GfxResourceKind kind, uint32_t length, uint32_t usage, GfxPool pool)
    : GfxResource(device, kind), m_data(length, 0), m_usage(usage), m_pool(pool) {}

GfxBuffer::~GfxBuffer() { DetachNow(); }

// Locks may be nested. Writing locks widen one dirty range, which goes to the device at the final
// Unlock. A failed lock, other than one without a data pointer, leaves *data null.
GfxResult GfxBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    if (!data) return GfxResult::InvalidCall;
    *data = nullptr;
    if (GfxDevice* device = GetDevice())
        if (const GfxResult injected = device->InjectedFailure("Lock"); GfxFailed(injected)) return injected;
    uint32_t length = GetLength();
    if (offset > length) return GfxResult::InvalidCall;
    // A size of 0 means everything from the offset to the end.
    if (size == 0) size = length - offset;
    // Compares with the remainder, because offset + size could wrap around 32 bits.
    if (size > length - offset) return GfxResult::InvalidCall;
    if (!(flags & GfxLock::ReadOnly)) {
        // Serves as a version number: IndexRange trusts a remembered result just while this count
        // is unchanged.
        ++m_writes;
        // Equal ends mean that nothing is dirty yet. Otherwise the range grows to cover both: 0 to
        // 16 and 64 to 80 become 0 to 80, with the bytes between uploaded as well.
        if (m_dirtyEnd == m_dirtyBegin) {
            m_dirtyBegin = offset;
            m_dirtyEnd = offset + size;
        } else {
            m_dirtyBegin = std::min(m_dirtyBegin, offset);
            m_dirtyEnd = std::max(m_dirtyEnd, offset + size);
        }
        // One discarding lock marks the whole nested group, until the final Unlock resets it.
        if (flags & GfxLock::Discard) m_discard = true;
    }
    ++m_lockCount;
    *data = m_data.data() + offset;
    return GfxResult::Ok;
}

// An Unlock without a Lock is an error. Inner ones just lower the count; the outermost reports the
// dirty range, and after read-only locks there is none to report.
GfxResult GfxBuffer::Unlock() {
    if (m_lockCount == 0) return GfxResult::InvalidCall;
    if (--m_lockCount > 0) return GfxResult::Ok;
    if (m_dirtyEnd > m_dirtyBegin) {
        if (GfxDevice* d = GetDevice()) d->OnBufferUnlocked(*this, m_dirtyBegin, m_dirtyEnd - m_dirtyBegin, m_discard);
    }
    m_dirtyBegin = m_dirtyEnd = 0;
    m_discard = false;
    return GfxResult::Ok;
}

// Finds the smallest and largest index in a part of the buffer, remembering recent answers by
// start, count and write count. The caller must keep the range inside the buffer. With a count of
// 0 the result is lo 0xFFFFFFFF and hi 0, so lo exceeds hi.
void GfxIndexBuffer::IndexRange(uint32_t start, uint32_t count, uint32_t* lo, uint32_t* hi) {
    // A buffer locked for writing may change under the draw: not remembered.
    const bool remember = !IsLocked();
    if (remember)
        for (const KnownRange& k : m_known)
            if (k.writes == WriteCount() && k.start == start && k.count == count) {
                *lo = k.lo;
                *hi = k.hi;
                return;
            }
    const uint32_t isize = IndexSize();
    uint32_t l = 0xFFFFFFFFu, h = 0;
    const uint8_t* p = Data() + size_t(start) * isize;
    if (isize == 2) {
        for (uint32_t i = 0; i < count; ++i) {
            uint16_t v;
            // Copied out byte by byte, so the storage needs no particular alignment.
            std::memcpy(&v, p + size_t(i) * 2, 2);
            l = std::min<uint32_t>(l, v);
            h = std::max<uint32_t>(h, v);
        }
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, p + size_t(i) * 4, 4);
            l = std::min(l, v);
            h = std::max(h, v);
        }
    }
    *lo = l;
    *hi = h;
    if (remember) {
        // The table is a ring: once it is full, a new answer replaces the oldest.
        m_known[m_nextKnown] = KnownRange{start, count, l, h, WriteCount()};
        m_nextKnown = (m_nextKnown + 1) % kKnownRanges;
    }
}

// ---- declarations ---------------------------------------------------------------

GfxVertexDeclaration::GfxVertexDeclaration(GfxDevice* device, std::vector<GfxVertexElement> elements)
    : GfxResource(device, GfxResourceKind::VertexDeclaration), m_elements(std::move(elements)) {
    // Reads the member, as the parameter has been moved from by now. The layout is worked out once
    // here and not again at use.
    m_layout = GfxLayoutFromElements(m_elements.data(), uint32_t(m_elements.size()));
}

// ---- state blocks ---------------------------------------------------------------

GfxStateBlock::Entry& GfxStateBlock::Slot(Item item, uint32_t index, uint32_t stage) {
    // The steps may hold captured values newer than the entries': they go
    // back into the entries before the recording changes them.
    if (m_stepsValid) {
        // A step carries the position of the entry it came from, which leads its value back to the
        // right place.
        for (const auto* steps : {&m_renderSteps, &m_samplerSteps, &m_stageSteps})
            for (const ValueStep& s : *steps) m_entries[s.entry].value = s.value;
        m_stepsValid = false;
    }
    // Item, index and stage together name one state, so setting the same state twice while
    // recording changes one entry and adds no duplicate.
    for (auto& e : m_entries)
        if (e.item == item && e.index == index && e.stage == stage) return e;
    Entry e;
    e.item = item;
    e.index = index;
    e.stage = stage;
    m_entries.push_back(std::move(e));
    return m_entries.back();
}

// Sorts the entries by kind into compact lists, with the value held in the step itself. The lists
// stay valid until Slot is next called, so repeated use of an unchanged block costs nothing here.
void GfxStateBlock::MakeSteps() {
    if (m_stepsValid) return;
    for (auto* steps : {&m_renderSteps, &m_samplerSteps, &m_stageSteps}) steps->clear();
    m_objectSteps.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        const ValueStep step{uint16_t(e.stage), uint16_t(e.index), e.value, uint32_t(i)};
        switch (e.item) {
            case Item::Render: m_renderSteps.push_back(step); break;
            case Item::Sampler: m_samplerSteps.push_back(step); break;
            case Item::Stage: m_stageSteps.push_back(step); break;
            // Other items are listed by position alone, so their data is still read from the
            // entry.
            default: m_objectSteps.push_back(uint32_t(i)); break;
        }
    }
    m_stepsValid = true;
}

GfxResult GfxStateBlock::Apply() {
    GfxDevice* d = GetDevice();
    // Without a device there is no state to apply to, and the call is refused.
    return d ? d->ApplyBlock(*this) : GfxResult::InvalidCall;
}

GfxResult GfxStateBlock::Capture() {
    GfxDevice* d = GetDevice();
    return d ? d->CaptureBlock(*this) : GfxResult::InvalidCall;
}

// ---- queries --------------------------------------------------------------------

GfxResult GfxQuery::Issue(uint32_t flags) {
    GfxDevice* d = GetDevice();
    if (!d) return GfxResult::InvalidCall;
    GfxResult r = d->IssueQuery(*this, flags);
    // The stage moves just when the device accepted the call, so a refused Begin leaves an earlier
    // result readable. If both flags are given, Begin decides.
    if (GfxSucceeded(r)) {
        if (flags & GfxIssue::Begin) m_stage = Stage::Building;
        else if (flags & GfxIssue::End) m_stage = Stage::Issued;
    }
    return r;
}

// Refused between Begin and End. Both data and size may be left out to ask just whether the result
// is ready.
GfxResult GfxQuery::GetData(void* data, uint32_t size, uint32_t flags) {
    GfxDevice* d = GetDevice();
    if (!d) return GfxResult::InvalidCall;
    if (m_stage == Stage::Building) return GfxResult::InvalidCall;
    if (m_stage == Stage::Idle) {
        // Never issued: nothing was counted.
        if (data && size >= 4) *static_cast<uint32_t*>(data) = 0;
        return GfxResult::Ok;
    }
    uint32_t samples = 0;
    GfxResult r = d->QueryData(*this, &samples, flags);
    // While the device answers False the caller's memory is not touched, and a buffer under 4
    // bytes is never written.
    if (r == GfxResult::Ok && data && size >= 4) *static_cast<uint32_t*>(data) = samples;
    return r;
}

}  // namespace Platform
