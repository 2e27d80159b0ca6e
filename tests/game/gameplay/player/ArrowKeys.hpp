// The arrow keys as the gameplay screen reads them: fixed, or relative to the
// camera heading while the camera turns with the hero.
#pragma once

#include <cstdint>

#include <SDL.h>
#include <windows.h>

#include "game/gameplay/Direction.hpp"

namespace playertest {

// The direction an arrow key gives; none for another key.
Direction DirectionOfArrowKey(std::uint32_t vk, Direction heading, bool rotating);
// The arrow key that gives the direction.
std::uint32_t ArrowKeyFor(Direction wanted, Direction heading, bool rotating);

// What the keyboard sends through SDL for each arrow key.
struct ARROW_KEY_EVENT {
    std::uint32_t Vk;
    SDL_Scancode Scancode;
    SDL_Keycode Sym;
    // SDL's name of the key.
    const char* Name;
};
inline constexpr ARROW_KEY_EVENT ARROW_KEY_EVENTS[] = {{VK_LEFT, SDL_SCANCODE_LEFT, SDLK_LEFT, "Left"},
                                                       {VK_RIGHT, SDL_SCANCODE_RIGHT, SDLK_RIGHT, "Right"},
                                                       {VK_UP, SDL_SCANCODE_UP, SDLK_UP, "Up"},
                                                       {VK_DOWN, SDL_SCANCODE_DOWN, SDLK_DOWN, "Down"}};

} // namespace playertest
