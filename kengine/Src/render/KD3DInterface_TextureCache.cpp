// The texture cache: texture resources become device textures on first use,
// kept by id in two maps (plain and render textures, cube maps) that own
// their entries.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "GfxImage.h"
#include "KD3DInterfaceDetail.h"
#include "PlatformPath.h"
#include "core/KException.h"
#include "core/KProperties.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"

using namespace Platform;
using KD3DDetail::IsTexture;
using KD3DDetail::Log;
using KD3DDetail::ReleaseRef;

namespace {

// A code outside the three compressed formats is taken as 32-bit colour. The result also decides
// how CopyLevel0 splits the texels into rows.
GfxFormat TextureFormat(uint8_t code) {
    switch (code) {
        case eTexFormat_DXT1: return GfxFormat::DXT1;
        case eTexFormat_DXT3: return GfxFormat::DXT3;
        case eTexFormat_DXT5: return GfxFormat::DXT5;
        default: return GfxFormat::A8R8G8B8;
    }
}

// Copies a texture's level-0 texels (tightly packed rows) into a locked
// level. Never reads past the texels held or writes past the level.
uint32_t CopyLevel0(const GfxLockedRect& locked, GfxFormat format, uint32_t width, uint32_t height,
                    const uint8_t* texels, uint32_t texelBytes) {
    if (!locked.pBits || !texels || texelBytes == 0) return 0;
    const uint32_t rowBytes = GfxRowPitch(format, width);
    // Compressed formats store 4 by 4 blocks, so a row here is a row of blocks and a partial block
    // counts as a whole one: a height of 10 gives 3 rows, a height of 2 gives 1.
    const uint32_t rows = GfxIsCompressed(format) ? (height + 3) / 4 : height;
    // The source rows follow each other without gaps, while the locked level may pad its rows. The
    // destination therefore steps by the pitch and the source by the bytes copied.
    const uint32_t pitch = locked.Pitch > 0 ? uint32_t(locked.Pitch) : rowBytes;
    uint32_t copied = 0;
    for (uint32_t r = 0; r < rows && copied < texelBytes; ++r) {
        // The last row is cut short when the texels run out. With rows of 16 bytes and 40 bytes
        // held, the copies are 16, 16 and 8, and the rows after that stay untouched.
        const uint32_t n = std::min(rowBytes, texelBytes - copied);
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(r) * pitch, texels + copied, n);
        copied += n;
    }
    return copied;
}

// The render textures marked as a frame's scratch (SetFrameScratch). The
// mark belongs to the texture, not to its device texture: a map's load
// releases every device texture (ReleaseAllTextureResource) and the next use
// makes a new one, which takes the mark again. A texture leaves the set when
// it is destroyed (ReleaseTextureResource), so a later texture at its address
// is not taken for it.
std::unordered_set<const KTexture*>& FrameScratchTextures() {
    static std::unordered_set<const KTexture*> textures;
    return textures;
}

}  // namespace

void KD3DInterface::SetFrameScratch(KRenderTexture* texture) {
    if (!texture) return;
    // The set is what makes the mark last. A device texture that exists already is marked right
    // below, and one made later picks the mark up in SetTextureResource.
    FrameScratchTextures().insert(texture);
    if (GfxBaseTexture* device = FindDeviceTexture(texture)) device->SetFrameScratch(true);
}

// ---- the texture cache ---------------------------------------------------------------

