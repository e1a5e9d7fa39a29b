#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sv2::platform {

// Which half of a 64-bit prefix's machine hive a key is looked up in. A 32-bit program on a 64-bit
// system sees HKLM\Software\X as HKLM\Software\Wow6432Node\X; 64-bit programs see it unchanged.
enum class RegistryView { Native, Wow32 };

// Read-only view of a Wine prefix's machine hive (the prefix's system.reg), which is what the
// local-machine registry is on Linux. Only string values (plain and expandable) are kept; every
// other value kind is skipped. Key paths are backslash-separated and relative to HKLM, e.g.
// "SOFTWARE\Keldrake\Sky Vane 2"; key and value names compare ignoring case, like the registry.
class WineRegistry final {
public:
    // Parses the text of a hive file. Lines it does not understand are skipped; nothing fails.
    static WineRegistry Parse(std::string_view text);
    // Reads and parses a hive file given by host path; nullopt when the file cannot be read.
    static std::optional<WineRegistry> LoadFile(const std::string& hostPath);

    // The string value `valueName` of key `keyPath` in the given view; an empty value name reads
    // the key's default value. nullopt when the key or the value is missing or not a string.
    [[nodiscard]] std::optional<std::u16string> ReadString(std::u16string_view keyPath,
                                                           std::u16string_view valueName,
                                                           RegistryView view = RegistryView::Native) const;

    // The value as the game's own 32-bit programs find it: the Wow6432Node view first, then the
    // native view (a 32-bit prefix, or a 64-bit installer, keeps it there).
    [[nodiscard]] std::optional<std::u16string> ReadStringAnyView(std::u16string_view keyPath,
                                                                  std::u16string_view valueName) const;

    [[nodiscard]] bool HasKey(std::u16string_view keyPath, RegistryView view = RegistryView::Native) const;
    [[nodiscard]] std::size_t KeyCount() const { return m_keys.size(); }

private:
    using Values = std::unordered_map<std::u16string, std::u16string>;
    // Keys by folded path (single backslashes, no leading or trailing one); values by folded name.
    std::unordered_map<std::u16string, Values> m_keys;
};

} // namespace sv2::platform
