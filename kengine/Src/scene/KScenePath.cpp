/*
 * Moves an actor or the camera along a Catmull-Rom curve through a row of control nodes and can
 * start scripts at nodes on the way. Tick turns elapsed time into a segment and a position u
 * within it, CurvePoint gives the point, and Apply moves and turns the target. Segment s runs from
 * node s + 1 to node s + 2, so the first and last nodes just shape the curve and a run needs four
 * nodes. In the editor, nodes flag their moves and Tick rebuilds the lines that Render draws.
 * CalculateLength must run before GetPos.
 */
#include "scene/KScenePath.h"

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/EngineServices.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "scene/KLevel.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KViewport.h"
#include "resources/CommonResource.h"

IMPLEMENT_KRUNTIME_CLASS(KScenePathControlNode, KActor, 1)
IMPLEMENT_KRUNTIME_CLASS(KScenePath, KActor, 1)

namespace {
// Bytes of the smallest stored node: position, rotation, time, subdivision,
// trigger flag and an empty script string (its 4-byte count).
constexpr int64_t kScenePathMinNodeBytes = 12 + 12 + 4 + 4 + 4 + 4;
// A repeating path over very short segments gives up catching up after this
// many segment changes in one tick.
constexpr int32_t kScenePathMaxChangesPerTick = 100000;

// The camera comes from the active level's viewport. The result is null without a level, or when
// that viewport is not a KViewport, so Apply tests it before use.
KViewport* ScenePathCamera() {
    return g_pActiveLevel ? dynamic_cast<KViewport*>(g_pActiveLevel->m_pViewport) : nullptr;
}
}  // namespace

// ---- the control node ------------------------------------------------------------

void KScenePathControlNode::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KScenePathControlNode, m_fTime, u"Time", CLASSVAR_FLOAT, u"Scene Path");
    K_PROPERTY(KScenePathControlNode, m_bTriggerScript, u"Trigger Script", CLASSVAR_BOOL, u"Scene Path");
    K_PROPERTY(KScenePathControlNode, m_strScript, u"Script", CLASSVAR_STRING, u"Scene Path");
    // Editing the actor name turns the node at once through CallBackFun. The other three members
    // are read when the path runs and need no callback.
    K_PROPERTY_CB(KScenePathControlNode, m_strLookAtActor, u"Look At Actor", CLASSVAR_STRING, u"Look At",
                  &KScenePathControlNode::CallBackFun);
    K_GUARD_END(u"KScenePathControlNode::class_PropertiesSetup")
}

void KScenePathControlNode::SetupProperties() {
    K_GUARD_BEGIN
    KActor::SetupProperties();
    SetupCollectionData(5.0f, 5.0f);
    K_GUARD_END(u"KScenePathControlNode::SetupProperties")
}

namespace {

constexpr uint32_t kScenePathWorldTransform = 256;  // the renderer's world transform
constexpr uint32_t kScenePathLineList = 2;
constexpr uint32_t kScenePathLineStrip = 3;

// The editor's path marker ("SYS.037"), null while it is not loaded.
KMaterial* ScenePathIcon() {
    return CCommonResource::s_pPathMaterial ? CCommonResource::s_pPathMaterial->GetResource() : nullptr;
}

}  // namespace

// Clears the moved flag before the editor test, so it drops on each call whether or not anything
// is drawn. KScenePath::Tick has to see the flag before this happens, or the curve keeps its old
// shape after a move.
int KScenePathControlNode::Render(KViewport* viewport, void*, int32_t) {
    K_GUARD_BEGIN
    m_bMoved = 0;
    // Nodes are drawn in the editor view only.
    KRenderInterface* renderer = g_KRenderInterface;
    if (!g_bEditorMode || !renderer) return 0;
    if (m_bDrawBoundingBox || m_bDisplayMark) DrawBoundingBox(viewport);
    const KMatrix identity;
    // The icon is placed by world coordinates, so the world transform must be identity here. The
    // axes below are given in the node's own space and need m_matWorld instead.
    renderer->SetTransform(kScenePathWorldTransform, &identity);
    if (KMaterial* icon = ScenePathIcon()) renderer->Draw3DIcon(viewport, m_Pos.x, m_Pos.y, m_Pos.z, 5.0f, icon);
    // Its axes, 25 units each, turned with the node: x red, y green, z blue.
    renderer->SetTransform(kScenePathWorldTransform, &m_matWorld);
    static const KColor kAxisColor[3] = {KColor(255, 255, 0, 0), KColor(255, 0, 255, 0), KColor(255, 0, 0, 255)};
    for (int axis = 0; axis < 3; ++axis) {
        // One member buffer serves the three axes in turn. It is emptied first, so each draw call
        // gets exactly one pair of points.
        m_vecAxisLinePoint.Resize(0);
        m_vecAxisLinePoint.PushBack(KVector3{0.0f, 0.0f, 0.0f});
        KVector3 end{0.0f, 0.0f, 0.0f};
        (axis == 0 ? end.x : axis == 1 ? end.y : end.z) = 25.0f;
        m_vecAxisLinePoint.PushBack(end);
        renderer->Draw3DLine(&kAxisColor[axis], m_vecAxisLinePoint, kScenePathLineList);
    }
    // Leaves identity behind, so that the node's own transform does not carry over into what is
    // drawn next.
    renderer->SetTransform(kScenePathWorldTransform, &identity);
    return 0;
    K_GUARD_END(u"KScenePathControlNode::Render")
}

