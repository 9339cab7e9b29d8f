/*
 * Moves, turns and scales a static mesh by itself, frame by frame, from settings that are edited
 * as properties or read from an archive. Tick lets CMobile advance its clocks by dt into a current
 * scale, angle and offset, then builds the world matrix from these three and last places the
 * attached emitters with the result, so the order of those calls matters. CMobile holds settings
 * and running state side by side, and the path and spiral movements share one offset and one
 * direction flag. Loading and the property callbacks use the same clamping and refresh steps,
 * which keep derived values in line with the settings.
 */
#include "actors/KMobileStaticMesh.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "actors/ActorManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "particles/KEmitterActor.h"

IMPLEMENT_KRUNTIME_CLASS(KMobileStaticMesh, KStaticMeshActor, 0)

// ---- CMobile -------------------------------------------------------------------------------

CMobile::CMobile() = default;

namespace {

// A clock folded back into [0, period) by a remainder (the same result as
// subtracting or adding the period until it fits, without the loop).
float MobileFold(float value, float period) {
    // fmod keeps the sign of the value, so a negative clock gets one period added: -0.2 with a
    // period of 2 gives 1.8. For a tiny negative remainder that sum can round up to the period
    // itself, which the last test turns into 0 to keep the result below the period. The period
    // must be above 0.
    float r = std::fmod(value, period);
    if (r < 0.0f) r += period;
    if (r >= period) r = 0.0f;
    return r;
}

}  // namespace

// Brings both angles into 1 to 360 degrees. A value that is too small becomes 360 and not 1, so
// 400 and 0.5 both end up as 360.
void CMobile::ClampAngles() {
    for (float* angle : {&m_fRotatedStartAngle, &m_fRotatedEndAngle}) {
        if (*angle > 360.0f) *angle = 360.0f;
        if (!(*angle >= 1.0f)) *angle = 360.0f;  // below 1, or NaN
    }
}

// Has to run after a change of the spiral's radius or height, because ComputeSpiral reads the
// height per radian derived here. A rise of 6 per circle becomes about 0.95 per radian. A base
// radius of 0, below 0 or NaN is replaced by 1.
void CMobile::RefreshSpiral() {
    m_fSprial_HeightPerRadian = m_fSprial_IncrHeightPerCircle / kFullTurn;
    if (!(m_fSprial_Radius > 0.0f)) m_fSprial_Radius = 1.0f;
    // Starting from the base radius makes the first speed ratio in ComputeSpiral 1.
    m_fSprial_CurRadius = m_fSprial_Radius;
}

// Runs a clock up and down between 0 and m_fScaleTime and maps it to a scale between 1 and
// m_fScaleRate. Returning false stops the whole step in Compute, so without a positive scale time
// the rotation and the movement stand still as well.
bool CMobile::ComputeScale(float dt) {
    if (!m_bScaleEnabled) {
        m_fCurScale = 1.0f;
        return true;
    }
    if (!(m_fScaleTime > 0.0f)) return false;
    m_fScaleCurTime += m_bScaleGrowing ? dt : -dt;
    if (!std::isfinite(m_fScaleCurTime)) m_fScaleCurTime = 0.0f;
    // At either end the clock is mirrored, so that time past the end counts in the other
    // direction. With a scale time of 2, growing from 1.9 by 0.3 gives 2.2, which folds to 0.2 and
    // becomes 1.8, now shrinking. Shrinking from 0.1 by 0.3 gives -0.2, which folds to 1.8 and
    // becomes 0.2, now growing.
    if (m_fScaleCurTime >= m_fScaleTime || m_fScaleCurTime < 0.0f) {
        m_fScaleCurTime = MobileFold(m_fScaleCurTime, m_fScaleTime);
        m_fScaleCurTime = m_fScaleTime - m_fScaleCurTime;
        m_bScaleGrowing = m_bScaleGrowing ? 0 : 1;
    }
    // With a rate of 3 and a time of 2, a clock of 1 gives 1 + 2 * 1 / 2 = 2. A rate below 1 makes
    // the mesh shrink first by the same formula.
    m_fCurScale = 1.0f + (m_fScaleRate - 1.0f) * m_fScaleCurTime / m_fScaleTime;
    return true;
}

