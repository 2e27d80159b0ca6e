// Anything a scene draws: a place, an orientation, a uniform scale and a
// bounding sphere. The scene registers entities without owning them.
#pragma once

#include "Common/MathTypes.hpp"

class Scene;

class Entity {
public:
    Entity();
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Once a frame from the scene's update; nothing by default.
    virtual void Update() {}
    virtual void Draw(Scene* scene) = 0;

    // Scale, then rotation, then translation; rebuilt when WorldValid is false.
    const common::MATRIX& GetWorldMatrix();

    // False: the scene neither draws nor culls the entity; it is still updated.
    bool Visible = true;
    // Also the centre of the bounding sphere and the point blended entities are sorted by.
    common::VEC3 Position{0.0f, 0.0f, 0.0f};
    common::QUATERNION Orientation{0.0f, 0.0f, 0.0f, 1.0f};
    float Scale = 1.0f;
    // Before scaling: the culling radius is Radius * Scale.
    float Radius = 0.0f;
    // Whoever changes Position, Orientation or Scale sets this to false.
    bool WorldValid = false;
    common::MATRIX World{};
};
