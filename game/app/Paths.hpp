// The program's three folders, each found on first use and kept for the run:
// the program folder (the executable's, holding the game data, "I18n.dat" and
// "Config.Defaults.cfg"), the per-user folder ("Config.cfg", "Log.txt",
// "Errors.log") and the all-users folder (high scores, "Profiles\"). The two data
// folders are "Tidewick 2" inside the system's application-data folders and are
// created, with their missing parents, when they do not exist.
#pragma once

#include <string>

class Paths {
public:
    Paths() = default;
    Paths(const Paths&) = delete;
    Paths& operator=(const Paths&) = delete;

    // Up to and including the last separator of the executable's path.
    const std::wstring& GetProgramFolder();
    const std::wstring& GetUserFolder();
    const std::wstring& GetSharedFolder();

    // The folder and the name with one backslash between them.
    std::wstring GetProgramFile(const std::wstring& name);
    std::wstring GetUserFile(const std::wstring& name);
    std::wstring GetSharedFile(const std::wstring& name);

    // Presets the program folder ("UseCurrentDir" gives the empty path, so that
    // its files are named relative to the current directory).
    void SetProgramFolder(const std::wstring& folder);

private:
    struct FOLDER {
        std::wstring Path;
        bool Computed = false;
    };

    FOLDER m_Program;
    FOLDER m_User;
    FOLDER m_Shared;

    static const std::wstring& GetDataFolder(FOLDER& folder, int csidl);
};

extern Paths g_Paths;
