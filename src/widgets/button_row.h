// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBoxLayout>
#include <QPushButton>
#include <array>
#include <cstddef>

#include "controls.h"

namespace nimbrel {

// One button of a row: caption, object name, style, and what a click runs on the row's owner.
template <typename Owner>
struct ButtonEntry {
    const char* caption;
    const char* name;
    const char* style;
    void (Owner::*on_click)();
};

// Makes the buttons in order, `gap` pixels apart, adds them to `row` with `alignment` and
// connects each click to the owner; returns them in the same order.
template <typename Owner, std::size_t N>
std::array<QPushButton*, N> add_buttons(QBoxLayout* row, QWidget* parent, Owner* owner,
                                        const ButtonEntry<Owner> (&entries)[N], int gap = 0,
                                        Qt::Alignment alignment = {}) {
    std::array<QPushButton*, N> buttons{};
    for (std::size_t i = 0; i < N; ++i) {
        const ButtonEntry<Owner>& entry = entries[i];
        if (i > 0 && gap > 0) row->addSpacing(gap);
        buttons[i] = make_button(entry.caption, parent, entry.style, entry.name);
        QObject::connect(buttons[i], &QPushButton::clicked, owner, entry.on_click);
        row->addWidget(buttons[i], 0, alignment);
    }
    return buttons;
}

}  // namespace nimbrel
