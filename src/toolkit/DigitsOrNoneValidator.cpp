#include "toolkit/DigitsOrNoneValidator.h"

#include <algorithm>

namespace sv2::toolkit {

namespace {

constexpr QLatin1StringView kNone("-1");

bool AllDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QValidator::State DigitsOrNoneValidator::validate(QString& input, int& pos) const {
    if (AllDigits(input) || input == kNone)
        return Acceptable;
    if (input == QLatin1StringView("-"))
        return Intermediate;
    // An edit leaves the cursor after what it put in. When taking the last `typed` characters
    // before the cursor away leaves "-1" (or the "-" of a "-1" whose "1" was selected), those
    // characters were typed into the none, and they replace it.
    for (int typed = 1; typed <= pos && typed <= input.size(); ++typed) {
        const QStringView inserted = QStringView(input).mid(pos - typed, typed);
        if (!AllDigits(inserted))
            break;
        const QString rest = QString(input).remove(pos - typed, typed);
        if (rest == kNone || rest == QLatin1StringView("-")) {
            input = inserted.toString();
            pos = static_cast<int>(input.size());
            return Acceptable;
        }
    }
    return Invalid;
}

} // namespace sv2::toolkit
