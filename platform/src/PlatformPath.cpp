#include "PlatformPath.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "PlatformText.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {
std::mutex g_folderMutex;
fs::path g_gameFolder;

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return true;
}

// Splits a path on either separator, dropping empty and "." components.
std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : path) {
        if (ch == '\\' || ch == '/') {
            if (!cur.empty() && cur != ".") parts.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty() && cur != ".") parts.push_back(cur);
    return parts;
}

bool WildcardMatch(const std::u16string& pattern, size_t p, const std::u16string& name, size_t n) {
    while (p < pattern.size()) {
        char16_t pc = pattern[p];
        if (pc == u'*') {
            for (size_t k = n; k <= name.size(); ++k)
                if (WildcardMatch(pattern, p + 1, name, k)) return true;
            return false;
        }
        if (n >= name.size()) return false;
        char16_t nc = name[n];
        auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
        if (pc != u'?' && lower(pc) != lower(nc)) return false;
        ++p;
        ++n;
    }
    return n == name.size();
}
}  // namespace

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

void SetGameFolder(const fs::path& folder) {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    std::error_code ec;
    fs::path abs = fs::absolute(folder, ec);
    g_gameFolder = (ec ? folder : abs).lexically_normal();
}

fs::path GetGameFolder() {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    if (g_gameFolder.empty()) {
        std::error_code ec;
        return fs::current_path(ec);
    }
    return g_gameFolder;
}

bool ChangeGameFolder(std::u16string_view gamePath) {
    const fs::path folder = ResolveGamePath(gamePath);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    const fs::path canonical = fs::canonical(folder, ec);
    SetGameFolder(ec ? folder : canonical);
    return true;
}

namespace {

// The components of a game path from the root, with the game folder in front
// of a relative path and ".." folded away, as written (any case).
std::vector<std::string> GamePathComponents(std::string_view gamePath) {
    std::string text(gamePath);
    bool absolute = !text.empty() && (text[0] == '/' || text[0] == '\\');
    fs::path base = absolute ? fs::path("/") : GetGameFolder();
    // Fold the base into components so ".." can climb out of it.
    std::vector<std::string> parts;
    for (const auto& comp : base.relative_path()) {
        std::string s = comp.string();
        if (!s.empty()) parts.push_back(s);
    }
    for (auto& comp : SplitComponents(text)) {
        if (comp == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(comp);
        }
    }
    return parts;
}

// The entry names of the folders the resolver had to match a component
// against, kept while the folder is unchanged: a file missing as written
// (an optional file not shipped, looked for on every map change) then costs
// one stat of its folder instead of reading all the folder's entries again.
// A listing is kept only when the folder's change time lies well before the
// listing: a file system stamps changes by a coarse clock, so an entry added
// in the same tick as the listing could leave the stamp as it was.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    std::vector<std::string> names;
};
std::mutex g_listingMutex;
std::unordered_map<std::string, FolderListing> g_listings;
constexpr size_t kMaxListings = 256;
constexpr time_t kSettledSeconds = 2;

bool SameStamp(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The entry of a folder whose name equals a component without regard to
// case; false when there is none or the folder cannot be read.
bool FindEntryNoCase(const fs::path& folder, const std::string& comp, std::string& found) {
    struct stat st{};
    const std::string key = folder.string();
    if (::stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Every entry added, removed or renamed moves the folder's modification
    // time.
    const timespec changed = st.st_mtim;
    auto match = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            if (EqualsNoCase(name, comp)) {
                found = name;
                return true;
            }
        return false;
    };
    {
        std::lock_guard<std::mutex> lock(g_listingMutex);
        auto it = g_listings.find(key);
        if (it != g_listings.end()) {
            const FolderListing& l = it->second;
            if (l.device == st.st_dev && l.inode == st.st_ino && SameStamp(l.changed, changed)) return match(l.names);
            g_listings.erase(it);
        }
    }
    FolderListing listing;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.changed = changed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        listing.names.push_back(it->path().filename().string());
    if (ec) return false;
    const bool hit = match(listing.names);
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) == 0 && now.tv_sec - changed.tv_sec > kSettledSeconds) {
        std::lock_guard<std::mutex> lock(g_listingMutex);
        if (g_listings.size() >= kMaxListings) g_listings.clear();
        g_listings[key] = std::move(listing);
    }
    return hit;
}

}  // namespace

