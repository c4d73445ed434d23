// Small looks of the pages' scrolled content in the assembled program: a scroll bar only where there is more to see,
// a hover that stays with the pointer when a wheel turn moves the rows under it, a focus ring whole inside the list
// it rings a row of, and long texts wrapped once, by the page.
#include "app/shell/LaunchRequest.h"
#include "framework/ui/InfoBlocks.h"
#include "tests/app/shell/RunningApp.h"
#include "tests/app/shell/UserPages.h"
#include "tests/app/shell/UserTabTo.h"
#include "tests/app/shell/WheelNotch.h"
#include "tests/support/WaitUntil.h"

#include <QCursor>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

void startOnTokens(RunningApp& app)
{
    WAIT_UNTIL(RunningApp::find(QStringLiteral("sidebar")) && app.mainWindow()->isActiveWindow());
}

// The visible scroll area of that name once its layout has settled.
QScrollArea* settledArea(const QString& name)
{
    QScrollArea* area = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (area = RunningApp::find<QScrollArea>(name)) != nullptr; }, waitCeilingMs))
        << name.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    return area;
}

template <sidebarMenuItems page> QString openInfoPage(RunningApp& app)
{
    EXPECT_TRUE(userOpenPage(app, page));
    return QStringLiteral("infoPageScroll");
}

struct ScrolledContent
{
    const char* name;
    ORVANE_ROW_NAME(ScrolledContent)
    QString (*open)(RunningApp& app); // brings it up and names its scroll area
    bool overflows;                   // more than the main window shows
};

const ScrolledContent kScrolled[] = {
    {"ReviewOfFiveLinks",
     [](RunningApp& app) {
         QStringList links;
         for (int i = 0; i < 5; ++i)
             links << QStringLiteral("otpauth://totp/Site%1:user?secret=%2").arg(i).arg(RunningApp::secret(i));
         app.delegate().handleRequest(LaunchRequest{false, links});
         return QStringLiteral("importReviewScroll");
     },
     false},
    {"ReEnablingCloudKeychain", openInfoPage<sidebarMenuItems::enableiCloud>, false},
    {"PrivacyPolicy", openInfoPage<sidebarMenuItems::privacypolicy>, false},
    {"MoveTokensOfTwo",
     [](RunningApp& app) {
         EXPECT_TRUE(userOpenPage(app, sidebarMenuItems::migrator));
         return QStringLiteral("tokenScroll");
     },
     false},
    {"FaqOverview", openInfoPage<sidebarMenuItems::faq>, true},
    {"TermsOfUse", openInfoPage<sidebarMenuItems::termsofuse>, true},
};

class ScrollBars : public ::testing::TestWithParam<ScrolledContent>
{
};

TEST_P(ScrollBars, ShowOnlyWhereThereIsMoreToSee)
{
    RunningApp app({.localTokens = 2});
    startOnTokens(app);
    const QString name = GetParam().open(app);
    ASSERT_FALSE(HasFailure());
    QScrollArea* area = settledArea(name);
    ASSERT_TRUE(area);
    const QScrollBar* bar = area->verticalScrollBar();
    ASSERT_EQ(bar->maximum() > 0, GetParam().overflows) << "the content's height, " << area->widget()->height()
                                                        << ", against the area's, " << area->viewport()->height();
    EXPECT_EQ(bar->isVisible(), GetParam().overflows);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    // The window's pane around the page has nothing to scroll either: what overflows scrolls in the page's own area.
    const auto* pane = RunningApp::find<QScrollArea>(QStringLiteral("scrollingPane"));
    ASSERT_TRUE(pane);
    EXPECT_FALSE(pane->verticalScrollBar()->isVisible())
        << "the pane scrolls " << pane->verticalScrollBar()->maximum() << " px of the page";
}

INSTANTIATE_TEST_SUITE_P(Areas, ScrollBars, ::testing::ValuesIn(kScrolled),
                         [](const auto& info) { return std::string(info.param.name); });

// The FAQ overview's row under a global point, and every row that shows the hover look.
InfoButton* rowAt(QScrollArea* area, const QPoint& global)
{
    QWidget* viewport = area->viewport();
    for (QWidget* w = viewport->childAt(viewport->mapFromGlobal(global)); w; w = w->parentWidget())
        if (auto* row = qobject_cast<InfoButton*>(w))
            return row;
    return nullptr;
}

QList<InfoButton*> hovered(QScrollArea* area)
{
    QList<InfoButton*> rows;
    for (InfoButton* row : area->widget()->findChildren<InfoButton*>())
        if (row->isHovering())
            rows << row;
    return rows;
}

