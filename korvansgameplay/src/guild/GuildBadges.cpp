// CGuildManager: guild badges. Every badge seen is kept as a file
// "..\Game\Badge\<guild uid>.gb" (u64 uid, u16 version, 24 rows of 24
// three-byte pixels, bottom row first) and as a 24 x 24 texture in the
// cache. A pixel whose own three bytes are 20, 20, 32 (file order) is the
// transparent key.
#include <cstdio>
#include <cstring>
#include <vector>

#include "PlatformPath.h"
#include "base/GuildPlayerHooks.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "resources/KTexture.h"

using GuildWire::SGuildPayload;

namespace {

// BadgePath and LoadAllGuildIcons both build on this folder, so badges saved in one session are
// found at the next start.
constexpr const char16_t* kBadgeFolder = u"..\\Game\\Badge";
constexpr const char16_t* kUploadBitmap = u"..\\Game\\guildbadge.bmp";

// Reads a whole file into out and serves both badge files and the upload bitmap, so the callers
// check size and content themselves.
bool ReadBadgeFile(const KBasicString& path, std::vector<uint8_t>& out) {
    std::FILE* f = Platform::OpenGameFile(path.View(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t block[4096];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof(block), f)) > 0) {
        out.insert(out.end(), block, block + n);
        // The test follows the insert, so out can hold up to 1 MiB plus one block of 4096 bytes;
        // the data read so far still counts as a success.
        if (out.size() > (1u << 20)) break;  // a badge is 1738 bytes; nothing near this is one
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before the file is closed.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A texture the object system has already let go of (its sweep, or its
// shutdown ahead of the managers') is only forgotten: the pointer names
// freed memory.
void DestroyBadgeTexture(KTexture*& texture) {
    // The order matters: IsObjectFiled is asked with the pointer before IsDestroyed reads through
    // it.
    if (texture && KObject::IsObjectFiled(texture) && !texture->IsDestroyed()) texture->Destroy();
    texture = nullptr;
}

}  // namespace

KBasicString CGuildManager::BadgePath(uint64_t guildUID) {
    K_GUARD_BEGIN
    KBasicString path;
    // The id is written in decimal, so guild 42 gets "42.gb" in the badge folder.
    path.sprintf(u"%s\\%llu.gb", kBadgeFolder, static_cast<unsigned long long>(guildUID));
    return path;
    K_GUARD_END(u"CGuildManager::BadgePath")
}

void CGuildManager::FillBadgeTexels(uint8_t* texels, const uint8_t* image, size_t bytes) {
    K_GUARD_BEGIN
    for (int32_t row = 0; row < kBadgeSide; ++row) {
        // The image starts with the bottom row and the texels with the top one, so image row 0
        // goes to texel row 23, at byte 23 * 24 * 4 = 2208.
        uint8_t* out = texels + size_t(kBadgeSide - 1 - row) * kBadgeSide * 4;
        for (int32_t x = 0; x < kBadgeSide; ++x) {
            const size_t at = (size_t(row) * kBadgeSide + size_t(x)) * 3;
            uint8_t px[3] = {};
            // Bytes past the end of a short image read as 0. With 100 bytes, pixel 33 takes its
            // first byte from offset 99 and zeros for the rest, and the pixels after it become
            // opaque black.
            for (size_t c = 0; c < 3; ++c) px[c] = at + c < bytes ? image[at + c] : 0;
            // The three colour bytes keep their file order, and the key below is compared in that
            // same order.
            out[x * 4 + 0] = px[0];
            out[x * 4 + 1] = px[1];
            out[x * 4 + 2] = px[2];
            out[x * 4 + 3] = px[0] == 20 && px[1] == 20 && px[2] == 32 ? 0 : 255;
        }
    }
    K_GUARD_END(u"CGuildManager::FillBadgeTexels")
}

KTexture* CGuildManager::MakeBadgeTexture(const uint8_t* image, size_t bytes) {
    K_GUARD_BEGIN
    auto* texture = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
    if (!texture) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CGuildManager: a badge texture cannot be made\n");
        return nullptr;
    }
    texture->m_nWidth = kBadgeSide;
    texture->m_nHeight = kBadgeSide;
    // Code 5, 32-bit texels as every code but the block-compressed ones (the
    // code a render texture takes).
    texture->m_byPixelFormat = eTexFormat_RenderTarget;
    texture->m_nDataSize = kBadgeSide * kBadgeSide * 4;
    // 24 * 24 * 4 = 2304 bytes, handed to the texture through m_pMipmap; FillBadgeTexels writes
    // every one of them.
    texture->m_pMipmap = new uint8_t[size_t(texture->m_nDataSize)];
    texture->m_bMask = 1;
    FillBadgeTexels(texture->m_pMipmap, image, bytes);
    return texture;
    K_GUARD_END(u"CGuildManager::MakeBadgeTexture")
}

int CGuildManager::LoadAllGuildIcons() {
    K_GUARD_BEGIN
    for (const std::u16string& name : Platform::FindGameFiles(kBadgeFolder, u"*.gb")) {
        KBasicString path;
        path.sprintf(u"%s\\%s", kBadgeFolder, name.c_str());
        if (OpenGuildIcon(path) < 0) {
            // One damaged file must not stop the start: it goes, and the
            // server sends the badge again when a player shows it.
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CGuildManager::LoadAllGuildIcons() %s cannot be read; removed\n", path);
            Platform::RemoveGameFile(path.View());
        }
    }
    // The result is 0 even when files had to be removed, so it does not tell how many badges were
    // loaded.
    return 0;
    K_GUARD_END(u"CGuildManager::LoadAllGuildIcons")
}

int CGuildManager::OpenGuildIcon(const KBasicString& path) {
    // The guild id is taken from the file's content and not from its name; if two files hold the
    // same id, the one read later replaces the earlier.
    K_GUARD_BEGIN
    std::vector<uint8_t> bytes;
    // Ten bytes are the header, 8 for the id and 2 for the version. A file with a shorter image
    // still passes, and its missing pixels are filled with zeros.
    if (!ReadBadgeFile(path, bytes) || bytes.size() < 10) return -1;
    const uint64_t uid = LoadLe64(bytes.data());
    const uint16_t version = LoadLe16(bytes.data() + 8);
    // Version 0 stands for no badge, as in S2CPlayerGuildData, so a file that claims it is
    // refused.
    if (version == 0) return -1;
    // The texture is made before the cache is touched, so a failure leaves the badge held so far
    // in place.
    KTexture* texture = MakeBadgeTexture(bytes.data() + 10, bytes.size() - 10);
    if (!texture) return -1;
    // For a new guild, operator[] inserts a null pointer, which the test below tells from a known
    // entry. A known entry is updated in place, so pointers given out by GetGuildIcon keep naming
    // the guild's current badge.
    auto& entry = m_mapGuildIcon[uid];
    if (entry) DestroyBadgeTexture(entry->pTexture);
    else entry = std::make_unique<SGuildIcon>();
    entry->wVersion = version;
    entry->pTexture = texture;
    return 0;
    K_GUARD_END(u"CGuildManager::OpenGuildIcon")
}

// The cache keeps ownership of the result, and null means that no badge is held for this guild.
// The pointer stays good until ClearBadges empties the map.
const SGuildIcon* CGuildManager::GetGuildIcon(uint64_t guildUID) const {
    K_GUARD_BEGIN
    const auto it = m_mapGuildIcon.find(guildUID);
    return it == m_mapGuildIcon.end() ? nullptr : it->second.get();
    K_GUARD_END(u"CGuildManager::GetGuildIcon")
}

bool CGuildManager::HoldsGuildIcon(const SGuildIcon* icon, uint64_t guildUID) const {
    // The icon is only compared by address and never read, so a pointer to an entry already freed
    // may be passed. The named guild is tried first because it needs one lookup; the full search
    // catches an icon held under another guild.
    K_GUARD_BEGIN
    if (!icon) return false;
    if (GetGuildIcon(guildUID) == icon) return true;
    for (const auto& [uid, entry] : m_mapGuildIcon)
        if (entry.get() == icon) return true;
    return false;
    K_GUARD_END(u"CGuildManager::HoldsGuildIcon")
}

int CGuildManager::ReloadAllGuildIcons() {
    // Only the texture handles are reset; the texels and versions stay in memory, so no badge file
    // is read again.
    K_GUARD_BEGIN
    for (auto& [uid, entry] : m_mapGuildIcon)
        if (entry->pTexture) entry->pTexture->m_nTextureHandle = -1;
    return 0;
    K_GUARD_END(u"CGuildManager::ReloadAllGuildIcons")
}

void CGuildManager::ClearBadges() {
    // The textures are destroyed while the entries still name them. Clearing the map then frees
    // the entries and ends every pointer GetGuildIcon has given out.
    K_GUARD_BEGIN
    for (auto& [uid, entry] : m_mapGuildIcon) DestroyBadgeTexture(entry->pTexture);
    m_mapGuildIcon.clear();
    K_GUARD_END(u"CGuildManager::ClearBadges")
}

namespace {

// Writes a badge file through a temporary name, so a failed write keeps the
// badge that was there.
bool WriteBadgeFile(uint64_t uid, uint16_t version, const uint8_t* image) {
    // The layout is the one OpenGuildIcon reads: id at 0, version at 8, image at 10, so 10 + 1728
    // = 1738 bytes in all.
    uint8_t file[CGuildManager::kBadgeFileBytes];
    StoreLe64(file, uid);
    StoreLe16(file + 8, version);
    std::memcpy(file + 10, image, CGuildManager::kBadgeImageBytes);
    const KBasicString path = CGuildManager::BadgePath(uid);
    return Platform::WriteFileAtomically(Platform::ResolveGamePath(path.View()), file, sizeof(file));
}

}  // namespace

int CGuildManager::SaveGuildIcon(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    const SGuildPayload p{payload, size};
    // Only the image's range is tested, so the guild and version fields must lie before it for the
    // reads below to stay within the payload.
    if (!p.Has(GuildWire::kBadgeImage, kBadgeImageBytes)) return -1;
    const uint64_t uid = p.U64(GuildWire::kBadgeGuild);
    const uint16_t version = p.U16(GuildWire::kBadgeVersion);
    const uint8_t* image = payload + GuildWire::kBadgeImage;
    if (!WriteBadgeFile(uid, version, image)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CGuildManager::SaveGuildIcon() %s cannot be written\n",
                                            BadgePath(uid));
        return -1;
    }
    auto& entry = m_mapGuildIcon[uid];
    if (entry) {
        // With version 5 cached, an incoming 5 or 4 keeps the present texture and counts as
        // success, while 6 replaces it.
        if (entry->wVersion >= version) return 0;
        DestroyBadgeTexture(entry->pTexture);
    } else {
        entry = std::make_unique<SGuildIcon>();
    }
    entry->wVersion = version;
    // The texture is null if it could not be made, which is why the other methods test pTexture
    // before using it.
    entry->pTexture = MakeBadgeTexture(image, size_t(kBadgeImageBytes));
    return 0;
    K_GUARD_END(u"CGuildManager::SaveGuildIcon")
}

