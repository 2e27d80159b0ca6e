/*
 * Draws a mesh as a material entity, with optional keyframe animation and smooth turning. Update
 * advances the turn and up to two running animations by the game timer; a queued animation
 * replaces the current one at the end of its cycle, and the old one may fade out meanwhile. At
 * draw time BeginDraw uses that state to write a skinned mesh's vertices into the shared skinning
 * buffer, or binds the mesh's own buffer, and DrawPart issues one call per subset. The mesh stays
 * locked from construction to destruction.
 */
#include "game/engine/MeshEntity.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <d3d9.h>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/MathQuaternion.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "game/res/QMesh.hpp"

namespace {

const wchar_t* const SOURCE = L"MeshEntity";
const DWORD MESH_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
const UINT SKINNED_STRIDE = sizeof(res::QMESH_SKINNED_VERTEX);

// The entity and the mesh use different markers for no animation, so the value is translated
// before each mesh call.
std::int32_t ToMeshIndex(std::uint32_t index)
{
    return index == ANIM_NONE ? res::QMESH_NO_ANIMATION : static_cast<std::int32_t>(index);
}

} // namespace

MeshEntity::MeshEntity(res::QMesh* mesh, Material* material) : MaterialEntity(material), m_Mesh(mesh)
{
    LockMesh();
}

MeshEntity::MeshEntity(res::QMesh* mesh, Material* const* materials, std::uint32_t count)
    : MaterialEntity(materials, count), m_Mesh(mesh)
{
    LockMesh();
}

MeshEntity::~MeshEntity()
{
    m_Mesh->Unlock();
}

void MeshEntity::LockMesh()
{
    m_Mesh->Lock();
    const res::QMESH_HEADER& header = m_Mesh->GetHeader();
    // Every frame writes all the skinned vertices in one batch of the shared buffer.
    if (header.IsSkinned() && header.VertexCount > ENGINE_SKINNING_VB_CAPACITY) {
        // The destructor does not run for a constructor that throws, so the lock must be given
        // back here.
        m_Mesh->Unlock();
        throw common::Error((common::Formatter(L"MeshEntity::MeshEntity: The skinned mesh \"#\" has # vertices, more "
                                               L"than the # of \"Engine_SkinningVB\".") %
                             m_Mesh->GetName() % header.VertexCount % ENGINE_SKINNING_VB_CAPACITY)
                                .str(),
                            SOURCE, __LINE__);
    }
    Radius = header.Radius;
}

// Switches at once, dropping any queued animation and any fade in progress. With ANIM_NONE the
// skinned mesh goes back to its rest pose.
void MeshEntity::SetAnimation(std::uint32_t index, std::uint32_t flags, float speed)
{
    m_Previous.Index = ANIM_NONE;
    m_Queued.Index = ANIM_NONE;
    m_Current.Index = index;
    if (index != ANIM_NONE) {
        m_Current.Time = 0.0f;
        m_Current.Flags = flags;
        m_Current.Speed = speed;
    }
}

// Holds one entry, so a second call replaces the first. It takes effect only while another
// animation is current, because Update looks at the queue after that check.
void MeshEntity::QueueAnimation(std::uint32_t index, std::uint32_t flags, float speed, float time)
{
    m_Queued = {index, time, speed, flags};
}

// Applies to later switches; a fade already running keeps the length it copied when it began.
void MeshEntity::SetCrossFade(bool on, float duration)
{
    m_CrossFade = on;
    m_CrossFadeDuration = duration;
}

void MeshEntity::RotateTo(const common::QUATERNION& target, float duration)
{
    if (duration <= 0.0f) {
        m_Turning = false;
        return;
    }
    const float now = g_GameTimer.GetTotal();
    common::QUATERNION start = Orientation;
    if (m_Turning) {
        // A turn whose times coincide in float has reached its target.
        const float span = m_TurnEndTime - m_TurnStartTime;
        const float t = span > 0.0f ? std::clamp((now - m_TurnStartTime) / span, 0.0f, 1.0f) : 1.0f;
        start = common::QuaternionSlerp(m_TurnStart, m_TurnTarget, t);
    }
    m_Turning = true;
    m_TurnStartTime = now;
    m_TurnEndTime = now + duration;
    m_TurnStart = start;
    m_TurnTarget = target;
}

// Maps running time to a time on the keyframe track. For a looped ping-pong of length 2 the cycle
// is 4: time 5 wraps to 1 and plays forwards at 1, while time 7 wraps to 3 and plays backwards at
// 2 * 2 - 3 = 1. Without ANIM_LOOPED the time is not wrapped.
float MeshEntity::WrapAnimTime(float time, std::uint32_t flags, float length)
{
    if ((flags & ANIM_LOOPED) != 0) {
        const float cycle = length * ((flags & ANIM_PING_PONG) != 0 ? 2.0f : 1.0f);
        // An animation without length has one pose: its first keyframe.
        time = cycle > 0.0f ? std::fmod(time, cycle) : 0.0f;
    }
    if ((flags & ANIM_REVERSED) != 0)
        return length - time;
    if ((flags & ANIM_PING_PONG) != 0)
        return time <= length ? time : 2.0f * length - time;
    return time;
}

float MeshEntity::GetLength(const ANIMATION_SLOT& slot) const
{
    return m_Mesh->GetAnimation(ToMeshIndex(slot.Index)).Duration;
}

float MeshEntity::GetPoseTime(const ANIMATION_SLOT& slot) const
{
    return WrapAnimTime(slot.Time, slot.Flags, GetLength(slot));
}