void KD3DInterface::SetTextureResource(KTexture* texture) {
    K_GUARD_BEGIN
    if (!texture || texture->m_nTextureHandle != -1 || !m_pd3dDevice) return;
    // A handle of -1 means no device texture yet. The failures below return with the handle still
    // at -1, so the next use tries again. Only a finished entry gets an id.
    const GfxFormat format = TextureFormat(texture->m_byPixelFormat);
    const int kind = texture->GetClassKind();
    // Checked while the sizes are still signed: a negative one would turn into a huge unsigned
    // number below.
    if (texture->m_nWidth <= 0 || texture->m_nHeight <= 0 || texture->m_nWidth > int32_t(kGfxMaxImageSide) ||
        texture->m_nHeight > int32_t(kGfxMaxImageSide))
        return;
    const uint32_t width = uint32_t(texture->m_nWidth), height = uint32_t(texture->m_nHeight);

    if (kind == eClassKind_CubeMap) {
        KCubeMap* cube = static_cast<KCubeMap*>(texture);
        // The cube is created with one level and only that level is filled, so cubes with more
        // levels are turned away. Its edge is the texture's width.
        if (!cube->IsReady() || cube->m_nMipLevels != 1) return;
        GfxCubeTexture* device = nullptr;
        if (GfxFailed(m_pd3dDevice->CreateCubeTexture(width, 1, 0, format, GfxPool::Managed, &device))) {
            Log()->LogMessage(LOG_NOTICE, kLogCategory, u"Warning !!! SetCubeTextureResource error.\n");
            return;
        }
        uint32_t sum = 0;
        for (int face = 0; face < KCubeMap::kFaceCount && face < cube->m_pCubeFaceResName.Count(); ++face) {
            KMaterialProperity* p = cube->m_pCubeFaceResName[face];
            KMaterial* m = p && !p->IsDestroyed() ? p->GetResource() : nullptr;
            // A face that is missing, destroyed or not a texture is left out, and the cube is
            // still made from the others.
            if (!IsTexture(m)) continue;
            KTexture* f = static_cast<KTexture*>(m);
            if (!f->m_pMipmap || f->m_nDataSize <= 0) continue;
            GfxLockedRect locked;
            if (GfxFailed(device->LockRect(uint32_t(face), 0, &locked, nullptr, 0))) continue;
            // A face of another size than the cube gives only the texels that fit.
            const uint32_t bytes = std::min<uint32_t>(uint32_t(f->m_nDataSize), GfxLevelBytes(format, width, width));
            CopyLevel0(locked, format, width, width, f->m_pMipmap, bytes);
            device->UnlockRect(uint32_t(face), 0);
            sum += uint32_t(f->m_nDataSize);
        }
        // The cube has no texels of its own, so its size becomes the sum of its faces.
        // ReleaseTextureResource later subtracts this same field from the byte total.
        cube->m_nDataSize = int32_t(std::min<uint32_t>(sum, INT32_MAX));
        s_dwTextureBytes += sum;
        // Cubes and other textures are numbered separately, so the same id can exist in both maps.
        // The texture's class kind decides which map a handle belongs to.
        const int32_t id = m_nNextCubeTextureId++;
        // The entry remembers its owner. Lookups compare it with the texture that asks, because an
        // id alone may be out of date.
        m_CubeTextureMap.InsertUniqueResize(id, std::make_unique<STextureEntry>(STextureEntry{device, texture}));
        texture->m_nTextureHandle = id;
        return;
    }

    GfxTexture* device = nullptr;
    if (kind == eClassKind_RenderTexture) {
        // A render texture is drawn into by the device, so it needs no texels and skips the upload
        // that ordinary textures go through below.
        if (GfxFailed(m_pd3dDevice->CreateTexture(width, height, 1, GfxUsage::RenderTarget, format, GfxPool::Default,
                                                  &device)))
            return;
        if (FrameScratchTextures().count(texture)) device->SetFrameScratch(true);
    } else {
        if (!texture->m_pMipmap || texture->m_nDataSize <= 0) return;
        // Keeps the level count within 1 to 16: a stored 0 becomes 1, and 20 becomes 16.
        const uint32_t levels = uint32_t(std::clamp<int32_t>(texture->m_nMipLevels, 1, 16));
        if (GfxFailed(m_pd3dDevice->CreateTexture(width, height, levels, 0, format, GfxPool::Managed, &device)))
            return;
        GfxLockedRect locked;
        if (GfxSucceeded(device->LockRect(0, &locked, nullptr, 0))) {
            // The smaller of what the texture holds and what the level takes, so a wrong size in
            // the resource cannot carry the copy past either end.
            const uint32_t bytes =
                std::min<uint32_t>(uint32_t(texture->m_nDataSize), GfxLevelBytes(format, width, height));
            CopyLevel0(locked, format, width, height, texture->m_pMipmap, bytes);
            device->UnlockRect(0);
        }
        // The texels in main memory are dropped only when all three conditions agree. A texture
        // whose texels are to be changed and sent again through UpdateTextureResource has to keep
        // them.
        if (!s_bKeepData && !texture->m_bUseTex2Coord && texture->m_bReleaseAfterUpload) texture->ReleaseMipmap();
    }
    s_dwTextureBytes += uint32_t(std::max<int32_t>(texture->m_nDataSize, 0));
    const int32_t id = m_nNextTextureId++;
    m_TextureMap.InsertUniqueResize(id, std::make_unique<STextureEntry>(STextureEntry{device, texture}));
    texture->m_nTextureHandle = id;
    K_GUARD_END(u"KD3DInterface::SetTextureResource")
}

