#pragma once
// CResourceManager: the process-wide owner of every loaded resource.
//
// Code names a resource by package, object and kind; the manager answers
// with an id at once and, once loaded, the shared KResource. Loads run
// either on twenty loader threads (RequestResource; the object appears after
// a later ResourceDespatcher pass, which the engine runs once per frame) or
// on the caller's thread (DirectGetResource). Both roads build objects in
// the same despatch step on the main thread; loader threads only read and
// decompress blocks.
//
// Per kind the manager keeps: a name table (full name -> id), an object
// table (id -> object), the package catalogues read so far, the used size of
// the accounted resources and the zero-reference list (accounted resources
// nobody references, newest first). Unreferenced resources stay loaded until
// DigestResource or UnloadResource; nothing is evicted against a budget.
//
// Answers: lookups give 100 (found) / 101 (not found); changes give 0 / -1.
//
// Threads: everything here is main-thread only except the result queue
// (its own lock), the size lock around accounting and the zero-reference
// lists, and the decompression lock that CKArchive::ReadBlock takes.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

#include "core/KBasicString.h"
#include "core/KDeque.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "files/Archive.h"
#include "PlatformThread.h"
#include "resources/KResource.h"
#include "resources/KResourceKind.h"

// "package.object": the full name a resource is filed under.
inline KBasicString MakeResourceFullName(const KBasicString& packageName, const KBasicString& objectName) {
    KBasicString full(packageName);
    full += u".";
    full += objectName;
    return full;
}

constexpr int RESOURCE_FOUND = 100;
constexpr int RESOURCE_NOT_FOUND = 101;

// One resource may account at most this many bytes, one kind at most the total.
constexpr uint32_t kMaxResourceSize = 10000000u;
constexpr uint32_t kMaxResourceKindSize = 400000000u;

constexpr int kResourceLoaderCount = 20;

// --- package catalogues ----------------------------------------------------------

// One catalogue entry.
struct SResourceObjectInfo {
    KBasicString m_strObjName;
    uint32_t m_dwBlockSize = 0;    // bytes as stored in the package
    uint32_t m_dwBlockOffset = 0;  // from the start of the package file
};

// The catalogue of one package: object name -> entry (owned).
class CObjectCatalog {
public:
    explicit CObjectCatalog(uint32_t archiveVersion = 0) : m_dwArchiveVersion(archiveVersion) {}
    ~CObjectCatalog();
    CObjectCatalog(const CObjectCatalog&) = delete;
    CObjectCatalog& operator=(const CObjectCatalog&) = delete;

    // The entry or null.
    SResourceObjectInfo* FindResourceObjectInfo(const KBasicString& objectName);
    // Takes the entry without growing the table; an existing entry of the
    // same name stays (the new one is freed). True when inserted.
    bool AddNewResourceInfo(SResourceObjectInfo* info);
    // Removes and frees the entry. 0 or -1.
    int DelObjectInfo(const KBasicString& objectName);
    // Empties the list, then appends every object name in table order.
    void GetObjNameListByPkgName(KVector<KBasicString>& outNames);
    uint32_t GetObjectCount() const { return m_Entries.Count(); }

    KHashMap<KBasicString, SResourceObjectInfo*> m_Entries;
    uint32_t m_dwArchiveVersion = 0;  // 0 for catalogues of program-built resources
};

// The catalogues of one kind: package name (exact case) -> catalogue (owned).
class CPackageCatalog {
public:
    CPackageCatalog() = default;
    ~CPackageCatalog();
    CPackageCatalog(const CPackageCatalog&) = delete;
    CPackageCatalog& operator=(const CPackageCatalog&) = delete;

    CObjectCatalog* FindObjectCatalog(const KBasicString& packageName);
    // Grows the table when needed and inserts; an existing catalogue of that
    // name stays (the new one is freed). True when inserted.
    bool AddNewObjectCatalog(const KBasicString& packageName, CObjectCatalog* catalog);
    // Deletes one object's entry. 0, or -1 when the package or object is absent.
    int DelObjectCatalogInfo(const KBasicString& packageName, const KBasicString& objectName);
    uint32_t GetPackageCount() const { return m_Packages.Count(); }

