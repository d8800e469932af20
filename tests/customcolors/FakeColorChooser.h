// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "customcolors/ColorDialog.h"

#include <deque>
#include <functional>
#include <vector>

// A colour dialog that tests answer: records what each opening was handed, lets the test
// change the custom colours as a user would, and answers from a queue (an empty queue, or a
// nullopt in it, cancels).
class FakeColorChooser final : public modColorDialog::ColorChooser {
public:
    struct Opening {
        QWidget *owner;
        ColorValue initial;
        std::vector<std::uint8_t> customColors;
    };

    std::optional<ColorValue> chooseColor(
        QWidget *owner, ColorValue initial, std::span<std::uint8_t, 64> customColors) override
    {
        openings.push_back({ owner, initial, std::vector<std::uint8_t>(customColors.begin(), customColors.end()) });
        if (userEdits)
            userEdits(customColors);
        if (answers.empty())
            return std::nullopt;
        const std::optional<ColorValue> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Opening> openings;
    std::deque<std::optional<ColorValue>> answers;
    std::function<void(std::span<std::uint8_t, 64>)> userEdits;
};
