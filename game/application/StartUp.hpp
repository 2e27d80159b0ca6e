// The program's start-up and shut-down around the framework's run: the
// command-line switches, the logs, the game data, and the objects WinMain
// registers with the framework.
#pragma once

#include <string>

// Set by the command line.
extern bool g_DebugMode;
extern bool g_ModelViewerMode;
extern std::wstring g_ModelViewerMesh;
extern std::wstring g_ModelViewerTexture;

// Reads the options; any other argument, an option not known or a missing
// value throws "Command line error.". "UseCurrentDir" presets the program
// folder to the empty path.
void ParseCommandLine(const wchar_t* commandLine);
// The logger; with "Debug" also the debug console, its log and "Log.txt".
void SetUpLogs();
// Deletes the logger and its targets.
void TearDownLogs();
// The archive "GameData.qvfs" of the program folder, else its folder
// "GameData"; throws "Game data not found." when neither is there.
void OpenGameData();
