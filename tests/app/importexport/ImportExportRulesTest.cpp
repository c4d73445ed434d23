// The page's plain rules: the export gate, the review's outcomes and the export choice's saves and failures.
#include "app/importexport/ExportChoiceController.h"
#include "app/importexport/ExportGate.h"
#include "app/importexport/ImportReviewController.h"
#include "tests/framework/importexport/ImportFixture.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

struct GateCase
{
    const char* name;
    bool hasTokens;
    bool protect;
    bool loggedIn;
    ExportGate::View shown;
};

void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << c.name;
}

const GateCase gateCases[] = {
    {"NoTokensWinsOverTheLock", false, true, false, ExportGate::View::noTokens},
    {"ProtectedAndLoggedOut", true, true, false, ExportGate::View::locked},
    {"ProtectedAndLoggedIn", true, true, true, ExportGate::View::choice},
    {"Unprotected", true, false, false, ExportGate::View::choice},
};

class ExportGateShown : public ::testing::TestWithParam<GateCase>
{
};

TEST_P(ExportGateShown, PicksTheView)
{
    ExportGate gate;
    gate.shown(GetParam().protect, GetParam().loggedIn);
    EXPECT_EQ(ExportGate::view(GetParam().hasTokens, gate.viewIsLocked()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportGateShown, ::testing::ValuesIn(gateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExportGate, LoginAndPreferenceChangesMoveTheLock)
{
    ExportGate gate;
    gate.shown(true, false);
    gate.loginChanged(true);
    EXPECT_FALSE(gate.viewIsLocked());
    // Protection switched on while logged in: locked, and the login must end.
    EXPECT_TRUE(gate.protectChanged(true, true));
    EXPECT_TRUE(gate.viewIsLocked());
    EXPECT_FALSE(gate.protectChanged(false, false));
    EXPECT_FALSE(gate.viewIsLocked());
}

class ReviewOutcomes : public ImportFixture
{
protected:
    ReviewOutcomes()
        : controller(
              *model,
              {[this] { effects.append(QStringLiteral("mover")); },
               [this] { effects.append(QStringLiteral("tokens")); },
               [this](AppErrors error, std::function<void()> retry) {
                   effects.append(
                       QStringLiteral("alert %1%2").arg(code(error)).arg(retry ? QStringLiteral(" retry") : QString()));
               },
               [this] { effects.append(QStringLiteral("reopen")); },
               {},
               {},
               {},
               {},
               {},
               {}})
    {
    }

    ImportReviewController controller;
    QStringList effects;
};

TEST_F(ReviewOutcomes, AfterAPartialImportTheListMovesOnAndTheFailedRowsWaitForARetry)
{
    ASSERT_FALSE(model->importURI(uri(QStringLiteral("One"), QStringLiteral("x"), QStringLiteral("GEZDGNBVGY3TQOJQ"))));
    ASSERT_FALSE(model->importURI(uri(QStringLiteral("Two"), QStringLiteral("y"), QStringLiteral("MFRGGZDFMZTWQ2LK"))));
    model->buildImportLists();
    store(QStringLiteral("Elsewhere"), QStringLiteral("o"), QStringLiteral("MFRGGZDFMZTWQ2LK"));
    list.loadTokens();

    EXPECT_EQ(controller.importTokens(), ImportReviewController::Outcome::partial);
    EXPECT_EQ(effects, (QStringList{QStringLiteral("mover"), QStringLiteral("tokens"),
                                    QStringLiteral("alert %1 retry").arg(code(AppErrors::importPartialList))}));
    EXPECT_EQ(model->totalRows(), 1);

    effects.clear();
    EXPECT_EQ(controller.importTokens(), ImportReviewController::Outcome::noneImported);
    EXPECT_EQ(effects, QStringList{QStringLiteral("alert %1").arg(code(AppErrors::importNoImport))});
}

TEST_F(ReviewOutcomes, ASuccessfulImportRefreshesAndShowsTheTokens)
{
    ASSERT_FALSE(model->importURI(uri(QStringLiteral("One"), QStringLiteral("x"), QStringLiteral("GEZDGNBVGY3TQOJQ"))));
    model->buildImportLists();
    EXPECT_EQ(controller.importTokens(), ImportReviewController::Outcome::imported);
    EXPECT_EQ(effects, (QStringList{QStringLiteral("mover"), QStringLiteral("tokens")}));
}

class ExportSaves : public ImportFixture
{
protected:
    ExportSaves()
        : controller(*model, list,
                     {[this](const SaveDialog::Request& request) {
                          asked.append(request.defaultName);
                          return savePath;
                      },
                      [this](const QString& title, const QString&) { failures.append(title); },
                      [this](AppErrors error) { alerts.append(code(error)); }})
    {
    }

    QTemporaryDir folder;
    QString savePath;
    QStringList asked;
    QStringList failures;
    ExportChoiceController controller;
};

TEST_F(ExportSaves, NoTokensIsSaidForBothFormats)
{
    EXPECT_EQ(controller.exportJSON(), ExportChoiceController::Outcome::noTokens);
    EXPECT_EQ(controller.exportZip(), ExportChoiceController::Outcome::noTokens);
    EXPECT_EQ(alerts, (QList<int>{code(AppErrors::exportNoTokens), code(AppErrors::exportNoTokens)}));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ExportSaves, SavedPrivatelyOrTheFailureIsReported)
{
    store(QStringLiteral("Acme"), QStringLiteral("al"), QStringLiteral("JBSWY3DPEHPK3PXP"));
    list.loadTokens();
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

    // Counted in a temporary folder of this test's own: other test processes make and remove theirs meanwhile.
    QTemporaryDir ownTemp;
    ASSERT_TRUE(ownTemp.isValid());
    const QByteArray userTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(ownTemp.path()));
    const auto restoreTemp = qScopeGuard([&] {
        if (userTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", userTemp);
    });
    ASSERT_EQ(QDir::tempPath(), ownTemp.path());
    const auto archiveFolders = [] {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("orvane-*")}, QDir::Dirs).size();
    };
    const auto foldersBefore = archiveFolders();
    savePath = folder.filePath(QStringLiteral("tokens.json"));
    EXPECT_EQ(controller.exportJSON(), ExportChoiceController::Outcome::saved);
    EXPECT_EQ(QFile::permissions(savePath), ownerOnly);
    savePath = folder.filePath(QStringLiteral("tokens.zip"));
    EXPECT_EQ(controller.exportZip(), ExportChoiceController::Outcome::saved);
    EXPECT_EQ(QFile::permissions(savePath), ownerOnly);
    EXPECT_EQ(asked, (QStringList{ExportChoiceController::jsonFileName, ExportChoiceController::zipFileName}));

    savePath = folder.filePath(QStringLiteral("missing/tokens.json"));
    EXPECT_EQ(controller.exportJSON(), ExportChoiceController::Outcome::failed);
    EXPECT_TRUE(model->jsonExportDoc().message.isEmpty());
    savePath = QString();
    EXPECT_EQ(controller.exportZip(), ExportChoiceController::Outcome::cancelled);
    EXPECT_EQ(failures, QStringList{QStringLiteral("Export failed")});
    // No archive folder outlives its export.
    EXPECT_EQ(archiveFolders(), foldersBefore);
}

} // namespace
