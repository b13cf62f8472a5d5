#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace folvane::testing {

// Qt's own checks of the item model contract, run over every change a model announces for as
// long as this lives: a broken rule fails the test that made the change.
class ModelContractCheck {
public:
    explicit ModelContractCheck(QAbstractItemModel* model)
    {
        previous_ = qInstallMessageHandler(&report);
        using Mode = QAbstractItemModelTester::FailureReportingMode;
        tester_ = std::make_unique<QAbstractItemModelTester>(model, Mode::Warning);
    }
    ~ModelContractCheck()
    {
        tester_.reset();
        qInstallMessageHandler(previous_);
    }
    ModelContractCheck(const ModelContractCheck&) = delete;
    ModelContractCheck& operator=(const ModelContractCheck&) = delete;

private:
    static inline QtMessageHandler previous_ = nullptr;

    static void report(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && std::strcmp(context.category, "qt.modeltest") == 0 && type != QtDebugMsg)
            ADD_FAILURE() << "the model breaks its contract: " << message.toStdString();
        else if (previous_)
            previous_(type, context, message);
    }

    std::unique_ptr<QAbstractItemModelTester> tester_;
};

} // namespace folvane::testing