    KHashMap<KBasicString, CObjectCatalog*> m_Packages;
    // Packages whose file could not be opened or whose catalogue could not
    // be read: asked again (a window drawing a picture of such a package
    // every frame), they answer at once instead of searching the folders.
    KHashMap<KBasicString, int32_t> m_Unavailable;
};

// --- per-kind records ------------------------------------------------------------

// Accounting and the zero-reference list of one kind (guarded by the
// manager's size lock).
class CResourceKindInfo {
public:
    CResourceKindInfo(int32_t kind, const SRecordReader& reader);
    ~CResourceKindInfo();
    CResourceKindInfo(const CResourceKindInfo&) = delete;
    CResourceKindInfo& operator=(const CResourceKindInfo&) = delete;

    // Links an unlinked resource right behind the sentinel; 0. A resource
    // that is already linked is fatal.
    int AddZeroRefCountResource(KResource* resource);
    // Unlinks a listed resource; 0. A resource that is not listed is fatal.
    int RemoveZeroRefCountResource(KResource* resource);
    // The listed resources, head first (for tests and reports).
    KResource* GetFirstZeroRefResource() const { return m_pZeroRefHead ? m_pZeroRefHead->m_pNext : nullptr; }
    bool IsZeroRefListEmpty() const { return GetFirstZeroRefResource() == nullptr; }

    int32_t m_nKind;
    uint32_t m_dwUsedSize = 0;
    KResource* m_pZeroRefHead;  // sentinel, never registered
    SRecordReader m_Reader;  // builds the kind's objects from their blocks (the row's reader)
};

// The name and object tables of one kind (main thread only).
class CResourceHashTable {
public:
    CResourceHashTable() = default;
    CResourceHashTable(const CResourceHashTable&) = delete;
    CResourceHashTable& operator=(const CResourceHashTable&) = delete;

    void Init(int32_t kind) { m_nKind = kind; }

    // 100 and the object / 101 (out untouched).
    int QueryResourceObject(uint32_t id, KResource*& outResource);
    // 100 and the id / 101 (out untouched).
    int QueryResourceIDBy(const KBasicString& fullName, uint32_t& outId);
    // Sets the name's id (replacing an existing one).
    void AddReousrceName(const KBasicString& fullName, uint32_t id);
    // Enters a freshly built object under its id: accounts its size and puts
    // it on the zero-reference list. A resource over the size limits is
    // refused (logged) and not entered: -1, the object untouched. 0.
    int AddResourceObject(uint32_t id, KResource* resource);
    // Forgets a registration without destroying the object: removes every
    // object entry of the name's id; when exactly one went, the name goes
    // too (0); otherwise -1 and the name stays.
    int DelResourceObjectBy(const KBasicString& fullName);
    // Unloads a loaded resource when forced or unreferenced (Destroy runs
    // when it is not destroyed yet). 0, or -1 when nothing was unloaded.
    int UnloadResourceBy(const KBasicString& fullName, int force);
    // Destroys every loaded, unreferenced resource that was referenced once.
    void DigestResource();
    // Appends the full name of every loaded resource, in name-table order.
    void GetUsingResourceNameList(KVector<KBasicString>& outList);

    // Failed loads: a name whose load failed stays registered without an
    // object; the record makes RequestResource answer -1 for it, so that its
    // owners stop asking. A later object or a forced unload clears it.
    void MarkLoadFailed(const KBasicString& fullName) { m_FailedNames.InsertUniqueResize(fullName, 1); }
    void ClearLoadFailed(const KBasicString& fullName) { m_FailedNames.Erase(fullName); }
    bool IsLoadFailed(const KBasicString& fullName) { return m_FailedNames.Contains(fullName); }
    // Removes a name that has no object (queued, running or failed load);
    // 0, or -1 when the name is unknown or has an object.
    int ForgetUnloadedName(const KBasicString& fullName);

