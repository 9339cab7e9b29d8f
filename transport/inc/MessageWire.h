#pragma once
// The transport's wire numbers: block kinds, control types and the sizes a
// block and a message may have (the format is described in
// MessageService.h). A message writer needs these, not the service and its
// thread headers.
#include <cstdint>

enum ENetBlockKind : uint8_t {
    eNetBlock_Control = 1,
    eNetBlock_Data = 2,
};

enum ENetControlType : uint8_t {
    eNetControl_KeepAlive = 1,
    eNetControl_SessionSetup = 2,
    eNetControl_Ping = 3,
};

constexpr uint32_t kNetBlockHeadBytes = 3;
constexpr uint32_t kNetMaxBlockBytes = 8200;
constexpr uint32_t kNetMaxBlockContent = kNetMaxBlockBytes - kNetBlockHeadBytes;  // 8197
constexpr uint32_t kNetMinBlockContent = 2;
constexpr uint32_t kNetMaxMessageBytes = 8192;
constexpr uint32_t kNetRecvBufferBytes = 8201;
constexpr uint32_t kNetKeepAliveBytes = 8;
constexpr uint32_t kNetSessionSetupBytes = 12;
constexpr uint32_t kNetPingBytes = 12;
constexpr uint8_t kNetEndMark = 0xFF;
constexpr uint32_t kNetMaxSendChunk = 1460;      // bytes per send call
constexpr uint32_t kNetHousekeepingMs = 200;
constexpr uint32_t kNetKeepAliveIdleMs = 5000;
constexpr uint32_t kNetPingIntervalMs = 2000;
constexpr uint32_t kNetAutoFlushMs = 50;
constexpr int kNetSocketBufferBytes = 131072;
