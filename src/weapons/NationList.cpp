/*
 * Turns a weapon INI file's nation list into a bit mask and back, and does the same for the single
 * rack-type bit. Parsing cuts the text at commas, trims the pieces and ORs in the bit each one
 * matches. A word's position in kNationWords is its bit number, and formatting walks the same
 * table, so the table's order fixes both directions.
 */
#include "weapons/NationList.h"

#include "ini/IniFile.h"
#include "platform/CaseFolding.h"
#include "weapons/WeaponTables.h"

namespace sv2::weapons {
namespace {

std::u16string_view TrimSpace(std::u16string_view s) {
    while (!s.empty() && platform::IsSpaceChar(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && platform::IsSpaceChar(s.back()))
        s.remove_suffix(1);
    return s;
}

std::uint32_t NationBitOf(std::u16string_view piece) {
    if (piece.empty())
        return 0;
    // The written words are tried before the aliases, so a word found in both tables takes its
    // position here as its bit.
    for (std::size_t i = 0; i < kNationWords.size(); ++i) {
        if (platform::EqualsNoCase(piece, kNationWords[i]))
            return 1u << i;
    }
    for (const NationAlias& alias : kNationAliases) {
        if (platform::EqualsNoCase(piece, alias.word))
            return 1u << alias.bit;
    }
    return 0;
}

} // namespace

std::uint32_t ParseNationList(std::u16string_view text) {
    std::uint32_t bits = 0;
    while (true) {
        const std::size_t comma = text.find(u',');
        // With no comma left, comma is npos and substr takes the whole rest, so the last piece is
        // read before the loop ends.
        bits |= NationBitOf(TrimSpace(text.substr(0, comma)));
        if (comma == std::u16string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return bits;
}

std::u16string FormatNationList(std::uint32_t bits) {
    std::u16string text;
    if (bits == 0xFFFFFFFFu)
        return text;
    for (std::size_t i = 0; i < kNationWords.size(); ++i) {
        if ((bits & (1u << i)) == 0)
            continue;
        if (!text.empty())
            text += u',';
        text += kNationWords[i];
    }
    return text;
}

int WriteNationList(ini::IniFile& doc, std::u16string_view section, std::uint32_t bits) {
    return doc.SetString(section, u"AttachmentType", FormatNationList(bits));
}

std::uint32_t ParseRackType(std::u16string_view text) {
    if (text.empty())
        return 0;
    for (const RackType& rack : kRackTypes) {
        if (platform::EqualsNoCase(text, rack.iniText) ||
            (!rack.alias.empty() && platform::EqualsNoCase(text, rack.alias)))
            return rack.bit;
    }
    return 0;
}

int WriteRackType(ini::IniFile& doc, std::u16string_view section, std::uint32_t bit) {
    const std::u16string_view text = RackTypeText(bit);
    // 1 keeps a skipped key apart from 0, the result for text that did not fit.
    if (text.empty())
        return 1;
    return doc.SetString(section, u"WeaponsRackType", text);
}

} // namespace sv2::weapons
