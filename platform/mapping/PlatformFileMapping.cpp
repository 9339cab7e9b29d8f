/*
 * Maps plain files into memory, either as a private copy-on-write view of an open stream or as a
 * shared view of a path, created and sized as needed. Both refuse with null and a reason; success
 * hands out a shared owner whose destructor unmaps the bytes.
 */
#include "PlatformFileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace Platform {

std::shared_ptr<FileMapping> FileMapping::Map(std::FILE* file, std::string* error) {
    auto refuse = [error](const char* why) -> std::shared_ptr<FileMapping> {
        if (error) *error = why;
        return nullptr;
    };
    const int fd = file ? ::fileno(file) : -1;
    if (fd < 0) return refuse("the stream has no file descriptor");
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse("not a plain file");
    if (st.st_size <= 0) return refuse("an empty file");
    const size_t size = size_t(st.st_size);
    // Private pages let callers write to the bytes although the stream may be read-only; the
    // changes never reach the file. Offset 0 ignores the stream's position.
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) return refuse(std::strerror(errno));
    return std::shared_ptr<FileMapping>(new FileMapping(static_cast<uint8_t*>(data), size));
}

std::shared_ptr<FileMapping> FileMapping::MapShared(const std::string& path, size_t size, std::string* error,
                                                    bool zeroed) {
    auto refuse = [error](const char* why) -> std::shared_ptr<FileMapping> {
        if (error) *error = why;
        return nullptr;
    };
    if (size == 0) return refuse("an empty mapping");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return refuse(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("not a plain file");
    }
    const bool resize = zeroed || size_t(st.st_size) != size;
    // Cutting to 0 first makes old bytes read as zeros. Without zeroed, a 100-byte file mapped at
    // 4096 keeps its 100 bytes and gains 3996 zeros.
    if ((zeroed && ::ftruncate(fd, 0) != 0) || (resize && ::ftruncate(fd, off_t(size)) != 0)) {
        const int err = errno;
        ::close(fd);
        return refuse(std::strerror(err));
    }
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // Saved before close, which may overwrite errno; the mapping outlives the descriptor.
    const int err = errno;
    ::close(fd);
    if (data == MAP_FAILED) return refuse(std::strerror(err));
    return std::shared_ptr<FileMapping>(new FileMapping(static_cast<uint8_t*>(data), size));
}

FileMapping::~FileMapping() { ::munmap(m_pData, m_nSize); }

}  // namespace Platform
