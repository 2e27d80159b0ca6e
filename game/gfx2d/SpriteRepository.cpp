/*
 * Parses sprite definitions from text and keeps the resulting sprites by unique name. A
 * recursive-descent reader walks the tokens once: each definition is a quoted name and a braced
 * body that opens with the texture and goes on with matrix, rects and complex blocks in any order.
 * Each finished sprite is handed to the repository at once, which owns it from then on and gives
 * out plain pointers. Syntax errors and duplicate names leave the loader as exceptions with a line
 * of context added.
 */
#include "game/gfx2d/SpriteRepository.hpp"

#include <memory>

#include "Common/Error.hpp"
#include "Common/Tokenizer.hpp"

namespace gfx2d {

SpriteRepository* g_SpriteRepository = nullptr;

namespace {

const wchar_t* const SOURCE = L"SpriteRepository";

// Listed rectangles and complex frames are stored by index: a bound keeps a
// damaged file from asking for an array of billions of entries.
constexpr std::uint32_t MAX_LIST_INDEX = 65535;

// The sprite definition file; every reader starts at its first token and
// leaves the tokenizer on the token after what it read.
class SpriteFileReader {
public:
    SpriteFileReader(SpriteRepository& repository, const std::wstring& text)
        : m_Repository(repository), m_Tokens(text, 0)
    {
    }

    void ReadAll()
    {
        m_Tokens.Next();
        while (m_Tokens.GetKind() != common::TOKEN_END_OF_DATA) {
            m_Tokens.Expect(common::TOKEN_STRING);
            // Copied, because the name is needed only after the whole body has been read and the
            // tokenizer has moved on.
            const std::wstring name = m_Tokens.GetString();
            m_Tokens.Next();
            m_Tokens.ExpectSymbol(L'{');
            m_Tokens.Next();
            ReadBody(name);
            m_Tokens.ExpectSymbol(L'}');
            m_Tokens.Next();
        }
    }

private:
    void ReadBody(const std::wstring& name)
    {
        m_Tokens.ExpectIdentifier(L"texture");
        m_Tokens.Next();
        m_Tokens.Expect(common::TOKEN_STRING);
        // Held by a unique_ptr while the blocks are read, so an error in one of them frees the
        // half-built sprite.
        auto sprite = std::make_unique<Sprite>(m_Tokens.GetString());
        m_Tokens.Next();
        // Blocks may repeat. Stopping at the end of the data too leaves a lacking "}" to the check
        // in ReadAll.
        while (!m_Tokens.IsSymbol(L'}') && m_Tokens.GetKind() != common::TOKEN_END_OF_DATA) {
            m_Tokens.Expect(common::TOKEN_IDENTIFIER);
            const std::wstring& block = m_Tokens.GetString();
            if (block == L"matrix")
                ReadMatrix(*sprite);
            else if (block == L"rects")
                ReadRects(*sprite);
            else if (block == L"complex")
                ReadComplex(*sprite);
            else
                m_Tokens.ThrowError(L"Expected \"matrix\" or \"rects\" or \"complex\".");
        }
        m_Repository.AddSprite(name, sprite.release());
    }

    std::uint32_t ReadUnsigned()
    {
        const std::uint32_t value = m_Tokens.GetUnsigned();
        m_Tokens.Next();
        return value;
    }

    std::uint32_t ReadListIndex()
    {
        // Checked while the index is still the current token, before ReadUnsigned steps past it.
        if (m_Tokens.GetUnsigned() > MAX_LIST_INDEX)
            m_Tokens.ThrowError(L"Index too large (at most 65535).");
        return ReadUnsigned();
    }

    // A pair the block may end before: false when "}" stands there.
    bool ReadOptionalPair(std::uint32_t& first, std::uint32_t& second)
    {
        if (m_Tokens.IsSymbol(L'}'))
            return false;
        first = ReadUnsigned();
        second = ReadUnsigned();
        return true;
    }

    void ReadMatrix(Sprite& sprite)
    {
        m_Tokens.Next();
        m_Tokens.ExpectSymbol(L'{');
        m_Tokens.Next();
        const std::uint32_t columns = ReadUnsigned();
        const std::uint32_t cellWidth = ReadUnsigned();
        const std::uint32_t cellHeight = ReadUnsigned();
        // Both pairs default to 0, and the offset is looked for only after a spacing. "4 32 32 2
        // 2" sets spacing alone; an offset without spacing has to be written as "4 32 32 0 0 1 1".
        std::uint32_t spacingX = 0, spacingY = 0, offsetX = 0, offsetY = 0;
        if (ReadOptionalPair(spacingX, spacingY))
            ReadOptionalPair(offsetX, offsetY);
        m_Tokens.ExpectSymbol(L'}');
        m_Tokens.Next();
        sprite.SetMatrix(columns, cellWidth, cellHeight, spacingX, spacingY, offsetX, offsetY);
    }

