// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "forms/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Dialogs that tests answer: counts beeps, records message boxes, and answers Open and Save
// dialogs from queues (an empty queue, or a nullopt in it, cancels) and the Save / Discard /
// Cancel question and the choice questions from queues (empty: Cancel, the last choice).
class FakeDialogs final : public forms::Dialogs {
public:
    struct Message {
        QString prompt;
        QString title;
        Icon icon;
    };

    void beep() override { ++beeps; }
    void messageBox(QWidget *, const QString &prompt, const QString &title, Icon icon) override
    {
        messages.push_back({ prompt, title, icon });
        if (whileMessageShown)
            whileMessageShown();
    }
    std::optional<QString> showOpen(QWidget *, const QString &title, const QString &filter) override
    {
        openTitles << title;
        openFilters << filter;
        if (openAnswers.empty())
            return std::nullopt;
        const bool chosen = openAnswers.front().has_value();
        const QString path = openAnswers.front().value_or(QString());
        openAnswers.pop_front();
        if (!chosen)
            return std::nullopt;
        return path;
    }
    std::optional<QString> showSave(
        QWidget *, const QString &title, const QString &filter, const QString &suggested) override
    {
        saveTitles << title;
        saveFilters << filter;
        saveSuggestions << suggested;
        if (saveAnswers.empty())
            return std::nullopt;
        const bool chosen = saveAnswers.front().has_value();
        const QString path = saveAnswers.front().value_or(QString());
        saveAnswers.pop_front();
        if (!chosen)
            return std::nullopt;
        return path;
    }
    SaveAnswer askSaveChanges(QWidget *, const QString &prompt, const QString &title) override
    {
        questions.push_back({ prompt, title, Icon::Warning });
        if (saveChangesAnswers.empty())
            return SaveAnswer::Cancel;
        const SaveAnswer answer = saveChangesAnswers.front();
        saveChangesAnswers.pop_front();
        return answer;
    }

    int askChoice(QWidget *, const QString &prompt, const QString &title, const QStringList &choices) override
    {
        questions.push_back({ prompt, title, Icon::Warning });
        choiceLists.push_back(choices);
        if (choiceAnswers.empty())
            return static_cast<int>(choices.size()) - 1;
        const int answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        return answer;
    }

    int beeps = 0;
    std::vector<Message> messages;
    // Runs while a message box would be up, as a modal box holds its caller there.
    std::function<void()> whileMessageShown;
    std::deque<std::optional<QString>> openAnswers;
    QStringList openTitles;
    QStringList openFilters;
    std::deque<std::optional<QString>> saveAnswers;
    QStringList saveTitles;
    QStringList saveFilters;
    QStringList saveSuggestions;
    std::vector<Message> questions;
    std::deque<SaveAnswer> saveChangesAnswers;
    // The answers to askChoice, by index (empty: the last choice, as Escape gives).
    std::deque<int> choiceAnswers;
    std::vector<QStringList> choiceLists;
};
