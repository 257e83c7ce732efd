#pragma once
// One Qt application object (QCoreApplication, QApplication) for a whole test program, made
// before the first test and destroyed after the last:
//   [[maybe_unused]] auto* const application =
//       ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

#include <gtest/gtest.h>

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

}  // namespace orvoca