    uint32_t GetNameCount() const { return m_NameTable.Count(); }
    uint32_t GetObjectCount() const { return m_ObjectTable.Count(); }

    KHashMap<KBasicString, uint32_t> m_NameTable;
    KHashMap<uint32_t, KResource*> m_ObjectTable;
    KHashMap<KBasicString, int32_t> m_FailedNames;
    int32_t m_nKind = 0;
};

// The fallback resource name of a kind (a settings slot; never read here).
struct SDefaultResName {
    KBasicString m_strPkgName;
    KBasicString m_strObjName;
};

// --- loading ---------------------------------------------------------------------

// One queued asynchronous load.
struct SResourceRequestInfo {
    KBasicString m_strPkgName;
    KBasicString m_strObjName;
    SResourceObjectInfo m_ObjectInfo;  // block size and offset
    int32_t m_nKind = 0;
    uint32_t m_dwArchiveVersion = 0;   // blocks of 5000 and above are Lzma86
};

// One finished block (or a failed read).
struct SResourceResultInfo {
    // What the result carries.
    enum : int32_t {
        RESULT_BLOCK = 0,        // a block (null only when a synchronous read failed)
        RESULT_LOAD_FAILED = 1,  // a loader could not open or read the package
    };
    SResourceResultInfo() = default;
    ~SResourceResultInfo() { FreeBlock(); }
    SResourceResultInfo(const SResourceResultInfo&) = delete;
    SResourceResultInfo& operator=(const SResourceResultInfo&) = delete;

    // Moves everything from other into this record (other keeps no block
    // and no name).
    void TakeFrom(SResourceResultInfo& other);
    void FreeBlock() {
        m_pBlock = nullptr;
        m_pPrepared.reset();
    }

    int32_t m_nKind = 0;
    KBlockPtr m_pBlock;  // the decompressed bytes (a stored block may lie in its package's mapping)
    uint32_t m_dwBlockSize = 0;
    KBasicString m_strFullName;
    int32_t m_nStatus = RESULT_BLOCK;
    // What the kind's prepare function worked out from the block on the
    // loader (resources/KResourceKind.h); goes to the record reader with it.
    std::unique_ptr<KRecordPrepared> m_pPrepared;
};

// Requests waiting for a loader; main thread only, no lock.
class CRequestResourceQueue {
public:
    CRequestResourceQueue() = default;
    ~CRequestResourceQueue();
    CRequestResourceQueue(const CRequestResourceQueue&) = delete;
    CRequestResourceQueue& operator=(const CRequestResourceQueue&) = delete;

    // Pushes a copy at the back. 0.
    int AddRequestInfo(const SResourceRequestInfo& request);
    // Pops the front into out. 0, or -1 when empty.
    int GetRequestInfo(SResourceRequestInfo& out);
    // Moves every request, in order, to the back of out. How many moved.
    size_t MoveAllTo(std::vector<SResourceRequestInfo>& out);
    size_t GetCount() const { return m_Queue.Size(); }

private:
    KDeque<SResourceRequestInfo> m_Queue;
};

// Finished blocks on their way to the main thread; every push and pop takes
// the queue's lock.
class CResultResourceQueue {
public:
    CResultResourceQueue() = default;
    // Frees the blocks of results never popped.
    ~CResultResourceQueue();
    CResultResourceQueue(const CResultResourceQueue&) = delete;
    CResultResourceQueue& operator=(const CResultResourceQueue&) = delete;

    // Takes the result (its block too). 0.
    int AddRequestInfo(SResourceResultInfo& result);
    // Pops the front into out (out takes the block). 0, or -1 when empty.
    int GetRequestInfo(SResourceResultInfo& out);
    size_t GetCount();

private:
    Platform::CriticalSection m_Lock;
    KDeque<SResourceResultInfo> m_Queue;
};

class CResourceManager;

