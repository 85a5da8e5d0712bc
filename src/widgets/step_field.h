// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSpinBox>
#include <cstdint>
#include <optional>

namespace nimbrel {

// How the numeric fields read their text: a decimal number with white space around it allowed,
// an optional sign, point and exponent (the words inf and nan read too, as non-finite numbers).
std::optional<double> read_decimal_field(const QString& text);
// A finite decimal number cut toward zero, when it fits in 64 bits.
std::optional<std::int64_t> read_whole_field(const QString& text);

// A spin box that keeps whatever text is typed. Typing never changes anything else; a step
// (arrow, key or wheel) starts from the number in the field, or from the lower bound when the
// field holds none, moves by the step, stays within the range and writes the result back as a
// whole number or with one digit after the point. Every step is announced by stepped(), also
// one that leaves the value where it was at a bound.
class StepField : public QAbstractSpinBox {
    Q_OBJECT

  public:
    enum class Shows { Whole, OneDecimal };

    StepField(double minimum, double maximum, double step, Shows shows, int width_chars,
              QWidget* parent = nullptr);

    void set_text(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void stepped();

  protected:
    StepEnabled stepEnabled() const override;
    // Draws the two arrows in the foreground colour on the buttons the style sheet lays out.
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<double> number_in_field() const;

    double minimum_;
    double maximum_;
    double step_;
    Shows shows_;
    int width_chars_;
};

// The values a step field takes: bounds, step and how they are written.
struct StepRange {
    double minimum;
    double maximum;
    double step;
    StepField::Shows shows;
};

// Magnitudes, 0 to 10 by tenths.
inline constexpr StepRange MAGNITUDE_STEPS{0.0, 10.0, 0.1, StepField::Shows::OneDecimal};

// A step field as wide as `width_chars` digits, named, with its first text.
StepField* make_step_field(const StepRange& range, int width_chars, QWidget* parent,
                           const char* object_name, const QString& accessible_name,
                           const QString& text);

}  // namespace nimbrel
