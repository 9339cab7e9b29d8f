#pragma once
// A private mapping of a whole open file, for readers that hand out parts of
// a file without copying them (the stored blocks of resource packages), and
// a shared mapping of a file two processes write (the played session's lock
// step page of the client and the test server).
//
// The mappings are a small library of their own (platform/mapping), linked
// by the platform library and by the test server, which links nothing else
// of the client.
//
// The pages are mapped readable and writable but private: a holder that
// changes bytes in place changes only its own copy of the page, never the
// file. The file may be closed once it is mapped; the mapping lives until
// the last holder of the shared pointer lets it go.
//
// A file that another process shortens while it is mapped takes the pages
// past its new end away: touching them stops the process. The client does
// not write its packages while it runs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Platform {

class FileMapping {
public:
    // Maps the whole of the open file. Null, with the reason in `error`, for
    // a stream without a descriptor, a file that is not a plain file, an
    // empty file or a refused mapping; the caller reads the file instead.
    static std::shared_ptr<FileMapping> Map(std::FILE* file, std::string* error);
    // A shared mapping of the file at path, made (or cut or grown) to size
    // bytes and zeroed where it grew: two processes that map the same file
    // see each other's writes. With `zeroed` the file is cut to nothing
    // first, so that the bytes an earlier user left start as zeros (the
    // maker of a shared page asks that; the processes that join it do not).
    // Null, with the reason in `error`, when the file cannot be opened,
    // sized or mapped.
    static std::shared_ptr<FileMapping> MapShared(const std::string& path, size_t size, std::string* error,
                                                  bool zeroed = false);

    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    uint8_t* Data() const { return m_pData; }
    // The file's size when it was mapped.
    size_t Size() const { return m_nSize; }

private:
    FileMapping(uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}

    uint8_t* m_pData;
    size_t m_nSize;
};

}  // namespace Platform
