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
//
// It also plays the social network's login site for the game's browser
// login (the window's LOGINPROGRAM):
//
//     fake_publish_helper Login <login page address>
//
// signs in at once: it sends the browser's return to the page's "next"
// address, which must be on 127.0.0.1 (the game's listener), with a session
// that does not expire (user 100200, key "abc123-100200", secret
// "s3cr3t"); an application key "code-refuse" sends the browser to the
// "cancel_url" page instead. It sends the request and closes, without
// waiting for the page. Exit codes: 0 sent, 2 a wrong command line, 5 no
// listener on 127.0.0.1 at the address.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdint>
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

// The value of a query key of the address ("key=value", up to "&").
std::string QueryValue(const std::string& url, const std::string& key) {
    for (size_t at = url.find(key + "="); at != std::string::npos; at = url.find(key + "=", at + 1)) {
        if (at > 0 && url[at - 1] != '?' && url[at - 1] != '&') continue;
        const size_t from = at + key.size() + 1;
        return url.substr(from, url.find('&', from) - from);
    }
    return {};
}

int SignIn(const std::string& page) {
    const bool refuse = QueryValue(page, "api_key") == "code-refuse";
    const std::string back = QueryValue(page, refuse ? "cancel_url" : "next");
    const std::string loopback = "http://127.0.0.1:";
    if (back.compare(0, loopback.size(), loopback) != 0) {
        std::fputs("fake_publish_helper: the return page is not on 127.0.0.1\n", stderr);
        return 5;
    }
    const size_t pathAt = back.find('/', loopback.size());
    const long port = std::strtol(back.substr(loopback.size(), pathAt - loopback.size()).c_str(), nullptr, 10);
    if (pathAt == std::string::npos || port <= 0 || port > 65535) {
        std::fputs("fake_publish_helper: no port in the return page\n", stderr);
        return 5;
    }
    std::string target = back.substr(pathAt);
    if (!refuse)
        target += "?session=%7B%22session_key%22%3A%22abc123-100200%22%2C%22uid%22%3A%22100200%22%2C%22expires%22%3A0"
                  "%2C%22secret%22%3A%22s3cr3t%22%7D";
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) close(fd);
        std::fputs("fake_publish_helper: no listener at the return page\n", stderr);
        return 5;
    }
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    close(fd);
    return sent == request.size() ? 0 : 5;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "Login") == 0) return SignIn(argv[2]);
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
