#pragma once
// The login server of the login end-to-end suites, on the test network:
//
//     testserver::Config game = nettest::InstallTestNetwork(false);
//     m_pService = std::make_unique<testserver::LoginService>(service);
//     ASSERT_NO_FATAL_FAILURE(logintest::StartLoginServer(game, m_pService, m_pLogin));
//     logintest::ListLoginServer(m_pLogin->Port());      // the only login server the client knows
//     logintest::WaitForAnswers(m_Engine.m_LoginClient);  // each wait for an answer blocks up to 5 s
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "LoginService.h"
#include "TestServer.h"
#include "files/KSystemConfig.h"
#include "login/LoginClient.h"

namespace logintest {

// A server on a free port with `game`'s keys whose answers come from the
// service `service` holds at the time of each request (a test may put
// another in its place); started, and left in `login` even when the start
// fails.
inline void StartLoginServer(testserver::Config game, std::unique_ptr<testserver::LoginService>& service,
                             std::unique_ptr<testserver::Server>& login) {
    game.port = 0;
    game.requestHandler = [&service](const uint8_t* data, size_t size) { return service->Handle(data, size); };
    login = std::make_unique<testserver::Server>(game);
    ASSERT_TRUE(login->Start());
}

// The system configuration lists one login server: this host at `port`.
inline void ListLoginServer(uint16_t port) {
    KSystemConfig* config = KSystemConfig::Instance();
    config->SetSectionValue(KBasicString(u"IDSCSERVERINFO"));
    config->SetVarValue(KBasicString(u"IDSCSERVERINFO"), KBasicString(u"NUMIDSCSERVER"), KBasicString(u"1"));
    const std::string address = "127.0.0.1:" + std::to_string(port);
    config->SetVarValue(KBasicString(u"IDSCSERVERINFO"), KBasicString(u"IDSCSERVER0"),
                        KBasicString(std::u16string(address.begin(), address.end()).c_str()));
}

// The client's waits for an answer block on its connection for up to 5 s,
// so the test's server has answered when a wait returns.
inline void WaitForAnswers(LoginClient& client) {
    client.SetWaitHook([&client] {
        if (client.m_pConnection) client.m_pConnection->WaitForRecv(5000);
    });
}

}  // namespace logintest