// Advances the angle, in radians, inside the range from s to e. As in ComputeScale, false ends the
// step before any movement; here that happens when the seconds per turn are not above 0.
bool CMobile::ComputeRotation(float dt) {
    if (!m_bRotationEnabled) {
        m_fCurAngle = 0.0f;
        return true;
    }
    const float e = m_fRotatedEndAngle * kOneDegree;
    // Start angles count from 1, so a start of 1 means 0 degrees, and the settings 1 to 360 cover
    // a full turn.
    const float s = std::max(m_fRotatedStartAngle - 1.0f, 0.0f) * kOneDegree;
    if (!(m_fRotateSpeed > 0.0f)) return false;
    if (!(e > s)) {
        // No range to turn in: the angle holds at the start.
        m_fCurAngle = s;
        return true;
    }
    // An angle outside the range, for instance after the range was edited, restarts at s. The
    // negated test catches NaN too.
    if (!(m_fCurAngle >= s) || m_fCurAngle >= e) m_fCurAngle = s;
    // Only a swinging rotation keeps its own direction between calls. Otherwise an edit of
    // m_bClockwise takes effect at the next step.
    if (!m_bRotateBack) m_bCurClockwise = m_bClockwise;
    // m_fRotateSpeed is the time for one turn, so a larger value turns more slowly: at 4, a dt of
    // 1 moves the angle by a quarter turn.
    float step = dt / m_fRotateSpeed * kFullTurn;
    if (m_bRhythmRotate && m_bRotateBack) {
        // The inner term is the distance to the nearer of angle 0 and the full turn. Close to them
        // the step shrinks, down to 0.5 / 2.14 or about 0.23 of its size at angle 0, and farther
        // away min holds it at the normal speed. The added 0.5 keeps the step from reaching 0
        // there, where the angle would get stuck.
        const float v = (kHalfTurn - std::fabs(kHalfTurn - m_fCurAngle) + 0.5f) / 2.14151930809021f;
        step *= std::min(v, 1.0f);
    }
    const bool increasing = m_bCurClockwise != 0;
    m_fCurAngle += increasing ? step : -step;
    if (!std::isfinite(m_fCurAngle)) m_fCurAngle = s;
    if (m_fCurAngle < s || m_fCurAngle >= e) {
        const float span = e - s;
        if (increasing) {
            if (m_fCurAngle >= e) m_fCurAngle = MobileFold(m_fCurAngle, e);
        } else if (m_fCurAngle < s) {
            m_fCurAngle = s + MobileFold(m_fCurAngle - s, span);
        }
        // A swinging rotation turns round at the end of the range. With e at 360 degrees, an
        // increasing angle that reaches 370 folds to 10 and is set to 350, and the direction
        // flips. Without swinging the angle simply wraps: in a range of 0 to 360, decreasing from
        // 5 by 10 gives 355.
        if (m_bRotateBack) {
            if (increasing)
                m_fCurAngle = e - m_fCurAngle;
            else
                m_fCurAngle -= span;
            m_bCurClockwise = m_bCurClockwise ? 0 : 1;
        }
    }
    return true;
}