// Besides moving the actor, raises the flag that makes the path rebuild its curve on the next
// editor tick. Code that writes m_Pos directly, as AddControlNode does, does not raise it.
void KScenePathControlNode::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    KActor::SetPosition(position);
    m_bMoved = 1;
    K_GUARD_END(u"KScenePathControlNode::SetPosition")
}

// Turns the node towards the actor named in m_strLookAtActor. The direction is taken from the two
// positions at the moment of the call, so a later move of either one needs another call.
void KScenePathControlNode::SetNodeRotation() {
    K_GUARD_BEGIN
    if (!g_pActiveLevel) return;
    KActor* target = g_pActiveLevel->FindKActorByName(m_strLookAtActor);
    if (!target) return;  // no such actor: the rotation stays
    SetRotation((target->m_Pos - m_Pos).ToRotation());
    K_GUARD_END(u"KScenePathControlNode::SetNodeRotation")
}

// Static entry for the property system. The object must be a KScenePathControlNode, since the cast
// is not checked.
void KScenePathControlNode::CallBackFun(KObject* node) {
    K_GUARD_BEGIN
    static_cast<KScenePathControlNode*>(node)->SetNodeRotation();
    K_GUARD_END(u"KScenePathControlNode::CallBackFun")
}

// ---- the path ----------------------------------------------------------------------

void KScenePath::SetControllActorCallBack(KObject* path) {
    K_GUARD_BEGIN
    static_cast<KScenePath*>(path)->SetControllActor();
    K_GUARD_END(u"KScenePath::SetControllActorCallBack")
}

void KScenePath::ScenePathCallBack(KObject* path) {
    K_GUARD_BEGIN
    static_cast<KScenePath*>(path)->AddControlNode();
    K_GUARD_END(u"KScenePath::ScenePathCallBack")
}

// The actor name and the control type share one callback, because a change of either can change
// which actor is meant. The enum names are tied to their members by the member name as text, so
// renaming a member means changing these strings too.
void KScenePath::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY_CB(KScenePath, m_strActorName, u"Actor Name", CLASSVAR_STRING, u"Scene Path",
                  &KScenePath::SetControllActorCallBack);
    K_PROPERTY_CB(KScenePath, m_eControllType, u"Controll Type", CLASSVAR_SELECTION, u"Scene Path",
                  &KScenePath::SetControllActorCallBack);
    props->AddSelEnumName(u"KScenePath", u"m_eControllType", u"Actor Mode", CONTROLL_ACTOR);
    props->AddSelEnumName(u"KScenePath", u"m_eControllType", u"Camera Mode", CONTROLL_CAMERA);
    K_PROPERTY(KScenePath, m_eRotationMode, u"Rotation Mode", CLASSVAR_SELECTION, u"Scene Path");
    props->AddSelEnumName(u"KScenePath", u"m_eRotationMode", u"Follow Track Mode", ROTATION_FOLLOW_TRACK);
    props->AddSelEnumName(u"KScenePath", u"m_eRotationMode", u"Blend Mode", ROTATION_BLEND);
    props->AddSelEnumName(u"KScenePath", u"m_eRotationMode", u"Free Mode", ROTATION_FREE);
    K_PROPERTY(KScenePath, m_bRepeat, u"Repeat", CLASSVAR_BOOL, u"Scene Path");
    props->AddVectorVar(u"KScenePath", u"m_vecControlNode", u"KScenePathControlNode", u"Control Nodes",
                        u"Scene Path", KCLASS_VAR_OFFSET(m_vecControlNode), 0, &KScenePath::ScenePathCallBack);
    K_GUARD_END(u"KScenePath::class_PropertiesSetup")
}

// The path disposes of its nodes. A node may already have been destroyed through the level, hence
// the test, and the list is emptied before the base class runs so that no pointer to a destroyed
// node stays in it.
void KScenePath::Destroy() {
    K_GUARD_BEGIN
    for (KScenePathControlNode* node : m_vecControlNode)
        if (node && !node->IsDestroyed()) node->Destroy();
    m_vecControlNode.Resize(0);
    KActor::Destroy();
    K_GUARD_END(u"KScenePath::Destroy")
}

