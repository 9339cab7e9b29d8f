// The resource manager's input side: the request and result queues, the
// twenty loader threads, the per-frame despatch, synchronous loads, package
// catalogues and emitter preloading.
#include <chrono>
#include <cstring>

#include "core/KException.h"
#include "core/KMissingNames.h"
#include "resources/KMaterial.h"
#include "resources/KRecordReader.h"
#include "resources/KResourceProperity.h"
#include "files/KSystemConfig.h"
#include "core/LogManager.h"
#include "resources/ResourceManager.h"
#include "PlatformSystem.h"

namespace {
constexpr const char16_t* kResourceManagerIOSource = u"Src\\ResourceManagerIO";

// The kind of missing name a resource kind reports as.
EMissingNameKind MissingNameKindOf(uint32_t kind) {
    switch (kind) {
        case eResKind_Material: return eMissingName_Picture;
        case eResKind_SkeletalMesh:
        case eResKind_SkeletalAnim:
        case eResKind_StaticMesh:
        case eResKind_AnimMesh: return eMissingName_Mesh;
        case eResKind_Sound: return eMissingName_Sound;
        default: return eMissingName_Resource;
    }
}

}  // namespace

// --- queues ------------------------------------------------------------------------------

CRequestResourceQueue::~CRequestResourceQueue() {
    while (SResourceRequestInfo* request = m_Queue.PopFront()) delete request;
}

int CRequestResourceQueue::AddRequestInfo(const SResourceRequestInfo& request) {
    K_GUARD_BEGIN
    m_Queue.PushBack(new SResourceRequestInfo(request));
    return 0;
    K_GUARD_END(u"CRequestResourceQueue::AddRequestInfo")
}

size_t CRequestResourceQueue::MoveAllTo(std::vector<SResourceRequestInfo>& out) {
    K_GUARD_BEGIN
    size_t moved = 0;
    while (SResourceRequestInfo* request = m_Queue.PopFront()) {
        out.push_back(std::move(*request));
        delete request;
        ++moved;
    }
    return moved;
    K_GUARD_END(u"CRequestResourceQueue::MoveAllTo")
}

int CRequestResourceQueue::GetRequestInfo(SResourceRequestInfo& out) {
    K_GUARD_BEGIN
    SResourceRequestInfo* request = m_Queue.PopFront();
    if (!request) return -1;
    out = *request;
    delete request;
    return 0;
    K_GUARD_END(u"CRequestResourceQueue::GetRequestInfo")
}

void SResourceResultInfo::TakeFrom(SResourceResultInfo& other) {
    if (this == &other) return;
    FreeBlock();
    m_nKind = other.m_nKind;
    m_pBlock = std::move(other.m_pBlock);
    m_dwBlockSize = other.m_dwBlockSize;
    m_strFullName = std::move(other.m_strFullName);  // a record is handed on, never read again
    m_nStatus = other.m_nStatus;
    m_pPrepared = std::move(other.m_pPrepared);
}

CResultResourceQueue::~CResultResourceQueue() {
    Platform::ScopedLock lock(m_Lock);
    while (SResourceResultInfo* result = m_Queue.PopFront()) delete result;
}

int CResultResourceQueue::AddRequestInfo(SResourceResultInfo& result) {
    K_GUARD_BEGIN
    auto* record = new SResourceResultInfo();
    record->TakeFrom(result);
    Platform::ScopedLock lock(m_Lock);
    m_Queue.PushBack(record);
    return 0;
    K_GUARD_END(u"CResultResourceQueue::AddRequestInfo")
}

int CResultResourceQueue::GetRequestInfo(SResourceResultInfo& out) {
    K_GUARD_BEGIN
    SResourceResultInfo* record;
    {
        Platform::ScopedLock lock(m_Lock);
        record = m_Queue.PopFront();
    }
    if (!record) return -1;
    out.TakeFrom(*record);
    delete record;
    return 0;
    K_GUARD_END(u"CResultResourceQueue::GetRequestInfo")
}

size_t CResultResourceQueue::GetCount() {
    Platform::ScopedLock lock(m_Lock);
    return m_Queue.Size();
}

// --- loader threads --------------------------------------------------------------------------

void CResourceManager::StartLoaders() {
    K_GUARD_BEGIN
    // Loader threads open package files through the archive manager: create
    // it here, on the main thread, before any of them can ask for it.
    CArchiveManager::Instance();
    m_nProcessorCount = Platform::ProcessorCount();
    int started = 0;
    for (int i = 0; i < kResourceLoaderCount; ++i) {
        auto* loader = new SResourceLoader();
        loader->m_nIndex = i;
        loader->m_pManager = this;
        loader->m_pArchive = new CKArchive();
        if (!loader->m_Thread.Start([this, loader] { ResourceLoader(loader); })) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CResourceManager::Init cannot start loader thread %d\n", i);
            delete loader->m_pArchive;
            delete loader;
            continue;
        }
        m_apLoaders[i] = loader;
        ++started;
    }
    m_bLoadersRunning = started > 0;
    if (m_bLoadersRunning && !m_pFlushReader) {
        m_pFlushReader = new SResourceLoader();
        m_pFlushReader->m_nIndex = kResourceLoaderCount;
        m_pFlushReader->m_pManager = this;
        m_pFlushReader->m_pArchive = new CKArchive();
    }
    K_GUARD_END(u"CResourceManager::StartLoaders")
}