// Walks from node to node in a straight line. A moved distance of exactly 0 is the signal that a
// segment is finished, and the next call then picks a new one before it moves. With fewer than 2
// nodes nothing changes and the last offset stays.
void CMobile::ComputePath(float dt) {
    // If returning is switched off on the way back, the path runs forward again.
    if (!m_bMoveBack) m_bForward = 1;
    int32_t n = m_cNumOfPathNode;
    if (n < 2) return;
    // The node count is also corrected in the field, so that later indexing stays within
    // m_v3dPathNode.
    if (n > kMaxPathNodes) m_cNumOfPathNode = int8_t(n = kMaxPathNodes);
    if (m_cCurNode < 0 || m_cCurNode >= n) {
        m_cCurNode = 0;
        m_cNextNode = 1;
    }
    if (m_fMovedDist == 0.0f) {
        // With 3 nodes and no return, segment 0 to 1 is followed by 1 to 2; then the current node
        // would be the last one, so the mesh jumps to node 0 and starts over. With return,
        // reaching node 2 reverses the flag and gives 2 to 1, then 1 to 0, then 0 to 1 again.
        if (m_bForward) {
            m_cCurNode = int8_t(m_cCurNode + 1);
            if (m_cCurNode < n - 1) {
                m_cNextNode = int8_t(m_cCurNode + 1);
            } else if (m_bMoveBack) {
                m_cCurNode = int8_t(n - 1);
                m_cNextNode = int8_t(n - 2);
                m_bForward = 0;
            } else {
                m_cCurNode = 0;
                m_cNextNode = 1;
            }
        } else {
            m_cCurNode = int8_t(m_cCurNode - 1);
            if (m_cCurNode > 0) {
                m_cNextNode = int8_t(m_cCurNode - 1);
            } else if (m_bMoveBack) {
                m_bForward = 1;
                m_cCurNode = 0;
                m_cNextNode = 1;
            } else {
                m_cCurNode = int8_t(n - 1);
                m_cNextNode = int8_t(n - 2);
            }
        }
        if (m_cNextNode < 0 || m_cNextNode >= n) m_cNextNode = int8_t(m_cCurNode == 0 ? 1 : 0);
        // Length and direction are worked out once per segment and kept until the next one, so an
        // edit of the target node shows only after the current segment ends.
        KVector3 d = m_v3dPathNode[m_cNextNode] - m_v3dPathNode[m_cCurNode];
        m_fSegmentLength = FastSqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        d.Normalize();
        m_v3dSegmentDir = d;
    }
    // The property's speed is in metres per second and one unit of length is 10 cm, hence the
    // factor 10: a speed of 2 over 0.1 seconds moves 2 units.
    m_fMovedDist += m_fMoveSpeed * 10.0f * dt;
    if (!std::isfinite(m_fMovedDist)) m_fMovedDist = 0.0f;
    m_v3dOffset = m_v3dPathNode[m_cCurNode] + m_v3dSegmentDir * m_fMovedDist;
    // Reaching the end only resets the distance, since the offset for this step is already set.
    // Distance beyond the node is not carried over into the next segment. Two equal nodes give a
    // length of 0 and take one step.
    if (m_fMovedDist >= m_fSegmentLength - 0.001f) m_fMovedDist = 0.0f;
}

// Advances an angle from 0 to a full turn within the current circle and counts circles from 0 to
// m_nSprial_NumOfCircles - 1. Radius and height both follow from the angle and the circle number.
void CMobile::ComputeSpiral(float dt) {
    // A current radius of 0 (a radius step that cancels the base) keeps the
    // base speed instead of dividing by zero.
    const float ratio = (m_fSprial_CurRadius != 0.0f && std::isfinite(m_fSprial_CurRadius))
                            ? m_fSprial_Radius / m_fSprial_CurRadius
                            : 1.0f;
    // The ratio slows the turning as the radius grows: with a base of 10 and a current radius of
    // 20 the angle moves half as far. The radius used is the one left by the previous step.
    const float step = m_fSprial_Speed * dt * ratio;
    m_fSprial_CurAngle += m_bForward ? step : -step;
    if (!std::isfinite(m_fSprial_CurAngle)) m_fSprial_CurAngle = 0.0f;
    // The comparison is strict, so an angle set to exactly a full turn for the way down does not
    // count as another finished circle.
    if (m_fSprial_CurAngle > kFullTurn) {
        m_nSprial_CurCircle += 1;
        if (m_nSprial_CurCircle < m_nSprial_NumOfCircles) {
            m_fSprial_CurAngle = 0.0f;
        } else if (m_bSprial_MoveBack) {
            m_fSprial_CurAngle = kFullTurn;
            m_nSprial_CurCircle = m_nSprial_NumOfCircles - 1;
            m_bForward = 0;
        } else {
            m_nSprial_CurCircle = 0;
            m_bForward = 1;
            m_fSprial_CurAngle = 0.0f;
        }
    }
    // The mirror of the case above, for the way down. Without m_bSprial_MoveBack the descent
    // starts again at the top of the last circle.
    if (m_fSprial_CurAngle < 0.0f) {
        m_nSprial_CurCircle -= 1;
        if (m_nSprial_CurCircle >= 0) {
            m_fSprial_CurAngle = kFullTurn;
        } else if (m_bSprial_MoveBack) {
            m_fSprial_CurAngle = 0.0f;
            m_nSprial_CurCircle = 0;
            m_bForward = 1;
        } else {
            m_nSprial_CurCircle = m_nSprial_NumOfCircles - 1;
            m_fSprial_CurAngle = kFullTurn;
            m_bForward = 0;
        }
    }
    // The base radius counts once per circle and m_fSprial_IncrRadius once per radian. With a base
    // of 10 and an increase of 2, one radian into circle 1 gives 10 * 2 + 2 * 1 = 22. The height
    // is continuous: with 6 per circle, half way through circle 1 it is 6 + 3 = 9.
    m_fSprial_CurRadius =
        m_fSprial_Radius * float(m_nSprial_CurCircle + 1) + m_fSprial_IncrRadius * m_fSprial_CurAngle;
    m_v3dOffset = KVector3{m_fSprial_CurRadius * KGlobalMath::KCosRadian(m_fSprial_CurAngle),
                           m_fSprial_CurRadius * KGlobalMath::KSinRadian(m_fSprial_CurAngle),
                           m_fSprial_IncrHeightPerCircle * float(m_nSprial_CurCircle) +
                               m_fSprial_HeightPerRadian * m_fSprial_CurAngle};
}