// One loader thread. The main thread hands a request over by setting busy,
// storing the request and signalling; the loader clears the request and
// then busy (release) when it is done, so the main thread (acquire) never
// hands a second request to a busy loader.
struct SResourceLoader {
    CKArchive* m_pArchive = nullptr;
    Platform::Event m_WakeUp{false, false};  // auto-reset, not signalled
    std::atomic<int32_t> m_bBusy{0};
    std::atomic<int32_t> m_bRun{1};
    std::atomic<int32_t> m_bFinished{0};
    Platform::Thread m_Thread;
    int32_t m_nIndex = 0;
    // The requests handed to this loader: the main thread fills the first
    // m_nBatchCount slots while the loader is idle, then marks it busy and
    // wakes it; the loader reads them in order and empties the count. The
    // frame's despatch hands one request; a flush hands a share of the queue.
    static constexpr int kMaxBatch = 8;
    SResourceRequestInfo m_aBatch[kMaxBatch];
    std::atomic<int32_t> m_nBatchCount{0};
    // Set (with busy) when a flush wakes this loader to take from the
    // flush's shared list instead of its slots.
    std::atomic<int32_t> m_bFlushShare{0};
    CResourceManager* m_pManager = nullptr;
    // The package file of the last request, kept open for the next one of
    // the same package (loader thread only; closed by PreDestroy).
    // A few are kept (the least recently used goes first), since a flush's
    // loaders take requests from several packages in turn.
    // A stored package's file is mapped as well (its blocks are pointers
    // into the mapping, which they hold); the mapping is null for a
    // compressed package, when the manager reads stored blocks, or when the
    // file cannot be mapped.
    struct SOpenPackage {
        std::FILE* m_pFile = nullptr;
        std::shared_ptr<Platform::FileMapping> m_pMapping;
        KBasicString m_strPackage;
        int32_t m_nKind = -1;
        uint64_t m_qwLastUse = 0;
    };
    static constexpr int kOpenPackages = 4;
    SOpenPackage m_aOpen[kOpenPackages];
    uint64_t m_qwUseCount = 0;
};

// --- the manager -------------------------------------------------------------------

class CResourceManager : public CManagerBase, public KSingleton<CResourceManager> {
    friend class KSingleton<CResourceManager>;

public:
    // CManagerBase: builds the kinds, tables, catalogues, queues and the
    // twenty loader threads. 0.
    int Init() override;
    // Tears everything down and deletes the singleton. Every resource must
    // have been destroyed or unloaded before: a kind that still accounts
    // bytes or lists resources is fatal.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Stops and joins the loader threads (program shutdown, before Destroy).
    void PreDestroy();

    // --- kinds, accounting and zero-reference lists ---
    int AddResourceKindInfo(uint32_t kind, const SRecordReader& reader);
    // Adds to a kind's used size. -1 for eResKind_None and above or a kind
    // without accounting, and (logged) for one resource of 10,000,001 bytes
    // or more or a total that would pass 400,000,000 bytes. 0.
    int AddResourceSize(uint32_t kind, uint32_t size);
    // -1 for eResKind_None and above; 0 for a kind without accounting.
    // Subtracting more than is used is fatal. 0.
    int SubtractResourceSize(uint32_t kind, uint32_t size);
    int AddZeroRefCountResource(uint32_t kind, KResource* resource);
    int RemoveZeroRefCountResource(uint32_t kind, KResource* resource);
    static bool IsSizeAccountedKind(uint32_t kind) {
        const SResourceKindDescriptor* row = GetResourceKindDescriptor(kind);
        return row && row->m_bSizeAccounted;
    }
    uint32_t GetUsedSize(uint32_t kind);
    CResourceKindInfo* GetResourceKindInfo(uint32_t kind);