    // `key` "=" and a signed integer.
    std::int32_t ReadIntField(const wchar_t* key)
    {
        m_Tokens.ExpectIdentifier(key);
        m_Tokens.Next();
        m_Tokens.ExpectSymbol(L'=');
        m_Tokens.Next();
        const std::int32_t value = m_Tokens.GetInt();
        m_Tokens.Next();
        return value;
    }

    void ReadRects(Sprite& sprite)
    {
        // SetMatrix turns matrix mode back on, so when a sprite has both kinds of block the later
        // one decides how plain frames are read. The data of the other stays stored.
        sprite.SetMatrixMode(false);
        m_Tokens.Next();
        m_Tokens.ExpectSymbol(L'{');
        m_Tokens.Next();
        while (!m_Tokens.IsSymbol(L'}')) {
            const std::uint32_t index = ReadListIndex();
            m_Tokens.ExpectSymbol(L'{');
            m_Tokens.Next();
            SPRITE_RECT rect;
            rect.left = ReadIntField(L"left");
            rect.top = ReadIntField(L"top");
            // The word after top selects the form for both remaining fields, so width goes with
            // height and right with bottom. Left 10, top 20, width 30, height 40 is stored as
            // right 40, bottom 60.
            if (m_Tokens.GetKind() == common::TOKEN_IDENTIFIER && m_Tokens.GetString() == L"width") {
                rect.right = rect.left + ReadIntField(L"width");
                rect.bottom = rect.top + ReadIntField(L"height");
            } else {
                rect.right = ReadIntField(L"right");
                rect.bottom = ReadIntField(L"bottom");
            }
            m_Tokens.ExpectSymbol(L'}');
            m_Tokens.Next();
            sprite.SetRect(index, rect);
        }
        m_Tokens.Next();
    }

    // A number, as a fraction when "%" follows it.
    float ReadSize()
    {
        const float value = m_Tokens.GetFloat();
        m_Tokens.Next();
        if (!m_Tokens.IsSymbol(L'%'))
            return value;
        m_Tokens.Next();
        // The sign carries the unit, as ComplexFrame expects: "25 %" becomes -0.25, while a plain
        // 25 stays 25 units.
        return -(value * 0.01f);
    }

    // Flags add as bits, so a modifier named twice, or an anchor given again, sets its flag once.
    std::uint32_t ReadModifiers()
    {
        std::uint32_t flags = 0;
        for (;;) {
            if (m_Tokens.GetKind() != common::TOKEN_IDENTIFIER)
                return flags;
            // A word that is no modifier ends the list without being consumed; in a complex entry
            // it is the next anchor's name, which the caller's loop then reads.
            const std::wstring& name = m_Tokens.GetString();
            if (name == L"CW")
                flags |= FLAG_CW;
            else if (name == L"CCW")
                flags |= FLAG_CCW;
            else if (name == L"UD")
                flags |= FLAG_UD;
            else if (name == L"H")
                flags |= FLAG_H;
            else if (name == L"V")
                flags |= FLAG_V;
            else
                return flags;
            m_Tokens.Next();
        }
    }

    // The order in the file is frame, X size, Y size, modifiers. "left = 3 8 25 % UD" gives frame
    // 3, width 8 units, a tile height of -0.25 and FLAG_UD. Both sizes are required, even when
    // they are 0.
    void ReadPart(std::uint32_t& frame, std::uint32_t& flags, float& sizeX, float& sizeY)
    {
        frame = ReadUnsigned();
        sizeX = ReadSize();
        sizeY = ReadSize();
        flags |= ReadModifiers();
    }

    void ReadComplex(Sprite& sprite)
    {
        m_Tokens.Next();
        m_Tokens.ExpectSymbol(L'{');
        m_Tokens.Next();
        while (!m_Tokens.IsSymbol(L'}')) {
            const std::uint32_t index = ReadListIndex();
            m_Tokens.ExpectSymbol(L'{');
            m_Tokens.Next();
            sprite.SetComplexFrame(index, ReadComplexEntry());
            // ReadComplexEntry stops on the entry's "}", unlike the other readers, so it is
            // stepped over here.
            m_Tokens.Next();
        }
        m_Tokens.Next();
    }