// Scale and rotation fall back to 1 and 0 when switched off, but a switched-off movement leaves
// m_v3dOffset as it was, so the mesh stays where it had got to.
void CMobile::Compute(KActor*, double dt) {
    K_GUARD_BEGIN
    const float step = float(dt);
    if (!ComputeScale(step)) return;
    if (!ComputeRotation(step)) return;
    if (!m_bMoveEnabled) return;
    if (m_eMoveKind == MOVE_PATH)
        ComputePath(step);
    else
        ComputeSpiral(step);
    K_GUARD_END(u"CMobile::Compute")
}

// Writes the settings without the running state, in exactly the order in which LoadActorProperties
// reads them. No field carries a tag, so a change here needs the same change there.
int CMobile::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    archive->SaveF32(m_fScaleRate);
    archive->SaveF32(m_fScaleTime);
    archive->SaveU8(m_bScaleEnabled);
    archive->SaveU8(m_bRotationEnabled);
    archive->SaveU8(m_bClockwise);
    archive->SaveF32(m_v3dRotateAxis.x);
    archive->SaveF32(m_v3dRotateAxis.y);
    archive->SaveF32(m_v3dRotateAxis.z);
    archive->SaveF32(m_fRotateSpeed);
    archive->SaveU8(m_bRhythmRotate);
    archive->SaveU8(m_bRotateBack);
    archive->SaveU8(m_bMoveEnabled);
    archive->SaveF32(m_fRotatedStartAngle);
    archive->SaveF32(m_fRotatedEndAngle);
    archive->SaveI32(m_eMoveKind);
    archive->SaveF32(m_fMoveSpeed);
    // All nodes are written whatever the node count is, which keeps the record's length fixed.
    for (const KVector3& node : m_v3dPathNode) {
        archive->SaveF32(node.x);
        archive->SaveF32(node.y);
        archive->SaveF32(node.z);
    }
    archive->SaveU8(uint8_t(m_cNumOfPathNode));
    archive->SaveU8(m_bMoveBack);
    archive->SaveI32(m_nSprial_NumOfCircles);
    archive->SaveF32(m_fSprial_IncrRadius);
    archive->SaveF32(m_fSprial_Radius);
    archive->SaveF32(m_fSprial_IncrHeightPerCircle);
    archive->SaveF32(m_fSprial_Speed);
    archive->SaveU8(m_bSprial_MoveBack);
    return 0;
    K_GUARD_END(u"CMobile::SaveActorProperties")
}