void CResourceManager::PreDestroy() {
    K_GUARD_BEGIN
    if (!m_bLoadersRunning) return;
    for (SResourceLoader* loader : m_apLoaders) {
        if (!loader) continue;
        loader->m_bRun.store(0, std::memory_order_release);
        loader->m_WakeUp.Set();
    }
    // A loader may be in the middle of a read: its event, archive and record
    // are released only after its thread has ended.
    for (SResourceLoader* loader : m_apLoaders)
        if (loader) loader->m_Thread.Join();
    for (SResourceLoader*& loader : m_apLoaders) {
        if (!loader) continue;
        CloseLoaderPackageFile(loader);
        loader->m_nBatchCount.store(0, std::memory_order_relaxed);
        delete loader->m_pArchive;
        delete loader;
        loader = nullptr;
    }
    if (m_pFlushReader) {
        CloseLoaderPackageFile(m_pFlushReader);
        delete m_pFlushReader->m_pArchive;
        delete m_pFlushReader;
        m_pFlushReader = nullptr;
    }
    m_bLoadersRunning = false;
    NotifyLoaderIdle();
    K_GUARD_END(u"CResourceManager::PreDestroy")
}

int CResourceManager::GetBusyLoaderCount() const {
    int busy = 0;
    for (const SResourceLoader* loader : m_apLoaders)
        if (loader && loader->m_bBusy.load(std::memory_order_acquire) != 0) ++busy;
    return busy;
}

namespace {

// How long FlushPendingLoads looks for a finished request before it sleeps:
// a loader's read of a stored block takes about this long, and a loader that
// finishes meanwhile needs to wake nobody.
constexpr auto kResourceFlushLookAhead = std::chrono::microseconds(100);

}  // namespace

void CResourceManager::NotifyLoaderIdle() {
    m_qwIdleGeneration.fetch_add(1, std::memory_order_seq_cst);
    // Nobody waits (the main thread is despatching or doing other work): it
    // reads the count when it next looks, so no wake-up is needed.
    if (m_nIdleWaiters.load(std::memory_order_seq_cst) == 0) return;
    { std::lock_guard<std::mutex> lock(m_IdleMutex); }
    m_IdleCond.notify_all();
}