int CGuildManager::SaveUploadGuildIcon(const uint8_t* payload, size_t size) {
    // The payload brings only the guild and the new version. The image is the one
    // OpenUploadGuildIcon put in m_abyUploadImage, so that buffer must not change between the
    // upload and this answer.
    K_GUARD_BEGIN
    const SGuildPayload p{payload, size};
    if (!p.Has(GuildWire::kBadgeVersion, 2)) return -1;
    const uint64_t uid = p.U64(GuildWire::kBadgeGuild);
    const uint16_t version = p.U16(GuildWire::kBadgeVersion);
    // A failed write returns before the cache and the cape are touched.
    if (!WriteBadgeFile(uid, version, m_abyUploadImage)) return -1;
    auto& entry = m_mapGuildIcon[uid];
    // Unlike SaveGuildIcon, this compares no versions: the uploaded image replaces whatever the
    // cache holds.
    if (entry) DestroyBadgeTexture(entry->pTexture);
    else entry = std::make_unique<SGuildIcon>();
    entry->wVersion = version;
    entry->pTexture = MakeBadgeTexture(m_abyUploadImage, sizeof(m_abyUploadImage));
    // Id 0 means the main player to the hooks.
    SGuildPlayerHooks::SetCapeIcon(0, entry.get());
    return 0;
    K_GUARD_END(u"CGuildManager::SaveUploadGuildIcon")
}

