#include "TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Whatever one test left waiting for a dialog is gone before the next test starts.
class PendingPollsCleaner : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { folvane::testing::stopPendingModalPolls(); }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PendingPollsCleaner);
    return RUN_ALL_TESTS();
}