// Reads what SaveActorProperties wrote. Since a fresh CMobile replaces this one on success, the
// clocks, the angle and the position on the path or spiral restart as well.
int CMobile::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    CMobile r;  // read into a copy: a short record changes nothing
    uint8_t nodes = 0;
    bool ok = archive->LoadF32(r.m_fScaleRate) && archive->LoadF32(r.m_fScaleTime) &&
              archive->LoadU8(r.m_bScaleEnabled) && archive->LoadU8(r.m_bRotationEnabled) &&
              archive->LoadU8(r.m_bClockwise) && archive->LoadF32(r.m_v3dRotateAxis.x) &&
              archive->LoadF32(r.m_v3dRotateAxis.y) && archive->LoadF32(r.m_v3dRotateAxis.z) &&
              archive->LoadF32(r.m_fRotateSpeed) && archive->LoadU8(r.m_bRhythmRotate) &&
              archive->LoadU8(r.m_bRotateBack) && archive->LoadU8(r.m_bMoveEnabled) &&
              archive->LoadF32(r.m_fRotatedStartAngle) && archive->LoadF32(r.m_fRotatedEndAngle) &&
              archive->LoadI32(r.m_eMoveKind) && archive->LoadF32(r.m_fMoveSpeed);
    // Once ok is false the loops read nothing more, as && stops at the first failure.
    for (KVector3& node : r.m_v3dPathNode)
        ok = ok && archive->LoadF32(node.x) && archive->LoadF32(node.y) && archive->LoadF32(node.z);
    ok = ok && archive->LoadU8(nodes) && archive->LoadU8(r.m_bMoveBack) && archive->LoadI32(r.m_nSprial_NumOfCircles) &&
         archive->LoadF32(r.m_fSprial_IncrRadius) && archive->LoadF32(r.m_fSprial_Radius) &&
         archive->LoadF32(r.m_fSprial_IncrHeightPerCircle) && archive->LoadF32(r.m_fSprial_Speed) &&
         archive->LoadU8(r.m_bSprial_MoveBack);
    if (!ok) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CMobile::LoadActorProperties: the record is cut short\n");
        return -1;
    }
    // The count is not limited here but in ComputePath: 20 is cut to kMaxPathNodes there, and a
    // byte of 200 turns into -56, which counts as too few nodes to move.
    r.m_cNumOfPathNode = int8_t(nodes);
    // The editor's limits hold for records too.
    const float start = r.m_fRotatedStartAngle, end = r.m_fRotatedEndAngle, radius = r.m_fSprial_Radius;
    r.ClampAngles();
    if (start != r.m_fRotatedStartAngle || end != r.m_fRotatedEndAngle || !(radius > 0.0f))
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"CMobile::LoadActorProperties: angles %f to %f, spiral radius %f corrected\n",
                                            double(start), double(end), double(radius));
    // The height per radian is not part of the record and has to be derived before the first step.
    r.RefreshSpiral();
    *this = r;
    return 0;
    K_GUARD_END(u"CMobile::LoadActorProperties")
}

// ---- KMobileStaticMesh -----------------------------------------------------------------------