bool CResourceManager::LookForIdleGeneration(uint64_t generation) {
    const auto until = std::chrono::steady_clock::now() + kResourceFlushLookAhead;
    do {
        for (int i = 0; i < 64; ++i) {
            if (m_qwIdleGeneration.load(std::memory_order_seq_cst) != generation) return true;
            Platform::SpinWaitPause();
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

bool CResourceManager::WaitIdleGeneration(uint64_t generation, std::chrono::steady_clock::time_point deadline,
                                          bool forever) {
    m_nIdleWaiters.fetch_add(1, std::memory_order_seq_cst);
    bool changed;
    {
        std::unique_lock<std::mutex> lock(m_IdleMutex);
        auto moved = [&] { return m_qwIdleGeneration.load(std::memory_order_seq_cst) != generation; };
        if (forever) {
            m_IdleCond.wait(lock, moved);
            changed = true;
        } else {
            changed = m_IdleCond.wait_until(lock, deadline, moved);
        }
    }
    m_nIdleWaiters.fetch_sub(1, std::memory_order_seq_cst);
    return changed;
}

SResourceLoader::SOpenPackage* CResourceManager::LoaderPackageFile(SResourceLoader* loader,
                                                                   const KBasicString& packageName, int32_t kind,
                                                                   uint32_t version) {
    SResourceLoader::SOpenPackage* slot = &loader->m_aOpen[0];
    for (SResourceLoader::SOpenPackage& open : loader->m_aOpen) {
        if (open.m_pFile && open.m_nKind == kind && open.m_strPackage == packageName) {
            open.m_qwLastUse = ++loader->m_qwUseCount;
            return &open;
        }
        if (!open.m_pFile || (slot->m_pFile && open.m_qwLastUse < slot->m_qwLastUse)) slot = &open;
    }
    if (slot->m_pFile) std::fclose(slot->m_pFile);
    *slot = SResourceLoader::SOpenPackage();  // blocks still out keep their mapping
    std::FILE* file = OpenArchiveFile(packageName, uint32_t(kind), 0);
    if (!file) return nullptr;
    // A loader only seeks and reads whole blocks: without the stream's
    // buffer a seek is one system call and a block one read.
    std::setvbuf(file, nullptr, _IONBF, 0);
    slot->m_pFile = file;
    // A stored package's blocks are served from a mapping of the file: no
    // copy into new memory on either side.
    if (version < uint32_t(ARCHIVE_COMPRESSED_VERSION) && GetMapStoredPackages())
        slot->m_pMapping = CKArchive::MapPackageFile(file);
    slot->m_strPackage = packageName;
    slot->m_nKind = kind;
    slot->m_qwLastUse = ++loader->m_qwUseCount;
    return slot;
}

void CResourceManager::CloseLoaderPackageFile(SResourceLoader* loader) {
    for (SResourceLoader::SOpenPackage& open : loader->m_aOpen) {
        if (open.m_pFile) std::fclose(open.m_pFile);
        open = SResourceLoader::SOpenPackage();
    }
}

int CResourceManager::ResourceLoader(SResourceLoader* loader) {
    while (loader->m_bRun.load(std::memory_order_acquire)) {
        loader->m_WakeUp.Wait();
        if (loader->m_bFlushShare.load(std::memory_order_acquire) != 0) {
            TakeFlushShare(loader);
            loader->m_bFlushShare.store(0, std::memory_order_relaxed);
            m_nFlushSharers.fetch_sub(1, std::memory_order_acq_rel);
            loader->m_bBusy.store(0, std::memory_order_release);
            NotifyLoaderIdle();
            continue;
        }
        const int32_t count = loader->m_nBatchCount.load(std::memory_order_acquire);
        if (count <= 0) continue;  // a wake-up for shutdown
        for (int32_t i = 0; i < count && i < SResourceLoader::kMaxBatch; ++i) {
            LoadOneRequest(loader, loader->m_aBatch[i]);
            loader->m_aBatch[i] = SResourceRequestInfo();
            // Each block is handed on as soon as it is read, so the main
            // thread can build it while this loader reads the next.
            if (i + 1 < count) NotifyLoaderIdle();
        }
        loader->m_nBatchCount.store(0, std::memory_order_relaxed);
        // Last: from here on the main thread may hand this loader new requests.
        loader->m_bBusy.store(0, std::memory_order_release);
        NotifyLoaderIdle();
    }
    loader->m_bFinished.store(1, std::memory_order_release);
    return 0;
}

void CResourceManager::LoadOneRequest(SResourceLoader* loader, const SResourceRequestInfo& request,
                                      std::atomic<int32_t>* delivered) {
    CKArchive* archive = loader->m_pArchive;
    SResourceResultInfo result;
    result.m_nKind = request.m_nKind;
    result.m_strFullName = MakeResourceFullName(request.m_strPkgName, request.m_strObjName);
    result.m_nStatus = SResourceResultInfo::RESULT_LOAD_FAILED;
    try {
        if (!archive) K_FATAL_ASSERT(kResourceManagerIOSource, 412, u"");
        SResourceLoader::SOpenPackage* open =
            LoaderPackageFile(loader, request.m_strPkgName, request.m_nKind, request.m_dwArchiveVersion);
        if (open) {
            archive->Attach(int32_t(request.m_dwArchiveVersion), CKArchive::MODE_LOAD, open->m_pFile,
                            open->m_pMapping);
            archive->m_strName = result.m_strFullName;
            const uint32_t stored = request.m_ObjectInfo.m_dwBlockSize;
            if (stored <= uint32_t(INT32_MAX) && request.m_ObjectInfo.m_dwBlockOffset <= uint32_t(INT32_MAX)) {
                archive->m_nBlockSize = int32_t(stored);
                if (archive->ReadBlockAt(int32_t(request.m_ObjectInfo.m_dwBlockOffset)) == 0) {
                    result.m_dwBlockSize = uint32_t(archive->GetBlockSize());
                    result.m_pBlock = archive->DetachBlock();
                    result.m_nStatus = SResourceResultInfo::RESULT_BLOCK;
                    if (!result.m_pBlock) result.m_nStatus = SResourceResultInfo::RESULT_LOAD_FAILED;
                    else PrepareBlock(result);
                }
            }
        }
    } catch (...) {
        // The exception history already holds the reason; the request
        // is reported as failed like any unreadable block.
        result.FreeBlock();
        result.m_nStatus = SResourceResultInfo::RESULT_LOAD_FAILED;
    }
    try {
        if (delivered && delivered->exchange(2, std::memory_order_acq_rel) == 2) {
            result.FreeBlock();  // another reader delivered it first
        } else {
            m_pResultQueue->AddRequestInfo(result);
            if (delivered) m_nFlushDelivered.fetch_add(1, std::memory_order_acq_rel);
        }
        if (archive) {
            // The package file stays open with the loader for its next
            // request; after a failed read it is closed.
            archive->m_pFile = nullptr;
            archive->Close();
        }
        if (result.m_nStatus != SResourceResultInfo::RESULT_BLOCK) CloseLoaderPackageFile(loader);
    } catch (...) {
    }
}

void CResourceManager::PrepareBlock(SResourceResultInfo& result) {
    // The kind's reader row is set before the loaders start and not changed
    // while they run.
    CResourceKindInfo* info = GetResourceKindInfo(uint32_t(result.m_nKind));
    if (!info || !info->m_Reader.m_pfnPrepare || !result.m_pBlock) return;
    try {
        result.m_pPrepared = info->m_Reader.m_pfnPrepare(result.m_pBlock.get(), result.m_dwBlockSize);
    } catch (...) {
        // Nothing prepared: the despatch step does the whole work.
        result.m_pPrepared.reset();
    }
}

// --- despatch -----------------------------------------------------------------------------------

void CResourceManager::ResourceDespatcher() {
    K_GUARD_BEGIN
    if (!m_pRequestQueue || !m_pResultQueue) return;
    // Hand-out: one request per idle loader, in loader order.
    if (m_bLoadersRunning) HandOutRequests(1);
    DigestResults();
    K_GUARD_END(u"CResourceManager::ResourceDespatcher")
}

void CResourceManager::DigestResults() {
    if (!m_pResultQueue) return;
    SResourceResultInfo result;
    while (m_pResultQueue->GetRequestInfo(result) == 0) {
        DigestResult(result);
        result.FreeBlock();
    }
}

int32_t CResourceManager::FlushLoaderLimit() {
    // The main thread takes requests too. Waking a loader costs about as
    // much as reading a dozen stored blocks on a busy machine (200-300 us),
    // and loaders beyond the processors the machine gives the process only
    // take time from the main thread, which builds every object: a loader
    // per 64 stored blocks read into memory or prepared, one per 4
    // compressed blocks (each is a decode of a few milliseconds), no more
    // than the other processors.
    //
    // A stored block served from a mapping of its package, of a kind
    // without a prepare step, is no work for a loader: the read is a
    // pointer into the mapping (not a byte of it is touched), so all that
    // is left of it is the build on the main thread. Such a flush read
    // 1.7-2.2x the one thread's speed with two loaders woken and 2.7-3.7x
    // with none (128 blocks, loads 10-25): the wake-ups, the hand-over of
    // each result and a loader still waking from the flush before, which
    // makes the next flush wait for it, cost the main thread more than the
    // reads they took from it, and most on an idle machine, whose sleeping
    // processors take the longest to wake.
    const bool mapped = GetMapStoredPackages();
    size_t stored = 0, packed = 0;
    for (size_t i = 0; i < m_nFlushShareCount; ++i) {
        const SResourceRequestInfo& request = m_vecFlushShare[i];
        if (request.m_dwArchiveVersion >= uint32_t(ARCHIVE_COMPRESSED_VERSION)) {
            ++packed;
            continue;
        }
        if (mapped) {
            const CResourceKindInfo* info = GetResourceKindInfo(uint32_t(request.m_nKind));
            if (!info || !info->m_Reader.m_pfnPrepare) continue;
        }
        ++stored;
    }
    size_t loaders = (stored + 63) / 64 + (packed + 3) / 4;
    // Counted once when the loaders start: asking the system reads a file
    // of its own each time, which cost a tenth of a flush of stored blocks.
    const uint32_t processors = m_nProcessorCount ? m_nProcessorCount : Platform::ProcessorCount();
    const size_t others = processors > 1 ? size_t(processors - 1) : 1;
    if (loaders > others) loaders = others;
    if (loaders > size_t(kResourceLoaderCount)) loaders = size_t(kResourceLoaderCount);
    return int32_t(loaders);
}

void CResourceManager::StartFlushShare() {
    m_vecFlushShare.clear();
    m_pRequestQueue->MoveAllTo(m_vecFlushShare);
    m_nFlushShareCount = m_vecFlushShare.size();
    if (m_vecFlushState.size() < m_nFlushShareCount) m_vecFlushState = std::vector<std::atomic<int32_t>>(m_nFlushShareCount);
    for (size_t i = 0; i < m_nFlushShareCount; ++i) m_vecFlushState[i].store(0, std::memory_order_relaxed);
    m_nFlushDelivered.store(0, std::memory_order_relaxed);
    m_nFlushNext.store(0, std::memory_order_release);
    int32_t wake = FlushLoaderLimit();
    m_nLastFlushLoaders = 0;
    for (SResourceLoader* loader : m_apLoaders) {
        if (wake <= 0) break;
        if (!loader || loader->m_bBusy.load(std::memory_order_acquire) != 0) continue;
        m_nFlushSharers.fetch_add(1, std::memory_order_acq_rel);
        loader->m_bBusy.store(1, std::memory_order_relaxed);
        loader->m_bFlushShare.store(1, std::memory_order_release);
        loader->m_WakeUp.Set();
        --wake;
        ++m_nLastFlushLoaders;
    }
}

int64_t CResourceManager::ClaimFlushRequest() {
    // Past the end once every request is claimed; the list is not refilled
    // before its loaders have left it, so the count stays far from wrapping.
    if (!FlushShareLeft()) return -1;
    const size_t i = m_nFlushNext.fetch_add(1, std::memory_order_acq_rel);
    if (i >= m_nFlushShareCount) return -1;
    int32_t waiting = 0;
    m_vecFlushState[i].compare_exchange_strong(waiting, 1, std::memory_order_acq_rel);
    return int64_t(i);
}

void CResourceManager::TakeFlushShare(SResourceLoader* loader) {
    for (int64_t i; (i = ClaimFlushRequest()) >= 0;) {
        LoadOneRequest(loader, m_vecFlushShare[size_t(i)], &m_vecFlushState[size_t(i)]);
        NotifyLoaderIdle();  // wakes the main thread only when it waits
    }
}

bool CResourceManager::ReadStalledFlushRequest() {
    if (FlushShareLeft()) return false;
    for (size_t i = 0; i < m_nFlushShareCount; ++i) {
        if (m_vecFlushState[i].load(std::memory_order_acquire) != 1) continue;
        LoadOneRequest(m_pFlushReader, m_vecFlushShare[i], &m_vecFlushState[i]);
        return true;
    }
    return false;
}

void CResourceManager::ReturnFlushShare() {
    for (int64_t i; (i = ClaimFlushRequest()) >= 0;) {
        m_vecFlushState[size_t(i)].store(2, std::memory_order_release);
        m_nFlushDelivered.fetch_add(1, std::memory_order_acq_rel);
        m_pRequestQueue->AddRequestInfo(m_vecFlushShare[size_t(i)]);
    }
}

void CResourceManager::HandOutRequests(int32_t maxBatch) {
    if (maxBatch < 1) maxBatch = 1;
    if (maxBatch > SResourceLoader::kMaxBatch) maxBatch = SResourceLoader::kMaxBatch;
    size_t waiting = m_pRequestQueue->GetCount();
    if (waiting == 0) return;
    int idle = 0;
    for (SResourceLoader* loader : m_apLoaders)
        if (loader && loader->m_bBusy.load(std::memory_order_acquire) == 0) ++idle;
    for (SResourceLoader* loader : m_apLoaders) {
        if (waiting == 0 || idle == 0) break;
        if (!loader || loader->m_bBusy.load(std::memory_order_acquire) != 0) continue;
        // An even share of what still waits over the loaders still idle.
        size_t share = (waiting + size_t(idle) - 1) / size_t(idle);
        if (share > size_t(maxBatch)) share = size_t(maxBatch);
        int32_t count = 0;
        while (count < int32_t(share) && m_pRequestQueue->GetRequestInfo(loader->m_aBatch[count]) == 0) ++count;
        --idle;
        if (count == 0) break;
        waiting -= size_t(count);
        loader->m_bBusy.store(1, std::memory_order_relaxed);
        loader->m_nBatchCount.store(count, std::memory_order_release);
        loader->m_WakeUp.Set();
    }
}

void CResourceManager::DigestResult(SResourceResultInfo& result) {
    K_GUARD_BEGIN
    CResourceHashTable* table = GetResourceHashTable(uint32_t(result.m_nKind));
    CResourceKindInfo* info = GetResourceKindInfo(uint32_t(result.m_nKind));
    if (!table || !info) return;
    const KBasicString& fullName = result.m_strFullName;
    uint32_t id = 0;
    KResource* existing = nullptr;
    const bool registered = table->QueryResourceIDBy(fullName, id) == RESOURCE_FOUND;
    const bool loaded = registered && table->QueryResourceObject(id, existing) == RESOURCE_FOUND;

    if (result.m_nStatus == SResourceResultInfo::RESULT_LOAD_FAILED) {
        // Record the failure so the name's owners stop asking; an object a
        // synchronous load built meanwhile stays as it is.
        if (registered && !loaded) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                                u"CResourceManager::ResourceDespatcher cannot read %s [%d]\n", fullName,
                                                result.m_nKind);
            table->MarkLoadFailed(fullName);
        }
        return;
    }
    if (!result.m_pBlock) {
        // A synchronous read that failed.
        table->DelResourceObjectBy(fullName);
        uint32_t stillId = 0;
        KResource* object = nullptr;
        if (table->QueryResourceIDBy(fullName, stillId) == RESOURCE_FOUND &&
            table->QueryResourceObject(stillId, object) != RESOURCE_FOUND)
            table->MarkLoadFailed(fullName);
        return;
    }
    if (!registered || loaded) return;  // unloaded meanwhile, or a synchronous load was faster

    CKArchive archive;
    archive.AttachLoadedBlock(fullName, std::move(result.m_pBlock), int32_t(result.m_dwBlockSize));

    KResource* resource = nullptr;
    const int built = RunRecordReader(info->m_Reader, &archive, &resource, std::move(result.m_pPrepared));
    if (built == 0 && resource) {
        if (table->AddResourceObject(id, resource) == 0) {
            table->ClearLoadFailed(fullName);
            return;
        }
    } else {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"CResourceManager::ResourceDespatcher cannot build %s [%d]\n", fullName,
                                            result.m_nKind);
    }
    // Not entered: the object (if the reader made one) is thrown away and the
    // name stays registered without an object, recorded as failed.
    if (resource && !resource->IsDestroyed() && resource->m_nRefCount == 0) resource->Destroy();
    table->MarkLoadFailed(fullName);
    K_GUARD_END(u"CResourceManager::DigestResult")
}

