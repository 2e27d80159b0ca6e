// The kind of entity a scene keeps in its own list and draws last, after the
// blended ones, without culling; no text entity of its own is defined yet.
#pragma once

#include "game/engine/Entity.hpp"

class TextEntity : public Entity {};
