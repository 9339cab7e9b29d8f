#pragma once
// Triple DES (three independent keys, encrypt-decrypt-encrypt) in ECB mode:
// every 8-byte block on its own, no chaining, no padding; bytes are read
// most significant first as the standard defines. Built on OpenSSL's
// DES-EDE3-ECB; the cipher contexts are set up once per key triple and then
// only run, so enciphering a block allocates nothing.
//
// Two contexts exist for the life of the program: the dispatch context
// (the dispatch server hands over the main-type permutation enciphered with
// it) and the login context (the login client enciphers account and
// password with it). Their key triples are settings shared with the servers
// (TransportSettings.h); nothing is built into the program.
#include <cstdint>
#include <mutex>

struct evp_cipher_ctx_st;

constexpr int kDESKeyBytes = 8;
constexpr int kDESBlockBytes = 8;

// One direction of a triple-DES context.
struct TripleDESHalf {
    evp_cipher_ctx_st* m_pCtx = nullptr;
    std::mutex m_Lock;  // one block at a time through a context
};

struct TripleDESContext {
    TripleDESContext() = default;
    ~TripleDESContext();
    TripleDESContext(const TripleDESContext&) = delete;
    TripleDESContext& operator=(const TripleDESContext&) = delete;

    TripleDESHalf m_Encrypt;  // key 1 encrypt, key 2 decrypt, key 3 encrypt
    TripleDESHalf m_Decrypt;  // key 3 decrypt, key 2 encrypt, key 1 decrypt
    bool m_bReady = false;
};

// Builds both halves from three 8-byte keys (parity bits ignored).
// False when the cipher cannot be set up; the context is then not ready.
bool TripleDESSetKey3(TripleDESContext* context, const uint8_t* key1, const uint8_t* key2, const uint8_t* key3);
// One 8-byte block through a half. Input and output may be the same buffer.
// 1 on success, 0 when the half is not set up.
int TripleDESCrypt(TripleDESHalf* half, const uint8_t* input, uint8_t* output);
int TripleDESEncryptBlock(TripleDESContext* context, const uint8_t* input, uint8_t* output);
int TripleDESDecryptBlock(TripleDESContext* context, const uint8_t* input, uint8_t* output);

// The key triples (24 bytes: key 1, key 2, key 3). Installing a triple
// rebuilds its context on the next Get.
void SetDispatchDESKeys(const uint8_t* keys24);
void SetLoginDESKeys(const uint8_t* keys24);
// The contexts, built from their triple on first use. Null while no triple
// has been installed (or when the cipher cannot be set up).
TripleDESContext* GetDispatchDESContext();
TripleDESContext* GetLoginDESContext();
