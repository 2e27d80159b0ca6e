/*
 * Builds and caches an entity's world matrix.
 */
#include "game/engine/Entity.hpp"

#include "Common/MathMatrix.hpp"

Entity::Entity() = default;

Entity::~Entity() = default;

const common::MATRIX& Entity::GetWorldMatrix()
{
    if (!WorldValid) {
        // The leftmost factor applies first, so the translation is neither scaled nor rotated.
        World = common::MatrixScaling(Scale) * common::MatrixFromQuaternion(Orientation) *
                common::MatrixTranslation(Position.x, Position.y, Position.z);
        WorldValid = true;
    }
    return World;
}
