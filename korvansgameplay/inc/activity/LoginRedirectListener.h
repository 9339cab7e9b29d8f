#pragma once
// CLoginRedirectListener: the local end of the social network's browser
// login. It listens on 127.0.0.1 (a port the system picks); the login page
// is opened in the player's browser with its return pages ("next" and
// "cancel_url") on this listener, so that the site, once the player signed
// in, sends the browser back here with the session in the address.
//
//     CLoginRedirectListener listener;
//     listener.Open();
//     ... open LoginAddress(host, key, listener.ReturnHost()) ...
//     listener.WaitForReturn(kLoginWaitMs, address);
//
// Every request is outside input: only the request line is read, at most
// kMostRequestBytes of head are taken, and each connection gets a short
// page and is closed. "GET /connect/login_success.html?..." ends the wait
// with the address; "GET /connect/login_failure.html" ends it without; any
// other request (a stray "/favicon.ico", another method, a head too long)
// is answered 404 or 400 and the wait goes on.
//
// One thread at a time (the session job owns it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "PlatformSocket.h"

class CLoginRedirectListener {
public:
    static constexpr size_t kMostRequestBytes = 8192;
    static constexpr const char* kSuccessPath = "/connect/login_success.html";
    static constexpr const char* kFailurePath = "/connect/login_failure.html";

    CLoginRedirectListener() = default;
    ~CLoginRedirectListener();
    CLoginRedirectListener(const CLoginRedirectListener&) = delete;
    CLoginRedirectListener& operator=(const CLoginRedirectListener&) = delete;

    // False when no socket could be bound.
    bool Open();
    bool IsOpen() const { return m_Listener != Platform::kInvalidSocket; }
    uint16_t Port() const { return m_wPort; }
    // "http://127.0.0.1:<port>", the host part of the return pages.
    std::u16string ReturnHost() const;

    // Waits at most waitMs for the browser's return. True with the success
    // page's whole address; false for the failure page, when the time is up
    // or when the listener is not open.
    bool WaitForReturn(int32_t waitMs, std::u16string& successUrl);

    // The outcome of one request head (the text up to its empty line).
    enum class ERequest { Success, Failure, Other, Bad };
    static ERequest ReadRequest(const std::string& head, std::string& target);

private:
    // Reads one connection's head, answers it; Other and Bad for a
    // connection that says nothing in time.
    ERequest Serve(Platform::SocketHandle connection, uint32_t deadline, std::string& target);

    Platform::SocketHandle m_Listener = Platform::kInvalidSocket;
    uint16_t m_wPort = 0;
};
