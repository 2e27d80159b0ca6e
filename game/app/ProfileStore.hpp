// The stored profiles as a whole: the current one, the listing of the
// "Profiles" folder and deleting a profile's file.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Profile;

// None until the first selection.
extern std::unique_ptr<Profile> g_CurrentProfile;

// Makes the profile of that name current, creating its file when it is new.
// When that throws, the previous profile stays current.
void SelectProfile(const std::wstring& name);
// The names of the stored profiles in code-unit order; files whose names are no
// valid profile names are left out. Never throws: a failure is logged and the
// names found so far are kept.
void EnumerateProfiles(std::vector<std::wstring>& names);
// Deletes the profile's file, logging a failure; never throws. The current
// profile is left alone.
void DeleteProfile(const std::wstring& name);