    // Up to and on the entry's closing "}".
    ComplexFrame ReadComplexEntry()
    {
        ComplexFrame frame;
        // The struct's default of 0 is a real frame number; parts the entry leaves out must be
        // FRAME_NONE to count as unset.
        frame.CenterFrame = FRAME_NONE;
        for (int i = 0; i < 4; ++i)
            frame.CornerFrames[i] = frame.BorderFrames[i] = FRAME_NONE;
        // The centre is mandatory and comes first; borders and corners may follow in any order. An
        // anchor given again replaces its frame number, and for a border its sizes.
        m_Tokens.ExpectIdentifier(L"center");
        ExpectAssignment();
        ReadPart(frame.CenterFrame, frame.CenterFlags, frame.CenterSizeX, frame.CenterSizeY);
        while (!m_Tokens.IsSymbol(L'}')) {
            m_Tokens.Expect(common::TOKEN_IDENTIFIER);
            const std::wstring anchor = m_Tokens.GetString();
            const int border = BorderOf(anchor);
            const int corner = CornerOf(anchor);
            if (border < 0 && corner < 0)
                m_Tokens.ThrowUnknownError();
            ExpectAssignment();
            if (border >= 0) {
                ReadPart(frame.BorderFrames[border], frame.BorderFlags[border], frame.BorderSizeX[border],
                         frame.BorderSizeY[border]);
            } else {
                // ComplexFrame has no size fields for corners, so a size written here would not be
                // read as part of the corner.
                frame.CornerFrames[corner] = ReadUnsigned();
                frame.CornerFlags[corner] |= ReadModifiers();
            }
        }
        return frame;
    }

    // On the anchor's name: steps over it and the "=".
    void ExpectAssignment()
    {
        m_Tokens.Next();
        m_Tokens.ExpectSymbol(L'=');
        m_Tokens.Next();
    }

    // The result indexes the border arrays directly, and -1 means the name is no border. Border
    // and corner names do not overlap, so at most one of the two lookups succeeds.
    static int BorderOf(const std::wstring& name)
    {
        if (name == L"left")
            return BORDER_LEFT;
        if (name == L"right")
            return BORDER_RIGHT;
        if (name == L"top")
            return BORDER_TOP;
        if (name == L"bottom")
            return BORDER_BOTTOM;
        return -1;
    }

    static int CornerOf(const std::wstring& name)
    {
        if (name == L"left_top")
            return CORNER_LEFT_TOP;
        if (name == L"right_top")
            return CORNER_RIGHT_TOP;
        if (name == L"left_bottom")
            return CORNER_LEFT_BOTTOM;
        if (name == L"right_bottom")
            return CORNER_RIGHT_BOTTOM;
        return -1;
    }

    SpriteRepository& m_Repository;
    common::Tokenizer m_Tokens;
};

} // namespace

void SpriteRepository::AddSprite(const std::wstring& name, Sprite* sprite)
{
    // Ownership is taken before the duplicate check, so a rejected sprite is released when the
    // error is thrown; the caller must not delete it or use it afterwards.
    SharedPtr<Sprite> owned(sprite);
    if (m_Sprites.find(name) != m_Sprites.end())
        throw common::Error(L"Cannot add sprite named: " + name, SOURCE, __LINE__);
    m_Sprites.emplace(name, owned);
}

// Searches by address, not by name, and drops the repository's share in the sprite. False means it
// was not held here.
bool SpriteRepository::RemoveSprite(Sprite* sprite)
{
    for (auto it = m_Sprites.begin(); it != m_Sprites.end(); ++it) {
        if (it->second.get() == sprite) {
            m_Sprites.erase(it);
            return true;
        }
    }
    return false;
}

// The pointer is borrowed: it does not keep the sprite alive once the repository lets go of it.
// Use MustGetSprite where a missing name should be an error.
Sprite* SpriteRepository::GetSprite(const std::wstring& name) const
{
    const auto it = m_Sprites.find(name);
    return it == m_Sprites.end() ? nullptr : it->second.get();
}

Sprite* SpriteRepository::MustGetSprite(const std::wstring& name) const
{
    Sprite* sprite = GetSprite(name);
    if (sprite == nullptr)
        throw common::Error(L"gfx2d::SpriteRepository::MustGetSprite: Cannot find sprite named: " + name, SOURCE,
                            __LINE__);
    return sprite;
}

// Not all or nothing: sprites completed before an error stay in the repository, so loading the
// same text again would stop at the first of their names as a duplicate.
void SpriteRepository::LoadFromString(const std::wstring& text)
{
    try {
        SpriteFileReader(*this, text).ReadAll();
    } catch (common::Error& e) {
        e.AddLine(L"Cannot load sprires from string.", SOURCE, __LINE__);
        throw;
    }
}

} // namespace gfx2d