void KMobileStaticMesh::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_bScaleEnabled, u"是否放大縮小", CLASSVAR_BYTEBOOL, u"Mobile_Scale");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_fScaleRate, u"最大(小)比例", CLASSVAR_FLOAT, u"Mobile_Scale");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_fScaleTime, u"放大(小)時間(sec)", CLASSVAR_FLOAT, u"Mobile_Scale");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_bRotationEnabled, u"是否旋轉", CLASSVAR_BYTEBOOL, u"Mobile_Rotation");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_bClockwise, u"是否為順時鐘", CLASSVAR_BYTEBOOL, u"Mobile_Rotation");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_fRotateSpeed, u"旋轉速度(sec/圈)", CLASSVAR_FLOAT, u"Mobile_Rotation");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_bRotateBack, u"轉到底是否返回", CLASSVAR_BYTEBOOL, u"Mobile_Rotation");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_bRhythmRotate, u"是否使用韻律旋轉", CLASSVAR_BYTEBOOL,
               u"Mobile_Rotation");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_v3dRotateAxis, u"旋轉軸", CLASSVAR_VECTOR3, u"Mobile_Rotation");
    // Both angles go through the clamping callback, so an edit can't leave a value outside 1 to
    // 360.
    K_PROPERTY_CB(KMobileStaticMesh, m_oMobile.m_fRotatedStartAngle, u"旋轉起始角度", CLASSVAR_FLOAT,
                  u"Mobile_Rotation", &KMobileStaticMesh::KMobileCallBackFun);
    K_PROPERTY_CB(KMobileStaticMesh, m_oMobile.m_fRotatedEndAngle, u"旋轉結束角度", CLASSVAR_FLOAT,
                  u"Mobile_Rotation", &KMobileStaticMesh::KMobileCallBackFun);
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_bMoveEnabled, u"是否移動", CLASSVAR_BYTEBOOL, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_eMoveKind, u"移動方式", CLASSVAR_SELECTION, u"Mobile_Move");
    props->AddSelEnumName(u"KMobileStaticMesh", u"m_oMobile.m_eMoveKind", u"路徑", CMobile::MOVE_PATH);
    props->AddSelEnumName(u"KMobileStaticMesh", u"m_oMobile.m_eMoveKind", u"螺旋", CMobile::MOVE_SPIRAL);
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_fMoveSpeed, u"移動速度(m/sec)", CLASSVAR_FLOAT, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_bMoveBack, u"移到底是否返回", CLASSVAR_BYTEBOOL, u"Mobile_Move");
    // No callback limits this count when it is edited; ComputePath does so when it runs.
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_cNumOfPathNode, u"路徑數", CLASSVAR_BYTE, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_v3dPathNode[0], u"路徑[0]", CLASSVAR_VECTOR3, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_v3dPathNode[1], u"路徑[1]", CLASSVAR_VECTOR3, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_v3dPathNode[2], u"路徑[2]", CLASSVAR_VECTOR3, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_v3dPathNode[3], u"路徑[3]", CLASSVAR_VECTOR3, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_v3dPathNode[4], u"路徑[4]", CLASSVAR_VECTOR3, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_v3dPathNode[5], u"路徑[5]", CLASSVAR_VECTOR3, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_v3dPathNode[6], u"路徑[6]", CLASSVAR_VECTOR3, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_v3dPathNode[7], u"路徑[7]", CLASSVAR_VECTOR3, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_nSprial_NumOfCircles, u"要螺旋幾圈", CLASSVAR_INT, u"Mobile_Move");
    // These three settings share a callback because the spiral's height per radian and current
    // radius are derived from them.
    K_PROPERTY_CB(KMobileStaticMesh, m_oMobile.m_fSprial_IncrRadius, u"每圈增加的半徑(單位/10cm)", CLASSVAR_FLOAT,
                  u"Mobile_Move", &KMobileStaticMesh::SetComputeData);
    K_PROPERTY_CB(KMobileStaticMesh, m_oMobile.m_fSprial_Radius, u"基本半徑(單位/10cm)", CLASSVAR_FLOAT,
                  u"Mobile_Move", &KMobileStaticMesh::SetComputeData);
    K_PROPERTY_CB(KMobileStaticMesh, m_oMobile.m_fSprial_IncrHeightPerCircle, u"每圈增加的高度(10cm)", CLASSVAR_FLOAT,
                  u"Mobile_Move", &KMobileStaticMesh::SetComputeData);
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_fSprial_Speed, u"速度", CLASSVAR_FLOAT, u"Mobile_Move");
    K_PROPERTY(KMobileStaticMesh, m_oMobile.m_bSprial_MoveBack, u"是否退回", CLASSVAR_BYTEBOOL, u"Mobile_Move");
    K_GUARD_END(u"KMobileStaticMesh::class_PropertiesSetup")
}

// The cast is unchecked, so this may only be registered for properties of KMobileStaticMesh.
void KMobileStaticMesh::KMobileCallBackFun(KObject* object) {
    K_GUARD_BEGIN
    if (auto* actor = static_cast<KMobileStaticMesh*>(object)) actor->m_oMobile.ClampAngles();
    K_GUARD_END(u"KMobileStaticMesh::KMobileCallBackFun")
}

void KMobileStaticMesh::SetComputeData(KObject* object) {
    K_GUARD_BEGIN
    if (!object) K_FATAL_ASSERT(u"src\\KMobileStaticMesh", 404, u"Fatal error!!");
    static_cast<KMobileStaticMesh*>(object)->m_oMobile.RefreshSpiral();
    K_GUARD_END(u"KMobileStaticMesh::SetComputeData")
}

void KMobileStaticMesh::Destroy() {
    K_GUARD_BEGIN
    KStaticMeshActor::Destroy();
    K_GUARD_END(u"KMobileStaticMesh::Destroy")
}

void KMobileStaticMesh::InitProperties() {
    K_GUARD_BEGIN
    KStaticMeshActor::InitProperties();
    K_GUARD_END(u"KMobileStaticMesh::InitProperties")
}

void KMobileStaticMesh::SetupProperties() {
    K_GUARD_BEGIN
    KStaticMeshActor::SetupProperties();
    K_GUARD_END(u"KMobileStaticMesh::SetupProperties")
}

