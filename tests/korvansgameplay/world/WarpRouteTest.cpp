// CMapManager::SearchWarpRoute against a plain breadth-first search that
// carries each map's whole route, on generated map graphs: repeated map ids,
// null records and null points, points whose target is missing or lies on
// no listed map, self links. Then the route graph following the tables when
// they change after a search.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "world/MapManager.h"

namespace {

struct RouteGraph {
    struct Map {
        bool bNull = false;
        uint32_t dwId = 0;
        std::vector<int> vecPoints;  // indices into vecPoint; -1 for a null entry
    };
    struct Point {
        uint32_t dwPointId = 0;
        uint32_t dwTargetId = 0;
        uint32_t dwMapNo = 0;
    };
    std::vector<Map> vecMap;
    std::vector<Point> vecPoint;
    std::vector<uint32_t> vecIds;  // the ids the queries draw from
};

constexpr uint32_t kUnlistedMap = 5550000u;
constexpr uint32_t kMissingPoint = 900000u;

RouteGraph GenerateRouteGraph(std::mt19937& rng) {
    RouteGraph graph;
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const int maps = 1 + pick(60);
    const int distinctIds = 1 + pick(maps);  // fewer ids than maps: repeated ids
    for (int k = 0; k < distinctIds; ++k) graph.vecIds.push_back(uint32_t(k + 1) * 10000u);
    for (int m = 0; m < maps; ++m) {
        RouteGraph::Map map;
        map.bNull = pick(20) == 0;
        map.dwId = graph.vecIds[size_t(pick(distinctIds))];
        graph.vecMap.push_back(map);
    }
    // Points on the maps (their own map number, now and then an unlisted
    // one), and a few in the table only.
    uint32_t nextId = 101;
    auto addPoint = [&](uint32_t mapNo) {
        graph.vecPoint.push_back({nextId++, 0, pick(12) == 0 ? kUnlistedMap : mapNo});
        return int(graph.vecPoint.size()) - 1;
    };
    for (RouteGraph::Map& map : graph.vecMap) {
        if (map.bNull) continue;
        const int count = pick(5);
        for (int k = 0; k < count; ++k) map.vecPoints.push_back(pick(20) == 0 ? -1 : addPoint(map.dwId));
    }
    for (int k = pick(4); k > 0; --k) addPoint(graph.vecIds[size_t(pick(distinctIds))]);
    if (graph.vecPoint.empty()) return graph;
    for (RouteGraph::Point& point : graph.vecPoint)
        point.dwTargetId = pick(10) == 0 ? kMissingPoint + uint32_t(pick(5))
                                         : graph.vecPoint[size_t(pick(int(graph.vecPoint.size())))].dwPointId;
    return graph;
}

// The plain search: every record of the first id starts, in file order; a
// point leads to the first unmarked record of its target's map id; each
// record keeps its whole route.
int PlainRouteSearch(const RouteGraph& graph, const std::map<uint32_t, size_t>& pointById, uint32_t from, uint32_t to,
                     std::vector<uint32_t>& route) {
    route.clear();
    if (from == to) return 1;
    const size_t n = graph.vecMap.size();
    std::vector<bool> marked(n, false);
    std::vector<std::vector<uint32_t>> routes(n);
    std::vector<size_t> queue;
    for (size_t m = 0; m < n; ++m)
        if (!graph.vecMap[m].bNull && graph.vecMap[m].dwId == from) {
            marked[m] = true;
            queue.push_back(m);
        }
    for (size_t head = 0; head < queue.size(); ++head) {
        const size_t m = queue[head];
        if (graph.vecMap[m].dwId == to) {
            route = routes[m];
            return 1;
        }
        for (int p : graph.vecMap[m].vecPoints) {
            if (p < 0) continue;
            const auto target = pointById.find(graph.vecPoint[size_t(p)].dwTargetId);
            if (target == pointById.end()) continue;
            const uint32_t mapNo = graph.vecPoint[target->second].dwMapNo;
            for (size_t next = 0; next < n; ++next) {
                if (graph.vecMap[next].bNull || graph.vecMap[next].dwId != mapNo || marked[next]) continue;
                marked[next] = true;
                routes[next] = routes[m];
                routes[next].push_back(graph.vecPoint[size_t(p)].dwPointId);
                queue.push_back(next);
                break;
            }
        }
    }
    return 0;
}

void LoadRouteGraph(CMapManager* maps, const RouteGraph& graph) {
    std::vector<SCarrierPointInfo*> points;
    for (const RouteGraph::Point& p : graph.vecPoint) {
        auto* info = new SCarrierPointInfo;
        info->m_dwPointId = p.dwPointId;
        info->m_dwTargetId = p.dwTargetId;
        info->m_dwMapNo = p.dwMapNo;
        maps->m_CarrierPoint.m_Table.InsertUniqueResize(info->m_dwPointId, info);
        maps->m_CarrierPoint.m_vecRecords.PushBack(info);
        points.push_back(info);
    }
    for (const RouteGraph::Map& m : graph.vecMap) {
        if (m.bNull) {
            maps->m_vecMapData.PushBack(nullptr);
            continue;
        }
        auto* map = new SMapData;
        map->m_dwMapID = m.dwId;
        for (int p : m.vecPoints) map->m_vecCarrierPoint.PushBack(p < 0 ? nullptr : points[size_t(p)]);
        maps->m_vecMapData.PushBack(map);
    }
}

std::vector<uint32_t> RouteOf(const KVector<uint32_t>& route) { return std::vector<uint32_t>(route.begin(), route.end()); }

class WarpRouteTest : public ::testing::Test {
protected:
    CMapManager* FreshMaps() { return m_Singletons.Fresh<CMapManager>(); }
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
};

TEST_F(WarpRouteTest, GeneratedGraphsGiveThePlainSearchsAnswers) {
    std::mt19937 rng(19103);
    int reached = 0, unreached = 0;
    for (int g = 0; g < 200; ++g) {
        const RouteGraph graph = GenerateRouteGraph(rng);
        CMapManager* maps = FreshMaps();
        LoadRouteGraph(maps, graph);
        std::vector<uint32_t> queryIds = graph.vecIds;
        queryIds.push_back(kUnlistedMap);
        queryIds.push_back(0);
        std::map<uint32_t, size_t> pointById;
        for (size_t k = 0; k < graph.vecPoint.size(); ++k) pointById.emplace(graph.vecPoint[k].dwPointId, k);
        // Every pair on one manager: the graph built by the first search
        // serves the others.
        for (uint32_t from : queryIds)
            for (uint32_t to : queryIds) {
                std::vector<uint32_t> expected;
                const int want = PlainRouteSearch(graph, pointById, from, to, expected);
                KVector<uint32_t> route;
                route.PushBack(77);  // a stale route is replaced
                ASSERT_EQ(maps->SearchWarpRoute(from, to, route), want) << "graph " << g << " " << from << "->" << to;
                ASSERT_EQ(RouteOf(route), expected) << "graph " << g << " " << from << "->" << to;
                (want && from != to ? reached : unreached) += 1;
            }
    }
    // The graphs are not all trivial: both answers occur many times.
    EXPECT_GT(reached, 1000);
    EXPECT_GT(unreached, 1000);
}

// Three maps in a line: 10000 -(101)-> 20000 -(202)-> 30000, each link
// answered by a point back.
struct LineWorld {
    CMapManager* maps;
    SCarrierPointInfo* Point(uint32_t id, uint32_t target, uint32_t mapNo) {
        auto* p = new SCarrierPointInfo;
        p->m_dwPointId = id;
        p->m_dwTargetId = target;
        p->m_dwMapNo = mapNo;
        maps->m_CarrierPoint.m_Table.InsertUniqueResize(id, p);
        maps->m_CarrierPoint.m_vecRecords.PushBack(p);
        return p;
    }
    SMapData* Map(uint32_t id) {
        auto* map = new SMapData;
        map->m_dwMapID = id;
        maps->m_vecMapData.PushBack(map);
        return map;
    }
    explicit LineWorld(CMapManager* m) : maps(m) {
        SMapData* a = Map(10000);
        SMapData* b = Map(20000);
        SMapData* c = Map(30000);
        a->m_vecCarrierPoint.PushBack(Point(101, 201, 10000));
        b->m_vecCarrierPoint.PushBack(Point(201, 101, 20000));
        b->m_vecCarrierPoint.PushBack(Point(202, 301, 20000));
        c->m_vecCarrierPoint.PushBack(Point(301, 202, 30000));
    }
};

TEST_F(WarpRouteTest, TheRouteGraphFollowsTheTablesAfterASearch) {
    const struct {
        const char* change;
        void (*apply)(LineWorld&);
        uint32_t to;  // searched from 10000 after the change
        int reached;
        std::vector<uint32_t> route;
    } cases[] = {
        {"nothing", [](LineWorld&) {}, 30000, 1, {101, 202}},
        {"a map and its points are added",
         [](LineWorld& w) {
             SMapData* d = w.Map(40000);
             d->m_vecCarrierPoint.PushBack(w.Point(401, 102, 40000));
             w.maps->m_vecMapData[0]->m_vecCarrierPoint.PushBack(w.Point(102, 401, 10000));
         },
         40000, 1, {102}},
        {"a point's map changes in place, then the graph is invalidated",
         [](LineWorld& w) {
             w.Map(40000);
             KVector<uint32_t> before;
             EXPECT_EQ(w.maps->SearchWarpRoute(10000, 40000, before), 0);
             w.maps->m_vecMapData[2]->m_vecCarrierPoint[0]->m_dwMapNo = 40000;  // 202 now leads to 40000
             w.maps->InvalidateWarpRoutes();
         },
         40000, 1, {101, 202}},
        {"the carrier points are cleared", [](LineWorld& w) { w.maps->ClearCarrierPointData(); }, 30000, 0, {}},
        {"the maps are cleared and listed again without the middle map's points",
         [](LineWorld& w) {
             w.maps->ClearMapData();
             w.Map(10000)->m_vecCarrierPoint.PushBack(w.maps->m_CarrierPoint.GetCarrierPointInfo(101));
             w.Map(20000);
             w.Map(30000);
         },
         30000, 0, {}},
    };
    for (const auto& c : cases) {
        LineWorld world(FreshMaps());
        KVector<uint32_t> route;
        ASSERT_EQ(world.maps->SearchWarpRoute(10000, 30000, route), 1) << c.change;
        EXPECT_EQ(RouteOf(route), (std::vector<uint32_t>{101, 202})) << c.change;
        c.apply(world);
        EXPECT_EQ(world.maps->SearchWarpRoute(10000, c.to, route), c.reached) << c.change;
        EXPECT_EQ(RouteOf(route), c.route) << c.change;
    }
}

TEST_F(WarpRouteTest, RepeatedMapIdsAreEnteredInFileOrderAndEachOnce) {
    // Two records of 20000: the first entered is the first in the file; a
    // second point into 20000 enters the second record, whose point leads
    // on to 30000. The starting id's records all start.
    LineWorld world(FreshMaps());
    SMapData* second = world.Map(20000);
    second->m_vecCarrierPoint.PushBack(world.Point(251, 401, 20000));
    SMapData* far = world.Map(40000);
    far->m_vecCarrierPoint.PushBack(world.Point(401, 251, 40000));
    world.maps->m_vecMapData[0]->m_vecCarrierPoint.PushBack(world.Point(103, 201, 10000));  // into 20000 again
    KVector<uint32_t> route;
    ASSERT_EQ(world.maps->SearchWarpRoute(10000, 40000, route), 1);
    EXPECT_EQ(RouteOf(route), (std::vector<uint32_t>{103, 251}));
    // From 20000: both records start, so 40000 is one warp away.
    ASSERT_EQ(world.maps->SearchWarpRoute(20000, 40000, route), 1);
    EXPECT_EQ(RouteOf(route), (std::vector<uint32_t>{251}));
}

}  // namespace
