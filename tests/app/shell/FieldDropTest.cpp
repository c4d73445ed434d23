// A file dragged onto a text field of the running program: the field never takes the file's link as its text. Over
// a page that takes token files the drop goes on to that page; elsewhere it is refused. A drop is the pointer's doing,
// so the review it opens shows no focus ring even when the user typed before.
#include "app/navigation/SidebarMenu.h"
#include "app/tokens/TokenListView.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/FocusRing.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserPrefsPages.h"
#include "tests/support/UserClick.h"
#include "tests/support/UserDrop.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString tokenFile(const RunningApp& app)
{
    QFile file(app.profile().home() + QStringLiteral("/good.txt"));
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write the file to drop";
    file.write("otpauth://totp/Acme:jo?secret=JBSWY3DPEHPK3PXP&issuer=Acme\n");
    return file.fileName();
}

QLineEdit* preferencesField(RunningApp& app)
{
    EXPECT_TRUE(userOpenPrefsPage(app, prefsSwitcher::messages));
    QWidget* field = nullptr;
    (void)QTest::qWaitFor([&] { return (field = RunningApp::find(QStringLiteral("displayNameField"))); },
                          waitCeilingMs);
    return field ? field->findChild<QLineEdit*>() : nullptr;
}

QLineEdit* formField(RunningApp& app, sidebarMenuItems page)
{
    EXPECT_TRUE(userOpenPage(app, page));
    QLineEdit* field = nullptr;
    (void)QTest::qWaitFor([&] { return (field = RunningApp::find<QLineEdit>(QStringLiteral("issuerField"))); },
                          waitCeilingMs);
    return field;
}

struct FieldCase
{
    ORVANE_ROW_NAME(FieldCase)
    const char* name;
    std::function<QLineEdit*(RunningApp&)> field;
    // A drop there goes on to the page, which opens the import review.
    bool importTarget;
};

class FieldDrop : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(FieldDrop, AFilesLinkNeverBecomesTheFieldsText)
{
    RunningApp app({.localTokens = 1});
    WAIT_UNTIL(RunningApp::find(QStringLiteral("tokenList")));
    // The edit form works on the selected token: the user clicks its tile first.
    const QUuid first = app.device().tokens().tokenListIds().value(0);
    ASSERT_TRUE(userSelectToken(app, first));
    QLineEdit* field = GetParam().field(app);
    ASSERT_NE(field, nullptr);
    WAIT_UNTIL(field->isVisible());
    ASSERT_TRUE(userTypeInField(field, QStringLiteral("Jo")));
    const QString before = field->text();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(tokenFile(app))});
    data.setText(data.urls().constFirst().toString());
    const bool taken = userDrop(field, data);
    EXPECT_EQ(field->text(), before);
    EXPECT_EQ(taken, GetParam().importTarget);
    if (GetParam().importTarget) {
        WAIT_UNTIL(SidebarMenu::shared().selectedMenu() == sidebarMenuItems::inExport);
        EXPECT_NE(RunningApp::find(QStringLiteral("importReview")), nullptr);
        QWidget* focus = nullptr;
        WAIT_UNTIL((focus = QApplication::focusWidget()) && focus->isVisible() && focus != field);
        EXPECT_FALSE(FocusRing::shows(focus)) << "ring on " << focus->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldDrop,
    ::testing::Values(
        FieldCase{"PreferencesDisplayName", preferencesField, false},
        FieldCase{"EditFormIssuer", [](RunningApp& app) { return formField(app, sidebarMenuItems::editToken); }, false},
        FieldCase{"AddFormIssuer", [](RunningApp& app) { return formField(app, sidebarMenuItems::addToken); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