// One notch of the wheel where the pointer stands, handed to what lies there and on up until one takes it, as the
// window hands a real one. The pointer does not move.
void wheelDown(QScrollArea* area, const QPoint& global)
{
    QWidget* viewport = area->viewport();
    QWidget* under = viewport->childAt(viewport->mapFromGlobal(global));
    sendWheelNotch(under ? under : viewport, global);
}

// The pointer goes back where it was, so that it rests over nothing the next case shows.
struct PointerPut
{
    const QPoint before = QCursor::pos();
    ~PointerPut() { QCursor::setPos(before); }
};

TEST(FaqList, TheHoverStaysWithThePointerWhenTheWheelMovesTheRows)
{
    const PointerPut put;
    RunningApp app;
    startOnTokens(app);
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::faq));
    QScrollArea* area = settledArea(QStringLiteral("infoPageScroll"));
    ASSERT_TRUE(area);
    QWidget* viewport = area->viewport();
    const QPoint pointer = viewport->mapToGlobal(QPoint(viewport->width() / 2, viewport->height() / 3));
    QCursor::setPos(pointer);
    InfoButton* before = rowAt(area, pointer);
    ASSERT_TRUE(before);
    WAIT_UNTIL(hovered(area) == QList<InfoButton*>{before});

    QScrollBar* bar = area->verticalScrollBar();
    wheelDown(area, pointer);
    WAIT_UNTIL(bar->value() > 0);
    ASSERT_EQ(QCursor::pos(), pointer);
    InfoButton* after = rowAt(area, pointer);
    ASSERT_TRUE(after);
    ASSERT_NE(after, before) << "the wheel moved another row under the pointer";
    WAIT_UNTIL(hovered(area) == QList<InfoButton*>{after});
    EXPECT_FALSE(before->isHovering()) << before->text().toStdString() << " keeps the hover the pointer took away";
}

TEST(FaqList, TheFirstRowsRingLiesWholeInsideTheList)
{
    RunningApp app;
    startOnTokens(app);
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::faq));
    QScrollArea* area = settledArea(QStringLiteral("infoPageScroll"));
    ASSERT_TRUE(area);
    auto* first = RunningApp::find(QStringLiteral("infoTopic_Glossary"));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->mapTo(area->viewport(), QPoint(0, 0)).y(), 0) << "the first row lies at the list's top";
    ASSERT_TRUE(userTabTo(first)) << "Tab reaches the first row";

    QWidget* ring = nullptr;
    WAIT_UNTIL((ring = area->viewport()->findChild<QWidget*>(QStringLiteral("focusRing"))) && ring->isVisible());
    const QRect drawn = ring->geometry();
    const QRect row(first->mapTo(area->viewport(), QPoint(0, 0)), first->size());
    EXPECT_TRUE(area->viewport()->rect().contains(drawn))
        << "the ring at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "×" << drawn.height()
        << " reaches past the list, " << area->viewport()->width() << "×" << area->viewport()->height();
    // Around the row still: no more than the ring's own reach inside any of its edges.
    EXPECT_TRUE(drawn.adjusted(12, 12, -12, -12).contains(row.adjusted(12, 12, -12, -12)) &&
                row.adjusted(-12, -12, 12, 12).contains(drawn));
}

// The words of a laid-out line of `text` (its characters from `start`, `length` long).
int wordsIn(const QString& text, int start, int length)
{
    return int(text.mid(start, length).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

TEST(TermsOfUse, TheLicenceIsWrappedOnceByThePage)
{
    RunningApp app;
    startOnTokens(app);
    ASSERT_TRUE(userOpenPage(app, sidebarMenuItems::termsofuse));
    settledArea(QStringLiteral("infoPageScroll"));
    QLabel* licence = nullptr;
    WAIT_UNTIL((licence = RunningApp::find<QLabel>(QStringLiteral("licenceText"))) && licence->width() > 0);
    const int width = licence->contentsRect().width();
    QStringList shortLines;
    // A paragraph is what blank lines part; each of its lines but the last is full, as the page wraps it.
    for (QString paragraph : licence->text().split(QRegularExpression(QStringLiteral("\\n\\s*\\n")))) {
        paragraph.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(paragraph, licence->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << line;
        }
        layout.endLayout();
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (wordsIn(paragraph, lines[i].textStart(), lines[i].textLength()) < 4)
                shortLines << paragraph.mid(lines[i].textStart(), lines[i].textLength()).trimmed();
    }
    EXPECT_TRUE(shortLines.isEmpty()) << shortLines.size() << " short lines at " << width
                                      << " px, such as: " << shortLines.mid(0, 5).join(u" | ").toStdString();
}

} // namespace