int CResourceManager::WaitLoadersIdle(int64_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        // The count first: a loader clears its busy flag before it counts.
        const uint64_t generation = m_qwIdleGeneration.load(std::memory_order_seq_cst);
        if (GetBusyLoaderCount() == 0) return 0;
        if (!WaitIdleGeneration(generation, deadline, timeoutMs < 0)) return GetBusyLoaderCount() == 0 ? 0 : -1;
    }
}

int CResourceManager::FlushPendingLoads(int64_t timeoutMs) {
    K_GUARD_BEGIN
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    const bool share = m_bLoadersRunning && m_pFlushReader && m_pRequestQueue;
    for (;;) {
        const uint64_t generation = m_qwIdleGeneration.load(std::memory_order_seq_cst);
        DigestResults();
        // The waiting requests go to a shared list that the loaders woken
        // for it and the main thread claim one at a time. Building what
        // arrived comes first; with nothing to build, the main thread reads
        // the next request itself instead of waiting for a loader.
        const bool shareDone = m_nFlushDelivered.load(std::memory_order_acquire) >= m_nFlushShareCount;
        if (share && shareDone && GetPendingRequestCount() > 0) {
            if (m_nFlushSharers.load(std::memory_order_acquire) == 0) {
                StartFlushShare();
            } else {
                // A loader still leaves the last list: read from the queue.
                SResourceRequestInfo request;
                if (m_pRequestQueue->GetRequestInfo(request) == 0) LoadOneRequest(m_pFlushReader, request);
                continue;
            }
        }
        if (share && GetPendingResultCount() == 0) {
            const int64_t i = ClaimFlushRequest();
            if (i >= 0) {
                LoadOneRequest(m_pFlushReader, m_vecFlushShare[size_t(i)], &m_vecFlushState[size_t(i)]);
                continue;
            }
        }
        // Loaders busy with what the frame's despatch handed them (a flush's
        // loaders may still be reading requests already delivered).
        int busy = 0;
        for (const SResourceLoader* loader : m_apLoaders)
            if (loader && loader->m_bBusy.load(std::memory_order_acquire) != 0 &&
                loader->m_bFlushShare.load(std::memory_order_acquire) == 0)
                ++busy;
        const bool delivered = m_nFlushDelivered.load(std::memory_order_acquire) >= m_nFlushShareCount;
        if (GetPendingRequestCount() == 0 && delivered && busy == 0 && GetPendingResultCount() == 0) return 0;
        if (GetPendingResultCount() != 0 || (share && FlushShareLeft())) continue;
        if (busy == 0 && delivered) {
            // Requests wait and no loader runs to take them.
            if (!m_bLoadersRunning) return -1;
            continue;
        }
        // Some loader finished since the pass began, or does so within a
        // moment: despatch again at once, without being woken.
        if (LookForIdleGeneration(generation)) continue;
        // A loader that claimed a request and has not delivered it since is
        // held back: read the request here.
        if (!delivered && ReadStalledFlushRequest()) continue;
        // Wait until some loader finishes a request.
        if (!WaitIdleGeneration(generation, deadline, timeoutMs < 0)) {
            ReturnFlushShare();
            return -1;
        }
    }
    K_GUARD_END(u"CResourceManager::FlushPendingLoads")
}

