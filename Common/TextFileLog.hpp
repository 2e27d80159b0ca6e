// A log target writing each message as a line of a UTF-16LE text file with
// CR LF line ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Common/FileStream.hpp"
#include "Common/ILog.hpp"

namespace common {

class TextFileLog : public ILog {
public:
    // Creates or truncates the file, shared so that it can be read while it is
    // written, and writes FF FE and the header line unless it is empty.
    TextFileLog(const std::wstring& fileName, const std::wstring& header);
    ~TextFileLog() override;

    // Drops its own write failures: a full disk must not end the operation
    // that logged.
    void Write(std::uint32_t level, const std::wstring& line, const std::wstring& prefix,
               const std::wstring& text) override;

private:
    std::unique_ptr<FileStream> m_Stream;
};

} // namespace common
