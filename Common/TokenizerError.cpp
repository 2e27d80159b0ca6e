/*
 * Turns a token position and a message into the text line of the error and hands it to the Error
 * base, while the position itself stays in the object.
 */
#include "Common/TokenizerError.hpp"

#include "Common/Formatter.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE_NAME = L"Tokenizer";

std::wstring PositionLine(const TOKEN_POSITION& position, const std::wstring& message)
{
    // An empty message takes the format without the last placeholder, so the line ends at the
    // parenthesis with no space behind it.
    const Formatter f(message.empty() ? L"Tokenizer(row=#, col=#, char=#)" : L"Tokenizer(row=#, col=#, char=#) #");
    return (f % position.Row % position.Column % position.CharIndex % message).str();
}

} // namespace

TokenizerError::TokenizerError(const TOKEN_POSITION& position, const std::wstring& message)
    : Error(PositionLine(position, message), SOURCE_NAME, __LINE__), m_Position(position)
{
}

} // namespace common
