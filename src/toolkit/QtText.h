#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace sv2::toolkit {

// The program's text and Qt's are both UTF-16, so conversion is a copy of code units.
inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

} // namespace sv2::toolkit
