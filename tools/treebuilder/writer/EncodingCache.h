#pragma once
// The tree writer's slow encodings (the LZMA blocks of every package and
// data-pack entry, the sample music) are pure functions of their input: the
// same bytes in, the same bytes out. Every test and played session that
// writes a sample tree encodes the same blocks again, which is most of what
// writing a tree costs. When KORVANS_TREE_CACHE names a folder, an
// encoding is kept there under a digest of the encoder's name, its settings
// and its input, and read back instead of encoded again; any process on the
// machine may share the folder (scripts/test points it into the build
// folder). Without the variable nothing is kept.
//
// A kept file carries a digest of its own bytes: a file that is cut or
// changed is not used (the encoding is done and the file written anew). A
// file is written under a temporary name and renamed into place, so a
// process never reads another's half-written file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace GameTreeWriter {

class EncodingCache {
public:
    using Bytes = std::vector<uint8_t>;

    // The key of an encoding: the encoder's name and each part of its input
    // and settings, in order (each part's length is hashed with it, so two
    // splits of the same bytes differ).
    class Key {
    public:
        explicit Key(std::string_view encoder);
        Key& Add(const void* data, size_t size);
        template <class T>
        Key& Value(const T& value) {
            return Add(&value, sizeof(value));
        }
        // The hexadecimal digest of everything added.
        std::string Digest() const;

    private:
        Bytes m_Bytes;
    };

    // The encoding `key` names: read from the folder when kept there,
    // otherwise `encode()`, kept when the folder is set and the result is
    // not empty (an empty result is a failure the caller reports).
    static Bytes Encoded(const Key& key, const std::function<Bytes()>& encode);

    // The folder KORVANS_TREE_CACHE names, or "" when none.
    static std::string Folder();
};

}  // namespace GameTreeWriter