// --- requests and synchronous loads ------------------------------------------------------------

int CResourceManager::RequestResource(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind,
                                      uint32_t& outId) {
    K_GUARD_BEGIN
    CResourceHashTable* table = GetResourceHashTable(kind);
    if (!table) return -1;
    const KBasicString fullName = MakeResourceFullName(packageName, objectName);
    uint32_t id = 0;
    if (table->QueryResourceIDBy(fullName, id) == RESOURCE_FOUND) {
        // Loaded, on the way, or failed: a failed load answers -1 so that its
        // owners stop asking (a synchronous load or a forced unload resets it).
        if (table->IsLoadFailed(fullName)) return -1;
        outId = id;
        return 0;
    }
    SResourceObjectInfo info;
    uint32_t version = 0;
    if (GetObjectInfo(packageName, objectName, kind, info, version) != 0) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"CANNOT FIND RESOURCE %s.%s ,PLEASE UPDATE NEW RESOURCE...[%d]\n",
                                            packageName, objectName, int32_t(kind));
        if (!packageName.IsEmpty() && !objectName.IsEmpty()) CMissingNames::Report(MissingNameKindOf(kind), fullName);
        return -1;
    }
    id = NextResourceID();
    table->AddReousrceName(fullName, id);
    SResourceRequestInfo request;
    request.m_strPkgName = packageName;
    request.m_strObjName = objectName;
    request.m_ObjectInfo = info;
    request.m_nKind = int32_t(kind);
    request.m_dwArchiveVersion = version;
    m_pRequestQueue->AddRequestInfo(request);
    outId = id;
    return 0;
    K_GUARD_END(u"CResourceManager::RequestResource")
}