// Sends a texture's current texels to the device texture it already has. Only level 0 is written.
int KD3DInterface::UpdateTextureResource(KTexture* texture) {
    K_GUARD_BEGIN
    if (!texture) return -1;
    // Creating the device texture already copies the texels, so there is nothing left to update
    // afterwards.
    if (texture->m_nTextureHandle == -1) {
        SetTextureResource(texture);
        return 0;
    }
    std::unique_ptr<STextureEntry>* found = m_TextureMap.FindValue(texture->m_nTextureHandle);
    // The owner test also turns away a cube map whose id happens to match an entry in the plain
    // map, as the two kinds are numbered independently.
    if (!found || (*found)->m_pOwner != texture || !(*found)->m_pTexture) return -1;
    GfxTexture* device = static_cast<GfxTexture*>((*found)->m_pTexture);
    if (device->IsCube()) return -1;
    // Format and size are read from the device texture and not from the resource. If the resource
    // has changed since creation, the copy still follows the layout of the memory being written.
    const GfxFormat format = device->GetFormat();
    GfxLockedRect locked;
    GfxResult r = device->LockRect(0, &locked, nullptr, 0);
    if (GfxFailed(r)) return int(r);
    const uint32_t w = device->LevelWidth(0), h = device->LevelHeight(0);
    const uint32_t bytes =
        std::min<uint32_t>(uint32_t(std::max<int32_t>(texture->m_nDataSize, 0)), GfxLevelBytes(format, w, h));
    CopyLevel0(locked, format, w, h, texture->m_pMipmap, bytes);
    return int(device->UnlockRect(0));
    K_GUARD_END(u"KD3DInterface::UpdateTextureResource")
}

void KD3DInterface::ReleaseTextureResource(KTexture* texture) {
    K_GUARD_BEGIN
    if (texture) FrameScratchTextures().erase(texture);
    if (!texture || texture->m_nTextureHandle == -1) return;
    const int kind = texture->GetClassKind();
    TextureMap* map = nullptr;
    if (kind == eClassKind_CubeMap) map = &m_CubeTextureMap;
    else if (kind == eClassKind_Texture || kind == eClassKind_RenderTexture) map = &m_TextureMap;
    if (!map) return;
    auto it = map->Find(texture->m_nTextureHandle);
    // An id the texture kept from a cache that has since been emptied names
    // someone else's entry now: leave that one alone.
    if (it.IsEnd() || it.Value()->m_pOwner != texture) return;
    const uint32_t bytes = uint32_t(std::max<int32_t>(texture->m_nDataSize, 0));
    // Stops at zero instead of wrapping round, since the texture's size may have changed after it
    // was added to the total.
    s_dwTextureBytes = s_dwTextureBytes >= bytes ? s_dwTextureBytes - bytes : 0;
    ReleaseRef(it.Value()->m_pTexture);
    map->Erase(it);
    K_GUARD_END(u"KD3DInterface::ReleaseTextureResource")
}

void KD3DInterface::ReleaseAllTextureResource() {
    K_GUARD_BEGIN
    if (CPropertyManager::Exists()) CPropertyManager::Instance()->UnRegProperty();
    // Clearing the owners' handles lets each texture be made again at its next use. It also means
    // that the owners must still exist at this point.
    ReleaseTextureEntries(m_TextureMap, true);
    ReleaseTextureEntries(m_CubeTextureMap, true);
    // Numbering starts over, so an old id can soon name a new entry. The owner tests in the
    // lookups catch a handle that was kept from before.
    m_nNextTextureId = 0;
    m_nNextCubeTextureId = 0;
    s_dwTextureBytes = 0;
    K_GUARD_END(u"KD3DInterface::ReleaseAllTextureResource")
}