    // --- tables ---
    int QueryResourceObject(uint32_t id, uint32_t kind, KResource*& outResource);
    // Registers a program-built resource under PACKAGE.OBJECT (both strings
    // are upper-cased in place; a catalogue entry is made for it). 0 and the
    // new id; -1 when the name is registered already or the resource is
    // refused by the size limits.
    int AddResourceObject(KBasicString& packageName, KBasicString& objectName, uint32_t kind, KResource* resource,
                          uint32_t& outId);
    int AddResourceObject(uint32_t id, uint32_t kind, KResource* resource);
    // 0 only when forced and the resource (or a registration without an
    // object) and its catalogue entry went; every other outcome is -1, an
    // unforced unload that did unload included.
    int UnloadResource(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind, int force);
    void DigestResource(uint32_t kind);
    void GetUsingResourceNameList(uint32_t kind, KVector<KBasicString>& outList);
    // Releases every resource: runs the pending loads to their end, drops
    // the reference of every registered property, then force-unloads every
    // registered name of every kind. A resource someone else still holds is
    // kept and logged (the manager's Destroy then reports it); with
    // dropHeldCounts its counts are dropped and it is unloaded too (tests
    // that took counts by hand). The engine's shutdown and the tests call
    // this. The number of resources kept.
    int ReleaseAllResources(bool dropHeldCounts = false, int64_t flushTimeoutMs = 10000);
    // Rebuilds every loaded static mesh (after a vertex-format change).
    void RefreshMeshForTangentData();
    void SetDefaultResName(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind);
    void GetDefaultResName(KBasicString& outPackage, KBasicString& outObject, uint32_t kind);
    CResourceHashTable* GetResourceHashTable(uint32_t kind);
    // The id the next registration takes is one above this.
    uint32_t GetLastResourceID() const { return m_dwResourceID; }

    // --- loading ---
    // Asynchronous: 0 and the id when the name is registered or a load was
    // queued; -1 when the object is not in its package's catalogue or an
    // earlier load of the name failed.
    int RequestResource(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind,
                        uint32_t& outId);
    // Synchronous: 0 with id and object, or -1.
    int DirectGetResource(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind,
                          uint32_t& outId, KResource*& outResource);
    // The per-frame step: hands queued requests to idle loaders, then builds
    // every finished block into its object.
    void ResourceDespatcher();
    // A loader thread's body; 0 when it ends.
    int ResourceLoader(SResourceLoader* loader);
    // Reads one request's block and queues the result (loader threads).
    // With `delivered` (a flush's request): the result is queued only by
    // the first reader to finish it, a later one frees its block.
    void LoadOneRequest(SResourceLoader* loader, const SResourceRequestInfo& request,
                        std::atomic<int32_t>* delivered = nullptr);
    // Runs the kind's prepare function over a block just read (the reading
    // thread); a failing one leaves nothing prepared.
    void PrepareBlock(SResourceResultInfo& result);
    // Hands the waiting requests to the idle loaders, in loader order: one
    // each (maxBatch 1), or an even share of the queue, at most maxBatch
    // each (main thread).
    void HandOutRequests(int32_t maxBatch);
    // How many loaders a flush wakes to take from its shared list beside
    // the main thread (by the list's stored and compressed blocks; none for
    // stored blocks served from a mapping without a prepare step).
    int32_t FlushLoaderLimit();
    // How many loaders the last flush that shared out its requests woke.
    int32_t GetLastFlushLoaderCount() const { return m_nLastFlushLoaders; }
    // Moves the waiting requests to the flush's shared list and wakes the
    // loaders that take from it (main thread; no loader takes from the
    // list any more).
    void StartFlushShare();
    // A loader woken by a flush: claims and reads requests of the shared
    // list until none is left.
    void TakeFlushShare(SResourceLoader* loader);
    // Claims the next request of the shared list: its index, or -1 when
    // none is left.
    int64_t ClaimFlushRequest();
    bool FlushShareLeft() const { return m_nFlushNext.load(std::memory_order_acquire) < m_nFlushShareCount; }
    // Reads, on the main thread, a request of the list that a loader claimed
    // and has not delivered: a loader the machine holds back between two
    // time slices would keep the flush waiting. False when there is none.
    bool ReadStalledFlushRequest();
    // Puts the requests nobody has claimed back into the request queue (a
    // flush that runs out of time).
    void ReturnFlushShare();
    // Builds every finished block into its object (the despatch's second half).
    void DigestResults();
    // Runs despatch passes until no request waits, no loader is busy and no
    // result is left. For loading screens, tools and tests. 0, or -1 when
    // the time (ms; negative: none) ran out first.
    int FlushPendingLoads(int64_t timeoutMs = -1);
    // Waits until no loader is busy (without despatching). 0, or -1 on time-out.
    int WaitLoadersIdle(int64_t timeoutMs = -1);
    size_t GetPendingRequestCount() const { return m_pRequestQueue ? m_pRequestQueue->GetCount() : 0; }
    size_t GetPendingResultCount() { return m_pResultQueue ? m_pResultQueue->GetCount() : 0; }
    int GetBusyLoaderCount() const;
    bool AreLoadersRunning() const { return m_bLoadersRunning; }

