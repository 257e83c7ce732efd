// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One Qt application object (QCoreApplication, QApplication) for a whole test program, made
// before the first test and destroyed after the last:
//   [[maybe_unused]] auto* const application =
//       ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);
// and a bounded wait that keeps the event loop running.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace orvoca {

template <typename Application>
class QtTestApplication : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<Application>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "orvoca_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<Application> app_;
};

// Runs the event loop until `done` holds or `limit` has passed; the result is `done()`.
inline bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

}  // namespace orvoca
