#include "TripleDES.h"

#include <openssl/evp.h>

#include <array>
#include <cstring>

namespace {

bool InitHalf(TripleDESHalf& half, const uint8_t key[24], bool encrypt) {
    std::lock_guard<std::mutex> guard(half.m_Lock);
    if (!half.m_pCtx) half.m_pCtx = EVP_CIPHER_CTX_new();
    if (!half.m_pCtx) return false;
    if (EVP_CipherInit_ex(half.m_pCtx, EVP_des_ede3_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1) return false;
    // Callers always pass whole blocks; no padding, so every update returns
    // its block at once.
    EVP_CIPHER_CTX_set_padding(half.m_pCtx, 0);
    return true;
}

// The context object lives as long as the program, so a pointer handed out
// stays valid when a new triple is installed; it is re-keyed in place.
struct KeyedContext {
    std::mutex lock;
    std::array<uint8_t, 24> keys{};
    bool haveKeys = false;
    bool built = false;
    TripleDESContext context;

    void SetKeys(const uint8_t* keys24) {
        std::lock_guard<std::mutex> guard(lock);
        haveKeys = keys24 != nullptr;
        if (keys24) std::memcpy(keys.data(), keys24, 24);
        built = false;
    }
    TripleDESContext* Get() {
        std::lock_guard<std::mutex> guard(lock);
        if (!haveKeys) return nullptr;
        if (!built) built = TripleDESSetKey3(&context, keys.data(), keys.data() + 8, keys.data() + 16);
        return built ? &context : nullptr;
    }
};

KeyedContext& DispatchContext() {
    static KeyedContext c;
    return c;
}
KeyedContext& LoginContext() {
    static KeyedContext c;
    return c;
}

}  // namespace

TripleDESContext::~TripleDESContext() {
    EVP_CIPHER_CTX_free(m_Encrypt.m_pCtx);
    EVP_CIPHER_CTX_free(m_Decrypt.m_pCtx);
}

bool TripleDESSetKey3(TripleDESContext* context, const uint8_t* key1, const uint8_t* key2, const uint8_t* key3) {
    if (!context || !key1 || !key2 || !key3) return false;
    uint8_t key[24];
    std::memcpy(key, key1, 8);
    std::memcpy(key + 8, key2, 8);
    std::memcpy(key + 16, key3, 8);
    context->m_bReady = InitHalf(context->m_Encrypt, key, true) && InitHalf(context->m_Decrypt, key, false);
    OPENSSL_cleanse(key, sizeof(key));
    return context->m_bReady;
}

int TripleDESCrypt(TripleDESHalf* half, const uint8_t* input, uint8_t* output) {
    if (!half || !half->m_pCtx || !input || !output) return 0;
    std::lock_guard<std::mutex> guard(half->m_Lock);
    uint8_t block[kDESBlockBytes];
    std::memcpy(block, input, kDESBlockBytes);  // input and output may alias
    int outLen = 0;
    if (EVP_CipherUpdate(half->m_pCtx, output, &outLen, block, kDESBlockBytes) != 1 || outLen != kDESBlockBytes) return 0;
    return 1;
}

int TripleDESEncryptBlock(TripleDESContext* context, const uint8_t* input, uint8_t* output) {
    if (!context || !context->m_bReady) return 0;
    return TripleDESCrypt(&context->m_Encrypt, input, output);
}

int TripleDESDecryptBlock(TripleDESContext* context, const uint8_t* input, uint8_t* output) {
    if (!context || !context->m_bReady) return 0;
    return TripleDESCrypt(&context->m_Decrypt, input, output);
}

void SetDispatchDESKeys(const uint8_t* keys24) { DispatchContext().SetKeys(keys24); }
void SetLoginDESKeys(const uint8_t* keys24) { LoginContext().SetKeys(keys24); }
TripleDESContext* GetDispatchDESContext() { return DispatchContext().Get(); }
TripleDESContext* GetLoginDESContext() { return LoginContext().Get(); }