    // --- package catalogues ---
    // The package file of a kind (read mode for every use here), or null.
    // eResKind_None and above is fatal.
    std::FILE* OpenArchiveFile(const KBasicString& packageName, uint32_t kind, int mode = 0);
    // Reads a package's catalogue. 0, or -1 when the file cannot be opened
    // or its catalogue cannot be read.
    int AddNewCatalogInfo(const KBasicString& packageName, uint32_t kind);
    // An object's entry and its package's version, reading the catalogue on
    // first use. 0 or -1 (logged).
    int GetObjectInfo(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind,
                      SResourceObjectInfo& outInfo, uint32_t& outVersion);
    // 100 when the package's catalogue of the kind lists the object, else 101.
    int CheckResourceExisted(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind);
    // 0 and the object names of a catalogued package; -1 (list untouched) otherwise.
    int GetObjNameListByPkgName(const KBasicString& packageName, uint32_t kind, KVector<KBasicString>& outList);
    CPackageCatalog* GetPackageCatalog(uint32_t kind);
    // Forgets the packages found missing or unreadable, so they are looked
    // for again (for tools and tests that write packages while the manager
    // runs; package files do not change under a running client).
    void ForgetUnavailablePackages();
    // Reads the catalogue at the start of an open package file into a new
    // CObjectCatalog and closes the file. When objectWanted is given, its
    // entry is copied to outFound (outWasFound tells whether it was there).
    // Null when the header or the records cannot be read.
    static CObjectCatalog* ReadObjectCatalog(std::FILE* file, const KBasicString* objectWanted = nullptr,
                                             SResourceObjectInfo* outFound = nullptr, bool* outWasFound = nullptr);
    // Loads every object of an emitter package at once; an object that fails
    // is skipped with a log line. -1 for "MOB", else 0.
    int DirectLoadResourceByPackageName(const KBasicString& packageName);
    // The same, and warms the meshes and materials its emitters name.
    int DirectLoadResourceByPackageName_Emitter(const KBasicString& packageName);
    // Catalogues and loads the system configuration's emitter packages, once per run.
    void PreLoadEmitter();
    bool IsEmitterPreloaded() const { return m_bEmitterPreLoaded != 0; }

    // Whether loaders serve the blocks of stored packages (version below
    // 5000) from a mapping of the package file instead of reading them
    // (on by default; a file that cannot be mapped is read). Set before
    // requests are queued; tools and tests compare the two ways.
    void SetMapStoredPackages(bool map) { m_bMapStoredPackages.store(map, std::memory_order_relaxed); }
    bool GetMapStoredPackages() const { return m_bMapStoredPackages.load(std::memory_order_relaxed); }

    // The lock CKArchive::ReadBlock takes around the shared decode figures.
    Platform::CriticalSection& GetDecompressionLock() { return CKArchive::GetDecompressionLock(); }

