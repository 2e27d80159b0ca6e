// Whether the gameplay camera turns with the hero's heading, kept in the main
// configuration as "Gameplay/CameraRotating".
#pragma once

extern bool g_CameraRotating;

// False, leaving g_CameraRotating alone, when the item is missing or no bool.
bool ReadCameraRotating();
void WriteCameraRotating();