int CResourceManager::DirectGetResource(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind,
                                        uint32_t& outId, KResource*& outResource) {
    K_GUARD_BEGIN
    CResourceHashTable* table = GetResourceHashTable(kind);
    if (!table) return -1;
    // Two sound packages play only in region 2.
    if (kind == eResKind_Sound && KSystemConfig::Instance()->m_nRegionNo != 2 &&
        (packageName == u"MAGHIT05" || packageName == u"LOOPMAG05"))
        return -1;
    const KBasicString fullName = MakeResourceFullName(packageName, objectName);
    uint32_t id = 0;
    KResource* resource = nullptr;
    const bool registered = table->QueryResourceIDBy(fullName, id) == RESOURCE_FOUND;
    if (registered && table->QueryResourceObject(id, resource) == RESOURCE_FOUND) {
        outId = id;
        outResource = resource;
        return 0;
    }
    SResourceObjectInfo info;
    uint32_t version = 0;
    if (GetObjectInfo(packageName, objectName, kind, info, version) != 0) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"CANNOT FIND RESOURCE  %s.%s ,PLEASE UPDATE NEW RESOURCE...[%d]\n",
                                            packageName, objectName, int32_t(kind));
        if (!packageName.IsEmpty() && !objectName.IsEmpty()) CMissingNames::Report(MissingNameKindOf(kind), fullName);
        outResource = nullptr;
        return -1;
    }
    std::FILE* file = OpenArchiveFile(packageName, kind, 0);
    if (!file) return -1;
    CKArchive* archive = m_pArchive;
    archive->Attach(int32_t(version), CKArchive::MODE_LOAD, file);
    archive->m_strName = fullName;
    int read = -1;
    if (info.m_dwBlockSize <= uint32_t(INT32_MAX) && info.m_dwBlockOffset <= uint32_t(INT32_MAX) &&
        archive->Seek(int32_t(info.m_dwBlockOffset)) == 0) {
        archive->m_nBlockSize = int32_t(info.m_dwBlockSize);
        read = archive->ReadBlock();
    }
    if (!registered) {
        id = NextResourceID();
        table->AddReousrceName(fullName, id);
    }
    SResourceResultInfo result;
    result.m_nKind = int32_t(kind);
    result.m_strFullName = fullName;
    if (read == 0) {
        result.m_dwBlockSize = uint32_t(archive->GetBlockSize());
        result.m_pBlock = archive->DetachBlock();
    }
    archive->Close();
    m_pResultQueue->AddRequestInfo(result);
    ResourceDespatcher();
    if (table->QueryResourceObject(id, resource) == RESOURCE_FOUND) {
        outId = id;
        outResource = resource;
        return 0;
    }
    return -1;
    K_GUARD_END(u"CResourceManager::DirectGetResource")
}

// --- package catalogues ------------------------------------------------------------------------

