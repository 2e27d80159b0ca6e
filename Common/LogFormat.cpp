#include "Common/LogFormat.hpp"

#include <utility>
#include <vector>

#include "Common/ILog.hpp"
#include "Common/Strings.hpp"

namespace common {

namespace {

struct LINE_PIECE {
    std::wstring Text;
    bool Inserted;
};

} // namespace

void LogFormat::Output(std::uint32_t level, const LOG_ENTRY& entry, const std::wstring& text)
{
    // The placeholders are replaced one kind after the other, so "%%D" gives '%'
    // and the date. Text put in by one kind is never searched by the next: a
    // date's "2026" must not turn into "%2" and a parameter must stay as given.
    static const std::wstring percent = L"%";
    const std::pair<const wchar_t*, const std::wstring*> placeholders[] = {
        {L"%D", &entry.Date},      {L"%T", &entry.Time},      {L"%1", &entry.Params[0]},
        {L"%2", &entry.Params[1]}, {L"%3", &entry.Params[2]}, {L"%%", &percent},
    };
    std::vector<LINE_PIECE> pieces{{m_Pattern, false}};
    for (const auto& [key, value] : placeholders) {
        std::vector<LINE_PIECE> next;
        for (LINE_PIECE& piece : pieces) {
            if (piece.Inserted) {
                next.push_back(std::move(piece));
                continue;
            }
            std::size_t start = 0;
            for (std::size_t found; (found = piece.Text.find(key, start)) != std::wstring::npos; start = found + 2) {
                next.push_back({piece.Text.substr(start, found - start), false});
                next.push_back({*value, true});
            }
            next.push_back({piece.Text.substr(start), false});
        }
        pieces = std::move(next);
    }
    std::wstring line;
    for (const LINE_PIECE& piece : pieces)
        line += piece.Text;

    const std::wstring* prefix = &g_EmptyWString;
    for (const auto& [mask, levelPrefix] : m_Prefixes) {
        if ((mask & level) != 0) {
            prefix = &levelPrefix;
            break;
        }
    }
    m_Owner.Write(level, line, *prefix, text);
}

} // namespace common