// The actor is looked up here because loading stores just its name.
void KScenePath::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    SetControllActor();
    K_GUARD_END(u"KScenePath::InitProperties")
}

// Resolves m_strActorName to a pointer. In camera mode the old pointer is left alone, which does
// no harm because Apply reads it in actor mode alone. An unknown name is expected to leave the
// path without an actor, and Apply then moves nothing.
void KScenePath::SetControllActor() {
    K_GUARD_BEGIN
    if (m_eControllType != CONTROLL_ACTOR) return;
    // An empty name controls no actor: it would find the first actor
    // without a name (an offline main player has none).
    m_pControllActor =
        g_pActiveLevel && !m_strActorName.IsEmpty() ? g_pActiveLevel->FindKActorByName(m_strActorName) : nullptr;
    K_GUARD_END(u"KScenePath::SetControllActor")
}

int KScenePath::Render(KViewport* viewport, void*, int32_t) {
    K_GUARD_BEGIN
    // Paths are drawn in the editor view only: the curve and the links to
    // its first, second and last nodes in white, and the path's marker.
    KRenderInterface* renderer = g_KRenderInterface;
    if (!g_bEditorMode || !renderer) return 0;
    if (m_bDrawBoundingBox || m_bDisplayMark) DrawBoundingBox(viewport);
    const KMatrix identity;
    renderer->SetTransform(kScenePathWorldTransform, &identity);
    const KColor white(255, 255, 255, 255);
    // A strip needs at least two points. The second link holds a single point when the path has
    // one node, and the lists are empty when there are too few nodes.
    for (const KVector<KVector3>* strip : {&m_vecSplinePoint, &m_vecFirstLinkPoint, &m_vecSecondLinkPoint,
                                           &m_vecLastLinkPoint})
        if (strip->Count() > 1) renderer->Draw3DLine(&white, *strip, kScenePathLineStrip);
    if (KMaterial* icon = ScenePathIcon()) renderer->Draw3DIcon(viewport, m_Pos.x, m_Pos.y, m_Pos.z, 10.0f, icon);
    return 0;
    K_GUARD_END(u"KScenePath::Render")
}

// Rewinds to the first segment and ends the run. Clearing m_bStartTriggered lets the script of
// node 1 start again on the next run.
int KScenePath::Stop() {
    K_GUARD_BEGIN
    m_dSegmentTime = 0.0;
    m_nSegment = 0;
    m_bRunning = 0;
    m_bStartTriggered = 0;
    return 0;
    K_GUARD_END(u"KScenePath::Stop")
}

// A null entry counts as the origin, so the curve functions can run over a list with gaps. The
// index is not checked here: callers keep it within 0 to Count() - 1.
KVector3 KScenePath::NodePos(int32_t i) const {
    const KScenePathControlNode* node = m_vecControlNode[i];
    return node ? node->m_Pos : KVector3();
}

// Weights of the four nodes around a segment; offsets -2 to 1 stand for its nodes 0 to 3. They add
// up to 1 for any u. At u = 0 the second node has weight 1 and the others 0, at u = 1 the third
// has it, so the curve passes through both. At u = 0.5 the weights are -0.0625, 0.5625, 0.5625 and
// -0.0625.
double KScenePath::CatmullRomWeight(int32_t offset, double u) {
    const double u2 = u * u, u3 = u2 * u;
    switch (offset) {
        case -2: return 0.5 * (-u3 + 2.0 * u2 - u);
        case -1: return 0.5 * (3.0 * u3 - 5.0 * u2 + 2.0);
        case 0: return 0.5 * (-3.0 * u3 + 4.0 * u2 + u);
        case 1: return 0.5 * (u3 - u2);
        default: return 0.0;
    }
}

// Sums nodes segment to segment + 3, each times its weight, so segment + 4 must not exceed the
// node count. Values of u slightly above 1 are accepted and extend the same cubic; the
// follow-track mode uses this to look ahead. The sum is kept in double and narrowed once at the
// end.
KVector3 KScenePath::CurvePoint(int32_t segment, double u) const {
    double x = 0.0, y = 0.0, z = 0.0;
    for (int32_t j = 0; j < 4; ++j) {
        const double w = CatmullRomWeight(j - 2, u);
        const KVector3 p = NodePos(segment + j);
        x += w * p.x;
        y += w * p.y;
        z += w * p.z;
    }
    return KVector3(float(x), float(y), float(z));
}

// Out-of-range indices, null nodes and nodes without the trigger flag are passed over, so Tick can
// call this for whichever node it has reached.
void KScenePath::StartNodeScript(int32_t node) {
    if (node < 0 || node >= m_vecControlNode.Count()) return;
    KScenePathControlNode* n = m_vecControlNode[node];
    if (!n || !n->m_bTriggerScript) return;
    if (SEngineServices* engine = EngineServices()) engine->UseScript(n->m_strScript, nullptr);
}

