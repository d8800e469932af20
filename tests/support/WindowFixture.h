// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "FakeDialogs.h"
#include "TestSupport.h"
#include "app/frmColorRef.h"

#include <gtest/gtest.h>
#include <memory>

// A window made as main() makes it, with fake dialogs that cancel the start-up Open dialog.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.dialogs = &dialogs;
        window = std::make_unique<frmColorRef>(services);
        window->Load();
        window->showCentred();
    }
    void TearDown() override { window.reset(); }

    FakeDialogs dialogs;
    Services services;
    std::unique_ptr<frmColorRef> window;
};
