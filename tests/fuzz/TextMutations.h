// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Random damage to valid texts for the bounded mutation runs of the normal test suite: the
// libFuzzer targets beside this go further, without a bound.

// The .txt files of a folder of seeds, each whole.
inline std::vector<std::string> textSeeds(const std::filesystem::path &folder)
{
    std::vector<std::string> texts;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return texts;
}

// One to five steps of damage: a character that matters to the reader (one of `interesting`)
// inserted or put in place of another, a few characters cut, a piece of the text repeated
// elsewhere, or a byte set at random.
inline std::string mutateText(std::string text, std::mt19937 &random, std::string_view interesting)
{
    const int steps = 1 + static_cast<int>(random() % 5);
    for (int s = 0; s < steps; ++s) {
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 5) {
        case 0:
            text.insert(at, 1, interesting[random() % interesting.size()]);
            break;
        case 1:
            if (at < text.size())
                text[at] = interesting[random() % interesting.size()];
            break;
        case 2:
            if (at < text.size())
                text.erase(at, 1 + random() % 3);
            break;
        case 3:
            text.insert(at, text.substr(random() % (text.size() + 1), random() % 12));
            break;
        default:
            if (at < text.size())
                text[at] = static_cast<char>(random());
            break;
        }
    }
    return text;
}