// Goes back to the first segment and re-arms the start script. A repeating path keeps m_bRunning,
// and since m_dSegmentTime is not cleared, time left over from the last segment counts in the next
// round.
void KScenePath::FinishRun() {
    m_nSegment = 0;
    m_bFinished = 1;
    m_bStartTriggered = 0;
    if (!m_bRepeat) m_bRunning = 0;
}

// Does the editor upkeep first, then advances the run. The upkeep takes place even while the path
// is stopped, so the drawn lines follow the nodes during editing. The erase loop goes from the
// back so that a removal does not shift entries still to be visited.
void KScenePath::Tick(double dt) {
    K_GUARD_BEGIN
    if (g_bEditorMode) {
        // Nodes deleted in the editor leave the octree: they leave the path too.
        for (int32_t i = m_vecControlNode.Count() - 1; i >= 0; --i)
            if (!m_vecControlNode[i] || !m_vecControlNode[i]->m_bInOctree) m_vecControlNode.EraseAt(i);
        // One moved node is enough to rebuild the whole curve, since each node influences up to
        // four segments.
        for (int32_t i = 0; i < m_vecControlNode.Count(); ++i)
            if (m_vecControlNode[i] && m_vecControlNode[i]->m_bMoved) {
                AddBSplinePathNode();
                break;
            }
        // The links are rebuilt on each editor tick, without a flag, because the first one also
        // depends on the path's own position.
        AddFirstLink();
        AddSecondLink();
        AddLastLink();
    }
    // The count is taken after the editor may have erased nodes, so the indices below fit the
    // current list.
    const int32_t n = m_vecControlNode.Count();
    if (!m_bRunning || n < 4) return;
    // Short frames are collected until more than 0.01 has built up. With ticks of 0.004 the first
    // two change nothing, and the third moves the target by the full 0.012.
    m_dTickAccum += dt;
    if (!(m_dTickAccum > 0.01)) return;
    m_dSegmentTime += m_dTickAccum;
    m_dTickAccum = 0.0;
    // Every due segment change is applied, so u stays within its segment
    // after a long frame.
    for (int32_t changes = 0;; ++changes) {
        // Brings the segment back into range, for instance after nodes were erased in the middle
        // of a run.
        if (m_nSegment < 0 || m_nSegment + 4 > n) m_nSegment = 0;
        // A segment lasts as long as the time of the node it starts from. A null node gives 0 and
        // is skipped like a node without time.
        m_dSegmentDuration = m_vecControlNode[m_nSegment + 1] ? m_vecControlNode[m_nSegment + 1]->m_fTime : 0.0;
        // Segments of zero or negative duration are jumped over without starting their node
        // scripts. This must come before the division below.
        while (m_dSegmentDuration <= 0.0) {
            ++m_nSegment;
            if (m_nSegment + 4 > n) {  // only skipped segments remain: the path is done
                FinishRun();
                return;
            }
            m_dSegmentDuration = m_vecControlNode[m_nSegment + 1] ? m_vecControlNode[m_nSegment + 1]->m_fTime : 0.0;
        }
        // The script of node 1, where the curve begins, starts once per round. The flag is needed
        // because segment 0 is seen on many ticks. If segment 0 was skipped for lack of time, the
        // script does not start.
        if (m_nSegment == 0 && !m_bStartTriggered) {
            m_bStartTriggered = 1;
            StartNodeScript(1);
        }
        if (!(m_dSegmentDuration < m_dSegmentTime)) break;
        // Leaves u at 1, the end of the current segment, and drops the rest of the time.
        if (changes >= kScenePathMaxChangesPerTick) {
            m_dSegmentTime = m_dSegmentDuration;
            break;
        }
        // Carries the surplus into the next segment. With durations 2 and 3 and a segment time of
        // 2.5, segment 0 ends, the script of node 2 starts, and segment 1 begins with 0.5 already
        // used.
        ++m_nSegment;
        m_dSegmentTime -= m_dSegmentDuration;
        StartNodeScript(m_nSegment + 1);
        // The last segment has ended. A repeating path goes round the loop again with the
        // remaining time, while any other stops here without a further Apply.
        if (m_nSegment + 4 > n) {
            FinishRun();
            if (!m_bRunning) return;
        }
    }
    // Durations of zero or less were skipped above, so the divisor is not zero, and after the loop
    // the segment time does not exceed it.
    const double u = m_dSegmentTime / m_dSegmentDuration;
    Apply(CurvePoint(m_nSegment, u), u);
    K_GUARD_END(u"KScenePath::Tick")
}

