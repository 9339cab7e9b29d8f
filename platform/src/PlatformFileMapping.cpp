/*
 * Maps a whole regular file into memory as a private copy: the bytes can be changed, but the
 * changes stay in this process and do not reach the file.
 */
#include "PlatformFileMapping.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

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
    // The mapping keeps its own hold on the file, so the stream may be closed afterwards.
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) return refuse(std::strerror(errno));
    return std::shared_ptr<FileMapping>(new FileMapping(static_cast<uint8_t*>(data), size));
}

FileMapping::~FileMapping() { ::munmap(m_pData, m_nSize); }

}  // namespace Platform