void KMobileStaticMesh::Tick(double dt) {
    K_GUARD_BEGIN
    KStaticMeshActor::Tick(dt);
    // The matrix needs this step's scale, angle and offset, and the emitters need the rotation
    // matrix stored while the world matrix is built. Another order would leave them one frame
    // behind.
    m_oMobile.Compute(this, dt);
    ComputeCurrentWorldMatrix();
    FollowAttachEmitters();
    K_GUARD_END(u"KMobileStaticMesh::Tick")
}

// Gives each live emitter the mesh's current scale and an offset that is turned and scaled like
// the mesh. m_Pos is left out, so this offset holds only the motion and the attachment point.
void KMobileStaticMesh::FollowAttachEmitters() {
    const CMobile& mobile = m_oMobile;
    for (SAttachEmitterData* data : m_vecpAttachEmitter) {
        if (!data || !data->m_pEmitter || data->m_pEmitter->IsDestroyed()) continue;
        const KVector3 turned = m_matMobileRotate.TransformPoint(data->m_vOffset);
        data->m_pEmitter->m_fExtraScale = mobile.m_fCurScale;
        data->m_pEmitter->m_vExtraOffset = mobile.m_v3dOffset + turned * mobile.m_fCurScale;
    }
}

// Vectors are rows here, with the translation in the last row, so a product applies its factors
// from left to right: scale, turn about the mobile axis, the actor's own rotation, then the
// position. Because the turn comes before m_matRotation, the axis is given in the mesh's own space
// and tilts with the actor.
void KMobileStaticMesh::ComputeCurrentWorldMatrix() {
    K_GUARD_BEGIN
    KMatrix scale;
    // The actor's size and the animated scale multiply: a size of 2 at a scale of 1.5 gives 3.
    scale.m[0][0] = m_vScaleSize.x * m_oMobile.m_fCurScale;
    scale.m[1][1] = m_vScaleSize.y * m_oMobile.m_fCurScale;
    scale.m[2][2] = m_vScaleSize.z * m_oMobile.m_fCurScale;
    m_matRotation.SetRotation(m_Rot);
    KVector3 axis = m_oMobile.m_v3dRotateAxis;
    axis.Normalize();
    KMatrix work, turn;
    KMatrix::SetRotationAxis(work, turn, axis, m_oMobile.m_fCurAngle);
    KMatrix translate;
    const KVector3 at = m_Pos + m_oMobile.m_v3dOffset;
    translate.m[3][0] = at.x;
    translate.m[3][1] = at.y;
    translate.m[3][2] = at.z;
    // Kept without scale and translation because FollowAttachEmitters applies those to the
    // attachment offsets itself.
    m_matMobileRotate = turn * m_matRotation;
    m_matWorld = scale * m_matMobileRotate * translate;
    K_GUARD_END(u"KMobileStaticMesh::ComputeCurrentWorldMatrix")
}

int KMobileStaticMesh::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    KStaticMeshActor::Render(viewport, lights, pass);
    return 0;
    K_GUARD_END(u"KMobileStaticMesh::Render")
}

// Tests the ray against the collision box and not the mesh's triangles. The two unnamed parameters
// have no influence.
int KMobileStaticMesh::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                                      KVector3& outPoint, float, int32_t, KVector3& outNormal) {
    K_GUARD_BEGIN
    return CheckIntersectCollisionBox(origin, direction, outDistance, outPoint, outNormal);
    K_GUARD_END(u"KMobileStaticMesh::CheckIntersect")
}

int KMobileStaticMesh::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    KStaticMeshActor::SaveActorProperties(archive);
    m_oMobile.SaveActorProperties(archive);
    return 0;
    K_GUARD_END(u"KMobileStaticMesh::SaveActorProperties")
}

int KMobileStaticMesh::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    // The base part comes first, as in SaveActorProperties. If the mobile part then fails, the
    // base values that were read stay in place.
    if (KStaticMeshActor::LoadActorProperties(archive) != 0) return -1;
    if (m_oMobile.LoadActorProperties(archive) != 0) return -1;
    SetupCollectionData(10.0f, 10.0f);
    return 0;
    K_GUARD_END(u"KMobileStaticMesh::LoadActorProperties")
}
