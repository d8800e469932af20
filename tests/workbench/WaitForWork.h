// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// Long work of the workbench runs off the window's thread: a test waits for it to end.

#include "workbench/BackgroundTask.h"

#include <QTest>
#include <gtest/gtest.h>

inline testing::AssertionResult waitForWork(const workbench::BackgroundTask *task)
{
    if (QTest::qWaitFor([task] { return !task->running(); }, 30000))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the work did not end";
}