// Places the target at p and turns it according to the rotation mode. At most one of actor and
// camera is set, depending on the control type, and both may be null. Tick must have left
// m_nSegment on a valid segment, because the nodes are indexed without a check.
void KScenePath::Apply(const KVector3& p, double u) {
    if (m_pControllActor && m_pControllActor->IsDestroyed()) m_pControllActor = nullptr;  // gone meanwhile
    KActor* actor = m_eControllType == CONTROLL_ACTOR ? m_pControllActor : nullptr;
    KViewport* camera = m_eControllType == CONTROLL_CAMERA ? ScenePathCamera() : nullptr;
    // The actor is moved through the level rather than by writing its position, and it stays where
    // it is when the path has no level.
    auto move = [&]() {
        if (actor && m_pLevel) m_pLevel->MoveKActorPos(actor, p);
    };
    switch (m_eRotationMode) {
        // Free mode changes the position alone and leaves the rotation to others.
        case ROTATION_FREE:
            if (camera) camera->SetPosition(p);
            move();
            break;
        case ROTATION_BLEND: {
            // The rotation is blended between the two nodes that the segment joins, the same ones
            // the curve touches at u = 0 and u = 1.
            const KScenePathControlNode* from = m_vecControlNode[m_nSegment + 1];
            const KScenePathControlNode* to = m_vecControlNode[m_nSegment + 2];
            const KRotation a = from ? from->m_Rot : KRotation();
            const KRotation b = to ? to->m_Rot : KRotation();
            // Angles from a record may be anything: the sum wraps like the
            // 32-bit words it is stored in.
            const double w = std::isfinite(u) ? u : 0.0;
            // Blends one angle the short way round a circle of 65535 units. From 65000 to 500 the
            // plain difference is 64500, more than half, so the way is 500 - 65000 + 65535 = 1035.
            // Half of it, cut to 517, gives 65517. The other direction, from 500 to 65000, steps
            // down by 517 to -17.
            auto blend = [w](int32_t from, int32_t to) {
                const double delta = std::fabs(double(from) - double(to));
                int64_t step;
                if (delta <= 32767.5)
                    step = int64_t(w * (double(to) - double(from)));
                else if (to > from)
                    step = -int64_t(w * (double(from) - double(to) + 65535.0));
                else
                    step = int64_t(w * (double(to) - double(from) + 65535.0));
                return int32_t(uint32_t(int64_t(from) + step));
            };
            KRotation r;
            r.roll = blend(a.roll, b.roll);
            r.pitch = blend(a.pitch, b.pitch);
            r.yaw = blend(a.yaw, b.yaw);
            // SetCamera takes a point to look at, not angles, so the x axis is turned by the
            // blended rotation and added to the position. With z fixed as up, roll does not tilt
            // the camera.
            if (camera) {
                const KRotationMatrix turn(r);
                const float forward[4] = {1.0f, 0.0f, 0.0f, 0.0f};
                float d[4] = {};
                turn.TransformVector4(forward, d);
                camera->SetCamera(p, p + KVector3(d[0], d[1], d[2]), KVector3(0.0f, 0.0f, 1.0f));
            }
            if (actor) {
                move();
                actor->SetRotation(r);
            }
            break;
        }
        case ROTATION_FOLLOW_TRACK: {
            // Looks a hundredth of the segment ahead to find the direction of travel. The height
            // is levelled to p, so the camera keeps its view horizontal on slopes.
            KVector3 q = CurvePoint(m_nSegment, u + 0.01);
            q.z = p.z;
            if (camera) camera->SetCamera(p, q, KVector3(0.0f, 0.0f, 1.0f));
            if (actor) {
                move();
                // The rotation is taken from the vector pointing back from q to p, against the
                // direction of travel. Swapping the operands would turn the actor by half a
                // circle.
                KVector3 back = p - q;
                back.z = 0.0f;
                actor->SetRotation(back.ToRotation());
            }
            break;
        }
        default:
            break;
    }
}

// ---- editor aids ----------------------------------------------------------------

void KScenePath::AddControlNode() {
    K_GUARD_BEGIN
    const int32_t n = m_vecControlNode.Count();
    if (n > 0 && m_vecControlNode[n - 1]) {
        KScenePathControlNode* node = m_vecControlNode[n - 1];
        KRuntimeClass* cls = node->GetRuntimeClass();
        KBasicString name;
        // The spawn count makes the name distinct: with a count of 12 the node becomes
        // KScenePathControlNode12, and the next one gets 13.
        name.sprintf(u"%s%d", cls->m_pszClassName, int32_t(cls->m_unSpawnCount));
        ++cls->m_unSpawnCount;
        node->m_ActorName = name;
        // A node added in the editor starts where the game camera stands.
        if (KViewport* camera = g_pActiveViewport) {
            node->m_Rot = camera->m_Rot;
            node->m_Pos = camera->m_Pos;
        }
        // The position is set before the set-up calls and before the node enters the level, so
        // these already see the final place.
        node->SetupProperties();
        node->InitProperties();
        if (g_pActiveLevel) {
            ComputeCurrentWorldMatrix();
            g_pActiveLevel->AddKActor(node);
            g_pActiveLevel->RegKActor(node, 1);
        }
    }
    K_GUARD_END(u"KScenePath::AddControlNode")
}

