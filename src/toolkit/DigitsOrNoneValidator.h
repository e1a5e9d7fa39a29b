#pragma once

#include <QValidator>

namespace sv2::toolkit {

// The text of a box that holds a count from one up or "-1" for none (the release-animation ID):
// digits, "-1", or "-" alone while the user is between the two. Digits typed or pasted into "-1"
// take its place whole, wherever the cursor stood, so that typing 3 into a box that shows "-1"
// gives "3" and not "-13" or a refused key; a box that shows "-1" with its text selected takes
// the digits as any box does. Any other minus sign is refused.
class DigitsOrNoneValidator final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace sv2::toolkit
