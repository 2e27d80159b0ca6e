// Whether the gameplay camera turns with the hero's heading, kept in the main
// configuration as "Gameplay/CameraRotating".
#pragma once

extern bool g_CameraRotating;

// False, leaving g_CameraRotating alone, when the item is missing or no bool.
bool ReadCameraRotating();
void WriteCameraRotating();

// At start-up: reads g_CameraRotating, logging when it cannot.
void LoadGameplaySettings();
// Into the main configuration; saving the file is the caller's.
void SaveGameplaySettings();