// Samples the curve for drawing. Each segment takes its number of points from m_nSubdivision of
// its fourth node; zero, negative or null gives none. Five nodes with 10 each make two segments
// and 20 points. k starts at 1, because u = 0 repeats the end of the segment before.
void KScenePath::AddBSplinePathNode() {
    K_GUARD_BEGIN
    m_vecSplinePoint.Resize(0);
    const int32_t n = m_vecControlNode.Count();
    if (n < 4) return;
    for (int32_t d = 0; d <= n - 4; ++d) {
        const int32_t sub = m_vecControlNode[d + 3] ? m_vecControlNode[d + 3]->m_nSubdivision : 0;
        for (int32_t k = 1; k <= sub && sub > 0; ++k) m_vecSplinePoint.PushBack(CurvePoint(d, double(k) / sub));
    }
    K_GUARD_END(u"KScenePath::AddBSplinePathNode")
}

// Joins the path's own marker to node 0, so the editor shows which nodes belong to which path.
void KScenePath::AddFirstLink() {
    K_GUARD_BEGIN
    m_vecFirstLinkPoint.Resize(0);
    if (m_vecControlNode.Count() < 1) return;
    m_vecFirstLinkPoint.PushBack(m_Pos);
    m_vecFirstLinkPoint.PushBack(NodePos(0));
    K_GUARD_END(u"KScenePath::AddFirstLink")
}

// Joins node 0 to node 1. The curve begins at node 1, so without this line node 0 would look
// detached.
void KScenePath::AddSecondLink() {
    K_GUARD_BEGIN
    m_vecSecondLinkPoint.Resize(0);
    if (m_vecControlNode.Count() < 1) return;
    m_vecSecondLinkPoint.PushBack(NodePos(0));
    if (m_vecControlNode.Count() >= 2) m_vecSecondLinkPoint.PushBack(NodePos(1));
    K_GUARD_END(u"KScenePath::AddSecondLink")
}

// Joins the last two nodes, since the curve ends at the one before last.
void KScenePath::AddLastLink() {
    K_GUARD_BEGIN
    m_vecLastLinkPoint.Resize(0);
    const int32_t n = m_vecControlNode.Count();
    if (n < 2) return;
    m_vecLastLinkPoint.PushBack(NodePos(n - 2));
    m_vecLastLinkPoint.PushBack(NodePos(n - 1));
    K_GUARD_END(u"KScenePath::AddLastLink")
}

// ---- samplers -------------------------------------------------------------------

void KScenePath::CalculateLength() {
    K_GUARD_BEGIN
    m_dTotalLength = 0.0;
    m_vecSegmentLength.Resize(0);
    const int32_t n = m_vecControlNode.Count();
    if (n < 4) return;
    for (int32_t d = 0; d <= n - 4; ++d) {
        const float chord = (NodePos(d + 2) - NodePos(d + 1)).Length();
        // Aims at one piece for every 5 units of straight distance, with at least 10 and at most a
        // million. A distance of 100 gives 20 pieces, one of 30 gives 10 instead of 6. The limits
        // are tested on the float, because converting a huge value or NaN to an integer is
        // undefined.
        const float wanted = chord * 0.2f;
        int32_t steps = wanted < 1.0e6f ? int32_t(wanted) : (wanted >= 1.0e6f ? 1000000 : 10);  // NaN: 10
        if (steps < 10) steps = 10;
        double length = 0.0;
        KVector3 previous = NodePos(d + 1);
        for (int32_t k = 1; k <= steps; ++k) {
            const KVector3 point = CurvePoint(d, double(k) / steps);
            length += (point - previous).Length();
            previous = point;
        }
        m_vecSegmentLength.PushBack(length);
        m_dTotalLength += length;
    }
    K_GUARD_END(u"KScenePath::CalculateLength")
}

// Finds the point at a distance along the curve, measured from node 1. Returns -1 and leaves
// outPosition alone when the distance lies outside the measured length or there are fewer than
// four nodes. Within a segment, u is the share of its length, so the spacing is approximate where
// the curve's speed varies.
int KScenePath::GetPos(double distance, KVector3& outPosition) const {
    K_GUARD_BEGIN
    const int32_t n = m_vecControlNode.Count();
    if (distance < 0.0 || distance > m_dTotalLength || n < 4) return -1;
    if (distance == m_dTotalLength) {
        outPosition = NodePos(n - 2);
        return 0;
    }
    // Walks the table to the segment holding the distance. With lengths 30, 50 and 20 and a
    // distance of 60, segment 0 is passed, sum is 30, and u becomes (60 - 30) / 50 = 0.6 in
    // segment 1. The loop stops at the last segment, so rounding in the sums cannot run past it.
    double sum = 0.0;
    int32_t d = 0;
    const int32_t segments = m_vecSegmentLength.Count();
    while (d < segments - 1 && sum + m_vecSegmentLength[d] < distance) sum += m_vecSegmentLength[d++];
    // Nodes may have been removed since the lengths were measured, so the segment is checked
    // against both the table and the present list.
    if (d >= segments || d > n - 4) return -1;
    const double length = m_vecSegmentLength[d];
    outPosition = CurvePoint(d, length > 0.0 ? (distance - sum) / length : 0.0);
    return 0;
    K_GUARD_END(u"KScenePath::GetPos")
}

