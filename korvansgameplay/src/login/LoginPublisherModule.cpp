#include "login/LoginPublisherModule.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "PlatformModule.h"
#include "PlatformText.h"
#include "base/StringInfoManager.h"

namespace {

using NQSInitFn = uint8_t (*)(void*);
using NQSReleaseFn = void (*)();
using NQSLoginFn = int32_t (*)(const uint8_t*, uint8_t*);

struct SNQSModule {
    Platform::Module* module = nullptr;
    NQSInitFn init = nullptr;
    NQSReleaseFn release = nullptr;
    NQSLoginFn login = nullptr;
    NQSLoginFn confirm = nullptr;
};
SNQSModule g_NQS;

constexpr size_t kNQSRequestBytes = 36;
constexpr size_t kNQSReplyBytes = 803;

uint8_t NQSReadyCallback() { return 1; }

std::string NQSModulePath(const char16_t* key) {
    KBasicString value;
    if (KSystemConfig::Instance()->GetVarValue(KBasicString(u"SYSTEMOPTION"), KBasicString(key), value) != KCONFIG_FOUND)
        return std::string();
    return Platform::Utf16ToUtf8(value.View());
}

void NQSLog(const std::string& text) {
    const std::u16string wide = Platform::Utf8ToUtf16(text);
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"NQSInit %s\n", wide.c_str());
}

}  // namespace

uint8_t NQSInit() {
    if (g_NQS.module) return 0;
    const std::string path = NQSModulePath(u"NQSMODULE");
    if (path.empty()) {
        NQSLog("no publisher module configured ([SYSTEMOPTION] NQSMODULE)");
        return 0;
    }
    if (!std::filesystem::path(path).is_absolute()) {
        NQSLog("the publisher module must be named by its full path: " + path);
        return 0;
    }
    std::string error;
    g_NQS.module = Platform::LoadModule(path, &error);
    if (!g_NQS.module) {
        NQSLog(error);
        return 0;
    }
    g_NQS.init = reinterpret_cast<NQSInitFn>(Platform::FindModuleSymbol(g_NQS.module, "Init"));
    g_NQS.release = reinterpret_cast<NQSReleaseFn>(Platform::FindModuleSymbol(g_NQS.module, "Release"));
    g_NQS.login = reinterpret_cast<NQSLoginFn>(Platform::FindModuleSymbol(g_NQS.module, "TFLogin"));
    g_NQS.confirm = reinterpret_cast<NQSLoginFn>(Platform::FindModuleSymbol(g_NQS.module, "TFLoginConfirm"));
    if (!g_NQS.init || !g_NQS.release || !g_NQS.login || !g_NQS.confirm) return 0;
    return g_NQS.init(reinterpret_cast<void*>(&NQSReadyCallback));
}

int32_t NQSLogin(const char* account, const char* password, uint8_t ticket[kWorldTicketBytes],
                       KBasicString& refusal) {
    refusal.Empty();
    if (!g_NQS.login) {
        refusal = u"-1";
        return -1;
    }
    uint8_t request[kNQSRequestBytes] = {};
    std::strncpy(reinterpret_cast<char*>(request), account, 12);
    std::strncpy(reinterpret_cast<char*>(request + 13), password, 12);
    if (KSystemConfig::Instance()->m_nRegionNo == 0) std::memcpy(request + 26, "ORVANS", 6);
    uint8_t reply[kNQSReplyBytes] = {};
    const int32_t result = g_NQS.login(request, reply);
    std::memset(request, 0, sizeof(request));
    if (result == 1 && reply[28] == 'F' && reply[29] == 'F') {
        std::memcpy(ticket, reply + 15, kWorldTicketBytes);
        return 1;
    }
    // The first message text: a number, a space and free text.
    int32_t number = 0;
    for (size_t i = 289; i < 289 + 9 && reply[i] >= '0' && reply[i] <= '9'; ++i) number = number * 10 + (reply[i] - '0');
    KBasicString brx;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetBRXStringInfoData(uint32_t(number), brx);
    refusal.sprintf(u"%d", number);
    refusal += brx;
    return result == 1 ? 0 : result;
}

void NQSRelease() {
    if (g_NQS.release) g_NQS.release();
    Platform::FreeModule(g_NQS.module);
    g_NQS = SNQSModule{};
}