    // Replaces a kind's record reader, which starts as its row's (tools and
    // tests that bring their own). The previous reader, or none for a bad kind.
    SRecordReader SetRecordReader(uint32_t kind, const SRecordReader& reader);

private:
    CResourceManager() = default;
    ~CResourceManager() override = default;
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    uint32_t NextResourceID() { return ++m_dwResourceID; }
    void StartLoaders();
    void NotifyLoaderIdle();
    // The loader's open file of a package (opened when it holds another or
    // none), mapped when its archive version stores blocks as they are;
    // null when the package cannot be opened.
    SResourceLoader::SOpenPackage* LoaderPackageFile(SResourceLoader* loader, const KBasicString& packageName,
                                                     int32_t kind, uint32_t version);
    static void CloseLoaderPackageFile(SResourceLoader* loader);
    // The despatch of one result (takes its block).
    void DigestResult(SResourceResultInfo& result);
    // Reads a catalogue from an open file into a new CObjectCatalog (the file
    // is closed). Null when it cannot be read.
    int DirectLoadPackage(const KBasicString& packageName, bool warmEmitterResources);
    // Queues the pictures and the meshes' pictures an emitter package names.
    // Defined with the particles it reads (particles/ResourceManager_Emitter.cpp).
    void WarmEmitterResources(KResource* particle);
    // Runs op on the kind's record under the size lock and returns what it
    // returns: -1 for a kind out of range or without a record, 0 (op not
    // run) for a kind that keeps no accounts.
    template <class Op>
    int WithAccountedKind(uint32_t kind, Op op);

    KVector<CResourceKindInfo*> m_vecResourceKindInfo;
    Platform::CriticalSection m_SizeLock;
    CRequestResourceQueue* m_pRequestQueue = nullptr;
    CResultResourceQueue* m_pResultQueue = nullptr;
    CKArchive* m_pArchive = nullptr;  // synchronous loads
    CResourceHashTable* m_apResourceHashTable[kResourceKindCount] = {};
    uint32_t m_dwResourceID = 0;
    int32_t m_bEmitterPreLoaded = 0;
    SResourceLoader* m_apLoaders[kResourceLoaderCount] = {};
    // The main thread's own reader: a flush whose requests no loader may
    // take reads them itself (created and ended with the loaders).
    SResourceLoader* m_pFlushReader = nullptr;
    // A flush's requests: the loaders it wakes and the main thread claim
    // them one at a time (m_nFlushNext, counting past the end when none is
    // left), so a loader is woken once per flush; a request a held-back
    // loader claimed is read again by the main thread, and the first reader
    // to finish delivers it. The list is refilled only while no loader takes
    // from it (m_nFlushSharers).
    std::vector<SResourceRequestInfo> m_vecFlushShare;
    // Per request: 0 waiting, 1 claimed, 2 delivered (its result queued).
    std::vector<std::atomic<int32_t>> m_vecFlushState;
    size_t m_nFlushShareCount = 0;
    std::atomic<size_t> m_nFlushNext{0};
    std::atomic<size_t> m_nFlushDelivered{0};
    std::atomic<int32_t> m_nFlushSharers{0};
    int32_t m_nLastFlushLoaders = 0;  // woken by the last StartFlushShare

    CPackageCatalog* m_apPackageCatalog[kResourceKindCount] = {};
    SDefaultResName* m_apDefaultResName[kResourceKindCount] = {};
    bool m_bLoadersRunning = false;
    std::atomic<bool> m_bMapStoredPackages{true};
    uint32_t m_nProcessorCount = 0;  // the processors online when the loaders started

    // Loaders count each finished request here; FlushPendingLoads and
    // WaitLoadersIdle wait for the count to move instead of polling. A
    // loader wakes the waiting thread only when one is registered as waiting
    // (m_nIdleWaiters): while the main thread is busy despatching, finishing
    // a request costs the loader no wake-up at all. Both counters are
    // sequentially consistent, so either the loader sees the waiter or the
    // waiter sees the new count before it sleeps.
    std::mutex m_IdleMutex;
    std::condition_variable m_IdleCond;
    std::atomic<uint64_t> m_qwIdleGeneration{0};
    std::atomic<int32_t> m_nIdleWaiters{0};
    // Waits (timeout in ms, negative: none) until the count differs from
    // generation. False on time-out.
    bool WaitIdleGeneration(uint64_t generation, std::chrono::steady_clock::time_point deadline, bool forever);
    // Looks for a moment whether the count moves from generation, without
    // sleeping. True when it did.
    bool LookForIdleGeneration(uint64_t generation);
};