// Releases every entry's device texture in the map's order, then the entries;
// 'forgetOwners' also clears the owners' handles.
void KD3DInterface::ReleaseTextureEntries(TextureMap& map, bool forgetOwners) {
    for (auto it = map.Begin(); !it.IsEnd(); it.Next()) {
        STextureEntry& entry = *it.Value();
        ReleaseRef(entry.m_pTexture);
        // The owner is written to here, so with 'forgetOwners' set an entry must not outlive its
        // texture.
        if (forgetOwners && entry.m_pOwner) entry.m_pOwner->m_nTextureHandle = -1;
    }
    map.Clear();
}

// Looks up without creating anything. A missing texture, a handle of -1, an id no longer in the
// map and an entry of another owner all give null.
GfxBaseTexture* KD3DInterface::FindDeviceTexture(const KTexture* texture) {
    if (!texture || texture->m_nTextureHandle == -1) return nullptr;
    const int kind = const_cast<KTexture*>(texture)->GetClassKind();
    TextureMap& map = kind == eClassKind_CubeMap ? m_CubeTextureMap : m_TextureMap;
    std::unique_ptr<STextureEntry>* found = map.FindValue(texture->m_nTextureHandle);
    return found && (*found)->m_pOwner == texture ? (*found)->m_pTexture : nullptr;
}

// Records the texture in the stage's state, creating its device texture on first use. Nothing is
// bound on the device here.
int KD3DInterface::GetTextureResource(KTexture* texture, uint32_t stage) {
    K_GUARD_BEGIN
    SStageState& st = Stage(stage);
    // A stage without a usable texture is put back to the plain kind with no texture, so it does
    // not go on using the one set before.
    auto clear = [&]() {
        st.m_pTexture = nullptr;
        st.m_bUseCube = 0;
        return -1;
    };
    if (!texture) return clear();
    if (texture->m_nTextureHandle == -1) SetTextureResource(texture);
    GfxBaseTexture* device = FindDeviceTexture(texture);
    if (!device) return clear();
    if (texture->GetClassKind() == eClassKind_CubeMap) {
        // Plain and cube textures sit in separate fields and m_bUseCube says which one counts. The
        // other field may still hold an earlier texture.
        st.m_pCubeTexture = device;
        st.m_bUseCube = 1;
    } else {
        st.m_pTexture = device;
        st.m_bUseCube = 0;
    }
    return 0;
    K_GUARD_END(u"KD3DInterface::GetTextureResource")
}

int KD3DInterface::SetTextureFromFile(const char16_t* path) {
    K_GUARD_BEGIN
    if (!m_pFileTexture || !m_pd3dDevice || !path) return -1;
    // One file is remembered at a time. Asking for the same path again skips the load, while a
    // different spelling of the same file counts as another path.
    if (!m_pFileTexture->m_pTexture || m_pFileTexture->m_strPath != path) {
        ReleaseRef(m_pFileTexture->m_pTexture);
        // Emptied before the load, so a failure does not leave the old path standing for a texture
        // that has been released.
        m_pFileTexture->m_strPath.Empty();
        GfxTexture* texture = nullptr;
        if (GfxFailed(GfxCreateTextureFromFile(*m_pd3dDevice, ResolveGamePath(std::u16string_view(path)), &texture)))
            return -1;
        m_pFileTexture->m_pTexture = texture;
        m_pFileTexture->m_strPath = path;
    }
    m_pd3dDevice->SetTexture(0, m_pFileTexture->m_pTexture);
    // Colour and alpha are both taken from the texture alone, so the vertex colour does not tint
    // the picture.
    m_pd3dDevice->SetTextureStageState(0, GfxStageState::ColorOp, GfxTop::SelectArg1);
    m_pd3dDevice->SetTextureStageState(0, GfxStageState::AlphaOp, GfxTop::SelectArg1);
    m_pd3dDevice->SetTextureStageState(0, GfxStageState::ColorArg1, GfxTa::Texture);
    m_pd3dDevice->SetTextureStageState(0, GfxStageState::AlphaArg1, GfxTa::Texture);
    return 0;
    K_GUARD_END(u"KD3DInterface::SetTextureFromFile")
}
