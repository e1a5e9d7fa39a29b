#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sv2::ini {

// Splits a text into tokens line by line. Tokens are runs of characters outside the delimiter
// set; the delimiters after each token are skipped, so when the last token of a line has been
// taken the position stands at the start of the next line's content, which is the "line end".
class LineTokenizer final {
public:
    // Starts on a copy of text: marks the end of the first line (its line feed, then the
    // delimiters after it) and takes the first token.
    void Start(std::u16string_view text, std::u16string_view delimiters);
    // The current token; empty when there is none left.
    [[nodiscard]] std::u16string_view Token() const { return m_token; }
    // Takes the next token, moving the line end to the next line first when the position has
    // reached it. Returns the token (empty when none is left).
    std::u16string_view Next();
    // Drops the rest of the current line: the position moves to the line end, so the next Next
    // takes the first token of the following line.
    void SkipLine();
    // True when the current line has no more tokens.
    [[nodiscard]] bool AtLineEnd() const { return m_position == m_lineEnd; }

private:
    bool IsDelimiter(char16_t c) const { return m_delimiters.find(c) != std::u16string::npos; }
    std::size_t SkipDelimiters(std::size_t from) const;
    std::size_t LineEndFrom(std::size_t from) const;
    void TakeToken();

    std::u16string m_text;
    std::u16string m_delimiters;
    std::u16string_view m_token;
    std::size_t m_position = 0;
    std::size_t m_lineEnd = 0;
};

} // namespace sv2::ini