namespace {

// The resolver's walk over a path's components; `missing` says the path as
// written is already known not to exist (a read that found nothing there).
fs::path ResolveComponents(const std::vector<std::string>& parts, bool missing) {
    fs::path result("/");
    // A path that exists as written is its own answer: every folder on the
    // way then exists as written too, which is what the walk below would
    // find one component at a time (one look-up instead of one per folder).
    // A file that is missing from a folder that exists as written (an
    // optional file not shipped) only needs that folder's entries matched.
    size_t first = 0;
    // True when parts[first] is known to be missing as written.
    bool lastMissing = false;
    if (!parts.empty()) {
        fs::path exact("/");
        for (const auto& comp : parts) exact /= comp;
        std::error_code ec;
        if (!missing && fs::exists(fs::symlink_status(exact, ec))) return exact;
        if (parts.size() > 1 && fs::is_directory(exact.parent_path(), ec)) {
            result = exact.parent_path();
            first = parts.size() - 1;
            lastMissing = true;
        }
    }
    bool exists = true;
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string& comp = parts[i];
        if (exists) {
            std::error_code ec;
            fs::path exact = result / comp;
            if (!(lastMissing && i == first) && fs::exists(fs::symlink_status(exact, ec))) {
                result = exact;
                continue;
            }
            std::string name;
            if (FindEntryNoCase(result, comp, name)) {
                result /= name;
                continue;
            }
            exists = false;
        }
        result /= comp;
    }
    return result;
}

}  // namespace

fs::path ResolveGamePath(std::string_view gamePath) { return ResolveComponents(GamePathComponents(gamePath), false); }

fs::path ResolveGamePath(std::u16string_view gamePath) { return ResolveGamePath(Utf16ToUtf8(gamePath)); }

bool IsSafePathComponent(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c < 0x20) return false;
    }
    return true;
}

bool IsSafeRelativeGamePath(std::u16string_view path) {
    if (path.empty()) return false;
    if (path[0] == u'/' || path[0] == u'\\') return false;
    for (char16_t c : path)
        if (c == u':' || c < 0x20) return false;
    // Depth measured from the game folder; the tree root is one level up.
    int depth = 0;
    std::u16string comp;
    auto step = [&](const std::u16string& c) {
        if (c.empty() || c == u".") return true;
        if (c == u"..") return --depth >= -1;
        ++depth;
        return true;
    };
    for (char16_t c : path) {
        if (c == u'/' || c == u'\\') {
            if (!step(comp)) return false;
            comp.clear();
        } else {
            comp += c;
        }
    }
    return step(comp);
}

std::FILE* OpenGameFile(std::u16string_view gamePath, const char* mode) {
    const std::vector<std::string> parts = GamePathComponents(Utf16ToUtf8(gamePath));
    if (mode && mode[0] == 'r') {
        // Reading creates nothing, so the path as written is tried first: when
        // every component exists in the case given, it is the path the
        // resolver would find, for one system call instead of one per
        // component. Anything else goes through the resolver; when it finds
        // no other spelling either, the file is not there.
        std::string exact;
        for (const std::string& comp : parts) exact += "/" + comp;
        if (exact.empty()) exact.push_back('/');
        if (std::FILE* f = std::fopen(exact.c_str(), mode)) return f;
        if (errno != ENOENT) return std::fopen(ResolveComponents(parts, false).c_str(), mode);
        const fs::path p = ResolveComponents(parts, true);
        if (p.native() == exact) {
            errno = ENOENT;
            return nullptr;
        }
        return std::fopen(p.c_str(), mode);
    }
    return std::fopen(ResolveComponents(parts, false).c_str(), mode);
}

bool GameFileExists(std::u16string_view gamePath) {
    std::error_code ec;
    return fs::exists(ResolveGamePath(gamePath), ec);
}

bool CreateGameDirectory(std::u16string_view gamePath) {
    std::error_code ec;
    fs::path p = ResolveGamePath(gamePath);
    fs::create_directory(p, ec);
    return fs::is_directory(p, ec);
}

bool MakeGameFileWritable(std::u16string_view gamePath) {
    std::error_code ec;
    fs::path p = ResolveGamePath(gamePath);
    if (!fs::is_regular_file(p, ec)) return false;
    fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
    return !ec;
}

bool RemoveGameFile(std::u16string_view gamePath) {
    std::error_code ec;
    fs::path p = ResolveGamePath(gamePath);
    if (!fs::is_regular_file(p, ec)) return false;
    return fs::remove(p, ec);
}

bool RenameGameFile(std::u16string_view from, std::u16string_view to) {
    std::error_code ec;
    fs::rename(ResolveGamePath(from), ResolveGamePath(to), ec);
    return !ec;
}

std::vector<std::u16string> FindGameFiles(std::u16string_view folder, std::u16string_view pattern) {
    std::vector<std::u16string> names;
    std::error_code ec;
    fs::path dir = ResolveGamePath(folder);
    std::u16string pat(pattern);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        std::u16string name = Utf8ToUtf16(it->path().filename().string());
        if (WildcardMatch(pat, 0, name, 0)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool WriteFileAtomically(const fs::path& path, const void* data, size_t size) {
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(tmp, path, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(tmp, ec);
    return ok;
}

}  // namespace Platform