int CGuildManager::OpenUploadGuildIcon() {
    K_GUARD_BEGIN
    std::vector<uint8_t> bytes;
    // The pixels follow 14 bytes of file header and 40 of info header, so the file needs at least
    // 54 + 1728 = 1782 bytes.
    if (!ReadBadgeFile(KBasicString(kUploadBitmap), bytes) || bytes.size() < 54 + size_t(kBadgeImageBytes)) return -1;
    const uint8_t* b = bytes.data();
    // Accepts an uncompressed 24 x 24 bitmap of 24 bits per pixel. A height of -24, which marks
    // rows stored top first, is refused, since FillBadgeTexels expects the bottom row first.
    if (b[0] != 'B' || b[1] != 'M' || LoadLe32(b + 30) != 0 || int32_t(LoadLe32(b + 18)) != 24 ||
        int32_t(LoadLe32(b + 22)) != 24 || LoadLe16(b + 28) != 24)
        return -1;
    // A row is 24 * 3 = 72 bytes, already a multiple of 4, so the bitmap has no row padding and
    // can be copied as one block. The copy comes after all checks, so a refused file leaves the
    // earlier image in the buffer.
    std::memcpy(m_abyUploadImage, b + 54, sizeof(m_abyUploadImage));
    return 0;
    K_GUARD_END(u"CGuildManager::OpenUploadGuildIcon")
}

