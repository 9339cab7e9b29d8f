// A stand-in for the social-network helper program, for the test server's
// tree and the tests: it takes the command line the publishing window gives
// the helper and writes the result file "fb.dat" into its working folder,
// the job's own folder, as the real helper would after publishing.
//
//     fake_publish_helper Publish <key> <secret> <user> <session key>
//                         <session secret> <7 story texts> <check number>
//
// What it reports comes from the application key, which the test tree's
// settings choose: "code<N>" (N 0-8) reports code N (any other key reports
// 0, published); a key holding "-wrongcheck" reports the check number plus
// one. Code 7 is followed by the helper's error line.
//
// It touches nothing but "fb.dat" in its working folder: that folder must
// be private (no access for group or others, as the job's folder is), the
// file must not exist yet (never overwritten, never followed through a
// link), and no argument is ever printed (they carry the session).
//
// Exit codes: 0 written, 2 a wrong command line, 3 the folder is not
// private, 4 the file could not be made.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// "Publish", then the key, the secret, the user, the session key and
// secret, the seven story texts and the check number.
constexpr int kArguments = 14;

bool Digits(const char* text, size_t most) {
    const size_t size = std::strlen(text);
    if (size == 0 || size > most) return false;
    for (size_t i = 0; i < size; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The code the application key asks for: "code<N>", alone or before a
// "-"; 0 when it names none.
int CodeOf(const std::string& key) {
    const bool named = key.size() >= 5 && key.compare(0, 4, "code") == 0 && key[4] >= '0' && key[4] <= '8' &&
                       (key.size() == 5 || key[5] == '-');
    return named ? key[4] - '0' : 0;
}

// ASCII text as UTF-16LE.
void AppendUtf16(std::string& out, const std::string& text) {
    for (char c : text) {
        out += c;
        out += '\0';
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != kArguments + 1 || std::strcmp(argv[1], "Publish") != 0 || !Digits(argv[kArguments], 9)) {
        std::fputs("fake_publish_helper: expected Publish and 13 more arguments ending in the check number\n", stderr);
        return 2;
    }
    struct stat folder {};
    if (stat(".", &folder) != 0 || !S_ISDIR(folder.st_mode) || (folder.st_mode & 077) != 0 || folder.st_uid != getuid()) {
        std::fputs("fake_publish_helper: the working folder is not a private folder of this user; nothing written\n",
                   stderr);
        return 3;
    }
    const std::string key = argv[2];
    const int code = CodeOf(key);
    long check = std::strtol(argv[kArguments], nullptr, 10);
    if (key.find("-wrongcheck") != std::string::npos) ++check;

    std::string bytes = "\xFF\xFE";
    AppendUtf16(bytes, std::to_string(code) + " " + std::to_string(check) + "\r\n");
    if (code == 7) AppendUtf16(bytes, "the story was refused\r\n");

    const int fd = open("fb.dat", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fputs("fake_publish_helper: fb.dat could not be made (it may exist already)\n", stderr);
        return 4;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += size_t(n);
    }
    close(fd);
    return written == bytes.size() ? 0 : 4;
}
