#include "game/frame/CaughtError.hpp"

#include <exception>

#include "Common/Strings.hpp"
#include "game/app/ErrorReport.hpp"
#include "game/frame/Framework.hpp"

namespace frame {

namespace {

const wchar_t* const SOURCE = L"Framework";

} // namespace

common::Error CaughtError(int line)
{
    try {
        throw;
    } catch (const common::Error& e) {
        return e;
    } catch (const std::exception& e) {
        return common::Error(L"(std-c++) " + common::AnsiToWide(e.what()), SOURCE, line);
    } catch (...) {
        return common::Error(L"Unknown error (probably memory access violation).", SOURCE, line);
    }
}

void ExitWithReport(const common::Error& error)
{
    // Exit throws without a window; a failed start has none left to close.
    if (g_Wnd != nullptr)
        Exit();
    WriteErrorReport(error, g_Wnd);
}

} // namespace frame
