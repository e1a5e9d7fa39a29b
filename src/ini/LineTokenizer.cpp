/*
 * Cuts text into tokens while tracking where the current line stops. Start and Next settle the
 * line end before TakeToken advances, because the position after a token may already stand on the
 * following line.
 */
#include "ini/LineTokenizer.h"

namespace sv2::ini {

std::size_t LineTokenizer::SkipDelimiters(std::size_t from) const {
    while (from < m_text.size() && IsDelimiter(m_text[from]))
        ++from;
    return from;
}

// With comma and line feed as delimiters, "a,b\n\nc" from 0 gives 5, so blank lines are passed
// over.
std::size_t LineTokenizer::LineEndFrom(std::size_t from) const {
    const std::size_t lf = m_text.find(u'\n', from);
    return lf == std::u16string::npos ? m_text.size() : SkipDelimiters(lf + 1);
}

void LineTokenizer::TakeToken() {
    const std::size_t start = SkipDelimiters(m_position);
    std::size_t end = start;
    while (end < m_text.size() && !IsDelimiter(m_text[end]))
        ++end;
    m_token = std::u16string_view(m_text).substr(start, end - start);
    m_position = SkipDelimiters(end);
}

void LineTokenizer::Start(std::u16string_view text, std::u16string_view delimiters) {
    // Tokens are views into this copy, so a restart invalidates those handed out before.
    m_text = text;
    m_delimiters = delimiters;
    m_position = 0;
    m_lineEnd = LineEndFrom(0);
    TakeToken();
}

std::u16string_view LineTokenizer::Next() {
    if (m_position >= m_lineEnd)
        m_lineEnd = LineEndFrom(m_position);
    TakeToken();
    return m_token;
}

void LineTokenizer::SkipLine() {
    if (m_position < m_lineEnd)
        m_position = m_lineEnd;
}

} // namespace sv2::ini