CObjectCatalog::~CObjectCatalog() {
    for (auto it = m_Entries.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_Entries.Clear();
}

SResourceObjectInfo* CObjectCatalog::FindResourceObjectInfo(const KBasicString& objectName) {
    SResourceObjectInfo** found = m_Entries.FindValue(objectName);
    return found ? *found : nullptr;
}

bool CObjectCatalog::AddNewResourceInfo(SResourceObjectInfo* info) {
    K_GUARD_BEGIN
    if (!info) return false;
    // The table keeps its 193 buckets however many objects the package
    // holds (lookups go through the name table's side index): the names come
    // out of GetObjNameListByPkgName, and a whole package loads, in the order
    // of those chains.
    if (m_Entries.InsertUnique(info->m_strObjName, info).inserted) return true;
    delete info;  // the first entry of a name stays
    return false;
    K_GUARD_END(u"CObjectCatalog::AddNewResourceInfo")
}

int CObjectCatalog::DelObjectInfo(const KBasicString& objectName) {
    K_GUARD_BEGIN
    auto it = m_Entries.Find(objectName);
    if (it.IsEnd()) return -1;
    delete it.Value();
    m_Entries.Erase(it);
    return 0;
    K_GUARD_END(u"CObjectCatalog::DelObjectInfo")
}

void CObjectCatalog::GetObjNameListByPkgName(KVector<KBasicString>& outNames) {
    K_GUARD_BEGIN
    outNames.Resize(0);
    for (auto it = m_Entries.Begin(); !it.IsEnd(); it.Next()) outNames.PushBack(it.Key());
    K_GUARD_END(u"CObjectCatalog::GetObjNameListByPkgName")
}

CPackageCatalog::~CPackageCatalog() {
    for (auto it = m_Packages.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_Packages.Clear();
}

void CResourceManager::ForgetUnavailablePackages() {
    for (uint32_t kind = 0; kind < kResourceKindCount; ++kind)
        if (CPackageCatalog* catalogs = GetPackageCatalog(kind)) catalogs->m_Unavailable.Clear();
}

CObjectCatalog* CPackageCatalog::FindObjectCatalog(const KBasicString& packageName) {
    CObjectCatalog** found = m_Packages.FindValue(packageName);
    return found ? *found : nullptr;
}

bool CPackageCatalog::AddNewObjectCatalog(const KBasicString& packageName, CObjectCatalog* catalog) {
    K_GUARD_BEGIN
    if (!catalog) return false;
    if (m_Packages.InsertUniqueResize(packageName, catalog).inserted) return true;
    delete catalog;  // the catalogue already known stays
    return false;
    K_GUARD_END(u"CPackageCatalog::AddNewObjectCatalog")
}

int CPackageCatalog::DelObjectCatalogInfo(const KBasicString& packageName, const KBasicString& objectName) {
    K_GUARD_BEGIN
    CObjectCatalog* catalog = FindObjectCatalog(packageName);
    if (!catalog) return -1;
    return catalog->DelObjectInfo(objectName);
    K_GUARD_END(u"CPackageCatalog::DelObjectCatalogInfo")
}

CPackageCatalog* CResourceManager::GetPackageCatalog(uint32_t kind) {
    return kind < kResourceKindCount ? m_apPackageCatalog[kind] : nullptr;
}

std::FILE* CResourceManager::OpenArchiveFile(const KBasicString& packageName, uint32_t kind, int mode) {
    K_GUARD_BEGIN
    const SResourceKindDescriptor* row = GetResourceKindDescriptor(kind);
    if (!row) K_FATAL_ASSERT(kResourceManagerIOSource, 689, u"Fatal error!!");
    return CArchiveManager::Instance()->GetFileHandle(row->m_nArchiveCode, packageName.c_str(), mode != 0);
    K_GUARD_END(u"CResourceManager::OpenArchiveFile")
}

namespace {
// A catalogue that cannot be read leaves every object of the package
// missing; the line names the archive file so the damaged one can be found.
void LogUnreadableCatalog(const KBasicString& packageName, uint32_t kind) {
    const SResourceKindDescriptor* row = GetResourceKindDescriptor(kind);
    const KBasicString path =
        row ? CArchiveManager::Instance()->GetArchivePath(row->m_nArchiveCode, packageName.c_str()) : packageName;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"CResourceManager: the catalogue of %s cannot be read, its objects are missing\n",
                                        path);
}
}  // namespace

CObjectCatalog* CResourceManager::ReadObjectCatalog(std::FILE* file, const KBasicString* objectWanted,
                                                    SResourceObjectInfo* outFound, bool* outWasFound) {
    K_GUARD_BEGIN
    if (outWasFound) *outWasFound = false;
    if (!file) return nullptr;
    std::vector<SArchiveCatalogRecord> records;
    int32_t count = 0;
    int32_t version = 0;
    const int read = CArchiveManager::GetArchiveCatalog(file, records, &count, &version);
    std::fclose(file);
    if (read != 0) return nullptr;
    auto* catalog = new CObjectCatalog(uint32_t(version));
    for (const SArchiveCatalogRecord& record : records) {
        // The reader ends every name inside its 24-byte field.
        int32_t units = 0;
        while (units < ARCHIVE_CATALOG_NAME_UNITS && record.szName[units] != 0) ++units;
        auto* info = new SResourceObjectInfo();
        info->m_strObjName.Assign(record.szName, units);
        info->m_dwBlockSize = record.dwBlockSize;
        info->m_dwBlockOffset = record.dwBlockOffset;
        if (objectWanted && outFound && !(outWasFound && *outWasFound) && info->m_strObjName == *objectWanted) {
            *outFound = *info;
            if (outWasFound) *outWasFound = true;
        }
        catalog->AddNewResourceInfo(info);
    }
    return catalog;
    K_GUARD_END(u"CResourceManager::ReadObjectCatalog")
}

int CResourceManager::AddNewCatalogInfo(const KBasicString& packageName, uint32_t kind) {
    K_GUARD_BEGIN
    CPackageCatalog* catalogs = GetPackageCatalog(kind);
    if (!catalogs) return -1;
    if (catalogs->m_Unavailable.Contains(packageName)) return -1;
    std::FILE* file = OpenArchiveFile(packageName, kind, 0);
    if (!file) {
        catalogs->m_Unavailable.InsertUniqueResize(packageName, 1);
        return -1;
    }
    CObjectCatalog* catalog = ReadObjectCatalog(file);
    if (!catalog) {
        LogUnreadableCatalog(packageName, kind);
        catalogs->m_Unavailable.InsertUniqueResize(packageName, 1);
        return -1;
    }
    catalogs->AddNewObjectCatalog(packageName, catalog);
    return 0;
    K_GUARD_END(u"CResourceManager::AddNewCatalogInfo")
}

int CResourceManager::GetObjectInfo(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind,
                                    SResourceObjectInfo& outInfo, uint32_t& outVersion) {
    K_GUARD_BEGIN
    CPackageCatalog* catalogs = GetPackageCatalog(kind);
    if (!catalogs) return -1;
    if (CObjectCatalog* catalog = catalogs->FindObjectCatalog(packageName)) {
        if (SResourceObjectInfo* info = catalog->FindResourceObjectInfo(objectName)) {
            outInfo = *info;
            outVersion = catalog->m_dwArchiveVersion;
            return 0;
        }
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"CANNOT FIND RESOURCE %s.%s ,PLEASE UPDATE NEW RESOURCE...[%d]\n",
                                            packageName, objectName, int32_t(kind));
        return -1;
    }
    if (catalogs->m_Unavailable.Contains(packageName)) return -1;  // logged when it was found so
    std::FILE* file = OpenArchiveFile(packageName, kind, 0);
    if (!file) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                            u"File can't open: file[%s] not found, please patch new Resource...\n",
                                            packageName);
        catalogs->m_Unavailable.InsertUniqueResize(packageName, 1);
        return -1;
    }
    SResourceObjectInfo found;
    bool wasFound = false;
    CObjectCatalog* catalog = ReadObjectCatalog(file, &objectName, &found, &wasFound);
    if (!catalog) {
        LogUnreadableCatalog(packageName, kind);
        catalogs->m_Unavailable.InsertUniqueResize(packageName, 1);
        return -1;
    }
    outVersion = catalog->m_dwArchiveVersion;
    catalogs->AddNewObjectCatalog(packageName, catalog);
    if (wasFound) {
        outInfo = found;
        return 0;
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                        u"Resource[%s.%s] not found, please patch new Resource...\n", packageName,
                                        objectName);
    return -1;
    K_GUARD_END(u"CResourceManager::GetObjectInfo")
}

