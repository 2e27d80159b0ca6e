/*
 * Manages the stored profiles through g_CurrentProfile and the files in the "Profiles" folder.
 * Selecting builds a Profile, which loads or creates its file; listing goes by file names alone;
 * deleting removes the file without touching the Profile in memory, so saving a deleted current
 * profile writes its file again.
 */
#include "game/app/ProfileStore.hpp"

#include <algorithm>
#include <cstdint>

#include <windows.h>

#include "Common/DirectoryListing.hpp"
#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/Strings.hpp"
#include "Common/Utf16.hpp"
#include "game/app/DataLog.hpp"
#include "game/app/Paths.hpp"
#include "game/app/Profile.hpp"

std::unique_ptr<Profile> g_CurrentProfile;

namespace {

// One character gives one or two units: U+1F600 becomes D83D DE00, hence the pair.
std::u16string ToCodeUnits(const std::wstring& text)
{
    std::u16string units;
    for (const wchar_t c : text) {
        std::uint16_t pair[2];
        units.append(pair, pair + common::EncodeUtf16(c, pair));
    }
    return units;
}

// Wide strings hold whole characters; the order is that of their UTF-16 code
// units, where a character beyond U+FFFF sorts as its surrogates, before U+E000.
bool CodeUnitLess(const std::wstring& a, const std::wstring& b)
{
    return ToCodeUnits(a) < ToCodeUnits(b);
}

} // namespace

void SelectProfile(const std::wstring& name)
{
    auto profile = std::make_unique<Profile>(name);
    // The previous profile is destroyed here without being saved, so its changes must be saved
    // before another is selected.
    g_CurrentProfile = std::move(profile);
}

void EnumerateProfiles(std::vector<std::wstring>& names)
{
    names.clear();
    std::wstring folder;
    try {
        folder = g_Paths.GetSharedFile(L"Profiles");
        const auto listing = common::DirectoryListing::Open(folder);
        for (listing->Start(); !listing->IsEnd(); listing->Next()) {
            const WIN32_FIND_DATAW& data = listing->GetFindData();
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                continue;
            std::wstring extension = common::GetExtension(data.cFileName);
            common::ToLower(extension);
            const std::wstring name = common::RemoveExtension(data.cFileName);
            // The extension is compared in lower case, so "ANNA.BIN" is listed as "ANNA". The name
            // test keeps out files that SelectProfile would refuse.
            if (extension == L".bin" && Profile::IsValidName(name))
                names.push_back(name);
        }
    } catch (const common::Error& e) {
        LogDataError((common::Formatter(L"Cannot enumerate profiles in \"#\".") % folder).str(), e);
    }
    // Outside the try, so a listing cut short by an error is sorted too.
    std::sort(names.begin(), names.end(), CodeUnitLess);
}

void DeleteProfile(const std::wstring& name)
{
    std::wstring path;
    try {
        // The name becomes part of the path to delete, so one holding a separator must be stopped
        // before that.
        Profile::CheckName(name);
        path = Profile::GetFilePath(name);
    } catch (const common::Error& e) {
        LogError(e);
        return;
    }
    if (!DeleteFileW(path.c_str()) && g_Log != nullptr)
        g_Log->Write(common::LOG_ERROR, L"Cannot delete profile file: \"" + path + L"\".");
}