void MeshEntity::Update()
{
    const float now = g_GameTimer.GetTotal();
    const float dt = g_GameTimer.GetDelta();
    if (m_Turning) {
        const float span = m_TurnEndTime - m_TurnStartTime;
        if (now < m_TurnEndTime && span > 0.0f) {
            const float t = (now - m_TurnStartTime) / span;
            // The cubic eases the turn in and out: t = 0.25 gives 2.5 * 0.0625 = 0.156, and t =
            // 0.5 gives 0.5.
            Orientation = common::QuaternionSlerp(m_TurnStart, m_TurnTarget, (3.0f - 2.0f * t) * t * t);
        } else {
            // Setting the target itself ends the turn exactly, whatever the length of the last
            // frame.
            Orientation = m_TurnTarget;
            m_Turning = false;
        }
        // Orientation has changed, so a world matrix built from the old one must not be reused.
        WorldValid = false;
    }

    if (m_Current.Index == ANIM_NONE)
        return;
    m_Current.Time += dt * m_Current.Speed;
    if (m_Queued.Index != ANIM_NONE) {
        // A ping-pong cycle runs there and back, so with length 2 the queued animation waits until
        // the time passes 4.
        const float cycle = GetLength(m_Current) * ((m_Current.Flags & ANIM_PING_PONG) != 0 ? 2.0f : 1.0f);
        if (m_Current.Time > cycle) {
            if (m_CrossFade) {
                // The old slot has to be saved before the queued one overwrites it. It keeps its
                // time and speed, so it goes on moving while it fades.
                m_Previous = m_Current;
                m_CrossFadeElapsed = 0.0f;
                m_CrossFadeLength = m_CrossFadeDuration;
            }
            m_Current = m_Queued;
            m_Queued.Index = ANIM_NONE;
        }
    }
    if (m_Previous.Index != ANIM_NONE) {
        m_Previous.Time += m_Previous.Speed * dt;
        m_CrossFadeElapsed += dt;
        // Ending the fade once elapsed exceeds the length keeps the blend factor from passing 1.
        if (m_CrossFadeLength < m_CrossFadeElapsed)
            m_Previous.Index = ANIM_NONE;
    }
}

std::uint32_t MeshEntity::GetPartCount()
{
    return static_cast<std::uint32_t>(m_Mesh->GetSubsets().size());
}

// Called once before the parts, so a skinned mesh is posed and copied once per draw however many
// subsets it has.
void MeshEntity::BeginDraw()
{
    IDirect3DDevice9* dev = frame::Dev;
    if (m_Mesh->GetHeader().IsSkinned()) {
        WriteSkinnedVertices();
        dev->SetStreamSource(0, g_EngineBuffers->GetSkinningVB()->GetBuffer(), 0, SKINNED_STRIDE);
    } else {
        dev->SetStreamSource(0, m_Mesh->GetVertexBuffer(), 0, m_Mesh->GetVertexSize());
    }
    dev->SetIndices(m_Mesh->GetIndexBuffer());
    dev->SetFVF(MESH_FVF);
}

void MeshEntity::WriteSkinnedVertices()
{
    if (g_EngineBuffers == nullptr)
        throw common::Error(L"MeshEntity::BeginDraw: The engine buffers do not exist.", SOURCE, __LINE__);
    const std::uint32_t count = m_Mesh->GetHeader().VertexCount;
    res::D3dVertexBuffer::Locker locker(g_EngineBuffers->GetSkinningVB(), false, count);
    // The batch can start anywhere in the shared buffer, while the mesh's indices count from its
    // own first vertex; DrawPart adds this offset as the base vertex.
    m_SkinnedFirstVertex = locker.GetFirstVertex();
    const float interval = g_EngineBuffers->AnimInterval;
    const res::QMESH_SKINNED_VERTEX* vertices = nullptr;
    if (m_Current.Index == ANIM_NONE) {
        vertices = m_Mesh->GetRestPoseVertices();
    } else if (m_Previous.Index == ANIM_NONE) {
        // The interval is multiplied by the playback speed to turn real time into animation time:
        // at speed 2 the same interval covers twice as much of the track.
        vertices = m_Mesh->GetSkinnedVertices(m_Current.Speed * interval, ToMeshIndex(m_Current.Index),
                                              GetPoseTime(m_Current), res::QMESH_NO_ANIMATION, 0.0f, 0.0f);
    } else {
        // Elapsed over length runs from 0 (all the previous animation) to 1 (all the current one).
        const float blend = m_CrossFadeLength > 0.0f ? m_CrossFadeElapsed / m_CrossFadeLength : 1.0f;
        // During a fade the slower animation sets the interval, so speeds 1 and 2 use the interval
        // for 1. With 0.1 of 0.4 seconds elapsed the blend is 0.25.
        vertices = m_Mesh->GetSkinnedVertices(std::min(m_Previous.Speed, m_Current.Speed) * interval,
                                              ToMeshIndex(m_Previous.Index), GetPoseTime(m_Previous),
                                              ToMeshIndex(m_Current.Index), GetPoseTime(m_Current), blend);
    }
    // Copies exactly the number of vertices that was locked, whichever of the three poses was
    // chosen.
    std::memcpy(locker.GetData(), vertices, std::size_t{count} * SKINNED_STRIDE);
}

void MeshEntity::DrawPart(std::uint32_t part, Scene*)
{
    const res::QMESH_SUBSET& subset = *m_Mesh->GetSubsets()[part];
    const INT baseVertex = m_Mesh->GetHeader().IsSkinned() ? static_cast<INT>(m_SkinnedFirstVertex) : 0;
    // The start index counts indices, not triangles, so a subset whose first triangle is 10 starts
    // at index 30. LowestVertex is relative to the base vertex.
    frame::Dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, subset.LowestVertex, subset.VertexCount,
                                     subset.FirstTriangle * 3u, subset.TriangleCount);
    ++frame::g_DrawCalls;
    frame::g_Triangles += subset.TriangleCount;
}