// Picks a node, not a point on the curve: t from 0 to 1 is split evenly among the nodes. With four
// nodes, t = 0.6 gives 2.4 and so node 2. Values outside the range go to the first or last node,
// and an empty path gives its own position.
KVector3& KScenePath::GetNetToPos(KVector3& outPosition, float t) const {
    K_GUARD_BEGIN
    const int32_t n = m_vecControlNode.Count();
    if (n == 0) return outPosition = m_Pos;
    int32_t i;
    if (!(t >= 0.0f)) i = 0;  // NaN included
    else if (t >= 1.0f) i = n - 1;
    else i = int32_t(t * float(n));
    if (i > n - 1) i = n - 1;
    return outPosition = NodePos(i);
    K_GUARD_END(u"KScenePath::GetNetToPos")
}

// Averages the first four nodes with the four numbers as weights. Weights 1, 1, 2, 0 give a
// quarter of node 0, a quarter of node 1 and half of node 2. One or two nodes give node 0, while
// none or exactly three give the path's own position.
KVector3& KScenePath::GetNetToPos(KVector3& outPosition, uint32_t a, uint32_t b, uint32_t c, uint32_t d) const {
    K_GUARD_BEGIN
    const int32_t n = m_vecControlNode.Count();
    if (n == 0) return outPosition = m_Pos;
    if (n < 3) return outPosition = NodePos(0);
    if (n == 3) return outPosition = m_Pos;
    // The sum is formed in double, since four 32-bit values can exceed 32 bits. If it is zero, the
    // first weight and the divisor become 1, which yields node 0 instead of a division by zero.
    const double s = double(a) + double(b) + double(c) + double(d);
    const double a2 = s != 0.0 ? double(a) : 1.0, divisor = s != 0.0 ? s : 1.0;
    const double w[4] = {a2, double(b), double(c), double(d)};
    double x = 0.0, y = 0.0, z = 0.0;
    for (int32_t k = 0; k < 4; ++k) {
        const KVector3 p = NodePos(k);
        x += p.x * w[k];
        y += p.y * w[k];
        z += p.z * w[k];
    }
    return outPosition = KVector3(float(x / divisor), float(y / divisor), float(z / divisor));
    K_GUARD_END(u"KScenePath::GetNetToPos")
}

// Gives the position at time + span, passing through count + 1 evenly spaced samples from time
// onwards. It keeps its own segment and time, so a running path is not disturbed. A negative time
// gives node 1, and a path of fewer than four nodes gives its last node, or the origin if it is
// empty.
KVector3& KScenePath::GetTimeToPos(KVector3& outPosition, float time, float span, int32_t count,
                                   KVector<KVector3>* samples) const {
    K_GUARD_BEGIN
    const int32_t n = m_vecControlNode.Count();
    if (n > 1 && time < 0.0f) return outPosition = NodePos(1);
    if (n < 4) return outPosition = n > 0 ? NodePos(n - 1) : KVector3();
    const float step = count > 0 ? span / float(count) : 0.0f;
    float t = time;
    int32_t i = 0;
    KVector3 sample = NodePos(n - 2);
    for (int32_t k = 0; k <= count && k >= 0; ++k) {
        if (i + 4 > n) break;
        // Uses up whole segments, so t becomes the time within segment i. With node times 2 and 3
        // and t = 2.5, segment 1 is reached with t = 0.5 and u = 0.5 / 3. The index carries over
        // to the next sample, as time moves forward.
        while (i + 4 <= n && m_vecControlNode[i + 1] && t >= m_vecControlNode[i + 1]->m_fTime) {
            t -= m_vecControlNode[i + 1]->m_fTime;
            ++i;
        }
        if (i + 4 > n || !m_vecControlNode[i + 1] || m_vecControlNode[i + 1]->m_fTime <= 0.0f)
            sample = NodePos(n - 2);
        else
            sample = CurvePoint(i, double(t) / double(m_vecControlNode[i + 1]->m_fTime));
        // New samples go in at the front, so the latest time comes first in the list.
        if (samples) *samples->PushFront() = sample;
        t += step;
    }
    if (samples && samples->IsEmpty()) samples->PushBack(NodePos(n - 2));
    return outPosition = sample;
    K_GUARD_END(u"KScenePath::GetTimeToPos")
}

