/*
 * Looks up an encoding in a shared folder by a digest of its inputs and runs the encoder only when
 * no valid copy is found. The key gathers its parts as bytes, its digest becomes the file's path,
 * and a fresh result is written back for the next caller. A failed read counts as a miss and a
 * failed write is dropped, so the caller still gets the encoder's result.
 */
#include "EncodingCache.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace GameTreeWriter {

namespace {

// The mark is compared before anything else is read, so a change to the file layout needs a new
// mark to turn older files into misses.
constexpr char kMagic[8] = {'K', 'T', 'R', 'E', 'E', 'E', 'N', '1'};
constexpr size_t kDigestSize = 32;

bool Sha256(const uint8_t* data, size_t size, uint8_t (&digest)[kDigestSize]) {
    unsigned int length = 0;
    return EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) == 1 && length == kDigestSize;
}

// magic, the encoding's length (8 bytes, little-endian), the encoding, the
// SHA-256 of the encoding.
bool ReadKept(const fs::path& path, EncodingCache::Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char magic[sizeof(kMagic)];
    uint8_t lengthBytes[8];
    if (!in.read(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) return false;
    if (!in.read(reinterpret_cast<char*>(lengthBytes), sizeof(lengthBytes))) return false;
    uint64_t length = 0;
    for (int i = 7; i >= 0; --i) length = (length << 8) | lengthBytes[i];
    std::error_code ec;
    const uintmax_t fileSize = fs::file_size(path, ec);
    // The real size must agree with the stored length: a 100-byte encoding needs 8 + 8 + 100 + 32
    // = 148 bytes. A shorter or longer file is refused before the buffer is allocated.
    if (ec || fileSize != sizeof(kMagic) + sizeof(lengthBytes) + length + kDigestSize) return false;
    EncodingCache::Bytes bytes(static_cast<size_t>(length));
    uint8_t kept[kDigestSize];
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(length))) return false;
    if (!in.read(reinterpret_cast<char*>(kept), kDigestSize)) return false;
    uint8_t digest[kDigestSize];
    if (!Sha256(bytes.data(), bytes.size(), digest) || std::memcmp(digest, kept, kDigestSize) != 0) return false;
    // The output is assigned only after the digest matches, so a failed read leaves the caller's
    // vector as it was.
    out = std::move(bytes);
    return true;
}

void WriteKept(const fs::path& path, const EncodingCache::Bytes& bytes) {
    uint8_t digest[kDigestSize];
    if (!Sha256(bytes.data(), bytes.size(), digest)) return;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return;
    // The process number separates processes sharing the folder, and this counter separates writes
    // within one process, threads included.
    static std::atomic<unsigned> s_nWrites{0};
    // The temporary file sits beside its target because a rename cannot cross file systems.
    const fs::path temporary =
        path.parent_path() / (path.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                              std::to_string(s_nWrites.fetch_add(1)));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        uint8_t lengthBytes[8];
        uint64_t length = bytes.size();
        for (int i = 0; i < 8; ++i) lengthBytes[i] = uint8_t(length >> (8 * i));
        out.write(kMagic, sizeof(kMagic));
        out.write(reinterpret_cast<const char*>(lengthBytes), sizeof(lengthBytes));
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.write(reinterpret_cast<const char*>(digest), kDigestSize);
        // Flushing here brings out late write errors, such as a full disk, before the file can
        // take its final name.
        if (!out.flush()) {
            out.close();
            fs::remove(temporary, ec);
            return;
        }
    }
    // Processes that encode the same key at once may each get here. The last rename wins, which is
    // harmless while the encoder is a pure function of the key.
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
}

}  // namespace

EncodingCache::Key::Key(std::string_view encoder) { Add(encoder.data(), encoder.size()); }

EncodingCache::Key& EncodingCache::Key::Add(const void* data, size_t size) {
    const uint64_t length = size;
    const auto* lengthBytes = reinterpret_cast<const uint8_t*>(&length);
    m_Bytes.insert(m_Bytes.end(), lengthBytes, lengthBytes + sizeof(length));
    const auto* bytes = static_cast<const uint8_t*>(data);
    // An empty part still adds its length above, and its data pointer may then be null.
    if (size) m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
    return *this;
}

std::string EncodingCache::Key::Digest() const {
    uint8_t digest[kDigestSize];
    // An empty digest means that hashing failed, and Encoded then bypasses the folder.
    if (!Sha256(m_Bytes.data(), m_Bytes.size(), digest)) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : digest) {
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 15]);
    }
    return text;
}

std::string EncodingCache::Folder() {
    const char* folder = std::getenv("KORVANS_TREE_CACHE");
    return folder ? std::string(folder) : std::string();
}

EncodingCache::Bytes EncodingCache::Encoded(const Key& key, const std::function<Bytes()>& encode) {
    const std::string folder = Folder();
    if (folder.empty()) return encode();
    const std::string digest = key.Digest();
    if (digest.empty()) return encode();
    // The first two hexadecimal digits pick a subfolder, which spreads the files over at most 256
    // of them.
    const fs::path path = fs::path(folder) / digest.substr(0, 2) / digest;
    Bytes bytes;
    if (ReadKept(path, bytes)) return bytes;
    bytes = encode();
    if (!bytes.empty()) WriteKept(path, bytes);
    return bytes;
}

}  // namespace GameTreeWriter
