// The start-up benchmark's switch: a window closes by itself once it has been painted, so that a
// program can be timed from launch to its first window as a whole process.
#include "toolkit/QuitWhenPainted.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using sv2::toolkit::kQuitWhenShownVariable;

// Counts the paint events a window receives.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A dialog run modally ends rejected, once it has been painted; a fallback
// accept (never reached when the closer works) keeps a broken closer from hanging the run.
TEST(QuitWhenPaintedTest, DialogClosesAfterItsFirstPaint) {
    QDialog dialog;
    dialog.resize(200, 100);
    PaintCounter counter;
    dialog.installEventFilter(&counter);
    sv2::toolkit::CloseAfterFirstPaint(dialog);
    QTimer::singleShot(20000, &dialog, &QDialog::accept);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_GE(counter.paints, 1);
    EXPECT_FALSE(dialog.isVisible());
}

// A window never shown is never closed by it: nothing happens before the first paint.
TEST(QuitWhenPaintedTest, NothingBeforeThePaint) {
    QDialog dialog;
    sv2::toolkit::CloseAfterFirstPaint(dialog);
    int finished = 0;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished] { ++finished; });
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 0);
}

// Only a value that says yes asks for it; restores the variable as it was.
TEST(QuitWhenPaintedTest, VariableValues) {
    const char* before = std::getenv(kQuitWhenShownVariable);
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    const struct {
        const char* value; // nullptr: not set
        bool requested;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const auto& c : cases) {
        if (c.value)
            setenv(kQuitWhenShownVariable, c.value, 1);
        else
            unsetenv(kQuitWhenShownVariable);
        EXPECT_EQ(sv2::toolkit::QuitWhenShownRequested(), c.requested) << (c.value ? c.value : "(not set)");
    }
    if (saved)
        setenv(kQuitWhenShownVariable, saved->c_str(), 1);
    else
        unsetenv(kQuitWhenShownVariable);
}

} // namespace