// ---- the record ------------------------------------------------------------------

int KScenePath::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (KActor::SaveActorProperties(archive) != 0) return -1;
    archive->SaveU32(uint32_t(m_eControllType));
    archive->SaveU32(uint32_t(m_eRotationMode));
    archive->KWStringSave(m_strActorName);
    archive->SaveU32(uint32_t(m_bRepeat));
    // Null nodes are left out of the count as well as the body; otherwise the reader would expect
    // more nodes than follow.
    uint32_t count = 0;
    for (KScenePathControlNode* node : m_vecControlNode)
        if (node) ++count;
    archive->SaveU32(count);
    for (KScenePathControlNode* node : m_vecControlNode) {
        if (!node) continue;
        archive->SaveF32(node->m_Pos.x);
        archive->SaveF32(node->m_Pos.y);
        archive->SaveF32(node->m_Pos.z);
        archive->SaveI32(node->m_Rot.roll);
        archive->SaveI32(node->m_Rot.pitch);
        archive->SaveI32(node->m_Rot.yaw);
        archive->SaveF32(node->m_fTime);
        archive->SaveI32(node->m_nSubdivision);
        archive->SaveU32(uint32_t(node->m_bTriggerScript));
        archive->KWStringSave(node->m_strScript);
    }
    return 0;
    K_GUARD_END(u"KScenePath::SaveActorProperties")
}

// Reads what SaveActorProperties wrote. The settings are stored once the header and count have
// passed their checks. A failure among the nodes returns -1 but keeps the nodes made so far, which
// Destroy cleans up. Nodes are appended to the list, not put in place of existing ones.
int KScenePath::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (KActor::LoadActorProperties(archive) != 0) return -1;
    auto refuse = [&](const char16_t* why) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KScenePath::LoadActorProperties %s: %s\n",
                                            m_ActorName.c_str(), why);
        return -1;
    };
    uint32_t controll = 0, rotation = 0, repeat = 0, count = 0;
    KBasicString actorName;
    if (!archive->LoadU32(controll) || !archive->LoadU32(rotation) || archive->KWStringLoadChecked(actorName) != 0 ||
        !archive->LoadU32(repeat) || !archive->LoadU32(count))
        return refuse(u"the record is cut short");
    // Tests the count before any node is made, so a damaged count cannot spawn huge numbers of
    // actors. A node takes at least 40 bytes, so three nodes need 120 left. The product is formed
    // in 64 bits because a 32-bit one could overflow.
    if (int64_t(count) * kScenePathMinNodeBytes > archive->RemainingLoadBytes())
        return refuse(u"more nodes than the record holds");
    m_eControllType = int32_t(controll);
    m_eRotationMode = int32_t(rotation);
    m_strActorName = actorName;
    m_bRepeat = int32_t(repeat);
    for (uint32_t k = 0; k < count; ++k) {
        KVector3 pos;
        KRotation rot;
        if (!archive->LoadF32(pos.x) || !archive->LoadF32(pos.y) || !archive->LoadF32(pos.z) ||
            !archive->LoadI32(rot.roll) || !archive->LoadI32(rot.pitch) || !archive->LoadI32(rot.yaw))
            return refuse(u"a node is cut short");
        KScenePathControlNode* node = nullptr;
        // With an active level the node is spawned into it as an actor. Without one it is a bare
        // object, and its place is written directly.
        if (g_pActiveLevel) {
            node = static_cast<KScenePathControlNode*>(g_pActiveLevel->SpawnKActor(
                KRUNTIME_CLASS(KScenePathControlNode), pos, rot, g_bEditorMode ? 1 : 0, 1, 0));
        } else if ((node = static_cast<KScenePathControlNode*>(
                        KObject::CreateObject(KRUNTIME_CLASS(KScenePathControlNode))))) {
            node->m_Pos = pos;
            node->m_Rot = rot;
        }
        if (!node) return refuse(u"no node could be made");
        // The node joins the list before the rest of its data is read, so the path can still
        // destroy it if the record ends here.
        m_vecControlNode.PushBack(node);
        float time = 0.0f;
        int32_t subdivision = 0;
        uint32_t trigger = 0;
        KBasicString script;
        if (!archive->LoadF32(time) || !archive->LoadI32(subdivision) || !archive->LoadU32(trigger) ||
            archive->KWStringLoadChecked(script) != 0)
            return refuse(u"a node is cut short");
        node->m_fTime = time;
        node->m_nSubdivision = subdivision;
        node->m_bTriggerScript = int32_t(trigger);
        node->m_strScript = script;
    }
    return 0;
    K_GUARD_END(u"KScenePath::LoadActorProperties")
}
