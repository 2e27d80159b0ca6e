// The user's settings (display, engine quality, sound volumes, camera): read from
// the per-user "Config.cfg", or from "Config.Defaults.cfg" in the program folder
// while the user has none, and saved to the per-user "Config.cfg".
#pragma once

#include "Common/Config.hpp"

class Paths;

class MainConfig {
public:
    // The one main configuration, over g_Paths; empty until Load.
    static MainConfig& Instance();

    explicit MainConfig(Paths& paths);
    MainConfig(const MainConfig&) = delete;
    MainConfig& operator=(const MainConfig&) = delete;

    void Load();
    // Replaces "Config.cfg" only once the new text is safely on the disk.
    void Save();

    bool IsLoaded() const { return m_Loaded; }
    common::Config& GetConfig() { return m_Config; }
    const common::Config& GetConfig() const { return m_Config; }

private:
    Paths& m_Paths;
    bool m_Loaded = false;
    common::Config m_Config;
};
