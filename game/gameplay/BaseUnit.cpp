/*
 * Shows a grid unit in the scene by deriving its entity's place, facing and animation speed from
 * cell, direction and progress. GetPosition computes the place and UpdateEntityPositions copies it
 * to the entity and the overlay, so it has to follow any outside change to CellX, CellY or
 * Progress. SetDirection adjusts the animation speed itself, while a change to Frozen needs a call
 * to UpdateAnimationSpeed.
 */
#include "game/gameplay/BaseUnit.hpp"

#include <cmath>

#include "Common/MathQuaternion.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/res/QMesh.hpp"

BaseUnit::BaseUnit(::Scene* scene, std::uint32_t cellX, std::uint32_t cellY, Direction direction, float baseY,
                   float size, res::QMesh* mesh, Material* const* materials, std::uint32_t materialCount)
    : CellX(cellX), CellY(cellY), m_Direction(direction), m_BaseY(baseY), m_Size(size), m_Scene(scene), m_Mesh(mesh),
      m_Materials(materials, materials + materialCount)
{
    // A constructor that throws gets no destructor call, so the lock is given back by hand when
    // the entity cannot be built.
    m_Mesh->Lock();
    try {
        m_Entity = std::make_unique<MeshEntity>(m_Mesh, m_Materials.data(), materialCount);
    } catch (...) {
        m_Mesh->Unlock();
        throw;
    }
    m_Scene->RegisterEntity(m_Entity.get());
    m_Scene->SetShadow(m_Entity.get(), HERO_SHADOW_HALFSIZE);
    m_Entity->Scale = m_Size;
    StartAnimation();
    m_Entity->Position = GetPosition();
    // Set directly, so a new unit faces its way at once, without the blended turn of SetDirection.
    m_Entity->Orientation = common::QuaternionRotationY(-DirectionYaw(m_Direction));
    m_Entity->WorldValid = false;
    UpdateAnimationSpeed();
}

BaseUnit::~BaseUnit()
{
    RemoveOverlay();
    // The scene was given a plain pointer, so the entity leaves it before being deleted. The mesh
    // is unlocked last because the entity was built on it.
    m_Scene->UnregisterEntity(m_Entity.get());
    m_Entity.reset();
    m_Mesh->Unlock();
}

common::VEC3 BaseUnit::GetPosition() const
{
    float x = static_cast<float>(CellX) + 0.5f;
    float z = static_cast<float>(CellY) + 0.5f;
    // Cell 3 with progress 0.25 towards +X gives x = 3.75. The ground height is then taken at the
    // moved point, not at the cell centre.
    x += static_cast<float>(DirectionDX(m_Direction)) * Progress;
    z += static_cast<float>(DirectionDZ(m_Direction)) * Progress;
    return {x, m_BaseY + m_Scene->GetGroundHeight(x, z), z};
}

void BaseUnit::UpdateEntityPositions()
{
    const common::VEC3 position = GetPosition();
    m_Entity->Position = position;
    // Code here that writes a Position also clears WorldValid; new code has to do the same.
    m_Entity->WorldValid = false;
    if (m_Overlay) {
        m_Overlay->Position = position;
        m_Overlay->WorldValid = false;
    }
}

void BaseUnit::SetDirection(Direction direction)
{
    if (direction == m_Direction)
        return;
    if (direction != DIRECTION_NONE)
        m_Entity->RotateTo(common::QuaternionRotationY(-DirectionYaw(direction)), ORIENTATION_BLEND_TIME);
    m_Direction = direction;
    UpdateAnimationSpeed();
}

void BaseUnit::SetOverlay(std::unique_ptr<::Entity> overlay)
{
    // The old overlay must leave the scene before the assignment deletes it.
    RemoveOverlay();
    m_Overlay = std::move(overlay);
    m_Scene->RegisterEntity(m_Overlay.get());
    m_Overlay->Position = GetPosition();
    m_Overlay->WorldValid = false;
}

void BaseUnit::RemoveOverlay()
{
    if (!m_Overlay)
        return;
    m_Scene->UnregisterEntity(m_Overlay.get());
    m_Overlay.reset();
}

void BaseUnit::Respawn(std::uint32_t cellX, std::uint32_t cellY)
{
    CellX = cellX;
    CellY = cellY;
    Progress = 0.0f;
    Active = true;
    StartAnimation();
    m_Entity->SetAnimationSpeed(STANDING_ANIM_SPEED_FACTOR);
    if (m_Direction != DIRECTION_NONE) {
        m_Direction = DIRECTION_NONE;
        UpdateAnimationSpeed();
    }
    UpdateEntityPositions();
}

void BaseUnit::UpdateAnimationSpeed()
{
    float speed = 1.0f;
    // Tested first, so a frozen unit stays still even when it stands.
    if (Frozen)
        speed = 0.0f;
    else if (m_Direction == DIRECTION_NONE)
        speed = STANDING_ANIM_SPEED_FACTOR;
    m_Entity->SetAnimationSpeed(speed);
}

void BaseUnit::StartAnimation()
{
    // A mesh without animations shows its rest pose.
    const std::uint32_t index = m_Mesh->GetHeader().AnimationCount > 0 ? 0 : ANIM_NONE;
    m_Entity->SetAnimation(index, ANIM_LOOPED, 1.0f);
}

bool UnitsCollide(const BaseUnit& a, const BaseUnit& b)
{
    if (!a.Active || !b.Active)
        return false;
    // The position along a row or column, counting only moves along it.
    const auto along = [](std::uint32_t cell, const BaseUnit& unit, Direction minus, Direction plus) {
        float p = static_cast<float>(cell) + 0.5f;
        if (unit.GetDirection() == plus)
            p += unit.Progress;
        else if (unit.GetDirection() == minus)
            p -= unit.Progress;
        return p;
    };
    // A unit leaving column 2 for +X at progress 0.5 is at 3.0, which is 0.5 from one standing in
    // column 3. Two units on the same cell are compared here, by x alone.
    if (a.CellY == b.CellY)
        return std::fabs(along(a.CellX, a, DIRECTION_MINUS_X, DIRECTION_PLUS_X) -
                         along(b.CellX, b, DIRECTION_MINUS_X, DIRECTION_PLUS_X)) <= COLLISION_RADIUS;
    if (a.CellX == b.CellX)
        return std::fabs(along(a.CellY, a, DIRECTION_MINUS_Z, DIRECTION_PLUS_Z) -
                         along(b.CellY, b, DIRECTION_MINUS_Z, DIRECTION_PLUS_Z)) <= COLLISION_RADIUS;
    // Units that share neither row nor column do not collide, even when both head for the same
    // cell.
    return false;
}