int CResourceManager::CheckResourceExisted(const KBasicString& packageName, const KBasicString& objectName,
                                           uint32_t kind) {
    K_GUARD_BEGIN
    CPackageCatalog* catalogs = GetPackageCatalog(kind);
    if (!catalogs) return RESOURCE_NOT_FOUND;
    CObjectCatalog* catalog = catalogs->FindObjectCatalog(packageName);
    if (!catalog) {
        if (AddNewCatalogInfo(packageName, kind) != 0) return RESOURCE_NOT_FOUND;
        catalog = catalogs->FindObjectCatalog(packageName);
        if (!catalog) return RESOURCE_NOT_FOUND;
    }
    return catalog->FindResourceObjectInfo(objectName) ? RESOURCE_FOUND : RESOURCE_NOT_FOUND;
    K_GUARD_END(u"CResourceManager::CheckResourceExisted")
}

int CResourceManager::GetObjNameListByPkgName(const KBasicString& packageName, uint32_t kind,
                                              KVector<KBasicString>& outList) {
    K_GUARD_BEGIN
    CPackageCatalog* catalogs = GetPackageCatalog(kind);
    CObjectCatalog* catalog = catalogs ? catalogs->FindObjectCatalog(packageName) : nullptr;
    if (!catalog) return -1;
    catalog->GetObjNameListByPkgName(outList);
    return 0;
    K_GUARD_END(u"CResourceManager::GetObjNameListByPkgName")
}

// --- whole emitter packages and preloading ------------------------------------------------------

int CResourceManager::DirectLoadResourceByPackageName(const KBasicString& packageName) {
    K_GUARD_BEGIN
    return DirectLoadPackage(packageName, false);
    K_GUARD_END(u"CResourceManager::DirectLoadResourceByPackageName")
}

int CResourceManager::DirectLoadResourceByPackageName_Emitter(const KBasicString& packageName) {
    K_GUARD_BEGIN
    return DirectLoadPackage(packageName, true);
    K_GUARD_END(u"CResourceManager::DirectLoadResourceByPackageName_Emitter")
}

int CResourceManager::DirectLoadPackage(const KBasicString& packageName, bool warmEmitterResources) {
    if (packageName == u"MOB") return -1;
    KVector<KBasicString> names;
    if (GetObjNameListByPkgName(packageName, eResKind_Emitter, names) != 0) return 0;
    for (int32_t i = 0; i < names.Count(); ++i) {
        uint32_t id = 0;
        KResource* resource = nullptr;
        if (DirectGetResource(packageName, names[i], eResKind_Emitter, id, resource) != 0 || !resource) {
            // One broken object must not stop the rest of the package.
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"Error!! DirectLoadResourceByPackageName. %s.%s skipped\n",
                                                packageName, names[i]);
            continue;
        }
        if (warmEmitterResources) WarmEmitterResources(resource);
    }
    return 0;
}

void CResourceManager::PreLoadEmitter() {
    K_GUARD_BEGIN
    if (m_bEmitterPreLoaded) return;
    m_bEmitterPreLoaded = 1;  // once per run, whatever happens below
    KSystemConfig* config = KSystemConfig::Instance();
    if (config->SetSectionEnumBegin(KBasicString(u"EMITTERLOADPACKAGELIST")) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CResourceManager::PreLoadEmitter %s has no [EMITTERLOADPACKAGELIST] section\n",
                                            config->m_strSystemFile);
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"Read default emitter catalog error!!! \n");
        return;
    }
    // Take the list first: loading must not depend on the enumeration state.
    KVector<KBasicString> packages;
    KBasicString key;
    KBasicString value;
    while (config->GetSectionEnumNext(key, value) == 0) packages.PushBack(value);
    for (int32_t i = 0; i < packages.Count(); ++i) {
        if (AddNewCatalogInfo(packages[i], eResKind_Emitter) != 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"Can't find [%s] emitter package file!!!\n",
                                                packages[i]);
            return;
        }
        DirectLoadResourceByPackageName_Emitter(packages[i]);
    }
    K_GUARD_END(u"CResourceManager::PreLoadEmitter")
}