int CGuildManager::C2SGetGuildIcon(uint64_t playerId, uint64_t guildUID, uint16_t version) {
    K_GUARD_BEGIN
    CMessageWriter m;
    WriteProtoHeader(m, GuildWire::kRouteGame, GuildWire::kMainType, 34);
    m.WriteU64(playerId);
    m.WriteU64(guildUID);
    m.WriteU16(version);
    // Fills the body up to 20 bytes: two 8-byte ids, the 2-byte version and these two.
    m.WriteZeros(2);
    return SendGameMessage(m, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SGetGuildIcon")
}

int CGuildManager::C2SUploadGuildIcon() {
    K_GUARD_BEGIN
    CMessageWriter m;
    WriteProtoHeader(m, GuildWire::kRouteCentre, GuildWire::kMainType, 36);
    // Sends whatever the buffer holds, so OpenUploadGuildIcon must have succeeded first. Neither
    // guild nor version goes along; SaveUploadGuildIcon takes both from the answer.
    for (uint8_t byte : m_abyUploadImage) m.WriteU8(byte);
    return SendGameMessage(m, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SUploadGuildIcon")
}

int CGuildManager::S2CPlayerGuildData(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    // The fields read below must all lie before the name for this one test to cover them.
    if (!p.Has(0, GuildWire::kPgdName)) return Drop14(p.size);
    bool isMain = false, inGuild = false;
    // The hook reads the player's data and sets both flags; when it returns false, nothing is done
    // about the badge.
    if (!SGuildPlayerHooks::PlayerGuildData(p.data, p.size, isMain, inGuild)) return 0;
    const uint16_t version = p.U16(GuildWire::kPgdVersion);
    if (!inGuild || version == 0) return 0;
    // The reload flag counts only in the main player's own data; in another player's message it is
    // ignored.
    if (isMain && p.U8(GuildWire::kPgdReload) != 0) ReloadAllGuildIcons();
    const uint64_t playerId = p.U64(GuildWire::kPgdPlayer), guildUID = p.U64(GuildWire::kPgdGuild);
    const SGuildIcon* icon = GetGuildIcon(guildUID);
    // A cached badge of the same or a newer version goes on the cape at once. With version 3
    // cached and 4 announced, the badge is requested instead, and the cape waits for S2CBadgeData.
    if (icon && icon->wVersion >= version) {
        SGuildPlayerHooks::SetCapeIcon(playerId, icon);
        return 0;
    }
    C2SGetGuildIcon(playerId, guildUID, version);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CPlayerGuildData")
}

int CGuildManager::Drop14(size_t size) {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"ProcRecvGuildCommand ERROR: a player's guild data of %d bytes\n", int32_t(size));
    // Returns the error code itself so that the caller can log and leave in one statement.
    return -1;
    K_GUARD_END(u"CGuildManager::Drop14")
}

int CGuildManager::S2CBadgeData(uint8_t sub, CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    if (p.size < GuildWire::kBadgeDataBytes) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"ProcRecvGuildCommand ERROR: badge data (sub %d) of %d bytes\n", sub,
                                            int32_t(p.size));
        return -1;
    }
    // Saving comes first because the cape below takes its icon from the cache that SaveGuildIcon
    // fills.
    if (SaveGuildIcon(p.data, p.size) < 0) return -1;
    // Object id 0 names no player (the hooks take it for the main player).
    if (sub == 35 && p.U64(GuildWire::kBadgePlayer) != 0)
        SGuildPlayerHooks::SetCapeIcon(p.U64(GuildWire::kBadgePlayer), GetGuildIcon(p.U64(GuildWire::kBadgeGuild)));
    return 0;
    K_GUARD_END(u"CGuildManager::S2CBadgeData")
}

int CGuildManager::S2CBadgeVersion(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    if (p.size < GuildWire::kBadgeVersionBytes) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"ProcRecvGuildCommand ERROR: a badge version of %d bytes\n", int32_t(p.size));
        return -1;
    }
    // This test comes first: with an upload pending, the message answers the player's own upload,
    // and the image is taken from memory instead of being requested.
    if (SGuildPlayerHooks::TakeUploadPending()) return SaveUploadGuildIcon(p.data, p.size);
    const uint64_t playerId = p.U64(GuildWire::kBadgePlayer), guildUID = p.U64(GuildWire::kBadgeGuild);
    const uint16_t version = p.U16(GuildWire::kBadgeVersion);
    const SGuildIcon* icon = GetGuildIcon(guildUID);
    if (icon && icon->wVersion >= version) {
        // Id 0 would reach the main player through the hooks, so a message that names no player
        // leaves the capes alone.
        if (playerId != 0) SGuildPlayerHooks::SetCapeIcon(playerId, icon);
        return 0;
    }
    // The cached badge is missing or older than the announced version, so the image is requested
    // with the player's id sent along.
    C2SGetGuildIcon(playerId, guildUID, version);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CBadgeVersion")
}
